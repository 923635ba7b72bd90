/*
 * Lets the user take a colour from a picture in a modal dialog and hands it to the caller. A click
 * in the picture view or on a history swatch ends in PickPoint, which stores the colour and passes
 * it to ColorInfo1; that control's select and deselect events switch the buttons. Choosing sets
 * Selected and closes the dialog. PickColourFromPicture relies on this order: EnsurePicture clears
 * Selected, ShowModal runs the dialog, and only then are Selected and the colour read. The history
 * is loaded when the dialog is built and saved when it is destroyed.
 */
#include "app/PickColor.h"

#include <QTimer>

#include <filesystem>
#include <utility>

#include "app/DialogControls.h"
#include "app/NeoPickView.h"
#include "app/core/TovSettings.h"
#include "base/core/DamagedFiles.h"
#include "base/core/MessageBoxes.h"
#include "base/core/RegistryStore.h"
#include "controls/qt/ColorInfo.h"
#include "controls/qt/MyColorBox.h"
#include "controls/qt/MyPanel.h"

namespace {
// The error_code form keeps a bad path from throwing. An empty name or a directory gives false.
bool FileExists(const std::string& name) {
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

}  // namespace

TPickColor::TPickColor(TComponent* owner, TTovSettings& settings, std::unique_ptr<IPickPictureView> view)
    : TForm(owner), FSettings(settings), FView(std::move(view)) {
    SetName("PickColor");
    SetCaption("画像から色を抽出");
    SetBounds(0, 0, 600, 470);
    Constraints().SetMinWidth(420);
    Constraints().SetMinHeight(300);
    SetPosition(poScreenCenter);
    const bool japanese = settings.Tov.Language == 0;

    // The menu can be built before the controls its commands use, because the handlers capture
    // this and look the members up when clicked.
    BuildMenu();
    Stat1 = PlaceControl<TStatusBar>(this, this, "Stat1", 0, 0, 600, 20);
    Stat1->SetAlign(alBottom);
    PnlPict = PlaceControl<TMyPanel>(this, this, "PnlPict", 0, 0, 600, 420);
    PnlPict->SetAlign(alClient);

    // Sits inside PnlPict at its bottom edge; the picture control, aligned to the client area
    // later, takes the space left above it.
    PnlSubPick = PlaceControl<TMyPanel>(this, PnlPict, "PnlSubPick", 0, 0, 600, 120);
    PnlSubPick->DrawFrameType = 1;
    PnlSubPick->SetAlign(alBottom);
    LBPrompt = PlaceControl<TLabel>(this, PnlSubPick, "LBPrompt", 10, 8, 420, 16);
    LBPrompt->SetCaption(japanese ? "抽出する色を選んで 選択ボタンを押してください。"
                                  : "Click and select the color on the image.");
    ColorInfo1 = PlaceControl<TColorInfo>(this, PnlSubPick, "ColorInfo1", 10, 30, 240, 80);
    ColorInfo1->SetCaption_JP("座標と色");
    ColorInfo1->SetCaption_US("Position and Color ");
    ColorInfo1->SetLanguage(japanese ? 0 : 1);
    BtSelect = PlaceButton(this, PnlSubPick, "BtSelect", "現在の色を選択", 262, 30, 120);
    BtSelect->SetDefault(true);
    Button2 = PlaceButton(this, PnlSubPick, "Button2", "キャンセル", 388, 30, 80);
    LBHist = PlaceControl<TLabel>(this, PnlSubPick, "LBHist", 262, 60, 80, 16);
    LBHist->SetCaption("色の履歴");
    MyColorBox1 = PlaceControl<TMyColorBox>(this, PnlSubPick, "MyColorBox1", 262, 78, 194, 34);
    MyColorBox1->SetRow(2);
    MyColorBox1->SetColumn(12);
    BtAdd = PlaceButton(this, PnlSubPick, "BtAdd", "履歴に追加>>", 474, 60, 116);
    BtDel = PlaceButton(this, PnlSubPick, "BtDel", "履歴から削除", 474, 88, 116);
    // Nothing has been picked yet, so the three buttons wait for ColorInfo1 to report a selected
    // colour.
    EnableHistoryButtons(false);

    if (!FView) FView = std::make_unique<TNeoPickView>(this);
    // FView owns the view; NeoPBase0 is a plain pointer to the same object and must not be
    // deleted.
    NeoPBase0 = FView.get();
    TControl* picture = NeoPBase0->Control();
    picture->SetName("NeoPBase0");
    picture->SetParent(PnlPict);
    picture->SetAlign(alClient);

    OpenPict1 = new TOpenDialog(this);
    OpenPict1->DefaultExt = "jpg";
    OpenPict1->Filter = "Pictures|*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif;*.tiff";
    OpenPict1->Options = TOpenOptions{ofHideReadOnly, ofFileMustExist};
    OpenPict1->Title = MessageTextWith(50, "");

    NeoPBase0->OnPickPoint = [this](TObject*, TPoint p, TColor c) { PickPoint(p, c); };
    ColorInfo1->OnColorSelected = [this](TObject*) { EnableHistoryButtons(true); };
    ColorInfo1->OnColorDeSelected = [this](TObject*) { EnableHistoryButtons(false); };
    // A swatch has no place in the picture. It passes 0,0 rather than a negative point, so
    // PickPoint still counts it as a pick and the colour can be added or removed.
    MyColorBox1->OnPickMyColor = [this](TObject*, TColor& c) { PickPoint(TPoint{0, 0}, c); };
    BtSelect->OnClick = [this](TObject* s) { BtSelectClick(s); };
    Button2->OnClick = [this](TObject*) { Close(); };
    BtAdd->OnClick = [this](TObject* s) { BtAddClick(s); };
    BtDel->OnClick = [this](TObject* s) { BtDelClick(s); };
    OnClose = [this](TObject*, TCloseAction&) {
        // The name kept here is what EnsurePicture falls back on when the view has no usable file.
        FSettings.Tov.PickImage = NeoPBase0->FileName();
        // Opened again, it stays where it was left.
        SetPosition(poDesigned);
    };

    // A history that cannot be read whole is refused and kept aside, and told over the dialog once
    // it shows; the box starts empty. A whole one the box reads for itself.
    std::string whole;
    const TFileDamage damage = ReadWholeTextFile(HistoryFile(), whole);
    if (damage == TFileDamage::None) {
        MyColorBox1->LoadColors(HistoryFile());
    } else {
        TRefusedFile refused = RefuseDamagedFile(TDamagedFileKind::ColourHistory, HistoryFile(), damage);
        FHistoryMessage = std::move(refused.Message);
        // If the refused file could not be moved aside, the destructor must not write over it.
        FKeepHistoryFile = !refused.Aside;
    }
    OnShow = [this](TObject*) {
        if (FHistoryMessage.empty()) return;
        // From the dialog's own loop: the box stands over the dialog shown.
        QTimer::singleShot(0, this, [this] {
            // The message is taken out as it is read, so a second show before the timer fires
            // cannot bring it up twice. With this as the timer's context, a dialog destroyed first
            // cancels the call.
            const std::string message = std::exchange(FHistoryMessage, std::string());
            if (!message.empty()) ShowMessageText(this, -1, message);
        });
    };
    // Needs both the view and MyColorBox1, so it comes after they are made.
    SetPickCursor(FPickCursor);
    // The window comes back where the user left it, in this run and the next.
    TRect remembered;
    if (ReadFormGeometry(Name(), remembered) && remembered.Width() > 0 && remembered.Height() > 0) {
        // Centring on screen would override the remembered place, so the position mode is changed
        // before the bounds are set. A remembered size of zero is ignored.
        SetPosition(poDesigned);
        SetBoundsRect(remembered);
    }
}

// The body runs before the base class and FView are torn down, so the bounds and the colour box
// can still be read here.
TPickColor::~TPickColor() {
    WriteFormGeometry(Name(), BoundsRect());
    if (!FKeepHistoryFile) MyColorBox1->SaveColors(HistoryFile());
}

std::string TPickColor::HistoryFile() const { return FSettings.Folders.DataFolder + "ColorSet.ini"; }

void TPickColor::BuildMenu() {
    MainMenu1 = new TMainMenu(this);
    auto item = [this](TMenuItem* parent, const std::string& name, const std::string& caption, const std::string& keys,
                       TNotifyEvent click) {
        auto* m = new TMenuItem(this);
        m->SetName(name);
        m->SetCaption(caption);
        // An empty key text means the item gets no shortcut.
        if (!keys.empty()) m->SetShortCut(keys);
        m->OnClick = std::move(click);
        parent->Add(m);
        return m;
    };
    TMenuItem& root = MainMenu1->Items();
    TMenuItem* file = item(&root, "MnFile", "ファイル(&F)", "", nullptr);
    MnOpen = item(file, "MnOpen", "画像を開く(&O)", "Ctrl+O", [this](TObject*) {
        if (RunOpenDialog(*OpenPict1)) ShowFile(OpenPict1->FileName);
    });
    MnClose = item(file, "MnClose", "閉じる", "", [this](TObject*) { Close(); });
    TMenuItem* tools = item(&root, "MnTools", "操作(&T)", "", nullptr);
    MnSelect = item(tools, "MnSelect", "現在の色を選択", "Ctrl+S", [this](TObject* s) { BtSelectClick(s); });
    MnAdd = item(tools, "MnAdd", "履歴に追加", "Ctrl+A", [this](TObject* s) { BtAddClick(s); });
    MnDel = item(tools, "MnDel", "履歴から削除", "Ctrl+D", [this](TObject* s) { BtDelClick(s); });
    MnClearHist = item(tools, "MnClearHist", "色の履歴を初期化", "", [this](TObject*) {
        // The history is emptied only after the user confirms.
        if (ConfirmMessage(this, 40, "")) MyColorBox1->ClearColors();
    });
    TMenuItem* help = item(&root, "MnHelpMenu", "ヘルプ(&H)", "", nullptr);
    MnHelp = item(help, "MnHelp", "ヘルプ", "F1", [this](TObject* s) {
        if (OnHelp) OnHelp(s);
    });
    MainMenu1->AttachTo(this);
}

// Only the plain view has a PickCursor to set; another kind of view keeps its own cursor. The
// history box gets the cursor in either case.
void TPickColor::SetPickCursor(TCursor cursor) {
    FPickCursor = cursor;
    if (auto* plain = dynamic_cast<TPlainPickView*>(FView.get())) plain->PickCursor = cursor;
    MyColorBox1->SetCursorSpoit(cursor);
}

void TPickColor::EnableHistoryButtons(bool on) {
    BtSelect->SetEnabled(on);
    BtAdd->SetEnabled(on);
    BtDel->SetEnabled(on);
}

// A point with a negative X means no pick. The pixel at 0,0 is a valid one, which is why the test
// is >= 0.
void TPickColor::PickPoint(TPoint point, TColor color) {
    FPickedColor = color;
    FHasPoint = point.X >= 0;
    ColorInfo1->SetColorPoint(point, color);
}

// Tries the picture already shown, then the last one from the settings, and asks the user when
// neither will do. Selected is cleared first so that a choice from an earlier run cannot pass for
// a new one.
bool TPickColor::EnsurePicture() {
    Selected = false;
    if (FileExists(NeoPBase0->FileName())) return true;
    const std::string& last = FSettings.Tov.PickImage;
    if (FileExists(last) && NeoPBase0->LoadFile(last)) return true;
    if (!RunOpenDialog(*OpenPict1)) return false;
    NeoPBase0->LoadFile(OpenPict1->FileName);
    return true;
}

void TPickColor::ShowFile(const std::string& fileName) {
    NeoPBase0->LoadFile(fileName);
    Show();
}

void TPickColor::BtSelectClick(TObject*) {
    // Set before Close, since the caller reads it as soon as ShowModal returns. Closing by the
    // cancel button or the menu leaves it false.
    Selected = true;
    if (FHasPoint) MyColorBox1->AddColor(FPickedColor);
    Close();
}

void TPickColor::BtAddClick(TObject*) {
    // The menu shortcut gets here even while the button is disabled, so FHasPoint keeps the
    // initial white from entering the history before a pick.
    if (FHasPoint) MyColorBox1->AddColor(FPickedColor);
}

void TPickColor::BtDelClick(TObject*) {
    if (FHasPoint) MyColorBox1->RemoveColor(FPickedColor);
}

TPickColor& TColourFromPicture::Dialog() {
    if (!FDialog) {
        FDialog = new TPickColor(FOwner, FSettings);
        // FDialog is already set, so a callback that calls Dialog() gets this same object and not
        // a second one.
        if (OnCreated) OnCreated(*FDialog);
    }
    return *FDialog;
}

// color is written on the last path only; a cancelled file dialog or a dialog closed without
// choosing leaves it untouched.
bool TColourFromPicture::PickColourFromPicture(TColor& color) {
    TPickColor& dialog = Dialog();
    if (!dialog.EnsurePicture()) return false;
    dialog.ShowModal();
    if (!dialog.Selected) return false;
    color = dialog.GetPickedColor();
    return true;
}
