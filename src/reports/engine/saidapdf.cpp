#include "renderizacao.h"
#include "erros.h"
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace rel {

void exportaPdf(const RelatorioMontado &relatorio, const QString &arquivo)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw ErroApp(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    {
        QPdfWriter w(&f);
        w.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        w.setResolution(1200);
        w.setTitle(relatorio.titulo);
        w.setCreator(relatorio.autor);
        const Layout &l = relatorio.layout;
        const QPageSize tamanho = qFuzzyCompare(l.larguraPapel, 210.0) && qFuzzyCompare(l.alturaPapel, 297.0)
                                      ? QPageSize(QPageSize::A4)
                                      : QPageSize(QSizeF(l.larguraPapel, l.alturaPapel), QPageSize::Millimeter);
        // No device margins: the layout's own margins are part of the placed coordinates.
        w.setPageLayout(QPageLayout(tamanho,
                                    l.orientacao == Orientacao::Retrato ? QPageLayout::Portrait : QPageLayout::Landscape,
                                    QMarginsF(), QPageLayout::Millimeter));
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
    if (!f.commit())
        throw ErroApp(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
}

void exportaPdf(const Relatorio &relatorio, const QString &arquivo)
{
    exportaPdf(paginar(relatorio, MedidorFonte()), arquivo);
}

} // namespace rel
