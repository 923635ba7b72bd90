/*
 * Creates media tag objects from numeric tag codes and collects the character ids that such
 * objects refer to. Creation is a switch that returns a new default-built object owned by the
 * caller, whose body still has to be read or filled in. Collection goes by the runtime type of the
 * object and appends to the caller's list. The two share no state.
 */
#include "swf/MediaTagFactory.h"

#include "swf/ABCRecords.h"
#include "swf/BitmapTags.h"
#include "swf/ButtonTags.h"
#include "swf/FontTextRecords.h"
#include "swf/MorphShapes.h"
#include "swf/ShapeRecords.h"
#include "swf/SoundTags.h"
#include "swf/VideoTags.h"

std::unique_ptr<TSWFObject> CreateMediaTagByCode(uint16_t Code) {
    switch (Code) {
    // shapes
    case 2:
        return std::make_unique<TSWFDefineShape>();
    case 22:
        return std::make_unique<TSWFDefineShape2>();
    case 32:
        return std::make_unique<TSWFDefineShape3>();
    case 83:
        return std::make_unique<TSWFDefineShape4>();
    // bitmaps
    case 6:
        return std::make_unique<TSWFDefineBits>();
    case 8:
        return std::make_unique<TSWFJPEGTables>();
    case 21:
        return std::make_unique<TSWFDefineBitsJPEG2>();
    case 35:
        return std::make_unique<TSWFDefineBitsJPEG3>();
    case 20:
        return std::make_unique<TSWFDefineBitsLossless>();
    case 36:
        return std::make_unique<TSWFDefineBitsLossless2>();
    // sounds
    case 14:
        return std::make_unique<TSWFDefineSound>();
    case 15:
        return std::make_unique<TSWFStartSound>();
    case 89:
        return std::make_unique<TSWFStartSound2>();
    case 18:
        return std::make_unique<TSWFSoundStreamHead>();
    case 45:
        return std::make_unique<TSWFSoundStreamHead2>();
    case 19:
        return std::make_unique<TSWFSoundStreamBlock>();
    // fonts and texts
    case 10:
        return std::make_unique<TSWFDefineFont>();
    case 13:
        return std::make_unique<TSWFDefineFontInfo>();
    case 62:
        return std::make_unique<TSWFDefineFontInfo2>();
    case 48:
        return std::make_unique<TSWFDefineFont2>();
    case 75:
        return std::make_unique<TSWFDefineFont3>();
    case 73:
        return std::make_unique<TSWFDefineFontAlignZones>();
    case 88:
        return std::make_unique<TSWFDefineFontName>();
    case 11:
        return std::make_unique<TSWFDefineText>();
    case 33:
        return std::make_unique<TSWFDefineText2>();
    case 37:
        return std::make_unique<TSWFDefineEditText>();
    case 74:
        return std::make_unique<TSWFCSMTextSettings>();
    // morph shapes and video
    case 46:
        return std::make_unique<TSWFDefineMorphShape>();
    case 84:
        return std::make_unique<TSWFDefineMorphShape2>();
    case 60:
        return std::make_unique<TSWFDefineVideoStream>();
    case 61:
        return std::make_unique<TSWFVideoFrame>();
    case 82:
        return std::make_unique<TSWFDoABC>();
    // buttons
    case 7:
        return std::make_unique<TSWFDefineButton>();
    case 34:
        return std::make_unique<TSWFDefineButton2>();
    case 23:
        return std::make_unique<TSWFDefineButtonCxform>();
    case 17:
        return std::make_unique<TSWFDefineButtonSound>();
    default:
        // A null result means that the code is not handled here, so callers must test it before
        // use.
        return nullptr;
    }
}

// Appends the image ids of one fill list. Fills that are not image fills are passed over, as is
// the id 0xFFFF, which stands for no image.
static void FillReferences(const TSWFFillStyleList& fills, std::vector<uint16_t>& used) {
    for (auto& f : fills)
        if (auto* i = dynamic_cast<const TSWFImageFill*>(f.get()); i && i->ImageID != 0xFFFF)
            used.push_back(i->ImageID);
}

// Used is added to, not cleared, so ids from several tags can be gathered in one list. Duplicates
// are kept, and a tag that matches no branch adds nothing.
void MediaTagReferences(TSWFObject& Tag, std::vector<uint16_t>& Used) {
    if (auto* s = dynamic_cast<TSWFDefineShape*>(&Tag)) {
        FillReferences(s->FillStyles(), Used);
        // A style change inside the outline can bring in a fresh fill list, so images may be
        // referenced beyond the initial styles.
        for (auto& r : s->Records())
            if (auto* sc = dynamic_cast<TSWFStyleChangeRecord*>(r.get()); sc && sc->HasNewFillStyles())
                FillReferences(sc->NewFillStyles(), Used);
    } else if (auto* t = dynamic_cast<TSWFDefineText*>(&Tag)) {
        // Also covers TSWFDefineText2, which derives from this class. Records without the font
        // flag are skipped, so fonts 5, none and 5 add 5 twice.
        for (auto& r : t->TextRecords)
            if (r.StyleFlagsHasFont) Used.push_back(r.FontId());
    } else if (auto* e = dynamic_cast<TSWFDefineEditText*>(&Tag)) {
        // FontId may hold a leftover or default value when HasFont is off, so the flag decides.
        if (e->HasFont) Used.push_back(e->FontId);
    } else if (auto* b = dynamic_cast<TSWFBasedButton*>(&Tag)) {
        // Each record names the character it shows, and repeated characters are added again.
        for (auto& r : b->Records) Used.push_back(r->CharacterId);
    } else if (auto* bs = dynamic_cast<TSWFDefineButtonSound*>(&Tag)) {
        // Here the reference is to the button that the sounds belong to.
        Used.push_back(bs->ButtonId);
    } else if (auto* ss = dynamic_cast<TSWFStartSound*>(&Tag); ss && Tag.TagID == 15) {
        // The TagID test in the condition keeps out objects that pass the cast but carry another
        // id.
        Used.push_back(ss->SoundId);
    }
}
