// EMPENHO, LIQUIDAC and PAGAMENT against the demo municipality and small fixtures.
#include "apoio_escritores.h"
#include "execucao.h"
#include "erros.h"
#include "formato.h"
#include <gtest/gtest.h>

namespace {
QString q(const char *utf8) { return QString::fromUtf8(utf8); }
// Expected records are built from pieces like these, so each piece must have the exact width of
// its field; one character too few moves everything after it.
QString brancos(int n) { return QString(n, u' '); }
QString zeros(int n) { return QString(n, u'0'); }

// Gives each test its own database, folder and connection, so rows inserted or changed by one test
// do not reach the next. Member order matters: c is initialised from b, so b must be declared
// first, and destruction in reverse order drops the connection before the database.
struct Demo {
    BancoTeste b;
    QTemporaryDir dir;
    std::unique_ptr<Conexao> c = conexaoTeste(b);
    // Contexts made from one Demo share its output folder, so writing a register again for the
    // same entities and month goes to the same place.
    ContextoPAD ctx(QList<int> empresas, int mes, bool grupo = false) { return contextoTeste(dir.path(), empresas, mes, grupo); }
};
}

// ---- Pure rules ---------------------------------------------------------------------------

TEST(RegrasExecucao, TabelaDeLegislacao)
{
    // Pins the size of the table, since the cases below sample only a few keys. Adding or removing
    // a key means changing this number too.
    EXPECT_EQ(QuantidadeChavesLegislacao(), 150);
    const struct { const char *chave; const char *codigo; } casos[] = {
        {"A24II(Art. 24, inc. II, da Lei nº 8.666/93)", "01"},
        {"A24III(Art. 24, inc. III, da Lei n° 8.666/93)", "01"}, // degree sign, as stored
        {"Art. 24, inciso XXIX, Lei 8.666/93", "01"},
        {"LF13019(Lei Federal n° 13.019/14)", "03"},
        {"A29XV(Art. 29, inc.XV, da Lei n° 13.303/2016)", "06"},
        {"Chamada Publica - Lei Federal 11.947/2009", "06"},
        {"14628A4\tArt. 4º da Lei 14.628/23)", "06"},
        {"14628A4 \t Art. 4º da Lei 14.628/23)", "06"},
        {"A75IVB(Art. 75, inc. IV, alínea \"b\" da Lei n° 14.133/21 )", "08"},
        {"Art. 75, inciso \"iv\", alínea \"I\", Lei 14.133/2021", "08"},
        // Exact equality only: another blank, letter case or a missing key give nothing.
        {"A75IVB(Art. 75, inc. IV, alínea \"b\" da Lei n° 14.133/21)", ""},
        {"a24ii(Art. 24, inc. II, da Lei nº 8.666/93)", ""},
        {"Lei Municipal nº 1.234/2010", ""},
        {"", ""},
    };
    // Keys are compared as stored, oddities included: the degree sign, the TAB and the blank
    // before a closing parenthesis are part of the key. Normalising them in the lookup would break
    // the cases that expect an empty code.
    for (const auto &c : casos) EXPECT_EQ(LEGISLACAONUM(q(c.chave)), q(c.codigo)) << c.chave;
}

TEST(RegrasExecucao, ClasseModalidadeEHistorico)
{
    const struct { const char *rubrica; char classe; } classes[] = {
        {"31900415000000", 'O'}, {"31901301000000", 'O'}, {"31909401000000", 'I'}, {"31901101000000", 'F'},
        {"33903972000000", 'I'}, {"33903941000000", 'I'}, {"33901414000000", 'I'}, {"33903901000000", 'X'},
        {"33501301000000", 'O'}, {"44905191000000", 'X'}, {"", 'X'},
    };
    for (const auto &c : classes) EXPECT_EQ(ClasseDespesa(q(c.rubrica)), QChar(c.classe)) << c.rubrica;

    EXPECT_EQ(ModalidadePorEspecie(1, {}), q("CHP"));
    EXPECT_EQ(ModalidadePorEspecie(8, {}), q("PRE"));
    EXPECT_EQ(ModalidadePorEspecie(22, {}), q("DPV"));
    EXPECT_EQ(ModalidadePorEspecie(23, {}), q("NSA"));
    // The text counts only when the species is null, and then it must carry the article:
    // "DISPENSA" alone gives NSA. With species 3 present, the same text is ignored and the result
    // is CNS.
    EXPECT_EQ(ModalidadePorEspecie(QVariant(), q("DISPENSA (ART. 24)")), q("DPV"));
    EXPECT_EQ(ModalidadePorEspecie(QVariant(), q("DISPENSA")), q("NSA"));
    EXPECT_EQ(ModalidadePorEspecie(3, q("DISPENSA (ART. 24)")), q("CNS"));

    // The 14 letters of the default text and 386 blanks make the 400 positions of the history
    // field. Text holding nothing but line breaks and tabs counts as missing too, as the next
    // check shows.
    EXPECT_EQ(HistoricoPAD(QVariant()), q("NADA INFORMADO") + brancos(386));
    EXPECT_EQ(HistoricoPAD(q("\r\n\t")), q("NADA INFORMADO") + brancos(386));
    // Four blanks left by the cleaning become two, in one pass.
    EXPECT_EQ(HistoricoPAD(q("Linha 1\r\nlinha-2 / \"fim\"")).trimmed(), q("LINHA 1 LINHA2  FIM"));
    // Longer text is cut at 400, not refused, and letters are turned to upper case.
    EXPECT_EQ(HistoricoPAD(QString(500, u'a')), QString(400, u'A'));

    // Three zeros, the four-digit year and the number in six digits: 000 2024 000087, 13
    // positions. The entity is ignored while the last argument is false.
    EXPECT_EQ(NumeroEmpenhoPAD(q("2024"), 87, 1, false), q("0002024000087"));
    // With the entity included there are 14 positions: 000, 2024, entity 12 and the last five
    // digits of the number, 34567. That the result ends in 1234567 is a coincidence of these
    // values; number 123456 of entity 12 ends in 1223456.
    EXPECT_EQ(NumeroEmpenhoPAD(q("2024"), 1234567, 12, true), q("00020241234567"));
    // A two-digit year would shorten the number and shift the rest of the record, so it is an
    // error instead of being padded.
    EXPECT_THROW(NumeroEmpenhoPAD(q("24"), 87, 1, false), ErroApp);
    // A blank year is taken from the date; a year that is filled in wins over the date, even when
    // the two differ, as in the next check.
    EXPECT_EQ(AnoEmpenho(q(" "), QDate(2023, 5, 1)), q("2023"));
    EXPECT_EQ(AnoEmpenho(q("2021"), QDate(2024, 5, 1)), q("2021"));
}

// ---- EMPENHO ------------------------------------------------------------------------------

TEST(Empenho, RestosDe2022UsamClassificacaoAnteriorEFontes)
{
    Demo d;
    ContextoPAD ctx = d.ctx({1}, 3);
    const ArquivoLido a = escreve(*d.c, ctx, QStringLiteral("EMPENHO"));
    const QStringList r = a.com(45, q("0002022000870"));
    ASSERT_EQ(r.size(), 1);
    // The pieces add up to 737 positions: classification in 1-36, resource uses in 37-44,
    // commitment number in 45-57, date in 58-65, and 13 digits of amount with the sign last in
    // 66-79. The history takes 305-704. Comparing the whole record catches a shifted field that
    // checks of single positions could miss.
    const QString esperado = q("03") + q("01") + q("12") + q("365") + q("0011") + q("000") + q("02011") +
                             q("033903007000000") + q("0020") + q("0001") + q("0002022000870") + q("02012024") +
                             q("0000001800000+") + q("0000000002") + brancos(165) + q("000") + brancos(2) + q("N") +
                             brancos(20) + zeros(20) + zeros(4) +
                             CompletaBrancos(400, q("RESTOS A PAGAR MATERIAL ESCOLAR DE 2022")) + q("NSA") + q("00") +
                             q("X") + q("X") + zeros(14) + q("0000") + q("1550") + q("1070");
    EXPECT_EQ(r[0], esperado);

    // From 2023 on the resource uses and the bound complement are zeros, whatever the rows hold.
    const QStringList r23 = a.com(45, q("0002023001210"));
    ASSERT_EQ(r23.size(), 1);
    EXPECT_EQ(campoEm(r23[0], 37, 44), q("00000000"));
    // Three fields of four: 0000, then 1540 and 1070. The 2022 record has 1550 in the middle one,
    // and its resource uses in 37-44 are filled.
    EXPECT_EQ(campoEm(r23[0], 726, 737), q("000015401070"));
}

TEST(Empenho, LinhasIncluidasEExcluidasNoPeriodo)
{
    Demo d;
    ContextoPAD ctx = d.ctx({1}, 3);
    ArquivoLido a = escreve(*d.c, ctx, QStringLiteral("EMPENHO"));
    // The checks below read fixed positions, so they mean something only if every record has the
    // full length. ASSERT stops here instead of reporting a series of misplaced fields.
    for (const QString &r : a.detalhes()) ASSERT_EQ(r.size(), 737);

    // Commitment 2: the original and its annulment; the reinforcement is left out.
    const QStringList dois = a.com(45, q("0002024000002"));
    ASSERT_EQ(dois.size(), 2);
    // Order counts: the original comes before its annulment. The digits hold the absolute amount
    // and the last position the sign, so the annulment shows 50050 followed by a minus.
    EXPECT_EQ(campoEm(dois[0], 66, 79), q("0000001250050+"));
    EXPECT_EQ(campoEm(dois[1], 66, 79), q("0000000050050-"));
    // Both carry the description of the first row of the number.
    EXPECT_EQ(campoEm(dois[1], 305, 704).trimmed(),
              q("AQUISICAO DE MATERIAL DE EXPEDIENTE: PAPEL A4, CANETAS E GRAMPEADORES CONTRATO Nº 1 2024"));
    EXPECT_EQ(campoEm(dois[0], 255, 257), q("000")); // peculiar characteristic 501
    // Two zeros fill the field to 15 positions: 00, 339039, 16 and the sub-item 01001, written
    // without its point.
    EXPECT_EQ(campoEm(dois[0], 22, 36), q("003390391601001"));

    EXPECT_TRUE(a.com(45, q("0002024000009")).isEmpty()); // zero amount
    EXPECT_TRUE(a.com(45, q("0002024000008")).isEmpty()); // extra-budgetary on another account
    EXPECT_EQ(a.com(45, q("0002024000007")).size(), 1);   // extra-budgetary on a 3211 account
    EXPECT_TRUE(a.com(45, q("0002024000010")).isEmpty()); // December
    // Only the city hall's commitments.
    EXPECT_TRUE(a.com(45, q("0002024000001")).size() == 1);

    // Same data with the month moved to 12: commitment 10 now falls within the period, so its
    // absence above comes from the date and not from some other filter.
    ctx = d.ctx({1}, 12);
    a = escreve(*d.c, ctx, QStringLiteral("EMPENHO"));
    EXPECT_EQ(a.com(45, q("0002024000010")).size(), 1);
}

TEST(Empenho, LicitacaoModalidadeBaseLegalEClasse)
{
    Demo d;
    ContextoPAD ctx = d.ctx({1, 2, 3, 4}, 3, true);
    const ArquivoLido a = escreve(*d.c, ctx, QStringLiteral("EMPENHO"));
    // The health fund's commitments are those of organ 04.
    auto um = [&](const char *numero, const char *orgao) {
        // In group mode several entities can have a commitment with the same number, so the organ
        // in positions 1-2 tells them apart. When nothing matches the result is an empty string,
        // which the loop below refuses before reading any field.
        for (const QString &r : a.com(45, q(numero)))
            if (campoEm(r, 1, 2) == q(orgao)) return r;
        return QString();
    };
    // Expected fields of one commitment. The tender is a 20-digit number followed by a four-digit
    // year, so 7 of 2024 ends in 00072024. The last member is a flag and 14 digits of CNPJ: S with
    // the CNPJ for a shared tender, N for one that is not shared, X when there is no tender.
    struct Caso { const char *numero, *orgao, *licitacao, *modalidade, *lei, *classe, *compartilhada; };
    const Caso casos[] = {
        // tender of the register: number and year; court kind; 8.666 basis
        {"0002024000004", "05", "000000000000000000072024", "PCE", "01", "X", "N00000000000000"},
        // direct contracting of the new law
        {"0002024000003", "02", "000000000000000000032024", "DPV", "08", "X", "N00000000000000"},
        // no court kind nor number in the register: those of the court record; unknown basis
        {"0002024000005", "03", "000000000000000920242024", "PRI", "00", "X", "N00000000000000"},
        // no tender at all but a "DISPENSA (ART. 24)"
        {"0002024000006", "02", "000000000000000000000000", "DPV", "00", "I", "X00000000000000"},
        // price registration, key with a TAB
        {"0002024000001", "04", "000000000000000000022024", "PRE", "06", "X", "N00000000000000"},
        // shared tender of the consortium
        {"0002024000002", "04", "000000000000000000152024", "PRE", "08", "X", "S12345678000195"},
        // temporary hiring
        {"0002024000003", "04", "000000000000000000000000", "NSA", "00", "O", "X00000000000000"},
    };
    for (const Caso &c : casos) {
        // Number and organ together pick the record; 0002024000003, for example, is listed under
        // both organ 02 and organ 04 with different results.
        const QString r = um(c.numero, c.orgao);
        ASSERT_FALSE(r.isEmpty()) << c.numero;
        EXPECT_EQ(campoEm(r, 281, 304), q(c.licitacao)) << c.numero;
        EXPECT_EQ(campoEm(r, 705, 707), q(c.modalidade)) << c.numero;
        EXPECT_EQ(campoEm(r, 708, 709), q(c.lei)) << c.numero;
        EXPECT_EQ(campoEm(r, 710, 710), q(c.classe)) << c.numero;
        EXPECT_EQ(campoEm(r, 711, 725), q(c.compartilhada)) << c.numero;
    }
    // Position 260 is S for the price registration; the carried-over commitment of 2022 has N
    // there.
    EXPECT_EQ(campoEm(um("0002024000001", "04"), 260, 260), q("S"));
    EXPECT_EQ(campoEm(um("0002024000004", "05"), 305, 704), q("NADA INFORMADO") + brancos(386));
}

TEST(Empenho, ConfiguracoesDoMunicipio)
{
    Demo d;
    // An entity with a two-digit code, its commitment liquidated and paid.
    d.b.executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (12, 'CONSÓRCIO PÚBLICO', 5)"));
    // Slip 900 is the root of the fixture: the commitment points to it through FICHA, and the
    // liquidation and the payment point to the commitment through PKEMP 900. All three movements
    // fall in March, so one context serves the three files.
    d.b.executa(QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, FONINDUSO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, EXTRA) VALUES "
        "(900, 12, '07', '01', '010701', '10', '302', '0050', '2050', '3', '3', '90', '39', '0001', '1500', '1001', '0001', '0001', 'N')"));
    d.b.executa(QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF, PRODU, DESDOBRO, SUBDESDOBRO, BALCO_CREDITO) "
                               "VALUES (900, 123456, 900, '2024-03-01', 10, 2, 'Teste', '01', '1.5', '213110100')"));
    d.b.executa(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (900, 1, 1, '2024-03-02', 10)"));
    d.b.executa(QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA) "
                               "VALUES (900, 123456, 1, 1, '2024-03-03', 10, 1)"));

    {
        // The usual layout comes first, before the two settings below exist, so that the
        // differences further down can only come from them.
        ContextoPAD ctx = d.ctx({12}, 3);
        const ArquivoLido e = escreve(*d.c, ctx, QStringLiteral("EMPENHO"));
        ASSERT_EQ(e.detalhes().size(), 1);
        EXPECT_EQ(e.detalhes()[0].size(), 737);
        // Item 339039 with 01 and 15 (from "1.5", without the point) has ten digits, and zeros on
        // the left fill the 15 positions.
        EXPECT_EQ(campoEm(e.detalhes()[0], 22, 36), q("000003390390115"));
        EXPECT_EQ(campoEm(e.detalhes()[0], 45, 57), q("0002024123456"));
    }

    // The setting is a list of names separated by commas. The odd spellings are deliberate:
    // accents, letter case and a doubled blank must not keep a name from matching, and both lists
    // have to match the same municipality for the checks below to hold.
    const ConfiguracaoTemporaria porEntidade(Config::MunicipiosEmpenhoPorEntidade, q("Lagoa Funda, Três  Árvores"));
    const ConfiguracaoTemporaria zeroFinal(Config::MunicipiosRubricaZeroFinal, q("tres arvores"));
    ContextoPAD ctx = d.ctx({12}, 3);
    const ArquivoLido e = escreve(*d.c, ctx, QStringLiteral("EMPENHO"));
    ASSERT_EQ(e.detalhes().size(), 1);
    EXPECT_EQ(e.detalhes()[0].size(), 738); // the entity code takes one more position
    // The same digits moved one place to the left, with a zero closing the field: 0000 3390390115
    // 0. The width stays 15, so only the commitment number lengthens the record.
    EXPECT_EQ(campoEm(e.detalhes()[0], 22, 36), q("000033903901150"));
    // Entity 12 followed by 23456, the last five digits of 123456. The field now ends at 58
    // instead of 57, which is why the date is read from 59 on.
    EXPECT_EQ(campoEm(e.detalhes()[0], 45, 58), q("00020241223456"));
    EXPECT_EQ(campoEm(e.detalhes()[0], 59, 66), q("01032024"));

    const ArquivoLido l = escreve(*d.c, ctx, QStringLiteral("LIQUIDAC"));
    ASSERT_EQ(l.detalhes().size(), 1);
    EXPECT_EQ(l.detalhes()[0].size(), 710);
    // LIQUIDAC and PAGAMENT begin with the commitment number and must build it as EMPENHO does, or
    // the files could not be matched with one another. Each of them grows by one position as well,
    // from 709 to 710 and from 673 to 674.
    EXPECT_TRUE(l.detalhes()[0].startsWith(q("00020241223456")));
    const ArquivoLido p = escreve(*d.c, ctx, QStringLiteral("PAGAMENT"));
    ASSERT_EQ(p.detalhes().size(), 1);
    EXPECT_EQ(p.detalhes()[0].size(), 674);
    EXPECT_TRUE(p.detalhes()[0].startsWith(q("00020241223456")));

    // A municipality that is not listed keeps the usual layout.
    ctx.param.MUNICIPIO = q("OUTRA CIDADE");
    // Both settings are still in force here; only the name in the context changed, so the layout
    // is chosen by municipality at the time of writing.
    EXPECT_EQ(escreve(*d.c, ctx, QStringLiteral("EMPENHO")).detalhes()[0].size(), 737);
}

TEST(Empenho, AnoInvalidoNaoGravaArquivoTruncado)
{
    Demo d;
    ContextoPAD ctx = d.ctx({1}, 3);
    escreve(*d.c, ctx, QStringLiteral("EMPENHO"));
    // The first run has to succeed, so that there is a good file for the failed run to damage.
    const QByteArray antes = leArquivo(ctx.arquivo(QStringLiteral("EMPENHO"))).bytes;
    // Row 12 is commitment 870, carried over from 2022; the message expected below has to name it
    // so that the user can find the row.
    d.b.executa(QStringLiteral("UPDATE DESPES SET ANO_RESTO = '22' WHERE PKEMP = 12"));
    try {
        escreve(*d.c, ctx, QStringLiteral("EMPENHO"));
        FAIL() << "um ano de dois dígitos deslocaria o registro";
    } catch (const ErroApp &e) {
        EXPECT_TRUE(e.mensagem().contains(q("Empenho 870"))) << qPrintable(e.mensagem());
    }
    // The earlier file stays byte for byte, so the error must come before anything is written over
    // it.
    EXPECT_EQ(leArquivo(ctx.arquivo(QStringLiteral("EMPENHO"))).bytes, antes);
}

// ---- LIQUIDAC -----------------------------------------------------------------------------

TEST(Liquidac, NotasContratosEVerificacaoLIQ01)
{
    Demo d;
    ContextoPAD ctx = d.ctx({1}, 3);
    const ArquivoLido a = escreve(*d.c, ctx, QStringLiteral("LIQUIDAC"));
    for (const QString &r : a.detalhes()) ASSERT_EQ(r.size(), 709);

    // Invoice without series: logged, written as it is.
    const QStringList semSerie = a.com(1, q("0002024000002") + q("00000000000000000002"));
    ASSERT_EQ(semSerie.size(), 1);
    // Positions 14-33 hold the liquidation, 34-41 the date, 42-55 the amount, 251-650 the history,
    // 651-695 the contract and 696-708 the invoice. The three blanks near the end are the missing
    // series: the problem is logged, but the record is not held back.
    const QString esperado = q("0002024000002") + q("00000000000000000002") + q("10032024") + q("0000000600000+") +
                             brancos(165) + zeros(30) + CompletaBrancos(400, q("SEGUNDA ENTREGA DE MATERIAL")) + q("S") +
                             q("00000000000000000001") + CompletaBrancos(20, q("0001")) + q("2024") + q("S") +
                             q("000001301") + brancos(3) + q("C");
    EXPECT_EQ(semSerie[0], esperado);
    // Exactly one entry: the other liquidations, among them the one with invoice "0", must log
    // nothing.
    ASSERT_EQ(ctx.erros.entradas().size(), 1);
    const ErroPAD &e = ctx.erros.entradas()[0];
    EXPECT_EQ(e.SEQ, q("LIQ_01"));
    EXPECT_EQ(e.TIPO, q("LIQUIDACAO"));
    EXPECT_EQ(e.ID, q("Empenho: 2 Liquidação:2"));
    EXPECT_EQ(e.ERRO, q("Liquidação sem série da nota informada"));
    EXPECT_TRUE(ctx.erros.flagErro);

    // Returns the record only if the commitment has exactly one; none or several give an empty
    // string, so an unexpected duplicate fails the checks too.
    auto registro = [&](const char *empenho) {
        const QStringList r = a.com(1, q(empenho));
        return r.size() == 1 ? r[0] : QString();
    };
    // Invoice "0": no invoice, and no check of its series.
    EXPECT_EQ(campoEm(registro("0002024000006"), 696, 709), q("N000000000") + brancos(3) + q("X"));
    // Contract code without contract row.
    EXPECT_EQ(campoEm(registro("0002024000011"), 651, 696), q("S") + q("00000000000000000000") +
                                                             CompletaBrancos(20, q("0000")) + q("0000") + q("N"));
    // Contract without instrument nor year.
    EXPECT_EQ(campoEm(registro("0002024000004"), 651, 651), q("S"));
    EXPECT_EQ(campoEm(registro("0002024000004"), 692, 695), q("0000"));
    EXPECT_EQ(campoEm(registro("0002024000004"), 709, 709), q("X"));
    // No contract: personnel ("3.1") is X, anything else N.
    EXPECT_EQ(campoEm(registro("0002024000001"), 651, 691), q("X") + zeros(20) + brancos(20));
    EXPECT_EQ(campoEm(registro("0002024000003"), 651, 651), q("N"));
    // Extra-budgetary slip on a 3211 account.
    EXPECT_FALSE(registro("0002024000007").isEmpty());

    // Contract number instead of code; price registration minutes.
    ctx = d.ctx({4}, 3);
    ctx.param.CONTRATO_PAD = q("N");
    const ArquivoLido s = escreve(*d.c, ctx, QStringLiteral("LIQUIDAC"));
    const QStringList arp = s.com(1, q("0002024000001"));
    ASSERT_EQ(arp.size(), 1);
    // The number "2/2024" appears twice: as digits only in the 20 positions filled with zeros,
    // 22024 at the end, and as typed in the 20 filled with blanks. The series "U" is filled with
    // blanks to three positions.
    EXPECT_EQ(campoEm(arp[0], 651, 709), q("S") + q("00000000000000022024") + CompletaBrancos(20, q("2/2024")) + q("2024") +
                                             q("S000045871") + q("U  ") + q("N"));
}

TEST(Liquidac, LinhasIguaisSomamEmUmRegistro)
{
    Demo d;
    // A partial annulment of liquidation 1 of commitment 1, on the same day.
    d.b.executa(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM, PRODU) "
                               "VALUES (1, 1, 1, '2024-01-31', -1000, 'Folha de janeiro')"));
    ContextoPAD ctx = d.ctx({1}, 3);
    const ArquivoLido a = escreve(*d.c, ctx, QStringLiteral("LIQUIDAC"));
    const QStringList r = a.com(1, q("0002024000001"));
    // Two rows go in and one record comes out. In EMPENHO, by contrast, an annulment keeps a
    // record of its own with a minus sign.
    ASSERT_EQ(r.size(), 1);
    // The amount is net of the 1000 annulled above, and the sign is that of the sum.
    EXPECT_EQ(campoEm(r[0], 42, 55), q("0000009400000+"));
}

// ---- PAGAMENT -----------------------------------------------------------------------------

TEST(Pagament, ContasUnidadesEAnulacoes)
{
    Demo d;
    ContextoPAD ctx = d.ctx({1}, 3);
    const ArquivoLido a = escreve(*d.c, ctx, QStringLiteral("PAGAMENT"));
    for (const QString &r : a.detalhes()) ASSERT_EQ(r.size(), 673);

    const QStringList tres = a.com(1, q("0002024000003"));
    ASSERT_EQ(tres.size(), 3);
    // No liability account on the commitment: 213110100; the bank account's court account.
    const QString fundeb = q("0002024000003") + q("00000000000000000003") + q("02022024") + q("0000001800000+") + brancos(150) +
                           q("00000000000213110100") + q("0201") + q("00000000000111111907") + q("0201") +
                           q("NADA INFORMADO") + brancos(386) + q("00000000000000000001");
    // Only the presence of this record is checked, not its place among the three; the annulment is
    // the one expected last.
    EXPECT_TRUE(tres.contains(fundeb));
    EXPECT_EQ(campoEm(tres.last(), 14, 55), q("00000000000000000004") + q("06022024") + q("0000000100000-"));

    // Reads the debit account, positions 206-225, from the first record of the commitment; without
    // records it gives an empty string, which no expected account equals.
    auto debito = [&](const char *empenho) {
        const QStringList r = a.com(1, q(empenho));
        return r.isEmpty() ? QString() : campoEm(r[0], 206, 225);
    };
    // An account other than 213110100 shows that the commitment's own account is used when it has
    // one, and the fixed one only fills the gap.
    EXPECT_EQ(debito("0002024000001"), q("00000000000211110101"));
    EXPECT_EQ(debito("0002024000007"), q("00000000000218810100"));
    // Paid from a unit without a court type: still reported.
    EXPECT_EQ(a.com(1, q("0002024000004")).size(), 1);
    // Carried-over commitment: its year.
    EXPECT_EQ(a.com(1, q("0002022000870")).size(), 1);
}

TEST(Pagament, UnidadesDoLegislativoForaDoGrupoDaPrefeitura)
{
    Demo d;
    // Counts payments with unit 0101 on the debit side and bank account 111111909 on the credit
    // side; both must match for a record to count as the chamber's.
    auto camara = [](const ArquivoLido &a) {
        int n = 0;
        for (const QString &r : a.detalhes())
            if (campoEm(r, 226, 229) == QStringLiteral("0101") && campoEm(r, 230, 249) == QStringLiteral("00000000000111111909")) ++n;
        return n;
    };
    ContextoPAD grupo = d.ctx({1, 2, 3, 4}, 3, true);
    const ArquivoLido g = escreve(*d.c, grupo, QStringLiteral("PAGAMENT"));
    // Entity 2 is in the list given to the context, so its payments are dropped by the writer and
    // not by the choice of entities.
    EXPECT_EQ(camara(g), 0);
    EXPECT_EQ(g.com(1, q("0002024000001")).size(), 3); // city hall, health fund, pension fund

    ContextoPAD sozinha = d.ctx({2}, 3);
    const ArquivoLido s = escreve(*d.c, sozinha, QStringLiteral("PAGAMENT"));
    // The same count finds records when the chamber reports alone, which shows that the zero above
    // is not due to a condition that matches nothing.
    EXPECT_GE(camara(s), 2);
}

TEST(Pagament, LiquidacaoSemRegistroVale1)
{
    Demo d;
    // This payment names liquidation 7, which has no row for commitment 1210 of 2023.
    d.b.executa(QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, NUMSUB, ORDPGSEQ, DTLAN, VALOR, CONTA) "
                               "VALUES (13, 1210, 7, 9, '2024-03-10', 7300, 2)"));
    ContextoPAD ctx = d.ctx({1}, 3);
    const ArquivoLido a = escreve(*d.c, ctx, QStringLiteral("PAGAMENT"));
    const QStringList r = a.com(1, q("0002023001210"));
    ASSERT_EQ(r.size(), 1);
    // The liquidation number closes the record, in positions 654-673. It is 1 and not the 7 stored
    // in the payment, and the payment itself is still reported.
    EXPECT_EQ(campoEm(r[0], 654, 673), q("00000000000000000001"));
}
