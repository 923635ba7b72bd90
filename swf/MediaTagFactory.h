#pragma once
#include <memory>
#include <vector>

#include "swf/SWFObjects.h"

// Shapes, morph shapes, buttons, fonts, texts, bitmaps, sounds, video and DoABC by tag code;
// nullptr for other codes.
std::unique_ptr<TSWFObject> CreateMediaTagByCode(uint16_t Code);

// Characters a shape, text, edit text or button tag refers to (bitmaps, fonts, shown characters, sounds).
void MediaTagReferences(TSWFObject& Tag, std::vector<uint16_t>& Used);
