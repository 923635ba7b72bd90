/*
 * Makes test pictures and sounds in memory and returns them as whole files in byte vectors. The
 * JPEG comes from a bitmap filled with one colour. The MP3 comes from a computed sine wave,
 * encoded by a LAME library that is loaded at run time, so the program builds and starts without
 * it. When the library, one of its functions or the encoding fails, the sound is an empty vector,
 * which callers must check for.
 */
#include "MakeTestMedia.h"

#include <dlfcn.h>

#include <cmath>

#include "imaging/core/DibBitmap.h"
#include "imaging/core/JpegImage.h"

std::vector<uint8_t> SolidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    // SetPixelColor gets red in the low byte: 0, 200, 200 becomes 0xC8C800.
    TDibBitmap bmp(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bmp.SetPixelColor(x, y, uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16));
    std::vector<uint8_t> out;
    EncodeJpeg(bmp, 95, out);
    return out;
}

std::vector<uint8_t> ToneMp3(double seconds) {
    void* lib = dlopen("libmp3lame.so.0", RTLD_NOW);
    if (!lib) return {};
    using Init = void* (*)();
    using SetInt = int (*)(void*, int);
    using Params = int (*)(void*);
    using Encode = int (*)(void*, const short*, const short*, int, unsigned char*, int);
    using Flush = int (*)(void*, unsigned char*, int);
    using Close = int (*)(void*);
    auto init = reinterpret_cast<Init>(dlsym(lib, "lame_init"));
    auto rate = reinterpret_cast<SetInt>(dlsym(lib, "lame_set_in_samplerate"));
    auto outRate = reinterpret_cast<SetInt>(dlsym(lib, "lame_set_out_samplerate"));
    auto channels = reinterpret_cast<SetInt>(dlsym(lib, "lame_set_num_channels"));
    auto mode = reinterpret_cast<SetInt>(dlsym(lib, "lame_set_mode"));
    auto brate = reinterpret_cast<SetInt>(dlsym(lib, "lame_set_brate"));
    auto tag = reinterpret_cast<SetInt>(dlsym(lib, "lame_set_bWriteVbrTag"));
    auto params = reinterpret_cast<Params>(dlsym(lib, "lame_init_params"));
    auto encode = reinterpret_cast<Encode>(dlsym(lib, "lame_encode_buffer"));
    auto flush = reinterpret_cast<Flush>(dlsym(lib, "lame_encode_flush"));
    auto close = reinterpret_cast<Close>(dlsym(lib, "lame_close"));
    std::vector<uint8_t> out;
    // A single missing function skips the encoding, so no null pointer is called.
    if (init && rate && outRate && channels && mode && brate && tag && params && encode && flush && close) {
        void* g = init();
        rate(g, 44100);
        outRate(g, 44100);
        channels(g, 1);
        // Mode 3 is mono in LAME.
        mode(g, 3);
        brate(g, 64);
        // With no info frame at the start, every frame holds sound, and the frame count gives the
        // duration.
        tag(g, 0);
        if (params(g) >= 0) {
            std::vector<short> pcm(size_t(seconds * 44100));
            for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = short(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
            // LAME asks for 1.25 bytes per sample plus 7200; the extra 16384 leaves room for the
            // flush.
            out.resize(pcm.size() * 5 / 4 + 7200 + 16384);
            int n = encode(g, pcm.data(), pcm.data(), int(pcm.size()), out.data(), int(out.size()));
            // The flush appends after the n bytes already written; a negative result from either
            // call empties the output.
            int m = n >= 0 ? flush(g, out.data() + n, int(out.size()) - n) : -1;
            out.resize(n >= 0 && m >= 0 ? size_t(n + m) : 0);
        }
        close(g);
    }
    dlclose(lib);
    return out;
}
