/*
 * Keeps an INI file as a list of text lines, loaded once when the object is built, and answers
 * every lookup by scanning that list. No parsed map exists, so comments, blank lines and unknown
 * text keep their place when the file is written back. A lookup goes in two steps: the section
 * header first, then the key among the lines below it. A write changes the list and then saves all
 * of it, without reading the disk copy again.
 */
#include "inifile.h"
#include "cp1252.h"
#include "erros.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QDir>

namespace {
bool ehSecao(const QString &l, QString *nome = nullptr)
{
    const QString t = l.trimmed();
    if (!t.startsWith(u'[')) return false;
    const int fim = t.indexOf(u']');
    // A line such as "[abc" with no closing bracket is not a header; text after the bracket is
    // ignored.
    if (fim < 0) return false;
    if (nome) *nome = t.mid(1, fim - 1).trimmed();
    return true;
}

bool separaChave(const QString &l, QString &chave, QString &valor)
{
    const QString t = l.trimmed();
    // Only a semicolon starts a comment, so "#a=1" counts as a key named "#a".
    if (t.isEmpty() || t.startsWith(u';')) return false;
    const int eq = t.indexOf(u'=');
    // Also rejects "=x", which has no key name. The split is at the first sign, so "a=b=c" gives
    // the value "b=c".
    if (eq <= 0) return false;
    chave = t.left(eq).trimmed();
    valor = t.mid(eq + 1).trimmed();
    // Windows drops one pair of enclosing quotes.
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front())
        valor = valor.mid(1, valor.size() - 2);
    return true;
}
}

TIniFile::TIniFile(QString caminho) : m_caminho(std::move(caminho)) { carregar(); }

bool TIniFile::existe() const { return QFileInfo::exists(m_caminho); }

void TIniFile::carregar()
{
    QFile f(m_caminho);
    // With no readable file the list stays empty and reads return their defaults; a later write
    // can still create it.
    if (!f.open(QIODevice::ReadOnly)) return;
    QByteArray dados = f.readAll();
    if (dados.startsWith("\xEF\xBB\xBF")) {
        // A file saved as UTF-8 with a signature by some editor.
        m_linhas = QString::fromUtf8(dados.mid(3)).split(u'\n');
    } else {
        m_linhas = Cp1252::decodifica(dados).split(u'\n');
    }
    // The split was at LF alone, so the CR goes here; updateFile() puts CR LF back on each line.
    for (QString &l : m_linhas)
        if (l.endsWith(u'\r')) l.chop(1);
    // The last line break leaves one empty piece; kept, it would add a blank line at every save.
    if (!m_linhas.isEmpty() && m_linhas.back().isEmpty()) m_linhas.removeLast();
    m_carregado = true;
}

// Index of the header line, or -1. When a section appears twice, the first one wins.
int TIniFile::acharSecao(const QString &secao) const
{
    QString nome;
    for (int i = 0; i < m_linhas.size(); ++i)
        if (ehSecao(m_linhas[i], &nome) && nome.compare(secao, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// `inicio` is the header's index. The scan ends at the next header, so a key of the same name in
// another section is not taken.
int TIniFile::acharChave(int inicio, const QString &chave) const
{
    QString k, v;
    for (int i = inicio + 1; i < m_linhas.size(); ++i) {
        if (ehSecao(m_linhas[i])) break;
        if (separaChave(m_linhas[i], k, v) && k.compare(chave, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString TIniFile::readString(const QString &secao, const QString &chave, const QString &padrao) const
{
    const int s = acharSecao(secao);
    if (s < 0) return padrao;
    const int i = acharChave(s, chave);
    if (i < 0) return padrao;
    QString k, v;
    separaChave(m_linhas[i], k, v);
    return v;
}

int TIniFile::readInteger(const QString &secao, const QString &chave, int padrao) const
{
    bool ok = false;
    // Missing, empty, non-numeric or overflowing text all fail the conversion and give `padrao`.
    const int v = readString(secao, chave).toInt(&ok);
    return ok ? v : padrao;
}

bool TIniFile::valueExists(const QString &secao, const QString &chave) const
{
    const int s = acharSecao(secao);
    return s >= 0 && acharChave(s, chave) >= 0;
}

bool TIniFile::sectionExists(const QString &secao) const { return acharSecao(secao) >= 0; }

QStringList TIniFile::readSection(const QString &secao) const
{
    QStringList r;
    const int s = acharSecao(secao);
    if (s < 0) return r;
    QString k, v;
    for (int i = s + 1; i < m_linhas.size(); ++i) {
        if (ehSecao(m_linhas[i])) break;
        // Keys come in file order, and a repeated key is listed each time.
        if (separaChave(m_linhas[i], k, v)) r << k;
    }
    return r;
}

void TIniFile::writeString(const QString &secao, const QString &chave, const QString &valor)
{
    const QString linha = chave + u'=' + valor;
    int s = acharSecao(secao);
    if (s < 0) {
        if (!m_linhas.isEmpty() && !m_linhas.back().trimmed().isEmpty()) m_linhas << QString();
        m_linhas << u'[' + secao + u']' << linha;
    } else if (int i = acharChave(s, chave); i >= 0) {
        m_linhas[i] = linha;
    } else {
        // For "[A]", "x=1", "", "[B]" the scan stops at 3 and steps back to 2, so the new key
        // lands right below "x=1".
        int fim = s + 1;
        while (fim < m_linhas.size() && !ehSecao(m_linhas[fim])) ++fim;
        while (fim > s + 1 && m_linhas[fim - 1].trimmed().isEmpty()) --fim; // before trailing blank lines
        m_linhas.insert(fim, linha);
    }
    updateFile();
}

void TIniFile::writeInteger(const QString &secao, const QString &chave, int valor)
{
    writeString(secao, chave, QString::number(valor));
}

void TIniFile::updateFile()
{
    QDir().mkpath(QFileInfo(m_caminho).absolutePath());
    // The old file stays whole until commit() replaces it.
    QSaveFile f(m_caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw ErroApp(QStringLiteral("Não foi possível gravar o arquivo de configuração %1: %2").arg(m_caminho, f.errorString()));
    // A file read as UTF-8 also goes back as CP-1252, without its signature.
    f.write(Cp1252::codifica(m_linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    if (!f.commit())
        throw ErroApp(QStringLiteral("Não foi possível gravar o arquivo de configuração %1: %2").arg(m_caminho, f.errorString()));
    m_carregado = true;
}
