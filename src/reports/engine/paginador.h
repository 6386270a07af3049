#pragma once
// Breaks a report into pages. Pure: the model, its data and the measurer decide everything.
//
// Page header on every page, then the column heads (and the group headers marked to repeat)
// of the section under way; bands are never split; space for the page footer is kept free;
// headers are kept with the band that follows them, so a group header never ends a page;
// "Página %1 de %2" is filled in a second pass once the pages are counted.
#include "medidor.h"
#include "montagem.h"

namespace rel {

// Throws ErroApp for a faulty layout (see Relatorio::valida) or a non-money value under a total.
RelatorioMontado paginar(const Relatorio &r, const MedidorTexto &medidor);

// The same bands in one run without pages, for spreadsheets: the page header once (without
// page variables), column heads once per section, no page footer. y grows from the top margin.
QList<BandaMontada> montaFluxo(const Relatorio &r, const MedidorTexto &medidor);

} // namespace rel
