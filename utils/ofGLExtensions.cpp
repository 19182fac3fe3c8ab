#include "ofGLExtensions.h"

#include <cstring>

// ---- State ----------------------------------------------------------------------------------

// None: a call reads only its arguments.

// ---- Extension lists ------------------------------------------------------------------------

bool ofHasExtension(const char* extensionList, const char* name) {
    if (!extensionList || !name || !*name) return false;
    const size_t length = strlen(name);
    // A prefix match is not enough: GLX_EXT_swap_control_tear is not GLX_EXT_swap_control.
    for (const char* p = extensionList; (p = strstr(p, name)) != nullptr; p += length) {
        const bool startsWord = p == extensionList || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}
