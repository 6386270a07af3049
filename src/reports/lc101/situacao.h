#pragma once
// The situation page: each legal index of the period (personnel share of the executive and of
// the council against their limits, education against 25 %, health against 15 %) with its
// limit, its situation and a bar drawn to scale, so that the index at risk shows at a glance.
#include "modelo.h"

class Tdm;

namespace lc101 {

struct Indice {
    enum class Situacao { Regular, Alerta, Prudencial, Excedido, Abaixo };
    QString nome;
    Currency percentual;
    bool teto = true;              // a maximum (personnel) or a minimum (education, health)
    Currency limite;               // the maximum or the minimum
    Currency prudencial, alerta;   // of a maximum

    Situacao situacao() const;
    QString textoSituacao() const;
};

class TdmSituacao {
public:
    static const QString Titulo;   // "SITUAÇÃO DOS LIMITES DA LRF E DOS MÍNIMOS CONSTITUCIONAIS"
    // `mes`: the reference month; education and health from 1 January to its last day.
    TdmSituacao(Tdm &dm, int mes);
    QList<Indice> calcula();
    rel::Relatorio monta(const QList<Indice> &indices) const;
    rel::Relatorio imprime() { return monta(calcula()); }

private:
    Tdm &m_dm;
    int m_mes;
    int m_ano = 0;
};

} // namespace lc101
