// ofFileCheck: whether a path names a file there is something to read in, and if not, why; and
// reading such a file whole.
//
// The one check that the image loader, the PNG and JPEG units and the TrueType font make before
// they read a file, so that a refused file reads the same wherever it is refused. The reasons: the
// system's own for a path that does not exist or may not be read ("No such file or directory",
// "Permission denied" ...), "is a directory", "is not a regular file" (a device, a pipe, a
// socket), "the file is empty". The caller names the path and logs. Nothing here logs or keeps
// state, so any thread may call it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

// True when path is a regular file of at least one byte that this process may read, with its
// length in size. Otherwise false, the reason in error and size left as it was.
bool ofCheckFile(const std::string& path, long long& size, std::string& error);

// The whole file at path, after the check above, in a buffer of its own (not a vector: zeroing
// megabytes that the read overwrites at once would show in a large picture's load). A file
// longer than maxBytes is refused before it is read: "the file is larger than " + tooLarge. On
// failure bytes and size are left as they were.
bool ofReadWholeFile(const std::string& path, long long maxBytes, const char* tooLarge,
                     std::unique_ptr<unsigned char[]>& bytes, size_t& size, std::string& error);
