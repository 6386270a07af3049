// Net current revenue: the twelve-month window across the two exercises, deductions, the
// saved lines and the typed transfer rows that stay.
#include "anexo3.h"
#include "apoio_minimos.h"
#include "conexao.h"
#include "erros.h"
#include "tdm.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace lc101;

namespace {
// A municipality whose IPTU crosses the years: 2024 January to March (and April, after the
// reference month), 2023 March (before the window), April and December.
struct FixtureRcl : Municipio {
    // The base constructor has already filled both databases, so only slips and receipts are added
    // here. The figures the tests expect come from these rows: 300 in March, 200 - 30 in February,
    // 100 in January, then 20 for December and 10 for April of 2023.
    FixtureRcl()
    {
        fichaReceita(10, 1, QStringLiteral("1112.50.0.1.00.00.00.00"));
        recebe(10, QDate(2024, 1, 10), QStringLiteral("100.00"));
        recebe(10, QDate(2024, 2, 10), QStringLiteral("200.00"));
        recebe(10, QDate(2024, 3, 10), QStringLiteral("300.00"));
        recebe(10, QDate(2024, 4, 10), QStringLiteral("999.00"));
        // Written out because recebe() neither sets FICHADEDUZ nor reaches the prior exercise's
        // database.
        const QString r = QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTREC, DTLAN, VAREC, FICHADEDUZ) VALUES (?, ?, ?, ?, ?, ?)");
        // Municipio puts only the entities in the prior database, so slip 10 has to be created
        // there as well.
        executaAnterior(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (10, 1, '1112.50.0.1.00.00.00.00')"));
        for (const auto &[n, d, v] : QList<std::tuple<int, QDate, QString>>{{1, QDate(2023, 3, 5), "50.00"}, {2, QDate(2023, 4, 5), "10.00"},
                                                                            {3, QDate(2023, 12, 5), "20.00"}})
            executaAnterior(r, {n, 10, d, d, v, QVariant()});
        // A deduction of the IPTU (a "9" item) lowers the line; the fund formation (95) is its own line.
        fichaReceita(20, 1, QStringLiteral("91112.50.0.1.00.00.00.00"));
        // FICHADEDUZ = 10 ties this negative receipt to the IPTU slip. The number 900 stays clear
        // of those recebe() hands out from 101 upwards.
        executa(r, {900, 20, QDate(2024, 2, 20), QDate(2024, 2, 20), QStringLiteral("-30.00"), 10});
        fichaReceita(30, 1, QStringLiteral("9511.00.0.0.00.00.00.00"));
        recebe(30, QDate(2024, 1, 20), QStringLiteral("-40.00"));
    }
    // Leaves the typed transfer rows out of the count, so the result can be compared directly with
    // the size of linhas().
    int linhasSalvas(const QString &mes = QStringLiteral("03"))
    {
        return b.escalar(QStringLiteral("SELECT COUNT(*) FROM ANEXO_RREO_03 WHERE MES = ? AND ANO = 2024 AND ") + CondicaoSemTransferencias, {mes})
            .toInt();
    }
};

// Looks a line up by its code, not its position. A missing code throws, which fails the test
// instead of indexing the list with -1. The reference points into the list's own data and is valid
// only as long as that data lives.
const LinhaAnexo &linha(const QList<LinhaAnexo> &l, int codigo)
{
    const int i = indiceLinha(l, codigo);
    if (i < 0) throw std::runtime_error("linha ausente");
    return l[i];
}
// Dereferences the parse result unchecked, so pass only well-formed amounts.
Currency c(const char *v) { return *Currency::parse(QString::fromLatin1(v)); }
} // namespace

TEST(ReceitaCorrenteLiquida, DozeMesesAteOMesDeReferenciaCruzandoOExercicioAnterior)
{
    FixtureRcl m;
    auto dm = m.abreTdm();
    TDM_RREO_ANEXO3 a(*dm, ParametrosAnexo3{3});
    // With true the lines are calculated but not written to ANEXO_RREO_03; the last check of this
    // test depends on that.
    a.CALCULA_ANEXO3(true);
    const LinhaAnexo &iptu = linha(a.linhas(), 3);
    // MES12 March ... MES10 January 2024, MES9 December ... MES1 April 2023.
    EXPECT_EQ(iptu.mes[11], c("300"));
    EXPECT_EQ(iptu.mes[10], c("170")) << "February less the IPTU deduction";
    EXPECT_EQ(iptu.mes[9], c("100"));
    EXPECT_EQ(iptu.mes[8], c("20"));
    EXPECT_EQ(iptu.mes[0], c("10"));
    // 300 + 170 + 100 + 20 + 10. The 50.00 of March 2023 falls one month before the window and the
    // 999.00 of April 2024 one month after it.
    EXPECT_EQ(iptu.total, c("600"));
    EXPECT_EQ(linha(a.linhas(), 2).total, c("600"));
    // The fund-formation deduction shows positive and lowers the net revenue.
    EXPECT_EQ(linha(a.linhas(), 28).total, c("40"));
    EXPECT_EQ(linha(a.linhas(), 25).total, c("40"));
    EXPECT_EQ(linha(a.linhas(), 29).total, c("560"));
    EXPECT_EQ(linha(a.linhas(), 33).total, c("560"));
    const LinhaAnexo &meses = linha(a.linhas(), 0);
    EXPECT_EQ(meses.mes[11], Currency::fromInt(32024));
    EXPECT_EQ(meses.mes[9], Currency::fromInt(12024));
    EXPECT_EQ(meses.mes[8], Currency::fromInt(122023));
    EXPECT_EQ(meses.mes[0], Currency::fromInt(42023));
    EXPECT_EQ(m.linhasSalvas(), 0) << "not saved when told not to";
}

TEST(ReceitaCorrenteLiquida, DezembroSoUsaOExercicioAtualSemBaseAnterior)
{
    FixtureRcl m;
    // With December as the reference month the window lies wholly in 2024, so the calculation must
    // work with the prior file gone. ASSERT ends the test if the file is still there, since going
    // on would prove nothing.
    ASSERT_TRUE(QFile::remove(m.b.arquivoAnterior()));
    auto dm = m.abreTdm();
    TDM_RREO_ANEXO3 a(*dm, ParametrosAnexo3{12});
    a.CALCULA_ANEXO3(true);
    const LinhaAnexo &iptu = linha(a.linhas(), 3);
    EXPECT_EQ(iptu.mes[11], Currency());           // December 2024
    EXPECT_EQ(iptu.mes[3], c("999"));              // April
    EXPECT_EQ(iptu.mes[0], c("100"));              // January
    // 100 + 170 + 300 + 999: April now falls inside the window.
    EXPECT_EQ(iptu.total, c("1569"));
}

TEST(ReceitaCorrenteLiquida, SemBaseAnteriorUsaOsValoresDigitadosOuRecusaComMensagem)
{
    FixtureRcl m;
    ASSERT_TRUE(QFile::remove(m.b.arquivoAnterior()));
    auto dm = m.abreTdm();
    try {
        // Passing false asks for a save, so the zero count after the catch shows that the refusal
        // leaves no lines behind.
        TDM_RREO_ANEXO3(*dm, ParametrosAnexo3{3}).CALCULA_ANEXO3(false);
        FAIL() << "expected the missing prior year";
    } catch (const ErroApp &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("A base de 2023, bem como os valores digitados não foram encontrados."))) << e.mensagem().toStdString();
    }
    EXPECT_EQ(m.linhasSalvas(), 0);
    // The prior year's months typed in (a December row of 2023: MES1 January ... MES12 December).
    m.executa(QStringLiteral("INSERT INTO ANEXO_RREO_03 (CODIGO, MES, MES4, MES12, TOTAL, TIPO_RELATORIO, ANO, LAYOUT_STN) "
                             "VALUES (3, '12', 7, 11, 18, 'RECEITA', 2023, 'S')"));
    // The typed row is indexed by calendar month, the window by distance from the reference month.
    // MES4 of 2023 therefore lands in mes[0] and MES12 in mes[8].
    TDM_RREO_ANEXO3 a(*dm, ParametrosAnexo3{3});
    a.CALCULA_ANEXO3(true);
    const LinhaAnexo &iptu = linha(a.linhas(), 3);
    EXPECT_EQ(iptu.mes[8], c("11"));   // December 2023
    EXPECT_EQ(iptu.mes[0], c("7"));    // April 2023
    // 300 + 170 + 100 from 2024 plus the typed 11 + 7.
    EXPECT_EQ(iptu.total, c("588"));
}

TEST(ReceitaCorrenteLiquida, SalvarSubstituiAsLinhasDoMesEMantemAsTransferenciasDigitadas)
{
    FixtureRcl m;
    for (const char *tipo : {"TRANSF", "TRANSF_BANCADA", "TRANSF_AGENTE"})
        m.executa(QStringLiteral("INSERT INTO ANEXO_RREO_03 (CODIGO, MES, TOTAL, TIPO_RELATORIO, ANO, LAYOUT_STN) VALUES (1, '03', 5, ?, 2024, 'S')"),
                  {QString::fromLatin1(tipo)});
    auto dm = m.abreTdm();
    // Saved twice for the same month: if the second save added lines instead of replacing them,
    // the count below would double.
    TDM_RREO_ANEXO3(*dm, ParametrosAnexo3{3}).CALCULA_ANEXO3(false);
    TDM_RREO_ANEXO3 a(*dm, ParametrosAnexo3{3});
    a.CALCULA_ANEXO3(false);
    EXPECT_EQ(m.linhasSalvas(), a.linhas().size()) << "one set of lines for the month";
    EXPECT_EQ(m.b.escalar(QStringLiteral("SELECT COUNT(*) FROM ANEXO_RREO_03 WHERE TIPO_RELATORIO STARTING WITH 'TRANSF'")).toInt(), 3);
    EXPECT_EQ(valorMoeda(m.b.escalar(QStringLiteral("SELECT TOTAL FROM ANEXO_RREO_03 WHERE CODIGO = 29 AND MES = '03' AND ANO = 2024")), 2), c("560"));
    // MES1 is the oldest month of the window, here April 2023, and not January.
    EXPECT_EQ(valorMoeda(m.b.escalar(QStringLiteral("SELECT MES1 FROM ANEXO_RREO_03 WHERE CODIGO = 3 AND MES = '03' AND ANO = 2024")), 2), c("10"));

    // A save that fails half way leaves the month's previous lines whole.
    m.executa(QStringLiteral("CREATE EXCEPTION E_TESTE 'falha de teste'"));
    // Rejects the line with code 33, so the save breaks while it is inserting.
    m.executa(QStringLiteral("CREATE TRIGGER T_TESTE FOR ANEXO_RREO_03 BEFORE INSERT AS BEGIN IF (NEW.CODIGO = 33) THEN EXCEPTION E_TESTE; END"));
    // Would raise the net revenue from 560 to 1560. Finding 560 afterwards proves that the stored
    // line is the old one, not a recalculated one.
    m.recebe(10, QDate(2024, 3, 11), QStringLiteral("1000.00"));
    auto dm2 = m.abreTdm();
    EXPECT_ANY_THROW(TDM_RREO_ANEXO3(*dm2, ParametrosAnexo3{3}).CALCULA_ANEXO3(false));
    EXPECT_EQ(m.linhasSalvas(), a.linhas().size());
    EXPECT_EQ(valorMoeda(m.b.escalar(QStringLiteral("SELECT TOTAL FROM ANEXO_RREO_03 WHERE CODIGO = 29 AND MES = '03' AND ANO = 2024")), 2), c("560"));
}

TEST(ReceitaCorrenteLiquida, RelatorioComTituloPeriodoELinhasNaOrdemDoDemonstrativo)
{
    FixtureRcl m;
    auto dm = m.abreTdm();
    TDM_RREO_ANEXO3 a(*dm, ParametrosAnexo3{3});
    a.CALCULA_ANEXO3(true);
    const QString t = textoDe(a.monta());
    EXPECT_TRUE(t.contains(QStringLiteral("MODELO 1 - DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA")));
    EXPECT_TRUE(t.contains(QStringLiteral("Mês de Referência 03 - Março")));
    EXPECT_TRUE(t.contains(QStringLiteral("MUNICÍPIO DE TESTE")));
    EXPECT_FALSE(t.contains(QStringLiteral("MESES")));
    // The deduction lines stay under DEDUÇÕES, before the net revenue.
    EXPECT_LT(t.indexOf(QStringLiteral("Rendimentos de Aplicações de Recursos Previdenciários")), t.indexOf(QStringLiteral("RECEITA CORRENTE LÍQUIDA (III)")));
    EXPECT_TRUE(t.contains(QStringLiteral("560,00")));
}

TEST(ReceitaCorrenteLiquida, LinhasPorExercicio)
{
    EXPECT_TRUE(TDmMontaAnexo3::SetLinhasRelatorio(2025).isEmpty());
    const auto l2024 = TDmMontaAnexo3::SetLinhasRelatorio(2024);
    const auto l2019 = TDmMontaAnexo3::SetLinhasRelatorio(2019);
    const auto l2023 = TDmMontaAnexo3::SetLinhasRelatorio(2023);
    // Line codes come and go with the exercise: 20 is absent in 2024 but present in 2023, and 30
    // is absent in 2019. Callers must look lines up by code and be ready for -1.
    EXPECT_EQ(indiceLinha(l2024, 20), -1);
    EXPECT_GE(indiceLinha(l2023, 20), 0) << "LC 87/1996 until 2023";
    EXPECT_EQ(indiceLinha(l2019, 30), -1);
    // The wording also depends on the exercise, and the comparison is exact, including indentation
    // and the trailing space.
    EXPECT_EQ(linha(l2024, 16).descricao, "    Cota-Parte do FPM ");
    EXPECT_EQ(linha(l2023, 16).descricao, "    Cota Parte do FPM ");
    EXPECT_EQ(linha(l2023, 29).descricao, "RECEITA CORRENTE LÍQUIDA (I)-(II) ");
}
