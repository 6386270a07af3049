#pragma once
// Net current revenue (RREO Annex 3): the current revenue collected in the twelve months up to a
// reference month, line by line, its deductions and adjusted forms. TDmMontaAnexo3 chooses the
// lines, statements and sums of the exercise year; TDM_RREO_ANEXO3 runs them, saves the lines in
// ANEXO_RREO_03 and builds the report.
#include "linhasanexo.h"
#include "modelo.h"
#include <optional>

class Tdm;

namespace lc101 {

// The revenue codes of one line: prefixes of the item's CODRE, prefixes left out, and a further
// condition on the item (%1 stands for its alias).
struct CodigosLinha {
    QStringList inclui, exclui;
    QString extra;
    bool deducaoFundeb = false;  // the line takes the fund-formation deduction items (95, 97)
};

class TDmMontaAnexo3 {
public:
    // The lines of the exercise year (layout "S"); none outside 2019 to 2024.
    static QList<LinhaAnexo> SetLinhasRelatorio(int ano);
    // The codes of one line in the year's set; nullopt for a line with no statement.
    static std::optional<CodigosLinha> codigos(int ano, int codigo);
    // The statement of one "SQL" line: per MES, SUM(VALOR) and SUM(VALOR_DOTACAO); the row with
    // an empty MES holds the updated forecast. `atual`: the current exercise's database.
    static Consulta GetFiltro(int ano, int codigo, bool atual, int mes, const QString &operador);
    static void SetSomaLinhas(QList<LinhaAnexo> &linhas, int ano);
    // The line whose values change sign (the fund-formation deduction).
    static constexpr int LinhaInvertida = 28;
};

struct ParametrosAnexo3 {
    int mes = 12;                 // reference month
    QString layout = QStringLiteral("S");
    int divisor = 1;
};

class TDM_RREO_ANEXO3 {
public:
    static const QString Titulo;   // "MODELO 1 - DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA"

    TDM_RREO_ANEXO3(Tdm &dm, const ParametrosAnexo3 &p);

    // Prepares, builds and fills the lines; unless `naoSalva`, saves them. Throws ErroApp with the
    // user's message when the prior exercise's figures are missing.
    void CALCULA_ANEXO3(bool naoSalva);
    // Replaces this month's saved lines (year and layout) with the computed ones in one
    // transaction; the typed transfer rows stay. Nothing when no line was built.
    void salva();

    const QList<LinhaAnexo> &linhas() const { return m_linhas; }
    int ano() const { return m_ano; }
    rel::Relatorio monta() const;
    rel::Relatorio imprime() { CALCULA_ANEXO3(false); return monta(); }

private:
    Tdm &m_dm;
    ParametrosAnexo3 m_p;
    int m_ano = 0;
    QList<LinhaAnexo> m_linhas;
};

// Typed transfer rows of ANEXO_RREO_03 that no computation deletes.
inline const QString CondicaoSemTransferencias =
    QStringLiteral("COALESCE(TIPO_RELATORIO, '') NOT IN ('TRANSF', 'TRANSF_BANCADA', 'TRANSF_AGENTE')");

} // namespace lc101
