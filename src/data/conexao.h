#pragma once
// One Firebird connection through Qt SQL's QIBASE driver, with the driver's quirks kept here:
// errors become ErroBanco, statements outside a transaction commit at once, scaled NUMERICs
// arrive as double (turn them into Currency with valorMoeda).
#include "currency.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>

class ErroBanco;

class Conexao {
public:
    explicit Conexao(const QString &nomeLogico);
    ~Conexao();
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    const QString &nome() const { return m_nome; }
    // "path" (local engine) or "host[/port]:path" (server).
    void defineBanco(const QString &banco);
    const QString &banco() const { return m_banco; }
    void defineCredenciais(const QString &usuario, const QString &senha);
    const QString &usuario() const { return m_usuario; }
    const QString &senha() const { return m_senha; }

    // Runs before every opening (may change the database, may throw) and after it succeeds.
    std::function<void(Conexao &)> antesDeConectar;
    std::function<void(Conexao &)> aposConectar;

    void abre();  // no-op when open; throws ErroBanco
    void fecha();
    bool aberta() const;
    QSqlDatabase db() const;

    bool emTransacao() const { return m_transacao; }
    void iniciaTransacao();
    void commit();
    void rollback(); // never throws

    // Prepared statement with positional parameters, already executed.
    QSqlQuery executa(const QString &sql, const QVariantList &parametros = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant escalar(const QString &sql, const QVariantList &parametros = {});
    // All rows of a query as records (for small result sets).
    QList<QSqlRecord> linhas(const QString &sql, const QVariantList &parametros = {});

    static ErroBanco erroDe(const class QSqlError &e, const QString &contexto = {});
    // The attachment was lost (killed by an administrator, the server restarted, the network
    // fell): the next abre() opens a new one instead of reusing the dead handle.
    bool perdida() const { return m_perdida; }

private:
    ErroBanco falha(const class QSqlError &e, const QString &contexto = {});

    QString m_nome;
    QString m_banco, m_usuario, m_senha;
    bool m_transacao = false;
    bool m_perdida = false;
};

// Commits only when told to; rolls back when it goes out of scope first.
class Transacao {
public:
    explicit Transacao(Conexao &c);
    ~Transacao();
    void commit();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

private:
    Conexao &m_c;
    bool m_ativa = false;
};

// The next row of an executed query. The driver ends the rows quietly when a fetch fails (a
// connection lost in the middle of a result): that failure throws ErroBanco here, so a file is
// never written from half a result as if it were the whole.
bool proxima(QSqlQuery &q);

// A NUMERIC value from the driver as exact money, rounded to the column's scale.
Currency valorMoeda(const QVariant &v, int casas = 2);
// A text column read with blanks kept; null gives an empty text.
QString texto(const QVariant &v);
