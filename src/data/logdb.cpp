/*
 * Feeds the database's activity log through two stored procedures, SET_CONTEXTO for session
 * variables and ADDLOG for entries. GetInstance binds a new object to a connection it does not
 * own, which must outlive it. iniciaLog gathers what the static helpers find out about the
 * program, computer, system user and server and sends it in one transaction; the other operations
 * send a single variable or entry and return the object for chaining. Apart from the connection
 * and the configuration folder, an instance remembers only its list of excluded tables.
 */
#include "logdb.h"
#include "conexao.h"
#include "erros.h"
#include "fdscripts.h"
#include "funcoes.h"
#include "inifile.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <unistd.h>
#include <pwd.h>

QString nomeAcaoLogDB(TAcaoLogDB acao)
{
    // The enum value is the index, so this list must keep exactly the order of TAcaoLogDB: MSG has
    // value 8 and finds the ninth name. An action added to one must be added at the same place in
    // the other.
    static const char *const nomes[] = {"INCLUIU", "ALTEROU", "EXCLUIU", "EXECUTOU", "ENTROU", "SAIU", "SQL",
                                        "ERRO", "MSG", "BACKUP", "IMPLANTA", "REIMPL", "ACESSO", "TERMO",
                                        "AUTORIZA", "LAYOUT", "INCORPDE", "DESINCDE", "DESINCLE", "TABDEF"};
    return QString::fromLatin1(nomes[static_cast<int>(acao)]).toUpper();
}

// ---------------------------------------------------------------- creation

TLogDB::TLogDB()
{
    throw ErroApp(QStringLiteral("Não use o constructor da classe diretamente, recupere a instância ativa com %1.GetInstance")
                      .arg(QStringLiteral("TLogDB")));
}

// Public because std::make_shared has to call it. The key type Chave is private, so outside code
// cannot name it.
TLogDB::TLogDB(Chave, Conexao *conexao, const QString &pastaIni) : FConexao(conexao), m_pastaIni(pastaIni) {}

ILogDBPtr TLogDB::GetInstance(Conexao *conexao, const QString &pastaIni)
{
    if (!conexao) throw ErroApp(QStringLiteral("Obrigado informar a conexão!!!"));
    // Each call creates a fresh object rather than sharing one, so an excluded-table list built on
    // an earlier instance is not carried over.
    auto log = std::make_shared<TLogDB>(Chave{}, conexao, pastaIni);
    // A connection that is already open gets no context here; its caller has to run iniciaLog, as
    // IniciaLogDB does.
    if (!conexao->aberta()) {
        conexao->abre();
        log->iniciaLog();
    }
    return log;
}

// ---------------------------------------------------------------- value rules

QString TLogDB::sessionWeb(const QString &caminhoPrograma)
{
    // Backslashes are replaced in a copy, because on Linux Qt does not treat them as separators:
    // "C:\apps\web.dll" yields "web.dll" and so "S". The share test below needs the original text.
    const QString nome = QFileInfo(QString(caminhoPrograma).replace(u'\\', u'/')).fileName();
    if (nome.contains(QStringLiteral(".DLL"), Qt::CaseInsensitive)) return QStringLiteral("S");
    if (caminhoPrograma.contains(QStringLiteral("\\\\")) || caminhoPrograma.startsWith(QStringLiteral("//"))) return QStringLiteral("S");
    return QStringLiteral("N");
}

QString TLogDB::sessionComputador(const QString &nome, const QString &ip)
{
    const QString n = nome.trimmed(), i = ip.trimmed();
    if (n.isEmpty()) return i;
    if (i.isEmpty()) return n;
    return n + QStringLiteral(" (") + i + u')';
}

QString TLogDB::nomeComputador() { return QSysInfo::machineHostName(); }

QString TLogDB::ultimoIPv4(const QString &nomeComputador)
{
    if (nomeComputador.trimmed().isEmpty()) return {};
    // One look-up per process and name: the answer does not change while the program runs.
    static QString nomeLido, ipLido;
    static bool lido = false;
    // Only the latest name is remembered. A failed look-up is remembered too, as an empty address,
    // so it is not repeated for the same name.
    if (lido && nomeLido == nomeComputador) return ipLido;
    QString ip;
    const QHostInfo info = QHostInfo::fromName(nomeComputador);
    if (info.error() == QHostInfo::NoError) {
        // The loop has no early exit: each IPv4 address overwrites the one before, which leaves
        // the last in the list.
        for (const QHostAddress &a : info.addresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol) ip = a.toString();
    }
    nomeLido = nomeComputador;
    ipLido = ip;
    lido = true;
    return ip;
}

QString TLogDB::usuarioSO(const QString &lido)
{
    const QString u = lido.trimmed();
    // A long name is replaced, not cut: 20 characters pass, 21 give "Unknown".
    if (u.isEmpty() || u.size() > 20) return QStringLiteral("Unknown");
    return u;
}

QString TLogDB::usuarioSO()
{
    QString u;
    // getpwuid returns null when the effective user has no account entry, as can happen in
    // containers; the environment variables are then tried in turn.
    if (const passwd *pw = getpwuid(geteuid())) u = QString::fromLocal8Bit(pw->pw_name);
    if (u.isEmpty()) u = QString::fromLocal8Bit(qgetenv("USER"));
    if (u.isEmpty()) u = QString::fromLocal8Bit(qgetenv("USERNAME"));
    return usuarioSO(u);
}

QString TLogDB::tipoConexao(const QString &pastaIni)
{
    QString pasta = pastaIni;
    if (pasta.isEmpty()) pasta = QFileInfo(caminhoPrograma()).absolutePath();
    TIniFile ini(QDir(pasta).filePath(QStringLiteral("BRUM.INI")));
    return ini.readString(QStringLiteral("BRUM"), QStringLiteral("Tipo"), QStringLiteral("TERMINAL"));
}

QString TLogDB::caminhoPrograma()
{
    // applicationFilePath needs an application object. Without one, the path comes from the link
    // Linux keeps to the running executable.
    if (QCoreApplication::instance()) return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString TLogDB::versaoPrograma()
{
    // The version compiled into the program plays the part of the file's version resource.
    static const QRegularExpression quatro(QStringLiteral("^\\d+(\\.\\d+){0,3}$"));
    QString v = VersaoPrograma();
    if (!quatro.match(v).hasMatch()) return QStringLiteral("0.0.0.0");
    QStringList partes = v.split(u'.');
    while (partes.size() < 4) partes << QStringLiteral("0");
    return partes.join(u'.');
}

QString TLogDB::versaoServidor(const Conexao &c)
{
    TFDScripts s;
    s.paramsConfig.Server_Port_Database = c.banco();
    s.paramsConfig.User_Name = c.usuario();
    s.paramsConfig.Password = c.senha();
    // The constructor already applied its default settings, so they must be applied again after
    // the fields are filled; otherwise the question would go to the default server.
    s.setParamsConfig();
    return s.getVrsFD();
}

// ---------------------------------------------------------------- operations

void TLogDB::contexto(const QString &nome, const QString &valor)
{
    FConexao->executa(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO(?, ?)"), {nome, valor});
}

ILogDB &TLogDB::iniciaLog()
{
    const QString programa = caminhoPrograma();
    QString versaoFB;
    try {
        // Asked before the transaction opens and caught on its own, so a failure here costs only
        // this value: SESSION_CONECTADO_FB is then sent empty. Errors from the contexto calls
        // below do propagate.
        versaoFB = versaoServidor(*FConexao);
    } catch (const std::exception &) {
        // a server without the service interface still gets the other variables
    }
    // One transaction for the eight statements when none is open: one write to disk, not eight.
    Transacao t(*FConexao);
    contexto(QStringLiteral("SESSION_WEB"), sessionWeb(programa));
    contexto(QStringLiteral("SESSION_PROCESSO_CAM"), programa);
    contexto(QStringLiteral("SESSION_PROCESSO_NOME"), QFileInfo(QString(programa).replace(u'\\', u'/')).fileName());
    contexto(QStringLiteral("SESSION_PROCESSO_VRS"), versaoPrograma());
    const QString computador = nomeComputador();
    contexto(QStringLiteral("SESSION_COMPUTADOR"), sessionComputador(computador, ultimoIPv4(computador)));
    contexto(QStringLiteral("SESSION_TIPOCNX"), tipoConexao(m_pastaIni));
    contexto(QStringLiteral("SESSION_USER_SO"), usuarioSO());
    contexto(QStringLiteral("SESSION_CONECTADO_FB"), versaoFB);
    t.commit();
    return *this;
}

ILogDB &TLogDB::logNomeUsuarioBRUM(const QString &nome)
{
    contexto(QStringLiteral("SESSION_USER"), nome.trimmed());
    return *this;
}

ILogDB &TLogDB::logCpfUsuarioBRUM(const QString &cpf)
{
    contexto(QStringLiteral("SESSION_CPF"), cpf);
    return *this;
}

ILogDB &TLogDB::logLigado()
{
    contexto(QStringLiteral("SESSION_LOG"), QStringLiteral("S"));
    return *this;
}

ILogDB &TLogDB::logDesligado()
{
    contexto(QStringLiteral("SESSION_LOG"), QStringLiteral("N"));
    return *this;
}

ILogDB &TLogDB::addTabelaIgnoraLog(const QString &tabela)
{
    // The whole list is sent each time, not just the new name: adding "A" and then "B" sends "A"
    // and then "A;B".
    if (!F_SESSION_EXCEPT_TABLES.isEmpty()) F_SESSION_EXCEPT_TABLES += u';';
    F_SESSION_EXCEPT_TABLES += tabela.trimmed();
    contexto(QStringLiteral("SESSION_EXCEPT_TABLES"), F_SESSION_EXCEPT_TABLES);
    return *this;
}

// The shorter overloads all end in the four-argument one, where the empty table name becomes NULL.
ILogDB &TLogDB::addTextoLog(const QString &texto, int db) { return addTextoLog(texto, TAcaoLogDB::MSG, db, QString()); }

ILogDB &TLogDB::addTextoLog(const QString &texto, TAcaoLogDB acao, int db) { return addTextoLog(texto, acao, db, QString()); }

ILogDB &TLogDB::addTextoLog(const QString &texto, TAcaoLogDB acao, int db, const QString &tabela)
{
    if (texto.trimmed().isEmpty()) return *this;
    // A typed null makes the parameter SQL NULL instead of empty text when no table is given. Real
    // names are trimmed and put in upper case.
    const QVariant nomeTabela = tabela.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(tabela.trimmed().toUpper());
    // Trimming served only the blank test above; the text itself goes out with its outer spaces.
    FConexao->executa(QStringLiteral("EXECUTE PROCEDURE ADDLOG(?, ?, ?, ?)"), {texto, nomeAcaoLogDB(acao), nomeTabela, db});
    return *this;
}
