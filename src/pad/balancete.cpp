/*
 * Turns the court-mapped journal, the court's chart, extra-budgetary balances and bank accounts
 * into file records, limited by the run's entity condition and period end. The trial balance is
 * summed in one query, rolled up in memory through the chart's level codes, and written with
 * synthetic accounts first and analytic ones after. The journal file instead regroups rows under
 * an ordered key, one side at a time. Debit and credit sums stay separate until a record is about
 * to be written, and doubtful records are reported to the context's error list but still written.
 */
#include "balancete.h"
#include "arquivopad.h"
#include "auxescritor.h"
#include "conexao.h"
#include "configuracao.h"
#include "contextopad.h"
#include "execucao.h"
#include "formato.h"
#include "leiaute.h"
#include <QHash>
#include <QSqlQuery>
#include <array>
#include <map>
#include <tuple>

using namespace AuxEscritor;

// Pads or cuts the code to 13 digits and returns the first level after which only zeros remain.
// Levels 1 to 5 take one digit each and levels 6 to 9 two, so "1110000000000" fails at positions 2
// and 3, has only zeros from position 4, and gives 3. An empty code becomes all zeros and gives 1.
int NIVEL_CONTA(const QString &conta)
{
    // (first character from which only zeros may follow, level)
    static const std::pair<int, int> niveis[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {8, 6}, {10, 7}, {12, 8}};
    const QString c = conta.trimmed().left(13).leftJustified(13, u'0');
    for (const auto &[de, nivel] : niveis) {
        bool zeros = true;
        for (int i = de - 1; i < 13 && zeros; ++i) zeros = c[i] == u'0';
        if (zeros) return nivel;
    }
    return 9;
}

// Prefixes are tested before the indicator, so an account under "111" carries its source even with
// indicator "P"; outside the list only "F" brings it in.
bool ContaComFonte(const QString &conta, const QString &indicador)
{
    static const char *const prefixos[] = {"72111", "82111", "111", "114", "6221301", "6311", "6317"};
    const QString c = conta.trimmed();
    for (const char *p : prefixos)
        if (c.startsWith(QLatin1String(p))) return true;
    return indicador.trimmed() == u"F";
}

bool SaldosBalancete::zerado() const
{
    return anteriorDevedor.isZero() && anteriorCredor.isZero() && debitos.isZero() && creditos.isZero() && atualDevedor.isZero() &&
           atualCredor.isZero();
}

// Nets the opening and closing pairs to one side but leaves the movement gross. With d0 = 150 and
// c0 = 100 the opening is 50 debtor; with the two swapped it is 50 creditor. Equal sums take the
// else branch and leave both sides zero.
SaldosBalancete Saldos(Currency d0, Currency c0, Currency debitos, Currency creditos, Currency d1, Currency c1)
{
    SaldosBalancete s;
    if (d0 > c0) s.anteriorDevedor = d0 - c0;
    else s.anteriorCredor = c0 - d0;
    s.debitos = debitos;
    s.creditos = creditos;
    if (d1 > c1) s.atualDevedor = d1 - c1;
    else s.atualCredor = c1 - d1;
    return s;
}

// Matches the whole trimmed event, not a prefix, which is why "3.R.020" and "3.R.020.1" are both
// listed. An unlisted or empty event gives "0"; type "1" also changes how TCE_4111 builds the
// document number.
QString TipoDocumentoEvento(const QString &evento)
{
    static const QStringList tipo1{"2.R.001", "2.R.002", "2.R.005", "2.R.007", "2.R.009", "2.R.055.1", "2.R.055.2"};
    static const QStringList tipo2{"3.R.040", "3.R.041", "3.R.044", "3.R.046", "3.R.047", "3.R.048",
                                   "3.R.049", "3.R.510", "3.R.0511", "3.R.052", "3.R.055", "4.R.27"};
    static const QStringList tipo3{"3.R.004", "3.R.009", "3.R.013", "3.R.014", "3.R.016", "3.R.018", "3.R.020",
                                   "3.R.020.1", "3.R.021", "3.R.022", "3.R.023", "3.R.025", "3.R.030", "3.R.054"};
    const QString e = evento.trimmed();
    if (tipo1.contains(e)) return QStringLiteral("1");
    if (tipo2.contains(e)) return QStringLiteral("2");
    if (tipo3.contains(e)) return QStringLiteral("3");
    return QStringLiteral("0");
}

// The second test ignores the fifth digit: "218820100" has "01" in positions 6 and 7 and gives
// "04". Accounts under 1138, which RD_EXTRA also selects, match no test and give "07".
QString TipoExtraOrcamentario(const QString &conta)
{
    const QString c = conta.trimmed();
    if (c.startsWith(QLatin1String("2188103")) || c.startsWith(QLatin1String("2188104"))) return QStringLiteral("03");
    if (c.startsWith(QLatin1String("2188")) && c.size() >= 7 && c.mid(5, 2) == u"01") return QStringLiteral("04");
    if (c.startsWith(QLatin1String("2188108"))) return QStringLiteral("06");
    return QStringLiteral("07");
}

namespace {

// ---- The court's chart ----------------------------------------------------------------------

struct ContaPlano {
    QString balco, titulo, tipo, grupo, natureza;
    QVariant indicador;
    std::array<QString, 10> niveis; // N1 to N10
    bool analitica() const { return tipo == u"A"; }
};

// Loads the chart once. The index holds positions in `contas`, and conta() hands out pointers into
// that vector, so nothing may be added, removed or reordered there after construction.
class PlanoTCE {
public:
    explicit PlanoTCE(Conexao &c)
    {
        QSqlQuery q = c.executa(QStringLiteral("SELECT BALCO, TITCO, TIPO, GRUPO, D_C, IDENTIFICADOR_SUP_FINAN, "
                                               "N1, N2, N3, N4, N5, N6, N7, N8, N9, N10 FROM CONPLA_TCE"));
        while (proxima(q)) {
            ContaPlano k{aparado(q.value(0)), texto(q.value(1)), aparado(q.value(2)), aparado(q.value(3)), aparado(q.value(4)),
                         q.value(5).isNull() ? QVariant() : QVariant(aparado(q.value(5))), {}};
            for (int n = 0; n < 10; ++n) k.niveis[size_t(n)] = aparado(q.value(6 + n));
            // The position is taken before push_back, when the size equals the index the account
            // is about to get. If a code appears twice, the later one wins in the index.
            m_indice.insert(k.balco, int(contas.size()));
            contas.push_back(k);
        }
    }
    const ContaPlano *conta(const QString &balco) const
    {
        const auto it = m_indice.constFind(balco);
        return it == m_indice.constEnd() ? nullptr : &contas[it.value()];
    }
    std::vector<ContaPlano> contas;

private:
    QHash<QString, int> m_indice;
};

QString semNulo(const QVariant &v, const char *padrao) { return v.isNull() ? QString::fromLatin1(padrao) : aparado(v); }

// The indicator of a journal row: its own, else the account's.
QVariant indicadorDe(const QVariant &isf, const ContaPlano &k) { return isf.isNull() ? k.indicador : QVariant(aparado(isf)); }

// Resource source and complement of a journal row.
std::pair<QString, QString> fonteDe(const ContaPlano &k, const QVariant &indicador, const QVariant &foncodigo, const QVariant &fonro)
{
    // A null indicator is passed as "X", which is not "F", so the prefix alone decides. Accounts
    // without a source share one fixed pair, and their rows add up under one key whatever source
    // the journal holds.
    if (ContaComFonte(k.balco, indicador.isNull() ? QStringLiteral("X") : indicador.toString()))
        return {semNulo(foncodigo, "0000"), semNulo(fonro, "0")};
    return {QStringLiteral("0000"), QStringLiteral("0")};
}

// ---- BAL_VER and BVER_ENC ---------------------------------------------------------------------

struct Somas {
    // Opening, movement and closing sums, debit and credit apart. They must be added raw and
    // netted only at the end: accounts with openings of 100 debit and 40 credit give their parent
    // 60 debtor, while adding netted sides would leave 100 debtor and 40 creditor at once.
    Currency d0, c0, dm, cm, d1, c1;
    Somas &operator+=(const Somas &o)
    {
        d0 += o.d0, c0 += o.c0, dm += o.dm, cm += o.cm, d1 += o.d1, c1 += o.c1;
        return *this;
    }
    SaldosBalancete saldos() const { return Saldos(d0, c0, dm, cm, d1, c1); }
};

// (unit, account, source, complement, indicator): the order of the analytic rows.
using ChaveAnalitica = std::tuple<QString, QString, QString, QString, QString>;

void escreveLinha(ArquivoPAD &arq, const ContaPlano &k, const QString &unidade, const SaldosBalancete &s, const QString &indicador,
                  const QString &fonte, const QString &complemento)
{
    pad::RegistroPAD r(*arq.leiaute());
    r.texto("CONTA", k.balco)
        .texto("UNIDADE", unidade)
        .valor("SALDO_ANTERIOR_DEVEDOR", s.anteriorDevedor)
        .valor("SALDO_ANTERIOR_CREDOR", s.anteriorCredor)
        .valor("DEBITOS", s.debitos)
        .valor("CREDITOS", s.creditos)
        .valor("SALDO_ATUAL_DEVEDOR", s.atualDevedor)
        .valor("SALDO_ATUAL_CREDOR", s.atualCredor)
        .texto("TITULO", TrocaQuebra(k.titulo, QStringLiteral(" ")))
        .texto("TIPO", k.tipo)
        .texto("NIVEL", QString::number(NIVEL_CONTA(k.balco)))
        .texto("ANALITICA", k.analitica() ? QStringLiteral("S") : QStringLiteral("N"))
        .texto("GRUPO", k.grupo)
        .texto("SUPERAVIT_FINANCEIRO", indicador == u"F" || indicador == u"P" ? indicador : QString())
        .texto("FONTE_RECURSO", fonte)
        .texto("COMPLEMENTO_FONTE", complemento);
    arq.adiciona(r);
}

// The trial balance with the entry kinds up to `ultimoTipo` (30 for BAL_VER, 34 with the
// closing entries for BVER_ENC).
void balancete(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq, int ultimoTipo)
{
    const QDate ini(anoExercicio(ctx), 1, 1), fim = fimPeriodo(ctx);
    const PlanoTCE plano(c);

    // One pass over the journal: opening, movement and balance sums per entity, account,
    // indicator and resource.
    const QString sql = QStringLiteral(
        "SELECT TABEMPRESA.TIPO_TCE4, A.BALCO, A.ISF, A.FONCODIGO, A.FONRO, "
        "SUM(IIF(A.IE <= 1, A.DEBIT, 0)), SUM(IIF(A.IE <= 1, A.CREDI, 0)), "
        "SUM(IIF(A.IE >= 2 AND A.DATAE >= ?, A.DEBIT, 0)), SUM(IIF(A.IE >= 2 AND A.DATAE >= ?, A.CREDI, 0)), "
        "SUM(IIF(A.DATAE <= ?, A.DEBIT, 0)), SUM(IIF(A.DATAE <= ?, A.CREDI, 0)) "
        "FROM CONDIA_TCE A JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG "
        "WHERE %1 AND (A.IE <= 1 OR (A.IE <= %2 AND A.DATAE <= ?)) "
        "GROUP BY 1, 2, 3, 4, 5");
    // The dates follow the placeholders in text order: the year's start for the two movement sums,
    // the period end for the two closing sums and the WHERE. The movement sums need no upper date
    // because the WHERE already cuts rows of kind 2 and above at the period end; opening rows pass
    // it whatever their date.
    QSqlQuery q = c.executa(sql.arg(condicaoEntidade(ctx, QStringLiteral("TABEMPRESA"))).arg(ultimoTipo), {ini, ini, fim, fim, fim});

    QHash<QString, Somas> porConta;
    std::map<ChaveAnalitica, Somas> analiticas;
    while (proxima(q)) {
        const ContaPlano *k = plano.conta(aparado(q.value(1)));
        if (!k) continue; // listed by the start checks
        // Opening rows dated after the period end count for the opening only.
        Somas s{valorMoeda(q.value(5)), valorMoeda(q.value(6)), valorMoeda(q.value(7)), valorMoeda(q.value(8)),
                valorMoeda(q.value(9)), valorMoeda(q.value(10))};
        // Added before the analytic test, so journal rows posted on a synthetic account still
        // reach the totals of its levels.
        porConta[k->balco] += s;
        if (!k->analitica()) continue;
        const QVariant ind = indicadorDe(q.value(2), *k);
        const auto [fonte, complemento] = fonteDe(*k, ind, q.value(3), q.value(4));
        // Rows the database grouped apart can meet here: on an account whose own indicator is "F",
        // a row with null ISF and one with "F" share the key, and so do a null source and "0000".
        // Hence the addition and not an assignment.
        analiticas[{aparado(q.value(0)), k->balco, fonte, complemento, ind.toString()}] += s;
    }

    // Synthetic accounts: every account of each level, with the sums of the accounts below it.
    std::array<QHash<QString, Somas>, 10> porNivel;
    for (auto it = porConta.constBegin(); it != porConta.constEnd(); ++it) {
        const ContaPlano *k = plano.conta(it.key());
        // Each level has its own map, so an account that repeats a code in two levels is not
        // counted twice within one.
        for (int n = 0; n < 10; ++n)
            if (!k->niveis[size_t(n)].isEmpty()) porNivel[size_t(n)][k->niveis[size_t(n)]] += it.value();
    }
    std::vector<const ContaPlano *> sinteticas;
    for (const ContaPlano &k : plano.contas)
        if (k.tipo == u"S") sinteticas.push_back(&k);
    std::sort(sinteticas.begin(), sinteticas.end(), [](const ContaPlano *a, const ContaPlano *b) { return a->balco < b->balco; });
    for (int n = 0; n < 10; ++n)
        for (const ContaPlano *k : sinteticas) {
            const QString &codigo = k->niveis[size_t(n)];
            // Writes the account only where its own code first appears: with N3 and N4 both equal
            // to it, n = 2 writes and n = 3 is skipped because the code repeats. Without the
            // second test the account would come out once per repeated level.
            if (codigo != k->balco || (n > 0 && codigo == k->niveis[size_t(n - 1)])) continue;
            // value() gives empty sums for a code with no journal rows, so synthetic accounts are
            // written even when their amounts are zero, unlike the analytic ones.
            const SaldosBalancete s = porNivel[size_t(n)].value(codigo).saldos();
            escreveLinha(arq, *k, QStringLiteral("0000"), s, QString(), QStringLiteral("0000"), QStringLiteral("0000"));
        }

    // Analytic accounts with some amount, in key order; a balance on the side the account's
    // nature does not allow is listed.
    const QString arquivo = arq.nome();
    for (const auto &[chave, somas] : analiticas) {
        const auto &[unidade, balco, fonte, complemento, indicador] = chave;
        const SaldosBalancete s = somas.saldos();
        if (s.zerado()) continue;
        // The lookup cannot return null: the key holds a code taken from this same chart.
        const ContaPlano &k = *plano.conta(balco);
        escreveLinha(arq, k, unidade, s, indicador, fonte, complemento);
        // Looks at the closing balance alone: a contrary opening is not reported, and neither is
        // an account whose nature is other than D or C. The record has been written by now, so the
        // report does not drop it.
        const bool contraria = (k.natureza == u"D" && s.atualCredor > Currency()) || (k.natureza == u"C" && s.atualDevedor > Currency());
        if (contraria)
            ctx.erros.GRAVA_ERRO(QStringLiteral("BAL_01"), arquivo,
                                 QStringLiteral("Conta: %1 UG: %2 Fonte: %3").arg(NUMERICOTCE(balco, 20), unidade, fonte),
                                 QStringLiteral("Saldo %1 em conta de natureza %2")
                                     .arg(k.natureza == u"D" ? QStringLiteral("credor") : QStringLiteral("devedor"),
                                          k.natureza == u"D" ? QStringLiteral("devedora") : QStringLiteral("credora")),
                                 QStringLiteral("O tribunal rejeita o saldo contrário à natureza da conta. Confira os lançamentos "
                                                "da conta no diário (Lançamentos Mensais) e gere o diário novamente."));
    }
}

} // namespace

void BAL_VER(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq) { balancete(c, ctx, arq, 30); }

void BVER_ENC(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq) { balancete(c, ctx, arq, 34); }

// ---- RD_EXTRA -------------------------------------------------------------------------------

void RD_EXTRA(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    // A deposit counts once however many slips point at it.
    QSqlQuery q = c.executa(
        QStringLiteral("SELECT B.BALCO_TCE, D.TIPO_TCE4, SUM(A.DEBIT), SUM(A.CREDI) "
                       "FROM SALDO_EXTRA_DATA(?, ?) A JOIN EXTRA B ON B.EXTRA = A.EXTRA "
                       "JOIN (SELECT DISTINCT FICHA_EXTRA, EMPRESA FROM DESDIS) C ON C.FICHA_EXTRA = A.EXTRA "
                       "JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
                       "WHERE (B.BALCO_TCE STARTING WITH '1138' OR B.BALCO_TCE STARTING WITH '2188') AND %1 "
                       "GROUP BY 1, 2 ORDER BY 1, 2")
            .arg(condicaoEntidade(ctx, QStringLiteral("B"))),
        {QDate(anoExercicio(ctx), 1, 1), fimPeriodo(ctx)});
    while (proxima(q)) {
        const QString conta = aparado(q.value(0));
        // Each row can give two records, since debits and credits are tested apart: sums of 50 and
        // 20 write D 50 and R 20. A zero or negative sum writes none.
        const std::pair<const char *, Currency> lados[] = {{"D", valorMoeda(q.value(2))}, {"R", valorMoeda(q.value(3))}};
        for (const auto &[lado, saldo] : lados) {
            if (!(saldo > Currency())) continue;
            pad::RegistroPAD r(*arq.leiaute());
            r.texto("CONTA", conta)
                .texto("UNIDADE", aparado(q.value(1)))
                .valor("SALDO_FINAL", saldo)
                .texto("NATUREZA", QString::fromLatin1(lado))
                .texto("CLASSIFICACAO", TipoExtraOrcamentario(conta));
            arq.adiciona(r);
        }
    }
}

// ---- CTA_DISP and CTA_OPER ------------------------------------------------------------------

void CTA_DISP(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    // Only "R" selects CONTA; any other setting, blank included, selects CONTAC. The text enters
    // the SQL as a column name, so it must come from these literals and not from the parameter
    // itself.
    const QString numero = ctx.param.CTA_DISP.trimmed() == u"R" ? QStringLiteral("a.CONTA") : QStringLiteral("a.CONTAC");
    // An account is listed when the journal has at least one row for it, of any entry kind,
    // between the first day of the year and the period end. The resource columns are compared with
    // null read as '0000' on both sides, because a plain equality would not match null to null.
    QSqlQuery q = c.executa(
        QStringLiteral("SELECT DISTINCT c.BALCO_TCE, a.BANCO, a.AGENCIA, %1, COALESCE(c.FONCODIGO, '0000'), COALESCE(c.FONRO, '0000'), "
                       "b.TIPO_TCE4, SUBSTRING(c.BALCO_BRUM FROM 1 FOR 4), b.TIPO "
                       "FROM DESCON a JOIN DESCON_DETALHE c ON c.CONTA = a.CONTA JOIN TABEMPRESA b ON b.EMPRESA = a.EMPRESA "
                       "WHERE %2 AND c.BALCO_TCE NOT STARTING WITH '11351' "
                       "AND EXISTS (SELECT 1 FROM CONDIA_TCE z WHERE z.UG = a.EMPRESA AND z.BALCO = c.BALCO_TCE "
                       "AND COALESCE(z.FONINDUSO, '0000') = COALESCE(c.FONINDUSO, '0000') "
                       "AND COALESCE(z.FONRO, '0000') = COALESCE(c.FONRO, '0000') "
                       "AND COALESCE(z.FONCODIGO, '0000') = COALESCE(c.FONCODIGO, '0000') "
                       "AND z.DATAE BETWEEN ? AND ?) "
                       "ORDER BY 1, 2, 3, 4, 5, 6")
            .arg(numero, condicaoEntidade(ctx, QStringLiteral("b"))),
        {QDate(anoExercicio(ctx), 1, 1), fimPeriodo(ctx)});
    while (proxima(q)) {
        const QString banco = aparado(q.value(1));
        const QString conta = texto(q.value(3));
        const QString tipoBrum = aparado(q.value(7));
        const int tipoEntidade = q.value(8).toInt();
        // The prefix used for bank 104 has 11 characters, so with nine for the account it asks for
        // the same 20 as the other banks. TIPO_CONTA falls to "4" for prefixes other than 3111,
        // 3112 and 3114, and CLASSIFICACAO to "1" for entity kinds other than 2 and 8, a null kind
        // included.
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("CONTA", aparado(q.value(0)))
            .texto("UNIDADE", aparado(q.value(6)))
            .texto("BANCO", banco)
            .texto("AGENCIA", aparado(q.value(2)))
            // The federal savings bank's accounts carry their operation code "006".
            .fixo("CONTA_CORRENTE", banco == u"104" ? QStringLiteral("00000000006") + NUMERICOXTCE(conta, 9) : NUMERICOXTCE(conta, 20))
            .texto("TIPO_CONTA", tipoBrum == u"3111" ? QStringLiteral("1")
                                 : tipoBrum == u"3112" ? QStringLiteral("2")
                                 : tipoBrum == u"3114" ? QStringLiteral("3")
                                                       : QStringLiteral("4"))
            .texto("CLASSIFICACAO", tipoEntidade == 2 ? QStringLiteral("2") : tipoEntidade == 8 ? QStringLiteral("3") : QStringLiteral("1"))
            .texto("FONTE_RECURSO", aparado(q.value(4)))
            .texto("COMPLEMENTO_FONTE", aparado(q.value(5)));
        arq.adiciona(r);
    }
}

void CTA_OPER(Conexao &, ContextoPAD &, ArquivoPAD &) {}

// ---- TCE_4111 -------------------------------------------------------------------------------

namespace {
// The 13 grouping columns of one entry side, in the order the records are written.
struct ChaveLancamento {
    qint64 seq = 0;
    QDate data;
    int ug = 0;
    QString lado; // "D" before "C"
    QString conta, unidade, documento, tipoDocumento, grupo, indicador, fonte, complemento, bloco;

    auto tupla() const
    {
        // Leaves out `lado`, which operator< has already found equal. A new key field must be
        // added here too, otherwise std::map would merge entries that differ only in it.
        return std::tie(seq, data, ug, conta, unidade, documento, tipoDocumento, grupo, indicador, fonte, complemento, bloco);
    }
    bool operator<(const ChaveLancamento &o) const
    {
        if (seq != o.seq) return seq < o.seq;
        if (data != o.data) return data < o.data;
        if (ug != o.ug) return ug < o.ug;
        // Written out because plain text order would put "C" before "D".
        if (lado != o.lado) return lado == u"D";
        return tupla() < o.tupla();
    }
};

// The document number of an entry: for the revenue events, "000", the document year and N(6) of
// the number; otherwise the number as it is.
QString numeroDocumento(const QString &tipo, const QVariant &anoDoc, const QVariant &ndoc)
{
    // Year 2024 and number 123 give "0002024000123", 13 characters. A number longer than six
    // digits is not cut.
    if (tipo == u"1") return QStringLiteral("000") + aparado(anoDoc) + aparado(ndoc).rightJustified(6, u'0');
    return aparado(ndoc);
}
} // namespace

void TCE_4111(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const QString ent = condicaoEntidade(ctx, QStringLiteral("TABEMPRESA"));
    // For these sites a type "1" document is rebuilt from its first seven characters, the entity
    // code and the five characters from index 8: "0002024000123" of entity 5 supplies "0002024",
    // "5" and "00123". The character at index 7, the first of the six number digits, gives way to
    // the code.
    const bool porEntidade = MunicipioNaConfiguracao(ctx.param.MUNICIPIO, Config::MunicipiosEmpenhoPorEntidade);

    // The history of each accounting sequence number: the first row's, in sequence order.
    QHash<qint64, QString> historicos;
    {
        // This pass has no date or entry-kind limit, so the text can come from a row that the
        // entries below leave out. RDB$DB_KEY settles the order among rows of one sequence number,
        // and contains() keeps the first.
        QSqlQuery q = c.executa(QStringLiteral("SELECT A.SEQ_SAGRES, A.DISCRI FROM CONDIA_TCE A JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG "
                                               "WHERE %1 AND A.SEQ_SAGRES IS NOT NULL ORDER BY A.SEQ_SAGRES, A.RDB$DB_KEY")
                                    .arg(ent));
        while (proxima(q)) {
            const qint64 seq = q.value(0).toLongLong();
            if (!historicos.contains(seq)) historicos.insert(seq, TIRACARACTERTCE(TrocaQuebra(texto(q.value(1)), QStringLiteral(" "))));
        }
    }

    // Kinds 2 to 34 leave out the opening rows and keep the closing ones up to the period end. The
    // inner join drops rows whose account is not in the chart.
    QSqlQuery q = c.executa(
        QStringLiteral("SELECT A.UG, A.BALCO, A.SEQ_SAGRES, A.DATAE, A.EVENTO, A.NDOC, A.ANO_DOC, A.ISF, A.FONCODIGO, A.FONRO, A.BLCONT, "
                       "TABEMPRESA.TIPO_TCE4, P.TIPO, P.GRUPO, P.IDENTIFICADOR_SUP_FINAN, SUM(A.DEBIT), SUM(A.CREDI) "
                       "FROM CONDIA_TCE A JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG JOIN CONPLA_TCE P ON P.BALCO = A.BALCO "
                       "WHERE A.SEQ_SAGRES >= 0 AND A.IE BETWEEN 2 AND 34 AND A.DATAE <= ? AND %1 "
                       "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15")
            .arg(ent),
        {fimPeriodo(ctx)});
    std::map<ChaveLancamento, std::pair<Currency, Currency>> lancamentos;
    while (proxima(q)) {
        ChaveLancamento k;
        k.ug = q.value(0).toInt();
        k.conta = aparado(q.value(1));
        k.seq = q.value(2).toLongLong();
        k.data = q.value(3).toDate();
        k.tipoDocumento = TipoDocumentoEvento(aparado(q.value(4)));
        k.documento = numeroDocumento(k.tipoDocumento, q.value(6), q.value(5));
        k.unidade = aparado(q.value(12)) == u"A" ? aparado(q.value(11)) : QStringLiteral("0000");
        k.grupo = aparado(q.value(13));
        const QVariant ind = q.value(7).isNull() ? (q.value(14).isNull() ? QVariant() : QVariant(aparado(q.value(14))))
                                                 : QVariant(aparado(q.value(7)));
        k.indicador = ind.toString();
        if (ContaComFonte(k.conta, ind.isNull() ? QStringLiteral("X") : ind.toString())) {
            k.fonte = semNulo(q.value(8), "0000");
            k.complemento = semNulo(q.value(9), "0");
        } else {
            k.fonte = QStringLiteral("0000");
            k.complemento = QStringLiteral("0");
        }
        // Skips the first four characters and takes at most twelve; a text of four characters or
        // fewer gives an empty block, reported below.
        k.bloco = texto(q.value(10)).mid(4, 12).trimmed();
        for (const char *lado : {"D", "C"}) {
            k.lado = QString::fromLatin1(lado);
            // Each grouped row enters twice, under a D key that gathers only debits and a C key
            // that gathers only credits. The map also joins rows the database kept apart: events
            // "2.R.001" and "2.R.002" both become type "1", so with everything else equal their
            // amounts add up in one record.
            auto &[debito, credito] = lancamentos[k];
            if (k.lado == u"D") debito += valorMoeda(q.value(15));
            else credito += valorMoeda(q.value(16));
        }
    }

    for (const auto &[k, somas] : lancamentos) {
        const Currency valor = k.lado == u"D" ? somas.first : somas.second;
        // Drops the empty half made above, along with negative sums. It comes before the block
        // check, so a side with no amount raises no error; a missing block is reported and its
        // record still written.
        if (!(valor > Currency())) continue;
        if (k.bloco.isEmpty())
            ctx.erros.GRAVA_ERRO(QStringLiteral("TCE_01"), QStringLiteral("TCE_4111"), QStringLiteral("Conta Cód: ") + NUMERICOTCE(k.conta, 20),
                                 QStringLiteral("BLOCO Contábil não informado"),
                                 QStringLiteral("Para correção gerar o diário novamente (Lançamentos Mensais)"));
        // Sites that number documents by entity put the entity code in the document number.
        const QString documento = porEntidade && k.tipoDocumento == u"1"
                                      ? NUMERICOTCE(k.documento.left(7), 7) + QString::number(k.ug) + NUMERICOTCE(k.documento.mid(8, 5), 5)
                                      : NUMERICOTCE(k.documento, 13);
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("CONTA", k.conta)
            .texto("UNIDADE", k.unidade)
            .texto("SEQUENCIA", QString::number(k.seq))
            .texto("BLOCO", k.bloco)
            .fixo("NUMERO_DOCUMENTO", documento)
            .data("DATA", k.data)
            .texto("VALOR", Numerico(FormataValor(valor, 2), 17))
            .texto("NATUREZA", k.lado)
            .texto("HISTORICO", historicos.value(k.seq).left(150))
            .texto("TIPO_DOCUMENTO", k.tipoDocumento)
            .texto("GRUPO", k.grupo)
            .texto("SUPERAVIT_FINANCEIRO", k.indicador)
            .texto("FONTE_RECURSO", k.fonte)
            .texto("COMPLEMENTO_FONTE", k.complemento);
        arq.adiciona(r);
    }
}
