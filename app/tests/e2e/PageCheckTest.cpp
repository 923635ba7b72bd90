// "Check in browser" after a movie was made in the window: the page, its movie and its pictures come
// from the program's loopback server (the one the browser view plays from), and nothing outside the
// output folder does.
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/tests/AppTestSupport.h"
#include "base/core/MessageBoxes.h"
#include "platform/web/BrowserLaunch.h"
#include "platform/web/LocalServer.h"
#include "platform/web/WebView.h"
#include "platform/web/tests/RawHttp.h"

#include <unistd.h>

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// Stands in for the desktop's browser where one could start: it only takes the address.
class TAddressTaker : public IBrowserLaunch {
public:
    std::vector<std::string> Started;
    bool RunningAsRoot() override { return false; }
    std::string DefaultBrowser() override { return "chromium.desktop"; }
    bool Start(const std::string& address) override {
        Started.push_back(address);
        return true;
    }
};

std::string ReadServedFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PageCheck, TheCheckedPageAndItsMovieComeFromTheLoopbackServerAndNothingElse) {
    NEED_DISPLAY();
    StorePicturesBesideTheMovie();
    const std::string pictures = PictureFolder("check", 2);
    const std::string out = (Home() / "out").string() + "/";
    fs::create_directories(out);
    std::ofstream(Home() / "secret.txt") << "private";
    TRunning run({pictures});
    ASSERT_TRUE(run.started);
    TNeoTov& w = run.window();
    ASSERT_TRUE(WaitForListIdle(w.Photos().FolderList()));
    run.Click("BtAddAll");
    QTest::keyClick(&w, Qt::Key_3, Qt::ControlModifier);
    QApplication::processEvents();
    run.SetText("EdOutFolder", out);
    run.SetText("EdSWFFile", "Trip");
    run.Click("BtFlash");
    ASSERT_TRUE(run.boxes.Shown.empty()) << run.boxes.Shown.front().Text;
    ASSERT_TRUE(fs::is_regular_file(out + "Trip.html"));

    // Run as root (as the test machine does), no browser starts: the message says why and gives
    // the address. Otherwise the address goes to the browser.
    std::string address;
    const bool root = geteuid() == 0;
    std::optional<TServiceOverride<IBrowserLaunch, TAddressTaker>> taker;
    if (!root) taker.emplace(BrowserLaunchService(), std::make_unique<TAddressTaker>());
    run.Click("BtCheckWWW");
    if (root) {
        ASSERT_EQ(run.boxes.Shown.size(), 1u);
        const std::string text = run.boxes.Shown[0].Text;
        EXPECT_NE(text.find("root"), std::string::npos) << text;
        address = text.substr(text.rfind('\r') + 1);
        EXPECT_EQ(text, BrowserOpenProblem(TBrowserOpen::AsRoot, address));
    } else {
        EXPECT_TRUE(run.boxes.Shown.empty());
        ASSERT_EQ((*taker)->Started.size(), 1u);
        address = (*taker)->Started[0];
    }
    const QUrl page(QString::fromStdString(address));
    ASSERT_EQ(page.scheme(), "http") << address;
    EXPECT_EQ(page.host(), "127.0.0.1");
    ASSERT_TRUE(page.path().endsWith("/Trip.html")) << address;
    // One server for the check and the browser view.
    EXPECT_EQ(page.port(), TLocalServer::Instance().Port());
    TWebView* view = w.Publish().MovieBrowser();
    ASSERT_NE(view, nullptr);
    // The view plays the new movie through its own site there.
    EXPECT_TRUE(WaitUntil([&] { return view->url().port() == page.port(); }, 60000))
        << view->url().toString().toStdString();
    EXPECT_NE(view->url().path(), page.path());

    const TRawReply html = RawGet(page);
    EXPECT_EQ(html.Status, 200);
    EXPECT_TRUE(html.Body.contains("src=\"Trip.swf\"")) << html.Body.left(400).toStdString();
    EXPECT_TRUE(html.Body.contains("player/tovarel-page.js"));
    const TRawReply movie = RawGet(page.resolved(QUrl("Trip.swf")));
    EXPECT_EQ(movie.Status, 200);
    EXPECT_EQ(movie.Body.toStdString(), ReadServedFile(out + "Trip.swf"));
    EXPECT_TRUE(movie.Head.contains("application/x-shockwave-flash"));
    const std::string photo = fs::directory_iterator(out + "photo")->path().filename().string();
    EXPECT_EQ(RawGet(page.resolved(QUrl("photo/" + QString::fromStdString(photo)))).Status, 200);
    EXPECT_EQ(RawGet(page.resolved(QUrl("player/tovarel-page.js"))).Status, 200);

    // Outside the output folder: refused, whatever the way.
    const QByteArray prefix = page.path(QUrl::FullyEncoded).chopped(QByteArray("Trip.html").size()).toUtf8();
    const quint16 port = quint16(page.port());
    for (const QByteArray& target :
         {prefix + "../secret.txt", prefix + "%2e%2e/secret.txt", prefix + "photo/../../secret.txt",
          prefix + QByteArray::fromStdString(pictures), prefix + "photo/"}) {
        const TRawReply refused = RawHttp(port, "GET", target);
        EXPECT_TRUE(refused.Status == 403 || refused.Status == 404) << target.toStdString() << " " << refused.Status;
        EXPECT_FALSE(refused.Body.contains("private")) << target.toStdString();
    }
    EXPECT_EQ(RawHttp(port, "POST", prefix + "Trip.html").Status, 405);
}

}  // namespace
