// ofGLAllocator: glibc's allocator tuned for a process that draws with GL.
//
// Mesa allocates and frees megabytes a frame (command bins, vertex and texture staging), each
// allocation above glibc's mmap threshold a fresh mapping and each free at the top of the heap
// handed back to the system once it passes the trim threshold. The next frame then writes into
// pages the kernel must fault in and zero again: in a headless render that was 43 to 45% of the
// process's CPU. Raising the thresholds keeps those pages in the process, at the cost of a
// resident set that stays near its peak instead of shrinking between frames.
//
// Both windows call ofTuneAllocatorForGL when they open, so a sketch on either gets the same
// allocator. ofKeepAllocator (public, ofAppLoopWindow.h) and OF_KEEP_ALLOCATOR=1 leave the
// process's allocator as it was.
#pragma once

// Sets M_MMAP_THRESHOLD, M_TRIM_THRESHOLD and M_TOP_PAD (values in the source), once per
// process, unless ofKeepAllocator(true) was called or OF_KEEP_ALLOCATOR is set to anything but
// "" or "0". Returns whether the allocator is tuned after the call.
bool ofTuneAllocatorForGL();
