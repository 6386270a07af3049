/*
 * Turns a request for an entity or group and an end date into a set of text files and documents,
 * then marks the reported tenders and contracts as sent. TEM_ERRO checks the request and fills
 * ctx, so it has to run before GERA_LICITACON, which passes ctx to one writer per file through an
 * EscritaLC. Validation entries gather in ctx.erros, while the marking step takes its keys from
 * ctx.licitacoesInformadas and ctx.contratosInformados. The set is built in a temporary folder
 * inside the destination and moved at the end; marcaEnviados follows only when the set is
 * complete.
 */
#include "tdmlicitacon.h"
#include "condicoeslc.h"
#include "conexao.h"
#include "erros.h"
#include "inifile.h"
#include "interacao.h"
#include "layoutslc.h"
#include "logdb.h"
#include "tdm.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

// ------------------------------------------------------------------------ validation log

bool LogErrosLC::adiciona(const QString &seq, const QString &solucao, const QString &erro, const QString &id, const QString &tipo)
{
    // The texts are cut before the comparison, so two ids that differ only after character 500
    // count as the same. The key is TIPO plus ID: a second, different message for the same record
    // of the same file is dropped and false is returned. Note that solucao comes before erro in
    // the parameters.
    ErroLC e{seq.left(10), QStringLiteral("E"), tipo.left(60), id.left(500), erro.left(1024), solucao};
    for (const ErroLC &x : m_entradas)
        if (x.TIPO == e.TIPO && x.ID == e.ID) return false;
    m_entradas << e;
    flagErro = true;
    return true;
}

// Writes the entries as a DATAPACKET document: the field descriptions first, then one ROW per
// entry with its values as attributes. The text is built in memory and only then saved.
void LogErrosLC::salvaXml(const QString &caminho) const
{
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    struct Campo { const char *nome; int largura; };
    // The widths repeat the cuts made in adiciona (10, 60, 500 and 1024), so a change to one needs
    // the other. Width 0 marks SOLUCAO, which is not cut and is declared as a text blob without
    // WIDTH.
    const Campo campos[] = {{"SEQ", 10}, {"STATUS", 1}, {"TIPO", 60}, {"ID", 500}, {"ERRO", 1024}, {"SOLUCAO", 0}};
    for (const Campo &c : campos) {
        w.writeStartElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), QString::fromLatin1(c.nome));
        if (c.largura > 0) {
            w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("string"));
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(c.largura));
        } else {
            w.writeAttribute(QStringLiteral("fieldtype"), QStringLiteral("bin.hex"));
            w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Text"));
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (const ErroLC &e : m_entradas) {
        w.writeStartElement(QStringLiteral("ROW"));
        w.writeAttribute(QStringLiteral("SEQ"), e.SEQ);
        w.writeAttribute(QStringLiteral("STATUS"), e.STATUS);
        w.writeAttribute(QStringLiteral("TIPO"), e.TIPO);
        w.writeAttribute(QStringLiteral("ID"), e.ID);
        w.writeAttribute(QStringLiteral("ERRO"), e.ERRO);
        w.writeAttribute(QStringLiteral("SOLUCAO"), e.SOLUCAO);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous log in
    // place.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(out.toUtf8()) < 0 || !f.commit())
        throw ErroApp(QStringLiteral("Não foi possível gravar o log de erros %1: %2").arg(QDir::toNativeSeparators(caminho), f.errorString()));
}

// Builds the entity restriction that the queries append. With entities 1 and 3 and alias z it
// gives "z.EMPRESA IN (1,3)"; with an empty list it gives "z.EMPRESA IN (NULL)", which matches no
// row.
QString ContextoLC::filtro(const QString &alias) const
{
    QStringList l;
    for (int e : empresas) l << QString::number(e);
    if (l.isEmpty()) l << QStringLiteral("NULL"); // never every entity
    return QStringLiteral("%1.EMPRESA IN (%2)").arg(alias, l.join(u','));
}

// ------------------------------------------------------------------------ writer frame

void EscritaLC::adiciona(const RegistroLC &r)
{
    // The field names are worked out from the layout at the first record and reused for the rest
    // of the file, so a file without records never needs them.
    if (!m_nomes) m_nomes = nomesLayoutLC(*m_arquivo.layout);
    m_linhas << serializaLC(*m_arquivo.layout, r, *m_nomes);
    // A long file need not be finished before a stop request is honoured: the set is discarded.
    if (m_linhas.size() % 256 == 0 && interacao().pararSolicitado()) throw OperacaoCancelada();
}

// The file name becomes the entry's TIPO, so the duplicate check in LogErrosLC::adiciona works per
// file: the same id may be reported once by each file.
void EscritaLC::erro(const QString &seq, const QString &solucao, const QString &mensagem, const QString &id)
{
    ctx.erros.adiciona(seq, solucao, mensagem, id, m_arquivo.nome);
}

// Saves one document in the temporary folder and returns the name it was given, which can differ
// from the one asked for. A failed write does not throw: the name is still returned,
// falhaDocumento is set and the run goes on, but it ends as Incompleto and marks nothing as sent.
QString EscritaLC::documento(const QString &nomeBruto, const QByteArray &conteudo, const QString &id)
{
    const QString seguro = nomeArquivoSeguro(nomeBruto);
    const QString nome = nomeUnico(seguro, m_documentos);
    if (nome != seguro)
        erro(QStringLiteral("DOC01"), QStringLiteral("VERIFIQUE O TIPO DE ARQUIVO E A SEQUÊNCIA DOS DOCUMENTOS NO SISTEMA DE COMPRAS."),
             QStringLiteral("Documento com nome repetido (%1): gravado como %2.").arg(seguro, nome), QStringLiteral("DOCUMENTO: ") + nome);
    try {
        gravaArquivoLC(m_pasta + u'/' + nome, conteudo);
        documentosGravados << nome;
    } catch (const ErroApp &e) {
        falhaDocumento = true;
        // The id in parentheses keeps this entry's ID different from the DOC01 one for the same
        // name. Both have the same TIPO, so with equal IDs the log would drop this one as a
        // duplicate.
        erro(QStringLiteral("DOC02"), QStringLiteral("VERIFIQUE A PASTA DE DESTINO E O DOCUMENTO NO SISTEMA DE COMPRAS."), e.mensagem(),
             QStringLiteral("DOCUMENTO: ") + nome + QStringLiteral(" (") + id + u')');
    }
    return nome;
}

// ------------------------------------------------------------------------ the run

TdmLicitacon::TdmLicitacon(Tdm &dm) : escritor(escritorLC), m_dm(dm) {}

// Built once, on the first call. The order of the names is the order in which GERA_LICITACON
// generates the files, and the list size is the total of its progress bar. The layout is nullptr
// where porNome knows none.
const QList<ArquivoSetLC> &TdmLicitacon::Arquivos()
{
    static const QList<ArquivoSetLC> l = [] {
        QList<ArquivoSetLC> r;
        for (const char *n : {"PESSOAS", "MEMBROCONS", "COMISSAO", "MEMCOMISSAO", "LICITACAO", "LICITANTE", "DOTACAO_LIC", "EVENTO_LIC",
                              "DOCUMENTO_LIC", "LOTE", "ITEM", "PROPOSTA", "LOTE_PROP", "ITEM_PROP", "CONTRATO", "DOTACAO_CON",
                              "EVENTO_CON", "DOCUMENTO_CON", "RESPONSAVEL_CON", "LOTE_CON", "ITEM_CON", "ALTERACAO"}) {
            const QString nome = QString::fromLatin1(n);
            r.push_back({nome, LayoutsLC::porNome(nome), escritorLC(nome)});
        }
        return r;
    }();
    return l;
}

QString TdmLicitacon::arquivoLogErros() const { return m_dm.pastaPrograma() + QStringLiteral("LOG_ERROS_VOLMAR.XML"); }

// Loads the general defaults from the first row of TIPO C. LICANO stays "1899" when there is no
// row or its value is blank; CONTRATO_PAD may later be replaced by GerarArquivos with the value of
// the entity's or group's own row.
void TdmLicitacon::CarregaParametros()
{
    ctx.LICANO = QStringLiteral("1899");
    ctx.CONTRATO_PAD.clear();
    const QList<QSqlRecord> l =
        m_dm.conexao().linhas(QStringLiteral("SELECT LICANO, CONTRATO_PAD FROM VOLMA_PARAM WHERE TIPO = 'C' ORDER BY RDB$DB_KEY"));
    if (l.isEmpty()) return;
    const QString licano = texto(l.first().value(0)).trimmed();
    if (!licano.isEmpty()) ctx.LICANO = licano;
    ctx.CONTRATO_PAD = texto(l.first().value(1)).trimmed();
}

// Returns true in every case so that a check can record its message and set the flag in one
// statement, erro = problema(...).
bool TdmLicitacon::problema(const QString &linha)
{
    memoErros << linha << QString();
    return true;
}

// Checks the request and fills ctx along the way. No check returns early, so the user gets all the
// problems in one list; erro is only ever set to true, and a later check that passes cannot clear
// it.
bool TdmLicitacon::TEM_ERRO(const PedidoLicitacon &p)
{
    Conexao &c = m_dm.conexao();
    memoErros.clear();
    bool erro = false;

    // 1. The folder goes to the exercise's copy of the parameter file; a data folder this computer
    // cannot reach (a server's) is left alone.
    try {
        // A failure to remember the folder is swallowed below, because it has no bearing on the
        // files to be generated.
        const QString dados = m_dm.CaminhoBase(QStringLiteral("D"));
        if (QFileInfo(dados).isDir()) {
            TIniFile ini(QDir(dados).filePath(QStringLiteral("VOLMAPARAM.INI")));
            ini.writeString(QStringLiteral("VOLMA"), QStringLiteral("CAMINHOLC"), p.pasta);
        }
    } catch (const std::exception &) {
    }

    // 2.
    QString pasta = p.pasta.trimmed();
    // Drops one trailing separator, since file names are later joined with "/". The size test
    // keeps a lone "/" from becoming an empty path, which would be refused as not informed.
    if (pasta.size() > 1 && (pasta.endsWith(u'\\') || pasta.endsWith(u'/'))) pasta.chop(1);
    ctx.CaminhoTXT = pasta;
    if (pasta.isEmpty()) erro = problema(QStringLiteral("Informe a pasta onde os arquivos serão gerados."));

    // 3.
    ctx.erros.limpa();
    // The log file is rewritten before the checks, so even a refused request replaces the file of
    // an earlier run.
    ctx.erros.salvaXml(arquivoLogErros());

    // 4-5.
    m_dm.abreCliente();
    // Mexer is also what ImprimirErro prints as the exercise, so it is refreshed from the client
    // row here.
    m_dm.Mexer = texto(m_dm.qrCliente().value(QStringLiteral("MEXER"))).trimmed();
    ctx.Exercicio = m_dm.Mexer;
    bool anoOk = false;
    const int exercicio = ctx.Exercicio.toInt(&anoOk);
    if (ctx.Exercicio.size() != 4 || !anoOk) erro = problema(QStringLiteral("O Exercício (%1) não é Válido.").arg(ctx.Exercicio));
    const QString dataFim = p.dataFim.trimmed();
    ctx.DtFim = QDate::fromString(dataFim, QStringLiteral("dd/MM/yyyy"));
    if (!ctx.DtFim.isValid()) {
        erro = problema(QStringLiteral("A data final (%1) não é uma data válida (dd/mm/aaaa).").arg(dataFim));
    } else {
        ctx.ANO = dataFim.mid(6, 4);
        // The year of the end date stands in only when the exercise was already refused above; it
        // gives the commission check in step 8 usable dates.
        const int ano = anoOk && ctx.Exercicio.size() == 4 ? exercicio : ctx.DtFim.year();
        ctx.DtIni = QDate(ano, 1, 1);
        ctx.sDtIni = QStringLiteral("01.01.%1").arg(ano);
        ctx.sDtFim = QString(dataFim).replace(u'/', u'.');
        // First day of the month, then on to its last day. Exercise 2024 with end date 15/02/2024
        // gives 01/02/2024 plus 28 days, that is 29/02/2024. DtFim itself stays on the 15th.
        ctx.FimPeriodo = QDate(ano, ctx.DtFim.month(), 1);
        ctx.FimPeriodo = ctx.FimPeriodo.addDays(ctx.FimPeriodo.daysInMonth() - 1);
    }

    // 6-7. The entity or group, and the reporting entity.
    const bool grupo = p.por == LicitaconPor::Grupo;
    const QString cod = p.codigo.trimmed();
    ctx.TipoEntidade = grupo ? QStringLiteral("G") : QStringLiteral("E");
    // Emptied first, so that each refusal below leaves no entity and step 8 is skipped. Code 0
    // passes the checks; a negative or non-numeric one does not.
    ctx.empresas.clear();
    bool codOk = false;
    const int n = cod.toInt(&codOk);
    if (cod.isEmpty()) {
        erro = problema(grupo ? QStringLiteral("Grupo de Entidade Contábil não Informado.") : QStringLiteral("Entidade Contábil não Informada."));
    } else if (!codOk || n < 0) {
        erro = problema(QStringLiteral("Código %1 inválido: %2").arg(grupo ? QStringLiteral("do grupo") : QStringLiteral("da entidade"), cod));
    } else if (!grupo) {
        const QList<QSqlRecord> l = c.linhas(QStringLiteral("SELECT NOME, CGC FROM TABEMPRESA WHERE EMPRESA = ?"), {n});
        if (l.isEmpty()) {
            erro = problema(QStringLiteral("Entidade Contábil %1 não encontrada!").arg(cod));
        } else {
            ctx.CodGrpEnt = n;
            ctx.empresas = {n};
            ctx.NOMEENTIDADE = texto(l.first().value(0));
            // The punctuation is stripped, so "12.345.678/0001-00" becomes "12345678000100".
            ctx.CNPJ = texto(l.first().value(1)).remove(u'.').remove(u'-').remove(u'/');
        }
    } else {
        QList<int> membros;
        QSqlQuery q = c.executa(QStringLiteral("SELECT EMPRESA FROM TABEMPREL WHERE GRUPO = ?"), {n});
        while (proxima(q)) membros << q.value(0).toInt();
        if (membros.isEmpty()) {
            // Without members the run would have no entity to restrict to: refused.
            const QString m = QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!");
            Mensagem(m);
            erro = problema(m);
        } else {
            ctx.CodGrpEnt = n;
            ctx.empresas = membros;
            QStringList ids;
            for (int e : membros) ids << QString::number(e);
            // A group reports under the name and CNPJ of one member: the first with TIPO 1 or, if
            // there is none, the first by record key. The other members still count through
            // ctx.empresas.
            const QList<QSqlRecord> l = c.linhas(
                QStringLiteral("SELECT NOME, CGC FROM TABEMPRESA WHERE EMPRESA IN (%1) ORDER BY CASE WHEN TIPO = 1 THEN 0 ELSE 1 END, RDB$DB_KEY")
                    .arg(ids.join(u',')));
            if (!l.isEmpty()) {
                ctx.NOMEENTIDADE = texto(l.first().value(0));
                ctx.CNPJ = texto(l.first().value(1)).remove(u'.').remove(u'-').remove(u'/');
            }
        }
    }

    // 8. Commissions without ordinance judging tenders to be reported.
    if (!ctx.empresas.isEmpty() && ctx.DtFim.isValid()) {
        // This p hides the request parameter inside the block. DtFim goes in first because
        // "co.DATA <= ?" is the first marker in the text; the list then goes to
        // CondicoesLicitacao, whose condition stands further on. The SQL has to be built before
        // executa reads the list.
        QVariantList p{ctx.DtFim};
        const QString sql = QStringLiteral("SELECT DISTINCT z.PROCLIC FROM COMISSAO co JOIN MEMBROS mb ON mb.CODCOMISS = co.CODCOMISS "
                                           "JOIN LICITCOMISS lc ON lc.CODCOMISS = co.CODCOMISS JOIN CADLIC c ON c.NUMLIC = lc.NUMLIC "
                                           "JOIN CADLICITACAO z ON z.NUMLIC = c.NUMLIC "
                                           "WHERE co.DATA <= ? AND TRIM(COALESCE(co.PORTARIA, '')) = '' AND ") +
                            CondicoesLicitacao(ctx, "356", p) + QStringLiteral(" ORDER BY z.PROCLIC");
        QSqlQuery q = c.executa(sql, p);
        while (proxima(q)) erro = problema(QStringLiteral("A licitação: %1 está sem portária informada.").arg(texto(q.value(0))));
    }
    return erro;
}

// Entry point of a run: validation, then the contract number, then generation. TEM_ERRO must come
// first because it sets the TipoEntidade and CodGrpEnt used by the query below. COALESCE lets a
// row with a null EMPRESA answer for code 0.
ResultadoLicitacon TdmLicitacon::GerarArquivos(const PedidoLicitacon &p)
{
    memoErros.clear();
    gerados.clear();
    documentos.clear();
    if (TEM_ERRO(p)) return ResultadoLicitacon::Recusado;
    // The entity's or group's own row decides the contract number, when it exists.
    const QVariant proprio = m_dm.conexao().escalar(QStringLiteral("SELECT CONTRATO_PAD FROM VOLMA_PARAM WHERE TIPO = ? AND COALESCE(EMPRESA, 0) = ?"),
                                                    {ctx.TipoEntidade, ctx.CodGrpEnt});
    if (proprio.isValid()) ctx.CONTRATO_PAD = texto(proprio).trimmed();
    return GERA_LICITACON(p);
}

// Works from ctx alone and ignores the request, so it relies on a TEM_ERRO that has just passed.
// Writes the set aside, moves it into the folder, marks what was sent and reports the outcome.
// Failures in writing or checking a file are thrown, not returned.
ResultadoLicitacon TdmLicitacon::GERA_LICITACON(const PedidoLicitacon &)
{
    Interacao &ui = interacao();
    ctx.erros.flagErro = false;
    gerados.clear();
    documentos.clear();
    faltantes.clear();
    ctx.licitacoesInformadas.clear();
    ctx.contratosInformados.clear();
    licitacoesMarcadas = contratosMarcados = 0;

    if (!QDir().mkpath(ctx.CaminhoTXT))
        throw ErroApp(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(ctx.CaminhoTXT)));
    // The set is built aside and moved into the folder only once every file is written and
    // checked: a failed or cancelled run leaves the folder as it was.
    QTemporaryDir temp(ctx.CaminhoTXT + QStringLiteral("/.licitacon-XXXXXX"));
    // Being inside the destination, the temporary folder is on the same volume, so the final step
    // is a rename rather than a copy. It is deleted with its contents when temp goes out of scope,
    // on every way out of the method.
    if (!temp.isValid())
        throw ErroApp(QStringLiteral("Não foi possível gravar na pasta %1: %2").arg(QDir::toNativeSeparators(ctx.CaminhoTXT), temp.errorString()));

    const CabecalhoLC cab{ctx.CNPJ, ctx.ANO, ctx.FimPeriodo, QDate::currentDate(), ctx.NOMEENTIDADE};
    QStringList escritos, docs;
    bool falhaDocumento = false;
    // Declared outside the loop because documents of different files end up in the same folder and
    // their names must not clash across files.
    QSet<QString> nomesDocumentos;
    ui.progresso(0, int(Arquivos().size()));
    try {
        Conexao &c = m_dm.conexao();
        Transacao leitura(c); // one snapshot for every file; never committed
        // What the files share lives as long as this snapshot.
        struct LiberaCache {
            // Releases the cache on a normal exit and on an exception alike. Locals are destroyed
            // in reverse order, so declaring this after leitura makes the cache go before the
            // snapshot ends.
            ContextoLC &ctx;
            ~LiberaCache() { ctx.cache.reset(); }
        } liberaCache{ctx};
        ctx.cache.reset();
        int feitos = 0;
        for (const ArquivoSetLC &a : Arquivos()) {
            // A file without a writer does not stop the run: it is noted in faltantes and the
            // others are still generated, but the result becomes Incompleto.
            const EscritorLC w = escritor ? escritor(a.nome) : EscritorLC();
            if (!w) {
                faltantes << a.nome + QStringLiteral(".TXT");
                continue;
            }
            ui.aguarde(QStringLiteral("Gerando arquivo: %1.TXT...").arg(a.nome));
            // A writer put in by a test for a file this version has no layout of yet writes no line.
            static const LayoutLC semLeiaute{"", {}};
            const ArquivoSetLC arquivo{a.nome, a.layout ? a.layout : &semLeiaute, w};
            EscritaLC e(c, ctx, arquivo, temp.path(), nomesDocumentos);
            w(e);
            const QString caminho = temp.path() + u'/' + a.nome + QStringLiteral(".TXT");
            gravaArquivoLC(caminho, conteudoArquivoLC(cab, e.linhas()));
            // The file is checked as it stands on disk. An exception here leaves through the
            // general handler, before anything has been moved to the destination.
            verificaArquivoLC(caminho, *arquivo.layout);
            escritos << a.nome + QStringLiteral(".TXT");
            docs << e.documentosGravados;
            falhaDocumento = falhaDocumento || e.falhaDocumento;
            ui.progresso(++feitos, int(Arquivos().size()));
            // Covers files too short to reach the check made every 256 lines in
            // EscritaLC::adiciona. After the last file this is the final point where a stop is
            // honoured; the move and the marking do not ask again.
            if (ui.pararSolicitado()) throw OperacaoCancelada();
        }
    } catch (const OperacaoCancelada &) {
        ui.progresso(0, 0);
        Mensagem(QStringLiteral("Operação Cancelada pelo Usuário!"));
        return ResultadoLicitacon::Cancelado;
    } catch (...) {
        ui.progresso(0, 0);
        throw;
    }

    // Into the folder: each name replaced (a link planted there is replaced, not followed).
    for (const QString &f : escritos + docs) {
        const QString destino = ctx.CaminhoTXT + u'/' + f;
        // Both tests are needed: exists() follows a link and is false for one whose target is
        // gone. The old entry has to go first because QFile::rename does not overwrite; if the
        // removal fails, the rename fails too and is reported.
        if (QFileInfo(destino).isSymLink() || QFileInfo::exists(destino)) QFile::remove(destino);
        if (!QFile::rename(temp.path() + u'/' + f, destino))
            throw ErroApp(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(destino)));
        (docs.contains(f) ? documentos : gerados) << destino;
    }
    ui.progresso(0, 0);

    // Validation errors do not count here: a set with entries in ctx.erros is still marked as sent
    // and returns ComErros. Marking comes after the move, so the files are already in the folder
    // by then.
    const bool completo = faltantes.isEmpty() && !falhaDocumento;
    if (completo) marcaEnviados();

    const bool comErros = ctx.erros.flagErro;
    if (comErros) {
        for (const ErroLC &e : ctx.erros.entradas())
            memoErros << QString() << QStringLiteral("Erro: ") + e.ERRO << QStringLiteral("Tipo: ") + e.TIPO
                      << QStringLiteral("Identificação: ") + e.ID << QStringLiteral("Solução: ") + e.SOLUCAO;
    }
    // Tested before comErros, so a run with both conditions returns Incompleto; its validation
    // entries are already in memoErros.
    if (!completo) {
        if (!memoErros.isEmpty()) memoErros << QString();
        for (const QString &f : faltantes) memoErros << QStringLiteral("O arquivo %1 não está disponível nesta versão.").arg(f);
        if (falhaDocumento) memoErros << QStringLiteral("Um ou mais documentos não puderam ser gravados.");
        memoErros << QStringLiteral("Nenhuma licitação ou contrato foi marcado como enviado: o conjunto de arquivos está incompleto.");
        Mensagem(QStringLiteral("Arquivos Gerados, mas o conjunto está incompleto: nada foi marcado como enviado."), TipoMensagem::Aviso);
        return ResultadoLicitacon::Incompleto;
    }
    if (comErros) {
        Mensagem(QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"), TipoMensagem::Aviso);
        return ResultadoLicitacon::ComErros;
    }
    Mensagem(QStringLiteral("Arquivos Gerados Com Sucesso!"), TipoMensagem::Informacao);
    return ResultadoLicitacon::Sucesso;
}

// ------------------------------------------------------------------------ send marking

namespace {
// Carries one "?" for the end date, so each statement that includes it must bind DtFim at that
// position. The first three letters of the event type decide, so any type beginning with ENC
// counts.
const char *eventoFechamento = "ev.TIPO = 'L' AND SUBSTRING(ev.TIPO_EVENTO FROM 1 FOR 3) IN ('ANO','ENC','EFI','EFH','EFC','REO') AND ev.DT_EVENTO <= ?";

// The keys among `chaves` that satisfy `condicao` (a WHERE with a "%1" for the key list), read in
// slices of bound parameters.
template <typename T>
QList<T> filtraChaves(Conexao &c, const QString &selecao, const QVariantList &antes, const QList<T> &chaves)
{
    QList<T> r;
    // 450 keys make three queries, of 200, 200 and 50. An empty list makes none, so an empty IN ()
    // is never sent. The values in antes are bound first, so their markers must stand before the
    // key list in the text.
    for (qsizetype i = 0; i < chaves.size(); i += 200) {
        QVariantList p = antes;
        QStringList marcas;
        for (qsizetype j = i; j < qMin(chaves.size(), i + 200); ++j) {
            p << QVariant::fromValue(chaves[j]);
            marcas << QStringLiteral("?");
        }
        QSqlQuery q = c.executa(selecao.arg(marcas.join(u',')), p);
        while (proxima(q)) r << q.value(0).value<T>();
    }
    return r;
}

// Same slicing and parameter order as filtraChaves, for statements that return no rows; with no
// keys nothing is executed.
template <typename T>
void atualizaChaves(Conexao &c, const QString &sql, const QVariantList &antes, const QList<T> &chaves)
{
    for (qsizetype i = 0; i < chaves.size(); i += 200) {
        QVariantList p = antes;
        QStringList marcas;
        for (qsizetype j = i; j < qMin(chaves.size(), i + 200); ++j) {
            p << QVariant::fromValue(chaves[j]);
            marcas << QStringLiteral("?");
        }
        c.executa(sql.arg(marcas.join(u',')), p);
    }
}
}

// Marks the closed tenders and signed contracts that this run reported. The reading snapshot has
// already ended with its try block, and this transaction is separate. The updates and the log
// entry come before the single commit at the end.
void TdmLicitacon::marcaEnviados()
{
    Conexao &c = m_dm.fdCnx();
    Transacao t(c);
    const QString fecha = QString::fromLatin1(eventoFechamento);
    // 1. Stale marks reopened, so that such a tender is reported by the next run.
    c.executa(QStringLiteral("UPDATE CADLICITACAO z SET z.CADLIC = 'S', z.ENVIOU_TCE = NULL, z.DTENVIO_TCE = NULL "
                             "WHERE z.DTENVIO_TCE IS NOT NULL AND EXISTS (SELECT 1 FROM VOLMA_EVENTO ev WHERE ev.NUMLIC = z.NLICITACAO AND %1) "
                             "AND EXISTS (SELECT 1 FROM CADLIC l WHERE l.NUMLIC = z.NUMLIC AND l.DTENVIO_TCE IS NULL) AND %2")
                  .arg(fecha, ctx.filtro(QStringLiteral("z"))),
              {ctx.DtFim});
    // 2-4. Only what this run reported, closed (tenders) or signed (contracts) by the end date.
    QList<int> informadas = ctx.licitacoesInformadas.values();
    // Sorted so that slices and log text follow key order, whatever order values() returns.
    std::sort(informadas.begin(), informadas.end());
    QList<QString> informados = ctx.contratosInformados.values();
    std::sort(informados.begin(), informados.end());
    // The three-argument arg() fills all markers in one pass, so the "%1" put in place of %3
    // survives for filtraChaves: "IN (%3)" becomes "IN (%1)", then "IN (?,?)" for two keys. This
    // runs after step 1, so a tender just reopened can be selected if it was reported. Events link
    // by NLICITACAO, but the keys are NUMLIC.
    const QList<int> lics = filtraChaves(
        c,
        QStringLiteral("SELECT DISTINCT z.NUMLIC FROM CADLICITACAO z WHERE z.DTENVIO_TCE IS NULL "
                       "AND EXISTS (SELECT 1 FROM VOLMA_EVENTO ev WHERE ev.NUMLIC = z.NLICITACAO AND %1) AND %2 AND z.NUMLIC IN (%3) ORDER BY 1")
            .arg(fecha, ctx.filtro(QStringLiteral("z")), QStringLiteral("%1")),
        {ctx.DtFim}, informadas);
    // Contracts have their own event types and text keys, but the same two-stage filling of the
    // key list.
    const QList<QString> cons = filtraChaves(
        c,
        QStringLiteral("SELECT k.CODIGO FROM CONTRATOS k WHERE k.DTENVIO_TCE IS NULL "
                       "AND EXISTS (SELECT 1 FROM VOLMA_EVENTO ev WHERE ev.TIPO = 'C' AND ev.CONTRATO = k.CODIGO "
                       "AND SUBSTRING(ev.TIPO_EVENTO FROM 1 FOR 3) IN ('CON','RES','AOC','ADC') AND ev.DT_EVENTO <= ?) AND %1 AND k.CODIGO IN (%2) ORDER BY 1")
            .arg(ctx.filtro(QStringLiteral("k")), QStringLiteral("%1")),
        {ctx.DtFim}, informados);
    // Rows that already have a send date keep it. This table and CADLICITACAO must both be dated,
    // because step 1 treats a date in CADLICITACAO with none in CADLIC as a stale mark.
    atualizaChaves(c,
                   QStringLiteral("UPDATE CADLIC l SET l.ENVIOTCE = 'S', l.DTENVIO_TCE = ? WHERE l.DTENVIO_TCE IS NULL AND %1 AND l.NUMLIC IN (%2)")
                       .arg(ctx.filtro(QStringLiteral("l")), QStringLiteral("%1")),
                   {ctx.DtFim}, lics);
    atualizaChaves(c,
                   QStringLiteral("UPDATE CADLICITACAO z SET z.CADLIC = 'S', z.ENVIOU_TCE = 'S', z.DTENVIO_TCE = ? WHERE z.DTENVIO_TCE IS NULL "
                                  "AND %1 AND z.NUMLIC IN (%2)")
                       .arg(ctx.filtro(QStringLiteral("z")), QStringLiteral("%1")),
                   {ctx.DtFim}, lics);
    atualizaChaves(c,
                   QStringLiteral("UPDATE CONTRATOS k SET k.ENVIOU_TCE = 'S', k.DTENVIO_TCE = ? WHERE k.DTENVIO_TCE IS NULL AND %1 AND k.CODIGO IN (%2)")
                       .arg(ctx.filtro(QStringLiteral("k")), QStringLiteral("%1")),
                   {ctx.DtFim}, cons);
    // These count the keys selected above, not the rows changed by the updates.
    licitacoesMarcadas = int(lics.size());
    contratosMarcados = int(cons.size());

    if (!lics.isEmpty() || !cons.isEmpty()) {
        QStringList ls;
        for (int l : lics) ls << QString::number(l);
        // The local name hides the texto() function within this block. The contract codes are
        // filled in last, so a "%" inside one cannot be taken for a marker.
        const QString texto = QStringLiteral("LicitaCon até %1: %2 licitação(ões) marcada(s) como enviada(s) (NUMLIC %3); "
                                             "%4 contrato(s) marcado(s) como enviado(s) (%5)")
                                  .arg(ctx.DtFim.toString(QStringLiteral("dd/MM/yyyy")))
                                  .arg(lics.size())
                                  .arg(ls.join(u','))
                                  .arg(cons.size())
                                  .arg(QStringList(cons).join(u','));
        TLogDB::GetInstance(&c, m_dm.PastaIni())->addTextoLog(texto, TAcaoLogDB::ALTEROU, m_dm.Cadcli().DB());
    }
    t.commit();
}

// ------------------------------------------------------------------------ entity texts

QString TdmLicitacon::Retorna_Entidade(const QString &campo, int codigo, int tipo)
{
    // Gives one text about an entity for headings. ENTI yields a labelled line chosen by tipo: 0
    // for the consolidated text, 2 for a group, anything else for an entity. Other fields come
    // from the entity's row or the client's, and an unknown field gives an empty string.
    Conexao &c = m_dm.conexao();
    const QString f = campo.trimmed().toUpper();
    if (f == u"ENTI") {
        if (tipo == 0) return QStringLiteral("CONSOLIDADO");
        if (tipo == 2)
            return QStringLiteral("GRUPO: ") + texto(c.escalar(QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = ?"), {codigo})).toUpper();
        return QStringLiteral("ENTIDADE: ") + texto(c.escalar(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"), {codigo})).toUpper();
    }
    const QList<QSqlRecord> l = c.linhas(QStringLiteral("SELECT NOME, ENDERECO, CGC, MNOME FROM TABEMPRESA WHERE EMPRESA = ?"), {codigo});
    const bool propria = !l.isEmpty() && texto(l.first().value(3)).trimmed() == u"T";
    // With tipo 1 the entity's own data is used only if its MNOME is T; otherwise, and also when
    // the entity does not exist, the client row answers. Other tipo values read the entity's row
    // whatever its MNOME.
    if (tipo == 1 && !propria) {
        m_dm.abreCliente();
        const QSqlRecord &cli = m_dm.qrCliente();
        if (f == u"NOME") return texto(cli.value(QStringLiteral("CLNT1")));
        if (f == u"ENDERECO") return texto(cli.value(QStringLiteral("ENDERE")));
        if (f == u"CNPJ") return texto(cli.value(QStringLiteral("CGC")));
        return {};
    }
    if (l.isEmpty()) return {};
    if (f == u"NOME") return texto(l.first().value(0));
    if (f == u"ENDERECO") return texto(l.first().value(1));
    if (f == u"CNPJ") return texto(l.first().value(2));
    return {};
}
