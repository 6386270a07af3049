/*
 * Exercises TFDScripts from pure text handling up to real work on a Firebird database. The first
 * tests feed version strings, structure numbers and connection strings to static functions and
 * need no database. The later ones take a database from BancoTeste, pass it through configura and
 * run backup, restore, validation, sweep, scripts and user checks with the embedded engine.
 * Failures are looked at from two sides: the ErroBanco that reaches the caller and the text kept
 * in the object's matching error field. Several steps depend on which connections are open, so the
 * order of opening and closing matters.
 */
#include "bancoteste.h"
#include "configuracao.h"
#include "conexao.h"
#include "erros.h"
#include "fdscripts.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace {
// Points a TFDScripts at a database. setParamsConfig has to come last, because it derives vServer,
// vPort, vDatabase and vLocal from the fields filled before it. The database need not exist yet:
// the restore test passes the name of a file still to be created.
void configura(TFDScripts &s, const QString &banco)
{
    s.paramsConfig.Server_Port_Database = banco;
    s.paramsConfig.User_Name = configuracao().valor(QString::fromLatin1(Config::UsuarioBanco));
    s.paramsConfig.Password = QString();
    s.setParamsConfig();
}

// Row count of every user table.
QMap<QString, int> contagens(const QString &banco)
{
    // Uses its own connection, so the counts do not depend on the state of the object under test.
    // There is no abre() here; linhas opens the connection on demand.
    Conexao c(QStringLiteral("Contagem"));
    c.defineBanco(banco);
    c.defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)), QString());
    QMap<QString, int> r;
    // The system flag may be null, hence the COALESCE, and a non-null RDB$VIEW_BLR marks a view.
    // TRIM removes the padding of the fixed-width name column, so that map keys equal plain names
    // such as TABEMPRESA. The quotes in the count query keep each name exactly as stored.
    for (const QSqlRecord &t : c.linhas(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL")))
        r.insert(t.value(0).toString(), c.escalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t.value(0).toString())).toInt());
    return r;
}
}

TEST(FDScripts, ClassificacaoDaVersaoDoServidor)
{
    struct Caso { const char *versao, *desc, *sigla, *cliente; };
    // The description and the short code follow the version in the text, so 2.1 gives FB21. A
    // required client is expected only in the 2.5 and 5.0 rows, as the bare number:
    // "WI-V2.5.9.27139 Firebird 2.5" gives 2.5.9.27139. The last row shows that matching ignores
    // case.
    const Caso casos[] = {
        {"WI-V1.0.3.972 Firebird 1.0", "FireBird 1.0", "FB10", ""},
        {"WI-V1.5.6.5026 Firebird 1.5", "FireBird 1.5", "FB15", ""},
        {"LI-V2.0.7.13318 Firebird 2.0", "FireBird 2.0", "FB20", ""},
        {"WI-V2.1.7.18553 Firebird 2.1", "FireBird 2.1", "FB21", ""},
        {"WI-V2.5.9.27139 Firebird 2.5", "FireBird 2.5", "FB25", "2.5.9.27139"},
        {"LI-V3.0.11.33637 Firebird 3.0", "FireBird 3.0", "FB30", ""},
        {"WI-V4.0.4.3010 Firebird 4.0", "FireBird 4.0", "FB40", ""},
        {"WI-V5.0.0.1306 Firebird 5.0", "FireBird 5.0", "FB50", "5.0.0.1306"},
        {"li-v3.0.2 FIREBIRD 3.0", "FireBird 3.0", "FB30", ""},
    };
    for (const Caso &c : casos) {
        // A new object for each case, so that a field left unset cannot pass on the value of the
        // row before.
        TGetParams p;
        TFDScripts::classificaFD(QString::fromLatin1(c.versao), p);
        // The original text is kept as received, even for the lower-case row.
        EXPECT_EQ(p.GetFD, QString::fromLatin1(c.versao));
        EXPECT_EQ(p.GetDescFD, QString::fromLatin1(c.desc)) << c.versao;
        EXPECT_EQ(p.GetSiglaFD, QString::fromLatin1(c.sigla)) << c.versao;
        EXPECT_EQ(p.GetVrsFBClientRequired, QString::fromLatin1(c.cliente)) << c.versao;
    }
    // None matches: both take the on-disk structure version.
    TGetParams p;
    // Has to be filled before the call, since classificaFD only reads it as the fallback for an
    // unknown version.
    p.GetODS = QStringLiteral("13.1");
    TFDScripts::classificaFD(QStringLiteral("WI-V6.0.0.1 Firebird 6.0"), p);
    EXPECT_EQ(p.GetDescFD, QStringLiteral("13.1"));
    EXPECT_EQ(p.GetSiglaFD, QStringLiteral("13.1"));
}

TEST(FDScripts, ClassificacaoDaEstruturaDaBase)
{
    struct Caso { int ma, mi; const char *desc, *sigla; };
    // The minor number decides for structures 10, 11 and 13: 13.0 is FireBird 4.0 and 13.1 is 5.0.
    // For 12 it makes no difference, as 12.0 and 12.2 both give 3.0.
    const Caso casos[] = {{10, 0, "FireBird 1.0", "FB10"}, {10, 1, "FireBird 1.5", "FB15"}, {11, 0, "FireBird 2.0", "FB20"},
                          {11, 1, "FireBird 2.1", "FB21"}, {11, 2, "FireBird 2.5", "FB25"}, {12, 2, "FireBird 3.0", "FB30"},
                          {12, 0, "FireBird 3.0", "FB30"}, {13, 0, "FireBird 4.0", "FB40"}, {13, 1, "FireBird 5.0", "FB50"}};
    for (const Caso &c : casos) {
        TGetParams p;
        TFDScripts::classificaODS(c.ma, c.mi, 8192, p);
        EXPECT_EQ(p.GetODS, QStringLiteral("%1.%2").arg(c.ma).arg(c.mi));
        EXPECT_EQ(p.GetDescODS, QString::fromLatin1(c.desc));
        EXPECT_EQ(p.GetSiglaODS, QString::fromLatin1(c.sigla));
        EXPECT_EQ(p.GetPageSize, QStringLiteral("8192"));
        // The size in bytes divided by 1024: 8192 gives 8 KB, and 16384 below gives 16 KB.
        EXPECT_EQ(p.GetDescPageSize, QStringLiteral("8 KB"));
    }
    TGetParams p;
    TFDScripts::classificaODS(14, 0, 16384, p);
    // An unknown structure is described by its own number, so the field is never left blank for
    // newer servers.
    EXPECT_EQ(p.GetDescODS, QStringLiteral("14.0"));
    EXPECT_EQ(p.GetDescPageSize, QStringLiteral("16 KB"));
}

TEST(FDScripts, ServidorPortaEBanco)
{
    QString s, p, b;
    // The colon after the port ends the server part and the slash before it splits off 3051. The
    // second colon belongs to the drive and must stay in the database path.
    EXPECT_TRUE(TFDScripts::separaServidor(QStringLiteral("srv01/3051:C:\\BRUM_8\\ARQ2024\\BRUM2024.FDB"), s, p, b));
    EXPECT_EQ(s, QStringLiteral("srv01"));
    EXPECT_EQ(p, QStringLiteral("3051"));
    EXPECT_EQ(b, QStringLiteral("C:\\BRUM_8\\ARQ2024\\BRUM2024.FDB"));
    EXPECT_TRUE(TFDScripts::separaServidor(QStringLiteral("srv01:/dados/brum_8/ARQ2024/BRUM2024.FDB"), s, p, b));
    EXPECT_EQ(s, QStringLiteral("srv01"));
    // p still held 3051 from the call above, so this also proves that the outputs are overwritten
    // when a part is absent.
    EXPECT_TRUE(p.isEmpty());
    EXPECT_EQ(b, QStringLiteral("/dados/brum_8/ARQ2024/BRUM2024.FDB"));
    // The only colon here follows a drive letter, so it must not be read as a server named C. The
    // result is false and the whole text comes back as the database.
    EXPECT_FALSE(TFDScripts::separaServidor(QStringLiteral("C:\\BRUM_8\\ARQ2024\\BRUM2024.FDB"), s, p, b));
    EXPECT_EQ(b, QStringLiteral("C:\\BRUM_8\\ARQ2024\\BRUM2024.FDB"));
    EXPECT_FALSE(TFDScripts::separaServidor(QStringLiteral("/dados/BRUM2024.FDB"), s, p, b));

    TFDScripts f;
    EXPECT_EQ(f.vServer, QStringLiteral("localhost"));
    EXPECT_EQ(f.vPort, QStringLiteral("3050"));
    EXPECT_EQ(f.paramsConfig.PageSize, QStringLiteral("8192"));
    EXPECT_EQ(f.paramsConfig.DefaultCharacter, QStringLiteral("WIN1252"));
    EXPECT_EQ(f.paramsConfig.Default_User_Name, QStringLiteral("SYSDBA"));
    // Without a port in the text, separaServidor yields an empty one, yet vPort stays 3050:
    // setParamsConfig supplies the default. Nothing connects to srv01 here.
    f.paramsConfig.Server_Port_Database = QStringLiteral("srv01:C:\\X.FDB");
    f.setParamsConfig();
    EXPECT_FALSE(f.vLocal);
    EXPECT_EQ(f.vServer, QStringLiteral("srv01"));
    EXPECT_EQ(f.vPort, QStringLiteral("3050"));
    EXPECT_EQ(f.vDatabase, QStringLiteral("C:\\X.FDB"));
}

TEST(FDScripts, VersoesDoMotorEmbutido)
{
    BancoTeste b(false);
    TFDScripts s;
    configura(s, b.arquivoAtual());
    EXPECT_TRUE(s.vLocal);
    // getVrsDB returns the structure version and also fills getParams, so the fields below are
    // valid only after this call.
    EXPECT_EQ(s.getVrsDB(), QStringLiteral("12.0"));
    EXPECT_EQ(s.getParams.GetDescODS, QStringLiteral("FireBird 3.0"));
    EXPECT_EQ(s.getParams.GetPageSize, QStringLiteral("8192"));
    const QString v = s.getVrsFD();
    // Ties the test to a Linux build of the Firebird 3.0 engine; another platform or engine
    // version fails here and not in the classification.
    EXPECT_TRUE(v.startsWith(QStringLiteral("LI-V3.0."))) << qPrintable(v);
    EXPECT_TRUE(v.endsWith(QStringLiteral(" Firebird 3.0"))) << qPrintable(v);
    EXPECT_EQ(s.getParams.GetDescFD, QStringLiteral("FireBird 3.0"));
    EXPECT_EQ(s.getParams.GetSiglaFD, QStringLiteral("FB30"));
    EXPECT_TRUE(s.getParams.GetVrsFBClientRequired.isEmpty());

    // The server's installation folder needs the administrator (the embedded engine trusts the name).
    const QString pasta = s.getCaminhoFD();
    EXPECT_TRUE(QFileInfo(pasta).isDir()) << qPrintable(pasta);

    // Other computers' programs: none with the embedded engine.
    EXPECT_TRUE(s.getListaProcessosConectados().isEmpty());

    // A database that cannot be read: ODS 10.1, pages of 4096.
    TFDScripts x;
    configura(x, b.pasta() + QStringLiteral("/NAO_EXISTE.FDB"));
    // By default an unreachable database is reported as false; with true the same failure is
    // thrown.
    EXPECT_FALSE(x.testCnx());
    EXPECT_THROW(x.testCnx(true), ErroBanco);
    // The fallback looks like a real answer, 10.1 being the structure of Firebird 1.5. A caller
    // who must tell the two apart has to use testCnx.
    EXPECT_EQ(x.getVrsDB(), QStringLiteral("10.1"));
    EXPECT_EQ(x.getParams.GetDescODS, QStringLiteral("FireBird 1.5"));
    EXPECT_EQ(x.getParams.GetPageSize, QStringLiteral("4096"));
    EXPECT_TRUE(s.testCnx());
    s.closeCnx();
    EXPECT_FALSE(s.conexao().aberta());
}

TEST(FDScripts, BackupERestauracao)
{
    BancoTeste b;
    TFDScripts s;
    configura(s, b.arquivoAtual());
    const QString fbk = b.pasta() + QStringLiteral("/copia.fbk");
    QStringList linhas, avisadas;
    // The callback holds a reference to avisadas, so it must not fire once this test has returned.
    s.aoProgredir = [&](const QString &l) { avisadas << l; };
    // Without a file name there is nothing to do: the result is false, with no exception.
    EXPECT_FALSE(s.execBackup(QString(), false, &linhas));
    EXPECT_TRUE(s.execBackup(fbk, false, &linhas));
    EXPECT_TRUE(QFileInfo(fbk).size() > 0);
    EXPECT_TRUE(s.erroBackup.isEmpty());
    ASSERT_FALSE(linhas.isEmpty());
    // The list argument, the callback and linhasBackup must carry the same lines in the same
    // order, so a line that is skipped or sent twice on one route fails here.
    EXPECT_EQ(linhas, avisadas);
    EXPECT_EQ(linhas, s.linhasBackup);
    // The engine's closing message shows that the output was read to the end of the backup, not
    // just started.
    EXPECT_TRUE(linhas.join(u'\n').contains(QStringLiteral("gbak:closing file, committing, and finishing"))) << qPrintable(linhas.join(u'\n'));

    const QString novo = b.pasta() + QStringLiteral("/RESTAURADA.FDB");
    TFDScripts r;
    configura(r, novo);
    QStringList linhasR;
    EXPECT_FALSE(r.execRestore(QString(), true, &linhasR));
    EXPECT_TRUE(r.execRestore(fbk, true, &linhasR));
    ASSERT_FALSE(linhasR.isEmpty());
    // Restore output opens with the connecting user's name in brackets.
    EXPECT_TRUE(linhasR.first().startsWith(QStringLiteral("[DUREZOV8] "))) << qPrintable(linhasR.first());
    const QMap<QString, int> antes = contagens(b.arquivoAtual());
    const QMap<QString, int> depois = contagens(novo);
    EXPECT_EQ(antes, depois);
    // Two empty maps would also compare equal, so these two lines make sure that tables and rows
    // were really counted.
    EXPECT_GT(antes.value(QStringLiteral("TABEMPRESA")), 0);
    EXPECT_GT(antes.size(), 10);

    // Never over an existing database: the error is recorded and reaches the caller.
    const qint64 tamanho = QFileInfo(novo).size();
    try {
        r.execRestore(fbk);
        FAIL();
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("already exists"))) << qPrintable(e.mensagem());
        EXPECT_EQ(r.erroRestore, e.mensagem());
    }
    EXPECT_EQ(QFileInfo(novo).size(), tamanho);
    EXPECT_EQ(contagens(novo), antes);

    // A backup that cannot be written.
    EXPECT_THROW(s.execBackup(b.pasta() + QStringLiteral("/nao/existe/x.fbk")), ErroBanco);
    // The same field was empty after the successful backup above, so it now reflects the latest
    // run.
    EXPECT_TRUE(s.erroBackup.contains(QStringLiteral("cannot open backup file"))) << qPrintable(s.erroBackup);
}

TEST(FDScripts, ValidacaoEVarredura)
{
    BancoTeste b;
    TFDScripts s;
    configura(s, b.arquivoAtual());
    s.conexao().abre(); // online: other attachments may stay
    QStringList linhas;
    EXPECT_TRUE(s.execAnalyze(false, &linhas));
    EXPECT_TRUE(s.erroValidacao.isEmpty()) << qPrintable(s.erroValidacao);
    const QString texto = linhas.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Validation started"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("Validation finished")));
    // The online validation reports table by table; a named table shows that it went through the
    // data and did not only start and finish.
    EXPECT_TRUE(texto.contains(QStringLiteral("(TABEMPRESA) is ok")));

    // The full validation wants the database to itself; alone, it finds nothing on a sound one.
    EXPECT_THROW(s.execValidacaoCompleta(), ErroBanco);
    // The attachment in the way is the object's own, opened by abre() above. Without this close
    // the next call would throw just like the one before it.
    s.closeCnx();
    EXPECT_TRUE(s.execValidacaoCompleta()) << qPrintable(s.erroValidacao);

    QStringList varrer;
    EXPECT_TRUE(s.execSweep(false, &varrer));
    // Stops the test if either framing line is missing, because first() and last() must not be
    // called on an empty list.
    ASSERT_GE(varrer.size(), 2);
    EXPECT_EQ(varrer.first(), QStringLiteral("Sweep iniciado: ") + b.arquivoAtual());
    EXPECT_EQ(varrer.last(), QStringLiteral("Sweep concluído: ") + b.arquivoAtual());
    EXPECT_EQ(varrer, s.linhasSweep);

    TFDScripts x;
    configura(x, b.pasta() + QStringLiteral("/NAO_EXISTE.FDB"));
    EXPECT_THROW(x.execAnalyze(), ErroBanco);
    EXPECT_FALSE(x.erroValidacao.isEmpty());
}

TEST(FDScripts, Scripts)
{
    BancoTeste b;
    TFDScripts s;
    configura(s, b.arquivoAtual());
    // Only blanks and a comment, so no statement is left to run and the result is false.
    EXPECT_FALSE(s.execScripts(QStringLiteral("  -- nada\n"), 1));

    // "!" and "&" reach the database as written; the trail is off during the run and on after.
    EXPECT_TRUE(s.execScripts(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (90, 'A & B! && !!');\n"
                                             "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) "
                                             "SELECT 91, RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG') FROM RDB$DATABASE;"),
                              19300));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = 90")).toString(), QStringLiteral("A & B! && !!"));
    // Row 91 was filled by the script itself from its session variable, so it preserves the
    // trail's state during the run, where a separate connection can read it.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = 91")).toString(), QStringLiteral("N"));
    // USER_SESSION variables belong to one attachment, so this must be read through s.conexao();
    // the connection of b would not see the value.
    EXPECT_EQ(texto(s.conexao().escalar(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG') FROM RDB$DATABASE"))),
              QStringLiteral("S"));
    // The script's connection tells the database who runs it.
    EXPECT_EQ(texto(s.conexao().escalar(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_PROCESSO_NOME') FROM RDB$DATABASE"))),
              QStringLiteral("test_data"));
    // With the trail asked on, nothing switches it.
    TFDScripts l;
    // A new object means a new session in which SESSION_LOG was never set, hence NADA. Using s
    // would show the S left by its earlier run.
    configura(l, b.arquivoAtual());
    EXPECT_TRUE(l.execScripts(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) "
                                             "SELECT 92, COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG'), 'NADA') FROM RDB$DATABASE;"),
                              19301, true));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = 92")).toString(), QStringLiteral("NADA"));
    l.closeCnx();

    // Without COMMIT and without a transaction, each statement stays; the error names the script.
    const QString falha = QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (93, 'X');\n"
                                         "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (90, 'DUPLICADO');");
    // The first insert is valid; the second repeats key 90 from the top of the test and breaks the
    // primary key.
    try {
        s.execScripts(falha, 19302);
        FAIL();
    } catch (const ErroBanco &e) {
        // The number passed to execScripts opens the message, followed by a carriage return and
        // then the database's own text with the constraint name.
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Erro script 19302\r"))) << qPrintable(e.mensagem());
        EXPECT_EQ(s.erroScript, e.mensagem());
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("PK_TABEMPGRUPO"))) << qPrintable(e.mensagem());
    }
    // Row 93 was already committed on its own when the next statement failed.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPGRUPO WHERE GRUPO = 93")).toInt(), 1);
    // The trail must come back on after a failed script too, or later work on this connection
    // would go unrecorded.
    EXPECT_EQ(texto(s.conexao().escalar(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG') FROM RDB$DATABASE"))),
              QStringLiteral("S"));

    // In one transaction nothing stays.
    const QString falha2 = QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (94, 'X');\n"
                                          "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (90, 'DUPLICADO');");
    // The last argument asks for a single transaction, so the error on key 90 also undoes row 94.
    EXPECT_THROW(s.execScripts(falha2, 19303, false, true), ErroBanco);
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPGRUPO WHERE GRUPO = 94")).toInt(), 0);

    // A script with its own COMMIT: what came before the COMMIT stays, what came after does not.
    const QString comCommit = QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (95, 'X');\n"
                                             "COMMIT WORK;\n"
                                             "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (96, 'X');\n"
                                             "INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (90, 'DUPLICADO');");
    EXPECT_THROW(s.execScripts(comCommit, 19304), ErroBanco);
    // One row among 95 and 96, and the next line finds 95, so the missing one is 96: it came after
    // the COMMIT and was rolled back with the failing insert.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPGRUPO WHERE GRUPO IN (95, 96)")).toInt(), 1);
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPGRUPO WHERE GRUPO = 95")).toInt(), 1);
    // A failed script must not leave its transaction open, or the next statements on this
    // connection would silently become part of it.
    EXPECT_FALSE(s.conexao().emTransacao());
}

TEST(FDScripts, UsuarioNoServidor)
{
    BancoTeste b(false);
    TFDScripts s;
    configura(s, b.arquivoAtual());
    // Set without calling setParamsConfig again: verifFD_addUsrDB takes the name straight from
    // paramsConfig.
    s.paramsConfig.User_Name = QString();
    EXPECT_FALSE(s.verifFD_addUsrDB());
    // Has to come before the call below, which could otherwise change the users of a real
    // installation on this machine.
    if (QFileInfo::exists(QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb")))
        GTEST_SKIP() << "a server's security database is installed: its user list is not changed by tests";
    // The embedded engine without a server has no user list: the error reaches the caller.
    s.paramsConfig.User_Name = QStringLiteral("DUREZOV8");
    EXPECT_THROW(s.verifFD_addUsrDB(), ErroBanco);
}

TEST(FDScripts, ListaDeUsuarios)
{
    // Builds a text item: a tag byte, the length in two bytes with the low one first, then the
    // characters. "SYSDBA" under tag 7 becomes 7, 6, 0 and six letters.
    auto texto = [](char tag, const QByteArray &v) {
        QByteArray r(1, tag);
        r.append(char(v.size() & 0xff)).append(char(v.size() >> 8)).append(v);
        return r;
    };
    // Builds a number item: a tag and four bytes, low byte first, with no length. numero(13, 1) is
    // 13, 1, 0, 0, 0, so a reader must know from the tag which layout follows.
    auto numero = [](char tag, int v) {
        QByteArray r(1, tag);
        for (int i = 0; i < 4; ++i) r.append(char((v >> (8 * i)) & 0xff));
        return r;
    };
    // Tag 7 carries the user name. The other texts and numbers lie between the two names and must
    // be stepped over by their exact size, or the second name would be missed.
    QByteArray d = texto(7, "SYSDBA") + texto(10, "Sql") + texto(12, "Server Administrator") + numero(5, 0) + numero(6, 0) + numero(13, 1)
                   + texto(7, "DUREZOV8") + numero(5, 0);
    EXPECT_EQ(TFDScripts::leUsuarios(d), (QStringList{QStringLiteral("SYSDBA"), QStringLiteral("DUREZOV8")}));
    // Nine bytes fewer removes the closing five-byte number and the last four letters of the
    // second name. Its length still says eight, so the entry is dropped and not returned cut
    // short.
    EXPECT_EQ(TFDScripts::leUsuarios(d.left(d.size() - 9)), QStringList{QStringLiteral("SYSDBA")}); // cut inside the second
    EXPECT_TRUE(TFDScripts::leUsuarios(QByteArray()).isEmpty());
}
