/*
 * Collects the choices for an export, runs it in a worker thread and shows its progress, files and
 * errors, besides offering operations on the prior year's data. gerar turns the screen into a
 * request and starts m_execucao; its signals update the bars and the status list, and aoTerminar
 * takes the results and decides what to show. aoValidar keeps the target in m_tipo and m_codigo,
 * which the mapping tabs and the prior-year operations use. Nearly every action first checks
 * executando(), so an operation does not start during a run.
 */
#include "frmgeraarquivotxt.h"
#include "abamapeamento.h"
#include "aguarde.h"
#include "campos.h"
#include "erros.h"
#include "execucaopad.h"
#include "imprimir.h"
#include "inifile.h"
#include "interacao.h"
#include "interacaogui.h"
#include "importacao.h"
#include "janelas.h"
#include "modelo.h"
#include "preferencias.h"
#include "renderizacao.h"
#include "saidasegura.h"
#include "tdm.h"
#include "trataerros.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QShortcut>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kSecao = QStringLiteral("VOLMA");
const QString kEntidade = QStringLiteral("ENTIDADE");
// Serves as the combo text and as the value saved in the settings: gravaIni writes the current
// text and abrir compares it with this one. Changing it makes a saved group choice fall back to
// the entity.
const QString kGrupo = QStringLiteral("GRUPO DE ENTIDADE");
const QString kEmEdicao = QStringLiteral("Existe(m) cadastro(s) auxiliar(es) em edição, verifique");

// One prior-year button: nome becomes its object name, by which botaoAnoAnterior finds it, and an
// empty classe means that the work is done by this form instead of a window made by Janelas.
struct Operacao {
    const char *nome, *texto, *classe;
};
// The prior-year operations: the imports and the clearing run here, the bimonthly builder has
// its own window.
const Operacao kOperacoes[] = {
    {"btnArqAuxAnt", "Arquivos Auxiliares", ""},
    {"btnCarregarArquivoAnoAnt", "Arquivos do ano anterior", ""},
    {"btnCarregarArquivoBMOVANT", "Arquivo BVMOVANT.TXT", "TFrmBVMOVANT"},
    {"btnExcluiRegAnt", "Limpar Registros Ano Anterior", ""},
};
// The order must match the first five counts from GetQtdeRegistrosAnt, since labels and counts are
// paired by index.
const char *const kRotulosAnt[] = {"BREC_ANT", "REC_ANT", "BRUB_ANT", "BVER_ANT", "BVMOVANT"};

// The position gives the month: index 0 is January, so the month number is the index plus one.
const char *kMeses[] = {"01 - Janeiro", "02 - Fevereiro", "03 - Março", "04 - Abril", "05 - Maio", "06 - Junho",
                        "07 - Julho", "08 - Agosto", "09 - Setembro", "10 - Outubro", "11 - Novembro", "12 - Dezembro"};

// Status list colours and their legend.
const QColor kCorErro(232, 150, 150), kCorOk(170, 220, 170), kCorVazio(210, 210, 210), kCorAndamento(250, 230, 140);

QGroupBox *caixa(const QString &titulo, QWidget *pai)
{
    auto *g = new QGroupBox(titulo, pai);
    return g;
}

// Text that is not a real date, such as the initial 00/00/0000, gives an invalid QDate.
QDate lerData(const QString &t)
{
    return QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// Detail count of a written file, from its trailer ("FINALIZADOR" and ten digits); -1 unknown.
int registrosDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const qint64 t = f.size();
    // The trailer is looked for in the last 21 bytes, 11 letters plus 10 digits, so the file is
    // not read whole. qMax keeps the position at 0 for a shorter file.
    f.seek(qMax<qint64>(0, t - 21));
    const QByteArray fim = f.readAll();
    const int p = fim.indexOf("FINALIZADOR");
    if (p < 0) return -1;
    bool ok = false;
    // A file ending in FINALIZADOR0000000042 gives 42. Text that is not a number, or a number too
    // large for an int, clears ok and the answer is -1.
    const int n = fim.mid(p + 11, 10).toInt(&ok);
    return ok ? n : -1;
}

void navegaComTeclas(QObject *o, QObject *filtro)
{
    o->installEventFilter(filtro);
}
}

// Pairs of button name and window class, built once on the first call; the class is empty for
// operations without a window of their own.
const QList<QPair<QString, QString>> &TfrmGeraArquivoTXT::operacoesAnoAnterior()
{
    static const QList<QPair<QString, QString>> l = [] {
        QList<QPair<QString, QString>> r;
        for (const Operacao &o : kOperacoes) r << qMakePair(QString::fromLatin1(o.nome), QString::fromLatin1(o.classe));
        return r;
    }();
    return l;
}

QString TfrmGeraArquivoTXT::arquivoIni() { return ArquivoPreferenciasUsuario(); }

// Builds the two columns and the tabs, connects the signals and leaves the loading of data to
// abrir, which is called last because it writes to widgets from all parts of the window.
TfrmGeraArquivoTXT::TfrmGeraArquivoTXT(Tdm &dm, QWidget *pai) : TForm<QWidget>(pai), m_dm(dm), m_pad(dm)
{
    setObjectName(QStringLiteral("frmGeraArquivoTXT"));
    setWindowTitle(QStringLiteral("Gerar Arquivos para o SIAPC"));
    // Closing hides the form without destroying it, so whoever created it remains responsible for
    // deleting it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_titulo = new QLabel(this);
    m_titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont ft = m_titulo->font();
    ft.setBold(true);
    ft.setPointSize(ft.pointSize() + 3);
    m_titulo->setFont(ft);
    m_titulo->setMinimumHeight(34);
    m_titulo->setAutoFillBackground(true);
    QPalette pt = m_titulo->palette();
    pt.setColor(QPalette::Window, QColor(18, 52, 96));
    pt.setColor(QPalette::WindowText, Qt::white);
    m_titulo->setPalette(pt);

    // ---- left column, top to bottom (the Tab order follows)
    auto *gbMes = caixa(QStringLiteral(" Selecione o Mês"), this);
    m_mes = new QComboBox(gbMes);
    m_mes->setObjectName(QStringLiteral("cbMes"));
    for (const char *m : kMeses) m_mes->addItem(QString::fromUtf8(m));
    m_mes->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    // No month is chosen at first, and gerar sends month 0 in that case.
    m_mes->setCurrentIndex(-1);
    (new QVBoxLayout(gbMes))->addWidget(m_mes);

    auto *gbPeriodo = caixa(QStringLiteral(" Período"), this);
    m_de = new QLineEdit(gbPeriodo);
    m_ate = new QLineEdit(gbPeriodo);
    m_de->setObjectName(QStringLiteral("edDe"));
    m_ate->setObjectName(QStringLiteral("edAte"));
    for (QLineEdit *e : {m_de, m_ate}) {
        e->setInputMask(QStringLiteral("99/99/9999"));
        e->setText(QStringLiteral("00/00/0000"));
        navegaComTeclas(e, this);
    }
    auto *lp = new QHBoxLayout(gbPeriodo);
    lp->addWidget(new QLabel(QStringLiteral("De:"), gbPeriodo));
    lp->addWidget(m_de);
    lp->addWidget(new QLabel(QStringLiteral("Até:"), gbPeriodo));
    lp->addWidget(m_ate);

    auto *gbPasta = caixa(QStringLiteral(" Salvar Arquivos em: "), this);
    m_pasta = new QLineEdit(gbPasta);
    m_pasta->setObjectName(QStringLiteral("edPasta"));
    // The destination is shown but not edited here; abrir fills it from the parameters.
    m_pasta->setEnabled(false);
    m_btnPasta = new QToolButton(gbPasta);
    m_btnPasta->setText(QStringLiteral("..."));
    m_btnPasta->setEnabled(false);
    auto *lpa = new QHBoxLayout(gbPasta);
    lpa->addWidget(m_pasta, 1);
    lpa->addWidget(m_btnPasta);

    auto *gbPor = caixa(QStringLiteral("Gerar PAD por:"), this);
    m_por = new QComboBox(gbPor);
    m_por->setObjectName(QStringLiteral("cbGerarPor"));
    // Index 0 is the entity and 1 the group. The rest of the form tests currentIndex() == 1, so
    // the order cannot change.
    m_por->addItems({kEntidade, kGrupo});
    (new QVBoxLayout(gbPor))->addWidget(m_por);

    m_caixaEmpresa = caixa(QStringLiteral("Entidade"), this);
    m_caixaEmpresa->setObjectName(QStringLiteral("gbEntidade"));
    m_empresa = new CampoEmpresa(VarianteCampo::Exportacao, m_caixaEmpresa);
    m_empresa->defineConexao(&dm.conexao());
    (new QVBoxLayout(m_caixaEmpresa))->addWidget(m_empresa);
    m_caixaGrupo = caixa(QStringLiteral("Grupo de Entidade"), this);
    m_caixaGrupo->setObjectName(QStringLiteral("gbGrupo"));
    m_grupo = new CampoGrupo(m_caixaGrupo);
    m_grupo->defineConexao(&dm.conexao());
    (new QVBoxLayout(m_caixaGrupo))->addWidget(m_grupo);

    auto *gbAnt = caixa(QStringLiteral(" Carregar Arquivos Auxiliares Gravados em: "), this);
    m_gbArqAnt = gbAnt;
    gbAnt->setObjectName(QStringLiteral("gbArqAnt"));
    auto *nota = new QLabel(QStringLiteral("É necessário para gerar o SIAPC os arquivos transmitidas em Dezembro do ano anterior. Selecione o "
                                           "diretório onde estes arquivos estão gravados para continuar!!!"),
                            gbAnt);
    nota->setWordWrap(true);
    // A wrapped label may be squeezed by the layout, so room for three lines of text is reserved.
    nota->setMinimumHeight(nota->fontMetrics().lineSpacing() * 3 + 4);
    m_caminhoAnt = new QLineEdit(gbAnt);
    m_caminhoAnt->setObjectName(QStringLiteral("edCaminhoAnt"));
    navegaComTeclas(m_caminhoAnt, this);
    m_btnCaminhoAnt = new QToolButton(gbAnt);
    m_btnCaminhoAnt->setObjectName(QStringLiteral("btnCaminhoAnt"));
    m_btnCaminhoAnt->setText(QStringLiteral("..."));
    m_btnCaminhoAnt->setToolTip(QStringLiteral("Escolher a pasta dos arquivos do ano anterior"));
    auto *la = new QGridLayout(gbAnt);
    la->addWidget(nota, 0, 0, 1, 2);
    la->addWidget(m_caminhoAnt, 1, 0);
    la->addWidget(m_btnCaminhoAnt, 1, 1);

    m_gerar = new QPushButton(QStringLiteral("&Gerar Arquivos"), this);
    m_gerar->setObjectName(QStringLiteral("btnGerar"));
    m_gerar->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    m_cancelar->setEnabled(false);
    m_cancelar->setToolTip(QStringLiteral("Interrompe a geração em andamento; os arquivos da pasta não são substituídos."));

    auto *gbOper = caixa(QStringLiteral("Ano anterior"), this);
    auto *lo = new QGridLayout(gbOper);
    int i = 0;
    // Each operation gets its button by one of three routes: the BVMOVANT one asks what to do,
    // those without a class call a method of this form, and the others open their window if
    // Janelas can make it. A window that is not available leaves its button disabled.
    for (const Operacao &o : kOperacoes) {
        auto *b = new QPushButton(QString::fromUtf8(o.texto), gbOper);
        const QString nome = QString::fromLatin1(o.nome);
        b->setObjectName(nome);
        const QString classe = QString::fromLatin1(o.classe);
        // This button stays enabled even when its window is not available, because exporting the
        // current exercise does not need that window.
        if (nome == u"btnCarregarArquivoBMOVANT") {
            // Export the exercise's own movements, or build the previous one's from trial balances.
            connect(b, &QPushButton::clicked, this, [this, b, classe] { escolheBVMOVANT(b, classe); });
            if (!Janelas::fabrica(classe)) b->setToolTip(QStringLiteral("Disponível em uma próxima versão"));
        } else if (classe.isEmpty()) {
            connect(b, &QPushButton::clicked, this, [this, nome] {
                if (nome == u"btnArqAuxAnt") importaAuxiliares();
                else if (nome == u"btnCarregarArquivoAnoAnt") importaAnoAnterior();
                else limpaRegistrosAnt();
            });
        } else if (Janelas::fabrica(classe)) {
            connect(b, &QPushButton::clicked, this, [this, classe] { abreOperacao(classe); });
        } else {
            b->setEnabled(false);
            // defineExecutando recognises such buttons by the first word of this hint and leaves
            // their state alone, so the end of a run does not enable them by mistake. The wording
            // is therefore part of the logic.
            b->setToolTip(QStringLiteral("Disponível em uma próxima versão"));
        }
        // Two buttons per row: the fourth, with i = 3, goes to row 1, column 1.
        lo->addWidget(b, i / 2, i % 2);
        m_anoAnterior << b;
        ++i;
    }

    auto *gbQtde = caixa(QStringLiteral("Arquivos principais do exercício anterior : "), this);
    gbQtde->setObjectName(QStringLiteral("GroupBoxArquivosAnt"));
    m_gbQtdeAnt = gbQtde;
    auto *lq = new QGridLayout(gbQtde);
    for (int k = 0; k < 5; ++k) {
        auto *l = new QLabel(QString::fromLatin1(kRotulosAnt[k]) + QStringLiteral(" - 0 Registro(s)"), gbQtde);
        l->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(kRotulosAnt[k]));
        lq->addWidget(l, k / 2, k % 2);
        m_qtdeAnt << l;
    }
    // F7 shows the prior-year controls, F8 hides them.
    auto *f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    // The key works while the focus is in this form or one of its children, so other windows can
    // use F7 for themselves.
    f7->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f7, &QShortcut::activated, this, [this] { teclaF7(); });
    auto *f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    f8->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f8, &QShortcut::activated, this, [this] { teclaF8(); });

    m_dicaF7 = new QLabel(QStringLiteral("F7 mostra as operações do ano anterior (importar, limpar); F8 as oculta."), gbOper);
    m_dicaF7->setObjectName(QStringLiteral("lblDicaF7"));
    m_dicaF7->setWordWrap(true);
    // The four buttons fill rows 0 and 1. The hint goes below them in the same box, which is why
    // the box still has something to show when they are hidden.
    lo->addWidget(m_dicaF7, 2, 0, 1, 2);
    m_dicaF7->hide();

    m_pbGeral = new QProgressBar(this);
    m_pbGeral->setObjectName(QStringLiteral("pbGeral"));
    m_pbGeral->setFormat(QStringLiteral("Arquivos: %v de %m"));
    m_pbArquivo = new QProgressBar(this);
    m_pbArquivo->setObjectName(QStringLiteral("pbArquivo"));
    m_pbArquivo->setFormat(QStringLiteral("Registros: %v de %m"));
    for (QProgressBar *b : {m_pbGeral, m_pbArquivo}) {
        // The range 0 to 1 with value 0 draws an idle bar. A range of 0 to 0 would make Qt show
        // the moving busy indicator.
        b->setRange(0, 1);
        b->setValue(0);
    }
    m_status = new QLabel(QStringLiteral("..."), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(gbMes);
    esquerda->addWidget(gbPeriodo);
    esquerda->addWidget(gbPasta);
    esquerda->addWidget(gbPor);
    esquerda->addWidget(m_caixaEmpresa);
    esquerda->addWidget(m_caixaGrupo);
    esquerda->addWidget(gbAnt);
    auto *bg = new QHBoxLayout;
    bg->addWidget(m_gerar);
    bg->addWidget(m_cancelar);
    esquerda->addLayout(bg);
    esquerda->addWidget(gbOper);
    esquerda->addWidget(gbQtde);
    esquerda->addWidget(m_pbGeral);
    esquerda->addWidget(m_pbArquivo);
    esquerda->addWidget(m_status);
    esquerda->addStretch(1);

    // ---- tabs
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("pgcGeral"));

    auto *abaStatus = new QWidget;
    m_lstStatus = new QListWidget(abaStatus);
    m_lstStatus->setObjectName(QStringLiteral("lstStatus"));
    auto *legenda = new QGridLayout;
    int n = 0;
    for (const auto &[cor, texto] : {qMakePair(kCorErro, QStringLiteral("Dados incorretos no arquivo")),
                                     qMakePair(kCorOk, QStringLiteral("Gerado com Sucesso")),
                                     qMakePair(kCorVazio, QStringLiteral("Nenhuma Informação Encontrada")),
                                     qMakePair(kCorAndamento, QStringLiteral("Sendo Preenchido"))}) {
        auto *amostra = new QLabel(abaStatus);
        amostra->setFixedSize(14, 14);
        amostra->setAutoFillBackground(true);
        QPalette p = amostra->palette();
        p.setColor(QPalette::Window, cor);
        amostra->setPalette(p);
        // Each legend entry takes two columns, the colour and its text, and there are two entries
        // per row: n = 3 puts the colour in column 2 and the text in column 3 of row 1.
        legenda->addWidget(amostra, n / 2, (n % 2) * 2);
        legenda->addWidget(new QLabel(texto, abaStatus), n / 2, (n % 2) * 2 + 1);
        ++n;
    }
    legenda->setColumnStretch(1, 1);
    legenda->setColumnStretch(3, 1);
    auto *ls = new QVBoxLayout(abaStatus);
    ls->addWidget(m_lstStatus, 1);
    ls->addLayout(legenda);
    m_abas->addTab(abaStatus, QStringLiteral("Geração de Arquivos"));

    auto *abaArquivos = new QWidget;
    auto *gbPad = caixa(QStringLiteral("PAD"), abaArquivos);
    m_lstPad = new QListWidget(gbPad);
    m_lstPad->setObjectName(QStringLiteral("lstPAD"));
    m_todosPad = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos."), gbPad);
    m_todosPad->setObjectName(QStringLiteral("chkTodosPAD"));
    auto *lpad = new QVBoxLayout(gbPad);
    lpad->addWidget(m_lstPad, 1);
    lpad->addWidget(m_todosPad);
    auto *gbMgs = caixa(QStringLiteral("MGS"), abaArquivos);
    m_lstMgs = new QListWidget(gbMgs);
    m_lstMgs->setObjectName(QStringLiteral("lstMGS"));
    m_todosMgs = new QCheckBox(QStringLiteral("Marcar/Desmarcar Todos."), gbMgs);
    m_todosMgs->setObjectName(QStringLiteral("chkTodosMGS"));
    auto *lmgs = new QVBoxLayout(gbMgs);
    lmgs->addWidget(m_lstMgs, 1);
    lmgs->addWidget(m_todosMgs);
    // The lists come from the file registry: an entry whose writer has not landed shows, but
    // cannot be checked.
    auto preenche = [](QListWidget *l, const QList<EntradaPAD> &entradas) {
        for (const EntradaPAD &e : entradas) {
            auto *it = new QListWidgetItem(e.nome, l);
            // The entry name is kept apart from the text shown; gerar and marcadas read it from
            // this role.
            it->setData(Qt::UserRole, e.nome);
            if (e.disponivel()) {
                it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                it->setCheckState(Qt::Unchecked);
            } else {
                // Without the checkable flag the mark-all methods pass over the item, so an entry
                // that cannot be generated does not get into a request.
                it->setFlags(Qt::NoItemFlags);
                it->setToolTip(QStringLiteral("Disponível em uma próxima versão"));
            }
        }
    };
    preenche(m_lstPad, TdmPAD::ListaPAD());
    preenche(m_lstMgs, TdmPAD::ListaMGS());
    auto *larq = new QHBoxLayout(abaArquivos);
    larq->addWidget(gbPad, 3);
    larq->addWidget(gbMgs, 2);
    m_abas->addTab(abaArquivos, QStringLiteral("Arquivos a Gerar"));

    m_abaErros = new QWidget;
    m_memo = new QPlainTextEdit(m_abaErros);
    m_memo->setObjectName(QStringLiteral("memoErros"));
    m_memo->setReadOnly(true);
    // The five columns follow the order in which mostraErros fills them and errosNaOrdemDaTela
    // reads them back, so all three have to change together.
    m_erros = new QStandardItemModel(0, 5, this);
    m_erros->setHorizontalHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Registro"), QStringLiteral("Problema"),
                                        QStringLiteral("Onde corrigir"), QStringLiteral("Verificação")});
    // Sorting happens in the proxy and leaves m_erros in the order received. Printing and saving
    // read through the proxy and so follow the order on the screen.
    m_ordenados = new QSortFilterProxyModel(this);
    m_ordenados->setSourceModel(m_erros);
    m_ordenados->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_grdErros = new QTableView(m_abaErros);
    m_grdErros->setObjectName(QStringLiteral("grdErros"));
    m_grdErros->setModel(m_ordenados);
    m_grdErros->setSortingEnabled(true);
    // setSortingEnabled sorts at once by the current header column, so this must come after it.
    // Column -1 restores the order in which the errors arrived until the user clicks a header.
    m_grdErros->sortByColumn(-1, Qt::AscendingOrder);
    m_grdErros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdErros->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdErros->setWordWrap(false); // one line per problem; the whole text in the hint and on paper
    m_grdErros->verticalHeader()->hide();
    m_grdErros->horizontalHeader()->setStretchLastSection(false);
    m_grdErros->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grdErros->horizontalHeader()->setMinimumSectionSize(50);
    m_imprimir = new QPushButton(QStringLiteral("&Imprimir"), m_abaErros);
    m_imprimir->setObjectName(QStringLiteral("btnImprimirErros"));
    m_salvar = new QPushButton(QStringLiteral("&Salvar"), m_abaErros);
    m_salvar->setObjectName(QStringLiteral("btnSalvarErros"));
    m_imprimir->setEnabled(false);
    m_salvar->setEnabled(false);
    connect(m_imprimir, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::imprimirErros);
    connect(m_salvar, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::salvarErros);
    auto *divisor = new QSplitter(Qt::Vertical, m_abaErros);
    divisor->addWidget(m_memo);
    divisor->addWidget(m_grdErros);
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 3);
    auto *be = new QHBoxLayout;
    be->addStretch(1);
    be->addWidget(m_imprimir);
    be->addWidget(m_salvar);
    auto *le = new QVBoxLayout(m_abaErros);
    le->addWidget(divisor, 1);
    le->addLayout(be);
    m_abas->addTab(m_abaErros, QStringLiteral("Erros"));
    // The tab stays hidden until mostraAbaErros has something to show.
    m_abas->setTabVisible(m_abas->indexOf(m_abaErros), false);

    for (const DefinicaoMapeamento &d : DefinicaoMapeamento::todas()) {
        // Created without a parent: addTab hands the page to the tab widget, which deletes it with
        // the rest of the window.
        auto *aba = new AbaMapeamento(d, dm.conexao());
        // Gives the tab a way to ask the form whether an entity or group code has been typed. When
        // it has not, the user is told and the focus goes to the mode choice.
        aba->validaEscolha = [this] {
            if (validaGerarPADPor()) return true;
            m_por->setFocus();
            return false;
        };
        m_abas->addTab(aba, d.aba);
        // Hidden until aoValidar has opened the tab for a valid entity or group.
        m_abas->setTabVisible(m_abas->indexOf(aba), false);
        m_mapas << aba;
    }

    // The choices scroll on a small screen instead of pushing the window past it.
    auto *coluna = new QWidget;
    coluna->setObjectName(QStringLiteral("pnlEscolhas"));
    esquerda->setContentsMargins(0, 0, 4, 0);
    // The layout was built without a parent; setting it here moves all the boxes of the left
    // column into this widget, which the scroll area then shows.
    coluna->setLayout(esquerda);
    auto *rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("rolEscolhas"));
    rolagem->setWidget(coluna);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is fixed because the horizontal bar is switched off; a narrower column would cut
    // its content with no way to reach it.
    rolagem->setFixedWidth(420);
    auto *corpo = new QHBoxLayout;
    corpo->addWidget(rolagem, 0);
    corpo->addWidget(m_abas, 1);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_titulo);
    auto *margem = new QVBoxLayout;
    margem->setContentsMargins(8, 6, 8, 6);
    margem->addLayout(corpo, 1);
    l->addLayout(margem, 1);
    resize(1100, 700);

    // The signals are connected after the combos are filled, so adding the first item does not
    // call handlers that need the rest of the window to exist.
    connect(m_mes, &QComboBox::currentIndexChanged, this, &TfrmGeraArquivoTXT::aoEscolherMes);
    connect(m_por, &QComboBox::currentIndexChanged, this, &TfrmGeraArquivoTXT::aoMudarModo);
    connect(m_empresa, &CampoEmpresa::empresaValidada, this, [this] { aoValidar(); });
    connect(m_empresa, &CampoEmpresa::empresaLimpa, this, &TfrmGeraArquivoTXT::aoLimpar);
    connect(m_grupo, &CampoGrupo::grupoValidado, this, [this] { aoValidar(); });
    connect(m_grupo, &CampoGrupo::grupoLimpo, this, &TfrmGeraArquivoTXT::aoLimpar);
    // clicked is emitted when the user acts, not when code calls setChecked. The two mark-all
    // boxes can therefore uncheck each other without calling back, but code that checks one must
    // also call its method, as abrir does.
    connect(m_todosPad, &QCheckBox::clicked, this, &TfrmGeraArquivoTXT::marcaTodosPAD);
    connect(m_todosMgs, &QCheckBox::clicked, this, &TfrmGeraArquivoTXT::marcaTodosMGS);
    connect(m_gerar, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::gerar);
    connect(m_cancelar, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::cancelar);
    connect(m_btnCaminhoAnt, &QToolButton::clicked, this, [this] {
        QFileDialog d(this, QStringLiteral("Pasta dos arquivos do ano anterior"), m_caminhoAnt->text());
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
        d.setOption(QFileDialog::DontUseNativeDialog);
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
        QString p = d.selectedFiles().first();
        // A separator is added to the folder chosen when it has none at the end.
        if (!p.endsWith(u'/') && !p.endsWith(u'\\')) p += u'/';
        m_caminhoAnt->setText(p);
    });
    for (AbaMapeamento *a : m_mapas) connect(a, &AbaMapeamento::edicaoMudou, this, [this] {
        // While a row is being edited the run does not start.
        m_gerar->setEnabled(!executando());
    });

    // Loads the saved choices and the parameters now that every widget exists.
    abrir();
}

TfrmGeraArquivoTXT::~TfrmGeraArquivoTXT()
{
    if (m_execucao) {
        // Never left running: it is stopped and waited for (answering what it asks meanwhile).
        m_execucao->solicitaParada();
        // Events must keep being processed because the worker may be waiting for an answer from
        // this thread; a plain wait would block both. Processing them can also run aoTerminar,
        // which sets m_execucao to null, so the pointer is tested again on each turn.
        while (m_execucao && m_execucao->isRunning()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            m_execucao->wait(20);
        }
    }
    // Null after a run that ended through aoTerminar, and deleting null does nothing.
    delete m_aguarde;
}

// Fills the form when it opens: title, saved folder and mode, parameters and destination. A
// failure in the client or parameter reading is shown and the opening goes on with what there is.
void TfrmGeraArquivoTXT::abrir()
{
    try {
        m_dm.abreCliente();
        m_exercicio = texto(m_dm.qrCliente().value(QStringLiteral("MEXER"))).trimmed();
    } catch (const std::exception &e) {
        // Without the client record, the exercise already held by the data module is used, so the
        // title and the month dates still have a year.
        m_exercicio = m_dm.Mexer;
        AppException(e);
    }
    m_titulo->setText(QStringLiteral("          S I A P C .::: ") + m_exercicio + QStringLiteral(" :::. "));

    TIniFile ini(arquivoIni());
    m_caminhoAnt->setText(ini.readString(kSecao, QStringLiteral("CAMINHO_ANT")));
    // Anything other than the group text, including a missing setting, selects the entity.
    m_por->setCurrentIndex(ini.readString(kSecao, QStringLiteral("GERAPADPOR")) == kGrupo ? 1 : 0);
    // Called directly because setCurrentIndex emits nothing when the index stays at 0, and the two
    // boxes would both remain visible.
    aoMudarModo();

    try {
        m_pad.CarregaParametros();
    } catch (const std::exception &e) {
        AppException(e);
    }
    // The new way starts with the prior-year controls hidden (F7 shows them); otherwise the
    // prior-year folder shows and the imports hide (F8).
    if (m_pad.ctx.param.FORMA_IMPORTA_ARQAUX.trimmed().toUpper() == u"N") teclaF7(true);
    else teclaF8();
    m_pasta->setText(m_pad.ctx.param.PATH_ARQUIVO_EXEC_UG);
    // With a destination defined, all the available PAD files start marked. setChecked does not
    // emit clicked, so the list is marked by calling the method.
    if (!m_pad.ctx.param.PATH_ARQUIVO_EXEC_UG.trimmed().isEmpty()) {
        m_todosPad->setChecked(true);
        marcaTodosPAD(true);
    } else {
        Mensagem(QStringLiteral("Atenção.! Caminho padrão para geração dos arquivos, não foi definido \rAcesse Menu Principal\\Configuração\\Parâmetros"));
    }
}

// Returns null for an unknown name. aoValidar uses the result without a check, so the names it
// asks for must remain in kOperacoes.
QPushButton *TfrmGeraArquivoTXT::botaoAnoAnterior(const QString &nome) const
{
    for (QPushButton *b : m_anoAnterior)
        if (b->objectName() == nome) return b;
    return nullptr;
}

// Finds a mapping tab by its table, or gives null when no definition has that table.
AbaMapeamento *TfrmGeraArquivoTXT::abaMapeamento(const QString &tabela) const
{
    for (AbaMapeamento *a : m_mapas)
        if (a->definicao().tabela == tabela) return a;
    return nullptr;
}

// True from the creation of the worker, even before start(), until its thread has finished. That
// closes the gap in which a second run could begin.
bool TfrmGeraArquivoTXT::executando() const { return m_execucao && !m_execucao->isFinished(); }

// Fills the period with the first and last day of the month in the exercise. No month chosen, or
// an exercise that is not a valid year, leaves the dates as they are.
void TfrmGeraArquivoTXT::aoEscolherMes()
{
    const int i = m_mes->currentIndex();
    if (i < 0) return;
    const int ano = m_exercicio.toInt();
    const QDate ini(ano, i + 1, 1);
    if (!ini.isValid()) return;
    m_de->setText(ini.toString(QStringLiteral("dd/MM/yyyy")));
    // daysInMonth takes leap years into account: February of 2024 ends on 29/02/2024.
    m_ate->setText(QDate(ano, i + 1, ini.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy")));
}

// Shows the box of the chosen mode, then opens the tabs for the code that box already holds or
// closes them if it has none. Each box keeps its own code, so switching back and forth loses
// nothing typed.
void TfrmGeraArquivoTXT::aoMudarModo()
{
    aoEscolherMes();
    const bool grupo = m_por->currentIndex() == 1;
    m_caixaEmpresa->setVisible(!grupo);
    m_caixaGrupo->setVisible(grupo);
    // The tabs show the rows of the entity or group of the mode chosen.
    const int codigo = grupo ? m_grupo->codigo() : m_empresa->codigo();
    // A code alone is not enough: the name beside it shows that it was found.
    if (codigo > 0 && !(grupo ? m_grupo->LBLGRUPO() : m_empresa->lblNome())->text().isEmpty()) aoValidar();
    else aoLimpar();
}

// Makes the chosen entity or group the current target: it stores the type and code, reopens every
// mapping tab for them and, in the new way, decides which import controls to show. avisa says
// whether the missing prior-year data is worth a message; the calls made after an operation pass
// false.
void TfrmGeraArquivoTXT::aoValidar(bool avisa)
{
    const bool grupo = m_por->currentIndex() == 1;
    const QString tipo = grupo ? QStringLiteral("G") : QStringLiteral("E");
    const int codigo = grupo ? m_grupo->codigo() : m_empresa->codigo();
    if (codigo <= 0) return;
    // Nothing to do when the target is the same and its tabs already show. Callers that need the
    // rows read again clear m_tipo first, which makes this test fail.
    if (tipo == m_tipo && codigo == m_codigo && !m_mapas.isEmpty() && m_abas->isTabVisible(m_abas->indexOf(m_mapas.first()))) return;
    // An open edit belongs to the previous target and is dropped before the tabs change to
    // another.
    for (AbaMapeamento *a : m_mapas)
        if (a->emEdicao()) a->cancelar();
    m_tipo = tipo;
    m_codigo = codigo;
    bool ok = true;
    // abre stands on the left of && so that each tab is opened even after one has failed; with ok
    // first, the remaining ones would be skipped.
    for (AbaMapeamento *a : m_mapas) ok = a->abre(tipo, codigo, m_exercicio.toInt()) && ok;
    if (!ok) {
        // One failure hides all the tabs. Since they are hidden, the early return above does not
        // apply and validating the same code again makes a new attempt.
        for (AbaMapeamento *a : m_mapas) m_abas->setTabVisible(m_abas->indexOf(a), false);
        const QString m = QStringLiteral("Ocorreu erro na abertura dos arquivos auxiliares!");
        Mensagem(m);
        m_memo->appendPlainText(m);
        return;
    }
    // Every tab shows, also an empty one: its first row can be typed here.
    for (AbaMapeamento *a : m_mapas) m_abas->setTabVisible(m_abas->indexOf(a), true);

    // The new way (prior-year data from the tables): the imports show while there is nothing to keep.
    if (m_pad.ctx.param.FORMA_IMPORTA_ARQAUX.trimmed().toUpper() != u"N") return;
    QList<int> n;
    try {
        // Positions 0 to 4 are the prior-year files in the order of kRotulosAnt; the positions
        // from 5 on are the auxiliary registers.
        n = pad::GetQtdeRegistrosAnt(m_dm.conexao(), m_tipo, m_codigo);
    } catch (const std::exception &e) {
        AppException(e);
        return;
    }
    bool cadastrosVazios = true;
    // The result stays true only while each register count is zero, so a single filled register
    // keeps the button from being shown here.
    for (int k = 5; k < n.size(); ++k) cadastrosVazios = cadastrosVazios && n[k] == 0;
    if (cadastrosVazios) botaoAnoAnterior(QStringLiteral("btnArqAuxAnt"))->setVisible(true);
    if (n.value(0) == 0 && n.value(1) == 0 && n.value(3) == 0 && n.value(4) == 0) m_gbArqAnt->setVisible(true);
    // isHidden tells whether the button itself was hidden, while isVisible would also be false
    // before the window first appears, as happens when abrir gets here.
    if (!botaoAnoAnterior(QStringLiteral("btnCarregarArquivoAnoAnt"))->isHidden()) MostrarQtdeRegistrosAnt();
    if (avisa && n.value(0) + n.value(1) + n.value(2) + n.value(3) + n.value(4) == 0)
        Mensagem(QStringLiteral("A configuração no parâmetro, para geração dos arquivos auxiliares esta como (N)ova \r"
                                "porém não há dados importados nas tabelas de movimentos anteriores"));
}

// Forgets the target and closes its tabs. With m_codigo at 0 and m_tipo empty, the counts are not
// queried and the next validation opens everything again.
void TfrmGeraArquivoTXT::aoLimpar()
{
    m_tipo.clear();
    m_codigo = 0;
    for (AbaMapeamento *a : m_mapas) {
        a->fecha();
        m_abas->setTabVisible(m_abas->indexOf(a), false);
    }
}

// Marks or unmarks the available PAD files. PAD and MGS exclude each other at the mark-all level,
// so marking all here unmarks all there.
void TfrmGeraArquivoTXT::marcaTodosPAD(bool marca)
{
    for (int i = 0; i < m_lstPad->count(); ++i) {
        QListWidgetItem *it = m_lstPad->item(i);
        if (it->flags() & Qt::ItemIsUserCheckable) it->setCheckState(marca ? Qt::Checked : Qt::Unchecked);
    }
    if (marca && m_todosMgs->isChecked()) {
        m_todosMgs->setChecked(false);
        // Called by hand because setChecked does not emit clicked. It passes false, so the method
        // does not come back to clear the PAD list, though its notice is shown.
        marcaTodosMGS(false);
    }
}

// The counterpart for the MGS list, with a notice on each call. It clears the PAD items itself
// instead of calling marcaTodosPAD.
void TfrmGeraArquivoTXT::marcaTodosMGS(bool marca)
{
    Mensagem(QStringLiteral("A partir de 2024 os arquivos do MGS são os mesmos do PAD. Para o próximo ano, a opção MGS não existirá mais pois "
                            "deverá ser utilizados os arquivos do PAD."));
    for (int i = 0; i < m_lstMgs->count(); ++i) {
        QListWidgetItem *it = m_lstMgs->item(i);
        if (it->flags() & Qt::ItemIsUserCheckable) it->setCheckState(marca ? Qt::Checked : Qt::Unchecked);
    }
    if (marca && m_todosPad->isChecked()) {
        m_todosPad->setChecked(false);
        for (int i = 0; i < m_lstPad->count(); ++i)
            if (m_lstPad->item(i)->flags() & Qt::ItemIsUserCheckable) m_lstPad->item(i)->setCheckState(Qt::Unchecked);
    }
}

// Checks that a code was typed for the current mode, not that it exists; preparaOperacaoAnt adds
// that check for the operations that touch stored rows. The message also goes to the memo, so it
// can be read later.
bool TfrmGeraArquivoTXT::validaGerarPADPor()
{
    const bool grupo = m_por->currentIndex() == 1;
    const QString codigo = grupo ? m_grupo->edgrupo()->text().trimmed() : m_empresa->edEmpresa()->text().trimmed();
    if (!codigo.isEmpty()) return true;
    const QString m = grupo ? QStringLiteral("Informe o Grupo de Entidade Contábil!") : QStringLiteral("Informe a Entidade Contábil!");
    Mensagem(m);
    m_memo->appendPlainText(m);
    return false;
}

bool TfrmGeraArquivoTXT::algumPainelAberto() const
{
    for (AbaMapeamento *a : m_mapas)
        if (a->emEdicao()) return true;
    return false;
}

// Saves the prior-year folder and the mode, both when a run starts and when the window closes.
// abrir reads the same two keys.
void TfrmGeraArquivoTXT::gravaIni()
{
    try {
        TIniFile ini(arquivoIni());
        ini.writeString(kSecao, QStringLiteral("CAMINHO_ANT"), m_caminhoAnt->text());
        ini.writeString(kSecao, QStringLiteral("GERAPADPOR"), m_por->currentText());
    } catch (const std::exception &) {
        // A settings file that cannot be written never stops the work.
    }
}

// Switches the form between idle and running. The mapping tabs are blocked during a run so that
// their rows do not change while files are being made from them.
void TfrmGeraArquivoTXT::defineExecutando(bool sim)
{
    m_gerar->setEnabled(!sim);
    m_cancelar->setEnabled(sim);
    for (AbaMapeamento *a : m_mapas) a->defineBloqueio(sim);
    for (QPushButton *b : m_anoAnterior)
        if (!b->toolTip().startsWith(QStringLiteral("Disponível"))) b->setEnabled(!sim);
}

// Builds the request from the screen, clears the results of the run before, connects the worker's
// signals and starts it. It returns at once; the outcome arrives in aoTerminar. Dates and codes
// are passed as typed, without being checked here.
void TfrmGeraArquivoTXT::gerar()
{
    if (executando()) return;
    if (algumPainelAberto()) {
        Mensagem(kEmEdicao, TipoMensagem::Aviso);
        return;
    }
    PedidoPAD p;
    p.por = m_por->currentIndex() == 1 ? GeraPadPor::Grupo : GeraPadPor::Entidade;
    p.codigo = p.por == GeraPadPor::Grupo ? m_grupo->edgrupo()->text() : m_empresa->edEmpresa()->text();
    // The combo counts from 0 and the request from 1: index 2 is sent as 3, March, and no choice
    // as 0.
    p.mes = m_mes->currentIndex() >= 0 ? m_mes->currentIndex() + 1 : 0;
    p.dtIni = lerData(m_de->text());
    p.dtFim = lerData(m_ate->text());
    for (int i = 0; i < m_lstPad->count(); ++i)
        if (m_lstPad->item(i)->checkState() == Qt::Checked) p.pad << m_lstPad->item(i)->data(Qt::UserRole).toString();
    for (int i = 0; i < m_lstMgs->count(); ++i)
        if (m_lstMgs->item(i)->checkState() == Qt::Checked) p.mgs << m_lstMgs->item(i)->data(Qt::UserRole).toString();
    p.pastaAnterior = m_caminhoAnt->text();
    gravaIni();

    m_memo->clear();
    // Removing the rows keeps the header labels, which clear() would drop.
    m_erros->removeRows(0, m_erros->rowCount());
    m_imprimir->setEnabled(false);
    m_salvar->setEnabled(false);
    m_lstStatus->clear();
    m_pbGeral->setRange(0, 1);
    m_pbGeral->setValue(0);
    m_pbArquivo->setRange(0, 1);
    m_pbArquivo->setValue(0);
    m_status->clear();
    m_arquivoAtual.clear();

    // The worker is given the program folder, the user and the request, not m_dm itself: a Qt
    // database connection belongs to the thread that created it.
    m_execucao = new ExecucaoPAD(m_dm.pastaPrograma(), m_dm.usuario, p, this);
    // This form is the receiver, so Qt delivers signals emitted in the worker thread to the form's
    // thread, and the lambda may touch the widgets.
    connect(m_execucao, &ExecucaoPAD::aguarde, this, [this](const QString &t) {
        m_status->setText(t);
        if (m_aguarde) m_aguarde->janela()->defineMensagem(t);
        static const QString prefixo = QStringLiteral("Gerando arquivo: ");
        // The message text itself tells when a new file begins: "Gerando arquivo: X.TXT..." leaves
        // X.TXT after the prefix and the dots are removed. A change in that wording at the sender
        // would stop the status list from growing.
        if (t.startsWith(prefixo)) {
            // The file before is done; this one is being filled.
            m_arquivoAtual = t.mid(prefixo.size()).remove(QStringLiteral("...")).trimmed();
            auto *it = new QListWidgetItem(m_arquivoAtual + QStringLiteral(" - Sendo Preenchido"), m_lstStatus);
            it->setData(Qt::UserRole, m_arquivoAtual);
            it->setBackground(kCorAndamento);
            m_pbArquivo->setRange(0, 1);
            m_pbArquivo->setValue(0);
        }
    });
    connect(m_execucao, &ExecucaoPAD::progressoGeral, this, [this](int pos, int max) {
        // A maximum of 0 would turn the bar into a busy indicator, and setValue ignores a value
        // outside the range. Position 5 of 0 is therefore shown as 1 of 1.
        m_pbGeral->setRange(0, qMax(max, 1));
        m_pbGeral->setValue(qMin(pos, qMax(max, 1)));
    });
    connect(m_execucao, &ExecucaoPAD::progressoArquivo, this, [this](int gravados, int lidos) {
        m_pbArquivo->setRange(0, qMax(lidos, 1));
        m_pbArquivo->setValue(qMin(gravados, qMax(lidos, 1)));
        if (m_aguarde) {
            m_aguarde->janela()->defineProgresso(gravados, lidos);
            // Until the first file is announced there is no name to show, so the wait window keeps
            // the message it has.
            if (!m_arquivoAtual.isEmpty())
                m_aguarde->janela()->defineMensagem(QStringLiteral("Gerando arquivo: %1...\n%2 de %3 registros")
                                                        .arg(m_arquivoAtual, QLocale().toString(gravados), QLocale().toString(lidos)));
        }
    });
    connect(m_execucao, &QThread::finished, this, &TfrmGeraArquivoTXT::aoTerminar);
    // The wait window exists from here until aoTerminar deletes it, and the handlers above test
    // the pointer before using it.
    m_aguarde = new AguardeEscopo(QStringLiteral("..."), true);
    defineExecutando(true);
    emit execucaoIniciada(m_execucao);
    // Started last, with the signals connected, the form locked and listeners told, so that
    // nothing the worker emits is missed.
    m_execucao->start();
}

// Asks the worker to stop and returns without waiting; the run ends later through aoTerminar. The
// button is disabled so the request is made once.
void TfrmGeraArquivoTXT::cancelar()
{
    if (!executando()) return;
    m_execucao->solicitaParada();
    m_cancelar->setEnabled(false);
    m_status->setText(QStringLiteral("Interrompendo..."));
}

// Runs when the thread has finished, whatever the outcome. It releases the wait window, unlocks
// the form, copies the results and then shows the failure, the refusal or the errors; a successful
// run closes the program.
void TfrmGeraArquivoTXT::aoTerminar()
{
    ExecucaoPAD *e = m_execucao;
    if (!e) return;
    delete m_aguarde;
    m_aguarde = nullptr;
    // Cleared before anything else is shown, so executando() is already false while messages are
    // open, and the waiting loop in the destructor can end.
    m_execucao = nullptr;
    // finished is emitted from the thread just before it ends; waiting makes sure that it is over
    // before its results are read and the object is released.
    e->wait();
    defineExecutando(false);
    for (QProgressBar *b : {m_pbGeral, m_pbArquivo}) {
        b->setRange(0, 1);
        b->setValue(0);
    }
    m_status->clear();
    // The new way starts with the prior-year controls hidden (F7 shows them); otherwise the
    // prior-year folder shows and the imports hide (F8).
    if (m_pad.ctx.param.FORMA_IMPORTA_ARQAUX.trimmed().toUpper() == u"N") teclaF7(true);
    else teclaF8();
    m_pasta->setText(m_pad.ctx.param.PATH_ARQUIVO_EXEC_UG);

    // Results are copied into the form because the worker is released below, while printing and
    // the status list go on using them.
    m_resultado = e->resultado;
    m_gerados = e->gerados;
    m_ultimosErros = e->erros;
    for (const QString &l : e->memoErros) m_memo->appendPlainText(l);
    preencheStatus(e->erros);
    const std::exception_ptr falha = e->falha;
    // Read now, because execucaoTerminada below lets closeEvent continue.
    const bool fechando = m_fechando;
    e->deleteLater();

    if (falha) {
        m_resultado = ResultadoPAD::Recusado;
        try {
            // An exception caught in the worker is carried over as a pointer and thrown again
            // here, where it can be shown to the user. The last handler covers what does not
            // derive from std::exception.
            std::rethrow_exception(falha);
        } catch (const std::exception &x) {
            AppException(x);
        } catch (...) {
            AppException(ErroApp(QStringLiteral("Erro inesperado.")));
        }
    } else if (m_resultado == ResultadoPAD::Recusado) {
        // A refusal without any text in the memo does not open the error tab, which would be
        // empty.
        if (!m_memo->toPlainText().isEmpty()) mostraAbaErros();
    } else if (m_resultado == ResultadoPAD::ComErros) {
        mostraErros(m_ultimosErros);
        mostraAbaErros();
    }
    // Sent after the results are in place: closeEvent may be waiting for it in its own event loop.
    emit execucaoTerminada();
    // A success ends the program, except when the user is already closing this window.
    if (!falha && m_resultado == ResultadoPAD::Sucesso && !fechando) EncerraPrograma();
}

// Replaces the lines added during the run with the final state of each file generated. An error
// outweighs the record count, so a file with errors and no records is shown as incorrect.
void TfrmGeraArquivoTXT::preencheStatus(const QList<ErroPAD> &erros)
{
    m_lstStatus->clear();
    for (const QString &caminho : m_gerados) {
        const QString nome = QFileInfo(caminho).fileName();
        bool comErro = false;
        // The file name must be followed by a space in the error's ID. This keeps a name from
        // matching a longer one that merely begins with it.
        for (const ErroPAD &x : erros)
            if (x.ID.startsWith(nome + u' ')) comErro = true;
        // A count of 0 marks the file as having no information. An unknown count, -1, does not,
        // and such a file is listed as generated.
        const int n = registrosDoArquivo(caminho);
        auto *it = new QListWidgetItem(m_lstStatus);
        it->setData(Qt::UserRole, nome);
        if (comErro) {
            it->setText(nome + QStringLiteral(" - Dados incorretos no arquivo"));
            it->setBackground(kCorErro);
        } else if (n == 0) {
            it->setText(nome + QStringLiteral(" - Nenhuma Informação Encontrada"));
            it->setBackground(kCorVazio);
        } else {
            it->setText(nome + QStringLiteral(" - Gerado com Sucesso"));
            it->setBackground(kCorOk);
        }
    }
}

// Fills the error table and enables printing and saving when there is at least one error.
void TfrmGeraArquivoTXT::mostraErros(const QList<ErroPAD> &erros)
{
    m_erros->removeRows(0, m_erros->rowCount());
    for (const ErroPAD &x : erros) {
        QList<QStandardItem *> linha;
        for (const QString &t : {x.TIPO, x.ID, x.ERRO, x.SOLUCAO, x.SEQ}) {
            auto *it = new QStandardItem(t.trimmed());
            // The table does not wrap its lines, so the hint is where a long text can be read in
            // full.
            it->setToolTip(t.trimmed());
            linha << it;
        }
        m_erros->appendRow(linha);
    }
    m_grdErros->setColumnWidth(0, 100);
    m_grdErros->setColumnWidth(1, 230);
    m_grdErros->setColumnWidth(2, 300);
    m_grdErros->setColumnWidth(3, 520);
    m_grdErros->setColumnWidth(4, 70);
    m_imprimir->setEnabled(!erros.isEmpty());
    m_salvar->setEnabled(!erros.isEmpty());
}

void TfrmGeraArquivoTXT::mostraAbaErros()
{
    const int i = m_abas->indexOf(m_abaErros);
    m_abas->setTabVisible(i, true);
    m_abas->setCurrentIndex(i);
    m_abaErros->setFocus();
}

namespace {
// What the listing shows, in the order of the table on the screen.
QList<ErroPAD> errosNaOrdemDaTela(const QSortFilterProxyModel *m)
{
    // Rows are read through the sorting proxy, so a table sorted by its second column is printed
    // and saved in that order too.
    QList<ErroPAD> r;
    for (int i = 0; i < m->rowCount(); ++i) {
        ErroPAD e;
        e.TIPO = m->index(i, 0).data().toString();
        e.ID = m->index(i, 1).data().toString();
        e.ERRO = m->index(i, 2).data().toString();
        e.SOLUCAO = m->index(i, 3).data().toString();
        e.SEQ = m->index(i, 4).data().toString();
        r << e;
    }
    return r;
}
}

// Builds the report in memory for both printing and saving, without touching the screen or the
// disk. The header labels and the detail fields must use the same horizontal positions to stay
// aligned.
rel::Relatorio RelatorioErrosPAD(const QList<ErroPAD> &erros, const QString &entidade, const QString &periodo)
{
    using namespace rel;
    Relatorio r;
    r.titulo = QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO SAGRES");
    // A slash cannot be part of a file name, so 01/03/2024 becomes 01-03-2024. simplified() also
    // removes repeated spaces left by an empty name.
    r.nomeArquivo = QStringLiteral("Erros SIAPC %1 %2").arg(entidade, periodo).simplified().replace(u'/', u'-');
    r.layout.orientacao = Orientacao::Paisagem;
    // Read after the orientation is set, so that the width is that of the landscape page.
    const double w = r.layout.larguraUtil();
    // The first three columns take 28 + 62 + 80 = 170 and the solution gets the rest of the width.
    const double wTipo = 28, wId = 62, wErro = 80, wSol = w - wTipo - wId - wErro;
    Banda cab(18);
    cab << Elemento::rotulo(QRectF(0, 0, w, 6), r.titulo, Alinhamento::Centro).negrito().tamanho(11);
    cab << Elemento::rotulo(QRectF(0, 7, w, 5), QStringLiteral("%1    %2").arg(entidade, periodo), Alinhamento::Centro).tamanho(9);
    cab << Elemento::pagina(QRectF(w - 40, 0, 40, 5)).tamanho(7);
    cab << Elemento::traco(QLineF(0, 16, w, 16));
    r.cabecalhoPagina = cab;

    Secao s;
    s.dados = Tabela({QStringLiteral("TIPO"), QStringLiteral("ID"), QStringLiteral("ERRO"), QStringLiteral("SOLUCAO")});
    for (const ErroPAD &e : erros) s.dados.adiciona({Valor(e.TIPO), Valor(e.ID), Valor(e.ERRO), Valor(e.SOLUCAO)});
    Banda colunas(6);
    double x = 0;
    for (const auto &[titulo, largura] : {qMakePair(QStringLiteral("Tipo"), wTipo), qMakePair(QStringLiteral("Registro"), wId),
                                          qMakePair(QStringLiteral("Erro:"), wErro), qMakePair(QStringLiteral("Solução:"), wSol)}) {
        // x advances by the full width of each column, giving 0, 28, 90 and 170, while the label
        // is 1 narrower to leave a gap before the next.
        colunas << Elemento::rotulo(QRectF(x, 0.5, largura - 1, 5), titulo).negrito();
        x += largura;
    }
    colunas << Elemento::traco(QLineF(0, 5.8, w, 5.8));
    s.cabecalhoColunas = colunas;
    Banda det(5);
    det << Elemento::campo(QRectF(0, 0.5, wTipo - 1, 4), QStringLiteral("TIPO")).quebrando();
    // Starts at 28, and the next two fields at 90 and 170, as the headings above do. The field
    // names have to equal the column names of the table s.dados.
    det << Elemento::campo(QRectF(wTipo, 0.5, wId - 1, 4), QStringLiteral("ID")).quebrando();
    det << Elemento::campo(QRectF(wTipo + wId, 0.5, wErro - 1, 4), QStringLiteral("ERRO")).quebrando();
    det << Elemento::campo(QRectF(wTipo + wId + wErro, 0.5, wSol, 4), QStringLiteral("SOLUCAO")).quebrando();
    s.detalhe = det;
    Banda rod(6);
    rod << Elemento::traco(QLineF(0, 0.5, w, 0.5));
    rod << Elemento::rotulo(QRectF(0, 1, w, 4), QStringLiteral("%1 problema(s)").arg(erros.size())).negrito();
    s.rodape = rod;
    r.secoes << s;
    return r;
}

void TfrmGeraArquivoTXT::imprimirErros()
{
    try {
        const QString entidade = m_por->currentIndex() == 1 ? QStringLiteral("Grupo %1 - %2").arg(m_grupo->edgrupo()->text(), m_grupo->LBLGRUPO()->text())
                                                            : QStringLiteral("Entidade %1 - %2").arg(m_empresa->edEmpresa()->text(), m_empresa->lblNome()->text());
        rel::ImprimirRelatorio(RelatorioErrosPAD(errosNaOrdemDaTela(m_ordenados), entidade, m_de->text() + QStringLiteral(" a ") + m_ate->text()), this);
    } catch (const std::exception &e) {
        AppException(e);
    }
}

// Builds the report, asks for a file and writes it as PDF or spreadsheet. The format comes from
// the chosen filter or from an .xlsx ending typed by the user.
void TfrmGeraArquivoTXT::salvarErros()
{
    const QString entidade = m_por->currentIndex() == 1 ? QStringLiteral("Grupo %1 - %2").arg(m_grupo->edgrupo()->text(), m_grupo->LBLGRUPO()->text())
                                                        : QStringLiteral("Entidade %1 - %2").arg(m_empresa->edEmpresa()->text(), m_empresa->lblNome()->text());
    const rel::Relatorio r = RelatorioErrosPAD(errosNaOrdemDaTela(m_ordenados), entidade, m_de->text() + QStringLiteral(" a ") + m_ate->text());
    QFileDialog d(this, QStringLiteral("Salvar a lista de erros"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setNameFilters({QStringLiteral("PDF (*.pdf)"), QStringLiteral("Planilha (*.xlsx)")});
    d.selectFile(r.nomeArquivo + QStringLiteral(".pdf"));
    // Changing the filter puts the suggested name back with the matching ending. The lambda holds
    // d and r by reference, which works because both live until after exec() returns.
    connect(&d, &QFileDialog::filterSelected, &d, [&d, &r](const QString &f) {
        d.selectFile(r.nomeArquivo + (f.contains(QStringLiteral("xlsx")) ? QStringLiteral(".xlsx") : QStringLiteral(".pdf")));
    });
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    QString arquivo = d.selectedFiles().first();
    const bool planilha = d.selectedNameFilter().contains(QStringLiteral("xlsx")) || arquivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
    // Adds the ending when it is missing: "lista" with the PDF filter becomes lista.pdf, and
    // "lista.xlsx" is kept and written as a spreadsheet even with that filter.
    if (!arquivo.endsWith(planilha ? QStringLiteral(".xlsx") : QStringLiteral(".pdf"), Qt::CaseInsensitive))
        arquivo += planilha ? QStringLiteral(".xlsx") : QStringLiteral(".pdf");
    try {
        // Called before the export, so an exception here means that no exporter is started.
        SaidaSegura::confere(arquivo, planilha ? SaidaSegura::Tipo::Planilha : SaidaSegura::Tipo::Pdf);
        if (planilha) rel::exportaXlsx(r, arquivo);
        else rel::exportaPdf(r, arquivo);
        Mensagem(QStringLiteral("Lista de erros gravada em \"%1\".").arg(arquivo));
    } catch (const std::exception &e) {
        AppException(e);
    }
}

// Opens the window of a prior-year operation for the current entity or group and waits for it to
// close. It refuses to start during a run, with a mapping row in edition or without a code.
void TfrmGeraArquivoTXT::abreOperacao(const QString &classe)
{
    if (executando()) return;
    if (algumPainelAberto()) {
        Mensagem(kEmEdicao, TipoMensagem::Aviso);
        return;
    }
    if (!validaGerarPADPor()) return;
    const Janelas::Fabrica f = Janelas::fabrica(classe);
    if (!f) return;
    // What the operation works on, for its window to read.
    setProperty("TipoEntidade", m_por->currentIndex() == 1 ? QStringLiteral("G") : QStringLiteral("E"));
    // Set as dynamic properties of this form, which is passed to the factory as parent, so they
    // must be in place before the window is created.
    setProperty("CodGrpEnt", m_por->currentIndex() == 1 ? m_grupo->codigo() : m_empresa->codigo());
    setProperty("CaminhoTXTAnt", m_caminhoAnt->text());
    // QPointer becomes null if the window deletes itself while open, and the delete below then has
    // no effect.
    QPointer<QWidget> w = f(m_dm, this);
    if (auto *d = qobject_cast<QDialog *>(w.data())) d->exec();
    delete w.data();
    // An import may have brought mapping rows.
    m_tipo.clear();
    // With m_tipo empty the early return of aoValidar does not apply, so the tabs read their rows
    // again even though the target is the same.
    aoValidar(false);
}

// ---- prior-year controls and operations

void TfrmGeraArquivoTXT::escolheBVMOVANT(QPushButton *botao, const QString &classe)
{
    // Asks whether to export the movements of the current exercise or to open the window that
    // creates the file. Exporting is done here, in this thread, under a wait window.
    if (executando()) return;
    QMessageBox caixa(this);
    caixa.setWindowTitle(QStringLiteral("Escolha a Opção : ") + botao->text());
    caixa.setText(QStringLiteral("O que fazer ? "));
    caixa.setIcon(QMessageBox::Question);
    QPushButton *exportar = caixa.addButton(QStringLiteral("&Exportar Arquivo : ") + m_exercicio, QMessageBox::AcceptRole);
    QPushButton *criar = caixa.addButton(QStringLiteral("&Criar Arquivo"), QMessageBox::AcceptRole);
    QPushButton *cancelar = caixa.addButton(QStringLiteral("&Cancelar"), QMessageBox::RejectRole);
    caixa.setEscapeButton(cancelar);
    // Enter and Escape both cancel, so a key pressed by accident starts nothing.
    caixa.setDefaultButton(cancelar);
    caixa.setMinimumWidth(450);
    criar->setEnabled(bool(Janelas::fabrica(classe)));
    caixa.exec();
    if (caixa.clickedButton() == criar) {
        abreOperacao(classe);
        return;
    }
    // Covers the cancel button and the closing of the box.
    if (caixa.clickedButton() != exportar) return;

    if (!preparaOperacaoAnt()) return;
    PedidoPAD p;
    p.por = m_por->currentIndex() == 1 ? GeraPadPor::Grupo : GeraPadPor::Entidade;
    p.codigo = QString::number(m_codigo);
    p.pastaDestino = m_pasta->text();
    // A separate TdmPAD loads its own parameters and collects its own messages, leaving m_pad as
    // the form uses it.
    TdmPAD exportacao(m_dm);
    ResultadoPAD r = ResultadoPAD::Recusado;
    {
        // The wait window lasts until the end of this block, so it is gone before the refusal
        // messages are shown.
        AguardeEscopo aguarde(QStringLiteral("Gerando arquivo: BVMOVANT_%1.TXT...").arg(m_exercicio));
        try {
            exportacao.CarregaParametros();
            r = exportacao.ExportaBVMOVANTExercicio(p);
        } catch (const std::exception &e) {
            AppException(e);
            return;
        }
    }
    if (r == ResultadoPAD::Recusado) {
        for (const QString &m : exportacao.memoErros) m_memo->appendPlainText(m);
        mostraAbaErros();
    }
}

// Shows the prior-year controls, or hides them and leaves the hint when called at opening. In both
// cases the title gets the previous year, 2023 for the exercise 2024, and the counts return to
// zero.
void TfrmGeraArquivoTXT::teclaF7(bool abertura)
{
    // At the opening in the new way (data from the tables) they stay hidden until asked for.
    const bool mostra = !abertura;
    m_gbArqAnt->setVisible(mostra);
    for (QPushButton *b : m_anoAnterior) b->setVisible(mostra);
    m_gbQtdeAnt->setVisible(mostra);
    m_dicaF7->setVisible(!mostra);
    m_gbQtdeAnt->setTitle(QStringLiteral("Arquivos principais do exercício anterior : %1").arg(m_exercicio.toInt() - 1));
    for (int k = 0; k < m_qtdeAnt.size(); ++k) m_qtdeAnt[k]->setText(QString::fromLatin1(kRotulosAnt[k]) + QStringLiteral(" - 0 Registro(s)"));
    // Comes after the visibility is set, because the count is skipped while its box is hidden.
    MostrarQtdeRegistrosAnt();
}

// Hides the buttons and the counts and shows the hint. The folder box is left as it is, visible or
// not.
void TfrmGeraArquivoTXT::teclaF8()
{
    for (QPushButton *b : m_anoAnterior) b->setVisible(false);
    m_gbQtdeAnt->setVisible(false);
    m_dicaF7->setVisible(true);
}

// Refreshes the five counts for the current target. It queries nothing while the box is hidden or
// no target is set, so it can be called freely.
void TfrmGeraArquivoTXT::MostrarQtdeRegistrosAnt()
{
    if (m_gbQtdeAnt->isHidden() || m_tipo.isEmpty() || m_codigo <= 0) return;
    try {
        const QList<int> n = pad::GetQtdeRegistrosAnt(m_dm.conexao(), m_tipo, m_codigo);
        // The query returns more counts than there are labels, so the loop stops at the shorter of
        // the two lists.
        for (int k = 0; k < m_qtdeAnt.size() && k < n.size(); ++k)
            m_qtdeAnt[k]->setText(QStringLiteral("%1 - %2 Registro(s)").arg(QString::fromLatin1(kRotulosAnt[k])).arg(n[k]));
    } catch (const std::exception &e) {
        AppException(e);
    }
}

// Keeps the entries that are checked in the PAD list, in the order of the list received and not
// that of the screen. The MGS list has no part in it.
QStringList TfrmGeraArquivoTXT::marcadas(const QStringList &entradas) const
{
    QStringList r;
    for (const QString &e : entradas)
        for (int i = 0; i < m_lstPad->count(); ++i) {
            const QListWidgetItem *it = m_lstPad->item(i);
            if (it->data(Qt::UserRole).toString() == e && it->checkState() == Qt::Checked) r << e;
        }
    return r;
}

// Describes the target by code and name for the confirmation questions, so the user sees whose
// rows will be changed.
QString TfrmGeraArquivoTXT::paraQuem() const
{
    if (m_por->currentIndex() == 1)
        return QStringLiteral("o grupo de entidade = %1 - %2").arg(m_grupo->edgrupo()->text().trimmed(), m_grupo->LBLGRUPO()->text().trimmed());
    return QStringLiteral("a entidade = %1 - %2").arg(m_empresa->edEmpresa()->text().trimmed(), m_empresa->lblNome()->text().trimmed());
}

// Common gate for the operations on prior-year rows: no run in progress, a code typed and its name
// found. When it returns true, m_tipo and m_codigo identify the target the operation will use.
bool TfrmGeraArquivoTXT::preparaOperacaoAnt()
{
    if (executando()) return false;
    if (!validaGerarPADPor()) return false;
    // The code typed must be a known entity or group (its name shows), so the rows touched are its own.
    aoValidar();
    if (m_codigo <= 0 || (m_por->currentIndex() == 1 ? m_grupo->LBLGRUPO() : m_empresa->lblNome())->text().trimmed().isEmpty()) {
        Mensagem(m_por->currentIndex() == 1 ? QStringLiteral("Grupo de Entidade não encontrado!") : QStringLiteral("Entidade não encontrada!"),
                 TipoMensagem::Aviso);
        return false;
    }
    return true;
}

// Checks that the prior-year folder is filled in and exists; otherwise it explains the problem and
// returns the focus to the field.
bool TfrmGeraArquivoTXT::confereCaminhoAnt()
{
    QString pasta = m_caminhoAnt->text().trimmed();
    QString m;
    if (pasta.isEmpty()) {
        m = QStringLiteral("Diretório dos arquivos auxiliares não informado \r** Informe o diretório dos arquivos auxiliares para prosseguir **");
    } else {
        while (pasta.size() > 1 && (pasta.endsWith(u'/') || pasta.endsWith(u'\\'))) pasta.chop(1);
        // The separators at the end were removed for this test, with a lone "/" kept because it is
        // the root. The field itself keeps what the user typed.
        if (!QFileInfo(pasta).isDir())
            m = QStringLiteral("Diretório %1não encontrado ou inacessível! \r** Verifique o diretório dos arquivos auxiliares para prosseguir **")
                    .arg(QDir::toNativeSeparators(pasta));
    }
    if (m.isEmpty()) return true;
    Mensagem(m, TipoMensagem::Aviso);
    m_caminhoAnt->setFocus();
    return false;
}

// Imports the given entries for the current target and reports the result. Callers run
// preparaOperacaoAnt and confereCaminhoAnt first, since the code and the folder are taken as they
// are.
void TfrmGeraArquivoTXT::importa(const QStringList &entradas, const QString &aguarde, const QString &sucesso)
{
    pad::PedidoImportacao p;
    p.por = m_por->currentIndex() == 1 ? GeraPadPor::Grupo : GeraPadPor::Entidade;
    p.codigo = QString::number(m_codigo);
    p.pasta = m_caminhoAnt->text();
    p.arquivos = entradas;
    pad::ResultadoImportacao r;
    {
        AguardeEscopo espera(aguarde);
        try {
            r = pad::ImportaArquivos(m_dm, p);
        } catch (const std::exception &e) {
            AppException(e);
            return;
        }
    }
    if (r.situacao == pad::SituacaoImportacao::Recusada) return; // the reason was shown
    QStringList falhas;
    for (const pad::ImportacaoArquivo &a : r.arquivos) {
        for (const QString &x : a.avisos) m_memo->appendPlainText(x);
        // A file that was saved or left out is not a failure, though its notices have already gone
        // to the memo.
        if (a.gravado || a.omitido) continue;
        QStringList linhas;
        if (!a.mensagem.isEmpty()) linhas << a.mensagem;
        for (const pad::ProblemaArquivo &x : a.problemas) linhas << x.descricao();
        for (const QString &l : linhas) m_memo->appendPlainText(l);
        // The message box shows ten lines per file and the memo receives all of them: with 14
        // problems the box lists 10 and says that 4 more are in the error tab.
        const int mostradas = 10;
        // Names the first source file, or the entry itself when no source is recorded.
        QString t = QStringLiteral("Arquivo %1 recusado, nada foi gravado em %2:\r").arg(a.fontes.value(0, a.entrada), a.tabela) +
                    QStringList(linhas.mid(0, mostradas)).join(u'\r');
        if (linhas.size() > mostradas) t += QStringLiteral("\r... e mais %1 problema(s), listados na aba de erros.").arg(linhas.size() - mostradas);
        falhas << t;
    }
    // One refused file is enough to replace the success message, even if others were saved.
    if (!falhas.isEmpty()) {
        Mensagem(falhas.join(QStringLiteral("\r\r")), TipoMensagem::Aviso);
        mostraAbaErros();
        return;
    }
    Mensagem(sucesso);
}

void TfrmGeraArquivoTXT::importaAuxiliares()
{
    // Reloading the tabs at the end cancels an edit in progress, so the import does not start
    // while there is one.
    if (algumPainelAberto()) {
        Mensagem(kEmEdicao, TipoMensagem::Aviso);
        return;
    }
    // The target is checked before the folder, and a failure in the first skips the second, so the
    // user gets one message at a time.
    if (!preparaOperacaoAnt() || !confereCaminhoAnt()) return;
    const QStringList entradas = marcadas(pad::EntradasCadastros());
    if (entradas.isEmpty()) {
        Mensagem(QStringLiteral("Marque na lista de arquivos do PAD os cadastros a importar (ORGAO, UNIORCAM, FUNCAO, SUBFUNC, PROGRAMA, "
                                "PROJATIV, RUBRICA)."),
                 TipoMensagem::Aviso);
        return;
    }
    const QString t = QStringLiteral("Confirma importar os arquivos auxiliares \r\rFUNCAO.TXT   \rORGAO.TXT    \rPROGRAMA.TXT \rPROJATIV.TXT \r"
                                     "RUBRICA.TXT  \rSUBFUNC.TXT  \rUNIORCAM.TXT \r\rdo diretório : %1\r\rpara %2 ? ")
                          .arg(m_caminhoAnt->text().trimmed(), paraQuem());
    if (!MensagemRespostaNao(t)) {
        Mensagem(QStringLiteral("Operação cancelada pelo usuário"), TipoMensagem::Aviso);
        return;
    }
    importa(entradas, QStringLiteral("Aguarde..importando arquivos auxiliares"), QStringLiteral("Arquivos auxiliares carregados com sucesso!"));
    // The mapping tabs show the rows brought in.
    m_tipo.clear();
    aoValidar(false);
}

// Imports the prior-year files marked in the PAD list, after a confirmation that names the files,
// the folder and the target. It does not reload the mapping tabs, only the counts.
void TfrmGeraArquivoTXT::importaAnoAnterior()
{
    if (!preparaOperacaoAnt() || !confereCaminhoAnt()) return;
    const QStringList entradas = marcadas(pad::EntradasAnteriores());
    if (entradas.isEmpty()) {
        Mensagem(QStringLiteral("Marque na lista de arquivos do PAD os arquivos do ano anterior a importar (BREC_ANT, REC_ANT, BRUB_ANT, "
                                "BVER_ANT, BVMOVANT)."),
                 TipoMensagem::Aviso);
        return;
    }
    int tipoEntidade = 0;
    try {
        tipoEntidade = pad::TipoEntidadeAnt(m_dm.conexao(), m_tipo, m_codigo);
    } catch (const std::exception &e) {
        AppException(e);
        return;
    }
    const QString anterior = QString::number(m_exercicio.toInt() - 1);
    // A type of 2 leaves the two revenue files out of the question. The type affects just this
    // text; the entries imported are the marked ones.
    QString lista = tipoEntidade == 2 ? QString() : QStringLiteral("BREC_ANT.TXT \rREC_ANT.TXT  \r");
    // The movement file carries the previous year in its name: BVMOVANT_2023.TXT for the exercise
    // 2024.
    lista += QStringLiteral("BRUB_ANT.TXT \rBVER_ANT.TXT \rBVMOVANT_%1.TXT \r").arg(anterior);
    const QString t = QStringLiteral("Confirma importar os arquivos do ano anterior \r\r%1\rdo diretório : %2\r\rpara %3 ? ")
                          .arg(lista, m_caminhoAnt->text().trimmed(), paraQuem());
    if (!MensagemRespostaNao(t)) {
        Mensagem(QStringLiteral("Operação cancelada pelo usuário"), TipoMensagem::Aviso);
        return;
    }
    importa(entradas, QStringLiteral("Aguarde..importando arquivos do ano anterior"), QStringLiteral("Arquivos do ano anterior importados com sucesso!"));
    MostrarQtdeRegistrosAnt();
}

// Deletes the prior-year rows of the current target after a confirmation. Neither the marks in the
// list nor the folder matter here, so they are not checked.
void TfrmGeraArquivoTXT::limpaRegistrosAnt()
{
    if (!preparaOperacaoAnt()) return;
    int tipoEntidade = 0;
    try {
        tipoEntidade = pad::TipoEntidadeAnt(m_dm.conexao(), m_tipo, m_codigo);
    } catch (const std::exception &e) {
        AppException(e);
        return;
    }
    QString lista = tipoEntidade == 2 ? QString() : QStringLiteral("BREC_ANT.TXT \rREC_ANT.TXT  \r");
    lista += QStringLiteral("BRUB_ANT.TXT \rBVER_ANT.TXT \rBVMOVANT.TXT \r");
    const QString t = QStringLiteral("Confirma excluir os arquivos do ano anterior \r\r%1para %2 ? ").arg(lista, paraQuem());
    if (!MensagemRespostaNao(t)) {
        Mensagem(QStringLiteral("Operação cancelada pelo usuário"), TipoMensagem::Aviso);
        return;
    }
    try {
        // Unlike in the import, the type is also passed on to the operation itself.
        pad::ExcluiArquivosANT(m_dm.conexao(), m_tipo, m_codigo, tipoEntidade);
    } catch (const ErroBanco &e) {
        Mensagem(e.mensagem(), TipoMensagem::Aviso);
        return;
    } catch (const std::exception &e) {
        AppException(e);
        return;
    }
    Mensagem(QStringLiteral("Arquivos auxiliares do ano anterior excluidos com sucesso!"));
    // Reads the counts again so that the labels show what is left in the tables.
    MostrarQtdeRegistrosAnt();
}


void TfrmGeraArquivoTXT::closeEvent(QCloseEvent *e)
{
    if (executando()) {
        if (!MensagemResposta(QStringLiteral("A geração dos arquivos está em andamento.\rDeseja interrompê-la e fechar a janela?"))) {
            e->ignore();
            return;
        }
        // Tells aoTerminar that the window is closing, so a run that still ends in success does
        // not end the program.
        m_fechando = true;
        m_execucao->solicitaParada();
        QEventLoop espera;
        connect(this, &TfrmGeraArquivoTXT::execucaoTerminada, &espera, &QEventLoop::quit);
        // The window has to stay alive until aoTerminar has finished with it, so the closing waits
        // in a local event loop. The state is checked again because a run already over would give
        // the loop nothing to wait for.
        if (executando()) espera.exec();
    }
    // Edits left open in the mapping tabs are discarded, not saved.
    for (AbaMapeamento *a : m_mapas)
        if (a->emEdicao()) a->cancelar();
    gravaIni();
    TForm<QWidget>::closeEvent(e);
}

// In the two date fields and the prior-year folder, Enter and Down move to the next field and Up
// to the previous one. Returning true consumes the key, so Enter there does not reach any other
// handler.
bool TfrmGeraArquivoTXT::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && (o == m_de || o == m_ate || o == m_caminhoAnt)) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return TForm<QWidget>::eventFilter(o, e);
}
