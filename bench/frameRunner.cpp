// particles_frames: the particle demo on the real runtime, ended after a given number of frames
// through the normal exit path (the sketch's exit, the exit event, its deletion), with a report
// of what the run cost. For benchmarks, memory checks and soak runs; the shipped demo is
// `particles`.
//
//     particles_frames [FRAMES] [--sample N] [--listener-churn]
//
// FRAMES defaults to 1000. With --sample N, the resident memory is also printed every N frames
// ("sample FRAME RSS_KIB"). With --listener-churn, every idle pass replaces a listener handle on
// the draw event by a new one (the old one is destroyed while the update event notifies), and
// the report adds "churn_heard N", the draws the handles heard, which equals the frames when
// each handle heard exactly the frame after its creation. The report at exit:
//     frames 1000
//     wall_s 2.345
//     cpu_ms_per_frame 2.101
//     fps 426.4
//     peak_rss_kib 81234
#include <Poco/Delegate.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ofMain.h"
#include "testApp.h"

namespace {

long framesWanted = 1000;
long sampleEvery = 0;
bool listenerChurn = false;
long churnHeard = 0;      // draws heard by the churned handles
ofEventListener churned;  // replaced in every idle pass under --listener-churn
timespec wallStart{};
timespec cpuStart{};

double secondsSince(clockid_t clock, const timespec& start) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_nsec - start.tv_nsec) * 1e-9;
}

// A "Vm..." line of /proc/self/status in KiB: VmRSS the resident set now, VmHWM its peak.
long statusKib(const char* field) {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long value = -1;
    const size_t length = strlen(field);
    while (fgets(line, sizeof line, status)) {
        if (strncmp(line, field, length) == 0 && line[length] == ':') {
            value = strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    fclose(status);
    return value;
}

struct Stopper {
    void onDraw(const void*, ofEventArgs&) {
        ++frames;
        if (sampleEvery > 0 && frames % sampleEvery == 0) {
            printf("sample %ld %ld\n", frames, statusKib("VmRSS"));
        }
    }
    // Ends the run in the idle pass after the last frame: exiting from the draw listener would
    // skip that frame's swap and statistics, leaving FRAMES - 1 complete frames.
    void onUpdate(const void*, ofEventArgs&) {
        if (frames >= framesWanted) exit(0);
        if (listenerChurn)
            churned = ofEventListener(ofEvents.draw, [](ofEventArgs&) { ++churnHeard; });
    }
    void onExit(const void*, ofEventArgs&) {
        const double wall = secondsSince(CLOCK_MONOTONIC, wallStart);
        const double cpu = secondsSince(CLOCK_PROCESS_CPUTIME_ID, cpuStart);
        printf("frames %ld\nwall_s %.3f\ncpu_ms_per_frame %.3f\nfps %.1f\npeak_rss_kib %ld\n",
               frames, wall, frames ? cpu * 1000.0 / frames : 0.0, wall > 0 ? frames / wall : 0.0,
               statusKib("VmHWM"));
        if (listenerChurn) printf("churn_heard %ld\n", churnHeard);
        fflush(stdout);
    }
    long frames = 0;
} stopper;

bool parseArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        if (strcmp(argv[i], "--listener-churn") == 0) {
            listenerChurn = true;
            continue;
        }
        if (strcmp(argv[i], "--sample") == 0 && i + 1 < argc) {
            sampleEvery = strtol(argv[++i], &end, 10);
        } else {
            framesWanted = strtol(argv[i], &end, 10);
        }
        if (!end || *end != '\0' || framesWanted < 1 || sampleEvery < 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!parseArguments(argc, argv)) {
        fprintf(stderr, "usage: particles_frames [FRAMES] [--sample N] [--listener-churn]\n");
        return 2;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOWED);
    ofEvents.draw += Poco::delegate(&stopper, &Stopper::onDraw);
    ofEvents.update += Poco::delegate(&stopper, &Stopper::onUpdate);
    ofEvents.exit += Poco::delegate(&stopper, &Stopper::onExit);
    clock_gettime(CLOCK_MONOTONIC, &wallStart);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    ofRunApp(new testApp());
    return 0;
}
