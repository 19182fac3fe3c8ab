#include "ofUtf8.h"

// ---- State ----------------------------------------------------------------------------------

// None: decoding reads only its arguments.

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// What a lead byte starts: how many continuation bytes follow, the range the first of them must
// lie in (narrower than 80..BF where that excludes overlong forms, surrogates and values above
// U+10FFFF) and the lead's own payload bits. continuations < 0: the byte cannot start anything.
struct Lead {
    int continuations;
    unsigned char low, high;
    char32_t bits;
};

Lead leadOf(unsigned char byte) {
    if (byte < 0x80) return {0, 0, 0, byte};
    if (byte < 0xC2) return {-1, 0, 0, 0};  // a continuation byte, or an overlong 2-byte lead
    if (byte < 0xE0) return {1, 0x80, 0xBF, byte & 0x1Fu};
    if (byte == 0xE0) return {2, 0xA0, 0xBF, 0};
    if (byte == 0xED) return {2, 0x80, 0x9F, 0xD};  // not into the surrogates
    if (byte < 0xF0) return {2, 0x80, 0xBF, byte & 0x0Fu};
    if (byte == 0xF0) return {3, 0x90, 0xBF, 0};
    if (byte < 0xF4) return {3, 0x80, 0xBF, byte & 0x07u};
    if (byte == 0xF4) return {3, 0x80, 0x8F, 4};  // not above U+10FFFF
    return {-1, 0, 0, 0};
}

}  // namespace

// ---- Decoding -------------------------------------------------------------------------------

char32_t ofUtf8Next(std::string_view text, size_t& offset, bool& valid) {
    const Lead lead = leadOf(static_cast<unsigned char>(text[offset]));
    ++offset;
    if (lead.continuations < 0) {
        valid = false;
        return kReplacement;
    }
    char32_t code = lead.bits;
    for (int i = 0; i < lead.continuations; ++i) {
        const unsigned char low = i == 0 ? lead.low : 0x80;
        const unsigned char high = i == 0 ? lead.high : 0xBF;
        if (offset >= text.size()) {
            valid = false;
            return kReplacement;
        }
        const unsigned char byte = static_cast<unsigned char>(text[offset]);
        if (byte < low || byte > high) {
            valid = false;  // this byte is not consumed: it may start the next code point
            return kReplacement;
        }
        code = (code << 6) | (byte & 0x3Fu);
        ++offset;
    }
    return code;
}
