// ofParse: which texts the strict integer reader accepts, and what the quoting of hostile text
// for messages makes of every kind of byte, of long text and of text around the length limit.
#include "ofParse.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// ---- Integers -------------------------------------------------------------------------------

struct IntegerCase {
    std::string text;
    long long low, high;
    ofPlusSign plus;
    bool accepted;
    long long value;  // the value read; where refused, the untouched sentinel
};

constexpr long long kUntouched = 12345;
constexpr ofPlusSign kNoPlus = ofPlusSign::refused;
constexpr ofPlusSign kPlus = ofPlusSign::allowed;

const IntegerCase kIntegerCases[] = {
    // accepted text
    {"0", 0, 9, kNoPlus, true, 0},
    {"42", 0, 100, kNoPlus, true, 42},
    {"-7", -10, 10, kNoPlus, true, -7},
    {"-0", 0, 0, kNoPlus, true, 0},
    {"007", 0, 10, kNoPlus, true, 7},
    {"+3", 0, 10, kPlus, true, 3},
    // signs
    {"+3", 0, 10, kNoPlus, false, kUntouched},
    {"+", 0, 10, kPlus, false, kUntouched},
    {"-", -10, 10, kPlus, false, kUntouched},
    {"+-5", -10, 10, kPlus, false, kUntouched},
    {"-+5", -10, 10, kPlus, false, kUntouched},
    {"++5", 0, 10, kPlus, false, kUntouched},
    {"--5", -10, 10, kPlus, false, kUntouched},
    // leading and trailing junk, white space included
    {" 5", 0, 10, kPlus, false, kUntouched},
    {"\r5", 0, 10, kPlus, false, kUntouched},
    {"5 ", 0, 10, kPlus, false, kUntouched},
    {"5\n", 0, 10, kPlus, false, kUntouched},
    {"12abc", 0, 100, kPlus, false, kUntouched},
    {"x12", 0, 100, kPlus, false, kUntouched},
    {"1.0", 0, 10, kPlus, false, kUntouched},
    {"1,000", 0, 10000, kPlus, false, kUntouched},
    {"0x1f", 0, 100, kPlus, false, kUntouched},
    {std::string{'5', '\0', '7'}, 0, 100, kPlus, false, kUntouched},  // a NUL ends nothing
    // empty
    {"", 0, 10, kPlus, false, kUntouched},
    // ranges, and overflow at the int limits
    {"10", 0, 9, kNoPlus, false, kUntouched},
    {"-1", 0, 9, kNoPlus, false, kUntouched},
    {"2147483647", INT_MIN, INT_MAX, kNoPlus, true, INT_MAX},
    {"-2147483648", INT_MIN, INT_MAX, kNoPlus, true, INT_MIN},
    {"2147483648", INT_MIN, INT_MAX, kNoPlus, false, kUntouched},
    {"-2147483649", INT_MIN, INT_MAX, kNoPlus, false, kUntouched},
    {"4294967295", 0, 4294967295LL, kNoPlus, true, 4294967295LL},
    // and at the limits of long long, beyond which no range reaches
    {"9223372036854775807", LLONG_MIN, LLONG_MAX, kNoPlus, true, LLONG_MAX},
    {"-9223372036854775808", LLONG_MIN, LLONG_MAX, kNoPlus, true, LLONG_MIN},
    {"9223372036854775808", LLONG_MIN, LLONG_MAX, kNoPlus, false, kUntouched},
    {"-9223372036854775809", LLONG_MIN, LLONG_MAX, kNoPlus, false, kUntouched},
    {"1" + std::string(1000, '0'), LLONG_MIN, LLONG_MAX, kNoPlus, false, kUntouched},
};

TEST(ParseInteger, AcceptsASignAndDigitsInRangeAndNothingElse) {
    for (const IntegerCase& c : kIntegerCases) {
        SCOPED_TRACE("text \"" + c.text + "\" in [" + std::to_string(c.low) + ", " +
                     std::to_string(c.high) + "]" + (c.plus == kPlus ? " with '+'" : ""));
        long long value = kUntouched;
        EXPECT_EQ(ofParseInteger(c.text, c.low, c.high, value, c.plus), c.accepted);
        EXPECT_EQ(value, c.value);
    }
}

// ---- Quoting --------------------------------------------------------------------------------

struct QuoteCase {
    std::string text;
    size_t limit;
    ofUnprintable how;
    std::string shown;
};

constexpr ofUnprintable kMark = ofUnprintable::asQuestionMark;
constexpr ofUnprintable kHex = ofUnprintable::asHexEscape;

const QuoteCase kQuoteCases[] = {
    {"", 8, kHex, ""},
    {"plain %s text", 40, kHex, "plain %s text"},
    // every byte that is not printable ASCII, both ways
    {std::string("\0\t\n\x1b\x7f\x80\xff", 7), 40, kMark, "???????"},
    {std::string("\0\t\n\x1b\x7f\x80\xff", 7), 40, kHex, "\\x00\\x09\\x0A\\x1B\\x7F\\x80\\xFF"},
    {" ~", 40, kHex, " ~"},  // the ends of the printable range
    // around the limit
    {"12345678", 8, kHex, "12345678"},
    {"123456789", 8, kHex, "12345678..."},
    {std::string(1000000, 'x'), 4, kMark, "xxxx..."},
    // an escape carries the result past the limit, and the cut is marked
    {"1234567\x01x", 8, kHex, "1234567\\x01..."},
    // a text no longer than the limit is never marked, though its escapes filled the result
    {"\x01\x02\x03", 8, kHex, "\\x01\\x02"},
};

TEST(Quotable, ShowsPrintableBytesAsTheyAreAndCutsLongTextWithAMark) {
    for (const QuoteCase& c : kQuoteCases) {
        SCOPED_TRACE("expected \"" + c.shown + "\"");
        EXPECT_EQ(ofQuotable(c.text, c.limit, c.how), c.shown);
    }
}

}  // namespace
