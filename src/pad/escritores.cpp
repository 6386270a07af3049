/*
 * Resolves an entry name to the function that writes it, through one constant table built on first
 * use. The name is upper-cased before the search, and the pointer returned stays valid because the
 * table never changes afterwards.
 */
#include "escritores.h"
#include "contextopad.h"
#include "execucao.h"
#include "receita.h"
#include <QMap>

namespace {
const QMap<QString, EscritorPAD> &tabela()
{
    // Writers join this table as they are written.
    static const QMap<QString, EscritorPAD> t = {
        {QStringLiteral("EMPENHO"), EMPENHO},
        {QStringLiteral("LIQUIDAC"), LIQUIDAC},
        {QStringLiteral("PAGAMENT"), PAGAMENT},
        {QStringLiteral("RECEITA"), RECEITA},
        {QStringLiteral("BAL_REC"), BAL_REC},
    };
    return t;
}
}

const EscritorPAD *escritorPAD(const QString &entrada)
{
    const auto &t = tabela();
    auto it = t.find(entrada.toUpper());
    return it == t.end() ? nullptr : &it.value();
}

QStringList entradasDisponiveis() { return tabela().keys(); }
