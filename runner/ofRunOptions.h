// ofRunOptions: the run-time switches of a sketch, read from the environment by the runner.
//
// The same sketch binary runs on screen or renders off screen, as the environment says:
//
//     OF_HEADLESS=1        use the headless window (ofAppEGLWindow) instead of the one main gave
//     OF_FRAMES=N          render N frames (N >= 1), then end through the normal exit path
//     OF_FPS=F             the virtual frame rate, frames per second (0.001 to 1000000;
//                          default 60), as a decimal (59.94) or a fraction (60000/1001)
//     OF_SEED=S            seed the random generator with S (0 .. 4294967295) instead of the clock
//     OF_SIZE=WxH          the window size, instead of the one main asked for
//     OF_OUT=DIR           save every frame as DIR/frame-00001.png, frame-00002.png ...
//     OF_SAVE_FRAMES=1,60  with OF_OUT: save only these frames (none past OF_FRAMES)
//     OF_VIDEO=FILE        pipe the frames into ffmpeg, writing an H.264 (yuv420p) video
//     OF_SVG=PATTERN       record every frame as an SVG file: frame-%05d.svg names them
//                          frame-00001.svg ...; a name without a %d is rewritten every frame,
//                          so it holds the last (%% is a plain %)
//     OF_PDF=FILE          record the frames into one PDF, a page a frame
//     OF_INPUT=FILE        play the input script FILE into the render (ofInputScript.h)
//     OF_RECORD_INPUT=FILE record the run's input into FILE as an input script
//     OF_AUDIO=FILE        write the sound stream's output as a float WAV, in step with the
//                          frames (ofSoundRender.h); a video gets it as its audio track anyway
//     OF_AUDIO_INPUT=FILE  play the sound file FILE into the sketch's audioReceived
//     OF_PARAMS=FILE       load FILE into the sketch's registered parameters right after setup
//                          (ofRenderParameters.h)
//
// OF_SEED, OF_SIZE, OF_PARAMS and OF_RECORD_INPUT apply under any window; the others describe a
// render and need OF_HEADLESS=1 (or a sketch that constructs ofAppEGLWindow itself). OF_OUT and
// OF_VIDEO exclude each other; OF_SVG and OF_PDF go with either (or alone), the same frames as
// vectors. A bad value ends the program before anything is drawn, with one line on standard
// error saying what is wrong and status 2.
//
// Numbers are decimal and nothing else: no whitespace around them (not even "\r" or "\v"), no
// sign, no hex. Whole numbers (OF_FRAMES, OF_SEED, OF_SIZE, OF_SAVE_FRAMES) are digits only;
// OF_FPS is digits with an optional fraction and an optional exponent (30, 29.97, 2.4e1), never
// inf or nan, or two whole numbers N/D from 1 to 1000000000 (60000/1001, NTSC's 59.94...). Either
// way the rate is kept exactly as written, as a fraction (fpsNum / fpsDen: 59.94 is 2997/50),
// so that the samples of each frame are counted exactly.
//
// OF_FPS is bounded so that a frame's time is a number the clock can hold and tell apart: above
// 1000000 frames per second a frame is shorter than the microsecond the clock counts in, and
// below 0.001 (a frame of over 16 minutes) the rates run down to ones such as 1e-300, whose
// first frame already lies beyond every counter. Within the range the clock saturates rather
// than overflows over any number of frames (ofUtils.h).
//
// A render the options describe is carried out by a render session (ofRenderSession.h): output,
// progress and the summary line. This unit only reads the options and chooses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ofInputScript.h"

class ofAppBaseWindow;

// The virtual frame rates OF_FPS accepts, frames per second.
constexpr double OF_RUN_MIN_FPS = 0.001;
constexpr double OF_RUN_MAX_FPS = 1000000.0;

struct ofRunOptions {
    bool headless = false;
    int frames = 0;       // 0: no limit
    double fps = 60.0;    // virtual frames per second
    uint64_t fpsNum = 60;  // the same rate, exactly as written: fpsNum / fpsDen
    uint64_t fpsDen = 1;
    bool hasFps = false;  // OF_FPS was given
    bool hasSeed = false;
    unsigned seed = 0;
    int width = 0;  // 0 x 0: the size main asked for
    int height = 0;
    std::string outFolder;
    std::vector<int> saveFrames;  // empty: every frame
    std::string video;
    std::string svgPattern;  // OF_SVG, checked: at most one %d or %0Nd
    std::string pdf;         // OF_PDF
    std::string input;                      // OF_INPUT: the script's path
    std::vector<ofInputEvent> inputEvents;  // its events, read and checked with the options
    std::string recordInput;                // OF_RECORD_INPUT: where to record the input
    std::string audio;                      // OF_AUDIO: the WAV to write
    std::string audioInput;                 // OF_AUDIO_INPUT: the file played into the input
    std::string params;                     // OF_PARAMS: the parameters file
};

// Reads the OF_ variables above from the environment. Returns false with a line for the user
// in error at the first bad value; unset (or empty) variables keep their defaults.
bool ofReadRunOptions(ofRunOptions& options, std::string& error);

// The runner's part, in ofSetupOpenGL: reads the options (a bad value: the error line on
// standard error and exit status 2), picks the window to use (the headless one when asked, else
// the given one) and the size, and returns the window. A render's output starts once that window
// is open: call ofStartRunOutput right after its setupOpenGL.
ofAppBaseWindow* ofApplyRunOptions(ofAppBaseWindow* window, int& width, int& height);

// Starts recording the input when OF_RECORD_INPUT asks (under any window). Then, for a headless
// window: plays the OF_INPUT script into it, and configures it for the render the options
// describe (frame limit, rate, saving, progress) and starts its output; an output or a recording
// that cannot start ends the program with its error line and status 2. What the options do not
// mention stays as the sketch set it on its own headless window (its rate; its frame and end
// callbacks unless frames are counted or saved). Nothing more for any other window.
void ofStartRunOutput(ofAppBaseWindow* window);

// The seed, in ofRunApp right after the clock seeding: with OF_SEED, reseeds with it. A render
// with output and no OF_SEED draws its seed from the clock here and seeds with it, so that its
// record (ofRenderParameters.h) can name it.
void ofApplyRunSeed();
