/*
 * Dumps a paginated report as plain text, one line per text item with its top, left, band name and
 * text, so lines, boxes and images leave no trace.
 */
#include "renderizacao.h"

namespace rel {

QString textoPaginado(const RelatorioMontado &relatorio)
{
    QString s;
    for (const PaginaMontada &p : relatorio.paginas) {
        s += QStringLiteral("=== página %1 de %2 ===\n").arg(p.numero).arg(p.total);
        for (const BandaMontada &b : p.bandas)
            for (const ItemMontado &it : b.itens) {
                if (it.tipo != Elemento::Tipo::Texto) continue;
                QString t = it.texto;
                // A line break inside the text is escaped to keep one output line per item.
                t.replace(u'\n', QStringLiteral("\\n"));
                s += QStringLiteral("%1 %2 %3: %4\n")
                         .arg(it.ret.top(), 6, 'f', 1)
                         .arg(it.ret.left(), 6, 'f', 1)
                         .arg(nomeBanda(b.tipo), t);
            }
    }
    return s;
}

} // namespace rel
