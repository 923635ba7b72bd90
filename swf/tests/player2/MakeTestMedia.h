#pragma once
// Media files for the player movies, made with the picture and sound codecs.
#include <cstdint>
#include <string>
#include <vector>

// A baseline JPEG of one colour.
std::vector<uint8_t> SolidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b);
// An MP3 of a tone (44.1 kHz mono) through the system's LAME library; empty when it is missing.
std::vector<uint8_t> ToneMp3(double seconds);
