// The procurement export's windows in the main window; the send-status window is opened by the
// export window's "Liberar Licitação/Contrato" (by name: over the client's entity).
#include "frmgeraarquivotxtlicitacon.h"
#include "frmrelacionamentos.h"
#include "frmselecaolicit.h"
#include "janelas.h"
#include "tdm.h"

namespace {
// These objects register their factories while the program's statics are constructed, before main
// reads its options. The lambda runs only when the window is asked for, so no Tdm is needed at
// registration. The string is the lookup key and must match the requested name exactly, case
// included.
const Janelas::RegistroJanela rExporta(QStringLiteral("TfrmGeraArquivoTXTLicitaCon"),
                                       [](Tdm &dm, QWidget *pai) { return new TfrmGeraArquivoTXTLicitaCon(dm, pai); });
// This window takes one more argument than the others here; opened by name there is nothing to
// hand it, so it gets a default value.
const Janelas::RegistroJanela rSelecao(QStringLiteral("TFrmSelecaoLicit"),
                                       [](Tdm &dm, QWidget *pai) { return new TFrmSelecaoLicit(dm, {}, pai); });
const Janelas::RegistroJanela rOrgaos(QStringLiteral("TFrmRelacionaUniOrcam"),
                                      [](Tdm &dm, QWidget *pai) { return new TFrmRelacionaUniOrcam(dm, pai); });
const Janelas::RegistroJanela rUnidades(QStringLiteral("TFrmCadastroMaterial"),
                                        [](Tdm &dm, QWidget *pai) { return new TFrmCadastroMaterial(dm, pai); });
const Janelas::RegistroJanela rEntidades(QStringLiteral("TFrmRelacionaEntUniOrcam"),
                                         [](Tdm &dm, QWidget *pai) { return new TFrmRelacionaEntUniOrcam(dm, pai); });
const Janelas::RegistroJanela rReceitas(QStringLiteral("TFrmRelacionaRecUniOrcam"),
                                        [](Tdm &dm, QWidget *pai) { return new TFrmRelacionaRecUniOrcam(dm, pai); });
}
