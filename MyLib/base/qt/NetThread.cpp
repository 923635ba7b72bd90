#include "base/qt/NetThread.h"

#include <QMetaObject>

TNetThread::TNetThread(INetworkProvider* provider, std::unique_ptr<TNetResource> container, int depth,
                       QObject* receiver, TOnDone onDone)
    : FContainer(std::move(container)) {
    // The owner joins this thread before the receiver goes, so the receiver outlives the post.
    QObject* target = receiver;
    const TNetResource* from = FContainer.get();
    FThread = std::jthread([provider, from, depth, target, onDone = std::move(onDone)](std::stop_token stop) {
        std::vector<TNetResource> found;
        if (provider && depth > 0) found = provider->Enumerate(from, depth, stop);
        if (stop.stop_requested()) return;
        // Posted, never sent: the worker does not wait on the GUI thread.
        if (target)
            QMetaObject::invokeMethod(
                target, [onDone, found = std::move(found)]() mutable { onDone(std::move(found)); },
                Qt::QueuedConnection);
    });
}

TNetThread::~TNetThread() {
    FThread.request_stop();
    if (FThread.joinable()) FThread.join();
}
