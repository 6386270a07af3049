// The import of the previous exercise's files: good files replace the entity's rows, one bad
// line refuses its whole file (and says where), registers keep what is there.
#include "apoio_anteriores.h"
#include "bancoteste.h"
#include "conexao.h"
#include "importacao.h"
#include "leiautes.h"
#include "leiautes_anteriores.h"
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace anteriores;

namespace {

// Takes cents; the raw value counts ten-thousandths, hence the factor 100. c(1250) is raw 125000,
// that is 12.50.
Currency c(qint64 centavos) { return Currency::fromRaw(centavos * 100); }

// A revenue balance line; what the caller does not choose is fixed. The 16-digit code is stored
// with zeros in front up to 20, so 1321001100000000 is looked up as 00001321001100000000.
// CODIGO_VINCULADO and its complement differ, 0007 and 0001, so that swapped columns show.
QString balRec(const QString &codigo, Currency orcada, Currency realizada, const QString &fonte)
{
    return registro(pad::IMP_BAL_REC, [&](pad::RegistroPAD &r) {
        r.texto("CODIGO_RECEITA", codigo).texto("UNIDADE_TCE", QStringLiteral("0201")).valor("ORCADA", orcada).valor("REALIZADA", realizada)
            .texto("CODIGO_VINCULADO", QStringLiteral("0007")).texto("NOME_RECEITA", QStringLiteral("RECEITA ") + codigo)
            .texto("TIPO", QStringLiteral("A")).texto("NIVEL", QStringLiteral("07")).texto("REFERENCIA", QStringLiteral("000"))
            .valor("ATUALIZADA", orcada).texto("COMPLEMENTO_VINCULADO", QStringLiteral("0001")).texto("FONTE_RECURSO", fonte)
            .texto("COMPLEMENTO_FONTE", QStringLiteral("0000"));
    });
}

// January and December come from the caller and the other ten months are zero, so a December
// amount found in the table can have come from no month between them.
QString receita(const QString &codigo, Currency janeiro, Currency dezembro)
{
    return registro(pad::IMP_RECEITA, [&](pad::RegistroPAD &r) {
        r.texto("CODIGO_RECEITA", codigo).texto("UNIDADE_TCE", QStringLiteral("0201"));
        // m is turned into a std::string because comparing two char pointers would compare
        // addresses, not text.
        for (const char *m : {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"})
            r.valor(std::string("REALIZADA_") + m, std::string(m) == "JAN" ? janeiro : std::string(m) == "DEZ" ? dezembro : Currency());
        // char('0' + b) makes the digit in the field name and works for a single digit, enough for
        // six bimesters.
        for (int b = 1; b <= 6; ++b) r.valor(std::string("PREVISTA_BIMESTRE_") + char('0' + b), c(100));
        r.texto("REFERENCIA", QStringLiteral("000")).texto("CODIGO_VINCULADO", QStringLiteral("0000"))
            .texto("COMPLEMENTO_VINCULADO", QStringLiteral("0000")).texto("FONTE_RECURSO", QStringLiteral("0500"))
            .texto("COMPLEMENTO_FONTE", QStringLiteral("0000"));
    });
}

// The import reshapes some of these fields: number 0002023000011 is stored as 2023000011, PROJATIV
// 12015 as 2015, and the item 000319011010000 loses its first three zeros and gains two at the
// end, giving 31901101000000. A negative value is an annulment.
QString empenho(const QString &numero, const QDate &data, Currency valor, const QString &rubrica = QStringLiteral("000319011010000"))
{
    return registro(pad::EMPENHO_2024, [&](pad::RegistroPAD &r) {
        r.texto("ORGAO", QStringLiteral("03")).texto("UNIDADE", QStringLiteral("01")).texto("FUNCAO", QStringLiteral("12"))
            .texto("SUBFUNCAO", QStringLiteral("361")).texto("PROGRAMA", QStringLiteral("0012")).texto("PROJATIV", QStringLiteral("12015"))
            .texto("RUBRICA", rubrica).texto("FONTE", QStringLiteral("0540")).texto("FONTE_CONTRAPARTIDA", QStringLiteral("0000"))
            .fixo("NUMERO_EMPENHO", numero).data("DATA_EMPENHO", data).valorComSinal("VALOR", valor)
            .texto("CREDOR", QStringLiteral("123")).texto("CARACTERISTICA_PECULIAR", QStringLiteral("000"))
            .texto("REGISTRO_PRECO", QStringLiteral("N")).texto("NUMERO_LICITACAO", QString()).texto("ANO_LICITACAO", QString())
            .texto("HISTORICO", QStringLiteral("MERENDA")).texto("MODALIDADE", QStringLiteral("NSA")).texto("LEGISLACAO", QString())
            .texto("CLASSE_DESPESA", QStringLiteral("O")).texto("LICITACAO_COMPARTILHADA", QStringLiteral("N"))
            .texto("CNPJ_COMPARTILHADA", QString()).texto("COMPLEMENTO_VINCULADO", QStringLiteral("0002"))
            .texto("FONTE_RECURSO", QStringLiteral("0540")).texto("COMPLEMENTO_FONTE", QStringLiteral("0003"));
    });
}

// NUMERO_EMPENHO is the link to the commitment: the import adds the value to that commitment's
// row, in the bimester of the date.
QString liquidacao(const QString &numero, const QDate &data, Currency valor)
{
    return registro(pad::LIQUIDAC_2024, [&](pad::RegistroPAD &r) {
        r.fixo("NUMERO_EMPENHO", numero).texto("NUMERO_LIQUIDACAO", QStringLiteral("1")).data("DATA_LIQUIDACAO", data)
            .valorComSinal("VALOR", valor).texto("HISTORICO", QStringLiteral("NF")).texto("EXISTE_CONTRATO", QStringLiteral("N"))
            .texto("NUMERO_CONTRATO_TCE", QString()).texto("NUMERO_CONTRATO", QString()).texto("ANO_CONTRATO", QString())
            .texto("EXISTE_NOTA", QStringLiteral("N")).texto("NUMERO_NOTA", QString()).texto("SERIE_NOTA", QString())
            .texto("TIPO_INSTRUMENTO", QStringLiteral("N"));
    });
}

// Index 0 is the debit side and index 1 the credit side in the three pairs. Pairs given as {} are
// zero, and fonte may be left out.
struct Saldo {
    QString conta, unidade;
    Currency ant[2], mov[2], atu[2];
    QString fonte = QStringLiteral("0000");
};

QString balancete(const pad::Leiaute &l, const Saldo &s)
{
    return registro(l, [&](pad::RegistroPAD &r) {
        r.texto("CONTA", s.conta).texto("UNIDADE_TCE", s.unidade).valor("SALDO_ANTERIOR_DEVEDOR", s.ant[0])
            .valor("SALDO_ANTERIOR_CREDOR", s.ant[1]).valor("MOVIMENTO_DEBITO", s.mov[0]).valor("MOVIMENTO_CREDITO", s.mov[1])
            .valor("SALDO_ATUAL_DEVEDOR", s.atu[0]).valor("SALDO_ATUAL_CREDOR", s.atu[1])
            .texto("DESCRICAO", QStringLiteral("CONTA ") + s.conta).texto("TIPO", QStringLiteral("A")).texto("NIVEL", QStringLiteral("07"))
            .texto("RESERVADO_254", QString()).texto("ESCRITURACAO", QStringLiteral("S")).texto("NATUREZA_INFORMACAO", QStringLiteral("P"))
            .texto("SUPERAVIT_FINANCEIRO", QStringLiteral("F")).texto("FONTE_RECURSO", s.fonte).texto("COMPLEMENTO_FONTE", QStringLiteral("0000"));
    });
}

// Credits grow with the bimester, from 1.00 in the first to 6.00 in the sixth, so the amount tells
// which bimester a column came from; the debit is in the first alone.
QString movimento(const QString &conta, Currency debito1)
{
    return registro(pad::BVMOVANT_2024, [&](pad::RegistroPAD &r) {
        r.texto("CONTA", conta).texto("UNIDADE_TCE", QStringLiteral("0201"));
        for (int b = 1; b <= 6; ++b)
            r.valor(std::string("DEBITO_BIM") + char('0' + b), b == 1 ? debito1 : Currency())
                .valor(std::string("CREDITO_BIM") + char('0' + b), c(b * 100));
    });
}

// The year is the previous exercise's, 2023, which ends up in the ORGANO column.
QString orgao(const QString &codigo, const QString &nome)
{
    return registro(pad::ORGAO_2024, [&](pad::RegistroPAD &r) { r.texto("ANO", QStringLiteral("2023")).texto("ORGAO", codigo).texto("NOME", nome); });
}

// The previous exercise's files of the demo's city hall: a lower-case name, LF line ends in one.
void arquivosBons(const QString &pasta)
{
    Arquivo a;
    a.detalhes = {balRec(QStringLiteral("1711511100000000"), c(1400000000), c(1380000000), QStringLiteral("0500")),
                  balRec(QStringLiteral("1751500100000000"), c(410000000), c(398500000), QStringLiteral("0540")),
                  balRec(QStringLiteral("1321001100000000"), c(1200000), -c(1250), QStringLiteral("0540"))};
    grava(pasta + QStringLiteral("/bal_rec.txt"), a);

    a.crlf = false;
    a.detalhes = {receita(QStringLiteral("1711511100000000"), c(110000000), c(130000000)),
                  receita(QStringLiteral("1321001100000000"), c(120000), -c(40000))};
    grava(pasta + QStringLiteral("/RECEITA.TXT"), a);

    a.crlf = true;
    // Four lines make two rows. 0002022000005 is dropped for the year inside its number, though it
    // is dated 2023. The two lines of 0002023000011 join: February gives 150,000.00 in bimester 1,
    // November gives -2,500.00 in bimester 6.
    a.detalhes = {empenho(QStringLiteral("0002023000011"), QDate(2023, 2, 10), c(15000000)),
                  empenho(QStringLiteral("0002022000005"), QDate(2023, 1, 5), c(999)), // another exercise's
                  empenho(QStringLiteral("0002023000011"), QDate(2023, 11, 20), -c(250000)),
                  empenho(QStringLiteral("0002023000230"), QDate(2023, 7, 1), c(2400000), QStringLiteral("000339030000000"))};
    grava(pasta + QStringLiteral("/EMPENHO.TXT"), a);
    // May falls in bimester 3 with 50,000.00. March 2024 would be bimester 2 by its month, but
    // goes to bimester 1 with 10,000.00 because the year is not 2023.
    a.detalhes = {liquidacao(QStringLiteral("0002023000011"), QDate(2023, 5, 10), c(5000000)),
                  liquidacao(QStringLiteral("0002023000011"), QDate(2024, 3, 15), c(1000000)), // another year: bimester 1
                  liquidacao(QStringLiteral("0002023000999"), QDate(2023, 5, 10), c(77))};    // no such commitment
    grava(pasta + QStringLiteral("/Liquidac.txt"), a);

    // The figures close: 5,200,000.00 before, plus 48,000,000.00 of debits, less 46,900,000.00 of
    // credits, gives 6,300,000.00.
    Saldo banco{QStringLiteral("111111901000000"), QStringLiteral("0201"), {c(520000000), {}}, {c(4800000000), c(4690000000)},
                {c(630000000), {}}};
    Saldo banco2 = banco;
    banco2.fonte = QStringLiteral("0540"); // the same account split by source: added up
    // With 1.00 here, the summed earlier balance must be 5,200,001.00, while the copied movements
    // double: credits reach 93,800,000.00.
    banco2.ant[0] = c(100);
    Saldo zerada{QStringLiteral("211110100000000"), QStringLiteral("0201"), {}, {}, {}};
    a.detalhes = {balancete(pad::IMP_BVER_ENC, banco), balancete(pad::IMP_BVER_ENC, banco2), balancete(pad::IMP_BVER_ENC, zerada)};
    grava(pasta + QStringLiteral("/BVER_ENC.TXT"), a);

    // The second account, left out of the trial balance for lack of figures, has movements here
    // and gets its row in this table.
    a.detalhes = {movimento(QStringLiteral("111111901000000"), c(780000000)), movimento(QStringLiteral("211110100000000"), c(62000000))};
    grava(pasta + QStringLiteral("/BVMOVANT_2023.TXT"), a);

    a.detalhes = {orgao(QStringLiteral("03"), QStringLiteral("SECRETARIA DE EDUCAÇÃO")), orgao(QStringLiteral("05"), QStringLiteral("SECRETARIA DE SAÚDE"))};
    grava(pasta + QStringLiteral("/ORGAO.TXT"), a);
}

// Every row of a table of the entity, as text, in a fixed order.
QStringList linhas(BancoTeste &b, const QString &tabela, const QString &condicao = QStringLiteral("TIPO = 'E' AND CODENTGRP = 1"))
{
    // Uses a Tdm of its own, so the rows read do not depend on anything still pending in the one
    // that imported.
    auto dm = b.abreTdm();
    QStringList r;
    QSqlQuery q = dm->conexao().executa(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(tabela, condicao));
    while (q.next()) {
        QStringList v;
        // toString turns a null into an empty text, so a null and an empty column look alike in
        // these comparisons.
        for (int i = 0; i < q.record().count(); ++i) v << q.value(i).toString();
        r << v.join(u'|');
    }
    // The query has no ORDER BY, so the database promises no order; sorting makes two readings
    // comparable.
    r.sort();
    return r;
}

// Runs an import for entity 1 with the other options at their defaults, on a Tdm opened for this
// call alone, so later reads start from a new one.
pad::ResultadoImportacao importa(BancoTeste &b, const QString &pasta, const QStringList &arquivos)
{
    auto dm = b.abreTdm();
    pad::PedidoImportacao p;
    p.codigo = QStringLiteral("1");
    p.pasta = pasta;
    p.arquivos = arquivos;
    return pad::ImportaArquivos(*dm, p);
}

// These are entry names, not file names: BREC_ANT reads bal_rec.txt, REC_ANT reads RECEITA.TXT,
// BVER_ANT reads BVER_ENC.TXT and BRUB_ANT needs both EMPENHO.TXT and Liquidac.txt.
const QStringList todos{QStringLiteral("BREC_ANT"), QStringLiteral("REC_ANT"), QStringLiteral("BRUB_ANT"), QStringLiteral("BVER_ANT"),
                        QStringLiteral("BVMOVANT"), QStringLiteral("ORGAO")};
}

TEST(ImportaAnteriores, ArquivosBonsSubstituemAsLinhasDaEntidade)
{
    BancoTeste b;
    QTemporaryDir d;
    arquivosBons(d.path());
    // A register row already there (maybe edited by the user) stays as it is.
    b.executa(QStringLiteral("INSERT INTO VOLMA_ORGAO (ORGANO, ORGCOD, ORGNOME, ORGTIPO, ORGCODENTGRP) VALUES (2023, '03', 'EDUCAÇÃO (EDITADO)', 'E', 1)"));
    // Group rows are recorded now, to show later that an entity's import leaves them alone.
    const QStringList grupo = linhas(b, QStringLiteral("VOLMA_BVER_ANT"), QStringLiteral("TIPO = 'G'"));
    // Counted after the row above went in, so a single new register is expected: 05.
    const int orgaos = b.escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_ORGAO WHERE ORGTIPO = 'E' AND ORGCODENTGRP = 1")).toInt();

    // The folder is given with a slash at the end here and without one in the other tests; both
    // must work.
    const pad::ResultadoImportacao r = importa(b, d.path() + u'/', todos);
    ASSERT_EQ(r.situacao, pad::SituacaoImportacao::Concluida) << qPrintable(r.mensagem);
    for (const pad::ImportacaoArquivo &a : r.arquivos) EXPECT_TRUE(a.gravado) << qPrintable(a.entrada + u' ' + a.mensagem);

    auto dm = b.abreTdm();
    Conexao &cx = dm->conexao();
    // valor compares text; moeda goes through Currency, so amounts are compared exactly and not as
    // floating point.
    auto valor = [&](const QString &sql) { return cx.escalar(sql).toString(); };
    auto moeda = [&](const QString &sql) { return valorMoeda(cx.escalar(sql)); };
    // The demo's revenue balance of the city hall was replaced by the file's three lines, amounts
    // and codes as they stand in the file.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VOLMA_BREC_ANT WHERE TIPO = 'E' AND CODENTGRP = 1")), QStringLiteral("3"));
    EXPECT_EQ(moeda(QStringLiteral("SELECT RECREALPERANT FROM VOLMA_BREC_ANT WHERE TIPO = 'E' AND CODENTGRP = 1 AND CODRECEITA = '00001321001100000000'")),
              -c(1250));
    // Joining the two columns in the SQL checks both at once: 0007 and 0001 swapped would read
    // 00010007.
    EXPECT_EQ(valor(QStringLiteral("SELECT CODRECVINC || COMPLEMENTO_RECURSO_VINCULADO FROM VOLMA_BREC_ANT WHERE TIPO = 'E' AND CODENTGRP = 1 AND "
                                   "CODRECEITA = '00001711511100000000'")),
              QStringLiteral("00070001"));
    EXPECT_EQ(moeda(QStringLiteral("SELECT RECREALDEZPERANT FROM VOLMA_REC_ANT WHERE TIPO = 'E' AND CODENTGRP = 1 AND CODRECEITA = '00001321001100000000'")),
              -c(40000));

    // Expense balance: the other exercise's commitment is left out; the annulment lowers the sixth
    // bimester; a liquidation of another year counts in the first; the item is read after "000".
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VOLMA_BRUB_ANT WHERE TIPO = 'E' AND CODENTGRP = 1")), QStringLiteral("2"));
    // The row is found by the number without its leading zeros; its two commitment lines and two
    // liquidations are gathered in it.
    QSqlQuery q = cx.executa(QStringLiteral("SELECT CATEC, PROJATIV, EMPANTBIM1, EMPANTBIM6, LIQANTBIM1, LIQANTBIM3, COMPLEMENTO_RECURSO_VINCULADO, "
                                            "FONTE_RECURSO, COMPLEMENTO_FONTE_RECURSO FROM VOLMA_BRUB_ANT WHERE TIPO = 'E' AND CODENTGRP = 1 AND EMPENHO = '2023000011'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("31901101000000"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("2015"));
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 150000.0);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), -2500.0);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 10000.0);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 50000.0);
    EXPECT_EQ(q.value(6).toString() + q.value(7).toString() + q.value(8).toString(), QStringLiteral("000205400003"));

    // Trial balance: the account's sources added up; an account without figures left out.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM VOLMA_BVER_ANT WHERE TIPO = 'E' AND CODENTGRP = 1")), QStringLiteral("1"));
    EXPECT_EQ(moeda(QStringLiteral("SELECT SALANTCDEV FROM VOLMA_BVER_ANT WHERE TIPO = 'E' AND CODENTGRP = 1")), c(520000100));
    EXPECT_EQ(moeda(QStringLiteral("SELECT MOVCCRED FROM VOLMA_BVER_ANT WHERE TIPO = 'E' AND CODENTGRP = 1")), c(9380000000));
    EXPECT_EQ(moeda(QStringLiteral("SELECT MOVCRESEXBIM FROM VOLMA_BVMOVANT WHERE TIPO = 'E' AND CODENTGRP = 1 AND CODRECEITA = '00000211110100000000'")),
              c(600));
    // Registers: the edited row kept, the missing one added.
    EXPECT_EQ(linhas(b, QStringLiteral("VOLMA_ORGAO"), QStringLiteral("ORGTIPO = 'E' AND ORGCODENTGRP = 1 AND ORGANO = 2023")),
              QStringList({QStringLiteral("2023|03|EDUCAÇÃO (EDITADO)|E|1"), QStringLiteral("2023|05|SECRETARIA DE SAÚDE|E|1")}));
    // Other entities' and groups' rows are not touched.
    EXPECT_EQ(linhas(b, QStringLiteral("VOLMA_BVER_ANT"), QStringLiteral("TIPO = 'G'")), grupo);
    const QList<int> n = pad::GetQtdeRegistrosAnt(cx, QStringLiteral("E"), 1);
    EXPECT_EQ(n.mid(0, 5), QList<int>({3, 2, 2, 1, 2}));
    EXPECT_EQ(n[6], orgaos + 1);
}

// A register file lists a code twice when the court mapping table and the suite's register name
// it differently (the register export writes both): the file is stored with the first line's
// name, and the line left out is named.
TEST(ImportaAnteriores, CodigoRepetidoNoCadastroFicaComOPrimeiro)
{
    BancoTeste b;
    QTemporaryDir d;
    arquivosBons(d.path());
    Arquivo a;
    a.detalhes = {orgao(QStringLiteral("03"), QStringLiteral("SECRETARIA DE EDUCAÇÃO E CULTURA")), orgao(QStringLiteral("03"), QStringLiteral("SECRETARIA DE EDUCAÇÃO")),
                  orgao(QStringLiteral("05"), QStringLiteral("SECRETARIA DE SAÚDE"))};
    // Replaces the good ORGAO.TXT with one where code 03 has two names.
    grava(d.path() + QStringLiteral("/ORGAO.TXT"), a);
    // Rows already in the register would be kept over the file's, so it is emptied to see which of
    // the two names gets stored.
    b.executa(QStringLiteral("DELETE FROM VOLMA_ORGAO WHERE ORGTIPO = 'E' AND ORGCODENTGRP = 1"));
    const pad::ResultadoImportacao r = importa(b, d.path(), {QStringLiteral("ORGAO")});
    ASSERT_EQ(r.arquivos.size(), 1);
    EXPECT_EQ(r.situacao, pad::SituacaoImportacao::Concluida);
    EXPECT_TRUE(r.arquivos.first().gravado);
    // Two of the three lines are stored. The repeated code is a notice and not a problem, so the
    // file is not refused.
    EXPECT_EQ(r.arquivos.first().registros, 2);
    EXPECT_EQ(r.arquivos.first().avisos, QStringList(QStringLiteral("ORGAO.TXT, linha 3: código 03 já lido na linha 2; mantido o nome da linha 2.")));
    EXPECT_EQ(linhas(b, QStringLiteral("VOLMA_ORGAO"), QStringLiteral("ORGTIPO = 'E' AND ORGCODENTGRP = 1")),
              QStringList({QStringLiteral("2023|03|SECRETARIA DE EDUCAÇÃO E CULTURA|E|1"), QStringLiteral("2023|05|SECRETARIA DE SAÚDE|E|1")}));
}

// One bad line among good ones: the whole file is refused, the message says the file, the line
// and the field, and the table keeps what it had. One case per family of tables.
TEST(ImportaAnteriores, LinhaRuimRecusaOArquivoInteiro)
{
    struct Caso {
        const char *descricao;
        const char *entrada;
        const char *arquivo;
        int linha;           // 1: header
        int posicao;         // from 1; 0: the line is cut by one character; -1: the line doubled
        const char *novo;
        const char *tabela;
        const char *campo;   // expected field ("" none)
        const char *texto;   // expected in the problem
    };
    const Caso casos[] = {
        {"letra num valor", "BREC_ANT", "bal_rec.txt", 3, 45, "X", "VOLMA_BREC_ANT", "REALIZADA", "deve ser um valor com sinal"},
        {"linha curta", "REC_ANT", "RECEITA.TXT", 2, 0, "", "VOLMA_REC_ANT", "", "registro com 270 caracteres"},
        {"data impossível", "BRUB_ANT", "EMPENHO.TXT", 4, 58, "31022023", "VOLMA_BRUB_ANT", "DATA_EMPENHO", "não é uma data válida"},
        {"sinal na liquidação", "BRUB_ANT", "Liquidac.txt", 2, 55, "*", "VOLMA_BRUB_ANT", "SINAL", "deve ser + ou -"},
        {"linha repetida", "BVER_ANT", "BVER_ENC.TXT", 2, -1, "", "VOLMA_BVER_ANT", "CONTA", "chave repetida"},
        {"letra na conta", "BVMOVANT", "BVMOVANT_2023.TXT", 3, 5, "A", "VOLMA_BVMOVANT", "CONTA", "deve ter só dígitos"},
        {"caractere de controle", "ORGAO", "ORGAO.TXT", 2, 20, "\x01", "VOLMA_ORGAO", "NOME", "caractere inválido"},
    };
    // The database is shared by the cases because a refused file must leave it unchanged; the
    // folder is new for each, so damage does not add up.
    BancoTeste b;
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.descricao);
        QTemporaryDir d;
        arquivosBons(d.path());
        const QString caminho = d.path() + u'/' + QString::fromLatin1(k.arquivo);
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        f.close();
        // RECEITA.TXT has LF ends and the others CRLF, so the ending is read from the file and
        // used again when the lines are joined.
        const QByteArray fim = original.contains("\r\n") ? "\r\n" : "\n";
        QList<QByteArray> ls = original.split('\n');
        // The carriage return is removed so that cutting the last character cuts the record and
        // not its line end.
        for (QByteArray &l : ls)
            if (l.endsWith('\r')) l.chop(1);
        // k.linha counts from 1. alvo refers to an element of ls, and the insert below may move
        // the list's storage, so it must not be used after that.
        QByteArray &alvo = ls[k.linha - 1];
        if (k.posicao == 0) alvo.chop(1);
        else if (k.posicao < 0) {
            // The same record twice: the trailer counts one more.
            ls.insert(k.linha, alvo);
            // The trailer is the last element, provided no line end follows it. Its count leaves
            // out header and trailer: with the copy there are 6 lines, so 6 - 2 = 4 is written as
            // 0000000004. A wrong count would be a second problem besides the repeated key.
            QByteArray &t = ls.last();
            t = "FINALIZADOR" + QByteArray::number(ls.size() - 2).rightJustified(10, '0');
        } else alvo.replace(k.posicao - 1, qsizetype(qstrlen(k.novo)), k.novo);
        grava(caminho, ls.join(fim));

        const QString tabela = QString::fromLatin1(k.tabela);
        const QString condicao = tabela == u"VOLMA_ORGAO" ? QStringLiteral("ORGTIPO = 'E' AND ORGCODENTGRP = 1") : QStringLiteral("TIPO = 'E' AND CODENTGRP = 1");
        const QStringList antes = linhas(b, tabela, condicao);
        const pad::ResultadoImportacao r = importa(b, d.path(), {QString::fromLatin1(k.entrada)});
        ASSERT_EQ(r.arquivos.size(), 1);
        const pad::ImportacaoArquivo &a = r.arquivos.first();
        EXPECT_EQ(r.situacao, pad::SituacaoImportacao::ComRecusas);
        EXPECT_FALSE(a.gravado);
        ASSERT_FALSE(a.problemas.isEmpty());
        const int linhaEsperada = k.posicao < 0 ? k.linha + 1 : k.linha;
        // One damaged place may raise several problems, so it is enough that one of them has the
        // right line, field, text and file.
        bool achou = false;
        for (const pad::ProblemaArquivo &p : a.problemas)
            achou = achou || (p.linha == linhaEsperada && p.campo == QLatin1String(k.campo) && p.texto.contains(QString::fromUtf8(k.texto)) &&
                              p.arquivo.compare(QString::fromLatin1(k.arquivo), Qt::CaseInsensitive) == 0);
        EXPECT_TRUE(achou) << qPrintable(a.problemas.first().descricao());
        EXPECT_EQ(linhas(b, tabela, condicao), antes);
    }
}

TEST(ImportaAnteriores, CabecalhoPastaEArquivoAusente)
{
    BancoTeste b;
    QTemporaryDir d;
    arquivosBons(d.path());
    const QStringList antes = linhas(b, QStringLiteral("VOLMA_BREC_ANT"));

    // Another entity's file of another year: both reasons, the year after a line break.
    Arquivo a;
    // Both header fields are wrong and the detail is good, so the refusal comes from the header,
    // and both reasons must appear in one message.
    a.cnpj = QStringLiteral("11111111000111");
    a.ano = 2022;
    a.detalhes = {balRec(QStringLiteral("1711511100000000"), c(1), c(1), QStringLiteral("0500"))};
    grava(d.path() + QStringLiteral("/bal_rec.txt"), a);
    pad::ResultadoImportacao r = importa(b, d.path(), {QStringLiteral("BREC_ANT")});
    ASSERT_EQ(r.arquivos.size(), 1);
    EXPECT_FALSE(r.arquivos[0].gravado);
    EXPECT_TRUE(r.arquivos[0].mensagem.contains(QStringLiteral("pois o mesmo não pertence ao CNPJ selecionado\r\rCNPJ do arquivo : 11111111000111\r"
                                                               "CNPJ da empresa selecionada : 99999001000159\rVerifique o arquivo : ")))
        << qPrintable(r.arquivos[0].mensagem);
    EXPECT_TRUE(r.arquivos[0].mensagem.endsWith(QStringLiteral("Ano do arquivo : 2022\rAno correto : 2023")));
    EXPECT_EQ(linhas(b, QStringLiteral("VOLMA_BREC_ANT")), antes);

    // A trailer that does not count the lines (a file cut short).
    QFile f(d.path() + QStringLiteral("/RECEITA.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The new text has the same length and the other lines stay as they are, so the count is the
    // one thing wrong.
    bytes.replace("FINALIZADOR0000000002", "FINALIZADOR0000000003");
    grava(f.fileName(), bytes);
    r = importa(b, d.path(), {QStringLiteral("REC_ANT"), QStringLiteral("BVMOVANT")});
    ASSERT_EQ(r.arquivos.size(), 2);
    EXPECT_FALSE(r.arquivos[0].gravado);
    ASSERT_FALSE(r.arquivos[0].problemas.isEmpty());
    EXPECT_EQ(r.arquivos[0].problemas[0].campo, QStringLiteral("QUANTIDADE"));
    EXPECT_TRUE(r.arquivos[1].gravado); // the other file is not held back

    // A missing file and a missing folder.
    QFile::remove(d.path() + QStringLiteral("/BVER_ENC.TXT"));
    r = importa(b, d.path(), {QStringLiteral("BVER_ANT")});
    EXPECT_EQ(r.arquivos[0].mensagem, QStringLiteral("Arquivo %1/BVER_ENC.TXT, não encontrado no caminho especificado").arg(d.path()));
    // A missing folder refuses the request as a whole, so the message is on the result and not on
    // a file.
    r = importa(b, d.path() + QStringLiteral("/nada"), {});
    EXPECT_EQ(r.situacao, pad::SituacaoImportacao::Recusada);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("Diretório %1/nadanão encontrado ou inacessível! \r").arg(d.path())));
    // EMPENHO is a file that BRUB_ANT reads, not an entry of the import, so the request itself is
    // refused.
    r = importa(b, d.path(), {QStringLiteral("EMPENHO")});
    EXPECT_EQ(r.situacao, pad::SituacaoImportacao::Recusada);
}

TEST(ImportaAnteriores, CamaraNaoTemReceita)
{
    BancoTeste b;
    QTemporaryDir d;
    arquivosBons(d.path());
    // importa always asks for entity 1, so the request for the chamber, entity 2, is built here.
    auto dm = b.abreTdm();
    pad::PedidoImportacao p;
    p.codigo = QStringLiteral("2");
    p.pasta = d.path();
    p.arquivos = {QStringLiteral("BREC_ANT"), QStringLiteral("REC_ANT")};
    const pad::ResultadoImportacao r = pad::ImportaArquivos(*dm, p);
    ASSERT_EQ(r.arquivos.size(), 2);
    // The files exist, so the entries are skipped because of the entity; skipping does not count
    // as a refusal.
    EXPECT_TRUE(r.arquivos[0].omitido);
    EXPECT_TRUE(r.arquivos[1].omitido);
    EXPECT_EQ(r.situacao, pad::SituacaoImportacao::Concluida);
}
