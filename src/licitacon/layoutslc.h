#pragma once
// The record layouts of the procurement files written in this version, each declared once.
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
// The layout of a file by name (without extension); nullptr when this version has none.
const LayoutLC *porNome(const QString &arquivo);
}
