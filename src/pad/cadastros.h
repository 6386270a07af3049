#pragma once
// Register files of the accounting-data set: the organs, budget units, functions, subfunctions,
// programmes, projects and activities, expense items, resource uses and creditors the movement
// files refer to. Each is the union of the court mapping table kept for the entity or group
// (rows of type "E" or "G") and the suite's own register.
#include <QString>

class Conexao;
struct ContextoPAD;
class ArquivoPAD;

// The writers (registered in registropad.cpp).
void ORGAO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void UNIORCAM(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void FUNCAO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void SUBFUNC(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void PROGRAMA(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void PROJATIV(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void RUBRICA(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void RECURSO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void CREDOR(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);

// The level of an expense item from its 14-character code: "1" when characters 2 to 14 are all
// "0", "2" for 3 to 14, "3" for 4 to 14, "4" for 5 to 14, "5" for 7 to 14, "6" for 9 to 14, "7"
// for 11 to 14, "8" for 13 and 14; otherwise "0".
QString NIVEL_RUBRICA(const QString &catec);
