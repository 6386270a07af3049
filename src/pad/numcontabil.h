#pragma once
// The accounting sequence: numbers the court journal (CONDIA_TCE.SEQ_SAGRES) of one month for
// one entity or the members of a group, the number that TCE_4111.TXT reports.
#include "arquivopad.h"
#include <QString>

class Tdm;
class Conexao;

// What the accounting-sequence window gathers.
struct PedidoSequencia {
    GeraPadPor por = GeraPadPor::Entidade;
    QString codigo; // entity or group code as typed
    int mes = 0;    // 1 to 12; 0 when no month was chosen
};

struct ResultadoSequencia {
    bool feito = false; // false: refused (the reason was shown)
    int grupos = 0;     // groups numbered
    int primeiro = 0;   // first number given (0 when none)
    int ultimo = 0;     // last number given
};

// The unit type of an entity ("01" to "14"; empty when its type has none), the grouping key
// of the numbering.
QString TipoUnidadeEntidade(const QString &nome, int tipo);
// The same rule as an SQL expression over a TABEMPRESA alias.
QString TipoUnidadeSQL(const QString &alias);

// The month names of the window's list ("01 - JANEIRO" ... "12 - DEZEMBRO").
QStringList MesesSequencia();

class TNumContabil {
public:
    explicit TNumContabil(Tdm &dm) : m_dm(dm) {}

    // "&Confirmar": checks, numbers the month and moves the journal lock. Messages go through
    // Mensagem; progress through interacao().progresso. A database error while numbering
    // leaves nothing numbered and propagates, with the activity trail switched back on.
    ResultadoSequencia Confirmar(const PedidoSequencia &pedido);

private:
    Tdm &m_dm;
};
