#pragma once
// The window of a catalogue report: its title band, the fields its row asks for (entity group
// and managing unit, reference month, quadrimester or semester, entity and dates), and
// "&Imprimir", which checks them and prints the report the catalogue builds.
#include "catalogo.h"
#include "janelaanexo.h"

class CampoEmpresa;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class JanelaCatalogo : public JanelaAnexo {
    Q_OBJECT
public:
    // `classe`: the window's class name in the catalogue ("TFrmRGF01_ENTE").
    JanelaCatalogo(Tdm &dm, const QString &classe, QWidget *pai = nullptr);

    const catalogo::Entrada &entrada() const { return *m_entrada; }
    QComboBox *cbFiltro() const { return m_filtro; }
    QComboBox *cbUnidade() const { return m_unidade; }
    QComboBox *cbMes() const { return m_mes; }
    QComboBox *cbPeriodo() const { return m_periodo; }
    QRadioButton *rbQuadrimestre() const { return m_quad; }
    QRadioButton *rbSemestre() const { return m_sem; }
    QCheckBox *chkConsorcio() const { return m_consorcio; }
    CampoEmpresa *campoEmpresa() const { return m_empresa; }
    QLineEdit *edDe() const { return m_de; }
    QLineEdit *edAte() const { return m_ate; }

    // What the fields say now (unchecked).
    catalogo::Pedido pedido() const;

protected:
    bool confereCampos() override;
    rel::Relatorio calcula() override;

private:
    void mostraPeriodo();

    const catalogo::Entrada *m_entrada;
    QComboBox *m_filtro = nullptr, *m_unidade = nullptr, *m_mes = nullptr, *m_periodo = nullptr;
    QRadioButton *m_quad = nullptr, *m_sem = nullptr;
    QCheckBox *m_consorcio = nullptr;
    QWidget *m_grpPeriodo = nullptr, *m_grpMes = nullptr;
    class QLabel *m_lblPeriodo = nullptr;
    CampoEmpresa *m_empresa = nullptr;
    QLineEdit *m_de = nullptr, *m_ate = nullptr;
};
