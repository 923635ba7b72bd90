// The pages' host: the menus, modal runs and shell calls it makes itself, and the window's calls.
#include "app/PageHost.h"

#include "app/NeoTovHooks.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "controls/qt/NeoBlue.h"
#include "platform/os/Shell.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/web/BrowserLaunch.h"

// Addresses are recognised by their start, in lower case only, and files by their extension in
// either case: "HELP.HTM" goes to the browser, "readme.txt" to the shell.
bool OpensInBrowser(const std::string& target) {
    for (const char* start : {"http://", "https://"})
        if (target.rfind(start, 0) == 0) return true;
    const std::string ext = LowerExtensionWithDot(target);
    return ext == ".html" || ext == ".htm";
}

// The form, settings, skins, hooks and both bitmaps are kept by reference or pointer, so they have
// to outlive the host; only the window's calls are taken over.
TPageHost::TPageHost(TForm& form, TTovSettings& settings, TNeoBlue& skins, TNeoTovHooks& hooks,
                     const TDibBitmap* smaller, const TDibBitmap* larger, TWindowCalls window)
    : FForm(form),
      FSettings(settings),
      FSkins(skins),
      FHooks(hooks),
      FSmaller(smaller),
      FLarger(larger),
      FWindow(std::move(window)) {}

const TDibBitmap* TPageHost::IconScan() const { return FWindow.ProgramMark(); }

void TPageHost::SetStatusText(int panel, int messageNo, const std::string& text) {
    // A message number of 0 or more wins over the text; a negative one shows the text as given.
    FWindow.ShowStatus(panel, messageNo >= 0 ? GetMessageText(messageNo) : text);
}

TMenuItem* TPageHost::AddItem(TMenuItem* parent, const std::string& name, const std::string& caption,
                              const std::string& shortCut, TNotifyEvent onClick) {
    // The form owns the item, which is what lets MenuRow find it by name later.
    auto* item = new TMenuItem(&FForm);
    item->SetName(name);
    item->SetCaption(caption);
    if (!shortCut.empty()) item->SetShortCut(shortCut);
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

TMenuItem* TPageHost::AddCommand(const std::string& menu, const std::string& before, const std::string& name,
                                 const std::string& caption, const std::string& shortCut, TNotifyEvent onClick) {
    TMenuItem* parent = MenuRow(menu);
    TMenuItem* next = before.empty() ? nullptr : MenuRow(before);
    auto* item = new TMenuItem(&FForm);
    item->SetName(name);
    item->SetCaption(caption);
    if (!shortCut.empty()) item->SetShortCut(shortCut);
    item->OnClick = std::move(onClick);
    // The new item takes the place of the one named by before: if that is at index 2, it moves to
    // 3. When before is empty, unknown or under another menu, the item goes to the end.
    parent->Insert(next && next->ParentItem() == parent ? next->MenuIndex() : parent->Count(), item);
    return item;
}

// Gives null for an unknown name and also for a component that is no menu item; SetMenuEnabled
// then does nothing.
TMenuItem* TPageHost::MenuRow(const std::string& name) const {
    return dynamic_cast<TMenuItem*>(FForm.FindComponent(name));
}

void TPageHost::SetMenuEnabled(const std::string& name, bool on) {
    if (TMenuItem* item = MenuRow(name)) item->SetEnabled(on);
}

void TPageHost::RunModal(TForm& form) {
    // A set hook replaces the modal run entirely, so the form is not shown from here.
    if (FHooks.ShowModalForm) FHooks.ShowModalForm(form);
    else form.ShowModal();
}

void TPageHost::PrepareForm(TForm& form) {
    FWindow.ApplyLanguage(form);
    FSkins.ApplyToForm(&form);
}

void TPageHost::ShellOpenFile(const std::string& target) {
    // The request is recorded before a route is chosen, so the record also holds targets that a
    // hook takes over or that fail to open.
    FHooks.ShellRequests.push_back(target);
    if (FHooks.ShellOpen) {
        FHooks.ShellOpen(target);
        return;
    }
    if (!OpensInBrowser(target)) {
        ShellOpen(target);
        return;
    }
    // A page that no browser can show (run as root, none installed) is explained, not lost.
    const TBrowserOpen opened = OpenInBrowser(target);
    if (opened != TBrowserOpen::Opened) ShowMessageText(&FForm, -1, BrowserOpenProblem(opened, target));
}

void TPageHost::OpenPreferences(bool onFirstTab) { FWindow.ShowPreferences(onFirstTab); }
int TPageHost::CurrentPage() const { return FWindow.ShownPage(); }
void TPageHost::SetPage(int index) { FWindow.ShowPage(index); }
void TPageHost::FocusStepButton(int index) { FWindow.FocusStep(index); }
void TPageHost::SetPumping(bool on) { FWindow.MarkPumping(on); }

// No folder is stored here: each call asks the window again, so the answers follow what it shows
// at that moment.
void TShownFolder::ShowFolder(const std::string& folder) { FCalls.Show(folder); }
const std::string& TShownFolder::CurrentFolder() const { return FCalls.Current(); }
bool TShownFolder::ShowingFolder() const { return FCalls.BeingShown(); }
