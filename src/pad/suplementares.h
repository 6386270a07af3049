#pragma once
// The two supplementary files the TCE_4111 entry writes after the journal: CADASTRO.TXT (the
// entity's responsible persons, from VOLMA_CADASTRO) and LEIAME.TXT (a free-text note).
class Conexao;
class ArquivoPAD;
struct ContextoPAD;

void CADASTRO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void LEIAME(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
