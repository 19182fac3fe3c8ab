#include "ofParse.h"

#include <charconv>
#include <cstdio>
#include <system_error>

// ---- State ----------------------------------------------------------------------------------

// None: every call works on its arguments alone.

// ---- Integers -------------------------------------------------------------------------------

bool ofParseInteger(std::string_view text, long long low, long long high, long long& value,
                    ofPlusSign plus) {
    // from_chars reads a '-' itself but never a '+'; after a '+' only a digit may follow, or
    // "+-5" would read as -5.
    if (plus == ofPlusSign::allowed && !text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    }
    // from_chars skips no white space and knows no locale: exactly the text the header accepts.
    const char* const end = text.data() + text.size();
    long long read = 0;
    const auto result = std::from_chars(text.data(), end, read);
    if (result.ec != std::errc() || result.ptr != end) return false;
    if (read < low || read > high) return false;
    value = read;
    return true;
}

// ---- Quoting --------------------------------------------------------------------------------

std::string ofQuotable(std::string_view text, size_t limit, ofUnprintable how) {
    std::string shown;
    for (size_t i = 0; i < text.size() && shown.size() < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            shown += static_cast<char>(c);
        } else if (how == ofUnprintable::asQuestionMark) {
            shown += '?';
        } else {
            char escaped[5];
            snprintf(escaped, sizeof escaped, "\\x%02X", c);
            shown += escaped;
        }
    }
    if (shown.size() >= limit && text.size() > limit) shown += "...";
    return shown;
}
