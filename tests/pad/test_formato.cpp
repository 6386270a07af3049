#include "erros.h"
#include "formato.h"
#include <gtest/gtest.h>

namespace {
QString q(const char *utf8) { return QString::fromUtf8(utf8); }
Currency c(const char *texto) { return *Currency::parse(QString::fromLatin1(texto)); }

struct Caso {
    const char *entrada;
    const char *esperado;
};
}

TEST(Limpeza, TIRACARACTERTCE)
{
    const Caso casos[] = {
        {"Rua São João, 12-B", "RUA SAO JOAO, 12B"},  // comma kept, hyphen gone
        {"a/b", "A B"},
        {"d'água \"boa\"", "D AGUA BOA"},            // quotes become blanks, then halved
        {"C:\\pasta", "C: PASTA"},
        {"a  b", "A B"},
        {"a   b", "A  B"},                           // one halving pass: three blanks leave two
        {"a    b", "A  B"},                          // four leave two
        {"a\rb", "A B"},
        {"a\nb", "A\nB"},                            // LF is not touched
        {"x–y´z`w_v.u", "XYZWVU"},                   // en dash, acute accent, back-tick, _ and . removed
        {"  \t_nº 5.\t ", "Nº 5"},                   // controls trimmed at both ends
        {"straße ÿ", "STRAßE Y"},                    // only a-z upper-cased; ÿ loses its accent
    };
    for (const auto &k : casos) EXPECT_EQ(TIRACARACTERTCE(q(k.entrada)), q(k.esperado)) << k.entrada;
}

TEST(Limpeza, TiraCaracterRemoveTodosOsBrancos)
{
    EXPECT_EQ(TiraCaracter(q("Rua São João, 12-B")), q("RUASAOJOAO,12B"));
    EXPECT_EQ(TiraCaracter(q(" a / b ")), q("AB"));
}

TEST(Limpeza, TrocaQuebra)
{
    // The text so far is trimmed at each break; what follows keeps its blanks.
    EXPECT_EQ(TrocaQuebra(q("linha 1 \r\n linha 2\tfim"), q(" ")), q("linha 1  linha 2 fim"));
    EXPECT_EQ(TrocaQuebra(q("  a\n"), q("|")), q("a|"));
    // Only line breaks: what is left cleans to nothing (writers then use their default text).
    EXPECT_EQ(TrocaQuebra(q("\r\n\r\n"), q(" ")), q(" "));
    EXPECT_EQ(TIRACARACTERTCE(TrocaQuebra(q("\r\n\r\n"), q(" "))), QString());
}

TEST(Numeros, CamposNumericos)
{
    struct {
        QString (*rotina)(const QString &, int);
        const char *nome, *entrada;
        int n;
        const char *esperado;
    } casos[] = {
        {NUMERICOTCE, "NUMERICOTCE", "12.345-6", 8, "00123456"},
        {NUMERICOTCE, "NUMERICOTCE", "", 4, "0000"},
        {NUMERICOTCE, "NUMERICOTCE", "ABC", 3, "000"},
        {NUMERICOTCE, "NUMERICOTCE", "123456789012345", 14, "23456789012345"}, // rightmost kept
        {NUMERICOTCE, "NUMERICOTCE", " 3.1.1 / 90-04 ", 0, ""},
        {NUMERICOTCE, "NUMERICOTCE", "1.2.3", -2, ""},
        {STRZEROTCE, "STRZEROTCE", "a1b2", 4, "0012"},
        {StrZero, "StrZero", "11.222.333/0001-81", 14, "11222333000181"},
        {Numerico, "Numerico", "-1.234,56", 13, "0000000123456"},
        {StrZeroX, "StrZeroX", "12.345-x", 8, "0012345x"},   // case kept
        {NUMERICOXTCE, "NUMERICOXTCE", "12.345-x", 8, "0012345X"}, // cleaning upper-cases it
        {NUMERICOXTCE, "NUMERICOXTCE", "ab9x", 3, "09X"},
        {NumericoSinal, "NumericoSinal", "-1.234,56", 13, "-000000123456"},
        {NumericoSinal, "NumericoSinal", "1.234,56", 13, "0000000123456"},
        {NumericoSinal, "NumericoSinal", "-5", 1, "-"},
    };
    for (const auto &k : casos)
        EXPECT_EQ(k.rotina(q(k.entrada), k.n), q(k.esperado)) << k.nome << "(" << k.entrada << ", " << k.n << ")";
}

TEST(Numeros, IntZero)
{
    EXPECT_EQ(IntZero(42, 5), q("00042"));
    EXPECT_EQ(IntZero(-42, 5), q("00042")); // sign dropped, as with any non-digit
    EXPECT_EQ(IntZero(123456, 4), q("3456"));
}

TEST(Preenchimento, CortaEPreenche)
{
    EXPECT_EQ(CompletaBrancos(5, q("ABCDEFG")), q("ABCDE"));
    EXPECT_EQ(CompletaBrancos(5, q("AB")), q("AB   "));
    EXPECT_EQ(CompletaBrancos(3, QString()), q("   "));
    EXPECT_EQ(CompletaBrancos(0, q("AB")), QString());
    // Fifteen digits into fourteen: Z keeps the left, N the right.
    EXPECT_EQ(CompletaZerosEsquerda(q("123456789012345"), 14), q("12345678901234"));
    EXPECT_EQ(CompletaZerosEsquerda(q("1a"), 4), q("001a"));
    EXPECT_EQ(CompletaZerosDireita(q("3319"), 8), q("33190000"));
    EXPECT_EQ(CompletaZerosDireita(q("1234567"), 5), q("12345"));
    EXPECT_EQ(Repete(3, u'*'), q("***"));
    EXPECT_EQ(Repete(0, u'*'), QString());
    EXPECT_EQ(Repete(-2, u'*'), QString());
    EXPECT_EQ(Direita(q("abcdef"), 3), q("def"));
    EXPECT_EQ(Direita(q("ab"), 5), q("ab"));
    EXPECT_EQ(Direita(q("ab"), -1), QString());
}

TEST(Valores, FormataValor)
{
    EXPECT_EQ(FormataValor(c("-1234.56"), 2), q("-1234,56"));
    EXPECT_EQ(FormataValor(c("0.5"), 2), q("0,50"));
    EXPECT_EQ(FormataValor(c("2.675"), 2), q("2,68"));      // half away from zero
    EXPECT_EQ(FormataValor(c("-2.675"), 2), q("-2,68"));
    EXPECT_EQ(FormataValor(c("1234.5"), 0), q("1235"));
    EXPECT_EQ(FormataValor(c("-0.004"), 2), q("0,00"));     // no "-0,00"
    EXPECT_EQ(FormataValor(c("1.5"), 6), q("1,500000"));
    EXPECT_EQ(FormataValor(c("123456789012.34"), 2), q("123456789012,34"));
}

TEST(Valores, FormataData)
{
    EXPECT_EQ(FormataData(QDate(2024, 3, 5)), q("05032024"));
    EXPECT_EQ(FormataData(QVariant(QDateTime(QDate(2023, 12, 31), QTime(23, 59)))), q("31122023"));
    EXPECT_EQ(FormataData(QVariant(QDate(999, 1, 2))), q("02010999"));
    // A null date never becomes a made-up date.
    EXPECT_EQ(FormataData(QDate()), QString());
    EXPECT_EQ(FormataData(QVariant()), QString());
    EXPECT_EQ(FormataData(QVariant(QMetaType(QMetaType::QDate))), QString());
}

TEST(TiposDeCampo, DinheiroVeS)
{
    struct {
        const char *valor, *v, *s;
    } casos[] = {
        {"-12.5", "0000000001250", "-"},
        {"0", "0000000000000", "+"},
        {"1234.56", "0000000123456", "+"},
        {"0.005", "0000000000001", "+"},    // rounded to hundredths, half away from zero
        {"-0.005", "0000000000001", "-"},
        {"-0.004", "0000000000000", "-"},   // the sign comes from the value, not from its rounding
        {"99999999999.99", "9999999999999", "+"},
    };
    for (const auto &k : casos) {
        EXPECT_EQ(campo::V(c(k.valor)), q(k.v)) << k.valor;
        EXPECT_EQ(campo::S(c(k.valor)), q(k.s)) << k.valor;
    }
}

TEST(TiposDeCampo, WIgualANumericoSinalDoValorFormatado)
{
    for (const char *v : {"0", "12.34", "-12.34", "-0.01", "987654321.09", "-98765432.1"})
        for (int n : {11, 12, 13}) {
            const QString w = campo::W(c(v), n);
            EXPECT_EQ(w.size(), n) << v;
            EXPECT_EQ(w, NumericoSinal(FormataValor(c(v), 2), n)) << v << " W(" << n << ")";
        }
    EXPECT_EQ(campo::W(c("-12.34"), 13), q("-000000001234"));
}

TEST(TiposDeCampo, DinheiroQueNaoCabeERecusado)
{
    // Cutting the leftmost digits would report a different amount to the court.
    try {
        campo::V(c("100000000000"));
        FAIL() << "V aceitou um valor de 14 dígitos";
    } catch (const ErroApp &e) {
        EXPECT_EQ(e.mensagem(), q("O valor 100000000000,00 não cabe nos 13 dígitos do campo do arquivo."));
    }
    EXPECT_THROW(campo::V(c("-100000000000")), ErroApp);
    EXPECT_THROW(campo::W(c("-1000000000"), 11), ErroApp); // 10 digits left after the sign
    EXPECT_THROW(campo::W(c("1000000000"), 11), ErroApp);
    EXPECT_EQ(campo::W(c("999999999.99"), 11), q("99999999999"));
    EXPECT_EQ(campo::W(c("-99999999.99"), 11), q("-9999999999"));
}

TEST(TiposDeCampo, TextoNumeroDataZeros)
{
    EXPECT_EQ(campo::A(q("ação"), 6), q("ação  "));  // A does not clean
    EXPECT_EQ(campo::A(QString(), 4), q("    "));
    EXPECT_EQ(campo::N(q("3.1.90"), 5), q("03190"));
    EXPECT_EQ(campo::Z(q("12A"), 5), q("0012A"));
    EXPECT_EQ(campo::D(QDate(2024, 1, 31)), q("31012024"));
    EXPECT_EQ(campo::D(QDate()), q("00000000"));
    EXPECT_EQ(campo::D(QVariant()), q("00000000"));
    EXPECT_EQ(campo::K(3), q("000"));
    EXPECT_EQ(campo::K(30), QString(30, u'0'));
    EXPECT_EQ(campo::K(0), QString());
}
