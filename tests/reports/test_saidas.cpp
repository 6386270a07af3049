/*
 * Checks the ways a report leaves the program: painted pages, PDF and spreadsheet. Painting is
 * checked by reading pixels of an image; exported files go to a temporary folder and are mostly
 * read back with outside tools run by roda, and a missing tool skips what depends on it. The PDF
 * test expects the page count that paginar gives for the same report with real fonts, while the
 * spreadsheet test expects one flow without pages, whose cells are gathered by celulas. A failed
 * export must throw ErroApp and leave nothing new in the folder.
 */
#include "apoio.h"
#include "erros.h"
#include "renderizacao.h"
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace rel;

namespace {

// Output of an installed tool, or nullopt when the tool is missing.
std::optional<QString> roda(const QString &programa, const QStringList &args)
{
    if (QStandardPaths::findExecutable(programa).isEmpty()) return std::nullopt;
    QProcess p;
    p.start(programa, args);
    // A tool that does not start, takes over 30 seconds or exits with an error gives an empty
    // string, not nullopt. Content checks on it then fail, where a missing tool would lead to a
    // skip.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The painting test depends on both the solid blue, which differs from the other things it draws,
// and the 2:1 shape.
QImage logo()
{
    QImage img(40, 20, QImage::Format_RGB32);   // twice as wide as high
    img.fill(QColor(0, 0, 255));
    return img;
}

struct CelulaXlsx {
    QString valor;
    bool numero = false;
    int estilo = 0;
};

// The cells of the first sheet, by reference ("B3"), with shared strings resolved.
QMap<QString, CelulaXlsx> celulas(const QString &arquivo)
{
    QStringList compartilhadas;
    // The result is dereferenced at once, so the caller must already know that unzip is installed,
    // as the spreadsheet test does through its skip.
    QXmlStreamReader ss(*roda("unzip", {"-p", arquivo, "xl/sharedStrings.xml"}));
    // readNextStartElement gives false at a closing tag. The extra readNext then steps past the
    // end of the list, so that the loop reaches the end of the document.
    while (ss.readNextStartElement() || !ss.atEnd()) {
        // Including child elements joins the pieces of a text kept in several runs. The order of
        // the list matters, as cells refer to these strings by index.
        if (ss.isStartElement() && ss.name() == u"si") compartilhadas << ss.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (!ss.isStartElement()) ss.readNext();
    }
    QMap<QString, CelulaXlsx> r;
    QXmlStreamReader x(*roda("unzip", {"-p", arquivo, "xl/worksheets/sheet1.xml"}));
    QString ref;
    CelulaXlsx c;
    bool compartilhada = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value("r").toString();
            compartilhada = x.attributes().value("t") == u"s";
            // In this format a cell without a t attribute holds a number, and t="s" says that its
            // value is an index into the shared strings.
            c = CelulaXlsx{{}, !x.attributes().hasAttribute("t"), x.attributes().value("s").toInt()};
        } else if (x.isStartElement() && x.name() == u"v") {
            const QString v = x.readElementText();
            c.valor = compartilhada ? compartilhadas.value(v.toInt()) : v;
            // Stored only once a value is read, so a cell that has a style but no content is not
            // in the map.
            r.insert(ref, c);
        }
    }
    return r;
}

} // namespace

TEST(Pintura, CaixaLinhaTextoEImagemNoLugarCerto)
{
    Relatorio r;
    // A 60 mm square with 5 mm margins leaves 50 mm, the width of the line and the text below.
    // With no page header, the summary band starts right at the margin.
    r.layout.larguraPapel = r.layout.alturaPapel = 60;
    r.layout.margem = 5;
    r.resumo << Banda(40, {Elemento::caixa({0, 0, 10, 10}, 0, QColor(255, 0, 0)),
                           Elemento::traco(QLineF(0, 20, 50, 20), 1.0),
                           Elemento::rotulo({0, 25, 50, 8}, "WWWW").tamanho(14),
                           Elemento::figura({30, 0, 20, 20}, logo())});
    const RelatorioMontado m = paginar(r, MedidorFonte());
    QImage img(600, 600, QImage::Format_RGB32);   // 10 pixels per millimetre
    // 10000 dots per metre are 10 per millimetre, which matches 600 pixels for 60 mm.
    img.setDotsPerMeterX(10000);
    img.setDotsPerMeterY(10000);
    img.fill(Qt::white);
    {
        // The inner block ends the painter before any pixel is read.
        QPainter p(&img);
        paintPage(m.paginas[0], p);
    }
    // Takes millimetres from the corner of the page, so the 5 mm margin has to be added to element
    // positions: the line at 20 is looked for at 25.
    auto cor = [&](double xmm, double ymm) { return img.pixelColor(int(xmm * 10), int(ymm * 10)); };
    EXPECT_EQ(cor(10, 10), QColor(255, 0, 0)) << "box at margin + (0..10)";
    // The box covers 5 to 15 mm, so 16 is just outside its right edge.
    EXPECT_EQ(cor(16, 10), QColor(Qt::white));
    EXPECT_EQ(cor(30, 25), QColor(Qt::black)) << "1 mm line at 25 mm";
    EXPECT_EQ(cor(30, 26), QColor(Qt::white));
    // 2:1 image in a 20 x 20 mm square: 20 x 10 mm, centred.
    EXPECT_EQ(cor(45, 15), QColor(0, 0, 255));
    // The square runs from 5 to 25 mm and the picture fills only 10 to 20; at 8 mm the page must
    // show through.
    EXPECT_EQ(cor(45, 8), QColor(Qt::white)) << "kept in proportion";
    int escuros = 0;
    // These pixels are the text element with the margin added: 5 to 55 mm across and 30 to 38 mm
    // down. The count does not depend on the exact letter shapes.
    for (int x = 50; x < 550; ++x)
        for (int y = 300; y < 380; ++y) escuros += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(escuros, 500) << "text painted";
}

TEST(Medidor, FonteRealQuebraTextoLongo)
{
    const MedidorFonte m;
    const Fonte f;
    const double linha = m.altura("curto", f, 100);
    EXPECT_GT(linha, 2.0);
    EXPECT_LT(linha, 5.0);
    // The height must be a whole number of lines. The ratio is compared with its nearest integer,
    // so the test holds for whatever font is installed.
    const double longo = m.altura(QString("palavra ").repeated(40), f, 50);
    EXPECT_GT(longo, 4 * linha);
    EXPECT_NEAR(longo / linha, std::round(longo / linha), 0.05) << "whole lines";
}

TEST(SaidaPdf, PdfaComTextoPaginasEMetadados)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("relatorio.pdf");
    Relatorio r = relatorioAgrupado(tabelaAgrupada(30, 4));
    r.cabecalhoPagina->elementos << Elemento::figura({100, 0, 10, 10}, logo());
    // Counted with the real font measure, because MedidorFalso could break the lines and pages
    // elsewhere. The figures read from the file are compared with this number.
    const int paginas = int(paginar(r, MedidorFonte()).paginas.size());
    ASSERT_GE(paginas, 3);
    exportaPdf(r, arq);

    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");

    const auto info = roda("pdfinfo", {arq});
    // The signature check above needs no tool and has already run; the skip leaves out only what
    // follows.
    if (!info) GTEST_SKIP() << "pdfinfo not installed";
    EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paginas)))) << info->toStdString();
    EXPECT_TRUE(info->contains(QRegularExpression("Title:\\s+RELATÓRIO DE TESTE\\n"))) << info->toStdString();
    // 210 mm are 595.3 points and 100 mm are 283.5 (100 / 25.4 x 72); the pattern accepts them
    // with or without decimals.
    EXPECT_TRUE(info->contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 283(\\.\\d+)? pts"))) << info->toStdString();

    // PDF/A: the metadata stream names the part and level, the author, and repeats the
    // title and creation time of the document information.
    const auto meta = roda("pdfinfo", {"-meta", arq});
    EXPECT_TRUE(meta->contains(QRegularExpression("pdfaid:part=\"1\"[^>]*pdfaid:conformance=\"B\""))) << meta->toStdString();
    EXPECT_TRUE(meta->contains("<dc:creator><rdf:Seq><rdf:li>Karvon Sociedade Civil Ltda. - Software</rdf:li></rdf:Seq></dc:creator>"))
        << meta->toStdString();
    EXPECT_TRUE(meta->contains("<rdf:li xml:lang=\"x-default\">RELATÓRIO DE TESTE</rdf:li>"));
    const auto iso = roda("pdfinfo", {"-isodates", arq});
    const QRegularExpressionMatch criado = QRegularExpression("CreationDate:\\s+(\\S+)").match(*iso);
    ASSERT_TRUE(criado.hasMatch()) << iso->toStdString();
    // The two times are compared as text, so the time zone has to be written the same way in both
    // places.
    EXPECT_TRUE(meta->contains(QStringLiteral("xmp:CreateDate=\"%1\"").arg(criado.captured(1)))) << iso->toStdString() << meta->toStdString();

    const auto texto = roda("pdftotext", {"-layout", arq, "-"});
    ASSERT_TRUE(texto);
    EXPECT_TRUE(texto->contains(QStringLiteral("Página 1 de %1").arg(paginas)));
    EXPECT_TRUE(texto->contains(QStringLiteral("Página %1 de %1").arg(paginas)));
    EXPECT_TRUE(texto->contains("465,30")) << "section total";
    // Rows hold codes such as C1, so the full word appears only in the column heads, once a page.
    EXPECT_EQ(texto->count("Código"), paginas) << "column heads on every page";
}

TEST(SaidaPdf, PaisagemEmA4)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("paisagem.pdf");
    Relatorio r;
    r.titulo = "PAISAGEM";
    r.layout.orientacao = Orientacao::Paisagem;
    // The label ends 284 mm from the margin. That is beyond the 210 mm width of upright A4, so the
    // layout itself, not just the paper size, has to follow the orientation.
    r.resumo << Banda(10, {Elemento::rotulo({250, 0, 34, 5}, "canto direito", Alinhamento::Direita)});
    exportaPdf(r, arq);
    const auto info = roda("pdfinfo", {arq});
    if (!info) GTEST_SKIP() << "pdfinfo not installed";
    EXPECT_TRUE(info->contains(QRegularExpression("Page size:\\s+842 x 595 pts \\(A4\\)"))) << info->toStdString();
    EXPECT_TRUE(roda("pdftotext", {arq, "-"})->contains("canto direito"));
}

TEST(SaidaPdf, PastaInexistenteDaErroSemDeixarArquivo)
{
    QTemporaryDir dir;
    const QString arq = dir.filePath("nao/existe/r.pdf");
    try {
        exportaPdf(relatorioAgrupado(tabelaAgrupada(2, 1)), arq);
        FAIL();
    } catch (const ErroApp &e) {
        EXPECT_TRUE(e.mensagem().startsWith("Não foi possível criar o arquivo")) << e.what();
        EXPECT_TRUE(e.mensagem().contains(arq));
    }
    // Hidden entries are listed too, so a temporary file with a leading dot would be found. The
    // empty list also shows that the missing folders were not created.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

TEST(SaidaXlsx, FluxoSemPaginasComNumerosETituloNoCabecalho)
{
    if (!roda("unzip", {"-v"})) GTEST_SKIP() << "unzip not installed";
    QTemporaryDir dir;
    const QString arq = dir.filePath("relatorio.xlsx");
    // The two rows of this first file must leave no trace in the counts made after the second
    // export.
    exportaXlsx(relatorioAgrupado(tabelaAgrupada(2, 1)), arq);   // an older spreadsheet is replaced whole
    Relatorio r = relatorioAgrupado(tabelaAgrupada(30, 4));
    r.cabecalhoPagina->altura = 12;
    // The box and the line are part of the printed heading, but only the picture may reach the
    // spreadsheet.
    r.cabecalhoPagina->elementos << Elemento::figura({100, 0, 10, 10}, logo())
                                 << Elemento::caixa({0, 0, 200, 12}) << Elemento::traco(QLineF(0, 11, 200, 11));
    // Several pages on paper are needed for the single set of headings below to mean something.
    ASSERT_GE(paginar(r, MedidorFonte()).paginas.size(), 3);
    exportaXlsx(r, arq);

    const QMap<QString, CelulaXlsx> cel = celulas(arq);
    QStringList textos;
    int numeros = 0;
    for (const CelulaXlsx &c : cel) {
        if (c.numero) ++numeros;
        else textos << c.valor;
    }
    EXPECT_EQ(textos.count("Código"), 1) << "heads once";
    EXPECT_EQ(textos.count("RELATÓRIO DE TESTE"), 1);
    EXPECT_FALSE(textos.join('|').contains("Página")) << "no page variables without pages";
    EXPECT_EQ(numeros, 30 + 8 + 1) << "rows, group totals, section total";

    // Row 1 holds the title, row 2 the heads; the first group header and its first row follow.
    EXPECT_EQ(cel.value("A2").valor, "Código");
    EXPECT_EQ(cel.value("A3").valor, "G1");
    EXPECT_EQ(cel.value("A4").valor, "C1");
    QString colValor;
    // Finds the column of the amounts from the first row of data instead of fixing its letter. A
    // key of two characters ending in 4 is row 4 with a one-letter column, which leaves out A14.
    for (auto it = cel.cbegin(); it != cel.cend(); ++it)
        if (it.key().endsWith("4") && it.key().size() == 2 && it->numero) colValor = it.key();
    ASSERT_FALSE(colValor.isEmpty());
    EXPECT_EQ(cel.value(colValor).valor, "1.01");
    // Title and heads take 2 rows, then come 30 data rows, a header and a footer for each of the 8
    // groups, and the section total: row 49.
    const QString ultimaLinha = QString::number(2 + 30 + 8 * 2 + 1);
    EXPECT_EQ(cel.value("A" + ultimaLinha).valor, "Total");
    // The cell keeps the plain number, with a point and no final zero; the two decimals come from
    // the number format checked below.
    EXPECT_EQ(cel.value(colValor.left(1) + ultimaLinha).valor, "465.3");

    const QString estilos = *roda("unzip", {"-p", arq, "xl/styles.xml"});
    EXPECT_TRUE(estilos.contains("formatCode=\"#,##0.00;-#,##0.00\""));
    const QString folha = *roda("unzip", {"-p", arq, "xl/worksheets/sheet1.xml"});
    // &amp;C is the escaped form of &C, the code that centres the text in a spreadsheet's page
    // header.
    EXPECT_TRUE(folha.contains("<oddHeader>&amp;CRELATÓRIO DE TESTE</oddHeader>")) << folha.toStdString();
    EXPECT_TRUE(roda("unzip", {"-l", arq})->contains("xl/media/image1.png"));
    const QString desenho = *roda("unzip", {"-p", arq, "xl/drawings/drawing1.xml"});
    EXPECT_EQ(desenho.count("<xdr:pic>"), 1);
    EXPECT_FALSE(desenho.contains("<xdr:sp>") || desenho.contains("<xdr:cxnSp>")) << "no lines or shapes";
    EXPECT_TRUE(roda("unzip", {"-p", arq, "docProps/core.xml"})->contains("<dc:creator>Karvon Sociedade Civil Ltda. - Software</dc:creator>"));
}

TEST(SaidaXlsx, FalhaNaoDeixaArquivoTemporario)
{
    QTemporaryDir dir;
    const Relatorio r = relatorioAgrupado(tabelaAgrupada(2, 1));
    // Nothing is left by this failure either: the listing at the end would show it.
    EXPECT_THROW(exportaXlsx(r, dir.filePath("nao/existe/r.xlsx")), ErroApp);

    // A folder in the way of the destination: the rename fails, the folder stays, no temp is left.
    ASSERT_TRUE(QDir(dir.path()).mkpath("r.xlsx/dentro"));
    try {
        exportaXlsx(r, dir.filePath("r.xlsx"));
        FAIL();
    } catch (const ErroApp &e) {
        EXPECT_TRUE(e.mensagem().contains(dir.filePath("r.xlsx"))) << e.what();
    }
    // The folder holds a subfolder, so it cannot be replaced by a file without losing content; it
    // must be the only entry left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"r.xlsx"});
}
