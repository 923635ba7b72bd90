/*
 * Shows one picture at a time and walks a folder list that it borrows by reference. The two arrow
 * icons and the arrow keys all end in Step, which moves the list's own current entry and passes
 * the new path to ShowFile. The list keeps the position, so the window has no index to hold in
 * step with it. Loading runs the other way round: the view calls back through ImageLoader, and the
 * imager fills in the picture.
 */
#include "app/TovShowPict.h"

#include "app/NeoImager.h"
#include "app/ThumbListHost.h"
#include "app/ToolIcons.h"
#include "controls/qt/MacBasis.h"
#include "pictureview/qt/NeoPBase.h"

TTovShowPict::TTovShowPict(TComponent* owner, IThumbList& folderList, TMacRawDLL* raw, std::mutex* rawLock)
    : TTovGForm(owner), FFolderList(folderList) {
    SetName("TovShowPict");
    SetBounds(0, 0, 640, 480);
    NeoPBase1 = new TNeoPBase(this);
    NeoPBase1->SetName("NeoPBase1");
    NeoPBase1->SetParent(this);
    NeoPBase1->SetAlign(alClient);
    NeoPBase1->SetBlackBarType(cblackHT20);
    NeoPBase1->ImageLoader = [this](TObject* s, const std::string& f, TPictInfo*& info, TAlphaScan& a) {
        NeoPBase1ImageLoader(s, f, info, a);
    };
    NeoImager1 = new TNeoImager(this);
    NeoImager1->SetName("NeoImager1");
    NeoImager1->RawCompo = raw;
    NeoImager1->RawCompoLock = rawLock;
    auto arrow = [this](const char* name, const char* symbol, int tag, const char* jp, const char* us) {
        auto* icon = new TMacIcon(this);
        icon->SetName(name);
        icon->SetParent(NeoPBase1);
        // FIcons owns the bitmap while the icon gets a bare pointer. The vector may grow for the
        // second arrow, but the bitmaps stay where they are on the heap.
        FIcons.push_back(MakeToolIcon(symbol, RGB(70, 70, 78), 18));
        icon->SetPictIcon(FIcons.back().get());
        icon->AutoMakeMask = true;
        // The tag is the step itself: MtPicNextClick passes it on as -1 or 1.
        icon->Tag = tag;
        icon->Hint_JP = jp;
        icon->Hint_US = us;
        icon->SetHint(jp);
        icon->SetShowHint(true);
        icon->OnClick = [this](TObject* s) { MtPicNextClick(s); };
        return icon;
    };
    MtPicPrev = arrow("MtPicPrev", "\u25C0", -1, "前の画像", "Previous picture");
    MtPicNext = arrow("MtPicNext", "\u25B6", 1, "次の画像", "Next picture");
    // PlaceArrows dereferences both icons, so it is hooked up after both exist.
    NeoPBase1->OnResize = [this](TObject*) { PlaceArrows(); };
    PlaceArrows();
    OnShortCut = [this](TObject* s, std::uint16_t k, TShiftState sh, bool& h) { FormShortCut(s, k, sh, h); };
    FormCreate();
}

void TTovShowPict::PlaceArrows() {
    // In a view 640 wide, the right arrow covers 620 to 638 and leaves the same 2 pixels as the
    // left one.
    const int top = NeoPBase1->Height() - 19;
    MtPicPrev->SetBounds(2, top, 18, 18);
    MtPicNext->SetBounds(NeoPBase1->Width() - 20, top, 18, 18);
}

const std::string& TTovShowPict::FileName() const { return NeoPBase1->FileName(); }

void TTovShowPict::NeoPBase1ImageLoader(TObject*, const std::string& AFileName, TPictInfo*& APInfo, TAlphaScan& Alpha) {
    NeoImager1->LoadToAlphaScan(AFileName, APInfo, Alpha);
}

void TTovShowPict::ShowFile(const std::string& file) {
    NeoPBase1->LoadFile(file);
    SetCaption(file);
    Show();
}

void TTovShowPict::Step(int delta) {
    // When the list cannot step, the window keeps the picture it has.
    if (FFolderList.StepCurrent(delta)) ShowFile(FFolderList.CurrentPath());
}

void TTovShowPict::MtPicNextClick(TObject* Sender) {
    if (auto* c = dynamic_cast<TComponent*>(Sender)) Step(static_cast<int>(c->Tag));
}

void TTovShowPict::FormShortCut(TObject*, std::uint16_t Key, TShiftState, bool& Handled) {
    // Left and Down go back, Up and Right go forward. Handled is left untouched for other keys, so
    // they stay open to further handling.
    if (Key == VK_LEFT || Key == VK_DOWN) {
        Step(-1);
        Handled = true;
    } else if (Key == VK_UP || Key == VK_RIGHT) {
        Step(1);
        Handled = true;
    }
}
