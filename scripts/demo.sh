#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo databases when missing and starts the
# desktop program on them. Without a display it runs the headless start-up check instead and
# saves a picture of the main window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
DEMO=${DEMO_DIR:-$PWD/demo}
if [ ! -f "$DEMO/BRUM.INI" ]; then
  QT_QPA_PLATFORM=offscreen "$BUILD_DIR/src/cli/volma-cli" demo --destino "$DEMO"
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/src/app/volma" --config "$DEMO" "$@"
fi
echo "Nenhuma tela disponível (DISPLAY vazio): o programa de janelas não pode ser aberto aqui." >&2
echo "Verificação da inicialização sem tela:" >&2
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/src/cli/volma-cli" --config "$DEMO" versao
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/src/app/volma" --config "$DEMO" --captura "$DEMO/janela-principal.png"
echo "Imagem da janela principal: $DEMO/janela-principal.png" >&2
