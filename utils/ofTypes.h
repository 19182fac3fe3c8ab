// ofTypes: ofPoint, the runtime's point and vector of three floats.
//
// Used for window sizes and positions (z = 0) and by sketches for positions, velocities and
// accelerations. Copying copies the three components.
#pragma once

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

    // Component-wise sum, in single precision.
    ofPoint& operator+=(const ofPoint& other) {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }

    // Scales all three components.
    ofPoint& operator*=(float scalar) {
        x *= scalar;
        y *= scalar;
        z *= scalar;
        return *this;
    }

    float x;
    float y;
    float z;
};
