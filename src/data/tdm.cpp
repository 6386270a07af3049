/*
 * Works out from BRUM.INI where the Firebird databases of the current year, the prior year and the
 * reference tables are, and runs the program's work on them through five connections. Opening a
 * connection first runs its hook, which composes the path through CaminhoBase, or copies it from a
 * sibling connection, and sets the credentials; on four of them a second hook then applies the
 * client context. The preparing hooks try the file on a throwaway connection before the real one
 * is configured, and turn a failure into a message for the user. inicializa must run before the
 * client context is used, because it creates m_cadcli. The rest saves table models inside
 * transactions, reads parameters and client data, and clears or restores lock dates.
 */
#include "tdm.h"
#include "configuracao.h"
#include "erros.h"
#include "fbapi.h"
#include "inifile.h"
#include "interacao.h"
#include "trataerros.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTemporaryFile>
#include <cstdio>

namespace {
const QString kSecao = QStringLiteral("BRUM");
const QString kTituloErroBase = QStringLiteral("Erro na Base de Dados");

// Up to and including the first "BRUM_8" (any letter case); the whole text when absent.
QString corteBrum8(const QString &t)
{
    // The match is cut right after its 6 characters, so "/dados/BRUM_8/BASES/" gives
    // "/dados/BRUM_8", with no separator at the end; callers add one with comSeparador.
    const int p = t.indexOf(QStringLiteral("BRUM_8"), 0, Qt::CaseInsensitive);
    return p < 0 ? t : t.left(p + 6);
}

QString comSeparador(const QString &t, const QString &sep) { return t.endsWith(sep) ? t : t + sep; }

// Either kind of slash counts as an ending, so a folder written in the Windows way does not get a
// second separator.
QString comBarra(QString pasta)
{
    if (!pasta.endsWith(u'/') && !pasta.endsWith(u'\\')) pasta += u'/';
    return pasta;
}

// Why the engine refused a database, in the user's words, with the engine's own text after.
QString explicaFalhaBase(long gds, const QString &texto)
{
    const QString suporte = configuracao().valor(QString::fromLatin1(Config::ContatoSuporte));
    QString motivo;
    switch (gds) {
    case 335544323: // not a valid database
    case 335544404: // corrupt
    case 335544649: // bad checksum
    case 335544335: // database file appears corrupt
        motivo = QStringLiteral("A base de dados está danificada (ou o arquivo não é uma base de dados). Não a use até que seja verificada: "
                                "anote esta mensagem e contate ") + suporte + u'.';
        break;
    case 335544379: // unsupported on-disk structure
        motivo = QStringLiteral("A base de dados é de outra versão do Firebird, que este programa não lê (estrutura em disco incompatível).");
        break;
    case 335544528: // shutdown
        motivo = QStringLiteral("A base de dados está fechada para manutenção (shutdown).");
        break;
    case 335544352: // no permission
    case 335544472: // login
        motivo = QStringLiteral("O acesso à base de dados foi negado.");
        break;
    // Codes not listed above, and the 0 passed when the engine gave none, are judged by the text
    // instead. "Permission denied" is tested first because "lock" is a short fragment that could
    // match in many messages.
    default:
        if (texto.contains(QStringLiteral("Permission denied")))
            motivo = QStringLiteral("Sem permissão para ler ou gravar o arquivo da base de dados.");
        else if (texto.contains(QStringLiteral("lock")) || texto.contains(QStringLiteral("Resource temporarily unavailable"))
                 || texto.contains(QStringLiteral("in use")))
            motivo = QStringLiteral("A base de dados está em uso exclusivo por outro processo.");
        else
            motivo = QStringLiteral("O Firebird recusou a abertura da base de dados.");
    }
    // Line breaks in the engine's text become " - ", so "a\nb" is shown as "a - b" and the whole
    // reason stays on one line after the \r.
    return motivo + QStringLiteral("\rMotivo informado pelo Firebird: ") + QString(texto).replace(u'\n', QStringLiteral(" - "));
}

// A key the path composition cannot do without.
QString chaveObrigatoria(TIniFile &ini, const QString &chave)
{
    // A value made only of blanks counts as missing, and the error names both the file and the key
    // so that the user can correct it.
    const QString v = ini.readString(kSecao, chave).trimmed();
    if (v.isEmpty())
        throw ErroApp(QStringLiteral("O arquivo de configuração %1 não informa a chave %2 da seção BRUM (a pasta das bases de dados). "
                                     "Sem ela o sistema não sabe onde está a base de dados.")
                          .arg(QDir::toNativeSeparators(ini.caminho()), chave));
    return v;
}

// A relative folder of this computer, taken from the folder of BRUM.INI; the trailing
// separator kept as written.
QString resolvePasta(const QString &valor, const QString &pastaIni)
{
    if (valor.isEmpty()) return valor;
    // A drive letter with a slash, or a leading slash or backslash, marks a path as absolute, and
    // it is returned exactly as written.
    static const QRegularExpression windows(QStringLiteral("^([A-Za-z]:[\\\\/]|[\\\\/])"));
    if (windows.match(valor).hasMatch()) return valor;
    // cleanPath drops a trailing separator, so it is remembered here and put back. CaminhoBase
    // appends "ARQ" and the year directly to the result: "bases\" under "/opt/brum" gives
    // "/opt/brum/bases\", to which "ARQ2024" can be joined.
    const bool barraFinal = valor.endsWith(u'/') || valor.endsWith(u'\\');
    QString r = QDir::cleanPath(QDir(pastaIni).absoluteFilePath(QString(valor).replace(u'\\', u'/')));
    if (barraFinal) r += valor.back();
    return r;
}

// Tries the three formats in turn and returns the first valid reading, so "05/03/2024",
// "2024-03-05" and "05.03.2024" are all 5 March 2024. Text that fits none gives an invalid QDate,
// which the caller must test.
QDate leData(const QString &t)
{
    for (const QString &f : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy")}) {
        const QDate d = QDate::fromString(t.trimmed(), f);
        if (d.isValid()) return d;
    }
    return {};
}
}

// Creates the connections closed and only attaches hooks; no path is read until one of them is
// opened. The hooks capture this, so the connections must not outlive the object.
Tdm::Tdm(const QString &pastaPrograma)
    : m_pastaPrograma(comBarra(QDir::cleanPath(QDir(pastaPrograma).absolutePath())))
{
    m_conexao = std::make_unique<Conexao>(QStringLiteral("Conexao"));
    m_conexaoAnt = std::make_unique<Conexao>(QStringLiteral("ConexaoAnt"));
    m_conexaoPCASP = std::make_unique<Conexao>(QStringLiteral("ConexaoPCASP"));
    m_fdCnx = std::make_unique<Conexao>(QStringLiteral("FDCnx"));
    m_fdCnxAnt = std::make_unique<Conexao>(QStringLiteral("FDCnxAnt"));
    m_conexao->antesDeConectar = [this](Conexao &c) { preparaConexao(c); };
    m_conexaoAnt->antesDeConectar = [this](Conexao &c) { preparaConexaoAnt(c); };
    m_conexaoPCASP->antesDeConectar = [this](Conexao &c) { preparaConexaoPCASP(c); };
    // The two FD connections take their database from the main and prior-year ones. The
    // m_fdAntProprio flag is read when the hook runs, not here, which lets
    // AbreConexaoAnoAnteriorFD change it for a single opening.
    m_fdCnx->antesDeConectar = [this](Conexao &c) { preparaFD(c, *m_conexao, false); };
    m_fdCnxAnt->antesDeConectar = [this](Conexao &c) { preparaFD(c, *m_conexaoAnt, m_fdAntProprio); };
    m_fdCnx->aposConectar = [this](Conexao &c) { depoisDeConectar(c); };
    m_fdCnxAnt->aposConectar = [this](Conexao &c) { depoisDeConectar(c); };
    // Here one Firebird layer plays both roles: the main and prior-year connections do the
    // program's own work too, so they carry the partition and activity-log context as well.
    m_conexao->aposConectar = [this](Conexao &c) { depoisDeConectar(c); };
    m_conexaoAnt->aposConectar = [this](Conexao &c) { depoisDeConectar(c); };
}

namespace {
// The reconnection handler captures nothing and finds its object through this pointer, so the last
// object registered is the one whose main connection is reopened.
Tdm *g_reconecta = nullptr;
}

void Tdm::registraReconexao()
{
    g_reconecta = this;
    defineReconexao([] {
        if (!g_reconecta) return;
        // Closing first forces a real reopening, which runs preparaConexao again and so reads
        // BRUM.INI afresh.
        g_reconecta->conexao().fecha();
        g_reconecta->conexao().abre();
    });
}

Tdm::~Tdm()
{
    // Only the registered object removes the handler; destroying another Tdm leaves the
    // registration in place.
    if (g_reconecta == this) {
        g_reconecta = nullptr;
        defineReconexao(nullptr);
    }
    // The order follows who refers to whom: m_cadcli was built on the main connection, and the FD
    // hooks refer to the main and prior-year ones, so the users go before what they use.
    m_cadcli.reset();
    m_fdCnxAnt.reset();
    m_fdCnx.reset();
    m_conexaoPCASP.reset();
    m_conexaoAnt.reset();
    m_conexao.reset();
}

void Tdm::inicializa()
{
    ErrosApply = 0;
    // Must exist before the first opening, because depoisDeConectar applies the client context
    // only when m_cadcli is set.
    m_cadcli = std::make_unique<TCadCli>(*m_conexao, -1);
    abreCliente(); // opens the main connection for the first time
    Mexer = texto(m_cliente.value(QStringLiteral("MEXER")));
    m_cadcli->refreshConnection(-1);
}

void Tdm::abreCliente()
{
    QSqlQuery q = m_conexao->executa(QStringLiteral("SELECT *  FROM CADCLI"));
    // Taken before any row is fetched, the record holds the column names without values. An empty
    // CADCLI therefore still leaves a record in which the fields can be looked up; otherwise the
    // first row replaces it.
    m_cliente = q.record();
    if (proxima(q)) m_cliente = q.record();
}

// ---------------------------------------------------------------- configuration and paths

QString Tdm::PastaIni(const QString &arquivo, bool forcaCopia)
{
    // The program folder is the answer unless terminal services mode is on and a copy of the file
    // exists in the user's own folder. The mode itself is always read from the central file, never
    // from the copy.
    QString resultado = m_pastaPrograma;
    TIniFile ini(m_pastaPrograma + arquivo);
    const bool terminal = ini.readString(kSecao, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")) == u"S";
    QString porMunicipio = QStringLiteral("N");
    if (terminal)
        porMunicipio = ini.readString(kSecao, QStringLiteral("TERMINAL_SERVICES_INSTALL_KARVON_CIDADE_BRUM_EXES"), QStringLiteral("N"));

    // Without APPDATA this stays empty and the program folder is used.
    QString pastaUsuario;
    const QString appdata = QString::fromLocal8Bit(qgetenv("APPDATA"));
    if (!appdata.isEmpty()) {
        const QString sep = appdata.contains(u'/') ? QStringLiteral("/") : QStringLiteral("\\");
        pastaUsuario = appdata + sep + QStringLiteral("Karvon") + sep;
        const QString dominio = QString::fromLocal8Bit(qgetenv("USERDOMAIN")).trimmed().toUpper();
        const QString interno = configuracao().valor(QString::fromLatin1(Config::DominioInterno)).trimmed().toUpper();
        if ((!interno.isEmpty() && dominio == interno) || porMunicipio == u"S") {
            // Takes the name of the folder that contains the program folder, with blanks replaced:
            // "/srv/Cidade Sul/BRUM_8/" gives "Cidade_Sul". Installations for different cities
            // thus keep separate copies for the same user.
            QString nome = QFileInfo(QDir::cleanPath(m_pastaPrograma)).dir().dirName();
            nome.replace(u' ', u'_');
            if (!nome.isEmpty()) pastaUsuario += nome + sep;
        }
        pastaUsuario += QStringLiteral("BRUM_8") + sep;
    }

    if (terminal && !pastaUsuario.isEmpty()) {
        const QString destino = pastaUsuario + arquivo;
        const QFileInfo central(m_pastaPrograma + arquivo), copia(destino);
        if (!copia.exists() || forcaCopia) {
            if (QDir().mkpath(pastaUsuario)) QFile::copy(m_pastaPrograma + arquivo, destino); // never overwrites
        } else if (central.exists() && central.lastModified() > copia.lastModified()) {
            // The central file changed (a new exercise, a moved server): the user's copy follows,
            // replaced at once so that no reader sees half a file.
            QTemporaryFile novo(pastaUsuario + QStringLiteral(".") + arquivo + QStringLiteral(".XXXXXX"));
            QFile origem(central.absoluteFilePath());
            if (novo.open() && origem.open(QIODevice::ReadOnly)) {
                const QByteArray dados = origem.readAll();
                // A short write or a failed flush skips the replacement, so a truncated file never
                // takes the place of the user's copy.
                if (novo.write(dados) == dados.size() && novo.flush()) {
                    novo.close();
                    // The temporary file was created in the destination folder, so the rename
                    // stays within one file system. If it fails, auto-remove is still on: the
                    // temporary file is deleted and the existing copy stays in use.
                    if (std::rename(QFile::encodeName(novo.fileName()).constData(), QFile::encodeName(destino).constData()) == 0)
                        novo.setAutoRemove(false);
                }
            }
        }
        // Checked at the end whatever happened above, so a folder or copy that could not be
        // created falls back to the program folder.
        if (QFileInfo::exists(destino)) resultado = pastaUsuario;
    }
    return resultado;
}

// Accepts exactly four digits after trimming: "2024" gives 2024, while "24" or an absent key
// throws. Everything that composes a yearly folder or file name relies on this.
int Tdm::anoIni(TIniFile &ini)
{
    const QString ano = ini.readString(kSecao, QStringLiteral("Ano")).trimmed();
    static const QRegularExpression quatro(QStringLiteral("^\\d{4}$"));
    if (!quatro.match(ano).hasMatch())
        throw ErroApp(QStringLiteral("O arquivo de configuração %1 não informa um ano de exercício válido (chave Ano da seção BRUM: \"%2\").")
                          .arg(QDir::toNativeSeparators(ini.caminho()), ano));
    return ano.toInt();
}

// Turns a code into a folder that ends in a separator, ready for a file name. Codes with D give
// the folder as this computer sees it and codes with B the one handed to the engine; TD and TB are
// the reference tables, and the A forms go back in years. Without a server both kinds give the
// same folder.
QString Tdm::CaminhoBase(const QString &codigoBruto)
{
    TIniFile ini(PastaIni() + QStringLiteral("BRUM.INI"));
    if (!ini.carregado())
        throw ErroApp(QStringLiteral("Arquivo de configuração não encontrado: ") + QDir::toNativeSeparators(ini.caminho()));
    const QString S = ini.readString(kSecao, QStringLiteral("Servidor")).trimmed();
    // A filled Servidor key switches every path below to server mode.
    const bool servidor = !S.isEmpty();
    const QString pastaIni = QFileInfo(ini.caminho()).absolutePath();
    // Paths of this computer are relative to the folder of BRUM.INI, never to the working folder.
    // Read where a code needs it, so that a missing key is named by the code that uses it.
    const auto caminhoDados = [&] {
        const QString c = chaveObrigatoria(ini, QStringLiteral("Caminho_Base_Dados"));
        // On a server the path belongs to the other machine, so it must not be resolved against a
        // folder of this one.
        return servidor ? c : resolvePasta(c, pastaIni);
    };
    const QString p = ini.readString(kSecao, QStringLiteral("SO_Servidor"), QStringLiteral("WINDOWS")).trimmed().toUpper() == u"LINUX"
                          ? QStringLiteral("/")
                          : QStringLiteral("\\");

    static const QRegularExpression re(QStringLiteral("^(D|B|DA|BA|TD|TB)(\\d*)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(codigoBruto.trimmed());
    if (!m.hasMatch()) throw ErroApp(QStringLiteral("Código de caminho desconhecido: ") + codigoBruto);
    const QString codigo = m.captured(1).toUpper();
    // No digits means 1, so "DA" and "DA1" are the same. The number counts only for DA and BA; for
    // the other codes it is accepted and has no effect.
    const int n = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();

    if (codigo == u"TD" || codigo == u"TB") {
        if (!servidor) return comSeparador(corteBrum8(caminhoDados()), p) + QStringLiteral("TABDEF") + p;
        if (codigo == u"TD") {
            // The TABDEF folder can have its own root; otherwise it is derived from
            // Diretorio_Servidor, cut after "BRUM_8".
            QString ref = ini.readString(kSecao, QStringLiteral("Diretorio_Servidor_TABDEF")).trimmed();
            if (ref.isEmpty()) ref = chaveObrigatoria(ini, QStringLiteral("Diretorio_Servidor"));
            const QString raiz = corteBrum8(resolvePasta(ref, pastaIni));
            const QString pasta = comSeparador(raiz, QStringLiteral("\\")) + QStringLiteral("TABDEF") + QStringLiteral("\\");
            // Composing this path also creates the folder when it is absent. QDir is given forward
            // slashes, while the returned text keeps the backslashes.
            if (!QDir().mkpath(QString(pasta).replace(u'\\', u'/')))
                throw ErroApp(QStringLiteral("Não é possível criar o diretório: ") + pasta);
            return pasta;
        }
        // Server and path fall back separately to the main ones. With server "srv", SO_Servidor
        // LINUX and the path "/dados/BRUM_8/BASES/", the result is "srv:/dados/BRUM_8/TABDEF/".
        const QString servRef = ini.readString(kSecao, QStringLiteral("ServidorTABDEF"), S).trimmed();
        QString caminhoRef = ini.readString(kSecao, QStringLiteral("Caminho_Base_Dados_TABDEF"));
        if (caminhoRef.isEmpty()) caminhoRef = corteBrum8(caminhoDados());
        return servRef + u':' + comSeparador(caminhoRef, p) + QStringLiteral("TABDEF") + p;
    }

    const int A = anoIni(ini);
    // With Ano 2024, "DA2" has a two-letter code and gives 2022, hence "ARQ2022"; "D" gives 2024.
    const int ano = codigo.size() == 2 ? A - n : A; // DA/BA go n years back
    const QString pastaAno = QStringLiteral("ARQ") + QString::number(ano);
    // The year folder is joined directly to the configured value, so the key has to end in a
    // separator; the same holds for the two server forms below.
    if (!servidor) return caminhoDados() + pastaAno + p;
    if (codigo.startsWith(u'D'))
        return resolvePasta(chaveObrigatoria(ini, QStringLiteral("Diretorio_Servidor")), pastaIni) + pastaAno + QStringLiteral("\\");
    return S + u':' + caminhoDados() + pastaAno + p;
}

// A connection without hooks. This matters because the preparing hooks themselves call TestaBase:
// testing through one of the hooked connections would lead back into the hook that asked for the
// test.
std::unique_ptr<Conexao> Tdm::novaConexaoTeste(const QString &banco)
{
    auto c = std::make_unique<Conexao>(QStringLiteral("FBConnection"));
    c->defineBanco(banco);
    configuraCredenciais(*c);
    return c;
}

// Proves that a database can really be opened by attaching and detaching. Every exception, even
// one from a path that cannot be composed, becomes false; motivoFalhaBase finds the reason
// afterwards.
bool Tdm::TestaBase(const QString &arquivo, const QString &codigo)
{
    try {
        QString cod = codigo;
        // The first D becomes B, since the engine needs its own form of the path: "D" turns into
        // "B", "DA2" into "BA2" and "TD" into "TB".
        const int d = cod.indexOf(u'D', 0, Qt::CaseInsensitive);
        if (d >= 0) cod[d] = u'B';
        auto c = novaConexaoTeste(CaminhoBase(cod) + arquivo);
        c->abre();
        c->fecha();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Only tests; no connection stays open afterwards. The year names the file and pathAnoAnt tells
// how many years back its folder is, so callers must pass a matching pair: with Ano 2024, 2022 and
// 2 lead to BRUM2022.FDB in ARQ2022.
bool Tdm::AbreConexaoAnoAnterior(int anoAnt, int pathAnoAnt, bool)
{
    const QString arquivo = QStringLiteral("BRUM%1.FDB").arg(anoAnt);
    const QString codigo = QStringLiteral("DA%1").arg(pathAnoAnt);
    try {
        // The file is looked for first as this computer sees it, which avoids an attachment
        // attempt when it is absent.
        if (!QFileInfo::exists(QString(CaminhoBase(codigo) + arquivo).replace(u'\\', u'/'))) return false;
    } catch (const std::exception &) {
        return false;
    }
    return TestaBase(arquivo, codigo);
}

bool Tdm::AbreConexaoAnoAnteriorFD(int anoAnt, int pathAnoAnt, bool mostraMsg)
{
    if (!AbreConexaoAnoAnterior(anoAnt, pathAnoAnt, mostraMsg)) return false;
    m_fdCnxAnt->fecha();
    m_fdCnxAnt->defineBanco(CaminhoBase(QStringLiteral("BA%1").arg(pathAnoAnt)) + QStringLiteral("BRUM%1.FDB").arg(anoAnt));
    // Tells preparaFD to keep the database set just above instead of copying that of m_conexaoAnt.
    // The flag covers this one opening and is cleared on failure too, or later openings would keep
    // the chosen year.
    m_fdAntProprio = true;
    try {
        m_fdCnxAnt->abre();
    } catch (...) {
        m_fdAntProprio = false;
        throw;
    }
    m_fdAntProprio = false;
    return true;
}

// ---------------------------------------------------------------- connection set-up

void Tdm::configuraCredenciais(Conexao &c)
{
    c.defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)),
                        configuracao().valor(QString::fromLatin1(Config::SenhaBanco)));
}

QString Tdm::motivoFalhaBase(const QString &arquivo, const QString &codigoLocal, const QString &codigoConexao)
{
    // A path that cannot be composed (a missing key) is the reason itself.
    const QString local = QString(CaminhoBase(codigoLocal) + arquivo);
    const QString banco = CaminhoBase(codigoConexao) + arquivo;
    TIniFile ini(PastaIni() + QStringLiteral("BRUM.INI"));
    const bool servidor = !ini.readString(kSecao, QStringLiteral("Servidor")).trimmed().isEmpty();
    // Without a server a missing file is settled here. In server mode the engine is asked
    // directly, and its "No such file" text leads to the same empty answer below.
    if (!servidor && !QFileInfo::exists(QString(local).replace(u'\\', u'/'))) return {};
    const auto erro = FbApi::testaAnexo(banco, configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)),
                                        configuracao().valor(QString::fromLatin1(Config::SenhaBanco)));
    // The attachment that TestaBase could not make has worked now, so the obstacle was temporary.
    if (!erro) return QStringLiteral("a base de dados abriu no teste seguinte; tente novamente");
    const QString texto = erro->mensagem();
    if (texto.contains(QStringLiteral("No such file or directory")) || texto.contains(QStringLiteral("(No such file"))) return {};
    return explicaFalhaBase(erro->gdscode().value_or(0), texto);
}

// Runs before each opening of the main connection. Every failure here is shown to the user and
// ends in ErroFinalizacao; the connection receives its database and credentials only after the
// trial opening has succeeded.
void Tdm::preparaConexao(Conexao &c)
{
    TIniFile ini(m_pastaPrograma + QStringLiteral("BRUM.INI"));
    if (!ini.carregado()) {
        Mensagem(QStringLiteral("Arquivo de configuração não encontrado: ") + QDir::toNativeSeparators(ini.caminho())
                     + QStringLiteral("\rO Sistema será finalizado."),
                 TipoMensagem::Erro, kTituloErroBase);
        throw ErroFinalizacao(QStringLiteral("BRUM.INI ausente"));
    }
    int ano = 0;
    QString banco;
    // Also fills ano and banco by reference. An invalid year or a missing key becomes a message
    // and ErroFinalizacao here, before any database is tried.
    const QString arquivo = [&] {
        try {
            ano = anoIni(ini);
            const QString a = QStringLiteral("BRUM%1.FDB").arg(ano);
            banco = CaminhoBase(QStringLiteral("B")) + a; // a missing key is told here
            return a;
        } catch (const ErroApp &e) {
            Mensagem(e.mensagem() + QStringLiteral("\rO Sistema será finalizado."), TipoMensagem::Erro, kTituloErroBase);
            throw ErroFinalizacao(e.mensagem());
        }
    }();
    if (!TestaBase(arquivo, QStringLiteral("D"))) {
        // The program ends here: the connection error that would follow adds nothing.
        QString motivo;
        try {
            motivo = motivoFalhaBase(arquivo, QStringLiteral("D"), QStringLiteral("B"));
        } catch (const ErroApp &e) {
            motivo = e.mensagem();
        }
        // An empty reason means that the file does not exist; otherwise the text names the path
        // and says why it was refused.
        if (motivo.isEmpty())
            Mensagem(QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."), TipoMensagem::Erro, kTituloErroBase);
        else
            Mensagem(QStringLiteral("Não foi possível abrir a Base de Dados do sistema \"%1\".\r%2\rO Sistema será finalizado.")
                         .arg(QDir::toNativeSeparators(banco), motivo),
                     TipoMensagem::Erro, kTituloErroBase);
        throw ErroFinalizacao(QStringLiteral("Base de Dados do sistema não encontrada"));
    }
    configuraCredenciais(c);
    c.defineBanco(banco);
}

// Unlike the main database, a prior-year one that cannot be opened only produces a warning. The
// connection is configured all the same and the opening goes on, so its own error still reaches
// the caller.
void Tdm::preparaConexaoAnt(Conexao &c)
{
    TIniFile ini(m_pastaPrograma + QStringLiteral("BRUM.INI"));
    // One year back, in step with the codes "DA" and "BA" without a number: Ano 2024 gives
    // BRUM2023.FDB in ARQ2023.
    const int ano = anoIni(ini) - 1;
    const QString arquivo = QStringLiteral("BRUM%1.FDB").arg(ano);
    if (!TestaBase(arquivo, QStringLiteral("DA"))) {
        QString motivo;
        try {
            motivo = motivoFalhaBase(arquivo, QStringLiteral("DA"), QStringLiteral("BA"));
        } catch (const ErroApp &e) {
            motivo = e.mensagem();
        }
        if (motivo.isEmpty())
            Mensagem(QStringLiteral("Não foi encontrada a Base de Dados do ano Anterior ! Serão utilizadas informações dos arquivos texto de Dezembro do ano anterior caso existam!"),
                     TipoMensagem::Aviso, QStringLiteral("Atençao"));
        else
            Mensagem(QStringLiteral("Não foi possível abrir a Base de Dados do ano Anterior \"%1\".\r%2")
                         .arg(QDir::toNativeSeparators(arquivo), motivo),
                     TipoMensagem::Aviso, QStringLiteral("Atençao"));
    }
    configuraCredenciais(c);
    c.defineBanco(CaminhoBase(QStringLiteral("BA")) + arquivo);
}

// The reference database has no year in its name or folder. Failing to open it ends in
// ErroFinalizacao, as with the main one.
void Tdm::preparaConexaoPCASP(Conexao &c)
{
    const QString arquivo = QStringLiteral("TCE_PCASP.FDB");
    if (!TestaBase(arquivo, QStringLiteral("TD"))) {
        QString motivo;
        try {
            motivo = motivoFalhaBase(arquivo, QStringLiteral("TD"), QStringLiteral("TB"));
        } catch (const ErroApp &e) {
            motivo = e.mensagem();
        }
        if (motivo.isEmpty())
            Mensagem(QStringLiteral("Base de Dados do sistema não encontrada ") + arquivo + QStringLiteral("!!! O Sistema será finalizado."),
                     TipoMensagem::Erro, kTituloErroBase);
        else
            Mensagem(QStringLiteral("Não foi possível abrir a Base de Dados do sistema \"%1\".\r%2\rO Sistema será finalizado.").arg(arquivo, motivo),
                     TipoMensagem::Erro, kTituloErroBase);
        throw ErroFinalizacao(QStringLiteral("Base de Dados do sistema não encontrada ") + arquivo);
    }
    configuraCredenciais(c);
    c.defineBanco(CaminhoBase(QStringLiteral("TB")) + arquivo);
}

QStringList Tdm::bancosDaInstalacao()
{
    // As this computer sees them: in server mode through the workstation's mapped folder.
    QStringList r;
    // A path that cannot be composed is left out so that the others are still listed. Entries are
    // not checked for existence.
    auto junta = [&](const QString &codigo, const QString &arquivo) {
        try {
            r << QString(CaminhoBase(codigo) + arquivo).replace(u'\\', u'/');
        } catch (const std::exception &) {
        }
    };
    TIniFile ini(PastaIni() + QStringLiteral("BRUM.INI"));
    // An invalid year loses only the two yearly databases; the reference one is still added after
    // this block.
    try {
        const int ano = anoIni(ini);
        junta(QStringLiteral("D"), QStringLiteral("BRUM%1.FDB").arg(ano));
        junta(QStringLiteral("DA"), QStringLiteral("BRUM%1.FDB").arg(ano - 1));
    } catch (const std::exception &) {
    }
    junta(QStringLiteral("TD"), QStringLiteral("TCE_PCASP.FDB"));
    // A colon marks a "server:path" name, which is no path of this computer, and also a drive
    // letter. The file added here may already be in the list under code D.
    if (m_conexao && !m_conexao->banco().contains(u':')) r << m_conexao->banco();
    return r;
}

void Tdm::preparaFD(Conexao &c, Conexao &origem, bool usaProprio)
{
    if (&origem == m_conexao.get()) {
        // Opening the main connection first makes its hook check and set the database name, which
        // is then copied.
        m_conexao->abre(); // both always point at the same file
        c.defineBanco(m_conexao->banco());
    } else if (!usaProprio) {
        // While the prior-year connection has no database name yet, the path is composed here
        // directly, without opening that connection or showing its warning.
        if (origem.banco().isEmpty()) {
            TIniFile ini(PastaIni() + QStringLiteral("BRUM.INI"));
            const int ano = anoIni(ini) - 1;
            c.defineBanco(CaminhoBase(QStringLiteral("BA")) + QStringLiteral("BRUM%1.FDB").arg(ano));
        } else {
            c.defineBanco(origem.banco());
        }
    }
    configuraCredenciais(c);
}

void Tdm::depoisDeConectar(Conexao &c)
{
    // Both steps share one try, so a failure in the client context also skips aoConectar. Neither
    // stops the connection from being used.
    try {
        if (m_cadcli) m_cadcli->setContextoDB(c);
        if (aoConectar) aoConectar(c);
    } catch (const std::exception &) {
        // a database without the log procedures still works
    }
}

// ---------------------------------------------------------------- save routines

namespace {
QString lugarErro(const QString &metodo)
{
    return QStringLiteral("<b>Lugar</b>: Classe %1 \r<b>Método:</b> %2\r<b>Descrição do Erro:</b> \r").arg(QStringLiteral("TDmFD"), metodo);
}

// Prefers the database's own words and falls back to the general text when the driver reports
// none.
QString erroModelo(const QSqlTableModel *m)
{
    const QString t = m->lastError().databaseText().trimmed();
    return t.isEmpty() ? m->lastError().text() : t;
}

// Pending changes are dropped and the rows read again, so what is shown is what is stored.
void descarta(const QList<QSqlTableModel *> &ms)
{
    for (QSqlTableModel *m : ms) {
        m->revertAll();
        m->select();
    }
}
}

// Saves several models as one unit. A transaction already open belongs to the caller: success
// leaves the commit to it, but a failure rolls back all of it, including what the caller did
// before. A refused submit returns false, while an exception is rethrown as ErroApp with the place
// added.
bool Tdm::SalvarQuery(Conexao &c, const QList<QSqlTableModel *> &modelos, int)
{
    const bool iniciou = !c.emTransacao();
    try {
        if (iniciou) c.iniciaTransacao();
        int erros = 0;
        QList<QSqlTableModel *> alterados;
        for (QSqlTableModel *m : modelos) {
            if (!m->isDirty()) continue;
            alterados << m;
            // A failing model does not stop the loop; the others are still submitted and the
            // rollback below undoes them together.
            if (!m->submitAll()) ++erros;
        }
        if (erros != 0) {
            c.rollback();
            descarta(alterados);
            return false;
        }
        if (iniciou) c.commit();
        return true;
    } catch (const std::exception &e) {
        if (c.emTransacao()) {
            c.rollback();
            descarta(modelos);
        }
        // ErroApp carries its message as a QString; for other exceptions what() is read as UTF-8.
        const QString m = dynamic_cast<const ErroApp *>(&e) ? static_cast<const ErroApp &>(e).mensagem() : QString::fromUtf8(e.what());
        throw ErroApp(lugarErro(QStringLiteral("SalvarQuery")) + m);
    }
}

bool Tdm::SalvarQuery(QSqlTableModel *modelo, int, bool silencioso)
{
    const QString nome = modelo ? modelo->objectName() : QString();
    try {
        if (!modelo || !modelo->database().isValid())
            throw ErroApp(QStringLiteral("%1: Conexão não foi definida").arg(nome));
        // An unchanged model succeeds at once, without starting a transaction.
        if (!modelo->isDirty()) return true;
        Conexao *c = nullptr;
        // The model knows only its connection's name, so the owning Conexao is found by it. The
        // PCASP connection is not among the candidates, so a model on it is rejected by the error
        // below.
        for (Conexao *x : {m_fdCnx.get(), m_conexao.get(), m_fdCnxAnt.get(), m_conexaoAnt.get()})
            if (x->nome() == modelo->database().connectionName()) c = x;
        if (!c) throw ErroApp(QStringLiteral("%1: Conexão não foi definida").arg(nome));
        const bool iniciou = !c->emTransacao();
        if (iniciou) {
            try {
                c->iniciaTransacao();
            } catch (const ErroApp &e) {
                throw ErroApp(QStringLiteral("%1 - Connection: %2").arg(nome, e.mensagem()));
            }
        }
        try {
            if (!modelo->submitAll())
                throw ErroBanco(QStringLiteral("%1(%2) - ApplyUpdates: Erro ao aplicar as mudanças\r%3").arg(nome).arg(1).arg(erroModelo(modelo)));
            // The commit is inside the try so that its failure also rolls back and reloads the
            // model.
            if (iniciou) c->commit();
        } catch (const ErroApp &e) {
            c->rollback();
            descarta({modelo});
            throw ErroApp(QStringLiteral("%1: %2").arg(nome, e.mensagem()));
        }
        return true;
    } catch (const ErroApp &) {
        // Silent mode turns an ErroApp into false; by then the rollback and reload have already
        // been done.
        if (silencioso) return false;
        throw;
    }
}

// Stops at the first failure. With no transaction open each model commits by itself, so those
// saved before the failing one stay saved; for all or nothing, use the overload that takes a
// Conexao.
bool Tdm::SalvarQuery(const QList<QSqlTableModel *> &modelos, int maxErros, bool silencioso)
{
    for (QSqlTableModel *m : modelos)
        if (!SalvarQuery(m, maxErros, silencioso)) return false;
    return true;
}

bool Tdm::ExecDireto(const QString &comando)
{
    // Opened first so that its database name is known. This is outside the try, so a failure here
    // is thrown instead of being returned as false.
    m_fdCnx->abre();
    // A separate connection keeps this commit or rollback away from transactions open on the
    // others.
    auto c = novaConexaoTeste(m_fdCnx->banco());
    try {
        c->abre();
        c->iniciaTransacao();
        c->executa(comando);
        c->commit();
        return true;
    } catch (const std::exception &) {
        c->rollback();
        return false;
    }
}

QString Tdm::BuscaParametro(const QString &modulo, const QString &parametro, const QString &padrao)
{
    const QList<QSqlRecord> r = m_fdCnx->linhas(
        QStringLiteral("SELECT CS.VALOR FROM CONFIG_BRUM CS WHERE UPPER(CS.MODULO) = UPPER(?) AND UPPER(CS.PARAMETRO) = UPPER(?)"),
        {modulo, parametro});
    // Only a single match counts: no row, or several that differ only in letter case, give padrao.
    if (r.size() == 1) return texto(r.first().value(0));
    return padrao;
}

// The inner SELECT must find at most one row in VERSAO, or the engine rejects the whole query.
// With no row in CADCLI, Cliente keeps its values.
void Tdm::AtualizaCliente()
{
    QSqlQuery q = m_fdCnx->executa(QStringLiteral("SELECT CC.*, (SELECT V.NROSCRIPT FROM VERSAO V) AS NROSCRIPT FROM CADCLI CC"));
    if (!proxima(q)) return;
    auto texto_ = [&](const char *c, QString &dest) {
        const QVariant v = q.value(QString::fromLatin1(c));
        // A NULL or absent column leaves the previous value, so repeated calls never blank a field
        // already filled.
        if (v.isValid() && !v.isNull()) dest = v.toString();
    };
    auto inteiro = [&](const char *c, int &dest) {
        const QVariant v = q.value(QString::fromLatin1(c));
        if (!v.isValid() || v.isNull()) return;
        bool ok = false;
        // Goes through text so that character columns work too: " 12 " gives 12, while "1.5" shows
        // the message and keeps the old number.
        const int i = v.toString().trimmed().toInt(&ok);
        if (ok) dest = i;
        else Mensagem(QStringLiteral("Erro ao Preencher Cliente (FireDAC)"));
    };
    texto_("CGC", Cliente.CGC);
    texto_("CLNT1", Cliente.CLNT1);
    texto_("CLNT2", Cliente.CLNT2);
    texto_("CLNT3", Cliente.CLNT3);
    texto_("CID", Cliente.CID);
    texto_("ENDERE", Cliente.ENDERE);
    texto_("MEXER", Cliente.MEXER);
    inteiro("EMPRESA", Cliente.EMPRESA);
    inteiro("NROSCRIPT", Cliente.NROSCRIPT);
}

// ---------------------------------------------------------------- entity locks

namespace {
// A column name cannot be a bound parameter, so callers insert it into the SQL text; taking it
// from this fixed pair keeps the type argument itself out of the statement. An unknown type gives
// an empty name, and both callers then do nothing.
QString colunaTrava(const QString &tipo)
{
    if (tipo == u"TDO") return QStringLiteral("TRAVADIARIO");
    if (tipo == u"TRA") return QStringLiteral("TRAVA");
    return {};
}
}

// Clears the lock date without returning it, so a caller that wants to restore it must read it
// beforehand. The NOT NULL condition leaves rows that are already unlocked untouched.
void Tdm::LiberaTrava(const QString &tipo, int empresa)
{
    const QString col = colunaTrava(tipo);
    if (col.isEmpty()) return;
    m_conexao->executa(QStringLiteral("UPDATE TABEMPRESA SET %1 = NULL WHERE EMPRESA = ? AND %1 IS NOT NULL").arg(col), {empresa});
}

// Puts back a date saved before LiberaTrava. With 31/03/2024 saved, a column that is NULL or holds
// 28/02/2024 becomes 31/03/2024, while 30/04/2024 stays. Blank text means there was no lock to
// restore, and unreadable text throws before anything is written.
void Tdm::RestauraTrava(const QString &tipo, int empresa, const QString &dataSalva)
{
    const QString col = colunaTrava(tipo);
    if (col.isEmpty() || dataSalva.trimmed().isEmpty()) return;
    const QDate d = leData(dataSalva);
    if (!d.isValid()) throw ErroConversao(QStringLiteral("'%1' is not a valid date").arg(dataSalva));
    // One statement: a lock date that someone moved past the saved one meanwhile stays.
    m_conexao->executa(QStringLiteral("UPDATE TABEMPRESA SET %1 = ? WHERE EMPRESA = ? AND (%1 IS NULL OR %1 <= ?)").arg(col), {d, empresa, d});
}
