#pragma once
// The education report window: Annex I (MDE + FUNDEB) and Annex II (FUNDEB).
#include "formbase.h"
#include "relensino.h"
#include <QWidget>
#include <memory>

class QuadroAnexos;
class Tdm;

class TFrmRelEnsino : public TForm<QWidget> {
    Q_OBJECT
public:
    explicit TFrmRelEnsino(Tdm &dm, QWidget *pai = nullptr);
    ~TFrmRelEnsino() override;
    QuadroAnexos *quadro() const { return m_quadro; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<minimos::TdmRelEnsino> m_dmRel;
    QuadroAnexos *m_quadro;
    bool m_mostrada = false;
};
