/*
 * Works out how a client stands against its legal limits and draws the result as a page of bars.
 * calcula runs the personnel annex once for the executive and once for the legislative, then
 * education and health, and reduces the results to four Indice values. monta draws one band per
 * index and recalculates nothing. Its heading takes the month and year from the object, so the
 * list passed in must come from an object of the same period.
 */
#include "situacao.h"
#include "erros.h"
#include "formatacao.h"
#include "layoutlc101.h"
#include "linhasanexo.h"
#include "relensino.h"
#include "relsaude.h"
#include "rgf1.h"
#include "tdm.h"

using namespace rel;

namespace lc101 {

const QString TdmSituacao::Titulo = QStringLiteral("SITUAÇÃO DOS LIMITES DA LRF E DOS MÍNIMOS CONSTITUCIONAIS");

// A minimum is met at equality: 25.00 against 25 is Regular, 24.99 is Abaixo. A maximum is tested
// from the highest threshold down, because a share past the maximum is also past the lower two.
// With thresholds of 54, 51.3 and 48.6, a share of 51.3 gives Prudencial and 51.2 gives Alerta.
Indice::Situacao Indice::situacao() const
{
    if (!teto) return percentual < limite ? Situacao::Abaixo : Situacao::Regular;
    if (percentual >= limite) return Situacao::Excedido;
    if (percentual >= prudencial) return Situacao::Prudencial;
    if (percentual >= alerta) return Situacao::Alerta;
    return Situacao::Regular;
}

QString Indice::textoSituacao() const
{
    switch (situacao()) {
    case Situacao::Regular: return QStringLiteral("Regular");
    case Situacao::Alerta: return QStringLiteral("Acima do limite de alerta");
    case Situacao::Prudencial: return QStringLiteral("Acima do limite prudencial");
    case Situacao::Excedido: return QStringLiteral("Limite máximo excedido");
    case Situacao::Abaixo: return QStringLiteral("Abaixo do mínimo constitucional");
    }
    return {};
}

// Throws ErroApp for a month outside 1 to 12 or a client year that is not a number, before any
// date is built from them.
TdmSituacao::TdmSituacao(Tdm &dm, int mes) : m_dm(dm), m_mes(mes)
{
    if (mes < 1 || mes > 12) throw ErroApp(QStringLiteral("Especifique o Mês!"));
    bool ok = false;
    m_ano = dm.Mexer.trimmed().toInt(&ok);
    if (!ok) throw ErroApp(QStringLiteral("Exercício do cliente inválido: \"%1\".").arg(dm.Mexer));
}

QList<Indice> TdmSituacao::calcula()
{
    QList<Indice> r;
    const QString mes = QStringLiteral("%1").arg(m_mes, 2, 10, QLatin1Char('0'));
    for (const auto &[grupo, nome] : QList<std::pair<GrupoEntidades, QString>>{
             {GrupoEntidades::Executivo, QStringLiteral("Despesa com Pessoal - Poder Executivo")},
             {GrupoEntidades::Legislativo, QStringLiteral("Despesa com Pessoal - Poder Legislativo")}}) {
        ParametrosRgf1 p;
        p.mes = mes;
        p.grupo = grupo;
        TDM_RGF_ANEXO1 a(m_dm, p);
        // Builds the lines read below, so it has to come first. An ErroApp thrown here ends the
        // whole calculation, not just this index.
        a.CALCULA_ANEXO_RGF1();
        const int cod = m_ano == 2019 ? 20 : 21;
        const int i = indiceLinha(a.linhas(), cod);
        const Limites l = limitesDoGrupo(a.contexto());
        Indice x;
        x.nome = nome;
        x.percentual = i < 0 ? Currency() : a.linhas()[i].perc1;
        x.limite = l.maximo;
        x.prudencial = l.prudencial;
        x.alerta = l.alerta;
        r << x;
    }
    // The period ends on the first of the month plus one month less one day, which follows leap
    // years: month 2 of 2024 gives 1 March, then 29 February.
    const minimos::PedidoAnexo periodo{QString(), QDate(m_ano, 1, 1), QDate(m_ano, m_mes, 1).addMonths(1).addDays(-1)};
    Indice ensino;
    ensino.nome = QStringLiteral("Manutenção e Desenvolvimento do Ensino");
    // With teto false, prudencial and alerta can stay unset: situacao and monta read them for a
    // maximum only.
    ensino.teto = false;
    ensino.limite = Currency::fromInt(25);
    ensino.percentual = minimos::TdmRelEnsino(m_dm).calculaAnexo1(periodo).PercAplic;
    Indice saude;
    saude.nome = QStringLiteral("Ações e Serviços Públicos de Saúde");
    saude.teto = false;
    saude.limite = Currency::fromInt(15);
    saude.percentual = minimos::TdmRelSaude(m_dm).calculaAnexo3(periodo).percAplicacao;
    r << ensino << saude;
    return r;
}

namespace {
QColor corDe(Indice::Situacao s)
{
    switch (s) {
    case Indice::Situacao::Regular: return QColor(46, 139, 87);
    case Indice::Situacao::Alerta: return QColor(222, 180, 20);
    case Indice::Situacao::Prudencial: return QColor(230, 120, 0);
    case Indice::Situacao::Excedido:
    case Indice::Situacao::Abaixo: return QColor(200, 30, 30);
    }
    return Qt::gray;
}

QString pct(Currency v) { return formataMascara(v, QStringLiteral("#,0.00")) + QStringLiteral(" %"); }
}

Relatorio TdmSituacao::monta(const QList<Indice> &indices) const
{
    DadosCabecalho d;
    d.titulo = Titulo;
    const CabecalhoCliente cli = cabecalhoCliente(m_dm);
    d.entidade = cli.nome;
    d.periodo = QStringLiteral("Mês de Referência ") + nomeMes(m_mes) + QStringLiteral(" de %1").arg(m_ano);
    d.brasao = cli.brasao;
    Relatorio r = relatorioLC101(d);
    const double largura = r.layout.larguraUtil();
    const double xBarra = 0, wBarra = largura;
    for (const Indice &x : indices) {
        // The scale holds the limit with room to spare and any value beyond it.
        const double limite = x.limite.toDouble();
        // A maximum of 54 gives a scale of 81, with its mark at two thirds of the bar; a minimum
        // of 25 gives 50, with its mark at half. A share of 80 against 54 stretches the scale to
        // 88. The floor of 1.0 prevents a division by zero when limit and share are both zero.
        const double escala = std::max({limite * (x.teto ? 1.5 : 2.0), x.percentual.toDouble() * 1.1, 1.0});
        auto posicao = [&](double v) { return xBarra + std::clamp(v / escala, 0.0, 1.0) * wBarra; };
        Banda b;
        b << Elemento::rotulo({0, 2, largura * 0.6, 5}, x.nome).negrito().tamanho(10)
          << Elemento::rotulo({largura * 0.6, 2, largura * 0.4, 5}, x.textoSituacao(), Alinhamento::Direita).negrito().tamanho(9)
          << Elemento::rotulo({0, 7.5, largura, 4.5},
                              QStringLiteral("Aplicado: %1      %2: %3").arg(pct(x.percentual), x.teto ? QStringLiteral("Limite máximo") : QStringLiteral("Mínimo"),
                                                                             pct(x.limite))
                                  + (x.teto ? QStringLiteral("      Prudencial: %1      Alerta: %2").arg(pct(x.prudencial), pct(x.alerta)) : QString()))
                 .tamanho(8);
        const double yBarra = 13, hBarra = 7;
        b << Elemento::caixa({xBarra, yBarra, wBarra, hBarra}, 0.2, QColor(235, 235, 235));
        const double w = posicao(x.percentual.toDouble()) - xBarra;
        // Added after the grey box so that it lies on top. A zero or negative share is clamped to
        // no width and gets no bar.
        if (w > 0.05) b << Elemento::caixa({xBarra, yBarra, w, hBarra}, 0.1, corDe(x.situacao()));
        auto marca = [&](Currency v, const QString &rotulo, double espessura) {
            const double px = posicao(v.toDouble());
            b << Elemento::traco(QLineF(px, yBarra - 1.5, px, yBarra + hBarra + 1.5), espessura)
              << Elemento::rotulo({px - 15, yBarra + hBarra + 1.5, 30, 3.5}, rotulo + QStringLiteral(" ") + pct(v), Alinhamento::Centro).tamanho(6);
        };
        marca(x.limite, x.teto ? QStringLiteral("Máximo") : QStringLiteral("Mínimo"), 0.6);
        if (x.teto) {
            const double pp = posicao(x.prudencial.toDouble()), pa = posicao(x.alerta.toDouble());
            b << Elemento::traco(QLineF(pp, yBarra - 1, pp, yBarra + hBarra + 1), 0.3) << Elemento::traco(QLineF(pa, yBarra - 1, pa, yBarra + hBarra + 1), 0.3);
        }
        // The captions end at 13 + 7 + 1.5 + 3.5 = 25, so a height of 28 leaves 3 free before the
        // next index.
        b.altura = yBarra + hBarra + 8;
        r.resumo << b;
    }
    return r;
}

} // namespace lc101
