#pragma once
// The user-interaction interface of the desktop program: message boxes, the wait window's
// message line and progress bar, and the stop request of the window that runs the work.
#include "interacao.h"
#include <QApplication>
#include <functional>

class QMessageBox;

class InteracaoGui : public Interacao {
public:
    void mensagem(const QString &texto, TipoMensagem tipo, const QString &titulo) override;
    bool confirma(const QString &texto, const QString &titulo) override;
    bool confirmaPadraoNao(const QString &texto, const QString &titulo) override;
    // Both act on the wait window that is open (TfrmAguardeVista::atual()), if any, and let
    // the windows paint.
    void aguarde(const QString &texto) override;
    void progresso(int posicao, int maximo) override;
    // Lets pending clicks through (the "Cancelar" of a work window) before answering.
    bool pararSolicitado() override;

    void solicitaParada() { m_parar = true; }
    void limpaParada() { m_parar = false; }

    // The box as it is shown (for the tests that inspect one).
    static void preparaCaixa(QMessageBox &caixa, const QString &texto, TipoMensagem tipo, const QString &titulo);
    // Carriage returns of the messages become line breaks.
    static QString quebras(QString texto);

private:
    bool m_parar = false;
};

// The application object: errors escaping an event handler reach the application-wide
// handler (AppException) instead of ending the program. ErroFinalizacao ends the program
// (its reason was shown already).
class AplicacaoVolma : public QApplication {
public:
    AplicacaoVolma(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;
};

// Ends the whole program (after a successful export run or accounting-sequence numbering):
// every event loop, modal ones included, returns. A test may put its own action in.
void EncerraPrograma();
void defineEncerramento(std::function<void()> acao);
