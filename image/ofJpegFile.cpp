#include "ofJpegFile.h"

#include <turbojpeg.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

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

// ---- Markers --------------------------------------------------------------------------------

// What the markers before the first scan say, read by the runtime itself: TurboJPEG tells
// neither whether the frame header was reached nor what an Adobe marker holds.
struct MarkerScan {
    bool frameHeader = false;  // a start-of-frame marker lies complete within the data
    bool truncated = false;    // the data ends inside the markers, before the first scan
    // An Adobe APP14 marker is present. Its transform byte (CMYK or YCCK) is libjpeg's own
    // concern, which decodes YCCK to CMYK; its presence is what says the CMYK is inverted.
    bool adobe = false;
};

MarkerScan scanMarkers(const unsigned char* bytes, size_t size) {
    MarkerScan scan;
    if (size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return scan;  // not a JPEG
    scan.truncated = true;  // until a start of scan or something corrupt ends the scan
    size_t at = 2;          // after the start-of-image marker
    while (at + 1 < size) {
        if (bytes[at] != 0xFF) {  // not a marker: corrupt, left to TurboJPEG to say so
            scan.truncated = false;
            break;
        }
        const unsigned char marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (at + 2 > size) break;
        const size_t length = (static_cast<size_t>(bytes[at]) << 8) | bytes[at + 1];
        if (length < 2) {  // corrupt
            scan.truncated = false;
            break;
        }
        if (at + length > size) break;  // the segment runs past the data
        const unsigned char* segment = bytes + at + 2;
        // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC), which share the range.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            scan.frameHeader = true;
        // "Adobe", version (2), flags0 (2), flags1 (2), transform (1).
        if (marker == 0xEE && length >= 14 && std::memcmp(segment, "Adobe", 5) == 0)
            scan.adobe = true;
        if (marker == 0xDA) {  // start of scan: the header is over
            scan.truncated = false;
            break;
        }
        at += length;
    }
    return scan;
}

// ---- CMYK -----------------------------------------------------------------------------------

// CMYK (or YCCK decoded to CMYK) to RGB by the plain subtractive formula, no colour profile:
// R = (1 - C)(1 - K), and so on. An Adobe marker means the values are stored inverted (255 is no
// ink), as Photoshop and ImageMagick write them; without one, 255 is full ink.
void cmykToRgb(const unsigned char* cmyk, unsigned char* rgb, size_t pixels, bool inverted) {
    for (size_t i = 0; i < pixels; ++i, cmyk += 4, rgb += 3) {
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
            rgb[c] = static_cast<unsigned char>((ink * k + 127) / 255);
        }
    }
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
    const MarkerScan markers = scanMarkers(bytes, size);
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    const bool header = tjDecompressHeader3(turbo.handle, bytes, static_cast<unsigned long>(size),
                                            &width, &height, &subsampling, &colourspace) == 0;
    // Data that ends before its frame header gives no size at all (TurboJPEG may then report
    // 0 x 0): say what is wrong with it rather than what that size is not.
    if (markers.truncated && !markers.frameHeader && (!header || width <= 0 || height <= 0)) {
        error = "truncated: the data (" + std::to_string(size) +
                " bytes) ends before the frame header that gives the picture's size";
        return false;
    }
    if (!header) {
        error = tjGetErrorStr2(turbo.handle);
        return false;
    }
    if (!ofPixelSizeAllowed(width, height, error)) return false;
    const bool cmyk = colourspace == TJCS_CMYK || colourspace == TJCS_YCCK;
    const int channels = colourspace == TJCS_GRAY ? 1 : 3;
    const size_t pixels = static_cast<size_t>(width) * height;
    // CMYK decodes to four channels first and becomes RGB here: TurboJPEG converts CMYK to
    // nothing else.
    std::vector<unsigned char> decoded(pixels * (cmyk ? 4 : channels));
    const int format = cmyk ? TJPF_CMYK : channels == 1 ? TJPF_GRAY : TJPF_RGB;
    if (tjDecompress2(turbo.handle, bytes, static_cast<unsigned long>(size), decoded.data(), width,
                      0, height, format, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
        error = tjGetErrorStr2(turbo.handle);
        return false;
    }
    if (cmyk) {
        out.data.resize(pixels * 3);
        cmykToRgb(decoded.data(), out.data.data(), pixels, markers.adobe);
    } else {
        out.data = std::move(decoded);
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
