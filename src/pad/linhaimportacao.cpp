#include "linhaimportacao.h"
#include "cp1252.h"
#include "formato.h"

namespace pad {

namespace {
// Control characters, and the C1 controls the five bytes code page 1252 leaves undefined decode to.
bool invalido(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0); }

QString campoNaPosicao(const Leiaute &l, int posicao)
{
    // The range is half open: FONTE in EMPENHO starts at 37 with width 4, so position 40 is still
    // in it and 41 belongs to the next field. A position outside the layout gives an empty name.
    for (int i = 0; i < l.quantidade; ++i)
        if (posicao >= l[i].inicio && posicao < l[i].inicio + l[i].largura)
            return QString::fromLatin1(l[i].nome.data(), qsizetype(l[i].nome.size()));
    return {};
}
}

ArquivoLido LeArquivoTribunal(const QString &nome, const QByteArray &bytes)
{
    ArquivoLido a;
    a.nome = nome;
    if (bytes.isEmpty()) {
        a.problemas << ProblemaArquivo{nome, 0, {}, QStringLiteral("arquivo vazio")};
        return a;
    }
    QList<QByteArray> linhas = bytes.split('\n');
    // One line end after the trailer is tolerated (a file saved by an editor).
    if (linhas.size() > 1 && linhas.last().isEmpty()) linhas.removeLast();
    QList<LinhaArquivo> todas;
    for (int i = 0; i < linhas.size(); ++i) {
        QByteArray b = linhas[i];
        if (b.endsWith('\r')) b.chop(1);
        const int numero = i + 1;
        // Code page 1252 has one byte per character, so positions in the decoded text are the byte
        // positions the layouts use. Numbers are given before lines are sorted out, so they match
        // the file.
        todas.push_back({numero, Cp1252::decodifica(b)});
    }
    if (todas.size() < 2) {
        a.problemas << ProblemaArquivo{nome, 0, {}, QStringLiteral("arquivo sem cabeçalho ou sem finalizador")};
        if (!todas.isEmpty()) a.cabecalho = todas.first().texto;
        return a;
    }
    a.cabecalho = todas.first().texto;
    // Refers into todas, which must not be changed until the last use of ultima.
    const LinhaArquivo &ultima = todas.last();
    const LeituraPAD t(leiauteFinalizador(), ultima.texto);
    // Header and trailer do not count: five lines make three records.
    const int quantidade = int(todas.size()) - 2;
    if (!t.tamanhoCerto() || t["FINALIZADOR"] != u"FINALIZADOR") {
        a.problemas << ProblemaArquivo{nome, ultima.numero, {}, QStringLiteral("a última linha não é o finalizador (FINALIZADOR e a quantidade de registros)")};
    } else {
        bool ok = false;
        const QString q = t["QUANTIDADE"];
        bool digitos = true;
        // toInt also accepts a sign and surrounding spaces, so the characters are tested first;
        // isDigit takes digits of other scripts, hence the limit of 128. A count too large for int
        // leaves ok false and is reported as a mismatch.
        for (QChar c : q) digitos = digitos && c.isDigit() && c.unicode() < 128;
        const int n = digitos ? q.toInt(&ok) : -1;
        if (!ok || n != quantidade)
            a.problemas << ProblemaArquivo{nome, ultima.numero, QStringLiteral("QUANTIDADE"),
                                           QStringLiteral("o finalizador conta \"%1\" registros; o arquivo tem %2").arg(q).arg(quantidade)};
    }
    // Leaves out the last line even when it failed as a trailer, so it never turns up among the
    // details.
    for (int i = 1; i + 1 < todas.size(); ++i) {
        if (todas[i].texto.contains(QStringLiteral("FINALIZADOR")))
            a.problemas << ProblemaArquivo{nome, todas[i].numero, {}, QStringLiteral("finalizador antes do fim do arquivo")};
        else
            a.detalhes << todas[i];
    }
    return a;
}

QList<ProblemaArquivo> ProblemasDaLinha(const Leiaute &l, const QString &nome, const LinhaArquivo &linha)
{
    QList<ProblemaArquivo> p;
    const LeituraPAD r(l, linha.texto);
    if (!r.tamanhoCerto()) {
        p << ProblemaArquivo{nome, linha.numero, {},
                             QStringLiteral("registro com %1 caracteres; o leiaute pede %2").arg(linha.texto.size()).arg(l.tamanho)};
        // With a wrong length the columns may be shifted, and field checks would only report the
        // same cause again.
        return p;
    }
    for (qsizetype k = 0; k < linha.texto.size(); ++k) {
        const QChar c = linha.texto.at(k);
        if (invalido(c)) {
            p << ProblemaArquivo{nome, linha.numero, campoNaPosicao(l, int(k) + 1),
                                 QStringLiteral("caractere inválido na posição %1").arg(k + 1)};
            return p;
        }
    }
    for (const auto &[campo, problema] : r.problemas()) p << ProblemaArquivo{nome, linha.numero, campo, problema};
    return p;
}

QString ValidaArquivoAnt(const QString &cabecalho, const QString &arquivo, const QString &cnpj, int anoAnterior)
{
    QString m;
    const QString cnpjArquivo = cabecalho.mid(0, 14);
    const QString cnpjEmpresa = CompletaZerosEsquerda(cnpj, 14);
    if (cnpjArquivo != cnpjEmpresa)
        m = QStringLiteral("Verifique o arquivo : %1\r\rpois o mesmo não pertence ao CNPJ selecionado\r\rCNPJ do arquivo : %2\r"
                           "CNPJ da empresa selecionada : %3")
                .arg(arquivo, cnpjArquivo, cnpj);
    // Positions 19-22, the end of the exercise's start date. On a header cut short, mid gives a
    // shorter or empty string, which counts as a mismatch.
    const QString ano = cabecalho.mid(18, 4);
    if (ano != QString::number(anoAnterior)) {
        if (!m.isEmpty()) m += u'\r';
        m += QStringLiteral("Verifique o arquivo : %1\r\rpois o mesmo não pertence ao ano correspondente\r\rAno do arquivo : %2\r"
                            "Ano correto : %3")
                 .arg(arquivo, ano)
                 .arg(anoAnterior);
    }
    // Empty when both checks passed; when both failed it holds the two messages, CNPJ first.
    return m;
}

Currency ValorLido(const LeituraPAD &r, std::string_view campo) { return r.valor(campo); }

} // namespace pad
