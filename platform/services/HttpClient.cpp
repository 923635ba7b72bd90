/*
 * Fetches web addresses through QNetworkAccessManager and hands the result to a callback run from
 * the event loop. For a request, the timer, the body reader and the finish handler share flags on
 * the heap: whichever cuts the request off sets its flag and aborts the reply, and the finish
 * handler turns the flags into the response. HttpGetAndWait makes a blocking call of this with a
 * nested event loop.
 */
#include "platform/services/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace {

// Whatever a client asks for, a body stays below what QByteArray holds.
constexpr size_t kLargestBody = size_t(1) << 30;

// The zero timer lets Get return before done runs. If context is destroyed first, the timer is
// dropped and done does not run.
void Deliver(QObject* context, std::function<void(const THttpResponse&)> done, THttpResponse r) {
    QTimer::singleShot(0, context, [done = std::move(done), r = std::move(r)] { done(r); });
}

}  // namespace

class TQtHttpClient::TImpl : public QObject {
public:
    QNetworkAccessManager Manager;
};

TQtHttpClient::TQtHttpClient() : FImpl(std::make_unique<TImpl>()) {
    FImpl->Manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

TQtHttpClient::~TQtHttpClient() = default;

void TQtHttpClient::Get(const std::string& url, int timeoutMs, std::function<void(const THttpResponse&)> done) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        THttpResponse r;
        r.Error = "not an http or https address: " + url;
        Deliver(FImpl.get(), std::move(done), std::move(r));
        return;
    }
    QNetworkRequest request(address);
    for (const auto& [name, value] : Headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    QNetworkReply* reply = FImpl->Manager.get(request);
    const qint64 maxBody = static_cast<qint64>(std::min<size_t>(MaxBodyBytes, kLargestBody));
    // One byte above the limit may be buffered, so that a longer body shows itself: with 65536
    // allowed, byte 65537 sets tooLong.
    reply->setReadBufferSize(maxBody + 1);
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    auto timedOut = std::make_shared<bool>(false);
    // The flag is set before abort(), because the finish handler that abort() triggers reads it.
    QObject::connect(limit, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    // A negative timeoutMs means no time limit.
    if (timeoutMs >= 0) limit->start(timeoutMs);
    // The body is taken as it comes, and the reply is given up once it passes the limit.
    auto body = std::make_shared<QByteArray>();
    auto tooLong = std::make_shared<bool>(false);
    auto take = [reply, body, tooLong, maxBody] {
        if (*tooLong) return;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length above the limit ends the request before its body is read.
        if (length.isValid() && length.toLongLong() > maxBody) {
            *tooLong = true;
        } else {
            // Reads no more than is missing to the limit plus one: with 60000 of 65536 bytes held,
            // at most 5537.
            body->append(reply->read(maxBody + 1 - body->size()));
            *tooLong = body->size() > maxBody;
        }
        if (!*tooLong) return;
        body->clear();
        // tooLong is already true here, so the take() in the finish handler returns at once
        // instead of aborting again.
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, take);
    QObject::connect(reply, &QIODevice::readyRead, reply, take);
    auto finished = [reply, timedOut, tooLong, body, take, maxBody, done = std::move(done)] {
        // Collects bytes still buffered in the reply, which would otherwise be missing from the
        // body.
        take();
        THttpResponse r;
        r.Status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.Body = body->toStdString();
        r.TimedOut = *timedOut;
        if (r.TimedOut) {
            r.Error = "no answer within the time limit";
            r.Status = 0;
            r.Body.clear();
        } else if (*tooLong) {
            r.Error = "an answer longer than " + std::to_string(maxBody) + " bytes";
            r.Body.clear();
        } else if (reply->error() != QNetworkReply::NoError) {
            // Qt reports statuses such as 404 as errors, so they end here with Status and Body
            // kept.
            r.Error = reply->errorString().toStdString();
        } else {
            // Answers without a Qt error can still lie outside 2xx: 304 gives Ok false and "HTTP
            // status 304".
            r.Ok = r.Status >= 200 && r.Status < 300;
            if (!r.Ok) r.Error = "HTTP status " + std::to_string(r.Status);
        }
        reply->deleteLater();
        done(r);
    };
    QObject::connect(reply, &QNetworkReply::finished, reply, std::move(finished));
}

void TFakeHttpClient::Get(const std::string& url, int, std::function<void(const THttpResponse&)> done) {
    Requests.push_back(url);
    THttpResponse r;
    if (auto it = Answers.find(url); it != Answers.end()) r = it->second;
    else r.Error = "no answer";
    if (r.Body.size() > MaxBodyBytes) r = THttpResponse{false, r.Status, "", false, "an answer too long"};
    QTimer::singleShot(0, [done = std::move(done), r] { done(r); });
}

TServiceSlot<IHttpClient>& HttpService() {
    static TServiceSlot<IHttpClient> slot([] { return std::make_unique<TQtHttpClient>(); });
    return slot;
}

THttpResponse HttpGetAndWait(IHttpClient& client, const std::string& url, int timeoutMs) {
    QEventLoop loop;
    // Shared with the callback, so that it writes to live memory even if it runs after this
    // function has returned.
    auto result = std::make_shared<THttpResponse>();
    auto ended = std::make_shared<bool>(false);
    QPointer<QEventLoop> alive(&loop);
    client.Get(url, timeoutMs, [result, ended, alive](const THttpResponse& r) {
        *result = r;
        *ended = true;
        if (alive) alive->quit();
    });
    // Skipped when done already ran inside Get, since a quit() before exec() would not end the
    // loop.
    if (!*ended) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return *result;
}
