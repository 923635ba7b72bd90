#include "base/core/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

constexpr size_t kHuge = size_t(1) << 21;

// Large blocks freed on this thread, kept for the next request that fits one with little to spare: a pass
// that decodes one photograph after another then reuses pages already faulted in and zeroed.
// Trivially destructible, so it stays usable while the thread's other objects are destroyed.
struct TSpareBlocks {
    static constexpr int Slots = 2;
    void* P[Slots] = {nullptr, nullptr};
    size_t Size[Slots] = {0, 0};
    // Blocks freed after the thread's cleanup ran (static bitmaps at exit) go straight back.
    bool Gone = false;
    void FreeAll() {
        for (void*& p : P) {
            std::free(p);
            p = nullptr;
        }
        Gone = true;
    }
    void* Take(size_t bytes);
    void Keep(void* p, size_t size);
};
thread_local TSpareBlocks Spares;

// Frees the thread's spare blocks when the thread ends.
struct TSpareCleanup {
    ~TSpareCleanup() { Spares.FreeAll(); }
};
thread_local TSpareCleanup SpareCleanup;

void* TSpareBlocks::Take(size_t bytes) {
    if (Gone) return nullptr;
    for (int i = 0; i < Slots; ++i)
        if (P[i] && Size[i] >= bytes && Size[i] - bytes <= 4 * kHuge) {
            void* p = P[i];
            P[i] = nullptr;
            return p;
        }
    return nullptr;
}

void TSpareBlocks::Keep(void* p, size_t size) {
    if (Gone) {
        std::free(p);
        return;
    }
    (void)&SpareCleanup;  // registers the cleanup for this thread
    // An empty slot, else the one of the smallest block.
    int slot = 0;
    for (int i = 1; i < Slots; ++i)
        if (P[slot] && (!P[i] || Size[i] < Size[slot])) slot = i;
    std::free(P[slot]);
    P[slot] = p;
    Size[slot] = size;
}

}  // namespace

uint8_t* AllocateBlock(size_t bytes) {
    void* p;
    if (bytes >= 2 * kHuge) {
        p = Spares.Take(bytes);
        if (p) return static_cast<uint8_t*>(p);
        p = std::aligned_alloc(kHuge, (bytes + kHuge - 1) & ~(kHuge - 1));
        if (p) ::madvise(p, bytes, MADV_HUGEPAGE);
    } else {
        p = std::malloc(bytes ? bytes : 1);
    }
    if (!p) throw std::bad_alloc();
    return static_cast<uint8_t*>(p);
}

void ReleaseBlock(uint8_t* p) {
    if (!p) return;
    const size_t size = ::malloc_usable_size(p);
    if (size >= 2 * kHuge) Spares.Keep(p, size);
    else std::free(p);
}
