// Vector output from real renders: the vector sketch run headless with OF_SVG and OF_PDF and
// through the render command's --svg and --pdf, the files read by pdfinfo, rsvg-convert and the
// runtime's picture comparison, a sketch that exits while recording, and every bad option with
// its message and status. No X server: every child runs with DISPLAY removed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ofImageCompare.h"

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the command line in folder, with no display and no OF_ variables but those given.
Outcome runIn(const TempFolder& folder, const std::string& environment,
              const std::string& command) {
    const std::string line = "cd '" + folder.path() + "' && env -u DISPLAY " +
                             "$(env | grep -o '^OF_[A-Z_]*' | sed 's/^/-u /') " + environment +
                             " " + command + " > out.txt 2> err.txt";
    const int status = std::system(line.c_str());
    Outcome outcome;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = readFileText(folder.file("out.txt"));
    outcome.err = readFileText(folder.file("err.txt"));
    return outcome;
}

int pdfPages(const std::string& pdf) {
    const std::string out = "/tmp/pdfinfo." + std::to_string(getpid());
    std::system(("pdfinfo '" + pdf + "' > " + out + " 2>&1").c_str());
    const std::string info = readFileText(out);
    std::remove(out.c_str());
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

const std::string kSketch = VECTOR_SKETCH_BINARY;

// A thousand frames into one PDF: a thousand pages, and the summary says so.
TEST(VectorRender, AThousandFramesAThousandPages) {
    TempFolder folder{"vectorRender"};
    const Outcome o =
        runIn(folder, "OF_HEADLESS=1 OF_FRAMES=1000 OF_SIZE=16x16 OF_PDF=frames.pdf", kSketch);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(pdfPages(folder.file("frames.pdf")), 1000);
    EXPECT_NE(o.err.find("PDF of 1000 pages in frames.pdf"), std::string::npos) << o.err;
}

// SVGs beside PNGs: one of each a frame, and each SVG, rendered, the PNG of its frame (but for
// the circle's antialiased rim).
TEST(VectorRender, AnSvgBesideEachPng) {
    TempFolder folder{"vectorRender"};
    const Outcome o =
        runIn(folder, "OF_HEADLESS=1 OF_FRAMES=3 OF_OUT=png OF_SVG=svg-%03d.svg", kSketch);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("3 PNGs in png, 3 SVGs"), std::string::npos) << o.err;
    for (int frame = 1; frame <= 3; ++frame) {
        const std::string svg = folder.file("svg-00" + std::to_string(frame) + ".svg");
        const std::string png = folder.file("png/frame-0000" + std::to_string(frame) + ".png");
        ASSERT_EQ(std::system(("rsvg-convert -o '" + svg + ".png' '" + svg + "'").c_str()), 0);
        ofImageComparison comparison;
        std::string error;
        const ofImageTolerance tolerance{64, 0.03};
        ASSERT_TRUE(ofCompareImageFiles(svg + ".png", png, tolerance, comparison, error)) << error;
        EXPECT_TRUE(comparison.passed) << frame << ": " << comparison.share;
    }
    // The square moved: the frames' files differ.
    EXPECT_NE(readFileText(folder.file("svg-001.svg")), readFileText(folder.file("svg-002.svg")));
    std::vector<std::string> names = folder.names();
    EXPECT_EQ(names.size(), 3u + 3u + 1u + 2u);  // the SVGs, their renders, png/, out and err
}

// The render command's --svg and --pdf, and a name without a frame number: it ends up holding
// the last frame.
TEST(VectorRender, TheRenderCommand) {
    TempFolder folder{"vectorRender"};
    Outcome o = runIn(folder, "", RENDER_SCRIPT " --frames 4 --pdf r.pdf " + kSketch);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(pdfPages(folder.file("r.pdf")), 4);
    o = runIn(folder, "", RENDER_SCRIPT " --frames 2 --svg last.svg " + kSketch);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("2 SVGs"), std::string::npos) << o.err;
    EXPECT_NE(readFileText(folder.file("last.svg")).find("</svg>"), std::string::npos);
    o = runIn(folder, "", RENDER_SCRIPT " --svg a.svg --pdf b.pdf " + kSketch);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("--svg and --pdf both given"), std::string::npos) << o.err;
}

// Bad options end the render before its first frame, with one line and status 2, and leave no
// file behind.
struct BadOption {
    const char* environment;
    const char* message;
};

class VectorRenderOption : public ::testing::TestWithParam<BadOption> {};
void PrintTo(const BadOption& option, std::ostream* out) { *out << option.environment; }

TEST_P(VectorRenderOption, EndsBeforeTheFirstFrame) {
    TempFolder folder{"vectorRender"};
    const Outcome o =
        runIn(folder, std::string("OF_HEADLESS=1 OF_FRAMES=2 ") + GetParam().environment, kSketch);
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find(GetParam().message), std::string::npos) << o.err;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"err.txt", "out.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Options, VectorRenderOption,
    ::testing::Values(
        BadOption{"OF_SVG=frame-%s.svg", "OF_SVG=frame-%s.svg: name the files"},
        BadOption{"OF_SVG=a%d-%d.svg", "at most one frame number"},
        BadOption{"OF_SVG=a%5d.svg", "at most one frame number"},
        BadOption{"OF_SVG=x.svg OF_PDF=y.pdf", "OF_SVG and OF_PDF both given"},
        BadOption{"OF_PDF=missing/y.pdf", "render: OF_PDF: missing/y.pdf: No such file"},
        BadOption{"OF_SVG=missing/%d.svg", "render: OF_SVG: missing/1.svg: No such file"}),
    [](const ::testing::TestParamInfo<BadOption>& info) { return std::to_string(info.index); });

// A window with a display: OF_SVG and OF_PDF describe a render and need the headless window.
TEST(VectorRender, OnlyForAHeadlessRender) {
    TempFolder folder{"vectorRender"};
    const Outcome o = runIn(folder, "OF_HEADLESS=0 OF_PDF=x.pdf", kSketch);
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find("OF_PDF describes a render"), std::string::npos) << o.err;
}

// A sketch that ends itself while recording: the exit sequence writes the file, with the three
// frames drawn since the begin. One that ends before drawing a frame writes nothing.
TEST(VectorRender, ExitWhileRecording) {
    TempFolder folder{"vectorRender"};
    Outcome o = runIn(folder, "OF_HEADLESS=1", kSketch + " exit left.pdf");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(pdfPages(folder.file("left.pdf")), 3);
    EXPECT_EQ(o.out, "");  // an expected way to finish: nothing to warn of
    o = runIn(folder, "OF_HEADLESS=1", kSketch + " setup-exit none.svg");
    EXPECT_EQ(o.status, 0) << o.err;
    for (const std::string& name : folder.names()) EXPECT_NE(name, "none.svg");
}

// The plotter example rendered: every element but the background is an unfilled path, one per
// shape (36 ellipses, the spiral's 400 points in one, the caption's squares filled as the one
// path of the bitmap line), and the file looks like the frame.
TEST(VectorRender, ThePlotterExample) {
    TempFolder folder{"vectorRender"};
    const Outcome o =
        runIn(folder, "", RENDER_SCRIPT " --frames 1 --out png --svg plot.svg " PLOTTER_BINARY);
    ASSERT_EQ(o.status, 0) << o.err;
    ASSERT_EQ(std::system(("python3 '" TESTS_DIR "/vector/svgShapes.py' '" +
                           folder.file("plot.svg") + "' > '" + folder.file("shapes.txt") + "'")
                              .c_str()),
              0);
    const std::string shapes = readFileText(folder.file("shapes.txt"));
    int rects = 0, outlines = 0, filled = 0, spiral = 0;
    size_t start = 0;
    while (start < shapes.size()) {
        const size_t end = shapes.find('\n', start);
        const std::string line = shapes.substr(start, end - start);
        rects += line.rfind("rect ", 0) == 0;
        outlines += line.rfind("path none ", 0) == 0;
        filled += line.rfind("path rgb", 0) == 0;
        spiral += line.rfind("path none rgb(7.843137%,7.843137%,7.843137%) 400", 0) == 0;
        start = end == std::string::npos ? shapes.size() : end + 1;
    }
    EXPECT_EQ(rects, 1) << shapes;
    EXPECT_EQ(outlines, 37) << shapes;
    EXPECT_EQ(spiral, 1) << shapes;
    EXPECT_EQ(filled, 1) << shapes;  // the caption
    ASSERT_EQ(std::system(("rsvg-convert -o '" + folder.file("plot.png") + "' '" +
                           folder.file("plot.svg") + "'")
                              .c_str()),
              0);
    ofImageComparison comparison;
    std::string error;
    // Thin lines, antialiased in the file and aliased on screen, differ in shade along every
    // line; by more than half the scale only where one side has ink and the other none near.
    const ofImageTolerance tolerance{128, 0.02};
    ASSERT_TRUE(ofCompareImageFiles(folder.file("plot.png"), folder.file("png/frame-00001.png"),
                                    tolerance, comparison, error))
        << error;
    EXPECT_TRUE(comparison.passed) << comparison.share;
}

}  // namespace
