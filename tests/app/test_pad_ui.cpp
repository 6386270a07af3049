// The parameters window and the accounting-sequence window over the demo municipality.
#include "apoio.h"
#include "bancoteste.h"
#include "campos.h"
#include "frmnumcontabil.h"
#include "frmparametros.h"
#include "inicializacao.h"
#include "interacaogui.h"
#include "principal.h"
#include "tdm.h"
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Fixture for the parameters window. It works the real widgets and then reads the table directly,
// so a test can compare what the screen shows with what was stored.
struct Parametros {
    Parametros()
    {
        dm = b.abreTdm();
        // The rows must exist before the window is built, because the first test expects their
        // values in the fields without any reload.
        SemeiaParametros(*dm);
        janela = std::make_unique<TFrmParametros>(dm->conexao());
        janela->show();
    }
    // Types through key events, so the field's own input handling applies: a typed "r" ends up as
    // "R". The old text is selected first so that typing replaces it. An empty text has no keys to
    // send, so Delete removes the selection instead.
    void digita(const QString &coluna, const QString &texto)
    {
        QLineEdit *ed = janela->campo(coluna);
        ed->selectAll();
        if (texto.isEmpty()) QTest::keyClick(ed, Qt::Key_Delete);
        else digitaTexto(ed, texto);
    }
    void confirma() { QTest::mouseClick(janela->findChild<QPushButton *>(QStringLiteral("btnConfirmar")), Qt::LeftButton); }
    // Picks the first item whose text begins with the given prefix. Setting the index makes the
    // window leave its current row, which it may refuse, so callers must check the selector
    // afterwards. Without a match the failure is recorded, but the test goes on with the old row
    // still selected.
    void escolhe(const QString &inicio)
    {
        QComboBox *cb = janela->cbEmpresa();
        for (int i = 0; i < cb->count(); ++i)
            if (cb->itemText(i).startsWith(inicio)) {
                cb->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << "sem item " << qPrintable(inicio);
    }
    // Gives an empty string when nothing was said, so a comparison fails normally instead of
    // calling last() on an empty list.
    QString ultimaMensagem() const { return b.dito.itens.isEmpty() ? QString() : b.dito.itens.last().texto; }
    // Reads the saved rows of one TIPO past the window. The tests use "C" for the general row, "E"
    // for an entity and "G" for a group.
    QList<QSqlRecord> linhas(const QString &tipo)
    {
        return dm->conexao().linhas(QStringLiteral("SELECT * FROM VOLMA_PARAM WHERE TIPO = ? ORDER BY EMPRESA"), {tipo});
    }
    // Members are destroyed in reverse order: the window goes first, then the module whose
    // connection it was given, then the test database. Keep this declaration order.
    BancoTeste b;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TFrmParametros> janela;
};
}

TEST(TFrmParametros, AbreNoGeralEValidaOAnoEOMunicipio)
{
    Parametros p;
    TFrmParametros &j = *p.janela;
    EXPECT_EQ(j.cbEmpresa()->itemText(0), QStringLiteral("CONSOLIDADO: 0"));
    // The number is padded to end in the same column for both kinds: "EMPRESA:" takes five spaces
    // before the 2 and "GRUPO:" seven before the 1.
    EXPECT_TRUE(j.cbEmpresa()->findText(QStringLiteral("EMPRESA:     2 - CÂMARA MUNICIPAL DE VEREADORES DE TRÊS ÁRVORES")) >= 0);
    EXPECT_TRUE(j.cbEmpresa()->findText(QStringLiteral("GRUPO:       1 - MUNICÍPIO DE TRÊS ÁRVORES - CONSOLIDADO")) >= 0);
    EXPECT_TRUE(j.pnlGeral()->isVisible());
    EXPECT_EQ(j.campo(QStringLiteral("CTA_DISP"))->text(), QStringLiteral("C"));
    EXPECT_EQ(j.campo(QStringLiteral("RUBZEROS"))->text(), QStringLiteral("000"));
    EXPECT_EQ(j.campo(QStringLiteral("MUNICIPIO"))->text(), QStringLiteral("TRES ARVORES"));

    // A year of three digits is refused; nothing reaches the database.
    p.digita(QStringLiteral("LICANO"), QStringLiteral("201"));
    p.confirma();
    // Exactly one message means the refusal was not followed by a success message. The assertion
    // is fatal because the next lines index the list.
    ASSERT_EQ(p.b.dito.itens.size(), 1);
    EXPECT_EQ(p.b.dito.itens[0].texto, QStringLiteral("Informe o ano com 4 dígitos."));
    EXPECT_EQ(p.b.dito.itens[0].tipo, TipoMensagem::Erro);
    EXPECT_NE(p.linhas(QStringLiteral("C")).first().value(QStringLiteral("LICANO")).toString(), QStringLiteral("201"));

    // An empty year is accepted; the municipality is stored trimmed and without accents.
    p.digita(QStringLiteral("LICANO"), QString());
    p.digita(QStringLiteral("MUNICIPIO"), QStringLiteral("  Três Árvores "));
    p.digita(QStringLiteral("CTA_DISP"), QStringLiteral("r"));
    EXPECT_EQ(j.campo(QStringLiteral("CTA_DISP"))->text(), QStringLiteral("R"));
    p.confirma();
    EXPECT_EQ(p.ultimaMensagem(), QStringLiteral("Configuração salva com sucesso."));
    EXPECT_EQ(p.b.dito.itens.last().tipo, TipoMensagem::Informacao);
    const QList<QSqlRecord> c = p.linhas(QStringLiteral("C"));
    ASSERT_EQ(c.size(), 1);
    // Saving drops the outer spaces and the accents but keeps the case: "  Três Árvores " becomes
    // "Tres Arvores".
    EXPECT_EQ(c[0].value(QStringLiteral("MUNICIPIO")).toString(), QStringLiteral("Tres Arvores"));
    // An empty year is stored as NULL, not as an empty string.
    EXPECT_TRUE(c[0].value(QStringLiteral("LICANO")).isNull());
    EXPECT_EQ(c[0].value(QStringLiteral("CTA_DISP")).toString(), QStringLiteral("R"));
    // The field is refreshed with the stored form, so screen and table agree after saving.
    EXPECT_EQ(j.campo(QStringLiteral("MUNICIPIO"))->text(), QStringLiteral("Tres Arvores"));
    EXPECT_TRUE(j.isVisible()); // the window stays open
}

TEST(TFrmParametros, EntidadeNovaGuardaSoOContratoEUmErroPrendeOSeletor)
{
    Parametros p;
    TFrmParametros &j = *p.janela;
    // The space after the 2 ends the number, so a longer number beginning with 2 cannot match.
    p.escolhe(QStringLiteral("EMPRESA:     2 "));
    EXPECT_FALSE(j.pnlGeral()->isVisible());
    EXPECT_TRUE(j.pnlContrato()->isVisible());
    EXPECT_EQ(j.campo(QStringLiteral("CONTRATO_PAD"))->text(), QString());
    p.digita(QStringLiteral("CONTRATO_PAD"), QStringLiteral("n"));
    p.confirma();
    EXPECT_EQ(p.ultimaMensagem(), QStringLiteral("Configuração salva com sucesso."));
    const QList<QSqlRecord> e = p.linhas(QStringLiteral("E"));
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e[0].value(QStringLiteral("EMPRESA")).toInt(), 2);
    EXPECT_EQ(e[0].value(QStringLiteral("CONTRATO_PAD")).toString(), QStringLiteral("N"));
    // These columns must stay NULL in an entity row. The column name is streamed so that a failure
    // tells which one was filled.
    for (const char *col : {"SIAPC", "CTA_DISP", "CAD_RELAC_FICHA", "RUBZEROS", "LICANO", "MUNICIPIO", "FORMA_IMPORTA_ARQAUX",
                            "PATH_ARQUIVO_EXEC_UG", "PATH_ARQUIVO_MGS_UG"})
        EXPECT_TRUE(e[0].value(QString::fromLatin1(col)).isNull()) << col;

    // Back to the general row; a year of three digits keeps the selector and the edits there.
    p.escolhe(QStringLiteral("CONSOLIDADO"));
    EXPECT_TRUE(j.pnlGeral()->isVisible());
    p.digita(QStringLiteral("LICANO"), QStringLiteral("201"));
    // The move triggers validation of the row being left. Since "201" fails, the selector returns
    // to the general row and no group row is created.
    p.escolhe(QStringLiteral("GRUPO:"));
    EXPECT_EQ(p.ultimaMensagem(), QStringLiteral("Informe o ano com 4 dígitos."));
    EXPECT_EQ(p.b.dito.itens.last().tipo, TipoMensagem::Erro);
    EXPECT_EQ(j.cbEmpresa()->currentText(), QStringLiteral("CONSOLIDADO: 0"));
    EXPECT_EQ(j.campo(QStringLiteral("LICANO"))->text(), QStringLiteral("201"));
    EXPECT_TRUE(p.linhas(QStringLiteral("G")).isEmpty());

    // Moving to another row saves the current one first.
    p.digita(QStringLiteral("LICANO"), QStringLiteral("2021"));
    // No confirmation is clicked here: the change of row alone must store 2021.
    p.escolhe(QStringLiteral("GRUPO:"));
    EXPECT_EQ(j.cbEmpresa()->currentText().left(6), QStringLiteral("GRUPO:"));
    EXPECT_EQ(p.linhas(QStringLiteral("C")).first().value(QStringLiteral("LICANO")).toString(), QStringLiteral("2021"));
}

TEST(TFrmParametros, CancelarAbandonaOQueNaoFoiSalvoEAjudaEPastas)
{
    Parametros p;
    p.digita(QStringLiteral("RUBZEROS"), QStringLiteral("00000"));
    QTest::mouseClick(p.janela->findChild<QToolButton *>(QStringLiteral("btnAjuda")), Qt::LeftButton);
    EXPECT_EQ(p.ultimaMensagem(), QStringLiteral("Forma Antiga \"A\"\r\r(Buscar os arquivos anteriores e auxiliares do caminho dos arquivos "
                                                 "auxiliares gravados.)\r\rForma Nova \"N\"\r\r(Gerar arquivos de acordo com a importação no banco de dados)"));

    // The folder button stores the chosen folder with a final separator.
    const QString pasta = p.b.pasta();
    // The handler is set before the click because the click does not return while the modal dialog
    // is open.
    quandoModal([&](QWidget *m) {
        auto *d = qobject_cast<QFileDialog *>(m);
        ASSERT_NE(d, nullptr);
        d->setDirectory(pasta);
        // QFileDialog declares accept() protected, so the call goes through the base class, where
        // it is public. Being virtual, it still runs the file dialog's version.
        static_cast<QDialog *>(d)->accept();
    });
    QTest::mouseClick(p.janela->findChild<QToolButton *>(QStringLiteral("btnPastaPAD")), Qt::LeftButton);
    EXPECT_EQ(p.janela->campo(QStringLiteral("PATH_ARQUIVO_EXEC_UG"))->text(), QDir::toNativeSeparators(pasta) + QDir::separator());
    QString valor = QStringLiteral("inalterado");
    // A path of 261 characters is refused, and the output keeps its earlier value, which the
    // marker text proves.
    EXPECT_FALSE(TFrmParametros::pastaParaCampo(QStringLiteral("/") + QString(260, u'x'), &valor));
    EXPECT_EQ(valor, QStringLiteral("inalterado"));

    QTest::mouseClick(p.janela->findChild<QPushButton *>(QStringLiteral("btnCancelar")), Qt::LeftButton);
    EXPECT_FALSE(p.janela->isVisible());
    EXPECT_EQ(p.janela->result(), Resultado::Cancelar);
    const QList<QSqlRecord> c = p.linhas(QStringLiteral("C"));
    // The typed "00000" and the chosen folder were only in the fields, so the row still holds
    // "000" and a NULL path.
    EXPECT_EQ(c.first().value(QStringLiteral("RUBZEROS")).toString(), QStringLiteral("000"));
    EXPECT_TRUE(c.first().value(QStringLiteral("PATH_ARQUIVO_EXEC_UG")).isNull());
}

// ---------------------------------------------------------------- accounting sequence

namespace {
// Fixture for the sequence window. The program's closing action is replaced by a counter, so a
// test can see that closing was requested and still carry on.
struct Sequencia {
    Sequencia()
    {
        dm = b.abreTdm();
        janela = std::make_unique<TFrmNumContabil>(*dm);
        janela->show();
        janela->activateWindow();
        // Focus is checked later, so the window must be active first. A fatal assertion cannot be
        // used in a constructor, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        defineEncerramento([this] { ++encerrou; });
    }
    // The callback captures this object, so it is removed before the members are destroyed.
    ~Sequencia() { defineEncerramento({}); }
    // Makes one request in entity mode. Earlier messages are cleared so that the last one belongs
    // to this request. Months count from 1 and the list from 0: month 2 selects index 1, and month
    // 0 gives -1, which leaves no month selected.
    void pede(int mes, const QString &entidade)
    {
        b.dito.itens.clear();
        janela->cbMes()->setCurrentIndex(mes - 1);
        janela->campoEmpresa()->edEmpresa()->setText(entidade);
        QTest::mouseClick(janela->btnConfirmar(), Qt::LeftButton);
    }
    QString ultimaMensagem() const { return b.dito.itens.isEmpty() ? QString() : b.dito.itens.last().texto; }
    BancoTeste b;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TFrmNumContabil> janela;
    int encerrou = 0;
};
}

TEST(TFrmNumContabil, MensagensDasTravas)
{
    Sequencia s;
    EXPECT_EQ(s.janela->cbMes()->count(), 12);
    EXPECT_EQ(s.janela->cbMes()->itemText(2), QStringLiteral("03 - MARÇO"));
    struct Caso {
        int mes;
        QString entidade, mensagem;
    };
    // Each row stops at a different check. In the last one January is refused because the lock
    // date 31/01/2024 covers it, while the next test numbers February for the same entity.
    const QList<Caso> casos = {
        {0, QStringLiteral("1"), QStringLiteral("Informe o Mês!!!")},
        {2, QString(), QStringLiteral("Informe a Entidade Contábil!")},
        {2, QStringLiteral("2"), QStringLiteral("Diário Razão não lançado para a Entidade")},
        {4, QStringLiteral("1"), QStringLiteral("Diário Razão não Lançado para o Mês")},
        {1, QStringLiteral("1"),
         QStringLiteral("Não é possivel acertar a numeração do lançamentos do diario, pois o mesmo esta travado até 31/01/2024")},
    };
    for (const Caso &c : casos) {
        s.pede(c.mes, c.entidade);
        EXPECT_EQ(s.ultimaMensagem(), c.mensagem) << c.mes << " " << qPrintable(c.entidade);
        // A refusal must leave the controls usable, and the loop relies on this to send its next
        // request through the same window.
        EXPECT_TRUE(s.janela->btnConfirmar()->isEnabled());
        EXPECT_TRUE(s.janela->cbMes()->isEnabled());
        if (c.mes > 0 && c.entidade.isEmpty()) {
            EXPECT_EQ(s.janela->focusWidget(), s.janela->campoEmpresa()->edEmpresa());
        }
    }
    EXPECT_EQ(s.encerrou, 0);

    // Group mode shows the group box; a missing group is asked for.
    s.janela->cbGerarPor()->setCurrentIndex(1);
    EXPECT_TRUE(s.janela->campoGrupo()->isVisible());
    EXPECT_FALSE(s.janela->campoEmpresa()->isVisible());
    // pede() is not used because it fills the entity field. A month is chosen so that the request
    // gets past the month check and reaches the missing group.
    s.b.dito.itens.clear();
    s.janela->cbMes()->setCurrentIndex(1);
    QTest::mouseClick(s.janela->btnConfirmar(), Qt::LeftButton);
    EXPECT_EQ(s.ultimaMensagem(), QStringLiteral("Informe o Grupo de Entidade Contábil!"));
    EXPECT_EQ(s.janela->focusWidget(), s.janela->campoGrupo()->edgrupo());
}

TEST(TFrmNumContabil, NumeraOMesEEncerraOPrograma)
{
    Sequencia s;
    s.pede(2, QStringLiteral("1"));
    EXPECT_EQ(s.ultimaMensagem(), QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!"));
    EXPECT_EQ(s.encerrou, 1);
    // Equality with the maximum alone would also hold for a bar at 0 of 0, so progress above zero
    // is required as well.
    EXPECT_GT(s.janela->pbProgresso()->value(), 0);
    EXPECT_EQ(s.janela->pbProgresso()->value(), s.janela->pbProgresso()->maximum());
    EXPECT_EQ(s.b.escalar(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE WHERE UG = 1 AND DATAE BETWEEN '2024-02-01' AND '2024-02-29' "
                                         "AND SEQ_SAGRES IS NULL")).toInt(),
              0);
    // Success moves the lock to the end of the numbered month, here 29 February because 2024 is a
    // leap year.
    EXPECT_EQ(s.b.escalar(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")).toDate(), QDate(2024, 2, 29));
}

TEST(JanelasPAD, AbertasPelosBotoesDaConfiguracao)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    SemeiaParametros(*dm);
    dm->usuario.nivel = QStringLiteral("1");
    TFrmPrincipalRS principal(*dm);
    principal.show();
    principal.barra()->alterna(3);
    struct Caso {
        QString botao, titulo, imagem;
    };
    for (const Caso &c : {Caso{QStringLiteral("btnParametros"), QStringLiteral("Parâmetros"), QStringLiteral("parametros.png")},
                          Caso{QStringLiteral("btnSequencia"), QStringLiteral("Sequência Contábil"), QStringLiteral("sequencia.png")}}) {
        QPushButton *botao = principal.botao(c.botao);
        ASSERT_TRUE(botao->isEnabled()) << qPrintable(c.botao);
        // Stays empty if no dialog opens, so the title comparison then fails.
        QString titulo;
        quandoModal([&](QWidget *m) {
            titulo = m->windowTitle();
            // The relative name puts the picture in the working directory of the test run.
            m->grab().save(c.imagem);
            // The button text includes its mnemonic mark. Cancelling closes the modal window,
            // which lets the click below return.
            clicaBotao(m, QStringLiteral("Cancela&r"));
        });
        QTest::mouseClick(botao, Qt::LeftButton);
        EXPECT_EQ(titulo, c.titulo);
    }
    EXPECT_TRUE(principal.isVisible());
}
