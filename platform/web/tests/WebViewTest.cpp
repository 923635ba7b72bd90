/*
 * Drives a web view through pages and small Flash movies that the tests write, and checks what the
 * view reports back. Two helpers build one-frame movies whose script calls out to the page, and
 * the fixture's callbacks collect traces, navigations, blocked requests and new windows in
 * vectors. A test typically writes its files into the served temporary folder, navigates, then
 * polls with a time limit, because the reports can arrive after Navigate has returned. The later
 * tests count player loads and movie starts, so there the order of preparing, expecting, blanking
 * and showing matters.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "imaging/core/DibBitmap.h"
#include "platform/vcl/tests/xvfb/RealX.h"
#include "platform/web/WebView.h"
#include "swf/FlashMovie.h"

namespace {

// A movie whose first frame calls ExternalInterface.call("trace", text), then, when given,
// opens newWindow in the target "_blank".
void WriteTracingMovie(const std::string& path, const std::function<void(TFlashActionScript&)>& pushTraced,
                       const std::string& newWindow, uint32_t background) {
    TFlashMovie m(0, 0, 200, 100, 12, true);
    m.SetCompressed(false);
    // ExternalInterface exists from Flash 8 on, so a lower version would leave the call without
    // its class.
    m.SetVersion(8);
    m.BackgroundColor().SetRGB(background);
    TFlashActionScript& s = m.FrameActions();
    // CallMethod takes from the top of the stack the method name, the object, the argument count
    // and then the arguments, first one first. So everything is pushed in reverse: the traced
    // value at the bottom, then "trace", then the count 2, then the object.
    pushTraced(s);
    s.Push({std::string("trace"), int64_t(2), std::string("flash")});
    // The name "flash" becomes the object, and the two GetMember steps walk from it to
    // flash.external.ExternalInterface, leaving that object above the count.
    s.GetVariable();
    s.PushValue(std::string("external"));
    s.GetMember();
    s.PushValue(std::string("ExternalInterface"));
    s.GetMember();
    s.PushValue(std::string("call"));
    s.CallMethod();
    // CallMethod leaves the call's result on the stack; nothing uses it, so it is dropped.
    s.Pop();
    if (!newWindow.empty()) s.GetUrl(newWindow, "_blank");
    s.Stop();
    m.ShowFrame();
    m.MakeStream();
    m.SaveToFile(path);
}

void WriteTraceMovie(const std::string& path, const std::string& text, const std::string& newWindow = "",
                     uint32_t background = 0xFFFFFF) {
    WriteTracingMovie(
        path, [&](TFlashActionScript& s) { s.PushValue(text); }, newWindow, background);
}

// A movie that traces the value of one of its variables.
void WriteVariableTraceMovie(const std::string& path, const std::string& variable) {
    WriteTracingMovie(
        path,
        [&](TFlashActionScript& s) {
            // GetVariable swaps the name for the variable's value at run time, so the stack again
            // holds one value for the call. A parameter handed to the movie at its start shows up
            // here.
            s.PushValue(variable);
            s.GetVariable();
        },
        "", 0xFFFFFF);
}

// One shown view, a temporary folder it serves, and a vector per kind of report. The handlers fill
// the vectors while a test waits, so they are read after WaitUntil.
class WebView : public ::testing::Test {
protected:
    void SetUp() override {
        FView = std::make_unique<TWebView>();
        FView->resize(240, 140);
        FView->show();
        FView->OnMovieTrace = [this](const std::string& t) { FTraces.push_back(t); };
        // A URL that contains "refused" is cancelled, but it is recorded first, so a test can see
        // both that it was asked for and that it did not load.
        FView->OnBeforeNavigate2 = [this](const std::string& url, bool& cancel) {
            FBefore.push_back(url);
            cancel = url.find("refused") != std::string::npos;
        };
        FView->OnDocumentComplete = [this](const std::string& url, bool ok) {
            FComplete.push_back(url + (ok ? "" : " !"));
        };
        FView->OnBlockedRequest = [this](const std::string& url) { FBlocked.push_back(url); };
        FView->OnNewWindow = [this](const std::string& url) { FWindows.push_back(url); };
        FView->AddServedFolder(FDir.path().toStdString());
    }
    std::string File(const std::string& name) { return FDir.filePath(QString::fromStdString(name)).toStdString(); }
    // Declared before FView, so it is destroyed after it and the files outlive the view that
    // serves them.
    QTemporaryDir FDir;
    std::unique_ptr<TWebView> FView;
    std::vector<std::string> FTraces, FBefore, FComplete, FBlocked, FWindows;
};

TEST_F(WebView, MoviePlaysAndReportsThroughExternalInterface) {
    WriteTraceMovie(File("a movie.swf"), "hello from the movie", "", 0x3366CC);
    ASSERT_TRUE(FView->Navigate(File("a movie.swf")));
    // The time limit covers the loading of the emulator as well as the movie, so it is longer than
    // the 30 seconds given to plain pages.
    ASSERT_TRUE(realx::WaitUntil([&] { return !FTraces.empty(); }, 90000)) << "no trace";
    EXPECT_EQ(FTraces.front(), "hello from the movie");
    ASSERT_FALSE(FBefore.empty());
    ASSERT_FALSE(FComplete.empty());
    EXPECT_EQ(FComplete.front().find(" !"), std::string::npos) << "the player page loaded: " << FComplete.front();
    EXPECT_TRUE(FBlocked.empty());
    EXPECT_EQ(FView->LocationURL(), File("a movie.swf"));  // the movie, not the page that plays it
    // The stage shows in the view: its colour fills the middle.
    std::unique_ptr<TDibBitmap> shot;
    // The trace can arrive before the stage is painted, so the picture is taken again until its
    // middle pixel matches. 0x3366CC means red 0xCC, green 0x66 and blue 0x33 here.
    EXPECT_TRUE(realx::WaitUntil(
        [&] {
            shot = FView->Snapshot();
            return shot &&
                shot->PixelColor(shot->Width() / 2, shot->Height() / 2) == 0x3366CC;  // both red in the low byte
        },
        10000))
        << (shot ? shot->PixelColor(shot->Width() / 2, shot->Height() / 2) : 0u);
    EXPECT_TRUE(realx::SaveShot(FView->grab().toImage(), "webview-movie.png"));
}

TEST_F(WebView, AMoviePlayedAloneStartsWithTheGivenParameters) {
    WriteVariableTraceMovie(File("vars.swf"), "hook");
    // The string is split at the ampersand: hook gets it's "quoted" and other gets 2. The value
    // holds both kinds of quote, so placing it in markup or script without escaping would not
    // deliver it whole. It is set before Navigate, which starts the movie.
    FView->MovieParameters = "hook=it's \"quoted\"&other=2";
    ASSERT_TRUE(FView->Navigate(File("vars.swf")));
    ASSERT_TRUE(realx::WaitUntil([&] { return !FTraces.empty(); }, 90000)) << "no trace";
    EXPECT_EQ(FTraces.front(), "it's \"quoted\"");
}

TEST_F(WebView, PageWithAnEmbeddedMovieAndNoNetwork) {
    WriteTraceMovie(File("m.swf"), "embedded");
    std::ofstream(File("page.html"))
        << "<!doctype html><html><head><meta charset=\"utf-8\"></head><body>"
           "<img src=\"http://127.0.0.1:9/x.png\">"
           "<embed src=\"m.swf\" width=\"200\" height=\"100\" type=\"application/x-shockwave-flash\">"
           "</body></html>";
    ASSERT_TRUE(FView->Navigate(File("page.html")));
    ASSERT_TRUE(realx::WaitUntil([&] { return !FTraces.empty(); }, 90000)) << "no trace";
    EXPECT_EQ(FTraces.front(), "embedded");
    EXPECT_TRUE(realx::WaitUntil([&] { return !FBlocked.empty(); }, 30000));
    EXPECT_EQ(FBlocked.front(), "http://127.0.0.1:9/x.png");
    ASSERT_FALSE(FBefore.empty());
    EXPECT_EQ(FView->LocalPathOf(QUrl(QString::fromStdString(FBefore.front()))), File("page.html"));
}

TEST_F(WebView, NavigationCanBeRefused) {
    std::ofstream(File("refused.html")) << "<html><body>no</body></html>";
    std::ofstream(File("ok.html")) << "<html><body>yes</body></html>";
    ASSERT_TRUE(FView->Navigate(File("ok.html")));
    ASSERT_TRUE(realx::WaitUntil([&] { return !FComplete.empty(); }, 30000));
    // Navigate returns true although the page will not load: the file exists and is served, and
    // the refusal comes from OnBeforeNavigate2, not from the return value.
    ASSERT_TRUE(FView->Navigate(File("refused.html")));
    // The second entry in FBefore is the refused address. The pause after it gives a page that was
    // let through time to replace ok.html.
    realx::WaitUntil([&] { return FBefore.size() >= 2; }, 10000);
    realx::Pause(500);
    EXPECT_EQ(FView->LocalPathOf(FView->url()), File("ok.html"));
    EXPECT_FALSE(FView->Navigate(File("missing.html")));
}

TEST_F(WebView, TheEmulatorComesFromTheDataFolderBesideTheProgram) {
    const std::string folder = TWebView::EmulatorFolder();
    EXPECT_EQ(folder, std::string(TOVAREL_BINARY_DIR) + "/share/tovarel/emulator");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(folder + "/ruffle.js")).isFile());
}

TEST_F(WebView, FilesOutsideTheServedFoldersAreRefused) {
    QTemporaryDir outside;
    const std::string secret = outside.filePath("secret.txt").toStdString();
    std::ofstream(secret) << "private";
    std::ofstream(outside.filePath("other.html").toStdString()) << "<html><body>other</body></html>";
    // The link lies in the served folder but its target does not, so a check of the path alone
    // would let it pass; IsServed must go by the target.
    ASSERT_TRUE(QFile::link(QString::fromStdString(secret), FDir.filePath("link.txt")));
    std::ofstream(File("inside.txt")) << "public";
    // The page asks for a file of its own folder, one elsewhere on the disk and a link that leads out.
    // Up to the root of the served files, then down into the other folder.
    QString up = ".";
    // One "/.." is added per part of the served folder's path. With /tmp/a served and /tmp/b
    // outside, two parts give "./../.." and then "./../../tmp/b".
    for (int i = FDir.path().split('/', Qt::SkipEmptyParts).size(); i > 0; --i) up += "/..";
    up += outside.path();
    // The page runs its three fetches in a chain, each started once the one before has been
    // traced. That fixes the order of FTraces as inside, outside, link, which the indexed checks
    // below need.
    std::ofstream(File("page.html"))
        << "<!doctype html><html><head><meta charset=\"utf-8\"></head><body><script>"
           "const get=(n,u)=>fetch(u).then(r=>r.text().then(t=>trace(n+' '+r.status+' '+t)));"
           "get('inside','inside.txt').then(()=>get('outside','"
        << up.toStdString()
        << "/secret.txt'))"
           ".then(()=>get('link','link.txt'));</script></body></html>";
    EXPECT_FALSE(FView->Navigate(outside.filePath("other.html").toStdString()));
    EXPECT_FALSE(FView->IsServed(secret));
    EXPECT_FALSE(FView->IsServed(File("link.txt")));
    EXPECT_TRUE(FView->IsServed(File("inside.txt")));
    ASSERT_TRUE(FView->Navigate(File("page.html")));
    ASSERT_TRUE(realx::WaitUntil([&] { return FTraces.size() >= 3; }, 30000)) << FTraces.size();
    EXPECT_EQ(FTraces[0], "inside 200 public");
    EXPECT_EQ(FTraces[1].rfind("outside 404", 0), 0u) << FTraces[1];
    EXPECT_EQ(FTraces[2].rfind("link 404", 0), 0u) << FTraces[2];
    EXPECT_TRUE(realx::WaitUntil([&] { return FBlocked.size() >= 2; }, 30000));
    EXPECT_NE(std::find(FBlocked.begin(), FBlocked.end(), secret), FBlocked.end());
    for (const std::string& t : FTraces) EXPECT_EQ(t.find("private"), std::string::npos) << t;
}

TEST_F(WebView, ANewWindowRequestIsReportedWithItsAddress) {
    WriteTraceMovie(File("credit.swf"), "opening", "http://example.invalid/credit.html");
    ASSERT_TRUE(FView->Navigate(File("credit.swf")));
    ASSERT_TRUE(realx::WaitUntil([&] { return !FWindows.empty(); }, 90000)) << "no new window request";
    EXPECT_EQ(FWindows.front(), "http://example.invalid/credit.html");
    // A doubled report would arrive within this pause and make the count 2.
    realx::Pause(300);
    EXPECT_EQ(FWindows.size(), 1u);
    EXPECT_EQ(FView->LocationURL(), File("credit.swf"));  // the view itself stays on the movie
}

TEST_F(WebView, ASnapshotHoldsWhatTheViewShows) {
    std::ofstream(File("red.html")) << "<html><body style=\"margin:0;background:#ff0000\"></body></html>";
    ASSERT_TRUE(FView->Navigate(File("red.html")));
    ASSERT_TRUE(realx::WaitUntil([&] { return !FComplete.empty(); }, 30000));
    std::unique_ptr<TDibBitmap> shot;
    // The first frame may come a little after the load.
    ASSERT_TRUE(realx::WaitUntil(
        [&] {
            shot = FView->Snapshot();
            return shot && shot->PixelColor(shot->Width() / 2, shot->Height() / 2) == 0x0000FF;
        },
        10000))
        << (shot ? shot->PixelColor(shot->Width() / 2, shot->Height() / 2) : 0u);
    EXPECT_EQ(shot->Width(), FView->width());
    EXPECT_EQ(shot->Height(), FView->height());
    EXPECT_EQ(shot->BitCount(), 24);
}

TEST_F(WebView, TheEmulatorIsLoadedOnceAndEachLaterMovieOnlyStartsInIt) {
    WriteTraceMovie(File("first.swf"), "first", "", 0x3366CC);
    WriteTraceMovie(File("second.swf"), "second", "", 0xCC6633);
    std::ofstream(File("other.html")) << "<!doctype html><html><body>other</body></html>";
    std::vector<std::string> started;
    FView->OnMovieStarted = [&](const std::string& movie) { started.push_back(movie); };
    // PreparePlayer loads the emulator with an empty movie ahead of the first real one; that movie
    // must show neither in started nor in LocationURL.
    FView->PreparePlayer();
    ASSERT_TRUE(realx::WaitUntil([&] { return FView->PlayerReady(); }, 90000)) << "the emulator did not load";
    EXPECT_TRUE(started.empty()) << "the empty movie that loads the emulator counts as no movie";
    EXPECT_EQ(FView->LocationURL(), "");

    ASSERT_TRUE(FView->Navigate(File("first.swf")));
    EXPECT_EQ(FView->LocationURL(), File("first.swf"));
    ASSERT_TRUE(realx::WaitUntil([&] { return !started.empty(); }, 30000)) << "no start reported";
    EXPECT_EQ(started, std::vector<std::string>{File("first.swf")});
    // The started movie's stage is in the view.
    std::unique_ptr<TDibBitmap> shot;
    EXPECT_TRUE(realx::WaitUntil(
        [&] {
            shot = FView->Snapshot();
            return shot && shot->PixelColor(shot->Width() / 2, shot->Height() / 2) == 0x3366CCu;
        },
        10000));

    // Other pages come and go; the player page stays loaded and its movie stops.
    ASSERT_TRUE(FView->Navigate(File("other.html")));
    EXPECT_TRUE(realx::WaitUntil([&] { return FView->LocationURL() == File("other.html"); }, 10000));
    FView->ShowBlank();
    // Drops what the first movie traced, so the exact comparison with {"second"} also shows that
    // the first one did not start again.
    FTraces.clear();
    ASSERT_TRUE(FView->Navigate(File("second.swf")));
    ASSERT_TRUE(realx::WaitUntil([&] { return started.size() == 2; }, 30000));
    EXPECT_EQ(started.back(), File("second.swf"));
    EXPECT_TRUE(realx::WaitUntil([&] { return !FTraces.empty(); }, 10000));
    EXPECT_EQ(FTraces, std::vector<std::string>{"second"});
    EXPECT_EQ(FView->LocationURL(), File("second.swf"));
    EXPECT_EQ(FView->PlayerLoads(), 1);
    EXPECT_TRUE(realx::SaveShot(FView->grab().toImage(), "webview-second-movie.png"));
}

TEST_F(WebView, AMovieAskedForBeforeTheEmulatorIsReadyStillStarts) {
    WriteTraceMovie(File("early.swf"), "early");
    std::vector<std::string> started;
    FView->OnMovieStarted = [&](const std::string& movie) { started.push_back(movie); };
    FView->PreparePlayer();
    // There is no wait for PlayerReady between the two calls, so the request has to be kept until
    // the emulator has loaded. started must then hold early.swf once, without the empty movie used
    // for loading.
    ASSERT_TRUE(FView->Navigate(File("early.swf")));
    ASSERT_TRUE(realx::WaitUntil([&] { return !started.empty(); }, 90000));
    EXPECT_EQ(started, std::vector<std::string>{File("early.swf")});
    EXPECT_TRUE(FView->PlayerReady());
}

// The colour in the middle of the movie the view shows (0 when there is none).
uint32_t MiddleColour(TWebView& view) {
    std::unique_ptr<TDibBitmap> shot = view.Snapshot();
    // In a 240 by 140 snapshot this is pixel 120, 70. The movies use colours other than black, so
    // 0 can't be taken for a match.
    return shot ? shot->PixelColor(shot->Width() / 2, shot->Height() / 2) : 0;
}

TEST_F(WebView, AMovieExpectedBeginsBeforeItsFileIsWrittenAndStartsWhenShown) {
    WriteTraceMovie(File("first.swf"), "first", "", 0x3366CC);
    std::vector<std::string> started;
    FView->OnMovieStarted = [&](const std::string& movie) { started.push_back(movie); };
    FView->PreparePlayer();
    ASSERT_TRUE(realx::WaitUntil([&] { return FView->PlayerReady(); }, 90000)) << "the emulator did not load";
    ASSERT_TRUE(FView->Navigate(File("first.swf")));
    ASSERT_TRUE(realx::WaitUntil([&] { return !started.empty(); }, 30000));

    // The movie of the same name from before is not read while the new one is made; the movie in
    // sight plays on.
    WriteTraceMovie(File("second.swf"), "old", "", 0x999999);
    // With a movie in sight, the call must leave the picture alone. The file of that name is an
    // old one with a grey 0x999999 stage, so reading it too early would show in the colour.
    FView->ExpectMovie(File("second.swf"));
    EXPECT_EQ(FView->ExpectedMovie(), File("second.swf"));
    realx::Pause(1000);
    EXPECT_EQ(MiddleColour(*FView), 0x3366CCu);
    EXPECT_EQ(FView->LocationURL(), File("first.swf"));

    // The view goes blank while the movie is written (the first one stops) and the emulator begins
    // on the one expected, whose file waits.
    FView->ShowBlank();
    FView->ExpectMovie(File("second.swf"));
    EXPECT_EQ(FView->ExpectedMovie(), File("second.swf"));
    // Time for the emulator to pick up the old file if it did not wait: afterwards neither started
    // nor FTraces may have grown.
    realx::Pause(1500);
    EXPECT_EQ(started, std::vector<std::string>{File("first.swf")});
    EXPECT_EQ(FTraces, std::vector<std::string>{"first"});
    // The new file must be complete before Navigate, which is what lets the waiting emulator go on
    // to it.
    WriteTraceMovie(File("second.swf"), "second", "", 0xCC6633);
    FTraces.clear();
    ASSERT_TRUE(FView->Navigate(File("second.swf")));
    EXPECT_EQ(FView->ExpectedMovie(), "");
    ASSERT_TRUE(realx::WaitUntil([&] { return started.size() == 2; }, 30000)) << "the movie expected did not start";
    EXPECT_EQ(started.back(), File("second.swf"));
    EXPECT_TRUE(realx::WaitUntil([&] { return !FTraces.empty(); }, 10000));
    EXPECT_EQ(FTraces, std::vector<std::string>{"second"});
    EXPECT_TRUE(realx::WaitUntil([&] { return MiddleColour(*FView) == 0xCC6633u; }, 10000));
    EXPECT_EQ(FView->LocationURL(), File("second.swf"));
    EXPECT_EQ(FView->PlayerLoads(), 1);
}

TEST_F(WebView, AMovieExpectedAndDroppedNeverPlays) {
    WriteTraceMovie(File("first.swf"), "first", "", 0x3366CC);
    WriteTraceMovie(File("other.swf"), "other", "", 0x33CC66);
    std::vector<std::string> started;
    FView->OnMovieStarted = [&](const std::string& movie) { started.push_back(movie); };
    FView->PreparePlayer();
    ASSERT_TRUE(realx::WaitUntil([&] { return FView->PlayerReady(); }, 90000)) << "the emulator did not load";
    const struct {
        const char* name;
        // It returns void, which is what lets ASSERT_TRUE stand inside a row: on failure it
        // returns from the lambda only, and the loop goes on.
        std::function<void()> drop;
        // The movie that plays after it (shown after the drop when it did not show it).
        std::string next;
        bool shownByDrop;
        uint32_t colour;
    } rows[] = {
        {"forgotten", [&] { FView->ForgetExpectedMovie(); }, "first.swf", false, 0x3366CC},
        {"another movie shown", [&] { ASSERT_TRUE(FView->Navigate(File("other.swf"))); }, "other.swf", true, 0x33CC66},
    };
    // The rows share one view. The first ends with first.swf in sight and the second starts by
    // showing first.swf again, so this also needs a repeated movie to report a new start.
    for (const auto& row : rows) {
        started.clear();
        ASSERT_TRUE(FView->Navigate(File("first.swf"))) << row.name;
        ASSERT_TRUE(realx::WaitUntil([&] { return !started.empty(); }, 30000)) << row.name;
        // A build that stopped while the view was blank: the movie's old file stays, unplayed.
        WriteTraceMovie(File("stopped.swf"), "stopped", "", 0x999999);
        FView->ShowBlank();
        FView->ExpectMovie(File("stopped.swf"));
        realx::Pause(800);
        FTraces.clear();
        row.drop();
        EXPECT_EQ(FView->ExpectedMovie(), "") << row.name;
        realx::Pause(1500);
        // The next movie shown is the one that plays.
        if (!row.shownByDrop) {
            ASSERT_TRUE(FView->Navigate(File(row.next))) << row.name;
        }
        EXPECT_TRUE(realx::WaitUntil([&] { return started.size() == 2; }, 30000)) << row.name;
        // Two starts have been seen; the pause leaves room for a third, which would break the
        // exact comparison that follows.
        realx::Pause(500);
        EXPECT_EQ(started, (std::vector<std::string>{File("first.swf"), File(row.next)})) << row.name;
        EXPECT_EQ(std::count(FTraces.begin(), FTraces.end(), "stopped"), 0) << row.name;
        EXPECT_TRUE(realx::WaitUntil([&] { return MiddleColour(*FView) == row.colour; }, 10000)) << row.name;
    }
}

}  // namespace
