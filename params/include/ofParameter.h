// ofParameter: a named value a sketch exposes for tuning, with its range and a change event;
// ofParameterGroup: a named, nested list of them, saved and loaded as JSON.
//
//     ofParameter<float> speed{"speed", 1.0f, 0.0f, 4.0f};
//     ofParameter<ofColor> tint{"tint", ofColor(255, 128, 0)};
//     ofParameterGroup look{"look"};
//     ofParameterGroup all{"orbits"};
//     look.add(tint);
//     all.add(speed);
//     all.add(look);                      // nested: {"speed": 1, "look": {"tint": [...]}}
//     ofEventListener onSpeed(speed.changed(), [](float& v) { ... });
//     std::string error;
//     if (!ofLoadParameters(all, "settings.json", error)) ofLog(OF_WARNING, "%s", error.c_str());
//
// A parameter is a handle on shared state: copies (the one a group keeps, the one the sketch
// keeps) see and set the same value, so a group never holds a dangling pointer.
//
// Types: float, int, bool, ofColor, ofPoint (ofVec2f and ofVec3f are the same type here: a point
// parameter has 2 or 3 components, 3 unless made with ofParameterVec2), std::string. Numbers,
// colours and points have a minimum and a maximum (component-wise for colours and points);
// bool and string have none. set() clamps into the range; a NaN or infinite component, or a
// string longer than OF_PARAMETER_MAX_STRING bytes, is refused with one warning line and the
// value stays.
//
// JSON (ofParameterJson.cpp, through nlohmann-json): a group is an object of its members by
// name; float and int are numbers, bool true/false, a colour [r, g, b, a], a point [x, y] or
// [x, y, z], a string a string. Loading checks the whole text before it changes anything:
// malformed JSON, a value of the wrong type, a non-finite or unrepresentable number, a string
// over the limit or nesting deeper than OF_PARAMETER_MAX_DEPTH give false and an error naming
// the line and column, and no value changes. Names the group does not have warn and are
// skipped; numbers out of range warn and are clamped. Saving writes atomically.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofTypes.h"

constexpr size_t OF_PARAMETER_MAX_STRING = 64 * 1024;  // bytes of a string parameter
constexpr int OF_PARAMETER_MAX_DEPTH = 32;             // JSON nesting a load accepts

enum class ofParameterType { Float, Int, Bool, Color, Point, String, Group };

// What every parameter and group answers, whatever its value type.
class ofAbstractParameter {
public:
    virtual ~ofAbstractParameter() = default;
    virtual const std::string& getName() const = 0;
    virtual ofParameterType type() const = 0;
};

namespace ofParameterDetail {
// The clamping and checks of each value type (ofParameter.cpp).
float clampValue(float value, const float& lo, const float& hi);
int clampValue(int value, const int& lo, const int& hi);
bool clampValue(bool value, const bool& lo, const bool& hi);
ofColor clampValue(const ofColor& value, const ofColor& lo, const ofColor& hi);
ofPoint clampValue(const ofPoint& value, const ofPoint& lo, const ofPoint& hi);
std::string clampValue(const std::string& value, const std::string& lo, const std::string& hi);
// False (with the reason) for a value set() refuses: non-finite, a string too long.
bool acceptable(float value, std::string& reason);
bool acceptable(int value, std::string& reason);
bool acceptable(bool value, std::string& reason);
bool acceptable(const ofColor& value, std::string& reason);
bool acceptable(const ofPoint& value, std::string& reason);
bool acceptable(const std::string& value, std::string& reason);
void warnRefused(const std::string& name, const std::string& reason);

template <typename T>
struct Traits;
template <>
struct Traits<float> {
    static constexpr ofParameterType type = ofParameterType::Float;
    static float lowest() { return -3.0e38f; }
    static float highest() { return 3.0e38f; }
};
template <>
struct Traits<int> {
    static constexpr ofParameterType type = ofParameterType::Int;
    static int lowest() { return -2147483647 - 1; }
    static int highest() { return 2147483647; }
};
template <>
struct Traits<bool> {
    static constexpr ofParameterType type = ofParameterType::Bool;
    static bool lowest() { return false; }
    static bool highest() { return true; }
};
template <>
struct Traits<ofColor> {
    static constexpr ofParameterType type = ofParameterType::Color;
    static ofColor lowest() { return ofColor(0, 0, 0, 0); }
    static ofColor highest() { return ofColor(255, 255, 255, 255); }
};
template <>
struct Traits<ofPoint> {
    static constexpr ofParameterType type = ofParameterType::Point;
    static ofPoint lowest() { return ofPoint(-1.0e6f, -1.0e6f, -1.0e6f); }
    static ofPoint highest() { return ofPoint(1.0e6f, 1.0e6f, 1.0e6f); }
};
template <>
struct Traits<std::string> {
    static constexpr ofParameterType type = ofParameterType::String;
    static std::string lowest() { return {}; }
    static std::string highest() { return {}; }
};
}  // namespace ofParameterDetail

template <typename T>
class ofParameter : public ofAbstractParameter {
public:
    // Unnamed, the type's zero, the widest range.
    ofParameter() : state_(std::make_shared<State>()) {}
    ofParameter(const std::string& name, const T& value)
        : ofParameter(name, value, ofParameterDetail::Traits<T>::lowest(),
                      ofParameterDetail::Traits<T>::highest()) {}
    ofParameter(const std::string& name, const T& value, const T& min, const T& max)
        : state_(std::make_shared<State>()) {
        state_->name = name;
        state_->min = min;
        state_->max = max;
        // A value set() would refuse starts at the minimum instead, with the warning.
        std::string reason;
        const bool ok = ofParameterDetail::acceptable(value, reason);
        if (!ok) ofParameterDetail::warnRefused(name, reason);
        state_->value = ofParameterDetail::clampValue(ok ? value : min, min, max);
    }

    const std::string& getName() const override { return state_->name; }
    ofParameterType type() const override { return ofParameterDetail::Traits<T>::type; }

    const T& get() const { return state_->value; }
    operator const T&() const { return state_->value; }
    const T* operator->() const { return &state_->value; }
    const T& getMin() const { return state_->min; }
    const T& getMax() const { return state_->max; }
    // Components of a point parameter: 2 or 3 (3 for every other type).
    int dimensions() const { return state_->dimensions; }
    void setDimensions(int d) { state_->dimensions = d == 2 ? 2 : 3; }

    // Clamps into the range, stores, and notifies changed() when the value differs. A refused
    // value (see the header's opening) warns once and changes nothing; false then.
    bool set(const T& value) {
        std::string reason;
        if (!ofParameterDetail::acceptable(value, reason)) {
            ofParameterDetail::warnRefused(state_->name, reason);
            return false;
        }
        T clamped = ofParameterDetail::clampValue(value, state_->min, state_->max);
        if (equal(clamped, state_->value)) return true;
        state_->value = clamped;
        T args = clamped;
        state_->changed.notify(this, args);
        return true;
    }
    ofParameter& operator=(const T& value) {
        set(value);
        return *this;
    }
    void setMin(const T& min) { state_->min = min; }
    void setMax(const T& max) { state_->max = max; }

    // Notified after every change, with the new value.
    ofEvent<T>& changed() { return state_->changed; }

    // Whether two handles share one parameter.
    bool sameAs(const ofParameter& other) const { return state_ == other.state_; }

private:
    struct State {
        std::string name;
        T value{};
        T min{};
        T max{};
        int dimensions = 3;
        ofEvent<T> changed;
    };
    static bool equal(const T& a, const T& b);
    std::shared_ptr<State> state_;
};

template <typename T>
bool ofParameter<T>::equal(const T& a, const T& b) {
    return a == b;
}
template <>
inline bool ofParameter<ofColor>::equal(const ofColor& a, const ofColor& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
template <>
inline bool ofParameter<ofPoint>::equal(const ofPoint& a, const ofPoint& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A point parameter of two components (x, y), as JSON [x, y] and two sliders in the panel.
inline ofParameter<ofPoint> ofParameterVec2(const std::string& name, const ofPoint& value,
                                            const ofPoint& min, const ofPoint& max) {
    ofParameter<ofPoint> point(name, ofPoint(value.x, value.y, 0), ofPoint(min.x, min.y, 0),
                               ofPoint(max.x, max.y, 0));
    point.setDimensions(2);
    return point;
}

// A nested, ordered list of parameters and groups. Like a parameter it is a handle: a copy
// added to another group shares the same members.
class ofParameterGroup : public ofAbstractParameter {
public:
    explicit ofParameterGroup(const std::string& name = "group");

    const std::string& getName() const override;
    ofParameterType type() const override { return ofParameterType::Group; }

    // Adds a member; a name the group already holds warns and is not added (false).
    template <typename T>
    bool add(const ofParameter<T>& parameter) {
        return addMember(std::make_shared<ofParameter<T>>(parameter));
    }
    bool add(const ofParameterGroup& group);

    size_t size() const;
    // The members in the order added; null for a name or index the group does not have.
    const ofAbstractParameter* get(size_t index) const;
    ofAbstractParameter* get(size_t index);
    ofAbstractParameter* get(const std::string& name);
    // The typed member, null when the name is missing or of another type.
    template <typename T>
    ofParameter<T>* getAs(const std::string& name) {
        ofAbstractParameter* member = get(name);
        return member && member->type() == ofParameterDetail::Traits<T>::type
                   ? static_cast<ofParameter<T>*>(member)
                   : nullptr;
    }
    ofParameterGroup* getGroup(const std::string& name);

private:
    bool addMember(std::shared_ptr<ofAbstractParameter> member);
    struct State {
        std::string name;
        std::vector<std::shared_ptr<ofAbstractParameter>> members;
    };
    std::shared_ptr<State> state_;
};

// ---- JSON ----------------------------------------------------------------------------------

// The group as JSON text (2-space indent, members in order); every value reads back exactly.
std::string ofParametersToJson(const ofParameterGroup& group);
// Loads the text into the group (see the header's opening). warnings receives one line per
// unknown name and per clamped value; error the first fault, with its line and column.
bool ofParametersFromJson(ofParameterGroup& group, const std::string& text, std::string& error,
                          std::vector<std::string>* warnings = nullptr);
// The same through files; the warnings go to the log. Saving writes the file atomically.
bool ofSaveParameters(const ofParameterGroup& group, const std::string& path, std::string& error);
bool ofLoadParameters(ofParameterGroup& group, const std::string& path, std::string& error);
