#pragma once
// The report preview: every page one under the other at 100 %, text search, printer, PDF,
// spreadsheet and e-mail. It paints from the laid-out pages each time and keeps its own copy
// of the model, so printing to another paper lays the report out again for that paper.
#include "modelo.h"
#include "montagem.h"
#include <QDialog>
#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace rel {

// The pages one under the other, painted through paintPage at the chosen zoom.
class VistaPaginas : public QWidget {
    Q_OBJECT
public:
    static constexpr int Espaco = 12;   // pixels between pages and around them

    explicit VistaPaginas(QWidget *pai = nullptr);
    void definePaginas(const RelatorioMontado *r);
    void defineZoom(double zoom);
    double zoom() const { return m_zoom; }
    // Page rectangles in widget pixels.
    QRect retanguloPagina(int i) const;
    // Placed item `item` of page `pagina` in widget pixels.
    QRect retanguloItem(int pagina, const QRectF &mm) const;
    // Highlights: all matches, and the current one stronger.
    void defineDestaques(const QList<QPair<int, QRectF>> &todos, int atual);
    int paginaEm(int y) const;   // the page shown at height y (0-based)

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    double pxPorMm() const;
    void recalcula();

    const RelatorioMontado *m_r = nullptr;
    double m_zoom = 1.0;
    QList<QRect> m_paginas;
    QList<QPair<int, QRectF>> m_destaques;
    int m_atual = -1;
    QSize m_tamanho;
};

class TFrmVisualizaRelatorio : public QDialog {
    Q_OBJECT
public:
    // Lays the report out at once; throws ErroApp for a faulty layout.
    explicit TFrmVisualizaRelatorio(const Relatorio &relatorio, QWidget *pai = nullptr);
    ~TFrmVisualizaRelatorio() override;

    const Relatorio &relatorio() const { return m_relatorio; }
    const RelatorioMontado &montado() const { return m_montado; }
    int paginas() const { return int(m_montado.paginas.size()); }
    double zoom() const;
    bool continuo() const { return true; }
    bool buscaDisponivel() const;
    // "PDF": the format the save button proposes.
    static QString formatoPadrao() { return QStringLiteral("PDF"); }
    // The file name the save button proposes (report, entity, period), without folder.
    QString nomeProposto() const;

    // Zoom: a percentage of the list, the page's width or the whole page in the window, one
    // step up or down (Ctrl+plus, Ctrl+minus, Ctrl+wheel).
    void defineZoomPercentual(int percentual);
    void ajustaLargura();
    void ajustaPagina();
    void aumentaZoom();
    void diminuiZoom();

    // Text search, case and accents ignored. Returns the number of matches and moves to the
    // first one after the current (before it when `paraTras`); 0 shows "Texto não encontrado.".
    int localiza(const QString &texto, bool paraTras = false);
    int ocorrenciaAtual() const { return m_atual; }
    // Page (1-based) that holds the current match; 0 when none.
    int paginaDaOcorrencia() const;
    int paginaVisivel() const;   // 1-based

    // Output. Each throws ErroApp on failure and never leaves a file that looks complete.
    void salvaPdf(const QString &arquivo) const;
    // Writes the spreadsheet and hands it to the program the desktop opens it with.
    void salvaPlanilha(const QString &arquivo) const;
    // Lays the report out again for the printer's paper and resolution (shrunk to fit a
    // narrower paper) and prints the pages the printer's range asks for.
    void imprime(QPrinter &impressora) const;
    // Writes the report as a PDF to a temporary folder and hands it to the user's mail program.
    void enviaEmail() const;

    QLineEdit *edLocalizar() const { return m_edLocalizar; }
    QLabel *lblLocalizar() const { return m_lblLocalizar; }
    QLabel *lblPagina() const { return m_lblPagina; }
    QComboBox *cbZoom() const { return m_cbZoom; }
    QScrollArea *rolagem() const { return m_rolagem; }
    VistaPaginas *vista() const { return m_vista; }

public slots:
    void imprimir();       // print dialog, then imprime()
    void salvarArquivo();  // save dialog (PDF proposed), then salvaPdf() or salvaPlanilha()
    void email();
    void proximo();
    void anterior();
    void vaiParaPagina(int pagina);   // 1-based

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void aplicaZoom(double zoom);
    double zoomAjustado(bool paginaInteira) const;
    void passoZoom(int direcao);
    void atualizaPagina();
    void mostraAtual();
    void executa(const std::function<void()> &acao) const;

    Relatorio m_relatorio;
    RelatorioMontado m_montado;
    VistaPaginas *m_vista;
    QScrollArea *m_rolagem;
    QLineEdit *m_edLocalizar;
    QLabel *m_lblLocalizar;
    QLabel *m_lblPagina;
    QComboBox *m_cbZoom;
    QString m_busca;
    QList<QPair<int, QRectF>> m_ocorrencias;
    int m_atual = -1;
};

} // namespace rel
