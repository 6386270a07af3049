/*
 * Checks the data side of a report: a Tabela accepts rows of Valor that match its columns, and a
 * Cursor then walks those rows while also showing the one ahead.
 */
#include "apoio.h"
#include "dados.h"
#include "erros.h"
#include <gtest/gtest.h>

using namespace rel;

TEST(Dados, TabelaRecusaLinhaComValoresDeMaisOuDeMenos)
{
    Tabela t({"CODIGO", "VALOR"});
    t.adiciona({"1", reais("1")});
    try {
        t.adiciona({"2"});
        FAIL();
    } catch (const ErroApp &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("A linha 2 do relatório tem 1 valores, mas a tabela tem 2 colunas."));
    }
    // The refused row leaves the table as it was.
    EXPECT_EQ(t.linhas(), 1);
    // Column names ignore case, so "A" and "a" clash, and "valor" finds VALOR below.
    EXPECT_THROW(Tabela({"A", "a"}), ErroApp);
    EXPECT_EQ(t.coluna("valor"), 1);
}

TEST(Dados, TextoEMoedaDeCadaTipoDeValor)
{
    EXPECT_EQ(Valor(reais("-1234.5")).texto(), "-1.234,50");
    EXPECT_EQ(Valor(QDate(2024, 3, 1)).texto(), "01/03/2024");
    EXPECT_EQ(Valor(42).texto(), "42");
    EXPECT_EQ(Valor(1234).texto("#,0.00"), "1.234,00");
    EXPECT_EQ(Valor().texto(), "");
    EXPECT_EQ(Valor(QVariant::fromValue(reais("2.5"))).paraMoeda("X"), reais("2.5")) << "money inside a QVariant";
    EXPECT_EQ(Valor(7).paraMoeda("X"), Currency::fromInt(7));
    EXPECT_EQ(Valor(QVariant()).paraMoeda("X"), Currency());
    EXPECT_THROW(Valor(QVariant(1.5)).paraMoeda("X"), ErroApp) << "a double is never summed";
    EXPECT_TRUE(Valor(reais("1")) == Valor(reais("1.0000")));
    // Equality looks at the type too: money of 1 is not the integer 1.
    EXPECT_FALSE(Valor(reais("1")) == Valor(1));
}

TEST(Dados, CursorComUmaLinhaDeAntecipacao)
{
    Tabela t({"N"});
    for (int i = 1; i <= 3; ++i) t.adiciona({i});
    Cursor c(t);
    // A new cursor stands before the first row, so avanca() must come before any reading.
    EXPECT_FALSE(c.valido());
    QStringList visto;
    while (c.avanca())
        visto << QStringLiteral("%1>%2").arg(c.valor(0).texto(), c.temSeguinte() ? c.seguinte(0).texto() : "fim");
    EXPECT_EQ(visto, (QStringList{"1>2", "2>3", "3>fim"}));
    EXPECT_FALSE(c.avanca());

    Tabela vazia({"N"});
    Cursor cv(vazia);
    EXPECT_FALSE(cv.avanca());
    EXPECT_FALSE(cv.temSeguinte());
}
