#pragma once
// The program speaks Brazilian Portuguese throughout: Qt's own dialogs (files, folders,
// printer, buttons) through Qt's translations, and numbers and dates in the pt-BR locale.
#include <QString>

// Installs the translations (once) and makes pt-BR the default locale. False when Qt's
// translation file was not found (the dialogs then stay in English).
bool AplicaIdioma();
// Where Qt's translation files are looked for.
QString PastaTraducoesQt();
