#pragma once
// What the constitutional-minimum reports share: the request a window (or the command line)
// gathers, its resolution against the database (period, entity, header) and small helpers
// that turn statements into report tables.
#include "anexos.h"
#include "cabecalho.h"
#include "dados.h"
#include <QDate>
#include <QImage>
#include <QString>
#include <optional>

class Conexao;
class Tdm;

namespace minimos {

// What the user chose: an entity code (empty for all entities) and a period. A null date is
// the first (start) or last (end) day of the exercise year.
struct PedidoAnexo {
    QString entidade;
    QDate inicio;
    QDate fim;
};

// The name, tax number and address an entity prints in the header.
struct DadosEntidade {
    QString nome;
    QString cgc;
    QString endereco;
};

// The entity of TABEMPRESA with that code; nullopt when there is none.
std::optional<DadosEntidade> buscaEntidade(Conexao &c, int codigo);

// A request resolved: the period filled in, the entity checked and named.
struct ContextoAnexo {
    QString entidade;          // the code as bound ("" = all entities)
    QDate dtIni, dtFim;
    int ano = 0;               // exercise year (CADCLI.MEXER)
    QString nomeEnt, cgcEnt, enderecoEnt;  // empty when no entity was chosen
    QString nomeCliente, cgcCliente, enderecoCliente;
    QImage brasao;             // the coat of arms; null when the logo row does not show it

    // "Período de 01/01/2024 a 31/12/2024"
    QString periodo() const;
    // The page header data: the chosen entity, or otherwise the client.
    rel::DadosCabecalho cabecalho(const QString &titulo) const;
};

// Resolves a request. Throws ErroApp with a message for the user when the entity code is not
// a whole number or does not exist, or when the period ends before it starts.
ContextoAnexo resolvePedido(Tdm &dm, const PedidoAnexo &pedido);

// One column of a report table read from a statement.
struct ColunaTabela {
    enum class Tipo { Texto, Inteiro, Moeda };
    QString nome;
    Tipo tipo = Tipo::Texto;
    int casas = 2;   // decimals of the database column (Moeda)
};

// Runs a statement and keeps the named columns (money as Currency, rounded to each column's scale).
rel::Tabela carregaTabela(Conexao &c, const Consulta &consulta, const QList<ColunaTabela> &colunas);
// The sum of a money column of a table.
Currency somaColuna(const rel::Tabela &t, const QString &coluna);
// The VALOR of a one-row statement (0 when there is no row or it is null).
Currency valorUnico(Conexao &c, const Consulta &consulta, int casas = 2);

// Columns of the revenue statements (getSQLReceita_Anexos) and of the expense statements
// (GRUPO, FONCODIGO, SUBFUNCAO, VALORLIQ).
QList<ColunaTabela> colunasReceita();
QList<ColunaTabela> colunasDespesa();

} // namespace minimos
