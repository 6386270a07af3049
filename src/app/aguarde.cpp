/*
 * Shows a small frameless window while a long run blocks the program, and keeps the wait cursor on
 * for as long as it is visible. A file-level pointer holds the newest window, so that running code
 * can reach it and send text and progress. The tag and the bar's maximum together decide whether
 * the bar appears, a rule applied on show and again on each progress update. The scope object
 * creates and shows a window, then deletes it, which also gives the cursor back.
 */
#include "aguarde.h"
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Not an owner: the constructor sets it and the destructor clears it.
TfrmAguardeVista *g_atual = nullptr;
}

TfrmAguardeVista::TfrmAguardeVista(QWidget *pai)
    : TForm<QWidget>(pai, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(400, 100);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    auto *figura = new QLabel(this);
    figura->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(40, 40));
    figura->setFixedSize(48, 48);
    m_titulo = new QLabel(QStringLiteral("Aguarde..."), this);
    QFont f = m_titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    m_titulo->setFont(f);
    m_mensagem = new QLabel(QStringLiteral("..."), this);
    m_mensagem->setObjectName(QStringLiteral("lblMensagem"));
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("pbProgresso"));
    m_barra->setTextVisible(false);
    m_barra->setFixedHeight(12);
    m_barra->setVisible(false);

    auto *textos = new QVBoxLayout;
    textos->addWidget(m_titulo);
    textos->addWidget(m_mensagem);
    auto *cima = new QHBoxLayout;
    cima->addWidget(figura);
    cima->addLayout(textos, 1);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(12, 8, 12, 4);
    l->addLayout(cima, 1);
    l->addWidget(m_barra);

    // Subtracting half the window centres it: on a 1920x1080 screen at the origin, (959,539) minus
    // (199,49) puts the corner at (760,490).
    if (QScreen *s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());
    // Set on construction, before the window is shown, and it replaces an earlier window that may
    // still exist.
    g_atual = this;
}

TfrmAguardeVista::~TfrmAguardeVista()
{
    // Once this destructor has run, a hide no longer reaches this class's hideEvent(), so a window
    // destroyed while visible gives its cursor back here.
    if (m_cursor) QApplication::restoreOverrideCursor();
    // A newer window may have taken the pointer; destroying the older one must not clear it.
    if (g_atual == this) g_atual = nullptr;
}

TfrmAguardeVista *TfrmAguardeVista::atual() { return g_atual; }

void TfrmAguardeVista::defineMensagem(const QString &texto)
{
    m_mensagem->setText(texto);
    // repaint() draws at once, because a long run may not return to the event loop for a pending
    // update to be painted.
    if (isVisible()) m_mensagem->repaint();
}

void TfrmAguardeVista::defineProgresso(int posicao, int maximo)
{
    // Reporting progress turns the window into a progress one, even if it was opened without a
    // bar.
    m_tag = TagProgresso;
    m_barra->setMaximum(maximo);
    m_barra->setValue(posicao);
    // While hidden, the values are only stored; showEvent() applies the rule later.
    if (isVisible()) aplicaRegraBarra();
}

void TfrmAguardeVista::aplicaRegraBarra()
{
    if (m_tag == TagProgresso) {
        m_barra->setVisible(m_barra->maximum() > 1);
        m_titulo->setText(QStringLiteral("Aguarde..."));
    } else {
        m_barra->setVisible(false);
    }
}

void TfrmAguardeVista::showEvent(QShowEvent *e)
{
    TForm<QWidget>::showEvent(e);
    // Override cursors form a stack in Qt, so the flag allows one push per showing and matches it
    // with one pop.
    if (!m_cursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursor = true;
    }
    aplicaRegraBarra();
    // Lets the window paint before the caller starts work that blocks the event loop.
    QApplication::processEvents();
}

void TfrmAguardeVista::hideEvent(QHideEvent *e)
{
    TForm<QWidget>::hideEvent(e);
    if (m_cursor) {
        QApplication::restoreOverrideCursor();
        m_cursor = false;
    }
}

// Keys are accepted and dropped, so they do not travel on to a parent widget.
void TfrmAguardeVista::keyPressEvent(QKeyEvent *e) { e->accept(); }
void TfrmAguardeVista::keyReleaseEvent(QKeyEvent *e) { e->accept(); }

AguardeEscopo::AguardeEscopo(const QString &mensagem, bool comProgresso) : m_janela(new TfrmAguardeVista)
{
    m_janela->defineMensagem(mensagem);
    // Set before show() so that showEvent() already sees it. QProgressBar starts with a maximum of
    // 100, so the bar is visible from the first moment.
    if (comProgresso) m_janela->defineTag(TfrmAguardeVista::TagProgresso);
    m_janela->show();
}

AguardeEscopo::~AguardeEscopo() { delete m_janela; }
