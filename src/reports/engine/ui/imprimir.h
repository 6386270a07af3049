#pragma once
// The one print routine of every report, and what the annex windows share around it: the
// period lists, the check of an empty choice and the computation under the wait window.
#include "modelo.h"
#include <functional>

class QComboBox;
class QWidget;
class Tdm;

namespace rel {

// Shows the report in the preview (pages one under the other at 100 %, text search, PDF
// proposed for saving, e-mail) and returns when the user closes it. A report without rows
// still shows its header and footer. Throws ErroApp when the layout is faulty.
void ImprimirRelatorio(const Relatorio &relatorio, QWidget *pai = nullptr);

// The wait window's text while a report is computed.
inline const QString TextoCalculando = QStringLiteral("Aguarde...\rCalculando Relatório");

// Runs `calcula` under the wait window and prints what it built. The wait window is gone
// before the preview opens and also when the computation fails; a failure is shown to the
// user (database errors through TrataErroBanco) and nothing is printed.
// True when the preview was shown.
bool CalculaEImprime(Tdm &dm, const std::function<Relatorio()> &calcula, QWidget *pai = nullptr);

// Period lists: the text shown, the value in the item's data.
void preencheMeses(QComboBox *lista);          // "01 - Janeiro" ... "12 - Dezembro"; "01" ... "12"
void preencheQuadrimestres(QComboBox *lista);  // "1 - Janeiro a Abril" ...; "1" ... "3"
void preencheSemestres(QComboBox *lista);      // "1 - Janeiro a Junho", "2 - Julho a Dezembro"
// The chosen value ("" when none).
QString valorEscolhido(const QComboBox *lista);
// With nothing chosen: shows `mensagem`, focuses the list, drops it down and returns false.
bool exigeEscolha(QComboBox *lista, const QString &mensagem);

} // namespace rel
