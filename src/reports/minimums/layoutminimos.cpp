/*
 * Builds the pieces the annex reports are put together from: a base report with its page header,
 * table sections with footer amounts, and framed boxes. They take their horizontal positions from
 * Colunas, so tables and boxes line up on the same 197.3 mm width. Footers and boxes grow line by
 * line and get their height last. Amounts arrive ready in LinhaValor; only positions are worked
 * out here.
 */
#include "layoutminimos.h"

using namespace rel;

namespace minimos::layout {

namespace {
constexpr double kLinha = 4.2;     // detail and footer lines
constexpr double kTitulo = 6.0;
constexpr double kCabecalho = 5.0;
const QColor kFundoTitulo(225, 225, 225);
}

Relatorio relatorioBase(const ContextoAnexo &ctx, const QString &titulo)
{
    Relatorio r;
    r.titulo = titulo;
    // The header is built for the layout r has at this point, so a different page layout has to be
    // set before this line.
    r.cabecalhoPagina = cabecalhoPadrao(ctx.cabecalho(titulo), r.layout);
    return r;
}

Elemento valorFixo(const QRectF &r, Currency valor, const QString &mascara)
{
    // The lambda holds its own copy of the amount, so the element does not depend on the caller's
    // figures staying alive.
    return Elemento::calculado(r, [valor](const Contexto &) { return Valor(valor); }).comMascara(mascara);
}

Secao secaoValores(const QString &titulo, const std::array<QString, 3> &cabecalhos, const Tabela &dados,
                   const std::array<QString, 3> &campos, const QList<LinhaValor> &rodape, const QString &grupo,
                   const QString &tituloGrupo)
{
    const Colunas c;
    const double largura = c.xValor + c.wValor;
    Secao s;
    s.dados = dados;
    if (!titulo.isEmpty())
        s.cabecalho = Banda(kTitulo + 1, {Elemento::rotulo({0, 1, largura, kTitulo - 1}, titulo).negrito().quebrando().comFundo(kFundoTitulo)});
    s.cabecalhoColunas = Banda(kCabecalho, {Elemento::rotulo({c.xCodigo, 0.5, c.wCodigo, 4}, cabecalhos[0]).negrito(),
                                            Elemento::rotulo({c.xDescricao, 0.5, c.wDescricao, 4}, cabecalhos[1]).negrito(),
                                            Elemento::rotulo({c.xValor, 0.5, c.wValor, 4}, cabecalhos[2], Alinhamento::Direita).negrito(),
                                            Elemento::traco(QLineF(0, kCabecalho - 0.2, largura, kCabecalho - 0.2))});
    if (!grupo.isEmpty()) {
        Grupo g;
        g.campo = grupo;
        g.cabecalho = Banda(kLinha + 0.8, {Elemento::campo({0, 0.6, largura, kLinha}, tituloGrupo).negrito().quebrando()});
        s.grupos << g;
    }
    s.detalhe = Banda(kLinha, {Elemento::campo({c.xCodigo, 0, c.wCodigo, kLinha}, campos[0]).quebrando().tamanho(7),
                               Elemento::campo({c.xDescricao, 0, c.wDescricao, kLinha}, campos[1]).quebrando().tamanho(7),
                               Elemento::campo({c.xValor, 0, c.wValor, kLinha}, campos[2], Alinhamento::Direita).tamanho(7)});
    Banda b(0.8, {Elemento::traco(QLineF(0, 0.3, largura, 0.3))});
    double y = 0.8;
    for (const LinhaValor &l : rodape) {
        // Each footer line gets an amount, since soRotulo is not looked at here; headings made
        // with titulo() belong in quadro. Two lines end at y = 0.8 + 2 * 4.2 = 9.2, giving a band
        // of 11.2.
        b << Elemento::rotulo({c.xCodigo, y, c.xValor - 1, kLinha}, l.rotulo).negrito(l.negrito).quebrando()
          << valorFixo({c.xValor, y, c.wValor, kLinha}, l.valor, l.mascara).negrito(l.negrito);
        y += kLinha;
    }
    b.altura = y + 2;
    s.rodape = b;
    return s;
}

Banda quadro(const QString &titulo, const QList<LinhaValor> &linhas, bool moldura)
{
    const Colunas c;
    const double largura = c.xValor + c.wValor;
    Banda b;
    double y = 1;
    // The frame must be the first element, because its real height is set through
    // elementos.first() once the lines are placed; the 1 here is provisional.
    if (moldura) b << Elemento::caixa({0, 0.5, largura, 1}).acompanhando();
    if (!titulo.isEmpty()) {
        b << Elemento::rotulo({1, y, largura - 2, kLinha}, titulo).negrito().quebrando().comFundo(kFundoTitulo);
        y += kLinha + 0.5;
    }
    for (const LinhaValor &l : linhas) {
        if (l.soRotulo) {
            b << Elemento::rotulo({1, y + 0.5, largura - 2, kLinha}, l.rotulo).negrito().quebrando();
            y += kLinha + 0.5;
            continue;
        }
        b << Elemento::rotulo({1, y, c.xValor - 2, kLinha}, l.rotulo).negrito(l.negrito).quebrando()
          << valorFixo({c.xValor, y, c.wValor - 1, kLinha}, l.valor, l.mascara).negrito(l.negrito);
        y += kLinha;
    }
    b.altura = y + 2.5;
    // The frame spans the whole box and grows with it when a label wraps.
    if (moldura) b.elementos.first().ret.setHeight(b.altura - 1);
    return b;
}

Secao secaoSomenteBanda(const Banda &banda)
{
    Secao s;
    // One column and no rows: the band hangs on the section footer alone.
    s.dados = Tabela({QStringLiteral("GRUPO")});
    s.rodape = banda;
    return s;
}

} // namespace minimos::layout
