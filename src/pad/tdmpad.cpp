#include "tdmpad.h"
#include "anteriores.h"
#include "conexao.h"
#include "erros.h"
#include "interacao.h"
#include "parametros.h"
#include "tdm.h"
#include "verificacao.h"
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <exception>

namespace {
QStringList normaliza(const QStringList &l)
{
    QStringList r;
    for (const QString &s : l) r << s.trimmed().toUpper();
    return r;
}

QString dataTexto(const QVariant &v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

EntradaPAD entradaDe(const pad::ArquivoRegistrado &a)
{
    return EntradaPAD{a.nomeEntrada(), a.arquivosDaEntrada(), a.naoTipo2, a.soDezembro};
}

QList<EntradaPAD> entradasDe(const QList<const pad::ArquivoRegistrado *> &l)
{
    QList<EntradaPAD> r;
    for (const pad::ArquivoRegistrado *a : l) r << entradaDe(*a);
    return r;
}

const QString kNadaSubstituido = QStringLiteral("Nenhum arquivo da pasta %1 foi substituído.");
}

bool EntradaPAD::disponivel() const
{
    for (const pad::ArquivoRegistrado *a : arquivos)
        if (!a->escritor || !a->leiaute(0)) return false;
    return true;
}

TdmPAD::TdmPAD(Tdm &dm) : m_dm(dm) {}

const QList<EntradaPAD> &TdmPAD::ListaPAD()
{
    static const QList<EntradaPAD> l = entradasDe(pad::listaPAD());
    return l;
}

const QList<EntradaPAD> &TdmPAD::ListaMGS()
{
    static const QList<EntradaPAD> l = entradasDe(pad::listaMGS());
    return l;
}

const EntradaPAD *TdmPAD::entrada(const QString &nome, bool mgs)
{
    const QString n = nome.trimmed().toUpper();
    for (const EntradaPAD &e : mgs ? ListaMGS() : ListaPAD())
        if (e.nome == n) return &e;
    return nullptr;
}

QString TdmPAD::arquivoLogErros() const { return m_dm.pastaPrograma() + QStringLiteral("LOG_ERROS_VOLMAR.XML"); }

void TdmPAD::CarregaParametros()
{
    ParametrosPAD p;
    p.CTA_DISP = QStringLiteral("R");
    if (const auto geral = LeParametro(m_dm.conexao(), QStringLiteral("C"), 0)) {
        p.CTA_DISP = geral->CTA_DISP;
        p.CAD_RELAC_FICHA = geral->CAD_RELAC_FICHA;
        p.RUBZEROS = geral->RUBZEROS;
        p.MUNICIPIO = geral->MUNICIPIO;
        p.FORMA_IMPORTA_ARQAUX = geral->FORMA_IMPORTA_ARQAUX;
        p.PATH_ARQUIVO_EXEC_UG = geral->PATH_ARQUIVO_EXEC_UG;
        p.PATH_ARQUIVO_MGS_UG = geral->PATH_ARQUIVO_MGS_UG;
        p.CONTRATO_PAD = geral->CONTRATO_PAD;
    }
    ctx.param = p;
}

ResultadoPAD TdmPAD::GerarArquivos(const PedidoPAD &p)
{
    memoErros.clear();
    gerados.clear();
    if (!ValidaGerarPADPor(p)) return ResultadoPAD::Recusado;
    if (TEM_ERRO(p)) return ResultadoPAD::Recusado;
    // The entity's or group's own row decides the contract number, when it exists.
    if (const auto propria = LeParametro(m_dm.conexao(), ctx.TipoEntidade, ctx.CodGrpEnt))
        ctx.param.CONTRATO_PAD = propria->CONTRATO_PAD;
    return GERA_PAD(p);
}

ResultadoPAD TdmPAD::ExportaBVMOVANTExercicio(const PedidoPAD &pedido)
{
    memoErros.clear();
    gerados.clear();
    PedidoPAD p = pedido;
    p.mes = 12;
    p.dtIni = p.dtFim = QDate();
    p.pad = QStringList{QStringLiteral("BVMOVANT")};
    p.mgs.clear();
    if (!ValidaGerarPADPor(p)) return ResultadoPAD::Recusado;
    if (TEM_ERRO(p)) return ResultadoPAD::Recusado;
    if (!ctx.dtGeracao.isValid()) ctx.dtGeracao = QDate::currentDate();
    const pad::ArquivoRegistrado *r = pad::registrado(QStringLiteral("BVMOVANT"));
    const pad::Leiaute *leiaute = r ? r->leiaute(ctx.ANO.toInt()) : nullptr;
    if (!leiaute) throw ErroApp(QStringLiteral("O arquivo BVMOVANT não está disponível nesta versão."));
    const QString nome = QStringLiteral("BVMOVANT_") + ctx.ANO;
    const QString caminho = CaminhoArquivoPAD(ctx.CaminhoTXT, nome);
    Conexao &c = m_dm.conexao();
    {
        // One snapshot for every query of the file.
        Transacao leitura(c);
        interacao().aguarde(QStringLiteral("Gerando arquivo: %1.TXT...").arg(nome));
        ArquivoPAD arq(leiaute);
        arq.CABECALHO(QStringLiteral("BVMOVANT"), ctx.cabecalho());
        BVMOVANT_EXERCICIO(c, ctx, arq);
        arq.FINALIZA_ARQUIVO(caminho);
    }
    gerados << caminho;
    Mensagem(QStringLiteral("Arquivo : %1, gerado com sucesso!").arg(QDir::toNativeSeparators(caminho)), TipoMensagem::Informacao);
    return ResultadoPAD::Sucesso;
}

// The two repairs of the run: deduction codes for the court, and the entities' audit codes. The
// audit codes are written with the entities' lock dates lifted; lifting, writing and putting the
// dates back are one transaction, so no other workstation ever sees a period open and no crash
// or lost connection can leave a lock lifted.
void TdmPAD::corrigeCodigos()
{
    Conexao &c = m_dm.conexao();
    const bool deducoes = c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM RECORC_DEDUCOES WHERE COD_TCE IS NULL")).isValid();
    const bool auditoria = c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM TABEMPRESA WHERE CODAUDESP IS NULL")).isValid();
    if (!deducoes && !auditoria) return;

    Transacao t(c);
    if (deducoes) c.executa(QStringLiteral("UPDATE RECORC_DEDUCOES SET COD_TCE = '9' || CODRE WHERE COD_TCE IS NULL"));
    if (auditoria) {
        struct Trava {
            int empresa;
            QString trava, travaDiario;
        };
        QList<Trava> guardadas;
        {
            QSqlQuery q = c.executa(
                QStringLiteral("SELECT EMPRESA, TRAVA, TRAVADIARIO FROM TABEMPRESA WHERE COALESCE(INCORPORADO, 'N') <> 'S'"));
            while (proxima(q)) guardadas.push_back({q.value(0).toInt(), dataTexto(q.value(1)), dataTexto(q.value(2))});
        }
        for (const Trava &x : guardadas) {
            m_dm.LiberaTrava(QStringLiteral("TDO"), x.empresa);
            m_dm.LiberaTrava(QStringLiteral("TRA"), x.empresa);
        }
        c.executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = EMPRESA WHERE CODAUDESP IS NULL"));
        for (const Trava &x : guardadas) {
            m_dm.RestauraTrava(QStringLiteral("TDO"), x.empresa, x.travaDiario);
            m_dm.RestauraTrava(QStringLiteral("TRA"), x.empresa, x.trava);
        }
    }
    t.commit();
}

QString GeraArquivoPAD(Conexao &c, ContextoPAD &ctx, const pad::ArquivoRegistrado &a, const QString &pasta,
                       const EscritorPAD &escritor)
{
    const EscritorPAD w = escritor ? escritor : (a.escritor ? EscritorPAD(a.escritor) : EscritorPAD());
    const pad::Leiaute *leiaute = a.leiaute(ctx.ANO.trimmed().toInt());
    // The start checks refuse such entries; a run never makes up a file. (A writer handed in
    // for a file without a layout yet writes unchecked records: tests of the run do.)
    if (!w || (!leiaute && !escritor)) throw ErroApp(QStringLiteral("O arquivo %1 não está disponível nesta versão.").arg(a.nomeEntrada()));
    const QString nome = a.nomeArquivo();
    if (!a.semAviso) interacao().aguarde(QStringLiteral("Gerando arquivo: %1.TXT...").arg(nome));
    ArquivoPAD arq(leiaute);
    arq.CABECALHO(nome, ctx.cabecalho(), a.comRemessa);
    w(c, ctx, arq);
    const QString caminho = CaminhoArquivoPAD(pasta, nome);
    arq.FINALIZA_ARQUIVO(caminho);
    return caminho;
}

// Writes the files of an entry into the run's staging folder.
void TdmPAD::escreve(const EntradaPAD &e, const QString &pasta, QList<std::pair<QString, QString>> &escritos)
{
    for (const pad::ArquivoRegistrado *a : e.arquivos) {
        if (a->soDaTabela && !ctx.ImpArqAntTabela) continue;
        const EscritorPAD w = escritor(*a);
        if (!w) throw ErroApp(QStringLiteral("O arquivo %1 não está disponível nesta versão.").arg(e.nome));
        escritos.push_back({a->nomeArquivo(), GeraArquivoPAD(m_dm.conexao(), ctx, *a, pasta, w)});
    }
}

// Every file read back with its layout, together with the files of the folder it joins; each
// problem is an entry of the error log.
void TdmPAD::verifica(const QMap<QString, QString> &escritos)
{
    QMap<QString, QString> conjunto = pad::ArquivosDaPasta(ctx.CaminhoTXT);
    for (auto it = escritos.constBegin(); it != escritos.constEnd(); ++it) conjunto.insert(it.key(), it.value());
    for (const pad::ProblemaArquivo &p : pad::VerificaConjunto(conjunto, ctx.CaminhoTXTAnt)) {
        // Files of an earlier run that this one did not write are not its problems.
        if (!escritos.contains(p.arquivo.chopped(4))) continue;
        ctx.erros.GRAVA_ERRO(QStringLiteral("ARQ_01"), QStringLiteral("ARQUIVO"),
                             QStringLiteral("%1 linha %2").arg(p.arquivo).arg(p.linha),
                             (p.campo.isEmpty() ? QString() : p.campo + QStringLiteral(": ")) + p.texto,
                             QStringLiteral("O arquivo não está no leiaute do tribunal e será rejeitado. Confira o cadastro do "
                                            "registro indicado e gere os arquivos novamente; persistindo, acione o suporte."));
    }
}

ResultadoPAD TdmPAD::GERA_PAD(const PedidoPAD &p)
{
    Interacao &ui = interacao();
    // The log starts empty, on disk as well.
    ctx.erros.limpa();
    ctx.erros.salvaXml(arquivoLogErros());
    gerados.clear();
    ui.progresso(0, 0);
    if (!ctx.CaminhoTXTAnt.isEmpty() && !ctx.CaminhoTXTAnt.endsWith(u'/')) ctx.CaminhoTXTAnt += u'/';
    ctx.zeros = QStringLiteral("000000");
    if (!ctx.dtGeracao.isValid()) ctx.dtGeracao = QDate::currentDate();

    const QStringList pad = normaliza(p.pad), mgs = normaliza(p.mgs);
    const QString pastaFinal = QDir::toNativeSeparators(ctx.CaminhoTXT);
    Conexao &c = m_dm.conexao();

    // The new files wait in a folder of their own and replace those of the set only when the
    // whole run has finished: a failed or cancelled run leaves the previous set as it was.
    QTemporaryDir provisoria(ctx.CaminhoTXT + QStringLiteral("/.volma-geracao-XXXXXX"));
    if (!provisoria.isValid())
        throw ErroApp(QStringLiteral("Não foi possível gravar na pasta %1: %2").arg(pastaFinal, provisoria.errorString()));
    QMap<QString, QString> escritos;
    QStringList ordem; // files in the order they were first written

    try {
        if (ui.pararSolicitado()) {
            Mensagem(QStringLiteral("Operação Cancelada!"), TipoMensagem::Erro);
            return ResultadoPAD::Cancelado;
        }
        corrigeCodigos();

        // Every file of the run is read in one snapshot: a posting made meanwhile cannot make
        // the files disagree with each other.
        Transacao leitura(c);
        // Data problems that do not stop the run; on their own they do not make the result
        // "with errors".
        ValidaInformacoes();
        ctx.erros.flagErro = false;
        // Journal rows the court's chart does not know would be missing from the journal files
        // without a word: they are problems of this run.
        for (const char *n : {"BAL_VER", "BVER_ENC", "TCE_4111"})
            if (pad.contains(QString::fromLatin1(n))) {
                ChecaContasDoDiario();
                break;
            }

        // Entity type: decides which files the legislative chamber leaves out.
        if (ctx.TipoEntidade == u"G")
            ctx.TIPO_ENTIDADE =
                c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM TABEMPRESA WHERE TIPO = 1 AND %1").arg(ctx.FILTRO_EMPRESA)).isValid() ? 1 : 0;
        else
            ctx.TIPO_ENTIDADE = c.escalar(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = ?"), {ctx.CodGrpEnt}).toInt();
        // The old way ("A") takes the prior-year data from files; otherwise the tables, once filled.
        ctx.ImpArqAntTabela = ctx.param.FORMA_IMPORTA_ARQAUX.trimmed().toUpper() != QStringLiteral("A") &&
                              AnterioresEmTabela(c, ctx.TipoEntidade, ctx.CodGrpEnt);

        QList<const EntradaPAD *> fila;
        auto enfileira = [&](const QList<EntradaPAD> &lista, const QStringList &escolhidos) {
            for (const EntradaPAD &e : lista) {
                if (!escolhidos.contains(e.nome)) continue;
                if (e.naoTipo2 && ctx.TIPO_ENTIDADE == 2) continue;
                if (e.soDezembro && p.mes != 12) continue;
                fila << &e;
            }
        };
        enfileira(ListaPAD(), pad);
        enfileira(ListaMGS(), mgs);
        int feitos = 0;
        for (const EntradaPAD *e : fila) {
            QList<std::pair<QString, QString>> daEntrada;
            escreve(*e, provisoria.path(), daEntrada);
            for (const auto &[nome, caminho] : daEntrada) {
                if (!escritos.contains(nome)) ordem << nome;
                escritos.insert(nome, caminho);
            }
            ui.progresso(++feitos, int(fila.size()));
            if (ui.pararSolicitado()) throw OperacaoCancelada();
        }
        leitura.commit();

        verifica(escritos);

        // The set is complete: its files replace those of the folder (a link planted there is
        // replaced, never followed).
        for (const QString &nome : ordem) {
            const QString destino = CaminhoArquivoPAD(ctx.CaminhoTXT, nome);
            SubstituiArquivo(escritos.value(nome), destino);
            gerados << destino;
        }
    } catch (const OperacaoCancelada &) {
        ui.progresso(0, 0);
        Mensagem(QStringLiteral("Operação Cancelada pelo Usuário!\r") + kNadaSubstituido.arg(pastaFinal));
        return ResultadoPAD::Cancelado;
    } catch (...) {
        ui.progresso(0, 0);
        // The error itself is reported by whoever handles it; the user learns first that the
        // folder still holds the previous set.
        if (gerados.isEmpty()) Mensagem(kNadaSubstituido.arg(pastaFinal), TipoMensagem::Aviso);
        throw;
    }

    ui.progresso(0, 0);
    if (ctx.erros.flagErro) {
        Mensagem(QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"), TipoMensagem::Aviso);
        for (const ErroPAD &e : ctx.erros.entradas())
            memoErros << QStringLiteral("TIPO: ") + e.TIPO << QStringLiteral("ID: ") + e.ID << QStringLiteral("ERRO: ") + e.ERRO
                      << QStringLiteral("SOLUCAO: ") + e.SOLUCAO << QString();
        return ResultadoPAD::ComErros;
    }
    Mensagem(QStringLiteral("Arquivos Gerados Com Sucesso!"));
    return ResultadoPAD::Sucesso;
}
