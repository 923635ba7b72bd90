/*
 * Loads a movie through TSWFReader and flattens its tag list into plain values a test can compare.
 * ReadMovie goes over the reader's top-level tags once and sorts each by its dynamic type, so
 * every list keeps file order and unrecognised tags are passed over. ActionTotal then works on the
 * result alone, without the file.
 */
#pragma once
// What the gallery tests read back from a saved movie: header, main-timeline placements, exports,
// actions, sounds, background and text-field variables.
#include <string>
#include <vector>

#include "swf/ActionListing.h"
#include "swf/ControlTags.h"
#include "swf/DisplayListTags.h"
#include "swf/FontTextRecords.h"
#include "swf/SWFReader.h"
#include "swf/SoundTags.h"
#include "swf/SpriteTags.h"

struct TMovieFacts {
    std::string Signature;
    int Version = 0, Frames = 0, Width = 0, Height = 0;
    uint32_t Background = 0;
    std::vector<std::string> Placed;  // main-timeline names in place order
    // Filled together with Placed, so Depths[i] belongs to Placed[i].
    std::vector<int> Depths;
    std::vector<std::string> Exports;
    int DoActions = 0;
    std::vector<size_t> ActionCounts;       // per DoAction tag
    std::vector<std::string> FirstActions;  // listing of the first DoAction
    std::vector<int> SoundFormats;          // per DefineSound tag
    std::vector<std::string> Variables;     // of the edit texts
};

inline TMovieFacts ReadMovie(const std::string& path) {
    TMovieFacts m;
    TSWFReader r;
    r.LoadFromFile(path);
    m.Signature = r.Signature;
    m.Version = r.Version;
    m.Frames = r.FrameCount;
    // The frame rectangle is in twips, 20 to a pixel: 12800 twips give 640. Integer division drops
    // a part pixel.
    m.Width = (r.FrameRect.XMax - r.FrameRect.XMin) / 20;
    m.Height = (r.FrameRect.YMax - r.FrameRect.YMin) / 20;
    for (auto& o : r.Tags) {
        if (auto* p = dynamic_cast<TSWFPlaceObject2*>(o.get())) {
            m.Placed.push_back(p->Name);
            m.Depths.push_back(p->Depth);
        } else if (auto* e = dynamic_cast<TSWFExportAssets*>(o.get())) {
            for (auto& a : e->Assets) m.Exports.push_back(a.Name);
        } else if (auto* d = dynamic_cast<TSWFDoAction*>(o.get())) {
            // The count is 0 only at the first tag, so the listing is taken once while the
            // counting goes on.
            if (m.DoActions++ == 0) m.FirstActions = ListActions(d->Actions());
            m.ActionCounts.push_back(d->Actions().Count());
        } else if (auto* snd = dynamic_cast<TSWFDefineSound*>(o.get())) {
            m.SoundFormats.push_back(snd->SoundFormat);
        } else if (auto* b = dynamic_cast<TSWFSetBackgroundColor*>(o.get())) {
            // A later background tag overwrites an earlier one; without any, the value stays 0.
            m.Background = b->Color.RGB();
        } else if (auto* t = dynamic_cast<TSWFDefineEditText*>(o.get())) {
            m.Variables.push_back(t->VariableName);
        }
    }
    return m;
}

inline size_t ActionTotal(const TMovieFacts& m) {
    size_t n = 0;
    for (size_t c : m.ActionCounts) n += c;
    return n;
}
