#pragma once
// Menus: items over QAction, the main menu as a QMenuBar at the top of a form, pop-up menus.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;
    const std::string& Caption() const { return FCaption; }
    // "-" makes a separator.
    void SetCaption(const std::string& c);
    bool Checked() const { return FChecked; }
    void SetChecked(bool v);
    // A click turns the check mark over before OnClick.
    bool AutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool v);
    bool Enabled() const { return FAction->isEnabled(); }
    void SetEnabled(bool v) { FAction->setEnabled(v); }
    bool Visible() const { return FAction->isVisible(); }
    void SetVisible(bool v) { FAction->setVisible(v); }
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool v);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int g) { FGroupIndex = g; }
    // A key sequence in Qt's text form, such as "Ctrl+1".
    void SetShortCut(const std::string& keys);
    void SetHint(const std::string& h) { FAction->setStatusTip(QString::fromStdString(h)); }

    // Children are owned by this item; a change shows in a menu already attached or shown.
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int i) const { return FItems.at(static_cast<size_t>(i)); }
    TMenuItem* ParentItem() const { return FParentItem; }
    int MenuIndex() const;
    virtual void Click();
    QAction* Action() const { return FAction; }
    QMenu* SubMenu();
    TNotifyEvent OnClick;

private:
    void Rebuild();
    std::string FCaption;
    QAction* FAction;
    std::unique_ptr<QMenu> FMenu;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParentItem = nullptr;
    bool FRadioItem = false;
    bool FChecked = false;
    bool FAutoCheck = false;
    int FGroupIndex = 0;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* owner);
    TMenuItem& Items() { return *FItems; }

protected:
    TMenuItem* FItems;
};

class TForm;

class TMainMenu : public TMenu {
public:
    explicit TMainMenu(TComponent* owner);
    // Puts the menu bar on the form; the form's aligned controls start below it.
    void AttachTo(TForm* form);
    QMenuBar* Bar() const { return FBar; }
    void Rebuild();

private:
    QMenuBar* FBar = nullptr;
};

class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(TComponent* owner);
    // Shows the menu at a screen point.
    void Popup(int x, int y);
    // The control whose right click showed the menu last.
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* c) { FPopupComponent = c; }
    TNotifyEvent OnPopup;

private:
    TComponent* FPopupComponent = nullptr;
};
