// ofInputScript: input at frame numbers, as text. A sketch test plays a script into a headless
// run (OF_INPUT=FILE); a live run on the GLUT window writes one (OF_RECORD_INPUT=FILE,
// ofInputRecorder.h), so an author plays with a sketch once and turns that into a test.
//
// The format: one event a line, fields separated by spaces or tabs; '#' starts a comment that
// runs to the end of the line; blank lines are skipped.
//
//     # FRAME  EVENT    ARGUMENTS
//     2        move     320 240        pointer moved, no button held
//     2        press    320 240 left   button pressed: left, middle, right (or 0, 1, 2)
//     3        drag     330 250        pointer moved with a button held
//     4        release  330 250 left   button released
//     5        keydown  a              key pressed
//     5        keyup    a              key released
//     6        resize   800 600        the window system gave the window a new size
//
// FRAME counts from 1, as the saved frames do (frame-00001.png is frame 1): a line's event
// reaches the sketch after frame FRAME - 1 has been shown and before frame FRAME is drawn, so
// ofGetFrameNum() reads FRAME - 1 in its callback and frame FRAME is the first to show it.
// Frames never go down from one line to the next; the events of one frame arrive in file order.
// Mouse input waits for the first frame, exactly as on the GLUT window, so mouse lines start at
// frame 2. A drag reports the button of the latest press or release, as the GLUT window does.
//
// KEY, for keydown and keyup:
//   - one printable character: a  A  7  %  ~  (a '#' is written char:35);
//   - space, Return, Tab, BackSpace, Delete, Escape (Escape's keydown ends the sketch, as a real
//     one does);
//   - the special keys: F1 ... F12, Left, Up, Right, Down, Page_Up, Page_Down, Home, End,
//     Insert (the names X and xdotool give them);
//   - char:N, any ordinary key code N in 0..255; special:N, GLUT's special-key code N in 0..255
//     (delivered as N + OF_SPECIAL_KEY_BASE).
//
// Coordinates are window pixels, any int (a drag may leave the window); a resize is 0..16384 on
// each side. A line that does not parse is an error naming the file, the line and what was
// expected; a script with any error delivers nothing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ofInput.h"

// One line of a script: input (app/ofInput.h) at a frame. Scripts hold every kind but
// mouseOther, which no line describes.
struct ofInputEvent : ofInput {
    int frame = 1;  // delivered before this frame is drawn; 1 is the first frame
};

// Largest resize side a script may ask for.
constexpr int OF_INPUT_MAX_SIDE = 16384;
// Largest script read from a file, in bytes: well beyond any recorded session.
constexpr long long OF_INPUT_MAX_BYTES = 64LL << 20;
// Longest line read from a file, in bytes without its newline: the longest event, with its
// comment, is far shorter.
constexpr size_t OF_INPUT_MAX_LINE = 4096;

// ---- Reading --------------------------------------------------------------------------------

// Parses text; name is what errors call the text (usually its path). On success fills events in
// file order and returns true. On the first malformed line returns false, leaves events empty
// and sets error to "NAME:LINE: expected ..., got ...". Text already in memory has no line
// limit: its caller holds it whole anyway.
bool ofParseInputScript(const std::string& text, const std::string& name,
                        std::vector<ofInputEvent>& events, std::string& error);

// Reads and parses the file at path, a line at a time; an unreadable or oversized file is an
// error naming it. A line longer than OF_INPUT_MAX_LINE is refused as soon as reading passes the
// limit, before the rest of the file is read: "PATH:LINE: the line is longer
// than 4096 bytes, the most a line of a script may have".
bool ofLoadInputScript(const std::string& path, std::vector<ofInputEvent>& events,
                       std::string& error);

// ---- Writing --------------------------------------------------------------------------------

// The event as one line of the format, without a newline; parses back to the same event.
std::string ofFormatInputEvent(const ofInputEvent& event);

// The name a key code is written with: "a", "space", "Escape", "F1", "char:1", "special:120".
// Codes outside 0..511 have no name: an empty string.
std::string ofInputKeyName(int key);
