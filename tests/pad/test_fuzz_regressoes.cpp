// The fuzzer's corpus and every input it ever found crashing, replayed with the same property
// check: the line reader survives them and gives back exactly what an accepted line holds.
#include "../fuzz/verifica_linha.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FuzzRegressoes, CorpusERegressoes)
{
    int lidos = 0;
    for (const char *pasta : {"corpus", "regressoes"}) {
        const QDir d(QStringLiteral(VOLMA_SOURCE_DIR "/tests/fuzz/") + QLatin1String(pasta));
        for (const QString &nome : d.entryList(QDir::Files, QDir::Name)) {
            if (nome.endsWith(QStringLiteral(".md"))) continue;
            QFile f(d.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray entrada = f.readAll();
            EXPECT_EQ(fuzz::verifica(entrada), QString()) << qPrintable(nome);
            ++lidos;
            // The corpus holds good lines: the reader accepts them as they are.
            if (QLatin1String(pasta) == QLatin1String("corpus") && nome.endsWith(QStringLiteral("_linha"))) {
                const pad::Leiaute &l = *fuzz::leiautes[(static_cast<unsigned char>(entrada[0]) & 0x7F) % fuzz::quantidade];
                const auto p = pad::ProblemasDaLinha(l, nome, {1, Cp1252::decodifica(entrada.mid(1))});
                EXPECT_TRUE(p.isEmpty()) << qPrintable(nome) << ": " << qPrintable(p.isEmpty() ? QString() : p.first().descricao());
            }
        }
    }
    EXPECT_GT(lidos, 20);
}
