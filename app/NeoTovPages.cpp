// The main window's pages and top bar: making the pages, switching between them, the status texts
// and the top bar's layout.
#include <algorithm>

#include "app/DialogControls.h"
#include "app/NeoTovParts.h"
#include "app/PListThumbs.h"
#include "app/PhotoPage.h"
#include "app/PublishPage.h"
#include "app/ThemePage.h"
#include "app/ToolIcons.h"
#include "app/TovSmallForms.h"
#include "base/core/Messages.h"
#include "base/core/Paths.h"
#include "picturelist/qt/FolderTree.h"
#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/NeoGradPanel.h"
#include "controls/qt/ShadowLabel.h"
#include "picturelist/qt/MyPList.h"

// Makes three step buttons and the two gap icons between them. Positions given here are
// provisional; TopPnlResize sets the left edges whenever the panel changes size.
void TNeoTov::BuildTopBar() {
    FP->TopPnl = PlaceControl<TBlackPanel>(this, this, "TopPnl");
    FP->TopPnl->SetAlign(alTop);
    FP->TopPnl->SetHeight(32);
    FP->TopPnl->Use32HeightRSC = true;
    const struct {
        const char* name;
        const char* jp;
        const char* us;
    } steps[] = {{"LBtPhoto", "1. 画像選択", "1. Select photos"},
                 {"LBtTheme", "2. ひな形選択 ", "2. Select theme"},
                 {"LBtPublish", "3. フラッシュ作成", "3. Create movie"}};
    for (int i = 0; i < 3; ++i) {
        auto* b = PlaceCaptioned<TMacAButton>(this, FP->TopPnl, steps[i].name, Bounds(0, 5, 160, 22), steps[i].jp,
                                              steps[i].us);
        // The Tag is the page number LBtPhotoClick hands to SetPage, so the rows above must keep
        // the page order.
        b->Tag = i;
        b->SetCheckMode(true);
        b->SetAlignBitmap(false);
        b->SetWidth(160);
        b->SetParentFont(false);
        b->Font().SetSize(9);
        b->SetTabStop(true);
        b->OnClick = [this](TObject* s) { FP->LBtPhotoClick(s); };
        // The button is captured and passed on because LBtPhotoEnter recognises it by comparing
        // pointers with FStepButtons.
        b->OnEnter = [this, b](TObject*) { FP->LBtPhotoEnter(b); };
        FP->FStepButtons[i] = b;
    }
    for (int i = 0; i < 2; ++i) {
        // FIcons keeps the icon alive, as the placed control is given only the raw pointer.
        FP->FIcons.push_back(MakeToolIcon("\u25B6", RGB(70, 90, 140), 17));
        FP->FGapIcons[i] = PlaceMacIcon(this, FP->TopPnl, "MtSkima" + std::to_string(i), Bounds(0, 7, 17, 17),
                                        FP->FIcons.back().get());
        // The gaps between the steps go on to the next older folder of the tree's history.
        FP->FGapIcons[i]->OnClick = [this](TObject* s) { FPhotos->MtPicNextClick(s); };
    }
    // Connected last because TopPnlResize uses the buttons and gap icons without testing them; a
    // resize before they exist would reach pointers not yet set.
    FP->TopPnl->OnResize = [this](TObject* s) { FP->TopPnlResize(s); };
}

// Serves any component whose Tag is a page number: the step buttons and the entries of the view
// menu. A null or other Sender is ignored, but the Tag itself is not checked.
void TNeoTov::TParts::LBtPhotoClick(TObject* Sender) {
    if (auto* c = dynamic_cast<TComponent*>(Sender)) W.SetPage(static_cast<int>(c->Tag));
}

// The three buttons give messages 98, 99 and 100 in order. Any other Sender leaves -1 with an
// empty text.
void TNeoTov::TParts::LBtPhotoEnter(TObject* Sender) {
    int messageNo = -1;
    for (int i = 0; i < 3; ++i)
        if (Sender == FStepButtons[i]) messageNo = 98 + i;
    W.SetStatusText(1, messageNo, "");
}

void TNeoTov::TParts::TopPnlResize(TObject*) {
    const int w = FStepButtons[0]->Width(), g = FGapIcons[0]->Width();
    // Centres the row; the 24 is four spaces of 6, one on each side of both icons. With buttons of
    // 160, icons of 17 and a panel of 1000, x is (1000 - 480 - 34 - 24) / 2 = 231. The buttons
    // then start at 231, 420 and 609 and the icons at 397 and 586, leaving 231 free on the right
    // as well. A panel narrower than 538 gives a negative start.
    int x = (TopPnl->Width() - 3 * w - 2 * g - 24) / 2;
    for (int i = 0; i < 3; ++i) {
        FStepButtons[i]->SetLeft(x);
        if (i < 2) {
            FGapIcons[i]->SetLeft(x + w + 6);
            x += w + g + 12;
        }
    }
}

void TNeoTov::BuildPages() {
    FP->PnlBase = PlaceControl<TPanel>(this, this, "PnlBase");
    FP->PnlBase->SetAlign(alClient);
    FP->PnlBase->SetBevelOuter(bvNone);
    // The page switcher shows one of the three pages.
    FP->Pager1 = new TMyActivePage(this);
    FP->Pager1->SetName("Pager1");
    for (const char* name : {"PnlPhoto", "PnlTheme", "PnlPublish"}) {
        auto* page = PlaceControl<TPanel>(this, FP->PnlBase, name);
        page->SetAlign(alClient);
        page->SetBevelOuter(bvNone);
        page->SetColor(RGB(232, 236, 242));
        // The size before push_back is the panel's own number: 0, 1, 2. The names must therefore
        // stay in the order of pgPhoto, pgTheme and pgPublish, which index FPages below.
        FP->Pager1->SetPanel(static_cast<int>(FP->FPages.size()), page);
        FP->FPages.push_back(page);
    }
    // Each page is given its siblings' faces when it is made: the theme page the project list,
    // the movie page the pictures page and the theme page's movie settings.
    FPhotos = std::make_unique<TPhotoPage>(*FHost, *FShownFolder, FForms, *FP->FPages[pgPhoto]);
    FPhotos->Build();
    // The order of the three pages is fixed: this constructor dereferences FPhotos, and the next
    // one both FPhotos and FThemes.
    FThemes = std::make_unique<TThemePage>(*FHost, FForms, *FP->FPages[pgTheme], FPhotos->ProjectThumbs());
    FThemes->Build();
    FPublish = std::make_unique<TPublishPage>(*FHost, FForms, *FP->FPages[pgPublish], *FPhotos, *FThemes);
    FPublish->Build();
}

// The one place where the page changes, used by the step buttons, the view menu and the
// developer's tool. It needs the top bar and all three pages, and an index from 0 to 2. The number
// is stored first because ShowStepStatus at the end reads it.
void TNeoTov::SetPage(int index) {
    FP->FCurrentPage = index;
    FP->Pager1->SetActivePageIndex(index);
    for (int i = 0; i < 3; ++i) FP->FStepButtons[i]->SetChecked(i == index);
    // Away from the movie page the movie browser shows the blank page: a movie playing there stops,
    // and its sound with it.
    if (index != pgTheme) FThemes->MuteThemeBrowser();
    if (index == pgPhoto) {
        FocusStepButton(pgPhoto);
        FPublish->ShowBlankPage();
    } else if (index == pgTheme) {
        FThemes->PreviewProjectTheme();
        FPublish->ShowBlankPage();
        FThemes->EnsureThemeBrowser();
    } else if (index == pgPublish) {
        // Calls the double-click handler directly, without a Sender, as part of entering the page.
        FPublish->EdSWFFileDblClick(nullptr);
        FPublish->FocusMakeButton();
    }
    FThemes->EnableDeleteTemplate(index == pgTheme);
    // Stays last: focusing a step button can fire its OnEnter, which writes that button's own
    // message to the same status panel.
    ShowStepStatus();
}

// A hidden window cannot take the focus, so a page set before the window is shown leaves the focus
// alone.
void TNeoTov::FocusStepButton(int index) {
    if (Visible()) FP->FStepButtons[index]->SetFocus();
}

void TNeoTov::ShowStepStatus() {
    const int messages[] = {32, 33, 34};
    // Until FCreationDone is set, message 42 stands here whatever the page. After that, pages 0, 1
    // and 2 give 32, 33 and 34; the clamp keeps the array access in range.
    SetStatusText(1, FP->FCreationDone ? messages[std::clamp(FP->FCurrentPage, 0, 2)] : 42, "");
}

void TNeoTov::SetStatusText(int panel, int messageNo, const std::string& text) {
    FHost->SetStatusText(panel, messageNo, text);
}

// at() throws for a panel that does not exist; a negative number turns into a huge index and
// throws too.
std::string TNeoTov::StatusText(int panel) const { return FP->Stat1->Panels().at(static_cast<size_t>(panel)).Text; }

void TNeoTov::SetListsActiveLook(bool active) {
    // The window can become active or inactive before BuildPages has made the pages whose lists
    // are used here.
    if (!FPhotos || !FThemes) return;
    for (TPListThumbs* lists : {&FPhotos->FolderThumbs(), &FPhotos->ProjectThumbs(), &FThemes->ThemeThumbs()})
        SetPListActiveLook(lists->List(), active);
}
