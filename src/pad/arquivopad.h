#pragma once
// A court file of the accounting-data set: header record, detail records, "FINALIZADOR"
// trailer; kept in memory and written in one go when the trailer is known.
#include <QDate>
#include <QString>
#include <QStringList>

class Registro;

// Run values the header carries.
struct DadosCabecalho {
    QString cnpj;          // entity CNPJ, digits only
    QString nomeEntidade;  // written as it is, not cleaned
    QString ano;           // exercise year, four digits
    QDate dtFim;           // end of the period
    QString codigoRemessa; // nothing fills it yet: empty gives twelve zeros
};

// The header: CNPJ Z(14), "0101" + year, period end twice (ddmmyyyy), name A(80) and, for
// TCE_4111, CADASTRO and LEIAME only, the remittance code Z(12). 118 or 130 characters.
// Throws ErroApp for a year that is not four digits or an invalid period end.
QString RegistroCabecalho(const QString &nomeArquivo, const DadosCabecalho &dados);

// "FINALIZADOR" followed by the detail count in ten digits.
QString RegistroFinalizador(int vCount);

// Writes the records as CP-1252, CR LF between records and none after the last, through a
// temporary file renamed over `caminho` only when everything was written: a failure leaves
// any older file untouched and never a truncated one. Each character becomes exactly one
// byte (line breaks inside a record become blanks, characters outside CP-1252 become "?"),
// so the fixed widths hold on disk. Throws ErroApp when the file cannot be written.
void GRAVA_TXT(const QString &caminho, const QStringList &registros);

// The file buffer of a run: one file at a time, from CABECALHO to FINALIZA_ARQUIVO.
class ArquivoPAD {
public:
    // Starts a new file (replacing one a failed writer left behind) with its header record.
    void CABECALHO(const QString &nomeArquivo, const DadosCabecalho &dados);
    // Appends one detail record and counts it.
    void adiciona(const QString &registro);
    void adiciona(const Registro &registro);
    // Adds the trailer, writes the file to `caminho` and ends the buffer. When `parar` is
    // set (the user asked to stop) the file stays on disk and OperacaoCancelada is thrown,
    // so the following files are not written.
    void FINALIZA_ARQUIVO(const QString &caminho, bool parar = false);

    bool aberto() const { return m_aberto; }
    const QString &nome() const { return m_nome; }
    // Detail records added to the current file.
    int vCount() const { return m_vCount; }
    const QStringList &registros() const { return m_registros; }

private:
    void exigeAberto() const;

    QString m_nome;
    QStringList m_registros;
    int m_vCount = 0;
    bool m_aberto = false;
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
