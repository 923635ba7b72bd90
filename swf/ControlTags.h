/*
 * Declares the control tags of a SWF file, those that set up the movie or name things in it
 * instead of drawing. Each constructor stores the tag number in TagID, and MinVersion reports the
 * lowest file version the tag needs, in some cases depending on its contents. Tags with the same
 * body layout inherit from one another and change little more than these two values. A derived
 * constructor runs after its base, so its TagID is the one that remains.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "swf/SWFObjects.h"

// Gives Assign typed access to its source. Being a cast to a reference it cannot yield null: a
// source of another type throws std::bad_cast.
template <class T>
const T& SourceAs(const TBasedSWFObject& Source) {
    return dynamic_cast<const T&>(Source);
}

// Marks the end of a tag list and has no fields of its own, so it needs no Assign or body methods
// here.
class TSWFEnd : public TSWFObject {
public:
    TSWFEnd() { TagID = 0; }
};

class TSWFSetBackgroundColor : public TSWFObject {
public:
    TSWFSetBackgroundColor() { TagID = 9; }
    TSWFRGB Color;
    void Assign(const TBasedSWFObject& Source) override;
    void ReadFromStream(TBitsEngine& BE) override { Color.SetRGB(BE.ReadRGB()); }
    void WriteTagBody(TBitsEngine& BE) override { BE.WriteRGB(Color.RGB()); }
};

class TSWFFrameLabel : public TSWFObject {
public:
    TSWFFrameLabel() { TagID = 43; }
    explicit TSWFFrameLabel(std::string AName) : Name(std::move(AName)) { TagID = 43; }
    std::string Name;
    bool isAnchor = false;
    void Assign(const TBasedSWFObject& Source) override;
    // The anchor flag is what raises the requirement: a plain label needs 3, a named anchor 6.
    int MinVersion() const override { return isAnchor ? 6 : 3; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

// Holds an optional password that is stored as a hash. Reading fills only Hash, since the plain
// text cannot be recovered from it; to set a new password, fill Password and leave the hashing to
// WriteTagBody.
class TSWFProtect : public TSWFObject {
public:
    TSWFProtect() { TagID = 24; }
    std::string Password;  // plain; hashed anew at every write
    std::string Hash;      // crypt text
    void Assign(const TBasedSWFObject& Source) override;
    // Without a password the tag has an empty body and is valid from version 2; a password or hash
    // of either kind needs 5.
    int MinVersion() const override { return (Password.empty() && Hash.empty()) ? 2 : 5; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

// Uses the password fields and body layout of TSWFProtect, but its version does not depend on
// whether a password is set.
class TSWFEnableDebugger : public TSWFProtect {
public:
    TSWFEnableDebugger() { TagID = 58; }
    int MinVersion() const override { return 5; }
};

class TSWFEnableDebugger2 : public TSWFProtect {
public:
    TSWFEnableDebugger2() { TagID = 64; }
    int MinVersion() const override { return 6; }
};

// SetAsset fills this with {Name, ID}, so the order of the members matters.
struct TSWFAssetEntry {
    std::string Name;
    uint16_t ID = 0;
};

// A list of names and character ids. The tags derived from it reuse the list and its stream
// layout, so a change to reading or writing here reaches them all.
class TSWFExportAssets : public TSWFObject {
public:
    TSWFExportAssets() { TagID = 56; }
    std::vector<TSWFAssetEntry> Assets;
    // Replaces the id of a name already present (compared without regard to case), else appends.
    void SetAsset(const std::string& Name, uint16_t ID);
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 5; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

// The same list preceded by the URL the assets come from; Assign copies the list through the base
// and then adds the URL.
class TSWFImportAssets : public TSWFExportAssets {
public:
    TSWFImportAssets() { TagID = 57; }
    std::string URL;
    void Assign(const TBasedSWFObject& Source) override;
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

// Differs from its base only in the tag number and two extra bytes after the URL. Those bytes have
// no fields, so the inherited Assign is enough.
class TSWFImportAssets2 : public TSWFImportAssets {
public:
    TSWFImportAssets2() { TagID = 71; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

// Same layout as the export list, with the names standing for classes; only the tag number and
// version differ.
class TSWFSymbolClass : public TSWFExportAssets {
public:
    TSWFSymbolClass() { TagID = 76; }
    int MinVersion() const override { return 9; }
};

class TSWFScriptLimits : public TSWFObject {
public:
    TSWFScriptLimits() { TagID = 65; }
    uint16_t MaxRecursionDepth = 0;
    uint16_t ScriptTimeoutSeconds = 0;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 7; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

class TSWFSetTabIndex : public TSWFObject {
public:
    TSWFSetTabIndex() { TagID = 66; }
    uint16_t Depth = 0;
    uint16_t TabIndex = 0;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 7; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

class TSWFFileAttributes : public TSWFObject {
public:
    TSWFFileAttributes() { TagID = 69; }
    bool HasMetadata = false;
    bool UseNetwork = false;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 8; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

class TSWFMetadata : public TSWFObject {
public:
    TSWFMetadata() { TagID = 77; }
    std::string Metadata;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 8; }
    void ReadFromStream(TBitsEngine& BE) override { Metadata = BE.ReadString(); }
    void WriteTagBody(TBitsEngine& BE) override { BE.WriteString(Metadata, true, true); }
};

class TSWFProductInfo : public TSWFObject {
public:
    TSWFProductInfo() { TagID = 41; }
    uint32_t ProductId = 0, Edition = 0;
    uint8_t MajorVersion = 0, MinorVersion = 0;
    uint32_t BuildLow = 0, BuildHigh = 0;
    double CompileDate = 0;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 9; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};

class TSWFDefineScalingGrid : public TSWFObject {
public:
    TSWFDefineScalingGrid() { TagID = 78; }
    uint16_t CharacterId = 0;
    // The centre rectangle of the nine-part scaling grid for the character named above.
    TSWFRect Splitter;
    void Assign(const TBasedSWFObject& Source) override;
    int MinVersion() const override { return 8; }
    void ReadFromStream(TBitsEngine& BE) override;
    void WriteTagBody(TBitsEngine& BE) override;
};
