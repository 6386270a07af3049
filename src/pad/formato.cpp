#include "formato.h"
#include "erros.h"

namespace {

// Trim as the court's routines always did: every character up to the blank (controls
// included) goes from both ends; other Unicode spaces stay.
QString aparaControles(const QString &texto)
{
    qsizetype ini = 0, fim = texto.size();
    while (ini < fim && texto[ini].unicode() <= u' ') ++ini;
    while (fim > ini && texto[fim - 1].unicode() <= u' ') --fim;
    return texto.mid(ini, fim - ini);
}

QString limpa(const QString &texto, bool semBrancos)
{
    QString r = texto;
    r.replace(u'\'', u' ');
    r.replace(u'"', u' ');
    r.replace(u'\\', u' ');
    r.replace(u'/', u' ');
    r.replace(u'\r', u' ');
    r.remove(u'-');
    r.remove(u'`');
    r.remove(QChar(0x00B4)); // acute accent
    r.remove(QChar(0x2013)); // en dash
    r.remove(u'_');
    r.remove(u'.');
    // One pass, not until no double blank is left: four blanks become two.
    r.replace(QStringLiteral("  "), QStringLiteral(" "));
    if (semBrancos) r.remove(u' ');
    r = TiraAcento(r);
    for (QChar &c : r)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return aparaControles(r);
}

QString zeroEsquerdaDireita(const QString &digitos, int n)
{
    if (n <= 0) return {};
    if (digitos.size() >= n) return digitos.right(n);
    return QString(n - digitos.size(), u'0') + digitos;
}

qint64 centesimos(Currency valor)
{
    const qint64 c = valor.arredonda(2).raw() / (Currency::Escala / 100);
    return c < 0 ? -c : c;
}

// Hundredths of the amount in `n` digits; an amount that does not fit is refused.
QString digitosValor(Currency valor, int n)
{
    const qint64 c = centesimos(valor);
    const QString d = c == 0 ? QString() : QString::number(c);
    if (d.size() > n)
        throw ErroApp(QStringLiteral("O valor %1 não cabe nos %2 dígitos do campo do arquivo.")
                          .arg(FormataValor(valor, 2))
                          .arg(n));
    return zeroEsquerdaDireita(d, n);
}

}

QString TIRACARACTERTCE(const QString &texto) { return limpa(texto, false); }

QString TiraCaracter(const QString &texto) { return limpa(texto, true); }

QString TrocaQuebra(const QString &texto, const QString &separador)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            r = aparaControles(r) + separador;
        else
            r.append(c);
    }
    return r;
}

QString StrZero(const QString &texto, int n) { return zeroEsquerdaDireita(SoNumeros(texto), n); }

QString STRZEROTCE(const QString &texto, int n) { return StrZero(texto, n); }

QString StrZeroX(const QString &texto, int n)
{
    QString d;
    for (QChar c : texto)
        if ((c >= u'0' && c <= u'9') || c == u'x' || c == u'X') d.append(c);
    return zeroEsquerdaDireita(d, n);
}

// The cleaning these routines are defined with never adds, drops or reorders a digit (nor
// an x or X), so their digits are those of the raw text: no need to clean first.
QString NUMERICOTCE(const QString &texto, int n) { return StrZero(texto, n); }

// Cleaning upper-cases the x.
QString NUMERICOXTCE(const QString &texto, int n) { return StrZeroX(texto, n).toUpper(); }

QString Numerico(const QString &texto, int n) { return StrZero(texto, n); }

QString NumericoSinal(const QString &texto, int n)
{
    if (n <= 0) return {};
    if (texto.contains(u'-')) return u'-' + Numerico(texto, n - 1);
    return Numerico(texto, n);
}

QString IntZero(qint64 valor, int n) { return StrZero(QString::number(valor), n); }

QString CompletaBrancos(int n, const QString &texto)
{
    if (n <= 0) return {};
    return texto.left(n).leftJustified(n, u' ');
}

QString CompletaZerosEsquerda(const QString &texto, int n)
{
    if (n <= 0) return {};
    return texto.left(n).rightJustified(n, u'0');
}

QString CompletaZerosDireita(const QString &texto, int n)
{
    if (n <= 0) return {};
    return texto.left(n).leftJustified(n, u'0');
}

QString Repete(int n, QChar c) { return n <= 0 ? QString() : QString(n, c); }

QString Direita(const QString &texto, int n)
{
    if (n <= 0) return {};
    return texto.right(n);
}

QString FormataValor(Currency valor, int casas)
{
    if (casas < 0) casas = 0;
    // Currency holds four decimals: more places are zeros.
    QString r = valor.toString(qMin(casas, 4));
    if (casas > 4) r += QString(casas - 4, u'0');
    r.replace(u'.', u',');
    return r;
}

QString FormataData(const QDate &data)
{
    if (!data.isValid()) return {};
    return QString::asprintf("%02d%02d%04d", data.day(), data.month(), data.year());
}

QString FormataData(const QVariant &data)
{
    if (data.isNull() || !data.isValid()) return {};
    return FormataData(data.toDate());
}

namespace campo {

QString A(const QString &texto, int n) { return CompletaBrancos(n, texto); }

QString N(const QString &texto, int n) { return NUMERICOTCE(texto, n); }

QString Z(const QString &texto, int n) { return CompletaZerosEsquerda(texto, n); }

QString V(Currency valor) { return digitosValor(valor, 13); }

QString S(Currency valor) { return valor >= Currency() ? QStringLiteral("+") : QStringLiteral("-"); }

QString W(Currency valor, int n)
{
    if (n <= 0) return {};
    if (valor < Currency()) return u'-' + digitosValor(valor, n - 1);
    return digitosValor(valor, n);
}

QString D(const QDate &data) { return NUMERICOTCE(FormataData(data), 8); }

QString D(const QVariant &data) { return NUMERICOTCE(FormataData(data), 8); }

QString K(int n) { return Repete(n, u'0'); }

}
