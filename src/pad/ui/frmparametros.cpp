/*
 * Edits parameter rows through a dialog: TParametros holds one current row and the edits show a
 * copy of it. The first showing fills the selector and loads the general row; mostraLinha copies
 * the row into the edits and recolheLinha copies the edits back. Every change of row or
 * confirmation has to collect the edits first, because loading and saving work on the row and not
 * on the widgets. m_indiceAtual remembers which selector item the loaded row belongs to, so a
 * refused change can be undone. Closing by reject drops what is still unsaved.
 */
#include "frmparametros.h"
#include "conexao.h"
#include "interacao.h"
#include "trataerros.h"
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Limits both the typing length of the path edits and the check in pastaParaCampo. The two must
// agree, since QLineEdit::setText silently cuts a text longer than its maximum length.
constexpr int kMaxCaminho = 255;

QLabel *faixaTitulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QStringLiteral("lblTitulo"));
    l->setIndent(12);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    l->setFont(f);
    l->setMinimumHeight(36);
    // A label does not paint its own background by default; without this the Window colour set
    // below would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(18, 52, 96));
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

QLineEdit *edicao(const QString &coluna, int tamanho, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    // The object name is "ed" plus the column name, which is the name campo() searches for.
    // Changing the prefix here means changing it there.
    e->setObjectName(QStringLiteral("ed") + coluna);
    e->setMaxLength(tamanho);
    return e;
}

// A one-letter flag: only the letters offered, always in upper case.
QLineEdit *edicaoLetra(const QString &coluna, const QString &letras, QWidget *pai)
{
    QLineEdit *e = edicao(coluna, 1, pai);
    e->setFixedWidth(40);
    e->setAlignment(Qt::AlignCenter);
    // For the letters "RC" the pattern becomes "[RCrc]?": lower case is accepted so that it can be
    // turned into upper case below, and the "?" lets the field be emptied.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[%1]?").arg(letras + letras.toLower())), e));
    // textEdited is emitted for typing and not for setText, so replacing the text here does not
    // call this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        if (t != t.toUpper()) e->setText(t.toUpper());
    });
    return e;
}

QLabel *rotulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setWordWrap(true);
    return l;
}
}

// Builds the widgets and connects them, but loads no data: that waits for showEvent. The dialog
// and m_param work on the caller's connection, which must outlive the dialog.
TFrmParametros::TFrmParametros(Conexao &c, QWidget *pai) : DialogoVolma(pai), m_c(c), m_param(c)
{
    setObjectName(QStringLiteral("FrmParametros"));
    setWindowTitle(QStringLiteral("Parâmetros"));

    m_seletor = new QComboBox(this);
    m_seletor->setObjectName(QStringLiteral("cbEmpresa"));
    m_seletor->setMinimumWidth(480);

    // The general row's fields.
    m_geral = new QWidget(this);
    m_geral->setObjectName(QStringLiteral("pnlGeral"));
    auto *g = new QGridLayout(m_geral);
    g->setContentsMargins(0, 0, 0, 0);
    g->setColumnStretch(0, 1);
    int linha = 0;
    // Captures linha by reference, so each call takes the next grid row and the order of the calls
    // is the order on the screen. The third column is filled just when there is an example label
    // or a help button.
    auto linhaCampo = [&](const QString &texto, QLineEdit *ed, QWidget *extra = nullptr) {
        g->addWidget(rotulo(texto, m_geral), linha, 0);
        g->addWidget(ed, linha, 1);
        if (extra) g->addWidget(extra, linha, 2);
        ++linha;
    };
    m_ctaDisp = edicaoLetra(QStringLiteral("CTA_DISP"), QStringLiteral("RC"), m_geral);
    linhaCampo(QStringLiteral("Disponibilidade da conta, utilize (R) para conta reduzida ou C para Conta Completa"), m_ctaDisp);
    m_cadRelac = edicaoLetra(QStringLiteral("CAD_RELAC_FICHA"), QStringLiteral("SN"), m_geral);
    linhaCampo(QStringLiteral("Unidade orçamentária vinculada á ficha ? Utilize (S) para Sim ou (N) para Não"), m_cadRelac);
    m_rubZeros = edicao(QStringLiteral("RUBZEROS"), 10, m_geral);
    m_rubZeros->setFixedWidth(120);
    linhaCampo(QStringLiteral("Máscara da rubrica da despesa"), m_rubZeros, new QLabel(QStringLiteral("Exemplo : 000"), m_geral));
    m_licAno = edicao(QStringLiteral("LICANO"), 4, m_geral);
    m_licAno->setFixedWidth(120);
    // Accepts zero to four digits, so an empty or partial year such as "20" can be typed and
    // confirmed; no range is checked here.
    m_licAno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_licAno));
    linhaCampo(QStringLiteral("Ano da licitação para geração do LICITACON a partir de"), m_licAno,
               new QLabel(QStringLiteral("Exemplo : 2019"), m_geral));
    m_municipio = edicao(QStringLiteral("MUNICIPIO"), 50, m_geral);
    m_municipio->setMinimumWidth(320);
    // The municipality's edit spans two columns, which linhaCampo cannot do, so this row is placed
    // by hand and advances linha itself.
    g->addWidget(rotulo(QStringLiteral("Nome do Município"), m_geral), linha, 0);
    g->addWidget(m_municipio, linha++, 1, 1, 2);
    m_formaImporta = edicaoLetra(QStringLiteral("FORMA_IMPORTA_ARQAUX"), QStringLiteral("AN"), m_geral);
    auto *ajuda = new QToolButton(m_geral);
    ajuda->setObjectName(QStringLiteral("btnAjuda"));
    ajuda->setText(QStringLiteral("?"));
    ajuda->setToolTip(QStringLiteral("Ajuda"));
    connect(ajuda, &QToolButton::clicked, this, &TFrmParametros::ajudaFormaImportacao);
    linhaCampo(QStringLiteral("Arquivos auxiliares importação, utilize (A) forma antiga ou (N) para forma nova"), m_formaImporta, ajuda);

    // Each path uses two grid rows: the label across all three columns, then the edit with its
    // folder button. It shares linha with linhaCampo and returns the edit for the caller to keep.
    auto caminho = [&](const QString &coluna, const QString &texto, const QString &nomeBotao) {
        QLineEdit *ed = edicao(coluna, kMaxCaminho, m_geral);
        auto *b = new QToolButton(m_geral);
        b->setObjectName(nomeBotao);
        b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        b->setToolTip(QStringLiteral("Escolher a pasta"));
        // The edit's pointer is captured by value because the local variable is gone when the
        // button is clicked; this is also how each button knows its own field.
        connect(b, &QToolButton::clicked, this, [this, ed] { escolhePasta(ed); });
        g->addWidget(rotulo(texto, m_geral), linha++, 0, 1, 3);
        auto *h = new QHBoxLayout;
        h->addWidget(ed, 1);
        h->addWidget(b);
        g->addLayout(h, linha++, 0, 1, 3);
        return ed;
    };
    m_pathPad = caminho(QStringLiteral("PATH_ARQUIVO_EXEC_UG"), QStringLiteral("SIAPC - Caminho padrão para arquivos do PAD (Máximo 255 Caracteres)"),
                        QStringLiteral("btnPastaPAD"));
    m_pathMgs = caminho(QStringLiteral("PATH_ARQUIVO_MGS_UG"), QStringLiteral("SIAPC - Caminho padrão para arquivos do MGS (Máximo 255 Caracteres)"),
                        QStringLiteral("btnPastaMGS"));

    // The contract setting, of every row.
    m_contrato = new QWidget(this);
    // A panel of its own, so that it stays visible when mostraLinha hides the general panel.
    m_contrato->setObjectName(QStringLiteral("pnlContrato"));
    auto *gc = new QGridLayout(m_contrato);
    gc->setContentsMargins(0, 0, 0, 0);
    gc->setColumnStretch(0, 1);
    m_contratoPad = edicaoLetra(QStringLiteral("CONTRATO_PAD"), QStringLiteral("CN"), m_contrato);
    gc->addWidget(rotulo(QStringLiteral("Gerar contrato por, utilize (C) para Código ou (N) para Número"), m_contrato), 0, 0);
    gc->addWidget(m_contratoPad, 0, 1);

    auto *confirmar = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("&Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    auto *cancelar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancela&r"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    connect(confirmar, &QPushButton::clicked, this, &TFrmParametros::confirmar);
    connect(cancelar, &QPushButton::clicked, this, &TFrmParametros::cancelar);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 8, 12, 8);
    corpo->setSpacing(8);
    corpo->addWidget(m_seletor);
    corpo->addWidget(m_geral);
    corpo->addWidget(m_contrato);
    corpo->addStretch(1);
    corpo->addLayout(botoes);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // The title band is added outside the body layout, whose margins would keep it from reaching
    // the window's edges.
    l->addWidget(faixaTitulo(QStringLiteral("PARÂMETROS"), this));
    l->addLayout(corpo, 1);
    resize(720, 520);

    connect(m_seletor, &QComboBox::currentIndexChanged, this, &TFrmParametros::aoEscolher);
}

// The search goes through child widgets at any depth, so it reaches the edits inside both panels.
// The result is null for a column that has no edit here.
QLineEdit *TFrmParametros::campo(const QString &coluna) const { return findChild<QLineEdit *>(QStringLiteral("ed") + coluna); }

// Loads the data on the first showing; a window hidden and shown again keeps its row and its
// edits. The flag is set before the load, so a load that failed is not tried again on a later
// showing.
void TFrmParametros::showEvent(QShowEvent *e)
{
    DialogoVolma::showEvent(e);
    if (m_aberta) return;
    m_aberta = true;
    try {
        // Filling the combo changes its current index and would call aoEscolher before
        // m_indiceAtual is known.
        const QSignalBlocker bloqueio(m_seletor);
        m_seletor->clear();
        m_seletor->addItems(CARREGA_COMBO_EMPRESA(m_c));
        m_seletor->setCurrentIndex(m_seletor->count() > 0 ? 0 : -1);
        m_indiceAtual = m_seletor->currentIndex();
        // The general row is requested directly and not read from the selector, so the first item
        // of the list has to be that row for the two to agree.
        if (m_param.CARREGA_DADOS(QStringLiteral("C"), QStringLiteral("0"))) mostraLinha();
    } catch (const std::exception &erro) {
        AppException(erro);
    }
}

// Changes the current row. The selector has already moved when this runs, so a failure has to move
// it back to m_indiceAtual, and that index advances only after the new row is loaded.
void TFrmParametros::aoEscolher(int indice)
{
    // A negative index means that nothing is selected, and the index already loaded needs no work;
    // reloading it would be a needless trip through the database.
    if (indice < 0 || indice == m_indiceAtual) return;
    const EscolhaSeletor escolha = LeSeletor(m_seletor->itemText(indice));
    bool carregou = false;
    try {
        // Must come before the load, which replaces the current row: edits not yet copied into it
        // would be lost.
        recolheLinha();
        carregou = m_param.CARREGA_DADOS(escolha.tipo, escolha.codigo);
    } catch (const std::exception &erro) {
        AppException(erro);
    }
    if (!carregou) {
        // The current row could not be saved: its edits stay, and so does the selector.
        const QSignalBlocker bloqueio(m_seletor);
        m_seletor->setCurrentIndex(m_indiceAtual);
        return;
    }
    m_indiceAtual = indice;
    mostraLinha();
}

// Fills every edit, including those of the general panel when it is about to be hidden. The
// one-letter fields and the year are trimmed because a stored blank would take up the space of a
// one-character edit and block typing.
void TFrmParametros::mostraLinha()
{
    const ParametroVolma &p = m_param.linha();
    m_ctaDisp->setText(p.CTA_DISP.trimmed());
    m_cadRelac->setText(p.CAD_RELAC_FICHA.trimmed());
    m_rubZeros->setText(p.RUBZEROS);
    m_licAno->setText(p.LICANO.trimmed());
    m_municipio->setText(p.MUNICIPIO);
    m_formaImporta->setText(p.FORMA_IMPORTA_ARQAUX.trimmed());
    m_pathPad->setText(p.PATH_ARQUIVO_EXEC_UG);
    m_pathMgs->setText(p.PATH_ARQUIVO_MGS_UG);
    m_contratoPad->setText(p.CONTRATO_PAD.trimmed());
    // A row of another type hides the general panel and leaves just the contract setting to edit.
    m_geral->setVisible(p.TIPO == u"C");
}

void TFrmParametros::recolheLinha()
{
    // With no row in edition there is nothing to write to, so the edits are ignored.
    if (!m_param.emEdicao()) return;
    // A reference into m_param: the assignments below change the row that SALVAR_PARAM and the
    // next load will see.
    ParametroVolma &p = m_param.linha();
    // The rows of entities and groups hold only the contract setting.
    if (p.TIPO == u"C") {
        p.CTA_DISP = m_ctaDisp->text();
        p.CAD_RELAC_FICHA = m_cadRelac->text();
        p.RUBZEROS = m_rubZeros->text();
        p.LICANO = m_licAno->text();
        p.MUNICIPIO = m_municipio->text();
        p.FORMA_IMPORTA_ARQAUX = m_formaImporta->text();
        p.PATH_ARQUIVO_EXEC_UG = m_pathPad->text();
        p.PATH_ARQUIVO_MGS_UG = m_pathMgs->text();
    }
    p.CONTRATO_PAD = m_contratoPad->text();
}

// Saves the current row and leaves the dialog open either way. On failure the edits keep what was
// typed, so it can be corrected and confirmed again; the text shown comes from FMsg in both cases.
void TFrmParametros::confirmar()
{
    recolheLinha();
    const bool salvo = m_param.SALVAR_PARAM();
    if (salvo) mostraLinha(); // the municipality as stored
    Mensagem(m_param.FMsg, salvo ? TipoMensagem::Informacao : TipoMensagem::Erro);
}

void TFrmParametros::cancelar() { reject(); }

// The shared way out: cancelar() comes here too, so the pending row is cancelled before the base
// class closes the dialog.
void TFrmParametros::reject()
{
    m_param.cancela(); // every change not saved yet is dropped
    DialogoVolma::reject();
}

void TFrmParametros::ajudaFormaImportacao() { Mensagem(TextoAjudaFormaImportacao(), TipoMensagem::Informacao); }

bool TFrmParametros::pastaParaCampo(const QString &pasta, QString *valor)
{
    // The separator of this system: a Windows "\" would not name a folder here.
    QString v = QDir::toNativeSeparators(pasta);
    // A root folder already ends in the separator and must not get a second one.
    if (!v.endsWith(QDir::separator())) v += QDir::separator();
    // Measured after the separator is added: a folder of 254 characters becomes 255 and fits,
    // while one of 255 becomes 256 and is refused. On refusal *valor is left as it was.
    if (v.size() > kMaxCaminho) {
        Mensagem(QStringLiteral("O caminho escolhido tem mais de %1 caracteres e não cabe no parâmetro:\r").arg(kMaxCaminho) + v,
                 TipoMensagem::Aviso);
        return false;
    }
    *valor = v;
    return true;
}

// Changes just the edit; the row receives the path at the next recolheLinha. The dialog starts in
// the folder now in the edit, and an empty answer means it was cancelled, so the edit stays.
void TFrmParametros::escolhePasta(QLineEdit *ed)
{
    const QString pasta = QFileDialog::getExistingDirectory(this, QStringLiteral("Selecione a pasta"), ed->text());
    if (pasta.isEmpty()) return;
    QString valor;
    if (pastaParaCampo(pasta, &valor)) ed->setText(valor);
}
