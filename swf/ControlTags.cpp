/*
 * Copies, reads and writes the bodies of the small control tags. Each tag reads its fields in the
 * order in which it writes them, so the two methods of a pair must be changed together. Assign
 * copies the base part first and then casts the source to its own type, which throws std::bad_cast
 * when the types do not match. The import tags put their URL in front and leave the asset list to
 * the export tag's code.
 */
#include "swf/ControlTags.h"

#include <strings.h>

#include "swf/MD5.h"

void TSWFSetBackgroundColor::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    Color.Assign(SourceAs<TSWFSetBackgroundColor>(Source).Color);
}

void TSWFFrameLabel::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFFrameLabel>(Source);
    Name = s.Name;
    isAnchor = s.isAnchor;
}

void TSWFFrameLabel::ReadFromStream(TBitsEngine& BE) {
    Name = BE.ReadString();
    // The anchor byte is optional, so the remaining length is tested first and ReadByte is not
    // called at the end of the data. A byte other than 1 counts as no anchor.
    isAnchor = BE.BitsStream->Remaining() > 0 && BE.ReadByte() == 1;
}

void TSWFFrameLabel::WriteTagBody(TBitsEngine& BE) {
    BE.WriteString(Name);
    if (isAnchor) BE.WriteByte(1);
}

void TSWFProtect::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFProtect>(Source);
    Password = s.Password;
    Hash = s.Hash;
}

void TSWFProtect::ReadFromStream(TBitsEngine& BE) {
    // A body without room for the leading word carries no password, and the fields stay as they
    // are. This is the counterpart of the empty body that WriteTagBody leaves when there is
    // nothing to protect with.
    if (BE.BitsStream->Remaining() < 2) return;
    // The leading word is read only to step over it; WriteTagBody puts 0 there.
    BE.ReadWord();
    Hash = BE.BitsStream->Remaining() > 0 ? BE.ReadString() : std::string();
}

void TSWFProtect::WriteTagBody(TBitsEngine& BE) {
    if (Password.empty() && Hash.empty()) return;
    BE.WriteWord(0);
    // A plain password takes precedence and overwrites Hash, so a hash that was read from a file
    // is written back unchanged only while Password is empty.
    if (!Password.empty()) Hash = MD5Crypt(Password);
    BE.WriteString(Hash);
}

// Linear search that stops at the first match. The stored spelling stays: setting "ball" to 7 when
// "Ball" is present changes the id and keeps "Ball".
void TSWFExportAssets::SetAsset(const std::string& Name, uint16_t ID) {
    for (auto& a : Assets)
        if (strcasecmp(a.Name.c_str(), Name.c_str()) == 0) {
            a.ID = ID;
            return;
        }
    Assets.push_back({Name, ID});
}

void TSWFExportAssets::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    Assets = SourceAs<TSWFExportAssets>(Source).Assets;
}

void TSWFExportAssets::ReadFromStream(TBitsEngine& BE) {
    uint16_t n = BE.ReadWord();
    // Reading replaces the list, so entries set before are dropped. In the stream the id comes
    // before the name, the reverse of the member order in TSWFAssetEntry.
    Assets.clear();
    for (uint16_t i = 0; i < n; ++i) {
        TSWFAssetEntry e;
        e.ID = BE.ReadWord();
        e.Name = BE.ReadString();
        Assets.push_back(std::move(e));
    }
}

void TSWFExportAssets::WriteTagBody(TBitsEngine& BE) {
    // The count is a 16-bit word, so the list may hold at most 65535 entries.
    BE.WriteWord(static_cast<uint16_t>(Assets.size()));
    for (auto& a : Assets) {
        BE.WriteWord(a.ID);
        BE.WriteString(a.Name);
    }
}

void TSWFImportAssets::Assign(const TBasedSWFObject& Source) {
    TSWFExportAssets::Assign(Source);
    URL = SourceAs<TSWFImportAssets>(Source).URL;
}

void TSWFImportAssets::ReadFromStream(TBitsEngine& BE) {
    URL = BE.ReadString();
    TSWFExportAssets::ReadFromStream(BE);
}

void TSWFImportAssets::WriteTagBody(TBitsEngine& BE) {
    BE.WriteString(URL);
    TSWFExportAssets::WriteTagBody(BE);
}

void TSWFImportAssets2::ReadFromStream(TBitsEngine& BE) {
    URL = BE.ReadString();
    // Two bytes stand between the URL and the asset count. They must be consumed here, or the
    // count would be read from the wrong place; their values are not kept, and writing puts 1 and
    // 0.
    BE.ReadByte();
    BE.ReadByte();
    TSWFExportAssets::ReadFromStream(BE);
}

void TSWFImportAssets2::WriteTagBody(TBitsEngine& BE) {
    BE.WriteString(URL);
    BE.WriteByte(1);
    BE.WriteByte(0);
    TSWFExportAssets::WriteTagBody(BE);
}

void TSWFScriptLimits::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFScriptLimits>(Source);
    MaxRecursionDepth = s.MaxRecursionDepth;
    ScriptTimeoutSeconds = s.ScriptTimeoutSeconds;
}

void TSWFScriptLimits::ReadFromStream(TBitsEngine& BE) {
    MaxRecursionDepth = BE.ReadWord();
    ScriptTimeoutSeconds = BE.ReadWord();
}

void TSWFScriptLimits::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(MaxRecursionDepth);
    BE.WriteWord(ScriptTimeoutSeconds);
}

void TSWFSetTabIndex::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFSetTabIndex>(Source);
    Depth = s.Depth;
    TabIndex = s.TabIndex;
}

void TSWFSetTabIndex::ReadFromStream(TBitsEngine& BE) {
    Depth = BE.ReadWord();
    TabIndex = BE.ReadWord();
}

void TSWFSetTabIndex::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(Depth);
    BE.WriteWord(TabIndex);
}

void TSWFFileAttributes::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFFileAttributes>(Source);
    HasMetadata = s.HasMetadata;
    UseNetwork = s.UseNetwork;
}

void TSWFFileAttributes::ReadFromStream(TBitsEngine& BE) {
    uint8_t f = BE.ReadByte();
    // Bit 4 is HasMetadata and bit 0 is UseNetwork, so 0x11 sets both.
    HasMetadata = f & 0x10;
    UseNetwork = f & 0x01;
    // The body is four bytes long; the last three are read to reach its end and written as zeros.
    BE.ReadByte();
    BE.ReadByte();
    BE.ReadByte();
}

void TSWFFileAttributes::WriteTagBody(TBitsEngine& BE) {
    BE.WriteByte(static_cast<uint8_t>((HasMetadata ? 0x10 : 0) | (UseNetwork ? 0x01 : 0)));
    BE.WriteByte(0);
    BE.WriteByte(0);
    BE.WriteByte(0);
}

void TSWFMetadata::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    Metadata = SourceAs<TSWFMetadata>(Source).Metadata;
}

void TSWFProductInfo::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFProductInfo>(Source);
    ProductId = s.ProductId;
    Edition = s.Edition;
    MajorVersion = s.MajorVersion;
    MinorVersion = s.MinorVersion;
    BuildLow = s.BuildLow;
    BuildHigh = s.BuildHigh;
    CompileDate = s.CompileDate;
}

void TSWFProductInfo::ReadFromStream(TBitsEngine& BE) {
    ProductId = BE.ReadDWord();
    Edition = BE.ReadDWord();
    MajorVersion = BE.ReadByte();
    MinorVersion = BE.ReadByte();
    // The build number is split into two 32-bit halves, low half first.
    BuildLow = BE.ReadDWord();
    BuildHigh = BE.ReadDWord();
    CompileDate = BE.ReadDouble();
}

void TSWFProductInfo::WriteTagBody(TBitsEngine& BE) {
    BE.WriteDWord(ProductId);
    BE.WriteDWord(Edition);
    BE.WriteByte(MajorVersion);
    BE.WriteByte(MinorVersion);
    BE.WriteDWord(BuildLow);
    BE.WriteDWord(BuildHigh);
    BE.WriteDouble(CompileDate);
}

void TSWFDefineScalingGrid::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto& s = SourceAs<TSWFDefineScalingGrid>(Source);
    CharacterId = s.CharacterId;
    Splitter.Assign(s.Splitter);
}

void TSWFDefineScalingGrid::ReadFromStream(TBitsEngine& BE) {
    CharacterId = BE.ReadWord();
    // The rectangle follows the id directly and goes through Splitter as one value, in both
    // directions.
    Splitter.SetRec(BE.ReadRect());
}

void TSWFDefineScalingGrid::WriteTagBody(TBitsEngine& BE) {
    BE.WriteWord(CharacterId);
    BE.WriteRect(Splitter.Rec());
}
