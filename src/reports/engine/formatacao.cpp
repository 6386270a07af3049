/*
 * Turns amounts into text through masks. formataMascara splits the mask into sections, parses each
 * into a Secao, picks one by sign and rounding, and lets numero write the digits between the
 * section's literals. mascaraPlanilha rewrites a mask character by character without parsing it
 * into sections, so the two read quotes and separators on their own and a change to the mask
 * syntax has to reach both.
 */
#include "formatacao.h"
#include "erros.h"
#include <QStringList>

namespace rel {
namespace {

struct Secao {
    QString prefixo, sufixo;
    bool temNumero = false;
    bool milhar = false;
    int minInteiros = 0;
    int minDecimais = 0;
    int maxDecimais = 0;
};

bool ehMarcador(QChar c) { return c == u'0' || c == u'#' || c == u',' || c == u'.'; }

// Quotes are kept in the pieces because analisa reads them again; a ';' inside quotes stays text
// and does not split. The result has at least one piece, even for an empty mask.
QStringList divideSecoes(const QString &mascara)
{
    QStringList secoes;
    QString atual;
    QChar aspa;
    for (QChar c : mascara) {
        if (!aspa.isNull()) {
            if (c == aspa) aspa = QChar();
            atual += c;
        } else if (c == u'"' || c == u'\'') {
            aspa = c;
            atual += c;
        } else if (c == u';') {
            secoes << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    secoes << atual;
    return secoes;
}

// The first placeholder moves literals from prefix to suffix. In "#,0.00" the comma sets milhar,
// the 0 before the point makes minInteiros 1 and the two after it make both decimal counts 2;
// "0.0#" gives a minimum of 1 and a maximum of 2.
Secao analisa(const QString &texto, const QString &mascara)
{
    Secao s;
    bool ponto = false;
    QChar aspa;
    QString *literal = &s.prefixo;
    for (QChar c : texto) {
        if (!aspa.isNull()) {
            if (c == aspa) aspa = QChar();
            else *literal += c;
            continue;
        }
        if (c == u'"' || c == u'\'') { aspa = c; continue; }
        if (ehMarcador(c) && !(c == u'.' && ponto)) {
            // Literals between placeholders are dropped: the layouts never use them.
            s.temNumero = true;
            literal = &s.sufixo;
            s.sufixo.clear();
            if (c == u'.') ponto = true;
            else if (c == u',') s.milhar = !ponto || s.milhar;
            else if (!ponto) { if (c == u'0') ++s.minInteiros; }
            else { ++s.maxDecimais; if (c == u'0') s.minDecimais = s.maxDecimais; }
            continue;
        }
        *literal += c;
    }
    if (s.maxDecimais > 4)
        throw ErroApp(QStringLiteral("Máscara numérica \"%1\" com mais de quatro casas decimais.").arg(mascara));
    return s;
}

QString numero(int64_t bruto, const Secao &s)
{
    // bruto is non-negative and already rounded to s.maxDecimais.
    const int64_t inteiro = bruto / Currency::Escala;
    // The padding keeps leading zeros: a remainder of 500 becomes 0500, so two decimals give 05,
    // not 50.
    QString frac = QString::number(bruto % Currency::Escala).rightJustified(4, u'0').left(s.maxDecimais);
    while (frac.size() > s.minDecimais && frac.endsWith(u'0')) frac.chop(1);

    QString ints = inteiro == 0 && s.minInteiros == 0 ? QString() : QString::number(inteiro);
    // Filled before grouping, so 5 with "0,000" becomes 0005 and then 0.005.
    if (ints.size() < s.minInteiros) ints = ints.rightJustified(s.minInteiros, u'0');
    if (s.milhar)
        for (int i = int(ints.size()) - 3; i > 0; i -= 3) ints.insert(i, u'.');
    return frac.isEmpty() ? ints : ints + u',' + frac;
}

} // namespace

QString formataMascara(Currency valor, const QString &mascara)
{
    const QStringList textos = divideSecoes(mascara);
    if (textos.size() > 3)
        throw ErroApp(QStringLiteral("Máscara numérica \"%1\" com mais de três seções.").arg(mascara));
    QList<Secao> secoes;
    for (const QString &t : textos) secoes << analisa(t, mascara);

    // An empty second section counts as absent: with "0.00;;-" the value -1 shows as -1,00 and
    // zero as -.
    const bool temNegativa = secoes.size() >= 2 && !textos[1].isEmpty();
    const Secao &positiva = secoes[0];
    const Secao &candidata = valor.raw() < 0 && temNegativa ? secoes[1] : positiva;
    // Rounding follows the section chosen by the unrounded sign; a negative that rounds to zero
    // then falls to the zero section or the positive one.
    const Currency arred = valor.arredonda(candidata.maxDecimais);

    if (arred.isZero() && secoes.size() == 3 && !textos[2].isEmpty()) {
        const Secao &z = secoes[2];
        return z.temNumero ? z.prefixo + numero(0, z) + z.sufixo : z.prefixo + z.sufixo;
    }
    const int64_t bruto = arred.raw() < 0 ? -arred.raw() : arred.raw();
    if (arred.raw() < 0 && temNegativa)
        return candidata.prefixo + (candidata.temNumero ? numero(bruto, candidata) : QString()) + candidata.sufixo;
    const Secao &s = positiva;
    QString texto = s.prefixo + (s.temNumero ? numero(bruto, s) : QString()) + s.sufixo;
    return arred.raw() < 0 ? u'-' + texto : texto;
}

QString formataValor(Currency valor) { return formataMascara(valor, MascaraMoeda); }

QString mascaraPlanilha(const QString &mascara)
{
    QString r;
    QChar aspa;
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (!aspa.isNull()) {
            if (c == aspa) { aspa = QChar(); r += u'"'; }
            else r += c;
            continue;
        }
        if (c == u'"' || c == u'\'') { aspa = c; r += u'"'; continue; }
        // Quoted because a bare percent sign makes a spreadsheet multiply the shown value by 100.
        if (c == u'%') { r += QStringLiteral("\"%\""); continue; }
        // The spreadsheet wants the grouping spelled out in full.
        if (c == u',' && i + 1 < mascara.size() && mascara[i + 1] == u'0' && (i == 0 || mascara[i - 1] == u'#')) {
            r += QStringLiteral(",##");
            continue;
        }
        r += c;
    }
    return r;
}

} // namespace rel
