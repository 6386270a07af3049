/*
 * Builds the export window and carries a run from the typed choices to the result lists. The
 * constructor lays out and connects the widgets; the first show fills them from the preferences
 * file and the database. gerarArquivos checks the code, packs the choices into a PedidoLicitacon
 * and starts a background job with its own TdmLicitacon, which leaves its results in m_saida.
 * aoTerminar answers the job's end signal, reads m_saida and updates buttons, tabs and lists.
 * m_saida is shared by both sides, so it is reset before the start and read after the end; m_lc
 * serves the window for parameters, report and unlocking.
 */
#include "frmgeraarquivotxtlicitacon.h"
#include "campos.h"
#include "conexao.h"
#include "frmselecaolicit.h"
#include "imprimir.h"
#include "inifile.h"
#include "interacao.h"
#include "preferencias.h"
#include "segundoplano.h"
#include "tdm.h"
#include "trataerros.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString Secao = QStringLiteral("VOLMA");
// Both texts serve as combo entry and as saved preference: modoGrupo and showEvent compare with
// ModoGrupo. If that text changes, a choice saved under the old one falls back to the entity mode.
const QString ModoEntidade = QStringLiteral("ENTIDADE");
const QString ModoGrupo = QStringLiteral("GRUPO DE ENTIDADE");

QLabel *faixaTitulo(QWidget *pai)
{
    auto *l = new QLabel(QStringLiteral("L I C I T A C O N"), pai);
    l->setObjectName(QStringLiteral("lblTitulo"));
    l->setIndent(12);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    l->setFont(f);
    l->setMinimumHeight(40);
    // A label leaves its background unpainted by default; without this the white text would stand
    // on the window's own colour.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(18, 52, 96));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

// The icon comes from the parent's style, so pai must not be null.
QPushButton *botao(const QString &texto, const QString &nome, QStyle::StandardPixmap icone, QWidget *pai)
{
    auto *b = new QPushButton(pai->style()->standardIcon(icone), texto, pai);
    b->setObjectName(nome);
    b->setMinimumSize(150, 34);
    return b;
}
}

TfrmGeraArquivoTXTLicitaCon::TfrmGeraArquivoTXTLicitaCon(Tdm &dm, QWidget *pai)
    : TForm<QWidget>(pai), m_dm(dm), m_lc(std::make_unique<TdmLicitacon>(dm)), m_trabalho(new TrabalhoSegundoPlano(dm, this))
{
    setObjectName(QStringLiteral("frmGeraArquivoTXTLicitaCon"));
    setWindowTitle(QStringLiteral("Gerar Arquivos para o LICITACON"));
    m_titulo = faixaTitulo(this);

    // Settings band: folder, end date, mode and the entity or the group.
    auto *gPasta = new QGroupBox(QStringLiteral(" Salvar Arquivos do LicitaCon em: "), this);
    m_caminho = new QLineEdit(gPasta);
    m_caminho->setObjectName(QStringLiteral("edCaminho"));
    m_caminho->setMinimumWidth(360);
    m_abrir = new QToolButton(gPasta);
    m_abrir->setObjectName(QStringLiteral("btnAbrir"));
    m_abrir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_abrir->setToolTip(QStringLiteral("Escolher a pasta"));
    auto *hp = new QHBoxLayout(gPasta);
    hp->addWidget(m_caminho, 1);
    hp->addWidget(m_abrir);

    auto *gData = new QGroupBox(QStringLiteral("Data"), this);
    m_fim = new QDateEdit(gData);
    m_fim->setObjectName(QStringLiteral("editfim"));
    m_fim->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_fim->setCalendarPopup(true);
    m_fim->setDate(QDate::currentDate());
    auto *hd = new QHBoxLayout(gData);
    hd->addWidget(m_fim);

    auto *gPor = new QGroupBox(QStringLiteral("Gerar LICITACON por:"), this);
    m_por = new QComboBox(gPor);
    m_por->setObjectName(QStringLiteral("cbGeraLicitaconPor"));
    m_por->addItems({ModoEntidade, ModoGrupo});
    m_pnlEntidade = new QGroupBox(QStringLiteral("Entidade"), gPor);
    m_pnlEntidade->setObjectName(QStringLiteral("pnlEntidade"));
    m_empresa = new CampoEmpresa(VarianteCampo::Exportacao, m_pnlEntidade);
    m_empresa->defineConexao(&dm.conexao());
    (new QHBoxLayout(m_pnlEntidade))->addWidget(m_empresa);
    m_pnlGrupo = new QGroupBox(QStringLiteral("Grupo de Entidade"), gPor);
    m_pnlGrupo->setObjectName(QStringLiteral("pnlGrupo"));
    m_grupo = new CampoGrupo(m_pnlGrupo);
    m_grupo->defineConexao(&dm.conexao());
    (new QHBoxLayout(m_pnlGrupo))->addWidget(m_grupo);
    auto *vPor = new QVBoxLayout(gPor);
    vPor->addWidget(m_por);
    vPor->addWidget(m_pnlEntidade);
    vPor->addWidget(m_pnlGrupo);

    auto *linha1 = new QHBoxLayout;
    linha1->addWidget(gPasta, 3);
    linha1->addWidget(gData, 1);

    // Body: the problems, and the files the run wrote.
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pcPaginas"));
    m_tsErro = new QWidget(m_paginas);
    m_tsErro->setObjectName(QStringLiteral("tsErro"));
    m_mErro = new QPlainTextEdit(m_tsErro);
    m_mErro->setObjectName(QStringLiteral("mErro"));
    m_mErro->setReadOnly(true);
    m_mErro->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    (new QVBoxLayout(m_tsErro))->addWidget(m_mErro);
    m_tsArquivos = new QWidget(m_paginas);
    m_tsArquivos->setObjectName(QStringLiteral("tsArquivos"));
    m_arquivos = new QListWidget(m_tsArquivos);
    m_arquivos->setObjectName(QStringLiteral("lstArquivos"));
    (new QVBoxLayout(m_tsArquivos))->addWidget(m_arquivos);
    m_paginas->addTab(m_tsErro, QStringLiteral("Erros"));
    m_paginas->addTab(m_tsArquivos, QStringLiteral("Arquivos"));
    // Tabs 0 and 1 follow the order of the addTab calls above. Both stay hidden until a run has
    // something to show in them.
    m_paginas->setTabVisible(0, false);
    m_paginas->setTabVisible(1, false);

    // Button band.
    m_gerar = botao(QStringLiteral("Gerar Arquivos"), QStringLiteral("btnGeraArq"), QStyle::SP_DialogSaveButton, this);
    m_visualizar = botao(QStringLiteral("Imprimir Erros"), QStringLiteral("btnVisualizar"), QStyle::SP_FileDialogDetailedView, this);
    m_parar = botao(QStringLiteral("Cancelar"), QStringLiteral("BitParar"), QStyle::SP_BrowserStop, this);
    m_liberar = botao(QStringLiteral("Liberar Licitação/Contrato"), QStringLiteral("btnLiberar"), QStyle::SP_DialogResetButton, this);
    m_liberar->setMinimumWidth(220);
    m_parar->setEnabled(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_gerar);
    botoes->addWidget(m_visualizar);
    botoes->addWidget(m_parar);
    botoes->addWidget(m_liberar);
    botoes->addStretch(1);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 8, 12, 8);
    corpo->setSpacing(8);
    corpo->addLayout(linha1);
    corpo->addWidget(gPor);
    corpo->addWidget(m_paginas, 1);
    corpo->addLayout(botoes);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_titulo);
    l->addLayout(corpo, 1);

    // Tab order: top to bottom, then the buttons left to right.
    setTabOrder(m_caminho, m_abrir);
    setTabOrder(m_abrir, m_fim);
    setTabOrder(m_fim, m_por);
    // The entity field and the group field are both in the chain. Qt skips hidden widgets when
    // tabbing, so one order serves both modes.
    setTabOrder(m_por, m_empresa->edEmpresa());
    setTabOrder(m_empresa->edEmpresa(), m_grupo->edgrupo());
    setTabOrder(m_grupo->edgrupo(), m_paginas);
    setTabOrder(m_paginas, m_gerar);
    setTabOrder(m_gerar, m_visualizar);
    setTabOrder(m_visualizar, m_parar);
    setTabOrder(m_parar, m_liberar);

    connect(m_abrir, &QToolButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::escolhePasta);
    connect(m_por, &QComboBox::currentIndexChanged, this, &TfrmGeraArquivoTXTLicitaCon::aoMudarModo);
    connect(m_gerar, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::gerarArquivos);
    connect(m_visualizar, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::imprimirErros);
    connect(m_parar, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::cancelar);
    connect(m_liberar, &QPushButton::clicked, this, &TfrmGeraArquivoTXTLicitaCon::liberar);
    connect(m_trabalho, &TrabalhoSegundoPlano::terminou, this, &TfrmGeraArquivoTXTLicitaCon::aoTerminar);
    // addItems selected the first entry before the signal was connected, so the panels have to be
    // matched to the starting mode by hand.
    aoMudarModo();
}

// The job writes into m_saida. As a child object it would be deleted only by the base class
// destructor, after the members of this class are gone, so it has to end here, while m_saida still
// exists.
TfrmGeraArquivoTXTLicitaCon::~TfrmGeraArquivoTXTLicitaCon()
{
    // A run still going is stopped (and waited for) before its window goes.
    delete m_trabalho;
}

bool TfrmGeraArquivoTXTLicitaCon::modoGrupo() const { return m_por->currentText() == ModoGrupo; }

// A widget that is not one of the pages has index -1 and counts as not visible.
bool TfrmGeraArquivoTXTLicitaCon::tabVisivel(QWidget *pagina) const
{
    const int i = m_paginas->indexOf(pagina);
    return i >= 0 && m_paginas->isTabVisible(i);
}

void TfrmGeraArquivoTXTLicitaCon::showEvent(QShowEvent *e)
{
    TForm<QWidget>::showEvent(e);
    // Loading happens at the first show only, so hiding and showing the window again keeps what
    // the user typed. The flag is set before the work, so a failed load is not repeated either.
    if (m_aberta) return;
    m_aberta = true;
    try {
        m_dm.abreCliente();
        m_dm.Mexer = texto(m_dm.qrCliente().value(QStringLiteral("MEXER"))).trimmed();
        m_titulo->setText(QStringLiteral("L I C I T A C O N .::: ") + m_dm.Mexer + QStringLiteral(" :::."));

        TIniFile ini(ArquivoPreferenciasUsuario());
        m_caminho->setText(ini.readString(Secao, chavePasta()));
        // With the combo's signals held, the panels are updated once, by the call below, whether
        // or not the index changes. A missing or unknown saved value gives index 0, the entity
        // mode.
        const QSignalBlocker b(m_por);
        m_por->setCurrentIndex(ini.readString(Secao, chaveModo()) == ModoGrupo ? 1 : 0);
        aoMudarModo();

        // Fills LICANO and CONTRATO_PAD in m_lc's state, from where gerarArquivos copies them into
        // each run.
        m_lc->CarregaParametros();
    } catch (const std::exception &erro) {
        AppException(erro);
    }
    // Kept outside the try, so that a failed load still leaves today's date and the focus on the
    // folder.
    m_fim->setDate(QDate::currentDate());
    m_caminho->setFocus();
}

// Called from closeEvent alone: the choices are saved when the window closes, not at each run.
void TfrmGeraArquivoTXTLicitaCon::gravaPreferencias()
{
    try {
        TIniFile ini(ArquivoPreferenciasUsuario());
        ini.writeString(Secao, chaveModo(), m_por->currentText());
        ini.writeString(Secao, chavePasta(), m_caminho->text());
    } catch (const std::exception &) {
        // keeping the choices never bothers the user
    }
}

void TfrmGeraArquivoTXTLicitaCon::closeEvent(QCloseEvent *e)
{
    if (m_trabalho->emAndamento()) {
        // Closing while the files are written stops the run; the window goes once it stopped.
        m_fecharAoTerminar = true;
        // This only asks for the stop, so the close is refused for now. When the job has ended,
        // aoTerminar sees m_fecharAoTerminar and calls close(), which comes back through this
        // method.
        m_trabalho->solicitaParada();
        e->ignore();
        return;
    }
    gravaPreferencias();
    TForm<QWidget>::closeEvent(e);
}

// Hiding a panel leaves its field's text alone, so switching the mode back brings the earlier code
// back too.
void TfrmGeraArquivoTXTLicitaCon::aoMudarModo()
{
    const bool grupo = modoGrupo();
    m_pnlEntidade->setVisible(!grupo);
    m_pnlGrupo->setVisible(grupo);
}

void TfrmGeraArquivoTXTLicitaCon::escolhePasta()
{
    const QString pasta = QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione a pasta"), m_caminho->text());
    // An empty result means the dialog was cancelled; the folder already typed stays.
    if (pasta.isEmpty()) return;
    QString v = QDir::toNativeSeparators(pasta);
    // The path gets one closing separator: on Windows "C:/saida" becomes "C:\saida\", while the
    // root "C:/" already ends in one and is left as it is.
    if (!v.endsWith(QDir::separator())) v += QDir::separator();
    m_caminho->setText(v);
}

// The page must be one of the tabs. Nothing in the window hides a tab again, so one revealed by a
// run is still there in the next.
void TfrmGeraArquivoTXTLicitaCon::mostraPagina(QWidget *pagina)
{
    const int i = m_paginas->indexOf(pagina);
    m_paginas->setTabVisible(i, true);
    m_paginas->setCurrentIndex(i);
}

void TfrmGeraArquivoTXTLicitaCon::emExecucao(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(m_caminho), static_cast<QWidget *>(m_abrir), static_cast<QWidget *>(m_fim),
                       static_cast<QWidget *>(m_por), static_cast<QWidget *>(m_empresa), static_cast<QWidget *>(m_grupo),
                       static_cast<QWidget *>(m_visualizar), static_cast<QWidget *>(m_liberar)})
        w->setEnabled(!sim);
    // The button is switched off here but not back on: whether another run is possible depends on
    // the result, which aoTerminar knows.
    if (sim) m_gerar->setEnabled(false);
    m_parar->setEnabled(sim);
    // The button that had the focus has just been disabled, so the focus goes to the one control
    // useful during a run.
    if (sim) m_parar->setFocus();
}

void TfrmGeraArquivoTXTLicitaCon::gerarArquivos()
{
    // The slot is public and can be called without the button, so a running job is checked here as
    // well.
    if (m_trabalho->emAndamento()) return;
    m_mErro->clear();
    const bool grupo = modoGrupo();
    QLineEdit *ed = grupo ? m_grupo->edgrupo() : m_empresa->edEmpresa();
    const QString cod = ed->text().trimmed();
    bool existe = false;
    try {
        bool ok = false;
        const int n = cod.toInt(&ok);
        // Text that is not a whole number, such as "12a" or an empty field, skips the query and
        // ends in the same "not found" message as an unknown code. A database error leaves through
        // the catch and shows its own message instead.
        if (ok)
            existe = m_dm.conexao()
                         .escalar(grupo ? QStringLiteral("SELECT GRUPO FROM TABEMPGRUPO WHERE GRUPO = ?")
                                        : QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ?"),
                                  {n})
                         .isValid();
    } catch (const std::exception &erro) {
        AppException(erro);
        return;
    }
    if (!existe) {
        Mensagem(grupo ? QStringLiteral("Grupo não encontrada.") : QStringLiteral("Entidade não encontrada."), TipoMensagem::Informacao);
        ed->setFocus();
        return;
    }

    PedidoLicitacon p;
    p.por = grupo ? LicitaconPor::Grupo : LicitaconPor::Entidade;
    p.codigo = ed->text();
    p.dataFim = m_fim->date().toString(QStringLiteral("dd/MM/yyyy"));
    p.pasta = m_caminho->text();
    // The job's own TdmLicitacon does not call CarregaParametros, so the two values read when the
    // window opened are taken here, on the window's side, and handed over.
    const QString licano = m_lc->ctx.LICANO, contrato = m_lc->ctx.CONTRATO_PAD;

    // If the new run throws early, aoTerminar must not find the lists of the previous one.
    m_saida = Saida{};
    emExecucao(true);
    // The request and the two strings are captured by value because this function's locals may be
    // gone when the job runs. Only m_saida is reached through the window, and the destructor ends
    // the job before that goes.
    m_trabalho->inicia(
        [this, p, licano, contrato](Tdm &dm) {
            TdmLicitacon lc(dm);
            lc.ctx.LICANO = licano;
            lc.ctx.CONTRATO_PAD = contrato;
            auto copia = [&] {
                m_saida.memo = lc.memoErros;
                m_saida.gerados = lc.gerados;
                m_saida.documentos = lc.documentos;
                m_saida.faltantes = lc.faltantes;
                m_saida.licitacoes = lc.licitacoesMarcadas;
                m_saida.contratos = lc.contratosMarcados;
                m_saida.pasta = lc.ctx.CaminhoTXT;
            };
            // The results are copied on both ways out: problems collected before an exception
            // still reach the window, and the exception then goes on to be read from
            // m_trabalho->erro().
            try {
                m_saida.resultado = lc.GerarArquivos(p);
            } catch (...) {
                copia();
                throw;
            }
            copia();
        },
        QStringLiteral("Verificando os dados..."));
}

void TfrmGeraArquivoTXTLicitaCon::aoTerminar()
{
    emExecucao(false);
    const bool falhou = m_trabalho->erro() != nullptr;
    // After an exception m_saida.resultado still holds its initial Recusado, since the assignment
    // was never reached. The run is reported as Cancelado instead, so that it does not look like a
    // refused check.
    m_resultado = falhou ? ResultadoLicitacon::Cancelado : m_saida.resultado;
    m_lc->memoErros = m_saida.memo;
    if (falhou) {
        try {
            // Rethrowing the stored exception on this side allows it to be caught by type and
            // shown to the user.
            std::rethrow_exception(m_trabalho->erro());
        } catch (const std::exception &e) {
            AppException(e);
        } catch (...) {
        }
    }

    const bool gerou = !falhou && (m_resultado == ResultadoLicitacon::Sucesso || m_resultado == ResultadoLicitacon::ComErros
                                   || m_resultado == ResultadoLicitacon::Incompleto);
    // After files were written "Gerar Arquivos" stays off until the window is opened again; a
    // refused, stopped or failed run leaves it on for another try.
    m_gerar->setEnabled(!gerou);
    // With no problems the box stays empty, as gerarArquivos cleared it before the start.
    if (!m_saida.memo.isEmpty()) m_mErro->setPlainText(m_saida.memo.join(u'\n'));
    if (m_resultado == ResultadoLicitacon::Recusado && !falhou) {
        mostraPagina(m_tsErro);
        m_mErro->setFocus();
    }
    if (gerou) {
        m_visualizar->setVisible(!m_saida.memo.isEmpty());
        m_arquivos->clear();
        m_arquivos->addItem(QStringLiteral("Pasta: ") + QDir::toNativeSeparators(m_saida.pasta));
        for (const QString &f : m_saida.gerados) m_arquivos->addItem(QStringLiteral("Gerado: ") + QFileInfo(f).fileName());
        for (const QString &f : m_saida.documentos) m_arquivos->addItem(QStringLiteral("Documento: ") + QFileInfo(f).fileName());
        for (const QString &f : m_saida.faltantes) m_arquivos->addItem(QStringLiteral("Não gerado (não disponível nesta versão): ") + f);
        m_arquivos->addItem(QStringLiteral("Licitações marcadas como enviadas: %1; contratos: %2.").arg(m_saida.licitacoes).arg(m_saida.contratos));
        // The file list becomes reachable even when the problem tab is the one brought to the
        // front.
        m_paginas->setTabVisible(m_paginas->indexOf(m_tsArquivos), true);
        // The problems come first: the final message sends the user to them.
        mostraPagina(m_saida.memo.isEmpty() ? m_tsArquivos : m_tsErro);
    }
    if (m_fecharAoTerminar) {
        // The flag is cleared first, so that one close request leads to one close() call.
        m_fecharAoTerminar = false;
        close();
    }
}

// Only asks for the stop; the controls are released when the job's end reaches aoTerminar.
void TfrmGeraArquivoTXTLicitaCon::cancelar()
{
    if (m_trabalho->emAndamento()) m_trabalho->solicitaParada();
}

void TfrmGeraArquivoTXTLicitaCon::imprimirErros()
{
    if (m_mErro->toPlainText().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Nenhum Erro foi Encontrado."), TipoMensagem::Informacao);
        return;
    }
    try {
        // The report is built from the text in the box, one problem for each line. Lines wrapped
        // on screen are not split, because toPlainText returns real line breaks only.
        m_lc->memoErros = m_mErro->toPlainText().split(u'\n');
        ImprimirRelatorio(m_lc->ImprimirErro(), this);
    } catch (const std::exception &erro) {
        AppException(erro);
    }
}

void TfrmGeraArquivoTXTLicitaCon::liberar()
{
    if (m_trabalho->emAndamento()) return;
    const bool grupo = modoGrupo();
    QLineEdit *ed = grupo ? m_grupo->edgrupo() : m_empresa->edEmpresa();
    if (ed->text().trimmed().isEmpty()) {
        Mensagem(grupo ? QStringLiteral("Informe o Grupo de Entidade Contábil!") : QStringLiteral("Informe a Entidade Contábil!"),
                 TipoMensagem::Informacao);
        ed->setFocus();
        return;
    }
    QList<int> empresas;
    try {
        PedidoLicitacon p;
        p.por = grupo ? LicitaconPor::Grupo : LicitaconPor::Entidade;
        p.codigo = ed->text();
        p.dataFim = m_fim->date().toString(QStringLiteral("dd/MM/yyyy"));
        p.pasta = m_caminho->text();
        // The answer is ignored because a problem that prevents an export, for instance with the
        // folder, need not prevent unlocking. If the check leaves no entities, the typed code
        // serves in entity mode; a group code cannot stand in for its members, so that list stays
        // empty.
        m_lc->TEM_ERRO(p); // for the run state only
        empresas = m_lc->ctx.empresas;
        if (empresas.isEmpty() && !grupo) empresas = {ed->text().trimmed().toInt()};
    } catch (const std::exception &erro) {
        AppException(erro);
        return;
    }
    TFrmSelecaoLicit janela(m_dm, empresas, this);
    janela.exec();
}
