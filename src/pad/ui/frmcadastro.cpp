/*
 * Shows the stored rows in a grid and edits one at a time in the fields above it, switching
 * between a browse and an edit state. The first show loads the supplier and entity caches, then
 * recarrega reads the rows into m_linhas and the grid, and mostraLinha copies the current row into
 * the fields. inserir and alterar open the edit state; confirmar writes and reloads, while
 * cancelar just reloads. Grid row r and m_linhas[r] are the same record, and the values of a row
 * travel by position in the order of kColunas.
 */
#include "frmcadastro.h"
#include "campos.h"
#include "conexao.h"
#include "erros.h"
#include "frmpesqfor.h"
#include "interacao.h"
#include "pesquisa.h"
#include "tdm.h"
#include "trataerrobanco.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Fixed texts of one person group. The coluna is the key the finders search by, and an empty
// rotuloDetalhe or campoDetalhe means the group has no second label to fill.
struct GrupoPessoa {
    const char *coluna, *rotulo, *rotuloDetalhe, *campoDetalhe, *mensagem;
};
// The order here must match columns 2 to 8 of kColunas: mostraLinha reads group i from position 2
// + i, valoresDaTela appends the codes in this order, and confirmar takes the message for value i
// from entry i - 2. Moving an entry without moving its column would store one person under
// another's column.
const GrupoPessoa kPessoas[] = {
    {"CODIF_RESPENTE", "Nome do atual Titular Responsável pelo ente jurisdicionado", "Cargo", "CARGO",
     "Informações do atual Titular Responsável pelo ente jurisdicionado deve ser informado!"},
    {"CODIF_RESPENTE_EPOCA", "Nome do Titular Responsável pelo ente jurisdicionado na época das Informações", "Cargo", "CARGO",
     "Informações do Titular Responsável pelo ente jurisdicionado na época das Informações deve ser informado!"},
    {"CODIF_EMPRESA_PREST", "Nome da Empresa Prestadora do Serviço de Informática", "Telefone", "TELEF",
     "Informações da Empresa Prestadora do Serviço de Informática deve ser informado!"},
    {"CODIF_RESPEMP_PREST", "Responsável pela Empresa Prestadora do Serviço de Informática", "", "",
     "Responsável pela Empresa Prestadora do Serviço de Informática  deve ser informado!"},
    {"CODIF_RESPGERADADOS", "Nome do Responsável pela geração dos Dados e Informações", "Cargo", "CARGO",
     "Informações  do Responsável pela geração dos Dados e Informações deve ser informado!"},
    {"CODIF_CONTABILISTA", "Nome do Contabilista responsável pelos Dados e Informações ", "CRC", "CRCINSC",
     "Informações  do Contabilista responsável pelos Dados e Informações deve ser informado!"},
    {"CODIF_CONTRINT", "Nome do Responsável pelo Controle Interno", "Cargo", "CARGO",
     "Informações do Responsável pelo Controle Interno deve ser informado!"},
};
// Stored columns, in the order the rows are kept.
const QStringList kColunas{QStringLiteral("SEQUENCIA"), QStringLiteral("EMPRESA"), QStringLiteral("CODIF_RESPENTE"),
                           QStringLiteral("CODIF_RESPENTE_EPOCA"), QStringLiteral("CODIF_EMPRESA_PREST"), QStringLiteral("CODIF_RESPEMP_PREST"),
                           QStringLiteral("CODIF_RESPGERADADOS"), QStringLiteral("CODIF_CONTABILISTA"), QStringLiteral("CODIF_CONTRINT"),
                           QStringLiteral("OBS"), QStringLiteral("OBS30")};
// Positions of the two observations in kColunas: two leading columns plus seven person codes put
// OBS at 9 and OBS30 at 10.
constexpr int kObs = 9, kObs30 = 10;

// Blank or non-numeric text becomes a null QVariant rather than 0, so " 12 " gives 12 and "" gives
// null. confirmar relies on that null to find required values left empty.
QVariant inteiro(const QString &t)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? QVariant(v) : QVariant();
}

QString textoDe(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
}

const QStringList &TFrmCadastro::colunasPessoas()
{
    // Built once on the first call and then shared, so the reference returned stays valid until
    // the program ends.
    static const QStringList l = [] {
        QStringList r;
        for (const GrupoPessoa &g : kPessoas) r << QString::fromLatin1(g.coluna);
        return r;
    }();
    return l;
}

// Builds the whole window but reads nothing from the database; the loading waits for the first
// showEvent. Each widget that may change only while editing must also be added to m_campos, or
// defineEstado will not lock it.
TFrmCadastro::TFrmCadastro(Tdm &dm, QWidget *pai) : DialogoVolma(pai), m_dm(dm)
{
    setObjectName(QStringLiteral("FrmCadastro"));
    setWindowTitle(QStringLiteral("Cadastro de Arquivos Suplementares"));
    auto *titulo = new QLabel(QStringLiteral("   Cadastro de Arquivos Suplementares"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    titulo->setMinimumHeight(34);
    titulo->setAutoFillBackground(true);
    QPalette p = titulo->palette();
    p.setColor(QPalette::Window, QColor(18, 52, 96));
    p.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(p);

    auto *abas = new QTabWidget(this);
    auto *aba = new QWidget;
    abas->addTab(aba, QStringLiteral("CADASTRO.TXT"));
    auto *g = new QGridLayout(aba);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    int linha = 0;

    m_sequencia = new QLineEdit(aba);
    m_sequencia->setObjectName(QStringLiteral("edSEQUENCIA"));
    // At most nine digits, so the largest value, 999999999, still fits an int. The pattern also
    // accepts empty text; confirmar is what refuses it.
    m_sequencia->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_sequencia));
    m_sequencia->setMaximumWidth(110);
    m_empresa = new QLineEdit(aba);
    m_empresa->setObjectName(QStringLiteral("edEmpresa"));
    m_empresa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_empresa));
    m_empresa->setMaximumWidth(80);
    // The filter sees the focus leave this field and has saiEmpresa check the code typed.
    m_empresa->installEventFilter(this);
    m_btnEmpresa = new QToolButton(aba);
    m_btnEmpresa->setObjectName(QStringLiteral("btnEntidade"));
    m_btnEmpresa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_btnEmpresa->setToolTip(QStringLiteral("Pesquisa de Empresas"));
    m_nomeEmpresa = new QLabel(aba);
    m_nomeEmpresa->setObjectName(QStringLiteral("lblNome"));
    g->addWidget(new QLabel(QStringLiteral("Sequência"), aba), linha, 0);
    g->addWidget(new QLabel(QStringLiteral("Entidade"), aba), linha, 2);
    ++linha;
    g->addWidget(m_sequencia, linha, 0);
    g->addWidget(m_empresa, linha, 2);
    g->addWidget(m_btnEmpresa, linha, 3);
    g->addWidget(m_nomeEmpresa, linha, 4, 1, 3);
    ++linha;
    m_campos << m_sequencia << m_empresa << m_btnEmpresa;
    connect(m_btnEmpresa, &QToolButton::clicked, this, &TFrmCadastro::pesquisaEmpresa);

    // Each group takes two grid rows, labels above and fields below, and is appended to m_pessoas
    // in the order of kPessoas, so both lists share one index.
    for (const GrupoPessoa &gp : kPessoas) {
        Pessoa ps;
        ps.coluna = QString::fromLatin1(gp.coluna);
        ps.campoDetalhe = QString::fromLatin1(gp.campoDetalhe);
        ps.codigo = new QLineEdit(aba);
        ps.codigo->setObjectName(QStringLiteral("ed") + ps.coluna);
        ps.codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), ps.codigo));
        ps.codigo->setMaximumWidth(80);
        ps.codigo->setToolTip(QStringLiteral("Código do fornecedor"));
        ps.codigo->installEventFilter(this);
        ps.busca = new QToolButton(aba);
        ps.busca->setObjectName(QStringLiteral("btn") + ps.coluna);
        ps.busca->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        ps.busca->setToolTip(QStringLiteral("Pesquisa Fornecedor"));
        ps.nome = new QLabel(aba);
        ps.nome->setObjectName(QStringLiteral("lblNome") + ps.coluna);
        ps.nome->setFrameShape(QFrame::StyledPanel);
        ps.nome->setMinimumWidth(280);
        ps.detalhe = new QLabel(aba);
        ps.detalhe->setObjectName(QStringLiteral("lblDetalhe") + ps.coluna);
        ps.detalhe->setFrameShape(QFrame::StyledPanel);
        ps.detalhe->setMinimumWidth(160);
        g->addWidget(new QLabel(QString::fromUtf8(gp.rotulo), aba), linha, 0, 1, 5);
        // Tests the first character, so an empty text adds no heading. The detail label is created
        // and kept hidden in that case, which lets mostraPessoa write to it without checking for
        // null.
        if (*gp.rotuloDetalhe) g->addWidget(new QLabel(QString::fromUtf8(gp.rotuloDetalhe), aba), linha, 5);
        ++linha;
        g->addWidget(ps.codigo, linha, 2);
        g->addWidget(ps.busca, linha, 3);
        g->addWidget(ps.nome, linha, 4);
        if (*gp.rotuloDetalhe) g->addWidget(ps.detalhe, linha, 5);
        else ps.detalhe->hide();
        ++linha;
        m_campos << ps.codigo << ps.busca;
        // The index is taken before the group is appended, so the first group gets 0. The handlers
        // capture this number and look the group up when they run, because ps is a local copy and
        // the list may move its elements as it grows.
        const int i = int(m_pessoas.size());
        connect(ps.busca, &QToolButton::clicked, this, [this, i] { pesquisaPessoa(i); });
        connect(ps.codigo, &QLineEdit::editingFinished, this, [this, i] { mostraPessoa(m_pessoas[i]); });
        m_pessoas << ps;
    }
    m_obs30 = new QLineEdit(aba);
    m_obs30->setObjectName(QStringLiteral("edOBS30"));
    m_obs30->setMaxLength(30);
    auto *rotObs30 = new QLabel(QStringLiteral("Observação(Tamanho limitado  a 30 caracteres). Se a Obs tiver mais de 30 caracteres, utilizar o "
                                               "campo OBSERVAÇÃO, logo abaixo."),
                                aba);
    rotObs30->setWordWrap(true);
    g->addWidget(rotObs30, linha++, 0, 1, 6);
    g->addWidget(m_obs30, linha++, 0, 1, 5);
    m_obs = new QPlainTextEdit(aba);
    m_obs->setObjectName(QStringLiteral("memoOBS"));
    // Tab leaves the memo for the next field instead of typing a tab character into the text.
    m_obs->setTabChangesFocus(true);
    m_obs->setMaximumHeight(70);
    // The long observation holds at most 1024 characters.
    connect(m_obs, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = m_obs->toPlainText();
        if (t.size() > 1024) {
            // Without the blocker, setPlainText would emit textChanged and enter this handler
            // again. Replacing the text also sends the cursor to the start, so it is moved to the
            // end: pasting 1030 characters keeps the first 1024 with the cursor after them.
            QSignalBlocker b(m_obs);
            m_obs->setPlainText(t.left(1024));
            m_obs->moveCursor(QTextCursor::End);
        }
    });
    g->addWidget(new QLabel(QStringLiteral("Observação:"), aba), linha++, 0, 1, 6);
    g->addWidget(m_obs, linha++, 0, 1, 6);
    g->setColumnStretch(4, 1);
    g->setColumnMinimumWidth(1, 0);
    m_campos << m_obs30 << m_obs;

    m_modelo = new QStandardItemModel(this);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("grdCadastro"));
    m_grade->setModel(m_modelo);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setItemDelegate(new DelegadoListrado(m_grade));
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->setMinimumHeight(110);

    m_inserir = new QPushButton(QStringLiteral("&Inserir"), this);
    m_alterar = new QPushButton(QStringLiteral("&Alterar"), this);
    m_excluir = new QPushButton(QStringLiteral("&Excluir"), this);
    m_confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    m_cancelar = new QPushButton(QStringLiteral("Cancela&r"), this);
    m_sair = new QPushButton(QStringLiteral("Sair (Esc)"), this);
    int n = 0;
    for (QPushButton *b : {m_inserir, m_alterar, m_excluir, m_confirmar, m_cancelar, m_sair}) {
        // Names are given by position, so this list and the button list in the loop header must
        // keep the same order.
        b->setObjectName(QStringList{QStringLiteral("btnInserir"), QStringLiteral("btnAlterar"), QStringLiteral("btnExcluir"),
                                     QStringLiteral("btnConfirmar"), QStringLiteral("btnCancelar"), QStringLiteral("btnSair")}[n++]);
        // Push buttons in a dialog are auto-default, and Enter in a field could then click one of
        // them. Turning this off keeps Enter from starting or confirming an edit.
        b->setAutoDefault(false);
    }
    connect(m_inserir, &QPushButton::clicked, this, &TFrmCadastro::inserir);
    connect(m_alterar, &QPushButton::clicked, this, &TFrmCadastro::alterar);
    connect(m_excluir, &QPushButton::clicked, this, &TFrmCadastro::excluir);
    connect(m_confirmar, &QPushButton::clicked, this, &TFrmCadastro::confirmar);
    connect(m_cancelar, &QPushButton::clicked, this, &TFrmCadastro::cancelar);
    connect(m_sair, &QPushButton::clicked, this, &DialogoVolma::reject);

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {m_inserir, m_alterar, m_excluir, m_confirmar, m_cancelar}) botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(m_sair);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 6, 10, 8);
    corpo->addWidget(abas);
    corpo->addWidget(m_grade, 1);
    corpo->addLayout(botoes);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(titulo);
    l->addLayout(corpo, 1);
    resize(960, 760);

    // Starts in the browse state, with the fields locked and the grid usable.
    defineEstado(false);
}

// Linear search by column name that gives null for a column outside the seven groups, so the
// caller has to check. The three finders below work the same way.
QLineEdit *TFrmCadastro::edPessoa(const QString &coluna) const
{
    for (const Pessoa &p : m_pessoas)
        if (p.coluna == coluna) return p.codigo;
    return nullptr;
}
QLabel *TFrmCadastro::lblPessoa(const QString &coluna) const
{
    for (const Pessoa &p : m_pessoas)
        if (p.coluna == coluna) return p.nome;
    return nullptr;
}
QLabel *TFrmCadastro::lblDetalhe(const QString &coluna) const
{
    for (const Pessoa &p : m_pessoas)
        if (p.coluna == coluna) return p.detalhe;
    return nullptr;
}
QToolButton *TFrmCadastro::btnPessoa(const QString &coluna) const
{
    for (const Pessoa &p : m_pessoas)
        if (p.coluna == coluna) return p.busca;
    return nullptr;
}

int TFrmCadastro::linhas() const { return int(m_linhas.size()); }

void TFrmCadastro::showEvent(QShowEvent *e)
{
    DialogoVolma::showEvent(e);
    // A window can be shown more than once; the flag keeps a later show from reloading the data
    // and disturbing an edit in progress. It is set before the loading, so a failed load is not
    // repeated by showing the window again.
    if (!m_aberto) {
        m_aberto = true;
        abreDados();
    }
}

// The two caches are filled before recarrega because the grid takes its supplier and entity names
// from them. An exception at any step ends the loading with a message and leaves the window open.
void TFrmCadastro::abreDados()
{
    try {
        Conexao &c = m_dm.conexao();
        m_fornecedores.clear();
        // The four values kept per CODIF are NOME, CARGO, TELEF and CRCINSC at positions 0 to 3,
        // and mostraPessoa picks the detail by those positions. The single-supplier query there
        // must keep the same order.
        QSqlQuery q = c.executa(QStringLiteral("SELECT CODIF, NOME, CARGO, TELEF, CRCINSC FROM DESFOR"));
        while (proxima(q)) m_fornecedores.insert(q.value(0).toInt(), {q.value(1), q.value(2), q.value(3), q.value(4)});
        m_empresas.clear();
        QSqlQuery e = c.executa(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA"));
        while (proxima(e)) m_empresas.insert(e.value(0).toInt(), textoDe(e.value(1)).trimmed());
        recarrega();
    } catch (const std::exception &erro) {
        Mensagem(QString::fromUtf8(erro.what()), TipoMensagem::Erro);
    }
}

// Rereads the table and rebuilds the grid, then selects the row whose sequence and entity equal
// the first two values of selecionar. With no match, or an empty list, the first row is selected.
// Database errors go up to the caller, so every caller wraps it in a try.
void TFrmCadastro::recarrega(const QVariantList &selecionar)
{
    m_linhas.clear();
    QSqlQuery q = m_dm.conexao().executa(QStringLiteral("SELECT %1 FROM VOLMA_CADASTRO ORDER BY EMPRESA, SEQUENCIA")
                                             .arg(kColunas.join(QStringLiteral(", "))));
    while (proxima(q)) {
        QVariantList v;
        for (int i = 0; i < kColunas.size(); ++i) v << q.value(i);
        m_linhas << v;
    }
    // clear() drops the header labels along with the rows, so they are set again on each reload.
    m_modelo->clear();
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Sequência"), QStringLiteral("Entidade"), QStringLiteral("Nome da Entidade"),
                                         QStringLiteral("Titular Responsável"), QStringLiteral("Contabilista"), QStringLiteral("Observação")});
    // An empty table has nothing to select, and -1 skips the selection below.
    int escolhida = m_linhas.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_linhas.size(); ++r) {
        const QVariantList &v = m_linhas[r];
        // A null code gives an empty name and so does a code missing from the cache. The codes
        // come from positions 2 and 7: the first group, and the sixth group at 2 + 5.
        auto nomeDe = [this](const QVariant &codif) { return codif.isNull() ? QString() : textoDe(m_fornecedores.value(codif.toInt()).value(0)).trimmed(); };
        m_modelo->appendRow({new QStandardItem(textoDe(v[0])), new QStandardItem(textoDe(v[1])),
                             new QStandardItem(m_empresas.value(v[1].toInt())), new QStandardItem(nomeDe(v[2])),
                             new QStandardItem(nomeDe(v[7])), new QStandardItem(textoDe(v[kObs30]).trimmed())});
        if (!selecionar.isEmpty() && v.mid(0, 2) == selecionar.mid(0, 2)) escolhida = r;
    }
    m_grade->resizeColumnsToContents();
    if (escolhida >= 0) m_grade->selectRow(escolhida);
    // The model object stays the same, so the selection model does too, and UniqueConnection keeps
    // repeated reloads from connecting the slot again. Otherwise one row change would run
    // mostraLinha once per reload done.
    if (QItemSelectionModel *s = m_grade->selectionModel())
        connect(s, &QItemSelectionModel::currentRowChanged, this, &TFrmCadastro::mostraLinha, Qt::UniqueConnection);
    // Called directly as well, since on the first load the selection above happens before the
    // signal is connected, and an empty grid selects no row at all.
    mostraLinha();
}

// Copies the current row from m_linhas into the fields. With no current row the list is empty, and
// value() then returns a null for each position, which blanks every field.
void TFrmCadastro::mostraLinha()
{
    // While editing, the fields hold what the user typed, and a refresh from the grid would
    // overwrite it.
    if (m_edicao) return;
    const int r = m_grade->currentIndex().row();
    const QVariantList v = r >= 0 && r < m_linhas.size() ? m_linhas[r] : QVariantList();
    m_sequencia->setText(textoDe(v.value(0)));
    m_empresa->setText(textoDe(v.value(1)));
    m_nomeEmpresa->setText(v.isEmpty() ? QString() : m_empresas.value(v.value(1).toInt()));
    for (int i = 0; i < m_pessoas.size(); ++i) {
        m_pessoas[i].codigo->setText(textoDe(v.value(2 + i)));
        // setText does not emit editingFinished, so the name and detail have to be refreshed
        // explicitly.
        mostraPessoa(m_pessoas[i]);
    }
    m_obs30->setText(textoDe(v.value(kObs30)));
    m_obs->setPlainText(textoDe(v.value(kObs)));
}

// Turns the code in the field into the name and detail labels, from the cache first and from the
// database when the code is missing there. An empty code, an unknown one or a failed query ends
// with blank labels and no message.
void TFrmCadastro::mostraPessoa(Pessoa &p)
{
    const QVariant codif = inteiro(p.codigo->text());
    if (!codif.isNull() && !m_fornecedores.contains(codif.toInt())) {
        // A supplier registered after the window opened.
        try {
            QSqlQuery q = m_dm.conexao().executa(QStringLiteral("SELECT CODIF, NOME, CARGO, TELEF, CRCINSC FROM DESFOR WHERE CODIF = ?"), {codif});
            if (proxima(q)) m_fornecedores.insert(q.value(0).toInt(), {q.value(1), q.value(2), q.value(3), q.value(4)});
        } catch (const std::exception &) {
        }
    }
    const QVariantList f = codif.isNull() ? QVariantList() : m_fornecedores.value(codif.toInt());
    p.nome->setText(textoDe(f.value(0)).trimmed());
    // Position of the detail in the cached list; -1 marks a group without one, whose label is then
    // emptied.
    const int k = p.campoDetalhe == u"CARGO" ? 1 : p.campoDetalhe == u"TELEF" ? 2 : p.campoDetalhe == u"CRCINSC" ? 3 : -1;
    p.detalhe->setText(k < 0 ? QString() : textoDe(f.value(k)).trimmed());
}

// The one place that changes m_edicao, so the flag, the fields, the buttons and the grid cannot
// disagree. The grid is locked while editing, which keeps the user from moving to another row with
// unsaved values on screen.
void TFrmCadastro::defineEstado(bool edicao)
{
    m_edicao = edicao;
    for (QWidget *w : m_campos) w->setEnabled(edicao);
    m_confirmar->setEnabled(edicao);
    m_cancelar->setEnabled(edicao);
    m_inserir->setEnabled(!edicao);
    m_alterar->setEnabled(!edicao);
    m_excluir->setEnabled(!edicao);
    m_grade->setEnabled(!edicao);
}

void TFrmCadastro::inserir()
{
    if (m_edicao) return;
    m_novo = true;
    // With no original row, cancelling an insertion calls recarrega with an empty list and goes
    // back to the first row.
    m_original.clear();
    m_grade->clearSelection();
    m_sequencia->clear();
    m_empresa->clear();
    m_nomeEmpresa->clear();
    for (Pessoa &p : m_pessoas) {
        p.codigo->clear();
        mostraPessoa(p);
    }
    m_obs30->clear();
    m_obs->clear();
    defineEstado(true);
    // Focus comes after defineEstado because a disabled field cannot take it.
    m_sequencia->setFocus();
}

void TFrmCadastro::alterar()
{
    if (m_edicao) return;
    const int r = m_grade->currentIndex().row();
    if (r < 0 || r >= m_linhas.size()) return;
    m_novo = false;
    // The whole row as read is kept, since confirmar uses it to find the record again and cancelar
    // to select it again.
    m_original = m_linhas[r];
    defineEstado(true);
    m_sequencia->setFocus();
}

// Collects the screen in the order of kColunas: sequence, entity, seven codes, OBS and OBS30,
// eleven values in all. The list is bound directly to the SQL placeholders, so its order and
// length must follow kColunas.
QVariantList TFrmCadastro::valoresDaTela() const
{
    QVariantList v{inteiro(m_sequencia->text()), inteiro(m_empresa->text())};
    for (const Pessoa &p : m_pessoas) v << inteiro(p.codigo->text());
    const QString obs = m_obs->toPlainText();
    const QString obs30 = m_obs30->text();
    // An empty observation is stored as NULL instead of an empty text.
    v << (obs.isEmpty() ? QVariant() : QVariant(obs)) << (obs30.isEmpty() ? QVariant() : QVariant(obs30));
    return v;
}

// Checks the required values, writes the row in one transaction and reloads the grid. A missing
// value or a failed write returns before defineEstado(false), so the user stays in the edit state
// with everything typed still there.
void TFrmCadastro::confirmar()
{
    if (!m_edicao) return;
    const QVariantList v = valoresDaTela();
    // Each required value in the order of the window; the first empty one stops.
    const QStringList mensagens{QStringLiteral("Sequência deve ser informado!"), QStringLiteral("Entidade deve ser informada!")};
    // Covers the first 2 + 7 = 9 values and leaves the observations optional. Value 4, for
    // example, is the third group and takes its message from kPessoas[2].
    for (int i = 0; i < 2 + int(m_pessoas.size()); ++i) {
        if (!v[i].isNull()) continue;
        Mensagem(i < 2 ? mensagens[i] : QString::fromUtf8(kPessoas[i - 2].mensagem), TipoMensagem::Aviso);
        if (i == 0) m_sequencia->setFocus();
        else if (i == 1) m_empresa->setFocus();
        else m_pessoas[i - 2].busca->setFocus();
        return;
    }
    Conexao &c = m_dm.conexao();
    try {
        Transacao t(c);
        QStringList marcas;
        for (int i = 0; i < kColunas.size(); ++i) marcas << QStringLiteral("?");
        if (m_novo) {
            c.executa(QStringLiteral("INSERT INTO VOLMA_CADASTRO (%1) VALUES (%2)").arg(kColunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))), v);
        } else {
            // The row as it was read (the table has no key of its own): one row, all columns.
            QStringList sets, onde;
            for (const QString &col : kColunas) {
                sets << col + QStringLiteral(" = ?");
                // A plain = is not true when both sides are NULL, so a row with an empty
                // observation would not be found. This comparison treats two NULLs as equal.
                onde << col + QStringLiteral(" IS NOT DISTINCT FROM ?");
            }
            // The SET placeholders come first and the WHERE ones after, hence the new values
            // followed by the original ones, 22 in total. ROWS 1 limits the change to one record
            // when identical rows exist.
            QSqlQuery q = c.executa(QStringLiteral("UPDATE VOLMA_CADASTRO SET %1 WHERE %2 ROWS 1").arg(sets.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND "))),
                                    v + m_original);
            // No row matches when a column has changed since the row was read. Throwing here skips
            // the commit.
            if (q.numRowsAffected() != 1)
                throw ErroApp(QStringLiteral("O registro foi alterado ou excluído por outro usuário. Cancele e altere-o novamente."));
        }
        t.commit();
    } catch (const ErroBanco &e) {
        TrataErroBanco(m_dm, e.mensagem());
        return;
    } catch (const std::exception &e) {
        Mensagem(QString::fromUtf8(e.what()), TipoMensagem::Erro);
        return;
    }
    // The edit state must end before the reload, because mostraLinha does nothing while m_edicao
    // is set.
    defineEstado(false);
    // The write is already committed, so an error in this reload is reported on its own and does
    // not reopen the edit.
    try {
        recarrega(v);
    } catch (const std::exception &e) {
        Mensagem(QString::fromUtf8(e.what()), TipoMensagem::Erro);
    }
    m_grade->setFocus();
}

void TFrmCadastro::cancelar()
{
    if (!m_edicao) return;
    defineEstado(false);
    try {
        // Selects the row that was being altered by its original sequence and entity; after an
        // insertion the list is empty.
        recarrega(m_original);
    } catch (const std::exception &e) {
        Mensagem(QString::fromUtf8(e.what()), TipoMensagem::Erro);
    }
    m_grade->setFocus();
}

// Removes the current row after a confirmation, finding it by all its stored columns as confirmar
// does. A row changed by someone else in the meantime matches nothing and stays, and the reload
// shows its present values.
void TFrmCadastro::excluir()
{
    if (m_edicao) return;
    const int r = m_grade->currentIndex().row();
    if (r < 0 || r >= m_linhas.size()) return;
    if (!MensagemResposta(QStringLiteral("Deseja excluir Registro ?"), QStringLiteral("Aviso"))) return;
    const QVariantList v = m_linhas[r];
    Conexao &c = m_dm.conexao();
    try {
        Transacao t(c);
        QStringList onde;
        for (const QString &col : kColunas) onde << col + QStringLiteral(" IS NOT DISTINCT FROM ?");
        c.executa(QStringLiteral("DELETE FROM VOLMA_CADASTRO WHERE %1 ROWS 1").arg(onde.join(QStringLiteral(" AND "))), v);
        t.commit();
    } catch (const ErroBanco &e) {
        TrataErroBanco(m_dm, e.mensagem());
    } catch (const std::exception &e) {
        Mensagem(QString::fromUtf8(e.what()), TipoMensagem::Erro);
    }
    // Runs after a failed deletion too, so the grid again shows what the table holds.
    try {
        recarrega();
    } catch (const std::exception &e) {
        Mensagem(QString::fromUtf8(e.what()), TipoMensagem::Erro);
    }
}

void TFrmCadastro::pesquisaPessoa(int i)
{
    if (!m_edicao) return;
    TFrmpesqFor pesquisa(m_dm.conexao(), this);
    // A code of zero or less counts as no choice and leaves the field as it was.
    if (pesquisa.exec() == QDialog::Accepted && pesquisa.codif() > 0) {
        m_pessoas[i].codigo->setText(QString::number(pesquisa.codif()));
        mostraPessoa(m_pessoas[i]);
        // On to the next person's search.
        if (i + 1 < m_pessoas.size()) m_pessoas[i + 1].busca->setFocus();
        else m_obs30->setFocus();
    }
}

void TFrmCadastro::pesquisaEmpresa()
{
    if (!m_edicao) return;
    TFrmPesquisaEmpresa pesquisa(m_dm.conexao(), this);
    if (pesquisa.exec() == QDialog::Accepted) {
        m_empresa->setText(QString::number(pesquisa.EMPRESA()));
        m_nomeEmpresa->setText(pesquisa.NOME());
        // While the flag is set, an entity that saiEmpresa cannot find does not queue another
        // search, and the focus changes of this step do not start a second check.
        m_ocupado = true;
        saiEmpresa();
        m_ocupado = false;
    }
    // saiEmpresa may have cancelled the edit, and the field is then locked.
    if (m_edicao) m_empresa->setFocus();
}

// Checks the entity code when the user leaves the field or picks one in the search. An empty code
// passes here and is refused by confirmar, an unknown one is cleared and opens the search, and a
// known one fills in the name.
void TFrmCadastro::saiEmpresa()
{
    if (!m_edicao) return;
    const QString t = m_empresa->text().trimmed();
    if (t.isEmpty()) {
        m_nomeEmpresa->clear();
        return;
    }
    QList<QSqlRecord> r;
    try {
        r = m_dm.conexao().linhas(QStringLiteral("SELECT NOME, TIPO, NOME_CONT, CRC_CONT FROM TABEMPRESA WHERE EMPRESA = ?"), {t.toInt()});
    } catch (const std::exception &e) {
        Mensagem(QString::fromUtf8(e.what()), TipoMensagem::Erro);
        return;
    }
    if (r.isEmpty()) {
        m_empresa->clear();
        m_nomeEmpresa->clear();
        if (!m_ocupado) {
            m_ocupado = true;
            // The search is queued so that it opens after the current focus event has been
            // handled, not in the middle of it. m_ocupado is set at once, so further focus events
            // before then do not queue it twice.
            QMetaObject::invokeMethod(this, [this] {
                pesquisaEmpresa();
                m_ocupado = false;
            }, Qt::QueuedConnection);
        }
        return;
    }
    m_nomeEmpresa->setText(textoDe(r[0].value(0)).trimmed());
    // An entity without TIPO cannot be used: the user is told and the whole edit is cancelled, not
    // just this field.
    if (r[0].value(1).isNull()) {
        Mensagem(mensagemTipoEntidade(), TipoMensagem::Aviso, QStringLiteral("Atenção!"));
        cancelar();
        return;
    }
    // The entity's own accountant is shown for the accountant's group.
    for (Pessoa &p : m_pessoas)
        if (p.coluna == u"CODIF_CONTABILISTA") {
            // The labels change but the code field does not, and it is the code that confirmar
            // checks and stores.
            p.nome->setText(textoDe(r[0].value(2)).trimmed());
            p.detalhe->setText(textoDe(r[0].value(3)).trimmed());
        }
}

// Serves the entity field and the seven code fields. Losing the focus starts the entity check, and
// Enter moves to the next field as Tab does; returning true keeps the key from reaching the field
// or the dialog.
bool TFrmCadastro::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_empresa && e->type() == QEvent::FocusOut && !m_ocupado) {
        const auto razao = static_cast<QFocusEvent *>(e)->reason();
        // A box or the search taking the focus is not the user leaving the field.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason) saiEmpresa();
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return DialogoVolma::eventFilter(o, e);
}
