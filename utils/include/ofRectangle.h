// ofRectangle: an axis-aligned rectangle, its corner (x, y) and its size, in whatever units the
// caller draws in (window pixels after ofSetupScreen, y down).
//
// What ofTrueTypeFont::getStringBoundingBox gives back, and what a sketch tests points and other
// rectangles against. A negative width or height spans to the left of x or above y: the tests
// below work on the span either way. A NaN anywhere makes every test false.
#pragma once

#include "ofTypes.h"

class ofRectangle {
public:
    ofRectangle(float x = 0.0f, float y = 0.0f, float width = 0.0f, float height = 0.0f)
        : x(x), y(y), width(width), height(height) {}

    void set(float px, float py, float w, float h) {
        x = px;
        y = py;
        width = w;
        height = h;
    }

    // The smallest and largest x and y the rectangle spans. With a NaN width the left is NaN,
    // with a NaN height the top, so that the tests below fail.
    float getLeft() const { return width >= 0.0f ? x : x + width; }
    float getRight() const { return width >= 0.0f ? x + width : x; }
    float getTop() const { return height >= 0.0f ? y : y + height; }
    float getBottom() const { return height >= 0.0f ? y + height : y; }

    // The middle of the rectangle, z = 0.
    ofPoint getCenter() const { return ofPoint(x + 0.5f * width, y + 0.5f * height); }

    // Whether (px, py) lies in the rectangle, its edges included.
    bool inside(float px, float py) const {
        return px >= getLeft() && px <= getRight() && py >= getTop() && py <= getBottom();
    }

    // Whether the two overlap in an area: rectangles that only touch along an edge or at a
    // corner do not intersect, and neither does one of no width or height.
    bool intersects(const ofRectangle& other) const {
        return hasArea() && other.hasArea() && getLeft() < other.getRight() &&
               other.getLeft() < getRight() && getTop() < other.getBottom() &&
               other.getTop() < getBottom();
    }

    // Exact comparison of the four values.
    bool operator==(const ofRectangle& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const ofRectangle& other) const { return !(*this == other); }

    float x;
    float y;
    float width;
    float height;

private:
    bool hasArea() const { return getLeft() < getRight() && getTop() < getBottom(); }
};
