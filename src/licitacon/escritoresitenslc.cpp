// The writers of the lot, item and proposal files. Each reads its rows with a few set queries
// (items with their status row, final results, bidders, proposals, quotation winners, the latest
// phase of each tender, the persons named) and joins them here, so a municipality with thousands
// of items costs the same handful of queries as one with ten.
#include "condicoeslc.h"
#include "escritoreslc_comum.h"
#include "funcoes.h"
#include <QMap>
#include <algorithm>
#include <optional>
#include <vector>

namespace EscritoresLC {

// Used where a record needs a whole number in plain form: " 007 " comes out as "7". Text that does
// not parse as a 64-bit integer is handed back trimmed instead of being turned into 0, so "12A"
// stays "12A" and an empty text stays empty.
QString inteiro(const QString &texto)
{
    const QString s = texto.trimmed();
    bool ok = false;
    const qlonglong n = s.toLongLong(&ok);
    return ok ? QString::number(n) : s;
}

// Compares whole elements, so "PR" does not match a list holding "PRE". The value is trimmed and
// put in upper case but the list is not, so lists must be written in upper case with no spaces
// around the commas.
bool umDeLC(const QString &v, const char *lista) { return QString::fromLatin1(lista).split(u',').contains(v.trimmed().toUpper()); }

// Returns the persons by code. A code with no row in DESFOR is simply absent from the result, so
// callers look it up with constFind and leave the person's fields blank. An empty set runs no
// query at all.
QHash<int, PessoaLC> pessoasLC(Conexao &c, const QSet<int> &codigos)
{
    QHash<int, PessoaLC> r;
    QList<int> l = codigos.values();
    std::sort(l.begin(), l.end());
    // The codes go out in blocks of at most 200 placeholders, which keeps the IN list bounded: 450
    // codes make three queries, of 200, 200 and 50. Markers and bound values are added in the same
    // step, so their counts cannot drift apart.
    for (qsizetype i = 0; i < l.size(); i += 200) {
        QVariantList p;
        QStringList marcas;
        for (qsizetype j = i; j < qMin(l.size(), i + 200); ++j) {
            p << l[j];
            marcas << QStringLiteral("?");
        }
        QSqlQuery q = c.executa(QStringLiteral("SELECT CODIF, NOME, CODTIP, ESTRANGEIRO, AUDESP_NUMERO, INSMF, ESTRANGEIRO_DOC FROM DESFOR "
                                               "WHERE CODIF IN (%1)")
                                    .arg(marcas.join(u',')),
                                p);
        while (proxima(q)) {
            PessoaLC x;
            x.nome = t(q, 1);
            x.codtip = t(q, 2);
            // Kept raw next to its text, as is the foreign flag below, because tipoDocumentoLC is
            // called with the raw variants and these still tell a null from an empty text.
            x.codtipV = q.value(2);
            x.estrangeiro = t(q, 3);
            x.estrangeiroV = q.value(3);
            x.audesp = t(q, 4);
            x.insmf = t(q, 5);
            x.estrangeiroDoc = t(q, 6);
            r.insert(q.value(0).toInt(), x);
        }
    }
    return r;
}

// Builds the query text and fills `p` with its values. Binding is by position, so the date, whose
// placeholder comes first in the text, must be appended before CondicoesLicitacao is given the
// list. A tender comes back once for each matching CADLICITACAO row, not once overall.
QString licitacoesDoArquivo(const ContextoLC &ctx, const char *quais, QVariantList &p, bool realizadaAteOFim)
{
    QString s = QStringLiteral("SELECT c.NUMLIC FROM CADLIC c JOIN CADLICITACAO z ON z.NUMLIC = c.NUMLIC WHERE ");
    if (realizadaAteOFim) {
        s += QStringLiteral("c.DTREAL <= ? AND ");
        p << ctx.DtFim;
    }
    return s + CondicoesLicitacao(ctx, quais, p);
}

namespace {

// Inserted as a derived table and joined under the alias s. Being an inner join, it limits rows to
// the highest session and also drops a tender that has no row in CADLIC_SESSAO.
const char *ultimaSessao = "(SELECT NUMLIC, MAX(SESSAO) AS SESSAO FROM CADLIC_SESSAO GROUP BY NUMLIC)";

// The tenders of a file (see licitacoesDoArquivo), NUMLIC -> rows of its join to the register
// that meet the conditions. Read once: the other queries of the file take the entity's rows by a
// join on the tender key and keep those of this set, instead of testing the conditions per row.
using LicitacoesLC = QHash<int, int>;
LicitacoesLC licitacoesLC(Conexao &c, const ContextoLC &ctx, const char *quais, bool realizadaAteOFim)
{
    QVariantList ps;
    QSqlQuery r = c.executa(licitacoesDoArquivo(ctx, quais, ps, realizadaAteOFim), ps);
    LicitacoesLC l;
    while (proxima(r)) ++l[r.value(0).toInt()];
    return l;
}

// "JOIN CADLIC cl ON cl.NUMLIC = <alias>.NUMLIC AND <entity filter>".
QString daEntidade(const ContextoLC &ctx, const char *alias)
{
    // The alias cl is taken by this fragment, so a query that embeds it must not use cl for
    // anything else. Callers bind no value for the entity filter, which means the filter has to be
    // complete text without placeholders of its own.
    return QStringLiteral("JOIN CADLIC cl ON cl.NUMLIC = %1.NUMLIC AND %2").arg(QString::fromLatin1(alias), ctx.filtro(QStringLiteral("cl")));
}

// Looks for the word anywhere in the text and in either case, so "Menor preço global" counts. An
// empty text is not global and sends the tender down the item branch.
bool global(const QString &discr7) { return discr7.contains(QLatin1StringView("GLOBAL"), Qt::CaseInsensitive); }

// A stable sort of `grupos` by a key worked out once an element, not at every comparison.
template <typename G, typename F, typename M = std::less<>> void ordenaPor(QList<G> &grupos, F chave, M menor = {})
{
    using K = decltype(chave(grupos.front()));
    // Pairs each key with the element's original position, so the sort moves small pairs and not
    // whole groups. The key type comes from decltype, which does not evaluate front(), so an empty
    // list is fine.
    std::vector<std::pair<K, qsizetype>> ks;
    ks.reserve(size_t(grupos.size()));
    for (qsizetype i = 0; i < grupos.size(); ++i) ks.emplace_back(chave(grupos[i]), i);
    // Stability matters to the writers: groups with equal keys stay in the order in which they
    // were first met, and some writers then output the first of them and skip the others.
    std::stable_sort(ks.begin(), ks.end(), [&](const auto &a, const auto &b) { return menor(a.first, b.first); });
    QList<G> r;
    r.reserve(grupos.size());
    // Every position occurs once in the sorted pairs, so each element is moved from exactly once
    // before the old list is replaced.
    for (const auto &k : ks) r.push_back(std::move(grupos[k.second]));
    grupos = std::move(r);
}

// Key of a status item of a tender.
using ChaveItem = std::pair<int, int>; // NUMLIC, ITEMP

// The amounts stay as variants so that a null can be told from a zero until they are converted. A
// null SUBEM becomes 0 here and therefore never passes the tests for 1.
struct FinalLC {
    int codif = 0;
    int subem = 0;
    QVariant vatof, vaunf, percf, bdi, encsoc;
};

// What the tenders of a file share: the latest phase, the bidders of the last session, the final
// results, the classified proposals, the quotation winners, the item counts. One query each.
struct BaseLicitacoes {
    QHash<int, QString> fase;                   // NUMLIC -> phase code ("INT" when none)
    QHash<std::pair<int, int>, QString> status; // (NUMLIC, CODIF) -> PROLICS.STATUS of the last session ("A" when null)
    QHash<ChaveItem, QList<FinalLC>> finais;    // final results of the last session
    QHash<ChaveItem, QList<int>> propostas;     // bidders with a classified proposal of the last session
    QHash<std::pair<int, int>, int> cotacao;    // (NUMLIC, ITEM) -> lowest winner of the released quotation
    QHash<int, int> vencedorCotacao;            // NUMLIC -> lowest winner of any item
    QHash<int, int> itens;                      // NUMLIC -> items
    QHash<std::pair<int, int>, int> itensLote;  // (NUMLIC, LOTELIC) -> items
    QSet<int> comItemSemLote;                   // tenders with an item outside every lot

    // A bidder with no PROLICS row in the last session is not active either, so a final result or
    // proposal alone is not enough to win.
    bool ativo(int numlic, int codif) const
    {
        const auto it = status.constFind({numlic, codif});
        return it != status.cend() && it.value() == u"A";
    }

    // The winner of a status item: the lowest active final winner, else the lowest active bidder
    // with a classified proposal, else the released quotation's winner.
    int vencedor(int numlic, const QVariant &itemp, const QVariant &item, bool porItem) const
    {
        // Zero stands for "nobody yet" during the search and for "no winner" in the result;
        // callers test for it. With final winners 57 (inactive), 44 and 31, the loop passes over
        // 57, takes 44, then replaces it with 31.
        int melhor = 0;
        if (!itemp.isNull()) {
            for (const FinalLC &f : finais.value({numlic, itemp.toInt()}))
                if (f.subem == 1 && ativo(numlic, f.codif) && (melhor == 0 || f.codif < melhor)) melhor = f.codif;
            if (melhor) return melhor;
            // Reached when no final row has an active bidder with SUBEM 1. The bidders here have a
            // classified proposal but perhaps no final result, in which case finalDe finds nothing
            // and the final value stays zero.
            for (int c : propostas.value({numlic, itemp.toInt()}))
                if (ativo(numlic, c) && (melhor == 0 || c < melhor)) melhor = c;
            if (melhor) return melhor;
        }
        // In the item branch the answer is the winner of that very item, and 0 when the item has
        // no quotation; it does not fall back to the tender's overall winner. That overall winner
        // serves the lot and global branches and rows without an item number.
        if (porItem && !item.isNull()) return cotacao.value({numlic, item.toInt()});
        return vencedorCotacao.value(numlic);
    }

    // The final result of the winner, when the tender's state lets it count.
    const FinalLC *finalDe(int numlic, const QVariant &itemp, int codif, const QString &comp) const
    {
        // The pointer returned leads into `finais`, so it holds only while the base is left
        // unchanged. Null means that there is no status item, no winner or no row that may count,
        // and the caller then leaves the final amounts at zero.
        if (itemp.isNull() || codif == 0) return nullptr;
        const auto it = finais.constFind({numlic, itemp.toInt()});
        if (it == finais.cend()) return nullptr;
        const QString cp = comp.trimmed();
        for (const FinalLC &f : it.value())
            if (f.codif == codif) {
                // With COMP 3 the bidder's row must have SUBEM 1, and the loop goes on to a later
                // row of the same bidder if the first has another value. Codes 0, 1 and 2 never
                // yield a result; any other code, a blank one included, accepts the bidder's first
                // row whatever its SUBEM.
                if (cp == u"3" && f.subem == 1) return &f;
                if (cp != u"0" && cp != u"1" && cp != u"2" && cp != u"3") return &f;
            }
        return nullptr;
    }

    // Judgement level of a tender without the reference-table condition.
    QString nivel(int numlic, const QString &discr7) const
    {
        // Gives "I" for a tender that is not global. A global one is "G" as soon as a single item
        // has no lot and "L" otherwise, so nine items in lots and one outside them make "G". A
        // global tender without items also ends up as "L".
        if (!global(discr7)) return QStringLiteral("I");
        return comItemSemLote.contains(numlic) ? QStringLiteral("G") : QStringLiteral("L");
    }
};

// `lics`: the tenders of the file.
BaseLicitacoes carregaBase(Conexao &c, const ContextoLC &ctx, const LicitacoesLC &lics)
{
    BaseLicitacoes b;
    {
        // The event table's NUMLIC is matched to the register's NLICITACAO, not to the tender key,
        // so z.NUMLIC is what identifies the tender here. The ordering by date and sequence is
        // essential, because the loop lets each later event overwrite the one before.
        QSqlQuery r = c.executa(QStringLiteral("SELECT z.NUMLIC, ev.TIPO_FASE FROM VOLMA_EVENTO ev JOIN CADLICITACAO z ON z.NLICITACAO = ev.NUMLIC %1 "
                                               "WHERE ev.TIPO = 'L' AND ev.DT_EVENTO <= ? "
                                               "ORDER BY z.NUMLIC, ev.DT_EVENTO, ev.SQ_EVENTO")
                                    .arg(daEntidade(ctx, "z")),
                                {ctx.DtFim});
        // With events on 3 May and 10 May, both up to the end date, the code of 10 May remains. A
        // tender without events gets no entry, and readers supply "INT" themselves.
        while (proxima(r))
            if (lics.contains(r.value(0).toInt())) b.fase.insert(r.value(0).toInt(), codigoEventoLC(r.value(1)));
    }
    {
        QSqlQuery r = c.executa(QStringLiteral("SELECT a.NUMLIC, a.CODIF, COALESCE(a.STATUS, 'A') FROM PROLICS a JOIN %1 s ON s.NUMLIC = a.NUMLIC "
                                               "AND a.SESSAO = s.SESSAO %2")
                                    .arg(QString::fromLatin1(ultimaSessao), daEntidade(ctx, "a")));
        while (proxima(r)) {
            if (!lics.contains(r.value(0).toInt())) continue;
            // The key is tender and bidder, without the PROLICS row, so repeated rows of a bidder
            // meet here. Once "A" is stored, a later "I" cannot replace it, while an "I" stored
            // first does give way to an "A".
            const std::pair<int, int> k{r.value(0).toInt(), r.value(1).toInt()};
            // Several rows of one bidder: active when any is.
            if (b.status.value(k) != u"A") b.status.insert(k, t(r, 2).trimmed());
        }
    }
    {
        // The final rows are tied to the last session by ULT_SESSAO, so a result left from an
        // earlier session is ignored. Ordering by bidder fixes the order in which the lists are
        // filled.
        QSqlQuery r = c.executa(QStringLiteral("SELECT f.NUMLIC, f.ITEMP, f.CODIF, f.SUBEM, f.VATOF, f.VAUNF, f.PERCF, f.PERC_BDI, f.PERC_ENCSOC "
                                               "FROM CADPRO_FINAL f JOIN %1 s ON s.NUMLIC = f.NUMLIC AND f.ULT_SESSAO = s.SESSAO %2 "
                                               "ORDER BY f.NUMLIC, f.ITEMP, f.CODIF")
                                    .arg(QString::fromLatin1(ultimaSessao), daEntidade(ctx, "f")));
        while (proxima(r)) {
            // A null ITEMP would turn into 0 and be filed under a status item number that the row
            // does not have, so it is dropped first.
            if (r.value(1).isNull() || !lics.contains(r.value(0).toInt())) continue;
            // Filled by position: columns 2 to 8 must follow the order of the fields in FinalLC. A
            // new column or field has to be put in both places.
            FinalLC f{r.value(2).toInt(), r.value(3).toInt(), r.value(4), r.value(5), r.value(6), r.value(7), r.value(8)};
            b.finais[{r.value(0).toInt(), r.value(1).toInt()}] << f;
        }
    }
    {
        // A null proposal status counts as classified. DISTINCT keeps a bidder with several
        // proposals for the same status item from being listed more than once.
        QSqlQuery r = c.executa(QStringLiteral("SELECT DISTINCT e.NUMLIC, e.ITEMP, e.CODIF FROM CADPRO_PROPOSTA e JOIN %1 s ON s.NUMLIC = e.NUMLIC "
                                               "AND e.SESSAO = s.SESSAO %2 WHERE COALESCE(e.STATUS, 'C') = 'C'")
                                    .arg(QString::fromLatin1(ultimaSessao), daEntidade(ctx, "e")));
        while (proxima(r))
            if (!r.value(1).isNull() && lics.contains(r.value(0).toInt())) b.propostas[{r.value(0).toInt(), r.value(1).toInt()}] << r.value(2).toInt();
    }
    {
        // A quotation row counts as won when GANHOU equals its own bidder code, its unit value is
        // positive and the quotation is released. If item 3 has two such bidders, 40 and 22, MIN
        // yields 22.
        QSqlQuery r = c.executa(QStringLiteral("SELECT d.NUMLIC, d.ITEM_CADPROLIC, MIN(v.CODIF) FROM CADPROLIC_DETALHE d "
                                               "JOIN VCADORC v ON v.ID_CADORC = d.ID_CADORC AND v.ITEM = d.ITEMORC AND v.GANHOU = v.CODIF AND v.VAUN1 > 0 "
                                               "JOIN CADORC o ON o.ID_CADORC = v.ID_CADORC AND o.LIBERADO_TELA = 'L' %1 "
                                               "GROUP BY d.NUMLIC, d.ITEM_CADPROLIC")
                                    .arg(daEntidade(ctx, "d")));
        while (proxima(r)) {
            const int n = r.value(0).toInt(), cod = r.value(2).toInt();
            if (!lics.contains(n)) continue;
            b.cotacao.insert({n, r.value(1).toInt()}, cod);
            // Keeps the smallest code over all items of the tender: item winners 40, 22 and 35
            // leave 22. The contains test is needed because a missing entry reads as 0, which
            // would beat every positive code.
            if (!b.vencedorCotacao.contains(n) || cod < b.vencedorCotacao.value(n)) b.vencedorCotacao.insert(n, cod);
        }
    }
    {
        QSqlQuery r = c.executa(QStringLiteral("SELECT i.NUMLIC, i.LOTELIC, COUNT(*) FROM CADPROLIC i %1 GROUP BY i.NUMLIC, i.LOTELIC").arg(daEntidade(ctx, "i")));
        while (proxima(r)) {
            const int n = r.value(0).toInt(), k = r.value(2).toInt();
            if (!lics.contains(n)) continue;
            // The per-lot counts add up to the tender's total, items without a lot included. Lots
            // of 3 and 2 items plus one loose item give 6 in `itens`, 3 and 2 in `itensLote`, and
            // an entry in `comItemSemLote`. valoresItens uses these counts as divisors.
            b.itens[n] += k;
            if (r.value(1).isNull()) b.comItemSemLote.insert(n);
            else b.itensLote.insert({n, r.value(1).toInt()}, k);
        }
    }
    return b;
}

// ------------------------------------------------------------------------ items of the tenders

// One item of a reported tender with the status row of its branch.
struct ItemLC {
    int numlic = 0;
    QString nr, ano, proclic, tipoObj, discr7, comp, micro, obra;
    QVariant datae;
    QVariant item, lotelic;
    Currency quan1, vamed1, vatomed1, bdi, encsoc;
    QString disc1, unid1, tipopro, siglaTce, descrLote;
    QVariant stItem, stLote, stItemp;
    QString adjudicado, aceito;
    char ramo = 0; // 'G' global, 'L' lot, 'I' item

    // The type text is read by fixed positions: characters 0 to 2 here and 4 to 6 in tpLicitacao,
    // with character 3 skipped. From "PRE.MTX" come "PRE" and "MTX". A text that is too short
    // yields a shorter or empty part, not an error.
    QString modalidade() const { return tipoObj.mid(0, 3); }
    QString tpLicitacao() const { return tipoObj.mid(4, 3); }
    bool desertoOuFracassado() const { return aceito.trimmed() == u"D" || aceito.trimmed() == u"F"; }
};

// Values of an item worked out against the base: winner, final result, result, benefit.
struct ValoresItemLC {
    // Zero when no winner was found. The document and name fields then stay empty, as they do for
    // a winner whose code has no DESFOR row.
    int vencedor = 0;
    QString tpDoc, nrDoc, nome, resultado, beneficio, fase;
    Currency homologado; // the item's share of the final value
    Currency bdiHom, encsocHom;
};

// A status row of the last session of a tender.
struct StatusLC {
    QVariant item, lote, itemp;
    QString adjudicado, aceito; // trimmed; empty when null
    // The trimmed texts make a null and a blank look alike. These flags keep them apart for
    // carregaItens, which reads a null as "S" but passes a blank on as it is.
    bool adjudicadoNulo = false, aceitoNulo = false;
    qsizetype ordem = 0; // the row's place by tender and RDB$DB_KEY
};
using StatusPorLicitacao = QHash<int, QList<StatusLC>>; // NUMLIC -> rows by RDB$DB_KEY

// The status rows of the last session of the entity's tenders, read once a run (the item and the
// proposal files match them to their rows by key).
StatusPorLicitacao carregaStatus(Conexao &c, const ContextoLC &ctx)
{
    StatusPorLicitacao status;
    // Not narrowed to a file's tenders, because the item files and the proposal files select
    // different sets and share this result; each matches the rows it needs by key. Ordering by the
    // Firebird record key gives a tender's status rows a definite sequence.
    QSqlQuery r = c.executa(QStringLiteral("SELECT st.NUMLIC, st.ITEM, st.LOTELIC, st.ITEMP, st.ADJUDICADO, st.ACEITO FROM CADPRO_STATUS st "
                                           "JOIN %1 s ON s.NUMLIC = st.NUMLIC AND st.SESSAO = s.SESSAO %2 "
                                           "ORDER BY st.NUMLIC, st.RDB$DB_KEY")
                                .arg(QString::fromLatin1(ultimaSessao), daEntidade(ctx, "st")));
    // Counts on across tenders and is never reset, so each status row has its own number.
    // propostasComItens uses that number to see whether two proposals were joined to the same
    // status row.
    qsizetype ordem = 0;
    while (proxima(r)) {
        StatusLC x;
        x.item = r.value(1);
        x.lote = r.value(2);
        x.itemp = r.value(3);
        x.adjudicado = t(r, 4).trimmed();
        x.aceito = t(r, 5).trimmed();
        x.adjudicadoNulo = r.value(4).isNull();
        x.aceitoNulo = r.value(5).isNull();
        x.ordem = ordem++;
        status[r.value(0).toInt()] << x;
    }
    return status;
}

// The items of the reported tenders, each with the status rows of its branch: the whole tender
// (or its lot) when the judgement is global, the item itself otherwise. Tenders, items and status
// rows are read apart and matched here by key; the rows come out by tender, item and status row.
QList<ItemLC> carregaItens(Conexao &c, const ContextoLC &ctx, const StatusPorLicitacao &status)
{
    // A tender row repeats for every register row of its process, as a join to it would.
    QHash<int, QList<ItemLC>> licitacoes;
    // Remembers the order in which the query returned the tenders, since iterating over a QHash
    // would give them in no useful order. A tender is added on its first row only, so it is
    // visited once below.
    QList<int> ordem;
    {
        QVariantList p;
        // The join to the last session leaves out tenders without one. They could have no status
        // row of a last session to match anyway, so they would produce no items.
        QSqlQuery r = c.executa(QStringLiteral("SELECT c.NUMLIC, c.NUMPRO, c.ANOMOD, c.PROCLIC, c.TIPOOBJETO_TCE, c.DISCR7, c.COMP, c.MICROEMPRESA, c.OBRA, c.DATAE "
                                               "FROM CADLIC c JOIN CADLICITACAO z ON z.NUMLIC = c.NUMLIC JOIN %1 s ON s.NUMLIC = c.NUMLIC WHERE ")
                                        .arg(QString::fromLatin1(ultimaSessao)) +
                                    CondicoesLicitacao(ctx, "123456", p) + QStringLiteral(" ORDER BY c.NUMLIC"),
                                p);
        while (proxima(r)) {
            ItemLC x;
            x.numlic = r.value(0).toInt();
            x.nr = t(r, 1);
            x.ano = t(r, 2);
            x.proclic = t(r, 3);
            x.tipoObj = t(r, 4);
            x.discr7 = t(r, 5);
            x.comp = t(r, 6);
            x.micro = t(r, 7);
            x.obra = t(r, 8);
            x.datae = r.value(9);
            if (!licitacoes.contains(x.numlic)) ordem << x.numlic;
            licitacoes[x.numlic] << x;
        }
    }
    struct Item {
        int numlic;
        QVariant item, lotelic;
        Currency quan1, vamed1, vatomed1, bdi, encsoc;
        QString disc1, unid1, tipopro, siglaTce, descrLote;
    };
    QHash<int, QList<Item>> itens; // NUMLIC -> items by ITEM
    {
        // The left joins keep an item whose product, unit or lot description is missing; those
        // texts come out empty. The ordering by item number is required by the loop below, which
        // gathers equal numbers by looking at neighbours.
        QSqlQuery r = c.executa(QStringLiteral("SELECT i.NUMLIC, i.ITEM, i.LOTELIC, i.QUAN1, i.VAMED1, i.VATOMED1, i.PERC_BDI, i.PERC_ENCSOC, "
                                               "pe.DISC1, pe.UNID1, pe.TIPOPRO, um.SIGLA_TCE, lo.DESCR FROM CADPROLIC i "
                                               "LEFT JOIN CADEST pe ON pe.CADPRO = i.CADPRO LEFT JOIN CADUNIMEDIDA um ON um.SIGLA = pe.UNID1 "
                                               "LEFT JOIN CADLOTELIC lo ON lo.NUMLIC = i.NUMLIC AND lo.LOTELIC = i.LOTELIC %1 "
                                               "ORDER BY i.NUMLIC, i.ITEM")
                                    .arg(daEntidade(ctx, "i")));
        while (proxima(r))
            if (licitacoes.contains(r.value(0).toInt()))
                itens[r.value(0).toInt()] << Item{r.value(0).toInt(), r.value(1), r.value(2), m(r, 3), m(r, 4), m(r, 5), m(r, 6), m(r, 7),
                                              t(r, 8), t(r, 9), t(r, 10), t(r, 11), t(r, 12)};
    }

    QList<ItemLC> l;
    for (int numlic : ordem) {
        const QList<ItemLC> &linhas = licitacoes[numlic];
        // The first row is enough for this decision: repeated rows of a tender differ in the
        // register row joined to them, while DISCR7 comes from CADLIC and is the same in each.
        const bool ehGlobal = global(linhas.first().discr7);
        const QList<Item> its = itens.value(numlic);
        // A tender without status rows gets an empty list here, and none of its items reach the
        // result.
        const QList<StatusLC> sts = status.value(numlic);
        // Items of one number together: each status row in turn over all of them.
        for (qsizetype ini = 0; ini < its.size();) {
            // Finds the end of a run of equal item numbers. With items 1, 1, 2 and two status rows
            // for item 1, the output is both items under the first status row, both again under
            // the second, and then item 2.
            qsizetype fim = ini + 1;
            while (fim < its.size() && its[fim].item.toInt() == its[ini].item.toInt()) ++fim;
            for (const StatusLC &st : sts) {
                for (qsizetype k = ini; k < fim; ++k) {
                    const Item &i = its[k];
                    // In a global tender a status row must have no item number; with no lot either
                    // it covers each item, and with a lot it covers the items of that lot.
                    // Otherwise the item numbers must agree. An item covered by two status rows
                    // therefore appears twice, once for each.
                    const bool casa = ehGlobal ? st.item.isNull() && (st.lote.isNull() || (!i.lotelic.isNull() && st.lote.toInt() == i.lotelic.toInt()))
                                               : !st.item.isNull() && st.item.toInt() == i.item.toInt();
                    if (!casa) continue;
                    for (const ItemLC &c : linhas) {
                        ItemLC x = c;
                        x.item = i.item;
                        x.lotelic = i.lotelic;
                        x.quan1 = i.quan1;
                        x.vamed1 = i.vamed1;
                        x.vatomed1 = i.vatomed1;
                        x.bdi = i.bdi;
                        x.encsoc = i.encsoc;
                        x.disc1 = i.disc1;
                        x.unid1 = i.unid1;
                        x.tipopro = i.tipopro;
                        x.siglaTce = i.siglaTce;
                        x.descrLote = i.descrLote;
                        x.stItem = st.item;
                        x.stLote = st.lote;
                        x.stItemp = st.itemp;
                        // A status row with a null decision is taken as awarded and accepted, so
                        // resultadoLote goes on to look at COMP. A blank text is left blank and
                        // leads to the same place there, as only N, D and F are tested.
                        x.adjudicado = st.adjudicadoNulo ? QStringLiteral("S") : st.adjudicado;
                        x.aceito = st.aceitoNulo ? QStringLiteral("S") : st.aceito;
                        // The branch depends on the status row, not just on the tender: the same
                        // global tender can have 'G' rows from a status row without a lot and 'L'
                        // rows from one that names a lot.
                        if (ehGlobal) x.ramo = x.stLote.isNull() ? 'G' : 'L';
                        else x.ramo = 'I';
                        l << x;
                    }
                }
            }
            ini = fim;
        }
    }
    return l;
}

// The order of the tests decides conflicts. A row not awarded gives "F" even when ACEITO is "D",
// and both come before COMP: ACEITO "D" with COMP 7 gives "D", not "R". A value of COMP other than
// 5, 6 or 7 gives "A".
QString resultadoLote(const ItemLC &x)
{
    if (x.adjudicado == u"N") return QStringLiteral("F");
    if (x.aceito == u"D") return QStringLiteral("D");
    if (x.aceito == u"F") return QStringLiteral("F");
    const QString cp = x.comp.trimmed();
    if (cp == u"7") return QStringLiteral("R");
    if (cp == u"6") return QStringLiteral("F");
    if (cp == u"5") return QStringLiteral("D");
    return QStringLiteral("A");
}

// ACEITO of D or F overrides the tender's own setting. After that 0 gives "N" and 1 gives "L"; any
// other value, an empty one included, gives "T".
QString beneficio(const ItemLC &x)
{
    if (x.desertoOuFracassado()) return QStringLiteral("N");
    const QString mi = x.micro.trimmed();
    if (mi == u"0") return QStringLiteral("N");
    if (mi == u"1") return QStringLiteral("L");
    return QStringLiteral("T");
}

// The winner, its documents, the final share and the result of every item, with the persons read
// once for the whole file.
QList<ValoresItemLC> valoresItens(Conexao &c, const BaseLicitacoes &b, const QList<ItemLC> &itens)
{
    // The result runs parallel to `itens`: entry i belongs to item i. LOTE and ITEM walk both
    // lists with one index, so nothing may be skipped or reordered here.
    QList<ValoresItemLC> v;
    v.reserve(itens.size());
    QSet<int> codigos;
    for (const ItemLC &x : itens) {
        ValoresItemLC y;
        y.vencedor = b.vencedor(x.numlic, x.stItemp, x.item, x.ramo == 'I');
        if (y.vencedor) codigos.insert(y.vencedor);
        if (const FinalLC *f = b.finalDe(x.numlic, x.stItemp, y.vencedor, x.comp)) {
            // VATOF is the value of a whole status item, but each item it covers gets a line here
            // and the writers add the lines up. Without the division below, a global tender of
            // three items would report three times its final value.
            const Currency vatof = valorMoeda(f->vatof, 4);
            int divisor = 1;
            // The whole tender is the divisor in the global branch and the item's lot in the lot
            // branch. A final value of 9000.00 over three items gives 3000.00 to each, which LOTE
            // adds back to 9000.00. In the item branch the divisor stays 1 and the value is taken
            // whole.
            if (x.ramo == 'G') divisor = b.itens.value(x.numlic, 1);
            else if (x.ramo == 'L' && !x.lotelic.isNull()) divisor = b.itensLote.value({x.numlic, x.lotelic.toInt()}, 1);
            y.homologado = divisor > 1 ? vatof.divide(Currency::fromInt(divisor)) : vatof;
            y.bdiHom = valorMoeda(f->bdi, 4);
            y.encsocHom = valorMoeda(f->encsoc, 4);
        }
        y.resultado = resultadoLote(x);
        y.beneficio = beneficio(x);
        y.fase = b.fase.value(x.numlic, QStringLiteral("INT"));
        v << y;
    }
    // The persons are read after the loop because only then is the set of winners complete; one
    // lookup then serves the whole list and the second loop fills in the documents.
    const QHash<int, PessoaLC> pessoas = pessoasLC(c, codigos);
    for (qsizetype i = 0; i < v.size(); ++i) {
        ValoresItemLC &y = v[i];
        if (!y.vencedor) continue;
        const auto it = pessoas.constFind(y.vencedor);
        const bool existe = it != pessoas.cend();
        y.tpDoc = existe ? tipoDocumentoLC(it->codtipV, it->estrangeiroV) : QString();
        y.nome = existe ? it->nome : QString();
        // The number is withheld when the row's ACEITO is D or F, but the document type and the
        // name are kept, so validaLote does not report a missing document type for a known winner.
        y.nrDoc = existe && !itens[i].desertoOuFracassado() ? it->audesp : QString();
    }
    return v;
}

// What counts as the lot number depends on the branch. A global row uses the item's lot, or "1"
// when it has none; a lot row uses its lot; an item row uses the status item number and falls back
// on the item number. Item 5 under status item 12 is thus reported as lot 12.
QString nrLote(const ItemLC &x)
{
    if (x.ramo == 'G') return x.lotelic.isNull() ? QStringLiteral("1") : textoLC(x.lotelic);
    if (x.ramo == 'L') return textoLC(x.lotelic);
    return x.stItemp.isNull() ? textoLC(x.item) : textoLC(x.stItemp);
}

// For sort keys: as numbers, 9 comes before 10, which a text comparison would reverse. Text that
// is not a number counts as 0 and sorts ahead of the positive numbers.
qlonglong numero(const QString &s) { return s.trimmed().toLongLong(); }

const QString solucaoSuporteLote =
    QString::fromUtf8("ENTRE EM CONTATO COM O SUPORTE DO SISTEMA POIS O NÚMERO DO LOTE DA LICITAÇÃO NÃO PODE ESTAR VAZIO.");
const QString solucaoFornecedorLC = QString::fromUtf8("INFORME NO MODULO COMPRAS MENU 05.CADASTROS > 05.02.FORNECEDORES > 05.02.01.CADASTRO DE FORNECEDORES.");

// The two checks are independent, so one lot can raise both errors. An item without a winner has
// no document type and is reported too, with the bidder code left blank instead of shown as 0.
// Nothing is returned, so callers do not branch on the outcome.
void validaLote(EscritaLC &e, const char *semLote, const char *semDocumento, const QString &nr, const QString &tpDoc, const QString &proclic,
                int codif, const QString &nome)
{
    if (vazio(nr)) e.erro(q(semLote), solucaoSuporteLote, q("Número do Lote da Licitação não informado."), q("LICITAÇÃO: ") + proclic);
    if (vazio(tpDoc))
        e.erro(q(semDocumento), solucaoFornecedorLC,
               q("Tipo de Documento do Licitante Vencedor não Informado. [Valores Válidos: E(Estrangeiro), F(CPF), J(CNPJ), P(Identificador Provisório)]."),
               q("LICITAÇÃO: ") + proclic + q(", LICITANTE: ") + (codif ? QString::number(codif) : QString()) + q(", NOME: ") + nome);
}

// Decides whether final values may be written: the phase must be ADH and the modality none of
// those listed. LOTE and ITEM also use a plain ADH test without the modality list for the winner's
// documents, so the two conditions are not interchangeable.
bool homologavel(const QString &fase, const QString &mod)
{
    return fase.trimmed() == u"ADH" && !ocorreEm(mod, QStringLiteral("CPC,RPO,PRD,PRI,MAI"));
}

// The items of the tenders of LOTE and ITEM with what is worked out of them, read once a run.
struct DadosItensLC {
    // `itens` and `valores` are parallel lists, and the writers keep pointers into both while
    // grouping. Once the structure is in the cache, its lists must not be changed.
    BaseLicitacoes base;
    QList<ItemLC> itens;
    QList<ValoresItemLC> valores;
};
// Declared ahead because LOTE and ITEM need it, while its body needs CacheLC, which can be defined
// only after the structures it holds.
const DadosItensLC &dadosItens(EscritaLC &e);
} // namespace

// ------------------------------------------------------------------------ LOTE

void LOTE(EscritaLC &e)
{
    // Item lines are gathered into lots, the lots are sorted, and one record is written for each
    // lot number. Lines that differ in description, winner, result, phase or benefit form separate
    // groups even under one number.
    const DadosItensLC &dados = dadosItens(e);
    const QList<ItemLC> &itens = dados.itens;
    const QList<ValoresItemLC> &vals = dados.valores;

    struct Grupo {
        // Points to the first line of the group. The fields that are not part of the key, such as
        // the process number in error texts, are taken from that line.
        const ItemLC *x;
        const ValoresItemLC *v;
        QString nrLote, dsLote, nivel;
        Currency estimado, homologado;
    };
    QList<Grupo> grupos;
    // Maps a key to a position in `grupos`, not to an address, because adding a group can move the
    // list's storage.
    QHash<QStringList, qsizetype> indice;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const ItemLC &x = itens[i];
        const ValoresItemLC &v = vals[i];
        // A global line without a lot description gets a fixed text, a lot line shows its
        // description even if blank, and an item line is described by its product name and unit.
        QString ds;
        if (x.ramo == 'G') ds = vazio(x.descrLote) ? q("Proposta para todos os itens") : x.descrLote;
        else if (x.ramo == 'L') ds = x.descrLote;
        else ds = (x.disc1 + u' ' + x.unid1).trimmed();
        const QString nivel = QString(QChar::fromLatin1(x.ramo));
        const QString lote = nrLote(x);
        const QStringList chave{QString::number(x.numlic), lote, ds, nivel, QString::number(v.vencedor), v.tpDoc, v.nrDoc, v.resultado, v.fase, v.beneficio};
        auto it = indice.constFind(chave);
        if (it == indice.cend()) {
            // The size is read before the group is appended, which makes it the new group's
            // position. Swapping these two steps would point every new key one place too far.
            it = indice.insert(chave, grupos.size());
            grupos.push_back({&x, &v, lote, ds, nivel, {}, {}});
        }
        Grupo &g = grupos[it.value()];
        // The first line of a group is added here as well, as a new group starts with both sums at
        // zero. Three lines of 100.00 give 300.00.
        g.estimado += x.vatomed1;
        g.homologado += v.homologado;
    }
    // Brings the groups of one lot number together for the comparison in the loop below. Year and
    // tender number are compared as text, the lot as a number.
    ordenaPor(grupos, [](const Grupo &a) { return std::make_tuple(a.x->modalidade(), a.x->ano, a.x->nr, numero(a.nrLote)); });

    QStringList anterior;
    for (const Grupo &g : grupos) {
        const ItemLC &x = *g.x;
        const ValoresItemLC &v = *g.v;
        const QString mod = x.modalidade();
        const QStringList chave{x.nr, x.ano, mod, g.nrLote};
        // One record for each tender, modality and lot number: when several groups share a number,
        // the first in sorted order is written and the later ones are passed over, their sums
        // included.
        if (chave == anterior) continue;
        anterior = chave;

        QString homologado;
        // A failed lot reports zero in whatever phase it is. Any other result shows its final
        // value only once homologavel allows it, and until then the field is blank, which is not
        // the same as zero.
        if (v.resultado == u"F") homologado = QStringLiteral("0,00");
        else if (homologavel(v.fase, mod)) homologado = valor2(g.homologado);
        const bool adh = ocorreEm(v.fase, QStringLiteral("ADH"));
        const bool lote = g.nivel == u"L";
        // Splits the winner's data between two pairs of fields. These modalities fill the
        // contracted party in any phase, the others fill the winner and only in phase ADH, so a
        // record never has both pairs filled.
        const bool contratacaoDireta = ocorreEm(mod, QStringLiteral("PRD,PRI,RPO"));
        const bool vencedor = adh && !contratacaoDireta;
        validaLote(e, "LLO04", "LLO09", g.nrLote, v.tpDoc, x.proclic, v.vencedor, v.nome);
        RegistroLC reg;
        // A field whose condition does not hold is defined with an empty text and not left out, so
        // each record defines the same fields in the same order.
        reg.define(QStringLiteral("NR_LICITACAO"), x.nr)
            .define(QStringLiteral("ANO_LICITACAO"), x.ano)
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), mod)
            .define(QStringLiteral("NR_LOTE"), inteiro(g.nrLote))
            .define(QStringLiteral("DS_LOTE"), TrocaQuebra(g.dsLote, QStringLiteral(" ")).trimmed().left(500))
            .define(QStringLiteral("VL_ESTIMADO"), g.estimado.toString(4))
            .define(QStringLiteral("VL_HOMOLOGADO"), homologado)
            .define(QStringLiteral("TP_RESULTADO_LOTE"), lote && adh && !ocorreEm(mod, QStringLiteral("CPC,MAI,RPO,PRD,PRI,CPP")) ? v.resultado : QString())
            .define(QStringLiteral("TP_DOCUMENTO_VENCEDOR"), vencedor ? v.tpDoc : QString())
            .define(QStringLiteral("NR_DOCUMENTO_VENCEDOR"), vencedor ? v.nrDoc : QString())
            .define(QStringLiteral("TP_DOCUMENTO_CONTRATADO"), contratacaoDireta ? v.tpDoc : QString())
            .define(QStringLiteral("NR_DOCUMENTO_CONTRATADO"), contratacaoDireta ? v.nrDoc : QString())
            .define(QStringLiteral("TP_BENEFICIO_MICRO_EPP"),
                    lote && umDeLC(mod, "CCE,CCP,PCE,PCP,RIN,CNC,CNV,PRE,PRP,RDC,CHP,RDE,EST,ESE,TMP") ? v.beneficio : QString());
        e.adiciona(reg);
    }
}

// ------------------------------------------------------------------------ ITEM

namespace {
// An item of a lot, from the awarded rows or the estimate.
struct DetalheItemLC {
    // The fields follow the columns of detalhesItem from the third on, as that function fills them
    // by position.
    QVariant item;
    QString ds;
    Currency unitarioEstimado, unitario, quantidade, homologado;
};
using DetalhesLC = QHash<std::pair<int, int>, QList<DetalheItemLC>>; // (NUMLIC, LOTELIC)

// Refers to cp from the surrounding query, so it fits only where cp is a table with NUMLIC,
// ULT_SESSAO and ITEMP. detalhesItem and detalhesProposta insert it to keep the rows of status
// items marked D or F, which their test on SUBEM alone might drop.
const char *desertoOuFracassado = "EXISTS (SELECT 1 FROM CADPRO_STATUS sd WHERE sd.NUMLIC = cp.NUMLIC AND sd.SESSAO = cp.ULT_SESSAO "
                                  "AND sd.ITEMP = cp.ITEMP AND sd.ACEITO IN ('D', 'F'))";

DetalhesLC detalhesItem(Conexao &c, const ContextoLC &ctx, bool adjudicados)
{
    QVariantList p{ctx.DtFim};
    // Both statements return the same eight columns, so one loop reads either. The estimate
    // selects VAMED1 twice, which makes its unit price equal to the estimated one. Unit prices are
    // part of the grouping: 10 units at 5.00 and 4 at 6.00 stay two lines, while 10 and 5 at one
    // price become 15.
    const QString sql =
        adjudicados
            ? QStringLiteral("SELECT cp.NUMLIC, i.LOTELIC, i.ITEM, SUBSTRING(pe.DISC1 FROM 1 FOR 500), i.VAMED1, cp.VAUN1, SUM(cp.QUAN1), SUM(cp.VATO1) "
                             "FROM CADPRO cp JOIN CADPROLIC i ON i.NUMLIC = cp.NUMLIC AND i.ITEM = cp.ITEM JOIN CADLIC c ON c.NUMLIC = cp.NUMLIC "
                             "LEFT JOIN CADEST pe ON pe.CADPRO = i.CADPRO "
                             "WHERE c.DATAE <= ? AND i.LOTELIC IS NOT NULL AND (cp.SUBEM = 1 OR %1) AND %2 "
                             "GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 1, 2, 3")
                  .arg(QString::fromLatin1(desertoOuFracassado), ctx.filtro(QStringLiteral("c")))
            : QStringLiteral("SELECT i.NUMLIC, i.LOTELIC, i.ITEM, SUBSTRING(pe.DISC1 FROM 1 FOR 500), i.VAMED1, i.VAMED1, SUM(i.QUAN1), SUM(i.VATOMED1) "
                             "FROM CADPROLIC i JOIN CADLIC c ON c.NUMLIC = i.NUMLIC LEFT JOIN CADEST pe ON pe.CADPRO = i.CADPRO "
                             "WHERE c.DATAE <= ? AND i.LOTELIC IS NOT NULL AND %1 GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 1, 2, 3")
                  .arg(ctx.filtro(QStringLiteral("c")));
    // Rows without a lot were left out in the SQL, so a lot number of 0 in the key is a real 0 and
    // not a null.
    DetalhesLC d;
    QSqlQuery r = c.executa(sql, p);
    while (proxima(r)) d[{r.value(0).toInt(), r.value(1).toInt()}] << DetalheItemLC{r.value(2), t(r, 3), m(r, 4), m(r, 5), m(r, 6), m(r, 7)};
    return d;
}
}

void ITEM(EscritaLC &e)
{
    // Item lines are grouped and sorted as in LOTE, but here the branch also decides the shape of
    // the output: an item or a global tender gives one record for each item number, while a lot is
    // opened up into the items behind it.
    const ContextoLC &ctx = e.ctx;
    const DadosItensLC &dados = dadosItens(e);
    const BaseLicitacoes &b = dados.base;
    const QList<ItemLC> &itens = dados.itens;
    const QList<ValoresItemLC> &vals = dados.valores;
    const DetalhesLC adjudicados = detalhesItem(e.conexao, ctx, true);
    const DetalhesLC estimados = detalhesItem(e.conexao, ctx, false);

    struct Grupo {
        const ItemLC *x;
        const ValoresItemLC *v;
        QString nrLote, nrItem, ds, unidade, orcamento, compras, nivel;
        Currency qt, unitarioEstimado, totalEstimado, totalHomologado;
        Currency bdiEst, encEst, bdiHom, encHom;
    };
    QList<Grupo> grupos;
    QHash<QStringList, qsizetype> indice;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const ItemLC &x = itens[i];
        const ValoresItemLC &v = vals[i];
        // Filled by position, so the empty braces must keep pace with the declaration of Grupo:
        // five texts set by the branch below, then the level, then four sums at zero. The
        // percentages start with this line's values, ready for the minimum taken later.
        Grupo g{&x, &v, nrLote(x), {}, {}, {}, {}, {}, b.nivel(x.numlic, x.discr7), {}, {}, {}, {}, x.bdi, x.encsoc, v.bdiHom, v.encsocHom};
        if (x.ramo == 'I') {
            g.nrItem = textoLC(x.item);
            g.ds = x.disc1.left(500);
            g.unidade = x.siglaTce;
            // TIPOPRO "S" gives "S" and anything else, a blank included, gives "M". Lines that are
            // not judged by item get "E" below.
            g.orcamento = x.tipopro.trimmed() == u"S" ? QStringLiteral("S") : QStringLiteral("M");
            g.qt = x.quan1;
            g.unitarioEstimado = x.vamed1;
            g.compras = QStringLiteral("ITEM");
        } else {
            g.nrItem = g.nrLote;
            g.ds = QStringLiteral("LOTE");
            g.unidade = QStringLiteral("UN");
            g.orcamento = QStringLiteral("E");
            // A lot or a whole tender counts as a single unit, so its unit value and its total are
            // the same amount and the later division by the quantity changes nothing.
            g.qt = Currency::fromInt(1);
            g.unitarioEstimado = x.vatomed1;
            g.compras = x.ramo == 'G' ? QStringLiteral("GLOBAL") : QStringLiteral("LOTE");
        }
        // The quantity enters the key as text with four decimals, so lines of one item with
        // different quantities form separate groups. Unit prices and percentages are not in the
        // key; they are summed or reduced to a minimum.
        const QStringList chave{QString::number(x.numlic), g.nrLote, g.nrItem, g.ds, g.unidade, g.orcamento, g.qt.toString(4), g.compras,
                                QString::number(v.vencedor), v.tpDoc, v.nrDoc, v.resultado, v.fase, v.beneficio};
        auto it = indice.constFind(chave);
        if (it == indice.cend()) {
            it = indice.insert(chave, grupos.size());
            // Cleared because the addition after this block also runs for the first line. Without
            // the reset, a single line with an estimate of 5.00 would be reported as 10.00.
            g.unitarioEstimado = Currency();
            grupos.push_back(g);
        } else {
            Grupo &h = grupos[it.value()];
            // Percentages are not summed: the smallest among the group's lines is kept, so 25 and
            // 20 give 20.
            h.bdiEst = qMin(h.bdiEst, g.bdiEst);
            h.encEst = qMin(h.encEst, g.encEst);
            h.bdiHom = qMin(h.bdiHom, g.bdiHom);
            h.encHom = qMin(h.encHom, g.encHom);
        }
        Grupo &h = grupos[it.value()];
        // An item adds its unit estimate, a lot or global line adds the item's total, in keeping
        // with the quantity of 1 given to those groups above.
        h.unitarioEstimado += x.ramo == 'I' ? x.vamed1 : x.vatomed1;
        h.totalEstimado += x.vatomed1;
        h.totalHomologado += v.homologado;
    }
    ordenaPor(
        grupos,
        [](const Grupo &a) {
            // The total is kept outside the tuple because it is compared the other way round from
            // the rest.
            return std::make_pair(std::make_tuple(a.x->modalidade(), a.x->ano, a.x->nr, numero(a.nrLote), numero(a.nrItem)), a.totalEstimado);
        },
        [](const auto &a, const auto &c) {
            if (a.first != c.first) return a.first < c.first;
            // Among groups with the same lot and item number the largest estimate comes first, and
            // the loop below writes the first. Of two groups for item 4 with totals 250.00 and
            // 1000.00, the one of 1000.00 is reported.
            return a.second > c.second;
        });

    QStringList anterior;
    for (const Grupo &g : grupos) {
        const ItemLC &x = *g.x;
        const ValoresItemLC &v = *g.v;
        const QString mod = x.modalidade();
        const QStringList chave{x.nr, x.ano, mod, g.nrLote, g.nrItem};
        if (chave == anterior) continue;
        anterior = chave;

        // Controls the reference date, the reference source and the BDI and social charge
        // percentages, which stay blank unless OBRA is "S".
        const bool obra = x.obra.trimmed() == u"S";
        const bool nivelI = g.nivel == u"I";
        const bool adh = ocorreEm(v.fase, QStringLiteral("ADH"));
        const bool direta = ocorreEm(mod, QStringLiteral("PRD,PRI,RPO"));
        const bool homolog = homologavel(v.fase, mod);
        // Needs both the item level and the type part of the object code, so a global tender of
        // type MTX leaves the rate fields blank.
        const bool mtx = nivelI && x.tpLicitacao().trimmed() == u"MTX";
        validaLote(e, "LIT04", "LIT25", g.nrLote, v.tpDoc, x.proclic, v.vencedor, v.nome);

        // Takes as arguments only what differs between the items of an opened lot. Winner, result,
        // unit of measure and percentages come from the group, so each item line of a lot repeats
        // those of the lot.
        auto linha = [&](const QString &nrItem, const QString &ds, Currency qt, Currency unitEst, Currency totalEst, const QString &unitHom,
                         const QString &totalHom) {
            RegistroLC reg;
            reg.define(QStringLiteral("NR_LICITACAO"), x.nr)
                .define(QStringLiteral("ANO_LICITACAO"), x.ano)
                .define(QStringLiteral("CD_TIPO_MODALIDADE"), mod)
                .define(QStringLiteral("NR_LOTE"), inteiro(g.nrLote))
                .define(QStringLiteral("NR_ITEM"), inteiro(nrItem))
                .define(QStringLiteral("NR_ITEM_ORIGINAL"), inteiro(nrItem))
                .define(QStringLiteral("DS_ITEM"), TrocaQuebra(ds, QStringLiteral(" ")).trimmed().left(500))
                .define(QStringLiteral("QT_ITENS"), qt.toString(4))
                .define(QStringLiteral("SG_UNIDADE_MEDIDA"), g.unidade)
                .define(QStringLiteral("VL_UNITARIO_ESTIMADO"), unitEst.toString(4))
                .define(QStringLiteral("VL_TOTAL_ESTIMADO"), totalEst.toString(4))
                .define(QStringLiteral("DT_REF_VALOR_ESTIMADO"), obra ? textoLC(x.datae) : QString())
                .define(QStringLiteral("PC_BDI_ESTIMADO"), obra ? valor2(g.bdiEst) : QString())
                .define(QStringLiteral("PC_ENCARGOS_SOCIAIS_ESTIMADO"), obra ? valor2(g.encEst) : QString())
                .define(QStringLiteral("CD_FONTE_REFERENCIA"), obra ? QStringLiteral("1") : QString())
                .define(QStringLiteral("DS_FONTE_REFERENCIA"), obra ? QStringLiteral("COTACAO") : QString())
                .define(QStringLiteral("TP_RESULTADO_ITEM"), nivelI && homolog ? v.resultado : QString())
                .define(QStringLiteral("VL_UNITARIO_HOMOLOGADO"), unitHom)
                .define(QStringLiteral("VL_TOTAL_HOMOLOGADO"), totalHom)
                .define(QStringLiteral("PC_BDI_HOMOLOGADO"), obra ? valor2(g.bdiHom) : QString())
                .define(QStringLiteral("PC_ENCARGOS_SOCIAIS_HOMOLOGADO"), obra ? valor2(g.encHom) : QString())
                .define(QStringLiteral("TP_ORCAMENTO"), g.orcamento)
                .define(QStringLiteral("TP_DOCUMENTO_VENCEDOR"), adh && !direta ? v.tpDoc : QString())
                .define(QStringLiteral("NR_DOCUMENTO_VENCEDOR"), adh && !direta ? v.nrDoc : QString())
                .define(QStringLiteral("TP_DOCUMENTO_CONTRATADO"), direta ? v.tpDoc : QString())
                .define(QStringLiteral("NR_DOCUMENTO_CONTRATADO"), direta ? v.nrDoc : QString())
                .define(QStringLiteral("TP_BENEFICIO_MICRO_EPP"), nivelI && umDeLC(mod, "RIN,CNC,CNV,PRE,PRP,RDC,CHP,RDE,EST,ESE,TMP") ? v.beneficio : QString())
                .define(QStringLiteral("PC_TX_ESTIMADA"), mtx ? QStringLiteral("0,00") : QString())
                .define(QStringLiteral("PC_TX_HOMOLOGADA"), mtx ? QStringLiteral("0,00") : QString());
            e.adiciona(reg);
        };

        if (g.compras == u"LOTE") {
            const std::pair<int, int> k{x.numlic, x.lotelic.toInt()};
            // The choice is made for the whole lot: if any awarded row exists the awarded rows are
            // used alone, and an item missing among them is not filled in from the estimate. A lot
            // found in neither list writes no line.
            const QList<DetalheItemLC> &d = adjudicados.contains(k) ? adjudicados[k] : estimados.value(k);
            // The estimated total is worked out for each item as unit estimate times quantity,
            // 2.50 by 10 giving 25.00, because the group's own total belongs to the whole lot.
            for (const DetalheItemLC &di : d)
                linha(textoLC(di.item), di.ds, di.quantidade, di.unitarioEstimado, di.unitarioEstimado.multiplica(di.quantidade),
                      homolog ? valor2(di.unitario) : QString(), homolog ? valor2(di.homologado) : QString());
        } else {
            // The final unit value is the total divided by the quantity: 9000.00 for 300 units
            // gives 30.00. For a global group the quantity is 1 and both fields agree.
            linha(g.nrItem, g.ds, g.qt, g.unitarioEstimado, g.totalEstimado, homolog ? valor2(g.totalHomologado.divide(g.qt)) : QString(),
                  homolog ? valor2(g.totalHomologado) : QString());
        }
    }
}

// ------------------------------------------------------------------------ proposals

namespace {
// A classified proposal of the last session of a reported tender, with its final result, bidder
// and the status row of its status item.
struct PropostaLC {
    int numlic = 0, codif = 0;
    QString nr, ano, proclic, tipoObj, discr7, flgTabela, obra, liberaCompra;
    QVariant dtenv, dthom, datae;
    QVariant itemp, lotelic;           // of the proposal
    QVariant stItem, stLote, stItemp;  // of the status row
    QString adjudicado, aceito;        // of the status row (null as null)
    qsizetype stOrdem = 0;             // place of the status row (see StatusLC)
    QVariant vatof, vaunf, percf, subemFinal;
    QVariant vato1, vaun1, perc, bdi, encsoc, nota, subem;
    QString aStatus, aHabilitado;
    QVariant aIdentific;
    // Stays 0 when the status row fits no branch: a global tender whose row names an item but no
    // lot, or an item tender whose row names no item. LOTE_PROP and ITEM_PROP skip such proposals,
    // while PROPOSTA does not look at the branch.
    char ramo = 0;

    QString modalidade() const { return tipoObj.mid(0, 3); }
    QString tpLicitacao() const { return tipoObj.mid(4, 3); }
    // The proposal's value: the final result, else the proposal.
    QVariant valor() const { return vatof.isNull() ? vato1 : vatof; }
    // The final result's SUBEM takes precedence over the proposal's. Only 1 gives "C"; another
    // number, or null in both places, gives "D".
    QString resultadoProposta() const
    {
        const QVariant s = subemFinal.isNull() ? subem : subemFinal;
        return !s.isNull() && s.toInt() == 1 ? QStringLiteral("C") : QStringLiteral("D");
    }
    // Only "A" is translated. The query admits A and I, so an "I" goes out unchanged.
    QString habilitacao() const { return aStatus == u"A" ? QStringLiteral("H") : aStatus; }
};

// A tender item in the scope of a proposal's status row (ITEM_PROP).
struct ItemPropostaLC {
    QVariant item, lotelic;
};

// The proposals under the proposal conditions, in the order of the proposal and its status row.
// The tenders that meet the conditions are read first, with their own columns: tested and read
// once a tender, not once a proposal row.
QList<PropostaLC> carregaPropostas(Conexao &c, const ContextoLC &ctx, const StatusPorLicitacao &status, LicitacoesLC &licitacoes)
{
    // NUMLIC -> the tender's rows, one for each register row that meets the conditions (a join
    // repeats the tender's proposals that often).
    QHash<int, QList<PropostaLC>> tenders;
    {
        // The end date is the first value because its placeholder stands before the conditions
        // that are appended with theirs. A tender with a null DTREAL fails the comparison and is
        // left out.
        QVariantList ps{ctx.DtFim};
        QSqlQuery r = c.executa(QStringLiteral("SELECT c.NUMLIC, c.NUMPRO, c.ANOMOD, c.PROCLIC, c.TIPOOBJETO_TCE, c.DISCR7, c.FLG_TABELA_REF, c.OBRA, "
                                               "c.LIBERACOMPRA, c.DTENV, c.DTHOM, c.DATAE FROM CADLIC c JOIN CADLICITACAO z ON z.NUMLIC = c.NUMLIC "
                                               "WHERE c.DTREAL <= ? AND ") +
                                    CondicoesLicitacao(ctx, "23456", ps),
                                ps);
        while (proxima(r)) {
            PropostaLC x;
            x.numlic = r.value(0).toInt();
            x.nr = t(r, 1);
            x.ano = t(r, 2);
            x.proclic = t(r, 3);
            x.tipoObj = t(r, 4);
            x.discr7 = t(r, 5);
            x.flgTabela = t(r, 6);
            x.obra = t(r, 7);
            x.liberaCompra = t(r, 8);
            x.dtenv = r.value(9);
            x.dthom = r.value(10);
            x.datae = r.value(11);
            tenders[x.numlic] << x;
            // Fills the caller's set along with the local map. It includes tenders that turn out
            // to have no proposal, and the writers later use it to narrow their lots and items.
            ++licitacoes[x.numlic];
        }
    }
    // The status rows of each proposal's item, by the key.
    QHash<std::pair<int, int>, QList<const StatusLC *>> statusItem; // (NUMLIC, ITEMP)
    // Stores pointers into the status lists, which therefore have to stay unchanged while this
    // function runs. A status row without ITEMP cannot be tied to a proposal and is left out.
    for (auto it = status.cbegin(); it != status.cend(); ++it) {
        if (!licitacoes.contains(it.key())) continue;
        for (const StatusLC &st : it.value())
            if (!st.itemp.isNull()) statusItem[{it.key(), st.itemp.toInt()}] << &st;
    }
    QVariantList p{ctx.DtFim};
    // The left join keeps a proposal that has no final result, with nulls in the f columns that
    // valor() and resultadoProposta() know how to replace. The join to PROLICS is an inner one, so
    // a proposal without its bidder row is dropped.
    QString sql = QStringLiteral(
                      "SELECT e.NUMLIC, e.ITEMP, e.LOTELIC, e.CODIF, "
                      "f.VATOF, f.VAUNF, f.PERCF, f.SUBEM, e.VATO1, e.VAUN1, e.PERC, e.PERC_BDI, e.PERC_ENCSOC, e.VL_NOTA_TECNICA, e.SUBEM, "
                      "COALESCE(a.STATUS, 'A'), COALESCE(a.HABILITADO, 'S'), a.IDENTIFIC, COALESCE(f.CODIF, e.CODIF) "
                      "FROM CADPRO_PROPOSTA e JOIN CADLIC c ON c.NUMLIC = e.NUMLIC "
                      "JOIN %1 s ON s.NUMLIC = c.NUMLIC AND e.SESSAO = s.SESSAO "
                      "JOIN PROLICS a ON a.PK_PROLICS = e.FK_PROLICS "
                      "LEFT JOIN CADPRO_FINAL f ON f.NUMLIC = e.NUMLIC AND f.ULT_SESSAO = e.SESSAO AND f.CODIF = e.CODIF AND f.ITEMP = e.ITEMP ")
                      .arg(QString::fromLatin1(ultimaSessao));
    sql += QStringLiteral("WHERE COALESCE(e.STATUS, 'C') = 'C' AND e.ITEMP IS NOT NULL AND c.DTREAL <= ? AND ");
    sql += ctx.filtro(QStringLiteral("c"));
    // The ordering is needed for more than looks: the reading loop recognises a group by a change
    // of tender, bidder or item, so rows of one group must arrive one after another.
    sql += QStringLiteral(" AND COALESCE(a.STATUS, 'A') IN ('A', 'I') ORDER BY c.NUMLIC, e.CODIF, e.ITEMP");
    // The proposals of one tender, bidder and item come together; each status row of the item is
    // joined in turn to all of them (the order of a join sorted by the status row's key).
    struct Lida {
        PropostaLC x;
        // How many register rows of the tender met the conditions. Each joined proposal is output
        // that many times, which gives the same rows as a direct join would.
        qsizetype vezes; // the tender's rows
        int codifProposta;
    };
    QList<PropostaLC> l;
    QList<Lida> grupo;
    // Joins the gathered proposals to their status rows and empties the group. Proposals P1 and P2
    // with status rows S1 and S2 come out as S1 P1, S1 P2, S2 P1, S2 P2. When the item has no
    // status row, the proposals of the group produce nothing.
    const auto fechaGrupo = [&] {
        if (grupo.isEmpty()) return;
        const Lida &g0 = grupo.first();
        const QList<const StatusLC *> sts = statusItem.value({g0.x.numlic, g0.x.itemp.toInt()});
        for (const StatusLC *st : sts)
            for (const Lida &g : grupo) {
                PropostaLC x = g.x;
                x.stItem = st->item;
                x.stLote = st->lote;
                x.stItemp = st->itemp;
                x.adjudicado = st->adjudicado;
                x.aceito = st->aceito;
                x.stOrdem = st->ordem;
                // Sets the branch by the tender's judgement and the columns of the status row. In
                // a global tender a row with a lot is 'L' even if it also names an item.
                if (global(x.discr7)) {
                    if (x.stItem.isNull() && x.stLote.isNull()) x.ramo = 'G';
                    else if (!x.stLote.isNull()) x.ramo = 'L';
                } else if (!x.stItem.isNull()) {
                    x.ramo = 'I';
                }
                // Makes one copy fewer than needed and moves the original in last. With three
                // register rows there are two copies and the move; with one there is just the
                // move.
                for (qsizetype i = 1; i < g.vezes; ++i) l.push_back(x);
                l.push_back(std::move(x));
            }
        grupo.clear();
    };
    QSqlQuery r = c.executa(sql, p);
    while (proxima(r)) {
        const int numlic = r.value(0).toInt(), codifProposta = r.value(3).toInt(), itemp = r.value(1).toInt();
        // The comparison comes before the filters below, so a change of key closes the group even
        // if the new row is then rejected. It uses the bidder code of the proposal row itself, the
        // one the query sorts by.
        if (!grupo.isEmpty()) {
            const Lida &g0 = grupo.first();
            if (g0.x.numlic != numlic || g0.codifProposta != codifProposta || g0.x.itemp.toInt() != itemp) fechaGrupo();
        }
        const auto lt = tenders.constFind(numlic);
        if (lt == tenders.cend()) continue;
        // Any of the tender's rows would do as a base, as they all carry the same CADLIC columns;
        // how many there are is passed on separately.
        PropostaLC x = lt->first();
        x.itemp = r.value(1);
        x.lotelic = r.value(2);
        x.vatof = r.value(4);
        x.vaunf = r.value(5);
        x.percf = r.value(6);
        x.subemFinal = r.value(7);
        x.vato1 = r.value(8);
        x.vaun1 = r.value(9);
        x.perc = r.value(10);
        x.bdi = r.value(11);
        x.encsoc = r.value(12);
        x.nota = r.value(13);
        x.subem = r.value(14);
        x.aStatus = t(r, 15).trimmed();
        x.aHabilitado = t(r, 16).trimmed();
        x.aIdentific = r.value(17);
        x.codif = r.value(18).toInt();

        // Modality, invitation and value conditions.
        const QString mod = x.modalidade();
        if (ocorreEm(mod, QStringLiteral("PRD,PRI,RPO"))) continue;
        const bool cnv = mod.trimmed() == u"CNV";
        const auto convidadoAusente = [&] { return textoLC(x.aIdentific).trimmed().toUpper() == q("CONVIDADO E NÃO PARTICIPANTE"); };
        // A bidder without an identification passes. One that has it passes only in modality CNV,
        // and not when the text marks an invited bidder who did not take part. The text is put in
        // upper case first, so the literal must remain in upper case.
        if (!(x.aIdentific.isNull() || (cnv && !convidadoAusente()))) continue;
        // Judged on valor(), which prefers a final value that is not null. A final value of 0 with
        // a proposal of 500.00 is therefore skipped, while a null final value with the same
        // proposal is kept.
        if (x.valor().isNull() || valorMoeda(x.valor(), 4).isZero()) continue;
        grupo.push_back({std::move(x), lt->size(), codifProposta});
    }
    // The loop closes a group only when the next one begins, so the last group has to be closed
    // here or its proposals would be lost.
    fechaGrupo();
    return l;
}

// The global-branch condition on the bidder: not disqualified.
bool habilitadoGlobal(const PropostaLC &x) { return x.aStatus != u"I" && x.aHabilitado != u"N"; }

QSet<int> codigosDe(const QList<PropostaLC> &l)
{
    QSet<int> s;
    for (const PropostaLC &x : l) s.insert(x.codif);
    return s;
}

// Keeps "no value" apart from zero: a list of nulls gives an empty text, while nulls with a 0
// among them give the text of zero. Nulls are otherwise ignored, so null, 10.5 and 2 give 12.5.
// PROPOSTA relies on the empty text to choose its fallback.
QString somaOuVazio(const QList<QVariant> &valores)
{
    bool algum = false;
    Currency s;
    for (const QVariant &v : valores)
        if (!v.isNull()) {
            algum = true;
            s += valorMoeda(v, 4);
        }
    if (!algum) return {};
    return textoLC(QVariant(s.toDouble()));
}
// The proposals of the run with their bidders, and the tenders with an item outside every lot.
struct PropostasLC {
    // Holds each tender that met the proposal conditions, with or without proposals, so it can be
    // larger than the set of tenders found in `linhas`.
    LicitacoesLC licitacoes;
    QList<PropostaLC> linhas;
    QHash<int, PessoaLC> pessoas;
    QSet<int> semLote;
};
} // namespace

// What several files of one run read: loaded by the first file that needs it, dropped when the
// run ends (every file reads the same snapshot, so the rows cannot differ between files).
struct CacheLC {
    // An optional separates "not loaded yet" from "loaded and empty", so a run without any items
    // does not repeat its queries for each file. The contained types must be complete at this
    // point, which is why the structure comes after them.
    std::optional<StatusPorLicitacao> status;
    std::optional<DadosItensLC> itens;
    std::optional<PropostasLC> propostas;
};

namespace {
// Creates the cache on first use and keeps it in the context, so the writers that share a context
// share the data, whichever of them runs first.
CacheLC &cache(EscritaLC &e)
{
    if (!e.ctx.cache) e.ctx.cache = std::make_shared<CacheLC>();
    return *e.ctx.cache;
}

const StatusPorLicitacao &statusLC(EscritaLC &e)
{
    CacheLC &c = cache(e);
    if (!c.status) c.status = carregaStatus(e.conexao, e.ctx);
    return *c.status;
}

// Returns a reference into the cache, and LOTE and ITEM hold pointers to its elements while they
// run. The cache must therefore outlive the writer and keep the loaded value in place.
const DadosItensLC &dadosItens(EscritaLC &e)
{
    CacheLC &c = cache(e);
    if (!c.itens) {
        // Built in a local and stored once complete, so the cache never shows a half-filled
        // structure.
        DadosItensLC d;
        // The condition codes and the missing date test must match those in carregaItens. If the
        // two selections drifted apart, items would be reported for tenders whose winners and
        // results were never loaded.
        d.base = carregaBase(e.conexao, e.ctx, licitacoesLC(e.conexao, e.ctx, "123456", false));
        d.itens = carregaItens(e.conexao, e.ctx, statusLC(e));
        d.valores = valoresItens(e.conexao, d.base, d.itens);
        c.itens = std::move(d);
    }
    return *c.itens;
}

const PropostasLC &propostasLC(EscritaLC &e)
{
    CacheLC &c = cache(e);
    if (!c.propostas) {
        PropostasLC p;
        // Also fills `p.licitacoes`, so it has to run before the loop below, which tests tenders
        // against that set, and before the bidders' codes are collected.
        p.linhas = carregaPropostas(e.conexao, e.ctx, statusLC(e), p.licitacoes);
        p.pessoas = pessoasLC(e.conexao, codigosDe(p.linhas));
        QSqlQuery r = e.conexao.executa(QStringLiteral("SELECT DISTINCT i.NUMLIC FROM CADPROLIC i %1 WHERE i.LOTELIC IS NULL").arg(daEntidade(e.ctx, "i")));
        while (proxima(r))
            if (p.licitacoes.contains(r.value(0).toInt())) p.semLote.insert(r.value(0).toInt());
        c.propostas = std::move(p);
    }
    return *c.propostas;
}
} // namespace

// ------------------------------------------------------------------------ PROPOSTA

void PROPOSTA(EscritaLC &e)
{
    // Writes one record for each tender and bidder, adding up that bidder's proposals whatever lot
    // or item they belong to.
    const PropostasLC &todas = propostasLC(e);
    const QList<PropostaLC> &propostas = todas.linhas;
    const QSet<int> &semLote = todas.semLote;
    const QHash<int, PessoaLC> &pessoas = todas.pessoas;

    struct Grupo {
        const PropostaLC *x;
        QList<QVariant> finais, propostos, notas;
    };
    QList<Grupo> grupos;
    QHash<std::pair<int, int>, qsizetype> indice;
    for (const PropostaLC &x : propostas) {
        // Judgement level of the tender (with the reference-table condition).
        const bool nivelG = global(x.discr7) && x.flgTabela.trimmed() != u"S" && semLote.contains(x.numlic);
        // At global level a disqualified bidder is left out altogether. At the other levels the
        // bidder stays, with the proposals that carregaPropostas let through.
        if (nivelG && !habilitadoGlobal(x)) continue;
        auto it = indice.constFind({x.numlic, x.codif});
        if (it == indice.cend()) {
            it = indice.insert({x.numlic, x.codif}, grupos.size());
            grupos.push_back({&x, {}, {}, {}});
        }
        Grupo &g = grupos[it.value()];
        // Nulls are collected too; the choice between final and proposed values can be made only
        // after the bidder's last row has been seen.
        g.finais << x.vatof;
        g.propostos << x.vato1;
        g.notas << x.nota;
    }
    // The key stops at the tender. Within a tender the stable sort leaves the bidders in the order
    // of their codes, as the proposals were read.
    ordenaPor(grupos, [](const Grupo &a) { return std::make_tuple(a.x->modalidade(), a.x->ano, a.x->nr); });
    for (const Grupo &g : grupos) {
        const PropostaLC &x = *g.x;
        const auto pit = pessoas.constFind(x.codif);
        const bool existe = pit != pessoas.cend();
        QString total = somaOuVazio(g.finais);
        // The proposed values serve only if no final value exists at all. Finals of null and
        // 300.00 beside proposals of 200.00 and 310.00 give 300.00, with no mixing item by item.
        if (total.isEmpty()) total = somaOuVazio(g.propostos);
        const QString nota = somaOuVazio(g.notas);
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), x.nr)
            .define(QStringLiteral("ANO_LICITACAO"), x.ano)
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), x.modalidade())
            .define(QStringLiteral("TP_DOCUMENTO_LICITANTE"), existe ? tipoDocumentoLC(pit->codtipV, pit->estrangeiroV) : QString())
            .define(QStringLiteral("NR_DOCUMENTO_LICITANTE"), existe ? pit->insmf : QString())
            .define(QStringLiteral("DT_PROPOSTA"), textoLC(x.dtenv))
            .define(QStringLiteral("VL_TOTAL_PROPOSTA"), total)
            .define(QStringLiteral("VL_NOTA_TECNICA"), vazio(nota) ? QString() : nota)
            .define(QStringLiteral("DT_HOMOLOGACAO"), ocorreEm(x.modalidade(), QStringLiteral("CPC")) ? textoLC(x.dthom) : QString());
        e.adiciona(reg);
    }
}

// ------------------------------------------------------------------------ LOTE_PROP

void LOTE_PROP(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    const PropostasLC &todas = propostasLC(e);
    const QList<PropostaLC> &propostas = todas.linhas;
    const QHash<int, PessoaLC> &pessoas = todas.pessoas;
    // Lot descriptions and the products of status items, for the lot column of each branch.
    QHash<std::pair<int, int>, QString> lotes, produtos;
    {
        QSqlQuery r = e.conexao.executa(QStringLiteral("SELECT lo.NUMLIC, lo.LOTELIC, lo.DESCR FROM CADLOTELIC lo %1").arg(daEntidade(ctx, "lo")));
        while (proxima(r))
            if (todas.licitacoes.contains(r.value(0).toInt())) lotes.insert({r.value(0).toInt(), r.value(1).toInt()}, t(r, 2));
        // The COALESCE calls matter because joining a null with || makes the whole text null in
        // SQL; a product without a unit would lose its name as well. TRIM then removes the space
        // left by a missing half.
        QSqlQuery s = e.conexao.executa(QStringLiteral("SELECT i.NUMLIC, i.ITEM, TRIM(COALESCE(pe.DISC1, '') || ' ' || COALESCE(pe.UNID1, '')) "
                                                       "FROM CADPROLIC i LEFT JOIN CADEST pe ON pe.CADPRO = i.CADPRO %1")
                                            .arg(daEntidade(ctx, "i")));
        while (proxima(s))
            if (todas.licitacoes.contains(s.value(0).toInt())) produtos.insert({s.value(0).toInt(), s.value(1).toInt()}, t(s, 2));
    }

    struct Grupo {
        const PropostaLC *x;
        QString nrLote, nivel;
        Currency total, proposto;
        QList<QVariant> notas;
    };
    QList<Grupo> grupos;
    QHash<QStringList, qsizetype> indice;
    for (const PropostaLC &x : propostas) {
        // No branch means that neither a lot number nor a description can be chosen for the
        // proposal.
        if (!x.ramo) continue;
        if (x.ramo == 'G' && !habilitadoGlobal(x)) continue;
        QString lote;
        // The lot comes from the proposal in a global row, "1" standing in for none, from the
        // status row in a lot row, and from the status item number in an item row. The last
        // matches nrLote, so LOTE and LOTE_PROP number item lots alike.
        if (x.ramo == 'G') lote = x.lotelic.isNull() ? QStringLiteral("1") : textoLC(x.lotelic);
        else if (x.ramo == 'L') lote = textoLC(x.stLote);
        else lote = x.stItemp.isNull() ? textoLC(x.stItem) : textoLC(x.stItemp);
        QString ds;
        if (x.ramo == 'I') ds = produtos.value({x.numlic, x.stItem.toInt()});
        else {
            // Looked up by the number just chosen, so a global proposal without a lot takes the
            // description of lot 1 if there is one, and the fixed text otherwise.
            ds = lotes.value({x.numlic, lote.toInt()});
            if (x.ramo == 'G' && vazio(ds)) ds = q("Proposta para todos os itens");
        }
        const QString nivel = QString(QChar::fromLatin1(x.ramo));
        // The technical score is part of the key outside the item branch, so a group there has a
        // single score. In the item branch it is left out, as the scores are summed when the
        // record is written.
        const QStringList chave{QString::number(x.numlic), QString::number(x.codif), lote, ds, nivel, x.resultadoProposta(), x.habilitacao(),
                                x.ramo == 'I' ? QString() : textoLC(x.nota)};
        auto it = indice.constFind(chave);
        if (it == indice.cend()) {
            it = indice.insert(chave, grupos.size());
            grupos.push_back({&x, lote, nivel, {}, {}, {}});
        }
        Grupo &g = grupos[it.value()];
        // With LIBERACOMPRA "S" the bidder's own proposal counts even if a final value exists;
        // otherwise valor() prefers the final one. With a proposal of 500.00 and a final value of
        // 450.00, "S" adds 500.00 and anything else adds 450.00.
        g.total += valorMoeda(x.liberaCompra.trimmed() == u"S" ? x.vato1 : x.valor(), 4);
        // Kept apart from the reported total, as it serves only to drop item groups without a
        // positive proposal below.
        g.proposto += valorMoeda(x.vato1, 4);
        g.notas << x.nota;
    }
    ordenaPor(grupos, [](const Grupo &a) { return std::make_tuple(a.x->modalidade(), a.x->ano, a.x->nr); });
    for (const Grupo &g : grupos) {
        const PropostaLC &x = *g.x;
        // In the item branch only bidders and lots with a positive proposal.
        if (g.nivel == u"I" && g.proposto <= Currency()) continue;
        const auto pit = pessoas.constFind(x.codif);
        const bool existe = pit != pessoas.cend();
        const QString mod = x.modalidade();
        const bool nivelL = g.nivel == u"L";
        // The technical score: the proposal's, summed in the item branch.
        bool temNota = false;
        Currency nota;
        // An item group adds up its scores, 8.5 and 7 giving 15.5. The other branches take the
        // first row's score once, because the same score repeated over the rows must not be
        // multiplied. The flag keeps a missing score blank instead of zero.
        for (const QVariant &n : g.nivel == u"I" ? g.notas : QList<QVariant>{x.nota})
            if (!n.isNull()) {
                temNota = true;
                nota += valorMoeda(n, 4);
            }
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), x.nr)
            .define(QStringLiteral("ANO_LICITACAO"), x.ano)
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), mod)
            .define(QStringLiteral("TP_DOCUMENTO_LICITANTE"), existe ? tipoDocumentoLC(pit->codtipV, pit->estrangeiroV) : QString())
            .define(QStringLiteral("NR_DOCUMENTO_LICITANTE"), existe ? TIRACARACTERTCE(pit->audesp) : QString())
            .define(QStringLiteral("NR_LOTE"), inteiro(g.nrLote))
            .define(QStringLiteral("PC_BDI"), x.obra == u"S" ? QStringLiteral("0,00") : QString())
            .define(QStringLiteral("VL_TOTAL_LOTE"), g.total.toString(4))
            .define(QStringLiteral("VL_NOTA_TECNICA"), temNota ? valor2(nota) : QString())
            .define(QStringLiteral("DT_HOMOLOGACAO"), nivelL && mod.trimmed() == u"CPC" ? textoLC(x.dtenv) : QString())
            .define(QStringLiteral("TP_RESULTADO_PROPOSTA"), nivelL && !ocorreEm(mod, QStringLiteral("CPC,MAI,RPO,PRD,PRI")) ? x.resultadoProposta() : QString())
            .define(QStringLiteral("TP_RESULTADO_HABILITACAO"), ocorreEm(g.nivel, QStringLiteral("L")) ? x.habilitacao() : QString());
        e.adiciona(reg);
    }
}

// ------------------------------------------------------------------------ ITEM_PROP

namespace {
// Every proposal joined to each tender item in the scope of its status row (the whole tender, one
// lot, or one item), among the items whose product has a unit of measure: the items read once and
// matched here by key, ordered as the proposals then by item. `itens` keeps the items read.
using ItensPorLicitacao = QHash<int, QList<ItemPropostaLC>>; // NUMLIC -> items by ITEM
QList<std::pair<const PropostaLC *, const ItemPropostaLC *>> propostasComItens(Conexao &c, const ContextoLC &ctx, const PropostasLC &todas,
                                                                              ItensPorLicitacao &itens)
{
    const QList<PropostaLC> &propostas = todas.linhas;
    // The returned pairs point into this map, so the caller owns it and must keep it unchanged for
    // as long as it uses them. It is filled completely before the first pointer is taken.
    itens.clear();
    {
        // Inner joins on product and unit: an item lacking either is left out here, unlike in
        // carregaItens, which keeps it with blank texts.
        QSqlQuery r = c.executa(QStringLiteral("SELECT i.NUMLIC, i.ITEM, i.LOTELIC FROM CADPROLIC i JOIN CADEST pe ON pe.CADPRO = i.CADPRO "
                                               "JOIN CADUNIMEDIDA um ON um.SIGLA = pe.UNID1 %1 ORDER BY i.NUMLIC, i.ITEM")
                                    .arg(daEntidade(ctx, "i")));
        while (proxima(r)) {
            if (!todas.licitacoes.contains(r.value(0).toInt())) continue;
            ItemPropostaLC it;
            it.item = r.value(1);
            it.lotelic = r.value(2);
            itens[r.value(0).toInt()] << it;
        }
    }
    struct Linha {
        const PropostaLC *x;
        const ItemPropostaLC *it;
        qsizetype ordem; // rows of the same proposal and status row share it
    };
    std::vector<Linha> l;
    qsizetype ordem = -1;
    const PropostaLC *anterior = nullptr;
    for (const PropostaLC &x : propostas) {
        // Starts a new number whenever tender, bidder, status item or status row changes. Copies
        // of a proposal made for several register rows thus share a number and are sorted by item
        // as one block.
        if (!anterior || x.numlic != anterior->numlic || x.codif != anterior->codif || x.itemp != anterior->itemp || x.stOrdem != anterior->stOrdem)
            ++ordem;
        anterior = &x;
        const auto li = itens.constFind(x.numlic);
        if (li == itens.cend()) continue;
        // A status row without an item number reaches over a lot or the whole tender, so one
        // proposal can pair with many items; with an item number it pairs with items of that
        // number alone.
        const bool todoLote = x.stItem.isNull();
        const int stItem = x.stItem.toInt(), stLote = x.stLote.toInt();
        for (const ItemPropostaLC &it : li.value()) {
            const bool noEscopo = todoLote ? (x.stLote.isNull() || (!it.lotelic.isNull() && it.lotelic.toInt() == stLote)) : it.item.toInt() == stItem;
            if (noEscopo) l.push_back({&x, &it, ordem});
        }
    }
    // Proposals P1 and P2 of one block over items 1 and 2 come out as P1 with 1, P2 with 1, P1
    // with 2, P2 with 2. Pairs with equal block and item keep the order of the proposals.
    std::stable_sort(l.begin(), l.end(), [](const Linha &a, const Linha &b) {
        if (a.ordem != b.ordem) return a.ordem < b.ordem;
        return a.it->item.toInt() < b.it->item.toInt();
    });
    QList<std::pair<const PropostaLC *, const ItemPropostaLC *>> r;
    r.reserve(qsizetype(l.size()));
    for (const Linha &x : l) r.push_back({x.x, x.it});
    return r;
}

// An item of a lot priced by a bidder: from the awarded rows or the bidder's item proposals.
struct DetalhePropostaLC {
    QVariant item;
    Currency unitario, quantidade;
};
using DetalhesPropostaLC = QHash<QStringList, QList<DetalhePropostaLC>>; // NUMLIC, LOTELIC, bidder document

DetalhesPropostaLC detalhesProposta(Conexao &c, const ContextoLC &ctx, bool adjudicados)
{
    QVariantList p{ctx.DtFim};
    // The awarded variant prefers the price and quantity of the bidder's item proposal over those
    // of CADPRO, and takes the document from the final result, the proposal or CADPRO, in that
    // order. It admits any SUBEM above 0, not just 1 as detalhesItem does, since this file reports
    // more than the winner.
    const QString sql =
        adjudicados
            ? QStringLiteral("SELECT cp.NUMLIC, i.LOTELIC, i.ITEM, COALESCE(pf.AUDESP_NUMERO, pp.AUDESP_NUMERO, pc.AUDESP_NUMERO), "
                             "COALESCE(pi.VAUN, cp.VAUN1), SUM(COALESCE(pi.QUAN, cp.QUAN1)), SUM(cp.VATO1) "
                             "FROM CADPRO cp JOIN CADPROLIC i ON i.NUMLIC = cp.NUMLIC AND i.ITEM = cp.ITEM JOIN CADLIC c ON c.NUMLIC = cp.NUMLIC "
                             "LEFT JOIN CADPRO_PROPOSTA e ON e.NUMLIC = cp.NUMLIC AND e.SESSAO = cp.ULT_SESSAO AND e.CODIF = cp.CODIF AND e.ITEMP = cp.ITEMP "
                             "LEFT JOIN CADPRO_PROPOSTA_ITEM pi ON pi.NUMLIC = cp.NUMLIC AND pi.SESSAO = cp.ULT_SESSAO AND pi.CODIF = cp.CODIF "
                             "AND pi.ITEMP = cp.ITEMP AND pi.ITEM = cp.ITEM "
                             "LEFT JOIN CADPRO_FINAL f ON f.NUMLIC = cp.NUMLIC AND f.ULT_SESSAO = cp.ULT_SESSAO AND f.CODIF = cp.CODIF AND f.ITEMP = cp.ITEMP "
                             "LEFT JOIN DESFOR pf ON pf.CODIF = f.CODIF LEFT JOIN DESFOR pp ON pp.CODIF = e.CODIF LEFT JOIN DESFOR pc ON pc.CODIF = cp.CODIF "
                             "WHERE c.DATAE <= ? AND i.LOTELIC IS NOT NULL AND (cp.SUBEM > 0 OR %1) AND %2 "
                             "GROUP BY 1, 2, 3, 4, 5 ORDER BY 1, 2, 3")
                  .arg(QString::fromLatin1(desertoOuFracassado), ctx.filtro(QStringLiteral("c")))
            : QStringLiteral("SELECT pi.NUMLIC, i.LOTELIC, i.ITEM, d.AUDESP_NUMERO, pi.VAUN, SUM(pi.QUAN), SUM(pi.VATO) "
                             "FROM CADPRO_PROPOSTA_ITEM pi JOIN CADPROLIC i ON i.NUMLIC = pi.NUMLIC AND i.ITEM = pi.ITEM "
                             "JOIN CADLIC c ON c.NUMLIC = pi.NUMLIC JOIN %1 s ON s.NUMLIC = pi.NUMLIC AND pi.SESSAO = s.SESSAO "
                             "JOIN DESFOR d ON d.CODIF = pi.CODIF "
                             "WHERE c.DATAE <= ? AND i.LOTELIC IS NOT NULL AND %2 GROUP BY 1, 2, 3, 4, 5, i.CADPRO, pi.VATO ORDER BY 1, 2, 3")
                  .arg(QString::fromLatin1(ultimaSessao), ctx.filtro(QStringLiteral("c")));
    // The key is made of texts, so ITEM_PROP must build tender, lot and document in exactly the
    // same form to find an entry. The total column is not read; the writer works it out from unit
    // price and quantity.
    DetalhesPropostaLC d;
    QSqlQuery r = c.executa(sql, p);
    while (proxima(r)) d[QStringList{t(r, 0), t(r, 1), t(r, 3)}] << DetalhePropostaLC{r.value(2), m(r, 4), m(r, 5)};
    return d;
}
}

void ITEM_PROP(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    const PropostasLC &todas = propostasLC(e);
    const QHash<int, PessoaLC> &pessoas = todas.pessoas;
    const QSet<int> &semLote = todas.semLote;
    // Declared here because the pairs in `propostas` point into it and are used for the whole
    // function.
    ItensPorLicitacao itens;
    const QList<std::pair<const PropostaLC *, const ItemPropostaLC *>> propostas = propostasComItens(e.conexao, ctx, todas, itens);
    const DetalhesPropostaLC adjudicados = detalhesProposta(e.conexao, ctx, true);
    const DetalhesPropostaLC propostos = detalhesProposta(e.conexao, ctx, false);

    struct Grupo {
        const PropostaLC *x;
        QString nrLote, nrItem, compras, nivel, doc, tpDoc;
        Currency unitario, total, bdi, encsoc, nota, tx;
        QList<QVariant> unitFinal, unitProposto;
        bool temNota = false, temTx = false;
    };
    QList<Grupo> grupos;
    QHash<QStringList, qsizetype> indice;
    for (const auto &[px, pi] : propostas) {
        const PropostaLC &x = *px;
        const ItemPropostaLC &it = *pi;
        if (!x.ramo) continue;
        if (x.ramo == 'G' && !habilitadoGlobal(x)) continue;
        // Positional as well: six texts, six amounts and two lists start empty, then both flags
        // are off. A field added to Grupo needs its place here.
        Grupo g{&x, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, false, false};
        if (x.ramo == 'G') {
            g.nrLote = it.lotelic.isNull() ? QStringLiteral("1") : textoLC(it.lotelic);
            g.nrItem = g.nrLote;
            g.compras = QStringLiteral("GLOBAL");
        } else if (x.ramo == 'L') {
            g.nrLote = textoLC(it.lotelic);
            g.nrItem = g.nrLote;
            g.compras = QStringLiteral("LOTE");
        } else {
            g.nrLote = x.stItemp.isNull() ? textoLC(it.item) : textoLC(x.stItemp);
            g.nrItem = textoLC(it.item);
            g.compras = QStringLiteral("ITEM");
        }
        // The level describes the tender and `compras` the branch of the status row, and they can
        // differ: a lot row in a tender with an item outside every lot has level "G" but is still
        // written as a lot.
        g.nivel = !global(x.discr7) ? QStringLiteral("I") : semLote.contains(x.numlic) ? QStringLiteral("G") : QStringLiteral("L");
        const auto pit = pessoas.constFind(x.codif);
        if (pit != pessoas.cend()) {
            g.doc = pit->audesp;
            g.tpDoc = tipoDocumentoLC(pit->codtipV, pit->estrangeiroV);
        }
        // Outside the item branch the status item number is part of the key, so proposals for
        // different status items stay apart. In the item branch it is left empty and further rows
        // of the same item are added to its group.
        const QStringList chave{QString::number(x.numlic), QString::number(x.codif), g.nrLote, g.nrItem, g.compras,
                                x.ramo == 'I' ? QString() : QString::number(x.itemp.toInt())};
        auto gi = indice.constFind(chave);
        if (gi == indice.cend()) {
            gi = indice.insert(chave, grupos.size());
            grupos.push_back(g);
        } else if (x.ramo != 'I') {
            // A lot of three items yields three pairs for one proposal of 900.00. The first pair
            // opens the group and adds the value; the other two stop here, or the lot would be
            // reported at 2700.00.
            continue; // the same proposal seen through another item of its scope
        }
        Grupo &h = grupos[gi.value()];
        const QVariant total = x.liberaCompra.trimmed() == u"S" ? x.vato1 : x.valor();
        h.total += valorMoeda(total, 4);
        h.bdi += valorMoeda(x.bdi, 4);
        h.encsoc += valorMoeda(x.encsoc, 4);
        if (!x.nota.isNull()) {
            h.nota += valorMoeda(x.nota, 4);
            h.temNota = true;
        }
        // The proposal's own rate comes first and the final one is the fallback, the reverse of
        // the order used for values.
        const QVariant tx = x.perc.isNull() ? x.percf : x.perc;
        if (!tx.isNull()) {
            const Currency v = valorMoeda(tx, 4);
            // The flag matters for the first rate: compared with the initial zero, rates of 12 and
            // 9 would give 0 instead of 9.
            h.tx = h.temTx ? qMin(h.tx, v) : v;
            h.temTx = true;
        }
        if (x.ramo == 'I') {
            // Final and proposed unit values are gathered side by side, as the choice between them
            // depends on all rows of the item. A lot or global group has quantity one in effect,
            // so its unit value is simply the proposal's value.
            h.unitFinal << x.vaunf;
            h.unitProposto << x.vaun1;
        } else {
            h.unitario = valorMoeda(x.valor(), 4);
        }
    }
    for (Grupo &g : grupos)
        if (g.compras == u"ITEM") {
            // If at least one row has a final unit value, only the final ones are added and rows
            // without one contribute nothing. The proposed values are used when every final value
            // is null.
            bool algum = false;
            for (const QVariant &v : g.unitFinal)
                if (!v.isNull()) {
                    algum = true;
                    g.unitario += valorMoeda(v, 4);
                }
            if (!algum)
                for (const QVariant &v : g.unitProposto) g.unitario += valorMoeda(v, 4);
        }
    // The bidder's document comes last, which fixes the order of bidders within an item and puts
    // groups that share a document next to each other for the duplicate test.
    ordenaPor(grupos, [](const Grupo &a) { return std::make_tuple(a.x->modalidade(), a.x->ano, a.x->nr, numero(a.nrLote), numero(a.nrItem), a.doc); });

    QStringList anterior;
    for (const Grupo &g : grupos) {
        const PropostaLC &x = *g.x;
        // An item that the bidder did not price is not reported. One of the two values is enough
        // to keep it.
        if (g.compras == u"ITEM" && g.unitario.isZero() && g.total.isZero()) continue;
        const QString mod = x.modalidade();
        const QStringList chave{x.nr, x.ano, mod, g.nrLote, g.nrItem, g.doc};
        // The test goes by document and not by bidder code, so two codes with the same document
        // give one record for a lot and item, the first in sorted order.
        if (chave == anterior) continue;
        anterior = chave;
        const bool obra = x.obra.trimmed() == u"S";
        const bool nivelI = g.nivel.trimmed() == u"I";
        const bool mtx = nivelI && x.tpLicitacao().trimmed() == u"MTX";

        auto linha = [&](const QString &nrItem, const QString &unitario, const QString &total, const QString &nota) {
            RegistroLC reg;
            reg.define(QStringLiteral("NR_LICITACAO"), x.nr)
                .define(QStringLiteral("ANO_LICITACAO"), x.ano)
                .define(QStringLiteral("CD_TIPO_MODALIDADE"), mod)
                .define(QStringLiteral("TP_DOCUMENTO_LICITANTE"), g.tpDoc)
                .define(QStringLiteral("NR_DOCUMENTO_LICITANTE"), TIRACARACTERTCE(g.doc))
                .define(QStringLiteral("NR_LOTE"), inteiro(g.nrLote))
                .define(QStringLiteral("NR_ITEM"), inteiro(nrItem))
                .define(QStringLiteral("PC_BDI"), obra ? valor2(g.bdi) : QString())
                .define(QStringLiteral("PC_TX_ESTIMADA"), obra ? QStringLiteral("0,00") : QString())
                .define(QStringLiteral("PC_ENCARGOS_SOCIAIS"), obra ? valor2(g.encsoc) : QString())
                .define(QStringLiteral("VL_UNITARIO"), unitario)
                .define(QStringLiteral("VL_TOTAL_ITEM"), total)
                .define(QStringLiteral("VL_NOTA_TECNICA"), nota)
                .define(QStringLiteral("DT_HOMOLOGACAO"), nivelI && mod.trimmed() == u"CPC" ? textoLC(x.dtenv) : QString())
                .define(QStringLiteral("TP_RESULTADO_PROPOSTA"), nivelI && !ocorreEm(mod, QStringLiteral("CPC,MAI,RPO,PRD,PRI")) ? x.resultadoProposta() : QString())
                .define(QStringLiteral("PC_TX"), mtx ? valor2(g.tx) : QString())
                .define(QStringLiteral("TP_RESULTADO_HABILITACAO"), nivelI ? x.habilitacao() : QString());
            e.adiciona(reg);
        };

        if (g.compras == u"LOTE") {
            // The lot number goes through inteiro so that it reads like the plain number used as
            // text in the keys of detalhesProposta.
            const QStringList k{QString::number(x.numlic), inteiro(g.nrLote), g.doc};
            // As with the lots in ITEM, the awarded rows replace the proposed ones for this bidder
            // and lot as a whole, and a pair found in neither writes no line.
            const QList<DetalhePropostaLC> &d = adjudicados.contains(k) ? adjudicados[k] : propostos.value(k);
            for (const DetalhePropostaLC &di : d) {
                // Depends on the total of the whole lot, not on the item: with a total of zero the
                // item lines are still written, but with blank values.
                const bool comValor = !g.total.isZero();
                linha(textoLC(di.item), comValor ? valor2(di.unitario) : QString(), comValor ? valor2(di.unitario.multiplica(di.quantidade)) : QString(),
                      QString());
            }
        } else {
            Currency unit = g.unitario;
            // A rate tender by item: the unit value raised by the bidder's rate.
            if (mtx) unit = unit + unit.multiplica(g.tx).divide(Currency::fromInt(100));
            // A score of zero is written as a value and a missing one as blank, which is what the
            // flag is for. The item lines of a lot leave the score blank in either case.
            linha(g.nrItem, valor2(unit), valor2(g.total), g.temNota ? valor2(g.nota) : QString());
        }
    }
}
}
