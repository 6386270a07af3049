// The supplementary register window and the supplier search over the demo municipality.
#include "apoio.h"
#include "bancoteste.h"
#include "campos.h"
#include "frmcadastro.h"
#include "frmpesqfor.h"
#include "pesquisa.h"
#include "principal.h"
#include "tdm.h"
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Opens the register window on a fresh demo database, drives it with widget events and checks both
// what it shows and what reaches VOLMA_CADASTRO. The fixture holds the test database, a Tdm over
// it and the window built on that Tdm; saved rows are read back through the Tdm's connection.
// Messages are recorded in b.dito, so a yes/no answer must be put in respostas before the click
// that asks, and the text is read from itens afterwards. Search windows are modal, so their
// handler must be given to quandoModal before the click or focus change that opens them. The
// supplier search is also tested without the register window, and the last test opens the register
// from the main window.
struct Cadastro {
    Cadastro()
    {
        // The window takes a reference to the Tdm, so the Tdm must exist first.
        dm = b.abreTdm();
        janela = std::make_unique<TFrmCadastro>(*dm);
        janela->show();
        janela->activateWindow();
        (void)QTest::qWaitForWindowActive(janela.get());
    }
    // With nothing recorded it returns an empty string, because last() must not be called on an
    // empty list; a missing message then shows up as a plain text mismatch.
    QString ultimaMensagem() const { return b.dito.itens.isEmpty() ? QString() : b.dito.itens.last().texto; }
    QList<QSqlRecord> linhas()
    {
        // The order fixes the indexes used by the tests: the demo row (entity 1, sequence 1) is
        // [0] and the row inserted later (entity 1, sequence 2) is [1].
        return dm->conexao().linhas(QStringLiteral("SELECT * FROM VOLMA_CADASTRO ORDER BY EMPRESA, SEQUENCIA"));
    }
    // Stands for typing a code and leaving the field. setText() does not emit editingFinished, so
    // the signal is emitted by hand and the focus stays where it was.
    void codigo(const QString &coluna, const QString &valor)
    {
        QLineEdit *ed = janela->edPessoa(coluna);
        ed->setText(valor);
        emit ed->editingFinished();
    }
    // The browsing state as a whole: no edit open, the sequence field, Confirm and Cancel
    // disabled, and Insert, Change and Delete enabled. One control left in the wrong state makes
    // it false.
    bool navegando() const
    {
        const TFrmCadastro &j = *janela;
        return !j.emEdicao() && !j.edSequencia()->isEnabled() && !j.btnConfirmar()->isEnabled() && !j.btnCancelar()->isEnabled()
               && j.btnInserir()->isEnabled() && j.btnAlterar()->isEnabled() && j.btnExcluir()->isEnabled();
    }
    // Members are destroyed in reverse order, so the window goes before the Tdm it refers to, and
    // the Tdm before the test database. Keep this order when adding members.
    BancoTeste b;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TFrmCadastro> janela;
};
}

// The opening shows the demo row with its codes already turned into names. The detail label
// depends on the person's group: a post for CODIF_RESPENTE, a telephone for CODIF_EMPRESA_PREST
// and a professional registration for CODIF_CONTABILISTA.
TEST(TFrmCadastro, MostraOCadastroDaDemonstracao)
{
    Cadastro c;
    TFrmCadastro &j = *c.janela;
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Cadastro de Arquivos Suplementares"));
    EXPECT_TRUE(c.navegando());
    ASSERT_EQ(j.linhas(), 1);
    EXPECT_EQ(j.edSequencia()->text(), QStringLiteral("1"));
    EXPECT_EQ(j.lblNome()->text(), QStringLiteral("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES"));
    EXPECT_EQ(j.lblPessoa(QStringLiteral("CODIF_RESPENTE"))->text(), QStringLiteral("ANTÔNIO CARLOS PRESTES"));
    EXPECT_EQ(j.lblDetalhe(QStringLiteral("CODIF_RESPENTE"))->text(), QStringLiteral("PREFEITO MUNICIPAL"));
    EXPECT_EQ(j.lblDetalhe(QStringLiteral("CODIF_EMPRESA_PREST"))->text(), QStringLiteral("(54) 3225-9000"));
    EXPECT_EQ(j.lblDetalhe(QStringLiteral("CODIF_CONTABILISTA"))->text(), QStringLiteral("RS-054321/O"));
    EXPECT_EQ(j.edObs30()->text(), QStringLiteral("SEM RESSALVAS"));
    EXPECT_TRUE(j.memoObs()->toPlainText().startsWith(QStringLiteral("Prestação de contas do exercício 2024.")));
    // Esc leaves the window.
    QTest::keyClick(&j, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(j.result(), Resultado::Cancelar);
}

// One continuous scenario: each stage starts from the row the previous one left, so stages cannot
// be reordered. Sequence 2 is inserted, changed, left alone by a cancelled edit and finally
// deleted, while the demo row with sequence 1 must stay untouched.
TEST(TFrmCadastro, InsereComAPesquisaDeFornecedorAlteraCancelaEExclui)
{
    Cadastro c;
    TFrmCadastro &j = *c.janela;
    QTest::mouseClick(j.btnInserir(), Qt::LeftButton);
    ASSERT_TRUE(j.emEdicao());
    EXPECT_TRUE(j.edSequencia()->isEnabled());
    EXPECT_FALSE(j.btnInserir()->isEnabled());
    // Inserting starts from a blank record, not from a copy of the row that was on display.
    EXPECT_TRUE(j.edSequencia()->text().isEmpty());

    // Each required value in the window's order, the first empty one named.
    QTest::mouseClick(j.btnConfirmar(), Qt::LeftButton);
    EXPECT_EQ(c.ultimaMensagem(), QStringLiteral("Sequência deve ser informado!"));
    EXPECT_EQ(c.b.dito.itens.last().tipo, TipoMensagem::Aviso);
    // Filling one value moves the check on to the next missing one, here the entity.
    j.edSequencia()->setText(QStringLiteral("2"));
    QTest::mouseClick(j.btnConfirmar(), Qt::LeftButton);
    EXPECT_EQ(c.ultimaMensagem(), QStringLiteral("Entidade deve ser informada!"));

    // Leaving the entity: its name, and its own accountant shown for the accountant's group.
    j.edEmpresa()->setFocus();
    QTest::keyClicks(j.edEmpresa(), QStringLiteral("1"));
    // Moving the focus away is what makes the window look the entity up; typing the code alone is
    // not enough for the checks below.
    j.edSequencia()->setFocus();
    EXPECT_EQ(j.lblNome()->text(), QStringLiteral("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES"));
    // Just the labels are filled here. The accountant's code itself is still missing, which is why
    // the loop further down still meets the accountant's message.
    EXPECT_EQ(j.lblPessoa(QStringLiteral("CODIF_CONTABILISTA"))->text(), QStringLiteral("JOSÉ EDUARDO FONTANA"));
    EXPECT_EQ(j.lblDetalhe(QStringLiteral("CODIF_CONTABILISTA"))->text(), QStringLiteral("RS-054321/O"));
    QTest::mouseClick(j.btnConfirmar(), Qt::LeftButton);
    EXPECT_EQ(c.ultimaMensagem(), QStringLiteral("Informações do atual Titular Responsável pelo ente jurisdicionado deve ser informado!"));

    // The supplier search fills the first person and the focus goes to the next search button.
    quandoModal([&](QWidget *w) {
        // A failed ASSERT inside this lambda leaves the lambda, not the test.
        auto *p = qobject_cast<TFrmpesqFor *>(w);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->btnIncluir()->isVisible());
        p->edNome()->setFocus();
        // By the pattern rules tested in PadroesDocumentosEOrdem, this text becomes ANT% and
        // %PREST%, which ANTÔNIO CARLOS PRESTES satisfies.
        QTest::keyClicks(p->edNome(), QStringLiteral("ant;prest"));
        QTest::keyClick(p->edNome(), Qt::Key_Return);
        ASSERT_EQ(p->linhas(), 1);
        EXPECT_EQ(p->grade()->model()->index(0, 1).data().toString(), QStringLiteral("ANTÔNIO CARLOS PRESTES"));
        // Enter on the grid accepts the row and closes the search, which lets the click that
        // opened it return.
        QTest::keyClick(p->grade(), Qt::Key_Return);
    });
    QTest::mouseClick(j.btnPessoa(QStringLiteral("CODIF_RESPENTE")), Qt::LeftButton);
    EXPECT_EQ(j.edPessoa(QStringLiteral("CODIF_RESPENTE"))->text(), QStringLiteral("3001"));
    EXPECT_EQ(j.lblDetalhe(QStringLiteral("CODIF_RESPENTE"))->text(), QStringLiteral("PREFEITO MUNICIPAL"));
    // Asked of the window and not of the application, so the answer does not depend on the window
    // being active again after the modal search closed.
    EXPECT_EQ(j.focusWidget(), j.btnPessoa(QStringLiteral("CODIF_RESPENTE_EPOCA")));
    // A cancelled search changes nothing.
    quandoModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    QTest::mouseClick(j.btnPessoa(QStringLiteral("CODIF_RESPENTE_EPOCA")), Qt::LeftButton);
    EXPECT_TRUE(j.edPessoa(QStringLiteral("CODIF_RESPENTE_EPOCA"))->text().isEmpty());

    // The order of these columns matters: it is the order in which missing persons are reported,
    // and the codes given below are derived from the position.
    const QStringList pessoas = TFrmCadastro::colunasPessoas();
    // One text fewer than there are persons: mensagens[i - 1] belongs to pessoas[i], because
    // pessoas[0] was already filled by the search. The comparison is exact, double spaces
    // included.
    const QStringList mensagens{
        QStringLiteral("Informações do Titular Responsável pelo ente jurisdicionado na época das Informações deve ser informado!"),
        QStringLiteral("Informações da Empresa Prestadora do Serviço de Informática deve ser informado!"),
        QStringLiteral("Responsável pela Empresa Prestadora do Serviço de Informática  deve ser informado!"),
        QStringLiteral("Informações  do Responsável pela geração dos Dados e Informações deve ser informado!"),
        QStringLiteral("Informações  do Contabilista responsável pelos Dados e Informações deve ser informado!"),
        QStringLiteral("Informações do Responsável pelo Controle Interno deve ser informado!")};
    // Each pass confirms, reads the complaint about person i and then fills that person, so the
    // next pass gets one step further. i = 1 stores 3002 and i = 6 stores 3007; after the last
    // pass no confirmation has been made yet.
    for (int i = 1; i < pessoas.size(); ++i) {
        QTest::mouseClick(j.btnConfirmar(), Qt::LeftButton);
        EXPECT_EQ(c.ultimaMensagem(), mensagens[i - 1]);
        c.codigo(pessoas[i], QString::number(3001 + i));
    }
    EXPECT_EQ(c.linhas().size(), 1); // nothing saved so far
    j.edObs30()->setText(QStringLiteral("SEGUNDA DECLARAÇÃO"));
    // Cleared so that the emptiness check below speaks of this confirmation alone.
    c.b.dito.itens.clear();
    QTest::mouseClick(j.btnConfirmar(), Qt::LeftButton); // observations are optional
    EXPECT_TRUE(c.b.dito.itens.isEmpty()) << qPrintable(c.ultimaMensagem());
    EXPECT_TRUE(c.navegando());
    QList<QSqlRecord> r = c.linhas();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].value(QStringLiteral("SEQUENCIA")).toInt(), 2);
    EXPECT_EQ(r[1].value(QStringLiteral("EMPRESA")).toInt(), 1);
    // Person 0 has the 3001 chosen in the search, the others the 3002 to 3007 given in the loop; a
    // code saved in a neighbour's column would show here.
    for (int i = 0; i < pessoas.size(); ++i) EXPECT_EQ(r[1].value(pessoas[i]).toInt(), 3001 + i) << qPrintable(pessoas[i]);
    EXPECT_EQ(r[1].value(QStringLiteral("OBS30")).toString(), QStringLiteral("SEGUNDA DECLARAÇÃO"));
    // A blank memo is stored as NULL, not as an empty text.
    EXPECT_TRUE(r[1].value(QStringLiteral("OBS")).isNull());
    EXPECT_EQ(j.edSequencia()->text(), QStringLiteral("2")); // the row saved stays current

    // Change one row: the other stays as it was.
    QTest::mouseClick(j.btnAlterar(), Qt::LeftButton);
    j.memoObs()->setPlainText(QStringLiteral("Observação longa da segunda declaração."));
    QTest::mouseClick(j.btnConfirmar(), Qt::LeftButton);
    r = c.linhas();
    EXPECT_EQ(r[1].value(QStringLiteral("OBS")).toString(), QStringLiteral("Observação longa da segunda declaração."));
    EXPECT_EQ(r[0].value(QStringLiteral("OBS30")).toString(), QStringLiteral("SEM RESSALVAS"));

    // "Cancelar" abandons what was typed.
    QTest::mouseClick(j.btnAlterar(), Qt::LeftButton);
    j.edObs30()->setText(QStringLiteral("ABANDONADA"));
    // Sent through editingFinished as well, so the cancel has to undo a code that was already
    // left, not just text still being typed.
    c.codigo(QStringLiteral("CODIF_CONTRINT"), QStringLiteral("2"));
    QTest::mouseClick(j.btnCancelar(), Qt::LeftButton);
    EXPECT_TRUE(c.navegando());
    EXPECT_EQ(j.edObs30()->text(), QStringLiteral("SEGUNDA DECLARAÇÃO"));
    // 3007 is the code the loop gave to the last person; the 2 typed above never reached the
    // table.
    EXPECT_EQ(c.linhas()[1].value(QStringLiteral("CODIF_CONTRINT")).toInt(), 3007);

    // Delete asks ("Aviso"); No keeps the row, Yes removes only it.
    c.b.dito.respostas = {false};
    QTest::mouseClick(j.btnExcluir(), Qt::LeftButton);
    EXPECT_EQ(c.ultimaMensagem(), QStringLiteral("Deseja excluir Registro ?"));
    EXPECT_EQ(c.b.dito.itens.last().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(c.linhas().size(), 2);
    c.b.dito.respostas = {true};
    QTest::mouseClick(j.btnExcluir(), Qt::LeftButton);
    r = c.linhas();
    ASSERT_EQ(r.size(), 1);
    // The row deleted is the current one, sequence 2, and the demo row survives.
    EXPECT_EQ(r[0].value(QStringLiteral("SEQUENCIA")).toInt(), 1);
    EXPECT_EQ(j.linhas(), 1);
}

// Two ways an entity can be refused on leaving the field: a known one without a type ends the
// edit, while an unknown one keeps the edit open and offers the search.
TEST(TFrmCadastro, EntidadeSemTipoCancelaEDesconhecidaAbreAPesquisa)
{
    Cadastro c;
    TFrmCadastro &j = *c.janela;
    // Changed after the window opened, so the missing type has to be noticed when the field is
    // left.
    c.b.executa(QStringLiteral("UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 3"));
    QTest::mouseClick(j.btnAlterar(), Qt::LeftButton);
    j.edEmpresa()->setFocus();
    j.edEmpresa()->setText(QStringLiteral("3"));
    j.edSequencia()->setFocus();
    EXPECT_EQ(c.ultimaMensagem(), mensagemTipoEntidade());
    EXPECT_EQ(c.b.dito.itens.last().titulo, QStringLiteral("Atenção!"));
    // Nobody clicked Cancel: the refusal itself returned the window to browsing, and the entity on
    // screen went back to the saved 1.
    EXPECT_TRUE(c.navegando());
    EXPECT_EQ(j.edEmpresa()->text(), QStringLiteral("1"));
    EXPECT_EQ(c.linhas()[0].value(QStringLiteral("EMPRESA")).toInt(), 1);

    // An unknown entity: the field is cleared and the entity search opens; its choice fills it.
    QTest::mouseClick(j.btnAlterar(), Qt::LeftButton);
    j.edEmpresa()->setFocus();
    j.edEmpresa()->setText(QStringLiteral("999"));
    quandoModal([](QWidget *w) {
        auto *p = qobject_cast<TFrmPesquisaEmpresa *>(w);
        ASSERT_NE(p, nullptr);
        // Rows count from 0, so this is the second entity, whose code 2 is expected in the field
        // below.
        p->grade()->selectRow(1);
        p->btnOk()->click();
    });
    j.edSequencia()->setFocus();
    // Runs the event loop for a moment, so that work queued by the focus change is done before the
    // checks.
    QTest::qWait(200);
    EXPECT_EQ(j.edEmpresa()->text(), QStringLiteral("2"));
    EXPECT_FALSE(j.lblNome()->text().isEmpty());
    EXPECT_TRUE(j.emEdicao());
    QTest::mouseClick(j.btnCancelar(), Qt::LeftButton);
}

// The pattern and document rules are static and are checked first without a database; the window
// is then used to see the same rules at work in its fields.
TEST(TFrmpesqFor, PadroesDocumentosEOrdem)
{
    // Name patterns: the first piece from the start, the others anywhere; pieces but the last trimmed.
    struct Padrao {
        QString texto;
        QStringList padroes;
    };
    // In "ant ; prest" the first piece loses its space and gives ANT%, while the last keeps its
    // leading one and gives % PREST%. In ";vida" the empty first piece gives a bare %, so the name
    // may begin with anything.
    for (const Padrao &p : {Padrao{QStringLiteral("papel"), {QStringLiteral("PAPEL%")}},
                            Padrao{QStringLiteral("ant ; prest"), {QStringLiteral("ANT%"), QStringLiteral("% PREST%")}},
                            Padrao{QStringLiteral(";vida"), {QStringLiteral("%"), QStringLiteral("%VIDA%")}}})
        EXPECT_EQ(TFrmpesqFor::padroesNome(p.texto), p.padroes) << qPrintable(p.texto);

    // An empty erro means a valid document, and formatado is compared in that case alone.
    struct Documento {
        QString digitos, erro, formatado;
    };
    // The length decides which kind is named: 3 and 11 digits are judged as CPF, 14 and 15 as
    // CNPJ. For CPF 529982247 the weighted sums are 295 and 347, with remainders 9 and 6 by 11,
    // giving check digits 2 and 5; ending in 24 is therefore refused.
    for (const Documento &d : {Documento{QStringLiteral("52998224725"), {}, QStringLiteral("529.982.247-25")},
                               Documento{QStringLiteral("52998224724"), QStringLiteral("CPF Inválido !!!"), {}},
                               Documento{QStringLiteral("123"), QStringLiteral("CPF Inválido !!!"), {}},
                               Documento{QStringLiteral("11222333000181"), {}, QStringLiteral("11.222.333/0001-81")},
                               Documento{QStringLiteral("11222333000182"), QStringLiteral("CNPJ Inválido !!!"), {}},
                               Documento{QStringLiteral("112223330001812"), QStringLiteral("CNPJ Inválido !!!"), {}}}) {
        QString f;
        EXPECT_EQ(TFrmpesqFor::confereDocumento(d.digitos, &f), d.erro) << qPrintable(d.digitos);
        if (d.erro.isEmpty()) {
            EXPECT_EQ(f, d.formatado);
        }
    }

    BancoTeste b;
    auto dm = b.abreTdm();
    TFrmpesqFor p(dm->conexao());
    p.show();
    (void)QTest::qWaitForWindowExposed(&p);
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Pesquisa Fornecedor"));
    // Only digits reach the CNPJ/CPF field; leaving it reshapes a valid document; Enter searches.
    p.edCnpj()->setFocus();
    // The two letters and the point are dropped as they are typed, leaving the 14 digits of a
    // valid CNPJ.
    QTest::keyClicks(p.edCnpj(), QStringLiteral("11a.222b333000181"));
    EXPECT_EQ(p.edCnpj()->text(), QStringLiteral("11222333000181"));
    QTest::keyClick(p.edCnpj(), Qt::Key_Return);
    EXPECT_EQ(p.edCnpj()->text(), QStringLiteral("11.222.333/0001-81"));
    ASSERT_EQ(p.linhas(), 1);
    EXPECT_EQ(p.codif(), 2);
    // A wrong check digit is refused and the field keeps the focus.
    p.edCnpj()->setFocus();
    p.edCnpj()->setText(QStringLiteral("11222333000182"));
    p.edNome()->setFocus();
    EXPECT_EQ(b.dito.itens.last().texto, QStringLiteral("CNPJ Inválido !!!"));
    EXPECT_EQ(b.dito.itens.last().tipo, TipoMensagem::Erro);
    // Here the application is asked, because the point is where the keyboard really is after the
    // refused move.
    EXPECT_EQ(QApplication::focusWidget(), p.edCnpj());

    // No condition: every supplier; a click on a title sorts by it.
    p.edCnpj()->clear();
    p.edNome()->clear();
    QTest::mouseClick(p.btnProcurar(), Qt::LeftButton);
    const int todos = p.linhas();
    // Compared with the table's own count, so the test does not depend on how many suppliers the
    // demo has.
    EXPECT_EQ(todos, b.escalar(QStringLiteral("SELECT COUNT(*) FROM DESFOR")).toInt());
    // Setting the indicator sorts as a click on the title would. The checks read Qt::UserRole, the
    // value held for sorting, and equal names may follow each other.
    p.grade()->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    QAbstractItemModel *m = p.grade()->model();
    for (int r = 1; r < m->rowCount(); ++r)
        EXPECT_LE(m->index(r - 1, 1).data(Qt::UserRole).toString(), m->index(r, 1).data(Qt::UserRole).toString());
    p.grade()->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    // Compared as numbers: as text, 9 would come after 10.
    EXPECT_GT(m->index(0, 0).data(Qt::UserRole).toInt(), m->index(todos - 1, 0).data(Qt::UserRole).toInt());
}

// The button is checked for presence and state, and the window is then opened by its class name
// through abre().
TEST(TFrmCadastro, AbertaPeloBotaoArqSuplementares)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    TFrmPrincipalRS principal(*dm);
    principal.show();
    QPushButton *botao = principal.botao(QStringLiteral("btnArqSuplementares"));
    ASSERT_NE(botao, nullptr);
    EXPECT_TRUE(botao->isEnabled());
    // Set inside the modal handler alone, so it stays false if no window opens or if another kind
    // of window does.
    bool viu = false;
    quandoModal([&](QWidget *w) {
        viu = qobject_cast<TFrmCadastro *>(w) != nullptr;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    principal.abre(QStringLiteral("TFrmCadastro"));
    EXPECT_TRUE(viu);
}
