#pragma once
// "Cadastro de Arquivos Suplementares": the declarations of VOLMA_CADASTRO (sequence, entity,
// the seven responsible persons chosen among the suppliers, the short and long observations)
// that feed CADASTRO.TXT and LEIAME.TXT. Browse and edit states; each confirmation and each
// deletion is one transaction.
#include "formbase.h"
#include <QHash>
#include <QVariant>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;
class Tdm;

class TFrmCadastro : public DialogoVolma {
    Q_OBJECT
public:
    explicit TFrmCadastro(Tdm &dm, QWidget *pai = nullptr);

    // The supplier codes of the seven person groups, in the order of the window.
    static const QStringList &colunasPessoas();

    bool emEdicao() const { return m_edicao; }
    int linhas() const;
    QTableView *grade() const { return m_grade; }
    QLineEdit *edSequencia() const { return m_sequencia; }
    QLineEdit *edEmpresa() const { return m_empresa; }
    QLabel *lblNome() const { return m_nomeEmpresa; }
    QToolButton *btnEntidade() const { return m_btnEmpresa; }
    QLineEdit *edPessoa(const QString &coluna) const;
    QLabel *lblPessoa(const QString &coluna) const;      // the person's name
    QLabel *lblDetalhe(const QString &coluna) const;     // position, telephone or registration
    QToolButton *btnPessoa(const QString &coluna) const; // opens the supplier search
    QLineEdit *edObs30() const { return m_obs30; }
    QPlainTextEdit *memoObs() const { return m_obs; }
    QPushButton *btnInserir() const { return m_inserir; }
    QPushButton *btnAlterar() const { return m_alterar; }
    QPushButton *btnExcluir() const { return m_excluir; }
    QPushButton *btnConfirmar() const { return m_confirmar; }
    QPushButton *btnCancelar() const { return m_cancelar; }
    QPushButton *btnSair() const { return m_sair; }

public slots:
    void inserir();
    void alterar();
    void excluir();
    void confirmar();
    void cancelar();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    struct Pessoa {
        QString coluna;
        QLineEdit *codigo;
        QLabel *nome, *detalhe;
        QToolButton *busca;
        QString campoDetalhe; // CARGO, TELEF, CRCINSC or empty
    };
    void abreDados();
    void recarrega(const QVariantList &selecionar = {});
    void mostraLinha();
    void defineEstado(bool edicao);
    void mostraPessoa(Pessoa &p);
    void pesquisaPessoa(int i);
    void saiEmpresa();
    void pesquisaEmpresa();
    QVariantList valoresDaTela() const;

    Tdm &m_dm;
    bool m_aberto = false;
    bool m_edicao = false;
    bool m_novo = false;
    bool m_ocupado = false;
    QVariantList m_original;
    QList<QVariantList> m_linhas; // stored columns of every row, in grid order
    QHash<int, QVariantList> m_fornecedores; // CODIF -> NOME, CARGO, TELEF, CRCINSC
    QHash<int, QString> m_empresas;
    QStandardItemModel *m_modelo;
    QTableView *m_grade;
    QLineEdit *m_sequencia, *m_empresa, *m_obs30;
    QLabel *m_nomeEmpresa;
    QToolButton *m_btnEmpresa;
    QPlainTextEdit *m_obs;
    QList<Pessoa> m_pessoas;
    QList<QWidget *> m_campos;
    QPushButton *m_inserir, *m_alterar, *m_excluir, *m_confirmar, *m_cancelar, *m_sair;
};
