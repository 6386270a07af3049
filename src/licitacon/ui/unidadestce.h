#pragma once
// The court's unit-of-measure codes offered for CADUNIMEDIDA.SIGLA_TCE.
#include <QList>
#include <QString>

struct UnidadeTCE {
    QString sigla, descricao;
};
const QList<UnidadeTCE> &UnidadesTCE();
