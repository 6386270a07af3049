// The shell's own windows that no button opens: the entity and group searches (reachable
// by name for pictures of them).
#include "janelas.h"
#include "pesquisa.h"
#include "tdm.h"

namespace {
const Janelas::RegistroJanela rPesquisaEmpresa(QStringLiteral("TFrmPesquisaEmpresa"),
                                               [](Tdm &dm, QWidget *pai) { return new TFrmPesquisaEmpresa(dm.conexao(), pai); });
const Janelas::RegistroJanela rPesquisaGrupo(QStringLiteral("TFLocalizaEmpGrupo"),
                                             [](Tdm &dm, QWidget *pai) { return new TFLocalizaEmpGrupo(dm.conexao(), pai); });
}
