#pragma once
// Which tenders and contracts the procurement files report: the tender conditions T1-T6 and the
// contract conditions C1-C4, as SQL text whose values are appended, in the same order, to the
// bound parameters.
#include "tdmlicitacon.h"
#include <QString>
#include <QVariantList>

// On CADLIC `c` and CADLICITACAO `z`; `quais` lists the conditions wanted, e.g. "12356":
// 1 DATAE up to the end date; 2 year of DATAE at least LICANO; 3 a documented tender event;
// 4 a status row closed in the suite (TELAFINAL); 5 not yet sent; 6 the entity filter.
QString CondicoesLicitacao(const ContextoLC &ctx, const char *quais, QVariantList &parametros, const QString &c = QStringLiteral("c"),
                           const QString &z = QStringLiteral("z"));
// On CONTRATOS `k`: 1 DTASSI up to the end date; 2 a documented contract event; 3 not yet sent;
// 4 the entity filter.
QString CondicoesContrato(const ContextoLC &ctx, const char *quais, QVariantList &parametros, const QString &k = QStringLiteral("k"));
