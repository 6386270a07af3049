/*
 * Holds the table that ties each file to its layouts, its writer and its run conditions, and
 * answers the lookups on it. A name is normalised and matched to a row; the row then gives the
 * layout for a year and the files its entry writes. The lists are built on first use and hold
 * pointers into the constant table, so a row has one address for the whole program and callers
 * must not free it. The optional flags of a row are positional: a new one in the struct belongs at
 * the end, or existing rows change meaning.
 */
#include "registropad.h"
#include "balancete.h"
#include "cadastros.h"
#include "anteriores.h"
#include "despesa.h"
#include "execucao.h"
#include "leiautes.h"
#include "leiautes_anteriores.h"
#include "leiautes_contabil.h"
#include "receita.h"
#include "suplementares.h"

namespace pad {

namespace {
constexpr std::array<Revisao, 4> nenhuma{};
// Fills the first of four slots; the other three keep a null layout, which ends the search in
// leiaute(). The row stores the address of the layout, so it must be an object that lives as long
// as the table.
constexpr std::array<Revisao, 4> desde2024(const Leiaute &l) { return {Revisao{2024, &l}}; }

// The order of this table is the order of the PAD list.
const ArquivoRegistrado tabela[] = {
    {"EMPENHO", "EMPENHO", desde2024(EMPENHO_2024), EMPENHO},
    {"LIQUIDAC", "LIQUIDAC", desde2024(LIQUIDAC_2024), LIQUIDAC},
    {"PAGAMENT", "PAGAMENT", desde2024(PAGAMENT_2024), PAGAMENT},
    {"BAL_REC", "BAL_REC", desde2024(BAL_REC_2024), BAL_REC, true},
    {"RECEITA", "RECEITA", desde2024(RECEITA_2024), RECEITA, true},
    {"BAL_DESP", "BAL_DESP", desde2024(BAL_DESP_2024), BAL_DESP},
    {"BAL_VER", "BAL_VER", desde2024(BAL_VER_2024), BAL_VER},
    {"BVER_ENC", "BVER_ENC", desde2024(BVER_ENC_2024), BVER_ENC, false, true},
    {"RD_EXTRA", "RD_EXTRA", desde2024(RD_EXTRA_2024), RD_EXTRA},
    {"DECRETO", "DECRETO", desde2024(DECRETO_2024), DECRETO},
    {"ORGAO", "ORGAO", desde2024(ORGAO_2024), ORGAO},
    {"UNIORCAM", "UNIORCAM", desde2024(UNIORCAM_2024), UNIORCAM},
    {"FUNCAO", "FUNCAO", desde2024(FUNCAO_2024), FUNCAO},
    {"SUBFUNC", "SUBFUNC", desde2024(SUBFUNCAO_2024), SUBFUNC},
    {"PROGRAMA", "PROGRAMA", desde2024(PROGRAMA_2024), PROGRAMA},
    {"PROJATIV", "PROJATIV", desde2024(PROJATIV_2024), PROJATIV},
    {"RUBRICA", "RUBRICA", desde2024(RUBRICA_2024), RUBRICA},
    {"RECURSO", "RECURSO", desde2024(RECURSO_2024), RECURSO},
    {"CREDOR", "CREDOR", desde2024(CREDOR_2024), CREDOR},
    {"CTA_DISP", "CTA_DISP", desde2024(CTA_DISP_2024), CTA_DISP},
    {"CTA_OPER", "CTA_OPER", desde2024(CTA_OPER_2024), CTA_OPER, true, false, true},
    {"BREC_ANT", "BREC_ANT", desde2024(BREC_ANT_2024), BREC_ANT, true},
    {"REC_ANT", "REC_ANT", desde2024(REC_ANT_2024), REC_ANT, true},
    {"BRUB_ANT", "BRUB_ANT", desde2024(BRUB_ANT_2024), BRUB_ANT},
    {"BVER_ANT", "BVER_ANT", desde2024(BVER_ANT_2024), BVER_ANT},
    {"BVMOVANT", "BVMOVANT", desde2024(BVMOVANT_2024), BVMOVANT, false, false, false, false, nullptr, true},
    // The court's manual gives TCE_4111 the 118-character header, without the remittance code.
    {"TCE_4111", "TCE_4111", desde2024(TCE_4111_2024), TCE_4111, false, false, false, false, "CADASTRO,LEIAME"},
    {nullptr, "CADASTRO", desde2024(CADASTRO_2024), CADASTRO, false, false, true, true},
    {nullptr, "LEIAME", desde2024(LEIAME_2024), LEIAME, false, false, true, true},
};

// Trimming and upper-casing come before the suffix test, so " empenho.txt " also becomes
// "EMPENHO".
QString normaliza(const QString &nome)
{
    QString n = nome.trimmed().toUpper();
    if (n.endsWith(QStringLiteral(".TXT"))) n.chop(4);
    return n;
}
}

// Relies on the revisions being oldest first with no gap between them. With revisions of 2024 and
// 2026, the year 2025 gives the first and 2026 the second; 2020 gives the first too, because the
// first slot is taken whatever its year.
const Leiaute *ArquivoRegistrado::leiaute(int ano) const
{
    const Leiaute *r = nullptr;
    for (const Revisao &v : revisoes) {
        if (!v.leiaute) break;
        if (!r || v.desde <= ano) r = v.leiaute;
    }
    return r;
}

// Follows one level only: the `seguintes` of a following file are not read. A name the table lacks
// is dropped silently, so a typing error there leaves a file out of the entry.
QList<const ArquivoRegistrado *> ArquivoRegistrado::arquivosDaEntrada() const
{
    QList<const ArquivoRegistrado *> r{this};
    if (seguintes)
        for (const QString &s : QString::fromLatin1(seguintes).split(u','))
            if (const ArquivoRegistrado *a = registrado(s)) r << a;
    return r;
}

const QList<const ArquivoRegistrado *> &arquivosRegistrados()
{
    static const QList<const ArquivoRegistrado *> l = [] {
        QList<const ArquivoRegistrado *> r;
        for (const ArquivoRegistrado &a : tabela) r << &a;
        return r;
    }();
    return l;
}

const QList<const ArquivoRegistrado *> &listaPAD()
{
    static const QList<const ArquivoRegistrado *> l = [] {
        QList<const ArquivoRegistrado *> r;
        for (const ArquivoRegistrado &a : tabela)
            if (a.entrada) r << &a;
        return r;
    }();
    return l;
}

// Keeps its own order, not that of the table. Each name here must exist in the table: a missing
// one would put a null pointer in the list, which the code that builds the entries dereferences.
const QList<const ArquivoRegistrado *> &listaMGS()
{
    static const QList<const ArquivoRegistrado *> l = [] {
        QList<const ArquivoRegistrado *> r;
        for (const char *n : {"BAL_REC", "RECEITA", "CREDOR", "PAGAMENT", "RUBRICA", "EMPENHO"})
            r << registrado(QString::fromLatin1(n));
        return r;
    }();
    return l;
}

const ArquivoRegistrado *registrado(const QString &nome)
{
    const QString n = normaliza(nome);
    // Rows without an entry, such as CADASTRO, are found by file name alone. The test for a null
    // entry also keeps an empty name from matching them.
    for (const ArquivoRegistrado &a : tabela)
        if (n == QLatin1String(a.arquivo) || (a.entrada && n == QLatin1String(a.entrada))) return &a;
    return nullptr;
}

QStringList entradasDisponiveis()
{
    QStringList r;
    for (const ArquivoRegistrado *a : listaPAD()) {
        bool todos = true;
        // Year 0 precedes the revisions, so this asks whether the file has a layout at all. An
        // entry counts only when its following files are ready too: TCE_4111 needs CADASTRO and
        // LEIAME.
        for (const ArquivoRegistrado *x : a->arquivosDaEntrada()) todos = todos && x->escritor && x->leiaute(0);
        if (todos) r << a->nomeEntrada();
    }
    return r;
}


} // namespace pad
