#pragma once
// Reports of "volma-cli relatorio NOME": every report of the catalogue, by its key, with the
// options its row says it takes.
#include "catalogo.h"

namespace Cli {
using PedidoRelatorio = catalogo::Pedido;
} // namespace Cli
