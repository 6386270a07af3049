/*
 * Puts requests to GerarArquivos and checks which ones it refuses, with what dialog texts and memo
 * lines, and which ones it accepts, with what folders, context values and writer calls. Each test
 * builds its own BancoTeste, a temporary output folder and an EscritoresTeste, whose chamados list
 * records the writers that ran, in order. Writers are registered with adiciona, installed into the
 * TdmPAD, and CarregaParametros runs before the first request. Dialog texts pile up in
 * b.dito.itens and names in chamados, so a test clears them or counts the earlier runs in.
 */
#include "apoio_run.h"
#include "numcontabil.h"
#include <QDir>
#include <gtest/gtest.h>

namespace {
// Dialog form of the message, with a carriage return between its two sentences. The memo form
// joins them with a comma and ends in a full stop, so the cases below spell it out separately.
const QString kCaminho = QStringLiteral("Caminho padrão para geração dos arquivos, não foi definido. \rAcesse Menu Principal\\Configuração\\Parâmetros");
const QString kCaminhoMGS =
    QStringLiteral("Caminho padrão para geração dos arquivos MGS, não foi definido. \rAcesse Menu Principal\\Configuração\\Parâmetros");
// Both refusals of TCE_4111 below expect this as the one and only dialog text.
const QString kSequencia = QStringLiteral("O registro TCE_4111, esta marcado para geração, porém existem lançamentos sem Sequêncial "
                                          "Contábil gerado, acesse Menu Principal -> Configuração -> Sequência Contábil!");

// Without NoDotAndDotDot the entries "." and ".." would make every folder look occupied. A folder
// that does not exist gives an empty list as well, so it counts as empty here.
bool vazia(const QString &pasta) { return QDir(pasta).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty(); }
}

// Runs a table of bad requests through one loop; each must end in Recusado with exactly the listed
// texts, and at the end no writer may have run and the output folder must still be empty.
TEST(ChecagensPAD, RecusasComSuasMensagens)
{
    BancoTeste b;
    // A group with a row but no member, for the last case. Group 7 of the case before it has no
    // row at all, and the two get different messages.
    b.executa(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (5, 'VAZIO')"));
    auto dm = b.abreTdm();
    QTemporaryDir saida;
    EscritoresTeste w;
    // Only these two names get a writer. BVMOVANT is then reported as not available and XPTO as
    // not on the list, which are two different refusals.
    w.adiciona(QStringLiteral("EMPENHO"));
    w.adiciona(QStringLiteral("CREDOR"));

    // Both lists are compared whole and in order, so an extra or missing text fails the case. They
    // are kept apart because dialog and memo may word the same refusal differently, as with the "
    // !" that the memo drops.
    struct Caso {
        const char *nome;
        PedidoPAD pedido;
        QStringList mensagens;
        QStringList memo;
    };
    // No file and month 0 together: two messages are expected, so the first failed check must not
    // end the checking.
    PedidoPAD nada = pedidoDemo(saida.path(), {}, 0);
    PedidoPAD semPasta = pedidoDemo(QString(), {QStringLiteral("EMPENHO")});
    // The ordinary list is empty and only the MGS list has a name. The expected text is about the
    // MGS folder alone, so an MGS choice counts as a marked file and the given destination does
    // not stand in for the MGS folder.
    PedidoPAD mgs = pedidoDemo(saida.path(), {});
    mgs.mgs = {QStringLiteral("CREDOR")};
    // EMPENHO has a writer and adds no message, yet the whole request is refused because of the
    // other two names.
    PedidoPAD indisponivel = pedidoDemo(saida.path(), {QStringLiteral("EMPENHO"), QStringLiteral("BVMOVANT"), QStringLiteral("XPTO")});
    const Caso casos[] = {
        {"nada escolhido, sem mês", nada,
         {QStringLiteral("Marque pelo menos um Arquivo para Gerar !"), QStringLiteral("Informe o Mês de Referência !")},
         {QStringLiteral("Marque pelo menos um Arquivo para Gerar"), QStringLiteral("Informe o Mês de Referência")}},
        {"sem pasta padrão", semPasta, {kCaminho},
         {QStringLiteral("Caminho padrão para geração dos arquivos, não foi definido, Acesse Menu Principal\\Configuração\\Parâmetros.")}},
        {"MGS sem pasta", mgs, {kCaminhoMGS},
         {QStringLiteral("Caminho padrão para geração dos arquivos MGS, não foi definido, Acesse Menu Principal\\Configuração\\Parâmetros.")}},
        {"sem escritor", indisponivel,
         {QStringLiteral("O arquivo BVMOVANT não está disponível nesta versão."), QStringLiteral("O arquivo XPTO não faz parte da lista PAD.")},
         {QStringLiteral("O arquivo BVMOVANT não está disponível nesta versão."), QStringLiteral("O arquivo XPTO não faz parte da lista PAD.")}},
        {"sem entidade", pedidoDemo(saida.path(), {QStringLiteral("EMPENHO")}, 3, GeraPadPor::Entidade, QString()),
         {QStringLiteral("Informe a Entidade Contábil!")}, {QStringLiteral("Informe a Entidade Contábil!")}},
        {"grupo inexistente", pedidoDemo(saida.path(), {QStringLiteral("EMPENHO")}, 3, GeraPadPor::Grupo, QStringLiteral("7")),
         {QStringLiteral("Grupo de Entidade Contábil 7 não encontrado!")}, {QStringLiteral("Grupo de Entidade Contábil 7 não encontrado!")}},
        {"grupo sem membros", pedidoDemo(saida.path(), {QStringLiteral("EMPENHO")}, 3, GeraPadPor::Grupo, QStringLiteral("5")),
         {QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!")},
         {QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!")}},
    };
    for (const Caso &c : casos) {
        // A new TdmPAD per case keeps the memo and context of one refusal out of the next.
        TdmPAD pad(*dm);
        w.instala(pad);
        pad.CarregaParametros();
        // Cleared after CarregaParametros, so that only what GerarArquivos says is compared.
        b.dito.itens.clear();
        EXPECT_EQ(pad.GerarArquivos(c.pedido), ResultadoPAD::Recusado) << c.nome;
        EXPECT_EQ(textos(b.dito), c.mensagens) << c.nome;
        EXPECT_EQ(pad.memoErros, c.memo) << c.nome;
    }
    // Nothing was written, not even a folder.
    EXPECT_TRUE(w.chamados.isEmpty());
    EXPECT_TRUE(vazia(saida.path()));
}

// Checks how the output path is put together, as base folder, year and month, then UG_ or GRUPO_
// with the code. The first run takes its base from the parameter row, the second from the request.
TEST(ChecagensPAD, PastaDoConjuntoEDoGrupo)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    QTemporaryDir saida;
    EscritoresTeste w;
    w.adiciona(QStringLiteral("EMPENHO"));
    // The default folder comes from the general parameter row when none is given.
    b.executa(QStringLiteral("INSERT INTO VOLMA_PARAM (TIPO, PATH_ARQUIVO_EXEC_UG, PATH_ARQUIVO_MGS_UG) VALUES ('C', ?, ?)"),
              {saida.path() + QStringLiteral("/pad/"), saida.path() + QStringLiteral("/mgs")});
    TdmPAD pad(*dm);
    w.instala(pad);
    pad.CarregaParametros();
    ASSERT_EQ(pad.GerarArquivos(pedidoDemo(QString(), {QStringLiteral("EMPENHO")}, 2)), ResultadoPAD::Sucesso) << qPrintable(pad.memoErros.join(u'\n'));
    // The parameter ends in a slash and the path must not double it: ".../pad/" for month 2 of
    // 2024 gives ".../pad/2024_MES_02/UG_1".
    EXPECT_EQ(pad.ctx.CaminhoTXT, saida.path() + QStringLiteral("/pad/2024_MES_02/UG_1"));
    EXPECT_EQ(pad.ctx.sDtIni, QStringLiteral("01.02.2024"));
    // The period is the reference month alone, and 2024 is a leap year, hence day 29.
    EXPECT_EQ(pad.ctx.sDtFim, QStringLiteral("29.02.2024"));
    EXPECT_EQ(pad.ctx.Mes_Inicio, 2);
    EXPECT_EQ(pad.ctx.CNPJ, QStringLiteral("99999001000159"));
    EXPECT_TRUE(QFileInfo::exists(saida.path() + QStringLiteral("/pad/2024_MES_02/UG_1/EMPENHO.TXT")));

    // Group mode: the member of type 1 reports; the condition covers every member.
    PedidoPAD g = pedidoDemo(saida.path() + QStringLiteral("/outra"), {QStringLiteral("EMPENHO")}, 3, GeraPadPor::Grupo, QStringLiteral("1"));
    // The request names no MGS folder, so the one from the parameter row is used even though the
    // ordinary destination was given.
    g.mgs = {QStringLiteral("EMPENHO")};
    // chamados still holds the February call, so the three names expected below are one from that
    // run and two from this one.
    ASSERT_EQ(pad.GerarArquivos(g), ResultadoPAD::Sucesso);
    EXPECT_EQ(pad.ctx.CaminhoTXT, saida.path() + QStringLiteral("/outra/2024_MES_03/GRUPO_1"));
    // This path ends in a slash while CaminhoTXT does not; code that appends a file name must
    // allow for the difference.
    EXPECT_EQ(pad.ctx.CaminhoTXTMGS, saida.path() + QStringLiteral("/mgs/2024_MES_03/GRUPO_1/"));
    // The outer parentheses keep the OR terms together when the filter is joined to other
    // conditions with AND.
    EXPECT_EQ(pad.ctx.FILTRO_EMPRESA,
              QStringLiteral("(TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2 OR TABEMPRESA.EMPRESA=3 OR TABEMPRESA.EMPRESA=4)"));
    EXPECT_EQ(pad.ctx.NOMEENTIDADE, QStringLiteral("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES"));
    // The same file in both lists is written twice, into the file-set folder.
    EXPECT_EQ(w.chamados, QStringList({QStringLiteral("EMPENHO"), QStringLiteral("EMPENHO"), QStringLiteral("EMPENHO")}));
    EXPECT_TRUE(vazia(pad.ctx.CaminhoTXTMGS));
}

// TCE_4111 is refused while journal entries lack their sequence number, and accepted once the
// months up to the reference month are numbered.
TEST(ChecagensPAD, SequenciaContabilLiberaOTCE4111)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    QTemporaryDir saida;
    EscritoresTeste w;
    // The request names TCE_4111 alone, but CADASTRO and LEIAME are expected to run after it, so
    // they need writers too.
    for (const char *n : {"TCE_4111", "CADASTRO", "LEIAME"}) w.adiciona(QString::fromLatin1(n));
    TdmPAD pad(*dm);
    w.instala(pad);
    pad.CarregaParametros();
    const PedidoPAD p = pedidoDemo(saida.path(), {QStringLiteral("TCE_4111")}, 3);

    // The demo journal has February and March without accounting sequence.
    EXPECT_EQ(pad.GerarArquivos(p), ResultadoPAD::Recusado);
    EXPECT_EQ(textos(b.dito), QStringList{kSequencia});
    // True means that entries without a number remain, not that the check passed.
    EXPECT_TRUE(pad.CHECA_SEQ_SAGRES());

    // Both months are numbered, for entity 1 only; the group request at the end depends on the
    // other members being left as they were.
    for (int mes : {2, 3}) ASSERT_TRUE(TNumContabil(*dm).Confirmar({GeraPadPor::Entidade, QStringLiteral("1"), mes}).feito);
    b.dito.itens.clear();
    ASSERT_EQ(pad.GerarArquivos(p), ResultadoPAD::Sucesso) << qPrintable(textos(b.dito).join(u'\n'));
    // chamados was not cleared after the refusal, so exactly three names also shows that the
    // refused run called no writer.
    EXPECT_EQ(w.chamados, QStringList({QStringLiteral("TCE_4111"), QStringLiteral("CADASTRO"), QStringLiteral("LEIAME")}));
    EXPECT_EQ(pad.gerados.size(), 3);
    EXPECT_TRUE(pad.gerados.last().endsWith(QStringLiteral("/UG_1/LEIAME.TXT")));

    // Another entity of the group still has entries without number: the group is refused.
    b.dito.itens.clear();
    EXPECT_EQ(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("TCE_4111")}, 3, GeraPadPor::Grupo, QStringLiteral("1"))),
              ResultadoPAD::Recusado);
    EXPECT_EQ(textos(b.dito), QStringList{kSequencia});
}

// Two invoices on one liquidation block the generation, but only from the month of that
// liquidation on.
TEST(ChecagensPAD, LiquidacaoComMaisDeUmaNota)
{
    BancoTeste b;
    b.executa(QStringLiteral("DELETE FROM NOTA")); // only this fixture's invoices
    b.executa(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO) VALUES ('9901', '9901')"));
    b.executa(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (99001, 'FORNECEDOR')"));
    b.executa(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, EXTRA) VALUES (99001, 1, '9901', '9901', 'N')"));
    b.executa(QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODIF) VALUES (99001, 9977, 99001, '2024-03-02', 100, 99001)"));
    // The date 5 March decides the test: month 2 ends before it and succeeds, month 3 includes it
    // and is refused.
    b.executa(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (99001, 1, '2024-03-05', 100)"));
    b.executa(QStringLiteral("INSERT INTO NOTA (PKEMP, NUMSUB, NOTA) VALUES (99001, 1, '10')"));
    b.executa(QStringLiteral("INSERT INTO NOTA (PKEMP, NUMSUB, NOTA) VALUES (99001, 1, '11')"));
    auto dm = b.abreTdm();
    QTemporaryDir saida;
    EscritoresTeste w;
    w.adiciona(QStringLiteral("EMPENHO"));
    TdmPAD pad(*dm);
    w.instala(pad);
    pad.CarregaParametros();

    // Up to February the liquidation does not exist yet.
    EXPECT_EQ(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("EMPENHO")}, 2)), ResultadoPAD::Sucesso);
    b.dito.itens.clear();
    EXPECT_EQ(pad.GerarArquivos(pedidoDemo(saida.path(), {QStringLiteral("EMPENHO")}, 3)), ResultadoPAD::Recusado);
    EXPECT_TRUE(b.dito.itens.isEmpty()); // the memo only
    // Guards the two at() calls below, which need both entries to exist.
    ASSERT_GE(pad.memoErros.size(), 2);
    // The message shows the commitment number NEMPG, 9977, and not the key PKEMP, 99001.
    EXPECT_EQ(pad.memoErros.at(0), QStringLiteral("ERRO: Empenho/Liquidação: 9977/1 com mais de uma nota informada."));
    EXPECT_EQ(pad.memoErros.at(1), QString());
}

// The prior-year folder matters only when the tables have no data for the entity, so the same
// request passes, fails and passes again as tables and folder change.
TEST(ChecagensPAD, PastaDoAnoAnterior)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    QTemporaryDir saida;
    EscritoresTeste w;
    w.adiciona(QStringLiteral("BRUB_ANT"));
    TdmPAD pad(*dm);
    w.instala(pad);
    pad.CarregaParametros();
    PedidoPAD p = pedidoDemo(saida.path() + QStringLiteral("/pad"), {QStringLiteral("BRUB_ANT")});
    p.pastaAnterior = saida.path() + QStringLiteral("/nao_existe/");

    // The prior-year tables hold the entity's data: the folder is not needed.
    b.executa(QStringLiteral("INSERT INTO VOLMA_BREC_ANT (TIPO, CODENTGRP, CODRECEITA) VALUES ('E', 1, '99')"));
    EXPECT_EQ(pad.GerarArquivos(p), ResultadoPAD::Sucesso) << qPrintable(pad.memoErros.join(u'\n'));
    EXPECT_EQ(w.chamados, QStringList{QStringLiteral("BRUB_ANT")});

    // From files: the folder must exist.
    w.chamados.clear();
    b.dito.itens.clear();
    for (const char *t : {"VOLMA_BREC_ANT", "VOLMA_REC_ANT", "VOLMA_BVER_ANT", "VOLMA_BVMOVANT"})
        b.executa(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The slash at the end of pastaAnterior is gone from the expected text.
    EXPECT_EQ(pad.GerarArquivos(p), ResultadoPAD::Recusado);
    // No blank between the folder and the text, as the message has always been.
    EXPECT_EQ(textos(b.dito), QStringList{QStringLiteral("Diretório ") + saida.path() + QStringLiteral("/nao_existenão encontrado ou inacessível!")});
    EXPECT_TRUE(w.chamados.isEmpty());
    // No prior-year file is put here: the check asks only that the folder exists.
    p.pastaAnterior = saida.path();
    b.dito.itens.clear();
    EXPECT_EQ(pad.GerarArquivos(p), ResultadoPAD::Sucesso);
    // The folder was given without a final slash and the context must hold it with one.
    EXPECT_EQ(pad.ctx.CaminhoTXTAnt, saida.path() + u'/');
}
