#pragma once
// Driving modal windows from a test: the next modal window that appears is handed to a
// callback (which accepts, cancels or inspects it).
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

// Calls `acao` with the next modal window other than `alem` (polling the event loop).
void quandoModal(std::function<void(QWidget *)> acao, QWidget *alem = nullptr);

// Closes any modal window left open for too long and fails the running test.
class VigiaModais : public QObject {
public:
    VigiaModais();

private:
    QTimer m_timer;
    QWidget *m_visto = nullptr;
    int m_voltas = 0;
};

// Clicks the button with this text inside a window (mnemonic '&' ignored).
bool clicaBotao(QWidget *janela, const QString &texto);

// Types text key by key, accented letters included (QTest::keyClicks takes ASCII only).
void digitaTexto(QWidget *alvo, const QString &texto);
