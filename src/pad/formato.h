#pragma once
// Shaping database values into the court's fixed-width fields.
//
// All routines work on QString and count UTF-16 units; the file buffer writes every unit
// as exactly one byte, so the widths computed here are the widths on disk.
#include "currency.h"
#include "funcoes.h" // TiraAcento, SoNumeros
#include <QDate>
#include <QString>
#include <QVariant>

// ---- Text cleaning --------------------------------------------------------------------

// Quotes, slashes and CR become blanks; hyphens, dots, underscores, back-ticks, acute
// accents and en dashes go; double blanks are halved; accents off; a-z upper-cased; trimmed.
// LF and TAB are kept (writers run TrocaQuebra first on free text).
QString TIRACARACTERTCE(const QString &texto);
// As TIRACARACTERTCE, with every blank removed.
QString TiraCaracter(const QString &texto);
// Every TAB, LF or CR becomes `separador`, the text before it trimmed at both ends.
QString TrocaQuebra(const QString &texto, const QString &separador);

// ---- Numbers as text ------------------------------------------------------------------

// Digits of `texto`, zero-filled on the left, rightmost n kept.
QString StrZero(const QString &texto, int n);
QString STRZEROTCE(const QString &texto, int n);
// As StrZero, keeping the letters x and X among the digits (check digits of accounts).
QString StrZeroX(const QString &texto, int n);
// N(n): the digits of the cleaned text, zero-filled on the left, rightmost n kept.
QString NUMERICOTCE(const QString &texto, int n);
// As NUMERICOTCE keeping x and X.
QString NUMERICOXTCE(const QString &texto, int n);
// Same result as NUMERICOTCE; the name the procurement files use.
QString Numerico(const QString &texto, int n);
// "-" followed by Numerico(texto, n - 1) when the text holds a minus sign, else Numerico(texto, n).
QString NumericoSinal(const QString &texto, int n);
// The integer's decimal digits (sign dropped), zero-filled on the left, rightmost n.
QString IntZero(qint64 valor, int n);

// ---- Padding and cutting --------------------------------------------------------------

// A(n): first n characters, blanks added on the right.
QString CompletaBrancos(int n, const QString &texto);
// Z(n): first n characters, "0" added on the left.
QString CompletaZerosEsquerda(const QString &texto, int n);
// First n characters, "0" added on the right.
QString CompletaZerosDireita(const QString &texto, int n);
// n copies of `c`; empty when n <= 0.
QString Repete(int n, QChar c);
// Rightmost n characters (the whole text when shorter); empty when n <= 0.
QString Direita(const QString &texto, int n);

// ---- Values ---------------------------------------------------------------------------

// Fixed notation with `casas` decimals (half away from zero), decimal comma, no thousands
// separator, leading "-" when the rounded value is negative: -1234,56.
QString FormataValor(Currency valor, int casas);
// "ddmmyyyy"; empty for a null or invalid date (so N(8) of it is eight zeros and A(8)
// eight blanks, never a made-up date).
QString FormataData(const QDate &data);
// Accepts what the SQL driver hands over for a DATE or TIMESTAMP column (or null).
QString FormataData(const QVariant &data);

// ---- Field kinds of the court layouts -------------------------------------------------
//
// Each returns exactly its width. Money fields refuse, with an ErroApp, an amount whose
// digits do not fit: cutting them would send the court a different amount.
namespace campo {
// Text, left-justified, blank-filled, cut to n.
QString A(const QString &texto, int n);
// Unsigned number: digits only, zero-filled on the left, rightmost n kept.
QString N(const QString &texto, int n);
// Right-justified, zero-filled on the left, leftmost n kept, no filtering.
QString Z(const QString &texto, int n);
// Money: absolute value in hundredths, 13 digits, no sign.
QString V(Currency valor);
// Sign of a money value: "+" for zero or more, "-" below zero.
QString S(Currency valor);
// Signed money in n characters: N(n) of the hundredths, or "-" and N(n-1) when negative.
QString W(Currency valor, int n);
// Date as ddmmyyyy; eight zeros for a null date.
QString D(const QDate &data);
QString D(const QVariant &data);
// A run of n zeros.
QString K(int n);
}
