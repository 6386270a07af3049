// The accounting-data export's windows in the main window.
#include "frmcadastro.h"
#include "frmgeraarquivotxt.h"
#include "frmbvmovant.h"
#include "frmnumcontabil.h"
#include "frmparametros.h"
#include "frmpesqfor.h"
#include "janelas.h"
#include "tdm.h"

namespace {
// Given the connection rather than the whole Tdm, as is TFrmpesqFor below; the call to conexao()
// needs the full Tdm type, hence tdm.h.
const Janelas::RegistroJanela rParametros(QStringLiteral("TFrmParametros"),
                                          [](Tdm &dm, QWidget *pai) { return new TFrmParametros(dm.conexao(), pai); });
const Janelas::RegistroJanela rNumContabil(QStringLiteral("TFrmNumContabil"),
                                           [](Tdm &dm, QWidget *pai) { return new TFrmNumContabil(dm, pai); });
// The key has a lower-case f, unlike its neighbours; the map compares case, so
// "TFrmGeraArquivoTXT" would find nothing.
const Janelas::RegistroJanela rGeraArquivo(QStringLiteral("TfrmGeraArquivoTXT"),
                                           [](Tdm &dm, QWidget *pai) { return new TfrmGeraArquivoTXT(dm, pai); });
const Janelas::RegistroJanela rCadastro(QStringLiteral("TFrmCadastro"),
                                        [](Tdm &dm, QWidget *pai) { return new TFrmCadastro(dm, pai); });
const Janelas::RegistroJanela rPesqFor(QStringLiteral("TFrmpesqFor"),
                                       [](Tdm &dm, QWidget *pai) { return new TFrmpesqFor(dm.conexao(), pai); });
// The order of these objects does not matter: lookup goes by name and the registered names come
// back sorted.
const Janelas::RegistroJanela rBVMOVANT(QStringLiteral("TFrmBVMOVANT"), [](Tdm &dm, QWidget *pai) { return new TFrmBVMOVANT(dm, pai); });
}
