#pragma once
// Reading a court file that comes from outside (the previous exercise's files, the trial
// balances of the movements builder) before anything of it is stored: the lines (LF or CR LF),
// the header, the trailer and its count, every detail line against its layout (length, digits
// of numeric fields, signs, dates, characters a court file cannot hold). Pure: no database, so
// it can be exercised with any input.
#include "leiaute.h"
#include "verificacao.h"
#include <QByteArray>
#include <QList>
#include <QString>

namespace pad {

struct LinhaArquivo {
    int numero = 0; // from 1 (the header is line 1)
    QString texto;
};

struct ArquivoLido {
    QString nome;             // as shown in messages ("BAL_REC.TXT")
    QString cabecalho;        // first line
    QList<LinhaArquivo> detalhes;
    QList<ProblemaArquivo> problemas;
};

// Splits the file into lines and checks its frame: a header, detail lines, the trailer
// "FINALIZADOR" with the number of detail lines (ten digits), nothing after it but one line end.
// Bytes are code page 1252.
ArquivoLido LeArquivoTribunal(const QString &nome, const QByteArray &bytes);

// The problems of one detail line read with `l`: its length, a control character or a byte the
// code page does not define, then each field by its kind.
QList<ProblemaArquivo> ProblemasDaLinha(const Leiaute &l, const QString &nome, const LinhaArquivo &linha);

// Header check of a previous exercise's file: characters 1-14 the CNPJ (zero-filled to 14) and
// 19-22 the previous year. Empty when it holds; otherwise the message (both parts when both fail).
QString ValidaArquivoAnt(const QString &cabecalho, const QString &arquivo, const QString &cnpj, int anoAnterior);

// The amount of a field read back: a problem-free line always gives one.
Currency ValorLido(const LeituraPAD &r, std::string_view campo);

} // namespace pad
