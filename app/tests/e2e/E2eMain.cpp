// The real program in a real X window: the same start as its main, in a private home.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "app/tests/AppTestSupport.h"
#include "platform/vcl/Forms.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    apptest::UsePrivateHome("tove2e");
    if (!DisplayAvailable()) {
        // Test discovery runs without the X server; the tests skip there.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    apptest::AllowBrowserAsRoot();
    TApplication::PrepareQt();
    QApplication app(argc, argv);
    apptest::StartAsALaterSession();
    const int rc = RUN_ALL_TESTS();
    // A worker of the last window may still be writing there: what it leaves, the next run removes.
    std::error_code ec;
    std::filesystem::remove_all(apptest::Home(), ec);
    return rc;
}
