// swfdump FILE.swf [--actions] [--check]: the header, one line per tag with its main fields,
// optionally every action list.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "swf/ActionListing.h"
#include "swf/ButtonTags.h"
#include "swf/ControlTags.h"
#include "swf/FontTextRecords.h"
#include "swf/DisplayListTags.h"
#include "swf/SWFReader.h"
#include "swf/SpriteTags.h"

namespace {

using TBytes = std::vector<uint8_t>;
// Set by main while it parses the arguments, before PrintTags reads it.
bool gActions = false;

void PrintActions(const TSWFActionList& L, int Indent) {
    for (auto& line : ListActions(L)) std::printf("%*s%s\n", Indent, "", line.c_str());
}

// The body of a tag as it is written.
TBytes TagBody(TSWFObject& Tag) {
    TMemoryStream ms;
    TBitsEngine be(&ms);
    Tag.WriteToStream(be);
    const TBytes& b = ms.Bytes();
    // A tag header is a little-endian word with the code above the low six bits and the length in
    // them. A length of 0x3F means that a four-byte length follows. Code 7 with 10 bytes is
    // 0x01CA, stored CA 01, so the body starts at 2; the long form is FF 01 and four more bytes,
    // so it starts at 6. The min keeps a shorter output from giving a start past its end.
    size_t at = (b.size() >= 2 && ((b[0] | (b[1] << 8)) & 0x3F) == 0x3F) ? 6 : 2;
    return TBytes(b.begin() + static_cast<ptrdiff_t>(std::min(at, b.size())), b.end());
}

// Button actions, read from the written body so any button class is listed.
void PrintButtonActions(TSWFObject& Tag, uint16_t Code, int Indent) {
    TMemoryStream ms(TagBody(Tag));
    TBitsEngine be(&ms);
    be.ReadWord();  // button id
    if (Code == 7) {
        // Code 7 has button records of flags, character id, depth and matrix, ended by a zero
        // flags byte. The loop condition consumes that zero, which leaves the stream at the first
        // action; the actions fill the rest of the body.
        while (uint8_t flags = be.ReadByte()) {
            (void)flags;
            be.ReadWord();
            be.ReadWord();
            be.ReadMatrix();
        }
        TSWFActionList l;
        ReadActionList(be, l, ms.Remaining());
        PrintActions(l, Indent);
        return;
    }
    be.ReadByte();
    // The offset counts from its own first byte, not from the start of the body, so that position
    // is kept before reading it. Zero means the button has no actions.
    int64_t fieldStart = ms.Position();
    uint16_t offset = be.ReadWord();
    if (!offset) return;
    ms.SetPosition(fieldStart + offset);
    for (;;) {
        // The size counts from its own field and includes the four bytes of size and conditions.
        // With start 30 and size 20, the actions take 16 bytes and the next block begins at 50. A
        // size of zero marks the last block, which runs to the end of the body.
        int64_t start = ms.Position();
        uint16_t size = be.ReadWord();
        uint16_t cond = be.ReadWord();
        std::printf("%*sconditions 0x%04X\n", Indent, "", cond);
        TSWFActionList l;
        ReadActionList(be, l, size ? size - 4 : ms.Remaining());
        PrintActions(l, Indent + 2);
        if (!size) break;
        // Seeking from the block's start keeps the walk in step wherever ReadActionList stopped.
        ms.SetPosition(start + size);
    }
}

// A text in double quotes, control characters escaped.
std::string Quoted(const std::string& Text) {
    std::string q = "\"";
    // The unsigned type matters: a plain char may be negative for bytes from 0x80 up, which would
    // then count as control characters. Those bytes pass unchanged, so UTF-8 text stays readable,
    // while a tab becomes \x09.
    for (unsigned char c : Text) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            q += buf;
        } else {
            q += static_cast<char>(c);
        }
    }
    return q + "\"";
}

// Every list starts with a space, to follow the caller's colon: ids 3 and 5 named a and b give ' 3
// "a", 5 "b"'. An empty list gives an empty string.
std::string AssetList(const std::vector<TSWFAssetEntry>& Assets) {
    std::string s;
    for (const auto& a : Assets) s += (s.empty() ? " " : ", ") + std::to_string(a.ID) + " " + Quoted(a.Name);
    return s;
}

// The main fields of a tag, after its code, name and size.
std::string TagFields(TSWFObject& Tag) {
    // The first cast that succeeds decides the text, so a class derived from another one tested
    // here must be tested before its base, or handled inside the base's branch.
    if (auto* i = dynamic_cast<TSWFImportAssets*>(&Tag)) return ", from " + Quoted(i->URL) + ":" + AssetList(i->Assets);
    if (auto* e = dynamic_cast<TSWFExportAssets*>(&Tag)) return ":" + AssetList(e->Assets);
    if (auto* l = dynamic_cast<TSWFFrameLabel*>(&Tag))
        return ", label " + Quoted(l->Name) + (l->isAnchor ? " (anchor)" : "");
    if (auto* p3 = dynamic_cast<TSWFPlaceObject2*>(&Tag)) {
        std::string s = ", depth " + std::to_string(p3->Depth);
        if (p3->HasCharacter) s += ", character " + std::to_string(p3->CharacterId);
        // Move without a character changes the object already at that depth; with a character it
        // replaces that object. Both parts can therefore appear on one line.
        if (p3->Move) s += ", move";
        if (p3->HasName) s += ", name " + Quoted(p3->Name);
        if (auto* p = dynamic_cast<TSWFPlaceObject3*>(&Tag); p && p->HasClassName)
            s += ", class " + Quoted(p->ClassName);
        return s;
    }
    if (auto* p = dynamic_cast<TSWFPlaceObject*>(&Tag))
        return ", depth " + std::to_string(p->Depth) + ", character " + std::to_string(p->CharacterId);
    if (auto* r = dynamic_cast<TSWFRemoveObject*>(&Tag))
        return ", depth " + std::to_string(r->Depth) + ", character " + std::to_string(r->CharacterID);
    if (auto* r2 = dynamic_cast<TSWFRemoveObject2*>(&Tag)) return ", depth " + std::to_string(r2->Depth);
    if (auto* i = dynamic_cast<TSWFDoInitAction*>(&Tag)) return ", sprite " + std::to_string(i->SpriteID);
    if (auto* b = dynamic_cast<TSWFBasedButton*>(&Tag)) {
        std::string s;
        for (const auto& r : b->Records) s += (s.empty() ? ", characters " : " ") + std::to_string(r->CharacterId);
        return s;
    }
    if (auto* f = dynamic_cast<TSWFDefineFont2*>(&Tag)) return ", font " + Quoted(f->FontName);
    if (auto* f = dynamic_cast<TSWFDefineFontInfo*>(&Tag))
        return ", font " + std::to_string(f->FontId) + " " + Quoted(f->FontName);
    if (auto* f = dynamic_cast<TSWFDefineFontName*>(&Tag))
        return ", font " + std::to_string(f->FontId) + " " + Quoted(f->FontName);
    if (auto* t = dynamic_cast<TSWFDefineText*>(&Tag)) {
        std::string s;
        // Records that keep the current font are passed over, and a font chosen twice is listed
        // twice.
        for (const auto& r : t->TextRecords)
            if (r.StyleFlagsHasFont) s += (s.empty() ? ", fonts " : " ") + std::to_string(r.FontId());
        return s;
    }
    if (auto* e = dynamic_cast<TSWFDefineEditText*>(&Tag)) {
        std::string s;
        if (e->HasFont) s += ", font " + std::to_string(e->FontId);
        if (!e->VariableName.empty()) s += ", variable " + Quoted(e->VariableName);
        if (e->HasText) s += ", text " + Quoted(e->WideInitialText.empty() ? e->InitialText : e->WideInitialText);
        return s;
    }
    return "";
}

void PrintTags(TSWFObjectList& Tags, int Indent) {
    for (auto& o : Tags) {
        auto* tag = static_cast<TSWFObject*>(o.get());
        // A tag held as raw bytes has the wrapper's own code in TagID and the file's code in
        // TagIDFrom. The real code is needed for the name and for the button test below.
        uint16_t code =
            tag->TagID == TSWFByteCodeTag::kOwnCode ? static_cast<TSWFByteCodeTag*>(tag)->TagIDFrom : tag->TagID;
        std::printf("%*s[%u] %s, %u bytes", Indent, "", code, TagName(code).c_str(), tag->BodySize);
        // A negative result means the tag defines no character; zero is still printed as an id.
        int id = DefinedCharacter(*tag);
        if (id >= 0) std::printf(", id %d", id);
        std::printf("%s\n", TagFields(*tag).c_str());
        if (auto* s = dynamic_cast<TSWFDefineSprite*>(tag)) {
            // The nested call also prints the actions of the sprite's own tags, so the branch for
            // actions is not needed here.
            PrintTags(s->ControlTags, Indent + 2);
        } else if (gActions) {
            if (auto* d = dynamic_cast<TSWFDoAction*>(tag)) PrintActions(d->Actions(), Indent + 4);
            // Buttons are chosen by code and not by class, since PrintButtonActions parses the
            // written body and needs the code to tell the two layouts apart.
            if (code == 7 || code == 34) PrintButtonActions(*tag, code, Indent + 4);
            if (auto* p = dynamic_cast<TSWFPlaceObject2*>(tag); p && p->PeekClipActions())
                for (auto& r : p->PeekClipActions()->Records) {
                    std::printf("%*sevents 0x%X%s\n", Indent + 4, "", r->EventFlags,
                                (r->EventFlags & ClipEventBit(ceKeyPress))
                                    ? (" key " + std::to_string(r->KeyCode)).c_str()
                                    : "");
                    PrintActions(*r, Indent + 6);
                }
        }
    }
}

}  // namespace

// Returns 0 on success, 1 when the file cannot be read or listed or the check finds problems, and
// 2 for wrong usage. Options may stand before or after the file name.
int main(int argc, char** argv) {
    std::string file;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--actions")) gActions = true;
        else if (!std::strcmp(argv[i], "--check")) check = true;
        else if (file.empty()) file = argv[i];
        else {
            std::fprintf(stderr, "usage: swfdump FILE.swf [--actions] [--check]\n");
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: swfdump FILE.swf [--actions] [--check]\n");
        return 2;
    }
    TSWFReader r;
    try {
        r.LoadFromFile(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "swfdump: %s: %s\n", file.c_str(), e.what());
        return 1;
    }
    try {
        // The frame rectangle is in twips, 20 to a pixel: a width of 11000 prints as 550. The
        // integer division drops any part of a pixel.
        std::printf("%s version %u, %dx%d px, %.2f fps, %u frames, %u bytes\n", r.Signature.c_str(), r.Version,
                    (r.FrameRect.XMax - r.FrameRect.XMin) / 20, (r.FrameRect.YMax - r.FrameRect.YMin) / 20,
                    WordFixedToFloat(r.FrameRate), r.FrameCount, r.FileLength);
        PrintTags(r.Tags, 2);
        if (check) {
            // The check runs after the full listing, and its problems go to standard output with
            // the tags; the exit code tells a script that there were some.
            auto problems = CheckDefinitionOrder(r.Tags);
            for (auto& p : problems) std::printf("error: %s\n", p.c_str());
            if (!problems.empty()) return 1;
            std::printf("definition order: ok\n");
        }
    } catch (const std::exception& e) {
        // Printing also parses button bodies, so an error can come halfway through the listing.
        // Flushing first puts the lines already printed ahead of the message when both streams go
        // to the same place.
        std::fflush(stdout);
        std::fprintf(stderr, "swfdump: %s: %s\n", file.c_str(), e.what());
        return 1;
    }
    return 0;
}
