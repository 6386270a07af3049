#pragma once
// Turning an error that escaped into the message the user reads.
#include "interacao.h"
#include <QString>
#include <exception>
#include <optional>

struct MensagemErro {
    QString texto;
    QString titulo = QStringLiteral("Atenção");
    TipoMensagem icone = TipoMensagem::Informacao;
    bool reconectar = false; // the main connection must be closed and opened again
};

// The message for a Firebird status code; nullopt for a code without its own text.
std::optional<MensagemErro> TrataErroIB(long gdscode, const QString &mensagem);

// The rules for errors of the database layer (by message text); `fireDac` enables the
// client-library rule. nullopt for an empty message.
std::optional<MensagemErro> traduzErroCamadaDados(const QString &mensagem, bool fireDac = true);

// The engine's text says that the attachment itself is gone (killed from another attachment,
// server stopped or restarted, network down): the connection must be opened anew.
bool conexaoPerdida(const QString &mensagem);
// The user's text for it: what happened to the work in hand, and what to do.
QString mensagemConexaoPerdida(const QString &mensagem);
// The user's text for a transaction that met another one changing the same rows.
QString mensagemConflito(const QString &mensagem);

// The whole application-wide rule set; nullopt when nothing is to be shown.
std::optional<MensagemErro> traduzErro(const std::exception &e);

// Shows the translated message through the interaction in force. The reconnection that a
// connection failure asks for is done by the hook, when one is set (the data layer sets it).
void AppException(const std::exception &e);
void defineReconexao(void (*gancho)());
