// The lot, item, proposal and contract files on the demo municipality and on the small fixture:
// the whole set of 22 files against the field declarations, the send marking and a second run,
// the judgement levels, the rate tender, the unit of measure, the validation codes, the two
// tender branches of contracts and the amendment values.
#include "bancoteste.h"
#include "conexao.h"
#include "cp1252.h"
#include "layoutslc.h"
#include "scriptsql.h"
#include "tdmlicitacon.h"
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
QString q(const char *utf8) { return QString::fromUtf8(utf8); }

struct Rodada {
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TdmLicitacon> lc;
    ResultadoLicitacon r = ResultadoLicitacon::Recusado;
};

Rodada roda(BancoTeste &b, const QString &pasta, const QString &ate = QStringLiteral("31/12/2024"))
{
    Rodada x;
    x.dm = b.abreTdm();
    x.lc = std::make_unique<TdmLicitacon>(*x.dm);
    x.lc->CarregaParametros();
    x.r = x.lc->GerarArquivos({LicitaconPor::Entidade, QStringLiteral("1"), ate, pasta});
    return x;
}

// The data lines of a file (the header left out).
QStringList dados(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList l = Cp1252::decodifica(f.readAll()).split(QStringLiteral("\r\n"));
    l.removeFirst();
    return l;
}

QStringList comecaCom(const QStringList &l, const QString &inicio)
{
    QStringList r;
    for (const QString &s : l)
        if (s.startsWith(inicio)) r << s;
    return r;
}

// The demo's general parameter row: the contract number is the first four characters of its code.
void numeroPeloCodigo(BancoTeste &b) { b.executa(QStringLiteral("INSERT INTO VOLMA_PARAM (TIPO, LICANO, CONTRATO_PAD) VALUES ('C', '2024', 'C')")); }

void carregaFixture(BancoTeste &b)
{
    QFile f(QStringLiteral(VOLMA_SOURCE_DIR "/tests/golden/licitacon/fixture.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Conexao c(QStringLiteral("Fixture"));
    c.defineBanco(b.arquivoAtual());
    c.defineCredenciais(QStringLiteral("DUREZOV8"), QString());
    ScriptSQL::executa(c, QString::fromUtf8(f.readAll()));
}
}

TEST(LicitaconItensContratos, DemoEscreveOs22ArquivosMarcaEASegundaRodadaNaoRepete)
{
    BancoTeste b;
    QTemporaryDir d1, d2;
    Rodada x = roda(b, d1.path());
    ASSERT_EQ(x.r, ResultadoLicitacon::ComErros) << qPrintable(x.lc->memoErros.join(u'\n'));
    EXPECT_TRUE(x.lc->faltantes.isEmpty());
    ASSERT_EQ(TdmLicitacon::Arquivos().size(), 22);
    // Every file, in the set's order, each data line with the field count its declaration gives.
    QStringList ordem;
    for (const ArquivoSetLC &a : TdmLicitacon::Arquivos()) {
        ASSERT_TRUE(a.layout) << qPrintable(a.nome);
        const QString f = d1.filePath(a.nome + QStringLiteral(".TXT"));
        ordem << f;
        EXPECT_NO_THROW(verificaArquivoLC(f, *a.layout)) << qPrintable(a.nome);
        const QStringList l = dados(f);
        for (const QString &s : l) EXPECT_EQ(s.split(u'|').size(), qsizetype(a.layout->campos.size())) << qPrintable(a.nome + u' ' + s);
        if (a.nome != u"MEMBROCONS") {
            EXPECT_FALSE(l.isEmpty()) << qPrintable(a.nome);
        }
    }
    EXPECT_EQ(x.lc->gerados, ordem);
    QStringList mensagens = b.dito.linhasAguarde.filter(QStringLiteral("Gerando arquivo: "));
    EXPECT_EQ(mensagens.size(), 22);
    EXPECT_EQ(mensagens.last(), QStringLiteral("Gerando arquivo: ALTERACAO.TXT..."));

    // Closed tenders (2001, 2005, 2008) and signed contracts are marked; the open invitation is not.
    EXPECT_EQ(x.lc->licitacoesMarcadas, 3);
    EXPECT_EQ(x.lc->contratosMarcados, 6);

    Rodada y = roda(b, d2.path());
    EXPECT_EQ(y.lc->licitacoesMarcadas, 0);
    EXPECT_EQ(y.lc->contratosMarcados, 0);
    const QStringList lic = dados(d2.filePath(QStringLiteral("LICITACAO.TXT")));
    for (const char *marcada : {"21|2024|PRE|", "15|2024|PRE|", "33|2024|PRE|"}) {
        EXPECT_TRUE(comecaCom(lic, QString::fromLatin1(marcada)).isEmpty()) << marcada;
        EXPECT_TRUE(comecaCom(dados(d2.filePath(QStringLiteral("ITEM.TXT"))), QString::fromLatin1(marcada)).isEmpty()) << marcada;
    }
    EXPECT_FALSE(comecaCom(lic, QStringLiteral("4|2024|CNV|")).isEmpty());
    EXPECT_FALSE(comecaCom(dados(d2.filePath(QStringLiteral("ITEM.TXT"))), QStringLiteral("4|2024|CNV|")).isEmpty());
    for (const char *f : {"CONTRATO", "DOTACAO_CON", "EVENTO_CON", "DOCUMENTO_CON", "RESPONSAVEL_CON", "LOTE_CON", "ITEM_CON", "ALTERACAO"})
        EXPECT_TRUE(dados(d2.filePath(QString::fromLatin1(f) + QStringLiteral(".TXT"))).isEmpty()) << f;
}

TEST(LicitaconItensContratos, NiveisDeJulgamento)
{
    BancoTeste b;
    QTemporaryDir d;
    roda(b, d.path());
    const QStringList lote = dados(d.filePath(QStringLiteral("LOTE.TXT")));
    // Global: the whole tender as lot 1; by lot: the lot's description, result and benefit; by
    // item: the product and its unit, the winner's document, no lot result.
    EXPECT_TRUE(lote.contains(QStringLiteral("4|2024|CNV|1|Proposta para todos os itens|150000,00|||||||||")));
    EXPECT_TRUE(lote.contains(q("15|2024|PRE|1|LOTE 1 - GRÃOS|7400,00|6999,00|A|J|10101010000110|||N||")));
    EXPECT_TRUE(lote.contains(QStringLiteral("21|2024|PRE|1|DETERGENTE NEUTRO 5 L GL|1250,00|1200,00||J|61222333000144|||||")));
    // A deserted item: nobody won it.
    EXPECT_TRUE(lote.contains(QStringLiteral("21|2024|PRE|2|DESINFETANTE 5 L FR|450,00|0,00||||||||")));

    const QStringList item = dados(d.filePath(QStringLiteral("ITEM.TXT")));
    // Global works: one line for the whole, estimated BDI and social charges, reference source.
    EXPECT_TRUE(item.contains(QStringLiteral("4|2024|CNV|1|1|1|LOTE|1,00|UN|150000,00|150000,00|05/03/2024|25,00|80,00|1|COTACAO||||0,00|0,00|E|||||||||")));
    // By lot: one line per item of the lot, from the awarded quantities.
    EXPECT_EQ(comecaCom(item, QStringLiteral("15|2024|PRE|1|")),
              (QStringList{QStringLiteral("15|2024|PRE|1|1|1|ARROZ TIPO 1 5 KG|200,00|UN|25,00|5000,00|||||||24,00|4800,00|||E|||J|10101010000110|||||"),
                           q("15|2024|PRE|1|2|2|FEIJÃO PRETO 1 KG|300,00|UN|8,00|2400,00|||||||7,33|2199,00|||E|||J|10101010000110|||||")}));
    // By item: the court's unit (GL is GAL; FR has no mapping), the result, the benefit.
    EXPECT_TRUE(item.contains(QStringLiteral("21|2024|PRE|1|1|1|DETERGENTE NEUTRO 5 L|100,00|GAL|12,50|1250,00||||||A|12,00|1200,00|||M|||J|61222333000144|||T||")));
    EXPECT_TRUE(item.contains(QStringLiteral("21|2024|PRE|2|2|2|DESINFETANTE 5 L|50,00||9,00|450,00||||||D|0,00|0,00|||M|||||||N||")));

    const QStringList lp = dados(d.filePath(QStringLiteral("LOTE_PROP.TXT")));
    // The lot level gives the proposal and qualification results; the disqualified bidder of the
    // global tender and the zero proposal are left out.
    EXPECT_EQ(comecaCom(lp, QStringLiteral("15|2024|PRE|")),
              (QStringList{QStringLiteral("15|2024|PRE|J||1||7201,00|||D||H"), QStringLiteral("15|2024|PRE|J|10101010000110|1||6999,00|8,50||C||H")}));
    EXPECT_EQ(comecaCom(lp, QStringLiteral("4|2024|CNV|")), QStringList{QStringLiteral("4|2024|CNV|J|61222333000144|1|0,00|148500,40|||||")});
    const QStringList ip = dados(d.filePath(QStringLiteral("ITEM_PROP.TXT")));
    // Works: the proposal's BDI and social charges; by lot: each item priced by each bidder.
    EXPECT_TRUE(ip.contains(QStringLiteral("4|2024|CNV|J|61222333000144|1|1|24,50|0,00|79,00|148500,40|148500,40|||||")));
    EXPECT_EQ(comecaCom(ip, QStringLiteral("15|2024|PRE|")).size(), 4);
    EXPECT_TRUE(ip.contains(QStringLiteral("15|2024|PRE|J||1|2||||6,67|2001,00|||||")));
    EXPECT_TRUE(ip.contains(QStringLiteral("21|2024|PRE|J||1|1||||13,00|1300,00|||D||H")));
    const QStringList prop = dados(d.filePath(QStringLiteral("PROPOSTA.TXT")));
    EXPECT_TRUE(prop.contains(QStringLiteral("15|2024|PRE|J|||C|6999,00||8,5||")));
    EXPECT_TRUE(comecaCom(prop, QStringLiteral("4|2024|CNV|J|33")).isEmpty());
}

TEST(LicitaconItensContratos, LoteSemAdjudicacaoDetalhadoPelaEstimativaEContratacaoDireta)
{
    BancoTeste b;
    QTemporaryDir d;
    // The lot without awarded quantities: its items from the estimate.
    b.executa(QStringLiteral("DELETE FROM CADPRO WHERE NUMLIC = 2005"));
    // The waiver gets an item: its winner goes to the contracted fields, not the winner's.
    b.executa(QStringLiteral("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, QUAN1, VAMED1, VATOMED1) VALUES (2003, 1, '001.001', 2, 50, 100)"));
    b.executa(QStringLiteral("UPDATE CADPRO_STATUS SET ITEM = 1 WHERE NUMLIC = 2003"));
    b.executa(QStringLiteral("INSERT INTO PROLICS (PK_PROLICS, NUMLIC, SESSAO, CODIF, STATUS) VALUES (2900, 2003, 1, 2004, 'A')"));
    roda(b, d.path());
    const QStringList item = dados(d.filePath(QStringLiteral("ITEM.TXT")));
    EXPECT_EQ(comecaCom(item, QStringLiteral("15|2024|PRE|1|")),
              (QStringList{QStringLiteral("15|2024|PRE|1|1|1|ARROZ TIPO 1 5 KG|200,00|UN|25,00|5000,00|||||||25,00|5000,00|||E|||J|10101010000110|||||"),
                           q("15|2024|PRE|1|2|2|FEIJÃO PRETO 1 KG|300,00|UN|8,00|2400,00|||||||8,00|2400,00|||E|||J|10101010000110|||||")}));
    const QStringList prd = comecaCom(dados(d.filePath(QStringLiteral("LOTE.TXT"))), QStringLiteral("9|2024|PRD|"));
    ASSERT_EQ(prd.size(), 1);
    const QStringList f = prd.first().split(u'|');
    EXPECT_EQ(f[8], QString());
    EXPECT_EQ(f[9], QString());
    EXPECT_EQ(f[10], QStringLiteral("E"));
}

TEST(LicitaconItensContratos, TaxaMTXEUnidadeDeMedida)
{
    BancoTeste b;
    QTemporaryDir d1, d2, d3;
    // A proposal for an item whose unit the court's mapping lacks is left out of ITEM_PROP.TXT
    // (before the auction's closing, so that it is reported again after the mapping).
    b.executa(QStringLiteral("INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEMP, FK_PROLICS, STATUS, VAUN1, VATO1) "
                             "VALUES (2001, 1, 2001, 2, 2001, 'C', 8, 400)"));
    roda(b, d3.path(), QStringLiteral("05/03/2024"));
    EXPECT_TRUE(comecaCom(dados(d3.filePath(QStringLiteral("ITEM_PROP.TXT"))), QStringLiteral("21|2024|PRE|J|61222333000144|2|2|")).isEmpty());
    EXPECT_EQ(comecaCom(dados(d3.filePath(QStringLiteral("ITEM.TXT"))), QStringLiteral("21|2024|PRE|2|2|2|DESINFETANTE 5 L|50,00||")).size(), 1);
    b.executa(QStringLiteral("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, SIGLA_TCE) VALUES ('FR', 'FRASCO', 'FR')"));
    roda(b, d2.path(), QStringLiteral("05/03/2024"));
    EXPECT_TRUE(dados(d2.filePath(QStringLiteral("ITEM_PROP.TXT"))).contains(QStringLiteral("21|2024|PRE|J|61222333000144|2|2||||8,00|400,00|||D||H")));
    EXPECT_EQ(comecaCom(dados(d2.filePath(QStringLiteral("ITEM.TXT"))), QStringLiteral("21|2024|PRE|2|2|2|DESINFETANTE 5 L|50,00|FR|")).size(), 1);

    // The rate tender: rate fields "0,00" in ITEM.TXT, the unit raised by the bidder's rate.
    roda(b, d1.path());
    EXPECT_TRUE(dados(d1.filePath(QStringLiteral("ITEM.TXT")))
                    .contains(QStringLiteral("33|2024|PRE|1|1|1|PNEU 175/70 ARO 14|10,00|UN|100,00|1000,00||||||A|100,00|1000,00|||M|||J|61222333000144|||L|0,00|0,00")));
    EXPECT_TRUE(dados(d1.filePath(QStringLiteral("ITEM_PROP.TXT")))
                    .contains(QStringLiteral("33|2024|PRE|J|61222333000144|1|1||||110,00|1000,00|||C|10,00|H")));
    // Not a rate tender: no rate fields.
    EXPECT_TRUE(comecaCom(dados(d1.filePath(QStringLiteral("ITEM.TXT"))), QStringLiteral("21|2024|PRE|1|1|1|")).value(0).endsWith(QStringLiteral("|T||")));
}

TEST(LicitaconItensContratos, CodigosDeValidacao)
{
    BancoTeste b;
    numeroPeloCodigo(b);
    QTemporaryDir d;
    Rodada x = roda(b, d.path());
    const QList<ErroLC> &log = x.lc->ctx.erros.entradas();
    const auto tem = [&](const char *seq, const char *tipo, const QString &id, const char *erro) {
        for (const ErroLC &e : log)
            if (e.SEQ == QString::fromLatin1(seq) && e.ID == id) return e.TIPO == QString::fromLatin1(tipo) && e.ERRO == q(erro);
        return false;
    };
    const char *semVencedor = "Tipo de Documento do Licitante Vencedor não Informado. [Valores Válidos: E(Estrangeiro), F(CPF), J(CNPJ), "
                              "P(Identificador Provisório)].";
    EXPECT_TRUE(tem("LLO09", "LOTE", q("LICITAÇÃO: 000021/24, LICITANTE: , NOME: "), semVencedor));
    EXPECT_TRUE(tem("LIT25", "ITEM", q("LICITAÇÃO: 000033/24, LICITANTE: , NOME: "), semVencedor));
    // An expense contract without allocation, one whose budget form has no resource, one without
    // expense nature: each its own code.
    EXPECT_TRUE(tem("DTC07", "DOTACAO_CON", QStringLiteral("CONTRATO: 0005/2024"),
                    "Código do Projeto/Atividade não informado ou Contrato não possui ficha relacionada."));
    EXPECT_TRUE(tem("DTC08", "DOTACAO_CON", QStringLiteral("CONTRATO: 0007/2024"),
                    "Código do Recurso Orçamentário não informado ou Contrato não possui ficha relacionada."));
    EXPECT_TRUE(tem("DTC09", "DOTACAO_CON", QStringLiteral("CONTRATO: 0009/2024"),
                    "Código da natureza da despesa não informado ou Contrato não possui ficha relacionada."));
    EXPECT_TRUE(tem("ECO07", "EVENTO_CON", q("CONTRATO: 0005/2024, TIPO DE DOCUMENTO: EXTRATO DO CONTRATO 5"), "Sequência do Evento não informado."));
    EXPECT_TRUE(tem("RCO07", "RESPONSAVEL_CON", QStringLiteral("FORNECEDOR: 2999, NOME: "),
                    "Tipo de Documento do Responsável do Contrato não Informado. [Valores Válidos: F(CPF)."));
    EXPECT_TRUE(tem("RCO08", "RESPONSAVEL_CON", QStringLiteral("FORNECEDOR: 2006, NOME: OFICINA SEM DOCUMENTO LTDA"),
                    "Número de Documento do Responsável do Contrato não Informado."));
    EXPECT_TRUE(tem("RCO10", "RESPONSAVEL_CON", QStringLiteral("CONTRATO: 0009/2024"), "Data de Inicio da Responsabilidade não Informada."));
    EXPECT_TRUE(tem("ICON08", "ITEM_CON", QStringLiteral("CONTRATO: 0005/2024"), "Número do Item não Informado."));
    // The allocation lines are written all the same, with empty budget fields.
    EXPECT_TRUE(dados(d.filePath(QStringLiteral("DOTACAO_CON.TXT"))).contains(QStringLiteral("15|2024|PRE|0005|2024|C|||")));
}

TEST(LicitaconItensContratos, ContratosDaDemo)
{
    BancoTeste b;
    numeroPeloCodigo(b);
    QTemporaryDir d;
    // A contract valid from 2015: out of the lot and item files.
    b.executa(QStringLiteral("UPDATE CONTRATOS SET VIGENI = '2015-12-31' WHERE CODIGO = '0005/2024'"));
    roda(b, d.path());
    const QStringList con = dados(d.filePath(QStringLiteral("CONTRATO.TXT")));
    // Several entities: the consortium's CNPJ; a single entity: none, although in a consortium.
    const QStringList rpo = comecaCom(con, QStringLiteral("||RPO|0007|")).value(0).split(u'|');
    ASSERT_EQ(rpo.size(), 24);
    EXPECT_EQ(rpo[20], QStringLiteral("11222333000181"));
    const QStringList c4 = comecaCom(con, QStringLiteral("21|2024|PRE|0004|")).value(0).split(u'|');
    ASSERT_EQ(c4.size(), 24);
    EXPECT_EQ(c4[20], QString());
    EXPECT_EQ(c4[15], QStringLiteral("31"));
    EXPECT_EQ(c4[16], QStringLiteral("FORNECIMENTO DE DETERGENTE PARA AS ESCOLAS"));
    EXPECT_TRUE(dados(d.filePath(QStringLiteral("LOTE_CON.TXT"))).isEmpty());
    EXPECT_TRUE(dados(d.filePath(QStringLiteral("ITEM_CON.TXT"))).isEmpty());
    // An APO event without its apostille is reported nowhere; the apostille of kind 18 is an event
    // but no amendment.
    const QStringList ev = dados(d.filePath(QStringLiteral("EVENTO_CON.TXT")));
    EXPECT_TRUE(comecaCom(ev, QStringLiteral("45|2024||0006|2024|T|42|")).isEmpty());
    EXPECT_EQ(comecaCom(ev, QStringLiteral("45|2024||0006|2024|T|41|APO|20/06/2024|||A22024||")).size(), 1);
    const QStringList alt = dados(d.filePath(QStringLiteral("ALTERACAO.TXT")));
    EXPECT_TRUE(comecaCom(alt, QStringLiteral("45|2024||0006|2024|T|41|")).isEmpty());
    EXPECT_TRUE(comecaCom(alt, QStringLiteral("45|2024||0006|2024|T|42|")).isEmpty());
    // Every kind of amendment, once each.
    QStringList operacoes;
    for (const QString &l : comecaCom(alt, QStringLiteral("45|2024||0006|"))) operacoes << l.split(u'|').value(7);
    operacoes.sort();
    EXPECT_EQ(operacoes.join(u','), QStringLiteral("ACA,ACC,ADO,AGF,ANR,AVI,MFP,MMF,MPE,MRE,OUT,PPC,REF,REN,REN,REP,RJP,RVP,RVS,SGE"));
    // Renegotiated after the apostille restating the value to 1250,00 (plus the kind-18 10,00).
    EXPECT_TRUE(alt.contains(QStringLiteral("45|2024||0006|2024|T|24|RJP||||100,00||7,94|||TERMO ADITIVO 14 CONFORME PROCESSO||||")));
    // The contract documents: named after the contract and the event, inside the folder.
    EXPECT_TRUE(QFileInfo::exists(d.filePath(QStringLiteral("Contrato_0004_2024_2.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(d.filePath(QStringLiteral("Contrato_0004_2024_1.pdf"))));
    EXPECT_TRUE(dados(d.filePath(QStringLiteral("DOCUMENTO_CON.TXT"))).contains(QStringLiteral("21|2024|PRE|0004|2024|C|3|CTR|Contrato_0004_2024_3.pdf")));
}

TEST(LicitaconItensContratos, ContratosEAlteracoesDaReferencia)
{
    BancoTeste b(false);
    carregaFixture(b);
    QTemporaryDir d;
    Rodada x = roda(b, d.path(), QStringLiteral("30/06/2024"));
    ASSERT_EQ(x.r, ResultadoLicitacon::ComErros) << qPrintable(x.lc->memoErros.join(u'\n'));
    const QStringList con = dados(d.filePath(QStringLiteral("CONTRATO.TXT")));
    // A process outside the tender register: number and year from its process, as a whole number.
    EXPECT_EQ(comecaCom(con, QStringLiteral("77|2024||0011|2024|T|000077|2024|F|52998224725|01/04/2024|31/12/2024|1000,00|")).size(), 1);
    // 01/03 to 31/03: 31 days.
    EXPECT_EQ(comecaCom(con, QStringLiteral("5|2024|PRE|0010|")).value(0).split(u'|').value(15), QStringLiteral("31"));
    const QStringList alt = dados(d.filePath(QStringLiteral("ALTERACAO.TXT")));
    // REN 1100 on 1000: increase 1100,00 and 10,00 %; REN 900 on 1000: a reduction of 10,00 %.
    EXPECT_TRUE(alt.contains(QStringLiteral("77|2024||0011|2024|T|2|REN||243|1100,00||10,00||||||||")));
    EXPECT_TRUE(alt.contains(QStringLiteral("77|2024||0012|2024|T|1|REN||243|900,00|||10,00|||||||")));
    // Renegotiation of 50,00 on the value restated and increased to 1300,00: 3,85 %.
    EXPECT_TRUE(alt.contains(q("77|2024||0011|2024|T|4|RJP|||50,00||3,85||||REEQUILÍBRIO DA TARIFA||||")));
    // Contracts with a signature event are marked; one with amendments only is not.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM CONTRATOS WHERE ENVIOU_TCE = 'S'")).toInt(), 2);
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT DTENVIO_TCE FROM CONTRATOS WHERE CODIGO = '0012/24'")).isNull());
}

TEST(LicitaconItensContratos, NumeroDoContratoPelosParametros)
{
    BancoTeste b;
    QTemporaryDir d1, d2, d3;
    const auto numeros = [&](const QString &pasta) {
        QStringList r;
        for (const QString &l : dados(pasta + QStringLiteral("/CONTRATO.TXT"))) r << l.split(u'|').value(3);
        r.sort();
        return r.join(u',');
    };
    const auto reabre = [&] { b.executa(QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = 'N', DTENVIO_TCE = NULL WHERE EMPRESA = 1 AND CODIGO <> '0003/2023'")); };
    // No parameter row: the contract's number.
    roda(b, d1.path());
    EXPECT_EQ(numeros(d1.path()), QStringLiteral("1/2024,4/2024,5/2024,6/2024,7/2024,9/2024"));
    // The general row says "C": the first four characters of the code.
    reabre();
    numeroPeloCodigo(b);
    roda(b, d2.path());
    EXPECT_EQ(numeros(d2.path()), QStringLiteral("0001,0004,0005,0006,0007,0009"));
    // The entity's own row, read just before the run, has the last word.
    reabre();
    b.executa(QStringLiteral("INSERT INTO VOLMA_PARAM (TIPO, EMPRESA, CONTRATO_PAD) VALUES ('E', 1, 'N')"));
    roda(b, d3.path());
    EXPECT_EQ(numeros(d3.path()), QStringLiteral("1/2024,4/2024,5/2024,6/2024,7/2024,9/2024"));
}
