// The file check that the image loader, the PNG unit and the font share: one reason for each way
// a path can name nothing to read, the same from each of them.
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "TempFolder.h"
#include "ofFileCheck.h"
#include "ofPngFile.h"
#include "ofTrueTypeFont.h"

namespace {

class FileCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.made());
        // Open to look into, as an ordinary folder is, for the unprivileged checks below.
        chmod(folder.path().c_str(), 0755);
        std::ofstream(folder.file("five.bin")) << "12345";
        std::ofstream(folder.file("empty.bin"));
        std::ofstream(folder.file("locked.bin")) << "secret";
        chmod(folder.file("locked.bin").c_str(), 0600);
        mkdir(folder.file("folder").c_str(), 0755);
    }
    // The check as an unprivileged user, since root reads anything (the file-system uid is per
    // thread, and the check runs on this one).
    static bool checkAsNobody(const std::string& path, long long& size, std::string& error) {
        const bool root = geteuid() == 0;
        if (root) setfsuid(65534);
        const bool ok = ofCheckFile(path, size, error);
        if (root) setfsuid(0);
        return ok;
    }
    TempFolder folder{"ofFileCheck"};
};

TEST_F(FileCheck, EachWayOfHavingNothingToReadHasItsReason) {
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder.file("missing.bin"), "No such file or directory"},
        {folder.file("folder"), "is a directory"},
        {"/dev/null", "is not a regular file"},
        {folder.file("empty.bin"), "the file is empty"},
        {folder.file("locked.bin"), "Permission denied"},
        {folder.file("five.bin/below"), "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        long long size = -7;
        std::string error;
        EXPECT_FALSE(checkAsNobody(c.path, size, error));
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(size, -7) << "left as it was";
    }
}

TEST_F(FileCheck, AReadableFileGivesItsLength) {
    long long size = 0;
    std::string error;
    EXPECT_TRUE(checkAsNobody(folder.file("five.bin"), size, error));
    EXPECT_EQ(size, 5);
    EXPECT_EQ(error, "");
}

// The PNG unit gives the check's reason as it is; the font (which logs) names it after the path.
TEST_F(FileCheck, ThePngUnitAndTheFontGiveTheSameReasons) {
    for (const char* name : {"missing.bin", "folder", "empty.bin"}) {
        SCOPED_TRACE(name);
        long long size = 0;
        std::string expected;
        ASSERT_FALSE(ofCheckFile(folder.file(name), size, expected));
        ofPixels pixels;
        std::string error;
        EXPECT_FALSE(ofLoadPng(folder.file(name), pixels, error));
        EXPECT_EQ(error, expected);
        ofTrueTypeFont font;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(font.loadFont(folder.file(name), 12));
        fflush(stdout);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  "OF_ERROR: ofTrueTypeFont: cannot load font \"" + folder.file(name) +
                      "\": " + expected + "\n");
    }
}

}  // namespace
