/*
 * Checks the decimal money type and the CP1252 text codec with fixed inputs and expected results.
 * Money goes in through parse, fromDouble or fromInt and is compared as text or as the raw
 * integer, which counts ten-thousandths. Text goes through codifica and back through decodifica,
 * with single bytes checked on the way.
 */
#include "currency.h"
#include "cp1252.h"
#include <gtest/gtest.h>

TEST(Currency, ParseETexto)
{
    struct Caso { const char *entrada; const char *duas; const char *quatro; };
    const Caso casos[] = {
        {"0", "0.00", "0.0000"},
        {"1234.56", "1234.56", "1234.5600"},
        {"-0,005", "-0.01", "-0.0050"},   // half away from zero
        {"0.005", "0.01", "0.0050"},
        {"2.675", "2.68", "2.6750"},      // a double would give 2.67
        {"1.00005", "1.00", "1.0001"},    // fifth decimal rounds on parse
        {"+7", "7.00", "7.0000"},
        {"999999999999.9999", "1000000000000.00", "999999999999.9999"},
    };
    // The ASSERT stops the test before an empty result could be dereferenced; the streamed input
    // names the failing row.
    for (const auto &c : casos) {
        auto v = Currency::parse(QString::fromLatin1(c.entrada));
        ASSERT_TRUE(v.has_value()) << c.entrada;
        EXPECT_EQ(v->toString(2), QString::fromLatin1(c.duas)) << c.entrada;
        EXPECT_EQ(v->toString(4), QString::fromLatin1(c.quatro)) << c.entrada;
    }
    // A point or a comma may mark the decimals, but just one mark is allowed, so thousands
    // separators are refused.
    for (const char *ruim : {"", "abc", "1.2.3", "1,2.3", "-", "12a"})
        EXPECT_FALSE(Currency::parse(QString::fromLatin1(ruim)).has_value()) << ruim;
}

TEST(Currency, DoDriverEArrendondamento)
{
    // The driver hands NUMERIC(18,2) over as the nearest double.
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2, 2).toString(2), QStringLiteral("0.30"));
    EXPECT_EQ(Currency::fromDouble(123456789012.34, 2).toString(2), QStringLiteral("123456789012.34"));
    EXPECT_EQ(Currency::fromDouble(-1.005, 2).raw(), -10000); // not a two-decimal value: -1.00499.. in binary
    EXPECT_EQ(Currency::fromInt(10000).divide(Currency::fromInt(3)).toString(4), QStringLiteral("3333.3333"));
    // The first argument is the part and the second the whole: 1900 * 100 / 10000 = 19.
    EXPECT_EQ(Currency::percentual(*Currency::parse(QStringLiteral("1900")), Currency::fromInt(10000)).toString(2),
              QStringLiteral("19.00"));
    // A zero whole gives zero instead of a division error.
    EXPECT_EQ(Currency::percentual(Currency::fromInt(1), Currency()).toString(2), QStringLiteral("0.00"));
    EXPECT_EQ((*Currency::parse(QStringLiteral("2.5"))).multiplica(*Currency::parse(QStringLiteral("0.3333"))).toString(4),
              QStringLiteral("0.8333")); // 0.83325 rounds up
}

TEST(Cp1252, IdaEVolta)
{
    const QString texto = QStringLiteral("Ação € “aspas” – Três Árvores ÿ");
    const QByteArray b = Cp1252::codifica(texto);
    // Each character here exists in the page, so one UTF-16 unit becomes one byte.
    EXPECT_EQ(b.size(), texto.size());
    EXPECT_EQ(static_cast<unsigned char>(b[1]), 0xE7); // ç
    EXPECT_EQ(static_cast<unsigned char>(b[5]), 0x80); // €
    EXPECT_EQ(Cp1252::decodifica(b), texto);
}

TEST(Cp1252, CaractereForaDaPaginaViraInterrogacao)
{
    EXPECT_EQ(Cp1252::codifica(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    EXPECT_EQ(Cp1252::codifica(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y")); // one ? per code point
    EXPECT_EQ(Cp1252::codifica(QStringLiteral("\u0141")), QByteArray("?"));
}
