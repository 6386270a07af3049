/*
 * Small helpers without shared state: version text, SQL filters built from typed words, text
 * clean-up, decimal rounding, check digits and program launch. The two filter builders differ in
 * kind: FiltroLikeOu() returns finished SQL text, while FiltroLikeE() returns a condition with
 * placeholders plus the values to bind in the same order.
 */
#include "funcoes.h"
#include "versao.h"
#include <QProcess>
#include <cmath>

QString VersaoPrograma(const QString &prefixo)
{
    const QString v = QStringLiteral(VOLMA_VERSAO);
    if (prefixo.trimmed().isEmpty()) return v;
    return prefixo + QStringLiteral(" (") + v + u')';
}

QString SimNao(bool flag) { return flag ? QStringLiteral("S") : QStringLiteral("N"); }
// Just the capital "S" counts as yes; "s" or " S" is no.
bool EhSim(const QString &texto) { return texto == u"S"; }

QString FiltroLikeOu(const QString &coluna, const QString &palavras)
{
    QStringList partes;
    for (const QString &p : palavras.split(u';')) {
        QString v = p.trimmed().toUpper() + u'%';
        // Quotes are doubled because the word goes inside a SQL literal: D'AVILA becomes
        // 'D''AVILA%'. An empty word leaves a bare '%'.
        v.replace(u'\'', QStringLiteral("''"));
        partes << QStringLiteral(" (") + coluna + QStringLiteral(" like '") + v + QStringLiteral("')");
    }
    return partes.join(QStringLiteral(" OR ")).trimmed();
}

FiltroComParametros FiltroLikeE(const QString &coluna, const QString &palavras)
{
    FiltroComParametros r;
    QStringList conds;
    const QStringList pecas = palavras.split(u';');
    for (int i = 0; i < pecas.size(); ++i) {
        const QString p = pecas[i].toUpper();
        conds << QStringLiteral("Upper(") + coluna + QStringLiteral(") like ?");
        // The first word must start the column and the others may stand anywhere: "RUA;CENTRO"
        // binds RUA% and %CENTRO%. Words are not trimmed here, so spaces around ';' take part in
        // the match.
        r.parametros << (i == 0 ? p + u'%' : u'%' + p + u'%');
    }
    r.condicao = conds.join(QStringLiteral(" AND "));
    return r;
}

QString SoNumeros(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9') r.append(c);
    return r;
}

QString TiraPontos(const QString &texto) { QString r = texto; return r.remove(u'.'); }

QString TiraEspacos(const QString &texto) { QString r = texto; return r.remove(u' '); }

bool EstaVazio(const QString &texto) { return texto.trimmed().isEmpty(); }

// Rounds on the decimal text, half away from zero. 1.005 at two places is cut to "100", the next
// digit 5 raises it to "101", and the result is 1.01; multiplying by 100 first would land just
// below the half and give 1.
double Arredonda(double valor, int casas)
{
    // Written with the 15 digits a double holds first, so binary noise does not decide the half.
    const QString exato = QString::number(valor, 'g', 15);
    const int pos = exato.indexOf(u'.');
    // Whole numbers and exponent notation have no plain decimal digits to cut, so they are rounded
    // arithmetically.
    if (pos < 0 || exato.contains(u'e')) {
        const double f = std::pow(10.0, casas);
        return std::round(valor * f) / f;
    }
    QString digitos = exato;
    const bool neg = digitos.startsWith(u'-');
    if (neg) digitos.remove(0, 1);
    const int p = digitos.indexOf(u'.');
    QString inteiro = digitos.left(p);
    QString frac = digitos.mid(p + 1);
    if (frac.size() <= casas) return valor;
    const bool sobe = frac[casas].digitValue() >= 5;
    QString base = inteiro + frac.left(casas);
    // add one unit at the last kept digit
    if (sobe) {
        // The carry runs leftwards through nines: 9.995 gives "999", then "000", and the added 1
        // makes "1000", read as 10.00.
        int i = base.size() - 1;
        while (i >= 0) {
            if (base[i] == u'9') { base[i] = u'0'; --i; }
            else { base[i] = QChar(base[i].unicode() + 1); break; }
        }
        if (i < 0) base.prepend(u'1');
    }
    const QString inteiroNovo = base.left(base.size() - casas);
    const QString fracNova = base.right(casas);
    const QString texto = (neg ? QStringLiteral("-") : QString()) + (inteiroNovo.isEmpty() ? QStringLiteral("0") : inteiroNovo)
                          + (casas > 0 ? u'.' + fracNova : QString());
    return texto.toDouble();
}

namespace {
// Weighted sum modulo 11, where results 10 and 11 become 0. For 111444777 with weights 10 down to
// 2 the sum is 162, the remainder 8 and the digit 3. The number of weights sets how many digits
// are read, so d must be at least that long.
int digitoMod11(const QString &d, const QList<int> &pesos)
{
    int soma = 0;
    for (int i = 0; i < pesos.size(); ++i) soma += d[i].digitValue() * pesos[i];
    const int r = 11 - soma % 11;
    return r >= 10 ? 0 : r;
}

// Tests length and ASCII digits first, which keeps the indexing in the validators within bounds.
// Punctuated numbers fail; SoNumeros() can strip them beforehand.
bool soDigitos(const QString &t, int n)
{
    if (t.size() != n) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}
}

bool ValidaCPF(const QString &texto)
{
    if (!soDigitos(texto, 11)) return false;
    const int d1 = digitoMod11(texto, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    // The tenth weight takes in the first check digit as typed, so an error there affects both
    // comparisons.
    const int d2 = digitoMod11(texto, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return texto[9].digitValue() == d1 && texto[10].digitValue() == d2;
}

bool ValidaCNPJ(const QString &texto)
{
    if (!soDigitos(texto, 14)) return false;
    const int d1 = digitoMod11(texto, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    const int d2 = digitoMod11(texto, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return texto[12].digitValue() == d1 && texto[13].digitValue() == d2;
}

bool DataVazia(const QString &texto)
{
    // Besides blanks and zeros, this lists day zero of the Delphi date type, 30/12/1899, in both
    // day and month orders.
    static const QStringList vazias = {
        QStringLiteral("30.12.1899"), QStringLiteral("12.30.1899"), QStringLiteral("30/12/1899"),
        QStringLiteral("12/30/1899"), QStringLiteral("30121899"), QStringLiteral("12301899"),
        QStringLiteral("/  /"), QStringLiteral("00/00/0000"), QStringLiteral("00.00.0000"), QStringLiteral("00000000")};
    const QString t = texto.trimmed();
    return t.isEmpty() || vazias.contains(t);
}

bool Executa(const QString &linhaComando)
{
    QStringList partes = QProcess::splitCommand(linhaComando);
    if (partes.isEmpty()) return false;
    const QString programa = partes.takeFirst();
    // True means the program was started, not that it succeeded; it runs on independently of this
    // process.
    return QProcess::startDetached(programa, partes);
}

QString TiraAcento(const QString &texto)
{
    // The two strings are matched by position, so a letter added to one needs its plain form at
    // the same index in the other. Letters not listed stay as they are.
    static const QString de = QStringLiteral("áâãàäåÁÂÃÀÄÅéêèëÉÊÈËíîìïÍÎÌÏóôõòöÓÔÕÒÖúûùüÚÛÙÜçÇñÑýÿÝ");
    static const QString para = QStringLiteral("aaaaaaAAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcCnNyyY");
    QString r = texto;
    for (QChar &c : r) {
        const int i = de.indexOf(c);
        if (i >= 0) c = para[i];
    }
    return r;
}
