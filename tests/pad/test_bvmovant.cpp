// The bimonthly movements builder: twelve monthly trial balances of the previous exercise
// (accumulated from 1 January) become six bimesters; a refused file, a wrong period or a stop
// request leave the table as it was.
#include "apoio_anteriores.h"
#include "bancoteste.h"
#include "bvmovant.h"
#include "conexao.h"
#include "erros.h"
#include "leiautes_anteriores.h"
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace anteriores;

namespace {
Currency c(qint64 centavos) { return Currency::fromRaw(centavos * 100); }

QStringList tabela(BancoTeste &b)
{
    auto dm = b.abreTdm();
    QStringList r;
    QSqlQuery q = dm->conexao().executa(QStringLiteral("SELECT * FROM VOLMA_BVMOVANT WHERE TIPO = 'E' AND CODENTGRP = 1 ORDER BY CODRECEITA"));
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < q.record().count(); ++i) v << q.value(i).toString();
        r << v.join(u'|');
    }
    return r;
}
}

TEST(ConstrutorBVMOVANT, PeriodosDoExercicio)
{
    EXPECT_EQ(pad::PerIncorpBalVer(2019), pad::PeriodoBalVer::Bimestral);
    EXPECT_EQ(pad::PerIncorpBalVer(2020), pad::PeriodoBalVer::Mensal);
    const QList<pad::PeriodoArquivo> bim = pad::PeriodosBalVer(pad::PeriodoBalVer::Bimestral, 2018);
    ASSERT_EQ(bim.size(), 6);
    EXPECT_EQ(bim[0].legenda, QStringLiteral("  Caminho do Arquivo 4.3.8. Arquivo BAL_VER.TXT - 1º Bimestre de 2018"));
    EXPECT_EQ(bim[5].legenda, QStringLiteral("  Caminho do Arquivo 4.3.9. Arquivo BVER_ENC.TXT - 6º Bimestre de 2018"));
    const QList<pad::PeriodoArquivo> mes = pad::PeriodosBalVer(pad::PeriodoBalVer::Mensal, 2023);
    ASSERT_EQ(mes.size(), 12);
    EXPECT_EQ(mes[1].legenda, QStringLiteral("  Caminho do Arquivo 4.3.8. Arquivo BAL_VER.TXT - Mês Fevereiro de 2023"));
    EXPECT_EQ(mes[2].legenda, QStringLiteral("  Caminho do Arquivo 4.3.8. Arquivo BAL_VER.TXT - Mês de Março de 2023"));
    EXPECT_EQ(mes[11].legenda, QStringLiteral("  Caminho do Arquivo 4.3.9. Arquivo BVER_ENC.TXT - Mês de Dezembro de 2023"));
    for (const pad::PeriodoArquivo &p : mes) EXPECT_EQ(p.bimestre, (p.linha + 1) / 2);
}

TEST(ConstrutorBVMOVANT, DozeMesesEmSeisBimestres)
{
    BancoTeste b;
    QTemporaryDir d;
    const QStringList f = arquivosDoAno(d.path());
    auto dm = b.abreTdm();
    pad::ConstrutorBVMOVANT k(*dm);
    ASSERT_EQ(k.periodo(), pad::PeriodoBalVer::Mensal);
    ASSERT_TRUE(k.DefineEntidade(GeraPadPor::Entidade, QStringLiteral("1")));

    // Nothing given: one line per row, with the court's blanks after the comma.
    const QString falta = k.ValidaArquivosBAL_VER();
    EXPECT_TRUE(falta.startsWith(QStringLiteral("Arquivo referente ao mês de Janeiro de 2023,não foi informado\r"))) << qPrintable(falta);
    EXPECT_TRUE(falta.contains(QStringLiteral("Arquivo referente ao mês de Abril de 2023, não foi informado\r")));
    EXPECT_EQ(falta.count(u'\r'), 12);

    // The same file for two months is refused, but for June and December it is accepted.
    EXPECT_TRUE(k.DefineArquivo(1, f[0]).isEmpty());
    EXPECT_EQ(k.DefineArquivo(3, f[0]), QStringLiteral("Arquivo : %1, já informado para períodos diferentes.").arg(f[0]));
    EXPECT_TRUE(k.arquivo(3).isEmpty());
    EXPECT_TRUE(k.DefineArquivo(6, f[11]).isEmpty());
    EXPECT_TRUE(k.DefineArquivo(12, f[11]).isEmpty());

    // June given December's file: the period of its header refuses it, nothing is stored.
    for (int m = 1; m <= 12; ++m)
        if (m != 6) ASSERT_TRUE(k.DefineArquivo(m, f[m - 1]).isEmpty());
    EXPECT_TRUE(k.ValidaArquivosBAL_VER().isEmpty());
    const QStringList demo = tabela(b);
    ASSERT_FALSE(demo.isEmpty());
    EXPECT_FALSE(k.CriaArquivoBVMOVANT());
    EXPECT_TRUE(k.mensagem().contains(QStringLiteral("pois o mesmo não pertence ao período informado (mês de Junho de 2023)"))) << qPrintable(k.mensagem());
    EXPECT_EQ(tabela(b), demo);

    // A stop request: nothing stored either.
    ASSERT_TRUE(k.DefineArquivo(6, f[5]).isEmpty());
    k.parar = [] { return true; };
    EXPECT_THROW(k.CriaArquivoBVMOVANT(), OperacaoCancelada);
    EXPECT_EQ(tabela(b), demo);
    k.parar = {};

    QList<int> geral;
    k.progressoGeral = [&](int p, int) { geral << p; };
    ASSERT_TRUE(k.CriaArquivoBVMOVANT()) << qPrintable(k.mensagem());
    EXPECT_EQ(geral.size(), 13);
    EXPECT_EQ(k.registros(), 2);
    Conexao &cx = dm->conexao();
    auto bimestres = [&](const QString &conta) {
        QList<Currency> r;
        QSqlQuery q = cx.executa(QStringLiteral("SELECT MOVDEBPRIBIM, MOVCREPRIBIM, MOVDEBSEGBIM, MOVCRESEGBIM, MOVDEBTERBIM, MOVCRETERBIM, "
                                                "MOVDEBQUABIM, MOVCREQUABIM, MOVDEBQUIBIM, MOVCREQUIBIM, MOVDEBSEXBIM, MOVCRESEXBIM FROM "
                                                "VOLMA_BVMOVANT WHERE TIPO = 'E' AND CODENTGRP = 1 AND CODRECEITA = ? AND CODORGAO = '0201'"),
                                 {QStringLiteral("00000") + conta});
        if (q.next())
            for (int i = 0; i < 12; ++i) r << valorMoeda(q.value(i));
        return r;
    };
    // Each bimester holds two months; the closing entries fall in the sixth.
    EXPECT_EQ(bimestres(contaA), QList<Currency>({c(20000), c(10000), c(20000), c(10000), c(20000), c(10000), c(20000), c(10000), c(20000),
                                                  c(10000), c(70000), c(10000)}));
    // An account that appears in April: its first bimester is zero.
    EXPECT_EQ(bimestres(contaB), QList<Currency>({Currency(), Currency(), c(1000), Currency(), c(2000), Currency(), c(2000), Currency(),
                                                  c(2000), Currency(), c(2000), Currency()}));
    EXPECT_EQ(tabela(b).size(), 2); // the demo's rows of the city hall were replaced
}

TEST(ConstrutorBVMOVANT, LinhaRuimNaoGravaNada)
{
    BancoTeste b;
    QTemporaryDir d;
    const QStringList f = arquivosDoAno(d.path());
    QFile arq(f[4]);
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    QByteArray bytes = arq.readAll();
    arq.close();
    bytes[118 + 2 + 55] = 'Z'; // May, first line, the debit movement
    grava(f[4], bytes);

    const QStringList demo = tabela(b);
    QProcess p;
    p.start(QStringLiteral(VOLMA_CLI), QStringList{QStringLiteral("--config"), b.pasta(), QStringLiteral("bvmovant"), QStringLiteral("--entidade"),
                                                   QStringLiteral("1"), QStringLiteral("--arquivos"), f.join(u',')});
    p.waitForFinished(180000);
    EXPECT_EQ(p.exitCode(), 1);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("bal_ver.txt, linha 2, campo MOVIMENTO_DEBITO: "))) << qPrintable(out);
    EXPECT_EQ(tabela(b), demo);

    // Eleven files for a monthly exercise are refused before anything is read.
    p.start(QStringLiteral(VOLMA_CLI), QStringList{QStringLiteral("--config"), b.pasta(), QStringLiteral("bvmovant"), QStringLiteral("--entidade"),
                                                   QStringLiteral("1"), QStringLiteral("--arquivos"), f.mid(0, 11).join(u',')});
    p.waitForFinished(180000);
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("Informe 12 arquivos")));
}
