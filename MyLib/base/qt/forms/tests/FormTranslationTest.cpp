#include <gtest/gtest.h>
#include <type_traits>

#include "base/qt/forms/FormHelpers.h"
#include "base/qt/forms/FormTranslation.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// A skinned control with its own English texts.
class TBilingualButton : public TButton, public IBilingualControl {
public:
    using TButton::TButton;
};

template <class T>
T* Make(TForm& form, const std::string& name, const std::string& caption = "日本語") {
    auto* c = new T(&form);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>) c->SetCaption(caption);
    return c;
}

class Translation : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = std::make_unique<TForm>(nullptr);
        form_->SetName("TovPref");
        form_->SetCaption("設定");
        label_ = Make<TLabel>(*form_, "LbTitle");
        button_ = Make<TButton>(*form_, "BtOpen");
        check_ = Make<TCheckBox>(*form_, "CbShow");
        radio_ = Make<TRadioGroup>(*form_, "SlideEffect");
        radio_->SetItems({"なし", "フェード", "回転"});
        radio_->SetItemIndex(1);
        combo_ = Make<TComboBox>(*form_, "DLSlideInterval");
        combo_->Items().Assign({"1秒", "2秒", "3秒"});
        combo_->SetItemIndex(2);
        emptyCombo_ = Make<TComboBox>(*form_, "CmbEmpty");
        emptyCombo_->Items().Assign({"x"});
        bilingual_ = Make<TBilingualButton>(*form_, "BtSkin", "Own");
        menu_ = new TMainMenu(form_.get());
        menu_->SetName("MainMenu");
        file_ = new TMenuItem(form_.get());
        file_->SetName("MnFile");
        file_->SetCaption("ファイル(&F)");
        separator_ = new TMenuItem(form_.get());
        separator_->SetName("MnSep");
        separator_->SetCaption("-");
        menu_->Items().Add(file_);
        menu_->Items().Add(separator_);
    }
    std::unique_ptr<TForm> form_;
    TLabel* label_;
    TButton* button_;
    TCheckBox* check_;
    TRadioGroup* radio_;
    TComboBox* combo_;
    TComboBox* emptyCombo_;
    TBilingualButton* bilingual_;
    TMainMenu* menu_;
    TMenuItem *file_, *separator_;
};

std::vector<std::string> Items(TComboBox* c) { return c->Items().ToVector(); }

}  // namespace

TEST_F(Translation, SectionOfTheFormIsApplied) {
    std::vector<std::string> lines = {
        ">NeoTov",
        "NeoTov|Tovarel||",
        "LbTitle|Wrong form||",
        ">TovPref",
        "TovPref|Preference||",
        "",
        "LbTitle|Title|The title|",
        "BtOpen|Open|Open this folder|",
        "CbShow|Show",
        "BtSkin|Skin|skin hint|",
        "SlideEffect|Transition Effect|effect|None+Fade+Rotation",
        "DLSlideInterval|||1sec.+2sec.+3sec.+",
        "CmbEmpty|||",
        "MnFile|File(&F)||",
        "MnSep|Separator||",
        ">TovAbout",
        "BtOpen|Not this||",
        ">TovPref",
        "CbShow|Second section||",
    };
    ApplyLanguageList(&lines, form_.get());
    EXPECT_EQ(form_->Caption(), "Preference");
    EXPECT_EQ(label_->Caption(), "Title");
    EXPECT_EQ(label_->Hint(), "The title");
    EXPECT_EQ(button_->Caption(), "Open");
    EXPECT_EQ(button_->Hint(), "Open this folder");
    EXPECT_EQ(check_->Caption(), "日本語") << "a line of two fields is ignored";
    EXPECT_EQ(bilingual_->Caption(), "Own");
    EXPECT_EQ(radio_->Caption(), "Transition Effect");
    EXPECT_EQ(radio_->ItemCount(), 3);
    EXPECT_EQ(radio_->ItemIndex(), 1);
    EXPECT_EQ(Items(combo_), (std::vector<std::string>{"1sec.", "2sec.", "3sec.", ""}));
    EXPECT_EQ(combo_->ItemIndex(), 2);
    // The caption field is not applied: the box shows its selected item.
    EXPECT_EQ(combo_->Caption(), "3sec.");
    EXPECT_TRUE(Items(emptyCombo_).empty());
    EXPECT_EQ(file_->Caption(), "File(&F)");
    EXPECT_EQ(separator_->Caption(), "-");
}

TEST_F(Translation, EachEntryServesOneComponent) {
    // Two components of one name cannot exist, so a second entry of a name stays unused: the
    // first one wins.
    std::vector<std::string> lines = {">TovPref", "Other|Not the form||", "BtOpen|First||", "BtOpen|Second||"};
    ApplyLanguageList(&lines, form_.get());
    EXPECT_EQ(form_->Caption(), "設定") << "the first entry names another component";
    EXPECT_EQ(button_->Caption(), "First");
}

TEST_F(Translation, NoListOrNoSectionChangesNothing) {
    ApplyLanguageList(nullptr, form_.get());
    std::vector<std::string> lines = {">NeoTov", "TovPref|X||", "BtOpen|X||"};
    ApplyLanguageList(&lines, form_.get());
    EXPECT_EQ(form_->Caption(), "設定");
    EXPECT_EQ(button_->Caption(), "日本語");
}

TEST_F(Translation, FontsOfTheStandardControls) {
    button_->Font().SetSize(9);
    label_->Font().SetSize(11);
    SetFormControlFonts(form_.get(), "DejaVu Sans Mono", 0);
    EXPECT_EQ(form_->Font().Name(), "DejaVu Sans Mono");
    for (TControl* c : std::initializer_list<TControl*>{label_, button_, check_, radio_, combo_}) {
        EXPECT_EQ(c->Font().Name(), "DejaVu Sans Mono") << c->Name();
        EXPECT_EQ(c->Font().Charset(), 1) << c->Name();
    }
    EXPECT_EQ(button_->Font().Size(), 9) << "size 0 keeps the size";
    SetFormControlFonts(form_.get(), "DejaVu Sans", 14);
    EXPECT_EQ(label_->Font().Size(), 14);
    EXPECT_EQ(combo_->Font().Size(), 14);
}

TEST(MenuHelpers, UnnamedLeavesAreFreedAndTheMenuCleared) {
    TForm form(nullptr);
    auto* popup = new TPopupMenu(&form);
    auto* named = new TMenuItem(&form);
    named->SetName("MnKeep");
    popup->Items().Add(named);
    auto* unnamed = new TMenuItem(nullptr);
    unnamed->SetCaption("recent");
    popup->Items().Add(unnamed);
    auto* sub = new TMenuItem(nullptr);
    named->Add(sub);
    int before = form.ComponentCount();
    FreeUnnamedMenuItems(popup);
    EXPECT_EQ(popup->Items().Count(), 0);
    EXPECT_EQ(form.ComponentCount(), before - 1) << "the named item goes with the clear";
    FreeUnnamedMenuItems(nullptr);
    CloseAndReleaseForm(nullptr);
}
