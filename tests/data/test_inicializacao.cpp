/*
 * Covers the start of the system: IniciaSistema refuses to run on a missing configuration, a
 * missing database or an outdated one, and otherwise hands back a working Tdm. BancoTeste supplies
 * the files and collects the messages meant for the user in dito.itens, so a refusal is seen both
 * as an exception and as exactly one message. Further tests cover the extra connections of a Tdm,
 * the seeding of VOLMA_PARAM, and the rule for the parameters button, which needs no database.
 */
#include "bancoteste.h"
#include "erros.h"
#include "inicializacao.h"
#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

TEST(Inicializacao, VersaoMinimaDoBanco)
{
    BancoTeste b;
    // One below the minimum. The second half sets 19249 itself, which must pass, so the limit is
    // inclusive.
    b.executa(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 19248"));
    EXPECT_THROW(IniciaSistema(b.pasta(), {}), ErroFinalizacao);
    // Has to stop the test on failure, since the lines below index the first item.
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(b.dito.itens[0].texto,
              QStringLiteral("Para utilizar essa versão do Vodiver URI! É necessário ATUALIZAR O TABDEF no mínimo para o script 19249 !\r"
                             "O script atual do seu banco de dados é 19248.\rO módulo será finalizado!"));
    EXPECT_EQ(b.dito.itens[0].titulo, QStringLiteral("Atenção"));
    // Refused before anything is written.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_PARAM")).toInt(), 0);

    b.executa(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 19249"));
    // Initialised by position, so reordering the fields of ContextoUsuario would shift these
    // values. The third one is expected back in BRUM_Usuario_Lido.
    ContextoUsuario u{QStringLiteral("7"), QStringLiteral("ana"), QStringLiteral("ANA"), QStringLiteral("2"), {}};
    auto dm = IniciaSistema(b.pasta(), u);
    EXPECT_EQ(dm->Mexer, QStringLiteral("2024"));
    EXPECT_EQ(dm->BRUM_Usuario_Lido, QStringLiteral("ANA"));
    EXPECT_EQ(dm->Cadcli().CLNT1(), QStringLiteral("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES"));
}

TEST(Inicializacao, BancoOuConfiguracaoAusentes)
{
    BancoTeste b;
    QFile::remove(b.arquivoAtual());
    EXPECT_THROW(IniciaSistema(b.pasta(), {}), ErroFinalizacao);
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(b.dito.itens[0].texto, QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."));
    EXPECT_EQ(b.dito.itens[0].titulo, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(b.dito.itens[0].tipo, TipoMensagem::Erro);

    // The list keeps growing between calls; clearing it lets the size of 1 below count only the
    // next refusal.
    b.dito.itens.clear();
    b.escreveIni(QStringLiteral("Ano"), QStringLiteral("dois mil"));
    // The database is still missing from the step above, yet the message is about the year, so the
    // configuration is judged before the file is looked for.
    EXPECT_THROW(IniciaSistema(b.pasta(), {}), ErroFinalizacao);
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_TRUE(b.dito.itens[0].texto.contains(QStringLiteral("ano de exercício válido"))) << qPrintable(b.dito.itens[0].texto);

    b.dito.itens.clear();
    QFile::remove(b.pasta() + QStringLiteral("/BRUM.INI"));
    EXPECT_THROW(IniciaSistema(b.pasta(), {}), ErroFinalizacao);
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_TRUE(b.dito.itens[0].texto.startsWith(QStringLiteral("Arquivo de configuração não encontrado")));
}

TEST(Inicializacao, ConexoesDoAnoAnteriorEReferencia)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    dm->conexaoAnt().abre();
    EXPECT_EQ(dm->conexaoAnt().escalar(QStringLiteral("SELECT MEXER FROM CADCLI")).toString(), QStringLiteral("2023"));
    dm->conexaoPCASP().abre();
    EXPECT_TRUE(dm->conexaoPCASP().banco().endsWith(QStringLiteral("/TABDEF/TCE_PCASP.FDB")));
    dm->fdCnx().abre();
    // A second connection object on the same current-year database.
    EXPECT_EQ(dm->fdCnx().banco(), dm->conexao().banco());
    EXPECT_TRUE(b.dito.itens.isEmpty());

    // Without the prior year: a warning, and the connection error when it is opened.
    dm->conexaoAnt().fecha();
    QFile::remove(b.arquivoAnterior());
    EXPECT_THROW(dm->conexaoAnt().abre(), ErroBanco);
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(b.dito.itens[0].tipo, TipoMensagem::Aviso);
    EXPECT_TRUE(b.dito.itens[0].texto.startsWith(QStringLiteral("Não foi encontrada a Base de Dados do ano Anterior !")));

    b.dito.itens.clear();
    dm->conexaoPCASP().fecha();
    QFile::remove(b.arquivoPCASP());
    // The reference database is indispensable: its absence ends the system, whereas a missing
    // prior year gives a warning and an ordinary ErroBanco.
    EXPECT_THROW(dm->conexaoPCASP().abre(), ErroFinalizacao);
    ASSERT_EQ(b.dito.itens.size(), 1);
    EXPECT_EQ(b.dito.itens[0].texto, QStringLiteral("Base de Dados do sistema não encontrada TCE_PCASP.FDB!!! O Sistema será finalizado."));
}

TEST(Inicializacao, SementeDosParametros)
{
    const QString ano = QString::number(QDate::currentDate().year());
    {   // no row yet: one general row with the client's city, upper case and without accents
        BancoTeste b;
        auto dm = b.abreTdm();
        SemeiaParametros(*dm);
        // The repeated call must find the row made by the first and add no other, hence the count
        // of 1.
        SemeiaParametros(*dm);
        EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_PARAM")).toInt(), 1);
        // Joining with || gives null as soon as one column is null, so this comparison also proves
        // that all eight were filled.
        EXPECT_EQ(b.escalar(QStringLiteral("SELECT TIPO || SIAPC || CTA_DISP || CAD_RELAC_FICHA || RUBZEROS || LICANO || CONTRATO_PAD || MUNICIPIO FROM VOLMA_PARAM")).toString(),
                  QStringLiteral("CFCS000") + ano + QStringLiteral("CTRES ARVORES"));
        EXPECT_TRUE(b.escalar(QStringLiteral("SELECT EMPRESA FROM VOLMA_PARAM")).isNull());
    }
    {   // empty client table: the city stays null
        BancoTeste b;
        auto dm = b.abreTdm();
        // Emptied after the Tdm is opened and before seeding, so the city has no source and must
        // stay null without raising an error.
        b.executa(QStringLiteral("DELETE FROM CADCLI"));
        SemeiaParametros(*dm);
        EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_PARAM WHERE MUNICIPIO IS NULL")).toInt(), 1);
    }
    struct Caso { const char *siapc; const char *depois; };
    // A null or a single blank in SIAPC is replaced by F, while a value already chosen, such as X,
    // is kept.
    const Caso casos[] = {{nullptr, "F"}, {" ", "F"}, {"", ""}, {"X", "X"}};
    for (const auto &c : casos) {
        BancoTeste b;
        auto dm = b.abreTdm();
        // A null pointer is bound as SQL NULL. OUTRA differs from the client's city, so the check
        // below shows that seeding does not overwrite an existing one.
        b.executa(QStringLiteral("INSERT INTO VOLMA_PARAM (TIPO, SIAPC, MUNICIPIO) VALUES ('C', ?, 'OUTRA')"),
                  {c.siapc ? QVariant(QString::fromLatin1(c.siapc)) : QVariant()});
        SemeiaParametros(*dm);
        EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_PARAM")).toInt(), 1);
        EXPECT_EQ(b.escalar(QStringLiteral("SELECT SIAPC FROM VOLMA_PARAM")).toString(), QString::fromLatin1(c.depois))
            << (c.siapc ? c.siapc : "null");
        EXPECT_EQ(b.escalar(QStringLiteral("SELECT MUNICIPIO FROM VOLMA_PARAM")).toString(), QStringLiteral("OUTRA"));
    }
}

TEST(Inicializacao, RegraDoBotaoParametros)
{
    struct Caso { const char *login, *nome, *nivel; bool mostra; };
    // The fourth row shows that a display name of Master gives no access by itself: with login ana
    // and level 2 the button stays hidden. In the first row the login is master and level 5 is
    // accepted. The same user ana sees the button at level 1 but not with a blank level.
    const Caso casos[] = {
        {"master", "MASTER", "5", true},
        {"ana@prefeitura.rs.gov.br", "ANA", "9", true},
        {"ana", "ANA", "1", true},
        {"ana", "Master", "2", false},
        {"ana", "ANA", "", false},
    };
    for (const auto &c : casos) {
        ContextoUsuario u;
        u.login = QString::fromLatin1(c.login);
        u.nome = QString::fromLatin1(c.nome);
        u.nivel = QString::fromLatin1(c.nivel);
        EXPECT_EQ(MostraBotaoParametros(u), c.mostra) << c.login << " " << c.nome;
    }
}
