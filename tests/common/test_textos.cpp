/*
 * Checks the free helper functions for document numbers, dates, rounding, text and SQL filters.
 * Each test calls them with literals and compares the result, so the tests share no data.
 */
#include "funcoes.h"
#include <gtest/gtest.h>

TEST(Funcoes, ValidaCPFeCNPJ)
{
    EXPECT_TRUE(ValidaCPF(QStringLiteral("52998224725")));
    // For the second check digit the weights 11 down to 2 give a sum of 347; 347 mod 11 is 6 and
    // 11 - 6 = 5, so an ending of 25 is right and 26 is not.
    EXPECT_FALSE(ValidaCPF(QStringLiteral("52998224726")));
    EXPECT_FALSE(ValidaCPF(QStringLiteral("529.982.247-25"))); // must be the 11 digits
    EXPECT_FALSE(ValidaCPF(QStringLiteral("5299822472")));
    EXPECT_TRUE(ValidaCPF(QStringLiteral("11144477735")));
    EXPECT_TRUE(ValidaCNPJ(QStringLiteral("11222333000181")));
    EXPECT_FALSE(ValidaCNPJ(QStringLiteral("11222333000182")));
    EXPECT_FALSE(ValidaCNPJ(QStringLiteral("1122233300018")));
}

TEST(Funcoes, DataVazia)
{
    // 30/12/1899 counts as no date in day-first, month-first and digits-only form, as do blanks
    // and zeros; the day after it is a real date.
    for (const char *t : {"", "   ", "30.12.1899", "12/30/1899", "30121899", "  /  /    ", "00/00/0000", "00000000", " 00.00.0000 "})
        EXPECT_TRUE(DataVazia(QString::fromLatin1(t))) << t;
    for (const char *t : {"01/01/2024", "01.01.2024", "31121899"})
        EXPECT_FALSE(DataVazia(QString::fromLatin1(t))) << t;
}

TEST(Funcoes, Arredonda)
{
    EXPECT_DOUBLE_EQ(Arredonda(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(Arredonda(-2.675, 2), -2.68);
    // As a double 1.005 * 100 is 100.49999999999999, so plain scaling and rounding would give
    // 1.00.
    EXPECT_DOUBLE_EQ(Arredonda(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(Arredonda(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(Arredonda(9.995, 2), 10.0);
    EXPECT_DOUBLE_EQ(Arredonda(12.5, 0), 13.0);
    EXPECT_DOUBLE_EQ(Arredonda(3.14159, 4), 3.1416);
}

TEST(Funcoes, TextosSimples)
{
    EXPECT_EQ(SoNumeros(QStringLiteral("12.345-6/7a")), QStringLiteral("1234567"));
    EXPECT_EQ(TiraPontos(QStringLiteral("1.2.3")), QStringLiteral("123"));
    EXPECT_EQ(TiraEspacos(QStringLiteral(" a b ")), QStringLiteral("ab"));
    EXPECT_TRUE(EstaVazio(QStringLiteral("   ")));
    EXPECT_EQ(SimNao(true), QStringLiteral("S"));
    EXPECT_FALSE(EhSim(QStringLiteral("s")));
    EXPECT_EQ(TiraAcento(QStringLiteral("Três Árvores, São João, Ñandú ÿ ß")), QStringLiteral("Tres Arvores, Sao Joao, Nandu y ß"));
    EXPECT_EQ(Iif(true, 1, 2), 1);
}

TEST(Funcoes, FiltrosLike)
{
    // Terms are split at the semicolon, trimmed and put in upper case; each matches from the start
    // of the column.
    EXPECT_EQ(FiltroLikeOu(QStringLiteral("NOME"), QStringLiteral("ana; jo")),
              QStringLiteral("(NOME like 'ANA%') OR  (NOME like 'JO%')"));
    // A quote typed by the user stays inside the literal.
    EXPECT_EQ(FiltroLikeOu(QStringLiteral("N"), QStringLiteral("d'a")), QStringLiteral("(N like 'D''A%')"));
    const auto f = FiltroLikeE(QStringLiteral("NOME"), QStringLiteral("ana;silva"));
    // The values are bound, not pasted in, so their order must follow the question marks. The
    // first term matches from the start, the second anywhere.
    EXPECT_EQ(f.condicao, QStringLiteral("Upper(NOME) like ? AND Upper(NOME) like ?"));
    EXPECT_EQ(f.parametros, (QVariantList{QStringLiteral("ANA%"), QStringLiteral("%SILVA%")}));
}
