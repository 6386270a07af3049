#pragma once
// Small text and number routines shared by every feature.
#include <QString>
#include <QStringList>
#include <QVariant>

QString VersaoPrograma(const QString &prefixo = {});
QString SimNao(bool flag);
bool EhSim(const QString &texto);

// " (COL like 'A%') OR (COL like 'B%')" built from "a;b". The pieces are quoted
// (embedded quotes doubled) so typed text cannot leave the literal.
QString FiltroLikeOu(const QString &coluna, const QString &palavras);

// Conditions "Upper(COL) like ?" joined by " AND "; the values go to `parametros` in order.
struct FiltroComParametros {
    QString condicao;
    QVariantList parametros;
};
FiltroComParametros FiltroLikeE(const QString &coluna, const QString &palavras);

QString SoNumeros(const QString &texto);
QString TiraPontos(const QString &texto);
QString TiraEspacos(const QString &texto);
bool EstaVazio(const QString &texto);
// Half away from zero at `casas` decimals, as fixed-notation formatting does it.
double Arredonda(double valor, int casas);
bool ValidaCPF(const QString &texto);
bool ValidaCNPJ(const QString &texto);
bool DataVazia(const QString &texto);
template <typename T> T Iif(bool flag, const T &a, const T &b) { return flag ? a : b; }
// Starts a program without waiting; true when it started.
bool Executa(const QString &linhaComando);
// Accented letters replaced by plain ones; every other character kept.
QString TiraAcento(const QString &texto);
