#pragma once
// The main window TFrmPrincipalRS: a maximised frame for the work windows, the banner band with
// "Sair", the bar of collapsible button groups and the five-panel status bar.
#include "formbase.h"
#include <QList>
#include <QMainWindow>
#include <QMdiSubWindow>

class QLabel;
class QMdiArea;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class Tdm;

// A vertical bar of button groups; at most one group is open; all start closed.
class BarraGrupos : public QWidget {
    Q_OBJECT
public:
    explicit BarraGrupos(QWidget *pai = nullptr);
    int adicionaGrupo(const QString &titulo);
    QPushButton *adicionaBotao(int grupo, const QString &nome, const QString &texto);
    int quantidade() const { return int(m_grupos.size()); }
    QToolButton *cabecalho(int grupo) const { return m_grupos.at(grupo).cabecalho; }
    QWidget *conteudo(int grupo) const { return m_grupos.at(grupo).conteudo; }
    // Opens one group (closing the others); opening the open group closes it.
    void alterna(int grupo);
    int grupoAberto() const; // -1 when all are closed
    int grupoDoBotao(const QWidget *botao) const;

private:
    struct Grupo {
        QToolButton *cabecalho;
        QWidget *conteudo;
        QVBoxLayout *layout;
    };
    QList<Grupo> m_grupos;
    QVBoxLayout *m_layout;
};

// The frame of one work window; the work window is released when it closes.
class JanelaFilha : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit JanelaFilha(QWidget *conteudo);

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    // Esc in a work window closes that window (and only it).
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool m_fechando = false;
};

class TFrmPrincipalRS : public TForm<QMainWindow> {
    Q_OBJECT
public:
    enum class Como { Filha, Modal, Fundo };
    struct Botao {
        QString grupo;  // caption of the group
        QString nome;   // object name of the button
        QString texto;  // caption of the button
        QString dica;   // hint ("\r" is a line break)
        QString classe; // window it opens
        Como como;
    };
    // The navigation, top to bottom.
    static const QList<Botao> &botoes();
    static QString dicaIndisponivel() { return QStringLiteral("Disponível em uma próxima versão"); }

    explicit TFrmPrincipalRS(Tdm &dm, QWidget *pai = nullptr);

    QMdiArea *mdi() const { return m_mdi; }
    BarraGrupos *barra() const { return m_barra; }
    QPushButton *btnSair() const { return m_sair; }
    QPushButton *botao(const QString &nome) const;
    QLabel *painel(int i) const { return m_paineis.at(i); }
    // The work window open inside the frame (the one "Sair" closes), or nullptr.
    QMdiSubWindow *janelaFilha() const;

public slots:
    // Closes the open work window, or the program when none is open.
    void sair();
    void abre(const QString &classe);

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void aoMostrarPrimeiraVez();
    void abreFilha(const Botao &b);
    void abreModal(const Botao &b, bool comFundo);

    Tdm &m_dm;
    QMdiArea *m_mdi;
    BarraGrupos *m_barra;
    QPushButton *m_sair;
    QList<QLabel *> m_paineis;
    QList<QPushButton *> m_botoes;
    bool m_mostrada = false;
};
