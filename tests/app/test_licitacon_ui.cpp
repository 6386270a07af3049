// The procurement export's windows over the demo municipality: the export run from its window
// (off the window thread, with Cancelar), the send-status window and its unlock, the code-mapping
// windows and their all-or-nothing saves.
#include "apoio.h"
#include "bancoteste.h"
#include "campos.h"
#include "frmgeraarquivotxtlicitacon.h"
#include "frmrelacionamentos.h"
#include "frmselecaolicit.h"
#include "inifile.h"
#include "preferencias.h"
#include "principal.h"
#include "segundoplano.h"
#include "tdm.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <atomic>

namespace {
// Keeps only the texts of the recorded messages, in the order they were shown, so a test can
// compare the whole list at once and notice a missing, extra or swapped message.
QStringList textos(const InteracaoGravada &d)
{
    QStringList l;
    for (const auto &i : d.itens) l << i.texto;
    return l;
}

// The export window on the demo, entity 1, up to the end of the exercise, into a folder of its own.
struct Exportacao {
    // Opens the database, then the Tdm, then the window that works on it. The date is set because
    // the window starts with today's, which would make the exported period depend on the day the
    // test runs. The folder gets its closing slash here, since QTemporaryDir::path() comes without
    // one.
    Exportacao()
    {
        dm = b.abreTdm();
        janela = std::make_unique<TfrmGeraArquivoTXTLicitaCon>(*dm);
        janela->show();
        janela->activateWindow();
        (void)QTest::qWaitForWindowActive(janela.get());
        janela->edCaminho()->setText(pasta.path() + u'/');
        janela->editfim()->setDate(QDate(2024, 12, 31));
        janela->campoEmpresa()->edEmpresa()->setText(QStringLiteral("1"));
    }
    // Presses "Gerar Arquivos" and waits for the run to end.
    void gera()
    {
        QTest::mouseClick(janela->btnGeraArq(), Qt::LeftButton);
        espera();
    }
    // Two waits, both running the event loop so the window can handle what the run sends it. The
    // first ends when the background work stops, the second when the window has taken in the end
    // and enabled btnLiberar again. Reading results after the first alone could catch the window
    // before it shows them.
    void espera()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!janela->trabalho()->emAndamento(), 120000);
        QTRY_VERIFY(janela->btnLiberar()->isEnabled());
    }
    // Bare file names without the path, sorted by name, so they can be compared with the names in
    // the window's list and in the progress texts.
    QStringList txt() const { return QDir(pasta.path()).entryList({QStringLiteral("*.TXT")}, QDir::Files); }
    int enviados(const QString &tabela)
    {
        // A table name cannot be a bound parameter, so it is put into the SQL text; the callers
        // pass fixed names only.
        return b.escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ENVIOU_TCE = 'S'").arg(tabela)).toInt();
    }
    // The order of these members matters: they are destroyed from last to first, so the window
    // goes before the Tdm it refers to, and the database goes last.
    BancoTeste b;
    std::unique_ptr<Tdm> dm;
    QTemporaryDir pasta;
    std::unique_ptr<TfrmGeraArquivoTXTLicitaCon> janela;
};
}

// One full run watched from both sides: the progress signals are caught on the working thread and
// on the window's, then the folder, the list, the error page and the buttons are compared with
// what was caught.
TEST(TfrmGeraArquivoTXTLicitaCon, GeraOsArquivosForaDaThreadDaJanelaEListaOsProblemas)
{
    Exportacao e;
    TfrmGeraArquivoTXTLicitaCon &j = *e.janela;
    EXPECT_EQ(j.lblTitulo()->text(), QStringLiteral("L I C I T A C O N .::: 2024 :::."));
    EXPECT_FALSE(j.tabVisivel(j.tsErro()));

    // The wait window names each file; its bar advances; the run never works on this thread.
    QStringList etapas;
    // Written from the working thread and read here, hence atomic. It starts true and a single
    // step reported from the window's thread turns it false for good. That steps were reported at
    // all is proved by the checks on etapas below.
    std::atomic<bool> outraThread{true};
    const Qt::HANDLE principal = QThread::currentThreadId();
    // Qt::DirectConnection runs the lambda in the thread that emits the signal, which is the thing
    // being measured. A queued connection would run it in the receiver's thread and say nothing
    // about the sender.
    QObject::connect(
        j.trabalho(), &TrabalhoSegundoPlano::etapa, j.trabalho(),
        [&](const QString &) {
            if (QThread::currentThreadId() == principal) outraThread = false;
        },
        Qt::DirectConnection);
    // The same signal with the window as context object: emitted from another thread it is queued
    // and delivered in the window's thread, so etapas can be a plain list without a lock.
    QObject::connect(j.trabalho(), &TrabalhoSegundoPlano::etapa, &j, [&](const QString &t) { etapas << t; });
    int maiorPosicao = 0;
    QTest::mouseClick(j.btnGeraArq(), Qt::LeftButton);
    ASSERT_NE(j.trabalho()->aguarde(), nullptr);
    EXPECT_TRUE(j.BitParar()->isEnabled());
    EXPECT_FALSE(j.btnGeraArq()->isEnabled());
    // The bar belongs to the wait window, which is closed again at the end, so it is connected
    // while the run is on. Only the highest value is kept, so a step missed before this line does
    // no harm.
    QObject::connect(j.trabalho()->aguarde()->barra(), &QProgressBar::valueChanged, &j, [&](int v) { maiorPosicao = qMax(maiorPosicao, v); });
    e.espera();
    EXPECT_TRUE(outraThread);
    EXPECT_EQ(j.trabalho()->aguarde(), nullptr); // closed

    // Every file the run wrote is in the folder, and the window lists them (names from the run).
    const QStringList txt = e.txt();
    EXPECT_TRUE(txt.contains(QStringLiteral("PESSOAS.TXT")));
    EXPECT_TRUE(txt.contains(QStringLiteral("LICITACAO.TXT")));
    QStringList listados;
    for (int i = 0; i < j.lstArquivos()->count(); ++i) listados << j.lstArquivos()->item(i)->text();
    // Goes from the folder to the list, so the window may hold further lines, but no written file
    // may be absent. For PESSOAS.TXT the list needs "Gerado: PESSOAS.TXT" and the steps "Gerando
    // arquivo: PESSOAS.TXT...".
    for (const QString &f : txt) {
        EXPECT_TRUE(listados.contains(QStringLiteral("Gerado: ") + f)) << qPrintable(f);
        EXPECT_TRUE(etapas.contains(QStringLiteral("Gerando arquivo: %1...").arg(f))) << qPrintable(f);
    }
    // At least one step of the bar for each file in the folder; a higher value is accepted.
    EXPECT_GE(maiorPosicao, txt.size());

    // The problems are on the "Erros" page, each with its four lines.
    EXPECT_TRUE(j.tabVisivel(j.tsErro()));
    EXPECT_EQ(j.paginas()->currentWidget(), j.tsErro());
    const QString erros = j.mErro()->toPlainText();
    EXPECT_TRUE(erros.contains(QStringLiteral("\nErro: "))) << qPrintable(erros);
    EXPECT_TRUE(erros.contains(QStringLiteral("\nTipo: PESSOAS\n")));
    EXPECT_TRUE(erros.contains(QStringLiteral("\nSolução: ")));
    EXPECT_TRUE(j.btnVisualizar()->isVisible());
    // After files were written the button stays off until the window is opened again.
    EXPECT_FALSE(j.btnGeraArq()->isEnabled());
    EXPECT_FALSE(j.BitParar()->isEnabled());
    // The demo data has problems and files are written all the same, so the test only rules out
    // the two outcomes in which nothing is written.
    EXPECT_NE(j.ultimoResultado(), ResultadoLicitacon::Cancelado);
    EXPECT_NE(j.ultimoResultado(), ResultadoLicitacon::Recusado);
    // The final message was shown by this thread's interaction, once.
    const QStringList ditos = textos(e.b.dito);
    // Counts the messages containing the text, so a message shown twice fails just as a missing
    // one does.
    EXPECT_EQ(ditos.filter(QStringLiteral("Arquivos Gerados")).size(), 1) << qPrintable(ditos.join(u'|'));
}

// Two kinds of refusal: a wrong code stops at the click, before any background work, while the
// missing folder is found by the run's own check. Either way nothing is written and the button
// stays usable.
TEST(TfrmGeraArquivoTXTLicitaCon, CodigoDesconhecidoECheckQueRecusaDeixamGerarLigado)
{
    Exportacao e;
    TfrmGeraArquivoTXTLicitaCon &j = *e.janela;
    struct Caso {
        bool grupo;
        QString codigo, mensagem;
    };
    // No code, an unknown entity and an unknown group. Index 0 of the combo box exports by entity
    // and index 1 by group, which also decides which of the two code fields is visible and gets
    // the code.
    for (const Caso &c : {Caso{false, QString(), QStringLiteral("Entidade não encontrada.")},
                          Caso{false, QStringLiteral("77"), QStringLiteral("Entidade não encontrada.")},
                          Caso{true, QStringLiteral("9"), QStringLiteral("Grupo não encontrada.")}}) {
        e.b.dito.itens.clear();
        j.cbGeraLicitaconPor()->setCurrentIndex(c.grupo ? 1 : 0);
        QLineEdit *ed = c.grupo ? j.campoGrupo()->edgrupo() : j.campoEmpresa()->edEmpresa();
        ed->setText(c.codigo);
        QTest::mouseClick(j.btnGeraArq(), Qt::LeftButton);
        // Checked straight after the click without waiting: the code is refused before the work
        // starts. Comparing the whole message list also proves that nothing else was said.
        EXPECT_FALSE(j.trabalho()->emAndamento());
        EXPECT_EQ(textos(e.b.dito), QStringList{c.mensagem});
        EXPECT_EQ(j.focusWidget(), ed);
        EXPECT_TRUE(j.campoGrupo()->isVisible() == c.grupo);
        // Leaving the field empty asks nothing (a code left there would open the search).
        ed->clear();
        // Takes the focus away from the code field. The first two cases use the same field, so
        // without this the second focus check could pass on the focus left by the first.
        j.edCaminho()->setFocus();
    }

    // The check refuses an empty folder: the lines on "Erros", nothing written, "Gerar" stays on.
    j.cbGeraLicitaconPor()->setCurrentIndex(0);
    j.campoEmpresa()->edEmpresa()->setText(QStringLiteral("1"));
    j.edCaminho()->clear();
    // Unlike the codes above, this refusal comes out of the run itself, so the test has to wait
    // for its end before reading the result.
    e.gera();
    EXPECT_EQ(j.ultimoResultado(), ResultadoLicitacon::Recusado);
    EXPECT_TRUE(j.tabVisivel(j.tsErro()));
    EXPECT_TRUE(j.mErro()->toPlainText().contains(QStringLiteral("Informe a pasta onde os arquivos serão gerados.")));
    EXPECT_TRUE(j.btnGeraArq()->isEnabled());
    EXPECT_FALSE(j.tabVisivel(j.tsArquivos()));
    EXPECT_TRUE(e.txt().isEmpty());

    // "Imprimir Erros" with an empty list says so.
    j.mErro()->clear();
    e.b.dito.itens.clear();
    QTest::mouseClick(j.btnVisualizar(), Qt::LeftButton);
    EXPECT_EQ(textos(e.b.dito), QStringList{QStringLiteral("Nenhum Erro foi Encontrado.")});
}

// Holds the run at a known point, cancels it there and lets it go on. What must survive is the
// earlier set of files, byte for byte, and the sent marks in the database.
TEST(TfrmGeraArquivoTXTLicitaCon, CancelarParaNoMeioSemGravarNemMarcarNada)
{
    Exportacao e;
    TfrmGeraArquivoTXTLicitaCon &j = *e.janela;
    // Stands for an earlier export. It has the name of a file the run also produces, so a run that
    // wrote straight into the folder would be caught by its changed content.
    QFile antigo(e.pasta.path() + QStringLiteral("/PESSOAS.TXT"));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("conjunto anterior");
    antigo.close();
    // The counts are taken before the run and compared with themselves afterwards, so the test
    // does not depend on how many records the demo has marked as sent.
    const int lics = e.enviados(QStringLiteral("CADLICITACAO")), cons = e.enviados(QStringLiteral("CONTRATOS"));

    // The run is held at its first file until "Cancelar" was clicked.
    QSemaphore segura;
    std::atomic<bool> noPrimeiro{false};
    // The direct connection makes the working thread itself wait on the semaphore; delivered in
    // the window's thread it would block the very click that has to happen. exchange(true) returns
    // false only the first time, so later files pass without waiting. The limit of 60 seconds lets
    // the thread go on if the release never comes.
    QObject::connect(
        j.trabalho(), &TrabalhoSegundoPlano::etapa, j.trabalho(),
        [&](const QString &t) {
            if (t.startsWith(QStringLiteral("Gerando arquivo")) && !noPrimeiro.exchange(true)) (void)segura.tryAcquire(1, 60000);
        },
        Qt::DirectConnection);
    QTest::mouseClick(j.btnGeraArq(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(noPrimeiro.load(), 60000);
    // The click must come before the release. The other way round the run could get past the point
    // of cancelling, even to its end, and the result would depend on timing.
    QTest::mouseClick(j.BitParar(), Qt::LeftButton);
    segura.release();
    e.espera();

    EXPECT_EQ(j.ultimoResultado(), ResultadoLicitacon::Cancelado);
    EXPECT_TRUE(textos(e.b.dito).contains(QStringLiteral("Operação Cancelada pelo Usuário!")));
    // Together with the content read below: no new file appeared and the old one was not
    // overwritten.
    EXPECT_EQ(e.txt(), QStringList{QStringLiteral("PESSOAS.TXT")});
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    EXPECT_EQ(antigo.readAll(), QByteArray("conjunto anterior"));
    EXPECT_EQ(e.enviados(QStringLiteral("CADLICITACAO")), lics);
    EXPECT_EQ(e.enviados(QStringLiteral("CONTRATOS")), cons);
    // Nothing was done: another try is possible.
    EXPECT_TRUE(j.btnGeraArq()->isEnabled());
    EXPECT_FALSE(j.tabVisivel(j.tsArquivos()));
}

// Writes preferences, opens the window to see them applied, changes them there and closes it, then
// reads the file again. Between the two, the tab order is compared with the visual order.
TEST(TfrmGeraArquivoTXTLicitaCon, PreferenciasDoUsuarioEOrdemDoTab)
{
    {
        // The block ends this TIniFile before the window is created, so the window reads values
        // whose writer is already finished.
        TIniFile ini(ArquivoPreferenciasUsuario());
        ini.writeString(QStringLiteral("VOLMA"), QStringLiteral("GERALICITACONPOR"), QStringLiteral("GRUPO DE ENTIDADE"));
        ini.writeString(QStringLiteral("VOLMA"), QStringLiteral("CAMINHOLC"), QStringLiteral("/tmp/saida lc/"));
    }
    BancoTeste b;
    auto dm = b.abreTdm();
    {
        TfrmGeraArquivoTXTLicitaCon j(*dm);
        j.show();
        EXPECT_EQ(j.cbGeraLicitaconPor()->currentText(), QStringLiteral("GRUPO DE ENTIDADE"));
        EXPECT_TRUE(j.campoGrupo()->isVisible());
        EXPECT_FALSE(j.campoEmpresa()->isVisible());
        EXPECT_EQ(j.edCaminho()->text(), QStringLiteral("/tmp/saida lc/"));
        EXPECT_EQ(j.editfim()->date(), QDate::currentDate());

        // Top to bottom, then the buttons.
        QList<QWidget *> ordem;
        QWidget *w = j.edCaminho();
        // The focus chain is a ring, so the walk needs a limit: it stops at nine controls, the
        // number expected, or after 60 steps if some never turn up.
        for (int i = 0; i < 60 && ordem.size() < 9; ++i, w = w->nextInFocusChain()) {
            // Leaves out what the Tab key would not stop at: hidden, disabled, or without tab
            // focus. The entity field drops out here because the stored preference shows the group
            // field.
            if (!w->isVisibleTo(&j) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
            // The date's own edit and the pages' bar stand for their controls.
            QWidget *dono = qobject_cast<QDateEdit *>(w->parentWidget()) || qobject_cast<QTabWidget *>(w->parentWidget()) ? w->parentWidget() : w;
            // The part and its control are separate links of the chain but lead to the same owner,
            // which is taken once, at the first of them.
            if (!ordem.contains(dono)) ordem << dono;
        }
        const QList<QWidget *> esperado{j.edCaminho(), j.btnAbrir(), j.editfim(), j.cbGeraLicitaconPor(), j.campoGrupo()->edgrupo(),
                                        j.paginas(), j.btnGeraArq(), j.btnVisualizar(), j.btnLiberar()};
        // Compared by object name so that a failure prints readable names instead of addresses.
        QStringList nomes, nomesEsperados;
        for (QWidget *x : ordem) nomes << x->objectName();
        for (QWidget *x : esperado) nomesEsperados << x->objectName();
        EXPECT_EQ(nomes, nomesEsperados);

        // Both values now differ from those in the file, so finding them there after the close
        // proves that the window saved them.
        j.cbGeraLicitaconPor()->setCurrentIndex(0);
        j.edCaminho()->setText(QStringLiteral("/outra/pasta/"));
        j.close();
    }
    TIniFile ini(ArquivoPreferenciasUsuario());
    EXPECT_EQ(ini.readString(QStringLiteral("VOLMA"), QStringLiteral("GERALICITACONPOR")), QStringLiteral("ENTIDADE"));
    EXPECT_EQ(ini.readString(QStringLiteral("VOLMA"), QStringLiteral("CAMINHOLC")), QStringLiteral("/outra/pasta/"));
    // The preferences file outlives the test, so it is left with the entity choice and an empty
    // path for whatever opens the window next.
    ini.writeString(QStringLiteral("VOLMA"), QStringLiteral("GERALICITACONPOR"), QStringLiteral("ENTIDADE"));
    ini.writeString(QStringLiteral("VOLMA"), QStringLiteral("CAMINHOLC"), QString());
}

// ---------------------------------------------------------------- send status

TEST(TFrmSelecaoLicit, DesbloquearFazOProximoEnvioInformarALicitacao)
{
    // Follows one tender through its whole way: sent and listed, unlocked, unmarked in the
    // database, logged, and picked up again by the next export.
    Exportacao e;
    TfrmGeraArquivoTXTLicitaCon &j = *e.janela;

    // Without an entity the window asks for one.
    j.campoEmpresa()->edEmpresa()->clear();
    QTest::mouseClick(j.btnLiberar(), Qt::LeftButton);
    EXPECT_EQ(textos(e.b.dito), QStringList{QStringLiteral("Informe a Entidade Contábil!")});
    j.campoEmpresa()->edEmpresa()->setText(QStringLiteral("1"));

    e.b.dito.itens.clear();
    e.b.dito.respostas = {true};
    // Filled inside the modal window and checked after it has closed. The -1 is no possible row
    // count, so if the window never opens the checks below fail.
    int licitacoes = -1, contratos = -1, depois = -1, contratosDepois = -1;
    // Must be set up before the click, because the click returns only when the modal window is
    // closed. The Esc at the end of the lambda closes it; without that the test would stay in the
    // click.
    quandoModal([&](QWidget *m) {
        auto *s = qobject_cast<TFrmSelecaoLicit *>(m);
        ASSERT_NE(s, nullptr);
        licitacoes = s->grdLicitacoes()->model()->rowCount();
        contratos = s->grdContratos()->model()->rowCount();
        EXPECT_EQ(s->grdLicitacoes()->model()->index(0, 0).data().toString(), QStringLiteral("000002/24"));
        s->grdLicitacoes()->setCurrentIndex(s->grdLicitacoes()->model()->index(0, 0));
        // Searched inside the first page only, since the contract page has a button with the same
        // caption. The confirmation is answered by the true put into respostas above.
        clicaBotao(s->paginas()->widget(0), QStringLiteral("&Desbloquear"));
        depois = s->grdLicitacoes()->model()->rowCount();
        contratosDepois = s->grdContratos()->model()->rowCount();
        QTest::keyClick(s, Qt::Key_Escape);
    });
    QTest::mouseClick(j.btnLiberar(), Qt::LeftButton);
    EXPECT_EQ(licitacoes, 1);
    EXPECT_EQ(contratos, 1);
    EXPECT_EQ(depois, 0);          // it left the list
    EXPECT_EQ(contratosDepois, 1); // its contract stays sent
    ASSERT_FALSE(e.b.dito.itens.isEmpty());
    EXPECT_TRUE(e.b.dito.itens[0].texto.startsWith(QStringLiteral("Desbloquear a licitação 000002/24?")));

    // The sent flag and its date stand in two tables for the same tender, under 2106 in
    // CADLICITACAO and 2006 in CADLIC. All four must be cleared, or the two tables would disagree.
    const QList<QVariant> marcas{e.b.escalar(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = 2106")),
                                 e.b.escalar(QStringLiteral("SELECT DTENVIO_TCE FROM CADLICITACAO WHERE NLICITACAO = 2106")),
                                 e.b.escalar(QStringLiteral("SELECT ENVIOTCE FROM CADLIC WHERE NUMLIC = 2006")),
                                 e.b.escalar(QStringLiteral("SELECT DTENVIO_TCE FROM CADLIC WHERE NUMLIC = 2006"))};
    for (const QVariant &v : marcas) EXPECT_TRUE(v.isNull());
    // Only the send marks go; another column of the same row and the mark on the tender's contract
    // keep their "S".
    EXPECT_EQ(e.b.escalar(QStringLiteral("SELECT CADLIC FROM CADLICITACAO WHERE NLICITACAO = 2106")).toString(), QStringLiteral("S"));
    EXPECT_EQ(e.b.escalar(QStringLiteral("SELECT ENVIOU_TCE FROM CONTRATOS WHERE CODIGO = '0003/2023'")).toString(), QStringLiteral("S"));
    // The unlock is an entry of the activity log.
    const QString log = e.b.escalar(QStringLiteral("SELECT LIST(ACAO || ' ' || TABELA || ' ' || TEXTO, '|') FROM LOG_ATIVIDADE "
                                                   "WHERE TABELA = 'CADLICITACAO'")).toString();
    EXPECT_TRUE(log.startsWith(QStringLiteral("ALTEROU CADLICITACAO "))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("000002/24"))) << qPrintable(log);

    // The next run reports it: first the check names its commission without ordinance ...
    e.gera();
    // This refusal is itself the proof that the unlock worked: the tender counts as unsent again
    // and so goes through the check.
    EXPECT_EQ(j.ultimoResultado(), ResultadoLicitacon::Recusado);
    EXPECT_TRUE(j.mErro()->toPlainText().contains(QStringLiteral("A licitação: 000002/24 está sem portária informada.")));
    // ... and once the commission has one, the tender is in LICITACAO.TXT again.
    e.b.executa(QStringLiteral("UPDATE COMISSAO SET PORTARIA = '099/2024' WHERE CODCOMISS = 2005"));
    // The second press is possible because a refused run leaves the button on.
    e.gera();
    QFile f(e.pasta.path() + QStringLiteral("/LICITACAO.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The line break before the 2 ties the match to the start of a record; without it a record
    // such as "12|2024|" would match too.
    EXPECT_TRUE(f.readAll().contains("\r\n2|2024|"));
}

TEST(TFrmSelecaoLicit, PesquisaCompletaNumerosEDesbloqueioQueFalhaNaoMudaNada)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    // A failure of the second update must take the first one back with it.
    b.executa(QStringLiteral("CREATE EXCEPTION E_TESTE_LC 'CADLIC bloqueado para o teste'"));
    // Stays in force for the whole test. The tender's unlock updates CADLIC and fails on it, while
    // the contract's unlock further down succeeds in spite of it.
    b.executa(QStringLiteral("CREATE TRIGGER T_TESTE_LC FOR CADLIC BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE_LC; END"));
    // Shown without a modal loop, so the test can work on it directly, with no quandoModal.
    TFrmSelecaoLicit s(*dm, {1});
    s.show();
    ASSERT_EQ(s.grdLicitacoes()->model()->rowCount(), 1);

    struct Caso {
        QString situacao;
        int linhas;
    };
    // The demo's one sent tender is closed: it is found under ENCERRADA, not under ABERTA, and
    // again when the status is empty, which means no filter.
    for (const Caso &c : {Caso{QStringLiteral("ENCERRADA"), 1}, Caso{QStringLiteral("ABERTA"), 0}, Caso{QString(), 1}}) {
        s.cbSituacao()->setCurrentText(c.situacao);
        clicaBotao(s.paginas()->widget(0), QStringLiteral("&Pesquisar"));
        EXPECT_EQ(s.grdLicitacoes()->model()->rowCount(), c.linhas) << qPrintable(c.situacao);
    }
    // The quote and the OR have to be searched for as plain text. If they became part of the SQL
    // the condition would hold for every row and the tender would appear.
    s.campo(QStringLiteral("edLicObjeto"))->setText(QStringLiteral("  limpeza' OR 1=1 "));
    clicaBotao(s.paginas()->widget(0), QStringLiteral("&Pesquisar"));
    EXPECT_EQ(s.grdLicitacoes()->model()->rowCount(), 0);
    s.campo(QStringLiteral("edLicObjeto"))->setText(QStringLiteral("limpeza"));
    s.cbModalidade()->setCurrentText(QStringLiteral("PREGÃO ELETRÔNICO"));
    clicaBotao(s.paginas()->widget(0), QStringLiteral("&Pesquisar"));
    EXPECT_EQ(s.grdLicitacoes()->model()->rowCount(), 1);

    // Typed number, completed process, completed contract. The process number is filled up to six
    // digits and the contract number to four. A missing year comes from the last two digits of the
    // exercise: "12" with 2025 gives 000012/25 and 0012/25, and "45/" is treated the same way.
    // Without a number the result is empty.
    const QList<std::tuple<QString, QString, QString>> numeros = {
        {QStringLiteral("12/23"), QStringLiteral("000012/23"), QStringLiteral("0012/23")},
        {QStringLiteral("12"), QStringLiteral("000012/25"), QStringLiteral("0012/25")},
        {QStringLiteral("45/"), QStringLiteral("000045/25"), QStringLiteral("0045/25")},
        {QStringLiteral("/"), QString(), QString()},
    };
    for (const auto &[typed, processo, contrato] : numeros) {
        EXPECT_EQ(SelecaoLicit::completaProcesso(typed, QStringLiteral("2025")), processo) << qPrintable(typed);
        EXPECT_EQ(SelecaoLicit::completaContrato(typed, QStringLiteral("2025")), contrato) << qPrintable(typed);
    }

    b.dito.respostas = {true};
    s.grdLicitacoes()->setCurrentIndex(s.grdLicitacoes()->model()->index(0, 0));
    clicaBotao(s.paginas()->widget(0), QStringLiteral("&Desbloquear"));
    // The last message, because the confirmation question was recorded before it.
    const QString m = b.dito.itens.last().texto;
    EXPECT_TRUE(m.startsWith(QStringLiteral("Erro:"))) << qPrintable(m);
    EXPECT_TRUE(m.endsWith(QStringLiteral("\r\rOperação Cancelada!"))) << qPrintable(m);
    // CADLICITACAO still has its mark although CADLIC was the table that refused. No log entry
    // remains either, and the row is still in the grid.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = 2106")).toString(), QStringLiteral("S"));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM LOG_ATIVIDADE WHERE TABELA = 'CADLICITACAO'")).toInt(), 0);
    EXPECT_EQ(s.grdLicitacoes()->model()->rowCount(), 1);

    // The contract tab: its own search and unlock.
    s.paginas()->setCurrentIndex(1);
    s.campo(QStringLiteral("edContrato"))->setText(QStringLiteral("3/23"));
    // setText does not emit editingFinished, so the signal is sent by hand to trigger the
    // completion a user gets on leaving the field.
    emit s.campo(QStringLiteral("edContrato"))->editingFinished();
    EXPECT_EQ(s.campo(QStringLiteral("edContrato"))->text(), QStringLiteral("0003/23"));
    clicaBotao(s.paginas()->widget(1), QStringLiteral("&Pesquisar"));
    // The completion keeps the two-digit year, 0003/23, while the stored code is 0003/2023, so
    // nothing is found until the full code is entered.
    EXPECT_EQ(s.grdContratos()->model()->rowCount(), 0);
    s.campo(QStringLiteral("edContrato"))->setText(QStringLiteral("0003/2023"));
    clicaBotao(s.paginas()->widget(1), QStringLiteral("&Pesquisar"));
    ASSERT_EQ(s.grdContratos()->model()->rowCount(), 1);
    b.dito.respostas = {true};
    s.grdContratos()->setCurrentIndex(s.grdContratos()->model()->index(0, 0));
    clicaBotao(s.paginas()->widget(1), QStringLiteral("&Desbloquear"));
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT ENVIOU_TCE FROM CONTRATOS WHERE CODIGO = '0003/2023'")).isNull());
    EXPECT_EQ(s.grdContratos()->model()->rowCount(), 0);
    // The independence holds in both directions: the contract is unlocked and its tender stays
    // marked as sent.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = 2106")).toString(), QStringLiteral("S"));
}

// ---------------------------------------------------------------- code mappings

namespace {
// The common start of the mapping tests, for a window type J that is built from a Tdm. It owns
// database, Tdm and window, so each test begins with fresh ones.
template <class J>
struct Mapa {
    // preparo: SQL run on the demo before the window opens
    explicit Mapa(const QString &preparo = {})
    {
        // Has to come before the window is created, so that the rows it first loads already show
        // the change.
        if (!preparo.isEmpty()) b.executa(preparo);
        dm = b.abreTdm();
        janela = std::make_unique<J>(*dm);
        janela->show();
    }
    // The latest message, or an empty text if none was shown, so a test can ask without checking
    // the list first.
    QString ultima() const { return b.dito.itens.isEmpty() ? QString() : b.dito.itens.last().texto; }
    // Declared in this order so that the window is destroyed first and the database last.
    BancoTeste b;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<J> janela;
};
}

TEST(Mapeamentos, OrgaosGravamTudoOuNadaEMantemAsEdicoesNaFalha)
{
    Mapa<TFrmRelacionaUniOrcam> m;
    TFrmRelacionaUniOrcam &j = *m.janela;
    // The row is looked up by its key because its position depends on the loaded data; the
    // assertions below reject the negative result of a key that is not there.
    const int obras = j.linhaDe(QStringLiteral("CODLO"), QStringLiteral("010501"));
    const int camara = j.linhaDe(QStringLiteral("CODLO"), QStringLiteral("020101"));
    ASSERT_GE(obras, 0);
    ASSERT_GE(camara, 0);
    // Only the mapping column can be edited.
    EXPECT_FALSE(j.modelo()->item(obras, 4)->isEditable());
    EXPECT_TRUE(j.modelo()->item(obras, j.colunaMapa())->isEditable());

    // The trigger refuses only the code 12, so of the two edits below one is acceptable and one is
    // not. That is what makes it visible whether the good one is kept or taken back.
    m.b.executa(QStringLiteral("CREATE EXCEPTION E_TESTE_MAPA 'codigo recusado pelo teste'"));
    m.b.executa(QStringLiteral("CREATE TRIGGER T_TESTE_MAPA FOR TABUNIDADE BEFORE UPDATE AS BEGIN "
                               "IF (NEW.CODTCE = '12') THEN EXCEPTION E_TESTE_MAPA; END"));
    j.editaMapa(obras, QStringLiteral("01"));
    j.editaMapa(camara, QStringLiteral("12"));
    clicaBotao(&j, QStringLiteral("&OK"));
    EXPECT_TRUE(m.ultima().startsWith(QStringLiteral("Erro ao Gravar o Registro!"))) << qPrintable(m.ultima());
    EXPECT_EQ(m.b.dito.itens.last().tipo, TipoMensagem::Erro);
    // The database is as before: 010501 still has no code, though its new 01 was acceptable, and
    // 020101 still has 02. The window keeps both edits pending so the user can correct them and
    // press OK again.
    EXPECT_TRUE(m.b.escalar(QStringLiteral("SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '010501'")).isNull());
    EXPECT_EQ(m.b.escalar(QStringLiteral("SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '020101'")).toString(), QStringLiteral("02"));
    EXPECT_EQ(j.mapa().quantidadePendente(), 2);

    // Pending means different from the stored value. With 020101 back at 02 only 010501 is saved,
    // and the trigger is not in the way any more.
    j.editaMapa(camara, QStringLiteral("02")); // back as stored: no change any more
    clicaBotao(&j, QStringLiteral("&OK"));
    EXPECT_EQ(m.ultima(), QStringLiteral("Salvo com sucesso!"));
    EXPECT_EQ(m.b.escalar(QStringLiteral("SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '010501'")).toString(), QStringLiteral("01"));
    // With nothing pending: nothing to save, and it says so all the same.
    clicaBotao(&j, QStringLiteral("&OK"));
    EXPECT_EQ(m.ultima(), QStringLiteral("Salvo com sucesso!"));

    // The pick list offers the court's identifiers and stores the code.
    const QModelIndex i = j.modelo()->index(obras, j.colunaMapa());
    j.grade()->setCurrentIndex(i);
    j.grade()->edit(i);
    // The cell editor exists only while the cell is being edited, as a child of the grid's
    // viewport, so it is looked up after edit() and not kept from before.
    auto *cb = j.grade()->viewport()->findChild<QComboBox *>(QStringLiteral("cbMapa"));
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->count(), 13);
    EXPECT_EQ(cb->itemText(12), QStringLiteral("12 - Outras"));
    // Each entry shows code and description but carries the bare code as its data, hence findData.
    // The test does not close the editor itself; the choice must reach the save anyway.
    cb->setCurrentIndex(cb->findData(QStringLiteral("04")));
    clicaBotao(&j, QStringLiteral("&OK"));
    EXPECT_EQ(m.b.escalar(QStringLiteral("SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '010501'")).toString(), QStringLiteral("04"));

    // Esc closes the window without saving.
    j.editaMapa(obras, QStringLiteral("08"));
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(m.b.escalar(QStringLiteral("SELECT CODTCE FROM TABUNIDADE WHERE CODLO = '010501'")).toString(), QStringLiteral("04"));
}

TEST(Mapeamentos, EntidadesSoNaoPreenchidas)
{
    // The chamber without its budget-unit code: the one row left to fill.
    Mapa<TFrmRelacionaEntUniOrcam> m(QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = NULL WHERE EMPRESA = 2"));
    TFrmRelacionaEntUniOrcam &j = *m.janela;
    EXPECT_EQ(j.modelo()->rowCount(), 4);
    EXPECT_TRUE(j.ajuda()->toPlainText().contains(QStringLiteral("0501 - SECRETARIA MUNICIPAL DE OBRAS")));
    j.ckNaoPreenchidos()->setChecked(true);
    ASSERT_EQ(j.modelo()->rowCount(), 1);
    EXPECT_EQ(j.modelo()->item(0, 0)->text(), QStringLiteral("2"));
    j.editaMapa(0, QStringLiteral("0101"));
    clicaBotao(&j, QStringLiteral("&OK"));
    EXPECT_EQ(m.ultima(), QStringLiteral("Salvo com sucesso!"));
    EXPECT_EQ(m.b.escalar(QStringLiteral("SELECT TIPO_TCE4 FROM TABEMPRESA WHERE EMPRESA = 2")).toString(), QStringLiteral("0101"));
    // The filter applies again after the save: the row now has its code and leaves the list.
    EXPECT_EQ(j.modelo()->rowCount(), 0);
}

TEST(Mapeamentos, ReceitasRecusamUnidadeSinteticaEReplicamParaAEntidade)
{
    Mapa<TFrmRelacionaRecUniOrcam> m;
    TFrmRelacionaRecUniOrcam &j = *m.janela;
    const int ficha9 = j.linhaDe(QStringLiteral("FICHA"), QStringLiteral("9"));
    ASSERT_GE(ficha9, 0);
    const QString antes = j.modelo()->item(ficha9, j.colunaMapa())->text();
    // The unit 0600 is refused at the edit itself, not at OK: the cell returns to its former text
    // and nothing is left pending.
    j.editaMapa(ficha9, QStringLiteral("0600"));
    EXPECT_EQ(m.ultima(), QStringLiteral("A Unidade Orçamentária deve ser analítica!"));
    EXPECT_EQ(j.modelo()->item(ficha9, j.colunaMapa())->text(), antes);
    EXPECT_FALSE(j.mapa().pendente());

    // Replication changes every revenue form of the entity at once, hidden rows included.
    m.b.executa(QStringLiteral("UPDATE RECDIS SET TIPO_TCE = NULL WHERE FICHA = 9"));
    j.ckNaoPreenchidos()->setChecked(true);
    // The filter has rebuilt the list, so the row number found earlier no longer applies and is
    // looked up again.
    const int linha = j.linhaDe(QStringLiteral("FICHA"), QStringLiteral("9"));
    ASSERT_GE(linha, 0);
    m.b.dito.respostas = {true};
    j.editaMapa(linha, QStringLiteral("0601"));
    EXPECT_EQ(m.ultima(), QStringLiteral("Deseja replicar a Unidade Orçamentária para outras Receitas da mesma entidade?"));
    // IS DISTINCT FROM also counts rows whose code is NULL, which a plain <> would skip. The next
    // check makes sure the entity has more than one revenue, as otherwise there would be nothing
    // to replicate to.
    EXPECT_EQ(m.b.escalar(QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE EMPRESA = 3 AND TIPO_TCE IS DISTINCT FROM '0601'")).toInt(), 0);
    EXPECT_GT(m.b.escalar(QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE EMPRESA = 3")).toInt(), 1);
    // Replication writes straight to the database, so there is nothing left for OK to save.
    EXPECT_FALSE(j.mapa().pendente());

    // Without replication the change waits for OK.
    j.ckNaoPreenchidos()->setChecked(false);
    const int ficha1 = j.linhaDe(QStringLiteral("FICHA"), QStringLiteral("1"));
    j.editaMapa(ficha1, QStringLiteral("0301"));
    // Revenue 2 is the control: it keeps 0201 after the edit of revenue 1 and again after the
    // save.
    EXPECT_EQ(m.b.escalar(QStringLiteral("SELECT TIPO_TCE FROM RECDIS WHERE FICHA = 2")).toString(), QStringLiteral("0201"));
    clicaBotao(&j, QStringLiteral("&OK"));
    EXPECT_EQ(m.ultima(), QStringLiteral("Alteração Salva Com Sucesso!"));
    EXPECT_EQ(m.b.escalar(QStringLiteral("SELECT TIPO_TCE FROM RECDIS WHERE FICHA = 1")).toString(), QStringLiteral("0301"));
    EXPECT_EQ(m.b.escalar(QStringLiteral("SELECT TIPO_TCE FROM RECDIS WHERE FICHA = 2")).toString(), QStringLiteral("0201"));
}

TEST(Mapeamentos, UnidadesDeMedidaEmMaiusculasEFalhaDescartaTudo)
{
    Mapa<TFrmCadastroMaterial> m;
    TFrmCadastroMaterial &j = *m.janela;
    EXPECT_TRUE(j.ajuda()->toPlainText().startsWith(QStringLiteral("Informar a sigla da Unidade de Medida conforme padrão disponibilizado pelo TCE.")));
    // Typing in the grid: letters become upper case.
    const int pct = j.linhaDe(QStringLiteral("SIGLA"), QStringLiteral("PCT"));
    ASSERT_GE(pct, 0);
    const QModelIndex i = j.modelo()->index(pct, j.colunaMapa());
    j.grade()->setCurrentIndex(i);
    j.grade()->edit(i);
    auto *cb = j.grade()->viewport()->findChild<QComboBox *>(QStringLiteral("cbMapa"));
    ASSERT_NE(cb, nullptr);
    // The old text is selected so that typing replaces it. Real key strokes are used because the
    // change to upper case is part of typing in the editor.
    cb->lineEdit()->selectAll();
    QTest::keyClicks(cb->lineEdit(), QStringLiteral("pac"));
    EXPECT_EQ(cb->lineEdit()->text(), QStringLiteral("PAC"));
    QTest::mouseClick(j.btnGravar(), Qt::LeftButton);
    EXPECT_EQ(m.ultima(), QStringLiteral("Salvo com sucesso!"));
    EXPECT_EQ(m.b.escalar(QStringLiteral("SELECT SIGLA_TCE FROM CADUNIMEDIDA WHERE SIGLA = 'PCT'")).toString(), QStringLiteral("PAC"));
    EXPECT_TRUE(j.btnFechar()->isEnabled());

    // A code outside the court's list fails the save: nothing stored, every edit dropped.
    j.editaMapa(j.linhaDe(QStringLiteral("SIGLA"), QStringLiteral("LT")), QStringLiteral("L"));
    j.editaMapa(j.linhaDe(QStringLiteral("SIGLA"), QStringLiteral("SERV")), QStringLiteral("SERVICO"));
    // Closing is blocked while edits are pending and possible again once they are saved, as
    // checked just above.
    EXPECT_FALSE(j.btnFechar()->isEnabled());
    QTest::mouseClick(j.btnGravar(), Qt::LeftButton);
    EXPECT_TRUE(m.ultima().startsWith(QStringLiteral("Erro ao Gravar o Registro!"))) << qPrintable(m.ultima());
    // The message names the unit and the refused code, so the user can find the row. The valid
    // edit of LT is not stored either.
    EXPECT_TRUE(m.ultima().contains(QStringLiteral("SERV: SERVICO")));
    EXPECT_TRUE(m.b.escalar(QStringLiteral("SELECT SIGLA_TCE FROM CADUNIMEDIDA WHERE SIGLA = 'LT'")).isNull());
    // Unlike the window for the organs, which keeps its edits after a failure, this one drops them
    // all and shows the stored values again.
    EXPECT_FALSE(j.mapa().pendente());
    EXPECT_EQ(j.modelo()->item(j.linhaDe(QStringLiteral("SIGLA"), QStringLiteral("LT")), j.colunaMapa())->text(), QString());

    // The filter: by description or by unit, as a bound value.
    struct Caso {
        int por;
        QString texto;
        int linhas;
    };
    // The filter goes by description with 0 and by unit with 1. A lone quote must simply find
    // nothing, and an empty text must list everything; that number is read from the table so it
    // follows the demo data.
    for (const Caso &c : {Caso{0, QStringLiteral("quilo"), 1}, Caso{1, QStringLiteral("M"), 2}, Caso{0, QStringLiteral("'"), 0},
                          Caso{0, QString(), m.b.escalar(QStringLiteral("SELECT COUNT(*) FROM CADUNIMEDIDA")).toInt()}}) {
        j.cbFiltrarPor()->setCurrentIndex(c.por);
        j.edFiltro()->setText(c.texto);
        clicaBotao(&j, QStringLiteral("&Filtrar"));
        EXPECT_EQ(j.modelo()->rowCount(), c.linhas) << qPrintable(c.texto);
    }
}

TEST(Mapeamentos, AbertosPelosBotoesDoRelacionamentoSobreOFundo)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    TFrmPrincipalRS principal(*dm);
    principal.show();
    // Brings up the page of the bar that holds the mapping buttons; the export button further down
    // is on page 1.
    principal.barra()->alterna(2);
    struct Caso {
        QString botao, classe;
    };
    for (const Caso &c : {Caso{QStringLiteral("btnOrgaos"), QStringLiteral("TFrmRelacionaUniOrcam")},
                          Caso{QStringLiteral("btnUnidMedida"), QStringLiteral("TFrmCadastroMaterial")},
                          Caso{QStringLiteral("btnUnidOrcEntidades"), QStringLiteral("TFrmRelacionaEntUniOrcam")},
                          Caso{QStringLiteral("btnUnidOrcReceitas"), QStringLiteral("TFrmRelacionaRecUniOrcam")}}) {
        QPushButton *botao = principal.botao(c.botao);
        ASSERT_TRUE(botao->isEnabled()) << qPrintable(c.botao);
        QString classe;
        // Two modal windows open one after the other: first the background, then the mapping
        // window on top of it. The inner wait is therefore set up from inside the outer one and is
        // given the background. Esc goes to the mapping window, after which the click returns.
        quandoModal([&](QWidget *fundo) {
            quandoModal(
                [&](QWidget *m) {
                    classe = QString::fromLatin1(m->metaObject()->className());
                    QTest::keyClick(m, Qt::Key_Escape);
                },
                fundo);
        });
        QTest::mouseClick(botao, Qt::LeftButton);
        // An empty class name would mean that no mapping window opened over the background.
        EXPECT_EQ(classe, c.classe);
    }
    // The export window opens inside the frame.
    principal.barra()->alterna(1);
    QTest::mouseClick(principal.botao(QStringLiteral("btnGerarLicitacon")), Qt::LeftButton);
    ASSERT_NE(principal.janelaFilha(), nullptr);
    // This window is a child of the frame's area and not modal, so the click returns at once and
    // the window can be examined directly.
    EXPECT_NE(qobject_cast<TfrmGeraArquivoTXTLicitaCon *>(principal.janelaFilha()->widget()), nullptr);
    // Closed while the main window and the Tdm still exist.
    principal.janelaFilha()->close();
}
