/*
 * Builds the title label of the report windows, in the shared panel colours, bold and wrapping
 * long titles.
 */
#include "painel.h"
#include <QLabel>

namespace rel {

QLabel *painelTitulo(const QString &texto, QWidget *pai, int pontos)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("lblTitulo"));
    // A label is transparent by default; without this the Window colour would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, CorPainelFundo);
    p.setColor(QPalette::WindowText, CorPainelTexto);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(pontos);
    l->setFont(f);
    l->setWordWrap(true);
    l->setMinimumHeight(pontos >= 14 ? 32 : 28);
    l->setContentsMargins(12, 4, 4, 4);
    return l;
}

} // namespace rel
