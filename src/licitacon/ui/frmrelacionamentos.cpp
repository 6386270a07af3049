/*
 * Grid windows in which the user assigns codes to database rows, each window for one column of one
 * table. JanelaMapa holds the common path: recarrega runs the subclass's consulta through
 * MapaCodigos and copies the rows into the item model, aoMudarItem checks an edited cell and hands
 * it to MapaCodigos, and grava writes the changes. Subclasses supply table, key, columns and
 * query, and can refuse a value in aceita or react to it in aposAlterar. DelegadoMapa paints the
 * cells and creates their editors. Row i of the model stands for row i of m_mapa, so both must be
 * refilled together and the grid must not be sorted on its own.
 */
#include "frmrelacionamentos.h"
#include "conexao.h"
#include "interacao.h"
#include "tdm.h"
#include "trataerros.h"
#include "unidadestce.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

// ---------------------------------------------------------------- grid painting and editing

QColor DelegadoMapa::corDaLinha(int linha) { return linha % 2 == 0 ? QColor(247, 247, 239) : QColor(234, 240, 248); }
// Green for a cell that holds a code, red for an empty one, so that the gaps stand out.
QColor DelegadoMapa::corMapa(bool preenchido) { return preenchido ? QColor(196, 236, 196) : QColor(255, 214, 214); }

// Fills the cell's background itself and leaves the base class to draw the text over it.
void DelegadoMapa::paint(QPainter *painter, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
    QStyleOptionViewItem o(opcao);
    initStyleOption(&o, indice);
    const bool selecionada = o.state & QStyle::State_Selected;
    QColor fundo = indice.column() == m_coluna ? corMapa(!indice.data().toString().trimmed().isEmpty()) : corDaLinha(indice.row());
    // The selection colour is left out of the mapping column, where it would hide whether the cell
    // is filled; there a dotted frame marks the selection.
    if (selecionada && indice.column() != m_coluna) fundo = QColor(247, 222, 156);
    painter->fillRect(o.rect, fundo);
    if (selecionada && indice.column() == m_coluna) {
        painter->save();
        painter->setPen(QPen(QColor(60, 60, 60), 1, Qt::DotLine));
        // A one-pixel outline drawn on the full rectangle would reach one pixel past the right and
        // bottom edges, into the neighbouring cells.
        painter->drawRect(o.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
    // With these states or a background brush left in, the base class would paint its own
    // selection over the colours just filled.
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.backgroundBrush = Qt::NoBrush;
    // The backgrounds above are fixed light colours, so the text is fixed as well instead of
    // following the desktop's palette.
    o.palette.setColor(QPalette::Text, Qt::black);
    QStyledItemDelegate::paint(painter, o, indice);
}

QWidget *DelegadoMapa::createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
    if (indice.column() != m_coluna) return nullptr;
    // Windows that fill opcoes get a combo box; the others get a line edit limited by mascara.
    if (!opcoes.isEmpty()) {
        auto *cb = new QComboBox(pai);
        cb->setObjectName(QStringLiteral("cbMapa"));
        // The entry shows the full text and carries the code as its data, for example "08 -
        // Fundação" with "08". The data is what reaches the table.
        for (const auto &[texto, codigo] : opcoes) cb->addItem(texto, codigo);
        // In upper-case mode the code may also be typed. NoInsert keeps typed text from becoming a
        // new entry of the list.
        if (maiusculas) {
            cb->setEditable(true);
            cb->setInsertPolicy(QComboBox::NoInsert);
            QLineEdit *le = cb->lineEdit();
            // textEdited reports the user's typing and not setText, so the correction does not
            // call itself. setText moves the cursor to the end, hence the saved position: a letter
            // typed in the middle keeps the cursor there.
            QObject::connect(le, &QLineEdit::textEdited, le, [le](const QString &t) {
                if (t == t.toUpper()) return;
                const int pos = le->cursorPosition();
                le->setText(t.toUpper());
                le->setCursorPosition(pos);
            });
        }
        m_editor = cb;
        return cb;
    }
    auto *ed = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(pai, opcao, indice));
    // The validator and the upper-case handling below need a line edit, so a plain one is made
    // when the base class gives another kind of editor or none.
    if (!ed) ed = new QLineEdit(pai);
    ed->setObjectName(QStringLiteral("edMapa"));
    if (!mascara.isEmpty()) ed->setValidator(new QRegularExpressionValidator(QRegularExpression(mascara), ed));
    if (maiusculas)
        QObject::connect(ed, &QLineEdit::textEdited, ed, [ed](const QString &t) {
            if (t != t.toUpper()) ed->setText(t.toUpper());
        });
    m_editor = ed;
    return ed;
}

void DelegadoMapa::setEditorData(QWidget *editor, const QModelIndex &indice) const
{
    const QString v = indice.data().toString().trimmed();
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        // The cell holds the bare code, so the entry is looked up by its data and not by its text.
        // A code outside the list can still be shown when the combo is editable.
        const int i = cb->findData(v);
        if (i >= 0) cb->setCurrentIndex(i);
        else if (cb->isEditable()) cb->setEditText(v);
        return;
    }
    if (auto *ed = qobject_cast<QLineEdit *>(editor)) ed->setText(v);
}

void DelegadoMapa::setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const
{
    QString v;
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        if (cb->isEditable()) {
            v = cb->currentText().trimmed();
            // MatchFixedString ignores case. A text equal to a whole entry yields that entry's
            // code; otherwise "KG - quilo" is cut at the first separator to "KG", and a bare "kg"
            // passes unchanged until it is upper-cased below.
            const int i = cb->findText(v, Qt::MatchFixedString);
            if (i >= 0) v = cb->itemData(i).toString();
            // "KG - quilograma" or just "KG": the code.
            else if (v.contains(QStringLiteral(" - "))) v = v.section(QStringLiteral(" - "), 0, 0);
        } else {
            v = cb->currentData().toString();
        }
    } else if (auto *ed = qobject_cast<QLineEdit *>(editor)) {
        v = ed->text().trimmed();
    }
    if (maiusculas) v = v.toUpper();
    // Setting the data makes the model emit itemChanged, so aoMudarItem decides whether the value
    // stays.
    modelo->setData(indice, v);
}

// ---------------------------------------------------------------- the windows' common part

namespace {
QLabel *faixaTitulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("lblTitulo"));
    l->setIndent(10);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    l->setMinimumHeight(36);
    // Needed for the dark Window colour to be painted at all; the white text depends on it.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(18, 52, 96));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

// The editor open in the grid writes its value into the row (the row is posted).
void confirmaEdicao(QTableView *grade)
{
    // The cast holds because the JanelaMapa constructor installs a DelegadoMapa on its grid; this
    // function must not be used with another view.
    auto *d = static_cast<DelegadoMapa *>(grade->itemDelegate());
    if (QWidget *editor = d->editorAberto()) {
        // The view listens to both signals. The value has to be committed before the editor is
        // closed, or what was typed last would be missing from the save.
        emit d->commitData(editor);
        emit d->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
}

// Gives one line for each unit, for the help panel: ORGAO "02" with UNIDADE "01" becomes "0201 - "
// and the name. DISTINCT works on code and name together, so a code stored with two names appears
// twice.
QStringList UnidadesOrcamentarias(Conexao &c)
{
    QStringList l;
    const QList<QSqlRecord> r = c.linhas(QStringLiteral("SELECT DISTINCT T.ORGAO || T.UNIDADE AS CODIGO, T.NOME FROM TABUNIDADE T "
                                                        "WHERE T.PODER < 90 ORDER BY 1, 2"));
    for (const QSqlRecord &x : r) l << texto(x.value(0)).trimmed() + QStringLiteral(" - ") + texto(x.value(1)).trimmed();
    return l;
}

JanelaMapa::JanelaMapa(Tdm &dm, const QString &titulo, const QString &tabela, const QStringList &chaves, const QString &coluna,
                       const QList<QPair<QString, QString>> &colunas, QWidget *pai)
    : TForm<DialogoVolma>(pai), m_dm(dm), m_mapa(std::make_unique<MapaCodigos>(dm.conexao(), tabela, chaves, coluna)), m_colunas(colunas)
{
    setWindowTitle(titulo.trimmed());
    // The mapping column is found by its field name among the listed columns. It would stay -1 if
    // coluna were not among them, and no cell could then be edited, so each subclass has to list
    // it.
    m_colMapa = -1;
    QStringList titulos;
    for (int i = 0; i < colunas.size(); ++i) {
        titulos << colunas[i].second;
        if (colunas[i].first == coluna) m_colMapa = i;
    }
    m_titulo = faixaTitulo(titulo, this);
    m_soVazios = new QCheckBox(QStringLiteral("Mostrar Somente os NÃO preenchidos"), this);
    m_soVazios->setObjectName(QStringLiteral("ckNaoPreenchidos"));
    m_modelo = new QStandardItemModel(this);
    m_modelo->setHorizontalHeaderLabels(titulos);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("grdMapa"));
    m_grade->setModel(m_modelo);
    // The view does not take ownership of its delegate, so the grid is made its parent.
    m_delegado = new DelegadoMapa(m_colMapa, m_grade);
    m_grade->setItemDelegate(m_delegado);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                             | QAbstractItemView::SelectedClicked);
    m_grade->verticalHeader()->setVisible(false);
    m_grade->verticalHeader()->setDefaultSectionSize(22);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_ajuda = new QPlainTextEdit(this);
    m_ajuda->setObjectName(QStringLiteral("mAjuda"));
    m_ajuda->setReadOnly(true);
    m_ajuda->setMinimumWidth(260);
    m_ajuda->setMaximumWidth(360);
    // The help text can be clicked, to select and copy from it, but is left out of the Tab order.
    m_ajuda->setFocusPolicy(Qt::ClickFocus);
    connect(m_soVazios, &QCheckBox::toggled, this, &JanelaMapa::recarrega);
    // This signal also comes when the program itself changes an item, which is why m_preenchendo
    // exists.
    connect(m_modelo, &QStandardItemModel::itemChanged, this, &JanelaMapa::aoMudarItem);
    resize(1060, 600);
}

QPushButton *JanelaMapa::botao(const QString &texto, const QString &nome, int icone)
{
    auto *b = new QPushButton(style()->standardIcon(QStyle::StandardPixmap(icone)), texto, this);
    b->setObjectName(nome);
    b->setMinimumSize(110, 32);
    // In a dialog Enter presses an auto-default button; here Enter belongs to the cell editor and
    // the filter field.
    b->setAutoDefault(false);
    return b;
}

// Subclass constructors call this once, after creating their buttons, because it installs the
// window's layout. acima may be null; botoes may not.
QWidget *JanelaMapa::montaCorpo(QWidget *acima, QWidget *botoes)
{
    auto *meio = new QHBoxLayout;
    meio->addWidget(m_grade, 1);
    meio->addWidget(m_ajuda);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 6, 10, 8);
    if (acima) corpo->addWidget(acima);
    corpo->addLayout(meio, 1);
    corpo->addWidget(botoes);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_titulo);
    l->addLayout(corpo, 1);
    setTabOrder(acima ? acima : m_grade, m_grade);
    return this;
}

void JanelaMapa::showEvent(QShowEvent *e)
{
    TForm<DialogoVolma>::showEvent(e);
    if (m_aberta) return;
    m_aberta = true;
    // The first load waits for the show because consulta belongs to the subclass, which is not yet
    // built while the JanelaMapa constructor runs.
    recarrega();
    m_grade->setFocus();
    const QModelIndex i = m_modelo->index(0, m_colMapa);
    // With no rows the index is invalid and the grid keeps no current cell.
    if (i.isValid()) m_grade->setCurrentIndex(i);
}

void JanelaMapa::recarrega()
{
    try {
        const auto [sql, p] = consulta();
        m_mapa->abre(sql, p);
    } catch (const std::exception &erro) {
        AppException(erro);
    }
    // While this is set aoMudarItem does nothing, so filling the grid is not taken for the user's
    // edits.
    m_preenchendo = true;
    m_modelo->removeRows(0, m_modelo->rowCount());
    for (int i = 0; i < m_mapa->linhas(); ++i) {
        QList<QStandardItem *> itens;
        for (int c = 0; c < m_colunas.size(); ++c) {
            // The mapping cell comes from m_mapa->valor, the same call aoMudarItem uses for the
            // old value, so what is shown and what is compared agree. The other columns are read
            // from the query row by field name.
            const QString v = c == m_colMapa ? m_mapa->valor(i) : texto(m_mapa->linha(i).value(m_colunas[c].first)).trimmed();
            auto *it = new QStandardItem(v);
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c == m_colMapa) f |= Qt::ItemIsEditable;
            it->setFlags(f);
            itens << it;
        }
        m_modelo->appendRow(itens);
    }
    m_preenchendo = false;
    // Long names are cut so that the mapping column stays in sight.
    m_grade->resizeColumnsToContents();
    // The limit is applied after the columns were fitted: a name column of 520 pixels comes down
    // to 300, one of 180 stays.
    for (int c = 0; c < m_colunas.size(); ++c)
        if (c != m_colMapa && m_grade->columnWidth(c) > 300) m_grade->setColumnWidth(c, 300);
}

// Returns the first row that matches, or -1. The stored side is trimmed, so valor has to come
// without outer blanks.
int JanelaMapa::linhaDe(const QString &coluna, const QString &valor) const
{
    for (int i = 0; i < m_mapa->linhas(); ++i)
        if (texto(m_mapa->linha(i).value(coluna)).trimmed() == valor) return i;
    return -1;
}

// Goes through the model, so the value passes the same checks in aoMudarItem as one typed by hand.
void JanelaMapa::editaMapa(int linha, const QString &valor) { m_modelo->setData(m_modelo->index(linha, m_colMapa), valor); }

void JanelaMapa::aoMudarItem(QStandardItem *item)
{
    if (m_preenchendo || item->column() != m_colMapa) return;
    const int linha = item->row();
    QString novo = item->text().trimmed();
    if (m_delegado->maiusculas) novo = novo.toUpper();
    const QString antigo = m_mapa->valor(linha);
    // An unchanged value with tidy text ends here. With upper case on, " kg" over an old "KG" goes
    // on: novo equals antigo, but the cell must still be rewritten as "KG". It then stops below,
    // before altera.
    if (novo == antigo && item->text() == novo) return;
    // setText emits itemChanged again; the flag keeps that from re-entering this method.
    m_preenchendo = true;
    const bool aceito = novo == antigo || aceita(linha, novo);
    // aceita is asked for real changes only. A refused value is replaced by the old one and never
    // reaches m_mapa.
    item->setText(aceito ? novo : antigo);
    m_preenchendo = false;
    if (!aceito || novo == antigo) return;
    // The change is recorded before the hook runs, because a hook may reload the grid, as the
    // revenue window does. Reloading deletes the items, so item must not be used after this point.
    m_mapa->altera(linha, novo);
    aposAlterar(linha, novo);
}

bool JanelaMapa::grava(const QString &mensagemSucesso)
{
    confirmaEdicao(m_grade);
    QString erro;
    // A failed save returns without a reload, leaving the entered values in the grid for another
    // try.
    if (!m_mapa->grava(&erro)) {
        Mensagem(QStringLiteral("Erro ao Gravar o Registro!\r") + erro + QStringLiteral("\rNenhuma alteração foi gravada."), TipoMensagem::Erro);
        return false;
    }
    Mensagem(mensagemSucesso, TipoMensagem::Informacao);
    // With the box for empty codes ticked, the rows just filled no longer match the query and
    // leave the list.
    recarrega();
    return true;
}

// ---------------------------------------------------------------- organs

const QStringList &TFrmRelacionaUniOrcam::identificadores()
{
    // Each entry must start with its two-character code, since the constructor stores t.left(2).
    // The blanks at the end of some entries are trimmed from the combo's text.
    static const QStringList l = {
        QStringLiteral("01 - Prefeitura Municipal"), QStringLiteral("02 - Câmara Municipal"),
        QStringLiteral("03 - Secretaria da Educação"), QStringLiteral("04 - Secretaria da Saúde"),
        QStringLiteral("05 - RPPS (exceto Autarquia) "), QStringLiteral("06 - Autarquia (exceto RPPS) "),
        QStringLiteral("07 - Autarquia (RPPS)"), QStringLiteral("08 - Fundação"),
        QStringLiteral("09 - Empresa Estatal Dependente"), QStringLiteral("10 - Empresa Estatal Não Dependente"),
        QStringLiteral("11 - Consórcio"), QStringLiteral("12 - Outras")};
    return l;
}

namespace {
QWidget *faixaBotoes(QWidget *pai, const QList<QWidget *> &esquerda, const QList<QWidget *> &direita)
{
    // Once in the layout the widgets become children of this band, although they were created as
    // children of the window.
    auto *w = new QWidget(pai);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 6, 0, 0);
    for (QWidget *x : esquerda) h->addWidget(x);
    h->addStretch(1);
    for (QWidget *x : direita) h->addWidget(x);
    return w;
}
}

TFrmRelacionaUniOrcam::TFrmRelacionaUniOrcam(Tdm &dm, QWidget *pai)
    : JanelaMapa(dm, QStringLiteral("  Relacionamento dos Códigos da Unidade Orçamentária com os Códigos do SIAPC"), QStringLiteral("TABUNIDADE"),
                 {QStringLiteral("PODER"), QStringLiteral("ORGAO"), QStringLiteral("UNIDADE")}, QStringLiteral("CODTCE"),
                 {{QStringLiteral("PODER"), QStringLiteral("Poder")}, {QStringLiteral("ORGAO"), QStringLiteral("Órgão")},
                  {QStringLiteral("UNIDADE"), QStringLiteral("Unidade")}, {QStringLiteral("CODLO"), QStringLiteral("Código")},
                  {QStringLiteral("NOME"), QStringLiteral("Nome")}, {QStringLiteral("CODTCE"), QStringLiteral("Identificador SIAPC")}},
                 pai)
{
    setObjectName(QStringLiteral("FrmRelacionaUniOrcam"));
    // The empty first entry allows a mapping to be cleared.
    m_delegado->opcoes << qMakePair(QString(), QString());
    for (const QString &t : identificadores()) m_delegado->opcoes << qMakePair(t.trimmed(), t.left(2));
    m_ajuda->setPlainText(QStringLiteral("Identificadores do SIAPC:\n\n") + identificadores().join(u'\n'));
    QPushButton *ok = botao(QStringLiteral("&OK"), QStringLiteral("btnOK"), QStyle::SP_DialogApplyButton);
    QPushButton *voltar = botao(QStringLiteral("&Voltar"), QStringLiteral("btnVoltar"), QStyle::SP_DialogCancelButton);
    // OK saves and leaves the window open; leaving is up to the other button.
    connect(ok, &QPushButton::clicked, this, [this] { grava(QStringLiteral("Salvo com sucesso!")); });
    connect(voltar, &QPushButton::clicked, this, &DialogoVolma::reject);
    montaCorpo(m_soVazios, faixaBotoes(this, {}, {ok, voltar}));
}

QPair<QString, QVariantList> TFrmRelacionaUniOrcam::consulta() const
{
    // The field names must agree with the column list given to the constructor, as recarrega reads
    // by name. The parentheses matter: AND binds tighter than OR, so without them rows with PODER
    // of 90 or more and a blank code would be listed too.
    return {QStringLiteral("SELECT PODER, ORGAO, UNIDADE, CODLO, NOME, CODTCE FROM TABUNIDADE WHERE PODER < 90%1 ORDER BY CODLO")
                .arg(m_soVazios->isChecked() ? QStringLiteral(" AND (CODTCE IS NULL OR TRIM(CODTCE) = '')") : QString()),
            {}};
}

// ---------------------------------------------------------------- entities

TFrmRelacionaEntUniOrcam::TFrmRelacionaEntUniOrcam(Tdm &dm, QWidget *pai)
    : JanelaMapa(dm, QStringLiteral("  Relacionamento das Entidades com suas Respectivas Unidades Orçamentárias"), QStringLiteral("TABEMPRESA"),
                 {QStringLiteral("EMPRESA")}, QStringLiteral("TIPO_TCE4"),
                 {{QStringLiteral("EMPRESA"), QStringLiteral("Entidade")}, {QStringLiteral("NOME"), QStringLiteral("Nome")},
                  {QStringLiteral("TIPO_TCE4"), QStringLiteral("Unidade Orçamentária")}},
                 pai)
{
    setObjectName(QStringLiteral("FrmRelacionaEntUniOrcam"));
    // Up to four digits, and also none, so that a code can be removed.
    m_delegado->mascara = QStringLiteral("[0-9]{0,4}");
    QPushButton *ok = botao(QStringLiteral("&OK"), QStringLiteral("btnOK"), QStyle::SP_DialogApplyButton);
    QPushButton *voltar = botao(QStringLiteral("&Voltar"), QStringLiteral("btnVoltar"), QStyle::SP_DialogCancelButton);
    connect(ok, &QPushButton::clicked, this, [this] { grava(QStringLiteral("Salvo com sucesso!")); });
    connect(voltar, &QPushButton::clicked, this, &DialogoVolma::reject);
    montaCorpo(m_soVazios, faixaBotoes(this, {}, {ok, voltar}));
}

void TFrmRelacionaEntUniOrcam::showEvent(QShowEvent *e)
{
    // Has to come before the base call, which sets m_aberta. A failure here costs only the help
    // text; the grid is still loaded below.
    if (!m_aberta) {
        try {
            m_ajuda->setPlainText(QStringLiteral("Unidades Orçamentárias:\n\n") + UnidadesOrcamentarias(m_dm.conexao()).join(u'\n'));
        } catch (const std::exception &erro) {
            AppException(erro);
        }
    }
    JanelaMapa::showEvent(e);
}

QPair<QString, QVariantList> TFrmRelacionaEntUniOrcam::consulta() const
{
    // There is no other condition here, so the filter brings its own WHERE. A code of blanks
    // counts as empty, like NULL.
    return {QStringLiteral("SELECT EMPRESA, NOME, TIPO_TCE4 FROM TABEMPRESA%1 ORDER BY EMPRESA")
                .arg(m_soVazios->isChecked() ? QStringLiteral(" WHERE TIPO_TCE4 IS NULL OR TRIM(TIPO_TCE4) = ''") : QString()),
            {}};
}

// ---------------------------------------------------------------- revenue forms

TFrmRelacionaRecUniOrcam::TFrmRelacionaRecUniOrcam(Tdm &dm, QWidget *pai)
    : JanelaMapa(dm, QStringLiteral("  Relacionamento dos Códigos da Receita com suas Respectivas Unidades Orçamentárias"), QStringLiteral("RECDIS"),
                 {QStringLiteral("FICHA")}, QStringLiteral("TIPO_TCE"),
                 {{QStringLiteral("EMPRESA"), QStringLiteral("Entidade")}, {QStringLiteral("FICHA"), QStringLiteral("Ficha")},
                  {QStringLiteral("CODRE"), QStringLiteral("Receita")}, {QStringLiteral("NOMRE"), QStringLiteral("Nome da Receita")},
                  {QStringLiteral("TIPO_TCE"), QStringLiteral("Unidade Orçamentária")}},
                 pai)
{
    setObjectName(QStringLiteral("FrmRelacionaRecUniOrcam"));
    m_delegado->mascara = QStringLiteral("[0-9]{0,4}");
    QPushButton *ok = botao(QStringLiteral("&OK"), QStringLiteral("btnOK"), QStyle::SP_DialogApplyButton);
    QPushButton *voltar = botao(QStringLiteral("&Voltar"), QStringLiteral("btnVoltar"), QStyle::SP_DialogCancelButton);
    connect(ok, &QPushButton::clicked, this, [this] { grava(QStringLiteral("Alteração Salva Com Sucesso!")); });
    connect(voltar, &QPushButton::clicked, this, &DialogoVolma::reject);
    montaCorpo(m_soVazios, faixaBotoes(this, {}, {ok, voltar}));
}

void TFrmRelacionaRecUniOrcam::showEvent(QShowEvent *e)
{
    // m_aberta is tested before the base call sets it, so the units are read once for each window.
    if (!m_aberta) {
        try {
            m_ajuda->setPlainText(QStringLiteral("Unidades Orçamentárias:\n\n") + UnidadesOrcamentarias(m_dm.conexao()).join(u'\n'));
        } catch (const std::exception &erro) {
            AppException(erro);
        }
    }
    JanelaMapa::showEvent(e);
}

QPair<QString, QVariantList> TFrmRelacionaRecUniOrcam::consulta() const
{
    // FIRST 1 holds the subquery to a single row; it would fail for a CODRE that occurs several
    // times in RECTAB.
    return {QStringLiteral("SELECT R.EMPRESA, R.FICHA, R.CODRE, (SELECT FIRST 1 T.NOMRE FROM RECTAB T WHERE T.CODRE = R.CODRE) AS NOMRE, "
                           "R.TIPO_TCE FROM RECDIS R%1 ORDER BY R.CODRE, R.FICHA")
                .arg(m_soVazios->isChecked() ? QStringLiteral(" WHERE R.TIPO_TCE IS NULL OR TRIM(R.TIPO_TCE) = ''") : QString()),
            {}};
}

bool TFrmRelacionaRecUniOrcam::aceita(int, const QString &novo)
{
    // Looks at the third and fourth characters: "0300" is refused and "0301" accepted. An empty
    // value, or a short one such as "03", has nothing there and passes, so clearing stays
    // possible.
    if (novo.mid(2, 2) == u"00") {
        Mensagem(QStringLiteral("A Unidade Orçamentária deve ser analítica!"), TipoMensagem::Informacao);
        return false;
    }
    return true;
}

// Answering no leaves the change to this one row, to be saved with OK. Answering yes writes to all
// rows of the entity at once, without waiting for OK.
void TFrmRelacionaRecUniOrcam::aposAlterar(int linha, const QString &novo)
{
    if (!MensagemResposta(QStringLiteral("Deseja replicar a Unidade Orçamentária para outras Receitas da mesma entidade?"))) return;
    const int empresa = m_mapa->linha(linha).value(QStringLiteral("EMPRESA")).toInt();
    Conexao &c = m_dm.conexao();
    try {
        Transacao t(c);
        // An empty code is stored as NULL. The condition is on EMPRESA alone, so rows hidden by
        // the filter for empty codes are changed too. If the update throws, the commit is not
        // reached.
        c.executa(QStringLiteral("UPDATE RECDIS SET TIPO_TCE = ? WHERE EMPRESA = ?"), {novo.isEmpty() ? QVariant() : QVariant(novo), empresa});
        t.commit();
    } catch (const std::exception &erro) {
        AppException(erro);
        return;
    }
    // The entity's rows now hold the code (listed or not): their own pending changes are dropped.
    try {
        // FICHA is the only key field this window passed to MapaCodigos, so one value identifies a
        // row. A change left pending from before would otherwise be saved over the replicated code
        // at the next OK.
        for (const QSqlRecord &r : c.linhas(QStringLiteral("SELECT FICHA FROM RECDIS WHERE EMPRESA = ?"), {empresa}))
            m_mapa->descartaChave({r.value(0)});
    } catch (const std::exception &erro) {
        AppException(erro);
    }
    // The update went past the grid, so the other rows of the entity show the new code only after
    // a reload.
    recarrega();
}

// ---------------------------------------------------------------- units of measure

QString TFrmCadastroMaterial::textoAjuda()
{
    QString t = QStringLiteral("Informar a sigla da Unidade de Medida conforme padrão disponibilizado pelo TCE.\n\n");
    for (const UnidadeTCE &u : UnidadesTCE()) t += u.sigla + QStringLiteral("\t") + u.descricao + u'\n';
    return t;
}

TFrmCadastroMaterial::TFrmCadastroMaterial(Tdm &dm, QWidget *pai)
    : JanelaMapa(dm, QStringLiteral("Cadastro de Unidade de Medida"), QStringLiteral("CADUNIMEDIDA"), {QStringLiteral("SIGLA")},
                 QStringLiteral("SIGLA_TCE"),
                 {{QStringLiteral("SIGLA"), QStringLiteral("UN")}, {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                  {QStringLiteral("SIGLA_TCE"), QStringLiteral("Sigla TCE")}},
                 pai)
{
    setObjectName(QStringLiteral("FrmCadastroMaterial"));
    // This window's consulta does not read the box; a text filter takes its place.
    m_soVazios->hide();
    m_delegado->maiusculas = true;
    m_delegado->opcoes << qMakePair(QString(), QString());
    // The " - " between code and description is what setModelData splits on when the user types;
    // change both together.
    for (const UnidadeTCE &u : UnidadesTCE()) m_delegado->opcoes << qMakePair(u.sigla + QStringLiteral(" - ") + u.descricao, u.sigla);
    m_ajuda->setPlainText(textoAjuda());

    auto *filtro = new QWidget(this);
    auto *h = new QHBoxLayout(filtro);
    h->setContentsMargins(0, 0, 0, 6);
    m_por = new QComboBox(filtro);
    m_por->setObjectName(QStringLiteral("cbFiltrarPor"));
    m_por->addItems({QStringLiteral("Descrição"), QStringLiteral("UN")});
    m_filtro = new QLineEdit(filtro);
    m_filtro->setObjectName(QStringLiteral("edFiltro"));
    auto *filtrar = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("&Filtrar"), filtro);
    filtrar->setObjectName(QStringLiteral("btnFiltrar"));
    filtrar->setAutoDefault(false);
    auto *lPor = new QLabel(QStringLiteral("Filtrar por: "), filtro);
    lPor->setBuddy(m_por);
    auto *lFiltro = new QLabel(QStringLiteral("Filtro: "), filtro);
    lFiltro->setBuddy(m_filtro);
    h->addWidget(lPor);
    h->addWidget(m_por);
    h->addWidget(lFiltro);
    h->addWidget(m_filtro, 1);
    h->addWidget(filtrar);
    connect(filtrar, &QPushButton::clicked, this, &JanelaMapa::recarrega);
    // Enter in the filter field does the same as the button.
    connect(m_filtro, &QLineEdit::returnPressed, this, &JanelaMapa::recarrega);

    m_gravar = botao(QStringLiteral("&Gravar"), QStringLiteral("btnGravar"), QStyle::SP_DialogSaveButton);
    m_fechar = botao(QStringLiteral("F&echar"), QStringLiteral("btnFechar"), QStyle::SP_DialogCloseButton);
    connect(m_gravar, &QPushButton::clicked, this, &TFrmCadastroMaterial::gravar);
    connect(m_fechar, &QPushButton::clicked, this, &DialogoVolma::reject);
    montaCorpo(filtro, faixaBotoes(this, {}, {m_gravar, m_fechar}));
    // montaCorpo has only linked the filter band as a whole to the grid, so the order inside the
    // band is set after it.
    setTabOrder(m_por, m_filtro);
    setTabOrder(m_filtro, filtrar);
    setTabOrder(filtrar, m_grade);
}

QPair<QString, QVariantList> TFrmCadastroMaterial::consulta() const
{
    const QString f = m_filtro->text().trimmed();
    if (f.isEmpty()) return {QStringLiteral("SELECT SIGLA, DESCRICAO, SIGLA_TCE FROM CADUNIMEDIDA ORDER BY SIGLA"), {}};
    // A column name cannot be a bound parameter, so it is picked from two fixed names, while the
    // typed text is bound.
    const QString coluna = m_por->currentIndex() == 1 ? QStringLiteral("SIGLA") : QStringLiteral("DESCRICAO");
    // Finds the text anywhere in the column and ignores case: "met" matches "Metro". The cast
    // gives the parameter a type, which the database could not work out inside UPPER.
    return {QStringLiteral("SELECT SIGLA, DESCRICAO, SIGLA_TCE FROM CADUNIMEDIDA WHERE POSITION(UPPER(CAST(? AS VARCHAR(60))) IN UPPER(%1)) > 0 "
                           "ORDER BY SIGLA")
                .arg(coluna),
            {f}};
}

// After a change the close button stays off until gravar has run, so that button cannot leave
// unsaved changes behind.
void TFrmCadastroMaterial::aposAlterar(int, const QString &) { m_fechar->setEnabled(false); }

// Used here in place of JanelaMapa::grava, because the codes are checked against the list before
// anything is written.
void TFrmCadastroMaterial::gravar()
{
    confirmaEdicao(m_grade);
    // Only the court's codes reach the table: any other code would be refused in the item files.
    QStringList invalidas;
    for (int i = 0; i < m_mapa->linhas(); ++i) {
        const QString v = m_mapa->valor(i);
        // An empty code is valid, as it clears the mapping. Any other must equal a sigla of the
        // list exactly: "XYZ" on the row "UN" is reported as "UN: XYZ".
        bool existe = v.isEmpty();
        for (const UnidadeTCE &u : UnidadesTCE()) existe = existe || u.sigla == v;
        if (!existe) invalidas << texto(m_mapa->linha(i).value(QStringLiteral("SIGLA"))).trimmed() + QStringLiteral(": ") + v;
    }
    QString erro;
    // One invalid code stops the whole save, since grava is then not called; erro is filled from
    // the list of invalid codes instead.
    const bool ok = invalidas.isEmpty() && m_mapa->grava(&erro);
    if (!invalidas.isEmpty()) erro = QStringLiteral("Sigla sem correspondência na tabela do TCE (") + invalidas.join(QStringLiteral(", ")) + u')';
    if (!ok) {
        // Refused changes are dropped, so the reload below starts without them. This differs from
        // the other windows, which keep the entered values after a failure.
        m_mapa->descarta();
        Mensagem(QStringLiteral("Erro ao Gravar o Registro!\r") + erro + QStringLiteral("\rNenhuma alteração foi gravada."), TipoMensagem::Erro);
    } else {
        Mensagem(QStringLiteral("Salvo com sucesso!"), TipoMensagem::Informacao);
    }
    // Nothing is pending after either outcome, so closing is possible again.
    m_fechar->setEnabled(true);
    recarrega();
}
