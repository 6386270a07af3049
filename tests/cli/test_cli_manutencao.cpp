// volma-cli manutencao, and the activity log a run leaves in the database.
#include "bancoteste.h"
#include "configuracao.h"
#include "conexao.h"
#include "logdb.h"
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
struct Resultado { int codigo; QString out, err; };

// Runs the program to its end and collects what it printed. With an empty pasta the child inherits
// the working folder of the test process; a given one matters for relative paths, such as the
// backup file below.
Resultado executa(const QStringList &args, const QString &pasta = QString())
{
    QProcess p;
    if (!pasta.isEmpty()) p.setWorkingDirectory(pasta);
    p.start(QStringLiteral(VOLMA_CLI), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Maps each user table of a database to its row count, over a connection of its own, so that two
// databases can be compared with a plain ==. The table list comes from the database itself, so a
// table missing on one side shows up as a difference too.
QMap<QString, int> contagens(const QString &banco)
{
    Conexao c(QStringLiteral("Contagem"));
    c.defineBanco(banco);
    c.defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)), QString());
    QMap<QString, int> r;
    // A null or zero system flag marks a user table, and a null RDB$VIEW_BLR leaves out the views.
    // TRIM is needed because the catalogue pads names with blanks, which would become part of the
    // quoted name in the COUNT query.
    for (const QSqlRecord &t : c.linhas(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL")))
        r.insert(t.value(0).toString(), c.escalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t.value(0).toString())).toInt());
    return r;
}
}

// Passes a name and a CPF on the command line, lets the run end, and then reads from the database
// what it left behind. The context rows therefore have to outlive the connection that wrote them.
TEST(CliManutencao, UmaExecucaoDeixaOContextoEOLogNoBanco)
{
    BancoTeste b;
    Resultado s = executa({QStringLiteral("--config"), b.pasta(), QStringLiteral("--nome"), QStringLiteral("ANA SOUZA"), QStringLiteral("--cpf"),
                           QStringLiteral("12345678909"), QStringLiteral("versao")});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);

    // Several connections may have stored the same variable; ordering by ATTACHMENT_ID and taking
    // the first row settles on the lowest connection number. The lambda holds b by reference, so
    // it is usable only while b lives.
    auto valor = [&](const char *nome) {
        return b.escalar(QStringLiteral("SELECT FIRST 1 VALOR FROM LOG_CONTEXTO WHERE NOME = ? ORDER BY ATTACHMENT_ID"), {QString::fromLatin1(nome)})
            .toString();
    };
    EXPECT_EQ(valor("SESSION_USER"), QStringLiteral("ANA SOUZA"));
    EXPECT_EQ(valor("SESSION_CPF"), QStringLiteral("12345678909"));
    EXPECT_EQ(valor("SESSION_PROCESSO_NOME"), QStringLiteral("volma-cli"));
    // Both sides are reduced to the canonical path, so a symbolic link or a ".." in either
    // spelling does not make the same program look different.
    EXPECT_EQ(QFileInfo(valor("SESSION_PROCESSO_CAM")).canonicalFilePath(), QFileInfo(QStringLiteral(VOLMA_CLI)).canonicalFilePath());
    // A prefix check, since the stored value may carry more after the computer name.
    EXPECT_TRUE(valor("SESSION_COMPUTADOR").startsWith(TLogDB::nomeComputador()));
    EXPECT_EQ(valor("SESSION_LOG"), QStringLiteral("S"));
    EXPECT_EQ(valor("SESSION_WEB"), QStringLiteral("N"));
    EXPECT_EQ(valor("SESSION_TIPOCNX"), QStringLiteral("TERMINAL"));
    EXPECT_TRUE(valor("SESSION_CONECTADO_FB").contains(QStringLiteral("Firebird 3.0")));
    // Exactly one entry: a run that logged its start twice, or under another user, would fail
    // here.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM LOG_ATIVIDADE WHERE ACAO = 'ENTROU' AND USUARIO = 'ANA SOUZA'")).toInt(), 1);
}

// One database goes through the whole maintenance cycle, in an order that matters: the backup
// feeds the restore, the restored file then serves as the existing target that must be refused,
// and the log counts add up over the runs before them.
TEST(CliManutencao, BackupRestauracaoValidacaoVarreduraEVersao)
{
    BancoTeste b;
    Resultado s = executa({QStringLiteral("--config"), b.pasta(), QStringLiteral("manutencao"), QStringLiteral("versao-servidor")});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Servidor: LI-V3.0."))) << qPrintable(s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Classificação: FireBird 3.0 (FB30)"))) << qPrintable(s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Estrutura da base (ODS): 12.0 - FireBird 3.0 (FB30)"))) << qPrintable(s.out);

    // A relative file is taken from the working folder.
    s = executa({QStringLiteral("--config"), b.pasta(), QStringLiteral("manutencao"), QStringLiteral("backup"), QStringLiteral("--arquivo"),
                 QStringLiteral("copia.fbk")},
                b.pasta());
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("gbak:closing file, committing, and finishing"))) << qPrintable(s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Backup concluído: ") + b.pasta() + QStringLiteral("/copia.fbk"))) << qPrintable(s.out);

    const QString novo = b.pasta() + QStringLiteral("/RESTAURADA.FDB");
    // Kept as a list because the same command runs twice: first it creates the database, later it
    // must be refused.
    const QStringList restaurar{QStringLiteral("--config"), b.pasta(),   QStringLiteral("manutencao"), QStringLiteral("restaurar"),
                                QStringLiteral("--arquivo"), b.pasta() + QStringLiteral("/copia.fbk"), QStringLiteral("--destino"), novo};
    s = executa(restaurar);
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Restauração concluída: ") + novo)) << qPrintable(s.out);
    // The same rows, but for what the runs after the backup logged in the original.
    QMap<QString, int> restaurada = contagens(novo);
    QMap<QString, int> original = contagens(b.arquivoAtual());
    for (const char *log : {"LOG_ATIVIDADE", "LOG_CONTEXTO"}) {
        // take() returns the count and also removes the table from the map, so the two log tables
        // drop out before the maps are compared. The original must be strictly ahead, as it went
        // on logging after the copy was made.
        EXPECT_GT(original.take(QString::fromLatin1(log)), restaurada.take(QString::fromLatin1(log))) << log;
    }
    EXPECT_EQ(original, restaurada);
    {
        Conexao c(QStringLiteral("Restaurada"));
        c.defineBanco(novo);
        c.defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)), QString());
        // One row in the copy means that the BACKUP entry was already committed when the backup
        // read the log table. The original is expected to hold two further down, so one more was
        // added after that moment.
        EXPECT_EQ(c.escalar(QStringLiteral("SELECT COUNT(*) FROM LOG_ATIVIDADE WHERE ACAO = 'BACKUP'")).toInt(), 1);
    }
    // Two empty maps would be equal as well; a table known to hold rows proves that the counting
    // worked.
    EXPECT_GT(original.value(QStringLiteral("TABEMPRESA")), 0);
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM LOG_ATIVIDADE WHERE ACAO = 'BACKUP'")).toInt(), 2);

    // Never over an existing database.
    const qint64 tamanho = QFileInfo(novo).size();
    s = executa(restaurar);
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("já existe"))) << qPrintable(s.err);
    // An unchanged size shows that the refused restore did not recreate the file.
    EXPECT_EQ(QFileInfo(novo).size(), tamanho);

    s = executa({QStringLiteral("--config"), b.pasta(), QStringLiteral("manutencao"), QStringLiteral("validar")});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    // Nobody else uses the database: the full validation, system tables included.
    EXPECT_TRUE(s.out.contains(QStringLiteral("Validação completa (páginas, registros, índices e tabelas do sistema)"))) << qPrintable(s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Validação concluída sem erros.")));

    s = executa({QStringLiteral("--config"), b.pasta(), QStringLiteral("manutencao"), QStringLiteral("varrer")});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Sweep concluído: ") + b.arquivoAtual())) << qPrintable(s.out);
    // The count covers the whole life of this database, not just the sweep.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM LOG_ATIVIDADE WHERE ACAO = 'EXECUTOU'")).toInt(), 2);
}

TEST(CliManutencao, ErrosDeUso)
{
    BancoTeste b;
    // An incomplete command on purpose: the cases below append an operation, and perhaps options,
    // to see which missing or unknown piece is named.
    const QStringList base{QStringLiteral("--config"), b.pasta(), QStringLiteral("manutencao")};
    Resultado s = executa(base);
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("uso: manutencao"))) << qPrintable(s.err);
    s = executa(base + QStringList{QStringLiteral("compactar")});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Operação de manutenção desconhecida: compactar"))) << qPrintable(s.err);
    s = executa(base + QStringList{QStringLiteral("backup")});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Informe o arquivo de backup"))) << qPrintable(s.err);
    s = executa(base + QStringList{QStringLiteral("restaurar"), QStringLiteral("--arquivo"), QStringLiteral("x.fbk")});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Informe a base de dados a criar"))) << qPrintable(s.err);
    // Here --arquivo is well formed but does not belong to validar, so the run must be refused
    // instead of ignoring the option.
    s = executa(base + QStringList{QStringLiteral("validar"), QStringLiteral("--arquivo"), QStringLiteral("x.fbk")});
    EXPECT_EQ(s.codigo, 3);
    // A backup file that cannot be read: the engine's message.
    s = executa(base + QStringList{QStringLiteral("restaurar"), QStringLiteral("--arquivo"), b.pasta() + QStringLiteral("/nao_existe.fbk"),
                                   QStringLiteral("--destino"), b.pasta() + QStringLiteral("/X.FDB")});
    EXPECT_EQ(s.codigo, 3);
    // A file left at the destination would also block a second attempt, because restoring refuses
    // a database that already exists.
    EXPECT_FALSE(QFileInfo::exists(b.pasta() + QStringLiteral("/X.FDB")));
    EXPECT_TRUE(s.out.isEmpty() || !s.out.contains(QStringLiteral("Restauração concluída"))) << qPrintable(s.out);
}
