#!/usr/bin/env bash
# The floor of the procurement set (LicitaCon): a bare client (isql-fb, output thrown away)
# fetching once the rows the 22 writers read (tenders, items with their status rows, final
# results, proposals, bidders, awarded quantities, persons, events and documents, contracts with
# their allocations, items, amendments, apostilles and responsible persons, commissions), against
# the whole run of the command line on the same scaled demo, entity 1, up to 31 December; with
# peak memory. Before every round the run's send marks are undone (on both sides, so that both
# pay it and the run always has the whole set to write).
#   bench/licitacon_piso.sh [ESCALA] [BUILD_DIR]      (defaults: 10, build)
#   MANTER=1 keeps the demo and the two commands (piso.sh, volma.sh) in the printed folder.
set -euo pipefail
cd "$(dirname "$0")/.."
ESCALA=${1:-10}
BUILD_DIR=${2:-build}
CLI="$(pwd)/$BUILD_DIR/src/cli/volma-cli"
[ -x "$CLI" ] || { echo "construa volma-cli em $BUILD_DIR" >&2; exit 2; }
DEMO=$(mktemp -d /tmp/volma-piso-lc-XXXXXX)
trap '[ -n "${MANTER:-}" ] && echo "mantido: $DEMO" || rm -rf "$DEMO"' EXIT
"$CLI" demo --destino "$DEMO/d" --escala "$ESCALA" --sem-sequencia >/dev/null
ANO=$(grep -i '^Ano' "$DEMO/d/BRUM.INI" | head -1 | cut -d= -f2 | tr -d '\r ')
BANCO="$DEMO/d/ARQ$ANO/BRUM$ANO.FDB"
FIM="$ANO-12-31"
USUARIO=${VOLMA_USUARIO_BANCO:-}
USUARIO=${USUARIO:-DUREZOV8}
C="(c.EMPRESA = 1 AND c.DATAE <= '$FIM')"

# The marks a run leaves (dated with the end date) undone.
cat > "$DEMO/reabre.sql" <<EOF
UPDATE CADLICITACAO SET ENVIOU_TCE = 'N', DTENVIO_TCE = NULL WHERE DTENVIO_TCE = '$FIM';
UPDATE CADLIC SET ENVIOTCE = NULL, DTENVIO_TCE = NULL WHERE DTENVIO_TCE = '$FIM';
UPDATE CONTRATOS SET ENVIOU_TCE = 'N', DTENVIO_TCE = NULL WHERE DTENVIO_TCE = '$FIM';
COMMIT;
EOF

{
  echo "SELECT c.*, z.* FROM CADLIC c JOIN CADLICITACAO z ON z.NUMLIC = c.NUMLIC WHERE $C;"
  echo "SELECT s.* FROM CADLIC_SESSAO s JOIN CADLIC c ON c.NUMLIC = s.NUMLIC WHERE $C;"
  echo "SELECT i.*, st.*, pe.DISC1, pe.UNID1, pe.TIPOPRO, um.SIGLA_TCE, lo.DESCR FROM CADPROLIC i JOIN CADLIC c ON c.NUMLIC = i.NUMLIC JOIN CADPRO_STATUS st ON st.NUMLIC = i.NUMLIC AND (st.ITEM = i.ITEM OR (st.ITEM IS NULL AND (st.LOTELIC IS NULL OR st.LOTELIC = i.LOTELIC))) LEFT JOIN CADEST pe ON pe.CADPRO = i.CADPRO LEFT JOIN CADUNIMEDIDA um ON um.SIGLA = pe.UNID1 LEFT JOIN CADLOTELIC lo ON lo.NUMLIC = i.NUMLIC AND lo.LOTELIC = i.LOTELIC WHERE $C;"
  echo "SELECT f.* FROM CADPRO_FINAL f JOIN CADLIC c ON c.NUMLIC = f.NUMLIC WHERE $C;"
  echo "SELECT e.*, a.STATUS, a.HABILITADO, a.IDENTIFIC FROM CADPRO_PROPOSTA e JOIN PROLICS a ON a.PK_PROLICS = e.FK_PROLICS JOIN CADLIC c ON c.NUMLIC = e.NUMLIC WHERE $C;"
  echo "SELECT a.* FROM PROLICS a JOIN CADLIC c ON c.NUMLIC = a.NUMLIC WHERE $C;"
  echo "SELECT p.* FROM CADPRO p JOIN CADLIC c ON c.NUMLIC = p.NUMLIC WHERE $C;"
  echo "SELECT p.* FROM CADPRO_PROPOSTA_ITEM p JOIN CADLIC c ON c.NUMLIC = p.NUMLIC WHERE $C;"
  echo "SELECT d.*, v.* FROM CADPROLIC_DETALHE d LEFT JOIN VCADORC v ON v.ID_CADORC = d.ID_CADORC AND v.ITEM = d.ITEMORC JOIN CADLIC c ON c.NUMLIC = d.NUMLIC WHERE $C;"
  echo "SELECT i.FICHA, f.* FROM CADPROLIC i JOIN DESDIS f ON f.FICHA = i.FICHA JOIN CADLIC c ON c.NUMLIC = i.NUMLIC WHERE $C;"
  echo "SELECT co.*, mb.*, lc.* FROM COMISSAO co JOIN MEMBROS mb ON mb.CODCOMISS = co.CODCOMISS JOIN LICITCOMISS lc ON lc.CODCOMISS = co.CODCOMISS;"
  echo "SELECT * FROM DESFOR;"
  echo "SELECT ev.*, d.TITULO, d.VEICPUB, d.DS_PUBLICACAO, d.TPARQDIGITAL, d.ARQDIGITAL FROM VOLMA_EVENTO ev LEFT JOIN VOLMA_DOCUMENTO d ON d.CODEVENTO = ev.CODEVENTO WHERE ev.DT_EVENTO <= '$FIM';"
  echo "SELECT k.*, b.*, z.PROCLIC, z.EMPRESA FROM CONTRATOS k LEFT JOIN DESFOR b ON b.CODIF = k.CODIF LEFT JOIN CADLICITACAO z ON z.NLICITACAO = k.NUMLIC WHERE k.EMPRESA = 1 AND k.DTASSI <= '$FIM';"
  echo "SELECT d.*, f.* FROM CONTRATOS_DOTACAO d JOIN CONTRATOS k ON k.CODIGO = d.CONTRATO LEFT JOIN DESDIS f ON f.FICHA = d.FICHA WHERE k.EMPRESA = 1;"
  echo "SELECT i.* FROM CONTRATOSITEMLICIT i JOIN CONTRATOS k ON k.CODIGO = i.CONTRATO WHERE k.EMPRESA = 1;"
  echo "SELECT a.* FROM CONTRATOSADITAMENTO a JOIN CONTRATOS k ON k.CODIGO = a.CONTRATO WHERE k.EMPRESA = 1;"
  echo "SELECT a.* FROM CONTRATOSAPOSTILAMENTO a JOIN CONTRATOS k ON k.CODIGO = a.CONTRATO WHERE k.EMPRESA = 1;"
  echo "SELECT r.* FROM CONTRATOS_RESPONSAVEL r JOIN CONTRATOS k ON k.CODIGO = r.NUMERO WHERE k.EMPRESA = 1;"
} > "$DEMO/piso.sql"

cat > "$DEMO/piso.sh" <<EOF
#!/bin/sh
isql-fb -q -user "$USUARIO" -i "$DEMO/reabre.sql" "$BANCO" >/dev/null
exec isql-fb -q -user "$USUARIO" -i "$DEMO/piso.sql" -o /dev/null "$BANCO"
EOF
cat > "$DEMO/volma.sh" <<EOF
#!/bin/sh
isql-fb -q -user "$USUARIO" -i "$DEMO/reabre.sql" "$BANCO" >/dev/null
exec "$CLI" --config "$DEMO/d" licitacon --entidade 1 --ate 31/12/$ANO --destino "$DEMO/saida" >/dev/null 2>&1
EOF
chmod +x "$DEMO/piso.sh" "$DEMO/volma.sh"

mede() { # rótulo comando...
  local rotulo=$1; shift
  /usr/bin/time -f "$rotulo %e s, pico %M KB" -o "$DEMO/tempo" "$@" >/dev/null 2>&1 || true
  cat "$DEMO/tempo"
}
echo "demo --escala $ESCALA, entidade 1, até 31/12/$ANO; três rodadas alternadas"
echo "piso: isql-fb buscando uma vez as linhas que os escritores leem (saída descartada)"
echo "volma: volma-cli licitacon (verificação, 22 arquivos, documentos, conferência, marcação)"
mede aquecimento "$DEMO/piso.sh"
for i in 1 2 3; do
  mede piso "$DEMO/piso.sh"
  mede volma "$DEMO/volma.sh"
done
