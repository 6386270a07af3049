#pragma once
// Court files of the previous exercise written by hand for the import and builder tests: the
// header of the demo's city hall (or any CNPJ and period), records filled by name through the
// layouts, the trailer with its count.
#include "arquivopad.h"
#include "cp1252.h"
#include "leiaute.h"
#include <QDate>
#include <QDir>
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

} // namespace anteriores
