/*
 * Runs the window that prints the reports listed for it in the catalogue and edits the Annex V
 * parameters on a second tab. The boxes are filled once, on the first show, and a text snapshot
 * taken then and after each successful write tells whether anything has changed. Saving, closing
 * with changes and printing all check the amounts before converting them, because the conversion
 * quietly turns unreadable text into zero. Printing uses the boxes as they stand and does not
 * write them to the file.
 */
#include "frmreloutros.h"
#include "campovalor.h"
#include "catalogo.h"
#include "formatacao.h"
#include "interacao.h"
#include "quadroanexos.h"
#include "painel.h"
#include "trataerros.h"
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Holds accented letters, so it is read with fromUtf8; the suffixes below are plain ASCII. Both
// arrays share one index, with 12 for the thirteenth payment.
const char *const Meses[minimos::MesesAnexo5] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                                                 "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro", "13º Subsídio"};
const char *const Sufixos[minimos::MesesAnexo5] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul",
                                                   "Ago", "Set", "Out", "Nov", "Dez", "13"};

CampoValor *caixaValor(const QString &nome, const QString &rotulo, QWidget *pai)
{
    auto *ed = new CampoValor(rotulo, pai);
    ed->setObjectName(nome);
    ed->setFixedWidth(140);
    return ed;
}
}

TFrmRelOutros::TFrmRelOutros(Tdm &dm, QWidget *pai)
    : QWidget(pai), m_dm(dm), m_dmRel(std::make_unique<minimos::TdmRelOutros>(dm))
{
    setObjectName(QStringLiteral("FrmRelOutros"));
    setWindowTitle(QStringLiteral("Outros Anexos"));

    QStringList titulos;
    // The titles keep the catalogue order, which imprime() relies on to find the entry again by
    // position.
    for (const catalogo::Entrada *e : catalogo::daJanela(QStringLiteral("TFrmRelOutros"))) titulos << e->titulo;
    m_quadro = new QuadroAnexos(dm, titulos);
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("pgcOutros"));
    m_abas->addTab(m_quadro, QStringLiteral("Anexos"));
    m_abas->addTab(criaParametros(), QStringLiteral("Parâmetros"));

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(rel::painelTitulo(QStringLiteral("Outros Anexos"), this));
    l->addWidget(m_abas, 1);
    connect(m_quadro, &QuadroAnexos::anexoEscolhido, this, &TFrmRelOutros::imprime);
}

TFrmRelOutros::~TFrmRelOutros() = default;

// Builds the parameter page and fills the box pointers that the other methods use without a null
// check, so the constructor has to call it before anything reads or shows parameters.
QWidget *TFrmRelOutros::criaParametros()
{
    auto *pagina = new QWidget;
    auto *interno = new QTabWidget(pagina);
    interno->setObjectName(QStringLiteral("pgcParametros"));
    auto *anexo5 = new QWidget;
    interno->addTab(anexo5, QStringLiteral("Anexo V"));

    m_habitantes = new QLineEdit(anexo5);
    m_habitantes->setObjectName(QStringLiteral("edtHabitantes"));
    // The upper limit fits a 32-bit int, so a number typed here cannot overflow in parametros().
    m_habitantes->setValidator(new QIntValidator(0, 999999999, m_habitantes));
    m_habitantes->setAlignment(Qt::AlignRight);
    m_habitantes->setFixedWidth(120);
    m_habitantes->setText(QStringLiteral("0"));
    auto *linhaHab = new QHBoxLayout;
    auto *lblHab = new QLabel(QStringLiteral("Número de Habitantes"), anexo5);
    lblHab->setBuddy(m_habitantes);
    linhaHab->addWidget(lblHab);
    linhaHab->addWidget(m_habitantes);
    linhaHab->addStretch(1);

    // Makes one column of thirteen boxes and stores them in the array passed in. Object names join
    // suffix and column letter: index 0 of column A is "edtJanA", index 12 of column C is
    // "edt13C". The longer label holds both month and group title, so that a box can be told from
    // its namesake in the other column.
    auto grupo = [&](const QString &titulo, const QString &nome, const QChar coluna, auto &caixas) {
        auto *g = new QGroupBox(titulo, anexo5);
        g->setObjectName(nome);
        auto *f = new QFormLayout(g);
        for (int m = 0; m < minimos::MesesAnexo5; ++m) {
            caixas[m] = caixaValor(QStringLiteral("edt%1%2").arg(QString::fromLatin1(Sufixos[m])).arg(coluna),
                                   QStringLiteral("%1 em \"%2\"").arg(QString::fromUtf8(Meses[m]), titulo), g);
            f->addRow(QString::fromUtf8(Meses[m]), caixas[m]);
        }
        return g;
    };
    auto *colunas = new QHBoxLayout;
    colunas->addWidget(grupo(QStringLiteral("Subsídio Dep. Estadual RS (Quadro 1 - Coluna A)"), QStringLiteral("grpColunaA"), u'A', m_colunaA));
    colunas->addWidget(grupo(QStringLiteral("Subsídio Fixado - Vereador / 13º Subsídio (Quadro 1 - Coluna C)"), QStringLiteral("grpColunaC"), u'C', m_colunaC));
    colunas->addStretch(1);

    m_gravar = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Gravar"), anexo5);
    m_gravar->setObjectName(QStringLiteral("btnGravar"));
    m_gravar->setToolTip(QStringLiteral("Grava os parâmetros do Anexo V"));
    // Keeps Enter in a box from pressing this button if the window is ever placed in a dialog.
    m_gravar->setAutoDefault(false);
    connect(m_gravar, &QPushButton::clicked, this, [this] {
        if (confereParametros() && gravaParametros()) Mensagem(QStringLiteral("Parâmetros do Anexo V gravados."));
    });
    auto *linhaGravar = new QHBoxLayout;
    linhaGravar->addWidget(m_gravar);
    linhaGravar->addStretch(1);

    auto *la = new QVBoxLayout(anexo5);
    la->addLayout(linhaHab);
    la->addLayout(colunas);
    la->addLayout(linhaGravar);
    la->addStretch(1);
    auto *lp = new QVBoxLayout(pagina);
    lp->setContentsMargins(8, 8, 8, 8);
    lp->addWidget(interno);
    // Scrolls inside a small frame instead of widening the window beyond it.
    auto *rolagem = new QScrollArea;
    rolagem->setObjectName(QStringLiteral("rolParametros"));
    // The scroll area takes ownership of the page, which was created without a parent.
    rolagem->setWidget(pagina);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    return rolagem;
}

// Text that is not an amount gives zero with no warning, which is why callers run
// confereParametros() first.
Currency TFrmRelOutros::valorDe(const QLineEdit *ed) { return leValorBR(ed->text()).value_or(Currency()); }

// A money box receives the value through its own setter; a plain line edit gets the formatted
// text.
void TFrmRelOutros::defineValor(QLineEdit *ed, Currency v)
{
    if (auto *c = qobject_cast<CampoValor *>(ed)) c->defineValor(v);
    else ed->setText(formataValorBR(v));
}

// Snapshot of 1 + 13 x 2 = 27 trimmed strings, with A and C alternating by month. Texts are
// compared, not amounts, so two spellings of one amount count as a change.
QStringList TFrmRelOutros::textos() const
{
    QStringList r{m_habitantes->text().trimmed()};
    for (int m = 0; m < minimos::MesesAnexo5; ++m) r << m_colunaA[m]->text().trimmed() << m_colunaC[m]->text().trimmed();
    return r;
}

// Before the first show the snapshot is still empty and would differ from the 27 texts, so a
// window that was never shown counts as unchanged.
bool TFrmRelOutros::alterado() const { return m_mostrada && textos() != m_salvos; }

bool TFrmRelOutros::confereParametros()
{
    // Goes through the whole of column A before column C, which decides which bad box is reported
    // first.
    for (const auto *coluna : {&m_colunaA, &m_colunaC})
        for (CampoValor *c : *coluna)
            if (!c->valido()) {
                // Brings the parameter tab forward before the box reports, since a box on a hidden
                // tab could not take the focus. The check may have been started from the annex
                // tab.
                m_abas->setCurrentIndex(1);
                return c->confere();
            }
    return true;
}

minimos::ParametrosAnexo5 TFrmRelOutros::parametros() const
{
    minimos::ParametrosAnexo5 p;
    // An empty box converts to 0.
    p.habitantes = m_habitantes->text().trimmed().toInt();
    for (int m = 0; m < minimos::MesesAnexo5; ++m) {
        p.colunaA[m] = valorDe(m_colunaA[m]);
        p.colunaC[m] = valorDe(m_colunaC[m]);
    }
    return p;
}

void TFrmRelOutros::mostraParametros(const minimos::ParametrosAnexo5 &p)
{
    m_habitantes->setText(QString::number(p.habitantes));
    for (int m = 0; m < minimos::MesesAnexo5; ++m) {
        defineValor(m_colunaA[m], p.colunaA[m]);
        defineValor(m_colunaC[m], p.colunaC[m]);
    }
}

void TFrmRelOutros::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_mostrada) return;
    m_mostrada = true;
    // The first show opens on the annex list, whichever tab was current before.
    m_abas->setCurrentIndex(0);
    // A failed read is reported and the window still opens, with the boxes as they were.
    try {
        mostraParametros(m_dmRel->leParametros());
    } catch (const std::exception &erro) {
        AppException(erro);
    }
    // Taken after the boxes are filled, and after a failed read too, so closing an untouched
    // window asks nothing.
    m_salvos = textos();
    m_quadro->mostraNomeEntidade();
    m_quadro->edEmpresa()->setFocus();
}

bool TFrmRelOutros::gravaParametros()
{
    try {
        m_dmRel->gravaParametros(parametros());
        // Updated only once the write has succeeded; after a failure alterado() stays true and
        // closing asks again.
        m_salvos = textos();
        return true;
    } catch (const std::exception &erro) {
        AppException(erro);
        return false;
    }
}

void TFrmRelOutros::closeEvent(QCloseEvent *e)
{
    // Changed parameters are written only when the user agrees; what cannot be written is not
    // thrown away without asking.
    if (alterado() && MensagemResposta(QStringLiteral("Os parâmetros do Anexo V foram alterados.\rGravar as alterações?"))) {
        // The user asked to save, so an invalid amount keeps the window open for correction
        // instead of being stored as zero.
        if (!confereParametros()) {
            e->ignore();
            return;
        }
        // After a failed write, a yes closes the window and drops the changes, and a no keeps it
        // open. Refusing the first question skips this block and closes without writing.
        if (!gravaParametros()
            && !MensagemResposta(QStringLiteral("Os parâmetros do Anexo V não foram gravados.\rFechar a janela assim mesmo?"))) {
            e->ignore();
            return;
        }
    }
    QWidget::closeEvent(e);
}

void TFrmRelOutros::imprime(int posicao)
{
    if (!confereParametros()) return;
    // Makes the box show the zero that the report will use.
    if (m_habitantes->text().trimmed().isEmpty()) m_habitantes->setText(QStringLiteral("0"));
    const minimos::ParametrosAnexo5 p = parametros();
    // value() returns a null pointer for a position outside the list, so the test below covers a
    // bad index as well.
    const catalogo::Entrada *e = catalogo::daJanela(QStringLiteral("TFrmRelOutros")).value(posicao);
    if (!e) return;
    // The parameters are captured by value, so the report works on the amounts read above even if
    // the boxes change later.
    m_quadro->imprime(posicao, [this, p, e](const minimos::PedidoAnexo &pedido) {
        catalogo::Pedido c;
        c.entidade = pedido.entidade;
        c.de = pedido.inicio;
        c.ate = pedido.fim;
        c.parametrosAnexo5 = p;   // as typed, whether or not the file could be written
        return e->gera(m_dm, c);
    });
}
