// demo and versao.
#include "comandos.h"
#include "configuracao.h"
#include "conexao.h"
#include "demo.h"
#include "funcoes.h"
#include "inifile.h"
#include <QCommandLineParser>
#include <QDir>

using namespace Cli;

namespace {
int demo(const Global &, const QStringList &args)
{
    QCommandLineParser p;
    p.addOption({QStringLiteral("destino"), QStringLiteral("Pasta da demonstração."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("ano"), QStringLiteral("Exercício (padrão 2024)."), QStringLiteral("AAAA"), QStringLiteral("2024")});
    p.addOption({QStringLiteral("escala"), QStringLiteral("Multiplica os volumes."), QStringLiteral("N"), QStringLiteral("1")});
    if (!p.parse(QStringList{QStringLiteral("demo")} + args)) return erroUso(p.errorText());
    if (const QString r = opcaoRepetida(p); !r.isEmpty()) return erroUso(r);
    if (!p.isSet(QStringLiteral("destino"))) return erroUso(QStringLiteral("Informe a pasta de destino: demo --destino DIR"));
    bool okAno = false, okEscala = false;
    const int ano = p.value(QStringLiteral("ano")).toInt(&okAno);
    const int escala = p.value(QStringLiteral("escala")).toInt(&okEscala);
    if (!okAno || !okEscala) return erroUso(QStringLiteral("Ano e escala devem ser números inteiros."));
    const QString destino = p.value(QStringLiteral("destino"));
    configuracao().carregar(destino);
    CriaDemo(destino, ano, escala);
    escreve(QStringLiteral("Demonstração criada em %1 (exercício %2).").arg(QDir(destino).absolutePath()).arg(ano));
    return Ok;
}

int versao(const Global &g, const QStringList &args)
{
    if (!args.isEmpty()) return erroUso(QStringLiteral("versao não aceita argumentos: ") + args.join(u' '));
    auto dm = iniciaSistema(g);
    const int entidades = dm->conexao().escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA")).toInt();
    const QString script = texto(dm->conexao().escalar(QStringLiteral("SELECT NROSCRIPT FROM VERSAO")));
    TIniFile ini(dm->PastaIni() + QStringLiteral("BRUM.INI"));
    escreve(QStringLiteral("VOL-MA %1").arg(VersaoPrograma()));
    escreve(QStringLiteral("Exercício: %1").arg(dm->Mexer));
    escreve(QStringLiteral("Cliente: %1").arg(dm->Cadcli().CLNT1()));
    escreve(QStringLiteral("Entidades: %1").arg(entidades));
    escreve(QStringLiteral("Script do banco: %1").arg(script));
    escreve(QStringLiteral("Banco de dados: %1").arg(dm->conexao().banco()));
    escreve(QStringLiteral("Biblioteca cliente (DLL): %1").arg(ini.readString(QStringLiteral("BRUM"), QStringLiteral("DLL"), QStringLiteral("fbclient.dll"))));
    if (!g.usuario.nome.isEmpty() || !g.usuario.login.isEmpty())
        escreve(QStringLiteral("Usuário: %1 (%2)").arg(g.usuario.nome, g.usuario.login));
    return Ok;
}

const RegistroComando r1(QStringLiteral("demo"), QStringLiteral("--destino DIR [--ano AAAA] [--escala N]"), demo);
const RegistroComando r2(QStringLiteral("versao"), QString(), versao);
}
