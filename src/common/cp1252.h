#pragma once
// Windows code page 1252, the encoding of court files and of the suite's INI files.
#include <QByteArray>
#include <QString>

namespace Cp1252 {
// A character the code page cannot hold becomes '?', as a Windows ANSI conversion does.
QByteArray codifica(const QString &texto);
QString decodifica(const QByteArray &bytes);
bool representavel(QChar c);
}
