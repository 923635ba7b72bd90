#include "swf/MediaTagFactory.h"

#include "swf/ShapeRecords.h"

std::unique_ptr<TSWFObject> CreateMediaTagByCode(uint16_t Code) {
    switch (Code) {
    case 2: return std::make_unique<TSWFDefineShape>();
    case 22: return std::make_unique<TSWFDefineShape2>();
    case 32: return std::make_unique<TSWFDefineShape3>();
    case 83: return std::make_unique<TSWFDefineShape4>();
    default: return nullptr;
    }
}
