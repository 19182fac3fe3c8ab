#include "ofInputScript.h"

#include <GL/freeglut.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "ofConstants.h"
#include "ofParse.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

// Key names beyond the single printable characters. Ordinary codes first, then GLUT's special
// keys, whose codes are delivered with OF_SPECIAL_KEY_BASE added.
struct KeyName {
    const char* name;
    int code;
};
const KeyName kKeyNames[] = {
    {"space", ' '},
    {"Return", '\r'},
    {"Tab", '\t'},
    {"BackSpace", '\b'},
    {"Delete", 127},
    {"Escape", OF_KEY_ESC},
    {"F1", OF_SPECIAL_KEY_BASE | GLUT_KEY_F1},
    {"F2", OF_SPECIAL_KEY_BASE | GLUT_KEY_F2},
    {"F3", OF_SPECIAL_KEY_BASE | GLUT_KEY_F3},
    {"F4", OF_SPECIAL_KEY_BASE | GLUT_KEY_F4},
    {"F5", OF_SPECIAL_KEY_BASE | GLUT_KEY_F5},
    {"F6", OF_SPECIAL_KEY_BASE | GLUT_KEY_F6},
    {"F7", OF_SPECIAL_KEY_BASE | GLUT_KEY_F7},
    {"F8", OF_SPECIAL_KEY_BASE | GLUT_KEY_F8},
    {"F9", OF_SPECIAL_KEY_BASE | GLUT_KEY_F9},
    {"F10", OF_SPECIAL_KEY_BASE | GLUT_KEY_F10},
    {"F11", OF_SPECIAL_KEY_BASE | GLUT_KEY_F11},
    {"F12", OF_SPECIAL_KEY_BASE | GLUT_KEY_F12},
    {"Left", OF_SPECIAL_KEY_BASE | GLUT_KEY_LEFT},
    {"Up", OF_SPECIAL_KEY_BASE | GLUT_KEY_UP},
    {"Right", OF_SPECIAL_KEY_BASE | GLUT_KEY_RIGHT},
    {"Down", OF_SPECIAL_KEY_BASE | GLUT_KEY_DOWN},
    {"Page_Up", OF_SPECIAL_KEY_BASE | GLUT_KEY_PAGE_UP},
    {"Page_Down", OF_SPECIAL_KEY_BASE | GLUT_KEY_PAGE_DOWN},
    {"Home", OF_SPECIAL_KEY_BASE | GLUT_KEY_HOME},
    {"End", OF_SPECIAL_KEY_BASE | GLUT_KEY_END},
    {"Insert", OF_SPECIAL_KEY_BASE | GLUT_KEY_INSERT},
};

const char* const kButtonNames[] = {"left", "middle", "right"};
constexpr int kMaxButton = 31;  // GLUT numbers wheel steps and extra buttons from 3 up

const char* const kExpectedKey =
    "a key (a printable character, space, Return, Tab, BackSpace, Delete, Escape, F1..F12, "
    "Left, Up, Right, Down, Page_Up, Page_Down, Home, End, Insert, char:N or special:N)";
const char* const kExpectedEvent =
    "an event (move, press, drag, release, keydown, keyup or resize)";

// ---- Parsing helpers ----

bool isPrintableKey(int code) { return code > ' ' && code < 127 && code != '#'; }

bool sameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// A decimal integer that fills the whole token and fits in [low, high]. A token of more than 20
// characters is refused unread, leading zeros or not; one with a NUL inside reads up to the NUL
// and must still end in a digit.
bool parseInteger(const std::string& token, long long low, long long high, int& out) {
    if (token.empty() || token.size() > 20) return false;
    if (!isdigit(static_cast<unsigned char>(token.back()))) return false;
    long long value = 0;
    if (!ofParseInteger(token.c_str(), low, high, value)) return false;
    out = static_cast<int>(value);
    return true;
}

bool parseKey(const std::string& token, int& code) {
    if (token.size() == 1 && isPrintableKey(static_cast<unsigned char>(token[0]))) {
        code = static_cast<unsigned char>(token[0]);
        return true;
    }
    for (const KeyName& key : kKeyNames) {
        if (sameName(token, key.name)) {
            code = key.code;
            return true;
        }
    }
    int value = 0;
    if (token.compare(0, 5, "char:") == 0 && parseInteger(token.substr(5), 0, 255, value)) {
        code = value;
        return true;
    }
    if (token.compare(0, 8, "special:") == 0 && parseInteger(token.substr(8), 0, 255, value)) {
        code = value | OF_SPECIAL_KEY_BASE;
        return true;
    }
    return false;
}

bool parseButton(const std::string& token, int& button) {
    for (int i = 0; i < 3; ++i) {
        if (sameName(token, kButtonNames[i])) {
            button = i;
            return true;
        }
    }
    return parseInteger(token, 0, kMaxButton, button);
}

// A field as an error message shows it: bytes outside printable ASCII as \xNN, and at most
// 40 characters, so a hostile file cannot flood the terminal through one error line.
std::string shown(const std::string& token) {
    return ofQuotable(token, 40, ofUnprintable::asHexEscape);
}

// One line's fields, with the comment and the separators taken away.
std::vector<std::string> fieldsOf(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Parses one line's fields into event; on failure says what was expected and what was found.
class LineParser {
public:
    LineParser(const std::vector<std::string>& fields, int previousFrame)
        : fields_(fields), previousFrame_(previousFrame) {}

    bool parse(ofInputEvent& event, std::string& problem) {
        if (!frame(event.frame)) return fail(problem);
        if (!kind(event.kind)) return fail(problem);
        if (!arguments(event)) return fail(problem);
        if (next_ < fields_.size()) {
            problem_ = "expected the end of the line after '" + fields_[1] + "' and its " +
                       std::to_string(next_ - 2) + " argument(s), got '" + shown(fields_[next_]) +
                       "'";
            return fail(problem);
        }
        return true;
    }

private:
    bool fail(std::string& problem) {
        problem = problem_;
        return false;
    }

    // The next field, or false with "expected WHAT, got nothing".
    bool take(const std::string& what, std::string& token) {
        if (next_ >= fields_.size()) {
            problem_ = "expected " + what + ", got the end of the line";
            return false;
        }
        token = fields_[next_++];
        return true;
    }

    bool expected(const std::string& what, const std::string& token) {
        problem_ = "expected " + what + ", got '" + shown(token) + "'";
        return false;
    }

    bool frame(int& out) {
        std::string token;
        if (!take("a frame number", token)) return false;
        const int low = previousFrame_ > 1 ? previousFrame_ : 1;
        if (!parseInteger(token, 1, std::numeric_limits<int>::max(), out))
            return expected("a frame number (1 or more)", token);
        if (out < low)
            return expected("frame " + std::to_string(low) + " or later (frames never go down)",
                            token);
        return true;
    }

    bool kind(ofInputKind& out) {
        static const struct {
            const char* name;
            ofInputKind kind;
        } kinds[] = {{"move", ofInputKind::mouseMoved},     {"press", ofInputKind::mousePressed},
                     {"drag", ofInputKind::mouseDragged},   {"release", ofInputKind::mouseReleased},
                     {"keydown", ofInputKind::keyPressed},  {"keyup", ofInputKind::keyReleased},
                     {"resize", ofInputKind::windowResized}};
        std::string token;
        if (!take(kExpectedEvent, token)) return false;
        for (const auto& k : kinds) {
            if (token == k.name) {
                out = k.kind;
                return true;
            }
        }
        return expected(kExpectedEvent, token);
    }

    bool coordinate(const char* name, int& out) {
        std::string token;
        if (!take(std::string("an integer ") + name, token)) return false;
        if (!parseInteger(token, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                          out))
            return expected(std::string("an integer ") + name, token);
        return true;
    }

    bool side(const char* name, int& out) {
        const std::string what =
            std::string("a ") + name + " in 0.." + std::to_string(OF_INPUT_MAX_SIDE);
        std::string token;
        if (!take(what, token)) return false;
        if (!parseInteger(token, 0, OF_INPUT_MAX_SIDE, out)) return expected(what, token);
        return true;
    }

    bool arguments(ofInputEvent& event) {
        switch (event.kind) {
            case ofInputKind::mouseMoved:
            case ofInputKind::mouseDragged:
                return mouseFrame(event) && coordinate("x", event.x) && coordinate("y", event.y);
            case ofInputKind::mousePressed:
            case ofInputKind::mouseReleased:
                return mouseFrame(event) && coordinate("x", event.x) && coordinate("y", event.y) &&
                       button(event.button);
            case ofInputKind::keyPressed:
            case ofInputKind::keyReleased:
                return key(event.key);
            case ofInputKind::windowResized:
                return side("width", event.x) && side("height", event.y);
            case ofInputKind::mouseOther:
                break;  // no line describes it
        }
        return false;
    }

    // Mouse input before frame 2 would be dropped by every window: say so rather than lose it.
    bool mouseFrame(const ofInputEvent& event) {
        if (event.frame >= 2) return true;
        return expected("frame 2 or later for mouse input (it waits for the first frame)",
                        fields_[0]);
    }

    bool button(int& out) {
        const char* what = "a button (left, middle, right or 0..31)";
        std::string token;
        if (!take(what, token)) return false;
        if (!parseButton(token, out)) return expected(what, token);
        return true;
    }

    bool key(int& out) {
        std::string token;
        if (!take(kExpectedKey, token)) return false;
        if (!parseKey(token, out)) return expected(kExpectedKey, token);
        return true;
    }

    const std::vector<std::string>& fields_;
    int previousFrame_;
    size_t next_ = 0;
    std::string problem_;
};

}  // namespace

// ---- Reading --------------------------------------------------------------------------------

namespace {

// Takes a script a line at a time, in file order, and parses each as it comes, so a file is read
// without holding more than one line of it.
class ScriptReader {
public:
    ScriptReader(const std::string& name, std::vector<ofInputEvent>& events)
        : name_(name), events_(events) {
        events_.clear();
    }

    // The next line, without its newline. False (events emptied, error set) if it does not parse.
    bool line(const std::string& text, std::string& error) {
        ++number_;
        const std::vector<std::string> fields = fieldsOf(text);
        if (fields.empty()) return true;
        ofInputEvent event;
        std::string problem;
        if (!LineParser(fields, previousFrame_).parse(event, problem)) return fail(problem, error);
        previousFrame_ = event.frame;
        events_.push_back(event);
        return true;
    }

    // The line after the last one taken is too long to be read at all.
    bool tooLong(std::string& error) {
        ++number_;
        return fail("the line is longer than " + std::to_string(OF_INPUT_MAX_LINE) +
                        " bytes, the most a line of a script may have",
                    error);
    }

private:
    bool fail(const std::string& problem, std::string& error) {
        events_.clear();
        error = name_ + ":" + std::to_string(number_) + ": " + problem;
        return false;
    }

    const std::string& name_;
    std::vector<ofInputEvent>& events_;
    int number_ = 0;         // of the line taken last, from 1
    int previousFrame_ = 1;  // frames never go down
};

}  // namespace

bool ofParseInputScript(const std::string& text, const std::string& name,
                        std::vector<ofInputEvent>& events, std::string& error) {
    ScriptReader reader(name, events);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!reader.line(line, error)) return false;
    }
    return true;
}

bool ofLoadInputScript(const std::string& path, std::vector<ofInputEvent>& events,
                       std::string& error) {
    ScriptReader reader(path, events);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot read the input script: " + strerror(errno);
        return false;
    }
    // A line is refused as soon as it is too long, so a file of one huge line costs one buffer
    // and one line's worth of memory, not the file's size (and the parse's copies of it).
    std::string line;
    long long total = 0;
    char buffer[65536];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        const size_t count = static_cast<size_t>(file.gcount());
        total += static_cast<long long>(count);
        if (total > OF_INPUT_MAX_BYTES) {
            events.clear();
            error = path + ": the input script is larger than " +
                    std::to_string(OF_INPUT_MAX_BYTES >> 20) + " MiB";
            return false;
        }
        for (const char* c = buffer; c < buffer + count;) {
            const char* newline = static_cast<const char*>(memchr(c, '\n', buffer + count - c));
            const char* stop = newline ? newline : buffer + count;
            if (line.size() + static_cast<size_t>(stop - c) > OF_INPUT_MAX_LINE) {
                return reader.tooLong(error);
            }
            line.append(c, stop);
            if (!newline) break;
            if (!reader.line(line, error)) return false;
            line.clear();
            c = newline + 1;
        }
    }
    if (file.bad()) {
        events.clear();
        error = path + ": cannot read the input script";
        return false;
    }
    // The last line may end without a newline.
    return line.empty() || reader.line(line, error);
}

// ---- Writing --------------------------------------------------------------------------------

std::string ofInputKeyName(int key) {
    if (key < 0 || key >= 2 * OF_SPECIAL_KEY_BASE) return "";
    if (isPrintableKey(key)) return std::string(1, static_cast<char>(key));
    for (const KeyName& name : kKeyNames) {
        if (name.code == key) return name.name;
    }
    if (key < OF_SPECIAL_KEY_BASE) return "char:" + std::to_string(key);
    return "special:" + std::to_string(key - OF_SPECIAL_KEY_BASE);
}

std::string ofFormatInputEvent(const ofInputEvent& e) {
    const std::string frame = std::to_string(e.frame) + " ";
    const std::string at = " " + std::to_string(e.x) + " " + std::to_string(e.y);
    const std::string button = e.button >= 0 && e.button < 3 ? std::string(kButtonNames[e.button])
                                                             : std::to_string(e.button);
    switch (e.kind) {
        case ofInputKind::mouseMoved:
            return frame + "move" + at;
        case ofInputKind::mouseDragged:
            return frame + "drag" + at;
        case ofInputKind::mousePressed:
            return frame + "press" + at + " " + button;
        case ofInputKind::mouseReleased:
            return frame + "release" + at + " " + button;
        case ofInputKind::keyPressed:
            return frame + "keydown " + ofInputKeyName(e.key);
        case ofInputKind::keyReleased:
            return frame + "keyup " + ofInputKeyName(e.key);
        case ofInputKind::windowResized:
            return frame + "resize" + at;
        case ofInputKind::mouseOther:
            break;  // no line describes it
    }
    return "";
}
