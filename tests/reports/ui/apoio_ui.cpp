/*
 * Support for tests that drive windows: acting on modal dialogs while they block the caller,
 * failing a test that hangs in one, taking over opened URLs, building a report of a chosen length
 * and looking into PDF files. The modal helpers use timers, which also fire inside the dialog's
 * own event loop, so they must be started before the dialog opens.
 */
#include "apoio_ui.h"
#include "cabecalho.h"
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>

using namespace rel;

// Acts once, on the first visible modal window. If none appears, the timer keeps polling and will
// act on a later one.
void naProximaModal(std::function<void(QWidget *)> acao)
{
    auto *t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, acao] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || !m->isVisible()) return;
        // Stopped before the action runs, because the action may start an event loop of its own in
        // which the timer would fire again.
        t->stop();
        t->deleteLater();
        acao(m);
    });
    t->start();
}

SentinelaModais::SentinelaModais()
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m != m_visto) {
            m_visto = m;
            m_voltas = 0;
            return;
        }
        // The same window must still be active 30 ticks after it was first seen, about 30 seconds.
        // Another window, or none, starts the count again.
        if (++m_voltas < 30) return;
        ADD_FAILURE() << "janela modal sem resposta: " << qPrintable(m->windowTitle());
        // Closing the window lets the blocked test go on and report its failure.
        if (auto *d = qobject_cast<QDialog *>(m)) d->done(0);
        else m->close();
        m_visto = nullptr;
    });
    m_timer.start();
}

UrlsAbertas::UrlsAbertas(const QString &esquema) : m_esquema(esquema)
{
    // The slot is found by its name at run time, so renaming abre would not be caught by the
    // compiler.
    QDesktopServices::setUrlHandler(esquema, this, "abre");
}

// Gives the scheme back, so later URLs do not go to a destroyed object.
UrlsAbertas::~UrlsAbertas() { QDesktopServices::unsetUrlHandler(m_esquema); }

Relatorio relatorioLongo(int linhas)
{
    Relatorio r;
    r.titulo = QStringLiteral("DEMONSTRATIVO DE TESTE");
    DadosCabecalho c;
    c.titulo = r.titulo;
    c.entidade = QStringLiteral("PREFEITURA DE TESTE");
    c.periodo = QStringLiteral("Período de 01/01/2024 a 31/12/2024");
    r.cabecalhoPagina = cabecalhoPadrao(c, r.layout);
    Tabela t({QStringLiteral("NOME"), QStringLiteral("VALOR")});
    // The last row has accented text, so finding it shows that the whole table was printed. With
    // zero rows it is missing.
    for (int i = 1; i <= linhas; ++i)
        t.adiciona({i == linhas ? QStringLiteral("Aplicação em Educação Básica") : QStringLiteral("Linha %1").arg(i),
                    Currency::fromInt(i * 100)});
    Secao s;
    s.dados = t;
    s.cabecalhoColunas = Banda(6, {Elemento::rotulo({0, 0, 120, 5}, QStringLiteral("Descrição")).negrito(),
                                   Elemento::rotulo({140, 0, 57, 5}, QStringLiteral("Valor"), Alinhamento::Direita).negrito()});
    s.detalhe = Banda(5, {Elemento::campo({0, 0, 120, 5}, QStringLiteral("NOME")),
                          Elemento::campo({140, 0, 57, 5}, QStringLiteral("VALOR"), Alinhamento::Direita)});
    s.rodape = Banda(6, {Elemento::rotulo({0, 0, 120, 5}, QStringLiteral("TOTAL")).negrito(),
                         Elemento::total({140, 0, 57, 5}, QStringLiteral("T"))});
    // The footer refers to T by name; paginar refuses a total that is not declared.
    s.totais = {{QStringLiteral("T"), QStringLiteral("VALOR"), Zona::Secao, 0}};
    r.secoes << s;
    return r;
}

// Without pdfinfo the result is nullopt; if a run fails or a pattern is not found, the field keeps
// its default.
std::optional<InfoPdf> infoPdf(const QString &arquivo)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) return std::nullopt;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {arquivo});
    if (!p.waitForFinished(30000)) return InfoPdf{};
    const QString s = QString::fromUtf8(p.readAllStandardOutput());
    InfoPdf r;
    const auto pg = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(s);
    if (pg.hasMatch()) r.paginas = pg.captured(1).toInt();
    // The author travels in the PDF/A metadata.
    QProcess m;
    m.start(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), arquivo});
    if (m.waitForFinished(30000)) {
        const auto au = QRegularExpression(QStringLiteral("<dc:creator>\\s*<rdf:Seq>\\s*<rdf:li>([^<]*)</rdf:li>"))
                            .match(QString::fromUtf8(m.readAllStandardOutput()));
        if (au.hasMatch()) r.autor = au.captured(1).trimmed();
    }
    return r;
}

bool pdfCompleto(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.readAll();
    // The end marker is written last, so a file cut short fails here. Trimming allows for a line
    // break after it.
    return b.startsWith("%PDF") && b.trimmed().endsWith("%%EOF");
}
