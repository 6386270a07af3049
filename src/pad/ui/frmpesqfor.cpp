/*
 * Searches suppliers by name or document and lets the user pick one. procurar() turns the two
 * edits into SQL conditions and fills m_modelo; the grid shows it through a sorting proxy, and
 * codif() reads the code of the current row for the caller. eventFilter drives the keyboard: Enter
 * searches from the edits and confirms from the grid, and the document is checked when its edit
 * loses focus. An accepted dialog therefore has a current row with a code above zero.
 */
#include "frmpesqfor.h"
#include "conexao.h"
#include "funcoes.h"
#include "interacao.h"
#include "pesquisa.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The order serves the SELECT list, the model's columns and the header labels in the constructor,
// so a change must be made in both lists. CODIF has to stay first: codif() reads column 0 and
// procurar() stores that column as a number.
const QStringList kColunas{QStringLiteral("CODIF"), QStringLiteral("NOME"), QStringLiteral("INSMF"), QStringLiteral("ENDER"),
                           QStringLiteral("CEPCI"), QStringLiteral("BAIRRO"), QStringLiteral("CEP"), QStringLiteral("TELEF"),
                           QStringLiteral("FAX"), QStringLiteral("CONTATO"), QStringLiteral("EMAIL")};
}

// Prepares an empty grid; no query runs until procurar() is called.
TFrmpesqFor::TFrmpesqFor(Conexao &c, QWidget *pai) : TForm<DialogoVolma>(pai), m_c(c)
{
    setObjectName(QStringLiteral("FrmpesqFor"));
    setWindowTitle(QStringLiteral("Pesquisa Fornecedor"));
    auto *titulo = new QLabel(QStringLiteral("   PESQUISA FORNECEDORES"), this);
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

    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("edNome"));
    m_cnpj = new QLineEdit(this);
    m_cnpj->setObjectName(QStringLiteral("edCnpj"));
    // Room for a punctuated CNPJ: 14 digits plus two dots, a slash and a hyphen.
    m_cnpj->setMaxLength(18);
    // The two edits and the grid send their events through eventFilter, which gives Enter a
    // different meaning in each.
    m_nome->installEventFilter(this);
    m_cnpj->installEventFilter(this);
    m_procurar = new QPushButton(QStringLiteral("&Procurar"), this);
    m_procurar->setObjectName(QStringLiteral("btnProcurar"));
    // Without this, Enter in a dialog could press the button as its default, besides what
    // eventFilter does with the key.
    m_procurar->setAutoDefault(false);
    m_incluir = new QPushButton(QStringLiteral("&Incluir"), this);
    m_incluir->setObjectName(QStringLiteral("btnIncluir"));
    m_incluir->hide();
    connect(m_procurar, &QPushButton::clicked, this, &TFrmpesqFor::procurar);

    m_modelo = new QStandardItemModel(0, int(kColunas.size()), this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("CNPJ/CPF"), QStringLiteral("Endereço"),
                                         QStringLiteral("Cidade"), QStringLiteral("Bairro"), QStringLiteral("CEP"), QStringLiteral("Telefone"),
                                         QStringLiteral("Fax"), QStringLiteral("Contato"), QStringLiteral("E-mail")});
    m_ordenado = new QSortFilterProxyModel(this);
    m_ordenado->setSourceModel(m_modelo);
    // Sorting uses the keys stored under UserRole and not the shown text: as a number, code 9
    // comes before 10, while as text it would come after.
    m_ordenado->setSortRole(Qt::UserRole);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("grdFornecedores"));
    m_grade->setModel(m_ordenado);
    m_grade->setSortingEnabled(true);
    // Enabling sorting orders the view at once by the header's column. Column -1 brings back the
    // order of the model, which is the query's CODIF order, until the user clicks a header.
    m_grade->sortByColumn(-1, Qt::AscendingOrder);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setItemDelegate(new DelegadoListrado(m_grade));
    m_grade->verticalHeader()->hide();
    m_grade->installEventFilter(this);
    // Closes with success just when a row with a code is current; Ok and Enter in the grid apply
    // the same condition.
    connect(m_grade, &QTableView::doubleClicked, this, [this] {
        if (codif() > 0) accept();
    });

    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setAutoDefault(false);
    m_voltar = new QPushButton(QStringLiteral("&Voltar"), this);
    m_voltar->setObjectName(QStringLiteral("btnVoltar"));
    m_voltar->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (codif() > 0) accept();
    });
    connect(m_voltar, &QPushButton::clicked, this, &DialogoVolma::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("NOME - Digite o nome e pressione <ENTER>"), m_nome);
    form->addRow(QStringLiteral("CNPJ/CPF e pressione <ENTER>"), m_cnpj);
    auto *busca = new QHBoxLayout;
    busca->addLayout(form, 1);
    busca->addWidget(m_procurar);
    busca->addWidget(m_incluir);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_ok);
    botoes->addWidget(m_voltar);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 8, 10, 8);
    corpo->addLayout(busca);
    corpo->addWidget(m_grade, 1);
    corpo->addLayout(botoes);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(titulo);
    l->addLayout(corpo, 1);
    resize(900, 520);
}

// Counts the source model; the proxy has no filter set, so the grid shows the same number of rows.
int TFrmpesqFor::linhas() const { return m_modelo->rowCount(); }

// The current index belongs to the proxy, so column 0 is read through the proxy as well. Reading
// m_modelo with that row number would give another supplier once the grid is sorted.
int TFrmpesqFor::codif() const
{
    const QModelIndex i = m_grade->currentIndex();
    if (!i.isValid()) return 0;
    return m_ordenado->index(i.row(), 0).data(Qt::UserRole).toInt();
}

// The first part is anchored to the start of the name and the others may stand anywhere. An empty
// first part, as in ";cd", gives "%" and "%CD%", which frees the search from the start of the
// name.
QStringList TFrmpesqFor::padroesNome(const QString &texto)
{
    QStringList partes = texto.split(u';');
    QStringList r;
    for (int i = 0; i < partes.size(); ++i) {
        // Every part but the last is trimmed. The blanks of the last one count: "silva; ltda"
        // gives "SILVA%" and "% LTDA%", so the second pattern needs a blank before LTDA.
        QString p = i < partes.size() - 1 ? partes[i].trimmed() : partes[i];
        p = p.toUpper();
        r << (i == 0 ? p + u'%' : u'%' + p + u'%');
    }
    return r;
}

// The number of digits picks the rule: below 14 the text is judged as a CPF, from 14 on as a CNPJ,
// so twelve digits give the CPF message. A text without digits counts as valid and clears the
// formatted result; on an error that result is left untouched.
QString TFrmpesqFor::confereDocumento(const QString &digitos, QString *formatado)
{
    const QString d = SoNumeros(digitos);
    if (d.isEmpty()) {
        if (formatado) formatado->clear();
        return {};
    }
    if (d.size() < 14) {
        // Fewer than eleven digits cannot pass the CPF check digits: refused as a CPF.
        if (d.size() != 11 || !ValidaCPF(d)) return QStringLiteral("CPF Inválido !!!");
        // Groups of 3, 3, 3 and 2 digits: as to shape alone, 11122233344 becomes 111.222.333-44.
        if (formatado) *formatado = QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
        return {};
    }
    if (d.size() != 14 || !ValidaCNPJ(d)) return QStringLiteral("CNPJ Inválido !!!");
    // Groups of 2, 3, 3, 4 and 2 digits, which with the four signs fill the 18 characters the edit
    // allows.
    if (formatado)
        *formatado = QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
    return {};
}

// Checks the document on leaving the edit and before a search started there by Enter. An empty
// edit passes, a valid number is rewritten with punctuation, and false tells the caller not to
// search.
bool TFrmpesqFor::saiDocumento()
{
    const QString t = m_cnpj->text().trimmed();
    if (t.isEmpty()) return true;
    QString formatado;
    const QString erro = confereDocumento(t, &formatado);
    if (!erro.isEmpty()) {
        // The message takes the focus from the edit, and that FocusOut would start this same check
        // again and show a second message; eventFilter skips it while the flag is set.
        m_conferindo = true;
        Mensagem(erro, TipoMensagem::Erro);
        m_cnpj->setFocus();
        m_conferindo = false;
        return false;
    }
    m_cnpj->setText(formatado);
    return true;
}

// Each filled edit adds conditions and their values. The two lists must grow in the same order,
// because the placeholders are bound by position. With both edits empty there is no WHERE and
// every supplier is listed.
void TFrmpesqFor::procurar()
{
    QStringList condicoes;
    QVariantList parametros;
    if (!m_nome->text().isEmpty()) {
        // One condition per pattern, joined by AND below: "ab;cd" requires a name that starts with
        // AB and also contains CD. Both sides are in upper case, so the case typed does not
        // matter.
        for (const QString &p : padroesNome(m_nome->text())) {
            condicoes << QStringLiteral("UPPER(NOME) LIKE ?");
            parametros << p;
        }
    }
    const QString doc = m_cnpj->text().trimmed();
    if (!doc.isEmpty()) {
        // The suite keeps the document with or without its punctuation.
        condicoes << QStringLiteral("(INSMF = ? OR INSMF = ?)");
        parametros << doc << SoNumeros(doc);
    }
    // The old rows go before the query runs, so a search that fails leaves an empty grid and not
    // the results of the previous one.
    m_modelo->removeRows(0, m_modelo->rowCount());
    try {
        // Just column names and fixed conditions are joined into the SQL text; what the user typed
        // travels in parametros.
        QSqlQuery q = m_c.executa(QStringLiteral("SELECT %1 FROM DESFOR%2 ORDER BY CODIF")
                                      .arg(kColunas.join(QStringLiteral(", ")),
                                           condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "))),
                                  parametros);
        while (proxima(q)) {
            QList<QStandardItem *> linha;
            for (int i = 0; i < kColunas.size(); ++i) {
                const QVariant v = q.value(i);
                auto *it = new QStandardItem(v.toString().trimmed());
                // The sort key: a number for the code, and upper-case text for the rest so that
                // case does not split the order.
                it->setData(i == 0 ? QVariant(v.toInt()) : QVariant(v.toString().trimmed().toUpper()), Qt::UserRole);
                linha << it;
            }
            // The model takes ownership of the items here.
            m_modelo->appendRow(linha);
        }
    } catch (const std::exception &e) {
        Mensagem(QString::fromUtf8(e.what()), TipoMensagem::Erro);
        return;
    }
    m_grade->resizeColumnsToContents();
    // With the focus on the grid and the first row current, a second Enter confirms that supplier.
    m_grade->setFocus();
    if (m_ordenado->rowCount() > 0) m_grade->setCurrentIndex(m_ordenado->index(0, 0));
}

// Returning true stops the event; what is not handled here goes on to the base class.
bool TFrmpesqFor::eventFilter(QObject *o, QEvent *e)
{
    // While being edited, the document shows digits alone; saiDocumento puts the punctuation back
    // on leaving.
    if (o == m_cnpj && e->type() == QEvent::FocusIn) {
        m_cnpj->setText(SoNumeros(m_cnpj->text()));
    } else if (o == m_cnpj && e->type() == QEvent::FocusOut) {
        if (!m_conferindo) saiDocumento();
    } else if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == m_grade && enter) {
            if (codif() > 0) accept();
            // Enter is consumed even when no row is current, so it cannot go on to the dialog.
            return true;
        }
        if (o == m_nome && enter) {
            procurar();
            return true;
        }
        if (o == m_cnpj) {
            if (enter) {
                // The order matters: the check rewrites the edit with punctuation, and procurar()
                // then compares both that form and the bare digits.
                if (saiDocumento()) procurar();
                return true;
            }
            const QString t = k->text();
            const bool digito = t.size() == 1 && t[0].isDigit();
            const bool permitida = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab
                                   || k->key() == Qt::Key_Escape;
            // Drops keys that would type something other than a digit. Keys without text, such as
            // the arrows, pass.
            if (!digito && !permitida && !t.isEmpty()) return true;
        }
    }
    return TForm<DialogoVolma>::eventFilter(o, e);
}
