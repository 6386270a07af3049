/*
 * Builds the SQL text and the bound values of the queries behind the revenue, expense and FUNDEB
 * figures of the annexes; nothing is executed here. In many of them a section code such as "E",
 * "S" or "F" chooses the revenue codes, the funding sources or the rate. Fixed code lists are
 * spliced into the text, while dates and the entity travel as ? placeholders. Those are
 * positional, so Consulta::parametros must follow the order in which they stand in the text.
 */
#include "anexos.h"
#include "erros.h"
#include <QRegularExpression>
#include <QStringList>

namespace GeralVOLMA {

namespace {

// Fixed code lists of the statements (never user input).
const QStringList kFontesMDE{QStringLiteral("0500"), QStringLiteral("0502"), QStringLiteral("0718")};
const QStringList kFontesFundeb{QStringLiteral("0540"), QStringLiteral("0541"), QStringLiteral("0542"), QStringLiteral("0543")};

// Pension elements (P): prefixes of CATEC.
const QStringList kElementosPrevidencia{
    QStringLiteral("3.1.90.01"),    QStringLiteral("3.1.90.03"),    QStringLiteral("3.1.90.91.09"), QStringLiteral("3.1.90.91.10"),
    QStringLiteral("3.1.90.91.15"), QStringLiteral("3.1.90.91.16"), QStringLiteral("3.1.90.91.23"), QStringLiteral("3.1.90.91.28"),
    QStringLiteral("3.1.90.91.30"), QStringLiteral("3.1.90.91.36"), QStringLiteral("3.1.90.92.01"), QStringLiteral("3.1.90.92.03"),
    QStringLiteral("3.1.90.94.03"), QStringLiteral("3.1.90.94.13"), QStringLiteral("3.1.91.13.10"), QStringLiteral("3.1.91.13.12"),
    QStringLiteral("3.1.91.13.21"), QStringLiteral("3.1.91.13.23"), QStringLiteral("3.3.90.08"),    QStringLiteral("3.3.90.30.23"),
    QStringLiteral("3.3.90.36.38"), QStringLiteral("3.3.90.39.70"), QStringLiteral("3.3.90.59"),    QStringLiteral("3.3.91.08"),
    QStringLiteral("3.3.91.97")};

QString lista(const QStringList &codigos)
{
    QStringList q;
    for (const QString &c : codigos) q << u'\'' + c + u'\'';
    return q.join(QStringLiteral(", "));
}

// (col LIKE 'a%' OR col LIKE 'b%' ...)
QString prefixos(const QString &coluna, const QStringList &codigos)
{
    // An underscore stays a wildcard for one character, so '_._.71%' matches 3.1.71.70. The
    // brackets keep the OR chain together when a caller puts AND or NOT before it. The list must
    // not be empty, as () is not valid SQL.
    QStringList p;
    for (const QString &c : codigos) p << QStringLiteral("%1 LIKE '%2%'").arg(coluna, c);
    return u'(' + p.join(QStringLiteral(" OR ")) + u')';
}

// The commitment's element (its old one when it was carried over).
const QString kElemento = QStringLiteral("COALESCE(C.CATEC_ANT, C.CATEC)");

// Tests C.CATEC itself, not the old element that kElemento prefers. With comAmortizacao, elements
// whose third part is 71 join the list; the queries that exclude the list with NOT ask for this,
// those that show its elements do not.
QString elementosP(bool comAmortizacao)
{
    QStringList p = kElementosPrevidencia;
    if (comAmortizacao) p << QStringLiteral("_._.71");
    return prefixos(QStringLiteral("C.CATEC"), p);
}

// Entity code as a bound value: empty, or a whole number.
QVariant entidadeValor(const QString &entidade)
{
    // Blank text gives an invalid QVariant, which callers read as no filter by entity. Nine digits
    // always fit in an int, as 999999999 is below 2147483647. "007" becomes 7, while "-1" and "1a"
    // throw.
    const QString t = entidade.trimmed();
    if (t.isEmpty()) return {};
    static const QRegularExpression numero(QStringLiteral("^\\d{1,9}$"));
    if (!numero.match(t).hasMatch()) throw ErroApp(QStringLiteral("Código de entidade inválido: \"%1\".").arg(entidade));
    return t.toInt();
}

// Refuses a section for the builders that serve only some of them. In getSQLReceitaFonte_Anexos
// this also keeps an unknown section from reaching the fallback list of getFiltroReceita_Anexos.
void exigeSecao(const QString &secao, const QStringList &validas, const char *builder)
{
    if (!validas.contains(secao))
        throw ErroApp(QStringLiteral("Seção \"%1\" não é atendida por %2.").arg(secao, QString::fromLatin1(builder)));
}

// Period and entity of one part of a statement, in the order of its placeholders.
struct Partes {
    QString filtroEntidade;
    QVariantList parametros;
};

// Puts the two dates before the entity, so a statement that uses these values needs its date
// placeholders ahead of filtroEntidade. Entity "3" gives start, end, 3; an empty entity gives an
// empty filter and just the dates.
Partes periodoEntidade(const QString &alias, const QString &entidade, const QDate &inicio, const QDate &fim)
{
    const Consulta f = getFiltroEntidade(alias, entidade);
    QVariantList p{inicio, fim};
    p += f.parametros;
    return {f.sql, p};
}

// Receipts joined to their revenue slip (B) and chart row (Z): analytic, budgetary.
const QString kReceitas = QStringLiteral(
    "FROM RECEIT A "
    "JOIN RECDIS B ON B.FICHA = A.FICHA ");
// DTLAN wins and DTREC serves only when it is null: a receipt with DTREC 30/12 and DTLAN 03/01
// belongs to January. Both ends of the period are included.
const QString kDataReceita = QStringLiteral("COALESCE(A.DTLAN, A.DTREC) BETWEEN ? AND ?");

// Liquidations of budgetary slips.
const QString kLiquidacoes = QStringLiteral(
    "FROM VIEWLIQ A "
    "JOIN DESPES C ON C.PKEMP = A.PKEMP "
    "JOIN DESDIS B ON B.FICHA = C.FICHA ");
// Without COALESCE a null EXTRA would make the comparison unknown and drop the row; here null
// counts as budgetary.
const QString kOrcamentaria = QStringLiteral("COALESCE(B.EXTRA, 'N') <> 'S'");
const QString kFonteDetalhe = QStringLiteral("B.FONCODIGO || ' ' || COALESCE(B.FONRO, '0000')");
// A null operand makes the whole concatenation null, so a subfunction without a row in D falls
// back to its bare code.
const QString kSubfuncao = QStringLiteral("COALESCE(D.SUBFUNCAO || ' - ' || D.NOME, B.SUBFUNCAO)");
// Leaves out the four-digit slip numbers that begin with 9, 9000 to 9999; 900 and 90000 stay in.
const QString kFichaNaoNove = QStringLiteral("CAST(C.FICHA AS VARCHAR(12)) NOT LIKE '9___'");

// The rate is text because it is spliced into the SQL as a decimal literal: with "E", receipts of
// 1000.00 give PERC 250.00. A section without a rate gets 0, so its PERC column is zero.
QString taxa(const QString &secao)
{
    if (secao == u"E") return QStringLiteral("0.25");
    if (secao == u"S") return QStringLiteral("0.15");
    if (secao == u"F") return QStringLiteral("0.20");
    if (secao == u"F70") return QStringLiteral("0.70");
    return QStringLiteral("0");
}

// Turns a section into a condition on the slip (B) and the commitment (C). "E" and "F" share the
// rule in `educacao` with different sources: function 12 without subfunctions 362 and 364, or
// function 28 with 843 and 844 when the element begins with 3.2 or 4.6. An unknown section throws,
// so it cannot yield an unfiltered total.
QString condicaoDespesa(const QString &secao)
{
    const QString mde = QStringLiteral("B.FONCODIGO IN (%1)").arg(lista(kFontesMDE));
    const QString fundeb = QStringLiteral("B.FONCODIGO IN (%1)").arg(lista(kFontesFundeb));
    const QString educacao = QStringLiteral(
        "((B.FUNCAO = '12' AND B.SUBFUNCAO NOT IN ('362', '364') AND %1) "
        "OR (B.FUNCAO = '28' AND B.SUBFUNCAO IN ('843', '844') AND %1 AND (%2 LIKE '3.2%' OR %2 LIKE '4.6%')))");
    const QString naoSuperavit = QStringLiteral("COALESCE(C.CPECULIAR, '000') <> '502'");
    if (secao == u"E") return educacao.arg(mde, kElemento) + QStringLiteral(" AND COALESCE(B.FONRO, '0000') = '1001'");
    if (secao == u"S") return QStringLiteral("B.FONCODIGO = '0500' AND COALESCE(B.FONRO, '0000') = '1002' AND B.FUNCAO = '10'");
    if (secao == u"F") return educacao.arg(fundeb, kElemento) + QStringLiteral(" AND ") + naoSuperavit;
    if (secao == u"F70")
        return QStringLiteral("B.FUNCAO = '12' AND B.SUBFUNCAO NOT IN ('362', '364') AND %1 AND %2 LIKE '3.1%' AND %3 "
                              "AND COALESCE(B.FONRO, '0000') = '1070'")
            .arg(fundeb, kElemento, naoSuperavit);
    // The counterpart of "F" and "F70": it takes the commitments marked '502', which those two
    // leave out, with no limit on function or element.
    if (secao == u"F70_1") return fundeb + QStringLiteral(" AND COALESCE(C.CPECULIAR, '000') = '502'");
    throw ErroApp(QStringLiteral("Seção \"%1\" não é atendida por getSQLDespesa_Anexos.").arg(secao));
}

// UNION ALL keeps equal rows that a plain UNION would merge. The value lists must come in the
// order of the parts. `ordem` holds column positions, since the sort applies to the combined rows
// and not to one part's tables.
Consulta montaUniao(const QStringList &partes, const QList<QVariantList> &parametros, const QString &ordem)
{
    Consulta c;
    c.sql = partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") + ordem;
    for (const QVariantList &p : parametros) c.parametros += p;
    return c;
}

} // namespace

// An alias cannot be bound as a value, so it must look like a plain identifier before it enters
// the text. The result begins with " AND ", so it can only follow another condition; an empty
// entity gives empty text and no values.
Consulta getFiltroEntidade(const QString &alias, const QString &entidade)
{
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identificador.match(alias).hasMatch()) throw ErroApp(QStringLiteral("Apelido de tabela inválido: \"%1\".").arg(alias));
    const QVariant v = entidadeValor(entidade);
    if (!v.isValid()) return {};
    return {QStringLiteral(" AND %1.EMPRESA = ?").arg(alias), {v}};
}

// Returns a bracketed condition on Z.CODRENUMERO, so the query that uses it must join RECTAB as Z.
// Unlike condicaoDespesa, it does not refuse an unknown section but gives it the list of "S". The
// codes are prefixes: shortening one widens the total.
QString getFiltroReceita_Anexos(const QString &secao)
{
    QStringList p;
    if (secao == u"E")
        p = {"111", "1711511", "1711512", "171152", "171155", "171961", "172150", "172151", "172152", "172953"};
    else if (secao == u"F")
        p = {"1711511", "171152", "171961", "172150", "172151", "172152", "172953"};
    else if (secao == u"FR")
        p = {"132", "175150", "1715", "192251"};
    else if (secao == u"F70")
        p = {"132", "175150", "1715"};
    else if (secao == u"OC")
        p = {"21"};
    else if (secao == u"D5")
        p = {"1215",        "1219",         "1321010_0103", "1321010_0107", "1321010_0108", "1321010_0109", "1321010_011",
             "132104",      "171350",       "171650",       "17145",        "171351",       "173150",       "1717",
             "1724",        "1732",         "1741",         "1761",         "199903",       "1999992_01",   "1999992_02",
             "1999992_03",  "2213010_01",   "2221010_01",   "241151",       "24115",        "2412501",      "24215",
             "242951",      "24145",        "24225",        "24325",        "24415",        "2999990_01"};
    else // "S" and any other section
        p = {"111", "1711511", "171152", "172150", "172151", "172152", "172953"};
    return prefixos(QStringLiteral("Z.CODRENUMERO"), p);
}

// Mixes two kinds of match. A prefix that ends in a dot needs something below it: "3.1.90.01."
// takes 3.1.90.01.01 but not 3.1.90.01. The codes in `exatos` must be equal, so a longer code
// under 3.1.90.92.01 is not taken here, whereas elementosP would take it.
QString getFiltroGastosComAposentadorias()
{
    const QStringList prefixosP{"_._.71", "_._.73", "_._.74", "_._.95", "3.1.90.01.", "3.1.90.03.", "3.3.90.08.", "3.3.91.97.", "3.3.90.59."};
    const QStringList exatos{"3.1.90.92.01", "3.1.90.92.03", "3.1.90.91.09", "3.1.90.91.10", "3.1.90.91.15", "3.1.90.91.16",
                             "3.1.90.91.23", "3.1.90.91.30", "3.1.90.91.28", "3.1.90.91.36", "3.1.90.94.03", "3.1.90.94.13",
                             "3.1.91.13.10", "3.1.91.13.12", "3.1.91.13.21", "3.1.91.13.23"};
    return QStringLiteral("(%1 OR C.CATEC IN (%2))").arg(prefixos(QStringLiteral("C.CATEC"), prefixosP), lista(exatos));
}

// Lists receipts by revenue code and source, with the section's rate applied in PERC. TIPO 1 takes
// the ordinary slips. TIPO 2 takes those whose code begins with 9, except 95 and 999, and joins
// the chart through the deducted revenue's code in W, so that the section's filter on Z works for
// both parts.
Consulta getSQLReceita_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim)
{
    const Partes pe = periodoEntidade(QStringLiteral("B"), entidade, inicio, fim);
    const QString r = taxa(secao);
    const QString fontes = secao == u"F70" ? QStringLiteral(" AND B.FONCODIGO IN ('0540', '0541', '0542')") : QString();
    const QString filtro = getFiltroReceita_Anexos(secao);

    const QString receitas = QStringLiteral(
        "SELECT 1 AS GRUPO, 1 AS TIPO, B.CODRE, Z.NOMRE, Z.N2, N.NOMRE AS NOME2, B.FONCODIGO, "
        "SUM(A.VAREC) AS TOTALREC, SUM(A.VAREC) * %1 AS PERC ")
        .arg(r) + kReceitas + QStringLiteral(
        "JOIN RECTAB Z ON Z.CODRE = B.CODRE "
        "LEFT JOIN RECTAB N ON N.CODRE = Z.N2 "
        "WHERE %1 AND Z.TIPO = 'A' AND %2 AND B.CODRE NOT LIKE '9%' AND %3%4%5 "
        "GROUP BY B.CODRE, Z.NOMRE, Z.N2, N.NOMRE, B.FONCODIGO")
        .arg(kDataReceita, QStringLiteral("COALESCE(B.EXTRA, 'N') <> 'S'"), filtro, fontes, pe.filtroEntidade);
    // A deduction slip carries "9" and the deducted revenue's code; the deducted revenue is
    // the one its deduction budget names.
    const QString deducoes = QStringLiteral(
        "SELECT 1 AS GRUPO, 2 AS TIPO, '9' || W.CODRE, COALESCE(R9.NOMRE, '(R) ' || Z.NOMRE), Z.N2, N.NOMRE, B.FONCODIGO, "
        "SUM(A.VAREC), SUM(A.VAREC) * %1 ")
        .arg(r) + kReceitas + QStringLiteral(
        "JOIN RECORC_DEDUCOES W ON W.FICHA = B.FICHA "
        "JOIN RECTAB Z ON Z.CODRE = W.CODRE "
        "LEFT JOIN RECTAB R9 ON R9.CODRE = '9' || W.CODRE "
        "LEFT JOIN RECTAB N ON N.CODRE = Z.N2 "
        "WHERE %1 AND Z.TIPO = 'A' AND %2 AND B.CODRE LIKE '9%' AND B.CODRE NOT LIKE '95%' AND B.CODRE NOT LIKE '999%' "
        "AND %3%4%5 "
        "GROUP BY W.CODRE, R9.NOMRE, Z.NOMRE, Z.N2, N.NOMRE, B.FONCODIGO")
        .arg(kDataReceita, QStringLiteral("COALESCE(B.EXTRA, 'N') <> 'S'"), filtro, fontes, pe.filtroEntidade);
    // Each part holds its own date and entity placeholders, so the same values go in twice.
    // Deduction codes start with 9 and thus sort after the revenues.
    return montaUniao({receitas, deducoes}, {pe.parametros, pe.parametros}, QStringLiteral("3, 2"));
}

// Groups by source, without a rate. Revenues keep their own code in the N2 column, but deductions
// are added up at the chart's N2 level, so one deduction line can cover several revenues.
Consulta getSQLReceitaFonte_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim)
{
    exigeSecao(secao, {"E", "S", "FR", "F70"}, "getSQLReceitaFonte_Anexos");
    const QString fontes = secao == u"E"   ? QStringLiteral("'0500', '0502'")
                           : secao == u"S" ? QStringLiteral("'0500'")
                                           : lista(kFontesFundeb);
    const Partes pe = periodoEntidade(QStringLiteral("B"), entidade, inicio, fim);
    const QString filtro = getFiltroReceita_Anexos(secao);
    const QString receitas = QStringLiteral(
        "SELECT 1 AS GRUPO, 1 AS TIPO, B.CODRE AS N2, Z.NOMRE AS NOME2, B.FONCODIGO, SUM(A.VAREC) AS TOTALREC ")
        + kReceitas + QStringLiteral(
        "JOIN RECTAB Z ON Z.CODRE = B.CODRE "
        "WHERE %1 AND Z.TIPO = 'A' AND COALESCE(B.EXTRA, 'N') <> 'S' AND B.CODRE NOT LIKE '9%' "
        "AND B.FONCODIGO IN (%2) AND %3%4 "
        "GROUP BY B.CODRE, Z.NOMRE, B.FONCODIGO")
        .arg(kDataReceita, fontes, filtro, pe.filtroEntidade);
    // The heading follows from N2: a level that begins with 17 is titled as current transfers,
    // while one outside 11, 17 and 19 shows its name from the chart.
    const QString deducoes = QStringLiteral(
        "SELECT 1 AS GRUPO, 2 AS TIPO, Z.N2, "
        "CASE WHEN Z.N2 LIKE '11%' THEN '(R) Deduções da Receita Tributária' "
        "WHEN Z.N2 LIKE '17%' THEN '(R) Deduções das Receitas de Transferências Correntes' "
        "WHEN Z.N2 LIKE '19%' THEN '(R) Deduções das Outras Receitas Correntes' "
        "ELSE N.NOMRE END, B.FONCODIGO, SUM(A.VAREC) ")
        + kReceitas + QStringLiteral(
        "JOIN RECORC_DEDUCOES W ON W.FICHA = B.FICHA "
        "JOIN RECTAB Z ON Z.CODRE = W.CODRE "
        "LEFT JOIN RECTAB N ON N.CODRE = Z.N2 "
        "WHERE %1 AND Z.TIPO = 'A' AND COALESCE(B.EXTRA, 'N') <> 'S' AND B.CODRE LIKE '9%' AND B.CODRE NOT LIKE '95%' "
        "AND B.CODRE NOT LIKE '999%' AND B.FONCODIGO IN (%2) AND %3%4 "
        "GROUP BY Z.N2, N.NOMRE, B.FONCODIGO")
        .arg(kDataReceita, fontes, filtro, pe.filtroEntidade);
    return montaUniao({receitas, deducoes}, {pe.parametros, pe.parametros}, QStringLiteral("3, 2"));
}

// Sums the liquidations of budgetary slips by source and subfunction. The second arg() binds
// before +, so it fills only the last literal, and placeholder numbers start again in each piece.
// GROUP BY repeats the whole expression because SUBFUNCAO is also a column of B and D.
Consulta getSQLDespesa_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim)
{
    const QString condicao = condicaoDespesa(secao);
    const Partes pe = periodoEntidade(QStringLiteral("B"), entidade, inicio, fim);
    Consulta c;
    c.sql = QStringLiteral("SELECT 1 AS GRUPO, B.FONCODIGO, %1 AS SUBFUNCAO, SUM(A.VADEM) AS VALORLIQ ").arg(kSubfuncao)
            + kLiquidacoes + QStringLiteral(
            "LEFT JOIN TABSUBFUNCAO D ON D.SUBFUNCAO = B.SUBFUNCAO "
            "WHERE A.DATAE BETWEEN ? AND ? AND %1%2 AND %3 "
            "GROUP BY B.FONCODIGO, %4 ORDER BY 2, 3")
            .arg(kOrcamentaria, pe.filtroEntidade, condicao, kSubfuncao);
    c.parametros = pe.parametros;
    return c;
}

// Lists the pension elements liquidated under the section's sources. The labels differ: "E" shows
// '0500 1001' in FONCODIGO and the element with its name in SUBFUNCAO, while "F" appends the
// element to FONCODIGO and shows the real subfunction.
Consulta getSQLDespesaNaoComput_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim)
{
    exigeSecao(secao, {"E", "F"}, "getSQLDespesaNaoComput_Anexos");
    const Partes pe = periodoEntidade(QStringLiteral("B"), entidade, inicio, fim);
    QString fonte, descricao, condicao;
    if (secao == u"E") {
        fonte = kFonteDetalhe;
        descricao = QStringLiteral("C.CATEC || COALESCE(' - ' || T.NOME, '')");
        condicao = QStringLiteral("B.FONCODIGO IN (%1) AND COALESCE(B.FONRO, '0000') = '1001' AND %2").arg(lista(kFontesMDE), elementosP(false));
    } else {
        fonte = kFonteDetalhe + QStringLiteral(" || ' / ' || C.CATEC");
        descricao = kSubfuncao;
        condicao = QStringLiteral("B.FONCODIGO IN (%1) AND %2").arg(lista(kFontesFundeb), elementosP(false));
    }
    Consulta c;
    c.sql = QStringLiteral("SELECT 1 AS GRUPO, %1 AS FONCODIGO, %2 AS SUBFUNCAO, SUM(A.VADEM) AS VALORLIQ ").arg(fonte, descricao)
            + kLiquidacoes + QStringLiteral(
            "LEFT JOIN TABSUBFUNCAO D ON D.SUBFUNCAO = B.SUBFUNCAO "
            "LEFT JOIN TABCATEC T ON T.CATEC = C.CATEC "
            "WHERE A.DATAE BETWEEN ? AND ? AND %1%2 AND %3 "
            "GROUP BY %4, %5 ORDER BY 2, 3")
            .arg(kOrcamentaria, pe.filtroEntidade, condicao, fonte, descricao);
    c.parametros = pe.parametros;
    return c;
}

// Breaks the retirement spending down by source, element and subdivision. A null subdivision
// leaves a label like '0500 1002 / 3.1.90.01.01', and subdivision '02' appends '.02'; without
// COALESCE the null would blank the whole label.
Consulta getSQLDespesaDedu_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim)
{
    exigeSecao(secao, {"S"}, "getSQLDespesaDedu_Anexos");
    const Partes pe = periodoEntidade(QStringLiteral("B"), entidade, inicio, fim);
    const QString fonte = kFonteDetalhe + QStringLiteral(" || ' / ' || C.CATEC || COALESCE('.' || C.SUBDESDOBRO, '')");
    Consulta c;
    c.sql = QStringLiteral("SELECT 1 AS GRUPO, %1 AS FONCODIGO, %2 AS SUBFUNCAO, SUM(A.VADEM) AS VALORLIQ ").arg(fonte, kSubfuncao)
            + kLiquidacoes + QStringLiteral(
            "LEFT JOIN TABSUBFUNCAO D ON D.SUBFUNCAO = B.SUBFUNCAO "
            "WHERE A.DATAE BETWEEN ? AND ? AND %1%2 AND B.FONCODIGO IN ('0500', '0502') "
            "AND COALESCE(B.FONRO, '0000') = '1002' AND B.FUNCAO = '10' AND %3 "
            "GROUP BY %4, %5 ORDER BY 2, 3")
            .arg(kOrcamentaria, pe.filtroEntidade, getFiltroGastosComAposentadorias(), fonte, kSubfuncao);
    c.parametros = pe.parametros;
    return c;
}

// Reads cancellations straight from DESPES, as rows with negative VADEM on slips whose EXTRA is
// 'S'. The source comes from the commitment's FRC, not from the slip. The sum stays negative: rows
// of -100 and -50 give VALORLIQ -150.
Consulta getSQLDespesa_CancelamentoRP_Anexos(const QString &entidade, const QDate &inicio, const QString &secao, const QDate &fim)
{
    exigeSecao(secao, {"E_MDE", "E_FUNDEB"}, "getSQLDespesa_CancelamentoRP_Anexos");
    const Consulta f = getFiltroEntidade(QStringLiteral("B"), entidade);
    const bool mde = secao == u"E_MDE";
    const QString fonte = mde ? QStringLiteral("C.FRC || ' / ' || COALESCE(C.FONRO, '0000')") : QStringLiteral("C.FRC");
    const QString condicao = mde ? QStringLiteral("C.FRC IN (%1) AND COALESCE(C.FONRO, '0000') = '1001'").arg(lista(kFontesMDE))
                                 : QStringLiteral("C.FRC IN (%1)").arg(lista(kFontesFundeb));
    const QString descricao = QStringLiteral("COALESCE(F.FONCODIGO || ' - ' || F.NOME, C.FRC)");
    Consulta c;
    c.sql = QStringLiteral(
        "SELECT 1 AS GRUPO, %1 AS FONCODIGO, %2 AS SUBFUNCAO, SUM(C.VADEM) AS VALORLIQ "
        "FROM DESPES C "
        "JOIN DESDIS B ON B.FICHA = C.FICHA "
        "LEFT JOIN FONCODIGO F ON F.FONCODIGO = C.FRC "
        "WHERE C.VADEM < 0 AND C.DATAE BETWEEN ? AND ? AND COALESCE(B.EXTRA, 'N') = 'S'%3 AND %4 "
        "GROUP BY %1, %2 ORDER BY 2, 3")
        .arg(fonte, descricao, f.sql, condicao);
    c.parametros = QVariantList{inicio, fim} + f.parametros;
    return c;
}

// Nets the journal per account, credits minus debits: 900 and 250 give 650. The third parameter is
// unnamed and has no effect. An account missing from CONPLA_TCE still appears, with a null title.
// Rows with a null IE drop out along with IE 34, because the comparison is then unknown.
Consulta getSQLConsorcio_Anexos(const QString &entidade, const QDate &inicio, const QString &, const QDate &fim)
{
    // The journal's entity column is UG.
    const QVariant ent = entidadeValor(entidade);
    Consulta c;
    c.sql = QStringLiteral(
        "SELECT 1 AS GRUPO, A.BALCO, P.TITCO, ROUND(SUM(A.CREDI - A.DEBIT), 2) AS VALOR "
        "FROM CONDIA_TCE A "
        "LEFT JOIN CONPLA_TCE P ON P.BALCO = A.BALCO "
        "WHERE A.BALCO LIKE '8532403%' AND A.IE <> 34 AND A.DATAE BETWEEN ? AND ?%1 "
        "GROUP BY A.BALCO, P.TITCO ORDER BY A.BALCO")
        .arg(ent.isValid() ? QStringLiteral(" AND A.UG = ?") : QString());
    c.parametros = {inicio, fim};
    if (ent.isValid()) c.parametros << ent;
    return c;
}

// Gives a single row, 0 when nothing matches, because SUM without GROUP BY returns one row and
// COALESCE replaces its null. The prefixes are those of section "F" without 172953, and slips
// whose code begins with 9 are left out.
Consulta getSQLRetornoFUNDEB(const QString &entidade, const QDate &inicio, const QDate &fim)
{
    const Partes pe = periodoEntidade(QStringLiteral("B"), entidade, inicio, fim);
    Consulta c;
    c.sql = QStringLiteral("SELECT COALESCE(SUM(A.VAREC), 0) AS VALOR ") + kReceitas + QStringLiteral(
        "JOIN RECTAB Z ON Z.CODRE = B.CODRE "
        "WHERE %1 AND Z.TIPO = 'A' AND COALESCE(B.EXTRA, 'N') <> 'S' AND B.CODRE NOT LIKE '9%' AND %2%3")
        .arg(kDataReceita, prefixos(QStringLiteral("Z.CODRENUMERO"), {"1711511", "171152", "171961", "172150", "172151", "172152"}),
             pe.filtroEntidade);
    c.parametros = pe.parametros;
    return c;
}

// Computes 90% of the receipts minus the commitments in one statement: 1000 received and 850
// committed give 900 - 850 = 50, and the result turns negative once commitments pass 90%. No date
// range is applied, so the rows in the tables define the period. RDB$DATABASE is Firebird's
// one-row table, which makes the expression return one row.
Consulta getSQLRetornoFUNDEBNaoUtilizadoSuperior10(const QString &entidade)
{
    const Consulta fb = getFiltroEntidade(QStringLiteral("B"), entidade);
    // Entities that count: not the council, not incorporated into another.
    const QString entidades = QStringLiteral(
        "B.EMPRESA IN (SELECT E.EMPRESA FROM TABEMPRESA E WHERE COALESCE(E.TIPO, 0) <> 2 "
        "AND COALESCE(E.INCORPORADO, 'N') <> 'S' AND COALESCE(TRIM(E.INCORPORADO_DETALHADO), '') = '')");
    Consulta c;
    c.sql = QStringLiteral(
        "SELECT ROUND(0.9 * (SELECT COALESCE(SUM(A.VAREC), 0) FROM RECEIT A JOIN RECDIS B ON B.FICHA = A.FICHA "
        "WHERE B.FONCODIGO IN (%1) AND (B.CODRE LIKE '132%' OR B.CODRE LIKE '1751.50%' OR B.CODRE LIKE '1715%' "
        "OR B.CODRE LIKE '1922.51%') AND %2%3) "
        "- (SELECT COALESCE(SUM(C.VADEM), 0) FROM DESPES C JOIN DESDIS B ON B.FICHA = C.FICHA "
        "WHERE B.FONCODIGO IN (%1) AND COALESCE(B.EXTRA, 'N') <> 'S' AND COALESCE(C.CPECULIAR, '000') <> '502' "
        "AND NOT %4 AND %5 AND %2%3), 2) AS VALOR FROM RDB$DATABASE")
        .arg(lista(kFontesFundeb), entidades, fb.sql, elementosP(true), kFichaNaoNove);
    // The entity filter stands in both subqueries, so its value is bound twice, or not at all when
    // the entity is empty.
    c.parametros = fb.parametros + fb.parametros;
    return c;
}

// Takes its total from VOLMA_BREC_ANT with no entity or date filter, so the result covers whatever
// rows that table holds when the query runs.
Consulta getSQLRetornoReceitaFUNDEBAnt()
{
    return {QStringLiteral("SELECT COALESCE(SUM(RECREALPERANT), 0) AS VALOR FROM VOLMA_BREC_ANT "
                           "WHERE TPNIVRECORC = 'A' AND FONTE_RECURSO IN (%1)")
                .arg(lista(kFontesFundeb)),
            {}};
}

// Applies the expense conditions of the second subquery in
// getSQLRetornoFUNDEBNaoUtilizadoSuperior10, but without its list of entities that count. A change
// to that shared rule touches both.
Consulta getSQLRetornoDespesaFUNDEBAnt(const QString &entidade)
{
    const Consulta f = getFiltroEntidade(QStringLiteral("B"), entidade);
    Consulta c;
    c.sql = QStringLiteral(
        "SELECT COALESCE(SUM(C.VADEM), 0) AS VALOR FROM DESPES C JOIN DESDIS B ON B.FICHA = C.FICHA "
        "WHERE B.FONCODIGO IN (%1) AND COALESCE(B.EXTRA, 'N') <> 'S' AND COALESCE(C.CPECULIAR, '000') <> '502' "
        "AND NOT %2 AND %3%4")
        .arg(lista(kFontesFundeb), elementosP(true), kFichaNaoNove, f.sql);
    c.parametros = f.parametros;
    return c;
}

// Takes the commitments marked '502', by liquidation date within the period, where
// getSQLRetornoDespesaFUNDEBAnt sums the ones not so marked and has no period. A null CPECULIAR
// counts as '000' and is left out here.
Consulta getSQLRetornoDespesaFUNDEB1Quad(const QString &entidade, const QDate &inicio, const QDate &fim)
{
    const Partes pe = periodoEntidade(QStringLiteral("B"), entidade, inicio, fim);
    Consulta c;
    c.sql = QStringLiteral("SELECT COALESCE(SUM(A.VADEM), 0) AS VALOR ") + kLiquidacoes + QStringLiteral(
        "WHERE A.DATAE BETWEEN ? AND ? AND %1%2 AND B.FONCODIGO IN (%3) AND COALESCE(C.CPECULIAR, '000') = '502' "
        "AND NOT %4 AND %5")
        .arg(kOrcamentaria, pe.filtroEntidade, lista(kFontesFundeb), elementosP(true), kFichaNaoNove);
    c.parametros = pe.parametros;
    return c;
}

// Covers the whole municipality, with no entity filter. TIPO 1 holds current and capital revenue,
// TIPO 2 its deductions, and TIPO 3 the section's revenues and deductions with the sign reversed.
// A receipt of 100 in the section counts +100 in TIPO 1 and -100 in TIPO 3, so the sum of the rows
// leaves what lies outside the section.
Consulta getSQLReceitaTotalMunicipio(const QDate &inicio, const QDate &fim, const QString &secao)
{
    const QVariantList periodo{inicio, fim};
    const QString correntesCapital = QStringLiteral("(Z.CODRENUMERO LIKE '1%' OR Z.CODRENUMERO LIKE '2%')");
    const QString deducao = QStringLiteral("B.CODRE LIKE '9%' AND B.CODRE NOT LIKE '95%' AND B.CODRE NOT LIKE '999%'");
    const QString receitas = QStringLiteral(
        "SELECT 1 AS GRUPO, 1 AS TIPO, CAST('RECEITAS CORRENTES E DE CAPITAL' AS VARCHAR(60)) AS TIPO_TITULO, "
        "Z.N1 AS CODRE, N.NOMRE AS NOMRE, SUM(A.VAREC) AS TOTALREC ")
        + kReceitas + QStringLiteral(
        "JOIN RECTAB Z ON Z.CODRE = B.CODRE "
        "LEFT JOIN RECTAB N ON N.CODRE = Z.N1 "
        "WHERE %1 AND Z.TIPO = 'A' AND COALESCE(B.EXTRA, 'N') <> 'S' AND B.CODRE NOT LIKE '9%' AND %2 "
        "GROUP BY Z.N1, N.NOMRE")
        .arg(kDataReceita, correntesCapital);
    const QString deducoes = QStringLiteral(
        "SELECT 1, 2, '(-) DEDUÇÕES DAS RECEITAS CORRENTES E DE CAPITAL', '9' || Z.N1, "
        "'(R) DEDUÇÕES DAS ' || COALESCE(N.NOMRE, ''), SUM(A.VAREC) ")
        + kReceitas + QStringLiteral(
        "JOIN RECORC_DEDUCOES W ON W.FICHA = B.FICHA "
        "JOIN RECTAB Z ON Z.CODRE = W.CODRE "
        "LEFT JOIN RECTAB N ON N.CODRE = Z.N1 "
        "WHERE %1 AND Z.TIPO = 'A' AND COALESCE(B.EXTRA, 'N') <> 'S' AND %2 AND %3 "
        "GROUP BY Z.N1, N.NOMRE")
        .arg(kDataReceita, deducao, correntesCapital);
    const QString filtro = getFiltroReceita_Anexos(secao);
    const QString excluidas = QStringLiteral(
        "SELECT 1, 3, 'DEDUÇÕES DA RECEITA', B.CODRE, Z.NOMRE, -SUM(A.VAREC) ")
        + kReceitas + QStringLiteral(
        "JOIN RECTAB Z ON Z.CODRE = B.CODRE "
        "WHERE %1 AND Z.TIPO = 'A' AND COALESCE(B.EXTRA, 'N') <> 'S' AND B.CODRE NOT LIKE '9%' AND %2 "
        "GROUP BY B.CODRE, Z.NOMRE")
        .arg(kDataReceita, filtro);
    const QString excluidasDeducoes = QStringLiteral(
        "SELECT 1, 3, 'DEDUÇÕES DA RECEITA', '9' || W.CODRE, COALESCE(R9.NOMRE, '(R) ' || Z.NOMRE), -SUM(A.VAREC) ")
        + kReceitas + QStringLiteral(
        "JOIN RECORC_DEDUCOES W ON W.FICHA = B.FICHA "
        "JOIN RECTAB Z ON Z.CODRE = W.CODRE "
        "LEFT JOIN RECTAB R9 ON R9.CODRE = '9' || W.CODRE "
        "WHERE %1 AND Z.TIPO = 'A' AND COALESCE(B.EXTRA, 'N') <> 'S' AND %2 AND %3 "
        "GROUP BY W.CODRE, R9.NOMRE, Z.NOMRE")
        .arg(kDataReceita, deducao, filtro);
    // The period is passed four times, once for each part; a part added to the union needs its own
    // copy.
    return montaUniao({receitas, deducoes, excluidas, excluidasDeducoes}, {periodo, periodo, periodo, periodo},
                      QStringLiteral("1, 2, 4"));
}

// Lists liquidations for fixed elements, some limited to given subdivisions: 3.1.90.13.02 counts
// only with 03, 04 or 05, while 3.1.90.16.04 counts with any, null included. The old element is
// preferred, so a commitment carried over is judged by the code it had before.
Consulta getSQLRemuneracaoVereadoes(const QString &entidade, const QDate &inicio, const QString &tipo, const QDate &fim)
{
    const Partes pe = periodoEntidade(QStringLiteral("B"), entidade, inicio, fim);
    const QString elementos = QStringLiteral(
        "((%1 IN ('3.1.30.13.40', '3.1.40.13.40') AND C.SUBDESDOBRO = '01') "
        "OR %1 IN ('3.1.90.11.74', '3.1.90.11.75') "
        "OR (%1 = '3.1.90.13.02' AND C.SUBDESDOBRO IN ('03', '04', '05')) "
        "OR %1 = '3.1.90.16.04' "
        "OR (%1 = '3.1.90.16.99' AND C.SUBDESDOBRO IN ('01', '03')))")
        .arg(kElemento);
    // "R" selects extra-budget slips under accounts that begin with 3211; any other value, even an
    // unknown one, gets the budgetary slips. That is why kOrcamentaria is not in the WHERE clause:
    // it would contradict "R".
    const QString alocacao = tipo == u"R"
        ? QStringLiteral("B.EXTRA = 'S' AND B.BALCO LIKE '3211%' AND COALESCE(B.RPROC, 'N') = 'N'")
        : QStringLiteral("COALESCE(B.EXTRA, 'N') = 'N'");
    // A subdivision missing from the register still prints, under its element's name.
    const QString codigo = QStringLiteral("COALESCE(D.CATECSUB, %1 || COALESCE('.' || C.SUBDESDOBRO, ''))").arg(kElemento);
    // Element 3.1.90.16.04 with subdivision 07 and no row in D prints as 3.1.90.16.04.07 under the
    // name from T, or under empty text when T has no row either.
    const QString nome = QStringLiteral("COALESCE(D.NOME, T.NOME, '')");
    Consulta c;
    c.sql = QStringLiteral("SELECT 1 AS GRUPO, %1 AS CATECSUB, %2 AS NOME, SUM(A.VADEM) AS TOTALLIQ ").arg(codigo, nome)
            + kLiquidacoes + QStringLiteral(
            "LEFT JOIN TABCATEC_SUB D ON D.CATEC = %1 AND D.SUBDESDOBRO = C.SUBDESDOBRO "
            "LEFT JOIN TABCATEC T ON T.CATEC = %1 "
            "WHERE A.DATAE BETWEEN ? AND ?%2 AND %3 AND %4 "
            "GROUP BY %5, %6 ORDER BY 2, 3")
            .arg(kElemento, pe.filtroEntidade, elementos, alocacao, codigo, nome);
    c.parametros = pe.parametros;
    return c;
}

} // namespace GeralVOLMA
