#include "ofRenderOutput.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

#include "ofPngFile.h"
#include "ofScreenPixels.h"

extern char** environ;

// ---- State ----------------------------------------------------------------------------------

namespace {

// Buffers in the queue. Enough to keep every PNG worker busy while drawing goes on; each holds
// one frame (3 MB at 1024x768).
constexpr int kMaxWorkers = 4;
constexpr int kSlots = 2 * kMaxWorkers;

struct Slot {
    std::vector<unsigned char> pixels;  // BGRA, bottom row first, as read back
    int frame = 0;
};

// clang-format off
ofRenderOutputSettings settings;   // what begin was given
bool bActive = false;              // between a successful begin and end
Slot slots[kSlots];
int freeSlots[kSlots];             // a stack of slots nobody uses
int nFree = 0;
int queue[kSlots];                 // a ring of filled slots, oldest first
int queueHead = 0;
int nQueued = 0;
bool bStopping = false;            // end has been called: workers leave once the queue is empty
std::mutex mutex;                  // guards the four above and firstError
std::condition_variable changed;   // a slot was queued or freed, or stopping began
std::thread workers[kMaxWorkers];
int nWorkers = 0;
std::string firstError;            // the first failure, for end to report
std::atomic<int> nWritten{0};
int videoPipe = -1;                // write end of ffmpeg's standard input
pid_t ffmpeg = -1;
std::string videoTarget;           // where the video goes: settings.video, a link followed
bool bVideoInPlace = false;        // videoTarget is a device or FIFO, which ffmpeg writes into
std::string videoTemporary;        // what ffmpeg writes otherwise, renamed to videoTarget
std::string audioTrack;            // a WAV muxed into the video at the end; empty: none
// clang-format on

std::string framePath(int frame) {
    char name[32];
    snprintf(name, sizeof name, "/frame-%05d.png", frame);
    return settings.folder + name;
}

void noteError(const std::string& error) {
    std::lock_guard<std::mutex> lock(mutex);
    if (firstError.empty()) firstError = error;
}

// Whether a file can be created in folder, by creating (and removing) one: permission bits
// alone do not say it (a read-only file system, or root).
bool canWriteInto(const std::string& folder, std::string& reason) {
    const std::string probe = folder + "/.of-write-test-" + std::to_string(getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// ---- Workers --------------------------------------------------------------------------------

bool writeAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The worker's own RGB buffer, converted into from the read-back; reused for every frame.
thread_local std::vector<unsigned char> rgb;

void writeFrame(const Slot& slot) {
    if (videoPipe >= 0) {
        if (writeAll(videoPipe, slot.pixels.data(), slot.pixels.size())) {
            ++nWritten;
        } else {
            // Shown only if ffmpeg itself ends well, which a refused pipe hardly allows: its
            // exit status says more than the Broken pipe seen here.
            noteError("ffmpeg stopped taking frames for " + settings.video + ": " +
                      strerror(errno) + ": nothing was written to " + settings.video);
        }
        return;
    }
    rgb.resize(static_cast<size_t>(settings.width) * settings.height * 3);
    ofScreenPixelsToRgb(slot.pixels.data(), rgb.data(), settings.width, settings.height);
    std::string error;
    const std::string path = framePath(slot.frame);
    if (ofSavePng(path, rgb.data(), settings.width, settings.height, 3, error, settings.zlibLevel,
                  false, true)) {
        ++nWritten;
    } else {
        noteError("cannot save " + path + ": " + error);
    }
}

void work() {
    for (;;) {
        int index = -1;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [] { return nQueued > 0 || bStopping; });
            if (nQueued == 0) return;  // stopping, and nothing left
            index = queue[queueHead];
            queueHead = (queueHead + 1) % kSlots;
            --nQueued;
        }
        writeFrame(slots[index]);
        {
            std::lock_guard<std::mutex> lock(mutex);
            freeSlots[nFree++] = index;
        }
        changed.notify_all();
    }
}

// ---- Video ----------------------------------------------------------------------------------

// The name ffmpeg writes to: beside the video (one file system, so the rename at the end is
// atomic), keeping its extension, from which ffmpeg chooses the container.
std::string temporaryVideoName(const std::string& video) {
    const std::filesystem::path path(video);
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const std::string name = path.stem().string() + ".incomplete-" + std::to_string(getpid()) +
                             path.extension().string();
    return (folder / name).string();
}

std::string describeStatus(int status) {
    return WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                             : "signal " + std::to_string(WTERMSIG(status));
}

// Starts ffmpeg reading raw frames on a pipe and writing output; its pid and the pipe's write end
// on success.
bool spawnFfmpeg(const std::string& output, pid_t& pid, int& input, std::string& error) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe for ffmpeg: ") + strerror(errno);
        return false;
    }
    char size[32], rate[64];
    snprintf(size, sizeof size, "%dx%d", settings.width, settings.height);
    if (settings.rateNum > 0 && settings.rateDen > 0) {
        snprintf(rate, sizeof rate, "%llu/%llu", static_cast<unsigned long long>(settings.rateNum),
                 static_cast<unsigned long long>(settings.rateDen));
    } else {
        snprintf(rate, sizeof rate, "%.17g", settings.framesPerSecond);
    }
    // The output through the file protocol, and always with a folder in front: a name such as
    // "-y" or "-f.mp4" cannot be taken for an option, nor "rtmp:x" for a network address.
    const std::string url =
        "file:" + (output.find('/') == std::string::npos ? "./" + output : output);
    // Rows arrive bottom first in BGRA, as GL reads them fastest; yuv420p needs even sides, so
    // odd ones are padded by one pixel.
    // clang-format off
    const char* argv[] = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
        "-f", "rawvideo", "-pixel_format", "bgra", "-video_size", size, "-framerate", rate,
        "-i", "pipe:0",
        "-vf", "vflip,pad=ceil(iw/2)*2:ceil(ih/2)*2",
        "-c:v", "libx264", "-preset", "fast", "-pix_fmt", "yuv420p",
        url.c_str(), nullptr};
    // clang-format on
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // A process group of its own: the terminal's Ctrl-C goes to the render only, which then
    // closes the pipe, so ffmpeg finishes the file instead of being cut off.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int failed = posix_spawnp(&pid, "ffmpeg", &actions, &attributes,
                                    const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (failed) {
        ::close(fds[1]);
        pid = -1;
        error = std::string("cannot start ffmpeg (") + strerror(failed) +
                "): install it (apt-get install ffmpeg) or save PNGs instead";
        return false;
    }
    input = fds[1];
    return true;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Whether ffmpeg takes this video at all, found out before the first frame is drawn: a trial run
// with the very arguments of the real one, fed one black frame, into the temporary name.
// ffmpeg checks the output name and opens the file only after its input has shown a frame, and
// writes the container's header only after the encoder has seen one (a GIF refusing H.264, say),
// so a refusal shows no sooner than the first frame; watching the real child for a while could
// only guess how long "ffmpeg has not refused" takes. The trial ends with an exit status instead,
// at the price of one tiny encode (about 0.1 s).
bool ffmpegAccepts(std::string& error) {
    pid_t trial = -1;
    int input = -1;
    if (!spawnFfmpeg(videoTemporary, trial, input, error)) return false;
    const std::vector<unsigned char> black(static_cast<size_t>(settings.width) * settings.height *
                                           4);
    // A refusal may come before the frame is taken: the pipe then fails, and the status says why.
    writeAll(input, black.data(), black.size());
    ::close(input);
    const int status = waitFor(trial);
    ::unlink(videoTemporary.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    error = "ffmpeg refused to write the video " + settings.video + " (" + describeStatus(status) +
            "; its message is above): nothing was rendered or written";
    return false;
}

bool startFfmpeg(std::string& error) {
    // A link is followed, so that the rename replaces its target and the link stays a link.
    videoTarget = settings.video;
    std::error_code ignored;
    if (std::filesystem::is_symlink(videoTarget, ignored)) {
        const std::filesystem::path target = std::filesystem::canonical(videoTarget, ignored);
        if (!target.empty()) videoTarget = target.string();
    }
    // A device or a FIFO (a player reading the stream): renaming a file over it would replace
    // it, and a trial would put a second video into the stream. ffmpeg writes into it directly,
    // as when it is run by hand; a refusal then shows only once frames arrive.
    struct stat status {};
    bVideoInPlace = ::stat(videoTarget.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
    if (bVideoInPlace) return spawnFfmpeg(videoTarget, ffmpeg, videoPipe, error);
    videoTemporary = temporaryVideoName(videoTarget);
    if (!ffmpegAccepts(error)) return false;
    return spawnFfmpeg(videoTemporary, ffmpeg, videoPipe, error);
}

// The finished pictures and the audio track into one file beside them: the pictures copied, the
// sound encoded as AAC. ffmpeg's status, as waitpid gives it.
int muxAudio(const std::string& pictures, const std::string& output) {
    const std::string in = pictures.find('/') == std::string::npos ? "./" + pictures : pictures;
    const std::string wav = audioTrack.find('/') == std::string::npos ? "./" + audioTrack : audioTrack;
    const std::string out = output.find('/') == std::string::npos ? "./" + output : output;
    const std::string inUrl = "file:" + in, wavUrl = "file:" + wav, outUrl = "file:" + out;
    // clang-format off
    const char* argv[] = {
        "ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
        "-i", inUrl.c_str(), "-i", wavUrl.c_str(), "-map", "0:v:0", "-map", "1:a:0",
        "-c:v", "copy", "-c:a", "aac", "-b:a", "192k", outUrl.c_str(), nullptr};
    // clang-format on
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, "ffmpeg", &actions, &attributes,
                                    const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed) return 127 << 8;
    return waitFor(pid);
}

// The pictures ffmpeg finished, with the audio track when there is one, under the video's name.
bool putVideoInPlace(std::string& error) {
    std::string finished = videoTemporary;
    if (!audioTrack.empty()) {
        std::filesystem::path withTrack(videoTarget);
        withTrack.replace_filename(withTrack.stem().string() + "-audio" + withTrack.extension().string());
        const std::string muxed = temporaryVideoName(withTrack.string());
        const int status = muxAudio(videoTemporary, muxed);
        ::unlink(videoTemporary.c_str());
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            ::unlink(muxed.c_str());
            error = "ffmpeg failed adding the audio track to " + settings.video + " (" +
                    describeStatus(status) + "): nothing was written to " + settings.video;
            return false;
        }
        finished = muxed;
    }
    if (::rename(finished.c_str(), videoTarget.c_str()) == 0) return true;
    error = "cannot move the finished video to " + settings.video + ": " + strerror(errno) +
            ": it is left as " + finished;
    return false;
}

// Closes the pipe, waits for ffmpeg and, when it ended well, renames the finished video into
// place; otherwise removes what it wrote, so that nothing stands at the video's name that would
// not play in full.
bool stopFfmpeg(std::string& error) {
    if (videoPipe >= 0) ::close(videoPipe);
    videoPipe = -1;
    if (ffmpeg < 0) return true;
    const int status = waitFor(ffmpeg);
    ffmpeg = -1;
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (bVideoInPlace) {
        if (!ended)
            error = "ffmpeg failed writing " + settings.video + " (" + describeStatus(status) + ")";
        return ended;
    }
    if (ended) return putVideoInPlace(error);
    ::unlink(videoTemporary.c_str());
    error = "ffmpeg failed writing " + settings.video + " (" + describeStatus(status) +
            "): nothing was written to " + settings.video;
    return false;
}

bool checkDestination(std::string& error) {
    std::string reason;
    if (!settings.folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(settings.folder, ec);
        if (ec) reason = ec.message();
        if (!ec && !canWriteInto(settings.folder, reason))
            ec = std::make_error_code(std::errc::io_error);
        if (ec) {
            error = "cannot write frames into " + settings.folder + ": " + reason +
                    ": choose a folder you can write to";
            return false;
        }
    }
    if (!settings.video.empty()) {
        std::filesystem::path parent = std::filesystem::path(settings.video).parent_path();
        const std::string folder = parent.empty() ? "." : parent.string();
        if (!canWriteInto(folder, reason)) {
            error = "cannot write the video " + settings.video + ": " + reason +
                    ": choose a folder you can write to";
            return false;
        }
    }
    return true;
}

}  // namespace

// ---- Output ---------------------------------------------------------------------------------

bool ofRenderOutputBegin(const ofRenderOutputSettings& wanted, std::string& error) {
    if (bActive) {
        error = "a render output is already running";
        return false;
    }
    settings = wanted;
    if (!checkDestination(error)) return false;
    // A vanished ffmpeg must show as a failed write, not end the render with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    if (!settings.video.empty() && !startFfmpeg(error)) return false;

    firstError.clear();
    nWritten = 0;
    bStopping = false;
    nQueued = 0;
    queueHead = 0;
    nFree = kSlots;
    // Every buffer now, at its full size: the frames then reuse them whichever comes free.
    for (int i = 0; i < kSlots; ++i) {
        freeSlots[i] = i;
        slots[i].pixels.resize(static_cast<size_t>(settings.width) * settings.height * 4);
    }
    // Video frames must reach the pipe in order: one worker. PNGs are independent files.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    nWorkers = settings.video.empty() ? std::clamp(static_cast<int>(cores / 2), 1, kMaxWorkers) : 1;
    for (int i = 0; i < nWorkers; ++i) workers[i] = std::thread(work);
    bActive = true;
    return true;
}

void ofRenderOutputFrame(int frame) {
    if (!bActive) return;
    if (!settings.onlyFrames.empty() &&
        std::find(settings.onlyFrames.begin(), settings.onlyFrames.end(), frame) ==
            settings.onlyFrames.end()) {
        return;
    }
    int index = -1;
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [] { return nFree > 0; });
        index = freeSlots[--nFree];
    }
    Slot& slot = slots[index];
    slot.frame = frame;
    ofReadScreenPixels(slot.pixels.data(), settings.width, settings.height);
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue[(queueHead + nQueued) % kSlots] = index;
        ++nQueued;
    }
    changed.notify_all();
}

bool ofRenderOutputEnd(std::string& error) {
    if (!bActive) return true;
    bActive = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        bStopping = true;
    }
    changed.notify_all();
    for (int i = 0; i < nWorkers; ++i) workers[i].join();
    nWorkers = 0;
    std::string ffmpegError;
    const bool ffmpegOk = stopFfmpeg(ffmpegError);
    // ffmpeg's own failure first: a pipe it stopped reading is only the sign of it.
    if (!ffmpegOk) {
        error = ffmpegError;
        return false;
    }
    if (!firstError.empty()) {
        error = firstError;
        return false;
    }
    return true;
}

void ofRenderOutputSetAudio(const std::string& wav) { audioTrack = wav; }

int ofRenderOutputFramesWritten() { return nWritten; }
