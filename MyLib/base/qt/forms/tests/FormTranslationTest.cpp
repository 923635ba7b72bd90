/*
 * Checks the translation of a form from a language list, the fonts of its standard controls and
 * the clearing of popup menus. The Translation fixture builds a form with Japanese texts and one
 * component for each case that the translation treats differently. Each test then applies a list
 * or a font and compares the texts, selections and sizes with those set up before. The menu test
 * stands apart and builds its own form.
 */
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

// Creates a named component owned by the form, which is how it gets into the form's component list
// that the translation walks. The caption is set only for types derived from TControl; if
// constexpr drops the call for the others at compile time.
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
        FForm = std::make_unique<TForm>(nullptr);
        FForm->SetName("TovPref");
        FForm->SetCaption("設定");
        FLabel = Make<TLabel>(*FForm, "LbTitle");
        FButton = Make<TButton>(*FForm, "BtOpen");
        FCheck = Make<TCheckBox>(*FForm, "CbShow");
        FRadio = Make<TRadioGroup>(*FForm, "SlideEffect");
        FRadio->SetItems({"なし", "フェード", "回転"});
        // The selections here and in the combo box below are not the first item, so a selection
        // lost or reset to 0 during translation would show.
        FRadio->SetItemIndex(1);
        FCombo = Make<TComboBox>(*FForm, "DLSlideInterval");
        FCombo->Items().Assign({"1秒", "2秒", "3秒"});
        FCombo->SetItemIndex(2);
        FEmptyCombo = Make<TComboBox>(*FForm, "CmbEmpty");
        FEmptyCombo->Items().Assign({"x"});
        FBilingual = Make<TBilingualButton>(*FForm, "BtSkin", "Own");
        FMenu = new TMainMenu(FForm.get());
        FMenu->SetName("MainMenu");
        FFile = new TMenuItem(FForm.get());
        FFile->SetName("MnFile");
        FFile->SetCaption("ファイル(&F)");
        FSeparator = new TMenuItem(FForm.get());
        FSeparator->SetName("MnSep");
        FSeparator->SetCaption("-");
        FMenu->Items().Add(FFile);
        FMenu->Items().Add(FSeparator);
    }
    std::unique_ptr<TForm> FForm;
    TLabel* FLabel;
    TButton* FButton;
    TCheckBox* FCheck;
    TRadioGroup* FRadio;
    TComboBox* FCombo;
    TComboBox* FEmptyCombo;
    TBilingualButton* FBilingual;
    TMainMenu* FMenu;
    TMenuItem *FFile, *FSeparator;
};

std::vector<std::string> Items(TComboBox* c) { return c->Items().ToVector(); }

TEST_F(Translation, SectionOfTheFormIsApplied) {
    // The list holds two foreign sections and a second one for the same form. "LbTitle" before the
    // section, "BtOpen" after it and the later "CbShow" must all be ignored, which shows that
    // reading starts at the first matching header and stops at the next one.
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
    ApplyLanguageList(&lines, FForm.get());
    EXPECT_EQ(FForm->Caption(), "Preference");
    EXPECT_EQ(FLabel->Caption(), "Title");
    EXPECT_EQ(FLabel->Hint(), "The title");
    EXPECT_EQ(FButton->Caption(), "Open");
    EXPECT_EQ(FButton->Hint(), "Open this folder");
    EXPECT_EQ(FCheck->Caption(), "日本語") << "a line of two fields is ignored";
    // The list has an entry for this button, so its own text stays only because bilingual controls
    // are skipped.
    EXPECT_EQ(FBilingual->Caption(), "Own");
    EXPECT_EQ(FRadio->Caption(), "Transition Effect");
    EXPECT_EQ(FRadio->ItemCount(), 3);
    EXPECT_EQ(FRadio->ItemIndex(), 1);
    // The items are separated by "+", so the one at the end of the field adds a fourth, empty
    // item.
    EXPECT_EQ(Items(FCombo), (std::vector<std::string>{"1sec.", "2sec.", "3sec.", ""}));
    EXPECT_EQ(FCombo->ItemIndex(), 2);
    // The caption field is not applied: the box shows its selected item.
    EXPECT_EQ(FCombo->Caption(), "3sec.");
    // An empty items field clears the list: the "x" from the setup is gone.
    EXPECT_TRUE(Items(FEmptyCombo).empty());
    EXPECT_EQ(FFile->Caption(), "File(&F)");
    // The separator has an entry with the caption "Separator", yet it must stay a separator.
    EXPECT_EQ(FSeparator->Caption(), "-");
}

TEST_F(Translation, EachEntryServesOneComponent) {
    // Two components of one name cannot exist, so a second entry of a name stays unused: the
    // first one wins.
    std::vector<std::string> lines = {">TovPref", "Other|Not the form||", "BtOpen|First||", "BtOpen|Second||"};
    // The first entry is compared with the form only. As it is called "Other", the form keeps its
    // caption, but the entries after it still reach their components.
    ApplyLanguageList(&lines, FForm.get());
    EXPECT_EQ(FForm->Caption(), "設定") << "the first entry names another component";
    EXPECT_EQ(FButton->Caption(), "First");
}

TEST_F(Translation, NoListOrNoSectionChangesNothing) {
    ApplyLanguageList(nullptr, FForm.get());
    // The names of the form and its button do occur here, but under another form's header, so
    // nothing may change.
    std::vector<std::string> lines = {">NeoTov", "TovPref|X||", "BtOpen|X||"};
    ApplyLanguageList(&lines, FForm.get());
    EXPECT_EQ(FForm->Caption(), "設定");
    EXPECT_EQ(FButton->Caption(), "日本語");
}

TEST_F(Translation, FontsOfTheStandardControls) {
    // Two different sizes are set beforehand: the first call, with size 0, has to leave them, and
    // the second has to replace them with 14.
    FButton->Font().SetSize(9);
    FLabel->Font().SetSize(11);
    SetFormControlFonts(FForm.get(), "DejaVu Sans Mono", 0);
    EXPECT_EQ(FForm->Font().Name(), "DejaVu Sans Mono");
    for (TControl* c : std::initializer_list<TControl*>{FLabel, FButton, FCheck, FRadio, FCombo}) {
        EXPECT_EQ(c->Font().Name(), "DejaVu Sans Mono") << c->Name();
        EXPECT_EQ(c->Font().Charset(), 1) << c->Name();
    }
    EXPECT_EQ(FButton->Font().Size(), 9) << "size 0 keeps the size";
    SetFormControlFonts(FForm.get(), "DejaVu Sans", 14);
    EXPECT_EQ(FLabel->Font().Size(), 14);
    EXPECT_EQ(FCombo->Font().Size(), 14);
}

// Covers the three kinds of item: a named one owned by the form, an unnamed one without an owner,
// and an unnamed sub-item under the named one. The two unnamed items are freed in the first pass,
// children before parents; the named one is left for the final clearing.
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
    // Of the three items only the named one was created with the form as owner, so the form's
    // count falls by exactly one.
    EXPECT_EQ(form.ComponentCount(), before - 1) << "the named item goes with the clear";
    FreeUnnamedMenuItems(nullptr);
    CloseAndReleaseForm(nullptr);
}

}  // namespace
