#pragma once
// The analytics client: hits of the measurement protocol sent as HTTP(S) GET requests to the
// collection endpoint, each from a short-lived background thread, so that the calling (window)
// thread never waits and a failed request costs the user nothing. Nothing is sent while the
// computer is offline, or for the user MASTER or an empty login. The login itself never leaves
// the computer: the user ID sent is a salted hash of it.
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

using ParametrosHit = QList<QPair<QString, QString>>;

class TGoogleAnalytics {
public:
    // `url`: the endpoint, the service's address + "/g/collect".
    TGoogleAnalytics(const QString &googlePropertyID, const QString &url);
    // Waits half a second at most for requests under way.
    ~TGoogleAnalytics();
    TGoogleAnalytics(const TGoogleAnalytics &) = delete;
    TGoogleAnalytics &operator=(const TGoogleAnalytics &) = delete;

    QString GooglePropertyID() const;
    TGoogleAnalytics &GooglePropertyID(const QString &tid);
    QString ClienteID() const;
    TGoogleAnalytics &ClienteID(const QString &cid);
    // The user ID sent: the salted hash of the login (empty for an empty login).
    QString UserID() const;
    // Sets the login (kept only to decide whether to send) and the user ID from it.
    TGoogleAnalytics &UserID(const QString &login, const QString &sal);
    QString URL() const;
    TGoogleAnalytics &URL(const QString &url);
    TGoogleAnalytics &AppInfo(const QString &nome, const QString &versao);
    // City, region, country (geoid) and whether this is the first open on this computer.
    TGoogleAnalytics &Local(const QString &cidade, const QString &regiao, const QString &pais);
    TGoogleAnalytics &PrimeiraAbertura(bool primeira);
    QString SystemPlatform() const;
    QString ScreenResolution() const;

    // Hits. Each throws ErroApp("Google Property ID \"TID\" não informado!") without an ID.
    TGoogleAnalytics &PageView(const QString &pagina, const QString &titulo);
    TGoogleAnalytics &ScreenView(const QString &tela);
    TGoogleAnalytics &Event(const QString &acao, const ParametrosHit &parametrosEvento = {});
    TGoogleAnalytics &Exception(const QString &descricao, bool fatal);
    TGoogleAnalytics &FirstVisit(const QString &pagina, const QString &titulo);
    TGoogleAnalytics &FormOpen(const QString &nomeJanela);
    TGoogleAnalytics &StartSession(const QString &pagina, const QString &titulo);
    TGoogleAnalytics &EndSession();

    // The common parameters of a hit, in their order (advances the hit counter).
    ParametrosHit PrepareParams();
    // The address of a hit: the endpoint + "?" + the parameters, URL-encoded.
    QString enderecoHit(const ParametrosHit &parametros, const ParametrosHit &parametrosEvento) const;

    // Whether the computer is online (checked in the background thread before each send);
    // by default the network interfaces tell, and a collection host on this computer counts
    // as reachable.
    void defineVerificaConexao(std::function<bool()> online);
    // Waits (processing nothing) up to `ms` for the requests under way; true when none is left.
    bool aguardaEnvios(int ms) const;
    int enviosEmCurso() const;

    struct Estado;

private:
    void envia(ParametrosHit proprios, ParametrosHit evento);
    std::shared_ptr<Estado> m_e;
};

// The salted hash of a login: hex SHA-256 of the salt, ":" and the trimmed login.
QString hashUsuario(const QString &login, const QString &sal);
