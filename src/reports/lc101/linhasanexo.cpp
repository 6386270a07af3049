/*
 * Turns the monthly rows of a line's statement into a twelve-column window that ends at the
 * reference month, and derives summary lines from lines already filled. valoresDaConsulta gathers
 * amounts by month key, and the preenche functions place them through the two column formulas,
 * current year on the right and prior year on the left. Lines are found by codigo, so somaLinhas
 * must run after the lines it adds have their values.
 */
#include "linhasanexo.h"
#include "conexao.h"
#include "erros.h"
#include "tdm.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace lc101 {

void LinhaAnexo::somaTotal()
{
    total = Currency();
    for (const Currency &c : mes) total += c;
}

int indiceLinha(const QList<LinhaAnexo> &linhas, int codigo)
{
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].codigo == codigo) return i;
    return -1;
}

int colunaMesAtual(int mes, int mesReferencia) { return 11 - (mesReferencia - mes); }
// With reference month 3, April to December take columns 0 to 8 (4 - 3 - 1 = 0) and January to
// March take columns 9 to 11, so the two ranges do not overlap.
int colunaMesAnterior(int mes, int mesReferencia) { return mes - mesReferencia - 1; }

qint64 rotuloColuna(int coluna, int mesReferencia, int ano)
{
    if (coluna >= 12 - mesReferencia) return qint64(mesReferencia - (11 - coluna)) * 10000 + ano;
    return qint64(coluna + mesReferencia + 1) * 10000 + (ano - 1);
}

ValoresMes valoresDaConsulta(Conexao &c, const Consulta &consulta, int colunasValor)
{
    ValoresMes v;
    QSqlQuery q = c.executa(consulta.sql, consulta.parametros);
    while (proxima(q)) {
        const QString mes = texto(q.value(0)).trimmed();
        // Rows that repeat a month add up; the second amount goes under its own DOT: key so that
        // it cannot mix with the first.
        v[mes] += valorMoeda(q.value(1), 2);
        if (colunasValor > 1) v[QStringLiteral("DOT:") + mes] += valorMoeda(q.value(2), 2);
    }
    return v;
}

void preencheAtual(LinhaAnexo &l, const ValoresMes &v, int mesReferencia)
{
    for (int m = 1; m <= mesReferencia; ++m)
        l.mes[colunaMesAtual(m, mesReferencia)] = v.value(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))).arredonda(2);
}

void preencheAnterior(LinhaAnexo &l, const ValoresMes &v, int mesReferencia)
{
    for (int m = mesReferencia + 1; m <= 12; ++m)
        l.mes[colunaMesAnterior(m, mesReferencia)] = v.value(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))).arredonda(2);
}

void preencheAnteriorSalvo(LinhaAnexo &l, const std::array<Currency, 12> &salvo, int mesReferencia)
{
    // With reference month 3, k runs from 0 to 8 and copies salvo[11] to column 8 down to salvo[3]
    // to column 0, leaving columns 9 to 11 alone.
    for (int k = 0; k < 12 - mesReferencia; ++k) l.mes[11 - mesReferencia - k] = salvo[11 - k];
}

bool baseAnteriorDisponivel(Tdm &dm)
{
    try {
        Conexao &c = dm.conexaoAnt();
        c.abre();
        c.executa(QStringLiteral("select * from cadcli"));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

QString digitaExercicioAnterior(Conexao &c)
{
    const QVariant existe = c.escalar(QStringLiteral(
        "SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'PARAMSTN' AND RDB$FIELD_NAME = 'DIG_EX_ANT'"));
    if (!existe.isValid()) return {};
    return texto(c.escalar(QStringLiteral("SELECT FIRST 1 DIG_EX_ANT FROM PARAMSTN"))).trimmed();
}

void somaLinhas(QList<LinhaAnexo> &linhas, int destino, const QList<int> &parcelas)
{
    const int d = indiceLinha(linhas, destino);
    if (d < 0) return;
    LinhaAnexo &alvo = linhas[d];
    // Clearing first makes the call repeatable; a destination listed among its own parcels would
    // therefore add zero.
    alvo.mes.fill(Currency());
    alvo.total = alvo.rnproc = Currency();
    for (int p : parcelas) {
        const int i = indiceLinha(linhas, std::abs(p));
        if (i < 0) continue;
        const LinhaAnexo &o = linhas[i];
        const bool menos = p < 0;
        for (int k = 0; k < 12; ++k) alvo.mes[k] += menos ? -o.mes[k] : o.mes[k];
        alvo.total += menos ? -o.total : o.total;
        alvo.rnproc += menos ? -o.rnproc : o.rnproc;
    }
}

QString prefixos(const QString &coluna, const QStringList &lista)
{
    if (lista.isEmpty()) return QStringLiteral("1=0");
    QStringList p;
    for (const QString &x : lista) p << QStringLiteral("%1 LIKE '%2%'").arg(coluna, x);
    return QLatin1Char('(') + p.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

} // namespace lc101
