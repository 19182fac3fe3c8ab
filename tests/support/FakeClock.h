// FakeClock: the wall clock and the sleep under a test's control.
//
// Test binaries built with FAKE_CLOCK link with --wrap=gettimeofday and --wrap=usleep, so every
// call the runtime makes to either lands here. While the fake is off (the default) both pass
// through to the real functions. While it is on, gettimeofday reads the fake time and usleep
// records the request, advances the fake time by it and returns at once.
#pragma once

#include <cstdint>

namespace fakeclock {

// Turns the fake on at the given time in microseconds since the epoch.
void enable(int64_t micros = 1'000'000'000'000'000LL);
void disable();
bool enabled();

void setMicros(int64_t micros);
int64_t micros();
// Sets the time so that the runtime's 32-bit millisecond clock reads exactly ms.
void setSystemMillis(int32_t ms);
void advanceMillis(int64_t ms);
void advanceMicros(int64_t us);

// The sleeps requested while the fake was on, oldest first (at most kMaxSleeps kept).
constexpr int kMaxSleeps = 256;
int sleepCount();
unsigned sleepAt(int index);
void clearSleeps();

}  // namespace fakeclock
