/*
 * Prints each report in pieces through stdout: text, optional frame mark, newline, then a flush.
 */
#include "SketchOutput.h"

#include <cstdarg>
#include <cstdio>

#include "ofAppRunner.h"

namespace {

bool bFrameNumbers = false;  // each line ends in " @N"

}  // namespace

void say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    // During the first draw ofGetFrameNum() is 0, giving " @1".
    if (bFrameNumbers) printf(" @%d", ofGetFrameNum() + 1);
    putchar('\n');
    fflush(stdout);
}

void sayFrameNumbers(bool on) { bFrameNumbers = on; }
