/*
 * Builds the records of two court revenue files: RECEITA, with amounts collected by month and
 * forecast by two-month period, and BAL_REC, the revenue balance up to the period end. Both load
 * the revenue chart into Plano and read rows of the suite's stored procedures through
 * Procedimentos, which caches them by date range. Slip amounts are rolled up to the chart rows
 * above them by cutting or comparing code prefixes. Deductions carry the chart code with a leading
 * 9 and one level more, and have a total row of their own. Groups are held in maps ordered by
 * their descriptive columns, so that order decides the order of records and, in RECEITA, which
 * group supplies the descriptive columns of a record.
 */
#include "receita.h"
#include "auxescritor.h"
#include "checagens.h"
#include "conexao.h"
#include "contextopad.h"
#include "erros.h"
#include "formato.h"
#include "arquivopad.h"
#include "leiaute.h"
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QVector>
#include <array>

using namespace AuxEscritor;

// ---- Revenue codes ------------------------------------------------------------------------

int TamanhoPrefixoNivel(int nivel)
{
    // Each length ends on a segment of the mask 0000.00.0.0.00.00.00.00, dots included: level 4
    // takes "0000" and level 5 takes "0000.00", seven characters. Level 11 is left out on purpose
    // of the lookup and gives -1, which callers read as the whole code.
    static const int tamanhos[] = {1, 2, 3, 4, 7, 9, 11, 14, 17, 20};
    return nivel >= 1 && nivel <= 10 ? tamanhos[nivel - 1] : -1;
}

// Keeps the prefix of the level and fills the rest from the mask, so the result has the form of a
// chart code. "1112.50.1.1.02.03.04.05" at level 5 keeps "1112.50" and becomes
// "1112.50.0.0.00.00.00.00". A null level gives an empty text; a level outside 1 to 10 gives the
// code unchanged.
QString CodigoReceitaNivel(const QString &codigo, const QVariant &nivel)
{
    static const QString mascara = QStringLiteral("0000.00.0.0.00.00.00.00");
    if (nivel.isNull() || !nivel.isValid()) return {};
    const int n = TamanhoPrefixoNivel(nivel.toInt());
    if (n < 0) return codigo;
    return codigo.left(n) + mascara.mid(n);
}

// Matches the start of the trimmed code, so "951" gives "105" and "991" gives "109". No prefix of
// the table begins another, so their order does not matter. A code that matches none, such as one
// starting with "94" or an empty one, gives "000".
QString ReferenciaDeducao(const QString &codreRef)
{
    static const std::pair<const char *, const char *> tabela[] = {
        {"991", "109"}, {"91", "101"}, {"92", "102"}, {"93", "103"}, {"95", "105"}, {"96", "106"}, {"98", "108"}};
    const QString r = codreRef.trimmed();
    for (const auto &[prefixo, codigo] : tabela)
        if (r.startsWith(QLatin1String(prefixo))) return QString::fromLatin1(codigo);
    return QStringLiteral("000");
}

namespace {

using Meses = std::array<Currency, 12>;

const char *const kMeses[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

// ---- The revenue chart --------------------------------------------------------------------

struct Conta {
    QString codigo, nome, tipo;
    QVariant nivel;
    bool analitica() const { return tipo == QStringLiteral("A"); }
};

// The chart in memory, read once per file. Rows are referred to by their index in contas, which
// does not change after the constructor.
class Plano {
public:
    explicit Plano(Conexao &c)
    {
        QSqlQuery q = c.executa(QStringLiteral("SELECT CODRE, NOMRE, TIPO, NIVEL FROM RECTAB ORDER BY CODRE, NOMRE"));
        while (proxima(q)) {
            Conta k{aparado(q.value(0)), texto(q.value(1)), aparado(q.value(2)), q.value(3)};
            if (!k.nivel.isNull()) {
                k.nivel = k.nivel.toInt();
                // Only the levels that occur in the chart are collected, so contasDe tries no
                // others. A row with a null level stays in contas but adds no level.
                if (!m_niveis.contains(k.nivel.toInt())) m_niveis << k.nivel.toInt();
            }
            // When a code is repeated the later insert replaces the earlier one, so a lookup by
            // code finds the row whose name sorts last, while contas keeps them all.
            m_porCodigo.insert(k.codigo, int(contas.size()));
            contas << k;
        }
    }

    // The chart rows a code rolls up to: every row whose code is that code cut at the row's own
    // level.
    const QVector<int> &contasDe(const QString &codigo)
    {
        auto it = m_cache.constFind(codigo);
        if (it != m_cache.constEnd()) return it.value();
        QVector<int> r;
        for (int nivel : m_niveis) {
            const auto pos = m_porCodigo.constFind(CodigoReceitaNivel(codigo, nivel));
            // The level test stops a row from being listed twice. "1112.50.0.0.00.00.00.00" cut at
            // level 5 or at level 6 gives the same text, but its chart row is accepted only for
            // the level it declares.
            if (pos != m_porCodigo.constEnd() && contas[pos.value()].nivel.toInt() == nivel) r << pos.value();
        }
        return m_cache.insert(codigo, r).value();
    }

    // The chart row of a code, or nullptr.
    const Conta *conta(const QString &codigo) const
    {
        const auto pos = m_porCodigo.constFind(codigo);
        return pos == m_porCodigo.constEnd() ? nullptr : &contas[pos.value()];
    }

    QVector<Conta> contas; // ordered by code and name

private:
    QList<int> m_niveis;
    QHash<QString, int> m_porCodigo;
    QHash<QString, QVector<int>> m_cache;
};

// ---- The suite's revenue procedures -------------------------------------------------------

// One row of RECEITA_NIVEL or RECEITA_NIVEL_DEDUCOES_TCE with the slip it belongs to.
struct LinhaProcedimento {
    QString n11, codreRef;
    std::array<QString, 11> niveis, nomes;
    Currency mes, mesSemAnulacoes, anterior, atual, orcadaInicial, orcadaAtual;
    Meses previsaoInicial{}, previsaoAlterada{};
    QVariant unidade, fonte, complemento; // TIPO_TCE, FONCODIGO, FONRO of the slip
    bool orcadaAtualNula = false;
};

// Calls each procedure once per date range and keeps the rows of the run's entities.
class Procedimentos {
public:
    // The entity condition is built for alias D, the name RECDIS has in the query of linhas; the
    // two must change together.
    Procedimentos(Conexao &c, const ContextoPAD &ctx) : m_c(c), m_filtro(condicaoEntidade(ctx, QStringLiteral("D"))) {}

    const QVector<LinhaProcedimento> &linhas(bool deducoes, const QDate &ini, const QDate &fim, bool comNiveis = false)
    {
        // The key holds the kind of procedure and both dates, but not whether level names were
        // read. Rows with names can serve a request without them; the reverse runs the query again
        // and replaces the cached rows.
        const QString chave = QStringLiteral("%1|%2|%3").arg(deducoes).arg(ini.toJulianDay()).arg(fim.toJulianDay());
        auto it = m_cache.constFind(chave);
        if (it != m_cache.constEnd() && (!comNiveis || m_comNiveis.contains(chave))) return it.value();
        // Values are read by position below: 0 to 10 are these columns, 11 to 22 the initial
        // forecasts, 23 to 34 the altered ones, and from 35 on the pairs of level code and name. A
        // column added here shifts all of those offsets.
        QString colunas = QStringLiteral("P.N11, P.CODRE_REF, P.MES, P.MES_SEM_ANU, P.ANTERIOR, P.ATUAL, P.ORCADA_INICIAL, "
                                         "P.ORCADA_ATUAL, D.TIPO_TCE, D.FONCODIGO, D.FONRO");
        for (const char *m : kMeses) colunas += QStringLiteral(", P.PREV_INICIAL_%1").arg(QLatin1String(m));
        for (const char *m : kMeses) colunas += QStringLiteral(", P.PREV_ALT_%1").arg(QLatin1String(m));
        if (comNiveis)
            for (int n = 1; n <= 11; ++n) colunas += QStringLiteral(", P.N%1, P.NOME%1").arg(n);
        QSqlQuery q = m_c.executa(QStringLiteral("SELECT %1 FROM %2(?, ?) P JOIN RECDIS D ON D.FICHA = P.FICHA WHERE %3")
                                      .arg(colunas,
                                           deducoes ? QStringLiteral("RECEITA_NIVEL_DEDUCOES_TCE") : QStringLiteral("RECEITA_NIVEL"),
                                           m_filtro),
                                  {ini, fim});
        QVector<LinhaProcedimento> r;
        while (proxima(q)) {
            LinhaProcedimento l;
            l.n11 = aparado(q.value(0));
            l.codreRef = aparado(q.value(1));
            l.mes = valorMoeda(q.value(2), 2);
            l.mesSemAnulacoes = valorMoeda(q.value(3), 2);
            l.anterior = valorMoeda(q.value(4), 2);
            l.atual = valorMoeda(q.value(5), 2);
            l.orcadaInicial = valorMoeda(q.value(6), 2);
            l.orcadaAtualNula = q.value(7).isNull();
            l.orcadaAtual = valorMoeda(q.value(7), 2);
            l.unidade = q.value(8);
            l.fonte = q.value(9);
            l.complemento = q.value(10);
            for (int m = 0; m < 12; ++m) {
                l.previsaoInicial[m] = valorMoeda(q.value(11 + m), 2);
                l.previsaoAlterada[m] = valorMoeda(q.value(23 + m), 2);
            }
            if (comNiveis)
                for (int n = 0; n < 11; ++n) {
                    // Code and name alternate from column 35: level 1 is at 35 and 36, level 11 (n
                    // = 10) at 55 and 56.
                    l.niveis[n] = q.value(35 + 2 * n).isNull() ? QString() : aparado(q.value(35 + 2 * n));
                    l.nomes[n] = texto(q.value(36 + 2 * n));
                }
            r << l;
        }
        if (comNiveis) m_comNiveis.insert(chave);
        return m_cache.insert(chave, r).value();
    }

private:
    Conexao &m_c;
    QString m_filtro;
    QHash<QString, QVector<LinhaProcedimento>> m_cache;
    QSet<QString> m_comNiveis;
};

// ---- Ordering of rows with nullable columns, as the database sorts them (nulls first) -----

int compara(const QVariant &a, const QVariant &b, bool numerico)
{
    // With one null the difference is -1 or 1 and the null sorts first; two nulls give 0 and count
    // as equal, so their rows fall into the same group.
    if (a.isNull() || b.isNull()) return int(!a.isNull()) - int(!b.isNull());
    if (numerico) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString());
}

// The descriptive columns of a row of the month queries (RECEITA) or of the deduction rows
// (BAL_REC): code, name, type, level, reference code, court unit, source, complement.
struct Descricao {
    QString codigo, nome, tipo;
    QVariant nivel;
    QString referencia;
    QVariant unidade, fonte, complemento;

    // This order is also the grouping key: rows merge only when all eight columns are equal. A
    // null source and a source of "0000" are therefore two groups. A column added to the struct
    // must be compared here, or rows that differ in it would be merged.
    bool operator<(const Descricao &o) const
    {
        if (int r = QString::compare(codigo, o.codigo)) return r < 0;
        if (int r = QString::compare(nome, o.nome)) return r < 0;
        if (int r = QString::compare(tipo, o.tipo)) return r < 0;
        if (int r = compara(nivel, o.nivel, true)) return r < 0;
        if (int r = QString::compare(referencia, o.referencia)) return r < 0;
        if (int r = compara(unidade, o.unidade, false)) return r < 0;
        if (int r = compara(fonte, o.fonte, false)) return r < 0;
        return compara(complemento, o.complemento, false) < 0;
    }
};

// Replaces null only; an empty text is kept as it is.
QVariant ouPadrao(const QVariant &v, const char *padrao) { return v.isNull() ? QVariant(QString::fromLatin1(padrao)) : v; }

// A deduction code has one more leading digit than its chart row, so it sits one level deeper. A
// null level stays null.
QVariant nivelMaisUm(const QVariant &nivel) { return nivel.isNull() ? QVariant() : QVariant(nivel.toInt() + 1); }

QString textoNivel(const QVariant &nivel) { return nivel.isNull() ? QString() : QString::number(nivel.toInt()); }

Currency absoluto(Currency v) { return v < Currency() ? -v : v; }

const QString kZeros4 = QStringLiteral("0000");

Descricao totalDeducoes()
{
    return Descricao{QString::fromLatin1(CodigoTotalDeducoes), QStringLiteral("(R) DEDUCOES DA RECEITA"), QStringLiteral("S"), 1,
                     QStringLiteral("000"), kZeros4, kZeros4, kZeros4};
}

// ---- RECEITA ------------------------------------------------------------------------------

// The sums of one row of a month query.
struct SomasMes {
    Currency semAnulacoes, orcada, realizada, previsao;
};

struct LinhaReceita {
    Descricao d;
    Currency orcamento;
    Meses realizado{}, semAnulacoes{};
    // One forecast for each two-month period, January and February first.
    std::array<Currency, 6> previsao{};

    // Tests the accumulated amounts, so forecasts of 100.00 in January and -100.00 in February,
    // which share a period, count as zero.
    bool zerada() const
    {
        if (!orcamento.isZero()) return false;
        for (const Currency &v : realizado) if (!v.isZero()) return false;
        for (const Currency &v : semAnulacoes) if (!v.isZero()) return false;
        for (const Currency &v : previsao) if (!v.isZero()) return false;
        return true;
    }
};

// The month query of month m (0-11): revenue rows at every chart level, the total of the
// deductions and the deduction rows, grouped by their descriptive columns.
QMap<Descricao, SomasMes> consultaMes(Plano &plano, const QVector<LinhaProcedimento> &receitas,
                                      const QVector<LinhaProcedimento> &deducoes, int m)
{
    QMap<Descricao, SomasMes> grupos;
    // Takes the forecast of month m alone, whatever date range the rows were read for. That lets
    // months after the period end still get their forecast.
    auto soma = [&](const Descricao &d, const LinhaProcedimento &l, bool comSemAnulacoes) {
        SomasMes &s = grupos[d];
        if (comSemAnulacoes) s.semAnulacoes += l.mesSemAnulacoes;
        s.orcada += l.orcadaAtual;
        s.realizada += l.mes;
        s.previsao += l.previsaoInicial[m] + l.previsaoAlterada[m];
    };
    // Court unit, source and complement belong to a slip, so only analytic rows take them from it.
    // Synthetic rows get "0000" in all three; otherwise one synthetic row would split into a group
    // for each combination below it.
    auto descricao = [](const Conta &k, const QString &codigo, const QVariant &nivel, const QString &ref, const LinhaProcedimento &l) {
        const bool a = k.analitica();
        return Descricao{codigo, k.nome, k.tipo, nivel, ref,
                         a ? ouPadrao(l.unidade, "0000") : QVariant(kZeros4),
                         a ? l.fonte : QVariant(kZeros4),
                         a ? l.complemento : QVariant(kZeros4)};
    };
    // Each slip is added to every chart row it rolls up to, so a synthetic row holds the sum of
    // its subtree. Rows of the chart starting with 9 are passed over because deductions come from
    // their own procedure below.
    for (const LinhaProcedimento &l : receitas)
        for (int i : plano.contasDe(l.n11)) {
            const Conta &k = plano.contas[i];
            if (k.codigo.startsWith(u'9')) continue;
            soma(descricao(k, k.codigo, k.nivel, QStringLiteral("000"), l), l, true);
        }
    // The total takes each deduction slip once, straight from the slip. Adding up the level rows
    // instead would count a slip once for every level.
    for (const LinhaProcedimento &l : deducoes)
        if (!l.n11.isEmpty()) soma(totalDeducoes(), l, false);
    // The leading 9 is dropped to find the chart rows and put back for the result: a slip
    // "91112.50.1.1.02.03.04.05" reaches the level 5 row "1112.50.0.0.00.00.00.00" and is reported
    // as "91112.50.0.0.00.00.00.00", level 6.
    for (const LinhaProcedimento &l : deducoes)
        for (int i : plano.contasDe(l.n11.mid(1))) {
            const Conta &k = plano.contas[i];
            const QString ref = k.analitica() ? ReferenciaDeducao(l.codreRef) : QStringLiteral("000");
            soma(descricao(k, u'9' + k.codigo, nivelMaisUm(k.nivel), ref, l), l, false);
        }
    return grupos;
}
}

void RECEITA(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const int ano = anoExercicio(ctx);
    const int mesFim = fimPeriodo(ctx).month();
    Plano plano(c);
    Procedimentos proc(c, ctx);
    // Months after the period end are asked for a range that matches no movement.
    const QDate nenhum(2999, 1, 1);

    using Chave = std::pair<QString, QString>; // code, reference code
    QMap<Chave, LinhaReceita> linhas;
    for (int m = 0; m < 12; ++m) {
        // m counts from 0 and mesFim from 1: with a period ending in March, m = 0, 1 and 2 are
        // inside. The later months all share one range and so one cached result for each
        // procedure.
        const bool noPeriodo = m < mesFim;
        const QDate ini = noPeriodo ? QDate(ano, m + 1, 1) : nenhum;
        // One month on and one day back gives the last day of any month, 29 February in a leap
        // year included.
        const QDate fim = noPeriodo ? ini.addMonths(1).addDays(-1) : nenhum;
        const QMap<Descricao, SomasMes> grupos =
            consultaMes(plano, proc.linhas(false, ini, fim), proc.linhas(true, ini, fim), m);
        // The first row of a code and reference code gives the row its descriptive columns and
        // its budget.
        for (auto it = grupos.constBegin(); it != grupos.constEnd(); ++it) {
            const Descricao &d = it.key();
            const Chave chave{d.codigo, d.referencia};
            auto l = linhas.find(chave);
            // Inserted once and never replaced by later months. The budget is set only here, since
            // every month's query brings the year's budget again and adding it would multiply it.
            // The REC_01 check also runs only here, so it is recorded once per code, even for a
            // row left out later for being all zero.
            if (l == linhas.end()) {
                l = linhas.insert(chave, LinhaReceita{d, it.value().orcada});
                // Only an analytic revenue can be bound to a court unit; synthetic rows carry
                // "0000" by construction and are not a problem.
                if (!d.codigo.startsWith(u'9') && d.tipo == QStringLiteral("A") &&
                    (texto(d.unidade).trimmed() == kZeros4 || texto(d.unidade).trimmed().isEmpty()))
                    ctx.erros.GRAVA_ERRO(QStringLiteral("REC_01"), QStringLiteral("RECEITA"), QStringLiteral(" RECEITA: ") + d.codigo,
                                         ChecagemPAD::erroREC01(), ChecagemPAD::solucaoREC01());
            }
            l->semAnulacoes[m] += it.value().semAnulacoes;
            l->realizado[m] += it.value().realizada;
            // Integer division pairs the months: 0 and 1 go to period 0, 10 and 11 to period 5.
            l->previsao[m / 2] += it.value().previsao;
        }
    }

    static const char *const realizada[12] = {"REALIZADA_JAN", "REALIZADA_FEV", "REALIZADA_MAR", "REALIZADA_ABR",
                                              "REALIZADA_MAI", "REALIZADA_JUN", "REALIZADA_JUL", "REALIZADA_AGO",
                                              "REALIZADA_SET", "REALIZADA_OUT", "REALIZADA_NOV", "REALIZADA_DEZ"};
    static const char *const prevista[6] = {"PREVISTA_BIMESTRE_1", "PREVISTA_BIMESTRE_2", "PREVISTA_BIMESTRE_3",
                                            "PREVISTA_BIMESTRE_4", "PREVISTA_BIMESTRE_5", "PREVISTA_BIMESTRE_6"};
    // The map is ordered by code and then reference code, which is the order of the records in the
    // file.
    for (const LinhaReceita &l : linhas) {
        if (l.zerada()) continue;
        const bool deducao = l.d.codigo.startsWith(u'9');
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("CODIGO_RECEITA", l.d.codigo).texto("UNIDADE_TCE", texto(l.d.unidade));
        for (int m = 0; m < 12; ++m) r.valor(realizada[m], l.realizado[m]);
        // The stored sign is dropped before the minus is added, so forecasts of 50.00 and -50.00
        // are written alike and two signs can never meet.
        for (int b = 0; b < 6; ++b) {
            // A deduction's forecast always goes with a leading minus.
            if (deducao) r.fixo(prevista[b], QStringLiteral("-") + campo::W(absoluto(l.previsao[b]), 11));
            else r.valor(prevista[b], l.previsao[b]);
        }
        r.texto("REFERENCIA", l.d.referencia)
            .texto("FONTE_RECURSO", texto(l.d.fonte))
            .texto("COMPLEMENTO_FONTE", texto(l.d.complemento));
        arq.adiciona(r);
    }
}

// ---- BAL_REC ------------------------------------------------------------------------------

namespace {
struct Somas {
    // existe is not written to the file; it only keeps a row alive. Receipts of 10.00 and -10.00
    // leave realizada at zero, but existe is 2 and the row is still reported.
    Currency orcada, realizada, atualizada, existe;
    bool zerada() const { return orcada.isZero() && realizada.isZero() && atualizada.isZero() && existe.isZero(); }
};

// Amounts of the revenue codes of the run's entities, by code.
struct MovimentoCodigo {
    Currency totor, alteracoesAteFim, alteracoes, previsao, receitas;
    qint64 recebimentos = 0; // receipts with a non-zero amount
};

// The budget slips are the revenue slips of the same FICHA; the entity and the code are the
// revenue slip's.
QMap<QString, MovimentoCodigo> movimentoPorCodigo(Conexao &c, const ContextoPAD &ctx, const QDate &fim)
{
    // Budget, alterations, forecast and receipts are summed by separate queries and joined in the
    // map by code. One query joining all the tables would repeat a slip's budget for each of its
    // receipts. A code missing from one query keeps zero there.
    QMap<QString, MovimentoCodigo> m;
    const QString filtro = condicaoEntidade(ctx, QStringLiteral("D"));
    QSqlQuery q = c.executa(
        QStringLiteral("SELECT D.CODRE, SUM(O.TOTOR) FROM RECORC O JOIN RECDIS D ON D.FICHA = O.FICHA WHERE %1 GROUP BY D.CODRE").arg(filtro));
    while (proxima(q)) m[aparado(q.value(0))].totor += valorMoeda(q.value(1), 2);
    q = c.executa(QStringLiteral("SELECT D.CODRE, SUM(IIF(A.DTLAN <= ?, A.VALOR, 0)), SUM(A.VALOR) "
                                 "FROM RECALP A JOIN RECORC O ON O.FICHA = A.FICHA JOIN RECDIS D ON D.FICHA = O.FICHA "
                                 "WHERE %1 GROUP BY D.CODRE")
                      .arg(filtro),
                  {fim});
    // Two sums of the same alterations: up to the period end for the updated budget, and of any
    // date for the test of existence. With 200.00 before the end and 300.00 after it, they are
    // 200.00 and 500.00.
    while (proxima(q)) {
        MovimentoCodigo &x = m[aparado(q.value(0))];
        x.alteracoesAteFim += valorMoeda(q.value(1), 2);
        x.alteracoes += valorMoeda(q.value(2), 2);
    }
    q = c.executa(QStringLiteral("SELECT D.CODRE, SUM(P.TOTAL) FROM PREREC P JOIN RECORC O ON O.FICHA = P.FICHARECORC "
                                 "JOIN RECDIS D ON D.FICHA = O.FICHA WHERE %1 GROUP BY D.CODRE")
                      .arg(filtro));
    while (proxima(q)) m[aparado(q.value(0))].previsao += valorMoeda(q.value(1), 2);
    q = c.executa(QStringLiteral("SELECT D.CODRE, SUM(R.VAREC), SUM(IIF(R.VAREC <> 0, 1, 0)) "
                                 "FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA WHERE R.DTREC <= ? AND %1 GROUP BY D.CODRE")
                      .arg(filtro),
                  {fim});
    while (proxima(q)) {
        MovimentoCodigo &x = m[aparado(q.value(0))];
        x.receitas += valorMoeda(q.value(1), 2);
        x.recebimentos += q.value(2).toLongLong();
    }
    return m;
}

// Same prefix at the chart row's level (the whole code at level 11).
bool mesmoPrefixo(const QString &codigo, const Conta &k)
{
    // Null levels and those without a prefix length both give -1 and need an equal code. A level 5
    // row "1112.50.0.0.00.00.00.00" takes every code starting with "1112.50".
    const int n = k.nivel.isNull() ? -1 : TamanhoPrefixoNivel(k.nivel.toInt());
    return n < 0 ? codigo == k.codigo : codigo.left(n) == k.codigo.left(n);
}

void gravaBalRec(ArquivoPAD &arq, const Descricao &d, const Somas &s)
{
    pad::RegistroPAD r(*arq.leiaute());
    r.texto("CODIGO_RECEITA", d.codigo)
        .texto("UNIDADE_TCE", texto(d.unidade))
        .valor("ORCADA", s.orcada)
        .valor("REALIZADA", s.realizada)
        .texto("NOME_RECEITA", d.nome)
        .texto("TIPO", d.tipo)
        .texto("NIVEL", textoNivel(d.nivel))
        .texto("REFERENCIA", d.referencia)
        .valor("ATUALIZADA", s.atualizada)
        .texto("FONTE_RECURSO", texto(d.fonte))
        .texto("COMPLEMENTO_FONTE", texto(d.complemento));
    arq.adiciona(r);
}

// True as soon as one amount is not zero. Amounts are tested one by one and not summed, so values
// of opposite sign do not hide a slip.
bool movimentada(const LinhaProcedimento &l)
{
    if (!l.orcadaInicial.isZero() || !l.orcadaAtual.isZero() || !l.anterior.isZero() || !l.mes.isZero() || !l.atual.isZero())
        return true;
    for (int m = 0; m < 12; ++m)
        if (!l.previsaoInicial[m].isZero() || !l.previsaoAlterada[m].isZero()) return true;
    return false;
}
}

void BAL_REC(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const int ano = anoExercicio(ctx);
    const QDate fim = fimPeriodo(ctx);
    Plano plano(c);

    // The revenue chart: every row with the amounts of its subtree.
    const QMap<QString, MovimentoCodigo> movimento = movimentoPorCodigo(c, ctx, fim);
    QHash<QString, Descricao> primeiraFicha; // the first slip of each code, any entity
    {
        // RDB$DB_KEY is the record position in Firebird, so "first" follows storage and not code
        // or date. Later slips of the same code are ignored.
        QSqlQuery q = c.executa(QStringLiteral("SELECT CODRE, TIPO_TCE, FONCODIGO, FONRO FROM RECDIS ORDER BY RDB$DB_KEY"));
        while (proxima(q)) {
            const QString codigo = aparado(q.value(0));
            if (!primeiraFicha.contains(codigo))
                primeiraFicha.insert(codigo, Descricao{codigo, {}, {}, {}, {}, ouPadrao(q.value(1), "0000"),
                                                       ouPadrao(q.value(2), "0000"), ouPadrao(q.value(3), "0")});
        }
    }
    for (const Conta &k : plano.contas) {
        if (k.codigo.startsWith(u'9')) continue;
        Somas s;
        // Every chart row goes through all the movement codes, since each amount counts at every
        // level above it. A movement code with no chart row of its own still reaches its parents
        // through the prefix.
        for (auto it = movimento.constBegin(); it != movimento.constEnd(); ++it) {
            if (!mesmoPrefixo(it.key(), k)) continue;
            const MovimentoCodigo &x = it.value();
            s.orcada += x.totor;
            s.realizada += x.receitas;
            s.atualizada += x.totor + x.alteracoesAteFim;
            // Adds a count to amounts, which is fine because the result is only compared with
            // zero.
            s.existe += Currency::fromInt(x.recebimentos) + x.previsao + x.alteracoes;
        }
        if (s.zerada()) continue;
        // Rows start with "0000" in unit, source and complement. These change only when some slip
        // has exactly this code, which is why synthetic rows normally keep them.
        Descricao d{k.codigo, k.nome, k.tipo, k.nivel, QStringLiteral("000"), kZeros4, kZeros4, kZeros4};
        const auto f = primeiraFicha.constFind(k.codigo);
        if (f != primeiraFicha.constEnd()) {
            d.unidade = f->unidade;
            d.fonte = f->fonte;
            d.complemento = f->complemento;
        }
        gravaBalRec(arq, d, s);
    }

    // The deductions of the exercise up to the period end, as the suite's procedure reports them,
    // at every level of their code, with a total row.
    const int mesReferencia = fim.month();
    QMap<Descricao, Somas> deducoes;
    bool algumaDeducao = false;
    Somas total;
    Procedimentos proc(c, ctx);
    // The range starts on 1 January, so l.mes is the amount of the year so far here, while RECEITA
    // asks for single months. The last argument asks for the level codes and names that the loop
    // below reads.
    for (const LinhaProcedimento &l : proc.linhas(true, QDate(ano, 1, 1), fim, true)) {
        if (!movimentada(l)) continue;
        algumaDeducao = true;
        total.orcada += l.orcadaInicial;
        total.realizada += l.mes;
        total.atualizada += l.orcadaAtual;
        Currency atividade;
        // Absolute values keep forecasts of opposite sign from cancelling: 100.00 and -100.00 give
        // 200.00. Only months up to the period end count, so for March just the first three are
        // added.
        for (int m = 0; m < mesReferencia && m < 12; ++m)
            atividade += absoluto(l.previsaoInicial[m]) + absoluto(l.previsaoAlterada[m]);
        // A code repeated on several levels (zero segments) is counted once per slip.
        QSet<QString> vistos;
        for (int n = 0; n < 11; ++n) {
            const QString &codigo = l.niveis[n];
            // Only deduction codes not yet counted for this slip pass. vistos is renewed for each
            // slip, so two slips with the same code are both added.
            if (codigo.isEmpty() || !codigo.startsWith(u'9') || vistos.contains(codigo)) continue;
            // The chart has the code without its leading 9. It supplies type and level, while the
            // name comes from the procedure's row; a level code missing from the chart gets no
            // row.
            const Conta *k = plano.conta(codigo.mid(1));
            if (!k) continue;
            vistos.insert(codigo);
            const bool a = k->analitica();
            // Every column of d is part of the key of deducoes. Slips of one analytic code with
            // different units, sources or complements therefore become separate records, while
            // synthetic rows merge because theirs are fixed.
            const Descricao d{codigo, l.nomes[n], k->tipo, nivelMaisUm(k->nivel),
                              a ? ReferenciaDeducao(l.codreRef) : QStringLiteral("000"),
                              a ? ouPadrao(l.unidade, "0000") : QVariant(kZeros4),
                              a ? ouPadrao(l.fonte, "0000") : QVariant(kZeros4),
                              a ? ouPadrao(l.complemento, "0") : QVariant(QStringLiteral("0"))};
            Somas &x = deducoes[d];
            x.orcada += l.orcadaInicial;
            x.realizada += l.mes;
            x.atualizada += l.orcadaAtual;
            x.existe += atividade;
        }
    }
    if (algumaDeducao) {
        // Forces the total row through the zero test below: once any slip had movement the total
        // is written, even if its amounts add up to zero. Without such a slip there is no total
        // row.
        total.existe = Currency::fromInt(1);
        deducoes[totalDeducoes()] = total;
    }
    // Deductions follow all the revenue rows in the file. The total was put into the same map, so
    // it takes its place by code among them.
    for (auto it = deducoes.constBegin(); it != deducoes.constEnd(); ++it)
        if (!it.value().zerada()) gravaBalRec(arq, it.key(), it.value());
}
