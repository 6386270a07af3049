/*
 * Builds a dialog with one tab for tenders and one for contracts, in which sent records are
 * searched, listed and unlocked. A search gathers the tab's fields into a filter, hands it to
 * m_dados and then redraws the grid from the rows m_dados holds. The unlock actions go the other
 * way: the current grid row number is used as an index into those same rows. Grid and data must
 * therefore stay in the same order, and each redraw must follow the call that changed the data.
 * Fields are found by object name rather than kept as members.
 */
#include "frmselecaolicit.h"
#include "conexao.h"
#include "interacao.h"
#include "pesquisa.h"
#include "tdm.h"
#include "trataerros.h"
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Fallback used by the constructor when the caller names no entity: the list then holds just the
// EMPRESA of the client record. The client must be opened before its field is read.
QList<int> entidadeDoCliente(Tdm &dm)
{
    dm.abreCliente();
    return {dm.qrCliente().value(QStringLiteral("EMPRESA")).toInt()};
}

// Grid shared by both tabs: read-only, one whole row selected at a time, so the current index
// always stands for one record. The custom menu policy makes Qt emit customContextMenuRequested,
// which the constructor connects for each grid.
QTableView *grade(QWidget *pai, const QString &nome, QStandardItemModel *modelo)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setModel(modelo);
    // A view does not take ownership of its delegate, so the grid is given as its parent to have
    // it deleted along with the grid.
    g->setItemDelegate(new DelegadoListrado(g));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

// A null or unreadable date gives an empty cell, since QVariant::toDate then returns an invalid
// QDate.
QString dataTexto(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Null stays blank, so a missing amount can be told from a real zero, shown as 0,00. The locale is
// fixed to Brazil whatever the system setting: 1234.5 becomes 1.234,50.
QString valorTexto(const QVariant &v)
{
    if (v.isNull()) return {};
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
}

// The new item has no owner until appendRow hands it to a model. Amounts pass direita = true to
// line up on the right.
QStandardItem *item(const QString &t, bool direita = false)
{
    auto *i = new QStandardItem(t);
    if (direita) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Filters typing only. Every part is optional so that a half-typed date is accepted, which also
// lets through 31122024 or 99/99/9999; the real check is made in data() when the search runs.
const QRegularExpression kData(QStringLiteral("^[0-9]{0,2}/?[0-9]{0,2}/?[0-9]{0,4}$"));
}

// Creates both tabs and connects their signals but loads no rows; that waits for the first
// showEvent. An empty list of entities is replaced before m_dados is built, so m_dados gets at
// least one.
TFrmSelecaoLicit::TFrmSelecaoLicit(Tdm &dm, const QList<int> &empresas, QWidget *pai)
    : TForm<DialogoVolma>(pai), m_dm(dm), m_dados(dm, empresas.isEmpty() ? entidadeDoCliente(dm) : empresas)
{
    setObjectName(QStringLiteral("FrmSelecaoLicit"));
    setWindowTitle(QStringLiteral("Licitações e Contratos Enviados ao TCE"));
    // Year used by the editingFinished handlers below to complete process and contract numbers
    // typed in short form.
    m_exercicio = dm.Mexer;

    auto *titulo = new QLabel(QStringLiteral("   LIBERAR LICITAÇÃO / CONTRATO PARA NOVO ENVIO AO LICITACON"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo->setFont(f);
    titulo->setMinimumHeight(36);
    titulo->setAutoFillBackground(true);
    QPalette p = titulo->palette();
    p.setColor(QPalette::Window, QColor(18, 52, 96));
    p.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(p);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pcSelecao"));

    // Tenders.
    auto *tsLic = new QWidget(m_paginas);
    tsLic->setObjectName(QStringLiteral("tsLicitacao"));
    auto *gl = new QGridLayout;
    int c = 0;
    // Places a label and its field at column c, then moves c past both. As c is captured by
    // reference and shared, it must be set back to 0 before each row. In the first row the pairs
    // land in columns 0-1, 2-3, 4-5 and 6-7, leaving c at 8.
    auto rotulado = [&](QGridLayout *g, int linha, const QString &texto, QWidget *w, int span = 1) {
        auto *l = new QLabel(texto, w->parentWidget());
        l->setBuddy(w);
        g->addWidget(l, linha, c);
        g->addWidget(w, linha, c + 1, 1, span);
        c += 1 + span;
    };
    QLineEdit *codigo = edicao(QStringLiteral("edCodTCE"), tsLic, 90);
    QLineEdit *de = edicao(QStringLiteral("edLicDe"), tsLic, 100);
    QLineEdit *ate = edicao(QStringLiteral("edLicAte"), tsLic, 100);
    QLineEdit *proc = edicao(QStringLiteral("edLicProcLic"), tsLic, 100);
    QLineEdit *anoL = edicao(QStringLiteral("edAnoL"), tsLic, 60);
    m_modalidade = new QComboBox(tsLic);
    m_modalidade->setObjectName(QStringLiteral("cbModalidade"));
    // The blank first entry stands for no choice: currentText() then puts an empty modality in the
    // filter.
    m_modalidade->addItem(QString());
    m_modalidade->addItems(SelecaoLicit::modalidades());
    QLineEdit *nrMod = edicao(QStringLiteral("edNrModalidade"), tsLic, 90);
    QLineEdit *procAdm = edicao(QStringLiteral("edProcAdmin"), tsLic, 90);
    QLineEdit *anoA = edicao(QStringLiteral("edAnoA"), tsLic, 60);
    QLineEdit *objeto = edicao(QStringLiteral("edLicObjeto"), tsLic);
    m_situacao = new QComboBox(tsLic);
    m_situacao->setObjectName(QStringLiteral("cbSituacao"));
    m_situacao->addItems(SelecaoLicit::situacoes());
    for (QLineEdit *e : {de, ate}) {
        e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        e->setValidator(new QRegularExpressionValidator(kData, e));
    }
    for (QLineEdit *e : {anoL, anoA}) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), e));
    proc->setPlaceholderText(QStringLiteral("999999/99"));
    proc->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}/?[0-9]{0,2}")), proc));
    // Runs on Enter or when focus leaves the field. Enter emits this signal before the dialog
    // presses its default button, so the search already reads the completed number. A blank field
    // is left blank and so does not turn into a filter.
    connect(proc, &QLineEdit::editingFinished, this, [this, proc] {
        const QString v = SelecaoLicit::completaProcesso(proc->text(), m_exercicio);
        if (!proc->text().trimmed().isEmpty()) proc->setText(v);
    });
    c = 0;
    rotulado(gl, 0, QStringLiteral("Cód. Licitação (TCE)"), codigo);
    rotulado(gl, 0, QStringLiteral("Envio de"), de);
    rotulado(gl, 0, QStringLiteral("até"), ate);
    rotulado(gl, 0, QStringLiteral("Situação"), m_situacao);
    c = 0;
    rotulado(gl, 1, QStringLiteral("Proc. Licitatório"), proc);
    rotulado(gl, 1, QStringLiteral("Ano L."), anoL);
    rotulado(gl, 1, QStringLiteral("Modalidade"), m_modalidade);
    rotulado(gl, 1, QStringLiteral("Nº Modalidade"), nrMod);
    c = 0;
    rotulado(gl, 2, QStringLiteral("Proc. Admin."), procAdm);
    rotulado(gl, 2, QStringLiteral("Ano A."), anoA);
    // The label takes column 4 and the field spans columns 5 to 7, ending level with the field of
    // the last pair above.
    rotulado(gl, 2, QStringLiteral("Objeto"), objeto, 3);
    // Column 8 lies past the last field and holds no widget; it takes up the spare width, keeping
    // the fields together at the left.
    gl->setColumnStretch(8, 1);
    auto *pesqLic = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("&Pesquisar"), tsLic);
    pesqLic->setObjectName(QStringLiteral("btnPesquisarLic"));
    auto *desbLic = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("&Desbloquear"), tsLic);
    desbLic->setObjectName(QStringLiteral("btnDesbloquearLic"));
    m_modLic = new QStandardItemModel(this);
    m_modLic->setHorizontalHeaderLabels({QStringLiteral("Proc. Licitatório"), QStringLiteral("Cód. TCE"), QStringLiteral("Modalidade"),
                                         QStringLiteral("Proc. Admin."), QStringLiteral("Situação"), QStringLiteral("Tipo"),
                                         QStringLiteral("Reg. Preço"), QStringLiteral("Enviada em"), QStringLiteral("Valor Cotado"),
                                         QStringLiteral("Valor Licitado"), QStringLiteral("Objeto")});
    m_grdLic = grade(tsLic, QStringLiteral("grdLicitacoes"), m_modLic);
    auto *bl = new QHBoxLayout;
    bl->addWidget(pesqLic);
    bl->addStretch(1);
    bl->addWidget(desbLic);
    auto *vl = new QVBoxLayout(tsLic);
    vl->addLayout(gl);
    vl->addLayout(bl);
    vl->addWidget(m_grdLic, 1);
    m_paginas->addTab(tsLic, QStringLiteral("&Licitações"));

    // Contracts.
    auto *tsCon = new QWidget(m_paginas);
    tsCon->setObjectName(QStringLiteral("tsContrato"));
    auto *gc = new QGridLayout;
    QLineEdit *contrato = edicao(QStringLiteral("edContrato"), tsCon, 90);
    QLineEdit *detalhado = edicao(QStringLiteral("edContratoDetalhado"), tsCon, 90);
    QLineEdit *cde = edicao(QStringLiteral("edConDe"), tsCon, 100);
    QLineEdit *cate = edicao(QStringLiteral("edConAte"), tsCon, 100);
    QLineEdit *cproc = edicao(QStringLiteral("edConProcLic"), tsCon, 100);
    QLineEdit *cobjeto = edicao(QStringLiteral("edConObjeto"), tsCon);
    for (QLineEdit *e : {cde, cate}) {
        e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
        e->setValidator(new QRegularExpressionValidator(kData, e));
    }
    cproc->setPlaceholderText(QStringLiteral("999999/99"));
    cproc->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}/?[0-9]{0,2}")), cproc));
    connect(cproc, &QLineEdit::editingFinished, this, [this, cproc] {
        if (!cproc->text().trimmed().isEmpty()) cproc->setText(SelecaoLicit::completaProcesso(cproc->text(), m_exercicio));
    });
    // Unlike the process number, these two fields have no validator: any text can be typed, and it
    // is passed to completaContrato once editing ends, unless blank.
    for (QLineEdit *e : {contrato, detalhado}) {
        e->setPlaceholderText(QStringLiteral("9999/99"));
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!e->text().trimmed().isEmpty()) e->setText(SelecaoLicit::completaContrato(e->text(), m_exercicio));
        });
    }
    c = 0;
    rotulado(gc, 0, QStringLiteral("Contrato"), contrato);
    rotulado(gc, 0, QStringLiteral("Contrato Detalhado"), detalhado);
    rotulado(gc, 0, QStringLiteral("Envio de"), cde);
    rotulado(gc, 0, QStringLiteral("até"), cate);
    c = 0;
    rotulado(gc, 1, QStringLiteral("Proc. Licitatório"), cproc);
    // The field spans columns 3 to 7, so it ends under the second date of the row above.
    rotulado(gc, 1, QStringLiteral("Objeto"), cobjeto, 5);
    // Here the stretch is on the last field column, so the object field widens with the window;
    // the date above it keeps its fixed width.
    gc->setColumnStretch(7, 1);
    auto *pesqCon = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("&Pesquisar"), tsCon);
    pesqCon->setObjectName(QStringLiteral("btnPesquisarCon"));
    auto *desbCon = new QPushButton(style()->standardIcon(QStyle::SP_DialogResetButton), QStringLiteral("&Desbloquear"), tsCon);
    desbCon->setObjectName(QStringLiteral("btnDesbloquearCon"));
    m_modCon = new QStandardItemModel(this);
    m_modCon->setHorizontalHeaderLabels({QStringLiteral("Contrato"), QStringLiteral("Contrato Detalhado"), QStringLiteral("Proc. Licitatório"),
                                         QStringLiteral("Enviado em"), QStringLiteral("Valor"), QStringLiteral("Empenhado"),
                                         QStringLiteral("Liquidado"), QStringLiteral("Aditado"), QStringLiteral("Saldo a Empenhar"),
                                         QStringLiteral("Saldo a Liquidar"), QStringLiteral("Objeto")});
    m_grdCon = grade(tsCon, QStringLiteral("grdContratos"), m_modCon);
    auto *bc = new QHBoxLayout;
    bc->addWidget(pesqCon);
    bc->addStretch(1);
    bc->addWidget(desbCon);
    auto *vc = new QVBoxLayout(tsCon);
    vc->addLayout(gc);
    vc->addLayout(bc);
    vc->addWidget(m_grdCon, 1);
    m_paginas->addTab(tsCon, QStringLiteral("C&ontratos"));

    auto *voltar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Voltar"), this);
    voltar->setObjectName(QStringLiteral("btnVoltar"));
    voltar->setAutoDefault(false);
    // Push buttons in a dialog are auto-default and would take over Enter when focused. With that
    // off, the default button is the one set explicitly here and on each tab change.
    for (QPushButton *b : {pesqLic, desbLic, pesqCon, desbCon}) b->setAutoDefault(false);
    pesqLic->setDefault(true);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(voltar);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 8);
    l->addWidget(titulo);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 4, 10, 0);
    corpo->addWidget(m_paginas, 1);
    corpo->addLayout(rodape);
    l->addLayout(corpo, 1);
    resize(1100, 620);

    connect(pesqLic, &QPushButton::clicked, this, &TFrmSelecaoLicit::pesquisaLicitacao);
    connect(pesqCon, &QPushButton::clicked, this, &TFrmSelecaoLicit::pesquisaContrato);
    connect(desbLic, &QPushButton::clicked, this, &TFrmSelecaoLicit::desbloqueiaLicitacao);
    connect(desbCon, &QPushButton::clicked, this, &TFrmSelecaoLicit::desbloqueiaContrato);
    connect(voltar, &QPushButton::clicked, this, &DialogoVolma::reject);
    // Enter must search the visible tab, so the default moves with it. The indexes follow the
    // order of the addTab calls: 0 for tenders, 1 for contracts. Adding or moving a tab means
    // changing them too.
    connect(m_paginas, &QTabWidget::currentChanged, this, [pesqLic, pesqCon](int i) {
        pesqLic->setDefault(i == 0);
        pesqCon->setDefault(i == 1);
    });
    // Ties a grid's right-click menu to the unlock method given as a member pointer, so both grids
    // share the code.
    auto menu = [this](QTableView *g, void (TFrmSelecaoLicit::*acao)()) {
        connect(g, &QTableView::customContextMenuRequested, this, [this, g, acao](const QPoint &pos) {
            const QModelIndex i = g->indexAt(pos);
            // A right click may fall on a row other than the current one, and the unlock method
            // reads only the current index, so the clicked row is selected first. A click on the
            // empty area leaves the current row as it was.
            if (i.isValid()) g->selectRow(i.row());
            QMenu m(g);
            m.addAction(QStringLiteral("Desbloquear"), this, acao);
            // The position comes in viewport coordinates, below the header, hence the viewport and
            // not the grid does the mapping.
            m.exec(g->viewport()->mapToGlobal(pos));
        });
    };
    menu(m_grdLic, &TFrmSelecaoLicit::desbloqueiaLicitacao);
    menu(m_grdCon, &TFrmSelecaoLicit::desbloqueiaContrato);
}

// The name given here is the key by which campo() finds the field later. A width of zero or less
// leaves the field free to grow, as the object fields need.
QLineEdit *TFrmSelecaoLicit::edicao(const QString &nome, QWidget *pai, int largura)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (largura > 0) e->setFixedWidth(largura);
    return e;
}

// Searches the whole widget tree by object name and gives nullptr when there is no match. Callers
// use the result without testing it, so a name changed in the constructor must be changed in the
// search methods and showEvent too; the compiler will not notice a mismatch.
QLineEdit *TFrmSelecaoLicit::campo(const QString &nome) const { return findChild<QLineEdit *>(nome); }

// The first load happens here, once; showing the window again keeps the rows and filters as they
// were.
void TFrmSelecaoLicit::showEvent(QShowEvent *e)
{
    TForm<DialogoVolma>::showEvent(e);
    if (m_aberta) return;
    // Set before loading, so a load that throws is not tried again at the next show. The error is
    // reported and both grids are still drawn from what m_dados holds.
    m_aberta = true;
    try {
        m_dados.AbreTabela_SelecaoLicit();
    } catch (const std::exception &erro) {
        AppException(erro);
    }
    mostraLicitacoes();
    mostraContratos();
    campo(QStringLiteral("edCodTCE"))->setFocus();
}

// Turns a date field into a QDate. An empty field gives a null date and leaves ok alone, meaning
// no limit was typed. Bad text warns, moves focus to the field and sets ok to false. Since ok is
// never set to true here, the caller must start it as true.
QDate TFrmSelecaoLicit::data(QLineEdit *ed, bool *ok) const
{
    const QString t = ed->text().trimmed();
    // Two bare slashes pass the typing filter and count as an empty date.
    if (t.isEmpty() || t == u"//") return {};
    const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        Mensagem(QStringLiteral("Data inválida: %1 (use dd/mm/aaaa).").arg(t), TipoMensagem::Aviso);
        ed->setFocus();
        *ok = false;
    }
    return d;
}

void TFrmSelecaoLicit::pesquisaLicitacao()
{
    bool ok = true;
    FiltroLicitacao f;
    f.codigo = campo(QStringLiteral("edCodTCE"))->text();
    f.de = data(campo(QStringLiteral("edLicDe")), &ok);
    // The second date is read only if the first was good; otherwise two warnings could appear in a
    // row and focus would end on the wrong field.
    if (ok) f.ate = data(campo(QStringLiteral("edLicAte")), &ok);
    // Leaves before m_dados is touched, so the previous result stays in the grid.
    if (!ok) return;
    f.proclic = campo(QStringLiteral("edLicProcLic"))->text();
    f.anoL = campo(QStringLiteral("edAnoL"))->text();
    f.modalidade = m_modalidade->currentText();
    f.nrModalidade = campo(QStringLiteral("edNrModalidade"))->text();
    f.processo = campo(QStringLiteral("edProcAdmin"))->text();
    f.anoA = campo(QStringLiteral("edAnoA"))->text();
    f.objeto = campo(QStringLiteral("edLicObjeto"))->text();
    f.situacao = m_situacao->currentText();
    m_dados.pesquisa_licitacao(f);
    mostraLicitacoes();
}

// Same path as the tender search: both dates are checked first, then the filter is filled, run and
// the grid redrawn.
void TFrmSelecaoLicit::pesquisaContrato()
{
    bool ok = true;
    FiltroContrato f;
    f.codigo = campo(QStringLiteral("edContrato"))->text();
    f.detalhado = campo(QStringLiteral("edContratoDetalhado"))->text();
    f.de = data(campo(QStringLiteral("edConDe")), &ok);
    if (ok) f.ate = data(campo(QStringLiteral("edConAte")), &ok);
    if (!ok) return;
    f.proclic = campo(QStringLiteral("edConProcLic"))->text();
    f.objeto = campo(QStringLiteral("edConObjeto"))->text();
    m_dados.pesquisa_contrato(f);
    mostraContratos();
}

// Rebuilds the grid from m_dados, one row per record and in the same order, because
// desbloqueiaLicitacao uses the row number as an index. Sorting the grid or skipping a record here
// would make it unlock the wrong tender.
void TFrmSelecaoLicit::mostraLicitacoes()
{
    // Removing the rows keeps the header labels; clear() on the model would drop them as well.
    m_modLic->removeRows(0, m_modLic->rowCount());
    for (const QSqlRecord &r : m_dados.licitacoes()) {
        auto v = [&](const char *c) { return texto(r.value(QString::fromLatin1(c))).trimmed(); };
        const QString discr7 = v("DISCR7").toUpper();
        const QString tipo = discr7.contains(u"GLOBAL") ? (v("TODOS_COM_LOTE") == u"S" ? QStringLiteral("LOTE") : QStringLiteral("GLOBAL"))
                                                        : QStringLiteral("ITEM");
        QString processo = v("PROCESSO");
        // The year is added only when present: 123 and 2024 show as 123/2024, while 123 without a
        // year stays 123.
        if (!v("PROCESSO_ANO").isEmpty()) processo += u'/' + v("PROCESSO_ANO");
        m_modLic->appendRow({item(v("PROCLIC")), item(v("CODTCE")), item(v("MODLIC")), item(processo),
                             item(SelecaoLicit::textoSituacao(v("COMP"))), item(tipo),
                             item(v("REGISTROPRECO") == u"S" ? QStringLiteral("Sim") : QStringLiteral("Não")),
                             item(dataTexto(r.value(QStringLiteral("DTENVIO_TCE")))),
                             item(valorTexto(r.value(QStringLiteral("VALORCOT"))), true),
                             item(valorTexto(r.value(QStringLiteral("VALORLIC"))), true), item(v("DISCR").simplified())});
    }
    m_grdLic->resizeColumnsToContents();
    // Selecting a row also makes it current, so unlocking works without a click first. With no
    // rows the current index stays invalid.
    if (m_modLic->rowCount() > 0) m_grdLic->selectRow(0);
}

void TFrmSelecaoLicit::mostraContratos()
{
    m_modCon->removeRows(0, m_modCon->rowCount());
    for (const QSqlRecord &r : m_dados.contratos()) {
        // Returns the raw variant, not text as in the tender list, so that valorTexto can still
        // see a null and leave the cell blank.
        auto v = [&](const char *c) { return r.value(QString::fromLatin1(c)); };
        m_modCon->appendRow({item(texto(v("CODIGO")).trimmed()), item(texto(v("CONTRATONUM")).trimmed()), item(texto(v("PROCLIC")).trimmed()),
                             item(dataTexto(v("DTENVIO_TCE"))), item(valorTexto(v("VALCON")), true), item(valorTexto(v("EMPENHADO")), true),
                             item(valorTexto(v("LIQUIDADO")), true), item(valorTexto(v("ADITADO")), true),
                             item(valorTexto(v("SALDOEMPENHAR")), true), item(valorTexto(v("SALDOLIQUIDAR")), true),
                             item(texto(v("OBJETO")).simplified())});
    }
    m_grdCon->resizeColumnsToContents();
    if (m_modCon->rowCount() > 0) m_grdCon->selectRow(0);
}

// Asks for confirmation, unlocks and redraws. With no current row linha is -1: the question is
// skipped, as there is no number to show, but the call to m_dados is still made and a false result
// shows its MsgErro.
void TFrmSelecaoLicit::desbloqueiaLicitacao()
{
    const QModelIndex i = m_grdLic->currentIndex();
    const int linha = i.isValid() ? i.row() : -1;
    if (linha >= 0 && linha < m_dados.licitacoes().size()) {
        const QString proc = texto(m_dados.licitacoes()[linha].value(QStringLiteral("PROCLIC"))).trimmed();
        if (!MensagemResposta(QStringLiteral("Desbloquear a licitação %1?\rEla será informada novamente no próximo envio ao LICITACON.").arg(proc)))
            return;
    }
    if (!m_dados.desbloqueiaLicitacao(linha)) Mensagem(m_dados.MsgErro, TipoMensagem::Informacao);
    // Redrawn after success and failure alike, so the grid matches what m_dados now holds; the
    // selection goes back to the first row.
    mostraLicitacoes();
}

// Contract counterpart of desbloqueiaLicitacao, with the same -1 convention. It depends on
// mostraContratos keeping grid rows in the order of m_dados.contratos().
void TFrmSelecaoLicit::desbloqueiaContrato()
{
    const QModelIndex i = m_grdCon->currentIndex();
    const int linha = i.isValid() ? i.row() : -1;
    if (linha >= 0 && linha < m_dados.contratos().size()) {
        const QString cod = texto(m_dados.contratos()[linha].value(QStringLiteral("CODIGO"))).trimmed();
        if (!MensagemResposta(QStringLiteral("Desbloquear o contrato %1?\rEle será informado novamente no próximo envio ao LICITACON.").arg(cod)))
            return;
    }
    if (!m_dados.desbloqueiaContrato(linha)) Mensagem(m_dados.MsgErro, TipoMensagem::Informacao);
    mostraContratos();
}
