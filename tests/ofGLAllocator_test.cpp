// The allocator tuning the windows apply when they open, seen through glibc's own count of
// mapped blocks (mallinfo2): a 24 MiB allocation gets a mapping of its own under glibc's
// defaults and comes from the heap once tuned. Each case runs in a process of its own, so each
// starts from glibc's defaults.
#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "ofAppEGLWindow.h"
#include "ofAppLoopWindow.h"
#include "ofGLAllocator.h"

namespace {

// Whether an allocation of 24 MiB (below the tuned threshold of 32 MiB, above glibc's default
// and above anything this process freed before) is given a mapping of its own.
bool largeBlockIsMapped() {
    const size_t before = mallinfo2().hblks;
    // Through a volatile pointer: the compiler may otherwise drop the pair of calls.
    void* volatile block = std::malloc(24u << 20);
    const size_t during = mallinfo2().hblks;
    std::free(block);
    return during > before;
}

// Sanitizers replace glibc's allocator and refuse its settings: nothing to observe.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kGlibcAllocator = false;
#else
constexpr bool kGlibcAllocator = true;
#endif

class GLAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kGlibcAllocator) GTEST_SKIP() << "a sanitizer's allocator stands in for glibc's";
        unsetenv("OF_KEEP_ALLOCATOR");
    }
};

TEST_F(GLAllocatorTest, OpeningTheHeadlessWindowTunesIt) {
    EXPECT_TRUE(largeBlockIsMapped()) << "glibc's defaults map a block this large";
    ofAppEGLWindow window;
    std::string error;
    ASSERT_EQ(window.open(64, 48, error), ofEGLOpenResult::Opened) << error;
    EXPECT_FALSE(largeBlockIsMapped());
    EXPECT_TRUE(ofTuneAllocatorForGL()) << "already tuned: a second window finds it so";
}

TEST_F(GLAllocatorTest, KeepAllocatorBeforeTheWindowLeavesTheDefaults) {
    ofKeepAllocator();
    ofAppEGLWindow window;
    std::string error;
    ASSERT_EQ(window.open(64, 48, error), ofEGLOpenResult::Opened) << error;
    EXPECT_TRUE(largeBlockIsMapped());
    EXPECT_FALSE(ofTuneAllocatorForGL());
}

TEST_F(GLAllocatorTest, TheEnvironmentVariableLeavesTheDefaults) {
    setenv("OF_KEEP_ALLOCATOR", "1", 1);
    EXPECT_FALSE(ofTuneAllocatorForGL());
    EXPECT_TRUE(largeBlockIsMapped());
}

// Empty and 0 mean "not set", as for the runtime's other switches.
TEST_F(GLAllocatorTest, AnEmptyOrZeroVariableStillTunes) {
    setenv("OF_KEEP_ALLOCATOR", "0", 1);
    ofKeepAllocator(false);
    EXPECT_TRUE(ofTuneAllocatorForGL());
    EXPECT_FALSE(largeBlockIsMapped());
}

TEST_F(GLAllocatorTest, KeepingItAfterItWasTunedDoesNotUndoIt) {
    ASSERT_TRUE(ofTuneAllocatorForGL());
    ofKeepAllocator();
    EXPECT_TRUE(ofTuneAllocatorForGL());
    EXPECT_FALSE(largeBlockIsMapped());
}

}  // namespace
