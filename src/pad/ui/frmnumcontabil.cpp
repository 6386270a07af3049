/*
 * Builds the dialog that asks for a month and an entity or group, then runs the numbering from the
 * window's own thread. The confirm slot packs the choices into a request and hands it to
 * TNumContabil, which reports back through the program-wide interaction object. For the length of
 * that call an adapter replaces that object, so progress reaches the dialog's bar while messages
 * and questions go where they went before. Success ends the program; otherwise the dialog stays
 * open for another try.
 */
#include "frmnumcontabil.h"
#include "campos.h"
#include "interacao.h"
#include "interacaogui.h"
#include "numcontabil.h"
#include "tdm.h"
#include "trataerros.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The run's progress goes to the window's own bar; everything else to the interaction in force.
class InteracaoComBarra : public Interacao {
public:
    // The previous interaction is read in the initialiser list, before this object installs
    // itself; in the other order the adapter would forward to itself without end. The previous
    // object must outlive this one, as only a reference is kept.
    InteracaoComBarra(QProgressBar *barra) : m_anterior(interacao()), m_barra(barra) { defineInteracao(this); }
    ~InteracaoComBarra() override { defineInteracao(&m_anterior); }
    void mensagem(const QString &texto, TipoMensagem tipo, const QString &titulo) override { m_anterior.mensagem(texto, tipo, titulo); }
    bool confirma(const QString &texto, const QString &titulo) override { return m_anterior.confirma(texto, titulo); }
    void aguarde(const QString &texto) override { m_anterior.aguarde(texto); }
    bool pararSolicitado() override { return m_anterior.pararSolicitado(); }
    void progresso(int posicao, int maximo) override
    {
        // A maximum of 0 would turn the bar into Qt's busy indicator, so the range is at least 1:
        // progress 0 of 0 shows as 0 of 1.
        m_barra->setMaximum(qMax(maximo, 1));
        // QProgressBar ignores a value outside its range, so an overshoot is clamped: 12 of 10
        // fills the bar instead of leaving it where it was.
        m_barra->setValue(qMin(posicao, m_barra->maximum()));
        m_barra->repaint();
        // The numbering holds the event loop, so pending events are handled here to keep the
        // window painted. Mouse and key events stay queued until the normal loop resumes.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    Interacao &m_anterior;
    QProgressBar *m_barra;
};
}

TFrmNumContabil::TFrmNumContabil(Tdm &dm, QWidget *pai) : TForm<DialogoVolma>(pai), m_dm(dm)
{
    setObjectName(QStringLiteral("FrmNumContabil"));
    setWindowTitle(QStringLiteral("Sequência Contábil"));

    auto *titulo = new QLabel(QStringLiteral("   NÚMERO DE CONTROLE CONTÁBIL SIAPC"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    titulo->setMinimumHeight(36);
    // A label does not paint its palette's Window colour by default; without this the white text
    // would have no dark band behind it.
    titulo->setAutoFillBackground(true);
    QPalette p = titulo->palette();
    p.setColor(QPalette::Window, QColor(18, 52, 96));
    p.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(p);

    m_mes = new QComboBox(this);
    m_mes->setObjectName(QStringLiteral("cbMes"));
    m_mes->addItems(MesesSequencia());
    m_mes->setCurrentIndex(-1); // no month until the user chooses one
    m_por = new QComboBox(this);
    m_por->setObjectName(QStringLiteral("cbGerarPor"));
    m_por->addItems({QStringLiteral("ENTIDADE"), QStringLiteral("GRUPO DE ENTIDADE")});

    m_caixaEmpresa = new QWidget(this);
    m_caixaEmpresa->setObjectName(QStringLiteral("pnlEntidade"));
    auto *le = new QFormLayout(m_caixaEmpresa);
    le->setContentsMargins(0, 0, 0, 0);
    m_empresa = new CampoEmpresa(VarianteCampo::Exportacao, m_caixaEmpresa);
    m_empresa->defineConexao(&dm.conexao());
    le->addRow(QStringLiteral("Entidade"), m_empresa);

    m_caixaGrupo = new QWidget(this);
    m_caixaGrupo->setObjectName(QStringLiteral("pnlGrupo"));
    auto *lg = new QFormLayout(m_caixaGrupo);
    lg->setContentsMargins(0, 0, 0, 0);
    m_grupo = new CampoGrupo(m_caixaGrupo);
    m_grupo->defineConexao(&dm.conexao());
    lg->addRow(QStringLiteral("Grupo"), m_grupo);

    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("pbProgresso"));
    m_barra->setValue(0);

    m_confirmar = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("&Confirmar"), this);
    m_confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    m_cancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancela&r"), this);
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(m_confirmar, &QPushButton::clicked, this, &TFrmNumContabil::confirmar);
    connect(m_cancelar, &QPushButton::clicked, this, &DialogoVolma::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Mês de Referência"), m_mes);
    form->addRow(QStringLiteral("Gerar sequência contabil do PAD por:"), m_por);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_confirmar);
    botoes->addWidget(m_cancelar);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 8, 12, 8);
    corpo->setSpacing(8);
    corpo->addLayout(form);
    corpo->addWidget(m_caixaEmpresa);
    corpo->addWidget(m_caixaGrupo);
    corpo->addWidget(m_barra);
    corpo->addStretch(1);
    corpo->addLayout(botoes);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(titulo);
    l->addLayout(corpo, 1);
    resize(620, 300);

    connect(m_por, &QComboBox::currentIndexChanged, this, &TFrmNumContabil::aoMudarModo);
    // The first item became current before the signal was connected, so this direct call sets the
    // initial state: entity box shown, group box hidden.
    aoMudarModo();
}

void TFrmNumContabil::aoMudarModo()
{
    // Index 1 is the group item's position in the combo box. The confirm slot tests the same
    // index, so reordering the items means changing both.
    const bool grupo = m_por->currentIndex() == 1;
    m_caixaEmpresa->setVisible(!grupo);
    m_caixaGrupo->setVisible(grupo);
}

void TFrmNumContabil::confirmar()
{
    PedidoSequencia pedido;
    // The month is the number in the item's first two characters, so a text starting with "03"
    // gives 3. With nothing chosen it is 0.
    pedido.mes = m_mes->currentIndex() >= 0 ? m_mes->currentText().left(2).toInt() : 0;
    pedido.por = m_por->currentIndex() == 1 ? GeraPadPor::Grupo : GeraPadPor::Entidade;
    QLineEdit *codigo = pedido.por == GeraPadPor::Grupo ? m_grupo->edgrupo() : m_empresa->edEmpresa();
    pedido.codigo = codigo->text();

    ResultadoSequencia r;
    {
        // The buttons and the month stay disabled while the journal is numbered.
        m_confirmar->setEnabled(false);
        m_cancelar->setEnabled(false);
        m_mes->setEnabled(false);
        // The destructor enables the controls again even if the numbering throws. Being declared
        // before the adapter, it runs after it, so the previous interaction is back in force
        // before the user can confirm again.
        struct Reativa {
            TFrmNumContabil *j;
            ~Reativa()
            {
                j->m_confirmar->setEnabled(true);
                j->m_cancelar->setEnabled(true);
                j->m_mes->setEnabled(true);
            }
        } reativa{this};
        InteracaoComBarra barra(m_barra);
        r = TNumContabil(m_dm).Confirmar(pedido);
    }
    if (r.feito) {
        EncerraPrograma();
        return;
    }
    // With a month chosen but a blank code, focus moves to the code field of the active mode.
    if (pedido.mes > 0 && pedido.codigo.trimmed().isEmpty()) codigo->setFocus();
}
