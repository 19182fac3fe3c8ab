// ofRenderOutput: the frames of a render, saved as PNG files or piped into a video.
//
// The headless window hands over each finished frame (ofRenderOutputFrame); the frame is read
// back into one of a few fixed buffers and the drawing goes on at once, while worker threads
// encode. The buffers form a bounded queue: when every one is waiting for a worker, the next
// frame waits for a free one, so memory stays flat however long the render.
//
// PNGs: DIR/frame-00001.png, frame-00002.png ... (the frame number, at least five digits), each
// written with a fast zlib level and renamed into place when complete.
// Video: raw RGB frames on a pipe into an `ffmpeg` child process (H.264 in yuv420p, so the file
// plays everywhere), which runs in its own process group: a Ctrl-C at the terminal reaches the
// render, which stops after the current frame and closes the pipe, so ffmpeg finishes a
// playable file with every frame sent.
// Before the first frame, a trial run of ffmpeg with the same arguments and one black frame
// shows whether it takes the video at all (a name with no container, a container refusing
// H.264, a folder it cannot write): ffmpeg finds that out only once it has a frame, so without
// the trial a refusal would show after the whole render. ffmpeg writes to NAME.incomplete-PID.EXT
// beside the video, renamed to the video's name once ffmpeg has ended well; when it fails (a full
// disk, killed) the temporary file is removed, so nothing stands at the video's name that would
// not play in full, and a video already there is left as it was. The name reaches ffmpeg as a
// file: path, with a folder in front, so "-y.mp4" is a file, never an option. A link is followed
// to its target, which the rename then replaces. A device or a FIFO (a player reading the
// stream) is written into directly, with no trial and no temporary file: either would replace
// it or put a second video into the stream, so there a refusal shows only once frames arrive.
//
// Everything but the workers runs on the main thread. The workers touch no GL and log nothing;
// failures are reported by ofRenderOutputEnd.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ofRenderOutputSettings {
    int width = 0;  // frame size in pixels
    int height = 0;
    double framesPerSecond = 60.0;  // the video's frame rate
    uint64_t rateNum = 0;           // the same as a fraction, given to ffmpeg exactly (0: none)
    uint64_t rateDen = 1;
    std::string folder;             // PNG output folder; empty: no PNGs
    std::vector<int> onlyFrames;    // with a folder: save only these frame numbers (empty: all)
    std::string video;              // video file; empty: no video
    int zlibLevel = 1;              // PNG compression, 0..9
};

// Checks the destination, allocates the queue's buffers (eight frames) and starts the workers
// (and ffmpeg). The folder is created if missing and must be writable; the video's folder must
// be writable, ffmpeg must start and accept the video in its trial run. On failure returns false
// with a line for the user in error, and nothing is left running.
bool ofRenderOutputBegin(const ofRenderOutputSettings& settings, std::string& error);

// Reads the frame in the back buffer and queues it under this number; waits only while every
// buffer is in use. Frames not listed in onlyFrames are skipped without a read-back.
void ofRenderOutputFrame(int frame);

// Waits until every queued frame is written, stops the workers, closes the video pipe and waits
// for ffmpeg, then renames the finished video into place. Returns false (and sets error to the
// first failure, naming the file) if any frame could not be written or ffmpeg failed; for a
// video, ffmpeg's failure is the one reported, as a pipe it stopped reading only follows from it.
// Safe to call more than once, and without a begin.
bool ofRenderOutputEnd(std::string& error);

// The WAV to give the video as its audio track (AAC), muxed in at ofRenderOutputEnd once the
// pictures are complete: a second ffmpeg copies the pictures and encodes the sound into the
// temporary name, so the video's name still shows only a complete file. The WAV must be complete
// before ofRenderOutputEnd. A video written into a device or FIFO gets no track (it is already
// out); empty: none.
void ofRenderOutputSetAudio(const std::string& wav);

// Frames written so far (PNG files renamed into place, or frames sent to ffmpeg).
int ofRenderOutputFramesWritten();
