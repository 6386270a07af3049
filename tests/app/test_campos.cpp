// The entity and group fields and their search windows, over the demo municipality.
#include "apoio.h"
#include "bancoteste.h"
#include "campos.h"
#include "campovalor.h"
#include "conexao.h"
#include "pesquisa.h"
#include "tdm.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// A window holding the field between two other edits, as the work windows do.
struct Janela {
    // The children are created in the order antes, campo, grupo, depois, which is also Qt's
    // default tab order. Tab therefore leads from the entity to the group and from the group to
    // depois, and the focus checks rely on it.
    explicit Janela(Conexao *c, VarianteCampo v = VarianteCampo::Exportacao)
    {
        antes = new QLineEdit(&w);
        antes->setObjectName(QStringLiteral("antes"));
        campo = new CampoEmpresa(v, &w);
        // The pointer may be null: the keyboard test uses the fields without a connection.
        campo->defineConexao(c);
        grupo = new CampoGrupo(&w);
        grupo->defineConexao(c);
        depois = new QLineEdit(&w);
        depois->setObjectName(QStringLiteral("depois"));
        auto *l = new QVBoxLayout(&w);
        l->addWidget(antes);
        l->addWidget(campo);
        l->addWidget(grupo);
        l->addWidget(depois);
        w.show();
        w.activateWindow();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a constructor. The
        // window must be active for focus changes to reach the fields as events.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Types into an edit and leaves it with Tab.
    void digitaESai(QLineEdit *ed, const QString &texto)
    {
        ativa();
        ed->setFocus();
        // keyClicks() adds to the text already there, so a second use on the same field needs it
        // emptied first.
        ed->clear();
        QTest::keyClicks(ed, texto);
        // Tab makes the field check its text. If that opens a modal search, the call returns after
        // the search closed, so the caller can check the result at once.
        QTest::keyClick(ed, Qt::Key_Tab);
    }
    // The window active again (after a modal window closed), as the user would find it.
    void ativa()
    {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The window owns the fields through the parent given to each, so the raw pointers below are
    // never deleted here and are valid as long as w lives.
    QWidget w;
    QLineEdit *antes, *depois;
    CampoEmpresa *campo;
    CampoGrupo *grupo;
};

// What a test learns about a search that opened. The starting values mean that none did: aberta is
// false and linhas holds -1, which no row count can be.
struct Pesquisa {
    bool aberta = false;
    int linhas = -1;
    QString titulo;
};

// Answers the next search: chooses `linha` (OK) or cancels when `linha` < 0.
void respondePesquisa(Pesquisa &p, int linha)
{
    // p is captured by reference and must still exist when the search opens; linha is copied,
    // because the parameter is gone by then.
    quandoModal([&p, linha](QWidget *m) {
        // The base class serves both the entity search and the group search.
        auto *s = qobject_cast<PesquisaBase *>(m);
        ASSERT_NE(s, nullptr);
        p.aberta = true;
        // Recorded before the answer is given, so a cancelled search also reports its rows and
        // title.
        p.linhas = s->modelo()->rowCount();
        p.titulo = s->windowTitle();
        if (linha < 0) {
            s->reject();
            return;
        }
        s->grade()->selectRow(linha);
        // Double-clicking a row acts as OK.
        const QModelIndex i = s->modelo()->index(linha, 1);
        // A real double-click: press, release, double-click, release.
        QWidget *v = s->grade()->viewport();
        // visualRect() gives viewport coordinates, which is why the mouse events go to the
        // viewport and not to the grid itself.
        const QPoint ponto = s->grade()->visualRect(i).center();
        QTest::mousePress(v, Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(v, Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(v, Qt::LeftButton, {}, ponto);
        QTest::mouseRelease(v, Qt::LeftButton, {}, ponto);
    });
}
}

// Blanks count as no code: the name is cleared, no query is made and the focus moves on. The proof
// is a connection that cannot work.
TEST(CampoEmpresa, CodigoDeBrancosLimpaONomeSemConsultar)
{
    Conexao inacessivel(QStringLiteral("Inacessivel"));
    inacessivel.defineBanco(QStringLiteral("/nao/existe/BRUM.FDB")); // any query would fail
    for (VarianteCampo v : {VarianteCampo::Exportacao, VarianteCampo::Relatorio}) {
        Janela j(&inacessivel, v);
        // An old name is put in first, since clearing an empty label would prove nothing.
        j.campo->lblNome()->setText(QStringLiteral("NOME ANTERIOR"));
        QSignalSpy limpa(j.campo, &CampoEmpresa::empresaLimpa);
        j.digitaESai(j.campo->edEmpresa(), QStringLiteral("   "));
        EXPECT_EQ(j.campo->lblNome()->text(), QString());
        EXPECT_EQ(limpa.count(), 1);
        EXPECT_EQ(j.w.focusWidget(), j.grupo->edgrupo());
    }
    // The group field follows the same rule, tried in a window of its own.
    Janela j(&inacessivel);
    j.grupo->LBLGRUPO()->setText(QStringLiteral("GRUPO ANTERIOR"));
    j.digitaESai(j.grupo->edgrupo(), QStringLiteral("  "));
    EXPECT_EQ(j.grupo->LBLGRUPO()->text(), QString());
}

// Contrasts an entity that passes with one whose type is missing. Both show their name, but
// empresaValidada is emitted for the first alone, so a window that hangs its next step on that
// signal stops at the second.
TEST(CampoEmpresa, CodigoExistenteMostraONomeEAvisaEntidadeSemTipo)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    Janela j(&dm->conexao());
    QSignalSpy validada(j.campo, &CampoEmpresa::empresaValidada);
    j.digitaESai(j.campo->edEmpresa(), QStringLiteral("2"));
    // The expected name is read from the database and not written here, so the test follows the
    // demo data.
    EXPECT_EQ(j.campo->lblNome()->text(), b.escalar(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 2")).toString());
    // Fatal, because first() below needs a recorded signal.
    ASSERT_EQ(validada.count(), 1);
    EXPECT_EQ(validada.first().first().toInt(), 2);
    EXPECT_TRUE(b.dito.itens.isEmpty());

    b.executa(QStringLiteral("UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 3"));
    j.digitaESai(j.campo->edEmpresa(), QStringLiteral("3"));
    EXPECT_EQ(validada.count(), 1); // the window's follow-up does not run
    // The refused code and its name stay on screen, unlike in the register window, where the same
    // problem ends the edit and brings the old entity back.
    EXPECT_EQ(j.campo->edEmpresa()->text(), QStringLiteral("3"));
    EXPECT_FALSE(j.campo->lblNome()->text().isEmpty());
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(b.dito.itens[0].titulo, QStringLiteral("Geração de Arquivos Texto Interrompido!!!"));
    EXPECT_EQ(b.dito.itens[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(b.dito.itens[0].texto, QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu "
                                                    "\"Cadastro Auxiliares\" - \"14-Entidades Contábeis\" - \"TIPO DE ENTIDADE\""));
}

// An unknown code gives one message and one search, and cancelling that search must not trap the
// user in the field. Both variants are tried because they leave different text behind, then the
// group field.
TEST(CampoEmpresa, CodigoDesconhecidoDizQueNaoExisteOferecePesquisaENaoPrendeOFoco)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    struct Caso {
        VarianteCampo v;
        QString ficaNoCampo;
    };
    // With 77 typed and the search cancelled, Exportacao empties the field and Relatorio keeps 77.
    // The name label ends up empty in both.
    for (const Caso &c : {Caso{VarianteCampo::Exportacao, QString()}, Caso{VarianteCampo::Relatorio, QStringLiteral("77")}}) {
        // The recorder outlives the pass, so the previous pass's message must go before counting
        // to one again.
        b.dito.itens.clear();
        Janela j(&dm->conexao(), c.v);
        Pesquisa p;
        // Prepared before the typing: the search opens during the Tab in digitaESai, which would
        // otherwise wait for an answer.
        respondePesquisa(p, -1);
        j.digitaESai(j.campo->edEmpresa(), QStringLiteral("77"));
        ASSERT_EQ(b.dito.itens.size(), 1);
        EXPECT_EQ(b.dito.itens[0].texto, QStringLiteral("Entidade 77 não encontrada."));
        EXPECT_TRUE(p.aberta);
        EXPECT_EQ(p.titulo, QStringLiteral("Pesquisa de Empresas"));
        EXPECT_EQ(p.linhas, 4);
        EXPECT_EQ(j.campo->edEmpresa()->text(), c.ficaNoCampo);
        EXPECT_EQ(j.campo->lblNome()->text(), QString());
        // Cancelling leaves the user where they were going.
        EXPECT_EQ(j.w.focusWidget(), j.grupo->edgrupo());

        // Back in the field and out again with the same code: nothing opens, the focus moves
        // on (a search left open here would hang the test).
        j.ativa();
        j.campo->edEmpresa()->setFocus();
        QTest::keyClick(j.campo->edEmpresa(), Qt::Key_Tab);
        // Still the single message of the first attempt. For Relatorio the field still holds 77,
        // so the same unknown code is not reported again on a second exit.
        EXPECT_EQ(b.dito.itens.size(), 1);
        EXPECT_EQ(j.w.focusWidget(), j.grupo->edgrupo());

        // Corrected, the field takes the code.
        j.digitaESai(j.campo->edEmpresa(), QStringLiteral("2"));
        // The earlier refusal leaves nothing behind: a known code typed afterwards is looked up as
        // usual.
        EXPECT_FALSE(j.campo->lblNome()->text().isEmpty());
        EXPECT_EQ(j.w.focusWidget(), j.grupo->edgrupo());
    }
    // The group says so in its own words.
    b.dito.itens.clear();
    Janela j(&dm->conexao());
    Pesquisa p;
    respondePesquisa(p, -1);
    j.digitaESai(j.grupo->edgrupo(), QStringLiteral("55"));
    EXPECT_TRUE(p.aberta);
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(b.dito.itens[0].texto, QStringLiteral("Grupo 55 não encontrado."));
    // After the group the next field is depois, so here too the focus went where Tab was leading.
    EXPECT_EQ(j.w.focusWidget(), j.depois);
}

// A choice made in the search fills code and name and returns to the field; the report variant
// then also offers the entity's name, CGC and address to its window.
TEST(CampoEmpresa, PesquisaEscolheAEntidadeERelatorioLeNomeCnpjEEndereco)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    Janela j(&dm->conexao(), VarianteCampo::Relatorio);
    Pesquisa p;
    // Rows count from 0, so 2 is the third row, expected to hold entity 3.
    respondePesquisa(p, 2); // the third entity
    QTest::mouseClick(j.campo->btnEntidade(), Qt::LeftButton);
    EXPECT_EQ(j.campo->edEmpresa()->text(), QStringLiteral("3"));
    const QString nome3 = b.escalar(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 3")).toString();
    EXPECT_EQ(j.campo->lblNome()->text(), nome3);
    EXPECT_EQ(j.w.focusWidget(), j.campo->edEmpresa());

    // The modal search took the activation away, and the Tab below has to reach an active window.
    j.ativa();
    QTest::keyClick(j.campo->edEmpresa(), Qt::Key_Tab);
    EXPECT_EQ(j.campo->nome(), nome3);
    // Expected values come straight from the entity's row, so a field read from the wrong column
    // would differ.
    EXPECT_EQ(j.campo->cgc(), b.escalar(QStringLiteral("SELECT CGC FROM TABEMPRESA WHERE EMPRESA = 3")).toString());
    EXPECT_EQ(j.campo->endereco(), b.escalar(QStringLiteral("SELECT ENDERECO FROM TABEMPRESA WHERE EMPRESA = 3")).toString());
}

TEST(CampoEmpresa, EnterESetasMovemOFoco)
{
    // No connection is needed: the field stays empty, so leaving it has nothing to look up and the
    // focus alone is tested.
    Janela j(nullptr);
    j.campo->edEmpresa()->setFocus();
    struct Caso {
        Qt::Key tecla;
        QWidget *destino;
    };
    // Both Enter keys and Down go forward to the group, Up goes back to the edit before the
    // entity.
    for (const Caso &c : {Caso{Qt::Key_Return, j.grupo->edgrupo()}, Caso{Qt::Key_Enter, j.grupo->edgrupo()}, Caso{Qt::Key_Down, j.grupo->edgrupo()},
                          Caso{Qt::Key_Up, j.antes}}) {
        // Each key starts from the entity field again, because the previous one moved the focus
        // away.
        j.campo->edEmpresa()->setFocus();
        QTest::keyClick(j.campo->edEmpresa(), c.tecla);
        EXPECT_EQ(j.w.focusWidget(), c.destino) << c.tecla;
    }
}

// First a known and an unknown group in the field, then the same code 7 after it has been added to
// the table. The row count seen by the first search is the base for the later checks.
TEST(CampoGrupo, GrupoDesconhecidoLimpaEUmGrupoNovoApareceNaProximaPesquisa)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    Janela j(&dm->conexao());
    QSignalSpy validado(j.grupo, &CampoGrupo::grupoValidado);
    j.digitaESai(j.grupo->edgrupo(), QStringLiteral("1"));
    EXPECT_EQ(j.grupo->LBLGRUPO()->text(), QStringLiteral("MUNICÍPIO DE TRÊS ÁRVORES - CONSOLIDADO"));
    EXPECT_EQ(validado.count(), 1);

    Pesquisa p1;
    // Group 7 does not exist yet, so leaving the field opens this search, which is cancelled.
    respondePesquisa(p1, -1);
    j.digitaESai(j.grupo->edgrupo(), QStringLiteral("7"));
    EXPECT_TRUE(p1.aberta);
    EXPECT_EQ(p1.titulo, QStringLiteral("Entidades Contábeis Grupo"));
    EXPECT_EQ(j.grupo->edgrupo()->text(), QString());
    EXPECT_EQ(j.grupo->LBLGRUPO()->text(), QString());

    // A group created in the suite meanwhile; the same search window reopens its data.
    b.executa(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (7, 'SAÚDE E PREVIDÊNCIA')"));
    // This one object is run twice: cancelled the first time, then accepted, so a cancelled run
    // must not spoil the next.
    TFLocalizaEmpGrupo busca(dm->conexao());
    Pesquisa p2;
    respondePesquisa(p2, -1);
    busca.exec();
    // With N rows in the first search there are now N + 1.
    EXPECT_EQ(p2.linhas, p1.linhas + 1);
    Pesquisa p3;
    // With N rows before, the index N is the row just added, which assumes that the list puts
    // group 7 last.
    respondePesquisa(p3, p1.linhas); // the new last row
    EXPECT_EQ(busca.exec(), Resultado::Ok);
    EXPECT_EQ(busca.GRUPO(), 7);
    EXPECT_EQ(busca.DESCRICAO(), QStringLiteral("SAÚDE E PREVIDÊNCIA"));
}

// Checks the painted result and not the style settings: colours are taken from a picture of the
// grid with the second row selected.
TEST(Pesquisa, LinhasListradasESelecionadaDestacada)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    TFrmPesquisaEmpresa s(dm->conexao());
    s.show();
    ASSERT_EQ(s.modelo()->rowCount(), 4);
    EXPECT_EQ(s.modelo()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ENTIDADE"));
    EXPECT_EQ(s.modelo()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
    EXPECT_EQ(s.btnOk()->text(), QStringLiteral("&Ok"));
    EXPECT_TRUE(s.btnOk()->isDefault());
    EXPECT_EQ(s.btnVoltar()->text(), QStringLiteral("&Voltar"));
    s.grade()->selectRow(1);
    const QImage img = s.grade()->viewport()->grab().toImage();
    // Takes the pixel 3 inside the right edge at half the row's height. Cell rectangles are in
    // viewport coordinates and the picture is of the viewport, so no offset is needed; the two
    // scales agree at a device pixel ratio of 1.
    auto cor = [&](int linha) {
        const QRect r = s.grade()->visualRect(s.modelo()->index(linha, 1));
        return QColor(img.pixel(r.right() - 3, r.center().y())); // a spot past the text
    };
    // Rows 0 and 2 share one colour and row 3 has the other, so the stripes alternate. Row 1 would
    // have the second stripe colour, but the selection colour replaces it.
    EXPECT_EQ(cor(0), QColor(239, 239, 230));
    EXPECT_EQ(cor(1), QColor(247, 222, 156));
    EXPECT_EQ(cor(2), QColor(239, 239, 230));
    EXPECT_EQ(cor(3), QColor(247, 247, 239));
    // Leaves the picture in the working directory so that the result can be looked at.
    img.save(QStringLiteral("pesquisa_empresa.png"));
}

// ---------------------------------------------------------------- money field

TEST(CampoValor, LeValoresComoOsBrasileirosDigitamERecusaOQueNaoEValor)
{
    // centavos is the amount expected in cents; nullopt means that the text must be refused.
    struct Caso {
        QString texto;
        std::optional<int64_t> centavos;
    };
    // A comma starts the cents, at most two digits, and points before it must mark groups of
    // three: 1.23,00 is refused. Without a comma, 35.000 is thirty-five thousand, while the point
    // in 1234.5 is decimal and gives 1234,50. Empty text is zero and outer spaces are ignored.
    const QList<Caso> casos = {
        {QStringLiteral("35.000,00"), 3500000},  {QStringLiteral("35000,00"), 3500000},  {QStringLiteral("35000"), 3500000},
        {QStringLiteral("35.000"), 3500000},     {QStringLiteral("1.234.567,8"), 123456780}, {QStringLiteral("1234.5"), 123450},
        {QStringLiteral("0,5"), 50},             {QStringLiteral(" -1.200,00 "), -120000}, {QStringLiteral(""), 0},
        {QStringLiteral("12,"), 1200},
        {QStringLiteral("12a.345,678"), std::nullopt}, {QStringLiteral("12.345,678"), std::nullopt},
        {QStringLiteral("1.23,00"), std::nullopt},     {QStringLiteral("1,000,00"), std::nullopt},
        {QStringLiteral("12.34.56"), std::nullopt},    {QStringLiteral("R$ 10"), std::nullopt},
        {QStringLiteral("--5"), std::nullopt},         {QStringLiteral("12345678901234"), std::nullopt},
    };
    for (const Caso &c : casos) {
        const auto v = leValorBR(c.texto);
        // Fatal, so that past this line the read value and the expected one are either both
        // present or both absent.
        ASSERT_EQ(v.has_value(), c.centavos.has_value()) << qPrintable(c.texto);
        if (v) {
            // raw() counts ten-thousandths, hence the factor 100 over cents: "0,5" is 50 cents and
            // 5000 raw.
            EXPECT_EQ(v->raw(), *c.centavos * 100) << qPrintable(c.texto);
        }
    }
    EXPECT_EQ(formataValorBR(Currency::fromRaw(350000000)), QStringLiteral("35.000,00"));
    // -12345678900 raw divided by 10000 is -1234567,89, shown with points between the thousands.
    EXPECT_EQ(formataValorBR(Currency::fromRaw(-12345678900)), QStringLiteral("-1.234.567,89"));
    EXPECT_EQ(formataValorBR(Currency::fromRaw(5000)), QStringLiteral("0,50"));
    EXPECT_EQ(formataValorBR(Currency()), QStringLiteral("0,00"));
}

// The field reformats a good value on leaving and keeps a bad one as typed. It complains once per
// bad text on leaving, but again whenever confere() is called.
TEST(CampoValor, AoSairMostraComSeparadoresOuAvisaUmaVezNomeandoOCampo)
{
    InteracaoGravada dito;
    // The recorder is a local object, so it is registered here and taken out again at the end,
    // before it goes out of scope.
    defineInteracao(&dito);
    QWidget w;
    auto *valor = new CampoValor(QStringLiteral("Janeiro"), &w);
    auto *outro = new QLineEdit(&w);
    auto *l = new QVBoxLayout(&w);
    l->addWidget(valor);
    l->addWidget(outro);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto digita = [&](const QString &t) {
        valor->setFocus();
        // Selecting the old text makes the typed keys replace it.
        valor->selectAll();
        QTest::keyClicks(valor, t);
        QTest::keyClick(valor, Qt::Key_Tab);
    };
    digita(QStringLiteral("35000"));
    EXPECT_EQ(valor->text(), QStringLiteral("35.000,00"));
    EXPECT_EQ(valor->valor(), Currency::fromInt(35000));
    EXPECT_TRUE(dito.itens.isEmpty());

    digita(QStringLiteral("12a.345,678"));
    EXPECT_EQ(valor->text(), QStringLiteral("12a.345,678")); // kept for the user to correct
    EXPECT_FALSE(valor->valido());
    ASSERT_EQ(dito.itens.size(), 1);
    // The message names the field by the label given to the constructor, here Janeiro.
    EXPECT_TRUE(dito.itens[0].texto.startsWith(QStringLiteral("\"12a.345,678\" não é um valor válido para Janeiro."))) << qPrintable(dito.itens[0].texto);
    EXPECT_EQ(w.focusWidget(), outro); // the focus is free
    // Through it again unchanged: not said twice.
    valor->setFocus();
    QTest::keyClick(valor, Qt::Key_Tab);
    EXPECT_EQ(dito.itens.size(), 1);
    // confere() says it and brings the user back to it.
    EXPECT_FALSE(valor->confere());
    // The text has not changed since the last message, yet confere() repeats it: it is an explicit
    // check, not a passing exit.
    EXPECT_EQ(dito.itens.size(), 2);
    EXPECT_EQ(w.focusWidget(), valor);
    defineInteracao(nullptr);
}
