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

// The whole application-wide rule set; nullopt when nothing is to be shown.
std::optional<MensagemErro> traduzErro(const std::exception &e);

// Shows the translated message through the interaction in force. The reconnection that a
// connection failure asks for is done by the hook, when one is set (the data layer sets it).
void AppException(const std::exception &e);
void defineReconexao(void (*gancho)());
