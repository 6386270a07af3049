/*
 * Drives the report preview window through its real widgets: page layout, search, printing,
 * saving, e-mail and zoom. The tests build a report with relatorioLongo, hand it to
 * TFrmVisualizaRelatorio, then compare the window's state, the files written and the URLs opened
 * with what the report should give. Messages go to a recorder installed for the length of each
 * test, and files go to a temporary folder of the test's own. Where a call blocks in a modal
 * window, the code that answers it is registered beforehand with naProximaModal.
 */
#include "apoio_ui.h"
#include "erros.h"
#include "idioma.h"
#include "imprimir.h"
#include "interacao.h"
#include "medidor.h"
#include "paginador.h"
#include "saidasegura.h"
#include "visualizador.h"
#include <QApplication>
#include <QDir>
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace rel;

namespace {

// Lets events through until `condicao` holds (a detached program writes its file when it can).
bool aguardaAte(const std::function<bool()> &condicao)
{
    // At most 1000 rounds of 10 ms, so a failed wait takes ten seconds or a little more. The
    // condition is tested before each pause: if it already holds, nothing is waited for.
    for (int i = 0; i < 1000 && !condicao(); ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    // Asked once more so that a condition met during the last pause still counts. It can therefore
    // run again after it has returned true, and must bear being repeated.
    return condicao();
}

// Dark pixels inside a rectangle of a picture: painted text.
int pixelsEscuros(const QImage &img, const QRect &r)
{
    int n = 0;
    // QRect's bottom() and right() are the last pixels inside the rectangle, hence <=. The
    // rectangle must lie within the picture, since pixel() has no valid answer outside it.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 100) ++n;
    return n;
}

// GoogleTest builds a new fixture for each test, so recorded messages and files never pass from
// one test to the next. The recorder is taken out in TearDown, before the member it points to is
// destroyed.
class VisualizacaoTest : public ::testing::Test {
protected:
    void SetUp() override { defineInteracao(&dito); }
    void TearDown() override { defineInteracao(nullptr); }
    InteracaoGravada dito;
    QTemporaryDir dir;
};

} // namespace

TEST_F(VisualizacaoTest, AbreComAsPaginasDoModeloPintadasUmaSobAOutraA100)
{
    const Relatorio r = relatorioLongo(150);
    TFrmVisualizaRelatorio previa(r);
    previa.resize(1000, 800);
    previa.show();

    // The expected count comes from paginating the same report here, not from a fixed number,
    // because it depends on the fonts measured on the machine. More than two pages are required so
    // that the first and last pages checked below are different ones.
    const int esperado = int(paginar(r, MedidorFonte()).paginas.size());
    ASSERT_GT(esperado, 2);
    EXPECT_EQ(previa.paginas(), esperado);
    EXPECT_DOUBLE_EQ(previa.zoom(), 1.0);
    EXPECT_TRUE(previa.continuo());
    EXPECT_TRUE(previa.buscaDisponivel());
    EXPECT_EQ(TFrmVisualizaRelatorio::formatoPadrao(), "PDF");
    EXPECT_EQ(previa.lblPagina()->text(), QStringLiteral("Página 1 de %1").arg(esperado));

    // 100 %: an A4 page is 210 mm wide on the screen, and the pages follow one another downwards.
    VistaPaginas *v = previa.vista();
    const QRect p1 = v->retanguloPagina(0), p2 = v->retanguloPagina(1);
    // At 96 dpi this is 210 / 25.4 * 96 = 793.7 pixels; the tolerance of 1.5 leaves room for
    // rounding to whole pixels.
    EXPECT_NEAR(p1.width(), 210.0 / 25.4 * v->logicalDpiX(), 1.5);
    EXPECT_GT(p2.top(), p1.bottom());
    EXPECT_EQ(p1.left(), p2.left());

    QApplication::processEvents();
    previa.grab().save(QStringLiteral("previa_teste.png")); // for review
    // Painted from the model: the header's text is on every page, the white paper between texts.
    const QImage img = v->grab().toImage();
    for (int i : {0, esperado - 1}) {
        // Keeps only the top tenth of the page: a height of 1123 gives -1123 * 9 / 10 = -1010,
        // leaving 113 rows. The picture is taken of the page view itself, not of the window, so
        // the page rectangles fit it and the last page is painted though it is scrolled out of
        // sight.
        const QRect topo = v->retanguloPagina(i).adjusted(0, 0, 0, -v->retanguloPagina(i).height() * 9 / 10);
        EXPECT_GT(pixelsEscuros(img, topo), 100) << "página " << i + 1;
    }
}

TEST_F(VisualizacaoTest, LocalizaSemDiferenciarMaiusculasNemAcentosEPercorreAsOcorrencias)
{
    TFrmVisualizaRelatorio previa(relatorioLongo(150));
    previa.resize(1000, 800);
    previa.show();
    const int n = previa.paginas();

    // The last row is on the last page: the view moves there.
    EXPECT_EQ(previa.localiza(QStringLiteral("educacao BASICA")), 1);
    // This position matters for the next search, which starts from the page in view and so finds
    // page n first.
    EXPECT_EQ(previa.paginaDaOcorrencia(), n);
    EXPECT_EQ(previa.paginaVisivel(), n);
    EXPECT_EQ(previa.lblLocalizar()->text(), "1 de 1");

    // The entity of the header is on every page; the search goes round.
    EXPECT_EQ(previa.localiza(QStringLiteral("prefeitura de teste")), n);
    EXPECT_EQ(previa.paginaDaOcorrencia(), n); // from the page in view on
    // Repeating the same text moves on to the next occurrence: from page n it wraps to page 1.
    // With true as second argument it steps backwards, and wraps from page 1 to page n.
    previa.localiza(QStringLiteral("prefeitura de teste"));
    EXPECT_EQ(previa.paginaDaOcorrencia(), 1);
    previa.localiza(QStringLiteral("prefeitura de teste"), true);
    EXPECT_EQ(previa.paginaDaOcorrencia(), n);

    // Typed into the tool and confirmed with Enter, as the user does.
    previa.edLocalizar()->clear();
    // keyClicks adds to what the field already holds, so it has to be emptied first. The count of
    // 11 below is good for 150 rows; from 200 rows on, "Linha 200" would match as well.
    QTest::keyClicks(previa.edLocalizar(), QStringLiteral("Linha 2"));
    QTest::keyClick(previa.edLocalizar(), Qt::Key_Return);
    EXPECT_GE(previa.ocorrenciaAtual(), 0);
    EXPECT_TRUE(previa.lblLocalizar()->text().endsWith(QStringLiteral(" de 11"))) << previa.lblLocalizar()->text().toStdString(); // 2 and 20 to 29

    EXPECT_EQ(previa.localiza(QStringLiteral("não existe no relatório")), 0);
    EXPECT_EQ(previa.lblLocalizar()->text(), "Texto não encontrado.");
    // Pages count from 1, so 0 means that no occurrence is current.
    EXPECT_EQ(previa.paginaDaOcorrencia(), 0);
}

TEST_F(VisualizacaoTest, RelatorioSemLinhasMostraCabecalhoERodape)
{
    // The window is never shown here: pages and search are ready once it is constructed.
    TFrmVisualizaRelatorio previa(relatorioLongo(0));
    EXPECT_EQ(previa.paginas(), 1);
    EXPECT_EQ(previa.localiza(QStringLiteral("DEMONSTRATIVO DE TESTE")), 1);
    EXPECT_EQ(previa.localiza(QStringLiteral("TOTAL")), 1);
}

TEST_F(VisualizacaoTest, ImprimirRelatorioAbrePreviaDaQualSeSalvaPdfaComAutor)
{
    const QString arquivo = dir.filePath(QStringLiteral("anexo.pdf"));
    int paginas = 0;
    bool viu = false;
    // Registered before ImprimirRelatorio, which returns only after the preview is closed. The
    // callback must therefore end by pressing the close button, or the test would stay in the
    // modal window.
    naProximaModal([&](QWidget *w) {
        auto *previa = qobject_cast<TFrmVisualizaRelatorio *>(w);
        ASSERT_NE(previa, nullptr);
        viu = true;
        paginas = previa->paginas();
        EXPECT_TRUE(previa->windowState() & Qt::WindowMaximized);
        EXPECT_DOUBLE_EQ(previa->zoom(), 1.0);
        previa->salvaPdf(arquivo);
        for (auto *b : previa->findChildren<QAbstractButton *>())
            if (b->objectName() == u"btnFechar") QTest::mouseClick(b, Qt::LeftButton);
    });
    ImprimirRelatorio(relatorioLongo(150));
    // A failed ASSERT inside the callback leaves only the callback; this flag is what stops the
    // test itself when the preview was not the window that opened.
    ASSERT_TRUE(viu);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(pdfCompleto(arquivo));
    const auto info = infoPdf(arquivo);
    // Without pdfinfo the page count and author cannot be read; the checks above have already run
    // by then.
    if (!info) GTEST_SKIP() << "pdfinfo not installed";
    EXPECT_EQ(info->paginas, paginas);
    EXPECT_EQ(info->autor, "Karvon Sociedade Civil Ltda. - Software");
}

// The papers are chosen for their proportions. 210 x 150 mm keeps A4's width at about half its
// height, so rows move to further pages. A5 is 148 mm wide, a scale of 148 / 210 = 0.705, and its
// 210 mm of height then hold 298 mm of the layout, enough for A4's 297: the page count stays the
// same.
TEST_F(VisualizacaoTest, ImpressoraPaginaDeNovoParaOPapelDelaERespeitaOIntervalo)
{
    TFrmVisualizaRelatorio previa(relatorioLongo(150));
    struct Caso {
        QPageSize papel;
        int de, ate;
    };
    auto imprime = [&](const Caso &c) {
        const QString arq = dir.filePath(QStringLiteral("impressao.pdf"));
        // All cases share one file name, so the previous result is removed; otherwise a print that
        // wrote nothing would be judged by the older file.
        QFile::remove(arq);
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(arq);
        p.setPageSize(c.papel);
        // A first page of 0 stands for the whole report and leaves the printer's range unset.
        if (c.de > 0) {
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(c.de, c.ate);
        }
        previa.imprime(p);
        return infoPdf(arq);
    };
    const auto a4 = imprime({QPageSize(QPageSize::A4), 0, 0});
    // This first print also finds out whether pdfinfo is there; the later cases use their result
    // without testing it.
    if (!a4) GTEST_SKIP() << "pdfinfo not installed";
    EXPECT_EQ(a4->paginas, previa.paginas());
    // A shorter paper holds fewer rows: more pages, none of them cut.
    EXPECT_GT(imprime({QPageSize(QSizeF(210, 150), QPageSize::Millimeter), 0, 0})->paginas, previa.paginas());
    // A narrower one gets the pages shrunk to its width: A5 is A4 halved.
    EXPECT_EQ(imprime({QPageSize(QPageSize::A5), 0, 0})->paginas, previa.paginas());
    // Both ends of the range are included: 2 to 3 is two pages.
    EXPECT_EQ(imprime({QPageSize(QPageSize::A4), 2, 3})->paginas, 2);
    // A range past the end prints nothing and says so.
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(dir.filePath(QStringLiteral("fora.pdf")));
    p.setPrintRange(QPrinter::PageRange);
    p.setFromTo(50, 60);
    // The range has to be refused before painting begins on the printer, since beginning would
    // already create the file.
    EXPECT_THROW(previa.imprime(p), ErroApp);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("fora.pdf"))));
}

TEST_F(VisualizacaoTest, PlanilhaGravadaEAbertaNoProgramaDoDesktop)
{
    TFrmVisualizaRelatorio previa(relatorioLongo(20));
    // Must exist before the save, as it collects the file URLs that the save asks the desktop to
    // open.
    UrlsAbertas abertos(QStringLiteral("file"));
    const QString arq = dir.filePath(QStringLiteral("anexo.xlsx"));
    previa.salvaPlanilha(arq);
    ASSERT_TRUE(QFile::exists(arq));
    ASSERT_EQ(abertos.urls.size(), 1);
    EXPECT_EQ(abertos.urls.first().toLocalFile(), QFileInfo(arq).absoluteFilePath());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "sem temporários ao lado";
    // A successful save of the sheet says nothing to the user.
    EXPECT_TRUE(dito.itens.isEmpty());
}

TEST_F(VisualizacaoTest, FalhaAoSalvarDaErroSemDeixarArquivoNemAbrirNada)
{
    TFrmVisualizaRelatorio previa(relatorioLongo(20));
    UrlsAbertas abertos(QStringLiteral("file"));
    for (const QString &nome : {QStringLiteral("anexo.pdf"), QStringLiteral("anexo.xlsx")}) {
        const QString semPasta = dir.filePath(QStringLiteral("nao/existe/") + nome);
        EXPECT_THROW(nome.endsWith(u"pdf") ? previa.salvaPdf(semPasta) : previa.salvaPlanilha(semPasta), ErroApp);
        EXPECT_FALSE(QFile::exists(semPasta));
    }
    EXPECT_TRUE(abertos.urls.isEmpty());
    // Directories are listed too, so this also proves that the missing folder was not created on
    // the way.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(VisualizacaoTest, SalvarNuncaSubstituiBancoNemArquivoDeOutroTipo)
{
    TFrmVisualizaRelatorio previa(relatorioLongo(5));
    UrlsAbertas abertos(QStringLiteral("file"));
    const QString banco = dir.filePath(QStringLiteral("BRUM2024.FDB"));
    const QString notas = dir.filePath(QStringLiteral("notas.xlsx"));
    for (const QString &f : {banco, notas}) {
        QFile a(f);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write("conteúdo que não pode se perder");
    }
    // The database is protected by its path. The other file has the right extension for a sheet
    // but plain text inside, and is refused even by salvaPlanilha: the name alone does not make it
    // replaceable.
    SaidaSegura::protegeBancos({banco});
    for (const QString &alvo : {banco, notas}) {
        EXPECT_THROW(previa.salvaPdf(alvo), ErroApp) << qPrintable(alvo);
        EXPECT_THROW(previa.salvaPlanilha(alvo), ErroApp) << qPrintable(alvo);
        QFile a(alvo);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), QByteArray("conteúdo que não pode se perder"));
    }
    EXPECT_TRUE(abertos.urls.isEmpty());
    // A PDF replaces a PDF.
    const QString pdf = dir.filePath(QStringLiteral("anexo.pdf"));
    previa.salvaPdf(pdf);
    const qint64 antes = QFileInfo(pdf).size();
    previa.salvaPdf(pdf);
    EXPECT_GT(antes, 0);
    // The three are the database, the notes and the single PDF saved twice.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "sem temporários ao lado";
}

TEST_F(VisualizacaoTest, EmailEntregaOPdfCompletoAoProgramaDeEmail)
{
    TFrmVisualizaRelatorio previa(relatorioLongo(30));
    // PATH belongs to the whole process, so its value is kept here and put back after the second
    // send.
    const QByteArray caminho = qgetenv("PATH");

    // With xdg-email: subject and attachment on its command line.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString registro = dir.filePath(QStringLiteral("xdg-email.args"));
    {
        // The inner block closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        QFile s(bin + QStringLiteral("/xdg-email"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + registro.toUtf8() + ".tmp\"\nmv \"" + registro.toUtf8() + ".tmp\" \"" +
                registro.toUtf8() + "\"\n");
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The system folders stay in PATH because the script itself needs mv.
    qputenv("PATH", bin.toUtf8() + ":/usr/bin:/bin");
    previa.enviaEmail();
    ASSERT_TRUE(aguardaAte([&] { return QFile::exists(registro); }));
    QFile f(registro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(args.size(), 4) << args.join(u'|').toStdString();
    EXPECT_EQ(args[0], "--subject");
    EXPECT_EQ(args[1], "DEMONSTRATIVO DE TESTE");
    EXPECT_EQ(args[2], "--attach");
    EXPECT_TRUE(args[3].endsWith(QStringLiteral("/DEMONSTRATIVO_DE_TESTE.pdf")));
    EXPECT_TRUE(pdfCompleto(args[3]));

    // Without it: a mailto address that names the attachment.
    qputenv("PATH", dir.filePath(QStringLiteral("vazio")).toUtf8());
    UrlsAbertas abertos(QStringLiteral("mailto"));
    previa.enviaEmail();
    // Restored before the assertions that follow, so a failure there doesn't leave the process
    // with a useless PATH.
    qputenv("PATH", caminho);
    ASSERT_EQ(abertos.urls.size(), 1);
    const QUrlQuery q(abertos.urls.first());
    EXPECT_EQ(q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), "DEMONSTRATIVO DE TESTE");
    // The attachment travels as a URL inside the query: it is decoded first, then turned into a
    // local path.
    EXPECT_TRUE(pdfCompleto(QUrl(q.queryItemValue(QStringLiteral("attachment"), QUrl::FullyDecoded)).toLocalFile()));
}

TEST_F(VisualizacaoTest, ZoomNaLarguraNaPaginaInteiraEComCtrl)
{
    TFrmVisualizaRelatorio previa(relatorioLongo(150));
    previa.resize(1000, 800);
    previa.show();
    previa.activateWindow();
    // Key shortcuts reach only an active window, so the test waits for activation before it sends
    // any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&previa));
    VistaPaginas *v = previa.vista();
    QWidget *area = previa.rolagem()->viewport();
    const int folga = 2 * VistaPaginas::Espaco;

    previa.ajustaLargura();
    QApplication::processEvents();
    EXPECT_LE(v->retanguloPagina(0).width() + folga, area->width());
    // The lower bound matters as much as the upper: without it, any zoom that is too small would
    // pass as fitted. Up to 40 pixels may stay unused.
    EXPECT_GE(v->retanguloPagina(0).width() + folga, area->width() - 40);
    // A narrower window keeps the page's width in it.
    previa.resize(700, 800);
    QApplication::processEvents();
    EXPECT_LE(v->retanguloPagina(0).width() + folga, area->width());
    EXPECT_GE(v->retanguloPagina(0).width() + folga, area->width() - 40);

    previa.ajustaPagina();
    QApplication::processEvents();
    EXPECT_LE(v->retanguloPagina(0).height() + folga, area->height());
    EXPECT_LE(v->retanguloPagina(0).width() + folga, area->width());

    // Ctrl+plus / Ctrl+minus go one step of the list; Ctrl+wheel too; a plain wheel scrolls.
    previa.defineZoomPercentual(100);
    EXPECT_DOUBLE_EQ(previa.zoom(), 1.0);
    QTest::keyClick(&previa, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(previa.zoom(), 1.25);
    QTest::keyClick(&previa, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&previa, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(previa.zoom(), 0.75);
    EXPECT_EQ(previa.cbZoom()->currentText(), "75 %");
    auto roda = [&](int delta, Qt::KeyboardModifiers m) {
        const QPointF p(area->width() / 2.0, area->height() / 2.0);
        // An angle delta of 120 is one notch of a common wheel, positive away from the user. The
        // event goes to the viewport, where a scroll area receives its wheel events.
        QWheelEvent e(p, area->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, m, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &e);
    };
    roda(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(previa.zoom(), 1.0);
    roda(-120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(previa.zoom(), 0.75);
    const int antes = previa.rolagem()->verticalScrollBar()->value();
    roda(-120, Qt::NoModifier);
    EXPECT_DOUBLE_EQ(previa.zoom(), 0.75);
    EXPECT_GT(previa.rolagem()->verticalScrollBar()->value(), antes);
}

TEST_F(VisualizacaoTest, SalvarPropoeRelatorioEntidadeEPeriodoEmDialogoEmPortuguesEDizOndeGravou)
{
    // Comes before any window is built, and the two formats below confirm that the default locale
    // changed: decimal comma, dot for thousands, day before month.
    ASSERT_TRUE(AplicaIdioma()) << qPrintable(PastaTraducoesQt());
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), "1.234,50");
    EXPECT_EQ(QLocale().toString(QDate(2024, 3, 31), QLocale::ShortFormat), "31/03/2024");

    Relatorio r = relatorioLongo(5);
    r.nomeArquivo = QStringLiteral("ANEXO III - SAÚDE - Entidade 2 - 01-02-2024 a 31-03-2024");
    TFrmVisualizaRelatorio previa(r);
    previa.show();
    // Spaces become underscores and Ú loses its accent, while hyphens and digits stay.
    EXPECT_EQ(previa.nomeProposto(), "ANEXO_III_-_SAUDE_-_Entidade_2_-_01-02-2024_a_31-03-2024");
    const QString destino = dir.filePath(QStringLiteral("anexo3.pdf"));
    QString proposto;
    QStringList textos;
    naProximaModal([&](QWidget *w) {
        auto *d = qobject_cast<QFileDialog *>(w);
        // Closes an unexpected window instead of just asserting: leaving the callback with it open
        // would keep salvarArquivo from returning.
        if (!d) {
            ADD_FAILURE() << "esperava a janela de arquivo, veio " << w->metaObject()->className();
            w->close();
            return;
        }
        proposto = d->selectedFiles().value(0);
        for (QLabel *l : d->findChildren<QLabel *>()) textos << l->text();
        for (QAbstractButton *b : d->findChildren<QAbstractButton *>()) textos << b->text();
        // The dialog fills its folder's list in the background and may put the proposed name
        // back meanwhile: the choice is typed again until it holds.
        for (int i = 0; i < 50; ++i) {
            d->selectFile(destino);
            QTest::qWait(20);
            if (d->selectedFiles().value(0) == destino) break;
        }
        // QFileDialog declares accept() protected, so it is called by name through the
        // meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
    previa.salvarArquivo();
    EXPECT_TRUE(proposto.endsWith(QStringLiteral("/ANEXO_III_-_SAUDE_-_Entidade_2_-_01-02-2024_a_31-03-2024.pdf"))) << qPrintable(proposto);
    for (const QString &ingles : {QStringLiteral("Look in:"), QStringLiteral("Cancel"), QStringLiteral("File name:"), QStringLiteral("&Save")})
        EXPECT_FALSE(textos.contains(ingles)) << qPrintable(ingles) << " em " << qPrintable(textos.join(u'|'));
    EXPECT_TRUE(textos.contains(QStringLiteral("Cancelar"))) << qPrintable(textos.join(u'|'));
    EXPECT_TRUE(pdfCompleto(destino));
    ASSERT_EQ(dito.itens.size(), 1);
    EXPECT_EQ(dito.itens[0].texto, QStringLiteral("Relatório gravado em:\r") + QDir::toNativeSeparators(destino));
}
