// Rendering real sketch binaries without a display, through scripts/render and the run-time
// switches: repeatable frames, what frame 120 of the demo shows, videos, interruption, sketches
// that end by themselves, and every bad input with its message and exit status. No X server is
// involved: every child runs with DISPLAY removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "Headless.h"
#include "TempFolder.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofPngFile.h"
#include "testApp.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Starts argv with this process's environment minus DISPLAY, plus the given NAME=VALUE entries.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra, int* outFd,
            int* errFd) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "OF_", 3) != 0) {
            env.push_back(*e);
        }
    }
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp, args;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> copy = argv;
    for (auto& a : copy) args.push_back(a.data());
    args.push_back(nullptr);

    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    *outFd = out[0];
    *errFd = err[0];
    return pid;
}

// Reads both pipes to their end, then reaps the child.
Outcome finish(pid_t pid, int outFd, int errFd) {
    Outcome run;
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

Outcome runProgram(const std::vector<std::string>& argv,
                   const std::vector<std::string>& extra = {}) {
    int outFd = -1, errFd = -1;
    const pid_t pid = spawn(argv, extra, &outFd, &errFd);
    if (pid < 0) return Outcome{};
    return finish(pid, outFd, errFd);
}

Outcome render(const std::vector<std::string>& options,
               const std::string& sketch = PARTICLES_BINARY,
               const std::vector<std::string>& extra = {}) {
    std::vector<std::string> argv = {RENDER_SCRIPT};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(sketch);
    return runProgram(argv, extra);
}

std::vector<char> bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string frameName(int frame) {
    char name[32];
    snprintf(name, sizeof name, "frame-%05d.png", frame);
    return name;
}

// The video's frame count, codec and pixel format by ffprobe.
std::string probe(const fs::path& video) {
    const Outcome run = runProgram(
        {"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
         "stream=nb_read_frames,codec_name,pix_fmt", "-of", "csv=p=0", video.string()});
    std::string line = run.out;
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    return line;
}

// A folder of the test's own, removed afterwards.
class Render : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temporary.made()); }
    void TearDown() override {
        // A case may have locked it; it is removed as the fixture ends.
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
    }
    TempFolder temporary{"render"};
    const fs::path folder{temporary.path()};
};

// ---- The demo, repeatable -------------------------------------------------------------------

uint32_t pixel(const ofPixels& png, int x, int y) {
    const unsigned char* p = &png.data[(static_cast<size_t>(y) * png.width + x) * 3];
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

TEST_F(Render, TheDemoWithOneSeedGivesTheSameFramesEveryRunAndFrame120ShowsItsModel) {
    for (const char* run : {"a", "b"}) {
        const Outcome done =
            render({"--frames", "120", "--seed", "7", "--out", (folder / run).string()});
        ASSERT_EQ(done.status, 0) << done.err;
        EXPECT_NE(done.err.find("render: 120 frames of 1024x768"), std::string::npos) << done.err;
    }
    ASSERT_EQ(names(folder / "a").size(), 120u);
    ASSERT_EQ(names(folder / "a"), names(folder / "b"));
    for (int frame = 1; frame <= 120; ++frame) {
        ASSERT_EQ(bytes(folder / "a" / frameName(frame)), bytes(folder / "b" / frameName(frame)))
            << "frame " << frame << " differs between two renders";
    }

    // The model of frame 120: the same seed, a 1024x768 window, 120 updates (the start's and
    // one before each later frame), drawn by the demo's own draw on a white background.
    headless::open();
    ofSeedRandom(7);
    testApp model;
    for (int i = 0; i < 120; ++i) model.update();
    ASSERT_GT(model.particles.size(), 10u);
    ofPixels png;
    std::string error;
    ASSERT_TRUE(ofLoadPng((folder / "a" / frameName(120)).string(), png, error)) << error;
    ASSERT_EQ(png.width, 1024);
    ASSERT_EQ(png.height, 768);

    // Only black and white, and the black (below the status line) gathered around the centre,
    // inside the circles the model holds.
    double sumX = 0, sumY = 0;
    long black = 0, outside = 0;
    for (int y = 40; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const uint32_t p = pixel(png, x, y);
            ASSERT_TRUE(p == 0xFFFFFF || p == 0x000000) << x << ", " << y;
            if (p != 0) continue;
            ++black;
            sumX += x;
            sumY += y;
            bool covered = false;
            for (const Particle& particle : model.particles) {
                covered |= std::hypot(x + 0.5 - particle.position.x,
                                      y + 0.5 - particle.position.y) <= particle.size + 1.5;
            }
            outside += !covered;
        }
    }
    ASSERT_GT(black, 1000);
    EXPECT_EQ(outside, 0) << "black pixels outside every circle of the model";
    EXPECT_NEAR(sumX / black, 512.0, 80.0);
    EXPECT_NEAR(sumY / black, 384.0, 80.0);

    // The status line: exactly what the text for the model's count draws.
    glViewport(0, 0, 1024, 768);
    ofSetupScreen();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ofSetColor(0, 0, 0);
    ofDrawBitmapString("Particle Size: " + std::to_string(model.particles.size()), 20, 20);
    const glwindow::Image text = headless::read(0, 0, 400, 32);
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 400; ++x) differing += text.at(x, y) != pixel(png, x, y);
    }
    EXPECT_EQ(differing, 0) << "the status line is not \"Particle Size: " << model.particles.size()
                            << "\"";
}

// On a terminal the render keeps a progress line, overwritten in place, then the summary; into a
// pipe it writes the summary only.
TEST_F(Render, ShowsProgressOnlyOnATerminal) {
    const Outcome piped = render({"--frames", "50"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err.find("render: frame"), std::string::npos) << piped.err;
    EXPECT_EQ(std::count(piped.err.begin(), piped.err.end(), '\n'), 1) << piped.err;

    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    // A container or chroot without /dev/pts has no pseudo-terminal to offer: nothing to show.
    if (pid < 0) GTEST_SKIP() << "no pseudo-terminal here: " << strerror(errno);
    if (pid == 0) {
        unsetenv("DISPLAY");
        execl(RENDER_SCRIPT, RENDER_SCRIPT, "--frames", "50", PARTICLES_BINARY, nullptr);
        _exit(127);
    }
    std::string shown;
    char buffer[4096];
    ssize_t n = 0;
    // The terminal reports an error instead of an end once the child has closed it.
    while ((n = read(terminal, buffer, sizeof buffer)) > 0) shown.append(buffer, n);
    close(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(shown.find("\rrender: frame 50 of 50, "), std::string::npos) << shown;
    EXPECT_NE(shown.find("\r\033[Krender: 50 frames of 1024x768 in "), std::string::npos) << shown;
}

TEST_F(Render, OnlyTheListedFramesAreSaved) {
    const Outcome done = runProgram(
        {PARTICLES_BINARY},
        {"OF_HEADLESS=1", "OF_FRAMES=6", "OF_OUT=" + folder.string(), "OF_SAVE_FRAMES=2,5"});
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(names(folder), (std::vector<std::string>{frameName(2), frameName(5)}));
}

// ---- Video ----------------------------------------------------------------------------------

TEST_F(Render, ATenFrameVideoHasTenFrames) {
    const fs::path video = folder / "ten.mp4";
    const Outcome done = render({"--frames", "10", "--seed", "1", "--video", video.string()});
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_NE(done.err.find("render: 10 frames"), std::string::npos) << done.err;
    EXPECT_EQ(probe(video), "h264,yuv420p,10");
    EXPECT_EQ(names(folder), std::vector<std::string>{"ten.mp4"}) << "a temporary file was left";
}

// A video ffmpeg will not write (no container for the name, a container refusing H.264): its
// message, then one line saying nothing was rendered, before the first frame; no summary of a
// render that did not happen, no file.
TEST_F(Render, AVideoFfmpegRefusesEndsTheRenderBeforeItsFirstFrame) {
    const struct {
        const char* name;
        const char* ffmpegSays;
    } cases[] = {
        {"v.xyz", "Unable to find a suitable output format"},
        {"v.gif", "Could not write header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string video = (folder / c.name).string();
        const Outcome done = render({"--frames", "50", "--size", "64x48", "--video", video});
        EXPECT_EQ(done.status, 2) << done.err;
        EXPECT_NE(done.err.find(c.ffmpegSays), std::string::npos) << done.err;
        EXPECT_NE(done.err.find("render: ffmpeg refused to write the video " + video +
                                " (exit status 1; its message is above): nothing was rendered"),
                  std::string::npos)
            << done.err;
        EXPECT_EQ(done.err.find("frames of"), std::string::npos) << done.err;
        EXPECT_EQ(done.err.find("Broken pipe"), std::string::npos) << done.err;
        EXPECT_TRUE(fs::is_empty(folder)) << names(folder)[0];
    }
}

// A name that looks like an option of ffmpeg's is still the name of the file written.
TEST_F(Render, AVideoNamedLikeAnOptionIsWrittenUnderThatName) {
    for (const char* name : {"-y.mp4", "-f.mp4"}) {
        SCOPED_TRACE(name);
        const Outcome done =
            runProgram({"env", "-C", folder.string(), RENDER_SCRIPT, "--frames", "10", "--size",
                        "64x48", "--video", name, PARTICLES_BINARY});
        ASSERT_EQ(done.status, 0) << done.err;
        EXPECT_EQ(probe(folder / name), "h264,yuv420p,10");
        fs::remove(folder / name);
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

// The disk fills up under ffmpeg (its file-size limit, which ends it with SIGXFSZ as a full disk
// would end it with an error): the render fails saying so, and nothing that would not play stands
// at the video's name. A video already there is left as it was.
TEST_F(Render, AVideoCutShortLeavesNothingAtItsName) {
    if (access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "needs prlimit (util-linux)";
    for (const bool bOld : {false, true}) {
        SCOPED_TRACE(bOld ? "over an old video" : "a new video");
        const fs::path video = folder / "full.mp4";
        if (bOld) std::ofstream(video) << "old";
        const Outcome done =
            runProgram({"prlimit", "--fsize=65536", "--core=0", RENDER_SCRIPT, "--frames", "300",
                        "--size", "320x240", "--video", video.string(), PARTICLES_BINARY});
        EXPECT_EQ(done.status, 1) << done.err;
        EXPECT_NE(done.err.find("render: ffmpeg failed writing " + video.string() +
                                " (signal 25): nothing was written to " + video.string()),
                  std::string::npos)
            << done.err;
        EXPECT_EQ(done.err.find("Broken pipe"), std::string::npos) << done.err;
        if (bOld) {
            EXPECT_EQ(names(folder), std::vector<std::string>{"full.mp4"});
            EXPECT_EQ(bytes(video), (std::vector<char>{'o', 'l', 'd'}));
        } else {
            EXPECT_TRUE(fs::is_empty(folder)) << names(folder)[0];
        }
    }
}

TEST_F(Render, CtrlCStopsAfterTheCurrentFrameAndTheVideoStaysPlayable) {
    const fs::path video = folder / "stopped.mp4";
    int outFd = -1, errFd = -1;
    const pid_t pid = spawn({RENDER_SCRIPT, "--frames", "1000000", "--size", "320x240", "--video",
                             video.string(), PARTICLES_BINARY},
                            {}, &outFd, &errFd);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(pid, SIGINT);
    const Outcome done = finish(pid, outFd, errFd);
    EXPECT_EQ(done.status, 128 + SIGINT) << done.err;
    int frames = 0;
    ASSERT_EQ(std::sscanf(done.err.c_str(), "render: %d frames", &frames), 1) << done.err;
    EXPECT_GT(frames, 0);
    EXPECT_EQ(probe(video), "h264,yuv420p," + std::to_string(frames));
}

// A signal to the sketch itself, rendering PNGs: the frame in progress finishes, every frame
// drawn is written whole, and no temporary file is left behind.
class RenderStopped : public Render, public ::testing::WithParamInterface<int> {};

TEST_P(RenderStopped, BySignalWritesEveryFrameDrawnAndNoPartialFile) {
    const int signalNumber = GetParam();
    int outFd = -1, errFd = -1;
    const pid_t pid = spawn(
        {PARTICLES_BINARY},
        {"OF_HEADLESS=1", "OF_FRAMES=1000000", "OF_SIZE=320x240", "OF_OUT=" + folder.string()},
        &outFd, &errFd);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    kill(pid, signalNumber);
    const Outcome done = finish(pid, outFd, errFd);
    EXPECT_EQ(done.status, 128 + signalNumber) << done.err;
    int frames = 0;
    ASSERT_EQ(std::sscanf(done.err.c_str(), "render: %d frames", &frames), 1) << done.err;
    const std::vector<std::string> written = names(folder);
    ASSERT_EQ(written.size(), static_cast<size_t>(frames));
    for (int frame = 1; frame <= frames; ++frame) {
        ASSERT_EQ(written[frame - 1], frameName(frame));
    }
    ofPixels last;
    std::string error;
    EXPECT_TRUE(ofLoadPng((folder / frameName(frames)).string(), last, error)) << error;
    EXPECT_EQ(last.width, 320);
}

INSTANTIATE_TEST_SUITE_P(Signals, RenderStopped, ::testing::Values(SIGTERM, SIGHUP),
                         [](const auto& info) {
                             return info.param == SIGTERM ? "term" : "hangUp";
                         });

// A video sent to what is not a file: a FIFO with a reader (a player, say) receives the whole
// stream, and a device (a node of the test's own with /dev/null's numbers) takes it; both stay
// what they are, and nothing else appears beside them.
TEST_F(Render, AVideoIntoAFifoOrADeviceIsWrittenIntoIt) {
    const fs::path fifo = folder / "piped.mkv";
    const fs::path received = folder / "received.mkv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << strerror(errno);
    // Held open, so that a render replacing the FIFO ends the reader instead of leaving it
    // waiting for ever.
    const int keeper = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(keeper, 0) << strerror(errno);
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        std::ofstream(received, std::ios::binary) << in.rdbuf();
    });
    const Outcome piped = render({"--frames", "10", "--size", "64x48", "--video", fifo.string()});
    ::close(keeper);
    reader.join();
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(probe(received), "h264,yuv420p,10");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(names(folder), (std::vector<std::string>{"piped.mkv", "received.mkv"}));

    struct stat null {};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    const fs::path device = folder / "null.mp4";
    if (mknod(device.c_str(), S_IFCHR | 0666, null.st_rdev) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << strerror(errno);
    const Outcome done = render({"--frames", "10", "--size", "64x48", "--video", device.string()});
    EXPECT_EQ(done.status, 0) << done.err;
    struct stat after {};
    ASSERT_EQ(lstat(device.c_str(), &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, null.st_rdev);
    EXPECT_EQ(names(folder).size(), 3u);
}

// A video through a link: the link's target is replaced, the link stays.
TEST_F(Render, AVideoThroughALinkReplacesItsTarget) {
    fs::create_directories(folder / "videos");
    std::ofstream(folder / "videos" / "v.mp4") << "old";
    fs::create_symlink("videos/v.mp4", folder / "link.mp4");
    const Outcome done =
        render({"--frames", "10", "--size", "64x48", "--video", (folder / "link.mp4").string()});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_TRUE(fs::is_symlink(folder / "link.mp4"));
    EXPECT_EQ(probe(folder / "videos" / "v.mp4"), "h264,yuv420p,10");
    EXPECT_EQ(names(folder / "videos"), std::vector<std::string>{"v.mp4"});
}

// ffmpeg killed in the middle of a render: once the video has grown past anything the trial run
// writes, so that it is the real ffmpeg; then the render is stopped. The part written is removed.
TEST_F(Render, AVideoWhoseFfmpegIsKilledLeavesNothingAtItsName) {
    const fs::path video = folder / "killed.mp4";
    int outFd = -1, errFd = -1;
    const pid_t pid = spawn({RENDER_SCRIPT, "--frames", "1000000", "--size", "320x240", "--video",
                             video.string(), PARTICLES_BINARY},
                            {}, &outFd, &errFd);
    ASSERT_GT(pid, 0);
    const std::string children =
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    pid_t ffmpeg = 0;
    for (;;) {
        std::error_code ignored;
        uintmax_t size = 0;
        for (const auto& entry : fs::directory_iterator(folder, ignored)) {
            size = std::max(size, entry.file_size(ignored));
        }
        std::ifstream(children) >> ffmpeg;
        if (size > 65536 && ffmpeg > 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(kill(ffmpeg, SIGKILL), 0);
    kill(pid, SIGINT);
    const Outcome done = finish(pid, outFd, errFd);
    EXPECT_EQ(done.status, 1) << "a failed write outranks the signal: " << done.err;
    EXPECT_NE(done.err.find("render: ffmpeg failed writing " + video.string() +
                            " (signal 9): nothing was written to " + video.string()),
              std::string::npos)
        << done.err;
    EXPECT_EQ(done.err.find(", video " + video.string()), std::string::npos)
        << "the summary claims the failed video: " << done.err;
    EXPECT_TRUE(fs::is_empty(folder)) << names(folder)[0];
}

// ---- Sketches that end by themselves --------------------------------------------------------

TEST_F(Render, ASketchThatExitsKeepsEveryFrameDrawnBefore) {
    const Outcome done =
        render({"--frames", "100", "--out", folder.string()}, ENDING_SKETCH_BINARY);
    EXPECT_EQ(done.status, 3) << done.err;
    // Frames 1 to 4 were drawn; the update before frame 5 ended the program.
    ASSERT_EQ(names(folder),
              (std::vector<std::string>{frameName(1), frameName(2), frameName(3), frameName(4)}));
    for (int frame = 1; frame <= 4; ++frame) {
        ofPixels png;
        std::string error;
        ASSERT_TRUE(ofLoadPng((folder / frameName(frame)).string(), png, error)) << error;
        const int grey = (frame - 1) * 40;
        EXPECT_EQ(pixel(png, 160, 120), static_cast<uint32_t>(grey * 0x010101)) << frame;
    }
}

TEST_F(Render, ASketchThatThrowsStillHasEveryFrameDrawnBeforeWritten) {
    const Outcome thrown = runProgram({RENDER_SCRIPT, "--frames", "100", "--out", folder.string(),
                                       ENDING_SKETCH_BINARY, "throw"});
    EXPECT_EQ(thrown.status, 1) << thrown.err;
    EXPECT_NE(thrown.out.find("OF_FATAL_ERROR: uncaught exception in update: the sketch gives up"),
              std::string::npos)
        << thrown.out;
    EXPECT_NE(thrown.err.find("render: 4 frames of 320x240"), std::string::npos) << thrown.err;
    ASSERT_EQ(names(folder),
              (std::vector<std::string>{frameName(1), frameName(2), frameName(3), frameName(4)}));
    for (int frame = 1; frame <= 4; ++frame) {
        ofPixels png;
        std::string error;
        EXPECT_TRUE(ofLoadPng((folder / frameName(frame)).string(), png, error)) << error;
    }
}

TEST_F(Render, ASketchConstructingTheHeadlessWindowItselfRendersWithoutAnyVariable) {
    const Outcome done = runProgram({ENDING_SKETCH_BINARY, "own-window"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, "draw 1 at 0\ndraw 2 at 0.1\ndraw 3 at 0.2\nexit\n");
    EXPECT_EQ(done.err, "");
}

TEST_F(Render, OfExitAtTheEndOfDrawKeepsTheFrameItDrew) {
    const Outcome done = runProgram({RENDER_SCRIPT, "--frames", "100", "--out", folder.string(),
                                     ENDING_SKETCH_BINARY, "exit-in-draw"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, "draw 1 at 0\nexit after 1 frames\n");
    EXPECT_NE(done.err.find("render: 1 frames of 320x240"), std::string::npos) << done.err;
    EXPECT_NE(done.err.find(", 1 PNGs in " + folder.string()), std::string::npos) << done.err;
    ASSERT_EQ(names(folder), (std::vector<std::string>{frameName(1)}));
    ofPixels png;
    std::string error;
    ASSERT_TRUE(ofLoadPng((folder / frameName(1)).string(), png, error)) << error;
    EXPECT_EQ(pixel(png, 160, 120), 0u) << "the first frame's grey";
}

// ---- Frame statistics in virtual time -------------------------------------------------------

// Every frame of a render lasts exactly one period: the rate reads as the render's own (the float
// nearest to it) from the first frame on, the last frame's time as exactly 1 / rate once a frame
// is complete.
TEST_F(Render, TheFrameRateIsExactlyTheRendersRate) {
    for (const char* fps : {"60", "29.97", "24", "0.001", "1000000"}) {
        SCOPED_TRACE(fps);
        const Outcome done = runProgram(
            {RENDER_SCRIPT, "--frames", "3", "--fps", fps, ENDING_SKETCH_BINARY, "rate"});
        EXPECT_EQ(done.status, 0) << done.err;
        const double rate = std::strtod(fps, nullptr);
        char expected[256];
        snprintf(expected, sizeof expected,
                 "draw 1 rate %.9g last 0\ndraw 2 rate %.9g last %.17g\n"
                 "draw 3 rate %.9g last %.17g\nexit\n",
                 static_cast<float>(rate), static_cast<float>(rate), 1.0 / rate,
                 static_cast<float>(rate), 1.0 / rate);
        EXPECT_EQ(done.out, expected);
    }
    const Outcome sixty =
        runProgram({RENDER_SCRIPT, "--frames", "2", "--fps", "60", ENDING_SKETCH_BINARY, "rate"});
    EXPECT_EQ(sixty.out, "draw 1 rate 60 last 0\ndraw 2 rate 60 last 0.016666666666666666\nexit\n");
}

// ---- Scripted input in a render -------------------------------------------------------------

// A scripted resize changes what the sketch sees; the frames keep the surface's size, and the
// summary reports that size.
TEST_F(Render, TheSummaryReportsTheSizeOfTheFramesAfterScriptedResizes) {
    const fs::path script = folder / "resize.input";
    std::ofstream(script) << "2 resize 16384 16384\n3 resize 0 0\n";
    const fs::path frames = folder / "frames";
    const Outcome done = render({"--frames", "4", "--size", "64x48", "--out", frames.string()},
                                PARTICLES_BINARY, {"OF_INPUT=" + script.string()});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_NE(done.err.find("render: 4 frames of 64x48 in"), std::string::npos) << done.err;
    ASSERT_EQ(names(frames).size(), 4u);
    for (int frame = 1; frame <= 4; ++frame) {
        ofPixels png;
        std::string error;
        ASSERT_TRUE(ofLoadPng((frames / frameName(frame)).string(), png, error)) << error;
        EXPECT_EQ(png.width, 64) << frame;
        EXPECT_EQ(png.height, 48) << frame;
    }
}

// Events the render never reached get one warning with their count; a script that fits gets none.
TEST_F(Render, ScriptEventsAfterTheLastFrameAreCountedInOneWarning) {
    const struct {
        const char* script;
        const char* warning;  // the whole line; null: none
    } cases[] = {
        {"2 keydown a\n3 keyup a\n", nullptr},
        {"2 keydown a\n3 keyup a\n4 keydown b\n",
         "OF_WARNING: OF_INPUT: 1 script event never played: the render ended after frame 3"},
        {"2 keydown a\n4 keyup a\n9 keydown b\n900 keyup b\n",
         "OF_WARNING: OF_INPUT: 3 script events never played: the render ended after frame 3"},
        // Escape ends the render before frame 2 is drawn: what follows it is never played.
        {"2 keydown Escape\n2 keyup Escape\n3 keydown a\n",
         "OF_WARNING: OF_INPUT: 2 script events never played: the render ended after frame 1"},
    };
    const fs::path script = folder / "keys.input";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::ofstream(script) << c.script;
        const Outcome done = render({"--frames", "3", "--size", "64x48"}, PARTICLES_BINARY,
                                    {"OF_INPUT=" + script.string()});
        EXPECT_EQ(done.status, 0) << done.err;
        size_t warnings = 0;
        for (size_t at = done.out.find("OF_WARNING"); at != std::string::npos;
             at = done.out.find("OF_WARNING", at + 1)) {
            ++warnings;
        }
        EXPECT_EQ(warnings, c.warning ? 1u : 0u) << done.out;
        if (c.warning) {
            EXPECT_NE(done.out.find(std::string(c.warning) + "\n"), std::string::npos) << done.out;
        }
    }
}

// ---- No display -----------------------------------------------------------------------------

// The demo asks for a GLUT window: without a display it says so and how to render instead, before
// freeglut's own line and status 1, and never turns headless by itself.
TEST_F(Render, TheDemoWithoutADisplaySaysHowToRenderWithoutOne) {
    if (fs::exists("/tmp/.X11-unix/X4095")) GTEST_SKIP() << "display :4095 exists here";
    const struct {
        std::vector<std::string> environment;
        const char* why;
    } cases[] = {
        {{}, "DISPLAY is not set"},
        {{"DISPLAY="}, "DISPLAY is not set"},
        {{"DISPLAY=:4095"}, "DISPLAY=:4095 cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const Outcome done = runProgram({PARTICLES_BINARY}, c.environment);
        EXPECT_EQ(done.status, 1) << done.err;
        const std::string first = done.err.substr(0, done.err.find('\n'));
        EXPECT_EQ(first, std::string("ofAppGlutWindow: no display (") + c.why +
                             "): set DISPLAY to a running X server, or render without one with "
                             "OF_HEADLESS=1 (or scripts/render)");
        EXPECT_NE(done.err.find("failed to open display", first.size()), std::string::npos)
            << done.err;
        EXPECT_EQ(done.out, "") << "nothing drawn, nothing rendered";
    }
}

// ---- Bad input ------------------------------------------------------------------------------

TEST_F(Render, EachBadInputGetsOneLineAndItsStatus) {
    std::ofstream(folder / "plain-file") << "x";
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> environment;
        int status;
        const char* message;
        int lines = 1;  // on standard error
    } cases[] = {
        {{"--frames", "0"}, {}, 2, "render: --frames 0: give a whole number of frames"},
        {{"--frames", "-3"}, {}, 2, "render: --frames -3:"},
        {{"--frames", "many"}, {}, 2, "render: --frames many:"},
        {{"--fps", "0"}, {}, 2, "render: --fps 0: give a frame rate above 0"},
        {{"--fps", "-24"}, {}, 2, "render: --fps -24:"},
        {{"--fps", "nan"}, {}, 2, "render: --fps nan:"},
        {{"--size", "0x0"}, {}, 2, "render: --size 0x0: give WIDTHxHEIGHT"},
        {{"--size", "60000x60000"}, {}, 2, "is larger than this EGL display allows"},
        {{"--out", (folder / "plain-file" / "frames").string()},
         {},
         2,
         "render: cannot write frames into"},
        {{"--out", "a", "--video", "b.mp4"}, {}, 2, "render: --out and --video both given"},
        {{"--bogus"}, {}, 2, "render: unknown option --bogus", 2},  // and the usage
        // A machine without Mesa's EGL: no vendor library for GLVND to load.
        {{"--frames", "2"},
         {"__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json"},
         1,
         "headless window: no EGL display"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome done = render(c.options, PARTICLES_BINARY, c.environment);
        EXPECT_EQ(done.status, c.status) << done.err;
        EXPECT_NE(done.err.find(c.message), std::string::npos) << done.err;
        EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), c.lines) << done.err;
    }
}

TEST_F(Render, ABadSwitchInTheEnvironmentStopsTheSketchBeforeItDraws) {
    const Outcome done = runProgram({PARTICLES_BINARY}, {"OF_HEADLESS=1", "OF_FPS=-1"});
    EXPECT_EQ(done.status, 2);
    EXPECT_EQ(done.err,
              "OF_FPS=-1: the frame rate must be a number of frames per second from 0.001 to "
              "1000000, written in decimal\n");
    const Outcome onScreen = runProgram({PARTICLES_BINARY}, {"OF_FRAMES=5"});
    EXPECT_EQ(onScreen.status, 2);
    EXPECT_NE(onScreen.err.find("set OF_HEADLESS=1 as well"), std::string::npos) << onScreen.err;
}

// A folder the render may not write into: made read-only for an unprivileged user, since root
// writes anywhere.
TEST_F(Render, AnUnwritableOutputFolderIsRefusedBeforeTheFirstFrame) {
    if (geteuid() == 0 && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv";
    const fs::path locked = folder / "locked";
    fs::create_directories(locked);
    fs::permissions(folder, fs::perms::all);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    std::vector<std::string> argv;
    if (geteuid() == 0) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    argv.insert(argv.end(),
                {RENDER_SCRIPT, "--frames", "3", "--out", locked.string(), PARTICLES_BINARY});
    const Outcome done = runProgram(argv);
    EXPECT_EQ(done.status, 2) << done.err;
    EXPECT_NE(done.err.find("cannot write frames into " + locked.string() + ": Permission denied"),
              std::string::npos)
        << done.err;
    EXPECT_TRUE(fs::is_empty(locked));
}

}  // namespace
