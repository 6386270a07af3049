#pragma once
// The title band of every report window and of the LC 101 annex menu: the program's dark blue
// with white bold text. Its colours live here only.
#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace rel {

inline const QColor CorPainelFundo(18, 52, 96);
inline const QColor CorPainelTexto(Qt::white);

// A band named "lblTitulo" unless renamed; `pontos` is the font size.
QLabel *painelTitulo(const QString &texto, QWidget *pai, int pontos = 14);

} // namespace rel
