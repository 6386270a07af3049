/*
 * Creates the elements of a report and checks the whole description for consistency. The factories
 * fill in the attributes of their kind, with texto holding a label, a column name, a total name or
 * a page template according to the origin. Relatorio::valida passes one Validador through the page
 * setup, totals, groups and bands, and the first problem found throws ErroApp. Totals are declared
 * before any band is checked, since the bands look their names up in the shared set.
 */
#include "modelo.h"
#include "erros.h"
#include <QSet>

namespace rel {

Elemento Elemento::rotulo(const QRectF &r, const QString &texto, Alinhamento a)
{
    Elemento e;
    e.ret = r;
    e.texto = texto;
    e.alinhamento = a;
    return e;
}

Elemento Elemento::campo(const QRectF &r, const QString &nome, Alinhamento a)
{
    Elemento e = rotulo(r, nome, a);
    e.origem = Origem::Campo;
    return e;
}

Elemento Elemento::total(const QRectF &r, const QString &nome)
{
    Elemento e = rotulo(r, nome, Alinhamento::Direita);
    e.origem = Origem::Total;
    return e;
}

Elemento Elemento::pagina(const QRectF &r, const QString &modelo, Alinhamento a)
{
    Elemento e = rotulo(r, modelo, a);
    e.origem = Origem::Pagina;
    return e;
}

// The text stays empty; the value comes from the function, which Validador requires to be set.
Elemento Elemento::calculado(const QRectF &r, Calculo calculo, Alinhamento a)
{
    Elemento e = rotulo(r, {}, a);
    e.origem = Origem::Calculado;
    e.calculo = std::move(calculo);
    return e;
}

Elemento Elemento::traco(const QLineF &l, double espessura)
{
    Elemento e;
    e.tipo = Tipo::Linha;
    e.linha = l;
    // Normalized so that a line drawn from x 10 to x 0 still has left 0 and right 10, which the
    // band's bounds check relies on.
    e.ret = QRectF(l.p1(), l.p2()).normalized();
    e.espessura = espessura;
    return e;
}

Elemento Elemento::caixa(const QRectF &r, double espessura, const QColor &fundo)
{
    Elemento e;
    e.tipo = Tipo::Caixa;
    e.ret = r;
    e.espessura = espessura;
    e.fundo = fundo;
    return e;
}

Elemento Elemento::figura(const QRectF &r, const QImage &imagem)
{
    Elemento e;
    e.tipo = Tipo::Imagem;
    e.ret = r;
    e.imagem = imagem;
    return e;
}

// The names serve both the error messages of the validation and the lines of the text dump.
QString nomeBanda(TipoBanda t)
{
    switch (t) {
    case TipoBanda::CabecalhoPagina: return QStringLiteral("cabeçalho de página");
    case TipoBanda::CabecalhoSecao: return QStringLiteral("cabeçalho de seção");
    case TipoBanda::CabecalhoColunas: return QStringLiteral("cabeçalho de colunas");
    case TipoBanda::CabecalhoGrupo: return QStringLiteral("cabeçalho de grupo");
    case TipoBanda::Detalhe: return QStringLiteral("detalhe");
    case TipoBanda::RodapeGrupo: return QStringLiteral("rodapé de grupo");
    case TipoBanda::RodapeSecao: return QStringLiteral("rodapé de seção");
    case TipoBanda::Resumo: return QStringLiteral("resumo");
    case TipoBanda::RodapePagina: return QStringLiteral("rodapé de página");
    }
    return {};
}

namespace {

// Tolerance in mm, so that sums of fractional positions do not fail a bounds check through
// floating-point residue.
constexpr double Folga = 0.01;

struct Validador {
    const Relatorio &r;
    // Names in upper case, which makes VALOR and Valor the same total; one set serves report and
    // sections, so a name is unique across them.
    QSet<QString> totais;

    [[noreturn]] void falha(const QString &onde, const QString &problema) const
    {
        throw ErroApp(QStringLiteral("Relatório \"%1\", %2: %3").arg(r.titulo, onde, problema));
    }

    // Pass null dados for bands outside a section: a field element is then refused before the
    // table is read. Positions are relative to the band, and messages count elements from 1.
    void banda(const Banda &b, TipoBanda tipo, const Tabela *dados, const QString &onde) const
    {
        const QString nome = onde.isEmpty() ? nomeBanda(tipo) : nomeBanda(tipo) + u' ' + onde;
        if (b.altura < 0) falha(nome, QStringLiteral("altura negativa"));
        const double largura = r.layout.larguraUtil();
        for (int i = 0; i < b.elementos.size(); ++i) {
            const Elemento &e = b.elementos[i];
            const QString el = QStringLiteral("%1, elemento %2").arg(nome).arg(i + 1);
            if (e.ret.left() < -Folga || e.ret.right() > largura + Folga)
                falha(el, QStringLiteral("fora da largura útil da página (%1 mm)").arg(largura, 0, 'f', 2));
            // An element must fit the declared height: top 3 and height 4 need a band of at least
            // 7, less the tolerance.
            if (e.ret.top() < -Folga || e.ret.bottom() > b.altura + Folga)
                falha(el, QStringLiteral("fora da altura da banda (%1 mm)").arg(b.altura, 0, 'f', 2));
            // Lines, boxes and images end here, so a horizontal line with zero height passes while
            // a text must have a real area.
            if (e.tipo != Elemento::Tipo::Texto) continue;
            if (e.ret.width() <= 0 || e.ret.height() <= 0) falha(el, QStringLiteral("texto sem largura ou altura"));
            switch (e.origem) {
            case Elemento::Origem::Campo:
                // falha never returns, so the next line can read dados.
                if (!dados) falha(el, QStringLiteral("o campo \"%1\" não pode ser usado fora de uma seção").arg(e.texto));
                if (!dados->temColuna(e.texto)) falha(el, QStringLiteral("campo \"%1\" inexistente nos dados").arg(e.texto));
                break;
            case Elemento::Origem::Total:
                if (!totais.contains(e.texto.toUpper())) falha(el, QStringLiteral("total \"%1\" não declarado").arg(e.texto));
                break;
            case Elemento::Origem::Calculado:
                if (!e.calculo) falha(el, QStringLiteral("valor calculado sem cálculo"));
                break;
            default:
                break;
            }
        }
    }

    void declara(const Total &t, const QString &onde)
    {
        if (t.nome.trimmed().isEmpty()) falha(onde, QStringLiteral("total sem nome"));
        if (totais.contains(t.nome.toUpper())) falha(onde, QStringLiteral("total \"%1\" declarado duas vezes").arg(t.nome));
        totais.insert(t.nome.toUpper());
    }
};

} // namespace

// Order matters: paper and margins are checked first, then every total is declared, then the
// bands. As the set is shared, a band may print a total declared in a later section without an
// error here.
void Relatorio::valida() const
{
    Validador v{*this, {}};
    if (layout.larguraPapel <= 0 || layout.alturaPapel <= 0 || layout.margem < 0
        || 2 * layout.margem >= layout.largura() || 2 * layout.margem >= layout.altura())
        v.falha(QStringLiteral("página"), QStringLiteral("tamanho do papel ou margens inválidos"));

    for (const Total &t : totais) {
        v.declara(t, QStringLiteral("totais do relatório"));
        if (t.zona != Zona::Pagina && t.zona != Zona::Relatorio)
            v.falha(QStringLiteral("total \"%1\"").arg(t.nome), QStringLiteral("um total do relatório só pode ser por página ou do relatório inteiro"));
        bool achou = false;
        // One section with the column is enough, as sections may have different tables.
        for (const Secao &s : secoes) achou = achou || s.dados.temColuna(t.campo);
        if (!achou) v.falha(QStringLiteral("total \"%1\"").arg(t.nome), QStringLiteral("campo \"%1\" inexistente em todas as seções").arg(t.campo));
    }
    for (int i = 0; i < secoes.size(); ++i) {
        const Secao &s = secoes[i];
        const QString onde = QStringLiteral("seção %1").arg(i + 1);
        for (const Total &t : s.totais) {
            v.declara(t, onde);
            const QString tot = QStringLiteral("%1, total \"%2\"").arg(onde, t.nome);
            if (t.zona == Zona::Relatorio) v.falha(tot, QStringLiteral("um total do relatório inteiro deve ser declarado no relatório"));
            // nivel counts from 0: with two groups 0 and 1 are valid, and 2 is reported as group
            // 3.
            if (t.zona == Zona::Grupo && (t.nivel < 0 || t.nivel >= s.grupos.size()))
                v.falha(tot, QStringLiteral("grupo %1 inexistente").arg(t.nivel + 1));
            if (!s.dados.temColuna(t.campo)) v.falha(tot, QStringLiteral("campo \"%1\" inexistente nos dados").arg(t.campo));
        }
        for (int g = 0; g < s.grupos.size(); ++g)
            if (!s.dados.temColuna(s.grupos[g].campo))
                v.falha(QStringLiteral("%1, grupo %2").arg(onde).arg(g + 1),
                        QStringLiteral("campo \"%1\" inexistente nos dados").arg(s.grupos[g].campo));
    }

    // Page bands and the summary get no table, so they can show totals but not fields.
    if (cabecalhoPagina) v.banda(*cabecalhoPagina, TipoBanda::CabecalhoPagina, nullptr, {});
    if (rodapePagina) v.banda(*rodapePagina, TipoBanda::RodapePagina, nullptr, {});
    for (const Banda &b : resumo) v.banda(b, TipoBanda::Resumo, nullptr, {});
    for (int i = 0; i < secoes.size(); ++i) {
        const Secao &s = secoes[i];
        const QString onde = QStringLiteral("da seção %1").arg(i + 1);
        if (s.cabecalho) v.banda(*s.cabecalho, TipoBanda::CabecalhoSecao, &s.dados, onde);
        if (s.cabecalhoColunas) v.banda(*s.cabecalhoColunas, TipoBanda::CabecalhoColunas, &s.dados, onde);
        if (s.detalhe) v.banda(*s.detalhe, TipoBanda::Detalhe, &s.dados, onde);
        if (s.rodape) v.banda(*s.rodape, TipoBanda::RodapeSecao, &s.dados, onde);
        for (int g = 0; g < s.grupos.size(); ++g) {
            const QString og = QStringLiteral("do grupo %1 da seção %2").arg(g + 1).arg(i + 1);
            if (s.grupos[g].cabecalho) v.banda(*s.grupos[g].cabecalho, TipoBanda::CabecalhoGrupo, &s.dados, og);
            if (s.grupos[g].rodape) v.banda(*s.grupos[g].rodape, TipoBanda::RodapeGrupo, &s.dados, og);
        }
    }

    const double fixo = (cabecalhoPagina ? cabecalhoPagina->altura : 0) + (rodapePagina ? rodapePagina->altura : 0);
    // Some height must remain for content: on paper 297 mm high with 10 mm margins, page header
    // and footer together must stay below 276.99 mm.
    if (fixo >= layout.altura() - 2 * layout.margem - Folga)
        v.falha(QStringLiteral("página"), QStringLiteral("cabeçalho e rodapé de página não deixam espaço para o conteúdo"));
}

} // namespace rel
