// RECEITA and BAL_REC: a small revenue fixture with hand-checked records, and the demo
// municipality against the literal month-by-month computation over the suite's procedures.
#include "apoio_escritores.h"
#include "formato.h"
#include "receita.h"
#include "referencia_receita.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {
QString q(const char *utf8) { return QString::fromUtf8(utf8); }

// One entity; IPTU (with a court unit) and FPM (without), a deduction of the FPM, receipts of
// January to April with an annulment, an alteration and forecasts (a negative one included).
struct Fixture {
    // The tests on the demo municipality build BancoTeste without this false; here the expected
    // amounts rest on the rows the constructor inserts. Members are destroyed in reverse order, so
    // c, declared last, goes before the database it was opened on.
    BancoTeste b{false};
    QTemporaryDir dir;
    std::unique_ptr<Conexao> c;

    Fixture()
    {
        // Slip 1 is IPTU with a budget of 1000. Slip 2 is FPM with 5000 plus an alteration of 100,
        // so 5100 updated. Slip 3 is the deduction of that FPM, budgeted at -1000 in
        // RECORC_DEDUCOES instead of RECORC. Slip 4 has the IPTU code too but belongs to entity 2,
        // so its 777 and 99 show up in a total if the entity filter fails. Changing an amount here
        // changes the expected records of several tests below.
        const char *const sql[] = {
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', 1)",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'OUTRA', 5)",
            "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1000.00.0.0.00.00.00.00', 'RECEITAS CORRENTES', 'S', 1)",
            "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1100.00.0.0.00.00.00.00', 'IMPOSTOS', 'S', 2)",
            "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1112.50.0.0.00.00.00.00', 'IPTU', 'S', 5)",
            "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1112.50.0.1.00.00.00.00', 'IPTU PRINCIPAL', 'A', 7)",
            "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1112.50.0.2.00.00.00.00', 'IPTU MULTAS', 'A', 7)",
            "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1700.00.0.0.00.00.00.00', 'TRANSFERÊNCIAS CORRENTES', 'S', 2)",
            "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1711.51.1.1.00.00.00.00', 'FPM', 'A', 7)",
            "INSERT INTO RECTAB (CODRE, NOMRE, TIPO, NIVEL) VALUES ('1900.00.0.0.00.00.00.00', 'OUTRAS RECEITAS', 'S', 2)",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE, FONCODIGO, FONRO) VALUES (1, 1, '1112.50.0.1.00.00.00.00', '0201', '1500', '1001')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE, FONCODIGO, FONRO) VALUES (2, 1, '1711.51.1.1.00.00.00.00', NULL, '1500', NULL)",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE, FONCODIGO, FONRO) VALUES (3, 1, '91711.51.1.1.00.00.00.00', '0201', '1500', '1001')",
            "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE, FONCODIGO, FONRO) VALUES (4, 2, '1112.50.0.1.00.00.00.00', '0909', '1700', '0000')",
            "INSERT INTO RECORC (FICHA, TOTOR) VALUES (1, 1000)",
            "INSERT INTO RECORC (FICHA, TOTOR) VALUES (2, 5000)",
            "INSERT INTO RECORC (FICHA, TOTOR) VALUES (4, 777)",
            "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, COD_TCE, CODRE_REF, VALOR) "
            "VALUES (3, '1711.51.1.1.00.00.00.00', '91711.51.1.1.00.00.00.00', '95', -1000)",
            "INSERT INTO RECEIT (NLANC, FICHA, DTREC, DTLAN, VAREC) VALUES (1, 1, '2024-01-10', '2024-01-10', 300)",
            "INSERT INTO RECEIT (NLANC, FICHA, DTREC, DTLAN, VAREC) VALUES (2, 1, '2024-02-10', '2024-02-10', -500)",
            "INSERT INTO RECEIT (NLANC, FICHA, DTREC, DTLAN, VAREC) VALUES (3, 1, '2024-04-10', '2024-04-10', 700)",
            "INSERT INTO RECEIT (NLANC, FICHA, DTREC, DTLAN, VAREC) VALUES (4, 2, '2024-03-05', '2024-03-05', 2000)",
            "INSERT INTO RECEIT (NLANC, FICHA, DTREC, DTLAN, VAREC) VALUES (5, 3, '2024-03-05', '2024-03-05', -400)",
            "INSERT INTO RECEIT (NLANC, FICHA, DTREC, DTLAN, VAREC) VALUES (6, 4, '2024-01-05', '2024-01-05', 99)",
            "INSERT INTO RECALP (FICHA, DTLAN, VALOR) VALUES (2, '2024-02-01', 100)",
            "INSERT INTO PREREC (FICHARECORC, MES, TIPO, TOTAL) VALUES (1, 1, 'I', 100)",
            "INSERT INTO PREREC (FICHARECORC, MES, TIPO, TOTAL) VALUES (1, 2, 'I', 100)",
            "INSERT INTO PREREC (FICHARECORC, MES, TIPO, TOTAL) VALUES (2, 3, 'I', 450)",
            "INSERT INTO PREREC (FICHARECORC, MES, TIPO, TOTAL) VALUES (2, 3, 'A', 50)",
            "INSERT INTO PREREC (FICHARECORC, MES, TIPO, TOTAL) VALUES (3, 1, 'I', 80)",
            "INSERT INTO PREREC (FICHARECORC, MES, TIPO, TOTAL) VALUES (3, 2, 'A', -20)",
        };
        // Runs in array order: entities and plan first, then slips, then the amounts that point to
        // them. The conversion is from UTF-8 because some names in the plan carry accents.
        for (const char *s : sql) b.executa(QString::fromUtf8(s));
        c = conexaoTeste(b);
    }
    // Selects entity 1 alone. With the default month, March, the April receipt of 700 on slip 1
    // falls outside the period and must not be reported.
    ContextoPAD ctx(int mes = 3) { return contextoTeste(dir.path(), {1}, mes); }
};

// Builds an expected RECEITA record: code 20, unit 4, twelve months of 13, six bimesters of 12,
// reference 3, eight fixed zeros, source 4 and complement 4, which makes 271 characters. The
// caller passes amounts already padded and signed, in hundredths, so 300.00 is 0000000030000.
QString receita(const char *codigo, const char *unidade, const QStringList &meses, const QStringList &bimestres, const char *ref,
                const char *fonte, const char *complemento)
{
    // Months and bimesters left out (or empty) are zeros.
    QString r = NUMERICOTCE(q(codigo), 20) + q(unidade);
    // QStringList::value gives an empty string past the end of the list, so a short list such as
    // {jan, fev} is filled up with zero months.
    for (int i = 0; i < 12; ++i) r += meses.value(i).isEmpty() ? QString(13, u'0') : meses.value(i);
    // The filler has no sign. Deduction records must therefore pass all six bimesters themselves,
    // because an empty forecast there is written as "-00000000000".
    for (int i = 0; i < 6; ++i) r += bimestres.value(i).isEmpty() ? QString(12, u'0') : bimestres.value(i);
    return r + q(ref) + q("00000000") + q(fonte) + q(complemento);
}
}

TEST(RegrasReceita, CodigosPorNivelEReferencias)
{
    // Each level keeps the digits down to its own position and zeroes the rest, leaving the dots
    // in place. The sixth position of this code is already 0, so levels 5 and 6 give the same
    // result.
    const QString c = q("1112.50.0.1.02.03.04.05");
    const struct { int nivel; const char *codigo; } casos[] = {
        {1, "1000.00.0.0.00.00.00.00"}, {2, "1100.00.0.0.00.00.00.00"}, {3, "1110.00.0.0.00.00.00.00"},
        {4, "1112.00.0.0.00.00.00.00"}, {5, "1112.50.0.0.00.00.00.00"}, {6, "1112.50.0.0.00.00.00.00"},
        {7, "1112.50.0.1.00.00.00.00"}, {8, "1112.50.0.1.02.00.00.00"}, {9, "1112.50.0.1.02.03.00.00"},
        {10, "1112.50.0.1.02.03.04.00"}, {11, "1112.50.0.1.02.03.04.05"},
    };
    for (const auto &k : casos) EXPECT_EQ(CodigoReceitaNivel(c, k.nivel), q(k.codigo)) << k.nivel;
    // A null level yields an empty code, not the full code and not a code of zeros.
    EXPECT_TRUE(CodigoReceitaNivel(c, QVariant()).isEmpty());

    // The match is on the beginning of the type: "9211" counts as 92 and gives 102. Reference 109
    // needs the three digits 991, since a bare 99 falls to "000", as do 94 and an empty type.
    const struct { const char *tipo, *ref; } refs[] = {{"91", "101"}, {"9211", "102"}, {"93", "103"}, {"95", "105"}, {"96", "106"},
                                                       {"98", "108"}, {"991", "109"}, {"99", "000"}, {"94", "000"}, {"", "000"}};
    for (const auto &r : refs) EXPECT_EQ(ReferenciaDeducao(q(r.tipo)), q(r.ref)) << r.tipo;
}

TEST(Receita, MesesAteOFimDoPeriodoPrevisoesEDeducoes)
{
    Fixture f;
    ContextoPAD ctx = f.ctx(3);
    const ArquivoLido a = escreve(*f.c, ctx, QStringLiteral("RECEITA"));
    // January is the receipt of 300.00 and February the annulment of -500.00, both from slip 1.
    // March is the 2000.00 of slip 2. A negative amount gives its first position to the sign and
    // keeps the width of 13.
    const QString jan = q("0000000030000"), fev = q("-000000050000"), mar = q("0000000200000");
    // The forecast joins the initial 80 of January and the alteration of -20 of February on slip
    // 3: 60.00, written in 12 positions with the sign in front.
    const QString ded = q("-000000040000"), prevDed = q("-00000006000");
    // Parents add up the slips below them, so 1000 has the months of both IPTU and FPM, while 1100
    // and 1700 have one each. The second bimester of 500.00 is the initial 450 plus the alteration
    // of 50. Synthetic records carry zeros for unit, source and complement. The comparison covers
    // the order of the records too, with deductions after the revenues.
    const QStringList esperado = {
        receita("1000.00.0.0.00.00.00.00", "0000", {jan, fev, mar}, {q("000000020000"), q("000000050000")}, "000", "0000", "0000"),
        receita("1100.00.0.0.00.00.00.00", "0000", {jan, fev}, {q("000000020000")}, "000", "0000", "0000"),
        receita("1112.50.0.0.00.00.00.00", "0000", {jan, fev}, {q("000000020000")}, "000", "0000", "0000"),
        receita("1112.50.0.1.00.00.00.00", "0201", {jan, fev}, {q("000000020000")}, "000", "1500", "1001"),
        receita("1700.00.0.0.00.00.00.00", "0000", {{}, {}, mar}, {{}, q("000000050000")}, "000", "0000", "0000"),
        receita("1711.51.1.1.00.00.00.00", "0000", {{}, {}, mar}, {{}, q("000000050000")}, "000", "1500", "0000"),
        // Deductions: the forecast always carries "-", whatever its sign.
        receita("90000.00.0.0.00.00.00.00", "0000", {{}, {}, ded}, {prevDed, q("-00000000000"), q("-00000000000"),
                 q("-00000000000"), q("-00000000000"), q("-00000000000")}, "000", "0000", "0000"),
        receita("91000.00.0.0.00.00.00.00", "0000", {{}, {}, ded}, {prevDed, q("-00000000000"), q("-00000000000"),
                 q("-00000000000"), q("-00000000000"), q("-00000000000")}, "000", "0000", "0000"),
        receita("91700.00.0.0.00.00.00.00", "0000", {{}, {}, ded}, {prevDed, q("-00000000000"), q("-00000000000"),
                 q("-00000000000"), q("-00000000000"), q("-00000000000")}, "000", "0000", "0000"),
        receita("91711.51.1.1.00.00.00.00", "0201", {{}, {}, ded}, {prevDed, q("-00000000000"), q("-00000000000"),
                 q("-00000000000"), q("-00000000000"), q("-00000000000")}, "105", "1500", "1001"),
    };
    EXPECT_EQ(a.detalhes(), esperado);
    for (const QString &r : a.detalhes()) EXPECT_EQ(r.size(), 271);

    // The analytic revenue without a court unit is logged once; its synthetic parents are not.
    ASSERT_EQ(ctx.erros.entradas().size(), 1);
    EXPECT_EQ(ctx.erros.entradas()[0].SEQ, q("REC_01"));
    EXPECT_EQ(ctx.erros.entradas()[0].TIPO, q("RECEITA"));
    EXPECT_EQ(ctx.erros.entradas()[0].ID, q(" RECEITA: 1711.51.1.1.00.00.00.00"));
    EXPECT_EQ(ctx.erros.entradas()[0].ERRO, q("Receita sem vinculo TCE"));

    // April brings its own receipt in its month.
    ctx = f.ctx(4);
    const ArquivoLido abril = escreve(*f.c, ctx, QStringLiteral("RECEITA"));
    const QStringList iptu = abril.com(1, NUMERICOTCE(q("1112.50.0.1.00.00.00.00"), 20));
    ASSERT_EQ(iptu.size(), 1);
    // Columns count from 1 and both ends are included. Months start after the 24 characters of
    // code and unit, so April, the fourth, spans columns 64 to 76.
    EXPECT_EQ(campoEm(iptu[0], 25 + 3 * 13, 24 + 4 * 13), q("0000000070000"));
}

TEST(Receita, CodigoSemMovimentoNaoApareceMasOrcamentoBasta)
{
    Fixture f;
    // A revenue with a budget and nothing else appears; one without anything does not.
    f.b.executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO_TCE, FONCODIGO, FONRO) VALUES (5, 1, '1112.50.0.2.00.00.00.00', '0201', '1500', '1001')"));
    ContextoPAD ctx = f.ctx(3);
    // The slip exists in RECDIS but has no budget, receipt or forecast yet, so no record may start
    // with its code.
    EXPECT_TRUE(escreve(*f.c, ctx, QStringLiteral("RECEITA")).com(1, NUMERICOTCE(q("1112.50.0.2.00.00.00.00"), 20)).isEmpty());
    f.b.executa(QStringLiteral("INSERT INTO RECORC (FICHA, TOTOR) VALUES (5, 10)"));
    EXPECT_EQ(escreve(*f.c, ctx, QStringLiteral("RECEITA")).com(1, NUMERICOTCE(q("1112.50.0.2.00.00.00.00"), 20)).size(), 1);
}

TEST(BalRec, ArvoreDoPlanoEDeducoes)
{
    Fixture f;
    ContextoPAD ctx = f.ctx(3);
    const ArquivoLido a = escreve(*f.c, ctx, QStringLiteral("BAL_REC"));
    // Builds an expected BAL_REC record: budget in columns 25 to 37, realised 38 to 50, four
    // zeros, name 55 to 224, type 225, level 226 to 227, reference 228 to 230, updated budget 231
    // to 243, four zeros, source and complement. The column numbers passed to campoEm in the tests
    // below rely on this layout.
    auto linha = [](const char *codigo, const char *unidade, const char *orcada, const char *realizada, const char *nome,
                    const char *tipo, const char *nivel, const char *ref, const char *atualizada, const char *fonte,
                    const char *complemento) {
        return NUMERICOTCE(q(codigo), 20) + q(unidade) + q(orcada) + q(realizada) + q("0000") + CompletaBrancos(170, q(nome)) +
               q(tipo) + q(nivel) + q(ref) + q(atualizada) + q("0000") + q(fonte) + q(complemento);
    };
    // At the top, the budget is 1000 + 5000 = 6000.00, the updated budget 6100.00 with the
    // alteration, and the realised amount 300 - 500 + 2000 = 1800.00. Deductions hang from their
    // own total, 90000, so each one sits a level deeper than the revenue it mirrors: FPM is level
    // 07 as revenue and 08 as deduction.
    const QStringList esperado = {
        linha("1000.00.0.0.00.00.00.00", "0000", "0000000600000", "0000000180000", "RECEITAS CORRENTES", "S", "01", "000",
              "0000000610000", "0000", "0000"),
        linha("1100.00.0.0.00.00.00.00", "0000", "0000000100000", "-000000020000", "IMPOSTOS", "S", "02", "000", "0000000100000",
              "0000", "0000"),
        linha("1112.50.0.0.00.00.00.00", "0000", "0000000100000", "-000000020000", "IPTU", "S", "05", "000", "0000000100000",
              "0000", "0000"),
        // The unit, source and complement of the first slip of the code, whatever its entity.
        linha("1112.50.0.1.00.00.00.00", "0201", "0000000100000", "-000000020000", "IPTU PRINCIPAL", "A", "07", "000",
              "0000000100000", "1500", "1001"),
        linha("1700.00.0.0.00.00.00.00", "0000", "0000000500000", "0000000200000", "TRANSFERÊNCIAS CORRENTES", "S", "02", "000",
              "0000000510000", "0000", "0000"),
        linha("1711.51.1.1.00.00.00.00", "0000", "0000000500000", "0000000200000", "FPM", "A", "07", "000", "0000000510000",
              "1500", "0000"),
        linha("90000.00.0.0.00.00.00.00", "0000", "-000000100000", "-000000040000", "(R) DEDUCOES DA RECEITA", "S", "01", "000",
              "-000000100000", "0000", "0000"),
        linha("91000.00.0.0.00.00.00.00", "0000", "-000000100000", "-000000040000", "RECEITAS CORRENTES", "S", "02", "000",
              "-000000100000", "0000", "0000"),
        linha("91700.00.0.0.00.00.00.00", "0000", "-000000100000", "-000000040000", "TRANSFERÊNCIAS CORRENTES", "S", "03", "000",
              "-000000100000", "0000", "0000"),
        linha("91711.51.1.1.00.00.00.00", "0201", "-000000100000", "-000000040000", "FPM", "A", "08", "105", "-000000100000",
              "1500", "1001"),
    };
    EXPECT_EQ(a.detalhes(), esperado);
    // Names are written as they are: CP-1252 bytes on disk.
    EXPECT_TRUE(a.bytes.contains(QByteArray("TRANSFER\xCA" "NCIAS CORRENTES")));
}

TEST(BalRec, ContaSoComPrevisaoEhEscritaESemDeducoesNaoHaTotal)
{
    Fixture f;
    // These three deletes take away every amount of the deduction but leave slip 3 in RECDIS, so
    // the test also shows that a deduction slip alone does not bring the 90000 total into the
    // file.
    f.b.executa(QStringLiteral("DELETE FROM RECEIT WHERE FICHA = 3"));
    f.b.executa(QStringLiteral("DELETE FROM PREREC WHERE FICHARECORC = 3"));
    f.b.executa(QStringLiteral("DELETE FROM RECORC_DEDUCOES"));
    f.b.executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (9, 1, '1900.00.0.0.00.00.00.00')"));
    f.b.executa(QStringLiteral("INSERT INTO RECORC (FICHA, TOTOR) VALUES (9, 0)"));
    // The forecast is for May, after the period of March, and the budget is an explicit 0. The
    // account is still written, with nothing but zeros in its amounts.
    f.b.executa(QStringLiteral("INSERT INTO PREREC (FICHARECORC, MES, TIPO, TOTAL) VALUES (9, 5, 'I', 1)"));
    ContextoPAD ctx = f.ctx(3);
    const ArquivoLido a = escreve(*f.c, ctx, QStringLiteral("BAL_REC"));
    const QStringList outras = a.com(1, NUMERICOTCE(q("1900.00.0.0.00.00.00.00"), 20));
    ASSERT_EQ(outras.size(), 1);
    // Columns 25 to 50 are budget and realised together, 13 + 13 = 26 zeros.
    EXPECT_EQ(campoEm(outras[0], 25, 50), QString(26, u'0'));
    // A revenue code has 16 digits and is padded with four zeros to 20. A deduction has 17, so it
    // gets three zeros and then its 9. The prefix 0009 therefore finds any deduction, the total
    // included.
    EXPECT_TRUE(a.com(1, q("0009")).isEmpty());
    // The six revenue records of the fixture plus 1900.
    EXPECT_EQ(a.detalhes().size(), 7);
}

// The demo municipality: the writers give, byte for byte, the records of the literal
// computation over the procedures (twelve month queries, one sub-query per amount).
TEST(ReceitaReferencia, MesmosRegistrosQueAsProcedures)
{
    BancoTeste b;
    QTemporaryDir dir;
    auto c = conexaoTeste(b);
    struct Caso { QList<int> empresas; int mes; bool grupo; };
    // Covers a partial period and a full year, for single entities and for four entities with the
    // group flag on.
    const Caso casos[] = {{{1}, 3, false}, {{1}, 12, false}, {{3}, 6, false}, {{1, 2, 3, 4}, 3, true}, {{1, 2, 3, 4}, 12, true}};
    for (const Caso &k : casos) {
        ContextoPAD ctx = contextoTeste(dir.path(), k.empresas, k.mes, k.grupo);
        const ArquivoLido rec = escreve(*c, ctx, QStringLiteral("RECEITA"));
        // The reference computation of RECEITA gets a context of its own with the same parameters,
        // separate from the one the writer has just used.
        ContextoPAD ref = contextoTeste(dir.path(), k.empresas, k.mes, k.grupo);
        EXPECT_EQ(rec.detalhes(), RECEITA_referencia(*c, ref)) << k.mes;
        // Two empty lists would compare equal, so a minimum size is required as well.
        EXPECT_GT(rec.detalhes().size(), 5);
        const ArquivoLido bal = escreve(*c, ctx, QStringLiteral("BAL_REC"));
        EXPECT_EQ(bal.detalhes(), BAL_REC_referencia(*c, ctx)) << k.mes;
        EXPECT_GT(bal.detalhes().size(), 5);
    }
}

namespace {
// The suite's procedure `nome` with a body of our own (the parameter and result lists as the
// suite scripts declare them).
QString procedimentoComCorpo(const char *nome, const char *corpo)
{
    QFile f(QStringLiteral(VOLMA_SOURCE_DIR "/db/suite/12_receita.sql"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString s = QString::fromUtf8(f.readAll());
    // The blank and parenthesis after the name matter: without them, RECEITA_NIVEL would also
    // match RECEITA_NIVEL_DEDUCOES_TCE.
    const QString inicio = QStringLiteral("CREATE PROCEDURE %1 (").arg(QString::fromLatin1(nome));
    const qsizetype i = s.indexOf(inicio);
    // The header ends at the first line holding only AS after the CREATE. The search expects plain
    // LF line ends and that exact spelling in the script; otherwise the result is an empty string.
    const qsizetype j = s.indexOf(QStringLiteral("\nAS\n"), i);
    if (i < 0 || j < 0) return {};
    // Skips the six letters of CREATE and puts ALTER in their place, so the declared parameters
    // and results stay as the script has them and only the body changes.
    return QStringLiteral("ALTER") + s.mid(i + 6, j - i - 6) + QStringLiteral("\nAS\n") + QString::fromLatin1(corpo);
}
}

// The amounts are the suite's: with procedures that answer something no table holds, the files
// carry what the procedures answer.
TEST(Receita, ValoresVemDasProceduresDaSuite)
{
    Fixture f;
    // The month amount is 1000 plus the slip number, so each slip can be told apart. The body
    // ignores its parameters and also answers slip 4 of entity 2 with 1004. The expected 1001.00
    // for IPTU is thus slip 1 alone.
    const QString receitaNivel = procedimentoComCorpo(
        "RECEITA_NIVEL",
        "BEGIN FOR SELECT FICHA, TRIM(CODRE) FROM RECDIS WHERE CODRE NOT STARTING WITH '9' INTO :FICHA, :N11 DO BEGIN "
        "MES = 1000 + FICHA; MES_SEM_ANU = MES; ANTERIOR = 0; ATUAL = MES; ORCADA_INICIAL = 7; ORCADA_ATUAL = 8; "
        "PREV_INICIAL_JAN = 1; PREV_ALT_FEV = 2; SUSPEND; END END");
    // Only levels 1 and 7 are filled. For slip 3, N1 becomes 91000 followed by zeros: the leading
    // 9 is taken off before the level is computed and put back afterwards. Realised, budget and
    // updated amounts all differ, so a swap between fields would show.
    const QString deducoes = procedimentoComCorpo(
        "RECEITA_NIVEL_DEDUCOES_TCE",
        "BEGIN FOR SELECT D.FICHA, '9' || TRIM(X.CODRE) FROM RECORC_DEDUCOES X JOIN RECDIS D ON D.FICHA = X.FICHA "
        "INTO :FICHA, :N11 DO BEGIN "
        "N1 = '9' || RECEITA_COD_NIVEL(SUBSTRING(N11 FROM 2), 1); NOME1 = 'PRIMEIRO NIVEL'; N7 = N11; NOME7 = 'DEDUCAO DO FPM'; "
        "CODRE_REF = '95'; MES = -333; ANTERIOR = 0; ATUAL = -333; ORCADA_INICIAL = -444; ORCADA_ATUAL = -555; "
        "SUSPEND; END END");
    // An empty string means the script or the procedure header was not found; stop before sending
    // it to the database.
    ASSERT_FALSE(receitaNivel.isEmpty());
    ASSERT_FALSE(deducoes.isEmpty());
    f.b.executa(receitaNivel);
    f.b.executa(deducoes);
    // Replaces the fixture's connection with one opened after the procedures were altered, so the
    // writers run against the new bodies.
    f.c = conexaoTeste(f.b);

    ContextoPAD ctx = f.ctx(2);
    const ArquivoLido r = escreve(*f.c, ctx, QStringLiteral("RECEITA"));
    // Every month, in the period or not, carries what the procedure answered for its range.
    const QString iptu = q("0000000100100"), forecast = q("000000000300");
    QStringList meses;
    for (int m = 0; m < 12; ++m) meses << iptu;
    EXPECT_EQ(r.com(1, NUMERICOTCE(q("1112.50.0.1.00.00.00.00"), 20)),
              QStringList{receita("1112.50.0.1.00.00.00.00", "0201", meses, {forecast}, "000", "1500", "1001")});

    const ArquivoLido b = escreve(*f.c, ctx, QStringLiteral("BAL_REC"));
    const QStringList total = b.com(1, NUMERICOTCE(q("90000.00.0.0.00.00.00.00"), 20));
    ASSERT_EQ(total.size(), 1);
    // The procedure answers a single deduction slip, so the total equals its amounts: -444.00
    // budgeted, -333.00 realised and -555.00 updated, none of which any table holds.
    EXPECT_EQ(campoEm(total[0], 25, 37), q("-000000044400")); // budget
    EXPECT_EQ(campoEm(total[0], 38, 50), q("-000000033300")); // realised
    EXPECT_EQ(campoEm(total[0], 231, 243), q("-000000055500")); // updated
    // The deduction at the levels the procedure names, with the procedure's names.
    const QStringList fpm = b.com(1, NUMERICOTCE(q("91711.51.1.1.00.00.00.00"), 20));
    ASSERT_EQ(fpm.size(), 1);
    EXPECT_EQ(campoEm(fpm[0], 55, 224).trimmed(), q("DEDUCAO DO FPM"));
    // The procedure's CODRE_REF of 95 becomes reference 105.
    EXPECT_EQ(campoEm(fpm[0], 228, 230), q("105"));
    const QStringList nivel1 = b.com(1, NUMERICOTCE(q("91000.00.0.0.00.00.00.00"), 20));
    ASSERT_EQ(nivel1.size(), 1);
    EXPECT_EQ(campoEm(nivel1[0], 55, 224).trimmed(), q("PRIMEIRO NIVEL"));
}
