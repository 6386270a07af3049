/*
 * Builds Firebird databases by creating an empty file and running folders of SQL scripts over it,
 * and lays out a demo folder from three such databases and two INI files. CriaDemo makes its
 * checks first, then hands each exercise to CriaBancoSuite, which prepares the script values and
 * passes on to criaComScripts; the PCASP database goes to criaComScripts directly. Each database
 * path is noted before its creation starts, so a failure in a later step can delete the files
 * already made.
 */
#include "demo.h"
#include "conexao.h"
#include "configuracao.h"
#include "erros.h"
#include "fbapi.h"
#include "inifile.h"
#include "scriptsql.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString usuario() { return configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)); }
QString senha() { return configuracao().valor(QString::fromLatin1(Config::SenhaBanco)); }

// Runs the scripts in the order recursos() gives them. A database error is thrown again with the
// script's file name in front and the same SQL and status codes, so a caller can still tell errors
// apart by code.
void executaPasta(Conexao &c, const QString &pasta, const QMap<QString, QString> &valores)
{
    for (const QString &r : ScriptSQL::recursos(pasta)) {
        try {
            ScriptSQL::executa(c, ScriptSQL::substitui(ScriptSQL::recurso(r), valores));
        } catch (const ErroBanco &e) {
            throw ErroBanco(QFileInfo(r).fileName() + QStringLiteral(": ") + e.mensagem(), e.sqlcode(), e.gdscode());
        }
    }
}

void criaComScripts(const QString &arquivo, const QStringList &pastas, const QMap<QString, QString> &valores)
{
    // criaBanco detaches when it is done, so the scripts run over a connection of their own, with
    // the credentials that created the file.
    FbApi::criaBanco(arquivo, usuario(), senha());
    Conexao c(QStringLiteral("Demo"));
    c.defineBanco(arquivo);
    c.defineCredenciais(usuario(), senha());
    for (const QString &p : pastas) executaPasta(c, p, valores);
    c.fecha();
}
}

void CriaBancoSuite(const QString &arquivo, int ano, int escala)
{
    // For ano 2024 the scripts get ANO = 2024 and ANO_ANT = 2023.
    QMap<QString, QString> v{{QStringLiteral("ANO"), QString::number(ano)},
                             {QStringLiteral("ANO_ANT"), QString::number(ano - 1)},
                             {QStringLiteral("ESCALA"), QString::number(escala)}};
    QStringList pastas{QStringLiteral("suite")};
    // The list order is the run order: the suite scripts come before the demo ones. With ano 0 or
    // less only the suite scripts run.
    if (ano > 0) pastas << QStringLiteral("demo");
    criaComScripts(arquivo, pastas, v);
}

void CriaDemo(const QString &destinoBruto, int ano, int escala)
{
    // Both ends are accepted. The previous exercise may therefore be 1999, which goes straight to
    // CriaBancoSuite without this check.
    if (ano < 2000 || ano > 2100) throw ErroApp(QStringLiteral("Ano inválido para a demonstração: %1").arg(ano));
    if (escala < 1) throw ErroApp(QStringLiteral("A escala deve ser 1 ou mais."));
    // An empty name would be the working folder, which nobody chose.
    if (destinoBruto.trimmed().isEmpty()) throw ErroApp(QStringLiteral("Informe a pasta de destino da demonstração (--destino não pode ser vazio)."));
    // Absolute, because the path is also written into BRUM.INI, where a relative one would depend
    // on the reader's working folder.
    const QString destino = QDir(destinoBruto).absolutePath();
    // A folder with a BRUM.INI belongs to an installation: its configuration is never replaced.
    if (QFileInfo::exists(destino + QStringLiteral("/BRUM.INI")))
        throw ErroApp(QStringLiteral("O arquivo de configuração BRUM.INI já existe em \"%1\" (uma instalação) e não será substituído: "
                                     "escolha uma pasta nova para a demonstração.")
                          .arg(QDir::toNativeSeparators(destino)));
    // One arg() fills both %2 marks: 2024 gives ARQ2024/BRUM2024.FDB.
    const QString atual = QStringLiteral("%1/ARQ%2/BRUM%2.FDB").arg(destino).arg(ano);
    const QString anterior = QStringLiteral("%1/ARQ%2/BRUM%2.FDB").arg(destino).arg(ano - 1);
    const QString pcasp = destino + QStringLiteral("/TABDEF/TCE_PCASP.FDB");
    for (const QString &f : {atual, anterior, pcasp})
        if (QFileInfo::exists(f)) throw ErroApp(QStringLiteral("O banco de dados já existe e não será substituído: ") + f);

    QStringList criados;
    try {
        for (const QString &f : {atual, anterior, pcasp})
            if (!QDir().mkpath(QFileInfo(f).absolutePath()))
                throw ErroApp(QStringLiteral("Não é possível criar o diretório: ") + QFileInfo(f).absolutePath());
        // Listed before the creation, so a file left half built by a failing script is deleted
        // too.
        criados << atual;
        CriaBancoSuite(atual, ano, escala);
        {
            // The parameter row as the program's first start in that exercise seeds it (the first
            // tender year reported is the exercise's, not the year the demo happens to be opened in).
            Conexao c(QStringLiteral("Demo"));
            c.defineBanco(atual);
            c.defineCredenciais(usuario(), senha());
            c.executa(QStringLiteral("INSERT INTO VOLMA_PARAM (SIAPC, CTA_DISP, CAD_RELAC_FICHA, RUBZEROS, LICANO, CONTRATO_PAD, TIPO, MUNICIPIO) "
                                     "VALUES ('F', 'C', 'S', '000', ?, 'C', 'C', 'TRES ARVORES')"),
                      {QString::number(ano)});
            c.fecha();
        }
        criados << anterior;
        CriaBancoSuite(anterior, ano - 1, escala);
        criados << pcasp;
        criaComScripts(pcasp, {QStringLiteral("suite/pcasp")}, {});

        // Written only after the databases are complete: a BRUM.INI left by a failed creation
        // would make the next try in this folder refuse to start.
        TIniFile ini(destino + QStringLiteral("/BRUM.INI"));
        const QString s = QStringLiteral("BRUM");
        ini.writeString(s, QStringLiteral("Ano"), QString::number(ano));
        ini.writeString(s, QStringLiteral("Servidor"), QString());
        ini.writeString(s, QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
        ini.writeString(s, QStringLiteral("Caminho_Base_Dados"), destino + u'/');
        ini.writeString(s, QStringLiteral("DLL"), QStringLiteral("libfbclient.so.2"));
        ini.writeString(s, QStringLiteral("Tipo"), QStringLiteral("LOCAL"));

        // Councillors' pay parameters of the exercise (state deputy's and councillor's
        // monthly subsidies, January to December and the 13th), as the report window keeps them.
        TIniFile param(QFileInfo(atual).absolutePath() + QStringLiteral("/VOLMAPARAM.INI"));
        const QString a5 = QStringLiteral("ANEXO_5");
        param.writeString(a5, QStringLiteral("HABITANTES"), QStringLiteral("23450"));
        param.writeString(a5, QStringLiteral("QUADRO1_A"), QStringLiteral("34774.64;").repeated(13));
        // Thirteen values, like QUADRO1_A: eleven of 9500.00, then 10600.00 in the twelfth place
        // (December) and 9500.00 for the 13th.
        param.writeString(a5, QStringLiteral("QUADRO1_C"),
                          QStringLiteral("9500.00;").repeated(11) + QStringLiteral("10600.00;9500.00;"));
    } catch (...) {
        // These paths were found absent before the try block, so no database that was there
        // earlier is deleted.
        for (const QString &f : criados) QFile::remove(f);
        throw;
    }
}
