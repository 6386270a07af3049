#pragma once
// The one way the core talks to the user: message boxes, the wait window's message line,
// a progress position and the stop request. The desktop program shows dialogs, the command
// line prints to stderr, tests record what was said.
#include <QString>
#include <QStringList>

enum class TipoMensagem { Aviso = 0, Erro = 1, Informacao = 2, Confirmacao = 3 };

class Interacao {
public:
    virtual ~Interacao() = default;
    virtual void mensagem(const QString &texto, TipoMensagem tipo, const QString &titulo) = 0;
    // Yes/No question; true for Yes.
    virtual bool confirma(const QString &texto, const QString &titulo) = 0;
    // The same question with No as the default answer (Enter does not confirm it): for the
    // ones that delete or replace stored rows.
    virtual bool confirmaPadraoNao(const QString &texto, const QString &titulo) { return confirma(texto, titulo); }
    virtual void aguarde(const QString &texto) { (void)texto; }
    virtual void progresso(int posicao, int maximo) { (void)posicao; (void)maximo; }
    // Within the file being written: records written of records read so far.
    virtual void progressoArquivo(int gravados, int lidos) { (void)gravados; (void)lidos; }
    virtual bool pararSolicitado() { return false; }
};

// Prints messages to stderr (carriage returns become line breaks); confirmations take the
// configured answer.
class InteracaoConsole : public Interacao {
public:
    explicit InteracaoConsole(bool respostaConfirmacao = false, bool detalhado = false)
        : m_resposta(respostaConfirmacao), m_detalhado(detalhado) {}
    void mensagem(const QString &texto, TipoMensagem tipo, const QString &titulo) override;
    bool confirma(const QString &texto, const QString &titulo) override;
    void aguarde(const QString &texto) override;

private:
    bool m_resposta;
    bool m_detalhado;
};

// Keeps what was said; answers confirmations from a script (default No).
class InteracaoGravada : public Interacao {
public:
    struct Item { QString texto; TipoMensagem tipo; QString titulo; };
    void mensagem(const QString &texto, TipoMensagem tipo, const QString &titulo) override
    { itens.push_back({texto, tipo, titulo}); }
    bool confirma(const QString &texto, const QString &titulo) override
    {
        itens.push_back({texto, TipoMensagem::Confirmacao, titulo});
        if (respostas.isEmpty()) return false;
        return respostas.takeFirst();
    }
    void aguarde(const QString &texto) override { linhasAguarde << texto; }
    bool pararSolicitado() override { return parar; }

    QList<Item> itens;
    QList<bool> respostas;
    QStringList linhasAguarde;
    bool parar = false;
};

// The interaction in force. Without one set, a console interaction is used. A thread that runs
// work for a window (an export off the window's thread) sets its own for its life.
Interacao &interacao();
void defineInteracao(Interacao *i);
// The interaction of the calling thread only (a run working off the window thread); it takes
// precedence over the program's one on that thread. nullptr removes it.
void defineInteracaoDaThread(Interacao *i);

// The message routines every feature calls: title "Atenção" unless given.
void Mensagem(const QString &texto, TipoMensagem tipo = TipoMensagem::Informacao,
              const QString &titulo = QStringLiteral("Atenção"));
bool MensagemResposta(const QString &texto, const QString &titulo = QStringLiteral("Atenção"));
bool MensagemRespostaNao(const QString &texto, const QString &titulo = QStringLiteral("Atenção"));
