/*
 * Shows the rows of a fixed query in a striped, read-only grid inside a dialog, and lets the
 * caller read the current row by column name. The base constructor builds the model and grid, the
 * derived ones add title band, buttons and layout, and no query runs until showEvent calls
 * abreDados. The order of m_campos ties query fields to grid columns, so filling the grid and
 * reading it back both depend on it. The entity search loads once per dialog object, while the
 * group search loads again at each show.
 */
#include "pesquisa.h"
#include "conexao.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

QColor DelegadoListrado::corDaLinha(int linha, bool selecionada)
{
    if (selecionada) return QColor(247, 222, 156);
    // Rows count from 0 but records from 1: row 0 gives 1 % 2 == 1, the darker stripe, and row 1
    // gives 2 % 2 == 0, the lighter one.
    return (linha + 1) % 2 == 1 ? QColor(239, 239, 230) : QColor(247, 247, 239);
}

void DelegadoListrado::paint(QPainter *painter, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
    // Works on a copy because the option is const and its state, brush and palette change below;
    // initStyleOption fills in the cell's text from the model.
    QStyleOptionViewItem o(opcao);
    initStyleOption(&o, indice);
    const bool selecionada = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    painter->fillRect(o.rect, corDaLinha(indice.row(), selecionada));
    // The flags are cleared only after the colour was chosen from them; left set, the style would
    // draw its own highlight and focus frame over the stripe.
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.backgroundBrush = Qt::NoBrush;
    o.palette.setColor(QPalette::Text, Qt::black);
    o.palette.setColor(QPalette::HighlightedText, Qt::black);
    QStyledItemDelegate::paint(painter, o, indice);
}

PesquisaBase::PesquisaBase(Conexao &c, const QString &sql, const QList<QPair<QString, QString>> &colunas, QWidget *pai)
    : DialogoVolma(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_c(c), m_sql(sql)
{
    m_modelo = new QStandardItemModel(this);
    QStringList titulos;
    for (const auto &[campo, titulo] : colunas) {
        // The position in this list is also the grid column, which abreDados and valor rely on.
        m_campos << campo;
        titulos << titulo;
    }
    m_modelo->setHorizontalHeaderLabels(titulos);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("grdPesquisa"));
    m_grade->setModel(m_modelo);
    // The view does not take ownership of a delegate, so the grid is given as its parent to
    // release it.
    m_grade->setItemDelegate(new DelegadoListrado(m_grade));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->setVisible(false);
    m_grade->verticalHeader()->setDefaultSectionSize(22);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // The stripes come from the delegate; the view's own alternation stays off so the two don't
    // mix.
    m_grade->setAlternatingRowColors(false);
    connect(m_grade, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid()) done(Resultado::Ok);
    });
    resize(560, 400);
}

void PesquisaBase::abreDados()
{
    // Old rows go first, so a second call replaces the list instead of appending to it. removeRows
    // keeps the column titles, which clear() would drop.
    m_modelo->removeRows(0, m_modelo->rowCount());
    const QList<QSqlRecord> linhas = m_c.linhas(m_sql);
    for (const QSqlRecord &r : linhas) {
        QList<QStandardItem *> itens;
        for (const QString &campo : m_campos) {
            auto *item = new QStandardItem;
            // Stores the QVariant itself rather than its text, so numbers keep their type for
            // valor(). A field name the query lacks gives an empty cell.
            item->setData(r.value(campo), Qt::DisplayRole);
            itens << item;
        }
        // The model owns the items from here on.
        m_modelo->appendRow(itens);
    }
    // selectRow also moves the current index, so linhaAtual() answers 0 before the user touches
    // the grid. With no rows it stays -1.
    if (m_modelo->rowCount() > 0) m_grade->selectRow(0);
}

void PesquisaBase::fechaDados() { m_modelo->removeRows(0, m_modelo->rowCount()); }

int PesquisaBase::linhaAtual() const
{
    // Follows the current index, not the selection; -1 means an empty grid or no current cell.
    const QModelIndex i = m_grade->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QVariant PesquisaBase::valor(const QString &coluna) const
{
    const int linha = linhaAtual();
    const int col = int(m_campos.indexOf(coluna));
    // Without a current row, or for a name not among the shown columns (the match is
    // case-sensitive), the result is an invalid QVariant. EMPRESA() and GRUPO() then become 0, and
    // NOME() and DESCRICAO() an empty string.
    if (linha < 0 || col < 0) return {};
    return m_modelo->index(linha, col).data(Qt::DisplayRole);
}

namespace {
void centraNaTela(QWidget *w)
{
    // Uses the area free of task bars. With 1920x1040 available, the centre (959,519) minus the
    // centre (279,199) of a 560x400 window puts the corner at (680,320). The size must therefore
    // be set before this call; the base constructor does that.
    if (QScreen *s = QGuiApplication::primaryScreen()) w->move(s->availableGeometry().center() - w->rect().center());
}

// Both searches look alike: a title band, the grid, then the confirm and cancel buttons at the
// right, with the same icons and sizes (Enter confirms, Esc cancels).
QLabel *faixaTitulo(const QString &texto, QWidget *pai)
{
    auto *titulo = new QLabel(texto, pai);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    titulo->setMinimumHeight(32);
    // Without this a label leaves its background unpainted, and the Window colour set below would
    // not show.
    titulo->setAutoFillBackground(true);
    QPalette p = titulo->palette();
    p.setColor(QPalette::Window, QColor(83, 83, 83));
    p.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(p);
    return titulo;
}

QPushButton *botaoPesquisa(const QString &texto, const QString &nome, QStyle::StandardPixmap icone, QWidget *pai)
{
    auto *b = new QPushButton(pai->style()->standardIcon(icone), texto, pai);
    b->setObjectName(nome);
    b->setMinimumSize(110, 30);
    return b;
}

void montaJanela(QDialog *janela, QLabel *titulo, QTableView *grade, QPushButton *ok, QPushButton *cancelar)
{
    ok->setDefault(true);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto *l = new QVBoxLayout(janela);
    l->addWidget(titulo);
    // Stretch 1 gives the spare height to the grid; title and buttons keep theirs.
    l->addWidget(grade, 1);
    l->addLayout(botoes);
}
}

// Only the two listed columns reach the grid. CODMUNTCE is selected but not stored in the model,
// so valor() cannot return it.
TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(Conexao &c, QWidget *pai)
    : PesquisaBase(c, QStringLiteral("SELECT E.EMPRESA, E.NOME, E.CODMUNTCE FROM TABEMPRESA E ORDER BY E.EMPRESA"),
                   {{QStringLiteral("EMPRESA"), QStringLiteral("ENTIDADE")}, {QStringLiteral("NOME"), QStringLiteral("NOME")}}, pai)
{
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    m_grade->setColumnWidth(0, 80);
    m_ok = botaoPesquisa(QStringLiteral("&Ok"), QStringLiteral("btnOk"), QStyle::SP_DialogOkButton, this);
    m_voltar = botaoPesquisa(QStringLiteral("&Voltar"), QStringLiteral("btnVoltar"), QStyle::SP_DialogCancelButton, this);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(Resultado::Ok); });
    connect(m_voltar, &QPushButton::clicked, this, &DialogoVolma::reject);
    montaJanela(this, faixaTitulo(QStringLiteral("   PESQUISA DE ENTIDADES CONTÁBEIS"), this), m_grade, m_ok, m_voltar);
    centraNaTela(this);
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent *e)
{
    PesquisaBase::showEvent(e);
    if (!m_aberto) {
        abreDados();
        // Set only after the load, so if abreDados throws, the next show tries again. Later shows
        // keep the rows and the current row as they were.
        m_aberto = true;
    }
}

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(Conexao &c, QWidget *pai)
    : PesquisaBase(c, QStringLiteral("select GRUPO, DESCRICAO  from TABEMPGRUPO order by GRUPO"),
                   {{QStringLiteral("GRUPO"), QStringLiteral("GRUPO")}, {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}}, pai)
{
    setObjectName(QStringLiteral("FLocalizaEmpGrupo"));
    setWindowTitle(QStringLiteral("Entidades Contábeis Grupo"));
    // Replaces the flags chosen by the base constructor, giving this dialog a close button in its
    // title bar.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_grade->setColumnWidth(0, 80);
    m_confirmar = botaoPesquisa(QStringLiteral("&Confirmar"), QStringLiteral("btnConfirmar"), QStyle::SP_DialogOkButton, this);
    m_cancelar = botaoPesquisa(QStringLiteral("Cancela&r"), QStringLiteral("btnCancelar"), QStyle::SP_DialogCancelButton, this);
    connect(m_confirmar, &QPushButton::clicked, this, [this] { done(Resultado::Ok); });
    connect(m_cancelar, &QPushButton::clicked, this, &DialogoVolma::reject);
    montaJanela(this, faixaTitulo(QStringLiteral("   PESQUISA GRUPO DE ENTIDADES CONTÁBEIS"), this), m_grade, m_confirmar, m_cancelar);
    centraNaTela(this);
}

void TFLocalizaEmpGrupo::showEvent(QShowEvent *e)
{
    PesquisaBase::showEvent(e);
    fechaDados();
    // Reloading puts the current row back on the first record, so a choice from an earlier show is
    // not kept.
    abreDados();
}
