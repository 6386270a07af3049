// The accounting-data export window over the demo municipality: the lists from the file
// registry, the period, a run off the window's thread with its problems listed, printed and
// saved, a cancelled run that leaves the previous set, the court mapping tabs saved whole or
// not at all, and the prior-year buttons.
#include "abamapeamento.h"
#include "apoio.h"
#include "bancoteste.h"
#include "campos.h"
#include "configuracao.h"
#include "demo.h"
#include "execucaopad.h"
#include "frmgeraarquivotxt.h"
#include "inicializacao.h"
#include "inifile.h"
#include "interacaogui.h"
#include "janelas.h"
#include "principal.h"
#include "tdm.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The export window over a municipality of its own; the program's end is only counted.
struct Exportacao {
    explicit Exportacao(bool comPasta = true, const QString &pastaDemo = {})
    {
        if (pastaDemo.isEmpty()) {
            banco = std::make_unique<BancoTeste>();
            dm = banco->abreTdm();
        } else {
            m_pasta = pastaDemo;
            configuracao().carregar(pastaDemo);
            defineInteracao(&dito);
            dm = std::make_unique<Tdm>(pastaDemo);
            dm->inicializa();
        }
        SemeiaParametros(*dm);
        destino = pasta() + QStringLiteral("/saida");
        if (comPasta)
            dm->conexao().executa(QStringLiteral("UPDATE VOLMA_PARAM SET PATH_ARQUIVO_EXEC_UG = ?, PATH_ARQUIVO_MGS_UG = ? WHERE TIPO = 'C'"),
                                  {destino, destino + QStringLiteral("/mgs")});
        defineEncerramento([this] { ++encerrou; });
        abre();
    }
    ~Exportacao()
    {
        janela.reset();
        defineEncerramento({});
        if (!banco) defineInteracao(nullptr);
    }
    void abre()
    {
        janela = std::make_unique<TfrmGeraArquivoTXT>(*dm);
        janela->show();
        (void)QTest::qWaitForWindowExposed(janela.get());
    }
    InteracaoGravada &ditos() { return banco ? banco->dito : dito; }
    QString pasta() const { return banco ? banco->pasta() : m_pasta; }
    QString ultimaMensagem() { return ditos().itens.isEmpty() ? QString() : ditos().itens.last().texto; }
    bool disse(const QString &t)
    {
        for (const auto &i : ditos().itens)
            if (i.texto == t) return true;
        return false;
    }
    void entidade(const QString &codigo)
    {
        janela->campoEmpresa()->edEmpresa()->setText(codigo);
        janela->campoEmpresa()->sair();
    }
    void marcaSo(const QStringList &entradas)
    {
        QListWidget *l = janela->lstPAD();
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->flags() & Qt::ItemIsUserCheckable)
                l->item(i)->setCheckState(entradas.contains(l->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    }
    // Clicks "Gerar Arquivos" and waits for the window to be idle again.
    void gera()
    {
        QSignalSpy fim(janela.get(), &TfrmGeraArquivoTXT::execucaoTerminada);
        QTest::mouseClick(janela->btnGerar(), Qt::LeftButton);
        if (fim.isEmpty()) {
            ASSERT_TRUE(fim.wait(120000)) << "a geração não terminou";
        }
    }
    QString conjunto() const { return destino + QStringLiteral("/2024_MES_03/UG_1"); }

    std::unique_ptr<BancoTeste> banco;
    InteracaoGravada dito;
    QString m_pasta;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TfrmGeraArquivoTXT> janela;
    QString destino;
    int encerrou = 0;
};
}

TEST(TfrmGeraArquivoTXT, ListasDoRegistroPeriodoModosEPreferencias)
{
    {
        // No default folder: nothing checked and the user is told where to set it.
        Exportacao e(false);
        EXPECT_TRUE(e.disse(QStringLiteral("Atenção.! Caminho padrão para geração dos arquivos, não foi definido \rAcesse Menu "
                                           "Principal\\Configuração\\Parâmetros")));
        for (int i = 0; i < e.janela->lstPAD()->count(); ++i) EXPECT_NE(e.janela->lstPAD()->item(i)->checkState(), Qt::Checked);
    }
    Exportacao e;
    TfrmGeraArquivoTXT &j = *e.janela;
    EXPECT_EQ(j.findChild<QLabel *>(QStringLiteral("lblTitulo"))->text(), QStringLiteral("          S I A P C .::: 2024 :::. "));
    // The lists are the registry's: every entry in its order; only those with a writer can be checked.
    ASSERT_EQ(j.lstPAD()->count(), TdmPAD::ListaPAD().size());
    ASSERT_EQ(j.lstMGS()->count(), TdmPAD::ListaMGS().size());
    for (int i = 0; i < j.lstPAD()->count(); ++i) {
        const EntradaPAD &entrada = TdmPAD::ListaPAD()[i];
        QListWidgetItem *it = j.lstPAD()->item(i);
        EXPECT_EQ(it->text(), entrada.nome);
        EXPECT_EQ(bool(it->flags() & Qt::ItemIsUserCheckable), entrada.disponivel()) << qPrintable(entrada.nome);
        EXPECT_EQ(it->checkState() == Qt::Checked, entrada.disponivel()) << qPrintable(entrada.nome);
    }
    EXPECT_EQ(j.edPasta()->text(), e.destino);

    // The MGS box tells its notice and leaves only the MGS entries checked; the PAD box undoes it.
    e.ditos().itens.clear();
    QTest::mouseClick(j.chkTodosMGS(), Qt::LeftButton);
    EXPECT_TRUE(e.ultimaMensagem().startsWith(QStringLiteral("A partir de 2024 os arquivos do MGS são os mesmos do PAD.")));
    EXPECT_FALSE(j.chkTodosPAD()->isChecked());
    for (int i = 0; i < j.lstPAD()->count(); ++i) EXPECT_NE(j.lstPAD()->item(i)->checkState(), Qt::Checked);
    int mgsMarcados = 0;
    for (int i = 0; i < j.lstMGS()->count(); ++i) mgsMarcados += j.lstMGS()->item(i)->checkState() == Qt::Checked;
    EXPECT_GT(mgsMarcados, 0);
    QTest::mouseClick(j.chkTodosPAD(), Qt::LeftButton);
    EXPECT_FALSE(j.chkTodosMGS()->isChecked());
    for (int i = 0; i < j.lstMGS()->count(); ++i) EXPECT_EQ(j.lstMGS()->item(i)->checkState(), Qt::Unchecked);

    // A mode change with no month leaves the period as it was; February of a leap year ends on the 29th.
    j.cbGerarPor()->setCurrentIndex(1);
    EXPECT_EQ(j.edDe()->text(), QStringLiteral("00/00/0000"));
    EXPECT_TRUE(j.campoGrupo()->isVisible());
    EXPECT_FALSE(j.campoEmpresa()->isVisible());
    j.cbMes()->setCurrentIndex(1);
    EXPECT_EQ(j.edDe()->text(), QStringLiteral("01/02/2024"));
    EXPECT_EQ(j.edAte()->text(), QStringLiteral("29/02/2024"));
    j.edDe()->setText(QStringLiteral("10/02/2024"));
    j.cbGerarPor()->setCurrentIndex(0); // the mode change applies the month again
    EXPECT_EQ(j.edDe()->text(), QStringLiteral("01/02/2024"));

    // The prior-year folder and the mode are kept for the next opening.
    j.cbGerarPor()->setCurrentIndex(1);
    j.edCaminhoAnt()->setText(QStringLiteral("/dados/2023/"));
    j.close();
    TIniFile ini(TfrmGeraArquivoTXT::arquivoIni());
    EXPECT_EQ(ini.readString(QStringLiteral("VOLMA"), QStringLiteral("CAMINHO_ANT")), QStringLiteral("/dados/2023/"));
    EXPECT_EQ(ini.readString(QStringLiteral("VOLMA"), QStringLiteral("GERAPADPOR")), QStringLiteral("GRUPO DE ENTIDADE"));
    e.abre();
    EXPECT_EQ(e.janela->edCaminhoAnt()->text(), QStringLiteral("/dados/2023/"));
    EXPECT_EQ(e.janela->cbGerarPor()->currentText(), QStringLiteral("GRUPO DE ENTIDADE"));
    EXPECT_TRUE(e.janela->campoGrupo()->isVisible());
    e.janela->cbGerarPor()->setCurrentIndex(0);
    e.janela->close();
}

TEST(TfrmGeraArquivoTXT, GeraListaOsProblemasImprimeESalva)
{
    Exportacao e;
    TfrmGeraArquivoTXT &j = *e.janela;

    // A start without month is refused: its message, the memo on the "Erros" tab, nothing written.
    e.entidade(QStringLiteral("1"));
    e.marcaSo({QStringLiteral("ORGAO")});
    e.gera();
    EXPECT_EQ(j.ultimoResultado(), ResultadoPAD::Recusado);
    EXPECT_TRUE(e.disse(QStringLiteral("Informe o Mês de Referência !")));
    EXPECT_EQ(j.abas()->tabText(j.abas()->currentIndex()), QStringLiteral("Erros"));
    EXPECT_TRUE(j.memoErros()->toPlainText().contains(QStringLiteral("Informe o Mês de Referência")));
    EXPECT_FALSE(QFileInfo::exists(e.conjunto()));
    EXPECT_TRUE(j.btnGerar()->isEnabled());

    // March, four files: written off the window's thread, the wait window following each file.
    j.cbMes()->setCurrentIndex(2);
    e.marcaSo({QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDAC"), QStringLiteral("ORGAO"), QStringLiteral("FUNCAO")});
    int sinaisDeRegistros = 0;
    QStringList linhasAguarde;
    QObject contexto;
    QObject::connect(&j, &TfrmGeraArquivoTXT::execucaoIniciada, &contexto, [&](ExecucaoPAD *x) {
        QObject::connect(x, &ExecucaoPAD::progressoArquivo, &contexto, [&](int, int) { ++sinaisDeRegistros; });
        QObject::connect(x, &ExecucaoPAD::aguarde, &contexto, [&](const QString &t) { linhasAguarde << t; });
    });
    e.gera();
    EXPECT_EQ(j.ultimoResultado(), ResultadoPAD::ComErros);
    EXPECT_EQ(e.encerrou, 0); // problems keep the program open
    EXPECT_TRUE(e.disse(QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")));
    EXPECT_EQ(linhasAguarde, (QStringList{QStringLiteral("Gerando arquivo: EMPENHO.TXT..."), QStringLiteral("Gerando arquivo: LIQUIDAC.TXT..."),
                                          QStringLiteral("Gerando arquivo: ORGAO.TXT..."), QStringLiteral("Gerando arquivo: FUNCAO.TXT...")}));
    EXPECT_GT(sinaisDeRegistros, 0);
    for (const char *f : {"EMPENHO", "LIQUIDAC", "ORGAO", "FUNCAO"})
        EXPECT_TRUE(QFileInfo::exists(e.conjunto() + QStringLiteral("/%1.TXT").arg(QLatin1String(f)))) << f;
    ASSERT_EQ(j.lstStatus()->count(), 4);
    EXPECT_EQ(j.lstStatus()->item(2)->text(), QStringLiteral("ORGAO.TXT - Gerado com Sucesso"));
    EXPECT_FALSE(j.btnCancelar()->isEnabled());
    EXPECT_TRUE(j.btnGerar()->isEnabled());

    // The problems: a sortable table of type, record, problem and where to fix it.
    EXPECT_EQ(j.abas()->tabText(j.abas()->currentIndex()), QStringLiteral("Erros"));
    QAbstractItemModel *m = j.grdErros()->model();
    ASSERT_GE(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Tipo"));
    bool liquidacao = false;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == u"LIQUIDACAO") {
            liquidacao = true;
            EXPECT_EQ(m->index(r, 1).data().toString(), QStringLiteral("Empenho: 2 Liquidação:2"));
            EXPECT_EQ(m->index(r, 2).data().toString(), QStringLiteral("Liquidação sem série da nota informada"));
            EXPECT_TRUE(m->index(r, 3).data().toString().startsWith(QStringLiteral("Para correção acesse CONTAS >> Despesa >> Liquidação.")));
        }
    EXPECT_TRUE(liquidacao);
    EXPECT_TRUE(j.memoErros()->toPlainText().contains(QStringLiteral("TIPO: LIQUIDACAO")));
    j.grdErros()->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    for (int r = 1; r < m->rowCount(); ++r)
        EXPECT_GE(m->index(r - 1, 0).data().toString().compare(m->index(r, 0).data().toString(), Qt::CaseInsensitive), 0);

    // "Salvar": PDF and spreadsheet, in the order shown, under a name that tells entity and period.
    for (const QString &ext : {QStringLiteral("pdf"), QStringLiteral("xlsx")}) {
        quandoModal([&](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(d, nullptr);
            if (ext == u"xlsx") d->selectNameFilter(QStringLiteral("Planilha (*.xlsx)"));
            d->setDirectory(e.pasta());
            static_cast<QDialog *>(d)->accept();
        });
        e.ditos().itens.clear();
        QTest::mouseClick(j.btnSalvarErros(), Qt::LeftButton);
        const QString gravado = e.ultimaMensagem().section(u'"', 1, 1);
        EXPECT_EQ(QFileInfo(gravado).fileName(),
                  QStringLiteral("Erros SIAPC Entidade 1 - PREFEITURA MUNICIPAL DE TRÊS ÁRVORES 01-03-2024 a 31-03-2024.") + ext);
        const QByteArray dados = le(gravado);
        ASSERT_FALSE(dados.isEmpty()) << qPrintable(e.ultimaMensagem());
        EXPECT_TRUE(dados.startsWith(ext == u"pdf" ? QByteArray("%PDF") : QByteArray("PK"))) << qPrintable(ext);
    }
    // "Imprimir": the preview of the report engine.
    QString tituloPrevia;
    quandoModal([&](QWidget *w) {
        tituloPrevia = w->windowTitle();
        static_cast<QDialog *>(w)->reject();
    });
    QTest::mouseClick(j.btnImprimirErros(), Qt::LeftButton);
    EXPECT_TRUE(tituloPrevia.contains(QStringLiteral("RELATORIO DE ERROS"))) << qPrintable(tituloPrevia);

    // Files without problems: the success message, and the program ends.
    e.ditos().itens.clear();
    e.marcaSo({QStringLiteral("ORGAO"), QStringLiteral("FUNCAO")});
    e.gera();
    EXPECT_EQ(j.ultimoResultado(), ResultadoPAD::Sucesso);
    EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Arquivos Gerados Com Sucesso!"));
    EXPECT_EQ(e.encerrou, 1);
}

TEST(TfrmGeraArquivoTXT, CancelarNaEscala100DeixaOConjuntoAnterior)
{
    QTemporaryDir dir;
    CriaDemo(dir.path(), 2024, 100);
    Exportacao e(true, dir.path());
    TfrmGeraArquivoTXT &j = *e.janela;
    e.entidade(QStringLiteral("1"));
    j.cbMes()->setCurrentIndex(2);
    const QStringList arquivos{QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDAC"), QStringLiteral("PAGAMENT")};
    e.marcaSo(arquivos);
    e.gera();
    ASSERT_EQ(j.ultimoResultado(), ResultadoPAD::ComErros);
    QMap<QString, QByteArray> anterior;
    for (const QString &a : arquivos) anterior.insert(a, le(e.conjunto() + u'/' + a + QStringLiteral(".TXT")));
    ASSERT_GT(anterior.value(QStringLiteral("EMPENHO")).count('\n'), 500);

    // The data change, so that a finished run would write other files.
    e.dm->conexao().executa(QStringLiteral("UPDATE DESPES SET PRODU = 'HISTÓRICO ALTERADO' WHERE PRODU IS NOT NULL"));

    // "Cancelar" as soon as the first records are counted: the run stops there, between records.
    int sinaisDepois = 0;
    bool cancelado = false;
    QObject contexto;
    QObject::connect(&j, &TfrmGeraArquivoTXT::execucaoIniciada, &contexto, [&](ExecucaoPAD *x) {
        // The run waits for this answer, so the click lands at a known record.
        QObject::connect(x, &ExecucaoPAD::progressoArquivo, &contexto, [&](int, int) {
            if (cancelado) {
                ++sinaisDepois;
                return;
            }
            EXPECT_TRUE(j.btnCancelar()->isEnabled());
            QTest::mouseClick(j.btnCancelar(), Qt::LeftButton);
            cancelado = true;
        }, Qt::BlockingQueuedConnection);
    });
    e.ditos().itens.clear();
    e.gera();
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(sinaisDepois, 0);
    EXPECT_EQ(j.ultimoResultado(), ResultadoPAD::Cancelado);
    EXPECT_TRUE(e.ultimaMensagem().startsWith(QStringLiteral("Operação Cancelada pelo Usuário!\rNenhum arquivo da pasta")));
    for (const QString &a : arquivos) EXPECT_EQ(le(e.conjunto() + u'/' + a + QStringLiteral(".TXT")), anterior.value(a)) << qPrintable(a);
    EXPECT_TRUE(QDir(e.conjunto()).entryList({QStringLiteral(".volma-geracao-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_EQ(e.encerrou, 0);
    EXPECT_TRUE(j.btnGerar()->isEnabled());
    EXPECT_FALSE(j.btnCancelar()->isEnabled());

    // A second run after the cancelled one starts afresh and writes the changed data.
    QObject::disconnect(&j, nullptr, &contexto, nullptr);
    e.gera();
    EXPECT_EQ(j.ultimoResultado(), ResultadoPAD::ComErros);
    EXPECT_NE(le(e.conjunto() + QStringLiteral("/EMPENHO.TXT")), anterior.value(QStringLiteral("EMPENHO")));
    EXPECT_TRUE(le(e.conjunto() + QStringLiteral("/EMPENHO.TXT")).contains("ALTERADO"));
}

TEST(TfrmGeraArquivoTXT, FecharDuranteAGeracaoPergunta)
{
    Exportacao e;
    TfrmGeraArquivoTXT &j = *e.janela;
    e.entidade(QStringLiteral("1"));
    j.cbMes()->setCurrentIndex(2);
    e.marcaSo({QStringLiteral("EMPENHO"), QStringLiteral("ORGAO")});
    bool recusou = false;
    QObject contexto;
    QObject::connect(&j, &TfrmGeraArquivoTXT::execucaoIniciada, &contexto, [&](ExecucaoPAD *x) {
        QObject::connect(x, &ExecucaoPAD::aguarde, &contexto, [&](const QString &) {
            if (recusou) return;
            recusou = true;
            // "No": the window stays and the run goes on.
            e.ditos().respostas = {false};
            EXPECT_FALSE(j.close());
            EXPECT_TRUE(j.isVisible());
            EXPECT_TRUE(j.executando());
        }, Qt::BlockingQueuedConnection);
    });
    e.gera();
    EXPECT_TRUE(recusou);
    EXPECT_TRUE(e.disse(QStringLiteral("A geração dos arquivos está em andamento.\rDeseja interrompê-la e fechar a janela?")));
    EXPECT_EQ(j.ultimoResultado(), ResultadoPAD::Sucesso);
    EXPECT_TRUE(QFileInfo::exists(e.conjunto() + QStringLiteral("/ORGAO.TXT")));

    // "Yes": the run stops and the window closes; nothing is left running.
    e.ditos().respostas = {true};
    QTest::mouseClick(j.btnGerar(), Qt::LeftButton);
    EXPECT_TRUE(j.close());
    EXPECT_FALSE(j.executando());
    EXPECT_EQ(j.execucao(), nullptr);
}

TEST(TfrmGeraArquivoTXT, TabelasDoTribunalGravamTudoOuNada)
{
    Exportacao e;
    TfrmGeraArquivoTXT &j = *e.janela;
    AbaMapeamento *orgao = j.abaMapeamento(QStringLiteral("VOLMA_ORGAO"));
    ASSERT_NE(orgao, nullptr);
    EXPECT_FALSE(j.abas()->isTabVisible(j.abas()->indexOf(orgao)));
    // Without an entity every tab action asks for one.
    orgao->incluir();
    EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Informe a Entidade Contábil!"));
    EXPECT_FALSE(orgao->emEdicao());

    e.entidade(QStringLiteral("1"));
    EXPECT_TRUE(j.abas()->isTabVisible(j.abas()->indexOf(orgao)));
    const int antes = orgao->linhas();
    EXPECT_EQ(antes, e.banco->escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_ORGAO WHERE ORGTIPO = 'E' AND ORGCODENTGRP = 1")).toInt());
    auto conta = [&](const QString &where) {
        return e.banco->escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_ORGAO WHERE ORGTIPO = 'E' AND ORGCODENTGRP = 1 AND ") + where).toInt();
    };
    auto ed = [&](const QString &col) { return qobject_cast<QLineEdit *>(orgao->campo(col)); };

    // A new row: the year comes filled; a year of three digits and an empty name are refused.
    QTest::mouseClick(orgao->btnIncluir(), Qt::LeftButton);
    ASSERT_TRUE(orgao->emEdicao());
    EXPECT_EQ(ed(QStringLiteral("ORGANO"))->text(), QStringLiteral("2024"));
    EXPECT_FALSE(orgao->btnIncluir()->isEnabled());
    ed(QStringLiteral("ORGANO"))->setText(QStringLiteral("201"));
    ed(QStringLiteral("ORGCOD"))->setText(QStringLiteral("09"));
    e.ditos().itens.clear();
    QTest::mouseClick(orgao->btnConfirmar(), Qt::LeftButton);
    ASSERT_EQ(e.ditos().itens.size(), 2);
    EXPECT_EQ(e.ditos().itens[0].texto, QStringLiteral("Informe o ano com 4 dígitos !"));
    EXPECT_EQ(e.ditos().itens[1].texto, QStringLiteral("Informe o nome do orgão  !"));
    EXPECT_TRUE(orgao->emEdicao());
    EXPECT_EQ(conta(QStringLiteral("ORGCOD = '09'")), 0);

    // "Gerar Arquivos" refuses while a row is being edited.
    QTest::mouseClick(j.btnGerar(), Qt::LeftButton);
    EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Existe(m) cadastro(s) auxiliar(es) em edição, verifique"));
    EXPECT_FALSE(j.executando());

    ed(QStringLiteral("ORGANO"))->setText(QStringLiteral("2024"));
    ed(QStringLiteral("ORGNOME"))->setFocus();
    QTest::keyClicks(ed(QStringLiteral("ORGNOME")), QStringLiteral("secretaria de turismo"));
    EXPECT_EQ(ed(QStringLiteral("ORGNOME"))->text(), QStringLiteral("SECRETARIA DE TURISMO"));
    QTest::mouseClick(orgao->btnConfirmar(), Qt::LeftButton);
    EXPECT_FALSE(orgao->emEdicao());
    EXPECT_EQ(orgao->linhas(), antes + 1);
    EXPECT_EQ(conta(QStringLiteral("ORGCOD = '09' AND ORGANO = 2024 AND ORGNOME = 'SECRETARIA DE TURISMO' AND ORGTIPO = 'E' AND ORGCODENTGRP = 1")), 1);

    // Changing the new row's code to one the entity already has fails as a whole: nothing saved.
    QTest::keyClick(orgao->grade(), Qt::Key_Return); // the current row is the one just saved
    ASSERT_TRUE(orgao->emEdicao());
    EXPECT_EQ(ed(QStringLiteral("ORGCOD"))->text(), QStringLiteral("09"));
    ed(QStringLiteral("ORGCOD"))->setText(QStringLiteral("01"));
    ed(QStringLiteral("ORGNOME"))->setText(QStringLiteral("OUTRO NOME"));
    QTest::mouseClick(orgao->btnConfirmar(), Qt::LeftButton);
    EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Erro ao Gravar o Regitro!!!"));
    EXPECT_EQ(e.ditos().itens.last().tipo, TipoMensagem::Erro);
    EXPECT_TRUE(orgao->emEdicao());
    EXPECT_EQ(conta(QStringLiteral("ORGNOME = 'OUTRO NOME'")), 0);
    EXPECT_EQ(conta(QStringLiteral("ORGCOD = '09' AND ORGNOME = 'SECRETARIA DE TURISMO'")), 1);
    // Fixed, it is saved; "Cancelar" abandons what was typed.
    ed(QStringLiteral("ORGCOD"))->setText(QStringLiteral("10"));
    QTest::mouseClick(orgao->btnConfirmar(), Qt::LeftButton);
    EXPECT_FALSE(orgao->emEdicao());
    EXPECT_EQ(conta(QStringLiteral("ORGCOD = '10' AND ORGNOME = 'OUTRO NOME'")), 1);
    EXPECT_EQ(conta(QStringLiteral("ORGCOD = '09'")), 0);
    QTest::mouseClick(orgao->btnAlterar(), Qt::LeftButton);
    ed(QStringLiteral("ORGNOME"))->setText(QStringLiteral("ABANDONADO"));
    QTest::mouseClick(orgao->btnCancelar(), Qt::LeftButton);
    EXPECT_FALSE(orgao->emEdicao());
    EXPECT_EQ(conta(QStringLiteral("ORGNOME = 'ABANDONADO'")), 0);

    // Delete asks; "No" keeps the row, "Yes" removes it.
    e.ditos().respostas = {false};
    QTest::keyClick(orgao->grade(), Qt::Key_Delete);
    EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Deseja Realmente Excluir o registro selecionado ?"));
    EXPECT_EQ(e.ditos().itens.last().titulo, QStringLiteral("VOL-MA"));
    EXPECT_EQ(conta(QStringLiteral("ORGCOD = '10'")), 1);
    e.ditos().respostas = {true};
    QTest::mouseClick(orgao->btnExcluir(), Qt::LeftButton);
    EXPECT_EQ(conta(QStringLiteral("ORGCOD = '10'")), 0);
    EXPECT_EQ(orgao->linhas(), antes);

    // A budget unit stored with identifier "12" shows "12 - Outras" and confirms as it is;
    // a CNPJ with wrong check digits is refused.
    AbaMapeamento *uni = j.abaMapeamento(QStringLiteral("VOLMA_UNIORCAM"));
    ASSERT_NE(uni, nullptr);
    int linha12 = -1;
    for (int r = 0; r < uni->linhas(); ++r)
        if (uni->grade()->model()->index(r, 3).data().toString() == u"12") linha12 = r;
    ASSERT_GE(linha12, 0);
    uni->grade()->selectRow(linha12);
    uni->alterar();
    EXPECT_EQ(qobject_cast<QComboBox *>(uni->campo(QStringLiteral("UNIINDENT")))->currentText(), QStringLiteral("12 - Outras"));
    qobject_cast<QLineEdit *>(uni->campo(QStringLiteral("UNICNPJ")))->setText(QStringLiteral("99999001000158"));
    QTest::mouseClick(uni->btnConfirmar(), Qt::LeftButton);
    EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("CNPJ Inválido !!!"));
    EXPECT_TRUE(uni->emEdicao());
    qobject_cast<QLineEdit *>(uni->campo(QStringLiteral("UNICNPJ")))->setText(QStringLiteral("99999001000159"));
    QTest::mouseClick(uni->btnConfirmar(), Qt::LeftButton);
    EXPECT_FALSE(uni->emEdicao());
    EXPECT_EQ(e.banco->escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_UNIORCAM WHERE UNIINDENT = '12' AND UNITIPO = 'E' AND UNICODENTGRP = 1")).toInt(), 1);
}

TEST(TfrmGeraArquivoTXT, OperacoesDoAnoAnteriorSoComSuasJanelas)
{
    // The builder's window not registered: "Arquivo BVMOVANT.TXT" still exports, "Criar Arquivo" is off.
    const QString classe = TfrmGeraArquivoTXT::operacoesAnoAnterior()[2].second;
    const bool havia = bool(Janelas::fabrica(classe));
    Janelas::Fabrica anterior = Janelas::fabrica(classe);
    Janelas::remove(classe);
    {
        Exportacao e;
        for (const auto &[botao, janela] : TfrmGeraArquivoTXT::operacoesAnoAnterior()) {
            QPushButton *b = e.janela->botaoAnoAnterior(botao);
            ASSERT_NE(b, nullptr) << qPrintable(botao);
            EXPECT_TRUE(b->isEnabled()) << qPrintable(botao);
        }
        QTest::keyClick(e.janela.get(), Qt::Key_F7);
        bool criarLigado = true;
        quandoModal([&](QWidget *w) {
            for (QPushButton *x : w->findChildren<QPushButton *>())
                if (x->text() == u"&Criar Arquivo") criarLigado = x->isEnabled();
            clicaBotao(w, QStringLiteral("Cancelar"));
        });
        QTest::mouseClick(e.janela->botaoAnoAnterior(TfrmGeraArquivoTXT::operacoesAnoAnterior()[2].first), Qt::LeftButton);
        EXPECT_FALSE(criarLigado);
    }
    // Registered: "Criar Arquivo" opens the window over the export window, which tells what it works on.
    QString visto;
    Janelas::registra(classe, [&](Tdm &, QWidget *pai) {
        visto = pai->property("TipoEntidade").toString() + pai->property("CodGrpEnt").toString();
        return new QDialog(pai);
    });
    {
        Exportacao e;
        QPushButton *b = e.janela->botaoAnoAnterior(TfrmGeraArquivoTXT::operacoesAnoAnterior()[2].first);
        QTest::keyClick(e.janela.get(), Qt::Key_F7);
        QString titulo;
        auto criar = [&](QWidget *w) {
            titulo = w->windowTitle();
            quandoModal([](QWidget *d) { static_cast<QDialog *>(d)->reject(); }, w);
            clicaBotao(w, QStringLiteral("Criar Arquivo"));
        };
        quandoModal(criar);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(titulo, QStringLiteral("Escolha a Opção : Arquivo BVMOVANT.TXT"));
        EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Informe a Entidade Contábil!"));
        EXPECT_TRUE(visto.isEmpty());
        e.entidade(QStringLiteral("1"));
        quandoModal(criar);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(visto, QStringLiteral("E1"));

        // "Exportar Arquivo : 2024": the exercise's own movements into December's folder of the set.
        quandoModal([](QWidget *w) { clicaBotao(w, QStringLiteral("Exportar Arquivo : 2024")); });
        QTest::mouseClick(b, Qt::LeftButton);
        const QString arquivo = e.destino + QStringLiteral("/2024_MES_12/UG_1/BVMOVANT_2024.TXT");
        EXPECT_TRUE(QFile::exists(arquivo));
        EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Arquivo : %1, gerado com sucesso!").arg(QDir::toNativeSeparators(arquivo)));
    }
    if (havia) Janelas::registra(classe, anterior);
    else Janelas::remove(classe);
}

namespace {
// The previous exercise's court files of the city hall, written by its own database.
QString arquivosDoAnoAnterior(BancoTeste &b, const QString &destino, const QStringList &arquivos)
{
    b.escreveIni(QStringLiteral("Ano"), QStringLiteral("2023"));
    {
        Tdm dm(b.pasta());
        dm.inicializa();
        TdmPAD pad(dm);
        pad.CarregaParametros();
        PedidoPAD p;
        p.codigo = QStringLiteral("1");
        p.mes = 12;
        p.pad = arquivos;
        p.pastaDestino = destino;
        pad.GerarArquivos(p);
    }
    b.escreveIni(QStringLiteral("Ano"), QStringLiteral("2024"));
    return destino + QStringLiteral("/2023_MES_12/UG_1");
}

int linhasAnt(BancoTeste &b, const char *tabela)
{
    return b.escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TIPO = 'E' AND CODENTGRP = 1").arg(QLatin1String(tabela))).toInt();
}
}

// The prior-year controls: hidden at the opening in the new way, shown by F7 and hidden by F8;
// the import of the previous exercise's files and of the register files, and the clearing, each
// after a question whose No changes nothing; a bad file is refused whole.
TEST(TfrmGeraArquivoTXT, AnoAnteriorImportadoELimpoPelaJanela)
{
    Exportacao e;
    BancoTeste &b = *e.banco;
    e.dm->conexao().executa(QStringLiteral("UPDATE VOLMA_PARAM SET FORMA_IMPORTA_ARQAUX = 'N' WHERE TIPO = 'C'"));
    e.abre();
    TfrmGeraArquivoTXT &j = *e.janela;
    QPushButton *auxiliares = j.botaoAnoAnterior(QStringLiteral("btnArqAuxAnt"));
    QPushButton *anoAnterior = j.botaoAnoAnterior(QStringLiteral("btnCarregarArquivoAnoAnt"));
    QPushButton *limpar = j.botaoAnoAnterior(QStringLiteral("btnExcluiRegAnt"));
    EXPECT_TRUE(auxiliares->isHidden());
    EXPECT_TRUE(anoAnterior->isHidden());
    EXPECT_TRUE(j.gbQtdeAnt()->isHidden());
    EXPECT_TRUE(j.gbArqAnt()->isHidden());

    e.entidade(QStringLiteral("1"));
    QTest::keyClick(&j, Qt::Key_F7);
    EXPECT_FALSE(anoAnterior->isHidden());
    EXPECT_FALSE(j.gbArqAnt()->isHidden());
    EXPECT_EQ(j.gbQtdeAnt()->title(), QStringLiteral("Arquivos principais do exercício anterior : 2023"));
    const int brec = linhasAnt(b, "VOLMA_BREC_ANT");
    ASSERT_GT(brec, 0);
    EXPECT_EQ(j.qtdeAnt()[0]->text(), QStringLiteral("BREC_ANT - %1 Registro(s)").arg(brec));

    QTemporaryDir d;
    const QString pasta = arquivosDoAnoAnterior(b, d.path(), {QStringLiteral("BAL_REC"), QStringLiteral("RECEITA"), QStringLiteral("ORGAO")});
    ASSERT_TRUE(QFile::exists(pasta + QStringLiteral("/BAL_REC.TXT")));
    j.edCaminhoAnt()->setText(pasta + u'/');
    e.marcaSo({QStringLiteral("BREC_ANT"), QStringLiteral("REC_ANT"), QStringLiteral("ORGAO")});

    // No: nothing is touched.
    b.executa(QStringLiteral("DELETE FROM VOLMA_REC_ANT WHERE TIPO = 'E' AND CODENTGRP = 1"));
    e.ditos().respostas = {false};
    QTest::mouseClick(anoAnterior, Qt::LeftButton);
    ASSERT_GE(e.ditos().itens.size(), 2);
    const QString pergunta = e.ditos().itens[e.ditos().itens.size() - 2].texto;
    EXPECT_TRUE(pergunta.startsWith(QStringLiteral("Confirma importar os arquivos do ano anterior \r\rBREC_ANT.TXT \rREC_ANT.TXT  \r"))) << qPrintable(pergunta);
    EXPECT_TRUE(pergunta.endsWith(QStringLiteral("para a entidade = 1 - ") + j.campoEmpresa()->lblNome()->text().trimmed() + QStringLiteral(" ? ")))
        << qPrintable(pergunta);
    EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Operação cancelada pelo usuário"));
    EXPECT_EQ(linhasAnt(b, "VOLMA_BREC_ANT"), brec);
    EXPECT_EQ(linhasAnt(b, "VOLMA_REC_ANT"), 0);

    // Yes: both files replace the city hall's rows and the counts follow.
    e.ditos().respostas = {true};
    QTest::mouseClick(anoAnterior, Qt::LeftButton);
    EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Arquivos do ano anterior importados com sucesso!"));
    const int rec = linhasAnt(b, "VOLMA_REC_ANT");
    EXPECT_GT(rec, 0);
    EXPECT_EQ(j.qtdeAnt()[1]->text(), QStringLiteral("REC_ANT - %1 Registro(s)").arg(rec));

    // A line cut short: the file is refused whole, its table keeps its rows.
    QFile f(pasta + QStringLiteral("/RECEITA.TXT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> linhas = f.readAll().split('\n');
    f.close();
    ASSERT_GT(linhas.size(), 3);
    linhas[1] = linhas[1].left(40) + '\r';
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(linhas.join('\n'));
    f.close();
    b.executa(QStringLiteral("UPDATE VOLMA_REC_ANT SET RECREALJANPERANT = 123.45 WHERE TIPO = 'E' AND CODENTGRP = 1"));
    e.ditos().respostas = {true};
    QTest::mouseClick(anoAnterior, Qt::LeftButton);
    EXPECT_TRUE(e.ultimaMensagem().startsWith(QStringLiteral("Arquivo RECEITA.TXT recusado, nada foi gravado em VOLMA_REC_ANT:\rRECEITA.TXT, linha 2")))
        << qPrintable(e.ultimaMensagem());
    EXPECT_EQ(b.escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_REC_ANT WHERE TIPO = 'E' AND CODENTGRP = 1 AND RECREALJANPERANT = 123.45")).toInt(), rec);
    EXPECT_TRUE(j.memoErros()->toPlainText().contains(QStringLiteral("RECEITA.TXT, linha 2"))) << qPrintable(j.memoErros()->toPlainText());

    // The register files: rows missing for the city hall are added.
    b.executa(QStringLiteral("DELETE FROM VOLMA_ORGAO WHERE ORGTIPO = 'E' AND ORGCODENTGRP = 1"));
    e.ditos().respostas = {true};
    QTest::mouseClick(auxiliares, Qt::LeftButton);
    EXPECT_TRUE(e.ditos().itens[e.ditos().itens.size() - 2].texto.startsWith(QStringLiteral("Confirma importar os arquivos auxiliares \r\rFUNCAO.TXT   \r")));
    EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Arquivos auxiliares carregados com sucesso!")) << qPrintable(e.ultimaMensagem());
    EXPECT_GT(b.escalar(QStringLiteral("SELECT COUNT(*) FROM VOLMA_ORGAO WHERE ORGTIPO = 'E' AND ORGCODENTGRP = 1")).toInt(), 0);

    // The clearing: No keeps, Yes empties the five tables of the city hall.
    e.ditos().respostas = {false};
    QTest::mouseClick(limpar, Qt::LeftButton);
    EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Operação cancelada pelo usuário"));
    EXPECT_EQ(linhasAnt(b, "VOLMA_REC_ANT"), rec);
    e.ditos().respostas = {true};
    QTest::mouseClick(limpar, Qt::LeftButton);
    EXPECT_EQ(e.ultimaMensagem(), QStringLiteral("Arquivos auxiliares do ano anterior excluidos com sucesso!"));
    for (const char *t : {"VOLMA_BREC_ANT", "VOLMA_REC_ANT", "VOLMA_BRUB_ANT", "VOLMA_BVER_ANT", "VOLMA_BVMOVANT"}) EXPECT_EQ(linhasAnt(b, t), 0) << t;
    for (QLabel *l : j.qtdeAnt()) EXPECT_TRUE(l->text().endsWith(QStringLiteral(" - 0 Registro(s)"))) << qPrintable(l->text());

    // The wait window of the operations took the focus; the user is back on this one.
    QApplication::setActiveWindow(&j);
    QTest::keyClick(&j, Qt::Key_F8);
    EXPECT_TRUE(anoAnterior->isHidden());
    EXPECT_TRUE(j.gbQtdeAnt()->isHidden());
}

TEST(TfrmGeraArquivoTXT, AbertaPeloBotaoDoSiapcComoJanelaDeTrabalho)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    SemeiaParametros(*dm);
    TFrmPrincipalRS principal(*dm);
    principal.show();
    QPushButton *botao = principal.botao(QStringLiteral("btnGerarSiapc"));
    ASSERT_NE(botao, nullptr);
    EXPECT_TRUE(botao->isEnabled());
    principal.barra()->alterna(0);
    QTest::mouseClick(botao, Qt::LeftButton);
    ASSERT_NE(principal.janelaFilha(), nullptr);
    EXPECT_NE(qobject_cast<TfrmGeraArquivoTXT *>(principal.janelaFilha()->widget()), nullptr);
    // Esc closes the work window only.
    QTest::keyClick(principal.janelaFilha(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(principal.mdi()->subWindowList().isEmpty());
    EXPECT_TRUE(principal.isVisible());
}

