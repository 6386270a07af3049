// The writers of the people, commission and tender files. Each runs its query (values bound),
// checks every row, and hands named fields to the one serializer.
#include "conexao.h"
#include "formato.h"
#include "funcoes.h"
#include "condicoeslc.h"
#include "escritoreslc_comum.h"
#include "tdmlicitacon.h"
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <tuple>

namespace {
// Produces the rows of the people, commission and tender files. A caller gets a writer by name
// from escritorLC and runs it on an EscritaLC, which carries the connection, the shared context
// and the sinks for errors and records. A writer reads columns by position, turns them into codes,
// reports gaps through erro and passes a RegistroLC to adiciona. No check here skips the row it
// complains about, so errors and records go out side by side. The writers here read the context,
// but LICITACAO also adds the tenders it reported to it.
QString q(const char *utf8) { return QString::fromUtf8(utf8); }

// Returns condition text for a WHERE and lets p grow with the values bound to it, so it must be
// called at the moment its text joins the SQL. The defaults c and z are the aliases of CADLIC and
// CADLICITACAO; a query that names CADLIC differently has to pass its own alias, as LICITACAO does
// with a.
QString condicoes(const ContextoLC &ctx, const char *quais, QVariantList &p, const QString &c = QStringLiteral("c"),
                  const QString &z = QStringLiteral("z"))
{
    return CondicoesLicitacao(ctx, quais, p, c, z);
}

// Contract conditions C2 (documented) and C3 (not yet sent) on CONTRATOS `k`.
QString condicoesContrato(const QString &k)
{
    // This list is thrown away on return, so only conditions that bind no values may be asked for
    // here. One that added a placeholder would leave the caller's query short of a value. The
    // blank context means that no entity or end date of the run reaches the text either.
    QVariantList semValores;
    return CondicoesContrato(ContextoLC(), "23", semValores, k);
}

// Column text by position in the SELECT, counted from 0. The ORDER BY numbers in the queries count
// from 1, so a column added in the middle of a SELECT shifts both.
QString t(const QSqlQuery &r, int i) { return textoLC(r.value(i)); }
bool vazio(const QString &s) { return s.trimmed().isEmpty(); }
// Used by the appeal checks of EVENTO_LIC, where the text goes through TiraEspacos before the
// trim.
bool vazioSemBrancos(const QString &s) { return TiraEspacos(s).trimmed().isEmpty(); }

const QString solucaoFornecedor = q("INFORME NO MODULO COMPRAS MENU 05.CADASTROS > 05.02.FORNECEDORES > 05.02.01.CADASTRO DE FORNECEDORES.");
const QString fimComissao = q(" MODULO COMPRAS MENU 04.LICITAÇÕES > 04.03.CADASTRO DE COMISSÕES / PORTARIAS.");

// ------------------------------------------------------------------------ PESSOAS

void PESSOAS(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    QVariantList p;
    // The subselect turns state and city name into the municipality code, ignoring letter case.
    // With no match, or with UF null, it gives null, which ends up as PES14 for the persons whose
    // address is checked.
    QString sql = q("SELECT d.CODIF, d.NOMEFOR, d.CODTIP, d.ESTRANGEIRO, d.ESTRANGEIRO_DOC, d.AUDESP_NUMERO, d.ENDER, d.COMPL, d.BAIRRO, "
                    "d.CEP, d.UF, d.INEST, d.INSCIM, d.EMAIL, d.SITE, d.TELEF, "
                    "(SELECT FIRST 1 m.CODIGO FROM TABMUNICIPIO m WHERE m.UF = d.UF AND UPPER(m.NOMECIDADE) = UPPER(d.CEPCI) "
                    "AND m.COCEP IS NOT NULL ORDER BY m.RDB$DB_KEY) "
                    "FROM DESFOR d JOIN (");
    // 1. Commission members registered as persons.
    sql += q("SELECT d1.CODIF FROM DESFOR d1 JOIN MEMBROS mb ON mb.CPF = d1.INSMF JOIN COMISSAO co ON co.CODCOMISS = mb.CODCOMISS "
             "JOIN LICITCOMISS lc ON lc.CODCOMISS = co.CODCOMISS JOIN CADLIC c ON c.NUMLIC = lc.NUMLIC WHERE co.DATA <= ? AND ");
    // Placeholders are positional, so values enter p in the order their text enters sql: this date
    // first, then those of each condicoes call below. filtro is not given p, so its text can add
    // no value of its own. Moving a UNION branch means moving its values with it.
    p << ctx.DtFim;
    sql += ctx.filtro(QStringLiteral("c"));
    // 2. Bidders of the last session and quoted suppliers of reported tenders.
    sql += q(" UNION SELECT pl.CODIF FROM CADLIC c JOIN CADLICITACAO z ON z.NUMLIC = c.NUMLIC JOIN PROLICS pl ON pl.NUMLIC = c.NUMLIC "
             "AND pl.SESSAO = (SELECT MAX(s.SESSAO) FROM CADLIC_SESSAO s WHERE s.NUMLIC = c.NUMLIC) WHERE ");
    sql += condicoes(ctx, "12356", p);
    sql += q(" UNION SELECT f.CODIF FROM CADLIC c JOIN CADLICITACAO z ON z.NUMLIC = c.NUMLIC JOIN CADORC o ON o.NUMLIC = c.NUMLIC "
             "JOIN FCADORC f ON f.ID_CADORC = o.ID_CADORC WHERE ");
    sql += condicoes(ctx, "12356", p);
    // 3. Authors of appeals attached to documents of documented tender events.
    sql += q(" UNION SELECT r.CODIF FROM VOLMA_EVENTO a JOIN VOLMA_DOCUMENTO b ON b.CODEVENTO = a.CODEVENTO "
             "JOIN RECURSO_INTERPOSICAO_LIC r ON r.NUMLIC = b.NUMLIC AND r.SESSAO = b.SESSAO AND r.COD_RECURSO = b.COD_RECURSO "
             "JOIN CADLICITACAO z ON z.NLICITACAO = a.NUMLIC JOIN CADLIC c ON c.NUMLIC = z.NUMLIC "
             "WHERE a.TIPO = 'L' AND TRIM(COALESCE(a.TIPO_DOCUMENTO, '')) <> '' AND ");
    sql += condicoes(ctx, "12356", p);
    // 4-5. Contractors and contract responsible persons (no entity filter, no date limit).
    sql += q(" UNION SELECT k.CODIF FROM CONTRATOS k WHERE ") + condicoesContrato(QStringLiteral("k"));
    sql += q(" UNION SELECT cr.CODIF FROM CONTRATOS_RESPONSAVEL cr JOIN CONTRATOS k ON k.CODIGO = cr.NUMERO WHERE ") +
           condicoesContrato(QStringLiteral("k"));
    // The persons' codes gathered once (not once a person), then their rows by the key.
    sql += q(") u (CODIF) ON u.CODIF = d.CODIF ORDER BY d.NOMEFOR, d.CODIF");

    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        // The name is cut to 60 characters here, so the record and the error identification show
        // the same text.
        const QString codif = t(r, 0), nome = t(r, 1).left(60);
        const QString tpDoc = tipoDocumentoLC(r.value(2), r.value(3)), tpPes = tipoPessoaLC(r.value(2), r.value(3));
        const bool estrangeiro = texto(r.value(3)).trimmed() == u"S";
        // A foreign person is identified by ESTRANGEIRO_DOC and the others by AUDESP_NUMERO. PES02
        // tests the one chosen, so a foreign person with just AUDESP_NUMERO filled is still
        // reported.
        const QString nrDoc = estrangeiro ? t(r, 4) : t(r, 5);
        const QString ender = t(r, 6), compl_ = t(r, 7), uf = t(r, 10), ibge = t(r, 16);
        RegistroLC reg;
        // Street and number both carry the whole ENDER text, since the query has no separate
        // column for the number.
        reg.define(QStringLiteral("TP_DOCUMENTO"), tpDoc)
            .define(QStringLiteral("NR_DOCUMENTO"), nrDoc)
            .define(QStringLiteral("TP_PESSOA"), tpPes)
            .define(QStringLiteral("NM_PESSOA"), nome)
            .define(QStringLiteral("NR_INSCRICAO_ESTADUAL"), t(r, 11))
            .define(QStringLiteral("NR_INSCRICAO_MUNICIPAL"), t(r, 12))
            .define(QStringLiteral("DS_EMAIL"), t(r, 13))
            .define(QStringLiteral("DS_PAGINA_INTERNET"), t(r, 14))
            .define(QStringLiteral("SG_UF"), uf)
            .define(QStringLiteral("CD_MUNICIPIO_IBGE"), ibge)
            .define(QStringLiteral("LOGRADOURO"), ender)
            .define(QStringLiteral("NR_ENDERECO"), ender)
            .define(QStringLiteral("COMPLEMENTO"), compl_)
            .define(QStringLiteral("BAIRRO"), t(r, 8))
            .define(QStringLiteral("CEP"), t(r, 9))
            .define(QStringLiteral("TELEFONE"), t(r, 15));

        const QString id = q("FORNECEDOR: ") + codif + q(", NOME: ") + nome;
        if (vazio(tpDoc))
            e.erro(q("PES01"), solucaoFornecedor,
                   q("Tipo de Documento não Informado. [Valores Válidos: E(Estrangeiro), F(CPF), J(CNPJ), P(Identificador Provisório)]."), id);
        if (vazio(nrDoc)) e.erro(q("PES02"), solucaoFornecedor, q("Número do Documento não Informado."), id);
        if (vazio(tpPes))
            e.erro(q("PES03"), solucaoFornecedor,
                   q("Tipo de Pessoa não Informado. [Valores Válidos: C(Consórcio), F(Física), J(Jurídica), S(Sociedade de Propósito Específico)]."), id);
        // The name is empty in this case, so the person is identified by the code alone.
        if (vazio(nome)) e.erro(q("PES04"), solucaoFornecedor, q("Nome da Pessoa não Informado."), q("FORNECEDOR: ") + codif);
        // The address is required of natural persons and of holders of a type J document. Others,
        // such as a foreigner whose person type is not F, go out without these checks.
        if (tpPes == u"F" || tpDoc == u"J") {
            if (vazio(uf)) e.erro(q("PES13"), solucaoFornecedor, q("Sigla da UF do Endereço da Pessoa não Informado."), id);
            if (vazio(ibge))
                e.erro(q("PES14"), solucaoFornecedor + q(" OBS: ALTERE O FORNECEDOR E INFORME UMA CIDADE VÁLIDA, OU VERIFIQUE SE O CAMPO UF ESTÁ SEM PREENCHER."),
                       q("Código do IBGE do Município não informado ou não encontrado."), id);
            // PES15 and PES16 test the same ENDER, so an empty one raises both. PES17 joins them
            // when the complement is empty too; a missing complement beside a filled ENDER is
            // accepted.
            if (vazio(ender)) e.erro(q("PES15"), solucaoFornecedor, q("Nome do Logradouro não Informado."), id);
            if (vazio(ender)) e.erro(q("PES16"), solucaoFornecedor, q("Número do endereço do Logradouro não Informado."), id);
            if (vazio(compl_) && vazio(ender)) e.erro(q("PES17"), solucaoFornecedor, q("Complemento do Endereço não Informado."), id);
        }
        e.adiciona(reg);
    }
}

// ------------------------------------------------------------------------ MEMBROCONS

void MEMBROCONS(EscritaLC &) {}

// ------------------------------------------------------------------------ COMISSAO

void COMISSAO(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    // The date sits in the list before condicoes adds its values, matching the first placeholder
    // of the WHERE.
    QVariantList p{ctx.DtFim};
    const QString sql = q("SELECT DISTINCT e.CODCOMISS, e.DATA, EXTRACT(YEAR FROM e.DATA), e.TIPO, e.PORTARIA, e.DT_INI_PI, e.DT_FIM_PI, "
                          "e.TPARQDIGITAL FROM COMISSAO e JOIN LICITCOMISS lc ON lc.CODCOMISS = e.CODCOMISS "
                          "JOIN CADLIC c ON c.NUMLIC = lc.NUMLIC JOIN CADLICITACAO z ON z.NUMLIC = c.NUMLIC WHERE e.DATA <= ? AND ") +
                        condicoes(ctx, "356", p) + q(" ORDER BY e.CODCOMISS");
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        const QString nr = t(r, 0), data = t(r, 1), ano = t(r, 2), tipo = t(r, 3), inicio = t(r, 5);
        // The file is read by key for each commission, which keeps the blob out of the DISTINCT
        // query. A null column and a zero length file both end as an empty array, and both lead to
        // COM00.
        const QByteArray doc = e.conexao.escalar(q("SELECT ARQDIGITAL FROM COMISSAO WHERE CODCOMISS = ?"), {r.value(0)}).toByteArray();
        const QString id = q("COMISSÃO: ") + nr;
        QString base = q("Comissao_") + nr + u'_' + t(r, 4);
        // Slashes become hyphens and dots go before the extension is added, so the number and the
        // PORTARIA cannot bring a false extension or a path separator. Commission 12 with PORTARIA
        // 1.005/2021 and type pdf gives Comissao_12_1005-2021.pdf.
        base.replace(u'/', u'-').remove(u'.');
        // The limit of 200 covers the extension too, so a very long PORTARIA would cost the name
        // its ending.
        const QString bruto = (base + u'.' + t(r, 7)).left(200);
        // Without content the record still gets a file name, but nothing is handed over as a
        // document. With content, the name that documento returns is the one recorded.
        const QString nome = doc.isEmpty() ? EscritaLC::nomeDocumento(bruto) : e.documento(bruto, doc, id);

        if (doc.isEmpty())
            e.erro(q("COM00"), q("RELACIONE UM DOCUMENTO COM A COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao, q("Comissão sem Documento informado."), id);
        // The common identification would end in nothing here, so a fixed mark stands in its
        // place.
        if (vazio(nr))
            e.erro(q("COM01"), q("INFORME O NÚMERO DA COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao, q("Número da comissão não informado."),
                   q("COMISSÃO: [vazio]"));
        if (vazio(ano)) e.erro(q("COM02"), q("INFORME O ANO DA COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao, q("Ano da Comissão não informado."), id);
        if (vazio(tipo))
            e.erro(q("COM03"), q("INFORME O TIPO DA COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao,
                   q("Tipo de Comissão não informado. [Valores Válidos: E(Especial), G(Pregão), P(Permanente), S(Servidor Designado)]"), id);
        if (vazio(data))
            e.erro(q("COM04"), q("INFORME A DATA DE DESIGNAÇÃO DA COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao, q("Data de Designação não informada."), id);
        if (vazio(inicio))
            e.erro(q("COM05"), q("INFORME A DATA DE INICIO DA VIGÊNCIA DA COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao,
                   q("Data de Inicio de Vigência não informada."), id);

        RegistroLC reg;
        reg.define(QStringLiteral("NR_COMISSAO"), nr)
            .define(QStringLiteral("ANO_COMISSAO"), ano)
            .define(QStringLiteral("TP_COMISSAO"), tipo)
            .define(QStringLiteral("DT_DESIGNACAO"), data)
            .define(QStringLiteral("DT_INICIO_VIGENCIA"), inicio)
            .define(QStringLiteral("DT_FINAL_VIGENCIA"), t(r, 6))
            .define(QStringLiteral("NOME_ARQUIVO_DOCUMENTO"), nome);
        e.adiciona(reg);
    }
}

// ------------------------------------------------------------------------ MEMCOMISSAO

QString tipoCargo(const QString &cargotp)
{
    static const QList<std::pair<QString, QString>> m{{q("Agente Político"), q("A")}, {q("Cargo Comissão"), q("C")},
                                                      {q("Emprego Temporário"), q("T")}, {q("Servidor Efetivo"), q("E")},
                                                      {q("Outra"), q("O")}};
    for (const auto &[k, v] : m)
        if (cargotp.trimmed() == k) return v;
    // An empty code is the sign of an unknown or missing label, and MEMCOMISSAO turns it into
    // MCS07.
    return {};
}

// Works as tipoCargo does, on the role in the commission. Membro and Suplente share the code M,
// and Secretario is matched without an accent.
QString tipoAtribuicao(const QString &cargo)
{
    static const QList<std::pair<QString, QString>> m{
        {q("Leiloeiro"), q("L")},  {q("Membro"), q("M")},    {q("Suplente"), q("M")},          {q("Presidente"), q("P")},
        {q("Secretario"), q("S")}, {q("Servidor Designado"), q("D")}, {q("Pregoeiro"), q("G")}, {q("Equipe de Apoio"), q("A")},
        {q("Agente de Contratação"), q("C")}};
    for (const auto &[k, v] : m)
        if (cargo.trimmed() == k) return v;
    // Empty for a role outside the list, which MEMCOMISSAO reports as MCS08 even when the role
    // text itself is filled.
    return {};
}

// Works in two passes: the first builds the rows with their errors, the second sorts them and
// sends them out. Calling erro during the first pass would list the errors in query order, out of
// step with the records.
void MEMCOMISSAO(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    QVariantList p{ctx.DtFim};
    // A commission link with a null CODIGO brings in the whole commission, while a filled one
    // brings in just that member. The LEFT JOIN on DESFOR keeps members who have no person record,
    // and a CPF found in two person records gives two rows. The order is commission, member code,
    // person code.
    const QString sql =
        q("SELECT DISTINCT cf.CODTIP, cf.ESTRANGEIRO, cf.CODIF, b.CODCOMISS, EXTRACT(YEAR FROM b.DATA), b.DATA, b.TIPO, a.CPF, a.CARGO, "
          "a.CARGO_ENTIDADE, b.PORTARIA, cf.NOME, a.CARGOTP, a.CODIGO FROM MEMBROS a JOIN COMISSAO b ON b.CODCOMISS = a.CODCOMISS "
          "JOIN LICITCOMISS d ON d.CODCOMISS = b.CODCOMISS AND (d.CODIGO IS NULL OR d.CODIGO = a.CODIGO) "
          "JOIN CADLIC c ON c.NUMLIC = d.NUMLIC JOIN CADLICITACAO z ON z.NUMLIC = c.NUMLIC LEFT JOIN DESFOR cf ON cf.INSMF = a.CPF "
          "WHERE b.DATA <= ? AND ") +
        condicoes(ctx, "356", p) + q(" ORDER BY 4, 14, 3");
    // One output row waiting for the sort, with its document type as the sort key and the errors
    // that must travel with it.
    struct Linha {
        RegistroLC reg;
        QString tipoDoc;
        QList<std::pair<QStringList, QString>> erros; // (code, solution, message), id
    };
    QList<Linha> linhas;
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        Linha l;
        // A null CODIF means the LEFT JOIN found no person for this CPF. tipoDocumentoLC is told
        // so, because the null type columns alone would not tell a missing person from an
        // incomplete one.
        const bool existe = !r.value(2).isNull();
        l.tipoDoc = tipoDocumentoLC(r.value(0), r.value(1), existe);
        const QString codif = t(r, 2), nr = t(r, 3), cpf = t(r, 7), cargo = t(r, 8), cargoEnt = t(r, 9), portaria = t(r, 10), nome = t(r, 11);
        // The last 4 characters are the year, and the one before them is dropped as the separator,
        // whatever it is: 123/2021 gives number 123 and year 2021. At 5 characters or fewer there
        // is no room for a number, so /2021 leaves it empty and raises MCS10.
        const QString anoAto = portaria.right(4), nrAto = portaria.size() > 5 ? portaria.left(portaria.size() - 5) : QString();
        const QString tpCargo = tipoCargo(t(r, 12)), tpAtrib = tipoAtribuicao(cargo);
        l.reg.define(QStringLiteral("NR_COMISSAO"), nr)
            .define(QStringLiteral("ANO_COMISSAO"), t(r, 4))
            .define(QStringLiteral("TP_COMISSAO"), t(r, 6))
            .define(QStringLiteral("TP_DOCUMENTO_MEMBRO"), l.tipoDoc)
            .define(QStringLiteral("NR_DOCUMENTO_MEMBRO"), cpf)
            .define(QStringLiteral("DS_CARGO"), cargo)
            .define(QStringLiteral("TP_CARGO"), tpCargo)
            .define(QStringLiteral("TP_ATRIBUICAO"), tpAtrib)
            .define(QStringLiteral("DT_DESIGNACAO"), t(r, 5))
            .define(QStringLiteral("NR_ATO_DESIGNACAO"), nrAto)
            .define(QStringLiteral("ANO_ATO_DESIGNACAO"), anoAto);
        const QString idPessoa = q("FORNECEDOR: ") + codif + q(", NOME: ") + nome;
        const QString idMembro = q("COMISSÃO: ") + nr + q(", FUNÇÃO: ") + cargo + q(", CARGO:") + cargoEnt + q(", NOME:") + nome;
        // Stores a failure in the current row instead of reporting it at once. It holds l by
        // reference, so it must be used before l is copied into linhas.
        auto add = [&](bool falha, const char *cod, const QString &sol, const char *msg, const QString &id) {
            if (falha) l.erros.push_back({{q(cod), sol, q(msg)}, id});
        };
        add(vazio(l.tipoDoc), "MCS04", solucaoFornecedor,
            "Tipo de Documento do Membro da comissão não Informado. [Valores Válidos: E(Estrangeiro), F(CPF), J(CNPJ), P(Identificador Provisório)].",
            idPessoa);
        add(vazio(cpf), "MCS05", solucaoFornecedor, "Número de Documento do Membro da comissão não Informado.", idPessoa);
        add(vazio(cargo), "MCS06", q("INFORME O CARGO DO MEMBRO DA COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao,
            "Cargo do membro da comissão nâo informado.", idMembro);
        add(vazio(tpCargo), "MCS07", q("INFORME O TIPO DE CARGO DO MEMBRO DA COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao,
            "Tipo de cargo do membro da comissão nâo informado. [Valores Válidos: A(Agente Político), C(Comissionado), E(Efetivo), O(Outros), "
            "P(Empregado Público), T(Empregado Temporário)]",
            idMembro);
        add(vazio(tpAtrib), "MCS08", q("INFORME O TIPO DE ATRIBUIÇÃO DO MEMBRO DA COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao,
            "Tipo de Atribuição do membro da comissão nâo informado. [Valores Válidos:  A(Equipe de Apoio), D(Servidor Designado), G(Pregoeiro), "
            "L(Leiloeiro), M(Membro/Suplente), P(Presidente), S(Secretário), C(Agente de Contratação)]",
            idMembro);
        add(vazio(t(r, 5)), "MCS09", q("INFORME A DATA DE DESIGNAÇÃO DO MEMBRO DA COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao,
            "Data de Designação do membro da comissão nâo informado.", idMembro);
        add(vazio(nrAto), "MCS10", q("INFORME O NÚMERO DO ATO DE DESIGNAÇÃO DO MEMBRO DA COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao,
            "Nr. do Ato de Designação do membro da comissão nâo informado.", idMembro);
        add(vazio(anoAto), "MCS11", q("INFORME O ANO DO ATO DE DESIGNAÇÃO DO MEMBRO DA COMISSÃO QUE ESTÁ SENDO GERADA.") + fimComissao,
            "Ano do Ato de Designação do membro da comissão nâo informado.", idMembro);
        linhas << l;
    }
    // Ordered by the member's document type (the rule is worked out here, not in the query).
    std::stable_sort(linhas.begin(), linhas.end(), [](const Linha &a, const Linha &b) { return a.tipoDoc < b.tipoDoc; });
    for (const Linha &l : linhas) {
        // Positions 0, 1 and 2 are the code, the solution and the message, in the order in which
        // add stored them.
        for (const auto &[er, id] : l.erros) e.erro(er[0], er[1], er[2], id);
        e.adiciona(l.reg);
    }
}

// ------------------------------------------------------------------------ LICITACAO

// The legal basis code of a stored label.
QString codigoFundamentacao(const QString &rotulo)
{
    // Built on the first call and kept, as the function runs for each tender row.
    static const QStringList codigos = [] {
        QStringList l = QString::fromLatin1(
                            "14284A34 A24I A24II A24III A24IV A24V A24VII A24VIII A24X A24XI A24XII A24XIII A24XXIV A24XVI A24XVII A24XXIII "
                            "A24XX A24XXI A24XXII A24XXVI A24XXVII A24XXX A24XXXIV A28I A28II A30 A75I A75II A75IIIA A75IIIB A75IVB A75IVA "
                            "A75IVE A75IVJ A75IVK A75IVL A75IVM A75IX A75P7 A75VII A75VIII A75XI A75XIII A75XIV A75XV A75XVI A75XVII A75XVIII "
                            "LF13019 A25CAPT A25I A25II A25III A30I A30CAPT A31 13303A31P4 13303A63III A74CAPT A74I A74II A74IV A74V A79I "
                            "A79II A79III 11947A14P1 11947A21 1221A2I 1221A2II 1221A2IV 14981A2I 14981A2II 14981A2IV")
                            .split(u' ');
        const QStringList romanos{QStringLiteral("I"),    QStringLiteral("II"),   QStringLiteral("III"),  QStringLiteral("IV"),
                                  QStringLiteral("V"),    QStringLiteral("VI"),   QStringLiteral("VII"),  QStringLiteral("VIII"),
                                  QStringLiteral("IX"),   QStringLiteral("X"),    QStringLiteral("XI"),   QStringLiteral("XII"),
                                  QStringLiteral("XIII"), QStringLiteral("XIV"),  QStringLiteral("XV"),   QStringLiteral("XVI"),
                                  QStringLiteral("XVII"), QStringLiteral("XVIII")};
        // Adds the regular series by rule instead of by hand: A29I to A29XVIII here, then letters
        // up to and including the given last one, so A76I with G yields the seven codes A76IA to
        // A76IG.
        for (const QString &r : romanos) l << QStringLiteral("A29") + r;
        const auto letras = [&](const QString &base, char ultima) {
            for (char c = 'A'; c <= ultima; ++c) l << base + QChar::fromLatin1(c);
        };
        letras(QStringLiteral("A76I"), 'G');
        letras(QStringLiteral("A76II"), 'F');
        letras(QStringLiteral("A30II"), 'G');
        letras(QStringLiteral("A74III"), 'H');
        return l;
    }();
    // None of these labels has a listed code before a parenthesis, so the general rule below would
    // return empty for them. OUT, OUTC and OUTD are markers which LICITACAO expands into article,
    // item and law. Three tests look at the beginning of the label, while the other two need it
    // whole.
    if (rotulo.startsWith(q("14628A4\tArt. 4º da Lei 14.628/23)"))) return QStringLiteral("14628A4");
    if (rotulo.startsWith(q("Lei Complementar nº 195/2022"))) return QStringLiteral("OUT");
    if (rotulo.startsWith(QStringLiteral("A17II("))) return QStringLiteral("OUTD");
    if (rotulo == q("Lei 13.979/2020(Art. 4º)")) return QStringLiteral("OUTD");
    if (rotulo == q("Chamada Publica - Lei Federal 11.947/2009")) return QStringLiteral("OUTC");
    const qsizetype par = rotulo.indexOf(u'(');
    // The part before the parenthesis must equal a listed code, not merely begin like one: A24IV(
    // gives A24IV, while A24VI( gives nothing because that code is not listed. A parenthesis at
    // position 0, or none at all, also falls through to the empty result.
    if (par > 0 && codigos.contains(rotulo.left(par))) return rotulo.left(par);
    return {};
}

// Judgement level: "L", "G" or "I".
// `semLote`: the tender has an item outside every lot.
QString nivelJulgamento(bool semLote, const QString &discr7, const QString &tabelaRef)
{
    // A tender whose DISCR7 lacks GLOBAL is judged by item, and the reference table flag S forces
    // the same result on a global one.
    if (!discr7.toUpper().contains(QStringLiteral("GLOBAL")) || tabelaRef.trimmed() == u"S") return QStringLiteral("I");
    // One item without a lot is enough for G. With none the answer is L, which also covers a
    // tender that has no items.
    return semLote ? QStringLiteral("G") : QStringLiteral("L");
}

// Tells whether the trimmed, upper case value is a whole element of a comma separated list. Just
// the value is converted, so the lists must be written in capitals and without blanks around the
// commas.
bool umDe(const QString &v, const char *lista) { return QString::fromLatin1(lista).split(u',').contains(v.trimmed().toUpper()); }

// Shortest form of a value with up to 4 decimals and a decimal comma: 2.5000 becomes 2,5 and
// 10.0000 becomes 10.
QString formaCurta(Currency v)
{
    QString s = v.toString(4);
    while (s.contains(u'.') && s.endsWith(u'0')) s.chop(1);
    // The loop stops at the point, which protects the zeros of the whole part: 10.0000 is down to
    // 10. here and loses just the point.
    if (s.endsWith(u'.')) s.chop(1);
    return s.replace(u'.', u',');
}

// Writes the tender rows. Latest events, winners and items without a lot are loaded into memory
// first, so the main loop needs no query per tender.
void LICITACAO(EscritaLC &e)
{
    // Not const as in the other writers here, because the loop records each reported tender in the
    // shared context.
    ContextoLC &ctx = e.ctx;
    QVariantList p;
    // The commission comes through LEFT JOINs, so a tender without one still gives a row and a
    // tender linked to two commissions gives two. CADLIC is named a here, hence the alias passed
    // to condicoes. The order is TIPOOBJETO_TCE, year, number, commission and register key.
    const QString sql =
        q("SELECT DISTINCT a.NUMLIC, a.NUMPRO, a.ANOMOD, a.PROCLIC, a.DISCR, a.DISCR7, a.TIPOOBJETO_TCE, a.VALOR, a.VALOR1, a.DTREAL, "
          "a.DTHOM, a.DTADJ, a.DTENV, a.MICROEMPRESA, a.DT_ATA_ORGAO_CARONA, a.ANO_ORGAO_CARONA, a.PROCLIC_ORGAO_CARONA, "
          "a.CONTROLE_ATA_ORGAO_CARONA, a.DTAUTORIZA_CARONA_RP, og.AUDESP_NUMERO, og.NOMEFOR, a.ORCAMENTO_SIGILOSO, a.ARTIGO_INCISO, "
          "a.EXECUCAO_OBRA, a.GARANTIA_PERC_VALOR_TCE, COALESCE(a.MULT_ENTIDADE, 'N'), COALESCE(a.PERMITE_SUBCONTRATACAOTCE, 'N'), "
          "a.MODO_DISPUTA_TCE, a.PRE_QUALIFICACAO_TCE, a.FLG_TABELA_REF, co.CODCOMISS, EXTRACT(YEAR FROM co.DATA), co.TIPO, z.NLICITACAO "
          "FROM CADLIC a JOIN CADLICITACAO z ON z.NUMLIC = a.NUMLIC "
          "LEFT JOIN LICITCOMISS lc ON lc.NUMLIC = a.NUMLIC LEFT JOIN COMISSAO co ON co.CODCOMISS = lc.CODCOMISS "
          "LEFT JOIN DESFOR og ON og.CODIF = a.CODIF_ORGAO_CARONA WHERE ") +
        condicoes(ctx, "123456", p, QStringLiteral("a")) + q(" ORDER BY 7, 3, 2, 31, 34");
    // The latest event, the winner and the items outside every lot of the entity's tenders, each
    // read once for the file (not once a tender).
    const QString daEntidade = q("JOIN CADLIC cl ON cl.NUMLIC = %1.NUMLIC AND ") + ctx.filtro(QStringLiteral("cl"));
    // Keyed by CADLICITACAO.NLICITACAO, which VOLMA_EVENTO stores in its NUMLIC column. The two
    // collections below use CADLIC.NUMLIC instead, so a key of one must not be looked up in the
    // other.
    QHash<qlonglong, std::pair<QString, QString>> ultimoEvento; // register key -> phase, event
    {
        // Ascending, the last row of a tender is the latest (as the first row in descending order).
        QSqlQuery u = e.conexao.executa(q("SELECT NUMLIC, TIPO_FASE, TIPO_EVENTO FROM VOLMA_EVENTO WHERE TIPO = 'L' AND NUMLIC IS NOT NULL "
                                          "AND DT_EVENTO <= ? ORDER BY NUMLIC, DT_EVENTO, SQ_EVENTO"),
                                        {ctx.DtFim});
        while (proxima(u)) ultimoEvento.insert(u.value(0).toLongLong(), {codigoEventoLC(u.value(1)), codigoEventoLC(u.value(2))});
    }
    QHash<int, std::pair<QString, QString>> vencedores; // NUMLIC -> document type, number
    {
        // The final result with SUBEM 1 of the lowest CODIF.
        QSqlQuery v = e.conexao.executa(q("SELECT f.NUMLIC, d.CODTIP, d.ESTRANGEIRO, d.AUDESP_NUMERO FROM CADPRO_FINAL f JOIN DESFOR d ON d.CODIF = f.CODIF ") +
                                        daEntidade.arg(QStringLiteral("f")) + q(" WHERE f.SUBEM = 1 ORDER BY f.NUMLIC, f.CODIF"));
        // Here the first row has to win, the reverse of the event map, so a tender already present
        // is left alone. With CODIF ascending, that keeps the lowest one.
        while (proxima(v))
            if (!vencedores.contains(v.value(0).toInt()))
                vencedores.insert(v.value(0).toInt(), {tipoDocumentoLC(v.value(1), v.value(2)), texto(v.value(3))});
    }
    QSet<int> comItemSemLote;
    {
        QSqlQuery s = e.conexao.executa(q("SELECT DISTINCT i.NUMLIC FROM CADPROLIC i ") + daEntidade.arg(QStringLiteral("i")) + q(" WHERE i.LOTELIC IS NULL"));
        while (proxima(s)) comItemSemLote.insert(s.value(0).toInt());
    }
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        const QVariant numlic = r.value(0);
        // The three codes are cut by position, with one separator character between them:
        // CNC-MPR-OSE gives CNC, MPR and OSE. A shorter text gives empty parts rather than an
        // error.
        const QString tipoObj = t(r, 6), mod = tipoObj.mid(0, 3), tpLic = tipoObj.mid(4, 3), tpObj = tipoObj.mid(8, 3);
        const QString proclic = t(r, 3), nr = t(r, 1), ano = t(r, 2);
        const bool rpo = mod.trimmed() == u"RPO";

        // The latest event up to the end date.
        QString fase = QStringLiteral("INT"), evento = QStringLiteral("XXX");
        // Column 33 is NLICITACAO, the key of the event map. A null one would turn into 0 in
        // toLongLong, so it is not looked up.
        if (!r.value(33).isNull()) {
            const auto ult = ultimoEvento.constFind(r.value(33).toLongLong());
            if (ult != ultimoEvento.cend()) std::tie(fase, evento) = ult.value();
        }
        // The winner: final result with SUBEM 1, lowest CODIF.
        QString tpForn, nrForn;
        // Without a final result both texts stay empty, and so do the contractor and winner fields
        // built from them.
        if (const auto venc = vencedores.constFind(numlic.toInt()); venc != vencedores.cend()) std::tie(tpForn, nrForn) = venc.value();
        const QString nivel = nivelJulgamento(comItemSemLote.contains(numlic.toInt()), t(r, 5), t(r, 29));
        const QString artigo = t(r, 22), fund = codigoFundamentacao(artigo);

        // Stays empty for a modality found in none of the three tests.
        QString classe;
        if (ocorreEm(mod, QStringLiteral("CNC,PRD,PRI,PDE,PRE,PRP,RDC,RDE,ESE,EST,CCP,CCE,PCE,PCP,CNS,CNV,LEE,LEI,TMP"))) classe = QStringLiteral("N");
        else if (rpo) classe = QStringLiteral("R");
        else if (ocorreEm(mod, QStringLiteral("CPC,CHP,CPP,MAI,RIN"))) classe = QStringLiteral("O");

        const char *listaMicro = "CCE,CCP,PCE,PCP,RIN,CNC,CNV,PRE,PRP,RDC,CHP,RDE,EST,ESE,TMP";
        // 0 gives N and 1 gives L; the rest, an empty column included, gives T. The record uses it
        // just for tenders at level G whose modality is in listaMicro.
        const QString micro = [&] {
            const QString m = t(r, 13).trimmed();
            return m == u"0" ? QStringLiteral("N") : m == u"1" ? QStringLiteral("L") : QStringLiteral("T");
        }();

        // Filled at level G alone; by lot or by item the field stays empty. An event outside those
        // tested also leaves it empty.
        QString resultado;
        if (nivel == u"G") {
            if (evento == u"REO") resultado = QStringLiteral("R");
            else if (evento == u"EFC" || evento == u"EFH") resultado = QStringLiteral("F");
            else if (evento == u"EFI") resultado = QStringLiteral("D");
            else if (evento == u"AND" || evento == u"ANO" || evento == u"ENC") resultado = QStringLiteral("A");
        }

        QString art, inc, lei;
        // Expands the three markers of codigoFundamentacao. An ordinary code such as A24IV leaves
        // article, item and law empty.
        const QString f = TiraEspacos(fund);
        if (f == u"OUT") art = QStringLiteral("195"), inc = QStringLiteral("LEI 195/22"), lei = QStringLiteral("LEI 195/22");
        else if (f == u"OUTC") art = QStringLiteral("14"), inc = QStringLiteral("1"), lei = QStringLiteral("11947/09");
        else if (f == u"OUTD") {
            // OUTD stands for two labels, so the stored text is examined again: one starting with
            // A17II is the Lei 8.666 case, and the other is the Lei 13.979 one.
            if (TiraEspacos(artigo).left(5) == u"A17II") art = QStringLiteral("17"), inc = QStringLiteral("2"), lei = QStringLiteral("Lei8.666");
            else art = QStringLiteral("4"), inc = QStringLiteral("0"), lei = QStringLiteral("Lei13.979");
        }

        // DTENV counts as the accreditation date in these two modalities alone. The record repeats
        // it as both start and end.
        const QString cred = ocorreEm(mod, QStringLiteral("CPC,CNS")) && !vazio(t(r, 12)) ? t(r, 12) : QString();

        // S in the column wins whatever the modality. Otherwise N is given just for the listed
        // pairs of modality and type, and the rest stay empty: PRE with MPR gives N, PRE with TPR
        // gives nothing.
        QString sigiloso;
        if (t(r, 21).trimmed() == u"S") sigiloso = QStringLiteral("S");
        else if ((ocorreEm(mod, QStringLiteral("RDC,RDE,EST,ESE")) && ocorreEm(tpLic, QStringLiteral("MPR,TPR,MOP"))) ||
                 (ocorreEm(mod, QStringLiteral("CCP,CCE")) && ocorreEm(tpLic, QStringLiteral("MPR,TPR"))) ||
                 (ocorreEm(mod, QStringLiteral("PRP,PRE,PDE,PCP,PCE")) && ocorreEm(tpLic, QStringLiteral("MPR"))))
            sigiloso = QStringLiteral("N");

        // The approved total is given for a tender judged as a whole whose latest phase is ADH.
        // For the modalities excluded here, and at the other levels, it stays empty.
        QString homologado;
        if (nivel == u"G" && fase == u"ADH" && !ocorreEm(mod, QStringLiteral("PRD,PRI,RPO,CPC,MAI")))
            homologado = FormataValor(valorMoeda(r.value(8)), 2);

        // Works regime.
        QString regime;
        const QString modU = mod.trimmed().toUpper();
        if ((tpObj.trimmed() == u"OSE" || tpObj.trimmed() == u"OUS") && modU != u"CNS" && modU != u"MAI") {
            // The first letter of EXECUCAO_OBRA is the candidate regime, and each letter has its
            // own list of modalities. G with PRE is accepted; C with PRE is not, and the field
            // stays empty.
            const QString letra = t(r, 23).trimmed().toUpper().left(1);
            const char *lista = letra == u"C"                                                                 ? "ESE,EST,RDE,RDC"
                                : (letra == u"G" || letra == u"I" || letra == u"T" || letra == u"U")          ? "CPP,CHP,CPC,CNC,CNV,ESE,EST,LEE,LEI,PRE,PRP,PRD,PDE,PRI,RDE,RDC,RPO,RIN,TMP"
                                : letra == u"S"                                                               ? "ESE,EST"
                                                                                                              : nullptr;
            // lista is null for an unknown or empty letter, and must be tested first because umDe
            // would build a text from it.
            if (lista && umDe(modU, lista)) regime = letra;
        }
        QString garantia;
        if (tpObj.trimmed() == u"OSE" && regime == u"C" && umDe(modU, "RDC,RDE,EST,ESE")) {
            // The stored text may use a decimal comma, which is changed to a point for parsing. A
            // text that cannot be parsed counts as a default Currency instead of stopping the row.
            // For example, 5,00 is reduced by formaCurta to 5, and the result is cut to 6
            // characters.
            const auto v = Currency::parse(t(r, 24).trimmed().replace(u',', u'.'));
            garantia = formaCurta(v ? *v : Currency()).left(6);
        }

        // The process number and year are cut from PROCLIC by position: 000123/21 gives 000123 and
        // 21. Fields that do not apply to the modality are passed as empty texts, and a null VALOR
        // stays empty instead of becoming zero.
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), nr)
            .define(QStringLiteral("ANO_LICITACAO"), ano)
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), mod)
            .define(QStringLiteral("CODCOMISS"), t(r, 30))
            .define(QStringLiteral("ANO_COMISSAO"), t(r, 31))
            .define(QStringLiteral("TIPO"), t(r, 32))
            .define(QStringLiteral("NR_PROCESSO"), proclic.mid(0, 6))
            .define(QStringLiteral("ANO_PROCESSO"), proclic.mid(7, 2))
            .define(QStringLiteral("TP_OBJETO"), tpObj)
            .define(QStringLiteral("FASE"), fase)
            .define(QStringLiteral("TP_LICITACAO"), tpLic)
            .define(QStringLiteral("TP_NIVEL_JULGAMENTO"), nivel)
            .define(QStringLiteral("DT_AUTORIZACAO_ADESAO"), rpo ? t(r, 18) : QString())
            .define(QStringLiteral("TP_CARACTERISTICA_OBJETO"), nivel == u"G" ? QStringLiteral("LU") : QStringLiteral("LT"))
            .define(QStringLiteral("CLASSE_MODALIDADE"), classe)
            .define(QStringLiteral("REGIME_OBRA"), regime)
            .define(QStringLiteral("BL_PERMITE_SUBCONTRATACAO"),
                    ocorreEm(mod, QStringLiteral("CHP,CNC,CNV,CPC,CPP,ESE,EST,CCP,CCE,PCE,PCP,PDE,PRE,PRP,RDC,RDE,RIN,TMP,PDE")) ? t(r, 26) : QString())
            .define(QStringLiteral("BENEFICIO_MICRO_EPP"), nivel == u"G" && umDe(mod, listaMicro) ? micro : QString())
            .define(QStringLiteral("TP_ADESAO"), rpo ? QStringLiteral("A") : QString())
            .define(QStringLiteral("NR_LICITACAO_ORIGINAL"), rpo ? t(r, 16) : QString())
            .define(QStringLiteral("ANO_LICITACAO_ORIGINAL"), rpo ? t(r, 15) : QString())
            .define(QStringLiteral("NR_ATA_REGISTRO_PRECO"), rpo ? t(r, 17) : QString())
            .define(QStringLiteral("DT_ATA_REGISTRO_PRECO"), rpo ? t(r, 14) : QString())
            .define(QStringLiteral("PERC_GARANTIA"), garantia)
            .define(QStringLiteral("TP_DISPUTA"), t(r, 27))
            .define(QStringLiteral("TP_PREQUALIFICACAO"), t(r, 28))
            .define(QStringLiteral("RESULTADO_GLOBAL"), resultado)
            .define(QStringLiteral("CNPJ_ORGAO_GERENCIADOR"), rpo ? t(r, 19) : QString())
            .define(QStringLiteral("NM_ORGAO_GERENCIADOR"), rpo ? t(r, 20) : QString())
            .define(QStringLiteral("DESCRICAO"), t(r, 4).left(500))
            .define(QStringLiteral("CD_TIPO_FUNDAMENTACAO"), ocorreEm(mod, QStringLiteral("PRD,PRI,CHP,PDE,CPP")) ? fund : QString())
            .define(QStringLiteral("ARTIGO_LEGAL"), art)
            .define(QStringLiteral("INCISO_LEGAL"), inc)
            .define(QStringLiteral("LEI"), lei)
            .define(QStringLiteral("INICIO_CREDENCIAMENTO"), cred)
            .define(QStringLiteral("FIM_CREDENCIAMENTO"), cred)
            .define(QStringLiteral("VALOR"), r.value(7).isNull() ? QString() : valorMoeda(r.value(7)).toString(2))
            .define(QStringLiteral("ORCAMENTO_SIGILOSO"), sigiloso)
            .define(QStringLiteral("DT_ABERTURA"), t(r, 9))
            .define(QStringLiteral("DTHOM"), t(r, 10))
            .define(QStringLiteral("DTADJ"), t(r, 11))
            .define(QStringLiteral("TP_DOCUMENTO_CONTRATADO"), ocorreEm(mod, QStringLiteral("PRD,PRI,RPO")) ? tpForn : QString())
            .define(QStringLiteral("NR_DOCUMENTO_CONTRATADO"), ocorreEm(mod, QStringLiteral("PRD,PRI,RPO")) ? nrForn : QString())
            .define(QStringLiteral("TP_DOCUMENTO_ADJUDICADO"), ocorreEm(fase, QStringLiteral("ADH")) ? tpForn : QString())
            .define(QStringLiteral("NR_DOCUMENTO_ADJUDICADO"), ocorreEm(fase, QStringLiteral("ADH")) ? nrForn : QString())
            .define(QStringLiteral("VL_HOMOLOGADO"), homologado)
            .define(QStringLiteral("MULTI_ENTIDADE"), rpo && t(r, 25).trimmed() == u"S" ? QStringLiteral("S") : QStringLiteral("N"));

        // The number is missing here, so the message carries a fixed mark, while LIC02 below can
        // still name the tender by its PROCLIC.
        if (vazio(nr))
            e.erro(q("LIC01"), q("ENTRE EM CONTATO COM O SUPORTE DO SISTEMA POIS O NÚMERO DA LICITAÇÃO NÃO PODE ESTAR VAZIO."),
                   q("Número da Licitação não informado."), q("LICITAÇÃO: [vazio]"));
        if (vazio(ano))
            e.erro(q("LIC02"), q("ENTRE EM CONTATO COM O SUPORTE DO SISTEMA POIS O ANO DA LICITAÇÃO NÃO PODE ESTAR VAZIO."),
                   q("Ano da Licitação não informado."), q("LICITAÇÃO: ") + proclic);
        e.adiciona(reg);
        // Leaves the CADLIC key of the reported tender in the context, which outlives this call.
        // Being a set, it takes a tender that came once per commission without duplicates.
        ctx.licitacoesInformadas.insert(numlic.toInt());
    }
}

// ------------------------------------------------------------------------ LICITANTE

void LICITANTE(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    QVariantList p{ctx.DtFim};
    // Starts from the items and collapses them with DISTINCT. The lot is one of the columns, so a
    // bidder comes once per lot of the tender. A bidder whose code appears as CODIF_ALT on another
    // bidder of the same tender is left out. The last column is 1 if a proposal with status C or
    // null exists, otherwise null.
    const QString sql =
        q("SELECT DISTINCT c.CODTIP, c.ESTRANGEIRO, c.INSMF, b.NUMPRO, b.ANOMOD, b.PROCLIC, b.TIPOOBJETO_TCE, c.CODIF, c.NOME, "
          "a.IDENTIFIC, a.STATUS, a.HABILITADO, a.INABILITADO, a.TIPO_EMPRESA, a.USA_PREFERENCIA, b.DISCR7, lo.LOTELIC, "
          "(SELECT FIRST 1 1 FROM CADPRO_PROPOSTA pp WHERE pp.FK_PROLICS = a.PK_PROLICS AND COALESCE(pp.STATUS, 'C') = 'C') "
          "FROM CADPROLIC i JOIN CADPROLIC_DETALHE dt ON dt.NUMLIC = i.NUMLIC AND dt.ITEM_CADPROLIC = i.ITEM "
          "JOIN CADLIC b ON b.NUMLIC = i.NUMLIC JOIN CADLICITACAO z ON z.NUMLIC = b.NUMLIC "
          "JOIN CADLIC_SESSAO se ON se.NUMLIC = b.NUMLIC AND se.SESSAO = (SELECT MAX(s2.SESSAO) FROM CADLIC_SESSAO s2 WHERE s2.NUMLIC = b.NUMLIC) "
          "JOIN CADPRO_STATUS st ON st.NUMLIC = b.NUMLIC AND st.ITEMP = i.ITEM "
          "AND st.SESSAO = (SELECT MAX(s3.SESSAO) FROM CADPRO_STATUS s3 WHERE s3.NUMLIC = b.NUMLIC) "
          "JOIN CADEST pe ON pe.CADPRO = i.CADPRO "
          "LEFT JOIN CADLOTELIC lo ON lo.NUMLIC = i.NUMLIC AND lo.LOTELIC = i.LOTELIC "
          "LEFT JOIN VCADORC vo ON vo.ID_CADORC = dt.ID_CADORC AND vo.ITEM = dt.ITEMORC AND vo.VAUN1 > 0 AND vo.CODIF = vo.GANHOU "
          "LEFT JOIN PROLICS a ON a.NUMLIC = b.NUMLIC AND NOT EXISTS (SELECT 1 FROM PROLICS a2 WHERE a2.NUMLIC = a.NUMLIC AND a2.CODIF_ALT = a.CODIF) "
          "LEFT JOIN DESFOR c ON c.CODIF = COALESCE(a.CODIF, vo.CODIF) "
          "WHERE b.DTREAL <= ? AND ") +
        condicoes(ctx, "23456", p, QStringLiteral("b")) + q(" ORDER BY 7, 5, 4, 8, 17");
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        const QString mod = t(r, 6).mid(0, 3);
        if (ocorreEm(mod, QStringLiteral("PRD,PRI,RPO"))) continue;
        // False when neither a bidder nor a winning quotation supplied a person. The row is still
        // written, and its empty document number is reported as LCE05.
        const bool existe = !r.value(7).isNull();
        const QString tpDoc = tipoDocumentoLC(r.value(0), r.value(1), existe), nrDoc = t(r, 2), codif = t(r, 7), nome = t(r, 8);
        const bool cnv = mod.trimmed() == u"CNV";
        // Applies to CNV alone. An unknown identification text leaves it empty and raises LCE08,
        // while in other modalities an empty value is normal.
        QString condicao;
        if (cnv) {
            const QString ident = t(r, 9).trimmed().toUpper();
            if (ident == q("CONVIDADO E PARTICIPANTE")) condicao = QStringLiteral("CEP");
            else if (ident == q("CONVIDADO E NÃO PARTICIPANTE")) condicao = QStringLiteral("CNP");
            else if (ident == q("NÃO CONVIDADO E PARTICIPANTE")) condicao = QStringLiteral("NCP");
        }
        QString habilitacao;
        // Qualification is worked out just for those who have a counted proposal; for the others
        // it stays empty.
        if (r.value(17).isValid() && !r.value(17).isNull()) {
            const QString status = t(r, 10).trimmed();
            // A null HABILITADO counts as S and a null INABILITADO as N, so a bidder with status A
            // and both columns null comes out as H. Status A with INABILITADO S gives I, even if
            // HABILITADO says S. A status other than A is passed on as it is.
            const QString hab = r.value(11).isNull() ? QStringLiteral("S") : t(r, 11).trimmed();
            const QString inab = r.value(12).isNull() ? QStringLiteral("N") : t(r, 12).trimmed();
            if (status == u"A" && hab == u"S" && inab == u"N") habilitacao = QStringLiteral("H");
            else if (status == u"A" && (hab == u"N" || inab == u"S")) habilitacao = QStringLiteral("I");
            else habilitacao = status;
        }
        const bool global = t(r, 15).toUpper().contains(QStringLiteral("GLOBAL"));
        // Decided by the lot of this row, not for the whole tender as in nivelJulgamento, and
        // without looking at the reference table flag. A global tender is L on a row with a lot
        // and G on one without.
        const QString nivel = global && !r.value(16).isNull() ? QStringLiteral("L") : global ? QStringLiteral("G") : QStringLiteral("I");
        QString resultado;
        // For CNV the qualification goes out unchanged, so N stays N; in the other modalities N
        // becomes I. Rows at lot or item level leave the field empty.
        if (nivel == u"G") resultado = cnv ? habilitacao.trimmed() : (habilitacao.trimmed() == u"N" ? QStringLiteral("I") : habilitacao.trimmed());
        // The benefit needs both a small company type and the preference actually used. It is
        // written just for the modalities listed in the record below.
        const QString micro = umDe(t(r, 13), "EPP,ME,MEI") && t(r, 14).trimmed() == u"S" ? QStringLiteral("S") : QStringLiteral("N");

        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), t(r, 3))
            .define(QStringLiteral("ANO_LICITACAO"), t(r, 4))
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), mod)
            .define(QStringLiteral("TP_DOCUMENTO_LICITANTE"), tpDoc)
            .define(QStringLiteral("NR_DOCUMENTO_LICITANTE"), nrDoc)
            .define(QStringLiteral("TP_CONDICAO"), condicao)
            .define(QStringLiteral("RESULTADO_HABILITACAO"), resultado)
            .define(QStringLiteral("BL_BENEFICIO_MICRO_EPP"), umDe(mod, "CCE,CCP,PCE,PCP,RIN,CNC,CNV,PRE,PRP,RDC,CHP,RDE,EST,ESE,TMP") ? micro : QString());

        const QString id = q("FORNECEDOR: ") + codif + q(", NOME: ") + nome;
        if (vazio(tpDoc))
            e.erro(q("LCE04"), solucaoFornecedor,
                   q("Tipo de Documento do Licitante não Informado. [Valores Válidos: E(Estrangeiro), F(CPF), J(CNPJ), P(Identificador Provisório)]."), id);
        if (vazio(nrDoc)) e.erro(q("LCE05"), solucaoFornecedor, q("Número de Documento do Licitante não Informado."), id);
        if (cnv && vazio(condicao))
            e.erro(q("LCE08"),
                   q("INFORME NO MODULO COMPRAS MENU 04.LICITAÇÕES > 04.04.FASES DA LICITAÇÃO > 04.04.15.PROPONENTE / CREDENCIAMENTO > ABA: "
                     "2.DADOS ADICIONAIS, INFORME O CAMPO IDENTIFICAÇÃO PROPONENTE / FORNECEDOR (CONVITE)."),
                   q("Tipo de Condição do licitante não Informado."), q("LICITAÇÃO: ") + t(r, 5) + q(", PROPONENTE: ") + codif + q(", NOME: ") + nome);
        e.adiciona(reg);
    }
}

// ------------------------------------------------------------------------ DOTACAO_LIC

void DOTACAO_LIC(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    // A setting for the whole file, read once. F takes the resource code from FONCODIGO; with
    // other values it is built from the VINGRUPO and VINCODIGO columns.
    const QString siapc =
        TiraEspacos(texto(e.conexao.escalar(q("SELECT FIRST 1 COALESCE(SIAPC, 'X') FROM VOLMA_PARAM WHERE TIPO = 'C' ORDER BY RDB$DB_KEY"))));
    const bool ficha = siapc == u"F";
    // Shared by the three selects, which must return the same columns for UNION. Joining texts
    // with a null gives null in SQL, so each part of the expense code is coalesced: a missing
    // ELEMENTO shortens the code instead of erasing it. The text ends in an open AND that
    // condicoes completes.
    const QString colunas =
        q("SELECT DISTINCT l.NUMPRO, l.ANOMOD, l.PROCLIC, fi.PROJATIV, fi.FONCODIGO, fi.VINGRUPO, fi.VINCODIGO, "
          "COALESCE(fi.CATEGORIA, '') || COALESCE(fi.GRUPO, '') || COALESCE(fi.MODALIDADE, '') || COALESCE(i.ELEMENTO, ''), "
          "l.TIPOOBJETO_TCE FROM CADPROLIC i JOIN DESDIS fi ON fi.FICHA = i.FICHA AND fi.CATEGORIA IS NOT NULL "
          "JOIN CADLIC l ON l.NUMLIC = i.NUMLIC JOIN CADLICITACAO z ON z.NUMLIC = l.NUMLIC "
          "JOIN CADPRO_STATUS st ON st.NUMLIC = l.NUMLIC AND st.SESSAO = (SELECT MAX(s.SESSAO) FROM CADLIC_SESSAO s WHERE s.NUMLIC = l.NUMLIC) "
          "WHERE l.DTREAL <= ? AND ");
    QVariantList p;
    QString sql;
    // 1. Global tenders judged as a whole, in the period.
    p << ctx.DtFim;
    sql += colunas + condicoes(ctx, "23456", p, QStringLiteral("l")) +
           q(" AND UPPER(l.DISCR7) CONTAINING 'GLOBAL' AND st.ITEM IS NULL AND st.LOTELIC IS NULL AND ("
             "(l.DATAE <= ? AND COALESCE(l.COMP, '') <> '3') OR (EXTRACT(MONTH FROM l.DATAE) = ? AND EXTRACT(YEAR FROM l.DATAE) = ?) "
             "OR (l.COMP = '3' AND (EXISTS (SELECT 1 FROM CONTRATOS k WHERE k.NUMLIC = z.NLICITACAO AND (k.VIGENF >= ? OR k.VIGENF IS NULL)) "
             "OR EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO ad JOIN CONTRATOS k ON k.CODIGO = ad.CONTRATO WHERE k.NUMLIC = z.NLICITACAO "
             "AND ad.DATAENCERRAMENTO >= ?) "
             "OR EXISTS (SELECT 1 FROM CONTRATOSAPOSTILAMENTO ap JOIN CONTRATOS k ON k.CODIGO = ap.CONTRATO WHERE k.NUMLIC = z.NLICITACAO "
             "AND ap.DATAENCERRAMENTO >= ?))))");
    // Six values for the six placeholders of this select's own text, in order: DATAE limit, month,
    // year, then the end dates of contract, amendment and CONTRATOSAPOSTILAMENTO. They follow
    // those of condicoes, so this line must stay after the call.
    p << ctx.DtFim << ctx.DtFim.month() << ctx.DtFim.year() << ctx.DtFim << ctx.DtFim << ctx.DtFim;
    // 2. Global tenders judged by lot.
    p << ctx.DtFim;
    sql += q(" UNION ") + colunas + condicoes(ctx, "23456", p, QStringLiteral("l")) +
           q(" AND UPPER(l.DISCR7) CONTAINING 'GLOBAL' AND st.ITEM IS NULL AND st.LOTELIC = i.LOTELIC");
    // 3. Tenders judged by item.
    p << ctx.DtFim;
    sql += q(" UNION ") + colunas + condicoes(ctx, "23456", p, QStringLiteral("l")) +
           q(" AND NOT (UPPER(COALESCE(l.DISCR7, '')) CONTAINING 'GLOBAL') AND st.ITEM = i.ITEM");
    sql += q(" ORDER BY 8, 2, 1");

    const QString solucao = q("INFORME NO MODULO COMPRAS MENU 04.LICITAÇÕES > 04.04.FASES DA LICITAÇÃO > 04.04.14.ITENS > BOTÃO: CLASSIF. "
                              "FICHAS > BOTÃO: INSERIR > TECLE (F3) PARA CLASSIFICAR.");
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        const QString projativ = t(r, 3), fonte = t(r, 4), natureza = t(r, 7);
        // The third character of VINGRUPO followed by VINCODIGO: 012 and 0001 give 20001. A
        // VINGRUPO shorter than three characters adds nothing.
        const QString vinculo = t(r, 5).mid(2, 1) + t(r, 6);
        const QString id = q("LICITAÇÃO: ") + t(r, 2);
        if (vazio(projativ)) e.erro(q("LDT04"), solucao, q("Projeto Atividade não informado."), id);
        if (vazio(fonte)) e.erro(q("LDT05"), solucao, q("Recurso Orçamentário não informado."), id);
        if (vazio(natureza)) e.erro(q("LDT06"), solucao, q("Natureza da Despesa não informado."), id);
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), t(r, 0))
            .define(QStringLiteral("ANO_LICITACAO"), t(r, 1))
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), t(r, 8).mid(0, 3))
            .define(QStringLiteral("CD_PROJETO_ATIVIDADE"), projativ)
            .define(QStringLiteral("CD_RECURSO"), ficha ? fonte : vinculo)
            .define(QStringLiteral("CD_NATUREZA_DESPESA"), natureza);
        e.adiciona(reg);
    }
}

// ------------------------------------------------------------------------ EVENTO_LIC

void EVENTO_LIC(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    QVariantList p;
    // The LEFT JOINs keep events without a document and documents without an appeal. The document
    // title and the appeal columns take part in DISTINCT, so an event whose documents differ in
    // them gives more than one row.
    const QString sql =
        q("SELECT DISTINCT c.NUMPRO, c.ANOMOD, a.DT_EVENTO, a.TIPO_FASE, a.TIPO_EVENTO, d.CODTIP, d.ESTRANGEIRO, d.CODIF, d.AUDESP_NUMERO, "
          "a.SQ_EVENTO, c.PROCLIC, b.TITULO, d.NOME, b.VEICPUB, c.TIPOOBJETO_TCE, r.RESULTADO, r.DT_RECURSO, b.DS_PUBLICACAO "
          "FROM VOLMA_EVENTO a LEFT JOIN VOLMA_DOCUMENTO b ON b.CODEVENTO = a.CODEVENTO "
          "JOIN CADLICITACAO z ON z.NLICITACAO = a.NUMLIC JOIN CADLIC c ON c.NUMLIC = z.NUMLIC "
          "LEFT JOIN RECURSO_INTERPOSICAO_LIC r ON r.NUMLIC = b.NUMLIC AND r.SESSAO = b.SESSAO AND r.COD_RECURSO = b.COD_RECURSO "
          "LEFT JOIN DESFOR d ON d.CODIF = r.CODIF "
          "WHERE a.TIPO = 'L' AND TRIM(COALESCE(a.TIPO_EVENTO, '')) <> '' AND ") +
        condicoes(ctx, "123456", p) + q(" ORDER BY 14, 2, 1, 10, 3, 5");
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        const QString tipoEvento = codigoEventoLC(r.value(4));
        // Author, judgement date and result are written and checked for these event types alone;
        // in other events they go out empty.
        const bool recurso = umDe(TiraEspacos(tipoEvento), "RPP,RCL,IME,RHA,RPR,RHP");
        const bool existe = !r.value(7).isNull();
        const QString tpAutor = tipoDocumentoLC(r.value(5), r.value(6), existe), nrAutor = t(r, 8), julgamento = t(r, 16);
        // Just the exact text Desprovido gives I. The rest gives D, an empty result included, so
        // this field does not show that a result is missing; the date check below is what catches
        // an unlinked appeal.
        const QString resultado = t(r, 15).trimmed() == u"Desprovido" ? QStringLiteral("I") : QStringLiteral("D");
        const QString nr = t(r, 0), sq = t(r, 9), proclic = t(r, 10), codif = t(r, 7);
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), nr)
            .define(QStringLiteral("ANO_LICITACAO"), t(r, 1))
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), t(r, 14).mid(0, 3))
            .define(QStringLiteral("SQ_EVENTO"), sq)
            .define(QStringLiteral("CD_TIPO_FASE"), codigoEventoLC(r.value(3)))
            .define(QStringLiteral("CD_TIPO_EVENTO"), tipoEvento)
            .define(QStringLiteral("DT_EVENTO"), t(r, 2))
            .define(QStringLiteral("TP_VEICULO_PUBLICACAO"), t(r, 13))
            .define(QStringLiteral("DS_PUBLICACAO"), t(r, 17))
            .define(QStringLiteral("TP_DOCUMENTO_AUTOR"), recurso ? tpAutor : QString())
            .define(QStringLiteral("NR_DOCUMENTO_AUTOR"), recurso ? nrAutor : QString())
            .define(QStringLiteral("DT_JULGAMENTO"), recurso ? julgamento : QString())
            .define(QStringLiteral("TP_RESULTADO"), recurso ? resultado : QString());
        if (recurso) {
            const QString id = q("Nº LICITAÇÃO: ") + nr + q(" - Nº Proc. Licitatório : ") + proclic;
            const QString idForn = id + q(" - Nº Fornecedor: ") + codif;
            const QString solForn = q("INFORME NO MODULO COMPRAS MENU 05.CADASTROS > 05.02.FORNECEDORES > 05.02.01.CADASTRO DE FORNECEDORES.");
            // The date is empty both when the appeal has none and when the event's document points
            // to no appeal, as the LEFT JOIN gives null in either case. Both errors are therefore
            // raised, each with the menu path for one of the causes.
            if (vazioSemBrancos(julgamento)) {
                e.erro(q("20303"), q("INFORME NO MODULO COMPRAS MENU 04. LICITAÇÕES > 04.05. FASES DA LICITAÇÃO > 04.05.24. RECURSOS"),
                       q("Data em que ocorreu o julgamento da Impugnação ou do Recurso não informada"), id);
                e.erro(q("20303"),
                       q("INFORME NO MODULO COMPRAS MENU 04. LICITAÇÕES > 04.05. FASES DA LICITAÇÃO > 04.05.01. Cadastro de Licitação > "
                         "9. Tribunal de Contas > Preencher Campos > Eventos > Documento. OBS. (F2) Seleciona Interposição de Recurso."),
                       q("Não cadastrado o Impugnação ou do Recurso no documento do Tribunal de Contas desta Licitação."), id + q(" - SQ. Evento: ") + sq);
            }
            if (vazioSemBrancos(tpAutor)) e.erro(q("20303"), solForn, q("Tipo do Documento do autor não Informado."), idForn);
            if (vazioSemBrancos(nrAutor)) e.erro(q("20303"), solForn, q("Número do Documento do autor não Informado."), idForn);
        }
        e.adiciona(reg);
    }
}

// ------------------------------------------------------------------------ DOCUMENTO_LIC

void DOCUMENTO_LIC(EscritaLC &e)
{
    const ContextoLC &ctx = e.ctx;
    QVariantList p;
    // Events that start with ENC, EFI, EFH or EFC are left out, though EVENTO_LIC does write them.
    // The final RDB$DB_KEY gives the documents of one event an order among themselves.
    const QString sql = q("SELECT c.NUMPRO, c.ANOMOD, c.PROCLIC, a.TIPO_FASE, a.TIPO_EVENTO, a.TIPO_DOCUMENTO, d.CODTIP, d.ESTRANGEIRO, "
                          "d.AUDESP_NUMERO, a.SQ_EVENTO, a.CODEVENTO, b.ARQDIGITAL, b.TITULO, b.TPARQDIGITAL, d.CODIF, d.NOME, a.NUMLIC, "
                          "c.TIPOOBJETO_TCE FROM VOLMA_EVENTO a JOIN VOLMA_DOCUMENTO b ON b.CODEVENTO = a.CODEVENTO "
                          "JOIN CADLICITACAO z ON z.NLICITACAO = a.NUMLIC JOIN CADLIC c ON c.NUMLIC = z.NUMLIC "
                          "LEFT JOIN DESFOR d ON d.CODIF = b.CODIF "
                          "WHERE a.TIPO = 'L' AND TRIM(COALESCE(a.TIPO_FASE, '')) <> '' "
                          "AND COALESCE(SUBSTRING(a.TIPO_EVENTO FROM 1 FOR 3), '') NOT IN ('ENC', 'EFI', 'EFH', 'EFC') AND ") +
                        condicoes(ctx, "123456", p) + q(" ORDER BY SUBSTRING(c.TIPOOBJETO_TCE FROM 1 FOR 3), c.ANOMOD, c.NUMPRO, a.SQ_EVENTO, a.CODEVENTO, b.RDB$DB_KEY");
    QSqlQuery r = e.conexao.executa(sql, p);
    while (proxima(r)) {
        const QString tipoDoc = codigoEventoLC(r.value(5));
        // Just these document types belong to a bidder. In the others the person is not written,
        // even if the document has one.
        const bool comLicitante = umDe(TiraEspacos(tipoDoc), "DOH,PPR,PRO,PPR,MAI,MON,PLT,PFP");
        const bool existe = !r.value(14).isNull();
        // With no event type the sequence is left empty in the record and in the file name, which
        // then ends in an underscore before the extension.
        const QString sq = codigoEventoLC(r.value(4)).isEmpty() ? QString() : t(r, 9);
        QString base = q("Licitacao_") + t(r, 16) + u'_' + sq;
        // Dots, hyphens and slashes become underscores before the extension is added. Register key
        // 123 with event 4 and type pdf gives Licitacao_123_4.pdf.
        base.replace(u'.', u'_').replace(u'-', u'_').replace(u'/', u'_');
        const QString bruto = (base + u'.' + t(r, 13)).left(200);
        const QByteArray conteudo = r.value(11).toByteArray();
        // Documents of one event with the same extension share this raw name, so the record must
        // use the name that documento returns and not bruto.
        const QString nome = conteudo.isEmpty() ? EscritaLC::nomeDocumento(bruto)
                                                : e.documento(bruto, conteudo, q("LICITAÇÃO: ") + t(r, 2) + q(", EVENTO: ") + t(r, 10));
        RegistroLC reg;
        reg.define(QStringLiteral("NR_LICITACAO"), t(r, 0))
            .define(QStringLiteral("ANO_LICITACAO"), t(r, 1))
            .define(QStringLiteral("CD_TIPO_MODALIDADE"), t(r, 17).mid(0, 3))
            .define(QStringLiteral("CD_TIPO_DOCUMENTO"), tipoDoc)
            .define(QStringLiteral("NOME_ARQUIVO_DOCUMENTO"), nome)
            .define(QStringLiteral("CD_TIPO_FASE"), codigoEventoLC(r.value(3)))
            .define(QStringLiteral("SQ_EVENTO"), sq)
            .define(QStringLiteral("TP_DOCUMENTO_LICITANTE"), comLicitante ? tipoDocumentoLC(r.value(6), r.value(7), existe) : QString())
            .define(QStringLiteral("NR_DOCUMENTO_LICITANTE"), comLicitante ? t(r, 8) : QString());
        e.adiciona(reg);
    }
}
}

// The one way from outside to the writers above, which are local to this unit. It also covers
// those of EscritoresLC, so a new file needs its entry here to be found.
EscritorLC escritorLC(const QString &arquivo)
{
    static const QHash<QString, EscritorLC> m{
        {QStringLiteral("PESSOAS"), PESSOAS},         {QStringLiteral("MEMBROCONS"), MEMBROCONS}, {QStringLiteral("COMISSAO"), COMISSAO},
        {QStringLiteral("MEMCOMISSAO"), MEMCOMISSAO}, {QStringLiteral("LICITACAO"), LICITACAO},   {QStringLiteral("LICITANTE"), LICITANTE},
        {QStringLiteral("DOTACAO_LIC"), DOTACAO_LIC}, {QStringLiteral("EVENTO_LIC"), EVENTO_LIC}, {QStringLiteral("DOCUMENTO_LIC"), DOCUMENTO_LIC},
        {QStringLiteral("LOTE"), EscritoresLC::LOTE}, {QStringLiteral("ITEM"), EscritoresLC::ITEM}, {QStringLiteral("PROPOSTA"), EscritoresLC::PROPOSTA},
        {QStringLiteral("LOTE_PROP"), EscritoresLC::LOTE_PROP}, {QStringLiteral("ITEM_PROP"), EscritoresLC::ITEM_PROP},
        {QStringLiteral("CONTRATO"), EscritoresLC::CONTRATO}, {QStringLiteral("DOTACAO_CON"), EscritoresLC::DOTACAO_CON},
        {QStringLiteral("EVENTO_CON"), EscritoresLC::EVENTO_CON}, {QStringLiteral("DOCUMENTO_CON"), EscritoresLC::DOCUMENTO_CON},
        {QStringLiteral("RESPONSAVEL_CON"), EscritoresLC::RESPONSAVEL_CON}, {QStringLiteral("LOTE_CON"), EscritoresLC::LOTE_CON},
        {QStringLiteral("ITEM_CON"), EscritoresLC::ITEM_CON}, {QStringLiteral("ALTERACAO"), EscritoresLC::ALTERACAO},
    };
    // Case and outer blanks in the name do not matter. An unknown name yields a default
    // constructed EscritorLC, which the caller must test before calling it.
    return m.value(arquivo.trimmed().toUpper());
}
