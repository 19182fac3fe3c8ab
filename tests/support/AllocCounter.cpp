#include "AllocCounter.h"

#include <cstdlib>
#include <new>

namespace {
int64_t nAllocs = 0;
// The same count for the calling thread alone: constant-initialised, so reading it from an
// allocation made during a thread's start or end is safe.
thread_local int64_t nThreadAllocs = 0;
}  // namespace

namespace allocs {
int64_t count() { return nAllocs; }
int64_t countOnThisThread() { return nThreadAllocs; }
}  // namespace allocs

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t n, size_t size);
void* __real_realloc(void* p, size_t size);

void* __wrap_malloc(size_t size) {
    ++nAllocs;
    ++nThreadAllocs;
    return __real_malloc(size);
}
void* __wrap_calloc(size_t n, size_t size) {
    ++nAllocs;
    ++nThreadAllocs;
    return __real_calloc(n, size);
}
void* __wrap_realloc(void* p, size_t size) {
    ++nAllocs;
    ++nThreadAllocs;
    return __real_realloc(p, size);
}
}

void* operator new(size_t size) {
    ++nAllocs;
    ++nThreadAllocs;
    if (void* p = __real_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
// The nothrow forms too: a library that allocates with them (LLVM inside Mesa does) must free
// through the same allocator as the delete below.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    ++nAllocs;
    ++nThreadAllocs;
    return __real_malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
