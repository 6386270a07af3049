/*
 * Cuts SQL scripts into commands and runs them with controlled transactions. separa does the
 * cutting for both temCommit and executaComandos, so the two agree on where a command ends.
 * executa adds the number of the failing command to the error, while recursos lists the built-in
 * scripts and recurso reads one.
 */
#include "scriptsql.h"
#include "conexao.h"
#include "erros.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace ScriptSQL {

// Scans once from left to right. Comments and quoted text are consumed whole before the terminator
// test, so a terminator inside them does not split. Blank commands are dropped: "A; ; B" gives "A"
// and "B".
QStringList separa(const QString &script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString atual;
    const int n = script.size();
    int i = 0;
    auto fechar = [&]() {
        const QString s = atual.trimmed();
        if (!s.isEmpty()) out << s;
        atual.clear();
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const int fim = script.indexOf(QStringLiteral("*/"), i + 2);
            const int ate = fim < 0 ? n : fim + 2;
            if (!atual.trimmed().isEmpty()) atual += script.mid(i, ate - i); // keep comments inside bodies
            i = ate;
            continue;
        }
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            int fim = script.indexOf(u'\n', i);
            if (fim < 0) fim = n;
            // Stops on the line break, not after it, so the words on either side of the comment
            // stay separated.
            i = fim;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    // A doubled quote is an escaped one and does not close the text: 'it''s; ok'
                    // stays in one piece.
                    if (j + 1 < n && script[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            atual += script.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // SET TERM at the start of a statement.
        if (atual.trimmed().isEmpty() && script.mid(i, 8).compare(QStringLiteral("SET TERM"), Qt::CaseInsensitive) == 0) {
            // The directive ends at the terminator still in force. "SET TERM ^ ;" makes "^"
            // current, so semicolons in a procedure body no longer split, and "SET TERM ; ^"
            // restores the semicolon.
            const int fim = script.indexOf(term, i + 8);
            if (fim < 0) break;
            const QString novo = script.mid(i + 8, fim - i - 8).trimmed();
            i = fim + term.size();
            term = novo;
            atual.clear();
            continue;
        }
        if (script.mid(i, term.size()) == term) {
            fechar();
            i += term.size();
            continue;
        }
        atual += c;
        ++i;
    }
    // The last command needs no terminator.
    fechar();
    return out;
}

QString substitui(QString script, const QMap<QString, QString> &valores)
{
    // Keys are replaced in sorted order on the already changed text, so a value containing "${B}"
    // put in for A is itself expanded when B follows. Unknown placeholders remain.
    for (auto it = valores.begin(); it != valores.end(); ++it)
        script.replace(QStringLiteral("${") + it.key() + u'}', it.value());
    return script;
}

bool temCommit(const QString &script)
{
    for (const QString &cmd : separa(script)) {
        // Only a whole command counts, so the word inside a body or a comment does not. simplified
        // lets "commit   work" match.
        const QString c = cmd.simplified();
        if (c.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0 || c.compare(QStringLiteral("COMMIT WORK"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int executaComandos(Conexao &c, const QString &script, Transacoes modo, int *falhou)
{
    // The anchor works because separa trims each command and drops comments in front of it.
    static const QRegularExpression definicao(
        QStringLiteral("^(CREATE|ALTER|DROP|RECREATE|GRANT|REVOKE|DECLARE|COMMENT|SET\\s+GENERATOR|CREATE\\s+OR)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList comandos = separa(script);
    int n = 0;
    bool emLote = false;
    for (const QString &cmd : comandos) {
        ++n;
        try {
            const QString simples = cmd.simplified();
            if (simples.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0 || simples.compare(QStringLiteral("COMMIT WORK"), Qt::CaseInsensitive) == 0) {
                // COMMIT is not sent as SQL; it closes the open batch, or does nothing when there
                // is none. It still counts in n.
                if (emLote) { c.commit(); emLote = false; }
                continue;
            }
            const bool sozinho = modo == Transacoes::CadaComando || (modo == Transacoes::PorDefinicao && definicao.match(cmd).hasMatch());
            if (sozinho) {
                // Pending changes are committed before a command that runs alone. By definition
                // mode, INSERT, INSERT, CREATE, INSERT commits the two inserts, runs CREATE, then
                // opens a new batch for the last.
                if (emLote) { c.commit(); emLote = false; }
                c.executa(cmd);
            } else {
                if (!emLote) { c.iniciaTransacao(); emLote = true; }
                c.executa(cmd);
            }
        } catch (const ErroBanco &) {
            // Batches committed earlier stay in the database; a failure does not undo the whole
            // script.
            c.rollback();
            if (falhou) *falhou = n;
            throw;
        }
    }
    if (emLote) c.commit();
    return n;
}

int executa(Conexao &c, const QString &script)
{
    int n = 0;
    try {
        return executaComandos(c, script, Transacoes::PorDefinicao, &n);
    } catch (const ErroBanco &e) {
        throw ErroBanco(QStringLiteral("Erro script ") + QString::number(n) + QStringLiteral(": ") + e.mensagem(), e.sqlcode(), e.gdscode());
    }
}

QString recurso(const QString &nome)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly)) throw ErroApp(QStringLiteral("Script interno não encontrado: ") + nome);
    return QString::fromUtf8(f.readAll());
}

QStringList recursos(const QString &pasta)
{
    QDir d(QStringLiteral(":/db/") + pasta);
    QStringList r;
    // Names are sorted as text, so "10.sql" comes before "9.sql". Full paths are returned, ready
    // for recurso.
    for (const QString &f : d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) r << d.filePath(f);
    return r;
}

}
