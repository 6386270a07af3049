/*
 * Remembers choices per login in one INI section by building the login into each key, so several
 * logins share the file; reading and writing form the key the same way and open the file anew on
 * each call.
 */
#include "preferencias.h"
#include "inifile.h"
#include <QDir>
#include <QStandardPaths>

namespace {
const QString Secao = QStringLiteral("PREFERENCIAS");

QString chaveDe(const QString &login, const QString &chave)
{
    QString l = login.trimmed().toUpper();
    if (l.isEmpty()) l = QStringLiteral("USUARIO");
    // These characters are INI syntax and would break the key. Login " ana=x " with key "COR"
    // gives "ANA_X_COR"; a blank login gives "USUARIO_COR".
    l.replace(u'=', u'_').replace(u'[', u'_').replace(u']', u'_');
    return l + u'_' + chave;
}
}

QString ArquivoPreferenciasUsuario()
{
    const QString appdata = QString::fromLocal8Bit(qgetenv("APPDATA"));
    const QString base = !appdata.isEmpty() ? appdata : QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("Karvon/BRUM_8/VOLMAPARAM.INI"));
}

QString LePreferencia(const QString &login, const QString &chave)
{
    return TIniFile(ArquivoPreferenciasUsuario()).readString(Secao, chaveDe(login, chave));
}

bool GravaPreferencia(const QString &login, const QString &chave, const QString &valor)
{
    try {
        TIniFile ini(ArquivoPreferenciasUsuario());
        // Skips rewriting an unchanged value. valueExists is needed because a missing key also
        // reads as empty, so an empty value would otherwise never be stored.
        if (ini.readString(Secao, chaveDe(login, chave)) == valor && ini.valueExists(Secao, chaveDe(login, chave))) return true;
        ini.writeString(Secao, chaveDe(login, chave), valor);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
