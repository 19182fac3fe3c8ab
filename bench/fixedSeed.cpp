// Linked with --wrap=srand into the frame-bounded programs: when OF_BENCH_SEED holds a number,
// every srand() call seeds with that number instead of its argument, so particles_frames and
// particles_plain can replay the same particles run after run. Unset, srand is untouched.
#include <cstdlib>

extern "C" {
void __real_srand(unsigned seed);

void __wrap_srand(unsigned seed) {
    const char* fixed = getenv("OF_BENCH_SEED");
    if (fixed && *fixed) seed = static_cast<unsigned>(strtoul(fixed, nullptr, 10));
    __real_srand(seed);
}
}
