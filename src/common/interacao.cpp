/*
 * Sends messages and questions to the interaction in force and implements the console one, which
 * prints to stderr. The free functions look it up at each call, so a change takes effect with the
 * next message. The pointers set here are never deleted, so whoever sets one must keep the object
 * alive until it is removed.
 */
#include "interacao.h"
#include <cstdio>

namespace {
Interacao *g_atual = nullptr;
thread_local Interacao *t_daThread = nullptr;

QString paraConsole(QString t)
{
    // The pair goes first; otherwise each CR LF would turn into two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}
}

Interacao &interacao()
{
    // Fallback when neither the thread nor the program has set one; it answers No.
    static InteracaoConsole padrao;
    if (t_daThread) return *t_daThread;
    return g_atual ? *g_atual : padrao;
}

void defineInteracao(Interacao *i) { g_atual = i; }
void defineInteracaoDaThread(Interacao *i) { t_daThread = i; }

void InteracaoConsole::mensagem(const QString &texto, TipoMensagem tipo, const QString &titulo)
{
    const char *rotulo = tipo == TipoMensagem::Erro ? "ERRO" : tipo == TipoMensagem::Aviso ? "AVISO" : "INFO";
    std::fprintf(stderr, "[%s] %s: %s\n", rotulo, qUtf8Printable(titulo), qUtf8Printable(paraConsole(texto)));
    std::fflush(stderr);
}

bool InteracaoConsole::confirma(const QString &texto, const QString &titulo)
{
    // Nobody is asked: the question is logged with the answer about to be returned.
    std::fprintf(stderr, "[PERGUNTA] %s: %s -> %s\n", qUtf8Printable(titulo), qUtf8Printable(paraConsole(texto)),
                 m_resposta ? "Sim" : "Não");
    return m_resposta;
}

void InteracaoConsole::aguarde(const QString &texto)
{
    if (m_detalhado) std::fprintf(stderr, "%s\n", qUtf8Printable(paraConsole(texto)));
}

void Mensagem(const QString &texto, TipoMensagem tipo, const QString &titulo)
{
    interacao().mensagem(texto, tipo, titulo);
}

bool MensagemResposta(const QString &texto, const QString &titulo)
{
    return interacao().confirma(texto, titulo);
}

bool MensagemRespostaNao(const QString &texto, const QString &titulo)
{
    return interacao().confirmaPadraoNao(texto, titulo);
}
