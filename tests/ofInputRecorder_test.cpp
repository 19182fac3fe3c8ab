// Recording input on a file system that fills up: a real headless run of a sketch recording its
// scripted input, in a child process with a file-size limit (RLIMIT_FSIZE, SIGXFSZ ignored, so
// writes beyond it fail with EFBIG as on a full disk). The recording keeps what fitted, the run
// says so in one line and ends with status 1.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Recorded {
    int status = -1;
    std::string out;        // standard output and error, through a pipe (no size limit)
    std::string recording;  // the file
};

// Runs the screen sketch headless for three frames, recording its scripted keys into
// folder/recording.txt with the file size limited to limit bytes (-1: no limit).
Recorded recordWithLimit(const fs::path& folder, long long limit) {
    std::ofstream(folder / "input.txt") << "2 keydown a\n2 keyup a\n3 keydown b\n3 keyup b\n";
    const fs::path recording = folder / "recording.txt";
    fs::remove(recording);
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        if (chdir(folder.c_str()) != 0) _exit(126);
        unsetenv("DISPLAY");
        setenv("OF_HEADLESS", "1", 1);
        setenv("OF_FRAMES", "3", 1);
        setenv("OF_INPUT", "input.txt", 1);
        setenv("OF_RECORD_INPUT", recording.c_str(), 1);
        if (limit >= 0) {
            signal(SIGXFSZ, SIG_IGN);  // ignored signals stay ignored across exec
            const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            setrlimit(RLIMIT_FSIZE, &size);
        }
        execl(SCREEN_SKETCH_BINARY, SCREEN_SKETCH_BINARY, folder.c_str(), "record", nullptr);
        _exit(127);
    }
    close(out[1]);
    Recorded result;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.recording = readFileText(recording);
    return result;
}

TEST(InputRecorder, AFullFileSystemKeepsWhatFittedSaysSoOnceAndEndsWithStatusOne) {
    TempFolder temporary{"inputRecorder"};
    ASSERT_TRUE(temporary.made());
    const fs::path folder = temporary.path();
    const Recorded whole = recordWithLimit(folder, -1);
    ASSERT_EQ(whole.status, 0) << whole.out;
    EXPECT_EQ(whole.out.find("OF_ERROR"), std::string::npos) << whole.out;
    ASSERT_EQ(whole.recording.rfind("# input recorded", 0), 0u) << whole.recording;
    ASSERT_NE(whole.recording.find("keyup"), std::string::npos) << whole.recording;
    const size_t header = whole.recording.find('\n') + 1;

    const struct {
        const char* name;
        long long limit;
    } cases[] = {
        {"nothing fits, not even the header", 0},
        {"the header and part of the lines fit", static_cast<long long>(header) + 15},
        {"all but the last byte fits", static_cast<long long>(whole.recording.size()) - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Recorded cut = recordWithLimit(folder, c.limit);
        EXPECT_EQ(cut.status, 1) << cut.out;
        EXPECT_EQ(cut.recording, whole.recording.substr(0, static_cast<size_t>(c.limit)));
        const std::string line = "OF_ERROR: OF_RECORD_INPUT: cannot write " +
                                 (folder / "recording.txt").string() + ": File too large";
        EXPECT_NE(cut.out.find(line), std::string::npos) << cut.out;
        EXPECT_EQ(cut.out.find("OF_ERROR"), cut.out.rfind("OF_ERROR")) << "one line: " << cut.out;
    }
}

}  // namespace
