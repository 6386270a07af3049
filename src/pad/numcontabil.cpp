#include "numcontabil.h"
#include "checagens.h"
#include "conexao.h"
#include "contextopad.h"
#include "erros.h"
#include "interacao.h"
#include "logdb.h"
#include "tdm.h"
#include <QSqlQuery>

namespace {
struct Regra {
    int tipo;
    const char *unidade;
};
// Entity type -> unit type (after the FUNDEB/FUNDEF names, which are "03").
constexpr Regra kRegras[] = {{1, "01"}, {2, "02"}, {4, "04"},  {5, "05"},  {6, "06"},  {7, "07"},  {9, "08"},
                             {8, "09"}, {11, "11"}, {12, "10"}, {13, "11"}, {14, "12"}, {15, "13"}, {16, "14"}};

// The session's activity trail of this connection, through the activity log.
void trilhaAtividade(Conexao &c, bool ligada)
{
    ILogDBPtr log = TLogDB::GetInstance(&c);
    if (ligada) log->logLigado();
    else log->logDesligado();
}

int mesAno(const QDate &d) { return d.year() * 12 + d.month(); }
}

QString TipoUnidadeEntidade(const QString &nome, int tipo)
{
    if (nome.contains(QStringLiteral("FUNDEB"), Qt::CaseInsensitive) || nome.contains(QStringLiteral("FUNDEF"), Qt::CaseInsensitive))
        return QStringLiteral("03");
    for (const Regra &r : kRegras)
        if (r.tipo == tipo) return QString::fromLatin1(r.unidade);
    return {};
}

QString TipoUnidadeSQL(const QString &a)
{
    QString s = QStringLiteral("CASE WHEN %1.NOME CONTAINING 'FUNDEB' OR %1.NOME CONTAINING 'FUNDEF' THEN '03'").arg(a);
    for (const Regra &r : kRegras) s += QStringLiteral(" WHEN %1.TIPO = %2 THEN '%3'").arg(a).arg(r.tipo).arg(QString::fromLatin1(r.unidade));
    return s + QStringLiteral(" END");
}

QStringList MesesSequencia()
{
    return {QStringLiteral("01 - JANEIRO"), QStringLiteral("02 - FEVEREIRO"), QStringLiteral("03 - MARÇO"),
            QStringLiteral("04 - ABRIL"),   QStringLiteral("05 - MAIO"),      QStringLiteral("06 - JUNHO"),
            QStringLiteral("07 - JULHO"),   QStringLiteral("08 - AGOSTO"),    QStringLiteral("09 - SETEMBRO"),
            QStringLiteral("10 - OUTUBRO"), QStringLiteral("11 - NOVEMBRO"),  QStringLiteral("12 - DEZEMBRO")};
}

ResultadoSequencia TNumContabil::Confirmar(const PedidoSequencia &p)
{
    ResultadoSequencia r;
    Conexao &c = m_dm.fdCnx();

    // Month, entity or group.
    if (p.mes < 1 || p.mes > 12) {
        Mensagem(QStringLiteral("Informe o Mês!!!"));
        return r;
    }
    bool anoOk = false;
    const int ano = m_dm.Mexer.trimmed().toInt(&anoOk);
    if (!anoOk || m_dm.Mexer.trimmed().size() != 4) {
        Mensagem(QStringLiteral("O Exercício (%1) não é Válido!").arg(m_dm.Mexer));
        return r;
    }
    QString problema;
    const std::optional<int> codigo = ValidaCodigoEntidade(c, p.por, p.codigo, &problema);
    if (!codigo) {
        Mensagem(problema);
        return r;
    }

    // Entity condition.
    const QList<int> empresas = p.por == GeraPadPor::Grupo ? membrosDoGrupo(c, *codigo) : QList<int>{*codigo};
    if (empresas.isEmpty()) {
        Mensagem(MensagemGrupoSemEmpresas());
        return r;
    }
    const QString cond = ACHA_GRUPO(empresas);

    // Locks of the first entity under the condition.
    const QList<QSqlRecord> trava = c.linhas(
        QStringLiteral("SELECT FIRST 1 TRAVA, TRAVADIARIO FROM TABEMPRESA WHERE %1 ORDER BY EMPRESA").arg(cond));
    const QDate inicio(ano, p.mes, 1);
    const QDate fim(ano, p.mes, inicio.daysInMonth());
    const QDate travaRazao = trava.isEmpty() ? QDate() : trava.first().value(0).toDate();
    const QDate travaDiario = trava.isEmpty() ? QDate() : trava.first().value(1).toDate();
    if (!travaRazao.isValid()) {
        Mensagem(QStringLiteral("Diário Razão não lançado para a Entidade"));
        return r;
    }
    // Month and year: a lock date of an earlier exercise is before every month of this one.
    if (mesAno(travaRazao) < mesAno(inicio)) {
        Mensagem(QStringLiteral("Diário Razão não Lançado para o Mês"));
        return r;
    }
    if (travaDiario.isValid() && mesAno(travaDiario) >= mesAno(inicio)) {
        Mensagem(QStringLiteral("Não é possivel acertar a numeração do lançamentos do diario, pois o mesmo esta travado até ") +
                 travaDiario.toString(QStringLiteral("dd/MM/yyyy")));
        return r;
    }

    // Starting number: the greatest of every earlier month of the exercise (a month without
    // entries in between must not restart the count and repeat numbers).
    int n = 0;
    if (p.mes > 1) {
        const QDate iniAno(ano, 1, 1);
        const QDate fimAnt = inicio.addDays(-1);
        // The sequence runs on from the months before: were one of them never numbered, this
        // one would take its numbers, and the journal lock set below would keep it so.
        const QList<QSqlRecord> semNumero = c.linhas(
            QStringLiteral("SELECT FIRST 1 EXTRACT(MONTH FROM A.DATAE) FROM CONDIA_TCE A "
                           "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG "
                           "JOIN CONPLA_TCE P ON P.BALCO = A.BALCO "
                           "WHERE %1 AND A.DATAE BETWEEN ? AND ? "
                           "AND A.IE IS NOT NULL AND P.GRUPO IS NOT NULL AND %2 IS NOT NULL "
                           "GROUP BY 1 HAVING MAX(A.SEQ_SAGRES) IS NULL ORDER BY 1")
                .arg(cond, TipoUnidadeSQL(QStringLiteral("TABEMPRESA"))),
            {iniAno, fimAnt});
        if (!semNumero.isEmpty()) {
            Mensagem(QStringLiteral("Existem lançamentos do mês %1 sem Sequência Contábil. Gere primeiro a sequência desse mês.")
                         .arg(semNumero.first().value(0).toInt(), 2, 10, QLatin1Char('0')));
            return r;
        }
        n = c.escalar(QStringLiteral("SELECT MAX(COALESCE(A.SEQ_SAGRES, 0)) FROM CONDIA_TCE A "
                                     "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG "
                                     "WHERE %1 AND A.DATAE BETWEEN ? AND ?").arg(cond),
                      {iniAno, fimAnt})
                .toInt();
    }

    // The groups of the month, in numbering order.
    struct Grupo {
        QVariant ut, data, ie, evento, chave, grupo;
    };
    QList<Grupo> grupos;
    {
        QSqlQuery q = c.executa(
            QStringLiteral("SELECT UT, DATAE, IE, EVENTO, CHAVE, GRUPO FROM ("
                           " SELECT %1 AS UT, A.DATAE, IIF(A.IE = 0, 1, A.IE) AS IE, COALESCE(A.EVENTO, 'NC') AS EVENTO,"
                           " COALESCE(A.CHAVE, 'NC') AS CHAVE, P.GRUPO"
                           " FROM CONDIA_TCE A JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG"
                           " JOIN CONPLA_TCE P ON P.BALCO = A.BALCO"
                           " WHERE %2 AND A.DATAE BETWEEN ? AND ?) "
                           "GROUP BY UT, DATAE, IE, EVENTO, CHAVE, GRUPO "
                           "ORDER BY UT, IE, DATAE, EVENTO, CHAVE, GRUPO")
                .arg(TipoUnidadeSQL(QStringLiteral("TABEMPRESA")), cond),
            {inicio, fim});
        while (proxima(q)) grupos.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    }
    interacao().progresso(0, grupos.size());

    const QString atualiza =
        QStringLiteral("UPDATE CONDIA_TCE A SET A.SEQ_SAGRES = ? "
                       "WHERE %3 AND A.DATAE = ? AND IIF(A.IE = 0, 1, A.IE) = ? AND COALESCE(A.EVENTO, 'NC') = ? AND COALESCE(A.CHAVE, 'NC') = ? "
                       "AND EXISTS (SELECT 1 FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = A.UG AND %1 AND %2 = ?) "
                       "AND EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = A.BALCO AND P.GRUPO = ?)")
            .arg(cond, TipoUnidadeSQL(QStringLiteral("TABEMPRESA")), QString(cond).replace(QStringLiteral("TABEMPRESA.EMPRESA"), QStringLiteral("A.UG")));

    // All groups and the journal lock, or nothing; the trail is off only meanwhile.
    trilhaAtividade(c, false);
    try {
        Transacao t(c);
        int passo = 0;
        for (const Grupo &g : grupos) {
            ++n;
            if (r.primeiro == 0) r.primeiro = n;
            // A row without unit type, account group or entry kind matches no group: it keeps
            // no number, while the counter still moves on.
            if (!g.ut.isNull() && !g.grupo.isNull() && !g.ie.isNull())
                c.executa(atualiza, {n, g.data, g.ie, g.evento, g.chave, g.ut, g.grupo});
            interacao().progresso(++passo, grupos.size());
        }
        r.grupos = grupos.size();
        r.ultimo = grupos.isEmpty() ? 0 : n;
        trilhaAtividade(c, true);

        if (!travaDiario.isValid() || travaDiario < fim)
            c.executa(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = ? WHERE %1").arg(cond), {fim});
        t.commit();
    } catch (...) {
        try {
            trilhaAtividade(c, true);
        } catch (...) {
            // the numbering's own error is the one to report
        }
        // Another workstation numbering the same month (or changing its journal) holds the rows:
        // this run waited for it and then found the rows changed under it.
        try {
            throw;
        } catch (const ErroBanco &e) {
            if (!e.mensagem().contains(QStringLiteral("deadlock"), Qt::CaseInsensitive)
                && !e.mensagem().contains(QStringLiteral("update conflicts"), Qt::CaseInsensitive)
                && !e.mensagem().contains(QStringLiteral("lock conflict"), Qt::CaseInsensitive))
                throw;
            throw ErroApp(QStringLiteral("A sequência contábil de %1/%2 não foi gerada: outra estação numerou ou alterou os "
                                         "lançamentos deste mês ao mesmo tempo. Nada foi numerado nesta tentativa; confira o "
                                         "resultado da outra numeração ou tente novamente.\r\rMotivo informado pelo Firebird: %3")
                              .arg(p.mes, 2, 10, QLatin1Char('0'))
                              .arg(ano)
                              .arg(QString(e.mensagem()).replace(u'\n', QStringLiteral(" - "))));
        }
    }

    r.feito = true;
    Mensagem(QStringLiteral("Acerto de Sequencial do Lançamento efetuado com sucesso!!!"));
    return r;
}
