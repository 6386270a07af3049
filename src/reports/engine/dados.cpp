/*
 * Holds report cells as either Currency or QVariant and gathers them in a table that a cursor
 * walks. Valor tests for the Currency side first, because std::get on the side not held throws.
 * Tabela refuses rows that do not match its column list, so a column index found once by name fits
 * every row, and Cursor reads cells through it by position.
 */
#include "dados.h"
#include "erros.h"
#include "formatacao.h"

namespace rel {

Valor::Valor(const QVariant &v)
{
    // A Currency wrapped in a QVariant is unwrapped, so totals see it as money.
    if (v.metaType() == QMetaType::fromType<Currency>()) m_v = v.value<Currency>();
    else m_v = v;
}

bool Valor::ehInteiro() const
{
    if (ehMoeda()) return false;
    switch (std::get<QVariant>(m_v).metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool Valor::nulo() const
{
    if (ehMoeda()) return false;
    const QVariant &v = std::get<QVariant>(m_v);
    return !v.isValid() || v.isNull();
}

QVariant Valor::variante() const
{
    return ehMoeda() ? QVariant::fromValue(std::get<Currency>(m_v)) : std::get<QVariant>(m_v);
}

// Null counts as zero and integers are converted, while a double or a text throws, even a text
// such as "12".
Currency Valor::paraMoeda(const QString &campo) const
{
    if (ehMoeda()) return std::get<Currency>(m_v);
    if (nulo()) return {};
    if (ehInteiro()) return Currency::fromInt(std::get<QVariant>(m_v).toLongLong());
    throw ErroApp(QStringLiteral("O campo \"%1\" não contém um valor monetário: \"%2\".")
                      .arg(campo, texto()));
}

QString Valor::texto(const QString &mascara) const
{
    if (ehMoeda()) return formataMascara(std::get<Currency>(m_v), mascara.isEmpty() ? MascaraMoeda : mascara);
    const QVariant &v = std::get<QVariant>(m_v);
    // Settled before the kinds below, so a null integer prints blank rather than as 0.
    if (nulo()) return {};
    if (ehInteiro())
        return mascara.isEmpty() ? v.toString() : formataMascara(Currency::fromInt(v.toLongLong()), mascara);
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(mascara.isEmpty() ? QStringLiteral("dd/MM/yyyy") : mascara);
    case QMetaType::Double: case QMetaType::Float:
        // Ratios and rates may arrive as double; they are shown, never summed.
        return formataMascara(Currency::fromDouble(v.toDouble()), mascara.isEmpty() ? QStringLiteral("0.00") : mascara);
    default:
        return v.toString();
    }
}

// Money equals only money: Currency 5 and integer 5 differ, and two non-money values compare as
// QVariant does.
bool Valor::operator==(const Valor &o) const
{
    if (ehMoeda() || o.ehMoeda()) return ehMoeda() && o.ehMoeda() && moeda() == o.moeda();
    return std::get<QVariant>(m_v) == std::get<QVariant>(o.m_v);
}

Tabela::Tabela(const QStringList &colunas) : m_colunas(colunas)
{
    for (int i = 0; i < colunas.size(); ++i) {
        if (colunas[i].trimmed().isEmpty())
            throw ErroApp(QStringLiteral("A tabela do relatório tem uma coluna sem nome."));
        // coluna() returns the first match whatever the case, so for "Valor", "VALOR" the second
        // name gives 0 instead of 1 and is refused.
        if (coluna(colunas[i]) != i)
            throw ErroApp(QStringLiteral("A tabela do relatório tem a coluna \"%1\" repetida.").arg(colunas[i]));
    }
}

void Tabela::adiciona(const Linha &linha)
{
    if (linha.size() != m_colunas.size())
        throw ErroApp(QStringLiteral("A linha %1 do relatório tem %2 valores, mas a tabela tem %3 colunas.")
                          .arg(m_linhas.size() + 1).arg(linha.size()).arg(m_colunas.size()));
    m_linhas << linha;
}

int Tabela::coluna(const QString &nome) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The position starts at -1 and stops at linhas(), so the first call reaches row 0 and further
// calls past the end keep returning false.
bool Cursor::avanca()
{
    if (m_pos < m_t.linhas()) ++m_pos;
    return valido();
}

} // namespace rel
