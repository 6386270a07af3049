/*
 * Builds the shared header band by stacking text lines in a middle column: each call of the linha
 * lambda places its text at y and moves y down, so call order is print order.
 */
#include "cabecalho.h"

namespace rel {

Banda cabecalhoPadrao(const DadosCabecalho &d, const Layout &layout)
{
    const double largura = layout.larguraUtil();
    const double brasao = 20, pagina = 40, folga = 2;
    const double x = brasao + folga, meio = largura - x - pagina - folga;

    Banda b;
    if (!d.brasao.isNull()) b << Elemento::figura({0, 0, brasao, brasao}, d.brasao);
    b << Elemento::pagina({largura - pagina, 0, pagina, 4}).tamanho(7);

    double y = 0;
    auto linha = [&](const QString &texto, double pontos, bool negrito, double altura) {
        b << Elemento::rotulo({x, y, meio, altura}, texto, Alinhamento::Centro).tamanho(pontos).negrito(negrito).quebrando();
        y += altura;
    };
    linha(d.titulo, 10, true, 5.5);
    linha(d.entidade, 9, true, 4.5);
    for (const QString &c : d.complemento) linha(c, 8, false, 4);
    if (!d.periodo.isEmpty()) linha(d.periodo, 8, false, 4);

    // With title, entity and a period y reaches 14, so 21 wins and the rule clears the coat of
    // arms; the band then ends at 22.
    y = std::max(y + 1, brasao + 1);
    b << Elemento::traco(QLineF(0, y, largura, y), 0.3);
    b.altura = y + 1;
    return b;
}

} // namespace rel
