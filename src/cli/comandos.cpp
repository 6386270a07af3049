#include "comandos.h"
#include "inicializacao.h"
#include <QCoreApplication>
#include <cstdio>

namespace Cli {

namespace {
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

int erroUso(const QString &msg)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(msg));
    return Erro;
}

}
