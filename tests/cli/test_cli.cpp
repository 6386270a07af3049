/*
 * Starts the command-line program as a child process and judges it from outside, by its exit code
 * and by the text on its two output streams. A test prepares an installation folder, a new demo or
 * a BancoTeste, and passes it with --config. The steps build on one another: the demo has to exist
 * before it can be queried or exported, and the refusals come from breaking the same installation
 * a little further each time.
 */
#include "bancoteste.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct Saida { int codigo; QString out, err; };

Saida roda(const QStringList &args)
{
    QProcess p;
    // The arguments go as a list, with no shell between, so spaces and quotes in a path need no
    // escaping.
    p.start(QStringLiteral(VOLMA_CLI), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}
}

TEST(Cli, DemoEVersao)
{
    QTemporaryDir d;
    const QString destino = d.path() + QStringLiteral("/demo");
    Saida s = roda({QStringLiteral("demo"), QStringLiteral("--destino"), destino});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    s = roda({QStringLiteral("--config"), destino, QStringLiteral("--usuario"), QStringLiteral("ana@x"), QStringLiteral("versao")});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Exercício: 2024"))) << qPrintable(s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Cliente: PREFEITURA MUNICIPAL DE TRÊS ÁRVORES")));
    EXPECT_TRUE(s.out.contains(QStringLiteral("Entidades: 4")));
    EXPECT_TRUE(s.out.contains(QStringLiteral("Script do banco: 19312")));

    // The demo stands at the end of its exercise: December's whole set, the journal file
    // included, is written (with the error log of the demo's faulty rows) and passes the check.
    s = roda({QStringLiteral("--config"), destino, QStringLiteral("pad"), QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"),
              QStringLiteral("12"), QStringLiteral("--todos"), QStringLiteral("--destino"), d.path() + QStringLiteral("/out")});
    // Code 1 sits between success and refusal: the files were written but rows were faulty. EXPECT
    // lets the file checks below run even if the code differs.
    EXPECT_EQ(s.codigo, 1) << qPrintable(s.err);
    // The folder name comes from the run: exercise 2024 with --mes 12 and --entidade 1 gives
    // 2024_MES_12/UG_1 under --destino.
    const QString ug = d.path() + QStringLiteral("/out/2024_MES_12/UG_1");
    for (const char *f : {"TCE_4111.TXT", "BAL_VER.TXT", "BVER_ENC.TXT", "CADASTRO.TXT", "LEIAME.TXT"})
        EXPECT_TRUE(QFile::exists(ug + u'/' + QLatin1String(f))) << f;
    s = roda({QStringLiteral("verificar"), ug});
    EXPECT_EQ(s.codigo, 0) << qPrintable(s.out) << qPrintable(s.err);

    // A second demo into the same folder refuses to overwrite.
    s = roda({QStringLiteral("demo"), QStringLiteral("--destino"), destino});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("já existe"))) << qPrintable(s.err);
}

TEST(Cli, RecusasTerminamComCodigo3)
{
    BancoTeste b;
    // One below the minimum named in the message, 19248 against 19249, so the limit itself is
    // tested.
    b.executa(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 19248"));
    Saida s = roda({QStringLiteral("--config"), b.pasta(), QStringLiteral("versao")});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("no mínimo para o script 19249 !"))) << qPrintable(s.err);
    EXPECT_TRUE(s.err.contains(QStringLiteral("O script atual do seu banco de dados é 19248.")));
    EXPECT_TRUE(s.out.isEmpty());

    // BRUM.INI stays in place, so the run gets as far as looking for the database and must name
    // that as the missing piece.
    QFile::remove(b.arquivoAtual());
    s = roda({QStringLiteral("--config"), b.pasta(), QStringLiteral("versao")});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."))) << qPrintable(s.err);

    QTemporaryDir vazio;
    s = roda({QStringLiteral("--config"), vazio.path(), QStringLiteral("versao")});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Arquivo de configuração não encontrado"))) << qPrintable(s.err);

    QFile lixo(vazio.path() + QStringLiteral("/BRUM.INI"));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    // The length is passed because the data begins with a zero byte, where writing it as a plain C
    // string would stop.
    lixo.write("\x00\xff garbage [[[ = \n Ano\n", 22);
    // Closing flushes the buffer; the child process must find these bytes on disk.
    lixo.close();
    s = roda({QStringLiteral("--config"), vazio.path(), QStringLiteral("versao")});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("ano de exercício válido"))) << qPrintable(s.err);

    s = roda({QStringLiteral("--config")});
    EXPECT_EQ(s.codigo, 3);
    s = roda({QStringLiteral("inexistente")});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Comando desconhecido")));
}
