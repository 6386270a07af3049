/*
 * Checks how paginar turns a Relatorio and its tables into pages of positioned bands, measuring
 * text with MedidorFalso so that expected positions can be worked out by hand. One helper tests
 * rules that hold for many row counts, recomputing breaks and totals from the bands themselves;
 * the other tests pin single cases such as a break, a stretched band, a captured total or an error
 * message. Later tests take the same report through montaFluxo, which has no pages, and
 * textoPaginado, which writes the pages as text. Tests that need a different report change it
 * before calling paginar.
 */
#include "apoio.h"
#include "cabecalho.h"
#include "erros.h"
#include "paginador.h"
#include "renderizacao.h"
#include <gtest/gtest.h>

using namespace rel;

namespace {

// The page header ends at 15 mm (margin 5 + height 10), so the grouped report has 87 - 15 = 72 mm
// of body. Column heads take 6 of them, and groups start at 21 mm.
constexpr double Limite = 100 - 5 - 8;   // bottom of the body: page height - margin - page footer
// Positions are sums of doubles, so an exact comparison could fail on rounding alone.
constexpr double Eps = 1e-6;

// The page header is not among these bands: its place is checked by index, not by this rule.
bool ehCabecalho(TipoBanda t)
{
    return t == TipoBanda::CabecalhoSecao || t == TipoBanda::CabecalhoColunas || t == TipoBanda::CabecalhoGrupo;
}

// What must hold for the grouped report whatever the data: page frame, page numbers,
// no band in the footer's space, no header left at the end of a page, no early break,
// and every total equal to the sum of the detail amounts it covers.
void confereInvariantes(const RelatorioMontado &m, int linhas)
{
    const int n = int(m.paginas.size());
    ASSERT_GE(n, 1);
    int detalhes = 0;
    // Declared outside the page loop, because a group or section total also covers rows printed on
    // earlier pages; naPagina starts again from zero on each page.
    Currency grupo, secao;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(QStringLiteral("página %1").arg(i + 1).toStdString());
        const PaginaMontada &p = m.paginas[i];
        EXPECT_EQ(p.numero, i + 1);
        EXPECT_EQ(p.total, n);
        // Page header, column heads and page footer are the least a page may hold. The reads of
        // the first, second and last band below depend on it, so a shorter page stops the helper.
        ASSERT_GE(p.bandas.size(), 3);
        const BandaMontada &cab = p.bandas.first(), &rod = p.bandas.last();
        ASSERT_EQ(cab.tipo, TipoBanda::CabecalhoPagina);
        ASSERT_EQ(rod.tipo, TipoBanda::RodapePagina);
        EXPECT_EQ(textoCom(cab, "Página"), QStringLiteral("Página %1 de %2").arg(i + 1).arg(n));
        EXPECT_EQ(textoCom(rod, "Página"), QStringLiteral("Página %1 de %2").arg(i + 1).arg(n));
        EXPECT_NEAR(rod.ret.top(), Limite, Eps);
        EXPECT_EQ(p.bandas[1].tipo, TipoBanda::CabecalhoColunas) << "column heads open every page";

        Currency naPagina;
        // y is the bottom of the last band checked. Carried down from the page header, it shows
        // both gaps and overlaps, and after the loop it tells where the body of the page ended.
        double y = cab.ret.bottom();
        for (int b = 1; b < p.bandas.size() - 1; ++b) {
            const BandaMontada &bm = p.bandas[b];
            EXPECT_NEAR(bm.ret.top(), y, Eps) << "bands follow one another";
            y = bm.ret.bottom();
            EXPECT_LE(bm.ret.bottom(), Limite + Eps) << "band in the footer's space";
            switch (bm.tipo) {
            case TipoBanda::CabecalhoGrupo:
                // A header starts a new sum. This holds only for groups whose header is not
                // repeated: on a continued group, a second header would clear the rows added on
                // earlier pages.
                grupo = Currency();
                // Stops before the page footer, so that the band compared next is one of the body.
                ASSERT_LT(b + 1, p.bandas.size() - 1);
                EXPECT_EQ(p.bandas[b + 1].tipo, TipoBanda::Detalhe) << "group header kept with its first row";
                break;
            case TipoBanda::Detalhe: {
                ++detalhes;
                const Currency v = numeroDe(bm).value();
                grupo += v;
                secao += v;
                naPagina += v;
                break;
            }
            case TipoBanda::RodapeGrupo: EXPECT_EQ(numeroDe(bm), grupo); break;
            case TipoBanda::RodapeSecao: EXPECT_EQ(numeroDe(bm), secao); break;
            default: break;
            }
        }
        // The last band is the page footer, so size() - 2 is the last one of the body. Pages of
        // four bands or fewer, with at most two body bands, are passed over.
        EXPECT_FALSE(ehCabecalho(p.bandas[p.bandas.size() - 2].tipo) && p.bandas.size() > 4)
            << "a page ends with a header";
        // Only the rows of this page count here, unlike the group and section totals.
        EXPECT_EQ(numeroDe(rod), naPagina) << "page total";

        if (i + 1 < n) {
            // The break was needed: what opens the next page (after its repeated heads),
            // with the headers kept with it, did not fit below the last band.
            const PaginaMontada &prox = m.paginas[i + 1];
            // Example: groups of 6, 1 and 2 rows end page 1 at y = 80. Page 2 opens with a group
            // header (6) and a row (5), so precisa is 11, and 80 + 11 = 91 is past 87.
            double precisa = 0;
            // Index 2 skips the page header and column heads, which the previous page already had.
            // The sum ends with the first band that is not a header.
            for (int b = 2; b < prox.bandas.size() - 1; ++b) {
                precisa += prox.bandas[b].ret.height();
                if (!ehCabecalho(prox.bandas[b].tipo)) break;
            }
            EXPECT_GT(y + precisa, Limite + Eps) << "page broken early";
        }
    }
    // Counted over the whole report, so a row lost or printed twice at a break shows here.
    EXPECT_EQ(detalhes, linhas);
}

} // namespace

// Five group sizes by 41 row counts make 205 reports, with breaks falling after different kinds of
// band. The range includes zero rows, where no group exists.
TEST(Paginador, InvariantesParaQualquerQuantidadeDeLinhasEGrupos)
{
    MedidorFalso medidor;
    for (int porGrupo : {1, 2, 3, 5, 8})
        for (int linhas = 0; linhas <= 40; ++linhas) {
            SCOPED_TRACE(QStringLiteral("%1 linhas, %2 por grupo").arg(linhas).arg(porGrupo).toStdString());
            const RelatorioMontado m = paginar(relatorioAgrupado(tabelaAgrupada(linhas, porGrupo)), medidor);
            confereInvariantes(m, linhas);
            // An ASSERT in the helper returns only from the helper. Without this test the loops
            // would go on after a fatal failure.
            if (HasFatalFailure()) return;
        }
}

// Column heads end at 21 mm. Group 1 takes 6 + 6 x 5 + 6 = 42 and ends at 63; group 2 takes 6 + 5
// + 6 = 17 and ends at 80. The third header would end at 86 and its row at 91, so both move
// together.
TEST(Paginador, CabecalhoDeGrupoQueFicariaSozinhoVaiParaAProximaPagina)
{
    // Groups of 6 and 1 rows end at 80 mm: a group header (6 mm) still fits above 87 mm,
    // its first row (5 mm more) does not.
    const RelatorioMontado m = paginar(relatorioAgrupado(tabelaComGrupos({6, 1, 2})), MedidorFalso());
    ASSERT_EQ(m.paginas.size(), 2);
    const PaginaMontada &p1 = m.paginas[0], &p2 = m.paginas[1];
    const BandaMontada &ultima = p1.bandas[p1.bandas.size() - 2];
    EXPECT_EQ(ultima.tipo, TipoBanda::RodapeGrupo);
    EXPECT_NEAR(ultima.ret.bottom(), 80, Eps);
    EXPECT_EQ(tipos(p2).mid(0, 4), (QList<TipoBanda>{TipoBanda::CabecalhoPagina, TipoBanda::CabecalhoColunas,
                                                     TipoBanda::CabecalhoGrupo, TipoBanda::Detalhe}));
    EXPECT_EQ(textos(p2.bandas[2]), QStringList{"G3"});
}

// The limit is inclusive: a band may touch the footer's space. A test that refused equality would
// send row 12 to the next page and leave 5 mm empty.
TEST(Paginador, BandaQueTerminaNoLimiteDoRodapeFicaNaPagina)
{
    // One group of 12 rows: heads 6 + header 6 + 12 x 5 ends exactly at 87 mm; the group
    // footer goes to page 2 under repeated column heads.
    const RelatorioMontado m = paginar(relatorioAgrupado(tabelaComGrupos({12})), MedidorFalso());
    ASSERT_EQ(m.paginas.size(), 2);
    const PaginaMontada &p1 = m.paginas[0];
    EXPECT_EQ(p1.bandas[p1.bandas.size() - 2].tipo, TipoBanda::Detalhe);
    EXPECT_NEAR(p1.bandas[p1.bandas.size() - 2].ret.bottom(), Limite, Eps);
    // The group footer stands here without a group header, because a header is printed again only
    // for a group with repetirCabecalho.
    EXPECT_EQ(tipos(m.paginas[1]), (QList<TipoBanda>{TipoBanda::CabecalhoPagina, TipoBanda::CabecalhoColunas,
                                                      TipoBanda::RodapeGrupo, TipoBanda::RodapeSecao,
                                                      TipoBanda::RodapePagina}));
    // Row i is worth i plus one hundredth, so 12 rows give 78 + 0.12.
    EXPECT_EQ(textoCom(m.paginas[1].bandas[3], "7"), QStringLiteral("78,12")) << "1,01 + ... + 12,01";
}

TEST(Paginador, CabecalhoDeGrupoRepetidoNasPaginasSeguintes)
{
    // Page 1 takes rows 1 to 12 of G1, since 27 + 12 x 5 = 87. Page 2 spends 6 mm on the repeated
    // header and takes rows 13 to 20, so both counts below reach 2.
    Relatorio r = relatorioAgrupado(tabelaComGrupos({20, 2}));
    r.secoes[0].grupos[0].repetirCabecalho = true;
    const RelatorioMontado m = paginar(r, MedidorFalso());
    ASSERT_GE(m.paginas.size(), 2);
    EXPECT_EQ(tipos(m.paginas[1]).mid(0, 4), (QList<TipoBanda>{TipoBanda::CabecalhoPagina, TipoBanda::CabecalhoColunas,
                                                                TipoBanda::CabecalhoGrupo, TipoBanda::Detalhe}));
    EXPECT_EQ(textos(m.paginas[1].bandas[2]), QStringList{"G1"});
    // Repeated only while the group goes on: one G1 header on each page holding G1 rows.
    int cabecalhosG1 = 0, paginasG1 = 0;
    for (const PaginaMontada &p : m.paginas) {
        bool temG1 = false;
        for (const BandaMontada &b : p.bandas) {
            if (b.tipo == TipoBanda::CabecalhoGrupo && textos(b) == QStringList{"G1"}) ++cabecalhosG1;
            // Codes run on through the report, up to C20 in G1 and from C21 in G2, so the number
            // after the letter tells the group.
            if (b.tipo == TipoBanda::Detalhe && textos(b)[0].mid(1).toInt() <= 20) temG1 = true;
        }
        // Adds 1 for a page with G1 rows, however many it holds.
        paginasG1 += temG1;
    }
    EXPECT_EQ(cabecalhosG1, paginasG1);
}

// Without rows there is no group, so neither group header nor group footer is printed. The
// headings and the section total still are, and the total reads 0,00 instead of staying blank.
TEST(Paginador, SemLinhasImprimeCabecalhosETotaisZerados)
{
    Relatorio r = relatorioAgrupado(tabelaAgrupada(0, 1));
    // The grouped report has no section heading of its own; this one must come out before the
    // column heads.
    r.secoes[0].cabecalho = Banda(6, {Elemento::rotulo({0, 0, 100, 5}, QStringLiteral("BASE DE CÁLCULO"))});
    const RelatorioMontado m = paginar(r, MedidorFalso());
    ASSERT_EQ(m.paginas.size(), 1);
    const PaginaMontada &p = m.paginas[0];
    EXPECT_EQ(tipos(p), (QList<TipoBanda>{TipoBanda::CabecalhoPagina, TipoBanda::CabecalhoSecao,
                                          TipoBanda::CabecalhoColunas, TipoBanda::RodapeSecao,
                                          TipoBanda::RodapePagina}));
    EXPECT_EQ(textos(p.bandas[0]), (QStringList{"RELATÓRIO DE TESTE", "Página 1 de 1"}));
    EXPECT_EQ(textos(p.bandas[1]), QStringList{"BASE DE CÁLCULO"});
    EXPECT_EQ(textos(p.bandas[3]), (QStringList{"Total", "0,00"}));
    EXPECT_EQ(textos(p.bandas[4]), (QStringList{"Na página:", "0,00", "Página 1 de 1"}));

    // A report without sections has no body, yet it must give one page, or its page header would
    // not be printed at all.
    Relatorio vazio;
    vazio.cabecalhoPagina = Banda(10, {Elemento::pagina({0, 0, 50, 5})});
    const RelatorioMontado mv = paginar(vazio, MedidorFalso());
    ASSERT_EQ(mv.paginas.size(), 1);
    EXPECT_EQ(textos(mv.paginas[0].bandas[0]), QStringList{"Página 1 de 1"});
}

TEST(Paginador, TotaisCapturadosEmPrimeiraPassagemECorrentesDepois)
{
    // Revenue base then expenses; the revenue heading already shows the share of the
    // expenses (known only after their rows), the expense lines a running sum, the
    // summary the applied percentage and a report total across both sections.
    Tabela receitas({"VALOR"});
    receitas.adiciona({reais("600.00")});
    receitas.adiciona({reais("400.00")});
    Tabela despesas({"NOME", "VALOR"});
    for (const char *v : {"10.00", "20.00", "30.00"}) despesas.adiciona({QStringLiteral("D"), reais(v)});

    Relatorio r;
    r.titulo = QStringLiteral("DUAS SEÇÕES");
    Secao a;
    a.dados = receitas;
    a.totais = {{"BASE", "VALOR"}};
    // Printed above the first row, this text needs both totals finished: 60 / 1000 = 6%. DESP
    // belongs to the section after this one, so the totals have to be gathered before any band is
    // produced.
    a.cabecalho = Banda(5, {Elemento::calculado({0, 0, 60, 5}, [](const Contexto &c) {
                                return Valor(Currency::percentual(c.total("DESP"), c.total("BASE")));
                            }).comMascara("0.00%")});
    a.detalhe = Banda(5, {Elemento::campo({0, 0, 60, 5}, "VALOR")});
    Secao b;
    b.dados = despesas;
    b.totais = {{"DESP", "VALOR"}};
    // In a detail band the same total is read as it stands after the current row: 10, then 30,
    // then 60. The name DESP thus gives another amount here than in the heading above.
    b.detalhe = Banda(5, {Elemento::campo({0, 0, 60, 5}, "VALOR"),
                          Elemento::calculado({60, 0, 60, 5}, [](const Contexto &c) { return Valor(c.total("DESP")); })});
    r.secoes << a << b;
    // A total of Zona::Relatorio runs across sections: GERAL adds column VALOR of both tables,
    // 1000 + 60 = 1060. It has to be declared on the report, since a section refuses it.
    r.totais = {{"GERAL", "VALOR", Zona::Relatorio}};
    r.resumo << Banda(5, {Elemento::calculado({0, 0, 60, 5}, [](const Contexto &c) {
                              return Valor(c.total("BASE") - c.total("DESP"));
                          }),
                          Elemento::total({60, 0, 60, 5}, "GERAL")});

    const RelatorioMontado m = paginar(r, MedidorFalso());
    ASSERT_EQ(m.paginas.size(), 1);
    const QList<BandaMontada> &bs = m.paginas[0].bandas;
    // No page bands or section footers are set, so the seven bands are the revenue heading, two
    // revenue rows, three expense rows and the summary.
    ASSERT_EQ(bs.size(), 7);
    EXPECT_EQ(textos(bs[0]), QStringList{"6,00%"});
    EXPECT_EQ(textos(bs[3]), (QStringList{"10,00", "10,00"}));
    EXPECT_EQ(textos(bs[4]), (QStringList{"20,00", "30,00"}));
    EXPECT_EQ(textos(bs[5]), (QStringList{"30,00", "60,00"}));
    EXPECT_EQ(textos(bs[6]), (QStringList{"940,00", "1.060,00"}));
}

TEST(Paginador, TextoQuebradoEsticaABandaEEmpurraOQueEstaAbaixo)
{
    // Columns of 20 mm hold 10 characters of 2 mm; lines are 4 mm high.
    Tabela t({"NOME", "OBS"});
    t.adiciona({"aaaa bbbb cccc dddd", "x"});                        // NOME: 2 lines
    t.adiciona({"aaaa bbbb cccc dddd", "aaaa bbbb cccc dddd eeee"});  // NOME 2, OBS 3 lines
    Relatorio r;
    Secao s;
    s.dados = t;
    // Items come out in the order of these elements, and the indexes 0 to 5 below depend on it.
    // The line and the first box are marked to stretch with the band; the second box is not.
    s.detalhe = Banda(10, {Elemento::campo({10, 0, 20, 5}, "NOME").quebrando(),
                           Elemento::campo({40, 0, 20, 5}, "OBS").quebrando(),
                           Elemento::rotulo({10, 5, 20, 5}, "abaixo"),
                           Elemento::traco(QLineF(0, 0, 0, 10)).acompanhando(),
                           Elemento::caixa({60, 1, 10, 9}).acompanhando(),
                           Elemento::caixa({80, 1, 10, 2})});
    r.secoes << s;
    const RelatorioMontado m = paginar(r, MedidorFalso());
    const QList<BandaMontada> &bs = m.paginas[0].bandas;
    ASSERT_EQ(bs.size(), 2);
    const double y0 = r.layout.margem, x0 = r.layout.margem;

    // Row 1: NOME grows 3 mm; the label below it moves 3 mm, the band too.
    EXPECT_NEAR(bs[0].ret.height(), 13, Eps);
    // Two lines of 4 mm need 8 where the element had 5. The difference is the 3 mm that the label
    // and the band gain.
    EXPECT_NEAR(bs[0].itens[0].ret.height(), 8, Eps);
    EXPECT_NEAR(bs[0].itens[1].ret.height(), 5, Eps) << "one line keeps its height";
    EXPECT_NEAR(bs[0].itens[2].ret.top(), y0 + 8, Eps);
    EXPECT_EQ(bs[0].itens[3].linha, QLineF(x0, y0, x0, y0 + 13));
    // The box starts at 1 and is 9 high, so it reaches the bottom of the band at 10; stretched, it
    // still reaches the bottom, at 13.
    EXPECT_NEAR(bs[0].itens[4].ret.bottom(), y0 + 13, Eps);
    EXPECT_NEAR(bs[0].itens[5].ret.bottom(), y0 + 3, Eps) << "a box not marked keeps its size";

    // Row 2: side by side, NOME grows 3 and OBS 7: what is below moves 7, not 10.
    const double y1 = y0 + 13;
    EXPECT_NEAR(bs[1].ret.top(), y1, Eps);
    EXPECT_NEAR(bs[1].ret.height(), 17, Eps);
    EXPECT_NEAR(bs[1].itens[1].ret.height(), 12, Eps);
    // The larger growth decides: 5 + 7 = 12. Adding the growth of both fields would put the label
    // at 15.
    EXPECT_NEAR(bs[1].itens[2].ret.top(), y1 + 12, Eps);
}

// Moving a band to a new page helps only if it fits there, and an 80 mm row never does. It has to
// be placed on a fresh page although it runs past the limit; trying yet another page would go on
// without end.
TEST(Paginador, BandaMaiorQueAPaginaNaoTravaAPaginacao)
{
    Relatorio r = relatorioAgrupado(tabelaAgrupada(3, 3));
    r.secoes[0].detalhe->altura = 80;   // more than the 72 mm of body
    const RelatorioMontado m = paginar(r, MedidorFalso());
    int detalhes = 0;
    for (const PaginaMontada &p : m.paginas)
        for (const BandaMontada &b : p.bandas) detalhes += b.tipo == TipoBanda::Detalhe;
    // Coming to an end is not enough: dropping the rows that do not fit would also finish, so they
    // are counted.
    EXPECT_EQ(detalhes, 3);
    EXPECT_EQ(m.paginas.size(), 4);   // one row a page, the footers on the last
}

TEST(Paginador, ErrosDoModeloTrazemMensagemClara)
{
    // estraga spoils one thing in a report that is otherwise valid; trecho is the part of the
    // message that must tell what is wrong.
    struct Caso {
        const char *nome;
        std::function<void(Relatorio &)> estraga;
        const char *trecho;
    };
    // The sizes lie just past a limit. A label ending at 190 + 20 = 210 passes the 200 mm between
    // the margins; one ending at 2 + 5 = 7 passes the 5 mm detail band; a page header of 85 after
    // the 5 mm margin ends at 90, past the body limit of 87. Group index 1 counts from zero, so
    // the message calls it group 2.
    const QList<Caso> casos = {
        {"campo inexistente", [](Relatorio &r) { r.secoes[0].detalhe->elementos << Elemento::campo({0, 0, 10, 5}, "XPTO"); },
         "campo \"XPTO\" inexistente nos dados"},
        {"total não declarado", [](Relatorio &r) { r.secoes[0].grupos[0].rodape->elementos << Elemento::total({0, 0, 10, 5}, "NADA"); },
         "total \"NADA\" não declarado"},
        {"fora da largura", [](Relatorio &r) { r.secoes[0].detalhe->elementos << Elemento::rotulo({190, 0, 20, 5}, "x"); },
         "fora da largura útil da página"},
        {"fora da altura", [](Relatorio &r) { r.secoes[0].detalhe->elementos << Elemento::rotulo({0, 2, 20, 5}, "x"); },
         "fora da altura da banda"},
        {"grupo sem campo", [](Relatorio &r) { r.secoes[0].grupos[0].campo = "NADA"; }, "campo \"NADA\" inexistente nos dados"},
        {"total repetido", [](Relatorio &r) { r.secoes[0].totais << Total{"tg", "VALOR"}; }, "total \"tg\" declarado duas vezes"},
        {"total de grupo inexistente", [](Relatorio &r) { r.secoes[0].totais << Total{"X", "VALOR", Zona::Grupo, 1}; },
         "grupo 2 inexistente"},
        {"campo no cabeçalho de página", [](Relatorio &r) { r.cabecalhoPagina->elementos << Elemento::campo({0, 0, 10, 5}, "VALOR"); },
         "não pode ser usado fora de uma seção"},
        {"total do relatório numa seção", [](Relatorio &r) { r.secoes[0].totais << Total{"X", "VALOR", Zona::Relatorio}; },
         "deve ser declarado no relatório"},
        {"cabeçalho enorme", [](Relatorio &r) { r.cabecalhoPagina->altura = 85; }, "não deixam espaço para o conteúdo"},
        {"valor não monetário", [](Relatorio &r) {
             // The columns keep the names that the report uses, so the amount is the only thing
             // wrong.
             Tabela t({"GRUPO", "CODIGO", "VALOR"});
             t.adiciona({"G1", "C1", "abc"});
             r.secoes[0].dados = t;
         }, "O campo \"VALOR\" não contém um valor monetário: \"abc\""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new report for each case, so that one fault cannot hide another.
        Relatorio r = relatorioAgrupado(tabelaAgrupada(3, 2));
        c.estraga(r);
        try {
            paginar(r, MedidorFalso());
            // Reached only when paginar returns normally. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "no error";
        } catch (const ErroApp &e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.trecho))) << e.what();
        }
    }
}

TEST(Fluxo, SemPaginasCabecalhosUmaVezESemRodape)
{
    const Relatorio r = relatorioAgrupado(tabelaAgrupada(30, 4));
    // Makes sure that this report does need several pages; otherwise finding each heading once in
    // the flow would prove nothing.
    ASSERT_GT(paginar(r, MedidorFalso()).paginas.size(), 2);
    const QList<BandaMontada> f = montaFluxo(r, MedidorFalso());
    QMap<TipoBanda, int> conta;
    // The flow starts at the same margin but has no bottom limit, so one running position serves
    // for all its bands.
    double y = r.layout.margem;
    for (const BandaMontada &b : f) {
        ++conta[b.tipo];
        EXPECT_NEAR(b.ret.top(), y, Eps);
        y = b.ret.bottom();
    }
    EXPECT_EQ(conta[TipoBanda::CabecalhoPagina], 1);
    EXPECT_EQ(textos(f[0]), QStringList{"RELATÓRIO DE TESTE"}) << "no page number without pages";
    EXPECT_EQ(conta[TipoBanda::CabecalhoColunas], 1);
    // operator[] adds a missing key with the value 0, so a type that never came up compares equal
    // to zero.
    EXPECT_EQ(conta[TipoBanda::RodapePagina], 0);
    EXPECT_EQ(conta[TipoBanda::Detalhe], 30);
    // 30 rows in fours make 7 full groups and one of 2.
    EXPECT_EQ(conta[TipoBanda::CabecalhoGrupo], 8);
    EXPECT_EQ(f.last().tipo, TipoBanda::RodapeSecao);
    // Raw amounts have four decimals: 1 + ... + 30 = 465 gives 4650000, and 30 times 0.01 adds
    // 3000, which together is 465.30.
    EXPECT_EQ(numeroDe(f.last()), Currency::fromRaw(30 * 31 / 2 * 10000 + 30 * 100));
}

TEST(Despejo, UmaLinhaPorTextoPaginaAPagina)
{
    // G1 ends at 38 mm and the header of G2 at 44. Eight rows of G2 end at 84, and the ninth would
    // end at 89, so it opens page 2.
    const RelatorioMontado m = paginar(relatorioAgrupado(tabelaComGrupos({1, 12})), MedidorFalso());
    const QString t = textoPaginado(m);
    const QStringList linhas = t.split(u'\n');
    // The two numbers are the top and left of the text in millimetres, margin included: left 155
    // is an element placed at 150 plus the margin of 5.
    EXPECT_EQ(linhas.mid(0, 8), (QStringList{
        "=== página 1 de 2 ===",
        "   5.0    5.0 cabeçalho de página: RELATÓRIO DE TESTE",
        "   5.0  155.0 cabeçalho de página: Página 1 de 2",
        "  15.0    5.0 cabeçalho de colunas: Código",
        "  15.0  155.0 cabeçalho de colunas: Valor",
        "  21.0    5.0 cabeçalho de grupo: G1",
        "  27.0    5.0 detalhe: C1",
        "  27.0  155.0 detalhe: 1,01",
    }));
    EXPECT_TRUE(t.contains("=== página 2 de 2 ===\n   5.0    5.0 cabeçalho de página: RELATÓRIO DE TESTE\n"));
    // The footer band starts at 87 mm; 88.0 shows that the position printed is that of the element
    // inside the band.
    EXPECT_TRUE(t.contains("  88.0  155.0 rodapé de página: Página 2 de 2\n"));
    EXPECT_TRUE(t.endsWith("rodapé de página: Página 2 de 2\n"));
}

TEST(CabecalhoPadrao, TituloLongoQuebraEEmpurraEntidadePeriodoEFio)
{
    Relatorio r;
    DadosCabecalho d;
    d.titulo = "ANEXO I - ÍNDICES CONSTITUCIONAIS REFERENTES À EDUCAÇÃO (MDE+FUNDEB)";   // 2 lines here
    d.entidade = "PREFEITURA MUNICIPAL DE EXEMPLO";
    d.complemento = {"CNPJ: 00.000.000/0001-00"};
    d.periodo = "Período de 01/01/2024 a 31/03/2024";
    QImage brasao(10, 10, QImage::Format_RGB32);
    brasao.fill(Qt::green);
    d.brasao = brasao;
    r.cabecalhoPagina = cabecalhoPadrao(d, r.layout);
    const RelatorioMontado m = paginar(r, MedidorFalso());
    const BandaMontada &cab = m.paginas[0].bandas[0];
    const double y0 = r.layout.margem;

    // Wrapping changes the height, not the string, so the title is still one text. The image and
    // the line carry no text and are missing from this list, but they do count in itens: 0 is the
    // image, 2 the title, 3 the entity.
    EXPECT_EQ(textos(cab), (QStringList{"Página 1 de 1", d.titulo, d.entidade, d.complemento[0], d.periodo}));
    ASSERT_EQ(cab.itens[0].tipo, Elemento::Tipo::Imagem);
    // Left and top are both the margin. The image stands beside the title and is not moved by its
    // growth.
    EXPECT_EQ(cab.itens[0].ret, QRectF(y0, y0, 20, 20));
    // The title grows from 5.5 to 10 mm: everything below it moves 4.5 mm.
    EXPECT_NEAR(cab.itens[2].ret.height(), 10, Eps);
    EXPECT_NEAR(cab.itens[3].ret.top(), y0 + 10, Eps);
    // With a title of one line the rule would lie at 21 mm and the band would be 22 high; both
    // gain the same 4.5.
    EXPECT_NEAR(cab.itens.last().linha.y1(), y0 + 25.5, Eps);
    EXPECT_NEAR(cab.ret.height(), 26.5, Eps);
    EXPECT_EQ(cab.itens[2].alinhamento, Alinhamento::Centro);
}
