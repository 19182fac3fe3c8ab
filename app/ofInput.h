// ofInput: one piece of input in the sketch's terms, whatever it came from.
//
// Every source of input hands the frame loop this record: the GLUT window maps GLUT's codes into
// it, the input-script player (runner/ofInputPlayer.h) plays a script's lines as it. Key codes
// are the ones ofBaseApp's key callbacks receive (ordinary keys 0..255, special keys
// OF_SPECIAL_KEY_BASE | the window system's code), buttons are left 0, middle 1, right 2 (wheel
// steps 3 and 4), positions are window pixels.
#pragma once

// What the input does; the names are the sketch callbacks it ends in.
enum class ofInputKind {
    mouseMoved,     // the pointer moved, no button held
    mousePressed,   // a button went down
    mouseDragged,   // the pointer moved with a button held
    mouseReleased,  // a button went up
    keyPressed,
    keyReleased,
    windowResized,  // the window system gave the window a new size (held in x and y)
    // A button change in a state that is neither down nor up, as an odd window system may send:
    // only the pointer and the button that drags report change; no callback, no event.
    mouseOther,
};

struct ofInput {
    ofInputKind kind = ofInputKind::mouseMoved;
    int x = 0;       // pointer position, or the new width for a resize
    int y = 0;       // pointer position, or the new height for a resize
    int button = 0;  // mouse buttons: 0 left, 1 middle, 2 right
    int key = 0;     // key code as the sketch receives it
};
