#pragma once
// What the line-built annexes (net current revenue and personnel expenditure) share: the line
// row with its twelve monthly columns, the month heading, the twelve-month window that crosses
// into the prior exercise, the prior-year database test and the sums of summary lines.
#include "anexos.h"
#include "currency.h"
#include <QList>
#include <QMap>
#include <QString>
#include <array>

class Conexao;
class Tdm;

namespace lc101 {

struct LinhaAnexo {
    int nivel1 = 0, nivel2 = 0, nivel3 = 0;
    int codigo = 0;
    QString descricao;
    QString filtro;              // "SQL", "SOMA", "MANUAL", "MES"
    QString tipoRelatorio;       // "RECEITA"; "DESPESA" or "RCL"
    QString tipoImpressao;       // "1" ... "6"
    std::array<Currency, 12> mes{};   // mes[0] = MES1 ... mes[11] = MES12 (the reference month)
    Currency total, dotAtual, rnproc, valor, perc1;

    void somaTotal();
};

// Position of the line with that code; -1 when the set has none.
int indiceLinha(const QList<LinhaAnexo> &linhas, int codigo);

// The column (0 = MES1) a month of the current exercise (1 ... reference month) or of the
// prior exercise (reference month + 1 ... 12) falls in.
int colunaMesAtual(int mes, int mesReferencia);
int colunaMesAnterior(int mes, int mesReferencia);
// The heading line's label of a column: the month without leading zero followed by the year
// (reference month 3 of 2024: MES12 = 32024, MES9 = 122023).
qint64 rotuloColuna(int coluna, int mesReferencia, int ano);

// Monthly values of one line's statement: month "01" ... "12" -> amount, and the special rows
// ("RE", "" for the forecast) under their own keys.
using ValoresMes = QMap<QString, Currency>;
ValoresMes valoresDaConsulta(Conexao &c, const Consulta &consulta, int colunasValor = 1);

// Puts the current exercise's months (1 ... reference month) into the window.
void preencheAtual(LinhaAnexo &l, const ValoresMes &v, int mesReferencia);
// Puts the prior exercise's months (reference month + 1 ... 12) into the window.
void preencheAnterior(LinhaAnexo &l, const ValoresMes &v, int mesReferencia);
// Puts a saved prior-year row's MES12, MES11 ... into the remaining columns.
void preencheAnteriorSalvo(LinhaAnexo &l, const std::array<Currency, 12> &salvo, int mesReferencia);

// Whether the prior exercise's database answers (any failure: it does not).
bool baseAnteriorDisponivel(Tdm &dm);
// PARAMSTN.DIG_EX_ANT when the column exists ("S": prior-year values are typed); else "".
QString digitaExercicioAnterior(Conexao &c);

// Sets each month, TOTAL and RNPROC of `destino` to the sum of the listed lines; a negative
// code subtracts that line. Lines missing from the set count nothing.
void somaLinhas(QList<LinhaAnexo> &linhas, int destino, const QList<int> &parcelas);

// "(...LIKE 'a%' OR ...)" for prefixes on a column; "1=0" for none.
QString prefixos(const QString &coluna, const QStringList &lista);

} // namespace lc101
