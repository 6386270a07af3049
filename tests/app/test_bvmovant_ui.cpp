// The bimonthly movements builder's window over the demo municipality.
#include "../pad/apoio_anteriores.h"
#include "bancoteste.h"
#include "bvmovant.h"
#include "frmbvmovant.h"
#include "tdm.h"
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The window over a test database, with the year's files in a temporary folder. Member order
// matters: destruction runs backwards, so the window goes before the Tdm it was built on, and the
// Tdm before the database.
struct Janela {
    Janela()
    {
        dm = b.abreTdm();
        janela = std::make_unique<TFrmBVMOVANT>(*dm);
        janela->show();
        arquivos = anteriores::arquivosDoAno(d.path());
    }
    // Filters on code 1, the entity both tests choose.
    int linhas() { return int(b.escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_BVMOVANT WHERE TIPO = 'E' AND CODENTGRP = 1")).toInt()); }
    // Empty when nothing was said yet, so a comparison fails instead of reading past an empty
    // list.
    QString ultima() const { return b.dito.itens.isEmpty() ? QString() : b.dito.itens.last().texto; }
    BancoTeste b;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TFrmBVMOVANT> janela;
    QTemporaryDir d;
    QStringList arquivos;
};
}

// Follows the window through its whole course: nothing chosen, files chosen, a duplicate refused,
// validation, creation. Each step relies on the state the previous one left.
TEST(TFrmBVMOVANT, EscolheValidaECria)
{
    Janela j;
    TFrmBVMOVANT &w = *j.janela;
    w.DefineEntidade(GeraPadPor::Entidade, QStringLiteral("1"));
    // A monthly exercise: twelve rows, none chosen.
    for (int i = 1; i <= 12; ++i) {
        EXPECT_TRUE(w.cbArquivo(i)->isVisible());
        EXPECT_EQ(w.cbArquivo(i)->currentIndex(), -1);
    }
    EXPECT_EQ(w.lblLinha(12)->text(), QStringLiteral("  Caminho do Arquivo 4.3.9. Arquivo BVER_ENC.TXT - Mês de Dezembro de 2023"));
    EXPECT_FALSE(w.btnCriar()->isEnabled());

    // With all rows empty the message names January, the first month missing.
    EXPECT_FALSE(w.validar());
    EXPECT_TRUE(j.ultima().startsWith(QStringLiteral("Arquivo referente ao mês de Janeiro de 2023,não foi informado\r")));

    // Rows count from 1 and the list from 0, so row 3 holds arquivos[2]. ASSERT stops the test
    // here, as nothing later makes sense with a row unfilled.
    for (int i = 1; i <= 12; ++i) ASSERT_TRUE(w.EscolheArquivo(i, j.arquivos[i - 1]));
    // The same file again for another month: refused, the row keeps its own.
    EXPECT_FALSE(w.EscolheArquivo(3, j.arquivos[0]));
    EXPECT_TRUE(j.ultima().endsWith(QStringLiteral(", já informado para períodos diferentes.")));
    EXPECT_EQ(w.cbArquivo(3)->currentText(), j.arquivos[2]);

    ASSERT_TRUE(w.validar());
    EXPECT_EQ(j.ultima(), QStringLiteral("Arquivos BAL_VER.txt do ano anterior carregados com sucesso!"));
    // The button was disabled before the files were validated, so this shows that validation is
    // what enables it.
    EXPECT_TRUE(w.btnCriar()->isEnabled());
    ASSERT_TRUE(w.criar());
    EXPECT_EQ(j.ultima(), QStringLiteral("Arquivos BVMOVANT.txt criado com sucesso!"));
    EXPECT_EQ(j.linhas(), 2);
    EXPECT_EQ(w.pbGeral()->value(), 0);
    EXPECT_TRUE(w.isVisible());
}

TEST(TFrmBVMOVANT, FecharDuranteACriacaoNaoGravaNada)
{
    Janela j;
    TFrmBVMOVANT &w = *j.janela;
    w.DefineEntidade(GeraPadPor::Entidade, QStringLiteral("1"));
    for (int i = 1; i <= 12; ++i) ASSERT_TRUE(w.EscolheArquivo(i, j.arquivos[i - 1]));
    ASSERT_TRUE(w.validar());
    // Compared with the count after the cancelled build, so the test does not depend on how many
    // rows the database starts with.
    const int antes = j.linhas();
    // "Fechar" pressed while the files are read: the build stops, the window stays open.
    QTimer::singleShot(0, w.btnFechar(), &QPushButton::click);
    // The zero timer fires only once criar lets events through, so the click lands during the
    // build and not before it.
    EXPECT_FALSE(w.criar());
    EXPECT_TRUE(j.ultima().startsWith(QStringLiteral("Operação Cancelada pelo Usuário!")));
    EXPECT_EQ(j.linhas(), antes);
    EXPECT_TRUE(w.isVisible());
    // Pressed again, it closes.
    w.btnFechar()->click();
    // With no build running, the same button that cancelled now closes the window.
    EXPECT_FALSE(w.isVisible());
}
