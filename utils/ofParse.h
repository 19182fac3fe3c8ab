// ofParse: reading integers strictly out of text that a person or a file wrote, and showing
// such text safely in a one-line message when it does not read.
//
// Called by ofToInt, by the run options read from the environment and by the input-script
// reader: each refuses what it cannot read and names the offending text in its message. Every
// locale reads the same here; nothing allocates except the quoting. Internal: not installed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// ---- Integers -------------------------------------------------------------------------------

// Whether a '+' may stand before the digits; a '-' always may.
enum class ofPlusSign { refused, allowed };

// Reads the whole of text as a decimal integer from low to high into value.
//
// Accepted: one optional sign ('-', or '+' where plus allows it), then one or more ASCII digits
// 0-9, leading zeros included ("007" is 7), and nothing else. Refused: empty text, white space
// anywhere (callers that allow it trim first), a second sign, a base prefix ("0x1f"), digit
// separators, a decimal point, and any value outside [low, high]. Text beyond the range of
// long long is outside every range, so overflow is a refusal, never a wrapped value. On refusal
// the result is false and value is left as it was.
bool ofParseInteger(std::string_view text, long long low, long long high, long long& value,
                    ofPlusSign plus = ofPlusSign::refused);

// ---- Quoting --------------------------------------------------------------------------------

// How ofQuotable shows a byte outside printable ASCII (0x20 .. 0x7e): as a '?', or as "\xNN"
// with two capital hexadecimal digits.
enum class ofUnprintable { asQuestionMark, asHexEscape };

// The text made fit to quote in a one-line message, whatever bytes it holds (control codes,
// terminal escapes, NULs, a million digits): printable ASCII as it is, every other byte as how
// says. Bytes are taken while the result is shorter than limit, so an escape may end it up to
// three characters past limit. "..." follows when the result reached limit and the text is
// longer than limit bytes; a text of at most limit bytes is never marked, even where its escapes
// filled the result before its last bytes (messages have always been written so).
std::string ofQuotable(std::string_view text, size_t limit, ofUnprintable how);
