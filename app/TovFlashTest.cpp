/*
 * Asks whether a sample page plays and keeps the answer in the FlashPlugInOK setting. The
 * constructor builds the form and names the folder the web view may serve, but loads nothing;
 * ShowTestPage does that as a separate step. Each answer button sets the flag, then the modal
 * result, then closes the form. The settings are held by reference, so they have to outlive the
 * form.
 */
#include "app/TovFlashTest.h"

#include <QVBoxLayout>
#include <filesystem>

#include "app/DialogControls.h"
#include "app/core/IniTov.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/NeoBlue.h"
#include "controls/qt/ShadowLabel.h"
#include "platform/web/WebView.h"

// The language is read at each call: 0 gives the Japanese text, any other value the English one.
std::string PlayerIsBuiltInText() {
    if (UILanguage() == 0)
        return "Flash ムービーはTovarelに内蔵されたプレーヤーで表示されます。\r"
               "別のプログラムをインストールする必要はありません。\r\r"
               "ムービーが表示されない場合は、Tovarelを再起動してください。";
    return "Tovarel plays Flash movies with its own built-in player;\rnothing needs to be installed.\r\r"
           "If the movie is not shown, please restart Tovarel.";
}

// The program folder has to end with a slash, since "flashtest/" is appended as it is: "/data/"
// gives "/data/flashtest/".
TTovFlashTest::TTovFlashTest(TComponent* owner, TIniTov& settings, std::string programFolder, TNeoBlue* skins)
    : TForm(owner), FSettings(settings), FProgramFolder(std::move(programFolder)) {
    SetName("TovFlashTest");
    SetCaption("Flash Playerの確認");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(505);
    SetClientHeight(552);
    PnlBase = PlaceControl<TQuickPanel>(this, this, "PnlBase", 1, 1, 503, 550);
    PnlBase->SetOwnShadowOn(true);

    // Each row carries both captions, so the language can be applied to all the labels in one go
    // further down.
    const struct {
        TBLLabel** field;
        const char* name;
        int top, height;
        const char *jp, *us;
    } labels[] = {{&BLLabel3, "BLLabel3", 14, 22, "フラッシュムービーは正しく表示されていますか？",
                   "Is the flash movie shown properly ? "},
                  {&BLLabel2, "BLLabel2", 436, 20, "Tovarelは内蔵のプレーヤーでフラッシュムービーを表示します。",
                   "Tovarel shows movies with its built-in player."},
                  {&BLLabel1, "BLLabel1", 458, 36, "ムービーが見えない時は、\"いいえ\"をクリックしてください。",
                   "Click \"No\", if you cannot see the movie."}};
    for (const auto& l : labels) {
        *l.field = PlaceMacLabel(this, PnlBase, l.name, Bounds(16, l.top, 471, l.height), l.jp, l.us);
        (*l.field)->SetWordWrap(true);
        // The line keeps its width; a longer text wraps inside it instead of narrowing it.
        (*l.field)->SetAutoSize(false);
        (*l.field)->SetBounds(16, l.top, 471, l.height);
    }
    // Message 1 is joined to the page's path without a separator, so its text has to end with a
    // slash.
    const std::string site = GetMessageText(1);
    LBGetFlash = PlaceMacLabel(this, PnlBase, "LBGetFlash", Bounds(16, 496, 200, 16), site + "tvl/getflash.html",
                               site + "us/tvl/getflash.html");
    LBGetFlash->SetVisible(false);
    PnlWWWFlash = PlaceControl<TBlackPanel>(this, PnlBase, "PnlWWWFlash", 16, 44, 471, 380);
    WWWSample = new TWebView(PnlWWWFlash->Widget());
    WWWSample->setObjectName("WWWSample");
    // The layout makes the view a child of the panel's widget, so it fills the panel and Qt frees
    // it together with that widget.
    auto* fill = new QVBoxLayout(PnlWWWFlash->Widget());
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(WWWSample);
    WWWSample->AddServedFolder(FProgramFolder + "flashtest/");

    BlOK = PlaceMacButton(this, PnlBase, "BlOK", Bounds(283, 506, 96, 28), "はい", "Yes",
                          [this](TObject* s) { BlOKClick(s); });
    BLNo = PlaceMacButton(this, PnlBase, "BLNo", Bounds(391, 506, 96, 28), "いいえ", "No",
                          [this](TObject* s) { BLNoClick(s); });
    // Language and skin are applied after the last control has been placed, so that none is
    // missed.
    SetFormLanguage(this, static_cast<uint8_t>(UILanguage() == 0 ? 0 : 1));
    if (skins) skins->ApplyToForm(this);
    SetActiveControl(BlOK);
}

std::string TTovFlashTest::TestPage() const { return FProgramFolder + "flashtest/index.html"; }

// The error code overload turns an unreadable path into false instead of an exception, and the
// view is not touched when the page is missing.
bool TTovFlashTest::ShowTestPage() {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(TestPage(), ec)) return false;
    return WWWSample->Navigate(TestPage());
}

void TTovFlashTest::BlOKClick(TObject*) {
    FSettings.FlashPlugInOK = true;
    SetModalResult(mrOk);
    Close();
}

// The explanation comes first, while this form is still open to own the message; the flag and the
// result follow once it is dismissed.
void TTovFlashTest::BLNoClick(TObject*) {
    // The player is built in: there is no program to install or start, and no page to get one from.
    ShowMessageText(this, -1, PlayerIsBuiltInText());
    FSettings.FlashPlugInOK = false;
    SetModalResult(mrNo);
    Close();
}
