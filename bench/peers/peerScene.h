// peerScene: the work every peer program does, as plain numbers, so that the runtime, the direct
// EGL program, SFML and SDL2 draw exactly the same things.
//
//     scene  1000 alpha-blended circles (30 points each), 200 opaque rects and one TrueType
//            string, on white, at 1024 x 768
//     image  100 draws of one 256 x 256 RGBA picture a frame, spread over the window
//     text   50 draws of one TrueType string a frame
//
// Header-only: the peers link nothing of the runtime. Positions come from a fixed LCG, so every
// program (and every run) draws the same frame.
#pragma once

#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace peer {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kCircles = 1000;
constexpr int kCirclePoints = 30;  // SFML's default for a circle
constexpr int kRects = 200;
constexpr int kImageDraws = 100;
constexpr int kImageSide = 256;
constexpr int kTextDraws = 50;
constexpr int kFontSize = 24;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kText = "The quick brown fox jumps over the lazy dog 0123456789";

struct Circle {
    float x, y, radius;
    unsigned char r, g, b, a;
};
struct Rect {
    float x, y, w, h;
    unsigned char r, g, b;
};
struct Place {
    float x, y;
};

struct Scene {
    std::vector<Circle> circles;
    std::vector<Rect> rects;
    std::vector<Place> images;  // top-left corners of the image draws
    std::vector<Place> texts;   // baselines of the text draws
    Place sceneText{20, 740};
    std::vector<unsigned char> picture;  // kImageSide^2 RGBA
};

inline Scene makeScene() {
    unsigned state = 20240601u;
    const auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
    };
    Scene s;
    for (int i = 0; i < kCircles; ++i)
        s.circles.push_back(
            {static_cast<float>(next(kWidth)), static_cast<float>(next(kHeight)),
             static_cast<float>(5 + next(36)), static_cast<unsigned char>(next(256)),
             static_cast<unsigned char>(next(256)), static_cast<unsigned char>(next(256)), 128});
    for (int i = 0; i < kRects; ++i)
        s.rects.push_back(
            {static_cast<float>(next(kWidth - 60)), static_cast<float>(next(kHeight - 60)),
             static_cast<float>(10 + next(50)), static_cast<float>(10 + next(50)),
             static_cast<unsigned char>(next(256)), static_cast<unsigned char>(next(256)),
             static_cast<unsigned char>(next(256))});
    for (int i = 0; i < kImageDraws; ++i)
        s.images.push_back({static_cast<float>(next(kWidth - kImageSide)),
                            static_cast<float>(next(kHeight - kImageSide))});
    for (int i = 0; i < kTextDraws; ++i)
        s.texts.push_back({static_cast<float>(next(200)), static_cast<float>(30 + next(720))});
    s.picture.resize(static_cast<size_t>(kImageSide) * kImageSide * 4);
    for (int y = 0; y < kImageSide; ++y)
        for (int x = 0; x < kImageSide; ++x) {
            unsigned char* p = &s.picture[(static_cast<size_t>(y) * kImageSide + x) * 4];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
            p[3] = 255;
        }
    return s;
}

// The unit circle of kCirclePoints rim points, accumulated in single precision as the runtime's
// own table is, for the peers that build circles themselves.
inline void unitCircle(float (&unit)[kCirclePoints][2]) {
    float angle = 0.0f;
    const float step = static_cast<float>(6.283185307179586 / kCirclePoints);
    for (auto& point : unit) {
        point[0] = std::cos(angle);
        point[1] = std::sin(angle);
        angle += step;
    }
}

// The allocator setting the runtime's windows make (windows/ofGLAllocator.cpp), so that both
// sides of a comparison run with the same one; OF_KEEP_ALLOCATOR=1 leaves glibc's defaults on
// both sides.
inline void sameAllocatorAsTheRuntime() {
    const char* keep = std::getenv("OF_KEEP_ALLOCATOR");
    if (keep && keep[0] != '\0' && std::strcmp(keep, "0") != 0) return;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

// The work named on the command line: scene, image or text.
enum class Work { Scene, Image, Text };

// Reads "PROGRAM WORK FRAMES"; exits with the usage line on anything else.
inline void parseArgs(int argc, char** argv, Work& work, int& frames) {
    if (argc == 3) {
        frames = std::atoi(argv[2]);
        if (std::strcmp(argv[1], "scene") == 0)
            work = Work::Scene;
        else if (std::strcmp(argv[1], "image") == 0)
            work = Work::Image;
        else if (std::strcmp(argv[1], "text") == 0)
            work = Work::Text;
        else
            frames = 0;
        if (frames > 0) return;
    }
    std::fprintf(stderr, "usage: %s scene|image|text FRAMES\n", argv[0]);
    std::exit(2);
}

inline double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The report every peer prints at the end: the frames' wall time, from the first frame's start.
struct Timer {
    double wall0 = seconds(CLOCK_MONOTONIC);
    double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    void start() {
        wall0 = seconds(CLOCK_MONOTONIC);
        cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    }
    void report(int frames) const {
        const double wall = seconds(CLOCK_MONOTONIC) - wall0;
        const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        std::printf("frames %d\nwall_s %.4f\nms_per_frame %.4f\ncpu_ms_per_frame %.4f\n", frames,
                    wall, wall * 1000.0 / frames, cpu * 1000.0 / frames);
        std::fflush(stdout);
    }
};

}  // namespace peer
