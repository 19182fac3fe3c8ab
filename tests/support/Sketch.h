// Sketch: runs a sketch binary end to end on an X server of the test's own.
//
// Each Sketch starts a private Xvfb (screen 1280x1024x24, Mesa's software GL), so tests running
// in parallel never share a pointer, a keyboard focus or a screen. On it the fixture spawns the
// binary with its standard output and error captured through pipes, finds its top-level window,
// photographs it with XGetImage (the pixels the X server shows, not a GL read-back), drives it
// with real input through xdotool and waits for the process to end. The destructor kills the
// sketch and the server, whatever state the test left them in.
//
//     sketch::Sketch sketch;
//     ASSERT_TRUE(sketch.start(PARTICLES_BINARY)) << sketch.problem();
//     const unsigned long window = sketch.waitForWindow(1024, 768);
//     sketch::Image shot = sketch.grab(window);
//     sketch.xdotool({"key", "Escape"});
//     sketch::Exit end = sketch.waitForExit();
//
// Every wait polls up to a time limit given in seconds; the defaults are generous, because a
// loaded machine may take seconds to start a server or draw a frame. Nothing here throws: a
// failure returns false, 0 or an empty result and leaves a description in problem().
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace sketch {

// Pixels as 0xRRGGBB, rows from the top down.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool empty() const { return pixels.empty(); }
    // Outside the image: 0xFFFFFFFF, which no pixel has.
    uint32_t at(int x, int y) const;
    // How many pixels have exactly this colour.
    int count(uint32_t colour) const;
};

// A window's rectangle as the X server has it: the outer corner relative to the root window,
// the inside size and the border width.
struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int border = 0;
    bool viewable = false;
};

// How the sketch ended. ended is false when the time limit ran out with the process alive.
struct Exit {
    bool ended = false;
    bool exited = false;  // by exit() or a return from main; status is its exit status
    int status = -1;
    int signal = 0;  // the signal that killed it, when it did not exit
};

class Sketch {
public:
    // The screen of the private server.
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    // Starts the server and connects to it; check ready().
    Sketch();
    ~Sketch();
    Sketch(const Sketch&) = delete;
    Sketch& operator=(const Sketch&) = delete;

    // The server runs and this process holds a connection to it.
    bool ready() const { return display_ != nullptr; }
    // ":N", the DISPLAY the sketch and xdotool get.
    const std::string& displayName() const { return displayName_; }
    // What went wrong last, for failure messages.
    const std::string& problem() const { return problem_; }

    // Spawns the binary with these arguments and DISPLAY set to the private server, standard
    // input from /dev/null and its standard output and error captured. One sketch per fixture.
    bool start(const std::string& binary, const std::vector<std::string>& args = {});
    // The sketch has been started and has not been seen to end.
    bool running();
    // Sends the running sketch a signal; false if it is not running.
    bool sendSignal(int signalNumber);
    // Kills the X server under the sketch, as a crash of the server would; ready() is false after.
    void killServer();

    // The first viewable top-level window of exactly this inside size; 0 if none appeared
    // within the limit, or the sketch ended first.
    unsigned long waitForWindow(int width, int height, double seconds = 30.0);
    // The window's current rectangle; false (and problem()) if the server does not know it.
    bool geometry(unsigned long window, Geometry* out);
    // Polls until the window has exactly this outer position and inside size; the geometry
    // last read is left in *last either way.
    bool waitForGeometry(unsigned long window, const Geometry& wanted, Geometry* last,
                         double seconds = 15.0);

    // The window's pixels as the server shows them; empty if it cannot be read (not viewable,
    // or not wholly on the screen: move it there first).
    Image grab(unsigned long window);

    // Runs xdotool with these arguments on the private server and waits for it; its exit
    // status, or -1 if it could not be run or did not finish within 15 seconds.
    int xdotool(const std::vector<std::string>& args, std::string* output = nullptr);

    // The sketch's standard output (or error) captured so far.
    const std::string& output();
    const std::string& errors();
    // Polls until the captured standard output contains text at or after offset `from`.
    bool waitForOutput(const std::string& text, size_t from = 0, double seconds = 15.0);

    // Waits for the sketch to end and reaps it; all its output has been captured afterwards.
    Exit waitForExit(double seconds = 15.0);

    // Writes the image as a PNG (through ImageMagick's convert), for a human to look at after
    // a failure. The path is relative to the working directory, the build's tests folder under
    // ctest. Returns false if no picture was written.
    bool savePng(const Image& image, const std::string& path);

private:
    bool startServer();
    void stopServer();
    // Moves whatever the pipes hold into the buffers without blocking.
    void pump();
    // Reaps the sketch if it has ended; true while it runs.
    bool reap();
    std::vector<std::string> environment() const;

    pid_t server_ = -1;
    std::string serverLog_;  // a temporary file holding the server's own messages
    std::string displayName_;
    _XDisplay* display_ = nullptr;

    pid_t child_ = -1;
    bool childEnded_ = false;
    Exit exit_;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_;
    std::string err_;

    std::string problem_;
};

}  // namespace sketch
