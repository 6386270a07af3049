/*
 * Builds the commitment, liquidation and payment records of the accounting-data set. Each writer
 * runs one main query over the run's entities up to the end of the period, turns the rows into
 * records of the file's layout and hands them to the ArquivoPAD. All three derive the commitment
 * number through AnoEmpenho and then NumeroEmpenhoPAD, so the files agree on it. Output order is
 * settled in memory: EMPENHO and PAGAMENT collect finished records in Ordenados, while LIQUIDAC
 * merges rows into groups and sorts those. Lookups needed per row are loaded once into hashes.
 */
#include "execucao.h"
#include "auxescritor.h"
#include "conexao.h"
#include "configuracao.h"
#include "contextopad.h"
#include "erros.h"
#include "formato.h"
#include "funcoes.h"
#include "leiaute.h"
#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <QVector>
#include <algorithm>
#include <limits>
#include <numeric>
#include <tuple>

using namespace AuxEscritor;

// ---- Shared rules -----------------------------------------------------------------------

namespace {
// Both sides of a comparison must pass through here, so that case and spacing cannot separate two
// spellings: " sao  jose " and "SAO JOSE" give the same text, because simplified() trims the ends
// and reduces inner runs of blanks to one.
QString normalizaMunicipio(const QString &nome) { return TiraAcento(nome).toUpper().simplified(); }


}

// Compares whole normalized names, so a configured name that is only part of the municipality does
// not match. The writers call it once before their loop, since it normalizes the configured list
// again on each call.
bool MunicipioNaConfiguracao(const QString &municipio, const char *chave)
{
    const QString m = normalizaMunicipio(municipio);
    // A blank municipality matches nothing, even if the configured list holds a blank entry.
    if (m.isEmpty()) return false;
    for (const QString &nome : configuracao().lista(QString::fromLatin1(chave)))
        if (normalizaMunicipio(nome) == m) return true;
    return false;
}

// The year of origin wins over the date: ANO_RESTO 2021 with a date in 2023 gives "2021", and
// without ANO_RESTO the same row gives "2023". With neither a year nor a valid date the result is
// empty, which NumeroEmpenhoPAD then refuses.
QString AnoEmpenho(const QVariant &anoResto, const QVariant &datae)
{
    // An empty ANO_RESTO is no year: the date's year is used, as for a null one.
    if (preenchido(anoResto)) return aparado(anoResto);
    const QDate d = datae.toDate();
    return d.isValid() ? QString::number(d.year()) : QString();
}

// Composes the number by which the files refer to a commitment. With a one-character entity both
// forms ask for 13 positions: 3 + 4 + 1 + 5 by entity, 3 + 4 + 6 otherwise. The entity code goes
// in as it is, without padding. The porEntidade flag must come from the same configuration list in
// each writer, or payments and liquidations would point to numbers the commitment file lacks.
QString NumeroEmpenhoPAD(const QString &ano, const QVariant &nempg, const QVariant &empresa, bool porEntidade)
{
    // Both tests are needed: the length refuses "202" and an empty year, the digit comparison
    // refuses "20a1". The writers do not catch this exception, so one bad year ends the file
    // instead of shifting the positions that follow it.
    if (ano.size() != 4 || SoNumeros(ano) != ano)
        throw ErroApp(QStringLiteral("Empenho %1: o ano do empenho (\"%2\") não tem quatro dígitos. "
                                     "Corrija o ano de restos a pagar do empenho.")
                          .arg(aparado(nempg), ano));
    if (porEntidade) return QStringLiteral("000") + ano + aparado(empresa) + NUMERICOTCE(aparado(nempg), 5);
    return QStringLiteral("000") + ano + NUMERICOTCE(aparado(nempg), 6);
}

QString HistoricoPAD(const QVariant &produ)
{
    // Line breaks become blanks before the other characters are cleaned, so that words on
    // neighbouring lines do not run together. The cut to 400 comes after the cleaning, so removed
    // characters do not use up room.
    QString h = TIRACARACTERTCE(TrocaQuebra(texto(produ), QStringLiteral(" "))).left(400);
    // Tested after the cleaning, so a text made up only of removed characters gets the placeholder
    // as well, not just a missing one.
    if (h.isEmpty()) h = QStringLiteral("NADA INFORMADO");
    return CompletaBrancos(400, h);
}

namespace {
// One stored text and its code. The text is compared character for character, and the table holds
// both "nº" and "n°", which are different characters. Tidying the typography of a key would
// therefore stop it from matching the stored value.
struct ChaveLegislacao {
    // UTF-16, so that accents and ordinal signs reach QString without depending on a narrow text
    // encoding.
    const char16_t *chave;
    const char *codigo;
};

// The legal-basis texts the procurement register stores, and the code of the law each cites.
const ChaveLegislacao chavesLegislacao[] = {
    // Lei 8.666/93
    {u"A17II(Art. 17, inc. II, alinea \"a\", da 8.666/93)", "01"},
    {u"A24I(Art. 24, inc. I, da Lei nº 8.666/93)", "01"},
    {u"A24II(Art. 24, inc. II, da Lei nº 8.666/93)", "01"},
    {u"A24III(Art. 24, inc. III, da Lei n° 8.666/93)", "01"},
    {u"A24IV(Art. 24, inc. IV, da Lei nº 8.666/93)", "01"},
    {u"A24V(Art. 24, inc. V, da Lei nº 8.666/93)", "01"},
    {u"A24VII(Art. 24, inc. VII, da Lei nº 8.666/93)", "01"},
    {u"A24VIII(Art. 24, inc. VIII, da Lei nº 8.666/93)", "01"},
    {u"A24X(Art. 24, inc. X, da Lei nº 8.666/93)", "01"},
    {u"A24XI(Art. 24, inc. XI, da Lei nº 8.666/93)", "01"},
    {u"A24XII(Art. 24, inc. XII, da Lei nº 8.666/93)", "01"},
    {u"A24XIII(Art. 24, inc. XIII, da Lei nº 8.666/93)", "01"},
    {u"A24XVI(Art. 24, inc. XVI, da Lei nº 8.666/93)", "01"},
    {u"A24XVII(Art. 24, inc. XVII, da Lei nº 8.666/93)", "01"},
    {u"A24XX(Art. 24, inc. XX, da Lei nº 8.666/93)", "01"},
    {u"A24XXI(Art. 24, inc. XXI, da Lei nº 8.666/93)", "01"},
    {u"A24XXII(Art. 24, inc. XXII, da Lei nº 8.666/93)", "01"},
    {u"A24XXIII(Art. 24, inc. XXIII, da Lei nº 8.666/93)", "01"},
    {u"A24XXIV(Art. 24, inc. XXIV, da Lei nº 8.666/93)", "01"},
    {u"A24XXVI(Art. 24, inc. XXVI, da Lei nº 8.666/93)", "01"},
    {u"A24XXVII(Art. 24, inc. XXVII, da Lei nº 8.666/93)", "01"},
    {u"A24XXX(Art. 24, inc. XXX, da Lei nº 8.666/93)", "01"},
    {u"A24XXXIV(Art. 24, inc. XXXIV, da Lei nº 8.666/93)", "01"},
    {u"A25CAPT(Art. 25, \"caput\", da Lei nº 8.666/93)", "01"},
    {u"A25I(Art. 25, \"inc. I\", da Lei nº 8.666/93)", "01"},
    {u"A25II(Art. 25, \"inc. II\", da Lei nº 8.666/93)", "01"},
    {u"A25III(Art. 25, \"inc. III\", da Lei nº 8.666/93)", "01"},
    {u"Art. 24, inciso XXXII, Lei 8.666/93", "01"},
    {u"Art. 17, inciso I, Lei 8.666/93", "01"},
    {u"Art. 17, inciso II, Lei 8.666/93", "01"},
    {u"Art. 24, inciso XXV, Lei 8.666/93", "01"},
    {u"Art. 24, inciso VI, Lei 8.666/93", "01"},
    {u"Art. 24, inciso IX, Lei 8.666/93", "01"},
    {u"Art. 24, inciso XIV, Lei 8.666/93", "01"},
    {u"Art. 24, inciso XV, Lei 8.666/93", "01"},
    {u"Art. 24, inciso XXXI, Lei 8.666/93", "01"},
    {u"Art. 24, inciso XIX, Lei 8.666/93", "01"},
    {u"Art. 24, inciso XXI, Lei 8.666/93", "01"},
    {u"Art. 24, inciso XXVIII, Lei 8.666/93", "01"},
    {u"Art. 24, inciso XXIX, Lei 8.666/93", "01"},
    // Lei 13.019/14
    {u"A30(Art. 30 da Lei nº 13.019/14)", "03"},
    {u"LF13019(Lei Federal n° 13.019/14)", "03"},
    {u"A31(Art.31 da Lei nº 13.019/14)", "03"},
    {u"Art. 30, inciso II, Lei 13.019/2014", "03"},
    {u"Art. 30, inciso VI, Lei 13.019/2014", "03"},
    {u"Art. 30, inciso I, Lei 13.019/2014", "03"},
    {u"Art. 29, Lei 13.019/2014", "03"},
    {u"Art. 31, inciso I, Lei 13.019/2014", "03"},
    {u"Art. 31, inciso II, Lei 13.019/2014", "03"},
    // Lei 13.303/2016, Lei 14.284/21, Lei 13.979/2020, Lei 11.947/2009, MP 1.221/2024, Lei 14.628/23
    {u"14284A34(Art. 34 da Lei nº 14.284/21)", "06"},
    {u"A28I(Art. 28, § 3º, inc. I, da Lei n° 13.303/2016)", "06"},
    {u"A28II(Art. 28, § 3º, inc. II, da Lei n° 13.303/2016)", "06"},
    {u"A29I(Art. 29, inc. I, da Lei n° 13.303/2016)", "06"},
    {u"A29II(Art. 29, inc. II, da Lei n° 13.303/2016)", "06"},
    {u"A29III(Art. 29, inc. III, da Lei n° 13.303/2016)", "06"},
    {u"A29IV(Art. 29, inc. IV, da Lei n° 13.303/2016)", "06"},
    {u"A29IX(Art. 29, inc. IX, da Lei n° 13.303/2016)", "06"},
    {u"A29V(Art. 29, inc. V, da Lei n° 13.303/2016)", "06"},
    {u"A29VI(Art. 29, inc. VI, da Lei n° 13.303/2016)", "06"},
    {u"A29VII(Art. 29, inc. VII, da Lei n° 13.303/2016)", "06"},
    {u"A29VIII(Art. 29, inc. VIII, da Lei n° 13.303/2016)", "06"},
    {u"A29X(Art. 29, inc. X, da Lei n° 13.303/2016)", "06"},
    {u"A29XI(Art. 29, inc. XI, da Lei n° 13.303/2016)", "06"},
    {u"A29XII(Art. 29, inc. XII, da Lei n° 13.303/2016)", "06"},
    {u"A29XIII(Art. 29, inc. XIII, da Lei n° 13.303/2016)", "06"},
    {u"A29XIV(Art. 29, inc. XIV, da Lei n° 13.303/2016)", "06"},
    {u"A29XV(Art. 29, inc.XV, da Lei n° 13.303/2016)", "06"},
    {u"A29XVI(Art. 29, inc. XVI, da Lei n° 13.303/2016)", "06"},
    {u"A29XVII(Art. 29, inc. XVII, da Lei n° 13.303/2016)", "06"},
    {u"A29XVIII(Art. 29, inc. XVIII, da Lei n° 13.303/2016)", "06"},
    {u"Lei 13.979/2020(Art. 4º)", "06"},
    {u"Chamada Publica - Lei Federal 11.947/2009", "06"},
    {u"A30I(Art. 30, inc. I da Lei n° 13.303/2016)", "06"},
    {u"A30IIA(Art. 30, inc. II, alínea \"a\" da Lei n° 13.303/2016)", "06"},
    {u"A30IIB(Art. 30, inc. II, alínea \"b\" da Lei n° 13.303/2016)", "06"},
    {u"A30IIC(Art. 30, inc. II, alínea \"c\" da Lei n° 13.303/2016)", "06"},
    {u"A30IID(Art. 30, inc. II, alínea \"d\" da Lei n° 13.303/2016)", "06"},
    {u"A30IIE(Art. 30, inc. II, alínea \"e\" da Lei n° 13.303/2016)", "06"},
    {u"A30IIF(Art. 30, inc. II, alínea \"f\" da Lei n° 13.303/2016)", "06"},
    {u"A30IIG(Art. 30, inc. II, alínea \"g\" da Lei n° 13.303/2016)", "06"},
    {u"A30CAPT(Art. 30, \"caput\", da Lei n° 13.303/2016)", "06"},
    {u"11947A14P1(Art. 14, § 1º, da Lei n° 11.947/2009)", "06"},
    {u"11947A21(Art. 21 da Lei n° 11.947/2009)", "06"},
    {u"1221A2I(Art. 2, inc. I da MP nº 1.221/2024)", "06"},
    {u"1221A2IV(Art. 2, inc. IV da MP nº 1.221/2024)", "06"},
    {u"14628A4\tArt. 4º da Lei 14.628/23)", "06"},
    // Lei 14.133/21
    {u"A75I(Art. 75, inc. I, da Lei nº 14.133/21)", "08"},
    {u"A75II(Art. 75, inc. II, da Lei nº 14.133/21)", "08"},
    {u"A75IIIA(Art. 75, inc. III, alínea \"a\" da Lei n° 14.133/21)", "08"},
    {u"A75IIIB(Art. 75, inc. III, alínea \"b\" da Lei n° 14.133/21)", "08"},
    {u"A75IVB(Art. 75, inc. IV, alínea \"b\" da Lei n° 14.133/21 )", "08"},
    {u"A75IVA(Art. 75, inc. IV, alínea \"a\" da Lei n° 14.133/21)", "08"},
    {u"A75IVE(Art. 75, inc. IV, alínea \"e\" da Lei n° 14.133/21)", "08"},
    {u"A75IVJ(Art. 75, inc. IV, alínea \"j\" da Lei n° 14.133/21)", "08"},
    {u"A75IVK(Art. 75, inc. IV, alínea \"k\" da Lei n° 14.133/21)", "08"},
    {u"A75IVL(Art. 75, inc. IV, alínea \"l\" da Lei n° 14.133/21)", "08"},
    {u"A75IVM(Art. 75, inc. IV, alínea \"m\" da Lei n° 14.133/21)", "08"},
    {u"A75IX(Art. 75, inc. IX, da Lei nº 14.133/21)", "08"},
    {u"A75P7(Art. 75, § 7º, da Lei nº 14.133/21)", "08"},
    {u"A75VII(Art. 75, inc. VII, da Lei nº 14.133/21)", "08"},
    {u"A75VIII(Art. 75, inc. VIII, da Lei nº 14.133/21)", "08"},
    {u"A75XI(Art. 75, inc. XI, da Lei nº 14.133/21)", "08"},
    {u"A75XIII(Art. 75, inc. XIII, da Lei nº 14.133/21)", "08"},
    {u"A75XIV(Art. 75, inc. XIV, da Lei nº 14.133/21)", "08"},
    {u"A75XV(Art. 75, inc. XV, da Lei nº 14.133/21)", "08"},
    {u"A75XVI(Art. 75, inc. XVI, da Lei nº 14.133/21)", "08"},
    {u"A75XVII(Art. 75, inc. XVII, da Lei nº 14.133/21)", "08"},
    {u"A75XVIII(Art. 75, inc. XVIII, da Lei nº 14.133/21)", "08"},
    {u"A76IA(Art. 76, inc. I, alínea \"a\" da Lei nº 14.133/21)", "08"},
    {u"A76IB(Art. 76, inc. I, alínea \"b\" da Lei nº 14.133/21)", "08"},
    {u"A76IC(Art. 76, inc. I, alínea \"c\" da Lei nº 14.133/21)", "08"},
    {u"A76ID(Art. 76, inc. I, alínea \"d\" da Lei nº 14.133/21)", "08"},
    {u"A76IE(Art. 76, inc. I, alínea \"e\" da Lei nº 14.133/21)", "08"},
    {u"A76IF(Art. 76, inc. I, alínea \"f\" da Lei nº 14.133/21)", "08"},
    {u"A76IG(Art. 76, inc. I, alínea \"g\" da Lei nº 14.133/21)", "08"},
    {u"A76IIA(Art. 76, inc. II, alínea \"a\" da Lei nº 14.133/21)", "08"},
    {u"A76IIB(Art. 76, inc. II, alínea \"b\" da Lei nº 14.133/21)", "08"},
    {u"A76IIC(Art. 76, inc. II, alínea \"c\" da Lei nº 14.133/21)", "08"},
    {u"A76IID(Art. 76, inc. II, alínea \"d\" da Lei nº 14.133/21)", "08"},
    {u"A76IIE(Art. 76, inc. II, alínea \"e\" da Lei nº 14.133/21)", "08"},
    {u"A76IIF(Art. 76, inc. II, alínea \"f\" da Lei nº 14.133/21)", "08"},
    {u"A74CAPT(Art. 74, \"caput\", da Lei nº 14.133/21)", "08"},
    {u"A74I(Art. 74, inc. I, da Lei nº 14.133/21)", "08"},
    {u"A74II(Art. 74, inc. II, da Lei nº 14.133/21)", "08"},
    {u"A74IIIA(Art. 74, inc. III, alínea \"a\" da Lei n° 14.133/21)", "08"},
    {u"A74IIIB(Art. 74, inc. III, alínea \"b\" da Lei n° 14.133/21)", "08"},
    {u"A74IIIC(Art. 74, inc. III, alínea \"c\" da Lei n° 14.133/21)", "08"},
    {u"A74IIID(Art. 74, inc. III, alínea \"d\" da Lei n° 14.133/21)", "08"},
    {u"A74IIIE(Art. 74, inc. III, alínea \"e\" da Lei n° 14.133/21)", "08"},
    {u"A74IIIF(Art. 74, inc. III, alínea \"f\" da Lei n° 14.133/21)", "08"},
    {u"A74IIIG(Art. 74, inc. III, alínea \"g\" da Lei n° 14.133/21)", "08"},
    {u"A74IIIH(Art. 74, inc. III, alínea \"h\" da Lei n° 14.133/21)", "08"},
    {u"A74IV(Art. 74, inc. IV, da Lei nº 14.133/21)", "08"},
    {u"A74V(Art. 74, inc. V, da Lei nº 14.133/21)", "08"},
    {u"A79I(Art. 79, inc. I, da Lei nº 14.133/2021)", "08"},
    {u"A79II(Art. 79, inc. II, da Lei nº 14.133/2021)", "08"},
    {u"A79III(Art. 79, inc. III, da Lei nº 14.133/2021)", "08"},
    {u"Art. 75, inciso \"iv\", alínea \"C\", Lei 14.133/2021", "08"},
    {u"Art. 75, inciso \"iv\", alínea \"H\", Lei 14.133/2021", "08"},
    {u"Art. 75, inciso \"iv\", alínea \"G\", Lei 14.133/2021", "08"},
    {u"Art. 75, inciso \"iv\", alínea \"F\", Lei 14.133/2021", "08"},
    {u"Art. 75, inciso \"iv\", alínea \"D\", Lei 14.133/2021", "08"},
    {u"Art. 75, inciso III, Lei 14.133/2021", "08"},
    {u"Art. 75, inciso V, Lei 14.133/2021", "08"},
    {u"Art. 75, inciso VI, Lei 14.133/2021", "08"},
    {u"Art. 75, inciso X, Lei 14.133/2021", "08"},
    {u"Art. 75, inciso XII, Lei 14.133/2021", "08"},
    {u"Art. 28, Lei 14.133/2021", "08"},
    {u"Art. 78, Lei 14.133/2021", "08"},
    {u"Art. 75, inciso \"iv\", alínea \"I\", Lei 14.133/2021", "08"},
};

const QHash<QString, QString> &tabelaLegislacao()
{
    // Filled once, on the first call, and only read afterwards. Inserting a key that is already
    // present replaces its code, so the last entry of the array would win.
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        for (const ChaveLegislacao &c : chavesLegislacao) h.insert(QString::fromUtf16(c.chave), QString::fromLatin1(c.codigo));
        return h;
    }();
    return t;
}
}

// The whole text is the key, not the article or the law number inside it: "A75I(Art. 75, inc. I,
// da Lei nº 14.133/21)" gives "08", but the same text with one more blank gives an empty code.
QString LEGISLACAONUM(const QString &artigoInciso)
{
    const auto &t = tabelaLegislacao();
    auto it = t.constFind(artigoInciso);
    if (it != t.constEnd()) return it.value();
    // The key with a TAB may have been typed with blanks around it.
    if (artigoInciso.contains(u'\t')) {
        // Works on a copy and reduces a TAB with a blank on both sides to the bare TAB of the
        // stored key. A TAB with a blank on one side only is left as it is and stays unmatched.
        QString s = artigoInciso;
        s.replace(QStringLiteral(" \t "), QStringLiteral("\t"));
        it = t.constFind(s);
        if (it != t.constEnd()) return it.value();
    }
    // An unknown text yields an empty code without an error entry, and EMPENHO writes that as its
    // LEGISLACAO.
    return {};
}

// Counts the hash and not the array, so a key entered twice counts once.
int QuantidadeChavesLegislacao() { return int(tabelaLegislacao().size()); }

// Turns the numeric kind of a tender into its three-letter code. The tender text is consulted only
// when the kind is missing; a filled kind that is not recognised gives "NSA" whatever the text
// says.
QString ModalidadePorEspecie(const QVariant &especieTce, const QString &licit)
{
    // The position is the kind minus one: 1 gives CHP, 8 gives PRE, 22 gives DPV. The order is
    // therefore part of the data. A new code goes at the end, and the upper limit in the range
    // test below must rise with it.
    static const char *const codigos[] = {"CHP", "CNC", "CNS", "CNV", "CPC", "LEI", "MAI", "PRE", "PRP", "PRD", "PRI",
                                          "RDC", "RPO", "RIN", "TMP", "CPP", "LEE", "RDE", "EST", "ESE", "PDE", "DPV"};
    if (!preenchido(especieTce)) {
        // The match is on the complete text apart from outer blanks; another article or wording
        // falls through to "NSA".
        if (licit.trimmed() == QStringLiteral("DISPENSA (ART. 24)")) return QStringLiteral("DPV");
        return QStringLiteral("NSA");
    }
    bool ok = false;
    const int e = especieTce.toString().trimmed().toInt(&ok);
    // The range test protects the array index: 0, 23 and text that is not a whole number end in
    // "NSA".
    if (ok && e >= 1 && e <= 22) return QString::fromLatin1(codigos[e - 1]);
    return QStringLiteral("NSA");
}

// Expects the budget code without the extra zero that EMPENHO adds for its RUBRICA field, since a
// leading zero would make the prefixes below miss. The first matching prefix decides, and each
// block returns its own default.
QChar ClasseDespesa(const QString &rubrica)
{
    // Within 3190, "31901302000000" gives O through 319013, "31909401000000" gives I, and
    // "31901101000000" matches neither exception and gives F. The exceptions must stay ahead of
    // the default.
    if (rubrica.startsWith(QStringLiteral("3190"))) {
        if (rubrica.startsWith(QStringLiteral("31900415")) || rubrica.startsWith(QStringLiteral("319013"))) return u'O';
        if (rubrica.startsWith(QStringLiteral("319094"))) return u'I';
        return u'F';
    }
    if (rubrica.startsWith(QStringLiteral("3390"))) {
        // Two eight-digit prefixes and one six-digit prefix give I. The rest of 3390, such as
        // 339030, gives X.
        if (rubrica.startsWith(QStringLiteral("33903972")) || rubrica.startsWith(QStringLiteral("33903941")) ||
            rubrica.startsWith(QStringLiteral("339014")))
            return u'I';
        return u'X';
    }
    // For other groups the fifth and sixth digits decide, counted from zero in mid():
    // "31911300000000" has "13" there and gives O.
    return rubrica.mid(4, 2) == QStringLiteral("13") ? u'O' : u'X';
}

// ---- EMPENHO ------------------------------------------------------------------------------

namespace {
// Part of an old classification text when it is filled, else the slip's column.
QString doAnterior(const QVariant &anterior, int inicio, int tamanho, const QVariant &atual)
{
    // Start positions are counted from one, as in SQL, and shifted for mid(). In "3.1.90.13.02",
    // start 5 with length 2 gives "90" and start 8 gives "13". A filled old text decides alone: if
    // it is too short the part comes out empty, and the slip's column is not consulted.
    if (preenchido(anterior)) return texto(anterior).mid(inicio - 1, tamanho);
    return texto(atual);
}

// Counterpart resource uses of the agreements, first rows first.
QHash<int, QStringList> contrapartidas(Conexao &c)
{
    QHash<int, QStringList> r;
    // RDB$DB_KEY is the position of the row in Firebird's storage. The order matters because
    // EMPENHO takes the first use in the list that differs from the commitment's own.
    QSqlQuery q = c.executa(QStringLiteral(
        "SELECT CONVENIO, FONINDUSO FROM CADCONV_DETALHE WHERE CONTRAPARTIDA = 'S' ORDER BY RDB$DB_KEY"));
    while (proxima(q)) r[q.value(0).toInt()] << texto(q.value(1));
    return r;
}

// The description of the first row (the lowest key) of each commitment number and slip of
// the run's entities, whatever the row: reinforcements and later rows included.
QHash<std::pair<qint64, int>, QVariant> primeirasDescricoes(Conexao &c, const ContextoPAD &ctx)
{
    QHash<std::pair<qint64, int>, QVariant> r;
    // The inner query finds the lowest PKEMP of each number and slip, and the outer join fetches
    // the description of exactly that row. Grouping cannot return PRODU directly, as it is neither
    // grouped nor aggregated. The slip belongs to the key because a number alone may occur under
    // several slips.
    QSqlQuery q = c.executa(QStringLiteral("SELECT F.NEMPG, F.FICHA, X.PRODU FROM (SELECT Y.NEMPG, Y.FICHA, MIN(Y.PKEMP) AS PK "
                                           "FROM DESPES Y JOIN DESDIS B ON B.FICHA = Y.FICHA WHERE %1 GROUP BY Y.NEMPG, Y.FICHA) F "
                                           "JOIN DESPES X ON X.PKEMP = F.PK")
                                .arg(condicaoEntidade(ctx, QStringLiteral("B"))));
    while (proxima(q)) r.insert({q.value(0).toLongLong(), q.value(1).toInt()}, q.value(2));
    return r;
}

// Records in the order of their key, sorted here rather than by the engine (which would sort
// the whole wide rows).
template <typename Chave> struct Ordenados {
    // Sort key and finished record text, in the order of arrival until grava sorts them.
    QVector<std::pair<Chave, QString>> itens;
    // The record is closed with final() at once, so the caller's RegistroPAD may go out of scope
    // and the sort moves only keys and texts.
    void adiciona(Chave k, const pad::RegistroPAD &r) { itens.push_back({std::move(k), r.final()}); }
    void grava(ArquivoPAD &arq)
    {
        // Only the key is compared. Comparing whole pairs would order equal keys by their record
        // text, while the stable sort keeps them as the query delivered them.
        std::stable_sort(itens.begin(), itens.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &i : itens) arq.adiciona(i.second);
    }
};
}

// Loads the two lookups, converts the rows one by one and passes the records on only at the end.
// An exception in the loop therefore leaves the file without a single commitment record, not with
// part of them. Reinforcements and zero amounts are excluded in the query.
void EMPENHO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const bool porEntidade = MunicipioNaConfiguracao(ctx.param.MUNICIPIO, Config::MunicipiosEmpenhoPorEntidade);
    const bool zeroFinal = MunicipioNaConfiguracao(ctx.param.MUNICIPIO, Config::MunicipiosRubricaZeroFinal);
    const QHash<int, QStringList> contra = contrapartidas(c);
    const QHash<std::pair<qint64, int>, QVariant> descricoes = primeirasDescricoes(c, ctx);
    // In commitment number order (then entity and date; equal keys keep the query's order).
    Ordenados<std::tuple<qint64, int, qint64>> registros;

    // One record per commitment row: rows of one number that only look alike (two equal
    // annulments on one day) are separate movements and all reach the court.
    QSqlQuery q = c.executa(
        QStringLiteral(
            "SELECT A.PKEMP, A.NEMPG, A.DATAE, A.VADEM, A.CODIF, A.ANO_RESTO, A.CODLO_ANT, A.CFPRO_ANT, A.CATEC_ANT, "
            "A.DESDOBRO, A.SUBDESDOBRO, A.FRI, A.FRC, A.FONRO, A.CONVENIO, A.CPECULIAR, A.LICIT, A.LICIT_COMPARTILHADA, "
            "B.EMPRESA, B.ORGAO, B.UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.PROJATIV, B.CATEGORIA, B.GRUPO, "
            "B.MODALIDADE, B.ELEMENTO, B.FONINDUSO, B.FONCODIGO, B.FONRO AS B_FONRO, "
            "E.REGISTROPRECO, E.NUMPRO, E.ANOMOD AS E_ANOMOD, E.TIPOOBJETO_TCE, E.ARTIGO_INCISO, "
            "D.MASCMOD, D.ANOMOD AS D_ANOMOD, D.ESPECIETCE, LC.CNPJ, A.FICHA "
            "FROM DESPES A "
            "JOIN DESDIS B ON B.FICHA = A.FICHA "
            "LEFT JOIN CADLICITACAO D ON D.NLICITACAO = A.NUMLIC "
            "LEFT JOIN CADLIC E ON E.NUMLIC = D.NUMLIC "
            "LEFT JOIN CADLIC_COMPARTILHADA LC ON LC.PK_CADLIC_COMPARTILHADA = A.FK_CADLIC_COMPARTILHADA "
            // (The date index would be scanned again for every slip.)
            "WHERE A.VADEM <> 0 AND COALESCE(A.REFORCO, 'N') <> 'S' AND %1 AND %2 AND A.DATAE + 0 <= ?")
            .arg(fichaOrcamentaria(QStringLiteral("B"), true), condicaoEntidade(ctx, QStringLiteral("B"))),
        {fimPeriodo(ctx)});
    // Values are fetched by column name from here on. The aliases B_FONRO, E_ANOMOD and D_ANOMOD
    // keep apart columns that two of the joined tables share.
    const Colunas k(q);
    while (proxima(q)) {
        arq.lido();
        // Reads the row the query stands on at the moment of the call, so it must not be used for
        // a row already passed.
        auto v = [&](const char *nome) { return q.value(k(nome)); };
        const QString ano = AnoEmpenho(v("ANO_RESTO"), v("DATAE"));
        // The year is that of the commitment's origin and not of the run: one from 2021 carried
        // into 2024 still follows the older rules for sources below. An empty year counts as 0 and
        // passes this test, but NumeroEmpenhoPAD rejects it later in the same row.
        const bool ate2022 = ano.toInt() <= 2022;
        const QVariant codloAnt = v("CODLO_ANT"), cfproAnt = v("CFPRO_ANT"), catecAnt = v("CATEC_ANT");

        // The dots go first, so "01.02.03" becomes "010203". A null or blank value becomes six
        // zeros, which keeps the digits after it in place.
        QString sub = texto(v("SUBDESDOBRO")).remove(u'.');
        if (sub.trimmed().isEmpty()) sub = QStringLiteral("000000");
        // Joins 1 + 1 + 2 + 2 + 2 + 6 = 14 digits. The old text "3.1.90.13.02" with a blank
        // subdivision gives "31901302000000", which ClasseDespesa reads as O. The last six digits
        // come from SUBDESDOBRO even when the old text supplies the rest.
        const QString rubrica = doAnterior(catecAnt, 1, 1, v("CATEGORIA")) + doAnterior(catecAnt, 3, 1, v("GRUPO")) +
                                doAnterior(catecAnt, 5, 2, v("MODALIDADE")) + doAnterior(catecAnt, 8, 2, v("ELEMENTO")) +
                                doAnterior(catecAnt, 11, 2, v("DESDOBRO")) + sub;

        // Only a null FRI falls back to the slip's use; an empty text is kept. Commitments after
        // 2022 carry zeros here and report their source in FONTE_RECURSO.
        const QString fonte = ate2022 ? (v("FRI").isNull() ? texto(v("FONINDUSO")) : texto(v("FRI"))) : QStringLiteral("0000");
        QString fonteContrapartida = QStringLiteral("0000");
        if (ate2022 && !v("CONVENIO").isNull()) {
            // The first counterpart use that differs from the commitment's own is taken: with uses
            // 1 and 2 and own use 1, the result is 2. An agreement without counterpart rows yields
            // an empty list, and the zeros stay.
            for (const QString &f : contra.value(v("CONVENIO").toInt()))
                if (f != fonte) {
                    fonteContrapartida = f;
                    break;
                }
        }
        // The commitment's own complement comes first, then the slip's, then zeros. This value
        // goes out in COMPLEMENTO_FONTE for all years.
        const QString complementoFonte = !v("FONRO").isNull() ? texto(v("FONRO"))
                                         : !v("B_FONRO").isNull() ? texto(v("B_FONRO"))
                                                                  : QStringLiteral("0000");
        QString complementoVinculado = QStringLiteral("0000");
        if (ate2022) {
            // The older rules repeat the complement here, except for three values. A commitment of
            // 2021 with complement 1001 writes 0000 in this field and 1001 in COMPLEMENTO_FONTE;
            // with 1500 it writes 1500 in both.
            complementoVinculado = complementoFonte;
            const QString t = complementoVinculado.trimmed();
            if (t == QStringLiteral("1001") || t == QStringLiteral("1002") || t == QStringLiteral("1070"))
                complementoVinculado = QStringLiteral("0000");
        }
        const QString fonteRecurso = !v("FRC").isNull() ? texto(v("FRC"))
                                     : !v("FONCODIGO").isNull() ? texto(v("FONCODIGO"))
                                                                : QStringLiteral("0000");

        // Code 501 is written as 000, the same as a missing characteristic.
        QString peculiar = v("CPECULIAR").isNull() ? QStringLiteral("000") : texto(v("CPECULIAR"));
        if (peculiar.trimmed() == QStringLiteral("501")) peculiar = QStringLiteral("000");

        // The CADLIC record is preferred, then the CADLICITACAO record. CADLIC is joined through
        // CADLICITACAO, so a commitment without the latter has neither, and both number and year
        // come out empty.
        const QString nrLicitacao = !v("NUMPRO").isNull() ? texto(v("NUMPRO")) : texto(v("MASCMOD"));
        const QString anoLicitacao = !v("E_ANOMOD").isNull() ? texto(v("E_ANOMOD")) : texto(v("D_ANOMOD"));
        // A blank court kind counts as none: the kind then comes from the tender record.
        QString modalidade = preenchido(v("TIPOOBJETO_TCE")) ? texto(v("TIPOOBJETO_TCE")).left(3)
                                                             : ModalidadePorEspecie(v("ESPECIETCE"), texto(v("LICIT")));
        // Three underscores in the court kind count as not informed, just as "NSA" does. The test
        // follows the cut to three characters, so a longer text beginning with them is caught too.
        if (modalidade.trimmed() == QStringLiteral("___")) modalidade = QStringLiteral("NSA");

        QChar flagCompartilhada;
        QString cnpjCompartilhada = QStringLiteral("00000000000000");
        // The mark has three values: S for a shared tender with the CNPJ of its record, N for a
        // tender number without sharing, and X when there is no tender number. N and X keep the
        // fourteen zeros as CNPJ.
        if (aparado(v("LICIT_COMPARTILHADA")) == QStringLiteral("S")) {
            flagCompartilhada = u'S';
            cnpjCompartilhada = NUMERICOTCE(texto(v("CNPJ")), 14);
        } else {
            flagCompartilhada = nrLicitacao.trimmed().isEmpty() ? u'X' : u'N';
        }

        // Both forms bring the 14 digits to 15 on opposite sides: "31901302000000" becomes
        // "319013020000000" with the final zero and "031901302000000" with the leading one. The
        // leading form is also cut, so a longer subdivision loses its last digits.
        const QString item = zeroFinal ? rubrica + u'0' : (QStringLiteral("0") + rubrica).left(15);
        const Currency valor = valorMoeda(v("VADEM"), 2);
        pad::RegistroPAD r(*arq.leiaute());
        // The old classification texts take precedence field by field. HISTORICO is the
        // description of the first row of the number and slip, so an annulment repeats the text of
        // its commitment; the query does not even select the row's own PRODU. CLASSE_DESPESA uses
        // rubrica and not item, whose added zero would defeat the prefixes.
        r.texto("ORGAO", doAnterior(codloAnt, 3, 2, v("ORGAO")))
            .texto("UNIDADE", doAnterior(codloAnt, 5, 2, v("UNIDADE")))
            .texto("FUNCAO", doAnterior(cfproAnt, 1, 2, v("FUNCAO")))
            .texto("SUBFUNCAO", doAnterior(cfproAnt, 4, 3, v("SUBFUNCAO")))
            .texto("PROGRAMA", doAnterior(cfproAnt, 8, 4, v("PROGRAMA")))
            .texto("PROJATIV", doAnterior(cfproAnt, 13, 4, v("PROJATIV")))
            .texto("RUBRICA", item)
            .texto("FONTE", fonte)
            .texto("FONTE_CONTRAPARTIDA", fonteContrapartida)
            .fixo("NUMERO_EMPENHO", NumeroEmpenhoPAD(ano, v("NEMPG"), v("EMPRESA"), porEntidade))
            .data("DATA_EMPENHO", v("DATAE"))
            .valorComSinal("VALOR", valor)
            .texto("CREDOR", texto(v("CODIF")))
            .texto("CARACTERISTICA_PECULIAR", peculiar)
            .texto("REGISTRO_PRECO", v("REGISTROPRECO").isNull() ? QStringLiteral("N") : texto(v("REGISTROPRECO")))
            .texto("NUMERO_LICITACAO", nrLicitacao)
            .texto("ANO_LICITACAO", anoLicitacao)
            .texto("HISTORICO", HistoricoPAD(descricoes.value({v("NEMPG").toLongLong(), v("FICHA").toInt()})))
            .texto("MODALIDADE", modalidade)
            .texto("LEGISLACAO", LEGISLACAONUM(texto(v("ARTIGO_INCISO"))))
            .texto("CLASSE_DESPESA", QString(ClasseDespesa(rubrica)))
            .texto("LICITACAO_COMPARTILHADA", QString(flagCompartilhada))
            .texto("CNPJ_COMPARTILHADA", cnpjCompartilhada)
            .texto("COMPLEMENTO_VINCULADO", complementoVinculado)
            .texto("FONTE_RECURSO", fonteRecurso)
            .texto("COMPLEMENTO_FONTE", complementoFonte);
        // The date enters the key as a day number, so it sorts by calendar and not by its printed
        // form.
        registros.adiciona({v("NEMPG").toLongLong(), v("EMPRESA").toInt(), v("DATAE").toDate().toJulianDay()}, r);
    }
    registros.grava(arq);
}

// ---- LIQUIDAC -----------------------------------------------------------------------------

namespace {
const QString kSolucaoLIQ01 = QStringLiteral(
    "Para correção acesse CONTAS >> Despesa >> Liquidação. Localize a liquidação informada e altere os dados da nota "
    "fiscal e insira o número da série, caso não há informação na Nota, informe 0");

// The contract number of the files: the first four characters of the contract code ("C"), or
// the contract number.
QString numeroContrato(const ContextoPAD &ctx, const QVariant &codigo, const QVariant &numero)
{
    // The parameter "C" selects the contract code cut to four characters: "12345" gives "1234". A
    // null code must stay a null value and not become an empty text, or the zeros below would not
    // be used.
    const QVariant v = ctx.param.CONTRATO_PAD.trimmed() == QStringLiteral("C")
                           ? (codigo.isNull() ? QVariant() : QVariant(texto(codigo).left(4)))
                           : numero;
    return v.isNull() ? QStringLiteral("0000") : texto(v);
}

// One output record in the making. Its fields come from the first row of the group, and later rows
// change only the amount. The contract texts stay empty when the commitment has no contract.
struct LinhaLiquidacao {
    QStringList chave; // the fifteen grouping columns
    QVariant empresa, nempg, numsub, datae, produ, nota, serie;
    QString existeNota, ano, existeCt, numeroTce, numero, anoc, tpInstrumento;
    Currency vapag;
};
}

// Works in two phases: rows with the same output columns are added up first, then the groups are
// written in order. Records go to the file one at a time, so a commitment year refused in the
// second phase ends the writer after the earlier records were already added.
void LIQUIDAC(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const bool porEntidade = MunicipioNaConfiguracao(ctx.param.MUNICIPIO, Config::MunicipiosEmpenhoPorEntidade);

    // DESFOR and VINCODIGO supply no column, but as inner joins they drop liquidations without a
    // matching creditor or link. Removing them would change which rows are reported. The note and
    // contract are outer joins, so their absence keeps the row.
    QSqlQuery q = c.executa(
        QStringLiteral("SELECT B.EMPRESA, P.NEMPG, A.NUMSUB, A.DATAE, P.DATAE AS DATAEMP, A.PRODU, N.NOTA, N.SERIE, "
                       "N.PKEMP AS NOTA_PKEMP, P.ANO_RESTO, P.CATEC, P.CATEC_ANT, P.CONTRATO, "
                       "CTR.CODIGO AS CTR_CODIGO, CTR.CONTRATONUM, CTR.ANO AS CTR_ANO, CTR.INSTRUMENTO, A.VADEM, "
                       "P.PKEMP "
                       "FROM VIEWLIQ A "
                       "JOIN DESPES P ON P.PKEMP = A.PKEMP "
                       "JOIN DESDIS B ON B.FICHA = P.FICHA "
                       "JOIN DESFOR C ON C.CODIF = P.CODIF "
                       "JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO "
                       "LEFT JOIN NOTA N ON N.PKEMP = A.PKEMP AND N.NUMSUB = A.NUMSUB "
                       "LEFT JOIN CONTRATOS CTR ON CTR.CODIGO = P.CONTRATO "
                       "WHERE A.DATAE <= ? AND %1 AND COALESCE(P.REFORCO, 'N') <> 'S' AND A.VADEM <> 0 AND %2")
            .arg(fichaOrcamentaria(QStringLiteral("B"), false), condicaoEntidade(ctx, QStringLiteral("B"))),
        {fimPeriodo(ctx)});
    const Colunas k(q);

    // Rows grouped by their fifteen output columns; the groups in the order of their first row
    // by entity, commitment number, liquidation, date and commitment row.
    using Ordem = std::tuple<int, qint64, qint64, qint64, qint64>;
    // The groups and their sort keys are parallel lists, and posicao holds the index of a group in
    // both. An entry must be added to all three together.
    QVector<LinhaLiquidacao> grupos;
    QVector<Ordem> ordem;
    QHash<QStringList, int> posicao;
    while (proxima(q)) {
        arq.lido();
        auto v = [&](const char *nome) { return q.value(k(nome)); };
        LinhaLiquidacao l;
        l.empresa = v("EMPRESA");
        l.nempg = v("NEMPG");
        l.numsub = v("NUMSUB");
        l.datae = v("DATAE");
        l.produ = v("PRODU");
        l.nota = v("NOTA");
        l.serie = v("SERIE");
        const QString nota = aparado(l.nota);
        // A note counts as existing only if its number is filled and not "0" and the join found a
        // row, which a positive key shows.
        l.existeNota = (!l.nota.isNull() && !nota.isEmpty() && nota != QStringLiteral("0") && v("NOTA_PKEMP").toLongLong() > 0)
                           ? QStringLiteral("S")
                           : QStringLiteral("N");
        // Uses the date of the commitment, not of the liquidation: one committed in December 2022
        // and liquidated in January 2023 keeps the number of 2022.
        l.ano = AnoEmpenho(v("ANO_RESTO"), v("DATAEMP"));
        const bool temContrato = preenchido(v("CONTRATO"));
        const QString catec = v("CATEC").isNull() ? texto(v("CATEC_ANT")) : texto(v("CATEC"));
        l.existeCt = temContrato ? QStringLiteral("S") : (!catec.startsWith(QStringLiteral("3.1")) ? QStringLiteral("N") : QStringLiteral("X"));
        if (temContrato) {
            // The same number fills both contract fields. If the commitment names a contract that
            // the join does not find, the mark stays S while number and year become "0000".
            l.numeroTce = l.numero = numeroContrato(ctx, v("CTR_CODIGO"), v("CONTRATONUM"));
            l.anoc = v("CTR_ANO").isNull() ? QStringLiteral("0000") : texto(v("CTR_ANO"));
        }
        const QVariant instrumento = v("INSTRUMENTO");
        // ARP is reported as N, and X stands for no instrument at all.
        l.tpInstrumento = instrumento.isNull() ? QStringLiteral("X") : texto(instrumento);
        if (l.tpInstrumento == QStringLiteral("ARP")) l.tpInstrumento = QStringLiteral("N");
        l.vapag = valorMoeda(v("VADEM"), 2);

        // The amount and the commitment row key are left out on purpose: rows that differ only in
        // these belong to one record. A column that enters the record and can vary must be added
        // here, or the value of the first row would hide the others.
        l.chave = {texto(l.empresa), texto(l.nempg), texto(l.numsub), FormataData(l.datae), FormataData(v("DATAEMP")),
                   texto(l.produ), texto(l.nota), texto(l.serie), l.existeNota, l.ano, l.existeCt, l.numeroTce,
                   l.numero, l.anoc, l.tpInstrumento};
        // Null and empty texts are different groups for the database too.
        for (const char *col : {"PRODU", "NOTA", "SERIE"})
            if (v(col).isNull()) l.chave << QString::fromLatin1(col);
        // Uses numbers and not the key's texts, so that commitment 9 comes before 10.
        const Ordem o{l.empresa.toInt(), l.nempg.toLongLong(), l.numsub.toLongLong(), l.datae.toDate().toJulianDay(),
                      v("PKEMP").toLongLong()};
        auto it = posicao.constFind(l.chave);
        if (it != posicao.constEnd()) {
            // Two rows of 100.00 and 50.00 with equal columns become one record of 150.00.
            grupos[it.value()].vapag += l.vapag;
            // Keeps the smallest position among the rows of the group. The query has no ORDER BY,
            // so the place of a group must not depend on which row came first.
            ordem[it.value()] = std::min(ordem[it.value()], o);
        } else {
            // The size before the append is the index the new group is about to get, so this line
            // has to precede the append.
            posicao.insert(l.chave, int(grupos.size()));
            grupos << l;
            ordem << o;
        }
    }
    // Indices are sorted instead of the groups, because moving the groups would break their
    // pairing with ordem while it is being compared.
    QVector<int> indices(grupos.size());
    std::iota(indices.begin(), indices.end(), 0);
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) { return ordem[a] < ordem[b]; });

    // The query drops rows with a zero amount, but no such test applies to the sums: a group of
    // 50.00 and -50.00 is still written, with zero.
    for (int i : indices) {
        const LinhaLiquidacao &l = grupos[i];
        const QString numeroEmpenho = NumeroEmpenhoPAD(l.ano, l.nempg, l.empresa, porEntidade);
        // The missing series is only logged; the record is written all the same. A series of "0"
        // is not blank and raises no entry, which is what the solution text tells the user to
        // enter.
        if (l.existeNota == QStringLiteral("S") && texto(l.serie).trimmed().isEmpty())
            ctx.erros.GRAVA_ERRO(QStringLiteral("LIQ_01"), QStringLiteral("LIQUIDACAO"),
                                 QStringLiteral("Empenho: ") + texto(l.nempg) + QStringLiteral(" Liquidação:") + texto(l.numsub),
                                 QStringLiteral("Liquidação sem série da nota informada"), kSolucaoLIQ01);
        pad::RegistroPAD r(*arq.leiaute());
        r.fixo("NUMERO_EMPENHO", numeroEmpenho)
            .texto("NUMERO_LIQUIDACAO", texto(l.numsub))
            .data("DATA_LIQUIDACAO", l.datae)
            .valorComSinal("VALOR", l.vapag)
            .texto("HISTORICO", HistoricoPAD(l.produ))
            .texto("EXISTE_CONTRATO", l.existeCt)
            .texto("NUMERO_CONTRATO_TCE", l.numeroTce)
            .texto("NUMERO_CONTRATO", l.numero)
            .texto("ANO_CONTRATO", l.anoc)
            .texto("EXISTE_NOTA", l.existeNota)
            .texto("NUMERO_NOTA", texto(l.nota))
            .texto("SERIE_NOTA", texto(l.serie))
            .texto("TIPO_INSTRUMENTO", l.tpInstrumento);
        arq.adiciona(r);
    }
}

// ---- PAGAMENT -----------------------------------------------------------------------------

namespace {
// The liquidation number of the first liquidation row of each commitment row and liquidation
// of the run's entities.
QHash<std::pair<qint64, qint64>, QVariant> numerosLiquidacao(Conexao &c, const ContextoPAD &ctx)
{
    QHash<std::pair<qint64, qint64>, QVariant> r;
    // The physical order defines which row is the first, on which the loop below depends.
    QSqlQuery q = c.executa(QStringLiteral("SELECT S.PKEMP, S.NUMSUB, S.NUMLIQ FROM DESSUB S "
                                           "JOIN DESPES P ON P.PKEMP = S.PKEMP JOIN DESDIS B ON B.FICHA = P.FICHA WHERE %1 "
                                           "ORDER BY S.RDB$DB_KEY")
                                .arg(condicaoEntidade(ctx, QStringLiteral("B"))));
    while (proxima(q)) {
        const std::pair<qint64, qint64> chave{q.value(0).toLongLong(), q.value(1).toLongLong()};
        // insert() would overwrite an earlier entry, so the test keeps the first row. This holds
        // for a null number too: it occupies the key, and later rows do not replace it.
        if (!r.contains(chave)) r.insert(chave, q.value(2));
    }
    return r;
}
}

// Payments take the number, year and description from their commitment and the liquidation number
// from a hash. The date limit applies to the payment date, DTLAN, whereas the year in the
// commitment number follows the commitment's own date. Records are passed on only after the loop.
void PAGAMENT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const bool porEntidade = MunicipioNaConfiguracao(ctx.param.MUNICIPIO, Config::MunicipiosEmpenhoPorEntidade);
    // The same entity condition as in the main query, here applied to the entity table to learn
    // whether the run includes a city hall.
    const QString entidades = condicaoEntidade(ctx, QStringLiteral("TABEMPRESA"));

    // A city hall (or a group holding one) leaves out the payments of the legislature's units.
    // (One entity: its own type; a group: whether a member is of type 1.)
    const bool prefeitura =
        c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM TABEMPRESA WHERE TIPO = 1 AND %1").arg(entidades)).isValid();
    // A unit without a court type is not the legislature's: its payments stay.
    const QString semLegislativo = prefeitura ? QStringLiteral(" AND COALESCE(T.CODTCE, '') <> '02'") : QString();

    // The unit is looked up by the old code when that is filled, otherwise by the slip's. COALESCE
    // in the optional filter matters: in SQL a null compared with '02' is not true, so units
    // without a type would drop out. The test for zero concerns the amount of the commitment, not
    // of the payment.
    QSqlQuery q = c.executa(
        QStringLiteral(
            "SELECT C.EMPRESA, A.NEMPG, A.ORDPGSEQ, A.PKEMP, A.NUMSUB, "
            "B.DATAE, A.DTLAN, A.VALOR, B.PRODU, C.ORGAO, C.UNIDADE, D.BALCO_TCE, T.CODTCE, B.ANO_RESTO, B.BALCO_CREDITO "
            "FROM RATEIO_PAGAMENTO A "
            "JOIN DESPES B ON B.PKEMP = A.PKEMP "
            "JOIN DESDIS C ON C.FICHA = B.FICHA "
            "JOIN DESCON D ON D.CONTA = A.CONTA "
            "LEFT JOIN TABUNIDADE T ON T.CODLO = COALESCE(NULLIF(TRIM(B.CODLO_ANT), ''), C.CODLO) "
            "WHERE A.DTLAN <= ? AND %1 AND COALESCE(B.REFORCO, 'N') <> 'S' AND B.VADEM <> 0 AND %2%3")
            .arg(fichaOrcamentaria(QStringLiteral("C"), true), condicaoEntidade(ctx, QStringLiteral("C")), semLegislativo),
        {fimPeriodo(ctx)});
    const Colunas k(q);
    // Keyed by commitment row and liquidation, the pair each payment row carries. Loading it once
    // avoids a query per payment.
    const QHash<std::pair<qint64, qint64>, QVariant> liquidacoes = numerosLiquidacao(c, ctx);
    // By entity, commitment number, liquidation number (none first) and payment number.
    Ordenados<std::tuple<int, qint64, qint64, qint64>> registros;
    while (proxima(q)) {
        arq.lido();
        auto v = [&](const char *nome) { return q.value(k(nome)); };
        // A pair that is not in the hash gives a null value, the same as a liquidation row without
        // a number; both cases are handled alike below.
        const QVariant numeroLiquidacao = liquidacoes.value({v("PKEMP").toLongLong(), v("NUMSUB").toLongLong()});
        const QString ano = AnoEmpenho(v("ANO_RESTO"), v("DATAE"));
        // Organ and unit come from the slip even if the old code chose the unit for the filter.
        // The same text serves the debit and the credit side.
        const QString codlo = texto(v("ORGAO")) + texto(v("UNIDADE"));
        const QString credito = texto(v("BALCO_CREDITO"));
        // The commitment's credit account is debited only if it begins with 2. Null, empty and
        // other accounts use the fixed one.
        const QString debito = credito.startsWith(u'2') ? credito : QStringLiteral("213110100");
        // A missing liquidation number is written as "1", although the sort key below treats it as
        // none.
        const QString numliq = numeroLiquidacao.isNull() ? QStringLiteral("1") : texto(numeroLiquidacao);
        const Currency valor = valorMoeda(v("VALOR"), 2);
        pad::RegistroPAD r(*arq.leiaute());
        r.fixo("NUMERO_EMPENHO", NumeroEmpenhoPAD(ano, v("NEMPG"), v("EMPRESA"), porEntidade))
            .texto("NUMERO_PAGAMENTO", texto(v("ORDPGSEQ")))
            .data("DATA_PAGAMENTO", v("DTLAN"))
            .valorComSinal("VALOR", valor)
            .texto("CONTA_DEBITO", debito)
            .texto("ORGAO_UNIDADE_DEBITO", codlo)
            .texto("CONTA_CREDITO", texto(v("BALCO_TCE")))
            .texto("ORGAO_UNIDADE_CREDITO", codlo)
            .texto("HISTORICO", HistoricoPAD(v("PRODU")))
            .texto("NUMERO_LIQUIDACAO", numliq);
        // The lowest possible number stands for a missing liquidation, so those payments precede
        // the ones whose real number is 1, even though both print "1".
        registros.adiciona({v("EMPRESA").toInt(), v("NEMPG").toLongLong(),
                            numeroLiquidacao.isNull() ? std::numeric_limits<qint64>::min() : numeroLiquidacao.toLongLong(),
                            v("ORDPGSEQ").toLongLong()},
                           r);
    }
    registros.grava(arq);
}
