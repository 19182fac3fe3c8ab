/*
 * Counts GL calls by substitution at link time: --wrap sends a reference to glX to __wrap_glX,
 * which adds to nCalls and passes the arguments on through __real_glX. A Scope copies the tallies
 * when it is built, and made subtracts that copy from the present ones, so scopes can nest and
 * nothing is ever reset. The counters are plain ints without a lock, so the calls must come from
 * one thread at a time.
 */
#include "GlCalls.h"

#include <GL/gl.h>

namespace {
glcalls::Counts nCalls;
}

namespace glcalls {

// A live reference that keeps counting; copy it, as Scope does, to hold a moment's values.
const Counts& counts() { return nCalls; }

Counts Scope::made() const {
    const Counts& now = counts();
    // Filled by position, so the order must be that of the fields in Counts. They are all int, and
    // a swapped pair would compile unnoticed.
    return {now.texImage - start_.texImage,
            now.texSubImage - start_.texSubImage,
            now.drawArrays - start_.drawArrays,
            now.bitmaps - start_.bitmaps,
            now.clientStates - start_.clientStates,
            now.queries - start_.queries,
            now.textureSwitches - start_.textureSwitches};
}

}  // namespace glcalls

extern "C" {
// The linker matches plain symbol names, so these need C linkage, and the signatures must agree
// with GL's own.
void __real_glTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum,
                         const void*);
void __real_glTexSubImage2D(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                            const void*);
void __real_glDrawArrays(GLenum, GLint, GLsizei);
void __real_glBitmap(GLsizei, GLsizei, GLfloat, GLfloat, GLfloat, GLfloat, const GLubyte*);
void __real_glEnableClientState(GLenum);
void __real_glDisableClientState(GLenum);
GLboolean __real_glIsEnabled(GLenum);
void __real_glGetIntegerv(GLenum, GLint*);
void __real_glBindTexture(GLenum, GLuint);
void __real_glEnable(GLenum);
void __real_glDisable(GLenum);

void __wrap_glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height,
                         GLint border, GLenum format, GLenum type, const void* pixels) {
    ++nCalls.texImage;
    __real_glTexImage2D(target, level, internal, width, height, border, format, type, pixels);
}
void __wrap_glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                            GLsizei height, GLenum format, GLenum type, const void* pixels) {
    ++nCalls.texSubImage;
    __real_glTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}
void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++nCalls.drawArrays;
    __real_glDrawArrays(mode, first, count);
}
void __wrap_glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                     GLfloat ymove, const GLubyte* bitmap) {
    ++nCalls.bitmaps;
    __real_glBitmap(width, height, xorig, yorig, xmove, ymove, bitmap);
}
void __wrap_glEnableClientState(GLenum array) {
    ++nCalls.clientStates;
    __real_glEnableClientState(array);
}
void __wrap_glDisableClientState(GLenum array) {
    ++nCalls.clientStates;
    __real_glDisableClientState(array);
}
GLboolean __wrap_glIsEnabled(GLenum capability) {
    ++nCalls.queries;
    return __real_glIsEnabled(capability);
}
void __wrap_glGetIntegerv(GLenum name, GLint* values) {
    ++nCalls.queries;
    __real_glGetIntegerv(name, values);
}
// Counts each bind, even one of the texture already bound.
void __wrap_glBindTexture(GLenum target, GLuint texture) {
    ++nCalls.textureSwitches;
    __real_glBindTexture(target, texture);
}
void __wrap_glEnable(GLenum capability) {
    // Other capabilities pass uncounted: glEnable(GL_BLEND) leaves the tally as it was.
    if (capability == GL_TEXTURE_2D) ++nCalls.textureSwitches;
    __real_glEnable(capability);
}
void __wrap_glDisable(GLenum capability) {
    if (capability == GL_TEXTURE_2D) ++nCalls.textureSwitches;
    __real_glDisable(capability);
}
}
