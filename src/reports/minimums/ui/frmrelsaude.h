#pragma once
// The health report window: Annex III (ASPS).
#include "frmrelminimos.h"
#include "relsaude.h"

class TFrmRelSaude : public TFrmRelMinimos {
    Q_OBJECT
public:
    explicit TFrmRelSaude(Tdm &dm, QWidget *pai = nullptr)
        : TFrmRelMinimos(dm, QStringLiteral("TFrmRelSaude"), QStringLiteral("Anexos - Saúde"), pai) {}
};
