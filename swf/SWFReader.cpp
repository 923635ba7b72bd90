/*
 * Loads a movie from a stream or file and examines how its tags define and use characters. Loading
 * checks size, signature and declared length, inflates compressed data, reads the frame header and
 * then the tag list, and throws ESWFError at the first thing that does not fit. The order check
 * walks the loaded tags once, comparing the ids each tag uses with the ids defined so far. It
 * relies on DefinedCharacter and UsedCharacters, which also work on single tags.
 */
#include "swf/SWFReader.h"

#include <zlib.h>

#include <algorithm>
#include <set>

#include "base/core/ReadRegularFile.h"
#include "swf/ActionRecords.h"
#include "swf/ControlTags.h"
#include "swf/DisplayListTags.h"
#include "swf/MediaTagFactory.h"
#include "swf/SpriteTags.h"

namespace {
// 512 MiB, applied both to the input size and to the length the header declares.
constexpr uint32_t kMaxMovieSize = 512u << 20;

// The output grows with what the stream really holds, so a small file that claims a large length
// allocates little; it never grows past one byte more than the header says.
std::vector<uint8_t> Inflate(const std::vector<uint8_t>& In, size_t Expected) {
    const size_t limit = Expected + 1;  // one more byte tells a longer stream
    // Starts at four times the input or 64 KiB, whichever is larger, but within the limit. 1,000
    // bytes of input claiming 1,000,000 start at 65,536 and double until the limit of 1,000,001.
    std::vector<uint8_t> out(std::min(limit, std::max<size_t>(In.size() * 4, 1 << 16)));
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw ESWFError("Cannot decompress the movie");
    z.next_in = const_cast<Bytef*>(In.data());
    z.avail_in = static_cast<uInt>(In.size());
    size_t got = 0;
    int rc = Z_OK;
    for (;;) {
        // Set anew on each pass because resize may move the buffer.
        z.next_out = out.data() + got;
        z.avail_out = static_cast<uInt>(out.size() - got);
        rc = inflate(&z, Z_NO_FLUSH);
        got = out.size() - z.avail_out;
        // Space left over after a successful call means the input is used up, so another pass
        // would gain nothing. Only a full buffer below the limit is worth enlarging.
        if (rc != Z_OK || got < out.size() || out.size() == limit) break;
        out.resize(std::min(limit, out.size() * 2));
    }
    // Comes before the checks that throw, so zlib's state is released on each of those paths.
    inflateEnd(&z);
    if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_NEED_DICT || rc == Z_STREAM_ERROR)
        throw ESWFError("The compressed movie data is damaged");
    // True only when the extra byte was filled, which proves the stream is longer than declared.
    if (got > Expected) throw ESWFError("The compressed movie holds more data than its header says");
    // Sizes in the message include the 8 header bytes that are never compressed, to match the
    // length in the movie header.
    if (rc != Z_STREAM_END)
        throw ESWFError("The movie is truncated: " + std::to_string(Expected + 8) + " bytes expected, " +
                        std::to_string(got + 8) + " found after decompression" +
                        (got == Expected ? " (the compressed stream has no end)" : ""));
    // A stream that ends properly but too early passes here; the caller's length check catches it.
    out.resize(got);
    return out;
}
}  // namespace

void TSWFReader::LoadFromStream(TStream& Source) {
    Tags.clear();
    // Checked before the buffer is allocated, so an oversized source costs no memory.
    if (Source.Remaining() > static_cast<int64_t>(kMaxMovieSize)) throw ESWFError("The file is too large for a movie");
    std::vector<uint8_t> all(static_cast<size_t>(Source.Remaining()));
    Source.ReadBuffer(all.data(), all.size());
    if (all.size() < 8) throw ESWFError("Not an SWF movie: the file is too short");
    Signature.assign(all.begin(), all.begin() + 3);
    if ((Signature != "FWS" && Signature != "CWS"))
        throw ESWFError("Not an SWF movie: unknown signature \"" + Signature + "\"");
    Version = all[3];
    // Little-endian. Bytes 10 01 00 00 in hex give 272. The top byte is cast first so the shift
    // cannot reach the sign bit of an int.
    FileLength = all[4] | (all[5] << 8) | (all[6] << 16) | (static_cast<uint32_t>(all[7]) << 24);
    // The lower bound also protects the later FileLength - 8, which is unsigned and would wrap
    // around.
    if (FileLength < 8 || FileLength > kMaxMovieSize)
        throw ESWFError("The movie length " + std::to_string(FileLength) + " in the header is not usable");
    std::vector<uint8_t> rest;
    if (Signature == "CWS") {
        rest = Inflate(std::vector<uint8_t>(all.begin() + 8, all.end()), FileLength - 8);
    } else {
        rest.assign(all.begin() + 8, all.end());
    }
    if (rest.size() + 8 < FileLength)
        throw ESWFError("The movie is truncated: " + std::to_string(FileLength) + " bytes expected, " +
                        std::to_string(rest.size() + 8) + " found");
    // Cuts off bytes after the declared length, which an uncompressed movie may carry; compressed
    // data with a surplus was refused earlier.
    rest.resize(FileLength - 8);
    TMemoryStream body(std::move(rest));
    TBitsEngine be(&body);
    try {
        FrameRect = be.ReadRect();
        FrameRate = be.ReadWord();
        FrameCount = be.ReadWord();
    } catch (const ESWFError&) {
        // Replaces the low-level read error with one that tells the user which part is short.
        throw ESWFError("The movie header is truncated");
    }
    TSWFReadSettings s;
    s.BaseOffset = 8;  // the body follows the signature, version and length
    s.ParseActions = ParseActions;
    s.ClipActionVersion = Version;
    ReadTagList(be, Tags, s);
    // Tag code 0 closes the list. A list that stops without it was cut at a tag boundary, which
    // the length checks alone would not show.
    if (Tags.empty() || static_cast<TSWFObject*>(Tags.back().get())->TagID != 0)
        throw ESWFError("The movie has no End tag: it is truncated");
}

void TSWFReader::LoadFromFile(const std::string& FileName) {
    TMemoryStream f(ReadRegularFileOrThrow<ESWFError, std::vector<uint8_t>>(FileName, kMaxMovieSize));
    LoadFromStream(f);
}

// Gives the id a tag defines, or -1 when it defines none or its body is too short to hold one.
int DefinedCharacter(TSWFObject& Tag) {
    static const std::set<uint16_t> defining = {2,  6,  7,  10, 11, 14, 20, 21, 22, 32, 33, 34,
                                                35, 36, 37, 39, 46, 48, 60, 75, 83, 84, 87};
    // A tag kept as raw bytes has a code of its own, so the code it was made from is looked up
    // instead.
    uint16_t code = Tag.TagID == TSWFByteCodeTag::kOwnCode ? static_cast<TSWFByteCodeTag&>(Tag).TagIDFrom : Tag.TagID;
    if (!defining.count(code)) return -1;
    // Answered directly, which saves writing out all the tags inside the sprite.
    if (auto* s = dynamic_cast<TSWFDefineSprite*>(&Tag)) return s->SpriteID;
    // Every defining tag starts its body with the character id.
    TMemoryStream ms;
    TBitsEngine be(&ms);
    // Writing the tag gives one way to find the id for all other classes, at the cost of a full
    // serialisation and an updated BodySize.
    Tag.WriteToStream(be);
    const auto& b = ms.Bytes();
    // Low six bits all set mean a long header of 6 bytes, otherwise it is 2. BF 00 is code 2 in
    // long form, so the id starts at byte 6.
    size_t at = (b.size() >= 2 && ((b[0] | (b[1] << 8)) & 0x3F) == 0x3F) ? 6 : 2;
    return b.size() >= at + 2 ? (b[at] | (b[at + 1] << 8)) : -1;
}

// Ids come in the order found and may repeat; nothing is sorted or merged.
std::vector<uint16_t> UsedCharacters(TSWFObject& Tag) {
    std::vector<uint16_t> used;
    if (auto* p = dynamic_cast<TSWFPlaceObject*>(&Tag)) used.push_back(p->CharacterId);
    // A placement may change an object already shown without naming a character, and its
    // CharacterId then means nothing.
    if (auto* p2 = dynamic_cast<TSWFPlaceObject2*>(&Tag); p2 && p2->HasCharacter) used.push_back(p2->CharacterId);
    // The code is tested along with the class, so a tag of this class with another code adds
    // nothing.
    if (auto* e = dynamic_cast<TSWFExportAssets*>(&Tag); e && Tag.TagID == 56)
        for (auto& a : e->Assets) used.push_back(a.ID);
    if (auto* i = dynamic_cast<TSWFDoInitAction*>(&Tag)) used.push_back(i->SpriteID);
    MediaTagReferences(Tag, used);
    if (auto* s = dynamic_cast<TSWFDefineSprite*>(&Tag))
        for (auto& o : s->ControlTags)
            if (o->LibraryLevel() == 0)
                for (uint16_t id : UsedCharacters(*static_cast<TSWFObject*>(o.get()))) used.push_back(id);
    return used;
}

std::vector<std::string> CheckDefinitionOrder(TSWFObjectList& Tags) {
    std::set<int> defined;
    std::vector<std::string> problems;
    for (size_t i = 0; i < Tags.size(); ++i) {
        // Entries that are not tags are skipped but still counted, so the reported number is the
        // position in the whole list.
        if (Tags[i]->LibraryLevel() != 0) continue;
        auto& tag = *static_cast<TSWFObject*>(Tags[i].get());
        for (uint16_t id : UsedCharacters(tag))
            if (!defined.count(id))
                problems.push_back("character " + std::to_string(id) + " is used by tag " + std::to_string(i) + " (" +
                                   TagName(tag.TagID) + ") before its definition");
        // Added only after the tag's own uses were checked, so a tag that refers to itself is
        // reported as well.
        int d = DefinedCharacter(tag);
        if (d >= 0) defined.insert(d);
    }
    return problems;
}
