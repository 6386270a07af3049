#pragma once
// Reports of "volma-cli relatorio NOME": each report module registers its names in its own
// command file with a static RegistroRelatorio, saying which options it takes.
#include "modelo.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class Tdm;

namespace Cli {

// The options of the relatorio command as typed (validated: dates are real dates).
struct PedidoRelatorio {
    QString entidade;   // --entidade
    QDate de, ate;      // --de, --ate (null when not given)
    QString mes;        // --mes
    QString filtro;     // --filtro
};

using GeraRelatorio = std::function<rel::Relatorio(Tdm &, const PedidoRelatorio &)>;

struct Relatorio {
    QString nome;
    QString descricao;
    QStringList opcoes;   // of "entidade", "de", "ate", "mes", "filtro": any other given is refused
    GeraRelatorio gera;
};

struct RegistroRelatorio {
    RegistroRelatorio(const QString &nome, const QString &descricao, const QStringList &opcoes, GeraRelatorio gera);
};

const QList<Relatorio> &relatorios();

} // namespace Cli
