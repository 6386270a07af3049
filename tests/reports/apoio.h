#pragma once
// Test helpers: a predictable text measurer and a small grouped report.
#include "medidor.h"
#include "montagem.h"
#include <QStringList>

// Every character 0.25 mm per point wide, lines 0.5 mm per point high; wraps at spaces.
class MedidorFalso : public rel::MedidorTexto {
public:
    double altura(const QString &texto, const rel::Fonte &fonte, double largura) const override;
};

inline Currency reais(const char *texto) { return *Currency::parse(QString::fromUtf8(texto)); }

// Rows GRUPO / CODIGO / VALOR, one group ("G1", "G2"...) per size given; VALOR of row i is i,01.
rel::Tabela tabelaComGrupos(const QList<int> &tamanhos);
// `linhas` rows in groups of `porGrupo`.
rel::Tabela tabelaAgrupada(int linhas, int porGrupo);

// A 100 mm high page (margin 5) with page header 10, page footer 8, column heads 6,
// group header 6, detail 5, group footer 6, section footer 6: 72 mm for the body.
// Totals: TG (group), TS (section), TP (page).
rel::Relatorio relatorioAgrupado(const rel::Tabela &dados);

// The placed bands of a page, by kind.
QList<rel::TipoBanda> tipos(const rel::PaginaMontada &p);
// The amount a band shows (its first item with a number).
std::optional<Currency> numeroDe(const rel::BandaMontada &b);
// The text of the first placed item of a band whose text starts with `prefixo` (empty if none).
QString textoCom(const rel::BandaMontada &b, const QString &prefixo);
// Texts of a band in placing order.
QStringList textos(const rel::BandaMontada &b);
