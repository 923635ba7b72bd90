/*
 * Turns the parts of an ActionScript 3 byte-code block into bytes and back. The tag handles its
 * header, then either keeps the rest raw or has each part read itself in a fixed order; writing
 * follows the same order, so a change to one Read needs the matching change in its Write. Most
 * numbers go through U30, and counts read from the data pass through Count before memory is taken
 * for them. The parts refer to one another by number, and those numbers are carried through
 * unchanged.
 */
#include "swf/ABCRecords.h"

namespace {
// The variable-length form of the SWF format, seven bits per byte with the low ones first: 300 is
// stored as 0xAC 0x02. The value is passed on whole, without being cut to 30 bits.
void U30(TBitsEngine& BE, uint32_t v) { BE.WriteEncodedU32(v); }
uint32_t U30(TBitsEngine& BE) { return BE.ReadEncodedU32(); }

void WriteList(TBitsEngine& BE, const std::vector<uint32_t>& v) {
    U30(BE, uint32_t(v.size()));
    for (uint32_t x : v) U30(BE, x);
}

// Counts read from the data are bounded by what is left of it.
uint32_t Count(TBitsEngine& BE) {
    // Each counted item takes at least one byte, so a count above the bytes left can't be right:
    // with 10 bytes left, 11 throws and 10 passes. Vectors are sized from the result, so the check
    // also limits what they allocate.
    uint32_t n = U30(BE);
    if (n > BE.BitsStream->Remaining()) throw ESWFError("ABC count past the end of the data");
    return n;
}

std::vector<uint32_t> ReadList(TBitsEngine& BE) {
    std::vector<uint32_t> v(Count(BE));
    for (auto& x : v) x = U30(BE);
    return v;
}
}  // namespace

// Kind is not written here; the pool puts it before the record. The field order is part of the
// format, and TSWFmnMultiname below has its Name first.
void TSWFmnQName::Write(TBitsEngine& BE) const {
    U30(BE, NS);
    U30(BE, Name);
}
void TSWFmnQName::Read(TBitsEngine& BE) {
    NS = U30(BE);
    Name = U30(BE);
}
void TSWFmnRTQName::Write(TBitsEngine& BE) const { U30(BE, Name); }
void TSWFmnRTQName::Read(TBitsEngine& BE) { Name = U30(BE); }
void TSWFmnMultiname::Write(TBitsEngine& BE) const {
    U30(BE, Name);
    U30(BE, NSSet);
}
void TSWFmnMultiname::Read(TBitsEngine& BE) {
    Name = U30(BE);
    NSSet = U30(BE);
}
void TSWFmnMultinameL::Write(TBitsEngine& BE) const { U30(BE, NSSet); }
void TSWFmnMultinameL::Read(TBitsEngine& BE) { NSSet = U30(BE); }

// Picks the class by the fields that follow the kind byte. The kind is kept in the object, so 0x07
// and 0x0D share a class but are written back as they came. 0x11 and 0x12 carry no fields, hence
// the bare base; any other kind is read as a single number. The caller still has to call Read.
std::unique_ptr<TSWFBasedMultiNameObject> CreateMultiName(uint8_t kind) {
    switch (kind) {
    case 0x07:
    case 0x0D:
        return std::make_unique<TSWFmnQName>(kind);
    case 0x0F:
    case 0x10:
        return std::make_unique<TSWFmnRTQName>(kind);
    case 0x11:
    case 0x12:
        return std::make_unique<TSWFBasedMultiNameObject>(kind);
    case 0x09:
    case 0x0E:
        return std::make_unique<TSWFmnMultiname>(kind);
    default:
        return std::make_unique<TSWFmnMultinameL>(kind);
    }
}

// ---------------------------------------------------------------- constant pool

int TSWFAS3ConstantPool::SetString(int index, const std::string& s) {
    // An index past the end appends as well. The result is the position in Strings, while the file
    // counts from 1: with three strings, -1 appends and returns 3, and that string is entry 4 in
    // the written pool.
    if (index < 0 || size_t(index) >= Strings.size()) {
        Strings.push_back(s);
        return int(Strings.size()) - 1;
    }
    Strings[size_t(index)] = s;
    return index;
}

void TSWFAS3ConstantPool::Assign(const TSWFAS3ConstantPool& s) {
    Integers.insert(Integers.end(), s.Integers.begin(), s.Integers.end());
    UIntegers.insert(UIntegers.end(), s.UIntegers.begin(), s.UIntegers.end());
    Doubles.insert(Doubles.end(), s.Doubles.begin(), s.Doubles.end());
    Strings.insert(Strings.end(), s.Strings.begin(), s.Strings.end());
    NameSpaces.insert(NameSpaces.end(), s.NameSpaces.begin(), s.NameSpaces.end());
    NameSpaceSets.insert(NameSpaceSets.end(), s.NameSpaceSets.begin(), s.NameSpaceSets.end());
    for (auto& m : s.MultiNames) MultiNames.push_back(m->Clone());
}

// A pool: its entry count plus 1 (entry 0 is implicit), or a single 0 when empty.
template <class T, class F>
static void WritePool(TBitsEngine& BE, const std::vector<T>& pool, F each) {
    U30(BE, pool.empty() ? 0 : uint32_t(pool.size() + 1));
    for (auto& x : pool) each(x);
}

template <class T, class F>
static void ReadPool(TBitsEngine& BE, std::vector<T>& pool, F each) {
    pool.clear();
    // The loop starts at 1, for the implicit entry: a count of 4 reads three entries, and 0 and 1
    // both leave the pool empty.
    uint32_t n = Count(BE);
    for (uint32_t i = 1; i < n; ++i) pool.push_back(each());
}

void TSWFAS3ConstantPool::Write(TBitsEngine& BE) const {
    // Negative integers go out as their 32-bit pattern: -1 becomes 0xFFFFFFFF, five bytes long,
    // and the cast in Read turns it back.
    WritePool(BE, Integers, [&](int32_t v) { U30(BE, uint32_t(v)); });
    WritePool(BE, UIntegers, [&](uint32_t v) { U30(BE, v); });
    WritePool(BE, Doubles, [&](double v) { BE.WriteDouble(v); });
    WritePool(BE, Strings, [&](const std::string& v) { BE.WriteLengthString(v); });
    WritePool(BE, NameSpaces, [&](const TSWFNameSpaceObject& v) {
        BE.WriteByte(v.Kind);
        U30(BE, v.Name);
    });
    WritePool(BE, NameSpaceSets, [&](const std::vector<uint32_t>& v) { WriteList(BE, v); });
    WritePool(BE, MultiNames, [&](const std::unique_ptr<TSWFBasedMultiNameObject>& m) {
        BE.WriteByte(m->Kind);
        m->Write(BE);
    });
}

void TSWFAS3ConstantPool::Read(TBitsEngine& BE) {
    ReadPool(BE, Integers, [&] { return int32_t(U30(BE)); });
    ReadPool(BE, UIntegers, [&] { return U30(BE); });
    ReadPool(BE, Doubles, [&] { return BE.ReadDouble(); });
    ReadPool(BE, Strings, [&] { return BE.ReadLengthString(true); });
    ReadPool(BE, NameSpaces, [&] {
        TSWFNameSpaceObject n;
        n.Kind = BE.ReadByte();
        n.Name = U30(BE);
        return n;
    });
    ReadPool(BE, NameSpaceSets, [&] { return ReadList(BE); });
    MultiNames.clear();
    uint32_t n = Count(BE);
    for (uint32_t i = 1; i < n; ++i) {
        auto m = CreateMultiName(BE.ReadByte());
        m->Read(BE);
        MultiNames.push_back(std::move(m));
    }
}

// ---------------------------------------------------------------- traits and infos

TSWFAS3Trait::TSWFAS3Trait(const TSWFAS3Trait& s) { *this = s; }

TSWFAS3Trait& TSWFAS3Trait::operator=(const TSWFAS3Trait& s) {
    Name = s.Name;
    Kind = s.Kind;
    IsFinal = s.IsFinal;
    IsOverride = s.IsOverride;
    SlotId = s.SlotId;
    Index = s.Index;
    ValueIndex = s.ValueIndex;
    ValueKind = s.ValueKind;
    // The new list is built before the old one is released, so a trait assigned to itself keeps
    // its metadata.
    FMetadata = s.FMetadata ? std::make_unique<std::vector<uint32_t>>(*s.FMetadata) : nullptr;
    return *this;
}

void TSWFAS3Trait::SetHasMetadata(bool on) {
    if (on && !FMetadata) FMetadata = std::make_unique<std::vector<uint32_t>>();
    if (!on) FMetadata.reset();
}

std::vector<uint32_t>& TSWFAS3Trait::Metadata() {
    // Asking for the list turns the metadata on, so the trait is then written with the flag and a
    // count, even when the list stays empty. HasMetadata asks without that effect.
    SetHasMetadata(true);
    return *FMetadata;
}

void TSWFAS3Trait::Write(TBitsEngine& BE) const {
    U30(BE, Name);
    // Kind takes the low four bits and the flags the bits above: a final, overriding method with
    // metadata is 0x01 + 0x10 + 0x20 + 0x40 = 0x71.
    BE.WriteByte(uint8_t((Kind & 0x0F) | (IsFinal ? 0x10 : 0) | (IsOverride ? 0x20 : 0) | (FMetadata ? 0x40 : 0)));
    U30(BE, SlotId);
    U30(BE, Index);
    if (Kind == Slot || Kind == Const) {
        U30(BE, ValueIndex);
        if (ValueIndex > 0) BE.WriteByte(ValueKind);
    }
    if (FMetadata) WriteList(BE, *FMetadata);
}

void TSWFAS3Trait::Read(TBitsEngine& BE) {
    Name = U30(BE);
    uint8_t k = BE.ReadByte();
    Kind = k & 0x0F;
    IsFinal = k & 0x10;
    IsOverride = k & 0x20;
    SlotId = U30(BE);
    Index = U30(BE);
    if (Kind == Slot || Kind == Const) {
        ValueIndex = U30(BE);
        if (ValueIndex > 0) ValueKind = BE.ReadByte();
    }
    // This must come before the next line, since it creates the list that the line fills.
    SetHasMetadata(k & 0x40);
    if (k & 0x40) *FMetadata = ReadList(BE);
}

void TSWFAS3Traits::WriteTraits(TBitsEngine& BE) const {
    U30(BE, uint32_t(Traits.size()));
    for (auto& t : Traits) t.Write(BE);
}

void TSWFAS3Traits::ReadTraits(TBitsEngine& BE) {
    Traits.resize(Count(BE));
    for (auto& t : Traits) t.Read(BE);
}

void TSWFAS3InstanceItem::Write(TBitsEngine& BE) const {
    U30(BE, Name);
    U30(BE, SuperName);
    BE.WriteByte(Flags);
    // The field follows the flag, not its own value: a ProtectedNamespace set without ProtectedNs
    // in Flags is not written.
    if (Flags & ProtectedNs) U30(BE, ProtectedNamespace);
    WriteList(BE, Interfaces);
    U30(BE, IInit);
    WriteTraits(BE);
}

void TSWFAS3InstanceItem::Read(TBitsEngine& BE) {
    Name = U30(BE);
    SuperName = U30(BE);
    Flags = BE.ReadByte();
    if (Flags & ProtectedNs) ProtectedNamespace = U30(BE);
    Interfaces = ReadList(BE);
    IInit = U30(BE);
    ReadTraits(BE);
}

void TSWFAS3ClassInfo::Write(TBitsEngine& BE) const {
    U30(BE, Init);
    WriteTraits(BE);
}

void TSWFAS3ClassInfo::Read(TBitsEngine& BE) {
    Init = U30(BE);
    ReadTraits(BE);
}

void TSWFAS3MethodBodyInfo::Write(TBitsEngine& BE) const {
    U30(BE, Method);
    U30(BE, MaxStack);
    U30(BE, LocalCount);
    U30(BE, InitScopeDepth);
    U30(BE, MaxScopeDepth);
    U30(BE, uint32_t(Code.size()));
    BE.WriteBytes(Code.data(), Code.size());
    U30(BE, uint32_t(Exceptions.size()));
    for (auto& e : Exceptions) {
        U30(BE, e.From);
        U30(BE, e.To);
        U30(BE, e.Target);
        U30(BE, e.ExcType);
        U30(BE, e.VarName);
    }
    WriteTraits(BE);
}

void TSWFAS3MethodBodyInfo::Read(TBitsEngine& BE) {
    Method = U30(BE);
    MaxStack = U30(BE);
    LocalCount = U30(BE);
    InitScopeDepth = U30(BE);
    MaxScopeDepth = U30(BE);
    Code.resize(Count(BE));
    if (!Code.empty()) BE.BitsStream->ReadBuffer(Code.data(), Code.size());
    Exceptions.resize(Count(BE));
    for (auto& e : Exceptions) {
        e.From = U30(BE);
        e.To = U30(BE);
        e.Target = U30(BE);
        e.ExcType = U30(BE);
        e.VarName = U30(BE);
    }
    ReadTraits(BE);
}

// ---------------------------------------------------------------- methods and metadata

void TSWFAS3Method::Write(TBitsEngine& BE) const {
    U30(BE, uint32_t(ParamTypes.size()));
    U30(BE, ReturnType);
    for (uint32_t p : ParamTypes) U30(BE, p);
    U30(BE, Name);
    BE.WriteByte(Flags);
    if (Flags & HasOptional) {
        U30(BE, uint32_t(Options.size()));
        for (auto& o : Options) {
            U30(BE, o.Val);
            BE.WriteByte(o.Kind);
        }
    }
    // These names have no count of their own; the parameter count stands for it. With three
    // parameters and one name, the name and two zeros are written, and surplus names are dropped.
    if (Flags & HasParamNames)
        for (size_t i = 0; i < ParamTypes.size(); ++i) U30(BE, i < ParamNames.size() ? ParamNames[i] : 0);
}

void TSWFAS3Method::Read(TBitsEngine& BE) {
    uint32_t params = Count(BE);
    ReturnType = U30(BE);
    ParamTypes.resize(params);
    for (auto& p : ParamTypes) p = U30(BE);
    Name = U30(BE);
    // 0xAF keeps the six flags declared in TSWFAS3Method and clears 0x10 and 0x40.
    Flags = BE.ReadByte() & 0xAF;  // the flags the model holds
    Options.clear();
    if (Flags & HasOptional) {
        Options.resize(Count(BE));
        for (auto& o : Options) {
            o.Val = U30(BE);
            o.Kind = BE.ReadByte();
        }
    }
    ParamNames.clear();
    if (Flags & HasParamNames) {
        ParamNames.resize(params);
        for (auto& n : ParamNames) n = U30(BE);
    }
}

// Metadata items: all keys, then all values, as players read them.
void TSWFAS3MetadataInfo::Write(TBitsEngine& BE) const {
    U30(BE, Name);
    U30(BE, uint32_t(Items.size()));
    for (auto& i : Items) U30(BE, i.Key);
    for (auto& i : Items) U30(BE, i.Value);
}

void TSWFAS3MetadataInfo::Read(TBitsEngine& BE) {
    Name = U30(BE);
    Items.resize(Count(BE));
    for (auto& i : Items) i.Key = U30(BE);
    for (auto& i : Items) i.Value = U30(BE);
}

// ---------------------------------------------------------------- the lists

template <class T>
void TSWFAS3List<T>::Write(TBitsEngine& BE) const {
    U30(BE, uint32_t(FItems.size()));
    for (auto& item : FItems) item.Write(BE);
}

template <class T>
void TSWFAS3List<T>::Read(TBitsEngine& BE) {
    // Clearing first gives fresh items. Read leaves fields alone that the flags rule out, so
    // reused items would keep old values in them.
    FItems.clear();
    FItems.resize(::Count(BE));
    for (auto& item : FItems) item.Read(BE);
}

// The bodies of the list templates are in this file, so a list of a new item type needs its own
// line here or it will not link.
template class TSWFAS3List<TSWFAS3Method>;
template class TSWFAS3List<TSWFAS3MetadataInfo>;
template class TSWFAS3List<TSWFAS3InstanceItem>;
template class TSWFAS3List<TSWFAS3ClassInfo>;
template class TSWFAS3List<TSWFAS3MethodBodyInfo>;

void TSWFAS3Classes::WriteFor(TBitsEngine& BE, size_t classCount) const {
    // An info that is not there goes out as two zeros, Init 0 and no traits; infos beyond
    // classCount are left out.
    for (size_t c = 0; c < classCount; ++c) (c < FItems.size() ? FItems[c] : TSWFAS3ClassInfo()).Write(BE);
}

void TSWFAS3Classes::ReadFor(TBitsEngine& BE, size_t classCount) {
    FItems.clear();
    FItems.resize(classCount);
    for (auto& c : FItems) c.Read(BE);
}

// ---------------------------------------------------------------- the tag

void TSWFDoABC::Assign(const TBasedSWFObject& Source) {
    TSWFObject::Assign(Source);
    auto* s = dynamic_cast<const TSWFDoABC*>(&Source);
    if (!s) return;
    LazyInitialize = s->LazyInitialize;
    Name = s->Name;
    MinorVersion = s->MinorVersion;
    MajorVersion = s->MajorVersion;
    ParseABC = s->ParseABC;
    RawData = s->RawData;
    ConstantPool.Assign(s->ConstantPool);
    Methods.Assign(s->Methods);
    Metadata.Assign(s->Metadata);
    Instances.Assign(s->Instances);
    Classes.Assign(s->Classes);
    Scripts.Assign(s->Scripts);
    MethodBodies.Assign(s->MethodBodies);
}

void TSWFDoABC::WriteTagBody(TBitsEngine& BE) {
    BE.WriteDWord(LazyInitialize ? 1 : 0);
    BE.WriteString(Name);
    BE.WriteWord(MinorVersion);
    BE.WriteWord(MajorVersion);
    // Raw bytes win over the parsed parts, so changes to the parts show in the output only while
    // RawData is empty.
    if (!RawData.empty()) {
        BE.WriteBytes(RawData.data(), RawData.size());
        return;
    }
    ConstantPool.Write(BE);
    Methods.Write(BE);
    Metadata.Write(BE);
    Instances.Write(BE);
    Classes.WriteFor(BE, Instances.Count());
    Scripts.Write(BE);
    MethodBodies.Write(BE);
}

void TSWFDoABC::ReadFromStream(TBitsEngine& BE) {
    LazyInitialize = BE.ReadDWord() & 1;
    Name = BE.ReadString();
    MinorVersion = BE.ReadWord();
    MajorVersion = BE.ReadWord();
    // Without this, bytes kept from an earlier read would be written in place of the parts parsed
    // now.
    RawData.clear();
    if (!ParseABC) {
        // Takes everything up to the end of the stream, which therefore must end where the tag
        // does.
        RawData.resize(size_t(BE.BitsStream->Remaining()));
        if (!RawData.empty()) BE.BitsStream->ReadBuffer(RawData.data(), RawData.size());
        return;
    }
    ConstantPool.Read(BE);
    Methods.Read(BE);
    Metadata.Read(BE);
    Instances.Read(BE);
    Classes.ReadFor(BE, Instances.Count());
    Scripts.Read(BE);
    MethodBodies.Read(BE);
}
