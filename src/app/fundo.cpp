/*
 * Runs a dialog modally above a dimmed, frameless backdrop, up to five deep. MostraComFundo takes
 * the lowest free level and runs the backdrop's exec(); its show event starts a one-shot timer,
 * which runs the presented dialog in a nested exec() and then ends the backdrop with the same
 * result. The levels in use sit in one unlocked array shared by every call, so this belongs to the
 * GUI thread.
 */
#include "fundo.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <array>

namespace {
std::array<bool, TFrmFundo::Niveis> g_ocupado{};

// Marks a level in use for the life of the object.
struct Ocupa {
    explicit Ocupa(int i) : i(i) { g_ocupado[size_t(i)] = true; }
    ~Ocupa() { g_ocupado[size_t(i)] = false; }
    int i;
};
}

TFrmFundo::TFrmFundo(int nivel, QDialog *apresentada)
    : TForm<DialogoVolma>(nullptr, Qt::Dialog | Qt::FramelessWindowHint), m_nivel(nivel), m_apresentada(apresentada)
{
    const QString classe = nivel == 1 ? QStringLiteral("TFrmFundo") : QStringLiteral("TFrmFundo%1").arg(nivel);
    setProperty("classeJanela", classe);
    setObjectName(classe);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(83, 83, 83));
    setPalette(p);
    setWindowOpacity(200.0 / 255.0);

    QScreen *tela = QGuiApplication::primaryScreen();
    QRect area = tela ? tela->availableGeometry() : QRect();
    if (area.isEmpty() && tela) area = tela->geometry();
    if (area.isEmpty()) area = QRect(0, 0, 800, 600);
    setGeometry(QRect(QPoint(0, 0), area.size()));

    m_timer.setSingleShot(true);
    m_timer.setInterval(nivel <= 3 ? 100 : 50);
    connect(&m_timer, &QTimer::timeout, this, &TFrmFundo::apresenta);
}

int TFrmFundo::niveisEmUso()
{
    int n = 0;
    for (bool o : g_ocupado) n += o ? 1 : 0;
    return n;
}

void TFrmFundo::showEvent(QShowEvent *e)
{
    TForm<DialogoVolma>::showEvent(e);
    if (!e->spontaneous()) m_timer.start();
}

void TFrmFundo::closeEvent(QCloseEvent *e)
{
    // Alt+F4 and the like: the backdrop never closes by itself.
    e->ignore();
}

void TFrmFundo::apresenta()
{
    m_timer.stop();
    int resultado = Resultado::Nenhum;
    try {
        if (m_apresentada) {
            resultado = m_apresentada->exec();
            m_tag = m_apresentada->property("tag").toInt();
        }
    } catch (...) {
        resultado = Resultado::Nenhum;
    }
    // Must be reached even after an exception: closeEvent and reject() do not end the backdrop's
    // loop, so it would stay up.
    done(resultado);
}

int MostraComFundo(QDialog *janela)
{
    int livre = -1;
    for (int i = 0; i < TFrmFundo::Niveis; ++i)
        if (!g_ocupado[size_t(i)]) {
            livre = i;
            break;
        }
    if (livre < 0 || !janela) return Resultado::Nenhum;
    // Declared before the backdrop so that it is destroyed after it: the level becomes free only
    // once the window is gone.
    Ocupa ocupa(livre);
    TFrmFundo fundo(livre + 1, janela);
    return fundo.exec();
}
