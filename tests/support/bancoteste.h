#pragma once
// A municipality of its own for one test: BRUM.INI in local mode and real Firebird databases
// copied from a template that is built once per test process from the suite scripts.
#include "interacao.h"
#include "tdm.h"
#include <QTemporaryDir>
#include <memory>

class ServidorTeste;

class BancoTeste {
public:
    // `comDemo`: the demo rows (otherwise only the schema). `ano`: the exercise.
    explicit BancoTeste(bool comDemo = true, int ano = 2024);
    ~BancoTeste();

    QString pasta() const { return m_dir.path(); }
    QString arquivoAtual() const;
    QString arquivoAnterior() const;
    QString arquivoPCASP() const;
    // Runs statements directly (own connection, committed).
    void executa(const QString &sql, const QVariantList &parametros = {});
    QVariant escalar(const QString &sql, const QVariantList &parametros = {});
    // A Tdm on this folder whose main connection is open and client row loaded.
    std::unique_ptr<Tdm> abreTdm();
    void escreveIni(const QString &chave, const QString &valor);

    // Server mode: BRUM.INI names the loopback server and the program connects through it with
    // the suite user's password; executa/escalar go through it too (the files stay where they are).
    void usaServidor(const ServidorTeste &s);
    // The current database as the connections name it ("host/port:path" in server mode).
    QString bancoAtual() const;
    // From an attachment of the server administrator: every other attachment of the current
    // database is killed (DELETE FROM MON$ATTACHMENTS). Returns how many there were.
    int derrubaConexoes();

    InteracaoGravada dito; // what the code said during the test

private:
    QTemporaryDir m_dir;
    int m_ano;
    const ServidorTeste *m_servidor = nullptr;
};
