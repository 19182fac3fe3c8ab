// GlCalls: counts the runtime's texture uploads, draw calls, client-array switches, state
// queries and texture switches. Test
// binaries built with GL_CALLS link with --wrap for the functions below, so each call the runtime
// makes is counted and then made for real.
#pragma once

namespace glcalls {

struct Counts {
    int texImage = 0;         // glTexImage2D: new texture storage, all pixels sent
    int texSubImage = 0;      // glTexSubImage2D: pixels sent into existing storage
    int drawArrays = 0;       // glDrawArrays
    int bitmaps = 0;          // glBitmap
    int clientStates = 0;     // glEnableClientState and glDisableClientState
    int queries = 0;          // glIsEnabled and glGetIntegerv
    int textureSwitches = 0;  // glBindTexture, and glEnable and glDisable of GL_TEXTURE_2D
};

// The calls made since the process started.
const Counts& counts();

// The calls made while it lives.
class Scope {
public:
    Scope() : start_(counts()) {}
    Counts made() const;

private:
    Counts start_;
};

}  // namespace glcalls
