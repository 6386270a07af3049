/*
 * Opens the modal preview of a report, runs a report's computation behind a wait window and fills
 * the period lists. The computation comes in as a function so that it runs inside the wait
 * window's scope; its result then goes to ImprimirRelatorio. The lists carry their value as item
 * data, which valorEscolhido reads back and exigeEscolha tests.
 */
#include "imprimir.h"
#include "aguarde.h"
#include "erros.h"
#include "interacao.h"
#include "interacaogui.h"
#include "tdm.h"
#include "trataerrobanco.h"
#include "trataerros.h"
#include "visualizador.h"
#include <QComboBox>
#include <optional>

namespace rel {

void ImprimirRelatorio(const Relatorio &relatorio, QWidget *pai)
{
    // The constructor lays the report out, so a faulty layout throws here, before a window is
    // shown.
    TFrmVisualizaRelatorio previa(relatorio, pai);
    previa.setWindowModality(Qt::ApplicationModal);
    previa.setWindowState(previa.windowState() | Qt::WindowMaximized);
    previa.exec();
}

bool CalculaEImprime(Tdm &dm, const std::function<Relatorio()> &calcula, QWidget *pai)
{
    // Declared outside the block because the report must outlive the wait window; it is filled
    // only when calcula returns.
    std::optional<Relatorio> relatorio;
    {
        // Gone before the preview opens (it would sit over it) and on every failure.
        AguardeEscopo aguarde(InteracaoGui::quebras(TextoCalculando));
        try {
            relatorio = calcula();
        } catch (const ErroBanco &e) {
            // Hidden by hand, as the scope object lives until the return, after the message has
            // been closed.
            aguarde.janela()->hide();
            TrataErroBanco(dm, e.mensagem());
            return false;
        } catch (const std::exception &e) {
            aguarde.janela()->hide();
            AppException(e);
            return false;
        }
    }
    try {
        ImprimirRelatorio(*relatorio, pai);
    } catch (const std::exception &e) {
        AppException(e);
        return false;
    }
    return true;
}

namespace {
// The two lists run in parallel, so valores needs an entry for each text.
void preenche(QComboBox *lista, const QStringList &textos, const QStringList &valores)
{
    lista->clear();
    for (int i = 0; i < textos.size(); ++i) lista->addItem(textos[i], valores[i]);
    // Qt selects the first item added to an empty list; -1 makes the user choose.
    lista->setCurrentIndex(-1);
}
}

void preencheMeses(QComboBox *lista)
{
    static const char *nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                  "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    QStringList textos, valores;
    for (int m = 1; m <= 12; ++m) {
        // Padded to two digits: 3 gives "03".
        const QString v = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        textos << v + QStringLiteral(" - ") + QString::fromUtf8(nomes[m - 1]);
        valores << v;
    }
    preenche(lista, textos, valores);
}

void preencheQuadrimestres(QComboBox *lista)
{
    preenche(lista,
             {QStringLiteral("1 - Janeiro a Abril"), QStringLiteral("2 - Maio a Agosto"), QStringLiteral("3 - Setembro a Dezembro")},
             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
}

void preencheSemestres(QComboBox *lista)
{
    preenche(lista, {QStringLiteral("1 - Janeiro a Junho"), QStringLiteral("2 - Julho a Dezembro")},
             {QStringLiteral("1"), QStringLiteral("2")});
}

QString valorEscolhido(const QComboBox *lista)
{
    return lista->currentIndex() < 0 ? QString() : lista->currentData().toString();
}

bool exigeEscolha(QComboBox *lista, const QString &mensagem)
{
    // An item whose data is empty counts as no choice too.
    if (!valorEscolhido(lista).isEmpty()) return true;
    Mensagem(mensagem);
    lista->setFocus();
    lista->showPopup();
    return false;
}

} // namespace rel
