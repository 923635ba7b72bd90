// The project pane: its list and the list's tool bar, the empty project's hint, the picture editor
// and the project's cover in the project list window.
#include "app/ProjectPane.h"

#include <algorithm>

#include "app/CamView.h"
#include "app/PListThumbs.h"
#include "app/PageHost.h"
#include "app/PaneTools.h"
#include "app/ToolIcons.h"
#include "app/TovForms.h"
#include "app/TovListWindows.h"
#include "app/core/TovSettings.h"
#include "base/core/FileOps.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/PathGuard.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "picturelist/core/AlbumCover.h"
#include "picturelist/core/CompositeImages.h"
#include "picturelist/core/PictDocument.h"
#include "picturelist/core/Placeholders.h"
#include "picturelist/core/ThumbProduction.h"
#include "picturelist/qt/MyPList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"

// Builds the project list with its tool bar, empty-list hint and icons on the host's form, then
// turns clicks and list events into calls on the thumbnail list. BuildProjectList has to run
// before the other methods, which use the list and controls it creates. Deleting, clearing missing
// files, opening another list and resizing all end in PhotoLSShowNewList, which brings the hint,
// buttons, status text and name label back in step with the list. Choosing a picture reaches the
// editor through the list's OnPictSelect event. FProjectThumbs owns the list object, and FPhotoLS
// is a plain pointer to the same object.
TProjectPane::TProjectPane(TPageHost& host, TTovForms& forms)
    : FHost(host), FForms(forms), FWindow(host.Form()), FSettings(host.Settings()) {}

// Defaulted here and not in the header, because the unique_ptr members point to types that the
// header only forward-declares and their deletion needs the full types.
TProjectPane::~TProjectPane() = default;

// FIcons keeps ownership, so the returned pointer lasts as long as the pane. Growth of the vector
// moves the unique_ptrs but not the bitmaps they hold, so earlier icons stay valid.
const TDibBitmap* TProjectPane::Icon(const char* symbol, TColor face, int size) {
    FIcons.push_back(MakeToolIcon(symbol, face, size));
    return FIcons.back().get();
}

void TProjectPane::BuildProjectList(TPanel& lists) {
    PnlPrj = PaneBar(&FWindow, &lists, "PnlPrj", alClient, 0);
    TPanel* prjTools = PnlPrjTools = PaneBar(&FWindow, PnlPrj, "PnlPrjTools", alTop, 34);
    // The project's name follows its tools (LayOutToolBars), so that a long name pushes none away.
    LBCurPrj = PlaceControl<TLabel>(&FWindow, prjTools, "LBCurPrj", 8, 10, 118, 16);
    LBCurPrj->SetAutoSize(false);
    LBCurPrj->SetTransparent(true);
    int x = 8;
    const struct {
        TMacIcon** field;
        const char* name;
        const char* symbol;
        // The tag is the value MtRotLClick hands to RotateSelected; the sort icon gets no click
        // handler in this method.
        int tag;
    } prjIcons[] = {
        {&MtSortPhoto, "MtSortPhoto", "\u2195", 0}, {&MtRotL, "MtRotL", "\u21B6", 6}, {&MtRotR, "MtRotR", "\u21B7", 8}};
    for (const auto& ic : prjIcons) {
        FIcons.push_back(MakeToolIcon(ic.symbol, RGB(64, 96, 160)));
        auto* icon = PlaceMacIcon(&FWindow, prjTools, ic.name, Bounds(x, 5, 24, 24), FIcons.back().get());
        icon->Tag = ic.tag;
        *ic.field = icon;
        // The icons land at 8, 36 and 64 and leave x at 92, so BtEdit starts at 96 and BtDel at 96
        // + 60 + 4 = 160.
        x += 28;
    }
    MtRotL->OnClick = [this](TObject* s) { MtRotLClick(s); };
    // Both rotate icons share one handler, which tells them apart by their Tag.
    MtRotR->OnClick = [this](TObject* s) { MtRotLClick(s); };
    BtEdit = PlaceCaptioned<TMacButton>(&FWindow, prjTools, "BtEdit", Bounds(x + 4, 6, 60, 22), "編集", "Edit");
    BtEdit->OnClick = [this](TObject* s) { BtEditClick(s); };
    BtDel = PlaceCaptioned<TMacButton>(&FWindow, prjTools, "BtDel",
                                       Bounds(BtEdit->Left() + BtEdit->Width() + 4, 6, 60, 22), "削除", "Delete");
    BtDel->OnClick = [this](TObject* s) { BtDelClick(s); };

    FProjectThumbs = std::make_unique<TPListThumbs>(&FWindow, "PhotoLS", FSettings.Folders.DataFolder, "_@@photoLS",
                                                    FHost.Skins(), UILanguage());
    TMyPList& projectList = FProjectThumbs->List();
    FProjectThumbs->Place(PnlPrj, &FWindow);
    FProjectThumbs->OnListChanged = [this] { PhotoLSShowNewList(); };
    projectList.OnPictSelect = [this](TObject* s, int id, const std::string& f, const std::string& d, PPictInfo& p) {
        PhotoLSPictSelect(s, id, f, d, p);
    };
    projectList.OnResize = [this](TObject* s) { PhotoLSResize(s); };
    FPhotoLS = FProjectThumbs.get();
    // Pictures moved inside the project list carry a badge with their count.
    auto* badge = PlaceControl<TImage>(&FWindow, PnlPrj, "ImgPrjDrag", Bounds(0, 0, 10, 10));
    badge->SetVisible(false);
    InitDragPanel(projectList.DragPanel(), badge, &projectList, &projectList);
    SubPhotoLS = PlaceControl<TPanel>(&FWindow, &projectList, "SubPhotoLS", 20, 20, 420, 40);
    SubPhotoLS->SetBevelOuter(bvNone);
    SubPhotoLS->SetColor(clWhite);
    LbNoPhoto = PlaceControl<TLabel>(&FWindow, SubPhotoLS, "LbNoPhoto", 8, 4, 404, 48);
    LbNoPhoto->SetAutoSize(false);
    LbNoPhoto->SetWordWrap(true);
    LbNoPhoto->SetTransparent(true);
    MtNoPhoto =
        PlaceMacIcon(&FWindow, SubPhotoLS, "MtNoPhoto", Bounds(8, 4, 24, 24), Icon("\u2193", RGB(120, 140, 170), 24));
    // Invisible and without size, this label only carries text: its caption holds the sort names
    // joined by plus signs.
    LBSortMenu = PlaceControl<TLabel>(&FWindow, prjTools, "LBSortMenu", 0, 0, 0, 0);
    LBSortMenu->SetVisible(false);
    LBSortMenu->SetCaption(
        "作成(撮影)日+更新日時+作成月+作成年+フォルダ+名前+サイズ+画像サイズ+"
        "重要度+カメラ名+メーカ名+ファイル種別(EXIFを区別)+"
        "ファイル種別(EXIFを区別しない)+アクセス回数+重複画像+キーワード+-+"
        "ソートしない");
}

void TProjectPane::PhotoLSShowNewList() {
    const bool empty = FPhotoLS->Count() == 0;
    // The hint covers the empty list's width.
    TWinControl* list = FPhotoLS->Control();
    // The margin is 12 on each side: a list 300 wide gives a hint of 276, and a very narrow list
    // still gives 100.
    SubPhotoLS->SetBounds(12, 12, std::max(100, list->Width() - 24), SubPhotoLS->Height());
    SubPhotoLS->SetVisible(empty);
    // The arrow is dropped when the list is 100 high or less, which leaves the room to the text.
    // Label position and width below follow from this, so the visibility is settled first.
    if (empty) MtNoPhoto->SetVisible(list->Height() > 100);
    LbNoPhoto->SetLeft(MtNoPhoto->Visible() ? 38 : 8);
    // With the arrow shown in a hint 276 wide, the text starts at 38 and gets 276 - 38 - 8 = 230.
    LbNoPhoto->SetWidth(SubPhotoLS->Width() - LbNoPhoto->Left() - 8);
    // The hint grows to hold its wrapped lines.
    TCanvas measure;
    measure.Font().Assign(LbNoPhoto->Font());
    TRect lines = Rect(0, 0, LbNoPhoto->Width(), 0);
    // DT_CALCRECT draws nothing and only extends the rectangle to the wrapped text's height, so
    // the label's own font and final width must be set beforehand.
    measure.DrawText(LbNoPhoto->Caption(), lines, DT_EXPANDTABS | DT_WORDBREAK | DT_CALCRECT);
    LbNoPhoto->SetHeight(std::max(48, lines.Height() + 2));
    // Text 60 high gives a label of 62 and a panel of 4 + 62 + 4 = 70; the smallest panel is 56.
    SubPhotoLS->SetHeight(LbNoPhoto->Top() + LbNoPhoto->Height() + 4);
    UpdateProjectButtons(FPhotoLS->PictureCount() > 0);
    const std::string name = FPhotoLS->ListName();
    // A list without a name and the one named "@@workset" both show the fixed message 71 in place
    // of a name.
    const std::string text = name.empty() || name == "@@workset" ? GetMessageText(71) : MessageTextWith(70, name);
    FHost.SetStatusText(0, -1, text);
    LBCurPrj->SetCaption(text);
    // Called last, so that the page lays out its bars with the new caption already in the label.
    if (OnNameShown) OnNameShown();
}

void TProjectPane::UpdateProjectButtons(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{BtEdit, BtDel, MtRotL, MtRotR}) c->SetEnabled(on);
    for (const char* n : {"MnSavePrj", "MnSavePrjAs", "MnMakeTemplate", "MnCut", "MnSelPrjAll", "MnClearNonExists"})
        FHost.SetMenuEnabled(n, on);
}

void TProjectPane::BtDelClick(TObject*) {
    FPhotoLS->DeleteSelected(true);
    PhotoLSShowNewList();
}

void TProjectPane::MtRotLClick(TObject* Sender) {
    if (auto* c = dynamic_cast<TComponent*>(Sender)) FPhotoLS->RotateSelected(static_cast<int>(c->Tag));
}

void TProjectPane::BtEditClick(TObject*) {
    TMyPList& list = FProjectThumbs->List();
    // The index is checked against the table because it may be negative or past the end: with
    // three pictures only 0 to 2 are selected directly.
    const int current = list.CurrentIndex();
    // Pictures just added leave the list without a current entry: the first picture opens.
    if (current >= 0 && current < static_cast<int>(list.Doc().Table.Picts.size())) list.SelectPict(current);
    else list.SelectFirstPictFrom(0);
}

void TProjectPane::PhotoLSPictSelect(TObject*, int, const std::string& FileName, const std::string& DirName,
                                     TPictInfo*& APInfo) {
    TCamView* editor = FForms.CamView();
    if (!editor) return;
    // The two parts are joined as they are, so DirName must bring its own trailing separator. The
    // picture is opened before ShowModal, which returns only once the editor is closed; an editor
    // already visible just changes its picture.
    editor->Open(&FProjectThumbs->List(), DirName + FileName, APInfo);
    if (!editor->Visible()) editor->ShowModal();
}

void TProjectPane::MnClearNonExistsClick(TObject*) {
    if (!ConfirmMessage(&FWindow, 74, "")) return;
    FProjectThumbs->List().RemoveMissingFiles();
    PhotoLSShowNewList();
}

bool TProjectPane::OpenProjectList(const std::string& albumPath) {
    // The current list is saved first, since opening the other file replaces it. If opening fails,
    // the display is not refreshed.
    FProjectThumbs->SaveBeforeMaster();
    TMyPList& list = FProjectThumbs->List();
    if (!list.Workers().OpenListFile(albumPath, false)) return false;
    PhotoLSShowNewList();
    return true;
}

void TProjectPane::MnSelPrjAllClick(TObject*) { FPhotoLS->SelectAll(); }

void TProjectPane::PhotoLSResize(TObject*) {
    // A resize can arrive while BuildProjectList is still at work; until the hint panel exists
    // there is nothing to lay out.
    if (SubPhotoLS) PhotoLSShowNewList();
}

void TProjectPane::PhotoLSDeleteFile(TObject*, const std::string&, TPictInfo*& record) {
    // The project's resized pictures of a removed entry go with it; its original file stays.
    if (!record) return;
    const std::string cache = FProjectThumbs->List().Data().GetListCacheFolder();
    // An empty folder would turn the paths below into relative ones, resolved against the working
    // directory.
    if (cache.empty()) return;
    // A record with Id 12 loses photo/12.jpg and thumb/12.jpg under the cache folder.
    for (const char* sub : {"photo/", "thumb/"})
        RemoveFileInside(cache + sub + std::to_string(record->Id) + ".jpg", cache);
}

void TProjectPane::PhotoLSChangeHeader(TMyPictList& list) {
    // The open project's entry in the project list window takes the new cover: the album picture
    // with the project's cover picture in it and its count, as every entry shows.
    TTovAlbum* album = FForms.AlbumWindow();
    const TDibBitmap* albumPicture = Placeholders().ListEntry.get();
    // Without the list window, the album picture or a list name there is no entry to update, and
    // the method leaves quietly.
    if (!album || !albumPicture || list.GetListName().empty()) return;
    TMyPList& entries = album->Thumbs().List();
    // The entry is matched by the list file's path, not by the project's name.
    PPictInfo entry = entries.FindPictByFileName(list.GetListFilePath());
    if (!entry) return;
    const TThumbProducer& producer = entries.Thumbs();
    std::unique_ptr<TDibBitmap> cover = ListCoverThumbnail(list.Doc, producer.ThumbWd, producer.ThumbHt);
    std::unique_ptr<TDibBitmap> picture =
        MakeListEntryThumb(*albumPicture, cover.get(), entry->EntryCount, producer.ThumbWd, producer.ThumbHt);
    // The new picture is stored before the thumbnail slots are released and the cells redrawn; in
    // another order the window could go on showing the old cover. If making or storing it fails,
    // the slots stay untouched.
    if (!picture || !entries.Data().SetEntryThumbnail(*entry, *picture)) return;
    entries.Thumbs().ReleaseAllSlots();
    if (album->Visible()) entries.RedrawCells();
}
