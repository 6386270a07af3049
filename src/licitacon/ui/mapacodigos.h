#pragma once
// The rows of one code mapping (a table, its key columns and the one column the user fills) and
// the changes not saved yet. Saving applies every change in one transaction: all or nothing.
#include <QList>
#include <QMap>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

class Conexao;

class MapaCodigos {
public:
    MapaCodigos(Conexao &c, const QString &tabela, const QStringList &chaves, const QString &coluna);

    // Reads the rows (the statement must select the key columns and the mapped column); the
    // pending changes are kept and shown over the rows read.
    void abre(const QString &sql, const QVariantList &parametros = {});
    int linhas() const { return int(m_linhas.size()); }
    const QSqlRecord &linha(int i) const { return m_linhas.at(i); }
    // The mapped column's value as the user sees it (pending change or stored value).
    QString valor(int i) const;
    // Sets the value of a row (a change to pending; back to the stored value: no change).
    void altera(int i, const QString &valor);
    bool pendente() const { return !m_pendentes.isEmpty(); }
    int quantidadePendente() const { return int(m_pendentes.size()); }
    void descarta() { m_pendentes.clear(); }
    // Drops the pending change of the row with these key values, if any.
    void descartaChave(const QVariantList &chaves);
    // Applies every pending change in one transaction of the connection (joins one that is open);
    // false with the reason in `erro` when any fails: nothing is then changed in the database and
    // the changes stay pending.
    bool grava(QString *erro);

    const QString &coluna() const { return m_coluna; }

private:
    QString chaveDe(const QSqlRecord &r) const;
    QString armazenado(int i) const;

    Conexao &m_c;
    QString m_tabela;
    QStringList m_chaves;
    QString m_coluna;
    QList<QSqlRecord> m_linhas;
    struct Alteracao {
        QVariantList chaves;
        QString valor;
    };
    QMap<QString, Alteracao> m_pendentes;
};
