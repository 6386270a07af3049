#pragma once
// INI files shared with the suite's Windows programs: case-insensitive sections and keys,
// values read raw (no unescaping, no splitting at commas), CP-1252 on disk, CR LF lines.
#include <QString>
#include <QStringList>
#include <QList>

class TIniFile {
public:
    explicit TIniFile(QString caminho);

    const QString &caminho() const { return m_caminho; }
    bool existe() const;
    // True when the file exists and could be read (and so the values come from it).
    bool carregado() const { return m_carregado; }

    QString readString(const QString &secao, const QString &chave, const QString &padrao = {}) const;
    int readInteger(const QString &secao, const QString &chave, int padrao) const;
    bool valueExists(const QString &secao, const QString &chave) const;
    bool sectionExists(const QString &secao) const;
    QStringList readSection(const QString &secao) const;

    // Changes are kept in memory; updateFile() writes them (atomically). Write routines
    // call it themselves, like the Windows API does.
    void writeString(const QString &secao, const QString &chave, const QString &valor);
    void writeInteger(const QString &secao, const QString &chave, int valor);
    // Throws ErroApp when the file cannot be written.
    void updateFile();

private:
    int acharSecao(const QString &secao) const;
    int acharChave(int inicioSecao, const QString &chave) const;
    void carregar();

    QString m_caminho;
    QStringList m_linhas;
    bool m_carregado = false;
};
