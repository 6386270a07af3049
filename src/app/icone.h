#pragma once
// The program's own icon (window frames, task bar, message boxes).
#include <QIcon>

QIcon IconePrograma();
