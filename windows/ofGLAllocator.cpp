#include "ofGLAllocator.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

#include "ofAppLoopWindow.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

bool keepAllocator = false;  // ofKeepAllocator: the sketch asked to leave glibc's settings
bool tuned = false;          // the thresholds are set (once; later windows find them set)

// Allocations up to this size come from the heap and stay there once freed: 32 MiB, the most
// glibc accepts on 64 bits, so a whole 4096 x 2048 RGBA buffer is reused rather than remapped.
constexpr int kMmapThreshold = 32 << 20;
// The free space at the top of the heap kept before it is returned to the system: above what
// one frame of Mesa's allocations frees at once.
constexpr int kTrimThreshold = 128 << 20;
// Extra space asked of the system each time the heap grows, so growth comes in few steps.
constexpr int kTopPad = 16 << 20;

bool keepAskedByEnvironment() {
    const char* value = std::getenv("OF_KEEP_ALLOCATOR");
    return value && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

// ---- Tuning ---------------------------------------------------------------------------------

void ofKeepAllocator(bool keep) { keepAllocator = keep; }

bool ofTuneAllocatorForGL() {
    if (tuned) return true;
    if (keepAllocator || keepAskedByEnvironment()) return false;
    // The mmap threshold first: setting it also stops glibc from adjusting it by itself.
    tuned = mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1 &&
            mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1 && mallopt(M_TOP_PAD, kTopPad) == 1;
    return tuned;
}
