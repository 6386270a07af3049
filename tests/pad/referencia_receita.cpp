/*
 * Recomputes the detail records of two revenue files directly in SQL, as an independent yardstick
 * for the real writers. Both functions take the year, the period end and the entity filter from
 * the context, read the result columns by position, drop rows whose figures are all zero and join
 * fixed-width fields into one string per record. The first gathers twelve monthly results in a
 * sorted map before it formats anything. The second formats row by row, chart rows first and
 * deductions after them. Because columns are read by index, a change to a SELECT list must be
 * matched in the loop that reads it.
 */
#include "referencia_receita.h"
#include "conexao.h"
#include "contextopad.h"
#include "formato.h"
#include "leiautes.h"
#include <QMap>
#include <QSqlQuery>
#include <array>

namespace {
// Suffixes of the monthly forecast columns, in calendar order: month m uses entry m - 1, so month
// 4 reads PREV_INICIAL_ABR and PREV_ALT_ABR.
const char *const kMeses[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

// Returns an SQL expression, not a value: the database evaluates it for each row. A code that
// starts with 95 gives '105', and one that matches no branch, such as 97, gives '000'.
QString referencia(const QString &coluna)
{
    // A single arg() call replaces every %1, so the column name is repeated in all the tests.
    return QStringLiteral("CASE WHEN %1 STARTING WITH '991' THEN '109' WHEN %1 STARTING WITH '91' THEN '101' "
                          "WHEN %1 STARTING WITH '92' THEN '102' WHEN %1 STARTING WITH '93' THEN '103' "
                          "WHEN %1 STARTING WITH '95' THEN '105' WHEN %1 STARTING WITH '96' THEN '106' "
                          "WHEN %1 STARTING WITH '98' THEN '108' ELSE '000' END")
        .arg(coluna);
}

// A NULL column becomes an empty string, which the padding helpers then receive as the field's
// text.
QString txt(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// Running totals of one record; the braces start the amounts at zero so that months can be added
// with +=. The budget and the amounts of semAnulacoes are never written out, they only help decide
// whether the record exists.
struct LinhaRef {
    QString codigo, tipo, referencia, unidade, fonte, complemento;
    Currency orcamento;
    std::array<Currency, 12> realizado{}, semAnulacoes{};
    std::array<Currency, 6> previsao{};
};
}

// Runs the same query once per month and merges the rows by code and reference. The QMap keeps its
// keys sorted, so the records come out by code and then by reference without a separate sort.
QStringList RECEITA_referencia(Conexao &c, ContextoPAD &ctx)
{
    const int ano = ctx.ANO.toInt();
    const int mesFim = ctx.DtFim.month();
    const QString fB = ctx.filtro(QStringLiteral("B"));
    QMap<std::pair<QString, QString>, LinhaRef> linhas;
    for (int m = 1; m <= 12; ++m) {
        // Months after the period end still run, with a single day in 2999 as their period. With
        // mesFim 3, month 4 asks for that day but still reads the ABR forecast columns, so the
        // forecasts can cover all six two-month periods.
        QDate d1(2999, 1, 1), d2(2999, 1, 1);
        if (m <= mesFim) {
            d1 = QDate(ano, m, 1);
            // The last day of the month, leap years included: for February 2024, 1 March less one
            // day is 29 February.
            d2 = d1.addMonths(1).addDays(-1);
        }
        const QString prev = QStringLiteral("SUM(P.PREV_INICIAL_%1) + SUM(P.PREV_ALT_%1)").arg(QString::fromLatin1(kMeses[m - 1]));
        // Three branches with the same twelve columns: the ordinary chart rows, one total line for
        // the deductions, and the deductions by chart row. The third drops the leading 9 to find
        // the chart row, then puts it back and goes one level deeper. Unit, source and complement
        // are real only on rows of type 'A'; elsewhere they are constants, so that those rows are
        // not split by them.
        const QString sql =
            QStringLiteral(
                "SELECT R.CODRE, R.NOMRE, R.TIPO, R.NIVEL, CAST('000' AS VARCHAR(3)), "
                "IIF(R.TIPO = 'A', COALESCE(B.TIPO_TCE, '0000'), '0000'), IIF(R.TIPO = 'A', B.FONCODIGO, '0000'), "
                "IIF(R.TIPO = 'A', B.FONRO, '0000'), SUM(P.MES_SEM_ANU), SUM(COALESCE(P.ORCADA_ATUAL, 0)), SUM(P.MES), %1 "
                "FROM RECEITA_NIVEL(CAST(? AS DATE), CAST(? AS DATE)) P "
                "JOIN RECTAB R ON R.CODRE = RECEITA_COD_NIVEL(P.N11, R.NIVEL) JOIN RECDIS B ON B.FICHA = P.FICHA "
                "WHERE R.CODRE NOT STARTING WITH '9' AND %2 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 "
                "UNION ALL "
                "SELECT CAST('90000.00.0.0.00.00.00.00' AS VARCHAR(26)), CAST('(R) DEDUCOES DA RECEITA' AS VARCHAR(200)), "
                "CAST('S' AS VARCHAR(1)), 1, '000', '0000', '0000', '0000', 0, SUM(COALESCE(P.ORCADA_ATUAL, 0)), SUM(P.MES), %1 "
                "FROM RECEITA_NIVEL_DEDUCOES_TCE(CAST(? AS DATE), CAST(? AS DATE)) P JOIN RECDIS B ON B.FICHA = P.FICHA "
                "WHERE P.N1 IS NOT NULL AND %2 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 "
                "UNION ALL "
                "SELECT '9' || R.CODRE, R.NOMRE, R.TIPO, R.NIVEL + 1, IIF(R.TIPO = 'A', %3, '000'), "
                "IIF(R.TIPO = 'A', COALESCE(B.TIPO_TCE, '0000'), '0000'), IIF(R.TIPO = 'A', B.FONCODIGO, '0000'), "
                "IIF(R.TIPO = 'A', B.FONRO, '0000'), 0, SUM(COALESCE(P.ORCADA_ATUAL, 0)), SUM(P.MES), %1 "
                "FROM RECEITA_NIVEL_DEDUCOES_TCE(CAST(? AS DATE), CAST(? AS DATE)) P "
                "JOIN RECTAB R ON R.CODRE = RECEITA_COD_NIVEL(SUBSTRING(P.N11 FROM 2), R.NIVEL) "
                "JOIN RECDIS B ON B.FICHA = P.FICHA WHERE %2 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 "
                "ORDER BY 1, 2, 3, 4, 5, 6, 7, 8")
                .arg(prev, fB, referencia(QStringLiteral("P.CODRE_REF")));
        // One pair of dates for each branch of the UNION, in the order in which the placeholders
        // appear.
        QSqlQuery q = c.executa(sql, {d1, d2, d1, d2, d1, d2});
        while (q.next()) {
            // Unit and source are not part of the key. Rows that differ only in those add their
            // amounts together, and the first row met supplies the descriptive fields.
            const std::pair<QString, QString> chave{txt(q.value(0)).trimmed(), txt(q.value(4))};
            auto it = linhas.find(chave);
            if (it == linhas.end()) {
                LinhaRef l;
                l.codigo = chave.first;
                l.tipo = txt(q.value(2));
                l.referencia = chave.second;
                l.unidade = txt(q.value(5));
                l.fonte = txt(q.value(6));
                l.complemento = txt(q.value(7));
                // Taken once and not accumulated, because each monthly query returns the budget
                // again; it serves only the all-zero test below.
                l.orcamento = valorMoeda(q.value(9), 2);
                it = linhas.insert(chave, l);
            }
            it->semAnulacoes[m - 1] += valorMoeda(q.value(8), 2);
            it->realizado[m - 1] += valorMoeda(q.value(10), 2);
            // Integer division pairs the months: January and February go to 0, March and April to
            // 1, November and December to 5.
            it->previsao[(m - 1) / 2] += valorMoeda(q.value(11), 2);
        }
    }

    QStringList r;
    for (const LinhaRef &l : linhas) {
        // A row with a budget but no receipts is kept and written with zero amounts; it is dropped
        // only when the budget, both monthly series and the forecasts are all zero.
        bool zerada = l.orcamento.isZero();
        for (int i = 0; i < 12; ++i) zerada = zerada && l.realizado[i].isZero() && l.semAnulacoes[i].isZero();
        for (const Currency &v : l.previsao) zerada = zerada && v.isZero();
        if (zerada) continue;
        // Positions written out by hand rather than through the layout the writer uses.
        QString g = NUMERICOTCE(l.codigo, 20) + NUMERICOTCE(l.unidade, 4);
        // Twelve amounts of 13 take 156 positions after the first 24; the six forecasts of 12 and
        // the closing 19 bring the record to 271.
        for (const Currency &v : l.realizado) g += campo::W(v, 13);
        for (const Currency &v : l.previsao) {
            // Deduction codes always show a minus, even for zero, followed by the magnitude in 11
            // positions, so the field stays 12 wide. Both 12,50 and -12,50 come out as the same
            // text.
            if (l.codigo.startsWith(u'9')) g += QStringLiteral("-") + campo::W(v < Currency() ? -v : v, 11);
            else g += campo::W(v, 12);
        }
        g += CompletaZerosEsquerda(l.referencia, 3) + QStringLiteral("00000000") + NUMERICOTCE(l.fonte, 4) + NUMERICOTCE(l.complemento, 4);
        r << g;
    }
    return r;
}

// Chart codes that start with 9 are left out of part A, and every code of part B starts with 9, so
// appending B after A keeps the records in code order.
QStringList BAL_REC_referencia(Conexao &c, const ContextoPAD &ctx)
{
    QStringList r;
    // Single place for the record's format, shared by both parts. The widths add up to 255,
    // including the two constant groups of four zeros.
    auto grava = [&](const QString &codigo, const QString &unidade, Currency orcada, Currency realizada, const QString &nome,
                     const QString &tipo, const QVariant &nivel, const QString &ref, Currency atualizada, const QString &fonte,
                     const QString &complemento) {
        r << NUMERICOTCE(codigo, 20) + NUMERICOTCE(unidade, 4) + campo::W(orcada, 13) + campo::W(realizada, 13) + QStringLiteral("0000")
                 + CompletaBrancos(170, nome) + CompletaBrancos(1, tipo)
                 + CompletaZerosEsquerda(nivel.isNull() ? QString() : QString::number(nivel.toInt()), 2) + CompletaZerosEsquerda(ref, 3)
                 + campo::W(atualizada, 13) + QStringLiteral("0000") + NUMERICOTCE(fonte, 4) + NUMERICOTCE(complemento, 4);
    };

    // Part A: one sub-query per amount and chart row.
    const QString l = QStringLiteral("DECODE(A.NIVEL, 1, 1, 2, 2, 3, 3, 4, 4, 5, 7, 6, 9, 7, 11, 8, 14, 9, 17, 10, 20, 100)");
    // Matches a budget row to a chart row by the leading part of the code that the level covers,
    // so a summary row takes in everything beneath it. Level 5 compares 7 characters, the dot
    // included, as in 1112.50; levels past 10 compare the whole code.
    auto sub = [&](const QString &coluna) {
        return QStringLiteral("SUBSTRING(%1 FROM 1 FOR %2) = SUBSTRING(A.CODRE FROM 1 FOR %2)").arg(coluna, l);
    };
    // One filter per alias, since the sub-queries name the same table OD in some places and D in
    // others.
    const QString fO = ctx.filtro(QStringLiteral("OD")), fD = ctx.filtro(QStringLiteral("D"));
    // Used twice in the query, as the initial budget and as the base of the updated one. COALESCE
    // keeps a row without a budget from turning that second sum into NULL.
    const QString orcada = QStringLiteral("COALESCE((SELECT SUM(O.TOTOR) FROM RECORC O JOIN RECDIS OD ON OD.FICHA = O.FICHA WHERE %1 AND %2), 0)")
                               .arg(sub(QStringLiteral("OD.CODRE")), fO);
    // Column 7 is never written; it only tells whether the row has had any activity. Receipts of
    // 100 and -100 add up to zero but count as two, so the row survives. Its RECALP sum has no
    // date limit, unlike the one in the updated budget.
    const QString sql =
        QStringLiteral(
            "SELECT A.CODRE, A.NOMRE, A.TIPO, A.NIVEL, %1 AS ORCADA, "
            "COALESCE((SELECT SUM(R.VAREC) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA WHERE R.DTREC <= ? AND %2 AND %3), 0), "
            "%1 + COALESCE((SELECT SUM(L.VALOR) FROM RECALP L JOIN RECORC O ON O.FICHA = L.FICHA JOIN RECDIS OD ON OD.FICHA = O.FICHA "
            "WHERE L.DTLAN <= ? AND %4 AND %5), 0), "
            "(SELECT COUNT(*) FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA WHERE R.VAREC <> 0 AND R.DTREC <= ? AND %2 AND %3) "
            " + COALESCE((SELECT SUM(P.TOTAL) FROM PREREC P JOIN RECORC O ON O.FICHA = P.FICHARECORC JOIN RECDIS OD ON OD.FICHA = O.FICHA "
            "WHERE %4 AND %5), 0) "
            " + COALESCE((SELECT SUM(L.VALOR) FROM RECALP L JOIN RECORC O ON O.FICHA = L.FICHA JOIN RECDIS OD ON OD.FICHA = O.FICHA "
            "WHERE %4 AND %5), 0), "
            "(SELECT COUNT(*) FROM RECDIS D WHERE D.CODRE = A.CODRE), "
            "(SELECT FIRST 1 COALESCE(D.TIPO_TCE, '0000') FROM RECDIS D WHERE D.CODRE = A.CODRE ORDER BY D.RDB$DB_KEY), "
            "(SELECT FIRST 1 COALESCE(D.FONCODIGO, '0000') FROM RECDIS D WHERE D.CODRE = A.CODRE ORDER BY D.RDB$DB_KEY), "
            "(SELECT FIRST 1 COALESCE(D.FONRO, '0') FROM RECDIS D WHERE D.CODRE = A.CODRE ORDER BY D.RDB$DB_KEY) "
            "FROM RECTAB A WHERE A.CODRE NOT STARTING WITH '9' ORDER BY A.CODRE, A.NOMRE")
            .arg(orcada, sub(QStringLiteral("D.CODRE")), fD, sub(QStringLiteral("OD.CODRE")), fO);
    QSqlQuery q = c.executa(sql, {ctx.DtFim, ctx.DtFim, ctx.DtFim});
    while (q.next()) {
        const Currency o = valorMoeda(q.value(4), 2), re = valorMoeda(q.value(5), 2), at = valorMoeda(q.value(6), 2),
                       ex = valorMoeda(q.value(7), 2);
        if (o.isZero() && re.isZero() && at.isZero() && ex.isZero()) continue;
        // The three descriptive sub-queries look for the exact code. A summary row without an
        // entry of its own gets NULL from them, despite the COALESCE inside, so the zeros are
        // supplied here.
        const bool temFicha = q.value(8).toInt() > 0;
        grava(txt(q.value(0)), temFicha ? txt(q.value(9)) : QStringLiteral("0000"), o, re, txt(q.value(1)), txt(q.value(2)), q.value(3),
              QStringLiteral("000"), at, temFicha ? txt(q.value(10)) : QStringLiteral("0000"),
              temFicha ? txt(q.value(11)) : QStringLiteral("0000"));
    }

    // Part B: the deductions from the procedure, summed by the descriptive columns.
    QStringList naoZero = {QStringLiteral("P.ORCADA_INICIAL <> 0"), QStringLiteral("P.ORCADA_ATUAL <> 0"), QStringLiteral("P.ANTERIOR <> 0"),
                           QStringLiteral("P.MES <> 0"), QStringLiteral("P.ATUAL <> 0")};
    // Forecast activity up to the period end only, while the filter above takes all twelve months.
    // A deduction whose only figure is a later forecast passes the filter and is then dropped in
    // the loop. ABS stops 100 and -100 from cancelling out.
    QStringList atividade;
    for (int m = 0; m < 12; ++m) {
        naoZero << QStringLiteral("P.PREV_INICIAL_%1 <> 0").arg(QString::fromLatin1(kMeses[m]))
                << QStringLiteral("P.PREV_ALT_%1 <> 0").arg(QString::fromLatin1(kMeses[m]));
        if (m < ctx.DtFim.month())
            atividade << QStringLiteral("ABS(P.PREV_INICIAL_%1) + ABS(P.PREV_ALT_%1)").arg(QString::fromLatin1(kMeses[m]));
    }
    const QString fB = ctx.filtro(QStringLiteral("B"));
    // The parentheses make the entity filter apply to every alternative and not just to the last
    // one.
    const QString filtro = u'(' + naoZero.join(QStringLiteral(" OR ")) + QStringLiteral(") AND ") + fB;
    // Here unit, source and complement belong to the grouping, so each combination gets its own
    // record. The total line carries a constant 1 as activity, which keeps it even when its
    // amounts net to zero, provided some row passes the filter.
    const QString sqlB =
        QStringLiteral(
            "SELECT CODIGO, NOME, TIPO, NIVEL, REF, UNI, FON, COMP, SUM(ORC), SUM(REA), SUM(ATU), SUM(EXI) FROM ("
            "SELECT CAST('90000.00.0.0.00.00.00.00' AS VARCHAR(26)) CODIGO, CAST('(R) DEDUCOES DA RECEITA' AS VARCHAR(200)) NOME, "
            "CAST('S' AS VARCHAR(1)) TIPO, 1 NIVEL, CAST('000' AS VARCHAR(3)) REF, CAST('0000' AS VARCHAR(10)) UNI, "
            "CAST('0000' AS VARCHAR(4)) FON, CAST('0000' AS VARCHAR(4)) COMP, SUM(P.ORCADA_INICIAL) ORC, SUM(P.MES) REA, "
            "SUM(P.ORCADA_ATUAL) ATU, CAST(1 AS NUMERIC(18,2)) EXI "
            "FROM RECEITA_NIVEL_DEDUCOES_TCE(CAST(? AS DATE), CAST(? AS DATE)) P JOIN RECDIS B ON B.FICHA = P.FICHA "
            "WHERE %1 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 "
            "UNION ALL "
            "SELECT '9' || R.CODRE, R.NOMRE, R.TIPO, R.NIVEL + 1, IIF(R.TIPO = 'A', %2, '000'), "
            "IIF(R.TIPO = 'A', COALESCE(B.TIPO_TCE, '0000'), '0000'), IIF(R.TIPO = 'A', COALESCE(B.FONCODIGO, '0000'), '0000'), "
            "IIF(R.TIPO = 'A', COALESCE(B.FONRO, '0'), '0'), SUM(P.ORCADA_INICIAL), SUM(P.MES), SUM(P.ORCADA_ATUAL), SUM(%3) "
            "FROM RECEITA_NIVEL_DEDUCOES_TCE(CAST(? AS DATE), CAST(? AS DATE)) P "
            "JOIN RECTAB R ON R.CODRE = RECEITA_COD_NIVEL(SUBSTRING(P.N11 FROM 2), R.NIVEL) "
            "JOIN RECDIS B ON B.FICHA = P.FICHA WHERE %1 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8"
            ") GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 ORDER BY 1, 2, 3, 4, 5, 6, 7, 8")
            .arg(filtro, referencia(QStringLiteral("P.CODRE_REF")), atividade.isEmpty() ? QStringLiteral("0") : atividade.join(QStringLiteral(" + ")));
    // The procedure is asked once for the whole span from 1 January to the period end, not month
    // by month as for the other file.
    const QDate inicio(ctx.ANO.toInt(), 1, 1);
    q = c.executa(sqlB, {inicio, ctx.DtFim, inicio, ctx.DtFim});
    while (q.next()) {
        const Currency o = valorMoeda(q.value(8), 2), re = valorMoeda(q.value(9), 2), at = valorMoeda(q.value(10), 2),
                       ex = valorMoeda(q.value(11), 2);
        if (o.isZero() && re.isZero() && at.isZero() && ex.isZero()) continue;
        grava(txt(q.value(0)), txt(q.value(5)), o, re, txt(q.value(1)), txt(q.value(2)), q.value(3), txt(q.value(4)), at,
              txt(q.value(6)), txt(q.value(7)));
    }
    return r;
}
