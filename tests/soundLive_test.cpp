// The stream on real devices: a PulseAudio daemon with a null sink that the test starts for
// itself (a runtime folder of its own, so it runs as root in a bare Debian too, without systemd
// or D-Bus), and no device at all, where the stream runs on the null device's timer. Also the
// threading rule's edges: the callback on its own thread, stopping and closing from inside it,
// an exception from it ending the program through the exit path.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "LogText.h"
#include "TempFolder.h"
#include "ofBaseApp.h"
#include "ofExitPath.h"
#include "ofFrameLoop.h"
#include "ofSoundStream.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Counting : ofBaseApp {
    std::atomic<int> buffers{0};
    std::atomic<bool> bOtherThread{true};
    std::thread::id main = std::this_thread::get_id();
    int stopAt = 0, closeAt = 0, throwAt = 0;
    void audioRequested(float* out, int frames, int channels) override {
        const int n = ++buffers;
        if (std::this_thread::get_id() == main) bOtherThread = false;
        for (int i = 0; i < frames * channels; ++i) out[i] = 0.0f;
        if (n == stopAt) ofSoundStreamStop();
        if (n == closeAt) ofSoundStreamClose();
        if (n == throwAt) throw std::runtime_error("the synth broke");
    }
};

// Waits (up to limit) until done() holds; whether it did.
template <typename Done>
bool waitFor(Done done, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// No audio device anywhere: PulseAudio's server and ALSA's configuration point at nothing.
void withoutDevices() {
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
    setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1);
}

// ---- PulseAudio's null sink -------------------------------------------------------------------

class PulseNullSink : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.made());
        const std::string socket = folder.file("native");
        const std::string home = "HOME=" + folder.path(), runtime = "XDG_RUNTIME_DIR=" + folder.path();
        const std::string protocol = "module-native-protocol-unix socket=" + socket + " auth-anonymous=1";
        const char* argv[] = {"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                              "--use-pid-file=no", "--log-target=stderr", "--log-level=error",
                              "-L", "module-null-sink", "-L", protocol.c_str(), nullptr};
        const char* envp[] = {home.c_str(), runtime.c_str(), "PATH=/usr/bin:/bin", nullptr};
        ASSERT_EQ(posix_spawnp(&daemon, "pulseaudio", nullptr, nullptr, const_cast<char* const*>(argv),
                               const_cast<char* const*>(envp)),
                  0)
            << "pulseaudio is missing: scripts/setup test installs it";
        struct stat status {};
        ASSERT_TRUE(waitFor([&] { return ::stat(socket.c_str(), &status) == 0; })) << "the daemon never listened";
        setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    }
    void TearDown() override {
        ofSoundStreamClose();
        unsetenv("PULSE_SERVER");
        if (daemon > 0) {
            kill(daemon, SIGTERM);
            waitpid(daemon, nullptr, 0);
        }
    }
    TempFolder folder{"soundLive"};
    pid_t daemon = -1;
};

TEST_F(PulseNullSink, AudioRequestedRunsAtTheStreamsRateWithoutUnderruns) {
    Counting sketch;
    ofSoundStreamSetup(2, 0, &sketch, 44100, 512, 4);
    ofSoundStreamInfo info = ofSoundStreamGetInfo();
    ASSERT_TRUE(info.open && info.running);
    ASSERT_FALSE(info.nullDevice) << "the stream did not reach the null sink";
    EXPECT_EQ(std::string(info.device).rfind("[Pulse] ", 0), 0u) << info.device;
    ASSERT_TRUE(waitFor([&] { return sketch.buffers > 8; }));  // past the device's first fill
    const int first = sketch.buffers;
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const int last = sketch.buffers;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    info = ofSoundStreamGetInfo();
    const double rate = (last - first) * static_cast<double>(info.bufferSize) / seconds;
    EXPECT_NEAR(rate, 44100.0, 44100.0 * 0.1) << (last - first) << " buffers of " << info.bufferSize;
    EXPECT_EQ(info.underruns, 0u);
    EXPECT_TRUE(sketch.bOtherThread);
    ofSoundStreamStop();
    const int stopped = sketch.buffers;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(sketch.buffers, stopped);
}

TEST_F(PulseNullSink, TheDevicesAreListedAndOneIsChosenByItsId) {
    testing::internal::CaptureStdout();
    ofSoundStreamListDevices();
    ofSoundStreamSetDeviceID(-5);  // not an id: one line, the default device
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("  0: "), std::string::npos) << log;
    EXPECT_NE(log.find("[Pulse]"), std::string::npos) << log;
    EXPECT_EQ(log.find("no audio devices"), std::string::npos) << log;
    EXPECT_EQ(countWarnings(log), 1) << log;
    for (const int id : {1, 99}) {  // the null sink as listed, and one past the list: the default
        SCOPED_TRACE(id);
        ofSoundStreamSetDeviceID(id);
        Counting sketch;
        ofSoundStreamSetup(1, 0, &sketch, 48000, 256, 4);
        EXPECT_FALSE(ofSoundStreamGetInfo().nullDevice);
        EXPECT_STREQ(ofSoundStreamGetInfo().device, "[Pulse] Null Output");
        EXPECT_TRUE(waitFor([&] { return sketch.buffers > 5; }));
        ofSoundStreamClose();
    }
}

// ---- No device ------------------------------------------------------------------------------------

TEST(NullDevice, OneLineThenTheTimerCallsTheSketchOnItsOwnThread) {
    withoutDevices();
    Counting sketch;
    testing::internal::CaptureStdout();
    ofSoundStreamSetup(2, 0, &sketch, 48000, 256, 4);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("no audio device"), std::string::npos) << log;
    EXPECT_NE(log.find("runs on a timer without sound"), std::string::npos) << log;
    const ofSoundStreamInfo info = ofSoundStreamGetInfo();
    EXPECT_TRUE(info.open && info.running && info.nullDevice);
    EXPECT_EQ(info.bufferSize, 256);
    ASSERT_TRUE(waitFor([&] { return sketch.buffers >= 50; }));
    EXPECT_TRUE(sketch.bOtherThread);
    ofSoundStreamStop();
    const int stopped = sketch.buffers;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sketch.buffers, stopped);
    ofSoundStreamStart();
    EXPECT_TRUE(waitFor([&] { return sketch.buffers > stopped + 10; }));
    ofSoundStreamClose();
    EXPECT_FALSE(ofSoundStreamGetInfo().open);
}

TEST(NullDevice, StoppingOrClosingFromInsideTheCallbackNeitherHangsNorCrashes) {
    withoutDevices();
    Counting sketch;
    sketch.stopAt = 3;
    ofSoundStreamSetup(1, 0, &sketch, 44100, 64, 2);
    ASSERT_TRUE(waitFor([&] { return !ofSoundStreamGetInfo().running; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sketch.buffers, 3);
    // Closing from inside: one line, the stream stops, the close itself comes from outside.
    sketch.closeAt = 6;
    testing::internal::CaptureStdout();
    ofSoundStreamStart();
    ASSERT_TRUE(waitFor([&] { return !ofSoundStreamGetInfo().running; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countWarnings(log), 1) << log;
    EXPECT_EQ(sketch.buffers, 6);
    ofSoundStreamClose();
    EXPECT_FALSE(ofSoundStreamGetInfo().open);
}

TEST(NullDevice, AnExceptionFromTheCallbackEndsTheProgramAtTheNextIdlePass) {
    withoutDevices();
    EXPECT_EXIT(
        {
            Counting sketch;
            sketch.throwAt = 2;
            ofSoundStreamSetup(2, 0, &sketch, 44100, 128, 4);
            waitFor([] { return ofUncaughtExceptionDeferred(); });
            // The stream goes on in silence without calling the sketch again.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (sketch.buffers != 2) std::_Exit(3);
            ofFrameLoop::idle(nullptr);  // the main thread takes it: the exit path, status 1
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(NullDevice, ListingDevicesSaysThereAreNone) {
    withoutDevices();
    testing::internal::CaptureStdout();
    ofSoundStreamListDevices();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("no audio devices"), std::string::npos) << log;
}

}  // namespace
