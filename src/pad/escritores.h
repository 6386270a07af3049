#pragma once
// The file writers of the accounting-data set, by the entry name of the file list.
#include <QString>
#include <QStringList>
#include <functional>

class Conexao;
struct ContextoPAD;

// A writer runs its queries on the connection, writes its file(s) into ctx.CaminhoTXT through
// ArquivoPAD, logs data problems in ctx.erros, shows "Gerando arquivo: NAME.TXT..." through
// interacao().aguarde, and ends with FINALIZA_ARQUIVO(..., interacao().pararSolicitado()).
using EscritorPAD = std::function<void(Conexao &c, ContextoPAD &ctx)>;

// The writer of an entry (EMPENHO, LIQUIDAC, ...), or nullptr when this version has none yet.
const EscritorPAD *escritorPAD(const QString &entrada);
// Entries this version can write.
QStringList entradasDisponiveis();
