// The procurement run on the demo municipality and on a fixture of its own: the first nine files,
// every validation code, the check that refuses, the send marking of a complete set (only of
// what was reported), and a stopped or failed run that leaves folder and database as they were.
#include "bancoteste.h"
#include "conexao.h"
#include "cp1252.h"
#include "erros.h"
#include "layoutslc.h"
#include "scriptsql.h"
#include "tdmlicitacon.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

namespace {
QString q(const char *utf8) { return QString::fromUtf8(utf8); }

const QStringList nove{QStringLiteral("PESSOAS"),   QStringLiteral("MEMBROCONS"),  QStringLiteral("COMISSAO"),
                       QStringLiteral("MEMCOMISSAO"), QStringLiteral("LICITACAO"), QStringLiteral("LICITANTE"),
                       QStringLiteral("DOTACAO_LIC"), QStringLiteral("EVENTO_LIC"), QStringLiteral("DOCUMENTO_LIC")};

struct Rodada {
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TdmLicitacon> lc;
    ResultadoLicitacon r = ResultadoLicitacon::Recusado;
};

Rodada roda(BancoTeste &b, const QString &pasta, const QString &ate = QStringLiteral("31/12/2024"), const QString &entidade = QStringLiteral("1"),
            const std::function<void(TdmLicitacon &)> &prepara = {})
{
    Rodada x;
    x.dm = b.abreTdm();
    x.lc = std::make_unique<TdmLicitacon>(*x.dm);
    x.lc->CarregaParametros();
    if (prepara) prepara(*x.lc);
    x.r = x.lc->GerarArquivos({LicitaconPor::Entidade, entidade, ate, pasta});
    return x;
}

QStringList linhas(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Cp1252::decodifica(f.readAll()).split(QStringLiteral("\r\n"));
}

void carregaFixture(BancoTeste &b)
{
    QFile f(QStringLiteral(VOLMA_SOURCE_DIR "/tests/golden/licitacon/fixture.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Conexao c(QStringLiteral("Fixture"));
    c.defineBanco(b.arquivoAtual());
    c.defineCredenciais(QStringLiteral("DUREZOV8"), QString());
    ScriptSQL::executa(c, QString::fromUtf8(f.readAll()));
}

// Every writer of the set, as the run takes them (a test then replaces one or another).
void completaConjunto(TdmLicitacon &lc)
{
    lc.escritor = [](const QString &nome) -> EscritorLC { return escritorLC(nome); };
}

// The set without its last file: incomplete, so nothing may be marked.
void semUltimoArquivo(TdmLicitacon &lc)
{
    lc.escritor = [](const QString &nome) -> EscritorLC { return nome == u"ALTERACAO" ? EscritorLC() : escritorLC(nome); };
}
}

TEST(Licitacon, DemoEscreveOsNoveArquivosENaoMarcaSemOConjuntoCompleto)
{
    BancoTeste b;
    QTemporaryDir base;
    const QString pasta = base.filePath(QStringLiteral("OUT"));
    const QVariant marcadosAntes = b.escalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'"));
    Rodada x = roda(b, pasta, QStringLiteral("31/12/2024"), QStringLiteral("1"), semUltimoArquivo);
    ASSERT_EQ(x.r, ResultadoLicitacon::Incompleto) << qPrintable(x.lc->memoErros.join(u'\n'));

    // The nine files, each with the header and the count of its lines, read back and checked.
    for (const QString &n : nove) {
        const QString f = pasta + u'/' + n + QStringLiteral(".TXT");
        const QStringList l = linhas(f);
        ASSERT_FALSE(l.isEmpty()) << qPrintable(n);
        const QStringList cab = l.first().split(u'|');
        ASSERT_EQ(cab.size(), 6) << qPrintable(n);
        EXPECT_EQ(cab[0], QStringLiteral("99999001000159"));
        EXPECT_EQ(cab[1], QStringLiteral("01/01/2024"));
        EXPECT_EQ(cab[2], QStringLiteral("31/12/2024"));
        EXPECT_EQ(cab[3], QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(cab[4], q("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES"));
        EXPECT_EQ(cab[5].toInt(), l.size() - 1) << qPrintable(n);
        if (n != u"MEMBROCONS") {
            EXPECT_GT(l.size(), 1) << qPrintable(n);
        }
        EXPECT_NO_THROW(verificaArquivoLC(f, *LayoutsLC::porNome(n))) << qPrintable(n);
        EXPECT_TRUE(x.lc->gerados.contains(f));
    }
    EXPECT_EQ(linhas(pasta + QStringLiteral("/MEMBROCONS.TXT")).size(), 1);

    // Documents: inside the folder only, whatever their stored type says; none outside it; an
    // empty one listed but not written; the repeated name kept under another name.
    const QStringList doc = linhas(pasta + QStringLiteral("/DOCUMENTO_LIC.TXT"));
    QStringList nomes;
    for (int i = 1; i < doc.size(); ++i) nomes << doc[i].split(u'|').at(4);
    for (const QString &n : nomes) EXPECT_FALSE(n.contains(u'/') || n.contains(QStringLiteral(".."))) << qPrintable(n);
    EXPECT_TRUE(nomes.contains(QStringLiteral("Licitacao_2102_1.pdf")));
    EXPECT_FALSE(QFileInfo::exists(pasta + QStringLiteral("/Licitacao_2102_1.pdf")));
    EXPECT_TRUE(nomes.contains(QStringLiteral("Licitacao_2103_1.pdf")) && nomes.contains(QStringLiteral("Licitacao_2103_1_2.PDF")));
    EXPECT_TRUE(nomes.contains(QStringLiteral("Licitacao_2103_1______tmp_volma_fora")));
    QFile fora(pasta + QStringLiteral("/Licitacao_2103_1______tmp_volma_fora"));
    ASSERT_TRUE(fora.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(fora.readAll()), q("conteúdo fora da pasta"));
    EXPECT_EQ(QDir(base.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{QStringLiteral("OUT")});
    for (const QString &d : x.lc->documentos) EXPECT_EQ(QFileInfo(d).absolutePath(), QDir(pasta).absolutePath());
    // Thirteen of the tenders and commissions, three of the contracts.
    EXPECT_EQ(x.lc->documentos.size(), 16);
    // Nothing of the run's working folder is left behind.
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Hidden | QDir::NoDotAndDotDot | QDir::AllEntries).filter(QStringLiteral(".licitacon")).isEmpty());

    // The missing files are named, and nothing is marked.
    EXPECT_EQ(x.lc->faltantes, QStringList{QStringLiteral("ALTERACAO.TXT")});
    EXPECT_TRUE(x.lc->memoErros.contains(QStringLiteral("O arquivo ALTERACAO.TXT não está disponível nesta versão.")));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'")), marcadosAntes);
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM CADLIC WHERE ENVIOTCE = 'S'")).toInt(), 1);
    EXPECT_EQ(x.lc->licitacoesMarcadas, 0);
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM CONTRATOS WHERE DTENVIO_TCE IS NOT NULL")).toInt(), 0);
    EXPECT_TRUE(b.dito.linhasAguarde.contains(QStringLiteral("Gerando arquivo: DOCUMENTO_LIC.TXT...")));
}

TEST(Licitacon, CadaCodigoDeValidacaoDaDemo)
{
    BancoTeste b;
    QTemporaryDir d;
    Rodada x = roda(b, d.path());
    const QList<ErroLC> &log = x.lc->ctx.erros.entradas();
    QMap<QString, QString> porCodigo; // code -> file
    QSet<QString> chaves;
    int de20303 = 0;
    for (const ErroLC &e : log) {
        porCodigo.insert(e.SEQ, e.TIPO);
        EXPECT_FALSE(chaves.contains(e.TIPO + u'\x1f' + e.ID)) << "(TIPO, ID) repetido: " << qPrintable(e.TIPO + u' ' + e.ID);
        chaves.insert(e.TIPO + u'\x1f' + e.ID);
        EXPECT_EQ(e.STATUS, QStringLiteral("E"));
        if (e.SEQ == u"20303") ++de20303;
    }
    const QList<std::pair<const char *, const char *>> esperados{
        {"PES02", "PESSOAS"},     {"PES03", "PESSOAS"},     {"PES04", "PESSOAS"},     {"PES13", "PESSOAS"},     {"PES14", "PESSOAS"},
        {"PES15", "PESSOAS"},     {"COM00", "COMISSAO"},    {"COM03", "COMISSAO"},    {"COM05", "COMISSAO"},    {"MCS04", "MEMCOMISSAO"},
        {"MCS05", "MEMCOMISSAO"}, {"MCS06", "MEMCOMISSAO"}, {"MCS07", "MEMCOMISSAO"}, {"MCS08", "MEMCOMISSAO"}, {"MCS10", "MEMCOMISSAO"},
        {"LIC01", "LICITACAO"},   {"LIC02", "LICITACAO"},   {"LCE04", "LICITANTE"},   {"LCE05", "LICITANTE"},   {"LCE08", "LICITANTE"},
        {"LDT04", "DOTACAO_LIC"}, {"LDT05", "DOTACAO_LIC"}, {"LDT06", "DOTACAO_LIC"}, {"20303", "EVENTO_LIC"},  {"DOC01", "DOCUMENTO_LIC"}};
    for (const auto &[cod, arq] : esperados) EXPECT_EQ(porCodigo.value(QString::fromLatin1(cod)), QString::fromLatin1(arq)) << cod;
    // The appeal without judgement date and author document: two entries for the date (their
    // identifications differ), one for the author (the second check of the same record is dropped);
    // the second appeal, without document, adds its own date and author entries.
    EXPECT_EQ(de20303, 5);
    const auto tem = [&](const char *seq, const QString &id, const char *erro) {
        for (const ErroLC &e : log)
            if (e.SEQ == QString::fromLatin1(seq) && e.ID == id) return e.ERRO == q(erro);
        return false;
    };
    EXPECT_TRUE(tem("20303", q("Nº LICITAÇÃO: 4 - Nº Proc. Licitatório : 000004/24"),
                    "Data em que ocorreu o julgamento da Impugnação ou do Recurso não informada"));
    EXPECT_TRUE(tem("20303", q("Nº LICITAÇÃO: 4 - Nº Proc. Licitatório : 000004/24 - SQ. Evento: 2"),
                    "Não cadastrado o Impugnação ou do Recurso no documento do Tribunal de Contas desta Licitação."));
    EXPECT_TRUE(tem("20303", q("Nº LICITAÇÃO: 4 - Nº Proc. Licitatório : 000004/24 - Nº Fornecedor: 2011"), "Número do Documento do autor não Informado."));
    EXPECT_TRUE(tem("20303", q("Nº LICITAÇÃO: 4 - Nº Proc. Licitatório : 000004/24 - Nº Fornecedor: "), "Tipo do Documento do autor não Informado."));
    EXPECT_TRUE(tem("PES04", QStringLiteral("FORNECEDOR: 2007"), "Nome da Pessoa não Informado."));
    EXPECT_TRUE(tem("LIC01", q("LICITAÇÃO: [vazio]"), "Número da Licitação não informado."));
    EXPECT_TRUE(tem("LCE08", q("LICITAÇÃO: 000004/24, PROPONENTE: 2005, NOME: CONSTRUTORA EM FORMAÇÃO"), "Tipo de Condição do licitante não Informado."));
    EXPECT_TRUE(tem("COM00", q("COMISSÃO: 2002"), "Comissão sem Documento informado."));
    // A record with several problems shows its first: the person without UF, foreign, is not also
    // reported for the municipality code.
    EXPECT_TRUE(tem("PES13", QStringLiteral("FORNECEDOR: 2004, NOME: GLOBAL MEDICAL SUPPLIES INC"),
                    "Sigla da UF do Endereço da Pessoa não Informado."));

    // The problem list: a blank line and four lines per entry, in order.
    const QStringList &m = x.lc->memoErros;
    ASSERT_GE(m.size(), 5);
    EXPECT_EQ(m[0], QString());
    EXPECT_EQ(m[1], QStringLiteral("Erro: ") + log.first().ERRO);
    EXPECT_EQ(m[2], QStringLiteral("Tipo: ") + log.first().TIPO);
    EXPECT_EQ(m[3], q("Identificação: ") + log.first().ID);
    EXPECT_EQ(m[4], q("Solução: ") + log.first().SOLUCAO);

    // The log file of the run is saved empty at the check.
    QFile f(b.pasta() + QStringLiteral("/LOG_ERROS_VOLMAR.XML"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(xml.contains("attrname=\"ID\" fieldtype=\"string\" WIDTH=\"500\""));
    EXPECT_FALSE(xml.contains("<ROW "));
}

TEST(Licitacon, RegistrosDaDemo)
{
    BancoTeste b;
    QTemporaryDir d;
    Rodada x = roda(b, d.path());
    const QStringList lic = linhas(d.filePath(QStringLiteral("LICITACAO.TXT")));
    auto linhaDe = [&](const QStringList &l, const QString &inicio) {
        for (const QString &s : l)
            if (s.startsWith(inicio)) return s.split(u'|');
        return QStringList();
    };
    // A tender judged by two commissions gives two lines; undocumented and sent ones none.
    EXPECT_EQ(lic.filter(QStringLiteral("9|2024|PRD|")).size(), 2);
    EXPECT_TRUE(lic.filter(QStringLiteral("|000030|")).isEmpty());
    EXPECT_TRUE(lic.filter(QStringLiteral("|000002|")).isEmpty());
    // Adhesion: its fields, and "S" for several entities; the others "N".
    const QStringList rpo = linhaDe(lic, QStringLiteral("||RPO|"));
    ASSERT_EQ(rpo.size(), 59);
    EXPECT_EQ(rpo[19], QStringLiteral("A"));
    EXPECT_EQ(rpo[20], QStringLiteral("000123/24"));
    EXPECT_EQ(rpo[30], QStringLiteral("61222333000144"));
    EXPECT_EQ(rpo[58], QStringLiteral("S"));
    // The waiver carries its legal basis code and its foreign winner.
    const QStringList prd = linhaDe(lic, QStringLiteral("9|2024|PRD|2003|"));
    ASSERT_EQ(prd.size(), 59);
    EXPECT_EQ(prd[33], QStringLiteral("1221A2II"));
    EXPECT_EQ(prd[49], QStringLiteral("E"));
    EXPECT_EQ(prd[58], QStringLiteral("N"));
    // The invitation judged as a whole: level G, works regime, micro-enterprise benefit.
    const QStringList cnv = linhaDe(lic, QStringLiteral("4|2024|CNV|"));
    ASSERT_EQ(cnv.size(), 59);
    EXPECT_EQ(cnv[11], QStringLiteral("G"));
    EXPECT_EQ(cnv[13], QStringLiteral("LU"));
    EXPECT_EQ(cnv[15], QStringLiteral("G"));
    EXPECT_EQ(cnv[17], QStringLiteral("L"));
    EXPECT_EQ(cnv[41], QStringLiteral("150000,00"));
    // A line break and a "|" in the description do not break the record.
    EXPECT_EQ(linhaDe(lic, QStringLiteral("21|2024|PRE|")).value(32), q("AQUISIÇÃO DE MATERIAL DE LIMPEZA  PARA AS ESCOLAS   LOTE ÚNICO"));

    // A bidder replaced by another of the same tender is left out.
    const QStringList lce = linhas(d.filePath(QStringLiteral("LICITANTE.TXT")));
    EXPECT_EQ(lce.filter(QStringLiteral("21|2024|PRE|")).size(), 3);
    EXPECT_EQ(lce.filter(QStringLiteral("4|2024|CNV|J|61222333000144|||CEP|H|S")).size(), 1);
    // Commission linked naming one member: only that one; the act number and year of "015/2024".
    const QStringList mem = linhas(d.filePath(QStringLiteral("MEMCOMISSAO.TXT")));
    EXPECT_EQ(mem.filter(QStringLiteral("2002|2024|G|")).size(), 1);
    EXPECT_EQ(mem.filter(QStringLiteral("2001|2024|P|F|12345678909|Presidente|E|P|02/01/2024|015|2024||||")).size(), 1);
    // The function text is one line.
    EXPECT_EQ(mem.filter(QStringLiteral("|Membro|C|M|")).size(), 1);
    // The binding code (character 3 of the group, then the code) unless SIAPC says 'F'.
    EXPECT_TRUE(linhas(d.filePath(QStringLiteral("DOTACAO_LIC.TXT"))).contains(QStringLiteral("21|2024|PRE|2003|00001|339030")));
    // Commission without document: written with its name, no file.
    EXPECT_TRUE(linhas(d.filePath(QStringLiteral("COMISSAO.TXT"))).contains(QStringLiteral("2002|2024|G|10/01/2024|10/01/2024|31/12/2024|Comissao_2002_022-2024.pdf")));
    EXPECT_FALSE(QFileInfo::exists(d.filePath(QStringLiteral("Comissao_2002_022-2024.pdf"))));
    EXPECT_TRUE(QFileInfo::exists(d.filePath(QStringLiteral("Comissao_2001_015-2024.pdf"))));
}

TEST(Licitacon, RecursoDaDotacaoPeloParametro)
{
    BancoTeste b;
    QTemporaryDir d1, d2;
    roda(b, d1.path());
    EXPECT_TRUE(linhas(d1.filePath(QStringLiteral("DOTACAO_LIC.TXT"))).contains(QStringLiteral("21|2024|PRE|2003|00001|339030")));
    b.executa(QStringLiteral("INSERT INTO VOLMA_PARAM (TIPO, SIAPC) VALUES ('C', 'F')"));
    // The first run marked the closed auction as sent: reopened, so that it is reported again.
    b.executa(QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = 'N', DTENVIO_TCE = NULL WHERE NLICITACAO = 2101"));
    roda(b, d2.path());
    EXPECT_TRUE(linhas(d2.filePath(QStringLiteral("DOTACAO_LIC.TXT"))).contains(QStringLiteral("21|2024|PRE|2003|1500|339030")));
}

TEST(Licitacon, PeriodoSemNadaEDatasDoCabecalho)
{
    BancoTeste b(false);
    carregaFixture(b);
    QTemporaryDir d;
    Rodada x = roda(b, d.path(), QStringLiteral("15/01/2024"));
    ASSERT_EQ(x.r, ResultadoLicitacon::Sucesso) << qPrintable(x.lc->memoErros.join(u'\n'));
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QStringList todos;
    for (const ArquivoSetLC &a : TdmLicitacon::Arquivos()) todos << a.nome;
    ASSERT_EQ(todos.size(), 22);
    for (const QString &n : todos) {
        // The persons of documented contracts are listed whatever the period (the contracts are not).
        if (n == u"PESSOAS") continue;
        QFile f(d.filePath(n + QStringLiteral(".TXT")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(n);
        EXPECT_EQ(f.readAll(), (QStringLiteral("11222333000181|01/01/2024|31/01/2024|") + hoje + QStringLiteral("|PREFEITURA MUNICIPAL DE VALE DO SOL|0")).toLatin1())
            << qPrintable(n);
    }
    EXPECT_TRUE(x.lc->ctx.erros.entradas().isEmpty());
    QStringList pessoas = linhas(d.filePath(QStringLiteral("PESSOAS.TXT")));
    ASSERT_EQ(pessoas.size(), 3);
    EXPECT_TRUE(pessoas[1].startsWith(QStringLiteral("F|52998224725|F|"))) << qPrintable(pessoas[1]);
    EXPECT_TRUE(pessoas[2].startsWith(QStringLiteral("J|44555666000177|J|"))) << qPrintable(pessoas[2]);

    // February of a leap exercise ends on the 29th.
    QTemporaryDir d2;
    roda(b, d2.path(), QStringLiteral("15/02/2024"));
    for (const QString &n : todos) EXPECT_TRUE(linhas(d2.filePath(n + QStringLiteral(".TXT"))).first().startsWith(QStringLiteral("11222333000181|01/01/2024|29/02/2024|")));
}

TEST(Licitacon, VerificacaoRecusaSemGravar)
{
    BancoTeste b;
    QTemporaryDir d;
    const QString pasta = d.filePath(QStringLiteral("OUT"));
    struct Caso {
        PedidoLicitacon p;
        const char *linha;
    } casos[] = {
        {{LicitaconPor::Entidade, QString(), QStringLiteral("31/12/2024"), pasta}, "Entidade Contábil não Informada."},
        {{LicitaconPor::Grupo, QString(), QStringLiteral("31/12/2024"), pasta}, "Grupo de Entidade Contábil não Informado."},
        {{LicitaconPor::Entidade, QStringLiteral("99"), QStringLiteral("31/12/2024"), pasta}, "Entidade Contábil 99 não encontrada!"},
        {{LicitaconPor::Entidade, QStringLiteral("1"), QStringLiteral("31/02/2024"), pasta}, "A data final (31/02/2024) não é uma data válida (dd/mm/aaaa)."},
        {{LicitaconPor::Entidade, QStringLiteral("1"), QStringLiteral("31/12/2024"), QString()}, "Informe a pasta onde os arquivos serão gerados."},
    };
    for (const Caso &c : casos) {
        auto dm = b.abreTdm();
        TdmLicitacon lc(*dm);
        EXPECT_EQ(lc.GerarArquivos(c.p), ResultadoLicitacon::Recusado) << c.linha;
        EXPECT_TRUE(lc.memoErros.contains(q(c.linha))) << qPrintable(lc.memoErros.join(u'\n'));
    }
    // A group without members is refused (its filter would otherwise restrict nothing).
    b.executa(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (9, 'VAZIO')"));
    {
        auto dm = b.abreTdm();
        TdmLicitacon lc(*dm);
        EXPECT_EQ(lc.GerarArquivos({LicitaconPor::Grupo, QStringLiteral("9"), QStringLiteral("31/12/2024"), pasta}), ResultadoLicitacon::Recusado);
        EXPECT_TRUE(b.dito.itens.last().texto.contains(QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo")));
    }
    // A commission without ordinance judging a tender to be reported blocks the run.
    b.executa(QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL WHERE NLICITACAO = 2106"));
    {
        auto dm = b.abreTdm();
        TdmLicitacon lc(*dm);
        EXPECT_EQ(lc.GerarArquivos({LicitaconPor::Entidade, QStringLiteral("1"), QStringLiteral("31/12/2024"), pasta}), ResultadoLicitacon::Recusado);
        EXPECT_EQ(lc.memoErros, (QStringList{q("A licitação: 000002/24 está sem portária informada."), QString()}));
    }
    EXPECT_FALSE(QFileInfo::exists(pasta));
}

TEST(Licitacon, ConjuntoCompletoMarcaSoOQueFoiInformado)
{
    BancoTeste b;
    QTemporaryDir d;
    // An undocumented tender with a closing event: never reported, so never marked.
    b.executa(QStringLiteral("INSERT INTO VOLMA_EVENTO (CODEVENTO, TIPO, NUMLIC, SQ_EVENTO, DT_EVENTO, TIPO_FASE, TIPO_EVENTO) "
                             "VALUES (2901, 'L', 2107, 2, '2024-08-01', 'ADH', 'ENC')"));
    // A stale mark: sent in the court record, not in the tender; it is reopened for the next run.
    b.executa(QStringLiteral("UPDATE CADLIC SET ENVIOTCE = NULL, DTENVIO_TCE = NULL WHERE NUMLIC = 2006"));
    b.executa(QStringLiteral("INSERT INTO VOLMA_EVENTO (CODEVENTO, TIPO, NUMLIC, SQ_EVENTO, DT_EVENTO, TIPO_FASE, TIPO_EVENTO, TIPO_DOCUMENTO) "
                             "VALUES (2902, 'L', 2106, 2, '2024-02-01', 'ADH', 'ENC', 'OUT')"));
    // A documented contract of the entity that the run did not report.
    b.executa(QStringLiteral("INSERT INTO VOLMA_EVENTO (CODEVENTO, TIPO, CONTRATO, SQ_EVENTO, DT_EVENTO, TIPO_EVENTO, TIPO_DOCUMENTO) "
                             "VALUES (2903, 'C', '0003/2023', 1, '2023-11-01', 'CON', 'CON')"));

    Rodada x = roda(b, d.path());
    // Validation problems do not stop the marking.
    ASSERT_EQ(x.r, ResultadoLicitacon::ComErros) << qPrintable(x.lc->memoErros.join(u'\n'));
    auto enviada = [&](int nlic) {
        return b.escalar(QStringLiteral("SELECT COALESCE(ENVIOU_TCE, '-') || COALESCE(CAST(DTENVIO_TCE AS VARCHAR(10)), '-') || COALESCE(CADLIC, '-') "
                                        "FROM CADLICITACAO WHERE NLICITACAO = ?"),
                         {nlic})
            .toString();
    };
    // Reported and closed: marked with the end date, both rows.
    EXPECT_EQ(enviada(2101), QStringLiteral("S2024-12-31S"));
    EXPECT_EQ(enviada(2105), QStringLiteral("S2024-12-31S"));
    EXPECT_EQ(enviada(2108), QStringLiteral("S2024-12-31S"));
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT ENVIOTCE || CAST(DTENVIO_TCE AS VARCHAR(10)) FROM CADLIC WHERE NUMLIC = 2001")).toString(),
              QStringLiteral("S2024-12-31"));
    // Reported but still open: unsent, reported again next time.
    EXPECT_EQ(enviada(2102), QStringLiteral("--" "-"));
    // Never reported: not marked although it has a closing event.
    EXPECT_EQ(enviada(2107), QStringLiteral("N--"));
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT DTENVIO_TCE FROM CADLIC WHERE NUMLIC = 2007")).isNull());
    // The stale mark reopened, not marked again by this run.
    EXPECT_EQ(enviada(2106), QStringLiteral("--S"));
    // Contracts: the reported ones only (the entity's, documented, not yet sent), each signed.
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT ENVIOU_TCE || CAST(DTENVIO_TCE AS VARCHAR(10)) FROM CONTRATOS WHERE CODIGO = '0001/2024'")).toString(),
              QStringLiteral("S2024-12-31"));
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT DTENVIO_TCE FROM CONTRATOS WHERE CODIGO = '0003/2023'")).isNull());
    EXPECT_TRUE(b.escalar(QStringLiteral("SELECT DTENVIO_TCE FROM CONTRATOS WHERE CODIGO = '0002/2024'")).isNull());
    EXPECT_EQ(x.lc->licitacoesMarcadas, 3);
    EXPECT_EQ(x.lc->contratosMarcados, 6);
    // What the marking changed is in the activity log.
    const QString log = b.escalar(QStringLiteral("SELECT CAST(TEXTO AS VARCHAR(2000)) FROM LOG_ATIVIDADE WHERE TEXTO CONTAINING 'LicitaCon'")).toString();
    EXPECT_TRUE(log.contains(q("3 licitação(ões) marcada(s) como enviada(s) (NUMLIC 2001,2005,2008)"))) << qPrintable(log);
    EXPECT_TRUE(log.contains(QStringLiteral("(0001/2024,0004/2024,0005/2024,0006/2024,0007/2024,0009/2024)"))) << qPrintable(log);
}

TEST(Licitacon, ParadaOuFalhaNaoMudaPastaNemBanco)
{
    BancoTeste b;
    QTemporaryDir d;
    QFile antigo(d.filePath(QStringLiteral("PESSOAS.TXT")));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("conjunto anterior");
    antigo.close();

    // Stop after the first file: nothing replaced, nothing added, nothing marked.
    b.dito.parar = true;
    Rodada x = roda(b, d.path(), QStringLiteral("31/12/2024"), QStringLiteral("1"), [](TdmLicitacon &lc) { completaConjunto(lc); });
    EXPECT_EQ(x.r, ResultadoLicitacon::Cancelado);
    EXPECT_EQ(QDir(d.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{QStringLiteral("PESSOAS.TXT")});
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    EXPECT_EQ(antigo.readAll(), QByteArray("conjunto anterior"));
    antigo.close();
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'")).toInt(), 2);
    b.dito.parar = false;

    // A writer that fails halfway (a file that cannot be written): the same.
    EXPECT_THROW(roda(b, d.path(), QStringLiteral("31/12/2024"), QStringLiteral("1"),
                      [](TdmLicitacon &lc) {
                          completaConjunto(lc);
                          auto antes = lc.escritor;
                          lc.escritor = [antes](const QString &n) -> EscritorLC {
                              if (n == u"EVENTO_LIC") return [](EscritaLC &) { throw ErroApp(QStringLiteral("Falha de gravação simulada")); };
                              return antes(n);
                          };
                      }),
                 ErroApp);
    EXPECT_EQ(QDir(d.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{QStringLiteral("PESSOAS.TXT")});
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'")).toInt(), 2);
}

TEST(Licitacon, LigacaoPlantadaNaPastaESubstituidaNaoSeguida)
{
    BancoTeste b;
    QTemporaryDir d, outra;
    const QString alvo = outra.filePath(QStringLiteral("importante.txt"));
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("intocado");
    f.close();
    ASSERT_TRUE(QFile::link(alvo, d.filePath(QStringLiteral("PESSOAS.TXT"))));
    roda(b, d.path());
    EXPECT_FALSE(QFileInfo(d.filePath(QStringLiteral("PESSOAS.TXT"))).isSymLink());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("intocado"));
}

TEST(Licitacon, RegistroDeErrosGuardaOPrimeiroPorTipoEId)
{
    LogErrosLC log;
    EXPECT_TRUE(log.adiciona(QStringLiteral("PES02"), QStringLiteral("s"), QStringLiteral("e1"), QStringLiteral("FORNECEDOR: 1"), QStringLiteral("PESSOAS")));
    EXPECT_FALSE(log.adiciona(QStringLiteral("PES13"), QStringLiteral("s"), QStringLiteral("e2"), QStringLiteral("FORNECEDOR: 1"), QStringLiteral("PESSOAS")));
    EXPECT_TRUE(log.adiciona(QStringLiteral("LCE05"), QStringLiteral("s"), QStringLiteral("e3"), QStringLiteral("FORNECEDOR: 1"), QStringLiteral("LICITANTE")));
    EXPECT_TRUE(log.adiciona(QStringLiteral("PES02"), QStringLiteral("s"), QStringLiteral("e4"), QStringLiteral("FORNECEDOR: 2"), QStringLiteral("PESSOAS")));
    ASSERT_EQ(log.entradas().size(), 3);
    EXPECT_EQ(log.entradas()[0].ERRO, QStringLiteral("e1"));
    EXPECT_TRUE(log.flagErro);
    // Fields are cut to their widths.
    log.adiciona(QString(20, u'X'), QString(), QString(2000, u'e'), QString(900, u'i'), QStringLiteral("T"));
    EXPECT_EQ(log.entradas().last().SEQ.size(), 10);
    EXPECT_EQ(log.entradas().last().ID.size(), 500);
    EXPECT_EQ(log.entradas().last().ERRO.size(), 1024);
}

TEST(Licitacon, GrupoEntidadeDoRelatorioDeProblemas)
{
    BancoTeste b;
    QTemporaryDir d;
    auto dm = b.abreTdm();
    TdmLicitacon lc(*dm);
    lc.CarregaParametros();
    // By group: the members' tenders, under the municipality's executive.
    ASSERT_EQ(lc.GerarArquivos({LicitaconPor::Grupo, QStringLiteral("1"), QStringLiteral("31/12/2024"), d.path()}), ResultadoLicitacon::ComErros);
    EXPECT_EQ(lc.ctx.empresas.size(), 4);
    const QStringList lic = linhas(d.filePath(QStringLiteral("LICITACAO.TXT")));
    EXPECT_TRUE(lic.first().startsWith(q("99999001000159|01/01/2024|31/12/2024|"))) << qPrintable(lic.first());
    EXPECT_EQ(lic.size(), 8);

    EXPECT_EQ(lc.Retorna_Entidade(QStringLiteral("ENTI"), 4, 1), q("ENTIDADE: FUNDO MUNICIPAL DE SAÚDE DE TRÊS ÁRVORES"));
    EXPECT_EQ(lc.Retorna_Entidade(QStringLiteral("ENTI"), 1, 2), q("GRUPO: MUNICÍPIO DE TRÊS ÁRVORES - CONSOLIDADO"));
    EXPECT_EQ(lc.Retorna_Entidade(QStringLiteral("ENTI"), 0, 0), QStringLiteral("CONSOLIDADO"));
    // Kind 1: the client's data unless the entity keeps its own ("MNOME" = "T").
    EXPECT_EQ(lc.Retorna_Entidade(QStringLiteral("NOME"), 4, 1), q("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES"));
    b.executa(QStringLiteral("UPDATE TABEMPRESA SET MNOME = 'T' WHERE EMPRESA = 4"));
    EXPECT_EQ(lc.Retorna_Entidade(QStringLiteral("NOME"), 4, 1), q("FUNDO MUNICIPAL DE SAÚDE DE TRÊS ÁRVORES"));
    EXPECT_EQ(lc.Retorna_Entidade(QStringLiteral("CNPJ"), 4, 1), QStringLiteral("99.999.004/0001-92"));

    // The problem report: title, the client's entity and exercise, the problem list line by line.
    const rel::Relatorio r = lc.ImprimirErro();
    EXPECT_EQ(r.titulo, q("RELAÇÃO DE PROBLEMAS ENCONTRADOS"));
    ASSERT_EQ(r.secoes.size(), 1);
    EXPECT_EQ(r.secoes[0].dados.linhas(), lc.memoErros.size());
    EXPECT_EQ(r.secoes[0].dados.valor(1, 0).texto(), lc.memoErros[1]);
    bool exercicio = false;
    for (const rel::Elemento &e : r.cabecalhoPagina->elementos) exercicio = exercicio || e.texto == q("Exercício: 2024");
    EXPECT_TRUE(exercicio);
    EXPECT_NO_THROW(r.valida());
}
