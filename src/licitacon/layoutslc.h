#pragma once
// The record layouts of the procurement files, each declared once.
#include "formatolc.h"

namespace LayoutsLC {
const LayoutLC &PESSOAS();
const LayoutLC &MEMBROCONS();
const LayoutLC &COMISSAO();
const LayoutLC &MEMCOMISSAO();
const LayoutLC &LICITACAO();
const LayoutLC &LICITANTE();
const LayoutLC &DOTACAO_LIC();
const LayoutLC &EVENTO_LIC();
const LayoutLC &DOCUMENTO_LIC();
const LayoutLC &LOTE();
const LayoutLC &ITEM();
const LayoutLC &PROPOSTA();
const LayoutLC &LOTE_PROP();
const LayoutLC &ITEM_PROP();
const LayoutLC &CONTRATO();
const LayoutLC &DOTACAO_CON();
const LayoutLC &EVENTO_CON();
const LayoutLC &DOCUMENTO_CON();
const LayoutLC &RESPONSAVEL_CON();
const LayoutLC &LOTE_CON();
const LayoutLC &ITEM_CON();
const LayoutLC &ALTERACAO();
// The layout of a file by name (without extension); nullptr when this version has none.
const LayoutLC *porNome(const QString &arquivo);
}
