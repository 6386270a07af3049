#pragma once
// The bimonthly movements builder: the table VOLMA_BVMOVANT of an entity or group built from the
// trial balances the court received during the previous exercise (BAL_VER.TXT of each period and
// the closing BVER_ENC.TXT), for an entity whose previous exercise was not kept in the suite.
//
// Up to 2019 the periods are six bimesters (bimesters 1 to 5 from BAL_VER, the sixth from
// BVER_ENC); from 2020 on twelve months (January to November from BAL_VER, December from
// BVER_ENC). The movements of a trial balance are accumulated from 1 January, so a bimester's
// movement is the accumulated movement at its end minus the accumulated movement at the end of
// the bimester before; with monthly files the second month of each bimester closes it (the first
// is read and checked as well, and is what an account missing from the second month keeps).
//
// Every file is read and checked (entity, year and period of its header, every line against
// the layout, repeated lines) before the table is touched; the table is then replaced in one
// transaction. A refused file, a stop request or a database error leave it as it was.
#include "arquivopad.h"
#include "verificacao.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Tdm;

namespace pad {

enum class PeriodoBalVer { Bimestral, Mensal };

// "Bimestral" for an exercise up to 2019, "Mensal" from 2020 on.
PeriodoBalVer PerIncorpBalVer(int anoExercicio);

// One row of the builder: which file it takes and where its movements go.
struct PeriodoArquivo {
    int linha = 0;          // 1 to 12
    QString legenda;        // "  Caminho do Arquivo 4.3.8. Arquivo BAL_VER.TXT - ..."
    QString descricao;      // "1º bimestre" or "mês de Janeiro", for the messages
    QString mes;            // "Janeiro" ... "Dezembro": the row's month (last of a bimester)
    int ultimoMes = 0;      // month its period ends in
    int bimestre = 0;       // 1 to 6
    bool encerramento = false; // BVER_ENC.TXT
    bool semRepeticao = true;  // checked against repeated files (all rows but June and December)
};

// The rows of the mode (six or twelve), with their captions for the previous year.
QList<PeriodoArquivo> PeriodosBalVer(PeriodoBalVer periodo, int anoAnterior);

class ConstrutorBVMOVANT {
public:
    explicit ConstrutorBVMOVANT(Tdm &dm);

    // The entity or group (validated, CNPJ and name loaded); false after its message.
    bool DefineEntidade(GeraPadPor por, const QString &codigo);

    PeriodoBalVer periodo() const { return m_periodo; }
    const QList<PeriodoArquivo> &periodos() const { return m_periodos; }
    int anoAnterior() const { return m_anoAnterior; }

    // The file of a row (1 to 12). For the rows checked against repetition, a file already
    // given for another row is refused: the message "Arquivo : ..., já informado para períodos
    // diferentes." is returned and the row keeps what it had.
    QString DefineArquivo(int linha, const QString &arquivo);
    QString arquivo(int linha) const { return m_arquivos.value(linha - 1); }
    void limpa();

    // Every row's file given and present; the lines of what is missing (empty when all is well).
    QString ValidaArquivosBAL_VER() const;

    // Reads every file and, when all are good, replaces the entity's or group's rows of
    // VOLMA_BVMOVANT in one transaction. False (nothing stored) with the problems and the
    // message when a file is refused; OperacaoCancelada when the stop request is seen.
    bool CriaArquivoBVMOVANT();
    const QList<ProblemaArquivo> &problemas() const { return m_problemas; }
    const QString &mensagem() const { return m_mensagem; }
    int registros() const { return m_registros; }

    // Progress: the file being read (line, lines) and the whole build (file, files); the status
    // line; the stop request (looked at between lines). Defaults: the interaction in force.
    std::function<void(int, int)> progressoArquivo;
    std::function<void(int, int)> progressoGeral;
    std::function<void(const QString &)> situacao;
    std::function<bool()> parar;

private:
    Tdm &m_dm;
    PeriodoBalVer m_periodo;
    int m_anoAnterior = 0;
    QList<PeriodoArquivo> m_periodos;
    QStringList m_arquivos; // 12, by row
    QString m_tipo;
    int m_codigo = 0;
    QString m_cnpj;
    QList<ProblemaArquivo> m_problemas;
    QString m_mensagem;
    int m_registros = 0;
};

} // namespace pad
