/*
 * Administers a Firebird database: connection settings, engine and file versions, scripts, backup,
 * restore, validation, sweep and server users. setParamsConfig splits the configured database text
 * into server, port and path, and the later calls build their connection or service name from
 * those parts. SQL work goes through one Conexao created on first use, while maintenance goes
 * through Servico, a short-lived attachment to the service manager. rodaServico is the common path
 * for maintenance: it starts an action, reads its lines to the end and keeps the error text for
 * the caller.
 */
#include "fdscripts.h"
#include "conexao.h"
#include "configuracao.h"
#include "erros.h"
#include "fbapi.h"
#include "logdb.h"
#include "scriptsql.h"
#include <ibase.h>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <fcntl.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------- the service API, RAII

using FbApi::lanca;

// A parameter with a one-byte length (attach buffer).
void curto(QByteArray &spb, char tag, const QByteArray &valor)
{
    // Anything beyond 255 bytes is cut, so the length byte always agrees with the bytes that
    // follow.
    spb.append(tag).append(char(qMin<qsizetype>(valor.size(), 255))).append(valor.left(255));
}

// A parameter with a two-byte length (start buffer).
void longo(QByteArray &spb, char tag, const QByteArray &valor)
{
    // The length goes low byte first: 300 (0x012C) is written as 2C 01. Values are cut at 65535,
    // the most two bytes can hold.
    const int n = int(qMin<qsizetype>(valor.size(), 65535));
    spb.append(tag).append(char(n & 0xff)).append(char((n >> 8) & 0xff)).append(valor.left(n));
}

// Four bytes, lowest first and without a length: 8192 (0x2000) is written as 00 20 00 00.
void inteiro(QByteArray &spb, char tag, quint32 v)
{
    spb.append(tag);
    for (int i = 0; i < 4; ++i) spb.append(char((v >> (8 * i)) & 0xff));
}

// isc_vax_integer extends the sign, so a length of 32768 or more would come back negative without
// the mask. The 65000-byte answers of usuarios() can hold such lengths.
int le2(const char *p) { return int(isc_vax_integer(p, 2)) & 0xffff; }

// One attachment to a service manager, detached when it goes.
class Servico {
public:
    Servico(const QString &nome, const QString &usuario, const QString &senha)
    {
        // The buffer opens with two version bytes, then the login items. An empty user or password
        // is left out rather than sent with length zero.
        QByteArray spb;
        spb.append(char(isc_spb_version)).append(char(isc_spb_current_version));
        if (!usuario.isEmpty()) curto(spb, char(isc_spb_user_name), usuario.toUtf8());
        if (!senha.isEmpty()) curto(spb, char(isc_spb_password), senha.toUtf8());
        const QByteArray n = nome.toUtf8();
        ISC_STATUS_ARRAY st{};
        if (isc_service_attach(st, 0, n.constData(), &m_h, static_cast<unsigned short>(spb.size()), spb.constData())) lanca(st);
    }
    ~Servico()
    {
        // A failing detach is ignored: a destructor must not throw, and it may be running while
        // another error is on its way up.
        ISC_STATUS_ARRAY st{};
        if (m_h) isc_service_detach(st, &m_h);
    }
    // A copy would share the handle and detach it twice.
    Servico(const Servico &) = delete;
    Servico &operator=(const Servico &) = delete;

    // The first byte of spb must be the action. The call returns once the service has started, not
    // when it has finished; the caller reads linhas() or usuarios() to follow it to the end.
    void inicia(const QByteArray &spb)
    {
        ISC_STATUS_ARRAY st{};
        if (isc_service_start(st, &m_h, nullptr, static_cast<unsigned short>(spb.size()), spb.constData())) lanca(st);
    }

    // The raw answer to one request of info items.
    QByteArray consulta(const QByteArray &pedido, int tamanho = 16384)
    {
        // The API takes the size as an unsigned short, so tamanho must stay at or below 65535.
        QByteArray buf(tamanho, '\0');
        ISC_STATUS_ARRAY st{};
        if (isc_service_query(st, &m_h, nullptr, 0, nullptr, static_cast<unsigned short>(pedido.size()), pedido.constData(),
                              static_cast<unsigned short>(buf.size()), buf.data()))
            lanca(st);
        return buf;
    }

    // One text item (server version, installation folder).
    QString texto(char item)
    {
        const QByteArray r = consulta(QByteArray(1, item));
        const char *p = r.constData();
        // The answer repeats the item code, then gives a two-byte length and the text, which is
        // why the text starts at p + 3. Another code in front means the item was not answered.
        if (*p != item) return {};
        const int n = le2(p + 1);
        return QString::fromUtf8(p + 3, n);
    }

    // The output of the running service, line by line, until it ends (errors of the service
    // arrive with the query that meets its end).
    void linhas(const std::function<void(const QString &)> &cada)
    {
        for (;;) {
            // One line per query. A length of zero marks the end of the output.
            const QByteArray r = consulta(QByteArray(1, char(isc_info_svc_line)));
            const char *p = r.constData();
            if (*p != char(isc_info_svc_line)) return;
            const int n = le2(p + 1);
            if (n == 0) return;
            cada(QString::fromUtf8(p + 3, n));
        }
    }

    // The raw user list of the server's security database (after isc_action_svc_display_user).
    QByteArray usuarios()
    {
        // The pieces are joined before leUsuarios reads them, so an entry split between two
        // answers is still read whole.
        QByteArray dados;
        for (;;) {
            const QByteArray r = consulta(QByteArray(1, char(isc_info_svc_get_users)), 65000);
            const char *p = r.constData();
            if (*p != char(isc_info_svc_get_users)) break;
            const int n = le2(p + 1);
            if (n == 0) break;
            dados.append(p + 3, n);
        }
        return dados;
    }

private:
    // Zero means not attached; the destructor tests for it.
    isc_svc_handle m_h = 0;
};

// File paths go in the system's local encoding, unlike user names and passwords, which go as
// UTF-8.
QByteArray caminho(const QString &t) { return t.toLocal8Bit(); }

struct ItemFD {
    const char *desc;
    const char *sigla;
};
// Searched by text inside the server's version string, ignoring case; the first entry found wins.
constexpr ItemFD kVersoesFD[] = {
    {"FireBird 1.0", "FB10"}, {"FireBird 1.5", "FB15"}, {"FireBird 2.0", "FB20"}, {"FireBird 2.1", "FB21"},
    {"FireBird 2.5", "FB25"}, {"FireBird 3.0", "FB30"}, {"FireBird 4.0", "FB40"}, {"FireBird 5.0", "FB50"},
};

struct ItemODS {
    int major, minor;
    const char *desc;
    const char *sigla;
};
// The suite's table maps 12.2 to Firebird 3.0; the engine itself writes ODS 12.0, so both are listed.
constexpr ItemODS kVersoesODS[] = {
    {10, 0, "FireBird 1.0", "FB10"}, {10, 1, "FireBird 1.5", "FB15"}, {11, 0, "FireBird 2.0", "FB20"},
    {11, 1, "FireBird 2.1", "FB21"}, {11, 2, "FireBird 2.5", "FB25"}, {12, 0, "FireBird 3.0", "FB30"},
    {12, 2, "FireBird 3.0", "FB30"}, {13, 0, "FireBird 4.0", "FB40"}, {13, 1, "FireBird 5.0", "FB50"},
};

} // namespace

// ---------------------------------------------------------------- settings and connection

TFDScripts::TFDScripts()
{
    paramsConfig.Default_User_Name = configuracao().valor(QString::fromLatin1(Config::UsuarioAdministrador));
    paramsConfig.Default_Password = configuracao().valor(QString::fromLatin1(Config::SenhaAdministrador));
    // Derives the server, port and path from the initial settings too, so the other methods can
    // rely on them before the caller sets anything.
    setParamsConfig();
}

TFDScripts::~TFDScripts() = default;

// Returns true for a server database. "srv/3051:/dados/a.fdb" gives srv, 3051 and /dados/a.fdb.
// For a text taken as local, only banco is set and the other two outputs stay as they were.
bool TFDScripts::separaServidor(const QString &texto, QString &servidor, QString &porta, QString &banco)
{
    const QString t = texto.trimmed();
    const int pontos = int(t.count(u':'));
    const int p = int(t.indexOf(u':'));
    // "C:\..." (a drive letter) with fewer than two ":" is a local Windows path.
    const bool drive = p == 1 && t.at(0).isLetter();
    // "C:\a.fdb" has one colon after a letter and is local; "h:C:\a.fdb" has two, so h is a server
    // with a one-letter name. A text without a colon, or starting with one, is local as well.
    if (p <= 0 || (drive && pontos < 2)) {
        banco = t;
        return false;
    }
    QString host = t.left(p).trimmed();
    banco = t.mid(p + 1);
    porta.clear();
    const int barra = int(host.indexOf(u'/'));
    if (barra >= 0) {
        porta = host.mid(barra + 1).trimmed();
        host = host.left(barra).trimmed();
    }
    servidor = host;
    // A text such as "/3050:a.fdb" has a port but no host, and counts as local with a.fdb as the
    // path.
    return !servidor.isEmpty();
}

void TFDScripts::setParamsConfig(const TParamsConfig &p)
{
    paramsConfig = p;
    setParamsConfig();
}

void TFDScripts::setParamsConfig()
{
    QString servidor, porta, banco;
    vLocal = !separaServidor(paramsConfig.Server_Port_Database, servidor, porta, banco);
    vDatabase = banco;
    // For a local database vServer and vPort keep their former values; the name builders look at
    // vLocal first and do not use them.
    if (!vLocal) {
        vServer = servidor;
        vPort = porta.isEmpty() ? QStringLiteral("3050") : porta;
    }
    // A connection object that already exists must be given the new values here, since conexao()
    // sets them only when it creates one.
    if (m_cnx) {
        m_cnx->defineBanco(bancoConexao());
        m_cnx->defineCredenciais(paramsConfig.User_Name, paramsConfig.Password);
    }
}

QString TFDScripts::bancoConexao() const
{
    if (vLocal) return vDatabase;
    // For instance srv/3050:/dados/a.fdb. The port is always written, because setParamsConfig
    // fills in 3050 when none is given.
    return vServer + u'/' + vPort + u':' + vDatabase;
}

QString TFDScripts::servicoNome() const
{
    if (vLocal) return QStringLiteral("service_mgr");
    return vServer + u'/' + vPort + QStringLiteral(":service_mgr");
}

// Creates the connection object on first use without opening it. The object stays owned by this
// class, so the reference must not outlive it.
Conexao &TFDScripts::conexao()
{
    if (!m_cnx) {
        m_cnx = std::make_unique<Conexao>(QStringLiteral("FDScripts"));
        m_cnx->defineBanco(bancoConexao());
        m_cnx->defineCredenciais(paramsConfig.User_Name, paramsConfig.Password);
    }
    return *m_cnx;
}

// On success the connection stays open until closeCnx() or a later close. On failure vMsgError
// chooses between passing the exception on and returning false.
bool TFDScripts::testCnx(bool vMsgError)
{
    try {
        conexao().abre();
        return true;
    } catch (const std::exception &) {
        if (vMsgError) throw;
        return false;
    }
}

void TFDScripts::closeCnx()
{
    if (m_cnx) m_cnx->fecha();
}

// ---------------------------------------------------------------- versions

void TFDScripts::classificaFD(const QString &versao, TGetParams &p)
{
    p.GetFD = versao;
    // Cleared first, so a requirement found for one server does not stay when another is
    // classified.
    p.GetVrsFBClientRequired.clear();
    for (const ItemFD &i : kVersoesFD) {
        const QString desc = QString::fromLatin1(i.desc);
        if (!versao.contains(desc, Qt::CaseInsensitive)) continue;
        p.GetDescFD = desc;
        p.GetSiglaFD = QString::fromLatin1(i.sigla);
        if (p.GetSiglaFD == u"FB25") {
            p.GetVrsFBClientRequired = QStringLiteral("2.5.9.27139");
        } else if (p.GetSiglaFD == u"FB50") {
            // Takes the first run of digit groups joined by dots, at least two groups, so a lone
            // number is skipped.
            static const QRegularExpression numero(QStringLiteral("(\\d+(?:\\.\\d+)+)"));
            p.GetVrsFBClientRequired = numero.match(versao).captured(1);
        }
        return;
    }
    // An engine that is not in the table is described by the ODS number, which must have been read
    // beforehand; getVrsFD sees to that.
    p.GetDescFD = p.GetODS;
    p.GetSiglaFD = p.GetODS;
}

void TFDScripts::classificaODS(int major, int minor, int pageSize, TGetParams &p)
{
    // The plain number, such as 13.0, serves as description and short name until the table gives
    // better ones, so an unlisted ODS still shows something.
    p.GetODS = QStringLiteral("%1.%2").arg(major).arg(minor);
    p.GetDescODS = p.GetODS;
    p.GetSiglaODS = p.GetODS;
    for (const ItemODS &i : kVersoesODS) {
        if (i.major == major && i.minor == minor) {
            p.GetDescODS = QString::fromLatin1(i.desc);
            p.GetSiglaODS = QString::fromLatin1(i.sigla);
            break;
        }
    }
    p.GetPageSize = QString::number(pageSize);
    // Whole kilobytes: 8192 gives "8 KB".
    p.GetDescPageSize = QStringLiteral("%1 KB").arg(pageSize / 1024);
}

QString TFDScripts::getVrsFD()
{
    Servico s(servicoNome(), paramsConfig.User_Name, paramsConfig.Password);
    const QString versao = s.texto(char(isc_info_svc_server_version));
    // classificaFD falls back on the ODS for an engine it does not know, so the database is read
    // first, but only if that has not been done. A failure here must not hide the version already
    // obtained.
    if (getParams.GetODS.isEmpty()) {
        bool conhecida = false;
        for (const ItemFD &i : kVersoesFD) conhecida = conhecida || versao.contains(QString::fromLatin1(i.desc), Qt::CaseInsensitive);
        if (!conhecida) {
            try {
                getVrsDB();
            } catch (const std::exception &) {
            }
        }
    }
    classificaFD(versao, getParams);
    return getParams.GetFD;
}

QString TFDScripts::getVrsDB()
{
    // These values stand when the query fails or gives no row. Databases older than ODS 11.1 have
    // no MON$ tables and end up here, but so does a failed connection: 10.1 is not proof that the
    // database was read.
    int major = 10, minor = 1, pagina = 4096;
    try {
        const QList<QSqlRecord> r = conexao().linhas(QStringLiteral("SELECT MON$ODS_MAJOR, MON$ODS_MINOR, MON$PAGE_SIZE FROM MON$DATABASE"));
        if (!r.isEmpty()) {
            major = r.first().value(0).toInt();
            minor = r.first().value(1).toInt();
            pagina = r.first().value(2).toInt();
        }
    } catch (const std::exception &) {
        major = 10;
        minor = 1;
        pagina = 4096;
    }
    classificaODS(major, minor, pagina, getParams);
    return getParams.GetODS;
}

QString TFDScripts::getListaProcessosConectados()
{
    const QStringList programas{configuracao().valor(QString::fromLatin1(Config::ProgramaPrincipal)).trimmed().toUpper(),
                                configuracao().valor(QString::fromLatin1(Config::ProgramaScripts)).trimmed().toUpper()};
    // Leaves out this connection and all others from the same address. IS DISTINCT FROM matters
    // when our own address is null, as in a local attachment: with <> the comparison would be
    // unknown and every row would be dropped.
    const QList<QSqlRecord> rs = conexao().linhas(QStringLiteral(
        "SELECT DISTINCT A.MON$REMOTE_ADDRESS, A.MON$REMOTE_PROCESS FROM MON$ATTACHMENTS A "
        "WHERE A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND A.MON$REMOTE_ADDRESS IS NOT NULL "
        "AND A.MON$REMOTE_ADDRESS IS DISTINCT FROM (SELECT B.MON$REMOTE_ADDRESS FROM MON$ATTACHMENTS B "
        "WHERE B.MON$ATTACHMENT_ID = CURRENT_CONNECTION) "
        "ORDER BY A.MON$REMOTE_PROCESS, A.MON$REMOTE_ADDRESS"));
    QStringList linhas;
    for (const QSqlRecord &r : rs) {
        const QString endereco = r.value(0).toString().trimmed();
        const QString processo = r.value(1).toString().trimmed();
        // Windows clients report backslashes, which QFileInfo does not split on elsewhere:
        // "C:\App\prog.exe" must become PROG.EXE to match the upper-case list.
        const QString arquivo = QFileInfo(QString(processo).replace(u'\\', u'/')).fileName().toUpper();
        // The test for an empty name comes first because an unset program setting puts an empty
        // text in the list, which would match clients that report no process.
        if (arquivo.isEmpty() || !programas.contains(arquivo)) continue;
        linhas << endereco + QStringLiteral(" - ") + processo;
        // The limit counts the lines kept, not the rows read.
        if (linhas.size() == 20) break;
    }
    return linhas.join(u'\n');
}

// ---------------------------------------------------------------- scripts

bool TFDScripts::execScripts(const QString &sqls, int nroScript, bool logLigado, bool usaTransaction)
{
    vNroScript = nroScript;
    vScript = sqls;
    erroScript.clear();
    // A text without any command returns false before the connection or the log is touched.
    if (ScriptSQL::separa(sqls).isEmpty()) return false;
    // The splitter expands no macros, so "!" and "&" reach the database as written.
    const auto modo = usaTransaction || ScriptSQL::temCommit(sqls) ? ScriptSQL::Transacoes::AteCommit : ScriptSQL::Transacoes::CadaComando;
    Conexao &c = conexao();
    ILogDBPtr log;
    if (!logLigado) {
        try {
            log = TLogDB::GetInstance(&c);
            log->logDesligado();
        } catch (const std::exception &) {
            log.reset(); // a database without the log procedures still runs scripts
        }
    }
    // Switches the log back on only if it was switched off here. Its own failure is swallowed, so
    // it cannot replace the script's error or turn a finished script into a failed one.
    auto religa = [&] {
        if (!log) return;
        try {
            log->logLigado();
        } catch (const std::exception &) {
        }
    };
    try {
        ScriptSQL::executaComandos(c, sqls, modo);
    } catch (const ErroBanco &e) {
        erroScript = QStringLiteral("Erro script ") + QString::number(nroScript) + u'\r' + e.mensagem();
        religa();
        // Carries the script number in the text but keeps both codes, so the caller can still
        // recognise the error.
        throw ErroBanco(erroScript, e.sqlcode(), e.gdscode());
    }
    religa();
    return true;
}

// ---------------------------------------------------------------- services

bool TFDScripts::rodaServico(int acao, const QByteArray &parametros, bool showUserName, QStringList *vMemoLines, QStringList &linhas,
                             QString &erro)
{
    linhas.clear();
    erro.clear();
    // Each line goes to the result list, the caller's list if there is one, and the progress
    // callback, in that order and while the service is still running.
    auto anota = [&](const QString &l) {
        const QString t = showUserName ? QStringLiteral("[%1] %2").arg(paramsConfig.User_Name, l) : l;
        linhas << t;
        if (vMemoLines) *vMemoLines << t;
        if (aoProgredir) aoProgredir(t);
    };
    // The embedded engine's tools read this process's standard input when they need an
    // answer (a restore whose backup ends early asks for the next volume): nobody is there
    // to answer, so they read an empty input and stop instead of waiting for ever.
    struct SemEntrada {
        // Descriptor 0 belongs to the whole process, so other threads that read standard input are
        // affected as well until the destructor puts it back. Server services run in another
        // process, hence the swap only for a local database.
        int salvo = -1;
        explicit SemEntrada(bool ativo)
        {
            if (!ativo) return;
            salvo = ::dup(0);
            const int nulo = ::open("/dev/null", O_RDONLY);
            if (nulo >= 0) {
                ::dup2(nulo, 0);
                ::close(nulo);
            }
        }
        ~SemEntrada()
        {
            if (salvo < 0) return;
            ::dup2(salvo, 0);
            ::close(salvo);
        }
    } semEntrada(vLocal);
    // semEntrada lives outside this block, so the service is detached before standard input is
    // restored.
    try {
        Servico s(servicoNome(), paramsConfig.User_Name, paramsConfig.Password);
        QByteArray spb(1, char(acao));
        spb.append(parametros);
        s.inicia(spb);
        // Blocks until the service ends; a failure in the middle of the work is thrown from here,
        // not from inicia().
        s.linhas(anota);
    } catch (const ErroApp &e) {
        // Keeps the text for the caller's error field and rethrows the same object, so its real
        // type survives; execValidacaoCompleta depends on catching ErroBanco.
        erro = e.mensagem();
        throw;
    }
    return true;
}

bool TFDScripts::execBackup(const QString &pathBackupFile, bool showUserNameMsgProgress, QStringList *vMemoLines)
{
    erroBackup.clear();
    if (pathBackupFile.trimmed().isEmpty()) return false;
    QByteArray p;
    // The path goes without the host, which is already in the service name. With a server, both
    // this path and the backup's are opened on the server's machine.
    longo(p, char(isc_spb_dbname), caminho(vDatabase));
    longo(p, char(isc_spb_bkp_file), caminho(pathBackupFile));
    p.append(char(isc_spb_verbose));
    return rodaServico(isc_action_svc_backup, p, showUserNameMsgProgress, vMemoLines, linhasBackup, erroBackup);
}

bool TFDScripts::execRestore(const QString &pathBackupFile, bool showUserNameMsgProgress, QStringList *vMemoLines)
{
    erroRestore.clear();
    if (pathBackupFile.trimmed().isEmpty()) return false;
    QByteArray p;
    longo(p, char(isc_spb_bkp_file), caminho(pathBackupFile));
    longo(p, char(isc_spb_dbname), caminho(vDatabase));
    bool ok = false;
    // A blank, non-numeric or non-positive page size is not sent, and the restore then keeps the
    // size stored in the backup.
    const int pagina = paramsConfig.PageSize.trimmed().toInt(&ok);
    if (ok && pagina > 0) inteiro(p, char(isc_spb_res_page_size), quint32(pagina));
    inteiro(p, char(isc_spb_options), isc_spb_res_create); // never over an existing database
    p.append(char(isc_spb_verbose));
    return rodaServico(isc_action_svc_restore, p, showUserNameMsgProgress, vMemoLines, linhasRestore, erroRestore);
}

bool TFDScripts::execAnalyze(bool showUserNameMsgProgress, QStringList *vMemoLines)
{
    erroValidacao.clear();
    QByteArray p;
    longo(p, char(isc_spb_dbname), caminho(vDatabase));
    // The return value tells nothing about damage, only that the service ran to its end; the
    // verdict comes from the lines it left in linhasValidacao.
    rodaServico(isc_action_svc_validate, p, showUserNameMsgProgress, vMemoLines, linhasValidacao, erroValidacao);
    // The engine sums up the damage of a relation as "Relation N (NAME) : K ERRORS found".
    static const QRegularExpression erro(QStringLiteral("\\d+\\s+ERRORS?\\s+found"), QRegularExpression::CaseInsensitiveOption);
    QStringList erros;
    for (const QString &l : linhasValidacao)
        if (erro.match(l).hasMatch()) erros << l;
    // Replaces the service error text, empty at this point, with the damage lines. An empty result
    // means nothing was reported.
    erroValidacao = erros.join(u'\n');
    return erros.isEmpty();
}

bool TFDScripts::execValidacaoCompleta(bool showUserNameMsgProgress, QStringList *vMemoLines)
{
    erroValidacao.clear();
    QByteArray p;
    longo(p, char(isc_spb_dbname), caminho(vDatabase));
    // The options are bits of one number. The check flag makes the engine report damage without
    // repairing it, so the run does not change the database.
    inteiro(p, char(isc_spb_options), isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_check_db);
    try {
        rodaServico(isc_action_svc_repair, p, showUserNameMsgProgress, vMemoLines, linhasValidacao, erroValidacao);
    } catch (const ErroBanco &e) {
        // The engine hands its summary over as the service's error ("Summary of validation
        // errors", then "Number of record level errors : 2" and the like).
        if (!e.mensagem().contains(QStringLiteral("validation errors"), Qt::CaseInsensitive)) throw;
        // How many of the count lines come with the error and how many as output lines before
        // it depends on timing: both are gathered.
        QStringList linhas;
        for (const QString &l : e.mensagem().split(u'\n', Qt::SkipEmptyParts)) linhas << l.trimmed();
        for (const QString &l : std::as_const(linhasValidacao))
            if (l.contains(QStringLiteral("Number of"), Qt::CaseInsensitive) && !linhas.contains(l.trimmed())) linhas << l.trimmed();
        erroValidacao = linhas.join(u'\n');
        return false;
    }
    // The count must start with 1 to 9: "Number of index page errors : 2" matches, while the same
    // line with 0 does not.
    static const QRegularExpression contagem(QStringLiteral("Number of .* (errors|warnings)\\s*:\\s*([1-9]\\d*)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression erro(QStringLiteral("\\d+\\s+ERRORS?\\s+found"), QRegularExpression::CaseInsensitiveOption);
    // The service may also end without an error and still have printed counts, so the output is
    // examined here too.
    QStringList erros;
    for (const QString &l : linhasValidacao)
        if (contagem.match(l).hasMatch() || erro.match(l).hasMatch()) erros << l;
    erroValidacao = erros.join(u'\n');
    return erros.isEmpty();
}

bool TFDScripts::execSweep(bool showUserNameMsgProgress, QStringList *vMemoLines)
{
    erroSweep.clear();
    QByteArray p;
    longo(p, char(isc_spb_dbname), caminho(vDatabase));
    inteiro(p, char(isc_spb_options), isc_spb_rpr_sweep_db);
    // Held apart because rodaServico clears linhasSweep when it starts, which would lose the
    // opening line.
    QStringList extra;
    auto anota = [&](const QString &l) {
        const QString t = showUserNameMsgProgress ? QStringLiteral("[%1] %2").arg(paramsConfig.User_Name, l) : l;
        extra << t;
        if (vMemoLines) *vMemoLines << t;
        if (aoProgredir) aoProgredir(t);
    };
    // The engine writes no lines for a sweep: the start and the end are told here.
    anota(QStringLiteral("Sweep iniciado: ") + vDatabase);
    rodaServico(isc_action_svc_repair, p, showUserNameMsgProgress, vMemoLines, linhasSweep, erroSweep);
    anota(QStringLiteral("Sweep concluído: ") + vDatabase);
    // Puts the two lines around whatever the service wrote. When the sweep throws, this is not
    // reached and no closing line is announced.
    linhasSweep = QStringList{extra.first()} + linhasSweep + QStringList{extra.last()};
    return true;
}

// Walks a byte stream of tagged items and keeps the login names. Texts have a two-byte length, so
// a six-letter name takes nine bytes with its tag; ids and the admin mark are four-byte numbers.
QStringList TFDScripts::leUsuarios(const QByteArray &dados)
{
    QStringList nomes;
    const char *p = dados.constData();
    const char *fim = p + dados.size();
    while (p < fim) {
        const char tag = *p++;
        switch (tag) {
        case isc_spb_sec_username:
        case isc_spb_sec_firstname:
        case isc_spb_sec_middlename:
        case isc_spb_sec_lastname:
        case isc_spb_sec_groupname: {
            // Data that ends inside an item gives the names read so far instead of reading past
            // the end.
            if (fim - p < 2) return nomes;
            const int n = le2(p);
            p += 2;
            if (n > fim - p) return nomes;
            if (tag == isc_spb_sec_username) nomes << QString::fromUtf8(p, n);
            // The other texts are not kept, but must be stepped over by their length to reach the
            // next tag.
            p += n;
            break;
        }
        case isc_spb_sec_userid:
        // These have no length field, so the step is fixed.
        case isc_spb_sec_groupid:
        case isc_spb_sec_admin:
            p += 4;
            break;
        default:
            return nomes; // an unknown item: stop rather than misread
        }
    }
    return nomes;
}

bool TFDScripts::verifFD_addUsrDB()
{
    const QString usuario = paramsConfig.User_Name.trimmed();
    if (usuario.isEmpty()) return false;
    QStringList nomes;
    {
        // Logs in as the administrator, because the user being looked for may not exist yet.
        Servico s(servicoNome(), paramsConfig.Default_User_Name, paramsConfig.Default_Password);
        s.inicia(QByteArray(1, char(isc_action_svc_display_user)));
        nomes = leUsuarios(s.usuarios());
    }
    // An existing user is left as it is: its password is neither compared nor changed.
    for (const QString &n : nomes)
        if (n.compare(usuario, Qt::CaseInsensitive) == 0) return true;
    Servico s(servicoNome(), paramsConfig.Default_User_Name, paramsConfig.Default_Password);
    QByteArray spb(1, char(isc_action_svc_add_user));
    longo(spb, char(isc_spb_sec_username), usuario.toUtf8());
    longo(spb, char(isc_spb_sec_password), paramsConfig.Password.toUtf8());
    s.inicia(spb);
    // Nothing is done with the lines, but reading them waits for the end and brings out an error
    // of the service; without it a refused user would still return true.
    s.linhas([](const QString &) {});
    return true;
}

QString TFDScripts::getCaminhoFD()
{
    Servico s(servicoNome(), paramsConfig.Default_User_Name, paramsConfig.Default_Password);
    // Gives the server's installation folder, or an empty text when the server does not answer the
    // item.
    return s.texto(char(isc_info_svc_get_env));
}
