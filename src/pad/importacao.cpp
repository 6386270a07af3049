/*
 * Loads the court's text files of the previous exercise, and the register files, from a folder
 * into the VOLMA_ tables of one entity or group. ImportaArquivos validates the request, builds a
 * Contexto and runs one loading routine per entry. That routine reads its files through `le`,
 * turns the good lines into rows of a Carga and leaves messages and problems in the entry's
 * ImportacaoArquivo. An entry with a message or a problem is not stored; otherwise `grava` writes
 * it in a transaction of its own, so a refused entry does not stop the ones after it. Prior-year
 * tables are replaced, while registers only gain the rows they lack.
 */
#include "importacao.h"
#include "conexao.h"
#include "configuracao.h"
#include "erros.h"
#include "funcoes.h"
#include "interacao.h"
#include "leiautes.h"
#include "leiautes_anteriores.h"
#include "linhaimportacao.h"
#include "registropad.h"
#include "tdm.h"
#include "tdmpad.h"
#include <QDir>
#include <array>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QSqlQuery>

namespace pad {

namespace {

QString sn(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// One row to insert: its key (for repeated lines and for registers already holding it) and
// its values in the order of the statement's columns.
struct Linha {
    QString chave;
    // Matched to Carga::colunas by position. For registers the key values must come first, because
    // `grava` takes the leading values as the parameters of its existence query.
    QVariantList valores;
};

// What one entry stores.
struct Carga {
    QString tabela;
    QStringList colunas;          // besides the kind and entity/group columns
    // These defaults fit the prior-year tables; cargaCadastro overwrites both, since the register
    // tables name these columns with prefixes of their own.
    QString colunaTipo = QStringLiteral("TIPO"), colunaCodigo = QStringLiteral("CODENTGRP");
    // Must be the leading entries of `colunas`, in the same order; its size tells `grava` how many
    // leading values make the key.
    QStringList colunasChave;     // registers: the key columns (other than kind and code)
    bool substitui = true;        // prior-year tables: replace; registers: add the missing rows
    bool tambemCodigoZero = false; // the expense balance also clears rows of code 0
    QList<Linha> linhas;
};

// Lives for one ImportaArquivos call and borrows the connection, so it must not outlive the Tdm it
// came from.
struct Contexto {
    Conexao &c;
    QString tipo; // "E" or "G"
    int codigo = 0;
    QString cnpj;
    // The working year less one: working in 2025 imports the files of 2024.
    int anoAnterior = 0;
    // Empty when the context is built and filled once the parameters are loaded; `excecao` depends
    // on it.
    QString municipio;
    QString pasta; // with a final separator
};

// Either kind of separator at the end is accepted as it stands. An empty path would turn into "/",
// which is why ImportaArquivos refuses a blank folder before calling this.
QString comBarra(const QString &p) { return p.endsWith(u'/') || p.endsWith(u'\\') ? p : p + u'/'; }

// Site exceptions of the commitment import: entries "MUNICIPIO" (every year) or
// "MUNICIPIO/AAAA", comma-separated, compared without accents, letter case or extra blanks.
bool excecao(const Contexto &x, const char *chave)
{
    // Applied to both sides of the comparison, so "São  José" and "SAO JOSE" are equal.
    auto normal = [](const QString &t) { return TiraAcento(t).simplified().toUpper(); };
    const QString m = normal(x.municipio);
    // Without this, a blank municipality would match a blank name in the setting and switch the
    // exception on.
    if (m.isEmpty()) return false;
    for (const QString &e : configuracao().lista(QString::fromLatin1(chave))) {
        const qsizetype barra = e.lastIndexOf(u'/');
        const QString nome = barra < 0 ? e : e.left(barra);
        const QString ano = barra < 0 ? QString() : e.mid(barra + 1).trimmed();
        // The year of an entry is the working year, not the year of the files: with anoAnterior
        // 2024, "NOME/2025" applies and "NOME/2024" does not.
        if (normal(nome) == m && (ano.isEmpty() || ano == QString::number(x.anoAnterior + 1))) return true;
    }
    return false;
}

// Reads a file and checks every line; the problems go to `r`. False when the file could not
// be used at all (missing, header of another entity or year).
bool le(const Contexto &x, const QString &nome, ImportacaoArquivo &r, ArquivoLido &a, const Leiaute &l, bool obrigatorio = true,
        bool *existe = nullptr)
{
    const QString caminho = ArquivoNaPasta(x.pasta, nome);
    // Lets the caller tell an absent file from one that is there but could not be used, as both
    // return false.
    if (existe) *existe = !caminho.isEmpty();
    if (caminho.isEmpty()) {
        // An absent optional file leaves r.mensagem empty, so the entry can still be stored
        // without it.
        if (obrigatorio)
            r.mensagem = QStringLiteral("Arquivo %1 não encontrado no diretório especificado").arg(QDir::toNativeSeparators(x.pasta + nome));
        return false;
    }
    interacao().aguarde(QStringLiteral("Aguarde..importando arquivo %1").arg(nome));
    // The name as found on disk, which may differ in letter case from the one asked for. The first
    // source is the one quoted when the database refuses the entry.
    r.fontes << QFileInfo(caminho).fileName();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        r.mensagem = QStringLiteral("Erro na abertura do arquivo !!! %1").arg(QDir::toNativeSeparators(caminho));
        return false;
    }
    a = LeArquivoTribunal(nome, f.readAll());
    r.problemas << a.problemas;
    // The entity and year are compared only when a header was read; what LeArquivoTribunal had to
    // report is already in r.problemas by now.
    if (!a.cabecalho.isNull()) {
        const QString m = ValidaArquivoAnt(a.cabecalho, QDir::toNativeSeparators(caminho), x.cnpj, x.anoAnterior);
        if (!m.isEmpty()) {
            r.mensagem = m;
            return false;
        }
    }
    // Goes through the whole file instead of stopping at the first bad line, so the user gets the
    // full list at once. The result is true even with problems: callers skip the bad lines, and
    // ImportaArquivos refuses the entry afterwards.
    for (const LinhaArquivo &d : a.detalhes) r.problemas << ProblemasDaLinha(l, nome, d);
    return true;
}

// A repeated key refuses the line (the court never sends one key twice).
void chaveUnica(QHash<QString, int> &vistas, const QString &chave, const QString &nome, int linha, const QString &campo,
                ImportacaoArquivo &r)
{
    const auto it = vistas.constFind(chave);
    if (it != vistas.constEnd()) {
        r.problemas << ProblemaArquivo{nome, linha, campo, QStringLiteral("chave repetida: a linha %1 tem a mesma").arg(*it)};
        return;
    }
    vistas.insert(chave, linha);
}

// Sums are kept in Currency, and the change to double is made only when the value is handed over
// for binding, so adding up brings in no binary rounding.
QVariant dinheiro(Currency v) { return v.toDouble(); }

// ---- Prior-year files ---------------------------------------------------------------------

void cargaBREC(const Contexto &x, ImportacaoArquivo &r, Carga &c)
{
    c.tabela = QStringLiteral("VOLMA_BREC_ANT");
    // The order must be that of the values pushed at the end of the loop; a column added here
    // needs its value at the same position there.
    c.colunas = QStringList{QStringLiteral("CODRECEITA"), QStringLiteral("CODORGAO"), QStringLiteral("RECORCPERANT"),
                            QStringLiteral("RECREALPERANT"), QStringLiteral("CODRECVINC"), QStringLiteral("ESPECNATREC"),
                            QStringLiteral("TPNIVRECORC"), QStringLiteral("NUMNIVRECORC"), QStringLiteral("CARACPEC"),
                            QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO"), QStringLiteral("FONTE_RECURSO"),
                            QStringLiteral("COMPLEMENTO_FONTE_RECURSO")};
    const QString nome = QStringLiteral("BAL_REC.TXT");
    ArquivoLido a;
    // On false r.mensagem is filled, so ImportaArquivos does not reach `grava`, whose DELETE would
    // otherwise empty the table with nothing to put back.
    if (!le(x, nome, r, a, IMP_BAL_REC)) return;
    QHash<QString, int> vistas;
    for (const LinhaArquivo &d : a.detalhes) {
        const LeituraPAD l(IMP_BAL_REC, d.texto);
        // A line of the wrong length would give fields cut at the wrong places, so it is not read
        // further. `le` has already recorded what ProblemasDaLinha finds, hence nothing is
        // reported again.
        if (!l.tamanhoCerto() || !ProblemasDaLinha(IMP_BAL_REC, nome, d).isEmpty()) continue;
        const QString chave = QStringList{l["CODIGO_RECEITA"], l["UNIDADE_TCE"], l["REFERENCIA"], l["COMPLEMENTO_VINCULADO"],
                                          l["FONTE_RECURSO"], l["COMPLEMENTO_FONTE"]}.join(u'|');
        chaveUnica(vistas, chave, nome, d.numero, QStringLiteral("CODIGO_RECEITA"), r);
        c.linhas.push_back({chave,
                            {l["CODIGO_RECEITA"], l["UNIDADE_TCE"], dinheiro(l.valor("ORCADA")), dinheiro(l.valor("REALIZADA")),
                             l["CODIGO_VINCULADO"], l["NOME_RECEITA"], l["TIPO"], l["NIVEL"], l["REFERENCIA"],
                             l["COMPLEMENTO_VINCULADO"], l["FONTE_RECURSO"], l["COMPLEMENTO_FONTE"]}});
    }
}

// Serves both sides of the monthly receipts: "JAN" gives the column RECREALJANPERANT and the
// layout field REALIZADA_JAN. Both loops follow this order, which keeps columns and values
// aligned.
const char *const meses[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

// Builds 19 columns: two codes, twelve months and five classification fields. The values are
// appended in the same three groups.
void cargaREC(const Contexto &x, ImportacaoArquivo &r, Carga &c)
{
    c.tabela = QStringLiteral("VOLMA_REC_ANT");
    c.colunas = QStringList{QStringLiteral("CODRECEITA"), QStringLiteral("CODORGAO")};
    for (const char *m : meses) c.colunas << QStringLiteral("RECREAL%1PERANT").arg(QLatin1String(m));
    c.colunas << QStringLiteral("CARACPEC") << QStringLiteral("CODRECVINC") << QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO")
              << QStringLiteral("FONTE_RECURSO") << QStringLiteral("COMPLEMENTO_FONTE_RECURSO");
    const QString nome = QStringLiteral("RECEITA.TXT");
    ArquivoLido a;
    if (!le(x, nome, r, a, IMP_RECEITA)) return;
    QHash<QString, int> vistas;
    for (const LinhaArquivo &d : a.detalhes) {
        const LeituraPAD l(IMP_RECEITA, d.texto);
        if (!l.tamanhoCerto() || !ProblemasDaLinha(IMP_RECEITA, nome, d).isEmpty()) continue;
        // The resource fields are part of the key, so one receipt may appear on several lines as
        // long as its source or complement differs.
        const QString chave = QStringList{l["CODIGO_RECEITA"], l["UNIDADE_TCE"], l["REFERENCIA"], l["CODIGO_VINCULADO"],
                                          l["COMPLEMENTO_VINCULADO"], l["FONTE_RECURSO"], l["COMPLEMENTO_FONTE"]}.join(u'|');
        chaveUnica(vistas, chave, nome, d.numero, QStringLiteral("CODIGO_RECEITA"), r);
        QVariantList v{l["CODIGO_RECEITA"], l["UNIDADE_TCE"]};
        for (const char *m : meses) v << dinheiro(l.valor(std::string("REALIZADA_") + m));
        v << l["REFERENCIA"] << l["CODIGO_VINCULADO"] << l["COMPLEMENTO_VINCULADO"] << l["FONTE_RECURSO"] << l["COMPLEMENTO_FONTE"];
        c.linhas.push_back({chave, v});
    }
}

// The trial balance with the closing entries: one row per account and unit, the lines of its
// resource sources added up (the court's file splits an account by source).
void cargaBVER(const Contexto &x, ImportacaoArquivo &r, Carga &c)
{
    c.tabela = QStringLiteral("VOLMA_BVER_ANT");
    c.colunas = QStringList{QStringLiteral("CODRECEITA"), QStringLiteral("CODORGAO"), QStringLiteral("SALANTCDEV"),
                            QStringLiteral("SALANTCCRED"), QStringLiteral("MOVCDEB"), QStringLiteral("MOVCCRED"),
                            QStringLiteral("SALATUCDEV"), QStringLiteral("SALATUCCRED"), QStringLiteral("ESPECCONTABAL"),
                            QStringLiteral("TPNIVCONTA"), QStringLiteral("NUMNIVCONTA"), QStringLiteral("ESCRITURACAO"),
                            QStringLiteral("NATINFORMACAO"), QStringLiteral("INDSUPFIN")};
    const QString nome = QStringLiteral("BVER_ENC.TXT");
    ArquivoLido a;
    if (!le(x, nome, r, a, IMP_BVER_ENC)) {
        // Replaces the general wording of `le` for a missing file only; the other messages pass
        // unchanged. The case is recognised by the text, so a change to the message in `le` must
        // be made here too.
        if (r.mensagem.contains(QStringLiteral("não encontrado no diretório")))
            r.mensagem = QStringLiteral("Arquivo %1BVER_ENC.TXT, não encontrado no caminho especificado").arg(QDir::toNativeSeparators(x.pasta));
        return;
    }
    // The order is shared with Conta::v and with the six amount columns above.
    static const char *const valores[] = {"SALDO_ANTERIOR_DEVEDOR", "SALDO_ANTERIOR_CREDOR", "MOVIMENTO_DEBITO",
                                          "MOVIMENTO_CREDITO", "SALDO_ATUAL_DEVEDOR", "SALDO_ATUAL_CREDOR"};
    struct Conta {
        Currency v[6];
        QVariantList texto;
    };
    // A sorted map, so rows are inserted in the same order whatever the order of the lines in the
    // file.
    QMap<QString, Conta> contas; // account and unit, in code order
    QHash<QString, int> vistas;
    for (const LinhaArquivo &d : a.detalhes) {
        const LeituraPAD l(IMP_BVER_ENC, d.texto);
        if (!l.tamanhoCerto() || !ProblemasDaLinha(IMP_BVER_ENC, nome, d).isEmpty()) continue;
        const QString conta = l["CONTA"] + u'|' + l["UNIDADE_TCE"];
        // The check for repeats uses a finer key than the grouping: source, complement and surplus
        // indicator are added. Two lines of one account with sources 1500 and 1501, of 100,00 and
        // 50,00, are both accepted and give one row of 150,00; the same source twice is a repeated
        // key.
        chaveUnica(vistas, conta + u'|' + l["FONTE_RECURSO"] + u'|' + l["COMPLEMENTO_FONTE"] + u'|' + l["SUPERAVIT_FINANCEIRO"], nome,
                   d.numero, QStringLiteral("CONTA"), r);
        Conta &k = contas[conta];
        // Description, level and indicators come from the first line of the account; later lines
        // contribute amounts only.
        if (k.texto.isEmpty())
            k.texto = {l["DESCRICAO"], l["TIPO"], l["NIVEL"], l["ESCRITURACAO"], l["NATUREZA_INFORMACAO"], l["SUPERAVIT_FINANCEIRO"]};
        for (int i = 0; i < 6; ++i) k.v[i] += l.valor(valores[i]);
    }
    for (auto it = contas.constBegin(); it != contas.constEnd(); ++it) {
        bool zero = true;
        // The six totals are tested one by one, so an account with equal debit and credit movement
        // is kept even though its balance did not change.
        for (const Currency &v : it->v) zero = zero && v == Currency();
        if (zero) continue; // an account without balance or movement is not reported
        // Undoes the join made when the line was read: part 0 is the account, part 1 the unit.
        const QStringList k = it.key().split(u'|');
        QVariantList v{k[0], k[1]};
        for (const Currency &m : it->v) v << dinheiro(m);
        // Appends the six texts as separate values, completing the 14 columns: two codes, six
        // amounts, six texts.
        v << it->texto;
        c.linhas.push_back({it.key(), v});
    }
}

void cargaBVMOV(const Contexto &x, ImportacaoArquivo &r, Carga &c)
{
    c.tabela = QStringLiteral("VOLMA_BVMOVANT");
    c.colunas = QStringList{QStringLiteral("CODRECEITA"), QStringLiteral("CODORGAO")};
    // Debit and credit alternate within each two-month period; the values below are pushed in the
    // same alternation, not as six debits followed by six credits.
    for (const char *b : {"PRI", "SEG", "TER", "QUA", "QUI", "SEX"})
        c.colunas << QStringLiteral("MOVDEB%1BIM").arg(QLatin1String(b)) << QStringLiteral("MOVCRE%1BIM").arg(QLatin1String(b));
    // The year is part of the file name: for 2024 it is BVMOVANT_2024.TXT.
    const QString nome = QStringLiteral("BVMOVANT_%1.TXT").arg(x.anoAnterior);
    ArquivoLido a;
    if (!le(x, nome, r, a, BVMOVANT_2024)) return;
    QHash<QString, int> vistas;
    for (const LinhaArquivo &d : a.detalhes) {
        const LeituraPAD l(BVMOVANT_2024, d.texto);
        if (!l.tamanhoCerto() || !ProblemasDaLinha(BVMOVANT_2024, nome, d).isEmpty()) continue;
        const QString chave = l["CONTA"] + u'|' + l["UNIDADE_TCE"];
        chaveUnica(vistas, chave, nome, d.numero, QStringLiteral("CONTA"), r);
        QVariantList v{l["CONTA"], l["UNIDADE_TCE"]};
        for (int b = 1; b <= 6; ++b)
            v << dinheiro(l.valor(std::string("DEBITO_BIM") + char('0' + b))) << dinheiro(l.valor(std::string("CREDITO_BIM") + char('0' + b)));
        c.linhas.push_back({chave, v});
    }
}

// Two-month period of a month, by integer division: "01" and "02" give 1, "03" gives (3 + 1) / 2 =
// 2, "12" gives 13 / 2 = 6. Text that is not a month gives 0, and the callers then leave the
// amount out.
int bimestreDoMes(const QString &mes)
{
    bool ok = false;
    const int m = mes.toInt(&ok);
    return ok && m >= 1 && m <= 12 ? (m + 1) / 2 : 0;
}

// The expense balance by commitment: the commitments of the previous exercise from EMPENHO.TXT,
// their liquidations and payments from LIQUIDAC.TXT and PAGAMENT.TXT (each only when present).
void cargaBRUB(const Contexto &x, ImportacaoArquivo &r, Carga &c)
{
    c.tabela = QStringLiteral("VOLMA_BRUB_ANT");
    // Makes `grava` also clear this table's rows of code 0 for the same kind, as ExcluiArquivosANT
    // does.
    c.tambemCodigoZero = true;
    c.colunas = QStringList{QStringLiteral("EMPENHO"), QStringLiteral("ORGAO"), QStringLiteral("UNIDADE"), QStringLiteral("FUNCAO"),
                            QStringLiteral("SUBFUNCAO"), QStringLiteral("PROGRAMA"), QStringLiteral("PROJATIV"), QStringLiteral("CATEC"),
                            QStringLiteral("RECURSO"), QStringLiteral("COMPLEMENTO_RECURSO_VINCULADO"), QStringLiteral("FONTE_RECURSO"),
                            QStringLiteral("COMPLEMENTO_FONTE_RECURSO")};
    // Adds 18 columns, EMPANTBIM1 to PAGOANTBIM6, with the kind outside and the period inside.
    // Empenho::v is written out in this same nesting.
    for (const char *k : {"EMP", "LIQ", "PAGO"})
        for (int b = 1; b <= 6; ++b) c.colunas << QStringLiteral("%1ANTBIM%2").arg(QLatin1String(k)).arg(b);

    // This rule governs the number read from EMPENHO.TXT and the next one the number in
    // LIQUIDAC.TXT and PAGAMENT.TXT. They are separate settings, but the resulting numbers must
    // agree, since movements are matched to commitments by that text.
    const bool regra1 = excecao(x, "IMPORTACAO_EMPENHO_NUMERO_INTEIRO");
    const bool regra2 = excecao(x, "IMPORTACAO_LIQUIDACAO_NUMERO_INTEIRO");
    const bool regra3 = excecao(x, "IMPORTACAO_RUBRICA_15");
    const int ano = x.anoAnterior + 1;
    // Fetches the layout in force for the previous exercise (ano - 1). It relies on the three
    // names used below being registered with a layout for that year.
    auto leiaute = [&](const char *n) -> const Leiaute & {
        const Leiaute *l = registrado(QString::fromLatin1(n))->leiaute(ano - 1);
        return *l;
    };

    struct Empenho {
        QVariantList classificacao;
        // First index: 0 committed, 1 liquidated, 2 paid. Second index: the two-month period less
        // one.
        Currency v[3][6];
        // Position of first appearance in EMPENHO.TXT, needed because a QHash keeps no order.
        int ordem = 0;
    };
    QHash<QString, Empenho> empenhos;
    int ordem = 0;

    const QString nomeEmp = QStringLiteral("EMPENHO.TXT");
    const Leiaute &lEmp = leiaute("EMPENHO");
    ArquivoLido a;
    if (!le(x, nomeEmp, r, a, lEmp)) {
        if (r.mensagem.contains(QStringLiteral("não encontrado no diretório")))
            r.mensagem = QStringLiteral("Arquivo %1EMPENHO.TXT, não encontrado no caminho especificado").arg(QDir::toNativeSeparators(x.pasta));
        return;
    }
    // One-based column where the expense item starts, 0 while undecided. The first line that
    // passes the checks settles it for the whole file: "000" at index 21 gives 25, so the item is
    // cut from index 24; otherwise it is 22 under regra3 and 23 without it.
    int inicioItem = 0;
    for (const LinhaArquivo &d : a.detalhes) {
        const LeituraPAD l(lEmp, d.texto);
        if (!l.tamanhoCerto() || !ProblemasDaLinha(lEmp, nomeEmp, d).isEmpty()) continue;
        // The item's place is decided on the first detail line.
        if (inicioItem == 0) inicioItem = d.texto.mid(21, 3) == u"000" ? 25 : (regra3 ? 22 : 23);
        const QString campo = l["NUMERO_EMPENHO"];
        // Normally the three leading characters are dropped: "0002024001234" becomes "2024001234".
        // Under regra1 the field is taken whole, so it must itself start with the year to pass the
        // year test below.
        const QString numero = regra1 ? campo : campo.mid(3);
        // Tested before the year, so an overlong number of another exercise also stops the entry.
        if (numero.size() > 13) {
            r.problemas << ProblemaArquivo{nomeEmp, d.numero, QStringLiteral("NUMERO_EMPENHO"),
                                           QStringLiteral("número do empenho \"%1\" com mais de 13 caracteres").arg(numero)};
            continue;
        }
        if (numero.left(4) != QString::number(x.anoAnterior)) continue; // commitments of other exercises
        auto it = empenhos.find(numero);
        // A number may come on several lines. The first one fixes the classification and the
        // position; the following ones just add their amount, so no repeated key is reported here.
        if (it == empenhos.end()) {
            // Under regra3 the item has 15 characters as read; otherwise 12 are read and "00" is
            // appended, giving 14.
            const QString catec = regra3 ? d.texto.mid(inicioItem - 1, 15) : d.texto.mid(inicioItem - 1, 12) + QStringLiteral("00");
            Empenho e;
            e.ordem = ordem++;
            e.classificacao = {numero,           l["ORGAO"],          l["UNIDADE"],           l["FUNCAO"],
                               l["SUBFUNCAO"],   l["PROGRAMA"],       l["PROJATIV"].right(4), catec,
                               l["FONTE"],       l["COMPLEMENTO_VINCULADO"], l["FONTE_RECURSO"], l["COMPLEMENTO_FONTE"]};
            it = empenhos.insert(numero, e);
        }
        // The date is ddmmyyyy, so the month is at index 2: "15032024" gives "03", period 2.
        const int b = bimestreDoMes(l["DATA_EMPENHO"].mid(2, 2));
        if (b > 0) it->v[0][b - 1] += l.valor("VALOR");
    }

    // Liquidations and payments of the commitments read; other lines are not this balance's.
    const struct {
        const char *arquivo;
        const char *data;
        // First index of Empenho::v; 0 is already taken by the commitments themselves.
        int coluna;
    } movimentos[] = {{"LIQUIDAC", "DATA_LIQUIDACAO", 1}, {"PAGAMENT", "DATA_PAGAMENTO", 2}};
    for (const auto &m : movimentos) {
        const QString nome = QString::fromLatin1(m.arquivo) + QStringLiteral(".TXT");
        const Leiaute &lm = leiaute(m.arquivo);
        ArquivoLido am;
        bool existe = false;
        if (!le(x, nome, r, am, lm, false, &existe)) {
            // An absent file leaves its six totals at zero and the import goes on. One that is
            // present but unusable has left a message, so the routine ends without rows.
            if (!existe) continue;
            return;
        }
        for (const LinhaArquivo &d : am.detalhes) {
            const LeituraPAD l(lm, d.texto);
            if (!l.tamanhoCerto() || !ProblemasDaLinha(lm, nome, d).isEmpty()) continue;
            const QString campo = l["NUMERO_EMPENHO"];
            // The number must be cut as it was for the commitment, or the lookup finds nothing and
            // the movement is passed over.
            const auto it = empenhos.find(regra2 ? campo : campo.mid(3));
            if (it == empenhos.end()) continue;
            const QString data = l[m.data];
            // A movement dated outside the previous exercise is put in period 1. With anoAnterior
            // 2024, "10022025" goes to period 1, while "10072024" goes by its month to (7 + 1) / 2
            // = 4.
            const int b = data.mid(4, 4) != QString::number(x.anoAnterior) ? 1 : bimestreDoMes(data.mid(2, 2));
            if (b > 0) it->v[m.coluna][b - 1] += l.valor("VALOR");
        }
    }

    // The positions run from 0 to size - 1 without gaps, one per inserted commitment, so the loop
    // below fills every slot. The pointers stay valid because the hash is not changed any more.
    QList<const Empenho *> ordenados(empenhos.size(), nullptr);
    for (const Empenho &e : empenhos) ordenados[e.ordem] = &e;
    for (const Empenho *e : ordenados) {
        // Starts from the 12 classification values and adds 18 amounts, 30 in all, as many as the
        // columns.
        QVariantList v = e->classificacao;
        for (const auto &k : e->v)
            for (const Currency &b : k) v << b.toDouble();
        c.linhas.push_back({v.first().toString(), v});
    }
}

// ---- Register files -------------------------------------------------------------------------

struct Cadastro {
    // The name used in requests, and also the one under which the layout is registered.
    const char *entrada;
    const char *arquivo;
    const char *tabela;
    const char *tipo;
    const char *codigo;
    struct Coluna {
        const char *coluna; // of the table
        const char *campo;  // of the layout
        bool aparado;       // stored trimmed
    };
    // The first `chave` columns make the key (the year first).
    Coluna colunas[6];
    // Number of leading columns in the key: for UNIORCAM 3, that is year, body and unit.
    int chave;
    // Slots left out of an initialiser are null, so the count stops at the first of them: ORGAO
    // gives 3. UNIORCAM uses all six, where the bound on n ends the loop.
    int quantas() const
    {
        int n = 0;
        while (n < 6 && colunas[n].coluna) ++n;
        return n;
    }
};

// The order of the rows is the order in which registers are imported. Key columns must come first
// in each row, and a row's year must be its first column, since cargaCadastro stores that one as
// an integer.
const Cadastro cadastros[] = {
    {"ORGAO", "ORGAO.TXT", "VOLMA_ORGAO", "ORGTIPO", "ORGCODENTGRP",
     {{"ORGANO", "ANO", false}, {"ORGCOD", "ORGAO", false}, {"ORGNOME", "NOME", true}}, 2},
    {"UNIORCAM", "UNIORCAM.TXT", "VOLMA_UNIORCAM", "UNITIPO", "UNICODENTGRP",
     {{"UNIANO", "ANO", false}, {"UNICOD", "ORGAO", false}, {"UNICODORC", "UNIDADE", false}, {"UNINOME", "NOME", true},
      {"UNIINDENT", "CODTCE", true}, {"UNICNPJ", "CNPJ", true}},
     3},
    {"FUNCAO", "FUNCAO.TXT", "VOLMA_FUNCAO", "FUNCTIPO", "FUNCCODENTGRP",
     {{"FUNCANO", "ANO", false}, {"FUNCCOD", "FUNCAO", false}, {"FUNCNOME", "NOME", true}}, 2},
    {"SUBFUNC", "SUBFUNC.TXT", "VOLMA_SUBFUNCAO", "SUBFUNCTIPO", "SUBFUNCENTGRP",
     {{"SUBFUNCANO", "ANO", false}, {"SUBFUNCCOD", "SUBFUNCAO", false}, {"SUBFUNCNOME", "NOME", true}}, 2},
    {"PROGRAMA", "PROGRAMA.TXT", "VOLMA_PROGRAMA", "PROGTIPO", "PROGCODENTGRP",
     {{"PROGANO", "ANO", false}, {"PROGCOD", "PROGRAMA", false}, {"PROGNOME", "NOME", true}}, 2},
    {"PROJATIV", "PROJATIV.TXT", "VOLMA_PROJATIV", "PROJTIPO", "PROJCODENTGRP",
     {{"PROJANO", "ANO", false}, {"PROJCOD", "PROJATIV", false}, {"PROJNOME", "NOME", true}, {"PROJINDENT", "TIPO", true}}, 2},
    {"RUBRICA", "RUBRICA.TXT", "VOLMA_RUBRICA", "RUBRTIPO", "RUBRCODENTGRP",
     {{"RUBRANO", "ANO", false}, {"RUBRCOD", "RUBRICA", false}, {"RUBRNOME", "NOME", true}, {"RUBRTPNIVEL", "TIPO", false},
      {"RUBRNUMNIVEL", "NIVEL", true}},
     2},
};

// Null for a name that is not a register; tabelaDe uses this to tell the two kinds of entry apart.
const Cadastro *cadastro(const QString &entrada)
{
    for (const Cadastro &k : cadastros)
        if (entrada == QLatin1String(k.entrada)) return &k;
    return nullptr;
}

void cargaCadastro(const Contexto &x, const Cadastro &k, ImportacaoArquivo &r, Carga &c)
{
    c.tabela = QString::fromLatin1(k.tabela);
    c.colunaTipo = QString::fromLatin1(k.tipo);
    c.colunaCodigo = QString::fromLatin1(k.codigo);
    // Turns off the replacing DELETE: rows already in the register stay, and only missing keys are
    // inserted.
    c.substitui = false;
    for (int i = 0; i < k.quantas(); ++i) {
        c.colunas << QString::fromLatin1(k.colunas[i].coluna);
        if (i < k.chave) c.colunasChave << QString::fromLatin1(k.colunas[i].coluna);
    }
    const Leiaute &l = *registrado(QString::fromLatin1(k.entrada))->leiaute(x.anoAnterior);
    const QString nome = QString::fromLatin1(k.arquivo);
    ArquivoLido a;
    if (!le(x, nome, r, a, l)) return;
    QHash<QString, int> vistas;
    for (const LinhaArquivo &d : a.detalhes) {
        const LeituraPAD lido(l, d.texto);
        if (!lido.tamanhoCerto() || !ProblemasDaLinha(l, nome, d).isEmpty()) continue;
        QVariantList v;
        QStringList chave;
        for (int n = 0; n < k.quantas(); ++n) {
            const Cadastro::Coluna &col = k.colunas[n];
            const QString t = lido[col.campo];
            // The year is bound as an integer, the other columns as text. Trimming affects only
            // the stored value; the key used to find repeats keeps the field as read.
            if (n == 0) v << t.toInt();
            else v << (col.aparado ? t.trimmed() : t);
            if (n < k.chave) chave << t;
        }
        // The register files list a code once from the court mapping table and once from the
        // suite's register when their names differ: the first line is kept, as the rows already
        // stored are, and the user is told which line was left out.
        const auto vista = vistas.constFind(chave.join(u'|'));
        if (vista != vistas.constEnd()) {
            // Goes to `avisos` and not to `problemas`, so the entry is still stored. The year is
            // left out of the code shown: a unit appears as body/unit.
            r.avisos << QStringLiteral("%1, linha %2: código %3 já lido na linha %4; mantido o nome da linha %4.")
                            .arg(nome)
                            .arg(d.numero)
                            .arg(chave.mid(1).join(u'/').trimmed())
                            .arg(*vista);
            continue;
        }
        vistas.insert(chave.join(u'|'), d.numero);
        c.linhas.push_back({chave.join(u'|'), v});
    }
}

// Stores one entry in one transaction.
int grava(const Contexto &x, const Carga &k)
{
    // Deletes and inserts belong to one transaction, and commit is reached only if each statement
    // went through; an ErroBanco leaves before it and is handled by ImportaArquivos.
    Transacao t(x.c);
    if (k.substitui) {
        x.c.executa(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(k.tabela, k.colunaTipo, k.colunaCodigo), {x.tipo, x.codigo});
        if (k.tambemCodigoZero)
            x.c.executa(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = 0").arg(k.tabela, k.colunaTipo, k.colunaCodigo), {x.tipo});
    }
    QStringList marcas;
    // Two marks more than the columns, for the kind and the code that close the column list: the 3
    // columns of ORGAO need 5 marks.
    for (qsizetype i = 0; i < k.colunas.size() + 2; ++i) marcas << QStringLiteral("?");
    const QString insere = QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (%5)")
                               .arg(k.tabela, k.colunas.join(QStringLiteral(", ")), k.colunaTipo, k.colunaCodigo, marcas.join(QStringLiteral(", ")));
    QString existe;
    if (!k.substitui) {
        QStringList cond;
        for (const QString &col : k.colunasChave) cond << col + QStringLiteral(" = ?");
        existe = QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND %3 = ? AND %4 = ?")
                     .arg(k.tabela, cond.join(QStringLiteral(" AND ")), k.colunaTipo, k.colunaCodigo);
    }
    int n = 0;
    for (const Linha &l : k.linhas) {
        if (!k.substitui) {
            // Key values first, then kind and code, in the order of the marks in `existe`.
            QVariantList p = l.valores.mid(0, k.colunasChave.size());
            p << x.tipo << x.codigo;
            if (x.c.escalar(existe, p).isValid()) continue; // kept as it is
        }
        // Works on a copy of the values, with kind and code appended last as in the INSERT.
        x.c.executa(insere, QVariantList(l.valores) << x.tipo << x.codigo);
        ++n;
    }
    t.commit();
    // Counts inserted rows only: a register whose rows were already stored returns 0 and is still
    // a success.
    return n;
}

QString tabelaDe(const QString &entrada)
{
    // Registers need the lookup because the table name may differ from the entry: SUBFUNC is kept
    // in VOLMA_SUBFUNCAO. For the prior-year entries the prefix is enough.
    if (const Cadastro *k = cadastro(entrada)) return QString::fromLatin1(k->tabela);
    return QStringLiteral("VOLMA_") + entrada;
}
}

QStringList EntradasAnteriores()
{
    // This is the import order, and also the set used when a request names no file; registers have
    // to be asked for by name.
    return {QStringLiteral("BREC_ANT"), QStringLiteral("REC_ANT"), QStringLiteral("BRUB_ANT"), QStringLiteral("BVER_ANT"),
            QStringLiteral("BVMOVANT")};
}

QStringList EntradasCadastros()
{
    QStringList r;
    for (const Cadastro &k : cadastros) r << QString::fromLatin1(k.entrada);
    return r;
}

// Tries the exact name first, then any letter case, which matters on file systems that tell cases
// apart. Listing by name makes the choice repeatable when several variants exist. The result is
// empty when there is none.
QString ArquivoNaPasta(const QString &pasta, const QString &nome)
{
    const QDir d(pasta);
    if (QFileInfo(d.filePath(nome)).isFile()) return d.filePath(nome);
    for (const QString &f : d.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (f.compare(nome, Qt::CaseInsensitive) == 0) return d.filePath(f);
    return {};
}

ResultadoImportacao ImportaArquivos(Tdm &dm, const PedidoImportacao &p)
{
    ResultadoImportacao res;
    // Shows the message as well as returning it. Used before the entries are processed, so a
    // refused request has changed no table.
    auto recusa = [&](const QString &m) {
        res.mensagem = m;
        Mensagem(m, TipoMensagem::Aviso);
        return res;
    };

    // The entries asked for, in the order they are imported.
    QStringList pedidas;
    // Upper-casing comes before the extension is removed, so " orgao.txt " is accepted as ORGAO.
    for (const QString &a : p.arquivos) pedidas << a.trimmed().toUpper().remove(QStringLiteral(".TXT"));
    if (pedidas.isEmpty()) pedidas = EntradasAnteriores();
    // One unknown name refuses the whole request before any file is opened.
    for (const QString &a : pedidas)
        if (!EntradasAnteriores().contains(a) && !EntradasCadastros().contains(a))
            return recusa(QStringLiteral("O arquivo %1 não é importado (use %2).")
                              .arg(a, (EntradasAnteriores() + EntradasCadastros()).join(QStringLiteral(", "))));

    TdmPAD t(dm);
    PedidoPAD pp;
    pp.por = p.por;
    pp.codigo = p.codigo;
    // This check and CarregarCNPJ must both succeed before the context below is built from t.ctx,
    // which supplies the kind, code and CNPJ.
    if (!t.ValidaGerarPADPor(pp)) {
        res.mensagem = t.memoErros.join(u'\n');
        return res;
    }
    if (!t.CarregarCNPJ()) {
        res.mensagem = QStringLiteral("Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!");
        return res;
    }

    // The folder.
    QString pasta = p.pasta.trimmed();
    if (pasta.isEmpty())
        return recusa(QStringLiteral("Diretório dos arquivos auxiliares não informado \r** Informe o diretório dos arquivos auxiliares para prosseguir **"));
    while (pasta.size() > 1 && (pasta.endsWith(u'/') || pasta.endsWith(u'\\'))) pasta.chop(1);
    // Trailing separators have been cut by now, except in a path that is just one separator;
    // comBarra puts one back for the context.
    if (!QFileInfo(pasta).isDir())
        return recusa(QStringLiteral("Diretório %1não encontrado ou inacessível! \r** Verifique o diretório dos arquivos auxiliares para prosseguir **")
                          .arg(QDir::toNativeSeparators(pasta)));

    Conexao &c = dm.conexao();
    bool anoOk = false;
    const int ano = dm.Mexer.trimmed().toInt(&anoOk);
    // The length is tested as well as the conversion, because "025" or "20250" would convert and
    // give a wrong previous year.
    if (!anoOk || dm.Mexer.trimmed().size() != 4) return recusa(QStringLiteral("O Exercício (%1) não é Válido!").arg(dm.Mexer));
    Contexto x{c, t.ctx.TipoEntidade, t.ctx.CodGrpEnt, t.ctx.CNPJ, ano - 1, QString(), comBarra(pasta)};
    t.CarregaParametros();
    // Must precede the loading routines: with the municipality still empty, `excecao` would answer
    // false for every setting.
    x.municipio = t.ctx.param.MUNICIPIO;

    // The chamber has no revenue: its revenue tables are left alone.
    const int tipoEntidade = TipoEntidadeAnt(c, x.tipo, x.codigo);

    // Rebuilding the list puts the entries in the fixed order and drops duplicates: "ORGAO,
    // BREC_ANT, ORGAO" becomes BREC_ANT, ORGAO.
    QStringList ordem;
    for (const QString &e : EntradasAnteriores() + EntradasCadastros())
        if (pedidas.contains(e)) ordem << e;
    int feitos = 0;
    bool recusou = false;
    for (const QString &e : ordem) {
        interacao().progresso(feitos++, int(ordem.size()));
        ImportacaoArquivo r;
        r.entrada = e;
        r.tabela = tabelaDe(e);
        // The entry is listed as omitted and does not count as a refusal. Kind 2 comes from a
        // single entity only, as TipoEntidadeAnt returns 0 or 1 for a group.
        if (tipoEntidade == 2 && (e == u"BREC_ANT" || e == u"REC_ANT")) {
            r.omitido = true;
            res.arquivos << r;
            continue;
        }
        Carga k;
        if (e == u"BREC_ANT") cargaBREC(x, r, k);
        else if (e == u"REC_ANT") cargaREC(x, r, k);
        else if (e == u"BRUB_ANT") cargaBRUB(x, r, k);
        else if (e == u"BVER_ANT") cargaBVER(x, r, k);
        else if (e == u"BVMOVANT") cargaBVMOV(x, r, k);
        else cargaCadastro(x, *cadastro(e), r, k);

        // The gate for writing: any message or problem keeps the stored data as it was, while
        // warnings let the entry through.
        if (r.mensagem.isEmpty() && r.problemas.isEmpty()) {
            try {
                r.registros = grava(x, k);
                r.gravado = true;
            } catch (const ErroBanco &erro) {
                // The database error stays with this entry; the loop goes on to the next one.
                r.erroBanco = true;
                r.mensagem = QStringLiteral("Ocorreu erro na carga do arquivo : %1\r%2").arg(r.fontes.value(0, e), erro.mensagem());
            }
        }
        if (!r.gravado) recusou = true;
        res.arquivos << r;
    }
    interacao().progresso(0, 0);
    // One entry not stored is enough for ComRecusas, even if the others were written.
    res.situacao = recusou ? SituacaoImportacao::ComRecusas : SituacaoImportacao::Concluida;
    return res;
}

int TipoEntidadeAnt(Conexao &c, const QString &tipo, int codigo)
{
    if (tipo == u"G") {
        const QList<int> membros = membrosDoGrupo(c, codigo);
        // Ends here for a group without members, so no condition is built from an empty list.
        if (membros.isEmpty()) return 0;
        // A group counts as 1 as soon as one member has TIPO 1, and as 0 otherwise; the query
        // stops at the first match.
        return c.escalar(QStringLiteral("SELECT FIRST 1 1 FROM TABEMPRESA WHERE TIPO = 1 AND %1").arg(ACHA_GRUPO(membros))).isValid() ? 1 : 0;
    }
    return c.escalar(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = ?"), {codigo}).toInt();
}

// Returns the counts by position, so the caller depends on the order of this list: the five
// prior-year tables, then the registers by table name, which is not the order of `cadastros`.
QList<int> GetQtdeRegistrosAnt(Conexao &c, const QString &tipo, int codigo)
{
    static const std::pair<const char *, const char *> tabelas[] = {
        {"VOLMA_BREC_ANT", "TIPO = ? AND CODENTGRP = ?"},          {"VOLMA_REC_ANT", "TIPO = ? AND CODENTGRP = ?"},
        {"VOLMA_BRUB_ANT", "TIPO = ? AND CODENTGRP = ?"},          {"VOLMA_BVER_ANT", "TIPO = ? AND CODENTGRP = ?"},
        {"VOLMA_BVMOVANT", "TIPO = ? AND CODENTGRP = ?"},          {"VOLMA_FUNCAO", "FUNCTIPO = ? AND FUNCCODENTGRP = ?"},
        {"VOLMA_ORGAO", "ORGTIPO = ? AND ORGCODENTGRP = ?"},       {"VOLMA_PROGRAMA", "PROGTIPO = ? AND PROGCODENTGRP = ?"},
        {"VOLMA_PROJATIV", "PROJTIPO = ? AND PROJCODENTGRP = ?"},  {"VOLMA_RUBRICA", "RUBRTIPO = ? AND RUBRCODENTGRP = ?"},
        {"VOLMA_SUBFUNCAO", "SUBFUNCTIPO = ? AND SUBFUNCENTGRP = ?"}, {"VOLMA_UNIORCAM", "UNITIPO = ? AND UNICODENTGRP = ?"},
    };
    QList<int> r;
    for (const auto &[tabela, cond] : tabelas)
        r << c.escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(tabela), QLatin1String(cond)), {tipo, codigo}).toInt();
    return r;
}

// Clears the five prior-year tables in one transaction and leaves the registers alone.
void ExcluiArquivosANT(Conexao &c, const QString &tipo, int codigo, int tipoEntidade)
{
    Transacao t(c);
    for (const char *tabela : {"VOLMA_BREC_ANT", "VOLMA_REC_ANT", "VOLMA_BRUB_ANT", "VOLMA_BVER_ANT", "VOLMA_BVMOVANT"}) {
        const QString nome = QString::fromLatin1(tabela);
        // Same exception as in the import: for kind 2 the revenue tables are not touched.
        if (tipoEntidade == 2 && (nome == u"VOLMA_BREC_ANT" || nome == u"VOLMA_REC_ANT")) continue;
        try {
            c.executa(QStringLiteral("DELETE FROM %1 WHERE TIPO = ? AND CODENTGRP = ?").arg(nome), {tipo, codigo});
            // Matches tambemCodigoZero in the import, so clearing removes the same rows that a new
            // load would replace.
            if (nome == u"VOLMA_BRUB_ANT") c.executa(QStringLiteral("DELETE FROM %1 WHERE TIPO = ? AND CODENTGRP = 0").arg(nome), {tipo});
        } catch (const ErroBanco &e) {
            // Adds the table name to the message and passes both error codes on. Throwing also
            // skips the commit, so the deletions made so far are not confirmed.
            throw ErroBanco(QStringLiteral("Ocorreu erro na exclusão dos registros da tabela %1\r%2").arg(nome, e.mensagem()), e.sqlcode(),
                            e.gdscode());
        }
    }
    t.commit();
}

} // namespace pad
