/*
 * Checks the client record, its settings and the lock dates against a database supplied by
 * BancoTeste. Each test opens the data module with abreTdm, calls it or its TCadCli, and in many
 * places asks the database directly through b, which tells a stored value from a cached one.
 * Dropped columns and changed script numbers are put in place before the object under test is
 * built, since that is the state it has to start from.
 */
#include "bancoteste.h"
#include "cadcli.h"
#include "erros.h"
#include <QDate>
#include <gtest/gtest.h>

TEST(TCadCli, ParticaoEFiltro)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    TCadCli &cc = dm->Cadcli();
    EXPECT_EQ(cc.FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")), QString());
    EXPECT_EQ(cc.DB(), -1);
    // The context is told even without a partition.
    EXPECT_EQ(dm->conexao().escalar(QStringLiteral("SELECT VALOR FROM LOG_CONTEXTO WHERE ATTACHMENT_ID = CURRENT_CONNECTION AND NOME = '_DB'")).toString(),
              QStringLiteral("-1"));

    struct Caso { int script; bool particionado; };
    // The two scripts sit on either side of the limit: partitions begin with 15344.
    for (const Caso c : {Caso{15343, false}, Caso{15344, true}}) {
        b.executa(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = ?"), {c.script});
        // A new object on each turn meets the script number just written. The 3 is the partition
        // asked for, and DB() gives -1 instead when the script has none.
        TCadCli p(dm->conexao(), 3);
        EXPECT_EQ(p.EstruturaDB(), c.particionado) << c.script;
        EXPECT_EQ(p.DB(), c.particionado ? 3 : -1);
        // Alias and keyword are trimmed before the filter is built. Without a partition the filter
        // is empty, so a caller can append it to its SQL in either case.
        EXPECT_EQ(p.FiltraDB(QStringLiteral(" A "), QStringLiteral(" WHERE ")), c.particionado ? QStringLiteral("  WHERE A.DB = 3 ") : QString());
        if (c.particionado) {
            // An empty alias leaves out the prefix with its dot; an empty keyword, on the next
            // line, leaves the bare condition.
            EXPECT_EQ(p.FiltraDB(QString(), QStringLiteral("AND")), QStringLiteral("  AND DB = 3 "));
            EXPECT_EQ(p.FiltraDB(QStringLiteral("B"), QString()), QStringLiteral(" B.DB = 3 "));
            // Rows of another partition are not this client's.
            EXPECT_EQ(p.CLNT1(), QString());
            EXPECT_EQ(p.LeiPPAInicial(), QString());
        }
    }
}

TEST(TCadCli, CamposDoCliente)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    TCadCli &cc = dm->Cadcli();
    EXPECT_EQ(cc.Exercicio(), QStringLiteral("2024"));
    EXPECT_EQ(cc.Estado(), QStringLiteral("RS"));
    EXPECT_EQ(cc.CIDADE(), QStringLiteral("Três Árvores"));
    EXPECT_EQ(cc.CICLO_PPA(), 2022);
    EXPECT_TRUE(cc.PCASP());
    EXPECT_FALSE(cc.SEMXML());
    EXPECT_EQ(cc.Empresa(), QStringLiteral("1"));
    EXPECT_EQ(cc.EmpresaTipo(), QStringLiteral("1"));
    EXPECT_TRUE(cc.Implantado());
    EXPECT_EQ(cc.LeiPPAInicial(), QStringLiteral("4.101/2021"));
    EXPECT_EQ(cc.LeiLOAInicial(), QStringLiteral("4.388/2023"));
    EXPECT_EQ(cc.PKLeiLDOInicial(), QStringLiteral("2"));
    EXPECT_EQ(cc.GetCampo(QStringLiteral("CLNT2")), QStringLiteral("ESTADO DO RIO GRANDE DO SUL"));
    try {
        cc.GetCampo(QStringLiteral("NAO_EXISTE"));
        // Reached when no exception comes; without it a silent GetCampo would pass the test.
        FAIL();
    } catch (const ErroApp &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Campo: NAO_EXISTE não encontrado na tabela cadcli.\r\nPor favor atualizar o sistema ou entra em contato com o nosso suporte"));
    }
    // Settings: exact pair, as stored.
    EXPECT_EQ(cc.RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("RECEITA_DETALHE")), QStringLiteral("S"));
    EXPECT_EQ(cc.RETORNA_PARAMETRO(QStringLiteral("contas"), QStringLiteral("RECEITA_DETALHE")), QString());
    // Lock dates: cached on read, the write does not touch the cache.
    EXPECT_EQ(cc.TRAVA(), QStringLiteral("31/01/2024"));
    // An empty text must reach the column as NULL.
    cc.setTRAVA(QString());
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT TRAVA FROM CADCLI")).isNull());
    EXPECT_EQ(cc.TRAVA(), QStringLiteral("31/01/2024"));
    // Unlike RETORNA_PARAMETRO above, this lookup accepts lower case, and it takes a default for a
    // missing pair.
    EXPECT_EQ(dm->BuscaParametro(QStringLiteral("contas"), QStringLiteral("cta_pag_desco"), QStringLiteral("?")), QStringLiteral("S"));
    EXPECT_EQ(dm->BuscaParametro(QStringLiteral("CONTAS"), QStringLiteral("NADA"), QStringLiteral("?")), QStringLiteral("?"));
    dm->AtualizaCliente();
    EXPECT_EQ(dm->Cliente.NROSCRIPT, 19312);
    EXPECT_EQ(dm->Cliente.EMPRESA, 1);
    EXPECT_EQ(dm->Cliente.CID, QStringLiteral("Três Árvores"));
}

TEST(TCadCli, ReparoDoEsquema)
{
    BancoTeste b;
    // Both columns go before the data module opens, so it meets an incomplete table; reading the
    // two fields must then give empty and false, not an error.
    b.executa(QStringLiteral("ALTER TABLE CADCLI DROP CIDADE_IBGE"));
    b.executa(QStringLiteral("ALTER TABLE CADCLI DROP CARREGA_XML"));
    auto dm = b.abreTdm();
    EXPECT_EQ(dm->Cadcli().Cidade_IBGE(), QString());
    EXPECT_FALSE(dm->Cadcli().CARREGAXML());
    // The count comes from the system catalogue, so it proves that the columns were added again
    // and not just given defaults in memory.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'CADCLI' "
                                       "AND RDB$FIELD_NAME IN ('CIDADE_IBGE', 'CARREGA_XML')")).toInt(),
              2);
}

TEST(TravasDaEntidade, LiberaERestaura)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    const QString salva = QStringLiteral("31/01/2024");
    // TDO selects the column TRAVADIARIO and TRA the column TRAVA; the unknown code XYZ must pass
    // without an exception.
    dm->LiberaTrava(QStringLiteral("TDO"), 1);
    dm->LiberaTrava(QStringLiteral("TRA"), 1);
    dm->LiberaTrava(QStringLiteral("XYZ"), 1);
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")).isNull());
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = 1")).isNull());

    // Someone moved the ledger lock past the saved date meanwhile: it stays.
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2024-03-31' WHERE EMPRESA = 1"));
    dm->RestauraTrava(QStringLiteral("TDO"), 1, salva);
    dm->RestauraTrava(QStringLiteral("TRA"), 1, salva);
    // TRAVADIARIO was NULL and takes the saved date, while TRAVA keeps 31 March because it is
    // later than 31 January. Restoring may move a lock forward but not back.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")).toDate(), QDate(2024, 1, 31));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = 1")).toDate(), QDate(2024, 3, 31));

    // An earlier date, or an empty saved date, and an absent entity.
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2024-01-10' WHERE EMPRESA = 1"));
    dm->RestauraTrava(QStringLiteral("TRA"), 1, salva);
    // 10 January is earlier than the saved 31 January, so here the saved date wins.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = 1")).toDate(), QDate(2024, 1, 31));
    dm->RestauraTrava(QStringLiteral("TRA"), 2, QString());
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT TRAVA FROM TABEMPRESA WHERE EMPRESA = 2")).isNull());
    dm->LiberaTrava(QStringLiteral("TRA"), 99);
    // 31 February is no calendar date: the text is refused, not shifted into March.
    EXPECT_THROW(dm->RestauraTrava(QStringLiteral("TRA"), 1, QStringLiteral("31/02/2024")), ErroConversao);
}
