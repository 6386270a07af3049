#pragma once
#include <QString>
class Tdm;
// Shows the user message for a database error raised while changes were applied.
// Always true after showing a message.
bool TrataErroBanco(Tdm &dm, const QString &mensagem);
