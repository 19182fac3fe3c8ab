// Hostile input on the real window: values no sketch should pass and floods no user can type,
// each with the result the runtime documents for it. One table; every row names its input, says
// the result it expects and checks it against Mesa's real rendering under Xvfb. In the sanitizer
// build (tests/sanitizer.env) each row also shows that the input makes the runtime read or write
// nothing it should not: any AddressSanitizer, UndefinedBehaviorSanitizer or LeakSanitizer
// report fails the row.
//
// ctest runs every row in a process of its own. Rows leave the shared window as they found it
// (cached size 1024x768, no sketch attached, opaque white, automatic clearing on), so the binary
// can also run them all in one process; the one row that needs a window that has not drawn yet
// skips itself there.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/freeglut.h>
#include <GL/glext.h>
#include <Poco/Delegate.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GlWindow.h"
#include "LogText.h"
#include "TempFolder.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofBitmapFont.h"
#include "ofCurves.h"
#include "ofDrawingStyle.h"
#include "ofEvents.h"
#include "ofFbo.h"
#include "ofFrameLoop.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofMath.h"
#include "ofNoise.h"
#include "ofShader.h"
#include "ofShapes.h"
#include "ofSurface.h"
#include "ofTransforms.h"
#include "ofTrueTypeFont.h"
#include "ofTypes.h"
#include "ofUtils.h"

namespace {

using glwindow::getFloats;
using glwindow::getInt;
using glwindow::getInts;

// The size every row starts from. CachedSize puts it back, the drawing helpers read back the whole
// of it (1024 x 768 = 786,432 pixels), and the test body fails any row that ends with another one.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Colours are packed as 0xRRGGBB, the form Image::count and Image::at use here. White doubles as
// "nothing drawn", so the rows that look for drawn pixels draw in another colour.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
// NaN compares unequal even to itself, so the rows test a NaN result with std::isnan and compare
// infinities with plain equality.
const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// ---- The window as a sketch draws in it ------------------------------------------------------

// Full viewport, pixel projection, white background, black ink.
void startFrame() {
    // The ink is set last, after the shared frame set-up, so whatever colour that leaves cannot
    // decide what the row draws with.
    glwindow::startFrame();
    ofSetColor(0, 0, 0);
}

// What a drawing leaves in the window when drawn in black on white.
glwindow::Image drawn(const std::function<void()>& draw) {
    // Every call begins a new frame, so two images can be compared without the first drawing
    // showing through in the second. The pixels are read back before the colour is touched again.
    startFrame();
    draw();
    glwindow::Image image = glwindow::read(0, 0, kWidth, kHeight);
    // Rows must hand the window on with opaque white as the current colour, and startFrame has
    // just made it black.
    ofSetColor(255, 255, 255);
    return image;
}

// Counts pixels that are not exactly white, so a faint grey from smoothing counts as much as
// black. A filled 20 x 20 rect leaves 786,432 - 786,032 = 400.
int ink(const glwindow::Image& image) { return image.width * image.height - image.count(kWhite); }

// An exact, byte for byte comparison with no tolerance. It holds because both images come from the
// same renderer in the same process. Two blank images are equal as well, so callers first assert
// that the expected image has some ink.
bool sameImage(const glwindow::Image& a, const glwindow::Image& b) {
    return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

// GL's pending error flags, oldest first; reading them clears them.
std::vector<GLenum> glErrors() {
    // The cap of 16 ends the loop even if glGetError keeps reporting an error, as it can when no
    // context is current. The seventeenth flag would be read and dropped. An empty result is what
    // the rows compare with.
    std::vector<GLenum> errors;
    for (GLenum error = glGetError(); error != GL_NO_ERROR && errors.size() < 16;
         error = glGetError())
        errors.push_back(error);
    return errors;
}

// An empty list passes, so callers have to fill it first; both matrix reads ask for 16 elements.
bool allFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The window's cached size, as a resize from GLUT sets it, for the rest of a row.
class CachedSize {
public:
    // Goes through the same callback GLUT calls, so the window's clamping and its warning apply: a
    // size outside the screen prints a line, which some rows capture. The real window is not
    // resized by this. An attached sketch would hear both this resize and the one in the
    // destructor.
    CachedSize(int width, int height) { ofAppGlutWindow::resize_cb(width, height); }
    // Runs even when an ASSERT leaves the row early, so the size check after the row fails only
    // for rows that bypass this class.
    ~CachedSize() { ofAppGlutWindow::resize_cb(kWidth, kHeight); }
};

// ---- A sketch and a hub listener that write down what reaches them ---------------------------

struct MouseCall {
    // Names the callback that was called. The overload of mouseReleased without arguments is
    // recorded as "released()", which keeps it apart from "released" with a position.
    std::string what;
    int x, y, button;
    // Lets EXPECT_EQ compare whole vectors of calls, so a missing, doubled or reordered call fails
    // along with a wrong coordinate.
    bool operator==(const MouseCall& other) const {
        return what == other.what && x == other.x && y == other.y && button == other.button;
    }
};

// googletest uses this to print a call when a comparison fails; without it the failure would show
// raw bytes.
std::ostream& operator<<(std::ostream& os, const MouseCall& call) {
    return os << call.what << "(" << call.x << ", " << call.y << ", " << call.button << ")";
}

// Appends each call in the order it arrives and judges nothing itself, apart from the stored size
// on a resize. Rows compare the finished lists. mouseX and mouseY are not recorded here: they are
// members of the base class that the window sets.
class RecordingApp : public ofBaseApp {
public:
    void keyPressed(int key) override { pressed.push_back(key); }
    void keyReleased(int key) override { released.push_back(key); }
    void windowResized(int width, int height) override {
        // The size is recorded first and the getters are then compared with it. A mismatch is
        // counted instead of failing here, so a flood of a thousand resizes gives one failure at
        // the end, not a thousand.
        resized.emplace_back(width, height);
        // The window stores the new size before it tells the sketch.
        if (ofGetWidth() != width || ofGetHeight() != height) ++resizesBeforeTheSizeWasStored;
    }
    // A move carries no button, so 0 is stored to fill the field.
    void mouseMoved(int x, int y) override { mouse.push_back({"moved", x, y, 0}); }
    void mouseDragged(int x, int y, int button) override {
        mouse.push_back({"dragged", x, y, button});
    }
    void mousePressed(int x, int y, int button) override {
        mouse.push_back({"pressed", x, y, button});
    }
    void mouseReleased(int x, int y, int button) override {
        mouse.push_back({"released", x, y, button});
    }
    // Kept as a separate entry, so a row that expects an exact list also notices when this
    // overload is called as well as the one with arguments.
    void mouseReleased() override { mouse.push_back({"released()", 0, 0, 0}); }

    std::vector<int> pressed;
    std::vector<int> released;
    std::vector<std::pair<int, int>> resized;
    int resizesBeforeTheSizeWasStored = 0;
    std::vector<MouseCall> mouse;
};

// The sketch the window's callbacks call, for the rest of a row.
class Attached {
public:
    // The window keeps a plain pointer to the sketch. Declare the sketch before this object:
    // locals are destroyed in reverse order, so the window lets go of the sketch before the sketch
    // is gone.
    explicit Attached(ofBaseApp* app) { ofAppGlutWindow::startApp(app); }
    ~Attached() { ofAppGlutWindow::startApp(nullptr); }
};

// Listens on the global event hub for as long as it lives. Together with RecordingApp it shows
// whether an event reached the sketch, the hub or both.
class HubRecorder {
public:
    HubRecorder() {
        // A delegate holds this object's address and the method to call. Each subscription made
        // here needs its partner in the destructor, or the hub would later call into a destroyed
        // object.
        ofEvents.keyPressed += Poco::delegate(this, &HubRecorder::onKeyPressed);
        ofEvents.keyReleased += Poco::delegate(this, &HubRecorder::onKeyReleased);
        ofEvents.mouseMoved += Poco::delegate(this, &HubRecorder::onMouse);
        ofEvents.mouseDragged += Poco::delegate(this, &HubRecorder::onMouse);
        ofEvents.mousePressed += Poco::delegate(this, &HubRecorder::onMouse);
        ofEvents.mouseReleased += Poco::delegate(this, &HubRecorder::onMouse);
    }
    ~HubRecorder() {
        // Poco finds the delegate to remove by comparing target object and method, so a newly made
        // delegate with the same pair removes the one added in the constructor.
        ofEvents.keyPressed -= Poco::delegate(this, &HubRecorder::onKeyPressed);
        ofEvents.keyReleased -= Poco::delegate(this, &HubRecorder::onKeyReleased);
        ofEvents.mouseMoved -= Poco::delegate(this, &HubRecorder::onMouse);
        ofEvents.mouseDragged -= Poco::delegate(this, &HubRecorder::onMouse);
        ofEvents.mousePressed -= Poco::delegate(this, &HubRecorder::onMouse);
        ofEvents.mouseReleased -= Poco::delegate(this, &HubRecorder::onMouse);
    }
    // A copy would not be subscribed itself, yet its destructor would try to unsubscribe. Copying
    // is therefore ruled out.
    HubRecorder(const HubRecorder&) = delete;
    HubRecorder& operator=(const HubRecorder&) = delete;

    void onKeyPressed(const void*, ofKeyEventArgs& args) { pressed.push_back(args.key); }
    void onKeyReleased(const void*, ofKeyEventArgs& args) { released.push_back(args.key); }
    // The four mouse events share this handler and are only counted; positions and buttons are
    // checked through the sketch.
    void onMouse(const void*, ofMouseEventArgs&) { ++mouseEvents; }

    std::vector<int> pressed;
    std::vector<int> released;
    int mouseEvents = 0;
};

// ---- The table -------------------------------------------------------------------------------

struct Row {
    // Also becomes the test's name in googletest, so it must be unique in the table and made of
    // letters, digits and underscores alone.
    std::string name;
    std::string result;           // what the row expects, shown with any failure
    // Runs long after rows() has returned. Whatever the closure uses must be captured by value or
    // have static storage; a reference to a local of rows() or of a row builder would dangle.
    std::function<void()> check;  // feeds the input, then checks the result
};

// googletest finds this by argument-dependent lookup and prints the row's name. Otherwise it would
// dump the bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// A circle drawn at hostile values, then an ordinary one: the ordinary one must come out exactly
// as it did before, so nothing the hostile call left behind (the table, the vertex array, the GL
// state) has been damaged.
Row circleRow(std::string name, float x, float y, float radius, const std::string& result,
              const std::function<void(const glwindow::Image&)>& expect) {
    // The capture by value copies the expect function too, although it arrives as a reference, so
    // the row owns everything it needs when it runs later.
    return {std::move(name), "no crash, no GL error, the next circle drawn as before; " + result,
            [=] {
                const auto ordinary = [] { ofCircle(100.0f, 100.0f, 10.0f); };
                const glwindow::Image before = drawn(ordinary);
                // If the ordinary circle drew nothing, the last comparison would match two blank
                // windows and prove nothing.
                ASSERT_GT(ink(before), 0);
                const glwindow::Image hostile = drawn([=] { ofCircle(x, y, radius); });
                // Judged before the ordinary circle is drawn again. The callback may draw frames
                // of its own, because the hostile image has already been read back.
                expect(hostile);
                EXPECT_TRUE(sameImage(drawn(ordinary), before));
            }};
}

// The filled circle of this radius at the centre of the window, for comparisons.
glwindow::Image centredCircle(float radius) {
    // Uses the circle resolution in force at the time, so it matches a hostile circle drawn just
    // before it, point for point.
    return drawn([=] { ofCircle(512.0f, 384.0f, radius); });
}

// A resolution request, then a filled circle: its fan must have the table's number of points.
// ignored: the request is below 2 and changes nothing.
Row resolutionRow(std::string name, int requested, int expected, bool ignored) {
    // For an ignored request the expected number goes unread; those rows pass 0 for it.
    std::string result =
        ignored ? "ignored: circleResolution unchanged, the first circle still "
                  "builds 22 points"
                : "circleResolution " + std::to_string(expected) + " and a fan of that many points";
    return {std::move(name), std::move(result), [=] {
                // Taken before the request, because an ignored request must leave exactly this
                // value. What it is depends on earlier rows when they share a process.
                const int before = currentStyle.circleResolution;
                ofSetCircleResolution(requested);
                EXPECT_EQ(currentStyle.circleResolution, ignored ? before : expected);
                startFrame();
                const GLuint triangles =
                    glwindow::primitivesDrawn([] { ofCircle(512.0f, 384.0f, 300.0f); });
                // Read after the drawing, not before: with no table built yet, the first circle
                // itself moves the style from 20 to 22, which is what the next check expects.
                const int points = currentStyle.circleResolution;
                // 20 is the style's value before any table exists; no row here builds one of 20.
                if (ignored && before == 20) {
                    EXPECT_EQ(points, 22);
                }
                if (!ignored) {
                    EXPECT_EQ(points, expected);
                }
                // A fan of n points makes n - 2 triangles: 22 points give 20, 1024 give 1022, and
                // the smallest accepted request, 2, gives none at all. Counting primitives shows
                // the real length of the fan, which the style value alone would not.
                EXPECT_EQ(triangles, static_cast<GLuint>(points - 2));
            }};
}

// A glyph code outside the font, drawn where a real glyph would ink and advance.
Row characterRow(std::string name, int code) {
    return {std::move(name), "no pixels drawn and the raster position unchanged", [=] {
                startFrame();
                // Pixel store settings are client state, which glPushAttrib does not save, so they
                // need their own push and the matching pop at the end.
                glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
                // The default alignment of 4 makes GL expect each bitmap row to start on a
                // four-byte boundary. Glyph rows only a byte or so wide would then be read with
                // gaps between them.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                // GL latches the current colour together with the raster position, so the black
                // ink has to be set before this call. startFrame has done that.
                glRasterPos2f(100.0f, 100.0f);
                // GL ignores bitmaps while the raster position is invalid. An unmoved position and
                // an empty window would then be true for every code and the row would show
                // nothing.
                ASSERT_EQ(getInts(GL_CURRENT_RASTER_POSITION_VALID, 1)[0], GL_TRUE);
                const std::vector<float> start = getFloats(GL_CURRENT_RASTER_POSITION, 4);
                ofDrawBitmapCharacter(code);
                // All four components are compared exactly: a glyph that was skipped must not move
                // the position by even a rounding error.
                EXPECT_EQ(getFloats(GL_CURRENT_RASTER_POSITION, 4), start);
                EXPECT_EQ(ink(glwindow::read(0, 0, kWidth, kHeight)), 0);
                // The same measurement sees a real glyph: it inks and moves 8 pixels right.
                ofDrawBitmapCharacter('A');
                EXPECT_EQ(getFloats(GL_CURRENT_RASTER_POSITION, 4)[0], start[0] + 8.0f);
                EXPECT_GT(ink(glwindow::read(0, 0, kWidth, kHeight)), 0);
                glPopClientAttrib();
                ofSetColor(255, 255, 255);
            }};
}

// A string drawn at (20, 40) must leave exactly the pixels the equivalent plain string leaves.
Row stringRow(std::string name, std::string result, const std::function<std::string()>& text,
              const std::function<std::string()>& equivalent) {
    // The texts arrive as functions and are built here, when the row runs. The table is built in
    // every process, and the million characters are made only in the process that needs them.
    return {std::move(name), std::move(result), [=] {
                const std::string hostile = text();
                const std::string plain = equivalent();
                const glwindow::Image expected = drawn([&] { ofDrawBitmapString(plain, 20, 40); });
                // Guards the comparison below: a plain string that left no ink would match a
                // hostile one that also drew nothing.
                ASSERT_GT(ink(expected), 0);
                const glwindow::Image actual = drawn([&] { ofDrawBitmapString(hostile, 20, 40); });
                EXPECT_TRUE(sameImage(actual, expected));
            }};
}

// The pixel projection for a degenerate cached size: finite matrices, the ones for a size of
// at least one pixel each way.
Row setupScreenRow(std::string name, int width, int height) {
    return {std::move(name), "every matrix element finite; the matrices of a 1-pixel dimension",
            [=] {
                // Declared outside the block so that the matrices outlive the changed size, which
                // is put back before they are judged.
                std::vector<double> projection, modelview;
                {
                    CachedSize size(width, height);
                    ofSetupScreen();
                    projection = glwindow::getDoubles(GL_PROJECTION_MATRIX, 16);
                    modelview = glwindow::getDoubles(GL_MODELVIEW_MATRIX, 16);
                }
                EXPECT_TRUE(allFinite(projection));
                EXPECT_TRUE(allFinite(modelview));
                {
                    // The reference size raises each dimension to at least 1: 0 x 768 becomes 1 x
                    // 768, and INT_MIN x -1 becomes 1 x 1.
                    CachedSize size(std::max(1, width), std::max(1, height));
                    ofSetupScreen();
                    // Exact equality of doubles is right here, because both matrices should come
                    // from the same arithmetic on the same effective size.
                    EXPECT_EQ(projection, glwindow::getDoubles(GL_PROJECTION_MATRIX, 16));
                    EXPECT_EQ(modelview, glwindow::getDoubles(GL_MODELVIEW_MATRIX, 16));
                }
                // Checks that both CachedSize objects have undone their change, since the second
                // block had to start from the ordinary size again.
                EXPECT_EQ(ofGetWidth(), kWidth);
                EXPECT_EQ(ofGetHeight(), kHeight);
            }};
}

// Colour components far outside 0..255: the style and GL hold them clamped.
Row colourRow(std::string name, int component, float clamped) {
    return {
        std::move(name),
        "style colour clamped to " + std::to_string(static_cast<int>(clamped)) +
            " (alpha 255 for three components), GL colour on the 0..1 scale",
        [=] {
            // The rows use 0 and 255, which become exactly 0 and 1, so the GL colour can be
            // compared without a tolerance.
            const float unit = clamped / 255.0f;
            ofSetColor(component, component, component);
            EXPECT_EQ(currentStyle.color.r, clamped);
            EXPECT_EQ(currentStyle.color.g, clamped);
            EXPECT_EQ(currentStyle.color.b, clamped);
            // The form with three components must give full alpha whatever was passed. At INT_MIN
            // this tells it from the form with four, whose alpha is clamped to 0 like the rest.
            EXPECT_EQ(currentStyle.color.a, 255.0f);
            EXPECT_EQ(getFloats(GL_CURRENT_COLOR, 4), (std::vector<float>{unit, unit, unit, 1}));
            ofSetColor(component, component, component, component);
            EXPECT_EQ(currentStyle.color.a, clamped);
            EXPECT_EQ(getFloats(GL_CURRENT_COLOR, 4), (std::vector<float>{unit, unit, unit, unit}));
            // Needed most after INT_MIN, which leaves the current colour fully transparent black.
            ofSetColor(255, 255, 255);
        }};
}

// A background far outside 0..255: stored unclamped (but finite); clearing to it gives the
// clamped colour, because GL clamps.
Row backgroundRow(std::string name, int component, uint32_t cleared) {
    return {std::move(name),
            "stored unclamped as component / 255 (finite), alpha 1; the window clears to " +
                std::string(cleared == kWhite ? "white" : "black"),
            [=] {
                // Leaves the window white first, so the row for INT_MIN can see that the clear to
                // black really happened.
                startFrame();
                ofSetBackgroundAuto(false);  // clears at once
                ofBackground(component, component, component);
                // Points into the runtime's own record of the background, so it is read after
                // ofBackground has written it.
                const float* stored = ofBgColorPtr();
                for (int i = 0; i < 3; ++i) {
                    EXPECT_TRUE(std::isfinite(stored[i]));
                    // The same float arithmetic on both sides makes equality exact. INT_MIN gives
                    // about -8,421,505: far outside 0..1 but finite, which leaves the clamping to
                    // GL at the clear.
                    EXPECT_EQ(stored[i], static_cast<float>(component) / 255.0f);
                }
                EXPECT_EQ(stored[3], 1.0f);
                const glwindow::Image image = glwindow::read(0, 0, kWidth, kHeight);
                EXPECT_EQ(image.count(cleared), kWidth * kHeight);
                // Automatic clearing goes back on before the grey is set. In the other order
                // ofBackground would still clear the window at once.
                ofSetBackgroundAuto(true);
                ofBackground(200, 200, 200);
            }};
}

// What ofLog writes to standard output, exactly.
Row logRow(std::string name, int level, const std::string& message, const std::string& expected) {
    // The description is worked out from the lengths. A message of 102,400 bytes with the
    // "OF_ERROR: " prefix and a newline is 102,411 bytes; anything longer than the message plus
    // one byte must carry a prefix.
    return {std::move(name),
            expected.empty()
                ? "nothing written"
                : "exactly " + std::to_string(expected.size()) + " bytes: " +
                      (expected.size() > message.size() + 1 ? "prefix, " : "") + "message, newline",
            [=] {
                ::testing::internal::CaptureStdout();
                ofLog(level, "%s", message.c_str());
                const std::string written = ::testing::internal::GetCapturedStdout();
                EXPECT_EQ(written.size(), expected.size());
                // Written as a truth check, not EXPECT_EQ, so a mismatch prints 80 bytes instead
                // of two texts of 100 KB.
                EXPECT_TRUE(written == expected) << "first 80 bytes: " << written.substr(0, 80);
            }};
}

// A 100 KB message of every printable byte, '%' among them: the text is passed through "%s", so
// none of it is read as a conversion.
std::string hundredKilobytes() {
    std::string text(100 * 1024, ' ');
    // The remainder runs over 0..94, which gives the codes 32 to 126. '%' is code 37, so it turns
    // up once in every 95 bytes.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(32 + i % 95);
    return text;
}

// ofRandom at non-finite bounds: the documented result, and how many generator values it drew.
enum class Expect { NaN, PlusInfinity, MinusInfinity };
// The number of draws is checked as well as the value, because an extra or missing draw would
// shift every later random number of a seeded sketch. Equal infinite bounds return without a draw.
// The expected values follow low + r * (high - low): from -inf to 0 that is -inf + inf, which is
// NaN.
Row randomRow(std::string name, float a, float b, Expect expect, int draws) {
    const char* value = expect == Expect::NaN            ? "NaN"
                        : expect == Expect::PlusInfinity ? "+inf"
                                                         : "-inf";
    return {std::move(name),
            std::string(value) + ", drawing " + std::to_string(draws) + " generator value(s)", [=] {
                constexpr unsigned kSeed = 12345;
                // Seeding, drawing twice and seeding again with the same value tells the row in
                // advance which numbers ofRandom will meet.
                srand(kSeed);
                const int first = rand();
                const int second = rand();
                // +inf needs a nonzero generator value: inf * 0 is NaN.
                ASSERT_NE(first, 0);
                srand(kSeed);
                const float result = ofRandom(a, b);
                const int next = rand();
                // If ofRandom drew nothing, the next value is still the first of the sequence;
                // after one draw it is the second.
                EXPECT_EQ(next, draws == 0 ? first : second);
                if (expect == Expect::NaN) {
                    EXPECT_TRUE(std::isnan(result)) << result;
                } else {
                    EXPECT_EQ(result, expect == Expect::PlusInfinity ? kInf : -kInf);
                }
            }};
}

// ---- Shapes, transforms and styles -------------------------------------------------------------

// An ordinary frame of every kind of shape, drawn before and after a hostile row: it must come
// out the same, so nothing the hostile calls left behind (storage, matrices, style, GL state)
// has been damaged.
void ordinaryShapes() {
    // The shapes sit side by side without overlapping, so damage to one kind cannot be hidden
    // under another.
    ofRect(100, 100, 40, 30);
    ofLine(200, 100, 300, 160);
    ofTriangle(350, 100, 420, 180, 330, 170);
    ofEllipse(500, 140, 80, 50);
    // A concave arrow head, for the tessellator.
    ofBeginShape();
    ofVertex(600, 100);
    ofVertex(700, 140);
    ofVertex(600, 180);
    // This corner lies to the right of the edge between x = 600 corners and so notches the shape.
    ofVertex(630, 140);
    ofEndShape(true);
}

// The style the rows start from and must leave: filled, corner mode, odd winding, width 1, no
// blending or smoothing, 22-point circles.
void plainStyle() {
    // The circle resolution is set explicitly because the resolution rows leave their own value
    // behind when all rows share a process. 22 is even, and the rows for negative ellipse sizes
    // rely on that: turned by half a circle, the polygon falls onto itself.
    glwindow::plainStyle();
    ofSetCircleResolution(22);
}

// Runs hostile calls between two ordinary frames; expect looks at what the hostile calls drew.
// Both fill modes, and outlines smoothed, since each takes its own path to GL.
// refused: the runtime itself draws nothing, so GL assembles no primitive at all.
Row shapeRow(std::string name, const std::function<void()>& hostile, const std::string& result,
             const std::function<void(const glwindow::Image&)>& expect, bool refused = false) {
    return {std::move(name),
            "no crash, no GL error, the stacks as they were, the next frame as before; " + result +
                (refused ? " (nothing reaches GL)" : ""),
            [=] {
                // Fixes the style for the reference frame, so the row does not depend on what ran
                // before it in the same process.
                plainStyle();
                const glwindow::Image before = drawn(ordinaryShapes);
                ASSERT_GT(ink(before), 0);
                for (const bool outline : {false, true}) {
                    SCOPED_TRACE(outline ? "smoothed outlines" : "filled");
                    outline ? ofNoFill() : ofFill();
                    outline ? ofEnableSmoothing() : ofDisableSmoothing();
                    // The depths are taken inside the loop, before each pass, so a push left open
                    // by the hostile calls shows up in the pass that made it.
                    const GLint attribs = getInt(GL_ATTRIB_STACK_DEPTH);
                    const GLint matrices = getInt(GL_MODELVIEW_STACK_DEPTH);
                    GLuint primitives = 0;
                    // The count sits inside drawn, after the clear and the frame set-up, so it
                    // covers the hostile calls alone.
                    const glwindow::Image image =
                        drawn([&] { primitives = glwindow::primitivesDrawn(hostile); });
                    if (refused) {
                        // Stronger than an empty window. Vertices that GL clips away would also
                        // leave no ink, but here the runtime has to stop them before GL sees them.
                        EXPECT_EQ(primitives, 0u);
                    }
                    EXPECT_EQ(getInt(GL_ATTRIB_STACK_DEPTH), attribs);
                    EXPECT_EQ(getInt(GL_MODELVIEW_STACK_DEPTH), matrices);
                    EXPECT_EQ(glErrors(), std::vector<GLenum>{});
                    // The pixel expectations describe the filled shape. The callback may draw a
                    // comparison shape in the current style, so it runs while that style is still
                    // the filled one.
                    if (!outline) expect(image);
                }
                // The last pass left outlines and smoothing on; without this reset the final frame
                // would differ for that reason alone.
                plainStyle();
                EXPECT_TRUE(sameImage(drawn(ordinaryShapes), before));
            }};
}

// Calls that are caught before GL and each log one warning: warnings lines, the modelview matrix
// and the style unchanged afterwards, and the next frame as before.
Row guardRow(std::string name, const std::function<void()>& calls, int warnings,
             const std::string& result) {
    return {std::move(name),
            "no crash, no GL error; " + std::to_string(warnings) + " OF_WARNING line(s); " +
                result + "; the next frame as before",
            [=] {
                plainStyle();
                const glwindow::Image before = drawn(ordinaryShapes);
                startFrame();
                // Moves the matrix away from the one a new frame starts with, so calls that
                // wrongly reset it cannot pass as calls that left it alone.
                ofTranslate(5, 7);
                const std::vector<double> matrix = glwindow::getDoubles(GL_MODELVIEW_MATRIX, 16);
                const std::vector<float> colour = getFloats(GL_CURRENT_COLOR, 4);
                ::testing::internal::CaptureStdout();
                // The calls run between the two captures, so every line counted below was printed
                // by them and not by the frames around them.
                calls();
                const std::string log = ::testing::internal::GetCapturedStdout();
                EXPECT_EQ(countWarnings(log), warnings) << log.substr(0, 400);
                EXPECT_EQ(glErrors(), std::vector<GLenum>{});
                // 1 is the depth of a modelview stack with nothing pushed.
                EXPECT_EQ(getInt(GL_MODELVIEW_STACK_DEPTH), 1);
                EXPECT_EQ(glwindow::getDoubles(GL_MODELVIEW_MATRIX, 16), matrix);
                EXPECT_EQ(getFloats(GL_CURRENT_COLOR, 4), colour);
                // These are the values plainStyle set at the start. They are checked on the style
                // itself, because the frame below sets its own colour and could hide a change.
                EXPECT_TRUE(currentStyle.bFill);
                EXPECT_EQ(currentStyle.lineWidth, 1.0f);
                EXPECT_EQ(currentStyle.rectMode, OF_RECTMODE_CORNER);
                EXPECT_TRUE(sameImage(drawn(ordinaryShapes), before));
            }};
}

// A line width far outside GL's range: clamped into it, no GL error, lines still drawn.
Row lineWidthRow(std::string name, float width, const std::string& result, bool toMaximum) {
    return {std::move(name), "no GL error; " + result, [=] {
                const std::vector<float> aliased = getFloats(GL_ALIASED_LINE_WIDTH_RANGE, 2);
                const std::vector<float> smooth = getFloats(GL_SMOOTH_LINE_WIDTH_RANGE, 2);
                // GL has separate ranges for plain and smoothed lines. The expected limits are the
                // outer ends of the two ranges taken together.
                const float lowest = std::min(aliased[0], smooth[0]);
                const float highest = std::max(aliased[1], smooth[1]);
                // Gives the style a known width first. For NaN the expected result is this 3,
                // which cannot be confused with the default 1 or a clamped value.
                ofSetLineWidth(3.0f);
                ofSetLineWidth(width);
                // NaN is tested first, so toMaximum plays no part in that row.
                const float expected = std::isnan(width) ? 3.0f : toMaximum ? highest : lowest;
                EXPECT_EQ(currentStyle.lineWidth, expected);
                EXPECT_EQ(getFloats(GL_LINE_WIDTH, 1)[0], expected);
                EXPECT_EQ(glErrors(), std::vector<GLenum>{});
                // y = 100.5 runs through the middle of a pixel row, so even a line one pixel wide
                // lights it cleanly: 200 columns from x = 100 to 300.
                const glwindow::Image image = drawn([] { ofLine(100, 100.5f, 300, 100.5f); });
                EXPECT_GE(ink(image), 200);
                ofSetLineWidth(1.0f);
            }};
}

// A convex polygon of n vertices round (512, 384), radius 300.
void roundPolygon(int n) {
    // The angles are computed in double and narrowed only at the end. With 100,000 vertices,
    // neighbours lie about 0.019 pixels apart, and rounding earlier would add to the error in
    // their positions.
    ofBeginShape();
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * M_PI * i / n;
        ofVertex(static_cast<float>(512 + 300 * std::cos(angle)),
                 static_cast<float>(384 + 300 * std::sin(angle)));
    }
    ofEndShape(true);
}

// A comb of n vertices: teeth between y = 200 and 300 along x = 100..900, its back along
// y = 500. Concave, so the tessellator cuts it; its area is 800 x 250.
void comb(int n) {
    ofBeginShape();
    // The last two vertices are the corners of the back, and the rest form the teeth. n must be at
    // least 4, since the step divides by teeth - 1. With n = 12 there are ten tooth points, 800 /
    // 9 or about 89 pixels apart, alternating between y = 200 and 300. The top edge averages 250,
    // so the height averages 250 too.
    const int teeth = n - 2;
    for (int i = 0; i < teeth; ++i)
        ofVertex(static_cast<float>(100 + 800.0 * i / (teeth - 1)), i % 2 ? 300.0f : 200.0f);
    ofVertex(900, 500);
    ofVertex(100, 500);
    ofEndShape(true);
}

// ---- Bad image and font files ----------------------------------------------------------------

const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A folder of hostile files, made once per process and removed at its end: every damage done
// to a real PNG and a real JPEG of 64 x 64 that the runtime saved itself.
class BadFiles {
public:
    // Makes two good files first and derives the damaged ones from their bytes, so each bad file
    // differs from a real one in one known way and the loader's reason can be matched to that
    // damage.
    BadFiles() {
        // 64 x 64 pixels of three bytes, 12,288 in all, filled with a changing pattern. A picture
        // of one flat colour would compress to very little data, leaving hardly anything to cut or
        // overwrite.
        std::vector<unsigned char> pixels(64 * 64 * 3);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<unsigned char>(i * 7 % 251);
        ofImage image;
        image.setFromPixels(pixels.data(), 64, 64, OF_IMAGE_COLOR);
        image.saveImage(path("good.png"));
        image.saveImage(path("good.jpg"), 90);
        const std::vector<unsigned char> png = readFileBytes(path("good.png"));
        const std::vector<unsigned char> jpeg = readFileBytes(path("good.jpg"));

        // Directories that carry a file's ending: the loaders must say that it is a directory, not
        // fail later while reading it.
        mkdir(path("folder.png").c_str(), 0755);
        mkdir(path("folder.ttf").c_str(), 0755);
        writeFileBytes(path("empty.png"), {});
        writeFileBytes(path("empty.ttf"), {});
        const std::string text = "This is a text file, not a picture and not a font.\n";
        writeFileBytes(path("text.png"), {text.begin(), text.end()});
        writeFileBytes(path("text.ttf"), {text.begin(), text.end()});
        // An intact PNG under a font's ending, so the refusal has to come from the content and not
        // from the name.
        writeFileBytes(path("picture.ttf"), png);
        // Half a file still has its signature and header, so the loader recognises the format and
        // runs out of data only while decoding.
        writeFileBytes(path("truncated.png"), {png.begin(), png.begin() + png.size() / 2});
        writeFileBytes(path("truncated.jpg"), {jpeg.begin(), jpeg.begin() + jpeg.size() / 2});
        std::vector<unsigned char> corrupt = png;
        // XOR with a nonzero value changes every one of the 16 bytes, whatever they were. The
        // length of the file stays the same, so this is damage in the middle and not another
        // truncation.
        for (size_t i = png.size() / 2; i < png.size() / 2 + 16; ++i) corrupt[i] ^= 0x5A;
        writeFileBytes(path("corrupt.png"), corrupt);
        corrupt = jpeg;
        // The quantisation and Huffman tables after the start marker, overwritten.
        for (size_t i = 2; i < 160; ++i) corrupt[i] = static_cast<unsigned char>(i * 37);
        writeFileBytes(path("corrupt.jpg"), corrupt);
        // The claimed sizes are huge while the files stay small, so the refusal must come from the
        // header before memory for the pixels is set aside.
        writeFileBytes(path("huge.png"), claimingPng(png, 100000, 100000));
        writeFileBytes(path("huge.jpg"), claimingJpeg(jpeg, 60000, 60000));
    }
    // Usable in the constructor, because the folder member is initialised before the constructor's
    // body runs.
    std::string path(const std::string& name) const { return folder_.file(name); }

private:
    // The PNG with the size its header claims changed (and the header's checksum made right).
    static std::vector<unsigned char> claimingPng(std::vector<unsigned char> png, uint32_t width,
                                                  uint32_t height) {
        // Writes the most significant byte first, as PNG stores numbers: 100000 is 0x000186A0 and
        // becomes 00 01 86 A0.
        auto put32 = [&](size_t at, uint32_t value) {
            for (int i = 0; i < 4; ++i)
                png[at + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
        };
        put32(16, width);  // signature (8), length (4), "IHDR" (4), then width and height
        put32(20, height);
        // The checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12, and
        // is stored right behind them at 29. Left unchanged, it would get the file refused for a
        // bad checksum instead of its size.
        put32(29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)));
        return png;
    }
    // The JPEG with the size in its frame header (SOF0: FF C0, length, precision, height, width)
    // changed; JPEG holds at most 65535 a side.
    static std::vector<unsigned char> claimingJpeg(std::vector<unsigned char> jpeg, int width,
                                                   int height) {
        // The bound keeps the highest index written, i + 8, inside the file. If no such header is
        // found, the bytes come back unchanged.
        for (size_t i = 2; i + 9 < jpeg.size(); ++i)
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
                // Each side is split into two bytes, high byte first, with height before width:
                // 60000 is 0xEA60 and becomes EA 60.
                jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
                jpeg[i + 6] = static_cast<unsigned char>(height);
                jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
                jpeg[i + 8] = static_cast<unsigned char>(width);
                // Stops at the first match, so the same two bytes further on in the file are left
                // alone.
                break;
            }
        return jpeg;
    }
    TempFolder folder_{"hostile_files"};
};

// Built on first use, which happens while rows() assembles the table and needs the paths, before
// any row's SetUp. Later calls return the same object, so all rows of a process share one folder.
const BadFiles& badFiles() {
    static const BadFiles files;
    return files;
}

// What a call wrote to standard output while it ran.
std::string printedBy(const std::function<void()>& call) {
    ::testing::internal::CaptureStdout();
    // googletest allows one capture of standard output at a time, so a call passed in here must
    // not capture it as well.
    call();
    return ::testing::internal::GetCapturedStdout();
}

// Exactly one line, an OF_ERROR one, that mentions each of the given pieces.
void expectOneErrorLine(const std::string& printed, const std::vector<std::string>& mentions) {
    // rfind with position 0 looks at the very start and nowhere else, which makes this a "starts
    // with" check.
    EXPECT_EQ(printed.rfind("OF_ERROR: ", 0), 0u) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_EQ(printed.back(), '\n');
    // An empty piece is found in any text, so a row can pass "" to accept whatever reason is
    // given.
    for (const std::string& piece : mentions)
        EXPECT_NE(printed.find(piece), std::string::npos) << "\"" << piece << "\" in: " << printed;
}

// A call on a fresh image that must be refused: false, one OF_ERROR line naming what and why,
// the image empty, and drawing it draws nothing.
Row imageRow(std::string name, const std::vector<std::string>& mentions,
             const std::function<bool(ofImage&)>& call) {
    return {std::move(name),
            "false, one OF_ERROR line with the name and the reason, the image "
            "empty and drawing nothing",
            [=] {
                ofImage image;
                bool result = true;
                // The call runs inside the capture and its result is carried out through a
                // reference, so the output and the return value of the same call can both be
                // checked.
                const std::string printed = printedBy([&] { result = call(image); });
                EXPECT_FALSE(result);
                expectOneErrorLine(printed, mentions);
                EXPECT_FALSE(image.isAllocated());
                EXPECT_EQ(image.getWidth(), 0);
                EXPECT_EQ(image.getHeight(), 0);
                EXPECT_EQ(image.getType(), OF_IMAGE_UNDEFINED);
                EXPECT_EQ(image.getPixels(), nullptr);
                // Both forms of draw are tried, at the image's own size and stretched to 500 x
                // 500: an empty image must stay invisible even when a size is given.
                EXPECT_EQ(ink(drawn([&] {
                              image.draw(10, 10);
                              image.draw(10, 10, 500, 500);
                          })),
                          0);
                // Saving an image without pixels has to be reported as an error too.
                EXPECT_EQ(printedBy([&] {
                              image.saveImage(badFiles().path("never.png"));
                          }).rfind("OF_ERROR: ", 0),
                          0u);
            }};
}

Row loadRow(std::string name, const std::string& file, const std::string& reason) {
    // The full path serves as the argument and as an expected piece of the message, so an error
    // that named just the file's last part would fail the row.
    const std::string path = badFiles().path(file);
    return imageRow(std::move(name), {path, reason},
                    [path](ofImage& image) { return image.loadImage(path); });
}

// A font load that must be refused: false, one OF_ERROR line naming the file and the reason,
// the font not loaded, measuring 0 and drawing nothing.
Row fontRow(std::string name, const std::string& path, int size, const std::string& reason) {
    return {std::move(name),
            "false, one OF_ERROR line with the file and the reason, the font "
            "not loaded, measuring 0 and drawing nothing",
            [=] {
                ofTrueTypeFont font;
                bool result = true;
                // The path may also be a family name, which is looked up instead of opened; the
                // checks that follow are the same for both.
                const std::string printed = printedBy([&] { result = font.loadFont(path, size); });
                EXPECT_FALSE(result);
                expectOneErrorLine(printed, {path, reason});
                EXPECT_FALSE(font.isLoaded());
                // Measuring must work on a font that failed to load, because layout code may ask
                // for sizes before it draws anything.
                EXPECT_EQ(font.stringWidth("text"), 0.0f);
                EXPECT_EQ(font.stringHeight("text"), 0.0f);
                EXPECT_EQ(font.getLineHeight(), 0.0f);
                EXPECT_EQ(ink(drawn([&] { font.drawString("text", 20, 40); })), 0);
            }};
}

// Text that is not UTF-8, in a buffer of exactly its size (the sanitizer build catches any
// read past it): drawn exactly as the same text with U+FFFD for each maximal invalid part, and
// reported in one OF_ERROR line naming the font, the first time only.
Row utf8Row(std::string name, const std::string& bad, int replacements) {
    return {std::move(name),
            "drawn as " + std::to_string(replacements) +
                " U+FFFD between a and b, one OF_ERROR line the first time, none after",
            [=] {
                ofTrueTypeFont font;
                ASSERT_TRUE(font.loadFont(kDejaVu, 24));
                const std::string text = "a" + bad + "b";
                // Allocated on the heap at the exact length, with no terminating NUL. In a
                // std::string a read one past the end would find the terminator and go unnoticed.
                const auto exact = std::make_unique<char[]>(text.size());
                std::copy(text.begin(), text.end(), exact.get());
                const std::string_view view(exact.get(), text.size());
                std::string equivalent = "a";
                // These three bytes are U+FFFD, the replacement character, in UTF-8. The
                // comparison text is therefore valid and holds the number of replacements the row
                // expects.
                for (int i = 0; i < replacements; ++i) equivalent += "\xEF\xBF\xBD";
                equivalent += "b";
                glwindow::Image image;
                const std::string printed =
                    printedBy([&] { image = drawn([&] { font.drawString(view, 20, 40); }); });
                // Checked before the comparison frame is drawn. The captured output covers the
                // first drawing of the invalid text, the one that has to report it.
                expectOneErrorLine(printed, {kDejaVu, "not valid UTF-8"});
                const glwindow::Image expected =
                    drawn([&] { font.drawString(equivalent, 20, 40); });
                EXPECT_GT(ink(expected), 0);
                EXPECT_TRUE(sameImage(image, expected));
                // Measuring must replace the same parts as drawing does, or text laid out by its
                // width would not fit the glyphs drawn.
                EXPECT_EQ(font.stringWidth(view), font.stringWidth(equivalent));
                EXPECT_EQ(printedBy([&] { font.drawString(view, 20, 40); }), "");
            }};
}

// ---- Framebuffers and shaders --------------------------------------------------------------

// Set by a row: the driver reports every framebuffer incomplete, as one it cannot hold.
bool refuseFramebuffers = false;

// The window after a row: an ordinary frame draws as ever, and nothing is left begun.
void expectFrameIntact() {
    // Binding 0 is the window itself. Anything else means a framebuffer was left begun and later
    // drawing would miss the window.
    EXPECT_EQ(getInt(GL_DRAW_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(getInt(GL_CURRENT_PROGRAM), 0);
    // Beginning a framebuffer changes the viewport to its size, so a viewport left small here
    // would squeeze every later frame.
    EXPECT_EQ(getInts(GL_VIEWPORT, 4), (std::vector<int>{0, 0, kWidth, kHeight}));
    const glwindow::Image image = drawn([] { ofRect(10, 10, 20, 20); });
    // A 20 x 20 rect at full scale covers exactly 400 pixels. A wrong projection or a smoothed
    // edge would give another count.
    EXPECT_EQ(ink(image), 400);
    EXPECT_EQ(image.at(15, 15), kBlack);
}

// An allocation refused: false, one OF_ERROR line with the reason, no storage, nothing drawn.
Row fboRefusal(std::string name, const std::function<bool(ofFbo&)>& call, std::string mention) {
    return {std::move(name), "false, one OF_ERROR line, a framebuffer that draws nothing", [=] {
                ofFbo fbo;
                bool allocated = true;
                // The framebuffer is created outside the capture and allocated inside it, so the
                // one line allowed has to come from the allocation.
                expectOneErrorLine(printedBy([&] { allocated = call(fbo); }), {"ofFbo", mention});
                EXPECT_FALSE(allocated);
                EXPECT_FALSE(fbo.isAllocated());
                // A sketch that ignores the refusal will still call begin, end and draw, so all
                // three are tried on the object without storage.
                EXPECT_EQ(ink(drawn([&] {
                              fbo.begin();
                              fbo.end();
                              fbo.draw(0, 0, 100, 100);
                          })),
                          0);
                expectFrameIntact();
            }};
}

// Misuse of begin and end: warnings OF_WARNING lines, then a window as it was.
Row fboMisuse(std::string name, int warnings, const std::function<void()>& misuse) {
    return {std::move(name), "said in OF_WARNING lines, ignored, the window as it was", [=] {
                startFrame();
                const std::string log = printedBy(misuse);
                EXPECT_EQ(countWarnings(log), warnings) << log;
                // The surface size follows the framebuffer in use, so it must have returned to the
                // window's size once the misuse has been dealt with.
                EXPECT_EQ(ofGetSurfaceWidth(), kWidth);
                EXPECT_EQ(ofGetSurfaceHeight(), kHeight);
                expectFrameIntact();
            }};
}

// A source refused: false, one OF_ERROR line, no program, drawing goes on without it.
Row shaderRefusal(std::string name, std::string source, std::string mention) {
    return {std::move(name), "false, one OF_ERROR line, no program, the next frame intact", [=] {
                ofShader shader;
                bool compiled = true;
                const std::string log = printedBy(
                    [&] { compiled = shader.setupShaderFromSource(GL_FRAGMENT_SHADER, source); });
                // Unlike expectOneErrorLine, this accepts several lines, because a GLSL compiler
                // may add a log of its own below the message.
                EXPECT_EQ(log.rfind("OF_ERROR: ", 0), 0u) << log.substr(0, 400);
                EXPECT_NE(log.find(mention), std::string::npos) << log.substr(0, 400);
                // Bounds the message, so a source of ten megabytes or a flood of compiler
                // complaints is not copied whole into the log.
                EXPECT_LT(log.size(), 8000u);
                EXPECT_FALSE(compiled);
                EXPECT_FALSE(shader.linkProgram());
                EXPECT_FALSE(shader.isLoaded());
                // The checks run between begin and end on purpose: beginning a shader without a
                // program must leave the fixed pipeline drawing as usual.
                shader.begin();
                expectFrameIntact();
                shader.end();
            }};
}

}  // namespace

// These names belong to the linker's --wrap option: calls to glCheckFramebufferStatus are sent to
// the __wrap_ function, and the __real_ name reaches GL's own. They need C linkage and a place
// outside the unnamed namespace, because the linker matches plain symbol names.
extern "C" GLenum __real_glCheckFramebufferStatus(GLenum target);
extern "C" GLenum __wrap_glCheckFramebufferStatus(GLenum target) {
    // GL is asked in both cases, so the call has the same effect on its state and only the answer
    // is replaced.
    const GLenum status = __real_glCheckFramebufferStatus(target);
    return refuseFramebuffers ? GL_FRAMEBUFFER_UNSUPPORTED : status;
}

namespace {

// Runs once per process to build every row, including the ones that process will not execute. Keep
// the work here small and put the costly parts inside the checks. The order matters only when all
// rows share a process: the row that needs an undrawn window comes first.
std::vector<Row> rows() {
    std::vector<Row> table;

    // ---- Mouse input before the first frame (needs a window that has not drawn) ----
    table.push_back(
        {"MouseBeforeTheFirstFrame",
         "dropped: no sketch call, no hub event, mouseX/mouseY and the drag button unchanged; "
         "after the first frame a drag reports button 0 at its own position",
         [] {
             ofAppGlutWindow& window = glwindow::open();
             // Once a frame has been drawn the window accepts mouse input, and no call can bring
             // the earlier state back.
             if (window.getFrameNum() != 0) {
                 GTEST_SKIP() << "needs a window that has not drawn yet (ctest runs rows alone)";
             }
             RecordingApp app;
             // Two values the calls below do not use, so any write to the position would be seen.
             app.mouseX = 11;
             app.mouseY = 22;
             Attached attached(&app);
             HubRecorder hub;
             ofAppGlutWindow::passive_motion_cb(INT_MIN, INT_MAX);
             ofAppGlutWindow::motion_cb(-1, -1);
             // A right button press that was remembered would make the drag after the first frame
             // report GLUT_RIGHT_BUTTON, which is 2, and not 0.
             ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, GLUT_DOWN, 5, 6);
             ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, GLUT_UP, 5, 6);
             ofAppGlutWindow::mouse_cb(INT_MAX, INT_MIN, 7, 8);
             ofAppGlutWindow::mouse_cb(-1, 2, INT_MIN, INT_MIN);
             EXPECT_EQ(app.mouse.size(), 0u);
             EXPECT_EQ(hub.mouseEvents, 0);
             EXPECT_EQ(app.mouseX, 11);
             EXPECT_EQ(app.mouseY, 22);

             ofAppGlutWindow::display();
             ASSERT_EQ(window.getFrameNum(), 1);
             ofAppGlutWindow::motion_cb(30, 40);
             EXPECT_EQ(app.mouse, (std::vector<MouseCall>{{"dragged", 30, 40, 0}}));
             EXPECT_EQ(hub.mouseEvents, 1);
             EXPECT_EQ(app.mouseX, 30);
             EXPECT_EQ(app.mouseY, 40);
         }});

    // ---- Circles at non-finite, negative and huge values ----
    const auto nothing = [](const glwindow::Image& image) { EXPECT_EQ(ink(image), 0); };
    // Checks nothing about the pixels; the row still demands no GL error and an undamaged circle
    // afterwards.
    const auto unspecified = [](const glwindow::Image&) {};
    table.push_back(circleRow("CircleWithNanRadius", 512, 384, kNan,
                              "what GL draws for NaN vertices is unspecified", unspecified));
    table.push_back(circleRow("CircleWithNanCentre", kNan, kNan, 10,
                              "what GL draws for NaN vertices is unspecified", unspecified));
    table.push_back(circleRow("CircleWithInfiniteRadius", 512, 384, kInf,
                              "what GL draws for infinite vertices is unspecified", unspecified));
    table.push_back(circleRow("CircleWithMinusInfiniteRadius", 512, 384, -kInf,
                              "what GL draws for infinite vertices is unspecified", unspecified));
    table.push_back(circleRow("CircleWithInfiniteCentre", kInf, -kInf, 10,
                              "what GL draws for infinite vertices is unspecified", unspecified));
    // The negative radius turns each point of the fan to the opposite side of the centre. With 22
    // points, each opposite place is itself one of the points.
    table.push_back(circleRow("CircleWithNegativeRadius", 512, 384, -50,
                              "the same pixels as radius 50 (the 22-gon is point-symmetric)",
                              [](const glwindow::Image& image) {
                                  const glwindow::Image positive = centredCircle(50);
                                  EXPECT_GT(ink(positive), 0);
                                  EXPECT_TRUE(sameImage(image, positive));
                              }));
    table.push_back(circleRow("CircleWithZeroRadius", 512, 384, 0,
                              "nothing drawn: a polygon of no area", nothing));
    // The window's corners are 640 pixels from its centre, while the polygon's flat sides are
    // still nearly a million pixels away.
    table.push_back(circleRow(
        "CircleWithLargeRadius", 512, 384, 1e6f, "the whole window black: the polygon covers it",
        [](const glwindow::Image& image) { EXPECT_EQ(image.count(kBlack), kWidth * kHeight); }));
    // At 1e30 a float no longer holds the window's 512-pixel offset, and near FLT_MAX the
    // projection overflows: GL gets vertices it cannot place to the pixel.
    table.push_back(circleRow("CircleWithHugeRadius", 512, 384, 1e30f,
                              "what GL draws at this scale is unspecified", unspecified));
    table.push_back(circleRow("CircleWithMaximalRadius", 512, 384, FLT_MAX,
                              "what GL draws at this scale is unspecified", unspecified));
    table.push_back(circleRow("CircleWithHugeCentre", 1e30f, -1e30f, 10,
                              "nothing drawn: the circle lies far outside the window", nothing));
    table.push_back(circleRow("CircleWithHugeCentreAndRadius", -1e30f, 1e30f, 1e30f,
                              "what GL draws at this scale is unspecified", unspecified));

    // ---- Circle resolutions at and past the limits ----
    table.push_back(resolutionRow("ResolutionIntMin", INT_MIN, 0, true));
    table.push_back(resolutionRow("ResolutionMinusOne", -1, 0, true));
    table.push_back(resolutionRow("ResolutionZero", 0, 0, true));
    table.push_back(resolutionRow("ResolutionOne", 1, 0, true));
    table.push_back(resolutionRow("ResolutionTwo", 2, 2, false));
    table.push_back(resolutionRow("Resolution1023", 1023, 1023, false));
    table.push_back(resolutionRow("Resolution1024", 1024, 1024, false));
    table.push_back(resolutionRow("ResolutionIntMax", INT_MAX, 1024, false));

    // ---- Glyph codes outside the font ----
    table.push_back(characterRow("CharacterMinusOne", -1));
    table.push_back(characterRow("Character256", 256));
    table.push_back(characterRow("CharacterIntMax", INT_MAX));
    table.push_back(characterRow("CharacterIntMin", INT_MIN));

    // ---- Strings with NUL bytes, every byte, and a million characters ----
    table.push_back(stringRow(
        "StringWithEmbeddedNul", "the NUL skipped, the bytes after it still drawn: as ABCD",
        [] { return std::string("AB\0CD", 5); }, [] { return std::string("ABCD"); }));
    // Walks through all byte values, so control characters and the codes from 128 up, which are
    // negative where char is signed, are each tried once.
    table.push_back(stringRow(
        "StringOfEveryByte",
        "only the line feed and 32..127 act: as a line feed followed by 32..127",
        [] {
            std::string text;
            for (int byte = 0; byte < 256; ++byte) text += static_cast<char>(byte);
            return text;
        },
        [] {
            std::string text = "\n";
            for (int byte = 32; byte < 128; ++byte) text += static_cast<char>(byte);
            return text;
        }));
    // 10,000 lines of 99 characters: only the first 55 or so fit in the window, and lines that
    // start below it draw nothing, so the whole string leaves what its first 60 lines leave.
    const auto manyLines = [](int lines) {
        std::string text;
        // 99 characters and a line feed make 100 a line, so 10,000 lines are exactly one million
        // characters.
        text.reserve(static_cast<size_t>(lines) * 100);
        for (int line = 0; line < lines; ++line) {
            for (int column = 0; column < 99; ++column)
                text += static_cast<char>(32 + (line + column) % 95);
            text += '\n';
        }
        return text;
    };
    table.push_back(stringRow(
        "StringOfAMillionCharacters",
        "the lines that start in the window drawn, the rest nothing: as its first 60 lines",
        [=] { return manyLines(10000); }, [=] { return manyLines(60); }));

    // ---- The pixel projection for degenerate sizes ----
    table.push_back(setupScreenRow("SetupScreenZeroByZero", 0, 0));
    table.push_back(setupScreenRow("SetupScreenZeroWidth", 0, kHeight));
    table.push_back(setupScreenRow("SetupScreenZeroHeight", kWidth, 0));
    // A negative size is stored as 0, so this row ends in the same matrices as a window of 0 x 0.
    table.push_back(setupScreenRow("SetupScreenNegativeSize", INT_MIN, -1));

    // ---- Shapes at non-finite, overflowing, zero, negative and huge values ----
    const float kMax = FLT_MAX;
    // Builds a pixel check from a second drawing. The drawing is copied into the closure, because
    // the row runs after this function has returned. It is drawn in the style of the pass that
    // calls it, and must leave ink so that two blank windows cannot count as a match.
    const auto sameAs = [](const std::function<void()>& plain) {
        return [plain](const glwindow::Image& image) {
            const glwindow::Image expected = drawn(plain);
            EXPECT_GT(ink(expected), 0);
            EXPECT_TRUE(sameImage(image, expected));
        };
    };
    const std::string nothingDrawn = "nothing drawn";
    const std::string atThisScale = "what GL draws at this scale is unspecified";
    table.push_back(shapeRow(
        "RectWithNanCorner", [] { ofRect(kNan, 10, 10, 10); }, nothingDrawn, nothing, true));
    table.push_back(shapeRow(
        "RectWithNanSize", [] { ofRect(10, 10, 10, kNan); }, nothingDrawn, nothing, true));
    table.push_back(shapeRow(
        "RectWithInfiniteSize", [] { ofRect(10, 10, kInf, 10); }, nothingDrawn, nothing, true));
    table.push_back(shapeRow(
        "RectWithMinusInfiniteCorner", [] { ofRect(-kInf, 10, 10, 10); }, nothingDrawn, nothing,
        true));
    // Both arguments are finite, but their sum is not, so checking the arguments one by one would
    // let this rect through.
    table.push_back(shapeRow(
        "RectWhoseFarCornerOverflows", [=] { ofRect(kMax, 10, kMax, 10); },
        nothingDrawn + ": the far corner is infinite", nothing, true));
    // The mode is set and put back inside the hostile calls, so it applies to this one rect. The
    // corner here is found by subtracting half an infinite size.
    table.push_back(shapeRow(
        "CentredRectWithInfiniteSize",
        [] {
            ofSetRectMode(OF_RECTMODE_CENTER);
            ofRect(512, 384, kInf, kInf);
            ofSetRectMode(OF_RECTMODE_CORNER);
        },
        nothingDrawn, nothing, true));
    table.push_back(shapeRow(
        "RectWithHugeSize", [] { ofRect(512, 384, 1e30f, 1e30f); }, atThisScale, unspecified));
    // The counterpart to the overflowing corner: -FLT_MAX / 2 + FLT_MAX is FLT_MAX / 2, still
    // finite. The rect is therefore passed on to GL, and no count of primitives is demanded.
    table.push_back(shapeRow(
        "RectWithMaximalSize", [=] { ofRect(-kMax / 2, -kMax / 2, kMax, kMax); }, atThisScale,
        unspecified));
    table.push_back(shapeRow(
        "RectCoveringTheWindow", [] { ofRect(-1e6f, -1e6f, 2e6f, 2e6f); },
        "the whole window inked (outlined: nothing inside it)",
        [](const glwindow::Image& image) { EXPECT_EQ(image.count(kBlack), kWidth * kHeight); }));
    // Not marked as refused, because the rect is finite and may reach GL. A fill without area has
    // no pixels, while an outline may still light some.
    table.push_back(shapeRow(
        "RectOfZeroSize", [] { ofRect(512, 384, 0, 0); }, nothingDrawn + " when filled", nothing));
    // 552 - 40 = 512 and 414 - 30 = 384, so the rect spans the same corners as the positive one,
    // with the opposite corner given first.
    table.push_back(shapeRow(
        "RectOfNegativeSize", [] { ofRect(552, 414, -40, -30); },
        "the rect of positive size mirrored onto the same pixels",
        sameAs([] { ofRect(512, 384, 40, 30); })));
    // The mode in force before must survive the unknown value, so the rect lands where corner mode
    // puts it.
    table.push_back(shapeRow(
        "RectModeOutOfRange",
        [] {
            ofSetRectMode(12345);
            ofRect(512, 384, 40, 30);
        },
        "the mode ignored: the rect drawn by its corner",
        sameAs([] { ofRect(512, 384, 40, 30); })));
    table.push_back(shapeRow(
        "LineWithNanEnd", [] { ofLine(10, 10, kNan, 20); }, nothingDrawn, nothing, true));
    table.push_back(shapeRow(
        "LineWithInfiniteEnds", [] { ofLine(-kInf, 10, kInf, 20); }, nothingDrawn, nothing, true));
    table.push_back(shapeRow(
        "LineOfHugeLength", [] { ofLine(-1e30f, 384, 1e30f, 384); }, atThisScale, unspecified));
    table.push_back(shapeRow(
        "LineOfZeroLength", [] { ofLine(512, 384, 512, 384); },
        "no GL error (what GL lights for it is its own)", unspecified));
    table.push_back(shapeRow(
        "TriangleWithNanCorner", [] { ofTriangle(10, 10, 100, kNan, 50, 90); }, nothingDrawn,
        nothing, true));
    table.push_back(shapeRow(
        "TriangleWithInfiniteCorner", [] { ofTriangle(10, 10, kInf, 10, 50, 90); }, nothingDrawn,
        nothing, true));
    table.push_back(shapeRow(
        "TriangleWithHugeCorners", [] { ofTriangle(-1e30f, -1e30f, 1e30f, -1e30f, 0, 1e30f); },
        atThisScale, unspecified));
    table.push_back(shapeRow(
        "EllipseWithNanSize", [] { ofEllipse(512, 384, kNan, 20); }, nothingDrawn, nothing, true));
    table.push_back(shapeRow(
        "EllipseWithInfiniteSize", [] { ofEllipse(512, 384, 20, -kInf); }, nothingDrawn, nothing,
        true));
    table.push_back(shapeRow(
        "EllipseWithNanCentre", [] { ofEllipse(kNan, kNan, 20, 20); }, nothingDrawn, nothing,
        true));
    // Half the width is added to the centre: FLT_MAX + FLT_MAX / 2 overflows although both
    // arguments are finite.
    table.push_back(shapeRow(
        "EllipseWhoseRimOverflows", [=] { ofEllipse(kMax, 0, kMax, 10); },
        nothingDrawn + ": points of its rim would be infinite", nothing, true));
    table.push_back(shapeRow(
        "EllipseOfNegativeSize", [] { ofEllipse(512, 384, -80, -50); },
        "the same pixels as the positive size (the 22-gon is point-symmetric)",
        sameAs([] { ofEllipse(512, 384, 80, 50); })));
    table.push_back(shapeRow(
        "EllipseOfZeroSize", [] { ofEllipse(512, 384, 0, 0); }, nothingDrawn + " when filled",
        nothing));
    table.push_back(shapeRow(
        "EllipseWithHugeSize", [] { ofEllipse(512, 384, 1e30f, 1e30f); }, atThisScale,
        unspecified));
    // One bad vertex among good ones must discard the whole polygon. Leaving out just that vertex
    // would draw a triangle the sketch did not ask for.
    table.push_back(shapeRow(
        "PolygonWithANanVertex",
        [] {
            ofBeginShape();
            ofVertex(100, 100);
            ofVertex(200, 100);
            ofVertex(kNan, 150);
            ofVertex(100, 200);
            ofEndShape(true);
        },
        nothingDrawn + ", the whole polygon", nothing, true));
    table.push_back(shapeRow(
        "PolygonWithAnInfiniteVertex",
        [] {
            ofBeginShape();
            ofVertex(100, 100);
            ofVertex(200, 100);
            ofVertex(150, 150);  // concave: for the tessellator
            ofVertex(200, -kInf);
            ofVertex(100, 200);
            ofEndShape(true);
        },
        nothingDrawn + ", the whole polygon", nothing, true));
    table.push_back(shapeRow(
        "PolygonWithHugeVertices",
        [] {
            ofBeginShape();
            ofVertex(-1e30f, -1e30f);
            ofVertex(1e30f, -1e30f);
            ofVertex(0, 0);  // concave: for the tessellator
            ofVertex(1e30f, 1e30f);
            ofVertex(-1e30f, 1e30f);
            ofEndShape(true);
        },
        atThisScale, unspecified));
    table.push_back(shapeRow(
        "PolygonOfOnePointRepeated",
        [] {
            ofBeginShape();
            for (int i = 0; i < 50; ++i) ofVertex(512, 384);
            ofEndShape(true);
        },
        nothingDrawn + " when filled", nothing));
    // GL_TRIANGLES is a real GL constant but no winding rule, so the check has to be against the
    // rules themselves. The comb is concave and goes through the tessellator, where an accepted
    // wrong rule would matter.
    table.push_back(shapeRow(
        "PolygonWindingRuleOutOfRange",
        [] {
            ofSetPolyMode(-1);
            ofSetPolyMode(GL_TRIANGLES);
            comb(12);
        },
        "the rule ignored: filled by the odd rule", sameAs([] { comb(12); })));
    // The disc covers about 282,743 pixels. The tolerance is an eighth of its circumference, about
    // 236 pixels, since only pixels along the rim can fall either way.
    table.push_back(shapeRow(
        "ConvexPolygonOf100000Vertices", [] { roundPolygon(100000); },
        "its storage grown: a disc of radius 300",
        [](const glwindow::Image& image) {
            EXPECT_NEAR(image.count(kBlack), M_PI * 300 * 300, 2 * M_PI * 300 / 8);
        }));
    // The tooth points lie about 0.008 pixels apart, so single teeth cannot be seen and only the
    // total area can be checked.
    table.push_back(shapeRow(
        "ConcavePolygonOf100000Vertices", [] { comb(100000); },
        "its storage grown and tessellated: the comb's 200 000 pixels",
        [](const glwindow::Image& image) { EXPECT_NEAR(image.count(kBlack), 800 * 250, 800); }));

    // ---- Curves ----
    table.push_back(shapeRow(
        "BezierWithNanControlPoint", [] { ofBezier(100, 100, kNan, 50, 200, 50, 300, 100); },
        nothingDrawn + ", the whole curve", nothing, true));
    table.push_back(shapeRow(
        "CurveWithInfinitePoint", [] { ofCurve(0, 0, 100, 100, 200, kInf, 300, 100); },
        nothingDrawn + ", the whole curve", nothing, true));
    table.push_back(shapeRow(
        "ArcWithNanRadius", [] { ofArc(512, 384, kNan, 50, 0, 90); }, nothingDrawn, nothing, true));
    table.push_back(shapeRow(
        "ArcWithInfiniteAngles", [] { ofArc(512, 384, 50, 50, -kInf, kInf); }, nothingDrawn,
        nothing, true));
    table.push_back(shapeRow(
        "ArcWithHugeRadius", [] { ofArc(512, 384, 1e30f, 1e30f, 0, 90); }, atThisScale,
        unspecified));
    // A radius that is no number does not make the rect itself invalid, so the shape is still
    // drawn. This differs from a size that is not finite, which refuses everything.
    table.push_back(shapeRow(
        "RoundedRectWithNanRadius", [] { ofRectRounded(100, 100, 60, 40, kNan); },
        "square corners: the rect itself", sameAs([] { ofRect(100, 100, 60, 40); })));
    table.push_back(shapeRow(
        "RoundedRectWithInfiniteSize", [] { ofRectRounded(100, 100, kInf, 40, 5); }, nothingDrawn,
        nothing, true));
    table.push_back(shapeRow(
        "ThreeCurveVertices",
        [] {
            ofBeginShape();
            ofCurveVertex(100, 100);
            ofCurveVertex(200, 100);
            ofCurveVertex(200, 200);
            ofEndShape(true);
        },
        nothingDrawn + ": a curve needs four", nothing, true));
    // The outer contour is sound and the bad vertex sits in the inner one. Drawing just the outer
    // contour would fill the hole the sketch asked for.
    table.push_back(shapeRow(
        "ContoursWithANanVertex",
        [] {
            ofBeginShape();
            ofVertex(100, 100);
            ofVertex(300, 100);
            ofVertex(300, 300);
            ofNextContour(true);
            ofVertex(150, 150);
            ofVertex(kNan, 200);
            ofVertex(200, 250);
            ofEndShape(true);
        },
        nothingDrawn + ", every contour", nothing, true));
    // The argument alternates between 0 and 1, so contours are ended both open and closed without
    // a single vertex in any of them.
    table.push_back(shapeRow(
        "EmptyContours",
        [] {
            ofBeginShape();
            for (int i = 0; i < 1000; ++i) ofNextContour(i % 2);
            ofEndShape(true);
        },
        nothingDrawn, nothing, true));

    // ---- Line widths outside GL's range ----
    table.push_back(lineWidthRow("LineWidthZero", 0.0f, "GL's lowest width", false));
    table.push_back(lineWidthRow("LineWidthNegative", -5.0f, "GL's lowest width", false));
    table.push_back(lineWidthRow("LineWidthMinusInfinity", -kInf, "GL's lowest width", false));
    table.push_back(lineWidthRow("LineWidthHuge", 1e30f, "GL's highest width", true));
    table.push_back(lineWidthRow("LineWidthInfinity", kInf, "GL's highest width", true));
    // The last argument has no effect here, as NaN keeps the width set before.
    table.push_back(lineWidthRow("LineWidthNan", kNan, "ignored: the width before", true));

    // ---- Unbalanced and overflowing matrix and style stacks, non-finite transforms ----
    table.push_back(guardRow(
        "AThousandUnbalancedMatrixPops",
        [] {
            for (int i = 0; i < 1000; ++i) ofPopMatrix();
        },
        1000, "the matrix unchanged"));
    table.push_back(
        {"AThousandMatrixPushes",
         "pushes up to GL's stack depth succeed, each one past it logs one OF_WARNING and "
         "changes nothing, no GL error; popping them all restores the matrix",
         [] {
             startFrame();
             const std::vector<double> matrix = glwindow::getDoubles(GL_MODELVIEW_MATRIX, 16);
             const GLint max = getInt(GL_MAX_MODELVIEW_STACK_DEPTH);
             ::testing::internal::CaptureStdout();
             for (int i = 0; i < 1000; ++i) {
                 ofPushMatrix();
                 // Every level gets a different matrix. Pops that went to the wrong level would
                 // therefore not end at the matrix the row started with.
                 ofTranslate(1, 1);
             }
             const std::string log = ::testing::internal::GetCapturedStdout();
             // The stack starts at depth 1, so max - 1 pushes fit. With a depth of 32, 31 succeed
             // and the other 969 warn.
             EXPECT_EQ(countWarnings(log), 1000 - (max - 1));
             EXPECT_EQ(getInt(GL_MODELVIEW_STACK_DEPTH), max);
             EXPECT_EQ(glErrors(), std::vector<GLenum>{});
             // Pops as many levels as were really pushed; the pushes that were refused must not be
             // popped.
             for (int i = 0; i < max - 1; ++i) ofPopMatrix();
             EXPECT_EQ(getInt(GL_MODELVIEW_STACK_DEPTH), 1);
             EXPECT_EQ(glwindow::getDoubles(GL_MODELVIEW_MATRIX, 16), matrix);
         }});
    table.push_back(guardRow(
        "AThousandUnbalancedStylePops",
        [] {
            for (int i = 0; i < 1000; ++i) ofPopStyle();
        },
        1000, "the style unchanged"));
    table.push_back(guardRow(
        "AThousandStylePushes",
        [] {
            for (int i = 0; i < 1000; ++i) ofPushStyle();
            // The changes come after all the pushes, so popping the saved styles has to undo them.
            // guardRow then compares colour, fill and line width with the plain style.
            ofSetColor(255, 0, 0);
            ofNoFill();
            ofSetLineWidth(9);
            for (int i = 0; i < OF_MAX_STYLE_HISTORY; ++i) ofPopStyle();
        },
        1000 - OF_MAX_STYLE_HISTORY, "the first 32 saved; popping them restores the style"));
    // One call per way of passing a bad value, in the short and the long form of each transform.
    // All six must be refused before GL multiplies them in, because NaN would spread through the
    // matrix.
    table.push_back(guardRow(
        "NonFiniteTransforms",
        [] {
            ofTranslate(kNan, 0);
            ofTranslate(0, kInf, 0);
            ofRotate(kNan);
            ofRotate(90, kInf, 0, 0);
            ofScale(-kInf, 1);
            ofScale(1, 1, kNan);
        },
        6, "the matrix unchanged"));

    // ---- Colour records and HSB at non-finite values ----
    table.push_back(
        {"ColourRecordsAndHsbWithNonFiniteValues",
         "NaN counts as 0 and infinities clamp: GL never gets NaN, the window clears to a real "
         "colour",
         [] {
             // Channel by channel, NaN becomes 0, infinity 255, minus infinity 0, and the NaN
             // alpha 0.
             ofSetColor(ofColor(kNan, kInf, -kInf, kNan));
             EXPECT_EQ(getFloats(GL_CURRENT_COLOR, 4), (std::vector<float>{0, 1, 0, 0}));
             // Saturation is NaN and counts as 0, so the colour is a grey whatever the hue. Full
             // brightness makes it white, and the alpha clamps to 0.
             const ofColor hsb = ofColor::fromHsb(kInf, kNan, kInf, -kInf);
             EXPECT_EQ(hsb.r, 255.0f);
             EXPECT_EQ(hsb.g, 255.0f);
             EXPECT_EQ(hsb.b, 255.0f);
             EXPECT_EQ(hsb.a, 0.0f);
             startFrame();
             ofSetBackgroundAuto(false);
             // Red is infinite and clamps to 255, green is NaN and blue minus infinite, so both
             // are 0: the window must be pure red.
             ofBackground(ofColor(kInf, kNan, -kInf, kInf));
             EXPECT_EQ(glwindow::read(0, 0, kWidth, kHeight).count(0xFF0000), kWidth * kHeight);
             ofSetBackgroundAuto(true);
             ofBackground(200, 200, 200);
             ofSetColor(255, 255, 255);
         }});

    // ---- Colours and backgrounds at the ends of int ----
    table.push_back(colourRow("SetColorIntMin", INT_MIN, 0.0f));
    table.push_back(colourRow("SetColorIntMax", INT_MAX, 255.0f));
    table.push_back(backgroundRow("BackgroundIntMin", INT_MIN, kBlack));
    table.push_back(backgroundRow("BackgroundIntMax", INT_MAX, kWhite));

    // ---- Log levels at the ends of int, and a long message ----
    const std::string big = hundredKilobytes();
    table.push_back(logRow("LogLevelIntMin", INT_MIN, "dropped", ""));
    // At this level the text is written without any prefix: four letters and a newline, 5 bytes.
    table.push_back(logRow("LogLevelIntMax", INT_MAX, "kept", "kept\n"));
    table.push_back(logRow("LogHundredKilobytes", OF_ERROR, big, "OF_ERROR: " + big + "\n"));
    table.push_back(logRow("LogHundredKilobytesLevelIntMax", INT_MAX, big, big + "\n"));

    // ---- Random numbers between non-finite bounds ----
    table.push_back(randomRow("RandomNanAndOne", kNan, 1, Expect::NaN, 1));
    table.push_back(randomRow("RandomOneAndNan", 1, kNan, Expect::NaN, 1));
    table.push_back(randomRow("RandomNanAndNan", kNan, kNan, Expect::NaN, 1));
    table.push_back(randomRow("RandomZeroAndInfinity", 0, kInf, Expect::PlusInfinity, 1));
    // The bounds are given the other way round and the result is the same as before, so the order
    // of the arguments must not decide it.
    table.push_back(randomRow("RandomInfinityAndZero", kInf, 0, Expect::PlusInfinity, 1));
    table.push_back(randomRow("RandomMinusInfinityAndZero", -kInf, 0, Expect::NaN, 1));
    table.push_back(randomRow("RandomMinusInfinityAndInfinity", -kInf, kInf, Expect::NaN, 1));
    // Bounds that are equal leave nothing to choose, so the bound itself comes back. Computing the
    // span would give inf - inf, which is NaN.
    table.push_back(randomRow("RandomInfinityAndInfinity", kInf, kInf, Expect::PlusInfinity, 0));
    table.push_back(randomRow("RandomMinusInfinityTwice", -kInf, -kInf, Expect::MinusInfinity, 0));
    // Both bounds are finite, but the span between them is twice FLT_MAX and overflows to
    // infinity, which carries the result with it.
    table.push_back(randomRow("RandomFullFloatRange", -FLT_MAX, FLT_MAX, Expect::PlusInfinity, 1));

    // ---- Numbers and text at their limits ----
    table.push_back(
        {"ParseAndSplitAMillionCharacters",
         "a million digits are no int or float: 0 and one warning line quoting 40 of them; a "
         "million commas split into a million and one empty pieces that join back",
         [] {
             const std::string digits(1'000'000, '9');
             ::testing::internal::CaptureStdout();
             EXPECT_EQ(ofToInt(digits), 0);
             EXPECT_EQ(ofToFloat(digits), 0.f);
             const std::string warnings = ::testing::internal::GetCapturedStdout();
             // One line from each of the two conversions. The size limit below shows that the
             // million digits themselves were not written out.
             EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 2);
             EXPECT_LT(warnings.size(), 200u);
             const std::string commas(1'000'000, ',');
             const std::vector<std::string> pieces = ofSplitString(commas, ",");
             // n separators part n + 1 pieces, all of them empty here. Joining puts a comma
             // between neighbours and so returns exactly the input.
             EXPECT_EQ(pieces.size(), 1'000'001u);
             EXPECT_EQ(ofJoinString(pieces, ","), commas);
             EXPECT_TRUE(ofSplitString(commas, ",", true).empty());
         }});
    table.push_back({"FormatAtTheIntLimits",
                     "precision capped at 100, width at 1024; negative ones add nothing", [] {
                         // DBL_MAX has 309 digits before the point; the point and the capped 100
                         // decimals bring it to 410 characters.
                         EXPECT_EQ(ofToString(DBL_MAX, INT_MAX).size(), 309u + 1 + 100);
                         EXPECT_EQ(ofToString(-DBL_MAX, INT_MAX, INT_MAX, '0').size(), 1024u);
                         EXPECT_EQ(ofToString(1.5f, INT_MIN, INT_MIN), "1.5");
                         EXPECT_EQ(ofToString(INT_MIN, INT_MAX, '0').size(), 1024u);
                         // Zeros in front of "nan" would look like part of a number, so the
                         // padding is five spaces even though '0' was asked for.
                         EXPECT_EQ(ofToString(kNan, 3, 8, '0'), "     nan");
                     }});
    table.push_back({"NoiseAtNonFiniteAndHugeCoordinates",
                     "NaN and infinities give 0.5 (signed 0); huge coordinates stay in 0..1", [] {
                         for (const float bad : {kNan, kInf, -kInf}) {
                             EXPECT_EQ(ofNoise(bad, 0.5f, 0.5f), 0.5f);
                             // Signed noise maps 0..1 onto -1..1, so the neutral 0.5 becomes 0.
                             EXPECT_EQ(ofSignedNoise(0.5f, bad), 0.f);
                         }
                         // 2147483648 is 2 to the power 31, the first whole number past the int
                         // range. Converting such a float to int is undefined behaviour, so the
                         // noise has to bring the coordinate into range first.
                         for (const float huge : {FLT_MAX, -FLT_MAX, 1e20f, 2147483648.f}) {
                             const float n = ofNoise(huge, 0.3f, huge);
                             EXPECT_TRUE(n >= 0.f && n <= 1.f) << huge << ": " << n;
                         }
                     }});
    table.push_back({"MapsAndVectorsWithNothingToDivideBy",
                     "an empty input range maps to outMin, a zero vector normalizes to zero, a "
                     "point over 0 is infinite: no NaN from a division by zero, no trap",
                     [] {
                         EXPECT_EQ(ofMap(1.f, 3.f, 3.f, -2.f, 9.f), -2.f);
                         EXPECT_EQ(ofMap(kInf, 3.f, 3.f, -2.f, 9.f, true), -2.f);
                         EXPECT_EQ(ofNormalize(1.f, 0.f, 0.f), 0.f);
                         EXPECT_TRUE(ofPoint().getNormalized() == ofPoint());
                         // Dividing a float by zero follows IEEE rules: 1 / 0 is infinity and -1 /
                         // 0 minus infinity.
                         const ofPoint overZero = ofPoint(1, -1, 0) / 0.f;
                         EXPECT_EQ(overZero.x, kInf);
                         EXPECT_EQ(overZero.y, -kInf);
                         EXPECT_TRUE(std::isnan(overZero.z));  // 0 / 0
                         // The difference of the two coordinates already overflows to infinity,
                         // and the distance stays there instead of turning into NaN.
                         EXPECT_EQ(ofDist(-FLT_MAX, 0.f, FLT_MAX, 0.f), kInf);
                     }});

    // ---- Window-system floods ----
    table.push_back(
        {"AThousandResizesInARow",
         "each one reaches the sketch with the size already stored, clamped to the screen; the "
         "next frame's viewport is the last size",
         [] {
             RecordingApp app;
             std::vector<std::pair<int, int>> heard;
             // Asked of GLUT at run time, because the clamp depends on the screen the test runs
             // on.
             const int screenWidth = glutGet(GLUT_SCREEN_WIDTH);
             const int screenHeight = glutGet(GLUT_SCREEN_HEIGHT);
             {
                 Attached attached(&app);
                 ::testing::internal::CaptureStdout();  // the warnings of the clamped ones
                 for (int i = 0; i < 1000; ++i) {
                     // Sizes from 0 up to well past the screen, both dimensions hitting 0.
                     const int width = i * 37 % 2003, height = i * 53 % 1499;
                     // Only the upper limit is needed for the expected size, since the generated
                     // sizes are not negative. The first one is 0 x 0 and the last, before
                     // clamping, 909 x 482.
                     heard.emplace_back(std::min(width, screenWidth),
                                        std::min(height, screenHeight));
                     ofAppGlutWindow::resize_cb(width, height);
                 }
                 ::testing::internal::GetCapturedStdout();
                 EXPECT_EQ(ofGetWidth(), heard.back().first);
                 EXPECT_EQ(ofGetHeight(), heard.back().second);
                 ofAppGlutWindow::display();
                 EXPECT_EQ(getInts(GL_VIEWPORT, 4),
                           (std::vector<int>{0, 0, heard.back().first,
                                             std::max(1, heard.back().second)}));
                 // Done while the sketch is still attached, so it hears this resize too and the
                 // expected list gets one more entry, 1001 in all.
                 ofAppGlutWindow::resize_cb(kWidth, kHeight);
                 heard.emplace_back(kWidth, kHeight);
                 glutReshapeWindow(kWidth, kHeight);  // instead of the clamped sizes asked for
             }
             // Compares the whole sequence, so a resize that was merged with another, dropped or
             // delivered late would show.
             EXPECT_EQ(app.resized, heard);
             EXPECT_EQ(app.resizesBeforeTheSizeWasStored, 0);
         }});
    table.push_back({"ResizeToTheIntLimits",
                     "a size beyond the screen is clamped to it and a negative one to 0, with one "
                     "warning naming both sizes; a frame at them stays finite",
                     [] {
                         const int screenWidth = glutGet(GLUT_SCREEN_WIDTH);
                         {
                             ::testing::internal::CaptureStdout();
                             // Created between the start and the end of the capture, because its
                             // constructor prints the warning. Its destructor restores the size at
                             // the end of the block.
                             CachedSize huge(INT_MAX, INT_MIN);
                             const std::string warned = ::testing::internal::GetCapturedStdout();
                             EXPECT_EQ(warned, "OF_WARNING: the window system gave a window of " +
                                                   std::to_string(INT_MAX) + "x" +
                                                   std::to_string(INT_MIN) + "; it is " +
                                                   std::to_string(screenWidth) + "x0\n");
                             EXPECT_EQ(ofGetWidth(), screenWidth);
                             EXPECT_EQ(ofGetHeight(), 0);
                             // Draws a real frame at height 0, the case in which a projection
                             // could divide by zero.
                             ofAppGlutWindow::display();
                             EXPECT_TRUE(allFinite(glwindow::getDoubles(GL_PROJECTION_MATRIX, 16)));
                             EXPECT_TRUE(allFinite(glwindow::getDoubles(GL_MODELVIEW_MATRIX, 16)));
                         }
                         glutReshapeWindow(kWidth, kHeight);  // instead of the clamped size
                         EXPECT_EQ(ofGetWidth(), kWidth);
                     }});
    table.push_back(
        {"NegativeWidth", "no GL error: the viewport is 0 pixels wide", [] {
             {
                 ::testing::internal::CaptureStdout();
                 // The capture keeps the expected clamping warning out of the test's output.
                 CachedSize negative(-5, kHeight);
                 ::testing::internal::GetCapturedStdout();
                 ofAppGlutWindow::display();
                 EXPECT_EQ(getInts(GL_VIEWPORT, 4), (std::vector<int>{0, 0, 0, kHeight}));
             }
         }});
    table.push_back(
        {"MinimisedWindow", "height 0: the next frame's viewport is 1024 by 1", [] {
             {
                 CachedSize minimised(kWidth, 0);
                 ofAppGlutWindow::display();
                 // The cached height stays 0 while the viewport is raised to 1, so the projection
                 // has a height to divide by.
                 EXPECT_EQ(getInts(GL_VIEWPORT, 4), (std::vector<int>{0, 0, kWidth, 1}));
                 EXPECT_TRUE(allFinite(glwindow::getDoubles(GL_PROJECTION_MATRIX, 16)));
             }
             EXPECT_EQ(ofGetHeight(), kHeight);
         }});
    table.push_back(
        {"TenThousandKeyEvents",
         "every ordinary key (Escape only released) as its code 0..255, every special code "
         "ORed with 256, negative and INT_MAX too, to the sketch and then the hub, in order",
         [] {
             RecordingApp app;
             HubRecorder hub;
             std::vector<int> pressed, released;
             Attached attached(&app);
             // All 256 byte values are released, but one fewer is pressed, as Escape is left out.
             for (int key = 0; key < 256; ++key) {
                 // Escape's press ends the process by design; its release does not.
                 if (key != OF_KEY_ESC) {
                     ofAppGlutWindow::keyboard_cb(static_cast<unsigned char>(key), INT_MIN, -1);
                     pressed.push_back(key);
                 }
                 ofAppGlutWindow::keyboard_up_cb(static_cast<unsigned char>(key), INT_MAX, 0);
                 released.push_back(key);
             }
             std::vector<int> codes = {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX};
             // 4801 codes and the four at the ends of int make 4805. Pressed and released they
             // give 9610 events, and with the 511 ordinary ones 10,121.
             for (int code = -2400; code <= 2400; ++code) codes.push_back(code);
             for (const int code : codes) {
                 ofAppGlutWindow::special_key_cb(code, 0, 0);
                 // ORed, not added. 12 becomes 268, but 300 already has the bit for 256 and stays
                 // 300. -1 has every bit set and stays -1, and INT_MAX cannot overflow.
                 pressed.push_back(code | OF_SPECIAL_KEY_BASE);
                 ofAppGlutWindow::special_key_up_cb(code, 0, 0);
                 released.push_back(code | OF_SPECIAL_KEY_BASE);
             }
             ASSERT_GE(pressed.size() + released.size(), 10000u);
             // The lists are compared as a whole, so each event must arrive once, in order and
             // with the same code at both places.
             EXPECT_EQ(app.pressed, pressed);
             EXPECT_EQ(app.released, released);
             EXPECT_EQ(hub.pressed, pressed);
             EXPECT_EQ(hub.released, released);
             // The codes the key table documents, one at a time.
             const std::pair<int, int> documented[] = {{1, 257},   {12, 268}, {100, 356},
                                                       {108, 364}, {-1, -1},  {INT_MAX, INT_MAX}};
             for (const auto& [code, key] : documented) {
                 ofAppGlutWindow::special_key_cb(code, 0, 0);
                 // The expected numbers are written out here and not computed with the OR, so this
                 // also checks the constant used above.
                 EXPECT_EQ(app.pressed.back(), key) << "special key " << code;
             }
             ofAppGlutWindow::keyboard_cb(255, 0, 0);
             EXPECT_EQ(app.pressed.back(), 255) << "a high byte is unsigned";
         }});

    // ---- Image files: missing, not files, empty, not images, damaged, too large ----
    table.push_back(loadRow("ImageMissingFile", "missing.png", "No such file or directory"));
    table.push_back(loadRow("ImageDirectory", "folder.png", "is a directory"));
    table.push_back(loadRow("ImageEmptyFile", "empty.png", "empty"));
    table.push_back(loadRow("ImageTextRenamedPng", "text.png", "neither a PNG nor a JPEG"));
    table.push_back(loadRow("ImageTruncatedPng", "truncated.png", "truncated"));
    table.push_back(loadRow("ImageCorruptPng", "corrupt.png", "bad adaptive filter value"));
    table.push_back(loadRow("ImagePngClaiming100000x100000", "huge.png", "100000"));
    table.push_back(loadRow("ImageTruncatedJpeg", "truncated.jpg", "Premature end"));
    // The empty reason accepts any text, since which fault the decoder meets first depends on how
    // it reads the overwritten tables.
    table.push_back(loadRow("ImageCorruptJpeg", "corrupt.jpg", ""));
    table.push_back(
        loadRow("ImageJpegClaiming60000x60000", "huge.jpg", "beyond the decoding limits"));
    // Bytes given directly have no file name, so the message has to name the source as "<memory>".
    table.push_back(imageRow("ImageNoBytes", {"<memory>", "no data"},
                             [](ofImage& image) { return image.loadImage(nullptr, 0); }));
    table.push_back(
        {"ImageFailedLoadEmptiesALoadedImage", "the image that was there is gone: 0 x 0", [] {
             ofImage image;
             ASSERT_TRUE(image.loadImage(badFiles().path("good.png")));
             // The output is captured and dropped; that a truncated file prints one error line is
             // covered by the row for loading it.
             printedBy([&] { EXPECT_FALSE(image.loadImage(badFiles().path("truncated.jpg"))); });
             EXPECT_FALSE(image.isAllocated());
             EXPECT_EQ(ink(drawn([&] { image.draw(0, 0); })), 0);
         }});

    // ---- Image calls with impossible arguments ----
    static const unsigned char somePixels[16] = {};
    table.push_back(imageRow("SetFromNullPixels", {"no pixels"}, [](ofImage& image) {
        return image.setFromPixels(nullptr, 2, 2, OF_IMAGE_COLOR);
    }));
    // The pixels are valid and only the size is wrong, so the refusal must come from the size. The
    // closure can use the array without capturing it because the array is static.
    table.push_back(imageRow("SetFromPixelsOfSizeZero", {"0 x 2"}, [](ofImage& image) {
        return image.setFromPixels(somePixels, 0, 2, OF_IMAGE_COLOR);
    }));
    table.push_back(imageRow("SetFromPixelsOfNegativeSize", {"-2 x 2"}, [](ofImage& image) {
        return image.setFromPixels(somePixels, -2, 2, OF_IMAGE_GRAYSCALE);
    }));
    table.push_back(imageRow("SetFromPixelsOfUndefinedType", {"type"}, [](ofImage& image) {
        return image.setFromPixels(somePixels, 2, 2, OF_IMAGE_UNDEFINED);
    }));
    table.push_back(imageRow(
        "AllocateIntMaxSquared", {"beyond the decoding limits"},
        [](ofImage& image) { return image.allocate(INT_MAX, INT_MAX, OF_IMAGE_COLOR_ALPHA); }));
    // 8193 x 8192 is 67,117,056 pixels, 8192 more than a square of 8192. Each side looks ordinary
    // by itself, so the product is what has to be checked.
    table.push_back(
        imageRow("AllocateJustOverThePixelLimit", {"beyond the decoding limits"},
                 [](ofImage& image) { return image.allocate(8193, 8192, OF_IMAGE_GRAYSCALE); }));
    table.push_back(imageRow("ResizeAnEmptyImage", {"empty"},
                             [](ofImage& image) { return image.resize(10, 10); }));
    table.push_back(imageRow("GrabScreenOutsideTheWindow", {"outside"},
                             [](ofImage& image) { return image.grabScreen(2000, 10, 10, 10); }));
    // Position plus size overflows int here, so a bounds check that simply adds the two would be
    // undefined behaviour and could let the area through.
    table.push_back(imageRow("GrabScreenAtTheIntLimits", {"outside"}, [](ofImage& image) {
        return image.grabScreen(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    }));
    table.push_back(imageRow("GrabScreenOfNegativeSize", {"outside"},
                             [](ofImage& image) { return image.grabScreen(10, 10, -5, 5); }));
    table.push_back(
        {"ImageResizeAndSaveRefusals",
         "resize to 0 or past the limits and saves under another ending, at a quality out of "
         "range or into a folder that cannot be made (a file stands there; a missing one is "
         "made): false, one OF_ERROR line each, nothing written, the image unchanged",
         [] {
             ofImage image;
             ASSERT_TRUE(image.loadImage(badFiles().path("good.png")));
             // Used below as if it were a folder. Creating a path beneath a regular file fails for
             // every user, even one whom permissions would not stop.
             const std::string folder = badFiles().path("good.png");  // a file, not a folder
             const std::vector<std::pair<std::function<bool()>, std::string>> calls = {
                 {[&] { return image.resize(0, 10); }, "not positive"},
                 {[&] { return image.resize(INT_MAX, 1); }, "beyond the decoding limits"},
                 {[&] { return image.saveImage(badFiles().path("picture.gif")); },
                  "ends in neither"},
                 {[&] { return image.saveImage(badFiles().path("q0.jpg"), 0); }, "quality 0"},
                 {[&] { return image.saveImage(badFiles().path("q101.jpg"), 101); }, "quality 101"},
                 {[&] { return image.saveImage(folder + "/a.png"); }, folder},
                 {[&] { return image.saveImage(folder + "/a.jpg"); }, "Not a directory"},
             };
             // The calls share one image and run in turn, so a refusal that damaged it would also
             // show in the size checked at the end.
             for (const auto& refused : calls) {
                 bool result = true;
                 expectOneErrorLine(printedBy([&] { result = refused.first(); }), {refused.second});
                 EXPECT_FALSE(result) << refused.second;
             }
             EXPECT_EQ(image.getWidth(), 64);
             EXPECT_EQ(image.getHeight(), 64);
             // A save that opened its file before checking the quality would leave something
             // behind; no bytes may be found under that name.
             EXPECT_EQ(readFileBytes(badFiles().path("q0.jpg")).size(), 0u);
         }});

    // ---- Framebuffers and shaders ----
    table.push_back(fboRefusal(
        "FboAllocateZero", [](ofFbo& f) { return f.allocate(0, 0); }, "0 x 0"));
    table.push_back(fboRefusal(
        "FboAllocateNegative", [](ofFbo& f) { return f.allocate(-5, 10); }, "-5 x 10"));
    // The limit is asked for inside the call, when a window and its GL context exist, and not
    // while the table is being built.
    table.push_back(fboRefusal(
        "FboAllocateBeyondTheLimit",
        [](ofFbo& f) { return f.allocate(ofFbo::getMaxSize() + 1, 4); }, "each side must be"));
    table.push_back(fboRefusal(
        "FboAllocateIntMax", [](ofFbo& f) { return f.allocate(INT_MAX, INT_MAX); }, "2147483647"));
    table.push_back(fboRefusal(
        "FboAllocateUnknownFormat", [](ofFbo& f) { return f.allocate(4, 4, GL_RGBA4); }, "format"));
    table.push_back(fboRefusal(
        "FboAllocateTooManySamples", [](ofFbo& f) { return f.allocate(4, 4, GL_RGBA8, 1 << 20); },
        "samples"));
    table.push_back(fboRefusal(
        "FboDriverRefusesTheStorage",
        [](ofFbo& f) {
            // The switch is on for this one allocation and off again before the result is
            // returned, so the framebuffers of later rows are judged by the driver.
            refuseFramebuffers = true;
            const bool allocated = f.allocate(16, 16);
            refuseFramebuffers = false;
            return allocated;
        },
        "GL refused"));
    table.push_back({"FboDrawnAtNaNAndInfinity", "nothing drawn, no GL error", [] {
                         ofFbo fbo;
                         ASSERT_TRUE(fbo.allocate(8, 8));
                         fbo.begin();
                         // Opaque black content: had any of the draws below reached the window, it
                         // would count as ink.
                         ofClear(0, 0, 0, 255);
                         fbo.end();
                         const float bad[] = {kNan, kInf, -kInf};
                         for (float v : bad) {
                             EXPECT_EQ(ink(drawn([&] {
                                           fbo.draw(v, 10);
                                           fbo.draw(10, v, 8, 8);
                                           fbo.draw(10, 10, v, 8);
                                       })),
                                       0);
                         }
                         expectFrameIntact();
                     }});
    table.push_back(fboMisuse("FboBeginWithoutEndAtTheEndOfDraw", 1, [] {
        struct LeavesItBegun : ofBaseApp {
            ofFbo fbo;
            void draw() override {
                // The missing end is the misuse. The frame loop has to notice it after draw
                // returns, end the framebuffer and log one warning.
                fbo.begin();
                ofClear(255, 0, 0, 255);
            }
        } app;
        ASSERT_TRUE(app.fbo.allocate(8, 8));
        ofFrameLoop::start(&app);
        ofFrameLoop::display(nullptr);
        // Detaches the sketch before this function ends, because the object is a local and the
        // loop would otherwise keep a pointer to it.
        ofFrameLoop::start(nullptr);
        EXPECT_FALSE(app.fbo.isCurrent());
        std::vector<unsigned char> pixel(8 * 8 * 4);
        // Red in the framebuffer's own pixels shows that the clear went there; the window is
        // checked separately by fboMisuse. The buffer holds 8 x 8 pixels of four bytes.
        ASSERT_TRUE(app.fbo.readPixels(pixel.data(), 4));
        EXPECT_EQ(pixel[0], 255);
    }));
    table.push_back(fboMisuse("FboEndWithoutBegin", 1, [] {
        ofFbo fbo;
        ASSERT_TRUE(fbo.allocate(8, 8));
        // Two ends without a begin, yet one warning is expected for the pair, so the second must
        // stay quiet.
        fbo.end();
        fbo.end();
    }));
    table.push_back(fboMisuse("FboEndOfOneThatIsNotCurrent", 1, [] {
        ofFbo outer, inner;
        ASSERT_TRUE(outer.allocate(8, 8));
        ASSERT_TRUE(inner.allocate(8, 8));
        outer.begin();
        inner.begin();
        // Ending the outer one while the inner is current is refused with the single warning. The
        // inner stays in use, and both can then be ended in the right order.
        outer.end();
        EXPECT_TRUE(inner.isCurrent());
        inner.end();
        EXPECT_TRUE(outer.isCurrent());
        outer.end();
    }));
    table.push_back(fboMisuse("Fbo1000NestedBegins", 1, [] {
        std::vector<ofFbo> fbos(10);
        for (ofFbo& fbo : fbos) ASSERT_TRUE(fbo.allocate(4, 4));
        // Ten framebuffers take turns, so each is begun a hundred times. Begins past
        // OF_FBO_MAX_NESTING change nothing, and the last accepted one stays current. The index in
        // the check below needs that limit to be at most ten.
        for (int i = 0; i < 1000; ++i) fbos[i % 10].begin();
        EXPECT_TRUE(fbos[OF_FBO_MAX_NESTING - 1].isCurrent());
        // Ends in reverse order, including the ends that belong to refused begins. They must pair
        // up without a further warning, so the whole flood logs one line.
        for (int i = 999; i >= 0; --i) fbos[i % 10].end();
    }));
    table.push_back(fboMisuse("FboDestroyedWhileBound", 1, [] {
        auto fbo = std::make_unique<ofFbo>();
        ASSERT_TRUE(fbo->allocate(8, 8));
        fbo->begin();
        // Destroys the object while it is still the drawing target. Its destructor has to return
        // drawing to the window, as no one can call end any more.
        fbo.reset();
    }));
    table.push_back(
        shaderRefusal("ShaderTenMegabyteSource", std::string(10 << 20, 'x'), "more than"));
    table.push_back(shaderRefusal(
        "ShaderBinaryGarbage",
        [] {
            // The factor 131 is odd, so every run of 256 bytes holds each byte value once, NUL
            // among them. The source must be handled by its length and not as a C string.
            std::string bytes(4096, '\0');
            for (size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>((i * 131 + 7) % 256);
            return bytes;
        }(),
        "does not compile"));
    table.push_back({"ShaderNaNAndInfiniteUniforms", "set, no GL error, the next frame intact", [] {
                         ofShader shader;
                         ASSERT_TRUE(shader.setupShaderFromSource(
                             GL_FRAGMENT_SHADER,
                             "#version 120\nuniform vec4 c;\nuniform float f[2];\n"
                             "void main() { gl_FragColor = c * f[0] * f[1]; }\n"));
                         ASSERT_TRUE(shader.linkProgram());
                         const float bad[2] = {kNan, kInf};
                         // The image is thrown away because the colour GL makes of NaN is not
                         // specified. What counts is the ordinary frame after it.
                         drawn([&] {
                             shader.begin();
                             shader.setUniform4f("c", kNan, kInf, -kInf, kNan);
                             shader.setUniform1fv("f", bad, 2);
                             ofRect(0, 0, 100, 100);
                             shader.end();
                         });
                         expectFrameIntact();
                     }});

    // ---- Font files and sizes ----
    table.push_back(fontRow("FontMissingFile", badFiles().path("missing.ttf"), 24,
                            "No such file or directory"));
    table.push_back(fontRow("FontDirectory", badFiles().path("folder.ttf"), 24, "is a directory"));
    table.push_back(fontRow("FontEmptyFile", badFiles().path("empty.ttf"), 24, "empty"));
    table.push_back(fontRow("FontTextFile", badFiles().path("text.ttf"), 24, "not a font"));
    table.push_back(
        fontRow("FontThatIsAPicture", badFiles().path("picture.ttf"), 24, "not a font"));
    // The font file itself is good in these rows, so only the size can be the reason for the
    // refusal. The message also states the accepted range.
    table.push_back(fontRow("FontSizeZero", kDejaVu, 0, "size 0 is outside 1..512"));
    table.push_back(fontRow("FontSizeNegative", kDejaVu, -12, "size -12 is outside"));
    table.push_back(fontRow("FontSize10000", kDejaVu, 10000, "size 10000 is outside"));
    table.push_back(fontRow("FontSizeIntMin", kDejaVu, INT_MIN, "is outside"));

    // ---- Font names: not a file, so looked up through fontconfig ----
    table.push_back(fontRow("FontNameOfNoInstalledFamily", "No Such Family Anywhere", 24,
                            "no installed font has the family"));
    // In fontconfig's notation the family comes before the colon, so this asks for a style without
    // naming a font.
    table.push_back(fontRow("FontNameOfStylesOnly", ":bold", 24, "the name gives no family"));
    table.push_back(fontRow("FontNameOfAThousandLetters", std::string(1000, 'q'), 24,
                            "no installed font has the family"));
    // A missing file keeps the file's reason, not the name lookup's.
    table.push_back(fontRow("FontBareFileNameThatIsMissing", "NoSuchFont.ttf", 24,
                            "No such file or directory"));

    // ---- Drawing what was never loaded ----
    table.push_back(
        {"DrawingAFontNeverLoaded",
         "nothing drawn; one OF_WARNING line at the first draw, none at the later ones", [] {
             ofTrueTypeFont font;
             glwindow::Image image;
             const std::string first = printedBy([&] {
                 // Two draws in one capture: the count of one warning below shows that the second
                 // stayed silent within the same frame.
                 image = drawn([&] {
                     font.drawString("text", 20, 40);
                     font.drawString("more", 20, 80);
                 });
             });
             EXPECT_EQ(ink(image), 0);
             EXPECT_EQ(countWarnings(first), 1) << first;
             EXPECT_NE(first.find("not loaded"), std::string::npos) << first;
             EXPECT_EQ(printedBy([&] { font.drawString("text", 20, 40); }), "");
             // Another font says so for itself.
             ofTrueTypeFont other;
             // The note that the warning was given belongs to each font object. One kept for the
             // whole process would hide the mistake in a second font.
             EXPECT_EQ(countWarnings(printedBy([&] { other.drawString("text", 20, 40); })), 1);
         }});
    table.push_back({"DrawingAnImageNeverLoaded",
                     "nothing drawn; one OF_WARNING line at the first draw, none at the later ones",
                     [] {
                         ofImage image;
                         glwindow::Image window;
                         const std::string first = printedBy([&] {
                             window = drawn([&] {
                                 image.draw(10, 10);
                                 // Uses the other form of draw, so both forms have to share the
                                 // same one-time warning.
                                 image.draw(10, 10, 500, 500);
                             });
                         });
                         EXPECT_EQ(ink(window), 0);
                         EXPECT_EQ(countWarnings(first), 1) << first;
                         EXPECT_NE(first.find("not loaded"), std::string::npos) << first;
                         EXPECT_EQ(printedBy([&] { image.draw(10, 10); }), "");
                         ofImage other;
                         EXPECT_EQ(countWarnings(printedBy([&] { other.draw(10, 10); })), 1);
                     }});

    // ---- Text that is not UTF-8 ----
    table.push_back(utf8Row("TextLoneContinuationByte", "\x80", 1));
    // The first two bytes of a valid three-byte sequence. They are a correct beginning, so
    // together they count as one invalid part.
    table.push_back(utf8Row("TextTruncatedEuroSign", "\xE2\x82", 1));
    // The next byte is the letter b, which does not continue the sequence. It must be kept as a
    // letter and not swallowed with the bad byte.
    table.push_back(utf8Row("TextLeadByteAtTheEnd", "\xC3", 1));
    // C0 cannot begin any valid sequence, so it stands alone, and AF is then a stray continuation
    // byte: two parts.
    table.push_back(utf8Row("TextOverlongSlash", "\xC0\xAF", 2));
    // After ED the second byte may be at most 9F. A0 already breaks the sequence, so each of the
    // three bytes is replaced by itself.
    table.push_back(utf8Row("TextSurrogate", "\xED\xA0\x80", 3));
    // After F4 the second byte may be at most 8F, the end of Unicode. 90 is past it, so all four
    // bytes are replaced one by one.
    table.push_back(utf8Row("TextAboveU10FFFF", "\xF4\x90\x80\x80", 4));
    table.push_back(utf8Row("TextBytesFEAndFF", "\xFE\xFF", 2));
    return table;
}

// ---- The test ------------------------------------------------------------------------------

class HostileInput : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        // Needed even by rows that draw nothing themselves, since reading GL's error flags
        // requires a current context.
        glwindow::open();
        glErrors();  // whatever opening the window left behind is not this row's
    }
};

TEST_P(HostileInput, GetsTheDocumentedResult) {
    // Attaches the documented result to every failure inside the row, including those from helpers
    // that know nothing of it.
    SCOPED_TRACE(GetParam().result);
    GetParam().check();
    // Sees just the flags still pending. A check inside a row that reads the errors also clears
    // them, so it has to report them itself.
    EXPECT_EQ(glErrors(), std::vector<GLenum>{});
    EXPECT_EQ(ofGetWidth(), kWidth) << "the row left the cached size changed";
    EXPECT_EQ(ofGetHeight(), kHeight) << "the row left the cached size changed";
}

// The table is built when googletest registers the tests, in each process, even if a filter then
// picks a single row.
INSTANTIATE_TEST_SUITE_P(Table, HostileInput, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
