/*
 * Prepares the program for work: it chooses the configuration folder, merges the user's data from
 * options and environment, opens the data side, refuses an old schema and seeds the parameter row.
 * IniciaSistema ties these steps together, and their order matters. The user and the connect hook
 * are set before inicializa, so a log started while connecting already carries the name and CPF.
 * Log errors are swallowed, whereas an old schema ends in ErroFinalizacao.
 */
#include "inicializacao.h"
#include "configuracao.h"
#include "erros.h"
#include "funcoes.h"
#include "interacao.h"
#include "logdb.h"
#include "saidasegura.h"
#include "trataerros.h"
#include <QDate>
#include <QDir>
#include <QSqlQuery>

QString pastaConfiguracao(const QString &opcao, const QString &pastaDoPrograma)
{
    // A relative path is resolved against the current directory here, so a later change of
    // directory does not move it. Whether the folder exists is not checked.
    if (!opcao.isEmpty()) return QDir(opcao).absolutePath();
    const QString env = QString::fromLocal8Bit(qgetenv("VOLMA_CONFIG"));
    if (!env.isEmpty()) return QDir(env).absolutePath();
    return pastaDoPrograma;
}

QString mensagemVersao(const QString &lido)
{
    return QStringLiteral("Para utilizar essa versão do Vodiver URI! É necessário ATUALIZAR O TABDEF no mínimo para o script ")
           + QString::number(kScriptMinimo) + QStringLiteral(" !") + u'\r' + QStringLiteral("O script atual do seu banco de dados é ") + lido
           + u'.' + u'\r' + QStringLiteral("O módulo será finalizado!");
}

bool VerificaVersao(Tdm &dm, bool mostraMensagem)
{
    const QVariant v = dm.conexao().escalar(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    // A missing row and a NULL both become empty text, which toInt rejects, so a database without
    // a readable script number is refused like an old one.
    const QString lido = v.isValid() && !v.isNull() ? v.toString() : QString();
    bool ok = false;
    const int n = lido.toInt(&ok);
    // With the minimum at 19249, a database at 19249 passes and one at 19248 does not.
    if (ok && n > kScriptMinimo - 1) return true;
    if (mostraMensagem) Mensagem(mensagemVersao(lido), TipoMensagem::Informacao);
    return false;
}

void SemeiaParametros(Tdm &dm)
{
    Conexao &c = dm.fdCnx();
    Transacao t(c);
    QSqlQuery q = c.executa(QStringLiteral("select TIPO, EMPRESA, SIAPC from VOLMA_PARAM"));
    if (proxima(q)) {
        const QVariant siapc = q.value(2);
        // Only the first row is examined. A single space counts as unset, like NULL; other values
        // are left alone.
        if (siapc.isNull() || siapc.toString() == u" ") {
            // The key values are copied out before finish, because the query's row can no longer
            // be read afterwards.
            const QString tipo = q.value(0).toString();
            const int empresa = q.value(1).toInt();
            q.finish();
            // toInt turned a NULL EMPRESA into 0, so COALESCE is needed for such a row to match
            // its own key.
            c.executa(QStringLiteral("UPDATE VOLMA_PARAM SET SIAPC = 'F' WHERE TIPO = ? AND COALESCE(EMPRESA, 0) = ?"), {tipo, empresa});
        }
    } else {
        q.finish();
        const QVariant cid = c.escalar(QStringLiteral("SELECT FIRST 1 UPPER(CID) AS CID FROM CADCLI"));
        QVariant municipio; // null when CADCLI is empty
        if (cid.isValid()) municipio = cid.isNull() ? QVariant() : QVariant(TiraAcento(cid.toString()));
        c.executa(QStringLiteral("INSERT INTO VOLMA_PARAM (SIAPC, CTA_DISP, CAD_RELAC_FICHA, RUBZEROS, LICANO, CONTRATO_PAD, TIPO, MUNICIPIO) "
                                 "VALUES ('F', 'C', 'S', '000', ?, 'C', 'C', ?)"),
                  {QString::number(QDate::currentDate().year()), municipio});
    }
    t.commit();
}

bool MostraBotaoParametros(const ContextoUsuario &u)
{
    return u.nome == u"MASTER" || u.login.contains(u'@') || u.nivel == u"1";
}

ContextoUsuario contextoDoAmbiente(const ContextoUsuario &o)
{
    auto env = [](const char *n) { return QString::fromLocal8Bit(qgetenv(n)); };
    ContextoUsuario u;
    // Each field is decided separately, so a login from the options can be combined with a name
    // from the environment.
    u.codigo = o.codigo.isEmpty() ? env("VOLMA_CODIGO") : o.codigo;
    u.login = o.login.isEmpty() ? env("VOLMA_USUARIO") : o.login;
    u.nome = o.nome.isEmpty() ? env("VOLMA_NOME") : o.nome;
    u.nivel = o.nivel.isEmpty() ? env("VOLMA_NIVEL") : o.nivel;
    u.cpf = o.cpf.isEmpty() ? env("VOLMA_CPF") : o.cpf;
    return u;
}

void IniciaLogDB(Tdm &dm, Conexao &c)
{
    try {
        // logLigado comes last, so the trail is switched on only after the context, name and CPF
        // were accepted; an exception earlier in the chain skips it.
        TLogDB::GetInstance(&c, dm.PastaIni())
            ->iniciaLog()
            .logNomeUsuarioBRUM(dm.usuario.nome)
            .logCpfUsuarioBRUM(dm.usuario.cpf)
            .logLigado();
    } catch (const std::exception &) {
        // a database without the log procedures still works
    }
}

std::unique_ptr<Tdm> IniciaSistema(const QString &pastaPrograma, const ContextoUsuario &usuario)
{
    configuracao().carregar(pastaPrograma);
    auto dm = std::make_unique<Tdm>(pastaPrograma);
    dm->usuario = usuario; // named by the activity log that starts on every connection
    // The hook keeps a plain pointer to the Tdm that holds it. Returning the unique_ptr moves
    // ownership but not the object, so the pointer stays valid.
    dm->aoConectar = [d = dm.get()](Conexao &c) { IniciaLogDB(*d, c); };
    dm->inicializa();
    if (!VerificaVersao(*dm, true)) {
        dm->conexao().fecha();
        throw ErroFinalizacao(QStringLiteral("versão do banco de dados"));
    }
    dm->usuario = usuario;
    dm->BRUM_Codigo = usuario.codigo;
    dm->BRUM_Usuario_Lido = usuario.nome;
    SemeiaParametros(*dm);
    dm->registraReconexao();
    // Report, picture and backup outputs never replace these files.
    SaidaSegura::protegeBancos(dm->bancosDaInstalacao());
    try {
        TLogDB::GetInstance(&dm->conexao(), dm->PastaIni())
            ->addTextoLog(QStringLiteral("Entrou no VOL-MA ") + VersaoPrograma(), TAcaoLogDB::ENTROU, dm->Cadcli().DB());
    } catch (const std::exception &) {
        // a database without the log procedures still works
    }
    return dm;
}
