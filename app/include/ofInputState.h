// ofInputState: which keys and mouse buttons are held right now.
//
// The window records every press and release before it calls the sketch, so inside keyPressed(k)
// ofGetKeyPressed(k) is already true, and inside keyReleased(k) already false. Key codes are the
// ones the key callbacks deliver (ordinary keys 0..255, special keys OF_SPECIAL_KEY_BASE + GLUT's
// code); buttons are GLUT's numbers (left 0, middle 1, right 2; wheel steps arrive as a press and
// release of 3 or 4). Codes and buttons outside those ranges are never held.
//
// An ordinary key is the character GLUT translates it to, so a letter pressed with Shift and
// released without it comes as two codes ('A' pressed, 'a' released); the release of either case
// of a letter therefore clears both.
#pragma once

// Whether this key is held; with no argument (or -1), whether any key is.
bool ofGetKeyPressed(int key = -1);

// Whether this mouse button is held; with no argument (or -1), whether any button is.
bool ofGetMousePressed(int button = -1);

// ---- For windows ----------------------------------------------------------------------------

// Records a key going down (pressed true) or up.
void ofNoteKey(int key, bool pressed);
// Records a mouse button going down (pressed true) or up.
void ofNoteMouseButton(int button, bool pressed);
// Nothing held, as at start-up.
void ofClearInputState();
