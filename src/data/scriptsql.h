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
// How the statements of a script meet transactions.
enum class Transacoes {
    PorDefinicao, // definitions on their own; the others grouped until a definition or a COMMIT
    CadaComando,  // every statement commits at once; COMMIT statements do nothing
    AteCommit,    // one transaction from the first statement to each COMMIT and to the end
};
// True when the script holds a COMMIT statement of its own ("COMMIT;" or "COMMIT WORK;").
bool temCommit(const QString &script);
// Runs the statements; returns the count executed. On error the open transaction is rolled
// back and the database's error is rethrown as it came; `falhou` (when given) receives the
// 1-based number of the failing statement.
int executaComandos(Conexao &c, const QString &script, Transacoes modo, int *falhou = nullptr);
// executaComandos in the PorDefinicao mode; on error ErroBanco carries "Erro script N: ".
int executa(Conexao &c, const QString &script);
// The text of a script embedded in the program (":/db/suite/01_sistema.sql").
QString recurso(const QString &nome);
QStringList recursos(const QString &pasta); // sorted names under ":/db/<pasta>"
}
