// ofNoise: range over a million samples, continuity, determinism, independence from rand(),
// the classic field of Perlin's reference implementation, and hostile coordinates.
//
// The binary links with --wrap=rand, so any rand() the noise made would be counted below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ofMath.h"
#include "ofNoise.h"

namespace {
int nDraws = 0;
}  // namespace

extern "C" {
int __real_rand();
int __wrap_rand() {
    ++nDraws;
    return __real_rand();
}
}

namespace {

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A small generator of sample positions of the test's own, so the samples do not depend on
// rand() (which the noise must not touch).
class Positions {
public:
    // A position in -span..span.
    float next(float span) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(static_cast<double>(state_ >> 11) * 0x1p-53 * 2 - 1) * span;
    }

private:
    uint64_t state_ = 1;
};

// One noise form: its name, and signed and unsigned noise at a point (the unused coordinates
// are ignored by the lower-dimensional forms).
struct Form {
    const char* name;
    std::function<float(float, float, float)> noise, signedNoise;
};

const Form kForms[] = {
    {"1D", [](float x, float, float) { return ofNoise(x); },
     [](float x, float, float) { return ofSignedNoise(x); }},
    {"2D", [](float x, float y, float) { return ofNoise(x, y); },
     [](float x, float y, float) { return ofSignedNoise(x, y); }},
    {"3D", [](float x, float y, float z) { return ofNoise(x, y, z); },
     [](float x, float y, float z) { return ofSignedNoise(x, y, z); }},
};

TEST(OfNoise, StaysInRangeOverAMillionSamplesAndUsesMostOfIt) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        Positions positions;
        float lo = 1, hi = 0, signedLo = 1, signedHi = -1;
        double sum = 0;
        constexpr int kSamples = 1'000'000;
        for (int i = 0; i < kSamples; ++i) {
            const float x = positions.next(300), y = positions.next(300), z = positions.next(300);
            const float n = form.noise(x, y, z), s = form.signedNoise(x, y, z);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            signedLo = std::min(signedLo, s);
            signedHi = std::max(signedHi, s);
            sum += n;
            ASSERT_NEAR(n, s * 0.5f + 0.5f, 1e-6f) << "at " << x << ", " << y << ", " << z;
        }
        EXPECT_GE(lo, 0.f);
        EXPECT_LE(hi, 1.f);
        EXPECT_GE(signedLo, -1.f);
        EXPECT_LE(signedHi, 1.f);
        // Not squeezed into the middle: the scaling lets each form use most of its range...
        EXPECT_LT(lo, 0.1f);
        EXPECT_GT(hi, 0.9f);
        // ...and it is centred on 0.5.
        EXPECT_NEAR(sum / kSamples, 0.5, 0.01);
    }
}

TEST(OfNoise, NeighbouringSamplesDifferByABoundedAmount) {
    // Along every axis, across cell borders (every whole number): the noise has a bounded
    // slope (about 3.2 at most in signed units), while a wrong corner or a broken fade would
    // jump at the borders.
    constexpr float kStep = 1.0f / 1024;
    constexpr float kMaxSlope = 5;
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        Positions positions;
        for (int line = 0; line < 20; ++line) {
            const float y0 = positions.next(50), z0 = positions.next(50);
            float previous = form.signedNoise(-4, y0, z0);
            float largest = 0;
            for (int i = 1; i <= 8 * 1024; ++i) {
                const float x = -4 + i * kStep;
                const float now = form.signedNoise(x, y0, z0);
                largest = std::max(largest, std::fabs(now - previous));
                previous = now;
            }
            EXPECT_LE(largest, kMaxSlope * kStep) << "along x at y " << y0 << ", z " << z0;
        }
    }
    // Along y and z too.
    Positions positions;
    for (int line = 0; line < 20; ++line) {
        const float a = positions.next(50), b = positions.next(50);
        for (int axis = 1; axis <= 2; ++axis) {
            auto at = [&](float t) {
                return axis == 1 ? ofSignedNoise(a, t, b) : ofSignedNoise(a, b, t);
            };
            float previous = at(-4), largest = 0;
            for (int i = 1; i <= 8 * 1024; ++i) {
                const float now = at(-4 + i * kStep);
                largest = std::max(largest, std::fabs(now - previous));
                previous = now;
            }
            EXPECT_LE(largest, kMaxSlope * kStep) << "along axis " << axis;
        }
    }
}

TEST(OfNoise, TheSamePositionAlwaysGivesTheSameValue) {
    Positions positions;
    for (int i = 0; i < 1000; ++i) {
        const float x = positions.next(100), y = positions.next(100), z = positions.next(100);
        const float first = ofNoise(x, y, z);
        srand(static_cast<unsigned>(i));  // the generator's state has no part in it
        ofRandom(0, 1);
        ASSERT_EQ(ofNoise(x, y, z), first);
        ASSERT_EQ(ofNoise(x, y), ofNoise(x, y));
        ASSERT_EQ(ofNoise(x), ofNoise(x));
    }
}

TEST(OfNoise, IsNotConstant) {
    // Samples half a cell apart along a line mostly differ, and not by a hair.
    for (const Form& form : kForms) {
        int different = 0;
        for (int i = 0; i < 100; ++i) {
            const float x = i * 0.5f + 0.25f, y = 0.3f, z = 0.7f;
            const float step = std::fabs(form.noise(x + 0.5f, y, z) - form.noise(x, y, z));
            different += step > 0.01f;
        }
        EXPECT_GT(different, 80) << form.name;
    }
}

TEST(OfNoise, IsTheClassicFieldOfPerlinsReferenceUntilReseeded) {
    // Perlin's reference implementation gives 0.13691995878400012 at (3.14, 42, 7); the signed
    // three-dimensional noise is that value divided by the form's peak, 1.03636. 3.14f is
    // 3.14 + 1.05e-7, which moves the value by far less than the tolerance.
    EXPECT_NEAR(ofSignedNoise(3.14f, 42.f, 7.f) * 1.03636, 0.13691995878400012, 1e-6);
    // Whole-number positions lie on the lattice, where the noise is exactly 0.5.
    EXPECT_EQ(ofNoise(3.f, 42.f, 7.f), 0.5f);
    EXPECT_EQ(ofNoise(-17.f), 0.5f);
    EXPECT_EQ(ofSignedNoise(5.f, -2.f), 0.f);
}

TEST(OfNoise, TheTwoDimensionalFormIsASliceOfTheThreeDimensionalNoise) {
    // Each form is scaled to its own range: 2D by 1, 3D by 1 / 1.03636.
    Positions positions;
    for (int i = 0; i < 1000; ++i) {
        const float x = positions.next(100), y = positions.next(100);
        const double raw2 = ofSignedNoise(x, y, 0.f) * 1.03636;
        ASSERT_NEAR(ofSignedNoise(x, y), raw2, 1e-6);
    }
}

// ---- One dimension --------------------------------------------------------------------------

// The smallest and largest of ofNoise at the quarter, half and three-quarter points of the cell
// from x0 to x0 + 1: a cell whose noise moves anywhere moves at one of these (every slope is
// nonzero, so the quarter points lie off 0.5 whenever the half point does not).
struct CellSpread {
    float lo, hi;
};
CellSpread cellSpread(int x0) {
    CellSpread spread{1, 0};
    for (const float offset : {0.25f, 0.5f, 0.75f}) {
        const float n = ofNoise(static_cast<float>(x0) + offset);
        spread.lo = std::min(spread.lo, n);
        spread.hi = std::max(spread.hi, n);
    }
    return spread;
}

TEST(OfNoise, NoCellOfOneDimensionalNoiseIsConstant) {
    // With the three-dimensional gradients a line had slopes of -1, 0 or +1 only, and about one
    // cell in nine (109..110 and 110..111 with the classic field) stayed at 0.5 throughout.
    // Every slope is now at least 1, so inside each cell the noise moves by a clear amount;
    // under a few seeds as well as the classic field.
    for (const int seed : {-1, 1, 2, 12345}) {
        if (seed >= 0) ofSeedNoise(static_cast<unsigned>(seed));
        SCOPED_TRACE(seed < 0 ? "classic field" : "seed " + std::to_string(seed));
        int flattest = 0;
        float smallest = 1;
        for (int cell = 0; cell < 10000; ++cell) {
            const CellSpread spread = cellSpread(cell);
            if (spread.hi - spread.lo < smallest) {
                smallest = spread.hi - spread.lo;
                flattest = cell;
            }
        }
        // The least any two slopes move these three samples apart is 0.0248 (slopes -1 and
        // 1); a constant cell gives 0.
        EXPECT_GT(smallest, 0.02f) << "the flattest cell starts at " << flattest;
    }
}

TEST(OfNoise, OneDimensionalNoiseTakesManyValuesAtHalfIntegers) {
    // Midway through a cell the noise is a quarter of the difference of the slopes: with
    // slopes from -8 to 8 that is many values, where the three-dimensional gradients gave only
    // 0.5 or 1.0 (and 0.0).
    std::vector<float> values;
    for (int cell = 0; cell < 256; ++cell) values.push_back(ofNoise(cell + 0.5f));
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    EXPECT_GE(values.size(), 20u);
}

TEST(OfNoise, OneDimensionalNoiseReachesBothEndsAndNoFurther) {
    // Over one period of the lattice, sampled finely: within 0..1 and -1..1, and close to
    // both ends (the peak, 1, needs neighbouring slopes of 8 and -8).
    float lo = 1, hi = 0, signedLo = 1, signedHi = -1;
    for (int i = 0; i < 256 * 256; ++i) {
        const float x = i / 256.0f;
        lo = std::min(lo, ofNoise(x));
        hi = std::max(hi, ofNoise(x));
        signedLo = std::min(signedLo, ofSignedNoise(x));
        signedHi = std::max(signedHi, ofSignedNoise(x));
    }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
    EXPECT_GE(signedLo, -1.f);
    EXPECT_LE(signedHi, 1.f);
    EXPECT_LT(lo, 0.05f);
    EXPECT_GT(hi, 0.95f);
}

TEST(OfSeedNoise, ASeedGivesOneDimensionalNoiseItsOwnLineEveryTime) {
    float before[100], seeded[100];
    for (int i = 0; i < 100; ++i) before[i] = ofNoise(i * 0.37f + 0.1f);
    ofSeedNoise(3);
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        seeded[i] = ofNoise(i * 0.37f + 0.1f);
        differ += seeded[i] != before[i];
    }
    EXPECT_GT(differ, 90) << "seed 3 gives another line";
    ofSeedNoise(4);
    ofSeedNoise(3);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(ofNoise(i * 0.37f + 0.1f), seeded[i]);
    // Lattice points stay at 0.5 under any seed.
    EXPECT_EQ(ofNoise(42.f), 0.5f);
    EXPECT_EQ(ofSignedNoise(-7.f), 0.f);
}

TEST(OfNoise, NeverDrawsFromRand) {
    nDraws = 0;
    Positions positions;
    for (int i = 0; i < 1000; ++i) {
        ofNoise(positions.next(10));
        ofSignedNoise(positions.next(10), positions.next(10), positions.next(10));
    }
    ofSeedNoise(7);
    EXPECT_EQ(nDraws, 0);
}

TEST(OfSeedNoise, ASeedGivesItsOwnFieldEveryTime) {
    Positions positions;
    float x[100], y[100], before[100];
    for (int i = 0; i < 100; ++i) {
        x[i] = positions.next(50);
        y[i] = positions.next(50);
        before[i] = ofNoise(x[i], y[i]);
    }
    ofSeedNoise(1);
    float seeded[100];
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        seeded[i] = ofNoise(x[i], y[i]);
        differ += seeded[i] != before[i];
        ASSERT_GE(seeded[i], 0.f);
        ASSERT_LE(seeded[i], 1.f);
    }
    EXPECT_GT(differ, 90) << "seed 1 gives another field";
    ofSeedNoise(2);
    ofSeedNoise(1);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(ofNoise(x[i], y[i]), seeded[i]) << "the same again";
}

TEST(OfNoise, HostileCoordinatesGiveTheDocumentedValues) {
    for (const float bad : {kNaN, kInf, -kInf}) {
        EXPECT_EQ(ofNoise(bad), 0.5f);
        EXPECT_EQ(ofNoise(0.3f, bad), 0.5f);
        EXPECT_EQ(ofNoise(0.3f, 0.6f, bad), 0.5f);
        EXPECT_EQ(ofSignedNoise(bad, 0.3f, 0.6f), 0.f);
    }
    // The lattice repeats every 256: a huge coordinate is taken modulo 256, exactly.
    EXPECT_EQ(ofNoise(256.f + 0.375f), ofNoise(0.375f));
    EXPECT_EQ(ofNoise(-256.f * 3 + 0.375f, 1.5f), ofNoise(0.375f, 1.5f));
    EXPECT_EQ(ofNoise(1000000.5f), ofNoise(64.5f));  // 1000000 is 64 mod 256
    // Every float from 2^32 up is a multiple of 256, so all of these lie on the plane x = 0;
    // so does 3e9 (256 * 11718750). Beyond 2^30 a coordinate takes the slow path.
    for (const float big : {3e9f, -3e9f, 0x1p40f, 1e30f, -1e30f, 3.4e38f}) {
        EXPECT_EQ(ofNoise(big, 0.25f, 0.75f), ofNoise(0.f, 0.25f, 0.75f)) << big;
        EXPECT_EQ(ofNoise(0.25f, big), ofNoise(0.25f, 0.f)) << big;
    }
}

}  // namespace
