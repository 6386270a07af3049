/*
 * Resolves site settings by key, whatever the case of the key. carregar() fills one layer from the
 * INI file and define() another, and valor() looks through the layers on each call, from the most
 * specific down to padroes(). Environment variables and secret files are read at lookup time, so a
 * change there shows without a reload.
 */
#include "configuracao.h"
#include "inifile.h"
#include <QDir>
#include <QFile>

namespace {
// Matches the two password keys but not their _ARQUIVO variants, so the path of a secret file may
// stand in the INI while the password itself is skipped.
bool ehSegredo(const QString &k) { return k == QLatin1String(Config::SenhaBanco) || k == QLatin1String(Config::SenhaAdministrador); }
}

QMap<QString, QString> Configuracao::padroes()
{
    return {
        {QString::fromLatin1(Config::UsuarioBanco), QStringLiteral("DUREZOV8")},
        {QString::fromLatin1(Config::SenhaBanco), QString()},
        {QString::fromLatin1(Config::UsuarioAdministrador), QStringLiteral("SYSDBA")},
        {QString::fromLatin1(Config::SenhaAdministrador), QString()},
        {QString::fromLatin1(Config::ContatoSuporte), QStringLiteral("o suporte técnico")},
        {QString::fromLatin1(Config::DominioInterno), QStringLiteral("KARVON")},
        {QString::fromLatin1(Config::ModuloServidor), QStringLiteral("BRUMSERVIDOR")},
        {QString::fromLatin1(Config::MunicipiosEmpenhoPorEntidade), QString()},
        {QString::fromLatin1(Config::MunicipiosRubricaZeroFinal), QString()},
        {QString::fromLatin1(Config::ProgramaPrincipal), QStringLiteral("BRUM.EXE")},
        {QString::fromLatin1(Config::ProgramaScripts), QStringLiteral("BRUMSCRIPTS.EXE")},
        {QString::fromLatin1(Config::NomeTribunal), QStringLiteral("Tribunal de Contas do Estado")},
        {QString::fromLatin1(Config::DepartamentoContabil), QStringLiteral("Karvon Contabilidade")},
        {QString::fromLatin1(Config::JanelasSemTelemetria), QString()},
        {QString::fromLatin1(Config::Telemetria), QStringLiteral("N")},
        {QString::fromLatin1(Config::TelemetriaId), QString()},
        {QString::fromLatin1(Config::TelemetriaHost), QString()},
        {QString::fromLatin1(Config::TelemetriaSal), QString()},
    };
}

void Configuracao::carregar(const QString &pasta)
{
    m_pasta = pasta;
    // Loading again replaces the file layer entirely; values set through define() stay and still
    // win.
    m_arquivo.clear();
    TIniFile ini(QDir(pasta).filePath(QStringLiteral("VOLMACONFIG.INI")));
    for (const QString &k : ini.readSection(QStringLiteral("CONFIG"))) {
        const QString chave = k.toUpper();
        if (ehSegredo(chave)) continue;
        m_arquivo[chave] = ini.readString(QStringLiteral("CONFIG"), k);
    }
}

// The order is define(), environment, then for ordinary keys the INI and the default. Secrets take
// a separate branch that never looks up their own key in the INI.
QString Configuracao::valor(const QString &chaveBruta) const
{
    const QString chave = chaveBruta.toUpper();
    if (m_definidos.contains(chave)) return m_definidos.value(chave);
    const QByteArray env = qgetenv(("VOLMA_" + chave).toLatin1().constData());
    // isNull() tells an unset variable from an empty one: a variable set to nothing still
    // overrides the file.
    if (!env.isNull()) return QString::fromUtf8(env);
    if (ehSegredo(chave)) {
        // A file with the secret alone, readable by whoever should know it.
        QString arq = QString::fromUtf8(qgetenv(("VOLMA_" + chave + "_ARQUIVO").toLatin1().constData()));
        // The environment's path wins over the one in the INI.
        if (arq.isEmpty()) arq = m_arquivo.value(chave + QStringLiteral("_ARQUIVO"));
        if (!arq.isEmpty()) {
            QFile f(arq);
            // Trimming drops the line end that editors leave after a password. If the file cannot
            // be opened, no error is raised and the default is returned.
            if (f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll()).trimmed();
        }
        return padroes().value(chave);
    }
    if (m_arquivo.contains(chave)) return m_arquivo.value(chave);
    return padroes().value(chave);
}

QStringList Configuracao::lista(const QString &chave) const
{
    QStringList r;
    // Blank items vanish: "A, ,B" gives A and B.
    for (const QString &p : valor(chave).split(u',', Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty()) r << p.trimmed();
    return r;
}

Configuracao &configuracao()
{
    static Configuracao c;
    return c;
}
