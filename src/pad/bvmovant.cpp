/*
 * Reads the previous year's monthly or bimonthly trial-balance files and stores each account's
 * movement per bimester in VOLMA_BVMOVANT. The exercise year fixes the list of expected periods; a
 * file must be tied to each of them and an entity chosen before the build can run, which throws
 * without an entity and returns false with a message when a file is missing. The files are all
 * read and checked in memory before the table is touched, so a refused file leaves it as it was.
 * Their accumulated amounts are turned into movements only while inserting.
 */
#include "bvmovant.h"
#include "conexao.h"
#include "erros.h"
#include "interacao.h"
#include "leiautes_anteriores.h"
#include "linhaimportacao.h"
#include "tdm.h"
#include "tdmpad.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <array>
#include <optional>

namespace pad {

namespace {
const char *const nomesMeses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                                   "Outubro", "Novembro", "Dezembro"};
QString mesNome(int m) { return QString::fromUtf8(nomesMeses[m - 1]); }
// Order matters: each position gives the column names that receive the same slot of `acumulado`.
const char *const bimestres[] = {"PRI", "SEG", "TER", "QUA", "QUI", "SEX"};
}

// The argument is the exercise, while the files are of the year before: 2019 still expects six
// bimonthly files of 2018, and 2020 expects twelve monthly files of 2019.
PeriodoBalVer PerIncorpBalVer(int anoExercicio) { return anoExercicio <= 2019 ? PeriodoBalVer::Bimestral : PeriodoBalVer::Mensal; }

QList<PeriodoArquivo> PeriodosBalVer(PeriodoBalVer periodo, int anoAnterior)
{
    QList<PeriodoArquivo> r;
    const QString y = QString::number(anoAnterior);
    const QString balVer = QStringLiteral("  Caminho do Arquivo 4.3.8. Arquivo BAL_VER.TXT - ");
    const QString bverEnc = QStringLiteral("  Caminho do Arquivo 4.3.9. Arquivo BVER_ENC.TXT - ");
    if (periodo == PeriodoBalVer::Bimestral) {
        for (int b = 1; b <= 6; ++b) {
            PeriodoArquivo p;
            p.linha = b;
            p.bimestre = b;
            p.ultimoMes = 2 * b;
            p.mes = mesNome(2 * b);
            p.encerramento = b == 6;
            p.descricao = QStringLiteral("%1º bimestre").arg(b);
            p.legenda = (b == 6 ? bverEnc : balVer) + QStringLiteral("%1º Bimestre de %2").arg(b).arg(y);
            p.semRepeticao = b != 6;
            r << p;
        }
        return r;
    }
    for (int m = 1; m <= 12; ++m) {
        PeriodoArquivo p;
        p.linha = m;
        // Rounds up: months 3 and 4 give 4/2 and 5/2, both bimester 2.
        p.bimestre = (m + 1) / 2;
        p.ultimoMes = m;
        p.mes = mesNome(m);
        p.encerramento = m == 12;
        p.descricao = QStringLiteral("mês de ") + mesNome(m);
        if (m <= 2) p.legenda = balVer + QStringLiteral("Mês %1 de %2").arg(mesNome(m), y);
        else if (m < 12) p.legenda = balVer + QStringLiteral("Mês de %1 de %2").arg(mesNome(m), y);
        else p.legenda = bverEnc + QStringLiteral("Mês de Dezembro de %1").arg(y);
        // June and December are exempt from the repeated-file check in DefineArquivo, as the sixth
        // bimester is in the other list.
        p.semRepeticao = m != 6 && m != 12;
        r << p;
    }
    return r;
}

ConstrutorBVMOVANT::ConstrutorBVMOVANT(Tdm &dm) : m_dm(dm)
{
    const int ano = dm.Mexer.trimmed().toInt();
    m_anoAnterior = ano - 1;
    m_periodo = PerIncorpBalVer(ano);
    m_periodos = PeriodosBalVer(m_periodo, m_anoAnterior);
    limpa();
}

void ConstrutorBVMOVANT::limpa()
{
    // Twelve slots for either periodicity; with six periods the last six are never read.
    m_arquivos = QStringList(12, QString());
}

bool ConstrutorBVMOVANT::DefineEntidade(GeraPadPor por, const QString &codigo)
{
    TdmPAD t(m_dm);
    PedidoPAD p;
    p.por = por;
    p.codigo = codigo;
    // The members change only after both checks pass, so a failed call keeps the entity chosen
    // before.
    if (!t.ValidaGerarPADPor(p) || !t.CarregarCNPJ()) return false;
    m_tipo = t.ctx.TipoEntidade;
    m_codigo = t.ctx.CodGrpEnt;
    m_cnpj = t.ctx.CNPJ;
    return true;
}

// Returns an error text, or an empty one when the file is accepted. A refusal leaves the slot's
// earlier file in place, and an empty name clears it. Paths are compared in absolute form, so a
// relative and a full path to one file count as equal.
QString ConstrutorBVMOVANT::DefineArquivo(int linha, const QString &arquivo)
{
    if (linha < 1 || linha > 12) return QStringLiteral("Linha inválida: %1").arg(linha);
    const QString f = arquivo.trimmed();
    const PeriodoArquivo *p = linha <= m_periodos.size() ? &m_periodos[linha - 1] : nullptr;
    if (p && p->semRepeticao && !f.isEmpty()) {
        for (const PeriodoArquivo &o : m_periodos) {
            if (o.linha == linha || !o.semRepeticao) continue;
            const QString outro = m_arquivos[o.linha - 1];
            if (!outro.isEmpty() && QFileInfo(outro).absoluteFilePath() == QFileInfo(f).absoluteFilePath())
                return QStringLiteral("Arquivo : %1, já informado para períodos diferentes.").arg(QDir::toNativeSeparators(f));
        }
    }
    m_arquivos[linha - 1] = f;
    return {};
}

// Gathers the faults of all periods instead of stopping at the first; an empty result means every
// period has an existing file.
QString ConstrutorBVMOVANT::ValidaArquivosBAL_VER() const
{
    QString r;
    const QString y = QString::number(m_anoAnterior);
    for (const PeriodoArquivo &p : m_periodos) {
        const QString f = m_arquivos[p.linha - 1];
        // The court's texts: a blank after the comma in the first bimester's two messages and in
        // April's when no file is given.
        const bool primeiro = m_periodo == PeriodoBalVer::Bimestral && p.bimestre == 1;
        if (f.isEmpty()) {
            const bool branco = primeiro || (m_periodo == PeriodoBalVer::Mensal && p.linha == 4);
            r += QStringLiteral("Arquivo referente ao %1 de %2,%3não foi informado\r").arg(p.descricao, y, branco ? QStringLiteral(" ") : QString());
        } else if (!QFileInfo(f).isFile()) {
            r += QStringLiteral("Arquivo %1, referente ao %2 de %3,%4não foi encontrado\r")
                     .arg(QDir::toNativeSeparators(f), p.descricao, y, primeiro ? QStringLiteral(" ") : QString());
        }
    }
    return r;
}

bool ConstrutorBVMOVANT::CriaArquivoBVMOVANT()
{
    // Cleared first so a second run does not show the problems or count of the first.
    m_problemas.clear();
    m_mensagem.clear();
    m_registros = 0;
    std::function<void(int, int)> porArquivo = progressoArquivo, geral = progressoGeral;
    if (!porArquivo) porArquivo = [](int, int) {};
    if (!geral) geral = [](int p, int m) { interacao().progresso(p, m); };
    std::function<void(const QString &)> status = situacao;
    if (!status) status = [](const QString &t) { interacao().aguarde(t); };
    std::function<bool()> pararAgora = parar;
    if (!pararAgora) pararAgora = [] { return interacao().pararSolicitado(); };

    if (m_tipo.isEmpty()) throw ErroApp(QStringLiteral("Informe a Entidade Contábil!"));
    if (const QString falta = ValidaArquivosBAL_VER(); !falta.isEmpty()) {
        m_mensagem = falta;
        return false;
    }

    // Accumulated movements (debit, credit) of each account and unit at the end of each bimester,
    // from the last file read of that bimester that lists it.
    struct Conta {
        // Slot b - 1 serves bimester b. An empty slot means no file of that bimester listed the
        // account, which is not the same as an accumulated zero.
        std::array<std::optional<std::pair<Currency, Currency>>, 6> acumulado;
    };
    QMap<QString, Conta> contas;

    const int total = int(m_periodos.size());
    int n = 0;
    for (const PeriodoArquivo &p : m_periodos) {
        geral(n++, total);
        const QString caminho = m_arquivos[p.linha - 1];
        const QString nome = QFileInfo(caminho).fileName();
        status(QStringLiteral("Importando arquivo : ") + QDir::toNativeSeparators(caminho));
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly)) {
            m_mensagem = QStringLiteral("Ocorreu erro na criação do arquivo BVMOVANT.txt\rNão foi possível ler o arquivo %1: %2")
                             .arg(QDir::toNativeSeparators(caminho), f.errorString());
            return false;
        }
        const ArquivoLido a = LeArquivoTribunal(nome, f.readAll());
        m_problemas << a.problemas;
        if (const QString m = ValidaArquivoAnt(a.cabecalho, QDir::toNativeSeparators(caminho), m_cnpj, m_anoAnterior); !m.isEmpty()) {
            m_mensagem = m;
            return false;
        }
        // The period of the header: its end must be the row's month (or bimester's last month).
        const QString fim = a.cabecalho.mid(22, 8);
        // `fim` is read as day, month, year: "31122023" passes for month 12 and previous year
        // 2023. The day is not compared.
        if (fim.mid(2, 2).toInt() != p.ultimoMes || fim.mid(4, 4) != QString::number(m_anoAnterior)) {
            m_mensagem = QStringLiteral("Verifique o arquivo : %1\r\rpois o mesmo não pertence ao período informado (%2 de %3)\r\r"
                                        "Fim do período do arquivo : %4")
                             .arg(QDir::toNativeSeparators(caminho), p.descricao)
                             .arg(m_anoAnterior)
                             .arg(fim);
            return false;
        }
        const Leiaute &l = p.encerramento ? IMP_BVER_ENC : IMP_BAL_VER;
        // Starts empty for each file, so a key is a repeat only within its own file.
        QHash<QString, int> vistas;
        QMap<QString, std::pair<Currency, Currency>> doArquivo;
        int i = 0;
        for (const LinhaArquivo &d : a.detalhes) {
            porArquivo(++i, int(a.detalhes.size()));
            if (pararAgora()) throw OperacaoCancelada();
            // A bad line is recorded and skipped instead of ending the run, so one run can report
            // problems from several files; the test after the loop then refuses them together.
            const QList<ProblemaArquivo> pl = ProblemasDaLinha(l, nome, d);
            if (!pl.isEmpty()) {
                m_problemas << pl;
                continue;
            }
            const LeituraPAD r(l, d.texto);
            const QString conta = r["CONTA"] + u'|' + r["UNIDADE_TCE"];
            // The repeat check uses this full key, but amounts are gathered by account and unit
            // alone: lines of 100 and 50 with different sources are no repeat and sum to 150.
            const QString chave = conta + u'|' + r["FONTE_RECURSO"] + u'|' + r["COMPLEMENTO_FONTE"] + u'|' + r["SUPERAVIT_FINANCEIRO"];
            if (vistas.contains(chave)) {
                m_problemas << ProblemaArquivo{nome, d.numero, QStringLiteral("CONTA"),
                                               QStringLiteral("chave repetida: a linha %1 tem a mesma").arg(vistas.value(chave))};
                continue;
            }
            vistas.insert(chave, d.numero);
            auto &v = doArquivo[conta];
            v.first += r.valor("MOVIMENTO_DEBITO");
            v.second += r.valor("MOVIMENTO_CREDITO");
        }
        // Assigns instead of adding because the amounts are accumulated: with March at 100 and
        // April at 130, April's 130 replaces March's in bimester 2. An account missing from April
        // keeps March's 100. This relies on the periods being read in calendar order.
        for (auto it = doArquivo.constBegin(); it != doArquivo.constEnd(); ++it) contas[it.key()].acumulado[size_t(p.bimestre - 1)] = *it;
    }
    geral(total, total);
    if (!m_problemas.isEmpty()) {
        m_mensagem = QStringLiteral("Arquivos recusados: nada foi gravado em VOLMA_BVMOVANT.");
        return false;
    }

    Conexao &c = m_dm.conexao();
    try {
        // The delete and the inserts share one transaction, committed after the last insert, so a
        // stop or a database error in between never reaches the commit.
        Transacao t(c);
        c.executa(QStringLiteral("DELETE FROM VOLMA_BVMOVANT WHERE TIPO = ? AND CODENTGRP = ?"), {m_tipo, m_codigo});
        QStringList colunas;
        for (const char *b : bimestres) colunas << QStringLiteral("MOVDEB%1BIM").arg(QLatin1String(b)) << QStringLiteral("MOVCRE%1BIM").arg(QLatin1String(b));
        // Two placeholders, twelve for the debit and credit of six bimesters, then two more: the
        // sixteen values of `v` must be appended in this same order.
        const QString insere = QStringLiteral("INSERT INTO VOLMA_BVMOVANT (CODRECEITA, CODORGAO, %1, TIPO, CODENTGRP) VALUES (?, ?%2, ?, ?)")
                                   .arg(colunas.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(12));
        for (auto it = contas.constBegin(); it != contas.constEnd(); ++it) {
            if (pararAgora()) throw OperacaoCancelada();
            const QStringList k = it.key().split(u'|');
            QVariantList v{k[0], k[1]};
            // Movements are differences of accumulated amounts: 100, 150, none, 400 become 100,
            // 50, 0, 250, so what moved during a gap falls in the next listed bimester. An
            // accumulated amount that drops gives a negative movement.
            std::pair<Currency, Currency> anterior{};
            for (const auto &a : it->acumulado) {
                // A bimester without a line keeps the account's accumulated movement: no movement.
                const std::pair<Currency, Currency> atual = a.value_or(anterior);
                v << (atual.first - anterior.first).toDouble() << (atual.second - anterior.second).toDouble();
                anterior = atual;
            }
            v << m_tipo << m_codigo;
            c.executa(insere, v);
            ++m_registros;
        }
        t.commit();
    } catch (const ErroBanco &e) {
        m_mensagem = QStringLiteral("Ocorreu erro na criação do arquivo BVMOVANT.txt\r") + e.mensagem();
        return false;
    }
    return true;
}

} // namespace pad
