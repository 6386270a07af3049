/*
 * Works out Annex V in memory and lays it out as a report. leParametros reads the population and
 * the two monthly subsidy columns, which gravaParametros stores in the same INI section.
 * calculaAnexo5 combines them with revenue and pay read from the database, and montaAnexo5 only
 * formats the finished figures. The monthly check depends on the parameters alone, whereas the
 * check against total revenue depends on the requested period and entity.
 */
#include "reloutros.h"
#include "inifile.h"
#include "layoutminimos.h"
#include "tdm.h"
#include <QLocale>
#include <QSqlRecord>

using namespace rel;
using namespace GeralVOLMA;

namespace minimos {

namespace {
// Section and key names of the stored parameters: renaming one makes values already saved under it
// unreachable. kHabitantes also serves as the column name looked up in the client record.
const QString kSecao = QStringLiteral("ANEXO_5");
const QString kHabitantes = QStringLiteral("HABITANTES");
const QString kQuadroA = QStringLiteral("QUADRO1_A");
const QString kQuadroC = QStringLiteral("QUADRO1_C");

// tabelaMensal indexes this list up to MesesAnexo5 - 1, so it must keep thirteen entries in the
// same order as the stored amounts.
const QStringList kMeses{QStringLiteral("JANEIRO"),  QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
                         QStringLiteral("ABRIL"),    QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
                         QStringLiteral("JULHO"),    QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
                         QStringLiteral("OUTUBRO"),  QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO"),
                         QStringLiteral("13º SUBSÍDIO")};

QList<ColunaTabela> colunasRemuneracao()
{
    using T = ColunaTabela::Tipo;
    return {{QStringLiteral("GRUPO"), T::Inteiro}, {QStringLiteral("CATECSUB"), T::Texto},
            {QStringLiteral("NOME"), T::Texto}, {QStringLiteral("TOTALLIQ"), T::Moeda, 2}};
}

// The fields are bound by column name to the table built by tabelaMensal. The caption comes from
// the caller because the share under (B) varies with the population.
Secao secaoMensal(const Tabela &mensal, const QString &legenda)
{
    // Mês | (A) | (B) | (C) | (D)
    const double x[] = {0, 36, 76, 116.5, 157};
    // Each column starts 1 unit after the previous one ends (0 + 35, then 36), and the last ends
    // at 157 + 40.3 = 197.3, the full width. Change x, w and largura together.
    const double w[] = {35, 39, 39.5, 39.5, 40.3};
    const double largura = 197.3;
    Secao s;
    s.dados = mensal;
    s.cabecalho = Banda(7, {Elemento::rotulo({0, 1, largura, 5}, QStringLiteral("VERIFICAÇÃO DO LIMITE LEGAL CONFORME DISPOSTO NO INCISO VI DO ARTIGO 29 DA CF"))
                                .negrito().quebrando().comFundo(QColor(225, 225, 225))});
    // Heads wrap inside their column; the caption under each moves down with it.
    auto cab = [&](int i, const QString &t, double y) {
        return Elemento::rotulo({x[i], y, w[i], 3.5}, t, i == 0 ? Alinhamento::Esquerda : Alinhamento::Direita)
            .negrito().tamanho(7).quebrando();
    };
    s.cabecalhoColunas = Banda(8.5, {cab(0, QStringLiteral("Mês"), 0.5), cab(1, QStringLiteral("Subsídio Dep. Estadual RS (A)"), 0.5),
                                     cab(2, QStringLiteral("Subsídio Máximo Vereador (B)"), 0.5), cab(2, legenda, 4.2),
                                     cab(3, QStringLiteral("Subsídio Fixado - Vereador / 13º"), 0.5), cab(3, QStringLiteral("subsídio (C)"), 4.2),
                                     cab(4, QStringLiteral("Excesso ao Subsídio Máximo (D)"), 0.5), cab(4, QStringLiteral("[C > B]"), 4.2),
                                     // a flat box rather than a line, so that it moves down with the wrapped heads
                                     Elemento::caixa({0, 8.2, largura, 0.05}, 0.2)});
    // Same order as x and w: entry i prints in column i. GRUPO is in the table but is not printed.
    const QStringList campos{QStringLiteral("MES"), QStringLiteral("SUBS_DEP_ESTADUAL"), QStringLiteral("SUBS_MAX_VEREADOR"),
                             QStringLiteral("SUBS_FIX_VEREADOR"), QStringLiteral("EXCESSO_SUBS_MAX")};
    Banda d(4.2);
    for (int i = 0; i < 5; ++i)
        d << Elemento::campo({x[i], 0, w[i], 4.2}, campos[i], i == 0 ? Alinhamento::Esquerda : Alinhamento::Direita).tamanho(7);
    s.detalhe = d;
    s.rodape = Banda(3, {Elemento::traco(QLineF(0, 0.3, largura, 0.3))});
    return s;
}
} // namespace

const QString TdmRelOutros::TituloAnexo5 = QStringLiteral("ANEXO V - LIMITE DE REMUNERAÇÃO DOS VEREADORES");

// Every amount, the last included, is followed by ";", so the text always holds thirteen
// separators. Only two decimals are written, although leQuadro keeps up to four.
QString formataQuadro(const std::array<Currency, MesesAnexo5> &valores, QChar separador)
{
    QString s;
    for (const Currency &v : valores) s += v.toString(2).replace(u'.', separador) + u';';
    return s;
}

// Position decides the month: an empty or unreadable piece leaves its own month at 0 without
// shifting the later ones. The closing ";" written by formataQuadro yields a fourteenth, empty
// piece that the loop bound ignores, and a shorter list leaves the remaining months at 0.
std::array<Currency, MesesAnexo5> leQuadro(const QString &texto)
{
    std::array<Currency, MesesAnexo5> r{};
    if (texto.trimmed().isEmpty()) return r;
    const QStringList pedacos = texto.split(u';');
    for (int i = 0; i < MesesAnexo5 && i < pedacos.size(); ++i)
        if (const auto v = Currency::parse(pedacos[i].trimmed())) r[i] = v->arredonda(4);
    return r;
}

// The file name is appended as is, so the folder has to arrive with its trailing separator.
QString TdmRelOutros::arquivoParametros() { return m_dm.CaminhoBase(QStringLiteral("D")) + QStringLiteral("VOLMAPARAM.INI"); }

ParametrosAnexo5 TdmRelOutros::leParametros()
{
    ParametrosAnexo5 p;
    TIniFile ini(arquivoParametros());
    bool ok = false;
    p.habitantes = ini.readString(kSecao, kHabitantes).trimmed().toInt(&ok);
    if (!ok) p.habitantes = 0;
    p.colunaA = leQuadro(ini.readString(kSecao, kQuadroA));
    p.colunaC = leQuadro(ini.readString(kSecao, kQuadroC));
    // A missing, unreadable or zero count falls back to the client record. The column is tested
    // first because the record may not have it, in which case the count stays 0 and the lowest
    // share, 20, applies.
    if (p.habitantes == 0) {
        m_dm.abreCliente();
        const QSqlRecord &cli = m_dm.qrCliente();
        if (cli.contains(kHabitantes)) p.habitantes = cli.value(kHabitantes).toInt();
    }
    return p;
}

void TdmRelOutros::gravaParametros(const ParametrosAnexo5 &p)
{
    TIniFile ini(arquivoParametros());
    // Amounts are stored with the decimal separator of the application's default locale, so the
    // same figures may be written as "1,50" or "1.50".
    const QChar separador = QLocale().decimalPoint().at(0);
    ini.writeString(kSecao, kHabitantes, QString::number(p.habitantes));
    ini.writeString(kSecao, kQuadroA, formataQuadro(p.colunaA, separador));
    ini.writeString(kSecao, kQuadroC, formataQuadro(p.colunaC, separador));
}

// Upper bounds are inclusive and tested in ascending order: 10000 gives 20 and 10001 gives 30,
// while anything above 500000 gives 75.
int TdmRelOutros::percentualPopulacao(int habitantes)
{
    if (habitantes <= 10000) return 20;
    if (habitantes <= 50000) return 30;
    if (habitantes <= 100000) return 40;
    if (habitantes <= 300000) return 50;
    if (habitantes <= 500000) return 60;
    return 75;
}

QString TdmRelOutros::legendaPercentual(int habitantes)
{
    return QStringLiteral("%1% sobre (A)").arg(percentualPopulacao(habitantes));
}

// Example for 40000 inhabitants, whose share is 30 %: A = 1000 gives B = 300. With C = 350 the
// excess D is 50; with C = 250 the difference is negative and D is 0.
Tabela TdmRelOutros::tabelaMensal(const ParametrosAnexo5 &p)
{
    Tabela t({QStringLiteral("GRUPO"), QStringLiteral("MES"), QStringLiteral("SUBS_DEP_ESTADUAL"), QStringLiteral("SUBS_MAX_VEREADOR"),
              QStringLiteral("SUBS_FIX_VEREADOR"), QStringLiteral("EXCESSO_SUBS_MAX")});
    // Multiplies before dividing, because the integer division 30 / 100 would give 0. The raw
    // value holds the share as a fraction, 0.30 here.
    const Currency fator = Currency::fromRaw(int64_t(percentualPopulacao(p.habitantes)) * Currency::Escala / 100);
    for (int i = 0; i < MesesAnexo5; ++i) {
        const Currency A = p.colunaA[i], C = p.colunaC[i];
        const Currency B = A.multiplica(fator);
        const Currency D = std::max(Currency(), C - B);
        // The cells are positional and must follow the column list above; GRUPO is 1 in every row,
        // so the months form a single group.
        t.adiciona({1, kMeses[i], A, B, C, D});
    }
    return t;
}

// The context is resolved first, since the statements below need its period and entity, and a bad
// request throws before any of them runs.
Anexo5Outros TdmRelOutros::calculaAnexo5(const PedidoAnexo &pedido, const ParametrosAnexo5 &p)
{
    Anexo5Outros a;
    a.ctx = resolvePedido(m_dm, pedido);
    const ContextoAnexo &x = a.ctx;
    Conexao &c = m_dm.conexao();
    using T = ColunaTabela::Tipo;

    a.percentual = percentualPopulacao(p.habitantes);
    a.mensal = tabelaMensal(p);
    // The revenue is always the whole municipality's.
    a.receitas = carregaTabela(c, getSQLReceitaTotalMunicipio(x.dtIni, x.dtFim, QStringLiteral("D5")),
                               {{QStringLiteral("GRUPO"), T::Inteiro}, {QStringLiteral("TIPO"), T::Inteiro},
                                {QStringLiteral("TIPO_TITULO"), T::Texto}, {QStringLiteral("CODRE"), T::Texto},
                                {QStringLiteral("NOMRE"), T::Texto}, {QStringLiteral("TOTALREC"), T::Moeda, 2}});
    a.totalRec = somaColuna(a.receitas, QStringLiteral("TOTALREC"));
    // The empty entity code matches the revenue above: both figures cover the whole municipality
    // even when the request names one entity.
    const Currency fundeb = valorUnico(c, getSQLRetornoFUNDEB(QString(), x.dtIni, x.dtFim));
    // Only a negative result counts as a loss, and its sign is turned so that it can be added
    // back. With revenue of 1000, a result of -50 gives a loss of 50 and a total of 1050; a result
    // of 50 gives no loss and a total of 1000.
    a.perdaFUNDEB = fundeb < Currency() ? -fundeb : Currency();
    a.receitaTotal = a.totalRec + a.perdaFUNDEB;

    // Unlike the revenue, both pay statements follow the chosen entity, so its pay is measured
    // against the municipality's total.
    a.despesa = carregaTabela(c, getSQLRemuneracaoVereadoes(x.entidade, x.dtIni, QStringLiteral("O"), x.dtFim), colunasRemuneracao());
    a.restos = carregaTabela(c, getSQLRemuneracaoVereadoes(x.entidade, x.dtIni, QStringLiteral("R"), x.dtFim), colunasRemuneracao());
    a.totalDespesa = somaColuna(a.despesa, QStringLiteral("TOTALLIQ"));
    a.totalRestos = somaColuna(a.restos, QStringLiteral("TOTALLIQ"));
    a.totalRemuneracao = a.totalDespesa + a.totalRestos;
    // One twentieth is 5 %: a total revenue of 1050 allows 52.50.
    a.limiteLegal = a.receitaTotal.multiplica(Currency::fromRaw(Currency::Escala / 20));
    // Without revenue there is nothing to divide by, and the percentage keeps its initial 0.
    // Otherwise pay of 42 on 1050 gives 4.00.
    if (!a.receitaTotal.isZero()) a.percRemuneracao = Currency::percentual(a.totalRemuneracao, a.receitaTotal, 2);
    return a;
}

// Uses only the figures in the given structure, so the report can be built again without new
// queries. Any total to be printed must already have been set by calculaAnexo5.
Relatorio TdmRelOutros::montaAnexo5(const Anexo5Outros &a) const
{
    using layout::LinhaValor;
    Relatorio r = layout::relatorioBase(a.ctx, TituloAnexo5);
    r.secoes << secaoMensal(a.mensal, QStringLiteral("%1% sobre (A)").arg(a.percentual));
    r.secoes << layout::secaoValores(QStringLiteral("RECEITA DO MUNICÍPIO - BASE DE CÁLCULO DO INCISO VII DO ARTIGO 29 DA CF"),
                                     {QStringLiteral("Código da Receita"), QStringLiteral("Nome da Receita"), QStringLiteral("Valor Arrecadado")},
                                     a.receitas, {QStringLiteral("CODRE"), QStringLiteral("NOMRE"), QStringLiteral("TOTALREC")},
                                     {LinhaValor{QStringLiteral("SUBTOTAL"), a.totalRec},
                                      LinhaValor{QStringLiteral("(+) Perda com o FUNDEB"), a.perdaFUNDEB},
                                      LinhaValor{QStringLiteral("TOTAL I - RECEITA TOTAL DO MUNICÍPIO"), a.receitaTotal}},
                                     QStringLiteral("TIPO"), QStringLiteral("TIPO_TITULO"));
    // Shared by the next two sections, as both tables were loaded with colunasRemuneracao; a
    // column renamed there must be renamed here too.
    const std::array<QString, 3> cab{QStringLiteral("Natureza da Despesa"), QStringLiteral("Especificação"), QStringLiteral("Valor Liquidado")};
    const std::array<QString, 3> campos{QStringLiteral("CATECSUB"), QStringLiteral("NOME"), QStringLiteral("TOTALLIQ")};
    r.secoes << layout::secaoValores(QStringLiteral("REMUNERAÇÃO DOS VEREADORES"), cab, a.despesa, campos,
                                     {LinhaValor{QStringLiteral("TOTAL II - CONTAS DE DESPESA"), a.totalDespesa}});
    r.secoes << layout::secaoValores(QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS"), cab, a.restos, campos,
                                     {LinhaValor{QStringLiteral("TOTAL III - RESTOS A PAGAR NÃO PROCESSADOS"), a.totalRestos}});
    r.resumo << layout::quadro(QString(), {LinhaValor{QStringLiteral("TOTAL DA REMUNERAÇÃO DOS VEREADORES (II + III)"), a.totalRemuneracao}});
    r.resumo << layout::quadro(
        QStringLiteral("VERIFICAÇÃO DO LIMITE LEGAL CONFORME DISPOSTO NO INCISO VII DO ARTIGO 29 DA CF"),
        {LinhaValor{QStringLiteral("Receita Total do Município"), a.receitaTotal},
         LinhaValor{QStringLiteral("Limite Legal - inciso VII do art. 29 da Constituição Federal (5% s/ Receita Total do Município) "), a.limiteLegal},
         LinhaValor{QStringLiteral("Total da Remuneração dos Vereadores"), a.totalRemuneracao},
         layout::percentual(QStringLiteral("Percentual Total da Remuneração de Vereadores sobre a Receita Total do Município"), a.percRemuneracao)});
    return r;
}

} // namespace minimos
