// GL 3.0 framebuffer objects, through the entry points Mesa's libGL exports.
#define GL_GLEXT_PROTOTYPES 1
#include "ofFbo.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

#include "ofFboStack.h"
#include "ofGraphics.h"
#include "ofShapes.h"
#include "ofSurface.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

// What begin() found and end() puts back.
struct Begun {
    // Not owned, and compared by address. Since clear() ends a begun framebuffer and the
    // destructor calls clear(), an entry does not outlive its object.
    const ofFbo* fbo;
    GLint drawFramebuffer;
    GLint readFramebuffer;
    GLint viewport[4];
    // Saved because putting the matrices back has to switch the mode itself.
    GLint matrixMode;
    GLfloat projection[16];
    GLfloat modelview[16];
    ofSurfaceState surface;  // what was being drawn on before begin
};

// One stack shared by every ofFbo. Entries 0..depth - 1 are live, and a framebuffer appears there
// at most once because begin() ignores a repeat.
struct FboState {
    Begun begun[OF_FBO_MAX_NESTING];  // the innermost at depth - 1
    int depth = 0;
    // begin() calls ignored and not yet matched by an end(), over all framebuffers.
    int ignoredOpen = 0;
    // Bumped when the frame loop forgets ignored begins: a framebuffer's own count is stale
    // once its epoch differs.
    unsigned int epoch = 1;
    // A nesting problem was said since the stack was last empty: said once, not per call.
    bool bWarnedNesting = false;
};
FboState fbos;

// A colour format allocate() accepts; the name serves its error message.
struct Format {
    int internalFormat;
    int channels;
    const char* name;
};
constexpr Format kFormats[] = {
    {GL_RGBA8, 4, "GL_RGBA8"},
    {GL_RGB8, 3, "GL_RGB8"},
    {GL_RGBA16F, 4, "GL_RGBA16F"},
    {GL_RGBA32F, 4, "GL_RGBA32F"},
};

const Format* formatOf(int internalFormat) {
    for (const Format& format : kFormats)
        if (format.internalFormat == internalFormat) return &format;
    return nullptr;
}

// The value starts at 0, so a query GL rejects yields 0 rather than garbage.
int getInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

int stackIndexOf(const ofFbo* fbo) {
    for (int i = 0; i < fbos.depth; ++i)
        if (fbos.begun[i].fbo == fbo) return i;
    return -1;
}

// Reads every pending GL error; whether one of them says GL could not hold the storage.
bool glRefusedStorage() {
    bool refused = false;
    // One call returns one error. The bound keeps this from spinning where glGetError never comes
    // back clean, as can happen without a usable context.
    for (int i = 0; i < 8; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        // Any error counts, whatever its code, so allocate() empties the queue before making its
        // own calls.
        refused = true;
    }
    return refused;
}

// Ends the innermost framebuffer: resolves its samples, puts back what its begin() found.
void popFramebuffer(GLuint framebuffer, GLuint resolved, int width, int height) {
    // The entry is popped first but stays readable: the array is fixed and nothing here pushes
    // onto it.
    const Begun& begun = fbos.begun[--fbos.depth];
    // Only a multisampled framebuffer has a second one to resolve into; otherwise the drawing went
    // straight into the texture.
    if (resolved) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        // The scissor test would clip the blit.
        const bool scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        if (scissor) glDisable(GL_SCISSOR_TEST);
        // The two rectangles match in size, as GL requires when resolving samples. Only colour is
        // copied; depth stays behind in the multisampled buffer.
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        if (scissor) glEnable(GL_SCISSOR_TEST);
    }
    // Comes after the blit, which rebinds both targets.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(begun.drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(begun.readFramebuffer));
    glViewport(begun.viewport[0], begun.viewport[1], begun.viewport[2], begun.viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(begun.projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(begun.modelview);
    // Goes last, because each glLoadMatrixf above loads whichever matrix the mode selects.
    glMatrixMode(static_cast<GLenum>(begun.matrixMode));
    ofSetSurfaceState(begun.surface);
    if (fbos.depth == 0) fbos.bWarnedNesting = false;
}

}  // namespace

// ---- What the rest of the runtime asks ------------------------------------------------------

void ofEndFramebuffersLeftOpen() {
    if (fbos.depth == 0 && fbos.ignoredOpen == 0) return;
    // Counted before the loop, as end() lowers both numbers. One framebuffer begun once and then
    // twice more while open logs 3, and takes three end() calls: two use up its ignored begins,
    // the third pops it.
    ofLog(OF_WARNING, "ofFbo: %d framebuffer begin() calls had no end() by the end of draw; ended",
          fbos.depth + fbos.ignoredOpen);
    while (fbos.depth > 0) const_cast<ofFbo*>(fbos.begun[fbos.depth - 1].fbo)->end();
    // What remains belongs to framebuffers that are not on the stack, such as those without
    // storage.
    fbos.ignoredOpen = 0;
    // Makes every framebuffer's own ignored count stale at once, without having to visit them.
    ++fbos.epoch;
    fbos.bWarnedNesting = false;
}

// ---- Storage --------------------------------------------------------------------------------

ofFbo::~ofFbo() {
    if (stackIndexOf(this) >= 0)
        ofLog(OF_WARNING, "ofFbo: a framebuffer was destroyed while begun; it is ended first");
    // Runs before the subtraction below, because ending this framebuffer may use up some of its
    // ignored begins and lower the shared total itself. A count from an older epoch is no longer
    // in that total.
    clear();
    if (ignoredEpoch == fbos.epoch) fbos.ignoredOpen -= ignoredBegins;
}

int ofFbo::getMaxSize() {
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // A side must fit the texture, the renderbuffers and the viewport, so the smallest limit wins.
    return std::min(
        {ofTexture::getMaxSize(), getInt(GL_MAX_RENDERBUFFER_SIZE), viewport[0], viewport[1]});
}

// Old storage goes first, so a failed call leaves the framebuffer empty rather than as it was; if
// it was begun, it is ended too. With numSamples 0 drawing goes straight into the texture. Above 0
// it goes into a multisampled renderbuffer, and end() resolves that into the texture.
bool ofFbo::allocate(int w, int h, int format, int numSamples, bool withDepth) {
    clear();
    const Format* layout = formatOf(format);
    const int largest = getMaxSize();
    const int maxSamples = getInt(GL_MAX_SAMPLES);
    if (w <= 0 || h <= 0 || w > largest || h > largest) {
        ofLog(OF_ERROR, "ofFbo: cannot allocate %d x %d: each side must be 1..%d", w, h, largest);
        return false;
    }
    if (!layout) {
        ofLog(OF_ERROR,
              "ofFbo: cannot allocate format 0x%X: GL_RGBA8, GL_RGB8, GL_RGBA16F or GL_RGBA32F",
              static_cast<unsigned>(format));
        return false;
    }
    if (numSamples < 0 || numSamples > maxSamples) {
        ofLog(OF_ERROR, "ofFbo: cannot allocate %d samples a pixel: 0..%d", numSamples, maxSamples);
        return false;
    }
    glRefusedStorage();  // errors left by earlier calls are not this allocation's

    // Binding GL_FRAMEBUFFER below sets both the draw and the read target, so each is saved.
    const GLint drawWas = getInt(GL_DRAW_FRAMEBUFFER_BINDING);
    const GLint readWas = getInt(GL_READ_FRAMEBUFFER_BINDING);
    const GLint renderbufferWas = getInt(GL_RENDERBUFFER_BINDING);
    // Needed with multisampling too: the texture is then what the samples resolve into.
    texture.allocateAs(w, h, layout->channels, format);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (numSamples > 0) {
        glGenRenderbuffers(1, &colourBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, numSamples, static_cast<GLenum>(format),
                                         w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  colourBuffer);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               texture.getTextureId(), 0);
    }
    if (withDepth) {
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        // Takes the same sample count as the colour buffer, since GL calls a framebuffer
        // incomplete when its attachments differ. A count of 0 gives ordinary storage.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, numSamples, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  depthBuffer);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (numSamples > 0 && status == GL_FRAMEBUFFER_COMPLETE) {
        glGenFramebuffers(1, &resolved);
        glBindFramebuffer(GL_FRAMEBUFFER, resolved);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               texture.getTextureId(), 0);
        // Replaces the first status, which was complete, so the one test below covers both
        // framebuffers.
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // Back to the drawing framebuffer, which the first clear below is meant for.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    // The error check stands first so that it always runs and empties the queue, even when the
    // status alone would refuse.
    const bool refused = glRefusedStorage() || status != GL_FRAMEBUFFER_COMPLETE;
    if (!refused) {
        // New storage holds whatever the driver left there: start transparent.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT);
        // glClear obeys the scissor box and the write masks, so all are opened here; glPopAttrib
        // brings the caller's settings back.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (resolved) {
            glBindFramebuffer(GL_FRAMEBUFFER, resolved);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glPopAttrib();
    }
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbufferWas));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawWas));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readWas));
    if (refused) {
        ofLog(OF_ERROR,
              "ofFbo: GL refused %d x %d %s with %d samples (status 0x%X); it draws "
              "nothing",
              w, h, layout->name, numSamples, static_cast<unsigned>(status));
        // Deletes whatever was created before the refusal; the errors still pending are then
        // dropped so that later checks do not see them.
        clear();
        glRefusedStorage();
        return false;
    }
    // Recorded only on success; until here they hold the zeros clear() wrote.
    width = w;
    height = h;
    internalFormat = format;
    samples = numSamples;
    return true;
}

void ofFbo::clear() {
    // Ends it, and everything begun after it, so no binding is left naming a deleted object.
    const int index = stackIndexOf(this);
    // With A, B and C begun in that order, clearing B (index 1) ends C, then B, and leaves A
    // current.
    if (index >= 0)
        while (fbos.depth > index) const_cast<ofFbo*>(fbos.begun[fbos.depth - 1].fbo)->end();
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (resolved) glDeleteFramebuffers(1, &resolved);
    if (colourBuffer) glDeleteRenderbuffers(1, &colourBuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    // A framebuffer id of 0 is how begin(), draw() and readPixels() recognise missing storage, and
    // it makes a second clear() harmless.
    framebuffer = resolved = colourBuffer = depthBuffer = 0;
    texture.clear();
    width = height = internalFormat = samples = 0;
}

// ---- Drawing into it ------------------------------------------------------------------------

void ofFbo::ignoreBegin() {
    // A count from before the last reset no longer matches the shared total, so it restarts at 0.
    if (ignoredEpoch != fbos.epoch) {
        ignoredEpoch = fbos.epoch;
        ignoredBegins = 0;
    }
    ++ignoredBegins;
    ++fbos.ignoredOpen;
}

void ofFbo::begin() {
    if (!framebuffer) {
        if (!bWarnedUnallocated)
            ofLog(OF_WARNING, "ofFbo: begin() on a framebuffer without storage is ignored");
        bWarnedUnallocated = true;
        // Counted so that the matching end() is swallowed quietly instead of being reported as
        // misplaced.
        ignoreBegin();
        return;
    }
    if (fbos.depth >= OF_FBO_MAX_NESTING || stackIndexOf(this) >= 0) {
        if (!fbos.bWarnedNesting)
            ofLog(OF_WARNING,
                  fbos.depth >= OF_FBO_MAX_NESTING
                      ? "ofFbo: begin() beyond %d framebuffers begun at once is ignored"
                      : "ofFbo: begin() on a framebuffer already begun is ignored (%d at most)",
                  OF_FBO_MAX_NESTING);
        fbos.bWarnedNesting = true;
        ignoreBegin();
        return;
    }
    // Everything is read before the bindings, viewport and matrices change below; end() relies on
    // this entry to restore them.
    Begun& begun = fbos.begun[fbos.depth++];
    begun.fbo = this;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &begun.drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &begun.readFramebuffer);
    glGetIntegerv(GL_VIEWPORT, begun.viewport);
    glGetIntegerv(GL_MATRIX_MODE, &begun.matrixMode);
    glGetFloatv(GL_PROJECTION_MATRIX, begun.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, begun.modelview);
    begun.surface = ofGetSurfaceState();

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // A multisampled buffer cannot be read: reads meanwhile see what the last end() resolved.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved ? resolved : framebuffer);
    glViewport(0, 0, width, height);
    ofSurfaceState own;
    own.width = own.drawableWidth = width;
    own.height = own.drawableHeight = height;
    own.drawing = true;  // a framebuffer's pixels are defined outside the window's draw too
    own.framebuffer = true;
    // Must precede ofSetupScreen(), which builds its matrices from the surface's size.
    ofSetSurfaceState(own);
    ofSetupScreen();
}

void ofFbo::end() {
    // Ignored begins are matched first, as the inner pair of a nest. After begin, begin, end, end
    // on one framebuffer, the first end() only lowers the counts and the second pops it.
    if (ignoredEpoch == fbos.epoch && ignoredBegins > 0) {
        --ignoredBegins;
        --fbos.ignoredOpen;
        return;
    }
    // Only the innermost may be popped; ending an outer one would restore state out of order.
    if (fbos.depth > 0 && fbos.begun[fbos.depth - 1].fbo == this) {
        popFramebuffer(framebuffer, resolved, width, height);
        return;
    }
    // Said once for each framebuffer: a misplaced end() in draw would say it every frame.
    if (!bWarnedEnd)
        ofLog(OF_WARNING, stackIndexOf(this) >= 0
                              ? "ofFbo: end() of a framebuffer that is not the current one is "
                                "ignored: end the one begun last first"
                              : "ofFbo: end() without begin() is ignored");
    bWarnedEnd = true;
}

bool ofFbo::isCurrent() const { return fbos.depth > 0 && fbos.begun[fbos.depth - 1].fbo == this; }

// ---- Using what it holds --------------------------------------------------------------------

void ofFbo::draw(float x, float y) const {
    draw(x, y, static_cast<float>(width), static_cast<float>(height));
}

void ofFbo::draw(float x, float y, float w, float h) const {
    // A non-finite corner would leave the quad's vertices undefined: nothing is drawn.
    if (!framebuffer || !std::isfinite(x + y + w + h)) return;
    if (currentStyle.rectMode == OF_RECTMODE_CENTER) {
        // In centre mode x and y name the middle: x = 100 with w = 40 puts the left edge at 80.
        x -= w / 2.0f;
        y -= h / 2.0f;
    }
    // The texture's rows go bottom first: t runs from 1 at the top edge to 0 at the bottom.
    const float quad[16] = {x, y, 0, 1, x + w, y, 1, 1, x + w, y + h, 1, 0, x, y + h, 0, 0};
    // With multisampling the texture shows what the last end() resolved, not drawing still in
    // progress.
    texture.drawQuads(quad, 1);
}

// The caller provides width * height * channels bytes. False means nothing was written.
bool ofFbo::readPixels(unsigned char* into, int channels) const {
    if (!framebuffer || !into || (channels != 3 && channels != 4)) return false;
    const GLint readWas = getInt(GL_READ_FRAMEBUFFER_BINDING);
    // glReadPixels cannot read a multisampled framebuffer, so the resolved one stands in for it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved ? resolved : framebuffer);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Rows must be tightly packed for the flip below. At 5 pixels of 3 channels a row is 15 bytes,
    // which GL's default alignment of 4 would pad to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, width, height, channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, into);
    glPopClientAttrib();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readWas));
    // GL delivers the bottom row first; callers get rows top first.
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
    // Swaps rows in pairs from the outside in. With a height of 5, rows 0 and 4 change places,
    // then 1 and 3, and row 2 stays.
    for (int r = 0; r < height / 2; ++r)
        std::swap_ranges(into + r * row, into + (r + 1) * row, into + (height - 1 - r) * row);
    return true;
}
