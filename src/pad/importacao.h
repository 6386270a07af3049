#pragma once
// The import of the previous exercise's court files into the program's tables, for an entity
// or a group: the prior-year files (BAL_REC.TXT into VOLMA_BREC_ANT, RECEITA.TXT into
// VOLMA_REC_ANT, EMPENHO/LIQUIDAC/PAGAMENT.TXT into VOLMA_BRUB_ANT, BVER_ENC.TXT into
// VOLMA_BVER_ANT, BVMOVANT_<year>.TXT into VOLMA_BVMOVANT) and the register files (ORGAO.TXT ...
// RUBRICA.TXT into the court mapping tables).
//
// All or nothing per file: every line is read and checked first (its layout, the header's CNPJ
// and year, the trailer's count, repeated keys); one bad line refuses the whole file and nothing
// of it is stored. A good prior-year file replaces the entity's or group's rows of its table in
// one transaction; a good register file adds, in one transaction, the rows whose key is missing
// (rows already there, maybe edited by the user, are kept).
#include "arquivopad.h"
#include "verificacao.h"
#include <QList>
#include <QString>
#include <QStringList>

class Conexao;
class Tdm;

namespace pad {

struct PedidoImportacao {
    GeraPadPor por = GeraPadPor::Entidade;
    QString codigo;        // entity or group code as typed
    QString pasta;         // folder of the previous exercise's files
    QStringList arquivos;  // entries (BREC_ANT ... BVMOVANT, ORGAO ... RUBRICA); empty: the five prior-year ones
};

struct ImportacaoArquivo {
    QString entrada;                  // "BREC_ANT", "ORGAO" ...
    QString tabela;                   // the table it fills
    QStringList fontes;               // files read
    bool gravado = false;             // the table was changed
    bool omitido = false;             // left out: the legislative chamber has no revenue
    int registros = 0;                // rows stored (added, for a register)
    QList<ProblemaArquivo> problemas; // lines refused
    QStringList avisos;               // lines left out without refusing the file (a register code given twice)
    QString mensagem;                 // missing file, header of another entity or year, database error
    bool erroBanco = false;
};

enum class SituacaoImportacao {
    Recusada,   // nothing was read: no entity or group, no folder, an unknown entry
    Concluida,  // every file stored
    ComRecusas, // some file refused (nothing of it stored); the others stored
};

struct ResultadoImportacao {
    SituacaoImportacao situacao = SituacaoImportacao::Recusada;
    QString mensagem; // why it was refused
    QList<ImportacaoArquivo> arquivos;
};

// The entries of the prior-year files and of the register files, in the order they are imported.
QStringList EntradasAnteriores();
QStringList EntradasCadastros();

// Imports for the entity or group of the request. Messages go through Mensagem; the wait line
// names the file being read.
ResultadoImportacao ImportaArquivos(Tdm &dm, const PedidoImportacao &p);

// Rows of the entity or group in VOLMA_BREC_ANT, VOLMA_REC_ANT, VOLMA_BRUB_ANT, VOLMA_BVER_ANT,
// VOLMA_BVMOVANT, VOLMA_FUNCAO, VOLMA_ORGAO, VOLMA_PROGRAMA, VOLMA_PROJATIV, VOLMA_RUBRICA,
// VOLMA_SUBFUNCAO and VOLMA_UNIORCAM, in this order.
QList<int> GetQtdeRegistrosAnt(Conexao &c, const QString &tipo, int codigo);

// Deletes the prior-year rows of the entity or group (the revenue tables not for the chamber,
// `tipoEntidade` 2; the expense balance also of code 0) in one transaction.
void ExcluiArquivosANT(Conexao &c, const QString &tipo, int codigo, int tipoEntidade);

// The entity's type, or for a group 1 when a member is of type 1 and 0 otherwise: type 2 (the
// legislative chamber) has no revenue tables to import or clear.
int TipoEntidadeAnt(Conexao &c, const QString &tipo, int codigo);

// The file of a folder with this name in any letter case; empty when there is none.
QString ArquivoNaPasta(const QString &pasta, const QString &nome);

} // namespace pad
