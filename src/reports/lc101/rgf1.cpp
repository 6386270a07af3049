/*
 * Computes a twelve-month statement of personnel expenditure for an entity group, then weighs the
 * net figure against adjusted current revenue and three legal limits. The constructor turns the
 * parameters into a context (year, month, group, entity filter) that the filter builders below
 * read to assemble SQL conditions for the numbered lines. The calculation takes the year's line
 * set, fills the queried lines from the current base and, unless the month is December, from the
 * prior year's base or saved values, and then adds the subtotals. Revenue comes last because it
 * needs the net expenditure line. The layout step reads the computed lines and must run after the
 * calculation. Line codes carry the meaning throughout, and some of them change with the year.
 */
#include "rgf1.h"
#include "anexo3.h"
#include "catalogo.h"
#include "conexao.h"
#include "erros.h"
#include "interacao.h"
#include "layoutlc101.h"
#include "tdm.h"
#include "trataerros.h"
#include <QSqlQuery>

namespace lc101 {

const QString TDM_RGF_ANEXO1::Titulo = QStringLiteral("ANEXO II - DEMONSTRATIVO DA DESPESA COM PESSOAL");

// The consolidated and executive groups count as legislative when the client is itself a chamber,
// so its reports get the chamber's entity filter and limits. Needs grupo, tipoUnidade and
// clienteLegislativo filled in first.
bool ContextoRgf1::legislativo() const
{
    return grupo == u"L" || (grupo == u"UG" && tipoUnidade == TipoLegislativo) || (clienteLegislativo && (grupo == u"C" || grupo == u"E"));
}

namespace {

// The fragments below are written for the aliases of GetFiltro: B is DESPES, C is DESDIS. A query
// that splices them in must keep those aliases. The STN category wins over the plain one when it
// is not null.
const QString E = QStringLiteral("COALESCE(B.CATEC_STN, B.CATEC)");
const QString Tipo8 = QStringLiteral("C.EMPRESA IN (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO = 8)");
const QString Tipo2 = QStringLiteral("C.EMPRESA IN (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO = 2)");
const QString Nem2Nem8 = QStringLiteral("C.EMPRESA NOT IN (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO IN (2, 8))");
const QString Nada = QStringLiteral("COALESCE(B.CATEC_STN, B.CATEC) LIKE '-1%'");

QString el(const QStringList &l) { return prefixos(E, l); }
// Tests the funding source after its first digit: "800" becomes "_.800", where the underscore
// stands for any one character. COALESCE matters most with `nao`: a null source under NOT would
// give unknown and drop the row, whereas an empty string keeps it. NOT covers the whole list only
// while prefixos returns it as one condition.
QString fonte(const QStringList &sufixos, bool nao)
{
    QStringList p;
    for (const QString &s : sufixos) p << QStringLiteral("_.") + s;
    const QString c = prefixos(QStringLiteral("COALESCE(C.FONTE_STN, '')"), p);
    return nao ? QStringLiteral("NOT ") + c : c;
}
QString comp(const QStringList &l) { return prefixos(QStringLiteral("COALESCE(C.COMPFR_STN, '')"), l); }
// Both joiners bracket their result, so they can be nested in any order without AND and OR
// precedence changing the meaning.
QString e(const QStringList &partes) { return QLatin1Char('(') + partes.join(QStringLiteral(" AND ")) + QLatin1Char(')'); }
QString ou(const QStringList &partes) { return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')'); }

// These complement codes divide the rows of type 8 entities: the first list goes to the executive
// side, the second to the legislative side. A code put in both lists would be counted by both.
const QStringList CompProprio{"1111", "2111", "1151", "2151"};
const QStringList CompLegislativo{"1121", "2121"};

// Categories of the salaries line (3). Underscores match any digit, so "3.1.__.11" covers that
// element under every two-digit modality, while the fuller codes pick single sub-elements.
QStringList lista3(int ano)
{
    QStringList l{"3.1.20", "3.1.22", "3.1.31", "3.1.32", "3.1.35", "3.1.36", "3.1.40", "3.1.41", "3.1.42", "3.1.45", "3.1.46", "3.1.50",
                  "3.1.60", "3.1.67", "3.1.71", "3.1.72", "3.1.73", "3.1.74", "3.1.75", "3.1.76", "3.1.93", "3.1.94", "3.1.99",
                  "3.1.__.11", "3.1.__.16", "3.1.__.41", "3.1.__.67", "3.1.__.96", "3.1.__.99"};
    for (const char *s : {"01", "02", "08", "11", "14", "17", "20", "25", "26", "27", "97", "99"}) l << QStringLiteral("3.1.90.91.") + QLatin1String(s);
    for (const char *s : {"04", "11", "12", "16", "17", "91", "94", "96", "98", "99"}) l << QStringLiteral("3.1.90.92.") + QLatin1String(s);
    for (const char *s : {"01", "02", "14", "15", "98", "99"}) l << QStringLiteral("3.1.90.94.") + QLatin1String(s);
    l << "3.1.91.91.99";
    for (const char *s : {"04", "91", "96", "98", "99"}) l << QStringLiteral("3.1.91.92.") + QLatin1String(s);
    l << "3.1.91.94.98" << "3.1.91.94.99" << "3.1.95.91" << "3.1.95.92" << "3.1.95.94" << "3.1.96.91" << "3.1.96.92" << "3.1.96.94";
    if (ano >= 2023) l << "3.1.92" << "3.1.__.08" << "3.1.__.12" << "3.1.__.17" << "3.3.90.04";
    if (ano == 2022) l << "3.1.92" << "3.1.90.12" << "3.1.90.17" << "3.3.90.04";
    if (ano <= 2021) l << "3.1.90.12" << "3.1.90.17";
    return l;
}

QString filtro3(int ano)
{
    // 3.1.__.04 except 3.1.90.04.15 (from 2022; before, all of 3.1.__.04).
    const QString quatro = ano >= 2022 ? e({el({"3.1.__.04"}), QStringLiteral("NOT ") + el({"3.1.90.04.15"})}) : el({"3.1.__.04"});
    return ou({el(lista3(ano)), quatro});
}

QString filtro4(int ano)
{
    QStringList l{"3.1.__.07", "3.1.__.13", "3.1.90.92.07", "3.1.90.92.13", "3.1.91.91.51", "3.1.91.91.52", "3.1.91.91.53", "3.1.91.91.54",
                  "3.1.91.92.13", "3.1.91.94.51", "3.1.91.92.51"};
    // Gives 3.1.91.92.05 to 3.1.91.92.12. The padding to two digits is needed, since "3.1.91.92.5"
    // would match a different set of codes.
    for (int k = 5; k <= 12; ++k) l << QStringLiteral("3.1.91.92.%1").arg(k, 2, 10, QLatin1Char('0'));
    if (ano >= 2024) l << "3.1.90.04.15";
    return el(l);
}

// Lines 7 and 8: the list with the group's own entity conditions.
QString filtroInativos(const ContextoRgf1 &ctx, QStringList lista, bool atual, bool *semFiltro)
{
    // Added for the current base only; the query on the prior year's base goes without this
    // category.
    if (ctx.ano >= 2024 && atual) lista << "3.1.90.86";
    const QString a = el(lista);
    if (ctx.ano <= 2021) return a;
    // The executive takes every entity that is neither type 2 nor type 8, plus the type 8 rows
    // whose complement is its own. The entity rule is then already part of the condition, and
    // semFiltro tells GetFiltro not to add the group's filter again.
    if (ctx.grupo == u"E" && !ctx.clienteLegislativo) {
        *semFiltro = true;
        return ou({e({a, Nem2Nem8}), e({a, Tipo8, comp(CompProprio)})});
    }
    // Here the group's usual filter has to go: for group L it keeps type 2 entities alone, so
    // adding it with AND would throw out the type 8 rows that the second alternative brings in.
    if (ctx.legislativo()) {
        *semFiltro = true;
        return ou({e({a, Tipo2}), e({a, Tipo8, comp(CompLegislativo)})});
    }
    return a;
}

QString filtro15(const ContextoRgf1 &ctx, bool atual, bool *semFiltro)
{
    if (ctx.ano <= 2021)
        return e({el({"3.1.90.01", "3.1.90.03", "3.1.90.05", "3.1.90.92.01", "3.1.90.92.03", "3.1.90.92.05"}), fonte({"410", "420"}, false)});
    QStringList elementos{"3.1.__.91", "3.1.__.92", "3.1.__.94", "3.1.__.01", "3.1.__.03"};
    if (ctx.ano >= 2024 && atual) elementos << "3.1.90.86";
    // Source 802 is left out of the general list for the current base and for the legislative,
    // because the separate alternative below admits it for elements 01 and 03 alone. For the prior
    // year of the other groups it stays in, and so counts for all the elements listed.
    const QString fontes = atual || ctx.legislativo() ? fonte({"800", "801", "803"}, false) : fonte({"800", "801", "802", "803"}, false);
    QString r;
    if (ctx.legislativo()) {
        *semFiltro = true;
        r = ou({e({el(elementos), fontes, comp(CompLegislativo), Tipo8}),
                e({el({"3.1.__.01", "3.1.__.03"}), fonte({"802"}, false), comp(CompLegislativo)})});
    } else {
        QString proprio = e({el(elementos), fontes, comp(CompProprio)});
        // The consolidated report also takes the legislative share of the type 8 entities, which
        // the executive's own complement list would miss.
        if (ctx.grupo == u"C" && atual) proprio = ou({proprio, e({el(elementos), fontes, comp(CompLegislativo), Tipo8})});
        r = ou({proprio, e({el({"3.1.__.01", "3.1.__.03"}), fonte({"802"}, false), comp(CompProprio)})});
    }
    // In 2022 the source codes used up to 2021 (410 and 420) are accepted next to the new ones, so
    // rows recorded under either coding are found.
    if (ctx.ano == 2022)
        r = ou({r, e({el({"3.1.90.01", "3.1.90.03", "3.1.90.92.01", "3.1.90.92.03"}), fonte({"410", "420"}, false)})});
    return r;
}

} // namespace

// Returns the lines in print order, which is not code order. `filtro` decides how
// CALCULA_ANEXO_RGF1 treats a line: "SQL" is queried, "SOMA" is derived from other lines, "MES"
// holds the column labels, and "MANUAL" is not queried. A year outside 2019 to 2024 gives an empty
// list.
QList<LinhaAnexo> TDmMontaAnexoRgf1::SetLinhasRelatorio(int ano)
{
    QList<LinhaAnexo> r;
    if (ano < 2019 || ano > 2024) return r;
    struct D {
        int codigo;
        const char *filtro;
        const char *tipo;
        QString descricao;
    };
    const bool antigo = ano <= 2021;   // the 2019 to 2021 sets
    QList<D> d;
    d << D{1, "SOMA", "DESPESA", QStringLiteral("DESPESA BRUTA COM PESSOAL(I)")}
      << D{2, "SOMA", "DESPESA", QStringLiteral("    Pessoal Ativo")}
      << D{3, "SQL", "DESPESA", QStringLiteral("        Vencimentos, Vantagens e Outras Despesas Variáveis")}
      << D{4, "SQL", "DESPESA", QStringLiteral("        Obrigações Patronais")};
    if (antigo) d << D{5, "SQL", "DESPESA", QStringLiteral("        Benefícios Previdênciários")};
    d << D{6, "SOMA", "DESPESA", QStringLiteral("    Pessoal Inativo e Pensionistas")}
      << D{7, "SQL", "DESPESA", QStringLiteral("        Aposentadorias, Reserva e Reformas")}
      << D{8, "SQL", "DESPESA", QStringLiteral("        Pensões")};
    if (antigo) d << D{9, "SQL", "DESPESA", QStringLiteral("        Outros Benefícios Previdenciários")};
    d << D{10, "SQL", "DESPESA",
           ano >= 2024 ? QStringLiteral("    Outras despesas de pessoal decorrentes de contratos de terceirização ou de contratação de forma indireta (§1º do art. 18 da LRF)")
                       : QStringLiteral("    Outras despesas de pessoal decorrentes de contratos de terceirização (§1º do art. 18 da LRF)")};
    // In 2021 this line is listed as "MANUAL", so the calculation passes over it; from 2022
    // GetFiltro reads it from the accounting entries.
    if (ano >= 2021) d << D{25, ano == 2021 ? "MANUAL" : "SQL", "DESPESA", QStringLiteral("    Despesa com Pessoal não Executada Orçamentariamente")};
    d << D{11, "SOMA", "DESPESA", QStringLiteral("DESPESAS NÃO COMPUTADAS (II) (§1º do art. 19 da LRF)")}
      << D{12, "SQL", "DESPESA",
           ano == 2023 ? QStringLiteral("    Indenizações por Demissão e Incentivos à Demissão Voluntária e Deduções Constitucionais")
                       : QStringLiteral("    Indenizações por Demissão e Incentivos à Demissão Voluntária")}
      << D{13, "SQL", "DESPESA",
           ano >= 2024 ? QStringLiteral("    Decorrentes de Decisão Judicial de Período Anterior ao da Apuração")
                       : QStringLiteral("    Decorrentes de Decisão Judicial de período anterior ao da apuração")}
      << D{14, "SQL", "DESPESA",
           ano >= 2024 ? QStringLiteral("    Despesas de Exercícios Anteriores de Período Anterior ao da Apuração")
                       : QStringLiteral("    Despesas de Exercícios Anteriores de período anterior ao da apuração")}
      << D{15, "SQL", "DESPESA", QStringLiteral("    Inativos e Pensionistas com Recursos Vinculados")};
    if (ano >= 2024)
        d << D{26, "SQL", "DESPESA", QStringLiteral("    Agentes Comunitários de Saúde e de Combate às Endemias com Recursos Vinculados (CF, art. 198, §11)")}
          << D{27, "SQL", "DESPESA", QStringLiteral("    Parcela dedutível referente ao piso salarial do Enfermeiro, Técnico de Enfermagem, Auxiliar de Enfermagem e Parteira (ADCT, art. 38, §2º)")}
          << D{28, "SQL", "DESPESA", QStringLiteral("    Outras Deduções Constitucionais ou Legais")};
    // Code 0 carries the month labels of the twelve columns. The layout skips it.
    d << D{16, "SOMA", "DESPESA", QStringLiteral("DESPESA LÍQUIDA COM PESSOAL (III) = (I-II)")} << D{0, "MES", "DESPESA", QStringLiteral("MESES")};
    // The 2019 set has one deduction fewer, so its codes sit one lower: the adjusted revenue is 19
    // here and 20 in later years, and the expenditure total and limits follow from it.
    // calculaReceita and monta both rely on this shift.
    if (ano == 2019) {
        d << D{17, "SOMA", "RCL", QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL (IV)")}
          << D{18, "SOMA", "RCL", QStringLiteral("(-) Transferências obrigatórias da União relativas às emendas individuais(V) (§13, art. 166 da CF)")}
          << D{19, "SOMA", "RCL", QStringLiteral("=RECEITA CORRENTE LÍQUIDA AJUSTADA (VI)")}
          << D{20, "SOMA", "RCL", QStringLiteral("DESPESA TOTAL COM PESSOAL - DTP (VII) = (III a + III b)")}
          << D{21, "SOMA", "RCL", QStringLiteral("LIMITE MÁXIMO (VIII) (incisos I, II e III, art. 20 da LRF)")}
          << D{22, "SOMA", "RCL", QStringLiteral("LIMITE PRUDENCIAL (IX) =  (0,95 x VIII) (parágrafo único do art. 22 da LRF)")}
          << D{23, "SOMA", "RCL", QStringLiteral("LIMITE DE ALERTA (X) =  (0,90 x VIII) (inciso II do §1º do art. 59 da LRF)")};
    } else if (ano <= 2023) {
        d << D{17, "SOMA", "RCL", QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL (IV)")}
          << D{18, "SOMA", "RCL", QStringLiteral("(-) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (V) ")}
          << D{19, "SOMA", "RCL",
               ano == 2023 ? QStringLiteral("(-) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16, da CF) e ao vencimento dos "
                                            "agentes comunitários de saúde e de combate às endemias (CF, art. 198, § 11) (VI)")
                           : QStringLiteral("(-) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16 da CF) (VI)")}
          << D{20, "SOMA", "RCL", QStringLiteral("RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (IV - V - VI)")}
          << D{21, "SOMA", "RCL", QStringLiteral("DESPESA TOTAL COM PESSOAL - DTP (VIII) = (III a + III b)")}
          << D{22, "SOMA", "RCL", QStringLiteral("LIMITE MÁXIMO (IX) (incisos I, II e III, art. 20 da LRF)")}
          << D{23, "SOMA", "RCL", QStringLiteral("LIMITE PRUDENCIAL (X) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)")}
          << D{24, "SOMA", "RCL", QStringLiteral("LIMITE DE ALERTA (XI) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)")};
    } else {
        // Codes 29 and 30 print between 19 and 20. They are deductions from revenue in spite of
        // being above the limit codes, and monta tests for them separately.
        d << D{17, "SOMA", "RCL", QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL (IV)")}
          << D{18, "SOMA", "RCL", QStringLiteral("(-) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF)")}
          << D{19, "SOMA", "RCL", QStringLiteral("(-) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16, da CF)")}
          << D{29, "SOMA", "RCL", QStringLiteral("(-) Transferências da União relativas à remuneração dos agentes comunitários de saúde e de combate às endemias (CF, art. 198, §11)")}
          << D{30, "SOMA", "RCL", QStringLiteral("(-) Outras Deduções Constitucionais ou Legais")}
          << D{20, "SOMA", "RCL", QStringLiteral("RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (V)")}
          << D{21, "SOMA", "RCL", QStringLiteral("DESPESA TOTAL COM PESSOAL - DTP (VI) = (III a + III b)")}
          << D{22, "SOMA", "RCL", QStringLiteral("LIMITE MÁXIMO (VII) (incisos I, II e III, art. 20 da LRF)")}
          << D{23, "SOMA", "RCL", QStringLiteral("LIMITE PRUDENCIAL (VIII) =  (0,95 x IX) (parágrafo único do art. 22 da LRF)")}
          << D{24, "SOMA", "RCL", QStringLiteral("LIMITE DE ALERTA (IX) =  (0,90 x IX) (inciso II do §1º do art. 59 da LRF)")};
    }
    int nivel = 0;
    for (const D &x : d) {
        LinhaAnexo l;
        l.codigo = x.codigo;
        l.filtro = QString::fromLatin1(x.filtro);
        l.tipoRelatorio = QString::fromLatin1(x.tipo);
        l.descricao = x.descricao;
        l.nivel1 = ++nivel;
        // The print type comes from the leading spaces of the description: eight give "3", four
        // give "2", none gives "1". The eight-space test must come first, since such a text also
        // starts with four. Changing the indentation of a description therefore changes its type.
        l.tipoImpressao = x.descricao.startsWith(QStringLiteral("        ")) ? QStringLiteral("3")
                          : x.descricao.startsWith(QStringLiteral("    ")) ? QStringLiteral("2") : QStringLiteral("1");
        r << l;
    }
    return r;
}

// Returns the condition that selects a line's rows. `extra` receives a further condition for the
// monthly query, and `semFiltro` is set when the returned condition already settles the entities.
// ctx.ano is the report's year even when `atual` is false, so the prior year's months are picked
// by the report year's lists, apart from the exceptions marked by `atual`.
QString TDmMontaAnexoRgf1::filtroElemento(const ContextoRgf1 &ctx, int codigo, bool atual, QString *extra, bool *semFiltro)
{
    const int ano = ctx.ano;
    *semFiltro = false;
    extra->clear();
    const QStringList naoVinculadas{"800", "801", "803"};
    switch (codigo) {
    case 3: return filtro3(ano);
    case 4: return filtro4(ano);
    case 5:
        if (ano > 2021) return Nada;
    {
        QStringList l{"3.1.90.04.04", "3.1.90.05.01", "3.1.90.05.03", "3.1.90.05.09", "3.1.90.05.10", "3.1.90.92.05"};
        if (ano <= 2020) l << "3.1.90.05.98" << "3.1.90.05.99";
        return el(l);
    }
    case 7:
        return filtroInativos(ctx, {"3.1.90.01", "3.1.90.91.09", "3.1.90.91.12", "3.1.90.91.15", "3.1.90.91.18", "3.1.90.91.23", "3.1.90.91.24",
                                    "3.1.90.91.28", "3.1.90.91.29", "3.1.90.92.01", "3.1.90.94.03", "3.1.90.94.04"},
                              atual, semFiltro);
    case 8: {
        QStringList b{"3.1.90.03", "3.1.90.91.10", "3.1.90.91.13", "3.1.90.91.16", "3.1.90.91.19", "3.1.90.91.30", "3.1.90.91.31",
                      "3.1.90.91.36", "3.1.90.91.37", "3.1.90.94.06", "3.1.90.94.13", "3.1.90.92.03"};
        if (ano <= 2023) b << "3.1.90.92.59";
        return filtroInativos(ctx, b, atual, semFiltro);
    }
    case 9:
        if (ano > 2021) return Nada;
        return el({"3.1.90.05.05", "3.1.90.05.06", "3.1.90.05.07", "3.1.90.05.08", "3.1.90.05.98", "3.1.90.05.99"});
    case 10:
        if (ano >= 2024 && atual) return el({"3.3.__.34", "3.3.90.91.34", "3.3.90.92.34"});
        return el({"3.3.__.34", "3.3.90.92.34"});
    case 12:
        if (ano <= 2021) return el({"3.1.__.94"});
        if (ano == 2022) return e({el({"3.1.__.94"}), fonte({"800", "801", "802", "803"}, true)});
        if (ano == 2023 || !atual)
            return ou({e({el({"3.1.__.94"}), fonte(ano == 2023 ? QStringList{"800", "801", "802", "803"} : naoVinculadas, true)}),
                       e({el({"3.1", "3.3.__.34"}), fonte({"604", "605"}, false)})});
        return ou({e({el({"3.1.__.94"}), fonte({"800", "801", "803", "604", "605"}, true)}),
                   e({el({"3.1.__.94"}), fonte(naoVinculadas, true), Tipo8, comp(CompProprio)})});
    case 13:
    case 14: {
        const QString n = codigo == 13 ? QStringLiteral("91") : QStringLiteral("92");
        if (codigo == 14 && ano >= 2024) {
            const QDate inicio = ctx.mes == 12 ? QDate(ano, 1, 1) : QDate(ano - 1, ctx.mes + 1, 1);
            *extra = QStringLiteral("B.DT_APURACAO < '%1'").arg(inicio.toString(QStringLiteral("dd.MM.yyyy")));
        }
        if (ano <= 2021 || ano <= 2023) {
            if (codigo == 13) return ano <= 2021 ? el({"3.1.__.91"}) : e({el({"3.1.__.91"}), fonte({"800", "801", "802", "803"}, true)});
            const QString sem0103 = ano == 2020 ? el({"3.1.__.92"}) : e({el({"3.1.__.92"}), QStringLiteral("NOT ") + el({"3.1.90.92.01", "3.1.90.92.03"})});
            return ou({sem0103, el({"3.3.90.92.34"})});
        }
        if (!atual) {
            if (codigo == 13) return e({el({"3.1.__.91"}), fonte(naoVinculadas, true)});
            return ou({e({el({"3.1.__.92"}), QStringLiteral("NOT ") + el({"3.1.90.92.01", "3.1.90.92.03"})}), el({"3.3.90.92.34"})});
        }
        return ou({e({el({"3.1.__." + n}), fonte({"800", "801", "803", "604", "605"}, true)}),
                   e({el({"3.3.90." + n + ".34"}), fonte({"604", "605"}, true)}),
                   e({el({"3.1.__." + n}), fonte(naoVinculadas, true), Tipo8, comp(CompProprio)})});
    }
    case 15: return filtro15(ctx, atual, semFiltro);
    case 26:
    case 27:
        // Sources 604 and 605 are looked up in the current base alone. For the prior year's months
        // the condition is the one that selects nothing by a 3.x code.
        if (ano < 2024 || !atual) return Nada;
        return e({el({"3.1", "3.3.__.34", "3.3.90.91.34", "3.3.90.92.34"}), fonte({codigo == 26 ? QStringLiteral("604") : QStringLiteral("605")}, false)});
    case 28: return Nada;
    default: return {};
    }
}

Consulta TDmMontaAnexoRgf1::GetFiltro(const ContextoRgf1 &ctx, int codigo, bool atual, int mes, const QString &operador)
{
    // The operator goes into the SQL text and cannot be bound as a parameter, so anything but
    // these two is refused.
    if (operador != u"<=" && operador != u">=") throw ErroApp(QStringLiteral("Operador de mês inválido: %1").arg(operador));
    Consulta q;
    // The accounting entries have no DESPES or DESDIS, so the entity filter, written for alias C,
    // is moved to D, the entity table joined here. This branch gives no "RE" row.
    if (codigo == 25) {
        // Personnel expenditure not executed through the budget: the accounting entries.
        QString f = QStringLiteral(
            "SELECT right('00' || EXTRACT(MONTH FROM A.DATAE), 2) AS MES, CAST(SUM(A.CREDI - A.DEBIT) AS NUMERIC(14,2)) AS VALORMES "
            "FROM CONDIA_TCE A JOIN CONPLA_TCE P ON P.BALCO = A.BALCO JOIN TABEMPRESA D ON D.EMPRESA = A.UG "
            "WHERE A.BALCO LIKE '86331%' AND EXTRACT(MONTH FROM A.DATAE) %1 ?%2%3 GROUP BY 1 ORDER BY 1")
                        .arg(operador, QString(ctx.filtroEntidade).replace(QStringLiteral("C.EMPRESA"), QStringLiteral("D.EMPRESA")),
                             ctx.ano >= 2024 ? QStringLiteral(" AND A.IE >= 4 AND A.IE <= 32") : QString());
        q.sql = f;
        q.parametros = {mes};
        return q;
    }
    QString extra;
    bool semFiltro = false;
    const QString elemento = filtroElemento(ctx, codigo, atual, &extra, &semFiltro);
    const QString entidade = semFiltro ? QString() : ctx.filtroEntidade;
    const QString adicional = extra.isEmpty() ? QString() : QStringLiteral(" AND ") + extra;
    // All the pieces go in through a single arg() call, which does not scan inserted text again.
    // With chained calls, a percent sign from a LIKE pattern followed by a digit could be taken
    // for a placeholder.
    const QString mensal = QStringLiteral(
        "SELECT right('00' || EXTRACT(MONTH FROM A.DATAE), 2) AS MES, CAST(SUM(A.VADEM) AS NUMERIC(14,2)) AS VALORMES "
        "FROM VIEWLIQ A JOIN DESPES B ON B.PKEMP = A.PKEMP JOIN DESDIS C ON C.FICHA = B.FICHA JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
        "WHERE C.EXTRA = 'N' AND %1 AND EXTRACT(MONTH FROM A.DATAE) %2 ?%3%4 GROUP BY 1")
                               .arg(elemento, operador, entidade, adicional);
    // Unpaid, not processed commitments of the period: committed in its year minus liquidated
    // in that year (from 2021 leaving out commitments of the year before).
    const bool dezembro = ctx.mes == 12;
    // For a December report the commitments are those of the year itself, with EXTRA 'N'. For any
    // other month they are the previous year's, read with EXTRA 'S': April 2024 gives 2023 and
    // 'S', December 2024 gives 2024 and 'N'.
    const int anoRe = dezembro ? ctx.ano : ctx.ano - 1;
    const QString extraRe = dezembro ? QStringLiteral("N") : QStringLiteral("S");
    const QString semAnterior = ctx.ano >= 2021 ? QStringLiteral(" AND EXTRACT(YEAR FROM B.DATAE) <> ?") : QString();
    const QString re = QStringLiteral(
        "SELECT CAST('RE' AS VARCHAR(2)), CAST("
        "COALESCE((SELECT SUM(B.VADEM) FROM DESPES B JOIN DESDIS C ON C.FICHA = B.FICHA JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
        "WHERE C.EXTRA = ? AND EXTRACT(YEAR FROM B.DATAE) = ? AND %1%2), 0) - "
        "COALESCE((SELECT SUM(A.VADEM) FROM VIEWLIQ A JOIN DESPES B ON B.PKEMP = A.PKEMP JOIN DESDIS C ON C.FICHA = B.FICHA "
        "JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA WHERE C.EXTRA = ? AND EXTRACT(YEAR FROM A.DATAE) = ?%3 AND %1%2), 0) "
        "AS NUMERIC(14,2)) FROM RDB$DATABASE")
                           .arg(elemento, entidade, semAnterior);
    q.sql = mensal + QStringLiteral(" UNION ALL ") + re + QStringLiteral(" ORDER BY 1");
    // The values must follow the question marks in the text: the month, then mark and year for the
    // committed sum, then mark and year for the liquidated sum. The excluded year exists only from
    // 2021 and comes last, because its condition closes the second subquery.
    q.parametros = {mes, extraRe, anoRe, extraRe, anoRe};
    if (ctx.ano >= 2021) q.parametros << anoRe - 1;
    return q;
}

void TDmMontaAnexoRgf1::SetSomaLinhas(QList<LinhaAnexo> &l, int ano)
{
    if (ano >= 2024) {
        somaLinhas(l, 2, {3, 4});
        somaLinhas(l, 6, {7, 8});
        somaLinhas(l, 1, {2, 6, 10, 25});
        somaLinhas(l, 11, {12, 13, 14, 15, 26, 27, 28});
    } else {
        somaLinhas(l, 2, {3, 4, 5});
        somaLinhas(l, 6, {7, 8, 9});
        somaLinhas(l, 1, ano >= 2021 ? QList<int>{2, 6, 10, 25} : QList<int>{2, 6, 10});
        somaLinhas(l, 11, {12, 13, 14, 15});
    }
    somaLinhas(l, 16, {1, -11});
}

QString TDmMontaAnexoRgf1::CADDESPESA(int codigo, const QString &layout, int ano)
{
    Q_UNUSED(layout);
    if (ano >= 2021 && ano <= 2024) {
        switch (codigo) {
        case 6: return QStringLiteral("6");
        case 15: return QStringLiteral("7,8");
        case 16: return QStringLiteral("6");
        case 28: return QStringLiteral("25");
        default: break;
        }
    }
    return QString::number(codigo);
}

Limites limitesDoGrupo(const ContextoRgf1 &ctx)
{
    // Raw amounts have four decimals, so one tenth of a point is 1000 raw units: 600 becomes
    // 600000, which is 60.0000 percent.
    auto pct = [](int decimos) { return Currency::fromRaw(qint64(decimos) * 1000); };   // tenths of a point
    // The legislative test comes first because a chamber reporting as group C must get 6 percent
    // and not the consolidated 60. In each set the second and third figures are 95 and 90 percent
    // of the first: 54 gives 51.3 and 48.6.
    if (ctx.legislativo()) return {pct(60), pct(57), pct(54)};
    if (ctx.grupo == u"C") return {pct(600), pct(570), pct(540)};
    return {pct(540), pct(513), pct(486)};
}

// Validates the parameters and completes the context in a fixed order: unit type and client type
// must be known before legislativo() can choose the entity filter. Every problem found here is
// thrown, so an object that exists has a month from 1 to 12 and a group other than "R".
TDM_RGF_ANEXO1::TDM_RGF_ANEXO1(Tdm &dm, const ParametrosRgf1 &p) : m_dm(dm), m_p(p)
{
    bool ok = false;
    m_ctx.ano = dm.Mexer.trimmed().toInt(&ok);
    if (!ok) throw ErroApp(QStringLiteral("Exercício do cliente inválido: \"%1\".").arg(dm.Mexer));
    QString mes = m_p.mes;
    // A consortium period takes precedence over the month and is reduced to its last month. The
    // monthly text is then ignored.
    if (!m_p.periodoConsorcio.isEmpty()) {
        mes = catalogo::ultimoMesDoPeriodo(m_p.periodoConsorcio);
        if (mes.isEmpty()) throw ErroApp(QStringLiteral("Especifique o Quadrimestre!"));
    }
    m_ctx.mes = mes.toInt(&ok);
    if (!ok || m_ctx.mes < 1 || m_ctx.mes > 12) throw ErroApp(QStringLiteral("Especifique o Mês!"));
    m_ctx.grupo = catalogo::letraDoGrupo(m_p.grupo);
    if (m_ctx.grupo == u"R") throw ErroApp(QStringLiteral("O demonstrativo da despesa com pessoal não é emitido para o RPPS."));
    m_ctx.unidade = m_p.unidade;
    Conexao &c = dm.conexao();
    if (m_ctx.grupo == u"UG") {
        // An invalid result means that no entity has this code, so the missing unit is reported
        // here before any expenditure is read.
        const QVariant t = c.escalar(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = ?"), {m_ctx.unidade});
        if (!t.isValid()) throw ErroApp(QStringLiteral("Especifique uma Unidade Gestora!"));
        m_ctx.tipoUnidade = t.toInt();
    }
    m_ctx.clienteLegislativo =
        c.escalar(QStringLiteral("SELECT T.TIPO FROM CADCLI C JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA")).toInt() == TipoLegislativo;
    // The unit test must come first, as a legislative unit also satisfies legislativo() and would
    // otherwise be widened to all type 2 entities. The unit number is written into the text, so
    // the parameter list in GetFiltro stays the same for every group. A consolidated report of a
    // client that is not a chamber gets no filter.
    if (m_ctx.grupo == u"UG") m_ctx.filtroEntidade = QStringLiteral(" AND C.EMPRESA = %1 ").arg(m_ctx.unidade);
    else if (m_ctx.legislativo()) m_ctx.filtroEntidade = QStringLiteral(" AND C.EMPRESA in (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO = 2) ");
    else if (m_ctx.grupo == u"E") m_ctx.filtroEntidade = QStringLiteral(" AND C.EMPRESA not in (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO = 2) ");
    m_nomeEntidade = nomeGrupo(c, m_p.grupo, m_ctx.unidade);
}

// Fills m_linhas from start to end: checks that the needed sources exist, loads each "SQL" line,
// adds the typed values, then the subtotals, and finally revenue and limits. The checks come first
// so that a missing base or missing typed values stop the run before any line is built.
void TDM_RGF_ANEXO1::CALCULA_ANEXO_RGF1()
{
    Conexao &c = m_dm.conexao();
    const int ano = m_ctx.ano, mes = m_ctx.mes;
    // Saved rows are keyed by unit number for a single unit and by group letter otherwise. The
    // condition and its value must change together.
    const QString filtroSalvo = m_ctx.grupo == u"UG" ? QStringLiteral(" AND ENTIDADE = ?") : QStringLiteral(" AND TIPO_ENTIDADE = ?");
    const QVariant valorSalvo = m_ctx.grupo == u"UG" ? QVariant(QString::number(m_ctx.unidade)) : QVariant(m_ctx.grupo);

    // A December window lies wholly within the current year, so the prior base is not needed and
    // not looked for.
    m_anteriorDisponivel = mes == 12 || baseAnteriorDisponivel(m_dm);
    const bool digitado = digitaExercicioAnterior(c) == u"S";
    if (!m_anteriorDisponivel) {
        const QVariant existe = c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM ANEXO_RGF_01 WHERE ANO = ? AND LAYOUT_STN = 'S'") + filtroSalvo,
                                          {ano - 1, valorSalvo});
        if (!existe.isValid())
            throw ErroApp(QStringLiteral("A base de %1, bem como os valores digitados não foram encontrados. Por favor, digite os valores do ano "
                                         "anterior na aba Digitação -> Digitação para Preenchimento de Dados do Exercício Anterior.")
                              .arg(ano - 1));
    }
    // Saved values replace the prior base when that base is missing or when the user has chosen
    // typed values. transferencias follows the same choice, which keeps expenditure and revenue on
    // the same source.
    m_usaSalvo = mes != 12 && (!m_anteriorDisponivel || digitado);
    if (m_ctx.clienteLegislativo) {
        const QVariant digitada = c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM ANEXO_RREO_03 WHERE ANO = ? AND COALESCE(TIPO_RELATORIO, '') <> 'TRANSF'"), {ano});
        if (!digitada.isValid())
            throw ErroApp(QStringLiteral("Não Foram encontrados os valores digitados da RCL para a Camara.\r Por favor, digite os valores na aba Digitação -> "
                                         "Digitação para Preenchimento de Dados do Exercício Anterior."));
    }
    const QVariant importado = c.escalar(QStringLiteral("SELECT FIRST 1 IMPORTADO FROM PARAMSTN"));
    m_importado = texto(importado).trimmed() == u"S" && (m_ctx.grupo == u"C" || m_ctx.grupo == u"L");

    m_linhas = TDmMontaAnexoRgf1::SetLinhasRelatorio(ano);
    // Adds up all matching rows month by month, so several saved rows for one code accumulate and
    // no row at all gives twelve zeros.
    auto salvo = [&](const QString &tabela, int codigo, const QString &condicao, const QVariantList &p) {
        std::array<Currency, 12> r{};
        QSqlQuery q = c.executa(QStringLiteral("SELECT MES1, MES2, MES3, MES4, MES5, MES6, MES7, MES8, MES9, MES10, MES11, MES12 FROM %1 "
                                               "WHERE CODIGO = ?%2")
                                    .arg(tabela, condicao),
                                QVariantList{codigo} + p);
        while (proxima(q))
            for (int k = 0; k < 12; ++k) r[k] += valorMoeda(q.value(k), 2);
        return r;
    };
    for (LinhaAnexo &l : m_linhas) {
        if (l.filtro == u"MES") {
            for (int k = 0; k < 12; ++k) l.mes[k] = Currency::fromInt(rotuloColuna(k, mes, ano));
            continue;
        }
        if (l.filtro != u"SQL") continue;
        // Reads January to the reference month from the current base. The "RE" row goes to rnproc
        // and not into a month column, and is added only when the total personnel expenditure is
        // worked out.
        const ValoresMes atual = valoresDaConsulta(c, TDmMontaAnexoRgf1::GetFiltro(m_ctx, l.codigo, true, mes, QStringLiteral("<=")));
        l.rnproc = atual.value(QStringLiteral("RE")).arredonda(2);
        preencheAtual(l, atual, mes);
        if (mes < 12) {
            if (m_usaSalvo) {
                preencheAnteriorSalvo(l, salvo(QStringLiteral("ANEXO_RGF_01"), l.codigo,
                                               QStringLiteral(" AND ANO = ? AND LAYOUT_STN = 'S'") + filtroSalvo, {ano - 1, valorSalvo}),
                                      mes);
            } else {
                // The months after the reference month come from the prior year: for April, May to
                // December. Together with January to April they make up twelve months.
                preencheAnterior(l, valoresDaConsulta(m_dm.conexaoAnt(), TDmMontaAnexoRgf1::GetFiltro(m_ctx, l.codigo, false, mes + 1, QStringLiteral(">="))), mes);
                if (m_importado) {
                    const auto leg = salvo(QStringLiteral("ANEXO_RGF_01"), l.codigo, QStringLiteral(" AND ANO = ? AND LAYOUT_STN = 'S' AND TIPO_ENTIDADE = 'L'"), {ano - 1});
                    // Columns run from oldest to newest, the prior year first. For April, k = 0
                    // adds December (leg[11]) to column 7 and k = 7 adds May (leg[4]) to column 0;
                    // columns 8 to 11 belong to the current year and are not touched.
                    for (int k = 0; k < 12 - mes; ++k) l.mes[11 - mes - k] += leg[11 - k];
                }
            }
        }
        for (Currency &v : l.mes) v = v.arredonda(2);
        if (ano >= 2024 && l.codigo == 27)
            for (Currency &v : l.mes) v = v.multiplica(Currency::fromRaw(9000)).arredonda(2);
        l.somaTotal();
    }
    // The council's executed values typed apart (from 2022).
    if (m_ctx.legislativo() && ano > 2021) {
        for (int codigo : {7, 8, 15}) {
            const int i = indiceLinha(m_linhas, codigo);
            if (i < 0) continue;
            for (const QString &cod : TDmMontaAnexoRgf1::CADDESPESA(codigo, QStringLiteral("S"), ano).split(u',')) {
                const auto v = salvo(QStringLiteral("ANEXO_RGF_01_EXECUTADA"), cod.toInt(), QStringLiteral(" AND LAYOUT_STN = 'S'") + filtroSalvo, {valorSalvo});
                for (int k = 0; k < 12; ++k) m_linhas[i].mes[k] += v[k];
            }
            m_linhas[i].somaTotal();
        }
    }
    TDmMontaAnexoRgf1::SetSomaLinhas(m_linhas, ano);
    calculaReceita();
}

// Sums the transfers with the given complement prefix over the same twelve months as the
// expenditure. `codigoAnexo3` matters only when the prior year's part is taken from the saved
// revenue annex.
Currency TDM_RGF_ANEXO1::transferencias(const QString &complemento, int codigoAnexo3, bool)
{
    const int mes = m_ctx.mes, ano = m_ctx.ano;
    // A receipt counts by its own revenue code or by that of the revenue it deducts from; the left
    // join keeps receipts without such a link. The first arg() call fills placeholders 1 and 2,
    // and the operator in 3 is filled separately for each base.
    const QString sql = QStringLiteral(
        "SELECT COALESCE(SUM(Z.VAREC), 0) FROM RECEIT Z JOIN RECDIS R ON R.FICHA = Z.FICHA LEFT JOIN RECDIS T ON T.FICHA = Z.FICHADEDUZ "
        "WHERE (R.CODRE LIKE '%1' OR T.CODRE LIKE '%1') AND COALESCE(R.COMPFR_STN, '') LIKE '%2%' AND EXTRACT(MONTH FROM Z.DTLAN) %3 ?")
                            .arg(ano == 2019 ? QStringLiteral("1718.08%") : QStringLiteral("171%"), complemento);
    Currency t = valorMoeda(m_dm.conexao().escalar(sql.arg(QStringLiteral("<=")), {mes}), 2);
    if (mes < 12) {
        if (m_anteriorDisponivel && !m_usaSalvo) {
            t += valorMoeda(m_dm.conexaoAnt().escalar(sql.arg(QStringLiteral(">=")), {mes + 1}), 2);
        } else {
            // The prior year's months from the saved revenue annex's columns.
            QSqlQuery q = m_dm.conexao().executa(QStringLiteral("SELECT FIRST 1 MES1, MES2, MES3, MES4, MES5, MES6, MES7, MES8, MES9, MES10, MES11, MES12 "
                                                                "FROM ANEXO_RREO_03 WHERE CODIGO = ? AND ANO = ? AND LAYOUT_STN = 'S' AND ")
                                                     + CondicaoSemTransferencias + QStringLiteral(" ORDER BY MES DESC"),
                                                 {codigoAnexo3, ano - 1});
            // Takes the last 12 - mes columns: for April, MES12 back to MES5. Without a saved row
            // the prior year's part adds nothing.
            if (proxima(q))
                for (int k = 0; k < 12 - mes; ++k) t += valorMoeda(q.value(11 - k), 2);
        }
    }
    return t.arredonda(2);
}

void TDM_RGF_ANEXO1::calculaReceita()
{
    Conexao &c = m_dm.conexao();
    const int ano = m_ctx.ano;
    // The revenue annex is looked up by a two-digit month, "04" for April, while the column name
    // MES4 further down uses the plain number.
    const QString mes = QStringLiteral("%1").arg(m_ctx.mes, 2, 10, QLatin1Char('0'));
    auto totalLinha = [&](int codigo) {
        return valorMoeda(c.escalar(QStringLiteral("SELECT FIRST 1 TOTAL FROM ANEXO_RREO_03 WHERE MES = ? AND ANO = ? AND LAYOUT_STN = 'S' AND CODIGO = ? AND ")
                                        + CondicaoSemTransferencias,
                                    {mes, ano, codigo}),
                          2);
    };
    Currency receita, individuais, bancada, agentes;
    if (m_ctx.clienteLegislativo) {
        // A chamber types its revenue and transfers.
        receita = valorMoeda(c.escalar(QStringLiteral("SELECT FIRST 1 MES%1 FROM ANEXO_RREO_03 WHERE ANO = ? AND CODIGO = 1 AND COALESCE(TIPO_RELATORIO, '') <> 'TRANSF'")
                                           .arg(m_ctx.mes),
                                       {ano}),
                             2);
        auto tipado = [&](const char *tipo) {
            return valorMoeda(c.escalar(QStringLiteral("SELECT COALESCE(SUM(TOTAL), 0) FROM ANEXO_RREO_03 WHERE ANO = ? AND MES = ? AND TIPO_RELATORIO = ?"),
                                        {ano, mes, QString::fromLatin1(tipo)}),
                              2);
        };
        individuais = tipado("TRANSF");
        bancada = tipado("TRANSF_BANCADA");
        agentes = tipado("TRANSF_AGENTE");
    } else {
        // If the saved annex has no positive revenue for the month, it is calculated now and the
        // total read again below. Should that fail, the error is reported and the method returns,
        // leaving the expenditure lines as computed.
        if (totalLinha(29) <= Currency()) {
            try {
                ParametrosAnexo3 p;
                p.mes = m_ctx.mes;
                TDM_RREO_ANEXO3(m_dm, p).CALCULA_ANEXO3(false);
            } catch (const std::exception &e) {
                // The expense lines stand; revenue and limits stay at zero.
                AppException(e);
                return;
            }
        }
        receita = totalLinha(29);
        individuais = transferencias(QStringLiteral("3110"), 30, true);
        bancada = transferencias(QStringLiteral("3120"), 32, true);
        if (ano >= 2023) agentes = totalLinha(35);
    }
    auto linha = [&](int codigo) -> LinhaAnexo * {
        const int i = indiceLinha(m_linhas, codigo);
        return i < 0 ? nullptr : &m_linhas[i];
    };
    const bool de2019 = ano == 2019;
    if (auto *l = linha(17)) l->valor = receita.arredonda(2);
    if (auto *l = linha(18)) l->valor = individuais;
    Currency ajustada = receita - individuais;
    // In 2019 code 19 is the adjusted revenue itself, so the second deduction may be neither
    // written there nor subtracted.
    if (!de2019) {
        if (auto *l = linha(19)) l->valor = bancada;
        ajustada -= bancada;
        if (ano >= 2024) {
            if (auto *l = linha(29)) l->valor = agentes;
            if (auto *l = linha(30)) l->valor = Currency();
            ajustada -= agentes;
        }
    }
    ajustada = ajustada.arredonda(2);
    // The lines after the adjusted revenue follow in a fixed order: expenditure total, maximum,
    // prudential and alert limit. That makes 20 to 23 in 2019 and 21 to 24 later, which is why
    // they are addressed by offset.
    const int cAjustada = de2019 ? 19 : 20;
    if (auto *l = linha(cAjustada)) l->valor = ajustada;
    const Limites lim = limitesDoGrupo(m_ctx);
    const LinhaAnexo *liquida = linha(16);
    // Without adjusted revenue there is nothing to take a percentage of, so the line is left as it
    // was. Otherwise the total is the twelve months of net expenditure plus the unpaid commitments
    // in rnproc.
    if (auto *l = linha(cAjustada + 1); l && !ajustada.isZero() && liquida) {
        l->valor = (liquida->total + liquida->rnproc).arredonda(2);
        l->perc1 = Currency::percentual(l->valor, ajustada, 2);
    }
    // With adjusted revenue of 1,000,000.00 and the executive's 54 percent, the maximum is
    // 540,000.00. The prudential limit is 95 percent of that, 513,000.00, and the alert limit 90
    // percent, 486,000.00. Both start from the rounded maximum, so the printed figures agree with
    // each other.
    if (auto *l = linha(cAjustada + 2)) {
        l->valor = ajustada.multiplica(lim.maximo).divide(Currency::fromInt(100)).arredonda(2);
        l->perc1 = lim.maximo;
        const Currency maximo = l->valor;
        if (auto *p = linha(cAjustada + 3)) {
            p->valor = (maximo * 95).divide(Currency::fromInt(100)).arredonda(2);
            p->perc1 = lim.prudencial;
        }
        if (auto *a = linha(cAjustada + 4)) {
            a->valor = (maximo * 90).divide(Currency::fromInt(100)).arredonda(2);
            a->perc1 = lim.alerta;
        }
    }
}

// Only lays out what CALCULA_ANEXO_RGF1 left in m_linhas, splitting the lines into three sections
// while keeping their order. Expenditure lines print `total`; revenue and limit lines print
// `valor`.
rel::Relatorio TDM_RGF_ANEXO1::monta() const
{
    rel::DadosCabecalho d;
    d.titulo = Titulo;
    d.entidade = m_nomeEntidade;
    d.periodo = QStringLiteral("Mês de Referência ") + nomeMes(m_ctx.mes);
    d.brasao = brasao(m_dm);
    QList<LinhaImpressa> despesas, receita, limites;
    const int ajustada = m_ctx.ano == 2019 ? 19 : 20;
    for (const LinhaAnexo &l : m_linhas) {
        if (l.codigo <= 0) continue;
        if (l.tipoRelatorio == u"DESPESA") {
            const bool negrito = l.codigo == 1 || l.codigo == 2 || l.codigo == 11 || l.codigo == 16;
            despesas << LinhaImpressa{l.descricao, l.total, {}, negrito};
        } else if (l.codigo < ajustada + 1 || l.codigo >= 29) {
            // Codes up to the adjusted revenue belong here, and so do 29 and 30, the deductions
            // added in 2024. Without the second test those two would land among the limits.
            receita << LinhaImpressa{l.descricao, l.valor, {}, l.codigo == 17 || l.codigo == ajustada};
        } else {
            limites << LinhaImpressa{l.descricao, l.valor, l.perc1, l.codigo == ajustada + 1};
        }
    }
    rel::Relatorio r = relatorioLC101(d);
    r.secoes << secaoLinhas(QStringLiteral("DESPESA COM PESSOAL"), {QStringLiteral("Descrição"), QStringLiteral("Valor Contábil")}, despesas)
             << secaoLinhas(QStringLiteral("RECEITA CORRENTE LÍQUIDA"), {QStringLiteral("Descrição"), QStringLiteral("Valor")}, receita)
             << secaoLinhas(QStringLiteral("LIMITES"), {QStringLiteral("Descrição"), QStringLiteral("Valor Contábil"), QStringLiteral("%")}, limites);
    return r;
}

} // namespace lc101
