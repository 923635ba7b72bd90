/*
 * Holds the button tags of a SWF file as objects that read and write themselves through a
 * TBitsEngine. The two button definitions share a base that owns the records; one adds a single
 * action list, the other a set of action lists with their own conditions. The colour and sound
 * tags are separate objects tied to a button by the ButtonId number alone, so renumbering a button
 * means changing it in them as well.
 */
#pragma once
// DefineButton, DefineButton2 with their records and condition actions, DefineButtonCxform
// and DefineButtonSound.
#include <cstdint>
#include <memory>
#include <vector>

#include "swf/ActionRecords.h"
#include "swf/DisplayListTags.h"
#include "swf/SoundTags.h"

class TSWFButtonRecord {
public:
    explicit TSWFButtonRecord(uint16_t characterId = 0) : CharacterId(characterId) {}
    // Declared by hand because the unique_ptr members leave the class without an implicit copy.
    TSWFButtonRecord(const TSWFButtonRecord& s);
    uint16_t CharacterId;
    uint16_t Depth = 0;
    // The bits combine, so 3 means up and down. The SWF record byte has Over at bit 1 and Down at
    // bit 2, so these values cannot be stored there unchanged.
    enum : uint8_t { StateUp = 1, StateDown = 2, StateOver = 4, StateHitTest = 8 };  // program bits 0..3
    uint8_t States = 0;
    bool HasColorTransform = false, HasFilterList = false, HasBlendMode = false;
    uint8_t BlendMode = 0;
    bool InButton2 = false;
    TSWFMatrix& Matrix();
    TSWFColorTransform& ColorTransform();
    TSWFFilterList& FilterList();
    void WriteToStream(TBitsEngine& BE, bool button2);
    // False at the end-of-records byte.
    bool ReadFromStream(TBitsEngine& BE, bool button2);

private:
    std::unique_ptr<TSWFMatrix> FMatrix;
    std::unique_ptr<TSWFColorTransform> FCxform;
    std::unique_ptr<TSWFFilterList> FFilters;
};

// Condition bits: 0 rollOver, 1 rollOut, 2 press, 3 release, 4 dragOver, 5 dragOut,
// 6 releaseOutside, 7 menuDragOver, 8 menuDragOut.
class TSWFButtonCondAction : public TSWFActionList {
public:
    uint16_t Conditions = 0;
    uint8_t KeyCode = 0;
    // Nine conditions do not fit the eight bits returned here, so one of them has to travel apart
    // from this byte.
    uint8_t ConditionByte() const;  // SWF order, most significant first
    void SetFromBytes(uint8_t first, uint8_t second);
};

class TSWFBasedButton : public TSWFObject {
public:
    uint16_t ButtonId = 0;
    std::vector<std::unique_ptr<TSWFButtonRecord>> Records;
    bool ParseActions = true;
    // Borrowed pointer, valid while the entry stays in Records. The index is not checked and must
    // be below Records.size().
    TSWFButtonRecord* Record(size_t i) { return Records[i].get(); }
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 3; }
};

class TSWFDefineButton : public TSWFBasedButton {
public:
    TSWFDefineButton() { TagID = 7; }
    TSWFActionList Actions;
    void Assign(const TBasedSWFObject& Source) override;
    // The actions can need a later version than the tag itself: an action list that answers 5
    // raises the result from 3 to 5.
    int MinVersion() const override { return std::max(3, Actions.MinVersion()); }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

class TSWFDefineButton2 : public TSWFBasedButton {
public:
    TSWFDefineButton2() { TagID = 34; }
    bool TrackAsMenu = false;
    std::vector<std::unique_ptr<TSWFButtonCondAction>> CondActions;
    void Assign(const TBasedSWFObject& Source) override;
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

class TSWFDefineButtonCxform : public TSWFObject {
public:
    TSWFDefineButtonCxform() { TagID = 23; }
    uint16_t ButtonId = 0;
    TSWFColorTransform ColorTransform;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 2; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};

class TSWFDefineButtonSound : public TSWFObject {
public:
    TSWFDefineButtonSound() { TagID = 17; }
    uint16_t ButtonId = 0;
    // Slots in the order OverUpToIdle, IdleToOverUp, OverUpToOverDown, OverDownToOverUp.
    TSWFStartSound& OverUpToIdleSound() { return Slot(0); }
    TSWFStartSound& IdleToOverUpSound() { return Slot(1); }
    TSWFStartSound& OverUpToOverDownSound() { return Slot(2); }
    TSWFStartSound& OverDownToOverUpSound() { return Slot(3); }
    // Tests the pointer itself without going through Slot. i must be 0 to 3, as nothing checks it.
    bool InUse(int i) const { return FSlots[i] != nullptr; }
    bool AnyInUse() const;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 2; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;

private:
    std::unique_ptr<TSWFStartSound> FSlots[4];
    TSWFStartSound& Slot(int i);
};
