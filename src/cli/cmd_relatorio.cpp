// relatorio: computes a report and writes it as PDF/A and/or XLSX (or its text to stdout).
#include "comandos.h"
#include "relatorios.h"
#include "renderizacao.h"
#include "saidasegura.h"
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <optional>

using namespace Cli;

namespace {

// Pairs a command-line name with the catalogue flag that tells whether a report takes it. --pdf
// and --xlsx have no row in the table below, so the check in relatorio() lets them through for
// every report.
struct OpcaoCli {
    const char *nome;
    catalogo::Opcao opcao;
};
// Both --de and --ate map to Datas, so a report takes the two of them or neither.
const OpcaoCli kOpcoes[] = {{"entidade", catalogo::Opcao::Entidade}, {"de", catalogo::Opcao::Datas}, {"ate", catalogo::Opcao::Datas},
                            {"mes", catalogo::Opcao::Mes},           {"filtro", catalogo::Opcao::Filtro}, {"periodo", catalogo::Opcao::Periodo}};

QString nomesRelatorios()
{
    QStringList n;
    for (const catalogo::Entrada &r : catalogo::entradas()) n << r.chave;
    return n.join(QStringLiteral(", "));
}

// The text must fit the mask and name a real day: 31/02/2024 fails isValid() and gives nullopt,
// which relatorio() turns into a usage error. Spaces around the value are ignored.
std::optional<QDate> leData(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Checks go from cheap to costly: syntax, report name, options this report takes, values, and
// after those the start-up on the databases. A failed check returns erroUso() at once, before any
// output is written. Exceptions from the later steps are not caught here; main() turns them into
// an exit status.
int relatorio(const Global &g, const QStringList &args)
{
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("nome"), QStringLiteral("Relatório: ") + nomesRelatorios());
    p.addOption({QStringLiteral("entidade"), QStringLiteral("Código da entidade contábil (vazio: todas)."), QStringLiteral("N")});
    p.addOption({QStringLiteral("de"), QStringLiteral("Início do período."), QStringLiteral("DD/MM/AAAA")});
    p.addOption({QStringLiteral("ate"), QStringLiteral("Fim do período."), QStringLiteral("DD/MM/AAAA")});
    p.addOption({QStringLiteral("mes"), QStringLiteral("Mês de referência."), QStringLiteral("MM")});
    p.addOption({QStringLiteral("filtro"), QStringLiteral("Grupo de entidades (UG: a unidade de --entidade)."), QStringLiteral("C|E|L|R|UG")});
    p.addOption({QStringLiteral("periodo"), QStringLiteral("Quadrimestre ou semestre de referência."), QStringLiteral("Q1|Q2|Q3|S1|S2")});
    p.addOption({QStringLiteral("pdf"), QStringLiteral("Grava o relatório em PDF/A."), QStringLiteral("ARQ")});
    p.addOption({QStringLiteral("xlsx"), QStringLiteral("Grava o relatório em planilha."), QStringLiteral("ARQ")});
    // parse() hands a bad option back as false, where process() would end the program itself. It
    // takes the first item as the program name, so one is put in front of args; without it the
    // report name would be swallowed.
    if (!p.parse(QStringList{QStringLiteral("relatorio")} + args)) return erroUso(p.errorText());
    if (p.positionalArguments().size() != 1)
        return erroUso(QStringLiteral("Informe um relatório: relatorio NOME (%1).").arg(nomesRelatorios()));

    if (const QString r = opcaoRepetida(p); !r.isEmpty()) return erroUso(r);
    const QString nome = p.positionalArguments().first().toLower();
    const catalogo::Entrada *escolhido = catalogo::busca(nome);
    if (!escolhido) return erroUso(QStringLiteral("Relatório desconhecido: %1 (use %2).").arg(nome, nomesRelatorios()));
    for (const OpcaoCli &o : kOpcoes) {
        const QString n = QString::fromLatin1(o.nome);
        // --entidade has a second way in: a report whose row does not take it still accepts it
        // when UG is among its filters, because that filter reads its unit from this option.
        if (p.isSet(n) && !escolhido->aceita(o.opcao) && !(n == u"entidade" && escolhido->filtros.contains(QStringLiteral("UG"))))
            return erroUso(QStringLiteral("O relatório %1 não aceita a opção --%2.").arg(nome, n));
    }

    PedidoRelatorio pedido;
    pedido.entidade = p.value(QStringLiteral("entidade")).trimmed();
    pedido.mes = p.value(QStringLiteral("mes")).trimmed();
    pedido.filtro = p.value(QStringLiteral("filtro")).trimmed().toUpper();
    pedido.periodo = p.value(QStringLiteral("periodo")).trimmed().toUpper();
    if (!pedido.mes.isEmpty() && catalogo::nomeDoMes(pedido.mes).isEmpty())
        return erroUso(QStringLiteral("Mês inválido em --mes: \"%1\" (use 01 a 12).").arg(pedido.mes));
    // Padding comes after the check, so "3" is accepted as typed and goes on to the report as
    // "03".
    if (pedido.mes.size() == 1) pedido.mes.prepend(u'0');
    if (!pedido.filtro.isEmpty() && !escolhido->filtros.contains(pedido.filtro))
        return erroUso(QStringLiteral("Filtro inválido para %1: \"%2\" (use %3).").arg(nome, pedido.filtro, escolhido->filtros.join(u'|')));
    // UG alone does not say which unit is meant, so it is refused without --entidade rather than
    // run over all entities.
    if (pedido.filtro == u"UG" && pedido.entidade.isEmpty())
        return erroUso(QStringLiteral("O filtro UG precisa da unidade gestora em --entidade."));
    if (!pedido.periodo.isEmpty() && catalogo::ultimoMesDoPeriodo(pedido.periodo).isEmpty())
        return erroUso(QStringLiteral("Período inválido em --periodo: \"%1\" (use Q1, Q2, Q3, S1 ou S2).").arg(pedido.periodo));
    for (const QString &o : {QStringLiteral("de"), QStringLiteral("ate")}) {
        // An option that was not given leaves the request's date as it was constructed; what is
        // tested is presence, so an empty --de is still an invalid date.
        if (!p.isSet(o)) continue;
        const auto d = leData(p.value(o));
        if (!d) return erroUso(QStringLiteral("Data inválida em --%1: \"%2\" (use DD/MM/AAAA).").arg(o, p.value(o)));
        (o == u"de" ? pedido.de : pedido.ate) = *d;
    }

    const QString pdf = p.value(QStringLiteral("pdf")), xlsx = p.value(QStringLiteral("xlsx"));
    // Further down an empty path means "not asked for", so --pdf= would quietly send the report to
    // stdout. A blank name is therefore a usage error.
    for (const QString &o : {QStringLiteral("pdf"), QStringLiteral("xlsx")})
        if (p.isSet(o) && p.value(o).trimmed().isEmpty()) return erroUso(QStringLiteral("Informe o arquivo de --%1.").arg(o));

    auto dm = iniciaSistema(g);
    // Refused before the work: the outputs are checked again when written.
    SaidaSegura::conferePar(pdf, xlsx);
    if (!pdf.isEmpty()) SaidaSegura::confere(pdf, SaidaSegura::Tipo::Pdf);
    if (!xlsx.isEmpty()) SaidaSegura::confere(xlsx, SaidaSegura::Tipo::Planilha);
    // The report is computed once and both exports read the same result, so a PDF and a
    // spreadsheet from one run agree.
    const rel::Relatorio r = escolhido->gera(*dm, pedido);
    if (!pdf.isEmpty()) {
        rel::exportaPdf(r, pdf);
        escreve(QStringLiteral("PDF gravado: %1").arg(QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath())));
    }
    if (!xlsx.isEmpty()) {
        rel::exportaXlsx(r, xlsx);
        escreve(QStringLiteral("Planilha gravada: %1").arg(QDir::toNativeSeparators(QFileInfo(xlsx).absoluteFilePath())));
    }
    // Text is the fallback when no file was asked for. fputs adds no line end, unlike escreve(),
    // so the paginated text goes out unchanged.
    if (pdf.isEmpty() && xlsx.isEmpty()) std::fputs(qUtf8Printable(rel::textoPaginado(rel::paginar(r, rel::MedidorFonte()))), stdout);
    return Ok;
}

// Constructed during static initialisation, before main() runs, which is how the command gets into
// the list that main() searches.
const RegistroComando rc(QStringLiteral("relatorio"),
                         QStringLiteral("NOME [--entidade N] [--de DD/MM/AAAA] [--ate DD/MM/AAAA] [--mes MM] [--filtro C|E|L|R|UG] [--periodo Q1|Q2|Q3|S1|S2] [--pdf ARQ] [--xlsx ARQ]"),
                         relatorio);


} // namespace
