#pragma once
// Court record layouts as data. Each record is declared once as a table of fields (the court's
// field name, kind, first position, width); the table is checked at compile time for
// contiguity and total length. Writers fill fields by name (RegistroPAD), and the same table
// reads a record back (LeituraPAD) for the file check and the imports.
#include "currency.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <bitset>
#include <cstddef>
#include <string_view>
#include <utility>

namespace pad {

// Field kinds of the court's layouts.
enum class Tipo : char {
    A = 'A', // text, left-justified, blank-filled, cut to its width
    N = 'N', // unsigned number: digits, zero-filled on the left, rightmost digits kept
    Z = 'Z', // right-justified, zero-filled on the left, leftmost characters kept, no filtering
    V = 'V', // money: absolute value in hundredths, digits only
    S = 'S', // sign of a money value: "+" or "-"
    W = 'W', // signed money: hundredths, or "-" and the hundredths in one character less
    D = 'D', // date ddmmyyyy; zeros for no date
    T = 'T', // date ddmmyyyy written as text; blanks for no date
    K = 'K', // always zeros
    B = 'B', // reserved: always blanks
    F = 'F', // shaped by a rule of its own; written exactly as the writer gives it
};

struct Campo {
    std::string_view nome;
    Tipo tipo;
    int inicio;   // first position, from 1
    int largura;
    bool variavel = false; // may be longer (the commitment number of some sites); the rest shifts
};

struct Leiaute {
    std::string_view arquivo; // file name without ".TXT"
    int tamanho;              // record length
    const Campo *campos;
    int quantidade;

    const Campo &operator[](int i) const { return campos[i]; }
    // Index of a field, or -1.
    constexpr int indice(std::string_view nome) const
    {
        for (int i = 0; i < quantidade; ++i)
            if (campos[i].nome == nome) return i;
        return -1;
    }
};

// Compile-time check of a field table: starts at 1, each field begins where the previous one
// ended, widths positive, names unique, at most one variable field, and the last field ends at
// the record length.
template <std::size_t N> consteval bool contiguo(const Campo (&c)[N], int tamanho)
{
    if (N == 0 || N > 128 || c[0].inicio != 1) return false;
    int variaveis = 0;
    for (std::size_t i = 0; i < N; ++i) {
        if (c[i].largura <= 0 || c[i].nome.empty()) return false;
        if (i > 0 && c[i].inicio != c[i - 1].inicio + c[i - 1].largura) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (c[j].nome == c[i].nome) return false;
        if (c[i].variavel) ++variaveis;
        if (c[i].tipo == Tipo::S && c[i].largura != 1) return false;
    }
    return variaveis <= 1 && c[N - 1].inicio + c[N - 1].largura - 1 == tamanho;
}

template <std::size_t N> constexpr Leiaute leiaute(std::string_view arquivo, int tamanho, const Campo (&c)[N])
{
    return Leiaute{arquivo, tamanho, c, int(N)};
}

// One detail record being filled. Fields are found by name (in declaration order the lookup
// costs one comparison). Every field but the reserved ones (K, B) must be given: a writer that
// forgets one is a fault of the program, reported before anything reaches the disk.
class RegistroPAD {
public:
    explicit RegistroPAD(const Leiaute &l);

    // Text shaped by the field's kind (A, N, Z, K, B; T and D take a date text ddmmyyyy).
    RegistroPAD &texto(std::string_view campo, const QString &valor);
    // Money into a V, S or W field.
    RegistroPAD &valor(std::string_view campo, Currency v);
    // V field followed by its S field: how most amounts are written.
    RegistroPAD &valorComSinal(std::string_view campo, Currency v);
    // A date into a D or T field (QDate, a driver value or null).
    RegistroPAD &data(std::string_view campo, const QVariant &d);
    // A value already shaped by the writer's own rule; it must have the field's width (a
    // variable field may be longer).
    RegistroPAD &fixo(std::string_view campo, const QString &formatado);

    // The record; ErroApp when a field was not given.
    QString final() const;
    const Leiaute &leiaute() const { return m_l; }

private:
    int localiza(std::string_view campo);
    void poe(int i, const QString &valor);

    const Leiaute &m_l;
    QString m_texto;
    std::bitset<128> m_dados;
    int m_proximo = 0;
    int m_variavel = -1;
    int m_deslocamento = 0; // extra characters of the variable field
};

// Shaping of one field by its kind, exactly its width.
QString formataCampo(const Campo &c, const QString &valor);

// A record read back with its layout.
class LeituraPAD {
public:
    LeituraPAD(const Leiaute &l, const QString &linha);
    // False when the record's length does not match the layout.
    bool tamanhoCerto() const { return m_ok; }
    // The text of a field (empty when the field does not exist).
    QString operator[](std::string_view campo) const;
    // The field's amount with its sign (V with the S that follows it, or W); ErroApp when it is
    // not a number.
    Currency valor(std::string_view campo) const;
    QDate data(std::string_view campo) const;
    // Fields whose content does not fit their kind: (field name, problem).
    QList<std::pair<QString, QString>> problemas() const;

private:
    int posicao(int i) const; // from 0
    int largura(int i) const;

    const Leiaute &m_l;
    QString m_linha;
    int m_deslocamento = 0;
    int m_variavel = -1;
    bool m_ok = false;
};

// Header layout of a file (with the remittance code or not) and the trailer's.
const Leiaute &leiauteCabecalho(bool comRemessa);
const Leiaute &leiauteFinalizador();

// The court's file text: ISO-8859-1, one byte per character. A character outside it becomes its
// plain equivalent (curly quotes, dashes, ellipsis, euro sign) or "?"; line breaks inside a
// record become blanks.
QByteArray codificaTribunal(const QString &texto);
// One byte of a court file back to text (ISO-8859-1).
QString decodificaTribunal(const QByteArray &bytes);

} // namespace pad
