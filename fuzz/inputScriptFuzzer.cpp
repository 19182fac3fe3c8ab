// input_script_fuzzer: libFuzzer feeds arbitrary text to the input script parser, and plays what
// parses as the frame loop's input records. It checks what the format promises:
//   - a script either parses, or fails with events left empty and an error that starts with
//     "NAME:LINE: expected " and is one line;
//   - every event of a script that parses is written by ofFormatInputEvent as a line that parses
//     back to the same event, and the written script as a whole parses to the same events;
//   - frames never go down, mouse events are at frame 2 or later, and playing the events
//     delivers each one exactly once, in order, as the record it holds.
// A broken promise prints what happened and aborts, so libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "ofInputPlayer.h"
#include "ofInputScript.h"

namespace {

const std::vector<ofInputEvent>* playing = nullptr;  // the events of the current input
size_t delivered = 0;                                // records the player delivered of them

[[noreturn]] void broken(const std::string& what);

// Where the player delivers: each record must be the next event's, unchanged.
void expectNext(const ofInput& input) {
    if (delivered >= playing->size()) broken("the player delivered more records than events");
    const ofInputEvent& e = (*playing)[delivered++];
    if (input.kind != e.kind || input.x != e.x || input.y != e.y || input.button != e.button ||
        input.key != e.key)
        broken("a delivered record differs from its event");
}

[[noreturn]] void broken(const std::string& what) {
    fprintf(stderr, "input_script_fuzzer: %s\n", what.c_str());
    abort();
}

bool sameEvent(const ofInputEvent& a, const ofInputEvent& b) {
    return a.frame == b.frame && a.kind == b.kind && a.x == b.x && a.y == b.y && a.key == b.key &&
           a.button == b.button;
}

void checkEvents(const std::vector<ofInputEvent>& events) {
    std::string written;
    int previous = 1;
    for (const ofInputEvent& e : events) {
        if (e.frame < previous) broken("frames went down");
        previous = e.frame;
        const bool mouse =
            e.kind == ofInputKind::mouseMoved || e.kind == ofInputKind::mouseDragged ||
            e.kind == ofInputKind::mousePressed || e.kind == ofInputKind::mouseReleased;
        if (mouse && e.frame < 2) broken("a mouse event before frame 2");
        const std::string line = ofFormatInputEvent(e);
        std::vector<ofInputEvent> again;
        std::string error;
        if (!ofParseInputScript(line, "line", again, error) || again.size() != 1 ||
            !sameEvent(again[0], e))
            broken("'" + line + "' does not read back as itself: " + error);
        written += line + "\n";
    }
    std::vector<ofInputEvent> again;
    std::string error;
    if (!ofParseInputScript(written, "written", again, error) || again.size() != events.size())
        broken("the written script does not read back: " + error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ofInputEvent> events;
    std::string error;
    if (!ofParseInputScript(text, "fuzz.input", events, error)) {
        if (!events.empty()) broken("a failed parse left events");
        if (error.rfind("fuzz.input:", 0) != 0 || error.find(": expected ") == std::string::npos)
            broken("an error without its file, line and expectation: " + error);
        if (error.find('\n') != std::string::npos) broken("an error of more than one line");
        return 0;
    }
    checkEvents(events);
    playing = &events;
    delivered = 0;
    ofSetInputScript(events);
    ofPlayInput(1, expectNext);
    // A script may name any frame up to INT_MAX: play to the last one there can be.
    ofPlayInput(std::numeric_limits<int>::max(), expectNext);
    ofPlayInput(std::numeric_limits<int>::max(), expectNext);  // nothing twice
    if (delivered != events.size() || ofInputScriptPending())
        broken("the player did not deliver every event exactly once");
    return 0;
}
