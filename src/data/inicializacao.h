#pragma once
// The start-up sequence shared by the desktop program and the command line.
#include "tdm.h"
#include <memory>

inline constexpr int kScriptMinimo = 19249;

// Where BRUM.INI lives: --config, then VOLMA_CONFIG, then the program's folder.
QString pastaConfiguracao(const QString &opcao, const QString &pastaDoPrograma);

// True when the schema is recent enough; otherwise shows the version message when asked.
bool VerificaVersao(Tdm &dm, bool mostraMensagem);
QString mensagemVersao(const QString &nroScriptLido);

// Seeds the export parameter row on first use (or marks an old row).
void SemeiaParametros(Tdm &dm);

// The "Parâmetros" button shows for MASTER, e-mail logins and access level 1.
bool MostraBotaoParametros(const ContextoUsuario &u);

// Starts the activity log on a connection that has just opened (Tdm::aoConectar): the session
// context, the user's name and CPF, trail on. Errors are ignored.
void IniciaLogDB(Tdm &dm, Conexao &c);

// Creates the data side, checks the schema, stores the user and seeds the parameters.
// Throws ErroFinalizacao when the program must end (the reason was shown).
std::unique_ptr<Tdm> IniciaSistema(const QString &pastaPrograma, const ContextoUsuario &usuario);

// The user context from the environment (VOLMA_USUARIO, VOLMA_NOME, VOLMA_CODIGO, VOLMA_NIVEL, VOLMA_CPF),
// overridden by the given values when they are not empty.
ContextoUsuario contextoDoAmbiente(const ContextoUsuario &opcoes);
