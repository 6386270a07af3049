#include "apoio.h"
#include "interacaogui.h"
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Widgets without a display (test discovery runs without the test's environment).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoVolma app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    VigiaModais vigia; // no test may hang on a box nobody answers
    return RUN_ALL_TESTS();
}
