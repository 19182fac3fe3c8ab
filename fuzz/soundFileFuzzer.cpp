// The sound file decoder on arbitrary bytes: the first byte chooses the name the rest is written
// under (.mp3 for libmpg123, .wav for libsndfile, which reads any format by its content), then
// the decoder either refuses it, leaving the sound empty, or gives 1 to 64 channels at 1 to
// 768000 Hz, whole frames of finite samples, within the decoding limit; such a sound then goes
// through the resampler at half and double speed. The sanitizers catch any bad read or write
// and any leak on the failure paths. No window: decoding needs no GL.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ofSoundFile.h"
#include "ofUtils.h"

namespace {
std::string wavPath, mp3Path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    currentLogLevel = OF_FATAL_ERROR + 1;
    const std::string base = "/tmp/sound_file_fuzzer-" + std::to_string(getpid());
    wavPath = base + ".wav";
    mp3Path = base + ".mp3";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string& path = (data[0] & 1) ? mp3Path : wavPath;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 1 && std::fwrite(data + 1, 1, size - 1, file) != size - 1) std::abort();
    std::fclose(file);
    ofSoundData sound;
    std::string reason;
    const bool decoded = ofDecodeSoundFile(path, sound, reason);
    unlink(path.c_str());
    if (!decoded) {
        if (!sound.samples.empty() || reason.empty()) std::abort();
        return 0;
    }
    if (sound.channels < 1 || sound.channels > 64 || sound.sampleRate < 1 || sound.sampleRate > 768000)
        std::abort();
    if (sound.samples.empty() || sound.samples.size() % static_cast<size_t>(sound.channels) != 0 ||
        static_cast<int64_t>(sound.samples.size()) > OF_SOUND_MAX_SAMPLES)
        std::abort();
    for (const float sample : sound.samples) {
        if (!std::isfinite(sample)) std::abort();
    }
    if (sound.frames() <= 48000) {
        for (const double ratio : {0.5, 2.0}) {
            ofSoundData resampled;
            if (ofResampleSound(sound, ratio, 44100, resampled, reason) &&
                resampled.samples.size() % static_cast<size_t>(sound.channels) != 0)
                std::abort();
        }
    }
    return 0;
}
