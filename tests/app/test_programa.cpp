// The desktop program as a user starts it.
#include "bancoteste.h"
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
int roda(const QStringList &args, QString *saida = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VOLMA_PROGRAMA), args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        return -1;
    }
    if (saida) *saida = QString::fromUtf8(p.readAllStandardError());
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
    QFile::remove(png);
    QString erro;
    EXPECT_EQ(roda({QStringLiteral("--config"), b.pasta(), QStringLiteral("--captura"), png}, &erro), 3);
    EXPECT_TRUE(erro.contains(QStringLiteral("O módulo será finalizado!"))) << qPrintable(erro);
    EXPECT_FALSE(QFile::exists(png));

    EXPECT_EQ(roda({QStringLiteral("--opcao-errada")}), 3);
}
