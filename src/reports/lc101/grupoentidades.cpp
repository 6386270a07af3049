/*
 * Turns a group of entities into a label, an SQL condition and the name a header prints.
 * condicaoGrupo and nomeGrupo both tell the council and the pension fund apart by TABEMPRESA's
 * TIPO, so the filtered rows and the printed name follow one classification. `unidade` matters
 * only for UnidadeGestora.
 */
#include "grupoentidades.h"
#include "conexao.h"
#include "erros.h"
#include <QRegularExpression>

namespace lc101 {

QString nomeEscolha(GrupoEntidades g)
{
    switch (g) {
    case GrupoEntidades::Consolidado: return QStringLiteral("Consolidado");
    case GrupoEntidades::Executivo: return QStringLiteral("Poder Executivo");
    case GrupoEntidades::Legislativo: return QStringLiteral("Poder Legislativo");
    case GrupoEntidades::RPPS: return QStringLiteral("RPPS");
    case GrupoEntidades::UnidadeGestora: return QStringLiteral("Unidade Gestora");
    }
    return {};
}

QString condicaoGrupo(GrupoEntidades g, const QString &coluna, int unidade)
{
    // Admits a name with at most one alias before it, such as "E.EMPRESA"; blanks, quotes and
    // brackets do not match.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    if (!nome.match(coluna).hasMatch())
        throw ErroApp(QStringLiteral("Coluna de entidade inválida no filtro do relatório: \"%1\".").arg(coluna));
    switch (g) {
    case GrupoEntidades::Consolidado: return {};
    case GrupoEntidades::Executivo:
        // The executive is defined by exclusion, so an entity of any type other than 2 and 8, or
        // one without a row in TABEMPRESA, counts as executive.
        return QStringLiteral("%1 not in (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO IN (%2,%3))")
            .arg(coluna).arg(TipoLegislativo).arg(TipoRPPS);
    case GrupoEntidades::Legislativo:
    case GrupoEntidades::RPPS:
        return QStringLiteral("%1 in (select Z.EMPRESA from TABEMPRESA Z where Z.TIPO = %2)")
            .arg(coluna).arg(g == GrupoEntidades::Legislativo ? TipoLegislativo : TipoRPPS);
    case GrupoEntidades::UnidadeGestora: return QStringLiteral("%1 = %2").arg(coluna).arg(unidade);
    }
    return {};
}

QString nomeGrupo(Conexao &c, GrupoEntidades g, int unidade)
{
    QVariant v;
    switch (g) {
    case GrupoEntidades::Consolidado:
    case GrupoEntidades::Executivo: v = c.escalar(QStringLiteral("SELECT CLNT1 FROM CADCLI")); break;
    case GrupoEntidades::Legislativo:
        // With several entities of this type, the order puts the lowest code first.
        v = c.escalar(QStringLiteral("select nome from tabempresa where tipo = ? order by empresa"), {TipoLegislativo});
        break;
    case GrupoEntidades::RPPS:
        v = c.escalar(QStringLiteral("select nome from tabempresa where tipo = ? order by empresa"), {TipoRPPS});
        break;
    case GrupoEntidades::UnidadeGestora:
        v = c.escalar(QStringLiteral("select nome from tabempresa where empresa = ?"), {unidade});
        break;
    }
    return texto(v).trimmed();
}

} // namespace lc101
