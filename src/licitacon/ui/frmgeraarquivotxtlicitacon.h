#pragma once
// "Gerar Arquivos" of the LICITACON group: the output folder, the end date, the entity or group,
// the run (off the window thread, under the wait window, "Cancelar" stops it), the problems found
// and their report, and the window that unlocks tenders and contracts already sent.
#include "formbase.h"
#include "tdmlicitacon.h"
#include <QWidget>
#include <memory>

class CampoEmpresa;
class CampoGrupo;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class Tdm;
class TrabalhoSegundoPlano;

class TfrmGeraArquivoTXTLicitaCon : public TForm<QWidget> {
    Q_OBJECT
public:
    explicit TfrmGeraArquivoTXTLicitaCon(Tdm &dm, QWidget *pai = nullptr);
    ~TfrmGeraArquivoTXTLicitaCon() override;

    QLabel *lblTitulo() const { return m_titulo; }
    QLineEdit *edCaminho() const { return m_caminho; }
    QToolButton *btnAbrir() const { return m_abrir; }
    QDateEdit *editfim() const { return m_fim; }
    QComboBox *cbGeraLicitaconPor() const { return m_por; }
    CampoEmpresa *campoEmpresa() const { return m_empresa; }
    CampoGrupo *campoGrupo() const { return m_grupo; }
    QTabWidget *paginas() const { return m_paginas; }
    QWidget *tsErro() const { return m_tsErro; }
    QWidget *tsArquivos() const { return m_tsArquivos; }
    QPlainTextEdit *mErro() const { return m_mErro; }
    QListWidget *lstArquivos() const { return m_arquivos; }
    QPushButton *btnGeraArq() const { return m_gerar; }
    QPushButton *btnVisualizar() const { return m_visualizar; }
    QPushButton *BitParar() const { return m_parar; }
    QPushButton *btnLiberar() const { return m_liberar; }
    TrabalhoSegundoPlano *trabalho() const { return m_trabalho; }
    TdmLicitacon &dmLicitacon() { return *m_lc; }
    // How the last run ended (Recusado before any run).
    ResultadoLicitacon ultimoResultado() const { return m_resultado; }
    bool tabVisivel(QWidget *pagina) const;

    static QString chavePasta() { return QStringLiteral("CAMINHOLC"); }
    static QString chaveModo() { return QStringLiteral("GERALICITACONPOR"); }

public slots:
    void gerarArquivos();
    void imprimirErros();
    void cancelar();
    void liberar();
    void escolhePasta();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void aoMudarModo();
    void aoTerminar();
    void emExecucao(bool sim);
    void mostraPagina(QWidget *pagina);
    void gravaPreferencias();
    bool modoGrupo() const;

    Tdm &m_dm;
    std::unique_ptr<TdmLicitacon> m_lc;
    TrabalhoSegundoPlano *m_trabalho;
    QLabel *m_titulo;
    QLineEdit *m_caminho;
    QToolButton *m_abrir;
    QDateEdit *m_fim;
    QComboBox *m_por;
    QWidget *m_pnlEntidade, *m_pnlGrupo;
    CampoEmpresa *m_empresa;
    CampoGrupo *m_grupo;
    QTabWidget *m_paginas;
    QWidget *m_tsErro, *m_tsArquivos;
    QPlainTextEdit *m_mErro;
    QListWidget *m_arquivos;
    QPushButton *m_gerar, *m_visualizar, *m_parar, *m_liberar;
    bool m_aberta = false;
    bool m_fecharAoTerminar = false;
    ResultadoLicitacon m_resultado = ResultadoLicitacon::Recusado;

    // What the run hands back (written by the run's thread, read after it ended).
    struct Saida {
        ResultadoLicitacon resultado = ResultadoLicitacon::Recusado;
        QStringList memo, gerados, documentos, faltantes;
        int licitacoes = 0, contratos = 0;
        QString pasta;
    } m_saida;
};
