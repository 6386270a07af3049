/*
 * Shows a laid-out report on screen and sends it to printer, PDF, spreadsheet or e-mail. The
 * dialog paginates once in its constructor; VistaPaginas keeps a pointer to that result, stacks
 * the pages in pixels and paints them inside a scroll area. Zoom choices pass through the combo
 * box, whose change handler applies them, and the search hands its matches to the view as
 * highlights. Saving a PDF reuses the pages on screen, while the spreadsheet and the printer lay
 * the report out again from m_relatorio. The button actions run inside executa, which shows their
 * errors.
 */
#include "visualizador.h"
#include "erros.h"
#include "funcoes.h"
#include "interacao.h"
#include "medidor.h"
#include "paginador.h"
#include "renderizacao.h"
#include "trataerros.h"
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <iterator>

namespace rel {

namespace {

// How a text is compared in the search: letter case and accents ignored.
QString normaliza(const QString &t) { return TiraAcento(t).toCaseFolded(); }

// Zoom percentages of the list and of the Ctrl+plus / Ctrl+minus steps; the two fits follow.
constexpr int Percentuais[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
// Negative, so that neither fit can be taken for a percentage, nor for the 0 that
// currentData().toInt() gives when no entry is selected.
constexpr int ZoomLargura = -1;
constexpr int ZoomPagina = -2;

// A file name from the report's title: letters, digits, blanks, '-' and '_' only.
QString nomeDeArquivo(const QString &titulo)
{
    QString r;
    // The limit of 128 is needed because isLetterOrNumber accepts letters of every script.
    // "Receitas (RP) 1/2" ends as "Receitas_RP_1_2": the refused characters turn into blanks, runs
    // of blanks shrink to one, and only then do blanks become underscores.
    for (QChar c : TiraAcento(titulo)) r += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' ? c : QChar(u' ');
    // The cut at 160 can fall right after a word, so the blank left there is trimmed before it
    // would become an underscore.
    r = r.simplified().left(160).trimmed();
    r.replace(u' ', u'_');
    return r.isEmpty() ? QStringLiteral("Relatorio") : r;
}

QToolButton *botao(QWidget *pai, const QString &nome, const QString &texto, QStyle::StandardPixmap icone, const QString &dica)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setToolTip(dica);
    b->setAutoRaise(true);
    return b;
}

// Width and height are those of the upright sheet; the caller sets the orientation separately. A4
// goes by its standard identifier and not as a custom size.
QPageSize tamanhoPapel(const Layout &l)
{
    if (qFuzzyCompare(l.larguraPapel, 210.0) && qFuzzyCompare(l.alturaPapel, 297.0)) return QPageSize(QPageSize::A4);
    return QPageSize(QSizeF(l.larguraPapel, l.alturaPapel), QPageSize::Millimeter);
}

} // namespace

// ---------------------------------------------------------------- pages

VistaPaginas::VistaPaginas(QWidget *pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("vistaPaginas"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(p);
}

// Must agree with paintEvent, where paintPage applies the device's resolution and the painter's
// scale adds the zoom. At 96 dpi and zoom 1 a millimetre is 3.78 pixels and an A4 page is 794
// wide.
double VistaPaginas::pxPorMm() const { return logicalDpiX() / 25.4 * m_zoom; }

void VistaPaginas::definePaginas(const RelatorioMontado *r)
{
    // Only the pointer is kept, so the caller's report must outlive its use here; null empties the
    // view. The highlights go because they refer to pages of the earlier report.
    m_r = r;
    m_destaques.clear();
    m_atual = -1;
    recalcula();
}

void VistaPaginas::defineZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    recalcula();
}

// Works in two passes, since centring needs the widest page. The first stacks the pages with a gap
// before, between and after them; the second moves each to the middle. Pages 794 and 1123 pixels
// wide put the narrower one 164 further right. It has to run after every change of report or zoom,
// as painting, scrolling and highlights all read these rectangles.
void VistaPaginas::recalcula()
{
    m_paginas.clear();
    int largura = 0, y = Espaco;
    const double k = pxPorMm();
    if (m_r) {
        for (const PaginaMontada &p : m_r->paginas) {
            const QSize s(qRound(p.tamanho.width() * k), qRound(p.tamanho.height() * k));
            m_paginas << QRect(QPoint(0, y), s);
            largura = std::max(largura, s.width());
            y += s.height() + Espaco;
        }
    }
    for (QRect &r : m_paginas) r.moveLeft(Espaco + (largura - r.width()) / 2);
    m_tamanho = QSize(largura + 2 * Espaco, y);
    // The scroll area takes its range from the widget's size, so this also updates the scroll
    // bars.
    setFixedSize(m_tamanho);
    update();
}

QSize VistaPaginas::sizeHint() const { return m_tamanho; }

// An index out of range gives an empty rectangle.
QRect VistaPaginas::retanguloPagina(int i) const { return m_paginas.value(i); }

QRect VistaPaginas::retanguloItem(int pagina, const QRectF &mm) const
{
    const QRect p = retanguloPagina(pagina);
    const double k = pxPorMm();
    // Rounded outwards, so that the highlight covers the whole item at small zooms.
    return QRectF(p.left() + mm.left() * k, p.top() + mm.top() * k, mm.width() * k, mm.height() * k).toAlignedRect();
}

// Each entry is a page index from 0 and a rectangle in millimetres from that page's corner;
// `atual` is an index into the list, or -1 for none.
void VistaPaginas::defineDestaques(const QList<QPair<int, QRectF>> &todos, int atual)
{
    m_destaques = todos;
    m_atual = atual;
    update();
}

int VistaPaginas::paginaEm(int y) const
{
    // The gap under a page counts as part of it. A position below the last page gives the last
    // one, and a view without pages gives 0.
    for (int i = 0; i < m_paginas.size(); ++i)
        if (y < m_paginas[i].bottom() + Espaco) return i;
    return std::max(0, int(m_paginas.size()) - 1);
}

void VistaPaginas::paintEvent(QPaintEvent *e)
{
    QPainter g(this);
    g.fillRect(e->rect(), palette().color(QPalette::Window));
    if (!m_r) return;
    for (int i = 0; i < m_paginas.size() && i < m_r->paginas.size(); ++i) {
        const QRect r = m_paginas[i];
        // The page is widened by 4 pixels for the test because its shadow reaches 3 pixels beyond
        // it. Pages outside the exposed area are skipped, which keeps scrolling long reports
        // quick.
        if (!r.adjusted(0, 0, 4, 4).intersects(e->rect())) continue;
        g.fillRect(r.translated(3, 3), QColor(60, 60, 60));
        g.fillRect(r, Qt::white);
        // Clip, origin and scale hold for this page alone: the next page and the highlights below
        // are placed in widget coordinates.
        g.save();
        g.setClipRect(r);
        g.translate(r.topLeft());
        g.scale(m_zoom, m_zoom);
        paintPage(m_r->paginas[i], g);
        g.restore();
    }
    // Drawn after the pages and partly transparent, so the text still shows through.
    for (int i = 0; i < m_destaques.size(); ++i) {
        const QRect r = retanguloItem(m_destaques[i].first, m_destaques[i].second).adjusted(-1, -1, 1, 1);
        if (!r.intersects(e->rect())) continue;
        g.fillRect(r, i == m_atual ? QColor(255, 140, 0, 120) : QColor(255, 230, 0, 90));
        if (i == m_atual) {
            g.setPen(QPen(QColor(220, 100, 0), 1));
            g.drawRect(r);
        }
    }
}

// ---------------------------------------------------------------- preview window

TFrmVisualizaRelatorio::TFrmVisualizaRelatorio(const Relatorio &relatorio, QWidget *pai)
    : QDialog(pai, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint), m_relatorio(relatorio)
{
    setObjectName(QStringLiteral("frmVisualizaRelatorio"));
    // Comes before the widgets, since the view and the page label both read m_montado.
    m_montado = paginar(m_relatorio, MedidorFonte());
    setWindowTitle(m_relatorio.titulo.isEmpty() ? QStringLiteral("Visualização do Relatório")
                                                : QStringLiteral("Visualização - ") + m_relatorio.titulo);

    // A tool bar: what does not fit a small screen goes to its extension menu.
    auto *barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("pnlFerramentas"));
    barra->setMovable(false);
    barra->setFloatable(false);
    barra->setIconSize(QSize(16, 16));
    auto *btnImprimir = botao(barra, QStringLiteral("btnImprimir"), QStringLiteral("&Imprimir"), QStyle::SP_DialogYesButton,
                              QStringLiteral("Imprimir (Ctrl+P)"));
    auto *btnSalvar = botao(barra, QStringLiteral("btnSalvar"), QStringLiteral("&Salvar"), QStyle::SP_DialogSaveButton,
                            QStringLiteral("Salvar em PDF ou planilha (Ctrl+S)"));
    auto *btnEmail = botao(barra, QStringLiteral("btnEmail"), QStringLiteral("E-&mail"), QStyle::SP_FileLinkIcon,
                           QStringLiteral("Enviar por e-mail em PDF"));
    auto *btnAnterior = botao(barra, QStringLiteral("btnPaginaAnterior"), QString(), QStyle::SP_ArrowUp, QStringLiteral("Página anterior"));
    auto *btnSeguinte = botao(barra, QStringLiteral("btnPaginaSeguinte"), QString(), QStyle::SP_ArrowDown, QStringLiteral("Próxima página"));
    m_lblPagina = new QLabel(barra);
    m_lblPagina->setObjectName(QStringLiteral("lblPagina"));
    m_lblPagina->setMinimumWidth(100);
    m_lblPagina->setAlignment(Qt::AlignCenter);
    m_cbZoom = new QComboBox(barra);
    m_cbZoom->setObjectName(QStringLiteral("cbZoom"));
    for (int z : Percentuais) m_cbZoom->addItem(QStringLiteral("%1 %").arg(z), z);
    m_cbZoom->addItem(QStringLiteral("Largura da página"), ZoomLargura);
    m_cbZoom->addItem(QStringLiteral("Página inteira"), ZoomPagina);
    // Set before the signal is connected further down: the handler would use m_vista, which does
    // not exist yet.
    m_cbZoom->setCurrentIndex(m_cbZoom->findData(100));
    m_cbZoom->setToolTip(QStringLiteral("Zoom (Ctrl+mais, Ctrl+menos, Ctrl+roda do mouse)"));
    auto *lblLocalizar = new QLabel(QStringLiteral("Localizar:"), barra);
    m_edLocalizar = new QLineEdit(barra);
    m_edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
    m_edLocalizar->setPlaceholderText(QStringLiteral("texto (Ctrl+F)"));
    m_edLocalizar->setClearButtonEnabled(true);
    m_edLocalizar->setMinimumWidth(160);
    lblLocalizar->setBuddy(m_edLocalizar);
    auto *btnBuscaAnterior = botao(barra, QStringLiteral("btnLocalizarAnterior"), QString(), QStyle::SP_ArrowLeft,
                                   QStringLiteral("Ocorrência anterior (Shift+F3)"));
    auto *btnBuscaSeguinte = botao(barra, QStringLiteral("btnLocalizarProximo"), QString(), QStyle::SP_ArrowRight,
                                   QStringLiteral("Próxima ocorrência (F3)"));
    m_lblLocalizar = new QLabel(barra);
    m_lblLocalizar->setObjectName(QStringLiteral("lblLocalizar"));
    m_lblLocalizar->setMinimumWidth(120);
    auto *btnFechar = new QPushButton(QStringLiteral("&Fechar"), barra);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // In a dialog a push button is an automatic default, so Enter in the search field would close
    // the window.
    btnFechar->setAutoDefault(false);

    for (QWidget *w : std::initializer_list<QWidget *>{btnImprimir, btnSalvar, btnEmail}) barra->addWidget(w);
    barra->addSeparator();
    for (QWidget *w : std::initializer_list<QWidget *>{btnAnterior, m_lblPagina, btnSeguinte, m_cbZoom}) barra->addWidget(w);
    barra->addSeparator();
    for (QWidget *w : std::initializer_list<QWidget *>{lblLocalizar, m_edLocalizar, btnBuscaAnterior, btnBuscaSeguinte, m_lblLocalizar})
        barra->addWidget(w);
    // An empty widget that takes the spare width and pushes the close button to the right end.
    auto *mola = new QWidget(barra);
    mola->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    barra->addWidget(mola);
    barra->addWidget(btnFechar);

    m_vista = new VistaPaginas;
    // The view points into this member, so m_montado must not be replaced without calling
    // definePaginas again.
    m_vista->definePaginas(&m_montado);
    m_rolagem = new QScrollArea(this);
    m_rolagem->setObjectName(QStringLiteral("rolPaginas"));
    // The scroll area takes ownership of the view, which is why it was created without a parent.
    m_rolagem->setWidget(m_vista);
    m_rolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_rolagem->viewport()->setPalette(m_vista->palette());
    m_rolagem->viewport()->setBackgroundRole(QPalette::Window);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(barra);
    l->addWidget(m_rolagem, 1);

    connect(btnImprimir, &QToolButton::clicked, this, &TFrmVisualizaRelatorio::imprimir);
    connect(btnSalvar, &QToolButton::clicked, this, &TFrmVisualizaRelatorio::salvarArquivo);
    connect(btnEmail, &QToolButton::clicked, this, &TFrmVisualizaRelatorio::email);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnterior, &QToolButton::clicked, this, [this] { vaiParaPagina(paginaVisivel() - 1); });
    connect(btnSeguinte, &QToolButton::clicked, this, [this] { vaiParaPagina(paginaVisivel() + 1); });
    connect(btnBuscaSeguinte, &QToolButton::clicked, this, &TFrmVisualizaRelatorio::proximo);
    connect(btnBuscaAnterior, &QToolButton::clicked, this, &TFrmVisualizaRelatorio::anterior);
    connect(m_edLocalizar, &QLineEdit::returnPressed, this, &TFrmVisualizaRelatorio::proximo);
    // Typing does not search; that waits for Enter, F3 or the buttons. Only emptying the field
    // acts at once, to remove the highlights.
    connect(m_edLocalizar, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.trimmed().isEmpty()) localiza(QString());
    });
    // The single handler for entries of the zoom list, whether chosen by the user or set by code.
    // The two fits are worked out at this moment from the window's current size.
    connect(m_cbZoom, &QComboBox::currentIndexChanged, this, [this] {
        const int z = m_cbZoom->currentData().toInt();
        aplicaZoom(z == ZoomLargura ? zoomAjustado(false) : z == ZoomPagina ? zoomAjustado(true) : z / 100.0);
    });
    // Wheel events go to the viewport, and the scroll area would use them up before the dialog saw
    // them.
    m_rolagem->viewport()->installEventFilter(this);
    connect(m_rolagem->verticalScrollBar(), &QScrollBar::valueChanged, this, &TFrmVisualizaRelatorio::atualizaPagina);

    auto atalho = [this](const QKeySequence &k, auto f) { connect(new QShortcut(k, this), &QShortcut::activated, this, f); };
    atalho(QKeySequence::Find, [this] {
        m_edLocalizar->setFocus();
        m_edLocalizar->selectAll();
    });
    atalho(QKeySequence(Qt::Key_F3), [this] { proximo(); });
    atalho(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { anterior(); });
    atalho(QKeySequence::Print, [this] { imprimir(); });
    atalho(QKeySequence::Save, [this] { salvarArquivo(); });
    atalho(QKeySequence::ZoomIn, [this] { aumentaZoom(); });
    // On many keyboards the plus sign shares a key with '=' and needs Shift; this spares the user
    // from holding it.
    atalho(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { aumentaZoom(); });
    atalho(QKeySequence::ZoomOut, [this] { diminuiZoom(); });

    resize(1000, 760);
    // No scroll signal has come yet, so the label gets its first text here.
    atualizaPagina();
}

TFrmVisualizaRelatorio::~TFrmVisualizaRelatorio() = default;

// Has no suffix; the callers add it.
QString TFrmVisualizaRelatorio::nomeProposto() const
{
    return nomeDeArquivo(m_relatorio.nomeArquivo.isEmpty() ? m_relatorio.titulo : m_relatorio.nomeArquivo);
}

double TFrmVisualizaRelatorio::zoom() const { return m_vista->zoom(); }

void TFrmVisualizaRelatorio::aplicaZoom(double zoom)
{
    QScrollBar *v = m_rolagem->verticalScrollBar();
    // Taken before the zoom changes the scroll range. A position of 300 out of 1200 is 0.25, and
    // with a new maximum of 2600 it becomes 650. A maximum of 0 means that everything fits.
    const double fracao = v->maximum() > 0 ? double(v->value()) / v->maximum() : 0.0;
    m_vista->defineZoom(zoom);
    v->setValue(qRound(fracao * v->maximum()));
    // A current search match wins over the kept position.
    if (m_atual >= 0) mostraAtual();
    atualizaPagina();
}

// Fits the first page, whatever the size of the others. The scale leaves out the present zoom, so
// the result is absolute and not a step from it. With 1000 pixels left after the gaps, a 16 pixel
// scroll bar and A4 at 96 dpi, the width fit is 984 / 794, about 1.24. For the whole page the
// smaller of the width and height fits is taken.
double TFrmVisualizaRelatorio::zoomAjustado(bool paginaInteira) const
{
    if (m_montado.paginas.isEmpty()) return 1.0;
    const QSizeF mm = m_montado.paginas.first().tamanho;
    const double pxPorMm = m_vista->logicalDpiX() / 25.4;
    // The maximum viewport size does not depend on whether scroll bars are showing, so a fit
    // cannot switch back and forth as they come and go.
    const QSize area = m_rolagem->maximumViewportSize() - QSize(2 * VistaPaginas::Espaco + 4, 2 * VistaPaginas::Espaco + 4);
    // The width without the vertical scroll bar that a fitted width still needs.
    const int barra = m_rolagem->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    double z = (area.width() - (paginaInteira ? 0 : barra)) / (mm.width() * pxPorMm);
    if (paginaInteira) z = std::min(z, area.height() / (mm.height() * pxPorMm));
    return std::clamp(z, 0.1, 8.0);
}

void TFrmVisualizaRelatorio::defineZoomPercentual(int percentual)
{
    const int i = m_cbZoom->findData(percentual);
    // A listed percentage is applied by the combo's handler. Choosing the entry that is already
    // current emits no signal and changes nothing.
    if (i >= 0) {
        m_cbZoom->setCurrentIndex(i);
        return;
    }
    // Must come before aplicaZoom: clearing the choice also runs the handler, which reads 0 and
    // sets the smallest zoom, and the call below then sets the wanted one.
    m_cbZoom->setCurrentIndex(-1);
    aplicaZoom(percentual / 100.0);
}

void TFrmVisualizaRelatorio::ajustaLargura() { m_cbZoom->setCurrentIndex(m_cbZoom->findData(ZoomLargura)); }
void TFrmVisualizaRelatorio::ajustaPagina() { m_cbZoom->setCurrentIndex(m_cbZoom->findData(ZoomPagina)); }
void TFrmVisualizaRelatorio::aumentaZoom() { passoZoom(+1); }
void TFrmVisualizaRelatorio::diminuiZoom() { passoZoom(-1); }

void TFrmVisualizaRelatorio::passoZoom(int direcao)
{
    const int atual = qRound(zoom() * 100);
    // The end of the list is the answer when no entry lies beyond the present zoom. From a fitted
    // 124 a step up gives 125 and a step down gives 100. Going up stops at the first larger entry;
    // going down runs on and keeps the last smaller one.
    int escolhido = direcao > 0 ? Percentuais[std::size(Percentuais) - 1] : Percentuais[0];
    for (int p : Percentuais) {
        if (direcao > 0 && p > atual) { escolhido = p; break; }
        if (direcao < 0 && p < atual) escolhido = p;
    }
    defineZoomPercentual(escolhido);
}

void TFrmVisualizaRelatorio::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // A fitted zoom follows the window.
    const int z = m_cbZoom->currentData().toInt();
    if (z == ZoomLargura || z == ZoomPagina) aplicaZoom(zoomAjustado(z == ZoomPagina));
}

bool TFrmVisualizaRelatorio::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_rolagem->viewport() && e->type() == QEvent::Wheel) {
        auto *w = static_cast<QWheelEvent *>(e);
        if (w->modifiers() & Qt::ControlModifier) {
            const int d = w->angleDelta().y();
            if (d > 0) aumentaZoom();
            else if (d < 0) diminuiZoom();
            // Consumed even without vertical movement, so that Ctrl with the wheel never scrolls
            // the pages as well.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Asks about visibility relative to this window, so the answer does not depend on the window being
// shown already.
bool TFrmVisualizaRelatorio::buscaDisponivel() const { return m_edLocalizar->isVisibleTo(this) && m_edLocalizar->isEnabled(); }

int TFrmVisualizaRelatorio::paginaVisivel() const
{
    if (m_montado.paginas.isEmpty()) return 0;
    // The page a third of the way down the viewport counts as the one in view, so the number
    // changes once the next page reaches that height. Numbers start at 1; 0 means there are no
    // pages.
    const int y = m_rolagem->verticalScrollBar()->value() + m_rolagem->viewport()->height() / 3;
    return m_vista->paginaEm(y) + 1;
}

void TFrmVisualizaRelatorio::atualizaPagina()
{
    m_lblPagina->setText(QStringLiteral("Página %1 de %2").arg(paginaVisivel()).arg(paginas()));
}

void TFrmVisualizaRelatorio::vaiParaPagina(int pagina)
{
    if (m_montado.paginas.isEmpty()) return;
    // Lets the previous and next buttons ask for one page too many at either end. The clamp needs
    // at least one page, hence the return above.
    pagina = std::clamp(pagina, 1, paginas());
    m_rolagem->verticalScrollBar()->setValue(m_vista->retanguloPagina(pagina - 1).top() - VistaPaginas::Espaco);
    // Called directly because the scroll bar sends no signal when its value stays the same.
    atualizaPagina();
}

// Searches or moves on. A new text rebuilds the list of matches, while the same text again steps
// to the next or previous one, which is how Enter and F3 walk through them. Each text item counts
// once, however often the text occurs in it. Returns the number of matches, 0 for an empty text.
int TFrmVisualizaRelatorio::localiza(const QString &texto, bool paraTras)
{
    const QString agulha = normaliza(texto.trimmed());
    // The comparison is between normalised texts, so changing only the case or the outer blanks
    // goes on from the current match.
    if (agulha != m_busca) {
        m_busca = agulha;
        m_ocorrencias.clear();
        m_atual = -1;
        if (!agulha.isEmpty()) {
            // Matches are gathered in page order, which the choice of the first match below relies
            // on.
            for (int p = 0; p < m_montado.paginas.size(); ++p)
                for (const BandaMontada &b : m_montado.paginas[p].bandas)
                    for (const ItemMontado &it : b.itens)
                        if (it.tipo == Elemento::Tipo::Texto && normaliza(it.texto).contains(agulha)) m_ocorrencias.append({p, it.ret});
        }
    }
    const int n = int(m_ocorrencias.size());
    if (agulha.isEmpty()) {
        m_lblLocalizar->clear();
    } else if (n == 0) {
        m_lblLocalizar->setText(QStringLiteral("Texto não encontrado."));
    } else {
        if (m_atual < 0) {
            // The first match from the page in view on.
            const int pagina = paginaVisivel() - 1;
            // This start stands when no match lies on the page in view or after it: forwards wraps
            // to the first, backwards takes the last. With matches on page indexes 0, 2 and 5 and
            // index 2 in view, forwards picks the second match and backwards the first.
            m_atual = paraTras ? n - 1 : 0;
            for (int i = 0; i < n; ++i)
                if (m_ocorrencias[i].first >= pagina) { m_atual = paraTras ? (i + n - 1) % n : i; break; }
        } else {
            // Wraps round at both ends: of 3 matches, index 2 goes on to 0, and backwards 0 goes
            // to 2. Adding n - 1 in place of subtracting 1 keeps the remainder from being
            // negative.
            m_atual = (m_atual + (paraTras ? n - 1 : 1)) % n;
        }
        m_lblLocalizar->setText(QStringLiteral("%1 de %2").arg(m_atual + 1).arg(n));
    }
    // Also called without matches, which clears the highlights of the last search.
    m_vista->defineDestaques(m_ocorrencias, m_atual);
    if (m_atual >= 0) mostraAtual();
    return n;
}

int TFrmVisualizaRelatorio::paginaDaOcorrencia() const
{
    return m_atual >= 0 && m_atual < m_ocorrencias.size() ? m_ocorrencias[m_atual].first + 1 : 0;
}

// Needs a valid m_atual; both callers check it first.
void TFrmVisualizaRelatorio::mostraAtual()
{
    const QRect r = m_vista->retanguloItem(m_ocorrencias[m_atual].first, m_ocorrencias[m_atual].second);
    // The margins are half the item plus some surroundings, so the whole item comes into view and
    // not just its centre.
    m_rolagem->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 40, r.height() / 2 + 80);
    atualizaPagina();
}

void TFrmVisualizaRelatorio::proximo() { localiza(m_edLocalizar->text()); }
void TFrmVisualizaRelatorio::anterior() { localiza(m_edLocalizar->text(), true); }

void TFrmVisualizaRelatorio::keyPressEvent(QKeyEvent *e)
{
    // Page keys scroll the pages wherever the focus is (except inside the search text).
    QScrollBar *v = m_rolagem->verticalScrollBar();
    switch (e->key()) {
    case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); return;
    case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); return;
    case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) { vaiParaPagina(1); return; }
        // Without Ctrl, Home and End go on to the dialog, as do the remaining keys, among them
        // Esc, which closes it.
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) { vaiParaPagina(paginas()); return; }
        break;
    default: break;
    }
    QDialog::keyPressEvent(e);
}

// The actions run from Qt signals, and an exception must not pass through Qt's event handling.
void TFrmVisualizaRelatorio::executa(const std::function<void()> &acao) const
{
    try {
        acao();
    } catch (const std::exception &e) {
        AppException(e);
    }
}

// ---------------------------------------------------------------- outputs

void TFrmVisualizaRelatorio::salvaPdf(const QString &arquivo) const { exportaPdf(m_montado, arquivo); }

void TFrmVisualizaRelatorio::salvaPlanilha(const QString &arquivo) const
{
    // Starts from the report and not from the pages on screen, because the spreadsheet takes the
    // stream before pagination.
    exportaXlsx(m_relatorio, arquivo);
    // The file is already saved by now, so a failure to open it is only a message and not an
    // error.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(arquivo).absoluteFilePath())))
        Mensagem(QStringLiteral("Planilha gravada em \"%1\".\rNão foi possível abri-la automaticamente.").arg(arquivo));
}

void TFrmVisualizaRelatorio::imprime(QPrinter &impressora) const
{
    // The printer's paper decides where pages break. A paper narrower than the layout gets
    // the pages shrunk to its width rather than cut.
    Relatorio r = m_relatorio;
    const QPageLayout pl = impressora.pageLayout();
    const QRectF papel = pl.fullRect(QPageLayout::Millimeter);   // in the printer's orientation
    r.layout.orientacao = pl.orientation() == QPageLayout::Landscape ? Orientacao::Paisagem : Orientacao::Retrato;
    double escala = 1.0;
    if (papel.width() > 0 && papel.height() > 0) {
        // A5 paper 148 mm wide with a layout of 210 gives 0.705. The report is then laid out on a
        // page of 210 x 298 mm, and painting at 0.705 brings it back to 148 x 210. A wider paper
        // keeps the scale at 1 and the layout simply gets the larger page.
        escala = std::min(1.0, papel.width() / m_relatorio.layout.largura());
        const double largura = papel.width() / escala, altura = papel.height() / escala;
        // The layout stores the upright sheet, so the two sides are swapped for landscape.
        r.layout.larguraPapel = r.layout.orientacao == Orientacao::Retrato ? largura : altura;
        r.layout.alturaPapel = r.layout.orientacao == Orientacao::Retrato ? altura : largura;
    }
    // Measured at the printer's resolution. The number of pages may therefore differ from the
    // preview, and the range below is checked against this new count.
    const RelatorioMontado m = paginar(r, MedidorFonte(impressora.resolution()));
    if (m.paginas.isEmpty()) return;

    int de = 1, ate = int(m.paginas.size());
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        de = impressora.fromPage();
        // Of 7 pages, a request for 5 to 9 prints 5 to 7. A request for 8 to 9 leaves the start
        // past the end and is refused below, before a print job has begun.
        ate = impressora.toPage() > 0 ? std::min(impressora.toPage(), ate) : ate;
    }
    if (de > ate)
        throw ErroApp(QStringLiteral("O relatório tem %1 página(s) neste papel; não há páginas no intervalo pedido.").arg(m.paginas.size()));

    impressora.setFullPage(true);   // the layout's own margins are in the placed coordinates
    impressora.setDocName(r.titulo);
    QPainter p;
    if (!p.begin(&impressora)) throw ErroApp(QStringLiteral("Não foi possível iniciar a impressão."));
    for (int i = de; i <= ate; ++i) {
        // Beginning the painter already opens the first sheet, so a new one is asked for only
        // between pages.
        if (i > de && !impressora.newPage()) {
            p.end();
            throw ErroApp(QStringLiteral("Não foi possível imprimir a página %1.").arg(i));
        }
        p.save();
        p.scale(escala, escala);
        paintPage(m.paginas[i - 1], p);
        p.restore();
    }
    if (!p.end()) throw ErroApp(QStringLiteral("Não foi possível concluir a impressão."));
}

void TFrmVisualizaRelatorio::enviaEmail() const
{
    QDir base(QDir::tempPath() + QStringLiteral("/volma-email"));
    if (!base.mkpath(QStringLiteral(".")))
        throw ErroApp(QStringLiteral("Não foi possível criar a pasta temporária \"%1\".").arg(base.path()));
    // What earlier messages took along is no longer needed a day later.
    const QDateTime limite = QDateTime::currentDateTime().addDays(-1);
    // Removed by age and not after sending, as the mail program may still be reading the
    // attachment when this method has returned.
    for (const QFileInfo &f : base.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (f.lastModified() < limite) QDir(f.absoluteFilePath()).removeRecursively();

    // A folder for each message, named by the time in milliseconds, lets the attachment keep its
    // proposed name without meeting an earlier one.
    const QString pasta = base.filePath(QString::number(QDateTime::currentMSecsSinceEpoch()));
    if (!QDir().mkpath(pasta)) throw ErroApp(QStringLiteral("Não foi possível criar a pasta temporária \"%1\".").arg(pasta));
    const QString arquivo = QDir(pasta).filePath(nomeProposto() + QStringLiteral(".pdf"));
    salvaPdf(arquivo);

    const QString assunto = m_relatorio.titulo.isEmpty() ? QStringLiteral("Relatório") : m_relatorio.titulo;
    const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    // A start that succeeds ends the work here; otherwise the desktop's mailto handler gets its
    // turn.
    if (!xdg.isEmpty() && QProcess::startDetached(xdg, {QStringLiteral("--subject"), assunto, QStringLiteral("--attach"), arquivo}))
        return;
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("subject"), assunto);
    q.addQueryItem(QStringLiteral("attachment"), QUrl::fromLocalFile(arquivo).toString());
    url.setQuery(q);
    if (!QDesktopServices::openUrl(url))
        throw ErroApp(QStringLiteral("Nenhum programa de e-mail foi encontrado.\rO relatório foi gravado em \"%1\" para ser anexado à mensagem.")
                          .arg(arquivo));
}

// ---------------------------------------------------------------- buttons

void TFrmVisualizaRelatorio::imprimir()
{
    executa([this] {
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setPageSize(tamanhoPapel(m_relatorio.layout));
        impressora.setPageOrientation(m_relatorio.layout.orientacao == Orientacao::Paisagem ? QPageLayout::Landscape
                                                                                            : QPageLayout::Portrait);
        impressora.setDocName(m_relatorio.titulo);
        // Only proposes the range from the preview's page count; it takes effect when the user
        // selects a page range.
        impressora.setFromTo(1, paginas());
        QPrintDialog d(&impressora, this);
        d.setWindowTitle(QStringLiteral("Imprimir"));
        d.setOption(QAbstractPrintDialog::PrintPageRange);
        if (d.exec() != QDialog::Accepted) return;
        // The dialog may have changed paper, orientation or resolution, so imprime reads them back
        // from the printer.
        imprime(impressora);
    });
}

void TFrmVisualizaRelatorio::salvarArquivo()
{
    executa([this] {
        const QString pdf = QStringLiteral("Arquivo PDF (*.pdf)");
        const QString xlsx = QStringLiteral("Planilha (*.xlsx)");
        QString filtro = pdf;
        const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Relatório"),
                                                       QDir(pasta).filePath(nomeProposto() + QStringLiteral(".pdf")),
                                                       pdf + QStringLiteral(";;") + xlsx, &filtro);
        if (arquivo.isEmpty()) return;
        const QString sufixo = QFileInfo(arquivo).suffix().toLower();
        // A known suffix that was typed wins over the filter: "a.xlsx" is a spreadsheet even under
        // the PDF filter. Otherwise the filter decides and its suffix is added, so "a.v2" under
        // the PDF filter becomes "a.v2.pdf".
        const bool planilha = sufixo == u"xlsx" || (sufixo != u"pdf" && filtro == xlsx);
        if (sufixo != u"pdf" && sufixo != u"xlsx") arquivo += planilha ? QStringLiteral(".xlsx") : QStringLiteral(".pdf");
        if (planilha) {
            salvaPlanilha(arquivo);
        } else {
            salvaPdf(arquivo);
            Mensagem(QStringLiteral("Relatório gravado em:\r%1").arg(QDir::toNativeSeparators(QFileInfo(arquivo).absoluteFilePath())));
        }
    });
}

void TFrmVisualizaRelatorio::email()
{
    executa([this] { enviaEmail(); });
}

} // namespace rel
