/*
 * Describes seven mapping tables as data and edits each of them with one generic tab, so no table
 * has SQL or widgets of its own. abre sets type, entity or group code and exercise, and recarrega
 * reads the rows into the grid. incluir and alterar fill the editing panel, confirmar checks and
 * writes it, then reloads; excluir deletes from the grid. The fields, the editor widgets and the
 * values stored with each row share one order, the order of campos, and positions in one are used
 * in the others. m_editando decides whether panel or grid is in charge, and m_bloqueada stops
 * writing.
 */
#include "abamapeamento.h"
#include "conexao.h"
#include "erros.h"
#include "funcoes.h"
#include "interacao.h"
#include "pesquisa.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using Campo = DefinicaoMapeamento::Campo;

// Width 0 marks the year field. That mark gives the editor four digits at most, makes confere
// apply the year checks and makes valorDoCampo return an int instead of text.
Campo ano(const QString &coluna, const QString &mensagem) { return {QStringLiteral("Exercício"), coluna, 0, mensagem}; }
// A width given here becomes the editor's maximum length, so it must not be 0, which would turn
// the field into a year.
Campo texto(const QString &rotulo, const QString &coluna, int largura, const QString &mensagem, bool maiusculas = false)
{
    Campo c{rotulo, coluna, largura, mensagem};
    c.maiusculas = maiusculas;
    return c;
}

// Pairs of stored code and shown label. The code is cut from the label: "05 - RPPS (exceto
// Autarquia)" gives "05", so each label must start with its two-digit code.
QList<QPair<QString, QString>> identificadoresUnidade()
{
    const char *t[] = {"01 - Prefeitura Municipal", "02 - Câmara Municipal", "03 - Secretaria da Educação", "04 - Secretaria da Saúde",
                       "05 - RPPS (exceto Autarquia)", "06 - Autarquia (exceto RPPS)", "07 - Autarquia (RPPS)", "08 - Fundação",
                       "09 - Empresa Estatal Dependente", "10 - Empresa Estatal Não Dependente", "11 - Consórcio", "12 - Outras"};
    QList<QPair<QString, QString>> r;
    // The cut is made after decoding from UTF-8, so it counts characters, not bytes.
    for (const char *x : t) r << qMakePair(QString::fromUtf8(x).left(2), QString::fromUtf8(x));
    return r;
}

// Three rules hold for each definition. The year comes first in campos, because incluir writes the
// exercise into the first editor as a line edit. Each column of the key and of the grid is also in
// campos, because the values are looked up there. The key columns stand in the same order in both
// lists, because the UPDATE names them in key order but binds them in field order.
QList<DefinicaoMapeamento> monta()
{
    QList<DefinicaoMapeamento> l;
    {
        // The initializer is positional: after title and table come the type column and the entity
        // or group column, which filter the rows, then the key, the grid columns with their
        // titles, the edited fields and the message for an empty year.
        DefinicaoMapeamento d{QStringLiteral("Função"), QStringLiteral("VOLMA_FUNCAO"), QStringLiteral("FUNCTIPO"), QStringLiteral("FUNCCODENTGRP"),
                              {QStringLiteral("FUNCANO"), QStringLiteral("FUNCCOD")},
                              {{QStringLiteral("FUNCCOD"), QStringLiteral("Código")}, {QStringLiteral("FUNCNOME"), QStringLiteral("Nome")}},
                              {ano(QStringLiteral("FUNCANO"), QStringLiteral("Informe o ano da função !")),
                               texto(QStringLiteral("Código da Função"), QStringLiteral("FUNCCOD"), 2, QStringLiteral("Informe o código da função !")),
                               texto(QStringLiteral("Nome da Função"), QStringLiteral("FUNCNOME"), 80, QStringLiteral("Informe o nome da função !"), true)},
                              QStringLiteral("Informe o ano da função !")};
        l << d;
    }
    {
        DefinicaoMapeamento d{QStringLiteral("Orgão"), QStringLiteral("VOLMA_ORGAO"), QStringLiteral("ORGTIPO"), QStringLiteral("ORGCODENTGRP"),
                              {QStringLiteral("ORGANO"), QStringLiteral("ORGCOD")},
                              {{QStringLiteral("ORGCOD"), QStringLiteral("Código")}, {QStringLiteral("ORGNOME"), QStringLiteral("Nome")}},
                              {ano(QStringLiteral("ORGANO"), QStringLiteral("Informe o ano do orgão !")),
                               texto(QStringLiteral("Código do Orgão"), QStringLiteral("ORGCOD"), 2, QStringLiteral("Informe o código do orgão !")),
                               texto(QStringLiteral("Nome do Orgão"), QStringLiteral("ORGNOME"), 80, QStringLiteral("Informe o nome do orgão  !"), true)},
                              QStringLiteral("Informe o ano do orgão !")};
        l << d;
    }
    {
        DefinicaoMapeamento d{QStringLiteral("Programa"), QStringLiteral("VOLMA_PROGRAMA"), QStringLiteral("PROGTIPO"), QStringLiteral("PROGCODENTGRP"),
                              {QStringLiteral("PROGANO"), QStringLiteral("PROGCOD")},
                              {{QStringLiteral("PROGCOD"), QStringLiteral("Código")}, {QStringLiteral("PROGNOME"), QStringLiteral("Nome")}},
                              {ano(QStringLiteral("PROGANO"), QStringLiteral("Informe o ano do programa !")),
                               texto(QStringLiteral("Código do Programa"), QStringLiteral("PROGCOD"), 4, QStringLiteral("Informe o código do programa !")),
                               texto(QStringLiteral("Nome do Programa"), QStringLiteral("PROGNOME"), 80, QStringLiteral("Informe o nome do programa !"), true)},
                              QStringLiteral("Informe o ano do programa !")};
        l << d;
    }
    {
        Campo ident = texto(QStringLiteral("Identificador "), QStringLiteral("PROJINDENT"), 2, QStringLiteral("Informe o identificador do projeto\\atividade !"));
        // A filled list turns the field into a combo box. The database gets the first part, "01",
        // while the user picks from the second, "01 - RPPS"; the grid shows the stored code.
        ident.lista = {{QStringLiteral("01"), QStringLiteral("01 - RPPS")}, {QStringLiteral("02"), QStringLiteral("02 - Demais Proj./Ativ./Op. Esp")}};
        DefinicaoMapeamento d{QStringLiteral("Projeto\\Atividade"), QStringLiteral("VOLMA_PROJATIV"), QStringLiteral("PROJTIPO"), QStringLiteral("PROJCODENTGRP"),
                              {QStringLiteral("PROJANO"), QStringLiteral("PROJCOD")},
                              {{QStringLiteral("PROJCOD"), QStringLiteral("Código")}, {QStringLiteral("PROJNOME"), QStringLiteral("Nome")},
                               {QStringLiteral("PROJINDENT"), QStringLiteral("Identificador")}},
                              {ano(QStringLiteral("PROJANO"), QStringLiteral("Informe o ano do projeto/atividade !")),
                               texto(QStringLiteral("Código do Projeto/Atividade/Op. Especial Função"), QStringLiteral("PROJCOD"), 5,
                                     QStringLiteral("Informe o código do projeto\\atividade !")),
                               texto(QStringLiteral("Nome do Projeto/Atividade/Op. Especial "), QStringLiteral("PROJNOME"), 80,
                                     QStringLiteral("Informe o nome do projeto\\atividade !"), true),
                               ident},
                              QStringLiteral("Informe o ano do projeto/atividade !")};
        l << d;
    }
    {
        Campo tipo = texto(QStringLiteral("Tipo de Nível da Rubrica de Despesa "), QStringLiteral("RUBRTPNIVEL"), 1, QStringLiteral("Informe o tipo de nível da rubrica !"));
        // Value and label are the same here, so the combo box only limits the input to A or S.
        tipo.lista = {{QStringLiteral("A"), QStringLiteral("A")}, {QStringLiteral("S"), QStringLiteral("S")}};
        DefinicaoMapeamento d{QStringLiteral("Rubrica"), QStringLiteral("VOLMA_RUBRICA"), QStringLiteral("RUBRTIPO"), QStringLiteral("RUBRCODENTGRP"),
                              {QStringLiteral("RUBRANO"), QStringLiteral("RUBRCOD")},
                              {{QStringLiteral("RUBRCOD"), QStringLiteral("Código")}, {QStringLiteral("RUBRNOME"), QStringLiteral("Nome")},
                               {QStringLiteral("RUBRTPNIVEL"), QStringLiteral("Identificador")}, {QStringLiteral("RUBRNUMNIVEL"), QStringLiteral("Número do nível")}},
                              {ano(QStringLiteral("RUBRANO"), QStringLiteral("Informe o ano da rubrica !")),
                               texto(QStringLiteral("Código da Rubrica de Despesa - SG "), QStringLiteral("RUBRCOD"), 15, QStringLiteral("Informe o código da rubrica !")),
                               texto(QStringLiteral("Especificação da Rubrica de Despesa - SG "), QStringLiteral("RUBRNOME"), 110,
                                     QStringLiteral("Informe o nome da rubrica !"), true),
                               tipo,
                               texto(QStringLiteral("Número do Nível da Rubrica de Despesa "), QStringLiteral("RUBRNUMNIVEL"), 2,
                                     QStringLiteral("Informe o número do nível da rubrica !"))},
                              QStringLiteral("Informe o ano da rubrica !")};
        l << d;
    }
    {
        // The entity or group column is SUBFUNCENTGRP, without the COD that the other six tables
        // have in that name, so it can't be derived from a common pattern.
        DefinicaoMapeamento d{QStringLiteral("Subfunções"), QStringLiteral("VOLMA_SUBFUNCAO"), QStringLiteral("SUBFUNCTIPO"), QStringLiteral("SUBFUNCENTGRP"),
                              {QStringLiteral("SUBFUNCANO"), QStringLiteral("SUBFUNCCOD")},
                              {{QStringLiteral("SUBFUNCCOD"), QStringLiteral("Código")}, {QStringLiteral("SUBFUNCNOME"), QStringLiteral("Nome")}},
                              {ano(QStringLiteral("SUBFUNCANO"), QStringLiteral("Informe o ano da subfunção !")),
                               texto(QStringLiteral("Código da Subfunção"), QStringLiteral("SUBFUNCCOD"), 3, QStringLiteral("Informe o código da subfunção !")),
                               texto(QStringLiteral("Nome da Subfunção"), QStringLiteral("SUBFUNCNOME"), 80, QStringLiteral("Informe o nome da subfunção !"), true)},
                              QStringLiteral("Informe o ano da subfunção !")};
        l << d;
    }
    {
        Campo ident = texto(QStringLiteral("Identificador "), QStringLiteral("UNIINDENT"), 2, QStringLiteral("Informe o identificador da unidade orçamentária !"));
        ident.lista = identificadoresUnidade();
        Campo cnpj = texto(QStringLiteral("CNPJ"), QStringLiteral("UNICNPJ"), 14, QStringLiteral("Informe o CNPJ da unidade orçamentária !"));
        // The flag restricts typing to digits and makes confere test the length and call
        // ValidaCNPJ.
        cnpj.cnpj = true;
        // This is the only key with three columns: the unit code alone does not identify a row, as
        // the same one may occur under several órgãos of a year.
        DefinicaoMapeamento d{QStringLiteral("Unidades orçamentárias"), QStringLiteral("VOLMA_UNIORCAM"), QStringLiteral("UNITIPO"),
                              QStringLiteral("UNICODENTGRP"),
                              {QStringLiteral("UNIANO"), QStringLiteral("UNICOD"), QStringLiteral("UNICODORC")},
                              // (The court's window titles the unit code "Nome" too; here it says what it is.)
                              {{QStringLiteral("UNICOD"), QStringLiteral("Código")}, {QStringLiteral("UNICODORC"), QStringLiteral("Unidade")},
                               {QStringLiteral("UNINOME"), QStringLiteral("Nome")}, {QStringLiteral("UNIINDENT"), QStringLiteral("Identificador")},
                               {QStringLiteral("UNICNPJ"), QStringLiteral("CNPJ")}},
                              {ano(QStringLiteral("UNIANO"), QStringLiteral("Informe o ano da unidade orçamentária !")),
                               texto(QStringLiteral("Código do Órgão"), QStringLiteral("UNICOD"), 2, QStringLiteral("Informe o código do orgão !")),
                               texto(QStringLiteral("Código da Unidade Orçamentária "), QStringLiteral("UNICODORC"), 2,
                                     QStringLiteral("Informe o código da unidade orçamentária !")),
                               texto(QStringLiteral("Nome da Unidade Orçamentária "), QStringLiteral("UNINOME"), 80,
                                     QStringLiteral("Informe o nome da unidade orçamentária !"), true),
                               ident, cnpj},
                              QStringLiteral("Informe o ano da unidade orçamentária !")};
        l << d;
    }
    return l;
}

// Typed letters become capitals as they are typed.
class ValidadorMaiusculas : public QValidator {
public:
    using QValidator::QValidator;
    // The text arrives by reference, so the change goes back into the editor. The answer is
    // Acceptable whatever was typed: this validator converts and refuses nothing.
    State validate(QString &t, int &) const override
    {
        t = t.toUpper();
        return Acceptable;
    }
};
}

const QList<DefinicaoMapeamento> &DefinicaoMapeamento::todas()
{
    // Built on the first call and kept until the program ends, so references to the list or its
    // entries stay valid.
    static const QList<DefinicaoMapeamento> l = monta();
    return l;
}

// Builds the grid page, the editing page with one editor per field, and the buttons below both. Qt
// parents own all widgets, so nothing is deleted by hand.
AbaMapeamento::AbaMapeamento(const DefinicaoMapeamento &def, Conexao &c, QWidget *pai) : QWidget(pai), m_def(def), m_c(c)
{
    setObjectName(QStringLiteral("tab") + def.tabela);
    m_modelo = new QStandardItemModel(this);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("grd") + def.tabela);
    m_grade->setModel(m_modelo);
    // Cells are not edited in place; a double click opens the editing panel through alterar
    // instead.
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setItemDelegate(new DelegadoListrado(m_grade));
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // Needed for Enter and Delete on the grid, which eventFilter turns into alterar and excluir.
    m_grade->installEventFilter(this);
    connect(m_grade, &QTableView::doubleClicked, this, &AbaMapeamento::alterar);

    m_incluir = new QPushButton(QStringLiteral("&Incluir"), this);
    m_alterar = new QPushButton(QStringLiteral("&Alterar"), this);
    m_excluir = new QPushButton(QStringLiteral("&Excluir"), this);
    m_incluir->setObjectName(QStringLiteral("btnIncluir"));
    m_alterar->setObjectName(QStringLiteral("btnAlterar"));
    m_excluir->setObjectName(QStringLiteral("btnExcluir"));
    connect(m_incluir, &QPushButton::clicked, this, &AbaMapeamento::incluir);
    connect(m_alterar, &QPushButton::clicked, this, &AbaMapeamento::alterar);
    connect(m_excluir, &QPushButton::clicked, this, &AbaMapeamento::excluir);

    m_painel = new QWidget(this);
    m_painel->setObjectName(QStringLiteral("pnlEdicao"));
    m_painel->setAutoFillBackground(true);
    auto *form = new QFormLayout;
    for (const Campo &cp : def.campos) {
        QWidget *w = nullptr;
        if (!cp.lista.isEmpty()) {
            auto *cb = new QComboBox(m_painel);
            // The stored code goes in as item data; valorDoCampo reads it back and alterar finds
            // the entry by it.
            for (const auto &[valor, textoItem] : cp.lista) cb->addItem(textoItem, valor);
            // A combo box selects its first item by itself when items are added. Clearing that
            // keeps an unmade choice visible as empty, so that confere can ask for it.
            cb->setCurrentIndex(-1);
            w = cb;
        } else {
            auto *ed = new QLineEdit(m_painel);
            ed->setMaxLength(cp.largura == 0 ? 4 : cp.largura);
            // The pattern also accepts an empty text, so a field can be cleared while typing.
            // Digits take precedence over capitals when a field asks for both.
            if (cp.largura == 0 || cp.cnpj)
                ed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), ed));
            else if (cp.maiusculas)
                ed->setValidator(new ValidadorMaiusculas(ed));
            w = ed;
        }
        w->setObjectName(QStringLiteral("ed") + cp.coluna);
        w->installEventFilter(this);
        form->addRow(cp.rotulo, w);
        // Appended in the order of campos; campo, incluir and alterar rely on equal positions in
        // both lists.
        m_campos << w;
    }
    m_confirmar = new QPushButton(QStringLiteral("&Confirmar"), m_painel);
    m_cancelar = new QPushButton(QStringLiteral("Cancela&r"), m_painel);
    m_confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(m_confirmar, &QPushButton::clicked, this, &AbaMapeamento::confirmar);
    connect(m_cancelar, &QPushButton::clicked, this, &AbaMapeamento::cancelar);
    auto *bp = new QHBoxLayout;
    bp->addStretch(1);
    bp->addWidget(m_confirmar);
    bp->addWidget(m_cancelar);
    auto *lp = new QVBoxLayout(m_painel);
    lp->addLayout(form);
    lp->addLayout(bp);
    lp->addStretch(1);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_incluir);
    botoes->addWidget(m_alterar);
    botoes->addWidget(m_excluir);
    botoes->addStretch(1);
    // The editing panel stands over the grid while a row is edited.
    m_pilha = new QStackedWidget(this);
    // The first page added is the one a stacked widget shows at the start, so the tab opens on the
    // grid.
    m_pilha->addWidget(m_grade);
    m_pilha->addWidget(m_painel);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_pilha, 1);
    l->addLayout(botoes);
}

// Finds the editor through the position of its field; nullptr when the definition has no such
// column.
QWidget *AbaMapeamento::campo(const QString &coluna) const
{
    for (int i = 0; i < m_def.campos.size(); ++i)
        if (m_def.campos[i].coluna == coluna) return m_campos[i];
    return nullptr;
}

int AbaMapeamento::linhas() const { return m_modelo->rowCount(); }

// Keeps the choice even when reading fails. On failure the grid is left empty, without headings,
// and false is returned; no message is shown here, so telling the user is up to the caller.
bool AbaMapeamento::abre(const QString &tipo, int codigo, int exercicio)
{
    m_tipo = tipo;
    m_codigo = codigo;
    // The exercise does not filter the rows. It is only the year proposed by incluir, so the grid
    // lists the rows of every year of the chosen entity or group.
    m_exercicio = exercicio;
    try {
        recarrega();
        return true;
    } catch (const std::exception &) {
        m_modelo->clear();
        return false;
    }
}

// An open edit is cancelled first, so that the panel closes and edicaoMudou is emitted before the
// choice is dropped.
void AbaMapeamento::fecha()
{
    if (m_editando) cancelar();
    m_modelo->clear();
    m_tipo.clear();
    m_codigo = 0;
}

// Reads the rows of the current choice, sorted by key. The model is cleared only after the query
// was executed, so when executa throws, the old rows are still there and the caller decides about
// them.
void AbaMapeamento::recarrega()
{
    QStringList colunas;
    for (const Campo &c : m_def.campos) colunas << c.coluna;
    QStringList ordem;
    for (const QString &k : m_def.chave) ordem << k;
    // Table and column names can't be bound as parameters, so they are put into the text from the
    // definition; the values are bound. For Função this gives SELECT FUNCANO, FUNCCOD, FUNCNOME
    // FROM VOLMA_FUNCAO WHERE FUNCTIPO = ? AND FUNCCODENTGRP = ? ORDER BY FUNCANO, FUNCCOD.
    QSqlQuery q = m_c.executa(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %5")
                                  .arg(colunas.join(QStringLiteral(", ")), m_def.tabela, m_def.colTipo, m_def.colEntGrp,
                                       ordem.join(QStringLiteral(", "))),
                              {m_tipo, m_codigo});
    m_modelo->clear();
    QStringList titulos;
    for (const auto &[col, titulo] : m_def.grade) titulos << titulo;
    // Must follow clear(), which removes the headings along with the rows.
    m_modelo->setHorizontalHeaderLabels(titulos);
    while (proxima(q)) {
        QList<QStandardItem *> linha;
        for (const auto &[col, titulo] : m_def.grade) {
            // The position in the field list is also the position in the SELECT: RUBRNUMNIVEL, the
            // fourth grid column, is read from index 4, because the year at index 0 is not shown
            // in the grid.
            auto *it = new QStandardItem(q.value(int(colunas.indexOf(col))).toString().trimmed());
            linha << it;
        }
        // The whole stored row rides on the first cell.
        QVariantList valores;
        // The values are kept as read, without trimming, and include the year, which the grid
        // leaves out. alterar and excluir take the key from here, not from the cell texts.
        for (int i = 0; i < colunas.size(); ++i) valores << q.value(i);
        linha.first()->setData(valores, Qt::UserRole + 1);
        m_modelo->appendRow(linha);
    }
    m_grade->resizeColumnsToContents();
    if (m_modelo->rowCount() > 0) m_grade->selectRow(0);
}

// Switches between grid and panel and keeps m_editando in step with the page shown. The signal
// goes out last, so its receivers find the new state complete.
void AbaMapeamento::mostraPainel(bool mostra)
{
    m_editando = mostra;
    m_pilha->setCurrentWidget(mostra ? m_painel : static_cast<QWidget *>(m_grade));
    // Leaving the panel does not lift a block: the buttons come back only when neither an edit nor
    // a block is active.
    for (QPushButton *b : {m_incluir, m_alterar, m_excluir}) b->setEnabled(!mostra && !m_bloqueada);
    if (mostra) {
        m_campos.first()->setFocus();
    } else {
        m_grade->setFocus();
    }
    emit edicaoMudou(mostra);
}

// May be called in the middle of an edit: the panel stays open with what was typed and can still
// be cancelled, but not confirmed.
void AbaMapeamento::defineBloqueio(bool bloqueada)
{
    m_bloqueada = bloqueada;
    for (QPushButton *b : {m_incluir, m_alterar, m_excluir}) b->setEnabled(!m_editando && !bloqueada);
    m_confirmar->setEnabled(!bloqueada);
}

void AbaMapeamento::incluir()
{
    // validaEscolha is an optional callback; when none is set, the choice counts as valid.
    if (m_editando || (validaEscolha && !validaEscolha())) return;
    for (int i = 0; i < m_campos.size(); ++i) {
        if (auto *ed = qobject_cast<QLineEdit *>(m_campos[i])) ed->clear();
        else if (auto *cb = qobject_cast<QComboBox *>(m_campos[i])) cb->setCurrentIndex(-1);
    }
    // Proposes the exercise as the year; the user may change it.
    qobject_cast<QLineEdit *>(m_campos.first())->setText(QString::number(m_exercicio));
    m_novo = true;
    m_chaveOriginal.clear();
    mostraPainel(true);
}

void AbaMapeamento::alterar()
{
    if (m_editando || (validaEscolha && !validaEscolha())) return;
    const QModelIndex atual = m_grade->currentIndex();
    if (!atual.isValid()) return;
    // The first cell carries the stored values in field order, so index i fits both the field and
    // its editor.
    const QVariantList valores = m_modelo->item(atual.row(), 0)->data(Qt::UserRole + 1).toList();
    m_chaveOriginal.clear();
    for (int i = 0; i < m_def.campos.size(); ++i) {
        const Campo &c = m_def.campos[i];
        const QString v = valores.value(i).toString().trimmed();
        // A stored code that is not in the list gives index -1. The combo box then stands empty,
        // and confere asks for a choice before the row can be saved.
        if (auto *ed = qobject_cast<QLineEdit *>(m_campos[i])) ed->setText(v);
        else if (auto *cb = qobject_cast<QComboBox *>(m_campos[i])) cb->setCurrentIndex(cb->findData(v));
        // Remembers the key as stored, because the user may edit the key fields and the UPDATE
        // must still find the old row.
        if (m_def.chave.contains(c.coluna)) m_chaveOriginal << valores.value(i);
    }
    m_novo = false;
    mostraPainel(true);
}

// Gives the value to be bound: null for an empty field, an int for the year, text for the rest.
// Codes stay text so that "02" keeps its leading zero.
QVariant AbaMapeamento::valorDoCampo(const Campo &c) const
{
    QWidget *w = campo(c.coluna);
    QString v;
    if (auto *ed = qobject_cast<QLineEdit *>(w)) v = ed->text().trimmed();
    else if (auto *cb = qobject_cast<QComboBox *>(w)) v = cb->currentIndex() >= 0 ? cb->currentData().toString() : QString();
    if (v.isEmpty()) return {};
    if (c.largura == 0) return v.toInt();
    return v;
}

// Goes through all fields without stopping at the first problem, so several messages may follow
// one another; one failure is enough to prevent saving.
bool AbaMapeamento::confere()
{
    bool ok = true;
    for (const Campo &c : m_def.campos) {
        const QVariant v = valorDoCampo(c);
        if (c.largura == 0) {
            // The typed text is measured, not the converted value, because the number of digits
            // counts: "024" would become 24. With the editor's limit of four, only texts of
            // exactly four digits pass.
            const QString t = qobject_cast<QLineEdit *>(campo(c.coluna))->text().trimmed();
            if (t.isEmpty()) {
                Mensagem(m_def.anoMensagem);
                ok = false;
            } else if (t.size() <= 3) {
                Mensagem(QStringLiteral("Informe o ano com 4 dígitos !"));
                ok = false;
            }
            continue;
        }
        if (v.isNull()) {
            Mensagem(c.mensagem);
            ok = false;
            // An empty CNPJ gets only the message for the missing field, not those for an invalid
            // one.
            continue;
        }
        if (c.cnpj) {
            // Both tests may speak, as the court's window does.
            const QString t = v.toString().trimmed();
            if (t.size() != 14) {
                Mensagem(QStringLiteral("CNPJ Inválido !!!"));
                ok = false;
            }
            if (!ValidaCNPJ(t)) {
                Mensagem(QStringLiteral("CNPJ Inválido !!!"));
                ok = false;
            }
        }
    }
    return ok;
}

// Saves the panel as a new or a changed row. The panel closes only after the commit; whatever
// fails before leaves it open with the typed values.
void AbaMapeamento::confirmar()
{
    // The block is tested here too, since Enter or a double click on the grid can open the panel
    // while the buttons are disabled.
    if (!m_editando || m_bloqueada) return;
    if (!confere()) return;
    QStringList colunas;
    QVariantList valores;
    for (const Campo &c : m_def.campos) {
        colunas << c.coluna;
        valores << valorDoCampo(c);
    }
    try {
        Transacao t(m_c);
        if (m_novo) {
            QStringList marcas;
            // Two marks more than fields, for the type and the entity or group code, which are not
            // edited: Função has three fields and needs five marks.
            for (int i = 0; i < colunas.size() + 2; ++i) marcas << QStringLiteral("?");
            m_c.executa(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (%5)")
                            .arg(m_def.tabela, colunas.join(QStringLiteral(", ")), m_def.colTipo, m_def.colEntGrp, marcas.join(QStringLiteral(", "))),
                        valores + QVariantList{m_tipo, m_codigo});
        } else {
            QStringList sets, onde;
            for (const QString &c : colunas) sets << c + QStringLiteral(" = ?");
            for (const QString &k : m_def.chave) onde << k + QStringLiteral(" = ?");
            // The bound values must follow the marks: new values, original key, type, code. Key
            // columns appear twice. When the year changes from 2023 to 2024, SET receives 2024
            // while WHERE looks for 2023.
            QSqlQuery q = m_c.executa(QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4 = ? AND %5 = ?")
                                          .arg(m_def.tabela, sets.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND ")),
                                               m_def.colTipo, m_def.colEntGrp),
                                      valores + m_chaveOriginal + QVariantList{m_tipo, m_codigo});
            // Someone else removed the row meanwhile: nothing was saved, and the user is told.
            if (q.numRowsAffected() != 1) throw ErroApp(QStringLiteral("registro não encontrado"));
        }
        // Reached only when the statement succeeded and, for a changed row, exactly one row was
        // affected.
        t.commit();
    } catch (const std::exception &) {
        // The exception for a missing row ends here as well; its own text is not shown, only this
        // general message.
        Mensagem(QStringLiteral("Erro ao Gravar o Regitro!!!"), TipoMensagem::Erro);
        return;
    }
    mostraPainel(false);
    recarrega();
    // The row just saved is the current one.
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        const QVariantList v = m_modelo->item(r, 0)->data(Qt::UserRole + 1).toList();
        bool igual = true;
        // Compared as trimmed text, because the saved year is an int and the value read back may
        // have another type or padding. If no row matches, the first row stays selected, as
        // recarrega left it.
        for (int i = 0; i < m_def.campos.size() && igual; ++i)
            if (m_def.chave.contains(m_def.campos[i].coluna)) igual = v.value(i).toString().trimmed() == valores.value(i).toString().trimmed();
        if (igual) m_grade->selectRow(r);
    }
}

// Nothing has to be undone: until confirmar, changes exist only in the editors, and incluir or
// alterar fills them anew.
void AbaMapeamento::cancelar()
{
    if (!m_editando) return;
    mostraPainel(false);
}

// Tests the block itself because the Delete key on the grid gets here without the button.
void AbaMapeamento::excluir()
{
    if (m_editando || m_bloqueada || (validaEscolha && !validaEscolha())) return;
    const QModelIndex atual = m_grade->currentIndex();
    if (!atual.isValid()) return;
    if (!MensagemResposta(QStringLiteral("Deseja Realmente Excluir o registro selecionado ?"), QStringLiteral("VOL-MA"))) return;
    // The key comes from the stored row, and columns and values are collected in the same pass, so
    // marks and bound values keep the same order.
    const QVariantList valores = m_modelo->item(atual.row(), 0)->data(Qt::UserRole + 1).toList();
    QVariantList chave;
    QStringList onde;
    for (int i = 0; i < m_def.campos.size(); ++i)
        if (m_def.chave.contains(m_def.campos[i].coluna)) {
            chave << valores.value(i);
            onde << m_def.campos[i].coluna + QStringLiteral(" = ?");
        }
    try {
        Transacao t(m_c);
        // Type and code belong to the condition because the key columns alone don't say whose row
        // it is. A row already gone is no error here: nothing is deleted, and the reload below
        // removes it from the grid.
        m_c.executa(QStringLiteral("DELETE FROM %1 WHERE %2 AND %3 = ? AND %4 = ?")
                        .arg(m_def.tabela, onde.join(QStringLiteral(" AND ")), m_def.colTipo, m_def.colEntGrp),
                    chave + QVariantList{m_tipo, m_codigo});
        t.commit();
    } catch (const std::exception &) {
        Mensagem(QStringLiteral("Erro ao Gravar o Regitro!!!"), TipoMensagem::Erro);
    }
    // The grid is read again after a failed delete too, so that it shows what the table really
    // holds.
    try {
        recarrega();
    } catch (const std::exception &) {
        // Empties the grid so that no outdated rows can be chosen; unlike clear(), this keeps the
        // headings.
        m_modelo->removeRows(0, m_modelo->rowCount());
    }
}

// Handles keys of the grid and of the editors. Returning true consumes the key, so the widget does
// not also act on it; other events go on as usual.
bool AbaMapeamento::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (o == m_grade) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                alterar();
                return true;
            }
            if (k->key() == Qt::Key_Delete) {
                excluir();
                return true;
            }
        } else if (m_campos.contains(static_cast<QWidget *>(o))) {
            // In a combo box Up and Down choose an item, so there only Enter moves on to the next
            // control.
            const bool lista = qobject_cast<QComboBox *>(o) != nullptr;
            // Enter and Down go to the next control, Up to the previous one (lists keep their arrows).
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || (!lista && k->key() == Qt::Key_Down)) {
                focusNextChild();
                return true;
            }
            if (!lista && k->key() == Qt::Key_Up) {
                focusPreviousChild();
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}
