// ofAtomicFile: writing a file so that it appears complete or not at all.
//
// The bytes go to a temporary file in the same folder as the destination (so the final rename
// stays on one file system), which commit() renames over the destination. A failure anywhere, or
// an object destroyed without a commit, removes the temporary file: a partial file never appears
// under the destination's name and never replaces an existing one. Saved images and PNG frames
// are written through it. Shares no state, so any thread may use one.
#pragma once

#include <cstdio>
#include <string>

class ofAtomicFile {
public:
    ofAtomicFile() = default;
    ofAtomicFile(const ofAtomicFile&) = delete;
    ofAtomicFile& operator=(const ofAtomicFile&) = delete;
    // Abandons a file that was opened and not committed.
    ~ofAtomicFile();

    // Creates the temporary file beside path. False, with the system's reason in error ("No such
    // file or directory", "Permission denied" ...), when it cannot be created.
    bool open(const std::string& path, std::string& error);

    // The open temporary file, for writing; null before open() and after commit().
    FILE* file() const { return file_; }

    // Gives the file mode 0644, closes it (flushing what is buffered) and renames it over the
    // destination. False, with the reason in error, when any step fails; the temporary file is
    // then removed.
    bool commit(std::string& error);

private:
    void abandon();

    std::string path_;
    std::string temporary_;
    FILE* file_ = nullptr;
};
