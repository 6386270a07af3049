// demo and versao.
#include "comandos.h"
#include "configuracao.h"
#include "conexao.h"
#include "demo.h"
#include "erros.h"
#include "funcoes.h"
#include "inifile.h"
#include "interacao.h"
#include "numcontabil.h"
#include "tdm.h"
#include <QCommandLineParser>
#include <QDate>
#include <QDir>

using namespace Cli;

namespace {
// The demo folder stands at the end of its exercise: the city hall's ledger is posted through
// December and its journal numbered month by month by the program's own routine, so that the
// whole December set (the journal file included) can be written. The test databases keep the
// journal as the scripts leave it (February onwards unnumbered), the case the rules refuse.
void fechaExercicioDemo(const Global &g, const QString &destino, int ano)
{
    Global local = g;
    // Points a copy of the options at the demo folder, so the system starts from the new data
    // while the caller's options stay unchanged.
    local.config = destino;
    auto dm = iniciaSistema(local);
    dm->conexao().executa(QStringLiteral("UPDATE TABEMPRESA SET TRAVA = ? WHERE EMPRESA = 1"), {QDate(ano, 12, 31)});
    struct Quieta : InteracaoGravada {
        // Initialised before the constructor body runs, so it holds the previous handler. The
        // destructor puts that one back even when the loop below throws; until then messages are
        // recorded in itens.
        Interacao *antes = &interacao();
        Quieta() { defineInteracao(this); }
        ~Quieta() override { defineInteracao(antes); }
    } dito;
    TNumContabil numeracao(*dm);
    // Months are numbered in ascending order, and the first one that fails ends the run.
    for (int mes = 2; mes <= 12; ++mes) {
        const ResultadoSequencia r = numeracao.Confirmar({GeraPadPor::Entidade, QStringLiteral("1"), mes});
        if (!r.feito) {
            // The text is built while dito still exists. Month 3 of 2024 reads "03/2024", followed
            // by the last recorded message, or nothing if none was recorded.
            throw ErroApp(QStringLiteral("Demonstração: a sequência contábil de %1/%2 não foi gerada: %3")
                              .arg(mes, 2, 10, QLatin1Char('0'))
                              .arg(ano)
                              .arg(dito.itens.isEmpty() ? QString() : dito.itens.last().texto));
        }
    }
}

int demo(const Global &g, const QStringList &args)
{
    QCommandLineParser p;
    p.addOption({QStringLiteral("destino"), QStringLiteral("Pasta da demonstração."), QStringLiteral("DIR")});
    p.addOption({QStringLiteral("ano"), QStringLiteral("Exercício (padrão 2024)."), QStringLiteral("AAAA"), QStringLiteral("2024")});
    p.addOption({QStringLiteral("escala"), QStringLiteral("Multiplica os volumes."), QStringLiteral("N"), QStringLiteral("1")});
    p.addOption({QStringLiteral("sem-sequencia"),
                 QStringLiteral("Deixa o diário como os scripts o criam: lançamentos de fevereiro em diante sem sequência contábil.")});
    // The parser takes the first entry as the program name, hence the extra "demo". parse()
    // reports errors to the caller, where process() would end the program itself.
    if (!p.parse(QStringList{QStringLiteral("demo")} + args)) return erroUso(p.errorText());
    if (const QString r = opcaoRepetida(p); !r.isEmpty()) return erroUso(r);
    if (!p.isSet(QStringLiteral("destino"))) return erroUso(QStringLiteral("Informe a pasta de destino: demo --destino DIR"));
    bool okAno = false, okEscala = false;
    const int ano = p.value(QStringLiteral("ano")).toInt(&okAno);
    const int escala = p.value(QStringLiteral("escala")).toInt(&okEscala);
    // toInt returns 0 on failure, so the flags are what tell "abc" from a real 0. Only the integer
    // form is checked here, not the range.
    if (!okAno || !okEscala) return erroUso(QStringLiteral("Ano e escala devem ser números inteiros."));
    const QString destino = p.value(QStringLiteral("destino"));
    configuracao().carregar(destino);
    // The demo must exist before fechaExercicioDemo, which starts the system from this same
    // folder.
    CriaDemo(destino, ano, escala);
    if (!p.isSet(QStringLiteral("sem-sequencia"))) fechaExercicioDemo(g, destino, ano);
    escreve(QStringLiteral("Demonstração criada em %1 (exercício %2).").arg(QDir(destino).absolutePath()).arg(ano));
    return Ok;
}

int versao(const Global &g, const QStringList &args)
{
    // Stops before the system is started, so a mistyped call opens no database.
    if (!args.isEmpty()) return erroUso(QStringLiteral("versao não aceita argumentos: ") + args.join(u' '));
    auto dm = iniciaSistema(g);
    const int entidades = dm->conexao().escalar(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA")).toInt();
    // The count and the script number are read before the first line is printed, so a failure in
    // either query leaves no partial output.
    const QString script = texto(dm->conexao().escalar(QStringLiteral("SELECT NROSCRIPT FROM VERSAO")));
    TIniFile ini(dm->PastaIni() + QStringLiteral("BRUM.INI"));
    escreve(QStringLiteral("VOL-MA %1").arg(VersaoPrograma()));
    escreve(QStringLiteral("Exercício: %1").arg(dm->Mexer));
    escreve(QStringLiteral("Cliente: %1").arg(dm->Cadcli().CLNT1()));
    escreve(QStringLiteral("Entidades: %1").arg(entidades));
    escreve(QStringLiteral("Script do banco: %1").arg(script));
    escreve(QStringLiteral("Banco de dados: %1").arg(dm->conexao().banco()));
    // fbclient.dll is the value shown when the INI file has no DLL entry.
    escreve(QStringLiteral("Biblioteca cliente (DLL): %1").arg(ini.readString(QStringLiteral("BRUM"), QStringLiteral("DLL"), QStringLiteral("fbclient.dll"))));
    // Printed when either the name or the login is known; the other may then appear empty.
    if (!g.usuario.nome.isEmpty() || !g.usuario.login.isEmpty())
        escreve(QStringLiteral("Usuário: %1 (%2)").arg(g.usuario.nome, g.usuario.login));
    return Ok;
}

// These two objects are constructed during static initialisation and tie each command name and its
// argument text to its function. The functions have internal linkage, so the pointers passed here
// are the only way to reach them from elsewhere.
const RegistroComando r1(QStringLiteral("demo"), QStringLiteral("--destino DIR [--ano AAAA] [--escala N] [--sem-sequencia]"), demo);
const RegistroComando r2(QStringLiteral("versao"), QString(), versao);
}
