/*
 * Checks how money turns into text: formataValor uses the usual Brazilian layout, formataMascara
 * follows a mask with up to three sections (positive, negative, zero), and mascaraPlanilha
 * rewrites such masks as spreadsheet number formats.
 */
#include "apoio.h"
#include "erros.h"
#include "formatacao.h"
#include <gtest/gtest.h>

using namespace rel;

TEST(Formatacao, ValorComSeparadoresBrasileiros)
{
    const QList<std::pair<const char *, const char *>> casos = {
        {"1234.56", "1.234,56"},
        {"-0.50", "-0,50"},
        {"0", "0,00"},
        {"0.5", "0,50"},
        {"999.999", "1.000,00"},
        {"1234567.891", "1.234.567,89"},
        {"-1234567.895", "-1.234.567,90"},   // half away from zero
        {"0.005", "0,01"},
        {"-0.004", "0,00"},                  // never "-0,00"
        {"-0.005", "-0,01"},
        {"100", "100,00"},
        {"123456789012345.6789", "123.456.789.012.345,68"},
    };
    for (const auto &[entrada, esperado] : casos)
        EXPECT_EQ(formataValor(reais(entrada)), QString::fromUtf8(esperado)) << entrada;
}

TEST(Formatacao, OutrasMascaras)
{
    struct Caso { const char *mascara; const char *valor; const char *esperado; };
    // In a mask the comma groups thousands and the point marks decimals; the result swaps them.
    // The "%" is plain text, so 19 gives 19,00%. The zero section also serves amounts that round
    // to zero, such as 0.001.
    const QList<Caso> casos = {
        {"0.00%", "19", "19,00%"},
        {"0.00%", "3.2", "3,20%"},
        {"0.00;-0.00", "-1234.5", "-1234,50"},
        {"0.00", "-1234.5", "-1234,50"},            // no negative section: a minus in front
        {"#,##0", "1234567.5", "1.234.568"},
        {"#,0.00;(#,0.00)", "-1500", "(1.500,00)"},
        {"#,0.00;-#,0.00;\"-\"", "0.001", "-"},      // zero section
        {"#,0.00;-#,0.00;\"-\"", "12", "12,00"},
        {"0.0###", "1.5", "1,5"},                     // optional decimals
        {"0.0###", "1.2345", "1,2345"},
        {"#.##", "0.5", ",5"},
        {"\"R$ \"#,0.00", "1000", "R$ 1.000,00"},
        {"000", "7", "007"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(formataMascara(reais(c.valor), c.mascara), QString::fromUtf8(c.esperado)) << c.mascara << " " << c.valor;
}

TEST(Formatacao, MascaraInvalidaEErro)
{
    // Four decimals and three sections are accepted above; one more of either is refused.
    EXPECT_THROW(formataMascara(reais("1"), "0.00000"), ErroApp);
    EXPECT_THROW(formataMascara(reais("1"), "0;0;0;0"), ErroApp);
}

TEST(Formatacao, MascaraDaPlanilha)
{
    EXPECT_EQ(mascaraPlanilha(MascaraMoeda), "#,##0.00;-#,##0.00");
    EXPECT_EQ(mascaraPlanilha("0.00%"), "0.00\"%\"");   // already a percentage: no x100
    EXPECT_EQ(mascaraPlanilha("#,##0"), "#,##0");
    // Text in single quotes comes out in double quotes.
    EXPECT_EQ(mascaraPlanilha("'R$ '0.00"), "\"R$ \"0.00");
}
