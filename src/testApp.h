// The particle demo: particles are born at the centre of the window, drift, shrink and die,
// drawn as black circles under a "Particle Size: " status line.
#pragma once

#include <vector>

#include "ofMain.h"

// One particle, held by value. Its size is both its radius in pixels and its remaining life.
class Particle {
public:
    // Zero position, velocity and acceleration; not flagged. setup() gives the rest.
    Particle();

    // Draws, in this order: size in [3, 40], shrink rate in [0.1, 0.4], then acceleration and
    // velocity with each component in [-1, 1] (y drawn before x). Leaves the position alone.
    void setup();

    // One step: shrink, flag once the size has run out, accelerate, move, damp the velocity.
    void update();

    // A circle of radius size at the position, in the current colour.
    void draw();

    // The removal predicate: the particle's flag.
    static bool removeMe(const Particle& p);

    ofPoint position;
    ofPoint velocity;
    ofPoint acceleration;  // fixed for the particle's life
    float size = 0.0f;
    float shrinkRate = 0.0f;
    bool bRemove = false;  // set once size reaches 0 or below; never cleared
};

class testApp : public ofBaseApp {
public:
    testApp();

    void setup() override;
    // Spawns at most one particle while fewer than 200 live, steps every particle (the newborn
    // too) and removes the flagged ones.
    void update() override;
    void draw() override;

    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;
    void mouseReleased(int x, int y, int button) override;

    // Moves the flagged particles to the front with a two-ended swap scheme and erases them in
    // one pass. Survivors may change their relative order.
    void removeFlagged();

    std::vector<Particle> particles;
};
