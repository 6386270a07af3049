/*
 * Runs the GoogleTest cases inside one application object, offscreen unless a platform is set,
 * under a modal-window watchdog.
 */
#include "apoio_ui.h"
#include "interacaogui.h"
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoVolma app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    SentinelaModais sentinela;
    return RUN_ALL_TESTS();
}
