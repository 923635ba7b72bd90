// The Flash Player check plays a sample movie in the browser view; its answers set the flag.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

#include "app/TovFlashTest.h"
#include "app/core/IniTov.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "controls/qt/ShadowLabel.h"
#include "controls/qt/ControlToolkit.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/NeoBlue.h"
#include "controls/qt/ShadowLabel.h"
#include "platform/vcl/tests/xvfb/RealX.h"
#include "platform/web/WebView.h"
#include "swf/FlashMovie.h"

namespace {

// A movie that reports through ExternalInterface.call("trace", text) on its first frame.
void WriteSampleMovie(const std::string& path, const std::string& text) {
    TFlashMovie m(0, 0, 320, 240, 12, true);
    // ExternalInterface came with Flash Player 8, so the movie has to declare that version.
    m.SetVersion(8);
    m.BackgroundColor().SetRGB(0x3366CC);
    TFlashActionScript& s = m.FrameActions();
    // Flash actions work on a stack, so the arguments go on in reverse: the text, then "trace",
    // then the count 2. "flash" on top is the name the lookup starts from.
    s.PushValue(text);
    s.Push({std::string("trace"), int64_t(2), std::string("flash")});
    // Replaces the name "flash" by its object; the two GetMember steps then walk on to
    // flash.external.ExternalInterface.
    s.GetVariable();
    s.PushValue(std::string("external"));
    s.GetMember();
    s.PushValue(std::string("ExternalInterface"));
    s.GetMember();
    s.PushValue(std::string("call"));
    // Takes the method name, the object, the count and the two arguments off the stack, which
    // makes call("trace", text). Its result is left there, and Pop removes it.
    s.CallMethod();
    s.Pop();
    s.Stop();
    // ShowFrame ends the frame in the SWF format, so the actions have to be in place before it.
    m.ShowFrame();
    m.MakeStream();
    m.SaveToFile(path);
}

// Each test gets an empty program folder, removed with the fixture, and settings of its own. The
// page exists only after MakeTestPage, which the missing page test relies on.
class FlashCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests compare English texts, so the language is fixed.
        SetUILanguage(1);
        // QTemporaryDir gives its path without a final slash, and the paths below are joined by
        // plain concatenation.
        program = dir.path().toStdString() + "/";
    }
    void MakeTestPage() {
        QDir().mkpath(QString::fromStdString(program + "flashtest"));
        WriteSampleMovie(program + "flashtest/sample.swf", "sample plays");
        // The stream is a temporary: the page is flushed and closed at the end of this statement,
        // before any browser reads it. The movie's address is relative, so both files must share a
        // folder.
        std::ofstream(program + "flashtest/index.html")
            << "<!doctype html><html><head><meta charset=\"utf-8\"></head>"
               "<body "
               "style=\"margin:0;height:100vh;display:flex;align-items:center;justify-content:center;background:#000\">"
               "<embed src=\"sample.swf\" width=\"320\" height=\"240\" type=\"application/x-shockwave-flash\">"
               "</body></html>";
    }
    QTemporaryDir dir;
    std::string program;
    TIniTov settings;
};

TEST_F(FlashCheck, TheSampleMoviePlaysInTheBrowserView) {
    MakeTestPage();
    TControlToolkit toolkit;
    TNeoBlue skins(nullptr);
    TTovFlashTest form(nullptr, settings, program, &skins);
    std::vector<std::string> traces;
    // Set before the page is opened, so that the report from the first frame is not missed.
    form.WWWSample->OnMovieTrace = [&](const std::string& t) { traces.push_back(t); };
    form.Show();
    ASSERT_TRUE(form.ShowTestPage());
    // The wait ends with the first report; the long limit is used up only when the movie does not
    // play.
    ASSERT_TRUE(realx::WaitUntil([&] { return !traces.empty(); }, 90000)) << "the sample did not play";
    EXPECT_EQ(traces.front(), "sample plays");
    EXPECT_EQ(form.WWWSample->LocationURL().find("index.html") != std::string::npos, true)
        << form.WWWSample->LocationURL();
    realx::Pause(1500);  // a few frames drawn
    EXPECT_TRUE(realx::SaveShot(form.Widget()->grab().toImage(), "flash-player-check.png"));
    EXPECT_EQ(form.BLLabel3->Caption(), "Is the flash movie shown properly ? ");
}

TEST_F(FlashCheck, AMissingTestPageIsNotOpened) {
    TTovFlashTest form(nullptr, settings, program);
    EXPECT_FALSE(form.ShowTestPage());
}

// Answers the question both ways on two forms sharing one settings object. Yes comes first, so the
// flag is true when No has to clear it.
TEST_F(FlashCheck, YesAndNoSetTheFlagAndNoExplainsWithoutOpeningAnyPage) {
    TRecordingMessageBoxes boxes;
    TMessageBoxesScope scope(&boxes);
    std::vector<std::string> opened;
    // The opener is global and the replacement refers to a local vector, so the saved one is put
    // back before the test ends.
    const auto savedOpener = HyperlinkOpener;
    HyperlinkOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    {
        TTovFlashTest form(nullptr, settings, program);
        form.BlOKClick(nullptr);
        EXPECT_TRUE(settings.FlashPlugInOK);
        EXPECT_TRUE(boxes.Shown.empty());
    }
    {
        TTovFlashTest form(nullptr, settings, program);
        EXPECT_FALSE(form.LBGetFlash->Visible());
        form.BLNoClick(nullptr);
        EXPECT_FALSE(settings.FlashPlugInOK);
    }
    HyperlinkOpener = savedOpener;
    // The recorder covers both forms; it was empty after Yes, so this one box belongs to No.
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_FALSE(boxes.Shown[0].Confirmation);
    EXPECT_EQ(boxes.Shown[0].Text, PlayerIsBuiltInText());
    EXPECT_NE(boxes.Shown[0].Text.find("built-in player"), std::string::npos);
    // The player is built in: no download page is opened.
    EXPECT_TRUE(opened.empty());
}

}  // namespace
