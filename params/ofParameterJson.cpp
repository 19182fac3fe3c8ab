// Parameters as JSON through nlohmann-json. Loading runs in two passes over the whole text: a
// SAX parse that builds the document and notes where each member's value ends (line and
// column), then a check of every member against the group that collects the new values without
// setting any; only when nothing is wrong are they set.
#include <cfloat>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "ofAtomicFile.h"
#include "ofFileCheck.h"
#include "ofParameter.h"
#include "ofUtils.h"

using Json = nlohmann::ordered_json;

// ---- State ----------------------------------------------------------------------------------
// None: every load and save works on its own records below.

namespace {

// 33554432 bytes; ofLoadParameters passes this limit together with its text "32 MB", so the two
// have to change together.
constexpr long long kMaxFileBytes = 32LL * 1024 * 1024;

// Columns count bytes: a tab is one column and a UTF-8 character of two bytes is two. The defaults
// are the very start of the text, which Load::at() also uses for a path without a noted position.
struct Position {
    int line = 1;
    int column = 1;
};

// Where a byte offset of the text stands, counting from line 1, column 1.
Position positionOf(const char* begin, const char* at) {
    Position p;
    for (const char* c = begin; c < at; ++c) {
        if (*c == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::string where(const Position& p) {
    return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

// An input iterator over the text that remembers where the last token that can start a value
// began (a string, a number, a literal, '[' or '{'): when the parser reports a value, that is
// the value's first character. The parser reads one character past a number, but that one is
// white space or a separator, which never moves the mark.
struct Cursor {
    // Null until the first token has been read; PositionedSax::here() then falls back to the start
    // of the text.
    const char* valueStart = nullptr;
    bool inString = false;
    bool escaped = false;
    // Starts true so that a number or literal at the very start of the text is marked as well.
    bool boundary = true;  // the previous character ended a token
};
// Iterators are passed and copied by value, so the marks live in a Cursor outside them: whichever
// copy the parser advances, PositionedSax reads the same record. The Cursor and the text must
// outlive the parse.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    CountingIterator(const char* p, Cursor* cursor) : p_(p), cursor_(cursor) {}
    reference operator*() const { return *p_; }
    CountingIterator& operator++() {
        // Marking comes before the step, while p_ still points at the character being consumed;
        // after it, valueStart would be one byte too far on.
        mark(*p_);
        ++p_;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        // Goes through the prefix form, so a character is marked once whichever form the parser
        // uses.
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& o) const { return p_ == o.p_; }
    bool operator!=(const CountingIterator& o) const { return p_ != o.p_; }

private:
    void mark(char c) {
        Cursor& k = *cursor_;
        // Inside a string nothing moves the mark, so brackets, commas and digits in the text of a
        // string are not taken for tokens. A quote after a backslash does not end the string, and
        // of two backslashes the second is the escaped one, so a quote after that pair does.
        if (k.inString) {
            if (k.escaped) {
                k.escaped = false;
            } else if (c == '\\') {
                k.escaped = true;
            } else if (c == '"') {
                k.inString = false;
                k.boundary = true;
            }
            return;
        }
        switch (c) {
            case ' ':
            case '\n':
            case '\r':
            case '\t':
            case ',':
            case ':':
            case ']':
            case '}':
                k.boundary = true;
                return;
            case '[':
            case '{':
                k.valueStart = p_;
                k.boundary = true;
                return;
            case '"':
                // A member's name sets the mark too, but its value begins after it and moves the
                // mark on before the parser reports that value.
                k.valueStart = p_;
                k.inString = true;
                return;
            default:
                // Only the first character of a number or literal sets the mark. In "12," the 1
                // does and clears boundary, the 2 leaves it alone, and the comma sets boundary
                // again for the next token.
                if (k.boundary) k.valueStart = p_;
                k.boundary = false;
        }
    }
    const char* p_;
    Cursor* cursor_;
};

// The SAX handler: the library's own document builder, plus the positions of the members'
// values by their path ("/look/tint"), and a limit on nesting.
class PositionedSax {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
    // The false turns off exceptions in the document builder, so a fault comes back as a false
    // result and a message in error. root, the text and cursor are used throughout the parse and
    // belong to the caller.
    PositionedSax(Json& root, const char* begin, Cursor& cursor)
        : dom_(root, false), begin_(begin), cursor_(cursor) {}

    std::map<std::string, Position> positions;
    std::string error;

    // The value hooks call note() before the builder, while the cursor still marks this value. A
    // false from any hook stops the parse.
    bool null() { return note() && dom_.null(); }
    bool boolean(bool v) { return note() && dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return note() && dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return note() && dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return note() && dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return note() && dom_.string(v); }
    bool binary(Json::binary_t& v) { return note() && dom_.binary(v); }
    // note() has to run before open(): it builds the path from the enclosing frames, and open()
    // pushes the frame of the new object itself. When open() refuses, the builder is not called.
    bool start_object(std::size_t n) { return note() && open(true) && dom_.start_object(n); }
    bool key(Json::string_t& k) {
        // The name is kept in the innermost frame until the next key replaces it; note() reads it
        // when the value arrives. A key occurs only inside an object, so there is a frame to write
        // to.
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return note() && open(false) && dom_.start_array(n); }
    bool end_array() {
        frames_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t byte, const std::string&, const nlohmann::detail::exception& e) {
        // The library's byte count is one past the character that broke the text.
        const std::size_t at = byte > 0 ? byte - 1 : 0;
        error = where(positionOf(begin_, begin_ + at)) + ": malformed JSON: " + reasonOf(e.what());
        return false;
    }
    // The library's message without its id and the position it repeats:
    // "[json.exception.parse_error.101] parse error at line 2, column 1: syntax error ...".
    static std::string reasonOf(std::string what) {
        const size_t id = what.find("] ");
        if (id != std::string::npos) what.erase(0, id + 2);
        const size_t at = what.find(" at line ");
        const size_t colon = what.find(": ", at == std::string::npos ? 0 : at);
        if (at != std::string::npos && colon != std::string::npos) what.erase(at, colon - at);
        return what;
    }

private:
    // One open object or array. For an array, object is false and key stays unused.
    struct Frame {
        bool object;
        std::string key;
    };
    Position here() const {
        const char* at = cursor_.valueStart ? cursor_.valueStart : begin_;
        return positionOf(begin_, at);
    }
    // A value starts: remember where, when it is a member of objects all the way up.
    bool note() {
        // The root value has no name and array elements have none either, so they get no entry; a
        // fault in an element is reported at the start of its array.
        if (frames_.empty() || !frames_.back().object) return true;
        std::string path;
        for (const Frame& f : frames_) {
            if (!f.object) return true;
            path += "/" + f.key;
        }
        // With frames holding "look" and "tint" the path is "/look/tint". A name repeated in one
        // object overwrites the earlier position, so the last one counts.
        positions[path] = here();
        return true;
    }
    bool open(bool object) {
        // The root object is the first level: with 32 containers open, the next one is refused.
        // This also bounds the recursion of planGroup(), which follows the parsed document.
        if (static_cast<int>(frames_.size()) >= OF_PARAMETER_MAX_DEPTH) {
            error = where(here()) + ": nesting deeper than " +
                    std::to_string(OF_PARAMETER_MAX_DEPTH) + " levels";
            return false;
        }
        frames_.push_back({object, {}});
        return true;
    }

    Dom dom_;
    const char* begin_;
    Cursor& cursor_;
    std::vector<Frame> frames_;
};

// ---- From JSON values to parameter values ----

const char* typeName(const Json& v) {
    // The library tells signed, unsigned and floating numbers apart; a reader of the message needs
    // just one word for the three.
    switch (v.type()) {
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return v.type_name();
    }
}

bool toFloat(const Json& v, float& out, std::string& error) {
    if (!v.is_number()) {
        error = "a number expected, found " + std::string(typeName(v));
        return false;
    }
    const double d = v.get<double>();
    // The test is made on the double, before the cast, because a double outside the range of float
    // cannot be converted to one with a defined result. 1e39 is refused here.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        error = "the number is beyond what a float holds";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool toInt(const Json& v, int& out, std::string& error) {
    if (!v.is_number()) {
        error = "a whole number expected, found " + std::string(typeName(v));
        return false;
    }
    // Whole numbers past 64 bits come as floats: "beyond" too, not "a fraction".
    const double d = v.is_number_float() ? v.get<double>() : 0.0;
    // 3.0 has no fraction and loads as 3, while 2.5 is refused. 1e30 equals its own floor, so it
    // passes this test and is caught as beyond the range below.
    if (v.is_number_float() && std::isfinite(d) && d != std::floor(d)) {
        error = "a whole number expected, found a fraction";
        return false;
    }
    // Each number kind is compared in its own type. An unsigned 18446744073709551615 read as long
    // long would turn into -1 and pass for a valid int.
    const bool beyond = v.is_number_float()      ? !(d >= -2147483648.0 && d <= 2147483647.0)
                        : v.is_number_unsigned() ? v.get<Json::number_unsigned_t>() > 2147483647u
                                                 : (v.get<long long>() > 2147483647LL ||
                                                    v.get<long long>() < -2147483648LL);
    if (beyond) {
        error = "the number is beyond what an int holds";
        return false;
    }
    // The range has been checked by now, so neither conversion can overflow.
    out = v.is_number_float() ? static_cast<int>(d) : v.get<int>();
    return true;
}

// out needs room for hi values. Only as many as the array holds are written, so the caller's
// initial values stand for the rest. After a failure some of out may already be overwritten, and
// callers drop it.
bool toFloats(const Json& v, size_t lo, size_t hi, float* out, std::string& error) {
    if (!v.is_array() || v.size() < lo || v.size() > hi) {
        error = "an array of " + std::to_string(lo) +
                (lo == hi ? "" : " or " + std::to_string(hi)) + " numbers expected";
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i)
        if (!toFloat(v[i], out[i], error)) return false;
    return true;
}

// What the checking pass collects. positions has to be set before planGroup() runs, since at()
// dereferences it for every message.
struct Load {
    std::vector<std::function<void()>> sets;  // applied only when nothing is wrong
    std::vector<std::string> warnings;
    std::string error;
    const std::map<std::string, Position>* positions = nullptr;

    std::string at(const std::string& path) const {
        auto it = positions->find(path);
        return where(it == positions->end() ? Position{} : it->second);
    }
    bool fail(const std::string& path, const std::string& what) {
        error = at(path) + ": " + path.substr(1) + ": " + what;
        return false;
    }
    void warn(const std::string& path, const std::string& what) {
        warnings.push_back(at(path) + ": " + path.substr(1) + ": " + what);
    }
};

template <typename T>
bool inRange(const T& v, const T& lo, const T& hi) {
    // Both ends belong to the range, as they do in clampValue(), so a value equal to a bound gives
    // no warning.
    return !(v < lo) && !(hi < v);
}
bool inRange(const ofColor& v, const ofColor& lo, const ofColor& hi) {
    return inRange(v.r, lo.r, hi.r) && inRange(v.g, lo.g, hi.g) && inRange(v.b, lo.b, hi.b) &&
           inRange(v.a, lo.a, hi.a);
}
bool inRange(const ofPoint& v, const ofPoint& lo, const ofPoint& hi) {
    return inRange(v.x, lo.x, hi.x) && inRange(v.y, lo.y, hi.y) && inRange(v.z, lo.z, hi.z);
}
// The plain overloads for strings and bools win over the template, so these types, which have no
// range, are not compared with their bounds.
bool inRange(const std::string&, const std::string&, const std::string&) { return true; }
bool inRange(bool, bool, bool) { return true; }

template <typename T>
void plan(Load& load, const std::string& path, ofParameter<T>& p, const T& v) {
    if (!inRange(v, p.getMin(), p.getMax())) load.warn(path, "out of range; clamped");
    // The unclamped value is stored, and set() clamps it when the plan is carried out. The lambda
    // holds a copy of the handle, which shares the parameter's state and keeps it alive; mutable
    // is needed because set() is not const.
    load.sets.push_back([p, v]() mutable { p.set(v); });
}

// The casts below rely on type() naming the real class of the member. Each case either plans one
// set or fails with a message; no parameter is changed here.
bool convert(Load& load, const std::string& path, ofAbstractParameter& member, const Json& v) {
    std::string why;
    switch (member.type()) {
        case ofParameterType::Float: {
            float f = 0;
            if (!toFloat(v, f, why)) return load.fail(path, why);
            plan(load, path, static_cast<ofParameter<float>&>(member), f);
            return true;
        }
        case ofParameterType::Int: {
            int i = 0;
            if (!toInt(v, i, why)) return load.fail(path, why);
            plan(load, path, static_cast<ofParameter<int>&>(member), i);
            return true;
        }
        case ofParameterType::Bool:
            if (!v.is_boolean())
                return load.fail(path, "true or false expected, found " + std::string(typeName(v)));
            plan(load, path, static_cast<ofParameter<bool>&>(member), v.get<bool>());
            return true;
        case ofParameterType::Color: {
            // Alpha starts at 255, so a colour of three numbers loads opaque: [255, 128, 0]
            // becomes 255, 128, 0, 255.
            float c[4] = {0, 0, 0, 255};
            if (!toFloats(v, 3, 4, c, why)) return load.fail(path, why);
            plan(load, path, static_cast<ofParameter<ofColor>&>(member),
                 ofColor(c[0], c[1], c[2], c[3]));
            return true;
        }
        case ofParameterType::Point: {
            auto& p = static_cast<ofParameter<ofPoint>&>(member);
            const size_t n = static_cast<size_t>(p.dimensions());
            // A point of two components leaves the third at 0.
            float c[3] = {0, 0, 0};
            if (!toFloats(v, n, n, c, why)) return load.fail(path, why);
            plan(load, path, p, ofPoint(c[0], c[1], c[2]));
            return true;
        }
        case ofParameterType::String:
            if (!v.is_string())
                return load.fail(path, "a string expected, found " + std::string(typeName(v)));
            if (v.get_ref<const std::string&>().size() > OF_PARAMETER_MAX_STRING)
                return load.fail(path, "a string over the limit of " +
                                           std::to_string(OF_PARAMETER_MAX_STRING) + " bytes");
            plan(load, path, static_cast<ofParameter<std::string>&>(member), v.get<std::string>());
            return true;
        case ofParameterType::Group:
            // planGroup() handles groups itself and does not send them here.
            break;
    }
    return false;
}

bool planGroup(Load& load, const std::string& path, ofParameterGroup& group, const Json& object) {
    // The loop follows the text, not the group, so members the text does not mention keep their
    // values. An unknown name is skipped with all it contains, and the first fault ends the whole
    // load.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string memberPath = path + "/" + it.key();
        ofAbstractParameter* member = group.get(it.key());
        if (!member) {
            load.warn(memberPath, "no such parameter; skipped");
            continue;
        }
        if (member->type() == ofParameterType::Group) {
            if (!it.value().is_object())
                return load.fail(memberPath, "an object expected for the group, found " +
                                                 std::string(typeName(it.value())));
            if (!planGroup(load, memberPath, static_cast<ofParameterGroup&>(*member), it.value()))
                return false;
        } else if (!convert(load, memberPath, *member, it.value())) {
            return false;
        }
    }
    return true;
}

// ---- To JSON ----

Json toJson(const ofParameterGroup& group) {
    // Made an object at once: a default Json is null, so an empty group would be written as null,
    // which planGroup() refuses for a group.
    Json object = Json::object();
    for (size_t i = 0; i < group.size(); ++i) {
        const ofAbstractParameter& m = *group.get(i);
        // Creates the entry, and the ordered type keeps entries in the order they are made, which
        // is the order of the group.
        Json& slot = object[m.getName()];
        switch (m.type()) {
            case ofParameterType::Float:
                // Widening to double is exact, so the text reads back to the same float. 0.1f is
                // written as 0.10000000149011612.
                slot = static_cast<double>(static_cast<const ofParameter<float>&>(m).get());
                break;
            case ofParameterType::Int:
                slot = static_cast<const ofParameter<int>&>(m).get();
                break;
            case ofParameterType::Bool:
                slot = static_cast<const ofParameter<bool>&>(m).get();
                break;
            case ofParameterType::Color: {
                const ofColor& c = static_cast<const ofParameter<ofColor>&>(m).get();
                slot = Json::array({double(c.r), double(c.g), double(c.b), double(c.a)});
                break;
            }
            case ofParameterType::Point: {
                const auto& p = static_cast<const ofParameter<ofPoint>&>(m);
                slot = Json::array({double(p.get().x), double(p.get().y)});
                // The length follows dimensions(), because convert() accepts exactly that many
                // numbers.
                if (p.dimensions() == 3) slot.push_back(double(p.get().z));
                break;
            }
            case ofParameterType::String:
                slot = static_cast<const ofParameter<std::string>&>(m).get();
                break;
            case ofParameterType::Group:
                slot = toJson(static_cast<const ofParameterGroup&>(m));
                break;
        }
    }
    return object;
}

}  // namespace

std::string ofParametersToJson(const ofParameterGroup& group) {
    // Invalid UTF-8 in a string parameter is written replaced, not thrown about.
    return toJson(group).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// On false, error is set while the group and warnings are left as they were. On success the
// contents of warnings are replaced, not added to.
bool ofParametersFromJson(ofParameterGroup& group, const std::string& text, std::string& error,
                          std::vector<std::string>* warnings) {
    Json root;
    Cursor cursor;
    const char* begin = text.data();
    PositionedSax sax(root, begin, cursor);
    // The last argument asks for the whole text to be one value, so anything but white space after
    // it is an error.
    const bool parsed = Json::sax_parse(CountingIterator(begin, &cursor),
                                        CountingIterator(begin + text.size(), &cursor), &sax,
                                        nlohmann::detail::input_format_t::json, true);
    if (!parsed) {
        error = sax.error.empty() ? "malformed JSON" : sax.error;
        return false;
    }
    if (!root.is_object()) {
        error = where(Position{}) + ": a JSON object of parameters expected, found " +
                std::string(typeName(root));
        return false;
    }
    // A render's record ({"seed": ..., "parameters": {...}}) loads as the parameters it holds.
    const Json* object = &root;
    std::string prefix;
    // A group with a member of its own called "parameters" is loaded from the root as usual.
    if (!group.get("parameters") && root.contains("parameters") && root["parameters"].is_object()) {
        object = &root["parameters"];
        prefix = "/parameters";
    }
    Load load;
    std::map<std::string, Position> positions;
    // planGroup() starts from an empty path, so the noted paths lose the prefix:
    // "/parameters/look/tint" becomes "/look/tint", and entries outside it, such as "/seed", are
    // dropped. With no prefix every entry is copied as it is.
    for (const auto& [path, p] : sax.positions)
        if (path.compare(0, prefix.size(), prefix) == 0) positions[path.substr(prefix.size())] = p;
    load.positions = &positions;
    if (!planGroup(load, "", group, *object)) {
        error = load.error;
        return false;
    }
    // The first point at which values change. The sets run in the order of the text, and listeners
    // on changed() are called from here, when later members may still have their old values.
    for (auto& set : load.sets) set();
    if (warnings) *warnings = load.warnings;
    return true;
}

// The text is complete before the file is opened, and commit() is reached only when all of it was
// written.
bool ofSaveParameters(const ofParameterGroup& group, const std::string& path, std::string& error) {
    const std::string text = ofParametersToJson(group);
    ofAtomicFile file;
    if (!file.open(path, error)) return false;
    if (fwrite(text.data(), 1, text.size(), file.file()) != text.size()) {
        error = "could not write";
        return false;
    }
    return file.commit(error);
}

// error starts with the path here, unlike in ofSaveParameters(), so a caller that logs it need not
// add the path.
bool ofLoadParameters(ofParameterGroup& group, const std::string& path, std::string& error) {
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
    std::string why;
    if (!ofReadWholeFile(path, kMaxFileBytes, "32 MB", bytes, size, why)) {
        error = path + ": " + why;
        return false;
    }
    std::vector<std::string> warnings;
    // Built with the size, so a zero byte in the file does not cut the text short and no
    // terminator is needed.
    const std::string text(reinterpret_cast<const char*>(bytes.get()), size);
    if (!ofParametersFromJson(group, text, why, &warnings)) {
        error = path + ": " + why;
        return false;
    }
    // Warnings are logged only after a successful load; a failed one reports just its error.
    for (const std::string& w : warnings) ofLog(OF_WARNING, "%s: %s", path.c_str(), w.c_str());
    return true;
}
