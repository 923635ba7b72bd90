#include "platform/os/SingleInstance.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QMetaObject>
#include <QPointer>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string SingleInstanceKey(const std::string& settingsFolder) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(settingsFolder, ec);
    std::string path = ec ? std::filesystem::path(settingsFolder).lexically_normal().string() : resolved.string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // FNV-1a: the same in every build of the program.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string SingleInstanceFolder(const std::string& key) {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) return run;
    std::string folder = QDir::tempPath().toStdString() + "/tovarel-" + std::to_string(getuid()) + "-" + key;
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    // A folder someone else made could be watched or replaced: refuse it.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
    if ((st.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) return {};
    return folder;
}

TSingleInstance::~TSingleInstance() {
    FServer.close();
    if (FLockFd >= 0) close(FLockFd);
}

void TSingleInstance::Listen() {
    QLocalServer::removeServer(QString::fromStdString(FSocketName));  // a stale socket of a crashed run
    FServer.setSocketOptions(QLocalServer::UserAccessOption);
    FServer.listen(QString::fromStdString(FSocketName));
    connect(&FServer, &QLocalServer::newConnection, this, [this] { Receive(); });
}

void TSingleInstance::Receive() {
    while (QLocalSocket* s = FServer.nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(s, &QLocalSocket::readyRead, this, [this, s, buffer] {
            buffer->append(s->readAll());
            // Paths end with NUL each; an empty record ends the message.
            if (!buffer->endsWith(QByteArray(2, '\0')) && *buffer != QByteArray(1, '\0')) return;
            std::vector<std::string> paths;
            for (const QByteArray& p : buffer->split('\0'))
                if (!p.isEmpty()) paths.push_back(p.toStdString());
            buffer->clear();
            s->write("ok", 2);
            s->flush();
            // Handled after this handler has returned: the handler may pump events, and the socket
            // may go meanwhile.
            QMetaObject::invokeMethod(
                this, [this, paths = std::move(paths)]() mutable { Deliver(std::move(paths)); }, Qt::QueuedConnection);
        });
    }
}

void TSingleInstance::Deliver(std::vector<std::string> paths) {
    FPending.push_back(std::move(paths));
    // A handler that pumps events meets the next start here: that one waits until it returns.
    if (FDelivering) return;
    FDelivering = true;
    QPointer<TSingleInstance> self(this);
    while (!FPending.empty()) {
        std::vector<std::string> next = std::move(FPending.front());
        FPending.pop_front();
        if (OnSecondStart) OnSecondStart(next);
        if (!self) return;
    }
    FDelivering = false;
}

namespace {

bool TellRunning(const std::string& socketName, const std::vector<std::string>& paths) {
    QByteArray message;
    for (const std::string& p : paths) message.append(p.data(), static_cast<qsizetype>(p.size())).append('\0');
    message.append('\0');
    // The running instance may still be starting its server: try for a while.
    for (int attempt = 0; attempt < 50; ++attempt) {
        QLocalSocket s;
        s.connectToServer(QString::fromStdString(socketName));
        if (s.waitForConnected(200)) {
            s.write(message);
            s.waitForBytesWritten(2000);
            s.waitForReadyRead(2000);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

std::unique_ptr<TSingleInstance> CheckSingleInstance(const std::string& name, const std::string& settingsFolder,
                                                     const std::vector<std::string>& paths, const std::string& folder) {
    const std::string key = SingleInstanceKey(settingsFolder);
    std::string dir = folder.empty() ? SingleInstanceFolder(key) : folder;
    std::unique_ptr<TSingleInstance> guard(new TSingleInstance);
    if (dir.empty()) {
        std::fprintf(stderr, "tovarel: no private folder for the single-instance lock: running without it\n");
        return guard;
    }
    // The runtime folder is shared by the user's programs: the key tells the settings folders apart.
    const std::string base = dir + "/" + name + "Mutex-" + key;
    const std::string lockPath = base + ".lock";
    const std::string socketName = base + ".sock";
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "tovarel: cannot open %s (%s): running without the single-instance lock\n",
                     lockPath.c_str(), std::strerror(errno));
        return guard;
    }
    // One call decides: whoever holds the lock is the running instance.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        guard->FLockFd = fd;
        guard->FLockPath = lockPath;
        guard->FSocketName = socketName;
        guard->Listen();
        return guard;
    }
    close(fd);
    TellRunning(socketName, paths);
    return nullptr;
}
