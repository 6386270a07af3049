/*
 * Checks where an output may go and puts the finished file in place in one step. grava() ties it
 * together: confere() refuses a bad target, criaTemporario() makes a file in the target's folder,
 * the caller's function fills it, fsync forces it to disk and substitui() renames it over the
 * target. The folder must be the same because rename(2) does not cross file systems. The list of
 * protected databases is shared under a mutex and has to be filled before the first output, since
 * confere() knows only what is registered by then.
 */
#include "saidasegura.h"
#include "erros.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace SaidaSegura {

namespace {

// Guards g_bancos. It is not recursive, so code that holds it must not call protegeBancos() or
// bancosProtegidos().
QMutex g_mutex;
QStringList g_bancos;

QByteArray nativo(const QString &t) { return QFile::encodeName(t); }

// Resolves "." and ".." by text only, without following links, so it also works for a file that
// does not exist yet.
QString absoluto(const QString &arquivo) { return QDir::cleanPath(QFileInfo(arquivo).absoluteFilePath()); }

QString nativoUsuario(const QString &t) { return QDir::toNativeSeparators(t); }

// May return fewer than `n` bytes, or none when the file cannot be opened, so callers have to
// check the size.
QByteArray inicio(const QString &arquivo, int n)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(n);
}

// An inode number is unique only within its device, hence both. This recognizes hard links, which
// share no path.
bool mesmoArquivo(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The names a file of the installation's databases may have: as registered, and where links
// in its folders lead.
bool ehBancoProtegido(const QString &alvo, const struct stat *st)
{
    QMutexLocker l(&g_mutex);
    const QString abs = absoluto(alvo);
    const QString canon = QFileInfo(alvo).canonicalFilePath();
    for (const QString &b : std::as_const(g_bancos)) {
        // Comparing paths by text works even when neither file exists.
        if (absoluto(b) == abs) return true;
        // The canonical path of a missing file is empty; without the isEmpty() test two missing
        // files would count as the same one.
        const QString cb = QFileInfo(b).canonicalFilePath();
        if (!cb.isEmpty() && cb == canon) return true;
        struct stat sb{};
        if (st && ::stat(nativo(b).constData(), &sb) == 0 && mesmoArquivo(sb, *st)) return true;
    }
    return false;
}

mode_t modoNovo()
{
    // The umask can only be read by setting it, so it is changed and put back at once.
    const mode_t m = ::umask(022);
    ::umask(m);
    // With a umask of 022 this gives 0644. mkstemp creates files as 0600, which other users could
    // not read.
    return 0666 & ~m;
}

// The rename itself survives a power cut only once the folder is synced. Failure is ignored
// because the new file is already in place.
void fsyncPasta(const QString &pasta)
{
    const int fd = ::open(nativo(pasta).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString descricao(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Pdf: return QStringLiteral("PDF");
    case Tipo::Planilha: return QStringLiteral("planilha");
    case Tipo::Imagem: return QStringLiteral("imagem PNG");
    case Tipo::Backup: return QStringLiteral("backup");
    }
    return {};
}

void protegeBancos(const QStringList &arquivos)
{
    QMutexLocker l(&g_mutex);
    for (const QString &a : arquivos)
        if (!a.trimmed().isEmpty() && !g_bancos.contains(a)) g_bancos << a;
}

QStringList bancosProtegidos()
{
    QMutexLocker l(&g_mutex);
    return g_bancos;
}

bool pareceBancoFirebird(const QString &arquivo)
{
    // Header page: type 1, then (after the 16-byte page head) the page size and the on-disk
    // structure version with the Firebird flag.
    const QByteArray h = inicio(arquivo, 20);
    if (h.size() < 20 || h.at(0) != 1) return false;
    // Reads two bytes, low byte first: 0x00 0x20 gives 8192.
    const auto u16 = [&](int i) { return int(quint8(h.at(i))) | (int(quint8(h.at(i + 1))) << 8); };
    const int pagina = u16(16);
    // Drops the flag in the top bit: 0x800d becomes 13.
    const int ods = u16(18) & 0x7fff;
    // A power of two shares no bit with the number below it: 8192 & 8191 is 0, while 6000 & 5999
    // is not.
    const bool paginaValida = pagina >= 1024 && pagina <= 32768 && (pagina & (pagina - 1)) == 0;
    return paginaValida && ods >= 8 && ods <= 15;
}

bool pareceTipo(const QString &arquivo, Tipo tipo)
{
    switch (tipo) {
    case Tipo::Pdf:
        // The mark is searched for, not expected at byte 0, as some PDF files carry other bytes
        // before it.
        return inicio(arquivo, 1024).contains("%PDF-");
    case Tipo::Imagem:
        return inicio(arquivo, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8);
    case Tipo::Planilha: {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) return false;
        // Any zip starts this way, so the workbook's name is looked for as well.
        if (f.read(4) != QByteArray("PK\x03\x04", 4)) return false;
        // The zip's central directory, at the end, names the workbook part.
        const qint64 n = f.size();
        // Reads the last 256 KB at most; for a smaller file the max() keeps the offset at 0 and
        // all of it is read.
        f.seek(std::max<qint64>(0, n - 256 * 1024));
        return f.readAll().contains("xl/workbook.xml");
    }
    case Tipo::Backup: {
        // The engine's backup stream opens with its backup record and the format attribute
        // (a four-byte number).
        const QByteArray h = inicio(arquivo, 3);
        return h.size() == 3 && h.at(0) == 0 && h.at(1) == 2 && h.at(2) == 4;
    }
    }
    return false;
}

void confere(const QString &arquivo, Tipo tipo)
{
    if (arquivo.trimmed().isEmpty()) throw ErroApp(QStringLiteral("Informe o arquivo de %1.").arg(descricao(tipo)));
    const QString nome = nativoUsuario(arquivo);
    struct stat st{};
    // lstat describes a link itself, where stat would describe what it points at.
    const bool existe = ::lstat(nativo(arquivo).constData(), &st) == 0;
    // Comes before the tests for a missing file and for a link, so a registered database that is
    // absent, or a link leading to one, is refused too.
    if (ehBancoProtegido(arquivo, existe && S_ISREG(st.st_mode) ? &st : nullptr))
        throw ErroApp(QStringLiteral("O arquivo \"%1\" é uma base de dados do sistema e não será substituído. Escolha outro nome.").arg(nome));
    if (!existe) {
        const QFileInfo pasta(QFileInfo(arquivo).absolutePath());
        if (!pasta.isDir())
            throw ErroApp(QStringLiteral("Não foi possível criar o arquivo \"%1\": a pasta \"%2\" não existe.").arg(nome, nativoUsuario(pasta.filePath())));
        return;
    }
    if (S_ISLNK(st.st_mode)) return; // the link itself is replaced, whatever it points at
    if (S_ISDIR(st.st_mode)) throw ErroApp(QStringLiteral("\"%1\" é uma pasta, não um arquivo. Escolha outro nome.").arg(nome));
    if (!S_ISREG(st.st_mode))
        throw ErroApp(QStringLiteral("\"%1\" não é um arquivo comum (dispositivo ou canal) e não será substituído. Escolha outro nome.").arg(nome));
    // An empty file has nothing to lose and no signature to compare.
    if (st.st_size == 0) return;
    if (pareceBancoFirebird(arquivo))
        throw ErroApp(QStringLiteral("O arquivo \"%1\" é uma base de dados Firebird e não será substituído. Escolha outro nome.").arg(nome));
    if (!pareceTipo(arquivo, tipo))
        throw ErroApp(QStringLiteral("O arquivo \"%1\" já existe e não é um arquivo de %2: não será substituído. Escolha outro nome.")
                          .arg(nome, descricao(tipo)));
}

void conferePar(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty()) return;
    // Both are empty while the files do not exist; then only the absolute paths decide.
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    if (absoluto(a) == absoluto(b) || (!ca.isEmpty() && ca == cb))
        throw ErroApp(QStringLiteral("O PDF e a planilha não podem ser gravados no mesmo arquivo (\"%1\").").arg(nativoUsuario(a)));
}

bool discoCheio(const QString &arquivo)
{
    struct statvfs s{};
    const QString pasta = QFileInfo(arquivo).absolutePath();
    if (::statvfs(nativo(pasta).constData(), &s) != 0) return false;
    // Less than 16 KB free counts as full: 3 blocks of 4096 bytes do, 4 do not.
    return quint64(s.f_bavail) * quint64(s.f_frsize) < 16 * 1024;
}

QString motivoFalha(const QString &arquivo, int erro, const QString &detalhe)
{
    // A full disk wins over `detalhe`, which may hold only a vague text from the writer.
    if (erro == ENOSPC || erro == EDQUOT || discoCheio(arquivo) || detalhe.contains(QStringLiteral("No space left on device")))
        return QStringLiteral("disco cheio");
    if (!detalhe.isEmpty()) return detalhe;
    if (erro != 0) return QString::fromLocal8Bit(std::strerror(erro));
    return QStringLiteral("erro de gravação");
}

QString criaTemporario(const QString &arquivo)
{
    const QFileInfo fi(arquivo);
    // "rel.pdf" becomes ".rel.pdf." plus six characters that mkstemp writes into this buffer, so
    // it must be a modifiable copy.
    QByteArray modelo = nativo(QDir(fi.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX").arg(fi.fileName())));
    const int fd = ::mkstemp(modelo.data());
    if (fd < 0) {
        // Saved first, since the calls that build the message may change errno.
        const int e = errno;
        throw ErroApp(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(nativoUsuario(arquivo), motivoFalha(arquivo, e)));
    }
    ::close(fd);
    return QFile::decodeName(modelo);
}

void substitui(const QString &temporario, const QString &arquivo)
{
    const QByteArray t = nativo(temporario);
    struct stat antigo{};
    // An existing regular target passes its permissions on to the new file. stat follows links, so
    // a link to a regular file lends its target's permissions.
    const mode_t modo = ::stat(nativo(arquivo).constData(), &antigo) == 0 && S_ISREG(antigo.st_mode) ? (antigo.st_mode & 0777) : modoNovo();
    ::chmod(t.constData(), modo);
    // rename(2) puts the new file in the name's place at once; a link there is replaced itself.
    if (::rename(t.constData(), nativo(absoluto(arquivo)).constData()) != 0) {
        const int e = errno;
        ::unlink(t.constData());
        throw ErroApp(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(nativoUsuario(arquivo), motivoFalha(arquivo, e)));
    }
    fsyncPasta(QFileInfo(arquivo).absolutePath());
}

void grava(const QString &arquivo, Tipo tipo, const std::function<void(const QString &)> &escreve)
{
    confere(arquivo, tipo);
    const QString temp = criaTemporario(arquivo);
    try {
        escreve(temp);
        // `escreve` may have closed the file without syncing it. A new descriptor serves, as fsync
        // works on the file and not on the descriptor's own writes.
        const int fd = ::open(nativo(temp).constData(), O_RDONLY);
        const bool ok = fd >= 0 && ::fsync(fd) == 0;
        const int e = errno;
        if (fd >= 0) ::close(fd);
        if (!ok) throw ErroApp(motivoFalha(arquivo, e));
        // Catches a writer that failed without throwing.
        if (QFileInfo(temp).size() == 0) throw ErroApp(motivoFalha(arquivo, 0, QStringLiteral("o arquivo gerado ficou vazio")));
    } catch (const ErroApp &e) {
        // Told before the temporary file goes: its space is what a full disk lacked.
        const QString motivo = discoCheio(arquivo) ? QStringLiteral("disco cheio") : e.mensagem();
        QFile::remove(temp);
        throw ErroApp(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(nativoUsuario(arquivo), motivo));
    } catch (...) {
        // Exceptions of other types pass on unchanged once the temporary file is gone.
        QFile::remove(temp);
        throw;
    }
    // Outside the try because substitui() removes the temporary file itself and its message
    // already names the target.
    substitui(temp, arquivo);
}

void gravaDados(const QString &arquivo, Tipo tipo, const QByteArray &dados)
{
    grava(arquivo, tipo, [&](const QString &temp) {
        const int fd = ::open(nativo(temp).constData(), O_WRONLY | O_TRUNC);
        if (fd < 0) throw ErroApp(motivoFalha(arquivo, errno));
        qsizetype feito = 0;
        while (feito < dados.size()) {
            // write may take only part of the bytes; `feito` marks where the next call goes on.
            const ssize_t n = ::write(fd, dados.constData() + feito, size_t(dados.size() - feito));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write of zero bytes sets no errno, so it is reported as a full disk.
                const int e = n < 0 ? errno : ENOSPC;
                ::close(fd);
                throw ErroApp(motivoFalha(arquivo, e));
            }
            feito += n;
        }
        const bool sincronizou = ::fsync(fd) == 0;
        const int e = errno;
        // close can still report a delayed write error, for instance on a network disk.
        const bool fechou = ::close(fd) == 0;
        // errno belongs to close here; when fsync was what failed, its saved code is used.
        if (!sincronizou || !fechou) throw ErroApp(motivoFalha(arquivo, sincronizou ? errno : e));
    });
}

} // namespace SaidaSegura
