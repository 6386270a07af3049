/*
 * Paints the program icon in code at seven sizes from 16 to 256 pixels, so no image file is
 * needed.
 */
#include "icone.h"
#include <QPainter>
#include <QPainterPath>

namespace {
// The banner's blue, a rounded square, "VM" in white and a gold rule under it.
QPixmap desenha(int lado)
{
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath fundo;
    fundo.addRoundedRect(QRectF(0.5, 0.5, lado - 1.0, lado - 1.0), lado * 0.18, lado * 0.18);
    QLinearGradient grad(0, 0, 0, lado);
    grad.setColorAt(0, QColor(44, 104, 160));
    grad.setColorAt(1, QColor(18, 52, 96));
    g.fillPath(fundo, grad);
    QFont f;
    f.setBold(true);
    // Scales with the side: 16 gives 7 pixels and 256 gives 117; the floor of 6 would act only
    // below 14.
    f.setPixelSize(qMax(6, int(lado * 0.46)));
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(0, 0, lado, lado * 0.78), Qt::AlignCenter, QStringLiteral("VM"));
    g.fillRect(QRectF(lado * 0.2, lado * 0.74, lado * 0.6, qMax(1.0, lado * 0.07)), QColor(240, 190, 60));
    return p;
}
}

QIcon IconePrograma()
{
    // Painted at the first call, not at program start, because a QPixmap needs the application
    // object to exist.
    static const QIcon icone = [] {
        QIcon i;
        for (int lado : {16, 24, 32, 48, 64, 128, 256}) i.addPixmap(desenha(lado));
        return i;
    }();
    return icone;
}
