/*
 * Builds fixed-width text records and reads them back, checking that both directions agree on
 * positions, padding and signs. Layouts are constexpr tables of fields, so their continuity is
 * proved while compiling; the tests then fill a RegistroPAD field by field, take the text from
 * final() and hand it to LeituraPAD. Most cases start from the one filled record of completo() and
 * change or damage it. The last two tests check the record lengths of the real layouts and the
 * one-byte encoding on which those lengths depend.
 */
#include "erros.h"
#include "leiaute.h"
#include "leiautes.h"
#include <gtest/gtest.h>

using namespace pad;

namespace {
QString q(const char *utf8) { return QString::fromUtf8(utf8); }
// The result of parse is dereferenced unchecked, so pass a literal that is a valid amount with a
// point for the decimals.
Currency c(const char *texto) { return *Currency::parse(QString::fromLatin1(texto)); }
// Characters `de` to `ate` (positions counted from 1, as the layouts count them).
QString pos(const QString &r, int de, int ate) { return r.mid(de - 1, ate - de + 1); }

// Each start is the previous start plus the previous width, as in 9 + 10 = 19 for DATA; the last
// field covers 55 to 62. Changing a width means moving every later start and the total.
constexpr Campo camposTeste[] = {
    {"ORGAO", Tipo::N, 1, 2},
    {"CODIGO", Tipo::Z, 3, 3},
    {"FILLER", Tipo::K, 6, 3},
    {"NOME", Tipo::A, 9, 10},
    {"DATA", Tipo::D, 19, 8},
    {"VALOR", Tipo::V, 27, 13},
    {"SINAL", Tipo::S, 40, 1},
    {"SALDO", Tipo::W, 41, 6},
    {"RESERVA", Tipo::B, 47, 5},
    {"MODALIDADE", Tipo::F, 52, 3},
    {"DIA", Tipo::T, 55, 8},
};
static_assert(contiguo(camposTeste, 62));
constexpr Leiaute TESTE = leiaute("TESTE", 62, camposTeste);

// A layout with a gap, an overlap, a wrong total or a repeated name never compiles.
constexpr Campo comBuraco[] = {{"A", Tipo::N, 1, 2}, {"B", Tipo::N, 4, 2}};
static_assert(!contiguo(comBuraco, 5));
constexpr Campo sobreposto[] = {{"A", Tipo::N, 1, 2}, {"B", Tipo::N, 2, 2}};
static_assert(!contiguo(sobreposto, 3));
constexpr Campo repetido[] = {{"A", Tipo::N, 1, 2}, {"A", Tipo::N, 3, 2}};
// These positions are contiguous, so the repeated name alone makes the check fail.
static_assert(!contiguo(repetido, 4));
static_assert(!contiguo(camposTeste, 63));

// The trailing true lets NUMERO grow past its 5 declared characters; later positions are declared
// as if it had not grown.
constexpr Campo camposVariavel[] = {{"NUMERO", Tipo::F, 1, 5, true}, {"VALOR", Tipo::N, 6, 3}};
static_assert(contiguo(camposVariavel, 8));
constexpr Leiaute VARIAVEL = leiaute("VARIAVEL", 8, camposVariavel);

// FILLER and RESERVA are not given, as they fill themselves with zeros and blanks; SINAL receives
// its sign through valorComSinal.
RegistroPAD completo()
{
    RegistroPAD r(TESTE);
    r.texto("ORGAO", q("3"))
        .texto("CODIGO", q("7"))
        .texto("NOME", q("descrição longa demais"))
        .data("DATA", QDate(2024, 2, 29))
        .valorComSinal("VALOR", c("-1250.4"))
        .valor("SALDO", c("-3"))
        .fixo("MODALIDADE", q("NSA"))
        .data("DIA", QVariant());
    return r;
}
}

TEST(Leiaute, CamposNasPosicoesDeclaradas)
{
    const QString r = completo().final();
    ASSERT_EQ(r.size(), 62);
    EXPECT_EQ(pos(r, 1, 2), q("03"));
    EXPECT_EQ(pos(r, 3, 5), q("007"));
    EXPECT_EQ(pos(r, 6, 8), q("000"));
    // Text is cut by characters, not UTF-8 bytes: nine letters and the space make ten.
    EXPECT_EQ(pos(r, 9, 18), q("descrição "));
    EXPECT_EQ(pos(r, 19, 26), q("29022024"));
    // -1250.4 becomes 125040 hundredths, padded to 13 digits, with the minus sign in the next
    // field. SALDO keeps its sign inside its own 6 characters.
    EXPECT_EQ(pos(r, 27, 39), q("0000000125040"));
    EXPECT_EQ(pos(r, 40, 40), q("-"));
    EXPECT_EQ(pos(r, 41, 46), q("-00300"));
    EXPECT_EQ(pos(r, 47, 51), q("     "));
    EXPECT_EQ(pos(r, 52, 54), q("NSA"));
    EXPECT_EQ(pos(r, 55, 62), q("        ")); // no date: blanks in a text date
}

TEST(Leiaute, ErrosDoEscritorSaoRecusados)
{
    const auto mensagem = [](auto &&f) {
        try {
            f();
        } catch (const ErroApp &e) {
            return e.mensagem();
        }
        // Returned when nothing was thrown, so that a missing refusal shows up as a text mismatch.
        return q("<aceito>");
    };
    // A field forgotten by the writer.
    EXPECT_EQ(mensagem([] {
                  RegistroPAD r(TESTE);
                  r.texto("ORGAO", q("1"));
                  (void)r.final();
              }),
              q("O campo CODIGO do arquivo TESTE não foi preenchido."));
    EXPECT_EQ(mensagem([] { RegistroPAD(TESTE).texto("INEXISTENTE", q("1")); }), q("O leiaute do arquivo TESTE não tem o campo INEXISTENTE."));
    EXPECT_EQ(mensagem([] { RegistroPAD(TESTE).fixo("MODALIDADE", q("NSAX")); }),
              q("O campo MODALIDADE do arquivo TESTE tem 4 caracteres; o leiaute pede 3."));
    EXPECT_THROW(RegistroPAD(TESTE).texto("VALOR", q("12")), ErroApp);
    EXPECT_THROW(RegistroPAD(TESTE).valor("NOME", c("1")), ErroApp);
    // An amount too large for its field is never cut.
    EXPECT_THROW(RegistroPAD(TESTE).valor("SALDO", c("100000")), ErroApp);
    // Fields may be given in any order.
    RegistroPAD r = completo();
    r.texto("ORGAO", q("45"));
    EXPECT_EQ(pos(r.final(), 1, 2), q("45"));
}

TEST(Leiaute, CampoVariavelDeslocaOsSeguintes)
{
    // NUMERO takes 13 characters instead of 5, so VALOR moves from position 6 to 14 and the record
    // grows from 8 to 16.
    const QString r = RegistroPAD(VARIAVEL).fixo("NUMERO", q("0002024112345")).texto("VALOR", q("7")).final();
    EXPECT_EQ(r, q("0002024112345007"));
    const LeituraPAD l(VARIAVEL, r);
    ASSERT_TRUE(l.tamanhoCerto());
    EXPECT_EQ(l["NUMERO"], q("0002024112345"));
    EXPECT_EQ(l["VALOR"], q("007"));
    EXPECT_FALSE(LeituraPAD(VARIAVEL, q("1234567")).tamanhoCerto());
}

TEST(Leiaute, LeituraDevolveOsValoresEApontaCamposInvalidos)
{
    const QString r = completo().final();
    const LeituraPAD l(TESTE, r);
    ASSERT_TRUE(l.tamanhoCerto());
    EXPECT_TRUE(l.problemas().isEmpty());
    EXPECT_EQ(l.valor("VALOR"), c("-1250.40"));
    EXPECT_EQ(l.valor("SALDO"), c("-3"));
    EXPECT_EQ(l.data("DATA"), QDate(2024, 2, 29));

    struct {
        int posicao;
        const char *texto, *campo;
    } danos[] = {
        {1, "0A", "ORGAO"},     {6, "001", "FILLER"},   {19, "31022024", "DATA"}, {27, "00000001250X0", "VALOR"},
        {40, "*", "SINAL"},     {41, "-0-300", "SALDO"}, {47, "  x  ", "RESERVA"}, {55, "99999999", "DIA"},
    };
    for (const auto &d : danos) {
        QString x = r;
        // Each replacement is ASCII and as long as the text it covers, so later fields stay in
        // place and one damage gives exactly one problem.
        x.replace(d.posicao - 1, qsizetype(qstrlen(d.texto)), q(d.texto));
        const auto p = LeituraPAD(TESTE, x).problemas();
        ASSERT_EQ(p.size(), 1) << d.campo;
        EXPECT_EQ(p.first().first, q(d.campo));
    }
    EXPECT_EQ(LeituraPAD(TESTE, r + u' ').problemas().size(), 1);
}

TEST(Leiaute, TamanhosDoTribunal)
{
    struct {
        const Leiaute &l;
        int tamanho;
    } casos[] = {{EMPENHO_2024, 737}, {LIQUIDAC_2024, 709}, {PAGAMENT_2024, 673}, {RECEITA_2024, 271},
                 {BAL_REC_2024, 255}, {CABECALHO_2024, 118}, {CABECALHO_REMESSA_2024, 130}, {FINALIZADOR_2024, 21}};
    for (const auto &k : casos) {
        EXPECT_EQ(k.l.tamanho, k.tamanho) << k.l.arquivo.data();
        // A blank record is enough here, since tamanhoCerto looks at the length and not at the
        // contents.
        EXPECT_TRUE(LeituraPAD(k.l, QString(k.tamanho, u' ')).tamanhoCerto());
    }
}

TEST(Leiaute, CaracteresForaDoLatin1ViramEquivalentes)
{
    // Replacements keep one byte per UTF-16 unit, so columns do not shift: the ellipsis gives one
    // point, CR and LF give two spaces, and the emoji, a surrogate pair, gives two of the three
    // question marks.
    EXPECT_EQ(codificaTribunal(q("Ação “aspas” ‘x’ – — … € ü\r\n中😀")), QByteArray("A\xE7\xE3o \"aspas\" 'x' - - . E \xFC  ???"));
    EXPECT_EQ(codificaTribunal(q("Ação")).size(), 4);
}
