/*
 * Runs a function in its own thread with its own Tdm while the window thread shows the wait
 * window. The work reaches the user through an Interacao installed for its thread, which posts
 * each window operation to the thread of the TrabalhoSegundoPlano object. Questions and messages
 * block the work until answered, while wait text and progress are queued and do not hold it. When
 * the thread finishes, aoTerminar runs in the window thread, frees the thread and the window, and
 * then emits terminou.
 */
#include "segundoplano.h"
#include "aguarde.h"
#include "inicializacao.h"
#include "interacao.h"
#include "tdm.h"
#include <QCoreApplication>
#include <QThread>
#include <memory>

// The work's side of the interaction: everything that touches a window is done by the window
// thread.
class InteracaoTrabalho : public Interacao {
public:
    explicit InteracaoTrabalho(TrabalhoSegundoPlano &t) : m_t(t) {}

    void mensagem(const QString &texto, TipoMensagem tipo, const QString &titulo) override
    {
        // A blocking call must come from a thread other than that of m_t, or it would wait for
        // itself.
        QMetaObject::invokeMethod(
            &m_t, [=] { interacao().mensagem(texto, tipo, titulo); }, Qt::BlockingQueuedConnection);
    }
    bool confirma(const QString &texto, const QString &titulo) override
    {
        bool r = false;
        // r can be captured by reference because this thread stays blocked until the lambda has
        // run.
        QMetaObject::invokeMethod(
            &m_t, [&] { r = interacao().confirma(texto, titulo); }, Qt::BlockingQueuedConnection);
        return r;
    }
    void aguarde(const QString &texto) override
    {
        emit m_t.etapa(texto);
        QMetaObject::invokeMethod(
            &m_t,
            [t = &m_t, texto] {
                // The pointer is tested when the queued call runs, as the window may have been
                // deleted since it was posted.
                if (t->m_aguarde) t->m_aguarde->defineMensagem(texto);
            },
            Qt::QueuedConnection);
    }
    void progresso(int posicao, int maximo) override
    {
        QMetaObject::invokeMethod(
            &m_t,
            [t = &m_t, posicao, maximo] {
                // A maximum of zero or less leaves the bar as it was.
                if (t->m_aguarde && maximo > 0) t->m_aguarde->defineProgresso(posicao, maximo);
            },
            Qt::QueuedConnection);
    }
    bool pararSolicitado() override { return m_t.paradaSolicitada(); }

private:
    TrabalhoSegundoPlano &m_t;
};

TrabalhoSegundoPlano::TrabalhoSegundoPlano(Tdm &origem, QObject *pai) : QObject(pai), m_origem(origem) {}

TrabalhoSegundoPlano::~TrabalhoSegundoPlano()
{
    if (m_thread) {
        m_parar = true;
        // The work may be waiting for a message box of this thread: keep the events flowing.
        while (!m_thread->wait(20)) QCoreApplication::processEvents();
        delete m_thread;
        m_thread = nullptr;
    }
    delete m_aguarde.data();
}

bool TrabalhoSegundoPlano::inicia(Trabalho trabalho, const QString &mensagemInicial)
{
    // m_thread stays set until aoTerminar has run, so a start is still refused between the end of
    // the work and the handling of its finished signal.
    if (m_thread) return false;
    m_parar = false;
    m_erro = nullptr;
    // Copied here, in the window thread, so that the work's thread does not read m_origem while
    // the program uses it.
    const QString pasta = m_origem.pastaPrograma();
    const ContextoUsuario usuario = m_origem.usuario;
    const QString codigo = m_origem.BRUM_Codigo, lido = m_origem.BRUM_Usuario_Lido;

    m_aguarde = new TfrmAguardeVista;
    m_aguarde->defineMensagem(mensagemInicial);
    m_aguarde->defineTag(TfrmAguardeVista::TagProgresso);
    m_aguarde->show();

    m_thread = QThread::create([this, trabalho = std::move(trabalho), pasta, usuario, codigo, lido] {
        InteracaoTrabalho ui(*this);
        defineInteracaoDaThread(&ui);
        try {
            // Connections of the work's own, opened in this thread and closed before it ends.
            auto dm = std::make_unique<Tdm>(pasta);
            // The user data and the connection hook are set before inicializa, so they are in
            // place for whatever it opens.
            dm->usuario = usuario;
            dm->BRUM_Codigo = codigo;
            dm->BRUM_Usuario_Lido = lido;
            dm->aoConectar = [d = dm.get()](Conexao &c) { IniciaLogDB(*d, c); };
            dm->inicializa();
            trabalho(*dm);
        } catch (...) {
            // An exception leaving the thread function would end the program. It is kept for
            // erro(), and this also covers a failure while the Tdm is being opened.
            m_erro = std::current_exception();
        }
        // Cleared while ui still exists, so the thread is not left with a pointer to a destroyed
        // object.
        defineInteracaoDaThread(nullptr);
    });
    // finished is emitted in the work's thread; queuing it brings aoTerminar to the window thread,
    // after the wait text and progress calls already posted to this object.
    connect(m_thread, &QThread::finished, this, &TrabalhoSegundoPlano::aoTerminar, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void TrabalhoSegundoPlano::aoTerminar()
{
    if (!m_thread) return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    delete m_aguarde.data();
    // Emitted last, when emAndamento() is already false, so a slot may call inicia again.
    emit terminou();
}
