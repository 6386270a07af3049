#pragma once
// A municipality of its own for the constitutional-minimum reports: the suite's schema, the
// client (exercise 2024), four entities and helpers that add exactly the rows a case needs.
#include "bancoteste.h"
#include "modelo.h"
#include "montagem.h"
#include <QDate>

class Municipio {
public:
    Municipio();

    BancoTeste b{false};
    std::unique_ptr<Tdm> abreTdm() { return b.abreTdm(); }
    void executa(const QString &sql, const QVariantList &p = {}) { b.executa(sql, p); }
    // Runs on the prior exercise's database.
    void executaAnterior(const QString &sql, const QVariantList &p = {});

    // Revenue: a chart row, a slip, a receipt (amount as text, "1234.56").
    void conta(const QString &codre, const QString &nome, const QString &tipo = QStringLiteral("A"));
    void fichaReceita(int ficha, int empresa, const QString &codre, const QString &fonte = QStringLiteral("0500"));
    // A deduction slip ("9" + the deducted code, or `codigoFicha` when given) and its budget row.
    void fichaDeducao(int ficha, int empresa, const QString &deduzida, const QString &codigoFicha = {});
    void recebe(int ficha, const QDate &data, const QString &valor);

    // Expenses: a slip; a commitment with one liquidation of the same amount; a bare commitment.
    struct Ficha {
        Ficha(int ficha, int empresa, QString funcao, QString subfuncao, QString fonte, QString detalhe,
              QString extra = QStringLiteral("N"), QString balco = {}, QString rproc = {})
            : ficha(ficha), empresa(empresa), funcao(std::move(funcao)), subfuncao(std::move(subfuncao)), fonte(std::move(fonte)),
              detalhe(std::move(detalhe)), extra(std::move(extra)), balco(std::move(balco)), rproc(std::move(rproc)) {}
        int ficha, empresa;
        QString funcao, subfuncao, fonte, detalhe, extra, balco, rproc;
    };
    void fichaDespesa(const Ficha &f, bool anterior = false);
    struct Empenho {
        Empenho(int ficha, QString catec, QString valor, QDate data = QDate(2024, 3, 10), QString cpeculiar = QStringLiteral("000"),
                QString subdesdobro = {}, QString catecAnt = {}, QString frc = {}, QString fonro = {})
            : ficha(ficha), catec(std::move(catec)), valor(std::move(valor)), data(data), cpeculiar(std::move(cpeculiar)),
              subdesdobro(std::move(subdesdobro)), catecAnt(std::move(catecAnt)), frc(std::move(frc)), fonro(std::move(fonro)) {}
        int ficha;
        QString catec, valor;
        QDate data;
        QString cpeculiar, subdesdobro, catecAnt, frc, fonro;
    };
    int liquida(const Empenho &e);                       // commitment and its liquidation, same date
    int empenha(const Empenho &e, bool anterior = false); // the commitment only

    // The court journal: a credit on a consortium account of the entity.
    void consorcio(int empresa, const QDate &data, const QString &credito, int ie = 10);

private:
    int m_id = 100;
};

// The text dump of a report laid out with the real fonts.
QString textoDe(const rel::Relatorio &r);
