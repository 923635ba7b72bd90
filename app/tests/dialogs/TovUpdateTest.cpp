// The update check against a server on 127.0.0.1, on a clock the test sets.
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <map>

#include "app/TovUpdate.h"
#include "app/core/IniTov.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/RegistryStore.h"
#include "controls/qt/ControlToolkit.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/NeoBlue.h"
#include "platform/services/Beep.h"
#include "platform/services/HttpClient.h"

namespace {

// Answers GETs from a table of paths (404 for others); a stalled server never answers.
class TUpdateServer {
public:
    // Port 0 lets the system choose a free one, so parallel runs do not collide. Url reads the
    // chosen port back.
    TUpdateServer() {
        QObject::connect(&FServer, &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* s = FServer.nextPendingConnection()) Serve(s);
        });
        EXPECT_TRUE(FServer.listen(QHostAddress("127.0.0.1"), 0));
    }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(FServer.serverPort()) + path;
    }
    std::map<std::string, std::string> Files;
    // The request is still recorded, but the connection stays open without an answer.
    bool Stall = false;
    bool NoLength = false;  // the end of the connection ends the body
    qint64 FloodBytes = 0;  // sent after the file in pieces while the client reads them
    qint64 FloodSent = 0;
    std::vector<std::string> Requests;  // the paths asked for

private:
    void Serve(QTcpSocket* s) {
        // A later socket may take a freed one's address: its request must not meet the old one's.
        FPending.erase(s);
        // The socket is deleted later, not here, because this runs inside one of its own signals.
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
            FPending.erase(s);
            s->deleteLater();
        });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
            // A request may arrive in several pieces, so they are gathered for each socket until
            // the blank line that ends the headers.
            FPending[s] += s->readAll();
            if (!FPending[s].contains("\r\n\r\n")) return;
            // The request line reads method, path, protocol, so the second word is the path.
            const QList<QByteArray> words = FPending[s].split(' ');
            FPending.erase(s);
            const std::string path = words.size() > 1 ? words[1].toStdString() : "";
            Requests.push_back(path);
            if (Stall) return;
            const auto it = Files.find(path);
            const QByteArray body = it == Files.end() ? "missing" : QByteArray::fromStdString(it->second);
            // A length is sent only when the body is complete and the test wants one. Without it
            // the client can tell the end only by the closed connection.
            const bool whole = !NoLength && FloodBytes == 0;
            s->write(QByteArray(it == Files.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                     (whole ? "\r\nContent-Length: " + QByteArray::number(body.size()) : QByteArray()) +
                     "\r\nConnection: close\r\n\r\n" + body);
            if (FloodBytes > 0) {
                // Each finished write calls for the next piece, so the flood moves at the speed of
                // the client's reading.
                QObject::connect(s, &QTcpSocket::bytesWritten, s, [this, s] { Flood(s); });
                Flood(s);
                return;
            }
            // The socket closes only after the data waiting in it has been written, so the body is
            // not cut off.
            s->disconnectFromHost();
        });
    }
    // One more piece while the client keeps up; the connection ends after FloodBytes.
    void Flood(QTcpSocket* s) {
        // Sending waits until the last piece has left the socket's buffer. Otherwise FloodSent
        // would count data that is merely piled up here and say nothing about how much was taken.
        if (s->state() != QAbstractSocket::ConnectedState || s->bytesToWrite() > 0) return;
        if (FloodSent >= FloodBytes) {
            s->disconnectFromHost();
            return;
        }
        const QByteArray piece(64 * 1024, 'x');
        FloodSent += s->write(piece);
    }
    QTcpServer FServer;
    std::map<QTcpSocket*, QByteArray> FPending;
};

constexpr const char* kInfoPath = "/softstores/vertvl_English.txt";

std::string InfoFile(const std::string& version, const std::string& line2, const std::string& line3) {
    return "Tovarel\r\n" + version + "\r\n" + line2 + "\r\n" + line3 + "\r\n-\r\nA new version!|Get it now\r\n-\r\n" +
        "fixed this\r\nand that\r\nEOF\r\nnot shown\r\n";
}

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override {
        SetUILanguage(1);
        dir = std::filesystem::temp_directory_path() / ("tovupdate_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // A store in the test's own folder, so the dates written here do not touch the user's
        // settings.
        registry = std::make_unique<TRegistryStore>((dir / "registry.ini").string());
        registry->SetProduct("TOVAREL");
        savedOpener = HyperlinkOpener;
        HyperlinkOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }
    void TearDown() override {
        HyperlinkOpener = savedOpener;
        std::filesystem::remove_all(dir);
    }
    TUpdateContext Context(const std::string& serverUrl, int timeoutMs = 5000) {
        TUpdateContext c;
        c.Server = serverUrl;
        ParseVersion("1.0.0.9", c.Own);
        c.Registry = registry.get();
        // Reads now at each call, so a test can move the time on after the context has been made.
        c.Clock = [this] { return now; };
        c.TimeoutMs = timeoutMs;
        return c;
    }
    bool StoredDate(TDateTime& dt) const { return registry->ReadRegistryDate(kUpdateDateName, dt); }
    // Runs the event loop until the check has ended. The minute is only an upper bound for slow
    // machines. A failed ASSERT leaves this helper, not the test.
    static void WaitFor(TTovUpdate& d) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d.Checking(); }, 60000));
    }

    std::filesystem::path dir;
    std::unique_ptr<TRegistryStore> registry;
    TDateTime now = EncodeDateTime(2026, 5, 10, 9, 0, 0, 0);
    std::function<bool(const std::string&)> savedOpener;
    std::vector<std::string> opened;
    TComponent owner{nullptr};
};

TEST_F(UpdateCheck, ANewerVersionShowsItsPromptAndNotesAndStoresTheDate) {
    TUpdateServer server;
    server.Files[kInfoPath] = InfoFile("1.0.0.10", "https://maker.example/get", "-");
    TControlToolkit toolkit;
    TNeoBlue skins(nullptr);
    TTovUpdate dialog(&owner, Context(server.Url()), &skins);
    EXPECT_TRUE(dialog.Checking());  // the window is not held while the server answers
    WaitFor(dialog);
    EXPECT_TRUE(dialog.Newer());
    // The bar in the file's prompt has become a carriage return, the caption's line break.
    EXPECT_EQ(dialog.VDLPrompt->Caption(), "A new version!\rGet it now");
    EXPECT_EQ(dialog.LB1->Lines(), (std::vector<std::string>{"fixed this", "and that"}));
    EXPECT_EQ(dialog.Caption(), "Check Update");
    TDateTime stored = 0;
    ASSERT_TRUE(StoredDate(stored));
    // The date comes from the test's clock, not the system's.
    EXPECT_DOUBLE_EQ(stored, now);
    EXPECT_EQ(server.Requests, std::vector<std::string>{kInfoPath});
    dialog.Show();
    QDir().mkpath(TOVAREL_BINARY_DIR "/screenshots");
    dialog.Widget()->grab().save(TOVAREL_BINARY_DIR "/screenshots/update-check.png");
}

TEST_F(UpdateCheck, TheAnswersThatAreNotNewer) {
    // Message 53 says there is nothing newer, and the check counts as done, so the date is stored.
    // Message 90 says the check failed, and no date is stored. A file that is too short falls in
    // the first group even though its second line holds a higher version.
    struct Case {
        const char* what;
        std::string file;
        int message;
        bool dateStored;
    } cases[] = {
        {"the same version", InfoFile("1.0.0.9", "https://m/", "-"), 53, true},
        {"an older version", InfoFile("0.9.9.99", "https://m/", "-"), 53, true},
        {"a file too short", "a\r\n2.0.0.0\r\n", 53, true},
        {"no four-part version", InfoFile("2.0", "https://m/", "-"), 90, false},
        {"a page instead of the file", "<html>\n<body>\n\n\n\n\n\n</html>", 90, false},
    };
    for (const Case& c : cases) {
        // Removes the date the previous case may have stored, which would otherwise pass for this
        // one's.
        std::filesystem::remove(dir / "registry.ini");
        TUpdateServer server;
        server.Files[kInfoPath] = c.file;
        TTovUpdate dialog(&owner, Context(server.Url()));
        WaitFor(dialog);
        EXPECT_FALSE(dialog.Newer()) << c.what;
        EXPECT_EQ(dialog.VDLPrompt->Caption(), GetMessageText(c.message)) << c.what;
        TDateTime stored = 0;
        EXPECT_EQ(StoredDate(stored), c.dateStored) << c.what;
    }

    TUpdateServer none;  // 404
    TTovUpdate missing(&owner, Context(none.Url()));
    WaitFor(missing);
    EXPECT_EQ(missing.VDLPrompt->Caption(), GetMessageText(90));
}

TEST_F(UpdateCheck, NoAddressOrAnUnsafeOneMakesNoRequest) {
    // With the fake client in place a request would be recorded instead of sent, so the empty list
    // at the end proves that none was made.
    TServiceOverride<IHttpClient, TFakeHttpClient> http(HttpService(), std::make_unique<TFakeHttpClient>());
    // No address, a plain web address on another host and a scheme that is not for web pages. The
    // other tests use plain http too, but only to the local machine.
    for (const char* address : {"", "http://maker.example/", "ftp://127.0.0.1/"}) {
        TTovUpdate dialog(&owner, Context(address));
        // Refused while the dialog is being made, so there is no check to wait for.
        EXPECT_FALSE(dialog.Checking()) << address;
        EXPECT_EQ(dialog.VDLPrompt->Caption(), GetMessageText(90)) << address;
    }
    EXPECT_TRUE(http->Requests.empty());
}

TEST_F(UpdateCheck, JapaneseAsksForTheJapaneseFile) {
    SetUILanguage(0);
    TServiceOverride<IHttpClient, TFakeHttpClient> http(HttpService(), std::make_unique<TFakeHttpClient>());
    // The language picks the file's name. The fake client answers this exact address, and the
    // request is compared with it below.
    const std::string url = "https://maker.example/softstores/vertvl_Japanese.txt";
    http->Answers[url] = THttpResponse{true, 200, InfoFile("1.0.0.9", "https://m/", "-"), false, ""};
    // This server address has no slash at its end, unlike those of the other tests. One slash must
    // still stand before the path.
    TTovUpdate dialog(&owner, Context("https://maker.example"));
    WaitFor(dialog);
    EXPECT_EQ(http->Requests, std::vector<std::string>{url});
    EXPECT_EQ(http->Headers["Accept"], "text/html, */*");
    EXPECT_EQ(dialog.Caption(), "最新版を確認");
    EXPECT_EQ(dialog.BtOK->ShownCaption(), "最新版をダウンロード");
    EXPECT_EQ(dialog.BtCancel->ShownCaption(), "閉じる");
    EXPECT_EQ(dialog.VDLPrompt->Caption(), GetMessageText(53));
    dialog.Show();
    QDir().mkpath(TOVAREL_BINARY_DIR "/screenshots");
    dialog.Widget()->grab().save(TOVAREL_BINARY_DIR "/screenshots/update-check-jp.png");
    SetUILanguage(1);
}

TEST_F(UpdateCheck, AStalledServerTimesOutWithMessage90) {
    TUpdateServer server;
    server.Stall = true;
    QElapsedTimer t;
    t.start();
    // The short limit of 300 ms keeps the test quick; the server itself would hold the connection
    // for good.
    TTovUpdate dialog(&owner, Context(server.Url(), 300));
    EXPECT_TRUE(dialog.Checking());  // made at once: the check goes on after the window is there
    WaitFor(dialog);
    // A little under the limit, because timers may fire slightly early. It still shows that the
    // check waited and did not fail at once.
    EXPECT_GE(t.elapsed(), 250);
    EXPECT_EQ(dialog.VDLPrompt->Caption(), GetMessageText(90));
    TDateTime stored = 0;
    // A check that failed leaves no date, so it does not put off the next one.
    EXPECT_FALSE(StoredDate(stored));
}

TEST_F(UpdateCheck, AnAnswerLongerThanTheLimitIsAFailedCheck) {
    // A newer version's file that goes on and on: kept whole, it would show its prompt.
    const std::string newer = InfoFile("1.0.0.10", "https://maker.example/get", "-");
    // Each body begins with a valid file for a newer version, so a client that cut the answer at
    // its limit and used the rest would show the prompt. The two long bodies add 1 MiB, with and
    // without a length; the flood would go on to 64 MiB.
    struct Case {
        const char* what;
        std::string file;
        bool noLength;
        qint64 flood;
    } cases[] = {
        {"a long body with its length", newer + std::string(1 << 20, 'x'), false, 0},
        {"a long body without a length", newer + std::string(1 << 20, 'x'), true, 0},
        {"a flood", newer, true, qint64(64) << 20},
    };
    for (const Case& c : cases) {
        TUpdateServer server;
        server.Files[kInfoPath] = c.file;
        server.NoLength = c.noLength;
        server.FloodBytes = c.flood;
        // The time limit is far off: only the size ends the flood.
        TTovUpdate dialog(&owner, Context(server.Url(), 60000));
        WaitFor(dialog);
        EXPECT_FALSE(dialog.Newer()) << c.what;
        EXPECT_EQ(dialog.VDLPrompt->Caption(), GetMessageText(90)) << c.what;
        TDateTime stored = 0;
        EXPECT_FALSE(StoredDate(stored)) << c.what;
        // What the server could push into the sockets' buffers before the client gave up.
        EXPECT_LT(server.FloodSent, qint64(32) << 20) << c.what;
    }

    // An answer just within the limit is read.
    TUpdateServer server;
    // Fills the file up to exactly 65536 bytes. The added newlines stand after EOF, where they
    // change nothing in what is read.
    server.Files[kInfoPath] = newer + std::string(64 * 1024 - newer.size(), '\n');
    TTovUpdate dialog(&owner, Context(server.Url()));
    WaitFor(dialog);
    EXPECT_TRUE(dialog.Newer());
}

TEST_F(UpdateCheck, DownloadOpensOnlyWebPagesAndCountsOnlyOnTheServersHost) {
    // line2 is the page to open and line3 the address that counts the download. The two are judged
    // apart: a refused page can still be counted, and an opened page can go uncounted.
    struct Case {
        std::string line2, line3;
        bool opened, counted;
    };
    TUpdateServer server;
    const std::string count = server.Url("/count");
    // The same server under another host name.
    const std::string elsewhere = "http://localhost:" + server.Url().substr(17);
    // In elsewhere, substr(17) drops the scheme, the numeric host and the colon, 7 + 9 + 1
    // characters, and leaves the port and a slash. It thus reaches the same server, so a count
    // sent there by mistake would show in Requests.
    const Case cases[] = {
        {"https://maker.example/get", count, true, true},
        {"/usr/bin/xterm", count, false, true},
        {"file:///bin/sh", elsewhere + "count", false, false},
        {"xterm -e rm", "-", false, false},
        {"https://maker.example/get", elsewhere + "count", true, false},
    };
    for (const Case& c : cases) {
        // Server and opener are shared by all rows, so both records start empty for each.
        opened.clear();
        server.Requests.clear();
        server.Files[kInfoPath] = InfoFile("1.0.0.10", c.line2, c.line3);
        server.Files["/count"] = "ok";
        // A far time limit: a loaded machine may take seconds to answer the count.
        TTovUpdate dialog(&owner, Context(server.Url(), 60000));
        WaitFor(dialog);
        dialog.BtOKClick(nullptr);
        // Where no count is expected there is nothing to wait for, so a tenth of a second is given
        // in which a wrong request could arrive.
        QTest::qWait(c.counted ? 0 : 100);
        if (c.counted) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.Requests.size() == 2; }, 60000)) << c.line3;
        }
        // One request is the version file, the second the count.
        EXPECT_EQ(server.Requests.size(), c.counted ? 2u : 1u) << c.line3;
        // The page opens after the count, from the event loop.
        if (c.opened) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 60000)) << c.line2;
        }
        EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.line2} : std::vector<std::string>{}) << c.line2;
    }
}

// The start-up check with the question form replaced by answers.
class StartCheck : public UpdateCheck {
protected:
    // The base part has to run first, as it makes the store and sets the language. FirstSession is
    // cleared because a first run asks whatever the date, which would hide the seven-day rule.
    void SetUp() override {
        UpdateCheck::SetUp();
        settings.FirstSession = false;
    }
    std::unique_ptr<TUpdateCheck> Checker(const std::string& serverUrl) {
        auto c = std::make_unique<TUpdateCheck>(&owner, settings, Context(serverUrl));
        // Called when a check is due, and counted even if the answer is that the question is
        // hidden. asked therefore counts due checks, not questions seen.
        c->QuestionShown = [this] {
            ++asked;
            return !questionHidden;
        };
        c->ShowQuestion = [this] { return answer104; };
        // Notes the prompt as it stands when the dialog would appear, and opens no modal window.
        c->ShowDialog = [this](TTovUpdate& d) { shownPrompts.push_back(d.VDLPrompt->Caption()); };
        return c;
    }
    TIniTov settings;
    int asked = 0;
    bool questionHidden = false;
    bool answer104 = true;
    std::vector<std::string> shownPrompts;
};

TEST_F(StartCheck, TheSevenDayRule) {
    TServiceOverride<IHttpClient, TFakeHttpClient> http(HttpService(), std::make_unique<TFakeHttpClient>());
    TServiceOverride<IBeeper, TBeepCounter> beep(BeepService(), std::make_unique<TBeepCounter>());
    // Six days and 23 hours ago, one hour short of the limit, so nothing may be asked or
    // requested.
    const TDateTime last = now - 6 - 23.0 / 24;
    registry->WriteRegistryDate(kUpdateDateName, last);
    Checker("https://maker.example/")->CheckUpdateAtStart();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(http->Requests.empty());

    // Exactly seven days is already enough.
    now = last + 7;
    Checker("https://maker.example/")->CheckUpdateAtStart();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(beep->Count, 1);
    ASSERT_EQ(http->Requests.size(), 1u);
    EXPECT_EQ(http->Requests[0], "https://maker.example/softstores/vertvl_English.txt");
    TDateTime stored = 0;
    ASSERT_TRUE(StoredDate(stored));
    EXPECT_DOUBLE_EQ(stored, now);
    EXPECT_EQ(shownPrompts.size(), 1u);  // the dialog the question led to

    // The first run asks whatever the date.
    settings.FirstSession = true;
    // The date was stored a moment ago at the same clock time, so only the first run can be the
    // reason for this question.
    Checker("https://maker.example/")->CheckUpdateAtStart();
    EXPECT_EQ(asked, 2);

    // Switched off: nothing.
    settings.FirstSession = false;
    settings.FCheckUpdate = false;
    // A month later the date alone would make a check due; the switch has to win over it.
    now += 30;
    Checker("https://maker.example/")->CheckUpdateAtStart();
    EXPECT_EQ(asked, 2);
}

TEST_F(StartCheck, NoToBothQuestionsAsksAgainNextTime) {
    TServiceOverride<IHttpClient, TFakeHttpClient> http(HttpService(), std::make_unique<TFakeHttpClient>());
    TRecordingMessageBoxes boxes;
    TMessageBoxesScope scope(&boxes);
    answer104 = false;
    // The second question, message 105, asks whether to stop checking. No keeps the setting on,
    // and as no date is stored either, the next start asks again.
    boxes.Answers = {false};
    Checker("https://maker.example/")->CheckUpdateAtStart();
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_TRUE(boxes.Shown[0].Confirmation);
    EXPECT_EQ(boxes.Shown[0].Text, GetMessageText(105));
    EXPECT_TRUE(settings.FCheckUpdate);
    TDateTime stored = 0;
    EXPECT_FALSE(StoredDate(stored));
    EXPECT_TRUE(http->Requests.empty());

    boxes.Answers = {true};  // stop checking
    Checker("https://maker.example/")->CheckUpdateAtStart();
    // Yes to stopping turns the setting off, and no request goes out in this round either.
    EXPECT_FALSE(settings.FCheckUpdate);
    EXPECT_TRUE(http->Requests.empty());
}

TEST_F(StartCheck, AHiddenQuestionShowsTheDialogOnlyForANewerVersion) {
    TUpdateServer server;
    questionHidden = true;
    server.Files[kInfoPath] = InfoFile("1.0.0.9", "https://m/", "-");
    // The same checker is used for both rounds, because it keeps the dialog that the second round
    // checks with again.
    auto latest = Checker(server.Url());
    latest->CheckUpdateAtStart();
    ASSERT_NE(latest->Dialog(), nullptr);
    WaitFor(*latest->Dialog());
    // Without a question the check runs unseen, so an answer that is not newer must stay silent.
    EXPECT_TRUE(shownPrompts.empty());

    server.Files[kInfoPath] = InfoFile("1.0.0.10", "https://m/", "-");
    // The first round has stored its date. Without this step the second would fall under the
    // seven-day rule and ask the server nothing.
    now += 7;
    latest->CheckUpdateAtStart();  // the kept dialog checks again
    WaitFor(*latest->Dialog());
    EXPECT_EQ(shownPrompts, std::vector<std::string>{"A new version!\rGet it now"});
    EXPECT_EQ(server.Requests.size(), 2u);
}

}  // namespace
