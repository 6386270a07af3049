// licitacon: the procurement file set of an entity or group up to an end date.
#include "comandos.h"
#include "inifile.h"
#include "interacao.h"
#include "renderizacao.h"
#include "tdmlicitacon.h"
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

using namespace Cli;

namespace {

// Builds a request from the command line, runs GerarArquivos on it and turns the result into
// printed lines and an exit status. Usage errors return before the system starts, while the end
// date goes on as plain text without being checked here. The target folder comes from the option
// or from a remembered setting, which can be read only once the system is up. The export object
// then holds the files, counters and error lines that the rest of the function prints.
int licitacon(const Global &g, const QStringList &args)
{
    QCommandLineParser p;
    p.addOption({QStringLiteral("entidade"), QStringLiteral("Código da entidade contábil."), QStringLiteral("N")});
    p.addOption({QStringLiteral("grupo"), QStringLiteral("Código do grupo de entidades."), QStringLiteral("N")});
    p.addOption({QStringLiteral("ate"), QStringLiteral("Data final (dd/mm/aaaa)."), QStringLiteral("DD/MM/AAAA")});
    p.addOption({QStringLiteral("destino"), QStringLiteral("Pasta dos arquivos."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("erros-pdf"), QStringLiteral("Relação de problemas em PDF."), QStringLiteral("ARQ")});
    if (!p.parse(QStringList{QStringLiteral("licitacon")} + args)) return erroUso(p.errorText());
    if (!p.positionalArguments().isEmpty()) return erroUso(QStringLiteral("Argumento inesperado: ") + p.positionalArguments().join(u' '));
    const bool ent = p.isSet(QStringLiteral("entidade")), grp = p.isSet(QStringLiteral("grupo"));
    if (ent && grp) return erroUso(QStringLiteral("Use --entidade ou --grupo, não os dois."));

    PedidoLicitacon pedido;
    // Without either option the request is for an entity with an empty code, and GerarArquivos
    // judges it.
    pedido.por = grp ? LicitaconPor::Grupo : LicitaconPor::Entidade;
    pedido.codigo = grp ? p.value(QStringLiteral("grupo")) : p.value(QStringLiteral("entidade"));
    pedido.dataFim = p.value(QStringLiteral("ate"));

    auto dm = iniciaSistema(g);
    if (p.isSet(QStringLiteral("destino"))) {
        pedido.pasta = QDir(p.value(QStringLiteral("destino"))).absolutePath();
    } else {
        // The folder the last check remembered for this exercise.
        try {
            // An exception while reading the file does not stop the command: the folder keeps its
            // initial value and goes to GerarArquivos like that.
            TIniFile ini(QDir(dm->CaminhoBase(QStringLiteral("D"))).filePath(QStringLiteral("VOLMAPARAM.INI")));
            pedido.pasta = ini.readString(QStringLiteral("VOLMA"), QStringLiteral("CAMINHOLC"));
        } catch (const std::exception &) {
        }
    }

    TdmLicitacon exportacao(*dm);
    // The parameters are loaded before GerarArquivos is called on the same object.
    exportacao.CarregaParametros();
    InteracaoExportacao console;
    const ResultadoLicitacon r = exportacao.GerarArquivos(pedido);

    // Reads memoErros at the moment of the call, so it serves both the refusal and the final error
    // list; with no lines it leaves out the title too.
    auto lista = [&](const QString &titulo) {
        if (exportacao.memoErros.isEmpty()) return;
        escreve(titulo);
        for (const QString &l : exportacao.memoErros) escreve(l);
    };
    if (r == ResultadoLicitacon::Recusado) {
        lista(QStringLiteral("Geração não iniciada:"));
        return Recusado;
    }
    // A cancelled run returns here, before files and counters are listed.
    if (r == ResultadoLicitacon::Cancelado) return Erro;
    for (const QString &f : exportacao.gerados) escreve(QDir::toNativeSeparators(f));
    for (const QString &f : exportacao.documentos) escreve(QDir::toNativeSeparators(f));
    escreve(QStringLiteral("Licitações marcadas como enviadas: %1; contratos: %2.").arg(exportacao.licitacoesMarcadas).arg(exportacao.contratosMarcados));
    if (r == ResultadoLicitacon::Sucesso) return Ok;
    lista(QStringLiteral("Erros:"));
    // Reached only when the run ended with errors, so --erros-pdf writes nothing after a success,
    // a refusal or a cancellation.
    if (p.isSet(QStringLiteral("erros-pdf")) && !exportacao.memoErros.isEmpty())
        rel::exportaPdf(exportacao.ImprimirErro(), QFileInfo(p.value(QStringLiteral("erros-pdf"))).absoluteFilePath());
    return ComProblemas;
}

const RegistroComando r1(QStringLiteral("licitacon"),
                         QStringLiteral("(--entidade N | --grupo N) --ate DD/MM/AAAA [--destino DIR] [--erros-pdf ARQ]"), licitacon);
}
