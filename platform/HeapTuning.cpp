#include "HeapTuning.h"

#include <malloc.h>

namespace {

/// Blocks the C library takes from its heap rather than mapping each on its own.
constexpr int kHeapBlockLimit = 32 * 1024 * 1024;
/// Free memory the C library may hold at the top of its heap before it gives it back.
constexpr int kHeapKeptFree = 64 * 1024 * 1024;

} // namespace

/// The software renderer takes memory for each frame from the C library and frees it
/// at the frame's end: tens of megabytes in wireframe, some of it in blocks over
/// 128 KB. By default the library maps such blocks on their own and gives the heap's
/// top back to the system once enough of it is free, by thresholds that move with the
/// blocks seen, so in some runs of frames every frame took those pages afresh from
/// the kernel: frames of 33 to 61 ms where the same frames otherwise take 13 to 20.
/// With both thresholds fixed those runs went (measured in docs/performance.md), and
/// the most memory held stays the same: only what a frame just used is kept.
void KeepFreedFrameMemory() {
#if defined(__GLIBC__)
    // A C library that does not take the settings (a sanitizer's allocator) only
    // loses the time above, so the answers are not checked.
    mallopt(M_MMAP_THRESHOLD, kHeapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, kHeapKeptFree);
#endif
}
