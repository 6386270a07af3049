// The shell: message boxes, the application-wide handler, the window base class, backdrops,
// the wait window and the main window.
#include "aguarde.h"
#include "apoio.h"
#include "bancoteste.h"
#include "configuracao.h"
#include "erros.h"
#include "fundo.h"
#include "inicializacao.h"
#include "interacaogui.h"
#include "janelas.h"
#include "principal.h"
#include "tdm.h"
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// The icon starts as NoIcon, which none of the tests expects, so a box that was never seen can't
// pass the icon check.
struct Caixa {
    QString titulo, texto;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
};

// Answers the next message box with `botao`, keeping what it showed.
void respondeCaixa(Caixa &c, QMessageBox::StandardButton botao)
{
    // Has to be armed before the call that opens the box, since that call doesn't return until the
    // box is answered. The lambda keeps a reference to `c`, so `c` must live until then.
    quandoModal([&c, botao](QWidget *m) {
        auto *box = qobject_cast<QMessageBox *>(m);
        ASSERT_NE(box, nullptr);
        c.titulo = box->windowTitle();
        c.texto = box->text();
        c.icone = box->icon();
        // The click ends the box, so title, text and icon are copied first.
        box->button(botao)->click();
    });
}
}

TEST(InteracaoGui, CaixasComTituloIconeEQuebrasDeLinha)
{
    InteracaoGui gui;
    struct Caso {
        TipoMensagem tipo;
        QMessageBox::Icon icone;
    };
    for (const Caso &caso : {Caso{TipoMensagem::Informacao, QMessageBox::Information}, Caso{TipoMensagem::Aviso, QMessageBox::Warning},
                             Caso{TipoMensagem::Erro, QMessageBox::Critical}}) {
        Caixa c;
        respondeCaixa(c, QMessageBox::Ok);
        // The message separates its lines with a carriage return and the box must show a line
        // feed, as the text check below requires.
        gui.mensagem(QStringLiteral("Primeira linha\rSegunda linha"), caso.tipo, QStringLiteral("Atenção"));
        EXPECT_EQ(c.titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(c.texto, QStringLiteral("Primeira linha\nSegunda linha"));
        EXPECT_EQ(c.icone, caso.icone);
    }
    Caixa c;
    respondeCaixa(c, QMessageBox::Yes);
    EXPECT_TRUE(gui.confirma(QStringLiteral("Continuar?"), QStringLiteral("Pergunta")));
    EXPECT_EQ(c.titulo, QStringLiteral("Pergunta"));
    // One call answers one box, so the answer is armed again for the second question; `c` is
    // simply overwritten.
    respondeCaixa(c, QMessageBox::No);
    EXPECT_FALSE(gui.confirma(QStringLiteral("Continuar?"), QStringLiteral("Pergunta")));
}

TEST(InteracaoGui, VersaoRecusadaMostraACaixaETerminaSemJanela)
{
    BancoTeste b;
    b.executa(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 19248"));
    InteracaoGui gui;
    // The interaction is set for the whole process, so whatever the startup says goes to real
    // boxes instead of a recorder.
    defineInteracao(&gui);
    Caixa c;
    respondeCaixa(c, QMessageBox::Ok);
    // The exception comes out only after the box has been answered, so `c` is already filled when
    // the checks below read it. Script 19248 is one short of the required 19249.
    EXPECT_THROW(IniciaSistema(b.pasta(), {}), ErroFinalizacao);
    // `gui` is a local and is destroyed before `b`, so the process-wide pointer has to leave it
    // before the test returns.
    defineInteracao(&b.dito);
    EXPECT_EQ(c.titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(c.icone, QMessageBox::Information);
    EXPECT_EQ(c.texto, QStringLiteral("Para utilizar essa versão do Vodiver URI! É necessário ATUALIZAR O TABDEF no mínimo para o script 19249 !\n"
                                      "O script atual do seu banco de dados é 19248.\nO módulo será finalizado!"));
}

TEST(InteracaoGui, ErroQueEscapaDeUmEventoVaiAoTratadorGeral)
{
    InteracaoGravada dito;
    defineInteracao(&dito);
    QPushButton botao(QStringLiteral("falha"));
    // The slot throws while Qt is delivering the click. The error has to be caught at application
    // level, otherwise it would come out of mouseClick and end the test there.
    QObject::connect(&botao, &QPushButton::clicked, [] { throw ErroApp(QStringLiteral("disco cheio")); });
    botao.show();
    QTest::mouseClick(&botao, Qt::LeftButton);
    // `dito` is a local of this test, so the process-wide pointer is cleared before it goes out of
    // scope.
    defineInteracao(nullptr);
    ASSERT_EQ(dito.itens.size(), 1);
    // The recorder sees the text with its carriage return; the change to a line feed belongs to
    // the message box, as the first test of the boxes shows.
    EXPECT_EQ(dito.itens[0].texto, QStringLiteral("O seguinte erro ocorreu...\rErro:disco cheio"));
    EXPECT_TRUE(botao.isVisible()); // the program goes on
}

// ---------------------------------------------------------------- window base class

namespace {
// A window built on TForm, with one edit whose name the test chooses and another that serves as
// control. Q_OBJECT gives it a class name of its own, which is the name the telemetry hook is
// expected to report.
class JanelaComVinculo : public TForm<DialogoVolma> {
    Q_OBJECT
public:
    explicit JanelaComVinculo(const QString &nomeEdit)
    {
        // The control: its name doesn't match, so its length limit must stay as Qt sets it.
        auto *outro = new QLineEdit(this);
        outro->setObjectName(QStringLiteral("edOutro"));
        edit = new QLineEdit(this);
        edit->setObjectName(nomeEdit);
        edit->move(0, 30);
    }
    // Owned by the window through Qt's parent link; valid only while the window lives.
    QLineEdit *edit;
};
}

TEST(JanelaBase, EditDoVinculoAceitaQuatroCaracteresETelemetriaSoDasJanelasDeTrabalho)
{
    QStringList vistas;
    // Each entry joins page and title with a bar, so a single list comparison checks both values,
    // their order and their number. The lambda holds a reference to `vistas`.
    JanelaBase::defineGanchoTelemetria([&](const QString &pagina, const QString &titulo) { vistas << pagina + u'|' + titulo; });

    // The two names agree in their first eight letters except for case, and the second goes on
    // after them, so neither case nor a longer name may prevent the match.
    for (const QString &nome : {QStringLiteral("EDVINCOD"), QStringLiteral("edVinCodigo")}) {
        JanelaComVinculo j(nome);
        j.show();
        j.edit->setFocus();
        // Types six characters, of which the first four must remain. Going through key events
        // tests the limit as a user meets it, because setText isn't involved.
        QTest::keyClicks(j.edit, QStringLiteral("123456"));
        EXPECT_EQ(j.edit->text(), QStringLiteral("1234")) << qPrintable(nome);
        // 32767 is the default maximum length of a QLineEdit, so this value means untouched.
        EXPECT_EQ(j.findChild<QLineEdit *>(QStringLiteral("edOutro"))->maxLength(), 32767);
    }
    // A window of the plain class gets nothing.
    DialogoVolma simples;
    // The edit has a matching name, but its window derives from DialogoVolma directly and not
    // through TForm, so the name alone must not bring the limit.
    auto *ed = new QLineEdit(&simples);
    ed->setObjectName(QStringLiteral("EDVINCOD"));
    simples.show();
    EXPECT_EQ(ed->maxLength(), 32767);
    // The wait window is excluded from telemetry, and so are the classes of the setting.
    { AguardeEscopo a; }
    // The class under test comes second, after a comma and a space, so the list has to be split
    // and the space ignored for the exclusion to work.
    configuracao().define(QString::fromLatin1(Config::JanelasSemTelemetria), QStringLiteral("TFrmOutroModulo, JanelaComVinculo"));
    {
        JanelaComVinculo j(QStringLiteral("EDTVC"));
        j.show();
    }
    configuracao().define(QString::fromLatin1(Config::JanelasSemTelemetria), QString());
    // The hook refers to the local `vistas`, so it must be gone before the test returns; a window
    // shown by a later test would otherwise write to a dead list.
    JanelaBase::defineGanchoTelemetria({});
    // Just the two windows of the loop appear. The plain dialog, the wait window and the excluded
    // third window added nothing.
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("JanelaComVinculo|JanelaComVinculo"), QStringLiteral("JanelaComVinculo|JanelaComVinculo")}));
}

// ---------------------------------------------------------------- backdrops

namespace {
// A dialog that runs `acao` once it is on screen.
class DialogoAoMostrar : public DialogoVolma {
public:
    // May be left empty, in which case showing the dialog does nothing more.
    std::function<void()> acao;

protected:
    void showEvent(QShowEvent *e) override
    {
        DialogoVolma::showEvent(e);
        // The zero timer lets the show event finish first, so the action runs from the event loop
        // and may close the dialog or open another. With the dialog as context, the call is
        // dropped if the dialog is gone by then.
        if (acao) QTimer::singleShot(0, this, acao);
    }
};

// Opens the next level from inside the presented window, down to a sixth request.
int abreNivel(int nivel, QList<int> &devolvidos, int &niveisNoFundo, bool &sextoMostrado)
{
    // Lives on the stack of this call, which stays in MostraComFundo until the window is done, so
    // the references held by the lambda remain valid.
    DialogoAoMostrar d;
    d.acao = [&, nivel] {
        if (nivel < 5) {
            // The inner call returns only when all deeper windows are done, so the deepest result
            // is stored first. Prepending then leaves the list in level order: 0, then 15 before
            // it, and so on up to 11.
            devolvidos.prepend(abreNivel(nivel + 1, devolvidos, niveisNoFundo, sextoMostrado));
        } else {
            // Read at level 5, when each outer level is still waiting for its inner one, so all
            // five backdrops are in use.
            niveisNoFundo = TFrmFundo::niveisEmUso();
            DialogoAoMostrar sexto;
            sexto.acao = [&] { sextoMostrado = true; };
            // Must return at once without showing the dialog: its action would set
            // `sextoMostrado`, and nothing in that action closes it.
            devolvidos.prepend(MostraComFundo(&sexto));
        }
        // Gives each level a result of its own, for example 13 at level 3, so a result handed to
        // the wrong level would show up in the list.
        d.done(10 + nivel);
    };
    return MostraComFundo(&d);
}
}

TEST(Fundo, CincoNiveisESextoPedidoDevolveZero)
{
    QList<int> devolvidos;
    int niveis = 0;
    bool sextoMostrado = false;
    // The result of level 1 is added here, because abreNivel stores only the results of the levels
    // below its own.
    devolvidos.prepend(abreNivel(1, devolvidos, niveis, sextoMostrado));
    EXPECT_EQ(niveis, 5);
    EXPECT_FALSE(sextoMostrado);
    // Each level returns its window's modal result; the sixth request returns 0.
    EXPECT_EQ(devolvidos, (QList<int>{11, 12, 13, 14, 15, 0}));
    EXPECT_EQ(TFrmFundo::niveisEmUso(), 0);
}

TEST(Fundo, NaoFechaSozinhoECancelarDaJanelaDevolveCancelar)
{
    DialogoAoMostrar d;
    bool fundoFicou = false;
    d.acao = [&] {
        // MostraComFundo doesn't hand out its backdrop, so the test finds it among the top-level
        // windows of the application.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TFrmFundo *>(w); f && f->isVisible()) {
                f->close(); // Alt+F4 on the backdrop
                fundoFicou = f->isVisible();
            }
        // Sent after the attempt on the backdrop. It rejects the dialog, which lets MostraComFundo
        // return; without it the test would wait forever.
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    EXPECT_EQ(MostraComFundo(&d), Resultado::Cancelar);
    EXPECT_TRUE(fundoFicou);
}

// ---------------------------------------------------------------- wait window

TEST(Aguarde, BarraSoComTag99EMaximoMaiorQueUmCursorETeclas)
{
    struct Caso {
        int tag, maximo;
        bool barra;
    };
    // The bar needs both conditions. Tag 99 with maximum 10 shows it, while a maximum of 1 or a
    // tag of 0 hides it even when the other value fits.
    for (const Caso &c : {Caso{99, 10, true}, Caso{99, 1, false}, Caso{0, 10, false}}) {
        TfrmAguardeVista a;
        // Tag and maximum are set before show, so that both are known when the window appears.
        a.defineTag(c.tag);
        a.barra()->setMaximum(c.maximo);
        a.show();
        EXPECT_EQ(a.barra()->isVisible(), c.barra) << c.tag << " " << c.maximo;
        EXPECT_EQ(a.lblTitulo()->text(), QStringLiteral("Aguarde..."));
        // An assertion and not an expectation, because the next line dereferences the pointer.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        a.hide();
        // Qt keeps override cursors on a stack, so a null pointer here proves that the one set on
        // show was taken off again.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The run's messages and progress reach the open wait window through the interaction.
    InteracaoGui gui;
    {
        // The wait window exists for the length of this block. Its end is what the null checks
        // after the block rely on.
        AguardeEscopo escopo;
        EXPECT_EQ(TfrmAguardeVista::atual(), escopo.janela());
        gui.aguarde(QStringLiteral("Gerando arquivo: EMPENHO.TXT..."));
        gui.progresso(3, 29);
        EXPECT_EQ(escopo.janela()->lblMensagem()->text(), QStringLiteral("Gerando arquivo: EMPENHO.TXT..."));
        EXPECT_TRUE(escopo.janela()->barra()->isVisible());
        EXPECT_EQ(escopo.janela()->barra()->value(), 3);
        // Esc, which would reject an ordinary dialog, must leave the wait window open during a
        // run.
        QTest::keyClicks(escopo.janela(), QStringLiteral("\x1b"));
        EXPECT_TRUE(escopo.janela()->isVisible());
        // A message during the run is not hidden behind the wait window.
        bool aguardeVisivel = true;
        // The flag starts as true, so the check further down fails if this callback never ran, and
        // not only if the wait window stayed in view.
        quandoModal([&](QWidget *m) {
            aguardeVisivel = escopo.janela()->isVisible();
            static_cast<QMessageBox *>(m)->accept();
        });
        // Returns after the callback has accepted the box. The wait window is hidden just while
        // the box is open and must be back afterwards.
        gui.mensagem(QStringLiteral("Arquivo gerado."), TipoMensagem::Informacao, QStringLiteral("Atenção"));
        EXPECT_FALSE(aguardeVisivel);
        EXPECT_TRUE(escopo.janela()->isVisible());
    }
    EXPECT_EQ(TfrmAguardeVista::atual(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    gui.aguarde(QStringLiteral("sem janela")); // nothing open: nothing happens
    EXPECT_FALSE(gui.pararSolicitado());
    // The stop request is kept as a state of `gui`: clear before this call, set after it, and
    // readable with no wait window open.
    gui.solicitaParada();
    EXPECT_TRUE(gui.pararSolicitado());
}

// ---------------------------------------------------------------- main window

namespace {
// A work window standing in for the windows of later features.
class JanelaDeTrabalho : public QWidget {
public:
    // The counters belong to the caller and are held by reference, so they can still be read after
    // the window has been deleted.
    JanelaDeTrabalho(const QString &nome, int &vivas, int &fechadas) : m_vivas(vivas), m_fechadas(fechadas)
    {
        // The name tells the tests which of the registered windows the main window opened.
        setObjectName(nome);
        ++m_vivas;
        campo = new QLineEdit(this);
        campo->setObjectName(QStringLiteral("edCampo"));
    }
    // Counts destruction apart from closing, so a window that was closed but never deleted, or
    // deleted without being closed, can be told from a proper end.
    ~JanelaDeTrabalho() override { --m_vivas; }
    QLineEdit *campo;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++m_fechadas; // where a work window keeps its settings
        QWidget::closeEvent(e);
    }

private:
    int &m_vivas;
    int &m_fechadas;
};

// Sets up the database, the user and two registered work windows, then shows the main window. The
// order matters: the user and the factories are in place before the window is built, because its
// panels and buttons depend on them.
struct Principal {
    explicit Principal(const ContextoUsuario &u = {})
    {
        dm = b.abreTdm();
        dm->usuario = u;
        // The factory captures `this` to reach the counters, so it must not stay in the
        // process-wide registry longer than this object.
        Janelas::registra(QStringLiteral("TfrmGeraArquivoTXT"),
                          [this](Tdm &, QWidget *) { return new JanelaDeTrabalho(QStringLiteral("siapc"), vivas, fechadas); });
        Janelas::registra(QStringLiteral("TFrmRelEnsino"),
                          [this](Tdm &, QWidget *) { return new JanelaDeTrabalho(QStringLiteral("ensino"), vivas, fechadas); });
        janela = std::make_unique<TFrmPrincipalRS>(*dm);
        janela->show();
    }
    ~Principal()
    {
        // The main window goes first, while the counters used by its work windows still exist.
        // After that the factories can be removed, and later tests start without them.
        janela.reset();
        Janelas::remove(QStringLiteral("TfrmGeraArquivoTXT"));
        Janelas::remove(QStringLiteral("TFrmRelEnsino"));
    }
    // Presses a button of the side bar as a user would. Its group is opened first, since a button
    // in a closed group isn't on screen.
    void clica(const QString &botao)
    {
        QPushButton *b = janela->botao(botao);
        janela->barra()->alterna(janela->barra()->grupoDoBotao(b));
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        // processEvents doesn't carry out deleteLater, so the pending deletions are delivered by
        // hand. Without this, `vivas` would still count a window that was already replaced.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Members are destroyed in reverse order, so the Tdm is released while the database it was
    // opened from is still there.
    BancoTeste b;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TFrmPrincipalRS> janela;
    int vivas = 0;
    int fechadas = 0;
};
}

TEST(Principal, GruposBotoesDicasEBarraDeStatus)
{
    Principal p;
    TFrmPrincipalRS &j = *p.janela;
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Tribunal de Contas do Estado"));
    // Tests the one flag, since a window state can combine several.
    EXPECT_TRUE(j.windowState() & Qt::WindowMaximized);

    QStringList grupos;
    for (int i = 0; i < j.barra()->quantidade(); ++i) grupos << j.barra()->cabecalho(i)->text();
    EXPECT_EQ(grupos, (QStringList{QStringLiteral("S I A P C "), QStringLiteral("L I C I T A C O N"), QStringLiteral("R E L A C I O N A M E N T O"),
                                   QStringLiteral("C O N F I G U R A Ç Ã O"), QStringLiteral("C A D A S T R O"), QStringLiteral("R E L A T Ó R I O S")}));
    // All closed at start; at most one open.
    EXPECT_EQ(j.barra()->grupoAberto(), -1);
    // Opens group 2; the click on header 5 then moves the opening there, and a second click on the
    // same header leaves none open, reported as -1.
    QTest::mouseClick(j.barra()->cabecalho(2), Qt::LeftButton);
    EXPECT_EQ(j.barra()->grupoAberto(), 2);
    QTest::mouseClick(j.barra()->cabecalho(5), Qt::LeftButton);
    EXPECT_EQ(j.barra()->grupoAberto(), 5);
    EXPECT_FALSE(j.barra()->conteudo(2)->isVisible());
    QTest::mouseClick(j.barra()->cabecalho(5), Qt::LeftButton);
    EXPECT_EQ(j.barra()->grupoAberto(), -1);

    QStringList textos;
    // Buttons are looked up by name because the captions aren't unique: "Gerar Arquivos" stands in
    // two groups.
    for (const auto &b : TFrmPrincipalRS::botoes()) textos << j.botao(b.nome)->text();
    EXPECT_EQ(textos, (QStringList{"Gerar Arquivos", "Gerar Arquivos", "Orgãos", " Unid. Medida", "Unid. Orçam. Entidades", "Unid. Orçam. Receitas",
                                   "Parâmetros", "Sequência Contábil", "Arq. Suplementares", "LC 101", "Ensino", "Saúde", "Outros"}));
    // A window that has landed opens with its hint; the others are disabled and say why.
    EXPECT_TRUE(j.botao(QStringLiteral("btnGerarSiapc"))->isEnabled());
    EXPECT_EQ(j.botao(QStringLiteral("btnGerarSiapc"))->toolTip(), QStringLiteral("Gerar Arquivos para o SIAPC"));
    // The fixture registers no window for this button, unlike the export button checked just
    // above.
    EXPECT_FALSE(j.botao(QStringLiteral("btnGerarLicitacon"))->isEnabled());
    EXPECT_EQ(j.botao(QStringLiteral("btnGerarLicitacon"))->toolTip(), QStringLiteral("Disponível em uma próxima versão"));

    EXPECT_EQ(j.painel(0)->text(), QStringLiteral("2024"));
    EXPECT_EQ(j.painel(1)->text(), QStringLiteral("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES"));
    // The default user has no login, so this panel stays empty; the next test fills it.
    EXPECT_EQ(j.painel(2)->text(), QString());
    EXPECT_EQ(j.painel(3)->text(), QStringLiteral("Versão : 1.0.0.1"));
    const int larguras[] = {70, 300, 130, 130, 200};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(j.painel(i)->width(), larguras[i]);
    j.grab().save(QStringLiteral("principal.png"));
}

TEST(Principal, BotaoParametrosSoParaQuemPodeAlterar)
{
    struct Caso {
        ContextoUsuario u;
        bool visivel;
    };
    // The first user, the one with "2" in the fourth field, is the only one of the four who must
    // not see the button.
    const QList<Caso> casos = {
        {{{}, QStringLiteral("ana"), QStringLiteral("ANA"), QStringLiteral("2"), {}}, false},
        {{{}, QStringLiteral("ana@prefeitura.gov.br"), QStringLiteral("ANA"), QStringLiteral("3"), {}}, true},
        {{{}, QStringLiteral("master"), QStringLiteral("MASTER"), QStringLiteral("5"), {}}, true},
        {{{}, QStringLiteral("joao"), QStringLiteral("JOAO"), QStringLiteral("1"), {}}, true},
    };
    for (const Caso &c : casos) {
        Principal p(c.u);
        // Group 3 has to be open first: isVisible is false for a widget inside a hidden parent,
        // which would hide the difference between the users.
        p.janela->barra()->alterna(3);
        EXPECT_EQ(p.janela->botao(QStringLiteral("btnParametros"))->isVisible(), c.visivel) << qPrintable(c.u.login);
        EXPECT_EQ(p.janela->painel(2)->text(), c.u.login); // who works, in the panel the frame leaves free
        // Fails only if the button is hidden while still enabled.
        EXPECT_TRUE(p.janela->botao(QStringLiteral("btnSequencia"))->isVisible() || !p.janela->botao(QStringLiteral("btnSequencia"))->isEnabled());
    }
}

TEST(Principal, UmaJanelaDeTrabalhoPorVezESair)
{
    Principal p;
    TFrmPrincipalRS &j = *p.janela;
    p.clica(QStringLiteral("btnGerarSiapc"));
    ASSERT_EQ(j.mdi()->subWindowList().size(), 1);
    EXPECT_EQ(j.mdi()->subWindowList().first()->widget()->objectName(), QStringLiteral("siapc"));
    EXPECT_TRUE(j.mdi()->subWindowList().first()->isMaximized());

    // "Ensino" while the export window is open closes the export window first.
    p.clica(QStringLiteral("btnEnsino"));
    ASSERT_EQ(j.mdi()->subWindowList().size(), 1);
    EXPECT_EQ(j.mdi()->subWindowList().first()->widget()->objectName(), QStringLiteral("ensino"));
    // One window alive and one closed: the export window went through its close event, where a
    // work window keeps its settings, and was then deleted.
    EXPECT_EQ(p.vivas, 1);
    EXPECT_EQ(p.fechadas, 1);

    // "Sair" closes only the child; a second "Sair" ends the program.
    QTest::mouseClick(j.btnSair(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(j.mdi()->subWindowList().isEmpty());
    EXPECT_EQ(p.vivas, 0);
    EXPECT_TRUE(j.isVisible());
    // With no work window left, the same button now closes the main window.
    QTest::mouseClick(j.btnSair(), Qt::LeftButton);
    EXPECT_FALSE(j.isVisible());
}

TEST(Principal, JanelaQueSeFechaLevaSeuQuadroEEscFechaSoAJanelaDeTrabalho)
{
    Principal p;
    TFrmPrincipalRS &j = *p.janela;
    p.clica(QStringLiteral("btnGerarSiapc"));
    ASSERT_EQ(j.mdi()->subWindowList().size(), 1);
    // Closes the inner widget and not its MDI frame; the frame must follow, otherwise an empty
    // subwindow would stay in the list.
    j.mdi()->subWindowList().first()->widget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(j.mdi()->subWindowList().isEmpty());
    EXPECT_EQ(p.vivas, 0);

    // Esc in a work window closes that window only; Esc in the main window then ends the program.
    p.clica(QStringLiteral("btnEnsino"));
    // The export window above has already been counted, so the check compares with this value and
    // not with zero.
    const int fechadasAntes = p.fechadas;
    // The cast holds because the fixture registers JanelaDeTrabalho for both buttons used here.
    auto *trabalho = static_cast<JanelaDeTrabalho *>(j.mdi()->subWindowList().first()->widget());
    trabalho->campo->setFocus();
    // The key is sent to the field, as when a user is typing. It must close the work window and
    // stop there; if it went on to the main window, that one would close too.
    QTest::keyClick(trabalho->campo, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(p.fechadas, fechadasAntes + 1);
    EXPECT_EQ(p.vivas, 0);
    EXPECT_TRUE(j.mdi()->subWindowList().isEmpty());
    EXPECT_TRUE(j.isVisible());
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
}

#include "test_shell.moc"
