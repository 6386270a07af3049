#pragma once
// Revenue files of the accounting-data set: RECEITA.TXT (realised revenue by month and forecast
// by bimester per revenue code) and BAL_REC.TXT (budgeted, realised and updated revenue at every
// level of the revenue chart, deductions included).
//
// The amounts of RECEITA and of the deductions of BAL_REC are those of the suite's procedures
// RECEITA_NIVEL and RECEITA_NIVEL_DEDUCOES_TCE, each called once per date range; the roll-up to
// the chart levels and the month split are done in memory.
#include <QString>
#include <QVariant>

class Conexao;
struct ContextoPAD;

class ArquivoPAD;

void RECEITA(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void BAL_REC(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);

// The total row of the deductions.
inline constexpr auto CodigoTotalDeducoes = "90000.00.0.0.00.00.00.00";

// Length of the prefix of a revenue code at a chart level (1 to 10); -1 for the whole code.
int TamanhoPrefixoNivel(int nivel);
// The code of a revenue at one chart level: its prefix followed by the zero mask of the other
// positions ("1112.50.0.1.00.00.00.00" at level 5 is "1112.50.0.0.00.00.00.00"); level 11 (or
// any level outside 1 to 10) is the whole code; a null level gives an empty text.
QString CodigoReceitaNivel(const QString &codigo, const QVariant &nivel);
// The court reference of a deduction from the kind of deduction ("95..." gives "105"); "000"
// for anything unknown.
QString ReferenciaDeducao(const QString &codreRef);
