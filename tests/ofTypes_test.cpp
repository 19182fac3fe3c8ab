// ofTypes: ofPoint's layout, and its arithmetic as tables of exact results.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <type_traits>

#include "ofTypes.h"

namespace {

// Checks ofPoint's memory layout, arithmetic, equality, length, normalizing, rotation and
// interpolation against hand-worked values. Tables of inputs and expected points drive the
// arithmetic and rotation cases, and the remaining tests state their values inline. Results go
// through samePoint, which demands exact equality, except for rotations, which go through
// nearPoint because sines and cosines round.
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

::testing::AssertionResult samePoint(const ofPoint& actual, const ofPoint& expected) {
    // Relies on ofPoint's own ==, so 0 and -0 count as the same and a point holding NaN never
    // matches, even itself.
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), wanted (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult nearPoint(const ofPoint& actual, const ofPoint& expected) {
    const float tolerance = 1e-6f;
    // A NaN difference fails each <=, so NaN components are never accepted as near.
    if (std::fabs(actual.x - expected.x) <= tolerance &&
        std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    // Reuses the printed mismatch. It can still succeed for equal infinities, whose difference is
    // NaN and so misses the test above.
    return samePoint(actual, expected);
}

TEST(OfPoint, KeepsItsLayoutOfThreeFloatsAfterTheVtable) {
    // Code that hands &p.x to GL as three floats relies on this.
    EXPECT_TRUE(std::is_polymorphic_v<ofPoint>);
    // With 8-byte pointers the members end at 8 + 3 * 4 = 20 bytes, which alignment rounds up to
    // 24.
    EXPECT_EQ(sizeof(ofPoint), 24u);  // the vtable pointer and three floats, padded to 8
    const ofPoint p(1, 2, 3);
    const float* components = &p.x;
    // Compared as char pointers so that the offset counts in bytes: x must sit directly after one
    // pointer.
    EXPECT_EQ(reinterpret_cast<const char*>(components),
              reinterpret_cast<const char*>(&p) + sizeof(void*));
    EXPECT_EQ(&p.y, components + 1);
    EXPECT_EQ(&p.z, components + 2);
    // The extra parentheses keep the commas between template arguments from splitting the macro's
    // argument.
    EXPECT_TRUE((std::is_same_v<ofVec3f, ofPoint> && std::is_same_v<ofVec2f, ofPoint>));
}

struct BinaryCase {
    const char* name;
    // Each lambda returns by value, so the compound forms, which work on a temporary copy, hand
    // back a copy made before that temporary dies.
    std::function<ofPoint(const ofPoint&, const ofPoint&)> operation;
    ofPoint expected;  // for a = (1, -2, 3), b = (4, 5, -6)
};

TEST(OfPoint, ArithmeticIsComponentWise) {
    // Mixed signs expose swapped terms: the cross product is (12 - 15, 12 + 6, 5 + 8) = (-3, 18,
    // 13).
    const ofPoint a(1, -2, 3), b(4, 5, -6);
    const BinaryCase cases[] = {
        {"a + b", [](auto& p, auto& q) { return p + q; }, {5, 3, -3}},
        {"a - b", [](auto& p, auto& q) { return p - q; }, {-3, -7, 9}},
        {"a * b", [](auto& p, auto& q) { return p * q; }, {4, -10, -18}},
        {"b / a", [](auto& p, auto& q) { return q / p; }, {4, -2.5f, -2}},
        {"a + 1", [](auto& p, auto&) { return p + 1.f; }, {2, -1, 4}},
        {"a - 1", [](auto& p, auto&) { return p - 1.f; }, {0, -3, 2}},
        {"a * 2", [](auto& p, auto&) { return p * 2.f; }, {2, -4, 6}},
        {"2 * a", [](auto& p, auto&) { return 2.f * p; }, {2, -4, 6}},
        {"a / 2", [](auto& p, auto&) { return p / 2.f; }, {0.5f, -1, 1.5f}},
        {"-a", [](auto& p, auto&) { return -p; }, {-1, 2, -3}},
        {"a cross b", [](auto& p, auto& q) { return p.cross(q); }, {-3, 18, 13}},
        {"a += b", [](auto& p, auto& q) { return ofPoint(p) += q; }, {5, 3, -3}},
        {"a -= b", [](auto& p, auto& q) { return ofPoint(p) -= q; }, {-3, -7, 9}},
        {"a *= b", [](auto& p, auto& q) { return ofPoint(p) *= q; }, {4, -10, -18}},
        {"b /= a", [](auto& p, auto& q) { return ofPoint(q) /= p; }, {4, -2.5f, -2}},
        {"a *= 3", [](auto& p, auto&) { return ofPoint(p) *= 3.f; }, {3, -6, 9}},
        {"a /= 4", [](auto& p, auto&) { return ofPoint(p) /= 4.f; }, {0.25f, -0.5f, 0.75f}},
        {"a += 1", [](auto& p, auto&) { return ofPoint(p) += 1.f; }, {2, -1, 4}},
        {"a -= 1", [](auto& p, auto&) { return ofPoint(p) -= 1.f; }, {0, -3, 2}},
        {"a / 0", [](auto& p, auto&) { return p / 0.f; }, {kInf, -kInf, kInf}},  // no trap
    };
    for (const BinaryCase& c : cases)
        EXPECT_TRUE(samePoint(c.operation(a, b), c.expected)) << c.name;
    // The operands are left alone and the compound forms return the point itself.
    EXPECT_TRUE(samePoint(a, {1, -2, 3}));
    // Comparing addresses proves a reference to p comes back rather than a copy.
    ofPoint p = a;
    EXPECT_EQ(&(p -= b), &p);
    EXPECT_EQ(&(p /= 2.f), &p);
    EXPECT_EQ(&p.normalize(), &p);
}

TEST(OfPoint, EqualityComparesAllThreeComponentsExactly) {
    EXPECT_TRUE(ofPoint(1, 2, 3) == ofPoint(1, 2, 3));
    EXPECT_FALSE(ofPoint(1, 2, 3) == ofPoint(1, 2, 4));
    EXPECT_TRUE(ofPoint(1, 2, 3) != ofPoint(1, 2.0001f, 3));
    EXPECT_TRUE(ofPoint(0, 0, 0) == ofPoint(-0.f, 0, 0));
    // NaN differs from itself, which a bytewise comparison of the two points would miss.
    EXPECT_FALSE(ofPoint(kNaN, 0, 0) == ofPoint(kNaN, 0, 0));
}

TEST(OfPoint, LengthDistanceAndDot) {
    // The two-argument constructor must leave z at 0 for this to be exactly 5.
    EXPECT_EQ(ofPoint(3, 4).length(), 5.f);
    EXPECT_EQ(ofPoint(2, 3, 6).length(), 7.f);
    EXPECT_EQ(ofPoint(2, 3, 6).lengthSquared(), 49.f);
    // The differences are (3, 4, 0), so the distance is 5 and its square 25.
    EXPECT_EQ(ofPoint(1, 1, 1).distance(ofPoint(4, 5, 1)), 5.f);
    EXPECT_EQ(ofPoint(1, 1, 1).distanceSquared(ofPoint(4, 5, 1)), 25.f);
    EXPECT_EQ(ofPoint(1, -2, 3).dot(ofPoint(4, 5, -6)), -24.f);
    EXPECT_EQ(ofPoint(1, 0, 0).dot(ofPoint(0, 1, 0)), 0.f);
    // Components whose squares overflow a float still have a finite length.
    EXPECT_FLOAT_EQ(ofPoint(3e30f, 4e30f, 0).length(), 5e30f);
    EXPECT_EQ(ofPoint().length(), 0.f);
}

TEST(OfPoint, NormalizeKeepsTheDirectionAndLeavesZeroAtZero) {
    EXPECT_TRUE(samePoint(ofPoint(3, 4).normalize(), ofPoint(0.6f, 0.8f)));
    EXPECT_TRUE(samePoint(ofPoint(0, -5, 0).normalize(), ofPoint(0, -1, 0)));
    EXPECT_FLOAT_EQ(ofPoint(1, 2, 3).normalize().length(), 1.f);
    // The square, 1e-60, underflows to 0 in float, so a length taken from float squares would
    // mistake this for the zero point.
    EXPECT_FLOAT_EQ(ofPoint(1e-30f, 0, 0).normalize().x, 1.f);      // tiny but not zero
    EXPECT_FLOAT_EQ(ofPoint(3e30f, 4e30f, 0).normalize().y, 0.8f);  // huge
    EXPECT_TRUE(samePoint(ofPoint().normalize(), ofPoint()));
    EXPECT_TRUE(samePoint(ofPoint(-0.f, 0, 0).getNormalized(), ofPoint()));
    const ofPoint withNaN = ofPoint(kNaN, 1, 0).normalize();
    EXPECT_TRUE(std::isnan(withNaN.x));
    // y stays 1, so a NaN length must skip the division; dividing by it would turn y into NaN too.
    EXPECT_EQ(withNaN.y, 1.f);
    // The get form leaves the point alone.
    const ofPoint p(3, 4);
    EXPECT_TRUE(samePoint(p.getNormalized(), ofPoint(0.6f, 0.8f)));
    EXPECT_TRUE(samePoint(p, ofPoint(3, 4)));
}

struct RotateCase {
    ofPoint start;
    float degrees;
    ofPoint expected;
};

TEST(OfPoint, RotateTurnsAboutZCounterClockwiseWithYUp) {
    const RotateCase cases[] = {
        {{1, 0, 0}, 90, {0, 1, 0}},
        {{1, 0, 0}, 180, {-1, 0, 0}},
        {{1, 0, 0}, -90, {0, -1, 0}},
        {{0, 1, 0}, 90, {-1, 0, 0}},
        {{2, 0, 7}, 45, {std::sqrt(2.f), std::sqrt(2.f), 7}},  // z is kept
        {{1, 2, 3}, 360, {1, 2, 3}},
        {{1, 2, 3}, 0, {1, 2, 3}},
        {{1, 0, 0}, 720 + 90, {0, 1, 0}},  // whole turns drop out before the trigonometry
        {{1, 0, 0}, 3600090, {0, 1, 0}},
    };
    // Both forms run on each row: rotate changes a copy, while getRotated is called on the const
    // table entry.
    for (const RotateCase& c : cases) {
        ofPoint turned = c.start;
        turned.rotate(c.degrees);
        EXPECT_TRUE(nearPoint(turned, c.expected)) << c.degrees << " degrees";
        EXPECT_TRUE(nearPoint(c.start.getRotated(c.degrees), c.expected));
    }
}

TEST(OfPoint, LerpMovesTowardsTheTarget) {
    const ofPoint from(0, 10, -4), to(10, 20, 4);
    EXPECT_TRUE(samePoint(from.getLerped(to, 0), from));
    EXPECT_TRUE(samePoint(from.getLerped(to, 1), to));
    EXPECT_TRUE(samePoint(from.getLerped(to, 0.5f), ofPoint(5, 15, 0)));
    // The fraction isn't clamped: 2 goes as far again beyond the target, for z -4 + 2 * 8 = 12.
    EXPECT_TRUE(samePoint(from.getLerped(to, 2), ofPoint(20, 30, 12)));
    ofPoint p = from;
    // The first step reaches (2.5, 12.5, -2); the second goes halfway from there, not from the
    // start, giving (6.25, 16.25, 1).
    p.lerp(to, 0.25f).lerp(to, 0.5f);  // the verb changes the point and returns it
    EXPECT_TRUE(samePoint(p, ofPoint(6.25f, 16.25f, 1)));
}

}  // namespace
