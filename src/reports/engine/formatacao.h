#pragma once
// Number display with Brazilian separators ('.' for thousands, ',' for decimals).
#include "currency.h"
#include <QString>

namespace rel {

// The mask of every money column.
inline const QString MascaraMoeda = QStringLiteral("#,0.00;-#,0.00");

// Formats with a numeric mask in the style the layouts use: sections "positive;negative;zero",
// '0' a required digit, '#' an optional one, ',' anywhere in the integer part turns on
// thousands grouping, '.' the decimal point, text in quotes or any other character literal.
// The value is rounded half away from zero to the shown decimals before the section is chosen,
// so -0.004 with two decimals shows as zero, never "-0,00".
// Throws ErroApp on a mask with more than three sections or more than four decimals.
QString formataMascara(Currency valor, const QString &mascara);

// "#,0.00;-#,0.00": 1.234,56 and -0,50.
QString formataValor(Currency valor);

// The same mask in spreadsheet syntax ("#,##0.00;-#,##0.00"); a '%' stays a literal sign.
QString mascaraPlanilha(const QString &mascara);

} // namespace rel
