/*
 * Turns the site's settings and BRUM.INI into a ready TGoogleAnalytics client, or into none.
 * criaCliente asks endpoint first and stops at an empty address; otherwise it sets program, place,
 * first-open flag and user before handing the client over, so that the first hit already has them.
 */
#include "telemetria.h"
#include "configuracao.h"
#include "funcoes.h"
#include "inifile.h"
#include "tdm.h"
#include <QRandomGenerator>

namespace Telemetria {

QString endpoint()
{
    const Configuracao &c = configuracao();
    if (c.valor(QString::fromLatin1(Config::Telemetria)).trimmed().toUpper() != u"S") return {};
    QString host = c.valor(QString::fromLatin1(Config::TelemetriaHost)).trimmed();
    if (host.isEmpty() || c.valor(QString::fromLatin1(Config::TelemetriaId)).trimmed().isEmpty()) return {};
    // A host that names its scheme keeps it, http included; a bare one gets https. Trailing
    // slashes go, as the path added below brings its own.
    if (!host.contains(QStringLiteral("://"))) host.prepend(QStringLiteral("https://"));
    while (host.endsWith(u'/')) host.chop(1);
    return host + QStringLiteral("/g/collect");
}

std::unique_ptr<TGoogleAnalytics> criaCliente(Tdm &dm)
{
    const QString url = endpoint();
    if (url.isEmpty()) return nullptr;
    try {
        const Configuracao &c = configuracao();
        auto cliente = std::make_unique<TGoogleAnalytics>(c.valor(QString::fromLatin1(Config::TelemetriaId)).trimmed(), url);
        cliente->AppInfo(QStringLiteral("VOLMA"), VersaoPrograma());

        // Place and first open from section analytics, written first on a new computer.
        const QString secao = QStringLiteral("analytics");
        TIniFile ini(dm.PastaIni() + QStringLiteral("BRUM.INI"));
        // Writes only when the key is missing, then reads back, so a value already in the file
        // wins over the one passed in.
        const auto garante = [&](const QString &chave, const QString &valor) {
            if (!ini.valueExists(secao, chave)) ini.writeString(secao, chave, valor);
            return ini.readString(secao, chave);
        };
        QString cidade, estado, pais, sal = c.valor(QString::fromLatin1(Config::TelemetriaSal));
        bool primeira = false;
        try {
            cidade = garante(QStringLiteral("cidade"), dm.Cadcli().CIDADE());
            estado = garante(QStringLiteral("estado"), dm.Cadcli().Estado());
            pais = garante(QStringLiteral("pais"), QStringLiteral("Brasil"));
            if (!ini.valueExists(secao, QStringLiteral("first_open"))) {
                // Written before primeira is set: if the write throws, this run does not count as
                // a first open.
                ini.writeString(secao, QStringLiteral("first_open"), QStringLiteral("N"));
                primeira = true;
            } else {
                primeira = ini.readString(secao, QStringLiteral("first_open")).trimmed().toUpper() == u"S";
            }
            // One salt per installation unless the site gives one: the same user keeps one ID.
            if (sal.isEmpty()) {
                // Two 64-bit numbers in hex, at most 32 digits because leading zeros are not
                // padded. It is discarded when the file already holds a salt.
                const QString novo = QString::number(QRandomGenerator::system()->generate64(), 16)
                                     + QString::number(QRandomGenerator::system()->generate64(), 16);
                sal = garante(QStringLiteral("sal"), novo);
            }
        } catch (const std::exception &) {
            // A file that cannot be written: the run goes on with what was read.
            cidade = ini.readString(secao, QStringLiteral("cidade"), dm.Cadcli().CIDADE());
            estado = ini.readString(secao, QStringLiteral("estado"), dm.Cadcli().Estado());
            pais = ini.readString(secao, QStringLiteral("pais"), QStringLiteral("Brasil"));
        }
        cliente->Local(cidade, estado, pais).PrimeiraAbertura(primeira);
        // Still empty, for instance, when the file failed before a salt was stored. A random one
        // serves this run only, so the user's ID changes with the next.
        if (sal.isEmpty()) sal = QString::number(QRandomGenerator::system()->generate64(), 16);
        try {
            cliente->UserID(dm.usuario.login, sal);
        } catch (const std::exception &) {
            // With an empty login envia drops each hit, so the client exists but stays silent.
            cliente->UserID(QString(), sal);
        }
        return cliente;
    } catch (const std::exception &) {
        return nullptr;
    }
}

}
