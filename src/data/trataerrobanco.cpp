/*
 * Turns the raw text of a database error into messages the user can act on, by looking for known
 * fragments in an upper-cased copy of it. A lost connection is tested first and ends the work. The
 * remaining rules are independent tests and not an else-chain, so one error can show more than one
 * message. Two of them open a short-lived second connection to read a setting or the lock state.
 * The raw error is shown when no rule spoke or when such a lookup failed.
 */
#include "trataerrobanco.h"
#include "inifile.h"
#include "interacao.h"
#include "tdm.h"
#include "trataerros.h"
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// From `marca` (found in any letter case) up to and including the next double quote.
QString trechoAteAspas(const QString &m, const QString &marca)
{
    // Searched in the original text and not in an upper-cased copy, so the excerpt keeps the
    // letter case of the database's message.
    const int p = m.indexOf(marca, 0, Qt::CaseInsensitive);
    if (p < 0) return {};
    const int q = m.indexOf(u'"', p + marca.size());
    // For `constraint "FK_ITEM" on table` and the mark FK_ this gives `FK_ITEM"`. The +1 takes in
    // the closing quote; without one, the rest of the message is returned.
    return q < 0 ? m.mid(p) : m.mid(p, q - p + 1);
}

// A throw-away connection to the current exercise's database.
std::unique_ptr<Conexao> conexaoDescartavel(Tdm &dm)
{
    auto c = std::make_unique<Conexao>(QStringLiteral("TrataErro"));
    TIniFile ini(dm.PastaIni() + QStringLiteral("BRUM.INI"));
    const QString ano = ini.readString(QStringLiteral("BRUM"), QStringLiteral("Ano")).trimmed();
    // The year comes from BRUM.INI on each call: with Ano=2024 the file name is BRUM2024.FDB under
    // the base path.
    c->defineBanco(dm.CaminhoBase(QStringLiteral("B")) + QStringLiteral("BRUM") + ano + QStringLiteral(".FDB"));
    c->defineCredenciais(dm.conexao().usuario(), dm.conexao().senha());
    c->abre();
    return c;
}
}

bool TrataErroBanco(Tdm &dm, const QString &mensagem)
{
    const QString up = mensagem.toUpper();
    const QString erro = QStringLiteral("Erro");
    bool mostrou = false;
    // Every rule must report through this lambda, because it also sets `mostrou`, which holds back
    // the generic message at the end.
    auto mostra = [&](const QString &t, TipoMensagem icone = TipoMensagem::Erro, const QString &titulo = QStringLiteral("Erro")) {
        interacao().mensagem(t, icone, titulo);
        mostrou = true;
    };
    bool falhou = false;

    // With the connection gone no other rule can look anything up: this is the whole story.
    if (conexaoPerdida(mensagem)) {
        mostra(mensagemConexaoPerdida(mensagem), TipoMensagem::Erro, QStringLiteral("Conexão encerrada"));
        return true;
    }
    if (up.contains(QStringLiteral("UNQ1_DESCON_DETALHE")) && up.contains(QStringLiteral("_RECEIT_DESCON_DETALHE"))
        && up.contains(QStringLiteral("_DESCSUB")) && up.contains(QStringLiteral("_SUBORD"))) {
        try {
            auto c = conexaoDescartavel(dm);
            const QString filtro = dm.Cadcli().FiltraDB(QString(), QStringLiteral("AND"));
            auto le = [&](const QString &p) {
                return texto(c->escalar(QStringLiteral("SELECT VALOR FROM CONFIG_BRUM WHERE MODULO = 'CONTAS' AND PARAMETRO = ?") + filtro, {p})).trimmed();
            };
            const QString detalhe = le(QStringLiteral("RECEITA_DETALHE"));
            const QString desconto = le(QStringLiteral("CTA_PAG_DESCO"));
            // With other settings this rule stays silent, and the later rules or the generic
            // message still deal with the error.
            if (detalhe == u"N" || detalhe == u"ME" || desconto == u"N")
                mostra(QStringLiteral("Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\rConforme parametrizado, o sistema está controlando o saldo financeiro do desconto pelo Detalhamento da Ficha de Receita. \r\rVerifique se existe Detalhamento da Conta Corrente igual o Detalhamento da Ficha de Receita. \r\rOBS: Esta verificação ocorre independente do Detalhamento da Conta Corrente possuir data de encerramento. \r\rDescrição do problema: \r")
                           + mensagem,
                       TipoMensagem::Aviso, QStringLiteral("Atenção"));
        } catch (const std::exception &) {
            // An exception from the lookup must not replace the error being reported. It is noted
            // here, and the flag forces the generic message even if another rule has already shown
            // one.
            falhou = true;
        }
    }
    if (up.contains(QStringLiteral("DEADLOCK")))
        mostra(mensagemConflito(mensagem), TipoMensagem::Aviso, QStringLiteral("Atenção"));
    if (up.contains(QStringLiteral("VALOR_MENOR_ANULADO")))
        mostra(QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:")
               + u'\n' + trechoAteAspas(mensagem, QStringLiteral("VALOR_MENOR_ANULADO")));
    if (up.contains(QStringLiteral("FK_")))
        mostra(QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:")
               + u'\n' + trechoAteAspas(mensagem, QStringLiteral("FK_")));
    if (up.contains(QStringLiteral("UNIQUE INDEX")) || up.contains(QStringLiteral("PK_")))
        mostra(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r") + up);
    if (up.contains(QStringLiteral("MUST HAVE A VALUE")))
        mostra(QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor"));
    if (up.contains(QStringLiteral("COLUMN UNKNOWN")))
        mostra(QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:")
               + up);
    if (up.contains(QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) || up.contains(QStringLiteral("FALHA CATASTRÓFICA"))) {
        try {
            auto c = conexaoDescartavel(dm);
            QSqlQuery q = c->executa(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
            // The lock message needs a first row with BLOQBANCO equal to S. With no row or another
            // value, the error is shown as it came, which also counts as shown.
            if (proxima(q) && texto(q.value(0)).trimmed() == u"S")
                mostra(QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ")
                       + texto(q.value(1)) + u'\r' + QStringLiteral("Mensagem do usuário: ") + texto(q.value(2)) + QStringLiteral("\r\r") + erro + u':' + mensagem);
            else
                mostra(mensagem);
        } catch (const std::exception &) {
            falhou = true;
        }
    }
    if (!mostrou || falhou) mostra(QStringLiteral("Ocorreram Problemas...\r") + mensagem);
    return true;
}
