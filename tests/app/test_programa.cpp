// The desktop program as a user starts it.
#include "bancoteste.h"
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs the program to its end and returns its exit status. A result of -1 means that it didn't
// start or didn't finish in time, and then neither output string is written.
int roda(const QStringList &args, QString *saida = nullptr, QString *padrao = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Added to a copy of the system environment, so the rest of the environment still reaches the
    // program while no display is needed.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VOLMA_PROGRAMA), args);
    // The limit is in milliseconds, so 120000 gives each run two minutes.
    if (!p.waitForFinished(120000)) {
        p.kill();
        return -1;
    }
    if (saida) *saida = QString::fromUtf8(p.readAllStandardError());
    if (padrao) *padrao = QString::fromUtf8(p.readAllStandardOutput());
    return p.exitCode();
}
}

TEST(Programa, CapturaDaJanelaPrincipalERecusaDeBancoAntigo)
{
    BancoTeste b;
    const QString png = b.pasta() + QStringLiteral("/principal.png");
    ASSERT_EQ(roda({QStringLiteral("--config"), b.pasta(), QStringLiteral("--usuario"), QStringLiteral("ana@x"), QStringLiteral("--captura"), png}), 0);
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_GE(img.width(), 1000);

    // An old schema: the message, exit status 3, no picture.
    b.executa(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 19248"));
    // The first run left a picture at this path; unless it is removed, the last check on the old
    // schema would find that one.
    QFile::remove(png);
    QString erro;
    EXPECT_EQ(roda({QStringLiteral("--config"), b.pasta(), QStringLiteral("--captura"), png}, &erro), 3);
    EXPECT_TRUE(erro.contains(QStringLiteral("O módulo será finalizado!"))) << qPrintable(erro);
    EXPECT_FALSE(QFile::exists(png));

    // Shares status 3 with the refused schema, so a caller needs the error text to tell the two
    // apart.
    EXPECT_EQ(roda({QStringLiteral("--opcao-errada")}), 3);
}

TEST(Programa, CapturaDeCadaJanelaRegistradaEJanelaDesconhecidaRecusada)
{
    BancoTeste b;
    QString lista;
    ASSERT_EQ(roda({QStringLiteral("--janelas")}, nullptr, &lista), 0);
    // Without SkipEmptyParts a newline at the end would add an empty name: "A\nB\n" would give
    // three entries, not two.
    const QStringList janelas = lista.split(u'\n', Qt::SkipEmptyParts);
    // This is a minimum, not the full list: further registered windows are allowed, and the loop
    // below captures them as well.
    for (const char *esperada : {"TFrmRelOutros", "TFrmRelSaude", "TFrmRelEnsino", "TFrmAnexosLC101", "TFrmParametros",
                                 "TFrmNumContabil", "TFrmBVMOVANT", "TFrmPesquisaEmpresa", "TFLocalizaEmpGrupo", "TFrmVisualizaRelatorio"})
        EXPECT_TRUE(janelas.contains(QString::fromLatin1(esperada))) << esperada;

    // The main window alone, then each window over it: a different picture every time.
    const QString base = b.pasta() + QStringLiteral("/principal.png");
    ASSERT_EQ(roda({QStringLiteral("--config"), b.pasta(), QStringLiteral("--captura"), base}), 0);
    const QImage principal(base);
    ASSERT_FALSE(principal.isNull());
    for (const QString &janela : janelas) {
        const QString png = b.pasta() + u'/' + janela + QStringLiteral(".png");
        QString erro;
        // Each window gets a process of its own. A wrong status is only noted, with the program's
        // error text, while a missing picture ends the test.
        EXPECT_EQ(roda({QStringLiteral("--config"), b.pasta(), QStringLiteral("--usuario"), QStringLiteral("ana"), QStringLiteral("--captura"),
                        png, QStringLiteral("--janela"), janela},
                       &erro),
                  0)
            << qPrintable(janela) << ": " << qPrintable(erro);
        const QImage img(png);
        ASSERT_FALSE(img.isNull()) << qPrintable(janela);
        // The picture has the size of the main window's, whatever the size of the window opened
        // over it.
        EXPECT_EQ(img.size(), principal.size()) << qPrintable(janela);
        EXPECT_NE(img, principal) << qPrintable(janela) << " não aparece na imagem";
    }

    QString erro;
    const QString png = b.pasta() + QStringLiteral("/nada.png");
    EXPECT_EQ(roda({QStringLiteral("--config"), b.pasta(), QStringLiteral("--captura"), png, QStringLiteral("--janela"), QStringLiteral("TFrmNaoExiste")}, &erro), 3);
    // startsWith also demands that nothing else was written to standard error before the refusal.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Janela desconhecida: TFrmNaoExiste. Janelas disponíveis: "))) << qPrintable(erro);
    EXPECT_TRUE(erro.contains(QStringLiteral("TFrmRelOutros"))) << qPrintable(erro);
    EXPECT_FALSE(QFile::exists(png));
    // A size of its own.
    ASSERT_EQ(roda({QStringLiteral("--config"), b.pasta(), QStringLiteral("--captura"), png, QStringLiteral("--tamanho"), QStringLiteral("1024x768")}), 0);
    EXPECT_EQ(QImage(png).size(), QSize(1024, 768));
}
