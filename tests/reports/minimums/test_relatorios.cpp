// The annexes' figures and printed text on small municipalities of their own.
#include "apoio_minimos.h"
#include "erros.h"
#include "inifile.h"
#include "relensino.h"
#include "reloutros.h"
#include "relsaude.h"
#include "tdm.h"
#include <QFile>
#include <gtest/gtest.h>

using namespace minimos;

namespace {
// The parse result is dereferenced unchecked, so t must be a valid amount with a decimal point,
// such as "133.332".
Currency reais(const char *t) { return *Currency::parse(QString::fromLatin1(t)); }
const QString IPTU = QStringLiteral("1112.50.0.1.00.00.00.00");
const QString FPM = QStringLiteral("1711.51.1.1.00.00.00.00");
const QString FUNDEB = QStringLiteral("1751.50.0.1.00.00.00.00");

// An empty entity asks for all of them, and null dates ask for the whole exercise.
PedidoAnexo pedido(const QString &ent = {}, QDate ini = {}, QDate fim = {}) { return {ent, ini, fim}; }

// Health: base 10 000.00; expenses 1 800.00 of which 100.00 retirement pay (not counted);
// consortium 200.00.
void saude(Municipio &m)
{
    m.fichaReceita(1, 4, IPTU);
    m.recebe(1, QDate(2024, 6, 1), QStringLiteral("10000.00"));
    // The two expense records differ in subfunction (301 and 302), so the totals below also show
    // that both are gathered.
    m.fichaDespesa({1, 4, "10", "301", "0500", "1002"});
    m.fichaDespesa({2, 4, "10", "302", "0500", "1002"});
    m.liquida({1, "3.3.90.39.50", "1700.00", QDate(2024, 6, 3)});
    m.liquida({2, "3.1.90.01.01", "100.00", QDate(2024, 6, 3)});
    m.consorcio(4, QDate(2024, 6, 30), QStringLiteral("200.00"));
    // The last argument, 34, is what sets this entry apart. If it were counted, the consortium
    // total would be 1 199.00 instead of 200.00.
    m.consorcio(4, QDate(2024, 6, 30), QStringLiteral("999.00"), 34);  // closing entry: left out
}
}

TEST(RelatorioSaude, BaseDezMilAplicadoMilENovecentosDezenovePorCento)
{
    Municipio m;
    saude(m);
    auto dm = m.abreTdm();
    TdmRelSaude rs(*dm);
    const Anexo3Saude a = rs.calculaAnexo3(pedido(QStringLiteral("4")));
    EXPECT_EQ(a.totalRecAnexo3, reais("10000"));
    // 15 % of the 10 000.00 base: the minimum to be applied in health.
    EXPECT_EQ(a.baseReceita15, reais("1500"));
    // Retirement pay is still inside this total (1 700 + 100) and comes off through TotalDedu. The
    // amount applied is therefore 1 800 + 200 - 100 = 1 900, which is 19 % of 10 000.
    EXPECT_EQ(a.TotalDesp, reais("1800"));
    EXPECT_EQ(a.TotalCons, reais("200"));
    EXPECT_EQ(a.TotalDedu, reais("100"));
    EXPECT_EQ(a.valorAplicado, reais("1900"));
    EXPECT_EQ(a.percAplicacao, reais("19"));
    EXPECT_EQ(a.ctx.dtIni, QDate(2024, 1, 1)) << "empty dates: the whole exercise";
    EXPECT_EQ(a.ctx.dtFim, QDate(2024, 12, 31));

    // textoDe puts the kind of band before some of the texts, so "resumo: 1.900,00" checks where
    // the figure is printed as well as its value.
    const QString t = textoDe(rs.montaAnexo3(a));
    for (const char *esperado : {"ANEXO III - ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE (ASPS)", "FUNDO MUNICIPAL DE SAÚDE DE TESTE",
                                 "CNPJ: 44.444.444/0001-44", "Período de 01/01/2024 a 31/12/2024",
                                 "BASE DE CÁLCULO CONSTITUCIONAL DA RECEITA DO ASPS, A PARTIR DAS CONTAS", "EXECUÇÃO DO CONSÓRCIO PÚBLICO",
                                 "rodapé de seção: TOTAL I - BASE DA RECEITA DA SAÚDE (ASPS) - 15% DA RECEITA", "rodapé de seção: 1.500,00",
                                 "0500 1002 / 3.1.90.01.01", "resumo: Valor Aplicado", "resumo: 1.900,00", "resumo: 19,00%"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << qPrintable(t);
}

TEST(RelatorioSaude, PeriodoOuEntidadeSemMovimentoImprimeTitulosComZeros)
{
    Municipio m;
    saude(m);
    auto dm = m.abreTdm();
    TdmRelSaude rs(*dm);
    // Two ways of having nothing to show: January comes before the movements, which are all in
    // June, and entity 2 has no records, since they all belong to entity 4.
    for (const PedidoAnexo &p : {pedido(QStringLiteral("4"), QDate(2024, 1, 1), QDate(2024, 1, 31)), pedido(QStringLiteral("2"))}) {
        const Anexo3Saude a = rs.calculaAnexo3(p);
        EXPECT_EQ(a.receitas.linhas() + a.despesas.linhas() + a.consorcio.linhas() + a.deducoes.linhas(), 0);
        // With no revenue the base is zero, and the percentage must come out as zero rather than
        // fail on the division.
        EXPECT_EQ(a.percAplicacao, Currency());
        const QString t = textoDe(rs.montaAnexo3(a));
        for (const char *esperado : {"cabeçalho de seção: CÁLCULO DA DESPESA CONSTITUCIONAL COM SAÚDE (ASPS)",
                                     "cabeçalho de seção: DESPESAS NÃO COMPUTÁVEIS", "rodapé de seção: SUBTOTAL III",
                                     "rodapé de seção: 0,00", "resumo: 0,00%"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << qPrintable(t);
        // Headings and zero footers are printed, but not a single detail line.
        EXPECT_FALSE(t.contains(QStringLiteral("detalhe:")));
    }
    // No entity: every entity, and the header names the client.
    const Anexo3Saude todas = rs.calculaAnexo3(pedido());
    // Equal to the figure of entity 4 alone, because that entity holds all the movement.
    EXPECT_EQ(todas.valorAplicado, reais("1900"));
    const QString t = textoDe(rs.montaAnexo3(todas));
    EXPECT_TRUE(t.contains(QStringLiteral("cabeçalho de página: MUNICÍPIO DE TESTE")));
    EXPECT_TRUE(t.contains(QStringLiteral("CNPJ: 99.999.999/0001-99")));
}

TEST(RelatorioSaude, PedidosRecusadosComMensagem)
{
    Municipio m;
    auto dm = m.abreTdm();
    TdmRelSaude rs(*dm);
    // A code that is not a number gets its own message, different from the one for a number that
    // is not registered. The period is refused when it ends even one day before it starts.
    const struct {
        PedidoAnexo p;
        const char *mensagem;
    } casos[] = {
        {pedido(QStringLiteral("7")), "Entidade contábil 7 não cadastrada."},
        {pedido(QStringLiteral("1'--")), "Código de entidade inválido: \"1'--\". Informe o número da entidade contábil."},
        {pedido({}, QDate(2024, 5, 1), QDate(2024, 4, 30)), "A data inicial (01/05/2024) é posterior à data final (30/04/2024)."},
    };
    for (const auto &c : casos) {
        try {
            rs.calculaAnexo3(c.p);
            // Reached only when the request was accepted. ADD_FAILURE does not leave the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << c.mensagem;
        } catch (const ErroApp &e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.mensagem));
        }
    }
}

namespace {
// The fund's prior-year balance of entity 1: A = 1 000 (prior revenue balance), C = 950
// (prior year's commitments), F = 20 (spent from the balance by 31 May).
void superavit(Municipio &m, const char *receitaAnterior = "1000.00")
{
    // The revenue code is the FUNDEB constant written without its dots. The amount is a parameter,
    // so a test can choose another value for A.
    m.executa(QStringLiteral("INSERT INTO VOLMA_BREC_ANT (TIPO, CODENTGRP, CODRECEITA, RECREALPERANT, TPNIVRECORC, FONTE_RECURSO) "
                             "VALUES ('E', 1, '1751500100000000', ?, 'A', '0540')"),
              {QString::fromLatin1(receitaAnterior)});
    // Level 'S' marks a total of other lines. Adding it to the 'A' line would count revenue twice
    // and turn A into 6 000.
    m.executa(QStringLiteral("INSERT INTO VOLMA_BREC_ANT (TIPO, CODENTGRP, CODRECEITA, RECREALPERANT, TPNIVRECORC, FONTE_RECURSO) "
                             "VALUES ('E', 1, '1750000000000000', 5000, 'S', '0540')"));  // synthetic: not counted
    m.fichaDespesa({50, 1, "12", "361", "0540", "1070"}, true);
    // C comes from what was committed in the prior year, hence empenha here, while F below comes
    // from what was settled in the current year, hence liquida.
    m.empenha({50, "3.1.90.11.01", "950.00", QDate(2023, 3, 1)}, true);
    m.empenha({50, "3.1.90.01.01", "400.00", QDate(2023, 3, 1)}, true);  // retirement pay: not counted
    m.fichaDespesa({51, 1, "12", "361", "0540", "1070"});
    // 31 May and 1 June sit on both sides of the cut: the first amount enters F, the second does
    // not. Both enter the whole-year total of 90 checked in Anexo 2.
    m.liquida({51, "3.1.90.11.01", "20.00", QDate(2024, 5, 31), "502"});
    m.liquida({51, "3.1.90.11.01", "70.00", QDate(2024, 6, 1), "502"});   // after the four months
}

// The fund's year: revenue 1 000, expenses 850 of which 50 retirement pay (not counted).
void fundeb(Municipio &m, const char *despesas = "800.00")
{
    m.fichaReceita(60, 1, FUNDEB, QStringLiteral("0540"));
    m.recebe(60, QDate(2024, 3, 10), QStringLiteral("1000.00"));
    m.fichaDespesa({61, 1, "12", "361", "0540", "1070"});
    m.liquida({61, "3.1.90.11.01", QString::fromLatin1(despesas), QDate(2024, 3, 20)});
    // Retirement pay is extra to the despesas amount, so the gross expense is despesas + 50.
    m.liquida({61, "3.1.90.01.01", "50.00", QDate(2024, 3, 20)});
}
}

TEST(RelatorioEnsino, SuperavitAnteriorReduzASecaoV)
{
    Municipio m;
    superavit(m);
    auto dm = m.abreTdm();
    TdmRelEnsino re(*dm);
    // The chain for A = 1 000, C = 950, F = 20: 10 % of A is 100 and A - C is 50. The smaller of
    // the two, 50, is what could be carried over, and 50 - 20 leaves 30 not applied.
    const Anexo1Ensino a = re.calculaAnexo1(pedido(QStringLiteral("1")));
    const SuperavitAnterior &s = a.anterior;
    EXPECT_TRUE(s.baseAnteriorDisponivel);
    EXPECT_EQ(s.ReceitaFundebAnt, reais("1000"));
    EXPECT_EQ(s.VarLimMaxAplic10, reais("100"));
    EXPECT_EQ(s.DespesaFundebAnt, reais("950"));
    EXPECT_EQ(s.TotalDigualAmenosC, reais("50"));
    EXPECT_EQ(s.VarLimMaxAplic1Quad, reais("50"));
    EXPECT_EQ(s.DespesaFundeb1Quad, reais("20"));
    EXPECT_EQ(s.SuperavitNaoAplicExecAtu, reais("30"));
    // This municipality has no fund revenue in the current year, so section V holds nothing but
    // the 30 taken off, and the applied value goes negative with it.
    EXPECT_EQ(a.Subtotal5, reais("-30"));
    EXPECT_EQ(a.ValorAplic, reais("-30"));
    EXPECT_EQ(a.PercAplic, Currency()) << "no revenue base: 0 %";

    const Anexo2Ensino b = re.calculaAnexo2(pedido(QStringLiteral("1")));
    EXPECT_EQ(b.anterior.SuperavitNaoAplicExecAtu, reais("30"));
    // 20 + 70: here the spending from the balance is taken over the whole year, not up to 31 May.
    EXPECT_EQ(b.totalDespesasSuperavit, reais("90"));
    const QString t = textoDe(re.montaAnexo2(b));
    for (const char *esperado : {"Receita do FUNDEB - Exercício Anterior (A)", "1.000,00", "950,00", "50,00", "20,00",
                                 "(-) SUPERÁVIT PERMITIDO NO EXERCÍCIO ANTERIOR NÃO APLICADO NO EXERCÍCIO ATUAL", "30,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
}

TEST(RelatorioEnsino, SemBancoDoAnoAnteriorAeCFicamZeroEImprime)
{
    Municipio m;
    superavit(m);
    // The order matters: the file goes after superavit() has filled it and before abreTdm() opens
    // the databases.
    ASSERT_TRUE(QFile::remove(m.b.arquivoAnterior()));
    auto dm = m.abreTdm();
    TdmRelEnsino re(*dm);
    const Anexo1Ensino a = re.calculaAnexo1(pedido(QStringLiteral("1")));
    EXPECT_FALSE(a.anterior.baseAnteriorDisponivel);
    EXPECT_EQ(a.anterior.ReceitaFundebAnt, Currency());
    EXPECT_EQ(a.anterior.DespesaFundebAnt, Currency());
    EXPECT_EQ(a.anterior.VarLimMaxAplic1Quad, Currency());
    // F is read from the current year, so it survives the loss of the prior one. With nothing
    // carried over, 0 - 20 is held at zero instead of becoming -20.
    EXPECT_EQ(a.anterior.DespesaFundeb1Quad, reais("20"));
    EXPECT_EQ(a.anterior.SuperavitNaoAplicExecAtu, Currency());
    // The lack of the prior-year file must not produce a message; should there be one, its text is
    // shown in the failure.
    EXPECT_TRUE(m.b.dito.itens.isEmpty()) << qPrintable(m.b.dito.itens.value(0).texto);
    EXPECT_TRUE(textoDe(re.montaAnexo1(a)).contains(TdmRelEnsino::TituloAnexo1));
}

// Figures that would go below zero (a prior year that spent more than it received, a fund that
// spent more than 90 %) stay at zero instead of adding to the education spending.
TEST(RelatorioEnsino, ValoresNaoUtilizadosNuncaNegativos)
{
    // E is the smaller of 10 % of A and A - C, never below zero; superavit is E - F, never below
    // zero. Row 2: 50 - 80 gives 0. Row 3: 0 - 950 gives E = 0. Row 4: A - C is 500, but 10 % of A
    // caps E at 100.
    const struct {
        const char *A, *C, *F, *E, *superavit;
    } casos[] = {
        {"1000", "950", "20", "50", "30"},
        {"1000", "950", "80", "50", "0"},
        {"0", "950", "0", "0", "0"},
        {"1000", "500", "0", "100", "100"},
    };
    for (const auto &c : casos) {
        // calcula works on the three amounts alone, so these cases need no database.
        const SuperavitAnterior s = SuperavitAnterior::calcula(reais(c.A), reais(c.C), reais(c.F));
        EXPECT_EQ(s.VarLimMaxAplic1Quad, reais(c.E)) << c.A << " " << c.C << " " << c.F;
        EXPECT_EQ(s.SuperavitNaoAplicExecAtu, reais(c.superavit)) << c.A << " " << c.C << " " << c.F;
    }

    Municipio m;
    fundeb(m, "950.00");
    auto dm = m.abreTdm();
    TdmRelEnsino re(*dm);
    // 900 - 950 would be -50; both annexes must show zero.
    EXPECT_EQ(re.calculaAnexo1(pedido()).VarAnexoIReceitaValorAplic90Excedente, Currency());
    EXPECT_EQ(re.calculaAnexo2(pedido()).valorAjustado, Currency());
}

TEST(RelatorioEnsino, FundebNaoUtilizadoAlemDeDezPorCento)
{
    Municipio m;
    fundeb(m);
    // Own revenue of 10 000 (IPTU) with its education spending, so the percentage has a base.
    m.fichaReceita(70, 1, IPTU);
    m.recebe(70, QDate(2024, 2, 1), QStringLiteral("10000.00"));
    // Both revenues enter the 25 % base, 10 000 + 5 000 = 15 000, but only the FPM is part of what
    // forms the fund (receitaFormacaoFundeb, 5 000).
    m.fichaReceita(71, 1, FPM);
    m.recebe(71, QDate(2024, 2, 1), QStringLiteral("5000.00"));
    m.fichaDespesa({72, 1, "12", "361", "0500", "1001"});
    m.liquida({72, "3.3.90.39.99", "2000.00", QDate(2024, 2, 5)});
    // Enters Subtotal1 with the 2 000.00 above, giving 2 300, and is then taken off through
    // Subtotal2.
    m.liquida({72, "3.1.90.01.01", "300.00", QDate(2024, 2, 5)});
    m.fichaDespesa({73, 1, "12", "361", "0500", "1001", "S", "321110100", "N"});
    // Both negative commitments are on the same record. The pair at the end of the call decides
    // the section: 0500/1001 goes to Subtotal3 (-40) and 0540/0000 to Subtotal4 (-15).
    m.empenha({73, "3.3.90.30.99", "-40.00", QDate(2024, 4, 1), "000", {}, "3.3.90.30.99", "0500", "1001"});
    m.empenha({73, "3.3.90.30.99", "-15.00", QDate(2024, 4, 1), "000", {}, "3.3.90.30.99", "0540", "0000"});
    auto dm = m.abreTdm();
    TdmRelEnsino re(*dm);

    const Anexo2Ensino b = re.calculaAnexo2(pedido());
    EXPECT_EQ(b.ReceitaValorAplic, reais("1000"));
    EXPECT_EQ(b.ReceitaValorAplic90, reais("900"));
    EXPECT_EQ(b.ReceitaValorAplic10, reais("100"));
    // 800 + 50 of retirement pay. Taking the 50 off leaves 800, and the 90 % limit of 900 less 800
    // is the 100 not used.
    EXPECT_EQ(b.DespesaCusteadaFUNDEB, reais("850"));
    EXPECT_EQ(b.DespesaNCCusteadaFUNDEB, reais("50"));
    EXPECT_EQ(b.totalCusteado, reais("800"));
    EXPECT_EQ(b.valorAjustado, reais("100"));
    // Despite the 60 in this name, the minimum checked next is 70 % of the 1 000. Retirement pay
    // stays in the 70 % spending: 850 of 1 000, or 85 %, and not 800.
    EXPECT_EQ(b.totalRecAnexo2_60, reais("1000"));
    EXPECT_EQ(b.baseReceita70, reais("700"));
    EXPECT_EQ(b.totalDespesas70, reais("850")) << "professionals: element 3.1, detail 1070";
    EXPECT_EQ(b.percAplicacao70, reais("85"));
    // The same balance over the whole year's commitments: 90 % of 1 000 - 800.
    EXPECT_EQ(valorUnico(dm->conexao(), GeralVOLMA::getSQLRetornoFUNDEBNaoUtilizadoSuperior10(QString())), reais("100"));
    // The fund's revenue and expenses all belong to entity 1, so marking it as incorporated brings
    // the balance from 100 to zero.
    m.executa(QStringLiteral("UPDATE TABEMPRESA SET INCORPORADO_DETALHADO = 'INCORPORADO AO MUNICÍPIO' WHERE EMPRESA = 1"));
    EXPECT_EQ(valorUnico(dm->conexao(), GeralVOLMA::getSQLRetornoFUNDEBNaoUtilizadoSuperior10(QString())), Currency())
        << "incorporated entities do not count";
    // Undone before Anexo 1 is calculated, since its figures count entity 1 as an ordinary entity
    // again.
    m.executa(QStringLiteral("UPDATE TABEMPRESA SET INCORPORADO_DETALHADO = NULL WHERE EMPRESA = 1"));

    const Anexo1Ensino a = re.calculaAnexo1(pedido());
    EXPECT_EQ(a.Subtotal, reais("15000"));
    // 25 % of 15 000: the minimum for education.
    EXPECT_EQ(a.baseReceita25, reais("3750"));
    EXPECT_EQ(a.Subtotal1, reais("2300"));
    EXPECT_EQ(a.Subtotal2, reais("300"));
    EXPECT_EQ(a.Subtotal3, reais("-40"));
    EXPECT_EQ(a.Subtotal4, reais("-15"));
    EXPECT_EQ(a.receitaFormacaoFundeb, reais("5000"));
    EXPECT_EQ(a.retornoFundeb, reais("1000"));
    EXPECT_EQ(a.VarAnexoIReceitaValorAplic90Excedente, reais("100"));
    EXPECT_EQ(a.Subtotal5, reais("900"));                          // 1 000 - 100 - 0 (no prior balance)
    EXPECT_EQ(a.ValorAplic, reais("2845"));                        // 2 300 - 300 - 40 - 15 + 900
    // The quotient, 18.9666..., is rounded to two decimals.
    EXPECT_EQ(a.PercAplic, reais("18.97"));                        // 2 845 / 15 000

    const QString t = textoDe(re.montaAnexo1(a));
    for (const char *esperado : {"ANEXO I - ÍNDICES CONSTITUCIONAIS REFERENTES À EDUCAÇÃO (MDE+FUNDEB)", "SUBTOTAL IV", "-15,00",
                                 "TOTAL DESTINADO AO FUNDEB - 20%", "SUBTOTAL V", "resumo: 900,00", "resumo: 2.845,00", "resumo: 18,97%"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << qPrintable(t);
}

TEST(RelatorioVereadores, FaixasDePopulacaoEQuadroMensal)
{
    // Each limit is tested on both sides: the upper end belongs to its band, so 10 000 gives 20 %
    // and 10 001 gives 30 %. Zero and negative counts fall in the lowest band.
    const std::pair<int, int> faixas[] = {{-5, 20},     {0, 20},      {10000, 20},  {10001, 30},  {50000, 30},  {50001, 40},
                                          {100000, 40}, {100001, 50}, {300000, 50}, {300001, 60}, {500000, 60}, {500001, 75}};
    for (const auto &[habitantes, pct] : faixas) {
        EXPECT_EQ(TdmRelOutros::percentualPopulacao(habitantes), pct) << habitantes;
        EXPECT_EQ(TdmRelOutros::legendaPercentual(habitantes), QStringLiteral("%1% sobre (A)").arg(pct));
    }

    ParametrosAnexo5 p;
    p.habitantes = 60000;  // 40 %
    // Indexes 0 to 11 are the months from January on, and 12 is the 13th payment, which makes the
    // 13 rows of the table.
    p.colunaA[0] = p.colunaA[1] = p.colunaA[12] = reais("25000");
    p.colunaC[0] = reais("9500");
    p.colunaC[1] = reais("10200");
    p.colunaC[12] = reais("0.01");
    p.colunaA[2] = reais("333.33");
    const rel::Tabela t = TdmRelOutros::tabelaMensal(p);
    ASSERT_EQ(t.linhas(), 13);
    auto v = [&](int linha, const char *col) { return t.valor(linha, t.coluna(QString::fromLatin1(col))).moeda(); };
    EXPECT_EQ(t.valor(0, t.coluna(QStringLiteral("MES"))).texto(), QStringLiteral("JANEIRO"));
    EXPECT_EQ(t.valor(12, t.coluna(QStringLiteral("MES"))).texto(), QStringLiteral("13º SUBSÍDIO"));
    EXPECT_EQ(v(0, "SUBS_MAX_VEREADOR"), reais("10000"));
    // 9 500 is below the 10 000 allowed: the excess is zero, not -500.
    EXPECT_EQ(v(0, "EXCESSO_SUBS_MAX"), Currency());
    EXPECT_EQ(v(1, "EXCESSO_SUBS_MAX"), reais("200"));
    // 40 % of 333.33 is 133.332; rounding to cents here would lose the last digit.
    EXPECT_EQ(v(2, "SUBS_MAX_VEREADOR"), reais("133.332")) << "four decimals kept";
    EXPECT_EQ(v(12, "EXCESSO_SUBS_MAX"), Currency());
}

namespace {
// Revenue 1 000 000.00 of the municipality; councillors' pay 30 000.00 from the budget and
// 2 000.00 from unpaid commitments, plus what must not count.
void vereadores(Municipio &m)
{
    m.fichaReceita(1, 1, IPTU);
    m.recebe(1, QDate(2024, 3, 1), QStringLiteral("1000000.00"));
    m.fichaDespesa({80, 2, "01", "031", "0500", "0000"});
    // What counts from the budget is 28 000 + 1 500 + 500 = 30 000.
    m.liquida({80, "3.1.90.11.74", "28000.00", QDate(2024, 3, 5)});
    // The same element appears again two lines below with subdivision 01 and is left out there, so
    // the element alone does not decide.
    m.liquida({80, "3.1.90.13.02", "1500.00", QDate(2024, 3, 5), "000", "03"});
    m.liquida({80, "3.1.90.16.99", "500.00", QDate(2024, 3, 5), "000", "01"});
    m.liquida({80, "3.1.90.13.02", "700.00", QDate(2024, 3, 5), "000", "01"});   // subdivision not listed
    m.liquida({80, "3.1.90.11.01", "9000.00", QDate(2024, 3, 5)});              // staff, not councillors
    m.fichaDespesa({81, 2, "01", "031", "0500", "0000", "S", "321110100", "N"});
    // The commitment is on 3.3.90.39.99, but the old element given last is a councillors' one, and
    // that is what brings the amount into the carried-over section.
    m.liquida({81, "3.3.90.39.99", "2000.00", QDate(2024, 1, 10), "000", "01", "3.1.90.11.74"});
    m.fichaDespesa({82, 2, "01", "031", "0500", "0000", "S", "321110100", "S"});  // processed: left out
    m.liquida({82, "3.1.90.11.74", "3000.00", QDate(2024, 1, 10)});
    // Registers the name for the old element with its subdivision; the carried-over row is
    // expected to print it.
    m.executa(QStringLiteral("INSERT INTO TABCATEC_SUB (CATEC, SUBDESDOBRO, CATECSUB, NOME) VALUES "
                             "('3.1.90.11.74', '01', '3.1.90.11.74.01', 'SUBSÍDIO DOS VEREADORES')"));
}
}

TEST(RelatorioVereadores, LimiteDeCincoPorCentoDaReceita)
{
    Municipio m;
    vereadores(m);
    auto dm = m.abreTdm();
    TdmRelOutros ro(*dm);
    ParametrosAnexo5 p;
    // 12 000 inhabitants fall in the band from 10 001 to 50 000, hence the 30 % below.
    p.habitantes = 12000;
    const Anexo5Outros a = ro.calculaAnexo5(pedido(), p);
    EXPECT_EQ(a.percentual, 30);
    EXPECT_EQ(a.totalRec, reais("1000000"));
    EXPECT_EQ(a.perdaFUNDEB, Currency());
    EXPECT_EQ(a.receitaTotal, reais("1000000"));
    // 5 % of 1 000 000. The pay to compare with it is 30 000 + 2 000 = 32 000, or 3.20 % of the
    // revenue.
    EXPECT_EQ(a.limiteLegal, reais("50000"));
    EXPECT_EQ(a.totalDespesa, reais("30000"));
    EXPECT_EQ(a.totalRestos, reais("2000"));
    EXPECT_EQ(a.totalRemuneracao, reais("32000"));
    EXPECT_EQ(a.percRemuneracao, reais("3.20"));
    // One row for each counted budget amount; the 700.00 and the 9 000.00 have none.
    ASSERT_EQ(a.despesa.linhas(), 3);
    EXPECT_EQ(a.despesa.valor(0, a.despesa.coluna(QStringLiteral("CATECSUB"))).texto(), QStringLiteral("3.1.90.11.74"))
        << "no subdivision on the commitment: the element alone";
    EXPECT_EQ(a.restos.valor(0, a.restos.coluna(QStringLiteral("NOME"))).texto(), QStringLiteral("SUBSÍDIO DOS VEREADORES"))
        << "carried over: the old element and its register name";

    const QString t = textoDe(ro.montaAnexo5(a));
    for (const char *esperado : {"ANEXO V - LIMITE DE REMUNERAÇÃO DOS VEREADORES", "30% sobre (A)", "13º SUBSÍDIO",
                                 "cabeçalho de grupo: RECEITAS CORRENTES E DE CAPITAL", "TOTAL I - RECEITA TOTAL DO MUNICÍPIO",
                                 "TOTAL II - CONTAS DE DESPESA", "TOTAL III - RESTOS A PAGAR NÃO PROCESSADOS", "resumo: 32.000,00",
                                 "resumo: 50.000,00", "resumo: 3,20%"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << qPrintable(t);

    // The council alone: its pay; the revenue stays the municipality's.
    const Anexo5Outros camara = ro.calculaAnexo5(pedido(QStringLiteral("1")), p);
    // The pay was recorded on entity 2, so a request for entity 1 finds none of it.
    EXPECT_EQ(camara.totalRemuneracao, Currency());
    EXPECT_EQ(camara.receitaTotal, reais("1000000"));
}

TEST(RelatorioVereadores, PerdaComOFundebSomaAReceita)
{
    Municipio m;
    vereadores(m);
    m.fichaReceita(2, 1, FPM);
    // A negative amount on the FPM stands for what was withheld for the fund. It lowers totalRec
    // to 998 800, and adding the 1 200 back restores the 1 000 000 used for the limit.
    m.recebe(2, QDate(2024, 3, 1), QStringLiteral("-1200.00"));
    auto dm = m.abreTdm();
    TdmRelOutros ro(*dm);
    const Anexo5Outros a = ro.calculaAnexo5(pedido(), {});
    EXPECT_EQ(a.perdaFUNDEB, reais("1200"));
    EXPECT_EQ(a.totalRec, reais("998800"));
    EXPECT_EQ(a.receitaTotal, reais("1000000"));
    EXPECT_EQ(a.percentual, 20) << "no inhabitants: 20 %";

    // An empty period: headings, zero totals, 0 %.
    const Anexo5Outros vazio = ro.calculaAnexo5(pedido({}, QDate(2024, 8, 1), QDate(2024, 8, 31)), {});
    EXPECT_EQ(vazio.receitaTotal, Currency());
    EXPECT_EQ(vazio.percRemuneracao, Currency());
    const QString t = textoDe(ro.montaAnexo5(vazio));
    EXPECT_TRUE(t.contains(QStringLiteral("cabeçalho de seção: RESTOS A PAGAR NÃO PROCESSADOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("resumo: 0,00%")));
}

TEST(ParametrosAnexo5, ArquivoDeParametrosIdaEVolta)
{
    Municipio m;
    auto dm = m.abreTdm();
    TdmRelOutros ro(*dm);
    const QString arq = ro.arquivoParametros();
    EXPECT_EQ(arq, m.b.pasta() + QStringLiteral("/ARQ2024/VOLMAPARAM.INI"));

    // No file: zeros, and the inhabitants of the client.
    ParametrosAnexo5 p = ro.leParametros();
    EXPECT_EQ(p.habitantes, 12000);
    EXPECT_EQ(p.colunaA[0], Currency());

    // Different from the client's 12 000, so reading it back shows that the file was used.
    p.habitantes = 23450;
    p.colunaA.fill(reais("34774.64"));
    p.colunaC[11] = reais("10600.5");
    ro.gravaParametros(p);
    // Read with TIniFile directly, so the layout on disk is checked apart from leParametros.
    TIniFile ini(arq);
    EXPECT_EQ(ini.readString(QStringLiteral("ANEXO_5"), QStringLiteral("HABITANTES")), QStringLiteral("23450"));
    const QString c = ini.readString(QStringLiteral("ANEXO_5"), QStringLiteral("QUADRO1_C"));
    // Every one of the 13 amounts is followed by its own ";", the last one included.
    EXPECT_EQ(c.count(u';'), 13);
    EXPECT_TRUE(c.endsWith(u';'));
    const ParametrosAnexo5 lido = ro.leParametros();
    EXPECT_EQ(lido.habitantes, 23450);
    EXPECT_EQ(lido.colunaA, p.colunaA);
    EXPECT_EQ(lido.colunaC, p.colunaC);

    // One amount and a ";": January only; the decimal comma of a Brazilian desktop is read too.
    ini.writeString(QStringLiteral("ANEXO_5"), QStringLiteral("QUADRO1_A"), QStringLiteral("1500,25;"));
    ini.writeString(QStringLiteral("ANEXO_5"), QStringLiteral("HABITANTES"), QStringLiteral("0"));
    // The values were changed behind ro's back, so leParametros has to read the file again on each
    // call.
    const ParametrosAnexo5 um = ro.leParametros();
    EXPECT_EQ(um.colunaA[0], reais("1500.25"));
    // Amounts missing from the list read as zero and are not an error.
    for (int i = 1; i < MesesAnexo5; ++i) EXPECT_EQ(um.colunaA[i], Currency()) << i;
    EXPECT_EQ(um.habitantes, 12000) << "0 inhabitants: the client's";

    // The separator is chosen by the caller. Each amount gets two decimals, and the empty months
    // are written as zeros so that the list keeps its 13 places.
    EXPECT_EQ(formataQuadro(um.colunaA, u','), QStringLiteral("1500,25;") + QStringLiteral("0,00;").repeated(12));
}
