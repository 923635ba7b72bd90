#pragma once
#include <memory>

#include "swf/SWFObjects.h"

// Shapes, morph shapes, buttons, fonts, texts, bitmaps, sounds, video and DoABC by tag code;
// nullptr for other codes.
std::unique_ptr<TSWFObject> CreateMediaTagByCode(uint16_t Code);
