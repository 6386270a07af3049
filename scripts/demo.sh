#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo databases when missing and starts the program on them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
DEMO=${DEMO_DIR:-$PWD/demo}
if [ ! -f "$DEMO/BRUM.INI" ]; then
  QT_QPA_PLATFORM=offscreen build/src/cli/volma-cli demo --destino "$DEMO"
fi
QT_QPA_PLATFORM=offscreen build/src/cli/volma-cli --config "$DEMO" versao
