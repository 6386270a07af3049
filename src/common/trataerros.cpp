/*
 * Turns exceptions into the text, icon and title the user sees. AppException() is the end point:
 * traduzErro() chooses a route by exception type, and database errors go through the code tables
 * of TrataErroIB() first and then, when the code has no entry, through the text tests of
 * traduzErroCamadaDados(). An empty result means that nothing is shown. The text tests return at
 * the first match, so their order decides the message and a new test has to be placed with care. A
 * result marked `reconectar` also runs the hook set by defineReconexao().
 */
#include "trataerros.h"
#include "configuracao.h"
#include "erros.h"
#include <QMap>
#include <new>

namespace {
// Null until defineReconexao() is called; messages are then shown without trying to reconnect.
void (*g_reconexao)() = nullptr;

const QString kComo = QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");

// Text between the first two apostrophes after `marca`, or empty when one of the three is missing.
// In "Field 'NOME' not found" the apostrophes are at 6 and 11, so four characters from 7 give
// NOME.
QString entreAspasApos(const QString &msg, const QString &marca)
{
    const int p = msg.indexOf(marca);
    if (p < 0) return {};
    const int a = msg.indexOf(u'\'', p + marca.size());
    if (a < 0) return {};
    const int b = msg.indexOf(u'\'', a + 1);
    if (b < 0) return {};
    return msg.mid(a + 1, b - a - 1);
}

// The word after `marca` (skipping blanks and line breaks) up to the end of its line.
QString linhaApos(const QString &msg, int pos)
{
    while (pos < msg.size() && (msg[pos] == u'\n' || msg[pos] == u'\r' || msg[pos] == u' ')) ++pos;
    // The last line has no line break after it, so the end of the text closes it.
    int fim = msg.indexOf(u'\n', pos);
    if (fim < 0) fim = msg.size();
    return msg.mid(pos, fim - pos).trimmed();
}

MensagemErro msg(const QString &t, TipoMensagem icone = TipoMensagem::Informacao,
                 const QString &titulo = QStringLiteral("Atenção"))
{
    MensagemErro m;
    m.texto = t;
    m.icone = icone;
    m.titulo = titulo;
    return m;
}

// The route that asks for a reconnection: AppException() runs the hook after showing this text.
MensagemErro falhaConexao(const QString &m)
{
    MensagemErro r = msg(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + m);
    r.reconectar = true;
    return r;
}

// Recognizes the server's own wording for a missing table or column. An empty result tells the
// caller to go on with its other texts.
std::optional<MensagemErro> estrutura(const QString &m)
{
    // Used only for searching; names are cut from `m`, so they keep their own case.
    const QString up = m.toUpper();
    if (int p = up.indexOf(QStringLiteral("TABLE UNKNOWN")); p >= 0) {
        // 13 is the length of the phrase. "Table unknown", a line break, "CLIENTES" and a further
        // line give CLIENTES.
        const QString tabela = linhaApos(m, p + 13);
        return msg(QStringLiteral("A Tabela \"") + tabela + QStringLiteral("\" não foi encontrada no banco de dados !! ") + u'\r'
                       + QStringLiteral("Atualize a estrutura dos arquivos!!!") + u'\r' + kComo + QStringLiteral("\r\r")
                       + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo atualizador automático ou pela internet no site. "),
                   TipoMensagem::Informacao, QStringLiteral("ERRO DE ESTRUTURA"));
    }
    if (int p = up.indexOf(QStringLiteral("COLUMN UNKNOWN")); p >= 0) {
        // The same cut with a phrase of 14 characters; a name qualified by its table, as in
        // "A.NOME", is kept whole.
        const QString coluna = linhaApos(m, p + 14);
        return msg(QStringLiteral("O Campo \"") + coluna + QStringLiteral("\" não foi encontrado na tabela !! ") + u'\r'
                       + QStringLiteral("Atualize a estrutura dos arquivos!!!") + u'\r' + kComo + QStringLiteral("\r\r")
                       + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" através do módulo \"atualizador automático via internet\" ou pelo site."),
                   TipoMensagem::Informacao, QStringLiteral("ERRO DE ESTRUTURA"));
    }
    // Matters for texts coming straight from traduzErro(); traduzErroCamadaDados() has already
    // tested this phrase when it calls here.
    if (up.contains(QStringLiteral("UNABLE TO COMPLETE"))) return falhaConexao(m);
    return std::nullopt;
}
}

// Looks up the server's numeric error code, which does not depend on the wording of the message.
// An unknown code gives an empty result, so the caller can still try the text.
std::optional<MensagemErro> TrataErroIB(long code, const QString &m)
{
    // These texts replace the server's message completely; `m` is not shown for them. The map is
    // built once, at the first call.
    static const QMap<long, QString> tabela = {
        {335544321, QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte")},
        {335544346, QStringLiteral("Tabelas de Sistema Corrompidas")},
        {335544363, QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador ")},
        {335544375, QStringLiteral("O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase Server não está sendo ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo")},
        {335544451, QStringLiteral("A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por outro Usuário")},
        {335544466, QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos")},
        {335544531, QStringLiteral("Voce não pode entrar com um Registro NULO.")},
        {335544665, QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado")},
        {335544676, QStringLiteral("Falta de Memória no Servidor Interbase")},
        {335544726, QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede")},
        {335544741, QStringLiteral("Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na \rlocalidade selecionada ou tente mais tarde.")},
        {335544751, QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido")},
        {335544753, QStringLiteral("Usuário Já Existente no Interbase")},
        {335544754, QStringLiteral("Erro Adicionando Usuário")},
        {335544755, QStringLiteral("Erro Modificando dados do Usuário")},
        {335544756, QStringLiteral("Erro deletando Usuário do Servidor Interbase")},
    };
    // These are only openings, with the server's message joined on: 335544402 gives "Internal
    // ERROR. " followed by `m`. An entry moved to the other table would lose that detail.
    static const QMap<long, QString> comMensagem = {
        {335544324, QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa")},
        {335544402, QStringLiteral("Internal ERROR. ")},
        {335544415, QStringLiteral("Internal ERROR. ")},
        {335544472, QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador")},
        {335544517, QStringLiteral("Exceção encontrata no banco de dados. ")},
        {335544706, QStringLiteral("O Nome do Servidor não foi Encontrado ")},
        {335544721, QStringLiteral("O servidor de rede selecionado no SetupServer não foi encontrado ")},
        {335544722, QStringLiteral("Erro na Conexão de Rede Local ")},
    };
    // Kept out of the static tables because the support contact is read from the configuration at
    // each call.
    if (code == 335544404)
        return msg(QStringLiteral("Foi detecado corrupção no Banco de Dados.") + u'\r' + QStringLiteral(" Anote o módulo que está operando e contate ")
                   + configuracao().valor(QString::fromLatin1(Config::ContatoSuporte)));
    if (tabela.contains(code)) return msg(tabela.value(code));
    if (comMensagem.contains(code)) return msg(comMensagem.value(code) + m);
    return std::nullopt;
}

// Compared with a lower-cased copy, so a phrase added to this list must be in lower case. A match
// anywhere in the text is enough, as the server may put other lines around it.
bool conexaoPerdida(const QString &m)
{
    const QString low = m.toLower();
    for (const char *t : {"connection shutdown", "error reading data from the connection", "error writing data to the connection",
                          "connection lost to database", "connection is not active"})
        if (low.contains(QLatin1String(t))) return true;
    return false;
}

// The server's reason can span several lines; they are joined by " - ", so "a" and "b" on two
// lines read "a - b". The replacement is done on a copy, leaving `m` untouched.
QString mensagemConexaoPerdida(const QString &m)
{
    return QStringLiteral("A conexão com a base de dados foi encerrada (derrubada por um administrador, servidor Firebird parado "
                          "ou reiniciado, ou falha da rede) e a operação em andamento foi interrompida. O que ela não tinha "
                          "confirmado na base de dados foi desfeito pelo servidor.\r\rTente novamente: o sistema abre uma "
                          "nova conexão. Se o problema persistir, verifique se o servidor está no ar e contate ")
        + configuracao().valor(QString::fromLatin1(Config::ContatoSuporte)) + QStringLiteral(".\r\rMotivo informado pelo Firebird: ")
        + QString(m).replace(u'\n', QStringLiteral(" - "));
}

// The server's text is kept in full at the end, since the user is asked to pass it on to support.
QString mensagemConflito(const QString &m)
{
    return QStringLiteral("Ocorreram Problemas com conflito de transação! \r\rTente novamente! Se persistir o problema entre em "
                          "contato com seu representante ou suporte técnico, informando o problema abaixo.\r\rDescrição do problema: \r")
        + m;
}

// Maps a message to a friendlier one by its wording. `fireDac` only switches on the test for the
// client library. Some tests want the whole text to be equal, others accept a part of it, and most
// of the latter are case-sensitive.
std::optional<MensagemErro> traduzErroCamadaDados(const QString &m, bool fireDac)
{
    if (m.isEmpty()) return std::nullopt;
    // Has to come before the "UNABLE TO COMPLETE" test: Firebird can report a dropped connection
    // with both phrases in one text, and the user should read that the running operation was
    // undone. This result does not go through falhaConexao().
    if (conexaoPerdida(m)) return msg(mensagemConexaoPerdida(m), TipoMensagem::Erro, QStringLiteral("Conexão encerrada"));
    if (m.toUpper().contains(QStringLiteral("DEADLOCK"))) return msg(mensagemConflito(m), TipoMensagem::Aviso);
    const QString up = m.toUpper();
    const QString low = m.toLower();
    // Both phrases are required, so a library that is just missing does not get the advice about
    // 32 bits.
    if (fireDac && low.contains(QStringLiteral("cannot load vendor library")) && low.contains(QStringLiteral("architecture")))
        return msg(QStringLiteral("DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser de mesma versão e 32 bits (x86).\r\r") + m,
                   TipoMensagem::Erro);
    // "Field" must match in case, while the second phrase may be in any case.
    if (m.contains(QStringLiteral("Field")) && up.contains(QStringLiteral("NOT FOUND"))) {
        const QString campo = entreAspasApos(m, QStringLiteral("Field"));
        // The text before "Field" names the data set. "Itens: Field 'NOME' not found" leaves
        // "Itens: ", and dropping the last two characters gives "Itens".
        QString tabela = m.left(m.indexOf(QStringLiteral("Field")));
        tabela.chop(2);
        return msg(QStringLiteral("O Campo \"") + campo + QStringLiteral("\" não foi encontrado na tabela ") + tabela + QStringLiteral("!! ") + u'\r'
                       + QStringLiteral("Atualize a estrutura dos arquivos!!!") + u'\r' + kComo + QStringLiteral("\r\r")
                       + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site."),
                   TipoMensagem::Informacao, QStringLiteral("ERRO DE ESTRUTURA"));
    }
    if (m.contains(QStringLiteral("Field")) && up.contains(QStringLiteral("IS NOT OF THE EXPECTED TYPE"))) {
        const QString campo = entreAspasApos(m, QStringLiteral("Field"));
        return msg(QStringLiteral("O Tipo do Campo \"") + campo + QStringLiteral("\" foi modificado !!  ") + u'\r'
                       + QStringLiteral("Atualize a estrutura dos arquivos!!!") + u'\r'
                       + QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!") + QStringLiteral("\r\r")
                       + QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\" pela internet no site."),
                   TipoMensagem::Informacao, QStringLiteral("ERRO DE ESTRUTURA"));
    }
    // Only the bare text matches here. A longer one containing the same words goes on to the later
    // test, which appends the original message.
    if (m == u"Key violation") return msg(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"), TipoMensagem::Aviso);
    if (m == u"Master has detail records. Cannot delete or modify.")
        return msg(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e tente novamente..."));
    if (m.contains(QStringLiteral("a valid date"))) return msg(QStringLiteral("Data inválida, favor redigitá-la."));
    if (int p = m.indexOf(QStringLiteral("must have a value")); p >= 0) {
        // From the seventh character up to the blank before the phrase.
        const QString nome = m.mid(6, qMax(0, p - 1 - 6));
        return msg(QStringLiteral("O Campo ") + nome + QStringLiteral(" deve ser preenchido!!"));
    }
    if (m.contains(QStringLiteral("Record locked by another user")))
        return msg(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais tarde."));
    if (m == u"Record/Key deleted") return msg(QStringLiteral("Este registro foi excluído por outro usuário!!"));
    if (int p = m.indexOf(QStringLiteral("Field value required")); p >= 0) {
        QString nome;
        // The colon matters: without it the search would hit the "Field" that opens the phrase
        // itself. If no such part follows, the name stays empty and the message is still shown.
        if (int f = m.indexOf(QStringLiteral("Field:")); f >= 0) nome = m.mid(f + 6).trimmed();
        return msg(QStringLiteral("O Campo ") + nome + QStringLiteral(" deve ser preenchido!!"));
    }
    if (m == u"Cannot perform this operation on a closed dataset") return msg(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
    if (m.contains(QStringLiteral("There is no default printer currently selected")))
        return msg(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    if (m.contains(QStringLiteral("Table does not exist"))) {
        QString arq;
        // Five is the length of "File:"; what follows it, trimmed, is the file name.
        if (int f = m.indexOf(QStringLiteral("File:")); f >= 0) arq = m.mid(f + 5).trimmed();
        return msg(QStringLiteral("O Arquivo não existe. -> ") + arq);
    }
    if (m.contains(QStringLiteral("Dataset not in edit or insert mode"))) return msg(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    if (m.contains(QStringLiteral("Cannot focus a disable"))) return msg(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
    if (m.contains(QStringLiteral("empty dataset"))) return msg(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    if (m.contains(QStringLiteral("Circular datalinks are not"))) return msg(QStringLiteral("Ocorreu um Circular Datalink!!"));
    if (m.contains(QStringLiteral("is not a valid floating point"))) return msg(QStringLiteral("Número inválido favor redigitá-lo!"));
    // The original text is appended because it may say which key or table was hit.
    if (m.contains(QStringLiteral("Key violation"))) return msg(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + m);
    if (m.contains(QStringLiteral("Invalid input value.")))
        return msg(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior"));
    // Splits a range error into value, field and limits. "150 is not a valid value for field
    // PercPerda. The allowed range is 0 to 100." gives 150, PercPerda, 0 and 100.
    if (int p = m.indexOf(QStringLiteral("is not a valid value for field")); p >= 0) {
        const QString valor = m.left(p).trimmed();
        // 30 is the length of the phrase, so this starts right after it.
        QString resto = m.mid(p + 30).trimmed();
        // The first period ends the field name; without one, the whole remainder is taken.
        int fimCampo = resto.indexOf(u'.');
        QString campo = (fimCampo < 0 ? resto : resto.left(fimCampo)).trimmed();
        // Two field names are swapped for readable labels; others are shown as they came.
        if (campo == u"PercConsumo") campo = QStringLiteral("Percentual de Consumo");
        else if (campo == u"PercPerda") campo = QStringLiteral("Percentual da Perda");
        QString minimo, maximo;
        if (int r = m.indexOf(QStringLiteral("The allowed range is")); r >= 0) {
            // Skips the 20 characters of the phrase, leaving " 0 to 100." in the example. The
            // first "to" then separates the limits. Without a range in the text both stay empty.
            const QString faixa = m.mid(r + 20);
            const int to = faixa.indexOf(QStringLiteral("to"));
            minimo = (to < 0 ? faixa : faixa.left(to)).trimmed();
            maximo = to < 0 ? QString() : faixa.mid(to + 2).trimmed();
            // Removes the period that ends the sentence, so "100." is shown as "100".
            if (maximo.endsWith(u'.')) maximo.chop(1);
        }
        return msg(QStringLiteral("O Valor Informado de: <") + valor + QStringLiteral("%> é Inválido!!  O Valor do Campo  <") + campo
                   + QStringLiteral(">  deve estar entre  <") + minimo + QStringLiteral(">  e  <") + maximo + QStringLiteral("%>"));
    }
    if (up.contains(QStringLiteral("UNABLE TO COMPLETE"))) return falhaConexao(m);
    // Structure errors of the database itself read better with their own texts.
    if (auto e = estrutura(m)) return e;
    // A text that no test recognized is shown unchanged. In this function only an empty message
    // gives no result.
    return msg(m);
}

// Type tests run from the specific to the general, ending with a plain text for whatever is left.
// The exception is only read, so a caller can still rethrow it.
std::optional<MensagemErro> traduzErro(const std::exception &e)
{
    // These types end without a message whatever text they carry, so they must be tested before
    // the general branch would show it.
    if (dynamic_cast<const ErroFinalizacao *>(&e) || dynamic_cast<const OperacaoCancelada *>(&e)) return std::nullopt;
    if (dynamic_cast<const std::bad_alloc *>(&e)) return std::nullopt;
    if (auto *b = dynamic_cast<const ErroBanco *>(&e)) {
        // The code is optional and may be read only when present. With no code, or one the tables
        // lack, the wording decides instead.
        if (b->gdscode())
            if (auto r = TrataErroIB(*b->gdscode(), b->mensagem())) return r;
        return traduzErroCamadaDados(b->mensagem());
    }
    // Placed ahead of the general text so the user gets the hint about the allowed range.
    if (auto *c = dynamic_cast<const ErroConversao *>(&e))
        return msg(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro Ocorreu:") + c->mensagem());
    // An ErroApp hands over its own QString; for other exceptions what() is read as UTF-8.
    const QString m = dynamic_cast<const ErroApp *>(&e) ? static_cast<const ErroApp &>(e).mensagem() : QString::fromUtf8(e.what());
    if (m.isEmpty()) return std::nullopt;
    // Structure errors can also arrive in exceptions that are not an ErroBanco, and get the same
    // advice on updating.
    if (auto r = estrutura(m)) return r;
    return msg(QStringLiteral("O seguinte erro ocorreu...\rErro:") + m);
}

// Takes a plain function, with no room for captured state. Passing nullptr turns the reconnection
// off.
void defineReconexao(void (*gancho)()) { g_reconexao = gancho; }

// Meant to be called with a caught exception. The message goes to the interaction in force on the
// calling thread, so work on another thread reports to its own.
void AppException(const std::exception &e)
{
    const auto r = traduzErro(e);
    if (!r) return;
    interacao().mensagem(r->texto, r->icone, r->titulo);
    // The user has seen the message by now; the hook runs only when the error asked for it and one
    // is set.
    if (r->reconectar && g_reconexao) {
        try {
            g_reconexao();
        } catch (const std::exception &e2) {
            // The failed reconnection goes to the handler once more, never a loop.
            if (auto r2 = traduzErro(e2); r2 && !r2->reconectar) interacao().mensagem(r2->texto, r2->icone, r2->titulo);
        }
    }
}
