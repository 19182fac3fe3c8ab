// particles_plain: the particle demo as a plain GLUT program (plainSketch), ended after a given
// number of frames, with the same report as particles_frames. The yardstick for the runtime's
// frame rate: the same model, the same random draws and the same GL calls per frame, with no
// runtime in between.
//
//     particles_plain [FRAMES]
//
// The program mirrors the runtime's run: it seeds rand() from the time and the process id, makes
// the first update before GLUT's main loop, then alternates idle passes (update, redisplay) and
// frames (draw, swap). The clock starts once the window exists. It ends through exit() in the
// idle pass that follows the last frame, as particles_frames does, so both count FRAMES complete
// frames and FRAMES + 2 updates. Linked with fixedSeed.cpp: OF_BENCH_SEED fixes the seed.
#include <GL/freeglut.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plainSketch.h"

namespace {

long framesWanted = 1000;
long framesDone = 0;
timespec wallStart{};
timespec cpuStart{};
plain::Model* model = nullptr;
plain::Frame* frame = nullptr;

char programName[] = "particles";
char* glutArgv[] = {programName, nullptr};

double secondsSince(clockid_t clock, const timespec& start) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec - start.tv_sec) +
           static_cast<double>(now.tv_nsec - start.tv_nsec) * 1e-9;
}

long peakRssKib() {
    FILE* status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long value = -1;
    while (fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmHWM:", 6) == 0) {
            value = strtol(line + 6, nullptr, 10);
            break;
        }
    }
    fclose(status);
    return value;
}

void report() {
    const double wall = secondsSince(CLOCK_MONOTONIC, wallStart);
    const double cpu = secondsSince(CLOCK_PROCESS_CPUTIME_ID, cpuStart);
    printf("frames %ld\nwall_s %.3f\ncpu_ms_per_frame %.3f\nfps %.1f\npeak_rss_kib %ld\n",
           framesDone, wall, framesDone ? cpu * 1000.0 / framesDone : 0.0,
           wall > 0 ? framesDone / wall : 0.0, peakRssKib());
    fflush(stdout);
}

void idle() {
    model->update();
    if (framesDone >= framesWanted) exit(0);
    glutPostRedisplay();
}

void display() {
    frame->draw(*model);
    glutSwapBuffers();
    ++framesDone;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && ((framesWanted = strtol(argv[1], nullptr, 10)) < 1))) {
        fprintf(stderr, "usage: particles_plain [FRAMES]\n");
        return 2;
    }
    int glutArgc = 1;
    glutInit(&glutArgc, glutArgv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowSize(1024, 768);
    glutCreateWindow("");
    const int width = glutGet(GLUT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_WINDOW_HEIGHT);

    clock_gettime(CLOCK_MONOTONIC, &wallStart);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    atexit(report);
    glutIdleFunc(idle);
    glutDisplayFunc(display);

    timeval now{};
    gettimeofday(&now, nullptr);
    srand(static_cast<unsigned>(now.tv_sec) ^ static_cast<unsigned>(now.tv_usec) ^
          static_cast<unsigned>(getpid()));
    static plain::Model theModel(width, height);
    static plain::Frame theFrame(width, height);
    model = &theModel;
    frame = &theFrame;
    model->update();
    glutMainLoop();
    return 0;
}
