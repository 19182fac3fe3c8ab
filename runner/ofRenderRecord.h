// ofRenderRecord: the runner's side of ofRenderParameters.h, for the run options: loading
// OF_PARAMS into the registered group and writing the record beside a render's output.
#pragma once

#include <string>

#include "ofParameter.h"

// The group the sketch registered; null when none.
ofParameterGroup* ofRegisteredRenderParameters();
// Loads the file into the registered group; false with the reason (also when none is).
bool ofLoadRenderParameters(const std::string& path, std::string& error);
// Writes {"seed": seed, "parameters": ...} to path atomically; nothing (true) when no group is
// registered.
bool ofWriteRenderRecord(const std::string& path, unsigned seed, std::string& error);
