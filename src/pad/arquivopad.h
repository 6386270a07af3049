#pragma once
// A court file of the accounting-data set: header record, detail records, "FINALIZADOR"
// trailer; kept in memory and written in one go when the trailer is known.
#include <QDate>
#include <QString>
#include <QStringList>

namespace pad {
struct Leiaute;
class RegistroPAD;
}

// Run values the header carries.
struct DadosCabecalho {
    QString cnpj;          // entity CNPJ, digits only
    QString nomeEntidade;  // written as it is, not cleaned
    QString ano;           // exercise year, four digits
    QDate dtFim;           // end of the period
    QDate dtGeracao;       // day the files are written (today when left invalid)
    QString codigoRemessa; // nothing fills it yet: empty gives twelve zeros
};

// The header: CNPJ Z(14), "0101" + year, the period end, the generation date, name A(80) and,
// for the files that carry it, the remittance code Z(12). 118 or 130 characters.
// Throws ErroApp for a year that is not four digits or an invalid period end.
QString RegistroCabecalho(const DadosCabecalho &dados, bool comRemessa);

// "FINALIZADOR" followed by the detail count in ten digits.
QString RegistroFinalizador(int vCount);

// Writes the records in the court's character set (ISO-8859-1, pad::codificaTribunal), CR LF
// between records and none after the last, into a temporary file of the same folder renamed
// over `caminho` once complete: a failure leaves any older file untouched and never a
// truncated one, and a link planted at `caminho` is replaced, never followed. Throws ErroApp
// when the file cannot be written.
void GRAVA_TXT(const QString &caminho, const QStringList &registros);

// The bytes into a temporary file beside `caminho`, synced and renamed over it: never a partial
// file, never through a planted link. Throws ErroApp ("disco cheio" when the disk is full).
void GravaArquivoAtomico(const QString &caminho, const QByteArray &dados);

// Moves a finished file over `destino` (same file system): the link or file standing there is
// replaced, never followed. Throws ErroApp.
void SubstituiArquivo(const QString &origem, const QString &destino);

// The file buffer of one file, from CABECALHO to FINALIZA_ARQUIVO; its records follow the
// file's layout.
class ArquivoPAD {
public:
    ArquivoPAD() = default;
    explicit ArquivoPAD(const pad::Leiaute *leiaute) : m_leiaute(leiaute) {}

    // Starts a new file (replacing one a failed writer left behind) with its header record.
    void CABECALHO(const QString &nomeArquivo, const DadosCabecalho &dados, bool comRemessa = false);
    // A row of the writer's query was read: counts it for the progress of the file and, every
    // few rows, honours the stop request (OperacaoCancelada) between records.
    void lido();
    int lidos() const { return m_lidos; }
    // Appends one detail record and counts it (progress and stop request as lido()).
    void adiciona(const QString &registro);
    void adiciona(const pad::RegistroPAD &registro);
    // Adds the trailer, writes the file to `caminho` and ends the buffer. When `parar` is
    // set (the user asked to stop) OperacaoCancelada is thrown after the file is written.
    void FINALIZA_ARQUIVO(const QString &caminho, bool parar = false);

    // The layout of the detail records (nullptr: not checked).
    const pad::Leiaute *leiaute() const { return m_leiaute; }
    bool aberto() const { return m_aberto; }
    const QString &nome() const { return m_nome; }
    // Detail records added to the current file.
    int vCount() const { return m_vCount; }
    const QStringList &registros() const { return m_registros; }

private:
    void exigeAberto() const;

    const pad::Leiaute *m_leiaute = nullptr;
    QString m_nome;
    QStringList m_registros;
    int m_vCount = 0;
    int m_lidos = 0;
    bool m_aberto = false;

    void acompanha();
};

// Where a file of the set goes: the folder, "/", the upper-case name and ".TXT".
QString CaminhoArquivoPAD(const QString &pasta, const QString &nomeArquivo);

enum class GeraPadPor { Entidade, Grupo };

// Folder of a file set: the base folder (trailing separators dropped), then
// "<yyyy>_MES_<mm>" of the period start, then "UG_<entity>" or "GRUPO_<group>".
// For /pad, March 2024, entity 1: /pad/2024_MES_03/UG_1. Pure; throws ErroApp for an
// empty base folder, an invalid date, or a code that is not a number.
QString PastaArquivosPAD(const QString &pastaBase, const QDate &inicioPeriodo, GeraPadPor por,
                         const QString &codigo);

// Creates the folder and its parents when missing; ErroApp when it cannot.
void ForcaDiretorio(const QString &pasta);
