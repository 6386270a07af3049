#pragma once
// Health report, Annex III: spending on public health actions and services against 15 % of the
// tax and transfer revenue. Computes every figure into memory and builds the report model.
#include "modelo.h"
#include "relminimos.h"

class Tdm;

namespace minimos {

struct Anexo3Saude {
    ContextoAnexo ctx;
    rel::Tabela receitas;        // getSQLReceita_Anexos "S"
    rel::Tabela despesas;        // getSQLDespesa_Anexos "S"
    rel::Tabela consorcio;       // getSQLConsorcio_Anexos
    rel::Tabela deducoes;        // getSQLDespesaDedu_Anexos "S"

    Currency totalRecAnexo3;     // "SUBTOTAL" of the revenue base
    Currency baseReceita15;      // "TOTAL I - BASE DA RECEITA DA SAÚDE (ASPS) - 15% DA RECEITA"
    Currency TotalDesp;          // "SUBTOTAL I"
    Currency TotalCons;          // "SUBTOTAL II"
    Currency TotalDedu;          // "SUBTOTAL III"
    Currency valorAplicado;      // TotalDesp + TotalCons - TotalDedu
    Currency percAplicacao;      // valorAplicado x 100 / totalRecAnexo3, two decimals (0 when either is 0)
};

class TdmRelSaude {
public:
    static const QString TituloAnexo3;  // "ANEXO III - ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE (ASPS)"

    explicit TdmRelSaude(Tdm &dm) : m_dm(dm) {}

    Anexo3Saude calculaAnexo3(const PedidoAnexo &pedido);
    rel::Relatorio montaAnexo3(const Anexo3Saude &a) const;
    rel::Relatorio imprimeAnexo3(const PedidoAnexo &pedido) { return montaAnexo3(calculaAnexo3(pedido)); }

private:
    Tdm &m_dm;
};

} // namespace minimos
