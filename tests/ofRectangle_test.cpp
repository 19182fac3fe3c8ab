// ofRectangle: its edges, centre, point test and overlap test, either way round and with NaN.
#include <gtest/gtest.h>

#include <limits>

#include "ofRectangle.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(OfRectangle, EdgesAndCentreHoldForEitherSign) {
    // Both describe the same area: the second starts at the far corner (40, 60) and runs back by
    // 30 and 40 to (10, 20).
    const ofRectangle right(10, 20, 30, 40), left(40, 60, -30, -40);
    for (const ofRectangle& r : {right, left}) {
        EXPECT_EQ(r.getLeft(), 10);
        EXPECT_EQ(r.getRight(), 40);
        EXPECT_EQ(r.getTop(), 20);
        EXPECT_EQ(r.getBottom(), 60);
        EXPECT_EQ(r.getCenter(), ofPoint(25, 40));
    }
}

TEST(OfRectangle, InsideIncludesTheEdges) {
    const ofRectangle r(10, 20, 30, 40);
    struct Case {
        float x, y;
        bool inside;
    };
    // The far edges count too: (40, 60) is the corner x + width, y + height. A NaN coordinate is
    // outside even when the other one fits.
    const Case cases[] = {
        {25, 40, true},     {10, 20, true},      {40, 60, true},      {10, 60, true},
        {9.99f, 40, false}, {40.01f, 40, false}, {25, 19.99f, false}, {25, 60.01f, false},
        {kNaN, 40, false},  {25, kNaN, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.inside(c.x, c.y), c.inside) << c.x << ", " << c.y;
    EXPECT_TRUE(ofRectangle(40, 60, -30, -40).inside(10, 20));
    // NaN in the position or either side of the rectangle must also give false. In the last two
    // checks the point is the rectangle's own corner, so it would count as inside if the NaN side
    // were ignored.
    EXPECT_FALSE(ofRectangle(kNaN, 0, 10, 10).inside(5, 5));
    EXPECT_FALSE(ofRectangle(5, 5, kNaN, 10).inside(5, 5));
    EXPECT_FALSE(ofRectangle(5, 5, 10, kNaN).inside(5, 5));
}

TEST(OfRectangle, IntersectsOnlyWhereTheyShareAnArea) {
    const ofRectangle r(0, 0, 10, 10);
    struct Case {
        const char* name;
        ofRectangle other;
        bool intersects;
    };
    // Sharing only an edge or a corner is no overlap, unlike the point test, which includes edges.
    // The reversed rectangle covers 5 to 15 on both axes, so it overlaps.
    const Case cases[] = {
        {"overlapping a corner", {5, 5, 10, 10}, true},
        {"inside", {2, 2, 3, 3}, true},
        {"around", {-5, -5, 20, 20}, true},
        {"given the other way round", {15, 15, -10, -10}, true},
        {"touching along an edge", {10, 0, 5, 10}, false},
        {"touching at a corner", {10, 10, 5, 5}, false},
        {"apart", {20, 20, 5, 5}, false},
        {"of no width, inside", {5, 0, 0, 10}, false},
        {"NaN", {kNaN, 0, 5, 5}, false},
        {"of NaN width", {0, 0, kNaN, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.intersects(c.other), c.intersects) << c.name;
        // Swapping the two must not change the answer, NaN and zero width included.
        EXPECT_EQ(c.other.intersects(r), c.intersects) << c.name << ", the other way";
    }
}

}  // namespace
