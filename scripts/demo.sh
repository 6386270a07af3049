#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo databases when missing and starts the
# desktop program on them. Without a display it runs the headless start-up check instead,
# saves a picture of the main window and runs the main job on the demo: December's whole set
# of the court's accounting-data files, checked, and the health report as PDF, into demo/saida.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
DEMO=${DEMO_DIR:-$PWD/demo}
CLI="$BUILD_DIR/src/cli/volma-cli"
if [ ! -f "$DEMO/BRUM.INI" ]; then
  QT_QPA_PLATFORM=offscreen "$CLI" demo --destino "$DEMO"
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/src/app/volma" --config "$DEMO" "$@"
fi
export QT_QPA_PLATFORM=offscreen
echo "Nenhuma tela disponível (DISPLAY vazio): o programa de janelas não pode ser aberto aqui." >&2
echo "Verificação da inicialização sem tela:" >&2
"$CLI" --config "$DEMO" versao
"$BUILD_DIR/src/app/volma" --config "$DEMO" --captura "$DEMO/janela-principal.png"
echo "Imagem da janela principal: $DEMO/janela-principal.png" >&2

# The main job, headless: December's whole set of accounting-data files of the city hall (the
# demo's journal is numbered through December), checked as the court's validator would, and the
# health report.
SAIDA="$DEMO/saida"
mkdir -p "$SAIDA"
echo "Gerando os arquivos do SIAPC de dezembro (entidade 1, todos os arquivos)..." >&2
rc=0
"$CLI" --config "$DEMO" pad --entidade 1 --mes 12 --todos --destino "$SAIDA" >"$SAIDA/pad.log" 2>&1 || rc=$?
PASTA=$(ls -d "$SAIDA"/*_MES_12/UG_1 2>/dev/null | head -1 || true)
case "$rc" in
  0) echo "Arquivos gerados em: $PASTA" >&2 ;;
  1) echo "Arquivos gerados, com os problemas do cadastro listados em $SAIDA/pad.log: $PASTA" >&2 ;;
  *) echo "A geração dos arquivos não foi feita (veja $SAIDA/pad.log)." >&2 ;;
esac
if [ -n "$PASTA" ] && [ "$rc" -le 1 ]; then
  "$CLI" verificar "$PASTA" >&2 || echo "A conferência dos arquivos encontrou problemas." >&2
fi
echo "Gerando o relatório da saúde (Anexo III) em PDF..." >&2
if "$CLI" --config "$DEMO" relatorio saude --pdf "$SAIDA/anexo3-saude.pdf"; then
  echo "Relatório da saúde: $SAIDA/anexo3-saude.pdf" >&2
fi
