// ofFileCheck: whether a path names a file there is something to read in, and if not, why.
//
// The one check that the image loader, the PNG unit and the TrueType font make before they read
// a file, so that a refused file reads the same wherever it is refused. The reasons: the
// system's own for a path that does not exist or may not be read ("No such file or directory",
// "Permission denied" ...), "is a directory", "is not a regular file" (a device, a pipe, a
// socket), "the file is empty". The caller names the path and logs. Nothing here logs or keeps
// state, so any thread may call it.
#pragma once

#include <string>

// True when path is a regular file of at least one byte that this process may read, with its
// length in size. Otherwise false, the reason in error and size left as it was.
bool ofCheckFile(const std::string& path, long long& size, std::string& error);
