// importar and bvmovant: the previous exercise's court files into the prior-year and register
// tables, and the bimonthly movements built from the previous exercise's trial balances.
#include "bvmovant.h"
#include "comandos.h"
#include "tdmpad.h"
#include "erros.h"
#include "importacao.h"
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>

using namespace Cli;

namespace {

// Turns two command lines into requests for the import and movement classes, then reports their
// outcome as printed lines and an exit status. Each command adds its own options to a parser and
// hands it to leComum, which adds the entity and group options, parses and fills Escolha. Usage
// errors return before iniciaSistema runs, so a mistyped command never starts the system. The
// constants at the end bind each command name to its function during static initialization.
struct Escolha {
    GeraPadPor por = GeraPadPor::Entidade;
    QString codigo;
};

// Options shared by both commands; a usage error gives its message.
QString leComum(QCommandLineParser &p, const QString &comando, const QStringList &args, Escolha &e)
{
    // The shared options must be added before the parse below, and the caller's own options before
    // this call; one added later would be rejected as unknown.
    p.addOption({QStringLiteral("entidade"), QStringLiteral("Código da entidade contábil."), QStringLiteral("N")});
    p.addOption({QStringLiteral("grupo"), QStringLiteral("Código do grupo de entidades."), QStringLiteral("N")});
    // QCommandLineParser skips the first element as the program name, so the command name fills
    // that place; without it the first real argument would be lost.
    if (!p.parse(QStringList{comando} + args)) return p.errorText();
    if (const QString r = opcaoRepetida(p); !r.isEmpty()) return r;
    if (!p.positionalArguments().isEmpty()) return QStringLiteral("Argumento inesperado: ") + p.positionalArguments().join(u' ');
    const bool ent = p.isSet(QStringLiteral("entidade")), grp = p.isSet(QStringLiteral("grupo"));
    if (ent && grp) return QStringLiteral("Use --entidade ou --grupo, não os dois.");
    // With neither option given the choice is Entidade with an empty code, which is not a usage
    // error here; the class that receives the request decides on it.
    e.por = grp ? GeraPadPor::Grupo : GeraPadPor::Entidade;
    e.codigo = grp ? p.value(QStringLiteral("grupo")) : p.value(QStringLiteral("entidade"));
    return {};
}

// Blank pieces are dropped in two ways: the split skips empty ones, and the trim test catches
// those holding only spaces, so "A, ,B," gives A and B. Letter case is kept because bvmovant
// passes file paths through here.
QStringList lista(const QString &texto)
{
    QStringList r;
    for (const QString &s : texto.split(u',', Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty()) r << s.trimmed();
    return r;
}

void erro(const QString &t)
{
    QString m = t;
    // Messages may separate their lines with a carriage return, which on a terminal would make the
    // next line overwrite the previous one.
    m.replace(u'\r', u'\n');
    std::fprintf(stderr, "%s\n", qPrintable(m));
}

int importar(const Global &g, const QStringList &args)
{
    QCommandLineParser p;
    p.addOption({QStringLiteral("pasta"), QStringLiteral("Pasta dos arquivos do ano anterior."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("arquivos"), QStringLiteral("Arquivos a importar, separados por vírgula."), QStringLiteral("LISTA")});
    Escolha e;
    if (const QString m = leComum(p, QStringLiteral("importar"), args, e); !m.isEmpty()) return erroUso(m);
    if (!p.isSet(QStringLiteral("pasta"))) return erroUso(QStringLiteral("Informe a pasta dos arquivos (--pasta DIR)."));

    pad::PedidoImportacao pedido;
    pedido.por = e.por;
    pedido.codigo = e.codigo;
    // Made absolute at once, so a relative folder is taken from the directory the command was
    // started in.
    pedido.pasta = QDir(p.value(QStringLiteral("pasta"))).absolutePath();
    // Without --arquivos this is an empty list, and ImportaArquivos receives it as such.
    pedido.arquivos = lista(p.value(QStringLiteral("arquivos")));

    auto dm = iniciaSistema(g);
    // Ctrl+C ends the program at once: the file being stored is one transaction, never half kept.
    InteracaoConsole console(false, true);
    // The previous handler is kept because console is a local object: every way out of the import
    // must put the old one back, or the program would go on using a destroyed handler.
    Interacao &anterior = interacao();
    defineInteracao(&console);
    pad::ResultadoImportacao r;
    try {
        r = pad::ImportaArquivos(*dm, pedido);
    } catch (...) {
        // Restored before rethrowing; the bare throw passes on the same exception with its type
        // intact.
        defineInteracao(&anterior);
        throw;
    }
    defineInteracao(&anterior);
    if (r.situacao == pad::SituacaoImportacao::Recusada) return Recusado;

    // Remembers whether any file failed in the database while the loop goes on to report the
    // remaining files.
    bool banco = false;
    for (const pad::ImportacaoArquivo &a : r.arquivos) {
        // When no source files were recorded, the entry's own name stands in for them in the
        // message.
        const QString fontes = a.fontes.isEmpty() ? a.entrada : a.fontes.join(QStringLiteral(", "));
        // Tested first because an omitted file is not stored either, yet must not be reported as
        // refused.
        if (a.omitido) {
            escreve(QStringLiteral("%1: não importado (a câmara não tem receita).").arg(a.entrada));
        } else if (a.gravado) {
            for (const QString &x : a.avisos) escreve(x);
            escreve(QStringLiteral("%1: %2 registro(s) gravado(s) em %3 (%4).").arg(a.entrada).arg(a.registros).arg(a.tabela, fontes));
        } else {
            for (const pad::ProblemaArquivo &x : a.problemas) escreve(x.descricao());
            if (!a.mensagem.isEmpty()) erro(a.mensagem);
            escreve(QStringLiteral("%1: arquivo recusado, nada foi gravado em %2.").arg(a.entrada, a.tabela));
            banco = banco || a.erroBanco;
        }
    }
    // A database failure outranks the overall result: with one file stored, one refused for its
    // contents and one with erroBanco, the status is Erro and not ComProblemas.
    if (banco) return Erro;
    return r.situacao == pad::SituacaoImportacao::Concluida ? Ok : ComProblemas;
}

int bvmovant(const Global &g, const QStringList &args)
{
    QCommandLineParser p;
    p.addOption({QStringLiteral("arquivos"), QStringLiteral("Balancetes do ano anterior, em ordem, separados por vírgula."),
                 QStringLiteral("F1,...,F12")});
    p.addOption({QStringLiteral("exportar"), QStringLiteral("Grava os movimentos bimestrais deste exercício (BVMOVANT_ e o ano).")});
    p.addOption({QStringLiteral("destino"), QStringLiteral("Pasta base do conjunto (padrão: o parâmetro do sistema)."), QStringLiteral("DIR")});
    Escolha e;
    if (const QString m = leComum(p, QStringLiteral("bvmovant"), args, e); !m.isEmpty()) return erroUso(m);
    const QStringList arquivos = lista(p.value(QStringLiteral("arquivos")));
    const bool exportar = p.isSet(QStringLiteral("exportar"));
    // Tests whether the option was given, not whether its list has items, so an empty --arquivos
    // still conflicts with --exportar.
    if (exportar && p.isSet(QStringLiteral("arquivos"))) return erroUso(QStringLiteral("Use --exportar ou --arquivos, não os dois."));
    if (!exportar && p.isSet(QStringLiteral("destino"))) return erroUso(QStringLiteral("--destino só vale com --exportar."));
    // An empty text would turn into the current directory when QDir makes it absolute below, so it
    // is refused here.
    if (p.isSet(QStringLiteral("destino")) && p.value(QStringLiteral("destino")).trimmed().isEmpty())
        return erroUso(QStringLiteral("Informe a pasta de destino (--destino não pode ser vazio)."));

    auto dm = iniciaSistema(g);
    if (exportar) {
        InteracaoExportacao console;
        TdmPAD t(*dm);
        t.CarregaParametros();
        PedidoPAD pedido;
        pedido.por = e.por;
        pedido.codigo = e.codigo;
        // Set only when the option is given; otherwise the request keeps its initial folder and
        // the system parameter applies.
        if (p.isSet(QStringLiteral("destino"))) pedido.pastaDestino = QDir(p.value(QStringLiteral("destino"))).absolutePath();
        if (t.ExportaBVMOVANTExercicio(pedido) == ResultadoPAD::Recusado) {
            for (const QString &m : t.memoErros) erro(m);
            return Recusado;
        }
        for (const QString &f : t.gerados) escreve(f);
        return Ok;
    }
    InteracaoExportacao console; // Ctrl+C stops the build; nothing is stored
    pad::ConstrutorBVMOVANT b(*dm);
    // The count comes from the builder's periods: a monthly setup takes twelve files, a bimonthly
    // one takes six, five BAL_VER.TXT and one BVER_ENC.TXT. Five files given to a bimonthly setup
    // are refused, and so are seven.
    const int esperados = int(b.periodos().size());
    if (arquivos.size() != esperados) {
        erro(QStringLiteral("Informe %1 arquivos (%2 de %3): %4.")
                 .arg(esperados)
                 .arg(b.periodo() == pad::PeriodoBalVer::Mensal ? QStringLiteral("período mensal") : QStringLiteral("período bimestral"))
                 .arg(b.anoAnterior())
                 .arg(b.periodo() == pad::PeriodoBalVer::Mensal ? QStringLiteral("janeiro a novembro do BAL_VER.TXT e dezembro do BVER_ENC.TXT")
                                                              : QStringLiteral("1º a 5º bimestre do BAL_VER.TXT e 6º do BVER_ENC.TXT")));
        return Recusado;
    }
    if (!b.DefineEntidade(e.por, e.codigo)) return Recusado;
    for (int i = 0; i < esperados; ++i) {
        // Periods count from 1 and the list from 0, so the first path goes to period 1. Only the
        // order on the command line ties a file to its period.
        if (const QString m = b.DefineArquivo(i + 1, QDir(arquivos[i]).absolutePath()); !m.isEmpty()) {
            erro(m);
            return Recusado;
        }
    }
    // Runs after the loop because it judges the whole set of files.
    if (const QString falta = b.ValidaArquivosBAL_VER(); !falta.isEmpty()) {
        erro(falta.trimmed());
        return Recusado;
    }
    try {
        if (!b.CriaArquivoBVMOVANT()) {
            for (const pad::ProblemaArquivo &x : b.problemas()) escreve(x.descricao());
            erro(b.mensagem());
            // The exit status depends on the wording of the builder's message: a text starting
            // with "Ocorreu erro" gives Erro, anything else ComProblemas. Rewording that message
            // changes the status.
            return b.mensagem().startsWith(QStringLiteral("Ocorreu erro")) ? Erro : ComProblemas;
        }
    } catch (const OperacaoCancelada &) {
        erro(QStringLiteral("Operação Cancelada pelo Usuário! Nada foi gravado em VOLMA_BVMOVANT."));
        return Erro;
    }
    escreve(QStringLiteral("Arquivos BVMOVANT.txt criado com sucesso! %1 conta(s) gravada(s) em VOLMA_BVMOVANT.").arg(b.registros()));
    return Ok;
}

const RegistroComando r1(QStringLiteral("importar"),
                         QStringLiteral("(--entidade N | --grupo N) --pasta DIR [--arquivos BREC_ANT,REC_ANT,BRUB_ANT,BVER_ANT,BVMOVANT,"
                                        "ORGAO,UNIORCAM,FUNCAO,SUBFUNC,PROGRAMA,PROJATIV,RUBRICA]"),
                         importar);
// The usage text is written by hand, so an option added to the parser in bvmovant has to be added
// here too.
const RegistroComando r2(QStringLiteral("bvmovant"),
                         QStringLiteral("(--entidade N | --grupo N) (--arquivos F1,...,F12 | --exportar [--destino DIR])"), bvmovant);
}
