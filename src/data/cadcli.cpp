/*
 * Reads and writes the CADCLI row of one partition and builds the SQL filter that confines queries
 * to it. A refresh opens the connection, reads the schema number, sets the server context and then
 * loads the row into fields; the number must come first because the filter depends on it. Settings
 * from CONFIG_BRUM are cached on first use, while several other getters query on each call.
 * Database errors reach the caller, except in the schema repair and the context call, which
 * swallow them.
 */
#include "cadcli.h"
#include "conexao.h"
#include "erros.h"
#include <QDate>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Columns the program needs, added when an older database lacks them (in this order).
struct ColunaReparo { const char *tabela; const char *coluna; const char *tipo; };
constexpr ColunaReparo kReparos[] = {
    {"CADCLI", "EST", "VARCHAR(2)"},       {"CADCLI", "MEXER", "VARCHAR(4)"},        {"CADCLI", "CGC", "VARCHAR(18)"},
    {"CADCLI", "CLNT1", "VARCHAR(80)"},    {"CADCLI", "CONTROLE_RESERVA", "VARCHAR(1)"}, {"CADCLI", "CID", "VARCHAR(30)"},
    {"CADCLI", "SEMXML", "VARCHAR(1)"},    {"CADCLI", "CICLO_PPA", "INTEGER"},       {"CADCLI", "PCASP", "VARCHAR(1)"},
    {"CADCLI", "CIDADE_IBGE", "VARCHAR(7)"}, {"CADCLI", "CARREGA_XML", "VARCHAR(1)"}, {"CADCLI", "EMPRESA", "INTEGER"},
    {"TABEMPRESA", "TIPO", "INTEGER"},
};

// The 0x1F separator keeps pairs apart that plain joining would merge: "AB" + "C" and "A" + "BC"
// give different keys.
QString chaveParam(const QString &m, const QString &p) { return m + QChar(0x1f) + p; }
}

TCadCli::TCadCli(Conexao &conexao, int db) : m_c(conexao), m_db(db)
{
    refreshConnection(db);
}

// A negative db does not open the connection, but one that is already open still goes through the
// steps below. Passing the same db again keeps the row already loaded; a different one forces a
// reload.
void TCadCli::refreshConnection(int db)
{
    if (db != m_db) m_atualizado = false;
    m_db = db;
    if (db < 0) {
        // Forgetting the number makes EstruturaDB query VERSAO again on its next call with an open
        // connection.
        m_nroScript = -1;
    } else if (!m_c.aberta()) {
        m_c.abre();
    }
    if (m_c.aberta()) {
        // Must run before carregaCliente: FiltraDB is const and only looks at the stored answer,
        // so without this call the row would be selected with no partition filter.
        EstruturaDB();
        setContextoDB(m_c);
        carregaCliente();
    }
}

// The connection may be another one than m_c; it is given this object's partition number.
void TCadCli::setContextoDB(Conexao &c) const
{
    if (!c.aberta()) return;
    try {
        c.executa(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '%1');").arg(m_db));
    } catch (const std::exception &) {
        // a database without the procedure still works
    }
}

// Returns a fragment to append to a statement. With partition 3, alias "CC" and "WHERE" it gives "
// WHERE CC.DB = 3 "; the outer spaces let callers join text on both sides. An empty result means
// no restriction, so callers must still form valid SQL without it.
QString TCadCli::FiltraDB(const QString &alias, const QString &tpFiltro) const
{
    // An unpartitioned database has no DB column to filter on.
    if (m_db < 0 || !m_estruturaDB) return {};
    QString r = QStringLiteral(" ");
    if (!tpFiltro.trimmed().isEmpty()) r += u' ' + tpFiltro.trimmed() + u' ';
    if (!alias.trimmed().isEmpty()) r += alias.trimmed() + u'.';
    r += QStringLiteral("DB = ") + QString::number(m_db) + u' ';
    return r;
}

bool TCadCli::EstruturaDB()
{
    // Queries once, while the number is negative. A missing row or NULL becomes 0, which counts as
    // read and is not asked again. The partitioned layout starts above 15343: 15343 gives false,
    // 15344 gives true.
    if (m_c.aberta() && m_nroScript < 0) {
        const QVariant v = m_c.escalar(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
        m_nroScript = v.isValid() && !v.isNull() ? v.toInt() : 0;
        m_estruturaDB = m_nroScript > 15343;
    }
    return m_estruturaDB;
}

// Gives -1 for an unpartitioned database, even when a partition number was set.
int TCadCli::DB() { return EstruturaDB() ? m_db : -1; }

void TCadCli::reparaEsquema()
{
    // One try surrounds the whole pass, so the first failing ALTER ends it and the columns after
    // it are not attempted.
    try {
        QSet<QString> existentes;
        // The catalogue pads its names with blanks, so both parts are trimmed to match the
        // "TABLE.COLUMN" text built below.
        for (const QSqlRecord &r : m_c.linhas(QStringLiteral(
                 "SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                 "WHERE RDB$RELATION_NAME IN ('CADCLI', 'TABEMPRESA')")))
            existentes.insert(r.value(0).toString());
        for (const auto &rep : kReparos) {
            const QString nome = QString::fromLatin1(rep.tabela) + u'.' + QString::fromLatin1(rep.coluna);
            if (existentes.contains(nome)) continue;
            m_c.executa(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(QString::fromLatin1(rep.tabela), QString::fromLatin1(rep.coluna),
                                                                       QString::fromLatin1(rep.tipo)));
        }
    } catch (const std::exception &) {
        // without the right to alter the table the program still reads what is there
    }
}

void TCadCli::carregaCliente()
{
    if (!m_c.aberta() || m_atualizado) return;
    // Cached settings belong to the previous partition and must go before the new row is loaded.
    FECHA_CDS_PARAMETRO();
    // Runs before the SELECT, which names several of the repaired columns and would fail as a
    // whole if one were absent.
    reparaEsquema();
    QSqlQuery q = m_c.executa(QStringLiteral("SELECT CC.EST, CC.MEXER, CC.CGC, CC.SEMXML, CC.CLNT1, CC.CICLO_PPA, CC.CONTROLE_RESERVA, "
                                             "CC.CID, CC.ENDERE, CC.PCASP, CC.CIDADE_IBGE, CC.CARREGA_XML, CC.EMPRESA, CC.ORDCRE "
                                             "FROM CADCLI CC") + FiltraDB(QStringLiteral("CC"), QStringLiteral("WHERE")));
    // Set before the row is looked at, so an empty result also counts as loaded; the fields then
    // keep the values they had.
    m_atualizado = true;
    if (!proxima(q)) return;
    auto t = [&](const char *c) { return texto(q.value(QString::fromLatin1(c))); };
    m_estado = t("EST");
    m_exercicio = t("MEXER");
    m_cnpj = t("CGC");
    // Flags are true for exactly "S"; NULL, blank or lower-case "s" give false.
    m_semXML = t("SEMXML") == u"S";
    m_clnt1 = t("CLNT1");
    m_cicloPPA = q.value(QStringLiteral("CICLO_PPA")).toInt();
    m_controleReserva = t("CONTROLE_RESERVA") == u"S";
    m_cidade = t("CID");
    m_endereco = t("ENDERE");
    m_pcasp = t("PCASP") == u"S";
    m_cidadeIBGE = t("CIDADE_IBGE");
    m_carregaXML = t("CARREGA_XML") == u"S";
    m_ordcre = t("ORDCRE") == u"S";
}

// Returns an empty string when the connection is closed, the row is absent or the column is NULL.
QString TCadCli::GetCampo(const QString &campo) const
{
    if (!m_c.aberta()) return {};
    QSqlQuery q = m_c.executa(QStringLiteral("SELECT * FROM CADCLI") + FiltraDB(QString(), QStringLiteral("WHERE")));
    const QSqlRecord rec = q.record();
    const int i = rec.indexOf(campo);
    // The column is checked on the result's metadata before any fetch, so an unknown name throws
    // even when no row matches.
    if (i < 0)
        throw ErroApp(QStringLiteral("Campo: ") + campo + QStringLiteral(" não encontrado na tabela cadcli.") + QStringLiteral("\r\n")
                      + QStringLiteral("Por favor atualizar o sistema ou entra em contato com o nosso suporte"));
    if (!proxima(q)) return {};
    const QVariant v = q.value(i);
    // Only pure dates are reformatted: 5 March 2024 becomes "05/03/2024". Other types use their
    // default text.
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return texto(v);
}

void TCadCli::SetCampo(const QString &campo, const QString &valor)
{
    if (!m_c.aberta()) return;
    // `campo` is always one of the program's own column names, never typed text.
    for (QChar ch : campo)
        if (!(ch.isLetterOrNumber() || ch == u'_')) throw ErroApp(QStringLiteral("Nome de campo inválido: ") + campo);
    // An empty text leaves the variant invalid, and it is bound as NULL rather than as an empty
    // string.
    QVariant v;
    if (!valor.isEmpty()) v = valor;
    // A column name cannot be a bound parameter, so it is placed in the SQL after the character
    // check above; the value itself is bound. When FiltraDB returns nothing, the update covers the
    // whole table.
    m_c.executa(QStringLiteral("UPDATE CADCLI SET %1 = ?").arg(campo) + FiltraDB(QString(), QStringLiteral("WHERE")), {v});
}

// The first call loads every setting of the partition and later ones read the hash. An unknown
// pair gives an empty string, the same as a blank value.
QString TCadCli::RETORNA_PARAMETRO(const QString &modulo, const QString &parametro)
{
    if (m_c.aberta() && !m_cacheParametrosAberto) {
        m_parametros.clear();
        QSqlQuery q = m_c.executa(QStringLiteral("SELECT A.MODULO, A.PARAMETRO, A.VALOR FROM CONFIG_BRUM A ")
                                  + FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")));
        while (proxima(q)) {
            const QString k = chaveParam(texto(q.value(0)), texto(q.value(1)));
            // With duplicate pairs the first row fetched wins.
            if (!m_parametros.contains(k)) m_parametros.insert(k, texto(q.value(2)));
        }
        m_cacheParametrosAberto = true;
    }
    return m_parametros.value(chaveParam(modulo, parametro)).trimmed();
}

// The next RETORNA_PARAMETRO with an open connection reads the table again.
void TCadCli::FECHA_CDS_PARAMETRO()
{
    m_cacheParametrosAberto = false;
    m_parametros.clear();
}

QString TCadCli::Empresa()
{
    if (!m_c.aberta()) return {};
    return texto(m_c.escalar(QStringLiteral("SELECT EMPRESA FROM CADCLI") + FiltraDB(QString(), QStringLiteral("WHERE"))));
}

QString TCadCli::EmpresaTipo()
{
    if (!m_c.aberta()) return {};
    // WHERE 1 = 1 keeps the statement valid whether the filter adds an AND condition or is empty.
    return texto(m_c.escalar(QStringLiteral("SELECT B.TIPO FROM CADCLI A INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA WHERE 1 = 1")
                             + FiltraDB(QStringLiteral("B"), QStringLiteral("AND"))));
}

QString TCadCli::CHAVE()
{
    if (!m_c.aberta()) return {};
    return texto(m_c.escalar(QStringLiteral("SELECT CHAVE FROM CADCLI") + FiltraDB(QString(), QStringLiteral("WHERE"))));
}

bool TCadCli::Implantado()
{
    if (!m_c.aberta()) return false;
    // A NULL ORCAMENTO counts as IMPLANTADO through the COALESCE, but a missing row yields empty
    // text and therefore false.
    return texto(m_c.escalar(QStringLiteral("SELECT COALESCE(ORCAMENTO, 'IMPLANTADO') FROM CADCLI")
                             + FiltraDB(QString(), QStringLiteral("WHERE"))))
               .trimmed() == u"IMPLANTADO";
}

// The column goes straight into the SQL, so callers pass fixed names; the law type is bound.
QString TCadCli::lei(const QString &coluna, const QString &tipo)
{
    if (!m_c.aberta()) return {};
    const QString filtro = FiltraDB(QStringLiteral("AUTORCAM"), QStringLiteral("WHERE"));
    const QString sql = QStringLiteral("SELECT %1 FROM AUTORCAM").arg(coluna)
                        + (filtro.isEmpty() ? QStringLiteral(" WHERE AUTORCAM.TIPOLEI = ?") : filtro + QStringLiteral("and AUTORCAM.TIPOLEI = ?"));
    return texto(m_c.escalar(sql, {tipo}));
}

QString TCadCli::LeiPPAInicial() { return lei(QStringLiteral("LEI"), QStringLiteral("PPA")); }
QString TCadCli::LeiLDOInicial() { return lei(QStringLiteral("LEI"), QStringLiteral("LDO")); }
QString TCadCli::LeiLOAInicial() { return lei(QStringLiteral("LEI"), QStringLiteral("LOA")); }
QString TCadCli::PKLeiPPAInicial() { return lei(QStringLiteral("PK_AUTORCAM"), QStringLiteral("PPA")); }
QString TCadCli::PKLeiLDOInicial() { return lei(QStringLiteral("PK_AUTORCAM"), QStringLiteral("LDO")); }

QString TCadCli::leTrava(const QString &coluna, QString &cache)
{
    // A blank cache is queried again on each call; a non-blank one is returned without a query.
    if (cache.trimmed().isEmpty() && m_c.aberta()) cache = GetCampo(coluna);
    return cache;
}

QString TCadCli::TRAVA() { return leTrava(QStringLiteral("TRAVA"), m_trava); }
QString TCadCli::TRAVADIARIO() { return leTrava(QStringLiteral("TRAVADIARIO"), m_travaDiario); }
