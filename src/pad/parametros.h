#pragma once
// The export parameter rows of VOLMA_PARAM: one general row ("C") and optional rows per entity
// ("E") or group ("G"), identified by TIPO and COALESCE(EMPRESA, 0). The parameters window and
// the command line edit them through TParametros; the run reads them through LeParametro.
#include <QString>
#include <QStringList>
#include <optional>

class Conexao;

// One row of VOLMA_PARAM. An empty text is stored as null.
struct ParametroVolma {
    QString TIPO;
    int EMPRESA = 0;
    QString SIAPC;
    QString CTA_DISP;
    QString CAD_RELAC_FICHA;
    QString RUBZEROS;
    QString LICANO;
    QString MUNICIPIO;
    QString CONTRATO_PAD;
    QString CONTRATO_LICITACON;
    QString FORMA_IMPORTA_ARQAUX;
    QString PATH_ARQUIVO_EXEC_UG;
    QString PATH_ARQUIVO_EXEC_GRP;
    QString PATH_ARQUIVO_MGS_UG;
};

// The row of that type and code, when it exists. `tipo` must be "C", "E" or "G".
std::optional<ParametroVolma> LeParametro(Conexao &c, const QString &tipo, int codigo);

// The selector texts: "CONSOLIDADO: 0" per client row, "EMPRESA:     <code> - <name>" per
// entity, "GRUPO:       <code> - <description>" per group, sorted as text.
QStringList CARREGA_COMBO_EMPRESA(Conexao &c);

// The type letter and the code of a selector text ("GRUPO:       1 - X" gives "G" and "1").
struct EscolhaSeletor {
    QString tipo;
    QString codigo;
};
EscolhaSeletor LeSeletor(const QString &texto);

// The current parameter row of the parameters window: always one row in edit (found) or
// insert (new), until a save fails or nothing was loaded yet.
class TParametros {
public:
    explicit TParametros(Conexao &c) : m_c(c) {}

    // Makes the row of that type and code current, saving the current one first. When that
    // save fails its message is shown (error) and the current row stays. `codigo` empty means 0.
    // Returns true when the requested row became current.
    bool CARREGA_DADOS(const QString &tipo, const QString &codigo);
    // Saves the current row; FMsg tells what happened in every case.
    bool SALVAR_PARAM();

    bool emEdicao() const { return m_emEdicao; }
    bool novo() const { return m_novo; }
    // The row being edited; the window writes its fields here.
    ParametroVolma &linha() { return m_linha; }
    const ParametroVolma &linha() const { return m_linha; }
    // Drops every change not saved yet ("Cancela&r").
    void cancela();

    QString FMsg;

private:
    Conexao &m_c;
    ParametroVolma m_linha;
    bool m_emEdicao = false;
    bool m_novo = false;
};

// The help text of FORMA_IMPORTA_ARQAUX (carriage returns between paragraphs).
QString TextoAjudaFormaImportacao();
