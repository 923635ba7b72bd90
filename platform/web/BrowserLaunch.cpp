/*
 * Finds out whether the desktop can show a web address, hands it over, and words the reason when
 * that fails. OpenInBrowser puts its questions to the object in the service slot in a fixed order:
 * root, default browser, start. The first obstacle becomes the result, which BrowserOpenProblem
 * turns into a message that ends with the address. The desktop's answers about its browser come
 * from short child processes.
 */
#include "platform/web/BrowserLaunch.h"

#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

#include "base/core/Messages.h"
#include "platform/os/Shell.h"

namespace {

// The output of a short query program, trimmed; "" when it is missing or fails.
std::string QueryOutput(const QString& program, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(program).isEmpty()) return {};
    QProcess process;
    process.start(program, arguments);
    // Blocks the caller for up to 3 seconds. A program that hangs, does not start, crashes or
    // exits with a code other than 0 counts as giving no answer; the kill and the second wait are
    // there to end it before process is destroyed.
    if (!process.waitForFinished(3000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().toStdString();
}

bool DesktopFileInstalled(const std::string& name) {
    return !QStandardPaths::locate(QStandardPaths::ApplicationsLocation, QString::fromStdString(name)).isEmpty();
}

}  // namespace

bool TDesktopBrowserLaunch::RunningAsRoot() { return geteuid() == 0; }

// The list in braces is built whole before the loop starts, so all three queries run even when the
// first one names a browser. A name whose desktop file is not installed is passed over for the
// next.
std::string TDesktopBrowserLaunch::DefaultBrowser() {
    // What xdg-open asks for an http address first, then the desktop's browser and the page's type.
    for (const std::string& name : {QueryOutput("xdg-mime", {"query", "default", "x-scheme-handler/http"}),
                                    QueryOutput("xdg-settings", {"get", "default-web-browser"}),
                                    QueryOutput("xdg-mime", {"query", "default", "text/html"})})
        if (!name.empty() && DesktopFileInstalled(name)) return name;
    return {};
}

bool TDesktopBrowserLaunch::Start(const std::string& address) { return ShellOpen(address); }

TServiceSlot<IBrowserLaunch>& BrowserLaunchService() {
    static TServiceSlot<IBrowserLaunch> slot([] { return std::make_unique<TDesktopBrowserLaunch>(); });
    return slot;
}

TBrowserOpen OpenInBrowser(const std::string& address) {
    IBrowserLaunch& launch = BrowserLaunchService().Get();
    // Comes before the browser query, so no child process is started for root.
    if (launch.RunningAsRoot()) return TBrowserOpen::AsRoot;
    if (launch.DefaultBrowser().empty()) return TBrowserOpen::NoBrowser;
    return launch.Start(address) ? TBrowserOpen::Opened : TBrowserOpen::NotStarted;
}

std::string BrowserOpenProblem(TBrowserOpen result, const std::string& address) {
    const bool japanese = UILanguage() == 0;
    switch (result) {
    case TBrowserOpen::Opened:
        return {};
    case TBrowserOpen::AsRoot:
        return (japanese ? "Tovarelが管理者(root)として動いているため、ページをブラウザで開けません。\r"
                           "ウェブブラウザはrootでは起動しません。Tovarelを動かしたまま、次のアドレスを"
                           "自分のユーザーのブラウザで開いてください。\r\r"
                         : "Tovarel runs as the administrator (root), so it cannot open the page in a browser:\r"
                           "web browsers do not run as root. While Tovarel runs, open this address in a browser\r"
                           "as your own user.\r\r") +
            address;
    case TBrowserOpen::NoBrowser:
        return (japanese ? "ページを開くウェブブラウザが見つかりません。\r"
                           "ブラウザをインストールしてから、Tovarelを動かしたまま次のアドレスを開いてください。\r\r"
                         : "No web browser was found to open the page.\r"
                           "Install one, then open this address while Tovarel runs.\r\r") +
            address;
    case TBrowserOpen::NotStarted:
        return (japanese ? "ウェブブラウザを起動できませんでした。\r\r" : "The web browser could not be started.\r\r") +
            address;
    }
    // Each named result returns inside the switch; only a value outside the enum gets here.
    return {};
}
