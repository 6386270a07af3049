#pragma once
// Outputs of a laid-out report: painting (preview, printer, PDF), spreadsheet and a text dump.
#include "montagem.h"
#include "paginador.h"

class QPainter;

namespace rel {

// Paints one page. The painter's origin must be the page's top-left corner (printers in
// full-page mode); millimetres become device pixels through the device's resolution.
void paintPage(const PaginaMontada &pagina, QPainter &painter);

// PDF/A-1b through QPdfWriter, with the report's title and author in the document data.
// Written through a temporary file: a failure never leaves a file that looks complete.
void exportaPdf(const RelatorioMontado &relatorio, const QString &arquivo);
void exportaPdf(const Relatorio &relatorio, const QString &arquivo);   // paginates with MedidorFonte

// XLSX of the unpaginated stream: one sheet, a row for each line of text, amounts as number
// cells, the title in the sheet's page header, texts and images but no lines or boxes.
void exportaXlsx(const QList<BandaMontada> &fluxo, const QString &titulo, const QString &autor,
                 const Layout &layout, const QString &arquivo);
void exportaXlsx(const Relatorio &relatorio, const QString &arquivo);  // lays out with MedidorFonte

// One line per placed text element, page by page, for golden comparisons.
QString textoPaginado(const RelatorioMontado &relatorio);

} // namespace rel
