// The program's loopback server: a folder's site gives the folder's files and nothing else.
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "platform/web/LocalServer.h"
#include "platform/web/tests/RawHttp.h"

namespace {

// Keeps the event loop turning for the whole time given, with no early end. Client sockets and
// server share this thread, so nothing moves between them while a test merely sleeps. It suits
// checks that something does not happen.
void RunEvents(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs events until done() holds (asked between them), or for at most a minute.
bool RunEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        // The limit is looked at only after done() has failed, so a condition that has come true
        // counts even past the minute.
        if (t.elapsed() > 60000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A GET sent without waiting for its answer.
void SendGet(QTcpSocket& s, const QByteArray& target) {
    // connectToHost returns before the connection stands; the socket keeps the written bytes and
    // sends them once events run. The caller must therefore keep the socket alive and turn the
    // event loop afterwards.
    s.connectToHost("127.0.0.1", TLocalServer::Instance().Port());
    s.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

// Gives each test a temporary folder tree of its own: "out" is served through FSite, while
// "outside" and "out-side.txt" lie beside it and hold the text "private", which must not come
// through that site.
class LocalServer : public ::testing::Test {
protected:
    void SetUp() override {
        FRoot = FDir.path() + "/out";
        QDir().mkpath(FRoot + "/photo");
        QDir().mkpath(FDir.path() + "/outside");
        std::ofstream((FRoot + "/Gallery.html").toStdString()) << "<html>page</html>";
        // The name holds a space, a letter outside ASCII and a '#', which left unencoded would
        // begin the fragment of an address and cut the name short.
        std::ofstream((FRoot + "/photo/1 été#.jpg").toStdString()) << "jpeg";
        std::ofstream((FDir.path() + "/outside/secret.txt").toStdString()) << "private";
        // Its full path begins with the same characters as the served folder (".../out"), so a
        // check that compares only leading text, without the separator, would take it for a file
        // inside.
        std::ofstream((FDir.path() + "/out-side.txt").toStdString()) << "private";
        QFile::link(FDir.path() + "/outside/secret.txt", FRoot + "/link.txt");
        QFile::link(FDir.path() + "/outside", FRoot + "/linked");
        FSite = TLocalServer::Instance().FolderSite(FRoot.toStdString());
    }
    // The site's path with both its slashes, such as "/<32 characters>/". Get() appends its text
    // as it stands, so the caller encodes what needs it.
    QByteArray Prefix() const { return FSite.path(QUrl::FullyEncoded).toUtf8(); }
    TRawReply Get(const QByteArray& below) { return RawHttp(TLocalServer::Instance().Port(), "GET", Prefix() + below); }

    QTemporaryDir FDir;
    QString FRoot;
    QUrl FSite;
};

TEST_F(LocalServer, AFolderSiteServesTheFolderFilesOnTheLoopbackInterface) {
    ASSERT_TRUE(TLocalServer::Instance().Listening());
    EXPECT_EQ(FSite.host(), "127.0.0.1");
    EXPECT_TRUE(FSite.path().endsWith('/'));
    // A random prefix of 32 letters or digits before the folder's files.
    EXPECT_EQ(FSite.path().size(), 1 + 32 + 1) << FSite.toString().toStdString();
    // Asking again for the same folder must give the same address, so pages that already hold it
    // keep working.
    EXPECT_EQ(TLocalServer::Instance().FolderSite(FRoot.toStdString()), FSite);
    const TRawReply page = Get("Gallery.html");
    EXPECT_EQ(page.Status, 200);
    EXPECT_EQ(page.Body, "<html>page</html>");
    EXPECT_TRUE(page.Head.contains("Content-Type: text/html; charset=utf-8")) << page.Head.toStdString();
    // The address of a file names it below the prefix, encoded.
    const QUrl photo =
        TLocalServer::Instance().FolderFileAddress(FRoot.toStdString(), (FRoot + "/photo/1 été#.jpg").toStdString());
    // The space becomes %20, the é its two UTF-8 bytes %C3%A9, and the '#' %23. The slash between
    // folder and file stays as it is.
    EXPECT_TRUE(photo.toString(QUrl::FullyEncoded).endsWith("/photo/1%20%C3%A9t%C3%A9%23.jpg"))
        << photo.toString().toStdString();
    const TRawReply jpeg = RawGet(photo);
    EXPECT_EQ(jpeg.Status, 200);
    EXPECT_EQ(jpeg.Body, "jpeg");
    EXPECT_TRUE(TLocalServer::Instance()
                    .FolderFileAddress(FRoot.toStdString(), (FDir.path() + "/out-side.txt").toStdString())
                    .isEmpty());
}

TEST_F(LocalServer, NothingOutsideTheFolderNoListingAndOnlyGet) {
    // The expected answers fall into groups: 403 for a path or link that leads out and for an
    // unknown prefix, 404 where the site has no such file to give (folders included), 405 for a
    // method other than GET.
    const struct {
        const char* name;
        QByteArray method, target;
        int status;
    } rows[] = {
        {"up and out", "GET", Prefix() + "../outside/secret.txt", 403},
        {"encoded dots", "GET", Prefix() + "%2e%2e/outside/secret.txt", 403},
        {"up from a sub-folder", "GET", Prefix() + "photo/../../out-side.txt", 403},
        {"a link that leads out", "GET", Prefix() + "link.txt", 403},
        {"a linked folder that leads out", "GET", Prefix() + "linked/secret.txt", 403},
        {"a folder", "GET", Prefix() + "photo/", 404},
        {"the folder itself", "GET", Prefix(), 404},
        {"missing", "GET", Prefix() + "none.html", 404},
        {"no prefix", "GET", "/Gallery.html", 403},
        {"another prefix", "GET", "/0123456789abcdef0123456789abcdef/Gallery.html", 403},
        {"an absolute path", "GET", Prefix() + FDir.path().toUtf8() + "/outside/secret.txt", 404},
        {"post", "POST", Prefix() + "Gallery.html", 405},
        {"head", "HEAD", Prefix() + "Gallery.html", 405},
    };
    for (const auto& r : rows) {
        const TRawReply reply = RawHttp(TLocalServer::Instance().Port(), r.method, r.target);
        EXPECT_EQ(reply.Status, r.status) << r.name;
        // The status alone would not show a leak: an error answer could still carry a file's
        // content. "private" is the text of the files outside, "jpeg" that of the photo.
        EXPECT_FALSE(reply.Body.contains("private")) << r.name;
        EXPECT_FALSE(reply.Body.contains("jpeg")) << r.name;
    }
    // A request line without an address.
    const TRawReply junk = RawHttp(TLocalServer::Instance().Port(), "GET", "");
    // With an empty target the request line reads "GET", two spaces, "HTTP/1.1", so the part
    // between them is empty.
    EXPECT_EQ(junk.Status, 400);
}

TEST_F(LocalServer, EachFolderHasASiteOfItsOwn) {
    const QString other = FDir.path() + "/outside";
    const QUrl otherSite = TLocalServer::Instance().FolderSite(other.toStdString());
    EXPECT_NE(otherSite, FSite);
    // One server on one port carries both sites; only the prefix in the path tells them apart.
    EXPECT_EQ(otherSite.port(), FSite.port());
    EXPECT_EQ(RawGet(otherSite.resolved(QUrl("secret.txt"))).Body, "private");
    EXPECT_EQ(RawGet(FSite.resolved(QUrl("secret.txt"))).Status, 404);
    // A site that went answers no more.
    TLocalServer::Instance().RemoveSite(otherSite.path().chopped(1));
    EXPECT_EQ(RawGet(otherSite.resolved(QUrl("secret.txt"))).Status, 403);
}

// The server goes with the application object, often while the browser still holds connections:
// one with half a request waiting, one that sent nothing.
TEST_F(LocalServer, AServerThatGoesWithConnectionsOpenClosesThemAndANewOneAnswers) {
    const quint16 port = TLocalServer::Instance().Port();
    QTcpSocket half, idle;
    half.connectToHost("127.0.0.1", port);
    idle.connectToHost("127.0.0.1", port);
    // The empty line that ends the headers is left out, so the server has to go on waiting for the
    // rest.
    half.write("GET " + Prefix() + "Gallery.html HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 &&
           (half.state() != QAbstractSocket::ConnectedState || idle.state() != QAbstractSocket::ConnectedState))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The server takes them and reads the half request.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Both must still be connected here, or finding them closed after the delete would prove
    // nothing.
    ASSERT_EQ(half.state(), QAbstractSocket::ConnectedState);
    ASSERT_EQ(idle.state(), QAbstractSocket::ConnectedState);

    // Existing() is used because Instance() would make a new server, and the check for nullptr
    // after it could not hold.
    delete TLocalServer::Existing();
    EXPECT_EQ(TLocalServer::Existing(), nullptr);
    t.restart();
    while (t.elapsed() < 30000 &&
           (half.state() != QAbstractSocket::UnconnectedState || idle.state() != QAbstractSocket::UnconnectedState))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(half.state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(idle.state(), QAbstractSocket::UnconnectedState);

    // The next call makes a server again; its sites are new.
    const QUrl site = TLocalServer::Instance().FolderSite(FRoot.toStdString());
    EXPECT_EQ(RawGet(site.resolved(QUrl("Gallery.html"))).Body, "<html>page</html>");
}

TEST_F(LocalServer, ARequestPutOffWaitsOpenUntilItsSiteAnswers) {
    bool ready = false;
    std::vector<QString> asked;
    // The handler gets the path below the prefix, with its leading slash, and notes every call, so
    // the size of asked tells how often the server came back to it.
    const QString prefix = TLocalServer::Instance().AddSite([&](const QString& path, const QUrl&) {
        asked.push_back(path);
        TServedReply r;
        r.Later = !ready;
        if (ready) {
            r.Status = 200;
            r.Body = "made " + path.toUtf8();
            r.Type = "text/plain";
        }
        return r;
    });
    QTcpSocket waiting, leaving;
    SendGet(waiting, prefix.toUtf8() + "/movie.swf");
    SendGet(leaving, prefix.toUtf8() + "/other.swf");
    ASSERT_TRUE(RunEventsUntil([&] { return asked.size() == 2; }));
    RunEvents(300);
    // Still two after 300 ms of events: the server does not ask again by itself, only on
    // AnswerWaiting().
    EXPECT_EQ(asked.size(), 2u);
    for (QTcpSocket* s : {&waiting, &leaving}) {
        EXPECT_EQ(s->state(), QAbstractSocket::ConnectedState);
        EXPECT_EQ(s->bytesAvailable(), 0);
    }
    // A client that gives up is asked for no more once its end has come through; a site that still
    // puts off keeps the other waiting.
    leaving.abort();
    size_t askedAgain = 0;
    EXPECT_TRUE(RunEventsUntil([&] {
        // While the server has not yet noticed the abort, a round asks for both requests and adds
        // 2; once it has, only the waiting one is left and a round adds 1.
        const size_t before = asked.size();
        TLocalServer::Instance().AnswerWaiting();
        askedAgain = asked.size() - before;
        return askedAgain == 1;
    })) << askedAgain;
    EXPECT_EQ(asked.back(), "/movie.swf");
    EXPECT_EQ(waiting.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(waiting.bytesAvailable(), 0);
    // The answer, once there is one; then nothing is left waiting.
    ready = true;
    TLocalServer::Instance().AnswerWaiting();
    QByteArray all;
    QElapsedTimer t;
    t.start();
    while (waiting.state() != QAbstractSocket::UnconnectedState && t.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        all += waiting.readAll();
    }
    // The last bytes can arrive together with the close that ends the loop, so the socket is read
    // once more.
    all += waiting.readAll();
    EXPECT_TRUE(all.startsWith("HTTP/1.1 200 OK\r\n")) << all.toStdString();
    EXPECT_TRUE(all.endsWith("\r\n\r\nmade /movie.swf")) << all.toStdString();
    const size_t answered = asked.size();
    TLocalServer::Instance().AnswerWaiting();
    EXPECT_EQ(asked.size(), answered);
    // With ready set, a new request is answered at its first asking, without AnswerWaiting().
    EXPECT_EQ(RawHttp(TLocalServer::Instance().Port(), "GET", prefix.toUtf8() + "/next.swf").Body, "made /next.swf");
    // The handler holds ready and asked by reference and the server outlives this test, so the
    // site has to go before they do.
    TLocalServer::Instance().RemoveSite(prefix);
}

}  // namespace
