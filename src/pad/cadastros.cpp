/*
 * Turns database rows into the records of the register files, one writer function per file. Seven
 * writers join two sources in a single UNION: the mapping rows of the run's entity or group,
 * selected by mapeamento, and the suite's own register, which carries the exercise as its year
 * where it has none of its own. RECURSO and CREDOR read the suite alone and ignore the context.
 * Each loop counts the row with lido, builds a RegistroPAD on the file's layout and hands it over
 * with adiciona. The seven need TipoEntidade and CodGrpEnt set in the context beforehand, and no
 * state is kept between calls.
 */
#include "cadastros.h"
#include "auxescritor.h"
#include "conexao.h"
#include "configuracao.h"
#include "contextopad.h"
#include "erros.h"
#include "execucao.h"
#include "formato.h"
#include "leiaute.h"
#include <QSqlQuery>

using namespace AuxEscritor;

// Looks for the shallowest position from which the rest of the code is zeros. "33903000000000"
// fails at characters 2, 3, 4 and 5, because the fifth is "3", and passes at 7, so its level is
// "5". The table must stay in ascending order: a code that passes at one position also passes at
// the later ones, and the first hit wins.
QString NIVEL_RUBRICA(const QString &catec)
{
    // (first character that must be followed only by zeros, level)
    static const std::pair<int, const char *> niveis[] = {{2, "1"}, {3, "2"}, {4, "3"}, {5, "4"},
                                                          {7, "5"}, {9, "6"}, {11, "7"}, {13, "8"}};
    // Cutting and padding to exactly 14 characters keeps the index below in range for a short
    // code. An empty code becomes all zeros and so gets level "1".
    const QString c = catec.left(14).leftJustified(14, u'0');
    for (const auto &[de, nivel] : niveis) {
        bool zeros = true;
        // Positions in the table count from 1 and string indexes from 0, hence the minus one.
        for (int i = de - 1; i < 14 && zeros; ++i) zeros = c[i] == u'0';
        if (zeros) return QString::fromLatin1(nivel);
    }
    // Reached when character 13 or 14 is not zero, so even the deepest test failed.
    return QStringLiteral("0");
}

namespace {

// The rows of a court mapping table that belong to the run's entity or group; its type and
// entity/group columns are bound.
struct Mapeamento {
    // SQL text with two question marks. The values in parametros must stay in the same order, type
    // first and code second.
    QString condicao;
    QVariantList parametros;
};

// Builds the filter on a mapping table, for example "ORGTIPO = ? AND ORGCODENTGRP = ?" bound to
// "E" and the entity's number. Column names cannot be bound, so they are put into the text and
// must come from literals in this source.
Mapeamento mapeamento(const ContextoPAD &ctx, const char *tipo, const char *entGrp)
{
    // Entity and group numbers are told apart only by this letter. Without it the query would
    // match no rows and the file would silently lack its mapping half, so the run stops with an
    // error instead.
    if (ctx.TipoEntidade != QStringLiteral("E") && ctx.TipoEntidade != QStringLiteral("G"))
        throw ErroApp(QStringLiteral("O tipo da geração (entidade ou grupo) não foi definido."));
    return {QStringLiteral("%1 = ? AND %2 = ?").arg(QString::fromLatin1(tipo), QString::fromLatin1(entGrp)),
            {ctx.TipoEntidade, ctx.CodGrpEnt}};
}

// TIPO and CGC of the reporting entity: the entity itself, or the group's member of type 1.
struct EntidadeInformante {
    // Both defaults stand when no row is found: the units are then chosen as for an entity that is
    // not of type 2, and the CNPJ is blank.
    bool tipo2 = false;
    QString cgc;
};

EntidadeInformante entidadeInformante(Conexao &c, const ContextoPAD &ctx)
{
    // For a group the query itself asks for type 1, so tipo2 stays false there, and the lowest
    // EMPRESA wins if several members qualify. For a single entity the type is whatever its own
    // row says.
    QSqlQuery q = ctx.TipoEntidade == QStringLiteral("G")
                      ? c.executa(QStringLiteral("SELECT FIRST 1 TIPO, CGC FROM TABEMPRESA WHERE TIPO = 1 AND %1 ORDER BY EMPRESA")
                                      .arg(condicaoEntidade(ctx, QStringLiteral("TABEMPRESA"))))
                      : c.executa(QStringLiteral("SELECT TIPO, CGC FROM TABEMPRESA WHERE EMPRESA = ?"), {ctx.CodGrpEnt});
    EntidadeInformante r;
    if (proxima(q)) {
        r.tipo2 = aparado(q.value(0)) == QStringLiteral("2");
        r.cgc = texto(q.value(1));
    }
    return r;
}

// The suite's units that count for the entity: the chamber's own ("02") or everybody else's;
// units without a court code count for neither.
QString condicaoUnidade(const QString &alias, bool tipo2)
{
    // A null CODTCE makes either comparison unknown rather than true, which is how units without a
    // code fall out of both sides.
    return QStringLiteral("TRIM(%1.CODTCE) %2 '02'").arg(alias, tipo2 ? QStringLiteral("=") : QStringLiteral("<>"));
}

// When the parameter is "S", the suite's organs and units are limited to those used by at least
// one row of DESDIS. Mapping rows are not affected.
bool relacionaFicha(const ContextoPAD &ctx) { return ctx.param.CAD_RELAC_FICHA.trimmed() == QStringLiteral("S"); }

// Code and name registers: the mapping table's rows and the suite's whole register.
void registroSimples(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq, const char *campo, const QString &sqlMapa,
                     const char *tipo, const char *entGrp, const QString &sqlSuite)
{
    // The year fills %1 of the suite's query before that text goes into the outer one. UNION drops
    // a row only when year, code and name are all equal, so a code with two different names gives
    // two records. The result is sorted by code, then year, then name.
    const Mapeamento m = mapeamento(ctx, tipo, entGrp);
    QSqlQuery q = c.executa(QStringLiteral("%1 WHERE %2 UNION %3 ORDER BY 2, 1, 3")
                                .arg(sqlMapa, m.condicao, sqlSuite.arg(anoExercicio(ctx))),
                            m.parametros);
    while (proxima(q)) {
        arq.lido();
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("ANO", texto(q.value(0))).texto(campo, texto(q.value(1))).texto("NOME", texto(q.value(2)));
        arq.adiciona(r);
    }
}

}

// An organ has no court code of its own, so it is taken from the suite when at least one of its
// units passes condicaoUnidade. The PODER limit and the unit test apply to the suite's half only;
// mapping rows enter as they were registered.
void ORGAO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const EntidadeInformante e = entidadeInformante(c, ctx);
    const Mapeamento m = mapeamento(ctx, "ORGTIPO", "ORGCODENTGRP");
    QString suite = QStringLiteral("SELECT %1, O.ORGAO, O.NOME FROM TABORGAO O WHERE O.PODER < 90 "
                                   "AND EXISTS (SELECT 1 FROM TABUNIDADE U WHERE U.PODER = O.PODER AND U.ORGAO = O.ORGAO AND %2)")
                        .arg(anoExercicio(ctx))
                        .arg(condicaoUnidade(QStringLiteral("U"), e.tipo2));
    if (relacionaFicha(ctx))
        suite += QStringLiteral(" AND EXISTS (SELECT 1 FROM DESDIS D WHERE D.PODER = O.PODER AND D.ORGAO = O.ORGAO)");
    QSqlQuery q = c.executa(QStringLiteral("SELECT ORGANO AS ANO, ORGCOD AS ORGAO, ORGNOME AS NOME FROM VOLMA_ORGAO WHERE %1 "
                                           "UNION %2 ORDER BY 2, 1, 3")
                                .arg(m.condicao, suite),
                            m.parametros);
    while (proxima(q)) {
        arq.lido();
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("ANO", texto(q.value(0))).texto("ORGAO", texto(q.value(1))).texto("NOME", aparado(q.value(2)));
        arq.adiciona(r);
    }
}

// Works as ORGAO does, but tests the unit itself and, when relacionaFicha holds, asks for a DESDIS
// row of that same unit and not just of its organ.
void UNIORCAM(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const EntidadeInformante e = entidadeInformante(c, ctx);
    const Mapeamento m = mapeamento(ctx, "UNITIPO", "UNICODENTGRP");
    QString suite = QStringLiteral("SELECT %1, T.ORGAO, T.UNIDADE, T.CODTCE, T.NOME FROM TABUNIDADE T WHERE T.PODER < 90 AND %2")
                        .arg(anoExercicio(ctx))
                        .arg(condicaoUnidade(QStringLiteral("T"), e.tipo2));
    if (relacionaFicha(ctx))
        suite += QStringLiteral(" AND EXISTS (SELECT 1 FROM DESDIS D WHERE D.PODER = T.PODER AND D.ORGAO = T.ORGAO "
                                "AND D.UNIDADE = T.UNIDADE)");
    QSqlQuery q = c.executa(QStringLiteral("SELECT UNIANO AS ANO, UNICOD AS ORGAO, UNICODORC AS UNIDADE, UNIINDENT AS CODTCE, "
                                           "UNINOME AS NOME FROM VOLMA_UNIORCAM WHERE %1 UNION %2 ORDER BY 2, 3, 1, 5, 4")
                                .arg(m.condicao, suite),
                            m.parametros);
    while (proxima(q)) {
        arq.lido();
        pad::RegistroPAD r(*arq.leiaute());
        // The name is column 4 and the court code column 3, so the indexes do not follow the order
        // of the fields. The CNPJ comes from the reporting entity and is the same in all records.
        r.texto("ANO", texto(q.value(0)))
            .texto("ORGAO", texto(q.value(1)))
            .texto("UNIDADE", texto(q.value(2)))
            .texto("NOME", texto(q.value(4)))
            .texto("CODTCE", texto(q.value(3)))
            .texto("CNPJ", e.cgc);
        arq.adiciona(r);
    }
}

void FUNCAO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    registroSimples(c, ctx, arq, "FUNCAO",
                    QStringLiteral("SELECT FUNCANO AS ANO, FUNCCOD AS FUNCAO, FUNCNOME AS NOME FROM VOLMA_FUNCAO"), "FUNCTIPO",
                    "FUNCCODENTGRP", QStringLiteral("SELECT %1, FUNCAO, NOME FROM TABFUNCAO"));
}

void SUBFUNC(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    registroSimples(c, ctx, arq, "SUBFUNCAO",
                    QStringLiteral("SELECT SUBFUNCANO AS ANO, SUBFUNCCOD AS SUBFUNCAO, SUBFUNCNOME AS NOME FROM VOLMA_SUBFUNCAO"),
                    "SUBFUNCTIPO", "SUBFUNCENTGRP", QStringLiteral("SELECT %1, SUBFUNCAO, NOME FROM TABSUBFUNCAO"));
}

void PROGRAMA(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    registroSimples(c, ctx, arq, "PROGRAMA",
                    QStringLiteral("SELECT PROGANO AS ANO, PROGCOD AS PROGRAMA, PROGNOME AS NOME FROM VOLMA_PROGRAMA"), "PROGTIPO",
                    "PROGCODENTGRP", QStringLiteral("SELECT %1, PROGRAMA, NOME FROM TABPROGRAMA"));
}

// Has its own loop instead of registroSimples because the record carries a fourth column, the
// kind.
void PROJATIV(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const Mapeamento m = mapeamento(ctx, "PROJTIPO", "PROJCODENTGRP");
    // The suite's projects are of kind 2, written "02" as a mapping row of that kind would be,
    // so the union keeps one of two equal records.
    QSqlQuery q = c.executa(QStringLiteral("SELECT PROJANO AS ANO, PROJCOD AS PROJATIV, PROJNOME AS NOME, PROJINDENT AS TIPO "
                                           "FROM VOLMA_PROJATIV WHERE %1 "
                                           "UNION SELECT %2, PROJATIV, NOME, CAST('02' AS VARCHAR(2)) FROM TABPROJATIV ORDER BY 2, 1, 3, 4")
                                .arg(m.condicao)
                                .arg(anoExercicio(ctx)),
                            m.parametros);
    while (proxima(q)) {
        arq.lido();
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("ANO", texto(q.value(0)))
            .texto("PROJATIV", texto(q.value(1)))
            .texto("NOME", texto(q.value(2)))
            .texto("TIPO", texto(q.value(3)));
        arq.adiciona(r);
    }
}

// Joins three sources: the mapping rows, the valid items of TABCATEC with six zeros as
// subdivision, and the items as the commitments in DESPES used them. The last takes its year from
// ANO_RESTO, else from the commitment's date, else from the exercise, so an item used by older
// commitments also appears under their years.
void RUBRICA(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    const int ano = anoExercicio(ctx);
    const Mapeamento m = mapeamento(ctx, "RUBRTIPO", "RUBRCODENTGRP");
    // A part missing from the register counts as zeros (a null would lose the whole code).
    const QString inicio = QStringLiteral("COALESCE(T.CATEGORIA, '0') || COALESCE(T.GRUPO, '0') || COALESCE(T.MODALIDADE, '00') || "
                                          "COALESCE(T.ELEMENTO, '00')");
    // Casting the code to BIGINT lets UNION compare and sort codes as numbers, whatever way the
    // text was stored. The suite's code is built from 1, 1, 2, 2, 2 and 6 digits, 14 in all; a
    // subdivision such as "01.02.03" loses its dots to fit the last six. Blank texts become null
    // before their cast, because an empty string cannot be converted to a number.
    QSqlQuery q = c.executa(
        QStringLiteral(
            "SELECT CAST(RUBRCOD AS BIGINT) AS CATEC, RUBRNOME AS NOME, RUBRTPNIVEL AS TIPO_CAT, RUBRANO AS ANO, "
            "COALESCE(CAST(NULLIF(TRIM(RUBRNUMNIVEL), '') AS INTEGER), 0) AS NIVEL FROM VOLMA_RUBRICA WHERE %1 "
            "UNION SELECT CAST(%2 || COALESCE(T.DESDOBRO, '00') || '000000' AS BIGINT), T.NOME, T.TIPO_CAT, %3, 0 "
            "FROM TABCATEC T WHERE T.VALIDO = 'S' "
            "UNION SELECT CAST(%2 || COALESCE(B.DESDOBRO, T.DESDOBRO, '00') || "
            "COALESCE(NULLIF(REPLACE(TRIM(B.SUBDESDOBRO), '.', ''), ''), '000000') AS BIGINT), "
            "T.NOME, T.TIPO_CAT, COALESCE(CAST(NULLIF(TRIM(B.ANO_RESTO), '') AS INTEGER), EXTRACT(YEAR FROM B.DATAE), %3), 0 "
            "FROM TABCATEC T JOIN DESPES B ON B.CATEC = T.CATEC WHERE T.VALIDO = 'S' "
            "ORDER BY 1, 4, 2, 3, 5")
            .arg(m.condicao, inicio)
            .arg(ano),
        m.parametros);
    // Municipalities in this configured list get the code filled to 15 with zeros on the right;
    // for the others a zero goes in front, so 33903000000000 becomes 033903000000000.
    const bool zeroFinal = MunicipioNaConfiguracao(ctx.param.MUNICIPIO, Config::MunicipiosRubricaZeroFinal);
    while (proxima(q)) {
        arq.lido();
        const QString catec = texto(q.value(0));
        const int nivel = q.value(4).toInt();
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("ANO", texto(q.value(3)))
            .texto("RUBRICA", zeroFinal ? CompletaZerosDireita(catec, 15) : QStringLiteral("0") + catec)
            .texto("NOME", texto(q.value(1)))
            .texto("TIPO", texto(q.value(2)))
            .texto("NIVEL", nivel != 0 ? QString::number(nivel) : NIVEL_RUBRICA(catec));
        arq.adiciona(r);
    }
}

// The table is read whole, without a filter by entity or exercise.
void RECURSO(Conexao &c, ContextoPAD &, ArquivoPAD &arq)
{
    QSqlQuery q = c.executa(QStringLiteral("SELECT DISTINCT FONINDUSO, DESCRICAO FROM FONINDUSO WHERE FONINDUSO IS NOT NULL ORDER BY 1, 2"));
    while (proxima(q)) {
        arq.lido();
        const QString codigo = aparado(q.value(0));
        // Code 0 (in any number of digits) is no resource use.
        bool zero = true;
        // The flag also stays true for an empty code, so blank codes are skipped together with "0"
        // and "000", while "010" is kept. Skipped rows have already been counted as read.
        for (QChar ch : codigo) zero = zero && ch == u'0';
        if (zero) continue;
        const QString descricao = texto(q.value(1));
        pad::RegistroPAD r(*arq.leiaute());
        // The suite keeps one description, so both fields receive the same text.
        r.texto("RECURSO", codigo).texto("DESCRICAO", descricao).texto("DESCRICAO_COMPLETA", descricao);
        arq.adiciona(r);
    }
}

// Only suppliers with at least one commitment in DESPES are listed, whichever entity made it.
void CREDOR(Conexao &c, ContextoPAD &, ArquivoPAD &arq)
{
    // The person type is swapped on the way out: "02" in the suite is written "01", and any other
    // value, null included, is written "02".
    QSqlQuery q = c.executa(QStringLiteral(
        "SELECT F.CODIF, F.NOME, F.INSMF, F.INEST, F.INSCIM, F.ENDER, F.CEPCI, F.UF, F.CEP, F.TELEF, F.FAX, "
        "CASE WHEN TRIM(F.CODTIP) = '02' THEN '01' ELSE '02' END AS CODTIP "
        "FROM DESFOR F WHERE EXISTS (SELECT 1 FROM DESPES B WHERE B.CODIF = F.CODIF) ORDER BY F.CODIF"));
    while (proxima(q)) {
        arq.lido();
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("CREDOR", texto(q.value(0)))
            .texto("NOME", texto(q.value(1)))
            .texto("CNPJ_CPF", texto(q.value(2)))
            .texto("INSCRICAO_ESTADUAL", texto(q.value(3)))
            .texto("INSCRICAO_MUNICIPAL", texto(q.value(4)))
            .texto("ENDERECO", texto(q.value(5)))
            .texto("CIDADE", texto(q.value(6)))
            .texto("UF", texto(q.value(7)))
            .texto("CEP", texto(q.value(8)))
            .texto("TELEFONE", texto(q.value(9)))
            .texto("FAX", texto(q.value(10)))
            .texto("FIXO", QStringLiteral("01"))
            .texto("TIPO_PESSOA", texto(q.value(11)));
        arq.adiciona(r);
    }
}
