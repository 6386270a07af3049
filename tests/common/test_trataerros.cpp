/*
 * Checks how exceptions become messages for the user. traduzErro gives a title, text, icon and
 * reconnect flag, or nothing when there is nothing to show, while AppException is watched through
 * hooks that record what it shows and whether it reconnects. Many texts are compared to the
 * letter, carriage returns and double spaces included, so a change of wording has to be made here
 * too.
 */
#include "erros.h"
#include "trataerros.h"
#include <gtest/gtest.h>

namespace {
// Gives the tests one string to compare; a marker text stands for an empty result, which must not
// be dereferenced.
QString textoDe(const std::exception &e)
{
    auto r = traduzErro(e);
    return r ? r->texto : QStringLiteral("<nada>");
}
}

TEST(AppException, RegrasDaCamadaDeDados)
{
    struct Caso { QString msg; QString esperado; };
    // The match depends on the whole message: the bare words Key violation get a fixed text, while
    // a primary key message that contains them gets another, with the original appended. The range
    // row also turns the field name PercConsumo into a label and adds percent signs.
    const Caso casos[] = {
        {QStringLiteral("Key violation"), QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!")},
        {QStringLiteral("Violation of PRIMARY KEY ... Key violation."),
         QStringLiteral("Violação de chave primária! Código já existe! Verifique! \rViolation of PRIMARY KEY ... Key violation.")},
        {QStringLiteral("Field 'NOME' must have a value"), QStringLiteral("O Campo 'NOME' deve ser preenchido!!")},
        {QStringLiteral("Field value required. Field: CODIGO"), QStringLiteral("O Campo CODIGO deve ser preenchido!!")},
        {QStringLiteral("Record/Key deleted"), QStringLiteral("Este registro foi excluído por outro usuário!!")},
        {QStringLiteral("'abc' is not a valid floating point value"), QStringLiteral("Número inválido favor redigitá-lo!")},
        {QStringLiteral("120 is not a valid value for field PercConsumo. The allowed range is 0 to 100."),
         QStringLiteral("O Valor Informado de: <120%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve estar entre  <0>  e  <100%>")},
        {QStringLiteral("Table does not exist. File: C:\\X.DB"), QStringLiteral("O Arquivo não existe. -> C:\\X.DB")},
        {QStringLiteral("qualquer outra coisa"), QStringLiteral("qualquer outra coisa")},
    };
    for (const auto &c : casos) EXPECT_EQ(textoDe(ErroBanco(c.msg)), c.esperado) << qPrintable(c.msg);

    auto r = traduzErro(ErroBanco(QStringLiteral("Key violation")));
    EXPECT_EQ(r->icone, TipoMensagem::Aviso);
    // The name before the colon is reported as the table and the quoted one as the field.
    r = traduzErro(ErroBanco(QStringLiteral("qrCliente: Field 'CIDADE_IBGE' not found")));
    EXPECT_EQ(r->titulo, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_TRUE(r->texto.startsWith(QStringLiteral("O Campo \"CIDADE_IBGE\" não foi encontrado na tabela qrCliente!! \r")));
    r = traduzErro(ErroBanco(QStringLiteral("Unable to complete network request to host \"x\"")));
    EXPECT_TRUE(r->reconectar);
    EXPECT_TRUE(r->texto.startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable")));
}

TEST(AppException, CodigosFirebirdEOutrosErros)
{
    // The code decides here, not the message: the text x does not appear in the result.
    EXPECT_EQ(textoDe(ErroBanco(QStringLiteral("x"), -803, 335544665)),
              QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"));
    EXPECT_EQ(textoDe(ErroBanco(QStringLiteral(" detalhe"), -902, 335544722)), QStringLiteral("Erro na Conexão de Rede Local  detalhe"));
    // A code without its own text still tells the user what happened.
    EXPECT_EQ(textoDe(ErroBanco(QStringLiteral("lock conflict"), -913, 335544345)), QStringLiteral("lock conflict"));
    EXPECT_EQ(textoDe(ErroBanco(QString())), QStringLiteral("<nada>"));
    EXPECT_EQ(textoDe(ErroApp(QString())), QStringLiteral("<nada>"));
    EXPECT_EQ(textoDe(ErroFinalizacao(QStringLiteral("já mostrado"))), QStringLiteral("<nada>"));
    EXPECT_EQ(textoDe(OperacaoCancelada()), QStringLiteral("<nada>"));
    EXPECT_EQ(textoDe(ErroApp(QStringLiteral("falhou"))), QStringLiteral("O seguinte erro ocorreu...\rErro:falhou"));
    EXPECT_TRUE(textoDe(ErroConversao(QStringLiteral("'x' is not a valid date")))
                    .startsWith(QStringLiteral("Data ou Número Inválido.\r Verifique")));

    // The missing name is taken from the line that follows Table unknown or, below, Column
    // unknown.
    auto r = traduzErro(ErroBanco(QStringLiteral("Dynamic SQL Error\nSQL error code = -204\nTable unknown\nTABFOO\nAt line 1, column 15")));
    EXPECT_EQ(r->titulo, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_TRUE(r->texto.startsWith(QStringLiteral("A Tabela \"TABFOO\" não foi encontrada no banco de dados !! \r")));
    // An ErroApp carrying the server's text gets the structure message instead of the general
    // prefix seen above.
    r = traduzErro(ErroApp(QStringLiteral("Dynamic SQL Error\nColumn unknown\nCC.NADA\nAt line 1")));
    EXPECT_TRUE(r->texto.startsWith(QStringLiteral("O Campo \"CC.NADA\" não foi encontrado na tabela !! \r")));
}

TEST(AppException, MostraPelaInteracaoEReconecta)
{
    // Static, so that the lambda below can count without a capture.
    static int reconexoes = 0;
    InteracaoGravada g;
    defineInteracao(&g);
    defineReconexao([] { ++reconexoes; });
    AppException(ErroBanco(QStringLiteral("unable to complete network request")));
    // A cancelled operation adds neither a message nor a reconnection, so both counts below stay
    // at one.
    AppException(OperacaoCancelada());
    // Both hooks are cleared before the ASSERT, which may leave the test early, and before g is
    // destroyed, because the handler was given its address.
    defineInteracao(nullptr);
    defineReconexao(nullptr);
    ASSERT_EQ(g.itens.size(), 1);
    EXPECT_EQ(g.itens[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(reconexoes, 1);
}
