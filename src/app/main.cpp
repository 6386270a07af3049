// volma: the desktop program.
#include "captura.h"
#include "erros.h"
#include "funcoes.h"
#include "icone.h"
#include "idioma.h"
#include "inicializacao.h"
#include "interacaogui.h"
#include "principal.h"
#include "saidasegura.h"
#include "trataerros.h"
#ifdef VOLMA_TELEMETRIA
#include "telemetria.h"
#endif
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {
// Erro has the same value as the code AplicacaoVolma::notify passes to exit() on ErroFinalizacao,
// so both ways of failing give status 3.
enum Saida { Ok = 0, Erro = 3 };

void escreveErro(const QString &t) { std::fprintf(stderr, "%s\n", qUtf8Printable(t)); }

const char *kUso = "uso: volma [--config DIR] [--usuario LOGIN] [--nome NOME] [--codigo COD] [--nivel N] [--cpf CPF]\n"
                   "             [--captura ARQ.png [--janela CLASSE] [--tamanho LARGURAxALTURA]] [--janelas]\n";

// Looks only at the environment, since it runs before Qt starts. A platform named in
// QT_QPA_PLATFORM counts as a screen, so that choice is not overwritten later with offscreen.
bool temTela()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
}

int main(int argc, char **argv)
{
    // Options first: they decide whether a display is needed at all.
    QStringList args;
    // Converted by hand because no application object exists yet. The loop below sees these
    // arguments before Qt does, so Qt's own options, such as -platform, end as unknown options.
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QString config, captura, janela, tamanho;
    ContextoUsuario opcoes;
    while (!args.isEmpty()) {
        const QString o = args.takeFirst();
        if (o == u"--help" || o == u"--ajuda") {
            std::fprintf(stderr, "%s", kUso);
            return Ok;
        }
        // Answered at once, before the application object is built, so the list works without a
        // display.
        if (o == u"--janelas") {
            for (const QString &j : Captura::janelas()) std::printf("%s\n", qUtf8Printable(j));
            return Ok;
        }
        // Maps an option to the variable that takes the next argument; a repeated option keeps its
        // last value.
        QString *destino = o == u"--config"    ? &config
                           : o == u"--usuario" ? &opcoes.login
                           : o == u"--nome"    ? &opcoes.nome
                           : o == u"--codigo"  ? &opcoes.codigo
                           : o == u"--nivel"   ? &opcoes.nivel
                           : o == u"--cpf"     ? &opcoes.cpf
                           : o == u"--captura" ? &captura
                           : o == u"--janela"  ? &janela
                           : o == u"--tamanho" ? &tamanho
                                               : nullptr;
        if (!destino) {
            escreveErro(QStringLiteral("Opção desconhecida: ") + o);
            std::fprintf(stderr, "%s", kUso);
            return Erro;
        }
        if (args.isEmpty()) {
            escreveErro(QStringLiteral("A opção %1 precisa de um valor.").arg(o));
            return Erro;
        }
        *destino = args.takeFirst();
    }

    // The picture's options are checked before anything opens.
    if (!janela.isEmpty() && !Captura::janelas().contains(janela)) {
        escreveErro(QStringLiteral("Janela desconhecida: %1. Janelas disponíveis: %2.").arg(janela, Captura::janelas().join(QStringLiteral(", "))));
        return Erro;
    }
    if (!janela.isEmpty() && captura.isEmpty()) {
        escreveErro(QStringLiteral("A opção --janela acompanha --captura ARQ.png."));
        return Erro;
    }
    QSize tamanhoCaptura(1280, 800);
    if (!tamanho.isEmpty()) {
        // "1024X768" splits into 1024 and 768. Text that is not a number becomes 0, and so does a
        // missing half, so both fall under the lower limits; "800x600x2" gives three parts and is
        // refused by the count.
        const QStringList partes = tamanho.toLower().split(u'x');
        const int l = partes.value(0).toInt(), a = partes.value(1).toInt();
        if (partes.size() != 2 || l < 640 || a < 480 || l > 7680 || a > 4320) {
            escreveErro(QStringLiteral("Tamanho inválido: %1 (use LARGURAxALTURA, por exemplo 1024x768).").arg(tamanho));
            return Erro;
        }
        tamanhoCaptura = QSize(l, a);
    }

    if (!temTela()) {
        if (captura.isEmpty()) {
            escreveErro(QStringLiteral("Nenhuma tela disponível (DISPLAY vazio): o programa de janelas não pode ser aberto aqui. "
                                       "Use volma-cli, ou --captura ARQ.png para salvar a imagem da janela principal."));
            return Erro;
        }
        // Must be set before AplicacaoVolma is constructed, which is when Qt picks its platform
        // plugin.
        qputenv("QT_QPA_PLATFORM", "offscreen"); // a picture needs no display
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/volma-runtime-" + QByteArray::number(uint(getuid()));
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QFile::setPermissions(QString::fromLocal8Bit(dir), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }

    AplicacaoVolma app(argc, argv);
    if (QGuiApplication::platformName() == u"offscreen") {
        // The virtual screen's warnings about what it cannot do are noise for a picture.
        static QtMessageHandler anterior = qInstallMessageHandler(nullptr);
        // A lambda passed as a plain function pointer cannot capture, so the previous handler sits
        // in a static; the call with nullptr fetched it, and every other message still goes to it.
        qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &ctx, const QString &m) {
            if (!m.startsWith(QStringLiteral("This plugin does not support"))) anterior(tipo, ctx, m);
        });
    }
    QApplication::setApplicationName(QStringLiteral("VOL-MA"));
    QApplication::setApplicationDisplayName(QStringLiteral("VOL-MA"));
    QApplication::setApplicationVersion(VersaoPrograma());
    QApplication::setWindowIcon(IconePrograma());
    // A missing translation only gives a warning; the start goes on.
    if (!AplicaIdioma())
        escreveErro(QStringLiteral("Traduções do Qt não encontradas em %1: as janelas de arquivo e impressão ficarão em inglês "
                                   "(instale o pacote qt6-translations-l10n).").arg(PastaTraducoesQt()));
    // Without a real display nobody can answer a message box: messages go to stderr then.
    InteracaoGui gui;
    InteracaoConsole console(false, false);
    // Both objects live on main's stack and are handed over by address, which is why the pointer
    // is cleared at the end of main.
    if (QGuiApplication::platformName() == u"offscreen") defineInteracao(&console);
    else defineInteracao(&gui);

    std::unique_ptr<Tdm> dm;
    try {
        dm = IniciaSistema(pastaConfiguracao(config, QCoreApplication::applicationDirPath()), contextoDoAmbiente(opcoes));
    } catch (const ErroFinalizacao &) {
        return Erro; // refused; the reason was shown
    } catch (const std::exception &e) {
        AppException(e);
        return Erro;
    }

#ifdef VOLMA_TELEMETRIA
    // One page view per window of the base class shown; the request goes from a thread of its
    // own, and no failure of it ever reaches the user.
    std::unique_ptr<TGoogleAnalytics> telemetria = Telemetria::criaCliente(*dm);
    if (telemetria) {
        // Holds a raw pointer to the client, so the hook must be emptied before the client is
        // destroyed.
        JanelaBase::defineGanchoTelemetria([t = telemetria.get()](const QString &pagina, const QString &titulo) {
            try {
                t->PageView(pagina, titulo);
            } catch (...) {
            }
        });
    }
#endif

    // Shared by reference with the timer callbacks below, which run inside app.exec() while main's
    // locals are still alive.
    int status = Ok;
    if (!captura.isEmpty()) {
        try {
            SaidaSegura::confere(captura, SaidaSegura::Tipo::Imagem); // before the window opens
        } catch (const ErroApp &e) {
            escreveErro(e.mensagem());
            return Erro;
        }
    }
    {
        // The enclosing block destroys the main window before the telemetry client and the Tdm it
        // was built on.
        TFrmPrincipalRS principal(*dm);
        // Where no window manager maximises it, the window keeps the work area.
        const QScreen *tela = QGuiApplication::primaryScreen();
        const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1280, 800);
        principal.setGeometry(area);
        principal.showMaximized();
        if (!captura.isEmpty()) {
            // The picture: at the size asked (by default one that holds the whole status bar),
            // the window asked for opened over the main window, a moment to settle, then saved.
            QTimer::singleShot(200, &principal, [&] {
                // Without --tamanho only the width decides: a window 800 wide becomes 1280x800,
                // one 1920 wide keeps its size. With --tamanho the size asked for is applied in
                // either case.
                if (!tamanho.isEmpty() || principal.width() < tamanhoCaptura.width()) {
                    // The maximised state is left first, because a maximised window may not keep
                    // the geometry set next.
                    principal.setWindowState(Qt::WindowNoState);
                    principal.setGeometry(QRect(area.topLeft(), tamanhoCaptura));
                }
                if (!janela.isEmpty()) {
                    try {
                        Captura::abre(principal, *dm, janela);
                    } catch (const std::exception &e) {
                        AppException(e);
                        // The picture is still taken after a failed opening, but the program ends
                        // with Erro.
                        status = Erro;
                    }
                }
                // An opened window gets 600 ms to load and paint, the bare main window 200. The
                // callback uses only main's variables, none of the outer callback's own, which has
                // returned by then.
                QTimer::singleShot(janela.isEmpty() ? 200 : 600, &principal, [&] {
                    QApplication::processEvents();
                    // Encoded in memory, then written beside the target and renamed over it.
                    QBuffer png;
                    png.open(QIODevice::WriteOnly);
                    try {
                        // A failed encoding throws before gravaDados is reached, so it does not
                        // touch the target file.
                        if (!Captura::imagem(&principal).save(&png, "PNG"))
                            throw ErroApp(QStringLiteral("Não foi possível gerar a imagem da janela."));
                        SaidaSegura::gravaDados(captura, SaidaSegura::Tipo::Imagem, png.data());
                    } catch (const ErroApp &e) {
                        escreveErro(e.mensagem());
                        status = Erro;
                    }
                    // Runs after an ErroApp too, so that a failed save does not leave windows open
                    // over the main window.
                    Captura::fechaSobrepostas(&principal);
                    // The zero delay hands control back to the event loop once, so events left by
                    // closing the windows can be handled before the main window goes.
                    QTimer::singleShot(0, &principal, [&] {
                        principal.close();
                        // Ends the loop with the status, whatever close() answered.
                        QCoreApplication::exit(status);
                    });
                });
            });
        }
        const int r = app.exec();
        // A failure noted by the picture code wins; otherwise the loop's own code counts, such as
        // the 3 from ErroFinalizacao.
        if (status == Ok) status = r;
    }
#ifdef VOLMA_TELEMETRIA
    JanelaBase::defineGanchoTelemetria({});
    telemetria.reset(); // waits a moment for the requests under way
#endif
    defineInteracao(nullptr);
    return status;
}
