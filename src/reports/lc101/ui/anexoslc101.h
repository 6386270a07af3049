#pragma once
// The LC 101 annex menu: two lists (RREO and RGF) of the court's annexes; a click opens the
// annex's window modally, and the entries already opened in this visit carry a mark.
// An entry whose window the program does not have yet is shown disabled.
#include <QWidget>

class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class Tdm;

class TFrmAnexosLC101 : public QWidget {
    Q_OBJECT
public:
    struct Entrada {
        QString anexo;       // "ANEXO II"
        QString descricao;   // "DEMONSTRATIVO DA DESPESA COM PESSOAL"
        QString classe;      // window opened: "TFrmRGF01_ENTE"
    };
    static const QList<Entrada> &entradasRREO();
    static const QList<Entrada> &entradasRGF();

    explicit TFrmAnexosLC101(Tdm &dm, QWidget *pai = nullptr);

    QTabWidget *pgcAnexos() const { return m_abas; }
    QTreeWidget *lvRREO() const { return m_rreo; }
    QTreeWidget *lvRGF() const { return m_rgf; }
    QLabel *lblTitulo() const { return m_titulo; }
    class QPushButton *btnSituacao() const { return m_situacao; }
    // Whether the entry carries the mark of an annex opened in this visit.
    static bool visitado(const QTreeWidgetItem *item);

    // Opens the window of the entry at `posicao` of `lista` (as a click does).
    void abreEntrada(QTreeWidget *lista, int posicao);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QTreeWidget *criaLista(const QString &nome, const QList<Entrada> &entradas);
    QWidget *criaAba(const QString &painel, QTreeWidget *lista);

    Tdm &m_dm;
    QLabel *m_titulo;
    QTabWidget *m_abas;
    QTreeWidget *m_rreo;
    QTreeWidget *m_rgf;
    class QPushButton *m_situacao;
};

// Makes the menu known to the main window (Janelas registry).
void RegistraJanelasLC101();
