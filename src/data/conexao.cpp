/*
 * Wraps a Qt Firebird connection that opens on demand: each statement passes through abre, which
 * connects or reconnects as needed. Failures become ErroBanco, and those that show a dead
 * attachment set a lost mark. While that mark and an open transaction coexist, abre refuses to
 * continue, so half of a transaction cannot run on a new attachment. Transacao adds scope-based
 * rollback on top.
 */
#include "conexao.h"
#include "erros.h"
#include "trataerros.h"
#include <QSqlError>
#include <QSqlField>
#include <QUuid>

// The random suffix gives each object its own entry in Qt's connection registry, even when logical
// names repeat; adding a repeated name would replace the earlier entry.
Conexao::Conexao(const QString &nomeLogico)
    : m_nome(nomeLogico + u'_' + QUuid::createUuid().toString(QUuid::Id128))
{
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nome);
}

Conexao::~Conexao()
{
    // Must come first, and its local handle is gone when it returns: Qt expects no handle in use
    // when a connection is removed.
    fecha();
    QSqlDatabase::removeDatabase(m_nome);
}

void Conexao::defineBanco(const QString &banco)
{
    // Naming the same database keeps the connection open. A different one closes it, rolling back
    // any open transaction, and the next statement opens the new one.
    if (banco == m_banco) return;
    fecha();
    m_banco = banco;
}

// Takes effect at the next open; a connection already open is left as it is.
void Conexao::defineCredenciais(const QString &usuario, const QString &senha)
{
    m_usuario = usuario;
    m_senha = senha;
}

// The false argument stops Qt from opening the connection merely because its handle was requested.
QSqlDatabase Conexao::db() const { return QSqlDatabase::database(m_nome, false); }

bool Conexao::aberta() const { return db().isOpen(); }

// Prefers the server's text, then the driver's, then a text quoting the first 200 characters of
// the context. A native code that is not a number becomes 0.
ErroBanco Conexao::erroDe(const QSqlError &e, const QString &contexto)
{
    QString msg = e.databaseText().trimmed();
    if (msg.isEmpty()) msg = e.driverText().trimmed();
    if (msg.isEmpty()) msg = QStringLiteral("Falha ao executar o comando no banco de dados: ") + contexto.left(200);
    bool ok = false;
    const int sqlcode = e.nativeErrorCode().toInt(&ok);
    return ErroBanco(msg, ok ? sqlcode : 0);
}

ErroBanco Conexao::falha(const QSqlError &e, const QString &contexto)
{
    ErroBanco erro = erroDe(e, contexto);
    // The server undoes the open transaction with the attachment. The transaction stays marked
    // here until its owner rolls it back: no statement of it may run on a new attachment.
    if (conexaoPerdida(erro.mensagem()) || erro.mensagem().contains(QStringLiteral("Unable to complete network request"), Qt::CaseInsensitive))
        m_perdida = true;
    return erro;
}

void Conexao::abre()
{
    if (m_perdida) {
        if (m_transacao)
            throw ErroBanco(QStringLiteral("connection shutdown (the transaction in progress was lost with its connection)"));
        // Closing clears the lost mark, so the code below connects anew.
        fecha();
    }
    if (aberta()) return;
    // Runs before the name and credentials are read, so changes the hook makes to them apply to
    // this attempt.
    if (antesDeConectar) antesDeConectar(*this);
    QSqlDatabase d = db();
    d.setDatabaseName(m_banco);
    d.setUserName(m_usuario);
    d.setPassword(m_senha);
    if (!d.open()) {
        const ErroBanco e = erroDe(d.lastError());
        throw e;
    }
    m_transacao = false;
    // The connection is already open here, so statements run by the hook pass through abre without
    // connecting again.
    if (aposConectar) aposConectar(*this);
}

void Conexao::fecha()
{
    QSqlDatabase d = db();
    if (d.isOpen()) {
        if (m_transacao) d.rollback(); // on a lost connection this only drops the driver's handle
        d.close();
    }
    m_transacao = false;
    m_perdida = false;
}

void Conexao::iniciaTransacao()
{
    abre();
    // Transactions do not nest: a second start joins the one in progress.
    if (m_transacao) return;
    QSqlDatabase d = db();
    if (!d.transaction()) throw falha(d.lastError());
    m_transacao = true;
}

void Conexao::commit()
{
    if (!m_transacao) return;
    if (m_perdida) {
        rollback(); // the work of the transaction is gone with the attachment
        throw ErroBanco(QStringLiteral("connection shutdown (the transaction was lost with its connection before the commit)"));
    }
    QSqlDatabase d = db();
    if (!d.commit()) {
        // The error is captured before the rollback, which could replace the driver's last error.
        const ErroBanco e = falha(d.lastError());
        rollback();
        throw e;
    }
    m_transacao = false;
}

void Conexao::rollback()
{
    // The lost mark is left alone, so after the rollback the next abre closes and reconnects.
    if (!m_transacao) return;
    db().rollback(); // on a lost connection this only drops the driver's handle
    m_transacao = false;
}

QSqlQuery Conexao::executa(const QString &sql, const QVariantList &parametros)
{
    abre();
    QSqlQuery q(db());
    // Must be set before execution. Rows can then be read only forwards, which spares the driver
    // from caching them.
    q.setForwardOnly(true);
    if (parametros.isEmpty()) {
        // No placeholder parsing: procedure bodies use ":NAME" for their own variables.
        if (!q.exec(sql)) throw falha(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql)) throw falha(q.lastError(), sql);
    // Values fill the "?" placeholders in list order.
    for (const QVariant &p : parametros) q.addBindValue(p);
    if (!q.exec()) throw falha(q.lastError(), sql);
    return q;
}

// QSqlQuery::next returns false both at the end of the rows and on a failed fetch; the last error
// tells them apart, so a broken read is not taken for a short result.
bool proxima(QSqlQuery &q)
{
    if (q.next()) return true;
    const QSqlError e = q.lastError();
    if (e.isValid() && e.type() != QSqlError::NoError) throw Conexao::erroDe(e, q.lastQuery());
    return false;
}

QVariant Conexao::escalar(const QString &sql, const QVariantList &parametros)
{
    QSqlQuery q = executa(sql, parametros);
    if (proxima(q)) return q.value(0);
    // No row gives an invalid variant, while a NULL column gives a valid but null one.
    return {};
}

QList<QSqlRecord> Conexao::linhas(const QString &sql, const QVariantList &parametros)
{
    QSqlQuery q = executa(sql, parametros);
    QList<QSqlRecord> r;
    while (proxima(q)) r << q.record();
    return r;
}

// Only the outermost guard owns the transaction. A guard created inside it stays inactive, so its
// commit and destructor do nothing.
Transacao::Transacao(Conexao &c) : m_c(c)
{
    if (!m_c.emTransacao()) {
        m_c.iniciaTransacao();
        m_ativa = true;
    }
}

Transacao::~Transacao()
{
    if (m_ativa) m_c.rollback();
}

void Transacao::commit()
{
    if (m_ativa) {
        // Cleared first so that the destructor does not roll back again if the commit throws;
        // Conexao::commit has already done so.
        m_ativa = false;
        m_c.commit();
    }
}

Currency valorMoeda(const QVariant &v, int casas)
{
    // NULL becomes a default Currency, as does text that cannot be parsed below. `casas` matters
    // only for floating-point values.
    if (v.isNull() || !v.isValid()) return Currency();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Currency::fromDouble(v.toDouble(), casas);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Currency::fromInt(v.toLongLong());
    default:
        if (auto c = Currency::parse(v.toString())) return *c;
        return Currency();
    }
}

QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
