#pragma once
// The statement annexes of the fiscal-management report (cash availability, consolidated net
// debt, guarantees, credit operations, unpaid commitments) and of the budget-execution report
// (credit-operation revenue against capital expenditure). Each reads one to four statements and
// lays them out; none saves anything.
#include "grupoentidades.h"
#include "modelo.h"
#include <QDate>

class Tdm;

namespace lc101 {

// The net debt of the consolidated-debt annex: I the consolidated debt, II the cash.
struct DividaLiquida {
    Currency liquida;          // "TOTAL III = I - II"
    Currency insuficiencia;    // -II when II < 0
    bool temInsuficiencia = false;
};
DividaLiquida calculaDividaLiquida(Currency divida, Currency disponibilidade);

// The excess of credit-operation revenue over capital expenditure (0 when negative).
Currency excessoOperacoesCredito(Currency receita, Currency despesaCapital);

// "E", "L" or "R": the four RGF annexes that print by entity group.
class TDM_RGF_DispCaixa {
public:
    static const QString Titulo;   // "ANEXO III - DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA"
    TDM_RGF_DispCaixa(Tdm &dm, GrupoEntidades grupo);
    rel::Relatorio imprime();

private:
    Tdm &m_dm;
    GrupoEntidades m_grupo;
};

class TDMRGF_DividaConsolidada {
public:
    static const QString Titulo;   // "ANEXO IV - DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA"
    // `periodo`: "Q1" ... "Q3" or "S1", "S2".
    TDMRGF_DividaConsolidada(Tdm &dm, const QString &periodo);
    rel::Relatorio imprime();

private:
    Tdm &m_dm;
    QString m_periodo;
};

class TdmRGF_Garantia {
public:
    static const QString Titulo;   // "ANEXO V - DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES"
    TdmRGF_Garantia(Tdm &dm, GrupoEntidades grupo);
    rel::Relatorio imprime();

private:
    Tdm &m_dm;
    GrupoEntidades m_grupo;
};

class TdmRGF_OperCredito {
public:
    static const QString Titulo;   // "ANEXO VI - DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO"
    TdmRGF_OperCredito(Tdm &dm, GrupoEntidades grupo);
    rel::Relatorio imprime();

private:
    Tdm &m_dm;
    GrupoEntidades m_grupo;
};

class TdmRGF_Restos {
public:
    static const QString Titulo;   // "ANEXO VII - DEMONSTRATIVO DOS RESTOS A PAGAR"
    TdmRGF_Restos(Tdm &dm, GrupoEntidades grupo);
    rel::Relatorio imprime();

private:
    Tdm &m_dm;
    GrupoEntidades m_grupo;
};

class TdmAnexo4 {
public:
    static const QString Titulo;   // "ANEXO IV - RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL"
    // One accounting entity (bound; "" = all) and a period (null dates: the exercise year).
    TdmAnexo4(Tdm &dm, const QString &entidade, const QDate &de, const QDate &ate);
    rel::Relatorio imprime();

private:
    Tdm &m_dm;
    QString m_entidade;
    QDate m_de, m_ate;
};

} // namespace lc101
