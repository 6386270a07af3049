// The problem report of the procurement export, laid out with the shared report frame.
#include "cabecalho.h"
#include "conexao.h"
#include "tdm.h"
#include "tdmlicitacon.h"
#include <QSqlQuery>

using namespace rel;

// Prints memoErros, which TEM_ERRO fills with refusals and GERA_LICITACON with validation entries,
// one table row per line. The heading names the entity of the client row, not the ones in
// ctx.empresas.
Relatorio TdmLicitacon::ImprimirErro()
{
    Conexao &c = m_dm.conexao();
    m_dm.abreCliente();
    const int empresa = m_dm.qrCliente().value(QStringLiteral("EMPRESA")).toInt();

    DadosCabecalho d;
    d.titulo = QStringLiteral("RELAÇÃO DE PROBLEMAS ENCONTRADOS");
    d.entidade = Retorna_Entidade(QStringLiteral("NOME"), empresa, 1);
    d.complemento << Retorna_Entidade(QStringLiteral("ENDERECO"), empresa, 1) << Retorna_Entidade(QStringLiteral("CNPJ"), empresa, 1)
                  << QStringLiteral("Exercício: ") + m_dm.Mexer;
    // The crest is set only when the first LOGO row has MOSTRA equal to S; with no row or another
    // value d.brasao stays as it was constructed.
    QSqlQuery q = c.executa(QStringLiteral("SELECT FIRST 1 LOGO, MOSTRA FROM LOGO ORDER BY RDB$DB_KEY"));
    if (proxima(q) && texto(q.value(1)).trimmed() == u"S") d.brasao = QImage::fromData(q.value(0).toByteArray());

    Relatorio r;
    r.titulo = d.titulo;
    r.cabecalhoPagina = cabecalhoPadrao(d, r.layout);
    const double largura = r.layout.larguraUtil();
    Secao s;
    s.dados = Tabela({QStringLiteral("TEXTO")});
    // problema() puts an empty string after each message as a separator; such lines enter the
    // table as a single space.
    for (const QString &l : memoErros) s.dados.adiciona({Valor(l.isEmpty() ? QStringLiteral(" ") : l)});
    s.cabecalho = Banda(6, {Elemento::rotulo({0, 1, largura, 4.5}, QStringLiteral("Erro:")).negrito()});
    s.detalhe = Banda(4, {Elemento::campo({0, 0, largura, 4}, QStringLiteral("TEXTO")).quebrando()});
    r.secoes << s;
    r.rodapePagina = Banda(5, {Elemento::traco(QLineF(0, 0.5, largura, 0.5)), Elemento::pagina({0, 1, largura, 4})});
    return r;
}
