#pragma once
// The education and health report windows: the entity, the period and the list of the
// window's reports from the catalogue; a click prints the chosen one.
#include "formbase.h"
#include <QWidget>

class QuadroAnexos;
class Tdm;

class TFrmRelMinimos : public TForm<QWidget> {
    Q_OBJECT
public:
    // `classe`: the window's name in the catalogue ("TFrmRelEnsino").
    TFrmRelMinimos(Tdm &dm, const QString &classe, const QString &titulo, QWidget *pai = nullptr);
    QuadroAnexos *quadro() const { return m_quadro; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    Tdm &m_dm;
    QuadroAnexos *m_quadro;
    bool m_mostrada = false;
};
