/*
 * Builds a button as one owned tag and writes it, followed by its sound tag when a sound is in
 * use. The constructor and Assign pick the tag class, and FAdvanced must agree with it. Records
 * and condition blocks go into the tag, which owns them, while callers get raw pointers. One
 * script object is pointed at a block's action list before release actions are appended.
 */
#include "swf/FlashButton.h"

#include <algorithm>

TFlashButton::TFlashButton(TFlashMovie* owner, bool trackAsMenu, bool advanced)
    : TFlashVisualObject(owner), FAdvanced(advanced), FScript(std::make_unique<TFlashActionScript>(owner)) {
    if (advanced) {
        auto t = std::make_unique<TSWFDefineButton2>();
        t->TrackAsMenu = trackAsMenu;
        FTag = std::move(t);
    } else {
        FTag = std::make_unique<TSWFDefineButton>();
    }
}

TFlashButton::~TFlashButton() = default;

void TFlashButton::SetCharacterId(uint16_t id) {
    TFlashVisualObject::SetCharacterId(id);
    FTag->ButtonId = id;
}

TSWFButtonRecord* TFlashButton::AddRecord(TFlashVisualObject* object, uint8_t states, uint16_t depth) {
    // An object shown in several states is listed once, so CollectReferences reports it once. A
    // null object gives character id 0.
    if (object && std::find(FShown.begin(), FShown.end(), object) == FShown.end()) FShown.push_back(object);
    return AddRecordId(object ? object->GetCharacterId() : 0, states, depth);
}

TSWFButtonRecord* TFlashButton::AddRecordId(uint16_t characterId, uint8_t states, uint16_t depth) {
    auto r = std::make_unique<TSWFButtonRecord>(characterId);
    r->Depth = depth;
    r->States = states;
    r->InButton2 = FAdvanced;
    if (FAdvanced) r->ColorTransform();
    FTag->Records.push_back(std::move(r));
    return FTag->Records.back().get();
}

TSWFButtonCondAction* TFlashButton::AddCondAction(uint16_t conditions) {
    auto* b2 = dynamic_cast<TSWFDefineButton2*>(FTag.get());
    if (!b2) return nullptr;
    auto c = std::make_unique<TSWFButtonCondAction>();
    // Nine bits are kept, in line with FindCondAction, which creates blocks for bits 0 to 8.
    c->Conditions = conditions & 0x1FF;
    b2->CondActions.push_back(std::move(c));
    return b2->CondActions.back().get();
}

TSWFButtonCondAction* TFlashButton::FindCondAction(int condition, bool create) {
    auto* b2 = dynamic_cast<TSWFDefineButton2*>(FTag.get());
    if (!b2) return nullptr;
    // The search accepts bits 0 to 15 and returns the first block holding the bit, which may hold
    // other bits too. Bit 3, for example, is looked up as 1 << 3 = 8.
    if (condition >= 0 && condition <= 15)
        for (auto& c : b2->CondActions)
            if (c->Conditions & (1 << condition)) return c.get();
    return create && condition >= 0 && condition <= 8 ? AddCondAction(uint16_t(1 << condition)) : nullptr;
}

TFlashActionScript& TFlashButton::ReleaseActions() {
    // Null here means a plain button, since an advanced one gets a block for bit 3 if it has none.
    if (TSWFButtonCondAction* c = FindCondAction(3, true)) FScript->SetActionList(c);
    else if (auto* b = dynamic_cast<TSWFDefineButton*>(FTag.get()))
        FScript->SetActionList(&b->Actions);  // a plain button's actions run on release
    return *FScript;
}

void TFlashButton::Assign(const TBasedSWFObject& Source) {
    TFlashVisualObject::Assign(Source);
    auto* s = dynamic_cast<const TFlashButton*>(&Source);
    if (!s) return;
    FAdvanced = s->FAdvanced;
    FTag = s->FAdvanced ? std::unique_ptr<TSWFBasedButton>(std::make_unique<TSWFDefineButton2>())
                        : std::unique_ptr<TSWFBasedButton>(std::make_unique<TSWFDefineButton>());
    FTag->Assign(*s->FTag);
    FSound.Assign(s->FSound);
    // The pointers are not owned: both buttons now refer to the same shown objects.
    FShown = s->FShown;
}

void TFlashButton::WriteToStream(TBitsEngine& BE) {
    FTag->ButtonId = GetCharacterId();
    FTag->WriteToStream(BE);
    if (FSound.AnyInUse()) {
        FSound.ButtonId = GetCharacterId();
        FSound.WriteToStream(BE);
    }
}

void TFlashButton::CollectReferences(std::vector<TFlashObject*>& Out) const {
    for (auto* o : FShown) Out.push_back(o);
}
