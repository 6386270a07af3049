#pragma once
// "Parâmetros": edits the export parameter rows of VOLMA_PARAM (the general row and the rows of
// entities and groups) over TParametros.
#include "formbase.h"
#include "parametros.h"

class Conexao;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

class TFrmParametros : public DialogoVolma {
    Q_OBJECT
public:
    explicit TFrmParametros(Conexao &c, QWidget *pai = nullptr);

    QComboBox *cbEmpresa() const { return m_seletor; }
    QWidget *pnlGeral() const { return m_geral; }
    QWidget *pnlContrato() const { return m_contrato; }
    QLineEdit *campo(const QString &coluna) const; // the edit of a VOLMA_PARAM column
    const TParametros &parametros() const { return m_param; }

    // A folder as the folder buttons store it: the folder and a final separator; false (after
    // a message) when that is longer than the column.
    static bool pastaParaCampo(const QString &pasta, QString *valor);

public slots:
    void confirmar();
    void cancelar();
    void ajudaFormaImportacao();
    void reject() override; // "Cancela&r", Esc and the close box

protected:
    void showEvent(QShowEvent *e) override;

private:
    void aoEscolher(int indice);
    void mostraLinha();  // the current row into the edits
    void recolheLinha(); // the edits into the current row
    void escolhePasta(QLineEdit *ed);

    Conexao &m_c;
    TParametros m_param;
    QComboBox *m_seletor;
    QWidget *m_geral, *m_contrato;
    QLineEdit *m_ctaDisp, *m_cadRelac, *m_rubZeros, *m_licAno, *m_municipio, *m_formaImporta, *m_pathPad, *m_pathMgs,
        *m_contratoPad;
    int m_indiceAtual = -1;
    bool m_aberta = false;
};
