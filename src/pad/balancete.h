#pragma once
// Trial balance and account files of the accounting-data set, from the court-mapped journal
// (CONDIA_TCE) and the court's chart (CONPLA_TCE): BAL_VER.TXT and, for December, BVER_ENC.TXT
// (the closing entries included), RD_EXTRA.TXT (extra-budgetary balances), CTA_DISP.TXT (bank
// accounts that moved), CTA_OPER.TXT (always empty) and TCE_4111.TXT (the journal entries).
//
// The trial balance is one grouped pass over the journal; the roll-up to every level of the
// chart is done in memory.
#include "currency.h"
#include <QString>

class Conexao;
class ArquivoPAD;
struct ContextoPAD;

void BAL_VER(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void BVER_ENC(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void RD_EXTRA(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void CTA_DISP(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void CTA_OPER(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void TCE_4111(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);

// Level of a court account (1 to 9) by the zeros that close its code.
int NIVEL_CONTA(const QString &conta);

// Whether a journal row carries its resource source and complement: accounts of the listed
// prefixes, or a financial-surplus indicator "F".
bool ContaComFonte(const QString &conta, const QString &indicador);

// Balances of a trial-balance row: debit and credit sums netted to one side.
struct SaldosBalancete {
    Currency anteriorDevedor, anteriorCredor, debitos, creditos, atualDevedor, atualCredor;
    bool zerado() const;
};
// From the sums of the opening rows (D0, C0), the movement (debits, credits) and every row up to
// the period end (D1, C1).
SaldosBalancete Saldos(Currency d0, Currency c0, Currency debitos, Currency creditos, Currency d1, Currency c1);

// The document type of TCE_4111 by the journal event ("1", "2", "3" or "0").
QString TipoDocumentoEvento(const QString &evento);
// Extra-budgetary kind of RD_EXTRA by the court account ("03", "04", "06" or "07").
QString TipoExtraOrcamentario(const QString &conta);
