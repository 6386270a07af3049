// relatorio: computes a report and writes it as PDF/A and/or XLSX (or its text to stdout).
#include "comandos.h"
#include "relatorios.h"
#include "relensino.h"
#include "reloutros.h"
#include "relsaude.h"
#include "renderizacao.h"
#include "saidasegura.h"
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <optional>

using namespace Cli;

namespace Cli {

namespace {
QList<Relatorio> &lista()
{
    static QList<Relatorio> l;
    return l;
}
}

RegistroRelatorio::RegistroRelatorio(const QString &nome, const QString &descricao, const QStringList &opcoes, GeraRelatorio gera)
{
    lista().push_back({nome, descricao, opcoes, std::move(gera)});
}

const QList<Relatorio> &relatorios() { return lista(); }

} // namespace Cli

namespace {

const QStringList kOpcoesFiltro{QStringLiteral("entidade"), QStringLiteral("de"), QStringLiteral("ate"), QStringLiteral("mes"),
                                QStringLiteral("filtro")};

QString nomesRelatorios()
{
    QStringList n;
    for (const Cli::Relatorio &r : relatorios()) n << r.nome;
    return n.join(QStringLiteral(", "));
}

std::optional<QDate> leData(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

int relatorio(const Global &g, const QStringList &args)
{
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("nome"), QStringLiteral("Relatório: ") + nomesRelatorios());
    p.addOption({QStringLiteral("entidade"), QStringLiteral("Código da entidade contábil (vazio: todas)."), QStringLiteral("N")});
    p.addOption({QStringLiteral("de"), QStringLiteral("Início do período."), QStringLiteral("DD/MM/AAAA")});
    p.addOption({QStringLiteral("ate"), QStringLiteral("Fim do período."), QStringLiteral("DD/MM/AAAA")});
    p.addOption({QStringLiteral("mes"), QStringLiteral("Mês de referência."), QStringLiteral("MM")});
    p.addOption({QStringLiteral("filtro"), QStringLiteral("Grupo de entidades."), QStringLiteral("C|E|L|R|UG")});
    p.addOption({QStringLiteral("pdf"), QStringLiteral("Grava o relatório em PDF/A."), QStringLiteral("ARQ")});
    p.addOption({QStringLiteral("xlsx"), QStringLiteral("Grava o relatório em planilha."), QStringLiteral("ARQ")});
    if (!p.parse(QStringList{QStringLiteral("relatorio")} + args)) return erroUso(p.errorText());
    if (p.positionalArguments().size() != 1)
        return erroUso(QStringLiteral("Informe um relatório: relatorio NOME (%1).").arg(nomesRelatorios()));

    if (const QString r = opcaoRepetida(p); !r.isEmpty()) return erroUso(r);
    const QString nome = p.positionalArguments().first().toLower();
    const Cli::Relatorio *escolhido = nullptr;
    for (const Cli::Relatorio &r : relatorios())
        if (r.nome == nome) escolhido = &r;
    if (!escolhido) return erroUso(QStringLiteral("Relatório desconhecido: %1 (use %2).").arg(nome, nomesRelatorios()));
    for (const QString &o : kOpcoesFiltro)
        if (p.isSet(o) && !escolhido->opcoes.contains(o))
            return erroUso(QStringLiteral("O relatório %1 não aceita a opção --%2.").arg(nome, o));

    PedidoRelatorio pedido;
    pedido.entidade = p.value(QStringLiteral("entidade")).trimmed();
    pedido.mes = p.value(QStringLiteral("mes")).trimmed();
    pedido.filtro = p.value(QStringLiteral("filtro")).trimmed();
    for (const QString &o : {QStringLiteral("de"), QStringLiteral("ate")}) {
        if (!p.isSet(o)) continue;
        const auto d = leData(p.value(o));
        if (!d) return erroUso(QStringLiteral("Data inválida em --%1: \"%2\" (use DD/MM/AAAA).").arg(o, p.value(o)));
        (o == u"de" ? pedido.de : pedido.ate) = *d;
    }

    const QString pdf = p.value(QStringLiteral("pdf")), xlsx = p.value(QStringLiteral("xlsx"));
    for (const QString &o : {QStringLiteral("pdf"), QStringLiteral("xlsx")})
        if (p.isSet(o) && p.value(o).trimmed().isEmpty()) return erroUso(QStringLiteral("Informe o arquivo de --%1.").arg(o));

    auto dm = iniciaSistema(g);
    // Refused before the work: the outputs are checked again when written.
    SaidaSegura::conferePar(pdf, xlsx);
    if (!pdf.isEmpty()) SaidaSegura::confere(pdf, SaidaSegura::Tipo::Pdf);
    if (!xlsx.isEmpty()) SaidaSegura::confere(xlsx, SaidaSegura::Tipo::Planilha);
    const rel::Relatorio r = escolhido->gera(*dm, pedido);
    if (!pdf.isEmpty()) {
        rel::exportaPdf(r, pdf);
        escreve(QStringLiteral("PDF gravado: %1").arg(QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath())));
    }
    if (!xlsx.isEmpty()) {
        rel::exportaXlsx(r, xlsx);
        escreve(QStringLiteral("Planilha gravada: %1").arg(QDir::toNativeSeparators(QFileInfo(xlsx).absoluteFilePath())));
    }
    if (pdf.isEmpty() && xlsx.isEmpty()) std::fputs(qUtf8Printable(rel::textoPaginado(rel::paginar(r, rel::MedidorFonte()))), stdout);
    return Ok;
}

minimos::PedidoAnexo anexo(const PedidoRelatorio &p) { return {p.entidade, p.de, p.ate}; }

const QStringList kOpcoesMinimos{QStringLiteral("entidade"), QStringLiteral("de"), QStringLiteral("ate")};

const RegistroComando rc(QStringLiteral("relatorio"),
                         QStringLiteral("NOME [--entidade N] [--de DD/MM/AAAA] [--ate DD/MM/AAAA] [--mes MM] [--filtro C|E|L|R|UG] [--pdf ARQ] [--xlsx ARQ]"),
                         relatorio);

const RegistroRelatorio r1(QStringLiteral("ensino"), QStringLiteral("Anexo I - índices constitucionais da educação (MDE+FUNDEB)"), kOpcoesMinimos,
                           [](Tdm &dm, const PedidoRelatorio &p) { return minimos::TdmRelEnsino(dm).imprimeAnexo1(anexo(p)); });
const RegistroRelatorio r2(QStringLiteral("fundeb"), QStringLiteral("Anexo II - índices constitucionais do FUNDEB"), kOpcoesMinimos,
                           [](Tdm &dm, const PedidoRelatorio &p) { return minimos::TdmRelEnsino(dm).imprimeAnexo2(anexo(p)); });
const RegistroRelatorio r3(QStringLiteral("saude"), QStringLiteral("Anexo III - índices constitucionais da saúde (ASPS)"), kOpcoesMinimos,
                           [](Tdm &dm, const PedidoRelatorio &p) { return minimos::TdmRelSaude(dm).imprimeAnexo3(anexo(p)); });
// The councillors' pay parameters come from VOLMAPARAM.INI, as the window leaves them.
const RegistroRelatorio r4(QStringLiteral("vereadores"), QStringLiteral("Anexo V - limite de remuneração dos vereadores"), kOpcoesMinimos,
                           [](Tdm &dm, const PedidoRelatorio &p) {
                               minimos::TdmRelOutros o(dm);
                               return o.imprimeAnexo5(anexo(p), o.leParametros());
                           });

} // namespace
