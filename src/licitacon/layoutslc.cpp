/*
 * Holds the field tables of the delivery files and hands them out, either through one function per
 * file or by file name through porNome. Each table is a compile-time array whose order is the
 * order of the fields in a line, and a LayoutLC pairs it with its file name. serializaLC looks up
 * the names in the writer's record and applies the rules, and verificaArquivoLC takes the expected
 * field count from the same table. A name changed here must therefore change in the writer that
 * defines it, or serialization throws. A field with no rule uses Nada, which leaves the shaping of
 * its value to the writer.
 */
#include "layoutslc.h"

namespace {
using R = RegraLC;

// Digitos gives fields 6, 16 and 19 a fixed width: for NR_ENDERECO "123" becomes "00123", and
// "123456" keeps its rightmost five digits, "23456".
constexpr CampoLC cPESSOAS[] = {
    {1, "TP_DOCUMENTO"},
    {2, "NR_DOCUMENTO"},
    {3, "TP_PESSOA"},
    {4, "NM_PESSOA"},
    {5, "", R::Vazio},
    {6, "NR_INSCRICAO_ESTADUAL", R::Digitos, 30},
    {7, "NR_INSCRICAO_MUNICIPAL"},
    {8, "", R::Vazio},
    {9, "", R::Vazio},
    {10, "", R::Vazio},
    {11, "DS_EMAIL"},
    {12, "DS_PAGINA_INTERNET"},
    {13, "SG_UF"},
    {14, "CD_MUNICIPIO_IBGE"},
    {15, "LOGRADOURO"},
    {16, "NR_ENDERECO", R::Digitos, 5},
    {17, "COMPLEMENTO", R::Corta, 150},
    {18, "BAIRRO"},
    {19, "CEP", R::Digitos, 8},
    {20, "TELEFONE"},
};
// The serializer places fields by array order and uses the number only in its error message. This
// check keeps the two in step: a row skipped, repeated or swapped stops the build.
static_assert(contiguo(cPESSOAS));

// The council-members file is always written empty: its layout has no field a writer fills.
constexpr CampoLC cMEMBROCONS[] = {{1, "", R::Vazio}};

// No field has a rule, so the text reaches the line as the writer defined it, apart from
// separators and line breaks turned into blanks.
constexpr CampoLC cCOMISSAO[] = {
    {1, "NR_COMISSAO"},      {2, "ANO_COMISSAO"},       {3, "TP_COMISSAO"},            {4, "DT_DESIGNACAO"},
    {5, "DT_INICIO_VIGENCIA"}, {6, "DT_FINAL_VIGENCIA"}, {7, "NOME_ARQUIVO_DOCUMENTO"},
};
static_assert(contiguo(cCOMISSAO));

// SoDigitos without an n keeps all the digits: "12.345-6" gives "123456". The four Vazio rows at
// the end still count as fields, so each line closes with "||||" and has 14 separators in all.
constexpr CampoLC cMEMCOMISSAO[] = {
    {1, "NR_COMISSAO"},
    {2, "ANO_COMISSAO"},
    {3, "TP_COMISSAO"},
    {4, "TP_DOCUMENTO_MEMBRO"},
    {5, "NR_DOCUMENTO_MEMBRO", R::SoDigitos},
    {6, "DS_CARGO", R::UmaLinha},
    {7, "TP_CARGO"},
    {8, "TP_ATRIBUICAO"},
    {9, "DT_DESIGNACAO"},
    {10, "NR_ATO_DESIGNACAO"},
    {11, "ANO_ATO_DESIGNACAO"},
    {12, "", R::Vazio},
    {13, "", R::Vazio},
    {14, "", R::Vazio},
    {15, "", R::Vazio},
};
static_assert(contiguo(cMEMCOMISSAO));

// For the Fixo rows the name is the text written. "N" can appear in several of them because
// nomesLayoutLC records no name for Fixo; for the same reason a writer that defines "N" is
// refused. VALOR has the Valor rule and shows a zero amount when blank, whereas VL_HOMOLOGADO has
// none and stays empty, so its writer must format it. Field 4 is filled under the name CODCOMISS,
// not the NR_COMISSAO of the tables above.
constexpr CampoLC cLICITACAO[] = {
    {1, "NR_LICITACAO"},
    {2, "ANO_LICITACAO"},
    {3, "CD_TIPO_MODALIDADE"},
    {4, "CODCOMISS"},
    {5, "ANO_COMISSAO"},
    {6, "TIPO"},
    {7, "NR_PROCESSO"},
    {8, "ANO_PROCESSO"},
    {9, "TP_OBJETO"},
    {10, "FASE"},
    {11, "TP_LICITACAO"},
    {12, "TP_NIVEL_JULGAMENTO"},
    {13, "DT_AUTORIZACAO_ADESAO"},
    {14, "TP_CARACTERISTICA_OBJETO"},
    {15, "CLASSE_MODALIDADE"},
    {16, "REGIME_OBRA"},
    {17, "BL_PERMITE_SUBCONTRATACAO"},
    {18, "BENEFICIO_MICRO_EPP"},
    {19, "", R::Vazio},
    {20, "TP_ADESAO"},
    {21, "NR_LICITACAO_ORIGINAL"},
    {22, "ANO_LICITACAO_ORIGINAL"},
    {23, "NR_ATA_REGISTRO_PRECO"},
    {24, "DT_ATA_REGISTRO_PRECO"},
    {25, "PERC_GARANTIA"},
    {26, "", R::Vazio},
    {27, "TP_DISPUTA"},
    {28, "TP_PREQUALIFICACAO"},
    {29, "N", R::Fixo},
    {30, "RESULTADO_GLOBAL"},
    {31, "CNPJ_ORGAO_GERENCIADOR"},
    {32, "NM_ORGAO_GERENCIADOR"},
    {33, "DESCRICAO"},
    {34, "CD_TIPO_FUNDAMENTACAO"},
    {35, "ARTIGO_LEGAL"},
    {36, "INCISO_LEGAL"},
    {37, "LEI"},
    {38, "INICIO_CREDENCIAMENTO"},
    {39, "FIM_CREDENCIAMENTO"},
    {40, "", R::Vazio},
    {41, "", R::Vazio},
    {42, "VALOR", R::Valor, 2},
    {43, "ORCAMENTO_SIGILOSO"},
    {44, "", R::Vazio},
    {45, "N", R::Fixo},
    {46, "DT_ABERTURA"},
    {47, "DTHOM"},
    {48, "DTADJ"},
    {49, "S", R::Fixo},
    {50, "TP_DOCUMENTO_CONTRATADO"},
    {51, "NR_DOCUMENTO_CONTRATADO"},
    {52, "TP_DOCUMENTO_ADJUDICADO"},
    {53, "NR_DOCUMENTO_ADJUDICADO"},
    {54, "VL_HOMOLOGADO"},
    {55, "N", R::Fixo},
    {56, "", R::Vazio},
    {57, "", R::Vazio},
    {58, "", R::Vazio},
    {59, "MULTI_ENTIDADE"},
};
static_assert(contiguo(cLICITACAO));

// Limpa removes the blanks inside the document number as well, while Apara on TP_CONDICAO touches
// only the ends.
constexpr CampoLC cLICITANTE[] = {
    {1, "NR_LICITACAO"},
    {2, "ANO_LICITACAO"},
    {3, "CD_TIPO_MODALIDADE"},
    {4, "TP_DOCUMENTO_LICITANTE"},
    {5, "NR_DOCUMENTO_LICITANTE", R::Limpa},
    {6, "", R::Vazio},
    {7, "", R::Vazio},
    {8, "TP_CONDICAO", R::Apara},
    {9, "RESULTADO_HABILITACAO"},
    {10, "BL_BENEFICIO_MICRO_EPP"},
};
static_assert(contiguo(cLICITANTE));

// Field 6 keeps the first six digits, so "3.3.90.39.00" is written "339039". The field of the same
// name in cDOTACAO_CON has no rule, and its writer must deliver the final form.
constexpr CampoLC cDOTACAO_LIC[] = {
    {1, "NR_LICITACAO"},         {2, "ANO_LICITACAO"},    {3, "CD_TIPO_MODALIDADE"},
    {4, "CD_PROJETO_ATIVIDADE"}, {5, "CD_RECURSO"},       {6, "CD_NATUREZA_DESPESA", R::SoDigitos, 6},
};
static_assert(contiguo(cDOTACAO_LIC));

// Apara in fields 8 and 9 turns a value made only of blanks into an empty field. It leaves inner
// line breaks alone; serializaLC replaces those one by one, so a CR LF pair becomes two blanks.
constexpr CampoLC cEVENTO_LIC[] = {
    {1, "NR_LICITACAO"},
    {2, "ANO_LICITACAO"},
    {3, "CD_TIPO_MODALIDADE"},
    {4, "SQ_EVENTO"},
    {5, "CD_TIPO_FASE"},
    {6, "CD_TIPO_EVENTO"},
    {7, "DT_EVENTO"},
    {8, "TP_VEICULO_PUBLICACAO", R::Apara},
    {9, "DS_PUBLICACAO", R::Apara},
    {10, "TP_DOCUMENTO_AUTOR"},
    {11, "NR_DOCUMENTO_AUTOR"},
    {12, "DT_JULGAMENTO"},
    {13, "TP_RESULTADO"},
    {14, "", R::Vazio},
};
static_assert(contiguo(cEVENTO_LIC));

// NR_DOCUMENTO_LICITANTE has no rule here but is cleaned by Limpa in cLICITANTE. To read the same
// in both files it must be defined already cleaned.
constexpr CampoLC cDOCUMENTO_LIC[] = {
    {1, "NR_LICITACAO"},
    {2, "ANO_LICITACAO"},
    {3, "CD_TIPO_MODALIDADE"},
    {4, "CD_TIPO_DOCUMENTO"},
    {5, "NOME_ARQUIVO_DOCUMENTO"},
    {6, "CD_TIPO_FASE"},
    {7, "SQ_EVENTO"},
    {8, "TP_DOCUMENTO_LICITANTE"},
    {9, "NR_DOCUMENTO_LICITANTE"},
};
static_assert(contiguo(cDOCUMENTO_LIC));

// Lots, items and proposals.
constexpr CampoLC cLOTE[] = {
    {1, "NR_LICITACAO"},      {2, "ANO_LICITACAO"},     {3, "CD_TIPO_MODALIDADE"}, {4, "NR_LOTE"},
    {5, "DS_LOTE", R::UmaLinha}, {6, "VL_ESTIMADO", R::Valor, 2}, {7, "VL_HOMOLOGADO"}, {8, "TP_RESULTADO_LOTE"},
    {9, "TP_DOCUMENTO_VENCEDOR"}, {10, "NR_DOCUMENTO_VENCEDOR"}, {11, "TP_DOCUMENTO_CONTRATADO"}, {12, "NR_DOCUMENTO_CONTRATADO"},
    {13, "TP_BENEFICIO_MICRO_EPP"}, {14, "", R::Vazio}, {15, "", R::Vazio},
};
// In cLOTE, VL_ESTIMADO is written with two decimals even when blank, while VL_HOMOLOGADO passes
// through unchanged and can be left empty by defining it as empty text.
static_assert(contiguo(cLOTE));

// The quantity and the two estimated amounts go through Valor: "2,5" is written "2,50" and a blank
// as zero. The VL_..._HOMOLOGADO and PC_... fields have no rule, so an empty text stays empty.
// Every named field must still be defined, since serializaLC throws for one that was left out.
constexpr CampoLC cITEM[] = {
    {1, "NR_LICITACAO"},
    {2, "ANO_LICITACAO"},
    {3, "CD_TIPO_MODALIDADE"},
    {4, "NR_LOTE"},
    {5, "NR_ITEM"},
    {6, "NR_ITEM_ORIGINAL"},
    {7, "DS_ITEM", R::UmaLinha},
    {8, "QT_ITENS", R::Valor, 2},
    {9, "SG_UNIDADE_MEDIDA"},
    {10, "VL_UNITARIO_ESTIMADO", R::Valor, 2},
    {11, "VL_TOTAL_ESTIMADO", R::Valor, 2},
    {12, "DT_REF_VALOR_ESTIMADO"},
    {13, "PC_BDI_ESTIMADO"},
    {14, "PC_ENCARGOS_SOCIAIS_ESTIMADO"},
    {15, "CD_FONTE_REFERENCIA"},
    {16, "DS_FONTE_REFERENCIA"},
    {17, "TP_RESULTADO_ITEM"},
    {18, "VL_UNITARIO_HOMOLOGADO"},
    {19, "VL_TOTAL_HOMOLOGADO"},
    {20, "PC_BDI_HOMOLOGADO"},
    {21, "PC_ENCARGOS_SOCIAIS_HOMOLOGADO"},
    {22, "TP_ORCAMENTO"},
    {23, "", R::Vazio},
    {24, "", R::Vazio},
    {25, "TP_DOCUMENTO_VENCEDOR"},
    {26, "NR_DOCUMENTO_VENCEDOR"},
    {27, "TP_DOCUMENTO_CONTRATADO"},
    {28, "NR_DOCUMENTO_CONTRATADO"},
    {29, "TP_BENEFICIO_MICRO_EPP"},
    {30, "PC_TX_ESTIMADA"},
    {31, "PC_TX_HOMOLOGADA"},
};
static_assert(contiguo(cITEM));

// Field 7 is the constant "C", which the writer does not define. Of the values, only
// VL_TOTAL_PROPOSTA is formatted here; VL_NOTA_TECNICA appears as given.
constexpr CampoLC cPROPOSTA[] = {
    {1, "NR_LICITACAO"},  {2, "ANO_LICITACAO"},          {3, "CD_TIPO_MODALIDADE"}, {4, "TP_DOCUMENTO_LICITANTE"},
    {5, "NR_DOCUMENTO_LICITANTE", R::Limpa}, {6, "DT_PROPOSTA"}, {7, "C", R::Fixo}, {8, "VL_TOTAL_PROPOSTA", R::Valor, 2},
    {9, "", R::Vazio},    {10, "VL_NOTA_TECNICA"},       {11, "DT_HOMOLOGACAO"},    {12, "", R::Vazio},
};
static_assert(contiguo(cPROPOSTA));

// Unlike cPROPOSTA, this table does not clean the document number. Field 12 is empty but not last:
// without its row, field 13 would move one column to the left.
constexpr CampoLC cLOTE_PROP[] = {
    {1, "NR_LICITACAO"},     {2, "ANO_LICITACAO"},           {3, "CD_TIPO_MODALIDADE"},     {4, "TP_DOCUMENTO_LICITANTE"},
    {5, "NR_DOCUMENTO_LICITANTE"}, {6, "NR_LOTE"},           {7, "PC_BDI"},                 {8, "VL_TOTAL_LOTE", R::Valor, 2},
    {9, "VL_NOTA_TECNICA"},  {10, "DT_HOMOLOGACAO"},         {11, "TP_RESULTADO_PROPOSTA"}, {12, "", R::Vazio},
    {13, "TP_RESULTADO_HABILITACAO"},
};
static_assert(contiguo(cLOTE_PROP));

// No field has a rule, amounts included: VL_UNITARIO and VL_TOTAL_ITEM need their decimals and
// decimal comma from the writer, and a blank stays blank instead of becoming zero.
constexpr CampoLC cITEM_PROP[] = {
    {1, "NR_LICITACAO"},     {2, "ANO_LICITACAO"},  {3, "CD_TIPO_MODALIDADE"},   {4, "TP_DOCUMENTO_LICITANTE"},
    {5, "NR_DOCUMENTO_LICITANTE"}, {6, "NR_LOTE"},  {7, "NR_ITEM"},              {8, "PC_BDI"},
    {9, "PC_TX_ESTIMADA"},   {10, "PC_ENCARGOS_SOCIAIS"}, {11, "VL_UNITARIO"},   {12, "VL_TOTAL_ITEM"},
    {13, "VL_NOTA_TECNICA"}, {14, "DT_HOMOLOGACAO"}, {15, "TP_RESULTADO_PROPOSTA"}, {16, "PC_TX"},
    {17, "TP_RESULTADO_HABILITACAO"},
};
static_assert(contiguo(cITEM_PROP));

// Contracts.
constexpr CampoLC cCONTRATO[] = {
    {1, "NR_LICITACAO"},
    {2, "ANO_LICITACAO"},
    {3, "CD_TIPO_MODALIDADE"},
    {4, "NR_CONTRATO", R::Apara},
    {5, "ANO_CONTRATO", R::Apara},
    {6, "TP_INSTRUMENTO", R::Completa, 1},
    {7, "NR_PROCESSO", R::Apara},
    {8, "ANO_PROCESSO"},
    {9, "TP_DOCUMENTO_CONTRATADO", R::Apara},
    {10, "NR_DOCUMENTO_CONTRATADO", R::Apara},
    {11, "DT_INICIO_VIGENCIA", R::Apara},
    {12, "DT_FINAL_VIGENCIA_PRAZO", R::Apara},
    {13, "VL_CONTRATO", R::Valor, 2},
    {14, "DT_ASSINATURA", R::Apara},
    {15, "BL_GARANTIA", R::Apara},
    {16, "NR_DIAS_PRAZO"},
    {17, "DS_OBJETO", R::UmaLinha},
    {18, "", R::Vazio},
    {19, "N", R::Fixo},
    {20, "DS_JUSTIFICATIVA", R::UmaLinha},
    {21, "CNPJ_CONSORCIO"},
    {22, "CNPJ_ORGAO_GERENCIADOR"},
    {23, "BL_GERA_DESPESA", R::Apara},
    {24, "DS_OBSERVACAO", R::UmaLinha},
};
// In cCONTRATO, as in the other contract tables, TP_INSTRUMENTO is exactly one character: Completa
// with n = 1 cuts longer text and turns an empty value into one blank, so the column is never
// empty. UmaLinha joins the lines of the long texts and then trims them.
static_assert(contiguo(cCONTRATO));

// Field 8 is named CD_RECURSO_ORCAMENTARIO, where cDOTACAO_LIC has CD_RECURSO; defining the other
// table's name makes serializaLC throw.
constexpr CampoLC cDOTACAO_CON[] = {
    {1, "NR_LICITACAO"},          {2, "ANO_LICITACAO"},                {3, "CD_TIPO_MODALIDADE"},
    {4, "NR_CONTRATO", R::Apara}, {5, "ANO_CONTRATO", R::Apara},        {6, "TP_INSTRUMENTO", R::Completa, 1},
    {7, "CD_PROJETO_ATIVIDADE", R::Apara}, {8, "CD_RECURSO_ORCAMENTARIO", R::Apara}, {9, "CD_NATUREZA_DESPESA"},
};
static_assert(contiguo(cDOTACAO_CON));

// NR_CONTRATO and ANO_CONTRATO have no Apara here or in cDOCUMENTO_CON, unlike in the other
// contract tables. Blanks around them would reach the file, so the writer has to trim them.
constexpr CampoLC cEVENTO_CON[] = {
    {1, "NR_LICITACAO"},   {2, "ANO_LICITACAO"},  {3, "CD_TIPO_MODALIDADE"},          {4, "NR_CONTRATO"},
    {5, "ANO_CONTRATO"},   {6, "TP_INSTRUMENTO", R::Completa, 1}, {7, "SQ_EVENTO"},    {8, "CD_TIPO_EVENTO"},
    {9, "DT_EVENTO"},      {10, "TP_VEICULO_PUBLICACAO"}, {11, "DS_PUBLICACAO", R::Apara}, {12, "NR_REGISTRO"},
    {13, "", R::Vazio},    {14, "", R::Vazio},
};
static_assert(contiguo(cEVENTO_CON));

constexpr CampoLC cDOCUMENTO_CON[] = {
    {1, "NR_LICITACAO"}, {2, "ANO_LICITACAO"}, {3, "CD_TIPO_MODALIDADE"}, {4, "NR_CONTRATO"},           {5, "ANO_CONTRATO"},
    {6, "TP_INSTRUMENTO", R::Completa, 1},     {7, "SQ_EVENTO"},          {8, "CD_TIPO_DOCUMENTO"}, {9, "NOME_ARQUIVO_DOCUMENTO"},
};
static_assert(contiguo(cDOCUMENTO_CON));

// A missing final date is defined as empty text and stays empty under Apara. The three Vazio rows
// make each line end in "|||".
constexpr CampoLC cRESPONSAVEL_CON[] = {
    {1, "NR_LICITACAO"},
    {2, "ANO_LICITACAO"},
    {3, "CD_TIPO_MODALIDADE"},
    {4, "NR_CONTRATO", R::Apara},
    {5, "ANO_CONTRATO", R::Apara},
    {6, "TP_INSTRUMENTO", R::Completa, 1},
    {7, "TP_DOCUMENTO_RESPONSAVEL"},
    {8, "NR_DOCUMENTO_RESPONSAVEL", R::Apara},
    {9, "TP_RESPONSAVEL", R::Apara},
    {10, "DT_INICIO_RESP", R::Apara},
    {11, "DT_FINAL_RESP", R::Apara},
    {12, "", R::Vazio},
    {13, "", R::Vazio},
    {14, "", R::Vazio},
};
static_assert(contiguo(cRESPONSAVEL_CON));

// VL_LOTE goes through Valor, so "1500" is written "1500,00" and a blank as zero.
constexpr CampoLC cLOTE_CON[] = {
    {1, "NR_LICITACAO"},          {2, "ANO_LICITACAO"},           {3, "CD_TIPO_MODALIDADE"},
    {4, "NR_CONTRATO", R::Apara}, {5, "ANO_CONTRATO", R::Apara},  {6, "TP_INSTRUMENTO", R::Completa, 1},
    {7, "NR_LOTE"},               {8, "VL_LOTE", R::Valor, 2},
};
static_assert(contiguo(cLOTE_CON));

// Quantity, unit amount and total are formatted independently. Nothing here ties the total to the
// product of the other two; that is up to the writer.
constexpr CampoLC cITEM_CON[] = {
    {1, "NR_LICITACAO"},          {2, "ANO_LICITACAO"},          {3, "CD_TIPO_MODALIDADE"},
    {4, "NR_CONTRATO", R::Apara}, {5, "ANO_CONTRATO", R::Apara}, {6, "TP_INSTRUMENTO", R::Completa, 1},
    {7, "NR_LOTE"},               {8, "NR_ITEM"},                {9, "QT_ITENS", R::Valor, 2},
    {10, "VL_ITEM", R::Valor, 2}, {11, "VL_TOTAL_ITEM", R::Valor, 2}, {12, "PC_BDI"},
    {13, "PC_ENCARGOS_SOCIAIS"},
};
static_assert(contiguo(cITEM_CON));

// The VL_ and PC_ fields have no rule, so a change that has only an increase can leave the
// reduction empty instead of showing a zero amount. DS_JUSTIFICATIVA lacks the UmaLinha it has in
// cCONTRATO: its line breaks still become blanks in serializaLC, but its ends are not trimmed.
constexpr CampoLC cALTERACAO[] = {
    {1, "NR_LICITACAO"},
    {2, "ANO_LICITACAO"},
    {3, "CD_TIPO_MODALIDADE"},
    {4, "NR_CONTRATO", R::Apara},
    {5, "ANO_CONTRATO", R::Apara},
    {6, "TP_INSTRUMENTO", R::Completa, 1},
    {7, "SQ_EVENTO"},
    {8, "CD_TIPO_OPERACAO"},
    {9, "DS_OUTRA_OPERACAO"},
    {10, "NR_DIAS_NOVO_PRAZO"},
    {11, "VL_ACRESCIMO"},
    {12, "VL_REDUCAO"},
    {13, "PC_ACRESCIMO"},
    {14, "PC_REDUCAO"},
    {15, "TP_REGIME_EXECUCAO_NOVO"},
    {16, "TP_FORNECIMENTO_NOVO"},
    {17, "DS_JUSTIFICATIVA"},
    {18, "", R::Vazio},
    {19, "", R::Vazio},
    {20, "", R::Vazio},
    {21, "", R::Vazio},
};
static_assert(contiguo(cALTERACAO));

// The text is the name porNome compares with. `campos` is a view of the array, not a copy, so its
// size follows the table when a row is added.
const LayoutLC lPESSOAS{"PESSOAS", cPESSOAS};
// Its single Vazio field leaves no name to match, so serializaLC refuses any value defined for it.
const LayoutLC lMEMBROCONS{"MEMBROCONS", cMEMBROCONS};
const LayoutLC lCOMISSAO{"COMISSAO", cCOMISSAO};
const LayoutLC lMEMCOMISSAO{"MEMCOMISSAO", cMEMCOMISSAO};
const LayoutLC lLICITACAO{"LICITACAO", cLICITACAO};
const LayoutLC lLICITANTE{"LICITANTE", cLICITANTE};
const LayoutLC lDOTACAO_LIC{"DOTACAO_LIC", cDOTACAO_LIC};
const LayoutLC lEVENTO_LIC{"EVENTO_LIC", cEVENTO_LIC};
const LayoutLC lDOCUMENTO_LIC{"DOCUMENTO_LIC", cDOCUMENTO_LIC};
const LayoutLC lLOTE{"LOTE", cLOTE};
const LayoutLC lITEM{"ITEM", cITEM};
const LayoutLC lPROPOSTA{"PROPOSTA", cPROPOSTA};
const LayoutLC lLOTE_PROP{"LOTE_PROP", cLOTE_PROP};
const LayoutLC lITEM_PROP{"ITEM_PROP", cITEM_PROP};
const LayoutLC lCONTRATO{"CONTRATO", cCONTRATO};
const LayoutLC lDOTACAO_CON{"DOTACAO_CON", cDOTACAO_CON};
const LayoutLC lEVENTO_CON{"EVENTO_CON", cEVENTO_CON};
const LayoutLC lDOCUMENTO_CON{"DOCUMENTO_CON", cDOCUMENTO_CON};
const LayoutLC lRESPONSAVEL_CON{"RESPONSAVEL_CON", cRESPONSAVEL_CON};
const LayoutLC lLOTE_CON{"LOTE_CON", cLOTE_CON};
const LayoutLC lITEM_CON{"ITEM_CON", cITEM_CON};
const LayoutLC lALTERACAO{"ALTERACAO", cALTERACAO};
}

namespace LayoutsLC {
// Each function returns the same object for the whole run, so callers may keep the reference or a
// pointer to it.
const LayoutLC &PESSOAS() { return lPESSOAS; }
const LayoutLC &MEMBROCONS() { return lMEMBROCONS; }
const LayoutLC &COMISSAO() { return lCOMISSAO; }
const LayoutLC &MEMCOMISSAO() { return lMEMCOMISSAO; }
const LayoutLC &LICITACAO() { return lLICITACAO; }
const LayoutLC &LICITANTE() { return lLICITANTE; }
const LayoutLC &DOTACAO_LIC() { return lDOTACAO_LIC; }
const LayoutLC &EVENTO_LIC() { return lEVENTO_LIC; }
const LayoutLC &DOCUMENTO_LIC() { return lDOCUMENTO_LIC; }
const LayoutLC &LOTE() { return lLOTE; }
const LayoutLC &ITEM() { return lITEM; }
const LayoutLC &PROPOSTA() { return lPROPOSTA; }
const LayoutLC &LOTE_PROP() { return lLOTE_PROP; }
const LayoutLC &ITEM_PROP() { return lITEM_PROP; }
const LayoutLC &CONTRATO() { return lCONTRATO; }
const LayoutLC &DOTACAO_CON() { return lDOTACAO_CON; }
const LayoutLC &EVENTO_CON() { return lEVENTO_CON; }
const LayoutLC &DOCUMENTO_CON() { return lDOCUMENTO_CON; }
const LayoutLC &RESPONSAVEL_CON() { return lRESPONSAVEL_CON; }
const LayoutLC &LOTE_CON() { return lLOTE_CON; }
const LayoutLC &ITEM_CON() { return lITEM_CON; }
const LayoutLC &ALTERACAO() { return lALTERACAO; }

// Matches the whole name without regard to case, so "lote" finds LOTE but not LOTE_CON. The result
// is null for an unknown name, and the caller must test it before use.
const LayoutLC *porNome(const QString &arquivo)
{
    // This list is kept by hand: a new layout must be added here as well as given its function, or
    // it cannot be found by name.
    for (const LayoutLC *l : {&lPESSOAS, &lMEMBROCONS, &lCOMISSAO, &lMEMCOMISSAO, &lLICITACAO, &lLICITANTE, &lDOTACAO_LIC,
                              &lEVENTO_LIC, &lDOCUMENTO_LIC, &lLOTE, &lITEM, &lPROPOSTA, &lLOTE_PROP, &lITEM_PROP, &lCONTRATO,
                              &lDOTACAO_CON, &lEVENTO_CON, &lDOCUMENTO_CON, &lRESPONSAVEL_CON, &lLOTE_CON, &lITEM_CON, &lALTERACAO})
        if (arquivo.compare(QLatin1StringView(l->arquivo.data(), qsizetype(l->arquivo.size())), Qt::CaseInsensitive) == 0) return l;
    return nullptr;
}
}
