#pragma once
// Small pieces every accounting-data writer needs: the entity condition on its own alias, the
// period end, column positions, the wait line, header and trailer.
#include "arquivopad.h"
#include "contextopad.h"
#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace AuxEscritor {

// The run's entity condition re-targeted to `alias`; ErroApp when the run has none (a group
// without members never reaches the writers, but a condition-less query would report every
// entity of the database).
QString condicaoEntidade(const ContextoPAD &ctx, const QString &alias);

// Slips that are reported: budget slips (a null EXTRA counts as one), and extra-budgetary
// slips on a 3211 account (and 3212 when asked).
QString fichaOrcamentaria(const QString &alias, bool incluir3212 = true);

// The period end; ErroApp when the run has no valid one.
QDate fimPeriodo(const ContextoPAD &ctx);

// The exercise year as a number; ErroApp when it is not four digits.
int anoExercicio(const ContextoPAD &ctx);

// Not null and not blank.
bool preenchido(const QVariant &v);
// Trimmed text; null gives an empty text.
QString aparado(const QVariant &v);

// Column positions of a query, by name (upper case), looked up once.
class Colunas {
public:
    explicit Colunas(const QSqlQuery &q);
    int operator()(const char *nome) const;

private:
    QHash<QString, int> m_pos;
};


}
