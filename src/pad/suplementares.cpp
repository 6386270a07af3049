/*
 * Writes the responsible persons and the free-text note from one shared query on the register.
 * CADASTRO turns each row into a record, while LEIAME reduces the same rows to a single record.
 * Both read the columns by position, so the order of the SELECT list is part of their contract.
 */
#include "suplementares.h"
#include "arquivopad.h"
#include "auxescritor.h"
#include "conexao.h"
#include "contextopad.h"
#include "formato.h"
#include "leiaute.h"
#include <QSqlQuery>

using namespace AuxEscritor;

namespace {
// The register rows of the run's entities in storage order, with the persons' names, positions,
// telephone and registration. LEIAME reads the same rows in the same snapshot as CADASTRO.
QSqlQuery linhasCadastro(Conexao &c, const ContextoPAD &ctx)
{
    // The left joins keep a register row whose person codes are empty or unknown; its person
    // columns then come back null. Column 0 is the sequence, 1 to 14 feed CADASTRO and 15 is the
    // note for LEIAME.
    return c.executa(
        QStringLiteral("SELECT V.SEQUENCIA, R1.NOME, R1.CARGO, R2.NOME, R2.CARGO, R3.NOME, R3.TELEF, R4.NOME, R5.NOME, R5.CARGO, "
                       "R6.NOME, R6.CRCINSC, R7.NOME, R7.CARGO, V.OBS30, V.OBS "
                       "FROM VOLMA_CADASTRO V "
                       "LEFT JOIN DESFOR R1 ON R1.CODIF = V.CODIF_RESPENTE "
                       "LEFT JOIN DESFOR R2 ON R2.CODIF = V.CODIF_RESPENTE_EPOCA "
                       "LEFT JOIN DESFOR R3 ON R3.CODIF = V.CODIF_EMPRESA_PREST "
                       "LEFT JOIN DESFOR R4 ON R4.CODIF = V.CODIF_RESPEMP_PREST "
                       "LEFT JOIN DESFOR R5 ON R5.CODIF = V.CODIF_RESPGERADADOS "
                       "LEFT JOIN DESFOR R6 ON R6.CODIF = V.CODIF_CONTABILISTA "
                       "LEFT JOIN DESFOR R7 ON R7.CODIF = V.CODIF_CONTRINT "
                       "WHERE V.SEQUENCIA IS NOT NULL AND %1 ORDER BY V.RDB$DB_KEY")
            .arg(condicaoEntidade(ctx, QStringLiteral("V"))));
}
} // namespace

void CADASTRO(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    // Same order as columns 1 to 14 of the query: the loop below pairs them by index, so a change
    // in one needs the same change in the other.
    static const char *const campos[] = {"NOME_RESPENTE",      "CARGO_RESPENTE",      "NOME_RESPENTE_EPOCA", "CARGO_RESPENTE_EPOCA",
                                         "NOME_EMPRESA_PREST", "TELEF_EMPRESA_PREST", "NOME_RESPEMP_PREST",  "NOME_RESPGERADADOS",
                                         "CARGO_RESPGERADADOS", "NOME_CONTABILISTA",  "CRCINSC_CONTABILISTA", "NOME_CONTRINT",
                                         "CARGO_CONTRINT",      "OBS30"};
    // Taken once before the loop, so the records share one date even if the run passes midnight.
    const QDate hoje = ctx.dtGeracao.isValid() ? ctx.dtGeracao : QDate::currentDate();
    QSqlQuery q = linhasCadastro(c, ctx);
    while (proxima(q)) {
        pad::RegistroPAD r(*arq.leiaute());
        r.texto("SEQUENCIA", texto(q.value(0)))
            .data("INICIO_PERIODO", ctx.DtIni)
            .data("FIM_PERIODO", fimPeriodo(ctx))
            .data("DATA_GERACAO", hoje)
            .texto("CNPJ", ctx.CNPJ)
            .texto("NOME_ENTIDADE", ctx.NOMEENTIDADE);
        for (int i = 0; i < 14; ++i) r.texto(campos[i], texto(q.value(1 + i)));
        arq.adiciona(r);
    }
}

void LEIAME(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq)
{
    // Each row overwrites the note, so a blank one in the last row hides those before it. With no
    // rows it stays empty, and the file still gets its one record.
    QString obs;
    QSqlQuery q = linhasCadastro(c, ctx);
    while (proxima(q)) obs = texto(q.value(15)); // the last row's
    pad::RegistroPAD r(*arq.leiaute());
    if (obs.trimmed().isEmpty()) r.texto("TEXTO", QStringLiteral("Sem Informações"));
    else r.fixo("TEXTO", CompletaBrancos(1024, obs));
    arq.adiciona(r);
}
