#pragma once
// Calls of the Firebird client library that Qt SQL does not offer.
#include <QString>

#include <ibase.h>

namespace FbApi {
// The client library's status vector as text, one message per line.
QString textoStatus(const ISC_STATUS *status);
// Throws ErroBanco with the text, the SQL code and the Firebird status code.
[[noreturn]] void lanca(const ISC_STATUS *status);

// Creates an empty database (dialect 3). Throws ErroBanco with the status code.
void criaBanco(const QString &caminho, const QString &usuario, const QString &senha,
               const QString &charset = QStringLiteral("WIN1252"), int tamanhoPagina = 8192);
// Removes a database file the engine may still hold (closes nothing of ours).
void apagaBanco(const QString &caminho, const QString &usuario, const QString &senha);
}
