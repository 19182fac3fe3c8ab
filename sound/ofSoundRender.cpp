/*
 * Makes the audio of a headless render by counting samples against picture frames. Begin resets
 * the state, opens the input file and takes the stream away from the device; the first frame then
 * fixes the WAV's format. Each frame works out the total due so far and handOut delivers the
 * difference, calling makeBuffer whenever the carried buffer is used up. That step runs the sketch
 * and the players through ofSoundProcessBuffer, or leaves silence when no stream runs. One shared
 * state holds it all, so there is one render at a time, and End has to follow the last frame to
 * complete the file.
 */
#include "ofSoundRender.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ofSoundEngine.h"
#include "ofSoundFile.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

// Begin replaces the whole struct, so the defaults here are the start values of a render, and an
// earlier render's reader and writer are destroyed with it.
struct Render {
    ofSoundRenderSettings settings;
    bool bActive = false;
    bool bFormatFixed = false;  // the WAV's format is chosen at the first frame
    int channels = 0;
    int sampleRate = 0;
    // Goes up for dropped samples too, so the timing is the same with or without a WAV.
    int64_t written = 0;        // sample frames handed out so far
    std::unique_ptr<ofSoundFileWriter> writer;
    std::unique_ptr<ofSoundFileReader> reader;
    bool bWarnedFormat = false;
    bool bWarnedInputRate = false;
    ofSoundFormat bufferFormat;  // what the buffers below were sized for
    std::vector<float> buffer;   // one buffer of the stream's output
    std::vector<float> input;    // one buffer for audioReceived
    std::vector<float> fileInput;// one buffer as the file holds it
    int carryStart = 0;          // frames of buffer already written
    int carryFrames = 0;         // frames of buffer made
    bool bWriteFailed = false;
    // Stays true after End has dropped the writer, so the question can still be answered then.
    bool bHadWriter = false;     // the WAV was opened
};
Render render;

void fixFormat() {
    ofSoundFormat format;
    if (ofSoundStreamFormat(format) && format.outputChannels > 0) {
        render.channels = format.outputChannels;
        render.sampleRate = format.sampleRate;
    } else {
        // Also reached with a stream that has inputs only, since it has no output channels to
        // copy.
        render.channels = 2;
        render.sampleRate = 44100;
    }
    render.bFormatFixed = true;
    // Left only after the format is set: the rate is needed to count the samples due even when
    // nothing is written.
    if (render.settings.output.empty()) return;
    // No writer and no failure flag, so End reports success. A stream with inputs only counts as
    // open here, although the format above is the fallback.
    if (render.settings.bOutputNeedsStream && !ofSoundStreamFormat(format)) return;
    render.writer = std::make_unique<ofSoundFileWriter>();
    std::string reason;
    if (!render.writer->open(render.settings.output, render.channels, render.sampleRate, reason)) {
        ofLog(OF_ERROR, "OF_AUDIO: %s", reason.c_str());
        render.writer.reset();
        // Lets End tell an output that could not be opened from one that was not wanted; both
        // leave the writer null.
        render.bWriteFailed = true;
        return;
    }
    render.bHadWriter = true;
}

// Sizes the buffers for the stream as it stands (outside the frames' hot path only when the
// sketch sets up a stream of another size).
void sizeBuffers(const ofSoundFormat& format) {
    // The sample rate is not compared because no size depends on it.
    if (format.bufferSize == render.bufferFormat.bufferSize &&
        format.outputChannels == render.bufferFormat.outputChannels &&
        format.inputChannels == render.bufferFormat.inputChannels && !render.buffer.empty())
        return;
    render.bufferFormat = format;
    const size_t frames = static_cast<size_t>(format.bufferSize);
    // handOut reads this in the WAV's channels, so it must hold that many even when the stream has
    // fewer: 512 frames of a mono stream in a stereo WAV need 1024 floats.
    render.buffer.assign(frames * static_cast<size_t>(std::max(render.channels, format.outputChannels)), 0.0f);
    render.input.assign(frames * static_cast<size_t>(std::max(1, format.inputChannels)), 0.0f);
    const int fileChannels = render.reader ? render.reader->channels() : 1;
    render.fileInput.assign(frames * static_cast<size_t>(fileChannels), 0.0f);
}

void readInput(const ofSoundFormat& format) {
    // Without a reader these zeros are what the sketch receives.
    std::fill(render.input.begin(), render.input.end(), 0.0f);
    if (!render.reader || format.inputChannels < 1) return;
    if (!render.bWarnedInputRate && render.reader->sampleRate() != format.sampleRate) {
        ofLog(OF_WARNING, "OF_AUDIO_INPUT: %s is at %d Hz and the stream at %d Hz: played as it is",
              render.settings.input.c_str(), render.reader->sampleRate(), format.sampleRate);
        render.bWarnedInputRate = true;
    }
    const int fc = render.reader->channels();
    render.reader->read(render.fileInput.data(), format.bufferSize);
    // The file's channels repeat over the stream's: a mono file feeds all inputs, and a stereo
    // file into four inputs gives 0, 1, 0, 1.
    for (int i = 0; i < format.bufferSize; ++i) {
        for (int k = 0; k < format.inputChannels; ++k) {
            render.input[static_cast<size_t>(i * format.inputChannels + k)] =
                render.fileInput[static_cast<size_t>(i * fc + k % fc)];
        }
    }
}

// One more buffer of the stream (or of silence) into render.buffer, in the WAV's channels.
void makeBuffer() {
    ofSoundFormat format;
    // A stream that is open but stopped counts as none: the sketch is not called and silence keeps
    // the time.
    const bool bStream = ofSoundStreamFormat(format) && ofSoundStreamRunning();
    const bool bMatches = bStream && format.outputChannels == render.channels &&
                          format.sampleRate == render.sampleRate;
    if (bStream && !bMatches && format.outputChannels > 0 && !render.bWarnedFormat) {
        ofLog(OF_WARNING, "OF_AUDIO: the stream is now %d channels at %d Hz, the render's audio %d at "
              "%d Hz: silence is written instead", format.outputChannels, format.sampleRate,
              render.channels, render.sampleRate);
        render.bWarnedFormat = true;
    }
    if (!bStream) {
        // Silence comes in the last buffer size used, or 512 frames before any. The size must be
        // above zero, or handOut would never get to its end.
        format = render.bufferFormat.bufferSize > 0 ? render.bufferFormat
                                                    : ofSoundFormat{render.channels, 0, render.sampleRate, 512};
        format.outputChannels = render.channels;
    }
    // Has to precede readInput, which fills buffers of exactly this format.
    sizeBuffers(format);
    render.carryStart = 0;
    render.carryFrames = format.bufferSize;
    std::fill(render.buffer.begin(), render.buffer.end(), 0.0f);
    if (!bStream) return;
    readInput(format);
    ofSoundProcessBuffer(bMatches ? render.buffer.data() : nullptr,
                         format.inputChannels > 0 ? render.input.data() : nullptr, format.bufferSize);
    if (!bMatches) std::fill(render.buffer.begin(), render.buffer.end(), 0.0f);
}

// At 44100 Hz and 60 fps each frame is due 735 samples. With buffers of 512, frame 1 takes 512 and
// 223 and leaves 289; frame 2 takes those and 446 of a third buffer, leaving 66. A due of zero or
// less does nothing.
void handOut(int64_t due) {
    while (due > 0) {
        if (render.carryStart >= render.carryFrames) makeBuffer();
        const int64_t n = std::min<int64_t>(due, render.carryFrames - render.carryStart);
        if (render.writer && !render.bWriteFailed) {
            const float* from = render.buffer.data() + static_cast<size_t>(render.carryStart) * render.channels;
            // After a failed write the loop still makes and counts buffers, so the sketch runs on
            // as before; End reports the failure.
            if (!render.writer->write(from, n)) render.bWriteFailed = true;
        }
        render.carryStart += static_cast<int>(n);
        render.written += n;
        due -= n;
    }
}

}  // namespace

// ---- The render -----------------------------------------------------------------------------

bool ofSoundRenderBegin(const ofSoundRenderSettings& settings, std::string& error) {
    render = Render();
    render.settings = settings;
    if (!settings.input.empty()) {
        render.reader = std::make_unique<ofSoundFileReader>();
        std::string reason;
        if (!render.reader->open(settings.input, reason)) {
            error = "OF_AUDIO_INPUT=" + settings.input + ": " + reason;
            render.reader.reset();
            return false;
        }
    }
    // Comes after the input has opened, so a Begin that fails leaves the stream's mode as it was.
    // The stream's setup reads this flag, hence it must be set before the sketch sets one up.
    ofSoundSetFrameDriven(true);
    render.bActive = true;
    return true;
}

void ofSoundRenderFrame(int frame) {
    if (!render.bActive || frame < 1) return;
    if (!render.bFormatFixed) fixFormat();
    // Counted from the start of the render, not added up frame by frame, so rounding cannot pile
    // up: at 44100 Hz and 24 fps a frame is 1837.5 samples, and the totals 1837 and 3675 give
    // frames of 1837 and 1838.
    const int64_t target = static_cast<int64_t>(
        ofSoundSamplesUpTo(static_cast<uint64_t>(frame), static_cast<uint64_t>(render.sampleRate),
                           render.settings.fps));
    handOut(target - render.written);
}

bool ofSoundRenderEnd(std::string& error) {
    if (!render.bActive) return true;
    if (!render.bFormatFixed) fixFormat();  // a render of no frames still leaves its (empty) WAV
    render.bActive = false;
    if (!render.writer) {
        if (render.bWriteFailed) error = "OF_AUDIO: " + render.settings.output + " could not be written";
        return !render.bWriteFailed;
    }
    std::string reason;
    // The close stands first in the condition so that it runs even after a failed write.
    const bool closed = render.writer->close(reason) && !render.bWriteFailed;
    render.writer.reset();
    if (!closed) error = "OF_AUDIO: " + (reason.empty() ? render.settings.output + " could not be written" : reason);
    return closed;
}

bool ofSoundRenderHasOutput() { return render.bHadWriter; }

int64_t ofSoundRenderFramesWritten() { return render.written; }
int ofSoundRenderSampleRate() { return render.sampleRate; }
int ofSoundRenderChannels() { return render.channels; }
