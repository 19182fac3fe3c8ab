/*
 * Counts every occurrence of the marker, even several on one line.
 */
#include "LogText.h"

int countWarnings(const std::string& log) {
    int n = 0;
    for (size_t at = log.find("OF_WARNING: "); at != std::string::npos;
         at = log.find("OF_WARNING: ", at + 1))
        ++n;
    return n;
}
