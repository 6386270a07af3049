/*
 * Exercises the parameter screen's data: the list of selector texts, reading a text back into type
 * and code, and loading and saving rows of VOLMA_PARAM. Each test opens its own test database and
 * data module. TParametros holds one current row, and loading another row first saves the current
 * one, so control passes through the save on every move. The order of the calls inside a test
 * therefore matters: later checks read what earlier moves wrote.
 */
#include "bancoteste.h"
#include "erros.h"
#include "inicializacao.h"
#include "parametros.h"
#include <gtest/gtest.h>

TEST(Parametros, SeletorOrdenadoComoTexto)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    b.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (10, 'FUNDO DEZ', 1)"));
    const QStringList l = CARREGA_COMBO_EMPRESA(dm->conexao());
    // One consolidated line, five entities including the one just inserted, and one group.
    ASSERT_EQ(l.size(), 1 + 5 + 1);
    EXPECT_EQ(l.first(), QStringLiteral("CONSOLIDADO: 0"));
    // Codes sort as text: 10 before 2.
    EXPECT_EQ(l.at(1), QStringLiteral("EMPRESA:     1 - PREFEITURA MUNICIPAL DE TRÊS ÁRVORES"));
    EXPECT_EQ(l.at(2), QStringLiteral("EMPRESA:     10 - FUNDO DEZ"));
    // Seventeen characters cover the label, the padding, the code and the dash, so the entity's
    // name is not compared.
    EXPECT_EQ(l.at(3).left(17), QStringLiteral("EMPRESA:     2 - "));
    EXPECT_EQ(l.last(), QStringLiteral("GRUPO:       1 - MUNICÍPIO DE TRÊS ÁRVORES - CONSOLIDADO"));

    // The list holds plain texts, so type and code have to be recovered from the text itself: this
    // one must give "G" and "1".
    const EscolhaSeletor g = LeSeletor(l.last());
    EXPECT_EQ(g.tipo, QStringLiteral("G"));
    EXPECT_EQ(g.codigo, QStringLiteral("1"));
    const EscolhaSeletor c = LeSeletor(l.first());
    EXPECT_EQ(c.tipo, QStringLiteral("C"));
    EXPECT_EQ(c.codigo, QStringLiteral("0"));
}

TEST(Parametros, CarregaEGravaLinhas)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    SemeiaParametros(*dm); // as the start-up does
    TParametros p(dm->fdCnx());
    EXPECT_FALSE(p.SALVAR_PARAM()); // nothing loaded yet
    EXPECT_EQ(p.FMsg, QStringLiteral("Erro ao Gravar o Regitro. Entre em contato com seu representante ou suporte técnico."));

    // The general row exists (EMPRESA null): found by COALESCE(EMPRESA, 0).
    ASSERT_TRUE(p.CARREGA_DADOS(QStringLiteral("C"), QString()));
    EXPECT_FALSE(p.novo());
    EXPECT_EQ(p.linha().CTA_DISP, QStringLiteral("C"));
    p.linha().MUNICIPIO = QStringLiteral("  Três Árvores  ");
    p.linha().PATH_ARQUIVO_EXEC_UG = QStringLiteral("/pad/");
    // Three digits are refused, and the edits stay in the loaded row, so clearing this one field
    // is enough for the next save to pass.
    p.linha().LICANO = QStringLiteral("201");
    EXPECT_FALSE(p.SALVAR_PARAM());
    EXPECT_EQ(p.FMsg, QStringLiteral("Informe o ano com 4 dígitos."));
    p.linha().LICANO.clear(); // empty is accepted
    ASSERT_TRUE(p.SALVAR_PARAM()) << qPrintable(p.FMsg);
    EXPECT_EQ(p.FMsg, QStringLiteral("Configuração salva com sucesso."));
    // Saving trims the outer spaces and drops the accents: "  Três Árvores  " is stored as "Tres
    // Arvores".
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT MUNICIPIO FROM VOLMA_PARAM WHERE TIPO = 'C'")).toString(), QStringLiteral("Tres Arvores"));
    // The emptied year is stored as null, not as an empty text.
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT LICANO FROM VOLMA_PARAM WHERE TIPO = 'C'")).isNull());
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT EMPRESA FROM VOLMA_PARAM WHERE TIPO = 'C'")).isNull());

    // An entity without a row gets a new one holding its contract setting; moving away saves it.
    ASSERT_TRUE(p.CARREGA_DADOS(QStringLiteral("E"), QStringLiteral("2")));
    EXPECT_TRUE(p.novo());
    p.linha().CONTRATO_PAD = QStringLiteral("N");
    ASSERT_TRUE(p.CARREGA_DADOS(QStringLiteral("G"), QStringLiteral("1")));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT CONTRATO_PAD FROM VOLMA_PARAM WHERE TIPO = 'E' AND EMPRESA = 2")).toString(), QStringLiteral("N"));
    // The general row and entity 2. Loading the group only prepared a row in memory; nothing is
    // inserted for it until it is saved.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_PARAM")).toInt(), 2);

    // An unknown type, or a code that is not a plain number, ends in ErroApp instead of a false
    // result.
    EXPECT_THROW(p.CARREGA_DADOS(QStringLiteral("X"), QStringLiteral("1")), ErroApp);
    EXPECT_THROW(p.CARREGA_DADOS(QStringLiteral("E"), QStringLiteral("1 OR 1=1")), ErroApp);
}

TEST(Parametros, FalhaAoGravarMantemALinha)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    b.executa(QStringLiteral("CREATE EXCEPTION E_PARAM_TESTE 'recusado'"));
    // The trigger refuses a write only while RUBZEROS is 'XXX', so the test switches the failure
    // on and off through one field. The exception has to exist before the trigger that names it.
    b.executa(QStringLiteral("CREATE TRIGGER TR_PARAM_TESTE FOR VOLMA_PARAM BEFORE INSERT OR UPDATE AS "
                             "BEGIN IF (NEW.RUBZEROS = 'XXX') THEN EXCEPTION E_PARAM_TESTE; END"));
    SemeiaParametros(*dm);
    TParametros p(dm->fdCnx());
    ASSERT_TRUE(p.CARREGA_DADOS(QStringLiteral("C"), QStringLiteral("0")));
    p.linha().RUBZEROS = QStringLiteral("XXX");
    p.linha().MUNICIPIO = QStringLiteral("OUTRO");

    // The selector does not move while the current row cannot be saved.
    EXPECT_FALSE(p.CARREGA_DADOS(QStringLiteral("E"), QStringLiteral("1")));
    // The failure is told to the user exactly once, as an error.
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(b.dito.itens[0].texto, QStringLiteral("Erro ao Gravar o Regitro. Entre em contato com seu representante ou suporte técnico."));
    EXPECT_EQ(b.dito.itens[0].tipo, TipoMensagem::Erro);
    EXPECT_EQ(p.linha().TIPO, QStringLiteral("C"));
    EXPECT_EQ(p.linha().MUNICIPIO, QStringLiteral("OUTRO"));
    // The refused write must leave no transaction open, or the corrected save below would start
    // inside it.
    EXPECT_FALSE(dm->fdCnx().emTransacao());
    EXPECT_NE(b.escalar(QStringLiteral("SELECT MUNICIPIO FROM VOLMA_PARAM WHERE TIPO = 'C'")).toString(), QStringLiteral("OUTRO"));

    // Corrected, the same edits are saved and the move goes on.
    p.linha().RUBZEROS = QStringLiteral("000");
    EXPECT_TRUE(p.CARREGA_DADOS(QStringLiteral("E"), QStringLiteral("1")));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT MUNICIPIO FROM VOLMA_PARAM WHERE TIPO = 'C'")).toString(), QStringLiteral("OUTRO"));
}
