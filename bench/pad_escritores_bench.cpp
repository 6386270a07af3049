// Times the budget execution and revenue writers on a demo database against the floor: one
// aggregate scan of every source table they read. With --ingenuo it also times the literal
// month-by-month revenue computation over the suite's procedures.
//
//   pad_escritores_bench DEMO_DIR [--ano 2024] [--mes 12] [--entidade N | --grupo N] [--vezes 3] [--ingenuo]
//
// BENCH_SQL="SELECT ... WHERE X <= ?" times one statement fetched whole (the period end is its
// one parameter), to look at a writer's query apart from its records.
#include "conexao.h"
#include "configuracao.h"
#include "contextopad.h"
#include "registropad.h"
#include "tdmpad.h"
#include "interacao.h"
#include "referencia_receita.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {
// Best of `vezes` runs, in milliseconds.
template <typename F> double melhor(int vezes, F f)
{
    // Starts above any real time so that the first run replaces it; main() keeps `vezes` at 1 or
    // more, so this value is not what gets printed.
    double m = 1e18;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        // Nanoseconds become milliseconds, and the minimum is kept because a slow run mostly
        // measures other load on the machine, not the work itself.
        m = std::min(m, double(t.nsecsElapsed()) / 1e6);
    }
    return m;
}

// Counts line feeds and takes one off, so a file with 4 of them reports 3 records. The result is
// -1 both when the file cannot be opened and when it is empty.
int linhas(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(f.readAll().count('\n')) - 1;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The program name is dropped, so the first argument left is the folder, whatever it looks
    // like; options are read only after it.
    QStringList a = app.arguments().mid(1);
    if (a.isEmpty()) {
        std::fprintf(stderr, "uso: pad_escritores_bench PASTA_DEMO [--ano A] [--mes M] [--entidade N | --grupo N] [--vezes V] [--ingenuo]\n");
        return 2;
    }
    const QString pasta = a.takeFirst();
    int ano = 2024, mes = 12, vezes = 3;
    QList<int> empresas{1};
    bool grupo = false, ingenuo = false;
    for (int i = 0; i < a.size(); ++i) {
        const QString o = a[i];
        // The following argument is read as a number before knowing whether the option takes one;
        // it is 0 when missing or not numeric. With `--mes 3`, v is 3 and the extra ++i steps over
        // the "3".
        const int v = i + 1 < a.size() ? a[i + 1].toInt() : 0;
        // The comma keeps the assignment and the ++i inside the same branch without braces.
        if (o == QStringLiteral("--ano")) ano = v, ++i;
        else if (o == QStringLiteral("--mes")) mes = v, ++i;
        else if (o == QStringLiteral("--vezes")) vezes = std::max(1, v), ++i;
        else if (o == QStringLiteral("--entidade")) empresas = {v}, ++i;
        else if (o == QStringLiteral("--grupo")) grupo = true, ++i;
        else if (o == QStringLiteral("--ingenuo")) ingenuo = true;
    }
    // Also catches the 0 of a missing or non-numeric month, so the QDate built below gets a month
    // that exists.
    if (mes < 1 || mes > 12) mes = 12;

    // Lives on the stack of main() while registered globally, so it has to be unregistered before
    // main() returns.
    InteracaoGravada quieta; // no wait lines on the console
    defineInteracao(&quieta);
    // Has to come before the credentials below, which are read from this configuration.
    configuracao().carregar(pasta);
    Conexao c(QStringLiteral("Bench"));
    // The year fills both %2 marks: folder `demo` and 2024 give demo/ARQ2024/BRUM2024.FDB.
    c.defineBanco(QStringLiteral("%1/ARQ%2/BRUM%2.FDB").arg(pasta).arg(ano));
    c.defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)),
                        configuracao().valor(QString::fromLatin1(Config::SenhaBanco)));
    c.abre();
    if (grupo) empresas = membrosDoGrupo(c, 1);

    // Removes itself and the generated files when main() ends, so it has to outlive every writer
    // run below.
    QTemporaryDir saida;
    ContextoPAD ctx;
    ctx.TipoEntidade = grupo ? QStringLiteral("G") : QStringLiteral("E");
    ctx.empresas = empresas;
    ctx.FILTRO_EMPRESA = ACHA_GRUPO(empresas);
    ctx.CNPJ = QStringLiteral("00000000000000");
    ctx.NOMEENTIDADE = QStringLiteral("BENCH");
    ctx.ANO = QString::number(ano);
    ctx.DtIni = QDate(ano, mes, 1);
    // Going to the next month and back one day gives the last day for any month length: 2024-02-01
    // becomes 2024-03-01, then 2024-02-29.
    ctx.DtFim = ctx.DtIni.addMonths(1).addDays(-1);
    ctx.sDtIni = ctx.DtIni.toString(QStringLiteral("dd.MM.yyyy"));
    ctx.sDtFim = ctx.DtFim.toString(QStringLiteral("dd.MM.yyyy"));
    ctx.Mes_Inicio = ctx.Mes_Fim = mes;
    ctx.CaminhoTXT = saida.path();
    ctx.param.CONTRATO_PAD = QStringLiteral("C");

    QTextStream out(stdout);
    // RDB$DATABASE is Firebird's one-row system table, so the seven counts are added up and
    // returned as a single row. This runs outside any timing.
    const qint64 linhasFonte = c.escalar(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM DESPES) + (SELECT COUNT(*) FROM DESSUB) + (SELECT COUNT(*) FROM RATEIO_PAGAMENTO) + "
        "(SELECT COUNT(*) FROM NOTA) + (SELECT COUNT(*) FROM RECEIT) + (SELECT COUNT(*) FROM PREREC) + (SELECT COUNT(*) FROM RECALP) "
        "FROM RDB$DATABASE")).toLongLong();
    out << "entidades " << ACHA_GRUPO(empresas) << ", mes " << mes << ", linhas de origem " << linhasFonte << "\n";

    // The floor: every row of the tables the five files read, once, aggregated.
    const double piso = melhor(vezes, [&] {
        // The zeros pad each branch to three columns, as UNION ALL requires. The aggregates make
        // the server visit the rows while sending back only one row per table, so transfer cost
        // stays out of the floor.
        c.linhas(QStringLiteral(
            "SELECT COUNT(*), SUM(VADEM), 0 FROM DESPES UNION ALL SELECT COUNT(*), SUM(VADEM), 0 FROM DESSUB "
            "UNION ALL SELECT COUNT(*), SUM(VALOR), 0 FROM RATEIO_PAGAMENTO UNION ALL SELECT COUNT(*), SUM(VALOR), 0 FROM NOTA "
            "UNION ALL SELECT COUNT(*), SUM(VAREC), MAX(DTREC) - MIN(DTREC) FROM RECEIT "
            "UNION ALL SELECT COUNT(*), SUM(TOTAL), 0 FROM PREREC UNION ALL SELECT COUNT(*), SUM(VALOR), 0 FROM RECALP "
            "UNION ALL SELECT COUNT(*), 0, 0 FROM DESDIS UNION ALL SELECT COUNT(*), 0, 0 FROM RECDIS "
            "UNION ALL SELECT COUNT(*), SUM(TOTOR), 0 FROM RECORC UNION ALL SELECT COUNT(*), 0, 0 FROM RECTAB"));
    });
    out << QStringLiteral("%1 %2 ms\n").arg(QStringLiteral("piso (uma varredura)"), -22).arg(piso, 9, 'f', 1);

    if (qEnvironmentVariableIsSet("BENCH_SQL")) {
        const QString sql = qEnvironmentVariable("BENCH_SQL");
        const double ms = melhor(vezes, [&] {
            // The period end is bound to the statement's single placeholder, and the query is
            // executed again in each run, so execution counts in the time.
            QSqlQuery q = c.executa(sql, {ctx.DtFim});
            const int n = q.record().count();
            // Reading each column of each row makes the time cover the whole fetch, not just
            // opening the cursor.
            while (q.next())
                for (int i = 0; i < n; ++i) q.value(i);
        });
        out << "consulta " << ms << " ms\n";
    }
    double total = 0;
    for (const char *e : {"EMPENHO", "LIQUIDAC", "PAGAMENT", "RECEITA", "BAL_REC"}) {
        const QString nome = QString::fromLatin1(e);
        // Dereferenced without a test below, so a name added to this list must be a registered
        // one.
        const pad::ArquivoRegistrado *a = pad::registrado(nome);
        // Each run generates the file again in the same folder; what remains afterwards comes from
        // the last run.
        const double ms = melhor(vezes, [&] { GeraArquivoPAD(c, ctx, *a, ctx.CaminhoTXT); });
        total += ms;
        // The records are counted here, after the timing, so reading the file back does not weigh
        // on the writer's figure.
        out << QStringLiteral("%1 %2 ms  %3 registros\n").arg(nome, -22).arg(ms, 9, 'f', 1).arg(linhas(ctx.arquivo(nome)));
    }
    // The ratio sets the sum of the five best times against the floor: 900 ms over a floor of 300
    // ms prints 3.0. A floor of zero prints 0 instead of dividing.
    out << QStringLiteral("%1 %2 ms  (%3 x o piso)\n").arg(QStringLiteral("cinco arquivos"), -22).arg(total, 9, 'f', 1)
               .arg(piso > 0 ? total / piso : 0, 0, 'f', 1);

    if (ingenuo) {
        // The literal versions run once, whatever --vezes says, so their times are single samples
        // and not a best of several.
        const double r = melhor(1, [&] { RECEITA_referencia(c, ctx); });
        const double b = melhor(1, [&] { BAL_REC_referencia(c, ctx); });
        out << QStringLiteral("%1 %2 ms\n").arg(QStringLiteral("RECEITA literal"), -22).arg(r, 9, 'f', 1);
        out << QStringLiteral("%1 %2 ms\n").arg(QStringLiteral("BAL_REC literal"), -22).arg(b, 9, 'f', 1);
    }
    // `quieta` is about to be destroyed; without this the global interaction would keep pointing
    // to it.
    defineInteracao(nullptr);
    return 0;
}
