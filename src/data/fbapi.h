#pragma once
// Calls of the Firebird client library that Qt SQL does not offer.
#include "erros.h"
#include <QString>
#include <optional>

#include <ibase.h>

namespace FbApi {
// The client library's status vector as text, one message per line.
QString textoStatus(const ISC_STATUS *status);
// Throws ErroBanco with the text, the SQL code and the Firebird status code.
[[noreturn]] void lanca(const ISC_STATUS *status);

// Creates an empty database (dialect 3). Throws ErroBanco with the status code.
void criaBanco(const QString &caminho, const QString &usuario, const QString &senha,
               const QString &charset = QStringLiteral("WIN1252"), int tamanhoPagina = 8192);
// Attaches to a database and detaches at once; nullopt when it opened, otherwise the engine's
// error with its status code (what the SQL driver does not hand over).
std::optional<ErroBanco> testaAnexo(const QString &banco, const QString &usuario, const QString &senha);
// Removes a database file the engine may still hold (closes nothing of ours).
void apagaBanco(const QString &caminho, const QString &usuario, const QString &senha);
}
