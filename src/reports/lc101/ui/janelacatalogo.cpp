/*
 * Builds an annex window from the first catalogue row of its class name and turns its fields into
 * a request for the report. The constructor creates only the fields that the row accepts, so a
 * null widget pointer means that the row does not ask for that field. On printing, the base class
 * calls confereCampos() first and calcula() after it; calcula() collects the values through
 * pedido() and passes them to the row's gera().
 */
#include "janelacatalogo.h"
#include "campos.h"
#include "conexao.h"
#include "erros.h"
#include "imprimir.h"
#include "interacao.h"
#include "tdm.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {
// Keeps only the digits, so the slashes and blanks of the input mask do not matter. "31/12/2024"
// becomes 31122024 and is valid; "31/02/2024" or a partly typed date gives ok = false. No digits,
// or eight zeros, counts as a date left empty: a null QDate with ok = true.
QDate leData(const QString &t, bool *ok)
{
    QString d;
    for (QChar c : t)
        if (c.isDigit()) d += c;
    *ok = true;
    if (d.isEmpty() || d == u"00000000") return {};
    const QDate r = QDate::fromString(d, QStringLiteral("ddMMyyyy"));
    *ok = d.size() == 8 && r.isValid();
    return r;
}
}

// The base class needs the title before the row can be checked, so value(0), null for an empty
// list, guards first(). A class without a row gets its own name as title and is then refused in
// the body.
JanelaCatalogo::JanelaCatalogo(Tdm &dm, const QString &classe, QWidget *pai)
    : JanelaAnexo(dm, catalogo::daJanela(classe).value(0) ? catalogo::daJanela(classe).first()->painel : classe, pai)
{
    const auto linhas = catalogo::daJanela(classe);
    if (linhas.isEmpty()) throw ErroApp(QStringLiteral("Janela sem relatório no catálogo: %1").arg(classe));
    m_entrada = linhas.first();
    // Drops the first letter: TFrmRGF01_ENTE becomes FrmRGF01_ENTE.
    setObjectName(classe.mid(1));
    // The statement annexes of the RGF list are captioned by their number ("Anexo III").
    if (m_entrada->lista == u"RGF" && m_entrada->chave != u"pessoal")
        setWindowTitle(QStringLiteral("Anexo ") + m_entrada->anexo.section(u' ', 1));
    auto *l = new QVBoxLayout(corpo());
    l->setContentsMargins(0, 0, 0, 0);

    if (m_entrada->aceita(catalogo::Opcao::Filtro)) {
        auto *g = new QGroupBox(QStringLiteral("Filtro Entidade"), corpo());
        auto *f = new QFormLayout(g);
        m_filtro = new QComboBox(g);
        m_filtro->setObjectName(QStringLiteral("cbFiltro"));
        // Each letter must have a group, because the result is dereferenced. The letter is stored
        // as item data, which pedido() and the UG tests read.
        for (const QString &letra : m_entrada->filtros)
            m_filtro->addItem(lc101::nomeEscolha(*catalogo::grupoDaLetra(letra)), letra);
        f->addRow(m_filtro);
        if (m_entrada->filtros.contains(QStringLiteral("UG"))) {
            m_unidade = new QComboBox(g);
            m_unidade->setObjectName(QStringLiteral("cbUnidade"));
            QSqlQuery q = dm.conexao().executa(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
            while (proxima(q))
                m_unidade->addItem(QStringLiteral("%1 - %2").arg(q.value(0).toInt(), 2, 10, QLatin1Char('0')).arg(texto(q.value(1)).trimmed()),
                                   q.value(0).toInt());
            // Filling a combo selects its first item; going back to -1 makes the user choose a
            // unit, which confereCampos() checks.
            m_unidade->setCurrentIndex(-1);
            f->addRow(QStringLiteral("Unidade Gestora:"), m_unidade);
            auto atualiza = [this] { m_unidade->setEnabled(m_filtro->currentData().toString() == u"UG"); };
            connect(m_filtro, &QComboBox::currentIndexChanged, this, atualiza);
            atualiza();
        }
        l->addWidget(g);
    }
    if (m_entrada->aceita(catalogo::Opcao::Entidade)) {
        auto *g = new QGroupBox(QStringLiteral("  Entidade Contábil  "), corpo());
        m_empresa = new CampoEmpresa(VarianteCampo::Relatorio, g);
        m_empresa->setObjectName(QStringLiteral("campoEmpresa"));
        m_empresa->defineConexao(&dm.conexao());
        m_empresa->edEmpresa()->setText(QStringLiteral("1"));   // as the education window
        (new QHBoxLayout(g))->addWidget(m_empresa);
        l->addWidget(g);
    }
    if (m_entrada->aceita(catalogo::Opcao::Datas)) {
        auto *g = new QGroupBox(QStringLiteral("Período"), corpo());
        auto *h = new QHBoxLayout(g);
        m_de = new QLineEdit(g);
        m_ate = new QLineEdit(g);
        m_de->setObjectName(QStringLiteral("edDe"));
        m_ate->setObjectName(QStringLiteral("edAte"));
        for (QLineEdit *e : {m_de, m_ate}) {
            e->setInputMask(QStringLiteral("99/99/9999"));
            e->setFixedWidth(100);
        }
        h->addWidget(new QLabel(QStringLiteral("De:"), g));
        h->addWidget(m_de);
        h->addWidget(new QLabel(QStringLiteral("Até:"), g));
        h->addWidget(m_ate);
        h->addStretch(1);
        l->addWidget(g);
    }
    const bool consorcio = m_entrada->chave == u"pessoal";
    if (m_entrada->aceita(catalogo::Opcao::Mes)) {
        auto *g = new QGroupBox(QStringLiteral("Mês de Referência"), corpo());
        m_grpMes = g;
        m_mes = new QComboBox(g);
        m_mes->setObjectName(QStringLiteral("cbMes"));
        rel::preencheMeses(m_mes);
        m_mes->setCurrentIndex(-1);
        (new QHBoxLayout(g))->addWidget(m_mes);
        l->addWidget(g);
    }
    if (consorcio) {
        m_consorcio = new QCheckBox(QStringLiteral("Consórcio (publicação por quadrimestre ou semestre)"), corpo());
        m_consorcio->setObjectName(QStringLiteral("chkConsorcio"));
        l->addWidget(m_consorcio);
    }
    // For the "pessoal" row the month and period groups both exist and the check box swaps them.
    // That row must therefore accept Opcao::Mes, as alterna uses m_grpMes without a test.
    if (consorcio || m_entrada->aceita(catalogo::Opcao::Periodo)) {
        auto *g = new QGroupBox(QStringLiteral("Período"), corpo());
        m_grpPeriodo = g;
        auto *v = new QVBoxLayout(g);
        auto *h = new QHBoxLayout;
        m_quad = new QRadioButton(QStringLiteral("Quadrimestre"), g);
        m_sem = new QRadioButton(QStringLiteral("Semestre"), g);
        m_quad->setObjectName(QStringLiteral("rbQuadrimestre"));
        m_sem->setObjectName(QStringLiteral("rbSemestre"));
        m_quad->setChecked(true);
        h->addWidget(m_quad);
        h->addWidget(m_sem);
        h->addStretch(1);
        v->addLayout(h);
        m_lblPeriodo = new QLabel(g);
        m_periodo = new QComboBox(g);
        m_periodo->setObjectName(QStringLiteral("cbPeriodo"));
        v->addWidget(m_lblPeriodo);
        v->addWidget(m_periodo);
        // The two buttons exclude each other, so a change of either toggles m_quad and one
        // connection is enough. m_quad was checked before connecting, hence the direct call that
        // follows.
        connect(m_quad, &QRadioButton::toggled, this, [this] { mostraPeriodo(); });
        mostraPeriodo();
        l->addWidget(g);
        if (m_consorcio) {
            auto alterna = [this] {
                m_grpPeriodo->setVisible(m_consorcio->isChecked());
                m_grpMes->setVisible(!m_consorcio->isChecked());
            };
            connect(m_consorcio, &QCheckBox::toggled, this, alterna);
            alterna();
        }
    }
    l->addStretch(1);
}

// A choice does not survive the switch: the new list starts with nothing selected, so
// confereCampos() asks for a period of the new kind.
void JanelaCatalogo::mostraPeriodo()
{
    // Switching the kind refills the list and relabels it.
    m_periodo->clear();
    if (m_quad->isChecked()) {
        rel::preencheQuadrimestres(m_periodo);
        m_lblPeriodo->setText(QStringLiteral("Quadrimestre de Referência"));
    } else {
        rel::preencheSemestres(m_periodo);
        m_lblPeriodo->setText(QStringLiteral("Semestre de Referência"));
    }
    m_periodo->setCurrentIndex(-1);
}

catalogo::Pedido JanelaCatalogo::pedido() const
{
    catalogo::Pedido p;
    if (m_filtro) p.filtro = m_filtro->currentData().toString();
    // The unit's code comes from the item data as a plain number, so the unit shown as "03 - ..."
    // goes into the request as "3".
    if (m_unidade && p.filtro == u"UG" && m_unidade->currentIndex() >= 0) p.entidade = QString::number(m_unidade->currentData().toInt());
    if (m_empresa) p.entidade = m_empresa->edEmpresa()->text().trimmed();
    if (m_mes) p.mes = rel::valorEscolhido(m_mes);
    p.consorcio = m_consorcio && m_consorcio->isChecked();
    // The period counts when the window has no consortium box or when the box is ticked. The
    // prefix tells the kinds apart: a chosen value of 2 gives Q2 or S2.
    if (m_periodo && (p.consorcio || !m_consorcio) && m_periodo->currentIndex() >= 0)
        p.periodo = (m_quad->isChecked() ? QStringLiteral("Q") : QStringLiteral("S")) + rel::valorEscolhido(m_periodo);
    bool ok = false;
    if (m_de) p.de = leData(m_de->text(), &ok);
    if (m_ate) p.ate = leData(m_ate->text(), &ok);
    return p;
}

// Stops at the first field that fails, in the order month, period, unit, dates. Fields hidden by
// the consortium box are skipped, because the user could not fill them in.
bool JanelaCatalogo::confereCampos()
{
    const bool consorcio = m_consorcio && m_consorcio->isChecked();
    if (m_mes && !consorcio && !rel::exigeEscolha(m_mes, QStringLiteral("Especifique o Mês!"))) return false;
    if (m_periodo && (consorcio || !m_consorcio)
        && !rel::exigeEscolha(m_periodo, m_sem->isChecked() ? QStringLiteral("Especifique o Semestre!") : QStringLiteral("Especifique o Quadrimestre!")))
        return false;
    if (m_unidade && m_filtro->currentData().toString() == u"UG"
        && !rel::exigeEscolha(m_unidade, QStringLiteral("Especifique uma Unidade Gestora!")))
        return false;
    for (QLineEdit *e : {m_de, m_ate}) {
        if (!e) continue;
        bool ok = false;
        leData(e->text(), &ok);
        if (!ok) {
            Mensagem(QStringLiteral("Data inválida, favor redigitá-la."));
            e->setFocus();
            return false;
        }
    }
    if (m_de && m_ate) {
        bool ok = false;
        const QDate de = leData(m_de->text(), &ok), ate = leData(m_ate->text(), &ok);
        // The order is compared only when both dates are present, so either may stay empty; the
        // same day at both ends is accepted.
        if (de.isValid() && ate.isValid() && de > ate) {
            Mensagem(QStringLiteral("A data inicial não pode ser maior que a data final!"));
            m_de->setFocus();
            return false;
        }
    }
    return true;
}

rel::Relatorio JanelaCatalogo::calcula() { return m_entrada->gera(m_dm, pedido()); }
