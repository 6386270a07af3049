// Personnel expenditure: the twelve-month window of the liquidations, the group's entity
// conditions, the net current revenue computed and saved when missing, share and limits.
#include "anexo3.h"
#include "apoio_minimos.h"
#include "conexao.h"
#include "erros.h"
#include "rgf1.h"
#include "tdm.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace lc101;

namespace {
Currency c(const char *v) { return *Currency::parse(QString::fromLatin1(v)); }

// A missing line throws, which fails the test instead of indexing with -1. The reference points
// into the list passed in, so with a temporary list it may be used only within the same
// expression.
const LinhaAnexo &linha(const QList<LinhaAnexo> &l, int codigo)
{
    const int i = indiceLinha(l, codigo);
    if (i < 0) throw std::runtime_error("linha ausente");
    return l[i];
}

// Salaries of the city hall across the two years, employer contributions, retirements of the
// pension fund paid from its own resources (counted) and on behalf of the council (not counted
// by the executive), the nursing floor (90 % deductible), and IPTU as the whole revenue.
struct FixturePessoal : Municipio {
    FixturePessoal()
    {
        // The slips go into both databases, because the payments of either year refer to them by
        // the same numbers.
        const QString slip = QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, FONCODIGO, FONRO, EXTRA, FONTE_STN, COMPFR_STN) "
                                            "VALUES (?, ?, '04', '122', '0500', '0000', 'N', ?, ?)");
        // Slips 2 and 3 belong to the same entity and source and differ only in the last code,
        // which separates the fund's own retirements from those paid for the council. Slip 4
        // carries the nursing floor's source.
        for (auto f : QList<QVariantList>{{1, 1, "1.500", "0000"}, {2, 3, "1.800", "1111"}, {3, 3, "1.800", "1121"}, {4, 1, "1.605", "0000"}}) {
            executa(slip, f);
            executaAnterior(slip, f);
        }
        paga(1, "3.1.90.11.01", QDate(2024, 1, 25), "1000.00");
        paga(1, "3.1.90.11.01", QDate(2024, 3, 25), "500.00");
        paga(1, "3.1.90.11.01", QDate(2024, 4, 25), "777.00");   // after the reference month
        paga(1, "3.1.90.13.01", QDate(2024, 2, 25), "100.00");
        paga(2, "3.1.90.01.01", QDate(2024, 2, 25), "400.00");
        paga(3, "3.1.90.01.01", QDate(2024, 2, 25), "250.00");
        paga(4, "3.1.90.11.02", QDate(2024, 3, 25), "100.00");
        // For March 2024 the window runs from April 2023 to March 2024, so this payment falls just
        // outside it and the next one just inside.
        paga(1, "3.1.90.11.01", QDate(2023, 3, 25), "55.00", true);  // before the window
        paga(1, "3.1.90.11.01", QDate(2023, 4, 25), "200.00", true);
        paga(1, "3.1.90.11.01", QDate(2023, 12, 25), "300.00", true);
        fichaReceita(10, 1, QStringLiteral("1112.50.0.1.00.00.00.00"));
        // Together with the 2000.00 received in June 2023, this makes a twelve-month revenue of
        // 10000.00.
        recebe(10, QDate(2024, 2, 10), QStringLiteral("8000.00"));
        const QString r = QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTREC, DTLAN, VAREC) VALUES (1, 10, '2023-06-10', '2023-06-10', 2000.00)");
        executaAnterior(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (10, 1, '1112.50.0.1.00.00.00.00')"));
        executaAnterior(r);
    }
    // Writes a commitment and its single liquidation with the same date and amount, to the current
    // database or, when anterior is true, to the prior year's.
    void paga(int ficha, const char *catec, const QDate &d, const char *valor, bool anterior = false)
    {
        // The counter advances on every call for either database, so the keys start at 5001 and do
        // not repeat within a fixture.
        const int pk = 5000 + ++n;
        const QString e = QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CATEC) VALUES (?, ?, ?, ?, ?, ?)");
        const QString l = QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (?, 1, 1, ?, ?)");
        const QVariantList pe{pk, pk, ficha, d, QString::fromLatin1(valor), QString::fromLatin1(catec)};
        const QVariantList pl{pk, d, QString::fromLatin1(valor)};
        if (anterior) {
            executaAnterior(e, pe);
            executaAnterior(l, pl);
        } else {
            executa(e, pe);
            executa(l, pl);
        }
    }
    // The initial value is set before the constructor's body runs, so the payments made there
    // already count from zero.
    int n = 0;
};
} // namespace

TEST(DespesaComPessoal, ExecutivoEmMarcoCruzandoOExercicioComReceitaELimites)
{
    FixturePessoal m;
    auto dm = m.abreTdm();
    ParametrosRgf1 p;
    p.mes = QStringLiteral("03");
    p.grupo = GrupoEntidades::Executivo;
    TDM_RGF_ANEXO1 a(*dm, p);
    // The lines and the saved revenue checked below exist only after this call.
    a.CALCULA_ANEXO_RGF1();
    const auto &l = a.linhas();
    const LinhaAnexo &venc = linha(l, 3);
    // Index 11 is the reference month and index 0 the month eleven earlier. March holds 500 of
    // salaries and 100 of the nursing floor.
    EXPECT_EQ(venc.mes[11], c("600")) << "March: salaries and the nursing floor";
    EXPECT_EQ(venc.mes[9], c("1000"));
    EXPECT_EQ(venc.mes[8], c("300")) << "December 2023";
    EXPECT_EQ(venc.mes[0], c("200")) << "April 2023";
    // 600 + 1000 + 300 + 200; the 55 before the window and the 777 after it are left out.
    EXPECT_EQ(venc.total, c("2100"));
    EXPECT_EQ(linha(l, 4).total, c("100"));
    EXPECT_EQ(linha(l, 7).total, c("400")) << "the pension fund's own retirements only";
    EXPECT_EQ(linha(l, 27).total, c("90")) << "90 % of the nursing floor";
    // 2100 + 100 + 400.
    EXPECT_EQ(linha(l, 1).total, c("2600"));
    // The fund's retirements are paid from its linked resources: deducted again in II.
    EXPECT_EQ(linha(l, 15).total, c("400"));
    // Deductions of 90 and 400; taken from the 2600 they leave the 2110 of the next check.
    EXPECT_EQ(linha(l, 11).total, c("490"));
    EXPECT_EQ(linha(l, 16).total, c("2110"));
    // The heading line holds the period as a number, month times 10000 plus year: 3 and 2024 give
    // 32024.
    EXPECT_EQ(linha(l, 0).mes[11], Currency::fromInt(32024));

    // The net current revenue was missing: computed and saved for the month.
    EXPECT_EQ(valorMoeda(m.b.escalar(QStringLiteral("SELECT TOTAL FROM ANEXO_RREO_03 WHERE CODIGO = 29 AND MES = '03' AND ANO = 2024")), 2), c("10000"));
    EXPECT_EQ(linha(l, 17).valor, c("10000"));
    EXPECT_EQ(linha(l, 20).valor, c("10000"));
    EXPECT_EQ(linha(l, 21).valor, c("2110"));
    // 2110 / 10000 = 21.10 %. The three limits below apply 54, 51.3 and 48.6 % to the same 10000.
    EXPECT_EQ(linha(l, 21).perc1, c("21.10"));
    EXPECT_EQ(linha(l, 22).valor, c("5400"));
    EXPECT_EQ(linha(l, 22).perc1, c("54"));
    EXPECT_EQ(linha(l, 23).valor, c("5130"));
    EXPECT_EQ(linha(l, 23).perc1, c("51.3"));
    EXPECT_EQ(linha(l, 24).valor, c("4860"));
    EXPECT_EQ(linha(l, 24).perc1, c("48.6"));

    const QString t = textoDe(a.monta());
    for (const char *s : {"ANEXO II - DEMONSTRATIVO DA DESPESA COM PESSOAL", "Mês de Referência 03 - Março", "MUNICÍPIO DE TESTE", "2.110,00", "21,10",
                          "5.400,00", "54,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
}

TEST(DespesaComPessoal, LimitesPorGrupo)
{
    struct Caso {
        QString grupo;
        int tipoUnidade;
        bool clienteLegislativo;
        const char *maximo, *prudencial, *alerta;
    };
    // The lower marks are 95 and 90 % of the maximum: 60 gives 57 and 54. Under UG the unit's type
    // chooses between 6 and 54, and a legislative client gets 6 whichever of the two tested groups
    // is asked for.
    const Caso casos[] = {{"C", 0, false, "60", "57", "54"},     {"E", 0, false, "54", "51.3", "48.6"}, {"L", 0, false, "6", "5.7", "5.4"},
                          {"UG", 2, false, "6", "5.7", "5.4"},   {"UG", 1, false, "54", "51.3", "48.6"}, {"C", 0, true, "6", "5.7", "5.4"},
                          {"E", 0, true, "6", "5.7", "5.4"}};
    for (const Caso &k : casos) {
        ContextoRgf1 ctx;
        ctx.grupo = k.grupo;
        ctx.tipoUnidade = k.tipoUnidade;
        ctx.clienteLegislativo = k.clienteLegislativo;
        const Limites l = limitesDoGrupo(ctx);
        EXPECT_EQ(l.maximo, c(k.maximo)) << k.grupo.toStdString();
        EXPECT_EQ(l.prudencial, c(k.prudencial)) << k.grupo.toStdString();
        EXPECT_EQ(l.alerta, c(k.alerta)) << k.grupo.toStdString();
    }
}

TEST(DespesaComPessoal, ConsolidadoContaOsInativosPagosPeloRpps)
{
    // No group is set, so the default applies, which consolidates the entities.
    FixturePessoal m;
    auto dm = m.abreTdm();
    ParametrosRgf1 p;
    p.mes = QStringLiteral("12");
    TDM_RGF_ANEXO1 a(*dm, p);
    a.CALCULA_ANEXO_RGF1();
    // 400 + 250: the retirements paid for the council, left out for the executive, count here.
    EXPECT_EQ(linha(a.linhas(), 7).total, c("650"));
    // 1000 + 500 + 777 + 100, all from 2024.
    EXPECT_EQ(linha(a.linhas(), 3).total, c("2377")) << "December: the whole exercise, no prior year";
    EXPECT_EQ(linha(a.linhas(), 22).perc1, c("60"));
}

TEST(DespesaComPessoal, SemBaseAnteriorNemValoresDigitadosParaComMensagem)
{
    FixturePessoal m;
    // The prior-year file is removed after the fixture has filled it and before the data module
    // opens, so the calculation finds neither that database nor typed-in values.
    ASSERT_TRUE(QFile::remove(m.b.arquivoAnterior()));
    auto dm = m.abreTdm();
    ParametrosRgf1 p;
    p.mes = QStringLiteral("03");
    try {
        TDM_RGF_ANEXO1(*dm, p).CALCULA_ANEXO_RGF1();
        FAIL() << "expected the missing prior year";
    } catch (const ErroApp &e) {
        // Only the start of the message is compared, which leaves the rest of its wording free.
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("A base de 2023, bem como os valores digitados não foram encontrados."))) << e.mensagem().toStdString();
    }
    // December needs no prior year.
    p.mes = QStringLiteral("12");
    TDM_RGF_ANEXO1 dez(*dm, p);
    // With December the window is the calendar year, so the same missing file must not stop the
    // calculation.
    EXPECT_NO_THROW(dez.CALCULA_ANEXO_RGF1());
}

TEST(DespesaComPessoal, LinhasPorExercicioEPeriodoDeConsorcio)
{
    EXPECT_TRUE(TDmMontaAnexoRgf1::SetLinhasRelatorio(2025).isEmpty());
    EXPECT_GE(indiceLinha(TDmMontaAnexoRgf1::SetLinhasRelatorio(2021), 5), 0);
    EXPECT_EQ(indiceLinha(TDmMontaAnexoRgf1::SetLinhasRelatorio(2024), 5), -1);
    EXPECT_EQ(linha(TDmMontaAnexoRgf1::SetLinhasRelatorio(2021), 25).filtro, "MANUAL");
    // The expense lines behind code 15 depend on the year as well: 2024 spreads to 7 and 8, while
    // 2019 keeps 15 itself.
    EXPECT_EQ(TDmMontaAnexoRgf1::CADDESPESA(15, QStringLiteral("S"), 2024), "7,8");
    EXPECT_EQ(TDmMontaAnexoRgf1::CADDESPESA(15, QStringLiteral("S"), 2019), "15");

    FixturePessoal m;
    auto dm = m.abreTdm();
    ParametrosRgf1 p;
    p.periodoConsorcio = QStringLiteral("Q2");
    TDM_RGF_ANEXO1 a(*dm, p);
    // The second four-month period ends in August, and the context already holds that month before
    // any calculation.
    EXPECT_EQ(a.contexto().mes, 8);
}
