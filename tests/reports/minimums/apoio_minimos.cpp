/*
 * Builds a small fictional municipality in the test databases and gives the report tests short
 * calls that insert one slip, receipt or commitment at a time. The constructor writes the client,
 * entities and revenue chart first, and each test then adds its slips and the movements that refer
 * to them. Statements go to the current exercise's database unless they pass through
 * executaAnterior(), which reaches the prior one. Receipts and commitments draw their numbers from
 * the one counter m_id, so none repeats within a Municipio. textoDe() turns a finished report into
 * text that the tests can search.
 */
#include "apoio_minimos.h"
#include "configuracao.h"
#include "conexao.h"
#include "paginador.h"
#include "renderizacao.h"

namespace {
// Takes the function that runs the SQL, so both databases receive the same four entities and an
// entity number means the same in either exercise.
void insereEntidades(const std::function<void(const QString &)> &exec)
{
    exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, ENDERECO, INCORPORADO) "
                        "VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', 1, '11.111.111/0001-11', 'RUA UM, 1', 'N')"));
    exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, ENDERECO, INCORPORADO) "
                        "VALUES (2, 'CÂMARA MUNICIPAL DE TESTE', 2, '22.222.222/0001-22', 'RUA DOIS, 2', 'N')"));
    exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, ENDERECO, INCORPORADO) "
                        "VALUES (3, 'INSTITUTO DE PREVIDÊNCIA DE TESTE', 8, '33.333.333/0001-33', 'RUA TRÊS, 3', 'N')"));
    exec(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, ENDERECO, INCORPORADO) "
                        "VALUES (4, 'FUNDO MUNICIPAL DE SAÚDE DE TESTE', 5, '44.444.444/0001-44', 'RUA QUATRO, 4', 'N')"));
}
}

// The chart goes only into the current database; a test that needs more than the entities in the
// prior exercise has to insert it. Member b is ready before this body runs, so executa() can be
// used from the first line.
Municipio::Municipio()
{
    executa(QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (19312)"));
    executa(QStringLiteral("INSERT INTO CADCLI (CHAVE, DB, MEXER, CGC, CLNT1, ENDERE, CID, HABITANTES) "
                           "VALUES (1, 0, '2024', '99.999.999/0001-99', 'MUNICÍPIO DE TESTE', 'PRAÇA CENTRAL, 10', 'Teste', 12000)"));
    insereEntidades([this](const QString &s) { executa(s); });
    insereEntidades([this](const QString &s) { executaAnterior(s); });
    // Group rows are typed "S", while the accounts below take conta()'s default "A". The revenue
    // reports read group titles such as TRANSFERÊNCIAS CORRENTES from here.
    for (const auto &[codigo, nome] : QList<std::pair<QString, QString>>{
             {"1000.00.0.0.00.00.00.00", "RECEITAS CORRENTES"},
             {"1100.00.0.0.00.00.00.00", "IMPOSTOS, TAXAS E CONTRIBUIÇÕES DE MELHORIA"},
             {"1200.00.0.0.00.00.00.00", "CONTRIBUIÇÕES"},
             {"1700.00.0.0.00.00.00.00", "TRANSFERÊNCIAS CORRENTES"},
             {"2000.00.0.0.00.00.00.00", "RECEITAS DE CAPITAL"},
             {"2100.00.0.0.00.00.00.00", "OPERAÇÕES DE CRÉDITO"}})
        conta(codigo, nome, QStringLiteral("S"));
    conta(QStringLiteral("1112.50.0.1.00.00.00.00"), QStringLiteral("IPTU - PRINCIPAL"));
    conta(QStringLiteral("1711.51.1.1.00.00.00.00"), QStringLiteral("FPM - COTA MENSAL"));
    conta(QStringLiteral("1751.50.0.1.00.00.00.00"), QStringLiteral("FUNDEB - PRINCIPAL"));
    conta(QStringLiteral("1215.02.1.1.00.00.00.00"), QStringLiteral("CONTRIBUIÇÃO DO SERVIDOR - RPPS"));
    conta(QStringLiteral("2110.00.0.1.00.00.00.00"), QStringLiteral("OPERAÇÃO DE CRÉDITO INTERNA"));
    // The account consorcio() posts to; the code has to stay the same in both places.
    executa(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES ('853240301000000', 'EXECUÇÃO DE CONSÓRCIO PÚBLICO', 'A')"));
}

// Opens its own connection for each call and drops it on return, so no connection object from here
// outlives the call. Tests rely on this when they delete the prior file afterwards.
void Municipio::executaAnterior(const QString &sql, const QVariantList &p)
{
    Conexao c(QStringLiteral("TesteAnterior"));
    c.defineBanco(b.arquivoAnterior());
    c.defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)), QString());
    c.executa(sql, p);
}

// Matching on CODRE makes a repeated code replace the name and type instead of adding a second
// row.
void Municipio::conta(const QString &codre, const QString &nome, const QString &tipo)
{
    executa(QStringLiteral("UPDATE OR INSERT INTO RECTAB (CODRE, NOMRE, TIPO) VALUES (?, ?, ?) MATCHING (CODRE)"), {codre, nome, tipo});
}

void Municipio::fichaReceita(int ficha, int empresa, const QString &codre, const QString &fonte)
{
    executa(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, FONCODIGO, FONRO) VALUES (?, ?, ?, ?, '0000')"),
            {ficha, empresa, codre, fonte});
}

// Writes the slip and its budget row. Deducting "1711.51.1.1.00.00.00.00" gives
// "91711.51.1.1.00.00.00.00" in both; with codigoFicha only the slip's code changes and COD_TCE
// keeps the "9" form. The receipts themselves must be passed to recebe() as negative amounts.
void Municipio::fichaDeducao(int ficha, int empresa, const QString &deduzida, const QString &codigoFicha)
{
    fichaReceita(ficha, empresa, codigoFicha.isEmpty() ? u'9' + deduzida : codigoFicha);
    executa(QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE, COD_TCE, CODRE_REF) VALUES (?, ?, ?, '95')"),
            {ficha, deduzida, u'9' + deduzida});
}

// Receipt and posting dates are the same, so a case cannot tell them apart through this helper.
void Municipio::recebe(int ficha, const QDate &data, const QString &valor)
{
    executa(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTREC, DTLAN, VAREC) VALUES (?, ?, ?, ?, ?)"),
            {++m_id, ficha, data, data, valor});
}

void Municipio::fichaDespesa(const Ficha &f, bool anterior)
{
    const QString sql = QStringLiteral(
        "INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, FONCODIGO, FONRO, EXTRA, BALCO, RPROC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Empty texts become NULL here, since SQL conditions treat '' and NULL differently.
    const QVariantList p{f.ficha, f.empresa, f.funcao, f.subfuncao, f.fonte, f.detalhe, f.extra,
                         f.balco.isEmpty() ? QVariant() : QVariant(f.balco), f.rproc.isEmpty() ? QVariant() : QVariant(f.rproc)};
    anterior ? executaAnterior(sql, p) : executa(sql, p);
}

// Uses one number as both key and commitment number and returns it, so that liquida() can attach
// its row. The counter also advances for the prior exercise, which keeps numbers distinct across
// the two databases.
int Municipio::empenha(const Empenho &e, bool anterior)
{
    const int pk = ++m_id;
    auto nulo = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    const QString sql = QStringLiteral(
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CATEC, CATEC_ANT, SUBDESDOBRO, CPECULIAR, FRC, FONRO) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariantList p{pk, pk, e.ficha, e.data, e.valor, e.catec, nulo(e.catecAnt), nulo(e.subdesdobro), e.cpeculiar, nulo(e.frc), nulo(e.fonro)};
    anterior ? executaAnterior(sql, p) : executa(sql, p);
    return pk;
}

// Works on the current exercise only. The full amount is liquidated on the commitment's own date,
// so that date alone decides whether a period includes it.
int Municipio::liquida(const Empenho &e)
{
    const int pk = empenha(e);
    executa(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (?, 1, 1, ?, ?)"),
            {pk, e.data, e.valor});
    return pk;
}

void Municipio::consorcio(int empresa, const QDate &data, const QString &credito, int ie)
{
    executa(QStringLiteral("INSERT INTO CONDIA_TCE (UG, BALCO, DATAE, DEBIT, CREDI, IE) VALUES (?, '853240301000000', ?, 0, ?, ?)"),
            {empresa, data, credito, ie});
}

// Measuring with real fonts needs the QGuiApplication that the test program creates before running
// any test.
QString textoDe(const rel::Relatorio &r) { return rel::textoPaginado(rel::paginar(r, rel::MedidorFonte())); }
