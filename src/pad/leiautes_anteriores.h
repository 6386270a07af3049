/*
 * Holds two families of compile-time tables for fixed-width records, both giving each field's
 * start, counted from 1, and its width. The _2024 tables describe files about the previous
 * exercise and are mostly shortened forms of current records, so their tail columns sit elsewhere.
 * The IMP_ tables serve reading: they keep the positions of the current BAL_REC, RECEITA and
 * BAL_VER tables but name or type some columns differently, because the import asks for values by
 * field name. As with the current tables, a changed width has to be carried through the later
 * starts and the length in both the static_assert and the Leiaute.
 */
#pragma once
// Layouts of the prior-exercise files (written from the tables of the previous exercise) and the
// layouts the import reads the previous exercise's court files with. An import layout follows
// the court's record and declares, as codes, the places the import takes values from (the
// writers of the current set fill some of them with zeros).
#include "leiaute.h"

namespace pad {

// ---- Prior-exercise files ---------------------------------------------------------------

inline constexpr Campo camposBREC_ANT_2024[] = {
    {"CODIGO_RECEITA", Tipo::N, 1, 20},
    {"UNIDADE_TCE", Tipo::N, 21, 4},
    {"ORCADA", Tipo::W, 25, 13},
    {"REALIZADA", Tipo::W, 38, 13},
    {"RESERVADO_51", Tipo::K, 51, 4},
    {"NOME_RECEITA", Tipo::A, 55, 170},
    {"TIPO", Tipo::A, 225, 1},
    {"NIVEL", Tipo::A, 226, 2},
    {"REFERENCIA", Tipo::A, 228, 3},
    {"RESERVADO_231", Tipo::K, 231, 4},
    {"FONTE_RECURSO", Tipo::N, 235, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 239, 4},
};
// This is BAL_REC without the 13 characters of ATUALIZADA: 255 - 13 = 242. Up to 230 the positions
// agree; after that the reserved stretch moves from 244 to 231 and FONTE_RECURSO from 248 to 235,
// so the tail cannot be read with the BAL_REC table.
static_assert(contiguo(camposBREC_ANT_2024, 242));
inline constexpr Leiaute BREC_ANT_2024 = leiaute("BREC_ANT", 242, camposBREC_ANT_2024);

inline constexpr Campo camposREC_ANT_2024[] = {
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
    {"REFERENCIA", Tipo::A, 181, 3},
    {"CODIGO_VINCULADO", Tipo::A, 184, 4},
    {"RESERVADO_188", Tipo::K, 188, 4},
    {"FONTE_RECURSO", Tipo::N, 192, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 196, 4},
};
// This is RECEITA without its six forecasts of 12 characters: 271 - 72 = 199. The months stay
// where they were, while REFERENCIA moves from 253 to 181 and FONTE_RECURSO from 264 to 192.
static_assert(contiguo(camposREC_ANT_2024, 199));
inline constexpr Leiaute REC_ANT_2024 = leiaute("REC_ANT", 199, camposREC_ANT_2024);

inline constexpr Campo camposBRUB_ANT_2024[] = {
    {"ORGAO", Tipo::N, 1, 2},
    {"UNIDADE", Tipo::N, 3, 2},
    {"FUNCAO", Tipo::N, 5, 2},
    {"SUBFUNCAO", Tipo::N, 7, 3},
    {"PROGRAMA", Tipo::N, 10, 4},
    {"RESERVADO_14", Tipo::K, 14, 3},
    {"PROJATIV", Tipo::N, 17, 5},
    {"RUBRICA", Tipo::N, 22, 15},
    {"RECURSO", Tipo::N, 37, 4},
    {"EMPENHADO_BIM1", Tipo::W, 41, 11},
    {"EMPENHADO_BIM2", Tipo::W, 52, 11},
    {"EMPENHADO_BIM3", Tipo::W, 63, 11},
    {"EMPENHADO_BIM4", Tipo::W, 74, 11},
    {"EMPENHADO_BIM5", Tipo::W, 85, 11},
    {"EMPENHADO_BIM6", Tipo::W, 96, 11},
    {"LIQUIDADO_BIM1", Tipo::W, 107, 11},
    {"LIQUIDADO_BIM2", Tipo::W, 118, 11},
    {"LIQUIDADO_BIM3", Tipo::W, 129, 11},
    {"LIQUIDADO_BIM4", Tipo::W, 140, 11},
    {"LIQUIDADO_BIM5", Tipo::W, 151, 11},
    {"LIQUIDADO_BIM6", Tipo::W, 162, 11},
    {"PAGO_BIM1", Tipo::W, 173, 11},
    {"PAGO_BIM2", Tipo::W, 184, 11},
    {"PAGO_BIM3", Tipo::W, 195, 11},
    {"PAGO_BIM4", Tipo::W, 206, 11},
    {"PAGO_BIM5", Tipo::W, 217, 11},
    {"PAGO_BIM6", Tipo::W, 228, 11},
    {"COMPLEMENTO_VINCULADO", Tipo::N, 239, 4},
    {"FONTE_RECURSO", Tipo::N, 243, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 247, 4},
};
// Three runs of six bimesters, 11 characters a column: the start is 41 + 66 * s + 11 * (b - 1),
// with s 0 for committed, 1 for liquidated and 2 for paid. Liquidated in the fourth bimester is 41
// + 66 + 33 = 140. Reordering the runs would break that step.
static_assert(contiguo(camposBRUB_ANT_2024, 250));
// Positions 1-36, from ORGAO to RUBRICA, are cut as in EMPENHO, so the budget key of the two
// records compares column by column; from 37 on they differ.
inline constexpr Leiaute BRUB_ANT_2024 = leiaute("BRUB_ANT", 250, camposBRUB_ANT_2024);

// Balances are written netted (only the side that exceeds the other), hence V without a sign.
inline constexpr Campo camposBVER_ANT_2024[] = {
    {"CONTA", Tipo::N, 1, 20},
    {"UNIDADE_TCE", Tipo::N, 21, 4},
    {"SALDO_ANTERIOR_DEVEDOR", Tipo::V, 25, 13},
    {"SALDO_ANTERIOR_CREDOR", Tipo::V, 38, 13},
    {"MOVIMENTO_DEBITO", Tipo::W, 51, 13},
    {"MOVIMENTO_CREDITO", Tipo::W, 64, 13},
    {"SALDO_ATUAL_DEVEDOR", Tipo::V, 77, 13},
    {"SALDO_ATUAL_CREDOR", Tipo::V, 90, 13},
    {"DESCRICAO", Tipo::A, 103, 148},
    {"TIPO", Tipo::A, 251, 1},
    {"NIVEL", Tipo::A, 252, 2},
    {"RESERVADO_254", Tipo::B, 254, 1},
    {"ESCRITURACAO", Tipo::A, 255, 1},
    {"NATUREZA_INFORMACAO", Tipo::A, 256, 1},
    {"SUPERAVIT_FINANCEIRO", Tipo::A, 257, 1},
};
// A gross debit of 100 against a credit of 30 goes in as 70 and 0, and the reverse as 0 and 70.
// The movements are not netted against each other and have a different type from the balances.
static_assert(contiguo(camposBVER_ANT_2024, 257));
// Ends at 257, sixteen characters short of the trial balance read below: the four columns of 4
// from 258 on are absent, so this record does not tell the resource source of a balance.
inline constexpr Leiaute BVER_ANT_2024 = leiaute("BVER_ANT", 257, camposBVER_ANT_2024);

// Also the layout of the exercise's own movements file (BVMOVANT_ and the year).
inline constexpr Campo camposBVMOVANT_2024[] = {
    {"CONTA", Tipo::N, 1, 20},
    {"UNIDADE_TCE", Tipo::N, 21, 4},
    {"DEBITO_BIM1", Tipo::W, 25, 13},
    {"CREDITO_BIM1", Tipo::W, 38, 13},
    {"DEBITO_BIM2", Tipo::W, 51, 13},
    {"CREDITO_BIM2", Tipo::W, 64, 13},
    {"DEBITO_BIM3", Tipo::W, 77, 13},
    {"CREDITO_BIM3", Tipo::W, 90, 13},
    {"DEBITO_BIM4", Tipo::W, 103, 13},
    {"CREDITO_BIM4", Tipo::W, 116, 13},
    {"DEBITO_BIM5", Tipo::W, 129, 13},
    {"CREDITO_BIM5", Tipo::W, 142, 13},
    {"DEBITO_BIM6", Tipo::W, 155, 13},
    {"CREDITO_BIM6", Tipo::W, 168, 13},
};
// Debit and credit alternate, so a bimester takes 26 characters: its debit starts at 25 + 26 * (b
// - 1) and its credit 13 later. The fifth bimester is at 129 and 142. BRUB_ANT is laid out the
// other way, six bimesters of one kind in a row.
static_assert(contiguo(camposBVMOVANT_2024, 180));
inline constexpr Leiaute BVMOVANT_2024 = leiaute("BVMOVANT", 180, camposBVMOVANT_2024);

// ---- What the import reads ---------------------------------------------------------------

// BAL_REC.TXT of the previous exercise: the bound revenue code at 51-54 and the bound resource
// complement at 244-247.
inline constexpr Campo camposIMP_BAL_REC[] = {
    {"CODIGO_RECEITA", Tipo::N, 1, 20},
    {"UNIDADE_TCE", Tipo::N, 21, 4},
    {"ORCADA", Tipo::W, 25, 13},
    {"REALIZADA", Tipo::W, 38, 13},
    {"CODIGO_VINCULADO", Tipo::N, 51, 4},
    {"NOME_RECEITA", Tipo::A, 55, 170},
    {"TIPO", Tipo::A, 225, 1},
    {"NIVEL", Tipo::A, 226, 2},
    {"REFERENCIA", Tipo::A, 228, 3},
    {"ATUALIZADA", Tipo::W, 231, 13},
    {"COMPLEMENTO_VINCULADO", Tipo::N, 244, 4},
    {"FONTE_RECURSO", Tipo::N, 248, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 252, 4},
};
// The positions are those of BAL_REC_2024, which declares 51 and 244 as reserved; here both have a
// name and a code type, so the import can ask for them.
static_assert(contiguo(camposIMP_BAL_REC, 255));
// The record name is the same string BAL_REC_2024 has, so it is the choice of constant that
// separates reading from writing.
inline constexpr Leiaute IMP_BAL_REC = leiaute("BAL_REC", 255, camposIMP_BAL_REC);

// RECEITA.TXT of the previous exercise: the bound revenue code at 256-259 and the bound
// resource complement at 260-263.
inline constexpr Campo camposIMP_RECEITA[] = {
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
    {"REFERENCIA", Tipo::A, 253, 3},
    {"CODIGO_VINCULADO", Tipo::N, 256, 4},
    {"COMPLEMENTO_VINCULADO", Tipo::N, 260, 4},
    {"FONTE_RECURSO", Tipo::N, 264, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 268, 4},
};
// The two bound codes are neighbours here, at 256 and 260, but far apart in BAL_REC, at 51 and
// 244; taking them by name keeps the import free of that difference.
static_assert(contiguo(camposIMP_RECEITA, 271));
inline constexpr Leiaute IMP_RECEITA = leiaute("RECEITA", 271, camposIMP_RECEITA);

// BAL_VER.TXT and BVER_ENC.TXT (trial balance of a period; with the closing entries). The
// movements are accumulated from 1 January to the period end.
inline constexpr Campo camposIMP_BALANCETE[] = {
    {"CONTA", Tipo::N, 1, 20},
    {"UNIDADE_TCE", Tipo::N, 21, 4},
    {"SALDO_ANTERIOR_DEVEDOR", Tipo::V, 25, 13},
    {"SALDO_ANTERIOR_CREDOR", Tipo::V, 38, 13},
    {"MOVIMENTO_DEBITO", Tipo::V, 51, 13},
    {"MOVIMENTO_CREDITO", Tipo::V, 64, 13},
    {"SALDO_ATUAL_DEVEDOR", Tipo::V, 77, 13},
    {"SALDO_ATUAL_CREDOR", Tipo::V, 90, 13},
    {"DESCRICAO", Tipo::A, 103, 148},
    {"TIPO", Tipo::A, 251, 1},
    {"NIVEL", Tipo::A, 252, 2},
    {"RESERVADO_254", Tipo::A, 254, 1},
    {"ESCRITURACAO", Tipo::A, 255, 1},
    {"NATUREZA_INFORMACAO", Tipo::A, 256, 1},
    {"SUPERAVIT_FINANCEIRO", Tipo::A, 257, 1},
    {"RESERVADO_258", Tipo::K, 258, 4},
    {"RESERVADO_262", Tipo::K, 262, 4},
    {"FONTE_RECURSO", Tipo::N, 266, 4},
    {"COMPLEMENTO_FONTE", Tipo::N, 270, 4},
};
// Positions match BAL_VER_2024 but several names do not: MOVIMENTO_DEBITO here is DEBITOS there,
// DESCRICAO is TITULO, ESCRITURACAO is ANALITICA and NATUREZA_INFORMACAO is GRUPO. Code that reads
// by name has to use the names of the table it was given.
static_assert(contiguo(camposIMP_BALANCETE, 273));
// Since the movements accumulate, those of one bimester are the difference between two period
// ends: debits of 500 at the end of April less 300 at the end of February leave 200 for the second
// bimester.
inline constexpr Leiaute IMP_BAL_VER = leiaute("BAL_VER", 273, camposIMP_BALANCETE);
inline constexpr Leiaute IMP_BVER_ENC = leiaute("BVER_ENC", 273, camposIMP_BALANCETE);

} // namespace pad
