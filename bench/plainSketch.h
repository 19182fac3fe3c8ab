// plainSketch: the particle demo written as plain GLUT code, with no runtime in between. It is the
// yardstick the benchmarks hold the runtime against: the same model, the same random draws in the
// same order and the same GL calls per frame, written the way a programmer without the runtime
// would write them (flat structs, a char buffer for the status line, GL state set once where it
// never changes).
//
// With the generator seeded alike, plain::Model produces exactly the particles of the demo's
// testApp, so plain::drawFrame draws exactly the demo's frames. Used by the frame benchmark
// (interleaved with the demo's frames in one process) and by particles_plain.
#pragma once

#include <vector>

namespace plain {

struct Particle {
    float x = 0.0f, y = 0.0f;    // centre in window pixels
    float vx = 0.0f, vy = 0.0f;  // step, damped after each update
    float ax = 0.0f, ay = 0.0f;  // fixed for the particle's life
    float size = 0.0f;           // radius and remaining life
    float shrinkRate = 0.0f;
    bool remove = false;
};

// Births at the centre of a width x height window, at most one per update while fewer than
// 200 live; every particle stepped; the dead ones moved to the front by a two-ended swap and
// erased.
class Model {
public:
    Model(int width, int height);
    void update();
    const std::vector<Particle>& particles() const { return particles_; }

private:
    std::vector<Particle> particles_;
    float birthX_;
    float birthY_;
};

// text at (x, y) in the built-in 8x13 font, as plain glBitmap calls: the unpack modes the one-byte
// rows need, one raster position, one glBitmap a character (no line breaks, no skipped bytes).
void drawText(const char* text, int length, float x, float y);

// The per-frame GL work of the demo, without the swap: viewport, clear to white, the pixel
// projection (gluPerspective, gluLookAt, flip), black filled 22-point circles from client arrays,
// and "Particle Size: N" at (20, 20) through glBitmap. Enables the vertex array on construction;
// needs a current GL context.
class Frame {
public:
    Frame(int width, int height);
    void draw(const Model& model);

private:
    int width_;
    int height_;
};

}  // namespace plain
