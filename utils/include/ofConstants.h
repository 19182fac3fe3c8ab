// ofConstants: the plain integer constants shared by every unit of the runtime.
//
// They are ints, not enums, so that a sketch can pass and compare them as ordinary numbers.
#pragma once

// Window modes (ofAppBaseWindow::getWindowMode, ofSetupOpenGL).
constexpr int OF_WINDOWED = 0;
constexpr int OF_FULL_SCREEN = 1;
constexpr int OF_GAME_SCREEN = 2;  // GLUT game mode: chosen at set-up, never left

// Key codes, as keyPressed and keyReleased receive them. An ordinary key is its character code
// 0..255; a special key (function keys, arrows, page up/down, home, end, insert) is GLUT's
// special-key code ORed with OF_SPECIAL_KEY_BASE.
constexpr int OF_SPECIAL_KEY_BASE = 256;

// Keys that arrive as characters: their ASCII control codes.
constexpr int OF_KEY_BACKSPACE = 8;
constexpr int OF_KEY_TAB = 9;
constexpr int OF_KEY_RETURN = 13;  // Return and the keypad's Enter
constexpr int OF_KEY_ESC = 27;     // ends the program
constexpr int OF_KEY_DEL = 127;    // Delete

// Function keys: GLUT codes 1..12.
constexpr int OF_KEY_F1 = OF_SPECIAL_KEY_BASE | 1;
constexpr int OF_KEY_F2 = OF_SPECIAL_KEY_BASE | 2;
constexpr int OF_KEY_F3 = OF_SPECIAL_KEY_BASE | 3;
constexpr int OF_KEY_F4 = OF_SPECIAL_KEY_BASE | 4;
constexpr int OF_KEY_F5 = OF_SPECIAL_KEY_BASE | 5;
constexpr int OF_KEY_F6 = OF_SPECIAL_KEY_BASE | 6;
constexpr int OF_KEY_F7 = OF_SPECIAL_KEY_BASE | 7;
constexpr int OF_KEY_F8 = OF_SPECIAL_KEY_BASE | 8;
constexpr int OF_KEY_F9 = OF_SPECIAL_KEY_BASE | 9;
constexpr int OF_KEY_F10 = OF_SPECIAL_KEY_BASE | 10;
constexpr int OF_KEY_F11 = OF_SPECIAL_KEY_BASE | 11;
constexpr int OF_KEY_F12 = OF_SPECIAL_KEY_BASE | 12;

// Arrows and the navigation block: GLUT codes 100..108.
constexpr int OF_KEY_LEFT = OF_SPECIAL_KEY_BASE | 100;
constexpr int OF_KEY_UP = OF_SPECIAL_KEY_BASE | 101;
constexpr int OF_KEY_RIGHT = OF_SPECIAL_KEY_BASE | 102;
constexpr int OF_KEY_DOWN = OF_SPECIAL_KEY_BASE | 103;
constexpr int OF_KEY_PAGE_UP = OF_SPECIAL_KEY_BASE | 104;
constexpr int OF_KEY_PAGE_DOWN = OF_SPECIAL_KEY_BASE | 105;
constexpr int OF_KEY_HOME = OF_SPECIAL_KEY_BASE | 106;
constexpr int OF_KEY_END = OF_SPECIAL_KEY_BASE | 107;
constexpr int OF_KEY_INSERT = OF_SPECIAL_KEY_BASE | 108;

// Modifier keys pressed on their own also arrive, as special keys (freeglut's codes 112..117);
// a modified character arrives as that character (Shift with a: 'A').
constexpr int OF_KEY_LEFT_SHIFT = OF_SPECIAL_KEY_BASE | 112;
constexpr int OF_KEY_RIGHT_SHIFT = OF_SPECIAL_KEY_BASE | 113;
constexpr int OF_KEY_LEFT_CONTROL = OF_SPECIAL_KEY_BASE | 114;
constexpr int OF_KEY_RIGHT_CONTROL = OF_SPECIAL_KEY_BASE | 115;
constexpr int OF_KEY_LEFT_ALT = OF_SPECIAL_KEY_BASE | 116;
constexpr int OF_KEY_RIGHT_ALT = OF_SPECIAL_KEY_BASE | 117;

// Mouse buttons, as mousePressed, mouseReleased and mouseDragged receive them (GLUT's numbers).
// A turn of the wheel arrives as a press and at once a release of OF_MOUSE_WHEEL_UP or
// OF_MOUSE_WHEEL_DOWN, one pair per step.
constexpr int OF_MOUSE_BUTTON_LEFT = 0;
constexpr int OF_MOUSE_BUTTON_MIDDLE = 1;
constexpr int OF_MOUSE_BUTTON_RIGHT = 2;
constexpr int OF_MOUSE_WHEEL_UP = 3;    // away from the user
constexpr int OF_MOUSE_WHEEL_DOWN = 4;  // towards the user

// Log levels for ofLog; messages below currentLogLevel (initially OF_WARNING) are dropped.
constexpr int OF_VERBOSE = 0;
constexpr int OF_NOTICE = 1;
constexpr int OF_WARNING = 2;
constexpr int OF_ERROR = 3;
constexpr int OF_FATAL_ERROR = 4;  // only selects the prefix: it does not end the program

// Draw modes: shapes are filled (triangle fan) or outlined (line loop).
constexpr int OF_SHAPE_FILLED = 1;
constexpr int OF_SHAPE_OUTLINE = 2;

// Capacity of the circle tables: the highest circle resolution.
constexpr int OF_CIRCLE_POINTS_MAX = 1024;
