/*
 * Opens any registered window by its class name and composes one picture of the main window with
 * everything lying over it. abre() either lets the main window open the class, opens a dialog
 * without blocking, or wraps the widget in an MDI child. imagem() and fechaSobrepostas() share the
 * same bottom-to-top list of windows, one to paint it and the other to close it in reverse.
 */
#include "captura.h"
#include "janelas.h"
#include "principal.h"
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace Captura {

QStringList janelas()
{
    // Sorted so that the order does not depend on how the windows were registered.
    QStringList r = Janelas::registradas();
    r.sort();
    return r;
}

bool abre(TFrmPrincipalRS &principal, Tdm &dm, const QString &classe)
{
    const Janelas::Fabrica fabrica = Janelas::fabrica(classe);
    if (!fabrica) return false;
    // A class that a button opens as a child takes the main window's own route, so it is set up
    // just as a click would do.
    for (const TFrmPrincipalRS::Botao &b : TFrmPrincipalRS::botoes()) {
        if (b.classe == classe && b.como == TFrmPrincipalRS::Como::Filha) {
            principal.abre(classe);
            return true;
        }
    }
    QWidget *w = fabrica(dm, &principal);
    if (!w) return false;
    if (auto *d = qobject_cast<QDialog *>(w)) {
        d->setAttribute(Qt::WA_DeleteOnClose);
        // A window of its own (the preview) covers the main window as it would when maximised.
        if ((d->windowFlags() & Qt::WindowType_Mask) == Qt::Window) d->setGeometry(principal.geometry());
        // open() returns at once, unlike exec(), so the caller can go on to take the picture while
        // the dialog is up.
        d->open();
    } else {
        auto *quadro = new JanelaFilha(w);
        principal.mdi()->addSubWindow(quadro);
        quadro->showMaximized();
        principal.mdi()->setActiveSubWindow(quadro);
    }
    return true;
}

namespace {
// The windows over the main window, the lowest first: the modal one on top of the others.
QList<QWidget *> sobrepostas(QWidget *principal)
{
    QList<QWidget *> r;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != principal && w->isVisible() && !(w->windowType() == Qt::ToolTip)) r << w;
    QWidget *modal = QApplication::activeModalWidget();
    // The stable partition moves the modal window to the end and keeps the others in order; with
    // no modal window nothing moves.
    std::stable_partition(r.begin(), r.end(), [modal](QWidget *w) { return w != modal; });
    return r;
}
}

QImage imagem(QWidget *principal)
{
    QImage base = principal->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&base);
    for (QWidget *w : sobrepostas(principal)) {
        // Screen positions become offsets in the picture: a main window at (100,50) and a dialog
        // at (300,200) give (200,150).
        const QPoint onde = w->geometry().topLeft() - principal->geometry().topLeft();
        const QImage img = w->grab().toImage();
        // A thin frame tells the window from what lies under it.
        p.drawImage(onde, img);
        p.setPen(QColor(60, 60, 60));
        // Dividing by the pixel ratio gives the logical size, so 800 pixels at ratio 2 are 400
        // wide. The one-pixel shift puts the frame just outside the window's image.
        p.drawRect(QRect(onde, img.size() / img.devicePixelRatio()).adjusted(-1, -1, 0, 0));
    }
    p.end();
    return base;
}

void fechaSobrepostas(QWidget *principal)
{
    QList<QWidget *> abertas = sobrepostas(principal);
    // Topmost first, so a modal dialog is closed before the windows it blocks.
    std::reverse(abertas.begin(), abertas.end());
    for (QWidget *w : abertas) {
        // Closing may destroy the window, and the guarded pointer then turns null. One that
        // survives and is still visible, for instance by refusing to close, is hidden.
        QPointer<QWidget> vivo(w);
        if (auto *d = qobject_cast<QDialog *>(w)) d->done(QDialog::Rejected);
        else w->close();
        if (vivo && vivo->isVisible()) vivo->hide();
    }
}

}
