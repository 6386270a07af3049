#pragma once
// Court files of the previous exercise written by hand for the import and builder tests: the
// header of the demo's city hall (or any CNPJ and period), records filled by name through the
// layouts, the trailer with its count.
#include "arquivopad.h"
#include "cp1252.h"
#include "leiaute.h"
#include "leiautes_anteriores.h"
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStringList>
#include <functional>

namespace anteriores {

inline const QString kCnpjPrefeitura = QStringLiteral("99999001000159");

struct Arquivo {
    QString cnpj = kCnpjPrefeitura;
    int ano = 2023;
    int mesFim = 12;
    bool crlf = true;
    QStringList detalhes;
};

inline QByteArray bytes(const Arquivo &a)
{
    DadosCabecalho d;
    d.cnpj = a.cnpj;
    d.nomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES");
    d.ano = QString::number(a.ano);
    d.dtFim = QDate(a.ano, a.mesFim, 1).addMonths(1).addDays(-1);
    d.dtGeracao = QDate(a.ano + 1, 1, 15);
    QStringList r{RegistroCabecalho(d, false)};
    r << a.detalhes << RegistroFinalizador(int(a.detalhes.size()));
    return Cp1252::codifica(r.join(a.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")));
}

inline void grava(const QString &caminho, const QByteArray &dados)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(dados);
}

inline void grava(const QString &caminho, const Arquivo &a) { grava(caminho, bytes(a)); }

// One record of `l`, filled by `preenche`.
inline QString registro(const pad::Leiaute &l, const std::function<void(pad::RegistroPAD &)> &preenche)
{
    pad::RegistroPAD r(l);
    preenche(r);
    return r.final();
}

inline Currency centavos(qint64 v) { return Currency::fromRaw(v * 100); }
inline const QString contaA = QStringLiteral("111111901000000"), contaB = QStringLiteral("211110100000000");

inline QString linhaBalancete(const pad::Leiaute &l, const QString &conta, const QString &fonte, Currency debito, Currency credito)
{
    return registro(l, [&](pad::RegistroPAD &r) {
        r.texto("CONTA", conta).texto("UNIDADE_TCE", QStringLiteral("0201")).valor("SALDO_ANTERIOR_DEVEDOR", centavos(100000))
            .valor("SALDO_ANTERIOR_CREDOR", Currency()).valor("MOVIMENTO_DEBITO", debito).valor("MOVIMENTO_CREDITO", credito)
            .valor("SALDO_ATUAL_DEVEDOR", centavos(100000) + debito - credito).valor("SALDO_ATUAL_CREDOR", Currency())
            .texto("DESCRICAO", QStringLiteral("CONTA")).texto("TIPO", QStringLiteral("A")).texto("NIVEL", QStringLiteral("07"))
            .texto("RESERVADO_254", QString()).texto("ESCRITURACAO", QStringLiteral("S")).texto("NATUREZA_INFORMACAO", QStringLiteral("P"))
            .texto("SUPERAVIT_FINANCEIRO", QStringLiteral("F")).texto("FONTE_RECURSO", fonte).texto("COMPLEMENTO_FONTE", QStringLiteral("0000"));
    });
}


// Month m's trial balance: account A moved 100,00 debit and 50,00 credit a month (split by two
// sources), account B 10,00 a month from April; December closes with 500,00 more on A.
inline QStringList arquivosDoAno(const QString &pasta)
{
    QStringList r;
    for (int m = 1; m <= 12; ++m) {
        const pad::Leiaute &l = m == 12 ? pad::IMP_BVER_ENC : pad::IMP_BAL_VER;
        Arquivo a;
        a.mesFim = m;
        const Currency debitoA = centavos(10000 * m + (m == 12 ? 50000 : 0));
        a.detalhes << linhaBalancete(l, contaA, QStringLiteral("0500"), debitoA - centavos(100), centavos(5000 * m))
                   << linhaBalancete(l, contaA, QStringLiteral("0540"), centavos(100), Currency());
        if (m >= 4) a.detalhes << linhaBalancete(l, contaB, QStringLiteral("0000"), centavos(1000 * (m - 3)), Currency());
        const QString f = pasta + QStringLiteral("/%1/%2").arg(m, 2, 10, QLatin1Char('0')).arg(m == 12 ? QStringLiteral("BVER_ENC.TXT") : QStringLiteral("bal_ver.txt"));
        grava(f, a);
        r << f;
    }
    return r;
}

} // namespace anteriores
