#pragma once
// A report laid out: bands placed on pages, every text already resolved.
// Renderers read only this.
#include "modelo.h"

namespace rel {

struct ItemMontado {
    Elemento::Tipo tipo = Elemento::Tipo::Texto;
    QRectF ret;                   // mm from the page's top-left corner
    QLineF linha;
    QString texto;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool quebraLinha = false;
    std::optional<Currency> numero; // set when the text shows an amount or an integer
    QString mascara;                // the mask that number was shown with (empty for plain integers)
    QString modeloPagina;           // page variable: text filled once the pages are counted
    double espessura = 0.2;
    QColor fundo;
    QImage imagem;
    bool manterProporcao = true;
    bool centralizar = true;
};

struct BandaMontada {
    TipoBanda tipo = TipoBanda::Detalhe;
    int secao = -1;                 // -1 for page header, page footer and summary
    QRectF ret;                     // mm on the page
    QList<ItemMontado> itens;
};

struct PaginaMontada {
    int numero = 0;
    int total = 0;
    QSizeF tamanho;                 // mm
    QList<BandaMontada> bandas;
};

struct RelatorioMontado {
    QString titulo;
    QString autor;
    Layout layout;
    QList<PaginaMontada> paginas;
};

} // namespace rel
