#!/usr/bin/env bash
# Builds a scaled demo and times the budget execution and revenue writers against one
# aggregate scan of their source tables, with the peak memory of the whole run.
#   bench/pad_bench.sh [ESCALA] [BUILD_DIR]      (defaults: 50, build)
set -euo pipefail
cd "$(dirname "$0")/.."
ESCALA=${1:-50}
BUILD_DIR=${2:-build}
CLI="$BUILD_DIR/src/cli/volma-cli"
BENCH="$BUILD_DIR/bench/pad_escritores_bench"
[ -x "$CLI" ] && [ -x "$BENCH" ] || { echo "construa volma-cli e pad_escritores_bench em $BUILD_DIR" >&2; exit 2; }
DEMO=$(mktemp -d /tmp/volma-bench-XXXXXX)
trap 'rm -rf "$DEMO"' EXIT
echo "demo --escala $ESCALA em $DEMO"
/usr/bin/time -f "criação da demo: %e s" "$CLI" demo --destino "$DEMO/d" --escala "$ESCALA" --sem-sequencia >/dev/null
for alvo in "--entidade 1" "--grupo 1"; do
  echo "== $alvo, dezembro"
  # shellcheck disable=SC2086
  /usr/bin/time -v "$BENCH" "$DEMO/d" --mes 12 $alvo ${INGENUO:+--ingenuo} 2> "$DEMO/time.txt"
  grep -E "Maximum resident set size|Elapsed \(wall clock\)" "$DEMO/time.txt"
done
