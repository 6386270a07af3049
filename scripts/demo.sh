#!/usr/bin/env bash
# Installs what is needed, builds, creates the demo databases when missing and starts the
# desktop program on them. Without a display it runs the headless start-up check instead,
# saves a picture of the main window and runs the main job on the demo: a month of the
# court's accounting-data files and the health report as PDF, into demo/saida.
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

# The main job, headless: January's accounting-data files of the city hall and the health report.
SAIDA="$DEMO/saida"
mkdir -p "$SAIDA"
echo "Gerando os arquivos do SIAPC de janeiro (entidade 1)..." >&2
rc=0
"$CLI" --config "$DEMO" pad --entidade 1 --mes 01 --todos --destino "$SAIDA" >"$SAIDA/pad.log" 2>&1 || rc=$?
if [ "$rc" -eq 2 ]; then
  # Files this version does not write yet are refused by --todos: the ones it writes.
  rc=0
  "$CLI" --config "$DEMO" pad --entidade 1 --mes 01 --arquivos EMPENHO,LIQUIDAC,PAGAMENT,RECEITA,BAL_REC \
    --destino "$SAIDA" >"$SAIDA/pad.log" 2>&1 || rc=$?
fi
case "$rc" in
  0) echo "Arquivos gerados em: $SAIDA/$(ls "$SAIDA" | grep _MES_01 | head -1)" >&2 ;;
  1) echo "Arquivos gerados, com problemas listados em $SAIDA/pad.log: $SAIDA/$(ls "$SAIDA" | grep _MES_01 | head -1)" >&2 ;;
  *) echo "A geração dos arquivos não foi feita (veja $SAIDA/pad.log)." >&2 ;;
esac
echo "Gerando o relatório da saúde (Anexo III) em PDF..." >&2
if "$CLI" --config "$DEMO" relatorio saude --pdf "$SAIDA/anexo3-saude.pdf"; then
  echo "Relatório da saúde: $SAIDA/anexo3-saude.pdf" >&2
fi
