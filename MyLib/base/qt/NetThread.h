#pragma once
// The network neighbourhood: a provider lists resources; TNetThread runs one enumeration on a
// worker thread owned by its caller and posts the result back.
#include <QObject>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

enum TNetKind : uint8_t { nkProvider = 16, nkDomain = 17, nkServer = 18, nkPrinterShare = 21, nkDiskShare = 22 };

struct TNetResource {
    TNetKind Kind = nkProvider;
    std::string Name;  // shown text
    std::string Path;  // the remote name
    std::vector<TNetResource> Children;
};

// Lists what lies below a container (nullptr: the top of the network), depth levels deep. Must
// return soon after stop is requested.
class INetworkProvider {
public:
    virtual ~INetworkProvider() = default;
    virtual std::vector<TNetResource> Enumerate(const TNetResource* container, int depth, std::stop_token stop) = 0;
};

class TNetThread {
public:
    using TOnDone = std::function<void(std::vector<TNetResource>)>;
    // provider may be nullptr: the enumeration finds nothing. onDone runs on receiver's thread,
    // posted, and is dropped when receiver is gone by then.
    TNetThread(INetworkProvider* provider, std::unique_ptr<TNetResource> container, int depth, QObject* receiver,
               TOnDone onDone);
    // Requests stop and joins.
    ~TNetThread();
    TNetThread(const TNetThread&) = delete;
    TNetThread& operator=(const TNetThread&) = delete;
    void RequestStop() { FThread.request_stop(); }

private:
    std::unique_ptr<TNetResource> FContainer;
    std::jthread FThread;
};
