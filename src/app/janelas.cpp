/*
 * Keeps window factories in one map by class name, built on first use because static
 * RegistroJanela objects fill it before main; a repeated name replaces the earlier factory.
 */
#include "janelas.h"
#include <QMap>

namespace {
QMap<QString, Janelas::Fabrica> &mapa()
{
    static QMap<QString, Janelas::Fabrica> m;
    return m;
}
}

namespace Janelas {
void registra(const QString &classe, Fabrica f) { mapa().insert(classe, std::move(f)); }
void remove(const QString &classe) { mapa().remove(classe); }
Fabrica fabrica(const QString &classe) { return mapa().value(classe); }
QStringList registradas() { return mapa().keys(); }
}
