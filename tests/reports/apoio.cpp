/*
 * Supplies the report tests with text heights that depend on no installed font, with small grouped
 * tables, and with a report definition that lays them out. A test builds a table, hands it to
 * relatorioAgrupado and paginates the result. The remaining functions then reduce the placed pages
 * and bands to kinds, amounts and texts that can be compared.
 */
#include "apoio.h"

using namespace rel;

double MedidorFalso::altura(const QString &texto, const Fonte &fonte, double largura) const
{
    const double porCaractere = fonte.pontos * 0.25;
    // At 10 points a character takes 2.5 mm, so 50 mm hold 20 characters. The minimum of one keeps
    // the splitting loop below moving when the width is smaller than a character.
    const int cabe = std::max(1, int(largura / porCaractere));
    // Counting starts at one, so an empty text still has the height of a line.
    int linhas = 1, usados = 0;
    for (const QString &palavra : texto.split(u' ', Qt::SkipEmptyParts)) {
        const int n = int(palavra.size());
        if (usados == 0) usados = n;
        else if (usados + 1 + n <= cabe) usados += 1 + n;
        else { ++linhas; usados = n; }
        // A word longer than the line is split: 45 characters at 20 per line leave 25, then 5,
        // adding two lines.
        while (usados > cabe) { ++linhas; usados -= cabe; }
    }
    return linhas * fonte.pontos * 0.5;
}

Tabela tabelaComGrupos(const QList<int> &tamanhos)
{
    Tabela t({"GRUPO", "CODIGO", "VALOR"});
    int i = 0;
    for (int g = 0; g < tamanhos.size(); ++g)
        for (int k = 0; k < tamanhos[g]; ++k) {
            ++i;
            // Raw amounts count ten-thousandths, so row 3 gets 30100, which is 3,01. The counter
            // runs on across groups, which keeps codes and amounts distinct.
            t.adiciona({QStringLiteral("G%1").arg(g + 1), QStringLiteral("C%1").arg(i), Currency::fromRaw(i * 10000 + 100)});
        }
    return t;
}

Tabela tabelaAgrupada(int linhas, int porGrupo)
{
    QList<int> tamanhos;
    // Seven rows in groups of three give 3, 3 and 1; zero rows give no group. The group size must
    // be positive, or the remainder would never shrink.
    for (int resta = linhas; resta > 0; resta -= porGrupo) tamanhos << std::min(resta, porGrupo);
    return tabelaComGrupos(tamanhos);
}

std::optional<Currency> numeroDe(const BandaMontada &b)
{
    for (const ItemMontado &it : b.itens)
        if (it.numero) return it.numero;
    return std::nullopt;
}

Relatorio relatorioAgrupado(const Tabela &dados)
{
    Relatorio r;
    r.titulo = QStringLiteral("RELATÓRIO DE TESTE");
    r.layout.alturaPapel = 100;
    r.layout.margem = 5;
    r.cabecalhoPagina = Banda(10, {Elemento::rotulo({0, 0, 150, 5}, r.titulo),
                                   Elemento::pagina({150, 0, 50, 5})});
    r.rodapePagina = Banda(8, {Elemento::rotulo({0, 1, 40, 5}, QStringLiteral("Na página:")),
                               Elemento::total({40, 1, 40, 5}, QStringLiteral("TP")),
                               Elemento::pagina({150, 1, 50, 5})});
    Secao s;
    s.dados = dados;
    s.cabecalhoColunas = Banda(6, {Elemento::rotulo({0, 0, 50, 5}, QStringLiteral("Código")),
                                   Elemento::rotulo({150, 0, 50, 5}, QStringLiteral("Valor"), Alinhamento::Direita)});
    Grupo g;
    g.campo = QStringLiteral("GRUPO");
    g.cabecalho = Banda(6, {Elemento::campo({0, 0, 50, 5}, QStringLiteral("GRUPO"))});
    g.rodape = Banda(6, {Elemento::rotulo({0, 0, 50, 5}, QStringLiteral("Subtotal")),
                         Elemento::total({150, 0, 50, 5}, QStringLiteral("TG"))});
    s.grupos << g;
    s.detalhe = Banda(5, {Elemento::campo({0, 0, 50, 5}, QStringLiteral("CODIGO")),
                          Elemento::campo({150, 0, 50, 5}, QStringLiteral("VALOR"), Alinhamento::Direita)});
    s.rodape = Banda(6, {Elemento::rotulo({0, 0, 50, 5}, QStringLiteral("Total")),
                         Elemento::total({150, 0, 50, 5}, QStringLiteral("TS"))});
    // The same column is summed over three zones. The names must match those used by the total
    // elements in the group, section and page footers above.
    s.totais = {{QStringLiteral("TG"), QStringLiteral("VALOR"), Zona::Grupo, 0},
                {QStringLiteral("TS"), QStringLiteral("VALOR"), Zona::Secao, 0},
                {QStringLiteral("TP"), QStringLiteral("VALOR"), Zona::Pagina, 0}};
    r.secoes << s;
    return r;
}

QList<TipoBanda> tipos(const PaginaMontada &p)
{
    QList<TipoBanda> t;
    for (const BandaMontada &b : p.bandas) t << b.tipo;
    return t;
}

QStringList textos(const BandaMontada &b)
{
    QStringList t;
    for (const ItemMontado &it : b.itens)
        if (it.tipo == Elemento::Tipo::Texto) t << it.texto;
    return t;
}

QString textoCom(const BandaMontada &b, const QString &prefixo)
{
    for (const QString &t : textos(b))
        if (t.startsWith(prefixo)) return t;
    return {};
}
