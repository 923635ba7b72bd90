/*
 * Runs the window that crops and turns one picture and edits its link and comment. The picture's
 * record and the canvas hold the state between them: a handler changes both, refreshes the canvas,
 * then brings the list's thumbnail, the buttons and the status line into step. Opening another
 * picture first writes the edit boxes back to the record shown until then. The controls must exist
 * before the link history and the remembered ratio are loaded into them; the history and the
 * window's place are written back on destruction.
 */
#include "app/CamView.h"

#include <algorithm>

#include "app/DialogControls.h"
#include "app/ToolIcons.h"
#include "app/core/TovSettings.h"
#include "app/core/UpdateInfo.h"
#include "base/core/DamagedFiles.h"
#include "base/core/Format.h"
#include "base/core/MessageBoxes.h"
#include "base/core/Messages.h"
#include "base/core/RegistryStore.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "imaging/core/Orientation.h"
#include "imaging/core/PictureLoader.h"
#include "imaging/core/PictureSave.h"
#include "pictinfo/core/ExifTexts.h"
#include "picturelist/qt/MyPList.h"
#include "pictureview/core/CropSelection.h"
#include "pictureview/qt/MacPict.h"
#include "platform/os/Shell.h"
#include "platform/services/Clipboard.h"

namespace {
// The bit in a record's EditFlags that says its crop is in force. The crop rectangle is kept
// separately and can outlast the bit.
constexpr uint8_t kCropBit = 8;
// Asked in this order; the first one that yields an address wins.
const char* const kBrowserServices[] = {"Iexplore", "firefox", "netscape"};

bool Japanese() { return UILanguage() == 0; }
}  // namespace

TCamView::TCamView(TComponent* owner, TTovSettings& settings) : TForm(owner), FSettings(settings) {
    SetName("CamView");
    SetCaption("画像編集(切抜,回転,コメント入力,リンク設定)");
    SetBounds(0, 0, 820, 640);
    Constraints().SetMinWidth(640);
    Constraints().SetMinHeight(400);
    SetPosition(poScreenCenter);
    // The calls that leave the program go through these replaceable members, and each caller
    // checks that its member is set before using it.
    OpenLink = [](const std::string& url) { return ShellOpen(url); };
    ShowFileInManager = [](const std::string& path) { return ShowInExplorer(path); };
    OpenHelpPage = [](const std::string& file) { return ShellOpen(file); };

    BuildMenu();
    Stat1 = PlaceControl<TStatusBar>(this, this, "Stat1", 0, 0, 820, 20);
    Stat1->SetAlign(alBottom);
    // SetStatus and StatusText work on panel 0, so it has to exist before either is called.
    Stat1->Panels().push_back({"", 2000});
    BuildTools();
    BuildEditPanel();
    BarInfo = PlaceControl<TPanel>(this, this, "BarInfo", 0, 0, 820, 20);
    BarInfo->SetAlign(alBottom);
    BarInfo->SetBevelOuter(bvNone);
    BarInfo->SetAlignment(taLeftJustify);
    BarInfo->SetColor(RGB(40, 44, 52));
    BarInfo->Font().SetColor(RGB(230, 232, 236));
    BarInfo->SetCaption(UILanguage() == 0 ? "画像情報" : "Picture information");
    BarInfo->OnClick = [this](TObject* s) { BarInfoClick(s); };

    // The picture panel fills the window.
    PnlPict = PlaceControl<TPanel>(this, this, "PnlPict", 0, 0, 820, 400);
    PnlPict->SetAlign(alClient);
    PnlPict->SetBevelOuter(bvNone);
    MacPict1 = PlaceControl<TMacPict>(this, PnlPict, "MacPict1", 0, 0, 820, 400);
    MacPict1->SetAlign(alClient);
    MacPict1->BaseColor = RGB(232, 236, 242);
    // Room for the picture's drop shadow.
    MacPict1->SetPictMargin(TFlameSpace{10, 10, 18, 18});
    MacPict1->OnModified = [this](TObject* s, TPictInfo*& info, TDibBitmap*&) { MacPict1Modified(s, info); };
    MacPict1->OnSelectArea = [this](TObject* s, TRect& r, TRect& sr) { MacPict1SelectArea(s, r, sr); };

    FRatio = TCropRatio{1, 0};
    // The starting mode of the info line; a click on the bar moves it on by one.
    FBarType = 7;
    CmtBox->SetDoubleBuffered(true);
    TRect remembered;
    // An empty remembered rectangle is ignored, so the window keeps its default size and centred
    // position.
    if (ReadFormGeometry(Name(), remembered) && remembered.Width() > 0 && remembered.Height() > 0)
        SetBoundsRect(remembered);
    // A history that cannot be read whole is refused and kept aside; the list starts empty.
    TFileDamage damage = TFileDamage::None;
    const std::vector<std::string> history = ReadUrlHistory(FSettings.Folders.HistURLFile, &damage);
    if (damage != TFileDamage::None) {
        TRefusedFile refused = RefuseDamagedFile(TDamagedFileKind::LinkHistory, FSettings.Folders.HistURLFile, damage);
        FHistoryMessage = std::move(refused.Message);
        // If the damaged file could not be moved aside it is still in its place, and the
        // destructor must not write the new list over it.
        FKeepHistoryFile = !refused.Aside;
    }
    ComboURL->Items().Assign(history);
    if (!history.empty()) ComboURL->SetItemIndex(0);
    // Needs both the ratio list and the canvas, since it selects an entry in the one and sets the
    // ratio of the other.
    SetRatio(FSettings.Tov.FRatioStr);
    OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
}

TCamView::~TCamView() {
    // The list is written from the box, so addresses added or cleared while the window was open
    // are saved only here.
    if (!FKeepHistoryFile) WriteUrlHistory(FSettings.Folders.HistURLFile, ComboURL->Items().ToVector());
    MacPict1->ClearPicture(true);
    WriteFormGeometry(Name(), BoundsRect());
}

void TCamView::BuildMenu() {
    MainMenu1 = new TMainMenu(this);
    // Makes one menu item and hangs it under its parent. The tag is how items that share a handler
    // tell it what to do; an empty key text leaves the item without a shortcut.
    auto item = [this](TMenuItem* parent, const char* name, const std::string& caption, const std::string& keys,
                       int tag, TNotifyEvent click) {
        auto* m = new TMenuItem(this);
        m->SetName(name);
        m->SetCaption(caption);
        m->Tag = tag;
        if (!keys.empty()) m->SetShortCut(keys);
        m->OnClick = std::move(click);
        parent->Add(m);
        return m;
    };
    TMenuItem& root = MainMenu1->Items();
    MnFile = item(&root, "MnFile", "ファイル(&F)", "", 0, nullptr);
    MnShowInExplorer = item(MnFile, "MnShowInExplorer", "この画像ファイルをファイルマネージャに表示", "", 0,
                            [this](TObject* s) { MnShowInExplorerClick(s); });
    MnClose = item(MnFile, "MnClose", "閉じる", "Ctrl+Q", 0, [this](TObject* s) { MnCloseClick(s); });
    MnEdit = item(&root, "MnEdit", "編集(&E)", "", 0, nullptr);
    // Tag 1 turns left and 0 turns right, the same values as on the two tool buttons, because all
    // four share one handler.
    MnRotL = item(MnEdit, "MnRotL", "左回転", "Ctrl+L", 1, [this](TObject* s) { MtRotLClick(s); });
    MnRotR = item(MnEdit, "MnRotR", "右回転", "Ctrl+R", 0, [this](TObject* s) { MtRotLClick(s); });
    MnCopyExif =
        item(MnEdit, "MnCopyExif", "画像情報をコメントに入力", "", 0, [this](TObject* s) { MnCopyExifClick(s); });
    MnClearAllCmt = item(MnEdit, "MnClearAllCmt", "全ての画像のコメントをクリア", "", 0,
                         [this](TObject* s) { MnClearAllCmtClick(s); });
    N5 = item(MnEdit, "N5", "リンク先の履歴を削除", "", 0, [this](TObject* s) { N5Click(s); });
    MnSelect = item(&root, "MnSelect", "選択範囲(&S)", "", 0, nullptr);
    MnNoSel = item(MnSelect, "MnNoSel", "選択範囲を解除", "Ctrl+D", 0, [this](TObject* s) { MnNoSelClick(s); });
    MnView = item(&root, "MnView", "表示(&V)", "", 0, nullptr);
    Mn1to1 = item(MnView, "Mn1to1", "等倍(100%)表示", "", 0, [this](TObject* s) { Mn1to1Click(s); });
    Mn1to1->SetAutoCheck(true);
    Mn1to1->SetVisible(false);
    // The tag is the step through the list: -1 goes back, 1 goes forward.
    MnPrev = item(MnView, "MnPrev", "前の画像", "Ctrl+B", -1, [this](TObject* s) { MtNextClick(s); });
    MnNext = item(MnView, "MnNext", "次の画像", "Ctrl+F", 1, [this](TObject* s) { MtNextClick(s); });
    MnHelpMenu = item(&root, "MnHelpMenu", "ヘルプ(&H)", "", 0, nullptr);
    MnHelp = item(MnHelpMenu, "MnHelp", "ヘルプ", "F1", 0, [this](TObject* s) { MnHelpClick(s); });
    MainMenu1->AttachTo(this);
}

void TCamView::BuildTools() {
    PnlTool = PlaceControl<TPanel>(this, this, "PnlTool", 0, 0, 820, 34);
    PnlTool->SetAlign(alTop);
    PnlTool->SetBevelOuter(bvNone);
    PnlTool->SetColor(RGB(222, 228, 238));
    const TColor face = RGB(64, 96, 160);
    // Gives an icon control its picture, tag and hints, and sets its final place, which is why the
    // calls below pass 0, 0 as position. The picture is owned by FIcons and the control gets only
    // a pointer, so an entry must not be removed while its control is in use.
    auto icon = [&](auto* made, const char* symbol, int x, int tag, const char* jp, const char* us) {
        FIcons.push_back(MakeToolIcon(symbol, face));
        made->SetPictIcon(FIcons.back().get());
        made->AutoMakeMask = true;
        made->Tag = tag;
        made->Hint_JP = jp;
        made->Hint_US = us;
        made->SetBounds(x, 5, 24, 24);
        return made;
    };
    MtCrop =
        icon(PlaceControl<TMacIconCheck>(this, PnlTool, "MtCrop", 0, 0, 24, 24), "\u2702", 8, 0, "切り抜き", "Crop");
    // A second picture in another colour shows that the crop tool is on.
    FIcons.push_back(MakeToolIcon("\u2702", RGB(200, 96, 40)));
    MtCrop->SetPictCheck(FIcons.back().get());
    MtCrop->OnClick = [this](TObject* s) { MtCropClick(s); };
    BtCropOn = PlaceMacButton(this, PnlTool, "BtCropOn", Bounds(38, 6, 76, 22), "切り抜く", "Crop",
                              [this](TObject* s) { BtCropOnClick(s); });
    BtCropOff = PlaceMacButton(this, PnlTool, "BtCropOff", Bounds(118, 6, 76, 22), "元に戻す", "Uncrop",
                               [this](TObject* s) { BtCropOffClick(s); });
    LbRatio = PlaceLabel(this, PnlTool, "LbRatio", "比率", 204, 10, 40);
    LbRatio->SetTransparent(true);
    RatioCombo = PlaceControl<TComboBox>(this, PnlTool, "RatioCombo", 246, 6, 96, 22);
    // The first entry must stay the one for a free ratio: SetRatio hands it to the parser as the
    // word for "free" and looks for fixed ratios from index 1 on.
    RatioCombo->Items().Assign({"特定しない", "3:2", "2:3", "4:3", "3:4", "16:9", "16:4", "9:16", "4:16", "1:1"});
    RatioCombo->SetItemIndex(0);
    // Leaving the box, entering it and choosing an entry all end in the same check of its text, so
    // a typed ratio takes effect without a button.
    RatioCombo->OnExit = [this](TObject* s) { RatioComboExit(s); };
    RatioCombo->OnEnter = [this](TObject* s) { RatioComboExit(s); };
    RatioCombo->OnSelect = [this](TObject* s) { RatioComboCloseUp(s); };
    MtRotL =
        icon(PlaceControl<TMacIcon>(this, PnlTool, "MtRotL", 0, 0, 24, 24), "\u21B6", 356, 1, "左回転", "Turn left");
    MtRotR =
        icon(PlaceControl<TMacIcon>(this, PnlTool, "MtRotR", 0, 0, 24, 24), "\u21B7", 384, 0, "右回転", "Turn right");
    MtPrev = icon(PlaceControl<TMacIcon>(this, PnlTool, "MtPrev", 0, 0, 24, 24), "\u25C0", 424, -1, "前の画像",
                  "Previous picture");
    MtNext = icon(PlaceControl<TMacIcon>(this, PnlTool, "MtNext", 0, 0, 24, 24), "\u25B6", 452, 1, "次の画像",
                  "Next picture");
    for (TMacIcon* t : {MtRotL, MtRotR}) t->OnClick = [this](TObject* s) { MtRotLClick(s); };
    for (TMacIcon* t : {MtPrev, MtNext}) t->OnClick = [this](TObject* s) { MtNextClick(s); };
}

void TCamView::BuildEditPanel() {
    PnlEdit = PlaceControl<TPanel>(this, this, "PnlEdit", 0, 0, 820, 124);
    PnlEdit->SetAlign(alBottom);
    PnlEdit->SetBevelOuter(bvNone);
    PnlEdit->SetColor(RGB(222, 228, 238));
    MtLink = PlaceControl<TMacIcon>(this, PnlEdit, "MtLink", 8, 6, 24, 24);
    FIcons.push_back(MakeToolIcon("\u21D7", RGB(64, 96, 160)));
    MtLink->SetPictIcon(FIcons.back().get());
    MtLink->AutoMakeMask = true;
    MtLink->Hint_JP = "リンクチェック";
    MtLink->Hint_US = "Check the link";
    MtLink->OnClick = [this](TObject* s) { BtCheckLinkClick(s); };
    LbURL = PlaceLabel(this, PnlEdit, "LbURL", "リンク先", 38, 10, 60);
    LbURL->SetTransparent(true);
    ComboURL = PlaceControl<TComboBox>(this, PnlEdit, "ComboURL", 100, 7, 380, 22);
    // The drop-down is as long as the history may grow, so the full list shows without scrolling.
    ComboURL->SetDropDownCount(kUrlHistoryMax);
    BtGetURL = PlaceMacButton(this, PnlEdit, "BtGetURL", Bounds(486, 7, 110, 22), "ﾌﾞﾗｳｻﾞからｺﾋﾟｰ", "From browser",
                              [this](TObject* s) { BtGetURLClick(s); });
    BtCheckLink = PlaceMacButton(this, PnlEdit, "BtCheckLink", Bounds(600, 7, 90, 22), "ﾘﾝｸﾁｪｯｸ", "Check link",
                                 [this](TObject* s) { BtCheckLinkClick(s); });
    BtRepALLURL = PlaceMacButton(this, PnlEdit, "BtRepALLURL", Bounds(694, 7, 110, 22), "全画像に割当", "Set to all",
                                 [this](TObject* s) { BtRepALLURLClick(s); });
    LbComment = PlaceLabel(this, PnlEdit, "LbComment", "コメント", 38, 40, 60);
    LbComment->SetTransparent(true);
    CmtBox = PlaceControl<TMemo>(this, PnlEdit, "CmtBox", 100, 38, 380, 78);
    CmtBox->SetHint(Japanese() ? "全角12文字x4行程度でお願いします" : "About 4 lines of 24 characters, please");
    CmtBox->SetShowHint(true);
    BtRepAllComment = PlaceMacButton(this, PnlEdit, "BtRepAllComment", Bounds(486, 38, 110, 22), "全画像に割当",
                                     "Set to all", [this](TObject* s) { BtRepAllCommentClick(s); });
    Button1 = PlaceMacButton(this, PnlEdit, "Button1", Bounds(486, 66, 110, 22), "クリア", "Clear",
                             [this](TObject* s) { Button1Click(s); });
}

// Null while the canvas has no record, so callers test it before use.
TPictInfo* TCamView::Record() const { return MacPict1->PInfo(); }

void TCamView::SetStatus(const std::string& text) { Stat1->SetPanelText(0, text); }

std::string TCamView::StatusText() const { return Stat1->Panels().at(0).Text; }

void TCamView::FormClose() {
    // Comes before ClearPicture because the edits are written to the record that the canvas holds.
    StoreEdits();
    SetRatio(RatioCombo->Text());
    MacPict1->ClearPicture(true);
}

void TCamView::Open(TMyPList* list, const std::string& path, TPictInfo* record) {
    // Must run before the list and the picture change: it writes the boxes to the old record and
    // marks the old list as changed.
    StoreEdits();
    FList = list;
    FPath = path;
    // LoadPicture takes the pointer by reference and may change it, so it gets a copy; from here
    // on the record is asked of the canvas.
    TPictInfo* info = record;
    MacPict1->LoadPicture(path, 0, info);
    ShowEdits();
    // Without a record the info line keeps its previous text.
    if (TPictInfo* p = Record()) {
        ExifRecDt texts;
        PictInfoToExifRecDt(*p, texts);
        BarInfo->SetCaption(" " + PictInfoSummary(*p, texts, FBarType));
    }
    UpdateCropButtons();
    // May reshape the new picture's selection to the current fixed ratio, so the view is
    // recomposed after it.
    ApplyRatio();
    ShowCropStatus();
    MacPict1->RecomposeView();
}

void TCamView::StoreEdits() {
    TPictInfo* p = Record();
    if (!p) return;
    // Link and comment are one text in the record: joined here, split again in ShowEdits. The
    // record is marked as edited whether or not the text differs from before.
    p->Comment = JoinPictComment(ComboURL->Text(), CmtBox->Lines());
    p->Edited = 1;
    if (FList) FList->Data().Changed = true;
}

void TCamView::ShowEdits() {
    TPictInfo* p = Record();
    // Without a record both parts are empty, which clears the boxes.
    const TLinkAndComment parts = p ? SplitPictComment(p->Comment) : TLinkAndComment{};
    ComboURL->SetText(parts.Link);
    CmtBox->SetLines(parts.Lines);
}

void TCamView::UpdateCropButtons() {
    TMacPict& c = *MacPict1;
    // With a selection exactly one button is enabled: "crop" while the selection is only drawn,
    // "uncrop" once it is applied. Mouse mode 4 goes with a selection that can still be drawn, 0
    // with an applied crop. Without a selection both buttons are off and the crop tool alone
    // decides the mode.
    if (c.HasSelection) {
        const bool on = c.CropEnabled;
        c.SetMouseMode(on ? 0 : 4);
        BtCropOn->SetEnabled(!on);
        BtCropOff->SetEnabled(on);
    } else {
        BtCropOn->SetEnabled(false);
        BtCropOff->SetEnabled(false);
        c.SetMouseMode(MtCrop->Checked() ? 4 : 0);
    }
}

void TCamView::MtCropClick(TObject*) {
    TMacPict& c = *MacPict1;
    MtCrop->SetChecked(!MtCrop->Checked());
    if (MtCrop->Checked()) {
        c.SelRatio = c.BandRatio = FRatio.Value();
        // An applied crop is lifted before a new selection is drawn. That call also sets the mouse
        // mode through UpdateCropButtons, so mode 4 is set after it.
        if (c.CropEnabled) BtCropOffClick(nullptr);
        c.SetMouseMode(4);
    } else {
        c.SetMouseMode(0);
    }
    // Follows the rectangle, not the tool: switching the tool off leaves a drawn selection in
    // place.
    c.HasSelection = RectIsNonEmpty(c.SelRect);
    c.RecomposeView();
}

void TCamView::BtCropOnClick(TObject*) {
    TMacPict& c = *MacPict1;
    TPictInfo* p = Record();
    c.HasSelection = RectIsNonEmpty(c.SelRect);
    // With an empty selection or no record the crop is not switched on; the refreshes below run
    // all the same.
    if (c.HasSelection && p) {
        c.CropEnabled = true;
        c.SetMouseMode(0);
        p->EditFlags |= kCropBit;
    }
    c.RefreshPicture();
    // After the refresh, because the text depends on the canvas's Cropped state.
    ShowCropStatus();
    if (p) p->Edited = 1;
    // Also after the refresh: the thumbnail is made from the bitmap the canvas shows.
    RefreshThumb();
    UpdateCropButtons();
}

void TCamView::BtCropOffClick(TObject*) {
    TMacPict& c = *MacPict1;
    TPictInfo* p = Record();
    // Only the crop is switched off. The selection stays, so the crop button is enabled again and
    // can apply the same rectangle.
    c.CropEnabled = false;
    // ~ works on an int and gives -9 for 8; the cast brings it back to the byte 0xF7, which clears
    // this bit and keeps the other seven.
    if (p) p->EditFlags &= static_cast<uint8_t>(~kCropBit);
    SetStatus(GetMessageText(56));
    UpdateCropButtons();
    c.RefreshPicture();
    if (p) p->Edited = 1;
    RefreshThumb();
}

void TCamView::MnNoSelClick(TObject*) {
    TMacPict& c = *MacPict1;
    TPictInfo* p = Record();
    if (!p) return;
    // Unlike uncropping, this forgets the rectangle itself, in the record and on the canvas, so
    // there is nothing left to crop again.
    p->CropRect = TRect32{};
    c.SelRect = TRect{};
    c.HasSelection = false;
    p->EditFlags &= static_cast<uint8_t>(~kCropBit);
    p->Edited = 1;
    c.RefreshPicture();
    c.SelRatio = c.BandRatio = FRatio.Value();
    RefreshThumb();
    UpdateCropButtons();
}

void TCamView::MtRotLClick(TObject* Sender) {
    auto* component = dynamic_cast<TComponent*>(Sender);
    // Menu items and tool icons are both components, so the tag is read through the common base;
    // any other sender counts as -1.
    const int tag = component ? static_cast<int>(component->Tag) : -1;
    const int code = OrientCodeForTag(tag);
    TMacPict& c = *MacPict1;
    TPictInfo* p = Record();
    if (p) {
        // A turn drops the crop: its rectangle belonged to the unturned picture.
        p->CropRect = TRect32{};
        c.SelRect = TRect{};
        c.HasSelection = false;
        c.CropEnabled = false;
        p->EditFlags &= static_cast<uint8_t>(~kCropBit);
        // The reset comes after the crop is cleared and before the turn, so the turn does not
        // start from the cropped picture.
        c.ResetPicture();
        if (tag != kNoTurnTag) c.QuarterTurn(code);
        RefreshThumb();
    }
    // Before UpdateCropButtons, which reads this state: with no selection left and the tool off,
    // the mouse mode becomes 0.
    MtCrop->SetChecked(false);
    UpdateCropButtons();
    // The status line said the picture was cropped: it is no longer.
    ShowCropStatus();
}

void TCamView::RefreshThumb() {
    TPictInfo* p = Record();
    TDibBitmap* shown = MacPict1->PictBitmap();
    if (!FList || !p || !shown) return;
    // The list turns a stored thumbnail by the record when it paints it: the picture as shown
    // (already turned) is stored turned back.
    std::unique_ptr<TDibBitmap> thumb = MakeInfoThumbnail(shown, nullptr);
    // 1 stands for "no turn", so an upright picture skips the second bitmap.
    const int back = InverseOrientation(OrientCodeOfInfo(p));
    if (thumb && back != 1) thumb = OrientBitmap(thumb.get(), back);
    // Up to this point the record is untouched, so if making or turning the thumbnail fails the
    // old one stays.
    if (!thumb) return;
    TThumbProducer& producer = FList->Thumbs();
    // The old thumbnail is dropped before the new bytes and their size go into the record, and the
    // cache is written last, from the finished record.
    producer.DropThumb(*p);
    p->Thumb = BitmapToJpegBlock(thumb.get(), 90);
    p->ThumbSize = static_cast<uint32_t>(p->Thumb.size());
    if (p->HasThumb()) producer.WriteThumbCache(*p, true);
    FList->Data().Changed = true;
    FList->RedrawCells();
}

void TCamView::MacPict1Modified(TObject*, TPictInfo*& APInfo) {
    if (!FList || !APInfo) return;
    FList->Data().Changed = true;
    FList->RedrawCells();
}

// Takes the ratio from a text into FRatio, the settings, the list and the canvas. What the parser
// leaves in ratio is applied even when it reports failure; the result only tells the caller
// whether to show a message.
bool TCamView::SetRatio(const std::string& text) {
    const std::string freeText = RatioCombo->Items().Count() > 0 ? RatioCombo->Items().Strings(0) : "";
    TCropRatio ratio;
    const bool ok = ParseCropRatio(text, freeText, ratio);
    FRatio = ratio;
    if (ratio.Free()) {
        // A free ratio is stored as "0", not as the word shown in the list.
        FSettings.Tov.FRatioStr = "0";
        RatioCombo->SetItemIndex(0);
    } else {
        FSettings.Tov.FRatioStr = text;
        // A ratio that is not among the entries leaves the list's choice alone, yet it is still
        // stored and applied.
        int found = -1;
        for (int i = 1; i < RatioCombo->Items().Count() && found < 0; ++i)
            if (RatioCombo->Items().Strings(i) == text) found = i;
        if (found >= 0) RatioCombo->SetItemIndex(found);
    }
    ApplyRatio();
    return ok;
}

void TCamView::ApplyRatio() {
    TMacPict& c = *MacPict1;
    c.SelRatio = c.BandRatio = FRatio.Value();
    // A free ratio keeps the selection as drawn; a fixed one reshapes it, and the reshaped
    // selection is the one a later crop cuts, in the window and in the movie.
    if (c.HasSelection && !c.CropEnabled && !FRatio.Free()) {
        c.SetSelectionRatio(FRatio.Value());
        // Reshaping can change the rectangle, so the flag is worked out again before the buttons
        // or a crop rely on it.
        c.HasSelection = RectIsNonEmpty(c.SelRect);
        // The reference size goes along with the rectangle, because its coordinates mean nothing
        // without the picture size they were measured in.
        if (TPictInfo* p = Record()) StoreSelectionInInfo(*p, c.SelRect, c.SelRefWidth, c.SelRefHeight);
    }
}

void TCamView::RatioComboExit(TObject*) {
    if (!SetRatio(RatioCombo->Text())) ShowMessageText(this, 47, "");
}

void TCamView::RatioComboCloseUp(TObject* Sender) {
    const int i = RatioCombo->ItemIndex();
    // RatioComboExit reads the box's text, so the chosen entry is put there first; an index below
    // 0 means no entry is chosen and the text is used as it stands.
    if (i >= 0) RatioCombo->SetText(RatioCombo->Items().Strings(i));
    RatioComboExit(Sender);
}

void TCamView::MacPict1SelectArea(TObject*, TRect& ABmpRect, TRect&) {
    const TRect& r = ABmpRect;
    // The message takes left, top, right, bottom, width and height in this order: a selection of
    // 300, 150, 900, 550 adds 600 and 400.
    SetStatus(DFormat(GetMessageText(59), r.Left, r.Top, r.Right, r.Bottom, r.Width(), r.Height()));
    UpdateCropButtons();
}

void TCamView::ShowCropStatus() {
    const TPictInfo* p = Record();
    if (p && MacPict1->Cropped) {
        const TRect32& r = p->CropRect;
        // The crop is reported only if the record also holds a real rectangle; an empty one falls
        // through to the text for an uncropped picture.
        if (r.Right > r.Left && r.Bottom > r.Top) {
            SetStatus(
                DFormat(GetMessageText(57), r.Left, r.Top, r.Right, r.Bottom, r.Right - r.Left, r.Bottom - r.Top));
            return;
        }
    }
    SetStatus(GetMessageText(58));
}

void TCamView::SetBarType(int mode) {
    if (mode == FBarType) return;
    // InfoBarMode settles which mode a number stands for, so the click handler can simply pass the
    // current one plus one. The mode is kept even with no picture open, and Open uses it for the
    // next one.
    FBarType = InfoBarMode(mode);
    if (TPictInfo* p = Record()) {
        ExifRecDt texts;
        PictInfoToExifRecDt(*p, texts);
        BarInfo->SetCaption(" " + PictInfoSummary(*p, texts, FBarType));
        BarInfo->Repaint();
    }
}

void TCamView::BarInfoClick(TObject*) { SetBarType(FBarType + 1); }

void TCamView::Mn1to1Click(TObject*) { MacPict1->SetZoomMode(Mn1to1->Checked(), true, 1); }

std::string NoBrowserAddressText() {
    return Japanese() ? "クリップボードに http:// または https:// のアドレスがありません。"
                        "ブラウザでページのアドレスをコピーしてから押してください。"
                      : "The clipboard holds no http:// or https:// address: copy the page's address in the "
                        "browser first.";
}

std::string TCamView::GetURL() {
    // No browser answers such requests here: the address the user copied in the browser stands in.
    if (!BrowserRequest) return ClipboardHttpAddress();
    for (const char* service : kBrowserServices) {
        // A service that gives no address just passes the turn to the next; an empty result means
        // that none of them had one.
        const std::string address = AddressFromWindowInfo(BrowserRequest(service, "WWW_GetWindowInfo", "0xFFFFFFFF"));
        if (!address.empty()) return address;
    }
    return "";
}

void TCamView::BtGetURLClick(TObject*) {
    const std::string address = GetURL();
    if (address.empty()) {
        SetStatus(NoBrowserAddressText());
        return;
    }
    // Newest first, no repeats, at most 16. A web address keeps its trailing "/": the history's
    // delimiter rule is for folders.
    std::vector<std::string> items = ComboURL->Items().ToVector();
    // Removing the address before putting it in front moves a known one up: A, B, C with B copied
    // becomes B, A, C. When the list is too long the oldest entries at the end fall off.
    std::erase(items, address);
    items.insert(items.begin(), address);
    if (items.size() > size_t(kUrlHistoryMax)) items.resize(size_t(kUrlHistoryMax));
    ComboURL->Items().Assign(items);
    ComboURL->SetText(address);
}

void TCamView::BtCheckLinkClick(TObject*) {
    const std::string url = ComboURL->Text();
    // Only a web address goes to the browser, and only as one argument.
    if (!IsBrowserAddress(url)) {
        ShowMessageText(this, -1,
                        Japanese()
                            ? "リンク先 \"" + url + "\" は http:// または https:// で始まるアドレスではありません。"
                            : "The link \"" + url + "\" is not an http:// or https:// address.");
        return;
    }
    if (OpenLink) OpenLink(url);
}

void TCamView::SetLinkOrCommentForAll(const std::string& text, bool isLink) {
    if (!FList) return;
    // Saves what is typed in the boxes first, so the part that is not being replaced keeps its
    // latest text in the current record too.
    StoreEdits();
    FList->SelectAll(true);
    for (const auto& p : FList->Doc().Table.Picts) {
        // Folder entries, and whatever kinds rank above them, get no link or comment.
        if (!p->Selected || p->Exif.Kind >= pkFolder) continue;
        // Only the link or only the comment is exchanged; the other part of each record's text is
        // kept.
        p->Comment = ReplaceCommentPart(p->Comment, text, isLink);
        p->Edited = 1;
    }
    // Leaves nothing selected, so the selection the user had in the list before is gone.
    FList->SelectAll(false);
    FList->Data().Changed = true;
    FList->RedrawCells();
}

void TCamView::BtRepALLURLClick(TObject*) {
    const std::string url = ComboURL->Text();
    if (ConfirmMessage(this, 43, url)) SetLinkOrCommentForAll(url, true);
}

void TCamView::BtRepAllCommentClick(TObject*) {
    if (!ConfirmMessage(this, 91, "")) return;
    SetLinkOrCommentForAll(JoinCommentLines(CmtBox->Lines()), false);
}

void TCamView::Button1Click(TObject*) {
    // Empties the box only; the record follows at the next StoreEdits.
    if (ConfirmMessage(this, 51, "")) CmtBox->SetLines({});
}

void TCamView::MnClearAllCmtClick(TObject*) {
    if (!ConfirmMessage(this, 52, "")) return;
    // The box must be empty before the call below, which first stores the boxes into the current
    // record.
    CmtBox->SetLines({});
    SetLinkOrCommentForAll("", false);
    if (FSettings.Tov.UseInfoBtn) ShowMessageText(this, 94, "");
}

void TCamView::N5Click(TObject*) {
    // The history file itself changes when the window is destroyed and writes the list.
    if (ConfirmMessage(this, 44, "")) ComboURL->Items().Clear();
}

void TCamView::MnCopyExifClick(TObject*) {
    TPictInfo* p = Record();
    if (!p) return;
    ExifRecDt texts;
    PictInfoToExifRecDt(*p, texts);
    // Replaces whatever is in the box; like typed text, it reaches the record through StoreEdits.
    CmtBox->SetLines(PictExifInfoList(*p, texts));
}

void TCamView::MnShowInExplorerClick(TObject*) {
    if (!FPath.empty() && ShowFileInManager) ShowFileInManager(FPath);
}

void TCamView::MtNextClick(TObject* Sender) {
    auto* component = dynamic_cast<TComponent*>(Sender);
    if (!FList || !component) return;
    // Only asks the list to move on; this window shows another picture when Open is called for it.
    FList->SelectNextPict(static_cast<int>(component->Tag));
}

void TCamView::MnHelpClick(TObject*) {
    // The folder setting has to end with a path separator, since none is added here.
    if (OpenHelpPage) OpenHelpPage(FSettings.Folders.HelpFolder + "jump/gocrop.html");
}
