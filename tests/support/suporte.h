#pragma once
#include <QString>
#include <QTemporaryDir>

// A folder that lives for one test.
QString pastaTemporaria(QTemporaryDir &dir);
