#include "renderizacao.h"
#include "erros.h"
#include "funcoes.h"
#include "saidasegura.h"
#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <QThread>

namespace rel {
namespace {

// Qt's own PDF/A metadata has no author; ours repeats what Qt writes and adds it.
// PDF/A wants the same creation time here and in the document information, which Qt
// stamps (to the second, UTC) when painting begins.
QByteArray metadados(const QString &titulo, const QString &autor, const QString &criador, const QDateTime &quando)
{
    const QString data = quando.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
    const QString x = QStringLiteral(
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "    <rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" rdf:about=\"\">\n"
        "      <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "      <dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
        "    </rdf:Description>\n"
        "    <rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" rdf:about=\"\" xmp:CreatorTool=\"%3\""
        " xmp:CreateDate=\"%4\" xmp:ModifyDate=\"%4\"/>\n"
        "    <rdf:Description xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" rdf:about=\"\" pdf:Producer=\"Qt %5\"/>\n"
        "    <rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" rdf:about=\"\" pdfaid:part=\"1\" pdfaid:conformance=\"B\"/>\n"
        "  </rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end='w'?>");
    return x.arg(titulo.toHtmlEscaped(), autor.toHtmlEscaped(), criador.toHtmlEscaped(), data,
                 QString::fromLatin1(qVersion()))
        .toUtf8();
}

} // namespace

void exportaPdf(const RelatorioMontado &relatorio, const QString &arquivo)
{
    // Checked before the work: a path that must not be replaced is refused at once.
    SaidaSegura::confere(arquivo, SaidaSegura::Tipo::Pdf);
    QBuffer f;
    f.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&f);
        w.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        w.setResolution(1200);
        const QString criador = QStringLiteral("VOL-MA ") + VersaoPrograma();
        w.setTitle(relatorio.titulo);
        w.setCreator(criador);
        const Layout &l = relatorio.layout;
        const QPageSize tamanho = qFuzzyCompare(l.larguraPapel, 210.0) && qFuzzyCompare(l.alturaPapel, 297.0)
                                      ? QPageSize(QPageSize::A4)
                                      : QPageSize(QSizeF(l.larguraPapel, l.alturaPapel), QPageSize::Millimeter);
        // No device margins: the layout's own margins are part of the placed coordinates.
        w.setPageLayout(QPageLayout(tamanho,
                                    l.orientacao == Orientacao::Retrato ? QPageLayout::Portrait : QPageLayout::Landscape,
                                    QMarginsF(), QPageLayout::Millimeter));
        // Keep clear of a second's end so that Qt's stamp falls in the same second.
        if (QTime::currentTime().msec() > 900) QThread::msleep(110);
        w.setDocumentXmpMetadata(metadados(relatorio.titulo, relatorio.autor, criador, QDateTime::currentDateTimeUtc()));
        QPainter p;
        if (!p.begin(&w))
            throw ErroApp(QStringLiteral("Não foi possível iniciar o PDF \"%1\".").arg(arquivo));
        for (int i = 0; i < relatorio.paginas.size(); ++i) {
            if (i > 0 && !w.newPage())
                throw ErroApp(QStringLiteral("Não foi possível criar a página %1 do PDF \"%2\".").arg(i + 1).arg(arquivo));
            paintPage(relatorio.paginas[i], p);
        }
        if (!p.end())
            throw ErroApp(QStringLiteral("Não foi possível concluir o PDF \"%1\".").arg(arquivo));
    }
    f.close();
    SaidaSegura::gravaDados(arquivo, SaidaSegura::Tipo::Pdf, f.data());
}

void exportaPdf(const Relatorio &relatorio, const QString &arquivo)
{
    exportaPdf(paginar(relatorio, MedidorFonte()), arquivo);
}

} // namespace rel
