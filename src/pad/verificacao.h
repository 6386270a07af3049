#pragma once
// The check of a set of court files before it counts: every file read back with its layout
// (record lengths, header, trailer count, digits in numeric fields, dates) and the references
// across files that the court's validator rejects when broken.
#include <QList>
#include <QMap>
#include <QString>

namespace pad {

struct ProblemaArquivo {
    QString arquivo; // "EMPENHO.TXT"
    int linha = 0;   // from 1; 0 for the file as a whole
    QString campo;   // the layout's field name, when one is concerned
    QString texto;   // the problem

    // "EMPENHO.TXT, linha 3, campo VALOR: ..."
    QString descricao() const;
};

// Checks the files of one set; `arquivos` maps the upper-case file name ("EMPENHO") to its path.
// Files without a layout in this version are left out. `pastaAnterior`: the folder of the
// previous year's December files; when it holds BVER_ENC.TXT, its closing balances must be the
// opening balances of this set's BAL_VER.
QList<ProblemaArquivo> VerificaConjunto(const QMap<QString, QString> &arquivos, const QString &pastaAnterior = {});

// The files of a folder that belong to the set (registered names, any letter case).
QMap<QString, QString> ArquivosDaPasta(const QString &pasta);

} // namespace pad
