/*
 * Declares a button that fills its tag through records and condition blocks and numbers it when
 * written. The choice between the two tag kinds is made at construction and changes later only
 * through Assign. Condition blocks exist for the advanced kind alone, so the methods that return
 * them give null on a plain button.
 */
#pragma once
// The button character: DefineButton2 (advanced) or DefineButton, with its button sounds.
#include <memory>
#include <vector>

#include "swf/ButtonTags.h"
#include "swf/FlashActionScript.h"
#include "swf/FlashObjects.h"

class TFlashButton : public TFlashVisualObject {
public:
    TFlashButton(TFlashMovie* owner, bool trackAsMenu = false, bool advanced = true);
    ~TFlashButton() override;

    bool Advanced() const { return FAdvanced; }
    TSWFBasedButton& ButtonTag() { return *FTag; }
    TSWFDefineButtonSound& SoundTag() { return FSound; }
    // States: TSWFButtonRecord::StateUp, StateDown, StateOver, StateHitTest.
    TSWFButtonRecord* AddRecord(TFlashVisualObject* object, uint8_t states, uint16_t depth);
    TSWFButtonRecord* AddRecordId(uint16_t characterId, uint8_t states, uint16_t depth);
    TSWFButtonCondAction* AddCondAction(uint16_t conditions);
    TSWFButtonCondAction* FindCondAction(int condition, bool create);
    TFlashActionScript& ReleaseActions();
    TFlashActionScript& ActionScript() { return *FScript; }
    TSWFStartSound& IdleToOverUpSound() { return FSound.IdleToOverUpSound(); }

    void SetCharacterId(uint16_t id) override;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return FAdvanced ? 3 : 1; }
    void WriteToStream(TBitsEngine& BE) override;
    void CollectReferences(std::vector<TFlashObject*>& Out) const override;

private:
    bool FAdvanced;
    // Its concrete class must match FAdvanced, which AddRecordId and MinVersion rely on.
    std::unique_ptr<TSWFBasedButton> FTag;
    TSWFDefineButtonSound FSound;
    std::unique_ptr<TFlashActionScript> FScript;
    // Objects passed to AddRecord, not owned. Records added by id through AddRecordId leave no
    // entry here.
    std::vector<TFlashObject*> FShown;
};
