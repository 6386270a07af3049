#pragma once
// Dimmed backdrops that present a window modally over the whole work area, nested up to five
// levels (TFrmFundo, TFrmFundo2 ... TFrmFundo5).
#include "formbase.h"
#include <QTimer>

class TFrmFundo : public TForm<DialogoVolma> {
    Q_OBJECT
public:
    static constexpr int Niveis = 5;

    // `nivel` 1 to 5; `apresentada` is shown modally when the timer fires (not owned).
    TFrmFundo(int nivel, QDialog *apresentada);

    int nivel() const { return m_nivel; }
    int tag() const { return m_tag; }
    // How many backdrop levels are in use now.
    static int niveisEmUso();

    void reject() override {} // only the presented window ends a backdrop

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void apresenta();

    int m_nivel;
    QDialog *m_apresentada;
    QTimer m_timer;
    int m_tag = 0;
};

// Shows `janela` modally over the first free backdrop level and returns its modal result;
// 0 (and nothing shown) when all five levels are in use. The caller keeps owning `janela`.
int MostraComFundo(QDialog *janela);
