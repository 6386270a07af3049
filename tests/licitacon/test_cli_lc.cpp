// volma-cli licitacon: exit statuses, and whole files of a small fixture compared byte for byte
// with the references under tests/golden/licitacon (VOLMA_REGERAR_GOLDEN=1 rewrites them: a
// reviewed step).
#include "bancoteste.h"
#include "conexao.h"
#include "scriptsql.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Keeps both output streams next to the exit status, so a failed assertion can show what the
// program said.
struct Saida {
    int codigo;
    QString out, err;
};

Saida roda(const BancoTeste &b, const QStringList &args)
{
    QProcess p;
    // Runs the built executable as a user would. --config points it at the test's folder, so it
    // works on that database and no other.
    p.start(QStringLiteral(VOLMA_CLI), QStringList{QStringLiteral("--config"), b.pasta(), QStringLiteral("licitacon")} + args);
    // Waits at most 180000 ms, that is three minutes.
    p.waitForFinished(180000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A file that cannot be opened and an empty one both give an empty array, so callers test for
// emptiness before comparing.
QByteArray le(const QString &f)
{
    QFile a(f);
    return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
}
}

TEST(CliLicitacon, ArquivosDeReferencia)
{
    // The content comes from fixture.sql, loaded in the block below. Its file and connection
    // objects are gone before the program starts.
    BancoTeste b(false);
    {
        QFile f(QStringLiteral(VOLMA_SOURCE_DIR "/tests/golden/licitacon/fixture.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        Conexao c(QStringLiteral("Fixture"));
        c.defineBanco(b.arquivoAtual());
        c.defineCredenciais(QStringLiteral("DUREZOV8"), QString());
        ScriptSQL::executa(c, QString::fromUtf8(f.readAll()));
    }
    QTemporaryDir saida;
    const QString pdf = saida.filePath(QStringLiteral("erros.pdf"));
    const Saida s = roda(b, {QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--ate"), QStringLiteral("30/06/2024"),
                             QStringLiteral("--destino"), saida.filePath(QStringLiteral("OUT")), QStringLiteral("--erros-pdf"), pdf});
    // The whole set written with problems listed (a deserted item has no winner): exit 1; the
    // closed auctions and the signed contracts marked.
    ASSERT_EQ(s.codigo, 1) << qPrintable(s.err) << qPrintable(s.out);
    // This text would mean that a file of the set had no writer; the set must be complete for
    // anything to be marked as sent.
    EXPECT_FALSE(s.out.contains(QStringLiteral("não está disponível"))) << qPrintable(s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Licitações marcadas como enviadas: 2; contratos: 2."))) << qPrintable(s.out);
    EXPECT_TRUE(le(pdf).startsWith("%PDF"));

    const QString referencias = QStringLiteral(VOLMA_SOURCE_DIR "/tests/golden/licitacon/entidade1");
    // In this mode the loop writes the references instead of comparing them, so such a run says
    // nothing about their content.
    const bool regerar = qEnvironmentVariableIntValue("VOLMA_REGERAR_GOLDEN") == 1;
    const QByteArray hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    for (const char *nome : {"PESSOAS", "MEMBROCONS", "COMISSAO", "MEMCOMISSAO", "LICITACAO", "LICITANTE", "DOTACAO_LIC", "EVENTO_LIC",
                             "DOCUMENTO_LIC", "LOTE", "ITEM", "PROPOSTA", "LOTE_PROP", "ITEM_PROP", "CONTRATO", "DOTACAO_CON", "EVENTO_CON",
                             "DOCUMENTO_CON", "RESPONSAVEL_CON", "LOTE_CON", "ITEM_CON", "ALTERACAO"}) {
        const QString arquivo = QString::fromLatin1(nome) + QStringLiteral(".TXT");
        QByteArray obtido = le(saida.filePath(QStringLiteral("OUT/") + arquivo));
        ASSERT_FALSE(obtido.isEmpty()) << nome;
        // The generation date is the one field that changes from day to day.
        QList<QByteArray> cab = obtido.left(obtido.indexOf('\r') < 0 ? obtido.size() : obtido.indexOf('\r')).split('|');
        // The first line is the header: six fields parted by "|", the fourth being the generation
        // date. A file without a line break is all header.
        ASSERT_EQ(cab.size(), 6) << nome;
        EXPECT_EQ(cab[3], hoje) << nome;
        // Puts a fixed date of the same length over the first occurrence only, which is the
        // header's, so that output from different days compares equal and its size does not
        // change.
        obtido.replace(obtido.indexOf(hoje), hoje.size(), "00/00/0000");
        if (regerar) {
            QFile f(referencias + u'/' + arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(obtido);
            continue;
        }
        const QByteArray esperado = le(referencias + u'/' + arquivo);
        // A missing reference is a failure, so a new file in the list cannot pass unnoticed.
        ASSERT_FALSE(esperado.isEmpty()) << "referência ausente: " << qPrintable(referencias + u'/' + arquivo);
        if (obtido != esperado) {
            // The lines are split only to point at the first difference. value(i) gives an empty
            // array past the end, so files of different length can be walked together.
            const QList<QByteArray> o = obtido.split('\n'), e = esperado.split('\n');
            for (int i = 0; i < qMax(o.size(), e.size()); ++i)
                if (o.value(i) != e.value(i)) {
                    ADD_FAILURE() << nome << " linha " << i + 1 << "\n obtido:   " << o.value(i).constData() << "\n esperado: " << e.value(i).constData();
                    break;
                }
            // Catches what the line report cannot show, such as extra empty lines at the end,
            // which value(i) makes look equal.
            EXPECT_EQ(obtido.size(), esperado.size()) << nome;
        }
    }
    // The documents of the fixture, inside the folder.
    for (const char *doc : {"Comissao_1_010-2024.pdf", "Licitacao_110_1.pdf", "Licitacao_110_2.pdf", "Licitacao_111_1.pdf", "Licitacao_111_2.pdf",
                            "Licitacao_112_1.pdf", "Contrato_0010_24_2.pdf", "Contrato_0011_24_2.pdf"})
        EXPECT_TRUE(QFileInfo::exists(saida.filePath(QStringLiteral("OUT/") + QString::fromLatin1(doc)))) << doc;
    EXPECT_FALSE(QFileInfo::exists(saida.filePath(QStringLiteral("OUT/Licitacao_110_3.pdf"))));
    // The signature event is no document of the set.
    EXPECT_FALSE(QFileInfo::exists(saida.filePath(QStringLiteral("OUT/Contrato_0010_24_1.pdf"))));
}

TEST(CliLicitacon, RecusasEUso)
{
    BancoTeste b;
    QTemporaryDir saida;
    const QString destino = saida.filePath(QStringLiteral("OUT"));
    // Clearing the mark makes this tender due for reporting again. Its commission has no
    // ordinance, which is what stops the run.
    b.executa(QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL WHERE NLICITACAO = 2106"));
    Saida s = roda(b, {QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--ate"), QStringLiteral("31/12/2024"),
                       QStringLiteral("--destino"), destino});
    // Status 2 is a run refused by the check before generation; status 3, further down, answers
    // arguments that do not go together or are incomplete.
    EXPECT_EQ(s.codigo, 2) << qPrintable(s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Geração não iniciada:\nA licitação: 000002/24 está sem portária informada."))) << qPrintable(s.out);
    // The refusal comes before any writing, so not even the destination folder is created.
    EXPECT_FALSE(QFileInfo::exists(destino));

    // The entity is left out, but the program's own check answers this one, hence status 2 and a
    // message in the output.
    s = roda(b, {QStringLiteral("--ate"), QStringLiteral("31/12/2024"), QStringLiteral("--destino"), destino});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Entidade Contábil não Informada."))) << qPrintable(s.out);

    // Entity and group are given together, and there is no destination.
    s = roda(b, {QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--grupo"), QStringLiteral("1"), QStringLiteral("--ate"),
                 QStringLiteral("31/12/2024")});
    EXPECT_EQ(s.codigo, 3);
    s = roda(b, {QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("3")});
    EXPECT_EQ(s.codigo, 3);
}
