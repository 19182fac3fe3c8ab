// ofTypes: ofPoint, the runtime's point and vector of three floats, and its other names.
//
// Used for window sizes and positions (z = 0) and by sketches for positions, velocities and
// accelerations. Copying copies the three components. The layout is fixed: the three floats
// x, y, z and a virtual destructor, nothing else virtual; the operations below add no state.
//
// Arithmetic is component-wise and in single precision, following IEEE rules at the edges
// (dividing by zero gives infinities or NaN; nothing traps). The verbs normalize, rotate and
// lerp change the point and return it, like += does; their get... forms leave it alone and
// return a new point. For 2D work leave z at 0: every operation then stays in the plane.
#pragma once

#include <cmath>

class ofPoint {
public:
    ofPoint(float x = 0.0f, float y = 0.0f, float z = 0.0f) : x(x), y(y), z(z) {}
    virtual ~ofPoint() {}
    ofPoint(const ofPoint&) = default;
    ofPoint& operator=(const ofPoint&) = default;

    void set(float px, float py, float pz = 0.0f) {
        x = px;
        y = py;
        z = pz;
    }

    // ---- Compound arithmetic: with a point component by component, with a scalar on all
    // three components.

    ofPoint& operator+=(const ofPoint& other) {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    ofPoint& operator-=(const ofPoint& other) {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        return *this;
    }
    ofPoint& operator*=(const ofPoint& other) {
        x *= other.x;
        y *= other.y;
        z *= other.z;
        return *this;
    }
    ofPoint& operator/=(const ofPoint& other) {
        x /= other.x;
        y /= other.y;
        z /= other.z;
        return *this;
    }

    ofPoint& operator*=(float scalar) {
        x *= scalar;
        y *= scalar;
        z *= scalar;
        return *this;
    }
    ofPoint& operator/=(float scalar) {
        x /= scalar;
        y /= scalar;
        z /= scalar;
        return *this;
    }
    ofPoint& operator+=(float scalar) {
        x += scalar;
        y += scalar;
        z += scalar;
        return *this;
    }
    ofPoint& operator-=(float scalar) {
        x -= scalar;
        y -= scalar;
        z -= scalar;
        return *this;
    }

    // ---- Arithmetic giving a new point.

    ofPoint operator+(const ofPoint& other) const { return ofPoint(*this) += other; }
    ofPoint operator-(const ofPoint& other) const { return ofPoint(*this) -= other; }
    ofPoint operator*(const ofPoint& other) const { return ofPoint(*this) *= other; }
    ofPoint operator/(const ofPoint& other) const { return ofPoint(*this) /= other; }
    ofPoint operator+(float scalar) const { return ofPoint(*this) += scalar; }
    ofPoint operator-(float scalar) const { return ofPoint(*this) -= scalar; }
    ofPoint operator*(float scalar) const { return ofPoint(*this) *= scalar; }
    ofPoint operator/(float scalar) const { return ofPoint(*this) /= scalar; }
    ofPoint operator-() const { return ofPoint(-x, -y, -z); }

    // Exact comparison of all three components (so a NaN component is never equal).
    bool operator==(const ofPoint& other) const {
        return x == other.x && y == other.y && z == other.z;
    }
    bool operator!=(const ofPoint& other) const { return !(*this == other); }

    // ---- Measures. Sums of squares are formed in double, so the length of a vector whose
    // components are near the float limit is still finite when it fits.

    float length() const { return static_cast<float>(std::sqrt(squaredLength())); }
    float lengthSquared() const { return static_cast<float>(squaredLength()); }
    float distance(const ofPoint& other) const { return (*this - other).length(); }
    float distanceSquared(const ofPoint& other) const { return (*this - other).lengthSquared(); }
    float dot(const ofPoint& other) const {
        return static_cast<float>(static_cast<double>(x) * other.x +
                                  static_cast<double>(y) * other.y +
                                  static_cast<double>(z) * other.z);
    }
    // The right-handed cross product: x cross y is z.
    ofPoint cross(const ofPoint& other) const {
        return ofPoint(y * other.z - z * other.y, z * other.x - x * other.z,
                       x * other.y - y * other.x);
    }

    // ---- Verbs: they change the point and return it.

    // Scales to length 1, keeping the direction. A zero vector has no direction and stays
    // zero; a vector with a NaN component is left as it is.
    ofPoint& normalize() {
        const double length = std::sqrt(squaredLength());
        if (length > 0.0) {
            x = static_cast<float>(x / length);
            y = static_cast<float>(y / length);
            z = static_cast<float>(z / length);
        }
        return *this;
    }

    // Turns the point by degrees about the z axis, counter-clockwise when y points up (on the
    // screen, where y points down, it turns clockwise). z is kept.
    ofPoint& rotate(float degrees) {
        const double radians = std::fmod(static_cast<double>(degrees), 360.0) * (kPi / 180.0);
        const double c = std::cos(radians), s = std::sin(radians);
        const double px = x, py = y;
        x = static_cast<float>(px * c - py * s);
        y = static_cast<float>(px * s + py * c);
        return *this;
    }

    // Moves the point towards target by amount: 0 leaves it, 1 puts it on target, 0.5 halfway;
    // outside 0..1 it extrapolates.
    ofPoint& lerp(const ofPoint& target, float amount) {
        x += (target.x - x) * amount;
        y += (target.y - y) * amount;
        z += (target.z - z) * amount;
        return *this;
    }

    ofPoint getNormalized() const { return ofPoint(*this).normalize(); }
    ofPoint getRotated(float degrees) const { return ofPoint(*this).rotate(degrees); }
    ofPoint getLerped(const ofPoint& target, float amount) const {
        return ofPoint(*this).lerp(target, amount);
    }

    float x;
    float y;
    float z;

private:
    static constexpr double kPi = 3.14159265358979323846;

    double squaredLength() const {
        const double dx = x, dy = y, dz = z;
        return dx * dx + dy * dy + dz * dz;
    }
};

// A scalar times a point, as the point times the scalar.
inline ofPoint operator*(float scalar, const ofPoint& point) { return point * scalar; }

// Other names for the same type, for code that thinks in vectors. An ofVec2f is an ofPoint
// whose z the sketch leaves at 0.
using ofVec3f = ofPoint;
using ofVec2f = ofPoint;
