#pragma once
// The bands the constitutional-minimum layouts share: a titled section of code, description and
// amount; footer lines of label and amount; closing boxes. Every amount printed outside a detail
// line is a figure the data module already computed.
#include "formatacao.h"
#include "modelo.h"
#include "relminimos.h"
#include <array>

namespace minimos::layout {

// Columns of a section: code, description, amount (mm from the left margin).
struct Colunas {
    double xCodigo = 0, wCodigo = 44;
    double xDescricao = 45, wDescricao = 114;
    double xValor = 160, wValor = 37.3;
};

// One line of label and amount (or percentage: mask "0.00%"); a heading line has no amount.
struct LinhaValor {
    QString rotulo;
    Currency valor;
    QString mascara = rel::MascaraMoeda;
    bool negrito = true;
    bool soRotulo = false;
};
inline LinhaValor titulo(const QString &rotulo) { return {rotulo, {}, {}, true, true}; }
inline LinhaValor percentual(const QString &rotulo, Currency valor) { return {rotulo, valor, QStringLiteral("0.00%")}; }

// A new report with the shared header and A4 portrait layout.
rel::Relatorio relatorioBase(const ContextoAnexo &ctx, const QString &titulo);

// A section over `dados`: a bold title (may be empty), the three column heads repeated on each
// page, one detail line per row (code, description wrapping, amount), and footer lines.
// `grupo` / `tituloGrupo`: rows grouped by that field with the title field as group header.
rel::Secao secaoValores(const QString &titulo, const std::array<QString, 3> &cabecalhos, const rel::Tabela &dados,
                        const std::array<QString, 3> &campos, const QList<LinhaValor> &rodape,
                        const QString &grupo = {}, const QString &tituloGrupo = {});

// Lines of label and amount; an optional bold heading line first; a frame around all of it.
rel::Banda quadro(const QString &titulo, const QList<LinhaValor> &linhas, bool moldura = true);

// An amount computed beforehand, right-aligned.
rel::Elemento valorFixo(const QRectF &r, Currency valor, const QString &mascara = rel::MascaraMoeda);

// An empty section that only prints one band (boxes between table sections).
rel::Secao secaoSomenteBanda(const rel::Banda &banda);

} // namespace minimos::layout
