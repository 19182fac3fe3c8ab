// LogText: reading what the runtime logged, as a test captured it from standard output.
#pragma once

#include <string>

// How many OF_WARNING lines the captured log holds.
int countWarnings(const std::string& log);
