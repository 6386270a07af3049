// pad and sequencia: the accounting-data export and the accounting-sequence numbering.
#include "comandos.h"
#include "interacao.h"
#include "numcontabil.h"
#include "tdmpad.h"
#include "verificacao.h"
#include <QFileInfo>
#include <cstdio>
#include <QCommandLineParser>
#include <QDir>

using namespace Cli;

namespace {

// Runs three commands: two work on the system's data for an entity or group and a month, and one
// checks a folder of files without starting the system. The first two share the same options:
// opcoesComuns declares them before the parse and leEscolha reads them after it. Each command then
// passes its input to one class or function and turns the result into printed lines and an exit
// status. Usage errors return before any of that work starts.
struct Escolha {
    GeraPadPor por = GeraPadPor::Entidade;
    QString codigo;
    int mes = 0;
};

// Kept apart from leEscolha because the parse stands between them: pad still has its own options
// to add before parsing.
void opcoesComuns(QCommandLineParser &p)
{
    p.addOption({QStringLiteral("entidade"), QStringLiteral("Código da entidade contábil."), QStringLiteral("N")});
    p.addOption({QStringLiteral("grupo"), QStringLiteral("Código do grupo de entidades."), QStringLiteral("N")});
    p.addOption({QStringLiteral("mes"), QStringLiteral("Mês de referência (01 a 12)."), QStringLiteral("MM")});
}

// Entity or group and month; a usage error gives a message in `erro`.
Escolha leEscolha(const QCommandLineParser &p, QString &erro)
{
    Escolha e;
    const bool ent = p.isSet(QStringLiteral("entidade")), grp = p.isSet(QStringLiteral("grupo"));
    if (ent && grp) {
        erro = QStringLiteral("Use --entidade ou --grupo, não os dois.");
        // The choice returned here holds only defaults, so callers must test erro before using it.
        // They must also pass it in empty, since success leaves it untouched.
        return e;
    }
    e.por = grp ? GeraPadPor::Grupo : GeraPadPor::Entidade;
    e.codigo = grp ? p.value(QStringLiteral("grupo")) : p.value(QStringLiteral("entidade"));
    // Without --mes the month stays 0, which lies outside 1 to 12 and is not a usage error here;
    // the called class receives it.
    if (p.isSet(QStringLiteral("mes"))) {
        bool ok = false;
        const QString t = p.value(QStringLiteral("mes")).trimmed();
        // The conversion is decimal, so "08" gives 8. A text such as "abc" clears ok, while "00"
        // and "13" convert and are stopped by the range test.
        e.mes = t.toInt(&ok);
        if (!ok || e.mes < 1 || e.mes > 12) erro = QStringLiteral("Mês inválido: \"%1\" (use 01 a 12).").arg(t);
    }
    return e;
}

// Names are trimmed and put in upper case, so "empenho, ,Liquidac" gives EMPENHO and LIQUIDAC.
QStringList lista(const QString &texto)
{
    QStringList r;
    for (const QString &s : texto.split(u',', Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty()) r << s.trimmed().toUpper();
    return r;
}

int pad(const Global &g, const QStringList &args)
{
    QCommandLineParser p;
    opcoesComuns(p);
    p.addOption({QStringLiteral("arquivos"), QStringLiteral("Entradas da lista PAD, separadas por vírgula."), QStringLiteral("LISTA")});
    p.addOption({QStringLiteral("todos"), QStringLiteral("Todas as entradas da lista PAD.")});
    p.addOption({QStringLiteral("mgs"), QStringLiteral("Entradas da lista MGS, separadas por vírgula."), QStringLiteral("LISTA")});
    p.addOption({QStringLiteral("destino"), QStringLiteral("Pasta dos arquivos (no lugar do parâmetro)."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("anterior"), QStringLiteral("Pasta dos arquivos do ano anterior."), QStringLiteral("DIR")});
    if (!p.parse(QStringList{QStringLiteral("pad")} + args)) return erroUso(p.errorText());
    if (const QString r = opcaoRepetida(p); !r.isEmpty()) return erroUso(r);
    if (!p.positionalArguments().isEmpty()) return erroUso(QStringLiteral("Argumento inesperado: ") + p.positionalArguments().join(u' '));
    QString erro;
    const Escolha e = leEscolha(p, erro);
    if (!erro.isEmpty()) return erroUso(erro);
    if (p.isSet(QStringLiteral("todos")) && p.isSet(QStringLiteral("arquivos")))
        return erroUso(QStringLiteral("Use --arquivos ou --todos, não os dois."));

    PedidoPAD pedido;
    pedido.por = e.por;
    pedido.codigo = e.codigo;
    pedido.mes = e.mes;
    // Every entry this version writes (the registry decides); the others stay refused by name.
    if (p.isSet(QStringLiteral("todos"))) {
        // ListaPAD is static, so the entries can be picked before the system is started and any
        // TdmPAD exists.
        for (const EntradaPAD &x : TdmPAD::ListaPAD())
            if (x.disponivel()) pedido.pad << x.nome;
    } else {
        pedido.pad = lista(p.value(QStringLiteral("arquivos")));
    }
    pedido.mgs = lista(p.value(QStringLiteral("mgs")));
    // Both folders are set only when their option is given; otherwise the request keeps its
    // initial values. Relative paths are taken from the current directory.
    if (p.isSet(QStringLiteral("destino"))) pedido.pastaDestino = QDir(p.value(QStringLiteral("destino"))).absolutePath();
    if (p.isSet(QStringLiteral("anterior"))) pedido.pastaAnterior = QDir(p.value(QStringLiteral("anterior"))).absolutePath();

    auto dm = iniciaSistema(g);
    TdmPAD exportacao(*dm);
    exportacao.CarregaParametros();
    InteracaoExportacao console;
    const ResultadoPAD r = exportacao.GerarArquivos(pedido);

    // Prints nothing, not even the title, when no error lines were collected.
    auto memo = [&](const QString &titulo) {
        if (exportacao.memoErros.isEmpty()) return;
        escreve(titulo);
        for (const QString &l : exportacao.memoErros) escreve(l);
    };
    if (r == ResultadoPAD::Recusado) {
        memo(QStringLiteral("Geração não iniciada:"));
        return Recusado;
    }
    // Comes before the switch so that the finished files are listed for every result other than a
    // refusal.
    for (const QString &f : exportacao.gerados) escreve(QDir::toNativeSeparators(f));
    switch (r) {
    case ResultadoPAD::Sucesso: return Ok;
    case ResultadoPAD::ComErros: memo(QStringLiteral("Erros:")); return ComProblemas;
    default: return Erro; // cancelled: the files listed are the ones finished before the stop
    }
}

int sequencia(const Global &g, const QStringList &args)
{
    QCommandLineParser p;
    opcoesComuns(p);
    if (!p.parse(QStringList{QStringLiteral("sequencia")} + args)) return erroUso(p.errorText());
    if (const QString r = opcaoRepetida(p); !r.isEmpty()) return erroUso(r);
    if (!p.positionalArguments().isEmpty()) return erroUso(QStringLiteral("Argumento inesperado: ") + p.positionalArguments().join(u' '));
    QString erro;
    const Escolha e = leEscolha(p, erro);
    if (!erro.isEmpty()) return erroUso(erro);

    auto dm = iniciaSistema(g);
    TNumContabil numeracao(*dm);
    // The braces fill the request by position: choice, code, month. Reordering its fields would
    // mix up the values without any name here to show it.
    const ResultadoSequencia r = numeracao.Confirmar({e.por, e.codigo, e.mes});
    if (!r.feito) return Recusado;
    // With no groups there is no first or last number to show, so the range is left out.
    if (r.grupos == 0) escreve(QStringLiteral("Nenhum lançamento no mês."));
    else escreve(QStringLiteral("%1 lançamentos numerados, de %2 a %3.").arg(r.grupos).arg(r.primeiro).arg(r.ultimo));
    return Ok;
}

// The check of a folder of court files (before an upload, for instance).
int verificar(const Global &, const QStringList &argumentos)
{
    // --anterior PASTA: the previous year's December files, whose closing balances open this year.
    QStringList args = argumentos;
    QString anterior;
    // The arguments are read by hand, and indexOf gives -1 when the option is absent.
    const int a = int(args.indexOf(QStringLiteral("--anterior")));
    if (a >= 0) {
        // The option came last, with no folder after it; the test also keeps the at() below within
        // the list.
        if (a + 1 >= args.size()) return erroUso(QStringLiteral("Uso: volma-cli verificar PASTA [--anterior PASTA]"));
        anterior = args.at(a + 1);
        // Removes the option and its value together, so the folder to check may stand on either
        // side: "--anterior X Y" and "Y --anterior X" both leave just Y. The value was copied
        // first.
        args.remove(a, 2);
        if (!QFileInfo(anterior).isDir()) {
            std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("Pasta não encontrada: %1").arg(QDir::toNativeSeparators(anterior))));
            return Erro;
        }
    }
    // Exactly one argument may remain. A second --anterior is still in the list at this point and
    // fails the count, and an unknown option fails the prefix test.
    if (args.size() != 1 || args.first().startsWith(QStringLiteral("--")))
        return erroUso(QStringLiteral("Uso: volma-cli verificar PASTA [--anterior PASTA]"));
    const QString pasta = args.first();
    if (!QFileInfo(pasta).isDir()) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("Pasta não encontrada: %1").arg(QDir::toNativeSeparators(pasta))));
        return Erro;
    }
    const QMap<QString, QString> arquivos = pad::ArquivosDaPasta(pasta);
    // A folder with nothing to check gives ComProblemas, so a script does not take it for a good
    // set.
    if (arquivos.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("Nenhum arquivo do tribunal em %1.").arg(QDir::toNativeSeparators(pasta))));
        return ComProblemas;
    }
    // Without --anterior the second argument is an empty string.
    const QList<pad::ProblemaArquivo> problemas = pad::VerificaConjunto(arquivos, anterior);
    for (const pad::ProblemaArquivo &p : problemas) escreve(p.descricao());
    if (problemas.isEmpty())
        escreve(QStringLiteral("%1 arquivo(s) conferido(s), nenhum problema encontrado.").arg(arquivos.size()));
    return problemas.isEmpty() ? Ok : ComProblemas;
}

// The text only describes the syntax; the options accepted are those added in pad, and the two
// must be changed together.
const RegistroComando r1(QStringLiteral("pad"),
                         QStringLiteral("(--entidade N | --grupo N) --mes MM [--arquivos EMPENHO,LIQUIDAC,... | --todos] "
                                        "[--mgs LISTA] [--destino DIR] [--anterior DIR]"),
                         pad);
const RegistroComando r2(QStringLiteral("sequencia"), QStringLiteral("(--entidade N | --grupo N) --mes MM"), sequencia);
const RegistroComando r3(QStringLiteral("verificar"), QStringLiteral("PASTA [--anterior PASTA]"), verificar);
}
