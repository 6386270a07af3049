#pragma once
#include <QString>
// Creates the demo municipality below `destino`: BRUM.INI (local engine), ARQ<ano>/BRUM<ano>.FDB,
// ARQ<ano-1>/BRUM<ano-1>.FDB and TABDEF/TCE_PCASP.FDB. Refuses to overwrite existing databases.
// On failure nothing it created is left behind.
void CriaDemo(const QString &destino, int ano, int escala);
// Creates one database from the suite scripts (and the demo rows when `ano` > 0).
void CriaBancoSuite(const QString &arquivo, int ano, int escala = 1);
