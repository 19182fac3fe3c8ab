#include "testApp.h"

#include <utility>

namespace {
constexpr size_t kMaxParticles = 200;
}

// ---- Particle -------------------------------------------------------------------------------

Particle::Particle() : position(0, 0, 0), velocity(0, 0, 0), acceleration(0, 0, 0) {}

void Particle::setup() {
    // The order of the draws is part of the behaviour: with a given seed, every run of the demo
    // produces the same particles.
    size = ofRandom(3.0f, 40.0f);
    shrinkRate = ofRandom(0.1f, 0.4f);
    acceleration.y = ofRandom(-1.0f, 1.0f);
    acceleration.x = ofRandom(-1.0f, 1.0f);
    acceleration.z = 0.0f;
    velocity.y = ofRandom(-1.0f, 1.0f);
    velocity.x = ofRandom(-1.0f, 1.0f);
    velocity.z = 0.0f;
}

void Particle::update() {
    if (size > 0.0f) size -= shrinkRate;
    if (size <= 0.0f) bRemove = true;
    velocity += acceleration;
    // The step moves by the velocity after this step's acceleration and before damping.
    position += velocity;
    velocity *= 0.37f;
}

void Particle::draw() { ofCircle(position.x, position.y, size); }

bool Particle::removeMe(const Particle& p) { return p.bRemove; }

// ---- testApp --------------------------------------------------------------------------------

testApp::testApp() {
    // The population never exceeds 200: reserving once keeps the frame free of reallocations.
    particles.reserve(kMaxParticles);
}

void testApp::setup() {
    ofSetVerticalSync(true);
    ofBackground(255, 255, 255);
}

void testApp::update() {
    if (particles.size() < kMaxParticles) {
        Particle particle;
        particle.setup();
        // Integer halves, so a 1023-pixel-wide window gives births at x 511.
        const int centreX = ofGetWidth() / 2;
        const int centreY = ofGetHeight() / 2;
        particle.position.set(static_cast<float>(centreX), static_cast<float>(centreY), 0.0f);
        particles.push_back(particle);
    }
    for (size_t i = 0; i < particles.size(); ++i) particles[i].update();
    removeFlagged();
}

void testApp::removeFlagged() {
    size_t front = 0;
    size_t back = particles.size();
    while (true) {
        while (front != back && Particle::removeMe(particles[front])) ++front;
        if (front == back) break;
        --back;
        while (front != back && !Particle::removeMe(particles[back])) --back;
        if (front == back) break;
        std::swap(particles[front], particles[back]);
        ++front;
    }
    // front is now the number of flagged particles, all at the start.
    particles.erase(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(front));
}

void testApp::draw() {
    ofSetColor(0, 0, 0);
    for (size_t i = 0; i < particles.size(); ++i) particles[i].draw();
    std::string status = "Particle Size: " + ofToString(static_cast<int>(particles.size()));
    // Moved in: the by-value parameter then takes over the one string this frame built.
    ofDrawBitmapString(std::move(status), 20, 20);
}

// The demo ignores input and resizes; Escape is the window's own.
void testApp::windowResized(int, int) {}
void testApp::keyPressed(int) {}
void testApp::keyReleased(int) {}
void testApp::mouseMoved(int, int) {}
void testApp::mouseDragged(int, int, int) {}
void testApp::mousePressed(int, int, int) {}
void testApp::mouseReleased(int, int, int) {}
