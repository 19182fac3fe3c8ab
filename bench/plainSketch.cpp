#include "plainSketch.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

// The glyph images only: the 8x13 records are data, drawn here with glBitmap directly.
#include "ofBitmapFont.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

constexpr size_t kMaxParticles = 200;
constexpr int kCirclePoints = 22;

// The unit circle, x then y per point, built once with the same single-precision accumulation
// as the runtime's table so that both draw identical vertices.
float unitCircle[kCirclePoints * 2];
bool bUnitCircleBuilt = false;
float scaledCircle[kCirclePoints * 2];  // the vertex array of the circle being drawn

// A value in [lo, hi] from rand(), rounded at the same steps as the runtime's ofRandom, so a
// seed gives the demo's particles bit for bit.
float randomIn(float lo, float hi) {
    const float r = static_cast<float>(rand());
    const float t = static_cast<float>((hi - lo) * r);
    return static_cast<float>(static_cast<double>(lo) + static_cast<double>(t) * 0x1p-31);
}

void buildUnitCircle() {
    const float step = static_cast<float>(6.283185307179586 / kCirclePoints);
    float angle = 0.0f;
    for (int i = 0; i < kCirclePoints; ++i) {
        unitCircle[2 * i] = cosf(angle);
        unitCircle[2 * i + 1] = sinf(angle);
        angle += step;
    }
    bUnitCircleBuilt = true;
}

}  // namespace

namespace plain {

// ---- Model ----------------------------------------------------------------------------------

Model::Model(int width, int height)
    : birthX_(static_cast<float>(width / 2)), birthY_(static_cast<float>(height / 2)) {
    particles_.reserve(kMaxParticles);
}

void Model::update() {
    if (particles_.size() < kMaxParticles) {
        Particle p;
        // The demo's order of draws: size, shrink rate, then y before x.
        p.size = randomIn(3.0f, 40.0f);
        p.shrinkRate = randomIn(0.1f, 0.4f);
        p.ay = randomIn(-1.0f, 1.0f);
        p.ax = randomIn(-1.0f, 1.0f);
        p.vy = randomIn(-1.0f, 1.0f);
        p.vx = randomIn(-1.0f, 1.0f);
        p.x = birthX_;
        p.y = birthY_;
        particles_.push_back(p);
    }
    for (Particle& p : particles_) {
        if (p.size > 0.0f) p.size -= p.shrinkRate;
        if (p.size <= 0.0f) p.remove = true;
        p.vx += p.ax;
        p.vy += p.ay;
        p.x += p.vx;
        p.y += p.vy;
        p.vx *= 0.37f;
        p.vy *= 0.37f;
    }
    // Dead ones to the front, two-ended, so survivors end in the demo's order.
    size_t front = 0;
    size_t back = particles_.size();
    while (true) {
        while (front != back && particles_[front].remove) ++front;
        if (front == back) break;
        --back;
        while (front != back && !particles_[back].remove) --back;
        if (front == back) break;
        std::swap(particles_[front], particles_[back]);
        ++front;
    }
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(front));
}

// ---- Frame ----------------------------------------------------------------------------------

Frame::Frame(int width, int height) : width_(width), height_(height) {
    if (!bUnitCircleBuilt) buildUnitCircle();
    glEnableClientState(GL_VERTEX_ARRAY);
}

void Frame::draw(const Model& model) {
    glViewport(0, 0, width_, height_);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Window pixels, y down: the plane z = 0 fills a 60-degree view one unit per pixel.
    const float halfWidth = 0.5f * static_cast<float>(width_);
    const float halfHeight = 0.5f * static_cast<float>(height_);
    const float eyeDistance = halfHeight / tanf(0.5235988f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, static_cast<float>(width_) / static_cast<float>(height_),
                   eyeDistance / 10.0f, eyeDistance * 10.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(halfWidth, halfHeight, eyeDistance, halfWidth, halfHeight, 0.0, 0.0, 1.0, 0.0);
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, static_cast<float>(-height_), 0.0f);

    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    for (const Particle& p : model.particles()) {
        for (int i = 0; i < kCirclePoints; ++i) {
            scaledCircle[2 * i] = p.size * unitCircle[2 * i] + p.x;
            scaledCircle[2 * i + 1] = p.size * unitCircle[2 * i + 1] + p.y;
        }
        glVertexPointer(2, GL_FLOAT, 0, scaledCircle);
        glDrawArrays(GL_TRIANGLE_FAN, 0, kCirclePoints);
    }

    char status[32];
    const int count = static_cast<int>(model.particles().size());
    const int length = snprintf(status, sizeof status, "Particle Size: %d", count);
    drawText(status, length, 20.0f, 20.0f);
}

void drawText(const char* text, int length, float x, float y) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2f(x, y);
    for (int i = 0; i < length; ++i) {
        const unsigned char* glyph = bmpChar_8x13_Map[static_cast<unsigned char>(text[i])];
        glBitmap(glyph[0], 14, 0.0f, 3.0f, static_cast<float>(glyph[0]), 0.0f, glyph + 1);
    }
    glPopClientAttrib();
}

}  // namespace plain
