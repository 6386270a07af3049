#pragma once
// The health report window: Annex III (ASPS).
#include "formbase.h"
#include "relsaude.h"
#include <QWidget>
#include <memory>

class QuadroAnexos;
class Tdm;

class TFrmRelSaude : public TForm<QWidget> {
    Q_OBJECT
public:
    explicit TFrmRelSaude(Tdm &dm, QWidget *pai = nullptr);
    ~TFrmRelSaude() override;
    QuadroAnexos *quadro() const { return m_quadro; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    std::unique_ptr<minimos::TdmRelSaude> m_dmRel;
    QuadroAnexos *m_quadro;
    bool m_mostrada = false;
};
