// AllocCounter: counts heap allocations. Test binaries built with COUNT_ALLOCS replace the global
// operator new and wrap malloc, calloc and realloc of the runtime's own objects, so every
// allocation made by the runtime (and by the C++ library on its behalf) is counted.
#pragma once

#include <cstdint>

namespace allocs {

int64_t count();
// Allocations made by the calling thread only (other threads, such as encoding workers, left out).
int64_t countOnThisThread();

// Counts the allocations made while it lives.
class Scope {
public:
    Scope() : start_(count()) {}
    int64_t made() const { return count() - start_; }

private:
    int64_t start_;
};

}  // namespace allocs
