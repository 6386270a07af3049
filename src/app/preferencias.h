#pragma once
// The user's own settings file: VOLMAPARAM.INI in the user's application-data folder
// ($APPDATA/Karvon/BRUM_8 when APPDATA is set, otherwise the user's configuration folder).
// Choices remembered per suite login live there; failing to keep one never bothers the user.
#include <QString>

QString ArquivoPreferenciasUsuario();
// The value kept for this login (empty when none).
QString LePreferencia(const QString &login, const QString &chave);
// Keeps the value; false when the file could not be written.
bool GravaPreferencia(const QString &login, const QString &chave, const QString &valor);
