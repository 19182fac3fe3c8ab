// ofMath: ofRandom's arithmetic and its shorthands for chosen generator values, the seeds, and
// the range, distance and angle helpers as tables of exact results.
//
// The binary links with --wrap=rand, so every rand() the runtime makes lands in __wrap_rand
// below and returns the value the test chose. srand is not wrapped: the real generator shows
// what ofSeedRandom passed to it, through __real_rand.
#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "ofMath.h"  // after the GL headers and <cmath>: the constants clash with neither

namespace {
int nextRand = 0;  // what the next rand() returns
int nDraws = 0;    // how many times rand() was called
}  // namespace

extern "C" {
int __real_rand();
int __wrap_rand() {
    ++nDraws;
    return nextRand;
}
}

namespace {

constexpr int kMaxRand = 2147483647;  // 2^31 - 1
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

class OfRandom : public ::testing::Test {
protected:
    void SetUp() override {
        nextRand = 0;
        nDraws = 0;
    }
    // ofRandom(a, b) with the generator answering r.
    static float draw(float a, float b, int r) {
        nextRand = r;
        return ofRandom(a, b);
    }
};

TEST_F(OfRandom, EqualBoundsReturnTheBoundWithoutDrawing) {
    EXPECT_EQ(ofRandom(5.f, 5.f), 5.f);
    EXPECT_EQ(ofRandom(kInf, kInf), kInf);
    EXPECT_EQ(nDraws, 0);
    // Unequal bounds draw exactly once.
    ofRandom(3.f, 40.f);
    EXPECT_EQ(nDraws, 1);
}

struct RandomCase {
    float lo, hi;
    int r;
    float expected;
};

// Exact results; the second group only comes out right when the span times the generator value
// is rounded to float before it is scaled, and the scale is 2^-31 (not 1 / RAND_MAX).
const RandomCase kRandomCases[] = {
    {3.f, 40.f, 0, 3.f},
    {3.f, 40.f, 1 << 30, 21.5f},
    {3.f, 40.f, kMaxRand - 64, std::nextafter(40.f, 0.f)},  // 2^31 - 65: largest float below 40
    {3.f, 40.f, kMaxRand - 63, 40.f},                       // 2^31 - 64 rounds up to 2^31
    {3.f, 40.f, kMaxRand, 40.f},
    {3.f, 40.f, 256, 0x1.800024p+1f},     // 3.00000429; 1 / RAND_MAX gives 3.00000453
    {3.f, 40.f, 453459, 0x1.810004p+1f},  // 3.00781298; a double product gives 3.00781274
    // The other bounds the particle demo draws from reach both ends.
    {0.1f, 0.4f, 0, 0.1f},
    {0.1f, 0.4f, kMaxRand, 0.4f},
    {-1.f, 1.f, 0, -1.f},
    {-1.f, 1.f, 1 << 30, 0.f},
    {-1.f, 1.f, kMaxRand, 1.f},
};

TEST_F(OfRandom, ExactResultsForChosenGeneratorValues) {
    for (const RandomCase& c : kRandomCases) {
        SCOPED_TRACE(::testing::Message() << "bounds " << c.lo << ", " << c.hi << ", r " << c.r);
        EXPECT_EQ(draw(c.lo, c.hi, c.r), c.expected);
        EXPECT_EQ(draw(c.hi, c.lo, c.r), c.expected) << "reversed bounds";
    }
}

TEST_F(OfRandom, TheLargestSixtyFourGeneratorValuesAllGiveTheUpperBound) {
    for (int64_t r = kMaxRand - 63; r <= kMaxRand; ++r) {
        ASSERT_EQ(draw(3.f, 40.f, static_cast<int>(r)), 40.f) << "r " << r;
    }
}

struct HostileCase {
    float a, b;
    int r;
    float expected;  // NaN: the result must be NaN
};

const HostileCase kHostileCases[] = {
    {kNaN, 1.f, 1 << 30, kNaN},         {1.f, kNaN, 1 << 30, kNaN},
    {kNaN, kNaN, 1 << 30, kNaN},  // NaN != NaN, so this draws like unequal bounds
    {3.f, kInf, 1 << 30, kInf},         {3.f, kInf, 0, kNaN},  // inf * 0
    {-kInf, 0.f, 1 << 30, kNaN},        {-kInf, kInf, kMaxRand, kNaN},
    {-FLT_MAX, FLT_MAX, 1 << 30, kInf},  // the span overflows to inf
    {-FLT_MAX, FLT_MAX, 0, kNaN},
};

TEST_F(OfRandom, NonFiniteBoundsGiveInfinityOrNaN) {
    for (const HostileCase& c : kHostileCases) {
        SCOPED_TRACE(::testing::Message() << "bounds " << c.a << ", " << c.b << ", r " << c.r);
        for (const float result : {draw(c.a, c.b, c.r), draw(c.b, c.a, c.r)}) {
            if (std::isnan(c.expected)) {
                EXPECT_TRUE(std::isnan(result)) << result;
            } else {
                EXPECT_EQ(result, c.expected);
            }
        }
    }
}

TEST(OfSeedRandom, SeedsWithSecondsXorMicrosecondsXorPid) {
    // The seed depends on the real clock at the moment of the call, so bracket the call with two
    // readings and accept any microsecond in between whose seed starts the same sequence.
    timeval before{}, after{};
    gettimeofday(&before, nullptr);
    ofSeedRandom();
    const int seeded[3] = {__real_rand(), __real_rand(), __real_rand()};
    gettimeofday(&after, nullptr);

    const int64_t first = int64_t{before.tv_sec} * 1'000'000 + before.tv_usec;
    const int64_t last = int64_t{after.tv_sec} * 1'000'000 + after.tv_usec;
    ASSERT_TRUE(first <= last && last - first < 10'000'000) << "the wall clock was stepped";
    const uint32_t pid = static_cast<uint32_t>(getpid());
    bool matched = false;
    for (int64_t us = first; us <= last && !matched; ++us) {
        srand(static_cast<uint32_t>(us / 1'000'000) ^ static_cast<uint32_t>(us % 1'000'000) ^ pid);
        const int a = __real_rand(), b = __real_rand(), c = __real_rand();
        matched = a == seeded[0] && b == seeded[1] && c == seeded[2];
    }
    EXPECT_TRUE(matched) << "no time between the two clock readings gives this sequence";
}

TEST_F(OfRandom, ShorthandsDrawOnceFromTheSameGenerator) {
    const struct {
        int r;
        float signedValue, unitValue;
    } cases[] = {
        {0, -1.f, 0.f}, {1 << 30, 0.f, 0.5f}, {kMaxRand, 1.f, 1.f}, {1 << 29, -0.5f, 0.25f}};
    for (const auto& c : cases) {
        nextRand = c.r;
        EXPECT_EQ(ofRandomf(), c.signedValue) << "r " << c.r;
        EXPECT_EQ(ofRandomuf(), c.unitValue) << "r " << c.r;
        EXPECT_EQ(ofRandomf(), ofRandom(-1.f, 1.f));
        EXPECT_EQ(ofRandomuf(), ofRandom(0.f, 1.f));
    }
    EXPECT_EQ(nDraws, 6 * 4);  // one draw per call
}

TEST(OfSeedRandomWithASeed, StartsTheSequenceThatSeedGives) {
    ofSeedRandom(42u);
    const int first[3] = {__real_rand(), __real_rand(), __real_rand()};
    srand(42u);
    EXPECT_EQ(__real_rand(), first[0]);
    EXPECT_EQ(__real_rand(), first[1]);
    EXPECT_EQ(__real_rand(), first[2]);
    ofSeedRandom(43u);
    EXPECT_NE(__real_rand(), first[0]);
}

// ---- Ranges and interpolation ---------------------------------------------------------------

struct MapCase {
    float value, inMin, inMax, outMin, outMax;
    bool clamp;
    float expected;  // NaN: the result must be NaN
};

const MapCase kMapCases[] = {
    {5.f, 0.f, 10.f, 0.f, 100.f, false, 50.f},
    {0.f, 0.f, 10.f, -1.f, 1.f, false, -1.f},  // the ends map onto the ends
    {10.f, 0.f, 10.f, -1.f, 1.f, false, 1.f},
    {15.f, 0.f, 10.f, 0.f, 100.f, false, 150.f},  // extrapolates...
    {15.f, 0.f, 10.f, 0.f, 100.f, true, 100.f},   // ...unless clamped
    {-5.f, 0.f, 10.f, 0.f, 100.f, true, 0.f},
    {2.f, 10.f, 0.f, 0.f, 100.f, false, 80.f},  // a reversed input range
    {2.f, 0.f, 10.f, 100.f, 0.f, false, 80.f},  // a reversed output range
    {20.f, 0.f, 10.f, 100.f, 0.f, true, 0.f},   // clamped to the reversed range's ends
    {-20.f, 0.f, 10.f, 100.f, 0.f, true, 100.f},
    {0.25f, 0.f, 1.f, 0.f, 1024.f, false, 256.f},
    {384.f, 0.f, 1024.f, 0.f, 1.f, false, 0.375f},
    {3.f, 5.f, 5.f, 7.f, 9.f, false, 7.f},  // an empty input range gives outMin
    {5.f, 5.f, 5.f, 7.f, 9.f, true, 7.f},
    {kInf, 5.f, 5.f, 7.f, 9.f, false, 7.f},
    {1.f, 0.f, 1e-30f, 0.f, 0.f, false, 0.f},     // steep onto an empty output: not inf * 0
    {1.f, 0.f, 1e-30f, 0.f, 1e10f, false, kInf},  // too large for a float
    {kNaN, 0.f, 10.f, 0.f, 100.f, false, kNaN},
    {kNaN, 0.f, 10.f, 0.f, 100.f, true, kNaN},  // clamping keeps NaN
    {5.f, kNaN, 10.f, 0.f, 100.f, false, kNaN},
};

TEST(OfMap, MovesValuesLinearlyBetweenRanges) {
    for (const MapCase& c : kMapCases) {
        SCOPED_TRACE(::testing::Message()
                     << c.value << " from " << c.inMin << ".." << c.inMax << " to " << c.outMin
                     << ".." << c.outMax << (c.clamp ? " clamped" : ""));
        const float result = ofMap(c.value, c.inMin, c.inMax, c.outMin, c.outMax, c.clamp);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(result)) << result;
        } else {
            EXPECT_EQ(result, c.expected);
        }
    }
}

TEST(OfMath, NormalizeLerpAndClamp) {
    EXPECT_EQ(ofNormalize(5.f, 0.f, 20.f), 0.25f);
    EXPECT_EQ(ofNormalize(30.f, 0.f, 20.f), 1.f);
    EXPECT_EQ(ofNormalize(-3.f, 0.f, 20.f), 0.f);
    EXPECT_EQ(ofNormalize(4.f, 4.f, 4.f), 0.f);  // empty range

    EXPECT_EQ(ofLerp(10.f, 20.f, 0.f), 10.f);
    EXPECT_EQ(ofLerp(10.f, 20.f, 1.f), 20.f);
    EXPECT_EQ(ofLerp(10.f, 20.f, 0.25f), 12.5f);
    EXPECT_EQ(ofLerp(10.f, 20.f, 2.f), 30.f);
    EXPECT_EQ(ofLerp(-FLT_MAX, FLT_MAX, 0.5f), 0.f);  // the span overflows only a float

    EXPECT_EQ(ofClamp(5.f, 0.f, 10.f), 5.f);
    EXPECT_EQ(ofClamp(-5.f, 0.f, 10.f), 0.f);
    EXPECT_EQ(ofClamp(15.f, 0.f, 10.f), 10.f);
    EXPECT_EQ(ofClamp(15.f, 10.f, 0.f), 10.f);  // bounds in either order
    EXPECT_EQ(ofClamp(-kInf, 0.f, 10.f), 0.f);
    EXPECT_TRUE(std::isnan(ofClamp(kNaN, 0.f, 10.f)));
    EXPECT_TRUE(std::isnan(ofClamp(5.f, kNaN, 10.f)));
}

// ---- Distances and angles -------------------------------------------------------------------

TEST(OfMath, DistancesInThePlaneAndInSpace) {
    EXPECT_EQ(ofDist(0.f, 0.f, 3.f, 4.f), 5.f);
    EXPECT_EQ(ofDist(3.f, 4.f, 0.f, 0.f), 5.f);
    EXPECT_EQ(ofDistSquared(1.f, 1.f, 4.f, 5.f), 25.f);
    EXPECT_EQ(ofDist(1.f, 2.f, 3.f, 3.f, 5.f, 9.f), 7.f);  // 2, 3, 6
    EXPECT_EQ(ofDistSquared(1.f, 2.f, 3.f, 3.f, 5.f, 9.f), 49.f);
    EXPECT_EQ(ofDist(2.f, 2.f, 2.f, 2.f), 0.f);
    // The squares would overflow a float; the distance itself does not.
    EXPECT_FLOAT_EQ(ofDist(-1e30f, 0.f, 1e30f, 0.f), 2e30f);
    EXPECT_EQ(ofDistSquared(-1e30f, 0.f, 1e30f, 0.f), kInf);
}

TEST(OfMath, AngleConversions) {
    EXPECT_EQ(ofRadToDeg(0.f), 0.f);
    EXPECT_EQ(ofDegToRad(180.f), static_cast<float>(M_PI));
    EXPECT_EQ(ofRadToDeg(static_cast<float>(M_PI / 2)), 90.f);
    EXPECT_EQ(ofDegToRad(-90.f), static_cast<float>(-M_PI / 2));
    EXPECT_FLOAT_EQ(ofRadToDeg(ofDegToRad(37.f)), 37.f);
}

TEST(OfMath, AngleConstantsAreExactAndAgreeWithTheConversions) {
    const struct {
        const char* name;
        double value;
        double expected;
    } cases[] = {
        {"PI", PI, M_PI},
        {"TWO_PI", TWO_PI, 2.0 * M_PI},
        {"HALF_PI", HALF_PI, M_PI_2},
        {"DEG_TO_RAD", DEG_TO_RAD, M_PI / 180.0},
        {"RAD_TO_DEG", RAD_TO_DEG, 180.0 / M_PI},
        {"180 degrees", 180.0 * DEG_TO_RAD, PI},
        {"PI radians", PI * RAD_TO_DEG, 180.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.value, c.expected) << c.name;
    // In float expressions, as sketches use them: the same as the conversion functions give.
    EXPECT_EQ(static_cast<float>(90.f * DEG_TO_RAD), ofDegToRad(90.f));
    EXPECT_FLOAT_EQ(static_cast<float>(HALF_PI * RAD_TO_DEG),
                    ofRadToDeg(static_cast<float>(HALF_PI)));
    EXPECT_EQ(std::sin(HALF_PI), 1.0);
}

}  // namespace
