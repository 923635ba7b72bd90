/*
 * Keeps an ordered list of page panels and brings one of them to the front. A page enters the list
 * through its own SetParent and leaves it in its destructor, so the container only creates,
 * parents and deletes pages. The active page is not stored: it is read back from the stacking
 * order of the child widgets, which SetActivePage changes. Gradient settings live in the container
 * and are pushed to the sub panel and the pages.
 */
#include "controls/qt/NeoCustomPage.h"

#include <algorithm>

// ---- TNeoPageBody

TNeoPageBody::TNeoPageBody(TComponent* owner) : TNeoGradPanel(owner) {
    SetBevelInner(bvNone);
    SetBevelOuter(bvRaised);
    SetBevelWidth(1);
    SetBorderWidth(0);
    SetColor(clBtnFace);
}

TNeoPageBody::~TNeoPageBody() {
    if (FContainer) std::erase(FContainer->FPages, this);
    FContainer = nullptr;
}

void TNeoPageBody::SetParent(TWinControl* parent) {
    TNeoCustomPage* container = dynamic_cast<TNeoCustomPage*>(parent);
    auto* beside = dynamic_cast<TNeoPageBody*>(parent);
    if (parent && !container && !beside) return;
    // A page that has no container itself gives null here, and the call then returns with the
    // present parent kept.
    if (beside) container = beside->FContainer;
    if (parent && !container) return;  // a page outside any container
    // Leaving the old list comes before the insertion below, so a move within one container does
    // not list the page twice. With pages A, B, C, giving C the parent A yields C, A, B.
    if (FContainer) std::erase(FContainer->FPages, this);
    FContainer = container;
    TNeoGradPanel::SetParent(container);
    if (!container) return;
    SetAlign(alClient);
    auto& pages = container->FPages;
    auto at = beside ? std::find(pages.begin(), pages.end(), beside) : pages.end();
    pages.insert(at, this);
}

// ---- TNeoCustomPage

TNeoCustomPage::TNeoCustomPage(TComponent* owner) : TCustomControl(owner) {
    SetDoubleBuffered(true);
    TControl::SetBounds(0, 0, 350, 200);
}

// The pages go while FPages still exists, because each page's destructor erases itself from it;
// that erasure also ends the loop.
TNeoCustomPage::~TNeoCustomPage() {
    // The page list owns its pages.
    while (!FPages.empty()) delete FPages.back();
}

TNeoPageBody* TNeoCustomPage::Pages(int index) const {
    if (index < 0 || index >= PageCount()) throw ENeoPageError("TWizrd.GetPages: Index is Out of Range");
    return FPages[static_cast<size_t>(index)];
}

void TNeoCustomPage::SetPageCount(int count) {
    if (count < 0) return;
    while (PageCount() < count) {
        auto* page = new TNeoPageBody(Owner());
        page->SetParent(this);
        if (FPageGradEnabled) ApplyPageGradient(page);
    }
    while (PageCount() > count) delete FPages.back();
}

int TNeoCustomPage::ActivePage() const {
    // The front-most page: the last of the pages among the children in stacking
    // order.
    const QObjectList& children = Widget()->children();
    // Searched from the back, since Qt keeps the top-most child last. The sub panel fails the cast
    // and is passed over; visibility plays no part.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* page = dynamic_cast<TNeoPageBody*>(*it)) {
            const auto at = std::find(FPages.begin(), FPages.end(), page);
            if (at != FPages.end()) return static_cast<int>(at - FPages.begin());
        }
    return -1;
}

void TNeoCustomPage::SetActivePage(int index) {
    // During loading the index is only noted, unchecked, as pages may still be added; Loaded
    // applies it and the range check happens then.
    if (Loading()) {
        FLoadedActivePage = index;
        return;
    }
    if (index < 0 || index >= PageCount()) return;
    TNeoPageBody* page = FPages[static_cast<size_t>(index)];
    // The new page is shown and raised before the others are hidden, so the container is not left
    // bare in between. The handler runs while the former page may still be visible.
    page->SetVisible(true);
    page->BringToFront();
    if (OnChangeActivePage) OnChangeActivePage(this, index);
    for (TNeoPageBody* p : FPages) p->SetVisible(p == page);
}

void TNeoCustomPage::Loaded() {
    TCustomControl::Loaded();
    AdjustSubPanel();
    if (FLoadedActivePage >= 0) SetActivePage(FLoadedActivePage);
}

void TNeoCustomPage::SetParent(TWinControl* parent) {
    TCustomControl::SetParent(parent);
    // Later changes of parent keep the sub panel made the first time.
    if (!parent || FSubPanel) return;
    FSubPanel = new TNeoGradPanel(this);
    FSubPanel->SetParent(this);
    FSubPanel->SetColor(Color());
    FSubPanel->SetCtl3D(FFrame3D);
    PassGradient();
    AdjustSubPanel();
}

void TNeoCustomPage::AdjustSubPanel() {
    if (!FSubPanel) return;
    FSubPanel->SetAlign(FAlignSubPanel);
    // TextHeight measures with the canvas font, so the control's font must be copied first. A text
    // height of 13 gives a panel 39 high.
    Canvas().Font().Assign(Font());
    FSubPanel->SetHeight(3 * Canvas().TextHeight("O"));
}

void TNeoCustomPage::FontChanged() {
    TCustomControl::FontChanged();
    AdjustSubPanel();
}

void TNeoCustomPage::DoPrevPage() {
    bool can = true;
    if (OnPrevPage) OnPrevPage(this, can);
    if (can && ActivePage() > 0) SetActivePage(ActivePage() - 1);
}

void TNeoCustomPage::DoNextPage() {
    bool can = true;
    if (OnNextPage) OnNextPage(this, can);
    // Without pages ActivePage is -1 and 0 < 0 fails; on the last of three pages 3 < 3 fails, so
    // there is no wrap-around.
    if (can && ActivePage() + 1 < PageCount()) SetActivePage(ActivePage() + 1);
}

void TNeoCustomPage::DoCancel() {
    if (OnCancel) OnCancel(this);
}

void TNeoCustomPage::PassGradient() {
    // Colours set before the sub panel exists are not lost: SetParent calls this again once it is
    // made.
    if (!FSubPanel) return;
    FSubPanel->SetGradientDirection(FDirection);
    FSubPanel->SetGradientStartColor(FStart);
    FSubPanel->SetGradientEndColor(FEnd);
}

void TNeoCustomPage::ApplyPageGradient(TNeoPageBody* page) {
    page->SetGradientDirection(FPageDirection);
    page->SetGradientStartColor(FPageStart);
    page->SetGradientEndColor(FPageEnd);
    page->SetCtl3D(FPageCtl3D);
}

void TNeoCustomPage::SetGradientDirection(TGradientDirection d) { FDirection = d, PassGradient(); }
void TNeoCustomPage::SetGradientStartColor(TColor c) { FStart = c, PassGradient(); }
void TNeoCustomPage::SetGradientEndColor(TColor c) { FEnd = c, PassGradient(); }

void TNeoCustomPage::ReapplyPageGradient() {
    // While disabled, the page settings, Ctl3D included, are only stored. Enabling pushes them to
    // the pages; disabling leaves the pages as they look.
    if (FPageGradEnabled)
        for (TNeoPageBody* p : FPages) ApplyPageGradient(p);
}

void TNeoCustomPage::SetPageGradEnabled(bool v) { FPageGradEnabled = v, ReapplyPageGradient(); }
void TNeoCustomPage::SetPageGradDirection(TGradientDirection d) { FPageDirection = d, ReapplyPageGradient(); }
void TNeoCustomPage::SetPageGradStartColor(TColor c) { FPageStart = c, ReapplyPageGradient(); }
void TNeoCustomPage::SetPageGradEndColor(TColor c) { FPageEnd = c, ReapplyPageGradient(); }
void TNeoCustomPage::SetPageCtl3D(bool v) { FPageCtl3D = v, ReapplyPageGradient(); }

void TNeoCustomPage::SetFrame3D(bool v) {
    FFrame3D = v;
    if (FSubPanel) FSubPanel->SetCtl3D(v);
}

void TNeoCustomPage::SetAlignSubPanel(TAlign a) {
    FAlignSubPanel = a;
    AdjustSubPanel();
}
