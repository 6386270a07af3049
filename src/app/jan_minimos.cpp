// The education, health and councillors' pay windows in the main window, and the report
// preview (over the health annex of the whole exercise) for pictures of it.
#include "janelas.h"
#include "registrominimos.h"
#include "relsaude.h"
#include "visualizador.h"

namespace {
const bool registrado = (RegistraJanelasMinimos(), true);
const Janelas::RegistroJanela rPrevia(QStringLiteral("TFrmVisualizaRelatorio"), [](Tdm &dm, QWidget *pai) -> QWidget * {
    return new rel::TFrmVisualizaRelatorio(minimos::TdmRelSaude(dm).imprimeAnexo3({}), pai);
});
}
