// Files that appear complete or not at all: a commit replaces the destination whole, anything
// else leaves the destination as it was and no temporary file behind.
#include "ofAtomicFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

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

    // Writes text to path through an ofAtomicFile; the commit's result, its reason in error.
    static bool save(const std::string& path, const std::string& text, std::string& error) {
        ofAtomicFile file;
        if (!file.open(path, error)) return false;
        fputs(text.c_str(), file.file());
        return file.commit(error);
    }
    mode_t modeOf(const std::string& name) const {
        struct stat status {};
        EXPECT_EQ(stat(folder.file(name).c_str(), &status), 0) << name;
        return status.st_mode & 07777;
    }

    TempFolder folder{"ofAtomicFile"};
};

// The umask of the process for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask) : previous_(umask(mask)) {}
    ~Umask() { umask(previous_); }

private:
    mode_t previous_;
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

TEST_F(AtomicFile, ANewFileHasTheModeAnOrdinaryOpenGivesUnderEachUmask) {
    for (const mode_t mask : {0022, 0077, 0002, 0027, 0}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const std::string name = "new-" + std::to_string(mask);
        std::string error;
        {
            Umask scoped(mask);
            ASSERT_TRUE(save(folder.file(name), "new", error)) << error;
            // What the shell's `>` makes under the same umask.
            std::ofstream(folder.file(name + ".plain")) << "plain";
        }
        EXPECT_EQ(modeOf(name), 0666 & ~mask);
        EXPECT_EQ(modeOf(name), modeOf(name + ".plain"));
    }
}

TEST_F(AtomicFile, AReplacedFileKeepsItsModeWhateverTheUmask) {
    const struct {
        mode_t mode;
        mode_t mask;
    } cases[] = {{0600, 0022}, {0640, 0077}, {0664, 0022}, {0755, 0077}, {0444, 0}, {0000, 0022}};
    for (const auto& c : cases) {
        const std::string name = "kept-" + std::to_string(c.mode) + "-" + std::to_string(c.mask);
        SCOPED_TRACE(name);
        write(name, "old");
        ASSERT_EQ(chmod(folder.file(name).c_str(), c.mode), 0);
        std::string error;
        {
            Umask scoped(c.mask);
            ASSERT_TRUE(save(folder.file(name), "new", error)) << error;
        }
        EXPECT_EQ(modeOf(name), c.mode);
        ASSERT_EQ(chmod(folder.file(name).c_str(), 0600), 0);
        EXPECT_EQ(read(name), "new");
    }
}

// Device nodes of the test's own, with the numbers of /dev/null and /dev/full: a save must
// write into the device, never put a file in its place.
TEST_F(AtomicFile, ADeviceIsWrittenThroughAndStaysTheDevice) {
    struct stat null {
    }, full{};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    ASSERT_EQ(stat("/dev/full", &full), 0);
    const struct {
        const char* name;
        dev_t device;
        bool saved;
        const char* reason;
    } cases[] = {
        {"null", null.st_rdev, true, ""},
        {"full", full.st_rdev, false, "No space left on device"},
    };
    for (const auto& c : cases) {
        if (mknod(folder.file(c.name).c_str(), S_IFCHR | 0666, c.device) != 0) {
            GTEST_SKIP() << "cannot make a device node here (" << strerror(errno)
                         << "): needs root outside a restricted container";
        }
        const int probe = ::open(folder.file(c.name).c_str(), O_WRONLY);
        if (probe < 0) {
            GTEST_SKIP() << "device nodes do not open in " << folder.path() << " ("
                         << strerror(errno) << "): a nodev file system";
        }
        ::close(probe);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(save(folder.file(c.name), std::string(100000, 'x'), error), c.saved) << error;
        if (!c.saved) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
        struct stat after {};
        ASSERT_EQ(lstat(folder.file(c.name).c_str(), &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        EXPECT_EQ(after.st_rdev, c.device);
    }
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"full", "null"}));
}

TEST_F(AtomicFile, AFifoIsWrittenThroughToItsReader) {
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << strerror(errno);
    // Held open for reading and writing, so that neither end's open waits for the other, and the
    // reader sees the end only when this closes: a save that put a file in the FIFO's place
    // shows as nothing received instead of a reader waiting for ever.
    const int keeper = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(keeper, 0) << strerror(errno);
    std::string received;
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    // More than a pipe holds, so the reader has to be there while it is written.
    const std::string text(300000, 'f');
    std::string error;
    const bool saved = save(fifo, text, error);
    ::close(keeper);
    reader.join();
    EXPECT_TRUE(saved) << error;
    EXPECT_EQ(received.size(), text.size());
    EXPECT_EQ(received, text);
    struct stat after {};
    ASSERT_EQ(lstat(fifo.c_str(), &after), 0);
    EXPECT_TRUE(S_ISFIFO(after.st_mode));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"fifo"});
}

TEST_F(AtomicFile, ASymlinkIsFollowedAndItsTargetReplacedWhileTheLinkStays) {
    ASSERT_EQ(mkdir(folder.file("sub").c_str(), 0755), 0);
    write("sub/target", "old");
    ASSERT_EQ(chmod(folder.file("sub/target").c_str(), 0640), 0);
    const struct {
        const char* link;
        const char* pointsTo;
        const char* target;  // what the save must write, in the folder
    } cases[] = {
        {"relative", "sub/target", "sub/target"},
        {"absolute", nullptr, "sub/target"},  // the target's full path
        {"chain", "relative", "sub/target"},  // a link to a link
        {"dangling", "sub/new", "sub/new"},   // a link to nothing yet: the target is created
        {"sub/up", "../sub/target", "sub/target"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string pointsTo = c.pointsTo ? c.pointsTo : folder.file("sub/target");
        ASSERT_EQ(symlink(pointsTo.c_str(), folder.file(c.link).c_str()), 0) << strerror(errno);
        const std::string text = std::string("through ") + c.link;
        std::string error;
        ASSERT_TRUE(save(folder.file(c.link), text, error)) << error;
        EXPECT_EQ(read(c.target), text);
        struct stat link {};
        ASSERT_EQ(lstat(folder.file(c.link).c_str(), &link), 0);
        EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link was replaced by a file";
        char target[4096] = {};
        ASSERT_GT(readlink(folder.file(c.link).c_str(), target, sizeof target - 1), 0);
        EXPECT_EQ(std::string(target), pointsTo);
    }
    EXPECT_EQ(modeOf("sub/target"), 0640u) << "the target's mode is kept";
    EXPECT_EQ(folder.names(),
              (std::vector<std::string>{"absolute", "chain", "dangling", "relative", "sub"}));
    ASSERT_EQ(symlink("loop-b", folder.file("loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", folder.file("loop-b").c_str()), 0);
    std::string error;
    EXPECT_FALSE(save(folder.file("loop-a"), "x", error));
    EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
}

}  // namespace
