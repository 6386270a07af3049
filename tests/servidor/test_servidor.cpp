// Faults of a database server: the program in server mode against a Firebird server of the test's
// own on the loopback, its connection killed from another attachment in the middle of an export,
// a report and the accounting sequence, and two numberings of one month at once.
#include "../pad/apoio_run.h"
#include "catalogo.h"
#include "erros.h"
#include "numcontabil.h"
#include "renderizacao.h"
#include "saidasegura.h"
#include "servidorteste.h"
#include "trataerros.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {
// What the code says, with a hook on the wait line, messages and progress: the place where the
// test kills the connection, in the middle of the work.
struct InteracaoGancho : InteracaoGravada {
    std::function<void(const QString &)> aoAguarde, aoMensagem;
    std::function<void(int, int)> aoProgresso;
    void aguarde(const QString &t) override
    {
        InteracaoGravada::aguarde(t);
        if (aoAguarde) aoAguarde(t);
    }
    void mensagem(const QString &t, TipoMensagem tipo, const QString &titulo) override
    {
        InteracaoGravada::mensagem(t, tipo, titulo);
        if (aoMensagem) aoMensagem(t);
    }
    void progresso(int p, int m) override
    {
        if (aoProgresso) aoProgresso(p, m);
    }
};

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
}

// Every file under a folder, hidden ones included (a leftover temporary shows here).
QStringList arvore(const QString &pasta)
{
    QStringList r;
    const QDir d(pasta);
    for (const QFileInfo &f : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (f.isDir())
            for (const QString &s : arvore(f.filePath())) r << f.fileName() + u'/' + s;
        else
            r << f.fileName();
    }
    return r;
}

// The user's text of an error that escaped, as the programs show it.
QString textoDoErro(const std::exception &e)
{
    const auto m = traduzErro(e);
    return m ? m->texto : QString();
}

const QString kConexaoEncerrada = QStringLiteral("A conexão com a base de dados foi encerrada");

// Journal rows of the numbering (the history names the row).
void lanc(BancoTeste &b, int id, const char *data, const char *chave)
{
    b.executa(QStringLiteral("INSERT INTO CONDIA_TCE (DISCRI, UG, BALCO, DATAE, DEBIT, IE, EVENTO, CHAVE) VALUES (?, 1, '111111901000000', ?, 1, 2, 'E', ?)"),
              {QString::number(id), QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd/MM/yyyy")), QString::fromLatin1(chave)});
}

// The city hall's January journal: six groups, none numbered, the journal lock open.
void janeiro(BancoTeste &b)
{
    b.executa(QStringLiteral("DELETE FROM CONDIA_TCE"));
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = '2024-03-31', TRAVADIARIO = NULL WHERE EMPRESA = 1"));
    const char *dias[] = {"02/01/2024", "03/01/2024", "04/01/2024", "05/01/2024", "08/01/2024", "09/01/2024"};
    for (int i = 0; i < 6; ++i) lanc(b, i + 1, dias[i], "K");
}

QString numeros(BancoTeste &b)
{
    QStringList r;
    for (int i = 1; i <= 6; ++i) {
        const QVariant v = b.escalar(QStringLiteral("SELECT SEQ_SAGRES FROM CONDIA_TCE WHERE DISCRI = ?"), {QString::number(i)});
        r << (v.isNull() ? QStringLiteral("-") : v.toString());
    }
    return r.join(u',');
}

QVariant travaDiario(BancoTeste &b) { return b.escalar(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")); }
} // namespace

// The program works through the server at all, and a killed connection is reopened by the next
// statement of the same program (as the desktop program keeps running after the message).
TEST(ModoServidor, ConexaoDerrubadaReabreNaProxima)
{
    VOLMA_EXIGE_SERVIDOR(s);
    BancoTeste b;
    b.usaServidor(*s);
    auto dm = b.abreTdm();
    EXPECT_TRUE(dm->conexao().banco().startsWith(s->endereco() + u':')) << qPrintable(dm->conexao().banco());
    EXPECT_EQ(dm->conexao().escalar(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION")).toString().trimmed(),
              QStringLiteral("TCPv4"));

    ASSERT_GE(b.derrubaConexoes(), 1);
    try {
        dm->conexao().escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA"));
        FAIL() << "a conexão derrubada deveria falhar";
    } catch (const ErroBanco &e) {
        EXPECT_TRUE(conexaoPerdida(e.mensagem())) << qPrintable(e.mensagem());
        EXPECT_TRUE(textoDoErro(e).startsWith(kConexaoEncerrada)) << qPrintable(textoDoErro(e));
    }
    EXPECT_TRUE(dm->conexao().perdida());
    EXPECT_GT(dm->conexao().escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA")).toInt(), 0);

    // Killed inside a transaction: nothing of it runs on a new attachment, not even the commit.
    {
        Transacao t(dm->conexao());
        dm->conexao().executa(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'MUDADO' WHERE EMPRESA = 1"));
        b.derrubaConexoes();
        EXPECT_THROW(dm->conexao().executa(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'MUDADO' WHERE EMPRESA = 2")), ErroBanco);
        EXPECT_THROW(dm->conexao().executa(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'MUDADO' WHERE EMPRESA = 3")), ErroBanco);
        EXPECT_THROW(t.commit(), ErroBanco);
    }
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE NOME = 'MUDADO'")).toInt(), 0);
    EXPECT_FALSE(dm->conexao().emTransacao());
    EXPECT_GT(dm->conexao().escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA")).toInt(), 0);
}

// Killed in the middle of a result: the rows already fetched are not taken for the whole result.
TEST(ModoServidor, ConexaoDerrubadaNoMeioDoResultado)
{
    VOLMA_EXIGE_SERVIDOR(s);
    BancoTeste b;
    b.usaServidor(*s);
    auto dm = b.abreTdm();
    // Far more rows than one network batch carries.
    const QString sql = QStringLiteral("SELECT A.RDB$TYPE_NAME, B.RDB$TYPE_NAME FROM RDB$TYPES A CROSS JOIN RDB$TYPES B");
    const int total = dm->conexao().escalar(QStringLiteral("SELECT COUNT(*) FROM RDB$TYPES A CROSS JOIN RDB$TYPES B")).toInt();
    ASSERT_GT(total, 20000);
    QSqlQuery q = dm->conexao().executa(sql);
    int lidas = 0;
    ASSERT_TRUE(proxima(q));
    ++lidas;
    ASSERT_GE(b.derrubaConexoes(), 1);
    try {
        while (proxima(q)) ++lidas;
        FAIL() << "o resultado interrompido terminou como se estivesse completo (" << lidas << " de " << total << " linhas)";
    } catch (const ErroBanco &e) {
        EXPECT_LT(lidas, total);
        EXPECT_TRUE(textoDoErro(e).startsWith(kConexaoEncerrada) || conexaoPerdida(e.mensagem())) << qPrintable(e.mensagem());
    }
}

// The export: killed while the second file is written. The folder keeps the previous set, no
// staging folder is left, the user reads what happened, and the next run of the same window works.
TEST(ModoServidor, ExportacaoComConexaoDerrubada)
{
    VOLMA_EXIGE_SERVIDOR(s);
    BancoTeste b;
    b.usaServidor(*s);
    InteracaoGancho ui;
    defineInteracao(&ui);
    auto dm = b.abreTdm();
    QTemporaryDir saida;
    const QStringList entradas{QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDAC"), QStringLiteral("PAGAMENT")};
    TdmPAD pad(*dm);
    pad.CarregaParametros();
    ASSERT_NE(pad.GerarArquivos(pedidoDemo(saida.path(), entradas)), ResultadoPAD::Recusado) << qPrintable(textos(ui).join(u'\n'));
    const QString pasta = saida.path() + QStringLiteral("/2024_MES_03/UG_1");
    ASSERT_EQ(pad.gerados.size(), 3);
    const QStringList antes = arvore(saida.path());
    QMap<QString, QByteArray> anteriores;
    for (const QString &f : pad.gerados) anteriores.insert(f, conteudo(f));

    // Marked so that a file of the killed run would differ from the previous one.
    b.executa(QStringLiteral("UPDATE CADCLI SET CLNT1 = 'PREFEITURA DERRUBADA'"));
    int mortas = 0;
    ui.aoAguarde = [&](const QString &t) {
        if (t == u"Gerando arquivo: LIQUIDAC.TXT...") mortas = b.derrubaConexoes();
    };
    ui.itens.clear();
    TdmPAD pad2(*dm);
    pad2.CarregaParametros();
    try {
        pad2.GerarArquivos(pedidoDemo(saida.path(), entradas));
        FAIL() << "a geração deveria falhar com a conexão derrubada";
    } catch (const std::exception &e) {
        EXPECT_TRUE(textoDoErro(e).startsWith(kConexaoEncerrada)) << qPrintable(textoDoErro(e));
    }
    ui.aoAguarde = nullptr;
    EXPECT_GE(mortas, 1);
    EXPECT_TRUE(pad2.gerados.isEmpty());
    EXPECT_TRUE(textos(ui).contains(QStringLiteral("Nenhum arquivo da pasta %1 foi substituído.").arg(QDir::toNativeSeparators(pasta))))
        << qPrintable(textos(ui).join(u'\n'));
    EXPECT_EQ(arvore(saida.path()), antes);
    for (auto it = anteriores.constBegin(); it != anteriores.constEnd(); ++it) EXPECT_EQ(conteudo(it.key()), it.value()) << qPrintable(it.key());

    // The next run, same program: a new connection, the new set.
    ui.itens.clear();
    TdmPAD pad3(*dm);
    pad3.CarregaParametros();
    ASSERT_NE(pad3.GerarArquivos(pedidoDemo(saida.path(), entradas)), ResultadoPAD::Recusado) << qPrintable(textos(ui).join(u'\n'));
    EXPECT_EQ(pad3.gerados.size(), 3);
    EXPECT_EQ(arvore(saida.path()), antes);
}

// A report: killed while it is computed (right after its period warning). No output is written,
// the previous PDF stays as it was, and the next report of the same program is written.
TEST(ModoServidor, RelatorioComConexaoDerrubada)
{
    VOLMA_EXIGE_SERVIDOR(s);
    BancoTeste b;
    b.usaServidor(*s);
    InteracaoGancho ui;
    defineInteracao(&ui);
    auto dm = b.abreTdm();
    const catalogo::Entrada *ensino = catalogo::busca(QStringLiteral("ensino"));
    ASSERT_NE(ensino, nullptr);
    QTemporaryDir saida;
    const QString pdf = saida.filePath(QStringLiteral("ensino.pdf"));
    catalogo::Pedido pedido;
    rel::exportaPdf(ensino->gera(*dm, pedido), pdf);
    const QByteArray anterior = conteudo(pdf);
    ASSERT_TRUE(anterior.startsWith("%PDF"));

    catalogo::Pedido foraDoAno;
    foraDoAno.de = QDate(2023, 12, 1);
    foraDoAno.ate = QDate(2024, 3, 31);
    int mortas = 0;
    ui.aoMensagem = [&](const QString &t) {
        if (t.startsWith(QStringLiteral("O período de"))) mortas = b.derrubaConexoes();
    };
    try {
        // As the command line and the preview do: checked, computed, then written.
        SaidaSegura::confere(pdf, SaidaSegura::Tipo::Pdf);
        rel::exportaPdf(ensino->gera(*dm, foraDoAno), pdf);
        FAIL() << "o relatório deveria falhar com a conexão derrubada";
    } catch (const std::exception &e) {
        EXPECT_TRUE(textoDoErro(e).startsWith(kConexaoEncerrada)) << qPrintable(textoDoErro(e));
    }
    ui.aoMensagem = nullptr;
    EXPECT_GE(mortas, 1);
    EXPECT_EQ(conteudo(pdf), anterior);
    EXPECT_EQ(arvore(saida.path()), QStringList{QStringLiteral("ensino.pdf")});

    // The next report.
    pedido.ate = QDate(2024, 6, 30);
    rel::exportaPdf(ensino->gera(*dm, pedido), pdf);
    EXPECT_TRUE(conteudo(pdf).startsWith("%PDF"));
}

// The accounting sequence: killed after the first group was numbered. Nothing stays numbered,
// the journal lock is not moved, and the next numbering of the same program numbers the month.
TEST(ModoServidor, NumeracaoComConexaoDerrubada)
{
    VOLMA_EXIGE_SERVIDOR(s);
    BancoTeste b;
    b.usaServidor(*s);
    janeiro(b);
    InteracaoGancho ui;
    defineInteracao(&ui);
    auto dm = b.abreTdm();
    int mortas = 0;
    ui.aoProgresso = [&](int p, int) {
        if (p == 2 && mortas == 0) mortas = b.derrubaConexoes();
    };
    try {
        TNumContabil(*dm).Confirmar({GeraPadPor::Entidade, QStringLiteral("1"), 1});
        FAIL() << "a numeração deveria falhar com a conexão derrubada";
    } catch (const std::exception &e) {
        EXPECT_TRUE(textoDoErro(e).startsWith(kConexaoEncerrada)) << qPrintable(textoDoErro(e));
    }
    ui.aoProgresso = nullptr;
    EXPECT_GE(mortas, 1);
    EXPECT_EQ(numeros(b), QStringLiteral("-,-,-,-,-,-"));
    EXPECT_TRUE(travaDiario(b).isNull());
    EXPECT_FALSE(textos(ui).contains(QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!")));

    const ResultadoSequencia r = TNumContabil(*dm).Confirmar({GeraPadPor::Entidade, QStringLiteral("1"), 1});
    ASSERT_TRUE(r.feito) << qPrintable(textos(ui).join(u'\n'));
    EXPECT_EQ(numeros(b), QStringLiteral("1,2,3,4,5,6"));
    EXPECT_EQ(travaDiario(b).toDate(), QDate(2024, 1, 31));
    // The activity trail is on again in the new attachment.
    EXPECT_EQ(dm->fdCnx().escalar(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'SESSION_LOG') FROM RDB$DATABASE")).toString(),
              QStringLiteral("S"));
}

// Two numberings of one month at once: this program is in the middle of its transaction when a
// second workstation (the command line) numbers the same month. The second waits for the rows,
// then ends with a clear message and numbers nothing; the month holds one numbering, and a later
// numbering works.
TEST(ModoServidor, DuasNumeracoesDoMesmoMes)
{
    VOLMA_EXIGE_SERVIDOR(s);
    BancoTeste b;
    b.usaServidor(*s);
    janeiro(b);
    InteracaoGancho ui;
    defineInteracao(&ui);
    auto dm = b.abreTdm();

    Conexao adm(QStringLiteral("Monitor"));
    adm.defineBanco(b.bancoAtual());
    adm.defineCredenciais(s->administrador(), s->senhaAdministrador());
    QProcess outra;
    bool esperando = false;
    ui.aoProgresso = [&](int p, int) {
        if (p != 2 || outra.state() != QProcess::NotRunning) return;
        outra.start(QStringLiteral(VOLMA_CLI), {QStringLiteral("--config"), b.pasta(), QStringLiteral("sequencia"), QStringLiteral("--entidade"),
                                                QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("01")});
        ASSERT_TRUE(outra.waitForStarted());
        // Until the other numbering waits for the rows this one holds (or has ended).
        for (int i = 0; i < 1200 && !esperando && outra.state() == QProcess::Running; ++i) {
            esperando = adm.escalar(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS S JOIN MON$ATTACHMENTS A "
                                                   "ON A.MON$ATTACHMENT_ID = S.MON$ATTACHMENT_ID WHERE A.MON$REMOTE_PID = ? "
                                                   "AND S.MON$STATE = 1 AND S.MON$SQL_TEXT STARTING WITH 'UPDATE CONDIA_TCE'"),
                                    {outra.processId()})
                             .toInt()
                > 0;
            if (!esperando) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };
    const ResultadoSequencia r = TNumContabil(*dm).Confirmar({GeraPadPor::Entidade, QStringLiteral("1"), 1});
    ui.aoProgresso = nullptr;
    ASSERT_TRUE(r.feito) << qPrintable(textos(ui).join(u'\n'));
    ASSERT_TRUE(outra.waitForFinished(120000));
    const QString erro = QString::fromUtf8(outra.readAllStandardError());
    EXPECT_TRUE(esperando) << qPrintable(erro);
    EXPECT_EQ(outra.exitCode(), 3) << qPrintable(erro);
    EXPECT_TRUE(erro.contains(QStringLiteral("não foi gerada: outra estação numerou ou alterou os lançamentos deste mês ao mesmo tempo")))
        << qPrintable(erro);
    EXPECT_EQ(numeros(b), QStringLiteral("1,2,3,4,5,6"));
    EXPECT_EQ(travaDiario(b).toDate(), QDate(2024, 1, 31));

    // The journal lock opened again by the user: the command line numbers the month alone.
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = NULL WHERE EMPRESA = 1"));
    b.executa(QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL"));
    QProcess depois;
    depois.start(QStringLiteral(VOLMA_CLI), {QStringLiteral("--config"), b.pasta(), QStringLiteral("sequencia"), QStringLiteral("--entidade"),
                                              QStringLiteral("1"), QStringLiteral("--mes"), QStringLiteral("01")});
    ASSERT_TRUE(depois.waitForFinished(120000));
    EXPECT_EQ(depois.exitCode(), 0) << qPrintable(QString::fromUtf8(depois.readAllStandardError()));
    EXPECT_EQ(numeros(b), QStringLiteral("1,2,3,4,5,6"));
}
