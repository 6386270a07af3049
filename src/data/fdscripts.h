#pragma once
// The suite's toolbox for server-side maintenance of a Firebird database: script execution on a connection of its own, and through the
// Firebird client's service API (libfbclient, ibase.h) backup, restore, online validation,
// sweep, the server's version and installation folder, and the server's user list.
// The embedded engine answers the service calls without a server ("service_mgr" with no host).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Conexao;

// Settings (all text).
struct TParamsConfig {
    QString Server_Port_Database; // "host[/port]:path", or a path (local engine)
    QString User_Name;
    QString Password;
    QString ClientLib;            // informative: the program links libfbclient
    QString PageSize = QStringLiteral("8192");
    QString DefaultCharacter = QStringLiteral("WIN1252");
    QString Default_User_Name;    // server administrator (setting USUARIO_ADMINISTRADOR)
    QString Default_Password;     // its password (secret setting SENHA_ADMINISTRADOR)
};

// Results (all text).
struct TGetParams {
    QString GetFD;                  // server version text, e.g. "LI-V3.0.11.33637 Firebird 3.0"
    QString GetDescFD;              // e.g. "FireBird 3.0"
    QString GetSiglaFD;             // e.g. "FB30"
    QString GetVrsFBClientRequired; // client library version the server needs (2.5 and 5.0)
    QString GetODS;                 // on-disk structure, "major.minor"
    QString GetDescODS;
    QString GetSiglaODS;
    QString GetPageSize;
    QString GetDescPageSize;
};

class TFDScripts {
public:
    // Defaults: vServer "localhost", vPort "3050"; the administrator's name and password from
    // the site settings; then the settings are applied.
    TFDScripts();
    ~TFDScripts();
    TFDScripts(const TFDScripts &) = delete;
    TFDScripts &operator=(const TFDScripts &) = delete;

    TParamsConfig paramsConfig;
    TGetParams getParams;

    // Splits Server_Port_Database into vServer, vPort and vDatabase ("host/port:path" form; a
    // Windows path with fewer than two ":" or any path without a server is local) and points the
    // connection and every service call at it.
    void setParamsConfig();
    void setParamsConfig(const TParamsConfig &p);

    // Whether the connection opens; with vMsgError the error propagates.
    bool testCnx(bool vMsgError = false);
    void closeCnx();
    Conexao &conexao();

    // The server's version text (service interface), classified into getParams.
    QString getVrsFD();
    // The on-disk structure version and page size from MON$DATABASE, classified into getParams.
    QString getVrsDB();
    // Up to 20 "address - program" lines of other computers' attachments of the suite's programs.
    QString getListaProcessosConectados();

    // Runs an SQL script on the connection ("!" and "&" are taken literally); the activity log
    // is switched off for the run unless `logLigado`; one transaction when `usaTransaction` or
    // when the script commits on its own. An error is recorded in erroScript as
    // "Erro script " + nroScript + CR + message and propagates. False for an empty script.
    bool execScripts(const QString &sqls, int nroScript, bool logLigado = false, bool usaTransaction = false);

    // Server-side backup to / restore from `pathBackupFile` (verbose lines into vMemoLines and
    // aoProgredir). The restore creates the database of Server_Port_Database and never replaces
    // an existing file. An empty path returns false.
    bool execBackup(const QString &pathBackupFile, bool showUserNameMsgProgress = false, QStringList *vMemoLines = nullptr);
    bool execRestore(const QString &pathBackupFile, bool showUserNameMsgProgress = false, QStringList *vMemoLines = nullptr);
    // Online validation (analyse mode: nothing is repaired). False when the engine reported
    // errors (their lines in erroValidacao).
    bool execAnalyze(bool showUserNameMsgProgress = false, QStringList *vMemoLines = nullptr);
    // Full validation (pages, records and the system tables), nothing repaired. Needs the
    // database not in use by anyone. False when the engine reported damage (lines in erroValidacao).
    bool execValidacaoCompleta(bool showUserNameMsgProgress = false, QStringList *vMemoLines = nullptr);
    // Sweep of the database.
    bool execSweep(bool showUserNameMsgProgress = false, QStringList *vMemoLines = nullptr);

    // When the server's user list (read with the administrator's credentials) lacks User_Name,
    // adds it with Password. True when the user exists or was added.
    bool verifFD_addUsrDB();
    // The server's installation folder (needs the administrator's credentials).
    QString getCaminhoFD();

    // Each output line of a service as it arrives (besides vMemoLines).
    std::function<void(const QString &)> aoProgredir;

    // Classification tables, open for tests.
    static void classificaFD(const QString &versao, TGetParams &p);
    static void classificaODS(int major, int minor, int pageSize, TGetParams &p);
    // The user names in the answer of the server's user list (isc_info_svc_get_users).
    static QStringList leUsuarios(const QByteArray &dados);
    // Parses "host[/port]:path": false when the text names a local database.
    static bool separaServidor(const QString &texto, QString &servidor, QString &porta, QString &banco);

    QString vServer = QStringLiteral("localhost");
    QString vPort = QStringLiteral("3050");
    QString vDatabase;
    bool vLocal = true;

    int vNroScript = 0;
    QString vScript;
    QString erroScript, erroValidacao, erroBackup, erroRestore, erroSweep;
    QStringList linhasBackup, linhasRestore, linhasValidacao, linhasSweep;

private:
    QString servicoNome() const; // "service_mgr" or "host/port:service_mgr"
    QString bancoConexao() const;
    bool rodaServico(int acao, const QByteArray &parametros, bool showUserName, QStringList *vMemoLines, QStringList &linhas,
                     QString &erro);

    std::unique_ptr<Conexao> m_cnx;
};
