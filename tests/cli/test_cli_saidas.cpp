// Faults a careless or unlucky user meets: outputs aimed at the databases, full disks, damaged
// backups and databases, a configuration that does not say where the data is.
#include "bancoteste.h"
#include "configuracao.h"
#include "conexao.h"
#include "inifile.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// codigo is the exit code of the program, or -1 when the run had to be ended.
struct Resultado { int codigo; QString out, err; };

Resultado executa(const QStringList &args, const QString &pasta = QString())
{
    QProcess p;
    if (!pasta.isEmpty()) p.setWorkingDirectory(pasta);
    p.start(QStringLiteral(VOLMA_CLI), args);
    // False means that the time ran out or that the program never started. The second wait after
    // kill() reaps the child before QProcess is destroyed, and -1 matches none of the codes the
    // tests expect (0, 1 and 3), so a hang shows as a failure.
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, QStringLiteral("tempo esgotado")};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A shell command in a mount namespace of its own, where a tiny disk can be mounted without
// touching the machine. nullopt when this system does not allow it.
std::optional<Resultado> emDiscoPequeno(const QString &script)
{
    // A trial run of "true" under the same options tells a system that forbids such namespaces
    // apart from a script that fails for its own reasons.
    QProcess teste;
    teste.start(QStringLiteral("unshare"), {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                                            QStringLiteral("true")});
    // A missing unshare fails to start and ends up here as well. The exit status is looked at
    // before the code, since the code means nothing after a crash.
    if (!teste.waitForFinished(20000) || teste.exitStatus() != QProcess::NormalExit || teste.exitCode() != 0) return std::nullopt;
    QProcess p;
    // The script travels as one argument to sh -c. The shell parses it, so paths placed in it have
    // to go through aspas first. Mapping the user to root inside the namespace is what permits the
    // mount.
    p.start(QStringLiteral("unshare"), {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                                        QStringLiteral("sh"), QStringLiteral("-c"), script});
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return Resultado{-1, {}, QStringLiteral("tempo esgotado")};
    }
    return Resultado{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// SHA-256 of the whole content, used to show that a file was left alone. A file that cannot be
// opened gives an empty array, which never equals a 32-byte digest, so a file that vanished counts
// as changed.
QByteArray resumo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. That ends this helper
// but not the calling test, which goes on with the failure recorded. The file closes on return, so
// a child process started afterwards sees the data.
void grava(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

QStringList base(const BancoTeste &b) { return {QStringLiteral("--config"), b.pasta()}; }

// Quotes a text for the shell. Nothing is special inside single quotes except the quote itself,
// which is closed, escaped and reopened: it's becomes 'it'\''s'.
QString aspas(const QString &t) { return QLatin1Char('\'') + QString(t).replace(u'\'', QStringLiteral("'\\''")) + QLatin1Char('\''); }
}

// Aims the report outputs at files that must survive, then at files that may be replaced. Refusals
// are judged by the exit code, the message and the content of the targets afterwards.
TEST(CliSaidas, RelatorioNuncaSubstituiBancosNemArquivosDeOutroTipo)
{
    BancoTeste b;
    const QStringList ensino = base(b) + QStringList{QStringLiteral("relatorio"), QStringLiteral("ensino")};
    const QString texto = b.pasta() + QStringLiteral("/notas.txt");
    grava(texto, "anotações do contador");
    struct Caso {
        QString opcao, arquivo, mensagem;
    };
    // The three databases come first, then the current one again through "ARQ2024/..", which a
    // plain comparison of path texts would miss. The rest are an existing text file, a device and
    // a folder, and each kind has its own message.
    const QList<Caso> casos{
        {QStringLiteral("--pdf"), b.arquivoAtual(), QStringLiteral("base de dados do sistema")},
        {QStringLiteral("--xlsx"), b.arquivoAnterior(), QStringLiteral("base de dados do sistema")},
        {QStringLiteral("--pdf"), b.arquivoPCASP(), QStringLiteral("base de dados do sistema")},
        {QStringLiteral("--pdf"), b.pasta() + QStringLiteral("/ARQ2024/../ARQ2024/BRUM2024.FDB"), QStringLiteral("base de dados do sistema")},
        {QStringLiteral("--xlsx"), texto, QStringLiteral("não é um arquivo de planilha")},
        {QStringLiteral("--pdf"), QStringLiteral("/dev/full"), QStringLiteral("não é um arquivo comum")},
        {QStringLiteral("--pdf"), b.pasta(), QStringLiteral("é uma pasta")},
    };
    // The current database takes the runs' log entries; the others are only read.
    QMap<QString, QByteArray> antes;
    // Digests are taken before the runs, as the reference for the comparison after the loop.
    for (const QString &f : {b.arquivoAnterior(), b.arquivoPCASP(), texto}) antes[f] = resumo(f);
    // The current database cannot be compared by digest because it changes with the log entries;
    // the number of rows in a data table stands in for it.
    const QVariant empresas = b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA"));
    for (const Caso &c : casos) {
        const Resultado s = executa(ensino + QStringList{c.opcao, c.arquivo});
        EXPECT_EQ(s.codigo, 3) << qPrintable(c.arquivo);
        EXPECT_TRUE(s.err.contains(c.mensagem)) << qPrintable(c.arquivo) << ": " << qPrintable(s.err);
    }
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) EXPECT_EQ(resumo(it.key()), it.value()) << qPrintable(it.key());
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA")), empresas);

    // One path for both outputs; an option given twice.
    const QString um = b.pasta() + QStringLiteral("/anexo");
    // The clash has to be noticed before either output is written, which is why the path must
    // still not exist afterwards.
    Resultado s = executa(ensino + QStringList{QStringLiteral("--pdf"), um, QStringLiteral("--xlsx"), um});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("mesmo arquivo"))) << qPrintable(s.err);
    EXPECT_FALSE(QFile::exists(um));
    s = executa(ensino + QStringList{QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--entidade"), QStringLiteral("2")});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("--entidade foi informada mais de uma vez"))) << qPrintable(s.err);

    // A PDF replaces a PDF, and a link planted in its place is replaced itself.
    const QString pdf = b.pasta() + QStringLiteral("/ensino.pdf");
    // ensino.pdf becomes a link to notas.txt. Writing through the link would destroy the notes, so
    // the digest below and the vanished link together show that the name was replaced and not its
    // target.
    ASSERT_TRUE(QFile::link(texto, pdf));
    s = executa(ensino + QStringList{QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_FALSE(QFileInfo(pdf).isSymLink());
    EXPECT_EQ(resumo(texto), antes[texto]);
    // The PDF now meets the regular PDF of the previous run while the spreadsheet is new; the run
    // after this one replaces the spreadsheet in turn.
    s = executa(ensino + QStringList{QStringLiteral("--pdf"), pdf, QStringLiteral("--xlsx"), b.pasta() + QStringLiteral("/ensino.xlsx")});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    s = executa(ensino + QStringList{QStringLiteral("--xlsx"), b.pasta() + QStringLiteral("/ensino.xlsx")});
    EXPECT_EQ(s.codigo, 0) << qPrintable(s.err);
    // No hidden working file may stay beside the outputs. QDir::Hidden is needed because names
    // starting with a dot are otherwise left out of the listing.
    EXPECT_TRUE(QDir(b.pasta()).entryList({QStringLiteral(".ensino*")}, QDir::Files | QDir::Hidden).isEmpty());

    // The reports still read the databases afterwards.
    EXPECT_EQ(executa(base(b) + QStringList{QStringLiteral("versao")}).codigo, 0);

    // A period outside the exercise: the figures are of another year.
    s = executa(ensino + QStringList{QStringLiteral("--de"), QStringLiteral("01/01/2023"), QStringLiteral("--ate"), QStringLiteral("31/03/2023")});
    // The odd period is a warning and not a refusal: the report still ends with 0 and the remark
    // goes to the error stream.
    EXPECT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não está dentro do exercício 2024"))) << qPrintable(s.err);
    // The counterpart: a quarter inside 2024 must bring no remark, or the check above would prove
    // nothing.
    s = executa(ensino + QStringList{QStringLiteral("--de"), QStringLiteral("01/01/2024"), QStringLiteral("--ate"), QStringLiteral("31/03/2024")});
    EXPECT_FALSE(s.err.contains(QStringLiteral("exercício"))) << qPrintable(s.err);
}

// Makes a good PDF and a good backup on the normal disk, copies them to a tiny one, fills that up
// and asks for both outputs again. Both must fail with a message and leave the old copies byte for
// byte as they were.
TEST(CliSaidas, DiscoCheioMantemOArquivoAnterior)
{
    BancoTeste b;
    const QString pdfBom = b.pasta() + QStringLiteral("/bom.pdf");
    ASSERT_EQ(executa(base(b) + QStringList{QStringLiteral("relatorio"), QStringLiteral("ensino"), QStringLiteral("--pdf"), pdfBom}).codigo, 0);
    ASSERT_EQ(executa(base(b) + QStringList{QStringLiteral("manutencao"), QStringLiteral("backup"), QStringLiteral("--arquivo"),
                                            b.pasta() + QStringLiteral("/bom.fbk")}).codigo, 0);
    // A small disk holding the previous PDF and backup, then filled up.
    const QString cheio = b.pasta() + QStringLiteral("/cheio");
    // The mount point must exist beforehand. The mount lives inside the namespace, so on the
    // machine itself this folder stays empty.
    QDir().mkpath(cheio);
    const QString cli = aspas(QStringLiteral(VOLMA_CLI));
    // %1 is the disk size, %2 the mount point, %3 and %4 the good PDF and backup, %5 the program
    // and %6 the installation folder. The size is twice the backup plus 512 KiB, so a 10 MiB
    // backup gives 21495808 bytes: room for the copies, with dd taking the remainder. There is no
    // "set -e", because both commands are expected to fail and their codes are echoed for the
    // checks below. The five texts go in through one arg() call, so a % in a path is not taken for
    // a placeholder.
    const QString script = QStringLiteral(
        // The engine's shared lock folder may belong to the server's user, whom the namespace
        // does not map: the programs in it take a lock folder of their own.
        "set -u; mount -t tmpfs -o size=%1 tmpfs %2 || exit 90; cp %3 %2/anexo.pdf; cp %4 %2/copia.fbk;"
        " FIREBIRD_LOCK=%6/.trava-fb; export FIREBIRD_LOCK; mkdir -p \"$FIREBIRD_LOCK\";"
        " dd if=/dev/zero of=%2/enchimento bs=4k 2>/dev/null; "
        "%5 --config %6 relatorio ensino --pdf %2/anexo.pdf; echo \"pdf=$?\";"
        "%5 --config %6 manutencao backup --arquivo %2/copia.fbk; echo \"fbk=$?\";"
        " cmp -s %3 %2/anexo.pdf && echo pdf-intacto; cmp -s %4 %2/copia.fbk && echo fbk-intacto; ls -A %2")
                               .arg(QFileInfo(b.pasta() + QStringLiteral("/bom.fbk")).size() * 2 + 512 * 1024)
                               .arg(aspas(cheio), aspas(pdfBom), aspas(b.pasta() + QStringLiteral("/bom.fbk")), cli, aspas(b.pasta()));
    const auto r = emDiscoPequeno(script);
    // 90 is the script's own code for a mount that was refused. That says something about the
    // system and nothing about the program, so the test is skipped instead of failed.
    if (!r || r->codigo == 90) GTEST_SKIP() << "este sistema não permite montar um disco pequeno de teste (unshare/tmpfs)";
    EXPECT_TRUE(r->out.contains(QStringLiteral("pdf=3"))) << qPrintable(r->out) << qPrintable(r->err);
    EXPECT_TRUE(r->out.contains(QStringLiteral("fbk=3"))) << qPrintable(r->out) << qPrintable(r->err);
    // The two outputs must both give the reason, hence at least two mentions.
    EXPECT_GE(r->err.count(QStringLiteral("disco cheio")), 2) << qPrintable(r->err);
    EXPECT_TRUE(r->out.contains(QStringLiteral("pdf-intacto")));
    EXPECT_TRUE(r->out.contains(QStringLiteral("fbk-intacto")));
    // Nothing but the old files and the filler.
    EXPECT_TRUE(r->out.trimmed().endsWith(QStringLiteral("anexo.pdf\ncopia.fbk\nenchimento"))) << qPrintable(r->out);
}

// Backups may replace backups and nothing else, and a restore either completes or leaves no file.
// The good backup made here is used three times: overwritten, cut short for the failing restore,
// and finally restored whole.
TEST(CliSaidas, BackupSubstituiSoBackupsERestauracaoComFalhaNaoDeixaBase)
{
    BancoTeste b;
    const QStringList manut = base(b) + QStringList{QStringLiteral("manutencao")};
    const QString fbk = b.pasta() + QStringLiteral("/copia.fbk");
    QMap<QString, QByteArray> antes;
    for (const QString &f : {b.arquivoAnterior(), b.arquivoPCASP()}) antes[f] = resumo(f);
    for (const QString &alvo : {b.arquivoAtual(), b.arquivoAnterior(), b.arquivoPCASP()}) {
        const Resultado s = executa(manut + QStringList{QStringLiteral("backup"), QStringLiteral("--arquivo"), alvo});
        EXPECT_EQ(s.codigo, 3) << qPrintable(alvo);
        EXPECT_TRUE(s.err.contains(QStringLiteral("base de dados do sistema"))) << qPrintable(s.err);
    }
    for (auto it = antes.cbegin(); it != antes.cend(); ++it) EXPECT_EQ(resumo(it.key()), it.value()) << qPrintable(it.key());
    // The current database has no digest to compare because it takes log entries; its four
    // companies show that the data is still there and readable.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA")).toInt(), 4);

    Resultado s = executa(manut + QStringList{QStringLiteral("backup"), QStringLiteral("--arquivo"), fbk});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    // Changed between the two backups to the same file, so that the restored name tells them
    // apart: NOVO NOME at the end proves that the second backup really took the place of the
    // first.
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'NOVO NOME' WHERE EMPRESA = 1"));
    s = executa(manut + QStringList{QStringLiteral("backup"), QStringLiteral("--arquivo"), fbk});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_TRUE(QDir(b.pasta()).entryList({QStringLiteral(".copia*")}, QDir::Files | QDir::Hidden).isEmpty());
    const QString pdf = b.pasta() + QStringLiteral("/anexo.pdf");
    ASSERT_EQ(executa(base(b) + QStringList{QStringLiteral("relatorio"), QStringLiteral("saude"), QStringLiteral("--pdf"), pdf}).codigo, 0);
    // The target is a genuine file made by the program itself, but of another kind, so it must be
    // kept.
    s = executa(manut + QStringList{QStringLiteral("backup"), QStringLiteral("--arquivo"), pdf});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não é um arquivo de backup"))) << qPrintable(s.err);

    // A truncated backup: the engine's complaint, a failure, and no partial database left.
    QFile inteiro(fbk);
    ASSERT_TRUE(inteiro.open(QIODevice::ReadOnly));
    const QString truncado = b.pasta() + QStringLiteral("/truncado.fbk");
    // Keeps the first two thirds, 600 bytes out of 900 for instance. The beginning is intact, so
    // the file still starts like a backup and what is missing is its end.
    grava(truncado, inteiro.read(inteiro.size() * 2 / 3));
    const QString novo = b.pasta() + QStringLiteral("/PARCIAL.FDB");
    s = executa(manut + QStringList{QStringLiteral("restaurar"), QStringLiteral("--arquivo"), truncado, QStringLiteral("--destino"), novo});
    EXPECT_EQ(s.codigo, 3) << qPrintable(s.out);
    EXPECT_TRUE(s.err.contains(QStringLiteral("A restauração falhou"))) << qPrintable(s.err);
    EXPECT_FALSE(s.out.contains(QStringLiteral("Restauração concluída"))) << qPrintable(s.out);
    // The same path is the destination of the good restore below, which would be refused if a
    // partial database remained.
    EXPECT_FALSE(QFile::exists(novo));

    // The whole backup restores, with the change made before it.
    s = executa(manut + QStringList{QStringLiteral("restaurar"), QStringLiteral("--arquivo"), fbk, QStringLiteral("--destino"), novo});
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    Conexao c(QStringLiteral("Restaurada"));
    c.defineBanco(novo);
    c.defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)), QString());
    EXPECT_EQ(c.escalar(QStringLiteral("SELECT TRIM(NOME) FROM TABEMPRESA WHERE EMPRESA = 1")).toString(), QStringLiteral("NOVO NOME"));
}

// Starts the program in a folder that holds a copy of the database under the same relative path.
// If a path were resolved against the working folder, the program would find this copy and seem to
// work.
TEST(CliSaidas, CaminhosVemDoBrumIniNuncaDaPastaDeTrabalho)
{
    BancoTeste b;
    // A stranger's installation in the working folder.
    QTemporaryDir outra;
    QDir().mkpath(outra.path() + QStringLiteral("/ARQ2024"));
    // A real, usable database, so that opening it by mistake would succeed and be noticed.
    ASSERT_TRUE(QFile::copy(b.arquivoAtual(), outra.path() + QStringLiteral("/ARQ2024/BRUM2024.FDB")));
    const QByteArray alheio = resumo(outra.path() + QStringLiteral("/ARQ2024/BRUM2024.FDB"));

    TIniFile ini(b.pasta() + QStringLiteral("/BRUM.INI"));
    // The key is written with an empty value; the program must report it as not informed and not
    // fall back on the current folder.
    ini.writeString(QStringLiteral("BRUM"), QStringLiteral("Caminho_Base_Dados"), QString());
    Resultado s = executa(base(b) + QStringList{QStringLiteral("versao")}, outra.path());
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não informa a chave Caminho_Base_Dados"))) << qPrintable(s.err);
    // Runs leave log entries in the database they open, so an identical digest shows that the
    // stranger's copy was not used.
    EXPECT_EQ(resumo(outra.path() + QStringLiteral("/ARQ2024/BRUM2024.FDB")), alheio);

    // A relative folder is the folder of BRUM.INI.
    ini.writeString(QStringLiteral("BRUM"), QStringLiteral("Caminho_Base_Dados"), QStringLiteral("./"));
    // Both folders contain a database that "./" could lead to. The path printed by versao shows
    // which of them was chosen.
    s = executa(base(b) + QStringList{QStringLiteral("versao")}, outra.path());
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Banco de dados: ") + b.arquivoAtual())) << qPrintable(s.out);

    // The demo never goes over an installation, nor into an unnamed folder.
    s = executa({QStringLiteral("demo"), QStringLiteral("--destino"), b.pasta()});
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("BRUM.INI já existe"))) << qPrintable(s.err);
    QTemporaryDir vazia;
    // The working folder is a new, empty one, so any file created because of the blank destination
    // would turn up in the last check.
    s = executa({QStringLiteral("demo"), QStringLiteral("--destino"), QString()}, vazia.path());
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não pode ser vazio"))) << qPrintable(s.err);
    EXPECT_TRUE(QDir(vazia.path()).isEmpty());
}

// Damages the database file in two ways and checks that start-up names the right cause, along with
// the file and the engine's own message.
TEST(CliSaidas, InicioDizOQueHaDeErradoComABase)
{
    // estraga receives the path of the database and spoils it before the program runs; nome is
    // used just to tell the cases apart in failure output.
    struct Caso {
        const char *nome;
        std::function<void(const QString &)> estraga;
        QString mensagem;
    };
    const QList<Caso> casos{
        {"danificada",
         [](const QString &f) {
             QFile a(f);
             ASSERT_TRUE(a.open(QIODevice::ReadWrite));
             // Overwrites the start of the file, where the header page is. ReadWrite keeps the
             // rest of the file, whereas WriteOnly would cut it to these 4096 bytes.
             a.write(QByteArray(4096, '\x5a'));
         },
         QStringLiteral("está danificada")},
        {"outra versão",
         [](const QString &f) {
             // The header's on-disk structure version of an older engine (11.2).
             QFile a(f);
             ASSERT_TRUE(a.open(QIODevice::ReadWrite));
             // Position 18 holds the version as a 16-bit little-endian number: bytes 0b 80 read as
             // 0x800B, which is 11 plus the high bit that Firebird sets in this field. The rest of
             // the header stays valid, so the version is the one thing to complain about.
             a.seek(18);
             a.write(QByteArray("\x0b\x80", 2));
         },
         QStringLiteral("outra versão do Firebird")},
    };
    for (const Caso &c : casos) {
        // A new database for each case, so one kind of damage does not hide the other.
        BancoTeste b;
        c.estraga(b.arquivoAtual());
        const Resultado s = executa(base(b) + QStringList{QStringLiteral("versao")});
        EXPECT_EQ(s.codigo, 3) << c.nome;
        EXPECT_TRUE(s.err.contains(QStringLiteral("Não foi possível abrir a Base de Dados do sistema"))) << c.nome << qPrintable(s.err);
        EXPECT_TRUE(s.err.contains(b.arquivoAtual())) << c.nome << qPrintable(s.err);
        EXPECT_TRUE(s.err.contains(c.mensagem)) << c.nome << qPrintable(s.err);
        EXPECT_TRUE(s.err.contains(QStringLiteral("Motivo informado pelo Firebird"))) << c.nome << qPrintable(s.err);
        // The file is there, so the message for a missing database would send the user after the
        // wrong problem.
        EXPECT_FALSE(s.err.contains(QStringLiteral("não encontrada"))) << c.nome << qPrintable(s.err);
    }
}

// Validates a sound database, damages one record by writing straight into the file, and validates
// again. The first run matters: without it, errors found later could not be put down to the
// damage.
TEST(CliSaidas, ValidacaoCompletaAchaDanoNasTabelasDoSistema)
{
    BancoTeste b;
    const QStringList validar = base(b) + QStringList{QStringLiteral("manutencao"), QStringLiteral("validar")};
    Resultado s = executa(validar);
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.out) << qPrintable(s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Validação concluída sem erros.")));

    // Garbage over the first record of the first data page of RDB$TYPES, a system table that
    // start-up never reads (the online validation looks at user tables only).
    const int pagina = b.escalar(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")).toInt();
    // RDB$PAGES says where the pages of a table are: type 4 is a pointer page, and sequence 0 the
    // first one of the table. The query has to run before the damage, while the engine can still
    // read the catalogue.
    const int ponteiros = b.escalar(QStringLiteral("SELECT P.RDB$PAGE_NUMBER FROM RDB$PAGES P JOIN RDB$RELATIONS R ON R.RDB$RELATION_ID = P.RDB$RELATION_ID "
                                                   "WHERE R.RDB$RELATION_NAME = 'RDB$TYPES' AND P.RDB$PAGE_TYPE = 4 AND P.RDB$PAGE_SEQUENCE = 0"))
                                .toInt();
    // A query without a result converts to 0. Page 0 is the header of the database, so going on
    // with it would damage something quite different.
    ASSERT_GT(pagina, 0);
    ASSERT_GT(ponteiros, 0);
    {
        QFile f(b.arquivoAtual());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Builds a number from four little-endian bytes: 34 12 00 00 gives 0x1234, or 4660. The
        // casts to quint8 keep bytes of 0x80 and above from turning negative and filling the upper
        // bits.
        auto u32 = [](const QByteArray &a, int i) { return quint32(quint8(a[i])) | quint32(quint8(a[i + 1])) << 8 | quint32(quint8(a[i + 2])) << 16 | quint32(quint8(a[i + 3])) << 24; };
        // Page numbers become file positions by multiplying with the page size: page 200 at 8192
        // bytes starts at 1638400. The cast to qint64 makes the product 64 bits wide.
        f.seek(qint64(ponteiros) * pagina);
        const QByteArray pp = f.read(64);
        ASSERT_EQ(int(pp[0]), 4); // a pointer page
        // The list of data pages starts at byte 32 of the pointer page; its first entry is the
        // first data page of the table.
        const quint32 dados = u32(pp, 32);
        f.seek(qint64(dados) * pagina);
        const QByteArray dp = f.read(64);
        ASSERT_EQ(int(dp[0]), 5); // a data page
        // From byte 24 the data page lists its records, and the first two bytes are the position
        // of the first record within the page: c0 1f means 0x1FC0, or 8128.
        const int registro = int(quint8(dp[24])) | int(quint8(dp[25])) << 8;
        f.seek(qint64(dados) * pagina + registro);
        // Hits the beginning of the record, where its header is. The page header and the record
        // list stay intact, so the page is still recognised and the record is what fails. The
        // block then closes the file, so that the bytes are on disk before the next validation.
        f.write(QByteArray(16, '\xff'));
    }
    s = executa(validar);
    // Code 1 means that the validation ran and found errors; 3 would mean that it could not be
    // carried out.
    EXPECT_EQ(s.codigo, 1) << qPrintable(s.out) << qPrintable(s.err);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Validação encontrou erros:"))) << qPrintable(s.out);
    // The engine's summary; its count lines may or may not follow, depending on timing.
    EXPECT_TRUE(s.out.contains(QStringLiteral("Summary of validation errors"))) << qPrintable(s.out);
}

TEST(CliSaidas, BaseEmUsoPorOutroProcessoDizOMotivo)
{
    BancoTeste b;
    // The embedded engine of this process holds the file: another process cannot share it.
    Conexao c(QStringLiteral("Segurando"));
    c.defineBanco(b.arquivoAtual());
    c.defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)), QString());
    // The connection must be open before the child starts, or there would be nothing to collide
    // with.
    c.abre();
    const Resultado s = executa(base(b) + QStringList{QStringLiteral("versao")});
    // Closed before the checks, so that the last run of the test can show that the refusal ends
    // with the connection.
    c.fecha();
    EXPECT_EQ(s.codigo, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("em uso exclusivo por outro processo"))) << qPrintable(s.err);
    EXPECT_TRUE(s.err.contains(b.arquivoAtual())) << qPrintable(s.err);
    EXPECT_EQ(executa(base(b) + QStringList{QStringLiteral("versao")}).codigo, 0);
}

#ifdef VOLMA_PROGRAMA
// Compiled when the build defines VOLMA_PROGRAMA, the path of the window program. The picture
// written by --captura has to obey the same rules as the reports: databases and foreign files are
// kept, pictures may be replaced.
TEST(CliSaidas, CapturaDaJanelaSegueAsMesmasRegras)
{
    BancoTeste b;
    auto captura = [&](const QString &png) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets a Qt window program run without a display. It is added to a
        // copy of the system's environment because the one given to QProcess replaces the
        // inherited one entirely.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VOLMA_PROGRAMA), {QStringLiteral("--config"), b.pasta(), QStringLiteral("--captura"), png});
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return Resultado{-1, {}, QStringLiteral("tempo esgotado")};
        }
        return Resultado{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    };
    // The name ends in .png but the content is text, so a check of the extension alone would let
    // it be overwritten.
    const QString notas = b.pasta() + QStringLiteral("/notas.png");
    grava(notas, "não é uma imagem");
    const QByteArray anterior = resumo(b.arquivoAnterior());
    for (const QString &alvo : {b.arquivoAtual(), b.arquivoAnterior(), notas}) {
        const Resultado s = captura(alvo);
        EXPECT_EQ(s.codigo, 3) << qPrintable(alvo);
        EXPECT_TRUE(s.err.contains(QStringLiteral("não será substituído"))) << qPrintable(s.err);
    }
    EXPECT_EQ(resumo(b.arquivoAnterior()), anterior);
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA")).toInt(), 4);
    // Compared with the digest of the known text, so no earlier digest has to be kept.
    EXPECT_EQ(resumo(notas), QCryptographicHash::hash("não é uma imagem", QCryptographicHash::Sha256));

    // A picture replaces a picture; a link in its place is replaced itself.
    const QString png = b.pasta() + QStringLiteral("/janela.png");
    // janela.png is a link to the text file; the capture must take over the name without touching
    // the notes.
    ASSERT_TRUE(QFile::link(notas, png));
    Resultado s = captura(png);
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_FALSE(QFileInfo(png).isSymLink());
    // The second capture meets the regular picture left by the first, the case where replacing is
    // allowed.
    s = captura(png);
    ASSERT_EQ(s.codigo, 0) << qPrintable(s.err);
    EXPECT_EQ(resumo(notas), QCryptographicHash::hash("não é uma imagem", QCryptographicHash::Sha256));
    EXPECT_TRUE(QDir(b.pasta()).entryList({QStringLiteral(".janela*")}, QDir::Files | QDir::Hidden).isEmpty());
}
#endif
