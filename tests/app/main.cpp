#include "apoio.h"
#include "interacaogui.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Widgets without a display (test discovery runs without the test's environment).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoVolma app(argc, argv);
    // The user's own settings file of the tests: never the real user's.
    QTemporaryDir usuario;
    qputenv("APPDATA", usuario.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    VigiaModais vigia; // no test may hang on a box nobody answers
    return RUN_ALL_TESTS();
}
