/*
 * Gives a test its own folder of copied Firebird databases and a BRUM.INI that points at them. The
 * constructor copies templates cached for the whole process, writes the INI, loads the
 * configuration from that folder and registers `dito` to record interactions. The SQL helpers open
 * a new connection on each call to whatever bancoAtual() names, so they follow a switch made by
 * usaServidor.
 */
#include "bancoteste.h"
#include "conexao.h"
#include "configuracao.h"
#include "demo.h"
#include "inifile.h"
#include "servidorteste.h"
#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace {
// Templates built once per process, keyed by (demo rows, year).
QString modelo(bool comDemo, int ano)
{
    static QTemporaryDir dir;
    static QMap<QString, QString> prontos;
    // An empty schema does not depend on the year, so (false, 2024) and (false, 0) share the key
    // "0_0".
    if (!comDemo) ano = 0;
    const QString chave = QStringLiteral("%1_%2").arg(comDemo).arg(ano);
    if (prontos.contains(chave)) return prontos.value(chave);
    const QString arq = dir.filePath(QStringLiteral("modelo_%1.FDB").arg(chave));
    // The key is stored only after the build returns; an exception here leaves no entry pointing
    // at a half-made file.
    CriaBancoSuite(arq, comDemo ? ano : 0);
    prontos.insert(chave, arq);
    return arq;
}

void copia(const QString &de, const QString &para)
{
    QDir().mkpath(QFileInfo(para).absolutePath());
    // QFile::copy never overwrites, so a target that already exists also ends here.
    if (!QFile::copy(de, para)) throw std::runtime_error("falha ao copiar o banco modelo");
    QFile::setPermissions(para, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
}

BancoTeste::BancoTeste(bool comDemo, int ano) : m_ano(ano)
{
    // With ano 2024 this fills ARQ2024/BRUM2024.FDB, and the next line ARQ2023/BRUM2023.FDB from a
    // template of its own.
    copia(modelo(comDemo, ano), arquivoAtual());
    copia(modelo(comDemo, ano - 1), arquivoAnterior());
    copia(modelo(false, 0), arquivoPCASP()); // any database answers the reference connection test
    TIniFile ini(pasta() + QStringLiteral("/BRUM.INI"));
    ini.writeString(QStringLiteral("BRUM"), QStringLiteral("Ano"), QString::number(ano));
    ini.writeString(QStringLiteral("BRUM"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
    ini.writeString(QStringLiteral("BRUM"), QStringLiteral("Caminho_Base_Dados"), pasta() + u'/');
    configuracao().carregar(pasta());
    defineInteracao(&dito);
}

BancoTeste::~BancoTeste()
{
    // The hook holds the address of `dito`, which is destroyed right after this body.
    defineInteracao(nullptr);
    if (m_servidor) qunsetenv("VOLMA_SENHA_BANCO");
}

// Only the address of `s` is kept, so the server must outlive this object.
void BancoTeste::usaServidor(const ServidorTeste &s)
{
    m_servidor = &s;
    escreveIni(QStringLiteral("Servidor"), s.endereco());
    escreveIni(QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
    escreveIni(QStringLiteral("Caminho_Base_Dados"), pasta() + u'/');
    escreveIni(QStringLiteral("Diretorio_Servidor"), pasta() + u'/');
    qputenv("VOLMA_SENHA_BANCO", s.senha().toUtf8());
}

QString BancoTeste::bancoAtual() const
{
    return m_servidor ? m_servidor->endereco() + u':' + arquivoAtual() : arquivoAtual();
}

// The count runs before the delete with the same filter, which spares this connection and the
// engine's own attachments. The administrator is needed because an ordinary user sees only his own
// attachments in MON$ATTACHMENTS.
int BancoTeste::derrubaConexoes()
{
    if (!m_servidor) throw std::runtime_error("derrubaConexoes só em modo servidor");
    Conexao c(QStringLiteral("Derruba"));
    c.defineBanco(bancoAtual());
    c.defineCredenciais(m_servidor->administrador(), m_servidor->senhaAdministrador());
    const QString filtro = QStringLiteral(" FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0");
    const int n = c.escalar(QStringLiteral("SELECT COUNT(*)") + filtro).toInt();
    c.executa(QStringLiteral("DELETE") + filtro);
    return n;
}

// The single arg(m_ano) fills both places marked %2.
QString BancoTeste::arquivoAtual() const { return QStringLiteral("%1/ARQ%2/BRUM%2.FDB").arg(pasta()).arg(m_ano); }
QString BancoTeste::arquivoAnterior() const { return QStringLiteral("%1/ARQ%2/BRUM%2.FDB").arg(pasta()).arg(m_ano - 1); }
QString BancoTeste::arquivoPCASP() const { return pasta() + QStringLiteral("/TABDEF/TCE_PCASP.FDB"); }

void BancoTeste::executa(const QString &sql, const QVariantList &parametros)
{
    Conexao c(QStringLiteral("Teste"));
    c.defineBanco(bancoAtual());
    c.defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)),
                        configuracao().valor(QString::fromLatin1(Config::SenhaBanco)));
    c.executa(sql, parametros);
}

QVariant BancoTeste::escalar(const QString &sql, const QVariantList &parametros)
{
    Conexao c(QStringLiteral("Teste"));
    c.defineBanco(bancoAtual());
    c.defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)),
                        configuracao().valor(QString::fromLatin1(Config::SenhaBanco)));
    return c.escalar(sql, parametros);
}

std::unique_ptr<Tdm> BancoTeste::abreTdm()
{
    auto dm = std::make_unique<Tdm>(pasta());
    dm->inicializa();
    return dm;
}

void BancoTeste::escreveIni(const QString &chave, const QString &valor)
{
    TIniFile ini(pasta() + QStringLiteral("/BRUM.INI"));
    ini.writeString(QStringLiteral("BRUM"), chave, valor);
}
