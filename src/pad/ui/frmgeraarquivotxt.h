#pragma once
// "Gerar Arquivos" of the SIAPC group: the accounting-data export window. The user chooses
// the month and period, the entity or group, the prior-year folder and the files (both lists
// come from the file registry), runs the export off the window's thread with the wait window
// following each file, stops it with "Cancelar", reads the problems in a sortable table that
// prints and saves through the report engine, and keeps the seven court mapping tables.
#include "execucaopad.h"
#include "formbase.h"
#include "tdmpad.h"
#include <QPointer>
#include <QWidget>

class AbaMapeamento;
class CampoEmpresa;
class CampoGrupo;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QToolButton;
class Tdm;
namespace pad { struct ResultadoImportacao; }

class TfrmGeraArquivoTXT : public TForm<QWidget> {
    Q_OBJECT
public:
    explicit TfrmGeraArquivoTXT(Tdm &dm, QWidget *pai = nullptr);
    ~TfrmGeraArquivoTXT() override;

    // The prior-year operations: button name and the window that carries it (empty: the
    // operation runs in this window; a window not registered leaves its button disabled).
    static const QList<QPair<QString, QString>> &operacoesAnoAnterior();

    QComboBox *cbMes() const { return m_mes; }
    QLineEdit *edDe() const { return m_de; }
    QLineEdit *edAte() const { return m_ate; }
    QLineEdit *edPasta() const { return m_pasta; }
    QComboBox *cbGerarPor() const { return m_por; }
    CampoEmpresa *campoEmpresa() const { return m_empresa; }
    CampoGrupo *campoGrupo() const { return m_grupo; }
    QLineEdit *edCaminhoAnt() const { return m_caminhoAnt; }
    QListWidget *lstPAD() const { return m_lstPad; }
    QListWidget *lstMGS() const { return m_lstMgs; }
    QCheckBox *chkTodosPAD() const { return m_todosPad; }
    QCheckBox *chkTodosMGS() const { return m_todosMgs; }
    QPushButton *btnGerar() const { return m_gerar; }
    QPushButton *btnCancelar() const { return m_cancelar; }
    QPushButton *btnImprimirErros() const { return m_imprimir; }
    QPushButton *btnSalvarErros() const { return m_salvar; }
    QPushButton *botaoAnoAnterior(const QString &nome) const;
    QGroupBox *gbArqAnt() const { return m_gbArqAnt; }
    QGroupBox *gbQtdeAnt() const { return m_gbQtdeAnt; } // "Arquivos principais do exercício anterior"
    QList<QLabel *> qtdeAnt() const { return m_qtdeAnt; }
    QProgressBar *pbGeral() const { return m_pbGeral; }
    QProgressBar *pbArquivo() const { return m_pbArquivo; }
    QLabel *lblStatus() const { return m_status; }
    QTabWidget *abas() const { return m_abas; }
    QListWidget *lstStatus() const { return m_lstStatus; }
    QPlainTextEdit *memoErros() const { return m_memo; }
    QTableView *grdErros() const { return m_grdErros; }
    QStandardItemModel *modeloErros() const { return m_erros; }
    QList<AbaMapeamento *> abasMapeamento() const { return m_mapas; }
    AbaMapeamento *abaMapeamento(const QString &tabela) const;

    bool executando() const;
    ExecucaoPAD *execucao() const { return m_execucao; }
    // The last run (or refused start).
    ResultadoPAD ultimoResultado() const { return m_resultado; }
    const QStringList &gerados() const { return m_gerados; }


    // The user settings file and its keys.
    static QString arquivoIni();

public slots:
    void gerar();
    void cancelar();
    void imprimirErros();
    void salvarErros();

signals:
    // A run is about to start (its signals can be connected now).
    void execucaoIniciada(ExecucaoPAD *execucao);
    // The run ended (whatever its result) and the window is idle again.
    void execucaoTerminada();

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void abrir();
    void aoEscolherMes();
    void aoMudarModo();
    void aoValidar(bool avisa = true);
    void aoLimpar();
    void marcaTodosPAD(bool marca);
    void marcaTodosMGS(bool marca);
    bool validaGerarPADPor();
    bool algumPainelAberto() const;
    void gravaIni();
    void mostraErros(const QList<ErroPAD> &erros);
    void mostraAbaErros();
    void aoTerminar();
    void preencheStatus(const QList<ErroPAD> &erros);
    void defineExecutando(bool sim);
    void abreOperacao(const QString &classe);
    // The prior-year controls (F7 shows them, F8 hides them) and their operations.
    void escolheBVMOVANT(QPushButton *botao, const QString &classe);
    void teclaF7(bool abertura = false);
    void teclaF8();
    void MostrarQtdeRegistrosAnt();
    void importaAuxiliares();
    void importaAnoAnterior();
    void limpaRegistrosAnt();
    bool preparaOperacaoAnt();
    bool confereCaminhoAnt();
    QString paraQuem() const;
    // Runs the import of these entries and shows its outcome.
    void importa(const QStringList &entradas, const QString &aguarde, const QString &sucesso);
    QStringList marcadas(const QStringList &entradas) const;

    Tdm &m_dm;
    TdmPAD m_pad; // settings and lookups of the window's thread; the run has its own
    QString m_exercicio;
    QComboBox *m_mes, *m_por;
    QLineEdit *m_de, *m_ate, *m_pasta, *m_caminhoAnt;
    QToolButton *m_btnPasta, *m_btnCaminhoAnt;
    QWidget *m_caixaEmpresa, *m_caixaGrupo;
    CampoEmpresa *m_empresa;
    CampoGrupo *m_grupo;
    QListWidget *m_lstPad, *m_lstMgs, *m_lstStatus;
    QCheckBox *m_todosPad, *m_todosMgs;
    QPushButton *m_gerar, *m_cancelar, *m_imprimir, *m_salvar;
    QList<QPushButton *> m_anoAnterior;
    QGroupBox *m_gbArqAnt, *m_gbQtdeAnt;
    QList<QLabel *> m_qtdeAnt;
    QLabel *m_dicaF7;
    QProgressBar *m_pbGeral, *m_pbArquivo;
    QLabel *m_status, *m_titulo;
    QTabWidget *m_abas;
    QWidget *m_abaErros;
    QPlainTextEdit *m_memo;
    QTableView *m_grdErros;
    QStandardItemModel *m_erros;
    QSortFilterProxyModel *m_ordenados;
    QList<AbaMapeamento *> m_mapas;
    QPointer<ExecucaoPAD> m_execucao;
    class AguardeEscopo *m_aguarde = nullptr;
    QString m_arquivoAtual;
    QString m_tipo;  // "E" or "G" of the tabs' rows
    int m_codigo = 0;
    ResultadoPAD m_resultado = ResultadoPAD::Recusado;
    QStringList m_gerados;
    QList<ErroPAD> m_ultimosErros;
    bool m_fechando = false;
};

// The error listing of a run as a report of the report engine.
namespace rel { struct Relatorio; }
rel::Relatorio RelatorioErrosPAD(const QList<ErroPAD> &erros, const QString &entidade, const QString &periodo);
