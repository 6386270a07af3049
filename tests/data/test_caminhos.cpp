/*
 * Pins down how a Tdm turns the keys of BRUM.INI into database folders, which folder it uses for
 * the INI itself, and how it reports databases that are absent. The path cases go through one
 * helper, which writes a new INI, builds a Tdm on that folder and asks for a single code. The
 * terminal-mode test works the other way round: it keeps one Tdm alive while the INI contents, the
 * file times and the APPDATA variable change around it. The last test uses the databases prepared
 * by BancoTeste instead of an empty temporary folder.
 */
#include "bancoteste.h"
#include "erros.h"
#include "inifile.h"
#include "tdm.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct Ini { QMap<QString, QString> chaves; };

QString caminho(const QString &pasta, const QMap<QString, QString> &chaves, const QString &codigo)
{
    // writeString only sets the keys it is given, so an INI left by the previous case would leak
    // into this one. The local cases run after the Linux server ones, and a leftover Servidor key
    // would turn them into server cases.
    QFile::remove(pasta + QStringLiteral("/BRUM.INI"));
    TIniFile ini(pasta + QStringLiteral("/BRUM.INI"));
    for (auto it = chaves.begin(); it != chaves.end(); ++it) ini.writeString(QStringLiteral("BRUM"), it.key(), it.value());
    // The Tdm receives only the folder, and ini is still in scope here, so the values written
    // above must already be visible to a second reader.
    Tdm dm(pasta);
    return dm.CaminhoBase(codigo);
}
}

TEST(CaminhoBase, ModosServidorELocal)
{
    QTemporaryDir d;
    const QString ws = d.path() + QStringLiteral("/Y/");
    const QMap<QString, QString> servidorWin{{QStringLiteral("Ano"), QStringLiteral("2024")},
                                            {QStringLiteral("Servidor"), QStringLiteral("srv01")},
                                            {QStringLiteral("Caminho_Base_Dados"), QStringLiteral("C:\\Karvon\\BRUM_8\\Cidade\\")},
                                            {QStringLiteral("Diretorio_Servidor"), ws}};
    // Starts from the Windows keys and overrides three. SO_Servidor switches the separator of the
    // B paths from backslash to slash, and the port in "srv01/3050" must come through unchanged
    // before the colon.
    QMap<QString, QString> servidorLinux = servidorWin;
    servidorLinux[QStringLiteral("SO_Servidor")] = QStringLiteral("LINUX");
    servidorLinux[QStringLiteral("Servidor")] = QStringLiteral("srv01/3050");
    servidorLinux[QStringLiteral("Caminho_Base_Dados")] = QStringLiteral("/dados/brum_8/cidade/");
    const QMap<QString, QString> local{{QStringLiteral("Ano"), QStringLiteral("2024")},
                                       {QStringLiteral("SO_Servidor"), QStringLiteral("LINUX")},
                                       {QStringLiteral("Caminho_Base_Dados"), QStringLiteral("/var/brum/")},
                                       {QStringLiteral("Diretorio_Servidor"), QStringLiteral("Z:\\")}};

    // The cases point at the maps above instead of copying them, so the maps must outlive the
    // table.
    struct Caso { const QMap<QString, QString> *ini; const char *codigo; QString esperado; };
    const Caso casos[] = {
        {&servidorWin, "D", ws + QStringLiteral("ARQ2024\\")},
        {&servidorWin, "b", QStringLiteral("srv01:C:\\Karvon\\BRUM_8\\Cidade\\ARQ2024\\")},
        {&servidorWin, "DA2", ws + QStringLiteral("ARQ2022\\")},
        {&servidorWin, "DA", ws + QStringLiteral("ARQ2023\\")},
        {&servidorWin, "BA", QStringLiteral("srv01:C:\\Karvon\\BRUM_8\\Cidade\\ARQ2023\\")},
        {&servidorWin, "TB", QStringLiteral("srv01:C:\\Karvon\\BRUM_8\\TABDEF\\")},
        {&servidorLinux, "B", QStringLiteral("srv01/3050:/dados/brum_8/cidade/ARQ2024/")},
        {&servidorLinux, "BA3", QStringLiteral("srv01/3050:/dados/brum_8/cidade/ARQ2021/")},
        {&servidorLinux, "TB", QStringLiteral("srv01/3050:/dados/brum_8/TABDEF/")},
        // local mode: every code is a path below the data root, D with the server separator too
        {&local, "D", QStringLiteral("/var/brum/ARQ2024/")},
        {&local, "B", QStringLiteral("/var/brum/ARQ2024/")},
        {&local, "DA1", QStringLiteral("/var/brum/ARQ2023/")},
        {&local, "BA2", QStringLiteral("/var/brum/ARQ2022/")},
        {&local, "TD", QStringLiteral("/var/brum/TABDEF/")},
        {&local, "tb", QStringLiteral("/var/brum/TABDEF/")},
    };
    for (const auto &c : casos)
        EXPECT_EQ(caminho(d.path(), *c.ini, QString::fromLatin1(c.codigo)), c.esperado) << c.codigo;

    // TD in server mode: the workstation-side reference folder, created when missing.
    QMap<QString, QString> comRef = servidorWin;
    comRef[QStringLiteral("Diretorio_Servidor")] = d.path() + QStringLiteral("/mapa/BRUM_8/cidade/");
    EXPECT_EQ(caminho(d.path(), comRef, QStringLiteral("TD")), d.path() + QStringLiteral("/mapa/BRUM_8\\TABDEF\\"));
    // The returned text ends in backslashes, but the folder is looked up with slashes. On a system
    // where a backslash is an ordinary character, this passes only if the separators are converted
    // before the folder is created.
    EXPECT_TRUE(QDir(d.path() + QStringLiteral("/mapa/BRUM_8/TABDEF")).exists());
}

TEST(CaminhoBase, ConfiguracaoRuim)
{
    QTemporaryDir d;
    // Must come before the first caminho call, which would leave a BRUM.INI in this folder.
    // Building the Tdm without an INI does not throw; the error comes from CaminhoBase.
    Tdm semIni(d.path());
    EXPECT_THROW(semIni.CaminhoBase(QStringLiteral("B")), ErroApp);
    EXPECT_THROW(caminho(d.path(), {{QStringLiteral("Ano"), QStringLiteral("20x4")}}, QStringLiteral("B")), ErroApp);
    EXPECT_THROW(caminho(d.path(), {{QStringLiteral("Ano"), QStringLiteral("2024")}}, QStringLiteral("X")), ErroApp);
    // A folder that cannot be created.
    QFile bloqueio(d.path() + QStringLiteral("/arquivo"));
    // A plain file stands where a parent folder is needed. TD turns arquivo/x/ into a TABDEF
    // folder below arquivo, and no folder can be created under a regular file, whatever the user's
    // permissions.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    try {
        caminho(d.path(), {{QStringLiteral("Ano"), QStringLiteral("2024")}, {QStringLiteral("Servidor"), QStringLiteral("s")},
                           {QStringLiteral("Diretorio_Servidor"), d.path() + QStringLiteral("/arquivo/x/")}},
                QStringLiteral("TD"));
        FAIL() << "sem erro";
    } catch (const ErroApp &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Não é possível criar o diretório: "))) << qPrintable(e.mensagem());
    }
}

TEST(PastaIni, ModoTerminalCopiaUmaVez)
{
    QTemporaryDir d;
    // The folder above exe names the user's copy, with the space replaced: "Cidade Nova" becomes
    // Cidade_Nova in the expected path.
    const QString prog = d.path() + QStringLiteral("/Cidade Nova/exe");
    QDir().mkpath(prog);
    TIniFile ini(prog + QStringLiteral("/BRUM.INI"));
    ini.writeString(QStringLiteral("BRUM"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("S"));
    ini.writeString(QStringLiteral("BRUM"), QStringLiteral("TERMINAL_SERVICES_INSTALL_KARVON_CIDADE_BRUM_EXES"), QStringLiteral("S"));
    ini.writeString(QStringLiteral("BRUM"), QStringLiteral("Ano"), QStringLiteral("2024"));
    // A null result means the variable was not set, which differs from set but empty; the end of
    // the test uses this to choose between unsetting and restoring it.
    const QByteArray appdataAntes = qgetenv("APPDATA");
    qputenv("APPDATA", (d.path() + QStringLiteral("/appdata")).toLocal8Bit());

    Tdm dm(prog);
    const QString esperado = d.path() + QStringLiteral("/appdata/Karvon/Cidade_Nova/BRUM_8/");
    EXPECT_EQ(dm.PastaIni(), esperado);
    EXPECT_TRUE(QFile::exists(esperado + QStringLiteral("BRUM.INI")));
    // A later edit of the program-folder file reaches the user's copy (a new exercise, a moved
    // server); a copy newer than the central file is the user's own and stays.
    ini.writeString(QStringLiteral("BRUM"), QStringLiteral("Ano"), QStringLiteral("2030"));
    // Sets the modification time relative to now; the file has to be open for setFileTime to work.
    // A failed ASSERT leaves only the lambda, so the test still goes on to restore APPDATA.
    auto idade = [](const QString &f, int segundos) {
        QFile a(f);
        ASSERT_TRUE(a.open(QIODevice::ReadWrite));
        a.setFileTime(QDateTime::currentDateTime().addSecs(segundos), QFileDevice::FileModificationTime);
    };
    // Makes the copy clearly older than the central file. Both were written moments apart, and
    // their times alone might not tell them apart.
    idade(esperado + QStringLiteral("BRUM.INI"), -60);
    // The PastaIni call itself refreshes the copy, so it has to run before the file is opened for
    // reading.
    EXPECT_EQ(TIniFile(dm.PastaIni() + QStringLiteral("BRUM.INI")).readString(QStringLiteral("BRUM"), QStringLiteral("Ano")), QStringLiteral("2030"));
    EXPECT_TRUE(QDir(esperado).entryList({QStringLiteral(".BRUM*")}, QDir::Files | QDir::Hidden).isEmpty());
    TIniFile(esperado + QStringLiteral("BRUM.INI")).writeString(QStringLiteral("BRUM"), QStringLiteral("Tipo"), QStringLiteral("PROPRIO"));
    // Now the copy is a minute ahead of the central file, so the next PastaIni must leave it alone
    // and Tipo must survive.
    idade(esperado + QStringLiteral("BRUM.INI"), 60);
    EXPECT_EQ(TIniFile(dm.PastaIni() + QStringLiteral("BRUM.INI")).readString(QStringLiteral("BRUM"), QStringLiteral("Tipo")), QStringLiteral("PROPRIO"));

    // Not in terminal mode: the program folder.
    ini.writeString(QStringLiteral("BRUM"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"));
    // The same dm notices the change, so the mode is read again on each of these calls and not
    // fixed at construction. The other TERMINAL_SERVICES key is still S, which shows that this one
    // alone ends the mode.
    EXPECT_EQ(dm.PastaIni(), prog + u'/');
    if (appdataAntes.isNull()) qunsetenv("APPDATA");
    else qputenv("APPDATA", appdataAntes);
}

TEST(TestaBase, ArquivosExistentesEAusentes)
{
    BancoTeste b;
    Tdm dm(b.pasta());
    EXPECT_TRUE(dm.TestaBase(QStringLiteral("BRUM2024.FDB"), QStringLiteral("D")));
    EXPECT_TRUE(dm.TestaBase(QStringLiteral("BRUM2023.FDB"), QStringLiteral("DA")));
    EXPECT_TRUE(dm.TestaBase(QStringLiteral("TCE_PCASP.FDB"), QStringLiteral("TD")));
    // 2022 is two years before the current 2024, hence DA2. A missing file gives false here, not
    // an exception.
    EXPECT_FALSE(dm.TestaBase(QStringLiteral("BRUM2022.FDB"), QStringLiteral("DA2")));
    EXPECT_TRUE(dm.AbreConexaoAnoAnterior(2023, 1));
    EXPECT_FALSE(dm.AbreConexaoAnoAnterior(2022, 2));
    EXPECT_TRUE(dm.AbreConexaoAnoAnteriorFD(2023, 1));
    EXPECT_TRUE(dm.fdCnxAnt().aberta());
    // Reading the year stored in the database proves that the connection reached the 2023 file and
    // not merely that something opened.
    EXPECT_EQ(dm.fdCnxAnt().escalar(QStringLiteral("SELECT MEXER FROM CADCLI")).toString(), QStringLiteral("2023"));
}
