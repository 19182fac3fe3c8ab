#include "ofInputState.h"

#include <bitset>
#include <cctype>

#include "ofConstants.h"

// ---- State ----------------------------------------------------------------------------------

namespace {

constexpr int kKeyCodes = 2 * OF_SPECIAL_KEY_BASE;  // ordinary and special key codes
constexpr int kButtons = 32;                        // far more than any mouse reports

std::bitset<kKeyCodes> keysHeld;
std::bitset<kButtons> buttonsHeld;

void set(std::bitset<kKeyCodes>& bits, int index, bool value) {
    if (index >= 0 && index < kKeyCodes) bits[static_cast<size_t>(index)] = value;
}

}  // namespace

// ---- Queries --------------------------------------------------------------------------------

bool ofGetKeyPressed(int key) {
    if (key == -1) return keysHeld.any();
    return key >= 0 && key < kKeyCodes && keysHeld[static_cast<size_t>(key)];
}

bool ofGetMousePressed(int button) {
    if (button == -1) return buttonsHeld.any();
    return button >= 0 && button < kButtons && buttonsHeld[static_cast<size_t>(button)];
}

// ---- Recording ------------------------------------------------------------------------------

void ofNoteKey(int key, bool pressed) {
    set(keysHeld, key, pressed);
    // A letter released with Shift in another state than at its press comes back as the other
    // case: a release clears both, so neither stays held.
    if (!pressed && key >= 0 && key < OF_SPECIAL_KEY_BASE && std::isalpha(key)) {
        set(keysHeld, std::tolower(key), false);
        set(keysHeld, std::toupper(key), false);
    }
}

void ofNoteMouseButton(int button, bool pressed) {
    if (button >= 0 && button < kButtons) buttonsHeld[static_cast<size_t>(button)] = pressed;
}

void ofClearInputState() {
    keysHeld.reset();
    buttonsHeld.reset();
}
