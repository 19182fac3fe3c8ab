// ofCairoRecorder: the drawing seam's recorder (ofDrawingRecorder.h) that draws what is reported
// into a cairo context, for the SVG and PDF files of ofVectorRecording.h.
//
// Everything lands in page coordinates, one point a pixel unless a scale is given, the top-left
// corner the origin: the
// model coordinates a primitive reports go through GL's modelview as ofSetupScreen left it and
// the sketch's transforms changed it (its 2D part: a turn about the x or y axis is flattened),
// strokes keep their width in pixels whatever the scale, as GL's lines do. The look is the
// screen's: the colour, and its alpha only while blending is on (GL ignores alpha otherwise);
// add, multiply and screen blending as cairo's operators of the same name (subtract as
// difference, the nearest cairo has), which cairo writes as pictures where the file format has
// no such mode; a bitmap string exactly on the pixels GL lit, as one path of squares; TrueType
// text as the font's outlines at the layout's pen positions, through cairo's FreeType face
// (hinted rasterisation on screen, exact outlines in the file); images embedded with the
// current colour's tint, as GL modulates them, and their alpha only while blending is on.
//
// Hostile input is refused shape by shape: a point that is NaN or infinite, a transform that is
// singular (a scale of 0 draws nothing on screen either) or not finite, a picture of no size.
// cairo itself never sees such a value, so it never enters its error state and the file never
// holds "nan" or "inf". It asks graphics for the drawing state and GL's matrix only; the
// frame's size comes with each frameBegin (the page's until the first).
#pragma once

#include <cairo.h>

#include <map>
#include <string>

#include "ofDrawingRecorder.h"
#include "ofVectorOutput.h"  // OF_VECTOR_HAIRLINE_WIDTH

class ofCairoRecorder final : public ofDrawingRecorder {
public:
    // Draws into cr, a page of width x height pixels at scale points a pixel (the page is
    // width * scale by height * scale points). multipage: every frame after the first
    // starts a new page (cairo_show_page); otherwise a clear starts the picture again.
    // frameStarted: a frame is being drawn already, whose clear happened before recording began
    // (its background is painted now when the frame loop clears automatically).
    ofCairoRecorder(cairo_t* cr, int width, int height, double scale, bool multipage,
                    bool frameStarted);
    ~ofCairoRecorder() override;
    ofCairoRecorder(const ofCairoRecorder&) = delete;
    ofCairoRecorder& operator=(const ofCairoRecorder&) = delete;

    // Strokes from now on as hairlines (OF_VECTOR_HAIRLINE_WIDTH wide), or in the line width.
    void setHairlines(bool hairlines) { hairlines_ = hairlines; }
    // Frames that were drawn into the recording: its pages when multipage.
    int framesSeen() const { return frames_; }

    void frameBegin(int width, int height) override;
    void clear(const float rgba[4]) override;
    void fill(const ofRecordedPoint* points, const int* contourSizes, int contours,
              int windingRule) override;
    void stroke(const ofRecordedPoint* points, int count, bool closed) override;
    void triangles(const ofRecordedPoint* points, const float* rgba, int count) override;
    void bitmapText(const unsigned char* codes, size_t count, float windowX,
                    float windowY) override;
    void glyphs(const char* fontPath, int pixelSize, const ofRecordedGlyph* glyphs,
                size_t count) override;
    void image(const unsigned char* pixels, int width, int height, int channels, float x, float y,
               float w, float h) override;

private:
    bool startShape();
    void endShape();
    void useCurrentColour(bool alwaysAlpha);
    bool gradientsWithinReach(const ofRecordedPoint* points, int count) const;
    void flatTriangles(const ofRecordedPoint* points, const float* rgba, int count);
    cairo_font_face_t* fontFace(const std::string& path);

    cairo_t* cr_;
    cairo_matrix_t pixels_;  // page pixels to points: the scale
    int width_;              // the page, in pixels
    int height_;
    int frameWidth_;  // the size the frame is drawn at: what the modelview maps from
    int frameHeight_;
    bool multipage_;
    bool hairlines_ = false;
    int frames_ = 0;  // frames begun while recording (the one under way at the start included)
    std::map<std::string, cairo_font_face_t*> faces_;  // by font file, made at first use
};
