// The start checks of the export run and the data checks of ValidaInformacoes.
#include "checagens.h"
#include "auxescritor.h"
#include "conexao.h"
#include "erros.h"
#include "formato.h"
#include "funcoes.h"
#include "interacao.h"
#include "parametros.h"
#include "tdm.h"
#include "tdmpad.h"
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {
// Stricter than toInt, which would also take a sign or surrounding spaces. An empty text is
// refused as well.
bool soDigitos(const QString &s)
{
    if (s.isEmpty()) return false;
    for (QChar ch : s)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

// Takes off one separator at most, after trimming so that a trailing blank does not hide it. A
// path that is only "/" comes back empty.
QString semBarraFinal(const QString &pasta)
{
    const QString t = pasta.trimmed();
    if (t.endsWith(u'\\') || t.endsWith(u'/')) return t.left(t.size() - 1);
    return t;
}

}

// Returns the number when it exists in the register, otherwise nothing. The message is written
// only on failure and only when the caller passed a place for it, so on success problema keeps its
// old content.
std::optional<int> ValidaCodigoEntidade(Conexao &c, GeraPadPor por, const QString &codigo, QString *problema)
{
    const bool grupo = por == GeraPadPor::Grupo;
    const QString cod = codigo.trimmed();
    QString msg;
    if (cod.isEmpty()) {
        msg = grupo ? QStringLiteral("Informe o Grupo de Entidade Contábil!") : QStringLiteral("Informe a Entidade Contábil!");
    } else {
        // Stays false for text that is not all digits and for a number too large for an int. Both
        // end in the "not found" message without a query, with the code quoted as typed. "007" is
        // looked up, and returned, as 7.
        bool ok = false;
        const int n = soDigitos(cod) ? cod.toInt(&ok) : 0;
        if (ok) {
            const QVariant achou = grupo ? c.escalar(QStringLiteral("SELECT GRUPO FROM TABEMPGRUPO WHERE GRUPO = ?"), {n})
                                         : c.escalar(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ?"), {n});
            // Existence is judged by whether a value came back, not by the value itself.
            if (achou.isValid()) return n;
        }
        msg = grupo ? QStringLiteral("Grupo de Entidade Contábil %1 não encontrado!").arg(cod)
                    : QStringLiteral("Entidade Contábil %1 não encontrada!").arg(cod);
    }
    if (problema) *problema = msg;
    return std::nullopt;
}

QString MensagemGrupoSemEmpresas()
{
    return QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!");
}

// True when none of the four tables has a row for this entity or group, which means the previous
// year's data must come from files. A single row in one of them is enough for false, even if the
// other three are empty.
bool AnterioresDeArquivos(Conexao &c, const QString &tipo, int codigo)
{
    // A table name cannot be bound as a parameter, so the names come from this fixed list and go
    // straight into the query text.
    for (const char *tabela : {"VOLMA_BREC_ANT", "VOLMA_REC_ANT", "VOLMA_BVER_ANT", "VOLMA_BVMOVANT"}) {
        // Firebird's own catalogue is asked first, because selecting from a table that does not
        // exist raises an error instead of returning no rows.
        const QString nome = QString::fromLatin1(tabela);
        // The prior-year tables arrive with their import; a database without them has only files.
        if (!c.escalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {nome}).isValid()) continue;
        if (c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE TIPO = ? AND CODENTGRP = ?").arg(nome), {tipo, codigo}).isValid())
            return false;
    }
    return true;
}

namespace ChecagemPAD {
// Problem and remedy texts come in pairs, one pair per check code, and ValidaInformacoes passes
// them as the last two arguments of GRAVA_ERRO.
QString erroREC01() { return QStringLiteral("Receita sem vinculo TCE"); }
QString solucaoREC01()
{
    return QStringLiteral("Para correção acesse VOLMA-MOD >> Relacionamento >> Unid. Orçam. Receitas e marque a opção "
                          "\"Mostrar Somente os NÃO preenchidos\".");
}
QString erroLIC01()
{
    return QStringLiteral("Licitação com tipo de objeto \"CCP\", \"CCE\", \"PCE\", \"PCP\": Inciso 14.333/21 não informado");
}
QString solucaoLIC01()
{
    return QStringLiteral("Para correção acesse COMPRAS >> Licitações >> Cadastro de licitação. Acesse a aba Enquadramento e "
                          "insira o Art./Inciso Referente a Lei 14.133/21\".");
}
QString erroLanc01() { return QStringLiteral("Data de Lançamento da Receita diferente da Data Recebimento"); }
QString solucaoLanc01() { return QStringLiteral("Para correção CONTAS >> Receita >> Lançamento de receita\"."); }
}

// ------------------------------------------------------------------------ start checks

void TdmPAD::problema(bool &flag, const QString &mensagem, const QString &linhaMemo)
{
    // The flag is raised and never lowered here, so one failed check decides the outcome whatever
    // passes later. An empty message skips the dialog for a caller whose problem has already been
    // shown, but the memo line is written in either case.
    flag = true;
    if (!mensagem.isEmpty()) Mensagem(mensagem);
    memoErros << linhaMemo;
}

// Sets the type and number that TEM_ERRO and CarregarCNPJ read from the context, so it has to
// succeed before them. On failure the context keeps its former entity. TEM_ERRO empties the memo
// when it starts, so a line added here lasts only until then.
bool TdmPAD::ValidaGerarPADPor(const PedidoPAD &p)
{
    QString msg;
    const std::optional<int> cod = ValidaCodigoEntidade(m_dm.conexao(), p.por, p.codigo, &msg);
    if (!cod) {
        Mensagem(msg);
        memoErros << msg;
        return false;
    }
    ctx.TipoEntidade = p.por == GeraPadPor::Grupo ? QStringLiteral("G") : QStringLiteral("E");
    ctx.CodGrpEnt = *cod;
    return true;
}

// Returns true when the run must not start. It does not stop at the first problem: the checks go
// on so that the user sees them together, and later ones are guarded against values that earlier
// ones could not establish. On the way it fills the context with the year, period, folders and
// entity filter, even when the start is refused.
bool TdmPAD::TEM_ERRO(const PedidoPAD &p)
{
    Conexao &c = m_dm.conexao();
    memoErros.clear();
    bool erro = false;
    const QString acesse = QStringLiteral("Acesse Menu Principal\\Configuração\\Parâmetros");

    // Something chosen, and the folders it needs.
    QString base;
    // With nothing chosen, the folder and writer checks are pointless and base stays empty, which
    // later keeps the destination folder from being worked out.
    if (p.pad.isEmpty() && p.mgs.isEmpty()) {
        problema(erro, QStringLiteral("Marque pelo menos um Arquivo para Gerar !"), QStringLiteral("Marque pelo menos um Arquivo para Gerar"));
    } else {
        const std::optional<ParametroVolma> geral = LeParametro(c, QStringLiteral("C"), 0);
        // The folder in the request wins over the general parameter. When the parameter row does
        // not exist the base is empty and is reported like an unset one.
        base = p.pastaDestino.trimmed().isEmpty() ? (geral ? geral->PATH_ARQUIVO_EXEC_UG : QString()) : p.pastaDestino;
        if (base.trimmed().isEmpty())
            problema(erro, QStringLiteral("Caminho padrão para geração dos arquivos, não foi definido. \r") + acesse,
                     QStringLiteral("Caminho padrão para geração dos arquivos, não foi definido, ") + acesse + u'.');
        // The MGS folder receives no file: its parameter is needed only when that list is used.
        ctx.param.PATH_ARQUIVO_MGS_UG = geral ? geral->PATH_ARQUIVO_MGS_UG : QString();
        if (!p.mgs.isEmpty() && ctx.param.PATH_ARQUIVO_MGS_UG.trimmed().isEmpty())
            problema(erro, QStringLiteral("Caminho padrão para geração dos arquivos MGS, não foi definido. \r") + acesse,
                     QStringLiteral("Caminho padrão para geração dos arquivos MGS, não foi definido, ") + acesse + u'.');

        // Entries this version has no writer for are refused by name: never an empty or made-up file.
        const QList<std::pair<const QStringList *, bool>> listas{{&p.pad, false}, {&p.mgs, true}};
        // The flag goes with its list because entrada needs it to find the name, and the message
        // uses it to say which list was meant.
        for (const auto &[lista, mgs] : listas) {
            for (const QString &nome : *lista) {
                const EntradaPAD *e = entrada(nome, mgs);
                if (!e) {
                    const QString m = QStringLiteral("O arquivo %1 não faz parte da lista %2.").arg(nome, mgs ? QStringLiteral("MGS") : QStringLiteral("PAD"));
                    problema(erro, m, m);
                    continue;
                }
                // One entry can stand for several files, and all of them need a writer. The loop
                // leaves at the first one without, so an entry gives one message and not one per
                // file.
                for (const pad::ArquivoRegistrado *a : e->arquivos) {
                    if (escritor(*a)) continue;
                    const QString m = QStringLiteral("O arquivo %1 não está disponível nesta versão.").arg(e->nome);
                    // The same entry name may be chosen more than once or in both lists. If the
                    // line is already in the memo, the flag was raised when it was added, so
                    // nothing is lost by staying silent.
                    if (!memoErros.contains(m)) problema(erro, m, m);
                    break;
                }
            }
        }
    }

    // The exercise of the open database.
    m_dm.abreCliente();
    // The year of the run comes from the client record just opened and not from the request, so
    // this must come before the year is checked and the dates are built.
    m_dm.Mexer = texto(m_dm.qrCliente().value(QStringLiteral("MEXER"))).trimmed();
    ctx.ANO = m_dm.Mexer;

    const bool temMes = p.mes >= 1 && p.mes <= 12;
    if (!temMes) problema(erro, QStringLiteral("Informe o Mês de Referência !"), QStringLiteral("Informe o Mês de Referência"));
    bool anoOk = false;
    const int ano = ctx.ANO.toInt(&anoOk);
    // Both tests are needed: "24" converts to a number but is too short, and "20A4" has four
    // characters but does not convert.
    if (ctx.ANO.size() != 4 || !anoOk) {
        const QString m = QStringLiteral("O Exercício (%1) não é Válido!").arg(ctx.ANO);
        problema(erro, m, m);
    }

    ctx.CaminhoTXTAnt = semBarraFinal(p.pastaAnterior);
    ctx.DtIni = p.dtIni;
    ctx.DtFim = p.dtFim;
    // If either date is missing, the pair is replaced by the whole reference month, including a
    // date that was given. For month 2 of 2024 this gives 1 to 29 February. DtIni must be set
    // first, as the length of the month is taken from it.
    if (temMes && anoOk && (!ctx.DtIni.isValid() || !ctx.DtFim.isValid())) {
        ctx.DtIni = QDate(ano, p.mes, 1);
        ctx.DtFim = QDate(ano, p.mes, ctx.DtIni.daysInMonth());
    }

    // Folders of the file set (created below, once nothing blocks the run).
    ctx.CaminhoTXT = semBarraFinal(base);
    ctx.CaminhoTXTMGS.clear();
    const QString codigo = QString::number(ctx.CodGrpEnt);
    const GeraPadPor por = ctx.TipoEntidade == u"G" ? GeraPadPor::Grupo : GeraPadPor::Entidade;
    // Needs a month, a start date and a base. If one is missing, the plain base set above remains
    // as the path.
    if (temMes && ctx.DtIni.isValid() && !base.trimmed().isEmpty())
        ctx.CaminhoTXT = PastaArquivosPAD(base, ctx.DtIni, por, codigo);
    // The path stays empty unless the MGS list is used and its parameter is filled, and an empty
    // path is passed over when the folders are created.
    if (temMes && ctx.DtIni.isValid() && !p.mgs.isEmpty() && !ctx.param.PATH_ARQUIVO_MGS_UG.trimmed().isEmpty())
        ctx.CaminhoTXTMGS = PastaArquivosPAD(ctx.param.PATH_ARQUIVO_MGS_UG, ctx.DtIni, por, codigo);

    // Prior-year files, when those entries are chosen and the tables hold nothing.
    const QStringList anteriores{QStringLiteral("BREC_ANT"), QStringLiteral("REC_ANT"), QStringLiteral("BRUB_ANT"), QStringLiteral("BVER_ANT")};
    bool querAnteriores = false;
    for (const QString &n : p.pad) querAnteriores = querAnteriores || anteriores.contains(n.trimmed().toUpper());
    // The tables are asked before the disk: the folder matters only if they hold nothing for this
    // entity. An empty path is not a directory either, so leaving the folder out is refused too.
    if (querAnteriores && AnterioresDeArquivos(c, ctx.TipoEntidade, ctx.CodGrpEnt) && !QFileInfo(ctx.CaminhoTXTAnt).isDir()) {
        const QString m = QStringLiteral("Diretório %1não encontrado ou inacessível!").arg(QDir::toNativeSeparators(ctx.CaminhoTXTAnt));
        problema(erro, m, m);
    }

    // Period texts and months.
    ctx.sDtIni.clear();
    // Cleared first so that no period from an earlier run remains when this one has no valid
    // dates. The checks below take a filled sDtFim as the sign that the period is good.
    ctx.sDtFim.clear();
    ctx.Mes_Inicio = ctx.Mes_Fim = 0;
    if (temMes && ctx.DtIni.isValid() && ctx.DtFim.isValid()) {
        ctx.sDtIni = ctx.DtIni.toString(QStringLiteral("dd.MM.yyyy"));
        ctx.sDtFim = ctx.DtFim.toString(QStringLiteral("dd.MM.yyyy"));
        ctx.Mes_Inicio = ctx.DtIni.month();
        ctx.Mes_Fim = ctx.DtFim.month();
    }

    // Entity condition; a group without members leaves nothing to report on.
    if (!CarregarCNPJ()) problema(erro, QString(), MensagemGrupoSemEmpresas());

    // Liquidations with more than one invoice.
    if (!ctx.sDtFim.isEmpty() && !ctx.FILTRO_EMPRESA.isEmpty()) {
        // Groups by liquidation and counts rows. The left join gives one row when there is no
        // invoice and one per invoice otherwise, so a count above 1 means several. A further join
        // that multiplied rows would raise false alarms. REFORCO is tested for null separately,
        // because a null compared with 'S' is unknown and would drop the commitment.
        QSqlQuery q = c.executa(
            QStringLiteral("SELECT P.NEMPG, A.PKEMP, A.NUMSUB FROM VIEWLIQ A "
                           "JOIN DESPES P ON P.PKEMP = A.PKEMP "
                           "JOIN DESDIS B ON B.FICHA = P.FICHA "
                           "JOIN DESFOR F ON F.CODIF = P.CODIF "
                           "JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO "
                           "LEFT JOIN NOTA N ON N.PKEMP = A.PKEMP AND N.NUMSUB = A.NUMSUB "
                           "WHERE A.DATAE <= ? AND %1 AND (P.REFORCO IS NULL OR P.REFORCO <> 'S') AND A.VADEM <> 0 AND %2 "
                           "GROUP BY P.NEMPG, A.PKEMP, A.NUMSUB HAVING COUNT(*) > 1")
                .arg(AuxEscritor::fichaOrcamentaria(QStringLiteral("B")), ctx.filtro(QStringLiteral("B"))),
            {ctx.DtFim});
        // Only the first liquidation found is named, so after it is corrected the next run may
        // name another. It goes to the memo without a dialog, followed by a blank line.
        if (proxima(q)) {
            erro = true;
            memoErros << QStringLiteral("ERRO: Empenho/Liquidação: %1/%2 com mais de uma nota informada.")
                             .arg(texto(q.value(0)).trimmed(), texto(q.value(2)).trimmed())
                      << QString();
        }
    }

    // Journal entries without accounting sequence.
    bool querTCE = false;
    for (const QString &n : p.pad) querTCE = querTCE || n.trimmed().toUpper() == u"TCE_4111";
    // The count over the journal runs only when TCE_4111 was chosen. It also depends on the entity
    // filter that CarregarCNPJ has just loaded.
    if (querTCE && CHECA_SEQ_SAGRES()) {
        const QString m = QStringLiteral("O registro TCE_4111, esta marcado para geração, porém existem lançamentos sem Sequêncial "
                                         "Contábil gerado, acesse Menu Principal -> Configuração -> Sequência Contábil!");
        problema(erro, m, m);
    }

    // The folders, only for a run that will happen: a refused start writes nothing.
    if (!erro) {
        // A folder that cannot be created becomes an ordinary problem and raises the flag again,
        // so the start can still be refused here. The other folder is tried all the same.
        for (const QString &pasta : {ctx.CaminhoTXT, ctx.CaminhoTXTMGS}) {
            if (pasta.isEmpty()) continue;
            try {
                ForcaDiretorio(pasta);
            } catch (const ErroApp &e) {
                problema(erro, e.mensagem(), e.mensagem());
            }
        }
        // Added only after the creation loop, which works with the bare path. CaminhoTXT gets no
        // such ending here, so the two cannot be joined to a file name in the same way.
        if (!ctx.CaminhoTXTMGS.isEmpty()) ctx.CaminhoTXTMGS += u'/';
    }
    return erro;
}

// Loads the members, the SQL condition on them, and the CNPJ and name that identify the report. A
// single entity is handled as a list of one. False means only that a group has no members, and the
// message has then already been shown.
bool TdmPAD::CarregarCNPJ()
{
    Conexao &c = m_dm.conexao();
    ctx.CNPJ.clear();
    ctx.NOMEENTIDADE.clear();
    ctx.empresas = ctx.TipoEntidade == u"G" ? membrosDoGrupo(c, ctx.CodGrpEnt) : QList<int>{ctx.CodGrpEnt};
    ctx.FILTRO_EMPRESA = ACHA_GRUPO(ctx.empresas);
    if (ctx.empresas.isEmpty()) {
        // Emptied on purpose: the data checks take an empty filter as "nothing to query" and
        // return at once.
        ctx.FILTRO_EMPRESA.clear();
        Mensagem(MensagemGrupoSemEmpresas());
        return false;
    }
    // The member of type 1 reports for the group; without one, the first member.
    QSqlQuery q = c.executa(QStringLiteral("SELECT EMPRESA, CGC, NOME, TIPO FROM TABEMPRESA WHERE %1").arg(ctx.FILTRO_EMPRESA));
    // Keyed by number because the query has no ORDER BY, while the choice below depends on the
    // order of ctx.empresas.
    QMap<int, std::pair<QString, QString>> dados;
    int tipo1 = -1;
    while (proxima(q)) {
        const int e = q.value(0).toInt();
        dados.insert(e, {texto(q.value(1)), texto(q.value(2))});
        // Among several members of type 1, the one that stands earliest in ctx.empresas wins, in
        // whatever order the rows arrive. With the list 5, 2 and rows coming as 2 then 5, the
        // first pass picks 2 and the second replaces it with 5.
        if (q.value(3).toInt() == 1 && (tipo1 < 0 || ctx.empresas.indexOf(e) < ctx.empresas.indexOf(tipo1))) tipo1 = e;
    }
    int escolhida = tipo1;
    // Without a member of type 1, the first one in the list that has a row in TABEMPRESA is taken;
    // numbers without a row are passed over.
    if (escolhida < 0)
        for (int e : ctx.empresas)
            if (dados.contains(e)) {
                escolhida = e;
                break;
            }
    // If no member has a row, CNPJ and name stay blank and the method still returns true.
    if (escolhida >= 0) {
        QString cgc = dados.value(escolhida).first;
        // Leaves the digits alone: "00.000.000/0001-00" becomes "00000000000100".
        cgc.remove(u'.').remove(u'-').remove(u'/');
        ctx.CNPJ = cgc.trimmed();
        ctx.NOMEENTIDADE = dados.value(escolhida).second;
    }
    return true;
}

// True when at least one journal entry up to the end date has no sequence. There is no lower date
// limit, so entries from before the chosen month count as well. Entries with IE outside 2 to 34,
// or whose account is not in CONPLA_TCE, are left out by the query.
bool TdmPAD::CHECA_SEQ_SAGRES()
{
    // Without a period or filter there is nothing to count, and false adds no second complaint to
    // the one TEM_ERRO has already made about the missing value.
    if (!ctx.DtFim.isValid() || ctx.FILTRO_EMPRESA.isEmpty()) return false;
    const int n = m_dm.conexao()
                      .escalar(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE A "
                                              "JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG "
                                              "JOIN CONPLA_TCE P ON P.BALCO = A.BALCO "
                                              "WHERE A.SEQ_SAGRES IS NULL AND A.IE BETWEEN 2 AND 34 AND A.DATAE <= ? AND %1")
                                   .arg(ctx.FILTRO_EMPRESA),
                               {ctx.DtFim})
                      .toInt();
    return n > 0;
}

// Records data problems in ctx.erros and returns nothing, so it does not itself stop a run. It
// uses the year, end date and filters that TEM_ERRO puts in the context and must come after it.
void TdmPAD::ValidaInformacoes()
{
    if (ctx.FILTRO_EMPRESA.isEmpty() || !ctx.DtFim.isValid()) return;
    Conexao &c = m_dm.conexao();
    // Revenue is examined from 1 January of the exercise even when the run covers a later month,
    // so an unlinked slip is reported again until it is corrected.
    const QDate inicioAno(ctx.ANO.toInt(), 1, 1);

    // REC_01: revenue slips of the period without court unit.
    QSqlQuery q = c.executa(QStringLiteral("SELECT R.FICHA, D.CODRE FROM RECEITA_NIVEL(?, ?) R JOIN RECDIS D ON D.FICHA = R.FICHA "
                                           "WHERE D.TIPO_TCE IS NULL AND %1")
                                .arg(ctx.filtro(QStringLiteral("D"))),
                            {inicioAno, ctx.DtFim});
    while (proxima(q))
        ctx.erros.GRAVA_ERRO(QStringLiteral("REC_01"), QStringLiteral("RECEITA"),
                             QStringLiteral("FICHA: %1, RECEITA: %2").arg(texto(q.value(0)).trimmed(), texto(q.value(1)).trimmed()),
                             ChecagemPAD::erroREC01(), ChecagemPAD::solucaoREC01());

    // LIC_01: commitments bound to a tender of the new law's kinds without its legal basis.
    q = c.executa(QStringLiteral("SELECT E.PROCLIC FROM DESPES A "
                                 "JOIN DESDIS B ON B.FICHA = A.FICHA "
                                 "JOIN CADLICITACAO D ON D.NLICITACAO = A.NUMLIC "
                                 "JOIN CADLIC E ON E.NUMLIC = D.NUMLIC "
                                 "WHERE A.VADEM <> 0 AND (A.REFORCO IS NULL OR A.REFORCO <> 'S') AND %1 AND %2 AND A.DATAE <= ? "
                                 "AND NOT (E.ARTIGO_INCISO LIKE ?) "
                                 "AND SUBSTRING(E.TIPOOBJETO_TCE FROM 1 FOR 3) IN ('CCP', 'CCE', 'PCE', 'PCP')")
                      .arg(AuxEscritor::fichaOrcamentaria(QStringLiteral("B")), ctx.filtro(QStringLiteral("B"))),
                  {ctx.DtFim, QStringLiteral("%14.133%")});
    // The pattern with 14.133 is bound as a parameter and not written in the query text, where arg
    // would read "%14" as one of its own place markers. The loop runs once per commitment, so a
    // tender with three of them is passed to GRAVA_ERRO three times.
    while (proxima(q))
        ctx.erros.GRAVA_ERRO(QStringLiteral("LIC_01"), QStringLiteral("LICITACAO"),
                             QStringLiteral("Licitação(PROCLIC): ") + texto(q.value(0)).trimmed(), ChecagemPAD::erroLIC01(),
                             ChecagemPAD::solucaoLIC01());

    // lanc_01: revenue entries whose entry date differs from the receipt date.
    q = c.executa(QStringLiteral("SELECT D.FICHA, R.NLANC FROM RECEIT R "
                                 "JOIN RECDIS D ON D.FICHA = R.FICHA "
                                 "JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA "
                                 "WHERE (R.DTREC <= ? OR R.DTLAN <= ?) AND R.DTLAN <> R.DTREC AND %1")
                      .arg(ctx.filtro(QStringLiteral("D"))),
                  {ctx.DtFim, ctx.DtFim});
    // One of the two dates within the limit is enough. With an end date of 31 January, a receipt
    // of 31 January entered on 2 February is already reported. Rows lacking either date do not
    // appear, as a comparison with null is never true.
    while (proxima(q))
        ctx.erros.GRAVA_ERRO(QStringLiteral("lanc_01"), QStringLiteral("RECEITA"),
                             QStringLiteral("FICHA: %1, N lançamento: %2").arg(texto(q.value(0)).trimmed(), texto(q.value(1)).trimmed()),
                             ChecagemPAD::erroLanc01(), ChecagemPAD::solucaoLanc01());
}

// Finds journal accounts that have no row in CONPLA_TCE. A query that joins the two tables, like
// the one in CHECA_SEQ_SAGRES, drops such entries without a sign, so this is where they become
// visible.
void TdmPAD::ChecaContasDoDiario()
{
    if (ctx.FILTRO_EMPRESA.isEmpty() || !ctx.DtFim.isValid()) return;
    // Entries with IE up to 1 count whatever their date, while the others count only up to the end
    // date. Grouping by account and unit gives one problem for each pair, with the number of
    // entries in its text, instead of one per entry.
    QSqlQuery q = m_dm.conexao().executa(
        QStringLiteral("SELECT A.BALCO, A.UG, COUNT(*) FROM CONDIA_TCE A JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = A.UG "
                       "WHERE %1 AND (A.IE <= 1 OR A.DATAE <= ?) "
                       "AND NOT EXISTS (SELECT 1 FROM CONPLA_TCE P WHERE P.BALCO = A.BALCO) "
                       "GROUP BY 1, 2 ORDER BY 1, 2")
            .arg(ctx.FILTRO_EMPRESA),
        {ctx.DtFim});
    while (proxima(q))
        ctx.erros.GRAVA_ERRO(QStringLiteral("CTA_01"), QStringLiteral("DIARIO"),
                             QStringLiteral("Conta Cód: %1, UG: %2").arg(NUMERICOTCE(texto(q.value(0)), 20), texto(q.value(1)).trimmed()),
                             QStringLiteral("Conta do diário ausente do plano de contas do tribunal: %1 lançamento(s) fora do "
                                            "BAL_VER, do BVER_ENC e do TCE_4111")
                                 .arg(q.value(2).toInt()),
                             QStringLiteral("Para correção cadastre a conta no plano de contas do tribunal (PCASP) ou corrija os "
                                            "lançamentos e gere o diário novamente (Lançamentos Mensais)"));
}
