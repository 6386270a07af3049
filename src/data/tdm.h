#pragma once
// The database side of the program: connections composed from BRUM.INI on every opening,
// the client row, the save routines and the entity lock dates.
#include "cadcli.h"
#include "conexao.h"
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <memory>

class QSqlTableModel;

struct TCliente {
    QString CGC, CLNT1, CLNT2, CLNT3, CID, ENDERE, MEXER;
    int EMPRESA = 0;
    int NROSCRIPT = 0;
};

// Values handed over by the host suite at start.
struct ContextoUsuario {
    QString codigo;
    QString login;
    QString nome;
    QString nivel;
    QString cpf;
};

class Tdm {
public:
    // `pastaPrograma`: the folder that stands for the program's own folder (BRUM.INI lives there).
    explicit Tdm(const QString &pastaPrograma);
    ~Tdm();

    // Creation handler: counters, client context, client row, exercise year.
    void inicializa();

    Conexao &conexao() { return *m_conexao; }       // current exercise
    Conexao &conexaoAnt() { return *m_conexaoAnt; } // prior exercise
    Conexao &conexaoPCASP() { return *m_conexaoPCASP; }
    Conexao &fdCnx() { return *m_fdCnx; }           // same file as conexao(), own transactions
    Conexao &fdCnxAnt() { return *m_fdCnxAnt; }
    TCadCli &Cadcli() { return *m_cadcli; }

    QString Mexer;
    QString BRUM_Codigo;
    QString BRUM_Usuario_Lido;
    int ErrosApply = 0;
    ContextoUsuario usuario;
    TCliente Cliente;

    // The client row ("SELECT * FROM CADCLI"), read again by abreCliente().
    const QSqlRecord &qrCliente() const { return m_cliente; }
    void abreCliente();

    const QString &pastaPrograma() const { return m_pastaPrograma; }
    QString PastaIni(const QString &arquivo = QStringLiteral("BRUM.INI"), bool forcaCopia = false);
    QString CaminhoBase(const QString &codigo);
    bool TestaBase(const QString &arquivo, const QString &codigo);
    // Why a database that TestaBase could not open failed: empty when the file is missing,
    // otherwise the user's reason and the engine's text. Throws ErroApp for a missing key.
    QString motivoFalhaBase(const QString &arquivo, const QString &codigoLocal, const QString &codigoConexao);
    // The installation's databases (current, prior-year, reference) as paths of this computer.
    QStringList bancosDaInstalacao();
    bool AbreConexaoAnoAnterior(int anoAnt, int pathAnoAnt, bool mostraMsg = false);
    bool AbreConexaoAnoAnteriorFD(int anoAnt, int pathAnoAnt, bool mostraMsg = false);

    bool SalvarQuery(Conexao &c, const QList<QSqlTableModel *> &modelos, int maxErros = -1);
    bool SalvarQuery(QSqlTableModel *modelo, int maxErros = -1, bool silencioso = false);
    bool SalvarQuery(const QList<QSqlTableModel *> &modelos, int maxErros, bool silencioso);
    // Runs one statement in a connection and transaction of its own; false when it failed
    // (the change is then rolled back).
    bool ExecDireto(const QString &comando);
    QString BuscaParametro(const QString &modulo, const QString &parametro, const QString &padrao = {});
    void AtualizaCliente();

    // This object reopens its main connection when a connection failure is reported.
    void registraReconexao();

    void LiberaTrava(const QString &tipo, int empresa);
    void RestauraTrava(const QString &tipo, int empresa, const QString &dataSalva);

    // Called right after a connection of the program's own work opens (after the partition
    // context): the activity log starts here.
    std::function<void(Conexao &)> aoConectar;

private:
    void preparaConexao(Conexao &c);
    void preparaConexaoAnt(Conexao &c);
    void preparaConexaoPCASP(Conexao &c);
    void preparaFD(Conexao &c, Conexao &origem, bool usaProprio);
    void configuraCredenciais(Conexao &c);
    void depoisDeConectar(Conexao &c);
    int anoIni(class TIniFile &ini);
    std::unique_ptr<Conexao> novaConexaoTeste(const QString &banco);

    QString m_pastaPrograma;
    std::unique_ptr<Conexao> m_conexao, m_conexaoAnt, m_conexaoPCASP, m_fdCnx, m_fdCnxAnt;
    std::unique_ptr<TCadCli> m_cadcli;
    QSqlRecord m_cliente;
    bool m_fdAntProprio = false;
};
