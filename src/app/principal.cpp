/*
 * Builds the main window from the table in botoes(): the constructor turns its rows into groups
 * and buttons, and a click looks up the same table to decide how the window opens. Work windows
 * live in the MDI area one at a time, each inside a JanelaFilha frame; the others run as dialogs
 * owned by the main window. Esc, "Sair" and closing the program all go through the frame's close,
 * so a work window can refuse each of them. The user and client panels are filled on the first
 * show, not in the constructor.
 */
#include "principal.h"
#include "configuracao.h"
#include "fundo.h"
#include "funcoes.h"
#include "inicializacao.h"
#include "janelas.h"
#include "tdm.h"
#include "trataerros.h"
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- group bar

BarraGrupos::BarraGrupos(QWidget *pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("barraGrupos"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(2);
    // This stretch stays the last layout item and pushes the groups to the top; adicionaGrupo
    // inserts in front of it.
    m_layout->addStretch(1);
}

int BarraGrupos::adicionaGrupo(const QString &titulo)
{
    // The index doubles as the group's identity in the object name, the click handler and the
    // return value. It stays valid because groups are never removed.
    const int i = int(m_grupos.size());
    auto *cab = new QToolButton(this);
    cab->setObjectName(QStringLiteral("grupo%1").arg(i));
    cab->setText(titulo);
    cab->setCheckable(true);
    cab->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cab->setArrowType(Qt::RightArrow);
    cab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cab->setMinimumHeight(30);
    QFont f = cab->font();
    f.setBold(true);
    cab->setFont(f);
    auto *conteudo = new QWidget(this);
    auto *l = new QVBoxLayout(conteudo);
    l->setContentsMargins(6, 2, 6, 6);
    l->setSpacing(4);
    conteudo->setVisible(false);
    // count() - 1 is the place of the closing stretch. For the first group the header goes in at 0
    // and then the content at 1, leaving header, content, stretch.
    m_layout->insertWidget(m_layout->count() - 1, cab);
    m_layout->insertWidget(m_layout->count() - 1, conteudo);
    m_grupos.push_back({cab, conteudo, l});
    connect(cab, &QToolButton::clicked, this, [this, i] { alterna(i); });
    return i;
}

QPushButton *BarraGrupos::adicionaBotao(int grupo, const QString &nome, const QString &texto)
{
    // The button's direct parent must be the group's content widget, since grupoDoBotao finds the
    // group by comparing that parent. The index has to come from adicionaGrupo.
    auto *b = new QPushButton(texto, m_grupos.at(grupo).conteudo);
    b->setObjectName(nome);
    b->setMinimumHeight(34);
    m_grupos.at(grupo).layout->addWidget(b);
    return b;
}

void BarraGrupos::alterna(int grupo)
{
    // isVisibleTo asks whether the content would show if the bar were shown, so this also works
    // while the window is hidden. With group 2 open, alterna(0) closes 2 and opens 0; a second
    // alterna(0) makes abrir false and closes them all.
    const bool abrir = !m_grupos.at(grupo).conteudo->isVisibleTo(this);
    for (int i = 0; i < m_grupos.size(); ++i) {
        const bool aberto = abrir && i == grupo;
        m_grupos[i].conteudo->setVisible(aberto);
        // A click has already flipped the checkable header by itself, so the state is set again
        // for every header to match its content.
        m_grupos[i].cabecalho->setChecked(aberto);
        m_grupos[i].cabecalho->setArrowType(aberto ? Qt::DownArrow : Qt::RightArrow);
    }
}

int BarraGrupos::grupoAberto() const
{
    for (int i = 0; i < m_grupos.size(); ++i)
        if (m_grupos[i].conteudo->isVisibleTo(this)) return i;
    return -1;
}

int BarraGrupos::grupoDoBotao(const QWidget *botao) const
{
    for (int i = 0; i < m_grupos.size(); ++i)
        if (botao && botao->parentWidget() == m_grupos[i].conteudo) return i;
    // Reached for a null pointer and for a widget that is not directly inside a group's content.
    return -1;
}

// ---------------------------------------------------------------- work window frame

JanelaFilha::JanelaFilha(QWidget *conteudo)
{
    // An accepted close deletes the frame, and the content goes with it as its child.
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(conteudo);
    // Lets the frame notice when the content closes by itself, which would otherwise leave an
    // empty frame behind.
    conteudo->installEventFilter(this);
}

void JanelaFilha::closeEvent(QCloseEvent *e)
{
    // Must be set before the base handler, which closes the content in turn: that Close event
    // passes through eventFilter, and the flag tells the filter that the frame is already handling
    // it.
    m_fechando = true;
    QMdiSubWindow::closeEvent(e);
    // The content refused, so the flag is reset; a later close started by the content must be
    // recognised again.
    if (!e->isAccepted()) m_fechando = false;
}

void JanelaFilha::keyPressEvent(QKeyEvent *e)
{
    // Only plain Esc counts; with a modifier the key goes to the base class. The key arrives here
    // only when the focused widget inside did not accept it.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        close();
        return;
    }
    QMdiSubWindow::keyPressEvent(e);
}

bool JanelaFilha::eventFilter(QObject *o, QEvent *e)
{
    // The work window closed itself: its frame goes with it.
    if (o == widget() && e->type() == QEvent::Close && !m_fechando) {
        // Delivers the event here to learn whether the content accepts the close. Returning true
        // below keeps Qt from delivering it a second time.
        static_cast<QObject *>(o)->event(e);
        if (e->isAccepted()) {
            m_fechando = true;
            hide();
            // Deletion is deferred because this runs inside the frame's own filter, while the
            // content is still in its close. Until then the hidden frame can still be in the MDI
            // list, which is why callers test isVisible().
            deleteLater();
        }
        return true;
    }
    return QMdiSubWindow::eventFilter(o, e);
}

// ---------------------------------------------------------------- status bar panel

namespace {
// A panel of the status bar: a text longer than its fixed width is cut with "..." (the whole
// text in the hint) instead of running under the next panel.
class PainelStatus : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter g(this);
        drawFrame(&g);
        // Leaves three pixels free on each side, and the text is shortened to that same width.
        // Only the drawing is cut: text() still returns the full string, and the tool tip is set
        // by the code that fills the panel.
        const QRect r = contentsRect().adjusted(3, 0, -3, 0);
        g.setPen(palette().color(QPalette::WindowText));
        g.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};
}

// ---------------------------------------------------------------- main window

const QList<TFrmPrincipalRS::Botao> &TFrmPrincipalRS::botoes()
{
    // Row order is display order. Rows of one group must spell its caption identically, since the
    // caption is the grouping key; nome has to be unique for botao(), and classe for abre(),
    // because both stop at the first match.
    static const QList<Botao> b = {
        {QStringLiteral("S I A P C "), QStringLiteral("btnGerarSiapc"), QStringLiteral("Gerar Arquivos"),
         QStringLiteral("Gerar Arquivos para o SIAPC"), QStringLiteral("TfrmGeraArquivoTXT"), Como::Filha},
        {QStringLiteral("L I C I T A C O N"), QStringLiteral("btnGerarLicitacon"), QStringLiteral("Gerar Arquivos"),
         QStringLiteral("Gerar Arquivos  \rpara o LICITACON"), QStringLiteral("TfrmGeraArquivoTXTLicitaCon"), Como::Filha},
        {QStringLiteral("R E L A C I O N A M E N T O"), QStringLiteral("btnOrgaos"), QStringLiteral("Orgãos"), {},
         QStringLiteral("TFrmRelacionaUniOrcam"), Como::Fundo},
        {QStringLiteral("R E L A C I O N A M E N T O"), QStringLiteral("btnUnidMedida"), QStringLiteral(" Unid. Medida"), {},
         QStringLiteral("TFrmCadastroMaterial"), Como::Fundo},
        {QStringLiteral("R E L A C I O N A M E N T O"), QStringLiteral("btnUnidOrcEntidades"), QStringLiteral("Unid. Orçam. Entidades"), {},
         QStringLiteral("TFrmRelacionaEntUniOrcam"), Como::Fundo},
        {QStringLiteral("R E L A C I O N A M E N T O"), QStringLiteral("btnUnidOrcReceitas"), QStringLiteral("Unid. Orçam. Receitas"), {},
         QStringLiteral("TFrmRelacionaRecUniOrcam"), Como::Fundo},
        {QStringLiteral("C O N F I G U R A Ç Ã O"), QStringLiteral("btnParametros"), QStringLiteral("Parâmetros"), {},
         QStringLiteral("TFrmParametros"), Como::Modal},
        {QStringLiteral("C O N F I G U R A Ç Ã O"), QStringLiteral("btnSequencia"), QStringLiteral("Sequência Contábil"), {},
         QStringLiteral("TFrmNumContabil"), Como::Modal},
        {QStringLiteral("C A D A S T R O"), QStringLiteral("btnArqSuplementares"), QStringLiteral("Arq. Suplementares"), {},
         QStringLiteral("TFrmCadastro"), Como::Modal},
        {QStringLiteral("R E L A T Ó R I O S"), QStringLiteral("btnLC101"), QStringLiteral("LC 101"), {},
         QStringLiteral("TFrmAnexosLC101"), Como::Filha},
        {QStringLiteral("R E L A T Ó R I O S"), QStringLiteral("btnEnsino"), QStringLiteral("Ensino"), {},
         QStringLiteral("TFrmRelEnsino"), Como::Filha},
        {QStringLiteral("R E L A T Ó R I O S"), QStringLiteral("btnSaude"), QStringLiteral("Saúde"), {},
         QStringLiteral("TFrmRelSaude"), Como::Filha},
        {QStringLiteral("R E L A T Ó R I O S"), QStringLiteral("btnOutros"), QStringLiteral("Outros"), {},
         QStringLiteral("TFrmRelOutros"), Como::Filha},
    };
    return b;
}

namespace {
// The banner: drawn once into a picture (no database, no state).
QPixmap banner(int largura, int altura)
{
    QPixmap p(largura, altura);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, largura, 0);
    grad.setColorAt(0, QColor(44, 104, 160));
    grad.setColorAt(1, QColor(18, 52, 96)); // fades into the band
    // A new pixmap has undefined content, so the gradient has to cover all of it before any text
    // is drawn.
    g.fillRect(p.rect(), grad);
    QFont f = g.font();
    f.setPointSize(22);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    // The title sits at the bottom of the upper two thirds and the subtitle at the top of the
    // rest: at height 64 they meet at y = 42.
    g.drawText(QRect(16, 0, largura - 16, altura * 2 / 3), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("VOL-MA"));
    f.setPointSize(10);
    f.setBold(false);
    g.setFont(f);
    g.setPen(QColor(210, 225, 240));
    g.drawText(QRect(18, altura * 2 / 3, largura - 18, altura / 3), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Vodiver URI - SIAPC e LICITACON"));
    return p;
}
}

TFrmPrincipalRS::TFrmPrincipalRS(Tdm &dm, QWidget *pai) : TForm<QMainWindow>(pai), m_dm(dm)
{
    setObjectName(QStringLiteral("FrmPrincipalRS"));
    setWindowTitle(configuracao().valor(QString::fromLatin1(Config::NomeTribunal)));
    setWindowState(Qt::WindowMaximized);

    auto *central = new QWidget(this);
    auto *vertical = new QVBoxLayout(central);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);

    // Top band: banner and "Sair".
    auto *faixa = new QWidget(central);
    faixa->setObjectName(QStringLiteral("pnlTopo"));
    faixa->setAutoFillBackground(true);
    QPalette pf = faixa->palette();
    pf.setColor(QPalette::Window, QColor(18, 52, 96));
    faixa->setPalette(pf);
    // Same height as the banner picture requested below.
    faixa->setFixedHeight(64);
    auto *hf = new QHBoxLayout(faixa);
    hf->setContentsMargins(0, 0, 12, 0);
    auto *imagem = new QLabel(faixa);
    imagem->setObjectName(QStringLiteral("imgBanner"));
    imagem->setPixmap(banner(420, 64));
    m_sair = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Sair"), faixa);
    m_sair->setObjectName(QStringLiteral("btnSair"));
    m_sair->setMinimumSize(90, 36);
    // Clicking "Sair" leaves the keyboard focus where it was, and Tab does not stop on it.
    m_sair->setFocusPolicy(Qt::NoFocus);
    hf->addWidget(imagem);
    hf->addStretch(1);
    hf->addWidget(m_sair);
    connect(m_sair, &QPushButton::clicked, this, &TFrmPrincipalRS::sair);

    // Left bar and the frame for the work windows.
    auto *meio = new QHBoxLayout;
    meio->setContentsMargins(0, 0, 0, 0);
    meio->setSpacing(0);
    m_barra = new BarraGrupos;
    auto *rolagem = new QScrollArea(central);
    rolagem->setObjectName(QStringLiteral("rolBarra"));
    // The bar is created without a parent; the scroll area takes ownership of it here.
    rolagem->setWidget(m_barra);
    // Makes the bar follow the fixed width and lets its height grow as a group opens, scrolling
    // when it no longer fits.
    rolagem->setWidgetResizable(true);
    rolagem->setFixedWidth(240);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(120, 132, 148));
    meio->addWidget(rolagem);
    meio->addWidget(m_mdi, 1);
    vertical->addWidget(faixa);
    vertical->addLayout(meio, 1);
    setCentralWidget(central);

    QMap<QString, int> grupos;
    for (const Botao &b : botoes()) {
        // The first row with a caption creates the group and later ones reuse its index: btnOrgaos
        // creates group 2, and the three rows after it join that group.
        if (!grupos.contains(b.grupo)) grupos.insert(b.grupo, m_barra->adicionaGrupo(b.grupo));
        QPushButton *botao = m_barra->adicionaBotao(grupos.value(b.grupo), b.nome, b.texto);
        // Having a factory for the class is what enables a button; without one it stays visible
        // but disabled, with a hint saying so.
        if (Janelas::fabrica(b.classe)) {
            if (!b.dica.isEmpty()) botao->setToolTip(QString(b.dica).replace(u'\r', u'\n'));
            connect(botao, &QPushButton::clicked, this, [this, classe = b.classe] { abre(classe); });
        } else {
            botao->setEnabled(false);
            botao->setToolTip(dicaIndisponivel());
        }
        m_botoes << botao;
    }

    // Status bar: five centred panels.
    const int larguras[] = {70, 300, 130, 130, 200};
    // The count must match larguras. Panels 0 to 2 stay empty until the first show; 3 and 4 are
    // filled below.
    for (int i = 0; i < 5; ++i) {
        auto *l = new PainelStatus(statusBar());
        l->setObjectName(QStringLiteral("painel%1").arg(i));
        l->setFixedWidth(larguras[i]);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        statusBar()->addWidget(l);
        m_paineis << l;
    }
    statusBar()->setSizeGripEnabled(false);
    m_paineis[2]->clear();
    m_paineis[3]->setText(QStringLiteral("Versão : ") + VersaoPrograma());
    m_paineis[4]->setText(configuracao().valor(QString::fromLatin1(Config::DepartamentoContabil)));
}

QPushButton *TFrmPrincipalRS::botao(const QString &nome) const
{
    for (QPushButton *b : m_botoes)
        if (b->objectName() == nome) return b;
    return nullptr;
}

void TFrmPrincipalRS::showEvent(QShowEvent *e)
{
    TForm<QMainWindow>::showEvent(e);
    if (!m_mostrada) {
        // Set before the call, so a show event arriving while it runs, for instance around an
        // error message, cannot start it again. A failed query is not retried on later shows.
        m_mostrada = true;
        aoMostrarPrimeiraVez();
    }
}

void TFrmPrincipalRS::aoMostrarPrimeiraVez()
{
    if (QPushButton *p = botao(QStringLiteral("btnParametros"))) p->setVisible(MostraBotaoParametros(m_dm.usuario));
    // The panel the frame leaves empty shows who works.
    m_paineis[2]->setText(m_dm.usuario.login);
    // Login "ANA" with name "Ana Silva" gives "ANA - Ana Silva"; without a name the hint is the
    // login alone.
    m_paineis[2]->setToolTip(m_dm.usuario.nome.isEmpty() ? m_dm.usuario.login : m_dm.usuario.login + QStringLiteral(" - ") + m_dm.usuario.nome);
    try {
        m_dm.conexao().abre();
        const QList<QSqlRecord> r = m_dm.conexao().linhas(
            QStringLiteral("SELECT TABEMPRESA.TIPO, CADCLI.CLNT1, CADCLI.MEXER FROM CADCLI INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CADCLI.EMPRESA"));
        // Only the first row is used; with no rows both panels stay blank.
        if (!r.isEmpty()) {
            m_paineis[0]->setText(r.first().value(QStringLiteral("MEXER")).toString());
            m_paineis[1]->setText(r.first().value(QStringLiteral("CLNT1")).toString());
            m_paineis[1]->setToolTip(m_paineis[1]->text());
        }
    } catch (const std::exception &erro) {
        // Exceptions must not escape a Qt event handler, so the error is handed over here and the
        // window stays open with the panels already set.
        AppException(erro);
    }
}

QMdiSubWindow *TFrmPrincipalRS::janelaFilha() const
{
    // No subwindow is active while another window has the focus, so the current one is tried next
    // and then the most recently created. The result may be a closed frame awaiting deletion;
    // callers also check isVisible().
    if (QMdiSubWindow *s = m_mdi->activeSubWindow()) return s;
    if (QMdiSubWindow *s = m_mdi->currentSubWindow()) return s;
    const QList<QMdiSubWindow *> todas = m_mdi->subWindowList();
    return todas.isEmpty() ? nullptr : todas.last();
}

void TFrmPrincipalRS::sair()
{
    QMdiSubWindow *s = janelaFilha();
    if (s && s->isVisible()) {
        s->close();
        // Returns even when the work window refused to close, so one click never ends the program
        // over an open window.
        return;
    }
    close();
}

void TFrmPrincipalRS::keyPressEvent(QKeyEvent *e)
{
    // Esc ends the program only from the main window itself: with a work window open it
    // closes that window.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        QMdiSubWindow *s = janelaFilha();
        if (s && s->isVisible()) s->close();
        else close();
        return;
    }
    TForm<QMainWindow>::keyPressEvent(e);
}

void TFrmPrincipalRS::closeEvent(QCloseEvent *e)
{
    // The work window closes first, with its own close handling (it may keep settings then,
    // or refuse while it works).
    m_mdi->closeAllSubWindows();
    if (!m_mdi->subWindowList().isEmpty()) {
        for (QMdiSubWindow *s : m_mdi->subWindowList())
            if (s->isVisible()) {
                e->ignore();
                return;
            }
    }
    TForm<QMainWindow>::closeEvent(e);
}

void TFrmPrincipalRS::abre(const QString &classe)
{
    for (const Botao &b : botoes()) {
        // A class not in the table ends the loop without opening anything.
        if (b.classe != classe) continue;
        if (b.como == Como::Filha) abreFilha(b);
        else abreModal(b, b.como == Como::Fundo);
        return;
    }
}

void TFrmPrincipalRS::abreFilha(const Botao &b)
{
    const Janelas::Fabrica f = Janelas::fabrica(b.classe);
    if (!f) return;
    // At most one work window: the open one goes first (unless it refuses to close).
    if (QMdiSubWindow *s = janelaFilha(); s && s->isVisible()) {
        // The old window must be gone before the new one is built; if it refuses, it stays and
        // nothing is created.
        if (!s->close()) return;
    }
    // Created without a parent because JanelaFilha adopts it; a null result leaves the area empty.
    QWidget *w = f(m_dm, nullptr);
    if (!w) return;
    // Holds back painting so the frame does not flash at its normal size before it is maximised.
    // It must be switched on again below, or the area stops repainting.
    m_mdi->setUpdatesEnabled(false);
    auto *quadro = new JanelaFilha(w);
    m_mdi->addSubWindow(quadro);
    quadro->showMaximized();
    m_mdi->setUpdatesEnabled(true);
    m_mdi->setActiveSubWindow(quadro);
}

void TFrmPrincipalRS::abreModal(const Botao &b, bool comFundo)
{
    const Janelas::Fabrica f = Janelas::fabrica(b.classe);
    if (!f) return;
    // The guarded pointer turns null if the dialog is destroyed during its modal loop, which makes
    // the final delete harmless. A widget that is not a QDialog is deleted without being shown.
    QPointer<QWidget> w = f(m_dm, this);
    if (auto *d = qobject_cast<QDialog *>(w.data())) {
        if (comFundo) MostraComFundo(d);
        else d->exec();
    }
    delete w.data();
}
