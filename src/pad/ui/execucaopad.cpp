/*
 * Runs the export in a worker thread and leaves its outcome in the object's public fields. Calls
 * that need an answer hold the worker until the thread owning the object has shown them, while
 * progress goes out as signals. An exception is kept in falha instead of leaving the thread, so
 * the window reads the fields after the thread has finished.
 */
#include "execucaopad.h"
#include "inicializacao.h"
#include "interacao.h"
#include <QMetaObject>

// The run's interaction: what needs an answer is shown by the window's thread, the rest is
// signalled.
class InteracaoDaExecucao : public Interacao {
public:
    explicit InteracaoDaExecucao(ExecucaoPAD &e) : m_e(e) {}
    void mensagem(const QString &texto, TipoMensagem tipo, const QString &titulo) override
    {
        // m_e belongs to the thread that created it, not to the one it runs, so the lambda
        // executes there. Capturing by reference works because this call returns only after the
        // lambda has ended.
        QMetaObject::invokeMethod(&m_e, [&] { interacao().mensagem(texto, tipo, titulo); }, Qt::BlockingQueuedConnection);
    }
    bool confirma(const QString &texto, const QString &titulo) override
    {
        bool r = false;
        QMetaObject::invokeMethod(&m_e, [&] { r = interacao().confirma(texto, titulo); }, Qt::BlockingQueuedConnection);
        return r;
    }
    void aguarde(const QString &texto) override { emit m_e.aguarde(texto); }
    void progresso(int posicao, int maximo) override { emit m_e.progressoGeral(posicao, maximo); }
    void progressoArquivo(int gravados, int lidos) override { emit m_e.progressoArquivo(gravados, lidos); }
    bool pararSolicitado() override { return m_e.m_parar; }

private:
    ExecucaoPAD &m_e;
};

ExecucaoPAD::ExecucaoPAD(const QString &pastaPrograma, const ContextoUsuario &usuario, const PedidoPAD &pedido, QObject *pai)
    : QThread(pai), m_pasta(pastaPrograma), m_usuario(usuario), m_pedido(pedido)
{
}

ExecucaoPAD::~ExecucaoPAD() { wait(); }

void ExecucaoPAD::run()
{
    InteracaoDaExecucao ui(*this);
    defineInteracaoDaThread(&ui);
    try {
        // The connection of the run lives and dies in this thread.
        Tdm dm(m_pasta);
        dm.usuario = m_usuario;
        dm.BRUM_Codigo = m_usuario.codigo;
        dm.BRUM_Usuario_Lido = m_usuario.nome;
        dm.aoConectar = [&dm](Conexao &c) { IniciaLogDB(dm, c); };
        dm.inicializa();
        TdmPAD pad(dm);
        pad.CarregaParametros();
        try {
            resultado = pad.GerarArquivos(m_pedido);
        } catch (...) {
            // pad is destroyed as the exception leaves this scope, so its lists are copied out
            // first; resultado keeps Recusado.
            memoErros = pad.memoErros;
            gerados = pad.gerados;
            erros = pad.ctx.erros.entradas();
            pastaConjunto = pad.ctx.CaminhoTXT;
            throw;
        }
        memoErros = pad.memoErros;
        gerados = pad.gerados;
        erros = pad.ctx.erros.entradas();
        pastaConjunto = pad.ctx.CaminhoTXT;
    } catch (...) {
        // An exception escaping run() would terminate the program.
        falha = std::current_exception();
    }
    // ui is a local, so it is unregistered before it is destroyed.
    defineInteracaoDaThread(nullptr);
}
