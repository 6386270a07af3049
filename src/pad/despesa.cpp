/*
 * Builds the records of two expenditure files, the budget balance and the decrees that change the
 * budget. BAL_DESP gathers sums from several queries in a map keyed by the eight classification
 * columns, and writes one record per key once the queries have run. DECRETO works row by row
 * instead: it classifies each budget change, logs the data errors it finds in the context's error
 * log, and adds the record even when errors were logged. Both limit their queries to the entities
 * of the context and take field positions from the layout of the output file.
 */
#include "despesa.h"
#include "arquivopad.h"
#include "auxescritor.h"
#include "conexao.h"
#include "contextopad.h"
#include "leiaute.h"
#include <QDate>
#include <QSqlQuery>
#include <array>
#include <map>

using namespace AuxEscritor;

QString OrigemRecursoDecreto(int ie, const QString &tipoAnula)
{
    const QString t = tipoAnula.trimmed();
    switch (ie) {
    // For IE 1 the annulment type decides: blank or 1 gives "5", 2 or 3 gives "6". Any other type
    // gives an empty string, which DECRETO reports as DEC_04.
    case 1:
        if (t.isEmpty() || t == u"1") return QStringLiteral("5");
        if (t == u"2" || t == u"3") return QStringLiteral("6");
        return {};
    case 2: return QStringLiteral("2");
    case 3: return QStringLiteral("1");
    case 4: return QStringLiteral("3");
    default: return {};
    }
}

namespace {

// ---- BAL_DESP -------------------------------------------------------------------------------

// Organ, unit, function, subfunction, programme, project, economic category, resource source.
using ChaveLinha = std::array<QString, 8>;

// The values index the array in LinhaDespesa. QtdValores is its size and must stay last, so a new
// amount goes before it.
enum Valor { Dotacao, Empenhado, Liquidado, Pago, SuplPositivo, SuplEspecial, SuplExtra, SuplNegativo, Transferencia,
             Transposicao, Remanejamento, QtdValores };

struct LinhaDespesa {
    // The braces start every amount at zero, so a key found by only one query still yields a
    // complete record.
    std::array<Currency, QtdValores> v{};
};

// The key columns over the slip Y with the given resource source expression.
QString colunasChave(const QString &fonte)
{
    // The column order is that of ChaveLinha: the queries group by positions 1 to 8, chaveDe reads
    // columns 0 to 7, and a sum follows as column 8. Category, group, modality and element are
    // joined into the one seventh column.
    return QStringLiteral("Y.ORGAO, Y.UNIDADE, Y.FUNCAO, Y.SUBFUNCAO, Y.PROGRAMA, Y.PROJATIV, "
                          "Y.CATEGORIA || Y.GRUPO || Y.MODALIDADE || Y.ELEMENTO, %1")
        .arg(fonte);
}

ChaveLinha chaveDe(const QSqlQuery &q)
{
    // Every query builds its keys here, so the same classification read from different tables
    // lands on the same map entry.
    ChaveLinha k;
    for (int i = 0; i < 8; ++i) k[size_t(i)] = aparado(q.value(i));
    return k;
}

const QString kFonteFicha = QStringLiteral("COALESCE(Y.FONCODIGO, '0000')");
// The commitment's own source comes first, then the slip's, then "0000". The query must name the
// commitment X and the slip Y.
const QString kFonteEmpenho = QStringLiteral("COALESCE(X.FRC, Y.FONCODIGO, '0000')");
// A null EXTRA counts as not extra; without COALESCE the comparison would be unknown and the row
// would be lost.
const QString kNaoExtra = QStringLiteral("COALESCE(Y.EXTRA, 'N') <> 'S'");

} // namespace

void BAL_DESP(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const QString ent = condicaoEntidade(ctx, QStringLiteral("Y"));
    // The amounts are cumulative: they run from 1 January of the year, not from the context's
    // DtIni.
    const QDate ini(anoExercicio(ctx), 1, 1), fim = fimPeriodo(ctx);
    std::map<ChaveLinha, LinhaDespesa> linhas;

    // Base rows: every budget line of the entity with its appropriation, and the line of every
    // commitment whose resource complement differs from its slip's.
    {
        QSqlQuery q = c.executa(QStringLiteral("SELECT %1, SUM(Y.DOTAC) FROM DESDIS Y WHERE %2 AND %3 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8")
                                    .arg(colunasChave(kFonteFicha), kNaoExtra, ent));
        while (proxima(q)) linhas[chaveDe(q)].v[Dotacao] += valorMoeda(q.value(8));
        q = c.executa(QStringLiteral("SELECT DISTINCT %1 FROM DESPES X JOIN DESDIS Y ON Y.FICHA = X.FICHA "
                                     "WHERE %2 AND %3 AND COALESCE(X.FONRO, '0000') <> COALESCE(Y.FONRO, '0000')")
                          .arg(colunasChave(kFonteEmpenho), kNaoExtra, ent));
        while (proxima(q)) linhas[chaveDe(q)];
    }

    // The amounts, each grouped by the line's key; a key with no base row gets one (a
    // commitment under another resource source than its slip's would otherwise vanish).
    struct Consulta {
        Valor valor;
        QString fonte, de, soma, condicao;
    };
    // This text already holds a WHERE, unlike the two joins below. The query builder looks for "
    // WHERE " to decide how to attach the remaining conditions, so keep the word in capitals with
    // a space on each side.
    const QString empenhos = QStringLiteral("JOIN DESDIS Y ON Y.FICHA = X.FICHA WHERE X.VADEM <> 0 AND COALESCE(X.REFORCO, 'N') <> 'S' AND ") + kNaoExtra;
    const QString alteracoes = QStringLiteral("DESALD A JOIN DESDIS Y ON Y.FICHA = A.FICHA");
    const QString movimento = QStringLiteral("DESALD A JOIN DESDIS Y ON Y.FICHA = A.FICHA JOIN CADDECRETO B ON B.DECRETO = A.DECRETO");
    const QString positiva = QStringLiteral("A.VALOR > 0 AND A.IE BETWEEN 1 AND 4");
    // Each positive change with IE 1 to 4 falls into exactly one credit column. EXTRA = 'S' always
    // means extraordinary; otherwise CREDITO 'ES' is special, 'EX' extraordinary, and the rest,
    // null included, supplementary. Positive changes with IE 9 are split by the decree's TIPOMOV,
    // and negative ones with IE 1 to 4 or 9 all go to the reductions.
    const Consulta consultas[] = {
        {Empenhado, kFonteEmpenho, QStringLiteral("DESPES X ") + empenhos, QStringLiteral("X.VADEM"), QStringLiteral("X.DATAE BETWEEN ? AND ?")},
        {Liquidado, kFonteEmpenho, QStringLiteral("VIEWLIQ L JOIN DESPES X ON X.PKEMP = L.PKEMP ") + empenhos, QStringLiteral("L.VADEM"),
         QStringLiteral("L.VADEM <> 0 AND L.DATAE BETWEEN ? AND ?")},
        {Pago, kFonteEmpenho, QStringLiteral("VIEWVAPAG P JOIN DESPES X ON X.PKEMP = P.PKEMP ") + empenhos, QStringLiteral("P.VAPAG"),
         QStringLiteral("P.VAPAG <> 0 AND P.DTPAG BETWEEN ? AND ?")},
        {SuplPositivo, kFonteFicha, alteracoes, QStringLiteral("A.VALOR"),
         positiva + QStringLiteral(" AND COALESCE(Y.CREDITO, '') NOT IN ('ES', 'EX') AND ") + kNaoExtra + QStringLiteral(" AND A.DTLAN BETWEEN ? AND ?")},
        {SuplEspecial, kFonteFicha, alteracoes, QStringLiteral("A.VALOR"),
         positiva + QStringLiteral(" AND Y.CREDITO = 'ES' AND ") + kNaoExtra + QStringLiteral(" AND A.DTLAN BETWEEN ? AND ?")},
        {SuplExtra, kFonteFicha, alteracoes, QStringLiteral("A.VALOR"),
         positiva + QStringLiteral(" AND (Y.EXTRA = 'S' OR Y.CREDITO = 'EX') AND A.DTLAN BETWEEN ? AND ?")},
        {SuplNegativo, kFonteFicha, alteracoes, QStringLiteral("A.VALOR"),
         QStringLiteral("A.VALOR < 0 AND A.IE IN (1, 2, 3, 4, 9) AND A.DTLAN BETWEEN ? AND ?")},
        {Transferencia, kFonteFicha, movimento, QStringLiteral("A.VALOR"),
         QStringLiteral("A.VALOR > 0 AND A.IE = 9 AND B.TIPOMOV = 'F' AND A.DTLAN BETWEEN ? AND ?")},
        {Transposicao, kFonteFicha, movimento, QStringLiteral("A.VALOR"),
         QStringLiteral("A.VALOR > 0 AND A.IE = 9 AND B.TIPOMOV = 'T' AND A.DTLAN BETWEEN ? AND ?")},
        {Remanejamento, kFonteFicha, movimento, QStringLiteral("A.VALOR"),
         QStringLiteral("A.VALOR > 0 AND A.IE = 9 AND B.TIPOMOV = 'R' AND A.DTLAN BETWEEN ? AND ?")},
    };
    // Each condition must hold exactly two placeholders, start date before end date, because the
    // same pair is bound to every query.
    for (const Consulta &k : consultas) {
        // Amounts are restricted to the entity like the base rows: a key shared with another
        // entity of the database never takes that entity's amounts.
        QSqlQuery q = c.executa(QStringLiteral("SELECT %1, SUM(%2) FROM %3 %4 %5 AND %6 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8")
                                    .arg(colunasChave(k.fonte), k.soma, k.de,
                                         k.de.contains(QStringLiteral(" WHERE ")) ? QStringLiteral("AND") : QStringLiteral("WHERE"),
                                         k.condicao, ent),
                                {ini, fim});
        while (proxima(q)) linhas[chaveDe(q)].v[k.valor] = valorMoeda(q.value(8));
    }

    // Taken after summing, so entries of opposite sign offset each other first: 100 and -40 give
    // 60. The reductions sum to a negative amount, and -300 is written as 300.
    auto abs = [](Currency v) { return v < Currency() ? -v : v; };
    // The map iterates in key order, so the records come out sorted by organ, unit, function and
    // so on, compared as text.
    for (const auto &[k, l] : linhas) {
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("ORGAO", k[0]).texto("UNIDADE", k[1]).texto("FUNCAO", k[2]).texto("SUBFUNCAO", k[3]).texto("PROGRAMA", k[4]);
        r.texto("PROJATIV", k[5]).texto("CATEGORIA_ECONOMICA", k[6]).texto("FONTE_RECURSO", k[7]);
        r.valor("DOTACAO", abs(l.v[Dotacao]))
            .valor("CREDITO_SUPLEMENTAR", abs(l.v[SuplPositivo]))
            .valor("CREDITO_ESPECIAL", abs(l.v[SuplEspecial]))
            .valor("CREDITO_EXTRAORDINARIO", abs(l.v[SuplExtra]))
            .valor("REDUCOES", abs(l.v[SuplNegativo]))
            .valor("EMPENHADO", abs(l.v[Empenhado]))
            .valor("LIQUIDADO", abs(l.v[Liquidado]))
            .valor("PAGO", abs(l.v[Pago]))
            .valor("TRANSFERENCIAS", abs(l.v[Transferencia]))
            .valor("TRANSPOSICOES", abs(l.v[Transposicao]))
            .valor("REMANEJAMENTOS", abs(l.v[Remanejamento]));
        arq.adiciona(r);
    }
}

// ---- DECRETO --------------------------------------------------------------------------------

namespace {
const QString kSolucaoSuplementacao =
    QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > 06 - MANUTENÇÃO DE DOTAÇÃO > 01 - SUPLEMENTAÇÃO, ");

// The record kind is fixed here, so for decree errors the ID alone decides whether the log takes
// an entry or treats it as a repeat.
void erroDecreto(ContextoPAD &ctx, const char *seq, const QString &id, const QString &erro, const QString &solucao)
{
    ctx.erros.GRAVA_ERRO(QString::fromLatin1(seq), QStringLiteral("DECRETO"), id, erro, solucao);
}
} // namespace

void DECRETO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    // One row per budget change, with no lower date limit. RDB$DB_KEY, Firebird's internal row
    // key, settles the order when a decree changes the same slip more than once.
    QSqlQuery q = c.executa(
        QStringLiteral("SELECT B.LEI, B.DTLEI, B.DECRETONUM, B.DTLAN, A.IE, A.FICHA, COALESCE(C.FONCODIGO, '0000'), A.VALOR, "
                       "COALESCE(A.REAB_SALDO, 'N'), A.TIPOANULA, A.ORIGEM, B.TIPOMOV, C.DOTAC, C.CREDITO "
                       "FROM DESALD A JOIN CADDECRETO B ON B.DECRETO = A.DECRETO JOIN DESDIS C ON C.FICHA = A.FICHA "
                       "WHERE B.DTLAN <= ? AND %1 "
                       "ORDER BY B.DECRETONUM, A.FICHA, A.RDB$DB_KEY")
            .arg(condicaoEntidade(ctx, QStringLiteral("C"))),
        {fimPeriodo(ctx)});
    while (proxima(q)) {
        const int ie = q.value(4).isNull() ? -1 : q.value(4).toInt();
        const bool comDotacao = valorMoeda(q.value(12)) != Currency();
        const QString credito = q.value(13).isNull() ? QStringLiteral("OR") : aparado(q.value(13));
        const QString tipoAnula = aparado(q.value(9));

        // Which part of the union the row belongs to: credit type, resource origin, movement kind.
        int tipo = -1;
        QString origem, alteracao = QStringLiteral("0");
        if (ie >= 1 && ie <= 4) {
            // A slip with an appropriation gives type 1 whatever its credit code. With DOTAC zero,
            // ES gives 2 and EX gives 3; a code other than OR, ES or EX leaves -1.
            if (comDotacao || credito == u"OR") tipo = 1;
            else if (credito == u"ES") tipo = 2;
            else if (credito == u"EX") tipo = 3;
            if (tipo == 3 && (q.value(10).isNull() ? QStringLiteral("SU") : aparado(q.value(10))) == u"EX") origem.clear();
            else origem = OrigemRecursoDecreto(ie, tipoAnula);
        } else if (ie == 9) {
            tipo = 0;
            origem = tipoAnula == u"1" ? QStringLiteral("5") : tipoAnula == u"2" ? QStringLiteral("6") : QString();
            const QString mov = aparado(q.value(11));
            // Besides being written out, this code later picks the field that takes a positive
            // amount and which of the two origin errors applies.
            alteracao = mov == u"F" ? QStringLiteral("1") : mov == u"T" ? QStringLiteral("2") : mov == u"R" ? QStringLiteral("3") : QStringLiteral("0");
        }
        // Rows with a null IE, an IE outside 1 to 4 and 9, or an unmatched credit code produce
        // neither a record nor an error.
        if (tipo < 0) continue;

        const QString lei = aparado(q.value(0));
        const QString decreto = aparado(q.value(2));
        const QString ficha = aparado(q.value(5));
        const Currency valor = valorMoeda(q.value(7));
        // The signed amount is split into two that are never negative: 100 gives credit 100 and
        // debit 0, -250 gives credit 0 and debit 250.
        const Currency creditoValor = valor >= Currency() ? valor : Currency();
        const Currency debito = valor < Currency() ? -valor : Currency();
        const bool reabertura = aparado(q.value(8)) == u"S";

        // Checks on the decree itself use this ID, so a decree with many slips is reported once;
        // checks on a single change use the ID with the slip number.
        const QString id = QStringLiteral("DECRETO: ") + decreto;
        const QString idFicha = id + QStringLiteral(", FICHA: ") + ficha;
        if (origem.isEmpty() && alteracao == u"0")
            erroDecreto(ctx, "DEC_04", idFicha, QStringLiteral("Campo Origem do Recurso não é válido [1, 2, 3, 4, 5 ou 6]."),
                        kSolucaoSuplementacao + QStringLiteral("ALTERE O DECRETO E DEPOIS ALTERE A FICHA E INFORME UMA ORIGEM DE "
                                                               "RECURSO E TIPO DE ANULAÇÃO VÁLIDO."));
        if (origem.isEmpty() && alteracao != u"0")
            erroDecreto(ctx, "DEC_04a", idFicha, QStringLiteral("Campo Origem do Recurso não é válido [5 ou 6]."),
                        QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > 06 - MANUTENÇÃO DE DOTAÇÃO > 02 - REALOCAÇÃO DE "
                                       "RECURSOS, [OPÇÃO 2.a, 2.b ou 2.c], ALTERE O DECRETO E DEPOIS ALTERE A FICHA E INFORME UM "
                                       "TIPO DE ANULAÇÃO VÁLIDO."));
        // An empty origin is not "0" either.
        if (origem != u"0") {
            if (lei.isEmpty())
                erroDecreto(ctx, "DEC_05", id, QStringLiteral("Campo Número da Lei não pode estar em branco."),
                            kSolucaoSuplementacao + QStringLiteral("ALTERE O DECRETO E INFORME O NÚMERO DA LEI."));
            if (!q.value(1).toDate().isValid())
                erroDecreto(ctx, "DEC_06", id, QStringLiteral("Campo Data da Lei não é válido."),
                            kSolucaoSuplementacao + QStringLiteral("ALTERE O DECRETO E INFORME UMA DATA DE LEI VÁLIDA."));
        }
        if (decreto.isEmpty())
            erroDecreto(ctx, "DEC_07", id, QStringLiteral("Campo Número do Decreto não pode estar em branco."),
                        kSolucaoSuplementacao + QStringLiteral("ALTERE O DECRETO E INFORME O NÚMERO DO DECRETO."));
        if (!q.value(3).toDate().isValid())
            erroDecreto(ctx, "DEC_08", id, QStringLiteral("Campo Data do Decreto não é válido."),
                        kSolucaoSuplementacao + QStringLiteral("ALTERE O DECRETO E INFORME UMA DATA DE LEI VÁLIDA."));
        // Only IE 1 and IE 9 may carry a negative amount, which is then a reduction.
        if (ie >= 2 && ie <= 4 && debito > Currency())
            erroDecreto(ctx, "DEC_10", idFicha, QStringLiteral("Campo Valor de Crédito Adicional: não pode ser negativo."),
                        kSolucaoSuplementacao + QStringLiteral("ALTERE O DECRETO E DEPOIS ALTERE A FICHA E INFORME O VALOR PARA "
                                                               "CRÉDITO ADICIONAL COM VALOR POSITIVO."));

        const QString fonte = aparado(q.value(6));
        pad::RegistroPAD r(*arq.leiaute());
        // A positive amount goes to CREDITO_ADICIONAL when the alteration code is "0", otherwise
        // to VALOR_ALTERACAO. For IE 9 with movement F, 500 gives alteration 1 and VALOR_ALTERACAO
        // 500, while -500 gives REDUCAO 500. The source goes to FONTE_REDUCAO for a reduction and
        // to FONTE_CREDITO otherwise, zero amounts included, with "0000" in the other. Without a
        // law number the law date is left out too. A reopening repeats the decree date and the
        // amount without its sign.
        r.texto("NUMERO_LEI", lei.isEmpty() ? QStringLiteral("0000") : lei)
            .data("DATA_LEI", lei.isEmpty() ? QVariant() : q.value(1))
            .texto("NUMERO_DECRETO", decreto)
            .data("DATA_DECRETO", q.value(3))
            .valor("CREDITO_ADICIONAL", alteracao == u"0" ? creditoValor : Currency())
            .valor("REDUCAO", debito)
            .texto("TIPO_CREDITO", QString::number(tipo))
            .texto("ORIGEM_RECURSO", origem)
            .texto("ALTERACAO_ORCAMENTARIA", alteracao)
            .valor("VALOR_ALTERACAO", alteracao != u"0" ? creditoValor : Currency())
            .data("DATA_REABERTURA", reabertura ? q.value(3) : QVariant())
            .valor("VALOR_REABERTURA", reabertura ? (valor < Currency() ? -valor : valor) : Currency())
            .texto("FONTE_CREDITO", debito.isZero() ? fonte : QStringLiteral("0000"))
            .texto("FONTE_REDUCAO", debito.isZero() ? QStringLiteral("0000") : fonte);
        arq.adiciona(r);
    }
}
