// frame_profile: demo frames for callgrind. Opens the window as a sketch's main does, attaches
// the demo's testApp with ofAppGlutWindow::startApp, lets the population settle with collection
// off, then collects only the measured frames (idle_cb, then display), and dumps them as one
// part; then the same for a sketch that does nothing, so the runtime's own frame path is a
// second part. Prints the mean population of the measured demo frames.
//
//     valgrind --tool=callgrind --collect-atstart=no frame_profile [FRAMES]
//
// Outside valgrind the client requests do nothing and the program just runs the frames.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>

#include "ofMain.h"
#include "testApp.h"

namespace {

constexpr int kSettlingFrames = 500;  // the population settles within the longest life, 401

void frame() {
    ofAppGlutWindow::idle_cb();
    ofAppGlutWindow::display();
}

}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? strtol(argv[1], nullptr, 10) : 200;
    if (argc > 2 || frames < 1) {
        fprintf(stderr, "usage: frame_profile [FRAMES]\n");
        return 2;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOWED);
    window.initializeWindow();
    srand(1);

    testApp app;
    ofAppGlutWindow::startApp(&app);
    for (int i = 0; i < kSettlingFrames; ++i) frame();
    double particleSum = 0.0;
    CALLGRIND_TOGGLE_COLLECT;
    for (long i = 0; i < frames; ++i) {
        frame();
        particleSum += static_cast<double>(app.particles.size());
    }
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("demo frames");

    ofBaseApp empty;
    ofAppGlutWindow::startApp(&empty);
    for (int i = 0; i < 10; ++i) frame();
    CALLGRIND_TOGGLE_COLLECT;
    for (long i = 0; i < frames; ++i) frame();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("empty-sketch frames");

    ofAppGlutWindow::startApp(nullptr);
    printf("frames %ld\nparticles %.1f\n", frames, particleSum / static_cast<double>(frames));
    return 0;
}
