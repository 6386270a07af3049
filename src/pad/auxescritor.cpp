/*
 * Builds the SQL conditions and reads the period values, trimmed texts and column positions shared
 * by the file writers, throwing ErroApp where a missing value would widen a query or spoil a date.
 */
#include "auxescritor.h"
#include "erros.h"
#include "interacao.h"
#include <QSqlRecord>

namespace AuxEscritor {

QString condicaoEntidade(const ContextoPAD &ctx, const QString &alias)
{
    const QString f = ctx.filtro(alias);
    if (f.trimmed().isEmpty())
        throw ErroApp(QStringLiteral("Nenhuma entidade contábil foi definida para a geração dos arquivos."));
    return f;
}

QString fichaOrcamentaria(const QString &alias, bool incluir3212)
{
    // The parenthesis opened here is closed only in the return, so the OR terms stay one group
    // when joined to other conditions with AND.
    QString c = QStringLiteral("(COALESCE(%1.EXTRA, 'N') <> 'S' OR %1.BALCO STARTING WITH '3211'").arg(alias);
    if (incluir3212) c += QStringLiteral(" OR %1.BALCO STARTING WITH '3212'").arg(alias);
    return c + u')';
}

QDate fimPeriodo(const ContextoPAD &ctx)
{
    if (!ctx.DtFim.isValid()) throw ErroApp(QStringLiteral("A data final do período não foi definida."));
    return ctx.DtFim;
}

int anoExercicio(const ContextoPAD &ctx)
{
    bool ok = false;
    const int ano = ctx.ANO.trimmed().toInt(&ok);
    // The length test is needed too: "24" converts without error but is refused.
    if (!ok || ctx.ANO.trimmed().size() != 4) throw ErroApp(QStringLiteral("O Exercício (%1) não é Válido!").arg(ctx.ANO));
    return ano;
}

bool preenchido(const QVariant &v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); }

QString aparado(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

Colunas::Colunas(const QSqlQuery &q)
{
    const QSqlRecord r = q.record();
    // Names are stored in upper case but looked up as given, so a lower-case argument throws.
    for (int i = 0; i < r.count(); ++i) m_pos.insert(r.fieldName(i).toUpper(), i);
}

int Colunas::operator()(const char *nome) const
{
    const auto it = m_pos.constFind(QString::fromLatin1(nome));
    if (it == m_pos.constEnd()) throw ErroApp(QStringLiteral("Coluna %1 ausente da consulta.").arg(QString::fromLatin1(nome)));
    return it.value();
}


}
