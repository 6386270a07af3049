/*
 * Declares an object that ties one connection to one partition and keeps the client columns in
 * memory. Construction already refreshes, so it may open the connection and throw. The inline
 * getters return the last loaded values without touching the database, whereas the lock setters
 * write straight through SetCampo.
 */
#pragma once
// Typed access to the client row, the partition rule and the suite settings.
#include <QHash>
#include <QString>

class Conexao;

class TCadCli {
public:
    TCadCli(Conexao &conexao, int db);

    void refreshConnection(int db);
    // Tells the database which partition this connection works on; never fails its caller.
    void setContextoDB(Conexao &c) const;
    // `tpFiltro` is the joining keyword, such as WHERE or AND; a blank alias leaves the column
    // unqualified.
    QString FiltraDB(const QString &alias, const QString &tpFiltro) const;

    QString GetCampo(const QString &campo) const;
    void SetCampo(const QString &campo, const QString &valor);
    QString RETORNA_PARAMETRO(const QString &modulo, const QString &parametro);
    void FECHA_CDS_PARAMETRO();

    // loaded client columns
    const QString &Exercicio() const { return m_exercicio; }
    const QString &Estado() const { return m_estado; }
    const QString &CNPJ() const { return m_cnpj; }
    const QString &CLNT1() const { return m_clnt1; }
    int CICLO_PPA() const { return m_cicloPPA; }
    const QString &CIDADE() const { return m_cidade; }
    const QString &ENDERECO() const { return m_endereco; }
    const QString &Cidade_IBGE() const { return m_cidadeIBGE; }
    bool SEMXML() const { return m_semXML; }
    bool CARREGAXML() const { return m_carregaXML; }
    bool CONTROLE_RESERVA() const { return m_controleReserva; }
    bool PCASP() const { return m_pcasp; }
    bool GeraOrdemCreditoAutomatico() const { return m_ordcre; }
    // True once the load query has run, even if it found no row.
    bool carregado() const { return m_atualizado; }

    // Stays -1 until EstruturaDB has read the number.
    int NROSCRIPT() const { return m_nroScript; }
    bool EstruturaDB();
    int DB();

    // read on every call
    QString Empresa();
    QString EmpresaTipo();
    QString CHAVE();
    bool Implantado();
    QString LeiPPAInicial();
    QString LeiLDOInicial();
    QString LeiLOAInicial();
    QString PKLeiPPAInicial();
    QString PKLeiLDOInicial();

    QString TRAVA();
    QString TRAVADIARIO();
    void setTRAVA(const QString &v) { SetCampo(QStringLiteral("TRAVA"), v); }
    void setTRAVADIARIO(const QString &v) { SetCampo(QStringLiteral("TRAVADIARIO"), v); }

private:
    void carregaCliente();
    void reparaEsquema();
    QString lei(const QString &coluna, const QString &tipo);
    QString leTrava(const QString &coluna, QString &cache);

    // Held by reference and not owned, so the connection must outlive this object.
    Conexao &m_c;
    int m_db = -1;
    // Negative means not read yet; 0 means read, but no number was stored.
    int m_nroScript = -1;
    bool m_estruturaDB = false;
    // Guards carregaCliente; cleared when refreshConnection receives a different partition.
    bool m_atualizado = false;
    QString m_exercicio, m_estado, m_cnpj, m_clnt1, m_cidade, m_endereco, m_cidadeIBGE;
    bool m_semXML = false, m_controleReserva = false, m_pcasp = false, m_carregaXML = false, m_ordcre = false;
    int m_cicloPPA = 0;
    QString m_trava, m_travaDiario;
    // Kept apart from the hash so that an empty settings table is not queried again on each
    // lookup.
    bool m_cacheParametrosAberto = false;
    QHash<QString, QString> m_parametros; // key: MODULO + '\x1f' + PARAMETRO, as stored
};
