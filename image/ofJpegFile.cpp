#include "ofJpegFile.h"

#include <turbojpeg.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ofAtomicFile.h"
#include "ofFileCheck.h"
#include "ofPixelLimits.h"

// No file-level state: every call makes and frees its own TurboJPEG handle.

namespace {

// ---- TurboJPEG ------------------------------------------------------------------------------

struct TurboHandle {
    tjhandle handle;
    ~TurboHandle() {
        if (handle) tjDestroy(handle);
    }
};

// Writes bytes to path: complete, or not at all.
bool writeFileAtomically(const std::string& path, const unsigned char* bytes, size_t size,
                         std::string& error) {
    ofAtomicFile file;
    if (!file.open(path, error)) return false;
    if (std::fwrite(bytes, 1, size, file.file()) != size) {
        error = std::strerror(errno);
        return false;  // the temporary file goes with `file`
    }
    return file.commit(error);
}

}  // namespace

// ---- Public interface -----------------------------------------------------------------------

bool ofDecodeJpeg(const unsigned char* bytes, size_t size, ofPixels& out, std::string& error) {
    out = ofPixels();
    if (!bytes || size == 0) {
        error = "no data";
        return false;
    }
    TurboHandle turbo{tjInitDecompress()};
    if (!turbo.handle) {
        error = tjGetErrorStr2(nullptr);
        return false;
    }
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(turbo.handle, bytes, static_cast<unsigned long>(size), &width, &height,
                            &subsampling, &colourspace) != 0) {
        error = tjGetErrorStr2(turbo.handle);
        return false;
    }
    if (!ofPixelSizeAllowed(width, height, error)) return false;
    const int channels = colourspace == TJCS_GRAY ? 1 : 3;
    out.data.resize(static_cast<size_t>(width) * height * channels);
    if (tjDecompress2(turbo.handle, bytes, static_cast<unsigned long>(size), out.data.data(), width,
                      0, height, channels == 1 ? TJPF_GRAY : TJPF_RGB,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
        error = tjGetErrorStr2(turbo.handle);
        out = ofPixels();
        return false;
    }
    out.width = width;
    out.height = height;
    out.channels = channels;
    return true;
}

bool ofLoadJpeg(const std::string& path, ofPixels& out, std::string& error) {
    out = ofPixels();
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
    if (!ofReadWholeFile(path, OF_IMAGE_MAX_FILE_BYTES, "any image within the decoding limits",
                         bytes, size, error))
        return false;
    return ofDecodeJpeg(bytes.get(), size, out, error);
}

bool ofSaveJpeg(const std::string& path, const unsigned char* pixels, int width, int height,
                int channels, int quality, std::string& error) {
    if (!pixels || width <= 0 || height <= 0 || width > OF_IMAGE_MAX_SIDE ||
        height > OF_IMAGE_MAX_SIDE || (channels != 1 && channels != 3 && channels != 4)) {
        error = "nothing to save (no pixels, or a size or channel count out of range)";
        return false;
    }
    if (quality < 1 || quality > 100) {
        error = "JPEG quality " + std::to_string(quality) + " is outside 1..100";
        return false;
    }
    TurboHandle turbo{tjInitCompress()};
    if (!turbo.handle) {
        error = tjGetErrorStr2(nullptr);
        return false;
    }
    const int format = channels == 1 ? TJPF_GRAY : channels == 3 ? TJPF_RGB : TJPF_RGBA;
    // Full-resolution chroma: the colours of small details survive, at some size.
    const int subsampling = channels == 1 ? TJSAMP_GRAY : TJSAMP_444;
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    const bool ok = tjCompress2(turbo.handle, pixels, width, 0, height, format, &jpeg, &jpegSize,
                                subsampling, quality, TJFLAG_ACCURATEDCT) == 0;
    if (!ok) error = tjGetErrorStr2(turbo.handle);
    const bool written = ok && writeFileAtomically(path, jpeg, jpegSize, error);
    tjFree(jpeg);
    return written;
}
