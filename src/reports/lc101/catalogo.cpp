/*
 * Builds the table of printable reports once and answers lookups on it by key, menu list or
 * window. A request travels as a Pedido to the row's gera, whose lambda turns the text fields into
 * the parameters of one report class and returns the finished rel::Relatorio; a month or group
 * that a conversion refuses surfaces as ErroApp. At the end of monta each gera is wrapped, so that
 * the database connections are probed after the report is built. The rows live in one static list,
 * so the pointers the lookups return stay valid while the program runs. The remaining functions
 * translate group letters, period codes and month numbers.
 */
#include "catalogo.h"
#include "anexo3.h"
#include "rgf1.h"
#include "outrosanexos.h"
#include "situacao.h"
#include "erros.h"
#include "relensino.h"
#include "relsaude.h"
#include "tdm.h"

namespace catalogo {

namespace {

minimos::PedidoAnexo anexo(const Pedido &p) { return {p.entidade, p.de, p.ate}; }

// Blank text takes `padrao`; anything else must be a whole number from 1 to 12. "3" and "03" both
// give 3, while "13" or "mar" throws, so callers can use the result without checking it again.
int mesDoPedido(const Pedido &p, const QString &padrao = QStringLiteral("12"))
{
    const QString m = p.mes.trimmed().isEmpty() ? padrao : p.mes.trimmed();
    bool ok = false;
    const int n = m.toInt(&ok);
    if (!ok || n < 1 || n > 12) throw ErroApp(QStringLiteral("Mês de referência inválido: \"%1\" (use 01 a 12).").arg(p.mes));
    return n;
}

// The executive, legislative or pension-fund group (the executive when none is given).
lc101::GrupoEntidades grupoTres(const Pedido &p)
{
    const auto g = grupoDaLetra(p.filtro.isEmpty() ? QStringLiteral("E") : p.filtro);
    // grupoDaLetra also knows "C" and "UG", which these annexes do not take: "UG" gives a group,
    // matches none of the three and throws like an unknown letter. `!g` has to come first, because
    // reading *g from an empty optional is undefined.
    if (!g || (*g != lc101::GrupoEntidades::Executivo && *g != lc101::GrupoEntidades::Legislativo && *g != lc101::GrupoEntidades::RPPS))
        throw ErroApp(QStringLiteral("Escolha Poder Executivo, Poder Legislativo ou RPPS."));
    return *g;
}

int unidadeDoPedido(const Pedido &p)
{
    bool ok = false;
    const int n = p.entidade.trimmed().toInt(&ok);
    // Empty text fails here too, since toInt leaves `ok` false for it; zero and negative codes are
    // refused by the second test.
    if (!ok || n <= 0) throw ErroApp(QStringLiteral("Especifique uma Unidade Gestora!"));
    return n;
}

// The order of the rows here is the order in which daLista and daJanela return them. Each lambda
// creates its report object anew, so no report state passes from one request to the next.
QList<Entrada> monta()
{
    const QList<Opcao> porDatas{Opcao::Entidade, Opcao::Datas};
    QList<Entrada> e;
    // The values are positional, in the order Entrada declares its fields. The three {} after the
    // title leave lista, anexo and descricao empty, which keeps the row out of daLista; the two
    // after porDatas leave filtros and painel empty.
    e << Entrada{QStringLiteral("ensino"), minimos::TdmRelEnsino::TituloAnexo1, {}, {}, {}, QStringLiteral("TFrmRelEnsino"), porDatas, {}, {},
                 [](Tdm &dm, const Pedido &p) { return minimos::TdmRelEnsino(dm).imprimeAnexo1(anexo(p)); }};
    e << Entrada{QStringLiteral("fundeb"), minimos::TdmRelEnsino::TituloAnexo2, {}, {}, {}, QStringLiteral("TFrmRelEnsino"), porDatas, {}, {},
                 [](Tdm &dm, const Pedido &p) { return minimos::TdmRelEnsino(dm).imprimeAnexo2(anexo(p)); }};
    e << Entrada{QStringLiteral("saude"), minimos::TdmRelSaude::TituloAnexo3, {}, {}, {}, QStringLiteral("TFrmRelSaude"), porDatas, {}, {},
                 [](Tdm &dm, const Pedido &p) { return minimos::TdmRelSaude(dm).imprimeAnexo3(anexo(p)); }};
    // Without parameters typed in the window, those kept in VOLMAPARAM.INI.
    e << Entrada{QStringLiteral("vereadores"), minimos::TdmRelOutros::TituloAnexo5, {}, {}, {}, QStringLiteral("TFrmRelOutros"), porDatas, {}, {},
                 [](Tdm &dm, const Pedido &p) {
                     minimos::TdmRelOutros o(dm);
                     // leParametros runs only when the request brings no parameters, so typed
                     // values replace the kept ones as a whole and are not merged with them.
                     return o.imprimeAnexo5(anexo(p), p.parametrosAnexo5 ? *p.parametrosAnexo5 : o.leParametros());
                 }};
    e << Entrada{QStringLiteral("rcl"), lc101::TDM_RREO_ANEXO3::Titulo, QStringLiteral("RREO"), QStringLiteral("ANEXO I"),
                 QStringLiteral("DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA"), QStringLiteral("TFrmRREO_RCL_Anexo3"), {Opcao::Mes}, {},
                 QStringLiteral("ANEXO I - RECEITA CORRENTE LÍQUIDA"),
                 [](Tdm &dm, const Pedido &p) {
                     lc101::ParametrosAnexo3 a;
                     a.mes = mesDoPedido(p);
                     // Only the month comes from the request; layout and divisor keep their
                     // defaults. imprime calculates with naoSalva false, so asking for this report
                     // also replaces that month's saved lines when some were built.
                     return lc101::TDM_RREO_ANEXO3(dm, a).imprime();
                 }};
    e << Entrada{QStringLiteral("pessoal"), lc101::TDM_RGF_ANEXO1::Titulo, QStringLiteral("RGF"), QStringLiteral("ANEXO II"),
                 QStringLiteral("DEMONSTRATIVO DA DESPESA COM PESSOAL"), QStringLiteral("TFrmRGF01_ENTE"), {Opcao::Mes, Opcao::Filtro},
                 {QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("L"), QStringLiteral("UG")}, QStringLiteral("Despesa com Pessoal"),
                 [](Tdm &dm, const Pedido &p) {
                     lc101::ParametrosRgf1 a;
                     // This report takes its month as two-digit text: 3 becomes "03".
                     a.mes = QStringLiteral("%1").arg(mesDoPedido(p), 2, 10, QLatin1Char('0'));
                     // Both an empty filter and an unknown letter end as the consolidated group;
                     // unlike grupoTres, this conversion does not throw.
                     a.grupo = grupoDaLetra(p.filtro.isEmpty() ? QStringLiteral("C") : p.filtro).value_or(lc101::GrupoEntidades::Consolidado);
                     // The unit code is demanded only for "UG"; the other groups do not read
                     // `entidade` here, so it may stay empty.
                     if (a.grupo == lc101::GrupoEntidades::UnidadeGestora) a.unidade = unidadeDoPedido(p);
                     // A consortium request assigns the period even when it is empty, and a period
                     // alone is enough without the flag. The month has already been checked above
                     // in both cases.
                     if (p.consorcio || !p.periodo.isEmpty()) a.periodoConsorcio = p.periodo;
                     return lc101::TDM_RGF_ANEXO1(dm, a).imprime();
                 }};
    // These are the three letters grupoTres accepts; offering another one in a row that uses it
    // would make that choice throw.
    const QStringList elr{QStringLiteral("E"), QStringLiteral("L"), QStringLiteral("R")};
    e << Entrada{QStringLiteral("caixa"), lc101::TDM_RGF_DispCaixa::Titulo, QStringLiteral("RGF"), QStringLiteral("ANEXO III"),
                 QStringLiteral("DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA"), QStringLiteral("TFrmRGFDispCaixa"), {Opcao::Filtro}, elr,
                 QStringLiteral("Demonstrativo da Disponibilidade de Caixa"),
                 [](Tdm &dm, const Pedido &p) { return lc101::TDM_RGF_DispCaixa(dm, grupoTres(p)).imprime(); }};
    e << Entrada{QStringLiteral("divida"), lc101::TDMRGF_DividaConsolidada::Titulo, QStringLiteral("RGF"), QStringLiteral("ANEXO IV"),
                 QStringLiteral("DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA"), QStringLiteral("TFrmRGF_DividaConsolidada"), {Opcao::Periodo}, {},
                 QStringLiteral("Demonstrativo da Dívida Consolidada"),
                 [](Tdm &dm, const Pedido &p) {
                     // Without a period the last quadrimester is used. Any other text is handed on
                     // as typed, with no check at this point.
                     return lc101::TDMRGF_DividaConsolidada(dm, p.periodo.isEmpty() ? QStringLiteral("Q3") : p.periodo).imprime();
                 }};
    e << Entrada{QStringLiteral("garantias"), lc101::TdmRGF_Garantia::Titulo, QStringLiteral("RGF"), QStringLiteral("ANEXO V"),
                 QStringLiteral("DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES"), QStringLiteral("TFrmRGF_Garantia"), {Opcao::Filtro}, elr,
                 QStringLiteral("Demonstrativo da Garantia e Contragarantia de Valores"),
                 [](Tdm &dm, const Pedido &p) { return lc101::TdmRGF_Garantia(dm, grupoTres(p)).imprime(); }};
    e << Entrada{QStringLiteral("credito"), lc101::TdmRGF_OperCredito::Titulo, QStringLiteral("RGF"), QStringLiteral("ANEXO VI"),
                 QStringLiteral("DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO"), QStringLiteral("TFrmRGF_OperCredito"), {Opcao::Filtro}, elr,
                 QStringLiteral("Demonstrativo das Operações de Crédito"),
                 [](Tdm &dm, const Pedido &p) { return lc101::TdmRGF_OperCredito(dm, grupoTres(p)).imprime(); }};
    e << Entrada{QStringLiteral("restos"), lc101::TdmRGF_Restos::Titulo, QStringLiteral("RGF"), QStringLiteral("ANEXO VII"),
                 QStringLiteral("DEMONSTRATIVO DOS RESTOS A PAGAR"), QStringLiteral("TFrmRGF_Restos"), {Opcao::Filtro}, elr,
                 QStringLiteral("Demonstrativo dos Restos a Pagar"),
                 [](Tdm &dm, const Pedido &p) { return lc101::TdmRGF_Restos(dm, grupoTres(p)).imprime(); }};
    e << Entrada{QStringLiteral("anexo4"), lc101::TdmAnexo4::Titulo, QStringLiteral("RREO"), QStringLiteral("ANEXO IV"),
                 QStringLiteral("RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL"), QStringLiteral("TFrmAnexo4"), porDatas, {},
                 QStringLiteral("Anexo IV - RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL"),
                 [](Tdm &dm, const Pedido &p) { return lc101::TdmAnexo4(dm, p.entidade, p.de, p.ate).imprime(); }};
    // Every index of the period with its limit, and a bar to scale.
    e << Entrada{QStringLiteral("situacao"), lc101::TdmSituacao::Titulo, {}, {}, {}, QStringLiteral("TFrmSituacaoLC101"), {Opcao::Mes}, {},
                 QStringLiteral("Situação dos Limites"),
                 [](Tdm &dm, const Pedido &p) { return lc101::TdmSituacao(dm, mesDoPedido(p)).imprime(); }};
    // A connection lost while rows arrive ends the reading as if the data were complete: a
    // report is handed over only when its connections are still alive after the last row.
    for (Entrada &x : e) {
        // The capture copies the row's builder before the assignment replaces it. Capturing `x` by
        // reference instead would make the wrapper call itself without end, and the reference
        // would not outlive this loop.
        x.gera = [gera = x.gera](Tdm &dm, const Pedido &p) {
            rel::Relatorio r = gera(dm, p);
            // RDB$DATABASE is Firebird's own one-row table, so the probe is cheap and needs no
            // table of the program. A connection that is not open is skipped. The probe must
            // follow gera, and an exception raised here leaves before `r` is returned.
            for (Conexao *c : {&dm.conexao(), &dm.conexaoAnt()})
                if (c->aberta()) c->escalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
            return r;
        };
    }
    return e;
}

} // namespace

const QList<Entrada> &entradas()
{
    // Built on the first call, not at program start: monta copies titles that are static strings
    // defined in other source files, and their construction order relative to this one is not
    // fixed.
    static const QList<Entrada> e = monta();
    return e;
}

// Blanks around the key are ignored, so " RCL " finds "rcl". The first match wins: two keys that
// differ only in case would hide the later row.
const Entrada *busca(const QString &chave)
{
    for (const Entrada &e : entradas())
        if (e.chave.compare(chave.trimmed(), Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

// The comparison is exact, case included. An empty name has to give an empty list, because rows
// outside the menu carry an empty `lista` and would otherwise all match it.
QList<const Entrada *> daLista(const QString &lista)
{
    QList<const Entrada *> r;
    for (const Entrada &e : entradas())
        if (!lista.isEmpty() && e.lista == lista) r << &e;
    return r;
}

// One window may serve several reports: "TFrmRelEnsino" returns the "ensino" and "fundeb" rows.
// The name must match exactly.
QList<const Entrada *> daJanela(const QString &janela)
{
    QList<const Entrada *> r;
    for (const Entrada &e : entradas())
        if (e.janela == janela) r << &e;
    return r;
}

// Blanks and case do not matter, so " ug " is accepted. Empty text gives nullopt, which is why
// callers put in their default letter before calling.
std::optional<lc101::GrupoEntidades> grupoDaLetra(const QString &letra)
{
    using G = lc101::GrupoEntidades;
    const QString l = letra.trimmed().toUpper();
    if (l == u"C") return G::Consolidado;
    if (l == u"E") return G::Executivo;
    if (l == u"L") return G::Legislativo;
    if (l == u"R") return G::RPPS;
    if (l == u"UG") return G::UnidadeGestora;
    return std::nullopt;
}

// The inverse of grupoDaLetra: each letter returned here is read back as the same group, so a new
// group needs a line in both.
QString letraDoGrupo(lc101::GrupoEntidades g)
{
    using G = lc101::GrupoEntidades;
    switch (g) {
    case G::Consolidado: return QStringLiteral("C");
    case G::Executivo: return QStringLiteral("E");
    case G::Legislativo: return QStringLiteral("L");
    case G::RPPS: return QStringLiteral("R");
    case G::UnidadeGestora: return QStringLiteral("UG");
    }
    return {};
}

// Case and outer blanks are ignored, so "q2" gives "08". The two-digit form is the one Pedido::mes
// uses. "Q3" and "S2" both end in December.
QString ultimoMesDoPeriodo(const QString &periodo)
{
    const QString p = periodo.trimmed().toUpper();
    if (p == u"Q1") return QStringLiteral("04");
    if (p == u"Q2") return QStringLiteral("08");
    if (p == u"Q3" || p == u"S2") return QStringLiteral("12");
    if (p == u"S1") return QStringLiteral("06");
    return {};
}

// The leading number counts within its own kind of period, so "Q2" and "S2" both start with "2"
// but cover different months.
QString nomeDoPeriodo(const QString &periodo)
{
    const QString p = periodo.trimmed().toUpper();
    if (p == u"Q1") return QStringLiteral("1 - Janeiro a Abril");
    if (p == u"Q2") return QStringLiteral("2 - Maio a Agosto");
    if (p == u"Q3") return QStringLiteral("3 - Setembro a Dezembro");
    if (p == u"S1") return QStringLiteral("1 - Janeiro a Junho");
    if (p == u"S2") return QStringLiteral("2 - Julho a Dezembro");
    return {};
}

QString nomeDoMes(const QString &mes)
{
    bool ok = false;
    const int m = mes.trimmed().toInt(&ok);
    if (!ok) return {};
    static const char *const nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    // This check must come before the array is read: m - 1 is the index, and 0 or 13 would fall
    // outside the twelve names.
    if (m < 1 || m > 12) return {};
    // "3" and "03" both give "03 - Março". The names are stored as UTF-8 bytes, hence fromUtf8 for
    // the "ç".
    return QStringLiteral("%1 - %2").arg(m, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(nomes[m - 1]));
}

} // namespace catalogo
