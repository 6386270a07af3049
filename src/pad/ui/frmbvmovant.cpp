/*
 * Lets the user pick one trial balance file per period, has the builder check the set and then
 * build the table from it. The builder holds the accepted files and the lists only mirror them, so
 * a refused or abandoned choice is put back from the builder. "Criar" opens only after a
 * successful validar(), and invalida() closes it again when a file is chosen or the kind of choice
 * changes. The build runs in the window's own thread and pumps events from its progress callbacks,
 * which is how reject() can raise the stop flag that the builder reads.
 */
#include "frmbvmovant.h"
#include "bvmovant.h"
#include "campos.h"
#include "erros.h"
#include "interacao.h"
#include "tdm.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// This list entry is also a marker: aoEscolher() compares the chosen text with it to tell "browse
// for a file" from a path already listed.
const QString kOutro = QStringLiteral("Outro Diretório...");
}

// The builder is created before the body runs because the rows below take their number and
// captions from its periods.
TFrmBVMOVANT::TFrmBVMOVANT(Tdm &dm, QWidget *pai)
    : TForm<DialogoVolma>(pai), m_dm(dm), m_construtor(std::make_unique<pad::ConstrutorBVMOVANT>(dm))
{
    setObjectName(QStringLiteral("FrmBVMOVANT"));
    setWindowTitle(QStringLiteral("Arquivo BVMOVANT.TXT"));

    auto *titulo = new QLabel(QStringLiteral("4.4.5. Arquivo BVMOVANT.TXT "), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    titulo->setMinimumHeight(36);
    // Without the automatic fill, the label would not paint the Window colour set in its palette.
    titulo->setAutoFillBackground(true);
    QPalette p = titulo->palette();
    p.setColor(QPalette::Window, QColor(18, 52, 96));
    p.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(p);

    auto *info = new QPlainTextEdit(this);
    info->setObjectName(QStringLiteral("mmInformacao"));
    info->setReadOnly(true);
    info->setPlainText(QStringLiteral("4.4.5 Arquivo BVMOVANT.TXT, este arquivo deverá conter informações referentes aos movimentos "
                                      "bimestrais do período anterior.\n\nUtilize esta opção para construção do arquivo BVMOVANT.txt, a "
                                      "partir das informações dos arquivos fornececidos por 4.3.8. Arquivo BAL_VER.TXT e 4.3.9 - Arquivo "
                                      "BVER_ENC.TXT"));
    info->setMaximumHeight(72);

    // The entity or group, when the export window did not give one.
    m_escolha = new QWidget(this);
    m_escolha->setObjectName(QStringLiteral("pnlEntidade"));
    auto *le = new QHBoxLayout(m_escolha);
    le->setContentsMargins(0, 0, 0, 0);
    m_por = new QComboBox(m_escolha);
    m_por->setObjectName(QStringLiteral("cbGerarPor"));
    m_por->addItems({QStringLiteral("ENTIDADE"), QStringLiteral("GRUPO DE ENTIDADE")});
    m_empresa = new CampoEmpresa(VarianteCampo::Exportacao, m_escolha);
    m_empresa->defineConexao(&dm.conexao());
    m_grupo = new CampoGrupo(m_escolha);
    m_grupo->defineConexao(&dm.conexao());
    // The handler below runs only on a change of index, so the starting state, entity shown and
    // group hidden, is set by hand.
    m_grupo->hide();
    le->addWidget(new QLabel(QStringLiteral("Gerar por:"), m_escolha));
    le->addWidget(m_por);
    le->addWidget(m_empresa, 1);
    le->addWidget(m_grupo, 1);
    // Connected after addItems(), which already changes the index from -1 to 0: the handler calls
    // invalida(), and that uses buttons created further down.
    connect(m_por, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_empresa->setVisible(i == 0);
        m_grupo->setVisible(i == 1);
        invalida();
    });

    auto *grupo = new QGroupBox(QStringLiteral("Informe o caminho (4.3.8. Arquivo BAL_VER.TXT )"), this);
    grupo->setObjectName(QStringLiteral("gbCaminho"));
    auto *grade = new QGridLayout(grupo);
    const QList<pad::PeriodoArquivo> &periodos = m_construtor->periodos();
    // Twelve rows are created whatever the period, so linha 1 to 12 has a list in m_listas. With
    // six periods, rows 7 to 12 get an empty caption and stay hidden.
    for (int i = 0; i < 12; ++i) {
        auto *legenda = new QLabel(i < periodos.size() ? periodos[i].legenda : QString(), grupo);
        legenda->setObjectName(QStringLiteral("lblCaminho%1").arg(i + 1));
        auto *lista = new QComboBox(grupo);
        lista->setObjectName(QStringLiteral("cbCaminho%1").arg(i + 1));
        lista->addItem(kOutro);
        // Adding the first item to an empty combo box selects it; -1 shows the row as having no
        // file yet.
        lista->setCurrentIndex(-1);
        lista->setMinimumWidth(320);
        const int linha = i + 1;
        // activated comes only from the user, so the setCurrentIndex() calls that restore or
        // select an entry do not come back here. linha is copied since the loop variable is gone
        // by then.
        connect(lista, &QComboBox::activated, this, [this, linha](int indice) { aoEscolher(linha, indice); });
        grade->addWidget(legenda, i, 0);
        grade->addWidget(lista, i, 1);
        // Bimonthly periods have six rows.
        legenda->setVisible(i < periodos.size());
        lista->setVisible(i < periodos.size());
        m_legendas << legenda;
        m_listas << lista;
    }
    grade->setColumnStretch(1, 1);
    m_situacao = new QLabel(grupo);
    m_situacao->setObjectName(QStringLiteral("lblSituacao"));
    m_pbArquivo = new QProgressBar(grupo);
    m_pbArquivo->setObjectName(QStringLiteral("pbArquivo"));
    m_pbArquivo->setValue(0);
    m_pbGeral = new QProgressBar(grupo);
    m_pbGeral->setObjectName(QStringLiteral("pbGeral"));
    m_pbGeral->setValue(0);
    // Grid rows 0 to 11 belong to the files, so the status line and both bars start at 12.
    grade->addWidget(m_situacao, 12, 0, 1, 2);
    grade->addWidget(m_pbArquivo, 13, 0, 1, 2);
    grade->addWidget(m_pbGeral, 14, 0, 1, 2);

    m_validar = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("&Validar"), this);
    m_validar->setObjectName(QStringLiteral("btnValidar"));
    m_criar = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Criar"), this);
    m_criar->setObjectName(QStringLiteral("btnCriar"));
    m_criar->setEnabled(false);
    m_fechar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Fechar"), this);
    m_fechar->setObjectName(QStringLiteral("btnFechar"));
    connect(m_validar, &QPushButton::clicked, this, &TFrmBVMOVANT::validar);
    connect(m_criar, &QPushButton::clicked, this, &TFrmBVMOVANT::criar);
    connect(m_fechar, &QPushButton::clicked, this, &TFrmBVMOVANT::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_validar);
    botoes->addWidget(m_criar);
    botoes->addWidget(m_fechar);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 8, 12, 8);
    corpo->setSpacing(8);
    corpo->addWidget(info);
    corpo->addWidget(m_escolha);
    corpo->addWidget(grupo, 1);
    corpo->addLayout(botoes);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(titulo);
    l->addLayout(corpo, 1);
    resize(900, 640);
}

// Defined here, where ConstrutorBVMOVANT is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TFrmBVMOVANT::~TFrmBVMOVANT() = default;

// Only stores the choice and hides the panel; the code reaches the builder through entidade(),
// when validar() or criar() runs.
void TFrmBVMOVANT::DefineEntidade(GeraPadPor por, const QString &codigo)
{
    m_entidadeFixa = true;
    m_porFixo = por;
    m_codigoFixo = codigo;
    m_escolha->hide();
    invalida();
}

// Hands the current choice to the builder, the fixed one taking precedence over the panel. Both
// validar() and criar() stop when it returns false.
bool TFrmBVMOVANT::entidade()
{
    if (m_entidadeFixa) return m_construtor->DefineEntidade(m_porFixo, m_codigoFixo);
    const bool grupo = m_por->currentIndex() == 1;
    return m_construtor->DefineEntidade(grupo ? GeraPadPor::Grupo : GeraPadPor::Entidade,
                                        grupo ? m_grupo->edgrupo()->text() : m_empresa->edEmpresa()->text());
}

// Takes back a previous validation: "Criar" closes and the "Validar" icon returns to the question
// mark until validar() succeeds again.
void TFrmBVMOVANT::invalida()
{
    m_criar->setEnabled(false);
    m_validar->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
}

// linha counts from 1. The validation is withdrawn even when the file is then refused, or when
// linha has no list and the result is just false.
bool TFrmBVMOVANT::EscolheArquivo(int linha, const QString &arquivo)
{
    invalida();
    QComboBox *lista = cbArquivo(linha);
    if (!lista) return false;
    // An empty text from DefineArquivo() means accepted; otherwise it is the message to show, and
    // the list goes back to the file the builder still holds, or to no selection.
    if (const QString m = m_construtor->DefineArquivo(linha, arquivo); !m.isEmpty()) {
        Mensagem(m, TipoMensagem::Aviso);
        const int atual = lista->findText(QDir::toNativeSeparators(m_construtor->arquivo(linha)));
        lista->setCurrentIndex(m_construtor->arquivo(linha).isEmpty() ? -1 : atual);
        return false;
    }
    const QString nativo = QDir::toNativeSeparators(arquivo.trimmed());
    // A path already listed is selected again instead of being added twice.
    int i = lista->findText(nativo);
    if (i < 0) {
        lista->addItem(nativo);
        i = lista->count() - 1;
    }
    lista->setCurrentIndex(i);
    return true;
}

void TFrmBVMOVANT::aoEscolher(int linha, int indice)
{
    invalida();
    QComboBox *lista = cbArquivo(linha);
    const QString texto = lista->itemText(indice);
    if (texto != kOutro) {
        // A path picked from the list takes the same route as a browsed one, so the builder is
        // told of it too.
        EscolheArquivo(linha, texto);
        return;
    }
    const pad::PeriodoArquivo &p = m_construtor->periodos()[linha - 1];
    QString inicio = QFileInfo(m_construtor->arquivo(linha)).absolutePath();
    // With no file the path above would resolve to the current directory, so browsing starts at
    // the base folder instead.
    if (m_construtor->arquivo(linha).isEmpty()) inicio = m_dm.CaminhoBase(QStringLiteral("D"));
    const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Arquivo do mês de %1").arg(p.mes), inicio,
                                                   QStringLiteral("Arquivos de Incorporação (*.TXT *.txt)"), nullptr,
                                                   QFileDialog::ReadOnly);
    if (f.isEmpty()) {
        Mensagem(QStringLiteral("Arquivo do mês de %1 não foi selecionado").arg(p.mes), TipoMensagem::Aviso,
                 QStringLiteral("OPERAÇÃO CANCELADA!"));
        // The list already shows the "Outro Diretório..." entry at this point, so the row is set
        // back to the builder's file. That file is unchanged, yet validar() has to run again.
        const int atual = lista->findText(QDir::toNativeSeparators(m_construtor->arquivo(linha)));
        lista->setCurrentIndex(m_construtor->arquivo(linha).isEmpty() ? -1 : atual);
        return;
    }
    EscolheArquivo(linha, f);
}

// Starts by closing "Criar", so each early return leaves it closed. The entity is set before the
// files are checked, and an empty text from the check means that nothing is missing.
bool TFrmBVMOVANT::validar()
{
    invalida();
    if (!entidade()) return false;
    const QString falta = m_construtor->ValidaArquivosBAL_VER();
    if (!falta.isEmpty()) {
        Mensagem(falta, TipoMensagem::Aviso);
        return false;
    }
    m_criar->setEnabled(true);
    m_validar->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    Mensagem(QStringLiteral("Arquivos BAL_VER.txt do ano anterior carregados com sucesso!"));
    return true;
}

bool TFrmBVMOVANT::criar()
{
    // Events are processed during the build, so a second call could arrive before the first
    // returns; m_construindo turns it away. The button's state doubles as the record that
    // validation succeeded.
    if (m_construindo || !m_criar->isEnabled()) return false;
    if (!entidade()) return false;
    pad::ConstrutorBVMOVANT &b = *m_construtor;
    auto barra = [](QProgressBar *pb, int pos, int max) {
        // A maximum of 0 would turn the bar into a busy indicator, and setValue() ignores values
        // out of range. So 0 of 0 becomes 0 of 1, and 130 of 100 shows 100.
        pb->setMaximum(qMax(max, 1));
        pb->setValue(qMin(pos, pb->maximum()));
    };
    // "Fechar" stays live while the files are read: it stops the build.
    int passo = 0;
    b.progressoArquivo = [&](int pos, int max) {
        barra(m_pbArquivo, pos, max);
        // Handling events at each step would slow the reading, so it happens every 64 steps and at
        // a file's end. With passo at 0, a file reporting 1 to 150 does so at 64, 128 and 150.
        // passo runs on across files.
        if (++passo % 64 == 0 || pos == max) QApplication::processEvents();
    };
    b.progressoGeral = [&](int pos, int max) {
        barra(m_pbGeral, pos, max);
        QApplication::processEvents();
    };
    b.situacao = [&](const QString &t) { m_situacao->setText(t); };
    b.parar = [&] { return m_parar; };

    m_construindo = true;
    // Cleared for each build; a flag left from a cancelled one would stop the next.
    m_parar = false;
    m_validar->setEnabled(false);
    m_criar->setEnabled(false);
    for (QComboBox *c : m_listas) c->setEnabled(false);
    // Restores the window on every way out, including exceptions not caught below. "Criar" is left
    // closed on purpose of the flow: another build needs a new validar().
    struct Reativa {
        TFrmBVMOVANT *j;
        ~Reativa()
        {
            j->m_construindo = false;
            j->m_validar->setEnabled(true);
            for (QComboBox *c : j->m_listas) c->setEnabled(true);
            j->m_pbArquivo->setValue(0);
            j->m_pbGeral->setValue(0);
            j->m_situacao->clear();
        }
    } reativa{this};

    bool ok = false;
    try {
        ok = b.CriaArquivoBVMOVANT();
    } catch (const OperacaoCancelada &) {
        Mensagem(QStringLiteral("Operação Cancelada pelo Usuário!\rNada foi gravado em VOLMA_BVMOVANT."));
        return false;
    }
    if (!ok) {
        QString m = b.mensagem();
        const QList<pad::ProblemaArquivo> &pr = b.problemas();
        // At most 20 problems are listed, one per line; with 27, the text ends by announcing 7
        // more.
        for (qsizetype i = 0; i < pr.size() && i < 20; ++i) m += u'\r' + pr[i].descricao();
        if (pr.size() > 20) m += QStringLiteral("\r... e mais %1 problema(s).").arg(pr.size() - 20);
        Mensagem(m, TipoMensagem::Aviso);
        return false;
    }
    Mensagem(QStringLiteral("Arquivos BVMOVANT.txt criado com sucesso!"));
    return true;
}

// During a build this only raises the flag and leaves the dialog open, since criar() is still on
// the stack and using its widgets. Closing takes another call once the build has ended.
void TFrmBVMOVANT::reject()
{
    if (m_construindo) {
        m_parar = true;
        return;
    }
    DialogoVolma::reject();
}
