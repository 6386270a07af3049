/*
 * Creates, probes and drops databases through the Firebird C API, turning its status vectors into
 * ErroBanco. Every operation makes its own attachment and shares no state with the others or with
 * Qt's connections. A nonzero return from an API call means failure, with the details in the
 * status vector passed to it.
 */
#include "fbapi.h"
#include "erros.h"
#include <ibase.h>
#include <QByteArray>

namespace {
// Doubles single quotes for an SQL literal: d'agua becomes d''agua, so the quote does not end the
// text.
QString aspas(QString s) { return s.replace(u'\'', QStringLiteral("''")); }
}

namespace FbApi {

QString textoStatus(const ISC_STATUS *status)
{
    QString msg;
    char buf[1024];
    // fb_interpret moves this pointer on by one message per call and returns 0 at the end, hence a
    // copy of the caller's pointer.
    const ISC_STATUS *p = status;
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!msg.isEmpty()) msg += u'\n';
        msg += QString::fromUtf8(buf);
    }
    return msg;
}

void lanca(const ISC_STATUS *status)
{
    // The second element of the vector holds the Firebird code of the first error.
    throw ErroBanco(textoStatus(status), int(isc_sqlcode(status)), long(status[1]));
}

void criaBanco(const QString &caminho, const QString &usuario, const QString &senha, const QString &charset, int tamanhoPagina)
{
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    QString sql = QStringLiteral("CREATE DATABASE '%1' USER '%2'").arg(aspas(caminho), aspas(usuario));
    if (!senha.isEmpty()) sql += QStringLiteral(" PASSWORD '%1'").arg(aspas(senha));
    sql += QStringLiteral(" PAGE_SIZE %1 DEFAULT CHARACTER SET %2").arg(tamanhoPagina).arg(charset);
    const QByteArray s = sql.toUtf8();
    // Length 0 means the text ends at its null byte. Both handles start at zero because CREATE
    // DATABASE needs no attachment or transaction; it fills in db itself.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, s.constData(), 3, nullptr)) lanca(status);
    // The statement leaves the new database attached; without this the handle would keep it in
    // use.
    if (isc_detach_database(status, &db)) lanca(status);
}

namespace {
QByteArray dpbUsuario(const QString &usuario, const QString &senha)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const QByteArray u = usuario.toUtf8(), p = senha.toUtf8();
    // Each item is a tag, one length byte and the bytes: a six-letter user takes eight bytes.
    dpb.append(char(isc_dpb_user_name)).append(char(u.size())).append(u);
    if (!p.isEmpty()) dpb.append(char(isc_dpb_password)).append(char(p.size())).append(p);
    return dpb;
}
}

std::optional<ErroBanco> testaAnexo(const QString &banco, const QString &usuario, const QString &senha)
{
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    const QByteArray dpb = dpbUsuario(usuario, senha);
    const QByteArray c = banco.toUtf8();
    if (isc_attach_database(status, 0, c.constData(), &db, short(dpb.size()), dpb.constData()))
        return ErroBanco(textoStatus(status), int(isc_sqlcode(status)), long(status[1]));
    // The attach has already answered the question, so a failing detach is ignored.
    isc_detach_database(status, &db);
    return std::nullopt;
}

void apagaBanco(const QString &caminho, const QString &usuario, const QString &senha)
{
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const QByteArray u = usuario.toUtf8(), p = senha.toUtf8();
    dpb.append(char(isc_dpb_user_name)).append(char(u.size())).append(u);
    if (!p.isEmpty()) dpb.append(char(isc_dpb_password)).append(char(p.size())).append(p);
    const QByteArray c = caminho.toUtf8();
    if (isc_attach_database(status, 0, c.constData(), &db, short(dpb.size()), dpb.constData())) lanca(status);
    // Dropping needs a live attachment and ends it on success, so no detach follows.
    if (isc_drop_database(status, &db)) lanca(status);
}

}
