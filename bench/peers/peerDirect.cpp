// peer_direct: the peers' work (peerScene.h) as plain EGL and OpenGL 1.x calls, with no runtime
// in between: the GL calls the runtime makes for it, with the state set once where that is
// possible (blending for everything, texturing around a run of image draws).
//
//     peer_direct scene|image|text FRAMES
//
// The window is an EGL pbuffer on Mesa's surfaceless platform, as the runtime's headless window
// opens it; the text's glyphs are rasterised by FreeType into one alpha texture at start.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

#include "peerScene.h"

namespace {

// Sizes and offsets are in pixels, left and top relative to the pen on the baseline; s0 and s1 are
// atlas columns as fractions of its width. No t is kept because every glyph starts at atlas row 0.
struct Glyph {
    float advance, left, top, w, h, s0, s1;
};

// One row of the string's glyphs in an alpha texture; its quads are laid out per draw.
struct Font {
    GLuint texture = 0;
    int atlasW = 0, atlasH = 0;
    // Indexed by character code. Entries that loadFont does not fill stay zero, so such a
    // character draws no quad and does not move the pen.
    Glyph glyphs[128] = {};
};

// Needs a current GL context, since it ends by creating the texture. The process exits if FreeType
// or the font file cannot be opened.
Font loadFont() {
    Font font;
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, peer::kFont, 0, &face)) std::exit(1);
    FT_Set_Pixel_Sizes(face, 0, peer::kFontSize);
    std::vector<unsigned char> atlas;
    const int atlasW = 2048, atlasH = 64;
    atlas.assign(static_cast<size_t>(atlasW) * atlasH, 0);
    // The empty column here and the two between glyphs keep linear filtering at a glyph's edge
    // from picking up its neighbour's texels.
    int penX = 1;
    for (int c = 32; c < 127; ++c) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER)) continue;
        const FT_Bitmap& b = face->glyph->bitmap;
        // Copied row by row because FreeType's pitch, the bytes from one row to the next, can
        // differ from the bitmap's width.
        for (unsigned y = 0; y < b.rows; ++y)
            std::memcpy(&atlas[y * atlasW + penX], b.buffer + y * b.pitch, b.width);
        // FreeType gives the advance in 64ths of a pixel, so 640 becomes 10.
        font.glyphs[c] = {static_cast<float>(face->glyph->advance.x) / 64.0f,
                          static_cast<float>(face->glyph->bitmap_left),
                          static_cast<float>(face->glyph->bitmap_top),
                          static_cast<float>(b.width),
                          static_cast<float>(b.rows),
                          static_cast<float>(penX) / atlasW,
                          static_cast<float>(penX + static_cast<int>(b.width)) / atlasW};
        // A glyph 10 wide at penX 1 fills columns 1 to 10, has s0 = 1/2048 and s1 = 11/2048, and
        // puts the next glyph at column 13.
        penX += static_cast<int>(b.width) + 2;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    font.atlasW = atlasW;
    font.atlasH = atlasH;
    glGenTextures(1, &font.texture);
    glBindTexture(GL_TEXTURE_2D, font.texture);
    // Takes the one-byte texels as tightly packed whatever the atlas width; GL's default of 4 is
    // put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter expects mipmaps. With only level 0 loaded the texture would be
    // incomplete and the text would draw untextured.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // An alpha-only texture leaves the colour to glColor under GL's default modulate mode and
    // supplies just the coverage that blending uses.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, atlasW, atlasH, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 atlas.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    return font;
}

// The string's quads (x, y, s, t per corner) at baseline (x, y), then one draw.
void drawString(const Font& font, std::vector<float>& quads, float x, float y) {
    // Clearing keeps the capacity, so the caller's vector stops allocating once it has held the
    // longest string.
    quads.clear();
    for (const char* p = peer::kText; *p; ++p) {
        const Glyph& g = font.glyphs[static_cast<unsigned char>(*p)];
        // A space has an advance but no bitmap, so it only moves the pen.
        if (g.w > 0) {
            // y grows downwards, so the glyph's top is subtracted: baseline 20, top 10 and height
            // 13 give a quad from y = 10 to y = 23.
            const float l = x + g.left, t = y - g.top, r = l + g.w, b = t + g.h;
            const float t1 = g.h / static_cast<float>(font.atlasH);
            const float corners[16] = {l, t, g.s0, 0,  r, t, g.s1, 0,
                                       r, b, g.s1, t1, l, b, g.s0, t1};
            quads.insert(quads.end(), corners, corners + 16);
        }
        x += g.advance;
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Both pointers step through the same 16-byte corners, the second starting two floats in. GL
    // reads this client memory during glDrawArrays, so quads must stay unchanged until then.
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), quads.data());
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), quads.data() + 2);
    // Four floats make one corner: 17 glyphs give 272 floats, hence 68 vertices.
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(quads.size() / 4));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
}

// Leaves the new context current on the calling thread, which every later GL call relies on; it
// lives until the process ends.
void openPbuffer() {
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 24,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    const EGLint size[] = {EGL_WIDTH, peer::kWidth, EGL_HEIGHT, peer::kHeight, EGL_NONE};
    // The compatibility profile keeps what the drawing here uses and the core profile removed: the
    // matrix stack, client-side arrays and GL_QUADS.
    const EGLint profile[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    // The API is bound before the context is created because EGL defaults to OpenGL ES. The count
    // is tested as well, since eglChooseConfig succeeds even when nothing matches.
    if (!eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API) ||
        !eglChooseConfig(display, attributes, &config, 1, &count) || count != 1)
        std::exit(1);
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, profile);
    if (!eglMakeCurrent(display, surface, surface, context)) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    peer::Work work = peer::Work::Scene;
    int frames = 0;
    peer::parseArgs(argc, argv, work, frames);
    peer::sameAllocatorAsTheRuntime();
    openPbuffer();
    const peer::Scene scene = peer::makeScene();
    const Font font = loadFont();
    GLuint picture = 0;
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, peer::kImageSide, peer::kImageSide, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, scene.picture.data());
    glBindTexture(GL_TEXTURE_2D, 0);

    // The unit circle, accumulated in single precision as the runtime's table is.
    float unit[peer::kCirclePoints][2];
    peer::unitCircle(unit);
    float points[peer::kCirclePoints][2];
    std::vector<float> quads;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    peer::Timer timer;
    for (int frame = 0; frame < frames; ++frame) {
        glViewport(0, 0, peer::kWidth, peer::kHeight);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom and top are swapped so that one unit is a pixel and y = 0 is the window's upper
        // edge.
        glOrtho(0, peer::kWidth, peer::kHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnableClientState(GL_VERTEX_ARRAY);
        switch (work) {
            case peer::Work::Scene:
                for (const peer::Circle& c : scene.circles) {
                    glColor4ub(c.r, c.g, c.b, c.a);
                    for (int i = 0; i < peer::kCirclePoints; ++i) {
                        // Radius 10 around (100, 50) takes the unit point (1, 0) to (110, 50). The
                        // array can be overwritten for the next circle because glDrawArrays has
                        // already read it.
                        points[i][0] = c.radius * unit[i][0] + c.x;
                        points[i][1] = c.radius * unit[i][1] + c.y;
                    }
                    glVertexPointer(2, GL_FLOAT, 0, points);
                    glDrawArrays(GL_TRIANGLE_FAN, 0, peer::kCirclePoints);
                }
                // Depth testing is not enabled here, so draw order decides: rectangles cover
                // circles, and the text goes over both.
                for (const peer::Rect& r : scene.rects) {
                    glColor4ub(r.r, r.g, r.b, 255);
                    const float corners[8] = {r.x,       r.y,       r.x + r.w, r.y,
                                              r.x + r.w, r.y + r.h, r.x,       r.y + r.h};
                    glVertexPointer(2, GL_FLOAT, 0, corners);
                    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
                }
                glColor4ub(0, 0, 0, 255);
                drawString(font, quads, scene.sceneText.x, scene.sceneText.y);
                break;
            // The braces confine side to this case; otherwise the jump to the next label would
            // skip its initialisation, which C++ rejects.
            case peer::Work::Image: {
                // White leaves the picture's texels unchanged when they are multiplied by the
                // current colour.
                glColor4ub(255, 255, 255, 255);
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, picture);
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                const float side = peer::kImageSide;
                for (const peer::Place& p : scene.images) {
                    const float quad[16] = {
                        p.x,        p.y,        0, 0, p.x + side, p.y,        1, 0,
                        p.x + side, p.y + side, 1, 1, p.x,        p.y + side, 0, 1};
                    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), quad);
                    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), quad + 2);
                    glDrawArrays(GL_QUADS, 0, 4);
                }
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                glDisable(GL_TEXTURE_2D);
                break;
            }
            case peer::Work::Text:
                glColor4ub(0, 0, 0, 255);
                for (const peer::Place& p : scene.texts) drawString(font, quads, p.x, p.y);
                break;
        }
        glFlush();  // as the runtime's headless window hands over each frame
    }
    // glFlush only submits the work; this waits until all of it has been carried out before the
    // time is reported.
    glFinish();
    timer.report(frames);
}
