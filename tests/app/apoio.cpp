/*
 * Lets a test act while a modal window holds it in a nested event loop. Timers still fire there,
 * so quandoModal must be called before the code that opens the window, and VigiaModais can close
 * one that nobody answered. The click and typing helpers send events straight to the widgets.
 */
#include "apoio.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

void quandoModal(std::function<void(QWidget *)> acao, QWidget *alem)
{
    auto *t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, acao, alem] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m == alem || !m->isVisible()) return;
        // Stopped before the wait and acao, which may both run the event loop; a further tick
        // there would call acao twice.
        t->stop();
        t->deleteLater();
        (void)QTest::qWaitForWindowExposed(m);
        acao(m);
    });
    t->start();
}

VigiaModais::VigiaModais()
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m != m_visto) {
            m_visto = m;
            m_voltas = 0;
            return;
        }
        // The tick that first sees a window sets the count to 0, so the failure comes on the
        // twentieth tick after it, about 20 seconds later.
        if (++m_voltas < 20) return;
        ADD_FAILURE() << "janela modal sem resposta: " << qPrintable(m->windowTitle()) << " / " << m->metaObject()->className();
        if (auto *d = qobject_cast<QDialog *>(m)) d->done(0);
        else m->close();
        m_visto = nullptr;
    });
    m_timer.start();
}

bool clicaBotao(QWidget *janela, const QString &texto)
{
    for (QAbstractButton *b : janela->findChildren<QAbstractButton *>()) {
        if (QString(b->text()).remove(u'&') == QString(texto).remove(u'&')) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    }
    return false;
}

void digitaTexto(QWidget *alvo, const QString &texto)
{
    for (const QChar ch : texto) {
        // The character travels in the event's text, so no key code is needed for letters such as
        // ã.
        QKeyEvent aperta(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(alvo, &aperta);
        QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(alvo, &solta);
    }
}
