/*
 * Ties three window names to factories that build the window on demand from the Tdm and parent
 * passed in, so registering constructs no window.
 */
#include "registrominimos.h"
#include "frmrelensino.h"
#include "frmreloutros.h"
#include "frmrelsaude.h"
#include "janelas.h"

void RegistraJanelasMinimos()
{
    Janelas::registra(QStringLiteral("TFrmRelEnsino"), [](Tdm &dm, QWidget *pai) -> QWidget * { return new TFrmRelEnsino(dm, pai); });
    Janelas::registra(QStringLiteral("TFrmRelSaude"), [](Tdm &dm, QWidget *pai) -> QWidget * { return new TFrmRelSaude(dm, pai); });
    Janelas::registra(QStringLiteral("TFrmRelOutros"), [](Tdm &dm, QWidget *pai) -> QWidget * { return new TFrmRelOutros(dm, pai); });
}
