#include "layoutslc.h"

namespace {
using R = RegraLC;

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
static_assert(contiguo(cPESSOAS));

// The council-members file is always written empty: its layout has no field a writer fills.
constexpr CampoLC cMEMBROCONS[] = {{1, "", R::Vazio}};

constexpr CampoLC cCOMISSAO[] = {
    {1, "NR_COMISSAO"},      {2, "ANO_COMISSAO"},       {3, "TP_COMISSAO"},            {4, "DT_DESIGNACAO"},
    {5, "DT_INICIO_VIGENCIA"}, {6, "DT_FINAL_VIGENCIA"}, {7, "NOME_ARQUIVO_DOCUMENTO"},
};
static_assert(contiguo(cCOMISSAO));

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

constexpr CampoLC cDOTACAO_LIC[] = {
    {1, "NR_LICITACAO"},         {2, "ANO_LICITACAO"},    {3, "CD_TIPO_MODALIDADE"},
    {4, "CD_PROJETO_ATIVIDADE"}, {5, "CD_RECURSO"},       {6, "CD_NATUREZA_DESPESA", R::SoDigitos, 6},
};
static_assert(contiguo(cDOTACAO_LIC));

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

const LayoutLC lPESSOAS{"PESSOAS", cPESSOAS};
const LayoutLC lMEMBROCONS{"MEMBROCONS", cMEMBROCONS};
const LayoutLC lCOMISSAO{"COMISSAO", cCOMISSAO};
const LayoutLC lMEMCOMISSAO{"MEMCOMISSAO", cMEMCOMISSAO};
const LayoutLC lLICITACAO{"LICITACAO", cLICITACAO};
const LayoutLC lLICITANTE{"LICITANTE", cLICITANTE};
const LayoutLC lDOTACAO_LIC{"DOTACAO_LIC", cDOTACAO_LIC};
const LayoutLC lEVENTO_LIC{"EVENTO_LIC", cEVENTO_LIC};
const LayoutLC lDOCUMENTO_LIC{"DOCUMENTO_LIC", cDOCUMENTO_LIC};
}

namespace LayoutsLC {
const LayoutLC &PESSOAS() { return lPESSOAS; }
const LayoutLC &MEMBROCONS() { return lMEMBROCONS; }
const LayoutLC &COMISSAO() { return lCOMISSAO; }
const LayoutLC &MEMCOMISSAO() { return lMEMCOMISSAO; }
const LayoutLC &LICITACAO() { return lLICITACAO; }
const LayoutLC &LICITANTE() { return lLICITANTE; }
const LayoutLC &DOTACAO_LIC() { return lDOTACAO_LIC; }
const LayoutLC &EVENTO_LIC() { return lEVENTO_LIC; }
const LayoutLC &DOCUMENTO_LIC() { return lDOCUMENTO_LIC; }

const LayoutLC *porNome(const QString &arquivo)
{
    for (const LayoutLC *l : {&lPESSOAS, &lMEMBROCONS, &lCOMISSAO, &lMEMCOMISSAO, &lLICITACAO, &lLICITANTE, &lDOTACAO_LIC,
                              &lEVENTO_LIC, &lDOCUMENTO_LIC})
        if (arquivo.compare(QLatin1StringView(l->arquivo.data(), qsizetype(l->arquivo.size())), Qt::CaseInsensitive) == 0) return l;
    return nullptr;
}
}
