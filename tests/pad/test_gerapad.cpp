/*
 * Drives the PAD generation of TdmPAD against a test database, with EscritoresTeste in place of
 * the real writers, to check which writers run and in what order, what the folder and the error
 * log hold afterwards and what the user is told. The in-process cases share one order: register
 * the writers, install them, load the parameters, then run requests, and later runs in a case
 * build on files, rows and calls left by earlier ones. The case that kills a run starts the
 * command-line program instead. The error log's own rules are tried alone, without a database.
 */
#include "apoio_run.h"
#include "erros.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace {
QStringList todasPAD()
{
    QStringList l;
    for (const EntradaPAD &e : TdmPAD::ListaPAD()) l << e.nome;
    return l;
}
QStringList todasMGS()
{
    QStringList l;
    for (const EntradaPAD &e : TdmPAD::ListaMGS()) l << e.nome;
    return l;
}

// Writers for every entry of both lists.
void todos(EscritoresTeste &w)
{
    for (const EntradaPAD &e : TdmPAD::ListaPAD())
        for (const pad::ArquivoRegistrado *a : e.arquivos) w.adiciona(a->nomeArquivo());
}

// A file that cannot be opened gives the marker text, so comparisons tell a missing file from an
// empty one.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// The column name goes into the SQL text because a name cannot be bound as a parameter. A null
// date comes back as "nula", a set one as ISO text such as 2024-03-31.
QString trava(BancoTeste &b, const char *coluna, int empresa)
{
    const QVariant v = b.escalar(QStringLiteral("SELECT %1 FROM TABEMPRESA WHERE EMPRESA = ?").arg(QString::fromLatin1(coluna)), {empresa});
    return v.isNull() ? QStringLiteral("nula") : v.toDate().toString(Qt::ISODate);
}
}

// The outcomes run one after another on the same folder: the cancelled run needs the files of the
// run with errors, and the last run needs the stop request that the cancelled one left set.
TEST(GeraPAD, TresResultados)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    QTemporaryDir saida;
    EscritoresTeste w;
    w.adiciona(QStringLiteral("EMPENHO"));
    // An entry logged by a writer turns the result into ComErros, unlike the REC_01 that
    // validation logs.
    w.adiciona(QStringLiteral("LIQUIDAC"), {}, [](ContextoPAD &ctx) {
        ctx.erros.GRAVA_ERRO(QStringLiteral("LIQ_01"), QStringLiteral("LIQUIDACAO"), QStringLiteral("Empenho: 1 Liquidação:1"),
                             QStringLiteral("Liquidação sem série da nota informada"), QStringLiteral("Corrija a nota."));
    });
    w.adiciona(QStringLiteral("PAGAMENT"), {}, [&b](ContextoPAD &) { b.dito.parar = true; });
    TdmPAD pad(*dm);
    w.instala(pad);
    pad.CarregaParametros();
    // A slip without court unit: ValidaInformacoes logs it, which alone is not an error result.
    b.executa(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1112.99.9.9.99.99.99.99', 'TESTE', 'A', 11)"));
    b.executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE) VALUES (99001, 1, '1112.99.9.9.99.99.99.99', NULL)"));

    // Success: the log file is saved empty in the program's folder.
    QFile::remove(pad.arquivoLogErros());
    // The log file was removed just before, so finding it later proves that this run saved it.
    ASSERT_EQ(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("EMPENHO")})), ResultadoPAD::Sucesso);
    EXPECT_EQ(b.dito.itens.back().texto, QStringLiteral("Arquivos Gerados Com Sucesso!"));
    EXPECT_EQ(b.dito.itens.back().tipo, TipoMensagem::Informacao);
    EXPECT_EQ(pad.gerados, QStringList{saida.path() + QStringLiteral("/2024_MES_03/UG_1/EMPENHO.TXT")});
    EXPECT_TRUE(b.dito.linhasAguarde.contains(QStringLiteral("Gerando arquivo: EMPENHO.TXT...")));
    bool achouREC01 = false;
    for (const ErroPAD &e : pad.ctx.erros.entradas())
        achouREC01 = achouREC01 || (e.SEQ == u"REC_01" && e.ID == u"FICHA: 99001, RECEITA: 1112.99.9.9.99.99.99.99");
    EXPECT_TRUE(achouREC01);
    QFile log(pad.arquivoLogErros());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(log.readAll());
    // The file has its field definitions but no ROW, though REC_01 is in the log in memory: on
    // success the validation's entries are not saved.
    EXPECT_TRUE(xml.contains(QStringLiteral("attrname=\"SOLUCAO\"")));
    EXPECT_FALSE(xml.contains(QStringLiteral("<ROW ")));

    // With a writer's problem: the whole log is listed, the validation's entries first.
    b.dito.itens.clear();
    ASSERT_EQ(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("LIQUIDAC"), QStringLiteral("EMPENHO")})), ResultadoPAD::ComErros);
    EXPECT_EQ(b.dito.itens.back().texto, QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    EXPECT_EQ(b.dito.itens.back().tipo, TipoMensagem::Aviso);
    // chamados still starts with the EMPENHO of the first run, and mid(1) skips it.
    EXPECT_EQ(w.chamados.mid(1), QStringList({QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDAC")})); // list order
    const QStringList esperado{QStringLiteral("TIPO: LIQUIDACAO"), QStringLiteral("ID: Empenho: 1 Liquidação:1"),
                               QStringLiteral("ERRO: Liquidação sem série da nota informada"), QStringLiteral("SOLUCAO: Corrija a nota."),
                               QString()};
    // An entry takes five lines, the fifth empty. With REC_01 and the writer's entry there are at
    // least ten, the total is a multiple of five and the writer's entry is the last five.
    ASSERT_GE(pad.memoErros.size(), 10);
    EXPECT_EQ(pad.memoErros.mid(pad.memoErros.size() - 5), esperado);
    EXPECT_EQ(pad.memoErros.size() % 5, 0);
    EXPECT_TRUE(pad.memoErros.contains(QStringLiteral("ID: FICHA: 99001, RECEITA: 1112.99.9.9.99.99.99.99")));

    // The stop request is honoured after the file in hand, and the folder keeps the previous
    // set: nothing of the cancelled run replaces it.
    const QString pasta = saida.path() + QStringLiteral("/2024_MES_03/UG_1");
    const QByteArray empenhoAnterior = conteudo(pasta + QStringLiteral("/EMPENHO.TXT"));
    b.dito.itens.clear();
    w.chamados.clear();
    ASSERT_EQ(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("EMPENHO"), QStringLiteral("PAGAMENT"), QStringLiteral("LIQUIDAC")})),
              ResultadoPAD::Cancelado);
    // PAGAMENT comes last in list order, so the three writers had already run when the stop was
    // seen; still none of their files reaches the folder.
    EXPECT_EQ(w.chamados, QStringList({QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDAC"), QStringLiteral("PAGAMENT")}));
    EXPECT_TRUE(b.dito.itens.back().texto.startsWith(QStringLiteral("Operação Cancelada pelo Usuário!\rNenhum arquivo da pasta ")));
    EXPECT_TRUE(pad.gerados.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/PAGAMENT.TXT")));
    EXPECT_EQ(conteudo(pasta + QStringLiteral("/EMPENHO.TXT")), empenhoAnterior);
    // Hidden entries are listed too, to catch a temporary file left behind.
    EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("EMPENHO.TXT"), QStringLiteral("LIQUIDAC.TXT")}));

    // Asked before the first file: nothing is written.
    b.dito.itens.clear();
    w.chamados.clear();
    // Nothing here has cleared parar since the PAGAMENT writer set it, so this run finds the stop
    // already requested.
    EXPECT_EQ(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("EMPENHO")})), ResultadoPAD::Cancelado);
    EXPECT_TRUE(w.chamados.isEmpty());
    EXPECT_EQ(b.dito.itens.back().texto, QStringLiteral("Operação Cancelada!"));
    EXPECT_EQ(b.dito.itens.back().tipo, TipoMensagem::Erro);
}

// Entries that do not suit the entity or the month are dropped without an error: the run still
// succeeds, and the recorded calls show which were kept.
TEST(GeraPAD, ListaConformeEntidadeEMes)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    QTemporaryDir saida;
    EscritoresTeste w;
    todos(w);
    TdmPAD pad(*dm);
    w.instala(pad);
    pad.CarregaParametros();
    b.executa(QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = 0 WHERE SEQ_SAGRES IS NULL"));
    b.executa(QStringLiteral("INSERT INTO VOLMA_PARAM (TIPO, PATH_ARQUIVO_MGS_UG) VALUES ('C', ?)"), {saida.path() + QStringLiteral("/mgs")});

    // The chamber (type 2), every entry of both lists, March.
    PedidoPAD p = pedidoDemo(saida.path(), todasPAD(), 3, GeraPadPor::Entidade, QStringLiteral("2"));
    p.mgs = todasMGS();
    p.pastaAnterior = saida.path();
    ASSERT_EQ(pad.GerarArquivos(p), ResultadoPAD::Sucesso) << qPrintable(pad.memoErros.join(u'\n'));
    // Names found twice are written once for each list. RECEITA and BVER_ENC were asked for too,
    // but are absent: the first because the entity is the chamber, the second because the month is
    // March.
    QStringList esperado;
    for (const char *n : {"EMPENHO", "LIQUIDAC", "PAGAMENT", "BAL_DESP", "BAL_VER", "RD_EXTRA", "DECRETO", "ORGAO", "UNIORCAM",
                          "FUNCAO", "SUBFUNC", "PROGRAMA", "PROJATIV", "RUBRICA", "RECURSO", "CREDOR", "CTA_DISP", "BRUB_ANT",
                          "BVER_ANT", "BVMOVANT", "TCE_4111", "CADASTRO", "LEIAME", "CREDOR", "PAGAMENT", "RUBRICA", "EMPENHO"})
        esperado << QString::fromLatin1(n);
    EXPECT_EQ(w.chamados, esperado);
    EXPECT_EQ(pad.ctx.TIPO_ENTIDADE, 2);

    // December adds BVER_ENC; a group with a city hall is not the chamber.
    w.chamados.clear();
    // BVER_ENC is asked for first but written last: the order comes from the list, not from the
    // request.
    p = pedidoDemo(saida.path(), {QStringLiteral("BVER_ENC"), QStringLiteral("RECEITA"), QStringLiteral("BAL_VER")}, 12, GeraPadPor::Grupo,
                   QStringLiteral("1"));
    ASSERT_EQ(pad.GerarArquivos(p), ResultadoPAD::Sucesso) << qPrintable(pad.memoErros.join(u'\n'));
    EXPECT_EQ(w.chamados, QStringList({QStringLiteral("RECEITA"), QStringLiteral("BAL_VER"), QStringLiteral("BVER_ENC")}));
    EXPECT_EQ(pad.ctx.TIPO_ENTIDADE, 1);
    w.chamados.clear();
    // Same request with just the month changed, which ties the loss of BVER_ENC to the month.
    p.mes = 11;
    ASSERT_EQ(pad.GerarArquivos(p), ResultadoPAD::Sucesso);
    EXPECT_EQ(w.chamados, QStringList({QStringLiteral("RECEITA"), QStringLiteral("BAL_VER")}));
}

// Before the files, a run fills missing codes in the tables. The triggers let the database itself
// refuse a wrong step, so a plain success is the proof.
TEST(GeraPAD, CorrecoesDeCodigos)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    QTemporaryDir saida;
    EscritoresTeste w;
    w.adiciona(QStringLiteral("EMPENHO"));
    TdmPAD pad(*dm);
    w.instala(pad);
    pad.CarregaParametros();

    // Every audit code set: the entities are not touched at all.
    b.executa(QStringLiteral("CREATE EXCEPTION E_EMPRESA_TESTE 'intocável'"));
    // An UPDATE that writes the same values would fire this too, so success means that no row of
    // TABEMPRESA was updated.
    b.executa(QStringLiteral("CREATE TRIGGER TR_EMPRESA_TESTE FOR TABEMPRESA BEFORE UPDATE AS BEGIN EXCEPTION E_EMPRESA_TESTE; END"));
    b.executa(QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, COD_TCE) VALUES (99001, '1112.50.0.1.00.00.00.00', NULL)"));
    ASSERT_EQ(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("EMPENHO")})), ResultadoPAD::Sucesso);
    // The code is CODRE with a 9 in front: 1112.50.0.1 becomes 91112.50.0.1, the rest unchanged.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COD_TCE FROM RECORC_DEDUCOES WHERE FICHA = 99001")).toString(),
              QStringLiteral("91112.50.0.1.00.00.00.00"));
    b.executa(QStringLiteral("DROP TRIGGER TR_EMPRESA_TESTE"));

    // Missing audit codes are filled with the locks lifted, then the locks are back.
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA IN (1, 3)"));
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2024-02-29', INCORPORADO = 'S' WHERE EMPRESA = 4"));
    // Changing CODAUDESP fails while either lock date is set; lifting and restoring the dates
    // passes. IS DISTINCT FROM is needed because the old code is null, and a plain inequality
    // against null is never true.
    b.executa(QStringLiteral("CREATE TRIGGER TR_EMPRESA_TESTE FOR TABEMPRESA BEFORE UPDATE AS BEGIN "
                             "IF (NEW.CODAUDESP IS DISTINCT FROM OLD.CODAUDESP AND (OLD.TRAVA IS NOT NULL OR OLD.TRAVADIARIO IS NOT NULL)) "
                             "THEN EXCEPTION E_EMPRESA_TESTE 'travada ' || OLD.EMPRESA; END"));
    ASSERT_EQ(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("EMPENHO")})), ResultadoPAD::Sucesso);
    // Company 3 had no code and receives 3; company 2 already had 102 and keeps it.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 3")).toInt(), 3);
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 2")).toInt(), 102);
    EXPECT_EQ(trava(b, "TRAVA", 1), QStringLiteral("2024-03-31"));
    EXPECT_EQ(trava(b, "TRAVADIARIO", 1), QStringLiteral("2024-01-31"));
    EXPECT_EQ(trava(b, "TRAVA", 2), QStringLiteral("nula"));
    // Company 4 has a date of its own, so putting one common date back on the rows would show
    // here.
    EXPECT_EQ(trava(b, "TRAVA", 4), QStringLiteral("2024-02-29"));
}

// Company 2's code cannot be written, so the whole correction is undone, company 1 included.
TEST(GeraPAD, FalhaNaCorrecaoDevolveAsTravas)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    QTemporaryDir saida;
    EscritoresTeste w;
    w.adiciona(QStringLiteral("EMPENHO"));
    TdmPAD pad(*dm);
    w.instala(pad);
    pad.CarregaParametros();
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA IN (1, 2)"));
    // Two different dates, so columns swapped on the way back would be noticed.
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2024-02-29', TRAVADIARIO = '2024-02-10' WHERE EMPRESA = 2"));
    // The audit-code update fails, telling the lock it saw.
    b.executa(QStringLiteral("CREATE EXCEPTION E_EMPRESA_TESTE 'falha'"));
    // The message carries the lock as the update saw it: "trava nula" proves that it had been
    // lifted, though 2024-02-29 was stored above. COALESCE is needed because joining text to a
    // null gives null.
    b.executa(QStringLiteral("CREATE TRIGGER TR_EMPRESA_TESTE FOR TABEMPRESA BEFORE UPDATE AS BEGIN "
                             "IF (NEW.CODAUDESP IS DISTINCT FROM OLD.CODAUDESP AND OLD.EMPRESA = 2) THEN "
                             "EXCEPTION E_EMPRESA_TESTE 'trava ' || COALESCE(OLD.TRAVA, 'nula'); END"));
    try {
        pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("EMPENHO")}));
        FAIL() << "a correção deveria falhar";
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("trava nula"))) << qPrintable(e.mensagem());
    }
    // The codes are corrected before the first writer runs.
    EXPECT_TRUE(w.chamados.isEmpty());
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1")).isNull());
    EXPECT_EQ(trava(b, "TRAVA", 1), QStringLiteral("2024-03-31"));
    EXPECT_EQ(trava(b, "TRAVADIARIO", 1), QStringLiteral("2024-01-31"));
    EXPECT_EQ(trava(b, "TRAVA", 2), QStringLiteral("2024-02-29"));
    EXPECT_EQ(trava(b, "TRAVADIARIO", 2), QStringLiteral("2024-02-10"));
    EXPECT_FALSE(dm->conexao().emTransacao());
}

// The key is TIPO and ID, compared without letter case and after the cut to length; SEQ plays no
// part. The first entry stays, and a dropped one returns false.
TEST(LogErrosPAD, UmaEntradaPorTipoEId)
{
    LogErrosPAD log;
    EXPECT_TRUE(log.GRAVA_ERRO(QStringLiteral("DEC_05"), QStringLiteral("DECRETO"), QStringLiteral("DECRETO: 12"), QStringLiteral("a"), QStringLiteral("x")));
    EXPECT_TRUE(log.flagErro);
    // Cleared by hand to show that dropped entries do not set it again.
    log.flagErro = false;
    // Another check on the same record, or the same record in other letter case: dropped.
    EXPECT_FALSE(log.GRAVA_ERRO(QStringLiteral("DEC_07"), QStringLiteral("DECRETO"), QStringLiteral("DECRETO: 12"), QStringLiteral("b"), QStringLiteral("y")));
    EXPECT_FALSE(log.GRAVA_ERRO(QStringLiteral("DEC_05"), QStringLiteral("decreto"), QStringLiteral("decreto: 12"), QStringLiteral("c"), QStringLiteral("z")));
    EXPECT_FALSE(log.flagErro);
    // Here the ID is new, so the entry is stored, with its texts cut: SEQ from 18 to 10
    // characters, ID from 70 to 60, ERRO from 300 to 256 and the solution from 400 to 250.
    EXPECT_TRUE(log.GRAVA_ERRO(QStringLiteral("DEC_05_MUITO_LONGO"), QStringLiteral("DECRETO"), QString(70, u'9'), QString(300, u'e'), QString(400, u's')));
    ASSERT_EQ(log.entradas().size(), 2);
    const ErroPAD &e = log.entradas().last();
    EXPECT_EQ(e.SEQ.size(), 10);
    EXPECT_EQ(e.ID.size(), 60);
    EXPECT_EQ(e.ERRO.size(), 256);
    EXPECT_EQ(e.CORRIGIR().size(), 250);
    EXPECT_EQ(e.STATUS, QStringLiteral("E"));
    // The same record cut to 60 characters is the same record.
    EXPECT_FALSE(log.GRAVA_ERRO(QStringLiteral("X"), QStringLiteral("DECRETO"), QString(61, u'9'), QStringLiteral("e"), QStringLiteral("s")));
}

TEST(GeraPAD, FalhaNumArquivoNaoMisturaConjuntos)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    QTemporaryDir saida;
    EscritoresTeste w;
    w.adiciona(QStringLiteral("EMPENHO"));
    w.adiciona(QStringLiteral("LIQUIDAC"));
    TdmPAD pad(*dm);
    w.instala(pad);
    pad.CarregaParametros();
    ASSERT_EQ(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDAC")})), ResultadoPAD::Sucesso);
    const QString pasta = saida.path() + QStringLiteral("/2024_MES_03/UG_1");
    const QByteArray empenho = conteudo(pasta + QStringLiteral("/EMPENHO.TXT"));

    // A link planted in the folder is replaced by the new file, never written through.
    const QString alheio = saida.path() + QStringLiteral("/alheio.txt");
    {
        // The block closes the file, so its text is on disk before the link is made.
        QFile f(alheio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NAO MEXA");
    }
    // The old file must go first, since QFile::link fails when the name exists.
    QFile::remove(pasta + QStringLiteral("/LIQUIDAC.TXT"));
    ASSERT_TRUE(QFile::link(alheio, pasta + QStringLiteral("/LIQUIDAC.TXT")));

    // The second file of the next run fails: the folder keeps the whole previous set.
    w.mapa.insert(QStringLiteral("LIQUIDAC"), [](Conexao &, ContextoPAD &, ArquivoPAD &) { throw ErroApp(QStringLiteral("falhou")); });
    b.dito.itens.clear();
    EXPECT_THROW(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDAC")})), ErroApp);
    EXPECT_EQ(conteudo(pasta + QStringLiteral("/EMPENHO.TXT")), empenho);
    EXPECT_TRUE(b.dito.itens.back().texto.startsWith(QStringLiteral("Nenhum arquivo da pasta ")));
    EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("EMPENHO.TXT"), QStringLiteral("LIQUIDAC.TXT")}));
    EXPECT_FALSE(dm->conexao().emTransacao());

    // Puts a working writer back in place of the one that throws.
    w.adiciona(QStringLiteral("LIQUIDAC"));
    ASSERT_EQ(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("LIQUIDAC")})), ResultadoPAD::Sucesso);
    // The name now holds a plain file and the link's target keeps its text: the link itself was
    // replaced.
    EXPECT_FALSE(QFileInfo(pasta + QStringLiteral("/LIQUIDAC.TXT")).isSymLink());
    EXPECT_EQ(conteudo(alheio), QByteArray("NAO MEXA"));
}

// The lock dates are lifted, the audit codes written and the dates put back in one transaction:
// a run killed in the middle leaves them as they were.
TEST(GeraPAD, ExecucaoMortaNaoDeixaTravasLevantadas)
{
    // SIGKILL cannot be caught, so with it no code of the program can restore the dates; the
    // database has to undo the open transaction. SIGTERM must end the same way.
    for (const int sinal : {SIGKILL, SIGTERM}) {
        BancoTeste b;
        b.executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA IN (1, 2)"));
        b.executa(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2024-02-29', TRAVADIARIO = '2024-02-10' WHERE EMPRESA = 2"));
        // Writing the audit codes takes long enough for the process to be killed meanwhile.
        b.executa(QStringLiteral("CREATE TRIGGER TR_EMPRESA_LENTA FOR TABEMPRESA BEFORE UPDATE AS "
                                 "DECLARE T0 TIMESTAMP; BEGIN "
                                 "IF (NEW.CODAUDESP IS DISTINCT FROM OLD.CODAUDESP) THEN BEGIN "
                                 "T0 = CAST('NOW' AS TIMESTAMP); "
                                 "WHILE (DATEDIFF(MILLISECOND FROM T0 TO CAST('NOW' AS TIMESTAMP)) < 60000) DO T0 = T0; "
                                 "END END"));
        QTemporaryDir saida;
        QProcess p;
        p.start(QStringLiteral(VOLMA_CLI), {QStringLiteral("--config"), b.pasta(), QStringLiteral("pad"), QStringLiteral("--entidade"),
                                            QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("03"), QStringLiteral("--arquivos"),
                                            QStringLiteral("EMPENHO"), QStringLiteral("--destino"), saida.path()});
        ASSERT_TRUE(p.waitForStarted());
        // The trigger spins for 60 seconds per changed code, so after 8 the program should still
        // be inside the update; had it finished, the kill would prove nothing.
        EXPECT_FALSE(p.waitForFinished(8000)) << p.readAllStandardError().constData();
        ::kill(pid_t(p.processId()), sinal);
        // The process must be gone before the rows are read, or its transaction might still be
        // open.
        p.waitForFinished();

        EXPECT_EQ(trava(b, "TRAVA", 1), QStringLiteral("2024-03-31"));
        EXPECT_EQ(trava(b, "TRAVADIARIO", 1), QStringLiteral("2024-01-31"));
        EXPECT_EQ(trava(b, "TRAVA", 2), QStringLiteral("2024-02-29"));
        EXPECT_EQ(trava(b, "TRAVADIARIO", 2), QStringLiteral("2024-02-10"));
        EXPECT_TRUE(b.escalar(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1")).isNull());
        EXPECT_FALSE(QFileInfo::exists(saida.path() + QStringLiteral("/2024_MES_03/UG_1/EMPENHO.TXT")));
    }
}
