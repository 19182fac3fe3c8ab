// Playing a script into the frame loop's input record: which record each event becomes, with
// which fields, and in which frame. Whether the loop then delivers those records to the sketch
// as real input does is shown end to end, against real X input (inputReplay_x11_test.cpp).
#include "ofInputPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> calls;

std::string text(const char* name, std::initializer_list<int> args) {
    std::string line = name;
    for (int arg : args) line += " " + std::to_string(arg);
    return line;
}

const char* kindName(ofInputKind kind) {
    switch (kind) {
        case ofInputKind::mouseMoved:
            return "moved";
        case ofInputKind::mousePressed:
            return "pressed";
        case ofInputKind::mouseDragged:
            return "dragged";
        case ofInputKind::mouseReleased:
            return "released";
        case ofInputKind::keyPressed:
            return "keyPressed";
        case ofInputKind::keyReleased:
            return "keyReleased";
        case ofInputKind::windowResized:
            return "resized";
        case ofInputKind::mouseOther:
            return "other";
    }
    return "?";
}

// Logs each record with the fields its kind uses.
void logging(const ofInput& input) {
    switch (input.kind) {
        case ofInputKind::keyPressed:
        case ofInputKind::keyReleased:
            calls.push_back(text(kindName(input.kind), {input.key}));
            return;
        case ofInputKind::mousePressed:
        case ofInputKind::mouseReleased:
            calls.push_back(text(kindName(input.kind), {input.x, input.y, input.button}));
            return;
        default:
            calls.push_back(text(kindName(input.kind), {input.x, input.y}));
    }
}

std::vector<ofInputEvent> parse(const std::string& script) {
    std::vector<ofInputEvent> events;
    std::string error;
    EXPECT_TRUE(ofParseInputScript(script, "test", events, error)) << error;
    return events;
}

TEST(InputPlayer, EachEventBecomesTheRecordOfItsKind) {
    ofSetInputScript(
        parse("1 resize 800 600\n"
              "1 keydown a\n"
              "2 move 10 20\n"
              "2 keyup Escape\n"
              "2 press 11 21 right\n"
              "2 drag 12 22\n"
              "2 release 12 22 right\n"
              "2 keydown F1\n"
              "2 keyup Insert\n"
              "2 keydown char:200\n"));
    calls.clear();
    ofPlayInput(2, logging);
    // Keys arrive in the sketch's codes: special keys with OF_SPECIAL_KEY_BASE (256) added.
    const std::vector<std::string> wanted = {
        "resized 800 600", "keyPressed 97",  "moved 10 20",      "keyReleased 27",
        "pressed 11 21 2", "dragged 12 22",  "released 12 22 2", "keyPressed 257",
        "keyReleased 364", "keyPressed 200",
    };
    EXPECT_EQ(calls, wanted);
    EXPECT_FALSE(ofInputScriptPending());
}

TEST(InputPlayer, DeliversEachEventOnceByTheFrameItNames) {
    ofSetInputScript(parse("2 keydown a\n2 keyup a\n5 keydown b\n"));
    calls.clear();
    ofPlayInput(1, logging);
    EXPECT_TRUE(calls.empty()) << "nothing is due before frame 2";
    ofPlayInput(2, logging);
    ofPlayInput(2, logging);  // a second call for the same frame delivers nothing again
    EXPECT_EQ(calls, (std::vector<std::string>{"keyPressed 97", "keyReleased 97"}));
    EXPECT_TRUE(ofInputScriptPending());
    // A window that skipped frames still gets everything that became due, in order.
    ofPlayInput(9, logging);
    EXPECT_EQ(calls.back(), "keyPressed 98");
    EXPECT_FALSE(ofInputScriptPending());

    ofSetInputScript({});
    EXPECT_FALSE(ofInputScriptPending());
}

}  // namespace
