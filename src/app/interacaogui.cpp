/*
 * Puts the program's messages, questions and progress on screen, and keeps the event loop running
 * when a handler throws. Message and question boxes go through preparaCaixa and run modally while
 * the wait window is hidden; aguarde and progresso write to that window if one is open. Both of
 * them, and pararSolicitado, run processEvents, so slots can be entered in the middle of the work
 * that calls them. AplicacaoVolma catches what escapes event handlers, and EncerraPrograma ends
 * the program through a replaceable action.
 */
#include "interacaogui.h"
#include "aguarde.h"
#include "erros.h"
#include "trataerros.h"
#include <QAbstractButton>
#include <QMessageBox>
#include <QProgressBar>

QString InteracaoGui::quebras(QString t)
{
    // Pairs go first: replacing lone carriage returns first would turn one CR LF pair into two
    // line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

void InteracaoGui::preparaCaixa(QMessageBox &caixa, const QString &texto, TipoMensagem tipo, const QString &titulo)
{
    QMessageBox::Icon icone = QMessageBox::Information;
    switch (tipo) {
    case TipoMensagem::Aviso: icone = QMessageBox::Warning; break;
    case TipoMensagem::Erro: icone = QMessageBox::Critical; break;
    case TipoMensagem::Informacao: icone = QMessageBox::Information; break;
    case TipoMensagem::Confirmacao: icone = QMessageBox::Question; break;
    }
    caixa.setIcon(icone);
    caixa.setWindowTitle(titulo);
    caixa.setTextFormat(Qt::PlainText);
    caixa.setText(quebras(texto));
}

namespace {
// The wait window stays on top of everything: it steps aside while a box is up.
struct AguardeDeLado {
    AguardeDeLado() : janela(TfrmAguardeVista::atual())
    {
        visivel = janela && janela->isVisible();
        if (visivel) janela->hide();
    }
    ~AguardeDeLado()
    {
        // Shown again only if it was visible before and is still the current wait window; the
        // pointers are compared before use, since the window may have closed while the box was up.
        if (visivel && TfrmAguardeVista::atual() == janela) janela->show();
    }
    TfrmAguardeVista *janela;
    bool visivel = false;
};
}

void InteracaoGui::mensagem(const QString &texto, TipoMensagem tipo, const QString &titulo)
{
    AguardeDeLado deLado;
    QMessageBox caixa(QApplication::activeWindow());
    preparaCaixa(caixa, texto, tipo, titulo);
    caixa.setStandardButtons(QMessageBox::Ok);
    caixa.exec();
}

namespace {
bool pergunta(const QString &texto, const QString &titulo, QMessageBox::StandardButton padrao)
{
    AguardeDeLado deLado;
    QMessageBox caixa(QApplication::activeWindow());
    InteracaoGui::preparaCaixa(caixa, texto, TipoMensagem::Confirmacao, titulo);
    caixa.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    caixa.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
    caixa.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    caixa.setDefaultButton(padrao);
    // Esc or the close box counts as No, even when Yes is the default button.
    caixa.setEscapeButton(QMessageBox::No);
    return caixa.exec() == QMessageBox::Yes;
}
}

bool InteracaoGui::confirma(const QString &texto, const QString &titulo) { return pergunta(texto, titulo, QMessageBox::Yes); }

bool InteracaoGui::confirmaPadraoNao(const QString &texto, const QString &titulo) { return pergunta(texto, titulo, QMessageBox::No); }

void InteracaoGui::aguarde(const QString &texto)
{
    if (TfrmAguardeVista *a = TfrmAguardeVista::atual()) a->defineMensagem(texto);
    QApplication::processEvents();
}

void InteracaoGui::progresso(int posicao, int maximo)
{
    if (TfrmAguardeVista *a = TfrmAguardeVista::atual()) a->defineProgresso(posicao, maximo);
    QApplication::processEvents();
}

bool InteracaoGui::pararSolicitado()
{
    QApplication::processEvents();
    return m_parar;
}

AplicacaoVolma::AplicacaoVolma(int &argc, char **argv) : QApplication(argc, argv) {}

bool AplicacaoVolma::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (const ErroFinalizacao &) {
        // Only asks the event loop to end with code 3; the exception itself stops here, so nothing
        // is thrown through Qt's own code.
        QCoreApplication::exit(3);
    } catch (const std::exception &e) {
        AppException(e);
    } catch (...) {
        AppException(ErroApp(QStringLiteral("Erro inesperado.")));
    }
    return false;
}

namespace {
std::function<void()> &encerramento()
{
    static std::function<void()> f;
    return f;
}
}

void defineEncerramento(std::function<void()> acao) { encerramento() = std::move(acao); }

void EncerraPrograma()
{
    // A replacement runs instead of the exit, not before it; setting an empty function brings the
    // plain exit back.
    if (encerramento()) encerramento()();
    else QCoreApplication::exit(0);
}
