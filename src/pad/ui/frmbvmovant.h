#pragma once
// "Arquivo BVMOVANT.TXT": builds the bimonthly movements table of an entity or group from the
// trial balances sent to the court during the previous exercise (ConstrutorBVMOVANT). The export
// window opens it with its entity or group (DefineEntidade); opened on its own it asks for one.
#include "arquivopad.h"
#include "formbase.h"
#include <QList>
#include <memory>

class CampoEmpresa;
class CampoGrupo;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class Tdm;
namespace pad {
class ConstrutorBVMOVANT;
}

class TFrmBVMOVANT : public TForm<DialogoVolma> {
    Q_OBJECT
public:
    explicit TFrmBVMOVANT(Tdm &dm, QWidget *pai = nullptr);
    ~TFrmBVMOVANT() override;

    // The entity or group chosen in the export window: the choice is not asked again.
    void DefineEntidade(GeraPadPor por, const QString &codigo);

    // A row's file, as when it is picked in the row's list; false when refused (message shown).
    bool EscolheArquivo(int linha, const QString &arquivo);

    QComboBox *cbArquivo(int linha) const { return m_listas.value(linha - 1); }
    QLabel *lblLinha(int linha) const { return m_legendas.value(linha - 1); }
    QPushButton *btnValidar() const { return m_validar; }
    QPushButton *btnCriar() const { return m_criar; }
    QPushButton *btnFechar() const { return m_fechar; }
    QProgressBar *pbArquivo() const { return m_pbArquivo; }
    QProgressBar *pbGeral() const { return m_pbGeral; }
    QLabel *lblSituacao() const { return m_situacao; }
    pad::ConstrutorBVMOVANT &construtor() { return *m_construtor; }

public slots:
    bool validar();
    bool criar();
    void reject() override; // "Fechar" and Esc: while building, stops it (nothing is stored)

private:
    void aoEscolher(int linha, int indice);
    void invalida();
    bool entidade();

    Tdm &m_dm;
    std::unique_ptr<pad::ConstrutorBVMOVANT> m_construtor;
    QWidget *m_escolha;
    QComboBox *m_por;
    CampoEmpresa *m_empresa;
    CampoGrupo *m_grupo;
    bool m_entidadeFixa = false;
    GeraPadPor m_porFixo = GeraPadPor::Entidade;
    QString m_codigoFixo;
    QList<QComboBox *> m_listas;
    QList<QLabel *> m_legendas;
    QLabel *m_situacao;
    QProgressBar *m_pbArquivo, *m_pbGeral;
    QPushButton *m_validar, *m_criar, *m_fechar;
    bool m_construindo = false;
    bool m_parar = false;
};
