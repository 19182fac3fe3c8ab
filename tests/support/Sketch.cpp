/*
 * Gives a test its own X server and runs one sketch process on it. The constructor launches Xvfb,
 * learns the display number through a pipe and connects; start() then launches the sketch with its
 * output on two pipes. The waiting methods poll, and empty the pipes with pump() between looks so
 * that the sketch cannot block on a full one. Window queries and screenshots go over the Xlib
 * connection and share lastXError, while xdotool and convert run as short-lived child processes.
 */
#include "Sketch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace sketch {

// ---- State ----------------------------------------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;

// The latest X protocol error on this process's connection. Xlib reports errors through one
// process-wide handler; the default one exits, which would end the test at the first window
// that vanished between a query and the next.
int lastXError = 0;

// The code stays set until someone clears it, so a check sets lastXError to 0 before the requests
// it watches.
int recordXError(Display*, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}

// ---- Helpers --------------------------------------------------------------------------------

Clock::time_point deadlineIn(double seconds) {
    // Limits may be fractional, and a duration in double does not convert implicitly to the
    // clock's integer ticks, hence the cast.
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// NUL-terminated pointer arrays over strings that outlive them, for exec and posix_spawn.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    // &s[0] is writable and NUL-terminated even for an empty string, so an empty argument is
    // passed on as one.
    for (std::string& s : strings) result.push_back(&s[0]);
    result.push_back(nullptr);
    return result;
}

bool setNonBlocking(int fd) {
    // F_SETFL replaces the whole set of flags, so the present ones are read first and kept.
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Reads what fd holds without blocking; false at end of file.
bool drain(int fd, std::string* into) {
    char buffer[4096];
    while (true) {
        // More than one buffer may be waiting: 10,000 bytes can arrive as 4096, 4096 and 1808, and
        // then EAGAIN ends the loop. On a blocking descriptor that last read would hang, so
        // callers use setNonBlocking() first.
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into->append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            return false;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return true;  // still open, nothing more for now
        } else if (errno != EINTR) {
            // EINTR goes round to another read; any other error is treated like end of file, which
            // makes pump() close the descriptor.
            return false;
        }
    }
}

// The -1 marks the descriptor as closed for pump() and the waits, and makes a second call do
// nothing.
void closeFd(int* fd) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
}

// Splits a waitpid status: a return of 3 from main gives exited true and status 3, while a death
// by SIGKILL gives exited false, signal 9 and status left at -1.
Exit exitFrom(int status) {
    Exit result;
    result.ended = true;
    if (WIFEXITED(status)) {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

// Forks and executes a long-lived process. Unlike posix_spawn, the child can ask the kernel to
// kill it when the test process dies, so a test killed by ctest's time limit leaves no server
// or sketch behind. Between fork and exec only async-signal-safe calls are made.
pid_t launch(std::vector<std::string> argv, std::vector<std::string> env, int in, int out, int err,
             bool searchPath) {
    // Both arrays are built before the fork, because allocating memory in the child would not be
    // async-signal-safe.
    std::vector<char*> argvPointers = pointers(argv);
    std::vector<char*> envPointers = pointers(env);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;  // the parent, or -1

    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect would never trigger the signal. A changed parent
    // id reveals that case, and the child leaves at once.
    if (getppid() != parent) _exit(127);
    // dup2 clears close-on-exec on the copies, so the pipes' ends survive only as 0, 1 and 2.
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(127);
    if (searchPath) {
        execvpe(argvPointers[0], argvPointers.data(), envPointers.data());
    } else {
        execve(argvPointers[0], argvPointers.data(), envPointers.data());
    }
    // Reached only when exec failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent. The parent already has the process id, so it sees this failure only as exit
    // status 127.
    _exit(127);
}

}  // namespace

// ---- Image ----------------------------------------------------------------------------------

uint32_t Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    // Rows are stored one after another: in an image 4 pixels wide, (1, 2) is element 2 * 4 + 1 =
    // 9.
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

int Image::count(uint32_t colour) const {
    int n = 0;
    for (uint32_t pixel : pixels) n += pixel == colour;
    return n;
}

// ---- Server ---------------------------------------------------------------------------------

Sketch::Sketch() {
    // Installed before the first connection is opened. The handler belongs to the process, so it
    // stays in force after this object is gone.
    XSetErrorHandler(recordXError);
    // A failed start may leave a process and a log file behind; stopServer() clears whichever
    // exist. display_ stays null, so ready() is false, and problem_ keeps the reason.
    if (!startServer()) stopServer();
}

Sketch::~Sketch() {
    // The sketch goes before its server. childEnded_ prevents a signal to a process id that has
    // been reaped and may belong to another process by now.
    if (child_ > 0 && !childEnded_) {
        kill(child_, SIGKILL);
        int status = 0;
        waitpid(child_, &status, 0);
        childEnded_ = true;
    }
    closeFd(&outFd_);
    closeFd(&errFd_);
    stopServer();
}

bool Sketch::startServer() {
    // mkstemp replaces the X's in place, so the template has to be a writable array.
    char logTemplate[] = "/tmp/oftest-xvfb-XXXXXX";
    const int logFd = mkstemp(logTemplate);
    if (logFd < 0) {
        problem_ = "cannot create the server's log file";
        return false;
    }
    serverLog_ = logTemplate;
    fcntl(logFd, F_SETFD, FD_CLOEXEC);

    // The server writes its display number and a newline to this pipe once it accepts
    // connections.
    int numberPipe[2];
    if (pipe2(numberPipe, O_CLOEXEC) != 0) {
        close(logFd);
        problem_ = "cannot create a pipe";
        return false;
    }
    // The write end is the one descriptor the server inherits besides 0, 1 and 2: this
    // process runs one thread, and nothing else is spawned before it is closed below.
    fcntl(numberPipe[1], F_SETFD, 0);
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);

    // With -displayfd the server picks a free display number itself, so parallel tests do not
    // compete for a fixed one. -noreset keeps it from resetting when its last client disconnects.
    std::vector<std::string> argv = {
        "Xvfb",
        "-displayfd",
        std::to_string(numberPipe[1]),
        "-screen",
        "0",
        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
        "-nolisten",
        "tcp",
        "-noreset"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    server_ = launch(argv, env, devNull, devNull, logFd, true);
    // While this process held its own copy of the write end, the read below could not see end of
    // file if the server died.
    close(numberPipe[1]);
    close(logFd);
    close(devNull);
    if (server_ < 0) {
        close(numberPipe[0]);
        problem_ = "cannot fork for Xvfb";
        return false;
    }

    std::string number;
    const auto deadline = deadlineIn(30.0);
    bool complete = false;
    while (!complete && Clock::now() < deadline) {
        // Each round waits at most 100 ms, so the deadline and the server's death are noticed. The
        // number comes byte by byte: "1", "2" and a newline give "12" and the display ":12".
        pollfd p{numberPipe[0], POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char c;
            const ssize_t n = read(numberPipe[0], &c, 1);
            if (n == 1) {
                if (c == '\n')
                    complete = true;
                else
                    number += c;
                continue;
            }
            if (n == 0) break;  // the server closed it: it did not start
        }
        int status = 0;
        if (waitpid(server_, &status, WNOHANG) == server_) {
            // The server has been reaped here; -1 keeps stopServer() from signalling an id that is
            // no longer its own.
            server_ = -1;
            break;
        }
    }
    close(numberPipe[0]);
    // A lone newline would count as complete yet name no display, so both conditions are tested.
    if (!complete || number.empty()) {
        problem_ = "Xvfb did not start";
        if (FILE* log = fopen(serverLog_.c_str(), "r")) {
            char line[512];
            problem_ += "; its log:\n";
            while (fgets(line, sizeof line, log)) problem_ += line;
            fclose(log);
        }
        return false;
    }
    displayName_ = ":" + number;

    for (const auto connectBy = deadlineIn(15.0); Clock::now() < connectBy; pause(50)) {
        display_ = XOpenDisplay(displayName_.c_str());
        if (display_) return true;
    }
    problem_ = "cannot connect to Xvfb on " + displayName_;
    return false;
}

void Sketch::stopServer() {
    // The connection is closed while the server still lives, because by default Xlib ends the
    // process on an I/O error.
    if (display_) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
    if (server_ > 0) {
        // The server gets 5 seconds to end in order before SIGKILL. It is waited for either way,
        // so no zombie remains.
        kill(server_, SIGTERM);
        int status = 0;
        bool reaped = false;
        for (const auto deadline = deadlineIn(5.0); Clock::now() < deadline; pause(20)) {
            if (waitpid(server_, &status, WNOHANG) == server_) {
                reaped = true;
                break;
            }
        }
        if (!reaped) {
            kill(server_, SIGKILL);
            waitpid(server_, &status, 0);
        }
        server_ = -1;
    }
    // Like the members reset above, the cleared name makes a second call do nothing, as when the
    // destructor runs after killServer().
    if (!serverLog_.empty()) {
        unlink(serverLog_.c_str());
        serverLog_.clear();
    }
}

std::vector<std::string> Sketch::environment() const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        // An inherited DISPLAY is dropped, as a lookup could find it before the one appended
        // below. The 8 characters include the equals sign, so a variable named DISPLAY_X is kept.
        if (strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + displayName_);
    return env;
}

// ---- The sketch process ---------------------------------------------------------------------

bool Sketch::start(const std::string& binary, const std::vector<std::string>& args) {
    if (!ready()) return false;  // problem_ tells why
    // child_ keeps its value after the sketch has ended, so a second start is refused then too.
    if (child_ > 0) {
        problem_ = "a sketch has been started already";
        return false;
    }
    // Tested up front because a failed exec would show only as exit status 127, after start() had
    // returned true.
    if (access(binary.c_str(), X_OK) != 0) {
        problem_ = binary + " is not an executable file";
        return false;
    }
    int outPipe[2];
    int errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        problem_ = "cannot create a pipe";
        return false;
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        problem_ = "cannot create a pipe";
        return false;
    }
    const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    std::vector<std::string> argv = {binary};
    argv.insert(argv.end(), args.begin(), args.end());
    child_ = launch(argv, environment(), devNull, outPipe[1], errPipe[1], false);
    close(devNull);
    // With these copies closed, the read ends reach end of file once no other process holds the
    // write ends.
    close(outPipe[1]);
    close(errPipe[1]);
    outFd_ = outPipe[0];
    errFd_ = errPipe[0];
    // Only the read ends become non-blocking; the sketch itself writes to ordinary blocking pipes.
    setNonBlocking(outFd_);
    setNonBlocking(errFd_);
    if (child_ < 0) {
        problem_ = "cannot fork for " + binary;
        return false;
    }
    return true;
}

void Sketch::pump() {
    // Closed descriptors are skipped, so this may be called before start() and after the sketch's
    // end.
    if (outFd_ >= 0 && !drain(outFd_, &out_)) closeFd(&outFd_);
    if (errFd_ >= 0 && !drain(errFd_, &err_)) closeFd(&errFd_);
}

bool Sketch::reap() {
    // A process can be collected only once, so childEnded_ remembers it and exit_ keeps the result
    // for waitForExit(), whichever method happened to reap the sketch.
    if (child_ <= 0 || childEnded_) return false;
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
        childEnded_ = true;
        exit_ = exitFrom(status);
        return false;
    }
    return true;
}

bool Sketch::running() { return reap(); }

void Sketch::killServer() { stopServer(); }

bool Sketch::sendSignal(int signalNumber) {
    // Until the sketch is reaped its process id cannot pass to another process, so after this
    // check the signal cannot hit a stranger.
    if (!reap()) {
        problem_ = "the sketch is not running";
        return false;
    }
    return kill(child_, signalNumber) == 0;
}

const std::string& Sketch::output() {
    pump();
    return out_;
}

const std::string& Sketch::errors() {
    pump();
    return err_;
}

// Passing the output's size from before an action as `from` ignores earlier text: with 120 bytes
// captured by then, only a match starting at byte 120 or later counts.
bool Sketch::waitForOutput(const std::string& text, size_t from, double seconds) {
    const auto deadline = deadlineIn(seconds);
    while (true) {
        pump();
        if (out_.size() >= from && out_.find(text, from) != std::string::npos) return true;
        if (!reap()) {
            pump();  // the last lines written before the end
            if (out_.size() >= from && out_.find(text, from) != std::string::npos) return true;
            problem_ = "the sketch ended before writing \"" + text + "\"";
            return false;
        }
        // The limit is tested after the search, so even a limit of 0 seconds gets one look at the
        // output.
        if (Clock::now() >= deadline) {
            problem_ = "no \"" + text + "\" on the sketch's output within the time limit";
            return false;
        }
        pause(20);
    }
}

Exit Sketch::waitForExit(double seconds) {
    const auto deadline = deadlineIn(seconds);
    while (reap()) {
        pump();
        if (Clock::now() >= deadline) {
            // The sketch is left running and unreaped, so the caller may wait again.
            problem_ = "the sketch did not end within the time limit";
            return Exit{};
        }
        pause(20);
    }
    // Once the process is gone its pipe ends are closed: read to the end of both.
    for (const auto drainBy = deadlineIn(2.0);
         (outFd_ >= 0 || errFd_ >= 0) && Clock::now() < drainBy; pause(10)) {
        // The 2 second cap matters when a process started by the sketch still holds a write end
        // and no end of file comes.
        pump();
    }
    // If no sketch was started, exit_ still has its defaults and ended is false.
    return exit_;
}

// ---- Windows --------------------------------------------------------------------------------

unsigned long Sketch::waitForWindow(int width, int height, double seconds) {
    if (!ready()) return 0;
    const auto deadline = deadlineIn(seconds);
    while (true) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        // Only direct children of the root are searched, so a window placed inside a window
        // manager's frame is not found. They come in stacking order, bottom first: of two matching
        // windows the lower one is returned.
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !found; ++i) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display_, children[i], &attributes) &&
                    attributes.map_state == IsViewable && attributes.width == width &&
                    attributes.height == height) {
                    found = children[i];
                }
            }
            if (children) XFree(children);
        }
        if (found) return found;
        // reap() is also false when nothing was started, so child_ is tested first; without a
        // sketch the wait simply goes on to its limit.
        if (child_ > 0 && !reap()) {
            problem_ = "the sketch ended before its window appeared";
            return 0;
        }
        if (Clock::now() >= deadline) {
            problem_ = "no viewable " + std::to_string(width) + "x" + std::to_string(height) +
                       " window appeared within the time limit";
            return 0;
        }
        pump();  // keep the pipes flowing while waiting
        pause(50);
    }
}

bool Sketch::geometry(unsigned long window, Geometry* out) {
    if (!ready()) return false;
    // Errors from earlier requests arrive during XSync, before lastXError is cleared, so they are
    // not blamed on this window.
    XSync(display_, False);
    lastXError = 0;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes) || lastXError != 0) {
        problem_ = "the server does not know the window";
        return false;
    }
    // The position is relative to the parent window, which is the root for a window from
    // waitForWindow().
    out->x = attributes.x;
    out->y = attributes.y;
    out->width = attributes.width;
    out->height = attributes.height;
    out->border = attributes.border_width;
    out->viewable = attributes.map_state == IsViewable;
    return true;
}

bool Sketch::waitForGeometry(unsigned long window, const Geometry& wanted, Geometry* last,
                             double seconds) {
    const auto deadline = deadlineIn(seconds);
    while (true) {
        // Border and visibility in `wanted` are not compared. A failed query leaves *last as it
        // was and is tried again until the limit.
        if (geometry(window, last) && last->x == wanted.x && last->y == wanted.y &&
            last->width == wanted.width && last->height == wanted.height) {
            return true;
        }
        if (Clock::now() >= deadline) return false;
        pump();
        pause(50);
    }
}

Image Sketch::grab(unsigned long window) {
    Image image;
    Geometry where;
    if (!geometry(window, &where)) return image;
    lastXError = 0;
    // The window may shrink or move after geometry() has read its size. The server then refuses
    // the request, which the check below turns into an empty image.
    XImage* shot = XGetImage(display_, window, 0, 0, static_cast<unsigned>(where.width),
                             static_cast<unsigned>(where.height), AllPlanes, ZPixmap);
    XSync(display_, False);
    if (!shot || lastXError != 0) {
        if (shot) XDestroyImage(shot);
        problem_ = "XGetImage failed: the window is not viewable, or not wholly on the screen";
        return image;
    }
    // A channel's mask gives its place in the pixel value; each channel has 8 bits at depth 24.
    const auto shiftOf = [](unsigned long mask) {
        // Mask 0xFF00 takes 8 steps until its lowest bit is set, so its shift is 8. A zero mask
        // gives 0 instead of looping for ever.
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return shift;
    };
    const int redShift = shiftOf(shot->red_mask);
    const int greenShift = shiftOf(shot->green_mask);
    const int blueShift = shiftOf(shot->blue_mask);
    image.width = where.width;
    image.height = where.height;
    image.pixels.resize(static_cast<size_t>(where.width) * static_cast<size_t>(where.height));
    for (int y = 0; y < where.height; ++y) {
        for (int x = 0; x < where.width; ++x) {
            // The masks make the result independent of the server's channel order: 0x996633 with
            // red in the lowest byte and blue in the highest gives r 0x33, g 0x66 and b 0x99,
            // stored as 0x336699.
            const unsigned long value = XGetPixel(shot, x, y);
            const uint32_t r = static_cast<uint32_t>((value & shot->red_mask) >> redShift) & 0xFF;
            const uint32_t g =
                static_cast<uint32_t>((value & shot->green_mask) >> greenShift) & 0xFF;
            const uint32_t b = static_cast<uint32_t>((value & shot->blue_mask) >> blueShift) & 0xFF;
            image.pixels[static_cast<size_t>(y) * static_cast<size_t>(where.width) +
                         static_cast<size_t>(x)] = (r << 16) | (g << 8) | b;
        }
    }
    XDestroyImage(shot);
    return image;
}

// ---- xdotool and pictures -------------------------------------------------------------------

int Sketch::xdotool(const std::vector<std::string>& args, std::string* output) {
    if (!ready()) return -1;
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = environment();
    std::vector<char*> argvPointers = pointers(argv);
    std::vector<char*> envPointers = pointers(env);

    int outPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Output and error messages share one pipe, so a failure's message ends up in problem_ below.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 2);
    pid_t pid = -1;
    const int spawned =
        posix_spawnp(&pid, "xdotool", &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        problem_ = "cannot run xdotool";
        return -1;
    }

    std::string text;
    int readFd = outPipe[0];
    setNonBlocking(readFd);
    const auto deadline = deadlineIn(15.0);
    int status = 0;
    bool reaped = false;
    // The pipe is emptied while waiting for the exit, since xdotool could otherwise block on a
    // full pipe and never end.
    while (Clock::now() < deadline) {
        if (readFd >= 0) {
            pollfd p{readFd, POLLIN, 0};
            ::poll(&p, 1, 20);
            if (!drain(readFd, &text)) closeFd(&readFd);
        } else {
            // After end of file there is nothing to poll, so a short sleep keeps the loop from
            // spinning.
            pause(10);
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            reaped = true;
            // Text written between the last drain and the exit is still in the pipe.
            if (readFd >= 0) drain(readFd, &text);
            break;
        }
    }
    closeFd(&readFd);
    if (!reaped) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        problem_ = "xdotool did not finish within the time limit";
        return -1;
    }
    // *output is set whatever the exit status, but stays untouched when xdotool could not run or
    // was killed for taking too long.
    if (output) *output = text;
    if (!WIFEXITED(status)) return -1;
    if (WEXITSTATUS(status) != 0) problem_ = "xdotool failed: " + text;
    return WEXITSTATUS(status);
}

bool Sketch::savePng(const Image& image, const std::string& path) {
    if (image.empty()) return false;
    char rawTemplate[] = "/tmp/oftest-shot-XXXXXX";
    const int fd = mkstemp(rawTemplate);
    if (fd < 0) return false;
    std::vector<unsigned char> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (uint32_t pixel : image.pixels) {
        // Pixel 0x336699 becomes the bytes 33, 66, 99; the casts drop the higher bits.
        rgb.push_back(static_cast<unsigned char>(pixel >> 16));
        rgb.push_back(static_cast<unsigned char>(pixel >> 8));
        rgb.push_back(static_cast<unsigned char>(pixel));
    }
    // A short write counts as failure, and convert is not run on a partial picture.
    const bool written = write(fd, rgb.data(), rgb.size()) == static_cast<ssize_t>(rgb.size());
    close(fd);

    bool saved = false;
    if (written) {
        // Raw data has no header, so -size and -depth must describe it. The png: prefix sets the
        // format whatever the path's extension.
        std::vector<std::string> argv = {
            "convert",    "-size", std::to_string(image.width) + "x" + std::to_string(image.height),
            "-depth",     "8",     std::string("rgb:") + rawTemplate,
            "png:" + path};
        std::vector<char*> argvPointers = pointers(argv);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawnp(&pid, "convert", &actions, nullptr, argvPointers.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            saved = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    // Removed whether or not convert succeeded, and only after it has ended.
    unlink(rawTemplate);
    return saved;
}

}  // namespace sketch
