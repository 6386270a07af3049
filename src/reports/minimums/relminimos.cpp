/*
 * Resolves a report request against the open database and turns SQL statements into in-memory
 * tables and totals. resolvePedido settles the year, entity, period, client data and logo in a
 * ContextoAnexo, whose periodo and cabecalho then supply the page header without touching the
 * database again. carregaTabela runs a statement against a column list, and somaColuna or
 * valorUnico gives single figures. A bad request or a missing column stops the work with ErroApp,
 * while a period outside the exercise year only raises a warning.
 */
#include "relminimos.h"
#include "interacao.h"
#include "conexao.h"
#include "erros.h"
#include "tdm.h"
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace minimos {

std::optional<DadosEntidade> buscaEntidade(Conexao &c, int codigo)
{
    QSqlQuery q = c.executa(QStringLiteral("SELECT NOME, CGC, ENDERECO FROM TABEMPRESA WHERE EMPRESA = ?"), {codigo});
    if (!proxima(q)) return std::nullopt;
    return DadosEntidade{texto(q.value(0)).trimmed(), texto(q.value(1)).trimmed(), texto(q.value(2)).trimmed()};
}

QString ContextoAnexo::periodo() const
{
    const QString f = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("Período de %1 a %2").arg(dtIni.toString(f), dtFim.toString(f));
}

// The choice between entity and client rests on the entity code alone. An entity without a tax
// number or address simply loses that line; the client's data never fills the gap.
rel::DadosCabecalho ContextoAnexo::cabecalho(const QString &titulo) const
{
    const bool ent = !entidade.isEmpty();
    const QString cgc = ent ? cgcEnt : cgcCliente;
    const QString endereco = ent ? enderecoEnt : enderecoCliente;
    QStringList complemento;
    if (!cgc.isEmpty()) complemento << QStringLiteral("CNPJ: ") + cgc;
    if (!endereco.isEmpty()) complemento << endereco;
    return {titulo, ent ? nomeEnt : nomeCliente, complemento, periodo(), brasao};
}

ContextoAnexo resolvePedido(Tdm &dm, const PedidoAnexo &pedido)
{
    ContextoAnexo ctx;
    Conexao &c = dm.conexao();
    bool ok = false;
    ctx.ano = dm.Mexer.trimmed().toInt(&ok);
    if (!ok || ctx.ano < 1900) throw ErroApp(QStringLiteral("Exercício do cliente inválido: \"%1\".").arg(dm.Mexer));

    const QString codigo = pedido.entidade.trimmed();
    if (!codigo.isEmpty()) {
        // At most nine digits, so the largest code, 999999999, still fits the int that toInt
        // returns.
        static const QRegularExpression numero(QStringLiteral("^\\d{1,9}$"));
        if (!numero.match(codigo).hasMatch())
            throw ErroApp(QStringLiteral("Código de entidade inválido: \"%1\". Informe o número da entidade contábil.").arg(pedido.entidade));
        const auto e = buscaEntidade(c, codigo.toInt());
        if (!e) throw ErroApp(QStringLiteral("Entidade contábil %1 não cadastrada.").arg(codigo.toInt()));
        // Converting through int drops leading zeros: "007" is bound as "7".
        ctx.entidade = QString::number(codigo.toInt());
        ctx.nomeEnt = e->nome;
        ctx.cgcEnt = e->cgc;
        ctx.enderecoEnt = e->endereco;
    }

    // Each end is filled in on its own. In exercise 2024 a request with only the end 31/05/2024
    // runs from 01/01/2024.
    ctx.dtIni = pedido.inicio.isValid() ? pedido.inicio : QDate(ctx.ano, 1, 1);
    ctx.dtFim = pedido.fim.isValid() ? pedido.fim : QDate(ctx.ano, 12, 31);
    // Checked after the defaults are in, so a lone end date in 2023 fails against the default
    // start of 01/01/2024.
    if (ctx.dtIni > ctx.dtFim)
        throw ErroApp(QStringLiteral("A data inicial (%1) é posterior à data final (%2).")
                          .arg(ctx.dtIni.toString(QStringLiteral("dd/MM/yyyy")), ctx.dtFim.toString(QStringLiteral("dd/MM/yyyy"))));

    // The open database holds one exercise: figures of other years are not in it.
    if (ctx.dtIni.year() != ctx.ano || ctx.dtFim.year() != ctx.ano)
        Mensagem(QStringLiteral("O período de %1 a %2 não está dentro do exercício %3 da base de dados aberta: "
                                "os valores de outro ano não estão nesta base e o relatório pode sair incompleto.")
                     .arg(ctx.dtIni.toString(QStringLiteral("dd/MM/yyyy")), ctx.dtFim.toString(QStringLiteral("dd/MM/yyyy")))
                     .arg(ctx.ano),
                 TipoMensagem::Aviso);

    ctx.nomeCliente = dm.Cadcli().CLNT1().trimmed();
    ctx.cgcCliente = dm.Cadcli().CNPJ().trimmed();
    ctx.enderecoCliente = dm.Cadcli().ENDERECO().trimmed();

    QSqlQuery q = c.executa(QStringLiteral("SELECT FIRST 1 LOGO, MOSTRA FROM LOGO ORDER BY RDB$DB_KEY"));
    // Bytes that do not decode as a picture leave the image null, just as a flag other than "S"
    // does.
    if (proxima(q) && texto(q.value(1)).trimmed() == u"S") ctx.brasao = QImage::fromData(q.value(0).toByteArray());
    return ctx;
}

rel::Tabela carregaTabela(Conexao &c, const Consulta &consulta, const QList<ColunaTabela> &colunas)
{
    QStringList nomes;
    for (const ColunaTabela &col : colunas) nomes << col.nome;
    rel::Tabela t(nomes);
    QSqlQuery q = c.executa(consulta.sql, consulta.parametros);
    // Column positions are looked up once, before any row is read, so a missing column is reported
    // even when the statement returns no rows.
    const QSqlRecord rec = q.record();
    QList<int> indices;
    for (const ColunaTabela &col : colunas) {
        const int i = rec.indexOf(col.nome);
        if (i < 0) throw ErroApp(QStringLiteral("Coluna %1 ausente na consulta do relatório.").arg(col.nome));
        indices << i;
    }
    while (proxima(q)) {
        rel::Linha l;
        // Cells follow the order of the requested columns, not that of the statement, which keeps
        // them aligned with the table's names.
        for (int k = 0; k < colunas.size(); ++k) {
            const QVariant v = q.value(indices[k]);
            switch (colunas[k].tipo) {
            case ColunaTabela::Tipo::Moeda: l << rel::Valor(valorMoeda(v, colunas[k].casas)); break;
            case ColunaTabela::Tipo::Inteiro: l << rel::Valor(qint64(v.toLongLong())); break;
            case ColunaTabela::Tipo::Texto: l << rel::Valor(texto(v).trimmed()); break;
            }
        }
        t.adiciona(l);
    }
    return t;
}

// An unknown column gives 0, the same as an empty table, so a zero does not prove that the name
// was right.
Currency somaColuna(const rel::Tabela &t, const QString &coluna)
{
    const int i = t.coluna(coluna);
    Currency s;
    if (i < 0) return s;
    for (int r = 0; r < t.linhas(); ++r) s += t.valor(r, i).moeda();
    return s;
}

Currency valorUnico(Conexao &c, const Consulta &consulta, int casas)
{
    return valorMoeda(c.escalar(consulta.sql, consulta.parametros), casas);
}

// These names must match the statement's output, since carregaTabela throws on an absent one. PERC
// keeps four decimals, so sums of it are not built from amounts already cut to cents.
QList<ColunaTabela> colunasReceita()
{
    using T = ColunaTabela::Tipo;
    return {{QStringLiteral("GRUPO"), T::Inteiro},    {QStringLiteral("TIPO"), T::Inteiro},
            {QStringLiteral("CODRE"), T::Texto},      {QStringLiteral("NOMRE"), T::Texto},
            {QStringLiteral("N2"), T::Texto},         {QStringLiteral("NOME2"), T::Texto},
            {QStringLiteral("FONCODIGO"), T::Texto},  {QStringLiteral("TOTALREC"), T::Moeda, 2},
            {QStringLiteral("PERC"), T::Moeda, 4}};
}

QList<ColunaTabela> colunasDespesa()
{
    using T = ColunaTabela::Tipo;
    return {{QStringLiteral("GRUPO"), T::Inteiro}, {QStringLiteral("FONCODIGO"), T::Texto},
            {QStringLiteral("SUBFUNCAO"), T::Texto}, {QStringLiteral("VALORLIQ"), T::Moeda, 2}};
}

} // namespace minimos
