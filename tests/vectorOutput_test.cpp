// The drawing recorded as SVG and PDF on the real headless window (64x64): each scene's file
// rendered by real readers (rsvg-convert, pdftoppm) against the GL frame of the same drawing
// through the runtime's picture comparison; the SVG's elements as python3's XML parser reads
// them; the plotter behaviour; misuse, hostile values and failing files.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "Headless.h"
#include "LogText.h"
#include "TempFolder.h"
#include "ofClearWindow.h"
#include "ofCurves.h"
#include "ofDrawingRecorder.h"
#include "ofDrawingStyle.h"
#include "ofFbo.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofImageCompare.h"
#include "ofMesh.h"
#include "ofPath.h"
#include "ofPolyline.h"
#include "ofShapes.h"
#include "ofSurface.h"
#include "ofTransforms.h"
#include "ofTrueTypeFont.h"
#include "ofVectorOutput.h"

namespace {

constexpr int kSide = 64;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The window, 64x64 (OF_SIZE is read when it opens).
void openWindow() {
    setenv("OF_SIZE", "64x64", 1);
    headless::open();
}

// One frame as the frame loop draws it: marked as drawn (a recording sees the frame start),
// cleared to the background, the pixel projection, a plain style.
void frame(const std::function<void()>& draw) {
    ofSetSurfaceDrawing(true);
    const float grey[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    ofClearWindow(grey);
    ofSetupScreen();
    ofFill();
    ofSetLineWidth(1.0f);
    ofDisableAlphaBlending();
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofSetPolyMode(OF_POLY_WINDING_ODD);
    ofSetColor(255, 255, 255);
    draw();
    ofSetSurfaceDrawing(false);
}

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

ofPixels glFrame() {
    const glwindow::Image image = headless::read(0, 0, kSide, kSide);
    return ofPixels{image.width, image.height, 3, image.rgb};
}

ofPixels loadPng(const std::string& path) {
    ofImage image;
    if (!image.loadImage(path)) return {};
    return ofPixels{
        image.getWidth(), image.getHeight(), static_cast<int>(image.getType()),
        std::vector<unsigned char>(image.getPixels(),
                                   image.getPixels() + static_cast<size_t>(image.getWidth()) *
                                                           image.getHeight() * image.getType())};
}

ofPixels renderSvg(const std::string& svg) {
    const std::string png = svg + ".png";
    run("rsvg-convert -o '" + png + "' '" + svg + "'");
    return loadPng(png);
}

ofPixels renderPdf(const std::string& pdf) {
    run("pdftoppm -r 72 -png -singlefile '" + pdf + "' '" + pdf + "'");
    return loadPng(pdf + ".png");
}

// The rendered picture with every pixel next to an edge of the GL frame (a pixel whose 3x3
// neighbourhood is not one colour there) taken from the GL frame: what is left to compare is the
// interiors, where the two must agree; the edges antialias differently on each side.
ofPixels interiorsOf(const ofPixels& rendered, const ofPixels& gl) {
    ofPixels out = rendered;
    if (rendered.width != gl.width || rendered.height != gl.height) return out;
    const auto at = [&](int x, int y) {
        const unsigned char* p = &gl.data[(static_cast<size_t>(y) * gl.width + x) * 3];
        return p[0] << 16 | p[1] << 8 | p[2];
    };
    for (int y = 0; y < gl.height; ++y) {
        for (int x = 0; x < gl.width; ++x) {
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < gl.width && ny < gl.height)
                        edge = at(nx, ny) != at(x, y);
                }
            if (!edge) continue;
            unsigned char* p = &out.data[(static_cast<size_t>(y) * out.width + x) * out.channels];
            const unsigned char* g = &gl.data[(static_cast<size_t>(y) * gl.width + x) * 3];
            for (int c = 0; c < 3 && c < out.channels; ++c) p[c] = g[c];
            if (out.channels == 4) p[3] = 255;
        }
    }
    return out;
}

// The file's drawing elements (tests/vector/svgShapes.py), one line each.
std::vector<std::string> svgElements(const std::string& svg) {
    std::istringstream lines(run("python3 '" TESTS_DIR "/vector/svgShapes.py' '" + svg + "'"));
    std::vector<std::string> out;
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    return out;
}

// The page count pdfinfo reads, or -1.
int pdfPages(const std::string& pdf) {
    const std::string info = run("pdfinfo '" + pdf + "'");
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// ---- The scenes -----------------------------------------------------------------------------

ofImage& testPicture() {
    static ofImage picture = [] {
        ofImage made;
        made.allocate(16, 16, OF_IMAGE_COLOR);
        unsigned char* p = made.getPixels();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x, p += 3) {
                p[0] = static_cast<unsigned char>(x * 16);
                p[1] = static_cast<unsigned char>(y * 16);
                p[2] = (x / 4 + y / 4) % 2 ? 255 : 0;
            }
        made.update();
        return made;
    }();
    return picture;
}

ofTrueTypeFont& testFont() {
    static ofTrueTypeFont font = [] {
        ofTrueTypeFont loaded;
        loaded.loadFont(kFont, 20);
        return loaded;
    }();
    return font;
}

struct Scene {
    const char* name;
    std::function<void()> draw;
    // The whole picture: at most this share of pixels beyond a channel difference of 64.
    double wholeShare;
};

const Scene kScenes[] = {
    {"rect",
     [] {
         ofSetColor(200, 30, 30);
         ofRect(8, 8, 40, 30);
     },
     0.0},
    {"circle",
     [] {
         ofSetColor(20, 120, 200);
         ofCircle(32, 32, 20);
     },
     0.02},
    {"ellipse",
     [] {
         ofSetColor(20, 160, 60);
         ofEllipse(32, 32, 50, 24);
     },
     0.02},
    {"triangle",
     [] {
         ofSetColor(90, 40, 160);
         ofTriangle(6, 58, 32, 6, 58, 50);
     },
     0.02},
    // Lines on pixel centres, where GL's and an antialiasing renderer's rows agree.
    {"outlines",
     [] {
         ofNoFill();
         ofSetLineWidth(3.0f);
         ofSetColor(0, 0, 0);
         ofRect(8.5f, 8.5f, 47, 47);
         ofLine(8.5f, 60.5f, 56.5f, 60.5f);
         ofSetLineWidth(1.0f);
         ofCircle(32, 32, 14);
     },
     0.04},
    {"transforms",
     [] {
         ofSetColor(200, 100, 0);
         ofPushMatrix();
         ofTranslate(32, 32);
         ofRotate(30);
         ofScale(1.5f, 1.0f);
         ofRect(-12, -12, 24, 24);
         ofPopMatrix();
         ofRect(0, 0, 6, 6);  // after the pop: untransformed
     },
     0.03},
    {"alpha",
     [] {
         ofEnableAlphaBlending();
         ofSetColor(255, 0, 0, 128);
         ofRect(6, 6, 36, 36);
         ofSetColor(0, 0, 255, 128);
         ofRect(22, 22, 36, 36);
     },
     0.0},
    {"alpha ignored without blending",
     [] {
         ofSetColor(0, 128, 0, 40);
         ofRect(10, 10, 40, 40);
     },
     0.0},
    {"star, odd: a hole",
     [] {
         ofSetColor(160, 0, 120);
         ofBeginShape();
         const float p[5][2] = {{32, 4}, {50, 60}, {4, 24}, {60, 24}, {14, 60}};
         for (const auto& v : p) ofVertex(v[0], v[1]);
         ofEndShape(true);
     },
     0.03},
    {"star, non-zero: no hole",
     [] {
         ofSetPolyMode(OF_POLY_WINDING_NONZERO);
         ofSetColor(160, 0, 120);
         ofBeginShape();
         const float p[5][2] = {{32, 4}, {50, 60}, {4, 24}, {60, 24}, {14, 60}};
         for (const auto& v : p) ofVertex(v[0], v[1]);
         ofEndShape(true);
     },
     0.03},
    {"square in a square, odd",
     [] {
         ofSetColor(0, 90, 90);
         ofBeginShape();
         const float p[][2] = {{4, 4},   {60, 4},  {60, 60}, {4, 60},  {4, 4},
                               {20, 20}, {44, 20}, {44, 44}, {20, 44}, {20, 20}};
         for (const auto& v : p) ofVertex(v[0], v[1]);
         ofEndShape(true);
     },
     0.02},
    {"star, positive rule",
     [] {
         ofSetPolyMode(OF_POLY_WINDING_ABS_GEQ_TWO);
         ofSetColor(60, 60, 200);
         ofBeginShape();
         const float p[5][2] = {{32, 4}, {50, 60}, {4, 24}, {60, 24}, {14, 60}};
         for (const auto& v : p) ofVertex(v[0], v[1]);
         ofEndShape(true);
     },
     0.03},
    {"style stack",
     [] {
         ofSetColor(0, 0, 0);
         ofPushStyle();
         ofNoFill();
         ofSetColor(255, 0, 0);
         ofSetLineWidth(4.0f);
         ofPopStyle();
         ofRect(12, 12, 40, 40);  // filled and black again
     },
     0.0},
    {"Bezier and Catmull-Rom curves",
     [] {
         ofSetColor(0, 0, 0);
         ofSetLineWidth(3.0f);
         ofBezier(4, 60, 10, 4, 54, 4, 60, 60);
         ofCurve(0, 0, 4, 30, 60, 40, 64, 64);
         ofSetLineWidth(1.0f);
     },
     0.05},
    {"filled arc and rounded rect",
     [] {
         ofSetColor(200, 60, 0);
         ofArc(20, 20, 16, 16, 0, 270);
         ofSetColor(0, 60, 200);
         ofRectRounded(30, 34, 30, 26, 8);
     },
     0.03},
    {"shape with a hole by contours",
     [] {
         ofSetColor(0, 110, 40);
         ofBeginShape();
         for (const auto& v : {ofPoint(4, 4), ofPoint(60, 4), ofPoint(60, 60), ofPoint(4, 60)})
             ofVertex(v.x, v.y);
         ofNextContour(true);
         for (const auto& v : {ofPoint(20, 20), ofPoint(44, 20), ofPoint(44, 44), ofPoint(20, 44)})
             ofVertex(v.x, v.y);
         ofEndShape(true);
     },
     0.02},
    {"path with a hole and a polyline",
     [] {
         ofPath path;
         path.setFillColor(ofColor(120, 0, 160));
         path.moveTo(4, 4);
         path.lineTo(60, 4);
         path.lineTo(60, 60);
         path.lineTo(4, 60);
         path.close();
         path.moveTo(32, 14);
         path.bezierTo(48, 14, 48, 50, 32, 50);
         path.bezierTo(16, 50, 16, 14, 32, 14);
         path.close();
         path.draw();
         ofPolyline line;
         line.addVertex(2.5f, 62.5f);
         line.lineTo(30.5f, 40.5f);
         line.lineTo(61.5f, 62.5f);
         ofSetLineWidth(2.0f);
         ofSetColor(0, 0, 0);
         line.draw();
         ofSetLineWidth(1.0f);
     },
     0.04},
    {"mesh with colours",
     [] {
         ofMesh mesh(OF_PRIMITIVE_TRIANGLE_STRIP);
         mesh.addVertices({{6, 6}, {58, 6}, {6, 58}, {58, 58}});
         for (int i = 0; i < 4; ++i)
             mesh.addColor(ofFloatColor(200 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f));
         mesh.draw();
     },
     0.03},
    {"bitmap text",
     [] {
         ofSetColor(0, 0, 0);
         ofDrawBitmapString("Hi!\nof", 4, 20);
     },
     0.005},
    {"TrueType text",
     [] {
         ofSetColor(0, 0, 0);
         testFont().drawString("Tg", 6, 40);
     },
     0.06},
    {"image",
     [] {
         testPicture().draw(8, 8);
         testPicture().draw(30, 30, 32, 32);
     },
     0.03},
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class VectorScene : public ::testing::TestWithParam<Scene> {};

// Every scene, both formats: the interiors within a channel difference of 8 (so a missing,
// misplaced or wrongly coloured shape fails), but for 4 of the 4096 pixels (the slivers of sharp
// tips, which GL leaves out and an antialiasing renderer shades); and the whole picture within
// the scene's share of pixels differing by more than 64 (the antialiased edges of curves and
// text).
TEST_P(VectorScene, FilesLookLikeTheScreen) {
    openWindow();
    TempFolder folder{"vectorScene"};
    ASSERT_TRUE(folder.made());
    const Scene& scene = GetParam();
    testPicture();
    testFont();
    ofBeginSaveScreenAsSVG(folder.file("scene.svg"));
    frame(scene.draw);
    ofEndSaveScreenAsSVG();
    const ofPixels gl = glFrame();
    ofBeginSaveScreenAsPDF(folder.file("scene.pdf"));
    frame(scene.draw);
    ofEndSaveScreenAsPDF();
    for (const auto& [reader, rendered] :
         {std::pair{"rsvg-convert", renderSvg(folder.file("scene.svg"))},
          std::pair{"pdftoppm", renderPdf(folder.file("scene.pdf"))}}) {
        ASSERT_EQ(rendered.width, kSide) << reader;
        ASSERT_EQ(rendered.height, kSide) << reader;
        const ofImageTolerance interior{8, 4.0 / (kSide * kSide)};
        const ofPixels inside = interiorsOf(rendered, gl);
        const ofImageComparison a = ofCompareImages(inside, gl, interior);
        EXPECT_TRUE(a.passed) << scene.name << ", " << reader
                              << " interiors: " << ofDescribeComparison(a, inside, gl, interior);
        const ofImageTolerance whole{64, scene.wholeShare};
        const ofImageComparison b = ofCompareImages(rendered, gl, whole);
        EXPECT_TRUE(b.passed) << scene.name << ", " << reader
                              << " whole: " << ofDescribeComparison(b, rendered, gl, whole);
    }
    if (HasFailure()) folder.keep();
}

INSTANTIATE_TEST_SUITE_P(Scenes, VectorScene, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// ---- What the SVG holds ---------------------------------------------------------------------

// Counts the lines of svgShapes.py's listing that start with prefix.
int countOf(const std::vector<std::string>& elements, const std::string& prefix) {
    int n = 0;
    for (const std::string& e : elements) n += e.rfind(prefix, 0) == 0;
    return n;
}

std::string recordSvg(const TempFolder& folder, const std::string& name,
                      const std::function<void()>& draw) {
    const std::string path = folder.file(name);
    ofBeginSaveScreenAsSVG(path);
    frame(draw);
    ofEndSaveScreenAsSVG();
    return path;
}

// One element a shape: the background's rectangle, then each shape drawn as one path, a
// polygon's outline of 40 segments included, and the TrueType string as one group of glyphs.
TEST(VectorSvg, OneElementPerShape) {
    openWindow();
    TempFolder folder{"vectorSvg"};
    const std::string svg = recordSvg(folder, "shapes.svg", [] {
        ofSetColor(255, 0, 0);
        for (int i = 0; i < 7; ++i) ofRect(2.0f + 8 * i, 2, 6, 6);
        ofCircle(32, 32, 10);
        ofNoFill();
        ofBeginShape();
        for (int i = 0; i < 41; ++i) ofVertex(2.0f + i, i % 2 ? 50.0f : 60.0f);
        ofEndShape(false);
        ofLine(0, 0, 64, 64);
        ofDrawBitmapString("ab", 2, 40);
    });
    const std::vector<std::string> elements = svgElements(svg);
    ASSERT_EQ(elements.size(), 1u + 7 + 1 + 1 + 1 + 1) << run("cat " + svg);
    EXPECT_EQ(countOf(elements, "rect"), 1);  // the background
    EXPECT_EQ(countOf(elements, "path"), 11);
    // The outline: its 41 vertices as one path, each a move or a line.
    EXPECT_EQ(countOf(elements, "path none rgb(100%,0%,0%) 41"), 1) << run("cat " + svg);
}

// For plotters: with fill off nothing but the background is filled, every outline is one path,
// and hairlines make every stroke 0.1 wide whatever the line width.
// Gradients are kept for triangles near the page and written flat for those reaching far off
// it, which cairo would otherwise shade by subdividing for minutes: a coloured mesh with a vertex
// at 1e7 writes a finished file at once, its far triangle a flat path in the mean colour.
TEST(VectorSvg, AColouredMeshReachingFarOffThePageIsWrittenFlat) {
    openWindow();
    TempFolder folder{"vectorSvg"};
    const std::string svg = recordSvg(folder, "far.svg", [] {
        ofMesh mesh(OF_PRIMITIVE_TRIANGLES);
        mesh.addVertices({{4, 4}, {1e7f, 8}, {4, 60}});
        mesh.addColor(ofFloatColor(1, 0, 0));
        mesh.addColor(ofFloatColor(0, 0, 1));
        mesh.addColor(ofFloatColor(1, 0, 0));
        mesh.draw();
    });
    const std::vector<std::string> elements = svgElements(svg);
    ASSERT_EQ(elements.size(), 2u) << run("cat " + svg);
    EXPECT_EQ(countOf(elements, "path rgb(66.666"), 1) << run("cat " + svg);
    EXPECT_EQ(run("grep -c '<image' " + svg), "0\n");
}

TEST(VectorSvg, NoFillAndHairlines) {
    openWindow();
    TempFolder folder{"vectorSvg"};
    const auto outlines = [] {
        ofNoFill();
        ofSetLineWidth(5.0f);
        ofSetColor(0, 0, 0);
        ofRect(4, 4, 20, 20);
        ofCircle(40, 40, 12);
        ofEllipse(20, 50, 20, 8);
        ofTriangle(40, 4, 60, 4, 50, 20);
        ofBeginShape();
        const float star[5][2] = {{32, 4}, {50, 60}, {4, 24}, {60, 24}, {14, 60}};
        for (const auto& v : star) ofVertex(v[0], v[1]);
        ofEndShape(true);
    };
    const std::vector<std::string> plain = svgElements(recordSvg(folder, "plain.svg", outlines));
    ASSERT_EQ(plain.size(), 6u);
    EXPECT_EQ(countOf(plain, "rect"), 1);
    EXPECT_EQ(countOf(plain, "path none rgb(0%,0%,0%)"), 5);
    EXPECT_EQ(run("grep -c 'stroke-width:5' " + folder.file("plain.svg")), "5\n");

    ofSetVectorHairlines(true);
    const std::string hairlines = recordSvg(folder, "hairlines.svg", outlines);
    ofSetVectorHairlines(false);
    EXPECT_EQ(countOf(svgElements(hairlines), "path none rgb(0%,0%,0%)"), 5);
    EXPECT_EQ(run("grep -c 'stroke-width:0.1;' " + hairlines), "5\n");
    EXPECT_EQ(run("grep -c 'stroke-width:5' " + hairlines), "0\n");
}

// Values that must never reach the file: NaN and infinite coordinates, a transform that
// flattens everything, text that is not UTF-8. The shapes that can be drawn still are; the file
// parses and holds no "nan" or "inf".
TEST(VectorHostile, NonFiniteValuesNeverReachTheFile) {
    openWindow();
    TempFolder folder{"vectorHostile"};
    testFont();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto hostile = [&] {
        ofSetColor(0, 0, 0);
        ofRect(nan, 0, 10, 10);
        ofRect(0, 0, inf, 10);
        ofCircle(nan, 10, 5);
        ofCircle(10, 10, inf);
        ofEllipse(10, 10, -inf, 4);
        ofLine(0, 0, nan, 1);
        ofTriangle(0, 0, 1, inf, 2, 2);
        ofBeginShape();
        ofVertex(1, 1);
        ofVertex(inf, 5);
        ofVertex(5, 9);
        ofEndShape(true);
        ofPushMatrix();
        ofScale(0, 0);
        ofRect(1, 1, 10, 10);  // flattened to nothing
        ofPopMatrix();
        ofPushMatrix();
        glScalef(1e30f, 1e30f, 1.0f);
        glScalef(1e30f, 1e30f, 1.0f);  // an infinite matrix, past ofScale's check
        ofRect(1, 1, 10, 10);
        ofPopMatrix();
        testFont().drawString("bad \xff\xfe\xc3 text", 2, 30);
        ofDrawBitmapString("\xff\x80\x01ok", 2, 50);
        ofRect(20, 20, 8, 8);  // still recorded after all that
    };
    for (const char* name : {"hostile.svg", "hostile.pdf"}) {
        const std::string path = folder.file(name);
        const bool svg = std::string(name).find(".svg") != std::string::npos;
        svg ? ofBeginSaveScreenAsSVG(path) : ofBeginSaveScreenAsPDF(path);
        frame(hostile);
        svg ? ofEndSaveScreenAsSVG() : ofEndSaveScreenAsPDF();
        const std::string text =
            run(std::string(svg ? "cat" : "python3 '" TESTS_DIR "/vector/pdfStreams.py'") + " '" +
                path + "'");
        EXPECT_NE(text.find(svg ? "</svg>" : " rg"), std::string::npos) << name;
        EXPECT_EQ(text.find("nan"), std::string::npos) << name;
        EXPECT_EQ(text.find("inf"), std::string::npos) << name;
        EXPECT_EQ(text.find("NaN"), std::string::npos) << name;
    }
    const std::vector<std::string> elements = svgElements(folder.file("hostile.svg"));
    // The background, the text's glyph group, the bitmap line and the last square.
    EXPECT_EQ(countOf(elements, "rect"), 1);
    EXPECT_EQ(countOf(elements, "path"), 2) << run("cat " + folder.file("hostile.svg"));
    EXPECT_GE(countOf(elements, "use"), 1);
    EXPECT_EQ(pdfPages(folder.file("hostile.pdf")), 1);
}

// A scale: the page and everything on it twice as large, in points; a scale out of range is one
// warning and changes nothing.
TEST(VectorPdf, AScaleMakesThePageLarger) {
    openWindow();
    TempFolder folder{"vectorScale"};
    ofSetVectorScale(2.0f);
    ofBeginSaveScreenAsPDF(folder.file("double.pdf"));
    frame([] {
        ofSetColor(0, 0, 0);
        ofRect(8, 8, 16, 16);
    });
    ofEndSaveScreenAsPDF();
    ::testing::internal::CaptureStdout();
    for (const float bad : {0.0f, -1.0f, 1000.0f, std::numeric_limits<float>::quiet_NaN()})
        ofSetVectorScale(bad);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(countWarnings(log), 4) << log;
    ofBeginSaveScreenAsPDF(folder.file("still.pdf"));
    frame([] {});
    ofEndSaveScreenAsPDF();
    ofSetVectorScale(1.0f);
    EXPECT_NE(run("pdfinfo " + folder.file("double.pdf")).find("128 x 128 pts"), std::string::npos);
    EXPECT_NE(run("pdfinfo " + folder.file("still.pdf")).find("128 x 128 pts"), std::string::npos);
    // Rendered at one pixel a point: the square covers 16..48 on both axes.
    const ofPixels page = renderPdf(folder.file("double.pdf"));
    ASSERT_EQ(page.width, 2 * kSide);
    const auto dark = [&](int x, int y) {
        return page.data[(static_cast<size_t>(y) * page.width + x) * page.channels] < 128;
    };
    EXPECT_TRUE(dark(17, 17));
    EXPECT_TRUE(dark(46, 46));
    EXPECT_FALSE(dark(14, 30));
    EXPECT_FALSE(dark(50, 30));
}

// The seam's triangles, as a mesh primitive reports them: in the current colour, and with a
// colour a vertex (cairo's Gouraud mesh); a count that is not a multiple of three drops the rest.
TEST(VectorSeam, TrianglesWithAndWithoutColours) {
    openWindow();
    TempFolder folder{"vectorSeam"};
    for (const char* name : {"mesh.svg", "mesh.pdf"}) {
        const bool svg = std::string(name).find(".svg") != std::string::npos;
        svg ? ofBeginSaveScreenAsSVG(folder.file(name)) : ofBeginSaveScreenAsPDF(folder.file(name));
        frame([] {
            ofDrawingRecorder* recorder = ofActiveDrawingRecorder();
            ASSERT_NE(recorder, nullptr);
            ofSetColor(0, 0, 255);
            const ofRecordedPoint plain[4] = {{0, 0}, {30, 0}, {0, 30}, {60, 60}};
            recorder->triangles(plain, nullptr, 4);
            const ofRecordedPoint shaded[3] = {{34, 34}, {64, 34}, {34, 64}};
            const float green[12] = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
            recorder->triangles(shaded, green, 3);
        });
        svg ? ofEndSaveScreenAsSVG() : ofEndSaveScreenAsPDF();
        const ofPixels page = svg ? renderSvg(folder.file(name)) : renderPdf(folder.file(name));
        ASSERT_EQ(page.width, kSide) << name;
        const auto colour = [&](int x, int y) {
            const unsigned char* p =
                &page.data[(static_cast<size_t>(y) * page.width + x) * page.channels];
            return p[0] << 16 | p[1] << 8 | p[2];
        };
        EXPECT_EQ(colour(8, 8), 0x0000ff) << name;
        EXPECT_EQ(colour(42, 42), 0x00ff00) << name;
        EXPECT_EQ(colour(58, 58), colour(2, 62)) << name;  // background: the 4th point dropped
    }
}

// ---- Misuse and files that cannot be written --------------------------------------------------

struct Misuse {
    const char* name;
    std::function<void(const TempFolder&)> calls;
    int warnings;
    bool recordingAfter;
};

const Misuse kMisuse[] = {
    {"end without a begin", [](const TempFolder&) { ofEndSaveScreenAsSVG(); }, 1, false},
    {"PDF end without a begin", [](const TempFolder&) { ofEndSaveScreenAsPDF(); }, 1, false},
    {"second begin",
     [](const TempFolder& f) {
         ofBeginSaveScreenAsSVG(f.file("first.svg"));
         ofBeginSaveScreenAsPDF(f.file("second.pdf"));
     },
     1, true},
    {"end of the other format",
     [](const TempFolder& f) {
         ofBeginSaveScreenAsSVG(f.file("first.svg"));
         ofEndSaveScreenAsPDF();
     },
     1, true},
    {"missing folder", [](const TempFolder& f) { ofBeginSaveScreenAsSVG(f.file("missing/x.svg")); },
     1, false},
    {"a file for a folder",
     [](const TempFolder& f) {
         writeFileBytes(f.file("plain"), {'x'});
         ofBeginSaveScreenAsPDF(f.file("plain/x.pdf"));
     },
     1, false},
    {"a folder for a file", [](const TempFolder& f) { ofBeginSaveScreenAsSVG(f.path()); }, 1,
     false},
};

class VectorMisuse : public ::testing::TestWithParam<Misuse> {};
void PrintTo(const Misuse& misuse, std::ostream* out) { *out << misuse.name; }

// Each: one warning line, and nothing changed: the recording that ran goes on, none starts, no
// file is left but the ones a test made itself.
TEST_P(VectorMisuse, OneWarningAndNothingElse) {
    openWindow();
    TempFolder folder{"vectorMisuse"};
    ::testing::internal::CaptureStdout();
    GetParam().calls(folder);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(countWarnings(log), GetParam().warnings) << log;
    EXPECT_EQ(ofIsSavingScreenAsVector(), GetParam().recordingAfter);
    if (ofIsSavingScreenAsVector()) {
        frame([] { ofRect(1, 1, 5, 5); });
        ofEndSaveScreenAsSVG();
        EXPECT_EQ(svgElements(folder.file("first.svg")).size(), 2u);
    }
    for (const std::string& name : folder.names())
        EXPECT_TRUE(name == "first.svg" || name == "plain") << name;
}

INSTANTIATE_TEST_SUITE_P(Calls, VectorMisuse, ::testing::ValuesIn(kMisuse),
                         [](const ::testing::TestParamInfo<Misuse>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// A write that fails (a full device) is found at the end: one warning, and the recording is over.
TEST(VectorFiles, AFullDeviceIsOneWarning) {
    openWindow();
    ofBeginSaveScreenAsPDF("/dev/full");
    ASSERT_TRUE(ofIsSavingScreenAsVector());
    frame([] { ofRect(1, 1, 5, 5); });
    ::testing::internal::CaptureStdout();
    ofEndSaveScreenAsPDF();
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(countWarnings(log), 1) << log;
    EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;
    EXPECT_FALSE(ofIsSavingScreenAsVector());
}

// An existing file is replaced whole or not at all: a recording whose writes fail (here past a
// file size limit, which holds for root too) leaves the old file as it was and no temporary one.
TEST(VectorFiles, AFailedEndLeavesTheOldFile) {
    openWindow();
    TempFolder folder{"vectorFiles"};
    const std::string path = folder.file("kept.svg");
    writeFileBytes(path, {'o', 'l', 'd'});
    ofBeginSaveScreenAsSVG(path);
    frame([] {
        for (int i = 0; i < 200; ++i) ofRect(static_cast<float>(i % 60), 1, 3, 3);
    });
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit small{2000, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &small);
    ::testing::internal::CaptureStdout();
    ofEndSaveScreenAsSVG();
    const std::string log = ::testing::internal::GetCapturedStdout();
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(countWarnings(log), 1) << log;
    EXPECT_EQ(readFileText(path), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"kept.svg"});
    EXPECT_FALSE(ofIsSavingScreenAsVector());
}

// ---- Frames ---------------------------------------------------------------------------------

// Begun in one frame and ended two frames later: a multipage PDF has the three pages; an SVG
// holds the last frame's drawing only, the clears having dropped the frames before.
TEST(VectorFrames, BeginInOneFrameEndInAnother) {
    openWindow();
    TempFolder folder{"vectorFrames"};
    const auto threeFrames = [](const std::function<void()>& begin,
                                const std::function<void()>& end) {
        for (int i = 0; i < 3; ++i) {
            ofSetSurfaceDrawing(true);
            const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
            ofClearWindow(grey);
            ofSetupScreen();
            if (i == 0) begin();
            for (int k = 0; k <= i; ++k) ofRect(2.0f + 10 * k, 2, 8, 8);
            if (i == 2) end();
            ofSetSurfaceDrawing(false);
        }
    };
    threeFrames([&] { ofBeginSaveScreenAsPDF(folder.file("pages.pdf"), true); },
                [] { ofEndSaveScreenAsPDF(); });
    EXPECT_EQ(pdfPages(folder.file("pages.pdf")), 3);
    threeFrames([&] { ofBeginSaveScreenAsSVG(folder.file("last.svg")); },
                [] { ofEndSaveScreenAsSVG(); });
    const std::vector<std::string> elements = svgElements(folder.file("last.svg"));
    EXPECT_EQ(countOf(elements, "rect"), 1);  // the last clear's background
    EXPECT_EQ(countOf(elements, "path"), 3);  // the last frame's three squares
    // The third page shows three squares, the first one.
    run("pdftoppm -r 72 -png -f 3 -l 3 -singlefile " + folder.file("pages.pdf") + " " +
        folder.file("page3"));
    run("pdftoppm -r 72 -png -f 1 -l 1 -singlefile " + folder.file("pages.pdf") + " " +
        folder.file("page1"));
    const ofPixels page3 = loadPng(folder.file("page3.png"));
    const ofPixels page1 = loadPng(folder.file("page1.png"));
    ASSERT_EQ(page3.width, kSide);
    ASSERT_EQ(page1.width, kSide);
    const auto white = [](const ofPixels& p, int x, int y) {
        return p.data[(static_cast<size_t>(y) * p.width + x) * p.channels] == 255;
    };
    EXPECT_TRUE(white(page3, 25, 5));
    EXPECT_FALSE(white(page1, 25, 5));
    EXPECT_TRUE(white(page1, 5, 5));
}

// What is drawn into a framebuffer is not the window's picture and stays out of the file.
TEST(VectorFrames, FramebuffersAreNotRecorded) {
    openWindow();
    TempFolder folder{"vectorFrames"};
    ofFbo fbo;
    fbo.allocate(32, 32);
    const std::string svg = recordSvg(folder, "fbo.svg", [&] {
        fbo.begin();
        ofClear(255, 0, 0, 255);
        ofRect(1, 1, 10, 10);
        fbo.end();
        ofRect(40, 40, 4, 4);
    });
    const std::vector<std::string> elements = svgElements(svg);
    EXPECT_EQ(countOf(elements, "rect"), 1) << run("cat " + svg);
    EXPECT_EQ(countOf(elements, "path"), 1) << run("cat " + svg);
}

}  // namespace
