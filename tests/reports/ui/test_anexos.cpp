/*
 * Checks how the LC 101 annexes are computed and printed, from the wait window around a
 * calculation to the annex windows opened by the menu. Tests that need data open their own
 * BancoTeste, whose dito records the messages a user would read. A modal window holds up the click
 * or call that opens it, so naProximaModal is given its callback first; the callback inspects and
 * closes the window and hands its findings back through captured locals. The Janelas registry is
 * shared by the whole process, so tests register windows before building a menu and remove them
 * afterwards.
 */
#include "aguarde.h"
#include "anexoslc101.h"
#include "apoio_ui.h"
#include "bancoteste.h"
#include "catalogo.h"
#include "erros.h"
#include "grupoentidades.h"
#include "imprimir.h"
#include "janelaanexo.h"
#include "janelacatalogo.h"
#include "janelas.h"
#include "renderizacao.h"
#include "visualizador.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace rel;

// ---------------------------------------------------------------- computing under the wait window

TEST(CalculaEImprime, JanelaDeEsperaDuranteOCalculoEFechadaAntesDaPrevia)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    QString texto;
    // Starts as true so that the check after the call also fails when no modal window shows up and
    // the callback never runs.
    bool esperaNaPrevia = true;
    // The preview is modal and holds up CalculaEImprime until it is closed, so this callback has
    // to be in place before the call; accept is what lets the call return.
    naProximaModal([&](QWidget *w) {
        esperaNaPrevia = TfrmAguardeVista::atual() != nullptr;
        EXPECT_NE(qobject_cast<TFrmVisualizaRelatorio *>(w), nullptr);
        qobject_cast<QDialog *>(w)->accept();
    });
    // The wait window is examined from inside the calculation, while it must be on screen. The
    // test for null before reading the label turns a missing window into a failed check instead of
    // a crash.
    const bool ok = CalculaEImprime(*dm, [&] {
        TfrmAguardeVista *a = TfrmAguardeVista::atual();
        EXPECT_TRUE(a && a->isVisible());
        if (a) texto = a->lblMensagem()->text();
        return relatorioLongo(3);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(texto, "Aguarde...\nCalculando Relatório");
    EXPECT_FALSE(esperaNaPrevia);
    EXPECT_EQ(TfrmAguardeVista::atual(), nullptr);
    EXPECT_TRUE(b.dito.itens.isEmpty());
}

TEST(CalculaEImprime, FalhaFechaAJanelaDeEsperaMostraOErroENaoImprime)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    struct Caso {
        std::function<void()> falha;
        QString trecho;   // of the message the user reads
    };
    // Each case throws from the calculation and names a fragment of the expected message. The
    // first error text contains "deadlock" and must reach the user as a transaction conflict,
    // while the text of the ErroApp must appear in the message unchanged.
    const QList<Caso> casos = {
        // A database error goes through the database-error routine.
        {[] { throw ErroBanco(QStringLiteral("deadlock\nupdate conflicts with concurrent update")); },
         QStringLiteral("Ocorreram Problemas com conflito de transação!")},
        // A real one, from a statement on the test's database.
        {[&] { dm->conexao().executa(QStringLiteral("SELECT NAO_EXISTE FROM CADCLI")); }, QStringLiteral("Campo não encontrado na Tabela")},
        {[] { throw ErroApp(QStringLiteral("Faltam os parâmetros do anexo.")); }, QStringLiteral("Faltam os parâmetros do anexo.")},
    };
    for (const Caso &c : casos) {
        // Messages pile up in dito from one case to the next, so it is emptied to let the size
        // check count the message of this case alone.
        b.dito.itens.clear();
        const bool ok = CalculaEImprime(*dm, [&]() -> Relatorio {
            c.falha();
            // Not reached when falha throws as expected; it gives the callback the Relatorio it
            // has to return.
            return relatorioLongo(1);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(TfrmAguardeVista::atual(), nullptr) << c.trecho.toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_EQ(b.dito.itens.size(), 1) << c.trecho.toStdString();
        EXPECT_TRUE(b.dito.itens[0].texto.contains(c.trecho)) << b.dito.itens[0].texto.toStdString();
    }
}

// ---------------------------------------------------------------- period lists and their check

TEST(ListasDePeriodo, TextosValoresEMensagemQuandoVazia)
{
    InteracaoGravada dito;
    // There is no BancoTeste here to record the messages, so the test installs a recorder of its
    // own for exigeEscolha to report to.
    defineInteracao(&dito);
    QWidget janela;
    auto *meses = new QComboBox(&janela);
    auto *quad = new QComboBox(&janela);
    auto *sem = new QComboBox(&janela);
    preencheMeses(meses);
    preencheQuadrimestres(quad);
    preencheSemestres(sem);
    janela.show();
    // A widget has keyboard focus only in the active window; without this line the hasFocus check
    // further down could fail even though the list had been given the focus.
    QApplication::setActiveWindow(&janela);

    ASSERT_EQ(meses->count(), 12);
    EXPECT_EQ(meses->itemText(0), "01 - Janeiro");
    EXPECT_EQ(meses->itemText(2), "03 - Março");
    EXPECT_EQ(meses->itemText(11), "12 - Dezembro");
    EXPECT_EQ(meses->itemData(11).toString(), "12");
    const QStringList q = {quad->itemText(0), quad->itemText(1), quad->itemText(2)};
    EXPECT_EQ(q, QStringList({"1 - Janeiro a Abril", "2 - Maio a Agosto", "3 - Setembro a Dezembro"}));
    EXPECT_EQ(sem->itemText(1), "2 - Julho a Dezembro");

    // Nothing chosen: the window's message, the focus on the list, the list dropped down.
    EXPECT_FALSE(exigeEscolha(quad, QStringLiteral("Especifique o Quadrimestre!")));
    ASSERT_EQ(dito.itens.size(), 1);
    EXPECT_EQ(dito.itens[0].texto, "Especifique o Quadrimestre!");
    EXPECT_EQ(dito.itens[0].titulo, "Atenção");
    EXPECT_TRUE(quad->view()->isVisible());
    // The dropped-down list is a popup that takes the keyboard while it is open, so it is closed
    // before the focus of the combo box itself is checked.
    quad->hidePopup();
    EXPECT_TRUE(quad->hasFocus());

    // Positions count from 0 and values are two-digit text: position 2 is March, whose value is
    // "03".
    meses->setCurrentIndex(2);
    EXPECT_TRUE(exigeEscolha(meses, QStringLiteral("Especifique o Mês!")));
    EXPECT_EQ(valorEscolhido(meses), "03");
    // Still the one message from the empty quadrimestre list: a check that succeeds says nothing.
    EXPECT_EQ(dito.itens.size(), 1);
    defineInteracao(nullptr);
}

// ---------------------------------------------------------------- entity groups

TEST(GruposDeEntidades, CondicaoENomeImpressoPorEscolha)
{
    using lc101::GrupoEntidades;
    BancoTeste b;
    auto dm = b.abreTdm();
    Conexao &c = dm->conexao();
    // Runs the condition against the real table and returns the matching entity codes. An empty
    // condition means no WHERE clause at all, hence all entities, and the ORDER BY makes the
    // result comparable with a fixed list.
    auto entidades = [&](const QString &condicao) {
        QList<int> r;
        QSqlQuery q = c.executa(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA") +
                                (condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicao) + QStringLiteral(" ORDER BY EMPRESA"));
        while (q.next()) r << q.value(0).toInt();
        return r;
    };
    const QString cliente = QStringLiteral("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES");
    struct Caso {
        GrupoEntidades g;
        int unidade;
        QList<int> esperadas;
        QString nome;
    };
    // Demo: 1 city hall (type 1), 2 council (2), 3 pension fund (8), 4 health fund (5).
    const QList<Caso> casos = {
        {GrupoEntidades::Consolidado, 0, {1, 2, 3, 4}, cliente},
        {GrupoEntidades::Executivo, 0, {1, 4}, cliente},
        {GrupoEntidades::Legislativo, 0, {2}, QStringLiteral("CÂMARA MUNICIPAL DE VEREADORES DE TRÊS ÁRVORES")},
        {GrupoEntidades::RPPS, 0, {3}, QStringLiteral("INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE TRÊS ÁRVORES")},
        {GrupoEntidades::UnidadeGestora, 4, {4}, QStringLiteral("FUNDO MUNICIPAL DE SAÚDE DE TRÊS ÁRVORES")},
    };
    for (const Caso &k : casos) {
        // The same group and unit go to both functions, so the rows selected and the name printed
        // are checked together. Executivo, for example, selects 1 and 4 but prints the city hall's
        // name; the unit is 4 for UnidadeGestora and 0 in the other cases.
        EXPECT_EQ(entidades(lc101::condicaoGrupo(k.g, QStringLiteral("EMPRESA"), k.unidade)), k.esperadas) << lc101::nomeEscolha(k.g).toStdString();
        EXPECT_EQ(lc101::nomeGrupo(c, k.g, k.unidade), k.nome);
    }
    // An entity without a type belongs to the executive.
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 4"));
    // In SQL a comparison with NULL is neither true nor false, so a plain test on TIPO would drop
    // entity 4 here. The column is given with its table name this time, a form that must be
    // accepted too.
    EXPECT_EQ(entidades(lc101::condicaoGrupo(GrupoEntidades::Executivo, QStringLiteral("TABEMPRESA.EMPRESA"))), QList<int>({1, 4}));
    // The column name becomes part of the SQL text, so anything that is not a plain name, such as
    // this one with a parenthesis and an OR, must be refused with ErroApp.
    EXPECT_THROW(lc101::condicaoGrupo(GrupoEntidades::Executivo, QStringLiteral("EMPRESA) OR (1=1")), ErroApp);
}

// ---------------------------------------------------------------- LC 101 annex menu

namespace {
// Clicks an entry of a list where the user would.
void clica(QTreeWidget *lista, int linha)
{
    const QRect r = lista->visualItemRect(lista->topLevelItem(linha));
    // A click somewhere else first, so that two clicks on the same spot are never taken for
    // a double click.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->viewport()->rect().bottomRight() - QPoint(2, 2));
    // The row rectangle spans the columns and can be wider than the visible area. With columns of
    // 110 and 700 pixels its middle lies near 405, which a viewport 300 pixels wide does not show;
    // clipping first brings the click to about 150.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.intersected(lista->viewport()->rect()).center());
}
}

TEST(MenuLC101, ListasAbaRGFPrimeiroEEntradasSemJanelaDesabilitadas)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    // Another test in the same process may have registered this window, so it is removed before
    // the menu is built and looks at the registry.
    Janelas::remove(QStringLiteral("TFrmRGF01_ENTE"));
    TFrmAnexosLC101 menu(*dm);
    EXPECT_EQ(menu.lblTitulo()->text(), "Anexos LC101");
    EXPECT_EQ(menu.pgcAnexos()->tabText(0), "RREO");
    EXPECT_EQ(menu.pgcAnexos()->tabText(1), "RGF");
    EXPECT_EQ(menu.pgcAnexos()->currentIndex(), 1);
    EXPECT_NE(menu.findChild<QLabel *>(QStringLiteral("pnlRGF")), nullptr);
    EXPECT_EQ(menu.findChild<QLabel *>(QStringLiteral("pnlRGF"))->text(), "   ANEXOS RGF");

    QTreeWidget *rgf = menu.lvRGF();
    EXPECT_EQ(rgf->headerItem()->text(0), "ANEXO");
    EXPECT_EQ(rgf->headerItem()->text(1), "DESCRIÇÃO");
    EXPECT_EQ(rgf->columnWidth(0), 110);
    EXPECT_EQ(rgf->columnWidth(1), 700);
    ASSERT_EQ(rgf->topLevelItemCount(), 6);
    ASSERT_EQ(menu.lvRREO()->topLevelItemCount(), 2);
    EXPECT_EQ(menu.lvRREO()->topLevelItem(0)->text(1), "DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA");
    EXPECT_EQ(rgf->topLevelItem(0)->text(0), "ANEXO II");
    EXPECT_EQ(rgf->topLevelItem(5)->text(1), "DEMONSTRATIVO DOS RESTOS A PAGAR");
    // None of the annex windows is in this build: every entry is disabled, a click opens nothing.
    for (QTreeWidget *l : {menu.lvRREO(), rgf})
        for (int i = 0; i < l->topLevelItemCount(); ++i) EXPECT_FALSE(l->topLevelItem(i)->flags() & Qt::ItemIsEnabled);
    // The list must be laid out on screen before clica can ask for the place of a row.
    menu.show();
    clica(rgf, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(TFrmAnexosLC101::visitado(rgf->topLevelItem(0)));
}

TEST(MenuLC101, CliqueAbreAJanelaModalEDepoisMarcaSoAEntradaVisitada)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    int criadas = 0;
    QString aberta;
    // A bare dialog takes the place of the annex window, with a known object name and a count of
    // how often it was made. Only the first RGF entry gets a window this way, so it is enabled
    // while the second stays disabled.
    Janelas::registra(QStringLiteral("TFrmRGF01_ENTE"), [&](Tdm &, QWidget *pai) -> QWidget * {
        ++criadas;
        auto *d = new QDialog(pai);
        d->setObjectName(QStringLiteral("anexoPessoal"));
        return d;
    });
    {
        TFrmAnexosLC101 menu(*dm);
        menu.show();
        QTreeWidget *rgf = menu.lvRGF();
        ASSERT_TRUE(rgf->topLevelItem(0)->flags() & Qt::ItemIsEnabled);
        EXPECT_FALSE(rgf->topLevelItem(1)->flags() & Qt::ItemIsEnabled);

        // The click returns only after the dialog closes, so the callback is the one place where
        // the entry can be seen while its window is still open. Rejecting the dialog must count as
        // a visit just the same.
        naProximaModal([&](QWidget *w) {
            aberta = w->objectName();
            EXPECT_FALSE(TFrmAnexosLC101::visitado(rgf->topLevelItem(0))) << "marked only after it closes";
            qobject_cast<QDialog *>(w)->reject();
        });
        clica(rgf, 0);
        EXPECT_EQ(aberta, "anexoPessoal");
        EXPECT_EQ(criadas, 1);
        EXPECT_TRUE(TFrmAnexosLC101::visitado(rgf->topLevelItem(0)));
        EXPECT_FALSE(rgf->topLevelItem(0)->icon(0).isNull());
        for (int i = 1; i < rgf->topLevelItemCount(); ++i) EXPECT_FALSE(TFrmAnexosLC101::visitado(rgf->topLevelItem(i)));
        for (int i = 0; i < menu.lvRREO()->topLevelItemCount(); ++i) EXPECT_FALSE(TFrmAnexosLC101::visitado(menu.lvRREO()->topLevelItem(i)));
        // The dialog was created as a child of the menu and would otherwise stay until the menu is
        // destroyed, one more for each visit.
        EXPECT_TRUE(menu.findChildren<QDialog *>().isEmpty()) << "freed on return";

        // A disabled entry opens nothing.
        clica(rgf, 1);
        EXPECT_EQ(criadas, 1);
    }
    // A new visit of the menu starts without marks.
    TFrmAnexosLC101 outra(*dm);
    EXPECT_FALSE(TFrmAnexosLC101::visitado(outra.lvRGF()->topLevelItem(0)));
    Janelas::remove(QStringLiteral("TFrmRGF01_ENTE"));
}

// ---------------------------------------------------------------- annex window conventions

namespace {
// An annex window with a reference month, as the annexes that print by month have.
class AnexoPorMes : public JanelaAnexo {
public:
    // The month list goes inside corpo(), the area JanelaAnexo leaves to its annexes; title and
    // buttons come from the base class. No month is chosen at the start, which the first print in
    // the test relies on.
    explicit AnexoPorMes(Tdm &dm) : JanelaAnexo(dm, QStringLiteral("ANEXO DE TESTE"))
    {
        cbMes = new QComboBox(corpo());
        rel::preencheMeses(cbMes);
        (new QVBoxLayout(corpo()))->addWidget(cbMes);
    }
    QComboBox *cbMes;
    int calculos = 0;
    QString mesCalculado;

protected:
    // Returning false stops the print before calcula runs; exigeEscolha has by then shown the
    // message and moved the focus.
    bool confereCampos() override { return rel::exigeEscolha(cbMes, QStringLiteral("Especifique o Mês!")); }
    Relatorio calcula() override
    {
        ++calculos;
        // The month is read at the moment of calculation, so a later print of the same window
        // picks up a new choice.
        mesCalculado = rel::valorEscolhido(cbMes);
        return relatorioLongo(2);
    }
};
}

TEST(JanelaDeAnexo, ImprimirConfereOPeriodoAntesDeCalcularEFecharSaiComEsc)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    AnexoPorMes janela(*dm);
    janela.show();
    QApplication::setActiveWindow(&janela);
    EXPECT_EQ(janela.lblTitulo()->text(), "ANEXO DE TESTE");
    EXPECT_EQ(janela.btnImprimir()->text(), "&Imprimir");
    EXPECT_EQ(janela.btnFechar()->text(), "Fechar");

    QTest::mouseClick(janela.btnImprimir(), Qt::LeftButton);
    // The click got as far as confereCampos and no further: a refused period must not cost a
    // calculation.
    EXPECT_EQ(janela.calculos, 0);
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(b.dito.itens[0].texto, "Especifique o Mês!");
    EXPECT_TRUE(janela.cbMes->view()->isVisible());
    janela.cbMes->hidePopup();
    EXPECT_TRUE(janela.cbMes->hasFocus());

    // Position 3 is April, so the calculation below must see "04".
    janela.cbMes->setCurrentIndex(3);
    bool previa = false;
    naProximaModal([&](QWidget *w) {
        previa = qobject_cast<TFrmVisualizaRelatorio *>(w) != nullptr;
        qobject_cast<QDialog *>(w)->accept();
    });
    QTest::mouseClick(janela.btnImprimir(), Qt::LeftButton);
    EXPECT_TRUE(previa);
    EXPECT_EQ(janela.calculos, 1);
    EXPECT_EQ(janela.mesCalculado, "04");
    // The count has not moved from the first attempt, so the successful print added no message.
    EXPECT_EQ(b.dito.itens.size(), 1);
    EXPECT_TRUE(janela.isVisible()) << "the window stays for the next print";

    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

// ---------------------------------------------------------------- the annex windows of the catalogue

namespace {
// The menu's windows registered for one test and removed afterwards, so that the other tests
// see a build without them.
struct JanelasDoMenu {
    JanelasDoMenu() { RegistraJanelasLC101(); }
    // Being a destructor, this also runs when an ASSERT leaves the test early, so the
    // registrations cannot leak into the tests that expect disabled entries.
    ~JanelasDoMenu()
    {
        for (const QString &l : {QStringLiteral("RREO"), QStringLiteral("RGF")})
            for (const catalogo::Entrada *e : catalogo::daLista(l)) Janelas::remove(e->janela);
        // Taken out by its own name, in addition to the windows named in the two catalogue lists.
        Janelas::remove(QStringLiteral("TFrmSituacaoLC101"));
    }
};
}

TEST(MenuLC101, CadaEntradaAbreAJanelaDoSeuAnexo)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    // Has to come before the menu is built for its entries to be enabled.
    JanelasDoMenu registradas;
    TFrmAnexosLC101 menu(*dm);
    menu.show();
    for (QTreeWidget *lista : {menu.lvRREO(), menu.lvRGF()}) {
        // Only the list on the current tab is visible and can take a click, so the tab is changed
        // along with the list.
        menu.pgcAnexos()->setCurrentIndex(lista == menu.lvRREO() ? 0 : 1);
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            ASSERT_TRUE(lista->topLevelItem(i)->flags() & Qt::ItemIsEnabled) << lista->topLevelItem(i)->text(1).toStdString();
            // Fresh for each entry: if the window is not a JanelaCatalogo they stay empty and the
            // comparisons fail, instead of passing on values from the entry before.
            QString titulo, classe;
            naProximaModal([&](QWidget *w) {
                auto *j = qobject_cast<JanelaCatalogo *>(w);
                if (j) {
                    titulo = j->lblTitulo()->text();
                    classe = j->entrada().janela;
                }
                qobject_cast<QDialog *>(w)->reject();
            });
            clica(lista, i);
            // Rows and catalogue entries must be in the same order, since row i is compared with
            // entry i of the same list.
            const auto linhas = catalogo::daLista(lista == menu.lvRREO() ? QStringLiteral("RREO") : QStringLiteral("RGF"));
            EXPECT_EQ(classe, linhas[i]->janela);
            EXPECT_EQ(titulo, linhas[i]->painel);
            EXPECT_TRUE(TFrmAnexosLC101::visitado(lista->topLevelItem(i)));
        }
    }
}

TEST(JanelaPessoal, ConfereMesUnidadeEPeriodoDoConsorcioEImprimeOAnexo)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    JanelaCatalogo janela(*dm, QStringLiteral("TFrmRGF01_ENTE"));
    janela.resize(560, 460);
    janela.show();
    QApplication::setActiveWindow(&janela);
    EXPECT_EQ(janela.lblTitulo()->text(), "Despesa com Pessoal");
    const QStringList grupos = {janela.cbFiltro()->itemText(0), janela.cbFiltro()->itemText(1), janela.cbFiltro()->itemText(2),
                                janela.cbFiltro()->itemText(3)};
    EXPECT_EQ(grupos, QStringList({"Consolidado", "Poder Executivo", "Poder Legislativo", "Unidade Gestora"}));

    struct Caso {
        std::function<void()> prepara;
        QString mensagem;
        QWidget *foco;
    };
    // The cases build on one another, as the window keeps its state. At first no month is chosen;
    // with the consortium checked the period list is required instead, as a quadrimestre and then
    // as a semestre. The last case unchecks the consortium, chooses March and then Unidade
    // Gestora, which leaves only the unit missing.
    const QList<Caso> casos = {
        {[] {}, QStringLiteral("Especifique o Mês!"), janela.cbMes()},
        {[&] { janela.chkConsorcio()->setChecked(true); }, QStringLiteral("Especifique o Quadrimestre!"), janela.cbPeriodo()},
        {[&] { janela.rbSemestre()->setChecked(true); }, QStringLiteral("Especifique o Semestre!"), janela.cbPeriodo()},
        {[&] {
             janela.chkConsorcio()->setChecked(false);
             janela.cbMes()->setCurrentIndex(2);
             janela.cbFiltro()->setCurrentIndex(3);
         },
         QStringLiteral("Especifique uma Unidade Gestora!"), janela.cbUnidade()},
    };
    for (const Caso &k : casos) {
        b.dito.itens.clear();
        k.prepara();
        QTest::mouseClick(janela.btnImprimir(), Qt::LeftButton);
        ASSERT_EQ(b.dito.itens.size(), 1) << k.mensagem.toStdString();
        EXPECT_EQ(b.dito.itens[0].texto, k.mensagem);
        // A refused list may be left dropped down and holding the keyboard, so it is closed before
        // the focus is checked.
        if (auto *cb = qobject_cast<QComboBox *>(k.foco)) cb->hidePopup();
        EXPECT_TRUE(k.foco->hasFocus()) << k.mensagem.toStdString();
    }
    // A picture of the window for review.
    janela.grab().save(QDir::current().filePath(QStringLiteral("janela_rgf01_ente.png")));

    // The council in March: the preview shows the annex for the council's name.
    janela.cbFiltro()->setCurrentIndex(2);
    b.dito.itens.clear();
    QString texto;
    naProximaModal([&](QWidget *w) {
        // The text is copied out while the preview exists; after accept the window is no longer
        // available to the test.
        if (auto *v = qobject_cast<TFrmVisualizaRelatorio *>(w)) texto = rel::textoPaginado(v->montado());
        qobject_cast<QDialog *>(w)->accept();
    });
    QTest::mouseClick(janela.btnImprimir(), Qt::LeftButton);
    EXPECT_TRUE(b.dito.itens.isEmpty()) << (b.dito.itens.isEmpty() ? "" : b.dito.itens[0].texto.toStdString());
    EXPECT_TRUE(texto.contains(QStringLiteral("ANEXO II - DEMONSTRATIVO DA DESPESA COM PESSOAL")));
    EXPECT_TRUE(texto.contains(QStringLiteral("CÂMARA MUNICIPAL DE VEREADORES DE TRÊS ÁRVORES")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Mês de Referência 03 - Março")));
}

TEST(JanelaReceitaCorrenteLiquida, ImprimeOMesEGravaAsLinhas)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    JanelaCatalogo janela(*dm, QStringLiteral("TFrmRREO_RCL_Anexo3"));
    janela.show();
    EXPECT_EQ(janela.lblTitulo()->text(), "ANEXO I - RECEITA CORRENTE LÍQUIDA");
    // This annex has no choice of entity group, and the getter says so with null; code working on
    // any JanelaCatalogo must allow for that.
    EXPECT_EQ(janela.cbFiltro(), nullptr);
    janela.cbMes()->setCurrentIndex(11);
    bool previa = false;
    naProximaModal([&](QWidget *w) {
        previa = qobject_cast<TFrmVisualizaRelatorio *>(w) != nullptr;
        qobject_cast<QDialog *>(w)->accept();
    });
    QTest::mouseClick(janela.btnImprimir(), Qt::LeftButton);
    EXPECT_TRUE(previa);
    // Printing also stores the annex: position 11 is December, so its revenue rows are expected
    // under MES '12' of 2024.
    EXPECT_GT(b.escalar(QStringLiteral("SELECT COUNT(*) FROM ANEXO_RREO_03 WHERE MES = '12' AND ANO = 2024 AND TIPO_RELATORIO = 'RECEITA'")).toInt(), 30);
    // No month or year in this query, so the single TRANSF row is the only one in the whole table.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM ANEXO_RREO_03 WHERE TIPO_RELATORIO = 'TRANSF'")).toInt(), 1);
}
