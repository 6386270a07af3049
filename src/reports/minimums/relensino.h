#pragma once
// Education report: Annex I (maintenance and development of education plus the contribution to
// the basic-education fund, against 25 % of the tax and transfer revenue) and Annex II (the
// fund's own rules: 90 % applied in the year, 70 % to education professionals, and the use of
// the prior year's balance). Computes every figure into memory and builds the report model;
// the window or the command line only gathers the request and prints what comes back.
#include "modelo.h"
#include "relminimos.h"

class Tdm;

namespace minimos {

// The prior-year balance figures shared by both annexes.
struct SuperavitAnterior {
    bool baseAnteriorDisponivel = false;  // the prior-year database could be opened
    Currency ReceitaFundebAnt;            // (A) the prior year's fund revenue
    Currency VarLimMaxAplic10;            // (B) = A x 10 %
    Currency DespesaFundebAnt;            // (C) the prior year's fund commitments
    Currency TotalDigualAmenosC;          // (D) = A - C
    Currency VarLimMaxAplic1Quad;         // (E) = the smaller of B and D
    Currency DespesaFundeb1Quad;          // (F) fund expenses of the prior balance, 1 Jan to 31 May
    Currency SuperavitNaoAplicExecAtu;    // E - F

    static SuperavitAnterior calcula(Currency A, Currency C, Currency F);
};

struct Anexo1Ensino {
    ContextoAnexo ctx;
    // Statement rows, as printed.
    rel::Tabela receitas;            // base: getSQLReceita_Anexos "E"
    rel::Tabela despesas;            // I:   getSQLDespesa_Anexos "E"
    rel::Tabela naoComputaveis;      // II:  getSQLDespesaNaoComput_Anexos "E"
    rel::Tabela cancelamentoMDE;     // III: getSQLDespesa_CancelamentoRP_Anexos "E_MDE"
    rel::Tabela cancelamentoFUNDEB;  // IV:  getSQLDespesa_CancelamentoRP_Anexos "E_FUNDEB"

    Currency Subtotal;               // revenue base
    Currency baseReceita25;          // 25 % of it (the sum of PERC)
    Currency Subtotal1, Subtotal2, Subtotal3, Subtotal4;
    Currency receitaFormacaoFundeb;  // fund-formation revenue of the period
    Currency retornoFundeb;          // 20 % of it: "TOTAL DESTINADO AO FUNDEB - 20%"
    Currency ReceitaValorAplic;      // fund revenue returned ("FR" by source)
    Currency DespesaCusteadaFUNDEB;  // fund expenses ("F")
    Currency DespesaNCCusteadaFUNDEB;// of them not counted ("F")
    Currency VarAnexoIReceitaValorAplic90Excedente; // 90 % of the fund revenue - (F - F not counted)
    SuperavitAnterior anterior;
    Currency Subtotal5;              // retornoFundeb - unapplied beyond 10 % - prior surplus not applied
    Currency ValorAplic;             // I - II + III + IV + V
    Currency PercAplic;              // ValorAplic x 100 / Subtotal, two decimals (0 when the base is 0)
};

struct Anexo2Ensino {
    ContextoAnexo ctx;
    rel::Tabela receitas;            // getSQLReceita_Anexos "F"
    Currency totalReceitas;          // sum of TOTALREC
    Currency totalDestinado20;       // sum of PERC (20 %)

    rel::Tabela receitasFonte;       // getSQLReceitaFonte_Anexos "FR"
    Currency ReceitaValorAplic;      // "TOTAL"
    Currency ReceitaValorAplic90;    // "LIMITE MÍNIMO A SER APLICADO NO EXERCÍCIO (90%)"
    Currency ReceitaValorAplic10;    // "LIMITE MÁXIMO PERMITIDO PARA APLICAÇÃO EXERCÍCIO SEGUINTE (10%)"

    rel::Tabela despesas;            // getSQLDespesa_Anexos "F"
    Currency DespesaCusteadaFUNDEB;  // "SUBTOTAL I"

    rel::Tabela receitas70;          // getSQLReceita_Anexos "F70"
    Currency totalRecAnexo2_60;      // "TOTAL"
    Currency baseReceita70;          // "BASE DA RECEITA - 70% DO RETORNO DO FUNDEB"

    rel::Tabela despesas70;          // getSQLDespesa_Anexos "F70"
    Currency totalDespesas70;        // "TOTAL"
    Currency percAplicacao70;        // total x 100 / totalRecAnexo2_60 (0 when the base is 0)

    rel::Tabela despesasSuperavit;   // getSQLDespesa_Anexos "F70_1"
    Currency totalDespesasSuperavit;
    SuperavitAnterior anterior;

    rel::Tabela naoComputaveis;      // getSQLDespesaNaoComput_Anexos "F"
    Currency DespesaNCCusteadaFUNDEB;// "SUBTOTAL II"
    Currency totalCusteado;          // I - II
    Currency valorAjustado;          // 90 % figure - (I - II)
};

class TdmRelEnsino {
public:
    static const QString TituloAnexo1;  // "ANEXO I - ÍNDICES CONSTITUCIONAIS REFERENTES À EDUCAÇÃO (MDE+FUNDEB)"
    static const QString TituloAnexo2;  // "ANEXO II - ÍNDICES CONSTITUCIONAIS REFERENTES AO FUNDEB"

    explicit TdmRelEnsino(Tdm &dm) : m_dm(dm) {}

    Anexo1Ensino calculaAnexo1(const PedidoAnexo &pedido);
    Anexo2Ensino calculaAnexo2(const PedidoAnexo &pedido);
    rel::Relatorio montaAnexo1(const Anexo1Ensino &a) const;
    rel::Relatorio montaAnexo2(const Anexo2Ensino &a) const;
    rel::Relatorio imprimeAnexo1(const PedidoAnexo &pedido) { return montaAnexo1(calculaAnexo1(pedido)); }
    rel::Relatorio imprimeAnexo2(const PedidoAnexo &pedido) { return montaAnexo2(calculaAnexo2(pedido)); }

    // (A), (C) and (F): A and C only when the prior-year database can be opened, otherwise 0.
    SuperavitAnterior superavitAnterior(const ContextoAnexo &ctx);

private:
    Tdm &m_dm;
};

} // namespace minimos
