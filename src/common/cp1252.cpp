/*
 * Converts between UTF-16 text and single bytes. Both directions share one table for 0x80 to 0x9F,
 * where the code page departs from Unicode; all other byte values equal their code points.
 */
#include "cp1252.h"

namespace {
// 0x80..0x9F; 0 marks the five undefined positions (decoded as the C1 control of the same value).
constexpr char16_t kAlto[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Returns the byte, or -1 when there is none. U+20AC is entry 0 and gives 0x80; U+0081 falls on an
// undefined entry and stays 0x81; U+0080 gives -1, since that byte belongs to U+20AC.
int byteDe(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == u && u != 0) return 0x80 + i;
    if (u >= 0x80 && u < 0xA0) {
        const int i = u - 0x80;
        if (kAlto[i] == 0) return u; // undefined positions round-trip
    }
    return -1;
}
}

namespace Cp1252 {

QByteArray codifica(const QString &texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A lone surrogate skips this branch and becomes '?' through byteDe().
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            ++i; // one '?' for the whole code point
            out.append('?');
            continue;
        }
        const int b = byteDe(c.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString decodifica(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && kAlto[b - 0x80] != 0)
            out.append(QChar(kAlto[b - 0x80]));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

bool representavel(QChar c) { return byteDe(c.unicode()) >= 0; }

}
