#pragma once
// Helpers of the report window tests: driving the modal windows they open, a long report,
// and the facts a PDF tells about itself.
#include "modelo.h"
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

// Calls `acao` with the next modal window that shows up (looked for from the event loop).
void naProximaModal(std::function<void(QWidget *)> acao);

// A modal window nobody answers for a long while is closed and the test fails: a broken test
// must not hang the run.
class SentinelaModais : public QObject {
public:
    SentinelaModais();

private:
    QTimer m_timer;
    QWidget *m_visto = nullptr;
    int m_voltas = 0;
};

// Keeps the addresses the desktop was asked to open for one scheme ("file", "mailto") while
// it lives, instead of starting a program.
class UrlsAbertas : public QObject {
    Q_OBJECT
public:
    explicit UrlsAbertas(const QString &esquema);
    ~UrlsAbertas() override;
    QList<QUrl> urls;

public slots:
    void abre(const QUrl &url) { urls << url; }

private:
    QString m_esquema;
};

// The page header of every report plus `linhas` detail rows "Linha n" with amounts; the
// last row reads "Aplicação em Educação Básica".
rel::Relatorio relatorioLongo(int linhas);

// The page count and the author (from the PDF/A metadata) of a PDF; nullopt without pdfinfo.
struct InfoPdf {
    int paginas = 0;
    QString autor;
};
std::optional<InfoPdf> infoPdf(const QString &arquivo);
// Whether the file is a whole PDF (starts with %PDF, ends with %%EOF).
bool pdfCompleto(const QString &arquivo);
