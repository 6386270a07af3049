#pragma once
// The program's errors. Every error carries the text the user (or the translation rules) sees.
#include <QString>
#include <QByteArray>
#include <exception>
#include <optional>

class ErroApp : public std::exception {
public:
    explicit ErroApp(QString mensagem) : m_msg(std::move(mensagem)), m_utf8(m_msg.toUtf8()) {}
    const QString &mensagem() const { return m_msg; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_msg;
    QByteArray m_utf8;
};

// An error raised by the database or the database layer.
// `gdscode` is the Firebird status code when known (service calls and database creation
// see the whole status vector; the SQL driver only hands over the SQL code and the text).
class ErroBanco : public ErroApp {
public:
    ErroBanco(QString mensagem, int sqlcode = 0, std::optional<long> gdscode = std::nullopt)
        : ErroApp(std::move(mensagem)), m_sqlcode(sqlcode), m_gds(gdscode) {}
    int sqlcode() const { return m_sqlcode; }
    std::optional<long> gdscode() const { return m_gds; }

private:
    int m_sqlcode;
    std::optional<long> m_gds;
};

// A typed value that cannot be converted (date or number).
class ErroConversao : public ErroApp {
public:
    using ErroApp::ErroApp;
};

// The program must end; the reason was already shown to the user.
class ErroFinalizacao : public ErroApp {
public:
    using ErroApp::ErroApp;
};

// The user's stop request: a silent abort that the run turns into its cancel message.
class OperacaoCancelada : public ErroApp {
public:
    OperacaoCancelada() : ErroApp(QStringLiteral("Operação Cancelada pelo Usuário!")) {}
};
