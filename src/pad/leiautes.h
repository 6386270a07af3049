/*
 * Describes the fixed-width lines of the court's current files as compile-time tables, with no
 * code that runs. Each table lists its fields in line order as name, type, first position counted
 * from 1, and width; a static_assert then tests it against the record length, and a Leiaute binds
 * it to a record name and that same length. LeituraPAD hands out values by field name, so a
 * renamed field has to be renamed where it is read. Widening one field moves the start of those
 * after it and changes the length, written in both places.
 */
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
// ValidaArquivoAnt cuts two of these fields out of the header by fixed offsets, not by name: CNPJ
// as mid(0, 14) and the year as mid(18, 4). INICIO_EXERCICIO covers 15-22, so its last four
// characters are 19-22, and 01012023 yields 2023. Moving either field means changing those offsets
// too.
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
// The first five fields sit exactly where the plain header has them, so CNPJ and the dates read
// the same from both; the 12 characters of CODIGO_REMESSA at 119 bring 118 to 130.
static_assert(contiguo(camposCABECALHO_REMESSA_2024, 130));
// Carries the same record name as the plain header, so the name cannot tell the two apart; the
// length can, 118 against 130.
inline constexpr Leiaute CABECALHO_REMESSA_2024 = leiaute("CABECALHO", 130, camposCABECALHO_REMESSA_2024);

inline constexpr Campo camposFINALIZADOR_2024[] = {
    {"FINALIZADOR", Tipo::F, 1, 11},
    {"QUANTIDADE", Tipo::N, 12, 10},
};
// The word itself fills the 11 characters of the first field, and the count takes the other 10. A
// file with three detail records ends in FINALIZADOR0000000003.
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
// The length is the last start plus its width less one: 734 + 4 - 1 = 737. A gap or overlap
// between two entries would shift what is read from the later columns, which is why the reserved
// stretches are listed as fields of their own.
static_assert(contiguo(camposEMPENHO_2024, 737));
// The amount takes 66-78 and its sign stands apart at 79, so both fields are needed to get the
// signed value; LIQUIDAC and PAGAMENT split theirs the same way at 42 and 55.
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
// Positions 1-55 are cut exactly as in PAGAMENT, with the file's own number at 14-33; from 56 on
// the two records part. NUMERO_EMPENHO is 13 wide in EMPENHO too, so a change of its width
// concerns the three tables together.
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
// Month m starts at 25 + 13 * (m - 1), so December is at 168; bimester b starts at 181 + 12 * (b -
// 1), so the sixth is at 241. The forecasts are one character narrower than the monthly amounts,
// so one step cannot serve both runs.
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
// ---- Register files ----------------------------------------------------------------------

inline constexpr Campo camposORGAO_2024[] = {
    {"ANO", Tipo::N, 1, 4},
    {"ORGAO", Tipo::N, 5, 2},
    {"NOME", Tipo::A, 7, 80},
};
static_assert(contiguo(camposORGAO_2024, 86));
inline constexpr Leiaute ORGAO_2024 = leiaute("ORGAO", 86, camposORGAO_2024);

inline constexpr Campo camposUNIORCAM_2024[] = {
    {"ANO", Tipo::N, 1, 4},
    {"ORGAO", Tipo::N, 5, 2},
    {"UNIDADE", Tipo::N, 7, 2},
    {"NOME", Tipo::A, 9, 80},
    {"CODTCE", Tipo::N, 89, 2},
    {"CNPJ", Tipo::N, 91, 14},
};
static_assert(contiguo(camposUNIORCAM_2024, 104));
inline constexpr Leiaute UNIORCAM_2024 = leiaute("UNIORCAM", 104, camposUNIORCAM_2024);

inline constexpr Campo camposFUNCAO_2024[] = {
    {"ANO", Tipo::N, 1, 4},
    {"FUNCAO", Tipo::N, 5, 2},
    {"NOME", Tipo::A, 7, 80},
};
static_assert(contiguo(camposFUNCAO_2024, 86));
inline constexpr Leiaute FUNCAO_2024 = leiaute("FUNCAO", 86, camposFUNCAO_2024);

// Written as SUBFUNC.TXT, the name the court's sets and the prior-year import use.
inline constexpr Campo camposSUBFUNCAO_2024[] = {
    {"ANO", Tipo::N, 1, 4},
    {"SUBFUNCAO", Tipo::N, 5, 3},
    {"NOME", Tipo::A, 8, 80},
};
// The code is three wide, not two as in ORGAO and FUNCAO, which puts the name at 8 and the length
// at 87.
static_assert(contiguo(camposSUBFUNCAO_2024, 87));
inline constexpr Leiaute SUBFUNCAO_2024 = leiaute("SUBFUNCAO", 87, camposSUBFUNCAO_2024);

inline constexpr Campo camposPROGRAMA_2024[] = {
    {"ANO", Tipo::N, 1, 4},
    {"PROGRAMA", Tipo::N, 5, 4},
    {"NOME", Tipo::A, 9, 80},
};
static_assert(contiguo(camposPROGRAMA_2024, 88));
inline constexpr Leiaute PROGRAMA_2024 = leiaute("PROGRAMA", 88, camposPROGRAMA_2024);

inline constexpr Campo camposPROJATIV_2024[] = {
    {"ANO", Tipo::N, 1, 4},
    {"PROJATIV", Tipo::N, 5, 5},
    {"NOME", Tipo::A, 10, 80},
    {"TIPO", Tipo::N, 90, 2},
};
static_assert(contiguo(camposPROJATIV_2024, 91));
inline constexpr Leiaute PROJATIV_2024 = leiaute("PROJATIV", 91, camposPROJATIV_2024);

inline constexpr Campo camposRUBRICA_2024[] = {
    {"ANO", Tipo::N, 1, 4},
    {"RUBRICA", Tipo::N, 5, 15},
    {"NOME", Tipo::A, 20, 110},
    {"TIPO", Tipo::A, 130, 1},
    {"NIVEL", Tipo::N, 131, 2},
};
// The code widths in the register tables are those of the matching EMPENHO columns: 2 for ORGAO, 3
// for SUBFUNCAO, 4 for PROGRAMA, 5 for PROJATIV, 15 for RUBRICA. If one is widened the other has
// to follow, or the codes no longer compare digit for digit.
static_assert(contiguo(camposRUBRICA_2024, 132));
inline constexpr Leiaute RUBRICA_2024 = leiaute("RUBRICA", 132, camposRUBRICA_2024);

inline constexpr Campo camposRECURSO_2024[] = {
    {"RECURSO", Tipo::N, 1, 4},
    {"DESCRICAO", Tipo::A, 5, 80},
    {"DESCRICAO_COMPLETA", Tipo::A, 85, 160},
};
// Unlike the registers above, this one and CREDOR have no ANO; the code starts at position 1.
static_assert(contiguo(camposRECURSO_2024, 244));
inline constexpr Leiaute RECURSO_2024 = leiaute("RECURSO", 244, camposRECURSO_2024);

inline constexpr Campo camposCREDOR_2024[] = {
    {"CREDOR", Tipo::N, 1, 10},
    {"NOME", Tipo::A, 11, 60},
    {"CNPJ_CPF", Tipo::N, 71, 14},
    {"INSCRICAO_ESTADUAL", Tipo::N, 85, 15},
    {"INSCRICAO_MUNICIPAL", Tipo::N, 100, 15},
    {"ENDERECO", Tipo::A, 115, 50},
    {"CIDADE", Tipo::A, 165, 30},
    {"UF", Tipo::A, 195, 2},
    {"CEP", Tipo::N, 197, 8},
    {"TELEFONE", Tipo::N, 205, 15},
    {"FAX", Tipo::N, 220, 15},
    {"FIXO", Tipo::A, 235, 2},
    {"TIPO_PESSOA", Tipo::N, 237, 2},
};
static_assert(contiguo(camposCREDOR_2024, 238));
inline constexpr Leiaute CREDOR_2024 = leiaute("CREDOR", 238, camposCREDOR_2024);
} // namespace pad
