#pragma once
// A Firebird server of the test process's own on the loopback: its own folder (configuration,
// security database, lock files), a free port and its own users, started on first use and
// stopped when the process ends. Nothing of the system's Firebird service is used or touched.
#include <QString>

class ServidorTeste {
public:
    // The running server, or nullptr with the reason in `motivo` (no server program here, or it
    // did not start).
    static ServidorTeste *obtem(QString *motivo);

    QString endereco() const;              // "127.0.0.1/PORT", the value of Servidor in BRUM.INI
    QString usuario() const { return QStringLiteral("DUREZOV8"); }
    const QString &senha() const { return m_senha; }
    QString administrador() const { return QStringLiteral("SYSDBA"); }
    const QString &senhaAdministrador() const { return m_senhaAdm; }
    const QString &pasta() const { return m_pasta; }
    int porta() const { return m_porta; }

    ~ServidorTeste();

private:
    ServidorTeste() = default;
    bool inicia(QString *motivo);

    QString m_pasta, m_senha, m_senhaAdm;
    int m_porta = 0;
    qint64 m_pid = 0;
};

// In a test: the server, or the test is skipped with the reason (and fails where CI is set,
// so that a server that did not start never passes for a green run).
#define VOLMA_EXIGE_SERVIDOR(var)                                                                      \
    QString motivo_##var;                                                                              \
    ServidorTeste *var = ServidorTeste::obtem(&motivo_##var);                                           \
    if (!var) {                                                                                        \
        if (!qEnvironmentVariableIsEmpty("CI")) FAIL() << qPrintable(motivo_##var);                    \
        GTEST_SKIP() << "Sem servidor Firebird local, teste em modo servidor ignorado: " << qPrintable(motivo_##var); \
    }
