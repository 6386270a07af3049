// manutencao: the maintenance toolbox over the current exercise's database.
#include "comandos.h"
#include "conexao.h"
#include "erros.h"
#include "fdscripts.h"
#include "logdb.h"
#include <QCommandLineParser>
#include <QFileInfo>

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
        s.execBackup(arquivo);
        escreve(QStringLiteral("Backup concluído: %1").arg(arquivo));
        return Ok;
    }

    if (acao == u"restaurar") {
        const QString arquivo = caminhoNoServidor(s, p.value(QStringLiteral("arquivo")));
        const QString destino = caminhoNoServidor(s, p.value(QStringLiteral("destino")));
        if (s.vLocal && QFileInfo::exists(destino))
            throw ErroApp(QStringLiteral("A base de dados de destino já existe e não será substituída: ") + destino);
        TFDScripts r;
        r.paramsConfig = s.paramsConfig;
        r.paramsConfig.Server_Port_Database = s.vLocal ? destino : s.vServer + u'/' + s.vPort + u':' + destino;
        r.setParamsConfig();
        r.aoProgredir = s.aoProgredir;
        registra(*dm, QStringLiteral("Restauração do backup %1 em %2").arg(arquivo, destino), TAcaoLogDB::BACKUP);
        r.execRestore(arquivo);
        escreve(QStringLiteral("Restauração concluída: %1").arg(destino));
        return Ok;
    }

    if (acao == u"validar") {
        registra(*dm, QStringLiteral("Validação da base de dados %1").arg(banco), TAcaoLogDB::EXECUTOU);
        const bool ok = s.execAnalyze();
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
