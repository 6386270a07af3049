// The rules of every output file: what may be replaced, and how.
#include "erros.h"
#include "saidasegura.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using SaidaSegura::Tipo;

namespace {
// The ASSERT leaves just this helper, so a failed open marks the test as failed but the caller
// goes on.
void escreve(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// An absent or unreadable file comes back as an empty array, which the callers can tell from
// success because they compare with non-empty content.
QByteArray le(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first bytes of each kind, as the program's writers and the engine produce them.
const QByteArray kPdf("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n");
// The length is given because the data holds NUL bytes; without it the array would end at the
// first one.
const QByteArray kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
// Other formats share the ZIP signature, so the workbook entry name is placed further in, after
// filler. The row f.xlsx below has the same signature with another entry name and is refused.
const QByteArray kXlsx = QByteArray("PK\x03\x04", 4) + QByteArray(40, 'x') + "[Content_Types].xml" + QByteArray(20, 'y') + "xl/workbook.xml";
const QByteArray kFbk("\x00\x02\x04\x0a\x00\x00\x00\x00\x04", 9);
// A Firebird 3 database header: page type 1, page size 8192, ODS 12 with the Firebird flag.
QByteArray bancoFirebird()
{
    // Bytes 16 and 17 hold the page size, low byte first: 0x00 and 0x20 give 0x2000 = 8192. Bytes
    // 18 and 19 give 0x800C the same way, 12 plus the flag bit.
    QByteArray h(1024, '\0');
    h[0] = 1;
    h[16] = char(0x00);
    h[17] = char(0x20);
    h[18] = char(0x0c);
    h[19] = char(0x80);
    return h;
}
}

TEST(SaidaSegura, OQueUmaSaidaPodeSubstituir)
{
    QTemporaryDir d;
    struct Caso {
        const char *nome;
        QByteArray conteudo;
        Tipo tipo;
        bool aceito;
    };
    const Caso casos[] = {
        {"a.pdf", kPdf, Tipo::Pdf, true},
        {"b.pdf", "relatório importante, em texto", Tipo::Pdf, false},
        {"c.png", kPng, Tipo::Imagem, true},
        {"d.png", kPdf, Tipo::Imagem, false},
        {"e.xlsx", kXlsx, Tipo::Planilha, true},
        {"f.xlsx", QByteArray("PK\x03\x04", 4) + "word/document.xml", Tipo::Planilha, false},
        {"g.fbk", kFbk, Tipo::Backup, true},
        {"h.fbk", bancoFirebird(), Tipo::Backup, false},
        {"i.pdf", bancoFirebird(), Tipo::Pdf, false},
        {"j.pdf", QByteArray(), Tipo::Pdf, true},   // an empty file holds nothing to lose
        {"novo.pdf", QByteArray("-"), Tipo::Pdf, true},
    };
    for (const Caso &c : casos) {
        const QString arq = d.filePath(QString::fromLatin1(c.nome));
        // novo.pdf is not written, so its row tests a destination that does not exist yet; the
        // content in that row is filler.
        if (QString::fromLatin1(c.nome) != u"novo.pdf") escreve(arq, c.conteudo);
        if (c.aceito) EXPECT_NO_THROW(SaidaSegura::confere(arq, c.tipo)) << c.nome;
        else EXPECT_THROW(SaidaSegura::confere(arq, c.tipo), ErroApp) << c.nome;
    }
    // Folders and devices are never replaced (as root a rename would remove /dev/full itself).
    EXPECT_THROW(SaidaSegura::confere(d.path(), Tipo::Pdf), ErroApp);
    EXPECT_THROW(SaidaSegura::confere(QStringLiteral("/dev/full"), Tipo::Pdf), ErroApp);
    EXPECT_THROW(SaidaSegura::confere(d.filePath(QStringLiteral("nao/existe/x.pdf")), Tipo::Pdf), ErroApp);
    EXPECT_THROW(SaidaSegura::confere(QString(), Tipo::Pdf), ErroApp);
    // The loop already requires b.pdf to be refused; this looks just at the wording, which must
    // name the expected kind.
    try {
        SaidaSegura::confere(d.filePath(QStringLiteral("b.pdf")), Tipo::Pdf);
    } catch (const ErroApp &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("não é um arquivo de PDF"))) << qPrintable(e.mensagem());
    }
}

TEST(SaidaSegura, BancosDaInstalacaoPorQualquerNome)
{
    QTemporaryDir d;
    QDir().mkpath(d.filePath(QStringLiteral("ARQ2024")));
    const QString banco = d.filePath(QStringLiteral("ARQ2024/BRUM2024.FDB"));
    escreve(banco, QByteArray("ainda não é um banco"));
    SaidaSegura::protegeBancos({banco, d.filePath(QStringLiteral("ARQ2023/BRUM2023.FDB"))});
    const QString viaPonto = d.filePath(QStringLiteral("ARQ2024/../ARQ2024/BRUM2024.FDB"));
    const QString duro = d.filePath(QStringLiteral("duro.pdf"));
    // A hard link has a path of its own that does not resolve to the database's, so comparing
    // paths would miss it.
    ASSERT_EQ(::link(QFile::encodeName(banco).constData(), QFile::encodeName(duro).constData()), 0);
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("ARQ2024")), d.filePath(QStringLiteral("atalho"))));
    for (const QString &arq : {banco, viaPonto, duro, d.filePath(QStringLiteral("atalho/BRUM2024.FDB")),
                               d.filePath(QStringLiteral("ARQ2023/BRUM2023.FDB"))}) {
        try {
            SaidaSegura::confere(arq, Tipo::Pdf);
            // Without this an accepted path would pass unnoticed, as the check below runs just
            // when confere throws.
            ADD_FAILURE() << "aceito: " << qPrintable(arq);
        } catch (const ErroApp &e) {
            // The content would not pass as a PDF anyway, so the message is what proves that the
            // database rule applied. The second wording allows for ARQ2023, whose folder is
            // missing.
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("base de dados do sistema")) || e.mensagem().contains(QStringLiteral("não existe")))
                << qPrintable(e.mensagem());
        }
    }
    EXPECT_EQ(le(banco), QByteArray("ainda não é um banco"));
}

TEST(SaidaSegura, GravaSubstituiOLinkNuncaOAlvo)
{
    QTemporaryDir d;
    const QString alheio = d.filePath(QStringLiteral("de_outro_usuario.txt"));
    escreve(alheio, "não mexa");
    const QString link = d.filePath(QStringLiteral("relatorio.pdf"));
    ASSERT_TRUE(QFile::link(alheio, link));
    // The link itself must give way to a regular file; writing through it would change the other
    // file.
    SaidaSegura::gravaDados(link, Tipo::Pdf, kPdf + "conteúdo");
    EXPECT_EQ(le(alheio), QByteArray("não mexa"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(le(link), kPdf + "conteúdo");
    EXPECT_EQ(QFileInfo(link).permissions() & QFileDevice::ReadOwner, QFileDevice::ReadOwner);
}

TEST(SaidaSegura, FalhaNaEscritaMantemOAnteriorESemSobras)
{
    QTemporaryDir d;
    const QString arq = d.filePath(QStringLiteral("anexo.pdf"));
    escreve(arq, kPdf + "versão anterior");
    EXPECT_THROW(SaidaSegura::grava(arq, Tipo::Pdf,
                                    [](const QString &temp) {
                                        QFile f(temp);
                                        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                        // The partial data starts with a PDF signature, so it is
                                        // the exception, not the content, that must keep it from
                                        // replacing the old file.
                                        f.write("%PDF-1.4 pela metade");
                                        throw ErroApp(QStringLiteral("falha no meio"));
                                    }),
                 ErroApp);
    EXPECT_EQ(le(arq), kPdf + "versão anterior");
    // Hidden is included so that a leftover temporary file with a leading dot would show up too.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("anexo.pdf")});
    // A writer that leaves nothing is a failure too.
    EXPECT_THROW(SaidaSegura::grava(arq, Tipo::Pdf, [](const QString &) {}), ErroApp);
    EXPECT_EQ(le(arq), kPdf + "versão anterior");

    // The pair is refused when both spellings lead to one file, here through ./, and accepted when
    // the files differ.
    EXPECT_THROW(SaidaSegura::conferePar(arq, d.filePath(QStringLiteral("./anexo.pdf"))), ErroApp);
    EXPECT_NO_THROW(SaidaSegura::conferePar(arq, d.filePath(QStringLiteral("anexo.xlsx"))));
}
