// ofcompare: compares a rendered frame with one or more approved reference PNGs.
//
//     ofcompare ACTUAL REFERENCE [REFERENCE...] [--threshold T] [--max-diff P] [--diff FILE]
//
// Passes when ACTUAL matches any of the references within the tolerance: a pixel differs when
// any channel differs by more than T (0..255, default 0); the share of differing pixels may be
// at most P (a fraction 0..1, or a percentage such as 0.5%; default 0). On a failure it writes a
// diff image against the closest reference (default: ACTUAL's name with .diff.png) and prints the
// paths of the actual frame and of the diff image.
//
// Exit status: 0 a match, 1 a difference (sizes included), 2 a usage error or an unreadable PNG.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ofImageCompare.h"
#include "ofPngFile.h"

namespace {

const char* const kUsage =
    "usage: ofcompare ACTUAL REFERENCE [REFERENCE...] [--threshold T] [--max-diff P] "
    "[--diff FILE]";

struct Options {
    std::string actual;
    std::vector<std::string> references;
    ofImageTolerance tolerance;
    std::string diffPath;
};

int usage(const std::string& problem) {
    fprintf(stderr, "ofcompare: %s\n%s\n", problem.c_str(), kUsage);
    return 2;
}

bool parseThreshold(const std::string& text, int& out) {
    char* end = nullptr;
    errno = 0;
    const long value = strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < 0 || value > 255) return false;
    out = static_cast<int>(value);
    return true;
}

// A fraction 0..1, or a percentage 0%..100%.
bool parseShare(std::string text, double& out) {
    double scale = 1.0;
    if (!text.empty() && text.back() == '%') {
        text.pop_back();
        scale = 0.01;
    }
    char* end = nullptr;
    errno = 0;
    const double value = strtod(text.c_str(), &end) * scale;
    if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(value)) return false;
    if (value < 0.0 || value > 1.0) return false;
    out = value;
    return true;
}

// Returns 0 when the options are complete, else the usage status.
int parseOptions(int argc, char** argv, Options& options) {
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-h" || arg == "--help") return usage("compares PNG files");
        if (arg == "--threshold" || arg == "--max-diff" || arg == "--diff") {
            if (!hasValue) return usage(arg + " needs a value");
            const std::string value = argv[++i];
            if (arg == "--threshold" && !parseThreshold(value, options.tolerance.threshold))
                return usage("--threshold takes a channel difference 0..255, not '" + value + "'");
            if (arg == "--max-diff" && !parseShare(value, options.tolerance.maxDiff))
                return usage("--max-diff takes a share 0..1 or 0%..100%, not '" + value + "'");
            if (arg == "--diff") options.diffPath = value;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() < 2) return usage("needs the actual frame and at least one reference");
    options.actual = paths[0];
    options.references.assign(paths.begin() + 1, paths.end());
    if (options.diffPath.empty()) {
        std::filesystem::path diff = options.actual;
        diff.replace_extension(".diff.png");
        options.diffPath = diff.string();
    }
    return 0;
}

std::string absolute(const std::string& path) {
    std::error_code ignored;
    const std::filesystem::path full = std::filesystem::absolute(path, ignored);
    return full.empty() ? path : full.lexically_normal().string();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = parseOptions(argc, argv, options)) return status;

    ofPixels actual;
    std::string reason;
    if (!ofLoadPng(options.actual, actual, reason)) {
        fprintf(stderr, "ofcompare: cannot read %s: %s\n", options.actual.c_str(), reason.c_str());
        return 2;
    }
    // The closest reference of the actual frame's size is the one the diff image is made with.
    ofPixels closest;
    ofImageComparison closestResult;
    bool anyReadable = false;
    for (const std::string& path : options.references) {
        ofPixels reference;
        if (!ofLoadPng(path, reference, reason)) {
            fprintf(stderr, "ofcompare: cannot read %s: %s\n", path.c_str(), reason.c_str());
            continue;
        }
        anyReadable = true;
        const ofImageComparison result = ofCompareImages(actual, reference, options.tolerance);
        const std::string description =
            ofDescribeComparison(result, actual, reference, options.tolerance);
        if (result.passed) {
            printf("ofcompare: %s matches %s: %s\n", options.actual.c_str(), path.c_str(),
                   description.c_str());
            return 0;
        }
        printf("ofcompare: %s differs from %s: %s\n", options.actual.c_str(), path.c_str(),
               description.c_str());
        if (result.sameSize &&
            (closest.data.empty() || result.differing < closestResult.differing)) {
            closest = std::move(reference);
            closestResult = result;
        }
    }
    if (!anyReadable) return 2;
    printf("  actual: %s\n", absolute(options.actual).c_str());
    if (closest.data.empty()) return 1;  // no reference of this size: no diff image to make
    std::string error;
    if (!ofSaveDiffImage(options.diffPath, actual, closest, options.tolerance, error)) {
        fprintf(stderr, "ofcompare: cannot write the diff image: %s\n", error.c_str());
        return 1;
    }
    printf("  diff:   %s (differing pixels in magenta over the faded reference)\n",
           absolute(options.diffPath).c_str());
    return 1;
}
