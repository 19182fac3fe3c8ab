/*
 * Guards GL's fixed-function matrix calls so that a bad call logs a warning and leaves GL's state
 * alone. Push and pop first ask GL for the matrix mode and stack depth, so saves made by direct GL
 * calls count too. The transforms check only their arguments and multiply whichever matrix is
 * current, in any mode.
 */
#include "ofTransforms.h"

#include <GL/gl.h>

#include <cmath>

#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

GLint maxModelviewDepth = 0;  // GL's modelview stack size, asked once

// The current modelview stack depth, or 0 when the matrix mode is not GL_MODELVIEW.
GLint modelviewDepth() {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // 0 can't be mistaken for a real depth: GL counts the bottom matrix, so an empty stack reads
    // 1.
    if (mode != GL_MODELVIEW) return 0;
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    return depth;
}

// Three-argument callers leave d at 0, which always passes.
bool finite(const char* call, float a, float b, float c, float d = 0.0f) {
    if (std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d)) return true;
    ofLog(OF_WARNING, "%s: NaN or infinite argument; the matrix is unchanged", call);
    return false;
}

}  // namespace

// ---- Matrix stack ---------------------------------------------------------------------------

void ofPushMatrix() {
    if (maxModelviewDepth == 0) glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maxModelviewDepth);
    const GLint depth = modelviewDepth();
    // With a stack size of 32, depth 1 allows 31 saves; at 32 a push would overflow.
    if (depth == 0) {
        ofLog(OF_WARNING, "ofPushMatrix: the matrix mode is not GL_MODELVIEW; nothing saved");
    } else if (depth >= maxModelviewDepth) {
        ofLog(OF_WARNING, "ofPushMatrix: GL's matrix stack is full (%d); nothing saved",
              static_cast<int>(maxModelviewDepth));
    } else {
        glPushMatrix();
    }
}

void ofPopMatrix() {
    const GLint depth = modelviewDepth();
    if (depth == 0) {
        ofLog(OF_WARNING,
              "ofPopMatrix: the matrix mode is not GL_MODELVIEW; the matrix is unchanged");
    } else if (depth == 1) {
        ofLog(OF_WARNING,
              "ofPopMatrix: no matrix was saved by ofPushMatrix; the matrix is unchanged");
    } else {
        glPopMatrix();
    }
}

// ---- Transforms -----------------------------------------------------------------------------

void ofTranslate(float x, float y, float z) {
    if (finite("ofTranslate", x, y, z)) glTranslatef(x, y, z);
}

void ofRotate(float degrees) { ofRotate(degrees, 0.0f, 0.0f, 1.0f); }

void ofRotate(float degrees, float x, float y, float z) {
    // GL leaves the rotation about a zero axis undefined; here it is no rotation.
    if (x == 0.0f && y == 0.0f && z == 0.0f) return;
    // A NaN axis fails the zero test above and is caught here; a NaN angle about a zero axis
    // returns without a warning.
    if (finite("ofRotate", degrees, x, y, z)) glRotatef(degrees, x, y, z);
}

void ofScale(float x, float y, float z) {
    // A factor of 0 is finite, so it goes through and flattens that axis until the matrix is
    // restored.
    if (finite("ofScale", x, y, z)) glScalef(x, y, z);
}
