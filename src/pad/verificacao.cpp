/*
 * Checks a set of PAD text files and gathers every problem found in one list. VerificaConjunto
 * reads each registered file into a Lido, picks its layout by the year in its header and checks
 * its structure and fields; the files that could be read then go through checks that compare one
 * with another. Those checks find files by registered name and skip what is absent, so a partial
 * set can be verified too. A problem does not stop the run: it is appended to the list and the
 * next check goes on.
 */
#include "verificacao.h"
#include "erros.h"
#include "formato.h"
#include "leiaute.h"
#include "registropad.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <array>
#include <vector>

namespace pad {

QString ProblemaArquivo::descricao() const
{
    QString r = arquivo;
    if (linha > 0) r += QStringLiteral(", linha %1").arg(linha);
    if (!campo.isEmpty()) r += QStringLiteral(", campo %1").arg(campo);
    return r + QStringLiteral(": ") + texto;
}

namespace {

// One file in memory. Detail records have indexes 1 to size - 2, and the index plus one is the
// line number shown to the user.
struct Lido {
    const ArquivoRegistrado *registro = nullptr;
    // Filled after the records are read, because the layout depends on the year in the header. The
    // checks dereference it without a test.
    const Leiaute *leiaute = nullptr;
    QStringList registros; // header first, trailer last
};

// The records of a file: CR LF between them and none after the last.
bool leRegistros(const QString &caminho, const QString &nome, QStringList &registros, QList<ProblemaArquivo> &p)
{
    // Opened without text mode, which could translate the line ends that are checked below.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        p << ProblemaArquivo{nome, 0, {}, QStringLiteral("não foi possível ler o arquivo (%1)").arg(f.errorString())};
        return false;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) {
        p << ProblemaArquivo{nome, 0, {}, QStringLiteral("arquivo vazio")};
        return false;
    }
    // Reported, yet the reading goes on, so the other problems of the file still appear.
    if (bytes.endsWith('\n')) p << ProblemaArquivo{nome, 0, {}, QStringLiteral("quebra de linha depois do finalizador")};
    int linha = 0;
    // Splitting at LF leaves the CR at the end of each part: "A", CR, LF, "B" gives "A" with its
    // CR, and "B". The number of parts is the number of LFs plus one.
    for (const QByteArray &b : bytes.split('\n')) {
        ++linha;
        QByteArray r = b;
        // The last part is not expected to have a CR. With two LFs there are three parts, and just
        // the first two are reported when it is missing; empty parts are not reported.
        if (r.endsWith('\r')) r.chop(1);
        else if (linha < bytes.count('\n') + 1 && !b.isEmpty())
            p << ProblemaArquivo{nome, linha, {}, QStringLiteral("registro sem CR antes da quebra de linha")};
        // The closing CR is already gone, so one found here stands inside the record.
        if (r.contains('\r')) p << ProblemaArquivo{nome, linha, {}, QStringLiteral("CR no meio do registro")};
        registros << decodificaTribunal(r);
    }
    // After a final LF the split gives one more, empty part. Removing it keeps the trailer as the
    // last record, which the later checks count on.
    if (bytes.endsWith('\n')) registros.removeLast();
    return true;
}

// A record of the wrong length gets a single message: its fields would be read from shifted
// positions, and a complaint about each would mislead.
void verificaCampos(const Leiaute &l, const QString &registro, const QString &nome, int linha, QList<ProblemaArquivo> &p)
{
    const LeituraPAD r(l, registro);
    if (!r.tamanhoCerto()) {
        p << ProblemaArquivo{nome, linha, {}, QStringLiteral("registro com %1 caracteres; o leiaute pede %2").arg(registro.size()).arg(l.tamanho)};
        return;
    }
    for (const auto &[campo, problema] : r.problemas()) p << ProblemaArquivo{nome, linha, campo, problema};
}

// Takes the year after day and month: "01012024" gives 2024. The header is cut to 118 characters
// and read with the same layout for every file, whatever its comRemessa. A year that is not a
// number gives 0.
int anoDoCabecalho(const QString &cabecalho)
{
    const LeituraPAD h(leiauteCabecalho(false), cabecalho.left(118));
    const QString inicio = h["INICIO_EXERCICIO"];
    bool ok = false;
    const int ano = inicio.mid(4).toInt(&ok);
    return ok ? ano : 0;
}

// Header, trailer and count, then every detail record.
void verificaArquivo(Lido &a, const QString &nome, QList<ProblemaArquivo> &p)
{
    const QStringList &r = a.registros;
    // With fewer than two records the first and the last would be the same one, so header and
    // trailer cannot both be there.
    if (r.size() < 2) {
        p << ProblemaArquivo{nome, 0, {}, QStringLiteral("arquivo sem cabeçalho ou sem finalizador")};
        return;
    }
    const Leiaute &cab = leiauteCabecalho(a.registro->comRemessa);
    verificaCampos(cab, r.first(), nome, 1, p);
    const QString inicio = LeituraPAD(cab, r.first())["INICIO_EXERCICIO"];
    // Looks at the first four characters alone, the day and month; the year is not judged here.
    if (!inicio.startsWith(QStringLiteral("0101")))
        p << ProblemaArquivo{nome, 1, QStringLiteral("INICIO_EXERCICIO"), QStringLiteral("não é 1º de janeiro: \"%1\"").arg(inicio)};

    const Leiaute &fin = leiauteFinalizador();
    const LeituraPAD t(fin, r.last());
    const int ultima = int(r.size());
    // When the last record is not a trailer, its fields and count mean nothing, so this one
    // message replaces those checks.
    if (!t.tamanhoCerto() || t["FINALIZADOR"] != u"FINALIZADOR") {
        p << ProblemaArquivo{nome, ultima, {}, QStringLiteral("último registro não é o finalizador")};
    } else {
        verificaCampos(fin, r.last(), nome, ultima, p);
        bool ok = false;
        const int quantidade = t["QUANTIDADE"].toInt(&ok);
        // The count leaves out the header and the trailer: a file of five records must declare 3.
        // A quantity that is not a number is not compared.
        if (ok && quantidade != r.size() - 2)
            p << ProblemaArquivo{nome, ultima, QStringLiteral("QUANTIDADE"),
                                 QStringLiteral("o finalizador conta %1 registros; o arquivo tem %2").arg(quantidade).arg(r.size() - 2)};
    }
    // Stops before the last record, which was checked as the trailer.
    for (int i = 1; i + 1 < r.size(); ++i) verificaCampos(*a.leiaute, r[i], nome, i + 1, p);
}

// The commitment numbers of EMPENHO; the other movement files may only name those.
void verificaEmpenhos(const QMap<QString, Lido> &lidos, QList<ProblemaArquivo> &p)
{
    const auto emp = lidos.constFind(QStringLiteral("EMPENHO"));
    // Without EMPENHO in the set there is nothing to compare with, and reporting every number as
    // unknown would be wrong.
    if (emp == lidos.constEnd()) return;
    QSet<QString> numeros;
    for (int i = 1; i + 1 < emp->registros.size(); ++i) {
        const LeituraPAD r(*emp->leiaute, emp->registros[i]);
        // Records of the wrong length were reported by verificaCampos and their number cannot be
        // relied on. A commitment left out this way is then reported as missing wherever another
        // file names it.
        if (r.tamanhoCerto()) numeros.insert(r["NUMERO_EMPENHO"]);
    }
    for (const char *nome : {"LIQUIDAC", "PAGAMENT"}) {
        const auto it = lidos.constFind(QString::fromLatin1(nome));
        if (it == lidos.constEnd()) continue;
        const QString arquivo = QString::fromLatin1(nome) + QStringLiteral(".TXT");
        for (int i = 1; i + 1 < it->registros.size(); ++i) {
            const LeituraPAD r(*it->leiaute, it->registros[i]);
            if (!r.tamanhoCerto()) continue;
            const QString numero = r["NUMERO_EMPENHO"];
            if (!numeros.contains(numero))
                p << ProblemaArquivo{arquivo, i + 1, QStringLiteral("NUMERO_EMPENHO"),
                                     QStringLiteral("empenho %1 não consta do EMPENHO.TXT").arg(numero)};
        }
    }
}


// The registers the movement files refer to: every code a movement record names must stand in
// its register file when that file is part of the set (the court rejects the set otherwise).
struct Referencia {
    // The file names are looked up in the map of read files, so they must be spelled as the
    // registered names.
    const char *movimento;
    const char *campos; // fields of the movement record, joined ("ORGAO+UNIDADE")
    const char *cadastro;
    // Joined in the same way as campos, and both must give the same string for the same code,
    // including leading zeros.
    const char *chave;  // fields of the register record
    const char *descricao;
};

// A new rule needs just a new row. The descriptions hold accented letters and are decoded as
// UTF-8; the other columns are plain ASCII names.
const Referencia referencias[] = {
    {"EMPENHO", "ORGAO", "ORGAO", "ORGAO", "órgão"},
    {"EMPENHO", "ORGAO+UNIDADE", "UNIORCAM", "ORGAO+UNIDADE", "unidade orçamentária"},
    {"EMPENHO", "FUNCAO", "FUNCAO", "FUNCAO", "função"},
    {"EMPENHO", "SUBFUNCAO", "SUBFUNC", "SUBFUNCAO", "subfunção"},
    {"EMPENHO", "PROGRAMA", "PROGRAMA", "PROGRAMA", "programa"},
    {"EMPENHO", "PROJATIV", "PROJATIV", "PROJATIV", "projeto/atividade"},
    {"EMPENHO", "RUBRICA", "RUBRICA", "RUBRICA", "rubrica"},
    {"EMPENHO", "FONTE", "RECURSO", "RECURSO", "recurso"},
    {"EMPENHO", "FONTE_CONTRAPARTIDA", "RECURSO", "RECURSO", "recurso"},
    {"EMPENHO", "CREDOR", "CREDOR", "CREDOR", "credor"},
    {"PAGAMENT", "ORGAO_UNIDADE_DEBITO", "UNIORCAM", "ORGAO+UNIDADE", "unidade orçamentária"},
    {"PAGAMENT", "ORGAO_UNIDADE_CREDITO", "UNIORCAM", "ORGAO+UNIDADE", "unidade orçamentária"},
};

// Joins the field values with no separator, so that ORGAO and UNIDADE of the register can match a
// single payment field holding both: "02" and "01" would match "0201".
QString chave(const LeituraPAD &r, const char *campos)
{
    QString k;
    for (const QString &c : QString::fromLatin1(campos).split(u'+')) k += r[c.toStdString()];
    return k;
}

void verificaCadastros(const QMap<QString, Lido> &lidos, QList<ProblemaArquivo> &p)
{
    // Keeps each set of keys for the rows that share it: UNIORCAM serves three rows of the table
    // and RECURSO two, and each register is gone through once.
    QMap<QString, QSet<QString>> chaves; // by register file and key fields
    for (const Referencia &ref : referencias) {
        const auto mov = lidos.constFind(QString::fromLatin1(ref.movimento));
        const auto cad = lidos.constFind(QString::fromLatin1(ref.cadastro));
        // Both files must be present; a register left out of the set is not a problem in itself.
        if (mov == lidos.constEnd() || cad == lidos.constEnd()) continue;
        const QString id = QString::fromLatin1(ref.cadastro) + u'/' + QString::fromLatin1(ref.chave);
        if (!chaves.contains(id)) {
            QSet<QString> &k = chaves[id];
            for (int i = 1; i + 1 < cad->registros.size(); ++i) {
                const LeituraPAD r(*cad->leiaute, cad->registros[i]);
                if (r.tamanhoCerto()) k.insert(chave(r, ref.chave));
            }
        }
        const QSet<QString> &existentes = chaves[id];
        const QString arquivo = QString::fromLatin1(ref.movimento) + QStringLiteral(".TXT");
        // A joined reference is reported under its first field: "ORGAO+UNIDADE" appears as ORGAO,
        // while the message carries the whole key.
        const QString campo = QString::fromLatin1(ref.campos).split(u'+').constFirst();
        for (int i = 1; i + 1 < mov->registros.size(); ++i) {
            const LeituraPAD r(*mov->leiaute, mov->registros[i]);
            if (!r.tamanhoCerto()) continue;
            const QString k = chave(r, ref.campos);
            // A resource field of zeros names no resource.
            if (QLatin1String(ref.cadastro) == QLatin1String("RECURSO") && k.count(u'0') == k.size()) continue;
            if (!existentes.contains(k))
                p << ProblemaArquivo{arquivo, i + 1, campo,
                                     QStringLiteral("%1 %2 não consta do %3.TXT").arg(QString::fromUtf8(ref.descricao), k,
                                                                                      QString::fromLatin1(ref.cadastro))};
        }
    }
}

// ---- The trial balance against itself and the account files ----------------------------------

QString valorTexto(Currency v) { return FormataValor(v, 2); }

// The detail records of a read file that have the layout's length.
std::vector<std::pair<int, LeituraPAD>> detalhes(const Lido &a)
{
    std::vector<std::pair<int, LeituraPAD>> r;
    for (int i = 1; i + 1 < a.registros.size(); ++i) {
        LeituraPAD l(*a.leiaute, a.registros[i]);
        // The record must also be free of field problems, because its values are about to be
        // compared and added. What is left out here was reported by verificaCampos if the file
        // belongs to the set.
        if (l.tamanhoCerto() && l.problemas().isEmpty()) r.emplace_back(i + 1, l);
    }
    return r;
}

// For messages and for testing an account's prefix. The last character is kept even when it is a
// zero: "000123" gives "123" and "0000" gives "0".
QString semZerosEsquerda(const QString &conta)
{
    int i = 0;
    while (i < conta.size() - 1 && conta[i] == u'0') ++i;
    return conta.mid(i);
}

// Debits equal credits for each court unit: opening balances, movement and current balances of
// the analytic accounts.
void verificaEquilibrio(const QMap<QString, Lido> &lidos, QList<ProblemaArquivo> &p)
{
    for (const char *nome : {"BAL_VER", "BVER_ENC"}) {
        const auto it = lidos.constFind(QString::fromLatin1(nome));
        if (it == lidos.constEnd()) continue;
        // The six sums follow the order of campos: each even position is a debit side and the next
        // one its credit side.
        struct Totais {
            std::array<Currency, 6> v{};
        };
        QMap<QString, Totais> porUnidade;
        static const char *const campos[] = {"SALDO_ANTERIOR_DEVEDOR", "SALDO_ANTERIOR_CREDOR", "DEBITOS",
                                             "CREDITOS",               "SALDO_ATUAL_DEVEDOR",   "SALDO_ATUAL_CREDOR"};
        const QString arquivo = QString::fromLatin1(nome) + QStringLiteral(".TXT");
        for (const auto &[linha, r] : detalhes(*it)) {
            std::array<Currency, 6> v{};
            for (int i = 0; i < 6; ++i) v[size_t(i)] = r.valor(campos[i]);
            // Each account, synthetic ones too: the current balance is the opening one plus the movement.
            const Currency esperado = v[0] - v[1] + v[2] - v[3];
            // Both sides are debit minus credit, so a credit balance is negative. An opening debit
            // of 100, debits of 50 and credits of 30 give 120, which must equal the current debit
            // minus the current credit.
            if (esperado != v[4] - v[5])
                p << ProblemaArquivo{arquivo, linha, QStringLiteral("SALDO_ATUAL"),
                                     QStringLiteral("conta %1 (unidade %2): saldo atual %3 difere do saldo anterior mais o movimento (%4)")
                                         .arg(semZerosEsquerda(r["CONTA"]), r["UNIDADE"], valorTexto(v[4] - v[5]), valorTexto(esperado))};
            // Synthetic accounts repeat the amounts of the accounts below them, and adding them
            // would count those amounts more than once.
            if (r["ANALITICA"] != u"S") continue;
            Totais &t = porUnidade[r["UNIDADE"]];
            for (int i = 0; i < 6; ++i) t.v[size_t(i)] += v[size_t(i)];
        }
        // Words for the messages, in the order of the three pairs; the credit side's word is
        // chosen when the message is built.
        static const char *const pares[][2] = {{"saldos anteriores", "devedores"}, {"movimento", "débitos"}, {"saldos atuais", "devedores"}};
        for (auto u = porUnidade.constBegin(); u != porUnidade.constEnd(); ++u)
            for (int i = 0; i < 3; ++i) {
                // Pair i stands at positions 2i and 2i + 1: the movement, i = 1, compares
                // positions 2 and 3.
                const Currency d = u->v[size_t(2 * i)], c = u->v[size_t(2 * i + 1)];
                if (d == c) continue;
                p << ProblemaArquivo{arquivo, 0, {},
                                     QStringLiteral("unidade %1 não fecha: %2 %3 somam %4 e os %5 somam %6")
                                         .arg(u.key(), QString::fromUtf8(pares[i][0]), QString::fromUtf8(pares[i][1]), valorTexto(d),
                                              i == 1 ? QStringLiteral("créditos") : QStringLiteral("credores"), valorTexto(c))};
            }
    }
}


// Every bank account a payment leaves from stands in the trial balance; every bank account of
// the trial balance (with its resource) stands in CTA_DISP.
void verificaContasBancarias(const QMap<QString, Lido> &lidos, QList<ProblemaArquivo> &p)
{
    // The trial balance takes part in both comparisons, so without it neither runs.
    const auto bal = lidos.constFind(QStringLiteral("BAL_VER"));
    if (bal == lidos.constEnd()) return;
    QSet<QString> contas;
    // Takes in synthetic accounts too, with the zeros as written in the file; a payment's account
    // must have the same width to be found.
    for (const auto &[linha, r] : detalhes(*bal)) contas.insert(r["CONTA"]);

    const auto pag = lidos.constFind(QStringLiteral("PAGAMENT"));
    if (pag != lidos.constEnd())
        for (const auto &[linha, r] : detalhes(*pag)) {
            const QString conta = r["CONTA_CREDITO"];
            if (!contas.contains(conta))
                p << ProblemaArquivo{QStringLiteral("PAGAMENT.TXT"), linha, QStringLiteral("CONTA_CREDITO"),
                                     QStringLiteral("conta bancária %1 não consta do BAL_VER.TXT").arg(semZerosEsquerda(conta))};
        }

    const auto disp = lidos.constFind(QStringLiteral("CTA_DISP"));
    // Ends just the second comparison; the payments have been checked by now.
    if (disp == lidos.constEnd()) return;
    QSet<QString> disponiveis;
    // The same account may stand under several resources, so the key holds account, resource and
    // complement, as in the key built from the trial balance below.
    for (const auto &[linha, r] : detalhes(*disp)) disponiveis.insert(r["CONTA"] + u'/' + r["FONTE_RECURSO"] + u'/' + r["COMPLEMENTO_FONTE"]);
    for (const auto &[linha, r] : detalhes(*bal)) {
        // The analytic accounts whose number starts with 111111, leading zeros aside, are the ones
        // that must be in CTA_DISP; the others are passed over.
        if (r["ANALITICA"] != u"S" || !semZerosEsquerda(r["CONTA"]).startsWith(QLatin1String("111111"))) continue;
        const QString k = r["CONTA"] + u'/' + r["FONTE_RECURSO"] + u'/' + r["COMPLEMENTO_FONTE"];
        if (!disponiveis.contains(k))
            p << ProblemaArquivo{QStringLiteral("BAL_VER.TXT"), linha, QStringLiteral("CONTA"),
                                 QStringLiteral("conta bancária %1 (recurso %2, complemento %3) não consta do CTA_DISP.TXT")
                                     .arg(semZerosEsquerda(r["CONTA"]), r["FONTE_RECURSO"], r["COMPLEMENTO_FONTE"])};
    }
}

// The previous year's closing balances (its BVER_ENC) are this year's opening balances.
void verificaAbertura(const QMap<QString, Lido> &lidos, const QString &pastaAnterior, QList<ProblemaArquivo> &p)
{
    const auto bal = lidos.constFind(QStringLiteral("BAL_VER"));
    // The previous year is optional. A blank folder is refused here because QDir takes an empty
    // path for the current directory.
    if (bal == lidos.constEnd() || pastaAnterior.trimmed().isEmpty()) return;
    const QMap<QString, QString> anteriores = ArquivosDaPasta(pastaAnterior);
    const auto enc = anteriores.constFind(QStringLiteral("BVER_ENC"));
    if (enc == anteriores.constEnd()) return;
    Lido a;
    a.registro = registrado(QStringLiteral("BVER_ENC"));
    // A list apart: the previous file is a reference and not part of the set, so its line-end
    // problems are passed on just when it cannot be used.
    QList<ProblemaArquivo> leitura;
    if (!leRegistros(enc.value(), QStringLiteral("BVER_ENC.TXT"), a.registros, leitura) || a.registros.size() < 2) {
        p << leitura;
        return;
    }
    // Uses the year of the previous file's own header, since its layout may differ from this
    // year's.
    a.leiaute = a.registro->leiaute(anoDoCabecalho(a.registros.first()));

    // Here the parts are joined with a slash, unlike in the function of the same name, because the
    // key is split again for the message.
    auto chave = [](const LeituraPAD &r) {
        return r["CONTA"] + u'/' + r["UNIDADE"] + u'/' + r["FONTE_RECURSO"] + u'/' + r["COMPLEMENTO_FONTE"];
    };
    QMap<QString, Currency> fechamento, abertura; // debit minus credit
    // Records with the same key are added together, so one account spread over several records is
    // compared by its total.
    for (const auto &[linha, r] : detalhes(a))
        if (r["ANALITICA"] == u"S") fechamento[chave(r)] += r.valor("SALDO_ATUAL_DEVEDOR") - r.valor("SALDO_ATUAL_CREDOR");
    for (const auto &[linha, r] : detalhes(*bal))
        if (r["ANALITICA"] == u"S") abertura[chave(r)] += r.valor("SALDO_ANTERIOR_DEVEDOR") - r.valor("SALDO_ANTERIOR_CREDOR");
    // The keys of both years are needed. An account present in just one of them gets the default
    // value on the other side, the same one the sums start from, and is reported if its balance
    // differs from it.
    QSet<QString> todas;
    for (auto it = fechamento.constBegin(); it != fechamento.constEnd(); ++it) todas.insert(it.key());
    for (auto it = abertura.constBegin(); it != abertura.constEnd(); ++it) todas.insert(it.key());
    // A set has no fixed order; sorting gives the same report for the same files.
    QStringList ordem(todas.begin(), todas.end());
    ordem.sort();
    for (const QString &k : ordem) {
        const Currency f = fechamento.value(k), ab = abertura.value(k);
        if (f == ab) continue;
        const QStringList partes = k.split(u'/');
        p << ProblemaArquivo{QStringLiteral("BAL_VER.TXT"), 0, QStringLiteral("SALDO_ANTERIOR"),
                             QStringLiteral("conta %1 (unidade %2, recurso %3/%4): saldo de abertura %5 difere do saldo de "
                                            "encerramento %6 do BVER_ENC.TXT do ano anterior")
                                 .arg(semZerosEsquerda(partes[0]), partes[1], partes[2], partes[3], valorTexto(ab), valorTexto(f))};
    }
}

// CTA_OPER never holds a detail record.
void verificaSemDetalhe(const QMap<QString, Lido> &lidos, QList<ProblemaArquivo> &p)
{
    const auto it = lidos.constFind(QStringLiteral("CTA_OPER"));
    if (it != lidos.constEnd() && it->registros.size() > 2)
        p << ProblemaArquivo{QStringLiteral("CTA_OPER.TXT"), 2, {}, QStringLiteral("o arquivo não tem registros de detalhe")};
}
}

// The keys of arquivos are registered file names and the values their paths. Each file is checked
// by itself first, and the comparisons come after the loop because they need all the files read.
// An empty result means that no problem was found.
QList<ProblemaArquivo> VerificaConjunto(const QMap<QString, QString> &arquivos, const QString &pastaAnterior)
{
    QList<ProblemaArquivo> p;
    QMap<QString, Lido> lidos;
    for (auto it = arquivos.constBegin(); it != arquivos.constEnd(); ++it) {
        Lido a;
        a.registro = registrado(it.key());
        // A name that is not registered is passed over without a problem.
        if (!a.registro) continue;
        const QString nome = a.registro->nomeArquivo() + QStringLiteral(".TXT");
        // Some registered files may have no layout to check against; they are left out before
        // being read.
        if (!a.registro->leiaute(0)) continue;
        // The reason is already in the list. The file stays out of lidos, so the comparisons treat
        // it as absent.
        if (!leRegistros(it.value(), nome, a.registros, p)) continue;
        // The first record is sure to exist, because leRegistros refuses an empty file.
        a.leiaute = a.registro->leiaute(anoDoCabecalho(a.registros.first()));
        verificaArquivo(a, nome, p);
        // Stored even when problems were found, so the comparisons must cope with short files and
        // bad records; their loops and length tests do that.
        lidos.insert(a.registro->nomeArquivo(), a);
    }
    verificaEmpenhos(lidos, p);
    verificaCadastros(lidos, p);
    verificaSemDetalhe(lidos, p);
    verificaEquilibrio(lidos, p);
    verificaContasBancarias(lidos, p);
    verificaAbertura(lidos, pastaAnterior, p);
    return p;
}

// Maps registered names to the paths found in a folder, in the form VerificaConjunto takes. A
// folder that does not exist gives an empty map.
QMap<QString, QString> ArquivosDaPasta(const QString &pasta)
{
    QMap<QString, QString> r;
    const QFileInfoList l = QDir(pasta).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &f : l) {
        // Compared in upper case, so "txt" and "TXT" are both taken.
        if (f.suffix().toUpper() != u"TXT") continue;
        // The key is the registered name and not the spelling on disk. If two files lead to the
        // same name, the later one in name order replaces the earlier.
        if (const ArquivoRegistrado *a = registrado(f.completeBaseName())) r.insert(a->nomeArquivo(), f.filePath());
    }
    return r;
}

} // namespace pad
