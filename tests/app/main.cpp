#include "apoio.h"
#include "interacaogui.h"
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    AplicacaoVolma app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    VigiaModais vigia; // no test may hang on a box nobody answers
    return RUN_ALL_TESTS();
}
