// Parameter files on arbitrary text: whatever the input (broken JSON, wrong types, huge or
// non-finite numbers, deep nesting), ofParametersFromJson either refuses it with a place
// ("line L, column C: ...") and leaves every value as it was, or loads it with every value
// inside its range. The sanitizers catch any bad read or write in the positions' bookkeeping.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ofParameter.h"
#include "ofUtils.h"

namespace {

bool within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    currentLogLevel = OF_FATAL_ERROR + 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ofParameter<float> speed("speed", 1.0f, -2.0f, 2.0f);
    ofParameter<int> count("count", 3, 0, 9);
    ofParameter<bool> on("on", false);
    ofParameter<ofColor> tint("tint", ofColor(1, 2, 3));
    ofParameter<ofPoint> at = ofParameterVec2("at", ofPoint(0, 0), ofPoint(-1, -1), ofPoint(1, 1));
    ofParameter<std::string> title("title", "t");
    ofParameterGroup look("look"), all("all");
    look.add(tint);
    look.add(at);
    all.add(speed);
    all.add(count);
    all.add(on);
    all.add(look);
    all.add(title);
    const std::string before = ofParametersToJson(all);
    std::string error;
    std::vector<std::string> warnings;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!ofParametersFromJson(all, text, error, &warnings)) {
        if (error.rfind("line ", 0) != 0 || ofParametersToJson(all) != before) std::abort();
        return 0;
    }
    if (!within(speed, -2, 2) || count < 0 || count > 9 || !within(at->x, -1, 1) ||
        !within(at->y, -1, 1) || !within(tint->r, 0, 255) || !within(tint->a, 0, 255) ||
        title->size() > OF_PARAMETER_MAX_STRING)
        std::abort();
    return 0;
}
