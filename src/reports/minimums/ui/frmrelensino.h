#pragma once
// The education report window: Annex I (MDE + FUNDEB) and Annex II (FUNDEB).
#include "frmrelminimos.h"
#include "relensino.h"

class TFrmRelEnsino : public TFrmRelMinimos {
    Q_OBJECT
public:
    explicit TFrmRelEnsino(Tdm &dm, QWidget *pai = nullptr)
        : TFrmRelMinimos(dm, QStringLiteral("TFrmRelEnsino"), QStringLiteral("Anexos - Ensino"), pai) {}
};
