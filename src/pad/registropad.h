#pragma once
// The one list of the accounting-data files: one row per file with its entry in the export
// list, its layout revisions, its writer and the conditions under which it is written. The
// export window, the command line, the run and the file check all read it.
#include "leiaute.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

class Conexao;
class ArquivoPAD;
struct ContextoPAD;

namespace pad {

// A writer turns the rows of its queries into the detail records of its file; the run owns the
// file (folder, header, trailer, writing).
using Escritor = void (*)(Conexao &c, ContextoPAD &ctx, ArquivoPAD &arq);

// A layout in force from an exercise year on.
struct Revisao {
    int desde = 0;
    const Leiaute *leiaute = nullptr;
};

struct ArquivoRegistrado {
    const char *entrada;             // entry of the PAD list; nullptr when another entry writes it
    const char *arquivo;             // file name without ".TXT"
    std::array<Revisao, 4> revisoes; // oldest first
    Escritor escritor;               // nullptr while this version has no writer for it
    bool naoTipo2 = false;           // not for the legislative chamber (entity type 2)
    bool soDezembro = false;         // only when the reference month is December
    bool semAviso = false;           // no "Gerando arquivo" line while it is written
    bool comRemessa = false;         // header carries the remittance code
    const char *seguintes = nullptr; // files the same entry writes right after it ("A,B")
    bool soDaTabela = false;         // written only while the prior-year data come from the tables

    QString nomeEntrada() const { return QString::fromLatin1(entrada ? entrada : arquivo); }
    QString nomeArquivo() const { return QString::fromLatin1(arquivo); }
    // The layout of an exercise year: the newest revision not after it (the oldest one for
    // earlier years); nullptr when the file has none yet.
    const Leiaute *leiaute(int ano) const;
    // The files an entry writes, this one first.
    QList<const ArquivoRegistrado *> arquivosDaEntrada() const;
};

// Every registered file, in the order of the PAD list.
const QList<const ArquivoRegistrado *> &arquivosRegistrados();
// The entries of the PAD list and of the MGS list, in the order they are written.
const QList<const ArquivoRegistrado *> &listaPAD();
const QList<const ArquivoRegistrado *> &listaMGS();
// The row of an entry or file name (any letter case; ".TXT" allowed); nullptr when unknown.
const ArquivoRegistrado *registrado(const QString &nome);
// Entries this version can write.
QStringList entradasDisponiveis();

} // namespace pad
