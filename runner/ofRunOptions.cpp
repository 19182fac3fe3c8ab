#include "ofRunOptions.h"

#include <sys/time.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "ofAppEGLWindow.h"
#include "ofExit.h"
#include "ofFrameLoop.h"
#include "ofInputPlayer.h"
#include "ofInputRecorder.h"
#include "ofMath.h"
#include "ofParse.h"
#include "ofRenderRecord.h"
#include "ofRenderSession.h"
#include "ofSoundFrames.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

ofRunOptions options;  // as read by ofApplyRunOptions
bool bOptionsRead = false;
unsigned renderSeed = 0;  // the seed the run was seeded with, for a render's record

constexpr int kMaxSide = 65535;

// ---- Parsing --------------------------------------------------------------------------------

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The one rule for every number in the options: decimal and nothing around it. The C parsers
// alone would skip leading whitespace ("\r5"), take a sign, read hex ("0x1e") and, for a rate,
// inf and nan; so the text is checked first and only then converted, without the locale.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipDigits(const char* c) {
    while (isDigit(*c)) ++c;
    return c;
}

// Digits only (no sign), with a value in [low, high].
bool parseWhole(const char* text, long long low, long long high, long long& out) {
    if (!text || !isDigit(*text)) return false;
    return ofParseInteger(text, low, high, out, ofPlusSign::refused);
}

// Digits with an optional fraction (at least one digit in all: 30, 29.97, .5, 5.), then an
// optional exponent (e or E, an optional sign, digits), with a value in [low, high].
bool parseDecimal(const char* text, double low, double high, double& out) {
    if (!text) return false;
    const char* c = skipDigits(text);
    bool digits = c != text;
    if (*c == '.') {
        const char* fraction = c + 1;
        c = skipDigits(fraction);
        digits = digits || c != fraction;
    }
    if (!digits) return false;
    if (*c == 'e' || *c == 'E') {
        const char* exponent = c + 1;
        if (*exponent == '+' || *exponent == '-') ++exponent;
        c = skipDigits(exponent);
        if (c == exponent) return false;
    }
    if (*c != '\0') return false;
    double value = 0.0;
    const auto [stop, failure] = std::from_chars(text, c, value);
    // An exponent beyond a double's range is out of range either way (1e999, 1e-999).
    if (failure != std::errc() || stop != c || !(value >= low && value <= high)) return false;
    out = value;
    return true;
}

// The decimal text parseDecimal accepted, as the exact fraction it writes (29.97 → 2997/100,
// 2.4e1 → 24/1), in lowest terms; false when that needs more digits than 64 bits hold.
bool exactFraction(const char* text, uint64_t& num, uint64_t& den) {
    uint64_t digits = 0;
    int scale = 0;  // the value is digits * 10^scale
    int kept = 0;
    bool bFraction = false;
    const char* c = text;
    for (; isDigit(*c) || *c == '.'; ++c) {
        if (*c == '.') {
            bFraction = true;
            continue;
        }
        if (digits == 0 && *c == '0') {
            if (bFraction) --scale;
            continue;
        }
        if (++kept > 18) return false;
        digits = digits * 10 + static_cast<uint64_t>(*c - '0');
        if (bFraction) --scale;
    }
    if (*c == 'e' || *c == 'E') scale += std::atoi(c + 1);
    if (digits == 0 || scale > 18 || scale < -18) return false;
    uint64_t power = 1;
    for (int i = 0; i < (scale < 0 ? -scale : scale); ++i) power *= 10;
    num = digits, den = 1;
    if (scale < 0) den = power;
    else if (digits > UINT64_MAX / power) return false;
    else num = digits * power;
    ofSoundFrameRate reduced;
    if (!ofSoundFrameRateReduce(num, den, reduced)) return false;
    num = reduced.num, den = reduced.den;
    return true;
}

// OF_FPS: a decimal, or N/D of two whole numbers; the rate and its exact fraction.
bool parseFrameRate(const char* text, ofRunOptions& read) {
    if (const char* slash = std::strchr(text, '/')) {
        long long n = 0, d = 0;
        const std::string numerator(text, slash);
        if (!parseWhole(numerator.c_str(), 1, 1000000000, n) || !parseWhole(slash + 1, 1, 1000000000, d))
            return false;
        const double fps = static_cast<double>(n) / static_cast<double>(d);
        if (!(fps >= OF_RUN_MIN_FPS && fps <= OF_RUN_MAX_FPS)) return false;
        ofSoundFrameRate reduced;
        ofSoundFrameRateReduce(static_cast<uint64_t>(n), static_cast<uint64_t>(d), reduced);
        read.fps = fps, read.fpsNum = reduced.num, read.fpsDen = reduced.den;
        return true;
    }
    if (!parseDecimal(text, OF_RUN_MIN_FPS, OF_RUN_MAX_FPS, read.fps)) return false;
    if (!exactFraction(text, read.fpsNum, read.fpsDen)) {
        const ofSoundFrameRate near = ofSoundFrameRateNear(read.fps);
        read.fpsNum = near.num, read.fpsDen = near.den;
    }
    return true;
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

// A file name pattern with at most one frame number in it: %d or %0Nd (N from 1 to 9); %% is
// a plain %, and any other % would reach snprintf as a conversion it has no argument for.
bool checkFramePattern(const char* text) {
    int numbers = 0;
    for (const char* c = text; *c; ++c) {
        if (*c != '%') continue;
        if (c[1] == '%') {
            ++c;
            continue;
        }
        const char* d = c + 1;
        if (*d == '0' && d[1] >= '1' && d[1] <= '9') d += 2;
        if (*d != 'd') return false;
        ++numbers;
        c = d;
    }
    return numbers <= 1;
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
    if (!o.svgPattern.empty()) return "OF_SVG";
    if (!o.pdf.empty()) return "OF_PDF";
    if (!o.input.empty()) return "OF_INPUT";
    if (!o.audio.empty()) return "OF_AUDIO";
    if (!o.audioInput.empty()) return "OF_AUDIO_INPUT";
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
        if (!parseFrameRate(v, read)) {
            error = bad("OF_FPS", v,
                        "the frame rate must be a number of frames per second from 0.001 to "
                        "1000000, written in decimal");
            return false;
        }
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
        // A frame past the end would be silently missing from the output.
        for (const int frame : read.saveFrames) {
            if (read.frames > 0 && frame > read.frames) {
                error = bad("OF_SAVE_FRAMES", v,
                            ("frame " + std::to_string(frame) + " is past the end of a render of " +
                             std::to_string(read.frames) + " frames (OF_FRAMES)")
                                .c_str());
                return false;
            }
        }
    }
    if (const char* v = variable("OF_VIDEO")) {
        read.video = v;
        if (!read.outFolder.empty()) {
            error = "OF_OUT and OF_VIDEO both given: save PNGs or a video, not both";
            return false;
        }
    }
    if (const char* v = variable("OF_SVG")) {
        if (!checkFramePattern(v)) {
            error = bad("OF_SVG", v,
                        "name the files with at most one frame number, %d or %05d (write % as %%)");
            return false;
        }
        read.svgPattern = v;
    }
    if (const char* v = variable("OF_PDF")) {
        read.pdf = v;
        if (!read.svgPattern.empty()) {
            error = "OF_SVG and OF_PDF both given: record the frames as SVGs or as a PDF, not both";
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
    if (const char* v = variable("OF_AUDIO")) read.audio = v;
    if (const char* v = variable("OF_AUDIO_INPUT")) read.audioInput = v;
    if (const char* v = variable("OF_PARAMS")) read.params = v;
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

namespace {

bool rendersOutput(const ofAppBaseWindow* window) {
    return dynamic_cast<const ofAppEGLWindow*>(window) &&
           (!options.outFolder.empty() || !options.video.empty());
}
const ofAppBaseWindow* runWindow = nullptr;

// Right after the sketch's setup: OF_PARAMS, then the render's record beside its output.
void loadParametersAndRecord() {
    std::string error;
    if (!options.params.empty() && !ofLoadRenderParameters(options.params, error)) {
        fprintf(stderr, "OF_PARAMS: %s\n", error.c_str());
        fflush(stderr);
        ofExit(2);
        return;
    }
    if (!rendersOutput(runWindow)) return;
    const std::string record =
        options.outFolder.empty() ? options.video + ".json" : options.outFolder + "/render.json";
    if (!ofWriteRenderRecord(record, renderSeed, error)) {
        fprintf(stderr, "render: cannot write %s: %s\n", record.c_str(), error.c_str());
        fflush(stderr);
        ofExit(2);
    }
}

}  // namespace

void ofStartRunOutput(ofAppBaseWindow* window) {
    auto* headlessWindow = dynamic_cast<ofAppEGLWindow*>(window);
    if (!bOptionsRead) return;
    runWindow = window;
    ofFrameLoop::setAfterSetup(loadParametersAndRecord);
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
    const bool bOutput = !options.outFolder.empty() || !options.video.empty() ||
                         !options.svgPattern.empty() || !options.pdf.empty() ||
                         !options.audio.empty() || !options.audioInput.empty();
    if (options.frames <= 0 && !bOutput) return;  // not a render the options describe
    if (options.frames > 0) headlessWindow->setFrameLimit(options.frames);
    ofRenderSessionSettings session;
    session.frames = options.frames;
    session.output.folder = options.outFolder;
    session.output.onlyFrames = options.saveFrames;
    session.output.video = options.video;
    session.svgPattern = options.svgPattern;
    session.pdf = options.pdf;
    session.audio = options.audio;
    session.audioInput = options.audioInput;
    if (options.hasFps) session.fps = ofSoundFrameRate{options.fpsNum, options.fpsDen};
    else session.fps = ofSoundFrameRateNear(headlessWindow->getVirtualFrameRate());
    std::string error;
    if (!ofBeginRenderSession(*headlessWindow, session, error)) usageError("render: " + error);
}

void ofApplyRunSeed() {
    if (options.hasSeed) {
        ofSeedRandom(options.seed);
        renderSeed = options.seed;
    } else if (rendersOutput(runWindow)) {
        // As ofSeedRandom() draws it, but known, so the record can name it.
        timeval now{};
        gettimeofday(&now, nullptr);
        renderSeed = static_cast<unsigned>(now.tv_sec) ^ static_cast<unsigned>(now.tv_usec) ^
                     static_cast<unsigned>(getpid());
        ofSeedRandom(renderSeed);
    }
}
