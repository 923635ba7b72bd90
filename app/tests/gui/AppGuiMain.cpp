// The program's windows offscreen, in a private home.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/tests/AppTestSupport.h"
#include "platform/vcl/Forms.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    apptest::UsePrivateHome("tovgui");
    apptest::AllowBrowserAsRoot();
    TApplication::PrepareQt();
    QApplication app(argc, argv);
    apptest::StartAsALaterSession();
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // A worker of the last window may still be writing there: what it leaves, the next run removes.
    std::error_code ec;
    std::filesystem::remove_all(apptest::Home(), ec);
    return rc;
}
