/*
 * Starts programs, shows files and folders in the desktop's file manager, and finds the window of
 * a started program. ShellOpen passes its target to xdg-open through StartProgram; ShowInExplorer
 * and OpenInExplorer try the file manager's D-Bus interface first and fall back to ExploreFolder.
 * RunAndFindWindow combines StartProgram's process id with a finder that it polls. The X11 finder
 * works over XCB and finds nothing in builds without it.
 */
#include "platform/os/Shell.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#ifdef TOVAREL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

QStringList ToQt(const std::vector<std::string>& list) {
    QStringList out;
    for (const std::string& s : list) out << QString::fromStdString(s);
    return out;
}

}  // namespace

// Returns the process id, or -1 if the program did not start. With wait set it blocks until the
// program ends, so the returned id then belongs to a finished process.
long long StartProgram(const std::string& program, const std::vector<std::string>& arguments, bool wait) {
    if (program.empty()) return -1;
    if (wait) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QString::fromStdString(program), ToQt(arguments));
        if (!p.waitForStarted()) return -1;
        // Read while the program runs, as QProcess reports 0 once it has ended.
        long long pid = p.processId();
        // -1 lifts the default limit of 30 seconds.
        p.waitForFinished(-1);
        return pid;
    }
    qint64 pid = 0;
    if (!QProcess::startDetached(QString::fromStdString(program), ToQt(arguments), QDir::currentPath(), &pid))
        return -1;
    return pid;
}

bool ShellOpen(const std::string& target) {
    if (target.empty()) return false;
    // Success means that xdg-open was started, not that it could open the target.
    return StartProgram("xdg-open", {target}, false) > 0;
}

bool ShowItemsInFileManager(const std::vector<std::string>& paths) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusInterface fm("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
                      bus);
    if (!fm.isValid()) return false;
    QStringList uris;
    for (const std::string& p : paths) uris << QUrl::fromLocalFile(QString::fromStdString(p)).toString();
    QDBusMessage reply = fm.call("ShowItems", uris, QString());
    // An error reply, for instance from a file manager without this method, gives false and lets
    // the caller fall back.
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool ExploreFolder(const std::string& path) {
    if (!QFileInfo(QString::fromStdString(path)).isDir()) return false;
    return ShellOpen(path);
}

// A file is shown selected in its folder, or failing that its folder is opened. Anything else goes
// to ExploreFolder, which returns false for a path that is no folder.
bool ShowInExplorer(const std::string& path) {
    QFileInfo info(QString::fromStdString(path));
    if (info.isFile()) {
        std::string full = info.absoluteFilePath().toStdString();
        if (ShowItemsInFileManager({full})) return true;
        return ExploreFolder(info.absolutePath().toStdString());
    }
    return ExploreFolder(path);
}

bool OpenInExplorer(const std::string& folder) {
    QFileInfo info(QString::fromStdString(folder));
    if (!info.isDir()) return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusInterface fm("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                          "org.freedesktop.FileManager1", bus);
        if (fm.isValid()) {
            QStringList uris{QUrl::fromLocalFile(info.absoluteFilePath()).toString()};
            if (fm.call("ShowFolders", uris, QString()).type() == QDBusMessage::ReplyMessage) return true;
        }
    }
    return ExploreFolder(folder);
}

unsigned long long RunAndFindWindow(const std::string& program, const std::vector<std::string>& arguments,
                                    IProgramWindowFinder* finder, int timeoutMs) {
    long long pid = StartProgram(program, arguments, false);
    // Without a finder the program is still started; only the search is left out.
    if (pid <= 0 || !finder) return 0;
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (unsigned long long w = finder->FindProgramWindow(pid)) return w;
        // Signal 0 delivers nothing and just tests whether the process exists. Only ESRCH means it
        // is gone; a refusal for lack of rights still proves it is there.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return 0;  // ended without a window
        // Tested after the search, so even a timeout of 0 gets one look.
        if (t.elapsed() >= timeoutMs) return 0;
        QThread::msleep(50);
    }
}

#ifdef TOVAREL_HAVE_XCB
namespace {

// Closes the connection on every way out. xcb_connect returns an object even when connecting
// failed, and that one must be released too.
struct TXcb {
    xcb_connection_t* c = nullptr;
    ~TXcb() {
        if (c) xcb_disconnect(c);
    }
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // The 1 asks for existing atoms only, so an unknown name gives XCB_ATOM_NONE and adds nothing
    // to the server.
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(strlen(name)), name), nullptr);
    xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(r);
    return a;
}

// The 32-bit values of a window property.
std::vector<uint32_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type) {
    std::vector<uint32_t> out;
    if (prop == XCB_ATOM_NONE) return out;
    // The length counts 32-bit units, so at most 4096 values are fetched.
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 4096), nullptr);
    if (r && r->format == 32) {
        auto* v = static_cast<uint32_t*>(xcb_get_property_value(r));
        // The reply's length is in bytes: 12 bytes are 3 values.
        out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return out;
}

}  // namespace

bool TX11WindowFinder::Available() {
    TXcb x;
    x.c = xcb_connect(nullptr, nullptr);
    return x.c && !xcb_connection_has_error(x.c);
}

unsigned long long TX11WindowFinder::FindProgramWindow(long long pid) {
    TXcb x;
    int screenIndex = 0;
    x.c = xcb_connect(nullptr, &screenIndex);
    if (!x.c || xcb_connection_has_error(x.c)) return 0;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x.c));
    // Steps to the screen that the display name selects.
    for (int i = 0; i < screenIndex && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) return 0;
    xcb_window_t root = it.data->root;
    xcb_atom_t pidAtom = Atom(x.c, "_NET_WM_PID");
    if (pidAtom == XCB_ATOM_NONE) return 0;
    std::vector<uint32_t> windows = Property(x.c, root, Atom(x.c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    // With no client list from a window manager, the root's direct children are searched instead.
    if (windows.empty()) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, root), nullptr);
        if (tree) {
            xcb_window_t* children = xcb_query_tree_children(tree);
            windows.assign(children, children + xcb_query_tree_children_length(tree));
            free(tree);
        }
    }
    for (uint32_t w : windows) {
        std::vector<uint32_t> owner = Property(x.c, w, pidAtom, XCB_ATOM_CARDINAL);
        if (owner.empty() || owner[0] != static_cast<uint32_t>(pid)) continue;
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, w), nullptr);
        bool visible = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        free(a);
        // Hidden windows and those transient for another, such as dialogs, are passed over in
        // favour of a main window.
        if (!visible || !Property(x.c, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).empty()) continue;
        return w;
    }
    return 0;
}
#else
bool TX11WindowFinder::Available() { return false; }
unsigned long long TX11WindowFinder::FindProgramWindow(long long) { return 0; }
#endif
