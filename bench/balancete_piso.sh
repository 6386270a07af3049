#!/usr/bin/env bash
# The trial balance against its floor: a bare client (isql-fb, output thrown away) fetching once
# the city hall's journal rows, against the whole export of BAL_VER by the command line, on a
# scaled demo (each extra step adds about a thousand journal rows; 1000 gives about a million),
# entity 1, December; with peak memory.
#   bench/balancete_piso.sh [ESCALA] [BUILD_DIR]      (defaults: 1000, build)
set -euo pipefail
cd "$(dirname "$0")/.."
ESCALA=${1:-1000}
BUILD_DIR=${2:-build}
CLI="$BUILD_DIR/src/cli/volma-cli"
[ -x "$CLI" ] || { echo "construa volma-cli em $BUILD_DIR" >&2; exit 2; }
DEMO=$(mktemp -d /tmp/volma-balancete-XXXXXX)
trap '[ -n "${MANTER:-}" ] || rm -rf "$DEMO"' EXIT
"$CLI" demo --destino "$DEMO/d" --escala "$ESCALA" --sem-sequencia >/dev/null
ANO=$(grep -i '^Ano' "$DEMO/d/BRUM.INI" | head -1 | cut -d= -f2 | tr -d '\r ')
BANCO="$DEMO/d/ARQ$ANO/BRUM$ANO.FDB"
echo "SELECT A.UG, A.BALCO, A.DATAE, A.DEBIT, A.CREDI, A.IE, A.ISF, A.FONCODIGO, A.FONRO FROM CONDIA_TCE A WHERE A.UG = 1;" > "$DEMO/piso.sql"
USUARIO=${VOLMA_USUARIO_BANCO:-}
USUARIO=${USUARIO:-DUREZOV8}
mede() { # rótulo comando...
  local rotulo=$1; shift
  /usr/bin/time -f "$rotulo %e s, pico %M KB" -o "$DEMO/tempo" "$@" >/dev/null 2>&1 || true
  cat "$DEMO/tempo"
}
LINHAS=$(echo "SELECT COUNT(*) FROM CONDIA_TCE WHERE UG = 1;" | isql-fb -q -user "$USUARIO" "$BANCO" | tr -dc '0-9')
echo "demo --escala $ESCALA: $LINHAS linhas do diário da entidade 1; dezembro; três rodadas alternadas"
echo "piso: isql-fb buscando uma vez as linhas do diário (saída descartada)"
echo "volma: volma-cli pad --arquivos BAL_VER (início, checagens, escrita, conferência)"
mede aquecimento isql-fb -q -user "$USUARIO" -i "$DEMO/piso.sql" -o /dev/null "$BANCO"
for i in 1 2 3; do
  mede piso isql-fb -q -user "$USUARIO" -i "$DEMO/piso.sql" -o /dev/null "$BANCO"
  mede volma "$CLI" --config "$DEMO/d" pad --entidade 1 --mes 12 --arquivos BAL_VER --destino "$DEMO/saida"
done
