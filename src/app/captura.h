#pragma once
// Pictures of the program's windows (volma --captura ARQ.png [--janela CLASSE]): the window
// registered under a class name opened over the main window, then one picture of the main
// window with every window open on top of it in place.
#include <QImage>
#include <QString>
#include <QStringList>

class TFrmPrincipalRS;
class Tdm;

namespace Captura {
// Every class name --janela accepts, sorted.
QStringList janelas();
// Opens the window registered under `classe` as the program opens it: through its button of
// the main window, otherwise modally over the main window (a dialog) or inside the frame.
// A modal window is shown without waiting for it to close. False when the class is unknown.
bool abre(TFrmPrincipalRS &principal, Tdm &dm, const QString &classe);
// The main window with the windows shown over it (dialogs, search windows, previews).
QImage imagem(QWidget *principal);
// Closes what abre() left open over the main window (never asks anything).
void fechaSobrepostas(QWidget *principal);
}
