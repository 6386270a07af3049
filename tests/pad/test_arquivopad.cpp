/*
 * Checks how the court's text files are put together and saved, down to the exact bytes: header
 * and trailer records, the buffer that collects the details, the final write to disk and the name
 * of the target folder. Most tests follow the order the buffer requires, header first, then
 * details, then the finishing call, and read the result back from a temporary folder. Others break
 * that order, or make the write fail, to pin down which error is raised and what is left on disk.
 */
#include "arquivopad.h"
#include "leiaute.h"
#include "erros.h"
#include "suporte.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>

namespace {
QString q(const char *utf8) { return QString::fromUtf8(utf8); }

// Valid header data, built anew on each call, so a test can spoil one field of its copy without
// touching the others.
DadosCabecalho cabecalho()
{
    DadosCabecalho d;
    d.cnpj = q("11222333000181");
    d.nomeEntidade = q("Prefeitura Municipal de São Tomé");
    d.ano = q("2024");
    d.dtFim = QDate(2024, 3, 31);
    d.dtGeracao = QDate(2024, 4, 2);
    return d;
}

// A detail layout for the buffer tests.
constexpr pad::Campo camposTeste[] = {{"TEXTO", pad::Tipo::A, 1, 8}, {"NUMERO", pad::Tipo::N, 9, 4}};
// Checked at compile time: the first field takes positions 1 to 8 and the second 9 to 12, which
// fills the declared width of 12 without gaps.
static_assert(pad::contiguo(camposTeste, 12));
constexpr pad::Leiaute TESTE = pad::leiaute("TESTE", 12, camposTeste);

// A file that can't be opened gives a marker text, so a failed comparison shows a missing file as
// distinct from an empty one.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return "<sem arquivo>";
    return f.readAll();
}

// Plants a file for a test. The file object closes at the end of the function, so the bytes are on
// disk before the caller goes on. A failed ASSERT leaves only this function and not the test that
// called it.
void grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// Files may not grow beyond `bytes` while it lives (a full disk, as far as a write knows).
class LimiteTamanhoArquivo {
public:
    explicit LimiteTamanhoArquivo(rlim_t bytes)
    {
        // The signal is ignored before the limit is set, because by default SIGXFSZ ends the
        // process. Once it is ignored, a write past the limit simply returns an error, which is
        // what the code under test has to handle.
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_antigo);
        rlimit novo = m_antigo;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        novo.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteTamanhoArquivo()
    {
        // Undone in reverse order: the limit is lifted before the signal gets its former handler
        // back.
        setrlimit(RLIMIT_FSIZE, &m_antigo);
        std::signal(SIGXFSZ, m_sinal);
    }

private:
    rlimit m_antigo{};
    void (*m_sinal)(int) = nullptr;
};
}

TEST(Cabecalho, CamposELargura)
{
    // The period end at 23-30, the day the files were generated at 31-38.
    const QString esperado = q("11222333000181") + q("01012024") + q("31032024") + q("02042024")
                             + q("Prefeitura Municipal de São Tomé").leftJustified(80); // name not cleaned
    EXPECT_EQ(RegistroCabecalho(cabecalho(), false), esperado);
    // The longer form adds twelve digits at the end, all zeros while no remittance code is set.
    EXPECT_EQ(RegistroCabecalho(cabecalho(), true), esperado + q("000000000000"));

    // Without a generation date the header carries today's.
    DadosCabecalho hoje = cabecalho();
    hoje.dtGeracao = QDate();
    // mid() counts from 0, so offset 30 is position 31 of the record.
    EXPECT_EQ(RegistroCabecalho(hoje, false).mid(30, 8), QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));

    // Three edge cases in one record: a missing CNPJ becomes 14 zeros, a name of 90 characters is
    // cut to 80, and a short remittance code is filled with zeros on the left.
    DadosCabecalho d = cabecalho();
    d.cnpj.clear(); // a group without members
    d.nomeEntidade = QString(90, u'N');
    d.codigoRemessa = q("123");
    const QString r = RegistroCabecalho(d, true);
    EXPECT_EQ(r.left(14), QString(14, u'0'));
    EXPECT_EQ(r.mid(38, 80), QString(80, u'N'));
    EXPECT_EQ(r.right(12), q("000000000123"));
}

TEST(Cabecalho, DadosInvalidosSaoRecusados)
{
    DadosCabecalho d = cabecalho();
    d.ano = q("24");
    // A try block is used so that the text can be compared; FAIL reports the case where nothing is
    // thrown.
    try {
        RegistroCabecalho(d, false);
        FAIL() << "ano de dois dígitos aceito";
    } catch (const ErroApp &e) {
        EXPECT_EQ(e.mensagem(), q("O Exercício (24) não é Válido!"));
    }
    // The right length but with a letter O in place of the zero, so checking the length alone
    // would not be enough.
    d.ano = q("2O24");
    EXPECT_THROW(RegistroCabecalho(d, false), ErroApp);
    // Starts again from valid data, so that only the missing period end can cause the refusal.
    d = cabecalho();
    d.dtFim = QDate();
    EXPECT_THROW(RegistroCabecalho(d, false), ErroApp);
}

TEST(Finalizador, ContadorEmDezDigitos)
{
    EXPECT_EQ(RegistroFinalizador(0), q("FINALIZADOR0000000000"));
    EXPECT_EQ(RegistroFinalizador(1234), q("FINALIZADOR0000001234"));
    // The largest 32-bit signed integer has exactly ten digits and fills the counter without
    // padding.
    EXPECT_EQ(RegistroFinalizador(2147483647), q("FINALIZADOR2147483647"));
}

TEST(ArquivoPAD, SemRegistrosTemCabecalhoEFinalizadorSemQuebraNoFim)
{
    QTemporaryDir dir;
    // The name is given in lower case and without an extension; the path must end in capitals with
    // .TXT.
    const QString caminho = CaminhoArquivoPAD(pastaTemporaria(dir), q("empenho"));
    EXPECT_TRUE(caminho.endsWith(q("/EMPENHO.TXT")));
    // An older, longer file under the same name is replaced as a whole.
    grava(caminho, QByteArray(5000, 'x'));

    ArquivoPAD arq;
    arq.CABECALHO(q("EMPENHO"), cabecalho());
    arq.FINALIZA_ARQUIVO(caminho);

    // With no details there is a single line break, between header and trailer, and none after the
    // trailer.
    const QByteArray esperado = pad::codificaTribunal(RegistroCabecalho(cabecalho(), false))
                                + "\r\nFINALIZADOR0000000000";
    EXPECT_EQ(le(caminho), esperado);
    EXPECT_FALSE(arq.aberto());
}

TEST(ArquivoPAD, RegistrosEmLatin1UmBytePorCaractere)
{
    QTemporaryDir dir;
    const QString caminho = CaminhoArquivoPAD(pastaTemporaria(dir), q("LIQUIDAC"));
    ArquivoPAD arq(&TESTE);
    arq.CABECALHO(q("LIQUIDAC"), cabecalho());
    // The euro sign becomes a plain E. The text then has 6 characters and gets two blanks to reach
    // 8, and the number 7 becomes 0007.
    arq.adiciona(pad::RegistroPAD(TESTE).texto("TEXTO", q("Ação €")).texto("NUMERO", q("7")));
    // Characters the court's character set lacks (an emoji is two UTF-16 units) and stray line breaks must
    // not change the record's width nor split it.
    arq.adiciona(q("a😀b\r\n中z"));
    EXPECT_EQ(arq.vCount(), 2);
    arq.FINALIZA_ARQUIVO(caminho);

    const QByteArray dados = le(caminho);
    // Splitting at the line feed leaves the carriage return on every piece but the last, which is
    // why the expected details end in \r.
    const QList<QByteArray> linhas = dados.split('\n');
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(dados.count("\r\n"), 3);
    EXPECT_EQ(linhas[1], QByteArray("A\xE7\xE3o E  0007\r"));
    // Eight UTF-16 units give eight bytes: the emoji becomes two question marks, the line break
    // two blanks and the Chinese character one question mark.
    EXPECT_EQ(linhas[2], QByteArray("a??b  ?z\r"));
    EXPECT_EQ(linhas[3], QByteArray("FINALIZADOR0000000002"));
}

TEST(ArquivoPAD, UmRegistroDaDuasQuebrasDeLinha)
{
    QTemporaryDir dir;
    const QString caminho = pastaTemporaria(dir) + q("/PAGAMENT.TXT");
    ArquivoPAD arq;
    arq.CABECALHO(q("PAGAMENT"), cabecalho());
    arq.adiciona(q("DETALHE"));
    arq.FINALIZA_ARQUIVO(caminho);
    const QByteArray dados = le(caminho);
    // A file with n details has n + 1 line breaks, one before each detail and one before the
    // trailer.
    EXPECT_EQ(dados.count("\r\n"), 2);
    EXPECT_TRUE(dados.endsWith("\r\nDETALHE\r\nFINALIZADOR0000000001"));
}

TEST(ArquivoPAD, NovoCabecalhoDescartaArquivoInacabado)
{
    QTemporaryDir dir;
    const QString caminho = pastaTemporaria(dir) + q("/LEIAME.TXT");
    ArquivoPAD arq;
    arq.CABECALHO(q("EMPENHO"), cabecalho());
    arq.adiciona(q("perdido 1"));
    arq.adiciona(q("perdido 2"));
    // The writer failed here; the next file starts from scratch.
    arq.CABECALHO(q("LEIAME"), cabecalho());
    // A new header empties the buffer and resets the counter; otherwise the next file would carry
    // the lost records and a wrong total in its trailer.
    EXPECT_EQ(arq.vCount(), 0);
    arq.adiciona(q("LINHA"));
    arq.FINALIZA_ARQUIVO(caminho);
    EXPECT_EQ(le(caminho), pad::codificaTribunal(RegistroCabecalho(cabecalho(), false))
                               + "\r\nLINHA\r\nFINALIZADOR0000000001");
}

TEST(ArquivoPAD, UsoForaDeOrdemERecusado)
{
    QTemporaryDir dir;
    const QString caminho = pastaTemporaria(dir) + q("/X.TXT");
    ArquivoPAD arq;
    // Neither adding nor finishing is possible before a header has opened the buffer.
    EXPECT_THROW(arq.adiciona(q("sem cabeçalho")), ErroApp);
    EXPECT_THROW(arq.FINALIZA_ARQUIVO(caminho), ErroApp);
    arq.CABECALHO(q("X"), cabecalho());
    arq.FINALIZA_ARQUIVO(caminho);
    EXPECT_THROW(arq.FINALIZA_ARQUIVO(caminho), ErroApp); // the buffer ended with the file
    EXPECT_THROW(arq.adiciona(q("depois do fim")), ErroApp);
    // A record that misses a field, or belongs to another layout, never reaches the buffer.
    ArquivoPAD teste(&TESTE);
    teste.CABECALHO(q("X"), cabecalho());
    // The NUMERO field was never set, and it has to be refused rather than filled with zeros.
    EXPECT_THROW(teste.adiciona(pad::RegistroPAD(TESTE).texto("TEXTO", q("1"))), ErroApp);
    static constexpr pad::Campo outro[] = {{"TEXTO", pad::Tipo::A, 1, 12}};
    static constexpr pad::Leiaute OUTRO = pad::leiaute("OUTRO", 12, outro);
    // This layout has the same width of 12, so the refusal must come from comparing the layouts
    // and not the record's length.
    EXPECT_THROW(teste.adiciona(pad::RegistroPAD(OUTRO).texto("TEXTO", q("1"))), ErroApp);
    EXPECT_EQ(teste.vCount(), 0);
}

TEST(ArquivoPAD, PararDepoisDoArquivoGravado)
{
    QTemporaryDir dir;
    const QString caminho = pastaTemporaria(dir) + q("/EMPENHO.TXT");
    ArquivoPAD arq;
    arq.CABECALHO(q("EMPENHO"), cabecalho());
    arq.adiciona(q("R1"));
    // The stop request takes effect only after the file is written: the exception is raised, yet
    // the file on disk is complete, trailer included.
    EXPECT_THROW(arq.FINALIZA_ARQUIVO(caminho, true), OperacaoCancelada);
    EXPECT_TRUE(le(caminho).endsWith("\r\nR1\r\nFINALIZADOR0000000001"));
}

TEST(GravaTxt, FalhaNaGravacaoPreservaArquivoAnterior)
{
    QTemporaryDir dir;
    const QString pasta = pastaTemporaria(dir);
    const QString caminho = pasta + q("/BAL_VER.TXT");
    grava(caminho, "ARQUIVO ANTERIOR COMPLETO");

    // 200 records of 100 characters with their line breaks come to about 20.400 bytes, well past
    // the limit of 4096, so the write fails midway.
    const QStringList registros(200, QString(100, u'9'));
    {
        // The inner block ends the limit before the checks, so that it covers the failing write
        // and nothing else.
        const LimiteTamanhoArquivo limite(4096); // the new file needs about 20 KB
        EXPECT_THROW(GRAVA_TXT(caminho, registros), ErroApp);
    }
    EXPECT_EQ(le(caminho), QByteArray("ARQUIVO ANTERIOR COMPLETO"));
    // Hidden files are listed too, so a temporary file left behind by the failed write would be
    // noticed.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{q("BAL_VER.TXT")});

    // Without a previous file nothing at all is left under the name.
    const QString novo = pasta + q("/BAL_REC.TXT");
    {
        const LimiteTamanhoArquivo limite(4096);
        EXPECT_THROW(GRAVA_TXT(novo, registros), ErroApp);
    }
    EXPECT_FALSE(QFile::exists(novo));
}

TEST(GravaTxt, LigacaoPlantadaESubstituidaNuncaSeguida)
{
    QTemporaryDir dir;
    const QString pasta = pastaTemporaria(dir);
    const QString alvo = pasta + q("/de-outro-usuario.txt");
    grava(alvo, "NAO MEXA");
    const QString caminho = pasta + q("/EMPENHO.TXT");
    // The link stands where the file will be written. Writing through it would overwrite the
    // target, so the link itself has to be replaced by a regular file.
    ASSERT_TRUE(QFile::link(alvo, caminho));
    GRAVA_TXT(caminho, {q("CABECALHO"), q("FINALIZADOR0000000000")});
    EXPECT_EQ(le(alvo), QByteArray("NAO MEXA"));
    EXPECT_FALSE(QFileInfo(caminho).isSymLink());
    EXPECT_EQ(le(caminho), QByteArray("CABECALHO\r\nFINALIZADOR0000000000"));
}

TEST(GravaTxt, PastaInexistenteDaMensagemComOCaminho)
{
    QTemporaryDir dir;
    const QString caminho = pastaTemporaria(dir) + q("/nao/existe/EMPENHO.TXT");
    ArquivoPAD arq;
    arq.CABECALHO(q("EMPENHO"), cabecalho());
    // The message must name the full path and end it with a colon, after which the cause may
    // follow; only the fixed part is compared.
    try {
        arq.FINALIZA_ARQUIVO(caminho);
        FAIL() << "gravou numa pasta inexistente";
    } catch (const ErroApp &e) {
        EXPECT_TRUE(e.mensagem().startsWith(q("Não foi possível gravar o arquivo ") + caminho + q(":")))
            << e.mensagem().toStdString();
    }
    // A failed write closes the buffer as well, so the next file has to begin with a new header.
    EXPECT_FALSE(arq.aberto());
    EXPECT_FALSE(QFile::exists(caminho));
}

TEST(Pasta, PastaDoConjuntoDeArquivos)
{
    // Blanks and separators at the end of the base folder are dropped, but a base of "/" must
    // still give an absolute path with a single slash. Only the year and month of the date count,
    // so 15 January gives 2023_MES_01.
    struct {
        const char *base;
        QDate inicio;
        GeraPadPor por;
        const char *codigo, *esperado;
    } casos[] = {
        {"/pad", QDate(2024, 3, 1), GeraPadPor::Entidade, "1", "/pad/2024_MES_03/UG_1"},
        {"/pad/", QDate(2024, 12, 1), GeraPadPor::Grupo, "7", "/pad/2024_MES_12/GRUPO_7"},
        {" /pad\\ ", QDate(2024, 3, 1), GeraPadPor::Entidade, "1", "/pad/2024_MES_03/UG_1"},
        {"/pad//", QDate(2023, 1, 15), GeraPadPor::Entidade, " 01 ", "/pad/2023_MES_01/UG_01"}, // code as typed
        {"/", QDate(2024, 3, 1), GeraPadPor::Entidade, "1", "/2024_MES_03/UG_1"},
    };
    for (const auto &k : casos)
        EXPECT_EQ(PastaArquivosPAD(q(k.base), k.inicio, k.por, q(k.codigo)), q(k.esperado)) << k.base;
}

TEST(Pasta, EntradasInvalidas)
{
    const QDate marco(2024, 3, 1);
    // Returns the error text, or a marker when nothing was thrown, so an input accepted by mistake
    // shows up as a plain text difference.
    const auto mensagem = [](auto &&f) {
        try {
            f();
        } catch (const ErroApp &e) {
            return e.mensagem();
        }
        return q("<aceito>");
    };
    // A folder made only of blanks counts as not given, and so does a blank group code further
    // down.
    EXPECT_EQ(mensagem([&] { PastaArquivosPAD(q("  "), marco, GeraPadPor::Entidade, q("1")); }),
              q("Informe a pasta onde os arquivos serão gerados!"));
    EXPECT_EQ(mensagem([&] { PastaArquivosPAD(q("/pad"), QDate(), GeraPadPor::Entidade, q("1")); }),
              q("Informe o Mês de Referência !"));
    EXPECT_EQ(mensagem([&] { PastaArquivosPAD(q("/pad"), marco, GeraPadPor::Entidade, q("")); }),
              q("Informe a Entidade Contábil!"));
    EXPECT_EQ(mensagem([&] { PastaArquivosPAD(q("/pad"), marco, GeraPadPor::Grupo, q(" ")); }),
              q("Informe o Grupo de Entidade Contábil!"));
    // A code is part of the path: nothing that could leave the base folder.
    EXPECT_EQ(mensagem([&] { PastaArquivosPAD(q("/pad"), marco, GeraPadPor::Entidade, q("1/../../etc")); }),
              q("Código da entidade inválido: 1/../../etc"));
    EXPECT_EQ(mensagem([&] { PastaArquivosPAD(q("/pad"), marco, GeraPadPor::Grupo, q("-3")); }),
              q("Código do grupo inválido: -3"));
}

TEST(Pasta, ConjuntoGravadoNaPastaCriada)
{
    QTemporaryDir dir;
    const QString pasta = PastaArquivosPAD(pastaTemporaria(dir) + q("/"), QDate(2024, 3, 1), GeraPadPor::Entidade, q("1"));
    // Creates the month folder and the entity folder in one call; neither exists yet.
    ForcaDiretorio(pasta);
    ForcaDiretorio(pasta); // already there: nothing to do
    ArquivoPAD arq;
    arq.CABECALHO(q("EMPENHO"), cabecalho());
    arq.FINALIZA_ARQUIVO(CaminhoArquivoPAD(pasta, q("EMPENHO")));
    EXPECT_TRUE(QFile::exists(pastaTemporaria(dir) + q("/2024_MES_03/UG_1/EMPENHO.TXT")));

    // A file where a folder should be.
    grava(pastaTemporaria(dir) + q("/ocupado"), "x");
    // A regular file stands in the middle of the path, so the folder can't be created and the call
    // must throw instead of going on.
    EXPECT_THROW(ForcaDiretorio(pastaTemporaria(dir) + q("/ocupado/2024_MES_03")), ErroApp);
}
