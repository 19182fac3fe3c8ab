// ofDrawingRecorder: what the drawing calls hand to a recording of the drawing (an SVG or PDF
// file, vector/ofVectorRecording.h) while one is running, besides drawing it to GL.
//
// Graphics never calls up: the layer that records installs a recorder here, and each primitive
// reports to whatever is installed, after the checks that decide whether it draws at all:
//
//     if (ofDrawingRecorder* recorder = ofActiveDrawingRecorder()) recorder->fill(...);
//
// With nothing installed that is one load and one branch, so the screen path costs what it did.
// A primitive reports only its geometry, in the model coordinates it was given (window pixels,
// y down, before the modelview's transforms); the recorder reads the rest as GL has it: the
// colour, fill, line width, blending and winding rule from currentStyle, the transform from
// GL's modelview matrix. A shape that draws nothing on screen (a NaN or infinite coordinate,
// fewer than three vertices filled) reports nothing either.
//
// How a primitive reports, so that a new one can be hooked the same way:
//   - a filled region (rect, circle, ellipse, triangle, polygon, rounded rect, a closed path
//     with holes): fill(), once for the whole shape, every contour in it, and the winding rule
//     that decides its inside (OF_POLY_WINDING_ODD or _NONZERO; a shape filled by another rule
//     reports the triangles it was cut into, as contours of three, with _ODD). Curves report
//     the points they were flattened to, as drawn.
//   - an outline or a line (ofNoFill outlines, ofLine, a polyline, a curve, an arc): stroke(),
//     once for each connected run, closed or open, so consecutive segments of one shape become
//     one path (what a pen plotter follows without lifting).
//   - a mesh: triangles(), three points a triangle, with a colour a vertex (or none: the
//     current colour).
//   - text: bitmapText() for the 8x13 font, one call per line at the raster position GL
//     placed it; glyphs() for a TrueType font, its glyphs where the layout put them.
//   - a picture: image(), from the image layer's draw, with its pixels.
//   - the frame loop's clears and ofBackground / ofClear: clear(), with the colour.
// The frame loop's start of a frame reaches frameBegin() (ofSetSurfaceDrawing(true)), with the
// size the frame is drawn at.
//
// Drawing into a framebuffer (ofFbo) is not part of the window's picture: while one is begun
// the seam holds no recorder (ofSetSurfaceState suspends it), so nothing is reported. The
// recorder asks graphics for nothing but the drawing state and GL's matrix; what it needs of
// the surface comes with the calls. Call on the GL thread.
#pragma once

#include <cstddef>

struct ofRecordedPoint {
    float x;
    float y;
};

// One glyph of a TrueType string: its index in the font's face and its pen position on the
// baseline, in model coordinates.
struct ofRecordedGlyph {
    unsigned long index;
    float x;
    float y;
};

class ofDrawingRecorder {
public:
    virtual ~ofDrawingRecorder() = default;

    // A frame starts (before its clear), drawn at width x height (the size ofSetupScreen maps
    // the model coordinates from, which the bitmap text's window rows count from).
    virtual void frameBegin(int width, int height) = 0;
    // What is drawn on is cleared to rgba (0..1, clamped by the recorder).
    virtual void clear(const float rgba[4]) = 0;
    // A filled shape: contours contours, the i-th contourSizes[i] points long, one after another
    // in points. windingRule is an OF_POLY_WINDING_* value.
    virtual void fill(const ofRecordedPoint* points, const int* contourSizes, int contours,
                      int windingRule) = 0;
    // An outline through count points, back to the first when closed.
    virtual void stroke(const ofRecordedPoint* points, int count, bool closed) = 0;
    // count / 3 triangles; rgba is 4 floats (0..1) a point, or null for the current colour.
    virtual void triangles(const ofRecordedPoint* points, const float* rgba, int count) = 0;
    // One line of the bitmap font: the codes, count of them, from the raster position GL computed
    // for it (window coordinates, from the bottom-left corner), each glyph 8 pixels on.
    virtual void bitmapText(const unsigned char* codes, size_t count, float windowX,
                            float windowY) = 0;
    // A TrueType string: the font file and its pixel size (the em square), and its glyphs.
    virtual void glyphs(const char* fontPath, int pixelSize, const ofRecordedGlyph* glyphs,
                        size_t count) = 0;
    // A picture width x height, channels 1, 3 or 4 (not premultiplied), rows top first, packed,
    // drawn into the rectangle (x, y, w, h) of model coordinates.
    virtual void image(const unsigned char* pixels, int width, int height, int channels, float x,
                       float y, float w, float h) = 0;
};

// The recorder installed, or null when nothing records. Inline, so that a primitive's check
// is a load and a branch.
namespace ofDrawingRecorderSeam {
// The recorder installed, but null while it is suspended; set through the two calls below only.
extern ofDrawingRecorder* active;
}  // namespace ofDrawingRecorderSeam
inline ofDrawingRecorder* ofActiveDrawingRecorder() { return ofDrawingRecorderSeam::active; }
// Installs recorder (null: none); the caller keeps it alive while it is installed.
void ofSetDrawingRecorder(ofDrawingRecorder* recorder);
// While suspended (a framebuffer is drawn into) no recorder is active; the one installed is
// active again when the suspension ends.
void ofSuspendDrawingRecorder(bool suspended);
