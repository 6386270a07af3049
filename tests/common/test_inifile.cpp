/*
 * Checks reading and writing of INI files on real files in a temporary folder, which goes away
 * with its QTemporaryDir. The tests put down exact bytes with grava, work through TIniFile, and
 * then look at the values it returns or, with le, at the bytes on disk. Comments, order and CRLF
 * line ends are part of that last comparison.
 */
#include "inifile.h"
#include "cp1252.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void grava(const QString &arq, const QByteArray &b)
{
    // Opened without the Text flag, so the CRLF pairs in the data reach the disk unchanged.
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}
QByteArray le(const QString &arq)
{
    QFile f(arq);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}

TEST(TIniFile, LeComoOWindows)
{
    QTemporaryDir d;
    const QString arq = d.filePath(QStringLiteral("BRUM.INI"));
    grava(arq, Cp1252::codifica(QStringLiteral(
                   "; comentário\r\n[brum]\r\nAno = 2024\r\nCaminho_Base_Dados=C:\\Karvon\\BRUM_8\\Dados\\\r\n"
                   "Lista=A,B, C\r\nAspas=\"  x  \"\r\nCidade=São José\r\n\r\n[Outra]\r\nAno=1999\r\n")));
    TIniFile ini(arq);
    EXPECT_TRUE(ini.carregado());
    // Section and key match in any letter case, and the spaces around the equals sign are dropped.
    EXPECT_EQ(ini.readString(QStringLiteral("BRUM"), QStringLiteral("ANO")), QStringLiteral("2024"));
    EXPECT_EQ(ini.readString(QStringLiteral("Brum"), QStringLiteral("caminho_base_dados")), QStringLiteral("C:\\Karvon\\BRUM_8\\Dados\\"));
    EXPECT_EQ(ini.readString(QStringLiteral("BRUM"), QStringLiteral("Lista")), QStringLiteral("A,B, C"));
    EXPECT_EQ(ini.readString(QStringLiteral("BRUM"), QStringLiteral("Aspas")), QStringLiteral("  x  "));
    EXPECT_EQ(ini.readString(QStringLiteral("BRUM"), QStringLiteral("Cidade")), QStringLiteral("São José"));
    EXPECT_EQ(ini.readString(QStringLiteral("BRUM"), QStringLiteral("Nada"), QStringLiteral("pad")), QStringLiteral("pad"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("OUTRA"), QStringLiteral("Ano"), 0), 1999);
    // Text that is not a number yields the default, here -7.
    EXPECT_EQ(ini.readInteger(QStringLiteral("BRUM"), QStringLiteral("Cidade"), -7), -7);
}

TEST(TIniFile, GravaSemPerderOResto)
{
    QTemporaryDir d;
    const QString arq = d.filePath(QStringLiteral("VOLMAPARAM.INI"));
    grava(arq, QByteArray("[VOLMA]\r\n; nota\r\nCAMINHO_ANT=D:\\x\r\n\r\n[ANEXO_5]\r\nA=1\r\n"));
    TIniFile ini(arq);
    ini.writeString(QStringLiteral("volma"), QStringLiteral("caminho_ant"), QStringLiteral("E:\\Pasta, com vírgula\\"));
    ini.writeString(QStringLiteral("VOLMA"), QStringLiteral("GERAPADPOR"), QStringLiteral("G"));
    ini.writeString(QStringLiteral("NOVA"), QStringLiteral("K"), QStringLiteral("v"));
    // Read while ini is still alive, so each writeString must already have reached the file. An
    // existing key is replaced in its place with the caller's spelling, a new key goes before the
    // blank line that closes its section, and a new section goes to the end.
    EXPECT_EQ(le(arq), Cp1252::codifica(QStringLiteral(
                           "[VOLMA]\r\n; nota\r\ncaminho_ant=E:\\Pasta, com vírgula\\\r\nGERAPADPOR=G\r\n\r\n[ANEXO_5]\r\nA=1\r\n\r\n[NOVA]\r\nK=v\r\n")));
    TIniFile de_novo(arq);
    EXPECT_EQ(de_novo.readString(QStringLiteral("VOLMA"), QStringLiteral("CAMINHO_ANT")), QStringLiteral("E:\\Pasta, com vírgula\\"));
}

TEST(TIniFile, ArquivoAusente)
{
    QTemporaryDir d;
    TIniFile ini(d.filePath(QStringLiteral("nao.ini")));
    EXPECT_FALSE(ini.carregado());
    EXPECT_EQ(ini.readString(QStringLiteral("BRUM"), QStringLiteral("Ano")), QString());
}
