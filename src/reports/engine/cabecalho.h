#pragma once
// The page header all reports share: coat of arms, page number, title, entity and period.
#include "modelo.h"

namespace rel {

struct DadosCabecalho {
    QString titulo;              // the annex title
    QString entidade;            // the entity (or group) name
    QStringList complemento;     // further entity lines (tax number, address); may be empty
    QString periodo;             // empty: the report has no period line
    QImage brasao;               // the coat of arms; null: not shown
};

// Coat of arms at the left, centred and in proportion; "Página N de M" at the right; title,
// entity lines and period centred between them; a rule beneath. Long texts wrap and push
// what follows down.
Banda cabecalhoPadrao(const DadosCabecalho &d, const Layout &layout);

} // namespace rel
