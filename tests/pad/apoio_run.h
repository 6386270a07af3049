#pragma once
// Fixtures of the run tests: small writers that record that they ran (a file without a layout in
// this version gets one unchecked detail record), and a request for the demo municipality.
#include "bancoteste.h"
#include "contextopad.h"
#include "interacao.h"
#include "tdmpad.h"
#include <QMap>
#include <QTemporaryDir>

struct EscritoresTeste {
    QMap<QString, EscritorPAD> mapa;
    QStringList chamados;

    // A writer of the entry's file; `depois` runs once its records are in.
    void adiciona(const QString &entrada, const QString &arquivo = {}, std::function<void(ContextoPAD &)> depois = {})
    {
        const QString nome = arquivo.isEmpty() ? entrada : arquivo;
        mapa.insert(nome, [this, nome, depois](Conexao &, ContextoPAD &ctx, ArquivoPAD &arq) {
            chamados << nome;
            if (!arq.leiaute()) arq.adiciona(QStringLiteral("DETALHE DE ") + nome);
            if (depois) depois(ctx);
        });
    }
    void instala(TdmPAD &pad)
    {
        pad.escritor = [this](const pad::ArquivoRegistrado &a) { return mapa.value(a.nomeArquivo()); };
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
