// benchSupport: what the benchmarks of runtime_bench share.
//
// The process's one real window, opened the way a sketch's main opens it; separate streams for
// rand(), so that two copies of the particle model can run interleaved in one process and still
// see the same draws; a wall clock in nanoseconds; and the median of paired timings. Needs an X
// display (scripts/with-xvfb).
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

class ofAppGlutWindow;

namespace bench {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Opens the 1024x768 window through ofSetupOpenGL on first use, registers the window's GLUT
// callbacks and lets the window system map it; later calls return the same window.
ofAppGlutWindow& window();

// Nanoseconds on the monotonic clock.
inline int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Ratios of paired timings, one pair per benchmark iteration. Their median is what the
// comparisons report: a burst of load from elsewhere on the machine hits a few pairs, not the
// median, where it would move a ratio of sums.
class Ratios {
public:
    void add(double numerator, double denominator) { values_.push_back(numerator / denominator); }
    double median();

private:
    std::vector<double> values_;
};

// rand() as the runtime and the plain model see it in this binary (linked with
// --wrap=rand): the C library's generator until a stream is selected, then rand_r on that
// stream's state.
class RandomStream {
public:
    explicit RandomStream(unsigned seed) : state_(seed) {}
    // Makes this stream answer rand() until another is selected or useLibraryRand() is called.
    void select();

private:
    unsigned state_;
};
void useLibraryRand();

}  // namespace bench
