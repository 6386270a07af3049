#pragma once
// The program's own window base class: on every show it reports a page view to the usage
// telemetry (unless the class is excluded) and limits the resource-link code edit to the
// four characters of VINCODIGO.
#include <QDialog>
#include <QShowEvent>
#include <QString>
#include <QStringList>
#include <functional>

// Modal results, numbered as the host suite's windows number them (Ok = QDialog::Accepted).
namespace Resultado {
inline constexpr int Nenhum = 0;
inline constexpr int Ok = 1;
inline constexpr int Cancelar = 2;
}

namespace JanelaBase {
// What the base class does after a window derived from it was shown.
void aoMostrar(QWidget *janela);
// Page view of the usage telemetry (page and title). Without a hook set nothing happens.
using GanchoTelemetria = std::function<void(const QString &pagina, const QString &titulo)>;
void defineGanchoTelemetria(GanchoTelemetria gancho);
// Classes that report no page view: the program's own passing windows and the other
// modules' windows of the suite (a site setting).
QStringList janelasSemTelemetria();
// Names of the resource-link code edit, in the order they are looked for.
const QStringList &nomesEditVinculo();
}

template <class Base>
class TForm : public Base {
public:
    using Base::Base;

protected:
    void showEvent(QShowEvent *e) override
    {
        Base::showEvent(e);
        if (!e->spontaneous()) JanelaBase::aoMostrar(this);
    }
};

// A dialog whose cancel (button, Esc, close box) gives Resultado::Cancelar, so that a result
// of 0 keeps meaning "not shown" (MostraComFundo).
class DialogoVolma : public QDialog {
    Q_OBJECT
public:
    explicit DialogoVolma(QWidget *pai = nullptr, Qt::WindowFlags f = {}) : QDialog(pai, f) {}
    void reject() override { done(Resultado::Cancelar); }
};
