#pragma once
// SQL scripts: splitting at the terminator (SET TERM aware, comments and literals respected)
// and running them on a connection.
#include <QMap>
#include <QString>
#include <QStringList>

class Conexao;

namespace ScriptSQL {
QStringList separa(const QString &script);
// Replaces ${NAME} by the given values.
QString substitui(QString script, const QMap<QString, QString> &valores);
// Definition statements run on their own; the others are grouped in one transaction
// until the next definition statement or an explicit COMMIT. Returns the count executed.
// On error the open transaction is rolled back and ErroBanco carries "Erro script N".
int executa(Conexao &c, const QString &script);
// The text of a script embedded in the program (":/db/suite/01_sistema.sql").
QString recurso(const QString &nome);
QStringList recursos(const QString &pasta); // sorted names under ":/db/<pasta>"
}
