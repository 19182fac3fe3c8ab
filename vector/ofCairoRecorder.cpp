#include "ofCairoRecorder.h"

#include <GL/gl.h>
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ofBitmapFont.h"
#include "ofDrawingStyle.h"
#include "ofGraphics.h"
#include "ofShapes.h"

// ---- State ----------------------------------------------------------------------------------
// The recorder's state is its members (ofCairoRecorder.h): the context, the page, the frames
// seen and the font faces; what it draws with is read from the drawing state at each call.

namespace {

constexpr int kGlyphRows = 14;     // the 8x13 font's records: 14 rows, bottom row first
constexpr int kRowsBelowBase = 3;  // rows under the raster position
constexpr int kGlyphAdvance = 8;

bool finitePoints(const ofRecordedPoint* points, int count) {
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
    return true;
}

double unit(float component255) {
    const double v = component255 / 255.0;
    return v >= 1.0 ? 1.0 : (v > 0.0 ? v : 0.0);  // NaN becomes 0
}

// The page transform GL's modelview stands for. ofSetupScreen's matrix takes model (x, y) to
// eye (x - w/2, h/2 - y); what the sketch multiplied on since is read back from GL, and the
// page point is the eye point moved back: x + w/2 and h/2 - y.
bool modelToPage(cairo_matrix_t& matrix, int frameWidth, int frameHeight) {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const double halfW = 0.5 * frameWidth;
    const double halfH = 0.5 * frameHeight;
    cairo_matrix_init(&matrix, m[0], -m[1], m[4], -m[5], m[12] + halfW, halfH - m[13]);
    const double det = matrix.xx * matrix.yy - matrix.xy * matrix.yx;
    return std::isfinite(det) && det != 0.0 && std::isfinite(matrix.x0) && std::isfinite(matrix.y0);
}

cairo_operator_t blendOperator() {
    if (!currentStyle.bBlending) return CAIRO_OPERATOR_OVER;
    switch (currentStyle.blendMode) {
        case OF_BLENDMODE_ADD:
            return CAIRO_OPERATOR_ADD;
        case OF_BLENDMODE_MULTIPLY:
            return CAIRO_OPERATOR_MULTIPLY;
        case OF_BLENDMODE_SCREEN:
            return CAIRO_OPERATOR_SCREEN;
        case OF_BLENDMODE_SUBTRACT:
            return CAIRO_OPERATOR_DIFFERENCE;
        default:
            return CAIRO_OPERATOR_OVER;
    }
}

void addContour(cairo_t* cr, const ofRecordedPoint* points, int count, bool closed) {
    cairo_move_to(cr, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
    if (closed) cairo_close_path(cr);
}

// One picture's pixels as cairo keeps them: premultiplied ARGB in native-endian words, tinted
// by the colour as GL's texture environment modulates them; opaque while blending is off, as
// GL then writes the colour and ignores its alpha.
cairo_surface_t* tintedPicture(const unsigned char* pixels, int width, int height, int channels) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) return picture;
    const ofColor& tint = currentStyle.color;
    const double tr = unit(tint.r), tg = unit(tint.g), tb = unit(tint.b);
    const double ta = currentStyle.bBlending ? unit(tint.a) : 1.0;
    unsigned char* rows = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * stride);
        const unsigned char* p = pixels + static_cast<size_t>(y) * width * channels;
        for (int x = 0; x < width; ++x, p += channels) {
            const double grey = p[0];
            const double r = channels >= 3 ? p[0] : grey, g = channels >= 3 ? p[1] : grey;
            const double b = channels >= 3 ? p[2] : grey;
            const double a = (channels == 4 && currentStyle.bBlending ? p[3] / 255.0 : 1.0) * ta;
            const auto premultiplied = [a](double v, double t) {
                return static_cast<uint32_t>(std::lround(v * t * a));
            };
            row[x] = static_cast<uint32_t>(std::lround(a * 255.0)) << 24 |
                     premultiplied(r, tr) << 16 | premultiplied(g, tg) << 8 | premultiplied(b, tb);
        }
    }
    cairo_surface_mark_dirty(picture);
    return picture;
}

// A FreeType face cairo may use as it likes: opened here, for cairo alone (the font's own face
// keeps the pixel size it draws with), and closed when cairo lets go of its font face.
const cairo_user_data_key_t kFaceKey{};

void closeFace(void* data) {
    auto* face = static_cast<FT_Face>(data);
    FT_Library library = face->glyph->library;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace

// ---- Pages ----------------------------------------------------------------------------------

ofCairoRecorder::ofCairoRecorder(cairo_t* cr, int width, int height, double scale, bool multipage,
                                 bool frameStarted)
    : cr_(cr),
      width_(width),
      height_(height),
      frameWidth_(width),
      frameHeight_(height),
      multipage_(multipage) {
    cairo_matrix_init_scale(&pixels_, scale, scale);
    if (!frameStarted) return;
    frames_ = 1;
    if (bBakgroundAuto) clear(bgColor);
}

ofCairoRecorder::~ofCairoRecorder() {
    for (auto& [path, face] : faces_)
        if (face) cairo_font_face_destroy(face);
}

void ofCairoRecorder::frameBegin(int width, int height) {
    frameWidth_ = width;
    frameHeight_ = height;
    if (frames_ > 0 && multipage_) cairo_show_page(cr_);
    ++frames_;
}

void ofCairoRecorder::clear(const float rgba[4]) {
    // A clear of the whole page with nothing clipped: cairo drops what was recorded before it,
    // so a picture begun in one frame and ended in another holds the last frame's drawing only.
    cairo_save(cr_);
    cairo_set_matrix(cr_, &pixels_);
    cairo_reset_clip(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    const double a = unit(rgba[3] * 255.0f);
    if (a > 0.0) {
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(cr_, unit(rgba[0] * 255.0f), unit(rgba[1] * 255.0f),
                              unit(rgba[2] * 255.0f), a);
        cairo_rectangle(cr_, 0, 0, width_, height_);
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
}

// ---- Shapes ---------------------------------------------------------------------------------

// Sets the page transform for a shape about to be built; false (nothing to record) under a
// transform that draws nothing.
bool ofCairoRecorder::startShape() {
    cairo_matrix_t matrix;
    if (!modelToPage(matrix, frameWidth_, frameHeight_)) return false;
    cairo_matrix_multiply(&matrix, &matrix, &pixels_);  // the model's pixels, then the scale
    cairo_save(cr_);
    cairo_set_matrix(cr_, &matrix);
    cairo_new_path(cr_);
    return true;
}

void ofCairoRecorder::endShape() { cairo_restore(cr_); }

void ofCairoRecorder::useCurrentColour(bool alwaysAlpha) {
    const ofColor& c = currentStyle.color;
    const double a = currentStyle.bBlending || alwaysAlpha ? unit(c.a) : 1.0;
    cairo_set_source_rgba(cr_, unit(c.r), unit(c.g), unit(c.b), a);
    cairo_set_operator(cr_, blendOperator());
}

void ofCairoRecorder::fill(const ofRecordedPoint* points, const int* contourSizes, int contours,
                           int windingRule) {
    int total = 0;
    for (int i = 0; i < contours; ++i) {
        if (contourSizes[i] < 0) return;
        total += contourSizes[i];
    }
    if (total < 3 || !finitePoints(points, total) || !startShape()) return;
    for (int i = 0, first = 0; i < contours; first += contourSizes[i++])
        if (contourSizes[i] > 0) addContour(cr_, points + first, contourSizes[i], true);
    cairo_set_fill_rule(cr_, windingRule == OF_POLY_WINDING_ODD ? CAIRO_FILL_RULE_EVEN_ODD
                                                                : CAIRO_FILL_RULE_WINDING);
    useCurrentColour(false);
    cairo_fill(cr_);
    endShape();
}

void ofCairoRecorder::stroke(const ofRecordedPoint* points, int count, bool closed) {
    if (count < 2 || !finitePoints(points, count) || !startShape()) return;
    addContour(cr_, points, count, closed);
    // GL's lines are as wide in pixels under any transform: the width applies in page pixels,
    // and a hairline's in points, whatever the scale.
    if (hairlines_) {
        cairo_identity_matrix(cr_);
        cairo_set_line_width(cr_, OF_VECTOR_HAIRLINE_WIDTH);
    } else {
        cairo_set_matrix(cr_, &pixels_);
        cairo_set_line_width(cr_, currentStyle.lineWidth);
    }
    useCurrentColour(false);
    cairo_stroke(cr_);
    endShape();
}

// cairo shades a mesh patch by subdividing it in page space, so that a patch reaching far off
// the page (a vertex at 1e7, or a huge scale) takes minutes to write. Gradients are kept for
// triangles within a few pages of the page; farther ones are written flat.
bool ofCairoRecorder::gradientsWithinReach(const ofRecordedPoint* points, int count) const {
    const double reach = 4.0 * std::max(width_, height_) + 1024.0;
    for (int i = 0; i < count; ++i) {
        double x = points[i].x, y = points[i].y;
        cairo_user_to_device(cr_, &x, &y);
        if (!(std::fabs(x) <= reach && std::fabs(y) <= reach)) return false;
    }
    return true;
}

// Each triangle filled with the mean of its corners' colours.
void ofCairoRecorder::flatTriangles(const ofRecordedPoint* points, const float* rgba, int count) {
    cairo_set_operator(cr_, blendOperator());
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    for (int i = 0; i < count; i += 3) {
        float mean[4] = {0, 0, 0, 0};
        for (int corner = 0; corner < 3; ++corner)
            for (int k = 0; k < 4; ++k) mean[k] += rgba[4 * (i + corner) + k] / 3.0f;
        const double a = currentStyle.bBlending ? unit(mean[3] * 255.0f) : 1.0;
        cairo_set_source_rgba(cr_, unit(mean[0] * 255.0f), unit(mean[1] * 255.0f),
                              unit(mean[2] * 255.0f), a);
        addContour(cr_, points + i, 3, true);
        cairo_fill(cr_);
    }
    endShape();
}

void ofCairoRecorder::triangles(const ofRecordedPoint* points, const float* rgba, int count) {
    count -= count % 3;
    if (count < 3 || !finitePoints(points, count) || !startShape()) return;
    if (!rgba) {
        for (int i = 0; i < count; i += 3) addContour(cr_, points + i, 3, true);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        useCurrentColour(false);
        cairo_fill(cr_);
        endShape();
        return;
    }
    if (!gradientsWithinReach(points, count)) {
        flatTriangles(points, rgba, count);
        return;
    }
    // Colours a vertex: each triangle a Gouraud-shaded patch of cairo's mesh pattern.
    cairo_pattern_t* mesh = cairo_pattern_create_mesh();
    for (int i = 0; i < count; i += 3) {
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, points[i].x, points[i].y);
        cairo_mesh_pattern_line_to(mesh, points[i + 1].x, points[i + 1].y);
        cairo_mesh_pattern_line_to(mesh, points[i + 2].x, points[i + 2].y);
        for (int corner = 0; corner < 3; ++corner) {
            const float* c = rgba + 4 * (i + corner);
            const double a = currentStyle.bBlending ? unit(c[3] * 255.0f) : 1.0;
            cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, unit(c[0] * 255.0f),
                                                     unit(c[1] * 255.0f), unit(c[2] * 255.0f), a);
        }
        cairo_mesh_pattern_end_patch(mesh);
        addContour(cr_, points + i, 3, true);
    }
    cairo_set_source(cr_, mesh);
    cairo_set_operator(cr_, blendOperator());
    cairo_fill(cr_);
    cairo_pattern_destroy(mesh);
    endShape();
}

// ---- Text -----------------------------------------------------------------------------------

// Each set bit of the glyph records becomes a pixel square where glBitmap puts it: the glyph's
// lower-left corner at the raster position rounded down (less the descender rows), each glyph
// 8 pixels right of the one before. Runs of set bits in a row are one rectangle, and the whole
// line one path: one element in the file.
void ofCairoRecorder::bitmapText(const unsigned char* codes, size_t count, float windowX,
                                 float windowY) {
    if (!std::isfinite(windowX) || !std::isfinite(windowY)) return;
    cairo_save(cr_);
    cairo_set_matrix(cr_, &pixels_);
    cairo_new_path(cr_);
    // Window rows count up from the bottom of the sketch's size; the page's down from its top.
    const int pageHeight = frameHeight_;
    const double bottom = std::floor(windowY + 1e-4) - kRowsBelowBase;
    for (size_t k = 0; k < count; ++k) {
        const unsigned char* record = bmpChar_8x13_Map[codes[k]];
        const double left = std::floor(windowX + 1e-4 + static_cast<double>(k) * kGlyphAdvance);
        for (int row = 0; row < kGlyphRows; ++row) {
            const unsigned bits = record[1 + row];
            const double top = pageHeight - (bottom + row) - 1.0;
            for (int bit = 0; bit < 8;) {
                if (!(bits & (0x80u >> bit))) {
                    ++bit;
                    continue;
                }
                const int start = bit;
                while (bit < 8 && (bits & (0x80u >> bit))) ++bit;
                cairo_rectangle(cr_, left + start, top, bit - start, 1.0);
            }
        }
    }
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    useCurrentColour(false);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

cairo_font_face_t* ofCairoRecorder::fontFace(const std::string& path) {
    const auto known = faces_.find(path);
    if (known != faces_.end()) return known->second;
    cairo_font_face_t*& made = faces_[path];
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library)) return made = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        return made = nullptr;
    }
    made = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_set_user_data(made, &kFaceKey, face, closeFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(made);
        closeFace(face);
        return made = nullptr;
    }
    return made;
}

void ofCairoRecorder::glyphs(const char* fontPath, int pixelSize, const ofRecordedGlyph* placed,
                             size_t count) {
    if (count == 0 || pixelSize <= 0) return;
    std::vector<cairo_glyph_t> run;
    run.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(placed[i].x) || !std::isfinite(placed[i].y)) return;
        run.push_back({placed[i].index, placed[i].x, placed[i].y});
    }
    cairo_font_face_t* face = fontFace(fontPath);
    if (!face || !startShape()) return;
    cairo_set_font_face(cr_, face);
    cairo_set_font_size(cr_, pixelSize);
    // The glyphs' coverage is always blended in on screen, whatever the blending.
    useCurrentColour(true);
    cairo_show_glyphs(cr_, run.data(), static_cast<int>(run.size()));
    endShape();
}

// ---- Pictures -------------------------------------------------------------------------------

void ofCairoRecorder::image(const unsigned char* pixels, int width, int height, int channels,
                            float x, float y, float w, float h) {
    if (!pixels || width <= 0 || height <= 0 || (channels != 1 && channels != 3 && channels != 4))
        return;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h) ||
        w == 0.0f || h == 0.0f || !startShape())
        return;
    cairo_surface_t* picture = tintedPicture(pixels, width, height, channels);
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
        // Pattern space from user space: the rectangle's corner to the picture's, scaled.
        cairo_matrix_t toPicture;
        cairo_matrix_init_scale(&toPicture, width / static_cast<double>(w),
                                height / static_cast<double>(h));
        cairo_matrix_translate(&toPicture, -x, -y);
        cairo_pattern_set_matrix(pattern, &toPicture);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
        cairo_set_source(cr_, pattern);
        cairo_set_operator(cr_, blendOperator());
        cairo_rectangle(cr_, x, y, w, h);
        cairo_fill(cr_);
        cairo_pattern_destroy(pattern);
    }
    cairo_surface_destroy(picture);
    endShape();
}
