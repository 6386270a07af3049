#pragma once
// Prior-exercise files of the accounting-data set: BREC_ANT.TXT (revenue balance), REC_ANT.TXT
// (monthly revenue), BRUB_ANT.TXT (expense balance by budget item and bimester), BVER_ANT.TXT
// (trial balance) and BVMOVANT.TXT (bimonthly movements). They are not computed: the tables of
// the previous exercise (VOLMA_*_ANT, VOLMA_BVMOVANT), filled by the import, are written back
// for the run's entity or group.
#include <QString>

class Conexao;
struct ContextoPAD;
class ArquivoPAD;

void BREC_ANT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void REC_ANT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void BRUB_ANT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void BVER_ANT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
// The movements table as BVMOVANT.TXT; the run leaves it out when the prior-year data do not
// come from the tables (ContextoPAD::ImpArqAntTabela).
void BVMOVANT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);

// The prior-year tables hold rows of the entity or group (revenue balance, monthly revenue,
// trial balance or movements; the expense balance does not count).
bool AnterioresEmTabela(Conexao &c, const QString &tipo, int codigo);

// The exercise's own bimonthly movements (BVMOVANT_ and the year): for every synthetic account of
// the court chart, level by level, the movements of its accounts under the unit "0000", then every
// analytic account by budget unit; opening balances only decide whether an account is listed. The
// file imported a year later as the previous exercise's movements.
void BVMOVANT_EXERCICIO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
