/*
 * Checks how Registro builds a fixed-width line field by field and compares its length with the
 * layout's. The field methods chain and append in call order, so that order fixes every position.
 * texto() closes the chain, and it is there that a wrong length is refused.
 */
#include "erros.h"
#include "registro.h"
#include <gtest/gtest.h>

namespace {
QString q(const char *utf8) { return QString::fromUtf8(utf8); }
Currency c(const char *texto) { return *Currency::parse(QString::fromLatin1(texto)); }
// Characters `de` to `ate` (positions counted from 1, as the layouts count them).
QString pos(const QString &r, int de, int ate) { return r.mid(de - 1, ate - de + 1); }
}

TEST(Registro, CamposNasPosicoesDoLeiaute)
{
    // The widths add up to 55: 2 + 3 + 3, then 10 + 8 + 14 + 6 + 5 + 3 + 1.
    Registro b(q("TESTE"), 55);
    b.N(q("3"), 2).Z(q("7"), 3).K(3);
    EXPECT_EQ(b.proximaPosicao(), 9);
    b.A(q("descrição longa demais"), 10)
        .D(QDate(2024, 2, 29))
        .VS(c("-1250.4"))
        .W(c("-3"), 6)
        .brancos(5)
        .fixo(q("NSA"))
        .S(c("0"));
    const QString r = b.texto();
    ASSERT_EQ(r.size(), 55);
    EXPECT_EQ(pos(r, 1, 2), q("03"));
    EXPECT_EQ(pos(r, 3, 5), q("007"));
    EXPECT_EQ(pos(r, 6, 8), q("000"));
    // The cut at ten counts characters, not UTF-8 bytes: nine letters and the space.
    EXPECT_EQ(pos(r, 9, 18), q("descrição "));
    EXPECT_EQ(pos(r, 19, 26), q("29022024"));
    // VS writes 1250.40 as 125040 cents in 13 digits with the sign after them, while W keeps the
    // sign inside its six positions.
    EXPECT_EQ(pos(r, 27, 39), q("0000000125040"));
    EXPECT_EQ(pos(r, 40, 40), q("-"));
    EXPECT_EQ(pos(r, 41, 46), q("-00300"));
    EXPECT_EQ(pos(r, 47, 51), q("     "));
    EXPECT_EQ(pos(r, 52, 54), q("NSA"));
    // Zero takes the plus sign.
    EXPECT_EQ(pos(r, 55, 55), q("+"));
}

TEST(Registro, TamanhoDiferenteDoLeiauteERecusado)
{
    Registro curto(q("EMPENHO"), 737);
    curto.N(q("1"), 2).fixo(q("2024"));
    try {
        (void)curto.texto();
        FAIL() << "registro de 6 caracteres aceito";
    } catch (const ErroApp &e) {
        EXPECT_EQ(e.mensagem(), q("Registro do arquivo EMPENHO com 6 caracteres; o leiaute pede 737."));
    }
    Registro longo(q("X"), 3);
    longo.fixo(q("2024"));
    EXPECT_THROW((void)longo.texto(), ErroApp);

    // Without a stated length (layouts whose length depends on the data) nothing is checked.
    Registro livre(q("EMPENHO"));
    livre.K(3).fixo(q("2024")).fixo(q("12")).N(q("45"), 5);
    EXPECT_EQ(livre.texto(), q("00020241200045"));
}
