#pragma once
// The one catalogue of the reports this program prints: each row names the report (its key on
// the command line), its title, where the LC 101 annex menu lists it, the window that asks for
// it, the options it takes and the routine that builds it. The command line, the annex menu and
// the report windows all read it; adding a report is one builder and one row here.
#include "grupoentidades.h"
#include "modelo.h"
#include "reloutros.h"
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Tdm;

namespace catalogo {

// What a window or the command line gathered for one report.
struct Pedido {
    QString entidade;          // one accounting entity (or the managing unit of group "UG"); "" = all
    QDate de, ate;             // period by dates (null: start or end of the exercise)
    QString mes;               // reference month "01" ... "12"
    QString filtro;            // entity group: "C", "E", "L", "R" or "UG"
    QString periodo;           // "Q1" ... "Q3" (quadrimester) or "S1", "S2" (semester)
    bool consorcio = false;    // personnel annex of a consortium member: period instead of month
    // The councillors' pay parameters typed in the window; none: those kept in VOLMAPARAM.INI.
    std::optional<minimos::ParametrosAnexo5> parametrosAnexo5;
};

enum class Opcao {
    Entidade,   // --entidade: one accounting entity (empty = all)
    Datas,      // --de / --ate
    Mes,        // --mes: reference month
    Filtro,     // --filtro: entity group (the row's `filtros`)
    Periodo,    // --periodo: quadrimester or semester
};

struct Entrada {
    QString chave;             // "rcl", "pessoal", "ensino" ...
    QString titulo;            // the report's title
    QString lista;             // "RREO" or "RGF" in the LC 101 annex menu; empty: not listed there
    QString anexo;             // the menu's "ANEXO" column ("ANEXO II")
    QString descricao;         // the menu's "DESCRIÇÃO" column
    QString janela;            // the window that asks for it ("TFrmRGF01_ENTE")
    QList<Opcao> opcoes;
    QStringList filtros;       // the entity groups offered, in the window's order ("C", "E", "L", "UG")
    QString painel;            // the window's title band ("Demonstrativo da Disponibilidade de Caixa")
    std::function<rel::Relatorio(Tdm &, const Pedido &)> gera;

    bool aceita(Opcao o) const { return opcoes.contains(o); }
};

const QList<Entrada> &entradas();
// The row of that key (case-insensitive); nullptr when there is none.
const Entrada *busca(const QString &chave);
// The rows of one menu list ("RREO", "RGF") or of one window, in catalogue order.
QList<const Entrada *> daLista(const QString &lista);
QList<const Entrada *> daJanela(const QString &janela);

// "C" -> Consolidado ... ; nullopt for an unknown letter.
std::optional<lc101::GrupoEntidades> grupoDaLetra(const QString &letra);
QString letraDoGrupo(lc101::GrupoEntidades g);
// The last month of a period "Q1" ... "S2" ("04", "08", "12", "06", "12"); empty when invalid.
QString ultimoMesDoPeriodo(const QString &periodo);
// "1 - Janeiro a Abril" ...; empty when invalid.
QString nomeDoPeriodo(const QString &periodo);
// "01 - Janeiro" for "01"; empty when invalid.
QString nomeDoMes(const QString &mes);

} // namespace catalogo
