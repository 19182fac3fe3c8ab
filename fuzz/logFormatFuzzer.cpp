// log_format_fuzzer: libFuzzer calls the levelled log, the integer formatting and the number
// helpers with hostile arguments and checks each result against its promise:
//   - ofLog writes nothing below the threshold (OF_WARNING); otherwise exactly the level's prefix
//     (none outside OF_VERBOSE..OF_FATAL_ERROR), the printf-formatted message and one newline;
//     a null format writes the prefix and the newline;
//   - ofToString(n) is n's plain decimal text;
//   - ofTruncateToInt truncates toward zero, saturates at the int range and maps NaN to 0;
//   - ofRandom(a, b) with moderate bounds lies between them; equal bounds return a.
// The log's standard output goes to an in-memory file, read back after every call.
//
// Input: a sequence of operations, an opcode byte (taken modulo 6) and its arguments:
//   0 ofLog(level, "%s", text)       3 ofToString(n)
//   1 ofLog(level, null format)      4 ofTruncateToInt(f)
//   2 ofLog(level, "%d|%s|%.3g", ...) 5 ofRandom(a, b)
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "ofConstants.h"
#include "ofMath.h"
#include "ofUtils.h"

namespace {

constexpr int kMaxOperations = 256;
constexpr const char* kTarget = "log_format_fuzzer";

int logFile = -1;  // an in-memory file that standard output writes to

// What the log wrote since the last call, then forgotten.
std::string takeLogged() {
    fflush(stdout);
    std::string text;
    const off_t size = lseek(logFile, 0, SEEK_END);
    text.resize(static_cast<size_t>(size));
    if (size > 0) {
        const ssize_t got = pread(logFile, &text[0], text.size(), 0);
        fuzz::require(got == size, kTarget, "the log can be read back", got, size);
    }
    fuzz::require(ftruncate(logFile, 0) == 0, kTarget, "the log file can be emptied");
    lseek(logFile, 0, SEEK_SET);
    return text;
}

std::string prefixOf(int level) {
    static const char* const prefixes[] = {
        "OF_VERBOSE: ", "OF_NOTICE: ", "OF_WARNING: ", "OF_ERROR: ", "OF_FATAL_ERROR: "};
    return level >= 0 && level <= OF_FATAL_ERROR ? prefixes[level] : "";
}

void expectLogged(int level, const std::string& message) {
    const std::string expected = level < OF_WARNING ? "" : prefixOf(level) + message + "\n";
    const std::string logged = takeLogged();
    if (logged == expected) return;
    fprintf(stderr, "%s: logged \"%s\", wanted \"%s\"\n", kTarget, logged.c_str(),
            expected.c_str());
    fuzz::require(false, kTarget, "ofLog writes prefix, message and newline above the threshold",
                  static_cast<long>(logged.size()), static_cast<long>(expected.size()));
}

int level(fuzz::Input& input) {
    const uint8_t pick = input.u8();
    return pick < 200 ? pick % 9 - 2 : input.hostileInt();  // mostly near the named levels
}

void run(fuzz::Input& input) {
    switch (input.u8() % 6) {
        case 0: {
            fuzz::stepName = "ofLog(level, \"%s\", text)";
            const int l = level(input);
            const std::string text = input.bytes(300);
            ofLog(l, "%s", text.c_str());
            expectLogged(l, text.c_str());  // up to the first NUL, as %s reads it
            break;
        }
        case 1: {
            fuzz::stepName = "ofLog(level, nullptr)";
            const int l = level(input);
            const char* none = nullptr;
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-security"
            ofLog(l, none);
#pragma clang diagnostic pop
            expectLogged(l, "");
            break;
        }
        case 2: {
            fuzz::stepName = "ofLog(level, \"%d|%s|%.3g\", ...)";
            const int l = level(input);
            const int n = input.hostileInt();
            const std::string text = input.bytes(40);
            const double f = input.hostileFloat();
            ofLog(l, "%d|%s|%.3g", n, text.c_str(), f);
            char message[128];
            snprintf(message, sizeof message, "%d|%s|%.3g", n, text.c_str(), f);
            expectLogged(l, message);
            break;
        }
        case 3: {
            fuzz::stepName = "ofToString";
            const int n = input.hostileInt();
            fuzz::require(ofToString(n) == std::to_string(n), kTarget,
                          "ofToString is the plain decimal text", n, n);
            break;
        }
        case 4: {
            fuzz::stepName = "ofTruncateToInt";
            const float f = input.hostileFloat();
            const int got = ofTruncateToInt(f);
            long wanted;
            if (std::isnan(f))
                wanted = 0;
            else if (f >= 2147483648.0f)
                wanted = 2147483647L;
            else if (f <= -2147483648.0f)
                wanted = -2147483647L - 1;
            else
                wanted = static_cast<long>(std::trunc(static_cast<double>(f)));
            fuzz::require(got == wanted, kTarget, "ofTruncateToInt truncates and saturates", got,
                          wanted);
            break;
        }
        case 5: {
            fuzz::stepName = "ofRandom";
            const float a = input.hostileFloat();
            const float b = input.hostileFloat();
            const float r = ofRandom(a, b);
            if (a == b) {
                fuzz::require(r == a, kTarget, "equal bounds return the bound");
            } else if (std::fabs(a) <= 1e6f && std::fabs(b) <= 1e6f) {
                fuzz::require(r >= std::fmin(a, b) && r <= std::fmax(a, b), kTarget,
                              "ofRandom lies between moderate bounds");
            } else if (std::isnan(a) || std::isnan(b)) {
                fuzz::require(std::isnan(r), kTarget, "a NaN bound gives NaN");
            }
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    logFile = memfd_create("ofLog", 0);
    if (logFile < 0 || dup2(logFile, STDOUT_FILENO) < 0) {
        perror("log_format_fuzzer: cannot capture standard output");
        exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::step = 0;
    fuzz::stepName = "start";
    takeLogged();
    fuzz::Input input(data, size);
    for (fuzz::step = 1; fuzz::step <= kMaxOperations && !input.done(); ++fuzz::step) run(input);
    return 0;
}
