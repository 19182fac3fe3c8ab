#include "FakeClock.h"

#include <sys/time.h>
#include <unistd.h>

// Constant-initialised, so the runtime's own static initialisation may already read the clock.
namespace {
bool fakeOn = false;
int64_t fakeMicros = 0;
unsigned sleeps[fakeclock::kMaxSleeps] = {};
int nSleeps = 0;
}  // namespace

extern "C" {
int __real_gettimeofday(struct timeval* tv, void* tz);
int __real_usleep(useconds_t usec);

int __wrap_gettimeofday(struct timeval* tv, void* tz) {
    if (!fakeOn) return __real_gettimeofday(tv, tz);
    tv->tv_sec = static_cast<time_t>(fakeMicros / 1'000'000);
    tv->tv_usec = static_cast<suseconds_t>(fakeMicros % 1'000'000);
    return 0;
}

int __wrap_usleep(useconds_t usec) {
    if (!fakeOn) return __real_usleep(usec);
    if (nSleeps < fakeclock::kMaxSleeps) sleeps[nSleeps++] = usec;
    fakeMicros += usec;
    return 0;
}
}

namespace fakeclock {

void enable(int64_t us) {
    fakeOn = true;
    fakeMicros = us;
    nSleeps = 0;
}
void disable() { fakeOn = false; }
bool enabled() { return fakeOn; }
void setMicros(int64_t us) { fakeMicros = us; }
int64_t micros() { return fakeMicros; }

void setSystemMillis(int32_t ms) {
    // Any time whose millisecond count has these low 32 bits will do; keep it positive.
    const int64_t low = static_cast<int64_t>(static_cast<uint32_t>(ms));
    fakeMicros = (int64_t{1} << 32) * 100 * 1000 + low * 1000;
}

void advanceMillis(int64_t ms) { fakeMicros += ms * 1000; }
void advanceMicros(int64_t us) { fakeMicros += us; }
int sleepCount() { return nSleeps; }
unsigned sleepAt(int index) { return sleeps[index]; }
void clearSleeps() { nSleeps = 0; }

}  // namespace fakeclock
