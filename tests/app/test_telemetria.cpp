// Usage telemetry against a collection server of the test's own on this computer.
#include "aguarde.h"
#include "bancoteste.h"
#include "configuracao.h"
#include "formbase.h"
#include "inifile.h"
#include "principal.h"
#include "tdm.h"
#include "telemetria.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {
// Answers every GET with 204 and keeps what it was asked.
class ServidorColeta : public QObject {
public:
    // Parameters are kept as a list and not as a map, because their order is checked too.
    struct Pedido {
        QString caminho;
        QList<QPair<QString, QString>> parametros;
        // Gives the first match, or an empty string, so a missing parameter and an empty one look
        // the same here; `nomes` tells them apart.
        QString valor(const QString &nome) const
        {
            for (const auto &[n, v] : parametros)
                if (n == nome) return v;
            return {};
        }
        QStringList nomes() const
        {
            QStringList r;
            for (const auto &p : parametros) r << p.first;
            return r;
        }
        // Holds the request line as well as the headers, up to but not including the blank line.
        // The last header therefore has no line ending here.
        QByteArray cabecalhos;
    };

    ServidorColeta()
    {
        // With no port given, the system picks a free one, which `endereco` reads back. EXPECT is
        // used because an ASSERT can't return from a constructor.
        EXPECT_TRUE(m_servidor.listen(QHostAddress::LocalHost));
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied until
            // it returns null.
            while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
                // A request can arrive in several pieces, so each connection collects its bytes in
                // a buffer of its own until the headers are complete.
                auto *buffer = new QByteArray;
                connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    *buffer += s->readAll();
                    // The blank line ends a GET request, which has no body to wait for. Until it
                    // arrives the bytes stay in the buffer.
                    const qsizetype fim = buffer->indexOf("\r\n\r\n");
                    if (fim < 0) return;
                    const QList<QByteArray> linhas = buffer->left(fim).split('\n');
                    // From "GET /g/collect?v=2 HTTP/1.1" the second part, "/g/collect?v=2", is the
                    // one parsed as the address.
                    const QList<QByteArray> inicio = linhas.value(0).trimmed().split(' ');
                    const QUrl url(QString::fromLatin1(inicio.value(1)));
                    Pedido p;
                    p.caminho = url.path();
                    // Fully decoded, so the tests compare plain text, such as the commas in
                    // `geoid`, and not percent codes.
                    p.parametros = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
                    p.cabecalhos = buffer->left(fim);
                    pedidos << p;
                    s->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    // Closes only after the answer has been written out, since Qt waits for
                    // pending bytes.
                    s->disconnectFromHost();
                    delete buffer;
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString endereco() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_servidor.serverPort()); }
    // Lets the requests under way arrive (the server works in this thread).
    void espera(const TGoogleAnalytics &cliente, int pedidosEsperados)
    {
        QElapsedTimer t;
        t.start();
        // Waits for both sides: no sending under way at the client and enough requests at the
        // server. After 20 seconds it gives up without an error, so callers check the count
        // themselves.
        while ((cliente.enviosEmCurso() > 0 || pedidos.size() < pedidosEsperados) && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // A few more rounds, so that a request beyond the expected number has a chance to arrive
        // and be counted.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QList<Pedido> pedidos;

private:
    QTcpServer m_servidor;
};

// Q_OBJECT gives the window a class name of its own, which is expected as both page and title.
class TFrmTesteTelemetria : public TForm<QWidget> {
    Q_OBJECT
};

// Applies the telemetry settings for one scope. They are shared by the whole process, so the
// destructor puts them back for the tests that follow.
struct Ajustes {
    explicit Ajustes(const QString &ligada, const QString &id, const QString &host)
    {
        Configuracao &c = configuracao();
        c.define(QString::fromLatin1(Config::Telemetria), ligada);
        c.define(QString::fromLatin1(Config::TelemetriaId), id);
        c.define(QString::fromLatin1(Config::TelemetriaHost), host);
        c.define(QString::fromLatin1(Config::TelemetriaSal), QStringLiteral("sal-do-teste"));
    }
    ~Ajustes()
    {
        Configuracao &c = configuracao();
        // Goes back to the program's defaults, not to the values found at construction, so nested
        // use would lose the outer settings.
        for (const char *k : {Config::Telemetria, Config::TelemetriaId, Config::TelemetriaHost, Config::TelemetriaSal})
            c.define(QString::fromLatin1(k), Configuracao::padroes().value(QString::fromLatin1(k)));
        // The hook set by `liga` holds a plain pointer to the client, so it must not stay set for
        // later tests.
        JanelaBase::defineGanchoTelemetria({});
    }
};

// The hook as the program sets it.
void liga(TGoogleAnalytics *cliente)
{
    // The pointer isn't owned: the client has to outlive the last window shown while the hook is
    // set.
    JanelaBase::defineGanchoTelemetria([cliente](const QString &p, const QString &t) { cliente->PageView(p, t); });
}
}

TEST(Telemetria, DesligadaOuSemIdentificacaoNaoCriaClienteNemEscreveNada)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    dm->usuario.login = QStringLiteral("ana");
    ServidorColeta servidor;
    struct Caso {
        QString ligada, id, host;
    };
    // Each case breaks one condition: switched off, switch left empty, no identification, no host.
    // Any one of them must be enough to get no endpoint and no client.
    for (const Caso &c : {Caso{QStringLiteral("N"), QStringLiteral("G-ABCDEF1234"), servidor.endereco()},
                          Caso{QString(), QStringLiteral("G-ABCDEF1234"), servidor.endereco()},
                          Caso{QStringLiteral("S"), QString(), servidor.endereco()},
                          Caso{QStringLiteral("S"), QStringLiteral("G-ABCDEF1234"), QString()}}) {
        Ajustes a(c.ligada, c.id, c.host);
        EXPECT_TRUE(Telemetria::endpoint().isEmpty());
        EXPECT_EQ(Telemetria::criaCliente(*dm), nullptr);
        TFrmPrincipalRS principal(*dm);
        principal.show();
        // Gives a request that was wrongly sent time to reach the server before the count is
        // checked.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(servidor.pedidos.isEmpty());
    // Creating a client writes this section, as the next test shows, so its absence proves that
    // nothing got that far.
    EXPECT_FALSE(TIniFile(dm->PastaIni() + QStringLiteral("BRUM.INI")).sectionExists(QStringLiteral("analytics")));
}

TEST(Telemetria, LigadaUmaPageViewPorJanelaComOUsuarioEmHash)
{
    BancoTeste b;
    auto dm = b.abreTdm();
    dm->usuario.login = QStringLiteral("ana@prefeitura.gov.br");
    ServidorColeta servidor;
    // The host ends in a slash on purpose: the endpoint must still have a single slash before
    // "g/collect".
    Ajustes a(QStringLiteral("S"), QStringLiteral("G-ABCDEF1234"), servidor.endereco() + u'/');
    EXPECT_EQ(Telemetria::endpoint(), servidor.endereco() + QStringLiteral("/g/collect"));
    auto cliente = Telemetria::criaCliente(*dm);
    ASSERT_NE(cliente, nullptr);
    // The first run on this computer writes the place and the first-open flag.
    const TIniFile ini(dm->PastaIni() + QStringLiteral("BRUM.INI"));
    EXPECT_EQ(ini.readString(QStringLiteral("analytics"), QStringLiteral("cidade")), dm->Cadcli().CIDADE());
    EXPECT_EQ(ini.readString(QStringLiteral("analytics"), QStringLiteral("estado")), dm->Cadcli().Estado());
    EXPECT_EQ(ini.readString(QStringLiteral("analytics"), QStringLiteral("pais")), QStringLiteral("Brasil"));
    // Already "N" once the client exists, before any page view is sent.
    EXPECT_EQ(ini.readString(QStringLiteral("analytics"), QStringLiteral("first_open")), QStringLiteral("N"));
    // Set before the windows below are shown, since a page view is reported at the moment of
    // showing.
    liga(cliente.get());

    {
        TFrmPrincipalRS principal(*dm);
        principal.show();
        { AguardeEscopo aguarde; } // excluded
        DialogoVolma simples;       // the plain class: nothing
        simples.show();
        TFrmTesteTelemetria janela;
        janela.show();
        janela.hide();
        janela.show(); // shown again: another page view
        // Three are expected: the main window once and the test window twice. The wait happens
        // while the windows and the client are still alive.
        servidor.espera(*cliente, 3);
    }
    ASSERT_EQ(servidor.pedidos.size(), 3);
    // Requests may arrive in a different order from that of sending, so they are sorted by their
    // sequence number, compared as a number and not as text.
    std::sort(servidor.pedidos.begin(), servidor.pedidos.end(),
              [](const auto &x, const auto &y) { return x.valor(QStringLiteral("seg")).toInt() < y.valor(QStringLiteral("seg")).toInt(); });
    const QStringList paginas = {QStringLiteral("TFrmPrincipalRS"), QStringLiteral("TFrmTesteTelemetria"), QStringLiteral("TFrmTesteTelemetria")};
    // Computed with the same salt that `Ajustes` stores, so it has to equal the value the client
    // sends.
    const QString uid = hashUsuario(QStringLiteral("ana@prefeitura.gov.br"), QStringLiteral("sal-do-teste"));
    ASSERT_EQ(uid.size(), 64);
    for (int i = 0; i < 3; ++i) {
        const ServidorColeta::Pedido &p = servidor.pedidos[i];
        EXPECT_EQ(p.caminho, QStringLiteral("/g/collect"));
        EXPECT_EQ(p.nomes(), (QStringList{"v", "tid", "cid", "uid", "ul", "sr", "uap", "uapv", "an", "ds", "geoid", "de", "sd", "gtm", "uaw",
                                          "_s", "sid", "sct", "seg", "_ee", "_ss", "en", "dl", "dt"}));
        EXPECT_EQ(p.valor(QStringLiteral("v")), "2");
        EXPECT_EQ(p.valor(QStringLiteral("tid")), "G-ABCDEF1234");
        EXPECT_EQ(p.valor(QStringLiteral("uid")), uid);
        // The kept text includes the request line, so the check covers the address with its
        // parameters as well as the headers.
        EXPECT_FALSE(QString::fromLatin1(p.cabecalhos).contains(QStringLiteral("ana"))) << "the login must not travel";
        EXPECT_EQ(p.valor(QStringLiteral("cid")), cliente->ClienteID());
        // The client identification ends in a dot and the session identification, which ties the
        // two values of one run together.
        EXPECT_TRUE(p.valor(QStringLiteral("cid")).endsWith(u'.' + p.valor(QStringLiteral("sid"))));
        EXPECT_EQ(p.valor(QStringLiteral("an")), QStringLiteral("VOLMA 1.0.0.1"));
        EXPECT_EQ(p.valor(QStringLiteral("geoid")), dm->Cadcli().CIDADE() + u',' + dm->Cadcli().Estado() + QStringLiteral(",Brasil"));
        EXPECT_EQ(p.valor(QStringLiteral("ul")), "pt-br");
        // After sorting, index 0 carries 1, index 1 carries 2 and index 2 carries 3, so no number
        // is skipped or repeated.
        EXPECT_EQ(p.valor(QStringLiteral("seg")), QString::number(i + 1));
        EXPECT_EQ(p.valor(QStringLiteral("en")), "page_view");
        EXPECT_EQ(p.valor(QStringLiteral("dl")), paginas[i]);
        EXPECT_EQ(p.valor(QStringLiteral("dt")), paginas[i]);
        // The line ending belongs to the comparison: it proves that the value stops there, with no
        // port after the address.
        EXPECT_TRUE(p.cabecalhos.contains("authority: 127.0.0.1\r\n"));
        EXPECT_TRUE(p.cabecalhos.contains("sec-ch-ua: \"VOLMA\";v=\"1.0.0.1\"\r\n"));
    }
    EXPECT_EQ(servidor.pedidos[0].valor(QStringLiteral("_ss")), "1");
    // A second run finds the flag written: not a first open any more.
    EXPECT_EQ(TIniFile(dm->PastaIni() + QStringLiteral("BRUM.INI")).readString(QStringLiteral("analytics"), QStringLiteral("first_open")), "N");
}

TEST(Telemetria, NadaParaMasterLoginVazioOuSemConexao)
{
    ServidorColeta servidor;
    struct Caso {
        QString login;
        bool online;
    };
    // The first two logins show that case and surrounding spaces don't matter for MASTER, and the
    // fourth that spaces alone count as empty. The last has a valid login but no connection.
    for (const Caso &c : {Caso{QStringLiteral("MASTER"), true}, Caso{QStringLiteral(" master "), true}, Caso{QString(), true},
                          Caso{QStringLiteral("   "), true}, Caso{QStringLiteral("ana"), false}}) {
        // Built directly, without criaCliente, so it is the client itself that has to hold the
        // page view back.
        TGoogleAnalytics cliente(QStringLiteral("G-ABCDEF1234"), servidor.endereco() + QStringLiteral("/g/collect"));
        cliente.UserID(c.login, QStringLiteral("sal"));
        // Replaces the connection check by a fixed answer, so the result doesn't depend on the
        // network of the computer running the test.
        cliente.defineVerificaConexao([online = c.online] { return online; });
        cliente.PageView(QStringLiteral("TFrmRelSaude"), QStringLiteral("TFrmRelSaude"));
        servidor.espera(cliente, 0);
        EXPECT_EQ(cliente.enviosEmCurso(), 0);
    }
    EXPECT_TRUE(servidor.pedidos.isEmpty());
    // Without a measurement ID a hit is refused.
    TGoogleAnalytics semId(QString(), servidor.endereco() + QStringLiteral("/g/collect"));
    semId.UserID(QStringLiteral("ana"), QStringLiteral("sal"));
    // Unlike the silent cases above, this one must throw. The test accepts any standard exception
    // but compares the whole message.
    try {
        semId.PageView(QStringLiteral("X"), QStringLiteral("X"));
        ADD_FAILURE() << "expected a refusal";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Google Property ID \"TID\" não informado!");
    }
}

#include "test_telemetria.moc"
