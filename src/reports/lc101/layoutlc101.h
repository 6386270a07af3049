#pragma once
// Layout pieces of the LC 101 annexes: the header with the client (or the entity group), a
// section of description and amount lines (some bold, optionally a percentage), and a section
// over a statement's rows with its own columns, groups and totals.
#include "cabecalho.h"
#include "dados.h"
#include "modelo.h"
#include <optional>

class Tdm;

namespace lc101 {

struct CabecalhoCliente {
    QString nome;               // CADCLI.CLNT1
    QStringList complemento;    // "CNPJ: ..." and the address, when present
    QImage brasao;
};
CabecalhoCliente cabecalhoCliente(Tdm &dm);
// The coat of arms shown in headers (null when the logo row does not show it).
QImage brasao(Tdm &dm);
// "03 - Março"
QString nomeMes(int mes);

// A new A4 report with the common header.
rel::Relatorio relatorioLC101(const rel::DadosCabecalho &d);

struct LinhaImpressa {
    QString descricao;
    Currency valor;
    std::optional<Currency> perc;   // shown with "0.00" in a third column
    bool negrito = false;
    bool semValor = false;          // a heading: no amount
};
// Description and amount (and "%" when `cabecalhos` has three heads).
rel::Secao secaoLinhas(const QString &titulo, const QStringList &cabecalhos, const QList<LinhaImpressa> &linhas);

struct ColunaLayout {
    QString cabecalho;
    QString campo;
    double largura;          // mm
    bool valor = false;      // money, right-aligned
};
// One detail line per row; optional groups by `grupo` with `tituloGrupo` (a field) as heading
// and a footer "<rotulo> total" over `campoTotal`; a closing footer of label lines.
rel::Secao secaoColunas(const QString &titulo, const QList<ColunaLayout> &colunas, const rel::Tabela &dados,
                        const QList<LinhaImpressa> &rodape, const QString &grupo = {}, const QString &tituloGrupo = {},
                        const QString &rotuloGrupo = {}, const QString &campoTotal = {});
// A band of label lines with their amounts (boxes between sections).
rel::Secao secaoResumo(const QString &titulo, const QList<LinhaImpressa> &linhas);

} // namespace lc101
