// ofAtomicFile: writing a file so that it appears complete or not at all.
//
// The bytes go to a temporary file in the same folder as the destination (so the final rename
// stays on one file system), which commit() renames over the destination. A failure anywhere, or
// an object destroyed without a commit, removes the temporary file: a partial file never appears
// under the destination's name and never replaces an existing one. Saved images and PNG frames
// are written through it. Shares no state, so any thread may use one.
//
// What stands at the destination decides how it is written:
// - nothing, or a regular file: the temporary file and the rename, as above. A new file gets the
//   mode an ordinary open gives (0666 less the umask); a replaced file keeps its permission bits
//   (rwx for owner, group and others; set-user-ID, set-group-ID and sticky are not carried, as a
//   write by anyone but root clears them too).
// - a symbolic link (or a chain of them): followed to its target, which is then written as
//   above; the link stays a link and now shows the new file. A link whose target is missing
//   creates that target.
// - anything else (a device such as /dev/null or /dev/full, a FIFO, a socket, a folder): opened
//   and written directly, as a shell's `>` would, since renaming a file over it would replace
//   the device or FIFO itself. Such a write cannot be undone: a failure (a full device, a reader
//   gone) is reported by commit(), and what was written stays written. Opening a FIFO waits for
//   its reader, as any writer of a FIFO does; a folder or a socket fails to open.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

class ofAtomicFile {
public:
    ofAtomicFile() = default;
    ofAtomicFile(const ofAtomicFile&) = delete;
    ofAtomicFile& operator=(const ofAtomicFile&) = delete;
    // Abandons a file that was opened and not committed.
    ~ofAtomicFile();

    // Creates the temporary file beside path (beside the link's target for a link), or opens
    // what is not a regular file directly. False, with the system's reason in error ("No such
    // file or directory", "Permission denied", "Is a directory" ...), when it cannot.
    bool open(const std::string& path, std::string& error);

    // The open file, for writing; null before open() and after commit().
    FILE* file() const { return file_; }

    // Closes the file (flushing what is buffered) and, for a temporary file, gives it the
    // replaced file's mode and renames it over the destination. False, with the reason in error,
    // when any step fails; a temporary file is then removed.
    bool commit(std::string& error);

private:
    void abandon();

    std::string path_;        // where the bytes end up: the destination, links followed
    std::string temporary_;   // the temporary file; empty when writing directly to path_
    bool replacing_ = false;  // a regular file stood at path_: its mode is kept
    mode_t keptMode_ = 0;     // that file's permission bits
    FILE* file_ = nullptr;
};
