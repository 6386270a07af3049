#!/usr/bin/env bash
# Times the accounting-sequence numbering (group mode, February then March) and a whole export
# run of the available files on a scaled demo.
#   bench/sequencia_bench.sh [ESCALA] [BUILD_DIR]      (defaults: 50, build)
set -euo pipefail
cd "$(dirname "$0")/.."
ESCALA=${1:-50}
BUILD_DIR=${2:-build}
CLI="$BUILD_DIR/src/cli/volma-cli"
[ -x "$CLI" ] || { echo "construa volma-cli em $BUILD_DIR" >&2; exit 2; }
DEMO=$(mktemp -d /tmp/volma-bench-XXXXXX)
trap 'rm -rf "$DEMO"' EXIT
/usr/bin/time -f "criação da demo (escala $ESCALA): %e s" "$CLI" demo --destino "$DEMO/d" --escala "$ESCALA" --sem-sequencia >/dev/null
for mes in 02 03; do
  /usr/bin/time -f "sequencia --grupo 1 --mes $mes: %e s, %M KB" "$CLI" --config "$DEMO/d" sequencia --grupo 1 --mes "$mes" 2>&1 >/dev/null \
    | grep -v "^\[INFO\]" || true
done
/usr/bin/time -f "pad --grupo 1 --mes 03 (EMPENHO,LIQUIDAC,PAGAMENT,BAL_REC,RECEITA): %e s, %M KB" \
  "$CLI" --config "$DEMO/d" pad --grupo 1 --mes 03 --arquivos EMPENHO,LIQUIDAC,PAGAMENT,BAL_REC,RECEITA --destino "$DEMO/out" 2>&1 >/dev/null \
  | grep -E "^pad " || true
