// Playing a script into a window's input callbacks: which callback each event becomes, with
// which arguments, and in which frame. Whether those callbacks then reach the sketch as real
// input does is shown end to end, against real X input (inputReplay_x11_test.cpp).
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

const ofInputCallbacks kLogging = {
    [](int w, int h) {
        calls.push_back(text("resize", {w, h}));
    },
    [](unsigned char k, int x, int y) {
        calls.push_back(text("keyboard", {k, x, y}));
    },
    [](unsigned char k, int x, int y) {
        calls.push_back(text("keyboardUp", {k, x, y}));
    },
    [](int k, int x, int y) {
        calls.push_back(text("special", {k, x, y}));
    },
    [](int k, int x, int y) {
        calls.push_back(text("specialUp", {k, x, y}));
    },
    [](int x, int y) {
        calls.push_back(text("passiveMotion", {x, y}));
    },
    [](int x, int y) {
        calls.push_back(text("motion", {x, y}));
    },
    [](int b, int s, int x, int y) {
        calls.push_back(text("mouse", {b, s, x, y}));
    },
};

std::vector<ofInputEvent> parse(const std::string& script) {
    std::vector<ofInputEvent> events;
    std::string error;
    EXPECT_TRUE(ofParseInputScript(script, "test", events, error)) << error;
    return events;
}

TEST(InputPlayer, EachEventBecomesTheGlutShapedCallbackOfItsKind) {
    ofSetInputScript(
        parse("1 resize 800 600\n"
              "1 keydown a\n"
              "2 move 10 20\n"
              "2 keyup Escape\n"  // keys carry the latest pointer position, as GLUT's do
              "2 press 11 21 right\n"
              "2 drag 12 22\n"
              "2 release 12 22 right\n"
              "2 keydown F1\n"
              "2 keyup Insert\n"
              "2 keydown char:200\n"));
    calls.clear();
    ofPlayInput(2, kLogging);
    const std::vector<std::string> wanted = {
        "resize 800 600",      "keyboard 97 0 0",    "passiveMotion 10 20", "keyboardUp 27 10 20",
        "mouse 2 0 11 21",     "motion 12 22",       "mouse 2 1 12 22",     "special 1 12 22",
        "specialUp 108 12 22", "keyboard 200 12 22",
    };
    EXPECT_EQ(calls, wanted);
    EXPECT_FALSE(ofInputScriptPending());
}

TEST(InputPlayer, DeliversEachEventOnceByTheFrameItNames) {
    ofSetInputScript(parse("2 keydown a\n2 keyup a\n5 keydown b\n"));
    calls.clear();
    ofPlayInput(1, kLogging);
    EXPECT_TRUE(calls.empty()) << "nothing is due before frame 2";
    ofPlayInput(2, kLogging);
    ofPlayInput(2, kLogging);  // a second call for the same frame delivers nothing again
    EXPECT_EQ(calls, (std::vector<std::string>{"keyboard 97 0 0", "keyboardUp 97 0 0"}));
    EXPECT_TRUE(ofInputScriptPending());
    // A window that skipped frames still gets everything that became due, in order.
    ofPlayInput(9, kLogging);
    EXPECT_EQ(calls.back(), "keyboard 98 0 0");
    EXPECT_FALSE(ofInputScriptPending());

    ofSetInputScript({});
    EXPECT_FALSE(ofInputScriptPending());
}

}  // namespace
