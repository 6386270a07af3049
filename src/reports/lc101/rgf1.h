#pragma once
// Personnel expenditure (RGF Annex 1): the personnel expenditure of the twelve months up to a
// reference month, its deductions, the net current revenue adjusted for the personnel limits,
// the share spent and the maximum, prudential and alert limits. TDmMontaAnexoRgf1 chooses the
// lines, statements and sums of the exercise year; TDM_RGF_ANEXO1 runs them (computing and
// saving the net current revenue when it is missing) and builds the three-section report.
#include "grupoentidades.h"
#include "linhasanexo.h"
#include "modelo.h"

class Tdm;

namespace lc101 {

// What one run works on: the group and its entity filter on budget allocations (alias C).
struct ContextoRgf1 {
    int ano = 0;
    int mes = 12;
    QString grupo = QStringLiteral("C");   // "C", "E", "L", "UG"
    int unidade = 0;                        // the managing unit (group "UG")
    int tipoUnidade = 0;                    // its TABEMPRESA.TIPO
    bool clienteLegislativo = false;        // the client's main entity is of type 2
    QString filtroEntidade;                 // " AND C.EMPRESA ..." or empty

    // The unit is (or the group acts as) the legislative.
    bool legislativo() const;
};

class TDmMontaAnexoRgf1 {
public:
    static QList<LinhaAnexo> SetLinhasRelatorio(int ano);
    // The element filter of one "SQL" line ("" = no statement); `extra` receives a further
    // condition (line 14 of 2024) and `semFiltroEntidade` whether the group's entity filter is
    // dropped because the element filter carries its own entity condition.
    static QString filtroElemento(const ContextoRgf1 &ctx, int codigo, bool atual, QString *extra, bool *semFiltroEntidade);
    // The statement of one "SQL" line: MES and VALORMES per month, and the 'RE' row.
    static Consulta GetFiltro(const ContextoRgf1 &ctx, int codigo, bool atual, int mes, const QString &operador);
    static void SetSomaLinhas(QList<LinhaAnexo> &linhas, int ano);
    // The executed-values codes of a line: 6 -> "6", 15 -> "7,8", 16 -> "6", 28 -> "25" for 2021 to
    // 2024; any other code or year, the code itself.
    static QString CADDESPESA(int codigo, const QString &layout, int ano);
};

struct Limites {
    Currency maximo, prudencial, alerta;
};
// The limits of the group (percentages of the adjusted net current revenue).
Limites limitesDoGrupo(const ContextoRgf1 &ctx);

struct ParametrosRgf1 {
    QString mes = QStringLiteral("12");
    lc101::GrupoEntidades grupo = lc101::GrupoEntidades::Consolidado;
    int unidade = 0;              // group "UG"
    QString periodoConsorcio;     // "Q1" ... "S2" for a consortium member (its last month is the reference)
};

class TDM_RGF_ANEXO1 {
public:
    static const QString Titulo;   // "ANEXO II - DEMONSTRATIVO DA DESPESA COM PESSOAL"

    TDM_RGF_ANEXO1(Tdm &dm, const ParametrosRgf1 &p);

    // Prepares, builds and computes the lines (nothing is saved but the net current revenue, when
    // it was missing). Throws ErroApp with the user's message when the preparation stops the run.
    void CALCULA_ANEXO_RGF1();

    const QList<LinhaAnexo> &linhas() const { return m_linhas; }
    const ContextoRgf1 &contexto() const { return m_ctx; }
    rel::Relatorio monta() const;
    rel::Relatorio imprime() { CALCULA_ANEXO_RGF1(); return monta(); }

private:
    void calculaReceita();
    Currency transferencias(const QString &complemento, int codigoAnexo3, bool anterior);

    Tdm &m_dm;
    ParametrosRgf1 m_p;
    ContextoRgf1 m_ctx;
    QList<LinhaAnexo> m_linhas;
    QString m_nomeEntidade;
    bool m_anteriorDisponivel = true;
    bool m_usaSalvo = false;
    bool m_importado = false;
};

} // namespace lc101
