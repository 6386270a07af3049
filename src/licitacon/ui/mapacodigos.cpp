/*
 * Lays unsaved edits over rows read from a table and writes them back with one parameterised
 * UPDATE per edited row. Edits are held by key text and not by row index, so reading the rows
 * again through abre keeps each edit with its record. A value is looked up among the edits first
 * and then in the row. grava empties the edits only once the whole set has been written.
 */
#include "mapacodigos.h"
#include "conexao.h"
#include "trataerros.h"

MapaCodigos::MapaCodigos(Conexao &c, const QString &tabela, const QStringList &chaves, const QString &coluna)
    : m_c(c), m_tabela(tabela), m_chaves(chaves), m_coluna(coluna)
{
}

QString MapaCodigos::chaveDe(const QSqlRecord &r) const
{
    QStringList partes;
    for (const QString &k : m_chaves) partes << texto(r.value(k)).trimmed();
    // The unit separator keeps composite keys apart: (1, 23) and (12, 3) would otherwise both
    // become 123. descartaChave builds the same text, so its values must come in the order of
    // m_chaves.
    return partes.join(QChar(0x1f));
}

void MapaCodigos::descartaChave(const QVariantList &chaves)
{
    QStringList partes;
    for (const QVariant &v : chaves) partes << texto(v).trimmed();
    m_pendentes.remove(partes.join(QChar(0x1f)));
}

void MapaCodigos::abre(const QString &sql, const QVariantList &parametros) { m_linhas = m_c.linhas(sql, parametros); }

QString MapaCodigos::armazenado(int i) const { return texto(m_linhas.at(i).value(m_coluna)).trimmed(); }

QString MapaCodigos::valor(int i) const
{
    const auto p = m_pendentes.constFind(chaveDe(m_linhas.at(i)));
    return p != m_pendentes.cend() ? p->valor : armazenado(i);
}

void MapaCodigos::altera(int i, const QString &valor)
{
    const QString chave = chaveDe(m_linhas.at(i));
    if (valor == armazenado(i)) {
        m_pendentes.remove(chave);
        return;
    }
    // The key values are kept as read, not trimmed, because grava binds them in the WHERE clause.
    QVariantList chaves;
    for (const QString &k : m_chaves) chaves << m_linhas.at(i).value(k);
    m_pendentes.insert(chave, {chaves, valor});
}

bool MapaCodigos::grava(QString *erro)
{
    if (m_pendentes.isEmpty()) return true;
    QStringList onde;
    for (const QString &k : m_chaves) onde << k + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(m_tabela, m_coluna, onde.join(QStringLiteral(" AND ")));
    // When a transaction is already open its commit is left to the caller, but a failure rolls it
    // back whole, including what the caller wrote before.
    const bool propria = !m_c.emTransacao();
    try {
        if (propria) m_c.iniciaTransacao();
        for (const Alteracao &a : std::as_const(m_pendentes)) {
            // An empty text is stored as NULL.
            QVariantList p{a.valor.isEmpty() ? QVariant() : QVariant(a.valor)};
            p << a.chaves;
            m_c.executa(sql, p);
        }
        if (propria) m_c.commit();
    } catch (const std::exception &e) {
        if (m_c.emTransacao()) m_c.rollback();
        if (erro) {
            const auto m = traduzErro(e);
            *erro = m ? m->texto : QString::fromUtf8(e.what());
        }
        return false;
    }
    m_pendentes.clear();
    return true;
}
