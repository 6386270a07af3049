/*
 * Reads the tenders and contracts marked as sent for the chosen entities, narrows them in memory
 * and clears the mark of a chosen one. Each kind has two lists: the full one as read and the
 * filtered one, whose positions are the row numbers the release methods take. Opening refills the
 * full list and reapplies the last criteria, while searching only rebuilds the filtered list
 * without going to the database. A release checks the mark again in a transaction, updates, logs,
 * commits and then reads the list again, so earlier row numbers no longer hold.
 */
#include "selecaolicit.h"
#include "conexao.h"
#include "logdb.h"
#include "tdm.h"
#include "trataerros.h"
#include <QRegularExpression>

namespace {
// Pairs the text offered to the user with the code compared with MODLIC. The texts have accents
// and are decoded as UTF-8.
struct Modalidade {
    const char *texto, *codigo;
};
const Modalidade kModalidades[] = {
    {"DISPENSA", "DIS1"},          {"MAT / SERV - CONVITE", "CCO2"},      {"MAT / SERV - TOMADA", "TOM3"},
    {"MAT / SERV - CONCORRENCIA", "CON4"}, {"OBRA DISPENSA", "DIS8"},     {"OBRA CONVITE", "CCO5"},
    {"OBRA TOMADA", "TOM6"},       {"OBRA CONCORRENCIA", "CON7"},         {"INEXIGIBILIDADE", "INE9"},
    {"LEILÃO", "LEIL"},            {"CONCURSO", "CS01"},                  {"PREGÃO PRESENCIAL", "PP01"},
    {"PREGÃO ELETRÔNICO", "PE01"},
};
// The position is the digit stored in COMP, 0 for INICIADA up to 7 for REVOGADA, so the order must
// not change.
const char *kSituacoes[] = {"INICIADA", "ABERTA", "CLASSIFICADA", "ENCERRADA", "ANULADA", "DESERTA", "FRACASSADA", "REVOGADA"};

QString t(const QSqlRecord &r, const char *campo) { return texto(r.value(QString::fromLatin1(campo))); }

// Both ends are included and an invalid bound is open. Once either bound is set, a row without a
// date is left out. Only the date part counts, so a row stamped at any hour of the last day is
// kept.
bool dentroDoPeriodo(const QVariant &v, const QDate &de, const QDate &ate)
{
    const QDate d = v.toDate();
    if (de.isValid() && (!d.isValid() || d < de)) return false;
    if (ate.isValid() && (!d.isValid() || d > ate)) return false;
    return true;
}

QString digitos(const QString &s)
{
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

// "number/year": the number's digits with `largura` digits, the year's two digits (or the
// exercise's when none was typed).
QString completa(const QString &texto, int largura, const QString &exercicio)
{
    const QString s = texto.trimmed();
    if (s.isEmpty() || s == u"/") return {};
    const int barra = int(s.indexOf(u'/'));
    // Only the last `largura` digits are kept: with a width of 6, 1234567/24 becomes 234567/24.
    const QString numero = digitos(barra < 0 ? s : s.left(barra)).right(largura);
    QString ano = barra < 0 ? QString() : digitos(s.mid(barra + 1));
    // The exercise is a four-digit year, of which 2024 gives 24. A typed year is cut or padded to
    // two digits, so 2024 gives 24 and 5 gives 05.
    if (ano.isEmpty()) ano = exercicio.mid(2, 2);
    else ano = ano.right(2).rightJustified(2, u'0');
    // The conversion to a number makes missing digits zero: "/24" with a width of 6 gives
    // 000000/24.
    return QStringLiteral("%1/%2").arg(numero.toLongLong(), largura, 10, QChar(u'0')).arg(ano);
}
}

SelecaoLicit::SelecaoLicit(Tdm &dm, const QList<int> &empresas) : m_dm(dm), m_empresas(empresas) {}

QString SelecaoLicit::filtroEmpresa(const QString &alias) const
{
    QStringList l;
    for (int e : m_empresas) l << QString::number(e);
    // IN (NULL) matches no row, so an empty entity list gives an empty result and the statement
    // stays valid. Entities 1 and 3 give IN (1,3).
    if (l.isEmpty()) l << QStringLiteral("NULL");
    return QStringLiteral("%1.EMPRESA IN (%2)").arg(alias, l.join(u','));
}

void SelecaoLicit::AbreTabela_SelecaoLicit()
{
    abreLicitacoes();
    abreContratos();
}

void SelecaoLicit::abreLicitacoes()
{
    m_todasLics = m_dm.conexao().linhas(
        QStringLiteral("SELECT A.NLICITACAO, A.ENVIOU_TCE, A.DTENVIO_TCE, SUBSTRING(L.PROCLIC FROM 8 FOR 2) AS ANO, "
                       "SUBSTRING(L.PROCLIC FROM 1 FOR 6) AS NUMERO, L.NUMLIC, L.PROCESSO, L.PROCESSO_ANO, L.EMPRESA, L.PROCLIC, L.LICIT, "
                       "L.NUMPRO, L.DISCR, L.DTREAL, L.HORREAL, L.DATAE, L.HORABE, L.DTENC, L.HORENC, L.COMP, L.CONTROLE_ATA_RP, "
                       "L.ARTIGO_INCISO, L.LIBERACOMPRA, L.NOME_ORGAO_CARONA_RP, L.DTAUTORIZA_CARONA_RP, L.REGISTROPRECO, L.CHAMADAPUB, "
                       "L.CARONA, L.MODLIC, CAST(L.NUMPRO AS VARCHAR(20)) AS CODTCE, "
                       "(SELECT FIRST 1 R.DTPRAZO FROM REGPRECO R WHERE R.NUMLIC = L.NUMLIC AND R.ULTIMA = 'S' ORDER BY R.RDB$DB_KEY) AS DTPRAZO, "
                       "L.DISCR7, CASE WHEN EXISTS (SELECT 1 FROM CADPROLIC P WHERE P.NUMLIC = L.NUMLIC AND P.LOTELIC IS NULL) "
                       "THEN 'N' ELSE 'S' END AS TODOS_COM_LOTE, A.CADLIC, COALESCE(L.VALOR, 0) AS VALORCOT, COALESCE(L.VALOR1, 0) AS VALORLIC "
                       "FROM CADLICITACAO A JOIN CADLIC L ON L.NUMLIC = A.NUMLIC "
                       "WHERE A.ENVIOU_TCE = 'S' AND %1 ORDER BY 4 DESC, 5 DESC, A.NLICITACAO")
            .arg(filtroEmpresa(QStringLiteral("A"))));
    // The last criteria are applied again, so a reload after a release keeps the user's search.
    pesquisa_licitacao(m_fLic);
}

void SelecaoLicit::abreContratos()
{
    m_todosCons = m_dm.conexao().linhas(
        QStringLiteral("SELECT K.CODIGO, K.CONTRATONUM, K.DTENVIO_TCE, K.ENVIOU_TCE, K.PROCLIC, K.VALCON, K.EMPENHADO, K.EMPENHADOANT, "
                       "K.LIQUIDADO, K.LIQUIDADOANT, K.ADITADO, K.SALDOEMPENHAR, K.SALDOLIQUIDAR, K.OBJETO FROM CONTRATOS K "
                       "WHERE K.ENVIOU_TCE = 'S' AND %1 ORDER BY K.CODIGO")
            .arg(filtroEmpresa(QStringLiteral("K"))));
    pesquisa_contrato(m_fCon);
}

// Criteria are combined with AND, and a blank one is ignored. They are stored first because
// abreLicitacoes reuses them.
void SelecaoLicit::pesquisa_licitacao(const FiltroLicitacao &f)
{
    m_fLic = f;
    const QString modalidade = f.modalidade.trimmed().isEmpty() ? QString() : codigoModalidade(f.modalidade);
    m_lics.clear();
    for (const QSqlRecord &r : m_todasLics) {
        if (!f.codigo.trimmed().isEmpty() && t(r, "NUMPRO") != f.codigo.trimmed()) continue;
        if (!dentroDoPeriodo(r.value(QStringLiteral("DTENVIO_TCE")), f.de, f.ate)) continue;
        // A lone slash counts as blank, as it does in completa. Otherwise the whole text must
        // match, in the form completaProcesso produces, such as 000012/24.
        if (!f.proclic.trimmed().isEmpty() && f.proclic.trimmed() != u"/" && t(r, "PROCLIC") != f.proclic) continue;
        // Expects a four-digit year: 2024 is reduced to 24 to compare with ANO.
        if (!f.anoL.trimmed().isEmpty() && t(r, "ANO") != f.anoL.trimmed().mid(2, 2)) continue;
        // A text missing from the table has an empty code, so it matches only rows whose MODLIC is
        // empty.
        if (!f.modalidade.trimmed().isEmpty() && t(r, "MODLIC") != modalidade) continue;
        if (!f.nrModalidade.trimmed().isEmpty() && t(r, "NUMPRO") != f.nrModalidade.trimmed()) continue;
        if (!f.processo.trimmed().isEmpty() && t(r, "PROCESSO") != f.processo) continue;
        if (!f.anoA.trimmed().isEmpty() && t(r, "PROCESSO_ANO") != f.anoA.trimmed()) continue;
        if (!f.objeto.trimmed().isEmpty() && !t(r, "DISCR").toLower().contains(f.objeto.trimmed().toLower())) continue;
        if (!f.situacao.isEmpty()) {
            const QString comp = t(r, "COMP").trimmed();
            // ABERTA takes in COMP 0 as well as 1, because situacoes() does not offer INICIADA as
            // a choice of its own.
            const bool ok = f.situacao == u"ABERTA" ? (comp == u"0" || comp == u"1") : textoSituacao(comp) == f.situacao;
            if (!ok) continue;
        }
        m_lics << r;
    }
}

// Works as the tender search does, over m_todosCons. The object is found as a part of the text,
// ignoring case, while the codes must be equal.
void SelecaoLicit::pesquisa_contrato(const FiltroContrato &f)
{
    m_fCon = f;
    m_cons.clear();
    for (const QSqlRecord &r : m_todosCons) {
        if (!f.codigo.trimmed().isEmpty() && t(r, "CODIGO") != f.codigo.trimmed()) continue;
        if (!f.detalhado.trimmed().isEmpty() && t(r, "CONTRATONUM") != f.detalhado.trimmed()) continue;
        if (!dentroDoPeriodo(r.value(QStringLiteral("DTENVIO_TCE")), f.de, f.ate)) continue;
        if (!f.proclic.trimmed().isEmpty() && f.proclic.trimmed() != u"/" && t(r, "PROCLIC") != f.proclic) continue;
        if (!f.objeto.trimmed().isEmpty() && !t(r, "OBJETO").toLower().contains(f.objeto.trimmed().toLower())) continue;
        m_cons << r;
    }
}

// Returns true only after the commit; otherwise MsgErro holds the reason. The row number refers to
// m_lics as last filtered.
bool SelecaoLicit::desbloqueiaLicitacao(int linha)
{
    MsgErro.clear();
    bool ok = false;
    if (linha < 0 || linha >= m_lics.size()) {
        MsgErro = QStringLiteral("Selecione a licitação a desbloquear.");
    } else if (t(m_lics[linha], "ENVIOU_TCE").trimmed() != u"S") {
        MsgErro = QStringLiteral("Licitação não Enviada ao TCE!!!");
    } else {
        const QSqlRecord r = m_lics[linha];
        const int nlicitacao = r.value(QStringLiteral("NLICITACAO")).toInt();
        const QVariant numlic = r.value(QStringLiteral("NUMLIC"));
        Conexao &c = m_dm.conexao();
        try {
            Transacao tr(c);
            // Read again: another user may have changed it since the list was read.
            const QVariant enviado = c.escalar(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = ?"), {nlicitacao});
            if (texto(enviado).trimmed() != u"S") {
                MsgErro = QStringLiteral("Licitação não Enviada ao TCE!!!");
            } else {
                // Besides clearing the mark and its date, this sets CADLIC to S when the record is
                // linked to a NUMLIC and keeps its value when it is not.
                c.executa(QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL, "
                                         "CADLIC = CASE WHEN NUMLIC IS NULL THEN CADLIC ELSE 'S' END WHERE NLICITACAO = ?"),
                          {nlicitacao});
                // The tender's own row in CADLIC has a second mark, ENVIOTCE, which is cleared in
                // the same transaction so that the two tables agree.
                if (!numlic.isNull())
                    c.executa(QStringLiteral("UPDATE CADLIC SET ENVIOTCE = NULL, DTENVIO_TCE = NULL WHERE NUMLIC = ?"), {numlic.toInt()});
                // The log call comes before the commit, so an exception in it leaves the release
                // uncommitted. The sending date is taken from the row read earlier, since the
                // update has just cleared it in the table.
                TLogDB::GetInstance(&c, m_dm.PastaIni())
                    ->addTextoLog(QStringLiteral("LicitaCon: licitação %1 (NUMLIC %2, enviada em %3) desbloqueada para novo envio")
                                      .arg(t(r, "PROCLIC").trimmed(), numlic.isNull() ? QStringLiteral("-") : QString::number(numlic.toInt()),
                                           r.value(QStringLiteral("DTENVIO_TCE")).toDate().toString(QStringLiteral("dd/MM/yyyy"))),
                                  TAcaoLogDB::ALTEROU, m_dm.Cadcli().DB(), QStringLiteral("CADLICITACAO"));
                tr.commit();
                ok = true;
            }
        } catch (const std::exception &e) {
            const auto m = traduzErro(e);
            MsgErro = QStringLiteral("Erro:") + (m ? m->texto : QString::fromUtf8(e.what())) + QStringLiteral("\r\rOperação Cancelada!");
        }
    }
    // The list is read again after a refusal or an error too, so a tender already released by
    // someone else drops out. A failure here is ignored: the result and MsgErro still describe the
    // release, and the previous list stays.
    try {
        abreLicitacoes();
    } catch (const std::exception &) {
    }
    return ok;
}

// Follows the same course as desbloqueiaLicitacao, but the mark is in CONTRATOS alone, so a single
// UPDATE is enough.
bool SelecaoLicit::desbloqueiaContrato(int linha)
{
    MsgErro.clear();
    bool ok = false;
    if (linha < 0 || linha >= m_cons.size()) {
        MsgErro = QStringLiteral("Selecione o contrato a desbloquear.");
    } else if (t(m_cons[linha], "ENVIOU_TCE").trimmed() != u"S") {
        MsgErro = QStringLiteral("Contrato não Enviado ao TCE!!!");
    } else {
        const QSqlRecord r = m_cons[linha];
        // Used in the WHERE clauses as read; only the log text gets it trimmed.
        const QString codigo = t(r, "CODIGO");
        Conexao &c = m_dm.conexao();
        try {
            Transacao tr(c);
            // The mark is read inside the transaction because the row in m_cons may be out of
            // date.
            const QVariant enviado = c.escalar(QStringLiteral("SELECT ENVIOU_TCE FROM CONTRATOS WHERE CODIGO = ?"), {codigo});
            if (texto(enviado).trimmed() != u"S") {
                MsgErro = QStringLiteral("Contrato não Enviado ao TCE!!!");
            } else {
                c.executa(QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL WHERE CODIGO = ?"), {codigo});
                TLogDB::GetInstance(&c, m_dm.PastaIni())
                    ->addTextoLog(QStringLiteral("LicitaCon: contrato %1 (enviado em %2) desbloqueado para novo envio")
                                      .arg(codigo.trimmed(), r.value(QStringLiteral("DTENVIO_TCE")).toDate().toString(QStringLiteral("dd/MM/yyyy"))),
                                  TAcaoLogDB::ALTEROU, m_dm.Cadcli().DB(), QStringLiteral("CONTRATOS"));
                tr.commit();
                ok = true;
            }
        } catch (const std::exception &e) {
            const auto m = traduzErro(e);
            MsgErro = QStringLiteral("Erro:") + (m ? m->texto : QString::fromUtf8(e.what())) + QStringLiteral("\r\rOperação Cancelada!");
        }
    }
    // As with tenders, the list is refreshed whatever the outcome, and an error in reading it does
    // not change the result returned.
    try {
        abreContratos();
    } catch (const std::exception &) {
    }
    return ok;
}

QStringList SelecaoLicit::modalidades()
{
    QStringList l;
    for (const Modalidade &m : kModalidades) l << QString::fromUtf8(m.texto);
    return l;
}

// The match is exact, including case and accents, so callers should pass a text taken from
// modalidades().
QString SelecaoLicit::codigoModalidade(const QString &texto)
{
    for (const Modalidade &m : kModalidades)
        if (QString::fromUtf8(m.texto) == texto) return QString::fromLatin1(m.codigo);
    return {};
}

QStringList SelecaoLicit::situacoes()
{
    // The blank first entry means no filter by situation.
    QStringList l{QString()};
    // Starts at 1 to leave out INICIADA, whose rows are found under ABERTA.
    for (int i = 1; i < 8; ++i) l << QString::fromLatin1(kSituacoes[i]);
    return l;
}

QString SelecaoLicit::textoSituacao(const QString &comp)
{
    bool ok = false;
    const int n = comp.trimmed().toInt(&ok);
    // Only a single digit from 0 to 7 is accepted: "3" gives ENCERRADA, while "03", "8" and an
    // empty value give an empty text.
    if (!ok || comp.trimmed().size() != 1 || n < 0 || n > 7) return {};
    return QString::fromLatin1(kSituacoes[n]);
}

// Six digits, as in PROCLIC: "12" in exercise 2024 gives 000012/24.
QString SelecaoLicit::completaProcesso(const QString &texto, const QString &exercicio) { return completa(texto, 6, exercicio); }
// Four digits: "12/2023" gives 0012/23.
QString SelecaoLicit::completaContrato(const QString &texto, const QString &exercicio) { return completa(texto, 4, exercicio); }
