// The expense budget, trial balance and account files: BAL_VER and TCE_4111 of a small fixture
// compared byte for byte with references worked out by hand, the whole December set of the demo
// through the command line and its file check, and the cases each file treats apart.
#include "apoio_escritores.h"
#include "balancete.h"
#include "despesa.h"
#include "formato.h"
#include "scriptsql.h"
#include <QProcess>
#include <gtest/gtest.h>

namespace {
QString q(const char *utf8) { return QString::fromUtf8(utf8); }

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

const QString kGolden = QStringLiteral(VOLMA_SOURCE_DIR "/tests/golden/pad");

void carregaFixture(const BancoTeste &b, const QString &arquivo)
{
    QFile f(kGolden + u'/' + arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
    auto c = conexaoTeste(b);
    ScriptSQL::executa(*c, QString::fromUtf8(f.readAll()));
}

Processo geraPad(const BancoTeste &b, const QString &destino, const QString &entidade, const QString &mes, const QStringList &arquivos)
{
    QStringList a{QStringLiteral("pad"), QStringLiteral("--entidade"), entidade, QStringLiteral("--mes"), mes, QStringLiteral("--destino"),
                  destino};
    if (arquivos.isEmpty()) a << QStringLiteral("--todos");
    else a << QStringLiteral("--arquivos") << arquivos.join(u',');
    return roda(b, a);
}

// Detail records whose field [de, ate] holds `texto`.
QStringList comCampo(const ArquivoLido &a, int de, int ate, const QString &texto)
{
    QStringList r;
    for (const QString &d : a.detalhes())
        if (campoEm(d, de, ate) == texto) r << d;
    return r;
}

QString v13(const char *valor) { return NUMERICOTCE(QString::fromLatin1(valor), 13); }

// Every journal row of the period numbered, so that TCE_4111 may be written.
void numeraTudo(BancoTeste &b)
{
    b.executa(QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = 5000 + EXTRACT(MONTH FROM DATAE) WHERE SEQ_SAGRES IS NULL"));
}

void grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}
}

// BAL_VER and TCE_4111 of entity 98 (tests/golden/pad/balancete98.sql) for December, written by
// the command line, byte for byte against the references; BVER_ENC adds the closing entries;
// the set passes the file check, and a trial balance edited by hand so that it does not close
// fails it.
TEST(ArquivosDoBalancete, ArquivosDeReferencia)
{
    BancoTeste b;
    carregaFixture(b, QStringLiteral("balancete98.sql"));
    // A journal entry on an account the court's chart does not have.
    b.executa(QStringLiteral("INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, DEBIT, CREDI, IE, SEQ_SAGRES, BLCONT) "
                             "VALUES (98, '999000000000000', '2024-07-01', 7, 0, 5, 5, '2024000000000005')"));
    QTemporaryDir saida;
    const Processo p = geraPad(b, saida.path(), QStringLiteral("98"), QStringLiteral("12"),
                           {QStringLiteral("BAL_VER"), QStringLiteral("BVER_ENC"), QStringLiteral("TCE_4111")});
    // The entry without accounting block and the account outside the chart are listed.
    ASSERT_EQ(p.codigo, 1) << qPrintable(p.saida);
    EXPECT_TRUE(p.saida.contains(q("ID: Conta Cód: 00000111110100000000"))) << qPrintable(p.saida);
    EXPECT_TRUE(p.saida.contains(q("ERRO: BLOCO Contábil não informado")));
    EXPECT_TRUE(p.saida.contains(q("ID: Conta Cód: 00000999000000000000, UG: 98")));
    EXPECT_FALSE(p.saida.contains(q("ARQUIVO"))) << qPrintable(p.saida);

    const QString pasta = saida.path() + QStringLiteral("/2024_MES_12/UG_98");
    for (const char *nome : {"BAL_VER", "TCE_4111"}) {
        QByteArray obtido = leArquivo(pasta + u'/' + QString::fromLatin1(nome) + QStringLiteral(".TXT")).bytes;
        ASSERT_GE(obtido.size(), 38) << nome;
        obtido.replace(30, 8, "00000000"); // the header's generation date is the day of the run
        const QByteArray esperado = leArquivo(kGolden + QStringLiteral("/ug98_balancete/") + QString::fromLatin1(nome) + QStringLiteral(".TXT")).bytes;
        ASSERT_FALSE(esperado.isEmpty()) << nome;
        if (obtido != esperado) {
            const QStringList o = QString::fromLatin1(obtido).split(QStringLiteral("\r\n")), e = QString::fromLatin1(esperado).split(QStringLiteral("\r\n"));
            for (int i = 0; i < qMax(o.size(), e.size()); ++i)
                if (o.value(i) != e.value(i)) {
                    ADD_FAILURE() << nome << " registro " << i << "\n obtido:   " << qPrintable(o.value(i)) << "\n esperado: " << qPrintable(e.value(i));
                    break;
                }
        }
    }
    // TCE_4111 has the 118-character header; CADASTRO and LEIAME keep the remittance code.
    const ArquivoLido tce = leArquivo(pasta + QStringLiteral("/TCE_4111.TXT"));
    EXPECT_EQ(tce.registros.first().size(), 118);
    for (const char *nome : {"CADASTRO", "LEIAME"}) {
        const ArquivoLido a = leArquivo(pasta + u'/' + QString::fromLatin1(nome) + QStringLiteral(".TXT"));
        ASSERT_FALSE(a.registros.isEmpty()) << nome;
        EXPECT_EQ(a.registros.first().size(), 130) << nome;
        EXPECT_TRUE(a.registros.first().endsWith(QStringLiteral("000000000000"))) << nome;
    }
    const ArquivoLido leiame = leArquivo(pasta + QStringLiteral("/LEIAME.TXT"));
    ASSERT_EQ(leiame.detalhes().size(), 1);
    EXPECT_EQ(leiame.detalhes().first(), q("Sem Informações").leftJustified(100));
    EXPECT_TRUE(leArquivo(pasta + QStringLiteral("/CADASTRO.TXT")).detalhes().isEmpty());

    // BVER_ENC: the closing entries empty the result accounts into the accumulated result.
    const ArquivoLido enc = leArquivo(pasta + QStringLiteral("/BVER_ENC.TXT"));
    const QStringList vpa = comCampo(enc, 1, 20, QStringLiteral("00000452110000000000"));
    ASSERT_EQ(vpa.size(), 1);
    EXPECT_EQ(campoEm(vpa[0], 51, 102), v13("31000") + v13("31000") + v13("0") + v13("0"));
    const QStringList pl = comCampo(enc, 1, 20, QStringLiteral("00000237110100000000"));
    ASSERT_EQ(pl.size(), 1);
    EXPECT_EQ(campoEm(pl[0], 64, 102), v13("16000") + v13("0") + v13("121000"));
    // The class whose accounts were closed is written with its movement and no balance.
    const QStringList vpd = comCampo(enc, 1, 20, QStringLiteral("00000300000000000000"));
    ASSERT_EQ(vpd.size(), 1);
    EXPECT_EQ(campoEm(vpd[0], 51, 102), v13("15000") + v13("15000") + v13("0") + v13("0"));

    Processo v = roda(b, {QStringLiteral("verificar"), pasta});
    EXPECT_EQ(v.codigo, 0) << qPrintable(v.saida);

    // A debit of the trial balance raised by hand: the balance no longer closes.
    const QByteArray limpo = leArquivo(pasta + QStringLiteral("/BAL_VER.TXT")).bytes;
    QByteArray bal = limpo;
    const int pos = bal.indexOf("00000311110100000000");
    ASSERT_GT(pos, 0);
    bal.replace(pos + 50, 13, "0000000016000");
    grava(pasta + QStringLiteral("/BAL_VER.TXT"), bal);
    v = roda(b, {QStringLiteral("verificar"), pasta});
    EXPECT_EQ(v.codigo, 1);
    EXPECT_TRUE(v.saida.contains(q("BAL_VER.TXT: unidade 0101 não fecha: movimento débitos somam 470,00 e os créditos somam 460,00")))
        << qPrintable(v.saida);
    // ... and the account's own current balance no longer follows from its opening and movement.
    EXPECT_TRUE(v.saida.contains(q("campo SALDO_ATUAL: conta 311110100000000 (unidade 0101): saldo atual"))) << qPrintable(v.saida);

    // A synthetic account's current balance edited by hand: the units still close (only analytic
    // accounts are summed), the line's own arithmetic does not.
    bal = limpo;
    const int sintetica = bal.indexOf("00000300000000000000");
    ASSERT_GT(sintetica, 0);
    bal.replace(sintetica + 76, 13, "0000000099999");
    ASSERT_NE(bal, limpo);
    grava(pasta + QStringLiteral("/BAL_VER.TXT"), bal);
    v = roda(b, {QStringLiteral("verificar"), pasta});
    EXPECT_EQ(v.codigo, 1);
    EXPECT_TRUE(v.saida.contains(q("campo SALDO_ATUAL: conta 300000000000000"))) << qPrintable(v.saida);
    EXPECT_FALSE(v.saida.contains(q("não fecha"))) << qPrintable(v.saida);
}

// The previous year's closing balances (its BVER_ENC) must be this year's opening balances:
// `verificar --anterior` (and the run, with its prior-year folder) compares them per account,
// unit and resource.
TEST(ArquivosDoBalancete, AberturaIgualAoEncerramentoAnterior)
{
    BancoTeste b;
    carregaFixture(b, QStringLiteral("balancete98.sql"));
    QTemporaryDir atual, anterior;
    ASSERT_EQ(geraPad(b, atual.path(), QStringLiteral("98"), QStringLiteral("12"), {QStringLiteral("BAL_VER")}).codigo, 0);
    const QString pastaAtual = atual.path() + QStringLiteral("/2024_MES_12/UG_98");
    // A "previous year" whose closing is exactly this year's opening: only the opening rows.
    b.executa(QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE >= 2"));
    ASSERT_EQ(geraPad(b, anterior.path(), QStringLiteral("98"), QStringLiteral("12"), {QStringLiteral("BVER_ENC")}).codigo, 0);
    const QString pastaAnterior = anterior.path() + QStringLiteral("/2024_MES_12/UG_98");
    Processo v = roda(b, {QStringLiteral("verificar"), pastaAtual, QStringLiteral("--anterior"), pastaAnterior});
    EXPECT_EQ(v.codigo, 0) << qPrintable(v.saida);

    // The cash closed at 55.00, opened at 50.00.
    b.executa(QStringLiteral("UPDATE CONDIA_TCE SET DEBIT = 55 WHERE BALCO = '111110100000000'"));
    b.executa(QStringLiteral("UPDATE CONDIA_TCE SET CREDI = 55 WHERE BALCO = '237110100000000' AND CREDI = 50"));
    ASSERT_EQ(geraPad(b, anterior.path(), QStringLiteral("98"), QStringLiteral("12"), {QStringLiteral("BVER_ENC")}).codigo, 0);
    v = roda(b, {QStringLiteral("verificar"), pastaAtual, QStringLiteral("--anterior"), pastaAnterior});
    EXPECT_EQ(v.codigo, 1);
    EXPECT_TRUE(v.saida.contains(q("conta 111110100000000 (unidade 0101, recurso 0000/0000): saldo de abertura 50,00 difere do saldo de "
                                   "encerramento 55,00 do BVER_ENC.TXT do ano anterior")))
        << qPrintable(v.saida);
    EXPECT_TRUE(v.saida.contains(q("conta 237110100000000"))) << qPrintable(v.saida);
}

// Without closing entries BVER_ENC is BAL_VER; an analytic account is written only with some
// amount, a synthetic one always.
TEST(ArquivosDoBalancete, SemEncerramentoIgualAoBalancete)
{
    BancoTeste b;
    carregaFixture(b, QStringLiteral("balancete98.sql"));
    b.executa(QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE BETWEEN 31 AND 34"));
    b.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, D_C, N1, N2) VALUES "
                             "('500000000000000', 'CONTROLES', 'S', 'O', 'D', '500000000000000', '500000000000000')"));
    b.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, D_C, N1, N2) VALUES "
                             "('521100000000000', 'PREVISAO', 'A', 'O', 'D', '500000000000000', '520000000000000')"));
    QTemporaryDir saida;
    const Processo p = geraPad(b, saida.path(), QStringLiteral("98"), QStringLiteral("12"), {QStringLiteral("BAL_VER"), QStringLiteral("BVER_ENC")});
    ASSERT_EQ(p.codigo, 0) << qPrintable(p.saida);
    const QString pasta = saida.path() + QStringLiteral("/2024_MES_12/UG_98");
    const ArquivoLido bal = leArquivo(pasta + QStringLiteral("/BAL_VER.TXT")), enc = leArquivo(pasta + QStringLiteral("/BVER_ENC.TXT"));
    EXPECT_EQ(bal.bytes, enc.bytes);
    EXPECT_EQ(comCampo(bal, 1, 20, QStringLiteral("00000500000000000000")).size(), 1);
    EXPECT_TRUE(comCampo(bal, 1, 20, QStringLiteral("00000521100000000000")).isEmpty());
}

// The whole December set of the demo's city hall through `--todos`, once every journal entry is
// numbered: the ten files of these writers (prior-year entries are not offered), all accepted by
// the file check; the chamber leaves CTA_OPER out; a month other than December writes no BVER_ENC.
TEST(ArquivosDoBalancete, TodosOsArquivosDoDemo)
{
    BancoTeste b;
    numeraTudo(b);
    QTemporaryDir saida;
    Processo p = geraPad(b, saida.path(), QStringLiteral("1"), QStringLiteral("12"), {});
    ASSERT_TRUE(p.codigo == 0 || p.codigo == 1) << qPrintable(p.saida);
    EXPECT_FALSE(p.saida.contains(q("não está disponível"))) << qPrintable(p.saida);
    EXPECT_FALSE(p.saida.contains(q("TIPO: ARQUIVO"))) << qPrintable(p.saida);
    const QString pasta = saida.path() + QStringLiteral("/2024_MES_12/UG_1");
    const QStringList escritos = QDir(pasta).entryList(QDir::Files);
    for (const char *n : {"BAL_DESP", "BAL_VER", "BVER_ENC", "RD_EXTRA", "DECRETO", "CTA_DISP", "CTA_OPER", "TCE_4111", "CADASTRO", "LEIAME"})
        EXPECT_TRUE(escritos.contains(QString::fromLatin1(n) + QStringLiteral(".TXT"))) << n;
    for (const char *n : {"BREC_ANT", "REC_ANT", "BRUB_ANT", "BVER_ANT", "BVMOVANT"})
        if (!pad::registrado(QString::fromLatin1(n))->escritor) EXPECT_FALSE(escritos.contains(QString::fromLatin1(n) + QStringLiteral(".TXT")));
    Processo v = roda(b, {QStringLiteral("verificar"), pasta});
    EXPECT_EQ(v.codigo, 0) << qPrintable(v.saida);

    // CTA_OPER: header and trailer only. CADASTRO: the city hall's responsible persons; LEIAME
    // its long observation as A(1024).
    const ArquivoLido oper = leArquivo(pasta + QStringLiteral("/CTA_OPER.TXT"));
    EXPECT_EQ(oper.registros.size(), 2);
    EXPECT_EQ(oper.registros.last(), QStringLiteral("FINALIZADOR0000000000"));
    const ArquivoLido cad = leArquivo(pasta + QStringLiteral("/CADASTRO.TXT"));
    ASSERT_EQ(cad.detalhes().size(), 1);
    const QString c = cad.detalhes().first();
    EXPECT_EQ(c.size(), 468);
    EXPECT_EQ(campoEm(c, 1, 26), QStringLiteral("00000000010112202431122024"));
    EXPECT_EQ(campoEm(c, 35, 48), QStringLiteral("99999001000159"));
    EXPECT_EQ(campoEm(c, 79, 108), q("ANTÔNIO CARLOS PRESTES").leftJustified(30));
    EXPECT_EQ(campoEm(c, 364, 378), QStringLiteral("RS-054321/O").leftJustified(15));
    EXPECT_EQ(campoEm(c, 439, 468), QStringLiteral("SEM RESSALVAS").leftJustified(30));
    const ArquivoLido leiame = leArquivo(pasta + QStringLiteral("/LEIAME.TXT"));
    ASSERT_EQ(leiame.detalhes().size(), 1);
    EXPECT_EQ(leiame.detalhes().first().size(), 1024);
    EXPECT_TRUE(leiame.detalhes().first().startsWith(q("Prestação de contas do exercício 2024.")));

    // The chamber: no CTA_OPER (nor the revenue files).
    p = geraPad(b, saida.path(), QStringLiteral("2"), QStringLiteral("12"), {});
    ASSERT_TRUE(p.codigo == 0 || p.codigo == 1) << qPrintable(p.saida);
    const QStringList camara = QDir(saida.path() + QStringLiteral("/2024_MES_12/UG_2")).entryList(QDir::Files);
    EXPECT_TRUE(camara.contains(QStringLiteral("BAL_VER.TXT")));
    EXPECT_FALSE(camara.contains(QStringLiteral("CTA_OPER.TXT")));
    EXPECT_FALSE(camara.contains(QStringLiteral("RECEITA.TXT")));
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/2024_MES_12/UG_2/LEIAME.TXT")));

    // March: no BVER_ENC.
    p = geraPad(b, saida.path(), QStringLiteral("1"), QStringLiteral("03"), {});
    ASSERT_TRUE(p.codigo == 0 || p.codigo == 1) << qPrintable(p.saida);
    EXPECT_FALSE(QFile::exists(saida.path() + QStringLiteral("/2024_MES_03/UG_1/BVER_ENC.TXT")));
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/2024_MES_03/UG_1/BAL_VER.TXT")));
}

// BAL_DESP of the demo's city hall: lines without movement, credits by kind, reductions without
// sign, budget movements, and the lines of commitments under another resource than their slip's.
// The exercise's own bimonthly movements (BVMOVANT_2024.TXT) of entity 98, worked out by hand:
// synthetic accounts level by level under unit 0000, then the analytic ones under the entity's
// budget unit; opening balances are not written but keep an account listed; an account without
// any sum is left out.
TEST(ArquivosDoBalancete, MovimentosBimestraisDoExercicio)
{
    BancoTeste b;
    carregaFixture(b, QStringLiteral("balancete98.sql"));
    // An account with an opening balance only, and a class without any entry.
    b.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, D_C, N1, N2, N3, N4, N5, N6, N7, N8, N9, N10) VALUES "
                             "('111110200000000', 'CAIXA 2', 'A', 'P', 'D', '100000000000000', '110000000000000', '111000000000000', "
                             "'111100000000000', '111110000000000', '111110200000000', '111110200000000', '111110200000000', '111110200000000', "
                             "'111110200000000')"));
    b.executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, D_C, N1, N10) VALUES ('500000000000000', 'CONTROLES', 'S', 'O', 'D', "
                             "'500000000000000', '500000000000000')"));
    b.executa(QStringLiteral("INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, DEBIT, CREDI, IE) VALUES (98, '111110200000000', '2024-01-02', 5.00, 0, 0)"));
    // Another entity's movement never counts.
    b.executa(QStringLiteral("INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, DEBIT, CREDI, IE) VALUES (1, '111110100000000', '2024-03-02', 777.00, 0, 2)"));

    QTemporaryDir d;
    const Processo r = roda(b, {QStringLiteral("bvmovant"), QStringLiteral("--entidade"), QStringLiteral("98"), QStringLiteral("--exportar"),
                                QStringLiteral("--destino"), d.path()});
    ASSERT_EQ(r.codigo, 0) << qPrintable(r.saida);
    const QString arquivo = d.path() + QStringLiteral("/2024_MES_12/UG_98/BVMOVANT_2024.TXT");
    ASSERT_TRUE(QFile::exists(arquivo)) << qPrintable(r.saida);
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Arquivo : %1, gerado com sucesso!").arg(arquivo))) << qPrintable(r.saida);

    // Account, unit and the twelve bimonthly amounts (hundredths): debit 1, credit 1 ... credit 6.
    auto linha = [](const char *conta, const char *unidade, std::array<const char *, 12> v) {
        QString t = QString::fromLatin1(conta).rightJustified(20, u'0') + QString::fromLatin1(unidade);
        for (const char *x : v) t += v13(x);
        return t;
    };
    const QStringList esperadas{
        linha("100000000000000", "0000", {"0", "0", "30000", "15000", "1000", "0", "0", "0", "0", "0", "0", "0"}),
        linha("200000000000000", "0000", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "16000"}),
        linha("300000000000000", "0000", {"0", "0", "15000", "0", "0", "0", "0", "0", "0", "0", "0", "15000"}),
        linha("400000000000000", "0000", {"0", "0", "0", "30000", "0", "1000", "0", "0", "0", "0", "31000", "0"}),
        linha("110000000000000", "0000", {"0", "0", "30000", "15000", "1000", "0", "0", "0", "0", "0", "0", "0"}),
        linha("230000000000000", "0000", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "16000"}),
        linha("111000000000000", "0000", {"0", "0", "30000", "15000", "1000", "0", "0", "0", "0", "0", "0", "0"}),
        linha("111110100000000", "0101", {"0", "0", "0", "0", "1000", "0", "0", "0", "0", "0", "0", "0"}),
        linha("111110200000000", "0101", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}),
        linha("111111906000000", "0101", {"0", "0", "30000", "15000", "0", "0", "0", "0", "0", "0", "0", "0"}),
        linha("237110100000000", "0101", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "16000"}),
        linha("311110100000000", "0101", {"0", "0", "15000", "0", "0", "0", "0", "0", "0", "0", "0", "15000"}),
        linha("452110000000000", "0101", {"0", "0", "0", "30000", "0", "1000", "0", "0", "0", "0", "31000", "0"}),
    };
    const ArquivoLido a = leArquivo(arquivo);
    EXPECT_EQ(a.detalhes(), esperadas);
    EXPECT_EQ(a.registros.last(), QStringLiteral("FINALIZADOR%1").arg(esperadas.size(), 10, 10, QLatin1Char('0')));

    // Without an entity the request is refused and nothing is written.
    QTemporaryDir vazio;
    const Processo s = roda(b, {QStringLiteral("bvmovant"), QStringLiteral("--entidade"), QStringLiteral("12345"), QStringLiteral("--exportar"),
                                QStringLiteral("--destino"), vazio.path()});
    EXPECT_EQ(s.codigo, 2) << qPrintable(s.saida);
    EXPECT_TRUE(QDir(vazio.path()).isEmpty());
}

TEST(ArquivosDoBalancete, BalancoDaDespesa)
{
    BancoTeste b;
    // A commitment under another source with the slip's complement (no extra base row: its amount
    // used to vanish), and one with another complement (a line of its own, no appropriation).
    b.executa(QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF, CATEC, FRC, FONRO) "
                             "VALUES (99001, 99001, 2, '2024-03-20', 4000.00, 2, '3.3.90.39.01', '1501', '1002')"));
    b.executa(QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF, CATEC, FRC, FONRO) "
                             "VALUES (99002, 99002, 2, '2024-12-20', 0.00, 2, '3.3.90.39.01', '1502', '9999')"));
    b.executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
                             "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONCODIGO, FONRO, EXTRA, DOTAC) VALUES (99003, 1, 1, '02', '01', "
                             "'010201', '04', '122', '0002', '9999', '3', '3', '90', '39', '1500', '1001', 'N', 777.00)"));
    auto c = conexaoTeste(b);
    QTemporaryDir saida;
    ContextoPAD ctx = contextoTeste(saida.path(), {1}, 12);
    const ArquivoLido a = escreve(*c, ctx, QStringLiteral("BAL_DESP"));
    for (const QString &d : a.detalhes()) ASSERT_EQ(d.size(), 264);
    auto linha = [&](const char *projeto, const char *catec, const char *fonte) {
        QStringList r;
        for (const QString &d : a.detalhes())
            if (campoEm(d, 17, 21) == QString::fromLatin1(projeto) && campoEm(d, 22, 27) == QString::fromLatin1(catec) &&
                campoEm(d, 257, 260) == QString::fromLatin1(fonte))
                r << d;
        return r;
    };
    // Slip 2 (02.01, 2002, 339039, 1500): appropriation, the reduction of decree 001 without sign,
    // the reopened balance of decree 008 as a supplementary credit, a transfer out (a reduction).
    const QStringList f2 = linha("02002", "339039", "1500");
    ASSERT_EQ(f2.size(), 1);
    EXPECT_EQ(campoEm(f2[0], 32, 44), v13("85000000"));
    EXPECT_EQ(campoEm(f2[0], 58, 70), v13("1200000"));
    EXPECT_EQ(campoEm(f2[0], 97, 109), v13("6000000"));
    // The same line under the commitment's source: its commitment is there.
    const QStringList outraFonte = linha("02002", "339039", "1501");
    ASSERT_EQ(outraFonte.size(), 1);
    EXPECT_EQ(campoEm(outraFonte[0], 32, 44), v13("0"));
    EXPECT_EQ(campoEm(outraFonte[0], 136, 148), v13("400000"));
    const QStringList semValor = linha("02002", "339039", "1502");
    ASSERT_EQ(semValor.size(), 1);
    EXPECT_EQ(campoEm(semValor[0], 32, 256), QString(225, u'0'));
    // Slip 1: the transfer of decree 003 in positions 218-230; slip 3 the transposition in.
    const QStringList f1 = linha("02001", "319011", "1500");
    ASSERT_EQ(f1.size(), 1);
    EXPECT_EQ(campoEm(f1[0], 218, 230), v13("1000000"));
    const QStringList f3 = linha("02010", "339030", "1540");
    ASSERT_EQ(f3.size(), 1);
    EXPECT_EQ(campoEm(f3[0], 231, 243), v13("500000"));
    // Special and extraordinary credits of the slips without appropriation.
    const QStringList esp = linha("01030", "339039", "1500");
    ASSERT_EQ(esp.size(), 1);
    EXPECT_EQ(campoEm(esp[0], 32, 44), v13("0"));
    EXPECT_EQ(campoEm(esp[0], 71, 83), v13("2500000"));
    const QStringList extra = linha("01031", "339030", "1500");
    ASSERT_EQ(extra.size(), 1);
    EXPECT_EQ(campoEm(extra[0], 84, 96), v13("1500000"));
    // A budget line without any movement: its appropriation and zeros.
    const QStringList parada = linha("09999", "339039", "1500");
    ASSERT_EQ(parada.size(), 1);
    EXPECT_EQ(campoEm(parada[0], 32, 44), v13("77700"));
    EXPECT_EQ(campoEm(parada[0], 45, 256), QString(212, u'0'));
    // No line of another entity (the health fund's slips are entity 4's).
    EXPECT_TRUE(linha("02030", "339039", "1500").isEmpty());
}

// DECRETO of the demo's city hall: one record per alteration, movement kinds and reopened
// balances in their positions, and the problems of the decrees in the error log.
TEST(ArquivosDoBalancete, Decretos)
{
    BancoTeste b;
    auto c = conexaoTeste(b);
    QTemporaryDir saida;
    ContextoPAD ctx = contextoTeste(saida.path(), {1}, 12);
    const ArquivoLido a = escreve(*c, ctx, QStringLiteral("DECRETO"));
    for (const QString &d : a.detalhes()) ASSERT_EQ(d.size(), 135);
    auto doDecreto = [&](const char *numero) { return comCampo(a, 29, 48, QString::fromLatin1(numero).leftJustified(20)); };
    // The transfer: movement kind 1, its amount in 86-98 and zeros in 57-69.
    const QStringList transf = doDecreto("003/2024");
    ASSERT_EQ(transf.size(), 2);
    EXPECT_EQ(campoEm(transf[0], 57, 69), v13("0"));
    EXPECT_EQ(campoEm(transf[0], 83, 98), QStringLiteral("051") + v13("1000000"));
    EXPECT_EQ(campoEm(transf[0], 128, 135), QStringLiteral("15000000"));
    EXPECT_EQ(campoEm(transf[1], 70, 82), v13("1000000"));
    EXPECT_EQ(campoEm(transf[1], 128, 135), QStringLiteral("00001500"));
    // The reopened balance repeats its date and value.
    const QStringList reab = doDecreto("008/2024");
    ASSERT_EQ(reab.size(), 1);
    EXPECT_EQ(campoEm(reab[0], 99, 119), QStringLiteral("10012024") + v13("1200000"));
    // Credits by excess collection, surplus and credit operation: origins 2, 1 and 3.
    QStringList origens;
    for (const QString &d : doDecreto("002/2024")) origens << campoEm(d, 83, 85);
    EXPECT_EQ(origens, QStringList({QStringLiteral("120"), QStringLiteral("110"), QStringLiteral("130")}));
    // Special credit (type 2, origin 6); extraordinary credit (type 3) without origin, without law.
    ASSERT_EQ(doDecreto("006/2024").size(), 1);
    EXPECT_EQ(campoEm(doDecreto("006/2024")[0], 83, 85), QStringLiteral("260"));
    ASSERT_EQ(doDecreto("007/2024").size(), 1);
    EXPECT_EQ(campoEm(doDecreto("007/2024")[0], 1, 28), QStringLiteral("0000") + QString(16, u' ') + QStringLiteral("00000000"));
    EXPECT_EQ(campoEm(doDecreto("007/2024")[0], 83, 85), QStringLiteral("300"));

    QStringList log;
    for (const ErroPAD &e : ctx.erros.entradas()) log << e.SEQ + u'|' + e.ID;
    EXPECT_TRUE(log.contains(q("DEC_04|DECRETO: 007/2024, FICHA: 3202"))) << qPrintable(log.join(u'\n'));
    EXPECT_TRUE(log.contains(q("DEC_04a|DECRETO: 005/2024, FICHA: 4")));
    EXPECT_TRUE(log.contains(q("DEC_05|DECRETO: 007/2024")));
    EXPECT_TRUE(log.contains(q("DEC_07|DECRETO: ")));
    EXPECT_TRUE(log.contains(q("DEC_10|DECRETO: 009/2024, FICHA: 3")));
    // DEC_06 of decree 007 has the same record as its DEC_05: only the first is kept.
    EXPECT_FALSE(log.join(u'\n').contains(QStringLiteral("DEC_06")));
}

// RD_EXTRA, CTA_DISP: sides and kinds of the deposits, the bank accounts that moved with the
// federal savings bank's number and the reduced or complete account number.
TEST(ArquivosDoBalancete, DepositosEContasBancarias)
{
    BancoTeste b;
    auto c = conexaoTeste(b);
    QTemporaryDir saida;
    ContextoPAD ctx = contextoTeste(saida.path(), {1}, 12);
    const ArquivoLido rd = escreve(*c, ctx, QStringLiteral("RD_EXTRA"));
    EXPECT_EQ(rd.detalhes(), QStringList({QStringLiteral("00000113810100000000") + QStringLiteral("0101") + v13("500000") + QStringLiteral("D070000"),
                                          QStringLiteral("00000218810300000000") + QStringLiteral("0101") + v13("800000") + QStringLiteral("D030000"),
                                          QStringLiteral("00000218810300000000") + QStringLiteral("0101") + v13("1000000") + QStringLiteral("R030000")}));

    ctx.param.CTA_DISP = QStringLiteral("C");
    ArquivoLido disp = escreve(*c, ctx, QStringLiteral("CTA_DISP"));
    ASSERT_EQ(disp.detalhes().size(), 3);
    EXPECT_EQ(disp.detalhes()[1], QStringLiteral("00000000000111111906") + QStringLiteral("0101") + QStringLiteral("0000") + QStringLiteral("00041") +
                                      QStringLiteral("00100") + QStringLiteral("00000000000612345601") + QStringLiteral("11") +
                                      QStringLiteral("0000") + QStringLiteral("15001001"));
    // The reduced number.
    ctx.param.CTA_DISP = QStringLiteral("R");
    disp = escreve(*c, ctx, QStringLiteral("CTA_DISP"));
    EXPECT_EQ(campoEm(disp.detalhes()[1], 39, 58), NUMERICOTCE(QStringLiteral("1"), 20));

    // The health fund's account at the federal savings bank: operation 006 and nine digits.
    b.executa(QStringLiteral("UPDATE DESCON SET CONTAC = '12345-6' WHERE CONTA = 3"));
    ContextoPAD fundo = contextoTeste(saida.path(), {4}, 12);
    fundo.param.CTA_DISP = QStringLiteral("C");
    const ArquivoLido f = escreve(*c, fundo, QStringLiteral("CTA_DISP"));
    const QStringList caixa = comCampo(f, 29, 33, QStringLiteral("00104"));
    ASSERT_EQ(caixa.size(), 1);
    EXPECT_EQ(campoEm(caixa[0], 39, 60), QStringLiteral("00000000006000123456") + QStringLiteral("31"));
}

TEST(ArquivosDoBalancete, RegrasDosCampos)
{
    // Balances of a merged row: the prior balance and the movement decide the side.
    const SaldosBalancete a = Saldos(Currency::fromInt(100), {}, Currency::fromInt(20), Currency::fromInt(150), Currency::fromInt(120),
                                     Currency::fromInt(150));
    EXPECT_EQ(a.atualDevedor, Currency());
    EXPECT_EQ(a.atualCredor, Currency::fromInt(30));
    const SaldosBalancete b = Saldos({}, Currency::fromInt(100), Currency::fromInt(150), Currency::fromInt(20), Currency::fromInt(150),
                                     Currency::fromInt(120));
    EXPECT_EQ(b.atualDevedor, Currency::fromInt(30));
    EXPECT_EQ(b.atualCredor, Currency());
    EXPECT_EQ(b.anteriorCredor, Currency::fromInt(100));

    const std::pair<const char *, int> niveis[] = {{"100000000000000", 1}, {"110000000000000", 2}, {"111000000000000", 3},
                                                   {"111100000000000", 4}, {"111110000000000", 5}, {"111111900000000", 6},
                                                   {"111111906000000", 7}, {"111111906010000", 8}, {"111111906010100", 9},
                                                   {"111111906", 7}};
    for (const auto &[conta, nivel] : niveis) EXPECT_EQ(NIVEL_CONTA(QString::fromLatin1(conta)), nivel) << conta;

    const std::pair<const char *, const char *> documentos[] = {{"2.R.001", "1"}, {"2.R.055.2", "1"}, {"3.R.0511", "2"}, {"4.R.27", "2"},
                                                                {"3.R.020.1", "3"}, {"3.R.004", "3"},  {"4.R.001", "0"},  {"", "0"}};
    for (const auto &[evento, tipo] : documentos) EXPECT_EQ(TipoDocumentoEvento(QString::fromLatin1(evento)), QString::fromLatin1(tipo)) << evento;

    const std::pair<const char *, const char *> extras[] = {{"218810300000000", "03"}, {"218810401", "03"}, {"218820100000000", "04"},
                                                            {"218810800000000", "06"}, {"113810100000000", "07"}, {"218810200000000", "07"}};
    for (const auto &[conta, tipo] : extras) EXPECT_EQ(TipoExtraOrcamentario(QString::fromLatin1(conta)), QString::fromLatin1(tipo)) << conta;

    const std::tuple<int, const char *, const char *> origens[] = {{1, "", "5"}, {1, "1", "5"}, {1, "2", "6"}, {1, "3", "6"}, {1, "4", ""},
                                                                   {2, "", "2"}, {3, "", "1"},  {4, "", "3"},  {9, "1", ""}};
    for (const auto &[ie, anula, origem] : origens)
        EXPECT_EQ(OrigemRecursoDecreto(ie, QString::fromLatin1(anula)), QString::fromLatin1(origem)) << ie << anula;

    EXPECT_TRUE(ContaComFonte(QStringLiteral("621100000000000"), QStringLiteral("F")));
    EXPECT_FALSE(ContaComFonte(QStringLiteral("621100000000000"), QStringLiteral("X")));
    EXPECT_TRUE(ContaComFonte(QStringLiteral("622130100000000"), QStringLiteral("X")));
    EXPECT_FALSE(ContaComFonte(QStringLiteral("622130200000000"), QStringLiteral("P")));
}
