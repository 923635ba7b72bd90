/*
 * Models an ActionScript 3 byte-code block: a constant pool, the lists that make up the block, and
 * the tag that ties them together. Entries point to one another by number instead of by pointer,
 * so inserting or removing one changes what later numbers mean. Several optional fields depend on
 * a flag kept beside them, and the writer goes by the flag. The tag carries the block either raw
 * or parsed, as chosen by ParseABC before reading.
 */
#pragma once
// The DoABC tag: an ActionScript 3 byte-code block, as raw bytes or as its parsed parts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/SWFObjects.h"

struct TSWFNameSpaceObject {
    uint8_t Kind = 0;
    uint32_t Name = 0;
};

// Used directly for the kinds without fields, so it is not abstract. A derived class must override
// Clone as well, or the copy would be cut down to this base and lose its fields.
class TSWFBasedMultiNameObject {
public:
    explicit TSWFBasedMultiNameObject(uint8_t kind) : Kind(kind) {}
    virtual ~TSWFBasedMultiNameObject() = default;
    uint8_t Kind;
    virtual void Write(TBitsEngine& BE) const {}
    virtual void Read(TBitsEngine& BE) {}
    virtual std::unique_ptr<TSWFBasedMultiNameObject> Clone() const {
        return std::make_unique<TSWFBasedMultiNameObject>(*this);
    }
};

class TSWFmnQName : public TSWFBasedMultiNameObject {  // 0x07, 0x0D
public:
    using TSWFBasedMultiNameObject::TSWFBasedMultiNameObject;
    uint32_t NS = 0, Name = 0;
    void Write(TBitsEngine& BE) const override;
    void Read(TBitsEngine& BE) override;
    std::unique_ptr<TSWFBasedMultiNameObject> Clone() const override { return std::make_unique<TSWFmnQName>(*this); }
};

class TSWFmnRTQName : public TSWFBasedMultiNameObject {  // 0x0F, 0x10
public:
    using TSWFBasedMultiNameObject::TSWFBasedMultiNameObject;
    uint32_t Name = 0;
    void Write(TBitsEngine& BE) const override;
    void Read(TBitsEngine& BE) override;
    std::unique_ptr<TSWFBasedMultiNameObject> Clone() const override { return std::make_unique<TSWFmnRTQName>(*this); }
};

class TSWFmnMultiname : public TSWFBasedMultiNameObject {  // 0x09, 0x0E
public:
    using TSWFBasedMultiNameObject::TSWFBasedMultiNameObject;
    uint32_t Name = 0, NSSet = 0;
    void Write(TBitsEngine& BE) const override;
    void Read(TBitsEngine& BE) override;
    std::unique_ptr<TSWFBasedMultiNameObject> Clone() const override {
        return std::make_unique<TSWFmnMultiname>(*this);
    }
};

class TSWFmnMultinameL : public TSWFBasedMultiNameObject {  // any other kind (0x1B, 0x1C)
public:
    using TSWFBasedMultiNameObject::TSWFBasedMultiNameObject;
    uint32_t NSSet = 0;
    void Write(TBitsEngine& BE) const override;
    void Read(TBitsEngine& BE) override;
    std::unique_ptr<TSWFBasedMultiNameObject> Clone() const override {
        return std::make_unique<TSWFmnMultinameL>(*this);
    }
};

std::unique_ptr<TSWFBasedMultiNameObject> CreateMultiName(uint8_t kind);

class TSWFAS3ConstantPool {
public:
    TSWFAS3ConstantPool() = default;
    // MultiNames owns its objects, so the pool can't be copied member by member; Assign clones
    // them instead.
    TSWFAS3ConstantPool(const TSWFAS3ConstantPool&) = delete;
    // The file numbers the entries of each pool from 1: Integers[0] is entry 1, and 0 is the
    // implicit entry that is not stored.
    std::vector<int32_t> Integers;
    std::vector<uint32_t> UIntegers;
    std::vector<double> Doubles;
    std::vector<std::string> Strings;
    std::vector<TSWFNameSpaceObject> NameSpaces;
    std::vector<std::vector<uint32_t>> NameSpaceSets;
    std::vector<std::unique_ptr<TSWFBasedMultiNameObject>> MultiNames;
    // Set-or-append: index -1 appends, another index replaces.
    int SetString(int index, const std::string& s);
    void Assign(const TSWFAS3ConstantPool& source);  // appends every entry of the source
    void Write(TBitsEngine& BE) const;
    void Read(TBitsEngine& BE);
};

struct TSWFAS3MethodOptions {
    uint32_t Val = 0;
    uint8_t Kind = 0;
};

struct TSWFAS3Method {
    enum : uint8_t {
        NeedArguments = 0x01,
        NeedActivation = 0x02,
        NeedRest = 0x04,
        HasOptional = 0x08,
        SetDxns = 0x20,
        HasParamNames = 0x80
    };
    std::vector<uint32_t> ParamTypes;
    uint32_t ReturnType = 0, Name = 0;
    uint8_t Flags = 0;
    std::vector<TSWFAS3MethodOptions> Options;
    // Written only with HasParamNames in Flags, which has to be set by hand; filling the vector
    // does not set it.
    std::vector<uint32_t> ParamNames;
    // Sets the flag along with the entry; an option pushed straight into Options without
    // HasOptional would not be written.
    void AddOption(uint32_t val, uint8_t kind) {
        Options.push_back({val, kind});
        Flags |= HasOptional;
    }
    void Write(TBitsEngine& BE) const;
    void Read(TBitsEngine& BE);
};

struct TSWFAS3MetadataItem {
    uint32_t Key = 0, Value = 0;
};

struct TSWFAS3MetadataInfo {
    uint32_t Name = 0;
    std::vector<TSWFAS3MetadataItem> Items;
    void Write(TBitsEngine& BE) const;
    void Read(TBitsEngine& BE);
};

struct TSWFAS3Trait {
    // These share a byte with the trait's flags in the file and have to fit in its low four bits.
    enum : uint8_t { Slot = 0, Method = 1, Getter = 2, Setter = 3, Class = 4, Function = 5, Const = 6 };
    uint32_t Name = 0;
    uint8_t Kind = 0;
    bool IsFinal = false, IsOverride = false;
    bool HasMetadata() const { return FMetadata != nullptr; }
    void SetHasMetadata(bool on);
    std::vector<uint32_t>& Metadata();
    // ValueIndex is written for Slot and Const alone, and ValueKind follows it only when
    // ValueIndex is not 0.
    uint32_t SlotId = 0, Index = 0, ValueIndex = 0;
    uint8_t ValueKind = 0;
    TSWFAS3Trait() = default;
    TSWFAS3Trait(const TSWFAS3Trait& s);
    TSWFAS3Trait& operator=(const TSWFAS3Trait& s);
    void Write(TBitsEngine& BE) const;
    void Read(TBitsEngine& BE);

private:
    // Null means no metadata; an empty list still counts as having it, and is written with the
    // flag and a count of 0.
    std::unique_ptr<std::vector<uint32_t>> FMetadata;
};

// Common base of instances, class infos and method bodies, each of which writes its traits last.
class TSWFAS3Traits {
public:
    std::vector<TSWFAS3Trait> Traits;
    void WriteTraits(TBitsEngine& BE) const;
    void ReadTraits(TBitsEngine& BE);
};

class TSWFAS3InstanceItem : public TSWFAS3Traits {
public:
    enum : uint8_t { Sealed = 0x01, Final = 0x02, Interface = 0x04, ProtectedNs = 0x08 };
    uint32_t Name = 0, SuperName = 0;
    uint8_t Flags = 0;
    uint32_t ProtectedNamespace = 0;
    std::vector<uint32_t> Interfaces;
    uint32_t IInit = 0;
    void Write(TBitsEngine& BE) const;
    void Read(TBitsEngine& BE);
};

class TSWFAS3ClassInfo : public TSWFAS3Traits {  // class infos and script infos
public:
    // The number of the initialiser method in the block's method list.
    uint32_t Init = 0;
    void Write(TBitsEngine& BE) const;
    void Read(TBitsEngine& BE);
};

struct TSWFAS3Exception {
    uint32_t From = 0, To = 0, Target = 0, ExcType = 0, VarName = 0;
};

class TSWFAS3MethodBodyInfo : public TSWFAS3Traits {
public:
    uint32_t Method = 0, MaxStack = 0, LocalCount = 0, InitScopeDepth = 0, MaxScopeDepth = 0;
    std::vector<uint8_t> Code;
    std::vector<TSWFAS3Exception> Exceptions;
    void Write(TBitsEngine& BE) const;
    void Read(TBitsEngine& BE);
};

// The lists of a DoABC block: add, item by index, copy from another list of the same kind, and the
// list written as its count and its items.
template <class T>
class TSWFAS3List {
public:
    // The reference holds until the next Add, which may move the items to a new buffer.
    T& Add() { return FItems.emplace_back(); }
    T& Add(T item) { return FItems.emplace_back(std::move(item)); }
    // An index past the end throws std::out_of_range.
    T& operator[](size_t i) { return FItems.at(i); }
    const T& operator[](size_t i) const { return FItems.at(i); }
    size_t Count() const { return FItems.size(); }
    void Clear() { FItems.clear(); }
    void Assign(const TSWFAS3List& source) { FItems = source.FItems; }
    // Iteration is read-only; an item is changed through operator[].
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    void Write(TBitsEngine& BE) const;
    void Read(TBitsEngine& BE);

protected:
    std::vector<T> FItems;
};

class TSWFAS3Methods : public TSWFAS3List<TSWFAS3Method> {};
class TSWFAS3Metadata : public TSWFAS3List<TSWFAS3MetadataInfo> {};
class TSWFAS3Instance : public TSWFAS3List<TSWFAS3InstanceItem> {};  // its count is the class count
class TSWFAS3Scripts : public TSWFAS3List<TSWFAS3ClassInfo> {};
class TSWFAS3MethodBodies : public TSWFAS3List<TSWFAS3MethodBodyInfo> {};

// One class info per instance, without a count of its own.
class TSWFAS3Classes : public TSWFAS3List<TSWFAS3ClassInfo> {
public:
    void WriteFor(TBitsEngine& BE, size_t classCount) const;  // empty infos for missing ones
    void ReadFor(TBitsEngine& BE, size_t classCount);
    // The inherited forms would write or expect a count that the format does not have at this
    // place.
    void Write(TBitsEngine& BE) const = delete;
    void Read(TBitsEngine& BE) = delete;
};

class TSWFDoABC : public TSWFObject {
public:
    TSWFDoABC() { TagID = 82; }
    bool LazyInitialize = false;
    std::string Name;
    uint16_t MinorVersion = 16, MajorVersion = 46;
    // Set before ReadFromStream to get the parts; when false, the block after the version numbers
    // is kept in RawData and written back byte for byte.
    bool ParseABC = false;
    std::vector<uint8_t> RawData;  // written as it is when not empty
    TSWFAS3ConstantPool ConstantPool;
    TSWFAS3Methods Methods;
    TSWFAS3Metadata Metadata;
    TSWFAS3Instance Instances;  // one per class
    TSWFAS3Classes Classes;
    TSWFAS3Scripts Scripts;
    TSWFAS3MethodBodies MethodBodies;
    void Assign(const TBasedSWFObject& Source) override;
    // ActionScript 3 byte code needs SWF version 9 or later.
    int MinVersion() const override { return 9; }
    void WriteTagBody(TBitsEngine& BE) override;
    void ReadFromStream(TBitsEngine& BE) override;
};
