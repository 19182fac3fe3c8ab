// ofConstants: the plain integer constants shared by every unit of the runtime.
//
// They are ints, not enums, so that a sketch can pass and compare them as ordinary numbers.
#pragma once

// Window modes (ofAppBaseWindow::getWindowMode, ofSetupOpenGL).
constexpr int OF_WINDOWED = 0;
constexpr int OF_FULL_SCREEN = 1;
constexpr int OF_GAME_SCREEN = 2;  // GLUT game mode: chosen at set-up, never left

// Key codes. An ordinary key is its character code 0..255; a special key (function keys, arrows,
// page up/down, home, end, insert) is GLUT's special-key code ORed with OF_SPECIAL_KEY_BASE.
constexpr int OF_SPECIAL_KEY_BASE = 256;
constexpr int OF_KEY_ESC = 27;  // ends the program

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
