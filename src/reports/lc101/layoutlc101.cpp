/*
 * Gives the annexes their page header and their common kinds of section. The header comes from the
 * client's record and the LOGO table. secaoLinhas prints ready-made lines as table rows with an
 * optional percentage, while secaoColunas prints a table under free columns, with an optional
 * group total and closing lines in its footer. secaoResumo reuses secaoColunas with an empty
 * table, so that only the title and those closing lines remain. Positions and widths are measured
 * against Layout().larguraUtil().
 */
#include "layoutlc101.h"
#include "conexao.h"
#include "formatacao.h"
#include "tdm.h"
#include <QSqlQuery>

using namespace rel;

namespace lc101 {

namespace {
constexpr double kLinha = 4.2;
const QColor kFundoTitulo(225, 225, 225);

// Wraps a value already known when the section is built, so that it can carry a number mask. The
// lambda keeps its own copy because it is called later, when the report is laid out.
Elemento fixo(const QRectF &r, const Valor &v, const QString &mascara = MascaraMoeda)
{
    return Elemento::calculado(r, [v](const Contexto &) { return v; }).comMascara(mascara);
}
}

QImage brasao(Tdm &dm)
{
    QSqlQuery q = dm.conexao().executa(QStringLiteral("SELECT FIRST 1 LOGO, MOSTRA FROM LOGO ORDER BY RDB$DB_KEY"));
    // The image is used only when MOSTRA is "S"; with no row, or any other value, the result is a
    // null QImage.
    if (proxima(q) && texto(q.value(1)).trimmed() == u"S") return QImage::fromData(q.value(0).toByteArray());
    return {};
}

CabecalhoCliente cabecalhoCliente(Tdm &dm)
{
    CabecalhoCliente c;
    c.nome = dm.Cadcli().CLNT1().trimmed();
    const QString cgc = dm.Cadcli().CNPJ().trimmed(), endereco = dm.Cadcli().ENDERECO().trimmed();
    // Each line is added only when it has content, so a client without a CNPJ does not get a bare
    // "CNPJ: " label.
    if (!cgc.isEmpty()) c.complemento << QStringLiteral("CNPJ: ") + cgc;
    if (!endereco.isEmpty()) c.complemento << endereco;
    c.brasao = brasao(dm);
    return c;
}

QString nomeMes(int mes)
{
    static const char *const nomes[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Keeps mes - 1 inside the twelve names; a month such as 0 or 13 gives empty text.
    if (mes < 1 || mes > 12) return {};
    return QStringLiteral("%1 - %2").arg(mes, 2, 10, QLatin1Char('0')).arg(QString::fromUtf8(nomes[mes - 1]));
}

Relatorio relatorioLC101(const DadosCabecalho &d)
{
    Relatorio r;
    r.titulo = d.titulo;
    r.cabecalhoPagina = cabecalhoPadrao(d, r.layout);
    return r;
}

Secao secaoLinhas(const QString &titulo, const QStringList &cabecalhos, const QList<LinhaImpressa> &linhas)
{
    const double largura = Layout().larguraUtil();
    // A third heading switches the percentage column on. With only two, any `perc` still goes into
    // the table but no field prints it.
    const bool comPerc = cabecalhos.size() > 2;
    const double wValor = 35, wPerc = comPerc ? 18 : 0;
    // Worked out from the right edge inwards. For a usable width of 190 with percentages, xPerc is
    // 172, xValor 136 and wDesc 135; without them xValor is 155 and wDesc 154.
    const double xPerc = largura - wPerc, xValor = xPerc - wValor - (comPerc ? 1 : 0);
    const double wDesc = xValor - 1;
    // Bold and plain lines print through fields of their own, so that one layout holds both.
    Tabela t({QStringLiteral("DESC_N"), QStringLiteral("DESC"), QStringLiteral("VALOR_N"), QStringLiteral("VALOR"),
              QStringLiteral("PERC_N"), QStringLiteral("PERC")});
    for (const LinhaImpressa &l : linhas) {
        // A line without a value gets an empty cell, which is not the same as a zero amount.
        const Valor v = l.semValor ? Valor() : Valor(l.valor);
        const Valor p = l.perc ? Valor(*l.perc) : Valor();
        if (l.negrito) t.adiciona({l.descricao, Valor(), v, Valor(), p, Valor()});
        else t.adiciona({Valor(), l.descricao, Valor(), v, Valor(), p});
    }
    Secao s;
    s.dados = t;
    if (!titulo.isEmpty())
        s.cabecalho = Banda(7, {Elemento::rotulo({0, 1, largura, 5}, titulo).negrito().quebrando().comFundo(kFundoTitulo)});
    Banda cab(5, {Elemento::rotulo({0, 0.5, wDesc, 4}, cabecalhos.value(0)).negrito(),
                  Elemento::rotulo({xValor, 0.5, wValor, 4}, cabecalhos.value(1), Alinhamento::Direita).negrito(),
                  Elemento::traco(QLineF(0, 4.8, largura, 4.8))});
    if (comPerc) cab << Elemento::rotulo({xPerc, 0.5, wPerc, 4}, cabecalhos.value(2), Alinhamento::Direita).negrito();
    s.cabecalhoColunas = cab;
    // Each bold field shares its rectangle with the plain one. This works because a row fills only
    // one of the two; filling both would print one text over the other.
    Banda det(kLinha, {Elemento::campo({0, 0, wDesc, kLinha}, QStringLiteral("DESC_N")).negrito().quebrando().tamanho(7),
                       Elemento::campo({0, 0, wDesc, kLinha}, QStringLiteral("DESC")).quebrando().tamanho(7),
                       Elemento::campo({xValor, 0, wValor, kLinha}, QStringLiteral("VALOR_N"), Alinhamento::Direita).negrito().tamanho(7),
                       Elemento::campo({xValor, 0, wValor, kLinha}, QStringLiteral("VALOR"), Alinhamento::Direita).tamanho(7)});
    if (comPerc)
        det << Elemento::campo({xPerc, 0, wPerc, kLinha}, QStringLiteral("PERC_N"), Alinhamento::Direita).comMascara(QStringLiteral("0.00")).negrito().tamanho(7)
            << Elemento::campo({xPerc, 0, wPerc, kLinha}, QStringLiteral("PERC"), Alinhamento::Direita).comMascara(QStringLiteral("0.00")).tamanho(7);
    s.detalhe = det;
    s.rodape = Banda(2, {Elemento::traco(QLineF(0, 0.5, largura, 0.5))});
    return s;
}

Secao secaoColunas(const QString &titulo, const QList<ColunaLayout> &colunas, const Tabela &dados, const QList<LinhaImpressa> &rodape,
                   const QString &grupo, const QString &tituloGrupo, const QString &rotuloGrupo, const QString &campoTotal)
{
    const double largura = Layout().larguraUtil();
    Secao s;
    s.dados = dados;
    if (!titulo.isEmpty())
        s.cabecalho = Banda(7, {Elemento::rotulo({0, 1, largura, 5}, titulo).negrito().quebrando().comFundo(kFundoTitulo)});
    Banda cab(5);
    Banda det(kLinha);
    double x = 0;
    double xUltimo = 0, wUltimo = 0;
    // Columns run from left to right with a gap of 1: widths 20, 100 and 35 start at 0, 21 and
    // 122. Nothing is scaled, so the caller's widths plus gaps must fit the usable width.
    for (const ColunaLayout &c : colunas) {
        const Alinhamento a = c.valor ? Alinhamento::Direita : Alinhamento::Esquerda;
        cab << Elemento::rotulo({x, 0.5, c.largura, 4}, c.cabecalho, a).negrito();
        Elemento e = Elemento::campo({x, 0, c.largura, kLinha}, c.campo, a).tamanho(7);
        if (!c.valor) e.quebrando();
        det << e;
        // Remembers the rightmost value column, under which the group total and the footer amounts
        // are aligned.
        if (c.valor) { xUltimo = x; wUltimo = c.largura; }
        x += c.largura + 1;
    }
    cab << Elemento::traco(QLineF(0, 4.8, largura, 4.8));
    s.cabecalhoColunas = cab;
    s.detalhe = det;
    // Without a value column, the amounts get a place 35 wide at the right edge.
    if (wUltimo == 0) { xUltimo = largura - 35; wUltimo = 35; }
    if (!grupo.isEmpty()) {
        Grupo g;
        g.campo = grupo;
        g.cabecalho = Banda(kLinha + 1, {Elemento::campo({0, 0.8, largura, kLinha}, tituloGrupo).negrito().quebrando()});
        if (!campoTotal.isEmpty()) {
            // The name "TOTAL_GRUPO" ties this sum to the element that prints it below, so both
            // must change together. `campoTotal` has no effect when `grupo` is empty.
            s.totais << Total{QStringLiteral("TOTAL_GRUPO"), campoTotal, Zona::Grupo, 0};
            g.rodape = Banda(kLinha + 1.5, {Elemento::traco(QLineF(xUltimo, 0.3, xUltimo + wUltimo, 0.3)),
                                            Elemento::rotulo({0, 0.8, xUltimo - 1, kLinha}, rotuloGrupo).negrito(),
                                            Elemento::total({xUltimo, 0.8, wUltimo, kLinha}, QStringLiteral("TOTAL_GRUPO")).negrito().tamanho(7)});
        }
        s.grupos << g;
    }
    Banda b(1, {Elemento::traco(QLineF(0, 0.5, largura, 0.5))});
    double y = 1.2;
    for (const LinhaImpressa &l : rodape) {
        b << Elemento::rotulo({0, y, xUltimo - 1, kLinha}, l.descricao).negrito(l.negrito).quebrando();
        if (!l.semValor) b << fixo({xUltimo, y, wUltimo, kLinha}, Valor(l.valor)).negrito(l.negrito);
        // A description of more than 90 characters gets the height of two lines. A short line
        // followed by a long one moves y from 1.2 to 5.4 and then to 13.8.
        y += kLinha + (l.descricao.size() > 90 ? kLinha : 0);
    }
    // The band's height is known only after the last line; in the example above it becomes 15.8.
    b.altura = y + 2;
    s.rodape = b;
    return s;
}

Secao secaoResumo(const QString &titulo, const QList<LinhaImpressa> &linhas)
{
    // The text column, the gap of 1 and the 35 of the value column add up to exactly the usable
    // width. The table has no rows, so the lines print through the footer.
    Secao s = secaoColunas(titulo, {{QString(), QStringLiteral("X"), Layout().larguraUtil() - 36}, {QString(), QStringLiteral("V"), 35, true}},
                           Tabela({QStringLiteral("X"), QStringLiteral("V")}), linhas);
    // The headings are empty texts; left in place, the band would still take up space and draw its
    // rule.
    s.cabecalhoColunas.reset();
    return s;
}

} // namespace lc101
