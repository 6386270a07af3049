/*
 * Computes the Annex III health figures from four queries and turns them into a report model. The
 * calculation fills one structure with the tables and the totals summed from them, and the layout
 * step reads its figures from that structure alone, so each printed subtotal comes from the same
 * rows listed above it. The class keeps nothing between the two steps except the data module
 * reference, so the result of the first has to be handed to the second.
 */
#include "relsaude.h"
#include "layoutminimos.h"
#include "tdm.h"

using namespace rel;
using namespace GeralVOLMA;

namespace minimos {

// Used both as the report heading and as the list entry in the health window, so the two cannot
// drift apart.
const QString TdmRelSaude::TituloAnexo3 = QStringLiteral("ANEXO III - ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE (ASPS)");

Anexo3Saude TdmRelSaude::calculaAnexo3(const PedidoAnexo &pedido)
{
    Anexo3Saude a;
    // Has to run first: the entity and the dates of all four queries are taken from the resolved
    // context, not from the raw request.
    a.ctx = resolvePedido(m_dm, pedido);
    const ContextoAnexo &x = a.ctx;
    Conexao &c = m_dm.conexao();
    const QString S = QStringLiteral("S");
    using T = ColunaTabela::Tipo;

    a.receitas = carregaTabela(c, getSQLReceita_Anexos(x.entidade, x.dtIni, S, x.dtFim), colunasReceita());
    a.despesas = carregaTabela(c, getSQLDespesa_Anexos(x.entidade, x.dtIni, S, x.dtFim), colunasDespesa());
    a.consorcio = carregaTabela(c, getSQLConsorcio_Anexos(x.entidade, x.dtIni, S, x.dtFim),
                                {{QStringLiteral("GRUPO"), T::Inteiro}, {QStringLiteral("BALCO"), T::Texto},
                                 {QStringLiteral("TITCO"), T::Texto}, {QStringLiteral("VALOR"), T::Moeda, 2}});
    a.deducoes = carregaTabela(c, getSQLDespesaDedu_Anexos(x.entidade, x.dtIni, S, x.dtFim), colunasDespesa());

    a.totalRecAnexo3 = somaColuna(a.receitas, QStringLiteral("TOTALREC"));
    // Summed from the query's own PERC column, not worked out here as 15 % of the total above; the
    // two figures are tied together only by the query.
    a.baseReceita15 = somaColuna(a.receitas, QStringLiteral("PERC"));
    a.TotalDesp = somaColuna(a.despesas, QStringLiteral("VALORLIQ"));
    a.TotalCons = somaColuna(a.consorcio, QStringLiteral("VALOR"));
    a.TotalDedu = somaColuna(a.deducoes, QStringLiteral("VALORLIQ"));
    // Consortium spending adds to the liquidated spending and the non-computable spending comes
    // off: 900.00 + 150.00 - 50.00 gives 1,000.00.
    a.valorAplicado = a.TotalDesp + a.TotalCons - a.TotalDedu;
    // The divisor is the whole revenue, not the 15 % base: 1,000.00 applied on 5,000.00 gives
    // 20.00. The test on the revenue prevents a division by zero; when either amount is zero the
    // percentage keeps its initial value.
    if (!a.valorAplicado.isZero() && !a.totalRecAnexo3.isZero())
        a.percAplicacao = Currency::percentual(a.valorAplicado, a.totalRecAnexo3, 2);
    return a;
}

Relatorio TdmRelSaude::montaAnexo3(const Anexo3Saude &a) const
{
    using layout::LinhaValor;
    Relatorio r = layout::relatorioBase(a.ctx, TituloAnexo3);
    // Headings and column keys are paired by position, so a change to one list needs the same
    // change in the other. The closing lines take the totals already computed and sum nothing
    // again.
    r.secoes << layout::secaoValores(QStringLiteral("BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DO ASPS, A PARTIR DAS CONTAS"),
                                     {QStringLiteral("Código da Receita"), QStringLiteral("Nome da Receita"), QStringLiteral("Valor Arrecadado")},
                                     a.receitas, {QStringLiteral("CODRE"), QStringLiteral("NOMRE"), QStringLiteral("TOTALREC")},
                                     {LinhaValor{QStringLiteral("SUBTOTAL"), a.totalRecAnexo3},
                                      LinhaValor{QStringLiteral("TOTAL I - BASE DA RECEITA DA SAÚDE (ASPS) - 15% DA RECEITA"), a.baseReceita15}});
    r.secoes << layout::secaoValores(QStringLiteral("CÁLCULO DA DESPESA CONSTITUCIONAL COM SAÚDE (ASPS)"),
                                     {QStringLiteral("Cód. FR / CO"), QStringLiteral("Subfunção"), QStringLiteral("Valor Liquidado")},
                                     a.despesas, {QStringLiteral("FONCODIGO"), QStringLiteral("SUBFUNCAO"), QStringLiteral("VALORLIQ")},
                                     {LinhaValor{QStringLiteral("SUBTOTAL I"), a.TotalDesp}});
    // GRUPO is loaded with this table but not printed; only the three columns named here reach the
    // report.
    r.secoes << layout::secaoValores(QStringLiteral("EXECUÇÃO DO CONSÓRCIO PÚBLICO"),
                                     {QStringLiteral("Cód. Conta"), QStringLiteral("Descrição"), QStringLiteral("Valor Contábil")},
                                     a.consorcio, {QStringLiteral("BALCO"), QStringLiteral("TITCO"), QStringLiteral("VALOR")},
                                     {LinhaValor{QStringLiteral("SUBTOTAL II"), a.TotalCons}});
    r.secoes << layout::secaoValores(QStringLiteral("DESPESAS NÃO COMPUTÁVEIS"),
                                     {QStringLiteral("FR+CO / Cód. ND"), QStringLiteral("Subfunção"), QStringLiteral("Valor Liquidado")},
                                     a.deducoes, {QStringLiteral("FONCODIGO"), QStringLiteral("SUBFUNCAO"), QStringLiteral("VALORLIQ")},
                                     {LinhaValor{QStringLiteral("SUBTOTAL III"), a.TotalDedu}});
    // The percentage is already multiplied by 100, and carries its own format because it is not an
    // amount of money like the line above it.
    r.resumo << layout::quadro(QStringLiteral("TOTAL III - GASTOS CONSTITUCIONAIS COM SAÚDE (ASPS)"),
                               {LinhaValor{QStringLiteral("Valor Aplicado"), a.valorAplicado},
                                LinhaValor{QStringLiteral("% de Aplicação"), a.percAplicacao, QStringLiteral("0.00%")}});
    return r;
}

} // namespace minimos
