#pragma once
// Pieces shared by the writers of the lot, item, proposal and contract files: reading values of a
// row, the persons a file names (read in slices, never one query per row), and the writers
// themselves for the registry of escritoreslc.cpp.
#include "conexao.h"
#include "currency.h"
#include "formato.h"
#include "tdmlicitacon.h"
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace EscritoresLC {
inline QString q(const char *utf8) { return QString::fromUtf8(utf8); }
inline QString t(const QSqlQuery &r, int i) { return textoLC(r.value(i)); }
inline bool vazio(const QString &s) { return s.trimmed().isEmpty(); }
inline bool nulo(const QSqlQuery &r, int i) { return r.value(i).isNull(); }
// An amount of the row with the suite's four decimals (null as zero).
inline Currency m(const QSqlQuery &r, int i) { return valorMoeda(r.value(i), 4); }
// A text read as a whole number ("0012" gives "12"); a text that is no number is written trimmed.
QString inteiro(const QString &texto);
// amount(2): fixed point, two decimals, decimal comma.
inline QString valor2(Currency v) { return FormataValor(v, 2); }
// The trimmed value is one of the comma-separated codes.
bool umDeLC(const QString &v, const char *lista);

// What the files say of a person (a supplier, bidder, contractor or responsible person).
struct PessoaLC {
    QString nome, codtip, estrangeiro, audesp, insmf, estrangeiroDoc;
    QVariant codtipV, estrangeiroV;
};
// The DESFOR rows of `codigos`, read in slices of bound parameters.
QHash<int, PessoaLC> pessoasLC(Conexao &c, const QSet<int> &codigos);

// "SELECT c.NUMLIC FROM CADLIC c JOIN CADLICITACAO z ... WHERE <conditions>": the tenders a file
// reports, for restricting a query with "IN (...)"; values appended to `p`.
QString licitacoesDoArquivo(const ContextoLC &ctx, const char *quais, QVariantList &p, bool realizadaAteOFim = false);

void LOTE(EscritaLC &e);
void ITEM(EscritaLC &e);
void PROPOSTA(EscritaLC &e);
void LOTE_PROP(EscritaLC &e);
void ITEM_PROP(EscritaLC &e);
void CONTRATO(EscritaLC &e);
void DOTACAO_CON(EscritaLC &e);
void EVENTO_CON(EscritaLC &e);
void DOCUMENTO_CON(EscritaLC &e);
void RESPONSAVEL_CON(EscritaLC &e);
void LOTE_CON(EscritaLC &e);
void ITEM_CON(EscritaLC &e);
void ALTERACAO(EscritaLC &e);
}
