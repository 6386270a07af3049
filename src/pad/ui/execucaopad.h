#pragma once
// An accounting-data run off the window's thread, on a connection of its own: the window keeps
// repainting and answering "Cancelar" while the files are written. Messages and questions of
// the run are shown by the window's thread (the run waits for the answer); the wait line and
// both progress positions arrive as signals; "Cancelar" is a flag the run reads between records.
#include "tdm.h"
#include "tdmpad.h"
#include <QThread>
#include <atomic>
#include <exception>

class ExecucaoPAD : public QThread {
    Q_OBJECT
public:
    // `pastaPrograma` and `usuario`: those of the window's Tdm (the run's connection is
    // composed from the same BRUM.INI and tells the database the same user).
    ExecucaoPAD(const QString &pastaPrograma, const ContextoUsuario &usuario, const PedidoPAD &pedido, QObject *pai = nullptr);
    ~ExecucaoPAD() override;

    void solicitaParada() { m_parar = true; }
    bool paradaSolicitada() const { return m_parar; }

    // After finished():
    ResultadoPAD resultado = ResultadoPAD::Recusado;
    QStringList memoErros;     // the "Erros" memo of a refused start or of a run with problems
    QStringList gerados;       // files put in the set's folder
    QList<ErroPAD> erros;      // the run's error log
    QString pastaConjunto;     // the set's folder
    std::exception_ptr falha;  // what ended the run unexpectedly (reported by the window)

signals:
    void aguarde(const QString &texto);
    void progressoGeral(int posicao, int maximo);
    void progressoArquivo(int gravados, int lidos);

protected:
    void run() override;

private:
    friend class InteracaoDaExecucao;
    QString m_pasta;
    ContextoUsuario m_usuario;
    PedidoPAD m_pedido;
    std::atomic_bool m_parar{false};
};
