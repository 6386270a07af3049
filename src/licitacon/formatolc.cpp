/*
 * Turns a writer's named values into the finished bytes of a delivery file and checks the result
 * on disk. Values pass through textoLC into a RegistroLC. serializaLC matches them to the layout's
 * fields and has aplicaRegra shape each one. conteudoArquivoLC then puts the header in front and
 * encodes, gravaArquivoLC stores the bytes, and verificaArquivoLC reads them back against the same
 * layout. Problems surface as ErroApp, so a caller gets either a complete line or file or an
 * exception. The remaining functions derive document file names and person or event codes, and the
 * only state carried between calls is the name set the caller hands to nomeUnico.
 */
#include "formatolc.h"
#include "cp1252.h"
#include "erros.h"
#include "formato.h"
#include "funcoes.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QVarLengthArray>
#include <algorithm>

// Dates, numbers and nulls become text here, so the record holds only strings; the QString result
// selects the other overload, which does the storing.
RegistroLC &RegistroLC::define(const QString &nome, const QVariant &valor) { return define(nome, textoLC(valor)); }

QString textoLC(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float: {
        // Shortest form: four decimals at most (the suite's scale), trailing zeros dropped.
        QString t = Currency::fromDouble(v.toDouble(), 4).toString(4);
        // Zeros go only while a point remains: "12.5000" ends as "12.5" and then "12,5", while
        // "100.0000" loses its decimals and the point and stays "100".
        while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.'))) {
            const bool ponto = t.endsWith(u'.');
            t.chop(1);
            if (ponto) break;
        }
        return t.replace(u'.', u',');
    }
    default: return v.toString();
    }
}

QString aplicaRegra(const CampoLC &campo, const QString &valor)
{
    switch (campo.regra) {
    case RegraLC::Nada: return valor;
    case RegraLC::Corta: return valor.left(campo.n);
    case RegraLC::Completa: return CompletaBrancos(campo.n, valor);
    case RegraLC::ZerosEsquerda: return CompletaZerosEsquerda(valor, campo.n);
    case RegraLC::Limpa: return TiraCaracter(valor);
    case RegraLC::Digitos: return Numerico(valor, campo.n);
    // The digits are collected before the cut, so punctuation does not use up positions: with n =
    // 6, "3.3.90.39.00" becomes "33903900" and then "339039".
    case RegraLC::SoDigitos: {
        const QString d = SoNumeros(valor);
        return campo.n > 0 ? d.left(campo.n) : d;
    }
    case RegraLC::UmaLinha: return TrocaQuebra(valor, QStringLiteral(" ")).trimmed();
    case RegraLC::Apara: return valor.trimmed();
    // A blank amount is written as a formatted zero, not left empty. The decimal comma becomes a
    // point for parsing, so "1234,5" with n = 2 comes out as "1234,50"; text that does not parse
    // stops the file with the field's name in the message.
    case RegraLC::Valor: {
        const QString t = valor.trimmed();
        if (t.isEmpty()) return FormataValor(Currency(), campo.n);
        const auto c = Currency::parse(QString(t).replace(u',', u'.'));
        if (!c) throw ErroApp(QStringLiteral("Valor inválido no campo %1: \"%2\".").arg(QString::fromLatin1(campo.nome.data(), campo.nome.size()), t));
        return FormataValor(*c, campo.n);
    }
    case RegraLC::Vazio: return {};
    case RegraLC::Fixo: return QString::fromLatin1(campo.nome.data(), qsizetype(campo.nome.size()));
    }
    return valor;
}

// Fields named A, (Vazio), B, A give porCampo 0, -1, 1, 0 and distintos A, B: one value given for
// A fills both of its fields.
NomesLayoutLC nomesLayoutLC(const LayoutLC &layout)
{
    NomesLayoutLC r;
    r.nomes.reserve(qsizetype(layout.campos.size()));
    for (const CampoLC &c : layout.campos) {
        QString nome;
        qsizetype k = -1;
        if (c.regra != RegraLC::Vazio && c.regra != RegraLC::Fixo) {
            nome = QString::fromLatin1(c.nome.data(), qsizetype(c.nome.size()));
            const auto it = r.indice.constFind(nome);
            if (it != r.indice.cend()) {
                k = it.value();
            } else {
                k = r.distintos.size();
                r.indice.insert(nome, k);
                r.distintos << nome;
            }
        }
        // Appended for fields without a name too, so position i in both lists is field i of the
        // layout.
        r.nomes << nome;
        r.porCampo << k;
    }
    return r;
}

// Works the names out anew on each call; a loop over many lines should compute them once and use
// the other overload.
QString serializaLC(const LayoutLC &layout, const RegistroLC &registro) { return serializaLC(layout, registro, nomesLayoutLC(layout)); }

// `nomes` must come from this same `layout`, since its lists are indexed by the layout's field
// positions.
QString serializaLC(const LayoutLC &layout, const RegistroLC &registro, const NomesLayoutLC &nomes)
{
    const auto arquivo = [&] { return QString::fromLatin1(layout.arquivo.data(), qsizetype(layout.arquivo.size())); };
    // Each value to its name of the layout (a later one replaces an earlier). Writers mostly give
    // the names in layout order, so the name after the last one matched is tried before the hash.
    const qsizetype n = nomes.distintos.size();
    // Pointers into `registro`, not copies. A null pointer means the name was never defined, which
    // is an error below; a name defined as empty text has a pointer and is accepted.
    QVarLengthArray<const QString *, 64> valores(n, nullptr);
    qsizetype proximo = 0;
    for (const auto &[nome, valor] : registro.valores()) {
        qsizetype k = -1;
        if (proximo < n && nomes.distintos.at(proximo) == nome) {
            k = proximo;
        } else {
            const auto it = nomes.indice.constFind(nome);
            if (it == nomes.indice.cend()) throw ErroApp(QStringLiteral("%1: o campo %2 não faz parte do leiaute.").arg(arquivo(), nome));
            k = it.value();
        }
        valores[k] = &valor;
        // After a jump found through the hash, guessing resumes from the name that follows it.
        proximo = k + 1;
    }
    QString linha;
    linha.reserve(256);
    qsizetype i = 0;
    for (const CampoLC &c : layout.campos) {
        QString v;
        const qsizetype k = nomes.porCampo.at(i);
        if (k >= 0) {
            if (!valores[k]) throw ErroApp(QStringLiteral("%1: o campo %2 (%3) não foi preenchido.").arg(arquivo()).arg(c.numero).arg(nomes.nomes.at(i)));
            v = *valores[k];
        }
        // The rule runs before the separators are replaced, so UmaLinha still sees the real line
        // breaks. The replacement is one character for one, so a width set by Corta or Completa
        // holds.
        v = aplicaRegra(c, v);
        const auto quebra = [](QChar ch) { return ch == u'\r' || ch == u'\n' || ch == u'|'; };
        if (std::any_of(v.cbegin(), v.cend(), quebra)) std::replace_if(v.begin(), v.end(), quebra, QChar(u' '));
        // The increment both suppresses the separator before the first field and moves on to the
        // next entry of `nomes`.
        if (i++) linha += u'|';
        linha += v;
    }
    return linha;
}

// The period starts on 1 January of `ano`. These six parts are the six that verificaArquivoLC
// counts.
QString linhaCabecalhoLC(const CabecalhoLC &c, int registros)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    return QStringList{CompletaZerosEsquerda(c.cnpj, 14), QStringLiteral("01/01/") + c.ano, c.fimPeriodo.toString(formato),
                       c.geracao.toString(formato), c.nomeEntidade, QString::number(registros)}
        .join(u'|');
}

QByteArray conteudoArquivoLC(const CabecalhoLC &c, const QStringList &linhas)
{
    QByteArray dados = Cp1252::codifica(linhaCabecalhoLC(c, int(linhas.size())));
    for (const QString &l : linhas) {
        // The break goes before each data line, which leaves none after the last; with no lines
        // the file is the header alone, with a count of 0.
        dados += "\r\n";
        dados += Cp1252::codifica(l);
    }
    return dados;
}

void gravaArquivoLC(const QString &caminho, const QByteArray &conteudo)
{
    const auto falha = [&](const QString &motivo) {
        return ErroApp(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(QDir::toNativeSeparators(caminho), motivo));
    };
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) throw falha(f.errorString());
    if (f.write(conteudo) != conteudo.size()) {
        // The reason is read before cancelling, so that the message reports the failed write.
        const QString motivo = f.errorString();
        f.cancelWriting();
        throw falha(motivo);
    }
    if (!f.commit()) throw falha(f.errorString());
}

void verificaArquivoLC(const QString &caminho, const LayoutLC &layout)
{
    const QString nome = QDir::toNativeSeparators(caminho);
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) throw ErroApp(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(nome, f.errorString()));
    const QByteArray bytes = f.readAll();
    const auto falha = [&](const QString &motivo) { return ErroApp(QStringLiteral("Arquivo %1 inválido: %2").arg(nome, motivo)); };
    // Tested before the split, since a final break would otherwise show up as one more, empty
    // record.
    if (bytes.endsWith('\n') || bytes.endsWith('\r')) throw falha(QStringLiteral("quebra de linha depois da última linha."));
    const QList<QByteArray> linhas = bytes.split('\n');
    // The last line is left out because the test above has already established that it ends
    // without a break.
    for (int i = 0; i < linhas.size() - 1; ++i)
        if (!linhas[i].endsWith('\r')) throw falha(QStringLiteral("linha %1 sem CR LF.").arg(i + 1));
    const QString cab = Cp1252::decodifica(linhas.first()).remove(u'\r');
    const QStringList campos = cab.split(u'|');
    // An empty file also ends here: it splits into one empty line, which has one field.
    if (campos.size() != 6) throw falha(QStringLiteral("o cabeçalho tem %1 campos em vez de 6.").arg(campos.size()));
    bool ok = false;
    const int quantos = campos.last().toInt(&ok);
    // `linhas` includes the header, so a header announcing 3 needs four lines.
    if (!ok || quantos != linhas.size() - 1)
        throw falha(QStringLiteral("o cabeçalho informa %1 registros e o arquivo tem %2.").arg(campos.last()).arg(linhas.size() - 1));
    for (int i = 1; i < linhas.size(); ++i) {
        const qsizetype n = linhas[i].count('|') + 1;
        if (n != qsizetype(layout.campos.size()))
            throw falha(QStringLiteral("a linha %1 tem %2 campos em vez de %3.").arg(i + 1).arg(n).arg(layout.campos.size()));
    }
}

QString nomeArquivoSeguro(const QString &nomeBruto)
{
    QString t = TiraAcento(nomeBruto);
    for (QChar &c : t) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
    }
    // No "..": a run of dots becomes one "_", so the name never points above the folder.
    QString r;
    // The inner loop stops on the last dot of the run and the outer one steps past it: "a...b"
    // gives "a_b", while the single dot of an extension is kept.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'.' && i + 1 < t.size() && t[i + 1] == u'.') {
            while (i + 1 < t.size() && t[i + 1] == u'.') ++i;
            r += u'_';
            continue;
        }
        r += t[i];
    }
    // Cut before the ends are trimmed, because the cut itself can leave a dot or blank last.
    r = r.left(200);
    while (!r.isEmpty() && (r.endsWith(u'.') || r.endsWith(u' '))) r.chop(1);
    while (!r.isEmpty() && (r.startsWith(u'.') || r.startsWith(u' '))) r.remove(0, 1);
    if (r.isEmpty()) r = QStringLiteral("documento");
    static const QStringList reservados = [] {
        QStringList l{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
        for (int i = 1; i <= 9; ++i) l << QStringLiteral("COM%1").arg(i) << QStringLiteral("LPT%1").arg(i);
        return l;
    }();
    // Windows reserves these names with an extension too, so the part before the first dot is
    // compared: "con.tar.gz" becomes "_con.tar.gz".
    const QString base = r.section(u'.', 0, 0).trimmed().toUpper();
    if (reservados.contains(base)) r = (u'_' + r).left(200);
    return r;
}

// A dot in first position does not start an extension, so such a name is treated as all base.
QString nomeUnico(const QString &nome, QSet<QString> &usados)
{
    QString candidato = nome;
    const qsizetype ponto = nome.lastIndexOf(u'.');
    const QString base = ponto > 0 ? nome.left(ponto) : nome;
    const QString ext = ponto > 0 ? nome.mid(ponto) : QString();
    for (int i = 2; usados.contains(candidato.toUpper()); ++i) {
        const QString sufixo = QStringLiteral("_%1").arg(i);
        // Built from the original base each time, so suffixes do not pile up. The base gives up
        // the room: a 200-character name ending in ".pdf" keeps 194 characters of it before
        // "_2.pdf".
        candidato = base.left(200 - ext.size() - sufixo.size()) + sufixo + ext;
    }
    usados.insert(candidato.toUpper());
    return candidato;
}

// A null `estrangeiro` counts as national. CODTIP is compared as text, so "1" is not "01" and
// yields "P".
QString tipoDocumentoLC(const QVariant &codtip, const QVariant &estrangeiro, bool existe)
{
    if (!existe) return {};
    const QString est = estrangeiro.isNull() ? QStringLiteral("N") : estrangeiro.toString().trimmed();
    if (est == u"S") return QStringLiteral("E");
    const QString tip = codtip.toString().trimmed();
    if (tip == u"01") return QStringLiteral("J");
    if (tip == u"02") return QStringLiteral("F");
    return QStringLiteral("P");
}

QString tipoPessoaLC(const QVariant &codtip, const QVariant &estrangeiro, bool existe)
{
    const QString t = tipoDocumentoLC(codtip, estrangeiro, existe);
    if (t == u"E") return QStringLiteral("F");
    if (t == u"P") return {};
    return t;
}

// A plain substring test: "1" would be found in "10,12", so the codes of a list and the value need
// the same width.
bool ocorreEm(const QString &valor, const QString &lista)
{
    const QString v = TiraEspacos(valor);
    return !v.isEmpty() && lista.contains(v);
}

// Only a complete "___" is dropped; "12_" keeps its underscore.
QString codigoEventoLC(const QVariant &v) { return textoLC(v).left(3).remove(QStringLiteral("___")); }
