#pragma once
// "Pesquisa Fornecedor": finds suppliers (DESFOR) by parts of the name (";" separates parts
// that may stand anywhere after the first) or by CNPJ/CPF; the caller reads codif() of the
// confirmed row.
#include "formbase.h"

class Conexao;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

class TFrmpesqFor : public TForm<DialogoVolma> {
    Q_OBJECT
public:
    explicit TFrmpesqFor(Conexao &c, QWidget *pai = nullptr);

    QLineEdit *edNome() const { return m_nome; }
    QLineEdit *edCnpj() const { return m_cnpj; }
    QPushButton *btnProcurar() const { return m_procurar; }
    QPushButton *btnIncluir() const { return m_incluir; }
    QTableView *grade() const { return m_grade; }
    int linhas() const;
    // CODIF of the current row; 0 when none.
    int codif() const;

    // The name patterns of a typed text, in order ("ab;cd" gives "AB%", "%CD%").
    static QStringList padroesNome(const QString &texto);
    // A CNPJ/CPF as typed: empty when valid (then `formatado` holds it reshaped), else the message.
    static QString confereDocumento(const QString &digitos, QString *formatado);

public slots:
    void procurar();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool saiDocumento();

    Conexao &m_c;
    QLineEdit *m_nome, *m_cnpj;
    QPushButton *m_procurar, *m_incluir, *m_ok, *m_voltar;
    QTableView *m_grade;
    QStandardItemModel *m_modelo;
    QSortFilterProxyModel *m_ordenado;
    bool m_conferindo = false;
};
