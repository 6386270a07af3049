#pragma once
// "Sequência Contábil": numbers the court journal of one month for an entity or a group
// (TNumContabil); a successful numbering ends the program.
#include "formbase.h"

class CampoEmpresa;
class CampoGrupo;
class QComboBox;
class QProgressBar;
class QPushButton;
class Tdm;

class TFrmNumContabil : public TForm<DialogoVolma> {
    Q_OBJECT
public:
    explicit TFrmNumContabil(Tdm &dm, QWidget *pai = nullptr);

    QComboBox *cbMes() const { return m_mes; }
    QComboBox *cbGerarPor() const { return m_por; }
    CampoEmpresa *campoEmpresa() const { return m_empresa; }
    CampoGrupo *campoGrupo() const { return m_grupo; }
    QProgressBar *pbProgresso() const { return m_barra; }
    QPushButton *btnConfirmar() const { return m_confirmar; }
    QPushButton *btnCancelar() const { return m_cancelar; }

public slots:
    void confirmar();

private:
    void aoMudarModo();

    Tdm &m_dm;
    QComboBox *m_mes, *m_por;
    QWidget *m_caixaEmpresa, *m_caixaGrupo;
    CampoEmpresa *m_empresa;
    CampoGrupo *m_grupo;
    QProgressBar *m_barra;
    QPushButton *m_confirmar, *m_cancelar;
};
