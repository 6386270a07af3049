#pragma once
// The report model: page layout, bands and their elements, groups and totals.
// Plain values, built in code by each report module for every print.
// Geometry is in millimetres; an element's x counts from the left margin and its y
// from the top of its band.
#include "dados.h"
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <functional>
#include <optional>

namespace rel {

enum class Alinhamento { Esquerda, Centro, Direita };
enum class Orientacao { Retrato, Paisagem };

struct Fonte {
    QString familia = QStringLiteral("DejaVu Sans");
    double pontos = 8.0;
    bool negrito = false;
    bool italico = false;
    bool operator==(const Fonte &) const = default;
};

// A4 with 6.35 mm on every side unless a layout says otherwise.
struct Layout {
    Orientacao orientacao = Orientacao::Retrato;
    double larguraPapel = 210.0;   // portrait width
    double alturaPapel = 297.0;    // portrait height
    double margem = 6.35;

    double largura() const { return orientacao == Orientacao::Retrato ? larguraPapel : alturaPapel; }
    double altura() const { return orientacao == Orientacao::Retrato ? alturaPapel : larguraPapel; }
    double larguraUtil() const { return largura() - 2 * margem; }
};

// What a calculated element may read while its band is laid out.
class Contexto {
public:
    virtual ~Contexto() = default;
    // A total's value at this point. Before its first row (in a heading, or in an earlier
    // section) a total gives its final value, taken in a first pass over the data, as a
    // two-pass print does; from its first row on, the running value. Group totals restart
    // at zero with each group; page totals hold the rows placed on the page so far.
    virtual Currency total(const QString &nome) const = 0;
    // A field of the current row of the section being printed; empty when there is none.
    virtual Valor campo(const QString &nome) const = 0;
};

using Calculo = std::function<Valor(const Contexto &)>;

struct Elemento {
    enum class Tipo { Texto, Linha, Caixa, Imagem };
    enum class Origem { Literal, Campo, Total, Pagina, Calculado };

    Tipo tipo = Tipo::Texto;
    QRectF ret;                 // texts, boxes, images
    QLineF linha;               // lines
    Origem origem = Origem::Literal;
    QString texto;              // literal text, field name, total name, or page pattern with %1 and %2
    Calculo calculo;
    QString mascara;            // empty = the default of the value's kind (money: MascaraMoeda)
    Alinhamento alinhamento = Alinhamento::Esquerda;
    Fonte fonte;
    bool quebraLinha = false;   // wraps inside its width; the band grows and what lies below moves down
    double espessura = 0.2;     // pen of lines and box borders, mm
    bool acompanhaBanda = false;// a line or box whose bottom follows the band when it stretches
    QColor fundo;               // fill of boxes and texts; invalid = none
    QImage imagem;
    bool manterProporcao = true;
    bool centralizar = true;

    static Elemento rotulo(const QRectF &r, const QString &texto, Alinhamento a = Alinhamento::Esquerda);
    static Elemento campo(const QRectF &r, const QString &nome, Alinhamento a = Alinhamento::Esquerda);
    // Right-aligned, money mask.
    static Elemento total(const QRectF &r, const QString &nome);
    static Elemento pagina(const QRectF &r, const QString &modelo = QStringLiteral("Página %1 de %2"),
                           Alinhamento a = Alinhamento::Direita);
    static Elemento calculado(const QRectF &r, Calculo calculo, Alinhamento a = Alinhamento::Direita);
    static Elemento traco(const QLineF &l, double espessura = 0.2);
    static Elemento caixa(const QRectF &r, double espessura = 0.2, const QColor &fundo = {});
    static Elemento figura(const QRectF &r, const QImage &imagem);

    Elemento &comFonte(const Fonte &f) { fonte = f; return *this; }
    Elemento &negrito(bool n = true) { fonte.negrito = n; return *this; }
    Elemento &tamanho(double pontos) { fonte.pontos = pontos; return *this; }
    Elemento &comMascara(const QString &m) { mascara = m; return *this; }
    Elemento &quebrando(bool q = true) { quebraLinha = q; return *this; }
    Elemento &acompanhando(bool a = true) { acompanhaBanda = a; return *this; }
    Elemento &comFundo(const QColor &c) { fundo = c; return *this; }
};

struct Banda {
    double altura = 0;
    QList<Elemento> elementos;

    Banda() = default;
    explicit Banda(double h, QList<Elemento> e = {}) : altura(h), elementos(std::move(e)) {}
    Banda &operator<<(const Elemento &e) { elementos << e; return *this; }
};

enum class TipoBanda {
    CabecalhoPagina, CabecalhoSecao, CabecalhoColunas, CabecalhoGrupo,
    Detalhe, RodapeGrupo, RodapeSecao, Resumo, RodapePagina
};
QString nomeBanda(TipoBanda t);

// Where a total starts again from zero.
enum class Zona {
    Grupo,     // at each start of group `nivel` of its section
    Pagina,    // at each page (sums the detail rows placed on it)
    Secao,     // never: the whole section
    Relatorio  // never: every section whose table has the field (declared on the report)
};

struct Total {
    QString nome;
    QString campo;
    Zona zona = Zona::Secao;
    int nivel = 0;
};

struct Grupo {
    QString campo;                      // a new group starts when this field or an outer group's changes
    std::optional<Banda> cabecalho;
    std::optional<Banda> rodape;
    bool repetirCabecalho = false;      // printed again at the top of each page the group continues on
};

struct Secao {
    Tabela dados;
    std::optional<Banda> cabecalho;         // once, before the column heads
    std::optional<Banda> cabecalhoColunas;  // and again on each page the section continues on
    QList<Grupo> grupos;                    // outermost first
    std::optional<Banda> detalhe;
    std::optional<Banda> rodape;            // after the last row, also when there are none
    QList<Total> totais;
};

struct Relatorio {
    QString titulo;
    QString nomeArquivo;   // the file name proposed for saving (report, entity, period); empty: the title
    QString autor = QStringLiteral("Karvon Sociedade Civil Ltda. - Software");
    Layout layout;
    std::optional<Banda> cabecalhoPagina;   // every page
    std::optional<Banda> rodapePagina;      // every page, at the bottom; keeps its declared height
    QList<Secao> secoes;
    QList<Banda> resumo;                    // after the last section, each band kept whole
    QList<Total> totais;                    // zones Pagina and Relatorio across sections

    // Throws ErroApp with the first fault found in the layout.
    void valida() const;
};

} // namespace rel
