/*
 * Builds the WHERE text that picks tenders and contracts by walking a string of digits, one
 * condition per digit, joined with AND. Values are appended as their `?` is written, so the caller
 * must place the text after the placeholders already counted in its list. The result has no
 * leading AND, and digits without a case are ignored.
 */
#include "condicoeslc.h"
#include <QStringList>

QString CondicoesLicitacao(const ContextoLC &ctx, const char *quais, QVariantList &p, const QString &c, const QString &z)
{
    QStringList partes;
    // For "12" the text is `c.DATAE <= ? AND EXTRACT(YEAR FROM c.DATAE) >= ?`, with DtFim and then
    // LICANO appended.
    for (const char *k = quais; *k; ++k) {
        switch (*k) {
        case '1':
            partes << c + QStringLiteral(".DATAE <= ?");
            p << ctx.DtFim;
            break;
        case '2':
            partes << QStringLiteral("EXTRACT(YEAR FROM %1.DATAE) >= ?").arg(c);
            p << ctx.LICANO.toInt();
            break;
        case '3':
            partes << QStringLiteral("EXISTS (SELECT 1 FROM VOLMA_EVENTO ev3 WHERE ev3.TIPO = 'L' AND ev3.NUMLIC = %1.NLICITACAO "
                                     "AND TRIM(COALESCE(ev3.TIPO_DOCUMENTO, '')) <> '')")
                          .arg(z);
            break;
        case '4':
            partes << QStringLiteral("EXISTS (SELECT 1 FROM CADPRO_STATUS st4 WHERE st4.NUMLIC = %1.NUMLIC AND st4.TELAFINAL IS NOT NULL)").arg(c);
            break;
        case '5': partes << QStringLiteral("COALESCE(%1.ENVIOU_TCE, '') <> 'S'").arg(z); break;
        case '6': partes << ctx.filtro(c); break;
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

QString CondicoesContrato(const ContextoLC &ctx, const char *quais, QVariantList &p, const QString &k)
{
    QStringList partes;
    for (const char *q = quais; *q; ++q) {
        switch (*q) {
        case '1':
            partes << k + QStringLiteral(".DTASSI <= ?");
            p << ctx.DtFim;
            break;
        case '2':
            partes << QStringLiteral("EXISTS (SELECT 1 FROM VOLMA_EVENTO evc WHERE evc.TIPO = 'C' AND evc.CONTRATO = %1.CODIGO "
                                     "AND TRIM(COALESCE(evc.TIPO_DOCUMENTO, '')) <> '')")
                          .arg(k);
            break;
        // COALESCE lets a NULL count as not sent; a bare NULL <> 'S' is unknown and would drop the
        // row.
        case '3': partes << QStringLiteral("COALESCE(%1.ENVIOU_TCE, '') <> 'S'").arg(k); break;
        case '4': partes << ctx.filtro(k); break;
        }
    }
    return partes.join(QStringLiteral(" AND "));
}
