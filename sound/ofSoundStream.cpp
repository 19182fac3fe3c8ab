/*
 * Runs the process's one audio stream and passes its buffers to the sketch. Setup stores the
 * format and tries PulseAudio, then ALSA, through RtAudio; without a device a timer thread takes
 * its place, and in a headless render neither exists and the render asks for buffers itself. All
 * of them go through ofSoundProcessBuffer, which clears the output, calls the sketch, mixes in the
 * players' voices and keeps a mono history for the spectrum. The driving thread reads the format
 * and buffers without a lock, so they change only while it is not running: setup closes the old
 * stream first, and close stops and joins before it resets anything.
 */
#include "ofSoundStream.h"

#include <Poco/Delegate.h>
#include <RtAudio.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofExitPath.h"
#include "ofFrameLoop.h"
#include "ofSoundEngine.h"
#include "ofSoundMixer.h"
#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------
// One stream per process. The main thread sets it up, starts, stops and closes it; the audio
// thread (the device's, or the null device's timer) reads the format and the buffers, and
// writes only the atomics.

namespace {

// checkSetup's messages spell out these limits as text, so the two have to change together.
constexpr int kMaxChannels = 64;
constexpr int kMaxRate = 384000;
constexpr int kMaxBufferSize = 16384;
// A power of two, so it divides 2^32 and the ring's index runs on without a jump when the 32-bit
// head wraps.
constexpr int kSpectrumHistory = 8192;

struct Stream {
    ofBaseApp* app = nullptr;
    // Its bufferSize may be replaced by the device's own choice during setup, before the device
    // starts.
    ofSoundFormat format;
    // The count asked of the device; nBuffers_ further down counts the buffers processed since
    // setup.
    int nBuffers = 4;
    int deviceId = -1;                  // the next setup's choice
    bool bOpen = false;
    // Neither setup nor close resets it, so it holds for later streams as well.
    bool bFrameDriven = false;          // a headless render drives it
    bool bNullDevice = false;
    std::unique_ptr<RtAudio> device;    // open while a real device plays
    std::thread timer;                  // the null device
    std::atomic<bool> bTimerRun{false}; // the timer thread keeps going
    std::atomic<bool> bRunning{false};
    std::atomic<bool> bStopAsked{false};     // ofSoundStreamStop from inside the callback
    std::atomic<bool> bCallbackFailed{false};// the sketch threw: silence from now on
    std::atomic<uint64_t> nBuffers_{0};
    std::atomic<uint64_t> nUnderruns{0};
    std::atomic<std::thread::id> audioThread{};  // whose calls are "from inside"
    std::vector<float> input;           // the input buffer handed to audioReceived
    char deviceName[160] = {};          // "[API] name" of the open device
    bool bExitListener = false;
};
Stream stream;

// The latest output, mono, for the spectrum: written by the audio thread, read by the main
// thread value by value (relaxed atomics: a read may mix two buffers, never tear a value).
std::atomic<float> history[kSpectrumHistory];
// Counts samples without being reduced to the ring's size; the modulo is taken at each access.
std::atomic<uint32_t> historyHead{0};
// Kept only from the first ofSoundGetSpectrum on: a stream nobody analyses pays nothing for it.
std::atomic<bool> bHistoryWanted{false};

ofAudioEventArgs receivedArgs;   // the records the audio events carry, reused
ofAudioEventArgs requestedArgs;

// ---- The buffer -----------------------------------------------------------------------------

void keepHistory(const float* out, int frames, int channels) {
    // Relaxed is enough here, as this thread is the one that writes the head.
    uint32_t head = historyHead.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i) {
        float sum = 0.0f;
        for (int k = 0; k < channels; ++k) sum += out[i * channels + k];
        // The mean of the channels: 0.5 and -0.1 are kept as 0.2.
        history[head % kSpectrumHistory].store(sum / static_cast<float>(channels),
                                               std::memory_order_relaxed);
        ++head;
    }
    // Published after the samples with release order, so a reader that sees this head also sees
    // the values stored before it.
    historyHead.store(head, std::memory_order_release);
}

// Input goes before output, so a sketch can use what it has just received to make the same
// buffer's sound. The frames must not exceed the format's buffer size, for which stream.input was
// sized.
void runSketch(float* output, const float* input, int frames) {
    const ofSoundFormat& f = stream.format;
    if (f.inputChannels > 0) {
        const size_t n = static_cast<size_t>(frames) * f.inputChannels;
        // The device's input is read-only, while the sketch gets a copy it may change. No input,
        // as from the timer, becomes zeros.
        if (input) std::copy(input, input + n, stream.input.begin());
        else std::fill(stream.input.begin(), stream.input.begin() + static_cast<long>(n), 0.0f);
        if (stream.app) stream.app->audioReceived(stream.input.data(), frames, f.inputChannels);
        // The same memory the app has just been given, so listeners see any change it made.
        receivedArgs.buffer = stream.input.data();
        receivedArgs.bufferSize = frames;
        receivedArgs.nChannels = f.inputChannels;
        ofEvents.audioReceived.notify(nullptr, receivedArgs);
    }
    if (f.outputChannels > 0) {
        if (stream.app) stream.app->audioRequested(output, frames, f.outputChannels);
        // Listeners come after the app and get the output as it left it, so they can work on its
        // sound.
        requestedArgs.buffer = output;
        requestedArgs.bufferSize = frames;
        requestedArgs.nChannels = f.outputChannels;
        ofEvents.audioRequested.notify(nullptr, requestedArgs);
    }
}

// The sketch's exception cannot end the program here (the exit sequence belongs to the main
// thread): it is handed over, and the stream plays silence until the program ends.
void runGuarded(float* output, const float* input, int frames) {
    try {
        runSketch(output, input, frames);
    } catch (const std::exception& error) {
        // ofSoundProcessBuffer looks at this flag again after the sketch, which clears the
        // half-filled buffer in the same round.
        stream.bCallbackFailed = true;
        ofDeferUncaughtException("the audio callback", error.what());
    } catch (...) {
        stream.bCallbackFailed = true;
        ofDeferUncaughtException("the audio callback", "an exception that is not a std::exception");
    }
}

// ---- Devices --------------------------------------------------------------------------------

int onDeviceBuffer(void* output, void* input, unsigned int frames, double, RtAudioStreamStatus status,
                   void*) {
    // Noted at each buffer, since the thread belongs to the device and is not known when the
    // stream is set up.
    stream.audioThread = std::this_thread::get_id();
    if (status & RTAUDIO_OUTPUT_UNDERFLOW) ++stream.nUnderruns;
    const ofSoundFormat& f = stream.format;
    // A device that asks for more than it granted at opening gets silence for the rest.
    const int granted = std::min(static_cast<int>(frames), f.bufferSize);
    // With 512 frames granted and 600 asked for, the last 88 are cleared here and the first 512 go
    // through the usual path.
    if (output && static_cast<int>(frames) > granted) {
        float* rest = static_cast<float*>(output) + static_cast<size_t>(granted) * f.outputChannels;
        std::fill(rest, rest + static_cast<size_t>(static_cast<int>(frames) - granted) * f.outputChannels, 0.0f);
    }
    const bool keepGoing = ofSoundProcessBuffer(static_cast<float*>(output),
                                                static_cast<const float*>(input), granted);
    return keepGoing ? 0 : 1;  // 1: RtAudio drains and stops the stream
}

// On success bufferFrames holds the size the device granted, which can differ from the one asked
// for. On failure the reason is filled in and stream.device is left alone.
bool openDevice(RtAudio::Api api, unsigned int& bufferFrames, std::string& reason) {
    try {
        auto device = std::make_unique<RtAudio>(api);
        // RtAudio's own printing is turned off; what went wrong reaches the user through the
        // reason instead.
        device->showWarnings(false);
        const unsigned count = device->getDeviceCount();
        if (count == 0) {
            reason = "no devices";
            return false;
        }
        const ofSoundFormat& f = stream.format;
        RtAudio::StreamParameters out, in;
        // The id is an index into this API's own list. One past its end falls back to the default
        // device, as -1 does.
        const bool bChosen = stream.deviceId >= 0 && static_cast<unsigned>(stream.deviceId) < count;
        out.deviceId = bChosen ? static_cast<unsigned>(stream.deviceId) : device->getDefaultOutputDevice();
        in.deviceId = bChosen ? static_cast<unsigned>(stream.deviceId) : device->getDefaultInputDevice();
        out.nChannels = static_cast<unsigned>(f.outputChannels);
        in.nChannels = static_cast<unsigned>(f.inputChannels);
        RtAudio::StreamOptions options;
        options.numberOfBuffers = static_cast<unsigned>(stream.nBuffers);
        options.streamName = "ofruntime";
        // A null parameter block leaves that direction out, which is how a stream of only inputs
        // or only outputs is opened.
        device->openStream(f.outputChannels > 0 ? &out : nullptr, f.inputChannels > 0 ? &in : nullptr,
                           RTAUDIO_FLOAT32, static_cast<unsigned>(f.sampleRate), &bufferFrames,
                           onDeviceBuffer, nullptr, &options);
        const unsigned shown = f.outputChannels > 0 ? out.deviceId : in.deviceId;
        snprintf(stream.deviceName, sizeof stream.deviceName, "[%s] %s", RtAudio::getApiDisplayName(api).c_str(),
                 device->getDeviceInfo(shown).name.c_str());
        // Handed over last: until here the device is local, so an exception destroys it and the
        // next API starts with nothing left behind.
        stream.device = std::move(device);
        return true;
    } catch (const std::exception& error) {
        reason = error.what();
        return false;
    }
}

void runTimer() {
    stream.audioThread = std::this_thread::get_id();
    // One copy serves the thread's whole life, as the format is not changed before this thread has
    // been joined.
    const ofSoundFormat f = stream.format;
    std::vector<float> output(static_cast<size_t>(f.bufferSize) * std::max(1, f.outputChannels));
    // 512 frames at 44100 Hz make a period of about 11.6 ms.
    const auto period = std::chrono::nanoseconds(
        static_cast<int64_t>(1e9 * f.bufferSize / f.sampleRate));
    auto next = std::chrono::steady_clock::now();
    while (stream.bTimerRun) {
        // The deadline moves on by whole periods, so the time the sketch takes does not slow the
        // rate. A slightly late round is made up, because sleeping until a past moment returns at
        // once.
        next += period;
        std::this_thread::sleep_until(next);
        // Far behind (the machine was suspended): start counting afresh instead of catching up.
        const auto now = std::chrono::steady_clock::now();
        // With a period of 11.6 ms this takes effect when the thread is more than about 93 ms
        // late.
        if (now - next > period * 8) next = now;
        // A stopped stream keeps its thread and skips the buffers, so starting again needs only
        // the flag.
        if (!stream.bRunning) continue;
        if (!ofSoundProcessBuffer(output.data(), nullptr, f.bufferSize)) stream.bRunning = false;
    }
}

void startTimer() {
    // Must be set before the thread exists, or its loop could find false and end at once.
    stream.bTimerRun = true;
    stream.timer = std::thread(runTimer);
}

// The thread looks at the flag once per period, so the join can wait about that long. It must not
// be reached from the timer thread itself, which cannot join itself; close turns such calls away
// first.
void stopTimer() {
    stream.bTimerRun = false;
    if (stream.timer.joinable()) stream.timer.join();
}

bool onAudioThread() {
    // The first test matters because audioThread keeps its old value after a close, and a later
    // thread may be given the same id. In a headless render there is neither device nor timer, so
    // calls from inside the callback count as ordinary ones.
    return (stream.device || stream.timer.joinable()) && std::this_thread::get_id() == stream.audioThread;
}

// Closing at the exit event joins the timer in good time: destroying a std::thread that is still
// joinable ends the program through std::terminate.
void closeAtExit(const void*, ofEventArgs&) { ofSoundStreamClose(); }

bool checkSetup(int out, int in, int rate, int bufferSize) {
    const char* problem = nullptr;
    if (out < 0 || in < 0 || out > kMaxChannels || in > kMaxChannels)
        problem = "channels must be 0 to 64 each way";
    else if (out == 0 && in == 0)
        problem = "no channels at all: give at least one output or input channel";
    else if (rate < 1 || rate > kMaxRate)
        problem = "the sample rate must be 1 to 384000 Hz";
    else if (bufferSize < 1 || bufferSize > kMaxBufferSize)
        problem = "the buffer size must be 1 to 16384 frames";
    // The tests above form one chain, so the first problem found is the one reported.
    if (!problem) return true;
    ofLog(OF_WARNING, "ofSoundStreamSetup(%d, %d, %d, %d): %s; no stream is set up", out, in, rate,
          bufferSize, problem);
    return false;
}

// ALSA's library prints its own complaints (no card, no configuration) to standard error; the
// stream says what matters in one line of its own.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The device, or the null device: one line when there is none.
void openOutput() {
    // The handler is global to ALSA's library, and the device list may be asked for before any
    // setup, so both places install it.
    snd_lib_error_set_handler(quietAlsa);
    unsigned int bufferFrames = static_cast<unsigned>(stream.format.bufferSize);
    std::string pulseReason, alsaReason;
    if (openDevice(RtAudio::LINUX_PULSE, bufferFrames, pulseReason) ||
        openDevice(RtAudio::LINUX_ALSA, bufferFrames, alsaReason)) {
        // A size beyond the limit is not taken over: the format keeps the one asked for, and
        // onDeviceBuffer fills the frames above it with silence.
        if (bufferFrames >= 1 && bufferFrames <= static_cast<unsigned>(kMaxBufferSize))
            stream.format.bufferSize = static_cast<int>(bufferFrames);
        return;
    }
    ofLog(OF_WARNING, "ofSoundStreamSetup: no audio device (PulseAudio: %s; ALSA: %s): the stream "
          "runs on a timer without sound", pulseReason.c_str(), alsaReason.c_str());
    // Makes ofSoundStreamStart launch the timer instead of a device.
    stream.bNullDevice = true;
}

}  // namespace

// ---- The buffer -----------------------------------------------------------------------------

bool ofSoundProcessBuffer(float* output, const float* input, int frames) {
    const ofSoundFormat& f = stream.format;
    // The input copy has room for bufferSize frames and no more, so a larger request is cut here.
    frames = std::min(frames, f.bufferSize);
    // Cleared before the sketch runs, so samples it does not write are silent instead of left over
    // from an earlier buffer.
    if (output && f.outputChannels > 0)
        std::fill(output, output + static_cast<size_t>(frames) * f.outputChannels, 0.0f);
    if (!stream.bCallbackFailed) runGuarded(output, input, frames);
    if (output && f.outputChannels > 0) {
        // A sketch that threw may have filled part of the buffer. The voices are mixed in after
        // this, so players are still heard.
        if (stream.bCallbackFailed)
            std::fill(output, output + static_cast<size_t>(frames) * f.outputChannels, 0.0f);
        // Mixed after the sketch, so its callback does not see the players' sound, while the
        // history below holds both.
        ofSoundMixVoices(output, frames, f.outputChannels);
        if (bHistoryWanted.load(std::memory_order_relaxed)) keepHistory(output, frames, f.outputChannels);
    }
    ++stream.nBuffers_;
    // Reads and clears the request in one step, so a stop asked for in the callback ends this run
    // and not a later one as well.
    return !stream.bStopAsked.exchange(false);
}

// False means no stream is open, and then out is left unchanged.
bool ofSoundStreamFormat(ofSoundFormat& out) {
    if (!stream.bOpen) return false;
    out = stream.format;
    return true;
}

bool ofSoundStreamRunning() { return stream.bOpen && stream.bRunning; }

// Takes effect at the next setup, where it decides whether a device is opened; a stream already
// open keeps what drives it.
void ofSoundSetFrameDriven(bool enabled) { stream.bFrameDriven = enabled; }

void ofSoundStreamEnsure() {
    // An open stream is left as it is, even when it is stopped or has no outputs.
    if (!stream.bOpen) ofSoundStreamSetup(2, 0, ofFrameLoop::app(), 44100, 512, 4);
}

void ofSoundLatestOutput(float* out, int count) {
    // Recording starts with this request, so the first call finds zeros until further buffers have
    // been processed.
    bHistoryWanted = true;
    count = std::max(0, std::min(count, kSpectrumHistory));
    const uint32_t head = historyHead.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        // Oldest first: with the head at 10 and a count of 4, samples 6 to 9 are read. With a head
        // of 2 the unsigned subtraction wraps to ring places 8190, 8191, 0 and 1, where the first
        // two are still zero.
        out[i] = history[(head - static_cast<uint32_t>(count) + static_cast<uint32_t>(i)) % kSpectrumHistory]
                     .load(std::memory_order_relaxed);
    }
}

// ---- Public calls ---------------------------------------------------------------------------

void ofSoundStreamSetup(int out, int in, ofBaseApp* app, int rate, int bufferSize, int nBuffers) {
    if (onAudioThread()) {
        ofLog(OF_WARNING, "ofSoundStreamSetup: called from the audio callback, which the stream "
              "cannot replace while it runs: nothing is set up");
        return;
    }
    // Comes before the arguments are checked, so a refused setup leaves no stream at all, as its
    // message says.
    ofSoundStreamClose();
    if (!checkSetup(out, in, rate, bufferSize)) return;
    // Unlike the values above, a wrong buffer count is corrected, not refused: 0 becomes 1 and 100
    // becomes 64.
    if (nBuffers < 1 || nBuffers > 64) {
        ofLog(OF_WARNING, "ofSoundStreamSetup: %d buffers: using %d", nBuffers,
              std::max(1, std::min(nBuffers, 64)));
        nBuffers = std::max(1, std::min(nBuffers, 64));
    }
    // No audio thread exists between the close above and the start below, so these plain fields
    // can be written without a lock.
    stream.app = app;
    stream.format = ofSoundFormat{out, in, rate, bufferSize};
    stream.nBuffers = nBuffers;
    stream.bNullDevice = false;
    stream.deviceName[0] = '\0';
    stream.bCallbackFailed = false;
    stream.bStopAsked = false;
    stream.nBuffers_ = 0;
    stream.nUnderruns = 0;
    // In a headless render neither a device nor the null device is chosen, so the start below does
    // no more than mark the stream as running, which the render checks before each buffer.
    if (!stream.bFrameDriven) openOutput();
    // Sized after the device has had its say about the buffer size.
    stream.input.assign(static_cast<size_t>(stream.format.bufferSize) * std::max(1, in), 0.0f);
    stream.bOpen = true;
    // The listener is never removed, so it is added once however often a stream is set up.
    if (!stream.bExitListener) {
        ofEvents.exit += Poco::delegate(closeAtExit);
        stream.bExitListener = true;
    }
    ofSoundStreamStart();
}

void ofSoundStreamSetup(int out, int in, int rate, int bufferSize, int nBuffers) {
    ofSoundStreamSetup(out, in, ofFrameLoop::app(), rate, bufferSize, nBuffers);
}

void ofSoundStreamStart() {
    if (!stream.bOpen) {
        ofLog(OF_WARNING, "ofSoundStreamStart: no stream is set up (ofSoundStreamSetup)");
        return;
    }
    if (stream.bRunning) return;
    // A request left from an earlier run would end this one after its first buffer.
    stream.bStopAsked = false;
    // Set before the device starts, because the first callback may already call ofSoundStreamStop,
    // which ignores a stream not marked as running. A failed start takes it back.
    stream.bRunning = true;
    if (stream.device) {
        try {
            if (!stream.device->isStreamRunning()) stream.device->startStream();
        } catch (const std::exception& error) {
            ofLog(OF_WARNING, "ofSoundStreamStart: %s", error.what());
            stream.bRunning = false;
        }
    } else if (stream.bNullDevice && !stream.timer.joinable()) {
        // Reached at the first start after a setup. After a stop the thread is still there and
        // goes on as soon as bRunning is true.
        startTimer();
    }
}

void ofSoundStreamStop() {
    if (!stream.bOpen || !stream.bRunning) return;
    if (onAudioThread()) {
        // Stopping waits for the callback to return: from inside it that would never happen.
        stream.bStopAsked = true;
        stream.bRunning = false;
        return;
    }
    // This alone silences the timer, whose thread idles until close; a device has to be stopped as
    // well.
    stream.bRunning = false;
    if (stream.device) {
        try {
            if (stream.device->isStreamRunning()) stream.device->stopStream();
        } catch (const std::exception& error) {
            ofLog(OF_WARNING, "ofSoundStreamStop: %s", error.what());
        }
    }
}

void ofSoundStreamClose() {
    // Makes repeated calls harmless, which setup and the exit listener rely on.
    if (!stream.bOpen) return;
    if (onAudioThread()) {
        ofLog(OF_WARNING, "ofSoundStreamClose: called from the audio callback: the stream stops "
              "after this buffer and closes at the next setup or at exit");
        stream.bStopAsked = true;
        stream.bRunning = false;
        return;
    }
    // The order counts: stop the buffers, join the timer, then drop the device. Only after that
    // may the app pointer go, since the audio thread reads it.
    ofSoundStreamStop();
    stopTimer();
    if (stream.device) {
        try {
            // An error here is passed over because the device is destroyed right below in any
            // case.
            if (stream.device->isStreamOpen()) stream.device->closeStream();
        } catch (const std::exception&) {
        }
        stream.device.reset();
    }
    stream.bOpen = false;
    stream.bRunning = false;
    stream.app = nullptr;
}

void ofSoundStreamListDevices() {
    snd_lib_error_set_handler(quietAlsa);
    int listed = 0;
    // Ids start from 0 again for each API, so one number can appear twice. The APIs come in the
    // order in which setup tries them.
    for (RtAudio::Api api : {RtAudio::LINUX_PULSE, RtAudio::LINUX_ALSA}) {
        // One try per API, so a failing one does not hide the other's devices.
        try {
            RtAudio device(api);
            device.showWarnings(false);
            const unsigned count = device.getDeviceCount();
            for (unsigned id = 0; id < count; ++id) {
                const RtAudio::DeviceInfo info = device.getDeviceInfo(id);
                // A device that could not be probed is left out but keeps its number, so the ids
                // shown can have gaps.
                if (!info.probed) continue;
                printf("  %u: %s (%u out, %u in) [%s]\n", id, info.name.c_str(), info.outputChannels,
                       info.inputChannels, RtAudio::getApiDisplayName(api).c_str());
                ++listed;
            }
        } catch (const std::exception&) {
        }
    }
    if (listed == 0) printf("  no audio devices: a stream runs on a timer without sound\n");
    fflush(stdout);
}

void ofSoundStreamSetDeviceID(int deviceId) {
    // Only numbers below -1 are caught here; whether the device exists is seen when openDevice
    // compares the id with its list.
    if (deviceId < -1) {
        ofLog(OF_WARNING, "ofSoundStreamSetDeviceID(%d): give a device id from the list, or -1",
              deviceId);
        deviceId = -1;
    }
    stream.deviceId = deviceId;
}

ofSoundStreamInfo ofSoundStreamGetInfo() {
    ofSoundStreamInfo info;
    info.open = stream.bOpen;
    info.running = stream.bOpen && stream.bRunning;
    info.nullDevice = stream.bOpen && stream.bNullDevice;
    info.frameDriven = stream.bOpen && stream.bFrameDriven;
    // Close does not clear the format, so these still describe the last stream set up; open tells
    // whether it is in use.
    info.outputChannels = stream.format.outputChannels;
    info.inputChannels = stream.format.inputChannels;
    info.sampleRate = stream.format.sampleRate;
    info.bufferSize = stream.format.bufferSize;
    info.buffers = stream.nBuffers_;
    info.underruns = stream.nUnderruns;
    if (stream.bOpen) snprintf(info.device, sizeof info.device, "%s", stream.deviceName);
    return info;
}
