#pragma once
// The tenders and contracts already sent to the court, their searches, and the unlock that makes
// the next run report one again (recorded in the activity log).
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

class Tdm;

struct FiltroLicitacao {
    QString codigo;          // "Cód. Licitação (TCE)"
    QDate de, ate;           // sending period (an invalid date: no bound)
    QString proclic;         // "Proc. Licitatório"
    QString anoL;            // "Ano L." (four digits; characters 3-4 are compared)
    QString modalidade;      // the modality's text as listed
    QString nrModalidade;    // "Nº Modalidade"
    QString processo;        // "Proc. Admin."
    QString anoA;            // "Ano A."
    QString objeto;
    QString situacao;        // ABERTA ... REVOGADA, or empty
};

struct FiltroContrato {
    QString codigo, detalhado;
    QDate de, ate;
    QString proclic, objeto;
};

class SelecaoLicit {
public:
    // `empresas`: the entity, or the group's members.
    SelecaoLicit(Tdm &dm, const QList<int> &empresas);

    // (Re)reads both lists.
    void AbreTabela_SelecaoLicit();
    void abreLicitacoes();
    void abreContratos();
    // The rows passing the filter (all rows after opening).
    const QList<QSqlRecord> &licitacoes() const { return m_lics; }
    const QList<QSqlRecord> &contratos() const { return m_cons; }
    void pesquisa_licitacao(const FiltroLicitacao &f);
    void pesquisa_contrato(const FiltroContrato &f);

    // Unlock the row (false with the reason in MsgErro). The list is read again in every case.
    bool desbloqueiaLicitacao(int linha);
    bool desbloqueiaContrato(int linha);
    QString MsgErro;

    // The texts offered by the search fields.
    static QStringList modalidades();        // "DISPENSA" ... "PREGÃO ELETRÔNICO"
    static QString codigoModalidade(const QString &texto); // DIS1 ... PE01; empty for any other text
    static QStringList situacoes();          // "", "ABERTA" ... "REVOGADA"
    static QString textoSituacao(const QString &comp);
    // Completion of typed numbers, `exercicio` the four-digit exercise year.
    static QString completaProcesso(const QString &texto, const QString &exercicio); // 000045/24
    static QString completaContrato(const QString &texto, const QString &exercicio); // 0007/24

private:
    QString filtroEmpresa(const QString &alias) const;

    Tdm &m_dm;
    QList<int> m_empresas;
    QList<QSqlRecord> m_todasLics, m_todosCons, m_lics, m_cons;
    FiltroLicitacao m_fLic;
    FiltroContrato m_fCon;
};
