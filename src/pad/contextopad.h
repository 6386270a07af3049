#pragma once
// The run context of an accounting-data export and its error log, shared by the run, the
// start checks and every file writer.
#include "arquivopad.h"
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class Conexao;

// One problem found in the data.
struct ErroPAD {
    QString SEQ;     // check identifier, e.g. "DEC_04a" (10)
    QString STATUS;  // always "E"
    QString TIPO;    // kind of record (60)
    QString ID;      // the record (60)
    QString ERRO;    // the problem (256)
    QString SOLUCAO; // where and how to correct it
    QString CORRIGIR() const { return SOLUCAO.left(250); }
};

class LogErrosPAD {
public:
    // Appends unless an entry with the same TIPO and ID (any letter case) exists; values are
    // cut to their field widths. True when appended (the error flag is then set).
    bool GRAVA_ERRO(const QString &seq, const QString &tipo, const QString &id, const QString &erro, const QString &solucao);
    const QList<ErroPAD> &entradas() const { return m_entradas; }
    void limpa() { m_entradas.clear(); flagErro = false; }
    // The log as XML (field list and rows); written atomically.
    void salvaXml(const QString &caminho) const;
    static QString xml(const QList<ErroPAD> &entradas);

    bool flagErro = false; // set by every entry actually added

private:
    QList<ErroPAD> m_entradas;
};

// Run settings from the general parameter row (type "C").
struct ParametrosPAD {
    QString CTA_DISP;                 // "R" reduced account, anything else the complete one
    QString CAD_RELAC_FICHA = QStringLiteral("N");
    QString RUBZEROS = QStringLiteral("0");
    QString MUNICIPIO;
    QString CONTRATO_PAD;             // "C" first four characters of the contract code, else the number
    QString FORMA_IMPORTA_ARQAUX;
    QString PATH_ARQUIVO_EXEC_UG;
    QString PATH_ARQUIVO_MGS_UG;
};

struct ContextoPAD {
    QString TipoEntidade;   // "E" entity, "G" group
    int CodGrpEnt = 0;
    QList<int> empresas;    // the entity, or the group's members
    QString FILTRO_EMPRESA; // condition on TABEMPRESA.EMPRESA built from validated integers only
    QString CNPJ;           // digits only
    QString NOMEENTIDADE;
    QString ANO;
    QDate DtIni, DtFim;
    QString sDtIni, sDtFim; // dd.mm.yyyy
    int Mes_Inicio = 0, Mes_Fim = 0;
    int TIPO_ENTIDADE = 0;
    QString CaminhoTXT, CaminhoTXTMGS, CaminhoTXTAnt;
    QString zeros = QStringLiteral("000000");
    bool ImpArqAntTabela = false; // the prior-year data come from the tables (BVMOVANT is written)
    QDate dtGeracao; // day of the run, written in every header (today when invalid)
    ParametrosPAD param;
    LogErrosPAD erros;

    // FILTRO_EMPRESA re-targeted to the alias of the table that carries the entity column.
    QString filtro(const QString &alias) const;
    // Header data of every file of the set.
    DadosCabecalho cabecalho() const;
    // Full path of a file of the set.
    QString arquivo(const QString &nome) const;
};

// "(TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=3)" for the given members; empty for none.
QString ACHA_GRUPO(const QList<int> &empresas, const QString &qualificador = QStringLiteral("TABEMPRESA."));
// The members of a group, in the order the database returns them.
QList<int> membrosDoGrupo(Conexao &c, int grupo);
