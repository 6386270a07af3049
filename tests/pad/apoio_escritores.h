#pragma once
// Fixtures of the writer tests: a run context filled by hand, the connection to a test
// database, and the written file read back as bytes and records.
#include "bancoteste.h"
#include "conexao.h"
#include "configuracao.h"
#include "contextopad.h"
#include "tdmpad.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// The run context of one entity (or of a group of entities) and a reference month of `ano`.
inline ContextoPAD contextoTeste(const QString &pasta, QList<int> empresas, int mes, bool grupo = false, int ano = 2024)
{
    ContextoPAD ctx;
    ctx.TipoEntidade = grupo ? QStringLiteral("G") : QStringLiteral("E");
    ctx.CodGrpEnt = grupo ? 1 : empresas.value(0);
    ctx.empresas = empresas;
    ctx.FILTRO_EMPRESA = ACHA_GRUPO(empresas);
    ctx.CNPJ = QStringLiteral("99999001000159");
    ctx.NOMEENTIDADE = QStringLiteral("PREFEITURA MUNICIPAL DE TRÊS ÁRVORES");
    ctx.ANO = QString::number(ano);
    ctx.DtIni = QDate(ano, mes, 1);
    ctx.DtFim = ctx.DtIni.addMonths(1).addDays(-1);
    ctx.sDtIni = ctx.DtIni.toString(QStringLiteral("dd.MM.yyyy"));
    ctx.sDtFim = ctx.DtFim.toString(QStringLiteral("dd.MM.yyyy"));
    ctx.Mes_Inicio = ctx.Mes_Fim = mes;
    ctx.TIPO_ENTIDADE = 1;
    ctx.CaminhoTXT = pasta;
    ctx.param.CONTRATO_PAD = QStringLiteral("C");
    ctx.param.MUNICIPIO = QStringLiteral("TRES ARVORES");
    return ctx;
}

inline std::unique_ptr<Conexao> conexaoTeste(const BancoTeste &b)
{
    auto c = std::make_unique<Conexao>(QStringLiteral("Escritores"));
    c->defineBanco(b.arquivoAtual());
    c->defineCredenciais(configuracao().valor(QString::fromLatin1(Config::UsuarioBanco)), QString());
    return c;
}

// A written file: its bytes, and its records decoded from CP-1252 (header first, trailer last).
struct ArquivoLido {
    QByteArray bytes;
    QStringList registros;
    QStringList detalhes() const { return registros.mid(1, registros.size() - 2); }
    // The detail records whose text at [pos, pos+texto.size()) (positions from 1) is `texto`.
    QStringList com(int pos, const QString &texto) const
    {
        QStringList r;
        for (const QString &d : detalhes())
            if (d.mid(pos - 1, texto.size()) == texto) r << d;
        return r;
    }
};

inline ArquivoLido leArquivo(const QString &caminho)
{
    ArquivoLido a;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return a;
    a.bytes = f.readAll();
    for (const QByteArray &r : a.bytes.split('\n')) a.registros << QString::fromLatin1(r.endsWith('\r') ? r.chopped(1) : r);
    return a;
}

// Writes the file of `entrada` into the run's folder as the run does and reads it back.
inline ArquivoLido escreve(Conexao &c, ContextoPAD &ctx, const QString &entrada)
{
    const pad::ArquivoRegistrado *a = pad::registrado(entrada);
    if (!a) return {};
    return leArquivo(GeraArquivoPAD(c, ctx, *a, ctx.CaminhoTXT));
}

// A field of a record, positions from 1 as the layouts count them.
inline QString campoEm(const QString &registro, int de, int ate) { return registro.mid(de - 1, ate - de + 1); }

// A site setting changed for one test and put back afterwards.
struct ConfiguracaoTemporaria {
    QString chave, anterior;
    ConfiguracaoTemporaria(const char *k, const QString &valor) : chave(QString::fromLatin1(k))
    {
        anterior = configuracao().valor(chave);
        configuracao().define(chave, valor);
    }
    ~ConfiguracaoTemporaria() { configuracao().define(chave, anterior); }
};
