/*
 * Fetches version information from the update server, compares it with the program's own version
 * and shows the outcome in a dialog that is filled while the program goes on running. A check goes
 * from Check to Finish, directly when there is no address to ask and otherwise through the HTTP
 * callback. Finish settles the fields the rest reads: the parsed information, the newer flag and
 * the waiting callback. TUpdateCheck makes the dialog on first need and keeps it, and at start-up
 * decides from the stored date, the settings and the user's answer whether to check.
 */
#include "app/TovUpdate.h"

#include <memory>

#include "app/DialogControls.h"
#include "app/core/IniTov.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/RegistryStore.h"
#include "controls/qt/FormControls.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MyPanel.h"
#include "controls/qt/NeoBlue.h"
#include "platform/services/Beep.h"
#include "platform/services/HttpClient.h"

// Registry points at the program's own store, which the context does not own. Clock and TimeoutMs
// keep their defaults.
TUpdateContext ProgramUpdateContext(const std::string& settingsFile) {
    TUpdateContext c;
    c.Server = ReadUpdateServer(settingsFile);
    ParseVersion(ProgramVersionText(), c.Own);
    c.Registry = &ProgramRegistry();
    return c;
}

TTovUpdate::TTovUpdate(TComponent* owner, TUpdateContext context, TNeoBlue* skins)
    : TForm(owner), FContext(std::move(context)), FAlive(std::make_shared<bool>(true)) {
    SetName("TovUpdate");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    PnlUpdate = new TMyPanel(this);
    PnlUpdate->SetName("PnlUpdate");
    PnlUpdate->SetParent(this);
    PnlUpdate->SetBounds(0, 0, 440, 300);
    PnlUpdate->SetCaption_JP("最新版を確認");
    PnlUpdate->SetCaption_US("Check Update");
    VDLPrompt = new TLabel(this);
    VDLPrompt->SetName("VDLPrompt");
    VDLPrompt->SetParent(PnlUpdate);
    VDLPrompt->SetAutoSize(false);
    VDLPrompt->SetBounds(16, 12, 408, 72);
    VDLPrompt->SetWordWrap(true);
    LB1 = new TMemo(this);
    LB1->SetName("LB1");
    LB1->SetParent(PnlUpdate);
    LB1->SetBounds(16, 92, 408, 160);
    LB1->setReadOnly(true);
    BtOK = PlaceMacButton(this, PnlUpdate, "BtOK", Bounds(16, 262, 200, 26), "最新版をダウンロード",
                          "Download the latest version", [this](TObject* s) { BtOKClick(s); });
    BtCancel = PlaceMacButton(this, PnlUpdate, "BtCancel", Bounds(324, 262, 100, 26), "閉じる", "Close",
                              [this](TObject* s) { BtCancelClick(s); });
    SetFormLanguage(this, static_cast<uint8_t>(UILanguage() == 0 ? 0 : 1));
    if (skins) skins->ApplyToForm(this);
    // Must come last: it reads the panel's captions and size, and the check it starts uses the
    // memo, the prompt and BtOK made above.
    Reset();
}

// A callback still waiting in the HTTP client holds only a weak pointer to FAlive. That pointer
// expires with the form, so a late response is dropped.
TTovUpdate::~TTovUpdate() { *FAlive = false; }

void TTovUpdate::Reset() {
    SetCaption(UILanguage() == 0 ? PnlUpdate->Caption_JP() : PnlUpdate->Caption_US());
    SetClientWidth(PnlUpdate->Width());
    SetClientHeight(PnlUpdate->Height());
    LB1->SetLines({});
    ShowPrompt("");
    Check();
}

void TTovUpdate::ShowPrompt(const std::string& text) { VDLPrompt->SetCaption(text); }

void TTovUpdate::Check(std::function<void(bool newer)> done) {
    FInfo = TUpdateInfo{};
    FNewer = false;
    LB1->SetLines({});
    // A check has room for one callback: that of a superseded check is replaced here and never
    // runs.
    FDone = std::move(done);
    // Raised even when no request follows, so an older answer cannot overwrite this result.
    // Example: check 1 is waiting and CheckAgain makes 2; when the response to 1 arrives, 1
    // differs from FRequest and it is ignored.
    const int request = ++FRequest;
    const std::string url = UpdateInfoURL(FContext.Server, UILanguage() != 0);
    if (url.empty()) {
        Finish("", false);
        return;
    }
    // Set before the request goes out, so that Finish has the last word on both even if the
    // response came during the call to Get. BtOK is off because FInfo holds no addresses yet.
    FChecking = true;
    BtOK->SetEnabled(false);
    IHttpClient& http = HttpService().Get();
    http.Headers["Accept"] = kUpdateAccept;
    std::weak_ptr<bool> alive = FAlive;
    http.Get(url, FContext.TimeoutMs, [this, alive, request](const THttpResponse& r) {
        // The order matters: FRequest belongs to the form and may be read only once the form is
        // known to exist.
        if (alive.expired() || request != FRequest) return;
        Finish(r.Body, r.Ok);
    });
}

void TTovUpdate::WhenChecked(std::function<void(bool newer)> done) {
    // During a check, done takes the place of a callback already waiting; otherwise it gets the
    // result of the last check.
    if (FChecking) FDone = std::move(done);
    else if (done) done(FNewer);
}

void TTovUpdate::Finish(const std::string& body, bool fetched) {
    FChecking = false;
    BtOK->SetEnabled(true);
    TUpdateVerdict verdict = TUpdateVerdict::NoInformation;
    if (fetched && ParseUpdateInfo(body, FInfo)) {
        // Written only for an answer that arrived and could be parsed; a failed fetch leaves the
        // date alone here.
        if (FContext.Registry) FContext.Registry->WriteRegistryDate(kUpdateDateName, FContext.Clock());
        verdict = CompareUpdate(FInfo, FContext.Own);
    } else {
        // Drops whatever a failed parse put into FInfo, so the memo and the button do not work
        // with half an answer.
        FInfo = TUpdateInfo{};
    }
    LB1->SetLines(FInfo.Notes);
    LB1->moveCursor(QTextCursor::Start);
    FNewer = verdict == TUpdateVerdict::Newer;
    switch (verdict) {
    case TUpdateVerdict::NoInformation:
        ShowPrompt(GetMessageText(90));
        break;
    case TUpdateVerdict::Latest:
        ShowPrompt(GetMessageText(53));
        break;
    case TUpdateVerdict::Newer:
        ShowPrompt(FInfo.Prompt);
        break;
    }
    // FDone is emptied before the call, so a callback that starts another check can set a new one.
    // The call comes last because the callback may show this dialog modally, and the fields must
    // be settled by then.
    if (auto done = std::exchange(FDone, nullptr)) done(FNewer);
}

void TTovUpdate::BtOKClick(TObject*) {
    // Only addresses of the update server are counted, only web pages are opened.
    if (IsPingAllowed(FInfo.PingURL, FContext.Server))
        HttpService().Get().Get(FInfo.PingURL, FContext.TimeoutMs, [](const THttpResponse&) {});
    if (IsBrowserAddress(FInfo.DownloadURL)) OpenHyperlink(FInfo.DownloadURL, this);
    Close();
}

void TTovUpdate::BtCancelClick(TObject*) { Close(); }

TUpdateCheck::TUpdateCheck(TComponent* owner, TIniTov& settings, TUpdateContext context, TNeoBlue* skins)
    : FOwner(owner), FSettings(settings), FContext(std::move(context)), FSkins(skins) {}

TUpdateCheck::~TUpdateCheck() { delete FDialog; }

TTovUpdate& TUpdateCheck::EnsureDialog() {
    if (!FDialog) FDialog = new TTovUpdate(FOwner, FContext, FSkins);
    return *FDialog;
}

void TUpdateCheck::MnCheckNewVersionClick(TObject*) { ShowDialog(EnsureDialog()); }

void TUpdateCheck::StoreUpdateCheckDate() {
    if (FContext.Registry) FContext.Registry->WriteRegistryDate(kUpdateDateName, FContext.Clock());
}

// With question 104 hidden, the stored setting decides. When it is shown, Yes returns true; No
// leads to question 105, and confirming that one turns FCheckUpdate off.
bool TUpdateCheck::AskQuestions(bool& shown) {
    shown = false;
    if (!QuestionShown || !ShowQuestion) return false;
    if (!QuestionShown()) return FSettings.FCheckUpdate;
    shown = true;
    MessageBeep();
    const bool answer = ShowQuestion();
    if (!answer) FSettings.FCheckUpdate = !ConfirmMessage(nullptr, 105, "");
    return answer;
}

void TUpdateCheck::CheckUpdateAtStart() {
    try {
        TDateTime last = 0;
        // Without a registry, stored is false and last stays 0.
        const bool stored = FContext.Registry && FContext.Registry->ReadRegistryDate(kUpdateDateName, last);
        if (!UpdateCheckDue(stored, last, FContext.Clock(), FSettings.FirstSession) || !FSettings.FCheckUpdate) return;
        bool shown = false;
        if (!AskQuestions(shown)) return;
        // A user who has just said Yes sees the dialog at once; without the question the check
        // runs unseen and the dialog appears only for a newer version.
        if (shown) {
            MnCheckNewVersionClick(nullptr);
        } else {
            // Read before EnsureDialog, which sets FDialog.
            const bool made = FDialog == nullptr;
            TTovUpdate& dialog = EnsureDialog();
            auto showWhenNewer = [this](bool newer) {
                if (newer && FDialog) ShowDialog(*FDialog);
            };
            // A dialog made now is checking already.
            if (made) dialog.WhenChecked(showWhenNewer);
            else dialog.CheckAgain(showWhenNewer);
        }
        // Reached once the check has been started, not when it is answered, so an attempt whose
        // fetch fails later still counts. The early returns above leave the date as it was.
        StoreUpdateCheckDate();
    } catch (...) {
        StoreUpdateCheckDate();
    }
}

// Fetches nothing and stores no date, but an answer to question 105 still changes FCheckUpdate.
void TUpdateCheck::MnTestClick(TObject*) {
    if (!FSettings.FCheckUpdate) return;
    bool shown = false;
    AskQuestions(shown);
}
