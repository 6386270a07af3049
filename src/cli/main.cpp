// volma-cli: the headless front end for batch work.
#include "comandos.h"
#include "erros.h"
#include "funcoes.h"
#include "inicializacao.h"
#include "interacao.h"
#include "trataerros.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <unistd.h>

using namespace Cli;

namespace {
void ajuda()
{
    QString t = QStringLiteral("uso: volma-cli [--config DIR] [--usuario LOGIN] [--nome NOME] [--codigo COD] [--nivel N] [--cpf CPF] COMANDO ...\n");
    for (const Comando &c : comandos()) t += QStringLiteral("  %1 %2\n").arg(c.nome, -10).arg(c.uso);
    std::fprintf(stderr, "%s", qUtf8Printable(t));
}
}

int main(int argc, char **argv)
{
    // The platform plugin is chosen while QGuiApplication is constructed, so this must come first.
    // A value already set is respected, and without one no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Without a session the platform plugin asks for a private runtime folder.
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/volma-runtime-" + QByteArray::number(uint(getuid()));
        QDir().mkpath(QString::fromLocal8Bit(dir));
        // Read, write and enter for the owner alone (0700), as a runtime folder is expected to be
        // private.
        QFile::setPermissions(QString::fromLocal8Bit(dir), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    QGuiApplication app(argc, argv); // fonts for PDF rendering need a GUI application
    QCoreApplication::setApplicationName(QStringLiteral("VOL-MA"));
    QCoreApplication::setApplicationVersion(VersaoPrograma());
    // defineInteracao() gets the address of this local, which has to outlive every command; it
    // does, because commands run inside main().
    InteracaoConsole console(qEnvironmentVariableIsSet("VOLMA_CONFIRMA"), true);
    defineInteracao(&console);

    QStringList args = app.arguments();
    args.removeFirst();
    Global g;
    ContextoUsuario opcoes;
    // Global options come before the command.
    while (!args.isEmpty() && args.first().startsWith(QStringLiteral("--"))) {
        // The loop ends at the first argument without a leading "--", so options after the command
        // name reach the command untouched.
        const QString o = args.takeFirst();
        if (o == u"--help" || o == u"--ajuda") {
            ajuda();
            return Ok;
        }
        // Points at the field that receives the value, which is always the next argument:
        // "--config DIR" works, while "--config=DIR" matches no name and is refused as unknown.
        QString *destino = o == u"--config"    ? &g.config
                           : o == u"--usuario" ? &opcoes.login
                           : o == u"--nome"    ? &opcoes.nome
                           : o == u"--codigo"  ? &opcoes.codigo
                           : o == u"--nivel"   ? &opcoes.nivel
                           : o == u"--cpf"     ? &opcoes.cpf
                                               : nullptr;
        if (!destino) return erroUso(QStringLiteral("Opção desconhecida: ") + o);
        if (args.isEmpty()) return erroUso(QStringLiteral("A opção %1 precisa de um valor.").arg(o));
        *destino = args.takeFirst();
    }
    // Done once the loop has ended, so contextoDoAmbiente() gets all the user options together.
    g.usuario = contextoDoAmbiente(opcoes);
    if (args.isEmpty()) {
        ajuda();
        // A missing command is an error, although the help shown is the same one --help prints
        // with status Ok.
        return Erro;
    }
    const QString nome = args.takeFirst();
    for (const Comando &c : comandos()) {
        // The match is exact and case-sensitive, and the first registered command of that name
        // runs.
        if (c.nome != nome) continue;
        // ErroFinalizacao derives from std::exception, so its handler has to stay first; otherwise
        // its reason would be reported a second time.
        try {
            return c.executa(g, args);
        } catch (const ErroFinalizacao &) {
            return Erro; // the reason was shown already
        } catch (const std::exception &e) {
            AppException(e);
            // The raw text goes to stderr just when traduzErro() returns false.
            if (!traduzErro(e)) std::fprintf(stderr, "%s\n", e.what());
            return Erro;
        }
    }
    return erroUso(QStringLiteral("Comando desconhecido: ") + nome);
}
