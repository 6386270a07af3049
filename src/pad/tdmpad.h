#pragma once
// The accounting-data export run: the start checks, the run context and GERA_PAD. The export
// window and the command line gather what the user chose into a PedidoPAD and call the same
// routines; messages go through Mensagem, the wait line, progress and the stop request
// through interacao().
#include "arquivopad.h"
#include "contextopad.h"
#include "registropad.h"
#include <QDate>
#include <QMap>
#include <QStringList>
#include <functional>

class Tdm;

// What the export window gathers for a run.
struct PedidoPAD {
    GeraPadPor por = GeraPadPor::Entidade; // "Gerar PAD por:"
    QString codigo;                        // entity or group code as typed
    int mes = 0;                           // reference month 1-12; 0 when none was chosen
    QDate dtIni, dtFim;                    // period edits; left invalid they follow the month
    QStringList pad;                       // checked entries of the PAD list
    QStringList mgs;                       // checked entries of the MGS list
    QString pastaDestino;                  // base folder of the file set; empty: the parameter PATH_ARQUIVO_EXEC_UG
    QString pastaAnterior;                 // "Carregar Arquivos Auxiliares Gravados em"
};

enum class ResultadoPAD {
    Recusado,  // a start check refused: nothing was written
    Sucesso,   // "Arquivos Gerados Com Sucesso!"
    ComErros,  // "Arquivos Gerados Com Erro, ..." and the log listed in the memo
    Cancelado, // the stop request was honoured
};

// One entry of the file lists: the files it writes, from the file registry.
struct EntradaPAD {
    QString nome;                                     // entry of the check list
    QList<const pad::ArquivoRegistrado *> arquivos;   // files it writes, in order
    bool naoTipo2 = false;                            // skipped for the legislative chamber (entity type 2)
    bool soDezembro = false;
    // Every file of the entry has a writer and a layout in this version.
    bool disponivel() const;
};

// A writer as the run calls it (a test may put its own in).
using EscritorPAD = std::function<void(Conexao &, ContextoPAD &, ArquivoPAD &)>;

// Writes one file of the set into `pasta` (header, the writer's records, trailer) with the
// layout of the run's exercise year and returns its path. The wait window names the file.
// `escritor` empty: the file's own writer. Throws ErroApp when this version has no writer or no
// layout for it.
QString GeraArquivoPAD(Conexao &c, ContextoPAD &ctx, const pad::ArquivoRegistrado &a, const QString &pasta,
                       const EscritorPAD &escritor = {});

class TdmPAD {
public:
    explicit TdmPAD(Tdm &dm);

    // The 27 entries of the PAD list and the 6 of the MGS list, in the order they are written.
    static const QList<EntradaPAD> &ListaPAD();
    static const QList<EntradaPAD> &ListaMGS();
    static const EntradaPAD *entrada(const QString &nome, bool mgs = false);

    // The run settings with their defaults, then the general parameter row when it exists
    // (the export window does this when it opens).
    void CarregaParametros();

    // An entity or group is chosen (and exists); sets TipoEntidade and CodGrpEnt.
    bool ValidaGerarPADPor(const PedidoPAD &p);
    // The blocking checks; true when a problem was found (each shown and added to the memo).
    // Sets the folders, dates, months and, through CarregarCNPJ, the entity condition.
    bool TEM_ERRO(const PedidoPAD &p);
    // Entity condition, CNPJ and name; false (after its message) for a group without members.
    bool CarregarCNPJ();
    // Journal entries of the period without accounting sequence exist.
    bool CHECA_SEQ_SAGRES();
    // REC_01, LIC_01 and lanc_01 into the error log.
    void ValidaInformacoes();
    // CTA_01 into the error log: journal rows of the period on accounts missing from the
    // court's chart, which no journal file could report.
    void ChecaContasDoDiario();
    // The run itself, after the start checks passed.
    ResultadoPAD GERA_PAD(const PedidoPAD &p);

    // "Gerar Arquivos": ValidaGerarPADPor, TEM_ERRO, the contract-number source of the entity
    // or group, GERA_PAD. The interaction's stop request must be clear when it starts.
    ResultadoPAD GerarArquivos(const PedidoPAD &p);
    // "Exportar Arquivo" of "Arquivo BVMOVANT.TXT": the exercise's own bimonthly movements of the
    // entity or group into BVMOVANT_<year>.TXT of December's folder of the set (the one the
    // import reads a year later), after the same start checks. Month and lists of the request
    // are not used.
    ResultadoPAD ExportaBVMOVANTExercicio(const PedidoPAD &p);

    ContextoPAD ctx;
    QStringList memoErros; // the "Erros" tab
    QStringList gerados;   // files the last run put in the folder, in order
    // Where the writers come from (the registry; a test may put its own in).
    std::function<EscritorPAD(const pad::ArquivoRegistrado &)> escritor = [](const pad::ArquivoRegistrado &a) {
        return a.escritor && a.leiaute(0) ? EscritorPAD(a.escritor) : EscritorPAD();
    };

    // Where the empty error log is saved at the start of every run.
    QString arquivoLogErros() const;

private:
    void problema(bool &flag, const QString &mensagem, const QString &linhaMemo);
    void corrigeCodigos();
    void escreve(const EntradaPAD &e, const QString &pasta, QList<std::pair<QString, QString>> &escritos);
    void verifica(const QMap<QString, QString> &escritos);

    Tdm &m_dm;
};
