#pragma once
// Pieces of the start checks shared by the export run and the accounting-sequence numbering,
// and the texts of the data checks that the writers raise as well. The checks themselves are
// TdmPAD's (ValidaGerarPADPor, TEM_ERRO, CHECA_SEQ_SAGRES, ValidaInformacoes; checagens.cpp).
#include "arquivopad.h"
#include <QString>
#include <optional>

class Conexao;

// The entity or group code of a request: a whole number of an existing entity (TABEMPRESA) or
// group (TABEMPGRUPO). Otherwise nullopt and `problema` gets the message to show.
std::optional<int> ValidaCodigoEntidade(Conexao &c, GeraPadPor por, const QString &codigo, QString *problema);

// "Nenhuma Empresa foi Encontrada Nesse Grupo("Consolidado")!"
QString MensagemGrupoSemEmpresas();

// True when the prior-year data of the entity or group ("E"/"G", code) must come from the files
// of the prior-year folder: none of the prior-year tables holds rows for it.
bool AnterioresDeArquivos(Conexao &c, const QString &tipo, int codigo);

// Texts of the data checks (error log), shared with the writers that raise the same check.
namespace ChecagemPAD {
QString erroREC01();
QString solucaoREC01();
QString erroLIC01();
QString solucaoLIC01();
QString erroLanc01();
QString solucaoLanc01();
}
