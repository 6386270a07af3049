// The statement builders against real databases: which rows each section code selects.
#include "anexos.h"
#include "apoio_minimos.h"
#include "erros.h"
#include "relminimos.h"
#include "tdm.h"
#include <gtest/gtest.h>

using namespace GeralVOLMA;
using minimos::carregaTabela;
using minimos::colunasDespesa;
using minimos::colunasReceita;
using minimos::somaColuna;

namespace {
// The whole client exercise. Rows meant to fall outside it are dated 31 December 2023 or 2 January
// 2025, so they test the limits closely.
const QDate kIni(2024, 1, 1), kFim(2024, 12, 31);
Currency reais(const char *t) { return *Currency::parse(QString::fromLatin1(t)); }

// Returns the displayed text in row order, so comparisons check sorting and formatting together:
// 1250 reads as "1.250,00".
QStringList coluna(const rel::Tabela &t, const QString &nome)
{
    QStringList r;
    for (int i = 0; i < t.linhas(); ++i) r << t.valor(i, t.coluna(nome)).texto();
    return r;
}
}

TEST(FiltrosAnexos, EntidadeVaziaSemCondicaoEInvalidaRecusada)
{
    // An empty entity means all entities, so no condition is added.
    EXPECT_TRUE(getFiltroEntidade(QStringLiteral("B"), QString()).sql.isEmpty());
    // The blanks are trimmed and the entity is bound as the integer 3, not written into the SQL.
    const Consulta f = getFiltroEntidade(QStringLiteral("B"), QStringLiteral(" 3 "));
    EXPECT_EQ(f.sql, QStringLiteral(" AND B.EMPRESA = ?"));
    EXPECT_EQ(f.parametros, QVariantList{3});
    // Text that is not a plain positive number must throw before any SQL is returned.
    for (const char *ruim : {"1 OR 1=1", "1;", "-1", "abc"})
        EXPECT_THROW(getSQLDespesa_Anexos(QString::fromLatin1(ruim), kIni, QStringLiteral("E"), kFim), ErroApp) << ruim;
    // The alias does go into the SQL text, so it is checked even when the entity is empty and no
    // condition would be built.
    EXPECT_THROW(getFiltroEntidade(QStringLiteral("B; DROP"), QString()), ErroApp);
    // An unknown section code throws instead of returning a query without its section filter.
    EXPECT_THROW(getSQLDespesa_Anexos(QString(), kIni, QStringLiteral("X"), kFim), ErroApp);
}

// Every builder and section runs on the demo, with one parameter per placeholder, for all
// entities and for one.
TEST(FiltrosAnexos, TodasAsConsultasExecutamNoBancoDeDemonstracao)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    QList<std::pair<QString, Consulta>> consultas;
    // Both forms are needed because the entity filter changes the SQL text and the number of
    // parameters.
    for (const QString &ent : {QString(), QStringLiteral("1")}) {
        for (const char *s : {"E", "S", "F", "F70", "OC", "FR"})
            consultas.append({QStringLiteral("Receita ") + s, getSQLReceita_Anexos(ent, kIni, QString::fromLatin1(s), kFim)});
        for (const char *s : {"E", "S", "FR", "F70"})
            consultas.append({QStringLiteral("ReceitaFonte ") + s, getSQLReceitaFonte_Anexos(ent, kIni, QString::fromLatin1(s), kFim)});
        for (const char *s : {"E", "S", "F", "F70", "F70_1"})
            consultas.append({QStringLiteral("Despesa ") + s, getSQLDespesa_Anexos(ent, kIni, QString::fromLatin1(s), kFim)});
        for (const char *s : {"E", "F"})
            consultas.append({QStringLiteral("NaoComput ") + s, getSQLDespesaNaoComput_Anexos(ent, kIni, QString::fromLatin1(s), kFim)});
        for (const char *s : {"E_MDE", "E_FUNDEB"})
            consultas.append({QStringLiteral("Cancelamento ") + s, getSQLDespesa_CancelamentoRP_Anexos(ent, kIni, QString::fromLatin1(s), kFim)});
        consultas.append({QStringLiteral("Consorcio"), getSQLConsorcio_Anexos(ent, kIni, QStringLiteral("S"), kFim)});
        consultas.append({QStringLiteral("Dedu"), getSQLDespesaDedu_Anexos(ent, kIni, QStringLiteral("S"), kFim)});
        consultas.append({QStringLiteral("RetornoFUNDEB"), getSQLRetornoFUNDEB(ent, kIni, kFim)});
        consultas.append({QStringLiteral("NaoUtilizado10"), getSQLRetornoFUNDEBNaoUtilizadoSuperior10(ent)});
        consultas.append({QStringLiteral("DespesaAnt"), getSQLRetornoDespesaFUNDEBAnt(ent)});
        consultas.append({QStringLiteral("1Quad"), getSQLRetornoDespesaFUNDEB1Quad(ent, kIni, kFim)});
        for (const char *t : {"O", "R"})
            consultas.append({QStringLiteral("Vereadores ") + t, getSQLRemuneracaoVereadoes(ent, kIni, QString::fromLatin1(t), kFim)});
    }
    // These two take no entity, so they are added once, outside the loop.
    consultas.append({QStringLiteral("ReceitaAnt"), getSQLRetornoReceitaFUNDEBAnt()});
    consultas.append({QStringLiteral("TotalMunicipio"), getSQLReceitaTotalMunicipio(kIni, kFim, QStringLiteral("D5"))});
    for (const auto &[nome, c] : consultas) {
        // Comparing the counts first names the builder whose text and parameters have drifted
        // apart; running it then shows that the database accepts the statement.
        EXPECT_EQ(c.sql.count(u'?'), c.parametros.size()) << qPrintable(nome);
        EXPECT_NO_THROW(dm->conexao().linhas(c.sql, c.parametros)) << qPrintable(nome);
    }
    // The demo has rows in every section the reports print.
    for (const char *s : {"E", "S", "F", "F70", "F70_1"})
        EXPECT_GT(dm->conexao().linhas(getSQLDespesa_Anexos(QString(), kIni, QString::fromLatin1(s), kFim).sql,
                                       getSQLDespesa_Anexos(QString(), kIni, QString::fromLatin1(s), kFim).parametros).size(), 0) << s;
}

// One liquidation per slip, each a distinct power of two: a section's total tells exactly which
// slips it took.
TEST(DespesasAnexos, CadaSecaoEscolheSuasFichas)
{
    Municipio m;
    // A slip together with the two commitment fields, catec and cpeculiar, that also help decide
    // the section.
    struct Caso {
        Municipio::Ficha ficha;
        QString catec;
        QString cpeculiar;
    };
    using F = Municipio::Ficha;
    // Several rows differ from a neighbour in a single trait: slips 1 and 2 in the subfunction, 4
    // and 5 in the expense element, 7 and 9 in cpeculiar. Keep those pairs when adding cases, and
    // append new ones at the end, since the amount depends on the position.
    const QList<Caso> casos = {
        {F{1, 1, "12", "361", "0500", "1001"}, "3.3.90.39.99", "000"},        // 1: MDE
        {F{2, 1, "12", "362", "0500", "1001"}, "3.3.90.39.99", "000"},        // 2: high school: out
        {F{3, 1, "12", "361", "0500", "1002"}, "3.3.90.39.99", "000"},        // 4: health detail: out of MDE
        {F{4, 1, "28", "843", "0502", "1001"}, "4.6.90.71.01", "000"},        // 8: debt of education
        {F{5, 1, "28", "843", "0502", "1001"}, "3.3.90.39.99", "000"},        // 16: debt, other element: out
        {F{6, 4, "10", "301", "0500", "1002"}, "3.3.90.39.50", "000"},        // 32: health
        {F{7, 1, "12", "361", "0540", "1070"}, "3.1.90.11.01", "000"},        // 64: fund, professionals
        {F{8, 1, "12", "365", "0541", "0000"}, "3.3.90.30.99", "000"},        // 128: fund
        {F{9, 1, "12", "361", "0540", "1070"}, "3.1.90.11.01", "502"},        // 256: prior balance
        {F{10, 1, "12", "361", "0500", "1001", "S", "321110100"}, "3.3.90.39.99", "000"},  // 512: extra-budget: out
        {F{11, 2, "12", "361", "0718", "1001"}, "3.3.90.39.99", "000"},       // 1024: MDE, another entity
    };
    int valor = 1;
    for (const Caso &c : casos) {
        m.fichaDespesa(c.ficha);
        // Case n receives 2^(n-1), so slip 11 gets 1024 and no two sets of slips share a total.
        // The date, 2 April, matters to the two shorter periods checked further down.
        m.liquida({c.ficha.ficha, c.catec, QString::number(valor) + QStringLiteral(".00"), QDate(2024, 4, 2), c.cpeculiar});
        valor *= 2;
    }
    // Liquidated outside the period: never counted.
    m.liquida({1, QStringLiteral("3.3.90.39.99"), QStringLiteral("5000.00"), QDate(2023, 12, 31)});
    auto dm = m.abreTdm();
    // Takes the same path as the data of a report: build the query, load it with the expense
    // columns, add up VALORLIQ.
    auto total = [&](const QString &ent, const char *secao) {
        return somaColuna(carregaTabela(dm->conexao(), getSQLDespesa_Anexos(ent, kIni, QString::fromLatin1(secao), kFim), colunasDespesa()),
                          QStringLiteral("VALORLIQ"));
    };
    EXPECT_EQ(total(QString(), "E"), reais("1033"));          // 1 + 8 + 1024
    // 1 + 8: slip 11, with 1024, belongs to entity 2.
    EXPECT_EQ(total(QStringLiteral("1"), "E"), reais("9"));
    // Only slip 6. Slip 3 has the same detail 1002 but function 12, and its 4 does not appear here
    // either.
    EXPECT_EQ(total(QString(), "S"), reais("32"));
    EXPECT_EQ(total(QString(), "F"), reais("192"));           // 64 + 128
    // Of the two fund slips only 7 counts, with element 3.1.90 and detail 1070; slip 8 has
    // neither.
    EXPECT_EQ(total(QString(), "F70"), reais("64"));
    // Slip 9 matches slip 7 except for cpeculiar 502, which moves it out of F and F70 into this
    // section.
    EXPECT_EQ(total(QString(), "F70_1"), reais("256"));
    // The prior balance's liquidations in the first months (to 31 May).
    EXPECT_EQ(minimos::valorUnico(dm->conexao(), getSQLRetornoDespesaFUNDEB1Quad(QString(), QDate(2024, 1, 1), QDate(2024, 5, 31))),
              reais("256"));
    // The liquidation of 2 April falls after 31 March, so nothing matches and the single value
    // comes back as zero.
    EXPECT_EQ(minimos::valorUnico(dm->conexao(), getSQLRetornoDespesaFUNDEB1Quad(QString(), QDate(2024, 1, 1), QDate(2024, 3, 31))),
              Currency());

    const rel::Tabela e = carregaTabela(dm->conexao(), getSQLDespesa_Anexos(QString(), kIni, QStringLiteral("E"), kFim), colunasDespesa());
    // Slips 1, 4 and 11 in that order. The two 361 rows stay apart; they differ in entity and
    // source.
    EXPECT_EQ(coluna(e, QStringLiteral("SUBFUNCAO")), (QStringList{"361", "843", "361"})) << "a subfunction without a name keeps its code";
}

TEST(ReceitasAnexos, DeducoesFiltroDeEntidadeETaxa)
{
    Municipio m;
    m.fichaReceita(1, 1, QStringLiteral("1711.51.1.1.00.00.00.00"));
    m.fichaReceita(2, 3, QStringLiteral("1711.51.1.1.00.00.00.00"));
    // Deductions for entities 1 and 3 alike, so that the entity filter can be checked on this half
    // of the query too.
    m.fichaDeducao(3, 1, QStringLiteral("1711.51.1.1.00.00.00.00"));
    m.fichaDeducao(4, 3, QStringLiteral("1711.51.1.1.00.00.00.00"));
    m.fichaDeducao(5, 1, QStringLiteral("1711.51.1.1.00.00.00.00"), QStringLiteral("95.1711.51.1.1"));   // never a deduction
    m.fichaDeducao(6, 1, QStringLiteral("1711.51.1.1.00.00.00.00"), QStringLiteral("999.1711.51.1.1"));  // never a deduction
    m.fichaReceita(7, 1, QStringLiteral("2110.00.0.1.00.00.00.00"));
    m.fichaReceita(8, 1, QStringLiteral("1112.50.0.1.00.00.00.00"));
    // fichaReceita() has no argument for EXTRA, so the slip is marked afterwards. Its 77.00 must
    // then stay out of the totals.
    m.executa(QStringLiteral("UPDATE RECDIS SET EXTRA = 'S' WHERE FICHA = 8"));
    m.recebe(1, QDate(2024, 2, 10), QStringLiteral("1000.00"));
    m.recebe(2, QDate(2024, 2, 10), QStringLiteral("300.00"));
    m.recebe(3, QDate(2024, 2, 10), QStringLiteral("-200.00"));
    m.recebe(4, QDate(2024, 2, 10), QStringLiteral("-60.00"));
    m.recebe(5, QDate(2024, 2, 10), QStringLiteral("-7.00"));
    m.recebe(6, QDate(2024, 2, 10), QStringLiteral("-9.00"));
    m.recebe(7, QDate(2024, 2, 10), QStringLiteral("5000.00"));
    m.recebe(8, QDate(2024, 2, 10), QStringLiteral("77.00"));
    // Same slip as the 1000.00 above, so only the date can keep it out.
    m.recebe(1, QDate(2025, 1, 2), QStringLiteral("123.00"));  // outside the period
    auto dm = m.abreTdm();
    auto tabela = [&](const QString &ent, const char *secao) {
        return carregaTabela(dm->conexao(), getSQLReceita_Anexos(ent, kIni, QString::fromLatin1(secao), kFim), colunasReceita());
    };

    const rel::Tabela todas = tabela(QString(), "E");
    // The same code in two entities becomes one row: 1000 + 300 for the revenue and -200 - 60 for
    // the deduction. Slips 5 and 6 show up in neither.
    EXPECT_EQ(coluna(todas, QStringLiteral("CODRE")), (QStringList{"1711.51.1.1.00.00.00.00", "91711.51.1.1.00.00.00.00"}));
    // 1 marks revenue and 2 marks deductions, which puts the deductions last.
    EXPECT_EQ(coluna(todas, QStringLiteral("TIPO")), (QStringList{"1", "2"}));
    EXPECT_EQ(coluna(todas, QStringLiteral("NOME2")), (QStringList{"TRANSFERÊNCIAS CORRENTES", "TRANSFERÊNCIAS CORRENTES"}));
    EXPECT_EQ(somaColuna(todas, QStringLiteral("TOTALREC")), reais("1040"));  // 1000 + 300 - 200 - 60
    // The rate depends on the section and applies to the net amount: 25% of 1040 here, then 15%
    // (156) for S and 20% (208) for F.
    EXPECT_EQ(somaColuna(todas, QStringLiteral("PERC")), reais("260"));

    const rel::Tabela ent3 = tabela(QStringLiteral("3"), "E");
    // 300 - 60. If the filter missed the deductions, entity 1's -200 would pull this down to 40.
    EXPECT_EQ(somaColuna(ent3, QStringLiteral("TOTALREC")), reais("240")) << "the deduction part is restricted too";
    EXPECT_EQ(somaColuna(tabela(QString(), "S"), QStringLiteral("PERC")), reais("156"));
    EXPECT_EQ(somaColuna(tabela(QString(), "F"), QStringLiteral("PERC")), reais("208"));

    const rel::Tabela oc = tabela(QString(), "OC");
    EXPECT_EQ(somaColuna(oc, QStringLiteral("TOTALREC")), reais("5000"));
    EXPECT_EQ(somaColuna(oc, QStringLiteral("PERC")), Currency()) << "credit operations carry no rate";

    // 1000 + 300 from slips 1 and 2, before deductions, unlike the 1040 of section E.
    EXPECT_EQ(minimos::valorUnico(dm->conexao(), getSQLRetornoFUNDEB(QString(), kIni, kFim)), reais("1300"));
}

TEST(ReceitasAnexos, ReceitaTotalDoMunicipioDescontaAsExcluidas)
{
    Municipio m;
    m.fichaReceita(1, 1, QStringLiteral("1112.50.0.1.00.00.00.00"));
    m.fichaReceita(2, 3, QStringLiteral("1215.02.1.1.00.00.00.00"));   // left out of the total ("1215")
    m.fichaDeducao(3, 1, QStringLiteral("1112.50.0.1.00.00.00.00"));
    m.fichaReceita(4, 1, QStringLiteral("2110.00.0.1.00.00.00.00"));
    m.recebe(1, QDate(2024, 5, 5), QStringLiteral("1000.00"));
    m.recebe(2, QDate(2024, 5, 5), QStringLiteral("250.00"));
    m.recebe(3, QDate(2024, 5, 5), QStringLiteral("-40.00"));
    m.recebe(4, QDate(2024, 5, 5), QStringLiteral("500.00"));
    auto dm = m.abreTdm();
    using T = minimos::ColunaTabela::Tipo;
    const rel::Tabela t = carregaTabela(dm->conexao(), getSQLReceitaTotalMunicipio(kIni, kFim, QStringLiteral("D5")),
                                        {{"TIPO", T::Inteiro}, {"TIPO_TITULO", T::Texto}, {"CODRE", T::Texto}, {"NOMRE", T::Texto},
                                         {"TOTALREC", T::Moeda, 2}});
    // Revenue is summed into its top-level group, then come the deductions and finally the codes
    // left out of the total.
    EXPECT_EQ(coluna(t, QStringLiteral("CODRE")), (QStringList{"1000.00.0.0.00.00.00.00", "2000.00.0.0.00.00.00.00",
                                                               "91000.00.0.0.00.00.00.00", "1215.02.1.1.00.00.00.00"}));
    // Positions 2 and 3 follow from the row order checked just above.
    EXPECT_EQ(coluna(t, QStringLiteral("NOMRE")).at(2), QStringLiteral("(R) DEDUÇÕES DAS RECEITAS CORRENTES"));
    EXPECT_EQ(coluna(t, QStringLiteral("TIPO_TITULO")).at(3), QStringLiteral("DEDUÇÕES DA RECEITA"));
    // The 250 of the pension contribution is counted inside the first row, 1000 + 250, and taken
    // out again by the last. Adding up all four rows gives 1460, which is 1000 + 500 - 40.
    EXPECT_EQ(coluna(t, QStringLiteral("TOTALREC")), (QStringList{"1.250,00", "500,00", "-40,00", "-250,00"}));
}
