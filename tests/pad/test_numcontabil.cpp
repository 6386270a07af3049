#include "bancoteste.h"
#include "erros.h"
#include "numcontabil.h"
#include <gtest/gtest.h>

namespace {
const char *P = "111111901000000"; // group P
const char *P2 = "237110100000000"; // group P
const char *O = "621100000000000"; // group O

// A journal row of the fixture.
void lanc(BancoTeste &b, int id, int ug, const char *conta, const char *data, QVariant ie, QVariant evento, QVariant chave,
          QVariant seq = QVariant())
{
    // The history names the row, so that a test can read its number back.
    b.executa(QStringLiteral("INSERT INTO CONDIA_TCE (DISCRI, UG, BALCO, DATAE, DEBIT, IE, EVENTO, CHAVE, SEQ_SAGRES) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)"),
              {QString::number(id), ug, QString::fromLatin1(conta), QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd/MM/yyyy")), ie, evento,
               chave, seq});
}

QVariant seq(BancoTeste &b, int id) { return b.escalar(QStringLiteral("SELECT SEQ_SAGRES FROM CONDIA_TCE WHERE DISCRI = ?"), {QString::number(id)}); }
QDate travaDiario(BancoTeste &b, int e)
{
    return b.escalar(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = ?"), {e}).toDate();
}

// The demo municipality with its journal emptied; the city hall's ledger posted up to March.
void limpa(BancoTeste &b, const QString &travaDiario = {})
{
    b.executa(QStringLiteral("DELETE FROM CONDIA_TCE"));
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2024-03-31', TRAVADIARIO = ? WHERE EMPRESA = 1"),
              {travaDiario.isEmpty() ? QVariant() : QVariant(QDate::fromString(travaDiario, QStringLiteral("dd/MM/yyyy")))});
}
}

TEST(SequenciaContabil, RecusasNaoMexemEmNada)
{
    BancoTeste b;
    b.executa(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (5, 'VAZIO')"));
    auto dm = b.abreTdm();
    TNumContabil n(*dm);
    const auto E = GeraPadPor::Entidade, G = GeraPadPor::Grupo;
    struct Caso {
        PedidoSequencia pedido;
        QString mensagem;
    };
    const Caso casos[] = {
        {{E, QStringLiteral("1"), 0}, QStringLiteral("Informe o Mês!!!")},
        {{E, QStringLiteral(" "), 3}, QStringLiteral("Informe a Entidade Contábil!")},
        {{G, QString(), 3}, QStringLiteral("Informe o Grupo de Entidade Contábil!")},
        {{E, QStringLiteral("1 OR 1=1"), 3}, QStringLiteral("Entidade Contábil 1 OR 1=1 não encontrada!")},
        {{G, QStringLiteral("5"), 3}, QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!")},
        {{E, QStringLiteral("2"), 3}, QStringLiteral("Diário Razão não lançado para a Entidade")},
        {{E, QStringLiteral("1"), 4}, QStringLiteral("Diário Razão não Lançado para o Mês")},
        {{E, QStringLiteral("1"), 1},
         QStringLiteral("Não é possivel acertar a numeração do lançamentos do diario, pois o mesmo esta travado até 31/01/2024")},
        // February still unnumbered: March would repeat its numbers and lock it out.
        {{E, QStringLiteral("1"), 3}, QStringLiteral("Existem lançamentos do mês 02 sem Sequência Contábil. Gere primeiro a sequência desse mês.")},
    };
    const int semNumero = b.escalar(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQ_SAGRES IS NULL")).toInt();
    for (const Caso &c : casos) {
        b.dito.itens.clear();
        EXPECT_FALSE(n.Confirmar(c.pedido).feito) << qPrintable(c.mensagem);
        ASSERT_EQ(b.dito.itens.size(), 1) << qPrintable(c.mensagem);
        EXPECT_EQ(b.dito.itens[0].texto, c.mensagem);
    }
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQ_SAGRES IS NULL")).toInt(), semNumero);
    EXPECT_EQ(travaDiario(b, 1), QDate(2024, 1, 31));
}

TEST(SequenciaContabil, NumeraPorGrupoDeLancamento)
{
    BancoTeste b;
    limpa(b);
    // Group 1 also holds an entity whose type has no unit type and a FUNDEB fund.
    b.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (9, 'CONSORCIO', 3)"));
    b.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (10, 'FUNDO DO FUNDEB', 1)"));
    b.executa(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (1, 9)"));
    b.executa(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (1, 10)"));
    lanc(b, 1, 1, P, "02/01/2024", 0, QVariant(), QStringLiteral("AB"));   // kind 0 counts as 1
    lanc(b, 2, 1, P2, "02/01/2024", 1, QVariant(), QStringLiteral("AB"));  // same group as 1
    lanc(b, 3, 1, P, "15/01/2024", 2, QStringLiteral("2.R.001"), QStringLiteral("R1"));
    lanc(b, 4, 1, P2, "15/01/2024", 2, QStringLiteral("2.R.001"), QStringLiteral("R1"));
    lanc(b, 5, 1, O, "15/01/2024", 2, QStringLiteral("2.R.001"), QStringLiteral("R1")); // other account group
    lanc(b, 6, 9, P, "15/01/2024", 2, QStringLiteral("2.R.001"), QStringLiteral("R1"));  // no unit type
    lanc(b, 7, 10, P, "15/01/2024", 2, QStringLiteral("2.R.001"), QStringLiteral("R1")); // "03"
    lanc(b, 8, 4, P, "15/01/2024", 2, QStringLiteral("2.R.001"), QStringLiteral("R1"));  // "05"
    lanc(b, 9, 1, P, "10/02/2024", 2, QStringLiteral("2.R.001"), QStringLiteral("R2"));  // another month
    lanc(b, 10, 2, P, "15/01/2024", 2, QStringLiteral("2.R.001"), QStringLiteral("R1"), 77); // renumbered too
    auto dm = b.abreTdm();
    TNumContabil n(*dm);
    const ResultadoSequencia r = n.Confirmar({GeraPadPor::Grupo, QStringLiteral("1"), 1});
    ASSERT_TRUE(r.feito);
    EXPECT_EQ(b.dito.itens.back().texto, QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!"));

    // Groups in order of unit type, kind, date, event, key: the row without unit type takes
    // number 1 and keeps none.
    EXPECT_EQ(r.grupos, 7);
    EXPECT_EQ(r.primeiro, 1);
    EXPECT_EQ(r.ultimo, 7);
    EXPECT_TRUE(seq(b, 6).isNull());
    EXPECT_EQ(seq(b, 1).toInt(), 2);
    EXPECT_EQ(seq(b, 2).toInt(), 2);
    EXPECT_EQ(QSet<int>({seq(b, 3).toInt(), seq(b, 5).toInt()}), QSet<int>({3, 4}));
    EXPECT_EQ(seq(b, 3).toInt(), seq(b, 4).toInt());
    EXPECT_EQ(seq(b, 10).toInt(), 5); // the chamber's own unit type "02"; its old number goes
    EXPECT_EQ(seq(b, 7).toInt(), 6);
    EXPECT_EQ(seq(b, 8).toInt(), 7);
    EXPECT_TRUE(seq(b, 9).isNull());

    // Every member's journal is locked up to the end of the month.
    for (int e : {1, 2, 3, 4, 9, 10}) EXPECT_EQ(travaDiario(b, e), QDate(2024, 1, 31)) << e;
    EXPECT_EQ(dm->fdCnx().escalar(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG') FROM RDB$DATABASE")).toString(),
              QStringLiteral("S"));
}

TEST(SequenciaContabil, ContinuaDoMesAnterior)
{
    BancoTeste b;
    limpa(b, QStringLiteral("29/02/2024"));
    lanc(b, 1, 1, P, "20/01/2024", 2, QStringLiteral("E"), QStringLiteral("J"), 50); // January holds more: the count goes on from it
    lanc(b, 2, 1, P, "05/02/2024", 2, QStringLiteral("E"), QStringLiteral("F1"), 7);
    lanc(b, 3, 1, P, "06/02/2024", 2, QStringLiteral("E"), QStringLiteral("F2"), 9);
    lanc(b, 7, 1, P, "07/02/2024", 2, QStringLiteral("E"), QStringLiteral("F3")); // February numbered but for this one
    lanc(b, 4, 1, P, "03/03/2024", 3, QStringLiteral("E"), QStringLiteral("M1"));
    lanc(b, 5, 1, P, "03/03/2024", 2, QVariant(), QVariant());
    lanc(b, 6, 1, O, "03/03/2024", 2, QVariant(), QVariant());
    auto dm = b.abreTdm();
    const ResultadoSequencia r = TNumContabil(*dm).Confirmar({GeraPadPor::Entidade, QStringLiteral("1"), 3});
    ASSERT_TRUE(r.feito);
    EXPECT_EQ(r.primeiro, 51);
    // Kind 2 before kind 3; the null event and key group as "NC"; two account groups, two numbers.
    EXPECT_EQ(QSet<int>({seq(b, 5).toInt(), seq(b, 6).toInt()}), QSet<int>({51, 52}));
    EXPECT_EQ(seq(b, 4).toInt(), 53);
    EXPECT_EQ(travaDiario(b, 1), QDate(2024, 3, 31));
    // The entity's locks now refuse the same month.
    b.dito.itens.clear();
    EXPECT_FALSE(TNumContabil(*dm).Confirmar({GeraPadPor::Entidade, QStringLiteral("1"), 3}).feito);
}

// A month without entries between two numbered ones does not restart the count: March goes on
// from January, never repeating its numbers. A month with entries and no number refuses the
// months after it, however far back it lies.
TEST(SequenciaContabil, MesSemLancamentosNaoReiniciaANumeracao)
{
    BancoTeste b;
    limpa(b, QStringLiteral("29/02/2024"));
    lanc(b, 1, 1, P, "10/01/2024", 2, QStringLiteral("E"), QStringLiteral("J1"), 1);
    lanc(b, 2, 1, P, "11/01/2024", 2, QStringLiteral("E"), QStringLiteral("J2"), 2);
    lanc(b, 3, 1, P, "05/03/2024", 2, QStringLiteral("E"), QStringLiteral("M1"));
    auto dm = b.abreTdm();
    const ResultadoSequencia r = TNumContabil(*dm).Confirmar({GeraPadPor::Entidade, QStringLiteral("1"), 3});
    ASSERT_TRUE(r.feito);
    EXPECT_EQ(seq(b, 3).toInt(), 3);

    BancoTeste c;
    limpa(c);
    lanc(c, 1, 1, P, "10/01/2024", 2, QStringLiteral("E"), QStringLiteral("J1"));
    lanc(c, 2, 1, P, "05/03/2024", 2, QStringLiteral("E"), QStringLiteral("M1"));
    auto dm2 = c.abreTdm();
    EXPECT_FALSE(TNumContabil(*dm2).Confirmar({GeraPadPor::Entidade, QStringLiteral("1"), 3}).feito);
    EXPECT_EQ(c.dito.itens.back().texto, QStringLiteral("Existem lançamentos do mês 01 sem Sequência Contábil. Gere primeiro a sequência desse mês."));
    EXPECT_TRUE(seq(c, 2).isNull());
}

TEST(SequenciaContabil, FalhaNaoNumeraNadaERelegaATrilha)
{
    BancoTeste b;
    limpa(b);
    lanc(b, 1, 1, P, "02/01/2024", 2, QStringLiteral("E"), QStringLiteral("A"));
    lanc(b, 2, 1, P, "03/01/2024", 2, QStringLiteral("E"), QStringLiteral("B"));
    lanc(b, 3, 1, P, "04/01/2024", 2, QStringLiteral("E"), QStringLiteral("C"));
    // The second group fails, telling whether the trail was off meanwhile.
    b.executa(QStringLiteral("CREATE EXCEPTION E_SEQ_TESTE 'falha'"));
    b.executa(QStringLiteral("CREATE TRIGGER TR_SEQ_TESTE FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
                             "IF (NEW.SEQ_SAGRES = 2) THEN EXCEPTION E_SEQ_TESTE 'trilha ' || "
                             "COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG'), '?'); END"));
    auto dm = b.abreTdm();
    try {
        TNumContabil(*dm).Confirmar({GeraPadPor::Entidade, QStringLiteral("1"), 1});
        FAIL() << "a numeração deveria falhar";
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("trilha N"))) << qPrintable(e.mensagem());
    }
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQ_SAGRES IS NOT NULL")).toInt(), 0);
    EXPECT_FALSE(travaDiario(b, 1).isValid());
    EXPECT_FALSE(dm->fdCnx().emTransacao());
    EXPECT_EQ(dm->fdCnx().escalar(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG') FROM RDB$DATABASE")).toString(),
              QStringLiteral("S"));
}

TEST(SequenciaContabil, TipoDeUnidade)
{
    EXPECT_EQ(TipoUnidadeEntidade(QStringLiteral("FUNDO DO FUNDEF"), 5), QStringLiteral("03"));
    EXPECT_EQ(TipoUnidadeEntidade(QStringLiteral("RPPS"), 8), QStringLiteral("09"));
    EXPECT_EQ(TipoUnidadeEntidade(QStringLiteral("AUTARQUIA"), 9), QStringLiteral("08"));
    EXPECT_EQ(TipoUnidadeEntidade(QStringLiteral("X"), 12), QStringLiteral("10"));
    EXPECT_EQ(TipoUnidadeEntidade(QStringLiteral("X"), 3), QString());
    EXPECT_EQ(MesesSequencia().at(2), QStringLiteral("03 - MARÇO"));
}
