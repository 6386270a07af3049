/*
 * Exercises TLogDB against a Firebird test database: first the rules for single values as plain
 * static calls, then the context sent when a connection opens, then the activity entries. The
 * database tests create a BancoTeste and either start the program with IniciaSistema or hand a
 * lone Conexao to TLogDB::GetInstance. Results are read back by SQL from LOG_CONTEXTO,
 * LOG_ATIVIDADE and the session variables. The context checks must run on the very connection
 * under test, since both its rows and its variables belong to one attachment.
 */
#include "bancoteste.h"
#include "configuracao.h"
#include "conexao.h"
#include "erros.h"
#include "fdscripts.h"
#include "inicializacao.h"
#include "logdb.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace {
// What the program told the database on this connection (LOG_CONTEXTO of its attachment).
QMap<QString, QString> contexto(Conexao &c)
{
    // Keyed by NOME: if a name came back twice, the last row read would win.
    QMap<QString, QString> r;
    // CURRENT_CONNECTION is the attachment that runs the query, so an empty map means that this
    // very connection has no context rows, whatever the others sent.
    for (const QSqlRecord &l : c.linhas(QStringLiteral("SELECT NOME, VALOR FROM LOG_CONTEXTO WHERE ATTACHMENT_ID = CURRENT_CONNECTION")))
        r.insert(l.value(0).toString(), texto(l.value(1)));
    return r;
}

// Reads one USER_SESSION variable as the server holds it for c. RDB$DATABASE has a single row, so
// the query gives one value; a variable that was never set gives NULL.
QString variavel(Conexao &c, const QString &nome)
{
    // Context values come back in character set NONE: the bytes are the database's (WIN1252).
    return texto(c.escalar(
        QStringLiteral("SELECT CAST(RDB$GET_CONTEXT('USER_SESSION', ?) AS VARCHAR(255) CHARACTER SET WIN1252) FROM RDB$DATABASE"), {nome}));
}

// The logged-in user passed to IniciaSistema. The spaces around the name are deliberate: the tests
// expect "ANA SOUZA" both in SESSION_USER and in the log entry, which proves the trimming.
ContextoUsuario ana()
{
    ContextoUsuario u;
    u.codigo = QStringLiteral("7");
    u.login = QStringLiteral("ana");
    u.nome = QStringLiteral("  ANA SOUZA ");
    u.nivel = QStringLiteral("2");
    u.cpf = QStringLiteral("12345678909");
    return u;
}

// Returns a connection that is configured but still closed, so a test can choose whether
// GetInstance or the test itself opens it. The caller owns it and declares it before the log, so
// the log is destroyed first.
std::unique_ptr<Conexao> conexaoPropria(const BancoTeste &b)
{
    auto c = std::make_unique<Conexao>(QStringLiteral("TesteLog"));
    c->defineBanco(b.arquivoAtual());
    c->defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)), QString());
    return c;
}
}

TEST(LogDB, ConstrutorDiretoEConexaoAusente)
{
    // FAIL() returns from the test and throws no ErroApp, so the handler below cannot hide a
    // constructor that wrongly succeeds.
    try {
        TLogDB t;
        FAIL();
    } catch (const ErroApp &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Não use o constructor da classe diretamente, recupere a instância ativa com TLogDB.GetInstance"));
    }
    try {
        TLogDB::GetInstance(nullptr);
        FAIL();
    } catch (const ErroApp &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Obrigado informar a conexão!!!"));
    }
}

TEST(LogDB, Acoes)
{
    // The position in this list is the enum's numeric value: 0 must be INCLUIU and 7 must be ERRO.
    // Inserting or reordering enumerators shifts the later names and fails here; one appended at
    // the end needs its own entry, as the loop stops at the list's size.
    const QStringList esperadas{QStringLiteral("INCLUIU"), QStringLiteral("ALTEROU"), QStringLiteral("EXCLUIU"), QStringLiteral("EXECUTOU"),
                                QStringLiteral("ENTROU"), QStringLiteral("SAIU"), QStringLiteral("SQL"), QStringLiteral("ERRO"),
                                QStringLiteral("MSG"), QStringLiteral("BACKUP"), QStringLiteral("IMPLANTA"), QStringLiteral("REIMPL"),
                                QStringLiteral("ACESSO"), QStringLiteral("TERMO"), QStringLiteral("AUTORIZA"), QStringLiteral("LAYOUT"),
                                QStringLiteral("INCORPDE"), QStringLiteral("DESINCDE"), QStringLiteral("DESINCLE"), QStringLiteral("TABDEF")};
    for (int i = 0; i < esperadas.size(); ++i) EXPECT_EQ(nomeAcaoLogDB(static_cast<TAcaoLogDB>(i)), esperadas[i]);
}

TEST(LogDB, RegrasDosValores)
{
    // Started from a network share, or as a library: "S".
    EXPECT_EQ(TLogDB::sessionWeb(QStringLiteral("\\\\SERVIDOR\\BRUM_8\\VOLMA.EXE")), QStringLiteral("S"));
    // Forward slashes count as a network share too.
    EXPECT_EQ(TLogDB::sessionWeb(QStringLiteral("//servidor/brum_8/volma")), QStringLiteral("S"));
    // A local path, so here the .dll extension alone decides.
    EXPECT_EQ(TLogDB::sessionWeb(QStringLiteral("C:\\BRUM_8\\VolmaWeb.dll")), QStringLiteral("S"));
    EXPECT_EQ(TLogDB::sessionWeb(QStringLiteral("C:\\BRUM_8\\VOLMA.EXE")), QStringLiteral("N"));
    EXPECT_EQ(TLogDB::sessionWeb(QStringLiteral("/opt/volma/bin/volma")), QStringLiteral("N"));
    EXPECT_EQ(TLogDB::sessionWeb(QStringLiteral("/opt/lib.dll/volma")), QStringLiteral("N")); // only the file's own name counts

    // A computer without a resolvable name sends its name alone.
    EXPECT_EQ(TLogDB::sessionComputador(QStringLiteral("ESTACAO1"), QStringLiteral("192.0.2.7")), QStringLiteral("ESTACAO1 (192.0.2.7)"));
    // With no address the parentheses go as well; with no name the address stands alone, without
    // them.
    EXPECT_EQ(TLogDB::sessionComputador(QStringLiteral("ESTACAO1"), QString()), QStringLiteral("ESTACAO1"));
    EXPECT_EQ(TLogDB::sessionComputador(QString(), QStringLiteral("192.0.2.7")), QStringLiteral("192.0.2.7"));
    EXPECT_TRUE(TLogDB::ultimoIPv4(QStringLiteral("nome-que-nao-existe.invalid")).isEmpty());

    EXPECT_EQ(TLogDB::usuarioSO(QStringLiteral("ana")), QStringLiteral("ana"));
    // The limit is 20 characters: this value has exactly 20 and passes, the next has 21 and is
    // replaced whole by "Unknown", not cut.
    EXPECT_EQ(TLogDB::usuarioSO(QStringLiteral("12345678901234567890")), QStringLiteral("12345678901234567890"));
    EXPECT_EQ(TLogDB::usuarioSO(QStringLiteral("123456789012345678901")), QStringLiteral("Unknown"));
    EXPECT_EQ(TLogDB::usuarioSO(QString()), QStringLiteral("Unknown"));

    // The same version is written out in the start entry and in SESSION_PROCESSO_VRS below, so a
    // new version number means changing all three.
    EXPECT_EQ(TLogDB::versaoPrograma(), QStringLiteral("1.0.0.1"));
}

TEST(LogDB, ContextoDasConexoesDoPrograma)
{
    // Declared before dm so that it is destroyed after it: the program's connections go away
    // before the test database does.
    BancoTeste b;
    auto dm = IniciaSistema(b.pasta(), ana());
    // Native separators, because the expected value is the path in the system's own form
    // (backslashes on Windows).
    const QString programa = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    const QString computador = TLogDB::nomeComputador();

    // Two separate attachments: the context of one is not visible in the other, so each must have
    // been given the full set.
    for (Conexao *c : {&dm->conexao(), &dm->fdCnx()}) {
        ASSERT_TRUE(c->aberta());
        const QMap<QString, QString> v = contexto(*c);
        EXPECT_EQ(v.value(QStringLiteral("SESSION_WEB")), QStringLiteral("N"));
        EXPECT_EQ(v.value(QStringLiteral("SESSION_PROCESSO_CAM")), programa);
        // The name of the test executable without folder or extension; renaming the test target
        // breaks this value here and in the tests below.
        EXPECT_EQ(v.value(QStringLiteral("SESSION_PROCESSO_NOME")), QStringLiteral("test_data"));
        EXPECT_EQ(v.value(QStringLiteral("SESSION_PROCESSO_VRS")), QStringLiteral("1.0.0.1"));
        // Built with the same functions as the program, since name and address depend on the
        // machine. The next check does not depend on the address and holds even when none is
        // found.
        EXPECT_EQ(v.value(QStringLiteral("SESSION_COMPUTADOR")), TLogDB::sessionComputador(computador, TLogDB::ultimoIPv4(computador)));
        EXPECT_TRUE(v.value(QStringLiteral("SESSION_COMPUTADOR")).startsWith(computador));
        EXPECT_EQ(v.value(QStringLiteral("SESSION_TIPOCNX")), QStringLiteral("TERMINAL")); // no Tipo in BRUM.INI
        EXPECT_EQ(v.value(QStringLiteral("SESSION_USER_SO")), TLogDB::usuarioSO());
        // Only the product and its major version are compared; the rest of the text may differ
        // between servers, so it is printed on failure.
        EXPECT_TRUE(v.value(QStringLiteral("SESSION_CONECTADO_FB")).contains(QStringLiteral("Firebird 3.0")))
            << qPrintable(v.value(QStringLiteral("SESSION_CONECTADO_FB")));
        EXPECT_EQ(v.value(QStringLiteral("SESSION_USER")), QStringLiteral("ANA SOUZA"));
        EXPECT_EQ(v.value(QStringLiteral("SESSION_CPF")), QStringLiteral("12345678909"));
        EXPECT_EQ(v.value(QStringLiteral("SESSION_LOG")), QStringLiteral("S"));
        EXPECT_TRUE(v.contains(QStringLiteral("_DB"))); // the partition context came first
        // The values live in the session too, where the database's triggers read them.
        EXPECT_EQ(variavel(*c, QStringLiteral("SESSION_USER")), QStringLiteral("ANA SOUZA"));
    }

    // The start entry, under the user's name.
    const QList<QSqlRecord> r = dm->conexao().linhas(QStringLiteral("SELECT USUARIO, ACAO, TABELA, DB, TEXTO FROM LOG_ATIVIDADE"));
    // Exactly one entry although two connections were opened: the start is logged once per
    // program, not per connection. The assertion also guards the r[0] accesses below.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].value(0).toString(), QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(r[0].value(1).toString(), QStringLiteral("ENTROU"));
    // An entry that concerns no table stores NULL, not an empty text.
    EXPECT_TRUE(r[0].value(2).isNull());
    EXPECT_EQ(r[0].value(3).toInt(), dm->Cadcli().DB());
    EXPECT_EQ(r[0].value(4).toString(), QStringLiteral("Entrou no VOL-MA 1.0.0.1"));

    // A reconnection carries the context again; so does the prior-year connection.
    dm->conexao().fecha();
    // Session variables die with the attachment. The new one starts without them, so finding the
    // name again proves that the context is sent at every opening and not just at the start.
    dm->conexao().abre();
    EXPECT_EQ(variavel(dm->conexao(), QStringLiteral("SESSION_USER")), QStringLiteral("ANA SOUZA"));
    dm->conexaoAnt().abre();
    EXPECT_EQ(variavel(dm->conexaoAnt(), QStringLiteral("SESSION_CPF")), QStringLiteral("12345678909"));
    EXPECT_EQ(variavel(dm->conexaoAnt(), QStringLiteral("SESSION_PROCESSO_NOME")), QStringLiteral("test_data"));
    // No message was shown to the user during the start, the reconnection or the opening of the
    // prior-year connection.
    EXPECT_TRUE(b.dito.itens.isEmpty());
}

TEST(LogDB, TipoDaConexaoDoBrumIni)
{
    BancoTeste b;
    // Written before IniciaSistema, because the connection type goes out with the context when the
    // connections open. Without this key the value is TERMINAL, as the test above expects.
    b.escreveIni(QStringLiteral("Tipo"), QStringLiteral("SERVIDOR"));
    EXPECT_EQ(TLogDB::tipoConexao(b.pasta()), QStringLiteral("SERVIDOR"));
    auto dm = IniciaSistema(b.pasta(), ana());
    EXPECT_EQ(contexto(dm->conexao()).value(QStringLiteral("SESSION_TIPOCNX")), QStringLiteral("SERVIDOR"));
}

TEST(LogDB, FabricaAbreConexaoFechadaEIniciaOLog)
{
    BancoTeste b;
    auto c = conexaoPropria(b);
    // The connection arrives closed, so GetInstance has to open it and send the context. The
    // checks below look for both effects.
    ILogDBPtr log = TLogDB::GetInstance(c.get(), b.pasta());
    ASSERT_TRUE(c->aberta());
    EXPECT_EQ(contexto(*c).value(QStringLiteral("SESSION_PROCESSO_NOME")), QStringLiteral("test_data"));
    // No user was given on this path, so the name is absent altogether rather than present and
    // empty.
    EXPECT_FALSE(contexto(*c).contains(QStringLiteral("SESSION_USER")));

    // On an open connection the factory only stores it.
    auto d = conexaoPropria(b);
    // Opened by the test before GetInstance sees it, which is the case where no context is sent:
    // the map below must stay empty.
    d->abre();
    TLogDB::GetInstance(d.get());
    EXPECT_TRUE(contexto(*d).isEmpty());
}

TEST(LogDB, TrilhaTabelasIgnoradasEEncadeamento)
{
    BancoTeste b;
    auto c = conexaoPropria(b);
    c->abre();
    ILogDBPtr log = TLogDB::GetInstance(c.get());
    // Each call returns the log, so settings can be chained. Names are trimmed and joined with ";"
    // in the order added: " A " and then "B" give "A;B", with no separator at either end.
    log->logDesligado().addTabelaIgnoraLog(QStringLiteral(" A ")).addTabelaIgnoraLog(QStringLiteral("B"));
    EXPECT_EQ(variavel(*c, QStringLiteral("SESSION_LOG")), QStringLiteral("N"));
    EXPECT_EQ(variavel(*c, QStringLiteral("SESSION_EXCEPT_TABLES")), QStringLiteral("A;B"));
    EXPECT_EQ(contexto(*c).value(QStringLiteral("SESSION_EXCEPT_TABLES")), QStringLiteral("A;B"));
    // The cast relies on GetInstance returning a TLogDB behind the interface. It compares the list
    // kept in the object with the one the database received.
    EXPECT_EQ(static_cast<TLogDB &>(*log).sessionExceptTables(), QStringLiteral("A;B"));
    // Switching the trail on again must replace the "N" sent earlier, and the accented name checks
    // the WIN1252 round trip.
    log->logLigado().logNomeUsuarioBRUM(QStringLiteral(" JOSÉ ")).logCpfUsuarioBRUM(QStringLiteral("98765432100"));
    EXPECT_EQ(variavel(*c, QStringLiteral("SESSION_LOG")), QStringLiteral("S"));
    EXPECT_EQ(variavel(*c, QStringLiteral("SESSION_USER")), QStringLiteral("JOSÉ"));
    EXPECT_EQ(variavel(*c, QStringLiteral("SESSION_CPF")), QStringLiteral("98765432100"));
}

TEST(LogDB, TextosDoLog)
{
    BancoTeste b;
    auto c = conexaoPropria(b);
    c->abre();
    ILogDBPtr log = TLogDB::GetInstance(c.get());
    // Set before any entry is written, because the entries below carry this name in USUARIO.
    log->logNomeUsuarioBRUM(QStringLiteral("JOÃO"));

    // A blank text sends nothing.
    log->addTextoLog(QStringLiteral("   "), 1).addTextoLog(QString(), TAcaoLogDB::ERRO, 1).addTextoLog(QStringLiteral(" \t"), TAcaoLogDB::SQL, 1,
                                                                                                     QStringLiteral("CADCLI"));
    // Covers all three overloads and three kinds of blank: spaces, a null string, and a space with
    // a tab.
    EXPECT_EQ(c->escalar(QStringLiteral("SELECT COUNT(*) FROM LOG_ATIVIDADE")).toInt(), 0);

    // One entry per case: no action given (stored as MSG), an action without a table, an action
    // with a table, and an action with a blank table. The second argument lands in DB unchanged,
    // -1 included.
    log->addTextoLog(QStringLiteral("Ação: números conferidos & aprovados!"), 2)
        .addTextoLog(QStringLiteral("executou"), TAcaoLogDB::EXECUTOU, 3)
        .addTextoLog(QStringLiteral("incluiu"), TAcaoLogDB::INCLUIU, -1, QStringLiteral(" tabempresa "))
        .addTextoLog(QStringLiteral("sem tabela"), TAcaoLogDB::ALTEROU, 0, QStringLiteral("  "));
    // ID order stands for call order, so r[0] to r[3] match the four calls above.
    const QList<QSqlRecord> r = c->linhas(QStringLiteral("SELECT USUARIO, ACAO, TABELA, DB, TEXTO FROM LOG_ATIVIDADE ORDER BY ID"));
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].value(0).toString(), QStringLiteral("JOÃO"));
    EXPECT_EQ(r[0].value(1).toString(), QStringLiteral("MSG"));
    EXPECT_TRUE(r[0].value(2).isNull());
    EXPECT_EQ(r[0].value(3).toInt(), 2);
    EXPECT_EQ(r[0].value(4).toString(), QStringLiteral("Ação: números conferidos & aprovados!"));
    EXPECT_EQ(r[1].value(1).toString(), QStringLiteral("EXECUTOU"));
    EXPECT_EQ(r[1].value(3).toInt(), 3);
    EXPECT_TRUE(r[1].value(2).isNull());
    EXPECT_EQ(r[2].value(1).toString(), QStringLiteral("INCLUIU"));
    // " tabempresa " is trimmed and put in upper case before it is stored.
    EXPECT_EQ(r[2].value(2).toString(), QStringLiteral("TABEMPRESA"));
    EXPECT_EQ(r[2].value(3).toInt(), -1);
    EXPECT_EQ(r[3].value(1).toString(), QStringLiteral("ALTEROU"));
    // A table name of spaces counts as none and is stored as NULL.
    EXPECT_TRUE(r[3].value(2).isNull());
}

TEST(LogDB, BaseSemOsProcedimentosFunciona)
{
    BancoTeste b;
    // Dropped before the program starts, so that its very first context and log calls already find
    // them missing.
    b.executa(QStringLiteral("DROP PROCEDURE ADDLOG"));
    b.executa(QStringLiteral("DROP PROCEDURE SET_CONTEXTO"));
    auto dm = IniciaSistema(b.pasta(), ana());
    // The start went through to a usable data module even though its log calls could not work.
    EXPECT_EQ(dm->Mexer, QStringLiteral("2024"));
    EXPECT_TRUE(dm->fdCnx().aberta());
    // Zero rows in the whole table confirm that no context was stored by another route.
    EXPECT_EQ(dm->conexao().escalar(QStringLiteral("SELECT COUNT(*) FROM LOG_CONTEXTO")).toInt(), 0);
    // Called directly, the error reaches the caller.
    EXPECT_THROW(TLogDB::GetInstance(&dm->conexao())->logLigado(), ErroBanco);
}
