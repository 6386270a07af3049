#pragma once
// Commands of volma-cli. Each command file registers itself with a static RegistroComando.
#include "interacao.h"
#include "tdm.h"
#include <QString>
#include <QCommandLineParser>
#include <QStringList>
#include <functional>
#include <memory>

namespace Cli {

enum Saida { Ok = 0, ComProblemas = 1, Recusado = 2, Erro = 3 };

struct Global {
    QString config;        // --config
    ContextoUsuario usuario;
};

using Funcao = std::function<int(const Global &, const QStringList &args)>;

struct Comando {
    QString nome;
    QString uso;     // one help line (after the name)
    Funcao executa;
};

struct RegistroComando {
    RegistroComando(const QString &nome, const QString &uso, Funcao f);
};

const QList<Comando> &comandos();

// Start-up on the configured databases (as the desktop program does); throws ErroFinalizacao.
std::unique_ptr<Tdm> iniciaSistema(const Global &g);
void escreve(const QString &linha);   // stdout

// The console during an export, with Ctrl+C as the "Cancelar" button: the run stops after the
// file in hand. Installed as the interaction while it lives.
class InteracaoExportacao : public InteracaoConsole {
public:
    InteracaoExportacao();
    ~InteracaoExportacao() override;
    bool pararSolicitado() override;

private:
    Interacao *m_anterior = nullptr;
    void (*m_sinal)(int) = nullptr;
};
int erroUso(const QString &mensagem); // stderr, exit status 3
// The message for an option given more than once ("" when none is).
QString opcaoRepetida(const QCommandLineParser &p);
}
