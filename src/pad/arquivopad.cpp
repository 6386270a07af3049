#include "arquivopad.h"
#include "cp1252.h"
#include "erros.h"
#include "formato.h"
#include "registro.h"
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool soDigitos(const QString &t)
{
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Only these three files carry the remittance code in their header.
bool levaCodigoRemessa(const QString &nomeArquivo)
{
    const QString n = nomeArquivo.toUpper();
    return n == u"TCE_4111" || n == u"CADASTRO" || n == u"LEIAME";
}

// One byte per UTF-16 unit: a surrogate pair would otherwise become a single "?" and
// shorten the record, and a line break would split it.
QByteArray codificaRegistro(const QString &registro)
{
    QString t = registro;
    for (QChar &c : t) {
        if (c == u'\r' || c == u'\n') c = u' ';
        else if (c.isSurrogate()) c = u'?';
    }
    return Cp1252::codifica(t);
}

}

QString RegistroCabecalho(const QString &nomeArquivo, const DadosCabecalho &dados)
{
    if (dados.ano.size() != 4 || !soDigitos(dados.ano))
        throw ErroApp(QStringLiteral("O Exercício (%1) não é Válido!").arg(dados.ano));
    if (!dados.dtFim.isValid())
        throw ErroApp(QStringLiteral("A data final do período não é válida."));
    const bool remessa = levaCodigoRemessa(nomeArquivo);
    Registro r(QStringLiteral("%1 (cabeçalho)").arg(nomeArquivo), remessa ? 130 : 118);
    r.Z(dados.cnpj, 14)
        .fixo(QStringLiteral("0101") + dados.ano)
        .D(dados.dtFim)
        .D(dados.dtFim)
        .A(dados.nomeEntidade, 80);
    if (remessa) r.Z(dados.codigoRemessa, 12);
    return r.texto();
}

QString RegistroFinalizador(int vCount)
{
    return QStringLiteral("FINALIZADOR") + CompletaZerosEsquerda(QString::number(vCount), 10);
}

void GRAVA_TXT(const QString &caminho, const QStringList &registros)
{
    QByteArray dados;
    for (qsizetype i = 0; i < registros.size(); ++i) {
        if (i > 0) dados += "\r\n";
        dados += codificaRegistro(registros[i]);
    }
    const auto falha = [&](const QString &motivo) {
        return ErroApp(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(caminho), motivo));
    };
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) throw falha(f.errorString());
    if (f.write(dados) != dados.size()) {
        const QString motivo = f.errorString();
        f.cancelWriting();
        throw falha(motivo);
    }
    if (!f.commit()) throw falha(f.errorString());
}

void ArquivoPAD::exigeAberto() const
{
    if (!m_aberto)
        throw ErroApp(QStringLiteral("Nenhum arquivo em montagem: o cabeçalho não foi gerado."));
}

void ArquivoPAD::CABECALHO(const QString &nomeArquivo, const DadosCabecalho &dados)
{
    const QString cabecalho = RegistroCabecalho(nomeArquivo, dados);
    m_nome = nomeArquivo;
    m_registros = QStringList{cabecalho};
    m_vCount = 0;
    m_aberto = true;
}

void ArquivoPAD::adiciona(const QString &registro)
{
    exigeAberto();
    m_registros.append(registro);
    ++m_vCount;
}

void ArquivoPAD::adiciona(const Registro &registro) { adiciona(registro.texto()); }

void ArquivoPAD::FINALIZA_ARQUIVO(const QString &caminho, bool parar)
{
    exigeAberto();
    QStringList registros = std::move(m_registros);
    registros.append(RegistroFinalizador(m_vCount));
    // The buffer ends here whether or not the file can be written.
    m_registros.clear();
    m_aberto = false;
    GRAVA_TXT(caminho, registros);
    if (parar) throw OperacaoCancelada();
}

QString CaminhoArquivoPAD(const QString &pasta, const QString &nomeArquivo)
{
    return pasta + u'/' + nomeArquivo.toUpper() + QStringLiteral(".TXT");
}

QString PastaArquivosPAD(const QString &pastaBase, const QDate &inicioPeriodo, GeraPadPor por,
                         const QString &codigo)
{
    QString base = pastaBase.trimmed();
    while (base.size() > 1 && (base.endsWith(u'/') || base.endsWith(u'\\'))) base.chop(1);
    if (base.isEmpty())
        throw ErroApp(QStringLiteral("Informe a pasta onde os arquivos serão gerados!"));
    if (!inicioPeriodo.isValid())
        throw ErroApp(QStringLiteral("Informe o Mês de Referência !"));

    const bool grupo = por == GeraPadPor::Grupo;
    const QString cod = codigo.trimmed();
    if (cod.isEmpty())
        throw ErroApp(grupo ? QStringLiteral("Informe o Grupo de Entidade Contábil!")
                            : QStringLiteral("Informe a Entidade Contábil!"));
    // The code becomes part of a path: only digits, so it cannot leave the base folder.
    if (!soDigitos(cod))
        throw ErroApp(QStringLiteral("Código %1 inválido: %2").arg(grupo ? QStringLiteral("do grupo") : QStringLiteral("da entidade"), cod));

    const QString periodo = QString::asprintf("%04d_MES_%02d", inicioPeriodo.year(), inicioPeriodo.month());
    const QString separador = (base.endsWith(u'/') || base.endsWith(u'\\')) ? QString() : QStringLiteral("/");
    return base + separador + periodo + u'/' + (grupo ? QStringLiteral("GRUPO_") : QStringLiteral("UG_")) + cod;
}

void ForcaDiretorio(const QString &pasta)
{
    if (QFileInfo(pasta).isDir()) return;
    if (!QDir().mkpath(pasta))
        throw ErroApp(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pasta)));
}
