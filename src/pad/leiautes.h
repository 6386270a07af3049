#pragma once
// The court's record layouts of the accounting-data files, revision 2024. A later revision of a
// file is one more table here and one more row in its file's revision list (registropad.cpp).
#include "leiaute.h"

namespace pad {

inline constexpr Campo camposCABECALHO_2024[] = {
    {"CNPJ", Tipo::Z, 1, 14},
    {"INICIO_EXERCICIO", Tipo::D, 15, 8},
    {"FIM_PERIODO", Tipo::D, 23, 8},
    {"DATA_GERACAO", Tipo::D, 31, 8},
    {"NOME_ENTIDADE", Tipo::A, 39, 80},
};
static_assert(contiguo(camposCABECALHO_2024, 118));
inline constexpr Leiaute CABECALHO_2024 = leiaute("CABECALHO", 118, camposCABECALHO_2024);

inline constexpr Campo camposCABECALHO_REMESSA_2024[] = {
    {"CNPJ", Tipo::Z, 1, 14},
    {"INICIO_EXERCICIO", Tipo::D, 15, 8},
    {"FIM_PERIODO", Tipo::D, 23, 8},
    {"DATA_GERACAO", Tipo::D, 31, 8},
    {"NOME_ENTIDADE", Tipo::A, 39, 80},
    {"CODIGO_REMESSA", Tipo::Z, 119, 12},
};
static_assert(contiguo(camposCABECALHO_REMESSA_2024, 130));
inline constexpr Leiaute CABECALHO_REMESSA_2024 = leiaute("CABECALHO", 130, camposCABECALHO_REMESSA_2024);

inline constexpr Campo camposFINALIZADOR_2024[] = {
    {"FINALIZADOR", Tipo::F, 1, 11},
    {"QUANTIDADE", Tipo::N, 12, 10},
};
static_assert(contiguo(camposFINALIZADOR_2024, 21));
inline constexpr Leiaute FINALIZADOR_2024 = leiaute("FINALIZADOR", 21, camposFINALIZADOR_2024);

inline constexpr Campo camposEMPENHO_2024[] = {
    {"ORGAO", Tipo::N, 1, 2},
    {"UNIDADE", Tipo::N, 3, 2},
    {"FUNCAO", Tipo::N, 5, 2},
    {"SUBFUNCAO", Tipo::N, 7, 3},
    {"PROGRAMA", Tipo::N, 10, 4},
    {"RESERVADO_14", Tipo::K, 14, 3},
    {"PROJATIV", Tipo::N, 17, 5},
    {"RUBRICA", Tipo::N, 22, 15},
    {"FONTE", Tipo::N, 37, 4},
    {"FONTE_CONTRAPARTIDA", Tipo::N, 41, 4},
    {"NUMERO_EMPENHO", Tipo::F, 45, 13, true},
    {"DATA_EMPENHO", Tipo::D, 58, 8},
    {"VALOR", Tipo::V, 66, 13},
    {"SINAL", Tipo::S, 79, 1},
    {"CREDOR", Tipo::N, 80, 10},
    {"RESERVADO_90", Tipo::B, 90, 165},
    {"CARACTERISTICA_PECULIAR", Tipo::N, 255, 3},
    {"RESERVADO_258", Tipo::B, 258, 2},
    {"REGISTRO_PRECO", Tipo::A, 260, 1},
    {"RESERVADO_261", Tipo::B, 261, 20},
    {"NUMERO_LICITACAO", Tipo::N, 281, 20},
    {"ANO_LICITACAO", Tipo::N, 301, 4},
    {"HISTORICO", Tipo::A, 305, 400},
    {"MODALIDADE", Tipo::A, 705, 3},
    {"LEGISLACAO", Tipo::N, 708, 2},
    {"CLASSE_DESPESA", Tipo::A, 710, 1},
    {"LICITACAO_COMPARTILHADA", Tipo::A, 711, 1},
    {"CNPJ_COMPARTILHADA", Tipo::N, 712, 14},
    {"COMPLEMENTO_VINCULADO", Tipo::N, 726, 4},
    {"FONTE_RECURSO", Tipo::N, 730, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 734, 4},
};
static_assert(contiguo(camposEMPENHO_2024, 737));
inline constexpr Leiaute EMPENHO_2024 = leiaute("EMPENHO", 737, camposEMPENHO_2024);

inline constexpr Campo camposLIQUIDAC_2024[] = {
    {"NUMERO_EMPENHO", Tipo::F, 1, 13, true},
    {"NUMERO_LIQUIDACAO", Tipo::N, 14, 20},
    {"DATA_LIQUIDACAO", Tipo::T, 34, 8},
    {"VALOR", Tipo::V, 42, 13},
    {"SINAL", Tipo::S, 55, 1},
    {"RESERVADO_56", Tipo::B, 56, 165},
    {"RESERVADO_221", Tipo::K, 221, 30},
    {"HISTORICO", Tipo::A, 251, 400},
    {"EXISTE_CONTRATO", Tipo::A, 651, 1},
    {"NUMERO_CONTRATO_TCE", Tipo::N, 652, 20},
    {"NUMERO_CONTRATO", Tipo::A, 672, 20},
    {"ANO_CONTRATO", Tipo::N, 692, 4},
    {"EXISTE_NOTA", Tipo::A, 696, 1},
    {"NUMERO_NOTA", Tipo::N, 697, 9},
    {"SERIE_NOTA", Tipo::A, 706, 3},
    {"TIPO_INSTRUMENTO", Tipo::A, 709, 1},
};
static_assert(contiguo(camposLIQUIDAC_2024, 709));
inline constexpr Leiaute LIQUIDAC_2024 = leiaute("LIQUIDAC", 709, camposLIQUIDAC_2024);

inline constexpr Campo camposPAGAMENT_2024[] = {
    {"NUMERO_EMPENHO", Tipo::F, 1, 13, true},
    {"NUMERO_PAGAMENTO", Tipo::N, 14, 20},
    {"DATA_PAGAMENTO", Tipo::T, 34, 8},
    {"VALOR", Tipo::V, 42, 13},
    {"SINAL", Tipo::S, 55, 1},
    {"RESERVADO_56", Tipo::B, 56, 120},
    {"RESERVADO_176", Tipo::B, 176, 30},
    {"CONTA_DEBITO", Tipo::N, 206, 20},
    {"ORGAO_UNIDADE_DEBITO", Tipo::N, 226, 4},
    {"CONTA_CREDITO", Tipo::N, 230, 20},
    {"ORGAO_UNIDADE_CREDITO", Tipo::N, 250, 4},
    {"HISTORICO", Tipo::A, 254, 400},
    {"NUMERO_LIQUIDACAO", Tipo::N, 654, 20},
};
static_assert(contiguo(camposPAGAMENT_2024, 673));
inline constexpr Leiaute PAGAMENT_2024 = leiaute("PAGAMENT", 673, camposPAGAMENT_2024);

inline constexpr Campo camposRECEITA_2024[] = {
    {"CODIGO_RECEITA", Tipo::N, 1, 20},
    {"UNIDADE_TCE", Tipo::N, 21, 4},
    {"REALIZADA_JAN", Tipo::W, 25, 13},
    {"REALIZADA_FEV", Tipo::W, 38, 13},
    {"REALIZADA_MAR", Tipo::W, 51, 13},
    {"REALIZADA_ABR", Tipo::W, 64, 13},
    {"REALIZADA_MAI", Tipo::W, 77, 13},
    {"REALIZADA_JUN", Tipo::W, 90, 13},
    {"REALIZADA_JUL", Tipo::W, 103, 13},
    {"REALIZADA_AGO", Tipo::W, 116, 13},
    {"REALIZADA_SET", Tipo::W, 129, 13},
    {"REALIZADA_OUT", Tipo::W, 142, 13},
    {"REALIZADA_NOV", Tipo::W, 155, 13},
    {"REALIZADA_DEZ", Tipo::W, 168, 13},
    {"PREVISTA_BIMESTRE_1", Tipo::W, 181, 12},
    {"PREVISTA_BIMESTRE_2", Tipo::W, 193, 12},
    {"PREVISTA_BIMESTRE_3", Tipo::W, 205, 12},
    {"PREVISTA_BIMESTRE_4", Tipo::W, 217, 12},
    {"PREVISTA_BIMESTRE_5", Tipo::W, 229, 12},
    {"PREVISTA_BIMESTRE_6", Tipo::W, 241, 12},
    {"REFERENCIA", Tipo::Z, 253, 3},
    {"RESERVADO_256", Tipo::K, 256, 4},
    {"RESERVADO_260", Tipo::K, 260, 4},
    {"FONTE_RECURSO", Tipo::N, 264, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 268, 4},
};
static_assert(contiguo(camposRECEITA_2024, 271));
inline constexpr Leiaute RECEITA_2024 = leiaute("RECEITA", 271, camposRECEITA_2024);

inline constexpr Campo camposBAL_REC_2024[] = {
    {"CODIGO_RECEITA", Tipo::N, 1, 20},
    {"UNIDADE_TCE", Tipo::N, 21, 4},
    {"ORCADA", Tipo::W, 25, 13},
    {"REALIZADA", Tipo::W, 38, 13},
    {"RESERVADO_51", Tipo::K, 51, 4},
    {"NOME_RECEITA", Tipo::A, 55, 170},
    {"TIPO", Tipo::A, 225, 1},
    {"NIVEL", Tipo::Z, 226, 2},
    {"REFERENCIA", Tipo::Z, 228, 3},
    {"ATUALIZADA", Tipo::W, 231, 13},
    {"RESERVADO_244", Tipo::K, 244, 4},
    {"FONTE_RECURSO", Tipo::N, 248, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 252, 4},
};
static_assert(contiguo(camposBAL_REC_2024, 255));
inline constexpr Leiaute BAL_REC_2024 = leiaute("BAL_REC", 255, camposBAL_REC_2024);
} // namespace pad
