#include "ofPngFile.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "ofAtomicFile.h"
#include "ofFileCheck.h"

// libpng reports errors by calling back and then longjmp-ing to the setjmp of the call that
// failed. Every function below that calls setjmp keeps only trivially destructible locals, so the
// jump skips no destructor; C++ objects it fills (the pixel vector, the error text) belong to
// its caller.

namespace {

// ---- Error reporting ------------------------------------------------------------------------

// What the error callback leaves for the code after setjmp to read.
struct ErrorSink {
    char message[160];
};

void onPngError(png_structp png, png_const_charp message) {
    auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
    // A message set by one of our own callbacks (a read or write failure) comes first.
    if (sink->message[0] == '\0') snprintf(sink->message, sizeof sink->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}  // warnings change nothing we return

// ---- Sources --------------------------------------------------------------------------------

// Bytes to decode: a memory block, or an open file.
struct Source {
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    size_t offset = 0;
    FILE* file = nullptr;
    ErrorSink* sink = nullptr;
};

void readFromSource(png_structp png, png_bytep into, size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->file) {
        if (fread(into, 1, length, source->file) == length) return;
        snprintf(source->sink->message, sizeof source->sink->message, "%s",
                 ferror(source->file) ? strerror(errno) : "truncated");
    } else {
        if (source->size - source->offset >= length) {
            memcpy(into, source->bytes + source->offset, length);
            source->offset += length;
            return;
        }
        snprintf(source->sink->message, sizeof source->sink->message, "truncated");
    }
    png_error(png, "read failed");
}

// ---- Decoding -------------------------------------------------------------------------------

// Asks libpng for the 8-bit layouts that ofPixels promises.
void requestEightBitLayout(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    png_set_scale_16(png);
    png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    // Grey with alpha (given or from tRNS) becomes RGBA: there is no two-channel image type.
    const bool greyWithAlpha =
        colourType == PNG_COLOR_TYPE_GRAY_ALPHA ||
        (colourType == PNG_COLOR_TYPE_GRAY && png_get_valid(png, info, PNG_INFO_tRNS));
    if (greyWithAlpha) png_set_gray_to_rgb(png);
}

// Checks the header against the decoding limits; fills in the error when it does not fit.
bool withinLimits(png_uint_32 width, png_uint_32 height, ErrorSink& sink) {
    const bool fits = width > 0 && height > 0 && width <= OF_IMAGE_MAX_SIDE &&
                      height <= OF_IMAGE_MAX_SIDE &&
                      static_cast<long long>(width) * height <= OF_IMAGE_MAX_PIXELS;
    if (!fits) {
        snprintf(sink.message, sizeof sink.message,
                 "%ux%u is beyond the decoding limit (%d per side, %lld pixels)", width, height,
                 OF_IMAGE_MAX_SIDE, OF_IMAGE_MAX_PIXELS);
    }
    return fits;
}

// Decodes from source into out; false with sink.message set on any failure.
bool decode(Source& source, ofPixels& out, ErrorSink& sink) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
    if (!png) {
        snprintf(sink.message, sizeof sink.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        if (sink.message[0] == '\0') snprintf(sink.message, sizeof sink.message, "corrupt");
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readFromSource);
    // libpng's own limits would refuse a large header as merely "invalid"; ours says why.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    if (!withinLimits(png_get_image_width(png, info), png_get_image_height(png, info), sink)) {
        png_error(png, sink.message);
    }
    requestEightBitLayout(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    const int channels = png_get_channels(png, info);
    const size_t stride = static_cast<size_t>(width) * channels;
    out.data.resize(stride * height);
    // Row by row (each pass of an interlaced image over the same rows), so no table of row
    // pointers is needed.
    for (int pass = 0; pass < passes; ++pass) {
        for (int row = 0; row < height; ++row) {
            png_read_row(png, out.data.data() + stride * row, nullptr);
        }
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out.width = width;
    out.height = height;
    out.channels = channels;
    return true;
}

bool finishDecode(Source& source, ofPixels& out, std::string& error) {
    ErrorSink sink{};
    source.sink = &sink;
    out = ofPixels();
    if (decode(source, out, sink)) return true;
    out = ofPixels();
    error = sink.message;
    return false;
}

// Whether the bytes open with the PNG signature; reports why not.
bool hasSignature(const unsigned char* bytes, size_t size, std::string& error) {
    if (size == 0) {
        error = "empty file";
        return false;
    }
    if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        error = size < 8 ? "truncated" : "not a PNG file";
        return false;
    }
    return true;
}

// ---- Encoding -------------------------------------------------------------------------------

struct Sink {
    FILE* file = nullptr;
    ErrorSink* errors = nullptr;
};

void writeToFile(png_structp png, png_bytep bytes, size_t length) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (fwrite(bytes, 1, length, sink->file) == length) return;
    snprintf(sink->errors->message, sizeof sink->errors->message, "%s", strerror(errno));
    png_error(png, "write failed");
}

void flushFile(png_structp png) {
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (fflush(sink->file) == 0) return;
    snprintf(sink->errors->message, sizeof sink->errors->message, "%s", strerror(errno));
    png_error(png, "write failed");
}

int colourTypeFor(int channels) {
    switch (channels) {
        case 1:
            return PNG_COLOR_TYPE_GRAY;
        case 2:
            return PNG_COLOR_TYPE_GRAY_ALPHA;
        case 3:
            return PNG_COLOR_TYPE_RGB;
        default:
            return PNG_COLOR_TYPE_RGB_ALPHA;
    }
}

struct Picture {
    const unsigned char* pixels;
    int width;
    int height;
    int channels;
    int zlibLevel;
    bool bottomRowFirst;
    bool fastEncoding;
};

// Whether, on every 16th row, at least 7 bytes in 8 repeat the byte before them: a frame mostly
// of white, black or grey (the demo's white with a few dots), which unfiltered rows and
// run-length coding compress fastest. Bytes, not pixels: zlib's run-length strategy finds only
// repeats of the byte just before, so a flat colour other than a grey gives it nothing. Reads
// 1/16 of the picture, a small part of the encoding's cost.
bool mostlyFlat(const Picture& picture) {
    const size_t stride = static_cast<size_t>(picture.width) * picture.channels;
    long long same = 0, sampled = 0;
    for (int row = 0; row < picture.height; row += 16) {
        const unsigned char* p = picture.pixels + stride * row;
        for (size_t at = 1; at < stride; ++at) same += p[at] == p[at - 1];
        sampled += static_cast<long long>(stride) - 1;
    }
    return same * 8 >= sampled * 7;
}

// Encodes the picture into file; false with errors.message set on failure.
bool encode(FILE* file, const Picture& picture, ErrorSink& errors) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
    if (!png) {
        snprintf(errors.message, sizeof errors.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        if (errors.message[0] == '\0') snprintf(errors.message, sizeof errors.message, "failed");
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    Sink sink{file, &errors};
    png_set_write_fn(png, &sink, writeToFile, flushFile);
    if (picture.zlibLevel >= 0) png_set_compression_level(png, picture.zlibLevel);
    if (picture.fastEncoding && mostlyFlat(picture)) {
        // libpng's adaptive filter choice tries every filter on every row, which costs several
        // times the compression itself at low levels; runs of equal bytes are what flat-coloured
        // frames are made of. A busy frame keeps the adaptive filters: unfiltered, its runs are
        // short and the file comes out several times larger for no time saved.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_strategy(png, Z_RLE);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8, colourTypeFor(picture.channels),
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = static_cast<size_t>(picture.width) * picture.channels;
    for (int row = 0; row < picture.height; ++row) {
        const int source = picture.bottomRowFirst ? picture.height - 1 - row : row;
        // libpng takes a non-const row pointer but does not write through it.
        png_write_row(png, const_cast<png_bytep>(picture.pixels + stride * source));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::string errnoText() { return strerror(errno); }

}  // namespace

// ---- Public interface -----------------------------------------------------------------------

bool ofDecodePng(const unsigned char* bytes, size_t size, ofPixels& out, std::string& error) {
    out = ofPixels();
    if (!bytes && size > 0) {
        error = "no data";
        return false;
    }
    if (!hasSignature(bytes, size, error)) return false;
    Source source;
    source.bytes = bytes;
    source.size = size;
    return finishDecode(source, out, error);
}

bool ofLoadPng(const std::string& path, ofPixels& out, std::string& error) {
    out = ofPixels();
    long long size = 0;
    if (!ofCheckFile(path, size, error)) return false;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        error = errnoText();
        return false;
    }
    unsigned char signature[8];
    const size_t got = fread(signature, 1, sizeof signature, file);
    bool ok = hasSignature(signature, got, error);
    if (ok) {
        rewind(file);
        Source source;
        source.file = file;
        ok = finishDecode(source, out, error);
    }
    fclose(file);
    return ok;
}

bool ofSavePng(const std::string& path, const unsigned char* pixels, int width, int height,
               int channels, std::string& error, int zlibLevel, bool bottomRowFirst,
               bool fastEncoding) {
    if (!pixels || width <= 0 || height <= 0 || channels < 1 || channels > 4 ||
        width > OF_IMAGE_MAX_SIDE || height > OF_IMAGE_MAX_SIDE) {
        error = "nothing to save (no pixels, or a size or channel count out of range)";
        return false;
    }
    if (zlibLevel > 9) zlibLevel = 9;
    ofAtomicFile file;
    if (!file.open(path, error)) return false;
    ErrorSink errors{};
    const Picture picture{pixels, width, height, channels, zlibLevel, bottomRowFirst, fastEncoding};
    if (!encode(file.file(), picture, errors)) {
        error = errors.message;
        return false;  // the temporary file goes with `file`
    }
    return file.commit(error);
}
