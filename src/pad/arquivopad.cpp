/*
 * Assembles a court file in memory and puts it on disk in one step. CABECALHO starts the buffer
 * with the header, adiciona appends and counts details, and FINALIZA_ARQUIVO adds the trailer and
 * passes the records to GRAVA_TXT, which encodes them for GravaArquivoAtomico. Nothing reaches the
 * disk before that last call, so a stop or an error during assembly leaves the folder as it was.
 * The remaining functions work out and create the destination folder.
 */
#include "arquivopad.h"
#include "interacao.h"
#include "erros.h"
#include "formato.h"
#include "leiaute.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace {

// Accepts only 0 to 9, unlike QChar::isDigit, which also takes digits of other scripts. Empty text
// is refused.
bool soDigitos(const QString &t)
{
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Returns the exception without throwing it, so that each caller can clean up first.
ErroApp falhaGravacao(const QString &caminho, const QString &motivo)
{
    return ErroApp(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(caminho), motivo));
}

// Takes the error number as an argument because later system calls may overwrite errno.
QString motivoSistema(int erro)
{
    if (erro == ENOSPC) return QStringLiteral("disco cheio");
    if (erro == EACCES || erro == EPERM) return QStringLiteral("acesso negado");
    return QString::fromLocal8Bit(std::strerror(erro));
}

}

QString RegistroCabecalho(const DadosCabecalho &dados, bool comRemessa)
{
    // Both tests are needed: 24 fails on length and 20A4 on its characters.
    if (dados.ano.size() != 4 || !soDigitos(dados.ano))
        throw ErroApp(QStringLiteral("O Exercício (%1) não é Válido!").arg(dados.ano));
    if (!dados.dtFim.isValid())
        throw ErroApp(QStringLiteral("A data final do período não é válida."));
    // The same flag picks the layout here and fills the remittance field below, so the two always
    // agree.
    pad::RegistroPAD r(pad::leiauteCabecalho(comRemessa));
    r.texto("CNPJ", dados.cnpj)
        .texto("INICIO_EXERCICIO", QStringLiteral("0101") + dados.ano)
        .data("FIM_PERIODO", dados.dtFim)
        .data("DATA_GERACAO", dados.dtGeracao.isValid() ? dados.dtGeracao : QDate::currentDate())
        .texto("NOME_ENTIDADE", dados.nomeEntidade);
    if (comRemessa) r.texto("CODIGO_REMESSA", dados.codigoRemessa);
    return r.final();
}

QString RegistroFinalizador(int vCount)
{
    // The count covers details only; header and trailer are not part of it.
    return pad::RegistroPAD(pad::leiauteFinalizador())
        .fixo("FINALIZADOR", QStringLiteral("FINALIZADOR"))
        .texto("QUANTIDADE", QString::number(vCount))
        .final();
}

// On failure the source file stays in place, and removing it is up to the caller.
void SubstituiArquivo(const QString &origem, const QString &destino)
{
    // rename(2) replaces the directory entry itself: a link planted there is never followed.
    if (::rename(QFile::encodeName(origem).constData(), QFile::encodeName(destino).constData()) != 0)
        throw falhaGravacao(destino, motivoSistema(errno));
}

void GRAVA_TXT(const QString &caminho, const QStringList &registros)
{
    // Everything is encoded before the disk is touched, so an exception on the way creates no
    // file.
    QByteArray dados;
    for (qsizetype i = 0; i < registros.size(); ++i) {
        // Writing the separator before each record but the first gives three records two
        // separators.
        if (i > 0) dados += "\r\n";
        dados += pad::codificaTribunal(registros[i]);
    }
    GravaArquivoAtomico(caminho, dados);
}

void GravaArquivoAtomico(const QString &caminho, const QByteArray &dados)
{
    const QFileInfo destino(caminho);
    // The temporary file sits in the destination folder because rename cannot cross file systems.
    const QByteArray modelo = QFile::encodeName(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".XXXXXX"));
    // mkstemp replaces the X characters in place, so it needs a writable buffer.
    QByteArray temporario = modelo;
    const int fd = ::mkstemp(temporario.data());
    if (fd < 0) throw falhaGravacao(caminho, motivoSistema(errno));
    const QString nomeTemporario = QFile::decodeName(temporario);
    // Always throws, so code after a call to it is not reached. The error number arrives by value,
    // before close and unlink can change errno.
    auto desiste = [&](int erro) {
        ::close(fd);
        ::unlink(temporario.constData());
        throw falhaGravacao(caminho, motivoSistema(erro));
    };
    qsizetype escrito = 0;
    // write may accept fewer bytes than asked; the loop goes on from the count already written.
    while (escrito < dados.size()) {
        const ssize_t n = ::write(fd, dados.constData() + escrito, size_t(dados.size() - escrito));
        if (n < 0) {
            // A signal interrupted the call before any byte was written, so it is simply repeated.
            if (errno == EINTR) continue;
            desiste(errno);
        }
        escrito += n;
    }
    // Data is forced to disk before the rename, so the final name does not point to content still
    // unwritten. The mode is then widened because mkstemp creates the file for its owner only.
    if (::fsync(fd) != 0) desiste(errno);
    ::fchmod(fd, 0644);
    // A late write error can surface here. The descriptor must not be closed again, so desiste is
    // not used.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temporario.constData());
        throw falhaGravacao(caminho, motivoSistema(e));
    }
    try {
        SubstituiArquivo(nomeTemporario, caminho);
    } catch (...) {
        ::unlink(temporario.constData());
        throw;
    }
}

void ArquivoPAD::exigeAberto() const
{
    // True only between CABECALHO and FINALIZA_ARQUIVO.
    if (!m_aberto)
        throw ErroApp(QStringLiteral("Nenhum arquivo em montagem: o cabeçalho não foi gerado."));
}

void ArquivoPAD::CABECALHO(const QString &nomeArquivo, const DadosCabecalho &dados, bool comRemessa)
{
    // Built before any member changes: if the data is refused, the current buffer stays as it was.
    const QString cabecalho = RegistroCabecalho(dados, comRemessa);
    m_nome = nomeArquivo;
    m_registros = QStringList{cabecalho};
    m_vCount = 0;
    m_lidos = 0;
    m_aberto = true;
    interacao().progressoArquivo(0, 0);
}

// Every 64 rows read or records written: the progress of the file, and the stop request.
void ArquivoPAD::acompanha()
{
    // Tests the sum of both counters: a writer that calls lido() and adds every row gets here
    // about every 32 rows, one that only adds every 64 records.
    if ((m_lidos + m_vCount) % 64 != 0) return;
    Interacao &ui = interacao();
    if (ui.pararSolicitado()) throw OperacaoCancelada();
    // Writers that never call lido() leave m_lidos at zero; the maximum keeps the total from
    // falling below the count.
    ui.progressoArquivo(m_vCount, qMax(m_lidos, m_vCount));
}

void ArquivoPAD::lido()
{
    ++m_lidos;
    acompanha();
}

void ArquivoPAD::adiciona(const QString &registro)
{
    exigeAberto();
    m_registros.append(registro);
    ++m_vCount;
    acompanha();
}

void ArquivoPAD::adiciona(const pad::RegistroPAD &registro)
{
    // Layouts are compared by address, so an equal copy is refused too.
    if (m_leiaute && &registro.leiaute() != m_leiaute)
        throw ErroApp(QStringLiteral("Registro de outro leiaute no arquivo %1.").arg(m_nome));
    adiciona(registro.final());
}

void ArquivoPAD::FINALIZA_ARQUIVO(const QString &caminho, bool parar)
{
    exigeAberto();
    QStringList registros = std::move(m_registros);
    registros.append(RegistroFinalizador(m_vCount));
    // The buffer ends here whether or not the file can be written.
    m_registros.clear();
    // Closed before writing: after a failed write the file must be started again with CABECALHO.
    m_aberto = false;
    interacao().progressoArquivo(m_vCount, qMax(m_lidos, m_vCount));
    GRAVA_TXT(caminho, registros);
    // Comes last, so the stopped run still leaves a complete file with the details gathered so
    // far.
    if (parar) throw OperacaoCancelada();
}

QString CaminhoArquivoPAD(const QString &pasta, const QString &nomeArquivo)
{
    return pasta + u'/' + nomeArquivo.toUpper() + QStringLiteral(".TXT");
}

QString PastaArquivosPAD(const QString &pastaBase, const QDate &inicioPeriodo, GeraPadPor por,
                         const QString &codigo)
{
    // The loop below keeps at least one character, so a base of / survives.
    QString base = pastaBase.trimmed();
    while (base.size() > 1 && (base.endsWith(u'/') || base.endsWith(u'\\'))) base.chop(1);
    if (base.isEmpty())
        throw ErroApp(QStringLiteral("Informe a pasta onde os arquivos serão gerados!"));
    if (!inicioPeriodo.isValid())
        throw ErroApp(QStringLiteral("Informe o Mês de Referência !"));

    const bool grupo = por == GeraPadPor::Grupo;
    // Leading zeros are kept, so 01 and 1 lead to different folders.
    const QString cod = codigo.trimmed();
    if (cod.isEmpty())
        throw ErroApp(grupo ? QStringLiteral("Informe o Grupo de Entidade Contábil!")
                            : QStringLiteral("Informe a Entidade Contábil!"));
    // The code becomes part of a path: only digits, so it cannot leave the base folder.
    if (!soDigitos(cod))
        throw ErroApp(QStringLiteral("Código %1 inválido: %2").arg(grupo ? QStringLiteral("do grupo") : QStringLiteral("da entidade"), cod));

    const QString periodo = QString::asprintf("%04d_MES_%02d", inicioPeriodo.year(), inicioPeriodo.month());
    // Only a base that is itself a lone separator still ends in one here; it gives /2024_MES_03
    // and not a doubled slash.
    const QString separador = (base.endsWith(u'/') || base.endsWith(u'\\')) ? QString() : QStringLiteral("/");
    return base + separador + periodo + u'/' + (grupo ? QStringLiteral("GRUPO_") : QStringLiteral("UG_")) + cod;
}

void ForcaDiretorio(const QString &pasta)
{
    // A plain file of that name is not a folder, so it falls through to mkpath, which fails and
    // raises the error.
    if (QFileInfo(pasta).isDir()) return;
    if (!QDir().mkpath(pasta))
        throw ErroApp(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pasta)));
}
