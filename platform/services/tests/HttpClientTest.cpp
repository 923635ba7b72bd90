// GET requests against servers on the loopback interface: answers, errors, a stalled server
// cut off at the time limit, and HTTPS with and without a trusted certificate.
#include <QElapsedTimer>
#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/services/HttpClient.h"

namespace {

// Answer sends status 200 with a short text, Missing sends 404 with the body "gone", and Stall
// takes the request but stays silent.
enum class TMode { Answer, Missing, Stall };

// Answers every request on 127.0.0.1 as its mode says and keeps the requests it saw.
class TLoopbackServer {
public:
    // The server object is borrowed and stays the caller's. Taking the base class lets the same
    // code serve plain and TLS connections. The handler captures this, so the object must stay
    // where it was built.
    TLoopbackServer(TMode mode, QTcpServer* server) : FMode(mode), FServer(server) {
        QObject::connect(FServer, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* s = FServer->nextPendingConnection()) Serve(s);
        });
        // Port 0 lets the system choose a free port, so parallel runs do not collide. Url reads
        // the chosen number back and is therefore meaningful only once listening has begun.
        EXPECT_TRUE(FServer->listen(QHostAddress("127.0.0.1"), 0));
    }
    std::string Url(const char* scheme, const char* path) const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(FServer->serverPort()) + path;
    }
    std::vector<QByteArray> requests;

private:
    // TCP may deliver a request in pieces, so the bytes are gathered per socket until the headers
    // are complete. The socket deletes itself once the connection is closed.
    void Serve(QTcpSocket* s) {
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
            FPending[s] += s->readAll();
            // An empty line ends the headers, and a GET request has no body, so nothing more needs
            // to be waited for.
            if (!FPending[s].contains("\r\n\r\n")) return;
            // Recorded before the mode is looked at, so that a stalled request can still be proved
            // to have arrived.
            requests.push_back(FPending[s]);
            if (FMode == TMode::Stall) return;  // never answers
            const QByteArray body = FMode == TMode::Answer ? "line 0\r\n1.0.0.10\r\n" : "gone";
            s->write((FMode == TMode::Answer ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                     QByteArray("\r\nContent-Type: text/plain\r\nContent-Length: ") + QByteArray::number(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body);
            // Closes only after the written bytes have been sent, so the answer is not cut short.
            s->disconnectFromHost();
        });
    }
    TMode FMode;
    QTcpServer* FServer;
    std::map<QTcpSocket*, QByteArray> FPending;
};

// The path starts at the source directory set by the build, so the test does not depend on the
// directory it is run from.
QByteArray Fixture(const char* name) {
    QFile f(QString(TOVAREL_SOURCE_DIR "/platform/services/tests/data/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

TEST(Http, AnAnswerArrivesAsynchronouslyWithItsBody) {
    QTcpServer tcp;
    TLoopbackServer server(TMode::Answer, &tcp);
    TQtHttpClient client;
    client.Headers["Accept"] = "text/html, */*";
    bool ended = false;
    THttpResponse got;
    client.Get(server.Url("http", "/softstores/vertvl_English.txt"), 5000, [&](const THttpResponse& r) {
        got = r;
        ended = true;
    });
    EXPECT_FALSE(ended);  // returns before the answer
    // The loopback server works on this thread's event loop, which the wait keeps running; a
    // blocking sleep would stop the answer from being sent. The checks after it need a filled
    // result, hence the assertion.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));
    EXPECT_TRUE(got.Ok) << got.Error;
    EXPECT_EQ(got.Status, 200);
    EXPECT_EQ(got.Body, "line 0\r\n1.0.0.10\r\n");
    EXPECT_FALSE(got.TimedOut);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_TRUE(server.requests[0].startsWith("GET /softstores/vertvl_English.txt HTTP/1.1\r\n"));
    EXPECT_TRUE(server.requests[0].contains("\r\nAccept: text/html, */*\r\n")) << server.requests[0].toStdString();
}

TEST(Http, FailuresComeBackAsResults) {
    QTcpServer tcp;
    TLoopbackServer server(TMode::Missing, &tcp);
    TQtHttpClient client;
    // The exchange itself works here, so status and body are handed over although the result is
    // not Ok. A refused connection further down has status 0 instead.
    THttpResponse missing = HttpGetAndWait(client, server.Url("http", "/none.txt"), 5000);
    EXPECT_FALSE(missing.Ok);
    EXPECT_EQ(missing.Status, 404);
    EXPECT_EQ(missing.Body, "gone");
    EXPECT_FALSE(missing.Error.empty());

    // Listening and closing again yields a port number on which nothing answers, so the connection
    // is refused at once and does not run into the time limit.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress("127.0.0.1"), 0));
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/";
    closed.close();
    THttpResponse refused = HttpGetAndWait(client, refusedUrl, 5000);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.Status, 0);
    EXPECT_FALSE(refused.TimedOut);

    // Two schemes that are not HTTP and a text that is no address at all: each must come back as a
    // result with an error text, not as an exception or an endless wait.
    for (const char* bad : {"file:///etc/passwd", "ftp://127.0.0.1/x", "no address"}) {
        THttpResponse r = HttpGetAndWait(client, bad, 5000);
        EXPECT_FALSE(r.Ok) << bad;
        EXPECT_FALSE(r.Error.empty()) << bad;
        EXPECT_TRUE(r.Body.empty()) << bad;
    }
}

TEST(Http, AStalledServerIsCutOffAtTheTimeLimit) {
    QTcpServer tcp;
    TLoopbackServer server(TMode::Stall, &tcp);
    TQtHttpClient client;
    QElapsedTimer t;
    t.start();
    THttpResponse r = HttpGetAndWait(client, server.Url("http", "/slow.txt"), 400);
    const qint64 ms = t.elapsed();
    EXPECT_TRUE(r.TimedOut);
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.Status, 0);
    // The bound is 50 ms below the limit of 400, so a timer firing slightly early passes while an
    // immediate failure does not.
    EXPECT_GE(ms, 350);
    // The limit given, not some longer one: a bound that a slow, loaded machine still meets.
    EXPECT_LT(ms, 10000);
    EXPECT_EQ(server.requests.size(), 1u);  // it did reach the server
}

TEST(Http, HttpsChecksTheServersCertificate) {
    QSslConfiguration serverConfig = QSslConfiguration::defaultConfiguration();
    // One certificate plays two parts: the server presents it, and further down the client is told
    // to accept it as an authority.
    const QSslCertificate cert(Fixture("loopback.crt"), QSsl::Pem);
    serverConfig.setLocalCertificate(cert);
    serverConfig.setPrivateKey(QSslKey(Fixture("loopback.key"), QSsl::Rsa, QSsl::Pem));
    QSslServer tls;
    tls.setSslConfiguration(serverConfig);
    TLoopbackServer server(TMode::Answer, &tls);

    // Unknown to the client: refused, no body.
    TQtHttpClient doubting;
    THttpResponse untrusted = HttpGetAndWait(doubting, server.Url("https", "/v.txt"), 5000);
    EXPECT_FALSE(untrusted.Ok);
    EXPECT_FALSE(untrusted.TimedOut);
    EXPECT_TRUE(untrusted.Body.empty());

    // The default configuration holds for the whole process. It is put back before the results are
    // checked, so that neither a failure nor a later test meets the widened trust.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(cert);
    QSslConfiguration::setDefaultConfiguration(trusting);
    // A new client is made after the default has changed, so that nothing kept by the first one,
    // such as its settings or connections, decides the outcome.
    TQtHttpClient client;
    THttpResponse trusted = HttpGetAndWait(client, server.Url("https", "/v.txt"), 5000);
    QSslConfiguration::setDefaultConfiguration(saved);
    EXPECT_TRUE(trusted.Ok) << trusted.Error;
    EXPECT_EQ(trusted.Body, "line 0\r\n1.0.0.10\r\n");
}

TEST(Http, TheDoubleAnswersFromItsTable) {
    TServiceOverride<IHttpClient, TFakeHttpClient> http(HttpService(), std::make_unique<TFakeHttpClient>());
    http->Answers["http://update.invalid/v.txt"] = THttpResponse{true, 200, "1.0.0.9", false, ""};
    bool ended = false;
    HttpService().Get().Get("http://update.invalid/v.txt", 1000, [&](const THttpResponse& r) {
        ended = true;
        EXPECT_EQ(r.Body, "1.0.0.9");
    });
    EXPECT_FALSE(ended);
    // The double also answers later and not from within Get, so callers meet the same order of
    // events as with the real client.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 30000));
    EXPECT_FALSE(HttpGetAndWait(HttpService().Get(), "http://other.invalid/", 1000).Ok);
    // An address without an entry in the table fails but is still recorded, in the order of the
    // calls.
    EXPECT_EQ(http->Requests, (std::vector<std::string>{"http://update.invalid/v.txt", "http://other.invalid/"}));
}

}  // namespace
