/*
 * Carries language, font, active look, skin and background from a form or panel to the controls in
 * it. Each chain is built on first use and pairs classes with the call they need; the routines
 * below walk a container and hand its members to a chain, where the first matching rule ends the
 * search. Containers are reached in depth because some rules call the same routine again for their
 * own children. The language and font routines walk the components an owner holds, while the
 * others walk the child controls of a parent.
 */
#include "controls/qt/FormControls.h"

#include "controls/qt/MacBasis.h"
#include "controls/qt/MacCustom.h"
#include "controls/qt/ColorPicker.h"
#include "controls/qt/MacPrime.h"
#include "controls/qt/MacSlider.h"
#include "controls/qt/NeoCustomPage.h"
#include "controls/qt/MyScrollBar.h"
#include "controls/qt/MyPanel.h"
#include "controls/qt/ShadowLabel.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

// ---- The chains, in the order their Parts give

TDispatchChain<uint8_t>& LanguageRules() {
    // Built once and returned by reference, so a rule added by other code stays for the rest of
    // the run and takes its place by rank.
    static TDispatchChain<uint8_t> chain = [] {
        TDispatchChain<uint8_t> c;
        c.AddClass<TMyPanel>(1, [](TMyPanel* p, uint8_t v) { p->SetLanguage(v); });
        c.AddClass<TQuickPanel>(2, [](TQuickPanel* p, uint8_t v) {
            if (auto* black = dynamic_cast<TBlackPanel*>(p)) black->SetLanguage(v);
            // Goes on into the components that the quick panel itself owns, as the caller's loop
            // covers only those of its own owner.
            SetFormLanguage(p, v);
        });
        c.AddClass<TMacCustomBil>(3, [](TMacCustomBil* b, uint8_t v) { b->SetLanguage(v); });
        c.AddClass<TShadowLabel>(4, [](TShadowLabel* l, uint8_t v) { l->SetLanguage(v); });
        // 5: the picture controls.
        c.AddClass<TMacIcon>(6, [](TMacIcon* i, uint8_t v) { i->SetLanguage(v); });
        c.AddClass<TMacSlider>(7, [](TMacSlider* s, uint8_t v) { s->SetLanguage(v); });
        c.AddClass<TMWinTab>(8, [](TMWinTab* t, uint8_t v) { t->SetLanguage(v); });  // rebuilds its tabs
        c.AddClass<TMacPrime>(9, [](TMacPrime* p, uint8_t v) { p->SetLanguage(v); });
        c.AddClass<TColorPickerDialog>(10, [](TColorPickerDialog* d, uint8_t v) { d->SetLanguage(v); });
        c.AddClass<TBLCheck>(11, [](TBLCheck* b, uint8_t v) { b->SetLanguage(v); });
        c.AddClass<TBLLabel>(12, [](TBLLabel* b, uint8_t v) { b->SetLanguage(v); });
        c.AddClass<TBLButton>(13, [](TBLButton* b, uint8_t v) { b->SetLanguage(v); });
        return c;
    }();
    return chain;
}

TDispatchChain<>& FontNameRules() {
    static TDispatchChain<> chain = [] {
        TDispatchChain<> c;
        // An empty action: these rules only say that a class takes part. SetFormFontName uses the
        // result of Run as the answer and changes the font itself, so a class without a rule keeps
        // its font.
        auto takes = [](auto*) {};
        c.AddClass<TQuickPanel>(1, [](TQuickPanel* q) {
            if (q->Visible()) q->SetBounds(q->Left(), q->Top(), q->Width(), q->Height());
        });
        c.AddClass<TMyPanel>(2, takes);
        c.AddClass<TMacSlider>(3, takes);
        c.AddClass<TMacCheck>(4, takes);
        c.AddClass<TMacButton>(5, takes);
        c.AddClass<TComboBox>(6, takes);
        c.AddClass<TMemo>(7, takes);
        // Equal ranks keep the order in which they were added, so this test comes before the one
        // for TListBox.
        c.AddClass<TCheckListBox>(8, takes);  // a list box too
        c.AddClass<TListBox>(8, takes);
        // 9: the folder tree.
        c.AddClass<TMacPrime>(11, takes);
        return c;
    }();
    return chain;
}

TDispatchChain<bool>& ActiveLookRules() {
    static TDispatchChain<bool> chain = [] {
        TDispatchChain<bool> c;
        // A panel passes the state on to its children through SetControlsActive, which comes back
        // to this chain for each of them, so nested panels are followed to any depth.
        c.AddClass<TMyPanel>(1, [](TMyPanel* p, bool a) { SetControlsActive(p, a); });
        c.AddClass<TQuickPanel>(1, [](TQuickPanel* p, bool a) { SetControlsActive(p, a); });
        c.AddClass<TMacIcon>(2, [](TMacIcon* i, bool a) { i->SetActive(a); });  // and the check icons
        c.AddClass<TMacCustom>(3, [](TMacCustom* m, bool a) { m->SetActiveLook(a); });
        c.AddClass<TMacSlider>(4, [](TMacSlider* s, bool a) { s->SetActiveLook(a); });
        c.AddClass<TMyScrollBar>(5, [](TMyScrollBar* b, bool a) { b->SetActiveLook(a); });
        // 6: the picture lists.
        c.AddClass<TMacPrime>(7, [](TMacPrime* p, bool a) { p->SetActiveLook(a); });
        return c;
    }();
    return chain;
}

TDispatchChain<TMainRsc&>& SkinRules() {
    static TDispatchChain<TMainRsc&> chain = [] {
        TDispatchChain<TMainRsc&> c;
        // A control that keeps its built-in picture matches here and nothing is done to it.
        // Because a match ends the search, no later rule can give it a skin; this rule must
        // therefore keep the lowest rank.
        c.Add(
            1,
            [](TComponent* x) {
                auto* m = dynamic_cast<TMacCustom*>(x);
                return m && m->RetainBuiltInPict();
            },
            [](TComponent*, TMainRsc&) {});
        c.AddClass<TMacProgress>(2, [](TMacProgress* p, TMainRsc& s) {
            // The skin holds the address of a bitmap pointer. It is read here once, and a missing
            // slot gives nullptr; the scroll bar rule below passes on the slot itself instead.
            p->SetProgressBackground(s.ProgressBase ? *s.ProgressBase : nullptr);
            p->SetPatternBitmap(s.Progress ? *s.Progress : nullptr);
        });
        c.AddClass<TMacCheck>(3, [](TMacCheck* b, TMainRsc& s) { b->ApplySkinGraphic(s.CheckStrip); });
        c.AddClass<TMacButton>(4, [](TMacButton* b, TMainRsc& s) { b->ApplySkinGraphic(s.ButtonStrip); });
        c.Add(
            5,
            [](TComponent* x) {
                auto* s = dynamic_cast<TMacSlider*>(x);
                // The test fails for a slider that keeps its built-in picture. Unlike rank 1, this
                // lets the search go on to the later rules.
                return s && !s->RetainBuiltInPict();
            },
            [](TComponent* x, TMainRsc& r) {
                auto* s = dynamic_cast<TMacSlider*>(x);
                // The first letter of the component name chooses the knob, and case counts:
                // "LeftBar" gets Knob, "Volume" gets VideoKnob, and "volume" or an empty name gets
                // MiniKnob. Renaming a slider can thus change its look.
                const char first = s->Name().empty() ? 0 : s->Name()[0];
                s->SetSkin(first == 'L'       ? r.Knob
                               : first == 'V' ? r.VideoKnob
                                              : r.MiniKnob,
                           s->Vertical() ? r.VKnobBase : r.KnobBase);
            });
        c.AddClass<TMyVScrollBar>(6, [](TMyVScrollBar* b, TMainRsc& r) {
            b->SetSkinSlot(r.VScrollBar);  // the slot, so a rebuilt skin is followed
            b->SetArrowBind(r.ArrowBind != 0);
            b->Repaint();
        });
        c.AddClass<TMWinTab>(7, [](TMWinTab* t, TMainRsc& s) { t->SetTabSkin(s.TabStripScan); });
        c.AddClass<TMyPanel>(8, [](TMyPanel* p, TMainRsc& s) { p->ApplySkin(&s); });
        c.AddClass<TQuickPanel>(9, [](TQuickPanel* p, TMainRsc& s) { p->ApplySkin(&s); });
        // 10: the picture lists; 11 also takes the picture canvas.
        c.AddClass<TPanel>(11, [](TPanel* p, TMainRsc& s) { ApplySkinToChildren(p, s); });
        c.AddClass<TNeoCustomPage>(12, [](TNeoCustomPage* p, TMainRsc& s) {
            ApplySkinToChildren(p, s);
            // The children of every page are walked too, not just those of the page shown.
            for (int i = 0; i < p->PageCount(); ++i) ApplySkinToChildren(p->Pages(i), s);
        });
        return c;
    }();
    return chain;
}

TDispatchChain<TBitmapRef, TPoint>& BackgroundRules() {
    static TDispatchChain<TBitmapRef, TPoint> chain = [] {
        TDispatchChain<TBitmapRef, TPoint> c;
        c.AddClass<TMacCustom>(1, [](TMacCustom* m, TBitmapRef b, TPoint o) { m->SetSharedBackground(b, o); });
        c.AddClass<TMacPrime>(1, [](TMacPrime* p, TBitmapRef b, TPoint o) { p->SetSharedBackground(b, o); });
        c.AddClass<TMacSlider>(2, [](TMacSlider* s, TBitmapRef b, TPoint o) { s->SetSharedBackground(b, o); });
        c.AddClass<TMacIcon>(3, [](TMacIcon* i, TBitmapRef b, TPoint o) {
            const QWidget* parent = i->Widget()->parentWidget();
            // The position of the icon's parent is added to the offset: a parent at 10, 20 with an
            // offset of 5, 5 gives 15, 25. Without a parent widget the offset is used as it is.
            const TPoint origin = parent ? TPoint{parent->x(), parent->y()} : TPoint{0, 0};
            i->SetBackground(b, TPoint{origin.X + o.X, origin.Y + o.Y});
        });
        c.AddClass<TMyPanel>(4, [](TMyPanel* p, TBitmapRef b, TPoint) { p->SetParentBackground(b); });
        return c;
    }();
    return chain;
}

// ---- The routines

void SetFormLanguage(TComponent* owner, uint8_t value) {
    if (!owner) return;
    for (int i = 0; i < owner->ComponentCount(); ++i) LanguageRules().Run(owner->Components(i), value);
}

void SetFormFontName(TForm* form, const std::string& faceName, int size) {
    if (!form) return;
    auto change = [&](TControl* c) {
        c->Font().SetCharset(1);  // DEFAULT_CHARSET
        c->Font().SetName(faceName);
        // A size of 0 or less changes the face and leaves the size alone.
        if (size > 0) c->Font().SetSize(size);
    };
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* component = form->Components(i);
        // Shadow labels are dealt with before the TWinControl test and need no rule in
        // FontNameRules.
        if (auto* label = dynamic_cast<TShadowLabel*>(component)) {
            change(label);
            continue;
        }
        auto* windowed = dynamic_cast<TWinControl*>(component);
        if (!windowed) continue;
        // The font changes first, then the rule's own work (a quick panel re-applies its bounds).
        if (!FontNameRules().Run(windowed)) continue;
        change(windowed);
        // The rule's own SetBounds ran inside Run, while the old font was still set, so it is
        // repeated here with the new one.
        if (auto* quick = dynamic_cast<TQuickPanel*>(windowed); quick && quick->Visible())
            quick->SetBounds(quick->Left(), quick->Top(), quick->Width(), quick->Height());
    }
}

void SetControlsActive(TWinControl* parent, bool active) {
    if (!parent) return;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* child = parent->Controls(i);
        if (auto* label = dynamic_cast<TShadowLabel*>(child)) {
            // Labels show the state by being enabled or disabled, and this happens even when they
            // are hidden.
            label->SetEnabled(active);
            continue;
        }
        // A hidden control is passed over with all its children and keeps its former look, so call
        // this again after showing it.
        if (!dynamic_cast<TWinControl*>(child) || !child->Visible()) continue;
        ActiveLookRules().Run(child, active);
    }
}

void ApplySkinToChildren(TWinControl* container, TMainRsc& skins) {
    if (!container) return;
    for (int i = 0; i < container->ControlCount(); ++i) SkinRules().Run(container->Controls(i), skins);
}

void ShareBackgroundWithChildren(TWinControl* parent, TBitmapRef bitmap, TPoint offset) {
    if (!parent) return;
    // Every child gets the same offset; the rules decide what a class adds to it.
    for (int i = 0; i < parent->ControlCount(); ++i) BackgroundRules().Run(parent->Controls(i), bitmap, offset);
}

void ShareBackgroundWithIcons(TWinControl* parent, TBitmapRef bitmap, TPoint offset) {
    if (!parent) return;
    // Offset, parent position and icon position are summed. With an offset of 0, 0, a parent at
    // 10, 20 and an icon at 5, 6, the icon's background starts at 15, 26.
    const TPoint origin{parent->Left() + offset.X, parent->Top() + offset.Y};
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* icon = dynamic_cast<TMacIcon*>(parent->Controls(i)))
            icon->SetBackground(bitmap, TPoint{origin.X + icon->Left(), origin.Y + icon->Top()});
}

void ShareBasisScanWithChildren(TMacBasis* panel, TBmpScan* scan, TPoint offset) {
    if (!panel || !scan) return;
    // This refers to the bitmap inside scan, so scan has to live as long as a child still uses it.
    TBitmapRef bitmap = &scan->Bitmap;
    for (int i = 0; i < panel->ControlCount(); ++i) {
        TControl* child = panel->Controls(i);
        if (auto* basis = dynamic_cast<TMacBasis*>(child)) {
            // A nested basis gets a point that already includes its own position: offset 4, 4 and
            // a child at 30, 10 give 34, 14. The other classes get the bare offset, and custom
            // controls and sliders are also switched to parent-relative. The children of the
            // nested basis are not visited here.
            basis->SetBackground(bitmap, TPoint{offset.X + child->Left(), offset.Y + child->Top()});
        } else if (auto* custom = dynamic_cast<TMacCustom*>(child)) {
            custom->SetSharedBackground(bitmap, offset);
            custom->SetParentRelative(true);
        } else if (auto* slider = dynamic_cast<TMacSlider*>(child)) {
            slider->SetSharedBackground(bitmap, offset);
            slider->SetParentRelative(true);
        } else if (auto* prime = dynamic_cast<TMacPrime*>(child)) {
            prime->SetSharedBackground(bitmap, offset);
        }
    }
}

// The classes are tried in order and only the first match repaints. A null child fails every cast,
// so nothing happens.
void RefreshSkinnedControl(TControl* child) {
    if (auto* panel = dynamic_cast<TMyPanel*>(child)) panel->RefreshPanel();
    else if (auto* slider = dynamic_cast<TMacSlider*>(child)) slider->Repaint();
    else if (auto* button = dynamic_cast<TMacBtBase*>(child)) button->Repaint();
    else if (auto* icon = dynamic_cast<TMacIcon*>(child)) icon->RepaintWithBackground();
}

void RefreshSkinnedControls(TWinControl* parent) {
    if (!parent) return;
    for (int i = 0; i < parent->ControlCount(); ++i) RefreshSkinnedControl(parent->Controls(i));
}

void CenterPanelInQuickPanel(TControl* quickPanel, TControl* panel) {
    auto* quick = dynamic_cast<TQuickPanel*>(quickPanel);
    auto* page = dynamic_cast<TMyPanel*>(panel);
    if (!quick || !page) return;
    // A quick panel 400 wide and a page 300 wide give a left edge of 50. A page wider than the
    // panel gets a negative edge and sticks out on both sides.
    page->SetBounds((quick->Width() - page->Width()) / 2, (quick->Height() - page->Height()) / 2, page->Width(),
                    page->Height());
    // Must follow SetBounds, since the offset is the page's new position. A page with its own scan
    // or shadow keeps its own background.
    if (!page->UseMyOwnScan() && !page->UseMyOwnShadow)
        page->SetParentBackground(&quick->Base().Bitmap, TPoint{page->Left(), page->Top()});
}

// Links the background without moving the page, and without the test for an own scan or shadow
// that CenterPanelInQuickPanel makes. The offset is the page's position at the time of the call.
void LinkPanelToQuickPanel(TControl* quickPanel, TControl* panel) {
    auto* quick = dynamic_cast<TQuickPanel*>(quickPanel);
    auto* page = dynamic_cast<TMyPanel*>(panel);
    if (!quick || !page) return;
    page->SetParentBackground(&quick->Base().Bitmap, TPoint{page->Left(), page->Top()});
}
