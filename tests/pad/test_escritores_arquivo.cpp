// What the five writers share: header, record lengths, trailer, line ends, code page, the wait
// line, the stop request, empty files; and whole files of the health fund compared with the
// references under tests/golden through the command line.
#include "apoio_escritores.h"
#include "erros.h"
#include "execucao.h"
#include "formato.h"
#include "receita.h"
#include "scriptsql.h"
#include <QDirIterator>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
QString q(const char *utf8) { return QString::fromUtf8(utf8); }

// An entry name without its extension, and the length in characters of one detail record, line end
// not counted. Header and trailer have lengths of their own, 118 and 21.
struct Arquivo {
    const char *entrada;
    int tamanho;
};
// The court's record lengths.
const Arquivo arquivos[] = {
    {"EMPENHO", 737}, {"LIQUIDAC", 709}, {"PAGAMENT", 673}, {"RECEITA", 271}, {"BAL_REC", 255},
};

// The fields add up to 118 characters: 14 for the CNPJ, 8 for 1 January of the year ("0101" plus
// ANO), 8 for the end date, 8 for today and 80 for the padded name.
QString cabecalhoEsperado(const ContextoPAD &ctx)
{
    return ctx.CNPJ + q("0101") + ctx.ANO + FormataData(ctx.DtFim) + FormataData(QDate::currentDate())
           + CompletaBrancos(80, ctx.NOMEENTIDADE);
}
}

TEST(ArquivosDeExecucaoEReceita, CabecalhoRegistrosFinalizadorEBytes)
{
    BancoTeste b;
    QTemporaryDir dir;
    auto c = conexaoTeste(b);
    ContextoPAD ctx = contextoTeste(dir.path(), {1, 2, 3, 4}, 3, true);
    for (const Arquivo &arq : arquivos) {
        const QString nome = QString::fromLatin1(arq.entrada);
        const ArquivoLido a = escreve(*c, ctx, nome);
        // Header, trailer and at least one detail; with no detail the length loop below would pass
        // without checking anything.
        ASSERT_GE(a.registros.size(), 3) << arq.entrada;
        EXPECT_EQ(a.registros.first(), cabecalhoEsperado(ctx)) << arq.entrada;
        for (const QString &r : a.detalhes()) ASSERT_EQ(r.size(), arq.tamanho) << arq.entrada << ": " << qPrintable(r);
        // The trailer counts details only, in ten digits: a file of 5 records ends in
        // FINALIZADOR0000000003.
        EXPECT_EQ(a.registros.last(), q("FINALIZADOR") + IntZero(a.registros.size() - 2, 10)) << arq.entrada;
        // CR LF between records, none after the trailer, one byte per character.
        EXPECT_EQ(a.bytes.count("\r\n"), a.registros.size() - 1) << arq.entrada;
        // The same count as for CR LF means that no line feed stands without its carriage return.
        EXPECT_EQ(a.bytes.count('\n'), a.registros.size() - 1) << arq.entrada;
        EXPECT_FALSE(a.bytes.endsWith('\n')) << arq.entrada;
        // Header with line end, details with theirs, then the bare trailer. One EMPENHO detail
        // would give 120 + 739 + 21 = 880 bytes.
        EXPECT_EQ(a.bytes.size(), qsizetype(118 + 2 + (a.registros.size() - 2) * (arq.tamanho + 2) + 21)) << arq.entrada;
        // The accented capitals must be the single bytes CA and C1; in UTF-8 each would take two
        // and shift every later position.
        EXPECT_TRUE(a.bytes.startsWith(QByteArray("999990010001590101202431032024") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")).toLatin1()
                                       + QByteArray("PREFEITURA MUNICIPAL DE TR\xCAS \xC1RVORES")))
            << arq.entrada;
        EXPECT_TRUE(b.dito.linhasAguarde.contains(q("Gerando arquivo: %1.TXT...").arg(nome))) << arq.entrada;
    }
}

// With no movement the writers must still produce a valid file of 118 + 2 + 21 = 141 bytes, not
// skip it.
TEST(ArquivosDeExecucaoEReceita, SemMovimentoSoCabecalhoEFinalizador)
{
    BancoTeste b(false);
    QTemporaryDir dir;
    auto c = conexaoTeste(b);
    ContextoPAD ctx = contextoTeste(dir.path(), {1}, 3);
    for (const Arquivo &arq : arquivos) {
        const ArquivoLido a = escreve(*c, ctx, QString::fromLatin1(arq.entrada));
        EXPECT_EQ(a.bytes, cabecalhoEsperado(ctx).toLatin1() + QByteArray("\r\nFINALIZADOR0000000000")) << arq.entrada;
    }
    // One context serves all five writers, so a single look after the loop shows that an empty
    // file is not logged as an error.
    EXPECT_TRUE(ctx.erros.entradas().isEmpty());
}

// Whole files of an entity of its own (tests/golden/pad/entidade97.sql) for March, written by
// the command line, byte for byte. VOLMA_REGERAR_GOLDEN=1 rewrites the references (a reviewed
// step).
TEST(ArquivosDeExecucaoEReceita, ArquivosDeReferenciaPelaLinhaDeComando)
{
    BancoTeste b;
    const QString golden = QStringLiteral(VOLMA_SOURCE_DIR "/tests/golden/pad");
    {
        QFile f(golden + QStringLiteral("/entidade97.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
        // This connection lives only inside the block, so it is released before the command line
        // program opens the same database.
        auto c = conexaoTeste(b);
        ScriptSQL::executa(*c, QString::fromUtf8(f.readAll()));
    }
    QTemporaryDir saida;
    QProcess p;
    p.start(QStringLiteral(VOLMA_CLI), {QStringLiteral("--config"), b.pasta(), QStringLiteral("pad"), QStringLiteral("--entidade"),
                                        QStringLiteral("97"), QStringLiteral("--mes"), QStringLiteral("03"), QStringLiteral("--arquivos"),
                                        QStringLiteral("EMPENHO,LIQUIDAC,PAGAMENT,BAL_REC,RECEITA"), QStringLiteral("--destino"),
                                        saida.path()});
    // The exit code means something only after the process has ended, so a timeout of three
    // minutes stops the test here.
    ASSERT_TRUE(p.waitForFinished(180000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData() << p.readAllStandardOutput().constData();

    const QString gerados = saida.path() + QStringLiteral("/2024_MES_03/UG_97");
    const QString referencias = golden + QStringLiteral("/ug97_marco");
    // An unset or non-numeric variable reads as 0, so only the value 1 rewrites the references.
    const bool regerar = qEnvironmentVariableIntValue("VOLMA_REGERAR_GOLDEN") == 1;
    if (regerar) QDir().mkpath(referencias);
    for (const Arquivo &arq : arquivos) {
        const QString nome = QString::fromLatin1(arq.entrada) + QStringLiteral(".TXT");
        QByteArray obtido = leArquivo(gerados + u'/' + nome).bytes;
        // The header's generation date (positions 31-38) is the day of the run.
        ASSERT_GE(obtido.size(), 38) << qPrintable(nome);
        // Offset 30 is position 31. Eight bytes replace eight, so lengths stay the same, and it
        // happens before both the rewrite and the comparison, so the two sides carry the same
        // zeros.
        obtido.replace(30, 8, "00000000");
        ASSERT_FALSE(obtido.isEmpty()) << qPrintable(nome);
        if (regerar) {
            QFile f(referencias + u'/' + nome);
            // References keep zeros where the generation date goes.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(obtido);
            // A rewriting run compares nothing, so its success says nothing about the contents.
            continue;
        }
        const QByteArray esperado = leArquivo(referencias + u'/' + nome).bytes;
        ASSERT_FALSE(esperado.isEmpty()) << "referência ausente: " << qPrintable(referencias + u'/' + nome);
        if (obtido != esperado) {
            // Latin-1 turns each byte into one character, so no difference is lost in decoding.
            const QStringList o = QString::fromLatin1(obtido).split(QStringLiteral("\r\n")), e = leArquivo(referencias + u'/' + nome).registros;
            // Runs to the longer list; value(i) gives an empty string past the end, so a missing
            // or extra record is reported as well.
            for (int i = 0; i < qMax(o.size(), e.size()); ++i)
                if (o.value(i) != e.value(i)) {
                    ADD_FAILURE() << qPrintable(nome) << " registro " << i << "\n obtido:   " << qPrintable(o.value(i))
                                  << "\n esperado: " << qPrintable(e.value(i));
                    // Only the first difference is shown, since one inserted record would make all
                    // the following ones differ too.
                    break;
                }
            // EXPECT and not ASSERT, so the remaining files are still compared after a mismatch.
            EXPECT_EQ(obtido.size(), esperado.size()) << qPrintable(nome);
        }
    }
}
