#pragma once
// The pipe-separated files of the procurement set: each file's fields declared once (number in
// the line, name, rule), one serializer for every file, the header, the write and the check
// that reads a written file back.
#include "currency.h"
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>
#include <string_view>

// How a field's value is shaped before it is written.
enum class RegraLC {
    Nada,          // as the row gives it
    Corta,         // first n characters
    Completa,      // CompletaBrancos(n): cut or blank-padded to n
    ZerosEsquerda, // CompletaZerosEsquerda(n)
    Limpa,         // TiraCaracter: cleaned, every blank removed
    Digitos,       // Numerico(n): digits, zero-filled on the left, rightmost n
    SoDigitos,     // the digits only; with n > 0, the first n of them
    UmaLinha,      // TrocaQuebra(" "), trimmed
    Apara,         // leading and trailing blanks removed
    Valor,         // FormataValor(n): fixed point, n decimals, decimal comma
    Vazio,         // always empty
    Fixo,          // the constant text given as the name
};

struct CampoLC {
    int numero;
    std::string_view nome; // the row's field name; the text itself for Fixo; unused for Vazio
    RegraLC regra = RegraLC::Nada;
    int n = 0;
};

// Numbers run 1, 2, 3 ... with no gap: checked at compile time for every layout.
template <std::size_t N> constexpr bool contiguo(const CampoLC (&campos)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (campos[i].numero != int(i) + 1) return false;
    return true;
}

struct LayoutLC {
    std::string_view arquivo; // file name without extension
    std::span<const CampoLC> campos;
};

// One data line's named values, filled by a writer; a name defined again keeps the last value.
// Kept in the order given (the serializer matches them to the layout), not hashed per line.
class RegistroLC {
public:
    RegistroLC() { m_valores.reserve(32); }
    RegistroLC &define(const QString &nome, const QString &valor)
    {
        m_valores.emplace_back(nome, valor);
        return *this;
    }
    RegistroLC &define(const QString &nome, const QVariant &valor);
    bool tem(const QString &nome) const { return ultimo(nome) >= 0; }
    QString valor(const QString &nome) const
    {
        const qsizetype i = ultimo(nome);
        return i < 0 ? QString() : m_valores.at(i).second;
    }
    // As defined, repeats included.
    const QList<std::pair<QString, QString>> &valores() const { return m_valores; }

private:
    qsizetype ultimo(const QString &nome) const
    {
        for (qsizetype i = m_valores.size() - 1; i >= 0; --i)
            if (m_valores.at(i).first == nome) return i;
        return -1;
    }
    QList<std::pair<QString, QString>> m_valores;
};

// A database value as the file shows it unless a rule says otherwise: dates "dd/mm/yyyy",
// numbers in their shortest form with a decimal comma, null as empty.
QString textoLC(const QVariant &v);
// The value of one field after its rule.
QString aplicaRegra(const CampoLC &campo, const QString &valor);
// The data line: the fields in layout order joined by "|". Throws ErroApp when the writer left a
// named field unset or set a name the layout does not have (a slip that would shift the court's
// columns). A line break or a "|" inside a value becomes a blank, so one record stays one line
// of exactly the layout's field count.
QString serializaLC(const LayoutLC &layout, const RegistroLC &registro);
// The field names of a layout worked out once for the many lines of one file.
struct NomesLayoutLC {
    QStringList nomes;           // by field; empty for a field that takes no value
    QList<qsizetype> porCampo;   // by field: index of its name among the distinct ones, -1 for none
    QStringList distintos;       // the names without repeats
    QHash<QString, qsizetype> indice; // name -> index among the distinct ones
};
NomesLayoutLC nomesLayoutLC(const LayoutLC &layout);
QString serializaLC(const LayoutLC &layout, const RegistroLC &registro, const NomesLayoutLC &nomes);

// Values of the header line.
struct CabecalhoLC {
    QString cnpj;
    QString ano;          // four-digit year of the end date
    QDate fimPeriodo;     // last day of the end date's month
    QDate geracao;        // today
    QString nomeEntidade; // as stored
};
QString linhaCabecalhoLC(const CabecalhoLC &c, int registros);

// The bytes of a whole file: header with the count, CR LF between lines, none after the last,
// single-byte code page 1252.
QByteArray conteudoArquivoLC(const CabecalhoLC &c, const QStringList &linhas);
// Writes through a temporary file renamed over the target: never a truncated file.
void gravaArquivoLC(const QString &caminho, const QByteArray &conteudo);
// Reads a written file back: six header fields, the count equal to the data lines, each line with
// the layout's field count, no line break after the last line. Throws ErroApp naming the fault.
void verificaArquivoLC(const QString &caminho, const LayoutLC &layout);

// A document's file name reduced to a plain name of this folder: separators, "..", control
// characters, characters a Windows name cannot hold and non-ASCII letters become "_" (accents
// off first), trailing dots and blanks go, a name reserved on Windows gets a "_" in front;
// at most 200 characters, never empty.
QString nomeArquivoSeguro(const QString &nome);
// `nome` when no earlier name of `usados` equals it ignoring case; else the name with "_2",
// "_3" ... before its extension. The name returned is added to `usados` (upper-cased).
QString nomeUnico(const QString &nome, QSet<QString> &usados);

// Document type of a person: "J" / "F" by CODTIP '01' / '02' for a national one, "E" for a
// foreign one, "P" otherwise; empty when there is no person row at all.
QString tipoDocumentoLC(const QVariant &codtip, const QVariant &estrangeiro, bool existe = true);
// Person type: "J" / "F" as above, "F" for a foreign one, empty otherwise.
QString tipoPessoaLC(const QVariant &codtip, const QVariant &estrangeiro, bool existe = true);
// Modality (or any code) test: the value without blanks occurs inside the comma-separated list
// text; an empty value never matches.
bool ocorreEm(const QString &valor, const QString &lista);
// Event and document codes of VOLMA_EVENTO: the first three characters without the filler "___".
QString codigoEventoLC(const QVariant &v);
