#include "ofRunOptions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ofAppEGLWindow.h"
#include "ofFrameLoop.h"
#include "ofInputPlayer.h"
#include "ofInputRecorder.h"
#include "ofMath.h"
#include "ofParse.h"
#include "ofRenderSession.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

ofRunOptions options;  // as read by ofApplyRunOptions
bool bOptionsRead = false;

constexpr int kMaxSide = 65535;

// ---- Parsing --------------------------------------------------------------------------------

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// A whole decimal number in [low, high] and nothing else. A space, tab, newline or '+' in front
// is refused; other white space in front (a carriage return, say), and a '+' after it, has
// always been passed over, and still is.
bool parseWhole(const char* text, long long low, long long high, long long& out) {
    if (!text || !*text || std::strchr(" \t\n+", *text)) return false;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    return ofParseInteger(text, low, high, out, ofPlusSign::allowed);
}

bool parseSize(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    const std::string w(text, x);
    long long parsedW = 0, parsedH = 0;
    if (!parseWhole(w.c_str(), 1, kMaxSide, parsedW) || !parseWhole(x + 1, 1, kMaxSide, parsedH)) {
        return false;
    }
    width = static_cast<int>(parsedW);
    height = static_cast<int>(parsedH);
    return true;
}

bool parseFrameList(const char* text, std::vector<int>& frames) {
    std::string item;
    for (const char* c = text;; ++c) {
        if (*c == ',' || *c == '\0') {
            long long frame = 0;
            if (!parseWhole(item.c_str(), 1, 1 << 30, frame)) return false;
            frames.push_back(static_cast<int>(frame));
            item.clear();
            if (*c == '\0') return true;
        } else {
            item += *c;
        }
    }
}

std::string bad(const char* name, const char* value, const char* what) {
    return std::string(name) + "=" + value + ": " + what;
}

// Render options given for a window that does not render off screen.
const char* renderOnlyOption(const ofRunOptions& o) {
    if (o.frames > 0) return "OF_FRAMES";
    if (o.hasFps) return "OF_FPS";
    if (!o.outFolder.empty()) return "OF_OUT";
    if (!o.video.empty()) return "OF_VIDEO";
    if (!o.input.empty()) return "OF_INPUT";
    return nullptr;
}

[[noreturn]] void usageError(const std::string& line) {
    fprintf(stderr, "%s\n", line.c_str());
    std::exit(2);
}

}  // namespace

// ---- Options --------------------------------------------------------------------------------

bool ofReadRunOptions(ofRunOptions& out, std::string& error) {
    ofRunOptions read;
    long long number = 0;
    if (const char* v = variable("OF_HEADLESS")) {
        if (std::strcmp(v, "1") != 0 && std::strcmp(v, "0") != 0) {
            error = bad("OF_HEADLESS", v, "use 1 to render without a display, or 0");
            return false;
        }
        read.headless = *v == '1';
    }
    if (const char* v = variable("OF_FRAMES")) {
        if (!parseWhole(v, 1, 1 << 30, number)) {
            error =
                bad("OF_FRAMES", v, "the number of frames must be a whole number of at least 1");
            return false;
        }
        read.frames = static_cast<int>(number);
    }
    if (const char* v = variable("OF_FPS")) {
        char* end = nullptr;
        const double fps = std::strtod(v, &end);
        if (*end != '\0' || !std::isfinite(fps) || fps <= 0.0 || fps > 1e6) {
            error =
                bad("OF_FPS", v, "the frame rate must be a number of frames per second above 0");
            return false;
        }
        read.fps = fps;
        read.hasFps = true;
    }
    if (const char* v = variable("OF_SEED")) {
        if (!parseWhole(v, 0, 4294967295LL, number)) {
            error = bad("OF_SEED", v, "the seed must be a whole number from 0 to 4294967295");
            return false;
        }
        read.hasSeed = true;
        read.seed = static_cast<unsigned>(number);
    }
    if (const char* v = variable("OF_SIZE")) {
        if (!parseSize(v, read.width, read.height)) {
            error = bad("OF_SIZE", v,
                        "the size must be WIDTHxHEIGHT, each from 1 to 65535, e.g. 1024x768");
            return false;
        }
    }
    if (const char* v = variable("OF_OUT")) read.outFolder = v;
    if (const char* v = variable("OF_SAVE_FRAMES")) {
        if (!parseFrameList(v, read.saveFrames)) {
            error = bad("OF_SAVE_FRAMES", v,
                        "list frame numbers from 1 up, separated by commas, e.g. 1,60,240");
            return false;
        }
        if (read.outFolder.empty()) {
            error = bad("OF_SAVE_FRAMES", v,
                        "says which frames to save: give the folder in OF_OUT too");
            return false;
        }
    }
    if (const char* v = variable("OF_VIDEO")) {
        read.video = v;
        if (!read.outFolder.empty()) {
            error = "OF_OUT and OF_VIDEO both given: save PNGs or a video, not both";
            return false;
        }
    }
    if (const char* v = variable("OF_INPUT")) {
        read.input = v;
        // A script that does not parse delivers nothing: the render does not start.
        std::string problem;
        if (!ofLoadInputScript(v, read.inputEvents, problem)) {
            error = "OF_INPUT: " + problem;
            return false;
        }
    }
    if (const char* v = variable("OF_RECORD_INPUT")) read.recordInput = v;
    out = read;
    return true;
}

ofAppBaseWindow* ofApplyRunOptions(ofAppBaseWindow* window, int& width, int& height) {
    std::string error;
    if (!ofReadRunOptions(options, error)) usageError(error);
    bOptionsRead = true;
    if (options.width > 0) {
        width = options.width;
        height = options.height;
    }
    if (options.headless && !dynamic_cast<ofAppEGLWindow*>(window)) {
        // Process lifetime, like the window main would have had on its stack.
        static ofAppEGLWindow* ownWindow = new ofAppEGLWindow();
        window = ownWindow;
    }
    if (!dynamic_cast<ofAppEGLWindow*>(window)) {
        if (const char* name = renderOnlyOption(options)) {
            usageError(std::string(name) +
                       " describes a render without a display: set OF_HEADLESS=1 as well");
        }
    }
    return window;
}

namespace {
// Plays the OF_INPUT script into the frame loop before each frame of the headless window.
void playScript(int frame) { ofPlayInput(frame, ofFrameLoop::deliverGuarded); }
}  // namespace

void ofStartRunOutput(ofAppBaseWindow* window) {
    auto* headlessWindow = dynamic_cast<ofAppEGLWindow*>(window);
    if (!bOptionsRead) return;
    if (!options.recordInput.empty()) {
        std::string error;
        if (!ofStartInputRecording(options.recordInput, error))
            usageError("OF_RECORD_INPUT: " + error);
    }
    if (!headlessWindow) return;
    if (!options.input.empty()) {
        ofSetInputScript(options.inputEvents);
        headlessWindow->setInputCallback(playScript);
    }
    if (options.hasFps) headlessWindow->setVirtualFrameRate(options.fps);
    const bool bOutput = !options.outFolder.empty() || !options.video.empty();
    if (options.frames <= 0 && !bOutput) return;  // not a render the options describe
    if (options.frames > 0) headlessWindow->setFrameLimit(options.frames);
    ofRenderSessionSettings session;
    session.frames = options.frames;
    session.output.folder = options.outFolder;
    session.output.onlyFrames = options.saveFrames;
    session.output.video = options.video;
    std::string error;
    if (!ofBeginRenderSession(*headlessWindow, session, error)) usageError("render: " + error);
}

void ofApplyRunSeed() {
    if (options.hasSeed) ofSeedRandom(options.seed);
}
