#pragma once
// The rules every output file of the program follows (report PDF and spreadsheet, window
// picture, database backup): a path that is a database of the installation, or an existing
// file of another kind, is refused; the file is written under a temporary name beside the
// target and renamed over it only once complete (rename(2) replaces a link planted there,
// never the link's target); a write error is an error, "disco cheio" when the disk is full.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace SaidaSegura {

enum class Tipo { Pdf, Planilha, Imagem, Backup };

// "PDF", "planilha", "imagem PNG", "backup".
QString descricao(Tipo tipo);

// The databases of the installation (current, prior-year, reference) as this computer sees
// them; start-up registers them. Outputs never replace them, whatever the path's spelling.
void protegeBancos(const QStringList &arquivos);
QStringList bancosProtegidos();

// What an existing file holds, told by its first bytes.
bool pareceTipo(const QString &arquivo, Tipo tipo);
bool pareceBancoFirebird(const QString &arquivo);

// Throws ErroApp with the reason when `arquivo` must not be written as `tipo`: a database of
// the installation (or any Firebird database), a folder or a device, or an existing non-empty
// file of another kind. A link in the target's place is allowed: it is replaced itself.
void confere(const QString &arquivo, Tipo tipo);

// Two outputs of one run must not name the same file.
void conferePar(const QString &a, const QString &b);

// A new empty file beside `arquivo` (same folder, hidden name); its path. Throws ErroApp.
QString criaTemporario(const QString &arquivo);

// Renames `temporario` over `arquivo` (permissions of a new file: 0644 less the umask).
// Throws ErroApp; the temporary file is removed on failure.
void substitui(const QString &temporario, const QString &arquivo);

// confere(), then `escreve` fills a temporary file beside the target (its path is given; it
// may throw), then substitui(). On any failure the temporary file is removed, the target is
// left as it was and an ErroApp names the file and the reason.
void grava(const QString &arquivo, Tipo tipo, const std::function<void(const QString &temporario)> &escreve);
// The same for bytes already in memory (written, flushed and synced, every error checked).
void gravaDados(const QString &arquivo, Tipo tipo, const QByteArray &dados);

// The reason of a failed write for the user: "disco cheio" when the target's disk has no
// room left (or errno says so), otherwise `detalhe` (or the system's text of errno).
QString motivoFalha(const QString &arquivo, int erro, const QString &detalhe = {});
bool discoCheio(const QString &arquivo);

} // namespace SaidaSegura
