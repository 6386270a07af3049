/*
 * Holds the command list that main() searches, and the console helpers the commands share. Static
 * RegistroComando objects fill the list before main() starts. For exports, a signal handler sets a
 * flag that the export polls through pararSolicitado().
 */
#include "comandos.h"
#include <csignal>
#include "inicializacao.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace Cli {

namespace {
// A function-local static is built on first use, so registrations from other source files work in
// whatever order their static objects are initialised.
QList<Comando> &lista()
{
    static QList<Comando> l;
    return l;
}
}

RegistroComando::RegistroComando(const QString &nome, const QString &uso, Funcao f) { lista().push_back({nome, uso, std::move(f)}); }

const QList<Comando> &comandos() { return lista(); }

std::unique_ptr<Tdm> iniciaSistema(const Global &g)
{
    return IniciaSistema(pastaConfiguracao(g.config, QCoreApplication::applicationDirPath()), g.usuario);
}

void escreve(const QString &t)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(t));
    std::fflush(stdout);
}

QString opcaoRepetida(const QCommandLineParser &p)
{
    // One value per option: a second one would silently win over the first.
    for (const QString &o : p.optionNames())
        if (p.values(o).size() > 1)
            return QStringLiteral("A opção --%1 foi informada mais de uma vez (%2): informe-a uma vez só.").arg(o, p.values(o).join(QStringLiteral(", ")));
    return {};
}

int erroUso(const QString &msg)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(msg));
    return Erro;
}

}

namespace {
// A handler may do very little safely, so it just writes this flag.
volatile std::sig_atomic_t g_parar = 0;
extern "C" void pedeParada(int) { g_parar = 1; }
}

namespace Cli {
InteracaoExportacao::InteracaoExportacao() : InteracaoConsole(qEnvironmentVariableIsSet("VOLMA_CONFIRMA"), true)
{
    m_anterior = &interacao();
    // Cleared before the handler goes in, so a stop from an earlier export does not cancel this
    // one.
    g_parar = 0;
    m_sinal = std::signal(SIGINT, pedeParada);
    defineInteracao(this);
}

InteracaoExportacao::~InteracaoExportacao()
{
    // SIG_ERR is not a handler that can be put back, so the default takes its place.
    std::signal(SIGINT, m_sinal == SIG_ERR ? SIG_DFL : m_sinal);
    defineInteracao(m_anterior);
}

bool InteracaoExportacao::pararSolicitado() { return g_parar != 0; }
}
