#pragma once
// Exact money: a 64-bit count of ten-thousandths. Amounts never pass through
// double except at the one place where a driver value becomes a Currency.
#include <QString>
#include <cstdint>
#include <compare>
#include <optional>

class Currency {
public:
    static constexpr int64_t Escala = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t v) { Currency c; c.m_v = v; return c; }
    static constexpr Currency fromInt(int64_t unidades) { return fromRaw(unidades * Escala); }
    // Rounds a driver double to `casas` decimals (half away from zero) before storing.
    static Currency fromDouble(double v, int casas = 4);
    // Parses "1234.56", "-0,5", "1.234,56" is not accepted: one decimal separator ('.' or ',') only.
    static std::optional<Currency> parse(const QString &texto);

    constexpr int64_t raw() const { return m_v; }
    double toDouble() const { return double(m_v) / Escala; }
    // Fixed notation with `casas` decimals (0..4) and '.' as separator, rounding half away from zero.
    QString toString(int casas = 2) const;
    Currency arredonda(int casas) const;

    constexpr Currency operator+(Currency o) const { return fromRaw(m_v + o.m_v); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_v - o.m_v); }
    constexpr Currency operator-() const { return fromRaw(-m_v); }
    Currency &operator+=(Currency o) { m_v += o.m_v; return *this; }
    Currency &operator-=(Currency o) { m_v -= o.m_v; return *this; }
    // Product with an integer count keeps exactness.
    constexpr Currency operator*(int64_t n) const { return fromRaw(m_v * n); }
    // Product of two amounts (e.g. quantity x price), rounded to four decimals.
    Currency multiplica(Currency o) const;
    // Quotient rounded half away from zero to four decimals; zero divisor gives zero.
    Currency divide(Currency o) const;
    // Percentage a/b*100 rounded to `casas` decimals; zero divisor gives zero.
    static Currency percentual(Currency parte, Currency total, int casas = 2);

    constexpr bool isZero() const { return m_v == 0; }
    constexpr auto operator<=>(const Currency &) const = default;

private:
    int64_t m_v = 0;
};
