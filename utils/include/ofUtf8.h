// ofUtf8: reading UTF-8 text one code point at a time, safely.
//
// The TrueType font decodes its strings with it. Text that is not UTF-8 (stray continuation
// bytes, truncated or overlong sequences, surrogates, values above U+10FFFF) never makes it read
// outside the text: each maximal invalid part (as Unicode's "substitution of maximal subparts"
// defines it, the way browsers and ICU count them) reads as one U+FFFD. No allocation, no state.
#pragma once

#include <cstddef>
#include <string_view>

// The code point that starts at text[offset] (offset < text.size()). Moves offset past it, or
// past the maximal invalid part there, which is at least one byte; then returns U+FFFD and sets
// valid to false (valid is left alone for a well-formed code point).
char32_t ofUtf8Next(std::string_view text, size_t& offset, bool& valid);
