#include "platform/os/SingleInstance.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QMetaObject>
#include <QPointer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

std::string SingleInstanceFolder() {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) return run;
    std::string folder = QDir::tempPath().toStdString() + "/tovarel-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st {};
    // A folder someone else made could be watched or replaced: refuse it.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return {};
    if ((st.st_mode & 0777) != 0700) chmod(folder.c_str(), 0700);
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

std::unique_ptr<TSingleInstance> CheckSingleInstance(const std::string& name, const std::vector<std::string>& paths,
                                                     const std::string& folder) {
    std::string dir = folder.empty() ? SingleInstanceFolder() : folder;
    std::string mutexName = name + "Mutex";
    std::string lockPath = dir + "/" + mutexName + ".lock";
    std::string socketName = dir + "/" + mutexName + ".sock";
    int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // One call decides: whoever holds the lock is the running instance.
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) {
        std::unique_ptr<TSingleInstance> guard(new TSingleInstance);
        guard->FLockFd = fd;
        guard->FLockPath = lockPath;
        guard->FSocketName = socketName;
        guard->Listen();
        return guard;
    }
    if (fd >= 0) close(fd);
    TellRunning(socketName, paths);
    return nullptr;
}
