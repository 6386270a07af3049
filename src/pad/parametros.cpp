/*
 * Loads, edits and stores one export parameter row at a time, and builds and parses the selector
 * texts that choose it. A selector text goes through LeSeletor to a type letter and a code, and
 * CARREGA_DADOS makes that row current in m_linha after first saving the row that was in edit.
 * SALVAR_PARAM then chooses INSERT or UPDATE by m_novo, which records whether the row was found
 * when it was loaded. A failed save is reported through a false result and FMsg, with m_linha left
 * as it was.
 */
#include "parametros.h"
#include "conexao.h"
#include "erros.h"
#include "funcoes.h"
#include "interacao.h"
#include <QSqlQuery>
#include <algorithm>

namespace {
const QString kErroGravar =
    QStringLiteral("Erro ao Gravar o Regitro. Entre em contato com seu representante ou suporte técnico.");

QVariant nulo(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// The comparison is exact: a lower-case "c" or a padded "C " is refused too. Callers run it before
// touching the database or the current row, so a bad type changes nothing.
void exigeTipo(const QString &tipo)
{
    if (tipo != u"C" && tipo != u"E" && tipo != u"G")
        throw ErroApp(QStringLiteral("Tipo de parâmetro inválido: \"%1\" (use C, E ou G).").arg(tipo));
}

ParametroVolma deRegistro(const QSqlRecord &r)
{
    auto t = [&](const char *campo) { return texto(r.value(QString::fromLatin1(campo))); };
    ParametroVolma p;
    p.TIPO = t("TIPO").trimmed();
    // A null EMPRESA becomes 0 here, in step with the COALESCE(EMPRESA, 0) of the WHERE clauses,
    // so a row found as code 0 also carries code 0 when it is saved back.
    p.EMPRESA = r.value(QStringLiteral("EMPRESA")).toInt();
    p.SIAPC = t("SIAPC");
    p.CTA_DISP = t("CTA_DISP");
    p.CAD_RELAC_FICHA = t("CAD_RELAC_FICHA");
    p.RUBZEROS = t("RUBZEROS");
    p.LICANO = t("LICANO");
    p.MUNICIPIO = t("MUNICIPIO");
    p.CONTRATO_PAD = t("CONTRATO_PAD");
    p.CONTRATO_LICITACON = t("CONTRATO_LICITACON");
    p.FORMA_IMPORTA_ARQAUX = t("FORMA_IMPORTA_ARQAUX");
    p.PATH_ARQUIVO_EXEC_UG = t("PATH_ARQUIVO_EXEC_UG");
    p.PATH_ARQUIVO_EXEC_GRP = t("PATH_ARQUIVO_EXEC_GRP");
    p.PATH_ARQUIVO_MGS_UG = t("PATH_ARQUIVO_MGS_UG");
    return p;
}

// The order is a contract with SALVAR_PARAM: these twelve values bind by position to the column
// list of the INSERT and the SET list of the UPDATE. A new column has to be added at the same
// place in all three, before TIPO and EMPRESA, which are appended afterwards.
QVariantList valores(const ParametroVolma &p)
{
    return {nulo(p.SIAPC),          nulo(p.CTA_DISP),           nulo(p.CAD_RELAC_FICHA),      nulo(p.RUBZEROS),
            nulo(p.LICANO),         nulo(p.MUNICIPIO),          nulo(p.CONTRATO_PAD),         nulo(p.CONTRATO_LICITACON),
            nulo(p.FORMA_IMPORTA_ARQAUX), nulo(p.PATH_ARQUIVO_EXEC_UG), nulo(p.PATH_ARQUIVO_EXEC_GRP),
            nulo(p.PATH_ARQUIVO_MGS_UG)};
}
}

std::optional<ParametroVolma> LeParametro(Conexao &c, const QString &tipo, int codigo)
{
    exigeTipo(tipo);
    const QList<QSqlRecord> r =
        c.linhas(QStringLiteral("SELECT * FROM VOLMA_PARAM WHERE TIPO = ? AND COALESCE(EMPRESA, 0) = ?"), {tipo, codigo});
    if (r.isEmpty()) return std::nullopt;
    return deRegistro(r.first());
}

QStringList CARREGA_COMBO_EMPRESA(Conexao &c)
{
    QStringList l;
    // Only the number of client rows matters; with an empty CADCLI the list has no CONSOLIDADO
    // entry.
    const int clientes = c.escalar(QStringLiteral("SELECT COUNT(*) FROM CADCLI")).toInt();
    for (int i = 0; i < clientes; ++i) l << QStringLiteral("CONSOLIDADO: 0");
    QSqlQuery q = c.executa(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA"));
    while (proxima(q)) l << QStringLiteral("EMPRESA:     %1 - %2").arg(q.value(0).toInt()).arg(texto(q.value(1)));
    q = c.executa(QStringLiteral("SELECT GRUPO, DESCRICAO FROM TABEMPGRUPO"));
    while (proxima(q)) l << QStringLiteral("GRUPO:       %1 - %2").arg(q.value(0).toInt()).arg(texto(q.value(1)));
    // Codes sort as text, so within the entities 10 comes before 2. The prefixes keep the kinds
    // apart: CONSOLIDADO, then EMPRESA, then GRUPO.
    std::sort(l.begin(), l.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return l;
}

EscolhaSeletor LeSeletor(const QString &t)
{
    EscolhaSeletor e;
    e.tipo = t.left(1);
    const int doisPontos = t.indexOf(u':');
    if (doisPontos < 0) return e;
    // Only the first hyphen after the colon ends the code, so hyphens in a name do no harm:
    // "EMPRESA:     12 - A-B" gives "E" and "12". "CONSOLIDADO: 0" has no hyphen and its code runs
    // to the end of the text.
    const int traco = t.indexOf(u'-', doisPontos + 1);
    e.codigo = (traco < 0 ? t.mid(doisPontos + 1) : t.mid(doisPontos + 1, traco - doisPontos - 1)).trimmed();
    return e;
}

bool TParametros::CARREGA_DADOS(const QString &tipo, const QString &codigo)
{
    exigeTipo(tipo);
    // Blank text means code 0. The code is checked before the pending save, so "1a" or "-1" throws
    // with the current row neither saved nor replaced.
    const QString cod = codigo.trimmed().isEmpty() ? QStringLiteral("0") : codigo.trimmed();
    bool ok = false;
    const int numero = cod.toInt(&ok);
    if (!ok || numero < 0) throw ErroApp(QStringLiteral("Código de entidade ou grupo inválido: \"%1\".").arg(codigo));

    // The save must come before m_linha is overwritten below, or the pending changes would be
    // lost.
    if (m_emEdicao && !SALVAR_PARAM()) {
        Mensagem(FMsg, TipoMensagem::Erro);
        return false;
    }
    if (auto p = LeParametro(m_c, tipo, numero)) {
        m_linha = *p;
        m_novo = false;
    } else {
        m_linha = ParametroVolma();
        m_linha.TIPO = tipo;
        m_linha.EMPRESA = numero;
        m_novo = true;
    }
    m_emEdicao = true;
    return true;
}

bool TParametros::SALVAR_PARAM()
{
    if (!m_emEdicao) {
        FMsg = kErroGravar;
        return false;
    }
    try {
        // An empty year is accepted. Otherwise only the length is tested: "24" is refused and
        // "2024" passes.
        const QString ano = m_linha.LICANO.trimmed();
        if (!ano.isEmpty() && ano.size() < 4) {
            FMsg = QStringLiteral("Informe o ano com 4 dígitos.");
            return false;
        }
        // Work goes on in a copy, so after a failed save the window still has the text as typed;
        // m_linha takes the accent-free MUNICIPIO only after the commit.
        ParametroVolma p = m_linha;
        p.MUNICIPIO = TiraAcento(p.MUNICIPIO.trimmed());

        try {
            Transacao t(m_c);
            QVariantList v = valores(p);
            if (m_novo) {
                v << p.TIPO << p.EMPRESA;
                m_c.executa(QStringLiteral("INSERT INTO VOLMA_PARAM (SIAPC, CTA_DISP, CAD_RELAC_FICHA, RUBZEROS, LICANO, MUNICIPIO, "
                                           "CONTRATO_PAD, CONTRATO_LICITACON, FORMA_IMPORTA_ARQAUX, PATH_ARQUIVO_EXEC_UG, "
                                           "PATH_ARQUIVO_EXEC_GRP, PATH_ARQUIVO_MGS_UG, TIPO, EMPRESA) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            v);
            } else {
                // The key goes last because the WHERE placeholders follow the twelve SET
                // placeholders. The affected-row test stands before the commit, so an update that
                // hit no row is never committed.
                v << p.TIPO << p.EMPRESA;
                QSqlQuery q = m_c.executa(QStringLiteral("UPDATE VOLMA_PARAM SET SIAPC = ?, CTA_DISP = ?, CAD_RELAC_FICHA = ?, RUBZEROS = ?, "
                                                         "LICANO = ?, MUNICIPIO = ?, CONTRATO_PAD = ?, CONTRATO_LICITACON = ?, "
                                                         "FORMA_IMPORTA_ARQAUX = ?, PATH_ARQUIVO_EXEC_UG = ?, PATH_ARQUIVO_EXEC_GRP = ?, "
                                                         "PATH_ARQUIVO_MGS_UG = ? WHERE TIPO = ? AND COALESCE(EMPRESA, 0) = ?"),
                                          v);
                // Someone removed the row meanwhile: nothing was saved.
                if (q.numRowsAffected() != 1) throw ErroBanco(QStringLiteral("registro não encontrado"));
            }
            t.commit();
        } catch (const ErroBanco &) {
            FMsg = kErroGravar;
            return false;
        }
        m_linha = p;
        // The row now exists, so the next save must be an UPDATE. It stays in edit, and further
        // changes can be saved without loading it again.
        m_novo = false;
        FMsg = QStringLiteral("Configuração salva com sucesso.");
        return true;
    } catch (const std::exception &e) {
        FMsg = QStringLiteral("Erro: ") + QString::fromUtf8(e.what());
        return false;
    }
}

// Nothing is read back from the database: no row is current afterwards, and SALVAR_PARAM refuses
// until CARREGA_DADOS is called again.
void TParametros::cancela()
{
    m_emEdicao = false;
    m_novo = false;
    m_linha = ParametroVolma();
}

QString TextoAjudaFormaImportacao()
{
    return QStringLiteral("Forma Antiga \"A\"\r\r(Buscar os arquivos anteriores e auxiliares do caminho dos arquivos auxiliares gravados.)"
                          "\r\rForma Nova \"N\"\r\r(Gerar arquivos de acordo com a importação no banco de dados)");
}
