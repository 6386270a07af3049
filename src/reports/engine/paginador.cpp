/*
 * Turns a report and its data into placed bands by going over the rows twice. The first pass only
 * sums, so that headings can show totals before their rows are printed; the second resolves texts,
 * lets bands grow and places them downwards, starting a page when the next band does not fit. One
 * Montador holds the shared state: current section and row, totals, waiting headers and vertical
 * position. Elements read it through Contexto, so the order of adding rows, resolving headers and
 * placing bands decides the figures printed.
 */
#include "paginador.h"
#include "erros.h"
#include "formatacao.h"
#include <QHash>
#include <algorithm>
#include <limits>
#include <numeric>

namespace rel {
namespace {

// Slack in millimetres when positions are compared, so that rounding in sums of doubles neither
// sends a band that just fits to a new page nor misses a text lying exactly below a grown one.
constexpr double Folga = 0.001;

struct Acumulador {
    const Total *def = nullptr;
    int secao = -1;              // -1: a report total
    Currency valor;
    Currency final;              // value at the end of the data, from the first pass
    bool iniciado = false;       // from its first row on, the running value counts
};

// A header waiting for the band it is kept with; resolved when its turn came, so it
// shows the values of that moment.
struct Pendente {
    BandaMontada banda;
    int nivel;
};

class Montador final : public Contexto {
public:
    // Report and measurer are held by reference, and the accumulators point into the report's
    // lists, so both must outlive the object unchanged. Totals are registered before the first
    // pass, which adds into them.
    Montador(const Relatorio &r, const MedidorTexto &m, bool paginado)
        : m_r(r), m_m(m), m_paginado(paginado)
    {
        r.valida();
        for (const Total &t : r.totais) registra(t, -1);
        for (int s = 0; s < r.secoes.size(); ++s)
            for (const Total &t : r.secoes[s].totais) registra(t, s);
        primeiraPassagem();
    }

    QList<PaginaMontada> executa();

    Currency total(const QString &nome) const override
    {
        const QString k = nome.toUpper();
        // Page totals live in their own table, searched first. Both tables are keyed in upper
        // case, so names match regardless of case.
        if (auto p = m_pagina.constFind(k); p != m_pagina.constEnd()) return *p;
        auto it = m_totais.constFind(k);
        if (it == m_totais.constEnd())
            throw ErroApp(QStringLiteral("Relatório \"%1\": total \"%2\" não declarado.").arg(m_r.titulo, nome));
        return it->iniciado ? it->valor : it->final;
    }

    Valor campo(const QString &nome) const override
    {
        if (m_secao < 0 || m_linha < 0) return {};
        const Tabela &t = m_r.secoes[m_secao].dados;
        const int c = t.coluna(nome);
        if (c < 0)
            throw ErroApp(QStringLiteral("Relatório \"%1\": campo \"%2\" inexistente nos dados.").arg(m_r.titulo, nome));
        return t.valor(m_linha, c);
    }

private:
    void registra(const Total &t, int secao)
    {
        Acumulador a;
        a.def = &t;
        a.secao = secao;
        if (t.zona == Zona::Pagina) m_pagina.insert(t.nome.toUpper(), Currency());
        else m_totais.insert(t.nome.toUpper(), a);
    }

    static QList<int> colunasGrupo(const Secao &s)
    {
        QList<int> c;
        for (const Grupo &g : s.grupos) c << s.dados.coluna(g.campo);
        return c;
    }

    // First group level that changes between the current row and the next one.
    static int nivelQuebra(const Cursor &c, const QList<int> &cols)
    {
        // The last row counts as a change of the outermost group, which closes them all. Otherwise
        // levels are compared from the outside in: with groups on state and city, a new state
        // returns 0 even if the city has the same name, a new city alone returns 1, and no change
        // returns 2, past the last level.
        if (!c.temSeguinte()) return 0;
        for (int n = 0; n < cols.size(); ++n)
            if (!(c.valor(cols[n]) == c.seguinte(cols[n]))) return n;
        return int(cols.size());
    }

    // Adds the row of section `s` to its group, section and report totals.
    void acumula(int s, int linha, bool final)
    {
        const Tabela &t = m_r.secoes[s].dados;
        for (Acumulador &a : m_totais) {
            // A section's total takes rows from its own section only; a report total takes them
            // from whichever section has its field.
            if (a.secao != s && !(a.secao == -1 && t.temColuna(a.def->campo))) continue;
            const Currency v = t.valor(linha, t.coluna(a.def->campo)).paraMoeda(a.def->campo);
            if (final) {
                a.final += v;
            } else {
                a.valor += v;
                a.iniciado = true;
            }
        }
    }

    void zeraGrupos(int s, int desde, bool final)
    {
        // A change in an outer group restarts the inner levels too. `iniciado` stays set, so the
        // heading of a later group reads zero and not the first-pass value.
        for (Acumulador &a : m_totais)
            if (a.secao == s && a.def->zona == Zona::Grupo && a.def->nivel >= desde)
                (final ? a.final : a.valor) = Currency();
    }

    // The values every total has at the end of the data, for bands printed before their rows.
    void primeiraPassagem()
    {
        for (int s = 0; s < m_r.secoes.size(); ++s) {
            const Secao &sec = m_r.secoes[s];
            const QList<int> cols = colunasGrupo(sec);
            Cursor c(sec.dados);
            int inicio = 0;
            while (c.avanca()) {
                // Same order as in printing: reset, add, look for the break. The `final` of a
                // group total therefore ends as the sum of the last group: with 10 and 20 in one
                // group and 5 in the next, it is 5.
                zeraGrupos(s, inicio, true);
                acumula(s, c.posicao(), true);
                inicio = nivelQuebra(c, cols);
            }
        }
    }

    void adicionaPagina(int s, int linha)
    {
        const Tabela &t = m_r.secoes[s].dados;
        auto soma = [&](const Total &def) {
            if (def.zona == Zona::Pagina && t.temColuna(def.campo))
                m_pagina[def.nome.toUpper()] += t.valor(linha, t.coluna(def.campo)).paraMoeda(def.campo);
        };
        for (const Total &def : m_r.totais) soma(def);
        for (const Total &def : m_r.secoes[s].totais) soma(def);
    }

    ItemMontado resolve(const Elemento &e)
    {
        ItemMontado it;
        it.tipo = e.tipo;
        it.ret = e.ret;
        it.linha = e.linha;
        it.fonte = e.fonte;
        it.alinhamento = e.alinhamento;
        it.quebraLinha = e.quebraLinha;
        it.espessura = e.espessura;
        it.fundo = e.fundo;
        it.imagem = e.imagem;
        it.manterProporcao = e.manterProporcao;
        it.centralizar = e.centralizar;
        if (e.tipo != Elemento::Tipo::Texto) return it;

        auto mostra = [&](const Valor &v) {
            it.texto = v.texto(e.mascara);
            if (v.ehMoeda()) {
                it.numero = v.moeda();
                it.mascara = e.mascara.isEmpty() ? MascaraMoeda : e.mascara;
            } else if (v.ehInteiro()) {
                it.numero = v.paraMoeda(e.texto);
                it.mascara = e.mascara;
            }
        };
        switch (e.origem) {
        case Elemento::Origem::Literal: it.texto = e.texto; break;
        case Elemento::Origem::Campo: mostra(campo(e.texto)); break;
        case Elemento::Origem::Total: mostra(Valor(total(e.texto))); break;
        case Elemento::Origem::Calculado: mostra(e.calculo(*this)); break;
        case Elemento::Origem::Pagina:
            it.modeloPagina = e.texto;
            // The text is unknown until the pages are counted, when band heights are already
            // settled, so it cannot wrap.
            it.quebraLinha = false;
            break;
        }
        return it;
    }

    // Resolves a band at the origin. Wrapped texts grow (unless `estica` is off), what lies
    // below a grown text moves down with it, and the band grows to hold them.
    BandaMontada monta(TipoBanda tipo, const Banda &b, bool estica = true)
    {
        BandaMontada bm;
        bm.tipo = tipo;
        const bool daPagina = tipo == TipoBanda::CabecalhoPagina || tipo == TipoBanda::RodapePagina;
        bm.secao = daPagina ? -1 : m_secao;
        for (const Elemento &e : b.elementos) bm.itens << resolve(e);

        // Elements are visited from top to bottom, so a text's growth is known before what lies
        // below it is moved. Only indices are sorted: the items keep their declared order, which
        // is also the order of painting.
        QList<int> ordem(b.elementos.size());
        std::iota(ordem.begin(), ordem.end(), 0);
        std::stable_sort(ordem.begin(), ordem.end(), [&](int x, int y) {
            return b.elementos[x].ret.top() < b.elementos[y].ret.top();
        });
        // Original bottom of each grown text, and how far below it things now start.
        QList<std::pair<double, double>> crescidos;
        // Takes the largest shift and not the sum, since texts side by side push what is below
        // them only as far as the one reaching lowest.
        auto desvio = [&](double topo) {
            double d = 0;
            for (const auto &[fundo, ate] : crescidos)
                if (fundo <= topo + Folga) d = std::max(d, ate);
            return d;
        };
        for (int i : ordem) {
            const Elemento &e = b.elementos[i];
            ItemMontado &it = bm.itens[i];
            const double d = desvio(e.ret.top());
            it.ret.translate(0, d);
            it.linha.translate(0, d);
            if (estica && it.tipo == Elemento::Tipo::Texto && it.quebraLinha && !it.texto.isEmpty()) {
                const double h = m_m.altura(it.texto, it.fonte, it.ret.width());
                if (h > e.ret.height() + Folga) {
                    it.ret.setHeight(h);
                    // The shift includes the text's own move. Take two 4 mm texts at 0 and 4: the
                    // first grows to 10 and records (4, 6); the second moves to 10, grows to 8 and
                    // records (8, 10). An 8 mm band then grows by 10, to 18.
                    crescidos << std::pair(e.ret.bottom(), d + h - e.ret.height());
                }
            }
        }
        const double cresce = desvio(b.altura);
        for (int i = 0; i < bm.itens.size(); ++i) {
            const Elemento &e = b.elementos[i];
            if (!e.acompanhaBanda || cresce <= 0) continue;
            ItemMontado &it = bm.itens[i];
            if (it.tipo == Elemento::Tipo::Linha) {
                // Stretches the lower end, whichever way the line was drawn, counting from its
                // declared position so that a shift already applied is not added twice.
                if (e.linha.y2() >= e.linha.y1()) it.linha.setP2(QPointF(e.linha.x2(), e.linha.y2() + cresce));
                else it.linha.setP1(QPointF(e.linha.x1(), e.linha.y1() + cresce));
            } else {
                it.ret.setBottom(e.ret.bottom() + cresce);
            }
        }
        bm.ret = QRectF(0, 0, m_r.layout.larguraUtil(), b.altura + cresce);
        return bm;
    }

    void poe(BandaMontada bm, double y)
    {
        const QPointF d(m_r.layout.margem, y);
        bm.ret.translate(d);
        for (ItemMontado &it : bm.itens) {
            it.ret.translate(d);
            it.linha.translate(d);
        }
        m_paginas.last().bandas << bm;
    }

    void poe(BandaMontada bm)
    {
        const double h = bm.ret.height();
        poe(std::move(bm), m_y);
        m_y += h;
    }

    void novaPagina()
    {
        // The old page's footer is resolved while its page totals still stand; they are zeroed
        // before the new header is resolved, which therefore reads zero for them.
        if (!m_paginas.isEmpty()) fechaPagina();
        PaginaMontada p;
        p.tamanho = QSizeF(m_r.layout.largura(), m_r.layout.altura());
        m_paginas << p;
        m_y = m_r.layout.margem;
        m_corpo = false;
        for (Currency &v : m_pagina) v = Currency();
        if (m_r.cabecalhoPagina) poe(monta(TipoBanda::CabecalhoPagina, *m_r.cabecalhoPagina));
        if (m_secao < 0) return;
        const Secao &s = m_r.secoes[m_secao];
        // These flags are set only once a header has been placed, so one that is still waiting is
        // not printed both here and with its band.
        if (m_colunasAtivas && s.cabecalhoColunas) poe(monta(TipoBanda::CabecalhoColunas, *s.cabecalhoColunas));
        for (int n = 0; n < s.grupos.size(); ++n)
            if (m_gruposAtivos.value(n) && s.grupos[n].repetirCabecalho && s.grupos[n].cabecalho)
                poe(monta(TipoBanda::CabecalhoGrupo, *s.grupos[n].cabecalho));
    }

    void fechaPagina()
    {
        if (!m_r.rodapePagina) return;
        const Banda &b = *m_r.rodapePagina;
        // Not stretched, because `executa` sets aside just the declared height and a taller footer
        // would run into the bottom margin.
        poe(monta(TipoBanda::RodapePagina, b, false), m_r.layout.altura() - m_r.layout.margem - b.altura);
    }

    void pendura(TipoBanda tipo, const std::optional<Banda> &b, int nivel = -1)
    {
        if (b) m_pendentes << Pendente{monta(tipo, *b), nivel};
    }

    // Places the waiting headers together with `b` (when given), on a new page if they do not
    // fit on this one. `linhaPagina` is a detail row that counts in the page totals.
    void coloca(TipoBanda tipo, const Banda *b, int linhaPagina = -1)
    {
        if (!b && (m_pendentes.isEmpty() || linhaPagina >= 0)) {
            // No detail band: the row counts on this page, and headers wait for the next band.
            if (linhaPagina >= 0) adicionaPagina(m_secao, linhaPagina);
            return;
        }
        // The row is added before the band is resolved, so a page total inside the band includes
        // it; this copy lets that be undone if the band moves to the next page.
        const QHash<QString, Currency> antes = m_pagina;
        if (linhaPagina >= 0) adicionaPagina(m_secao, linhaPagina);

        std::optional<BandaMontada> corpo;
        if (b) corpo = monta(tipo, *b);
        double precisa = corpo ? corpo->ret.height() : 0;
        for (const Pendente &p : m_pendentes) precisa += p.banda.ret.height();

        // `m_corpo` is false while a page holds only its own headers. A band too tall for the page
        // is then placed there and overflows, and no empty page is left behind.
        if (m_paginado && m_corpo && m_y + precisa > m_limite + Folga) {
            // The footer printed by novaPagina must not count the row that moves on. With 100 on
            // the page and a row of 20, the footer shows 100 and the new page starts at zero, then
            // reaches 20.
            m_pagina = antes;
            novaPagina();
            if (linhaPagina >= 0) adicionaPagina(m_secao, linhaPagina);
            // Page totals start again: the band is resolved anew.
            if (b) corpo = monta(tipo, *b);
        }
        for (const Pendente &p : m_pendentes) {
            if (p.banda.tipo == TipoBanda::CabecalhoColunas) m_colunasAtivas = true;
            if (p.banda.tipo == TipoBanda::CabecalhoGrupo) m_gruposAtivos[p.nivel] = true;
            poe(p.banda);
        }
        if (corpo) poe(*corpo);
        m_pendentes.clear();
        m_corpo = true;
    }

    void descarrega() { coloca(TipoBanda::Detalhe, nullptr); }

    void imprimeSecao(int s);

    const Relatorio &m_r;
    const MedidorTexto &m_m;
    const bool m_paginado;
    QHash<QString, Acumulador> m_totais;
    QHash<QString, Currency> m_pagina;
    QList<Pendente> m_pendentes;
    QList<PaginaMontada> m_paginas;
    double m_y = 0;
    double m_limite = 0;
    bool m_corpo = false;
    int m_secao = -1;
    int m_linha = -1;
    bool m_colunasAtivas = false;
    QList<bool> m_gruposAtivos;
};

void Montador::imprimeSecao(int s)
{
    const Secao &sec = m_r.secoes[s];
    m_secao = s;
    m_linha = -1;
    m_colunasAtivas = false;
    m_gruposAtivos = QList<bool>(sec.grupos.size(), false);

    // Resolved while no row is current, so fields come out empty. In a section without rows these
    // headers are placed by the footer call at the end, even when there is no footer.
    pendura(TipoBanda::CabecalhoSecao, sec.cabecalho);
    pendura(TipoBanda::CabecalhoColunas, sec.cabecalhoColunas);

    const QList<int> cols = colunasGrupo(sec);
    Cursor c(sec.dados);
    int inicio = 0;
    while (c.avanca()) {
        m_linha = c.posicao();
        // Group totals are cleared before the headers are resolved and the row is added after
        // them: a running total in a header leaves this row out, while the detail band includes
        // it.
        zeraGrupos(s, inicio, false);
        for (int n = inicio; n < sec.grupos.size(); ++n) {
            m_gruposAtivos[n] = false;
            pendura(TipoBanda::CabecalhoGrupo, sec.grupos[n].cabecalho, n);
        }
        acumula(s, m_linha, false);
        coloca(TipoBanda::Detalhe, sec.detalhe ? &*sec.detalhe : nullptr, m_linha);

        const int fim = nivelQuebra(c, cols);
        // Footers go from the innermost group outwards, before the next row is read, so they still
        // see the group's full sums and its last row. With two groups and `fim` at 1, only level 1
        // closes, and the next row reopens only level 1.
        for (int n = int(sec.grupos.size()) - 1; n >= fim; --n) {
            const Grupo &g = sec.grupos[n];
            coloca(TipoBanda::RodapeGrupo, g.rodape ? &*g.rodape : nullptr);
            // Cleared after the footer is placed: if the footer moves to a new page, the group's
            // repeating header still appears above it.
            m_gruposAtivos[n] = false;
        }
        inicio = fim;
    }
    // The section footer still sees the last row, as the group footers did.
    coloca(TipoBanda::RodapeSecao, sec.rodape ? &*sec.rodape : nullptr);
    m_colunasAtivas = false;
    m_gruposAtivos.fill(false);
    // With no section set, pages started by the summary get the page header alone, and fields in
    // the summary resolve empty.
    m_secao = -1;
    m_linha = -1;
}

QList<PaginaMontada> Montador::executa()
{
    if (m_paginado) {
        // On upright A4 with the default margin and a 10 mm footer this is 297 - 6.35 - 10 =
        // 280.65, the same y at which fechaPagina puts the footer.
        m_limite = m_r.layout.altura() - m_r.layout.margem - (m_r.rodapePagina ? m_r.rodapePagina->altura : 0);
        novaPagina();
    } else {
        m_limite = std::numeric_limits<double>::infinity();
        PaginaMontada p;
        p.tamanho = QSizeF(m_r.layout.largura(), m_r.layout.altura());
        m_paginas << p;
        m_y = m_r.layout.margem;
        if (m_r.cabecalhoPagina) {
            BandaMontada bm = monta(TipoBanda::CabecalhoPagina, *m_r.cabecalhoPagina);
            bm.itens.removeIf([](const ItemMontado &it) { return !it.modeloPagina.isEmpty(); });
            poe(bm);
        }
    }
    for (int s = 0; s < m_r.secoes.size(); ++s) imprimeSecao(s);
    for (const Banda &b : m_r.resumo) coloca(TipoBanda::Resumo, &b);
    descarrega();
    if (!m_paginado) return m_paginas;

    // novaPagina closes only the page before the one it opens, so the last page is closed here.
    fechaPagina();
    const int total = int(m_paginas.size());
    // Markers are replaced by name because QString::arg fills the lowest one first: a pattern
    // holding only %2 would receive the page number.
    for (int i = 0; i < total; ++i) {
        PaginaMontada &p = m_paginas[i];
        p.numero = i + 1;
        p.total = total;
        for (BandaMontada &b : p.bandas)
            for (ItemMontado &it : b.itens)
                if (!it.modeloPagina.isEmpty())
                    it.texto = QString(it.modeloPagina)
                                   .replace(QStringLiteral("%1"), QString::number(p.numero))
                                   .replace(QStringLiteral("%2"), QString::number(total));
    }
    return m_paginas;
}

} // namespace

RelatorioMontado paginar(const Relatorio &r, const MedidorTexto &medidor)
{
    Montador m(r, medidor, true);
    RelatorioMontado rm;
    rm.titulo = r.titulo;
    rm.autor = r.autor;
    rm.layout = r.layout;
    rm.paginas = m.executa();
    return rm;
}

QList<BandaMontada> montaFluxo(const Relatorio &r, const MedidorTexto &medidor)
{
    Montador m(r, medidor, false);
    return m.executa().first().bandas;
}

} // namespace rel
