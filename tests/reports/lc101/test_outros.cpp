// The statement annexes: net debt, the excess of credit operations, cash by entity group, the
// debt's period, and one figure of every statement on the demo municipality.
#include "apoio_minimos.h"
#include "bancoteste.h"
#include "catalogo.h"
#include "medidor.h"
#include "paginador.h"
#include "renderizacao.h"
#include "situacao.h"
#include "erros.h"
#include "outrosanexos.h"
#include "tdm.h"
#include <gtest/gtest.h>

using namespace lc101;

namespace {
// The text must be a valid amount, because the parse result is dereferenced directly.
Currency c(const char *v) { return *Currency::parse(QString::fromLatin1(v)); }
}

TEST(DividaConsolidada, DividaLiquidaEInsuficienciaFinanceira)
{
    struct Caso {
        const char *I, *II, *liquida, *insuficiencia;
        bool tem;
    };
    const Caso casos[] = {{"1000", "-200", "1000", "200", true}, {"1000", "1500", "0", "0", false}, {"1000", "300", "700", "0", false},
                          {"1000", "1000", "0", "0", false}, {"0", "0", "0", "0", false}};
    for (const Caso &k : casos) {
        const DividaLiquida d = calculaDividaLiquida(c(k.I), c(k.II));
        EXPECT_EQ(d.liquida, c(k.liquida)) << k.I << " " << k.II;
        EXPECT_EQ(d.insuficiencia, c(k.insuficiencia)) << k.I << " " << k.II;
        EXPECT_EQ(d.temInsuficiencia, k.tem);
    }
    // Below the limit the excess is zero, not -300; above it only the part over the limit counts,
    // 900 - 800 = 100.
    EXPECT_EQ(excessoOperacoesCredito(c("500"), c("800")), Currency());
    EXPECT_EQ(excessoOperacoesCredito(c("900"), c("800")), c("100"));
}

TEST(DividaConsolidada, SegundoQuadrimestreIncluiAgostoEInsuficienciaSomaAsOutrasObrigacoes)
{
    // The three accounts stand for a loan, cash and an obligation outside the debt. Their entries
    // sit on both sides of the period's end and in two entities, so that each wrong inclusion
    // would print a different figure.
    Municipio m;
    m.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('212110101000000', 'EMPRÉSTIMOS', 'A')"));
    m.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('111110101000000', 'CAIXA', 'A')"));
    m.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('218810100000000', 'CONSIGNAÇÕES', 'A')"));
    const QString e = QStringLiteral("INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, DEBIT, CREDI, IE) VALUES (?, ?, ?, ?, ?, 1)");
    // The last day of the period still counts; the next entry falls on the first day after it.
    m.executa(e, {1, "212110101000000", QDate(2024, 8, 31), 0, 1000});
    m.executa(e, {1, "212110101000000", QDate(2024, 9, 1), 0, 5000});     // after August
    m.executa(e, {2, "212110101000000", QDate(2024, 5, 1), 0, 7000});     // the council's: left out
    // The 200 goes into the credit column of an asset account, which leaves cash at minus 200.
    m.executa(e, {1, "111110101000000", QDate(2024, 6, 1), 0, 200});      // cash overdrawn
    m.executa(e, {1, "218810100000000", QDate(2024, 6, 1), 0, 50});
    auto dm = m.abreTdm();
    const QString t = textoDe(TDMRGF_DividaConsolidada(*dm, QStringLiteral("Q2")).imprime());
    EXPECT_TRUE(t.contains(QStringLiteral("ANEXO IV - DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA")));
    EXPECT_TRUE(t.contains(QStringLiteral("2 - Maio a Agosto")));
    // Only the August entry makes up the debt. Taking in September would show 6.000,00 and taking
    // in the council's entry 7.000,00, so both figures must be absent.
    EXPECT_TRUE(t.contains(QStringLiteral("1.000,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("6.000,00")));
    EXPECT_FALSE(t.contains(QStringLiteral("7.000,00")));
    EXPECT_TRUE(t.contains(QStringLiteral("Insuficiência Financeira:")));
    EXPECT_TRUE(t.contains(QStringLiteral("250,00"))) << "TOTAL: 200 + 50";
    // Building the object is enough to raise the error, since the calculation is never asked for
    // here.
    EXPECT_THROW(TDMRGF_DividaConsolidada(*dm, QStringLiteral("Q4")), ErroApp);
}

TEST(AnexosDeDemonstracao, UmValorDeCadaDemonstrativoNaDemonstracao)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    // A case names a catalogue key, the request passed to the report and the texts its paginated
    // output must contain. An empty request leaves every option at its default.
    struct Caso {
        const char *chave;
        catalogo::Pedido pedido;
        QStringList textos;
    };
    catalogo::Pedido e;
    e.filtro = QStringLiteral("E");
    catalogo::Pedido rpps;
    rpps.filtro = QStringLiteral("R");
    catalogo::Pedido legislativo;
    legislativo.filtro = QStringLiteral("L");
    // The same cash annex is asked for with three filters, because its accounts depend on the
    // entity group.
    const QList<Caso> casos = {
        // Cash: the executive leaves the pension fund's bank account out; the fund takes it.
        {"caixa", e, {"ANEXO III - DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA", "310.000,00", "430.000,00"}},
        {"caixa", rpps, {"INSTITUTO DE PREVIDÊNCIA", "500.000,00"}},
        {"caixa", legislativo, {"CÂMARA MUNICIPAL", "65.000,00"}},
        {"divida", {}, {"EMPRÉSTIMOS INTERNOS EM CONTRATOS", "800.000,00", "TOTAL III = I - II", "45.000,00"}},
        {"garantias", e, {"ANEXO V - DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES", "EXTERNAS", "INTERNAS", "30.000,00", "8.000,00",
                          "38.000,00", "12.000,00", "17.000,00"}},
        {"credito", e, {"ANEXO VI - DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO", "INTERNAS", "300.000,00", "150.000,00", "175.000,00",
                         "475.000,00", "25.000,00", "40.000,00"}},
        {"restos", e, {"ANEXO VII - DEMONSTRATIVO DOS RESTOS A PAGAR", "OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIO ANTERIOR", "7.000,00", "18.000,00",
                       "RESTOS A PAGAR NÃO PROCESSADOS", "DISPONIBILIDADE"}},
        {"anexo4", {}, {"ANEXO IV - RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL", "PRINCIPAL DA DÍVIDA CONTRATUAL RESGATADO", "TOTAL I",
                    "225.000,00", "300.000,00", "75.000,00"}},
    };
    // This takes the catalogue's own path, from the key through the entry to its generator, so a
    // key tied to the wrong report fails here too.
    for (const Caso &k : casos) {
        const QString t = textoDe(catalogo::busca(QString::fromLatin1(k.chave))->gera(*dm, k.pedido));
        for (const QString &s : k.textos) EXPECT_TRUE(t.contains(s)) << k.chave << ": " << s.toStdString();
    }
    // The loop above can only prove presence. The fund's 500.000,00 must also be missing from the
    // executive's annex, which needs this separate check.
    const QString exec = textoDe(catalogo::busca(QStringLiteral("caixa"))->gera(*dm, e));
    EXPECT_FALSE(exec.contains(QStringLiteral("500.000,00")));
    EXPECT_FALSE(exec.contains(QStringLiteral("1111106")));
}

// ---------------------------------------------------------------- the situation page

TEST(Situacao, ClassificacaoPorLimite)
{
    // Builds an index with a ceiling of 54, the prudential mark at 95 % of it (51.3) and the alert
    // mark at 90 % (48.6).
    auto teto = [](const char *v) {
        Indice i;
        i.percentual = c(v);
        i.limite = c("54");
        i.prudencial = c("51.3");
        i.alerta = c("48.6");
        return i;
    };
    // Each mark belongs to the stricter class: 48.59 is still regular, 48.6 is already an alert,
    // and exactly 54 counts as exceeded.
    EXPECT_EQ(teto("48.59").situacao(), Indice::Situacao::Regular);
    EXPECT_EQ(teto("48.6").situacao(), Indice::Situacao::Alerta);
    EXPECT_EQ(teto("51.3").situacao(), Indice::Situacao::Prudencial);
    EXPECT_EQ(teto("54").situacao(), Indice::Situacao::Excedido);
    // With teto false the limit is a floor: 24.99 falls below it and exactly 25 meets it.
    Indice minimo;
    minimo.teto = false;
    minimo.limite = c("25");
    minimo.percentual = c("24.99");
    EXPECT_EQ(minimo.situacao(), Indice::Situacao::Abaixo);
    EXPECT_EQ(minimo.textoSituacao(), "Abaixo do mínimo constitucional");
    minimo.percentual = c("25");
    EXPECT_EQ(minimo.situacao(), Indice::Situacao::Regular);
}

TEST(Situacao, QuatroIndicesComLimiteEBarraNaDemonstracao)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    TdmSituacao s(*dm, 12);
    const QList<Indice> indices = s.calcula();
    ASSERT_EQ(indices.size(), 4);
    // The positions are fixed: two ceilings on personnel first, then the two constitutional
    // minimums.
    EXPECT_EQ(indices[0].limite, c("54"));
    EXPECT_EQ(indices[1].limite, c("6"));
    EXPECT_EQ(indices[2].limite, c("25"));
    EXPECT_EQ(indices[3].limite, c("15"));
    EXPECT_GT(indices[0].percentual, Currency());
    // The calculated indices are passed to the layout, so the page shows the same values that are
    // checked here.
    const rel::RelatorioMontado m = rel::paginar(s.monta(indices), rel::MedidorFonte());
    const QString t = rel::textoPaginado(m);
    for (const char *x : {"SITUAÇÃO DOS LIMITES DA LRF E DOS MÍNIMOS CONSTITUCIONAIS", "Despesa com Pessoal - Poder Executivo",
                          "Manutenção e Desenvolvimento do Ensino", "Ações e Serviços Públicos de Saúde", "Máximo 54,00 %", "Mínimo 25,00 %"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(x))) << x;
    // A bar (filled box) for every index with a value.
    int caixas = 0;
    // Bars are found by their fill across all pages and bands. The light grey boxes (235, 235,
    // 235) are left out, otherwise they would be counted along with the coloured bars.
    for (const auto &p : m.paginas)
        for (const auto &bd : p.bandas)
            for (const auto &it : bd.itens)
                if (it.tipo == rel::Elemento::Tipo::Caixa && it.fundo.isValid() && it.fundo != QColor(235, 235, 235)) ++caixas;
    int comValor = 0;
    // Each comparison adds 0 or 1, so an index at zero is expected to have no bar.
    for (const Indice &i : indices) comValor += i.percentual > Currency();
    EXPECT_EQ(caixas, comValor);
}
