/*
 * Calculates the two education annexes and lays them out as reports. For each annex a calcula
 * method resolves the request, runs the statements and fills a struct with tables and figures; a
 * monta method then turns that struct into sections and boxes without touching the database. Both
 * calculations share superavitAnterior for the surplus carried from the prior year and
 * naoUtilizadoAlemDe10 for fund revenue left over beyond 10 %, so the annexes follow the same
 * rules for both figures.
 */
#include "relensino.h"
#include "layoutminimos.h"
#include "tdm.h"

using namespace rel;
using namespace GeralVOLMA;

namespace minimos {

namespace {
const Currency kDezPorCento = Currency::fromRaw(Currency::Escala / 10);
const Currency kVintePorCento = Currency::fromRaw(Currency::Escala / 5);
// The multiplication has to come first: 9 / 10 on its own would be 0 in integer arithmetic.
const Currency kNoventaPorCento = Currency::fromRaw(Currency::Escala * 9 / 10);

// Same columns and order as getSQLReceitaFonte_Anexos returns, so a change to that statement has
// to be matched here. There is no PERC, which is why limits on these revenues are worked out from
// the TOTALREC sum.
QList<ColunaTabela> colunasReceitaFonte()
{
    using T = ColunaTabela::Tipo;
    return {{QStringLiteral("GRUPO"), T::Inteiro}, {QStringLiteral("TIPO"), T::Inteiro},
            {QStringLiteral("N2"), T::Texto},      {QStringLiteral("NOME2"), T::Texto},
            {QStringLiteral("FONCODIGO"), T::Texto}, {QStringLiteral("TOTALREC"), T::Moeda, 2}};
}

// What is left of the fund's revenue beyond 10 %: never below zero, since spending more
// than 90 % leaves nothing unused.
Currency naoUtilizadoAlemDe10(Currency receitaFundeb, Currency despesas, Currency naoComputaveis)
{
    // Expenses that do not count are taken back out of the spending first. With revenue 1000,
    // expenses 850 and 50 of them not counted, 900 - 800 leaves 100; with expenses of 980 the
    // difference is 900 - 930 = -30 and the result is 0.
    return std::max(Currency(), receitaFundeb.multiplica(kNoventaPorCento) - (despesas - naoComputaveis));
}

const std::array<QString, 3> kCabReceita{QStringLiteral("Código da Receita"), QStringLiteral("Nome da Receita"),
                                         QStringLiteral("Valor Arrecadado")};
// secaoValores reads these by position as code, description and amount, so the order has to agree
// with the headings passed alongside.
const std::array<QString, 3> kCamposReceita{QStringLiteral("CODRE"), QStringLiteral("NOMRE"), QStringLiteral("TOTALREC")};
const std::array<QString, 3> kCamposDespesa{QStringLiteral("FONCODIGO"), QStringLiteral("SUBFUNCAO"), QStringLiteral("VALORLIQ")};

// The letters in the labels spell out the formulas of SuperavitAnterior::calcula, so a change to
// one has to be carried to the other. Line (D) can be negative; (E) and the last line cannot.
QList<layout::LinhaValor> linhasSuperavit(const SuperavitAnterior &s)
{
    using layout::LinhaValor;
    return {LinhaValor{QStringLiteral("Receita do FUNDEB - Exercício Anterior (A)"), s.ReceitaFundebAnt},
            LinhaValor{QStringLiteral("Limite máximo para aplicação no exercício atual (10%) (B) = (A) * 10%"), s.VarLimMaxAplic10},
            layout::titulo(QStringLiteral("INFORMAÇÕES DO EXERCÍCIO ANTERIOR")),
            LinhaValor{QStringLiteral("Despesas do FUNDEB - Exercício anterior (C)"), s.DespesaFundebAnt},
            LinhaValor{QStringLiteral("Total não aplicado no exercício anterior (Receita - Despesa) (D) = (A) - (C)"), s.TotalDigualAmenosC},
            layout::titulo(QStringLiteral("IDENTIFICAÇÃO DO SUPERÁVIT PERMITIDO NO EXERCÍCIO ANTERIOR NÃO APLICADO NO EXERCÍCIO ATUAL")),
            LinhaValor{QStringLiteral("Limite para aplicação no 1o Q. do exercício atual (E) = O menor entre (B) e (D)"), s.VarLimMaxAplic1Quad},
            LinhaValor{QStringLiteral("Total das despesas do Fundeb no 1o Q. do exercício atual (F)"), s.DespesaFundeb1Quad},
            LinhaValor{QStringLiteral("(-) SUPERÁVIT PERMITIDO NO EXERCÍCIO ANTERIOR NÃO APLICADO NO EXERCÍCIO ATUAL"), s.SuperavitNaoAplicExecAtu}};
}
} // namespace

const QString TdmRelEnsino::TituloAnexo1 = QStringLiteral("ANEXO I - ÍNDICES CONSTITUCIONAIS REFERENTES À EDUCAÇÃO (MDE+FUNDEB)");
const QString TdmRelEnsino::TituloAnexo2 = QStringLiteral("ANEXO II - ÍNDICES CONSTITUCIONAIS REFERENTES AO FUNDEB");

// A is the prior year's fund revenue, C its fund expenses and F the spending already charged to
// the carried balance. For A = 1000, C = 940 and F = 20, the 10 % limit is 100, the unspent part
// 60, the smaller of them 60, and 40 stays unapplied. With C = 1050 the unspent part is -50, so
// the allowance and the unapplied surplus are both 0.
SuperavitAnterior SuperavitAnterior::calcula(Currency A, Currency C, Currency F)
{
    SuperavitAnterior s;
    s.ReceitaFundebAnt = A;
    s.DespesaFundebAnt = C;
    s.DespesaFundeb1Quad = F;
    s.VarLimMaxAplic10 = A.multiplica(kDezPorCento);
    s.TotalDigualAmenosC = A - C;
    // A prior year that spent more than it received leaves no surplus to carry, and spending
    // more of it than allowed leaves nothing unapplied: neither figure goes below zero.
    s.VarLimMaxAplic1Quad = std::max(Currency(), std::min(s.VarLimMaxAplic10, s.TotalDigualAmenosC));
    s.SuperavitNaoAplicExecAtu = std::max(Currency(), s.VarLimMaxAplic1Quad - F);
    return s;
}

SuperavitAnterior TdmRelEnsino::superavitAnterior(const ContextoAnexo &x)
{
    Currency A, C;
    // Tested before the prior-year connection is touched, so a missing file only means zeros.
    const bool disponivel = m_dm.TestaBase(QStringLiteral("BRUM%1.FDB").arg(x.ano - 1), QStringLiteral("DA"));
    // A and C are read together or not at all. A alone would look like a year without spending: A
    // = 1000 would give an unspent part of 1000 and an allowance of 100. With both at zero the
    // surplus is 0.
    if (disponivel) {
        A = valorUnico(m_dm.conexao(), getSQLRetornoReceitaFUNDEBAnt());
        C = valorUnico(m_dm.conexaoAnt(), getSQLRetornoDespesaFUNDEBAnt(x.entidade));
    }
    // The first four months' window runs to 31 May.
    const Currency F = valorUnico(m_dm.conexao(), getSQLRetornoDespesaFUNDEB1Quad(x.entidade, QDate(x.ano, 1, 1), QDate(x.ano, 5, 31)));
    SuperavitAnterior s = SuperavitAnterior::calcula(A, C, F);
    // Set after calcula, which returns a fresh struct and knows nothing of the connection. It
    // tells zeros caused by a missing file from real ones.
    s.baseAnteriorDisponivel = disponivel;
    return s;
}

Anexo1Ensino TdmRelEnsino::calculaAnexo1(const PedidoAnexo &pedido)
{
    Anexo1Ensino a;
    a.ctx = resolvePedido(m_dm, pedido);
    const ContextoAnexo &x = a.ctx;
    Conexao &c = m_dm.conexao();
    const QString E = QStringLiteral("E"), F = QStringLiteral("F");

    a.receitas = carregaTabela(c, getSQLReceita_Anexos(x.entidade, x.dtIni, E, x.dtFim), colunasReceita());
    a.despesas = carregaTabela(c, getSQLDespesa_Anexos(x.entidade, x.dtIni, E, x.dtFim), colunasDespesa());
    a.naoComputaveis = carregaTabela(c, getSQLDespesaNaoComput_Anexos(x.entidade, x.dtIni, E, x.dtFim), colunasDespesa());
    a.cancelamentoMDE = carregaTabela(c, getSQLDespesa_CancelamentoRP_Anexos(x.entidade, x.dtIni, QStringLiteral("E_MDE"), x.dtFim), colunasDespesa());
    a.cancelamentoFUNDEB = carregaTabela(c, getSQLDespesa_CancelamentoRP_Anexos(x.entidade, x.dtIni, QStringLiteral("E_FUNDEB"), x.dtFim), colunasDespesa());

    // Subtotal is the whole base and the divisor of the percentage below; baseReceita25 sums the
    // same rows at 25 %. The sum is given no TIPO, so deductions lower it only through the sign
    // their TOTALREC already has.
    a.Subtotal = somaColuna(a.receitas, QStringLiteral("TOTALREC"));
    a.baseReceita25 = somaColuna(a.receitas, QStringLiteral("PERC"));
    a.Subtotal1 = somaColuna(a.despesas, QStringLiteral("VALORLIQ"));
    a.Subtotal2 = somaColuna(a.naoComputaveis, QStringLiteral("VALORLIQ"));
    a.Subtotal3 = somaColuna(a.cancelamentoMDE, QStringLiteral("VALORLIQ"));
    a.Subtotal4 = somaColuna(a.cancelamentoFUNDEB, QStringLiteral("VALORLIQ"));

    a.receitaFormacaoFundeb = valorUnico(c, getSQLRetornoFUNDEB(x.entidade, x.dtIni, x.dtFim));
    // The 20 % is taken here on one collected total, while Annex II adds up the PERC column that
    // its statement works out at 0.20. A new rate has to be changed in both places.
    a.retornoFundeb = a.receitaFormacaoFundeb.multiplica(kVintePorCento);

    a.ReceitaValorAplic = somaColuna(carregaTabela(c, getSQLReceitaFonte_Anexos(x.entidade, x.dtIni, QStringLiteral("FR"), x.dtFim),
                                                   colunasReceitaFonte()),
                                     QStringLiteral("TOTALREC"));
    a.DespesaCusteadaFUNDEB = somaColuna(carregaTabela(c, getSQLDespesa_Anexos(x.entidade, x.dtIni, F, x.dtFim), colunasDespesa()),
                                         QStringLiteral("VALORLIQ"));
    a.DespesaNCCusteadaFUNDEB = somaColuna(carregaTabela(c, getSQLDespesaNaoComput_Anexos(x.entidade, x.dtIni, F, x.dtFim), colunasDespesa()),
                                           QStringLiteral("VALORLIQ"));
    a.VarAnexoIReceitaValorAplic90Excedente = naoUtilizadoAlemDe10(a.ReceitaValorAplic, a.DespesaCusteadaFUNDEB, a.DespesaNCCusteadaFUNDEB);

    a.anterior = superavitAnterior(x);
    // What goes to the fund counts as applied, less the part left unused this year and the surplus
    // not applied from the last one. Both deductions are zero or more, so they can only lower it:
    // 200 - 30 - 10 gives 160.
    a.Subtotal5 = a.retornoFundeb - a.VarAnexoIReceitaValorAplic90Excedente - a.anterior.SuperavitNaoAplicExecAtu;
    // The cancellation sections hold negative amounts.
    a.ValorAplic = a.Subtotal1 - a.Subtotal2 + a.Subtotal3 + a.Subtotal4 + a.Subtotal5;
    // With subtotals 500, 40, -10, -5 and 160 the applied amount is 500 - 40 - 10 - 5 + 160 = 605;
    // on a base of 2000 that is 30.25 %. The divisor is the whole Subtotal, not its 25 %, so the
    // result is to be read against 25. The test avoids a division by zero when there is no
    // revenue.
    if (!a.Subtotal.isZero()) a.PercAplic = Currency::percentual(a.ValorAplic, a.Subtotal, 2);
    return a;
}

Anexo2Ensino TdmRelEnsino::calculaAnexo2(const PedidoAnexo &pedido)
{
    Anexo2Ensino a;
    a.ctx = resolvePedido(m_dm, pedido);
    const ContextoAnexo &x = a.ctx;
    Conexao &c = m_dm.conexao();
    const QString F = QStringLiteral("F"), F70 = QStringLiteral("F70");
    const QString VALORLIQ = QStringLiteral("VALORLIQ"), TOTALREC = QStringLiteral("TOTALREC");

    a.receitas = carregaTabela(c, getSQLReceita_Anexos(x.entidade, x.dtIni, F, x.dtFim), colunasReceita());
    a.totalReceitas = somaColuna(a.receitas, TOTALREC);
    a.totalDestinado20 = somaColuna(a.receitas, QStringLiteral("PERC"));

    a.receitasFonte = carregaTabela(c, getSQLReceitaFonte_Anexos(x.entidade, x.dtIni, QStringLiteral("FR"), x.dtFim), colunasReceitaFonte());
    a.ReceitaValorAplic = somaColuna(a.receitasFonte, TOTALREC);
    a.ReceitaValorAplic90 = a.ReceitaValorAplic.multiplica(kNoventaPorCento);
    // Taken as the remainder rather than as 10 % of the revenue, so the two limits add up to the
    // total whatever rounding the 90 % went through.
    a.ReceitaValorAplic10 = a.ReceitaValorAplic - a.ReceitaValorAplic90;

    a.despesas = carregaTabela(c, getSQLDespesa_Anexos(x.entidade, x.dtIni, F, x.dtFim), colunasDespesa());
    a.DespesaCusteadaFUNDEB = somaColuna(a.despesas, VALORLIQ);

    a.receitas70 = carregaTabela(c, getSQLReceita_Anexos(x.entidade, x.dtIni, F70, x.dtFim), colunasReceita());
    a.totalRecAnexo2_60 = somaColuna(a.receitas70, TOTALREC);
    a.baseReceita70 = somaColuna(a.receitas70, QStringLiteral("PERC"));

    a.despesas70 = carregaTabela(c, getSQLDespesa_Anexos(x.entidade, x.dtIni, F70, x.dtFim), colunasDespesa());
    a.totalDespesas70 = somaColuna(a.despesas70, VALORLIQ);
    // Measured against the full F70 revenue, not against baseReceita70: revenue 1000 and expenses
    // 750 give 75 %, to be read against 70. No revenue skips the division.
    if (!a.totalRecAnexo2_60.isZero()) a.percAplicacao70 = Currency::percentual(a.totalDespesas70, a.totalRecAnexo2_60, 2);

    a.despesasSuperavit = carregaTabela(c, getSQLDespesa_Anexos(x.entidade, x.dtIni, QStringLiteral("F70_1"), x.dtFim), colunasDespesa());
    a.totalDespesasSuperavit = somaColuna(a.despesasSuperavit, VALORLIQ);
    a.anterior = superavitAnterior(x);

    a.naoComputaveis = carregaTabela(c, getSQLDespesaNaoComput_Anexos(x.entidade, x.dtIni, F, x.dtFim), colunasDespesa());
    a.DespesaNCCusteadaFUNDEB = somaColuna(a.naoComputaveis, VALORLIQ);
    a.totalCusteado = a.DespesaCusteadaFUNDEB - a.DespesaNCCusteadaFUNDEB;
    // Amounts to ReceitaValorAplic90 minus totalCusteado with negative results turned to 0, so the
    // closing box can be checked by hand: 900 - 800 = 100.
    a.valorAjustado = naoUtilizadoAlemDe10(a.ReceitaValorAplic, a.DespesaCusteadaFUNDEB, a.DespesaNCCusteadaFUNDEB);
    return a;
}

Relatorio TdmRelEnsino::montaAnexo1(const Anexo1Ensino &a) const
{
    using layout::LinhaValor;
    Relatorio r = layout::relatorioBase(a.ctx, TituloAnexo1);
    r.secoes << layout::secaoValores(QStringLiteral("BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DA EDUCAÇÃO (MDE+FUNDEB)"), kCabReceita,
                                     a.receitas, kCamposReceita,
                                     {LinhaValor{QStringLiteral("SUBTOTAL"), a.Subtotal},
                                      LinhaValor{QStringLiteral("TOTAL - BASE DA RECEITA EDUCAÇÃO (MDE+FUNDEB) - 25% DA RECEITA AJUSTADA"), a.baseReceita25}});
    r.secoes << layout::secaoValores(QStringLiteral("CÁLCULO DA DESPESA CONSTITUCIONAL COM EDUCAÇÃO (MDE+FUNDEB)"),
                                     {QStringLiteral("FR / CO"), QStringLiteral("Descrição da Subfunção"), QStringLiteral("Valor Liquidado")},
                                     a.despesas, kCamposDespesa, {LinhaValor{QStringLiteral("SUBTOTAL I"), a.Subtotal1}});
    r.secoes << layout::secaoValores(QStringLiteral("DESPESAS NÃO COMPUTÁVEIS"),
                                     {QStringLiteral("FR + CO"), QStringLiteral("Natureza da Despesa"), QStringLiteral("Valor Liquidado")},
                                     a.naoComputaveis, kCamposDespesa, {LinhaValor{QStringLiteral("SUBTOTAL II"), a.Subtotal2}});
    r.secoes << layout::secaoValores(
        QStringLiteral("CANCELAMENTO, NO EXERCÍCIO, DE RESTOS A PAGAR INSCRITOS COM DISPONIBILIDADE FINANCEIRA - MDE"),
        {QStringLiteral("FR / CO"), QStringLiteral("Descrição"), QStringLiteral("Valor Liquidado")}, a.cancelamentoMDE, kCamposDespesa,
        {LinhaValor{QStringLiteral("SUBTOTAL III"), a.Subtotal3}});
    r.secoes << layout::secaoValores(
        QStringLiteral("CANCELAMENTO, NO EXERCÍCIO, DE RESTOS A PAGAR INSCRITOS COM DISPONIBILIDADE FINANCEIRA - FUNDEB"),
        {QStringLiteral("Cód. Fonte"), QStringLiteral("Descrição"), QStringLiteral("Valor Liquidado")}, a.cancelamentoFUNDEB, kCamposDespesa,
        {LinhaValor{QStringLiteral("SUBTOTAL IV"), a.Subtotal4}});
    // The two lines marked (-) hold amounts of zero or more; the minus sits in the label and the
    // subtraction was already done in Subtotal5. The empty title leaves out the heading line.
    r.resumo << layout::quadro(QString(),
                               {LinhaValor{QStringLiteral("TOTAL DESTINADO AO FUNDEB - 20%"), a.retornoFundeb},
                                LinhaValor{QStringLiteral("(-) RECEITAS DO FUNDEB NÃO UTILIZADAS NO EXERCÍCIO, EM VALOR SUPERIOR A 10%"),
                                           a.VarAnexoIReceitaValorAplic90Excedente},
                                LinhaValor{QStringLiteral("(-) SUPERÁVIT PERMITIDO NO EXERCÍCIO ANTERIOR NÃO APLICADO NO ATUAL"),
                                           a.anterior.SuperavitNaoAplicExecAtu},
                                LinhaValor{QStringLiteral("SUBTOTAL V"), a.Subtotal5}});
    r.resumo << layout::quadro(QStringLiteral("TOTAL - GASTOS CONSTITUCIONAIS COM EDUCAÇÃO (MDE+FUNDEB)"),
                               {LinhaValor{QStringLiteral("Valor Aplicado"), a.ValorAplic},
                                layout::percentual(QStringLiteral("% de Aplicação"), a.PercAplic)});
    return r;
}

Relatorio TdmRelEnsino::montaAnexo2(const Anexo2Ensino &a) const
{
    using layout::LinhaValor;
    Relatorio r = layout::relatorioBase(a.ctx, TituloAnexo2);
    r.secoes << layout::secaoValores(QStringLiteral("RECEITAS DESTINADAS À FORMAÇÃO DO FUNDEB"), kCabReceita, a.receitas, kCamposReceita,
                                     {LinhaValor{QStringLiteral("SUBTOTAL"), a.totalReceitas},
                                      LinhaValor{QStringLiteral("TOTAL DESTINADO AO FUNDEB - 20%"), a.totalDestinado20}});
    // These rows have no CODRE or NOMRE, so N2 and NOME2 take the code and description places.
    r.secoes << layout::secaoValores(
        QStringLiteral("VERIFICAÇÃO DOS LIMITES: MÍNIMO A SER APLICADO NO EXERCÍCIO E MÁXIMO A SER APLICADO NO EXERCÍCIO SEGUINTE"),
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Valor Arrecadado")}, a.receitasFonte,
        {QStringLiteral("N2"), QStringLiteral("NOME2"), QStringLiteral("TOTALREC")},
        {LinhaValor{QStringLiteral("TOTAL"), a.ReceitaValorAplic},
         LinhaValor{QStringLiteral("LIMITE MÍNIMO A SER APLICADO NO EXERCÍCIO (90%)"), a.ReceitaValorAplic90},
         LinhaValor{QStringLiteral("LIMITE MÁXIMO PERMITIDO PARA APLICAÇÃO EXERCÍCIO SEGUINTE (10%)"), a.ReceitaValorAplic10}});
    r.secoes << layout::secaoValores(QStringLiteral("DESPESAS CUSTEADAS COM RECURSO DO FUNDEB"),
                                     {QStringLiteral("FR / CO"), QStringLiteral("Descrição da Subfunção"), QStringLiteral("Valor Liquidado")},
                                     a.despesas, kCamposDespesa, {LinhaValor{QStringLiteral("SUBTOTAL I"), a.DespesaCusteadaFUNDEB}});
    r.secoes << layout::secaoValores(QStringLiteral("BASE DE CÁLCULO PARA APLICAÇÃO DOS 70% DOS RECURSOS DO FUNDEB - EXERCÍCIO ATUAL"),
                                     kCabReceita, a.receitas70, kCamposReceita,
                                     {LinhaValor{QStringLiteral("TOTAL"), a.totalRecAnexo2_60},
                                      LinhaValor{QStringLiteral("BASE DA RECEITA - 70% DO RETORNO DO FUNDEB"), a.baseReceita70}});
    r.secoes << layout::secaoValores(
        QStringLiteral("APLICAÇÃO RECURSOS FUNDEB DESTINADA AO PAGAMENTO DOS PROFISSIONAIS DA EDUCAÇÃO BÁSICA - EXERCÍCIO ATUAL"),
        {QStringLiteral("Código F.R."), QStringLiteral("Subfunção"), QStringLiteral("Valor Liquidado")}, a.despesas70, kCamposDespesa,
        {LinhaValor{QStringLiteral("TOTAL"), a.totalDespesas70}, layout::percentual(QStringLiteral("% de Aplicação"), a.percAplicacao70)});
    r.secoes << layout::secaoValores(QStringLiteral("DESPESAS CUSTEADAS COM SUPERÁVIT DO FUNDEB (1º QUADRIMESTRE DO EXERCÍCIO ATUAL)"),
                                     {QStringLiteral("FR / CO"), QStringLiteral("Subfunção"), QStringLiteral("Valor Liquidado")},
                                     a.despesasSuperavit, kCamposDespesa, {LinhaValor{QStringLiteral("TOTAL"), a.totalDespesasSuperavit}});
    // The box goes in as a section of its own to keep its place between two tables; r.resumo is a
    // separate list, used for the closing box.
    r.secoes << layout::secaoSomenteBanda(layout::quadro(
        QStringLiteral("IDENTIFICAÇÃO SUPERÁVIT FUNDEB PERMITIDO NO EXERCÍCIO ANTERIOR NÃO APLICADO NO EXERCÍCIO ATUAL"), linhasSuperavit(a.anterior)));
    // The second footer line is SUBTOTAL I, printed under the fund expenses further up, minus this
    // table's SUBTOTAL II.
    r.secoes << layout::secaoValores(QStringLiteral("DESPESAS NÃO COMPUTÁVEIS"),
                                     {QStringLiteral("FR + CO /  Cod. ND"), QStringLiteral("Subfunção"), QStringLiteral("Valor Liquidado")},
                                     a.naoComputaveis, kCamposDespesa,
                                     {LinhaValor{QStringLiteral("SUBTOTAL II"), a.DespesaNCCusteadaFUNDEB},
                                      LinhaValor{QStringLiteral("TOTAL - DESPESAS CUSTEADAS COM RECURSOS DO FUNDEB"), a.totalCusteado}});
    // The heading entry prints no amount, so the figure it names stands on the line below it.
    r.resumo << layout::quadro(QStringLiteral("IDENTIFICAÇÃO DO VALOR NÃO APLICADO EXCEDENTE AO MÁXIMO PERMITIDO"),
                               {LinhaValor{QStringLiteral("LIMITE MÁXIMO A SER APLICADO NO EXERCÍCIO (90%)"), a.ReceitaValorAplic90},
                                LinhaValor{QStringLiteral("TOTAL DESPESAS CUSTEADAS COM RECURSOS DO FUNDEB"), a.totalCusteado},
                                layout::titulo(QStringLiteral("(=) Receitas do FUNDEB não utilizadas no exercício em valor superior a 10%")),
                                LinhaValor{QStringLiteral("Valor Ajustado"), a.valorAjustado}});
    return r;
}

} // namespace minimos
