/*
 * Draws one laid-out page with a QPainter, turning millimetres into device units by the device's
 * logical resolution. Items are painted in list order, so a box declared before a text lies behind
 * it. Positions are taken as they come; only a text's font may shrink to stay within its box.
 */
#include "renderizacao.h"
#include "erros.h"
#include <QPaintDevice>
#include <QPainter>

namespace rel {
namespace {

Qt::Alignment alinhamentoQt(Alinhamento a)
{
    switch (a) {
    case Alinhamento::Centro: return Qt::AlignHCenter;
    case Alinhamento::Direita: return Qt::AlignRight;
    case Alinhamento::Esquerda: break;
    }
    return Qt::AlignLeft;
}

} // namespace

void paintPage(const PaginaMontada &pagina, QPainter &painter)
{
    const QPaintDevice *d = painter.device();
    if (!d) throw ErroApp(QStringLiteral("Pintura de página sem dispositivo de saída."));
    // An inch is 25.4 mm, so at 96 dpi 10 mm become about 37.8 units. The axes are scaled apart
    // because their resolutions may differ.
    const double sx = d->logicalDpiX() / 25.4;
    const double sy = d->logicalDpiY() / 25.4;
    auto px = [&](const QRectF &r) { return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy); };
    auto pxl = [&](const QLineF &l) { return QLineF(l.x1() * sx, l.y1() * sy, l.x2() * sx, l.y2() * sy); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const BandaMontada &b : pagina.bandas) {
        for (const ItemMontado &it : b.itens) {
            const QRectF r = px(it.ret);
            switch (it.tipo) {
            case Elemento::Tipo::Texto: {
                if (it.fundo.isValid()) painter.fillRect(r, it.fundo);
                // The fill comes first, so a text that resolved empty still shows its background.
                if (it.texto.isEmpty()) break;
                QFont fonte = qfont(it.fonte);
                painter.setPen(Qt::black);
                // Top-aligned always, so that wrapped and single-line texts of a row share a baseline.
                const int quebra = it.quebraLinha ? Qt::TextWordWrap : Qt::TextSingleLine;
                const int flags = int(alinhamentoQt(it.alinhamento) | Qt::AlignTop) | quebra;
                // A screen's coarse glyph widths can make a text laid out to fit need one line more
                // (or run past its box): a slightly smaller font keeps it whole.
                for (int passo = 0; passo < 6; ++passo) {
                    painter.setFont(fonte);
                    const QRectF precisa = painter.boundingRect(r, flags, it.texto);
                    // Wrapping already holds a text to the width, so its height is tested; a
                    // single line is tested by width. Up to six sizes are tried, each 4% smaller:
                    // 8 pt goes down to about 6.5 pt, and that last size is used even if it does
                    // not fit.
                    const bool cabe = it.quebraLinha ? precisa.height() <= r.height() * 1.01 + 0.5 : precisa.width() <= r.width() * 1.01 + 0.5;
                    if (cabe) break;
                    fonte.setPointSizeF(fonte.pointSizeF() * 0.96);
                }
                painter.drawText(r, flags, it.texto);
                break;
            }
            case Elemento::Tipo::Linha:
                painter.setPen(QPen(Qt::black, it.espessura * sx, Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(pxl(it.linha));
                break;
            case Elemento::Tipo::Caixa:
                if (it.fundo.isValid()) painter.fillRect(r, it.fundo);
                // Qt draws a pen of width 0 as a one-pixel line, so a box without a border has to
                // skip the outline.
                if (it.espessura > 0) {
                    painter.setPen(QPen(Qt::black, it.espessura * sx));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(r);
                }
                break;
            case Elemento::Tipo::Imagem: {
                if (it.imagem.isNull() || r.isEmpty()) break;
                QRectF alvo = r;
                if (it.manterProporcao) {
                    // A 400 x 200 image in a 100 x 100 box becomes 100 x 50; centring then moves
                    // it down by 25, otherwise it stays at the top left.
                    const QSizeF s = QSizeF(it.imagem.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    alvo.setSize(s);
                    if (it.centralizar) alvo.moveCenter(r.center());
                }
                painter.drawImage(alvo, it.imagem);
                break;
            }
            }
        }
    }
    painter.restore();
}

} // namespace rel
