/*
 * Provides the panel shared by the report windows: entity, period and a list of annexes. A click,
 * Enter or the button only emits the chosen position; the owning window answers by calling
 * imprime() with a function that builds the report. That call validates the fields, saves them as
 * the user's preferences, runs the calculation and printing, and marks the row when this succeeds.
 * The fields are refilled from those preferences when the panel is built.
 */
#include "quadroanexos.h"
#include "campos.h"
#include "funcoes.h"
#include "imprimir.h"
#include "trataerros.h"
#include "interacao.h"
#include "preferencias.h"
#include "tdm.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item data role holding the printed mark, kept apart from the text and icon roles.
constexpr int PapelVisitado = Qt::UserRole + 1;

QLineEdit *campoData(const QString &nome, QWidget *pai)
{
    auto *ed = new QLineEdit(pai);
    ed->setObjectName(nome);
    // With this mask an untouched field still returns its two slashes, so emptiness has to be
    // judged by the digits and not by the text.
    ed->setInputMask(QStringLiteral("99/99/9999"));
    ed->setFixedWidth(100);
    return ed;
}
}

QuadroAnexos::QuadroAnexos(Tdm &dm, const QStringList &anexos, QWidget *pai) : QWidget(pai), m_dm(dm)
{
    auto *grpEntidade = new QGroupBox(QStringLiteral("  Entidade Contábil  "), this);
    grpEntidade->setObjectName(QStringLiteral("grpEntidade"));
    m_empresa = new CampoEmpresa(VarianteCampo::Relatorio, grpEntidade);
    m_empresa->setObjectName(QStringLiteral("campoEmpresa"));
    m_empresa->defineConexao(&dm.conexao());
    m_empresa->btnEntidade()->setText(QStringLiteral("..."));
    m_empresa->btnEntidade()->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *le = new QHBoxLayout(grpEntidade);
    le->addWidget(m_empresa);

    auto *grpPeriodo = new QGroupBox(QStringLiteral("Período"), this);
    grpPeriodo->setObjectName(QStringLiteral("grpPeriodo"));
    m_de = campoData(QStringLiteral("edDe"), grpPeriodo);
    m_ate = campoData(QStringLiteral("edAte"), grpPeriodo);
    auto *lp = new QHBoxLayout(grpPeriodo);
    auto *lblDe = new QLabel(QStringLiteral("De:"), grpPeriodo);
    auto *lblAte = new QLabel(QStringLiteral("Até:"), grpPeriodo);
    lblDe->setBuddy(m_de);
    lblAte->setBuddy(m_ate);
    lp->addWidget(lblDe);
    lp->addWidget(m_de);
    lp->addSpacing(12);
    lp->addWidget(lblAte);
    lp->addWidget(m_ate);
    lp->addStretch(1);

    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lvAnexos"));
    m_lista->setColumnCount(1);
    m_lista->setHeaderLabels({QStringLiteral("LISTA DE ANEXOS")});
    m_lista->setRootIsDecorated(false);
    m_lista->setItemsExpandable(false);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->viewport()->setCursor(Qt::PointingHandCursor);
    // The tree owns the items; their order fixes the positions that anexoEscolhido reports.
    for (const QString &a : anexos) new QTreeWidgetItem(m_lista, {a});
    connect(m_lista, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item) emit anexoEscolhido(m_lista->indexOfTopLevelItem(item));
    });
    // Lets eventFilter() see Enter while the list has the focus.
    m_lista->installEventFilter(this);
    m_visualizar = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("&Visualizar"), this);
    m_visualizar->setObjectName(QStringLiteral("btnVisualizar"));
    m_visualizar->setToolTip(QStringLiteral("Calcula o anexo selecionado e mostra a visualização (também com duplo clique ou Enter)"));
    m_visualizar->setAutoDefault(false);
    m_visualizar->setEnabled(false);
    // Connected before the single annex is selected below, so that this selection also enables the
    // button.
    connect(m_lista, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *atual) { m_visualizar->setEnabled(atual != nullptr); });
    connect(m_visualizar, &QPushButton::clicked, this, [this] {
        if (QTreeWidgetItem *item = m_lista->currentItem()) emit anexoEscolhido(m_lista->indexOfTopLevelItem(item));
    });
    // With one annex there is nothing to choose, so it is selected at once and the button works
    // without a click on the list.
    if (m_lista->topLevelItemCount() == 1) m_lista->setCurrentItem(m_lista->topLevelItem(0));

    // One under the other: the window fits the frame of a small screen too.
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(grpPeriodo);
    periodo->addStretch(1);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(grpEntidade);
    l->addLayout(periodo);
    auto *linhaLista = new QHBoxLayout;
    linhaLista->addWidget(m_lista, 1);
    auto *lateral = new QVBoxLayout;
    lateral->addWidget(m_visualizar);
    lateral->addStretch(1);
    linhaLista->addLayout(lateral);
    l->addLayout(linhaLista, 1);

    setTabOrder(m_empresa->edEmpresa(), m_de);
    setTabOrder(m_de, m_ate);
    setTabOrder(m_ate, m_lista);
    setTabOrder(m_lista, m_visualizar);
    // Runs last because it writes to the entity and date fields created above.
    restauraEscolhas();
}

// The keys carry no window name, so the entity and period last used in one report window also
// appear in the others for the same login.
void QuadroAnexos::restauraEscolhas()
{
    const QString login = m_dm.usuario.login;
    edEmpresa()->setText(LePreferencia(login, QStringLiteral("RELATORIO_ENTIDADE")));
    m_de->setText(LePreferencia(login, QStringLiteral("RELATORIO_DE")));
    m_ate->setText(LePreferencia(login, QStringLiteral("RELATORIO_ATE")));
}

void QuadroAnexos::guardaEscolhas()
{
    const QString login = m_dm.usuario.login;
    // Stores a blank date as an empty string instead of the bare slashes of the mask.
    auto data = [](const QLineEdit *ed) { return SoNumeros(ed->text()).isEmpty() ? QString() : ed->text(); };
    GravaPreferencia(login, QStringLiteral("RELATORIO_ENTIDADE"), edEmpresa()->text().trimmed());
    GravaPreferencia(login, QStringLiteral("RELATORIO_DE"), data(m_de));
    GravaPreferencia(login, QStringLiteral("RELATORIO_ATE"), data(m_ate));
}

// Builds the suggested file name, filling open ends of the period with the limits of the year. For
// title "ANEXO III", entity "2", no dates and year "2024" it gives "ANEXO III - Entidade 2 -
// 01-01-2024 a 31-12-2024". The dates use dashes because a slash would be read as a folder
// separator.
QString QuadroAnexos::nomeArquivo(const QString &titulo, const minimos::PedidoAnexo &pedido, const QString &ano)
{
    const QString entidade = pedido.entidade.isEmpty() ? QStringLiteral("Todas as entidades") : QStringLiteral("Entidade ") + pedido.entidade;
    const QDate de = pedido.inicio.isValid() ? pedido.inicio : QDate(ano.toInt(), 1, 1);
    const QDate ate = pedido.fim.isValid() ? pedido.fim : QDate(ano.toInt(), 12, 31);
    const QString formato = QStringLiteral("dd-MM-yyyy");
    return QStringLiteral("%1 - %2 - %3 a %4").arg(titulo, entidade, de.toString(formato), ate.toString(formato));
}

QLineEdit *QuadroAnexos::edEmpresa() const { return m_empresa->edEmpresa(); }

bool QuadroAnexos::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_lista && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        // Return is the main key and Enter the one on the keypad. Without a current item the key
        // goes on to the list's normal handling.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && m_lista->currentItem()) {
            emit anexoEscolhido(m_lista->indexOfTopLevelItem(m_lista->currentItem()));
            // Consumes the key so the tree does not react to it as well.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void QuadroAnexos::mostraNomeEntidade()
{
    bool ok = false;
    const int codigo = edEmpresa()->text().trimmed().toInt(&ok);
    // An empty or non-numeric code leaves the name label as it is.
    if (!ok) return;
    try {
        if (const auto d = minimos::buscaEntidade(m_dm.conexao(), codigo)) m_empresa->lblNome()->setText(d->nome);
    } catch (const std::exception &) {
        // Only a courtesy: the print checks the entity again and reports any failure.
    }
}

// Has three outcomes: no value for a bad date, a null QDate for a blank one, and a valid date
// otherwise. "05/03/2024" gives 5 March 2024; "31/02/2024" has eight digits but is no real day, so
// it is refused.
std::optional<QDate> QuadroAnexos::leData(const QString &texto)
{
    const QString digitos = SoNumeros(texto);
    if (digitos.isEmpty() || DataVazia(texto) || DataVazia(digitos)) return QDate();
    // A partly typed date such as "05/03" has only four digits and is refused, not completed.
    if (digitos.size() != 8) return std::nullopt;
    const QDate d = QDate::fromString(digitos, QStringLiteral("ddMMyyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Turns the fields into a request, or returns nothing after telling the user and moving the focus
// to the faulty field. The entity lookup may throw; imprime() catches that.
std::optional<minimos::PedidoAnexo> QuadroAnexos::pedido()
{
    auto recusa = [](QWidget *campo, const QString &mensagem) -> std::optional<minimos::PedidoAnexo> {
        Mensagem(mensagem);
        campo->setFocus();
        if (auto *ed = qobject_cast<QLineEdit *>(campo)) ed->selectAll();
        return std::nullopt;
    };
    const auto de = leData(m_de->text());
    if (!de) return recusa(m_de, QStringLiteral("Data inválida, favor redigitá-la."));
    const auto ate = leData(m_ate->text());
    if (!ate) return recusa(m_ate, QStringLiteral("Data inválida, favor redigitá-la."));
    // Compared only when both ends are given, since a blank end leaves the period open. Equal
    // dates pass, giving a period of one day.
    if (de->isValid() && ate->isValid() && *de > *ate)
        return recusa(m_de, QStringLiteral("A data inicial não pode ser maior que a data final!"));

    minimos::PedidoAnexo p;
    p.inicio = *de;
    p.fim = *ate;
    const QString codigo = edEmpresa()->text().trimmed();
    // A blank code leaves the entity empty, which nomeArquivo() words as all entities.
    if (!codigo.isEmpty()) {
        bool ok = false;
        const int n = codigo.toInt(&ok);
        if (!ok || !minimos::buscaEntidade(m_dm.conexao(), n))
            return recusa(edEmpresa(), QStringLiteral("Entidade Contábil %1 não encontrada!").arg(codigo));
        // Rebuilt from the number, so "007" reaches the queries and the file name as "7".
        p.entidade = QString::number(n);
    }
    return p;
}

// Returns true only when the report was calculated and printed; a refused field, a failed lookup
// or an unsuccessful print gives false and leaves the row unmarked.
bool QuadroAnexos::imprime(int posicao, const std::function<rel::Relatorio(const minimos::PedidoAnexo &)> &monta)
{
    std::optional<minimos::PedidoAnexo> p;
    try {
        p = pedido();
    } catch (const std::exception &e) {
        AppException(e);
        return false;
    }
    if (!p) return false;
    // Saved before the calculation, so the choices are kept even if the report then fails.
    guardaEscolhas();
    // Wraps the caller's function to add the file name, which needs the finished report's title.
    // It captures locals by reference, so it must not be run after this method returns.
    const auto montaComNome = [&] {
        rel::Relatorio r = monta(*p);
        r.nomeArquivo = nomeArquivo(r.titulo, *p, m_dm.Mexer);
        return r;
    };
    if (!rel::CalculaEImprime(m_dm, montaComNome, window())) return false;
    marcaVisitado(posicao);
    return true;
}

void QuadroAnexos::marcaVisitado(int posicao)
{
    // A position outside the list gives a null item and nothing is marked.
    if (QTreeWidgetItem *item = m_lista->topLevelItem(posicao)) {
        item->setData(0, PapelVisitado, true);
        item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
    }
}

// Accepts a null item and answers false; an item never marked has no data in this role and also
// reads as false.
bool QuadroAnexos::visitado(const QTreeWidgetItem *item) { return item && item->data(0, PapelVisitado).toBool(); }
