#include "platform/web/StartEnvironment.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of our own, mode 0700, as Qt and the sound server expect of XDG_RUNTIME_DIR.
std::string MakePrivateRuntimeFolder() {
    const std::string folder = "/tmp/runtime-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return {};
    if ((st.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return {};
    return folder;
}

void AppendWords(const char* name, const QByteArray& words) {
    QByteArray value = qgetenv(name);
    if (!value.isEmpty()) value += ' ';
    qputenv(name, value + words);
}

}  // namespace

TStartEnvironment PrepareStartEnvironment() {
    TStartEnvironment result;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const std::string folder = MakePrivateRuntimeFolder();
        if (!folder.empty()) qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder));
    }
    // The engine's sandbox refuses to start for root, and the view would then end the program.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        result.SandboxNote = "tovarel: running as root, so the browser view runs without its sandbox";
    }
    // Only the engine's fatal errors: its notes on GL, the session bus and the network are not for users.
    if (!qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--log-level"))
        AppendWords("QTWEBENGINE_CHROMIUM_FLAGS", "--log-level=3");
    return result;
}

bool IsMachineNote(const char* category, const std::string& message) {
    const std::string cat = category ? category : "";
    if (cat.rfind("qt.webenginecontext", 0) == 0) return true;
    if (message.rfind("PulseAudioService:", 0) == 0) return true;
    if (cat.rfind("qt.multimedia", 0) == 0 && message.find("Failed to connect") != std::string::npos) return true;
    if (message.rfind("Sandboxing disabled by user", 0) == 0) return true;
    if (message.find("Failed to connect to the bus") != std::string::npos) return true;
    return false;
}

namespace {
QtMessageHandler PreviousHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg && type != QtCriticalMsg && IsMachineNote(context.category, text.toStdString())) return;
    if (PreviousHandler) PreviousHandler(type, context, text);
}
}  // namespace

void InstallQuietMessages() {
    QtMessageHandler previous = qInstallMessageHandler(QuietHandler);
    if (previous != QuietHandler) PreviousHandler = previous;
}
