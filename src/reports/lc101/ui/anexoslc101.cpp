/*
 * Shows the RREO and RGF annexes as two tabbed lists and opens the chosen one as a modal dialog.
 * The rows come from the report catalogue, and each carries the class name under which Janelas
 * keeps the factory of its window. A click and the Enter key both end in abreEntrada, which
 * creates, runs and deletes the window and then ticks the row. RegistraJanelasLC101 has to run
 * before this window is constructed, because rows and the situation button are enabled or disabled
 * at construction according to the factories registered by then.
 */
#include "anexoslc101.h"
#include "catalogo.h"
#include "janelacatalogo.h"
#include "painel.h"
#include "janelas.h"
#include "trataerros.h"
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QPointer>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Both roles are stored on column 0 of a row: the class name its factory is looked up by, and
// whether its window has been opened.
constexpr int PapelClasse = Qt::UserRole;
constexpr int PapelVisitado = Qt::UserRole + 1;

QLabel *painel(const QString &texto, QWidget *pai, int pontos) { return rel::painelTitulo(texto, pai, pontos); }
}

namespace {
QList<TFrmAnexosLC101::Entrada> daLista(const QString &lista)
{
    QList<TFrmAnexosLC101::Entrada> r;
    for (const catalogo::Entrada *e : catalogo::daLista(lista)) r << TFrmAnexosLC101::Entrada{e->anexo, e->descricao, e->janela};
    return r;
}
}

// The lists come from the report catalogue, in its order.
const QList<TFrmAnexosLC101::Entrada> &TFrmAnexosLC101::entradasRREO()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and later changes to the catalogue do not show.
    static const QList<Entrada> e = daLista(QStringLiteral("RREO"));
    return e;
}

const QList<TFrmAnexosLC101::Entrada> &TFrmAnexosLC101::entradasRGF()
{
    static const QList<Entrada> e = daLista(QStringLiteral("RGF"));
    return e;
}

TFrmAnexosLC101::TFrmAnexosLC101(Tdm &dm, QWidget *pai) : QWidget(pai), m_dm(dm)
{
    setObjectName(QStringLiteral("FrmAnexosLC101"));
    setWindowTitle(QStringLiteral("Anexos LC101"));
    m_titulo = painel(QStringLiteral("Anexos LC101"), this, 14);
    m_titulo->setObjectName(QStringLiteral("lblTitulo"));
    m_titulo->setContentsMargins(12, 4, 4, 4);

    m_rreo = criaLista(QStringLiteral("lvRREO"), entradasRREO());
    m_rgf = criaLista(QStringLiteral("lvRGF"), entradasRGF());
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("pgcAnexos"));
    m_abas->addTab(criaAba(QStringLiteral("   ANEXOS RREO"), m_rreo), QStringLiteral("RREO"));
    m_abas->addTab(criaAba(QStringLiteral("   ANEXOS RGF"), m_rgf), QStringLiteral("RGF"));
    m_abas->setCurrentIndex(1);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_titulo);
    l->addWidget(m_abas, 1);
    // The situation of every limit of the period, beside the annexes.
    m_situacao = new QPushButton(QStringLiteral("Situação dos Limites"), this);
    m_situacao->setObjectName(QStringLiteral("btnSituacao"));
    // Decided once, here. The click handler calls the factory without testing it, relying on a
    // disabled button emitting no click.
    m_situacao->setEnabled(bool(Janelas::fabrica(QStringLiteral("TFrmSituacaoLC101"))));
    connect(m_situacao, &QPushButton::clicked, this, [this] {
        try {
            // The QPointer becomes null if the dialog deletes itself while it runs, for instance
            // through WA_DeleteOnClose; the delete below then does nothing instead of freeing it
            // twice.
            QPointer<QWidget> janela = Janelas::fabrica(QStringLiteral("TFrmSituacaoLC101"))(m_dm, this);
            if (auto *d = qobject_cast<QDialog *>(janela.data())) d->exec();
            delete janela.data();
        } catch (const std::exception &e) {
            AppException(e);
        }
    });
    auto *baixo = new QHBoxLayout;
    baixo->setContentsMargins(8, 4, 8, 8);
    baixo->addStretch(1);
    baixo->addWidget(m_situacao);
    l->addLayout(baixo);
}

QWidget *TFrmAnexosLC101::criaAba(const QString &texto, QTreeWidget *lista)
{
    auto *aba = new QWidget;
    auto *l = new QVBoxLayout(aba);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto *p = painel(texto, aba, 11);
    // The panel's name depends on the list's object name, so criaLista must have named the list
    // already; a name other than lvRREO gives pnlRGF.
    p->setObjectName(lista->objectName() == u"lvRREO" ? QStringLiteral("pnlRREO") : QStringLiteral("pnlRGF"));
    l->addWidget(p);
    l->addWidget(lista, 1);
    return aba;
}

// The list is created without a parent; the layout in criaAba adopts it, and the tab widget adopts
// that page in turn.
QTreeWidget *TFrmAnexosLC101::criaLista(const QString &nome, const QList<Entrada> &entradas)
{
    auto *lista = new QTreeWidget;
    lista->setObjectName(nome);
    lista->setColumnCount(2);
    lista->setHeaderLabels({QStringLiteral("ANEXO"), QStringLiteral("DESCRIÇÃO")});
    lista->setColumnWidth(0, 110);
    lista->setColumnWidth(1, 700);
    lista->setRootIsDecorated(false);
    lista->setItemsExpandable(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Set on the viewport because that is the child widget the mouse moves over, not the list's
    // outer frame.
    lista->viewport()->setCursor(Qt::PointingHandCursor);
    lista->setIconSize(QSize(16, 16));
    for (const Entrada &e : entradas) {
        auto *item = new QTreeWidgetItem(lista, {e.anexo, e.descricao});
        item->setData(0, PapelClasse, e.classe);
        if (!Janelas::fabrica(e.classe)) {
            // Its window is not part of this version yet.
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            item->setToolTip(0, QStringLiteral("Disponível em uma próxima versão"));
            item->setToolTip(1, QStringLiteral("Disponível em uma próxima versão"));
        }
    }
    connect(lista, &QTreeWidget::itemClicked, this, [this, lista](QTreeWidgetItem *item) {
        if (item) abreEntrada(lista, lista->indexOfTopLevelItem(item));
    });
    // Key presses reach the list itself when it has the focus, so the filter goes there and not on
    // the viewport.
    lista->installEventFilter(this);
    return lista;
}

bool TFrmAnexosLC101::eventFilter(QObject *o, QEvent *e)
{
    // Enter on an entry does what a click does.
    auto *lista = qobject_cast<QTreeWidget *>(o);
    if (lista && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && lista->currentItem()) {
            abreEntrada(lista, lista->indexOfTopLevelItem(lista->currentItem()));
            // Consumes the key, so the list does not also handle Enter in its own way.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

bool TFrmAnexosLC101::visitado(const QTreeWidgetItem *item) { return item && item->data(0, PapelVisitado).toBool(); }

// A position outside the list, such as -1, yields no item and is ignored, as is a disabled row.
void TFrmAnexosLC101::abreEntrada(QTreeWidget *lista, int posicao)
{
    QTreeWidgetItem *item = lista->topLevelItem(posicao);
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    const Janelas::Fabrica fabrica = Janelas::fabrica(item->data(0, PapelClasse).toString());
    if (!fabrica) return;
    try {
        QPointer<QWidget> janela = fabrica(m_dm, this);
        if (!janela) return;
        if (auto *d = qobject_cast<QDialog *>(janela.data())) d->exec();
        delete janela.data();
    } catch (const std::exception &e) {
        AppException(e);
        return;
    }
    // Reached once the window has closed, whether the user accepted or cancelled it. A missing
    // window or an exception returns earlier and leaves the row unticked.
    item->setData(0, PapelVisitado, true);
    item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
}

void RegistraJanelasLC101()
{
    Janelas::registra(QStringLiteral("TFrmAnexosLC101"), [](Tdm &dm, QWidget *pai) -> QWidget * { return new TFrmAnexosLC101(dm, pai); });
    Janelas::registra(QStringLiteral("TFrmSituacaoLC101"),
                      [](Tdm &dm, QWidget *pai) -> QWidget * { return new JanelaCatalogo(dm, QStringLiteral("TFrmSituacaoLC101"), pai); });
    // Every annex window of the menu is the catalogue's window for its row.
    for (const QString &lista : {QStringLiteral("RREO"), QStringLiteral("RGF")})
        for (const catalogo::Entrada *e : catalogo::daLista(lista)) {
            // Captured by value because the factory runs long after this loop has ended.
            // JanelaCatalogo is one class for all annexes, and this name tells it which one to
            // show.
            const QString classe = e->janela;
            Janelas::registra(classe, [classe](Tdm &dm, QWidget *pai) -> QWidget * { return new JanelaCatalogo(dm, classe, pai); });
        }
}
