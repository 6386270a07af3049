#pragma once
// RECEITA and BAL_REC computed the slow, literal way: twelve month queries over the procedures
// RECEITA_NIVEL and RECEITA_NIVEL_DEDUCOES_TCE merged row by row, and one correlated sub-query
// per amount and chart row. The writers must give the same records; the benchmark times both.
#include <QStringList>

class Conexao;
struct ContextoPAD;

// Detail records, in file order.
QStringList RECEITA_referencia(Conexao &c, ContextoPAD &ctx);
QStringList BAL_REC_referencia(Conexao &c, const ContextoPAD &ctx);
