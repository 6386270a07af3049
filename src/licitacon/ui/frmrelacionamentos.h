#pragma once
// The code-mapping windows of the RELACIONAMENTO group: budget units to the court's identifiers
// (TFrmRelacionaUniOrcam), units of measure to the court's codes (TFrmCadastroMaterial), entities
// and revenue forms to their budget units (TFrmRelacionaEntUniOrcam, TFrmRelacionaRecUniOrcam).
// Only the mapping column can be edited; saving is all or nothing.
#include "formbase.h"
#include "mapacodigos.h"
#include <QPointer>
#include <QStyledItemDelegate>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class Tdm;

// Rows alternate between two light colours; the mapping cell is green when filled and light red
// when empty. The editor of the mapping cell is a pick list (codes given) or a text edit.
class DelegadoMapa : public QStyledItemDelegate {
public:
    DelegadoMapa(int colunaMapa, QObject *pai) : QStyledItemDelegate(pai), m_coluna(colunaMapa) {}
    // Pick list: the text shown and the code stored, in order.
    QList<QPair<QString, QString>> opcoes;
    QString mascara;        // accepted characters of the text edit (a regular expression)
    bool maiusculas = false;
    static QColor corDaLinha(int linha);
    // The editor open now (nullptr when none).
    QWidget *editorAberto() const { return m_editor.data(); }
    static QColor corMapa(bool preenchido);

    void paint(QPainter *painter, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override;

private:
    int m_coluna;
    mutable QPointer<QWidget> m_editor;
};

// What the four windows share: the title band, the grid over a MapaCodigos, the help text at the
// right, the buttons.
class JanelaMapa : public TForm<DialogoVolma> {
    Q_OBJECT
public:
    QTableView *grade() const { return m_grade; }
    QStandardItemModel *modelo() const { return m_modelo; }
    MapaCodigos &mapa() { return *m_mapa; }
    QPlainTextEdit *ajuda() const { return m_ajuda; }
    QCheckBox *ckNaoPreenchidos() const { return m_soVazios; }
    // The row whose key column `coluna` holds `valor` (-1 when not listed).
    int linhaDe(const QString &coluna, const QString &valor) const;
    // Sets the mapping cell of a row as the user would (validation and replication included).
    void editaMapa(int linha, const QString &valor);
    int colunaMapa() const { return m_colMapa; }

public slots:
    // Loads the grid again (pending changes stay).
    void recarrega();

protected:
    JanelaMapa(Tdm &dm, const QString &titulo, const QString &tabela, const QStringList &chaves, const QString &coluna,
               const QList<QPair<QString, QString>> &colunas, QWidget *pai);
    void showEvent(QShowEvent *e) override;
    // The statement and its parameters for the grid.
    virtual QPair<QString, QVariantList> consulta() const = 0;
    // A change of the mapping cell typed by the user: false refuses it (the cell keeps its value).
    virtual bool aceita(int linha, const QString &novo) { (void)linha; (void)novo; return true; }
    virtual void aposAlterar(int linha, const QString &novo) { (void)linha; (void)novo; }
    // "Grava": post, apply in one transaction, say how it went.
    bool grava(const QString &mensagemSucesso);
    QWidget *montaCorpo(QWidget *acima, QWidget *botoes);
    QPushButton *botao(const QString &texto, const QString &nome, int icone);

    Tdm &m_dm;
    std::unique_ptr<MapaCodigos> m_mapa;
    QList<QPair<QString, QString>> m_colunas;
    int m_colMapa;
    QLabel *m_titulo;
    QCheckBox *m_soVazios;
    QTableView *m_grade;
    QStandardItemModel *m_modelo;
    DelegadoMapa *m_delegado;
    QPlainTextEdit *m_ajuda;
    bool m_aberta = false;
    bool m_preenchendo = false;

private:
    void aoMudarItem(class QStandardItem *item);
};

class TFrmRelacionaUniOrcam : public JanelaMapa {
    Q_OBJECT
public:
    explicit TFrmRelacionaUniOrcam(Tdm &dm, QWidget *pai = nullptr);
    static const QStringList &identificadores(); // "01 - Prefeitura Municipal" ...

protected:
    QPair<QString, QVariantList> consulta() const override;
};

class TFrmRelacionaEntUniOrcam : public JanelaMapa {
    Q_OBJECT
public:
    explicit TFrmRelacionaEntUniOrcam(Tdm &dm, QWidget *pai = nullptr);

protected:
    void showEvent(QShowEvent *e) override;
    QPair<QString, QVariantList> consulta() const override;
};

class TFrmRelacionaRecUniOrcam : public JanelaMapa {
    Q_OBJECT
public:
    explicit TFrmRelacionaRecUniOrcam(Tdm &dm, QWidget *pai = nullptr);

protected:
    void showEvent(QShowEvent *e) override;
    QPair<QString, QVariantList> consulta() const override;
    bool aceita(int linha, const QString &novo) override;
    void aposAlterar(int linha, const QString &novo) override;
};

class TFrmCadastroMaterial : public JanelaMapa {
    Q_OBJECT
public:
    explicit TFrmCadastroMaterial(Tdm &dm, QWidget *pai = nullptr);
    QComboBox *cbFiltrarPor() const { return m_por; }
    QLineEdit *edFiltro() const { return m_filtro; }
    QPushButton *btnGravar() const { return m_gravar; }
    QPushButton *btnFechar() const { return m_fechar; }
    static QString textoAjuda();

public slots:
    void gravar();

protected:
    QPair<QString, QVariantList> consulta() const override;
    void aposAlterar(int linha, const QString &novo) override;

private:
    QComboBox *m_por;
    QLineEdit *m_filtro;
    QPushButton *m_gravar, *m_fechar;
};

// The budget units for the help lists: "ORGAOUNIDADE - NOME", by code.
QStringList UnidadesOrcamentarias(Conexao &c);
