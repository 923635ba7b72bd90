/*
 * Builds menus as a tree of items, each wrapping one QAction, with a QMenu made only once an item
 * needs a submenu. A click in Qt arrives through the action's triggered signal and ends in Click,
 * which settles the check mark before it calls OnClick. Changes to the tree go to the item's own
 * QMenu, and at the root of a main menu to the bar as well. The root item is owned by its menu,
 * which is how the code finds the bar to rebuild.
 */
#include "platform/vcl/Menus.h"

#include "platform/vcl/Forms.h"

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), FAction(new QAction()) {
    QObject::connect(FAction, &QAction::triggered, [this](bool) {
        // Qt turns a checkable action over by itself; the item decides in Click.
        FAction->setChecked(FChecked);
        Click();
    });
}

TMenuItem::~TMenuItem() {
    BeginDestroy();
    if (FParentItem) FParentItem->Remove(this);
    // Children are unlinked first, so that their destructors do not call Remove on this item while
    // its list is being walked. Those with an owner are left for that owner to delete.
    for (TMenuItem* c : FItems) c->FParentItem = nullptr;
    for (TMenuItem* c : std::vector<TMenuItem*>(FItems))
        if (!c->Owner()) delete c;
    FMenu.reset();
    delete FAction;
}

void TMenuItem::SetCaption(const std::string& c) {
    FCaption = c;
    FAction->setSeparator(c == "-");
    // A separator with a text is drawn as a titled section: the line alone.
    FAction->setText(c == "-" ? QString() : QString::fromStdString(c));
}

void TMenuItem::SetChecked(bool v) {
    if (v && FRadioItem && FParentItem)
        for (TMenuItem* s : FParentItem->FItems)
            if (s != this && s->FRadioItem && s->FGroupIndex == FGroupIndex) {
                s->FChecked = false;
                s->FAction->setChecked(false);
            }
    FChecked = v;
    // Checkable comes before checked, because a QAction shows a mark only while it is checkable.
    FAction->setCheckable(FAction->isCheckable() || v || FRadioItem || FAutoCheck);
    FAction->setChecked(v);
}

void TMenuItem::SetAutoCheck(bool v) {
    FAutoCheck = v;
    if (v) FAction->setCheckable(true);
}

void TMenuItem::SetRadioItem(bool v) {
    FRadioItem = v;
    FAction->setCheckable(true);
}

void TMenuItem::SetShortCut(const std::string& keys) {
    FAction->setShortcut(QKeySequence(QString::fromStdString(keys)));
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    // Leaving the old parent comes before the clamp, as a move inside one parent shortens the
    // list: with three items, moving the first to index 3 ends at 2, the last place.
    if (item->FParentItem) item->FParentItem->Remove(item);
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParentItem = this;
    Rebuild();
    if (!FParentItem)
        if (auto* menu = dynamic_cast<TMainMenu*>(Owner())) menu->Rebuild();
}

void TMenuItem::Remove(TMenuItem* item) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
    if (item->FParentItem == this) item->FParentItem = nullptr;
    if (FMenu && !Destroying()) FMenu->removeAction(item->FAction);
    if (!FParentItem && !Destroying())
        if (auto* menu = dynamic_cast<TMainMenu*>(Owner()); menu && !menu->Destroying()) menu->Rebuild();
}

int TMenuItem::MenuIndex() const {
    if (!FParentItem) return -1;
    const auto& l = FParentItem->FItems;
    return static_cast<int>(std::find(l.begin(), l.end(), this) - l.begin());
}

QMenu* TMenuItem::SubMenu() {
    if (!FMenu) {
        FMenu = std::make_unique<QMenu>();
        FAction->setMenu(FMenu.get());
    }
    return FMenu.get();
}

void TMenuItem::Rebuild() {
    QMenu* m = SubMenu();
    // Clearing leaves the items' actions alive, since they have no QObject parent and the items
    // delete them.
    m->clear();
    for (TMenuItem* c : FItems) m->addAction(c->FAction);
}

void TMenuItem::Click() {
    if (FRadioItem) SetChecked(true);
    else if (FAutoCheck) SetChecked(!FChecked);
    if (OnClick) OnClick(this);
}

TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(this)) {}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

void TMainMenu::AttachTo(TForm* form) {
    if (!form) return;
    FBar = new QMenuBar(form);
    form->SetMenuBar(FBar);
    Rebuild();
}

void TMainMenu::Rebuild() {
    if (!FBar) return;
    FBar->clear();
    for (int i = 0; i < FItems->Count(); ++i) {
        TMenuItem* top = FItems->Items(i);
        if (top->Count() > 0) top->SubMenu()->setTitle(QString::fromStdString(top->Caption()));
        FBar->addAction(top->Action());
    }
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::Popup(int x, int y) {
    if (Destroying()) return;
    // The handler runs before the menu shows, so it can still change the items.
    if (OnPopup) OnPopup(this);
    FItems->SubMenu()->popup(QPoint(x, y));
}
