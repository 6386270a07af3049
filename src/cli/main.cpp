// volma-cli: the headless front end for batch work.
#include "configuracao.h"
#include "demo.h"
#include "erros.h"
#include "funcoes.h"
#include "inicializacao.h"
#include "inifile.h"
#include "interacao.h"
#include "trataerros.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <cstdio>
#include <unistd.h>

namespace {
enum Saida { Ok = 0, ComProblemas = 1, Recusado = 2, Erro = 3 };

void escreve(const QString &t) { std::fprintf(stdout, "%s\n", qUtf8Printable(t)); }

int uso(const QString &msg)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(msg));
    return Erro;
}

struct Global {
    QString config;
    ContextoUsuario usuario;
};

int cmdDemo(const QStringList &args)
{
    QCommandLineParser p;
    p.addOption({QStringLiteral("destino"), QStringLiteral("Pasta da demonstração."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("ano"), QStringLiteral("Exercício (padrão 2024)."), QStringLiteral("AAAA"), QStringLiteral("2024")});
    p.addOption({QStringLiteral("escala"), QStringLiteral("Multiplica os volumes."), QStringLiteral("N"), QStringLiteral("1")});
    if (!p.parse(QStringList{QStringLiteral("demo")} + args)) return uso(p.errorText());
    if (!p.isSet(QStringLiteral("destino"))) return uso(QStringLiteral("Informe a pasta de destino: demo --destino DIR"));
    bool okAno = false, okEscala = false;
    const int ano = p.value(QStringLiteral("ano")).toInt(&okAno);
    const int escala = p.value(QStringLiteral("escala")).toInt(&okEscala);
    if (!okAno || !okEscala) return uso(QStringLiteral("Ano e escala devem ser números inteiros."));
    const QString destino = p.value(QStringLiteral("destino"));
    configuracao().carregar(destino);
    CriaDemo(destino, ano, escala);
    escreve(QStringLiteral("Demonstração criada em %1 (exercício %2).").arg(QDir(destino).absolutePath()).arg(ano));
    return Ok;
}

int cmdVersao(const Global &g)
{
    const QString pasta = pastaConfiguracao(g.config, QCoreApplication::applicationDirPath());
    auto dm = IniciaSistema(pasta, g.usuario);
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
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Without a session the platform plugin asks for a private runtime folder.
        const QByteArray dir = QDir::tempPath().toLocal8Bit() + "/volma-runtime-" + QByteArray::number(uint(getuid()));
        QDir().mkpath(QString::fromLocal8Bit(dir));
        QFile::setPermissions(QString::fromLocal8Bit(dir), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
    QGuiApplication app(argc, argv); // fonts for PDF rendering need a GUI application
    QCoreApplication::setApplicationName(QStringLiteral("VOL-MA"));
    QCoreApplication::setApplicationVersion(VersaoPrograma());
    InteracaoConsole console;
    defineInteracao(&console);

    QStringList args = app.arguments();
    args.removeFirst();
    Global g;
    ContextoUsuario opcoes;
    // Global options come before the command.
    while (!args.isEmpty() && args.first().startsWith(QStringLiteral("--"))) {
        const QString o = args.takeFirst();
        auto valor = [&]() -> QString {
            if (args.isEmpty()) throw ErroApp(QStringLiteral("A opção %1 precisa de um valor.").arg(o));
            return args.takeFirst();
        };
        try {
            if (o == u"--config") g.config = valor();
            else if (o == u"--usuario") opcoes.login = valor();
            else if (o == u"--nome") opcoes.nome = valor();
            else if (o == u"--codigo") opcoes.codigo = valor();
            else if (o == u"--nivel") opcoes.nivel = valor();
            else if (o == u"--cpf") opcoes.cpf = valor();
            else if (o == u"--help" || o == u"--ajuda") args.prepend(QStringLiteral("ajuda"));
            else return uso(QStringLiteral("Opção desconhecida: ") + o);
        } catch (const ErroApp &e) {
            return uso(e.mensagem());
        }
        if (o == u"--help" || o == u"--ajuda") break;
    }
    g.usuario = contextoDoAmbiente(opcoes);
    if (args.isEmpty() || args.first() == u"ajuda") {
        std::fprintf(stderr, "%s",
                     "uso: volma-cli [--config DIR] [--usuario LOGIN] [--nome NOME] [--codigo COD] [--nivel N] COMANDO ...\n"
                     "  demo      --destino DIR [--ano AAAA] [--escala N]\n"
                     "  versao\n");
        return args.isEmpty() ? Erro : Ok;
    }
    const QString comando = args.takeFirst();
    try {
        if (comando == u"demo") return cmdDemo(args);
        if (comando == u"versao") return cmdVersao(g);
        return uso(QStringLiteral("Comando desconhecido: ") + comando);
    } catch (const ErroFinalizacao &) {
        return Erro; // the reason was shown already
    } catch (const std::exception &e) {
        AppException(e);
        if (!traduzErro(e)) std::fprintf(stderr, "%s\n", e.what());
        return Erro;
    }
}
