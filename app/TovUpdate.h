#pragma once
// TTovUpdate: asks the update server whether a newer version exists and shows the answer; and
// TUpdateCheck, the main window's side of it (the menu command and the check at start-up).
#include <functional>
#include <memory>
#include <string>

#include "app/core/UpdateInfo.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TMacButton;
class TNeoBlue;
class TMyPanel;
class TRegistryStore;
class TIniTov;

// What the update check needs from the program.
struct TUpdateContext {
    std::string Server;                  // the update server's address; "" means none (message 90, no request)
    TVersion Own;                        // the program's version
    TRegistryStore* Registry = nullptr;  // keeps the date of the last successful check
    std::function<TDateTime()> Clock = [] { return Now(); };
    int TimeoutMs = kUpdateTimeoutMs;
};

// The program's context: the server from the settings file, its version, its registry store.
TUpdateContext ProgramUpdateContext(const std::string& settingsFile);

class TTovUpdate : public TForm {
public:
    // Creation starts a check. skins: the program's skin set, or nullptr.
    TTovUpdate(TComponent* owner, TUpdateContext context, TNeoBlue* skins = nullptr);
    ~TTovUpdate() override;

    void Reset();
    // Fetches and shows the answer without blocking; done(newer) runs when the check has ended.
    // A check already under way is superseded.
    void Check(std::function<void(bool newer)> done = {});
    void CheckAgain(std::function<void(bool newer)> done) { Check(std::move(done)); }
    // done(newer) once the check under way has ended, at once when none is.
    void WhenChecked(std::function<void(bool newer)> done);
    bool Checking() const { return FChecking; }
    bool Newer() const { return FNewer; }
    const TUpdateInfo& Info() const { return FInfo; }

    void BtOKClick(TObject* Sender);
    void BtCancelClick(TObject* Sender);

    TMyPanel* PnlUpdate = nullptr;
    TLabel* VDLPrompt = nullptr;
    TMemo* LB1 = nullptr;
    TMacButton* BtOK = nullptr;
    TMacButton* BtCancel = nullptr;

private:
    void Finish(const std::string& body, bool fetched);
    void ShowPrompt(const std::string& text);
    TUpdateContext FContext;
    TUpdateInfo FInfo;
    bool FChecking = false;
    bool FNewer = false;
    int FRequest = 0;  // the check whose answer is awaited
    std::function<void(bool)> FDone;
    std::shared_ptr<bool> FAlive;
};

class TUpdateCheck {
public:
    TUpdateCheck(TComponent* owner, TIniTov& settings, TUpdateContext context, TNeoBlue* skins = nullptr);
    ~TUpdateCheck();

    // Help menu "最新版を確認": the dialog (made on first use, which checks) shown modally.
    void MnCheckNewVersionClick(TObject* Sender);
    // From the start timer.
    void CheckUpdateAtStart();
    void StoreUpdateCheckDate();
    // Developer menu "テスト": the question of the start-up check alone.
    void MnTestClick(TObject* Sender);
    TTovUpdate* Dialog() const { return FDialog; }

    // Question 104 through the main window's question form: QuestionShown prepares it and tells
    // whether it is to be shown (false when the user chose not to see it again); ShowQuestion
    // shows it modally and answers Yes as true. Without both, nothing is asked and nothing fetched.
    std::function<bool()> QuestionShown;
    std::function<bool()> ShowQuestion;
    // Shows the dialog modally (tests record it instead).
    std::function<void(TTovUpdate& dialog)> ShowDialog = [](TTovUpdate& d) { d.ShowModal(); };

private:
    TTovUpdate& EnsureDialog();
    // Question 104, then 105 on No; true to go on; shown tells whether 104 was shown.
    bool AskQuestions(bool& shown);
    TComponent* FOwner;
    TIniTov& FSettings;
    TUpdateContext FContext;
    TNeoBlue* FSkins;
    TTovUpdate* FDialog = nullptr;
};
