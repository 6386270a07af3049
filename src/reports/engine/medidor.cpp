/*
 * Measures wrapped text in millimetres by laying it out on a one-pixel image that carries the
 * target resolution: the width goes from mm to pixels and the height found is converted back.
 */
#include "medidor.h"
#include "erros.h"
#include <QFontMetricsF>
#include <QGuiApplication>

namespace rel {

QFont qfont(const Fonte &f)
{
    QFont q(f.familia);
    q.setPointSizeF(f.pontos);
    q.setBold(f.negrito);
    q.setItalic(f.italico);
    // Same glyph advances on every device, so a measured wrap holds when painted.
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

MedidorFonte::MedidorFonte(int dpi) : m_dispositivo(1, 1, QImage::Format_ARGB32), m_dpi(dpi)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw ErroApp(QStringLiteral("Relatórios precisam de uma aplicação gráfica (QGuiApplication) para medir as fontes."));
    const int porMetro = qRound(dpi / 0.0254);
    m_dispositivo.setDotsPerMeterX(porMetro);
    m_dispositivo.setDotsPerMeterY(porMetro);
}

double MedidorFonte::altura(const QString &texto, const Fonte &fonte, double largura) const
{
    const QFontMetricsF fm(qfont(fonte), &m_dispositivo);
    const double pxPorMm = m_dpi / 25.4;
    // The 1e9 height leaves the text practically unbounded, so only the width limits it.
    const QRectF r = fm.boundingRect(QRectF(0, 0, largura * pxPorMm, 1e9), Qt::TextWordWrap | Qt::AlignLeft, texto);
    // An empty text still takes the height of one line.
    return std::max(r.height(), fm.height()) / pxPorMm;
}

} // namespace rel
