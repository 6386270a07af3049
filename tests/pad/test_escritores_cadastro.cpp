// The register files: whole files of a small fixture compared with the references under
// tests/golden through the command line (and checked by `volma-cli verificar`), and the cases
// the union of mapping table and suite register treats apart.
#include "apoio_escritores.h"
#include "cadastros.h"
#include "formato.h"
#include "scriptsql.h"
#include <QProcess>
#include <gtest/gtest.h>

namespace {
QString q(const char *utf8) { return QString::fromUtf8(utf8); }

const char *const kArquivos[] = {"ORGAO", "UNIORCAM", "FUNCAO", "SUBFUNC", "PROGRAMA", "PROJATIV", "RUBRICA", "RECURSO", "CREDOR"};

struct Processo {
    int codigo;
    QString saida;
};

Processo roda(const BancoTeste &b, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VOLMA_CLI), QStringList{QStringLiteral("--config"), b.pasta()} + args);
    p.waitForFinished(180000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// The detail records' fields [de, ate] (positions from 1).
QStringList campos(const ArquivoLido &a, int de, int ate)
{
    QStringList r;
    for (const QString &d : a.detalhes()) r << campoEm(d, de, ate);
    return r;
}
}

TEST(ArquivosDeCadastro, NiveisDaRubrica)
{
    const std::pair<const char *, const char *> casos[] = {
        {"30000000000000", "1"}, {"31000000000000", "2"}, {"31900000000000", "3"}, {"31910000000000", "4"},
        {"31901100000000", "5"}, {"31901101000000", "6"}, {"31901101010000", "7"}, {"31901101010100", "8"},
        {"31901101010101", "0"}, {"00000000000000", "1"},
    };
    for (const auto &[codigo, nivel] : casos) EXPECT_EQ(NIVEL_RUBRICA(q(codigo)), q(nivel)) << codigo;
}

// Whole files of entity 97 (tests/golden/pad/cadastros97.sql) for March, written by the command
// line, byte for byte, and accepted by the file check. VOLMA_REGERAR_GOLDEN=1 rewrites the
// references (a reviewed step).
TEST(ArquivosDeCadastro, ArquivosDeReferenciaPelaLinhaDeComando)
{
    BancoTeste b;
    const QString golden = QStringLiteral(VOLMA_SOURCE_DIR "/tests/golden/pad");
    {
        QFile f(golden + QStringLiteral("/cadastros97.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
        auto c = conexaoTeste(b);
        ScriptSQL::executa(*c, QString::fromUtf8(f.readAll()));
    }
    QStringList lista;
    for (const char *n : kArquivos) lista << QString::fromLatin1(n);
    QTemporaryDir saida;
    const Processo p = roda(b, {QStringLiteral("pad"), QStringLiteral("--entidade"), QStringLiteral("97"), QStringLiteral("--mes"),
                                QStringLiteral("03"), QStringLiteral("--arquivos"), lista.join(u','), QStringLiteral("--destino"),
                                saida.path()});
    ASSERT_EQ(p.codigo, 0) << qPrintable(p.saida);

    const QString gerados = saida.path() + QStringLiteral("/2024_MES_03/UG_97");
    const Processo v = roda(b, {QStringLiteral("verificar"), gerados});
    EXPECT_EQ(v.codigo, 0) << qPrintable(v.saida);

    const QString referencias = golden + QStringLiteral("/ug97_cadastros");
    const bool regerar = qEnvironmentVariableIntValue("VOLMA_REGERAR_GOLDEN") == 1;
    if (regerar) QDir().mkpath(referencias);
    for (const QString &n : lista) {
        const QString nome = n + QStringLiteral(".TXT");
        QByteArray obtido = leArquivo(gerados + u'/' + nome).bytes;
        ASSERT_GE(obtido.size(), 38) << qPrintable(nome);
        // The header's generation date (positions 31-38) is the day of the run.
        obtido.replace(30, 8, "00000000");
        if (regerar) {
            QFile f(referencias + u'/' + nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(obtido);
            continue;
        }
        const QByteArray esperado = leArquivo(referencias + u'/' + nome).bytes;
        ASSERT_FALSE(esperado.isEmpty()) << "referência ausente: " << qPrintable(referencias + u'/' + nome);
        if (obtido != esperado) {
            const QStringList o = QString::fromLatin1(obtido).split(QStringLiteral("\r\n")),
                              e = QString::fromLatin1(esperado).split(QStringLiteral("\r\n"));
            for (int i = 0; i < qMax(o.size(), e.size()); ++i)
                if (o.value(i) != e.value(i)) {
                    ADD_FAILURE() << qPrintable(nome) << " registro " << i << "\n obtido:   " << qPrintable(o.value(i))
                                  << "\n esperado: " << qPrintable(e.value(i));
                    break;
                }
            EXPECT_EQ(obtido.size(), esperado.size()) << qPrintable(nome);
        }
    }
    // The subfunctions go to SUBFUNC.TXT, never to SUBFUNCAO.TXT.
    EXPECT_FALSE(QFile::exists(gerados + QStringLiteral("/SUBFUNCAO.TXT")));
}

// The chamber reports only its own units ("02") and the organs having one; every other entity
// only the others; units without a court code are nobody's.
TEST(ArquivosDeCadastro, CamaraEDemaisEntidades)
{
    BancoTeste b;
    QTemporaryDir dir;
    auto c = conexaoTeste(b);

    ContextoPAD prefeitura = contextoTeste(dir.path(), {1}, 3);
    const ArquivoLido orgP = escreve(*c, prefeitura, QStringLiteral("ORGAO"));
    const ArquivoLido uniP = escreve(*c, prefeitura, QStringLiteral("UNIORCAM"));
    // Suite organs with a unit of the city hall's side, the mapping rows of entity 1: "01"
    // (same values, once), "02" trimmed, "03" in both with different names (twice), "07" only
    // mapped, "05" only mapped (its unit has no court code); not the chamber's "01", not the group's
    // "08", not entity 4's "09", not power 99.
    QStringList orgaos;
    for (const QString &d : orgP.detalhes()) orgaos << campoEm(d, 1, 6) + campoEm(d, 7, 86).trimmed();
    EXPECT_EQ(orgaos, QStringList({q("202401GABINETE DO PREFEITO"), q("202402SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO"),
                                   q("202403SECRETARIA DE EDUCAÇÃO E CULTURA"), q("202403SECRETARIA MUNICIPAL DE EDUCAÇÃO"),
                                   q("202404SECRETARIA MUNICIPAL DE SAÚDE"), q("202405SECRETARIA MUNICIPAL DE OBRAS"),
                                   q("202406INSTITUTO DE PREVIDÊNCIA"),
                                   q("202407SECRETARIA MUNICIPAL DE ASSISTÊNCIA SOCIAL")}));
    // Names of ORGAO are trimmed first.
    EXPECT_EQ(campoEm(orgP.detalhes().value(1), 7, 86), CompletaBrancos(80, q("SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO")));
    QStringList unidades;
    for (const QString &d : uniP.detalhes()) unidades << campoEm(d, 5, 8) + u' ' + campoEm(d, 89, 104);
    EXPECT_EQ(unidades, QStringList({q("0101 0199999001000159"), q("0201 0199999001000159"), q("0301 0399999001000159"),
                                     q("0301 0199999001000159"), q("0401 0199999001000159"), q("0501 0199999001000159"), q("0601 0499999001000159"),
                                     q("0701 1299999001000159")}));

    ContextoPAD camara = contextoTeste(dir.path(), {2}, 3);
    const ArquivoLido orgC = escreve(*c, camara, QStringLiteral("ORGAO"));
    const ArquivoLido uniC = escreve(*c, camara, QStringLiteral("UNIORCAM"));
    EXPECT_EQ(campos(orgC, 1, 86), QStringList({q("202401") + CompletaBrancos(80, q("CÂMARA MUNICIPAL DE VEREADORES"))}));
    EXPECT_EQ(campos(uniC, 1, 104), QStringList({q("20240101") + CompletaBrancos(80, q("CÂMARA MUNICIPAL DE VEREADORES")) +
                                                 q("0299999002000101")}));
}

// Group mode reads the group's mapping rows and the CNPJ of its member of type 1; a group
// without one writes fourteen zeros and follows the rules of any entity but the chamber.
// CAD_RELAC_FICHA "S" keeps only organs and units that have expense slips.
TEST(ArquivosDeCadastro, GrupoEFichas)
{
    BancoTeste b;
    b.executa(QStringLiteral("INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES (1, '10', 'ÓRGÃO SEM FICHAS')"));
    b.executa(QStringLiteral("INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME, CODTCE, EMPRESA) "
                             "VALUES (1, '10', '01', '011001', 'UNIDADE SEM FICHAS', '01', 1)"));
    b.executa(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (5, 'SAÚDE')"));
    b.executa(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (5, 4)"));
    QTemporaryDir dir;
    auto c = conexaoTeste(b);
    auto codigos = [](const ArquivoLido &a, int ate) {
        QStringList r;
        for (const QString &d : a.detalhes()) r << campoEm(d, 5, ate);
        return r;
    };

    ContextoPAD grupo = contextoTeste(dir.path(), {1, 2, 3, 4}, 3, true);
    const ArquivoLido org = escreve(*c, grupo, QStringLiteral("ORGAO"));
    EXPECT_EQ(codigos(org, 6), QStringList({q("01"), q("02"), q("03"), q("04"), q("05"), q("06"), q("08"), q("10")}));
    const ArquivoLido uni = escreve(*c, grupo, QStringLiteral("UNIORCAM"));
    ASSERT_FALSE(uni.detalhes().isEmpty());
    EXPECT_EQ(uni.com(5, q("0801")).size(), 1);
    for (const QString &d : uni.detalhes()) EXPECT_EQ(campoEm(d, 91, 104), q("99999001000159")) << qPrintable(d);
    EXPECT_EQ(codigos(escreve(*c, grupo, QStringLiteral("FUNCAO")), 6),
              QStringList({q("01"), q("04"), q("09"), q("10"), q("12"), q("15"), q("28")}));
    EXPECT_EQ(escreve(*c, grupo, QStringLiteral("PROJATIV")).com(5, q("02041")).value(0).right(2), q("01"));

    grupo.param.CAD_RELAC_FICHA = QStringLiteral("S");
    EXPECT_EQ(codigos(escreve(*c, grupo, QStringLiteral("ORGAO")), 6),
              QStringList({q("01"), q("02"), q("03"), q("04"), q("05"), q("06"), q("08")}));
    EXPECT_TRUE(escreve(*c, grupo, QStringLiteral("UNIORCAM")).com(5, q("1001")).isEmpty());

    ContextoPAD semPrefeitura = contextoTeste(dir.path(), {4}, 3, true);
    semPrefeitura.CodGrpEnt = 5;
    const ArquivoLido uni5 = escreve(*c, semPrefeitura, QStringLiteral("UNIORCAM"));
    ASSERT_FALSE(uni5.detalhes().isEmpty());
    EXPECT_TRUE(uni5.com(5, q("0101")).size() == 1 && uni5.com(5, q("0801")).isEmpty());
    for (const QString &d : uni5.detalhes()) EXPECT_EQ(campoEm(d, 91, 104), q("00000000000000")) << qPrintable(d);
}

// Expense items: levels computed when not given, the commitments' own items, the
// municipalities whose items end in zero; creditors' kinds; resource uses.
TEST(ArquivosDeCadastro, RubricasCredoresERecursos)
{
    BancoTeste b;
    QTemporaryDir dir;
    auto c = conexaoTeste(b);
    ContextoPAD ctx = contextoTeste(dir.path(), {1}, 3);
    const ArquivoLido rub = escreve(*c, ctx, QStringLiteral("RUBRICA"));
    auto item = [&](const char *codigo) { return rub.com(5, q(codigo)); };
    // 3.1.90 followed by zeros: level 03; with element 11: level 05; a mapping row's own level.
    ASSERT_EQ(item("031900000000000").size(), 1);
    EXPECT_EQ(item("031900000000000")[0].right(3), q("S03"));
    EXPECT_EQ(item("031901100000000")[0].right(3), q("S05"));
    EXPECT_EQ(item("033903200000000")[0].right(3), q("S05"));
    EXPECT_EQ(item("033903201000000")[0].right(3), q("A06"));
    // Only the entity's mapping rows; invalid classifications are left out.
    EXPECT_TRUE(item("046907199000000").isEmpty());
    EXPECT_TRUE(item("033909200000000").isEmpty());
    // A commitment's sub-item "01.001" without points, as EMPENHO.TXT writes it.
    EXPECT_EQ(item("003390301601001").size(), 1);
    // Carried-over commitments bring their own year.
    bool anoAnterior = false;
    for (const QString &d : rub.detalhes()) anoAnterior = anoAnterior || d.startsWith(QStringLiteral("2022"));
    EXPECT_TRUE(anoAnterior);
    for (int i = 2; i < rub.detalhes().size(); ++i)
        EXPECT_LE(campoEm(rub.detalhes()[i - 1], 5, 19), campoEm(rub.detalhes()[i], 5, 19));

    {
        const ConfiguracaoTemporaria zeroFinal(Config::MunicipiosRubricaZeroFinal, q("tres arvores"));
        const ArquivoLido zero = escreve(*c, ctx, QStringLiteral("RUBRICA"));
        EXPECT_EQ(zero.com(5, q("319000000000000")).size(), 1);
        EXPECT_TRUE(zero.com(5, q("031900000000000")).isEmpty());
    }

    const ArquivoLido cred = escreve(*c, ctx, QStringLiteral("CREDOR"));
    // CODTIP "02" (a person) is written "01"; any other "02".
    const QStringList joao = cred.com(1, q("0000000004"));
    ASSERT_EQ(joao.size(), 1);
    EXPECT_EQ(joao[0].right(4), q("0101"));
    EXPECT_EQ(cred.com(1, q("0000000002")).value(0).right(4), q("0102"));
    EXPECT_EQ(campoEm(joao[0], 71, 84), q("00052998224725"));

    const ArquivoLido rec = escreve(*c, ctx, QStringLiteral("RECURSO"));
    EXPECT_EQ(campos(rec, 1, 4), QStringList({q("0001"), q("0020"), q("0040"), q("0050")}));
    EXPECT_EQ(campoEm(rec.detalhes()[1], 85, 244).trimmed(),
              q("MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - IMPOSTOS E TRANSFERÊNCIAS DE IMPOSTOS VINCULADOS À EDUCAÇÃO"));
    EXPECT_EQ(campoEm(rec.detalhes()[1], 5, 84), q("MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - IMPOSTOS E TRANSFERÊNCIAS DE IMPOSTOS V"));
}

// Empty registers still give their files: header and trailer only.
TEST(ArquivosDeCadastro, RegistrosVaziosSoCabecalhoEFinalizador)
{
    BancoTeste b(false);
    QTemporaryDir dir;
    auto c = conexaoTeste(b);
    ContextoPAD ctx = contextoTeste(dir.path(), {1}, 3);
    for (const char *n : kArquivos) {
        const ArquivoLido a = escreve(*c, ctx, QString::fromLatin1(n));
        ASSERT_EQ(a.registros.size(), 2) << n;
        EXPECT_EQ(a.registros.last(), q("FINALIZADOR0000000000")) << n;
    }
}

// The file check looks the codes of the movement files up in the register files of the set:
// the demo's city hall passes whole; without the mapping row of its works organ (whose unit has
// no court code) the commitments of that organ are refused, by the run and by `verificar`.
TEST(ArquivosDeCadastro, CodigosDosMovimentosConstamDosCadastros)
{
    BancoTeste b;
    QTemporaryDir saida;
    const QStringList args{QStringLiteral("pad"), QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--mes"),
                           QStringLiteral("03"), QStringLiteral("--arquivos"),
                           QStringLiteral("EMPENHO,LIQUIDAC,PAGAMENT,ORGAO,UNIORCAM,FUNCAO,SUBFUNC,PROGRAMA,PROJATIV,RUBRICA,RECURSO,CREDOR"),
                           QStringLiteral("--destino"), saida.path()};
    // (The demo's data checks always log a few problems of their own: exit 1.)
    const Processo ok = roda(b, args);
    ASSERT_LE(ok.codigo, 1) << qPrintable(ok.saida);
    EXPECT_FALSE(ok.saida.contains(q("não consta do"))) << qPrintable(ok.saida);
    const QString pasta = saida.path() + QStringLiteral("/2024_MES_03/UG_1");
    EXPECT_EQ(roda(b, {QStringLiteral("verificar"), pasta}).codigo, 0);

    b.executa(QStringLiteral("DELETE FROM VOLMA_ORGAO WHERE ORGCOD = '05'"));
    const Processo falta = roda(b, args);
    EXPECT_EQ(falta.codigo, 1) << qPrintable(falta.saida);
    EXPECT_TRUE(falta.saida.contains(q("órgão 05 não consta do ORGAO.TXT"))) << qPrintable(falta.saida);
    const Processo v = roda(b, {QStringLiteral("verificar"), pasta});
    EXPECT_EQ(v.codigo, 1);
    EXPECT_TRUE(v.saida.contains(q("EMPENHO.TXT, linha "))) << qPrintable(v.saida);
    EXPECT_TRUE(v.saida.contains(q("campo ORGAO: órgão 05 não consta do ORGAO.TXT"))) << qPrintable(v.saida);
    EXPECT_FALSE(v.saida.contains(q("unidade orçamentária 0501"))) << qPrintable(v.saida);
}
