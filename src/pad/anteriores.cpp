/*
 * Fills the detail records of the court files with prior-exercise figures and with the exercise's
 * own bimonthly movements. Five writers each query one imported VOLMA table through linhas, turn
 * its rows into RegistroPAD objects and hand them to arq.adiciona; BVMOVANT_EXERCICIO instead sums
 * the journal CONDIA_TCE and writes through escreveMovimentos. The caller opens arq with
 * CABECALHO, gives it a layout and later calls FINALIZA_ARQUIVO, because the writers add neither
 * header nor trailer. Values are read by column position, so a select list and the indexes that
 * read it must change together.
 */
#include "anteriores.h"
#include "arquivopad.h"
#include "auxescritor.h"
#include "conexao.h"
#include "configuracao.h"
#include "contextopad.h"
#include "erros.h"
#include "execucao.h"
#include "registropad.h"
#include "formato.h"
#include "leiaute.h"
#include <QSqlQuery>

namespace {

// The rows of the run's entity or group; both key values bound.
QSqlQuery linhas(Conexao &c, const ContextoPAD &ctx, const QString &sql)
{
    // Without this check an unset type would simply match no rows and give a file with no details,
    // which looks like an entity without prior data.
    if (ctx.TipoEntidade != QStringLiteral("E") && ctx.TipoEntidade != QStringLiteral("G"))
        throw ErroApp(QStringLiteral("O tipo da geração (entidade ou grupo) não foi definido."));
    // Binds by position: the statement must hold exactly two placeholders, TIPO first and
    // CODENTGRP second.
    return c.executa(sql, {ctx.TipoEntidade, ctx.CodGrpEnt});
}

// A null amount counts as zero, so a missing column value still gives a numeric field.
Currency moeda(const QVariant &v) { return v.isNull() ? Currency() : valorMoeda(v, 2); }

// Netted balance: only the side that exceeds the other carries the difference.
std::pair<Currency, Currency> liquido(Currency devedor, Currency credor)
{
    // For example 300 debit against 120 credit gives 180 and 0; 120 against 300 gives 0 and 180.
    if (devedor > credor) return {devedor - credor, Currency()};
    // Equal sides also end here and give zero on both.
    return {Currency(), credor - devedor};
}

// These names serve twice in REC_ANT, in the column names (RECREALJANPERANT) and in the layout
// fields (REALIZADA_JAN), so spelling and order must suit both.
const char *const meses[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
// Only column names use these, as in MOVDEBPRIBIM; the layout fields number the bimesters 1 to 6.
const char *const bimestres[] = {"PRI", "SEG", "TER", "QUA", "QUI", "SEX"};
}

// Stops at the first table that has a row for the key. A database in which none of the four tables
// exists gives false, not an error.
bool AnterioresEmTabela(Conexao &c, const QString &tipo, int codigo)
{
    // BRUB_ANT is not in this list, so an import holding only that table gives false.
    for (const char *tabela : {"VOLMA_BREC_ANT", "VOLMA_REC_ANT", "VOLMA_BVER_ANT", "VOLMA_BVMOVANT"}) {
        const QString nome = QString::fromLatin1(tabela);
        // The system catalogue is asked first because Firebird refuses to prepare a select on a
        // table that does not exist. Unquoted identifiers are stored in upper case, so the names
        // must be written that way here.
        if (!c.escalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {nome}).isValid()) continue;
        // A table name cannot be a bound parameter, hence the text substitution; the names come
        // only from the fixed list above. FIRST 1 ends the search at one matching row.
        if (c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE TIPO = ? AND CODENTGRP = ?").arg(nome), {tipo, codigo}).isValid())
            return true;
    }
    return false;
}

// Copies the table row by row with no sums or netting. With no matching rows nothing is added, and
// the finished file has only its header and trailer.
void BREC_ANT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    // The sort includes COMPLEMENTO_RECURSO_VINCULADO, which is not selected; adding it to the
    // list would shift the positions read below.
    QSqlQuery q = linhas(c, ctx,
                         QStringLiteral("SELECT CODRECEITA, CODORGAO, RECORCPERANT, RECREALPERANT, ESPECNATREC, TPNIVRECORC, "
                                        "NUMNIVRECORC, CARACPEC, FONTE_RECURSO, COMPLEMENTO_FONTE_RECURSO FROM VOLMA_BREC_ANT "
                                        "WHERE TIPO = ? AND CODENTGRP = ? ORDER BY CODRECEITA, CODORGAO, CARACPEC, "
                                        "COMPLEMENTO_RECURSO_VINCULADO, FONTE_RECURSO, COMPLEMENTO_FONTE_RECURSO"));
    while (proxima(q)) {
        // The record is built on the file's own layout object because adiciona compares layouts by
        // address and refuses a record built on another one.
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("CODIGO_RECEITA", texto(q.value(0)))
            .texto("UNIDADE_TCE", texto(q.value(1)))
            .valor("ORCADA", moeda(q.value(2)))
            .valor("REALIZADA", moeda(q.value(3)))
            .texto("NOME_RECEITA", texto(q.value(4)))
            .texto("TIPO", texto(q.value(5)))
            .texto("NIVEL", texto(q.value(6)))
            .texto("REFERENCIA", texto(q.value(7)))
            .texto("FONTE_RECURSO", texto(q.value(8)))
            .texto("COMPLEMENTO_FONTE", texto(q.value(9)));
        arq.adiciona(r);
    }
}

// Same row-by-row copy as BREC_ANT, but with one realized amount for each month in place of a
// single total.
void REC_ANT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    QString colunas;
    // Each piece ends in a comma and a blank, so the list can stand directly before CARACPEC in
    // the statement.
    for (const char *m : meses) colunas += QStringLiteral("RECREAL%1PERANT, ").arg(QLatin1String(m));
    QSqlQuery q = linhas(c, ctx,
                         QStringLiteral("SELECT CODRECEITA, CODORGAO, %1CARACPEC, CODRECVINC, FONTE_RECURSO, "
                                        "COMPLEMENTO_FONTE_RECURSO FROM VOLMA_REC_ANT WHERE TIPO = ? AND CODENTGRP = ? "
                                        "ORDER BY CODRECEITA, CODORGAO, CARACPEC, CODRECVINC, COMPLEMENTO_RECURSO_VINCULADO, "
                                        "FONTE_RECURSO, COMPLEMENTO_FONTE_RECURSO")
                             .arg(colunas));
    while (proxima(q)) {
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("CODIGO_RECEITA", texto(q.value(0))).texto("UNIDADE_TCE", texto(q.value(1)));
        // The months take columns 2 to 13: January is 2 + 0 and December 2 + 11. The text columns
        // therefore resume at 14.
        for (int m = 0; m < 12; ++m) {
            const std::string campo = std::string("REALIZADA_") + meses[m];
            r.valor(campo, moeda(q.value(2 + m)));
        }
        r.texto("REFERENCIA", texto(q.value(14)))
            .texto("CODIGO_VINCULADO", texto(q.value(15)))
            .texto("FONTE_RECURSO", texto(q.value(16)))
            .texto("COMPLEMENTO_FONTE", texto(q.value(17)));
        arq.adiciona(r);
    }
}

// Unlike the other table writers this one groups: rows equal in all eleven key columns become one
// record with their bimester amounts added up.
void BRUB_ANT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    // Decides the form of the RUBRICA field for the whole file, so it is read once before the
    // loop.
    const bool zeroFinal = MunicipioNaConfiguracao(ctx.param.MUNICIPIO, Config::MunicipiosRubricaZeroFinal);
    // The same text is used for SELECT, GROUP BY and ORDER BY. Its eleven columns take positions 0
    // to 10, so a change here moves the start of the sums.
    const QString chave = QStringLiteral("ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEC, RECURSO, "
                                         "COMPLEMENTO_RECURSO_VINCULADO, FONTE_RECURSO, COMPLEMENTO_FONTE_RECURSO");
    QString somas;
    // Builds eighteen sums, from EMPANTBIM1 to PAGOANTBIM6, with the kind in the outer loop and
    // the bimester in the inner one.
    for (const char *k : {"EMP", "LIQ", "PAGO"})
        for (int b = 1; b <= 6; ++b) somas += QStringLiteral(", SUM(%1ANTBIM%2)").arg(QLatin1String(k)).arg(b);
    QSqlQuery q = linhas(c, ctx,
                         QStringLiteral("SELECT %1%2 FROM VOLMA_BRUB_ANT WHERE TIPO = ? AND CODENTGRP = ? GROUP BY %1 ORDER BY %1")
                             .arg(chave, somas));
    while (proxima(q)) {
        // Trailing blanks must go before zeros are attached, otherwise they would stay inside the
        // code.
        const QString catec = texto(q.value(6)).trimmed();
        pad::RegistroPAD r(*arq.leiaute());
        // Municipalities in the configured list have the code filled up to 15 with zeros at the
        // right; for the others one zero is put in front, so 339030 becomes 0339030.
        r.texto("ORGAO", texto(q.value(0)))
            .texto("UNIDADE", texto(q.value(1)))
            .texto("FUNCAO", texto(q.value(2)))
            .texto("SUBFUNCAO", texto(q.value(3)))
            .texto("PROGRAMA", texto(q.value(4)))
            .texto("PROJATIV", texto(q.value(5)))
            .texto("RUBRICA", zeroFinal ? CompletaZerosDireita(catec, 15) : QStringLiteral("0") + catec)
            .texto("RECURSO", texto(q.value(7)));
        // The first sum follows the eleven keys. The loops below must nest as those that built the
        // sums: LIQUIDADO_BIM1 is read from column 17, which is 11 + 6.
        int col = 11;
        for (const char *k : {"EMPENHADO_BIM", "LIQUIDADO_BIM", "PAGO_BIM"})
            for (int b = 1; b <= 6; ++b) r.valor(std::string(k) + char('0' + b), moeda(q.value(col++)));
        r.texto("COMPLEMENTO_VINCULADO", texto(q.value(8)))
            .texto("FONTE_RECURSO", texto(q.value(9)))
            .texto("COMPLEMENTO_FONTE", texto(q.value(10)));
        arq.adiciona(r);
    }
}

// Opening and closing balances are netted to one side, while the period's debit and credit are
// written gross as stored.
void BVER_ANT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    QSqlQuery q = linhas(c, ctx,
                         QStringLiteral("SELECT CODRECEITA, CODORGAO, SALANTCDEV, SALANTCCRED, MOVCDEB, MOVCCRED, SALATUCDEV, "
                                        "SALATUCCRED, ESPECCONTABAL, TPNIVCONTA, NUMNIVCONTA, ESCRITURACAO, NATINFORMACAO, "
                                        "INDSUPFIN FROM VOLMA_BVER_ANT WHERE TIPO = ? AND CODENTGRP = ? "
                                        "ORDER BY CODRECEITA, CODORGAO"));
    while (proxima(q)) {
        // Each balance is netted on its own, so an account may open on the debit side and close on
        // the credit side.
        const auto [antD, antC] = liquido(moeda(q.value(2)), moeda(q.value(3)));
        const auto [atuD, atuC] = liquido(moeda(q.value(6)), moeda(q.value(7)));
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("CONTA", texto(q.value(0)))
            .texto("UNIDADE_TCE", texto(q.value(1)))
            .valor("SALDO_ANTERIOR_DEVEDOR", antD)
            .valor("SALDO_ANTERIOR_CREDOR", antC)
            .valor("MOVIMENTO_DEBITO", moeda(q.value(4)))
            .valor("MOVIMENTO_CREDITO", moeda(q.value(5)))
            .valor("SALDO_ATUAL_DEVEDOR", atuD)
            .valor("SALDO_ATUAL_CREDOR", atuC)
            .texto("DESCRICAO", TrocaQuebra(texto(q.value(8)), QStringLiteral(" ")))
            .texto("TIPO", texto(q.value(9)))
            .texto("NIVEL", texto(q.value(10)))
            .texto("ESCRITURACAO", texto(q.value(11)))
            .texto("NATUREZA_INFORMACAO", texto(q.value(12)))
            .texto("SUPERAVIT_FINANCEIRO", texto(q.value(13)));
        arq.adiciona(r);
    }
}

// Copies the stored movements; unlike BVMOVANT_EXERCICIO it also writes accounts whose amounts are
// all zero.
void BVMOVANT(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    QString colunas;
    // Debit and credit of a bimester stand side by side, which the index arithmetic in the loop
    // below relies on.
    for (const char *b : bimestres) colunas += QStringLiteral(", MOVDEB%1BIM, MOVCRE%1BIM").arg(QLatin1String(b));
    QSqlQuery q = linhas(c, ctx,
                         QStringLiteral("SELECT CODRECEITA, CODORGAO%1 FROM VOLMA_BVMOVANT WHERE TIPO = ? AND CODENTGRP = ? "
                                        "ORDER BY CODRECEITA, CODORGAO")
                             .arg(colunas));
    while (proxima(q)) {
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("CONTA", texto(q.value(0))).texto("UNIDADE_TCE", texto(q.value(1)));
        for (int b = 0; b < 6; ++b) {
            // With b = 2, the third bimester, debit comes from column 6 and credit from column 7.
            r.valor(std::string("DEBITO_BIM") + char('1' + b), moeda(q.value(2 + 2 * b)));
            r.valor(std::string("CREDITO_BIM") + char('1' + b), moeda(q.value(3 + 2 * b)));
        }
        arq.adiciona(r);
    }
}

namespace {
// The bimesters of the exercise: January-February ... November-December.
std::array<std::pair<QDate, QDate>, 6> bimestresDoAno(int ano)
{
    std::array<std::pair<QDate, QDate>, 6> b;
    for (int i = 0; i < 6; ++i) {
        const QDate ini(ano, 2 * i + 1, 1);
        // Going two months ahead and one day back finds the last day without a table of month
        // lengths: 1 March leads to 1 May and then 30 April, and the first bimester ends on 29
        // February in leap years.
        b[size_t(i)] = {ini, ini.addMonths(2).addDays(-1)};
    }
    return b;
}

// The fourteen sums of a select list over journal rows aliased A: opening debit and credit (kind
// 1 or less; only within the first bimester when `aberturaNoPrimeiro`), then debit and credit of
// each bimester (kinds above 1). Their dates are bound in `p` in the order they appear.
QString somasDoMovimento(int ano, bool aberturaNoPrimeiro, QVariantList &p)
{
    const auto b = bimestresDoAno(ano);
    QStringList s;
    // The opening sums come first, debit then credit, so they are entries 0 and 1 of the fourteen.
    for (const char *lado : {"DEBIT", "CREDI"}) {
        if (aberturaNoPrimeiro) {
            s << QStringLiteral("SUM(CASE WHEN A.IE <= 1 AND A.DATAE BETWEEN ? AND ? THEN A.%1 ELSE 0 END)").arg(QLatin1String(lado));
            // Dates are appended right beside the text that holds their placeholders; reordering
            // one without the other would bind wrong periods with no error.
            p << b[0].first << b[0].second;
        } else {
            // Without date bounds, opening rows of any date count, and only 24 dates are bound
            // instead of 28.
            s << QStringLiteral("SUM(CASE WHEN A.IE <= 1 THEN A.%1 ELSE 0 END)").arg(QLatin1String(lado));
        }
    }
    for (const auto &[ini, fim] : b)
        for (const char *lado : {"DEBIT", "CREDI"}) {
            s << QStringLiteral("SUM(CASE WHEN A.IE > 1 AND A.DATAE BETWEEN ? AND ? THEN A.%1 ELSE 0 END)").arg(QLatin1String(lado));
            p << ini << fim;
        }
    return s.join(QStringLiteral(", "));
}

// One record per row (account, unit, the fourteen sums); rows whose sums are all zero are left out.
void escreveMovimentos(QSqlQuery &q, ArquivoPAD &arq)
{
    while (proxima(q)) {
        // Counted before the zero test, so progress and the stop request also advance through rows
        // that give no record.
        arq.lido();
        std::array<Currency, 14> v{};
        bool algum = false;
        for (int i = 0; i < 14; ++i) {
            // The sums start at column 2, after account and unit. Entries 0 and 1 are the opening,
            // entries 2 to 13 the bimesters.
            v[size_t(i)] = moeda(q.value(2 + i));
            algum = algum || v[size_t(i)] != Currency();
        }
        // Each sum is tested alone, not their total: a debit of 100 and a credit of 100 still list
        // the account.
        if (!algum) continue;
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("CONTA", texto(q.value(0)).trimmed()).texto("UNIDADE_TCE", texto(q.value(1)).trimmed());
        for (int b = 0; b < 6; ++b) {
            // Entries 0 and 1 are never written; an account with only an opening balance gets a
            // record with zero movements.
            r.valor(std::string("DEBITO_BIM") + char('1' + b), v[size_t(2 + 2 * b)]);
            r.valor(std::string("CREDITO_BIM") + char('1' + b), v[size_t(3 + 2 * b)]);
        }
        arq.adiciona(r);
    }
}
} // namespace

void BVMOVANT_EXERCICIO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const int ano = AuxEscritor::anoExercicio(ctx);
    // This condition is pasted into both statements, whose bound values are just the dates, so it
    // must not contain placeholders. The extra entity goes inside the closing parenthesis so that
    // its OR stays within the surrounding AND.
    QString ent = AuxEscritor::condicaoEntidade(ctx, QStringLiteral("TABEMPRESA"));
    // The site rule of the commitment files: a group of these municipalities also takes entity 4.
    if (ctx.TipoEntidade == u"G" && MunicipioNaConfiguracao(ctx.param.MUNICIPIO, Config::MunicipiosEmpenhoPorEntidade) && ent.endsWith(u')'))
        ent = ent.chopped(1) + QStringLiteral(" OR TABEMPRESA.EMPRESA = 4)");

    // Synthetic accounts, level by level: the movements of every account below them.
    for (int nivel = 1; nivel <= 10; ++nivel) {
        // A new list for each level, since the dates are bound by position and leftovers would
        // exceed the placeholders.
        QVariantList p;
        const QString somas = somasDoMovimento(ano, true, p);
        // An account belongs to a level when the column of that level holds its own code.
        const QString proprio = QStringLiteral("S.N%1").arg(nivel);
        // Keeps an account from being listed twice when deeper columns repeat its code: if N3 and
        // N4 both hold it and N2 differs, it is taken at level 3 only.
        const QString desteNivel = nivel == 1 ? QString() : QStringLiteral(" AND S.N%1 <> S.N%2").arg(nivel).arg(nivel - 1);
        // S is the synthetic account being listed and P every account carrying its code in the
        // level column; the journal is joined through P, so the sums gather the whole branch.
        QSqlQuery q = c.executa(QStringLiteral("SELECT S.BALCO, '0000', %1 FROM CONPLA_TCE S "
                                               "JOIN CONPLA_TCE P ON P.N%2 = S.BALCO "
                                               "JOIN CONDIA_TCE A ON A.BALCO = P.BALCO "
                                               "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG "
                                               "WHERE S.TIPO = 'S' AND S.BALCO = %3%4 AND %5 "
                                               "GROUP BY S.BALCO ORDER BY S.BALCO")
                                    .arg(somas)
                                    .arg(nivel)
                                    .arg(proprio, desteNivel, ent),
                                p);
        escreveMovimentos(q, arq);
    }

    // Analytic accounts by the budget unit of their entity.
    QVariantList p;
    // Built again for the analytic accounts because the opening sums have no dates here, which
    // changes both the text and the number of bound values.
    const QString somas = somasDoMovimento(ano, false, p);
    // Grouping by unit as well as account gives one record per pair, so an account used in two
    // units appears twice.
    QSqlQuery q = c.executa(QStringLiteral("SELECT P.BALCO, TABEMPRESA.TIPO_TCE4, %1 FROM CONDIA_TCE A "
                                           "JOIN CONPLA_TCE P ON P.BALCO = A.BALCO "
                                           "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG "
                                           "WHERE P.TIPO = 'A' AND %2 "
                                           "GROUP BY TABEMPRESA.TIPO_TCE4, P.BALCO ORDER BY TABEMPRESA.TIPO_TCE4, P.BALCO")
                                .arg(somas, ent),
                            p);
    escreveMovimentos(q, arq);
}
