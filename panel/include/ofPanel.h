// ofPanel: the sketch's parameters as a panel of widgets drawn over every frame (Dear ImGui).
//
//     ofParameterGroup all{"orbits"};
//     ofPanel panel;
//     void setup() override {
//         all.add(speed);
//         panel.setup(all, "orbits.json");   // F1 shows and hides it
//     }
//
// One widget per parameter: a slider for float and int (its minimum to its maximum), a check
// box for bool, a colour editor for ofColor, two or three sliders for a point (the range of its
// x component), a text field for a string; each group is a collapsible section, open at first;
// "save" and "load" buttons write and read the file as JSON (ofParameter.h), a failure a
// warning line. Input comes from the frame loop, from whatever source (the window system, an
// input script, a headless render): while the panel is shown it takes a mouse press over its
// window, and every drag and release of a press it took, and keys while a text field is being
// edited; the sketch gets everything else, as it gets everything while the panel is hidden. The
// toggle key itself never reaches the sketch. The panel draws after the sketch and the draw
// event, so saved frames show it. Button clicks reach the panel one a frame, so a press and a
// release in the same frame still click.
//
// One panel per program: a second setup while a panel is set up warns and does nothing. The
// panel must be set up from the sketch's setup or later (it needs the GL context); it stops
// drawing and taking input when destroyed.
#pragma once

#include <memory>
#include <string>

#include "ofParameter.h"
#include "ofRectangle.h"

class ofPanel {
public:
    ofPanel();
    ~ofPanel();
    ofPanel(const ofPanel&) = delete;
    ofPanel& operator=(const ofPanel&) = delete;

    // Shows the group (a handle: values set here are the sketch's) at (x, y), the file for its
    // save and load buttons.
    void setup(const ofParameterGroup& group, const std::string& file = "settings.json",
               float x = 10.0f, float y = 10.0f);
    bool isSetup() const;

    // The key that shows and hides the panel (default OF_KEY_F1), as the sketch's key callbacks
    // receive it.
    void setToggleKey(int key);
    void setVisible(bool visible);
    bool isVisible() const;

    // What the buttons do: true when written or read; false with a warning line otherwise.
    bool save();
    bool load();

    // Where a widget was drawn in the latest frame, in window pixels: a parameter's frame
    // without its label (a slider's track, a check box's square) by its path ("speed",
    // "look/tint"), a group's header by its path, the buttons as "save" and "load", the panel's
    // window as "". Empty (all 0) when it was not drawn.
    ofRectangle widgetRect(const std::string& path) const;

    struct State;  // the panel's record, defined in ofPanel.cpp

private:
    std::unique_ptr<State> state_;
};
