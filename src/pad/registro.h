#pragma once
// One fixed-width record, written as the layout table reads, field after field:
//
//   const QString r = Registro(QStringLiteral("EMPENHO"), 737)
//                         .N(orgao, 2).N(unidade, 2).K(3)
//                         .V(valor).S(valor)
//                         .brancos(165)
//                         .texto();
//
// The record length is stated once; texto() refuses a record of another length, so a
// field of the wrong width can never shift the rest of the file.
#include "formato.h"

class Registro {
public:
    // `arquivo` names the file in the error message; `tamanho` < 0 leaves the length unchecked.
    explicit Registro(QString arquivo, int tamanho = -1);

    Registro &A(const QString &texto, int n) { return anexa(campo::A(texto, n)); }
    Registro &N(const QString &texto, int n) { return anexa(campo::N(texto, n)); }
    Registro &Z(const QString &texto, int n) { return anexa(campo::Z(texto, n)); }
    Registro &V(Currency valor) { return anexa(campo::V(valor)); }
    Registro &S(Currency valor) { return anexa(campo::S(valor)); }
    // V followed by S: how most amounts are written (14 characters).
    Registro &VS(Currency valor) { return V(valor).S(valor); }
    Registro &W(Currency valor, int n) { return anexa(campo::W(valor, n)); }
    Registro &D(const QDate &data) { return anexa(campo::D(data)); }
    Registro &D(const QVariant &data) { return anexa(campo::D(data)); }
    Registro &K(int n) { return anexa(campo::K(n)); }
    // A reserved field of n blanks.
    Registro &brancos(int n) { return anexa(Repete(n, u' ')); }
    // Text written as it is (a constant, or a value a rule has already shaped).
    Registro &fixo(const QString &texto) { return anexa(texto); }

    // Position (from 1) where the next field starts.
    int proximaPosicao() const { return int(m_texto.size()) + 1; }
    // The record; throws ErroApp when its length is not the stated one.
    QString texto() const;

private:
    Registro &anexa(const QString &campo)
    {
        m_texto += campo;
        return *this;
    }

    QString m_arquivo;
    int m_tamanho;
    QString m_texto;
};
