// The accounting-data export's windows in the main window.
#include "frmbvmovant.h"
#include "frmnumcontabil.h"
#include "frmparametros.h"
#include "janelas.h"
#include "tdm.h"

namespace {
const Janelas::RegistroJanela rParametros(QStringLiteral("TFrmParametros"),
                                          [](Tdm &dm, QWidget *pai) { return new TFrmParametros(dm.conexao(), pai); });
const Janelas::RegistroJanela rNumContabil(QStringLiteral("TFrmNumContabil"),
                                           [](Tdm &dm, QWidget *pai) { return new TFrmNumContabil(dm, pai); });
const Janelas::RegistroJanela rBVMOVANT(QStringLiteral("TFrmBVMOVANT"), [](Tdm &dm, QWidget *pai) { return new TFrmBVMOVANT(dm, pai); });
}
