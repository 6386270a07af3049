/*
 * Lays out, as compile-time tables, the fixed-width records of the expense balance, budget
 * decrees, trial balances, account files and two supplementary files. The tables follow the same
 * pattern as the other layouts: fields in line order with starts counted from 1, a static_assert
 * on the length, then the Leiaute that carries the record name. Fields are found by name, and some
 * names differ from those the import uses for the same columns. Reserved stretches are declared so
 * that the columns after them keep their positions.
 */
#pragma once
// The court's record layouts of the expense budget, trial balance and account files and of the
// two supplementary files, revision 2024.
#include "leiaute.h"

namespace pad {

inline constexpr Campo camposBAL_DESP_2024[] = {
    {"ORGAO", Tipo::N, 1, 2},
    {"UNIDADE", Tipo::N, 3, 2},
    {"FUNCAO", Tipo::N, 5, 2},
    {"SUBFUNCAO", Tipo::N, 7, 3},
    {"PROGRAMA", Tipo::N, 10, 4},
    {"RESERVADO_14", Tipo::K, 14, 3},
    {"PROJATIV", Tipo::N, 17, 5},
    {"CATEGORIA_ECONOMICA", Tipo::N, 22, 6},
    {"RESERVADO_28", Tipo::K, 28, 4},
    {"DOTACAO", Tipo::V, 32, 13},
    {"RESERVADO_45", Tipo::K, 45, 13},
    {"CREDITO_SUPLEMENTAR", Tipo::V, 58, 13},
    {"CREDITO_ESPECIAL", Tipo::V, 71, 13},
    {"CREDITO_EXTRAORDINARIO", Tipo::V, 84, 13},
    {"REDUCOES", Tipo::V, 97, 13},
    {"RESERVADO_110", Tipo::K, 110, 26},
    {"EMPENHADO", Tipo::V, 136, 13},
    {"LIQUIDADO", Tipo::V, 149, 13},
    {"PAGO", Tipo::V, 162, 13},
    {"RESERVADO_175", Tipo::K, 175, 39},
    {"RESERVADO_214", Tipo::K, 214, 4},
    {"TRANSFERENCIAS", Tipo::V, 218, 13},
    {"TRANSPOSICOES", Tipo::V, 231, 13},
    {"REMANEJAMENTOS", Tipo::V, 244, 13},
    {"FONTE_RECURSO", Tipo::N, 257, 4},
    {"RESERVADO_261", Tipo::K, 261, 4},
};
// Positions 1-21 match EMPENHO, but at 22 this record has the 6 characters of CATEGORIA_ECONOMICA
// where EMPENHO has the 15 of RUBRICA. Several expense items can therefore fall on one line here.
static_assert(contiguo(camposBAL_DESP_2024, 264));
// There is no sign column as in EMPENHO: reductions have a column of their own at 97 instead of
// lowering one of the credit columns.
inline constexpr Leiaute BAL_DESP_2024 = leiaute("BAL_DESP", 264, camposBAL_DESP_2024);

inline constexpr Campo camposDECRETO_2024[] = {
    {"NUMERO_LEI", Tipo::A, 1, 20},
    {"DATA_LEI", Tipo::D, 21, 8},
    {"NUMERO_DECRETO", Tipo::A, 29, 20},
    {"DATA_DECRETO", Tipo::D, 49, 8},
    {"CREDITO_ADICIONAL", Tipo::V, 57, 13},
    {"REDUCAO", Tipo::V, 70, 13},
    {"TIPO_CREDITO", Tipo::N, 83, 1},
    {"ORIGEM_RECURSO", Tipo::N, 84, 1},
    {"ALTERACAO_ORCAMENTARIA", Tipo::N, 85, 1},
    {"VALOR_ALTERACAO", Tipo::V, 86, 13},
    {"DATA_REABERTURA", Tipo::D, 99, 8},
    {"VALOR_REABERTURA", Tipo::V, 107, 13},
    {"RESERVADO_120", Tipo::K, 120, 4},
    {"RESERVADO_124", Tipo::K, 124, 4},
    {"FONTE_CREDITO", Tipo::N, 128, 4},
    {"FONTE_REDUCAO", Tipo::N, 132, 4},
};
// One record has room for a credit and a reduction with separate sources: CREDITO_ADICIONAL at 57
// goes with FONTE_CREDITO at 128, REDUCAO at 70 with FONTE_REDUCAO at 132.
static_assert(contiguo(camposDECRETO_2024, 135));
inline constexpr Leiaute DECRETO_2024 = leiaute("DECRETO", 135, camposDECRETO_2024);

// BAL_VER and BVER_ENC share their record.
inline constexpr Campo camposBAL_VER_2024[] = {
    {"CONTA", Tipo::N, 1, 20},
    {"UNIDADE", Tipo::N, 21, 4},
    {"SALDO_ANTERIOR_DEVEDOR", Tipo::V, 25, 13},
    {"SALDO_ANTERIOR_CREDOR", Tipo::V, 38, 13},
    {"DEBITOS", Tipo::V, 51, 13},
    {"CREDITOS", Tipo::V, 64, 13},
    {"SALDO_ATUAL_DEVEDOR", Tipo::V, 77, 13},
    {"SALDO_ATUAL_CREDOR", Tipo::V, 90, 13},
    {"TITULO", Tipo::A, 103, 148},
    {"TIPO", Tipo::A, 251, 1},
    {"NIVEL", Tipo::N, 252, 2},
    {"RESERVADO_254", Tipo::B, 254, 1},
    {"ANALITICA", Tipo::A, 255, 1},
    {"GRUPO", Tipo::A, 256, 1},
    {"SUPERAVIT_FINANCEIRO", Tipo::A, 257, 1},
    {"RESERVADO_258", Tipo::K, 258, 4},
    {"RESERVADO_262", Tipo::K, 262, 4},
    {"FONTE_RECURSO", Tipo::N, 266, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 270, 4},
};
// CONTA and UNIDADE fill 1-24 here and in RD_EXTRA, CTA_DISP and TCE_4111, so the account key is
// cut alike in the four records.
static_assert(contiguo(camposBAL_VER_2024, 273));
inline constexpr Leiaute BAL_VER_2024 = leiaute("BAL_VER", 273, camposBAL_VER_2024);
// Built from the same array as BAL_VER_2024, so an edit to a field reaches both files, and the
// length 273 has to be kept equal in both.
inline constexpr Leiaute BVER_ENC_2024 = leiaute("BVER_ENC", 273, camposBAL_VER_2024);

inline constexpr Campo camposRD_EXTRA_2024[] = {
    {"CONTA", Tipo::N, 1, 20},
    {"UNIDADE", Tipo::N, 21, 4},
    {"SALDO_FINAL", Tipo::V, 25, 13},
    {"NATUREZA", Tipo::A, 38, 1},
    {"CLASSIFICACAO", Tipo::N, 39, 2},
    {"RESERVADO_41", Tipo::K, 41, 4},
};
// A single balance of 13 characters, with NATUREZA right after it at 38, takes the place of the
// debtor and creditor pair of BAL_VER.
static_assert(contiguo(camposRD_EXTRA_2024, 44));
inline constexpr Leiaute RD_EXTRA_2024 = leiaute("RD_EXTRA", 44, camposRD_EXTRA_2024);

inline constexpr Campo camposCTA_DISP_2024[] = {
    {"CONTA", Tipo::N, 1, 20},
    {"UNIDADE", Tipo::N, 21, 4},
    {"RESERVADO_25", Tipo::K, 25, 4},
    {"BANCO", Tipo::N, 29, 5},
    {"AGENCIA", Tipo::N, 34, 5},
    {"CONTA_CORRENTE", Tipo::F, 39, 20},
    {"TIPO_CONTA", Tipo::N, 59, 1},
    {"CLASSIFICACAO", Tipo::N, 60, 1},
    {"RESERVADO_61", Tipo::K, 61, 4},
    {"FONTE_RECURSO", Tipo::N, 65, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 69, 4},
};
// CLASSIFICACAO is one character here and two in RD_EXTRA, so a value cannot be carried from one
// record to the other by name alone.
static_assert(contiguo(camposCTA_DISP_2024, 72));
inline constexpr Leiaute CTA_DISP_2024 = leiaute("CTA_DISP", 72, camposCTA_DISP_2024);

// CTA_OPER never holds a detail record (the file check refuses one).
inline constexpr Campo camposCTA_OPER_2024[] = {
    {"SEM_REGISTROS", Tipo::B, 1, 1},
};
// A C++ array cannot have zero elements, so a file without records still needs one placeholder
// field, of width 1.
static_assert(contiguo(camposCTA_OPER_2024, 1));
inline constexpr Leiaute CTA_OPER_2024 = leiaute("CTA_OPER", 1, camposCTA_OPER_2024);

inline constexpr Campo camposTCE_4111_2024[] = {
    {"CONTA", Tipo::N, 1, 20},
    {"UNIDADE", Tipo::N, 21, 4},
    {"RESERVADO_25", Tipo::K, 25, 4},
    {"SEQUENCIA", Tipo::N, 29, 12},
    {"BLOCO", Tipo::N, 41, 12},
    // Longer for the municipalities that number documents by entity with a long entity code.
    {"NUMERO_DOCUMENTO", Tipo::F, 53, 13, true},
    {"DATA", Tipo::D, 66, 8},
    {"VALOR", Tipo::N, 74, 17},
    {"NATUREZA", Tipo::A, 91, 1},
    {"RESERVADO_92", Tipo::K, 92, 12},
    {"HISTORICO", Tipo::A, 104, 150},
    {"TIPO_DOCUMENTO", Tipo::A, 254, 1},
    {"GRUPO", Tipo::A, 255, 1},
    {"SUPERAVIT_FINANCEIRO", Tipo::A, 256, 1},
    {"RESERVADO_257", Tipo::K, 257, 4},
    {"RESERVADO_261", Tipo::K, 261, 4},
    {"FONTE_RECURSO", Tipo::N, 265, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 269, 4},
};
// The starts from 66 on hold for a NUMERO_DOCUMENTO of 13 characters; with 15, DATA would begin at
// 68 and the record would be 274 long. VALOR is 17 wide and typed like the code columns, unlike
// the 13-character amounts of the other tables.
static_assert(contiguo(camposTCE_4111_2024, 272));
inline constexpr Leiaute TCE_4111_2024 = leiaute("TCE_4111", 272, camposTCE_4111_2024);

inline constexpr Campo camposCADASTRO_2024[] = {
    {"SEQUENCIA", Tipo::N, 1, 10},
    {"INICIO_PERIODO", Tipo::D, 11, 8},
    {"FIM_PERIODO", Tipo::D, 19, 8},
    {"DATA_GERACAO", Tipo::D, 27, 8},
    {"CNPJ", Tipo::A, 35, 14},
    {"NOME_ENTIDADE", Tipo::A, 49, 30},
    {"NOME_RESPENTE", Tipo::A, 79, 30},
    {"CARGO_RESPENTE", Tipo::A, 109, 30},
    {"NOME_RESPENTE_EPOCA", Tipo::A, 139, 30},
    {"CARGO_RESPENTE_EPOCA", Tipo::A, 169, 30},
    {"NOME_EMPRESA_PREST", Tipo::A, 199, 30},
    {"TELEF_EMPRESA_PREST", Tipo::A, 229, 15},
    {"NOME_RESPEMP_PREST", Tipo::A, 244, 30},
    {"NOME_RESPGERADADOS", Tipo::A, 274, 30},
    {"CARGO_RESPGERADADOS", Tipo::A, 304, 30},
    {"NOME_CONTABILISTA", Tipo::A, 334, 30},
    {"CRCINSC_CONTABILISTA", Tipo::A, 364, 15},
    {"NOME_CONTRINT", Tipo::A, 379, 30},
    {"CARGO_CONTRINT", Tipo::A, 409, 30},
    {"OBS30", Tipo::A, 439, 30},
};
// CNPJ comes after the dates here, at 35, and NOME_ENTIDADE has 30 characters where the file
// header has 80, so header text cannot be copied across as a block.
static_assert(contiguo(camposCADASTRO_2024, 468));
inline constexpr Leiaute CADASTRO_2024 = leiaute("CADASTRO", 468, camposCADASTRO_2024);

// One record: the observation as A(1024), or "Sem Informações" as A(100).
inline constexpr Campo camposLEIAME_2024[] = {
    {"TEXTO", Tipo::A, 1, 100, true},
};
// The length stated is that of the short form. The true on TEXTO, also set on NUMERO_DOCUMENTO, is
// the only mark in the table itself that the field may run longer.
static_assert(contiguo(camposLEIAME_2024, 100));
inline constexpr Leiaute LEIAME_2024 = leiaute("LEIAME", 100, camposLEIAME_2024);

} // namespace pad
