#pragma once
// Tests that run on the bare virtual display and again on one with a window manager, as a user's
// desktop has. The managed row starts this test program again, for that one test, on a virtual X
// server of its own with the manager on it (managed-display.sh); the child's failures are the row's.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "app/tests/AppTestSupport.h"

namespace apptest {

enum class TDesk { Bare, Managed };

inline std::string DeskName(const ::testing::TestParamInfo<TDesk>& info) {
    return info.param == TDesk::Bare ? "WithoutWindowManager" : "WithWindowManager";
}
inline void PrintTo(TDesk desk, std::ostream* out) { *out << (desk == TDesk::Bare ? "bare" : "managed"); }

// Set in the child that runs a managed row.
constexpr const char* kManagedDeskVariable = "TOVAREL_E2E_MANAGED_DESK";

// Whether a window manager runs on this process's display: it names its check window on the root
// window, and the check window names itself.
inline bool WindowManagerRunning() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> conn(c, &xcb_disconnect);
    if (xcb_connection_has_error(c)) return false;
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    auto checkOf = [&](xcb_window_t w) -> xcb_window_t {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> p(
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
            &std::free);
        if (!p || xcb_get_property_value_length(p.get()) < 4) return XCB_WINDOW_NONE;
        return *static_cast<xcb_window_t*>(xcb_get_property_value(p.get()));
    };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t check = checkOf(root);
    return check != XCB_WINDOW_NONE && checkOf(check) == check;
}

// What the whole screen shows: the windows with the manager's frames around them.
inline QImage ScreenShot() {
    QApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// Runs the current test again in a child of this program on a managed display of its own; the
// child makes its own home, runtime and temporary folders below this one's (E2eMain).
inline void RunTestOnManagedDisplay() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString("%1.%2").arg(test->test_suite_name(), test->name());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kManagedDeskVariable, "1");
    env.remove("DISPLAY");
    env.remove("XAUTHORITY");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QString(TOVAREL_SOURCE_DIR) + "/app/tests/e2e/managed-display.sh",
                {QCoreApplication::applicationFilePath(), "--gtest_filter=" + name, "--gtest_color=no"});
    ASSERT_TRUE(child.waitForStarted()) << child.errorString().toStdString();
    // Its output is read as it comes: a full pipe would stop it.
    QByteArray output;
    const bool ended = WaitUntil(
        [&] {
            output += child.readAll();
            return child.state() == QProcess::NotRunning;
        },
        240000);
    output += child.readAll();
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    ASSERT_TRUE(ended) << "the run on the managed display did not end:\n" << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matched nothing passes without running the test.
    EXPECT_TRUE(output.contains("[       OK ] " + name.toUtf8())) << output.toStdString();
}

// In a test of the desk parameter: whether its body runs in this process. The bare desk is this
// display; the managed one runs in a child (then false here), and in that child waits for the
// manager to be up.
inline bool DeskRunsHere(TDesk desk) {
    if (desk == TDesk::Bare) return !qEnvironmentVariableIsSet(kManagedDeskVariable);
    if (!qEnvironmentVariableIsSet(kManagedDeskVariable)) {
        RunTestOnManagedDisplay();
        return false;
    }
    const bool up = WaitUntil(WindowManagerRunning, 30000);
    EXPECT_TRUE(up) << "no window manager came up on the managed display";
    return up;
}

}  // namespace apptest
