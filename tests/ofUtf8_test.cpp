// Decoding UTF-8 one code point at a time: well-formed text, and every kind of malformed
// sequence counted as Unicode's maximal subparts. Each input lives in a buffer of exactly its
// own size, so the sanitizer build catches any read past the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ofUtf8.h"

namespace {

struct Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> decoded;  // U+FFFD for each maximal invalid part
};

constexpr char32_t R = 0xFFFD;

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Utf8 : public ::testing::TestWithParam<Case> {};

TEST_P(Utf8, DecodesToTheCodePointsOrOneReplacementPerMaximalInvalidPart) {
    const Case& c = GetParam();
    const auto buffer = std::make_unique<char[]>(c.bytes.size());
    std::copy(c.bytes.begin(), c.bytes.end(), buffer.get());
    const std::string_view text(buffer.get(), c.bytes.size());
    std::vector<char32_t> decoded;
    bool valid = true;
    for (size_t offset = 0; offset < text.size();) {
        const size_t before = offset;
        decoded.push_back(ofUtf8Next(text, offset, valid));
        ASSERT_GT(offset, before) << "every call moves on";
        ASSERT_LE(offset, text.size());
    }
    EXPECT_EQ(decoded, c.decoded);
    // A well-formed U+FFFD in the text is not an error.
    const bool wellFormed = std::string(c.name) == "ReplacementItself" ||
                            std::count(c.decoded.begin(), c.decoded.end(), R) == 0;
    EXPECT_EQ(valid, wellFormed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8,
    ::testing::Values(Case{"Ascii", "Az~", {U'A', U'z', U'~'}},
                      Case{"TwoBytes", "\xC3\xA9", {0xE9}},          // é
                      Case{"ThreeBytes", "\xE2\x82\xAC", {0x20AC}},  // €
                      Case{"FourBytes", "\xF0\x9F\x98\x80", {0x1F600}},
                      Case{"HighestScalar", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
                      Case{"ReplacementItself", "\xEF\xBF\xBD", {R}},
                      Case{"LoneContinuation", "a\x80z", {U'a', R, U'z'}},
                      Case{"TruncatedAtTheEnd", "a\xE2\x82", {U'a', R}},
                      Case{"LeadAtTheVeryEnd", "\xC3", {R}},
                      Case{"TruncatedBeforeAscii", "\xF0\x9F\x98z", {R, U'z'}},
                      Case{"OverlongTwoBytes", "\xC0\xAF", {R, R}},
                      Case{"OverlongThreeBytes", "\xE0\x80\xAF", {R, R, R}},
                      Case{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                      Case{"AboveTheLastScalar", "\xF4\x90\x80\x80", {R, R, R, R}},
                      Case{"NeverValidBytes", "\xF5\xFE\xFF", {R, R, R}},
                      Case{"TwoLeadsInARow", "\xC3\xC3\xA9", {R, 0xE9}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
