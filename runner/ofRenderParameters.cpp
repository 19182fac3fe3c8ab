/*
 * Holds the one registered parameter group and moves its values to and from JSON: a load fills the
 * group, a record writes it out with the seed. Registration must come first, because without a
 * group a load fails while a record returns true and writes no file.
 */
#include "ofRenderParameters.h"

#include <cstdio>
#include <memory>
#include <string>

#include "ofAtomicFile.h"
#include "ofExit.h"
#include "ofRenderRecord.h"

// ---- State ----------------------------------------------------------------------------------

namespace {
std::unique_ptr<ofParameterGroup> registered;  // the sketch's group; null until it registers
}  // namespace

void ofSetRenderParameters(const ofParameterGroup& group) {
    registered = std::make_unique<ofParameterGroup>(group);
}

// The group stays owned here, and a later ofSetRenderParameters destroys it, so a pointer kept
// across that call dangles.
ofParameterGroup* ofRegisteredRenderParameters() { return registered.get(); }

bool ofLoadRenderParameters(const std::string& path, std::string& error) {
    if (!registered) {
        error = path + ": the sketch registered no parameters (ofSetRenderParameters)";
        return false;
    }
    return ofLoadParameters(*registered, path, error);
}

bool ofWriteRenderRecord(const std::string& path, unsigned seed, std::string& error) {
    if (!registered) return true;
    std::string parameters = ofParametersToJson(*registered);
    // The group's text, indented one level deeper inside the record.
    std::string indented;
    for (size_t i = 0; i < parameters.size(); ++i) {
        indented += parameters[i];
        // A final newline gets no indent: "{\n}\n" becomes "{\n  }\n", and the loop below then
        // strips the end.
        if (parameters[i] == '\n' && i + 1 < parameters.size()) indented += "  ";
    }
    while (!indented.empty() && indented.back() == '\n') indented.pop_back();
    const std::string text =
        "{\n  \"seed\": " + std::to_string(seed) + ",\n  \"parameters\": " + indented + "\n}\n";
    ofAtomicFile file;
    if (!file.open(path, error)) return false;
    // A short write returns before commit.
    if (fwrite(text.data(), 1, text.size(), file.file()) != text.size()) {
        error = "could not write";
        return false;
    }
    return file.commit(error);
}
