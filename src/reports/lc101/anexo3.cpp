/*
 * Computes the net current revenue statement for the twelve months ending at a reference month,
 * stores it and turns it into a printable report. The year picks a set of lines. Lines marked SQL
 * are filled from revenue queries on the current base and, for the months before January, from the
 * prior-year base or from saved rows, while lines marked SOMA are added up from other lines
 * afterwards. The codes each line selects are kept apart from the line texts and joined to them by
 * the line's code, so both tables and the sums must agree for every year. CALCULA_ANEXO3 fills
 * m_linhas, which salva and monta read, so it has to run before monta.
 */
#include "anexo3.h"
#include "cabecalho.h"
#include "conexao.h"
#include "erros.h"
#include "layoutlc101.h"
#include "tdm.h"
#include <QSqlQuery>

namespace lc101 {

const QString TDM_RREO_ANEXO3::Titulo = QStringLiteral("MODELO 1 - DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA");

namespace {

// filtro decides how a line gets its values: "SQL" through its own query, "SOMA" through
// SetSomaLinhas, and "MES" for the row that holds column labels instead of money.
struct Def {
    int codigo;
    const char *filtro;
    QString descricao;
};

// The order of this list is the order of the report, not that of the codes: 34 stands before 28,
// and 35 and 36 before 33. The leading spaces of a description are data as well, because
// SetLinhasRelatorio reads the print level from them.
QList<Def> defs2024()
{
    return {
        {1, "SOMA", QStringLiteral("RECEITAS CORRENTES (I) ")},
        {2, "SOMA", QStringLiteral("  Impostos, Taxas e Contribuições de Melhoria ")},
        {3, "SQL", QStringLiteral("    IPTU ")},
        {4, "SQL", QStringLiteral("    ISS ")},
        {5, "SQL", QStringLiteral("    ITBI ")},
        {6, "SQL", QStringLiteral("    IRRF ")},
        {7, "SQL", QStringLiteral("    Outros Impostos, Taxas e Contribuições de Melhoria ")},
        {8, "SQL", QStringLiteral("  Contribuições ")},
        {9, "SOMA", QStringLiteral("  Receita Patrimonial ")},
        {10, "SQL", QStringLiteral("    Rendimentos de Aplicação Financeira ")},
        {11, "SQL", QStringLiteral("    Outras Receitas Patrimoniais ")},
        {12, "SQL", QStringLiteral("  Receita Agropecuária ")},
        {13, "SQL", QStringLiteral("  Receita Industrial ")},
        {14, "SQL", QStringLiteral("  Receita de Serviços ")},
        {15, "SOMA", QStringLiteral("  Transferências Correntes ")},
        {16, "SQL", QStringLiteral("    Cota-Parte do FPM ")},
        {17, "SQL", QStringLiteral("    Cota-Parte do ICMS ")},
        {18, "SQL", QStringLiteral("    Cota-Parte do IPVA ")},
        {19, "SQL", QStringLiteral("    Cota-Parte do ITR ")},
        {21, "SQL", QStringLiteral("    Transferências da LC 61/1989 ")},
        {22, "SQL", QStringLiteral("    Transferencias do FUNDEB ")},
        {23, "SQL", QStringLiteral("    Outras Transferências Correntes ")},
        {24, "SQL", QStringLiteral("  Outras Receitas Correntes ")},
        {25, "SOMA", QStringLiteral("DEDUÇÕES (II) ")},
        {26, "SQL", QStringLiteral("  Contribuição do Servidor para o Plano de Previdência ")},
        {27, "SQL", QStringLiteral("  Compensação Financeira entre Regimes de Previdência ")},
        {34, "SQL", QStringLiteral("  Rendimentos de Aplicações de Recursos Previdenciários ")},
        {28, "SQL", QStringLiteral("  Dedução de Receita para Formação do Fundeb ")},
        {29, "SOMA", QStringLiteral("RECEITA CORRENTE LÍQUIDA (III) = (I - II) ")},
        {30, "SQL", QStringLiteral("( - ) Transferências obrigatórias da União relativas às emendas individuais (art. 166-A, § 1º, da CF) (IV) ")},
        {31, "SOMA", QStringLiteral("RECEITA CORRENTE LÍQUIDA AJUSTADA PARA PARA CÁLCULO DOS LIMITES DE ENDIVIDAMENTO (V) = (III - IV) ")},
        {32, "SQL", QStringLiteral("( - ) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16, da CF) (VI) ")},
        {35, "SQL", QStringLiteral("( - ) Transferências obrigatórias da União relativas à remuneração dos agentes comunitários de saúde e de combate às endemias (CF, art. 198, § 11) (VII) ")},
        {36, "SQL", QStringLiteral("( - ) Outras Deduções Constitucionais ou Legais (VIII) ")},
        {33, "SOMA", QStringLiteral("RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (IX) = (V - VI - VII - VIII) ")},
        {0, "MES", QStringLiteral("MESES")},
    };
}

// Derives the other years from the 2024 list by rewording, dropping and inserting lines. A line
// dropped or added here needs the same year limit in SetSomaLinhas, or a total would name a line
// the year does not have.
QList<Def> defsAno(int ano)
{
    QList<Def> d = defs2024();
    if (ano == 2024) return d;
    QList<Def> r;
    for (Def x : d) {
        x.descricao.replace(QStringLiteral("Cota-Parte"), QStringLiteral("Cota Parte"));
        // Trimming takes off the trailing space too, so the two leading spaces are put back to
        // keep the line at print level 2.
        if (x.codigo == 2 || x.codigo == 9) x.descricao = x.descricao.trimmed().prepend(QStringLiteral("  "));
        if (x.codigo == 11) x.descricao += u' ';
        if (x.codigo == 29 && ano <= 2023) x.descricao = QStringLiteral("RECEITA CORRENTE LÍQUIDA (I)-(II) ");
        if (x.codigo == 33)
            x.descricao = QStringLiteral("RECEITA CORRENTE LÍQUIDA AJUSTADA PARA CÁLCULO DOS LIMITES DA DESPESA COM PESSOAL (VII) = (V - VI) ");
        if (x.codigo == 32 && ano == 2023)
            x.descricao = QStringLiteral("( - ) Transferências obrigatórias da União relativas às emendas de bancada (art. 166, § 16, da CF) e ao "
                                         "vencimento dos agentes comunitários de saúde e de combate às endemias (CF, art. 198, § 11) (VI)");
        if (x.codigo == 35 || x.codigo == 36) continue;
        if (x.codigo == 34 && ano < 2022) continue;
        if (ano == 2019 && (x.codigo >= 30 && x.codigo <= 36)) continue;
        r << x;
        if (x.codigo == 19) r << Def{20, "SQL", QStringLiteral("    Transferências da LC 87/1996 ")};
    }
    return r;
}

// The classification in force through 2022.
CodigosLinha codigosAte2022(int ano, int codigo)
{
    // The line's selection starts empty and stays so for SOMA codes, which fall to the default
    // branch. In extra, %1 stands for the table alias, which condicaoCodigos fills in.
    CodigosLinha c;
    const QStringList l10 = ano <= 2021 ? QStringList{"1321.00.1", "1321.00.2", "1321.00.3", "1321.00.4", "1321.00.5", "1329.00.1", "1321", "1329"}
                                        : QStringList{"1321.00.1", "1321.00.2", "1321.00.3", "1321.00.4", "1321.00.5", "1329.00.1"};
    const QStringList transf{"1718.01.2", "1718.01.3", "1718.01.4", "1728.01.1", "1728.01.2", "1718.01.5", "1718.06.1", "1728.01.3", "1718.09.1", "1758.01.1"};
    switch (codigo) {
    case 3: c.inclui = {"1118.01.1"}; break;
    case 4: c.inclui = {"1118.02.3", "1118.02.4"}; break;
    case 5: c.inclui = {"1118.01.4"}; break;
    case 6: c.inclui = {"1113.03.1", "1113.03.4"}; break;
    case 7: c.inclui = {"11"}; c.exclui = {"1118.01.1", "1118.02.3", "1118.02.4", "1118.01.4", "1113.03.1", "1113.03.4"}; break;
    case 8: c.inclui = {"12"}; c.exclui = {"1218.03", "1218.04"}; break;
    case 10: c.inclui = l10; if (ano <= 2021) c.exclui = {"1321.00.6.1"}; break;
    case 11: c.inclui = {"13"}; c.exclui = l10; break;
    case 12: c.inclui = {"14"}; break;
    case 13: c.inclui = {"15"}; break;
    case 14: c.inclui = {"16"}; break;
    case 16: c.inclui = {"1718.01.2", "1718.01.3", "1718.01.4"}; break;
    case 17: c.inclui = {"1728.01.1"}; break;
    case 18: c.inclui = {"1728.01.2"}; break;
    case 19: c.inclui = {"1718.01.5"}; break;
    case 20: c.inclui = {"1718.06.1"}; break;
    case 21: c.inclui = {"1728.01.3"}; break;
    case 22: c.inclui = {"1718.09.1", "1758.01.1"}; break;
    case 23: c.inclui = {"17"}; c.exclui = transf; break;
    case 24: c.inclui = {"19", "2___.__._.2", "2___.__._.4", "2___.__._.5", "2___.__._.6", "2___.__._.7", "2___.__._.8"}; break;
    // The codes alone are not enough here: the item must also belong to an entity whose TABEMPRESA
    // row has TIPO 8.
    case 26: c.inclui = {"1218.01", "1218.02"}; c.extra = QStringLiteral("EXISTS (SELECT 1 FROM TABEMPRESA T WHERE T.EMPRESA = %1.EMPRESA AND T.TIPO = 8)"); break;
    case 27: c.inclui = {"1990.03"}; break;
    case 28: break;   // selects nothing
    case 30:
        // In 2020 the code alone identifies these transfers; the other years take the whole group
        // 171 and narrow it by COMPFR_STN.
        if (ano == 2020) c.inclui = {"1718.08"};
        else { c.inclui = {"171"}; c.extra = QStringLiteral("%1.COMPFR_STN = '3110'"); }
        break;
    case 32: c.inclui = {"171"}; c.extra = QStringLiteral("%1.COMPFR_STN = '3120'"); break;
    case 34: c.inclui = {"1321.04"}; break;
    default: break;
    }
    return c;
}

CodigosLinha codigos2024(int codigo)
{
    CodigosLinha c;
    const QStringList l10{"1321.01", "1321.02", "1321.03", "1321.04", "1321.05", "1329.99"};
    switch (codigo) {
    case 3: c.inclui = {"1112.50"}; break;
    case 4: c.inclui = {"1114.51.1", "1114.51.2"}; break;
    case 5: c.inclui = {"1112.53"}; break;
    case 6: c.inclui = {"1113.03"}; break;
    case 7: c.inclui = {"11"}; c.exclui = {"1112.50", "1114.51.1", "1114.51.2", "1112.53.0", "1113.03"}; break;
    case 8: c.inclui = {"12"}; break;
    case 10: c.inclui = l10; break;
    case 11: c.inclui = {"13"}; c.exclui = l10; break;
    case 12: c.inclui = {"14"}; break;
    case 13: c.inclui = {"15"}; break;
    case 14: c.inclui = {"16"}; break;
    case 16: c.inclui = {"1711.51.1", "1711.51.2"}; break;
    case 17: c.inclui = {"1721.50"}; break;
    case 18: c.inclui = {"1721.51"}; break;
    case 19: c.inclui = {"1711.52"}; break;
    case 21: c.inclui = {"1721.52"}; break;
    case 22: c.inclui = {"1751.50", "1715"}; break;
    case 23:
        c.inclui = {"17"};
        c.exclui = {"1711.51.1", "1711.51.2", "1721.50", "1721.51", "1711.52", "1721.52", "1751.50", "1715"};
        break;
    case 24: c.inclui = {"19"}; break;
    case 26:
        c.inclui = {"1215.01", "1215.02", "1215.03", "1215.50", "1215.51"};
        c.extra = QStringLiteral("EXISTS (SELECT 1 FROM TABEMPRESA T WHERE T.EMPRESA = %1.EMPRESA AND T.TIPO = 8)");
        break;
    case 27: c.inclui = {"1999.03"}; break;
    // No codes are listed: the flag makes GetFiltro select the 95 and 97 items in their place.
    case 28: c.deducaoFundeb = true; break;
    case 30: c.inclui = {"171"}; c.extra = QStringLiteral("%1.COMPFR_STN = '3110'"); break;
    case 32: c.inclui = {"171"}; c.extra = QStringLiteral("%1.COMPFR_STN = '3120' AND COALESCE(%1.FONTE_STN, '') NOT LIKE '_.604%'"); break;
    case 34: c.inclui = {"1321.04"}; break;
    case 35: c.inclui = {"171"}; c.extra = QStringLiteral("%1.FONTE_STN LIKE '_.604%'"); break;
    case 36: break;   // nothing
    default: break;
    }
    return c;
}

QString condicaoCodigos(const QString &alias, const CodigosLinha &c)
{
    const QString col = alias + QStringLiteral(".CODRE");
    QString s = prefixos(col, c.inclui);
    if (!c.exclui.isEmpty()) s += QStringLiteral(" AND NOT ") + prefixos(col, c.exclui);
    if (!c.extra.isEmpty()) s += QStringLiteral(" AND ") + c.extra.arg(alias);
    return s;
}

} // namespace

// Gives the year's lines with no amounts yet. Outside 2019 to 2024 the list is empty, and salva
// then returns without touching the table.
QList<LinhaAnexo> TDmMontaAnexo3::SetLinhasRelatorio(int ano)
{
    QList<LinhaAnexo> r;
    if (ano < 2019 || ano > 2024) return r;
    int nivel = 0;
    for (const Def &d : defsAno(ano)) {
        LinhaAnexo l;
        l.codigo = d.codigo;
        l.filtro = QString::fromLatin1(d.filtro);
        l.descricao = d.descricao;
        l.tipoRelatorio = QStringLiteral("RECEITA");
        // The position in the list, counted from 1, is stored as NIVEL_1 and so records the report
        // order, which the codes do not give.
        l.nivel1 = ++nivel;
        const bool cabeca = l.codigo == 1 || l.codigo == 25 || l.codigo == 29 || l.codigo == 31 || l.codigo == 33;
        l.tipoImpressao = cabeca ? QStringLiteral("1") : d.descricao.startsWith(QStringLiteral("    ")) ? QStringLiteral("3") : QStringLiteral("2");
        r << l;
    }
    return r;
}

// Chooses the classification by year: the older one through 2022, the newer one in 2024 and a
// union of both in 2023. Years outside the range give nullopt, which GetFiltro turns into an empty
// selection.
std::optional<CodigosLinha> TDmMontaAnexo3::codigos(int ano, int codigo)
{
    if (ano < 2019 || ano > 2024) return std::nullopt;
    if (ano == 2024) return codigos2024(codigo);
    CodigosLinha c = codigosAte2022(ano, codigo);
    if (ano == 2023) {
        // Both classifications are accepted in 2023.
        const CodigosLinha n = codigos2024(codigo);
        for (const QString &x : n.inclui)
            if (!c.inclui.contains(x)) c.inclui << x;
        for (const QString &x : n.exclui)
            if (!c.exclui.contains(x)) c.exclui << x;
        // An exclusion of one classification must not drop a code the other one includes.
        QStringList exclui;
        for (const QString &x : c.exclui) {
            bool incluido = false;
            for (const QString &i : c.inclui) incluido = incluido || (x.startsWith(i) && x != i && i.size() > 2 && codigo != 7 && codigo != 11 && codigo != 23);
            if (!incluido) exclui << x;
        }
        c.exclui = exclui;
        if (codigo == 32) c.extra = QStringLiteral("%1.COMPFR_STN = '3120' AND %1.FONTE_STN LIKE '_.604%'");
        if (codigo == 27) c.inclui << QStringLiteral("1215.02") << QStringLiteral("1215.50") << QStringLiteral("1215.51");
        c.deducaoFundeb = n.deducaoFundeb;
    }
    return c;
}

Consulta TDmMontaAnexo3::GetFiltro(int ano, int codigo, bool atual, int mes, const QString &operador)
{
    // The operator becomes part of the SQL text and cannot be bound like the month, so just the
    // two the calculation uses are accepted.
    if (operador != u"<=" && operador != u">=") throw ErroApp(QStringLiteral("Operador de mês inválido: %1").arg(operador));
    const CodigosLinha c = codigos(ano, codigo).value_or(CodigosLinha{});
    const QString mesZ = QStringLiteral("EXTRACT(MONTH FROM Z.DTLAN) %1 ?").arg(operador);
    QStringList partes;
    QVariantList p;

    // 1. Collections of the line's items (the fund-formation deduction: the 95 and 97 items).
    const QString itens = c.deducaoFundeb ? QStringLiteral("(Y.CODRE LIKE '95%' OR Y.CODRE LIKE '97%')") : condicaoCodigos(QStringLiteral("Y"), c);
    partes << QStringLiteral(
                  "SELECT right('00' || EXTRACT(MONTH FROM Z.DTLAN), 2) AS MES, Z.VAREC AS VALOR, CAST(0 AS NUMERIC(18,2)) AS VALOR_DOTACAO "
                  "FROM RECEIT Z JOIN RECDIS Y ON Y.FICHA = Z.FICHA "
                  "WHERE Y.EXTRA = 'N' AND %1 AND %2")
                  .arg(itens, mesZ);
    p << mes;
    // 2. Collections of deduction items that deduct the line's revenue.
    if (!c.deducaoFundeb) {
        partes << QStringLiteral(
                      "SELECT right('00' || EXTRACT(MONTH FROM Z.DTLAN), 2), Z.VAREC, CAST(0 AS NUMERIC(18,2)) "
                      "FROM RECEIT Z JOIN RECDIS Y ON Y.FICHA = Z.FICHA JOIN RECDIS X ON X.FICHA = Z.FICHADEDUZ "
                      "WHERE Y.EXTRA = 'N' AND Y.CODRE LIKE '9%' AND Y.CODRE NOT LIKE '999%' AND Y.CODRE NOT LIKE '95%' "
                      "AND Y.CODRE NOT LIKE '97%' AND %1 AND %2")
                      .arg(condicaoCodigos(QStringLiteral("X"), c), mesZ);
        p << mes;
    }
    // The forecast is wanted for the current year alone; the prior-year call passes false and gets
    // collections only.
    if (atual) {
        // 3. The updated forecast of the line's items at the reference month.
        partes << QStringLiteral(
                      "SELECT CAST('' AS VARCHAR(2)), CAST(0 AS NUMERIC(18,2)), "
                      "COALESCE((SELECT SUM(O.TOTOR) FROM RECORC O WHERE O.FICHA = Y.FICHA), 0) "
                      "+ COALESCE((SELECT SUM(A.VALOR) FROM RECALP A WHERE A.FICHA = Y.FICHA AND EXTRACT(MONTH FROM A.DTLAN) <= ?), 0) "
                      "FROM RECDIS Y WHERE Y.EXTRA = 'N' AND %1")
                      .arg(itens);
        // Binds the limit on the RECALP changes, which is <= whatever operator was passed: at
        // month 5 the forecast is the TOTOR sum plus the changes from January to May.
        p << mes;
        // 4. The budgeted deductions of the line's revenue (from 2024).
        if (ano >= 2024 && !c.deducaoFundeb && !c.inclui.isEmpty()) {
            partes << QStringLiteral(
                          "SELECT CAST('' AS VARCHAR(2)), CAST(0 AS NUMERIC(18,2)), X.VALOR "
                          "FROM RECORC_DEDUCOES X JOIN RECDIS Y ON Y.CODRE = X.CODRE_REF "
                          "WHERE Y.CODRE LIKE '9%' AND Y.CODRE NOT LIKE '999%' AND Y.CODRE NOT LIKE '95%' AND Y.CODRE NOT LIKE '97%' "
                          "AND %1")
                          .arg(prefixos(QStringLiteral("X.CODRE"), c.inclui)
                               + (c.exclui.isEmpty() ? QString() : QStringLiteral(" AND NOT ") + prefixos(QStringLiteral("X.CODRE"), c.exclui)));
        }
    }
    Consulta q;
    // The column names used outside come from the first select of the union, so that one must stay
    // first with its aliases. UNION ALL is needed because a plain UNION would merge two
    // collections of the same month and amount into one.
    q.sql = QStringLiteral("SELECT MES, SUM(VALOR), SUM(VALOR_DOTACAO) FROM (%1) GROUP BY MES ORDER BY 1")
                .arg(partes.join(QStringLiteral(" UNION ALL ")));
    q.parametros = p;
    return q;
}

void TDmMontaAnexo3::SetSomaLinhas(QList<LinhaAnexo> &l, int ano)
{
    somaLinhas(l, 2, {3, 4, 5, 6, 7});
    somaLinhas(l, 9, {10, 11});
    if (ano >= 2024) somaLinhas(l, 15, {16, 17, 18, 19, 21, 22, 23});
    else somaLinhas(l, 15, {16, 17, 18, 19, 20, 21, 22, 23});
    somaLinhas(l, 1, {2, 8, 9, 12, 13, 14, 15, 24});
    if (ano >= 2022) somaLinhas(l, 25, {26, 27, 28, 34});
    else somaLinhas(l, 25, {26, 27, 28});
    somaLinhas(l, 29, {1, -25});
    if (ano >= 2020) {
        somaLinhas(l, 31, {29, -30});
        if (ano >= 2024) somaLinhas(l, 33, {31, -32, -35, -36});
        else somaLinhas(l, 33, {31, -32});
    }
}

// Settles the parameters so that the calculation need not test them again: a blank layout becomes
// "S" and a divisor other than 1 or 1000 becomes 1. A month outside 1 to 12, or a year in Mexer
// that is not a number, throws.
TDM_RREO_ANEXO3::TDM_RREO_ANEXO3(Tdm &dm, const ParametrosAnexo3 &p) : m_dm(dm), m_p(p)
{
    if (m_p.layout.trimmed().isEmpty()) m_p.layout = QStringLiteral("S");
    if (m_p.mes < 1 || m_p.mes > 12) throw ErroApp(QStringLiteral("Especifique o Mês!"));
    if (m_p.divisor != 1 && m_p.divisor != 1000) m_p.divisor = 1;
    bool ok = false;
    m_ano = dm.Mexer.trimmed().toInt(&ok);
    if (!ok) throw ErroApp(QStringLiteral("Exercício do cliente inválido: \"%1\".").arg(dm.Mexer));
}

// Fills the twelve months ending at the reference month. For month 5 that is January to May of the
// current year and June to December of the year before; for month 12 the current year covers them
// all and no prior data is read.
void TDM_RREO_ANEXO3::CALCULA_ANEXO3(bool naoSalva)
{
    Conexao &c = m_dm.conexao();
    const bool anterior = m_p.mes == 12 || baseAnteriorDisponivel(m_dm);
    const bool digitado = digitaExercicioAnterior(c) == u"S";
    // Saved rows take the place of the prior-year base when that base is not available or when the
    // setting asks for typed values.
    const bool usaSalvo = m_p.mes != 12 && (!anterior || digitado);
    // Checked before m_linhas is replaced, so a missing prior year stops the run with a message
    // and leaves the lines of an earlier calculation as they were.
    if (m_p.mes != 12 && !anterior) {
        const QVariant existe = c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM ANEXO_RREO_03 WHERE ANO = ? AND LAYOUT_STN = ? AND ")
                                              + CondicaoSemTransferencias,
                                          {m_ano - 1, m_p.layout});
        if (!existe.isValid())
            throw ErroApp(QStringLiteral("A base de %1, bem como os valores digitados não foram encontrados.\rPor favor, digite os valores do ano "
                                         "anterior DO ANEXO III na aba Digitação -> Digitação para Preenchimento de Dados do Exercício Anterior.")
                              .arg(m_ano - 1));
    }

    m_linhas = TDmMontaAnexo3::SetLinhasRelatorio(m_ano);
    const Currency divisor = Currency::fromInt(m_p.divisor);
    for (LinhaAnexo &l : m_linhas) {
        if (l.filtro == u"MES") {
            // This row carries the column labels as amounts. The continue keeps them from being
            // divided, rounded or totalled.
            for (int k = 0; k < 12; ++k) l.mes[k] = Currency::fromInt(rotuloColuna(k, m_p.mes, m_ano));
            continue;
        }
        if (l.filtro != u"SQL") continue;
        const ValoresMes atual = valoresDaConsulta(c, TDmMontaAnexo3::GetFiltro(m_ano, l.codigo, true, m_p.mes, QStringLiteral("<=")), 2);
        preencheAtual(l, atual, m_p.mes);
        // The forecast comes from the same result as the months, under its own key.
        l.dotAtual = atual.value(QStringLiteral("DOT:")).arredonda(2);
        if (m_p.mes < 12) {
            if (usaSalvo) {
                std::array<Currency, 12> salvo{};
                // The prior year may have rows saved for several reference months. Only the first
                // row is read, so the descending order picks the latest; salva writes the month
                // with two digits, which makes "12" sort after "09" even as text.
                QSqlQuery q = c.executa(QStringLiteral("SELECT MES1, MES2, MES3, MES4, MES5, MES6, MES7, MES8, MES9, MES10, MES11, MES12 "
                                                       "FROM ANEXO_RREO_03 WHERE CODIGO = ? AND ANO = ? AND LAYOUT_STN = ? AND ")
                                            + CondicaoSemTransferencias + QStringLiteral(" ORDER BY MES DESC"),
                                        {l.codigo, m_ano - 1, m_p.layout});
                // When no row exists for this code, the amounts stay as they were initialised and
                // the line is still calculated.
                if (proxima(q))
                    for (int k = 0; k < 12; ++k) salvo[k] = valorMoeda(q.value(k), 2);
                preencheAnteriorSalvo(l, salvo, m_p.mes);
            } else {
                // The query starts one month after the reference month, so the two years do not
                // overlap: for month 5 it asks for months from 6 on. It uses the item codes of the
                // current year, m_ano, on the prior-year base as well.
                preencheAnterior(l, valoresDaConsulta(m_dm.conexaoAnt(), TDmMontaAnexo3::GetFiltro(m_ano, l.codigo, false, m_p.mes + 1, QStringLiteral(">=")), 2),
                                 m_p.mes);
            }
        }
        for (Currency &v : l.mes) {
            if (m_p.divisor != 1) v = v.divide(divisor);
            // Rounding comes after the division and before somaTotal, so the total agrees with the
            // months as shown: with divisor 1000, 1234567.89 becomes 1234.57.
            v = v.arredonda(2);
            if (l.codigo == TDmMontaAnexo3::LinhaInvertida) v = -v;
        }
        l.somaTotal();
    }
    // Has to wait until the loop has filled all SQL lines, since the totals are built from their
    // final amounts.
    TDmMontaAnexo3::SetSomaLinhas(m_linhas, m_ano);
    if (!naoSalva) salva();
}

// Replaces the stored rows of this month, year and layout with m_linhas, the label row included.
// The delete comes first so that a second calculation does not double the rows, and the commit
// follows the last insert, so the new set becomes final as a whole.
void TDM_RREO_ANEXO3::salva()
{
    if (m_linhas.isEmpty()) return;
    Conexao &c = m_dm.conexao();
    const QString mes = QStringLiteral("%1").arg(m_p.mes, 2, 10, QLatin1Char('0'));
    Transacao t(c);
    c.executa(QStringLiteral("DELETE FROM ANEXO_RREO_03 WHERE MES = ? AND ANO = ? AND LAYOUT_STN = ? AND ") + CondicaoSemTransferencias,
              {mes, m_ano, m_p.layout});
    // The column list and the placeholders grow side by side and must match the values bound for
    // each line in number and order: 6 leading fields, 12 months and 7 closing fields make 25.
    QString colunas = QStringLiteral("NIVEL_1, NIVEL_2, NIVEL_3, CODIGO, MES, DESCRICAO");
    QString valores = QStringLiteral("?, ?, ?, ?, ?, ?");
    for (int k = 1; k <= 12; ++k) {
        colunas += QStringLiteral(", MES%1").arg(k);
        // Amounts are bound as text with two decimals and cast by the database, so they do not
        // pass through a floating-point number.
        valores += QStringLiteral(", CAST(? AS NUMERIC(18,2))");
    }
    colunas += QStringLiteral(", TOTAL, DOT_ATUAL, TIPO_RELATORIO, FILTRO, ANO, LAYOUT_STN, TIPO_IMPRESSAO");
    valores += QStringLiteral(", CAST(? AS NUMERIC(18,2)), CAST(? AS NUMERIC(18,2)), ?, ?, ?, ?, ?");
    const QString sql = QStringLiteral("INSERT INTO ANEXO_RREO_03 (%1) VALUES (%2)").arg(colunas, valores);
    for (const LinhaAnexo &l : m_linhas) {
        QVariantList p{l.nivel1, l.nivel2, l.nivel3, l.codigo, mes, l.descricao};
        for (const Currency &v : l.mes) p << v.toString(2);
        p << l.total.toString(2) << l.dotAtual.toString(2) << l.tipoRelatorio << l.filtro << m_ano << m_p.layout << l.tipoImpressao;
        c.executa(sql, p);
    }
    t.commit();
}

// Builds the report from m_linhas without calculating anything; before CALCULA_ANEXO3 has run, the
// table has no lines. Each line prints its twelve-month total only, not the single months or the
// forecast.
rel::Relatorio TDM_RREO_ANEXO3::monta() const
{
    rel::DadosCabecalho d;
    d.titulo = Titulo;
    const CabecalhoCliente cli = cabecalhoCliente(m_dm);
    d.entidade = cli.nome;
    d.complemento = cli.complemento;
    d.periodo = QStringLiteral("Mês de Referência ") + nomeMes(m_p.mes);
    d.brasao = cli.brasao;
    QList<LinhaImpressa> linhas;
    for (const LinhaAnexo &l : m_linhas) {
        // Code 0 is the row of month labels, which has no amount to print.
        if (l.codigo == 0) continue;
        const bool negrito = l.codigo == 1 || l.codigo == 3 || l.codigo == 50 || l.codigo == 51 || l.codigo == 52;
        linhas << LinhaImpressa{l.descricao, l.total, {}, negrito};
    }
    // In the line set's order: deductions and adjustments stay under the total they belong to.
    rel::Relatorio r = relatorioLC101(d);
    r.secoes << secaoLinhas({}, {QStringLiteral("Descrição"), QStringLiteral("Valor Contábil")}, linhas);
    return r;
}

} // namespace lc101
