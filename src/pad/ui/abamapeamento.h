#pragma once
// One tab of the court mapping tables of the export window: the rows of one VOLMA_ table that
// belong to the chosen entity ("E") or group ("G") in a read-only grid, and an editing panel
// ("&Incluir", "&Alterar", "&Excluir", "&Confirmar", "Cancela&r"). Each confirmed row and each
// deletion is one transaction: saved whole or not at all.
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class Conexao;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QStackedWidget;
class QTableView;

// A table's columns and their rules.
struct DefinicaoMapeamento {
    struct Campo {
        QString rotulo;
        QString coluna;
        int largura = 0;              // characters; 0 for the year (an integer of four digits)
        QString mensagem;             // shown when left empty
        QList<QPair<QString, QString>> lista; // value, text: chosen from a list
        bool maiusculas = false;      // names are typed in upper case
        bool cnpj = false;
    };
    QString aba;                      // caption of the tab
    QString tabela;
    QString colTipo, colEntGrp;       // filled by "&Incluir", never typed
    QStringList chave;                // key columns (besides the type and entity/group columns)
    QList<QPair<QString, QString>> grade; // column, title
    QList<Campo> campos;              // the year first
    QString anoMensagem;              // "Informe o ano ... !"

    // The seven tables, in the order of the tabs.
    static const QList<DefinicaoMapeamento> &todas();
};

class AbaMapeamento : public QWidget {
    Q_OBJECT
public:
    AbaMapeamento(const DefinicaoMapeamento &def, Conexao &c, QWidget *pai = nullptr);

    const DefinicaoMapeamento &definicao() const { return m_def; }
    // The entity or group whose rows are shown; reads them. False (after nothing is shown) when
    // the table could not be read.
    bool abre(const QString &tipo, int codigo, int exercicio);
    void fecha();
    bool emEdicao() const { return m_editando; }
    int linhas() const;
    // Runs before every action that needs the choice (ValidaGerarPADPor); false stops it.
    std::function<bool()> validaEscolha;

    QTableView *grade() const { return m_grade; }
    QWidget *painel() const { return m_painel; }
    QWidget *campo(const QString &coluna) const; // QLineEdit or QComboBox
    QPushButton *btnIncluir() const { return m_incluir; }
    QPushButton *btnAlterar() const { return m_alterar; }
    QPushButton *btnExcluir() const { return m_excluir; }
    QPushButton *btnConfirmar() const { return m_confirmar; }
    QPushButton *btnCancelar() const { return m_cancelar; }
    // Disabled while a run writes the files.
    void defineBloqueio(bool bloqueada);

public slots:
    void incluir();
    void alterar();
    void excluir();
    void confirmar();
    void cancelar();

signals:
    void edicaoMudou(bool editando);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void recarrega();
    void mostraPainel(bool mostra);
    QVariant valorDoCampo(const DefinicaoMapeamento::Campo &c) const;
    bool confere();

    DefinicaoMapeamento m_def;
    Conexao &m_c;
    QString m_tipo;
    int m_codigo = 0;
    int m_exercicio = 0;
    bool m_editando = false;
    bool m_novo = false;
    bool m_bloqueada = false;
    QVariantList m_chaveOriginal;
    QList<QWidget *> m_campos;
    QTableView *m_grade;
    QStandardItemModel *m_modelo;
    QWidget *m_painel;
    QStackedWidget *m_pilha;
    QPushButton *m_incluir, *m_alterar, *m_excluir, *m_confirmar, *m_cancelar;
};

