#pragma once
// Budget execution files of the accounting-data set: EMPENHO.TXT (commitments), LIQUIDAC.TXT
// (liquidations) and PAGAMENT.TXT (payments), from the start of the exercise to the period end.
#include <QString>
#include <QVariant>

class Conexao;
struct ContextoPAD;

class ArquivoPAD;

// The writers (registered in registropad.cpp).
void EMPENHO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void LIQUIDAC(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);
void PAGAMENT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);

// ---- Rules shared by the three files (exposed for the tests) ------------------------------

// True when `municipio` (the parameter MUNICIPIO) is one of the names of the site setting
// `chave`; names compare without accents, letter case or extra blanks.
bool MunicipioNaConfiguracao(const QString &municipio, const char *chave);

// The commitment number: "000", the year, N(number, 6); or, for the municipalities of
// MUNICIPIOS_EMPENHO_POR_ENTIDADE, "000", the year, the entity code and N(number, 5).
// Throws ErroApp when the year is not four digits (the record would shift).
QString NumeroEmpenhoPAD(const QString &ano, const QVariant &nempg, const QVariant &empresa, bool porEntidade);

// The year of a commitment: ANO_RESTO when filled, else the year of DATAE.
QString AnoEmpenho(const QVariant &anoResto, const QVariant &datae);

// The description field A(400): line breaks to blanks, cleaned, "NADA INFORMADO" when empty.
QString HistoricoPAD(const QVariant &produ);

// Legal-basis code of a tender's ARTIGO_INCISO: "01", "03", "06", "08", or empty when the text
// is not one of the known keys.
QString LEGISLACAONUM(const QString &artigoInciso);
// How many keys the legal-basis table holds.
int QuantidadeChavesLegislacao();

// Tender kind by the court's kind number of the tender record; "DPV" for an unrecorded kind
// of a direct contracting "DISPENSA (ART. 24)"; "NSA" otherwise.
QString ModalidadePorEspecie(const QVariant &especieTce, const QString &licit);

// Expense class letter (O, I, F or X) of an expense item.
QChar ClasseDespesa(const QString &rubrica);
