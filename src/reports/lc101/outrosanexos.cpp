/*
 * Builds six annexes as printable reports: cash availability, net debt, guarantees, credit
 * operations, unpaid commitments, and capital expenditure against credit revenue. Each imprime
 * composes its SQL, loads it with minimos::carregaTabela, totals the loaded rows with somaColuna
 * and hands both to secaoColunas, so the section totals come from the same rows that are printed.
 * Constructors that take an entity group or a period reject a bad choice at once, before a query
 * runs. The netting rules of the debt and credit annexes sit in two functions that need no
 * database.
 */
#include "outrosanexos.h"
#include "anexos.h"
#include "catalogo.h"
#include "conexao.h"
#include "erros.h"
#include "layoutlc101.h"
#include "linhasanexo.h"
#include "relminimos.h"
#include "tdm.h"
#include <QSqlQuery>

using namespace rel;

namespace lc101 {

// Two titles begin with ANEXO IV because TdmAnexo4 belongs to the RREO set and the other five to
// the RGF set, so the annex number alone does not identify a report.
const QString TDM_RGF_DispCaixa::Titulo = QStringLiteral("ANEXO III - DEMONSTRATIVO DA DISPONIBILIDADE DE CAIXA");
const QString TDMRGF_DividaConsolidada::Titulo = QStringLiteral("ANEXO IV - DEMONSTRATIVO DA DÍVIDA CONSOLIDADA LÍQUIDA");
const QString TdmRGF_Garantia::Titulo = QStringLiteral("ANEXO V - DEMONSTRATIVO DAS GARANTIAS E CONTRAGARANTIAS DE VALORES");
const QString TdmRGF_OperCredito::Titulo = QStringLiteral("ANEXO VI - DEMONSTRATIVO DAS OPERAÇÕES DE CRÉDITO");
const QString TdmRGF_Restos::Titulo = QStringLiteral("ANEXO VII - DEMONSTRATIVO DOS RESTOS A PAGAR");
const QString TdmAnexo4::Titulo = QStringLiteral("ANEXO IV - RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPESAS DE CAPITAL");

// Debt 100 and cash 40 give a net debt of 60; cash 150 gives 0, as the net never goes below zero
// for a positive debt; cash -30 leaves the debt at 100 and reports the 30 apart as a shortfall.
DividaLiquida calculaDividaLiquida(Currency divida, Currency disponibilidade)
{
    DividaLiquida d;
    // Negative cash must be tested first: the last branch would subtract it and raise the debt
    // from 100 to 130, counting the shortfall as consolidated debt.
    if (disponibilidade < Currency()) {
        d.liquida = divida;
        d.insuficiencia = -disponibilidade;
        d.temInsuficiencia = true;
    } else if (disponibilidade > divida) {
        d.liquida = Currency();
    } else {
        d.liquida = divida - disponibilidade;
    }
    return d;
}

// Revenue of 120 against capital expenditure of 100 gives 20; revenue of 80 gives 0, so unused
// room is not shown as a negative excess.
Currency excessoOperacoesCredito(Currency receita, Currency despesaCapital)
{
    const Currency e = receita - despesaCapital;
    return e < Currency() ? Currency() : e;
}

namespace {

using minimos::ColunaTabela;
using T = ColunaTabela::Tipo;

// The exercise is kept as text, so it is trimmed and parsed here; text that is not a whole number
// raises ErroApp instead of letting year 0 reach the date conditions and select nothing.
int anoExercicio(Tdm &dm)
{
    bool ok = false;
    const int ano = dm.Mexer.trimmed().toInt(&ok);
    if (!ok) throw ErroApp(QStringLiteral("Exercício do cliente inválido: \"%1\".").arg(dm.Mexer));
    return ano;
}

// Builds an SQL expression that drops the dots from an account column, so that undotted prefixes
// such as 111 match a code stored as 1.1.1. The column name is spliced in as text and must come
// from the code, not from input.
QString semPontos(const QString &coluna) { return QStringLiteral("REPLACE(%1, '.', '')").arg(coluna); }

// Leaves the period line unset; the debt annex fills its own header because it needs a period and
// names the client rather than a group.
DadosCabecalho cabecalhoGrupo(Tdm &dm, const QString &titulo, GrupoEntidades g)
{
    DadosCabecalho d;
    d.titulo = titulo;
    d.entidade = nomeGrupo(dm.conexao(), g);
    d.brasao = brasao(dm);
    return d;
}

// Does two jobs: it throws for a group other than the three, and it returns the SQL condition on
// the given column. The constructors call it with the dummy column X for the check alone and drop
// the result; the imprime methods use the condition.
QString exigeGrupoDeTres(GrupoEntidades g, const QString &coluna)
{
    if (g != GrupoEntidades::Executivo && g != GrupoEntidades::Legislativo && g != GrupoEntidades::RPPS)
        throw ErroApp(QStringLiteral("Escolha Poder Executivo, Poder Legislativo ou RPPS."));
    return condicaoGrupo(g, coluna);
}

// Cash accounts of the group: the executive leaves the pension fund's bank accounts out.
QString contasCaixa(GrupoEntidades g)
{
    // Account 1111106 decides the split: the executive takes 111 without it, the RPPS takes it
    // alone, and the legislative takes the whole of 111. All three add the 114 accounts marked F
    // in IDENTIFICADOR_SUP_FINAN. Changing the prefix in one branch means changing the other, or
    // accounts drop out or count for both groups.
    const QString conta = semPontos(QStringLiteral("Z.BALCO_TCE"));
    const QString financeiro = QStringLiteral("(%1 LIKE '114%' AND P.IDENTIFICADOR_SUP_FINAN = 'F')").arg(conta);
    if (g == GrupoEntidades::Executivo)
        return QStringLiteral("((%1 LIKE '111%' AND %1 NOT LIKE '1111106%') OR %2)").arg(conta, financeiro);
    if (g == GrupoEntidades::RPPS) return QStringLiteral("(%1 LIKE '1111106%' OR %2)").arg(conta, financeiro);
    return QStringLiteral("(%1 LIKE '111%' OR %2)").arg(conta, financeiro);
}

// Serves two annexes with one filter: by source, account and title for the cash annex, and by
// source alone for the unpaid commitments. The balance is credits minus debits, and combinations
// that come to zero are left out.
QString statementCaixa(GrupoEntidades g, bool porFonte)
{
    // The same column list fills SELECT, GROUP BY and ORDER BY, which keeps the grouping valid
    // when a column is added. The caller's column definitions must name what is selected here.
    const QString cols = porFonte ? QStringLiteral("Z.FONCODIGO") : QStringLiteral("Z.FONCODIGO, Z.BALCO_TCE, P.TITCO");
    return QStringLiteral(
               "SELECT %1, CAST(COALESCE(SUM(OD.CREDI - OD.DEBIT), 0) AS NUMERIC(18,3)) AS TOTAL "
               "FROM ORDCAI OD JOIN DESCON_DETALHE Z ON Z.CONTA = OD.CONTA AND Z.CONTAD = OD.CONTAD "
               "JOIN DESCON Y ON Y.CONTA = Z.CONTA JOIN CONPLA_TCE P ON P.BALCO = Z.BALCO_TCE "
               "WHERE %2 AND %3 GROUP BY %1 HAVING CAST(COALESCE(SUM(OD.CREDI - OD.DEBIT), 0) AS NUMERIC(18,3)) <> 0 ORDER BY %1")
        .arg(cols, contasCaixa(g), exigeGrupoDeTres(g, QStringLiteral("Y.EMPRESA")));
}

// A bold one-line footer in list form, so that callers can append further lines to it, as the debt
// annex does.
QList<LinhaImpressa> total(const QString &rotulo, Currency v) { return {LinhaImpressa{rotulo, v, {}, true}}; }

// Balances of the court journal on accounts beginning with the prefixes.
QString saldoContas(const QStringList &contas, bool credora, const QString &condicao)
{
    // The sign follows the nature of the accounts: credit minus debit for liabilities and debit
    // minus credit for cash, so a normal balance is positive in both. An account with debits of
    // 500 and credits of 200 gives 300 when credora is false.
    const QString saldo = credora ? QStringLiteral("A.CREDI - A.DEBIT") : QStringLiteral("A.DEBIT - A.CREDI");
    // All the arguments go into one arg call, which replaces the markers in a single pass, so
    // percent signs inside the inserted LIKE patterns are not read as markers. The prefixes are
    // joined by OR in one WHERE, so an account matched by two of them still counts once.
    return QStringLiteral(
               "SELECT C.BALCO, C.TITCO, CAST(SUM(%1) AS NUMERIC(14,2)) AS VALOR FROM CONDIA_TCE A JOIN CONPLA_TCE C ON C.BALCO = A.BALCO "
               "WHERE %2 AND %3 GROUP BY C.BALCO, C.TITCO HAVING CAST(SUM(%1) AS NUMERIC(14,2)) <> 0 ORDER BY C.BALCO")
        .arg(saldo, prefixos(semPontos(QStringLiteral("A.BALCO")), contas), condicao);
}

// The names must match the aliases selected by saldoContas. The order matters as well: the credit
// operations annex reads BALCO as column 0 and VALOR as column 2 by index.
const QList<ColunaTabela> kContas{{QStringLiteral("BALCO"), T::Texto}, {QStringLiteral("TITCO"), T::Texto}, {QStringLiteral("VALOR"), T::Moeda, 2}};
// Also used for the guarantee and pension transfer tables, so their statements must return BALCO,
// TITCO and VALOR too. The widths add up to 195.3 mm of the 210 mm of an A4 page.
const QList<ColunaLayout> kLayoutContas{{QStringLiteral("CÓD. CONTA"), QStringLiteral("BALCO"), 40},
                                        {QStringLiteral("DESCRIÇÃO"), QStringLiteral("TITCO"), 114},
                                        {QStringLiteral("VALOR CONTÁBIL"), QStringLiteral("VALOR"), 41.3, true}};

} // namespace

// ---------------------------------------------------------------- cash availability

TDM_RGF_DispCaixa::TDM_RGF_DispCaixa(Tdm &dm, GrupoEntidades grupo) : m_dm(dm), m_grupo(grupo) { exigeGrupoDeTres(grupo, QStringLiteral("X")); }

// Prints a single section without a title or groups; an account held under several sources shows
// one line per source, because the source is part of the grouping.
Relatorio TDM_RGF_DispCaixa::imprime()
{
    const Tabela t = minimos::carregaTabela(m_dm.conexao(), {statementCaixa(m_grupo, false), {}},
                                            {{QStringLiteral("FONCODIGO"), T::Texto}, {QStringLiteral("BALCO_TCE"), T::Texto},
                                             {QStringLiteral("TITCO"), T::Texto}, {QStringLiteral("TOTAL"), T::Moeda, 2}});
    Relatorio r = relatorioLC101(cabecalhoGrupo(m_dm, Titulo, m_grupo));
    r.secoes << secaoColunas({}, {{QStringLiteral("FONTE"), QStringLiteral("FONCODIGO"), 18}, {QStringLiteral("CONTA CONTÁBIL"), QStringLiteral("BALCO_TCE"), 35},
                                  {QStringLiteral("DESCRIÇÃO"), QStringLiteral("TITCO"), 99}, {QStringLiteral("VALOR CONTÁBIL"), QStringLiteral("TOTAL"), 41.3, true}},
                             t, total(QStringLiteral("TOTAL"), minimos::somaColuna(t, QStringLiteral("TOTAL"))));
    return r;
}

// ---------------------------------------------------------------- consolidated net debt

TDMRGF_DividaConsolidada::TDMRGF_DividaConsolidada(Tdm &dm, const QString &periodo) : m_dm(dm), m_periodo(periodo.trimmed().toUpper())
{
    // An empty last month is how the catalogue marks an unknown period. The first letter picks
    // just the wording of the error: S asks for the semester, and anything else, an empty period
    // included, asks for the four-month period.
    if (catalogo::ultimoMesDoPeriodo(m_periodo).isEmpty())
        throw ErroApp(m_periodo.startsWith(u'S') ? QStringLiteral("Especifique o Semestre!") : QStringLiteral("Especifique o Quadrimestre!"));
}

Relatorio TDMRGF_DividaConsolidada::imprime()
{
    const int ano = anoExercicio(m_dm);
    const int ultimo = catalogo::ultimoMesDoPeriodo(m_periodo).toInt();
    // Amounts accumulate from January through the last month of the period: a last month of 8
    // takes in months 1 to 8, not just the latest four. Entities whose TABEMPRESA row has TIPO 2
    // stay out of all three groups.
    const QString condicao = QStringLiteral("A.UG NOT IN (SELECT Z.EMPRESA FROM TABEMPRESA Z WHERE Z.TIPO = 2) AND EXTRACT(YEAR FROM A.DATAE) = %1 "
                                            "AND EXTRACT(MONTH FROM A.DATAE) <= %2")
                                 .arg(ano)
                                 .arg(ultimo);
    // These are undotted prefixes, so 2181 takes in every account below it. Do not shorten the
    // long ones: 211110402 belongs here while 211110401 and 211110403 are in the third list, and a
    // shared prefix such as 2111104 would count those two in both groups.
    const QStringList divida{
        "211110402", "211110502", "211210402", "211210502", "211310302", "211310402", "211410102", "2114106",   "2114107",   "211430102",
        "2114306",   "2114307",   "2114406",   "2114506",   "2121101",   "212110201", "212110298", "2121103",   "2121201",   "2121202",
        "2121301",   "212130201", "212130298", "2121305",   "2121399",   "2121401",   "212140201", "212140298", "2121403",   "2121501",
        "212150201", "212150298", "2121503",   "21221",     "21231",     "21233",     "21234",     "21235",     "21241",     "21251",
        "21253",     "21254",     "21255",     "21261",     "21281",     "21283",     "21284",     "21291",     "213110102", "213110103",
        "213110302", "213110303", "213110502", "213110602", "213110702", "213110802", "213210102", "213210103", "213210202", "213210203",
        "2141112",   "2141212",   "2141312",   "2142103",   "2142203",   "2142403",   "2143103",   "2143203",   "2143503",   "2181",
        "21841",     "221110302", "221110402", "221210202", "221210302", "221310202", "221310302", "2214101",   "2214102",   "2214103",
        "221430101", "2214302",   "22211",     "2221202",   "22213",     "22214",     "22215",     "22221",     "22231",     "22233",
        "22234",     "22235",     "22241",     "22251",     "22253",     "22254",     "22255",     "22261",     "2228",      "2229",
        "223110102", "223110103", "223110402", "223110502", "223110602", "223110702", "223111002", "223111003", "223210102", "223210103",
        "223210202", "223210203", "2241102",   "2241202",   "2241302",   "2242101",   "2242201",   "2242401",   "2243101",   "2243201",
        "2243501",   "2281",      "2283",      "8537"};
    // These accounts are read as debit minus credit, so an overdrawn set gives a negative sum,
    // which is the case calculaDividaLiquida treats as a shortfall.
    const QStringList caixa{"1111101",   "1111102",   "1111119",   "111113",    "111115",    "11121",     "6313",      "6321",      "6327",
                            "1124101",   "1124102",   "1124103",   "1124301",   "1124302",   "1124303",   "1124401",   "1124402",   "1124403",
                            "1124501",   "1124502",   "1124503",   "1129103",   "1129203",   "1129303",   "1129403",   "1129503",   "1141101",
                            "1141102",   "1141103",   "1141115",   "1141199",   "1142",      "1143",      "11491",     "121110301", "121110302",
                            "121119903", "1211303",   "1211399",   "1211499",   "1211599",   "121140301", "121140302", "121140303", "121140304",
                            "121150301", "121150302", "121150303", "121150304", "12131"};
    // Obligations outside the consolidated debt, read as credit minus debit like the first list.
    // Their total does not enter the net debt; it is added to a shortfall when there is one.
    const QStringList outras{"211110401", "211110403", "211110501", "211110503", "211210401", "211210403", "211210501", "211210503", "211310301",
                             "211310303", "211310401", "211310403", "2114201",   "2114202",   "212110205", "212130205", "212140205", "212150205",
                             "213110501", "213110503", "213110601", "213110603", "213110701", "213110703", "213110801", "213110803", "2186101",
                             "2188101",   "218810401", "218810402", "221110301", "221110303", "221110401", "221110403", "221210201", "221210203",
                             "221210301", "221210303", "221310201", "221310203", "221310301", "221310303", "2214201",   "2214202",   "223110401",
                             "223110403", "223110501", "223110503", "223110601", "223110603", "223110701", "223110703", "2272",      "2286101",
                             "228810401", "228810402", "6311",      "6312",      "6313",      "6315",      "6317"};
    Conexao &c = m_dm.conexao();
    // The flag is the sign of each group: true for the two lists of obligations, false for cash.
    // The same condition string goes to all three, so they cover the same months and entities.
    const Tabela t1 = minimos::carregaTabela(c, {saldoContas(divida, true, condicao), {}}, kContas);
    const Tabela t2 = minimos::carregaTabela(c, {saldoContas(caixa, false, condicao), {}}, kContas);
    const Tabela t3 = minimos::carregaTabela(c, {saldoContas(outras, true, condicao), {}}, kContas);
    // The names follow the numerals printed on the report, which is why III is absent here: it is
    // d.liquida, worked out below.
    const Currency I = minimos::somaColuna(t1, QStringLiteral("VALOR")), II = minimos::somaColuna(t2, QStringLiteral("VALOR")),
                   IV = minimos::somaColuna(t3, QStringLiteral("VALOR"));
    const DividaLiquida d = calculaDividaLiquida(I, II);

    DadosCabecalho cab;
    cab.titulo = Titulo;
    // The entity is the client from the register, since this annex has no group to choose.
    cab.entidade = m_dm.Cadcli().CLNT1().trimmed();
    cab.periodo = (m_periodo.startsWith(u'S') ? QStringLiteral("Semestre de Referência: ") : QStringLiteral("Quadrimestre de Referência: "))
                  + catalogo::nomeDoPeriodo(m_periodo) + QStringLiteral(" de %1").arg(ano);
    cab.brasao = brasao(m_dm);
    Relatorio r = relatorioLC101(cab);
    r.secoes << secaoColunas(QStringLiteral("GRUPO: I - Dívida Consolidada ou Fundada"), kLayoutContas, t1, total(QStringLiteral("TOTAL GRUPO: "), I));
    QList<LinhaImpressa> rod2 = total(QStringLiteral("TOTAL GRUPO: "), II);
    rod2 << LinhaImpressa{QStringLiteral("TOTAL III = I - II"), d.liquida, {}, true};
    r.secoes << secaoColunas(QStringLiteral("GRUPO: II - Disponibilidade de Caixa"), kLayoutContas, t2, rod2);
    QList<LinhaImpressa> rod3 = total(QStringLiteral("TOTAL GRUPO: "), IV);
    // The two extra lines appear just when cash is negative: a shortfall of 30 and other
    // obligations of 50 print as 30 and a total of 80. Otherwise the section ends at its own
    // total.
    if (d.temInsuficiencia)
        rod3 << LinhaImpressa{QStringLiteral("Insuficiência Financeira:"), d.insuficiencia, {}, true}
             << LinhaImpressa{QStringLiteral("TOTAL:"), d.insuficiencia + IV, {}, true};
    r.secoes << secaoColunas(QStringLiteral("GRUPO: IV - Outras Obrigações Não Integrantes da Dívida Consolidada"), kLayoutContas, t3, rod3);
    return r;
}

// ---------------------------------------------------------------- guarantees

TdmRGF_Garantia::TdmRGF_Garantia(Tdm &dm, GrupoEntidades grupo) : m_dm(dm), m_grupo(grupo) { exigeGrupoDeTres(grupo, QStringLiteral("X")); }

// Runs two statements of the same shape, one for guarantees and one for counter-guarantees, each
// joining a foreign and a domestic half. Only the account prefix and the labels differ between the
// halves.
Relatorio TdmRGF_Garantia::imprime()
{
    const QString grupo = exigeGrupoDeTres(m_grupo, QStringLiteral("A.UG"));
    // Builds one half of a union. The casts give both halves the same column types, and fromUtf8
    // keeps the accents of the labels. The labels land inside quoted SQL literals, so one with an
    // apostrophe would break the statement. Unlike saldoContas there is no HAVING, so accounts
    // whose movements cancel out still print with 0.00.
    auto parte = [&](const char *nome, const char *nome1, const char *conta) {
        return QStringLiteral("SELECT 1 AS GRUPO, CAST('%1' AS VARCHAR(20)) AS NOMEGRUPO, CAST('%2' AS VARCHAR(80)) AS NOMEGRUPO1, P.BALCO, P.TITCO, "
                              "CAST(SUM(A.CREDI - A.DEBIT) AS NUMERIC(14,2)) AS VALOR FROM CONDIA_TCE A JOIN CONPLA_TCE P ON P.BALCO = A.BALCO "
                              "WHERE P.TIPO = 'A' AND %3 LIKE '%4%' AND %5 GROUP BY P.BALCO, P.TITCO")
            .arg(QString::fromUtf8(nome), QString::fromUtf8(nome1), semPontos(QStringLiteral("A.BALCO")), QString::fromLatin1(conta), grupo);
    };
    const QList<ColunaTabela> cols{{QStringLiteral("NOMEGRUPO"), T::Texto}, {QStringLiteral("NOMEGRUPO1"), T::Texto}, {QStringLiteral("BALCO"), T::Texto},
                                   {QStringLiteral("TITCO"), T::Texto}, {QStringLiteral("VALOR"), T::Moeda, 2}};
    Conexao &c = m_dm.conexao();
    // ORDER BY 4 sorts the whole union by account, so the domestic accounts (8121101) come before
    // the foreign ones (8121102) although the union names the foreign half first. It also keeps
    // the rows of one group together, which the group headings depend on.
    const Tabela g = minimos::carregaTabela(c, {parte("EXTERNAS", "Execução de Garantias Concedidas no Exterior", "8121102") + QStringLiteral(" UNION ALL ")
                                                    + parte("INTERNAS", "Execução de Garantias Concedidas no País", "8121101") + QStringLiteral(" ORDER BY 4"),
                                                {}},
                                            cols);
    const Tabela cg = minimos::carregaTabela(c, {parte("EXTERNAS", "Execução de Contragarantias Concedidas no Exterior", "8121104") + QStringLiteral(" UNION ALL ")
                                                     + parte("INTERNAS", "Execução de Contragarantias Concedidas no País", "8121103") + QStringLiteral(" ORDER BY 4"),
                                                 {}},
                                             cols);
    Relatorio r = relatorioLC101(cabecalhoGrupo(m_dm, Titulo, m_grupo));
    // Groups are given a heading field but no footer label or total field, so the sums printed are
    // those of the whole section.
    r.secoes << secaoColunas(QStringLiteral("GARANTIAS"), kLayoutContas, g,
                             total(QStringLiteral("TOTAL DAS GARANTIAS DE VALORES"), minimos::somaColuna(g, QStringLiteral("VALOR"))),
                             QStringLiteral("NOMEGRUPO"), QStringLiteral("NOMEGRUPO"))
             << secaoColunas(QStringLiteral("CONTRAGARANTIAS"), kLayoutContas, cg,
                             total(QStringLiteral("TOTAL DAS CONTRAGARANTIAS DE VALORES"), minimos::somaColuna(cg, QStringLiteral("VALOR"))),
                             QStringLiteral("NOMEGRUPO"), QStringLiteral("NOMEGRUPO"));
    return r;
}

// ---------------------------------------------------------------- credit operations

TdmRGF_OperCredito::TdmRGF_OperCredito(Tdm &dm, GrupoEntidades grupo) : m_dm(dm), m_grupo(grupo) { exigeGrupoDeTres(grupo, QStringLiteral("X")); }

Relatorio TdmRGF_OperCredito::imprime()
{
    const int ano = anoExercicio(m_dm);
    // Revenue is limited by these two bound dates and the accounts by the year of DATAE, so both
    // halves cover January to December of the client's exercise.
    const QDate ini(ano, 1, 1), fim(ano, 12, 31);
    Conexao &c = m_dm.conexao();
    // The same group needs two conditions because revenue carries its entity in B.EMPRESA and the
    // journal in A.UG.
    const QString grupoReceita = exigeGrupoDeTres(m_grupo, QStringLiteral("B.EMPRESA"));
    const QString grupoConta = exigeGrupoDeTres(m_grupo, QStringLiteral("A.UG"));
    // DTLAN decides the year and DTREC stands in when it is null. The two markers appear once in
    // each branch of the union built below.
    const QString periodo = QStringLiteral("COALESCE(A.DTLAN, A.DTREC) BETWEEN ? AND ?");
    // Revenue of the national codes: kind 1 the collections, kind 2 the excepted codes (subtracted),
    // kind 3 the deductions of kind-1 revenue.
    auto receitas = [&](const QStringList &incluidos, const QStringList &excecoes) {
        const QString nac = QStringLiteral("Z.CODRENUMERO");
        // Codes under 212 form group 2, EXTERNAS, and the rest group 1, INTERNAS. The number
        // exists for sorting and the name for the heading, so both expressions must test the same
        // prefix.
        const QString grupoCase = QStringLiteral("CASE WHEN Z.CODRENUMERO LIKE '212%' THEN 2 ELSE 1 END");
        const QString nomeGrupo = QStringLiteral("CASE WHEN Z.CODRENUMERO LIKE '212%' THEN 'EXTERNAS' ELSE 'INTERNAS' END");
        const QString base = QStringLiteral("FROM RECEIT A JOIN RECDIS B ON B.FICHA = A.FICHA ");
        // The LEFT JOIN supplies the description from the row found through level 3 of the code.
        // When there is none the revenue stays in, described by the COALESCE with its own name.
        const QString nivel3 = QStringLiteral("LEFT JOIN RECTAB N ON N.CODRE = RECEITA_COD_NIVEL(Z.CODRE, 3) ");
        // prefixos puts its OR list in brackets, so the NOT covers all of the codes and not just
        // the first.
        const QString semExc = excecoes.isEmpty() ? QString() : QStringLiteral(" AND NOT ") + prefixos(nac, excecoes);
        QString sql = QStringLiteral(
                          "SELECT %1 AS GRUPO, CAST(%2 AS VARCHAR(20)) AS NOMEGRUPO, 1 AS TIPO, B.CODRE AS BALCO, "
                          "CAST(COALESCE(N.NOMRE, Z.NOMRE) AS VARCHAR(200)) AS TITCO, CAST(SUM(A.VAREC) AS NUMERIC(14,2)) AS VALOR ")
                      .arg(grupoCase, nomeGrupo)
                      + base + QStringLiteral("JOIN RECTAB Z ON Z.CODRE = B.CODRE ") + nivel3
                      + QStringLiteral("WHERE Z.TIPO = 'A' AND B.CODRE NOT LIKE '9%' AND %1 AND %2%3 AND %4 GROUP BY 1, 2, 3, 4, 5")
                            .arg(periodo, prefixos(nac, incluidos), semExc, grupoReceita);
        QVariantList p{ini, fim};
        // An empty list skips this branch, and its date pair with it. The text and the parameters
        // must grow together, since the markers are bound by position.
        if (!excecoes.isEmpty()) {
            sql += QStringLiteral(" UNION ALL SELECT %1, CAST(%2 AS VARCHAR(20)), 2, B.CODRE, CAST('(-) ' || COALESCE(N.NOMRE, Z.NOMRE) AS VARCHAR(200)), "
                                  "CAST(SUM(A.VAREC) * -1 AS NUMERIC(14,2)) ")
                       .arg(grupoCase, nomeGrupo)
                   + base + QStringLiteral("JOIN RECTAB Z ON Z.CODRE = B.CODRE ") + nivel3
                   + QStringLiteral("WHERE Z.TIPO = 'A' AND B.CODRE NOT LIKE '9%' AND %1 AND %2 AND %3 GROUP BY 1, 2, 3, 4, 5")
                         .arg(periodo, prefixos(nac, excecoes), grupoReceita);
            p << ini << fim;
        }
        // Deductions are recorded under codes beginning with 9, other than 95 and 999, and
        // RECORC_DEDUCOES leads from their FICHA back to the revenue they reduce; the prefix tests
        // apply to that revenue. The added 9 shows a revenue code 2... as 92.... VAREC is summed
        // as stored, without the -1 of kind 2. The final ORDER BY applies to the whole union:
        // group, kind, then code.
        sql += QStringLiteral(" UNION ALL SELECT %1, CAST(%2 AS VARCHAR(20)), 3, '9' || W.CODRE, CAST('(-) ' || COALESCE(N.NOMRE, Z.NOMRE) AS VARCHAR(200)), "
                              "CAST(SUM(A.VAREC) AS NUMERIC(14,2)) ")
                   .arg(grupoCase, nomeGrupo)
               + base + QStringLiteral("JOIN RECORC_DEDUCOES W ON W.FICHA = B.FICHA JOIN RECTAB Z ON Z.CODRE = W.CODRE ") + nivel3
               + QStringLiteral("WHERE Z.TIPO = 'A' AND B.CODRE LIKE '9%' AND B.CODRE NOT LIKE '95%' AND B.CODRE NOT LIKE '999%' AND %1 AND %2%3 AND %4 "
                                "GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 3, 4")
                     .arg(periodo, prefixos(nac, incluidos), semExc, grupoReceita);
        p << ini << fim;
        // Holds six dates when there are exceptions and four when there are none, one pair for
        // each branch.
        return Consulta{sql, p};
    };
    const QList<ColunaTabela> cols{{QStringLiteral("NOMEGRUPO"), T::Texto}, {QStringLiteral("BALCO"), T::Texto},
                                   {QStringLiteral("TITCO"), T::Texto}, {QStringLiteral("VALOR"), T::Moeda, 2}};
    // The year goes in first and the group condition last, so the text of the condition is not
    // searched for markers again.
    const QString condAno = QStringLiteral("EXTRACT(YEAR FROM A.DATAE) = %1 AND %2").arg(ano).arg(grupoConta);
    const Tabela rec = minimos::carregaTabela(c, receitas({"211", "212"}, {"2118015", "2118016", "2128015", "2128016"}), cols);
    const Tabela pat = minimos::carregaTabela(
        c, {saldoContas({"212110205", "8536", "89311", "89312", "89313", "89321", "89322", "89323", "8934"}, true, condAno), {}}, kContas);
    // None of these three prefixes begins with a prefix of the previous list, so total V repeats
    // nothing from total II.
    const Tabela outrasPat = minimos::carregaTabela(c, {saldoContas({"8933101", "8933102", "8933103"}, true, condAno), {}}, kContas);
    // With no exceptions the statement has just kinds 1 and 3.
    const Tabela outrasRec = minimos::carregaTabela(c, receitas({"2118016", "2128016"}, {}), cols);
    const Currency I = minimos::somaColuna(rec, QStringLiteral("VALOR")), II = minimos::somaColuna(pat, QStringLiteral("VALOR"));
    // Total IV is picked from rows already loaded for II rather than queried again, so it is a
    // part of II: with 500 in II and 120 of it under 212110205, IV shows 120 and II stays at 500.
    // Dots are removed here because BALCO comes back as stored; the prefix would not match
    // otherwise.
    Currency aro;
    for (int i = 0; i < pat.linhas(); ++i)
        if (pat.valor(i, 0).texto().remove(u'.').startsWith(QStringLiteral("212110205"))) aro += pat.valor(i, 2).moeda();
    const Currency V = minimos::somaColuna(outrasPat, QStringLiteral("VALOR")), VI = minimos::somaColuna(outrasRec, QStringLiteral("VALOR"));

    // Same fields and widths as kLayoutContas, with headings for revenue codes instead of
    // accounts.
    const QList<ColunaLayout> layoutRec{{QStringLiteral("CÓD. RECEITA"), QStringLiteral("BALCO"), 40},
                                        {QStringLiteral("DESCRIÇÃO"), QStringLiteral("TITCO"), 114},
                                        {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 41.3, true}};
    Relatorio r = relatorioLC101(cabecalhoGrupo(m_dm, Titulo, m_grupo));
    r.secoes << secaoColunas(QStringLiteral("CONTAS DE RECEITA"), layoutRec, rec, total(QStringLiteral("I - TOTAL DAS CONTAS DE RECEITA"), I),
                             QStringLiteral("NOMEGRUPO"), QStringLiteral("NOMEGRUPO"))
             << secaoColunas(QStringLiteral("CONTAS PATRIMONIAIS"), kLayoutContas, pat, total(QStringLiteral("II - TOTAL DAS CONTAS PATRIMONIAIS"), II))
             << secaoResumo({}, {LinhaImpressa{QStringLiteral("III - TOTAL DAS OPERAÇÕES DE CRÉDITO, PARA FINS DA APURAÇÃO DO CUMPRIMENTO DO LIMITE (I + II)"), I + II, {}, true},
                                 LinhaImpressa{QStringLiteral("IV - TOTAL DAS OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA ORÇAMENTÁRIA - ARO, PARA FINS DA "
                                                              "APURAÇÃO DO CUMPRIMENTO DO LIMITE"),
                                               aro, {}, true}})
             << secaoColunas(QStringLiteral("OUTRAS OPERAÇÕES QUE INTEGRAM A DÍVIDA CONSOLIDADA - CONTAS PATRIMONIAIS"), kLayoutContas, outrasPat,
                             total(QStringLiteral("V - TOTAL DAS CONTAS PATRIMONIAIS"), V))
             << secaoColunas(QStringLiteral("CONTAS DE RECEITA"), layoutRec, outrasRec, total(QStringLiteral("VI - TOTAL DAS CONTAS DE RECEITA"), VI))
             << secaoResumo({}, {LinhaImpressa{QStringLiteral("VII - OUTRAS OPERAÇÕES QUE INTEGRAM A DÍVIDA CONSOLIDADA (V + VI)"), V + VI, {}, true}});
    return r;
}

// ---------------------------------------------------------------- unpaid commitments

TdmRGF_Restos::TdmRGF_Restos(Tdm &dm, GrupoEntidades grupo) : m_dm(dm), m_grupo(grupo) { exigeGrupoDeTres(grupo, QStringLiteral("X")); }

// Sets the pension transfers owed and the unpaid commitments at year end beside the cash held. The
// sections are printed one after another; no difference between obligations and cash is worked
// out.
Relatorio TdmRGF_Restos::imprime()
{
    const int ano = anoExercicio(m_dm);
    Conexao &c = m_dm.conexao();
    const QString ug = exigeGrupoDeTres(m_grupo, QStringLiteral("A.UG"));
    // The balance is a subquery for each account instead of a join, so an account without
    // movements for the group still prints, with 0.00 from the COALESCE. Putting the group
    // condition in the outer WHERE would fail, as alias A exists just inside the subquery.
    auto repasse = [&](const char *conta, const char *nome) {
        return QStringLiteral("SELECT CAST('%1' AS VARCHAR(80)) AS NOMEGRUPO, P.BALCO, P.TITCO, "
                              "CAST(COALESCE((SELECT SUM(A.CREDI - A.DEBIT) FROM CONDIA_TCE A WHERE A.BALCO = P.BALCO AND %2), 0) AS NUMERIC(14,2)) AS VALOR "
                              "FROM CONPLA_TCE P WHERE %3 LIKE '%4%'")
            .arg(QString::fromUtf8(nome), ug, semPontos(QStringLiteral("P.BALCO")), QString::fromLatin1(conta));
    };
    // Sorting by name and then account keeps each group together and puts EXERCÍCIO ANTERIOR ahead
    // of EXERCÍCIO ATUAL.
    const Tabela rpps = minimos::carregaTabela(
        c,
        {repasse("21142990102", "OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIO ANTERIOR") + QStringLiteral(" UNION ALL ")
             + repasse("21142990101", "OBRIGAÇÕES DE REPASSE AO RPPS - EXERCÍCIO ATUAL") + QStringLiteral(" ORDER BY 1, 2"),
         {}},
        {{QStringLiteral("NOMEGRUPO"), T::Texto}, {QStringLiteral("BALCO"), T::Texto}, {QStringLiteral("TITCO"), T::Texto}, {QStringLiteral("VALOR"), T::Moeda, 2}});
    // The unpaid commitments at the end of the exercise.
    const QString ent = exigeGrupoDeTres(m_grupo, QStringLiteral("C.EMPRESA"));
    // The column name is spliced into the text because SQL cannot bind an identifier; the two
    // callers pass fixed names. RPROC S goes to the prior column and anything else, null included,
    // to the current one, so the two make up the total: 300 marked S and 200 with null give 300,
    // 200 and 500. Sources whose total is zero or negative are dropped.
    auto restos = [&](const char *coluna) {
        return QStringLiteral(
                   "SELECT COALESCE(B.FRC, C.FONCODIGO) AS FONTE, "
                   "CAST(SUM(CASE WHEN C.RPROC = 'S' THEN A.%1 ELSE 0 END) AS NUMERIC(14,2)) AS ANTERIOR, "
                   "CAST(SUM(CASE WHEN COALESCE(C.RPROC, 'N') <> 'S' THEN A.%1 ELSE 0 END) AS NUMERIC(14,2)) AS ATUAL, "
                   "CAST(SUM(A.%1) AS NUMERIC(14,2)) AS TOTAL "
                   "FROM CALCULA_APAGAR(?) A JOIN DESPES B ON B.PKEMP = A.PKEMP JOIN DESDIS C ON C.FICHA = B.FICHA "
                   "WHERE (C.EXTRA = 'N' OR C.BALCO LIKE '3211%') AND %2 GROUP BY 1 HAVING SUM(A.%1) > 0 ORDER BY 1")
            .arg(QString::fromLatin1(coluna), ent);
    };
    const QList<ColunaTabela> colsRestos{{QStringLiteral("FONTE"), T::Texto}, {QStringLiteral("ANTERIOR"), T::Moeda, 2},
                                         {QStringLiteral("ATUAL"), T::Moeda, 2}, {QStringLiteral("TOTAL"), T::Moeda, 2}};
    // This date is the single bound parameter of both statements and goes to CALCULA_APAGAR, so
    // both lists show the position at the same day.
    const QDate corte(ano, 12, 31);
    const Tabela proc = minimos::carregaTabela(c, {restos("PROCESSADO"), {corte}}, colsRestos);
    const Tabela naoProc = minimos::carregaTabela(c, {restos("NAO_PROCESSADO"), {corte}}, colsRestos);
    // Uses the filter of the cash annex but groups by source alone, so the sources can be compared
    // with those of the two lists above.
    const Tabela disp = minimos::carregaTabela(c, {statementCaixa(m_grupo, true), {}}, {{QStringLiteral("FONCODIGO"), T::Texto}, {QStringLiteral("TOTAL"), T::Moeda, 2}});

    const QList<ColunaLayout> layoutRestos{{QStringLiteral("CÓD. FONTE"), QStringLiteral("FONTE"), 40},
                                           {QStringLiteral("EXERCÍCIO ANTERIOR"), QStringLiteral("ANTERIOR"), 50, true},
                                           {QStringLiteral("EXERCÍCIO ATUAL"), QStringLiteral("ATUAL"), 50, true},
                                           {QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), 53.3, true}};
    Relatorio r = relatorioLC101(cabecalhoGrupo(m_dm, Titulo, m_grupo));
    // The only groups in this report, and here the footer label and field are passed, so each
    // exercise gets its own total before the overall one.
    r.secoes << secaoColunas({}, kLayoutContas, rpps, total(QStringLiteral("TOTAL"), minimos::somaColuna(rpps, QStringLiteral("VALOR"))),
                             QStringLiteral("NOMEGRUPO"), QStringLiteral("NOMEGRUPO"), QStringLiteral("TOTAL"), QStringLiteral("VALOR"))
             << secaoColunas(QStringLiteral("RESTOS A PAGAR PROCESSADOS"), layoutRestos, proc,
                             total(QStringLiteral("TOTAL"), minimos::somaColuna(proc, QStringLiteral("TOTAL"))))
             << secaoColunas(QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS"), layoutRestos, naoProc,
                             total(QStringLiteral("TOTAL"), minimos::somaColuna(naoProc, QStringLiteral("TOTAL"))))
             << secaoColunas(QStringLiteral("DISPONIBILIDADE"),
                             {{QStringLiteral("CÓD. FONTE"), QStringLiteral("FONCODIGO"), 40}, {QStringLiteral("VALOR CONTÁBIL"), QStringLiteral("TOTAL"), 156.3, true}},
                             disp, total(QStringLiteral("TOTAL"), minimos::somaColuna(disp, QStringLiteral("TOTAL"))));
    return r;
}

// ---------------------------------------------------------------- RREO: credit operations and capital expenditure

TdmAnexo4::TdmAnexo4(Tdm &dm, const QString &entidade, const QDate &de, const QDate &ate) : m_dm(dm), m_entidade(entidade.trimmed()), m_de(de), m_ate(ate) {}

// Compares settled capital expenditure, net of its deductions, with revenue from credit operations
// and prints the part of the revenue that goes beyond it.
Relatorio TdmAnexo4::imprime()
{
    // From here on the dates, entity and header come from ctx and not from the members, so the
    // queries and the printed heading rest on the same resolved request.
    const minimos::ContextoAnexo ctx = minimos::resolvePedido(m_dm, {m_entidade, m_de, m_ate});
    Conexao &c = m_dm.conexao();
    // The filter is a piece of SQL with its own parameters. It is written for alias C, which base
    // gives to DESDIS; renaming that alias means changing this argument too.
    const Consulta fe = GeralVOLMA::getFiltroEntidade(QStringLiteral("C"), ctx.entidade);
    const QString base = QStringLiteral(
        "FROM VIEWLIQ A JOIN DESPES B ON B.PKEMP = A.PKEMP JOIN DESDIS C ON C.FICHA = B.FICHA LEFT JOIN TABCATEC T ON T.CATEC = B.CATEC "
        "WHERE C.EXTRA = 'N' AND A.DATAE BETWEEN ? AND ?%1 ").arg(fe.sql);
    // The order follows the text of base: the two dates first, then the values of the filter,
    // which comes after the BETWEEN.
    QVariantList p{ctx.dtIni, ctx.dtFim};
    p += fe.parametros;
    QVariantList p2 = p;
    // Both halves of the union contain base, so the whole parameter list is bound twice: a filter
    // with one value makes three parameters for one half and six for the statement.
    p2 += p;
    // The first half takes expenditure whose category is 4, read from the first character of
    // CATEC_ANT or from C.CATEGORIA when that is null. The second half brings the deductions with
    // the sign turned, so adding up VALOR gives the net figure: 1000 of expenditure and 200 of
    // deductions total 800. ORDER BY 1 DESC puts Despesas de Capital before Deduções.
    const QString sql =
        QStringLiteral("SELECT CAST('Despesas de Capital' AS VARCHAR(30)) AS TIPO, B.CATEC AS NATUREZA, CAST(COALESCE(T.NOME, B.CATEC) AS VARCHAR(200)) AS DESCRICAO, "
                       "CAST(SUM(A.VADEM) AS NUMERIC(14,2)) AS VALOR ")
        + base + QStringLiteral("AND COALESCE(SUBSTRING(B.CATEC_ANT FROM 1 FOR 1), C.CATEGORIA) = '4' GROUP BY 1, 2, 3 ")
        + QStringLiteral("UNION ALL SELECT CAST('Deduções' AS VARCHAR(30)), B.CATEC, CAST(COALESCE(T.NOME, B.CATEC) AS VARCHAR(200)), CAST(SUM(A.VADEM) * -1 AS NUMERIC(14,2)) ")
        + base + QStringLiteral("AND (B.CATEC LIKE '4.5.90.66.01%' OR B.CATEC LIKE '4.5.90.66.02%') AND COALESCE(B.SUBDESDOBRO, '') LIKE '01%' GROUP BY 1, 2, 3 "
                                "ORDER BY 1 DESC, 2");
    const Tabela capital = minimos::carregaTabela(c, {sql, p2},
                                                  {{QStringLiteral("TIPO"), T::Texto}, {QStringLiteral("NATUREZA"), T::Texto},
                                                   {QStringLiteral("DESCRICAO"), T::Texto}, {QStringLiteral("VALOR"), T::Moeda, 2}});
    const Tabela receita = minimos::carregaTabela(c, GeralVOLMA::getSQLReceita_Anexos(QString(), ctx.dtIni, QStringLiteral("OC"), ctx.dtFim), minimos::colunasReceita());
    const Currency I = minimos::somaColuna(capital, QStringLiteral("VALOR")), II = minimos::somaColuna(receita, QStringLiteral("TOTALREC"));

    Relatorio r = relatorioLC101(ctx.cabecalho(Titulo));
    r.secoes << secaoColunas(QStringLiteral("TOTAL DAS DESPESAS DE CAPITAL"),
                             {{QStringLiteral("Natureza"), QStringLiteral("NATUREZA"), 40}, {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 114},
                              {QStringLiteral("Valor Liquidado"), QStringLiteral("VALOR"), 41.3, true}},
                             capital, total(QStringLiteral("TOTAL I"), I), QStringLiteral("TIPO"), QStringLiteral("TIPO"), QStringLiteral("SUBTOTAL"),
                             QStringLiteral("VALOR"))
             << secaoColunas(QStringLiteral("RECEITA DE OPERAÇÕES DE CRÉDITO"),
                             {{QStringLiteral("Código da Receita"), QStringLiteral("CODRE"), 40}, {QStringLiteral("Nome da Receita"), QStringLiteral("NOMRE"), 114},
                              {QStringLiteral("Valor Arrecadado"), QStringLiteral("TOTALREC"), 41.3, true}},
                             receita, total(QStringLiteral("TOTAL II"), II))
             << secaoResumo({}, {LinhaImpressa{QStringLiteral("Operações de Crédito que excederam as despesas de capital"), excessoOperacoesCredito(II, I), {}, true}});
    return r;
}

} // namespace lc101
