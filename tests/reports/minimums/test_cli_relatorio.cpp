// volma-cli relatorio on the demo municipality: PDF/A and spreadsheet with the same figures.
#include "bancoteste.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The two streams are kept apart because report text is looked for in out and refusal messages in
// err.
struct Saida {
    int codigo;
    QString out, err;
};

// Runs a program to its end, waiting up to 180 000 ms (three minutes), and decodes both streams as
// UTF-8 so that accented Portuguese text compares correctly. The arguments go as a list with no
// shell between, so paths need no quoting.
Saida roda(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(180000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Puts the test database's folder and the relatorio command before args, so args has to start with
// the report's name.
Saida cli(const BancoTeste &b, const QStringList &args)
{
    return roda(QStringLiteral(VOLMA_CLI), QStringList{QStringLiteral("--config"), b.pasta(), QStringLiteral("relatorio")} + args);
}

// The text of every sheet cell (shared strings and numbers), in one string.
QString celulas(const QString &xlsx)
{
    // With -p, unzip writes just the member's content to standard output. The XML is not parsed: a
    // text or number is found as a substring of the markup, and the only sheet looked at is the
    // first.
    return roda(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")}).out
           + roda(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/worksheets/sheet1.xml")}).out;
}
}

TEST(CliRelatorio, QuatroAnexosEmPdfEPlanilhaNaDemonstracao)
{
    // Both tools are external programs that read the results back, so a machine without them skips
    // the test instead of failing it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "pdftotext/unzip ausentes";
    BancoTeste b;
    {
        QDir().mkpath(b.pasta() + QStringLiteral("/ARQ2024"));
        QFile f(b.pasta() + QStringLiteral("/ARQ2024/VOLMAPARAM.INI"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // These parameters feed the vereadores case: 60 000 inhabitants give 40 %, so 25 000.00
        // allows 10 000.00 a month. January's 9 500.00 stays below that and February's 10 200.00
        // exceeds it by 200.00, a figure looked for in the PDF.
        f.write("[ANEXO_5]\r\nHABITANTES=60000\r\nQUADRO1_A=25000.00;25000.00;\r\nQUADRO1_C=9500.00;10200.00;\r\n");
    }
    QTemporaryDir dir;
    // The same amount is expected in two notations: Brazilian separators in the PDF (3.240.000,00)
    // and the bare number in the sheet's XML (3240000).
    const struct {
        const char *nome;
        QStringList textos;     // in the PDF
        QStringList planilha;   // in the spreadsheet (texts and the numbers as written in its cells)
    } casos[] = {
        {"saude",
         {"ANEXO III - ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE (ASPS)", "CÁLCULO DA DESPESA CONSTITUCIONAL COM SAÚDE (ASPS)",
          "EXECUÇÃO DO CONSÓRCIO PÚBLICO", "SUBTOTAL II", "240.000,00", "3.240.000,00", "% de Aplicação"},
         {"EXECUÇÃO DO CONSÓRCIO PÚBLICO", "SUBTOTAL II", "240000", "3240000"}},
        {"ensino",
         {"ANEXO I - ÍNDICES CONSTITUCIONAIS REFERENTES À EDUCAÇÃO (MDE+FUNDEB)", "DESPESAS NÃO COMPUTÁVEIS", "SUBTOTAL V",
          "1.130.000,00", "-15.000,00", "220.000,00"},
         {"SUBTOTAL V", "1130000", "-15000", "220000"}},
        {"fundeb",
         {"ANEXO II - ÍNDICES CONSTITUCIONAIS REFERENTES AO FUNDEB", "LIMITE MÍNIMO A SER APLICADO NO EXERCÍCIO (90%)", "3.807.000,00",
          "73,76%", "340.000,00", "147.000,00"},
         {"Valor Ajustado", "3807000", "73.76", "147000"}},
        {"vereadores",
         {"ANEXO V - LIMITE DE REMUNERAÇÃO DOS VEREADORES", "40% sobre (A)", "10.000,00", "200,00", "REMUNERAÇÃO DOS VEREADORES",
          "868.560,00"},
         {"40% sobre (A)", "10000", "868560"}},
    };
    for (const auto &c : casos) {
        const QString nome = QString::fromLatin1(c.nome);
        const QString pdf = dir.filePath(nome + QStringLiteral(".pdf")), xlsx = dir.filePath(nome + QStringLiteral(".xlsx"));
        // One run writes both files, so their figures come from the same request.
        const Saida s = cli(b, {nome, QStringLiteral("--pdf"), pdf, QStringLiteral("--xlsx"), xlsx});
        ASSERT_EQ(s.codigo, 0) << c.nome << qPrintable(s.err);
        // Reading order, blanks collapsed: a title wrapped in the header reads whole.
        const QString texto = roda(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out.simplified();
        for (const QString &t : c.textos) EXPECT_TRUE(texto.contains(t)) << c.nome << ": " << qPrintable(t);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The PDF/A identification is looked for in the raw bytes, so the metadata has to be
        // stored uncompressed to be found.
        EXPECT_TRUE(f.readAll().contains("pdfaid:part")) << c.nome << ": PDF/A";
        const QString cel = celulas(xlsx);
        for (const QString &t : c.planilha) EXPECT_TRUE(cel.contains(t)) << c.nome << ": " << qPrintable(t);
    }
}

TEST(CliRelatorio, PeriodoEntidadeEErros)
{
    BancoTeste b;
    // Entity 4 (the health fund) for March: the header names it and the period is the one asked.
    Saida s = cli(b, {QStringLiteral("saude"), QStringLiteral("--entidade"), QStringLiteral("4"), QStringLiteral("--de"),
                      QStringLiteral("01/03/2024"), QStringLiteral("--ate"), QStringLiteral("31/03/2024")});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    // No output file was asked for, so the report comes as text on standard output.
    EXPECT_TRUE(s.out.contains(QStringLiteral("FUNDO MUNICIPAL DE SAÚDE DE TRÊS ÁRVORES")));
    EXPECT_TRUE(s.out.contains(QStringLiteral("Período de 01/03/2024 a 31/03/2024")));
    EXPECT_TRUE(s.out.contains(QStringLiteral("250.000,00")));   // one month of primary care

    QTemporaryDir dir;
    // The refused requests all name this one path, so a single check after the loop covers them.
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    const struct {
        QStringList args;
        const char *mensagem;
    } casos[] = {
        {{"saude", "--entidade", "99", "--pdf", pdf}, "Entidade contábil 99 não cadastrada."},
        {{"ensino", "--de", "31/02/2024", "--pdf", pdf}, "Data inválida em --de: \"31/02/2024\" (use DD/MM/AAAA)."},
        {{"fundeb", "--de", "01/06/2024", "--ate", "01/05/2024", "--pdf", pdf}, "A data inicial (01/06/2024) é posterior à data final (01/05/2024)."},
        {{"vereadores", "--mes", "03", "--pdf", pdf}, "O relatório vereadores não aceita a opção --mes."},
        {{"xpto", "--pdf", pdf}, "Relatório desconhecido: xpto"},
    };
    for (const auto &c : casos) {
        const Saida e = cli(b, c.args);
        // Exit code 3 marks a refused request; the reason goes to the error stream.
        EXPECT_EQ(e.codigo, 3) << qPrintable(c.args.join(u' '));
        EXPECT_TRUE(e.err.contains(QString::fromUtf8(c.mensagem))) << qPrintable(e.err);
    }
    EXPECT_FALSE(QFile::exists(pdf)) << "nothing written on a refused request";
}
