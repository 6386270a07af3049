#pragma once
// "Liberar Licitação/Contrato": the tenders and contracts already sent to the court, searched by
// their criteria; "Desbloquear" (popup menu or button) makes the next run report the current one.
#include "formbase.h"
#include "selecaolicit.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class Tdm;

class TFrmSelecaoLicit : public TForm<DialogoVolma> {
    Q_OBJECT
public:
    // `empresas`: the entity or the group's members; empty: the client's entity.
    TFrmSelecaoLicit(Tdm &dm, const QList<int> &empresas, QWidget *pai = nullptr);

    SelecaoLicit &dados() { return m_dados; }
    QTabWidget *paginas() const { return m_paginas; }
    QTableView *grdLicitacoes() const { return m_grdLic; }
    QTableView *grdContratos() const { return m_grdCon; }
    QLineEdit *campo(const QString &nome) const; // by object name
    QComboBox *cbModalidade() const { return m_modalidade; }
    QComboBox *cbSituacao() const { return m_situacao; }

public slots:
    void pesquisaLicitacao();
    void pesquisaContrato();
    void desbloqueiaLicitacao();
    void desbloqueiaContrato();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *edicao(const QString &nome, QWidget *pai, int largura = 0);
    QDate data(QLineEdit *ed, bool *ok) const;
    void mostraLicitacoes();
    void mostraContratos();

    Tdm &m_dm;
    SelecaoLicit m_dados;
    QString m_exercicio;
    bool m_aberta = false;
    QTabWidget *m_paginas;
    QTableView *m_grdLic, *m_grdCon;
    QStandardItemModel *m_modLic, *m_modCon;
    QComboBox *m_modalidade, *m_situacao;
};
