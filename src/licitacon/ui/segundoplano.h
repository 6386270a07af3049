#pragma once
// A long piece of work run off the window thread, on database connections of its own (a Tdm
// opened for it), under the wait window: the work's wait line and progress reach the wait
// window, its message boxes are shown by the window thread (the work waits for the answer), and
// a stop request is a flag the work reads through pararSolicitado(). Nothing here knows what the
// work is.
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>

class QThread;
class Tdm;
#include "aguarde.h"

class TrabalhoSegundoPlano : public QObject {
    Q_OBJECT
public:
    using Trabalho = std::function<void(Tdm &dm)>;

    // `origem`: the program's Tdm; the work gets a Tdm of its own on the same installation and
    // user, opened in the work's thread.
    explicit TrabalhoSegundoPlano(Tdm &origem, QObject *pai = nullptr);
    // Asks the work to stop and waits for it (window messages keep flowing meanwhile).
    ~TrabalhoSegundoPlano() override;

    // Starts the work under the wait window; false (nothing started) while one is running.
    bool inicia(Trabalho trabalho, const QString &mensagemInicial = QStringLiteral("..."));
    bool emAndamento() const { return m_thread != nullptr; }
    // The stop request (any thread).
    void solicitaParada() { m_parar = true; }
    bool paradaSolicitada() const { return m_parar; }
    // The wait window while the work runs (nullptr otherwise).
    TfrmAguardeVista *aguarde() const { return m_aguarde; }
    // What ended the last work with an error (null when it ended normally).
    std::exception_ptr erro() const { return m_erro; }

signals:
    // The work's wait line, emitted in the work's thread (before the wait window shows it).
    void etapa(const QString &texto);
    // The work ended (normally, stopped or with an error); the wait window is already closed.
    void terminou();

private:
    void aoTerminar();
    friend class InteracaoTrabalho;

    Tdm &m_origem;
    QThread *m_thread = nullptr;
    QPointer<TfrmAguardeVista> m_aguarde;
    std::atomic<bool> m_parar{false};
    std::exception_ptr m_erro;
};
