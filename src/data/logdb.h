#pragma once
// The database activity log: tells the database, on one
// connection, who works and with which program (context variables through SET_CONTEXTO),
// switches the trail on or off, excludes tables from it and adds free-text entries (ADDLOG).
// Nothing is written to local files.
#include <QString>
#include <memory>

class Conexao;

// Log actions, in the suite's order; passed to the database as their names.
enum class TAcaoLogDB {
    INCLUIU, ALTEROU, EXCLUIU, EXECUTOU, ENTROU, SAIU, SQL, ERRO, MSG, BACKUP,
    IMPLANTA, REIMPL, ACESSO, TERMO, AUTORIZA, LAYOUT, INCORPDE, DESINCDE, DESINCLE, TABDEF
};
QString nomeAcaoLogDB(TAcaoLogDB acao);

// Every operation returns the same interface, so calls chain:
//   TLogDB::GetInstance(&c)->logDesligado().addTextoLog("...", TAcaoLogDB::EXECUTOU, db);
// Database errors propagate to the caller.
class ILogDB {
public:
    virtual ~ILogDB() = default;
    // SESSION_WEB, SESSION_PROCESSO_CAM / _NOME / _VRS, SESSION_COMPUTADOR, SESSION_TIPOCNX,
    // SESSION_USER_SO, SESSION_CONECTADO_FB.
    virtual ILogDB &iniciaLog() = 0;
    virtual ILogDB &logNomeUsuarioBRUM(const QString &nome) = 0; // SESSION_USER (trimmed)
    virtual ILogDB &logCpfUsuarioBRUM(const QString &cpf) = 0;   // SESSION_CPF
    virtual ILogDB &logLigado() = 0;                             // SESSION_LOG = "S"
    virtual ILogDB &logDesligado() = 0;                          // SESSION_LOG = "N"
    // Appends the trimmed name to the ";"-separated list and sends SESSION_EXCEPT_TABLES.
    virtual ILogDB &addTabelaIgnoraLog(const QString &tabela) = 0;
    // One ADDLOG call (text, action, table, partition); a blank text sends nothing.
    virtual ILogDB &addTextoLog(const QString &texto, int db) = 0; // action MSG, no table
    virtual ILogDB &addTextoLog(const QString &texto, TAcaoLogDB acao, int db) = 0;
    virtual ILogDB &addTextoLog(const QString &texto, TAcaoLogDB acao, int db, const QString &tabela) = 0;
};
using ILogDBPtr = std::shared_ptr<ILogDB>;

class TLogDB final : public ILogDB {
    struct Chave {};

public:
    // The factory. `conexao` is required ("Obrigado informar a conexão!!!"); when it is closed
    // it is opened and iniciaLog runs at once. `pastaIni`: the folder of BRUM.INI (PastaIni,
    // see Tdm) for SESSION_TIPOCNX; empty means the program's folder.
    static ILogDBPtr GetInstance(Conexao *conexao, const QString &pastaIni = QString());

    // The plain constructor refuses to run: use GetInstance.
    TLogDB();
    TLogDB(Chave, Conexao *conexao, const QString &pastaIni);

    ILogDB &iniciaLog() override;
    ILogDB &logNomeUsuarioBRUM(const QString &nome) override;
    ILogDB &logCpfUsuarioBRUM(const QString &cpf) override;
    ILogDB &logLigado() override;
    ILogDB &logDesligado() override;
    ILogDB &addTabelaIgnoraLog(const QString &tabela) override;
    ILogDB &addTextoLog(const QString &texto, int db) override;
    ILogDB &addTextoLog(const QString &texto, TAcaoLogDB acao, int db) override;
    ILogDB &addTextoLog(const QString &texto, TAcaoLogDB acao, int db, const QString &tabela) override;

    const QString &sessionExceptTables() const { return F_SESSION_EXCEPT_TABLES; }

    // The value rules, open for tests.
    // "S" when the program file's name contains ".DLL" or its path shows a network share
    // (a double backslash, or the "//server/share" form Qt gives such paths); otherwise "N".
    static QString sessionWeb(const QString &caminhoPrograma);
    // "name (ip)", or the one that is known when the other is empty.
    static QString sessionComputador(const QString &nome, const QString &ip);
    // The computer's name and the last IPv4 address listed for it (empty when not resolvable).
    static QString nomeComputador();
    static QString ultimoIPv4(const QString &nomeComputador);
    // The operating-system user, "Unknown" when it cannot be read in 20 characters.
    static QString usuarioSO();
    static QString usuarioSO(const QString &lido);
    // Tipo of section BRUM of <pastaIni>/BRUM.INI, "TERMINAL" when absent.
    static QString tipoConexao(const QString &pastaIni);
    // The program file (full path) and its version as four numbers.
    static QString caminhoPrograma();
    static QString versaoPrograma();
    // The server's version text through the service interface (TFDScripts) for this connection.
    static QString versaoServidor(const Conexao &c);

private:
    void contexto(const QString &nome, const QString &valor);

    Conexao *FConexao = nullptr; // one Firebird layer serves every kind of connection
    QString F_SESSION_EXCEPT_TABLES;
    QString m_pastaIni;
};
