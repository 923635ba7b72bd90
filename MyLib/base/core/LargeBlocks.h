#pragma once
// A block from malloc, released with ReleaseBlock (or std::free); large blocks go on huge pages
// where the system offers them: first touching millions of small pages costs more than decoding
// a photograph. ReleaseBlock keeps the last large blocks of the thread for reuse. Free of other
// sources, so that a plug-in module can carry it too.
#include <cstddef>
#include <cstdint>

uint8_t* AllocateBlock(size_t bytes);
void ReleaseBlock(uint8_t* p);
