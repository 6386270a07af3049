#pragma once
// Other reports, Annex V: the councillors' pay against the two constitutional limits (the
// monthly subsidy against a share of the state deputy's, by population; the period's pay
// against 5 % of the municipality's total revenue). The parameters live in VOLMAPARAM.INI of
// the exercise's data folder, section "ANEXO_5".
#include "modelo.h"
#include "relminimos.h"
#include <array>

class Tdm;

namespace minimos {

// The thirteen months: January to December and the 13th subsidy.
inline constexpr int MesesAnexo5 = 13;

struct ParametrosAnexo5 {
    int habitantes = 0;
    std::array<Currency, MesesAnexo5> colunaA{};  // state deputy's subsidy (A)
    std::array<Currency, MesesAnexo5> colunaC{};  // councillor's fixed subsidy (C)
};

struct Anexo5Outros {
    ContextoAnexo ctx;
    int percentual = 20;          // share of (A) allowed by the population
    rel::Tabela mensal;           // GRUPO, MES, SUBS_DEP_ESTADUAL, SUBS_MAX_VEREADOR, SUBS_FIX_VEREADOR, EXCESSO_SUBS_MAX
    rel::Tabela receitas;         // getSQLReceitaTotalMunicipio "D5" (all entities)
    rel::Tabela despesa;          // getSQLRemuneracaoVereadoes "O"
    rel::Tabela restos;           // getSQLRemuneracaoVereadoes "R"

    Currency totalRec;            // "SUBTOTAL" of the revenue
    Currency perdaFUNDEB;         // "(+) Perda com o FUNDEB"
    Currency receitaTotal;        // "TOTAL I - RECEITA TOTAL DO MUNICÍPIO" = totalRec + perdaFUNDEB
    Currency totalDespesa;        // "TOTAL II - CONTAS DE DESPESA"
    Currency totalRestos;         // "TOTAL III - RESTOS A PAGAR NÃO PROCESSADOS"
    Currency totalRemuneracao;    // II + III
    Currency limiteLegal;         // 5 % of the total revenue
    Currency percRemuneracao;     // (II + III) x 100 / total revenue, two decimals (0 when it is 0)
};

class TdmRelOutros {
public:
    static const QString TituloAnexo5;  // "ANEXO V - LIMITE DE REMUNERAÇÃO DOS VEREADORES"

    explicit TdmRelOutros(Tdm &dm) : m_dm(dm) {}

    // VOLMAPARAM.INI in the exercise's data folder.
    QString arquivoParametros();
    // The three keys; missing keys or pieces give 0; 0 inhabitants are taken from the client.
    ParametrosAnexo5 leParametros();
    // Writes the three keys (amounts with two decimals, each followed by ";"). Throws ErroApp
    // when the file cannot be written.
    void gravaParametros(const ParametrosAnexo5 &p);

    // The population share of (A): 20, 30, 40, 50, 60 or 75; and its caption "40% sobre (A)".
    static int percentualPopulacao(int habitantes);
    static QString legendaPercentual(int habitantes);
    // The monthly table: B = A x share rounded to four decimals, D = C - B or 0 when negative.
    static rel::Tabela tabelaMensal(const ParametrosAnexo5 &p);

    Anexo5Outros calculaAnexo5(const PedidoAnexo &pedido, const ParametrosAnexo5 &p);
    rel::Relatorio montaAnexo5(const Anexo5Outros &a) const;
    rel::Relatorio imprimeAnexo5(const PedidoAnexo &pedido, const ParametrosAnexo5 &p)
    {
        return montaAnexo5(calculaAnexo5(pedido, p));
    }

private:
    Tdm &m_dm;
};

// "0.00;0.00;...;" with the given decimal separator, and back (a missing or unreadable piece is 0).
QString formataQuadro(const std::array<Currency, MesesAnexo5> &valores, QChar separador);
std::array<Currency, MesesAnexo5> leQuadro(const QString &texto);

} // namespace minimos
