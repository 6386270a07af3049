/*
 * Runs a private Firebird server for the test process. The first call to obtem makes the only
 * start attempt, and its result, server or reason, is kept for later calls. The start writes a
 * configuration into a temporary folder, creates the security database and users through isql, and
 * only then forks the server and polls its port. The folder, port and process id kept in the
 * object are what the destructor uses to stop the server and clean up.
 */
#include "servidorteste.h"
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUuid>
#include <QtGlobal>
#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
// Order is preference: the first executable candidate wins, and an empty string means there was
// none.
QString primeiro(const QStringList &candidatos)
{
    for (const QString &c : candidatos)
        if (!c.isEmpty() && QFileInfo(c).isExecutable()) return c;
    return {};
}

// The folder of the engine's message file (the server prints its errors from it).
QString pastaMensagens()
{
    for (const QString &raiz : {QStringLiteral("/usr/lib"), QStringLiteral("/opt/firebird")}) {
        QDirIterator it(raiz, {QStringLiteral("firebird.msg")}, QDir::Files, QDirIterator::Subdirectories);
        // The folder is returned, not the file, because FIREBIRD_MSG expects a directory; the intl
        // folder is also looked up beside it.
        if (it.hasNext()) return QFileInfo(it.next()).absolutePath();
    }
    return {};
}

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket is
// closed before returning so that the server can bind that number itself. 0 means failure.
int portaLivre()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}

// Success shows only that something accepts connections on the port; no login is tried.
bool atende(int porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(porta));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// A short write counts as failure too, hence the size comparison.
bool grava(const QString &arquivo, const QByteArray &conteudo)
{
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(conteudo) == conteudo.size();
}

// Id128 yields 32 hexadecimal digits without braces or dashes, of which 20 are kept, so the
// password fits inside a quoted SQL literal with no escaping.
QString senhaNova() { return QUuid::createUuid().toString(QUuid::Id128).left(20); }
} // namespace

ServidorTeste *ServidorTeste::obtem(QString *motivo)
{
    static std::unique_ptr<ServidorTeste> servidor;
    static bool tentou = false;
    static QString falha;
    if (!tentou) {
        // Set before the attempt, so a failed start is not repeated by every test; later callers
        // get the stored reason at once.
        tentou = true;
        // The constructor is private, which rules out make_unique. If the start fails, this local
        // pointer destroys the object and its destructor removes whatever was already created.
        std::unique_ptr<ServidorTeste> s(new ServidorTeste);
        if (s->inicia(&falha)) servidor = std::move(s);
    }
    if (!servidor && motivo) *motivo = falha;
    return servidor.get();
}

QString ServidorTeste::endereco() const { return QStringLiteral("127.0.0.1/%1").arg(m_porta); }

// Every path that returns false fills `motivo` first, so the pointer must not be null.
bool ServidorTeste::inicia(QString *motivo)
{
    // VOLMA_FIREBIRD_SERVIDOR names another server program (or, set to nothing usable, none).
    const QString programa = qEnvironmentVariableIsSet("VOLMA_FIREBIRD_SERVIDOR")
                                 ? primeiro({qEnvironmentVariable("VOLMA_FIREBIRD_SERVIDOR")})
                                 : primeiro({QStringLiteral("/usr/sbin/firebird"), QStringLiteral("/opt/firebird/bin/firebird")});
    const QString isql = primeiro({QStringLiteral("/usr/bin/isql-fb"), QStringLiteral("/opt/firebird/bin/isql")});
    const QString mensagens = pastaMensagens();
    if (programa.isEmpty()) {
        *motivo = QStringLiteral("o programa do servidor Firebird não está instalado (pacote firebird3.0-server; scripts/setup-deps.sh o instala)");
        return false;
    }
    if (isql.isEmpty() || mensagens.isEmpty()) {
        *motivo = QStringLiteral("faltam o isql-fb ou o arquivo firebird.msg (pacotes firebird3.0-utils e firebird3.0-common)");
        return false;
    }
    m_porta = portaLivre();
    if (m_porta == 0) {
        *motivo = QStringLiteral("nenhuma porta livre no loopback");
        return false;
    }
    // Process id and port together keep the folders of test processes running side by side apart.
    m_pasta = QDir::tempPath() + QStringLiteral("/volma-fbserv-%1-%2").arg(::getpid()).arg(m_porta);
    QDir().mkpath(m_pasta + QStringLiteral("/lock"));
    QDir().mkpath(m_pasta + QStringLiteral("/tmp"));
    m_senha = senhaNova();
    m_senhaAdm = senhaNova();
    const QByteArray seg = (m_pasta + QStringLiteral("/security3.fdb")).toUtf8();
    // The port and address written here must agree with what atende() probes and endereco()
    // reports.
    const bool ok = grava(m_pasta + QStringLiteral("/firebird.conf"),
                          "RemoteServicePort = " + QByteArray::number(m_porta) + "\n"
                          "RemoteBindAddress = 127.0.0.1\n"
                          "SecurityDatabase = " + seg + "\n"
                          "AuthServer = Srp\nAuthClient = Srp\nUserManager = Srp\nWireCrypt = Enabled\nServerMode = Super\n")
                    && grava(m_pasta + QStringLiteral("/databases.conf"), "security.db = " + seg + "\n{\n\tRemoteAccess = false\n}\n")
                    && grava(m_pasta + QStringLiteral("/plugins.conf"),
                             "Plugin = UDR {\n\tModule = $(dir_plugins)/udr_engine\n\tConfig = UDR_config\n}\n"
                             "Config = UDR_config {\n\tpath = $(dir_plugins)/udr\n}\n");
    if (!ok) {
        *motivo = QStringLiteral("não foi possível gravar a configuração em ") + m_pasta;
        return false;
    }
    // The character sets are looked up under the root, and are not loaded through a link.
    QDir().mkpath(m_pasta + QStringLiteral("/intl"));
    const QDir intl(mensagens + QStringLiteral("/intl"));
    for (const QString &f : intl.entryList(QDir::Files))
        QFile::copy(intl.filePath(f), m_pasta + QStringLiteral("/intl/") + f);

    // The server's environment: its own root (configuration), lock and temporary folders.
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    // Inherited credentials would otherwise act as defaults for isql and the server.
    amb.remove(QStringLiteral("ISC_USER"));
    amb.remove(QStringLiteral("ISC_PASSWORD"));
    // Both isql and the server take this folder as their root, so they read the same firebird.conf
    // and use the same security database.
    amb.insert(QStringLiteral("FIREBIRD"), m_pasta);
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), m_pasta + QStringLiteral("/lock"));
    amb.insert(QStringLiteral("FIREBIRD_TMP"), m_pasta + QStringLiteral("/tmp"));
    amb.insert(QStringLiteral("FIREBIRD_MSG"), mensagens);

    // The security database and the two users, through the embedded engine of isql.
    auto roda = [&](const QStringList &args, const QByteArray &sql) {
        QProcess p;
        p.setProcessEnvironment(amb);
        p.start(isql, args);
        p.write(sql);
        // End of input is what makes isql finish; without it the wait below would last the full
        // two minutes.
        p.closeWriteChannel();
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *motivo = QStringLiteral("isql falhou: ") + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
            return false;
        }
        return true;
    };
    // Two runs are needed: this one creates the file named by SecurityDatabase, the next attaches
    // to it and adds the users. With -b isql stops at the first error and returns a nonzero code,
    // which roda checks.
    if (!roda({QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA")},
              "CREATE DATABASE '" + seg + "';\nCOMMIT;\n"))
        return false;
    if (!roda({QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QString::fromUtf8(seg)},
              "CREATE USER SYSDBA PASSWORD '" + m_senhaAdm.toUtf8() + "' USING PLUGIN Srp;\n"
              "CREATE USER DUREZOV8 PASSWORD '" + m_senha.toUtf8() + "' USING PLUGIN Srp;\nCOMMIT;\n"))
        return false;

    // The server itself, ended with this process even if the process dies.
    QList<QByteArray> variaveis;
    for (const QString &k : amb.keys()) variaveis << (k + u'=' + amb.value(k)).toLocal8Bit();
    const QByteArray prog = programa.toLocal8Bit();
    const QByteArray log = (m_pasta + QStringLiteral("/servidor.log")).toLocal8Bit();
    // Everything the child needs is made before the fork: after it only plain system calls.
    std::vector<char *> envp;
    // These pointers lead into the arrays of `variaveis`, which must stay alive and unchanged
    // until execve. The null entry below ends the list.
    for (QByteArray &v : variaveis) envp.push_back(v.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(prog.constData()), nullptr};
    // Close-on-exec drops the original descriptors in the server, while the dup2 copies on 0, 1
    // and 2 stay open.
    const int fdLog = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int fdNulo = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Taken before the fork so that the child can tell whether its parent is still the same.
    const pid_t pai = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        *motivo = QStringLiteral("fork falhou");
        return false;
    }
    // The child must leave through execve or _exit; a normal return would run the test program a
    // second time.
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // A parent that died before prctl took effect would send no signal, so the child checks
        // for it here.
        if (::getppid() != pai) ::_exit(1);
        ::setpgid(0, 0);
        if (fdNulo >= 0) ::dup2(fdNulo, 0);
        if (fdLog >= 0) {
            ::dup2(fdLog, 1);
            ::dup2(fdLog, 2);
        }
        ::execve(prog.constData(), argv, envp.data());
        ::_exit(127);
    }
    if (fdLog >= 0) ::close(fdLog);
    if (fdNulo >= 0) ::close(fdNulo);
    // From here on the destructor stops the process, even if the wait below gives up.
    m_pid = pid;
    // Ready when it accepts a connection on its port (a few tenths of a second here).
    for (int i = 0; i < 300; ++i) {
        if (atende(m_porta)) return true;
        int estado = 0;
        // With WNOHANG the result is 0 while the server runs and its pid once it has ended. The
        // child is then reaped, so m_pid goes back to 0 to keep the destructor from signalling a
        // number the system may reuse.
        if (::waitpid(pid, &estado, WNOHANG) == pid) {
            m_pid = 0;
            QFile f(QString::fromLocal8Bit(log));
            f.open(QIODevice::ReadOnly);
            *motivo = QStringLiteral("o servidor Firebird terminou ao iniciar: ") + QString::fromLocal8Bit(f.readAll());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    *motivo = QStringLiteral("o servidor Firebird não passou a atender na porta %1").arg(m_porta);
    return false;
}

ServidorTeste::~ServidorTeste()
{
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGTERM);
        int estado = 0;
        bool acabou = false;
        // SIGTERM gets about 10 seconds (100 pauses of 100 ms) before SIGKILL, whose wait blocks
        // until the child is reaped.
        for (int i = 0; i < 100 && !acabou; ++i) {
            acabou = ::waitpid(pid_t(m_pid), &estado, WNOHANG) == pid_t(m_pid);
            if (!acabou) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!acabou) {
            ::kill(pid_t(m_pid), SIGKILL);
            ::waitpid(pid_t(m_pid), &estado, 0);
        }
    }
    // Runs after the server is gone, as its files live here. The check matters: QDir with an empty
    // path means the current directory, which would be deleted if the start failed before choosing
    // a folder.
    if (!m_pasta.isEmpty()) QDir(m_pasta).removeRecursively();
}
