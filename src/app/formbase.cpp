/*
 * Does the shared work of each window show that comes from the program: aoMostrar reports the
 * class name through the telemetry hook, then looks for the code edit among the window's children
 * and limits its length. The hook is one function-local object, set through defineGanchoTelemetria
 * and empty until then.
 */
#include "formbase.h"
#include "configuracao.h"
#include <QLineEdit>
#include <QMetaProperty>

namespace {
JanelaBase::GanchoTelemetria &gancho()
{
    static JanelaBase::GanchoTelemetria g;
    return g;
}
}

namespace JanelaBase {

void defineGanchoTelemetria(GanchoTelemetria g) { gancho() = std::move(g); }

QStringList janelasSemTelemetria()
{
    QStringList r{QStringLiteral("TfrmAguardeVista"), QStringLiteral("TFrmFundo"),  QStringLiteral("TFrmFundo2"),
                  QStringLiteral("TFrmFundo3"),       QStringLiteral("TFrmFundo4"), QStringLiteral("TFrmFundo5"),
                  QStringLiteral("TFrmPesquisaEmpresa")};
    r += configuracao().lista(QString::fromLatin1(Config::JanelasSemTelemetria));
    return r;
}

const QStringList &nomesEditVinculo()
{
    static const QStringList n{QStringLiteral("EDITVINCCOD"), QStringLiteral("EDTVC"), QStringLiteral("EDVINCOD"),
                               QStringLiteral("EDVINCODIGO"), QStringLiteral("EDTVINCODIGO")};
    return n;
}

void aoMostrar(QWidget *janela)
{
    // The backdrops share one class; each level reports under its own name.
    const QVariant nomeClasse = janela->property("classeJanela");
    const QString classe = nomeClasse.isValid() ? nomeClasse.toString() : QString::fromLatin1(janela->metaObject()->className());
    // Without a hook the test stops at its first half, so the exclusion list, which reads the
    // configuration, is not built.
    if (gancho() && !janelasSemTelemetria().contains(classe)) gancho()(classe, classe);

    // Component names are compared as the suite compares them: without regard to case.
    const QList<QObject *> filhos = janela->findChildren<QObject *>();
    // The order of the names outranks the order of the children, and the first match ends the
    // search: with both EDTVC and EDITVINCCOD present, only EDITVINCCOD is limited.
    for (const QString &nome : nomesEditVinculo()) {
        for (QObject *o : filhos) {
            if (o->objectName().compare(nome, Qt::CaseInsensitive) != 0) continue;
            const QMetaObject *mo = o->metaObject();
            const int i = mo->indexOfProperty("maxLength");
            if (i >= 0 && mo->property(i).isWritable()) o->setProperty("maxLength", 4);
            return;
        }
    }
}
}
