#pragma once
// Report data: values, an in-memory table and a forward-only cursor over it.
#include "currency.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <variant>

namespace rel {

// One cell. Money is held as Currency so that totals never pass through double;
// everything else is a QVariant (text, integers, dates, images).
class Valor {
public:
    Valor() = default;
    Valor(Currency c) : m_v(c) {}
    Valor(const QVariant &v);
    Valor(const QString &s) : m_v(QVariant(s)) {}
    Valor(const char *s) : m_v(QVariant(QString::fromUtf8(s))) {}
    Valor(int i) : m_v(QVariant(qint64(i))) {}
    Valor(qint64 i) : m_v(QVariant(i)) {}
    Valor(const QDate &d) : m_v(QVariant(d)) {}

    bool ehMoeda() const { return std::holds_alternative<Currency>(m_v); }
    bool ehInteiro() const;
    bool nulo() const;
    Currency moeda() const { return ehMoeda() ? std::get<Currency>(m_v) : Currency(); }
    QVariant variante() const;

    // The value as a summable amount; throws ErroApp naming `campo` when it is not one.
    Currency paraMoeda(const QString &campo) const;
    // Text shown on the report. `mascara` applies to amounts and integers
    // (see formataMascara) and to dates (a QDate format); empty = the default of the kind.
    QString texto(const QString &mascara = {}) const;

    bool operator==(const Valor &o) const;

private:
    std::variant<QVariant, Currency> m_v;
};

using Linha = QList<Valor>;

// Rows in memory, filled by the report modules from their statements.
class Tabela {
public:
    Tabela() = default;
    explicit Tabela(const QStringList &colunas);

    // Throws ErroApp when the row does not have one value per column.
    void adiciona(const Linha &linha);

    const QStringList &colunas() const { return m_colunas; }
    int coluna(const QString &nome) const;   // -1 when absent (names compare case-insensitively)
    bool temColuna(const QString &nome) const { return coluna(nome) >= 0; }
    int linhas() const { return int(m_linhas.size()); }
    const Linha &linha(int i) const { return m_linhas.at(i); }
    const Valor &valor(int linha, int coluna) const { return m_linhas.at(linha).at(coluna); }

private:
    QStringList m_colunas;
    QList<Linha> m_linhas;
};

// Forward-only walk with one row of look-ahead, which is what group breaks need.
class Cursor {
public:
    explicit Cursor(const Tabela &t) : m_t(t) {}

    // Moves to the next row; false once past the last one.
    bool avanca();
    bool valido() const { return m_pos >= 0 && m_pos < m_t.linhas(); }
    bool temSeguinte() const { return m_pos + 1 < m_t.linhas(); }
    int posicao() const { return m_pos; }
    const Valor &valor(int coluna) const { return m_t.valor(m_pos, coluna); }
    const Valor &seguinte(int coluna) const { return m_t.valor(m_pos + 1, coluna); }

private:
    const Tabela &m_t;
    int m_pos = -1;
};

} // namespace rel
