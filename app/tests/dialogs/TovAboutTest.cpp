// The about box: its texts, and which clicks close it or open the product site.
#include <QDir>
#include <gtest/gtest.h>

#include "app/TovAbout.h"
#include "base/core/DateTime.h"
#include "base/core/Messages.h"
#include "controls/qt/ControlToolkit.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/NeoBlue.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/ShadowLabel.h"

namespace {

// Replaces the global link opener with one that records addresses, so no browser starts. English
// is set because the expected texts are English.
class AboutBox : public ::testing::Test {
protected:
    void SetUp() override {
        SetUILanguage(1);
        saved = HyperlinkOpener;
        HyperlinkOpener = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }
    // The recording opener holds a pointer to this fixture, so it must be gone before the fixture
    // is destroyed.
    void TearDown() override { HyperlinkOpener = saved; }
    std::function<bool(const std::string&)> saved;
    std::vector<std::string> opened;
};

TEST_F(AboutBox, ShowsTheVersionTheYearAndTheProductSite) {
    TForm main(nullptr);
    main.SetBounds(100, 100, 800, 600);
    TControlToolkit toolkit;
    TNeoBlue skins(nullptr);
    TTovAbout about(nullptr, nullptr, &skins);
    about.ShowAbout(&main);
    TVersion own;
    // The program's version goes through ParseVersion first, since the label shows the parsed
    // form.
    ParseVersion(ProgramVersionText(), own);
    EXPECT_EQ(about.LBVersion->Caption(), own.Text);
    const std::string year = std::to_string(DecodeDateTime(Now()).Year);
    EXPECT_EQ(about.LBCredit->Caption(), AboutCreditText(DecodeDateTime(Now()).Year));
    // The year must be the last four characters of the credit line.
    EXPECT_EQ(about.LBCredit->Caption().substr(about.LBCredit->Caption().size() - 4), year);
    EXPECT_EQ(about.LBRawLib->Caption(), GetMessageText(1));
    EXPECT_EQ(about.LBAppl->Caption(), "Tovarel");
    EXPECT_EQ(about.BtSupport->ShownCaption(), "Support");
    EXPECT_EQ(about.MtTovIcon->Hint(), "Go to product page");

    about.Show();
    QDir().mkpath(TOVAREL_BINARY_DIR "/screenshots");
    about.Widget()->grab().save(TOVAREL_BINARY_DIR "/screenshots/about-box.png");
}

TEST_F(AboutBox, ClicksCloseOrOpenTheSite) {
    TTovAbout about(nullptr);
    about.ShowAbout(nullptr);
    int support = 0;
    about.OnSupport = [&](TObject*) { ++support; };
    about.Show();
    for (TControl* c :
         std::initializer_list<TControl*>{about.PnlAbout, about.LBAppl, about.LBCredit, about.LBVersion, about.BtOK}) {
        // The click before has hidden the box, so it is shown again for each control.
        about.Show();
        // The handler is called directly with the control as its sender, without a mouse event.
        c->OnClick(c);
        EXPECT_FALSE(about.Visible()) << c->Name();
    }
    EXPECT_TRUE(opened.empty());
    about.Show();
    about.MtTovIcon->OnClick(about.MtTovIcon);
    about.LBRawLib->OnClick(about.LBRawLib);
    // Both controls open the address held in message 1, the same text LBRawLib shows. The closing
    // clicks before them opened nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{GetMessageText(1), GetMessageText(1)}));
    about.BtSupport->OnClick(about.BtSupport);
    EXPECT_EQ(support, 1);

    about.Show();
    bool handled = false;
    // Escape must be reported as handled, besides hiding the box.
    about.OnShortCut(&about, VK_ESCAPE, {}, handled);
    EXPECT_TRUE(handled);
    EXPECT_FALSE(about.Visible());
}

}  // namespace
