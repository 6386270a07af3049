/*
 * Does the rounding, parsing and formatting of amounts held as integers. Operations that lose
 * digits mostly go through divArred(), which works in 128 bits so that products of two raw values
 * do not overflow before they are divided back.
 */
#include "currency.h"
#include <cmath>

namespace {
int64_t pot10(int n) { int64_t p = 1; while (n-- > 0) p *= 10; return p; }

// Integer division rounding half away from zero.
int64_t divArred(__int128 num, __int128 den)
{
    if (den == 0) return 0;
    if (den < 0) { num = -num; den = -den; }
    __int128 q = num / den, r = num % den;
    if (r < 0) r = -r;
    // Division truncates toward zero, so the step goes away from it: -15/10 gives q = -1, r = 5,
    // and then -2. The sign comes from num because q may be 0.
    if (r * 2 >= den) q += (num < 0 ? -1 : 1);
    return int64_t(q);
}
}

Currency Currency::fromDouble(double v, int casas)
{
    if (casas < 0) casas = 0;
    if (casas > 4) casas = 4;
    // The driver's double is the nearest binary value of a decimal with `casas` digits:
    // rounding at that scale recovers the decimal exactly for up to 15 significant digits.
    const double escala = double(pot10(casas));
    // With two decimals, 0.1 + 0.2 scales to just over 30, rounds to 30 and is stored as raw 3000.
    const double r = std::round(v * escala);
    return fromRaw(int64_t(r) * pot10(4 - casas));
}

std::optional<Currency> Currency::parse(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int i = 0;
    bool neg = false;
    if (t[0] == u'-' || t[0] == u'+') { neg = t[0] == u'-'; i = 1; }
    int64_t inteiro = 0, frac = 0;
    int casas = 0, digitos = 0;
    bool ponto = false, sobra = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' || c == u',') {
            if (ponto) return std::nullopt;
            ponto = true;
        } else if (c.isDigit()) {
            ++digitos;
            if (!ponto) {
                // Tested before multiplying, so a long run of digits is refused instead of
                // overflowing.
                if (inteiro > (INT64_MAX / Escala) / 10) return std::nullopt;
                inteiro = inteiro * 10 + c.digitValue();
            } else if (casas < 4) {
                frac = frac * 10 + c.digitValue();
                ++casas;
            } else if (casas == 4 && !sobra) {
                // Only the fifth decimal decides; later ones are checked as digits and dropped. In
                // "0.99995" frac goes from 9999 to 10000, which carries into the whole part when
                // the two are added.
                sobra = true;
                if (c.digitValue() >= 5) frac += 1; // half away from zero on the fifth decimal
            }
        } else {
            return std::nullopt;
        }
    }
    if (digitos == 0) return std::nullopt;
    // "12,5" has one decimal: 12 * 10000 + 5 * 1000 = 125000.
    int64_t v = inteiro * Escala + frac * pot10(4 - casas);
    return fromRaw(neg ? -v : v);
}

Currency Currency::arredonda(int casas) const
{
    if (casas >= 4) return *this;
    if (casas < 0) casas = 0;
    const int64_t d = pot10(4 - casas);
    return fromRaw(divArred(m_v, d) * d);
}

QString Currency::toString(int casas) const
{
    if (casas < 0) casas = 0;
    if (casas > 4) casas = 4;
    // The sign is taken after rounding, so -0.004 prints as "0.00" without a minus.
    const int64_t v = arredonda(casas).raw();
    const int64_t a = v < 0 ? -v : v;
    QString s = QString::number(a / Escala);
    if (casas > 0) {
        const int64_t f = (a % Escala) / pot10(4 - casas);
        // Padding keeps leading zeros: 1.05 has f = 5 and must print "05".
        s += u'.' + QString::number(f).rightJustified(casas, u'0');
    }
    return v < 0 ? u'-' + s : s;
}

Currency Currency::multiplica(Currency o) const
{
    // The raw product carries the scale twice, so one is divided out: 1.5 x 2.5 is 15000 * 25000 /
    // 10000 = 37500, or 3.75.
    return fromRaw(divArred(__int128(m_v) * o.m_v, Escala));
}

Currency Currency::divide(Currency o) const
{
    if (o.m_v == 0) return Currency();
    return fromRaw(divArred(__int128(m_v) * Escala, o.m_v));
}

Currency Currency::percentual(Currency parte, Currency total, int casas)
{
    if (total.m_v == 0) return Currency();
    // For 1 of 3 this gives raw 333333, then 33.33 at two decimals.
    return fromRaw(divArred(__int128(parte.m_v) * 100 * Escala, total.m_v)).arredonda(casas);
}
