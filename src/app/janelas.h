#pragma once
// The windows the main window opens, registered by class name. A feature's window joins the
// program by a file of the volma executable holding
//   static const Janelas::RegistroJanela r(QStringLiteral("TFrmXxx"), [](Tdm &dm, QWidget *pai) { return new TFrmXxx(dm, pai); });
// A button whose window is not registered is shown disabled.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class Tdm;

namespace Janelas {
// Creates the window (a QDialog for the modal and backdrop buttons).
using Fabrica = std::function<QWidget *(Tdm &dm, QWidget *pai)>;

void registra(const QString &classe, Fabrica fabrica);
void remove(const QString &classe);
Fabrica fabrica(const QString &classe); // empty when not registered
QStringList registradas();

struct RegistroJanela {
    RegistroJanela(const QString &classe, Fabrica f) { registra(classe, std::move(f)); }
};
}
