/*
 * Turns the unpaginated stream of a report into a one-sheet workbook through libxlsxwriter. The
 * placed rectangles, in millimetres, are grouped by top and left edge into rows and columns, and
 * then each text or image goes to the cell its corner falls in. Planilha owns the workbook: grava
 * must run first and fecha after it, since closing is what writes the file and reports its errors.
 * SaidaSegura supplies the path written to, so a failure thrown along the way reaches it before
 * the destination is replaced.
 */
#include "renderizacao.h"
#include "erros.h"
#include "formatacao.h"
#include "saidasegura.h"
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <xlsxwriter.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace rel {
namespace {

constexpr double PxPorMm = 96.0 / 25.4;   // the spreadsheet's pixel
constexpr double TolLinha = 1.0;          // tops closer than this share a row, mm
constexpr double TolColuna = 3.0;         // left edges closer than this share a column, mm

struct Celula {
    const ItemMontado *item;
    int linha = 0;
    int coluna = 0;
};

// Groups sorted positions into bands of `tol` mm; returns the start of each band.
QList<double> agrupa(QList<double> v, double tol)
{
    // The order matters, as each value is compared only with the latest start. Comparing with the
    // start and not with the previous value keeps a chain of close values from stretching a band:
    // with tol 1, the tops 10.0, 10.6 and 11.2 give the starts 10.0 and 11.2.
    std::sort(v.begin(), v.end());
    QList<double> r;
    for (double x : v)
        if (r.isEmpty() || x > r.last() + tol) r << x;
    return r;
}

int indice(const QList<double> &inicios, double x, double tol)
{
    // The binary search relies on the ascending order that agrupa returns. The max below keeps the
    // result at 0 for an empty list.
    auto it = std::upper_bound(inicios.begin(), inicios.end(), x + tol);
    return std::max(0, int(it - inicios.begin()) - 1);
}

// Holds the workbook from grava to fecha and frees it on either way out. One object serves one
// file, and a copy would close the same workbook twice.
class Planilha {
public:
    // Writes `arquivo`; messages name `destino`, the file the user asked for.
    Planilha(const QString &arquivo, const QString &destino) : m_arquivo(arquivo), m_destino(destino) {}
    // Still open here only when grava or a later step threw. The result is dropped because a
    // destructor must not throw.
    ~Planilha() { if (m_wb) workbook_close(m_wb); }

    void grava(const QList<BandaMontada> &fluxo, const QString &titulo, const QString &autor, const Layout &layout);

private:
    lxw_format *formato(const ItemMontado &it);
    [[noreturn]] void falha(lxw_error e) const
    {
        // SaidaSegura::grava names the file; the reason alone here.
        throw ErroApp(QString::fromUtf8(lxw_strerror(e)));
    }
    void confere(lxw_error e) const { if (e != LXW_NO_ERROR) falha(e); }

public:
    void fecha()
    {
        // The member is cleared before the close: confere may throw, and the destructor would
        // otherwise close a workbook that is already freed.
        lxw_workbook *wb = std::exchange(m_wb, nullptr);
        confere(workbook_close(wb));
    }

private:
    QString m_arquivo;
    QString m_destino;
    lxw_workbook *m_wb = nullptr;
    // The workbook owns the formats, so these pointers are valid only until it is closed.
    QHash<QString, lxw_format *> m_formatos;
};

// Returns one shared format for each distinct look, so that a long report does not create a format
// for every cell. The workbook must be open.
lxw_format *Planilha::formato(const ItemMontado &it)
{
    const QString mascara = it.numero && !it.mascara.isEmpty() ? mascaraPlanilha(it.mascara) : QString();
    // Every property set below has to be part of the key, or two different looks would share one
    // format. The mask is inserted last because a later arg() would replace a place marker inside
    // it.
    const QString chave = QStringLiteral("%1|%2|%3|%4|%5|%6")
                              .arg(it.fonte.negrito).arg(it.fonte.italico).arg(it.fonte.pontos)
                              .arg(int(it.alinhamento)).arg(it.quebraLinha).arg(mascara);
    if (auto f = m_formatos.value(chave)) return f;
    lxw_format *f = workbook_add_format(m_wb);
    if (it.fonte.negrito) format_set_bold(f);
    if (it.fonte.italico) format_set_italic(f);
    format_set_font_size(f, it.fonte.pontos);
    switch (it.alinhamento) {
    case Alinhamento::Esquerda: format_set_align(f, LXW_ALIGN_LEFT); break;
    case Alinhamento::Centro: format_set_align(f, LXW_ALIGN_CENTER); break;
    case Alinhamento::Direita: format_set_align(f, LXW_ALIGN_RIGHT); break;
    }
    // Vertical and horizontal alignment are stored apart in libxlsxwriter, so this does not undo
    // the choice above.
    format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    if (it.quebraLinha) format_set_text_wrap(f);
    if (!mascara.isEmpty()) format_set_num_format(f, mascara.toUtf8().constData());
    m_formatos.insert(chave, f);
    return f;
}

void Planilha::grava(const QList<BandaMontada> &fluxo, const QString &titulo, const QString &autor, const Layout &layout)
{
    const QByteArray nome = QFile::encodeName(m_arquivo);
    m_wb = workbook_new(nome.constData());
    if (!m_wb) falha(LXW_ERROR_CREATING_XLSX_FILE);

    // Named arrays and not temporaries: prop keeps raw pointers into them until the properties are
    // set.
    const QByteArray tit = titulo.toUtf8(), aut = autor.toUtf8();
    lxw_doc_properties prop{};
    prop.title = const_cast<char *>(tit.constData());
    prop.author = const_cast<char *>(aut.constData());
    confere(workbook_set_properties(m_wb, &prop));

    lxw_worksheet *ws = workbook_add_worksheet(m_wb, "Relatório");
    if (!ws) falha(LXW_ERROR_MEMORY_MALLOC_FAILED);
    worksheet_set_paper(ws, 9);   // A4
    if (layout.orientacao == Orientacao::Paisagem) worksheet_set_landscape(ws);
    // Margins go in inches, in the order left, right, top, bottom. A margin of 10 mm gives 0.39,
    // and 0.69 at the top, where the page header needs its room.
    const double pol = layout.margem / 25.4;
    worksheet_set_margins(ws, pol, pol, pol + 0.3, pol);
    if (!titulo.isEmpty()) {
        // '&' starts a header code; the sheet header holds at most 255 characters.
        const QByteArray cab = (QStringLiteral("&C") + QString(titulo).replace(u'&', QStringLiteral("&&"))).left(255).toUtf8();
        // The "&C" centres the title and counts towards the 255. "A & B" becomes "&CA && B".
        confere(worksheet_set_header(ws, cab.constData()));
    }

    // Texts and images only: lines and boxes have no place in a grid.
    QList<const ItemMontado *> itens;
    for (const BandaMontada &b : fluxo)
        for (const ItemMontado &it : b.itens) {
            // An item with a number passes even with an empty text, since the number is what gets
            // written.
            const bool texto = it.tipo == Elemento::Tipo::Texto && (!it.texto.isEmpty() || it.numero);
            const bool imagem = it.tipo == Elemento::Tipo::Imagem && !it.imagem.isNull();
            if (texto || imagem) itens << &it;
        }
    // The workbook stays valid: fecha still writes a sheet with no cells.
    if (itens.isEmpty()) return;

    QList<double> tops, lefts;
    for (const ItemMontado *it : itens) { tops << it->ret.top(); lefts << it->ret.left(); }
    const QList<double> linhas = agrupa(tops, TolLinha);
    const QList<double> colunas = agrupa(lefts, TolColuna);

    QList<double> direita(colunas.size(), 0.0);
    // Several texts may fall in one cell; the list keeps them in stream order.
    std::map<std::pair<int, int>, QList<const ItemMontado *>> celulas;
    QList<double> alturaLinha(linhas.size(), 0.0);
    for (const ItemMontado *it : itens) {
        const int l = indice(linhas, it->ret.top(), TolLinha);
        const int c = indice(colunas, it->ret.left(), TolColuna);
        direita[c] = std::max(direita[c], it->ret.right());
        if (it->tipo == Elemento::Tipo::Texto) {
            celulas[{l, c}] << it;
            // Row heights are in points: a 10 point font asks for 13.5, a 12 point font for 16.2.
            alturaLinha[l] = std::max(alturaLinha[l], it->fonte.pontos * 1.35);
        } else {
            QBuffer png;
            png.open(QIODevice::WriteOnly);
            QImage img = it->imagem;
            img.setDotsPerMeterX(3780);   // 96 dpi, the scale below assumes it
            img.setDotsPerMeterY(3780);
            img.save(&png, "PNG");
            // A box of 50.8 x 25.4 mm is 192 x 96 pixels. A 400 x 400 image that keeps its
            // proportion becomes 96 x 96, a scale of 0.24. Null images were left out above, so the
            // divisions have a width and height.
            QSizeF alvo = it->ret.size() * PxPorMm;
            if (it->manterProporcao) alvo = QSizeF(img.size()).scaled(alvo, Qt::KeepAspectRatio);
            lxw_image_options op{};
            op.x_offset = int32_t((it->ret.left() - colunas[c]) * PxPorMm);
            op.y_offset = int32_t((it->ret.top() - linhas[l]) * PxPorMm);
            op.x_scale = alvo.width() / img.width();
            op.y_scale = alvo.height() / img.height();
            confere(worksheet_insert_image_buffer_opt(ws, lxw_row_t(l), lxw_col_t(c),
                                                      reinterpret_cast<const unsigned char *>(png.data().constData()),
                                                      size_t(png.data().size()), &op));
        }
    }

    for (int c = 0; c < colunas.size(); ++c) {
        // A column reaches to the start of the next one, and the last to its furthest right edge.
        // Starts at 10 and 40 mm give 113 pixels.
        const double fim = c + 1 < colunas.size() ? colunas[c + 1] : direita[c];
        confere(worksheet_set_column_pixels(ws, lxw_col_t(c), lxw_col_t(c), uint32_t(std::max(8.0, (fim - colunas[c]) * PxPorMm)), nullptr));
    }
    // Only rows needing more than 15 points are set; rows with images alone keep the default
    // height.
    for (int l = 0; l < linhas.size(); ++l)
        if (alturaLinha[l] > 15) confere(worksheet_set_row(ws, lxw_row_t(l), alturaLinha[l], nullptr));

    for (const auto &[pos, lista] : celulas) {
        const lxw_row_t l = lxw_row_t(pos.first);
        const lxw_col_t c = lxw_col_t(pos.second);
        const ItemMontado *it = lista.first();
        // A number stays a number only when alone in its cell. Sharing it with a label, its text
        // is joined to the label and the cell becomes text with the first item's format.
        if (lista.size() == 1 && it->numero) {
            // The one place an amount becomes a double: the file format stores numbers so.
            confere(worksheet_write_number(ws, l, c, it->numero->toDouble(), formato(*it)));
            continue;
        }
        QStringList textos;
        for (const ItemMontado *i : lista) textos << i->texto;
        const QByteArray t = textos.join(u' ').toUtf8();
        confere(worksheet_write_string(ws, l, c, t.constData(), formato(*it)));
    }
}

} // namespace

void exportaXlsx(const QList<BandaMontada> &fluxo, const QString &titulo, const QString &autor,
                 const Layout &layout, const QString &arquivo)
{
    // Written beside the destination and renamed over it once complete.
    SaidaSegura::grava(arquivo, SaidaSegura::Tipo::Planilha, [&](const QString &temp) {
        Planilha p(temp, arquivo);
        p.grava(fluxo, titulo, autor, layout);
        // Left to the destructor, a failed close would go unnoticed and the callback would return
        // as if the file were complete.
        p.fecha();
    });
}

void exportaXlsx(const Relatorio &relatorio, const QString &arquivo)
{
    exportaXlsx(montaFluxo(relatorio, MedidorFonte()), relatorio.titulo, relatorio.autor, relatorio.layout, arquivo);
}

} // namespace rel
