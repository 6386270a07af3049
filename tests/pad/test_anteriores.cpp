// The prior-year files written from their tables, and the round trip: the demo's previous
// exercise written as its own files, imported into the current exercise with volma-cli importar
// and written back as BREC_ANT, REC_ANT and BVER_ANT with the same amounts line for line.
#include "apoio_anteriores.h"
#include "bancoteste.h"
#include "leiautes.h"
#include "leiautes_anteriores.h"
#include "registropad.h"
#include "verificacao.h"
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace anteriores;

namespace {
// What one run of the command line left behind: the exit code and both output streams, kept apart
// so that tests can tell messages on stderr from the report on stdout.
struct Saida {
    int codigo;
    QString out, err;
};

// Runs the real program as a separate process against the test database's own configuration
// folder. It blocks until the process ends, for at most three minutes, and decodes the output as
// UTF-8 so that accented messages can be compared.
Saida roda(const BancoTeste &b, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VOLMA_CLI), QStringList{QStringLiteral("--config"), b.pasta()} + args);
    p.waitForFinished(180000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The detail records of a court file.
QStringList detalhes(const QString &caminho)
{
    // Latin-1 gives one character per byte, so layout positions hold. A file that can't be opened
    // gives an empty list, which the size checks of the callers then catch.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (l.size() < 2) return {};
    // Drops the header and the trailer. The trailer has no line break after it, so it is the last
    // piece: a file with two details splits into four pieces, and the middle two are returned.
    return l.mid(1, l.size() - 2);
}

// Builds an amount from cents; the raw value counts ten-thousandths, so c(15000) is 150,00 with a
// raw value of 1500000.
Currency c(qint64 centavos) { return Currency::fromRaw(centavos * 100); }

// Amounts of each line by its key.
using Valores = QMap<QString, QList<Currency>>;

// Uses EXPECT and not ASSERT because a fatal assertion can't be used in a function that returns a
// value. A wrong length or a repeated key is therefore reported and reading goes on, with the
// later line replacing the earlier one in the map.
Valores porChave(const QString &caminho, const pad::Leiaute &l, const QList<std::string_view> &chave, const QList<std::string_view> &valores)
{
    Valores r;
    for (const QString &d : detalhes(caminho)) {
        const pad::LeituraPAD x(l, d);
        EXPECT_TRUE(x.tamanhoCerto()) << qPrintable(d);
        QStringList k;
        // The loop variable hides the function c() inside these loops.
        for (auto c : chave) k << x[c];
        QList<Currency> v;
        for (auto c : valores) v << x.valor(c);
        EXPECT_FALSE(r.contains(k.join(u'|'))) << "chave repetida " << qPrintable(k.join(u'|'));
        r.insert(k.join(u'|'), v);
    }
    return r;
}

// A trial balance by account and unit: the lines of its sources added up, balances netted.
Valores balancete(const QString &caminho, const pad::Leiaute &l)
{
    Valores somas;
    for (const QString &d : detalhes(caminho)) {
        const pad::LeituraPAD x(l, d);
        // The first line of an account and unit creates an empty list here, and resize fills it
        // with six zeros; for the lines that follow, resize changes nothing.
        QList<Currency> &v = somas[x["CONTA"] + u'|' + x["UNIDADE_TCE"]];
        v.resize(6);
        int i = 0;
        // This order fixes the indexes used below: 0 and 1 are the previous balance, 2 and 3 the
        // movement, 4 and 5 the current balance.
        for (const char *c : {"SALDO_ANTERIOR_DEVEDOR", "SALDO_ANTERIOR_CREDOR", "MOVIMENTO_DEBITO", "MOVIMENTO_CREDITO",
                              "SALDO_ATUAL_DEVEDOR", "SALDO_ATUAL_CREDOR"})
            v[i++] += x.valor(c);
    }
    Valores r;
    for (auto it = somas.begin(); it != somas.end(); ++it) {
        QList<Currency> v = *it;
        // Tested before the netting, so an account with 100,00 on both sides stays in the result
        // with zero balances, while one without any figures is left out.
        bool zero = true;
        for (const Currency &x : v) zero = zero && x == Currency();
        if (zero) continue;
        // Only the two balance pairs are netted; the movement keeps both sides. Debit 150,00
        // against credit 100,00 becomes 50,00 and zero, and equal sides become two zeros.
        for (int par : {0, 4}) {
            const Currency d = v[par], cr = v[par + 1];
            v[par] = d > cr ? d - cr : Currency();
            v[par + 1] = d > cr ? Currency() : cr - d;
        }
        r.insert(it.key(), v);
    }
    return r;
}

// The prior exercise's closing trial balance, as the court received it: a synthetic account, an
// account split by source, a credit balance, balances on both sides, an account without figures.
void bverEnc(const QString &pasta)
{
    // The six amounts come in the same order as in balancete: previous balance, movement, current
    // balance, debit before credit in each pair.
    auto linha = [](const QString &conta, const QString &un, const QString &fonte, QList<Currency> v) {
        return registro(pad::IMP_BVER_ENC, [&](pad::RegistroPAD &r) {
            r.texto("CONTA", conta).texto("UNIDADE_TCE", un).valor("SALDO_ANTERIOR_DEVEDOR", v[0]).valor("SALDO_ANTERIOR_CREDOR", v[1])
                .valor("MOVIMENTO_DEBITO", v[2]).valor("MOVIMENTO_CREDITO", v[3]).valor("SALDO_ATUAL_DEVEDOR", v[4])
                .valor("SALDO_ATUAL_CREDOR", v[5]).texto("DESCRICAO", QStringLiteral("CONTA ") + conta).texto("TIPO", QStringLiteral("A"))
                .texto("NIVEL", QStringLiteral("07")).texto("RESERVADO_254", QString()).texto("ESCRITURACAO", QStringLiteral("S"))
                .texto("NATUREZA_INFORMACAO", QStringLiteral("P")).texto("SUPERAVIT_FINANCEIRO", QStringLiteral("F"))
                .texto("FONTE_RECURSO", fonte).texto("COMPLEMENTO_FONTE", QStringLiteral("0000"));
        });
    };
    // The two lines of account 111111901000000 differ only in source and add up to the first line:
    // 4.200.000,00 plus 1.000.000,00 is 5.200.000,00. Once summed, and without the account that
    // has no figures, four entries remain, the minimum that the round trip asks for.
    Arquivo a;
    a.detalhes = {linha(QStringLiteral("100000000000000"), QStringLiteral("0000"), QStringLiteral("0000"), {c(520000000), {}, c(4800000000), c(4690000000), c(630000000), {}}),
                  linha(QStringLiteral("111111901000000"), QStringLiteral("0201"), QStringLiteral("0500"), {c(420000000), {}, c(4000000000), c(3900000000), c(520000000), {}}),
                  linha(QStringLiteral("111111901000000"), QStringLiteral("0201"), QStringLiteral("0540"), {c(100000000), {}, c(800000000), c(790000000), c(110000000), {}}),
                  linha(QStringLiteral("211110100000000"), QStringLiteral("0201"), QStringLiteral("0000"), {{}, c(31000000), c(372000000), c(370000000), {}, c(29000000)}),
                  linha(QStringLiteral("237110100000000"), QStringLiteral("0201"), QStringLiteral("0000"), {c(15000), {}, {}, -c(5000), c(10000), {}}),
                  linha(QStringLiteral("821110000000000"), QStringLiteral("0201"), QStringLiteral("0000"), {{}, {}, {}, {}, {}, {}})};
    a.mesFim = 12;
    grava(pasta + QStringLiteral("/BVER_ENC.TXT"), a);
}
}

// Three runs of the program over one database: write the files of 2023, import them as prior-year
// data, then write the prior-year files of 2024. The first and the last set are compared by key,
// so the order of the lines doesn't matter.
TEST(IdaEVolta, ExercicioAnteriorDeArquivosDoAnoAosArquivosAnteriores)
{
    BancoTeste b;
    QTemporaryDir saida;
    const QString ant = saida.path() + QStringLiteral("/ant"), atual = saida.path() + QStringLiteral("/atual");

    // The previous exercise's files, written by its own database.
    QStringList lista{QStringLiteral("BAL_REC"), QStringLiteral("RECEITA")};
    const pad::ArquivoRegistrado *enc = pad::registrado(QStringLiteral("BVER_ENC"));
    // The closing trial balance is requested only if it is registered and has both a writer and a
    // layout for 2023; the pointer is tested first because the lookup may find nothing.
    const bool escreveEnc = enc && enc->escritor && enc->leiaute(2023);
    if (escreveEnc) lista << QStringLiteral("BVER_ENC");
    // The exercise comes from the configuration and not from an argument, so it has to be 2023 for
    // this run and go back to 2024 before the import.
    b.escreveIni(QStringLiteral("Ano"), QStringLiteral("2023"));
    Saida s = roda(b, {QStringLiteral("pad"), QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("12"),
                       QStringLiteral("--arquivos"), lista.join(u','), QStringLiteral("--destino"), ant});
    b.escreveIni(QStringLiteral("Ano"), QStringLiteral("2024"));
    // Exit code 1 is accepted here as well as 0; whether the files are right is decided by the
    // comparisons further down.
    ASSERT_TRUE(s.codigo == 0 || s.codigo == 1) << qPrintable(s.err + s.out);
    const QString pasta = ant + QStringLiteral("/2023_MES_12/UG_1");
    // Until this version writes the closing trial balance, the court's reference file stands in.
    if (!escreveEnc) bverEnc(pasta);

    // One name is in lower case on purpose of coverage: the import has to accept it like the other
    // two.
    s = roda(b, {QStringLiteral("importar"), QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--pasta"), pasta,
                 QStringLiteral("--arquivos"), QStringLiteral("brec_ant,REC_ANT,BVER_ANT")});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err + s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("REC_ANT: "))) << qPrintable(s.out);

    s = roda(b, {QStringLiteral("pad"), QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("01"),
                 QStringLiteral("--arquivos"), QStringLiteral("BREC_ANT,REC_ANT,BVER_ANT"), QStringLiteral("--destino"), atual});
    ASSERT_TRUE(s.codigo == 0 || s.codigo == 1) << qPrintable(s.err + s.out);
    EXPECT_FALSE(s.out.contains(QStringLiteral("ARQ_01"))) << qPrintable(s.out);
    const QString volta = atual + QStringLiteral("/2024_MES_01/UG_1");

    using V = QList<std::string_view>;
    // Only the key and the two amounts are compared, as the two files follow different layouts.
    const Valores balRec = porChave(pasta + QStringLiteral("/BAL_REC.TXT"), pad::IMP_BAL_REC,
                                    V{"CODIGO_RECEITA", "UNIDADE_TCE", "REFERENCIA", "FONTE_RECURSO", "COMPLEMENTO_FONTE"}, V{"ORCADA", "REALIZADA"});
    // Without a minimum size, two missing or empty files would compare equal and the test would
    // pass without having checked anything.
    ASSERT_GT(balRec.size(), 10);
    EXPECT_EQ(porChave(volta + QStringLiteral("/BREC_ANT.TXT"), pad::BREC_ANT_2024,
                       V{"CODIGO_RECEITA", "UNIDADE_TCE", "REFERENCIA", "FONTE_RECURSO", "COMPLEMENTO_FONTE"}, V{"ORCADA", "REALIZADA"}),
              balRec);
    // Counts the raw lines as well, since a map can't show a line that was written twice.
    EXPECT_EQ(detalhes(volta + QStringLiteral("/BREC_ANT.TXT")).size(), detalhes(pasta + QStringLiteral("/BAL_REC.TXT")).size());

    const V meses{"REALIZADA_JAN", "REALIZADA_FEV", "REALIZADA_MAR", "REALIZADA_ABR", "REALIZADA_MAI", "REALIZADA_JUN",
                  "REALIZADA_JUL", "REALIZADA_AGO", "REALIZADA_SET", "REALIZADA_OUT", "REALIZADA_NOV", "REALIZADA_DEZ"};
    const V chaveRec{"CODIGO_RECEITA", "UNIDADE_TCE", "REFERENCIA", "FONTE_RECURSO", "COMPLEMENTO_FONTE"};
    // Same key as above, with the twelve monthly amounts in calendar order, so a value that moved
    // to another month shows up as a difference.
    const Valores receita = porChave(pasta + QStringLiteral("/RECEITA.TXT"), pad::IMP_RECEITA, chaveRec, meses);
    ASSERT_GT(receita.size(), 10);
    EXPECT_EQ(porChave(volta + QStringLiteral("/REC_ANT.TXT"), pad::REC_ANT_2024, chaveRec, meses), receita);

    // Both sides go through the same summing and netting, because the source file may split an
    // account by source while the written file does not.
    const Valores bver = balancete(pasta + QStringLiteral("/BVER_ENC.TXT"), pad::IMP_BVER_ENC);
    ASSERT_GE(bver.size(), 4);
    EXPECT_EQ(balancete(volta + QStringLiteral("/BVER_ANT.TXT"), pad::BVER_ANT_2024), bver);
    // The written file must hold exactly one line per account and unit, so the sources are already
    // merged and accounts without figures are absent.
    EXPECT_EQ(detalhes(volta + QStringLiteral("/BVER_ANT.TXT")).size(), bver.size());
}

// Runs the five prior-year writers for an entity, for a group, for a second entity and under
// another import setting. The expected counts and positions depend on the rows of the test
// database.
TEST(EscritoresAnteriores, DasTabelasDaEntidadeOuDoGrupo)
{
    BancoTeste b;
    QTemporaryDir saida;
    const QString lista = QStringLiteral("BREC_ANT,REC_ANT,BRUB_ANT,BVER_ANT,BVMOVANT");
    Saida s = roda(b, {QStringLiteral("pad"), QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("03"),
                       QStringLiteral("--arquivos"), lista, QStringLiteral("--destino"), saida.path()});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err + s.out);
    const QString pasta = saida.path() + QStringLiteral("/2024_MES_03/UG_1");
    // Every file in its layout (lengths, digits, signs, trailer count).
    const QMap<QString, QString> arquivos = pad::ArquivosDaPasta(pasta);
    // Checks that all five files exist first, because the loop that follows only reports problems
    // of the files it is given.
    EXPECT_EQ(arquivos.size(), 5);
    for (const pad::ProblemaArquivo &p : pad::VerificaConjunto(arquivos)) ADD_FAILURE() << qPrintable(p.descricao());

    // Balances netted: debit 150,00 against credit 100,00 is a debit of 50,00; equal sides are zeros.
    const QStringList bver = detalhes(pasta + QStringLiteral("/BVER_ANT.TXT"));
    ASSERT_EQ(bver.size(), 4);
    const pad::LeituraPAD superavit(pad::BVER_ANT_2024, bver[3]);
    // Amounts are cents without a separator, so 50,00 in 13 digits ends in 5000.
    EXPECT_EQ(superavit["SALDO_ANTERIOR_DEVEDOR"], QStringLiteral("0000000005000"));
    EXPECT_EQ(superavit["SALDO_ANTERIOR_CREDOR"], QStringLiteral("0000000000000"));
    // The two 13-digit sides are joined, so 26 zeros prove that both are zero at once.
    EXPECT_EQ(superavit["SALDO_ATUAL_DEVEDOR"] + superavit["SALDO_ATUAL_CREDOR"], QString(26, u'0'));
    EXPECT_EQ(pad::LeituraPAD(pad::BVER_ANT_2024, bver[2])["SALDO_ANTERIOR_CREDOR"], QStringLiteral("0000031000000"));

    // Two commitments of one classification make one record; a negative amount keeps its sign.
    const QStringList brub = detalhes(pasta + QStringLiteral("/BRUB_ANT.TXT"));
    ASSERT_EQ(brub.size(), 2);
    const pad::LeituraPAD educacao(pad::BRUB_ANT_2024, brub[0]);
    // 160.000,00 in 11 positions, the total of the commitments that share this classification.
    EXPECT_EQ(educacao["EMPENHADO_BIM1"], QStringLiteral("00016000000"));
    EXPECT_EQ(educacao["RUBRICA"], QStringLiteral("031901101000000"));
    // The minus takes one of the 11 positions and leaves ten digits: -12,50 is -0000001250.
    EXPECT_EQ(pad::LeituraPAD(pad::BRUB_ANT_2024, brub[1])["EMPENHADO_BIM5"], QStringLiteral("-0000001250"));
    EXPECT_EQ(detalhes(pasta + QStringLiteral("/BVMOVANT.TXT")).size(), 3);

    // The group's own rows; the chamber writes no revenue file.
    s = roda(b, {QStringLiteral("pad"), QStringLiteral("--grupo"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("03"),
                 QStringLiteral("--arquivos"), lista, QStringLiteral("--destino"), saida.path()});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err + s.out);
    // The group has rows of its own: its BVMOVANT has one record where the entity's has three, so
    // the group's file is not a copy of the entity's.
    EXPECT_EQ(detalhes(saida.path() + QStringLiteral("/2024_MES_03/GRUPO_1/BREC_ANT.TXT")).size(), 2);
    EXPECT_EQ(detalhes(saida.path() + QStringLiteral("/2024_MES_03/GRUPO_1/BVMOVANT.TXT")).size(), 1);
    s = roda(b, {QStringLiteral("pad"), QStringLiteral("--entidade"), QStringLiteral("2"), QStringLiteral("--mes"), QStringLiteral("03"),
                 QStringLiteral("--arquivos"), lista, QStringLiteral("--destino"), saida.path()});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err + s.out);
    // The full list was requested, yet the two revenue files are not created, not even as empty
    // ones, and the run still ends with 0.
    EXPECT_EQ(QDir(saida.path() + QStringLiteral("/2024_MES_03/UG_2")).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("BRUB_ANT.TXT"), QStringLiteral("BVER_ANT.TXT"), QStringLiteral("BVMOVANT.TXT")}));

    // Prior-year data taken the old way (from files): no BVMOVANT.TXT, the other four still.
    b.executa(QStringLiteral("UPDATE VOLMA_PARAM SET FORMA_IMPORTA_ARQAUX = 'A' WHERE TIPO = 'C'"));
    // A new folder is needed: the first one already holds a BVMOVANT.TXT from the earlier run,
    // which would hide whether this run wrote it.
    QTemporaryDir outra;
    s = roda(b, {QStringLiteral("pad"), QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("03"),
                 QStringLiteral("--arquivos"), lista, QStringLiteral("--destino"), outra.path()});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err + s.out);
    EXPECT_EQ(QDir(outra.path() + QStringLiteral("/2024_MES_03/UG_1")).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("BREC_ANT.TXT"), QStringLiteral("BRUB_ANT.TXT"), QStringLiteral("BVER_ANT.TXT"), QStringLiteral("REC_ANT.TXT")}));
}

// Covers the exit codes of the import: 1 when a file is refused, 2 for an unknown entity and 3
// when the arguments don't fit together.
TEST(CliImportar, SaidasERecusas)
{
    BancoTeste b;
    QTemporaryDir d;
    Arquivo a;
    a.detalhes = {registro(pad::ORGAO_2024, [](pad::RegistroPAD &r) {
                      r.texto("ANO", QStringLiteral("2023")).texto("ORGAO", QStringLiteral("88")).texto("NOME", QStringLiteral("OBRAS"));
                  }),
                  QStringLiteral("2023O8OBRAS")};
    // Saved in lower case while the request and the message say ORGAO, so the file must be found
    // whatever the case of its name.
    grava(d.path() + QStringLiteral("/orgao.txt"), a);
    auto importar = [&](const QStringList &mais) { return roda(b, QStringList{QStringLiteral("importar")} + mais); };

    Saida s = importar({QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--pasta"), d.path(), QStringLiteral("--arquivos"),
                        QStringLiteral("ORGAO")});
    EXPECT_EQ(s.codigo, 1) << qPrintable(s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("ORGAO.TXT, linha 3: registro com 11 caracteres; o leiaute pede 86"))) << qPrintable(s.out);
    EXPECT_TRUE(s.out.contains(QStringLiteral("ORGAO: arquivo recusado, nada foi gravado em VOLMA_ORGAO.")));
    // The valid record must be absent too: one bad line refuses the whole file and nothing of it
    // is stored.
    EXPECT_FALSE(b.escalar(QStringLiteral("SELECT FIRST 1 1 FROM VOLMA_ORGAO WHERE ORGCOD = '88'")).isValid());

    s = importar({QStringLiteral("--entidade"), QStringLiteral("77"), QStringLiteral("--pasta"), d.path()});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Entidade Contábil 77 não encontrada!"))) << qPrintable(s.err);
    // No folder is given here, and further down both an entity and a group are; each is refused as
    // a usage error.
    s = importar({QStringLiteral("--entidade"), QStringLiteral("1")});
    EXPECT_EQ(s.codigo, 3);
    s = importar({QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--grupo"), QStringLiteral("1"), QStringLiteral("--pasta"), d.path()});
    EXPECT_EQ(s.codigo, 3);
}
