// Saving the frame being drawn when the file cannot be written: false, one error line naming
// the path and the reason, and whatever was at the path before left as it was. On the headless
// window, with no X server.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Headless.h"
#include "TempFolder.h"
#include "ofSaveScreen.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
        const bool saved = ofSaveScreen(path);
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
    EXPECT_EQ(contents(path), "the old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(SaveScreen, IntoAMissingFolderFailsWithItsReason) {
    const fs::path path = folder / "missing" / "frame.png";
    std::string log;
    EXPECT_FALSE(saveAsNobody(path.string(), &log));
    EXPECT_EQ(log.rfind("OF_ERROR: ofSaveScreen: cannot save " + path.string() + ": ", 0), 0u)
        << log;
    EXPECT_NE(log.find("No such file or directory"), std::string::npos) << log;
}

// Before any window exists the surface is 0 x 0: nothing is read back and nothing is written.
TEST(SaveScreenWithoutWindow, FailsWithOneLineAndWritesNoFile) {
    TempFolder temporary{"saveScreenNoWindow"};
    ASSERT_TRUE(temporary.made());
    const std::string path = temporary.file("frame.png");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(ofSaveScreen(path));
    fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "OF_ERROR: ofSaveScreen: cannot save " + path +
                  ": no frame to read (the window is 0x0)\n");
    EXPECT_TRUE(temporary.names().empty());
}

}  // namespace
