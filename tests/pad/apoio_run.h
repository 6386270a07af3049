#pragma once
// Fixtures of the run tests: small writers that write a real court file through the file
// buffer, recording that they ran, and a request for the demo municipality.
#include "bancoteste.h"
#include "contextopad.h"
#include "escritores.h"
#include "interacao.h"
#include "tdmpad.h"
#include <QMap>
#include <QTemporaryDir>

struct EscritoresTeste {
    QMap<QString, EscritorPAD> mapa;
    QStringList chamados;

    // A writer of NOME.TXT with one detail record; `depois` runs once the file is on disk.
    void adiciona(const QString &entrada, const QString &arquivo = {}, std::function<void(ContextoPAD &)> depois = {})
    {
        const QString nome = arquivo.isEmpty() ? entrada : arquivo;
        mapa.insert(entrada, [this, nome, depois](Conexao &, ContextoPAD &ctx) {
            chamados << nome;
            interacao().aguarde(QStringLiteral("Gerando arquivo: %1.TXT...").arg(nome));
            ArquivoPAD a;
            a.CABECALHO(nome, ctx.cabecalho());
            a.adiciona(QStringLiteral("DETALHE DE ") + nome);
            if (depois) depois(ctx);
            a.FINALIZA_ARQUIVO(ctx.arquivo(nome), interacao().pararSolicitado());
        });
    }
    void instala(TdmPAD &pad)
    {
        pad.escritor = [this](const QString &n) -> const EscritorPAD * {
            auto it = mapa.constFind(n);
            return it == mapa.constEnd() ? nullptr : &it.value();
        };
    }
};

inline PedidoPAD pedidoDemo(const QString &destino, const QStringList &pad, int mes = 3,
                            GeraPadPor por = GeraPadPor::Entidade, const QString &codigo = QStringLiteral("1"))
{
    PedidoPAD p;
    p.por = por;
    p.codigo = codigo;
    p.mes = mes;
    p.pad = pad;
    p.pastaDestino = destino;
    return p;
}

inline QStringList textos(const InteracaoGravada &g)
{
    QStringList r;
    for (const auto &i : g.itens) r << i.texto;
    return r;
}
