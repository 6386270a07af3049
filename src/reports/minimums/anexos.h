#pragma once
// The annex statement builders of the general module (TdmGeralVOLMA): the revenue and
// expenditure statements of the constitutional-minimum reports and of the credit-operations
// annex. Each builder returns one statement and its positional parameters; none runs anything.
//
// The report section is named by a short code:
//   "E"  education maintenance (25 %)        "S"  public health (15 %)
//   "F"  revenues forming the education fund  "FR" revenues the fund returns
//   "F70" the fund's revenue of which 70 % pays education professionals
//   "F70_1" fund expenses applied from the prior year's balance
//   "OC" credit operations                    "D5" revenues left out of the total revenue
//   "E_MDE", "E_FUNDEB" cancelled unpaid commitments of education and of the fund
//   "R" / "O" councillors' pay from unpaid commitments / from the budget
//
// Dates (inclusive) and the entity code are bound as parameters, never pasted. The entity
// is a code or empty for all entities; a code that is not a whole number throws ErroApp.
#include <QDate>
#include <QString>
#include <QVariantList>

// A statement with its positional (?) parameters in order.
struct Consulta {
    QString sql;
    QVariantList parametros;
};

namespace GeralVOLMA {

// " AND <alias>.EMPRESA = ?" with the entity as parameter; empty for no entity.
Consulta getFiltroEntidade(const QString &alias, const QString &entidade);
// The condition on the national revenue code (Z.CODRENUMERO) of a section (a fixed list).
QString getFiltroReceita_Anexos(const QString &secao);
// Retirement and pension elements, a condition on C.CATEC.
QString getFiltroGastosComAposentadorias();

// Columns GRUPO, TIPO (1 revenue, 2 deduction), CODRE, NOMRE, N2, NOME2, FONCODIGO, TOTALREC,
// PERC (TOTALREC times the section's rate: E 0.25, S 0.15, F 0.20, F70 0.70, others 0).
Consulta getSQLReceita_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim);
// Revenues by resource source ("E", "S", "FR", "F70"): GRUPO, TIPO, N2, NOME2, FONCODIGO, TOTALREC.
Consulta getSQLReceitaFonte_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim);
// Liquidations by source and subfunction ("E", "S", "F", "F70", "F70_1"): GRUPO, FONCODIGO, SUBFUNCAO, VALORLIQ.
Consulta getSQLDespesa_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim);
// Expenses not counted ("E", "F"): GRUPO, FONCODIGO, SUBFUNCAO, VALORLIQ.
Consulta getSQLDespesaNaoComput_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim);
// Cancelled unpaid commitments ("E_MDE", "E_FUNDEB"): GRUPO, FONCODIGO, SUBFUNCAO, VALORLIQ (negative).
Consulta getSQLDespesa_CancelamentoRP_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim);
// Public-consortium execution from the court journal: GRUPO, BALCO, TITCO, VALOR.
Consulta getSQLConsorcio_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim);
// Health retirement and pension expenses ("S"): GRUPO, FONCODIGO, SUBFUNCAO, VALORLIQ.
Consulta getSQLDespesaDedu_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim);
// One row, VALOR: the fund-formation revenue collected in the period.
Consulta getSQLRetornoFUNDEB(const QString &entidade, const QDate &inicio, const QDate &fim);
// One row, VALOR: 90 % of the year's fund revenue minus the year's fund commitments.
Consulta getSQLRetornoFUNDEBNaoUtilizadoSuperior10(const QString &entidade);
// One row, VALOR: the prior year's fund revenue from the prior-year revenue balance.
Consulta getSQLRetornoReceitaFUNDEBAnt();
// One row, VALOR: the year's fund commitments (run on the prior-year database).
Consulta getSQLRetornoDespesaFUNDEBAnt(const QString &entidade);
// One row, VALOR: liquidations in the period of fund commitments marked as applied from the
// prior year's balance.
Consulta getSQLRetornoDespesaFUNDEB1Quad(const QString &entidade, const QDate &inicio, const QDate &fim);
// The municipality's total revenue: GRUPO, TIPO, TIPO_TITULO, CODRE, NOMRE, TOTALREC.
Consulta getSQLReceitaTotalMunicipio(const QDate &inicio, const QDate &fim, const QString &secao);
// Councillors' pay liquidated in the period ("R" unpaid commitments, other codes the budget):
// GRUPO, CATECSUB, NOME, TOTALLIQ.
Consulta getSQLRemuneracaoVereadoes(const QString &entidade, const QDate &inicio, const QString &tipo, const QDate &fim);

} // namespace GeralVOLMA
