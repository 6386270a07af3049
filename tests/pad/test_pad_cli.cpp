// volma-cli pad and sequencia, run as the accounting offices run them.
#include "bancoteste.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Exit codes as the tests below expect them: 0 for success, 1 for finished with problems found, 2
// for a request refused by the checks, 3 for wrong usage.
struct Saida {
    int codigo;
    QString out, err;
};

// Runs the real executable against the fixture's configuration folder and blocks for up to 180
// seconds. The --config option goes before the subcommand, which must be the first item of args.
Saida roda(const BancoTeste &b, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VOLMA_CLI), QStringList{QStringLiteral("--config"), b.pasta()} + args);
    p.waitForFinished(180000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Without NoDotAndDotDot the entries . and .. would be listed and no existing folder would count
// as empty.
bool vazia(const QString &pasta) { return QDir(pasta).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty(); }
}

TEST(CliPad, RecusasNaoGravamNada)
{
    BancoTeste b;
    QTemporaryDir saida;
    const QString destino = saida.path();
    auto pad = [&](const QStringList &mais) { return roda(b, QStringList{QStringLiteral("pad")} + mais); };

    // A name outside the list is refused by name, beside the other start-check refusals.
    Saida s = pad({QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("03"),
                   QStringLiteral("--arquivos"), QStringLiteral("TCE_4111,BALANCO"), QStringLiteral("--destino"), destino});
    // The unknown name is reported on standard output and the unnumbered entries on standard
    // error, in the same run: one refusal does not hide the other.
    EXPECT_EQ(s.codigo, 2) << qPrintable(s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("O arquivo BALANCO não faz parte da lista PAD."))) << qPrintable(s.out);
    EXPECT_FALSE(s.out.contains(QStringLiteral("O arquivo TCE_4111 não está disponível nesta versão.")));
    EXPECT_TRUE(s.err.contains(QStringLiteral("existem lançamentos sem Sequêncial Contábil gerado"))) << qPrintable(s.err);

    // No month; no default folder and no --destino; no entity.
    s = pad({QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--arquivos"), QStringLiteral("EMPENHO"),
             QStringLiteral("--destino"), destino});
    // A missing month is a refusal with code 2, while a month out of range, further down, is a
    // usage error with code 3.
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Informe o Mês de Referência !"))) << qPrintable(s.err);
    s = pad({QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("3"), QStringLiteral("--arquivos"),
             QStringLiteral("EMPENHO")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Caminho padrão para geração dos arquivos, não foi definido."))) << qPrintable(s.err);
    s = pad({QStringLiteral("--mes"), QStringLiteral("3"), QStringLiteral("--todos"), QStringLiteral("--destino"), destino});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Informe a Entidade Contábil!")));
    // Covers the refused runs above that were given this folder: none may leave even an empty
    // month folder behind.
    EXPECT_TRUE(vazia(destino));

    // Usage errors.
    for (const QStringList &args : {QStringList{QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--grupo"), QStringLiteral("1"),
                                                QStringLiteral("--mes"), QStringLiteral("3")},
                                    QStringList{QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("13")},
                                    QStringList{QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("3"),
                                                QStringLiteral("--todos"), QStringLiteral("--arquivos"), QStringLiteral("EMPENHO")}}) {
        // These command lines also lack --destino, which gave code 2 above; getting 3 shows that
        // contradictory or out-of-range options are judged before that check.
        s = pad(args);
        EXPECT_EQ(s.codigo, 3) << qPrintable(args.join(u' '));
    }
}

TEST(CliPad, GeraOsArquivosNaPastaDoMes)
{
    BancoTeste b;
    QTemporaryDir saida;
    const QString lista = QStringLiteral("EMPENHO,LIQUIDAC,PAGAMENT,RECEITA,BAL_REC");
    Saida s = roda(b, {QStringLiteral("pad"), QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("03"),
                       QStringLiteral("--arquivos"), lista, QStringLiteral("--destino"), saida.path()});
    // Both codes are accepted because problems in the data do not stop the files from being
    // written. The checks below tie the code to the messages, whichever of the two comes out.
    ASSERT_TRUE(s.codigo == 0 || s.codigo == 1) << qPrintable(s.err);
    // The path is year, two-digit month, then the entity. The later runs pass the month as 3 and
    // still expect 2024_MES_03.
    const QString pasta = saida.path() + QStringLiteral("/2024_MES_03/UG_1/");
    for (const QString &f : lista.split(u',')) {
        EXPECT_TRUE(QFileInfo::exists(pasta + f + QStringLiteral(".TXT"))) << qPrintable(f);
        EXPECT_TRUE(s.out.contains(pasta + f + QStringLiteral(".TXT"))) << qPrintable(s.out);
    }
    // Problems of the data are listed after the files, with the warning.
    EXPECT_EQ(s.codigo == 1, s.out.contains(QStringLiteral("Erros:\nTIPO: "))) << qPrintable(s.out);
    EXPECT_EQ(s.codigo == 1, s.err.contains(QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")));
    EXPECT_TRUE(s.err.contains(QStringLiteral("Gerando arquivo: EMPENHO.TXT...")));
    // The error log goes to the configuration folder, not beside the files, and is expected with
    // either exit code.
    EXPECT_TRUE(QFileInfo::exists(b.pasta() + QStringLiteral("/LOG_ERROS_VOLMAR.XML")));

    // A group goes to its own folder; the chamber leaves the revenue files out.
    s = roda(b, {QStringLiteral("pad"), QStringLiteral("--grupo"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("3"),
                 QStringLiteral("--arquivos"), QStringLiteral("EMPENHO"), QStringLiteral("--destino"), saida.path()});
    ASSERT_TRUE(s.codigo == 0 || s.codigo == 1) << qPrintable(s.err);
    EXPECT_TRUE(QFileInfo::exists(saida.path() + QStringLiteral("/2024_MES_03/GRUPO_1/EMPENHO.TXT")));
    s = roda(b, {QStringLiteral("pad"), QStringLiteral("--entidade"), QStringLiteral("2"), QStringLiteral("--mes"), QStringLiteral("3"),
                 QStringLiteral("--arquivos"), QStringLiteral("BAL_REC,EMPENHO,RECEITA"), QStringLiteral("--destino"), saida.path()});
    ASSERT_TRUE(s.codigo == 0 || s.codigo == 1) << qPrintable(s.err);
    // The whole folder is compared, so a stray revenue file would fail the test. Asking for files
    // that do not apply to the entity is no error; they are left out.
    EXPECT_EQ(QDir(saida.path() + QStringLiteral("/2024_MES_03/UG_2")).entryList(QDir::Files), QStringList{QStringLiteral("EMPENHO.TXT")});
}

TEST(CliPad, SequenciaContabil)
{
    BancoTeste b;
    // The order of the runs matters: March is refused while February has unnumbered entries, then
    // February is numbered, and the lock this leaves makes the last run fail.
    Saida s = roda(b, {QStringLiteral("sequencia"), QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("03")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Existem lançamentos do mês 02 sem Sequência Contábil."))) << qPrintable(s.err);

    s = roda(b, {QStringLiteral("sequencia"), QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("02")});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!")));
    // The count does not restart at 1 for the month: five numbers from 8 on end at 8 + 5 - 1 = 12.
    EXPECT_TRUE(s.out.contains(QStringLiteral("5 lançamentos numerados, de 8 a 12."))) << qPrintable(s.out);
    // Numbering also locks the journal up to the last day of the month, here 29 because 2024 is a
    // leap year.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")).toDate(), QDate(2024, 2, 29));

    // Entity 1 belongs to group 1, so its new lock is enough to refuse the month for the whole
    // group.
    s = roda(b, {QStringLiteral("sequencia"), QStringLiteral("--grupo"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("02")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("travado até 29/02/2024"))) << qPrintable(s.err);
}

namespace {
// Reads raw bytes, without newline translation, so that a file can be split, edited and written
// back unchanged elsewhere. A file that cannot be opened gives an empty array.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Returns void because ASSERT_TRUE leaves the function with a plain return; a failed open is
// recorded but does not stop the calling test. Opening with WriteOnly replaces the old contents.
void grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}
}

// volma-cli verificar on the demo's files, then on the same files damaged by hand: each problem
// with its file, line and field.
TEST(CliPad, VerificarPastaDeArquivos)
{
    BancoTeste b;
    QTemporaryDir saida;
    Saida s = roda(b, {QStringLiteral("pad"), QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("03"),
                       QStringLiteral("--arquivos"), QStringLiteral("EMPENHO,LIQUIDAC,PAGAMENT,RECEITA,BAL_REC"), QStringLiteral("--destino"),
                       saida.path()});
    ASSERT_TRUE(s.codigo == 0 || s.codigo == 1) << qPrintable(s.err);
    EXPECT_FALSE(s.out.contains(QStringLiteral("ARQUIVO"))) << qPrintable(s.out); // the run's own check found nothing
    const QString pasta = saida.path() + QStringLiteral("/2024_MES_03/UG_1");
    s = roda(b, {QStringLiteral("verificar"), pasta});
    // Expected to be 0 even if the generation ended with 1: problems in the source data do not
    // make the written files malformed.
    EXPECT_EQ(s.codigo, 0) << qPrintable(s.out + s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("5 arquivo(s) conferido(s), nenhum problema encontrado."))) << qPrintable(s.out);

    // A letter in an amount of line 2, a trailer that counts one record too many, and a
    // liquidation of a commitment EMPENHO does not have.
    QByteArray emp = le(pasta + QStringLiteral("/EMPENHO.TXT"));
    QList<QByteArray> linhas = emp.split('\n');
    // Header, at least one record and trailer; this also protects the access to linhas[1] below,
    // and fails if the file could not be read.
    ASSERT_GE(linhas.size(), 3);
    // Index 70 is column 71, since the files hold one byte per character. It lies inside VALOR,
    // the field named in the expected message.
    linhas[1][70] = 'X';
    grava(pasta + QStringLiteral("/EMPENHO.TXT"), linhas.join('\n'));
    QByteArray pag = le(pasta + QStringLiteral("/PAGAMENT.TXT"));
    // The trailer is the word FINALIZADOR, 11 letters, followed by a count of 10 digits. Searching
    // from the end finds the trailer even if the word occurs in a record.
    const qsizetype fim = pag.lastIndexOf("FINALIZADOR");
    const int contados = pag.mid(fim + 11).toInt();
    // Padding to 10 digits keeps the trailer at its 21 characters, so the count is wrong but the
    // length is not.
    grava(pasta + QStringLiteral("/PAGAMENT.TXT"), pag.left(fim) + "FINALIZADOR" + QByteArray::number(contados + 1).rightJustified(10, '0'));
    QByteArray liq = le(pasta + QStringLiteral("/LIQUIDAC.TXT"));
    linhas = liq.split('\n');
    // Thirteen bytes replace thirteen, so the record keeps its length and its other fields; what
    // fails is the lookup of the number in EMPENHO.TXT.
    linhas[1].replace(0, 13, "0001999999999");
    grava(pasta + QStringLiteral("/LIQUIDAC.TXT"), linhas.join('\n'));

    s = roda(b, {QStringLiteral("verificar"), pasta});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.out.contains(QStringLiteral("EMPENHO.TXT, linha 2, campo VALOR: "))) << qPrintable(s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("PAGAMENT.TXT, linha %1, campo QUANTIDADE: o finalizador conta %2 registros; o arquivo tem %3")
                                   .arg(contados + 2)
                                   .arg(contados + 1)
                                   .arg(contados)))
        << qPrintable(s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("LIQUIDAC.TXT, linha 2, campo NUMERO_EMPENHO: empenho 0001999999999 não consta do EMPENHO.TXT")))
        << qPrintable(s.out);
    // One line for each damage and nothing more: no summary is printed when problems exist, and no
    // damage causes a second report.
    EXPECT_EQ(s.out.count(u'\n'), 3) << qPrintable(s.out);

    // Usage and a folder that is not there.
    EXPECT_EQ(roda(b, {QStringLiteral("verificar")}).codigo, 3);
    EXPECT_EQ(roda(b, {QStringLiteral("verificar"), saida.path() + QStringLiteral("/nada")}).codigo, 3);
}
