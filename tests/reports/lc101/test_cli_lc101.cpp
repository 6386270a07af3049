// volma-cli relatorio for every report of the catalogue on the demo municipality, and the
// options each one refuses.
#include "bancoteste.h"
#include "catalogo.h"
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct Saida {
    int codigo;
    QString out, err;
};
Saida roda(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    // Qt's default wait is 30 seconds; this allows a run three minutes.
    p.waitForFinished(180000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
Saida cli(const BancoTeste &b, const QStringList &args)
{
    // The configuration folder is the test database's own, so the separate process works on the
    // data this test prepared. The caller's arguments follow the subcommand.
    return roda(QStringLiteral(VOLMA_CLI), QStringList{QStringLiteral("--config"), b.pasta(), QStringLiteral("relatorio")} + args);
}
}

TEST(CliLC101, TodoRelatorioDoCatalogoEmPdfEPlanilhaComSeuTitulo)
{
    // The titles are read back from the PDF by an external tool; without it the test is skipped,
    // not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext ausente";
    BancoTeste b;
    QTemporaryDir dir;
    for (const catalogo::Entrada &e : catalogo::entradas()) {
        // The keys name the output files, so they stay distinct within the temporary folder, which
        // is deleted along with its object.
        const QString pdf = dir.filePath(e.chave + QStringLiteral(".pdf")), xlsx = dir.filePath(e.chave + QStringLiteral(".xlsx"));
        const Saida s = cli(b, {e.chave, QStringLiteral("--pdf"), pdf, QStringLiteral("--xlsx"), xlsx});
        // A failing report ends the test at once, with its key and the program's error text in the
        // message.
        ASSERT_EQ(s.codigo, 0) << e.chave.toStdString() << ": " << s.err.toStdString();
        EXPECT_TRUE(QFile::exists(xlsx));
        // The title may wrap in the header: compare without line breaks.
        QString texto = roda(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out.simplified();
        // The first comparison treats every run of white space as one space. Only if it fails are
        // all spaces removed from both sides, which also matches a title broken at a place where
        // the original has no space.
        EXPECT_TRUE(texto.contains(e.titulo.simplified()) || texto.remove(u' ').contains(QString(e.titulo).remove(u' ')))
            << e.chave.toStdString();
    }
    // The month and the group where the annex takes them.
    const Saida p = cli(b, {QStringLiteral("pessoal"), QStringLiteral("--mes"), QStringLiteral("03"), QStringLiteral("--filtro"), QStringLiteral("L")});
    EXPECT_EQ(p.codigo, 0) << p.err.toStdString();
    // Filter L must bring the council's name into the output, and month 03 its spelled-out form.
    EXPECT_TRUE(p.out.contains(QStringLiteral("CÂMARA MUNICIPAL DE VEREADORES DE TRÊS ÁRVORES")));
    EXPECT_TRUE(p.out.contains(QStringLiteral("Mês de Referência 03 - Março")));
}

TEST(CliLC101, OpcoesQueORelatorioNaoAceitaSaoRecusadas)
{
    BancoTeste b;
    struct Caso {
        QStringList args;
        QString trecho;
    };
    // Each case pairs arguments with a fragment of the expected message. Some options are unknown
    // to the report; others are known but hold a bad value, such as month 13, or lack a companion,
    // as UG does without --entidade.
    const QList<Caso> casos = {
        {{"caixa", "--mes", "03"}, "não aceita a opção --mes"},
        {{"rcl", "--filtro", "E"}, "não aceita a opção --filtro"},
        {{"rcl", "--mes", "13"}, "Mês inválido"},
        {{"pessoal", "--filtro", "R"}, "Filtro inválido"},
        {{"pessoal", "--filtro", "UG"}, "--entidade"},
        {{"divida", "--periodo", "Q4"}, "Período inválido"},
        {{"ensino", "--periodo", "Q1"}, "não aceita a opção --periodo"},
    };
    for (const Caso &k : casos) {
        const Saida s = cli(b, k.args);
        EXPECT_NE(s.codigo, 0) << k.args.join(u' ').toStdString();
        // The reason has to arrive on the error stream, with a non-zero exit code beside it.
        EXPECT_TRUE(s.err.contains(k.trecho)) << k.args.join(u' ').toStdString() << ": " << s.err.toStdString();
    }
}
