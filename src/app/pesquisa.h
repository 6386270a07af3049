#pragma once
// The entity search (TFrmPesquisaEmpresa) and the group search (TFLocalizaEmpGrupo): modal
// lists with striped rows; double-click acts as OK.
#include "formbase.h"
#include <QStyledItemDelegate>

class Conexao;
class QStandardItemModel;
class QTableView;
class QPushButton;

// Odd record numbers (the first row is record 1) RGB(239,239,230), even RGB(247,247,239),
// the selected or focused cell RGB(247,222,156); text always black.
class DelegadoListrado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QColor corDaLinha(int linha, bool selecionada);
    void paint(QPainter *painter, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
};

// What the two searches share: a read-only grid over a query, filled when the data is opened.
class PesquisaBase : public DialogoVolma {
    Q_OBJECT
public:
    QTableView *grade() const { return m_grade; }
    QStandardItemModel *modelo() const { return m_modelo; }
    int linhaAtual() const;
    // The current row's value of a column (by the query's column name).
    QVariant valor(const QString &coluna) const;

protected:
    PesquisaBase(Conexao &c, const QString &sql, const QList<QPair<QString, QString>> &colunas, QWidget *pai);
    void abreDados();   // runs the query (no paint code ever queries)
    void fechaDados();

    Conexao &m_c;
    QString m_sql;
    QStringList m_campos;
    QTableView *m_grade;
    QStandardItemModel *m_modelo;
};

class TFrmPesquisaEmpresa : public PesquisaBase {
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(Conexao &c, QWidget *pai = nullptr);
    int EMPRESA() const { return valor(QStringLiteral("EMPRESA")).toInt(); }
    QString NOME() const { return valor(QStringLiteral("NOME")).toString(); }
    QPushButton *btnOk() const { return m_ok; }
    QPushButton *btnVoltar() const { return m_voltar; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_aberto = false;
    QPushButton *m_ok, *m_voltar;
};

class TFLocalizaEmpGrupo : public PesquisaBase {
    Q_OBJECT
public:
    explicit TFLocalizaEmpGrupo(Conexao &c, QWidget *pai = nullptr);
    int GRUPO() const { return valor(QStringLiteral("GRUPO")).toInt(); }
    QString DESCRICAO() const { return valor(QStringLiteral("DESCRICAO")).toString(); }
    QPushButton *btnConfirmar() const { return m_confirmar; }
    QPushButton *btnCancelar() const { return m_cancelar; }

protected:
    void showEvent(QShowEvent *e) override; // reopens: always the current groups

private:
    QPushButton *m_confirmar, *m_cancelar;
};
