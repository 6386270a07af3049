#include "receita.h"
#include "auxescritor.h"
#include "checagens.h"
#include "conexao.h"
#include "contextopad.h"
#include "erros.h"
#include "formato.h"
#include "registro.h"
#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <QVector>
#include <array>

using namespace AuxEscritor;

// ---- Revenue codes ------------------------------------------------------------------------

int TamanhoPrefixoNivel(int nivel)
{
    static const int tamanhos[] = {1, 2, 3, 4, 7, 9, 11, 14, 17, 20};
    return nivel >= 1 && nivel <= 10 ? tamanhos[nivel - 1] : -1;
}

QString CodigoReceitaNivel(const QString &codigo, const QVariant &nivel)
{
    static const QString mascara = QStringLiteral("0000.00.0.0.00.00.00.00");
    if (nivel.isNull() || !nivel.isValid()) return {};
    const int n = TamanhoPrefixoNivel(nivel.toInt());
    if (n < 0) return codigo;
    return codigo.left(n) + mascara.mid(n);
}

QString ReferenciaDeducao(const QString &codreRef)
{
    static const std::pair<const char *, const char *> tabela[] = {
        {"991", "109"}, {"91", "101"}, {"92", "102"}, {"93", "103"}, {"95", "105"}, {"96", "106"}, {"98", "108"}};
    const QString r = codreRef.trimmed();
    for (const auto &[prefixo, codigo] : tabela)
        if (r.startsWith(QLatin1String(prefixo))) return QString::fromLatin1(codigo);
    return QStringLiteral("000");
}

namespace {

using Meses = std::array<Currency, 12>;

// ---- The revenue chart --------------------------------------------------------------------

struct Conta {
    QString codigo, nome, tipo;
    QVariant nivel;
    bool analitica() const { return tipo == QStringLiteral("A"); }
};

class Plano {
public:
    explicit Plano(Conexao &c)
    {
        QSqlQuery q = c.executa(QStringLiteral("SELECT CODRE, NOMRE, TIPO, NIVEL FROM RECTAB ORDER BY CODRE, NOMRE"));
        while (q.next()) {
            Conta k{aparado(q.value(0)), texto(q.value(1)), aparado(q.value(2)), q.value(3)};
            if (!k.nivel.isNull()) {
                k.nivel = k.nivel.toInt();
                if (!m_niveis.contains(k.nivel.toInt())) m_niveis << k.nivel.toInt();
            }
            m_porCodigo.insert(k.codigo, int(contas.size()));
            contas << k;
        }
    }

    // The chart rows a slip of this code adds to: every row whose code is the slip's code at
    // the row's own level.
    const QVector<int> &contasDe(const QString &codigo)
    {
        auto it = m_cache.constFind(codigo);
        if (it != m_cache.constEnd()) return it.value();
        QVector<int> r;
        for (int nivel : m_niveis) {
            const auto pos = m_porCodigo.constFind(CodigoReceitaNivel(codigo, nivel));
            if (pos != m_porCodigo.constEnd() && contas[pos.value()].nivel.toInt() == nivel) r << pos.value();
        }
        return m_cache.insert(codigo, r).value();
    }

    QVector<Conta> contas; // ordered by code and name

private:
    QList<int> m_niveis;
    QHash<QString, int> m_porCodigo;
    QHash<QString, QVector<int>> m_cache;
};

// ---- The slips with their amounts ---------------------------------------------------------

struct Ficha {
    int ficha = 0;
    QString codigo;  // revenue code; for a deduction, the deducted revenue's code
    QString tipoRef; // kind of deduction
    QVariant unidade, fonte, complemento;
    Currency totor, alteracoes;
    Meses mes{}, semAnulacoes{}, previsaoInicial{}, previsaoAlterada{};
};

struct Fichas {
    QVector<Ficha> receitas, deducoes;
};

// The deduction slips (and, when asked, the revenue slips) of the run's entities with their
// budget, the alterations up to `ateAlteracao`, the receipts of [iniReceita, fimReceita] by
// month and the forecasts by month: one grouped query per kind of amount for both sets.
Fichas carregaFichas(Conexao &c, const ContextoPAD &ctx, bool comReceitas, const QDate &ateAlteracao, const QDate &iniReceita,
                     const QDate &fimReceita)
{
    const QString filtro = condicaoEntidade(ctx, QStringLiteral("D"));
    Fichas r;
    auto le = [](QSqlQuery &q, QVector<Ficha> &destino, bool deducao) {
        while (q.next()) {
            Ficha f;
            f.ficha = q.value(0).toInt();
            f.codigo = aparado(q.value(1));
            f.unidade = q.value(2);
            f.fonte = q.value(3);
            f.complemento = q.value(4);
            f.totor = valorMoeda(q.value(5), 2);
            if (deducao) f.tipoRef = aparado(q.value(6));
            destino << f;
        }
    };
    QSqlQuery q = c.executa(QStringLiteral("SELECT D.FICHA, X.CODRE, D.TIPO_TCE, D.FONCODIGO, D.FONRO, X.TOTOR, "
                                           "COALESCE(X.CODRE_REF, X.COD_TCE, '9' || TRIM(X.CODRE)) "
                                           "FROM RECORC_DEDUCOES X JOIN RECDIS D ON D.FICHA = X.FICHA WHERE %1 ORDER BY D.FICHA")
                                .arg(filtro));
    le(q, r.deducoes, true);
    if (comReceitas) {
        q = c.executa(QStringLiteral("SELECT D.FICHA, D.CODRE, D.TIPO_TCE, D.FONCODIGO, D.FONRO, O.TOTOR "
                                     "FROM RECDIS D LEFT JOIN RECORC O ON O.FICHA = D.FICHA "
                                     "WHERE D.CODRE NOT STARTING WITH '9' AND %1 ORDER BY D.FICHA")
                          .arg(filtro));
        le(q, r.receitas, false);
    }
    if (r.receitas.isEmpty() && r.deducoes.isEmpty()) return r;

    // A slip may stand in both sets.
    QHash<int, QVector<Ficha *>> pos;
    for (QVector<Ficha> *v : {&r.receitas, &r.deducoes})
        for (Ficha &f : *v) pos[f.ficha] << &f;
    // Without the revenue slips only the deductions' rows are read.
    const QString origem = comReceitas ? QStringLiteral("RECDIS D")
                                       : QStringLiteral("RECDIS D JOIN RECORC_DEDUCOES X ON X.FICHA = D.FICHA");

    q = c.executa(QStringLiteral("SELECT A.FICHA, SUM(A.VALOR) FROM RECALP A JOIN %1 ON D.FICHA = A.FICHA "
                                 "WHERE A.DTLAN <= ? AND %2 GROUP BY A.FICHA")
                      .arg(origem, filtro),
                  {ateAlteracao});
    while (q.next())
        for (Ficha *f : pos.value(q.value(0).toInt())) f->alteracoes += valorMoeda(q.value(1), 2);

    q = c.executa(QStringLiteral("SELECT R.FICHA, EXTRACT(MONTH FROM R.DTREC), SUM(R.VAREC), "
                                 "SUM(IIF(COALESCE(R.ANULACAO, 'N') = 'S', 0, R.VAREC)) "
                                 "FROM RECEIT R JOIN %1 ON D.FICHA = R.FICHA "
                                 "WHERE R.DTREC BETWEEN ? AND ? AND %2 GROUP BY R.FICHA, EXTRACT(MONTH FROM R.DTREC)")
                      .arg(origem, filtro),
                  {iniReceita, fimReceita});
    while (q.next()) {
        const int m = q.value(1).toInt();
        if (m < 1 || m > 12) continue;
        for (Ficha *f : pos.value(q.value(0).toInt())) {
            f->mes[m - 1] += valorMoeda(q.value(2), 2);
            f->semAnulacoes[m - 1] += valorMoeda(q.value(3), 2);
        }
    }

    q = c.executa(QStringLiteral("SELECT P.FICHARECORC, P.MES, SUM(IIF(P.TIPO = 'I', P.TOTAL, 0)), "
                                 "SUM(IIF(P.TIPO = 'A', P.TOTAL, 0)) "
                                 "FROM PREREC P JOIN %1 ON D.FICHA = P.FICHARECORC WHERE %2 "
                                 "GROUP BY P.FICHARECORC, P.MES")
                      .arg(origem, filtro));
    while (q.next()) {
        const int m = q.value(1).toInt();
        if (m < 1 || m > 12) continue;
        for (Ficha *f : pos.value(q.value(0).toInt())) {
            f->previsaoInicial[m - 1] += valorMoeda(q.value(2), 2);
            f->previsaoAlterada[m - 1] += valorMoeda(q.value(3), 2);
        }
    }
    return r;
}

// ---- Ordering of rows with nullable columns, as the database sorts them (nulls first) -----

int compara(const QVariant &a, const QVariant &b, bool numerico)
{
    if (a.isNull() || b.isNull()) return int(!a.isNull()) - int(!b.isNull());
    if (numerico) {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString());
}

// The descriptive columns of a row of the month queries (RECEITA) or of the deduction rows
// (BAL_REC): code, name, type, level, reference code, court unit, source, complement.
struct Descricao {
    QString codigo, nome, tipo;
    QVariant nivel;
    QString referencia;
    QVariant unidade, fonte, complemento;

    bool operator<(const Descricao &o) const
    {
        if (int r = QString::compare(codigo, o.codigo)) return r < 0;
        if (int r = QString::compare(nome, o.nome)) return r < 0;
        if (int r = QString::compare(tipo, o.tipo)) return r < 0;
        if (int r = compara(nivel, o.nivel, true)) return r < 0;
        if (int r = QString::compare(referencia, o.referencia)) return r < 0;
        if (int r = compara(unidade, o.unidade, false)) return r < 0;
        if (int r = compara(fonte, o.fonte, false)) return r < 0;
        return compara(complemento, o.complemento, false) < 0;
    }
};

QVariant ouPadrao(const QVariant &v, const char *padrao) { return v.isNull() ? QVariant(QString::fromLatin1(padrao)) : v; }

QVariant nivelMaisUm(const QVariant &nivel) { return nivel.isNull() ? QVariant() : QVariant(nivel.toInt() + 1); }

QString textoNivel(const QVariant &nivel) { return nivel.isNull() ? QString() : QString::number(nivel.toInt()); }

// ---- RECEITA ------------------------------------------------------------------------------

struct LinhaReceita {
    Descricao d;
    Currency orcamento;
    Meses realizado{}, semAnulacoes{};
    std::array<Currency, 6> previsao{};

    bool zerada() const
    {
        if (!orcamento.isZero()) return false;
        for (const Currency &v : realizado) if (!v.isZero()) return false;
        for (const Currency &v : semAnulacoes) if (!v.isZero()) return false;
        for (const Currency &v : previsao) if (!v.isZero()) return false;
        return true;
    }
};
}

void RECEITA(Conexao &c, ContextoPAD &ctx)
{
    ArquivoPAD arq;
    iniciaArquivo(arq, ctx, QStringLiteral("RECEITA"));
    const int ano = anoExercicio(ctx);
    const int mesFim = fimPeriodo(ctx).month();
    // Months after the period end bring no movement; forecasts are those of the whole year.
    const QDate inicio(ano, 1, 1), fimReceitas = QDate(ano, mesFim, 1).addMonths(1).addDays(-1), fimJaneiro(ano, 1, 31);

    Plano plano(c);
    // The budget of a row is the updated budget of the month query that created it, January's.
    const Fichas fichas = carregaFichas(c, ctx, true, fimJaneiro, inicio, fimReceitas);
    const QVector<Ficha> &receitas = fichas.receitas, &deducoes = fichas.deducoes;

    using Chave = std::pair<QString, QString>; // code, reference code
    QMap<Descricao, Currency> grupos;          // the rows of the month query, with their budget
    QMap<Chave, LinhaReceita> linhas;

    auto soma = [&](const Descricao &d, const Ficha &f, bool comSemAnulacoes) {
        grupos[d] += f.totor + f.alteracoes;
        LinhaReceita &l = linhas[{d.codigo, d.referencia}];
        for (int m = 0; m < 12; ++m) {
            if (m < mesFim) {
                l.realizado[m] += f.mes[m];
                if (comSemAnulacoes) l.semAnulacoes[m] += f.semAnulacoes[m];
            }
            l.previsao[m / 2] += f.previsaoInicial[m] + f.previsaoAlterada[m];
        }
    };
    auto descricao = [](const Conta &k, const QString &codigo, const QVariant &nivel, const QString &ref, const Ficha &f) {
        const bool a = k.analitica();
        return Descricao{codigo, k.nome, k.tipo, nivel, ref,
                         a ? ouPadrao(f.unidade, "0000") : QVariant(QStringLiteral("0000")),
                         a ? f.fonte : QVariant(QStringLiteral("0000")),
                         a ? f.complemento : QVariant(QStringLiteral("0000"))};
    };

    for (const Ficha &f : receitas)
        for (int i : plano.contasDe(f.codigo)) {
            const Conta &k = plano.contas[i];
            if (k.codigo.startsWith(u'9')) continue;
            soma(descricao(k, k.codigo, k.nivel, QStringLiteral("000"), f), f, true);
        }
    const QString zeros4 = QStringLiteral("0000");
    const Descricao total{QString::fromLatin1(CodigoTotalDeducoes), QStringLiteral("(R) DEDUCOES DA RECEITA"), QStringLiteral("S"), 1,
                          QStringLiteral("000"), zeros4, zeros4, zeros4};
    for (const Ficha &f : deducoes) soma(total, f, false);
    for (const Ficha &f : deducoes)
        for (int i : plano.contasDe(f.codigo)) {
            const Conta &k = plano.contas[i];
            const QString ref = k.analitica() ? ReferenciaDeducao(f.tipoRef) : QStringLiteral("000");
            soma(descricao(k, u'9' + k.codigo, nivelMaisUm(k.nivel), ref, f), f, false);
        }

    // The first row of a code and reference code (in the order the month query returns them)
    // gives the row its descriptive columns and its budget.
    QSet<Chave> criadas;
    for (auto it = grupos.constBegin(); it != grupos.constEnd(); ++it) {
        const Descricao &d = it.key();
        const Chave chave{d.codigo, d.referencia};
        if (criadas.contains(chave)) continue;
        criadas.insert(chave);
        LinhaReceita &l = linhas[chave];
        l.d = d;
        l.orcamento = it.value();
        // Only an analytic revenue can be bound to a court unit; synthetic rows carry "0000"
        // by construction and are not a problem.
        if (!d.codigo.startsWith(u'9') && d.tipo == QStringLiteral("A") &&
            (texto(d.unidade).trimmed() == zeros4 || texto(d.unidade).trimmed().isEmpty()))
            ctx.erros.GRAVA_ERRO(QStringLiteral("REC_01"), QStringLiteral("RECEITA"), QStringLiteral(" RECEITA: ") + d.codigo,
                                 ChecagemPAD::erroREC01(), ChecagemPAD::solucaoREC01());
    }

    for (const LinhaReceita &l : linhas) {
        if (l.zerada()) continue;
        const bool deducao = l.d.codigo.startsWith(u'9');
        Registro r(QStringLiteral("RECEITA"), TamanhoRECEITA);
        r.N(l.d.codigo, 20).N(texto(l.d.unidade), 4);
        for (const Currency &v : l.realizado) r.W(v, 13);
        for (const Currency &v : l.previsao) {
            if (deducao) r.fixo(QStringLiteral("-") + campo::W(v < Currency() ? -v : v, 11));
            else r.W(v, 12);
        }
        r.Z(l.d.referencia, 3).K(4).K(4).N(texto(l.d.fonte), 4).N(texto(l.d.complemento), 4);
        arq.adiciona(r);
    }
    finalizaArquivo(arq, ctx);
}

// ---- BAL_REC ------------------------------------------------------------------------------

namespace {
struct Somas {
    Currency orcada, realizada, atualizada, existe;
    bool zerada() const { return orcada.isZero() && realizada.isZero() && atualizada.isZero() && existe.isZero(); }
};

// Amounts of the revenue codes of the run's entities, by code.
struct MovimentoCodigo {
    Currency totor, alteracoesAteFim, alteracoes, previsao, receitas;
    qint64 recebimentos = 0; // receipts with a non-zero amount
};

QMap<QString, MovimentoCodigo> movimentoPorCodigo(Conexao &c, const ContextoPAD &ctx, const QDate &fim)
{
    QMap<QString, MovimentoCodigo> m;
    const QString orc = condicaoEntidade(ctx, QStringLiteral("O"));
    QSqlQuery q = c.executa(QStringLiteral("SELECT O.CODRE, SUM(O.TOTOR) FROM RECORC O WHERE %1 GROUP BY O.CODRE").arg(orc));
    while (q.next()) m[aparado(q.value(0))].totor += valorMoeda(q.value(1), 2);
    q = c.executa(QStringLiteral("SELECT O.CODRE, SUM(IIF(A.DTLAN <= ?, A.VALOR, 0)), SUM(A.VALOR) "
                                 "FROM RECALP A JOIN RECORC O ON O.FICHA = A.FICHA WHERE %1 GROUP BY O.CODRE")
                      .arg(orc),
                  {fim});
    while (q.next()) {
        MovimentoCodigo &x = m[aparado(q.value(0))];
        x.alteracoesAteFim += valorMoeda(q.value(1), 2);
        x.alteracoes += valorMoeda(q.value(2), 2);
    }
    q = c.executa(QStringLiteral("SELECT O.CODRE, SUM(P.TOTAL) FROM PREREC P JOIN RECORC O ON O.FICHA = P.FICHARECORC "
                                 "WHERE %1 GROUP BY O.CODRE")
                      .arg(orc));
    while (q.next()) m[aparado(q.value(0))].previsao += valorMoeda(q.value(1), 2);
    q = c.executa(QStringLiteral("SELECT D.CODRE, SUM(R.VAREC), SUM(IIF(R.VAREC <> 0, 1, 0)) "
                                 "FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA WHERE R.DTREC <= ? AND %1 GROUP BY D.CODRE")
                      .arg(condicaoEntidade(ctx, QStringLiteral("D"))),
                  {fim});
    while (q.next()) {
        MovimentoCodigo &x = m[aparado(q.value(0))];
        x.receitas += valorMoeda(q.value(1), 2);
        x.recebimentos += q.value(2).toLongLong();
    }
    return m;
}

// Same prefix at the chart row's level (the whole code at level 11).
bool mesmoPrefixo(const QString &codigo, const Conta &k)
{
    const int n = k.nivel.isNull() ? -1 : TamanhoPrefixoNivel(k.nivel.toInt());
    return n < 0 ? codigo == k.codigo : codigo.left(n) == k.codigo.left(n);
}

void gravaBalRec(ArquivoPAD &arq, const Descricao &d, const Somas &s)
{
    Registro r(QStringLiteral("BAL_REC"), TamanhoBAL_REC);
    r.N(d.codigo, 20)
        .N(texto(d.unidade), 4)
        .W(s.orcada, 13)
        .W(s.realizada, 13)
        .K(4)
        .fixo(CompletaBrancos(170, d.nome))
        .A(d.tipo, 1)
        .Z(textoNivel(d.nivel), 2)
        .Z(d.referencia, 3)
        .W(s.atualizada, 13)
        .K(4)
        .N(texto(d.fonte), 4)
        .N(texto(d.complemento), 4);
    arq.adiciona(r);
}
}

void BAL_REC(Conexao &c, ContextoPAD &ctx)
{
    ArquivoPAD arq;
    iniciaArquivo(arq, ctx, QStringLiteral("BAL_REC"));
    const int ano = anoExercicio(ctx);
    const QDate fim = fimPeriodo(ctx);
    Plano plano(c);

    // Part A: every chart row with the amounts of its subtree.
    const QMap<QString, MovimentoCodigo> movimento = movimentoPorCodigo(c, ctx, fim);
    QHash<QString, Descricao> primeiraFicha; // the first slip of each code, any entity
    {
        QSqlQuery q = c.executa(QStringLiteral("SELECT CODRE, TIPO_TCE, FONCODIGO, FONRO FROM RECDIS ORDER BY FICHA"));
        while (q.next()) {
            const QString codigo = aparado(q.value(0));
            if (!primeiraFicha.contains(codigo))
                primeiraFicha.insert(codigo, Descricao{codigo, {}, {}, {}, {}, ouPadrao(q.value(1), "0000"),
                                                       ouPadrao(q.value(2), "0000"), ouPadrao(q.value(3), "0")});
        }
    }
    for (const Conta &k : plano.contas) {
        if (k.codigo.startsWith(u'9')) continue;
        Somas s;
        for (auto it = movimento.constBegin(); it != movimento.constEnd(); ++it) {
            if (!mesmoPrefixo(it.key(), k)) continue;
            const MovimentoCodigo &x = it.value();
            s.orcada += x.totor;
            s.realizada += x.receitas;
            s.atualizada += x.totor + x.alteracoesAteFim;
            s.existe += Currency::fromInt(x.recebimentos) + x.previsao + x.alteracoes;
        }
        if (s.zerada()) continue;
        Descricao d{k.codigo, k.nome, k.tipo, k.nivel, QStringLiteral("000"), QStringLiteral("0000"), QStringLiteral("0000"),
                    QStringLiteral("0000")};
        const auto f = primeiraFicha.constFind(k.codigo);
        if (f != primeiraFicha.constEnd()) {
            d.unidade = f->unidade;
            d.fonte = f->fonte;
            d.complemento = f->complemento;
        }
        gravaBalRec(arq, d, s);
    }

    // Part B: the deductions of the exercise up to the period end, with a total row.
    const int mesReferencia = fim.month();
    QMap<Descricao, Somas> deducoes;
    bool algumaDeducao = false;
    Somas total;
    for (const Ficha &f : carregaFichas(c, ctx, false, fim, QDate(ano, 1, 1), fim).deducoes) {
        Currency realizada, previsaoAbsoluta;
        bool movimentada = !f.totor.isZero() || !(f.totor + f.alteracoes).isZero();
        for (int m = 0; m < 12; ++m) {
            realizada += f.mes[m];
            movimentada = movimentada || !f.previsaoInicial[m].isZero() || !f.previsaoAlterada[m].isZero();
            if (m < mesReferencia) {
                const Currency i = f.previsaoInicial[m], a = f.previsaoAlterada[m];
                previsaoAbsoluta += (i < Currency() ? -i : i) + (a < Currency() ? -a : a);
            }
        }
        movimentada = movimentada || !realizada.isZero();
        if (!movimentada) continue;
        algumaDeducao = true;
        const Somas s{f.totor, realizada, f.totor + f.alteracoes, previsaoAbsoluta};
        total.orcada += s.orcada;
        total.realizada += s.realizada;
        total.atualizada += s.atualizada;
        for (int i : plano.contasDe(f.codigo)) {
            const Conta &k = plano.contas[i];
            const bool a = k.analitica();
            const Descricao d{u'9' + k.codigo, k.nome, k.tipo, nivelMaisUm(k.nivel),
                              a ? ReferenciaDeducao(f.tipoRef) : QStringLiteral("000"),
                              a ? ouPadrao(f.unidade, "0000") : QVariant(QStringLiteral("0000")),
                              a ? ouPadrao(f.fonte, "0000") : QVariant(QStringLiteral("0000")),
                              a ? ouPadrao(f.complemento, "0") : QVariant(QStringLiteral("0"))};
            Somas &x = deducoes[d];
            x.orcada += s.orcada;
            x.realizada += s.realizada;
            x.atualizada += s.atualizada;
            x.existe += s.existe;
        }
    }
    if (algumaDeducao) {
        total.existe = Currency::fromInt(1);
        const QString zeros4 = QStringLiteral("0000");
        deducoes[Descricao{QString::fromLatin1(CodigoTotalDeducoes), QStringLiteral("(R) DEDUCOES DA RECEITA"), QStringLiteral("S"),
                           1, QStringLiteral("000"), zeros4, zeros4, zeros4}] = total;
    }
    for (auto it = deducoes.constBegin(); it != deducoes.constEnd(); ++it)
        if (!it.value().zerada()) gravaBalRec(arq, it.key(), it.value());
    finalizaArquivo(arq, ctx);
}
