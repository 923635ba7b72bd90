// The pictures page's commands: the size sliders, the lists' pop-ups and jump menus, showing a
// file in the file manager, and the lists' events that reach both panes or the list windows.
#include <algorithm>
#include <filesystem>

#include "app/DialogControls.h"
#include "app/NeoTovHooks.h"
#include "app/FolderPane.h"
#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/PaneTools.h"
#include "app/PhotoPage.h"
#include "app/ProjectPane.h"
#include "app/SizeSliders.h"
#include "app/ToolIcons.h"
#include "app/TovForms.h"
#include "app/TovListWindows.h"
#include "app/TovSmallForms.h"
#include "app/core/TovSettings.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/MacSlider.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/qt/MyPList.h"
#include "platform/os/Shell.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

namespace {

// A group header band of the list under the client point, or -1.
int HeaderGroupAt(TMyPList& list, TPoint at) {
    const TThumbGrid& grid = list.Grid();
    // The bands are stored relative to the grid's rectangle while the point is in client
    // coordinates, so each band is shifted by the grid's corner first. With the corner at (10,
    // 20), a band from (0, 0) to (200, 24) covers x 10 to 209 and y 20 to 43.
    for (const TGridHeader& h : grid.Headers) {
        const TRect band{h.Band.Left + grid.GridRect.Left, h.Band.Top + grid.GridRect.Top,
                         h.Band.Right + grid.GridRect.Left, h.Band.Bottom + grid.GridRect.Top};
        // Right and bottom edges are left out, so a point where two bands touch belongs to one of
        // them only. Headers with a negative group are passed over, which keeps -1 free to mean no
        // band.
        if (h.Group >= 0 && at.X >= band.Left && at.X < band.Right && at.Y >= band.Top && at.Y < band.Bottom)
            return h.Group;
    }
    return -1;
}

}  // namespace

// FIcons owns every icon until the page goes. The returned pointer stays good when the vector
// grows, because only the owning pointers move, not the bitmaps. Each call makes and keeps a new
// icon, so ask once and not on every repaint.
const TDibBitmap* TPhotoPage::Icon(const char* symbol, TColor face, int size) {
    FIcons.push_back(MakeToolIcon(symbol, face, size));
    return FIcons.back().get();
}

// Menus.

void TPhotoPage::AddCommands() {
    // Each row goes in front of the row named second, so rows with the same anchor appear in the
    // order of these calls: MnSelAll, then MnAdd, then MnAddAsNew. Swapping calls swaps the rows.
    FHost.AddCommand("MnEdit", "MnAddAsNew", "MnSelAll", "一覧の写真を全て選択", "Ctrl+A",
                     [this](TObject* s) { MnSelAllClick(s); });
    FHost.AddCommand("MnEdit", "MnAddAsNew", "MnAdd", "現在のプロジェクトに写真を追加", "Ctrl+V",
                     [this](TObject* s) { BtAddClick(s); });
    FHost.AddCommand("MnEdit", "N6", "MnCut", "プロジェクトから写真を取除く", "Ctrl+X",
                     [this](TObject* s) { BtDelClick(s); });
    FHost.AddCommand("MnEdit", "N6", "MnClearNonExists", "プロジェクトから存在しない写真を除く", "",
                     [this](TObject* s) { MnClearNonExistsClick(s); });
    FHost.AddCommand("MnEdit", "N6", "MnSelPrjAll", "プロジェクトの写真を全て選択", "Ctrl+Shift+A",
                     [this](TObject* s) { MnSelPrjAllClick(s); });
    // The list is looked up when the row is clicked, not here: Build calls AddCommands before the
    // project list is built.
    FHost.AddCommand("MnTester", "MnInitShellDB", "PhotoLSVert", "PhotoLS縦横", "", [this](TObject*) {
        TMyPList& list = FProject->FProjectThumbs->List();
        list.SetVertical(!list.Vertical());
    });
    // Key 0 is the one ResortProject treats as no sort key; the list's present direction is passed
    // along unchanged.
    FHost.AddCommand("MnTester", "MnInitShellDB", "MnNoSort", "Sortしない", "",
                     [this](TObject*) { ApplySort(*FProject->FPhotoLS, 0, FProject->FPhotoLS->SortAscend()); });
}

// Runs after both panes have built their lists, since it sets a handler on each. The pop-up rows
// call the same handlers as the buttons and the window's menu, so a change there reaches all of
// them.
void TPhotoPage::BuildListMenus() {
    PopMacThumb = new TPopupMenu(&FWindow);
    PopMacThumb->SetName("PopMacThumb");
    TMenuItem* thumb = &PopMacThumb->Items();
    MnShowPict = FHost.AddItem(thumb, "MnShowPict", "画像を表示", "", [this](TObject* s) { MnShowPictClick(s); });
    FHost.AddItem(thumb, "MnPopShowThumbFile", "画像をファイルマネージャに表示", "",
                  [this](TObject* s) { MnPopShowThumbFileClick(s); });
    FHost.AddItem(thumb, "N12", "-", "", nullptr);
    FHost.AddItem(thumb, "MnPopAdd", "追加", "", [this](TObject* s) { BtAddClick(s); });
    FHost.AddItem(thumb, "MnPopSelAll", "一覧の写真を全て選択", "", [this](TObject* s) { MnSelAllClick(s); });
    // Kept for testing the read-ahead: not shown.
    MnRead = FHost.AddItem(thumb, "MnRead", "先読み", "", [this](TObject* s) { MnReadClick(s); });
    MnRead->SetVisible(false);

    PopPhotoLS = new TPopupMenu(&FWindow);
    PopPhotoLS->SetName("PopPhotoLS");
    TMenuItem* photo = &PopPhotoLS->Items();
    FHost.AddItem(photo, "MnPopEdit", "編集", "", [this](TObject* s) { BtEditClick(s); });
    FHost.AddItem(photo, "MnPopShowPhoto", "画像をファイルマネージャに表示", "",
                  [this](TObject* s) { MnPopShowPhotoClick(s); });
    FHost.AddItem(photo, "N13", "-", "", nullptr);
    FHost.AddItem(photo, "MnPopDel", "削除", "", [this](TObject* s) { BtDelClick(s); });
    FHost.AddItem(photo, "MnPopSelPrjAll", "プロジェクトの写真を全て選択", "",
                  [this](TObject* s) { MnSelPrjAllClick(s); });

    // A right click on a group's band opens the list's jump menu, elsewhere the list's pop-up.
    const struct {
        TPListThumbs* list;
        TPopupMenu* menu;
        // A pointer to the member, not its value, so that the handler sees whichever jump menu the
        // page holds at the time of the click.
        TPopupMenu** jump;
    } lists[] = {{FFolder->FFolderThumbs.get(), PopMacThumb, &PopThumbJump},
                 {FProject->FProjectThumbs.get(), PopPhotoLS, &PopPhotoJump}};
    for (const auto& l : lists) {
        // Copied into locals for the lambda to capture by value: the table and the loop variable
        // are gone by the time of a right click.
        TMyPList* list = &l.list->List();
        TPopupMenu* menu = l.menu;
        TPopupMenu** jump = l.jump;
        // Marked handled in every case, as one of the two menus is always shown here.
        list->OnContextPopup = [list, menu, jump](TObject*, TPoint at, bool& handled) {
            handled = true;
            // The jump menu needs three things: it exists, it has rows, and the point lies on a
            // group's band. If one is missing, the list's own pop-up is taken, so a list without
            // groups never opens an empty menu.
            TPopupMenu* shown = *jump && (*jump)->Items().Count() > 0 && HeaderGroupAt(*list, at) >= 0 ? *jump : menu;
            // The entry under the point becomes the current one first.
            if (shown == menu) list->SelectPictAtScreenPoint(list->ClientToScreen(at));
            // The event gives a client point, but a pop-up menu opens at screen coordinates.
            const TPoint p = list->ClientToScreen(at);
            shown->Popup(p.X, p.Y);
        };
    }
}

// Sorts the target list again by its present key in the direction now checked. Without a target no
// list is sorted, but the check still counts later: ResortProject reads it for a project without a
// sort key.
void TPhotoPage::MnAscendClick(TObject*) {
    if (FSortTarget) ApplySort(*FSortTarget, FSortTarget->SortKey(), MnAscend->Checked());
}

// The group is the tag of the menu row that was clicked, so the rows must carry their group's
// number. A sender that is no component counts as group 0.
void TPhotoPage::JumpToGroup(TPListThumbs& list, TObject* Sender) { list.List().GotoGroup(SenderTag(Sender)); }

void TPhotoPage::MnSortJumpClick(TObject* Sender) { JumpToGroup(*FFolder->FFolderThumbs, Sender); }

void TPhotoPage::MnPhotoJumpClick(TObject* Sender) { JumpToGroup(*FProject->FProjectThumbs, Sender); }

void TPhotoPage::MtCalendarOnClick(TObject*) { SetCalendar(!FCalendarOn); }

// An empty path, a folder and a file that is gone all end in message 85 and false. The error code
// overload keeps an unreadable path from throwing out of a menu handler.
bool TPhotoPage::ShowFileInExplorer(const std::string& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        ShowMessageText(&FWindow, 85, file);
        return false;
    }
    TNeoTovHooks& hooks = FHost.TestHooks();
    // Noted before anything is opened, so the request is on record whether the test hook or the
    // real shell answers it, and even if that fails.
    hooks.ShellRequests.push_back(file);
    return hooks.ShowInFileManager ? hooks.ShowInFileManager(file) : ShowInExplorer(file);
}

// With no current picture the path may be empty; ShowFileInExplorer catches that, so no test is
// needed here.
void TPhotoPage::MnPopShowThumbFileClick(TObject*) { ShowFileInExplorer(FFolder->FMacThumb->CurrentPath()); }

void TPhotoPage::MnPopShowPhotoClick(TObject*) { ShowFileInExplorer(FProject->FPhotoLS->CurrentPath()); }

// The size sliders.

void TPhotoPage::BuildSizeSliders() {
    PnlPrjBottom = PlaceSizeStrip(&FWindow, FProject->PnlPrj, "PnlPrjBottom");
    const struct {
        TMacSlider** field;
        const char* name;
        TPanel* bar;
        int top;
        const char* hintJp;
        const char* hintUs;
    } sliders[] = {
        {&LMacThumbSize, "LMacThumbSize", FProject->PnlPrjTools, 6, "一覧の表示サイズ",
         "Size of the folder's pictures"},
        {&LPhotoLSSize, "LPhotoLSSize", PnlPrjBottom, 3, "プロジェクトの表示サイズ", "Size of the project's pictures"}};
    // Each slider is 168 wide and starts 176 before the bar's end, which leaves a margin of 8: a
    // bar of 600 gives 424 to 592, the same place LayOutToolBars works out when there is room. The
    // anchors hold it to the right edge as the bar is resized.
    for (const auto& sl : sliders) {
        *sl.field = PlaceSizeSlider(&FWindow, sl.bar, sl.name, Bounds(sl.bar->Width() - 176, sl.top, 168, 22),
                                    sl.hintJp, sl.hintUs);
        (*sl.field)->SetAnchors(TAnchors{akTop, akRight});
        (*sl.field)->SetEndIcons(FHost.SliderEndIcon(false), FHost.SliderEndIcon(true));
    }
    // The handlers read the slider members, so they are attached only after the loop has filled
    // both.
    LMacThumbSize->OnChange = [this](TObject* s) { LMacThumbSizeChange(s); };
    LPhotoLSSize->OnChange = [this](TObject* s) { LPhotoLSSizeChange(s); };
    // From here on each change of the project bar's width lays out its tools, the slider and the
    // name again.
    FProject->PnlPrjTools->OnResize = [this](TObject* s) { MidThumbSetBounds(s); };
    MacIconCheck1 = PlaceControl<TMacIconCheck>(&FWindow, PnlPrjBottom, "MacIconCheck1", Bounds(6, 2, 24, 24));
    MacIconCheck1->SetPictIcon(Icon("\u2261", RGB(64, 96, 160), 24));
    MacIconCheck1->AutoMakeMask = true;
    MacIconCheck1->IndexGroup = 12;
    MacIconCheck1->Hint_JP = "一列表示";
    MacIconCheck1->Hint_US = "One column";
    MacIconCheck1->OnClick = [this](TObject* s) { MacIconCheck1Click(s); };
}

// Stores the position in the settings as well as applying it, so ShowSizeSettings can bring the
// same size back.
void TPhotoPage::LMacThumbSizeChange(TObject*) {
    FSettings.Form.ThumbSize = LMacThumbSize->Position();
    FFolder->FMacThumb->SetThumbRatio(LMacThumbSize->Position());
}

void TPhotoPage::LPhotoLSSizeChange(TObject*) {
    FSettings.Form.PhotoLSSize = LPhotoLSSize->Position();
    FProject->FPhotoLS->SetThumbRatio(LPhotoLSSize->Position());
}

void TPhotoPage::ShowSizeSettings() {
    // Both sizes are copied before a slider moves, because the sliders' change handlers write
    // these same settings. The lists are then set from the copies as well, so they get the stored
    // sizes even if a slider reports no change.
    const int folders = FSettings.Form.ThumbSize, project = FSettings.Form.PhotoLSSize;
    LMacThumbSize->SetPosition(folders);
    LPhotoLSSize->SetPosition(project);
    FFolder->FMacThumb->SetThumbRatio(folders);
    FProject->FPhotoLS->SetThumbRatio(project);
}

void TPhotoPage::MidThumbSetBounds(TObject*) { LayOutToolBars(); }

// The check is read back from the list after the switch, so the icon shows the state the list
// really has and not an assumed one.
void TPhotoPage::MacIconCheck1Click(TObject*) {
    FProject->FPhotoLS->SetSingleColumn(!FProject->FPhotoLS->SingleColumn());
    MacIconCheck1->SetChecked(FProject->FPhotoLS->SingleColumn());
}

// The lists' events.

std::string RefusedNamesText(const std::vector<std::string>& paths) {
    // No refused paths give an empty text. Otherwise only the first name is spelled out and the
    // rest are counted: in English, three paths starting with "/a/b\nc.jpg" give "b⏎c.jpg and 2
    // more", followed by the reason.
    if (paths.empty()) return "";
    // The name first, its line breaks shown as marks: the status bar keeps one short line.
    const std::string& path = paths.front();
    std::string first;
    // Takes what follows the last slash. For a path without one, find_last_of gives npos, and
    // adding 1 wraps to 0, so the whole text is used.
    for (char c : path.substr(path.find_last_of('/') + 1)) {
        // Other control characters become a question mark. The cast below matters: where char is
        // signed, the bytes of a Japanese name in UTF-8 are negative and would otherwise all count
        // as less than 0x20.
        if (c == '\n' || c == '\r') first += "\u23CE";
        else if (static_cast<unsigned char>(c) < 0x20) first += '?';
        else first += c;
    }
    const bool japanese = UILanguage() == 0;
    // The count leaves out the name already shown, and a single path gets no count at all.
    const std::string more = paths.size() < 2 ? std::string()
        : japanese                            ? " ほか " + std::to_string(paths.size() - 1) + " 件"
                                              : " and " + std::to_string(paths.size() - 1) + " more";
    if (japanese) return first + more + " は名前に改行などを含むため一覧に入れられません";
    return first + more + ": not listed, a line break or a character lists cannot keep in the name";
}

// The calendar works on the list in date order, so key 1 ascending is applied whatever the list
// was sorted by, and the flag tells the list that the sort is done.
void TPhotoPage::MacThumbPreSortForCal(bool& sorted) {
    ApplySort(*FFolder->FMacThumb, 1, true);
    sorted = true;
}

void TPhotoPage::MacThumbDblClick(TObject* Sender) { BtAddClick(Sender); }

// The window is asked for at each event, not kept, since it may be absent; ListMasterUpdated then
// falls back to the list's master list. The folder list goes with the master window, the project
// list with the album window.
void TPhotoPage::MacThumbMasterUpdated(TMyPictList& list, int code, const std::string& path, TPickedKeyData& key) {
    ListMasterUpdated(FForms.MasterWindow(), list, code, path, key);
}

void TPhotoPage::PhotoLSMasterUpdated(TMyPictList& list, int code, const std::string& path, TPickedKeyData& key) {
    ListMasterUpdated(FForms.AlbumWindow(), list, code, path, key);
}
