/*
 * Checks the health, education and other-reports windows: choosing an annex with its entity and
 * period, previewing it, and keeping the parameters of Anexo V. A click on an entry or on the view
 * button stays blocked while the preview is open, so examinaPrevia is called first and fills a
 * Previa with what it saw. Questions and messages are recorded in b.dito, and the answers queued
 * in respostas must be set before the action that asks. Saved parameters are read back through a
 * separate TdmRelOutros, which shows what was really written and not just what the boxes display.
 */
#include "anexoslc101.h"
#include "apoio_ui.h"
#include "bancoteste.h"
#include "campos.h"
#include "frmrelensino.h"
#include "frmreloutros.h"
#include "frmrelsaude.h"
#include "medidor.h"
#include "paginador.h"
#include "principal.h"
#include "quadroanexos.h"
#include "registrominimos.h"
#include "visualizador.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// test_anexos.cpp has a helper of the same name; the unnamed namespace keeps each local to its
// file.
void clica(QTreeWidget *lista, int linha)
{
    const QRect r = lista->visualItemRect(lista->topLevelItem(linha));
    // A click somewhere else first, so that two clicks on the same spot are never taken for
    // a double click.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->viewport()->rect().bottomRight() - QPoint(2, 2));
    // Only the visible part of the row is used to find the click point, because the middle of a
    // row wider than the viewport could lie outside it.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.intersected(lista->viewport()->rect()).center());
}

// What a preview showed before the test closed it.
struct Previa {
    // Stays false when no preview opens or another kind of window comes up, so tests check it
    // before trusting the other fields.
    bool aberta = false;
    int paginas = 0;
    QMap<QString, int> achados;   // text looked for -> matches
};

// The next preview: counts its pages, looks for the texts and closes it. With `imagem`, a
// picture of it is left in the test's working folder for review.
void examinaPrevia(Previa &p, const QStringList &textos, const QString &imagem = {})
{
    // The callback runs later, from the event loop, when this function has already returned. It
    // therefore holds copies of the texts and the image name, while p is a reference and must
    // outlive the click that opens the preview.
    naProximaModal([&p, textos, imagem](QWidget *w) {
        auto *previa = qobject_cast<rel::TFrmVisualizaRelatorio *>(w);
        if (!previa) {
            // A window of another kind is reported and closed at once; left open, it would keep
            // the click that opened it from returning.
            ADD_FAILURE() << "esperava a prévia, veio " << w->metaObject()->className();
            w->close();
            return;
        }
        p.aberta = true;
        p.paginas = previa->paginas();
        if (!imagem.isEmpty()) {
            previa->resize(1100, 900);
            previa->grab().save(imagem);
        }
        for (const QString &t : textos) p.achados.insert(t, previa->localiza(t));
        // Closing comes last: the pages, picture and matches need the open preview, and accept
        // ends the modal wait so that the test goes on.
        previa->accept();
    });
}

} // namespace

TEST(JanelaSaude, PrevisaoDoAnexoIIINoDemoComPeriodoDoExercicio)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    TFrmRelSaude janela(*dm);
    janela.resize(900, 600);
    janela.show();
    QuadroAnexos *q = janela.quadro();
    EXPECT_EQ(janela.windowTitle(), "Anexos - Saúde");
    EXPECT_EQ(q->edEmpresa()->text(), ""); // nothing asked before by this user
    EXPECT_EQ(q->lvAnexos()->headerItem()->text(0), "LISTA DE ANEXOS");
    ASSERT_EQ(q->lvAnexos()->topLevelItemCount(), 1);
    EXPECT_EQ(q->lvAnexos()->topLevelItem(0)->text(0), "ANEXO III - ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE (ASPS)");

    // All entities, both dates empty: the whole exercise year.
    q->edEmpresa()->clear();
    minimos::TdmRelSaude modulo(*dm);
    // The expected page count is worked out apart from the window, by paginating the same annex
    // with default parameters. Equality with the preview then shows that empty boxes mean the same
    // as those defaults.
    const int esperadas = int(rel::paginar(modulo.imprimeAnexo3({}), rel::MedidorFonte()).paginas.size());
    Previa p;
    examinaPrevia(p, {QStringLiteral("ANEXO III - ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE (ASPS)"),
                      QStringLiteral("Período de 01/01/2024 a 31/12/2024"),
                      QStringLiteral("TOTAL III - GASTOS CONSTITUCIONAIS COM SAÚDE (ASPS)")},
                  QStringLiteral("previa_anexo3_saude.png"));
    EXPECT_FALSE(QuadroAnexos::visitado(q->lvAnexos()->topLevelItem(0)));
    clica(q->lvAnexos(), 0);
    ASSERT_TRUE(p.aberta);
    EXPECT_EQ(p.paginas, esperadas);
    EXPECT_GE(p.achados.value(QStringLiteral("ANEXO III - ÍNDICES CONSTITUCIONAIS REFERENTES À SAÚDE (ASPS)")), 1);
    EXPECT_GE(p.achados.value(QStringLiteral("Período de 01/01/2024 a 31/12/2024")), 1);
    // The title and period may repeat in the page headers, hence at least one match for them, but
    // the grand total must appear exactly once.
    EXPECT_EQ(p.achados.value(QStringLiteral("TOTAL III - GASTOS CONSTITUCIONAIS COM SAÚDE (ASPS)")), 1);
    EXPECT_TRUE(QuadroAnexos::visitado(q->lvAnexos()->topLevelItem(0)));
    EXPECT_TRUE(b.dito.itens.isEmpty());
}

TEST(JanelaSaude, PeriodoOuEntidadeInvalidosDaoMensagemEFocoSemImprimir)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    TFrmRelSaude janela(*dm);
    janela.show();
    // Focus is reported only for the active window, and the checks below compare the focused
    // widget with the box at fault.
    QApplication::setActiveWindow(&janela);
    QuadroAnexos *q = janela.quadro();
    struct Caso {
        QString de, ate, entidade, mensagem;
        QLineEdit *foco;
    };
    // The dates fail for different reasons: February 2024 ends on the 29th, there is no month 13,
    // "01/0" is incomplete, and June to March runs backwards. In the last case both dates are
    // empty, which is allowed, so only entity 99 is at fault.
    const QList<Caso> casos = {
        {QStringLiteral("31/02/2024"), {}, QStringLiteral("1"), QStringLiteral("Data inválida, favor redigitá-la."), q->edDe()},
        {{}, QStringLiteral("15/13/2024"), QStringLiteral("1"), QStringLiteral("Data inválida, favor redigitá-la."), q->edAte()},
        {QStringLiteral("01/0"), {}, QStringLiteral("1"), QStringLiteral("Data inválida, favor redigitá-la."), q->edDe()},
        {QStringLiteral("01/06/2024"), QStringLiteral("01/03/2024"), QStringLiteral("1"),
         QStringLiteral("A data inicial não pode ser maior que a data final!"), q->edDe()},
        {{}, {}, QStringLiteral("99"), QStringLiteral("Entidade Contábil 99 não encontrada!"), q->edEmpresa()},
    };
    for (const Caso &c : casos) {
        b.dito.itens.clear();
        q->edDe()->setText(c.de);
        q->edAte()->setText(c.ate);
        q->edEmpresa()->setText(c.entidade);
        // Focus is moved to the list first; otherwise a box still focused from the previous case
        // could satisfy the focus check without the window having done anything.
        q->lvAnexos()->setFocus();
        clica(q->lvAnexos(), 0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The unknown code opens the entity search when its box is left; here it is typed
        // in directly, so only the check at print time speaks.
        ASSERT_EQ(b.dito.itens.size(), 1) << c.mensagem.toStdString();
        EXPECT_EQ(b.dito.itens[0].texto, c.mensagem);
        EXPECT_EQ(QApplication::focusWidget(), c.foco) << c.mensagem.toStdString();
        // A refused print must leave the entry unmarked, since the annex was never shown.
        EXPECT_FALSE(QuadroAnexos::visitado(q->lvAnexos()->topLevelItem(0)));
    }
}

TEST(JanelasDosRelatorios, AbertasPelaJanelaPrincipalCalculamEMostramOsAnexos)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    // Both registrations come before the main window is built, so that its report buttons find
    // their windows.
    RegistraJanelasLC101();
    RegistraJanelasMinimos();
    TFrmPrincipalRS principal(*dm);
    principal.resize(1280, 800);
    principal.show();
    // Presses a button of the main window and returns the widget it opened. Null stands for a
    // missing or disabled button and also for any number of subwindows other than one, so calling
    // it several times in a row checks that each window replaces the one before.
    auto abre = [&](const QString &botao) -> QWidget * {
        QPushButton *btn = principal.botao(botao);
        if (!btn || !btn->isEnabled()) return nullptr;
        btn->click();
        // Pending events are handled here, so that the opening and closing of subwindows has
        // settled before they are counted.
        QApplication::processEvents();
        const auto filhas = principal.mdi()->subWindowList();
        if (filhas.size() != 1) return nullptr;
        principal.grab().save(QStringLiteral("principal_%1.png").arg(botao)); // for review
        return filhas.first()->widget();
    };
    EXPECT_NE(qobject_cast<TFrmAnexosLC101 *>(abre(QStringLiteral("btnLC101"))), nullptr);
    EXPECT_NE(qobject_cast<TFrmRelOutros *>(abre(QStringLiteral("btnOutros"))), nullptr);
    EXPECT_NE(qobject_cast<TFrmRelSaude *>(abre(QStringLiteral("btnSaude"))), nullptr);
    // Only this pointer is kept, because it belongs to the last window opened; the earlier ones
    // are replaced by the next call.
    auto *ensino = qobject_cast<TFrmRelEnsino *>(abre(QStringLiteral("btnEnsino")));
    ASSERT_NE(ensino, nullptr);

    QTreeWidget *lista = ensino->quadro()->lvAnexos();
    ASSERT_EQ(lista->topLevelItemCount(), 2);
    const QStringList titulos = {QStringLiteral("ANEXO I - ÍNDICES CONSTITUCIONAIS REFERENTES À EDUCAÇÃO (MDE+FUNDEB)"),
                                 QStringLiteral("ANEXO II - ÍNDICES CONSTITUCIONAIS REFERENTES AO FUNDEB")};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lista->topLevelItem(i)->text(0), titulos[i]);
        Previa p;
        examinaPrevia(p, {titulos[i], QStringLiteral("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES")});
        clica(lista, i);
        ASSERT_TRUE(p.aberta) << titulos[i].toStdString();
        EXPECT_GE(p.paginas, 1);
        EXPECT_GE(p.achados.value(titulos[i]), 1);
        EXPECT_GE(p.achados.value(QStringLiteral("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES")), 1);
        EXPECT_TRUE(QuadroAnexos::visitado(lista->topLevelItem(i)));
    }
    EXPECT_TRUE(b.dito.itens.isEmpty());
}

TEST(JanelaOutros, ParametrosLidosAoMostrarGravadosAoFecharEUsadosNaImpressao)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    // A separate module prepares the stored parameters before the window exists, and later reads
    // what the window wrote.
    minimos::TdmRelOutros modulo(*dm);
    minimos::ParametrosAnexo5 antes;
    antes.habitantes = 12000;
    antes.colunaA[0] = Currency::fromInt(25000);
    // The raw form counts ten-thousandths: 95005000 / 10000 = 9500.50. Index 12 is the thirteenth
    // row, after the twelve months.
    antes.colunaC[12] = Currency::fromRaw(95005000);   // 9 500,50
    modulo.gravaParametros(antes);

    {
        // Created with new because WA_DeleteOnClose makes Qt destroy it after an accepted close;
        // the pointer must not be used after that.
        auto *janela = new TFrmRelOutros(*dm);
        janela->setAttribute(Qt::WA_DeleteOnClose);
        janela->show();
        EXPECT_EQ(janela->pgcOutros()->currentIndex(), 0);
        EXPECT_EQ(janela->pgcOutros()->tabText(1), "Parâmetros");
        EXPECT_EQ(janela->edtHabitantes()->text(), "12000");
        EXPECT_EQ(janela->edtColunaA(0)->text(), "25.000,00");
        EXPECT_EQ(janela->edtColunaC(12)->text(), "9.500,50");
        EXPECT_EQ(janela->edtColunaA(1)->text(), "0,00");
        EXPECT_EQ(janela->edtColunaA(0)->objectName(), "edtJanA");
        EXPECT_EQ(janela->edtColunaC(12)->objectName(), "edt13C");

        // Typed with a point or a comma; an empty inhabitants box prints with 0 (20 %).
        janela->edtColunaA(1)->setText(QStringLiteral("1234.5"));
        // setText does not emit editingFinished, so the signal is sent by hand to run the
        // formatting that leaving the box would trigger.
        emit janela->edtColunaA(1)->editingFinished();
        EXPECT_EQ(janela->edtColunaA(1)->text(), "1.234,50");
        janela->edtHabitantes()->clear();
        janela->quadro()->edEmpresa()->clear();
        Previa p;
        examinaPrevia(p, {QStringLiteral("ANEXO V - LIMITE DE REMUNERAÇÃO DOS VEREADORES"), QStringLiteral("20% sobre (A)")});
        clica(janela->quadro()->lvAnexos(), 0);
        ASSERT_TRUE(p.aberta);
        EXPECT_GE(p.achados.value(QStringLiteral("ANEXO V - LIMITE DE REMUNERAÇÃO DOS VEREADORES")), 1);
        EXPECT_EQ(p.achados.value(QStringLiteral("20% sobre (A)")), 1);
        // The print wrote the 0 it used back into the empty box, so the user sees which number of
        // inhabitants the 20% came from.
        EXPECT_EQ(janela->edtHabitantes()->text(), "0");
        // Changed: closing asks, and "Sim" writes.
        b.dito.respostas = {true};
        EXPECT_TRUE(janela->close());
        ASSERT_EQ(b.dito.itens.size(), 1);
        EXPECT_EQ(b.dito.itens[0].texto, "Os parâmetros do Anexo V foram alterados.\rGravar as alterações?");
        b.dito.itens.clear();
    }
    const minimos::ParametrosAnexo5 depois = modulo.leParametros();
    EXPECT_EQ(depois.colunaA[0], Currency::fromInt(25000));
    // 12345000 / 10000 = 1234.50, the amount typed with a point. The values on either side of this
    // check were never edited and must survive the save unchanged.
    EXPECT_EQ(depois.colunaA[1], Currency::fromRaw(12345000));
    EXPECT_EQ(depois.colunaC[12], Currency::fromRaw(95005000));
    EXPECT_TRUE(b.dito.itens.isEmpty());
}

TEST(JanelaOutros, ParametrosQueNaoPuderamSerGravadosNaoSePerdemSemAviso)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    // A folder where the parameter file should be: it cannot be written.
    ASSERT_TRUE(QDir().mkpath(minimos::TdmRelOutros(*dm).arquivoParametros()));
    TFrmRelOutros janela(*dm);
    janela.show();
    janela.edtColunaA(0)->setText(QStringLiteral("100,00"));

    // "Gravar" (yes), then "Fechar assim mesmo?" no.
    b.dito.respostas = {true, false};
    EXPECT_FALSE(janela.close());
    EXPECT_TRUE(janela.isVisible());
    ASSERT_EQ(b.dito.itens.size(), 3);
    EXPECT_TRUE(b.dito.itens[1].texto.contains(QStringLiteral("Não foi possível gravar o arquivo de configuração")))
        << b.dito.itens[1].texto.toStdString();
    EXPECT_EQ(b.dito.itens[2].tipo, TipoMensagem::Confirmacao);
    EXPECT_EQ(b.dito.itens[2].texto, "Os parâmetros do Anexo V não foram gravados.\rFechar a janela assim mesmo?");
    // Staying open is useful only if the typed amount is still there for another try.
    EXPECT_EQ(janela.edtColunaA(0)->text(), "100,00");

    // The second yes accepts closing without saving, so the window may go although the file still
    // cannot be written.
    b.dito.respostas = {true, true};
    EXPECT_TRUE(janela.close());
    EXPECT_FALSE(janela.isVisible());
}

TEST(JanelaOutros, ValoresBrasileirosGravadosSoComConfirmacaoEOQueNaoEValorRecusado)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    minimos::TdmRelOutros modulo(*dm);
    // Kept to compare with the file later, so the test does not depend on what the default values
    // are.
    const minimos::ParametrosAnexo5 inicial = modulo.leParametros();
    TFrmRelOutros janela(*dm);
    janela.resize(1000, 700);
    janela.show();
    QApplication::setActiveWindow(&janela);
    // The boxes are on the parameters tab and can take the focus only while that tab is shown.
    janela.pgcOutros()->setCurrentIndex(1);
    // Types like a user: selecting all replaces the old content, and Tab leaves the box so that
    // its check on leaving runs, which setText alone would not cause.
    auto digita = [&](QLineEdit *ed, const QString &texto) {
        ed->setFocus();
        ed->selectAll();
        QTest::keyClicks(ed, texto);
        QTest::keyClick(ed, Qt::Key_Tab);
    };

    digita(janela.edtColunaA(0), QStringLiteral("35.000,00"));
    EXPECT_EQ(janela.edtColunaA(0)->text(), "35.000,00");
    EXPECT_EQ(janela.parametros().colunaA[0], Currency::fromInt(35000));
    EXPECT_TRUE(janela.alterado());
    EXPECT_EQ(modulo.leParametros().colunaA[0], inicial.colunaA[0]); // nothing written by typing

    // Not an amount: said on leaving, naming the box; kept as typed; refused by "Gravar" and
    // by the print, with the focus brought back to it.
    digita(janela.edtColunaC(1), QStringLiteral("12a.345,678"));
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_TRUE(b.dito.itens[0].texto.startsWith(
        QStringLiteral("\"12a.345,678\" não é um valor válido para Fevereiro em \"Subsídio Fixado - Vereador / 13º Subsídio (Quadro 1 - Coluna C)\".")))
        << b.dito.itens[0].texto.toStdString();
    EXPECT_EQ(janela.edtColunaC(1)->text(), "12a.345,678");
    b.dito.itens.clear();
    janela.btnGravar()->click();
    ASSERT_EQ(b.dito.itens.size(), 1);
    // Tab had moved the focus on, and click() called from code does not move it, so it was the
    // refusal that brought it back to the bad box.
    EXPECT_EQ(QApplication::focusWidget(), janela.edtColunaC(1));
    // The valid 35.000,00 in the first column is not written either: one bad box holds back the
    // whole set.
    EXPECT_EQ(modulo.leParametros().colunaA[0], inicial.colunaA[0]);
    b.dito.itens.clear();
    // The annex list is on the first tab and must be visible for clica; the refused print is then
    // expected to switch back to the parameters.
    janela.pgcOutros()->setCurrentIndex(0);
    clica(janela.quadro()->lvAnexos(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr); // no preview
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(janela.pgcOutros()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), janela.edtColunaC(1));
    // Closing asks; "Sim" with a bad box keeps the window open.
    b.dito.itens.clear();
    b.dito.respostas = {true};
    EXPECT_FALSE(janela.close());
    // Two messages: the question answered with yes, then the refusal of the bad amount. Since
    // nothing could be saved, the close is cancelled.
    ASSERT_EQ(b.dito.itens.size(), 2);
    EXPECT_EQ(b.dito.itens[0].texto, "Os parâmetros do Anexo V foram alterados.\rGravar as alterações?");

    // Corrected and confirmed with "Gravar": written, nothing asked on close.
    digita(janela.edtColunaC(1), QStringLiteral("12.345,67"));
    b.dito.itens.clear();
    janela.btnGravar()->click();
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(b.dito.itens[0].texto, "Parâmetros do Anexo V gravados.");
    const minimos::ParametrosAnexo5 gravado = modulo.leParametros();
    EXPECT_EQ(gravado.colunaA[0], Currency::fromInt(35000));
    // 123456700 / 10000 = 12345.67, the corrected February amount.
    EXPECT_EQ(gravado.colunaC[1], Currency::fromRaw(123456700));
    EXPECT_FALSE(janela.alterado());
    b.dito.itens.clear();
    EXPECT_TRUE(janela.close());
    EXPECT_TRUE(b.dito.itens.isEmpty());
}

TEST(JanelaOutros, EscNaJanelaFechaSoElaEFecharOProgramaPerguntaPeloQueMudou)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    RegistraJanelasMinimos();
    minimos::TdmRelOutros modulo(*dm);
    const minimos::ParametrosAnexo5 inicial = modulo.leParametros();
    TFrmPrincipalRS principal(*dm);
    principal.resize(1280, 800);
    principal.show();
    QApplication::setActiveWindow(&principal);
    // Opens the window by its button and checks that it is the only subwindow. It is called again
    // after the first window has closed, and returns the new one.
    auto abreOutros = [&] {
        principal.botao(QStringLiteral("btnOutros"))->click();
        QApplication::processEvents();
        EXPECT_EQ(principal.mdi()->subWindowList().size(), 1);
        return qobject_cast<TFrmRelOutros *>(principal.mdi()->subWindowList().value(0)->widget());
    };

    // Esc in a box of the work window: only that window closes (asking, since it changed; "Não"
    // leaves the file as it was).
    TFrmRelOutros *outros = abreOutros();
    ASSERT_NE(outros, nullptr);
    outros->pgcOutros()->setCurrentIndex(1);
    outros->edtColunaA(2)->setFocus();
    outros->edtColunaA(2)->selectAll();
    QTest::keyClicks(outros->edtColunaA(2), QStringLiteral("1.000"));
    // The answer is no, so the typed 1.000 must not reach the file.
    b.dito.respostas = {false};
    QTest::keyClick(outros->edtColunaA(2), Qt::Key_Escape);
    // Qt holds deferred deletions back until control returns to the event loop, which does not
    // happen inside a test. Sending them here really removes the closed subwindow before the list
    // is checked, and the old pointer must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(principal.isVisible());
    EXPECT_TRUE(principal.mdi()->subWindowList().isEmpty());
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(b.dito.itens[0].texto, "Os parâmetros do Anexo V foram alterados.\rGravar as alterações?");
    EXPECT_EQ(modulo.leParametros().colunaA[2], inicial.colunaA[2]);

    // Closing the program with a changed box asks first; "Sim" writes.
    outros = abreOutros();
    ASSERT_NE(outros, nullptr);
    // The box is filled without being left, so closing has to notice the change by itself.
    outros->edtColunaA(2)->setText(QStringLiteral("2.500,50"));
    b.dito.itens.clear();
    b.dito.respostas = {true};
    EXPECT_TRUE(principal.close());
    // One question for the whole program: the main window closes only after the work window has
    // had its answer.
    ASSERT_EQ(b.dito.itens.size(), 1);
    // 25005000 / 10000 = 2500.50.
    EXPECT_EQ(modulo.leParametros().colunaA[2], Currency::fromRaw(25005000));
}

TEST(JanelasDosRelatorios, LembramEntidadeEPeriodoDoUsuarioEVisualizarPropoeONomeDoArquivo)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    // Entity and period are remembered per login, so the user is set before any window is built.
    dm->usuario.login = QStringLiteral("ana");
    {
        TFrmRelSaude saude(*dm);
        saude.show();
        QuadroAnexos *q = saude.quadro();
        q->edEmpresa()->setText(QStringLiteral("2"));
        q->edDe()->setText(QStringLiteral("01/02/2024"));
        q->edAte()->setText(QStringLiteral("31/03/2024"));
        // The button beside the list does what a click on the entry does.
        ASSERT_TRUE(q->btnVisualizar()->isEnabled());
        QString proposto;
        naProximaModal([&proposto](QWidget *w) {
            if (auto *previa = qobject_cast<rel::TFrmVisualizaRelatorio *>(w)) proposto = previa->nomeProposto();
            // Closed without accepting, and the entry must still be marked as visited.
            w->close();
        });
        q->btnVisualizar()->click();
        // The name is built from the annex title, the entity and the period. Accents and
        // parentheses are dropped, spaces become underscores and the slashes of the dates become
        // hyphens: "SAÚDE (ASPS)" gives "SAUDE_ASPS" and 01/02/2024 gives "01-02-2024".
        EXPECT_EQ(proposto, "ANEXO_III_-_INDICES_CONSTITUCIONAIS_REFERENTES_A_SAUDE_ASPS_-_Entidade_2_-_01-02-2024_a_31-03-2024");
        EXPECT_TRUE(QuadroAnexos::visitado(q->lvAnexos()->topLevelItem(0)));
    }
    // Another window of the same user starts where the user left off; another user does not.
    {
        TFrmRelEnsino ensino(*dm);
        ensino.show();
        EXPECT_EQ(ensino.quadro()->edEmpresa()->text(), "2");
        // Only the code was remembered by the user; the label beside it must show the name that
        // belongs to that code in the table.
        EXPECT_EQ(ensino.quadro()->campoEmpresa()->lblNome()->text(),
                  b.escalar(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 2")).toString());
        EXPECT_EQ(ensino.quadro()->edDe()->text(), "01/02/2024");
        EXPECT_EQ(ensino.quadro()->edAte()->text(), "31/03/2024");
        // Two entries: nothing is chosen until the user picks one.
        EXPECT_FALSE(ensino.quadro()->btnVisualizar()->isEnabled());
    }
    dm->usuario.login = QStringLiteral("joao");
    TFrmRelOutros outros(*dm);
    outros.show();
    EXPECT_EQ(outros.quadro()->edEmpresa()->text(), "");
    // displayText includes the separators of the input mask, so an empty date reads as blanks
    // around two slashes.
    EXPECT_EQ(outros.quadro()->edDe()->displayText(), "  /  /    ");
    EXPECT_TRUE(b.dito.itens.isEmpty());
}
