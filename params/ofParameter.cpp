/*
 * Decides which values a parameter takes, limits them to its range, and keeps the members of
 * groups. ofParameter::set() asks acceptable() first and stops with warnRefused() on a refusal;
 * otherwise clampValue() gives the value to store. A group works on the record its handles share.
 * Both add() forms end in addMember(), which looks the name up before it appends, so names stay
 * unique and get() by name has one possible match.
 */
#include "ofParameter.h"

#include <algorithm>
#include <cmath>

#include "ofUtils.h"

// ---- State ----------------------------------------------------------------------------------
// None of its own: each parameter and group keeps its state in the record its handles share.

namespace {

// The upper bound is applied last, so it wins if the bounds cross: 5 in 10..0 gives 0. A NaN
// passes through both comparisons unchanged, which is why acceptable() has to run before this.
float clampFloat(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

bool finite(float v) { return std::isfinite(v); }

}  // namespace

namespace ofParameterDetail {

float clampValue(float value, const float& lo, const float& hi) {
    return clampFloat(value, lo, hi);
}
int clampValue(int value, const int& lo, const int& hi) {
    return std::min(std::max(value, lo), hi);
}
bool clampValue(bool value, const bool&, const bool&) { return value; }
ofColor clampValue(const ofColor& v, const ofColor& lo, const ofColor& hi) {
    return ofColor(clampFloat(v.r, lo.r, hi.r), clampFloat(v.g, lo.g, hi.g),
                   clampFloat(v.b, lo.b, hi.b), clampFloat(v.a, lo.a, hi.a));
}
// A point from ofParameterVec2 has 0 as both z bounds, so its z comes out as 0 whatever was
// passed.
ofPoint clampValue(const ofPoint& v, const ofPoint& lo, const ofPoint& hi) {
    return ofPoint(clampFloat(v.x, lo.x, hi.x), clampFloat(v.y, lo.y, hi.y),
                   clampFloat(v.z, lo.z, hi.z));
}
std::string clampValue(const std::string& value, const std::string&, const std::string&) {
    return value;
}

// The overloads write reason only when they refuse; on true it is left as it was.
bool acceptable(float value, std::string& reason) {
    if (finite(value)) return true;
    reason = "not a finite number";
    return false;
}
bool acceptable(int, std::string&) { return true; }
bool acceptable(bool, std::string&) { return true; }
bool acceptable(const ofColor& v, std::string& reason) {
    if (finite(v.r) && finite(v.g) && finite(v.b) && finite(v.a)) return true;
    reason = "a colour component is not a finite number";
    return false;
}
bool acceptable(const ofPoint& v, std::string& reason) {
    if (finite(v.x) && finite(v.y) && finite(v.z)) return true;
    reason = "a component is not a finite number";
    return false;
}
bool acceptable(const std::string& value, std::string& reason) {
    // The limit counts bytes, not characters, and a string of exactly 65536 bytes still passes.
    if (value.size() <= OF_PARAMETER_MAX_STRING) return true;
    reason = "a string of " + std::to_string(value.size()) + " bytes, over the limit of " +
             std::to_string(OF_PARAMETER_MAX_STRING);
    return false;
}

void warnRefused(const std::string& name, const std::string& reason) {
    ofLog(OF_WARNING, "ofParameter %s: refused %s; the value stays", name.c_str(), reason.c_str());
}

}  // namespace ofParameterDetail

// ---- Groups ---------------------------------------------------------------------------------

ofParameterGroup::ofParameterGroup(const std::string& name) : state_(std::make_shared<State>()) {
    state_->name = name;
}

const std::string& ofParameterGroup::getName() const { return state_->name; }

bool ofParameterGroup::add(const ofParameterGroup& group) {
    // A group inside itself would make saving and the panel loop for ever.
    if (group.state_ == state_) {
        ofLog(OF_WARNING, "ofParameterGroup %s: cannot hold itself", state_->name.c_str());
        return false;
    }
    // The copy is a new handle on the same record, so members added to the original group later
    // show up here too.
    return addMember(std::make_shared<ofParameterGroup>(group));
}

bool ofParameterGroup::addMember(std::shared_ptr<ofAbstractParameter> member) {
    if (get(member->getName())) {
        ofLog(OF_WARNING, "ofParameterGroup %s: already holds a member named \"%s\"; not added",
              state_->name.c_str(), member->getName().c_str());
        return false;
    }
    state_->members.push_back(std::move(member));
    return true;
}

size_t ofParameterGroup::size() const { return state_->members.size(); }

// The group keeps ownership. The pointer survives later additions, because a growing vector moves
// the shared_ptrs and not the members they point to.
const ofAbstractParameter* ofParameterGroup::get(size_t index) const {
    return index < state_->members.size() ? state_->members[index].get() : nullptr;
}

ofAbstractParameter* ofParameterGroup::get(size_t index) {
    return index < state_->members.size() ? state_->members[index].get() : nullptr;
}

ofAbstractParameter* ofParameterGroup::get(const std::string& name) {
    for (auto& member : state_->members)
        if (member->getName() == name) return member.get();
    return nullptr;
}

ofParameterGroup* ofParameterGroup::getGroup(const std::string& name) {
    ofAbstractParameter* member = get(name);
    return member && member->type() == ofParameterType::Group
               ? static_cast<ofParameterGroup*>(member)
               : nullptr;
}
