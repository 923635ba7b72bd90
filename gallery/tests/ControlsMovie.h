/*
 * Builds a gallery movie in a temporary folder and reads it back for tests to inspect.
 * TControlsMovie prepares pictures, sound and builder settings; its Build runs the resize pass and
 * the movie build, then loads the written file into a TMovieIndex. The index maps ids and export
 * names to the tags the reader owns, and its lookups walk timelines from there. Tests therefore
 * call Build first and use Movie afterwards.
 */
#pragma once
// A small gallery movie built for reading back: its characters, exports and timelines by id and
// instance name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GalleryFixtures.h"
#include "gallery/FlashFrame.h"
#include "swf/ButtonTags.h"
#include "swf/ControlTags.h"
#include "swf/DisplayListTags.h"
#include "swf/SWFReader.h"
#include "swf/SpriteTags.h"

namespace controls_movie {

namespace fs = std::filesystem;

struct TPlaced {
    std::string Name;
    uint16_t Depth = 0, Id = 0;
    int X = 0, Y = 0;  // pixels
    int Frame = 0;     // from 0
    bool Move = false;
    // Points into the tags of the TMovieIndex that made this, and is valid only as long as that
    // index.
    TSWFPlaceObject2* Tag = nullptr;
};

// The characters, exports and timelines of a movie file, looked up by id and instance name.
class TMovieIndex {
public:
    explicit TMovieIndex(const std::string& path) {
        R.LoadFromFile(path);
        for (auto& o : R.Tags) {
            auto* t = static_cast<TSWFObject*>(o.get());
            // A negative answer means the tag defines no character.
            if (int id = DefinedCharacter(*t); id >= 0) Defs[static_cast<uint16_t>(id)] = t;
            if (auto* e = dynamic_cast<TSWFExportAssets*>(t))
                for (auto& a : e->Assets) Exports[a.Name] = a.ID;
            // Filed under the id of the button it belongs to, in a map of its own.
            if (auto* s = dynamic_cast<TSWFDefineButtonSound*>(t)) Sounds[s->ButtonId] = s;
        }
    }
    // Null both for an unknown id and for a character of another type, so one check in the test
    // covers both.
    template <class T>
    T* As(uint16_t id) const {
        auto it = Defs.find(id);
        return it == Defs.end() ? nullptr : dynamic_cast<T*>(it->second);
    }
    // 0 when the name is not exported. Check it before passing it to Placed or Find, where 0 means
    // the main timeline.
    uint16_t Export(const std::string& name) const {
        auto it = Exports.find(name);
        return it == Exports.end() ? 0 : it->second;
    }
    TSWFDefineButtonSound* ButtonSound(uint16_t id) const {
        auto it = Sounds.find(id);
        return it == Sounds.end() ? nullptr : it->second;
    }
    // Placements of a timeline (0 the main one) in tag order.
    std::vector<TPlaced> Placed(uint16_t spriteId = 0) const {
        std::vector<TPlaced> out;
        const TSWFObjectList* tags = &R.Tags;
        if (spriteId) {
            auto* s = As<TSWFDefineSprite>(spriteId);
            // An id that is unknown or not a sprite gives an empty list, so a failed lookup looks
            // like an empty timeline.
            if (!s) return out;
            tags = &s->ControlTags;
        }
        int frame = 0;
        for (auto& o : *tags) {
            auto* t = static_cast<TSWFObject*>(o.get());
            // Tag 1 is ShowFrame, which ends a frame: placements before the first one get frame 0,
            // those after it frame 1.
            if (t->TagID == 1) ++frame;
            auto* p = dynamic_cast<TSWFPlaceObject2*>(t);
            if (!p) continue;
            TPlaced d{p->Name, p->Depth, p->CharacterId, 0, 0, frame, p->Move, p};
            if (TSWFMatrix* m = p->PeekMatrix()) {
                // The file stores twips, 20 to the pixel. The division drops the fraction towards
                // zero: 250 becomes 12 and -30 becomes -1. Without a matrix the position stays 0,
                // 0.
                d.X = m->TranslateX / 20;
                d.Y = m->TranslateY / 20;
            }
            out.push_back(d);
        }
        return out;
    }
    // A placement by a path of instance names ("VCTRL/VNEXT") from a timeline.
    std::optional<TPlaced> Find(const std::string& path, uint16_t spriteId = 0) const {
        // Takes the path apart from the left: "VCTRL/VNEXT" finds VCTRL in this timeline, then
        // looks for VNEXT in the sprite placed there. The first placement of a name decides; a
        // later one of the same name is not tried.
        const size_t slash = path.find('/');
        const std::string head = path.substr(0, slash);
        for (const TPlaced& p : Placed(spriteId))
            if (p.Name == head)
                return slash == std::string::npos ? std::optional(p) : Find(path.substr(slash + 1), p.Id);
        return std::nullopt;
    }
    // The first placement at that depth in tag order; what later frames put there is not seen.
    std::optional<TPlaced> AtDepth(uint16_t spriteId, uint16_t depth) const {
        for (const TPlaced& p : Placed(spriteId))
            if (p.Depth == depth) return p;
        return std::nullopt;
    }
    // The characters of a static text, read through its font's code table.
    std::u16string Text(uint16_t textId, uint16_t* fontId = nullptr) const {
        std::u16string s;
        auto* t = As<TSWFDefineText>(textId);
        if (!t) return s;
        TSWFDefineFont2* font = nullptr;
        for (auto& r : t->TextRecords) {
            // A record without a font of its own goes on with the font of the record before, so
            // font is kept across the loop. fontId ends up with the last font named and stays
            // untouched when there is none.
            if (r.StyleFlagsHasFont) {
                font = As<TSWFDefineFont2>(r.FontId());
                if (fontId) *fontId = r.FontId();
            }
            for (auto& g : r.GlyphEntries)
                if (font && g.GlyphIndex < font->CodeTable.size())
                    s += static_cast<char16_t>(font->CodeTable[g.GlyphIndex]);
        }
        return s;
    }
    // In order of character id, as Defs is a sorted map.
    std::vector<TSWFDefineFont2*> Fonts() const {
        std::vector<TSWFDefineFont2*> out;
        for (auto& [id, t] : Defs)
            if (auto* f = dynamic_cast<TSWFDefineFont2*>(t)) out.push_back(f);
        return out;
    }
    // Counts the main timeline's tags; those inside sprites are not included.
    size_t CountTags(uint16_t code) const {
        size_t n = 0;
        for (auto& o : R.Tags) n += static_cast<TSWFObject*>(o.get())->TagID == code;
        return n;
    }

    // Owns the tags that Defs and Sounds point to, so loading another file into it would leave
    // both maps dangling.
    TSWFReader R;
    std::map<uint16_t, TSWFObject*> Defs;
    std::map<std::string, uint16_t> Exports;
    std::map<uint16_t, TSWFDefineButtonSound*> Sounds;
};

// Writes a very short sound file: 400 frames of 16-bit mono PCM at 22050 Hz, about 18 ms.
inline void WriteClickWave(const std::string& path) {
    const uint32_t rate = 22050, frames = 400;
    std::vector<uint8_t> b;
    auto put32 = [&](uint32_t v) {
        // Lowest byte first, as RIFF wants it: 836 goes out as 44 03 00 00 in hex.
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        b.push_back(v & 255);
        b.push_back(v >> 8);
    };
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(s[i]));
    };
    text("RIFF");
    // The size of all that follows this field: 36 bytes of headers and 800 of samples make 836, in
    // a file of 844 bytes.
    put32(36 + frames * 2);
    text("WAVE");
    text("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    text("data");
    put32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        put16(static_cast<uint16_t>((i % 20 < 10 ? 8000 : -8000) * (frames - i) / frames));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A built gallery movie with every control: music, credit, page bar with the sequence button.
struct TControlsMovie {
    // Declared first, so it is set up before the paths built on it and destroyed after the other
    // members.
    TGalleryTemp Tmp;
    std::string Out, Cache;
    // F is given a bare pointer to this list; declared before F, it outlives it.
    std::unique_ptr<TPIOTBL> List;
    TFlashFrame F;
    std::unique_ptr<TMovieIndex> Movie;
    // Needs a count of at least 1, as the first picture gets the link comment.
    explicit TControlsMovie(const std::string& name, int count = 13, bool tick = true) : Tmp(name) {
        const std::string pics = Tmp.Path + "pics/", rsc = Tmp.Path + "rsc/";
        fs::create_directories(pics);
        fs::create_directories(rsc);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back("p" + std::to_string(i) + ".jpg");
            WriteTestJpeg(pics + names.back(), 160, 120, i);
        }
        List = MakePictureList(pics, names);
        List->Picts[0]->Comment = "http://example.org/p0";  // a link shows the link button
        Out = Tmp.Path + "out/";
        Cache = Tmp.Path + "cache/";
        F.FlashHeader.SetImageFolder(Out);
        F.FlashHeader.SetCacheFolder(Cache);
        F.FlashHeader.SWFTitleOn = false;
        F.FlashHeader.ThumbSeqBtn = true;
        F.SWFFileName = Out + "Flash.swf";
        F.ActionScript = {"stop();"};
        F.RscFolder = rsc;
        // Written even when tick is false, since the same file serves as the music.
        WriteClickWave(rsc + "tick.wav");
        if (tick) F.TickSndFile = "tick.wav";
        const std::vector<std::string> music{rsc + "tick.wav"};
        F.SetMusicList(&music);
        F.CreditON = true;
        F.Credit = "by Mé";
        F.CreditURL = "http://example.org/me";
        F.SetPictureList(List.get());
    }
    // The assertions leave only this function when they fail. The calling test goes on, and after
    // a failed first build Movie is still null.
    void Build() {
        ASSERT_TRUE(F.ResizePictures(false, 0)) << F.ErrorText;
        const std::vector<std::string> music{F.RscFolder + "tick.wav"};
        F.SetMusicList(&music);
        ASSERT_TRUE(F.MakeFlash()) << F.ErrorCode << " " << F.ErrorText;
        // Read back from disk, so tests see what was written. A second Build replaces the index,
        // and tags taken from the old one are gone.
        Movie = std::make_unique<TMovieIndex>(F.SWFFileName);
    }
};

}  // namespace controls_movie
