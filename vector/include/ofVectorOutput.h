// ofVectorOutput: the drawing saved as SVG or PDF, for print and pen plotters, beside the screen.
//
// Between a begin and its end every drawing call also goes into the file, in the same
// coordinates: one point a pixel (unless ofSetVectorScale says otherwise), the top-left corner
// the origin, a page the sketch's size.
// Background and clears, circles, ellipses, rectangles, lines, triangles, polygons by either
// winding rule (self-crossing ones with their holes), colour with alpha, fill and no fill, line
// width, the transforms and the style stack, bitmap text (as the squares of its 8x13 glyphs),
// TrueType text (its outlines, through cairo's FreeType face) and images (embedded) are
// recorded; the screen draws as usual meanwhile. Drawing into a framebuffer is not recorded.
//
//     void draw() {
//         if (saving) ofBeginSaveScreenAsPDF("poster.pdf");
//         ...                         // the frame, drawn as ever
//         if (saving) ofEndSaveScreenAsPDF(), saving = false;
//     }
//
// For plotters: after ofNoFill nothing is filled in the file; consecutive segments of one shape
// (an outline, a polygon's line strip) are one path element; ofSetVectorHairlines(true) writes
// every stroke OF_VECTOR_HAIRLINE_WIDTH (0.1) points wide whatever the line width and scale.
//
// A begin in one frame and the end in a later one: a multipage PDF has a page for each frame
// drawn in between (the first the frame under way at the begin, if any); an SVG or a single-page
// PDF holds the picture since the last clear, which with automatic background is the last
// frame's. Begun within draw, the picture starts with the background the frame was cleared to.
//
// The file is written when the recording ends, through a temporary file renamed into place
// (ofAtomicFile.h): a file that cannot be written leaves nothing half-written under its name.
// Misuse is one OF_WARNING line each and changes nothing: a begin while recording (the first
// recording goes on), an end without a begin or of the other format, a path that cannot be
// written (at the begin when the folder is missing or unwritable; at the end if a write failed).
// A sketch that exits while recording has its file finished by the exit sequence, after its
// exit() and the exit event; one in which no frame was drawn yet is dropped. Headless, OF_SVG
// and OF_PDF record a render's frames (ofRunOptions). Call on the GL thread.
#pragma once

#include <string>

// Starts recording into an SVG file at path (relative paths in the data folder).
void ofBeginSaveScreenAsSVG(const std::string& path);
// Writes the SVG file begun by ofBeginSaveScreenAsSVG.
void ofEndSaveScreenAsSVG();

// Starts recording into a PDF file at path: one page, or with multipage one page a frame.
void ofBeginSaveScreenAsPDF(const std::string& path, bool multipage = false);
// Writes the PDF file begun by ofBeginSaveScreenAsPDF.
void ofEndSaveScreenAsPDF();

// Whether a recording (begun by a sketch, or a render's OF_SVG / OF_PDF) is running.
bool ofIsSavingScreenAsVector();

// The scale of the recordings begun from now on, in points a pixel: 1 (the default) makes a
// 640x480 sketch a 640 by 480 point page, 0.5 a 320 by 240 one; everything scales with it, line
// widths included. Outside OF_VECTOR_MIN_SCALE..OF_VECTOR_MAX_SCALE, or NaN: one OF_WARNING and
// the scale is unchanged. Kept for the process.
constexpr double OF_VECTOR_MIN_SCALE = 0.01;
constexpr double OF_VECTOR_MAX_SCALE = 100.0;
void ofSetVectorScale(float pointsPerPixel);

// How wide a hairline is written, in points.
constexpr double OF_VECTOR_HAIRLINE_WIDTH = 0.1;

// Every stroke recorded from now on as a hairline (true) or in the line width (false, the
// default). Kept for the process, across recordings.
void ofSetVectorHairlines(bool hairlines);
