/*
 * Turns usage events into URL query strings and sends each by GET on a thread of its own. The hit
 * methods go through envia, which takes the common parameters from PrepareParams, makes the
 * address with enderecoHit and starts the thread. Setters, hits and threads share one Estado; each
 * thread holds its own shared_ptr to it, so a request that outlives the client still has valid
 * state. The mutex is not recursive: no method may call a locking getter or a hit while holding
 * it. UserID has to come before the first hit, since hits with an empty login are dropped.
 */
#include "googleanalytics.h"
#include "erros.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QGuiApplication>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QScreen>
#include <QSslSocket>
#include <QSysInfo>
#include <QThread>
#include <QUrl>
#include <QWaitCondition>
#include <atomic>

struct TGoogleAnalytics::Estado {
    // Guards the fields below once the constructor has returned; until then no thread can know
    // them.
    mutable QMutex m;
    QWaitCondition terminou;
    QString tid, cid, uid, login, url;
    QString appNome = QStringLiteral("VOLMA"), appVersao;
    QString cidade, regiao, pais;
    QString resolucao, profundidade;
    // StartSession clears this as it reads it, so each setting leads to one first_visit at most.
    bool primeiraAbertura = false;
    qint64 sid = 0;
    // Second of the last hit asked for; 0 before the first one and after EndSession.
    qint64 ultimoHit = 0;
    // Counts PrepareParams calls, so a hit later dropped because of its login still uses up a
    // number.
    quint64 contador = 0;
    // Requests not yet finished. It goes up before the thread starts, so aguardaEnvios cannot miss
    // one just launched.
    int emCurso = 0;
    // When empty, the host and interface tests decide. It runs on the request threads, possibly
    // several at once.
    std::function<bool()> online;
};

namespace {
qint64 agoraUnix()
{
    // The local clock read as if it were UTC.
    const QDateTime local = QDateTime::currentDateTime();
    // With the clock at 09:00 in UTC-3 the result is the timestamp of 09:00 UTC, three hours less
    // than the real one, so values compare only with others made here.
    return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

// Ten random digits, a dot and the given second, such as 4071836250.1700000000. bounded excludes
// its upper limit: the first digit is 1 to 7, which keeps the length at ten, and the others are 0
// to 8.
QString novoClienteID(qint64 agora)
{
    QRandomGenerator *r = QRandomGenerator::global();
    QString d = QString::number(r->bounded(1, 8));
    for (int i = 1; i < 10; ++i) d += QString::number(r->bounded(0, 9));
    return d + u'.' + QString::number(agora);
}

bool hostLocal(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) return true;
    // QHostAddress parses address literals and does no name lookup, so any name other than
    // localhost gives a null address and counts as remote.
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

// Some interface other than the loopback is up, running and has an address beyond its link.
bool interfacesOnline()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) || (f & QNetworkInterface::IsLoopBack)) continue;
        // A link-local address is what a machine gives itself when no DHCP server answers, so it
        // is no sign of a way out.
        for (const QNetworkAddressEntry &e : i.addressEntries())
            if (!e.ip().isLoopback() && !e.ip().isLinkLocal()) return true;
    }
    return false;
}

// One GET; every failure is silent (telemetry never bothers the user).
void requisicao(const QString &endereco, const QString &appNome, const QString &appVersao)
{
    // StrictMode makes a malformed address invalid instead of repairing it, and the hit is then
    // dropped.
    const QUrl url(endereco, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return;
    const bool https = url.scheme() == u"https";
    // Held through the base class so that both schemes share the code after the connection; the
    // unique_ptr closes the socket on each early return.
    std::unique_ptr<QTcpSocket> s(https ? new QSslSocket : new QTcpSocket);
    if (https) {
        auto *ssl = static_cast<QSslSocket *>(s.get());
        ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
        // The waitFor calls block without an event loop, which this thread does not run. Each has
        // its own five seconds, so one request may take longer than that in all.
        if (!ssl->waitForEncrypted(5000)) return;
    } else {
        s->connectToHost(url.host(), quint16(url.port(80)));
        if (!s->waitForConnected(5000)) return;
    }
    // Fully encoded, path and query are plain ASCII: toLatin1 loses nothing, and a space in a
    // title stays %20 instead of splitting the request line.
    const QByteArray alvo = url.path(QUrl::FullyEncoded).toLatin1() + '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray pedido = "GET " + alvo + " HTTP/1.1\r\n";
    // port() is -1 when the address names none, so Host carries a port such as :8080 only when it
    // was written out.
    const QByteArray host = url.host().toUtf8() + (url.port() > 0 ? ':' + QByteArray::number(url.port()) : QByteArray());
    pedido += "Host: " + host + "\r\n";
    pedido += "authority: " + url.host().toUtf8() + "\r\n";
    pedido += "accept: */*\r\n";
    pedido += "accept-language: pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7\r\n";
    pedido += "content-length: 0\r\n";
    pedido += "sec-ch-ua: \"" + appNome.toUtf8() + "\";v=\"" + appVersao.toUtf8() + "\"\r\n";
    pedido += "sec-ch-ua-mobile: ?0\r\n";
    pedido += "sec-ch-ua-platform: \"" + QSysInfo::kernelType().toUtf8() + "\"\r\n";
    pedido += "sec-fetch-mode: no-cors\r\n";
    pedido += "sec-fetch-site: cross-site\r\n";
    pedido += "Connection: close\r\n\r\n";
    s->write(pedido);
    if (!s->waitForBytesWritten(5000)) return;
    // The answer is read only so that the service sees a whole exchange; its content is ignored.
    QByteArray resposta;
    while (!resposta.contains("\r\n\r\n") && s->waitForReadyRead(5000)) resposta += s->readAll();
    s->disconnectFromHost();
}
}

QString hashUsuario(const QString &login, const QString &sal)
{
    const QString l = login.trimmed();
    // Hashing an empty login would give one valid-looking ID to everybody without a login; with an
    // empty result PrepareParams leaves uid out.
    if (l.isEmpty()) return {};
    return QString::fromLatin1(QCryptographicHash::hash((sal + u':' + l).toUtf8(), QCryptographicHash::Sha256).toHex());
}

TGoogleAnalytics::TGoogleAnalytics(const QString &googlePropertyID, const QString &url) : m_e(std::make_shared<Estado>())
{
    m_e->tid = googlePropertyID;
    m_e->url = url;
    m_e->sid = agoraUnix();
    // Built from sid, so it must come after it. The client ID is new in each run unless ClienteID
    // replaces it.
    m_e->cid = novoClienteID(m_e->sid);
    // There may be no screen; resolution and depth then stay empty and are sent so. Otherwise they
    // read like 1920x1080 and 24-bits.
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        m_e->resolucao = QStringLiteral("%1x%2").arg(s->size().width()).arg(s->size().height());
        m_e->profundidade = QStringLiteral("%1-bits").arg(s->depth());
    }
}

TGoogleAnalytics::~TGoogleAnalytics() { aguardaEnvios(500); }

QString TGoogleAnalytics::GooglePropertyID() const { QMutexLocker l(&m_e->m); return m_e->tid; }
TGoogleAnalytics &TGoogleAnalytics::GooglePropertyID(const QString &tid) { QMutexLocker l(&m_e->m); m_e->tid = tid; return *this; }
QString TGoogleAnalytics::ClienteID() const { QMutexLocker l(&m_e->m); return m_e->cid; }
TGoogleAnalytics &TGoogleAnalytics::ClienteID(const QString &cid) { QMutexLocker l(&m_e->m); m_e->cid = cid; return *this; }
QString TGoogleAnalytics::UserID() const { QMutexLocker l(&m_e->m); return m_e->uid; }
TGoogleAnalytics &TGoogleAnalytics::UserID(const QString &login, const QString &sal)
{
    QMutexLocker l(&m_e->m);
    // Trimmed here as in hashUsuario, so a login of spaces only gives both an empty login and an
    // empty ID.
    m_e->login = login.trimmed();
    m_e->uid = hashUsuario(login, sal);
    return *this;
}
QString TGoogleAnalytics::URL() const { QMutexLocker l(&m_e->m); return m_e->url; }
TGoogleAnalytics &TGoogleAnalytics::URL(const QString &url) { QMutexLocker l(&m_e->m); m_e->url = url; return *this; }
TGoogleAnalytics &TGoogleAnalytics::AppInfo(const QString &nome, const QString &versao)
{
    QMutexLocker l(&m_e->m);
    m_e->appNome = nome;
    m_e->appVersao = versao;
    return *this;
}
TGoogleAnalytics &TGoogleAnalytics::Local(const QString &cidade, const QString &regiao, const QString &pais)
{
    QMutexLocker l(&m_e->m);
    m_e->cidade = cidade;
    m_e->regiao = regiao;
    m_e->pais = pais;
    return *this;
}
TGoogleAnalytics &TGoogleAnalytics::PrimeiraAbertura(bool primeira) { QMutexLocker l(&m_e->m); m_e->primeiraAbertura = primeira; return *this; }
QString TGoogleAnalytics::SystemPlatform() const { return QSysInfo::productType(); }
QString TGoogleAnalytics::ScreenResolution() const { QMutexLocker l(&m_e->m); return m_e->resolucao; }

// Takes effect for later hits; one already launched keeps the function it copied.
void TGoogleAnalytics::defineVerificaConexao(std::function<bool()> online) { QMutexLocker l(&m_e->m); m_e->online = std::move(online); }

int TGoogleAnalytics::enviosEmCurso() const { QMutexLocker l(&m_e->m); return m_e->emCurso; }

bool TGoogleAnalytics::aguardaEnvios(int ms) const
{
    QMutexLocker l(&m_e->m);
    // One deadline for the whole wait. Each finished request wakes the loop, and a fresh limit per
    // turn would let ten requests stretch the wait tenfold.
    QDeadlineTimer prazo(ms);
    while (m_e->emCurso > 0)
        if (!m_e->terminou.wait(&m_e->m, prazo)) break;
    // The count decides, not the timeout: the last request may finish just as the time runs out.
    return m_e->emCurso == 0;
}

// Reads ultimoHit without changing it; envia stores the new value afterwards. A direct call
// therefore advances seg but does not count as a hit for _ss.
ParametrosHit TGoogleAnalytics::PrepareParams()
{
    QMutexLocker l(&m_e->m);
    const qint64 agora = agoraUnix();
    ParametrosHit p;
    p << qMakePair(QStringLiteral("v"), QStringLiteral("2")) << qMakePair(QStringLiteral("tid"), m_e->tid)
      << qMakePair(QStringLiteral("cid"), m_e->cid);
    if (!m_e->uid.isEmpty()) p << qMakePair(QStringLiteral("uid"), m_e->uid);
    // _ss is 1 for the first hit of a second: with ultimoHit at 100, another hit at 100 gets 0 and
    // one at 101 gets 1. The counter is raised before use, so seg starts at 1.
    p << qMakePair(QStringLiteral("ul"), QStringLiteral("pt-br")) << qMakePair(QStringLiteral("sr"), m_e->resolucao)
      << qMakePair(QStringLiteral("uap"), QSysInfo::productType()) << qMakePair(QStringLiteral("uapv"), QSysInfo::kernelVersion())
      << qMakePair(QStringLiteral("an"), m_e->appNome + u' ' + m_e->appVersao) << qMakePair(QStringLiteral("ds"), QStringLiteral("app"))
      << qMakePair(QStringLiteral("geoid"), m_e->cidade + u',' + m_e->regiao + u',' + m_e->pais)
      << qMakePair(QStringLiteral("de"), QStringLiteral("UTF-8")) << qMakePair(QStringLiteral("sd"), m_e->profundidade)
      << qMakePair(QStringLiteral("gtm"), QStringLiteral("2oeb90")) << qMakePair(QStringLiteral("uaw"), QStringLiteral("0"))
      << qMakePair(QStringLiteral("_s"), QStringLiteral("1")) << qMakePair(QStringLiteral("sid"), QString::number(m_e->sid))
      << qMakePair(QStringLiteral("sct"), QStringLiteral("1")) << qMakePair(QStringLiteral("seg"), QString::number(++m_e->contador))
      << qMakePair(QStringLiteral("_ee"), QStringLiteral("1"))
      << qMakePair(QStringLiteral("_ss"), m_e->ultimoHit < agora ? QStringLiteral("1") : QStringLiteral("0"));
    return p;
}

QString TGoogleAnalytics::enderecoHit(const ParametrosHit &parametros, const ParametrosHit &parametrosEvento) const
{
    QStringList partes;
    auto junta = [&partes](const QString &nome, const QString &valor) {
        // Encoded before joining, so an & or = inside a value is not taken for a separator; "São"
        // becomes S%C3%A3o.
        partes << QString::fromLatin1(QUrl::toPercentEncoding(nome) + '=' + QUrl::toPercentEncoding(valor));
    };
    for (const auto &[n, v] : parametros) junta(n, v);
    for (const auto &[n, v] : parametrosEvento) junta(QStringLiteral("ep.") + n, v);
    // Event parameters come last, with their prefix: fatal = 1 ends up as ep.fatal=1. URL() locks
    // the mutex, so the caller must not hold it.
    return URL() + u'?' + partes.join(u'&');
}

void TGoogleAnalytics::envia(ParametrosHit proprios, ParametrosHit evento)
{
    // Tested before the login, so a missing ID throws even for users whose hits are dropped, and
    // before the counter moves.
    if (GooglePropertyID().trimmed().isEmpty()) throw ErroApp(QStringLiteral("Google Property ID \"TID\" não informado!"));
    // What labels the hit (counter, new-second flag) is fixed here, in the order the hits
    // were asked for; the thread only checks the connection and sends.
    const ParametrosHit comuns = PrepareParams();
    const QString endereco = enderecoHit(comuns + proprios, evento);
    QString login, nome, versao, url;
    std::function<bool()> online;
    {
        QMutexLocker l(&m_e->m);
        // Set only after PrepareParams has compared the old value; earlier, _ss would hardly ever
        // be 1.
        m_e->ultimoHit = agoraUnix();
        login = m_e->login;
        nome = m_e->appNome;
        versao = m_e->appVersao;
        url = m_e->url;
        online = m_e->online;
        // Nothing for the master user or without a login: not even a thread.
        if (login.isEmpty() || login.compare(QStringLiteral("MASTER"), Qt::CaseInsensitive) == 0) return;
        ++m_e->emCurso;
    }
    std::shared_ptr<Estado> e = m_e;
    // Works on the copies taken above and does not capture this: later setter calls leave this hit
    // unchanged, and the client may be gone before the thread ends.
    QThread *t = QThread::create([e, endereco, nome, versao, url, online] {
        // A given function replaces both default tests. Without one the host is tested first,
        // because a collector on this computer needs no network interface.
        const bool conectado = online ? online() : (hostLocal(QUrl(url).host()) || interfacesOnline());
        if (conectado) requisicao(endereco, nome, versao);
        QMutexLocker l(&e->m);
        // Lowered for a skipped send as well, and under the lock, so that a waiter woken here
        // reads the new count.
        --e->emCurso;
        e->terminou.wakeAll();
    });
    // The thread object has no parent and frees itself. It belongs to the calling thread, so the
    // deletion happens when that thread's event loop runs.
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

TGoogleAnalytics &TGoogleAnalytics::PageView(const QString &pagina, const QString &titulo)
{
    envia({{QStringLiteral("en"), QStringLiteral("page_view")}, {QStringLiteral("dl"), pagina}, {QStringLiteral("dt"), titulo}}, {});
    return *this;
}

TGoogleAnalytics &TGoogleAnalytics::ScreenView(const QString &tela)
{
    QString nome;
    {
        // The inner block releases the lock before envia, which takes it again; holding it across
        // the call would deadlock.
        QMutexLocker l(&m_e->m);
        nome = m_e->appNome;
    }
    envia({{QStringLiteral("en"), QStringLiteral("screen_view")}},
          {{QStringLiteral("app_name"), nome}, {QStringLiteral("screen_name"), tela}});
    return *this;
}

TGoogleAnalytics &TGoogleAnalytics::Event(const QString &acao, const ParametrosHit &parametrosEvento)
{
    envia({{QStringLiteral("en"), acao}}, parametrosEvento);
    return *this;
}

TGoogleAnalytics &TGoogleAnalytics::Exception(const QString &descricao, bool fatal)
{
    envia({{QStringLiteral("en"), QStringLiteral("error")}},
          {{QStringLiteral("description"), descricao}, {QStringLiteral("fatal"), fatal ? QStringLiteral("1") : QStringLiteral("0")}});
    return *this;
}

TGoogleAnalytics &TGoogleAnalytics::FirstVisit(const QString &pagina, const QString &titulo)
{
    envia({{QStringLiteral("en"), QStringLiteral("first_visit")}, {QStringLiteral("dl"), pagina}, {QStringLiteral("dt"), titulo}}, {});
    return *this;
}

// Sent as a page_view with the program's name as dh and the window's name as dl, without a title.
TGoogleAnalytics &TGoogleAnalytics::FormOpen(const QString &nomeJanela)
{
    QString nome;
    {
        QMutexLocker l(&m_e->m);
        nome = m_e->appNome;
    }
    envia({{QStringLiteral("en"), QStringLiteral("page_view")}, {QStringLiteral("dh"), nome}, {QStringLiteral("dl"), nomeJanela}}, {});
    return *this;
}

TGoogleAnalytics &TGoogleAnalytics::StartSession(const QString &pagina, const QString &titulo)
{
    ParametrosHit ep;
    bool primeira;
    {
        QMutexLocker l(&m_e->m);
        // The user's login travels as its hash here too.
        ep = {{QStringLiteral("user_city"), m_e->cidade}, {QStringLiteral("user_region"), m_e->regiao},
              {QStringLiteral("user_country"), m_e->pais}, {QStringLiteral("app_version"), m_e->appVersao},
              {QStringLiteral("user_login"), m_e->uid}};
        // Read and cleared under one lock, so a second StartSession sends no further first_visit.
        primeira = std::exchange(m_e->primeiraAbertura, false);
    }
    Event(QStringLiteral("session_start"), ep);
    // Follows session_start, so it carries the higher seg of the two.
    if (primeira) FirstVisit(pagina, titulo);
    return *this;
}

TGoogleAnalytics &TGoogleAnalytics::EndSession()
{
    Event(QStringLiteral("session_end"));
    QMutexLocker l(&m_e->m);
    // Must come after Event, in which envia sets ultimoHit. Back at 0, it makes the next hit carry
    // _ss = 1 even within the same second.
    m_e->ultimoHit = 0;
    return *this;
}
