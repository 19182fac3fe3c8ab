// Files that appear complete or not at all: a commit replaces the destination whole, anything
// else leaves the destination as it was and no temporary file behind.
#include "ofAtomicFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <fstream>
#include <iterator>

#include "TempFolder.h"

namespace {

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.made()); }
    void TearDown() override {
        if (HasFailure()) folder.keep();
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder.file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(folder.file(name), std::ios::binary) << text;
    }

    TempFolder folder{"ofAtomicFile"};
};

TEST_F(AtomicFile, ACommitReplacesTheDestinationWholeWithAnOrdinaryFile) {
    write("a.txt", "old");
    ofAtomicFile file;
    std::string error;
    ASSERT_TRUE(file.open(folder.file("a.txt"), error)) << error;
    fputs("new text", file.file());
    EXPECT_EQ(read("a.txt"), "old") << "nothing shows before the commit";
    ASSERT_TRUE(file.commit(error)) << error;
    EXPECT_EQ(file.file(), nullptr);
    EXPECT_EQ(read("a.txt"), "new text");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.txt"});
    struct stat status {};
    ASSERT_EQ(stat(folder.file("a.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST_F(AtomicFile, WithoutACommitNothingChanges) {
    write("a.txt", "old");
    {
        ofAtomicFile file;
        std::string error;
        ASSERT_TRUE(file.open(folder.file("a.txt"), error)) << error;
        fputs("half of it", file.file());
    }
    EXPECT_EQ(read("a.txt"), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"a.txt"});
}

TEST_F(AtomicFile, OpenAndCommitReportWhyTheyFail) {
    write("plain", "x");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder.file("missing/a.txt"), "No such file"},
        {folder.file("plain/a.txt"), "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ofAtomicFile file;
        std::string error;
        EXPECT_FALSE(file.open(c.path, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(file.file(), nullptr);
        EXPECT_FALSE(file.commit(error));
    }
    // The destination turned into a folder meanwhile: the rename fails, the temporary goes.
    ofAtomicFile file;
    std::string error;
    ASSERT_TRUE(file.open(folder.file("dir"), error)) << error;
    ASSERT_EQ(mkdir(folder.file("dir").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder.file("dir/inside").c_str(), 0755), 0);
    EXPECT_FALSE(file.commit(error));
    EXPECT_NE(error, "");
    EXPECT_EQ(folder.names().size(), 2u) << "plain and dir only";
}

// A disk that fills up while the buffered bytes are flushed, made real with the file-size limit.
TEST_F(AtomicFile, AFailedFlushKeepsTheOldFile) {
    write("kept", "old");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    ofAtomicFile file;
    std::string error;
    const bool opened = file.open(folder.file("kept"), error);
    if (opened) fputs("more than sixteen bytes of text", file.file());
    const bool committed = opened && file.commit(error);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);

    ASSERT_TRUE(opened) << error;
    EXPECT_FALSE(committed);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(read("kept"), "old");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"kept"});
}

}  // namespace
