/*
 * Checks the ways Tdm and ScriptSQL write to the database, and that each is all or nothing. The
 * SalvarQuery tests queue rows in a manual-submit model on the fdCnx connection, save them, and
 * then count what was stored through BancoTeste rather than through the model. The others run
 * single statements with ExecDireto and whole scripts with ScriptSQL, which first splits the text
 * into commands.
 */
#include "bancoteste.h"
#include "erros.h"
#include "scriptsql.h"
#include <QSqlRecord>
#include <QSqlTableModel>
#include <gtest/gtest.h>

namespace {
// The model works on dm's own connection, so it must be destroyed before dm; the tests get this by
// declaring it later.
std::unique_ptr<QSqlTableModel> grupos(Tdm &dm)
{
    dm.fdCnx().abre();
    auto m = std::make_unique<QSqlTableModel>(nullptr, dm.fdCnx().db());
    // This name is what the error text of a failed save shows, as TudoOuNada expects.
    m->setObjectName(QStringLiteral("cdsGrupos"));
    m->setTable(QStringLiteral("TABEMPGRUPO"));
    // Manual submit keeps new rows in memory until SalvarQuery. With another strategy insertRecord
    // would write at once, and a duplicate key would fail before the save under test.
    m->setEditStrategy(QSqlTableModel::OnManualSubmit);
    m->select();
    return m;
}

void novoGrupo(QSqlTableModel &m, int grupo, const QString &descricao)
{
    QSqlRecord r = m.record();
    r.setValue(QStringLiteral("GRUPO"), grupo);
    r.setValue(QStringLiteral("DESCRICAO"), descricao);
    // Row -1 appends at the end. The assertion returns only from this helper, so a failure is
    // recorded but the calling test goes on.
    ASSERT_TRUE(m.insertRecord(-1, r));
}
}

TEST(SalvarQuery, SemMudancasNaoMexeNaTransacao)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    auto m = grupos(*dm);
    // Opened by the caller: with nothing pending, neither form may commit or roll back a
    // transaction it did not start.
    dm->fdCnx().iniciaTransacao();
    EXPECT_TRUE(dm->SalvarQuery(m.get()));
    EXPECT_TRUE(dm->SalvarQuery(dm->fdCnx(), {m.get()}));
    EXPECT_TRUE(dm->fdCnx().emTransacao());
    dm->fdCnx().rollback();
}

TEST(SalvarQuery, TudoOuNada)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    auto m = grupos(*dm);
    novoGrupo(*m, 2, QStringLiteral("SAÚDE"));
    EXPECT_TRUE(dm->SalvarQuery(dm->fdCnx(), {m.get()}));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = 2")).toString(), QStringLiteral("SAÚDE"));

    // A good row and a duplicate key in one save: neither stays.
    novoGrupo(*m, 3, QStringLiteral("NOVO"));
    // Group 1 already exists in the test data, so this row breaks the key while the one for group
    // 3 is valid.
    novoGrupo(*m, 1, QStringLiteral("DUPLICADO"));
    EXPECT_FALSE(dm->SalvarQuery(dm->fdCnx(), {m.get()}));
    EXPECT_FALSE(dm->fdCnx().emTransacao());
    // Groups 1 and 2: the valid row for group 3 was undone together with the duplicate.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPGRUPO")).toInt(), 2);
    EXPECT_EQ(m->rowCount(), 2); // the window shows what is stored

    // One-query form: the error names the query; silent gives false.
    novoGrupo(*m, 1, QStringLiteral("DUPLICADO"));
    try {
        // With false as the last argument the failure is thrown as ErroApp; the list form further
        // down passes true and only returns false.
        dm->SalvarQuery(m.get(), -1, false);
        FAIL();
    } catch (const ErroApp &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("cdsGrupos: cdsGrupos(1) - ApplyUpdates: Erro ao aplicar as mudanças"))) << qPrintable(e.mensagem());
    }
    // Queued anew, because a failed save also empties the model's pending rows.
    novoGrupo(*m, 1, QStringLiteral("DUPLICADO"));
    EXPECT_FALSE(dm->SalvarQuery({m.get()}, -1, true));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPGRUPO")).toInt(), 2);
}

TEST(ExecDireto, ConfirmaOuDesfaz)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    EXPECT_TRUE(dm->ExecDireto(QStringLiteral("UPDATE TABEMPGRUPO SET DESCRICAO = 'X' WHERE GRUPO = 1")));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = 1")).toString(), QStringLiteral("X"));
    // A duplicate key is reported by the return value, without an exception, and the count stays
    // at 1.
    EXPECT_FALSE(dm->ExecDireto(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (1, 'DUP')")));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPGRUPO")).toInt(), 1);
}

TEST(ScriptSQL, SeparaComandos)
{
    // Semicolons appear where they must not split: in both kinds of comment, in a string, after a
    // doubled quote, and in a procedure body while the terminator is ^.
    const QString s = QStringLiteral(
        "/* cabeçalho; com ponto e vírgula */\n"
        "CREATE TABLE A (X VARCHAR(10) DEFAULT ';');\n"
        "-- comentário; aqui\n"
        "INSERT INTO A VALUES ('it''s; ok');\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS BEGIN\n  /* dentro; */ EXIT;\nEND^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n");
    const QStringList c = ScriptSQL::separa(s);
    // Comments and the two SET TERM lines yield no command of their own, which leaves the table,
    // the insert, the procedure and the COMMIT.
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[0], QStringLiteral("CREATE TABLE A (X VARCHAR(10) DEFAULT ';')"));
    EXPECT_EQ(c[1], QStringLiteral("INSERT INTO A VALUES ('it''s; ok')"));
    EXPECT_TRUE(c[2].startsWith(QStringLiteral("CREATE PROCEDURE P AS BEGIN")));
    EXPECT_TRUE(c[2].endsWith(QStringLiteral("EXIT;\nEND")));
    EXPECT_EQ(c[3], QStringLiteral("COMMIT"));
}

TEST(ScriptSQL, ErroDesfazOLoteENumeraOComando)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    try {
        // Both commands use key 5, so the second one fails. Commands are numbered from 1, hence
        // "Erro script 2", and the first insert must be undone with it.
        ScriptSQL::executa(dm->conexao(), QStringLiteral("INSERT INTO TABEMPGRUPO VALUES (5, 'A');\nINSERT INTO TABEMPGRUPO VALUES (5, 'B');"));
        FAIL();
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Erro script 2"))) << qPrintable(e.mensagem());
    }
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPGRUPO WHERE GRUPO = 5")).toInt(), 0);
}
