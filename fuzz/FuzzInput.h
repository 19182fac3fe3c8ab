// FuzzInput: what the fuzz targets share. Input reads the fuzzer's bytes as little-endian values
// (a short tail reads as zeros, so every byte string is a valid input); require() reports a
// broken promise and aborts, so that libFuzzer keeps the input that broke it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace fuzz {

// The operation being run, named in failure messages.
inline int step = 0;
inline const char* stepName = "start";

inline void require(bool ok, const char* target, const char* promise, long actual = 0,
                    long expected = 0) {
    if (ok) return;
    fprintf(stderr, "%s: broken promise at operation %d (%s): %s (got %ld, wanted %ld)\n", target,
            step, stepName, promise, actual, expected);
    abort();
}

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return position_ >= size_; }
    uint8_t u8() { return position_ < size_ ? data_[position_++] : 0; }
    int16_t i16() { return static_cast<int16_t>(bits(2)); }
    int32_t i32() { return static_cast<int32_t>(bits(4)); }
    // Any float at all, NaNs and infinities included.
    float anyFloat() {
        const uint32_t raw = bits(4);
        float value;
        memcpy(&value, &raw, sizeof value);
        return value;
    }
    // Mostly the values that break arithmetic: a selector byte picks one of them, or (for the
    // rest) a raw float.
    float hostileFloat() {
        static const float special[] = {0.0f,
                                        -0.0f,
                                        1.0f,
                                        -1.0f,
                                        0.5f,
                                        100.0f,
                                        1e6f,
                                        -1e6f,
                                        1e30f,
                                        -1e30f,
                                        std::numeric_limits<float>::max(),
                                        std::numeric_limits<float>::lowest(),
                                        std::numeric_limits<float>::min(),
                                        std::numeric_limits<float>::denorm_min(),
                                        std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(),
                                        std::numeric_limits<float>::quiet_NaN(),
                                        2147483648.0f,
                                        -2147483904.0f};
        const uint8_t pick = u8();
        if (pick < sizeof special / sizeof special[0]) return special[pick];
        if (pick < 128) return static_cast<float>(i16());
        return anyFloat();
    }
    // Mostly the ints at the edges, else a raw one.
    int hostileInt() {
        static const int special[] = {0,
                                      1,
                                      -1,
                                      2,
                                      255,
                                      256,
                                      -256,
                                      1023,
                                      1024,
                                      1025,
                                      std::numeric_limits<int>::max(),
                                      std::numeric_limits<int>::min()};
        const uint8_t pick = u8();
        if (pick < sizeof special / sizeof special[0]) return special[pick];
        if (pick < 128) return i16();
        return i32();
    }
    // Up to maxLength raw bytes, NULs and bytes above 127 included.
    std::string bytes(size_t maxLength) {
        const size_t length = u8() % (maxLength + 1);
        std::string text;
        for (size_t i = 0; i < length && !done(); ++i) text.push_back(static_cast<char>(u8()));
        return text;
    }

private:
    uint32_t bits(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<uint32_t>(u8()) << (8 * i);
        return value;
    }
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

}  // namespace fuzz
