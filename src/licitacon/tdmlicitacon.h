#pragma once
// The procurement export (LicitaCon): the start check TEM_ERRO, the run GERA_LICITACON, the
// validation log, and the send marking. The export window and the command line gather what the
// user chose into a PedidoLicitacon and call GerarArquivos; messages, the wait line, progress
// and the stop request go through interacao().
#include "formatolc.h"
#include "modelo.h"
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Conexao;
class Tdm;
namespace EscritoresLC {
struct CacheLC;
}

// One problem of the data.
struct ErroLC {
    QString SEQ;     // validation code, e.g. "PES01" (10)
    QString STATUS;  // always "E"
    QString TIPO;    // file without extension (60)
    QString ID;      // the record (500)
    QString ERRO;    // the problem (1024)
    QString SOLUCAO; // where to correct it
    QString CORRIGIR() const { return SOLUCAO.left(250); }
};

class LogErrosLC {
public:
    // Adds the entry unless one with the same TIPO and ID exists (each record shows its first
    // problem only); true when added, and the error flag is then set.
    bool adiciona(const QString &seq, const QString &solucao, const QString &erro, const QString &id, const QString &tipo);
    const QList<ErroLC> &entradas() const { return m_entradas; }
    void limpa()
    {
        m_entradas.clear();
        flagErro = false;
    }
    // The log as the data-packet XML of an in-memory table, written whole.
    void salvaXml(const QString &caminho) const;

    bool flagErro = false;

private:
    QList<ErroLC> m_entradas;
};

enum class LicitaconPor { Entidade, Grupo };

struct PedidoLicitacon {
    LicitaconPor por = LicitaconPor::Entidade;
    QString codigo;   // entity or group code as typed
    QString dataFim;  // end date as typed, dd/mm/yyyy
    QString pasta;    // output folder as typed
};

enum class ResultadoLicitacon {
    Recusado,   // the check refused: nothing written
    Sucesso,    // every file written, no problem logged, what was sent is marked
    ComErros,   // files written, problems logged (and marked when the set is complete)
    Incompleto, // the files of this version written, others missing: nothing marked
    Cancelado,  // the stop request was honoured: nothing changed in the folder or the database
};

// Run state shared by the check, the writers and the marking.
struct ContextoLC {
    QString TipoEntidade; // "E" or "G"
    int CodGrpEnt = 0;
    QList<int> empresas;  // the entity, or the group's members (validated integers)
    QString ANO;          // year of the end date
    QString Exercicio;    // exercise year of the database
    QString CNPJ, NOMEENTIDADE;
    QDate DtIni, DtFim, FimPeriodo;
    QString sDtIni, sDtFim;
    QString CaminhoTXT;   // output folder
    QString LICANO = QStringLiteral("1899");
    QString CONTRATO_PAD; // "C": contract number from the code
    QString SIAPC;        // COALESCE(SIAPC, 'X') of the general parameter row
    LogErrosLC erros;
    // Records this run reported (tenders by NUMLIC, contracts by CODIGO): only these are marked.
    QSet<int> licitacoesInformadas;
    QSet<QString> contratosInformados;
    // Rows several files of the run read, kept while the run lasts.
    std::shared_ptr<EscritoresLC::CacheLC> cache;

    // "(alias.EMPRESA IN (1,2))" for the entity filter.
    QString filtro(const QString &alias) const;
};

class EscritaLC;
using EscritorLC = std::function<void(EscritaLC &)>;

// One file of the set: its name, its layout and its writer (null while this version has none).
struct ArquivoSetLC {
    QString nome;
    const LayoutLC *layout = nullptr;
    EscritorLC escritor;
};

// What a writer works with: the connection, the run state, the line list and the documents.
class EscritaLC {
public:
    EscritaLC(Conexao &c, ContextoLC &ctx, const ArquivoSetLC &arquivo, const QString &pastaTemporaria, QSet<QString> &documentos)
        : conexao(c), ctx(ctx), m_arquivo(arquivo), m_pasta(pastaTemporaria), m_documentos(documentos) {}

    Conexao &conexao;
    ContextoLC &ctx;

    // Serializes one record with the file's layout and counts it.
    void adiciona(const RegistroLC &r);
    // A validation problem of this file.
    void erro(const QString &seq, const QString &solucao, const QString &mensagem, const QString &id);
    // Writes a stored document under a safe, unique name and returns that name (the one the
    // record must carry). A document that cannot be written is logged and returns the name all
    // the same; `falhou` is then set for the run.
    QString documento(const QString &nomeBruto, const QByteArray &conteudo, const QString &id);
    // The safe (not yet reserved) name of a document that is not exported.
    static QString nomeDocumento(const QString &nomeBruto) { return nomeArquivoSeguro(nomeBruto); }

    const QStringList &linhas() const { return m_linhas; }
    QStringList documentosGravados;
    bool falhaDocumento = false;

private:
    const ArquivoSetLC &m_arquivo;
    std::optional<NomesLayoutLC> m_nomes;
    QString m_pasta;
    QSet<QString> &m_documentos;
    QStringList m_linhas;
};

class TdmLicitacon {
public:
    explicit TdmLicitacon(Tdm &dm);

    // The 22 files in the order they are written.
    static const QList<ArquivoSetLC> &Arquivos();

    // LICANO and CONTRATO_PAD of the general parameter row (the window does this when it opens).
    void CarregaParametros();
    // The check before a run; true when a problem prevents it (lines in memoErros). Sets the run
    // state: dates, entity, filter, folder.
    bool TEM_ERRO(const PedidoLicitacon &p);
    // The run, after TEM_ERRO returned false.
    ResultadoLicitacon GERA_LICITACON(const PedidoLicitacon &p);
    // "Gerar Arquivos": the check, the contract-number source of the entity or group, the run.
    ResultadoLicitacon GerarArquivos(const PedidoLicitacon &p);

    // "NOME", "ENDERECO", "CNPJ" or "ENTI" of an entity (kind 0 consolidated, 1 entity, 2 group).
    QString Retorna_Entidade(const QString &campo, int codigo, int tipo);
    // The problem report "RELAÇÃO DE PROBLEMAS ENCONTRADOS" of the problem list.
    rel::Relatorio ImprimirErro();

    ContextoLC ctx;
    QStringList memoErros;   // the window's problem list
    QStringList gerados;     // files written into the folder, in order
    QStringList documentos;  // documents written into the folder
    QStringList faltantes;   // files of the set this version does not write yet
    int licitacoesMarcadas = 0, contratosMarcados = 0;
    // Where the writers come from (a test may put its own in).
    std::function<EscritorLC(const QString &)> escritor;

    QString arquivoLogErros() const;

private:
    void marcaEnviados();
    bool problema(const QString &linha);

    Tdm &m_dm;
};

// The writers of this version, by file name; null for the others.
EscritorLC escritorLC(const QString &arquivo);
