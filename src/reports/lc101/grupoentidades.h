#pragma once
// The groups of entities the fiscal-responsibility annexes print: all of them, the executive
// (every entity that is neither the council nor the pension fund), the legislative (type 2),
// the pension fund (type 8) or one managing unit.
#include <QString>

class Conexao;

namespace lc101 {

enum class GrupoEntidades { Consolidado, Executivo, Legislativo, RPPS, UnidadeGestora };

// Entity types with a meaning of their own everywhere.
inline constexpr int TipoLegislativo = 2;
inline constexpr int TipoRPPS = 8;

// "Consolidado", "Poder Executivo", "Poder Legislativo", "RPPS", "Unidade Gestora".
QString nomeEscolha(GrupoEntidades g);

// The condition that keeps the group's rows, on the entity column `coluna` ("EMPRESA",
// "E.EMPRESA"...); empty for the consolidated choice. `unidade` is the managing unit's code.
// Throws ErroApp when `coluna` is not a plain column name (it is pasted into the statement).
QString condicaoGrupo(GrupoEntidades g, const QString &coluna, int unidade = 0);

// The name the header prints: the client's CLNT1 for the consolidated and executive choices,
// otherwise the NOME of the group's (or unit's) entity; empty when there is none.
QString nomeGrupo(Conexao &c, GrupoEntidades g, int unidade = 0);

} // namespace lc101
