// manutencao: the maintenance toolbox over the current exercise's database.
#include "comandos.h"
#include "conexao.h"
#include "erros.h"
#include "fbapi.h"
#include "fdscripts.h"
#include "saidasegura.h"
#include "logdb.h"
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

using namespace Cli;

namespace {
const QString kUso = QStringLiteral(
    "backup --arquivo ARQ.fbk | restaurar --arquivo ARQ.fbk --destino NOVO.FDB | validar | varrer | versao-servidor");

// A file named on the command line as the engine must see it: in local mode an absolute path
// of this computer; with a server, the text as given (a path on the server).
QString caminhoNoServidor(const TFDScripts &s, const QString &arquivo)
{
    if (s.vLocal) return QFileInfo(arquivo).absoluteFilePath();
    return arquivo;
}

// The toolbox on the database of the main connection, with its credentials.
void configura(TFDScripts &s, Conexao &c, const QString &banco)
{
    s.paramsConfig.Server_Port_Database = banco;
    s.paramsConfig.User_Name = c.usuario();
    s.paramsConfig.Password = c.senha();
    s.setParamsConfig();
    s.aoProgredir = [](const QString &linha) { escreve(linha); };
}

// The same computer runs the engine: local mode, or a server on this machine's loopback.
bool mesmoComputador(const TFDScripts &s)
{
    if (s.vLocal) return true;
    const QString h = s.vServer.trimmed().toLower();
    return h == u"localhost" || h == u"127.0.0.1" || h == u"::1" || h == QSysInfo::machineHostName().toLower();
}

// A service that ends without an error status may still have told one in its output.
void confereLinhas(const QStringList &linhas, const QString &prefixo)
{
    QStringList erros;
    for (const QString &l : linhas)
        if (l.contains(QStringLiteral("ERROR"), Qt::CaseSensitive) || l.contains(QStringLiteral("incomplete"), Qt::CaseInsensitive)) erros << l.trimmed();
    if (!erros.isEmpty()) throw ErroApp(prefixo + QStringLiteral(": ") + erros.join(QStringLiteral(" - ")));
}

void registra(Tdm &dm, const QString &texto, TAcaoLogDB acao)
{
    try {
        TLogDB::GetInstance(&dm.conexao(), dm.PastaIni())->addTextoLog(texto, acao, dm.Cadcli().DB());
    } catch (const std::exception &) {
        // a database without the log procedures still works
    }
}

int manutencao(const Global &g, const QStringList &args)
{
    if (args.isEmpty()) return erroUso(QStringLiteral("uso: manutencao ") + kUso);
    const QString acao = args.first();
    QCommandLineParser p;
    p.addOption({QStringLiteral("arquivo"), QStringLiteral("Arquivo de backup."), QStringLiteral("ARQ")});
    p.addOption({QStringLiteral("destino"), QStringLiteral("Base de dados a criar pela restauração."), QStringLiteral("ARQ")});
    if (!p.parse(QStringList{QStringLiteral("manutencao")} + args.mid(1))) return erroUso(p.errorText());
    if (const QString r = opcaoRepetida(p); !r.isEmpty()) return erroUso(r);
    if (!p.positionalArguments().isEmpty()) return erroUso(QStringLiteral("Argumento inesperado: ") + p.positionalArguments().join(u' '));
    static const QStringList acoes{QStringLiteral("backup"), QStringLiteral("restaurar"), QStringLiteral("validar"), QStringLiteral("varrer"),
                                   QStringLiteral("versao-servidor")};
    if (!acoes.contains(acao)) return erroUso(QStringLiteral("Operação de manutenção desconhecida: %1\nuso: manutencao %2").arg(acao, kUso));
    const bool comArquivo = acao == u"backup" || acao == u"restaurar";
    if (comArquivo && p.value(QStringLiteral("arquivo")).trimmed().isEmpty())
        return erroUso(QStringLiteral("Informe o arquivo de backup: manutencao %1 --arquivo ARQ.fbk").arg(acao));
    if (acao == u"restaurar" && p.value(QStringLiteral("destino")).trimmed().isEmpty())
        return erroUso(QStringLiteral("Informe a base de dados a criar: manutencao restaurar --arquivo ARQ.fbk --destino NOVO.FDB"));
    if (!comArquivo && (p.isSet(QStringLiteral("arquivo")) || p.isSet(QStringLiteral("destino"))))
        return erroUso(QStringLiteral("manutencao %1 não aceita --arquivo nem --destino.").arg(acao));
    if (acao == u"backup" && p.isSet(QStringLiteral("destino")))
        return erroUso(QStringLiteral("manutencao backup não aceita --destino."));

    auto dm = iniciaSistema(g);
    Conexao &c = dm->conexao();
    const QString banco = c.banco();
    TFDScripts s;
    configura(s, c, banco);

    if (acao == u"versao-servidor") {
        s.getVrsDB();
        const QString versao = s.getVrsFD();
        escreve(QStringLiteral("Servidor: %1").arg(versao));
        escreve(QStringLiteral("Classificação: %1 (%2)").arg(s.getParams.GetDescFD, s.getParams.GetSiglaFD));
        if (!s.getParams.GetVrsFBClientRequired.isEmpty())
            escreve(QStringLiteral("Biblioteca cliente necessária: %1").arg(s.getParams.GetVrsFBClientRequired));
        escreve(QStringLiteral("Estrutura da base (ODS): %1 - %2 (%3)").arg(s.getParams.GetODS, s.getParams.GetDescODS, s.getParams.GetSiglaODS));
        escreve(QStringLiteral("Tamanho da página: %1 (%2)").arg(s.getParams.GetPageSize, s.getParams.GetDescPageSize));
        return Ok;
    }

    if (acao == u"backup") {
        const QString arquivo = caminhoNoServidor(s, p.value(QStringLiteral("arquivo")));
        registra(*dm, QStringLiteral("Backup da base de dados %1 para %2").arg(banco, arquivo), TAcaoLogDB::BACKUP);
        if (!mesmoComputador(s)) {
            // A remote server writes where it sees the path; nothing here can check or rename it.
            s.execBackup(arquivo);
            confereLinhas(s.linhasBackup, QStringLiteral("O backup falhou"));
            escreve(QStringLiteral("Backup concluído: %1").arg(arquivo));
            return Ok;
        }
        // Beside the target under a new name; the previous backup is replaced only when the
        // engine finished this one.
        SaidaSegura::confere(arquivo, SaidaSegura::Tipo::Backup);
        const QString temp = SaidaSegura::criaTemporario(arquivo);
        QFile::remove(temp); // the engine creates it
        try {
            s.execBackup(temp);
            confereLinhas(s.linhasBackup, QStringLiteral("O backup falhou"));
            if (!s.linhasBackup.join(u'\n').contains(QStringLiteral("closing file, committing, and finishing")))
                throw ErroApp(QStringLiteral("O backup falhou: o Firebird não confirmou o fim da cópia."));
        } catch (const ErroApp &e) {
            const QString motivo = SaidaSegura::motivoFalha(temp, 0, e.mensagem());
            QFile::remove(temp);
            throw ErroApp(QStringLiteral("O backup não foi concluído: %1.\rO arquivo \"%2\" não foi alterado.")
                              .arg(motivo, QDir::toNativeSeparators(arquivo)));
        }
        SaidaSegura::substitui(temp, arquivo);
        escreve(QStringLiteral("Backup concluído: %1").arg(arquivo));
        return Ok;
    }

    if (acao == u"restaurar") {
        const QString arquivo = caminhoNoServidor(s, p.value(QStringLiteral("arquivo")));
        const QString destino = caminhoNoServidor(s, p.value(QStringLiteral("destino")));
        const bool aqui = mesmoComputador(s);
        if (aqui && QFileInfo::exists(destino))
            throw ErroApp(QStringLiteral("A base de dados de destino já existe e não será substituída: ") + destino);
        TFDScripts r;
        r.paramsConfig = s.paramsConfig;
        r.paramsConfig.Server_Port_Database = s.vLocal ? destino : s.vServer + u'/' + s.vPort + u':' + destino;
        r.setParamsConfig();
        r.aoProgredir = s.aoProgredir;
        registra(*dm, QStringLiteral("Restauração do backup %1 em %2").arg(arquivo, destino), TAcaoLogDB::BACKUP);
        // What a failed restore leaves behind is a partial database in shutdown: it goes.
        auto removeParcial = [&]() -> QString {
            if (aqui) {
                if (!QFileInfo::exists(destino) || QFile::remove(destino)) return QStringLiteral("Nenhuma base parcial ficou em disco.");
            } else {
                try {
                    FbApi::apagaBanco(r.paramsConfig.Server_Port_Database, c.usuario(), c.senha());
                    return QStringLiteral("Nenhuma base parcial ficou em disco.");
                } catch (const std::exception &) {
                }
            }
            return QStringLiteral("A base parcial \"%1\" não pôde ser removida: apague-a antes de usar o destino.").arg(destino);
        };
        try {
            r.execRestore(arquivo);
            // A backup that ends early makes the engine ask for the next volume and stop.
            for (const QString &l : std::as_const(r.linhasRestore))
                if (l.contains(QStringLiteral("Done with volume")) || l.contains(QStringLiteral("reopen that file")))
                    throw ErroApp(QStringLiteral("A restauração falhou: o arquivo de backup \"%1\" está incompleto (termina antes do fim da cópia).")
                                      .arg(QDir::toNativeSeparators(arquivo)));
            confereLinhas(r.linhasRestore, QStringLiteral("A restauração falhou"));
            // The engine brings the database online only at the very end of a good restore.
            Conexao nova(QStringLiteral("Restaurada"));
            nova.defineBanco(r.paramsConfig.Server_Port_Database);
            nova.defineCredenciais(c.usuario(), c.senha());
            const int modo = nova.escalar(QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE")).toInt();
            nova.fecha();
            if (modo != 0)
                throw ErroApp(QStringLiteral("A restauração falhou: a base restaurada ficou fechada (shutdown), a cópia não terminou."));
        } catch (const ErroApp &e) {
            QString m = e.mensagem();
            if (!m.startsWith(QStringLiteral("A restauração falhou"))) m = QStringLiteral("A restauração falhou: ") + m;
            throw ErroApp(m + u'\r' + removeParcial());
        }
        escreve(QStringLiteral("Restauração concluída: %1").arg(destino));
        return Ok;
    }

    if (acao == u"validar") {
        registra(*dm, QStringLiteral("Validação da base de dados %1").arg(banco), TAcaoLogDB::EXECUTOU);
        // The full validation (system tables too) needs the database to itself: the program's
        // own connections close first; with other users in, the online validation is done.
        for (Conexao *x : {&dm->conexao(), &dm->conexaoAnt(), &dm->conexaoPCASP(), &dm->fdCnx(), &dm->fdCnxAnt()}) x->fecha();
        bool ok = false;
        try {
            escreve(QStringLiteral("Validação completa (páginas, registros, índices e tabelas do sistema) de %1").arg(banco));
            ok = s.execValidacaoCompleta();
        } catch (const ErroBanco &e) {
            escreve(QStringLiteral("A base de dados está em uso (%1): feita a validação em linha, que não examina as tabelas do sistema.")
                        .arg(QString(e.mensagem()).replace(u'\n', QStringLiteral(" - "))));
            ok = s.execAnalyze();
        }
        if (!ok) {
            escreve(QStringLiteral("Validação encontrou erros:"));
            escreve(s.erroValidacao);
            return ComProblemas;
        }
        escreve(QStringLiteral("Validação concluída sem erros."));
        return Ok;
    }

    // varrer
    registra(*dm, QStringLiteral("Sweep da base de dados %1").arg(banco), TAcaoLogDB::EXECUTOU);
    s.execSweep();
    return Ok;
}

const RegistroComando r(QStringLiteral("manutencao"), kUso, manutencao);
}
