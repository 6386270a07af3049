// libFuzzer target of the import's line reader (built by tests/fuzz/fuzz.sh with clang).
#include "verifica_linha.h"
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    const QString p = fuzz::verifica(QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho)));
    if (!p.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(p));
        std::abort();
    }
    return 0;
}
