// The main of the tests of real windows: the X server when there is a display (tools/test.sh runs
// ctest inside xvfb-run), offscreen without one, where those tests skip. The label's environment
// asks for offscreen, so the choice is made here.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/tests/xvfb/RealX.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    realx::AllowBrowserAsRoot();
    TApplication::PrepareQt();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
