#pragma once
// The guard that keeps a second instance from running on the same settings: a lock held for the
// program's life and a local socket on which the running instance hears from later starts. Both are
// named by the settings folder's key, so programs of different settings folders never meet.
#include <QLocalServer>
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// 16 hexadecimal digits of the settings folder's resolved path (symbolic links followed, "." and
// ".." and trailing "/" taken away): every spelling of one folder gives one key.
std::string SingleInstanceKey(const std::string& settingsFolder);

// The folder of the lock and socket: $XDG_RUNTIME_DIR, else <temp>/tovarel-<uid>-<key>, the user's
// own with mode 0700; empty when no such folder can be had.
std::string SingleInstanceFolder(const std::string& key);

class TSingleInstance;

// Takes the lock "<name>Mutex-<key>" of the settings folder atomically (tovarelMutex-<key>.lock and
// .sock for the program). The first instance gets the guard
// (keep it for the program's life); a later one tells the running instance of the same settings
// folder its paths and gets nullptr, and the caller ends with status 0. folder empty:
// SingleInstanceFolder(key). When no folder can hold the lock, the program runs unguarded.
std::unique_ptr<TSingleInstance> CheckSingleInstance(const std::string& name, const std::string& settingsFolder,
                                                     const std::vector<std::string>& paths,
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
    friend std::unique_ptr<TSingleInstance> CheckSingleInstance(const std::string&, const std::string&,
                                                                const std::vector<std::string>&, const std::string&);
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
