/*
 * Checks how TrataErroBanco turns a database error text into messages for the user. Each test
 * feeds it a text and inspects what BancoTeste recorded in dito. Several rules read the database
 * or BRUM.INI, so the tests change a parameter, the lock data or the database path between calls
 * and expect another message for the same text. The recorded list grows with every call and must
 * be cleared in between.
 */
#include "bancoteste.h"
#include "trataerrobanco.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Keeps just the texts, so that one comparison checks both their wording and how many there were.
QStringList textos(const InteracaoGravada &g)
{
    QStringList r;
    for (const auto &i : g.itens) r << i.texto;
    return r;
}
// Fits two rules on purpose: it names a unique constraint, and its table name starts with "FK_".
const QString kDetalhe = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"UNQ1_DESCON_DETALHE\" on table \"FK_RECEIT_DESCON_DETALHE_DESCSUB_SUBORD\"");
}

TEST(TrataErroBanco, DetalhamentoConsultaOsParametros)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    // Parameters that do not control by detail: only the rules that match the text.
    EXPECT_TRUE(TrataErroBanco(*dm, kDetalhe));
    QStringList t = textos(b.dito);
    ASSERT_EQ(t.size(), 1); // the foreign-key rule matches this text too
    EXPECT_TRUE(t[0].contains(QStringLiteral("Erro de chave estrangeira:\nFK_RECEIT_DESCON_DETALHE_DESCSUB_SUBORD\"")));

    b.dito.itens.clear();
    // Changed while dm is already open, so the rule has to pick up the present value when it is
    // called.
    b.executa(QStringLiteral("UPDATE CONFIG_BRUM SET VALOR = 'ME' WHERE PARAMETRO = 'RECEITA_DETALHE'"));
    TrataErroBanco(*dm, kDetalhe);
    // The detail message is added in front; the text still matches the other rule, which makes
    // two.
    ASSERT_EQ(b.dito.itens.size(), 2);
    EXPECT_TRUE(b.dito.itens[0].texto.startsWith(QStringLiteral("Violação de Chave Única de Detalhamento")));
    EXPECT_TRUE(b.dito.itens[0].texto.endsWith(kDetalhe));
    EXPECT_EQ(b.dito.itens[0].tipo, TipoMensagem::Aviso);
    EXPECT_EQ(b.dito.itens[0].titulo, QStringLiteral("Atenção"));
}

TEST(TrataErroBanco, BancoBloqueadoERegraFinal)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    const QString msg = QStringLiteral("Operação não permitida, banco de dados bloqueado!");
    // The user and the reason stored with the lock are quoted in the message, followed by the
    // original error text.
    b.executa(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'JOÃO', BLOQMSG = 'Fechamento do mês'"));
    TrataErroBanco(*dm, msg);
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(b.dito.itens[0].texto,
              QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação será cancelada.\r\r"
                             "Usuário responsável pelo bloqueio: JOÃO\rMensagem do usuário: Fechamento do mês\r\rErro:") + msg);

    b.dito.itens.clear();
    b.executa(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'N'"));
    TrataErroBanco(*dm, msg);
    // Not locked any more: the text is shown as it came, with no heading.
    EXPECT_EQ(textos(b.dito), QStringList{msg});

    // The database cannot be read for the rule: the generic message.
    b.dito.itens.clear();
    // Points the configuration at a folder other than the one of the test database. The failed
    // lookup must not escape as an error of its own.
    b.escreveIni(QStringLiteral("Caminho_Base_Dados"), b.pasta() + QStringLiteral("/outro/"));
    TrataErroBanco(*dm, msg);
    EXPECT_EQ(textos(b.dito), QStringList{QStringLiteral("Ocorreram Problemas...\r") + msg});

    b.dito.itens.clear();
    TrataErroBanco(*dm, QStringLiteral("deadlock\nupdate conflicts with concurrent update"));
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_TRUE(b.dito.itens[0].texto.startsWith(QStringLiteral("Ocorreram Problemas com conflito de transação!")));
    b.dito.itens.clear();
    // No specific rule matches this text, so it falls through to the last one, which puts the
    // general heading before it.
    TrataErroBanco(*dm, QStringLiteral("algo inesperado"));
    EXPECT_EQ(textos(b.dito), QStringList{QStringLiteral("Ocorreram Problemas...\ralgo inesperado")});
}
