#!/usr/bin/env bash
# Fuzzes the import's line reader for a bounded time (not part of the test suite):
#   bash tests/fuzz/fuzz.sh [SECONDS]     (default 60)
# Builds the libFuzzer target with clang (package clang) into build-fuzz/, runs it on a copy of
# the corpus and copies every crashing input into tests/fuzz/regressoes/, which the test suite
# replays (test_pad_anteriores, FuzzRegressoes). Exit 0 when nothing crashed, 1 otherwise, 2 when
# clang or libFuzzer is missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
SEGUNDOS=${1:-60}
CXX=${FUZZ_CXX:-clang++}
if ! command -v "$CXX" >/dev/null; then
  echo "clang++ não encontrado: instale o pacote clang (apt-get install clang) para rodar o fuzzer." >&2
  exit 2
fi
OUT=build-fuzz
mkdir -p "$OUT/gerado" "$OUT/corpus" "$OUT/crashes"
# The build's version header, or a stand-in: only the version text of the program uses it.
[ -f "$OUT/gerado/versao.h" ] || printf '#pragma once\n#define VOLMA_VERSAO "fuzz"\n' > "$OUT/gerado/versao.h"
QT_FLAGS=$(pkg-config --cflags --libs Qt6Core)
if [ ! -x "$OUT/fuzz_linha" ] || [ -n "$(find src/pad src/common tests/fuzz -newer "$OUT/fuzz_linha" -name '*.[ch]*' | head -1)" ]; then
  echo "Compilando $OUT/fuzz_linha..."
  # shellcheck disable=SC2086
  "$CXX" -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Isrc/pad -Isrc/common -I"$OUT/gerado" -Itests/fuzz \
    tests/fuzz/fuzz_linha.cpp src/pad/linhaimportacao.cpp src/pad/leiaute.cpp src/pad/formato.cpp \
    src/common/cp1252.cpp src/common/currency.cpp src/common/funcoes.cpp \
    $QT_FLAGS -o "$OUT/fuzz_linha" || { echo "Falha ao compilar com libFuzzer (pacote clang)." >&2; exit 2; }
fi
cp -n tests/fuzz/corpus/* tests/fuzz/regressoes/* "$OUT/corpus/" 2>/dev/null || true
set +e
"$OUT/fuzz_linha" "$OUT/corpus" -max_total_time="$SEGUNDOS" -max_len=4096 -timeout=10 \
  -artifact_prefix="$OUT/crashes/" -print_final_stats=1
rc=$?
set -e
novos=0
for f in "$OUT"/crashes/*; do
  [ -f "$f" ] || continue
  cp "$f" tests/fuzz/regressoes/ && novos=$((novos + 1))
done
if [ $rc -ne 0 ] || [ $novos -gt 0 ]; then
  echo "Entradas que derrubam o leitor guardadas em tests/fuzz/regressoes/ ($novos)." >&2
  exit 1
fi
echo "Nenhuma falha em ${SEGUNDOS}s."
