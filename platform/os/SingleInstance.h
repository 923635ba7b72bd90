#pragma once
// The guard that keeps a second instance from running: a lock held for the program's life and a
// local socket on which the running instance hears from later starts.
#include <QLocalServer>
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The folder of the lock and socket: $XDG_RUNTIME_DIR, else <temp>/tovarel-<uid> (mode 0700).
std::string SingleInstanceFolder();

class TSingleInstance;

// Takes the lock "<name>Mutex" atomically. The first instance gets the guard (keep it for the
// program's life); a later one tells the running instance its paths and gets nullptr, and the
// caller ends with status 0. folder empty: SingleInstanceFolder().
std::unique_ptr<TSingleInstance> CheckSingleInstance(const std::string& name, const std::vector<std::string>& paths,
                                                     const std::string& folder = {});

class TSingleInstance : public QObject {
public:
    // Called on the running instance when a later start hands over its command-line paths: from
    // the event loop, never inside the socket's handler, and one start after the other (a start
    // that arrives while the handler pumps events is handled when it returns).
    using TOnSecondStart = std::function<void(const std::vector<std::string>& paths)>;

    ~TSingleInstance() override;
    const std::string& LockPath() const { return FLockPath; }
    const std::string& SocketName() const { return FSocketName; }
    TOnSecondStart OnSecondStart;

private:
    friend std::unique_ptr<TSingleInstance> CheckSingleInstance(const std::string&, const std::vector<std::string>&,
                                                                const std::string&);
    TSingleInstance() = default;
    void Listen();
    void Receive();
    void Deliver(std::vector<std::string> paths);
    int FLockFd = -1;
    std::deque<std::vector<std::string>> FPending;
    bool FDelivering = false;
    std::string FLockPath, FSocketName;
    QLocalServer FServer;
};
