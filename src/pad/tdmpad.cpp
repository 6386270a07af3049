#include "tdmpad.h"
#include "conexao.h"
#include "erros.h"
#include "interacao.h"
#include "parametros.h"
#include "tdm.h"
#include <QSqlQuery>
#include <exception>

namespace {
EntradaPAD simples(const char *nome, const char *arquivo = nullptr, bool naoTipo2 = false, bool soDezembro = false)
{
    const QString n = QString::fromLatin1(nome);
    return {n, {n}, {QString::fromLatin1(arquivo ? arquivo : nome) + QStringLiteral(".TXT")}, naoTipo2, soDezembro};
}

QStringList normaliza(const QStringList &l)
{
    QStringList r;
    for (const QString &s : l) r << s.trimmed().toUpper();
    return r;
}

QString dataTexto(const QVariant &v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }
}

TdmPAD::TdmPAD(Tdm &dm) : m_dm(dm) {}

const QList<EntradaPAD> &TdmPAD::ListaPAD()
{
    static const QList<EntradaPAD> l = {
        simples("EMPENHO"),
        simples("LIQUIDAC"),
        simples("PAGAMENT"),
        simples("BAL_REC", nullptr, true),
        simples("RECEITA", nullptr, true),
        simples("BAL_DESP"),
        simples("BAL_VER"),
        simples("BVER_ENC", nullptr, false, true),
        simples("RD_EXTRA"),
        simples("DECRETO"),
        simples("ORGAO"),
        simples("UNIORCAM"),
        simples("FUNCAO"),
        simples("SUBFUNC", "SUBFUNCAO"),
        simples("PROGRAMA"),
        simples("PROJATIV"),
        simples("RUBRICA"),
        simples("RECURSO"),
        simples("CREDOR"),
        simples("CTA_DISP"),
        simples("CTA_OPER", nullptr, true),
        simples("BREC_ANT", nullptr, true),
        simples("REC_ANT", nullptr, true),
        simples("BRUB_ANT"),
        simples("BVER_ANT"),
        simples("BVMOVANT"),
        {QStringLiteral("TCE_4111"),
         {QStringLiteral("TCE_4111"), QStringLiteral("CADASTRO"), QStringLiteral("LEIAME")},
         {QStringLiteral("TCE_4111.TXT"), QStringLiteral("CADASTRO.TXT"), QStringLiteral("LEIAME.TXT")},
         false,
         false},
    };
    return l;
}

const QList<EntradaPAD> &TdmPAD::ListaMGS()
{
    static const QList<EntradaPAD> l = {simples("BAL_REC", nullptr, true), simples("RECEITA", nullptr, true), simples("CREDOR"),
                                        simples("PAGAMENT"), simples("RUBRICA"), simples("EMPENHO")};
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

// The two repairs of the run: deduction codes for the court, and the entities' audit codes
// with their lock dates lifted meanwhile and always put back.
void TdmPAD::corrigeCodigos()
{
    Conexao &c = m_dm.conexao();
    if (c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM RECORC_DEDUCOES WHERE COD_TCE IS NULL")).isValid()) {
        Transacao t(c);
        c.executa(QStringLiteral("UPDATE RECORC_DEDUCOES SET COD_TCE = '9' || CODRE WHERE COD_TCE IS NULL"));
        t.commit();
    }

    if (!c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM TABEMPRESA WHERE CODAUDESP IS NULL")).isValid()) return;
    struct Trava {
        int empresa;
        QString trava, travaDiario;
    };
    QList<Trava> guardadas;
    {
        QSqlQuery q = c.executa(QStringLiteral("SELECT EMPRESA, TRAVA, TRAVADIARIO FROM TABEMPRESA WHERE COALESCE(INCORPORADO, 'N') <> 'S'"));
        while (q.next()) guardadas.push_back({q.value(0).toInt(), dataTexto(q.value(1)), dataTexto(q.value(2))});
    }
    std::exception_ptr falha;
    try {
        for (const Trava &t : guardadas) {
            m_dm.LiberaTrava(QStringLiteral("TDO"), t.empresa);
            m_dm.LiberaTrava(QStringLiteral("TRA"), t.empresa);
        }
        Transacao t(c);
        c.executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = EMPRESA WHERE CODAUDESP IS NULL"));
        t.commit();
    } catch (...) {
        falha = std::current_exception();
    }
    // Whatever happened above, every lock goes back (a lock moved further meanwhile stays).
    for (const Trava &t : guardadas) {
        try {
            m_dm.RestauraTrava(QStringLiteral("TDO"), t.empresa, t.travaDiario);
            m_dm.RestauraTrava(QStringLiteral("TRA"), t.empresa, t.trava);
        } catch (...) {
            if (!falha) falha = std::current_exception();
        }
    }
    if (falha) std::rethrow_exception(falha);
}

void TdmPAD::escreve(const EntradaPAD &e)
{
    for (int i = 0; i < e.escritores.size(); ++i) {
        const EscritorPAD *w = escritor(e.escritores.at(i));
        // The start checks refuse such entries; a run never makes up a file.
        if (!w) throw ErroApp(QStringLiteral("O arquivo %1 não está disponível nesta versão.").arg(e.nome));
        (*w)(m_dm.conexao(), ctx);
        gerados << ctx.arquivo(e.arquivos.value(i, e.escritores.at(i)).chopped(4));
    }
}

ResultadoPAD TdmPAD::GERA_PAD(const PedidoPAD &p)
{
    Interacao &ui = interacao();
    // 1. The log starts empty, on disk as well.
    ctx.erros.limpa();
    ctx.erros.salvaXml(arquivoLogErros());
    // 2.
    gerados.clear();
    ui.progresso(0, 0);

    // What will be written, for the progress position.
    const QStringList pad = normaliza(p.pad), mgs = normaliza(p.mgs);
    QList<const EntradaPAD *> fila;
    auto enfileira = [&](const QList<EntradaPAD> &lista, const QStringList &escolhidos) {
        for (const EntradaPAD &e : lista) {
            if (!escolhidos.contains(e.nome)) continue;
            if (e.naoTipo2 && ctx.TIPO_ENTIDADE == 2) continue;
            if (e.soDezembro && p.mes != 12) continue;
            fila << &e;
        }
    };

    try {
        // 3. Data problems that do not stop the run.
        ValidaInformacoes();
        // 4.
        if (!ctx.CaminhoTXTAnt.isEmpty() && !ctx.CaminhoTXTAnt.endsWith(u'/')) ctx.CaminhoTXTAnt += u'/';
        // 5. Problems of ValidaInformacoes alone do not make the result "with errors".
        ctx.erros.flagErro = false;
        ctx.zeros = QStringLiteral("000000");
        if (ui.pararSolicitado()) {
            Mensagem(QStringLiteral("Operação Cancelada!"), TipoMensagem::Erro);
            ui.progresso(0, 0);
            return ResultadoPAD::Cancelado;
        }
        // 7-8.
        corrigeCodigos();

        // 9. Entity type: decides which files the legislative chamber leaves out.
        if (ctx.TipoEntidade == u"G")
            ctx.TIPO_ENTIDADE =
                m_dm.conexao().escalar(QStringLiteral("SELECT FIRST 1 1 FROM TABEMPRESA WHERE TIPO = 1 AND %1").arg(ctx.FILTRO_EMPRESA)).isValid() ? 1 : 0;
        else
            ctx.TIPO_ENTIDADE = m_dm.conexao().escalar(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = ?"), {ctx.CodGrpEnt}).toInt();

        // 10. The PAD list, then the MGS list.
        enfileira(ListaPAD(), pad);
        enfileira(ListaMGS(), mgs);
        int feitos = 0;
        for (const EntradaPAD *e : fila) {
            escreve(*e);
            ui.progresso(++feitos, fila.size());
            if (ui.pararSolicitado()) throw OperacaoCancelada();
        }
    } catch (const OperacaoCancelada &) {
        ui.progresso(0, 0);
        Mensagem(QStringLiteral("Operação Cancelada pelo Usuário!"));
        return ResultadoPAD::Cancelado;
    } catch (...) {
        ui.progresso(0, 0);
        throw;
    }

    // 11-12.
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
