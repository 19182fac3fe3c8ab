// Saving the frame being drawn: when the file cannot be written, false, one error line naming
// the path and the reason, and whatever was at the path before left as it was; outside draw, a
// refusal; after a scripted resize, only the pixels that exist. On the headless window, with no
// X server.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <Poco/Delegate.h>

#include "Headless.h"
#include "TempFolder.h"
#include "ofEvents.h"
#include "ofFileUtils.h"
#include "ofFrameLoop.h"
#include "ofPngFile.h"
#include "ofSaveScreen.h"

namespace fs = std::filesystem;

namespace {

// ofSaveScreen called from a draw listener in one frame of the frame loop, as a sketch calls it.
std::string pathToSave;
bool savedInDraw = false;
void saveFromListener(const void*, ofEventArgs&) { savedInDraw = ofSaveScreen(pathToSave); }
bool saveInDraw(const std::string& path) {
    pathToSave = path;
    savedInDraw = false;
    ofEvents.draw += Poco::delegate(saveFromListener);
    ofFrameLoop::display(nullptr);
    ofEvents.draw -= Poco::delegate(saveFromListener);
    return savedInDraw;
}

class SaveScreen : public ::testing::Test {
protected:
    void SetUp() override {
        headless::open();
        ASSERT_TRUE(temporary.made());
        // Open to look into, as an ordinary folder is, so what the unprivileged save meets
        // inside it is what a case sets up.
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    }
    // A case may have locked the folder; it is removed as the fixture ends.
    void TearDown() override { fs::permissions(folder, fs::perms::owner_all); }
    // Saves with the file-system rights of an unprivileged user, since root writes anywhere
    // (the file-system uid is per thread, and the save runs on this one).
    static bool saveAsNobody(const std::string& path, std::string* log) {
        const bool root = geteuid() == 0;
        if (root) setfsuid(65534);
        ::testing::internal::CaptureStdout();
        const bool saved = saveInDraw(path);
        fflush(stdout);
        *log = ::testing::internal::GetCapturedStdout();
        if (root) setfsuid(0);
        return saved;
    }
    TempFolder temporary{"saveScreen"};
    const fs::path folder{temporary.path()};
};

TEST_F(SaveScreen, IntoAnUnwritableFolderFailsWithOneLineAndKeepsTheOldFile) {
    const fs::path path = folder / "frame.png";
    std::ofstream(path) << "the old picture";
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    std::string log;
    EXPECT_FALSE(saveAsNobody(path.string(), &log));
    EXPECT_EQ(log,
              "OF_ERROR: ofSaveScreen: cannot save " + path.string() + ": Permission denied\n");
    EXPECT_EQ(readFileText(path), "the old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// A missing folder is made, as a sketch author expects of ofSaveScreen("shots/one.png"); one
// that cannot be made (inside a folder the user may not write) fails with that reason.
TEST_F(SaveScreen, IntoAMissingFolderMakesItOrFailsWithTheReasonItCannot) {
    const fs::path made = folder / "missing" / "deeper" / "frame.png";
    EXPECT_TRUE(saveInDraw(made.string()));
    EXPECT_TRUE(fs::is_regular_file(made));
    fs::remove_all(folder / "missing");

    const fs::path path = folder / "missing" / "frame.png";
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    std::string log;
    EXPECT_FALSE(saveAsNobody(path.string(), &log));
    EXPECT_EQ(log, "OF_ERROR: ofSaveScreen: cannot save " + path.string() +
                       ": cannot make the folder " + (folder / "missing").string() +
                       ": Permission denied\n");
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

// Relative names go to the data folder, missing folders made there.
TEST_F(SaveScreen, ARelativeNameSavesIntoTheDataFolder) {
    ofSetDataPathRoot(folder.string());
    const bool saved = saveInDraw("shots/one.png");
    ofSetDataPathRoot("");
    EXPECT_TRUE(saved);
    EXPECT_TRUE(fs::is_regular_file(folder / "shots" / "one.png"));
}

// Before any window exists the surface is 0 x 0: nothing is read back and nothing is written.
TEST(SaveScreenWithoutWindow, FailsWithOneLineAndWritesNoFile) {
    TempFolder temporary{"saveScreenNoWindow"};
    ASSERT_TRUE(temporary.made());
    const std::string path = temporary.file("frame.png");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(ofSaveScreen(path));
    fflush(stdout);
    EXPECT_EQ(
        ::testing::internal::GetCapturedStdout(),
        "OF_ERROR: ofSaveScreen: cannot save " + path + ": no frame to read (the window is 0x0)\n");
    EXPECT_TRUE(temporary.names().empty());
}

// ---- A real sketch, rendered headless -------------------------------------------------------

struct SketchRun {
    int status = -1;
    std::string out;  // standard output: the sketch's lines and the runtime's log
};

// Runs the screen sketch headless for three frames in folder, with the input script given.
SketchRun runScreenSketch(const fs::path& folder, const std::string& script) {
    std::ofstream(folder / "input.txt") << script;
    const std::string command =
        "cd '" + folder.string() +
        "' && env -u DISPLAY OF_HEADLESS=1 OF_FRAMES=3 OF_INPUT=input.txt '" +
        SCREEN_SKETCH_BINARY "' '" + folder.string() + "' >out.txt 2>err.txt";
    SketchRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFileText(folder / "out.txt");
    return run;
}

uint32_t pixelAt(const ofPixels& png, int x, int y) {
    const unsigned char* p = &png.data[(static_cast<size_t>(y) * png.width + x) * png.channels];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

bool loadPng(const fs::path& path, ofPixels& png) {
    std::string error;
    return ofLoadPng(path.string(), png, error);
}

// Outside draw the back buffer holds no frame of the sketch's: setup, update and a key callback
// are refused with one line each and leave no file; draw saves.
TEST(SaveScreenInASketch, OutsideDrawIsRefusedWithOneLineAndNoFile) {
    TempFolder temporary{"saveScreenOutside"};
    ASSERT_TRUE(temporary.made());
    const fs::path folder = temporary.path();
    const SketchRun run = runScreenSketch(folder, "2 keydown a\n");
    EXPECT_EQ(run.status, 0) << run.out;
    for (const char* place : {"setup", "update", "keyPressed"}) {
        SCOPED_TRACE(place);
        EXPECT_NE(run.out.find(std::string(place) + ": refused"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("OF_ERROR: ofSaveScreen: cannot save " + (folder / place).string() +
                               ".png: called outside draw"),
                  std::string::npos)
            << run.out;
        EXPECT_FALSE(fs::exists(folder / (std::string(place) + ".png")));
    }
    size_t errors = 0;
    for (size_t at = run.out.find("OF_ERROR"); at != std::string::npos;
         at = run.out.find("OF_ERROR", at + 1))
        ++errors;
    EXPECT_EQ(errors, 3u) << run.out;
    EXPECT_NE(run.out.find("frame1: saved 320x240"), std::string::npos) << run.out;
    ofPixels png;
    ASSERT_TRUE(loadPng(folder / "frame1.png", png));
    EXPECT_EQ(png.width, 320);
    EXPECT_EQ(png.height, 240);
    EXPECT_EQ(pixelAt(png, 5, 5), 0xFF0000u);
    EXPECT_EQ(pixelAt(png, 5, 235), 0x0000FFu);
}

// A scripted resize far beyond the 320x240 pbuffer: the sketch is told 16384x16384, but saving
// and grabbing read only the pixels that exist, the window's lower-left 320x240, where the blue
// square at the window's bottom-left corner lies; the red one at its top is not in them.
TEST(SaveScreenInASketch, AfterAScriptedResizeBeyondThePbufferReadsOnlyThePbuffer) {
    TempFolder temporary{"saveScreenResized"};
    ASSERT_TRUE(temporary.made());
    const fs::path folder = temporary.path();
    const SketchRun run = runScreenSketch(folder, "2 resize 16384 16384\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("frame3: saved 16384x16384"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("frame3 grab: saved 320x240"), std::string::npos) << run.out;
    const struct {
        const char* file;
        bool redAtTheTop;  // the frame shows the top-left red square at (5, 5)
    } cases[] = {
        {"frame1.png", true},
        {"frame1-grab.png", true},
        {"frame3.png", false},
        {"frame3-grab.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ofPixels png;
        ASSERT_TRUE(loadPng(folder / c.file, png));
        EXPECT_EQ(png.width, 320);
        EXPECT_EQ(png.height, 240);
        const uint32_t background = pixelAt(png, 160, 120);
        EXPECT_NE(background, 0xFF0000u);
        EXPECT_NE(background, 0x0000FFu);
        EXPECT_EQ(pixelAt(png, 5, 5), c.redAtTheTop ? 0xFF0000u : background);
        EXPECT_EQ(pixelAt(png, 5, 235), 0x0000FFu);
    }
}

}  // namespace
