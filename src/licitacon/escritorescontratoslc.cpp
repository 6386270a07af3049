// The writers of the contract files. Every file reads the reported contracts once with their
// tender (in the tender register, or a process outside it) and then its own rows in one query;
// amendments and apostilles are read once per file and matched here.
#include "condicoeslc.h"
#include "escritoreslc_comum.h"
#include <QMap>
#include <algorithm>

namespace EscritoresLC {
namespace {

// A reported contract with its tender.
struct ContratoLC {
    QString codigo, nr, ano, instrumento;
    QString nrLic, anoLic, mod;   // tender number, year and modality of its branch
    QString procLic;              // the tender's process number (CADLIC, else CADLICITACAO)
    bool registro = false;        // the tender has a row in the tender register
    // Both hold S or another mark: `obra` lets ITEM_CON fill its two percentages, and
    // `multEntidade` lets CONTRATO fill the two CNPJ fields.
    QString obra, multEntidade;
    // Kept as variants so that NULL can be told from a value; CONTRATO relies on this for
    // `empresaLic`.
    QVariant empresa, empresaLic, empresaCadlic;
    Currency valcon;
    QVariant vigeni, vigenf;

    // Modality, tender year, tender number, contract year, contract number: the usual order.
    auto ordem() const { return std::make_tuple(mod, anoLic, nrLic, ano, nr); }
    QString id() const { return q("CONTRATO: ") + nr + u'/' + ano; }
};

// Meant for an IN (...) clause. It appends its values to `p`, so values whose placeholders stand
// before the subquery must already be in the list.
QString subContratos(const ContextoLC &ctx, QVariantList &p)
{
    return QStringLiteral("SELECT k.CODIGO FROM CONTRATOS k WHERE ") + CondicoesContrato(ctx, "1234", p);
}

// `processoDoRegistro`: outside the tender register, number and year come from the court record's
// process (CADLICITACAO.PROCLIC) instead of the contract's.
QHash<QString, ContratoLC> carregaContratos(Conexao &c, const ContextoLC &ctx, bool processoDoRegistro = false)
{
    QVariantList p;
    const QString sql =
        QStringLiteral("SELECT k.CODIGO, k.CONTRATONUM, k.ANO, k.INSTRUMENTO, k.PROCLIC, cl.NUMLIC, cl.NUMPRO, cl.ANOMOD, cl.TIPOOBJETO_TCE, "
                       "cl.PROCLIC, z.PROCLIC, cl.OBRA, COALESCE(cl.MULT_ENTIDADE, 'N'), k.EMPRESA, z.EMPRESA, cl.EMPRESA, k.VALCON, k.VIGENI, k.VIGENF "
                       "FROM CONTRATOS k LEFT JOIN CADLICITACAO z ON z.NLICITACAO = k.NUMLIC LEFT JOIN CADLIC cl ON cl.NUMLIC = z.NUMLIC WHERE ") +
        CondicoesContrato(ctx, "1234", p);
    // Keyed by contract code. The writers look their own rows up here and skip a row whose
    // contract is not found, so both queries use the same conditions "1234".
    QHash<QString, ContratoLC> r;
    QSqlQuery q = c.executa(sql, p);
    while (proxima(q)) {
        ContratoLC k;
        k.codigo = t(q, 0);
        // Under the setting C the contract number is the first four characters of the code.
        // DOCUMENTO_CON repeats this choice in its SQL for sorting, so the two must change
        // together.
        k.nr = ctx.CONTRATO_PAD == u"C" ? k.codigo.left(4) : t(q, 1);
        k.ano = t(q, 2);
        k.instrumento = t(q, 3);
        // NUMLIC is the column the CADLIC join matches on, so it is NULL exactly when no register
        // row was found.
        k.registro = !q.value(5).isNull();
        if (k.registro) {
            k.nrLic = t(q, 6);
            k.anoLic = t(q, 7);
            k.mod = t(q, 8).mid(0, 3);
            k.procLic = t(q, 9);
        } else {
            // Without a court record's process, the contract's own.
            const QString proc = processoDoRegistro && !vazio(t(q, 10)) ? t(q, 10) : t(q, 4);
            // The process text is cut by position: six characters of number, one separator, two of
            // year. "000123/24" gives number 000123 and year 2024. The modality stays empty on
            // this branch.
            k.nrLic = proc.mid(0, 6);
            k.anoLic = QStringLiteral("20") + proc.mid(7, 2);
            // Unlike number and year above, this prefers the CADLICITACAO process whatever
            // `processoDoRegistro` says.
            k.procLic = vazio(t(q, 10)) ? t(q, 4) : t(q, 10);
        }
        k.obra = t(q, 11);
        k.multEntidade = t(q, 12).trimmed();
        k.empresa = q.value(13);
        k.empresaLic = q.value(14);
        k.empresaCadlic = q.value(15);
        k.valcon = m(q, 16);
        k.vigeni = q.value(17);
        k.vigenf = q.value(18);
        r.insert(k.codigo, k);
    }
    return r;
}

QString semSeparadores(QString s) { return s.remove(u'/').remove(u'.').remove(u'-'); }

// Counts the days between the dates without the first one: 1 to 31 January gives 30. CONTRATO adds
// one to get an inclusive length, while ALTERACAO uses the plain difference. Qt gives 0 if either
// date is invalid, so the callers test for NULL first.
int dias(const QVariant &de, const QVariant &ate)
{
    return int(de.toDate().daysTo(ate.toDate()));
}

// An amendment or an apostille of a contract.
struct TermoLC {
    // Contract, term and `dtlan` together tie a term to its event in EVENTO_CON and ALTERACAO.
    QString contrato, termo;
    QDate dtlan;
    // For an apostille `abertura` is the same date as `dtlan`, since its query selects DTLAN
    // twice.
    QVariant abertura, encerramento;
    QString tipo; // TIPO_TCE or TIPO_APOSTILA
    QString descricao;
    // Signed: ALTERACAO reports a negative value as a reduction. For type 13 it is the contract's
    // whole new value and not a difference.
    Currency valor;
    bool apostila = false;
};

QList<TermoLC> carregaTermos(Conexao &c, const ContextoLC &ctx, bool apostilas)
{
    QVariantList p;
    const QString sub = subContratos(ctx, p);
    // Both queries must keep the same column order, because one initialiser below fills the struct
    // by position. There is no date limit here, so callers that need one apply it themselves. The
    // order inside a contract also matters, as `valorAtualizado` takes the first restatement it
    // meets.
    const QString sql = apostilas ? QStringLiteral("SELECT CONTRATO, TERMO, DTLAN, DTLAN, DATAENCERRAMENTO, TIPO_APOSTILA, "
                                                   "SUBSTRING(DESCRICAO FROM 1 FOR 60), VALOR FROM CONTRATOSAPOSTILAMENTO WHERE CONTRATO IN (%1) "
                                                   "ORDER BY CONTRATO, RDB$DB_KEY")
                                  : QStringLiteral("SELECT CONTRATO, TERMO, DTLAN, DATAABERTURA, DATAENCERRAMENTO, TIPO_TCE, "
                                                   "SUBSTRING(TIPOHIST FROM 1 FOR 60), VALOR FROM CONTRATOSADITAMENTO WHERE CONTRATO IN (%1) "
                                                   "ORDER BY CONTRATO, RDB$DB_KEY");
    QList<TermoLC> l;
    QSqlQuery r = c.executa(sql.arg(sub), p);
    while (proxima(r))
        l << TermoLC{t(r, 0), t(r, 1), r.value(2).toDate(), r.value(3), r.value(4), t(r, 5).trimmed(), t(r, 6), m(r, 7), apostilas};
    return l;
}

// " 13 " gives 13, while an empty or non-numeric text gives -1, which matches none of the type
// tests.
int tipoNumero(const QString &tipo)
{
    bool ok = false;
    const int n = tipo.trimmed().toInt(&ok);
    return ok ? n : -1;
}

QString codigoOperacao(const QString &tipo)
{
    // The empty first place lets the type number serve as the index: 13 gives REN and 18 gives
    // REP. The range test below keeps 0 and -1 away from the null entry and the array bounds.
    static const char *codigos[] = {nullptr, "ACA", "ACC", "ADO", "AGF", "ANR", "AVI", "MFP", "MMF", "MPE",
                                    "MRE",   "PPC", "REF", "REN", "RJP", "RVP", "RVS", "SGE", "REP"};
    const int n = tipoNumero(tipo);
    if (n >= 1 && n <= 18) return QString::fromLatin1(codigos[n]);
    return QStringLiteral("OUT");
}

// The contract's value as of the end date: the latest value restatement (the first of amendments
// and of apostilles up to the end date, the higher of the two) or the contract value, plus the
// other amendments and apostilles since.
Currency valorAtualizado(const ContratoLC &k, const QList<const TermoLC *> &termos, const QDate &fim)
{
    // Example with a contract of 1000, an addition of 100 in February, a restatement to 1200 on 1
    // March, a reduction of 20 on that same day and an addition of 50 in April. The base is 1200,
    // February is skipped as already contained in it, and the result is 1200 - 20 + 50 = 1230.
    const TermoLC *aditamento = nullptr, *apostila = nullptr;
    for (const TermoLC *x : termos)
        if (x->dtlan.isValid() && x->dtlan <= fim && tipoNumero(x->tipo) == 13) {
            if (x->apostila && !apostila) apostila = x;
            if (!x->apostila && !aditamento) aditamento = x;
        }
    const TermoLC *base = aditamento;
    // On equal values the amendment stays the base. The choice also fixes the date from which
    // other terms are added.
    if (apostila && (!base || apostila->valor > base->valor)) base = apostila;
    Currency v = base ? base->valor : k.valcon;
    for (const TermoLC *x : termos) {
        const int n = tipoNumero(x->tipo);
        // Type 13 is a whole value and would be counted twice if added. Type 14 is left out as
        // well, and so are terms without a date or after the end date.
        if (n == 13 || n == 14 || !x->dtlan.isValid() || x->dtlan > fim) continue;
        // Strictly earlier, so a term dated on the day of the restatement is still added.
        if (base && x->dtlan < base->dtlan) continue;
        v += x->valor;
    }
    return v;
}

template <typename Linha> void ordena(QList<Linha> &l)
{
    // Keys compare as text, field by field, so "10" comes before "9" where numbers are not padded.
    // The stable sort keeps rows with equal keys in the order the query delivered them.
    std::stable_sort(l.begin(), l.end(), [](const Linha &a, const Linha &b) { return a.chave < b.chave; });
}
} // namespace

// ------------------------------------------------------------------------ CONTRATO

void CONTRATO(EscritaLC &e)
{
    ContextoLC &ctx = e.ctx;
    const QHash<QString, ContratoLC> base = carregaContratos(e.conexao, ctx, true);
    QVariantList p;
    // The consortium join can return several rows for one contract. The order by co.RDB$DB_KEY
    // decides which comes first, and the loop below keeps that one.
    const QString sql =
        QStringLiteral("SELECT k.CODIGO, b.CODIF, b.CODTIP, b.ESTRANGEIRO, b.AUDESP_NUMERO, b.ESTRANGEIRO_DOC, k.DTASSI, "
                       "SUBSTRING(k.OBJETO_COMPLETO FROM 1 FOR 500), SUBSTRING(k.JUSTIFICATIVA FROM 1 FOR 300), SUBSTRING(k.OBS FROM 1 FOR 500), "
                       "k.GARANT, k.TIPO_CONTRATO, cd.INSMF, te.CGC "
                       "FROM CONTRATOS k LEFT JOIN DESFOR b ON b.CODIF = k.CODIF "
                       "LEFT JOIN CONSORCIO co ON co.CODIGO = k.CONSORCIO LEFT JOIN CONTRATOS kc ON kc.CODIGO = co.CONTRATO "
                       "LEFT JOIN DESFOR cd ON cd.CODIF = kc.CODIF "
                       "LEFT JOIN CADLICITACAO z ON z.NLICITACAO = k.NUMLIC LEFT JOIN CADLIC cl ON cl.NUMLIC = z.NUMLIC "
                       "LEFT JOIN TABEMPRESA te ON te.EMPRESA = cl.EMPRESA WHERE ") +
        CondicoesContrato(ctx, "1234", p) + QStringLiteral(" ORDER BY k.CODIGO, co.RDB$DB_KEY");
    // The validity as extended by amendments up to the end date.
    QHash<QString, QVariant> prazoFinal;
    {
        // DtFim goes in first because its placeholder stands before those of the subquery.
        QVariantList pa{ctx.DtFim};
        QSqlQuery r = e.conexao.executa(QStringLiteral("SELECT CONTRATO, MAX(DATAENCERRAMENTO) FROM CONTRATOSADITAMENTO WHERE DTLAN <= ? "
                                                       "AND CONTRATO IN (%1) GROUP BY CONTRATO")
                                            .arg(subContratos(ctx, pa)),
                                        pa);
        // A contract whose amendments carry no closing date gets no entry, so the lookup below
        // falls back to the contract's own VIGENF.
        while (proxima(r))
            if (!r.value(1).isNull()) prazoFinal.insert(t(r, 0), r.value(1));
    }
    struct Linha {
        // Document type, tender year, tender number and contract code. This file sorts by its own
        // key and not by `ordem()`.
        std::tuple<QString, QString, QString, QString> chave;
        RegistroLC reg;
        QString codigo;
    };
    QList<Linha> linhas;
    QSet<QString> vistos;
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        const QString codigo = t(r, 0);
        // Keeps the first row of each contract, and drops contracts that `base` does not hold.
        if (vistos.contains(codigo) || !base.contains(codigo)) continue;
        vistos.insert(codigo);
        const ContratoLC &k = base[codigo];
        const bool existe = !r.value(1).isNull();
        const QString tpDoc = tipoDocumentoLC(r.value(2), r.value(3), existe);
        // A foreign supplier is reported with ESTRANGEIRO_DOC instead of AUDESP_NUMERO.
        const bool estrangeiro = t(r, 3).trimmed() == u"S";
        const QString tipoContrato = t(r, 11).trimmed();
        const bool multi = k.multEntidade == u"S";
        // The tender's entity counts as the managing one when it is known and differs from the
        // contract's. Its CNPJ is written only if the tender is also marked as shared by several
        // entities.
        const bool gerenciador = !k.empresaLic.isNull() && k.empresa != k.empresaLic;
        QString validade;
        // Both end days count: 1 to 31 January gives 31. This uses the original validity, while
        // the final date written below may be the one extended by amendments. Without both dates
        // the field stays empty.
        if (!k.vigeni.isNull() && !k.vigenf.isNull()) validade = QString::number(dias(k.vigeni, k.vigenf) + 1);
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), inteiro(k.nrLic))
            .define(QStringLiteral("ANO_LICITACAO"), k.anoLic)
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), k.mod)
            .define(QStringLiteral("NR_CONTRATO"), k.nr)
            .define(QStringLiteral("ANO_CONTRATO"), k.ano)
            .define(QStringLiteral("TP_INSTRUMENTO"), k.instrumento)
            .define(QStringLiteral("NR_PROCESSO"), k.procLic.mid(0, 6))
            .define(QStringLiteral("ANO_PROCESSO"), QStringLiteral("20") + k.procLic.mid(7, 2).trimmed())
            .define(QStringLiteral("TP_DOCUMENTO_CONTRATADO"), tpDoc)
            .define(QStringLiteral("NR_DOCUMENTO_CONTRATADO"), estrangeiro ? t(r, 5) : t(r, 4))
            .define(QStringLiteral("DT_INICIO_VIGENCIA"), textoLC(k.vigeni))
            .define(QStringLiteral("DT_FINAL_VIGENCIA_PRAZO"), textoLC(prazoFinal.value(codigo, k.vigenf)))
            .define(QStringLiteral("VL_CONTRATO"), k.valcon.toString(4))
            .define(QStringLiteral("DT_ASSINATURA"), t(r, 6))
            .define(QStringLiteral("BL_GARANTIA"), r.value(10).isNull() ? QStringLiteral("N") : QStringLiteral("S"))
            .define(QStringLiteral("NR_DIAS_PRAZO"), validade)
            .define(QStringLiteral("DS_OBJETO"), t(r, 7))
            .define(QStringLiteral("DS_JUSTIFICATIVA"), t(r, 8))
            .define(QStringLiteral("CNPJ_CONSORCIO"), multi ? semSeparadores(t(r, 12)) : QString())
            .define(QStringLiteral("CNPJ_ORGAO_GERENCIADOR"), multi && gerenciador ? semSeparadores(t(r, 13)) : QString())
            .define(QStringLiteral("BL_GERA_DESPESA"), tipoContrato == u"R" ? QStringLiteral("N") : QStringLiteral("S"))
            .define(QStringLiteral("DS_OBSERVACAO"), t(r, 9));
        linhas.push_back({{tpDoc, k.anoLic, k.nrLic, codigo}, reg, codigo});
    }
    ordena(linhas);
    // Besides writing the record, this notes the contract's code in the shared context, so the set
    // holds just the contracts that reached this file.
    for (const Linha &l : linhas) {
        e.adiciona(l.reg);
        ctx.contratosInformados.insert(l.codigo);
    }
}

// ------------------------------------------------------------------------ DOTACAO_CON

void DOTACAO_CON(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    const QHash<QString, ContratoLC> base = carregaContratos(e.conexao, ctx);
    QVariantList p;
    // DISTINCT merges budget lines that share the same classification. The left joins keep a
    // contract without any line; its classification fields come out empty and lead to the errors
    // below.
    const QString sql = QStringLiteral("SELECT DISTINCT k.CODIGO, c.PROJATIV, c.VINGRUPO, c.VINCODIGO, c.CATEGORIA, c.GRUPO, c.MODALIDADE, c.ELEMENTO "
                                       "FROM CONTRATOS k LEFT JOIN CONTRATOS_DOTACAO b ON b.CONTRATO = k.CODIGO LEFT JOIN DESDIS c ON c.FICHA = b.FICHA "
                                       "WHERE k.TIPO_CONTRATO = 'P' AND ") +
                        CondicoesContrato(ctx, "1234", p);
    struct Linha {
        std::tuple<QString, QString, QString, QString, QString> chave;
        RegistroLC reg;
        QString projativ, recurso, natureza, id;
    };
    QList<Linha> linhas;
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        const auto it = base.constFind(t(r, 0));
        if (it == base.cend()) continue;
        const ContratoLC &k = *it;
        // Takes the third character of VINGRUPO followed by VINCODIGO: "001" and "0500" give
        // "10500". It is empty only when both columns are NULL or their text adds nothing.
        const QString recurso = r.value(3).isNull() && r.value(2).isNull() ? QString() : t(r, 2).mid(2, 1) + t(r, 3);
        // The four parts are joined and cut to six characters: "3", "3", "90" and "30" give
        // "339030".
        const QString natureza = (t(r, 4) + t(r, 5) + t(r, 6) + t(r, 7)).trimmed().left(6);
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), inteiro(k.nrLic))
            .define(QStringLiteral("ANO_LICITACAO"), k.anoLic)
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), k.mod)
            .define(QStringLiteral("NR_CONTRATO"), k.nr)
            .define(QStringLiteral("ANO_CONTRATO"), k.ano)
            .define(QStringLiteral("TP_INSTRUMENTO"), k.instrumento)
            .define(QStringLiteral("CD_PROJETO_ATIVIDADE"), t(r, 1))
            .define(QStringLiteral("CD_RECURSO_ORCAMENTARIO"), recurso)
            .define(QStringLiteral("CD_NATUREZA_DESPESA"), natureza);
        linhas.push_back({k.ordem(), reg, t(r, 1), recurso, natureza, k.id()});
    }
    ordena(linhas);
    const QString solucao = q("INFORME NO MODULO COMPRAS MENU 04.LICITAÇÕES > 04.11.CADASTRO DE CONTRATOS > ABA: DOTAÇÕES.");
    // The three tests are separate, so a contract without a budget line raises all three errors.
    // The record is handed on afterwards in any case.
    for (const Linha &l : linhas) {
        if (vazio(l.projativ))
            e.erro(q("DTC07"), solucao, q("Código do Projeto/Atividade não informado ou Contrato não possui ficha relacionada."), l.id);
        if (vazio(l.recurso))
            e.erro(q("DTC08"), solucao, q("Código do Recurso Orçamentário não informado ou Contrato não possui ficha relacionada."), l.id);
        if (vazio(l.natureza))
            e.erro(q("DTC09"), solucao, q("Código da natureza da despesa não informado ou Contrato não possui ficha relacionada."), l.id);
        e.adiciona(l.reg);
    }
}

// ------------------------------------------------------------------------ EVENTO_CON

void EVENTO_CON(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    const QHash<QString, ContratoLC> base = carregaContratos(e.conexao, ctx);
    // Amendments and apostilles by contract, term and date: an APO or TAD event is reported only
    // with the term it records.
    QHash<QStringList, QString> registros;
    // Amendments are read first and an existing key is not replaced, so an amendment wins over an
    // apostille with the same contract, term and date.
    for (bool apostilas : {false, true})
        for (const TermoLC &x : carregaTermos(e.conexao, ctx, apostilas)) {
            const QStringList k{x.contrato, x.termo, x.dtlan.toString(Qt::ISODate)};
            // The stored value is the term without its slashes, as it goes into NR_REGISTRO:
            // "01/2024" becomes "012024".
            if (!registros.contains(k)) registros.insert(k, QString(x.termo).remove(u'/'));
        }
    QVariantList p{ctx.DtFim};
    // An event yields one row per attached document, or a single row with empty document columns.
    // The `distinta` key below merges the rows that do not differ.
    const QString sql = QStringLiteral("SELECT k.CODIGO, a.DT_EVENTO, a.TIPO_EVENTO, a.TIPO_DOCUMENTO, a.SQ_EVENTO, a.TERMO, a.DTLAN, "
                                       "b.TITULO, b.VEICPUB, b.DS_PUBLICACAO, b.TPARQDIGITAL "
                                       "FROM VOLMA_EVENTO a JOIN CONTRATOS k ON k.CODIGO = a.CONTRATO "
                                       "LEFT JOIN VOLMA_DOCUMENTO b ON b.CODEVENTO = a.CODEVENTO "
                                       "WHERE a.TIPO = 'C' AND a.DT_EVENTO <= ? AND ") +
                        CondicoesContrato(ctx, "1234", p) + QStringLiteral(" ORDER BY a.CODEVENTO, b.RDB$DB_KEY");
    struct Linha {
        std::tuple<QString, QString, QString, QString, QString> chave;
        RegistroLC reg;
        QString sq, data, id;
    };
    QList<Linha> linhas;
    QSet<QStringList> vistas;
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        const auto it = base.constFind(t(r, 0));
        if (it == base.cend()) continue;
        const ContratoLC &k = *it;
        // Events without a type or a document type are left out with no error raised.
        if (r.value(2).isNull() || r.value(3).isNull()) continue;
        const QString evento = codigoEventoLC(r.value(2)), documento = codigoEventoLC(r.value(3));
        // This looks at the document type and not the event type. DOCUMENTO_CON has no such test,
        // so these documents can still appear there.
        if (umDeLC(documento, "CTR,ODC,ECP")) continue;
        QString registro;
        if (umDeLC(evento, "APO,TAD")) {
            // The key must be built exactly as in `registros`, ISO date included. Event types
            // other than APO and TAD skip this lookup and leave NR_REGISTRO empty.
            const auto reg = registros.constFind(QStringList{k.codigo, t(r, 5), r.value(6).toDate().toString(Qt::ISODate)});
            if (reg == registros.cend()) continue;
            registro = reg.value();
        }
        const QString sq = t(r, 4), data = t(r, 1), veiculo = t(r, 8);
        // Code "0012/24", sequence 3 and extension pdf give "Contrato_0012_24_3.pdf". Here the
        // name is only part of the key that finds repeated rows; DOCUMENTO_CON builds the name it
        // writes from the same pattern.
        const QString nome = EscritaLC::nomeDocumento(
            (QStringLiteral("Contrato_") + QString(k.codigo + u'_' + sq).replace(u'.', u'_').replace(u'-', u'_').replace(u'/', u'_') + u'.' + t(r, 10))
                .left(200));
        // Title and file name belong to the key although the record does not carry them, so
        // documents that differ only there still give separate records.
        const QStringList distinta{k.codigo, data, evento, sq, registro, t(r, 7), nome, veiculo, t(r, 9)};
        if (vistas.contains(distinta)) continue;
        vistas.insert(distinta);
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), inteiro(k.nrLic))
            .define(QStringLiteral("ANO_LICITACAO"), k.anoLic)
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), k.mod)
            .define(QStringLiteral("NR_CONTRATO"), k.nr)
            .define(QStringLiteral("ANO_CONTRATO"), k.ano)
            .define(QStringLiteral("TP_INSTRUMENTO"), k.instrumento)
            .define(QStringLiteral("SQ_EVENTO"), sq)
            .define(QStringLiteral("CD_TIPO_EVENTO"), evento)
            .define(QStringLiteral("DT_EVENTO"), data)
            .define(QStringLiteral("TP_VEICULO_PUBLICACAO"), veiculo)
            .define(QStringLiteral("DS_PUBLICACAO"), t(r, 9))
            .define(QStringLiteral("NR_REGISTRO"), registro);
        // Publication vehicle comes first in the key, then tender year and number, contract number
        // and event type.
        linhas.push_back({{veiculo, k.anoLic, k.nrLic, k.nr, evento}, reg, sq, data, k.id() + q(", TIPO DE DOCUMENTO: ") + t(r, 7)});
    }
    ordena(linhas);
    for (const Linha &l : linhas) {
        if (vazio(l.sq))
            e.erro(q("ECO07"), q("ENTRE EM CONTATO COM O SUPORTE DO SISTEMA POIS A SEQUÊNCIA DO EVENTO NÃO PODE ESTAR VAZIO."),
                   q("Sequência do Evento não informado."), l.id);
        if (vazio(l.data))
            e.erro(q("ECO09"), q("ENTRE EM CONTATO COM O SUPORTE DO SISTEMA POIS A DATA DO EVENTO NÃO PODE ESTAR VAZIA."),
                   q("Data do Evento não informada."), l.id);
        e.adiciona(l.reg);
    }
}

// ------------------------------------------------------------------------ DOCUMENTO_CON

void DOCUMENTO_CON(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    const QHash<QString, ContratoLC> base = carregaContratos(e.conexao, ctx);
    // Ordered by the database, so that the documents are read one at a time while walking.
    QVariantList p{ctx.CONTRATO_PAD, ctx.DtFim};
    // The computed columns exist for the ORDER BY; the record takes its values from `base`. Their
    // expressions mirror `carregaContratos`, so a change to how number, year or modality is
    // derived there has to be made here too.
    const QString sql =
        QStringLiteral("SELECT k.CODIGO, a.SQ_EVENTO, a.TIPO_EVENTO, a.TIPO_DOCUMENTO, b.ARQDIGITAL, b.TPARQDIGITAL, a.CODEVENTO, "
                       "IIF(cl.NUMLIC IS NULL, '', SUBSTRING(cl.TIPOOBJETO_TCE FROM 1 FOR 3)) AS MODALIDADE, "
                       "IIF(cl.NUMLIC IS NULL, '20' || SUBSTRING(k.PROCLIC FROM 8 FOR 2), cl.ANOMOD) AS ANO_LIC, "
                       "IIF(cl.NUMLIC IS NULL, SUBSTRING(k.PROCLIC FROM 1 FOR 6), cl.NUMPRO) AS NR_LIC, "
                       "IIF(? = 'C', SUBSTRING(k.CODIGO FROM 1 FOR 4), k.CONTRATONUM) AS NR_CON "
                       "FROM VOLMA_EVENTO a JOIN CONTRATOS k ON k.CODIGO = a.CONTRATO "
                       "LEFT JOIN VOLMA_DOCUMENTO b ON b.CODEVENTO = a.CODEVENTO "
                       "LEFT JOIN CADLICITACAO z ON z.NLICITACAO = k.NUMLIC LEFT JOIN CADLIC cl ON cl.NUMLIC = z.NUMLIC "
                       "WHERE a.TIPO = 'C' AND a.DT_EVENTO <= ? AND COALESCE(SUBSTRING(a.TIPO_EVENTO FROM 1 FOR 3), '') <> 'CON' AND ") +
        CondicoesContrato(ctx, "1234", p) +
        QStringLiteral(" ORDER BY MODALIDADE, ANO_LIC, NR_LIC, NR_CON, b.TPARQDIGITAL, a.CODEVENTO, b.RDB$DB_KEY");
    QSqlQuery r = e.conexao.executa(sql, p);
    // Records are written while the query advances instead of being collected and sorted, so the
    // contents of the files are not all gathered in a list.
    while (proxima(r)) {
        const auto it = base.constFind(t(r, 0));
        if (it == base.cend()) continue;
        const ContratoLC &k = *it;
        const QString evento = codigoEventoLC(r.value(2));
        // An event without a type code loses its sequence both in the record and in the file name:
        // contract 12 gives "Contrato_12_.pdf".
        const QString sq = evento.isEmpty() ? QString() : t(r, 1);
        const QString bruto =
            (QStringLiteral("Contrato_") + QString(k.codigo + u'_' + sq).replace(u'.', u'_').replace(u'-', u'_').replace(u'/', u'_') + u'.' + t(r, 5))
                .left(200);
        const QByteArray conteudo = r.value(4).toByteArray();
        // With content, `documento` receives the bytes and its result is the name written. Without
        // content only the name is worked out, and the record is still added.
        const QString nome =
            conteudo.isEmpty() ? EscritaLC::nomeDocumento(bruto) : e.documento(bruto, conteudo, k.id() + q(", EVENTO: ") + t(r, 6));
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), inteiro(k.nrLic))
            .define(QStringLiteral("ANO_LICITACAO"), k.anoLic)
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), k.mod)
            .define(QStringLiteral("NR_CONTRATO"), k.nr)
            .define(QStringLiteral("ANO_CONTRATO"), k.ano)
            .define(QStringLiteral("TP_INSTRUMENTO"), k.instrumento)
            .define(QStringLiteral("SQ_EVENTO"), sq)
            .define(QStringLiteral("CD_TIPO_DOCUMENTO"), codigoEventoLC(r.value(3)))
            .define(QStringLiteral("NOME_ARQUIVO_DOCUMENTO"), nome);
        e.adiciona(reg);
    }
}

// ------------------------------------------------------------------------ RESPONSAVEL_CON

void RESPONSAVEL_CON(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    const QHash<QString, ContratoLC> base = carregaContratos(e.conexao, ctx);
    // The latest closing date among the amendments of each contract. Terms after the end date
    // count as well, unlike in CONTRATO, where the query limits DTLAN.
    QHash<QString, QVariant> encerramento;
    for (const TermoLC &x : carregaTermos(e.conexao, ctx, false))
        if (!x.encerramento.isNull() && (!encerramento.contains(x.contrato) || x.encerramento.toDate() > encerramento[x.contrato].toDate()))
            encerramento.insert(x.contrato, x.encerramento);
    QVariantList p;
    const QString sql = QStringLiteral("SELECT k.CODIGO, c.TIPO, c.DATAINI, c.DATAFIM, b.CODIF, b.CODTIP, b.AUDESP_NUMERO, b.NOME, c.CODIF "
                                       "FROM CONTRATOS_RESPONSAVEL c JOIN CONTRATOS k ON k.CODIGO = c.NUMERO LEFT JOIN DESFOR b ON b.CODIF = c.CODIF WHERE ") +
                        CondicoesContrato(ctx, "1234", p) + QStringLiteral(" ORDER BY c.RDB$DB_KEY");
    struct Linha {
        std::tuple<QString, QString, QString, QString, QString> chave;
        RegistroLC reg;
        QString tpDoc, nrDoc, inicio, idPessoa, id;
    };
    QList<Linha> linhas;
    QSet<QStringList> vistas;
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        const auto it = base.constFind(t(r, 0));
        if (it == base.cend()) continue;
        const ContratoLC &k = *it;
        QString tpDoc;
        // Without a matching supplier the type stays empty and raises RCO07 below. Otherwise 01
        // gives J, 02 gives F and anything else gives P.
        if (!r.value(4).isNull()) {
            const QString tip = t(r, 5).trimmed();
            tpDoc = tip == u"01" ? QStringLiteral("J") : tip == u"02" ? QStringLiteral("F") : QStringLiteral("P");
        }
        // Starts from the contract's validity. Only for a tender in the register do the person's
        // own dates replace it, with the latest amendment closing as the second choice for the
        // end. With a contract ending 31/12/2024 and amended to 30/06/2025, a person without an
        // end date gets 30/06/2025; outside the register it stays 31/12/2024.
        QVariant inicio = k.vigeni, fim = k.vigenf;
        if (k.registro) {
            if (!r.value(2).isNull()) inicio = r.value(2);
            if (!r.value(3).isNull()) fim = r.value(3);
            else if (encerramento.contains(k.codigo)) fim = encerramento[k.codigo];
        }
        const QString nrDoc = t(r, 6), tipo = t(r, 1);
        // The supplier code is not in the key, so two supplier entries with the same document,
        // role and dates give one record.
        const QStringList distinta{k.codigo, tpDoc, nrDoc, tipo, textoLC(inicio), textoLC(fim)};
        if (vistas.contains(distinta)) continue;
        vistas.insert(distinta);
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), inteiro(k.nrLic))
            .define(QStringLiteral("ANO_LICITACAO"), k.anoLic)
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), k.mod)
            .define(QStringLiteral("NR_CONTRATO"), k.nr)
            .define(QStringLiteral("ANO_CONTRATO"), k.ano)
            .define(QStringLiteral("TP_INSTRUMENTO"), k.instrumento)
            .define(QStringLiteral("TP_DOCUMENTO_RESPONSAVEL"), tpDoc)
            .define(QStringLiteral("NR_DOCUMENTO_RESPONSAVEL"), nrDoc)
            .define(QStringLiteral("TP_RESPONSAVEL"), tipo)
            .define(QStringLiteral("DT_INICIO_RESP"), textoLC(inicio))
            .define(QStringLiteral("DT_FINAL_RESP"), textoLC(fim));
        // Falls back to the code stored with the contract, so the error can still name a supplier
        // that has no row in DESFOR.
        const QString codif = r.value(4).isNull() ? t(r, 8) : t(r, 4);
        linhas.push_back({k.ordem(), reg, tpDoc, nrDoc, textoLC(inicio), q("FORNECEDOR: ") + codif + q(", NOME: ") + t(r, 7), k.id()});
    }
    ordena(linhas);
    const QString solForn = q("INFORME NO MODULO COMPRAS MENU 05.CADASTROS > 05.02.FORNECEDORES > 05.02.01.CADASTRO DE FORNECEDORES.");
    // Missing document data is reported against the supplier, and a missing start date against the
    // contract, because they are corrected on different screens.
    for (const Linha &l : linhas) {
        if (vazio(l.tpDoc))
            e.erro(q("RCO07"), solForn, q("Tipo de Documento do Responsável do Contrato não Informado. [Valores Válidos: F(CPF)."), l.idPessoa);
        if (vazio(l.nrDoc)) e.erro(q("RCO08"), solForn, q("Número de Documento do Responsável do Contrato não Informado."), l.idPessoa);
        if (vazio(l.inicio))
            e.erro(q("RCO10"), q("INFORME NO MODULO COMPRAS MENU 04.LICITAÇÕES > 04.11.CADASTRO DE CONTRATOS, INFORME O CAMPO: VIGÊNCIA DE"),
                   q("Data de Inicio da Responsabilidade não Informada."), l.id);
        e.adiciona(l.reg);
    }
}

// ------------------------------------------------------------------------ LOTE_CON and ITEM_CON

namespace {
// The tender items of contracts in the tender register, valid from 2016 on, in a lot.
QString sqlItensContrato(const ContextoLC &ctx, QVariantList &p, const QString &colunas)
{
    // `arg` works on this literal alone, before the conditions are appended, so a percent sign in
    // the filter is not taken for a marker. Callers add their own ORDER BY and may name columns of
    // `k` and `c`. A contract with no VIGENI fails the year test and is left out.
    return QStringLiteral("SELECT %1 FROM CONTRATOS k JOIN CONTRATOSITEMLICIT c ON c.CONTRATO = k.CODIGO "
                          "WHERE c.LOTELIC IS NOT NULL AND EXTRACT(YEAR FROM k.VIGENI) > 2015 AND ")
               .arg(colunas) +
           CondicoesContrato(ctx, "1234", p);
}
}

void LOTE_CON(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    const QHash<QString, ContratoLC> base = carregaContratos(e.conexao, ctx);
    QVariantList p;
    QSqlQuery r = e.conexao.executa(sqlItensContrato(ctx, p, QStringLiteral("k.CODIGO, COALESCE(c.LOTELIC, 0), c.VLTOTAL")) +
                                        QStringLiteral(" ORDER BY k.CODIGO, c.RDB$DB_KEY"),
                                    p);
    struct Linha {
        std::tuple<QString, QString, QString, QString, QString> chave;
        QStringList grupo;
        // Points into `base`, which is not changed and outlives the rows.
        const ContratoLC *k;
        QString lote;
        Currency total;
    };
    QList<Linha> linhas;
    // Maps a group to its position in `linhas`. Positions stay right when the list grows, where
    // pointers to rows would not, but sorting would break them. That is why `ordena` runs after
    // the loop has ended.
    QHash<QStringList, qsizetype> indice;
    while (proxima(r)) {
        const auto it = base.constFind(t(r, 0));
        if (it == base.cend() || !it->registro) continue;
        const ContratoLC &k = *it;
        const QString lote = t(r, 1);
        // The contract code is not part of the group, so contracts that agree in all these fields
        // are summed into one lot.
        const QStringList grupo{k.nrLic, k.anoLic, lote, k.nr, k.ano, k.mod, k.instrumento};
        auto g = indice.constFind(grupo);
        if (g == indice.cend()) {
            g = indice.insert(grupo, linhas.size());
            linhas.push_back({k.ordem(), grupo, &k, lote, {}});
        }
        // Two items of lot 1 with 100 and 250 end as one record of 350. The row's total starts at
        // zero when the group is first met.
        linhas[g.value()].total += m(r, 2);
    }
    ordena(linhas);
    for (const Linha &l : linhas) {
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), inteiro(l.k->nrLic))
            .define(QStringLiteral("ANO_LICITACAO"), l.k->anoLic)
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), l.k->mod)
            .define(QStringLiteral("NR_CONTRATO"), l.k->nr)
            .define(QStringLiteral("ANO_CONTRATO"), l.k->ano)
            .define(QStringLiteral("TP_INSTRUMENTO"), l.k->instrumento)
            .define(QStringLiteral("NR_LOTE"), vazio(l.lote) ? QStringLiteral("0") : inteiro(l.lote))
            .define(QStringLiteral("VL_LOTE"), l.total.toString(4));
        e.adiciona(reg);
    }
}

void ITEM_CON(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    const QHash<QString, ContratoLC> base = carregaContratos(e.conexao, ctx);
    QVariantList p;
    // DISTINCT drops identical item rows. The ORDER BY counts columns, meaning contract code, lot
    // and item, so the column list cannot be rearranged without it. The stable sort by contract
    // afterwards keeps this order of lots and items.
    QSqlQuery r = e.conexao.executa(
        sqlItensContrato(ctx, p, QStringLiteral("DISTINCT k.CODIGO, c.ITEM, COALESCE(c.LOTELIC, 0), c.QTD, c.VLUNIT, c.VLTOTAL, c.PERC_BDI, c.PERC_ENCSOC")) +
            QStringLiteral(" ORDER BY 1, 3, 2"),
        p);
    struct Linha {
        std::tuple<QString, QString, QString, QString, QString> chave;
        RegistroLC reg;
        QString item, id;
    };
    QList<Linha> linhas;
    while (proxima(r)) {
        const auto it = base.constFind(t(r, 0));
        if (it == base.cend() || !it->registro) continue;
        const ContratoLC &k = *it;
        // The two percentages are written for works tenders only; for others they stay empty
        // instead of zero.
        const bool obra = k.obra.trimmed() == u"S";
        const QString item = t(r, 1);
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), inteiro(k.nrLic))
            .define(QStringLiteral("ANO_LICITACAO"), k.anoLic)
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), k.mod)
            .define(QStringLiteral("NR_CONTRATO"), k.nr)
            .define(QStringLiteral("ANO_CONTRATO"), k.ano)
            .define(QStringLiteral("TP_INSTRUMENTO"), k.instrumento)
            .define(QStringLiteral("NR_LOTE"), vazio(t(r, 2)) ? QStringLiteral("0") : inteiro(t(r, 2)))
            .define(QStringLiteral("NR_ITEM"), inteiro(item))
            .define(QStringLiteral("QT_ITENS"), m(r, 3).toString(4))
            .define(QStringLiteral("VL_ITEM"), m(r, 4).toString(4))
            .define(QStringLiteral("VL_TOTAL_ITEM"), m(r, 5).toString(4))
            .define(QStringLiteral("PC_BDI"), obra ? valor2(m(r, 6)) : QString())
            .define(QStringLiteral("PC_ENCARGOS_SOCIAIS"), obra ? valor2(m(r, 7)) : QString());
        linhas.push_back({k.ordem(), reg, item, k.id()});
    }
    ordena(linhas);
    for (const Linha &l : linhas) {
        if (vazio(l.item))
            e.erro(q("ICON08"), q("INFORME NO MODULO COMPRAS MENU 04.LICITAÇÕES > 04.11.CADASTRO DE CONTRATOS > ABA: ITENS LIC. > IMPORTE OS ITENS DE LICITAÇÃO"),
                   q("Número do Item não Informado."), l.id);
        e.adiciona(l.reg);
    }
}

// ------------------------------------------------------------------------ ALTERACAO

void ALTERACAO(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    const QHash<QString, ContratoLC> base = carregaContratos(e.conexao, ctx);
    QList<TermoLC> termos = carregaTermos(e.conexao, ctx, false);
    termos << carregaTermos(e.conexao, ctx, true);
    QHash<QString, QList<const TermoLC *>> porContrato;
    // Stores pointers to the elements of `termos`, so both lists must already be joined and
    // nothing may be added to `termos` after this.
    for (const TermoLC &x : termos) porContrato[x.contrato] << &x;

    QVariantList p;
    // The event type is compared by its first three characters. No event date limit is set here,
    // in contrast to EVENTO_CON.
    const QString sql = QStringLiteral("SELECT k.CODIGO, a.DT_EVENTO, a.TIPO_EVENTO, a.SQ_EVENTO, a.TERMO, a.DTLAN, b.TITULO, b.VEICPUB "
                                       "FROM VOLMA_EVENTO a JOIN CONTRATOS k ON k.CODIGO = a.CONTRATO "
                                       "LEFT JOIN VOLMA_DOCUMENTO b ON b.CODEVENTO = a.CODEVENTO "
                                       "WHERE a.TIPO = 'C' AND SUBSTRING(a.TIPO_EVENTO FROM 1 FOR 3) IN ('APO', 'TAD') AND ") +
                        CondicoesContrato(ctx, "1234", p) + QStringLiteral(" ORDER BY a.CODEVENTO, b.RDB$DB_KEY");
    struct Linha {
        std::tuple<QString, QString, QString, QString, QString> chave;
        RegistroLC reg;
    };
    QList<Linha> linhas;
    QSet<QStringList> vistas;
    QHash<QString, Currency> atualizados;
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        const auto it = base.constFind(t(r, 0));
        if (it == base.cend()) continue;
        const ContratoLC &k = *it;
        const QString termo = t(r, 4);
        const QDate dtlan = r.value(5).toDate();
        const QString evento = codigoEventoLC(r.value(2)), sq = t(r, 3), veiculo = t(r, 7);
        // A contract without terms gets an empty list here, so its events produce no record.
        const QList<const TermoLC *> &doContrato = porContrato[k.codigo];
        for (const TermoLC *x : doContrato) {
            // An event is tied to its terms by term number and date. If an amendment and an
            // apostille share both, the event yields a record for each.
            if (x->termo != termo || x->dtlan != dtlan) continue;
            // Leaves out apostilles of type 18; an amendment of that type goes on and is reported
            // as REP.
            if (x->apostila && tipoNumero(x->tipo) == 18) continue;
            const QString op = codigoOperacao(x->tipo);
            // Splits the signed value into two amounts that are never negative: -50 gives an
            // increase of 0 and a reduction of 50.
            const Currency acrescimo = x->valor >= Currency() ? x->valor : Currency();
            const Currency reducao = x->valor < Currency() ? -x->valor : Currency();
            // The contract's value before a restatement: the latest earlier one of the same source.
            Currency contratoAtualizado;
            if (tipoNumero(x->tipo) == 13) {
                // Looks for the nearest restatement strictly before this one, among amendments
                // only or apostilles only. When there is none, the contract's original value is
                // used.
                const TermoLC *anterior = nullptr;
                for (const TermoLC *y : doContrato)
                    if (y->apostila == x->apostila && tipoNumero(y->tipo) == 13 && y->dtlan.isValid() && y->dtlan < x->dtlan &&
                        (!anterior || y->dtlan > anterior->dtlan))
                        anterior = y;
                contratoAtualizado = anterior ? anterior->valor : k.valcon;
            }
            // The event repeats once per document. Title and vehicle are part of the key though
            // neither is written, so only rows equal in those too are merged.
            const QStringList distinta{k.codigo, sq, op, x->descricao, textoLC(x->abertura), textoLC(x->encerramento), acrescimo.toString(4),
                                       reducao.toString(4), contratoAtualizado.toString(4), textoLC(r.value(1)), evento, t(r, 6), veiculo};
            if (vistas.contains(distinta)) continue;
            vistas.insert(distinta);

            const bool rjp = ocorreEm(op, QStringLiteral("REF,RJP,REP"));
            QString vAcrescimo, vReducao, pAcrescimo, pReducao;
            // ACA, AVI and REN write the increase even when it is zero, while REF, RJP and REP
            // write it only above zero. The reduction below follows the same pattern with RVP and
            // RVS.
            if (ocorreEm(op, QStringLiteral("ACA,AVI,REN"))) vAcrescimo = valor2(acrescimo);
            else if (rjp && acrescimo > Currency()) vAcrescimo = valor2(acrescimo);
            if (ocorreEm(op, QStringLiteral("RVP,RVS"))) vReducao = valor2(reducao);
            else if (rjp && reducao > Currency()) vReducao = valor2(reducao);
            // Narrower than `rjp`: REF gets its amounts but no percentages.
            const bool rjpRep = ocorreEm(op, QStringLiteral("RJP,REP"));
            auto atual = [&]() {
                // The updated value is worked out on first need and kept per contract, as many
                // terms may ask for it. It leaves out RJP terms (type 14) but can include the very
                // REP term being measured.
                if (!atualizados.contains(k.codigo)) atualizados.insert(k.codigo, valorAtualizado(k, doContrato, ctx.DtFim));
                return atualizados[k.codigo];
            };
            const bool ren = op.trimmed() == u"REN";
            // A restatement is compared with the value before it. From 1000 to 1200 the difference
            // of 200 over 1000 goes to the increase; from 1000 to 900 the 100 over 1000 goes to
            // the reduction. Equal values count as an increase of nothing, so exactly one of the
            // two fields is filled.
            if (ren && contratoAtualizado <= acrescimo) pAcrescimo = valor2(Currency::percentual(acrescimo - contratoAtualizado, contratoAtualizado));
            else if (rjpRep && acrescimo > Currency()) pAcrescimo = valor2(Currency::percentual(acrescimo, atual()));
            if (ren && contratoAtualizado > acrescimo) pReducao = valor2(Currency::percentual(contratoAtualizado - acrescimo, contratoAtualizado));
            else if (rjpRep && reducao > Currency()) pReducao = valor2(Currency::percentual(reducao, atual()));
            QString prazo;
            // The plain difference in days, without the extra day CONTRATO adds. For an apostille
            // it runs from DTLAN to the closing date.
            if (ocorreEm(op, QStringLiteral("PPC,REN")) && !x->abertura.isNull() && !x->encerramento.isNull())
                prazo = QString::number(dias(x->abertura, x->encerramento));
            // Line breaks become spaces to keep the text on one line. It is written as the other
            // operation for OUT, as the justification for REF, RJP and REP, and not at all for the
            // remaining codes.
            const QString outra = TrocaQuebra(x->descricao, QStringLiteral(" ")).trimmed();

            RegistroLC reg;
            reg.define(QStringLiteral("NR_LICITACAO"), inteiro(k.nrLic))
                .define(QStringLiteral("ANO_LICITACAO"), k.anoLic)
                .define(QStringLiteral("CD_TIPO_MODALIDADE"), k.mod)
                .define(QStringLiteral("NR_CONTRATO"), k.nr)
                .define(QStringLiteral("ANO_CONTRATO"), k.ano)
                .define(QStringLiteral("TP_INSTRUMENTO"), k.instrumento)
                .define(QStringLiteral("SQ_EVENTO"), sq)
                .define(QStringLiteral("CD_TIPO_OPERACAO"), op)
                .define(QStringLiteral("DS_OUTRA_OPERACAO"), ocorreEm(op, QStringLiteral("OUT")) ? outra : QString())
                .define(QStringLiteral("NR_DIAS_NOVO_PRAZO"), prazo)
                .define(QStringLiteral("VL_ACRESCIMO"), vAcrescimo)
                .define(QStringLiteral("VL_REDUCAO"), vReducao)
                .define(QStringLiteral("PC_ACRESCIMO"), pAcrescimo)
                .define(QStringLiteral("PC_REDUCAO"), pReducao)
                .define(QStringLiteral("TP_REGIME_EXECUCAO_NOVO"), QString())
                .define(QStringLiteral("TP_FORNECIMENTO_NOVO"), QString())
                .define(QStringLiteral("DS_JUSTIFICATIVA"), rjp ? outra : QString());
            // The same key as in EVENTO_CON, vehicle first although it is not a field of this
            // record, so both files list their events in matching order.
            linhas.push_back({{veiculo, k.anoLic, k.nrLic, k.nr, evento}, reg});
        }
    }
    ordena(linhas);
    for (const Linha &l : linhas) e.adiciona(l.reg);
}
}
