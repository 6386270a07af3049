/*
 * Turns a typed code into a checked entity or group, looked up in the database when the edit loses
 * the focus. The event filter of the base class detects the leave and calls sair(), which reads
 * the row, fills the label and emits a validated or a cleared signal. An unknown code goes to
 * codigoDesconhecido(), which warns and opens the same search window as the button. While a search
 * is up, a busy flag keeps focus changes from starting another validation. A connection must be
 * set first, or each code counts as unknown and searches do nothing.
 */
#include "campos.h"
#include "conexao.h"
#include "interacao.h"
#include "pesquisa.h"
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlRecord>
#include <QStyle>
#include <QToolButton>
#include <utility>

QString mensagemTipoEntidade()
{
    return QStringLiteral("Tipo da Entidade Não Definido!\rEntre no módulo contas, no menu ")
           + QStringLiteral("\"Cadastro Auxiliares\" - \"14-Entidades Contábeis\" - \"TIPO DE ENTIDADE\"");
}

namespace {
// A code as typed: digits and blanks only, at most nine digits (always an integer).
QValidator *validadorCodigo(QObject *pai)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^ *[0-9]{0,9} *$")), pai);
}

// Blank text does not convert, so `ok` is what tells an empty edit from a typed 0; both return 0.
int codigoDe(const QString &texto, bool *ok)
{
    return texto.trimmed().toInt(ok);
}

// Leaving the edit for another control of the window (not when the window itself loses the
// focus to a message box or another program).
bool saidaDoCampo(QEvent *e)
{
    if (e->type() != QEvent::FocusOut) return false;
    const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

// Enter and Down: next control; Up: previous one.
bool teclaDeNavegacao(QWidget *ed, QEvent *e)
{
    if (e->type() != QEvent::KeyPress) return false;
    auto *k = static_cast<QKeyEvent *>(e);
    // The keypad modifier is let through because the keypad's Enter carries it; with Shift, Ctrl
    // or Alt the key stays with the edit.
    if (k->modifiers() & ~Qt::KeypadModifier) return false;
    int tecla = 0;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) tecla = Qt::Key_Tab;
    else if (k->key() == Qt::Key_Up) tecla = Qt::Key_Backtab;
    if (!tecla) return false;
    // The key is replaced by a Tab sent to the edit, so Qt's own tab order picks the next control.
    // That Tab passes through the event filter again, but it is not one of the keys translated
    // here, so there is no loop.
    QKeyEvent tab(QEvent::KeyPress, tecla, tecla == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::sendEvent(ed, &tab);
    return true;
}

QToolButton *botaoPesquisa(QWidget *pai, const QString &nome)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setIcon(pai->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b->setToolTip(QStringLiteral("Pesquisar"));
    b->setFocusPolicy(Qt::NoFocus); // a click here is not a leave of the edit
    return b;
}

QLabel *rotuloNome(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setMinimumWidth(260);
    l->setFrameShape(QFrame::StyledPanel);
    // Names come from the database; plain text keeps a "<" in one from being taken as markup.
    l->setTextFormat(Qt::PlainText);
    return l;
}
}

// ---------------------------------------------------------------- both fields

CampoCodigo::CampoCodigo(const QString &nomeEdit, const QString &nomeBotao, const QString &nomeRotulo, QWidget *pai) : QWidget(pai)
{
    m_ed = new QLineEdit(this);
    m_ed->setObjectName(nomeEdit);
    m_ed->setValidator(validadorCodigo(m_ed));
    m_ed->setFixedWidth(70);
    // The filter lets this object see the edit's keys and focus changes before the edit does.
    m_ed->installEventFilter(this);
    m_btn = botaoPesquisa(this, nomeBotao);
    m_lbl = rotuloNome(this, nomeRotulo);
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_ed);
    l->addWidget(m_btn);
    l->addWidget(m_lbl, 1);
    // setFocus() on the whole field lands in the edit.
    setFocusProxy(m_ed);
    // pesquisa() is virtual, so the click runs the search of the concrete field.
    connect(m_btn, &QToolButton::clicked, this, &CampoCodigo::pesquisa);
}

int CampoCodigo::codigo() const
{
    bool ok = false;
    const int c = codigoDe(m_ed->text(), &ok);
    return ok ? c : 0;
}

// Only the text changes: no lookup runs, so the label and the entity data stay as they were until
// sair() is called.
void CampoCodigo::defineCodigo(int codigo) { m_ed->setText(QString::number(codigo)); }

bool CampoCodigo::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_ed) {
        if (m_teclas && teclaDeNavegacao(m_ed, e)) return true;
        if (saidaDoCampo(e) && !m_ocupado) {
            // Calling event() directly bypasses event filters, so this does not come back here.
            // The edit must be done with its focus-out before sair(), which may open a modal
            // window; returning true then stops a second delivery.
            m_ed->event(e); // the edit finishes its own focus-out first
            sair();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void CampoCodigo::executaPesquisa(const std::function<std::optional<std::pair<int, QString>>()> &escolhe)
{
    if (!m_c) return;
    // Opening and closing the search takes the focus from the edit; with the flag up, those
    // focus-outs do not validate a half-finished field.
    m_ocupado = true;
    // Lowers the flag on every way out, including an exception from the search window.
    struct Libera {
        bool &f;
        ~Libera() { f = false; }
    } libera{m_ocupado};
    // Read and cleared in one step, so the mark applies to this search only.
    const bool aoSair = std::exchange(m_aoSair, false);
    const auto escolha = escolhe();
    // A choice fills the code and the name but emits no signal. Validation follows in sair(), when
    // the edit that gets the focus back below is left again.
    if (escolha) {
        m_ed->setText(QString::number(escolha->first));
        m_lbl->setText(escolha->second);
        m_recusado.clear();
    }
    // With a choice the focus always returns; on cancel it returns only if the button opened the
    // search. A disabled edit is left alone.
    if ((escolha || !aoSair) && m_ed->isEnabled()) m_ed->setFocus(Qt::OtherFocusReason);
}

void CampoCodigo::codigoDesconhecido(const QString &mensagem)
{
    // Read from the edit and not from the caller's copy. The export entity and the group clear the
    // edit beforehand, so for them the text is empty and the message appears each time; only the
    // report variant, which keeps the code, can be silenced.
    const QString texto = m_ed->text().trimmed();
    // Leaving again with the same unknown code (report windows keep it) asks nothing again:
    // the user corrects or clears it, or the print refuses it.
    if (!texto.isEmpty() && texto == m_recusado) return;
    m_recusado = texto;
    Mensagem(mensagem);
    m_aoSair = true;
    pesquisa();
    // Needed when pesquisa() returned early for lack of a connection and so did not consume the
    // mark.
    m_aoSair = false;
}

// ---------------------------------------------------------------- entity

CampoEmpresa::CampoEmpresa(VarianteCampo variante, QWidget *pai)
    : CampoCodigo(QStringLiteral("edEmpresa"), QStringLiteral("btnEntidade"), QStringLiteral("lblNome"), pai), m_variante(variante)
{
}

// Does not emit empresaLimpa, so a window calling this resets its own dependent controls.
void CampoEmpresa::limpa()
{
    m_ed->clear();
    m_lbl->clear();
    m_nome.clear();
    m_cgc.clear();
    m_endereco.clear();
    m_tipo = QVariant();
}

void CampoEmpresa::sair()
{
    // sair() is a public slot and can be called without passing through the event filter, so the
    // flag is tested here too.
    if (m_ocupado) return;
    const QString texto = m_ed->text();
    if (m_variante == VarianteCampo::Exportacao) sairExportacao(texto);
    else sairRelatorio(texto);
}

void CampoEmpresa::sairExportacao(const QString &texto)
{
    // Dropped before the lookup, so tipo() cannot go on answering for the previous entity when
    // this one fails.
    m_tipo = QVariant();
    if (texto.trimmed().isEmpty()) {
        m_lbl->clear();
        emit empresaLimpa();
        return;
    }
    bool ok = false;
    const int cod = codigoDe(texto, &ok);
    QList<QSqlRecord> r;
    // With no connection or no number the list stays empty and takes the same path as a code that
    // is not in the table.
    if (ok && m_c)
        r = m_c->linhas(QStringLiteral("SELECT empresa, nome, codaudesp, TIPO FROM TABEMPRESA WHERE EMPRESA = ?"), {cod});
    if (r.isEmpty()) {
        // The field is emptied and the signal sent before the message and the search, so listeners
        // are already reset while those windows are up. `texto` is a copy taken by sair(), so the
        // message can still quote the code.
        m_ed->clear();
        m_lbl->clear();
        emit empresaLimpa();
        m_recusado.clear();
        codigoDesconhecido(QStringLiteral("Entidade %1 não encontrada.").arg(texto.trimmed()));
        return;
    }
    m_recusado.clear();
    m_lbl->setText(r.first().value(QStringLiteral("NOME")).toString());
    m_tipo = r.first().value(QStringLiteral("TIPO"));
    // A null and a blank type are treated alike: tipo() becomes null, the user is warned and
    // empresaValidada is not emitted, while the code and name stay in view.
    if (m_tipo.isNull() || m_tipo.toString().trimmed().isEmpty()) {
        m_tipo = QVariant();
        Mensagem(mensagemTipoEntidade(), TipoMensagem::Aviso, QStringLiteral("Geração de Arquivos Texto Interrompido!!!"));
        return;
    }
    emit empresaValidada(cod);
}

void CampoEmpresa::sairRelatorio(const QString &texto)
{
    // All report data is cleared before the lookup, so an empty or unknown code cannot leave the
    // previous entity's name or address behind.
    m_lbl->clear();
    m_nome.clear();
    m_cgc.clear();
    m_endereco.clear();
    m_tipo = QVariant();
    if (texto.trimmed().isEmpty()) {
        emit empresaLimpa();
        return;
    }
    bool ok = false;
    const int cod = codigoDe(texto, &ok);
    QList<QSqlRecord> r;
    if (ok && m_c) r = m_c->linhas(QStringLiteral("SELECT Nome, cgc, endereco, TIPO FROM TABEMPRESA WHERE EMPRESA = ?"), {cod});
    if (r.isEmpty()) {
        emit empresaLimpa();
        codigoDesconhecido(QStringLiteral("Entidade %1 não encontrada.").arg(texto.trimmed())); // the code stays as typed
        return;
    }
    m_recusado.clear();
    m_nome = r.first().value(QStringLiteral("NOME")).toString();
    m_cgc = r.first().value(QStringLiteral("CGC")).toString();
    m_endereco = r.first().value(QStringLiteral("ENDERECO")).toString();
    // No check here, unlike the export variant: an entity without a type is still validated.
    m_tipo = r.first().value(QStringLiteral("TIPO"));
    m_lbl->setText(m_nome);
    emit empresaValidada(cod);
}

void CampoEmpresa::pesquisa()
{
    // executaPesquisa() calls this only after testing the connection, so dereferencing m_c is
    // valid here. OK without a current row counts as a cancel.
    executaPesquisa([this]() -> std::optional<std::pair<int, QString>> {
        TFrmPesquisaEmpresa janela(*m_c, window());
        if (janela.exec() == Resultado::Ok && janela.linhaAtual() >= 0) return std::pair{janela.EMPRESA(), janela.NOME()};
        return std::nullopt;
    });
}

// ---------------------------------------------------------------- group

CampoGrupo::CampoGrupo(QWidget *pai)
    : CampoCodigo(QStringLiteral("edgrupo"), QStringLiteral("spGrupo"), QStringLiteral("LBLGRUPO"), pai)
{
}

void CampoGrupo::limpa()
{
    m_ed->clear();
    m_lbl->clear();
}

// Follows the export rule of the entity field, less the type check: an unknown group is cleared
// from the edit, then reported, and the search opens.
void CampoGrupo::sair()
{
    if (m_ocupado) return;
    const QString texto = m_ed->text();
    if (texto.trimmed().isEmpty()) {
        m_lbl->clear();
        emit grupoLimpo();
        return;
    }
    bool ok = false;
    const int cod = codigoDe(texto, &ok);
    QList<QSqlRecord> r;
    if (ok && m_c) r = m_c->linhas(QStringLiteral("SELECT GRUPO, DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = ?"), {cod});
    if (r.isEmpty()) {
        m_ed->clear();
        m_lbl->clear();
        emit grupoLimpo();
        m_recusado.clear();
        codigoDesconhecido(QStringLiteral("Grupo %1 não encontrado.").arg(texto.trimmed()));
        return;
    }
    m_lbl->setText(r.first().value(QStringLiteral("DESCRICAO")).toString());
    emit grupoValidado(cod);
}

void CampoGrupo::pesquisa()
{
    executaPesquisa([this]() -> std::optional<std::pair<int, QString>> {
        TFLocalizaEmpGrupo janela(*m_c, window());
        if (janela.exec() == Resultado::Ok && janela.linhaAtual() >= 0) return std::pair{janela.GRUPO(), janela.DESCRICAO()};
        return std::nullopt;
    });
}
