#pragma once
// TPickColor: takes a colour for the movie from a picture. A click on the
// picture picks the colour under the pointer; the colour history is kept across
// runs in the data folder's "ColorSet.ini"; one that cannot be read whole is kept aside and named
// over the dialog when it first shows.
#include <functional>
#include <memory>
#include <string>

#include "app/PickPictureView.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

class TColorInfo;
class TMyColorBox;
class TMyPanel;
class TTovSettings;

class TPickColor : public TForm {
public:
    // view: the picture view to show the picture in; nullptr takes the program's picture view.
    TPickColor(TComponent* owner, TTovSettings& settings, std::unique_ptr<IPickPictureView> view = nullptr);
    ~TPickColor() override;

    bool Selected = false;
    // False only when the user cancels the open-picture dialog.
    bool EnsurePicture();
    TColor GetPickedColor() const { return FPickedColor; }
    void ShowFile(const std::string& fileName);
    // The eyedropper over the picture and over filled history swatches.
    void SetPickCursor(TCursor cursor);

    // Runs the open-picture dialog; tests answer it themselves.
    std::function<bool(TOpenDialog&)> RunOpenDialog = [](TOpenDialog& d) { return d.Execute(); };
    TNotifyEvent OnHelp;

    TMainMenu* MainMenu1;
    TMyPanel* PnlPict;
    IPickPictureView* NeoPBase0;
    TMyPanel* PnlSubPick;
    TLabel *LBPrompt, *LBHist;
    TColorInfo* ColorInfo1;
    TButton *BtSelect, *Button2, *BtAdd, *BtDel;
    TMyColorBox* MyColorBox1;
    TStatusBar* Stat1;
    TOpenDialog* OpenPict1;
    TMenuItem *MnOpen, *MnClose, *MnSelect, *MnAdd, *MnDel, *MnClearHist, *MnHelp;

    void BtSelectClick(TObject* Sender);
    void BtAddClick(TObject* Sender);
    void BtDelClick(TObject* Sender);

private:
    void BuildMenu();
    void Layout();
    void PickPoint(TPoint point, TColor color);
    void EnableHistoryButtons(bool on);
    std::string HistoryFile() const;

    TTovSettings& FSettings;
    std::unique_ptr<IPickPictureView> FView;
    TColor FPickedColor = 0xFFFFFF;
    bool FHasPoint = false;
    TCursor FPickCursor = crCross;
    // The message that names a refused history, until the dialog has shown it.
    std::string FHistoryMessage;
    // A refused history that could not be moved aside is kept as it is: the end writes no other.
    bool FKeepHistoryFile = false;
};

// The main window's colour-from-picture routine: the dialog is made on first
// use and kept.
class TColourFromPicture {
public:
    TColourFromPicture(TComponent* owner, TTovSettings& settings) : FOwner(owner), FSettings(settings) {}
    // Without an owner the dialog is this object's.
    ~TColourFromPicture() {
        if (!FOwner) delete FDialog;
    }
    TColourFromPicture(const TColourFromPicture&) = delete;
    TColourFromPicture& operator=(const TColourFromPicture&) = delete;
    TPickColor& Dialog();
    // True with the chosen colour; otherwise the caller keeps its colour.
    bool PickColourFromPicture(TColor& color);
    // Called once the dialog is made (the main window sets its cursor; tests
    // drive it).
    std::function<void(TPickColor&)> OnCreated;

private:
    TComponent* FOwner;
    TTovSettings& FSettings;
    TPickColor* FDialog = nullptr;
};
