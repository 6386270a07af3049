#pragma once
// Expense budget files of the accounting-data set: BAL_DESP.TXT (appropriation, additional
// credits, reductions, commitments, liquidations, payments and budget movements per budget line)
// and DECRETO.TXT (one record per alteration of a slip by a decree).
#include <QString>

class Conexao;
class ArquivoPAD;
struct ContextoPAD;

void BAL_DESP(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void DECRETO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);

// Resource origin of a budget alteration by its movement kind (IE) and kind of annulment:
// IE 1 with TIPOANULA null or "1" gives "5", with "2" or "3" "6"; IE 2 "2"; IE 3 "1"; IE 4 "3";
// anything else empty.
QString OrigemRecursoDecreto(int ie, const QString &tipoAnula);
