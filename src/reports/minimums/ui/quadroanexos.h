#pragma once
// What the three constitutional-minimum windows share: the entity box with its lookup, the
// period "De:" / "Até:" and the list of annexes, whose entries get a mark once printed.
// A click on an entry checks the request and asks the window to print it.
#include "modelo.h"
#include "relminimos.h"
#include <QWidget>
#include <functional>

class CampoEmpresa;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Tdm;

class QuadroAnexos : public QWidget {
    Q_OBJECT
public:
    QuadroAnexos(Tdm &dm, const QStringList &anexos, QWidget *pai = nullptr);

    CampoEmpresa *campoEmpresa() const { return m_empresa; }
    QLineEdit *edEmpresa() const;
    QLineEdit *edDe() const { return m_de; }
    QLineEdit *edAte() const { return m_ate; }
    QTreeWidget *lvAnexos() const { return m_lista; }
    // Shows the selected annex (as a click or Enter on it does).
    QPushButton *btnVisualizar() const { return m_visualizar; }

    // The entity and period this user asked for last (kept in the user's settings file), and
    // keeping the ones in the boxes.
    void restauraEscolhas();
    void guardaEscolhas();
    // The file name the preview proposes: report, entity and period.
    static QString nomeArquivo(const QString &titulo, const minimos::PedidoAnexo &pedido, const QString &ano);

    // Shows the name of the code already in the box (no search for an unknown one).
    void mostraNomeEntidade();
    // The request as typed. On a bad date, an inverted period or an unknown entity: the
    // message, the focus on the field, and nullopt.
    std::optional<minimos::PedidoAnexo> pedido();
    // Checks the request, computes the report under the wait window, prints it and marks the
    // entry. False when nothing was printed (the user was told why).
    bool imprime(int posicao, const std::function<rel::Relatorio(const minimos::PedidoAnexo &)> &monta);
    void marcaVisitado(int posicao);
    static bool visitado(const QTreeWidgetItem *item);

    // A typed date: null when empty; nullopt when it is not a date.
    static std::optional<QDate> leData(const QString &texto);

signals:
    // An entry of the list was chosen (by click or Enter).
    void anexoEscolhido(int posicao);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Tdm &m_dm;
    CampoEmpresa *m_empresa;
    QLineEdit *m_de;
    QLineEdit *m_ate;
    QTreeWidget *m_lista;
    QPushButton *m_visualizar;
};

