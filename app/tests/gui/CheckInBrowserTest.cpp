// "Check in browser" on the movie page: the made page goes to the browser by its address on the
// program's loopback server, and where no browser can come the user is told why, with the address.
#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/PublishPage.h"
#include "app/tests/AppTestSupport.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "platform/vcl/Menus.h"
#include "platform/web/BrowserLaunch.h"
#include "platform/web/LocalServer.h"
#include "platform/web/tests/RawHttp.h"

using namespace apptest;
namespace fs = std::filesystem;

namespace {

// Runs the check button and the help menu items of a started program with a fake launcher in place
// of the real one, so no browser starts. The fixture's set-up puts a small Gallery.html in an
// output folder and types that folder and the movie name into the window's edits. Each test then
// swaps in a fake, clicks, and compares two records: the pages the fake was asked to start, and
// the message boxes shown. The fake must be in place before the click whose launch it is to
// record.
class TFakeBrowserLaunch : public IBrowserLaunch {
public:
    bool Root = false, StartWorks = true;
    std::string Browser = "chromium.desktop";
    std::vector<std::string> Started;
    bool RunningAsRoot() override { return Root; }
    std::string DefaultBrowser() override { return Browser; }
    bool Start(const std::string& page) override {
        // Recorded before the result is returned, so a start that fails still counts as one
        // request.
        Started.push_back(page);
        return StartWorks;
    }
};

struct TLanguage {
    // The old language is read in the initialiser, before the body changes it; the destructor puts
    // it back even when an ASSERT leaves the test early.
    explicit TLanguage(int language) : previous(UILanguage()) { SetUILanguage(language); }
    ~TLanguage() { SetUILanguage(previous); }
    int previous;
};

class CheckInBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        FProgram = std::make_unique<TTovProgram>(std::vector<std::string>{});
        ASSERT_TRUE(FProgram->Start());
        FScope.emplace(&FBoxes);
        // The closing slash is needed: file names are appended directly, as in FOut +
        // "Gallery.html".
        FOut = (Home() / "out").string() + "/";
        fs::create_directories(FOut);
        // The temporary stream closes at the end of this statement, so the page is complete on
        // disk before any click.
        std::ofstream(FOut + "Gallery.html") << "<html></html>";
        auto* folder = FProgram->MainWindow()->findChild<QLineEdit*>("EdOutFolder");
        auto* name = FProgram->MainWindow()->findChild<QLineEdit*>("EdSWFFile");
        ASSERT_TRUE(folder && name);
        folder->setText(QString::fromStdString(FOut));
        // The edit holds the movie's name, while the page looked for has the same stem:
        // Gallery.swf leads to Gallery.html.
        name->setText("Gallery.swf");
    }
    void TearDown() override {
        // The scope ends before the program is destroyed, the reverse of the order in SetUp.
        FScope.reset();
        FProgram.reset();
    }
    void Check() { FProgram->MainWindow()->Publish().BtCheckWWWClick(nullptr); }
    // The page's address on the output folder's site.
    std::string Address() const {
        return TLocalServer::Instance().FolderFileAddress(FOut, FOut + "Gallery.html").toString().toStdString();
    }

    std::unique_ptr<TTovProgram> FProgram;
    TRecordingMessageBoxes FBoxes;
    // Holds a pointer to FBoxes, so it is declared after it and destroyed before it; optional lets
    // TearDown end it earlier still.
    std::optional<TMessageBoxesScope> FScope;
    std::string FOut;
};

TEST_F(CheckInBrowserTest, APageThatNoBrowserCanShowIsExplainedInAMessageBox) {
    // "started" tells whether Start is reached at all. Root and a missing browser are settled
    // before it, so nothing is recorded; a handler that fails is known only after the attempt, so
    // one page is.
    const struct {
        const char* name;
        bool root;
        std::string browser;
        bool startWorks;
        TBrowserOpen result;
        bool started;
    } rows[] = {
        {"a user with a browser", false, "chromium.desktop", true, TBrowserOpen::Opened, true},
        {"root", true, "chromium.desktop", true, TBrowserOpen::AsRoot, false},
        {"no browser", false, "", true, TBrowserOpen::NoBrowser, false},
        {"the handler does not start", false, "firefox-esr.desktop", false, TBrowserOpen::NotStarted, true},
    };
    for (const int language : {0, 1}) {
        TLanguage lang(language);
        for (const auto& r : rows) {
            TServiceOverride<IBrowserLaunch, TFakeBrowserLaunch> launch(BrowserLaunchService(),
                                                                        std::make_unique<TFakeBrowserLaunch>());
            launch->Root = r.root;
            launch->Browser = r.browser;
            launch->StartWorks = r.startWorks;
            // The fake is new for each row but FBoxes lives as long as the test, so without this
            // the second failing row would find two messages instead of one.
            FBoxes.Shown.clear();
            Check();
            EXPECT_EQ(launch->Started.size(), r.started ? 1u : 0u) << r.name;
            if (r.started) {
                EXPECT_EQ(launch->Started.front(), Address()) << r.name;
            }
            if (r.result == TBrowserOpen::Opened) {
                EXPECT_TRUE(FBoxes.Shown.empty()) << r.name;
                continue;
            }
            ASSERT_EQ(FBoxes.Shown.size(), 1u) << r.name;
            EXPECT_FALSE(FBoxes.Shown[0].Confirmation);
            // The expected text is built while the row's language is still set, so both passes
            // compare like with like.
            EXPECT_EQ(FBoxes.Shown[0].Text, BrowserOpenProblem(r.result, Address())) << r.name;
        }
    }
}

TEST_F(CheckInBrowserTest, TheBrowserGetsThePageFromTheLoopbackServer) {
    TServiceOverride<IBrowserLaunch, TFakeBrowserLaunch> launch(BrowserLaunchService(),
                                                                std::make_unique<TFakeBrowserLaunch>());
    Check();
    ASSERT_EQ(launch->Started.size(), 1u);
    const QUrl address(QString::fromStdString(launch->Started[0]));
    EXPECT_EQ(address.scheme(), "http");
    EXPECT_EQ(address.host(), "127.0.0.1");
    EXPECT_TRUE(address.path().endsWith("/Gallery.html"));
    // A real request to the server: the body must be the very bytes that SetUp wrote.
    const TRawReply page = RawGet(address);
    EXPECT_EQ(page.Status, 200);
    EXPECT_EQ(page.Body, "<html></html>");
    // Another check of the same folder gives the same address.
    Check();
    ASSERT_EQ(launch->Started.size(), 2u);
    EXPECT_EQ(launch->Started[1], launch->Started[0]);
}

TEST_F(CheckInBrowserTest, TheReasonsNameThePageAndAreInTheWindowsLanguage) {
    const std::string page = Address();
    for (const TBrowserOpen result : {TBrowserOpen::AsRoot, TBrowserOpen::NoBrowser, TBrowserOpen::NotStarted}) {
        std::string japanese, english;
        {
            // Each language has its own block, so the first is restored before the second is set.
            TLanguage lang(0);
            japanese = BrowserOpenProblem(result, page);
        }
        {
            TLanguage lang(1);
            english = BrowserOpenProblem(result, page);
        }
        EXPECT_NE(japanese.find(page), std::string::npos);
        // The address is part of the text, so it must itself be plain ASCII for the letter check
        // below to pass.
        EXPECT_NE(english.find(page), std::string::npos);
        EXPECT_NE(japanese, english);
        // The English text has no Japanese letters; the Japanese one has.
        EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) { return (c & 0x80) == 0; })) << english;
        // In UTF-8 each byte of a non-ASCII character has its top bit set, so one such byte is
        // enough.
        EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(), [](char c) { return (c & 0x80) != 0; }));
    }
    EXPECT_NE(BrowserOpenProblem(TBrowserOpen::AsRoot, page).find("root"), std::string::npos);
    EXPECT_EQ(BrowserOpenProblem(TBrowserOpen::Opened, page), "");
    // A page that was never made still gets message 46, and no browser is asked.
    TServiceOverride<IBrowserLaunch, TFakeBrowserLaunch> launch(BrowserLaunchService(),
                                                                std::make_unique<TFakeBrowserLaunch>());
    // The fake still offers a working browser, so an empty Started shows that the missing page
    // alone stopped the click.
    fs::remove(FOut + "Gallery.html");
    Check();
    ASSERT_EQ(FBoxes.Shown.size(), 1u);
    EXPECT_EQ(FBoxes.Shown[0].Text, MessageTextWith(46, FOut + "Gallery.html"));
    EXPECT_TRUE(launch->Started.empty());
}

TEST_F(CheckInBrowserTest, HelpThatNoBrowserCanShowIsExplainedAsCheckInBrowserDoes) {
    TNeoTov& w = *FProgram->MainWindow();
    const std::string help = w.Settings().Folders.HelpFolder;
    const struct {
        const char* entry;
        std::string page;
    } entries[] = {{"MnHelp", help + "1photo.html"}, {"MnHelpIndex", help + "index.html"}};
    for (const int language : {0, 1}) {
        TLanguage lang(language);
        for (const auto& e : entries) {
            for (const bool root : {true, false}) {
                SCOPED_TRACE(std::string(e.entry) + (root ? " as root" : " as a user"));
                TServiceOverride<IBrowserLaunch, TFakeBrowserLaunch> launch(BrowserLaunchService(),
                                                                            std::make_unique<TFakeBrowserLaunch>());
                launch->Root = root;
                FBoxes.Shown.clear();
                // MnHelp is expected to open 1photo.html with the pictures page set, so the page
                // is set anew for each click.
                w.SetPage(pgPhoto);
                auto* item = dynamic_cast<TMenuItem*>(w.FindComponent(e.entry));
                // Null covers both a missing component and one that is not a menu item.
                ASSERT_NE(item, nullptr);
                item->Click();
                if (root) {
                    EXPECT_TRUE(launch->Started.empty());
                    ASSERT_EQ(FBoxes.Shown.size(), 1u);
                    EXPECT_EQ(FBoxes.Shown[0].Text, BrowserOpenProblem(TBrowserOpen::AsRoot, e.page));
                } else {
                    // Help goes to the browser as its plain file path, not as an address on the
                    // loopback server.
                    EXPECT_EQ(launch->Started, std::vector<std::string>{e.page});
                    EXPECT_TRUE(FBoxes.Shown.empty());
                }
            }
        }
    }
    // Only pages and web addresses go to the browser.
    EXPECT_TRUE(OpensInBrowser("https://example.org/"));
    // The ending may be .HTM as well as .html, and in capitals.
    EXPECT_TRUE(OpensInBrowser("/help/INDEX.HTM"));
    EXPECT_FALSE(OpensInBrowser("/home/u/Documents/tovarel/SWF/"));
    EXPECT_FALSE(OpensInBrowser("/home/u/a.jpg"));
}

}  // namespace
