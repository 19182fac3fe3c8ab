// Folders, file existence and the data folder, on real files in a temporary folder: the data
// path's three roots, ofDirectory's calls as tables of cases, and saving into a missing folder.
#include "ofFileUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "ofImage.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own temporary folder on disk. The data root is one setting for the whole
// process, so a test that changes it would affect the next one if TearDown did not put it back to
// empty.
class FileUtils : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temporary.made()); }
    void TearDown() override { ofSetDataPathRoot(""); }
    TempFolder temporary{"ofFileUtils"};
    // Initialised from temporary, so it has to stay declared after it: members are built in
    // declaration order.
    const fs::path folder{temporary.path()};
};

// ---- The data folder ------------------------------------------------------------------------

TEST_F(FileUtils, RelativeNamesResolveAgainstTheRootAndAbsoluteOnesPassUnchanged) {
    // Beside this test binary there is no data/ folder: the default is the working directory.
    EXPECT_EQ(ofGetDataPathRoot(), "");
    // The rows fix the joining rule: one slash between root and name, none doubled when the root
    // already ends in one, none added for an empty name, and ".." kept as written rather than
    // folded away.
    const struct {
        const char* root;
        const char* name;
        std::string expected;
    } cases[] = {
        {"", "photo.jpg", "photo.jpg"},
        {"", "/abs/photo.jpg", "/abs/photo.jpg"},
        {"", "", ""},
        {"/sketch/data", "photo.jpg", "/sketch/data/photo.jpg"},
        {"/sketch/data", "shots/one.png", "/sketch/data/shots/one.png"},
        {"/sketch/data", "/abs/photo.jpg", "/abs/photo.jpg"},
        {"/sketch/data", "", "/sketch/data"},
        {"/sketch/data/", "a.png", "/sketch/data/a.png"},
        {"relative", "a.png", "relative/a.png"},
        {"/sketch/data", "../up.png", "/sketch/data/../up.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.root) + " + " + c.name);
        ofSetDataPathRoot(c.root);
        EXPECT_EQ(ofToDataPath(c.name), c.expected);
    }
}

// A copy of this binary with a data/ folder beside it takes that folder as its default root.
TEST_F(FileUtils, TheDefaultRootIsDataBesideTheExecutableWhenThatExists) {
    // The test runs itself a second time as a child process. The child, told apart by this
    // variable, prints its default root and returns here, so it does not start another copy.
    if (std::getenv("OF_TEST_PRINT_DATA_ROOT")) {
        std::printf("root=%s\n", ofGetDataPathRoot().c_str());
        return;
    }
    const fs::path copy = folder / "sketch";
    // A real copy, not a link: Linux resolves a link when running it, so the child's
    // /proc/self/exe would name the original binary's folder, which has no data/ beside it.
    fs::copy_file(fs::read_symlink("/proc/self/exe"), copy);
    fs::create_directory(folder / "data");
    // Starting from / keeps the working directory apart from the sketch's folder, so a root found
    // relative to it could not pass. The filter limits the child to this one test, and 2>&1 brings
    // its errors into the text shown on failure.
    const std::string command = "cd / && OF_TEST_PRINT_DATA_ROOT=1 '" + copy.string() +
                                "' --gtest_filter=FileUtils.TheDefaultRootIs* 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    // Closing waits for the child and gives its exit status; 0 means that its own run of the test
    // passed too.
    EXPECT_EQ(pclose(out), 0) << text;
    // Searched for rather than compared whole, because the child's output also holds the test
    // runner's lines. The closing newline makes the path match to its end.
    EXPECT_NE(text.find("root=" + (folder / "data").string() + "\n"), std::string::npos) << text;
}

// ---- Files and folders ----------------------------------------------------------------------

TEST_F(FileUtils, ExistenceTellsFilesFromFolders) {
    std::ofstream(folder / "a.txt") << "a";
    fs::create_directory(folder / "sub");
    // A link is judged by what it points to, so this one counts as a file and not as a folder.
    fs::create_symlink(folder / "a.txt", folder / "link");
    const struct {
        const char* name;
        bool file, directory;
    } cases[] = {
        {"a.txt", true, false},    {"sub", false, true}, {"link", true, false},
        {"missing", false, false}, {"", false, true},  // the data folder itself
    };
    ofSetDataPathRoot(folder.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ofFile::doesFileExist(c.name), c.file);
        EXPECT_EQ(ofDirectory::doesDirectoryExist(c.name), c.directory);
        // The object's exists() has to agree with the static call on each name.
        EXPECT_EQ(ofDirectory(c.name).exists(), c.directory);
    }
    // Not through the data folder: relative to the working directory.
    EXPECT_FALSE(ofFile::doesFileExist("a.txt", false));
    // With false as second argument the path is taken as it stands, so the absolute form finds the
    // file that the bare name above did not.
    EXPECT_TRUE(ofFile::doesFileExist((folder / "a.txt").string(), false));
}

// The rows share one folder and depend on their order: the second "one" finds the folder made by
// the first, and "a/b/c" fails without recursion because "a" is missing, then succeeds with it.
TEST_F(FileUtils, CreateMakesFoldersRecursivelyOnlyWhenAsked) {
    std::ofstream(folder / "file") << "x";
    ofSetDataPathRoot(folder.string());
    const struct {
        const char* name;
        bool recursive;
        bool made;
    } cases[] = {
        {"one", false, true},        {"one", false, true},  // already there: still true
        {"a/b/c", false, false},     {"a/b/c", true, true}, {"file", true, false},
        {"file/under", true, false}, {"", true, true},  // the data folder itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ofDirectory::createDirectory(c.name, true, c.recursive), c.made);
    }
    EXPECT_TRUE(fs::is_directory(folder / "a" / "b" / "c"));
    // The refused rows "file" and "file/under" must leave the existing file in place, not replace
    // it with a folder.
    EXPECT_TRUE(fs::is_regular_file(folder / "file"));
    // Called without arguments, create() makes missing parents as well: "x" does not exist before
    // this.
    EXPECT_TRUE(ofDirectory("x/y").create());
    EXPECT_TRUE(fs::is_directory(folder / "x" / "y"));
}

TEST_F(FileUtils, ListIsSortedAndFilteredByExtension) {
    // Names picked for the edges of extension matching: "d.png.txt" counts as txt by its last
    // part, and "png" has no extension at all, so the png filter must pass over both.
    for (const char* name : {"b.png", "a.PNG", "c.jpg", "d.png.txt", "png", "e.Jpeg", "zz"})
        std::ofstream(folder / name) << name;
    // Folders are listed beside files and go through the same filter by name, so this one appears
    // under "png".
    fs::create_directory(folder / "sub.png");
    const struct {
        std::vector<std::string> allowed;
        std::vector<std::string> names;
    } cases[] = {
        {{}, {"a.PNG", "b.png", "c.jpg", "d.png.txt", "e.Jpeg", "png", "sub.png", "zz"}},
        {{"png"}, {"a.PNG", "b.png", "sub.png"}},
        {{".png", "JPG"}, {"a.PNG", "b.png", "c.jpg", "sub.png"}},
        {{"jpeg"}, {"e.Jpeg"}},
        {{"gif"}, {}},
    };
    for (const auto& c : cases) {
        // A new listing for each row, since allowExt adds to what the object already allows and
        // would carry over.
        ofDirectory listing(folder.string(), false);
        // A leading dot and letter case make no difference: ".png" and "JPG" together let in a.PNG
        // and c.jpg. With no call at all, everything is listed.
        for (const std::string& ext : c.allowed) listing.allowExt(ext);
        EXPECT_EQ(listing.listDir(), static_cast<int>(c.names.size()));
        std::vector<std::string> names;
        for (int i = 0; i < listing.size(); ++i) {
            names.push_back(listing.getName(i));
            EXPECT_EQ(listing.getPath(i), (folder / listing.getName(i)).string());
        }
        EXPECT_EQ(names, c.names);
        // An index outside the list, here -1 and one past the end, gives an empty string.
        EXPECT_EQ(listing.getName(-1), "");
        EXPECT_EQ(listing.getPath(listing.size()), "");
    }
    ofDirectory missing((folder / "missing").string(), false);
    EXPECT_EQ(missing.listDir(), 0);
    // Through the data folder.
    ofSetDataPathRoot(folder.string());
    ofDirectory data("");
    data.allowExt("jpg");
    // Only c.jpg counts: "jpg" and "jpeg" are different extensions, so e.Jpeg stays out.
    EXPECT_EQ(data.listDir(), 1);
}

// Order matters here too: "full" is first refused with its contents intact, then removed by the
// second row.
TEST_F(FileUtils, RemoveTakesAFullFolderOnlyWhenAskedAndNeverFollowsALink) {
    fs::create_directories(folder / "full" / "inner");
    std::ofstream(folder / "full" / "inner" / "f") << "f";
    fs::create_directory(folder / "empty");
    fs::create_directory(folder / "target");
    std::ofstream(folder / "target" / "kept") << "k";
    fs::create_directory_symlink(folder / "target", folder / "link");
    std::ofstream(folder / "file") << "x";
    ofSetDataPathRoot(folder.string());
    const struct {
        const char* name;
        bool deleteIfNotEmpty;
        bool removed;
    } cases[] = {
        {"full", false, false}, {"full", true, true},  {"empty", false, true},
        {"link", true, false},  {"file", true, false}, {"missing", true, false},
        {"", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A link, a plain file and the data folder itself are refused even with deleteIfNotEmpty
        // set.
        EXPECT_EQ(ofDirectory::removeDirectory(c.name, c.deleteIfNotEmpty), c.removed);
    }
    EXPECT_FALSE(fs::exists(folder / "full"));
    EXPECT_FALSE(fs::exists(folder / "empty"));
    // Shows that the call on the link did not reach through it and empty the folder it points to.
    EXPECT_TRUE(fs::exists(folder / "target" / "kept"));
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_TRUE(fs::exists(folder / "file"));
}

// ---- Loading and saving through the data folder ---------------------------------------------

TEST_F(FileUtils, ImagesSaveIntoMissingFoldersAndLoadByTheirDataName) {
    ofSetDataPathRoot(folder.string());
    ofImage image;
    ASSERT_TRUE(image.allocate(2, 2, OF_IMAGE_COLOR));
    image.setColor(1, 1, ofColor(10, 20, 30));
    // Neither parent exists yet, and the second is two levels deep, so saving has to make the
    // whole chain.
    for (const char* name : {"shots/one.png", "deep/er/two.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(image.saveImage(name));
        EXPECT_TRUE(fs::is_regular_file(folder / name));
        ofImage loaded;
        EXPECT_TRUE(loaded.loadImage(name));
        EXPECT_EQ(loaded.getWidth(), 2);
    }
    ofImage loaded;
    ASSERT_TRUE(loaded.loadImage("shots/one.png"));
    // The exact colour is checked on the PNG, which is lossless; JPEG may shift it, so for that
    // file the loop compares just the width.
    EXPECT_EQ(loaded.getColor(1, 1).b, 30.0f);
    // A folder that cannot be made (a file stands in its place) fails the save with its reason.
    std::ofstream(folder / "blocked") << "x";
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(image.saveImage("blocked/three.png"));
    fflush(stdout);
    const std::string log = ::testing::internal::GetCapturedStdout();
    // The whole log is compared, so a second message would fail as well. It shows the full path
    // after the data root is applied, and the folder that could not be made.
    EXPECT_EQ(log, "OF_ERROR: ofImage: cannot save \"" + (folder / "blocked/three.png").string() +
                       "\": cannot make the folder " + (folder / "blocked").string() +
                       ": Not a directory\n");
}

}  // namespace
