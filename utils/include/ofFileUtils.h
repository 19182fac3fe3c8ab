// ofFileUtils: folders, file existence and the data folder, for a sketch's own files.
//
// The data folder is where a sketch keeps what it loads and saves. ofToDataPath maps a relative
// name into it; every call of the runtime that loads or saves by name goes through it (ofImage's
// loadImage and saveImage, ofSaveScreen, ofTrueTypeFont::loadFont, ofDirectory), so a sketch
// names "photo.jpg" or "shots/one.png" and finds it wherever it is started from. The root is,
// in this order:
//   1. the folder set by ofSetDataPathRoot;
//   2. otherwise data/ beside the executable (the folder of /proc/self/exe), when that folder
//      exists at the first call that needs the root (decided once: creating data/ later in the
//      run does not move the root);
//   3. otherwise the working directory: relative names are left as they are.
// An absolute name always passes unchanged; the empty name is the root itself ("" for the
// working directory).
//
// Nothing here logs: each call answers with its result, and the public faces that use it log
// their own one line. Built on std::filesystem; no call throws.
#pragma once

#include <string>
#include <vector>

// ---- The data folder ------------------------------------------------------------------------

// name against the data folder's root (see above); absolute names unchanged, the empty name
// the root. A name
// with ".." is joined as given: the data folder is a convention, not a sandbox.
std::string ofToDataPath(const std::string& name);

// Sets the root relative names resolve against from now on; a relative root is taken against
// the working directory at the time of each call. The empty string restores the default
// (data/ beside the executable, else the working directory).
void ofSetDataPathRoot(const std::string& root);

// The root in use: the one set, data/ beside the executable, or "" for the working directory.
std::string ofGetDataPathRoot();

// Makes the folders a file about to be written at path needs (the path as given, already
// mapped): saving "shots/one.png" makes shots/ first, as a sketch author expects. True when the
// parent folder exists afterwards (or path has none); otherwise false, with error saying which
// folder could not be made and why ("cannot make the folder shots: Permission denied").
bool ofCreateParentFolders(const std::string& path, std::string& error);

// ---- Files ----------------------------------------------------------------------------------

class ofFile {
public:
    // Whether a regular file (or a symbolic link to one) stands at the path, taken through
    // ofToDataPath unless relativeToData is false. A folder is not a file.
    static bool doesFileExist(const std::string& path, bool relativeToData = true);
};

// ---- Folders --------------------------------------------------------------------------------

// A folder: made, listed, asked about and removed. Every path goes through ofToDataPath unless
// relativeToData is false.
class ofDirectory {
public:
    // Makes the folder; with recursive, every missing parent too. True when the folder exists
    // afterwards (also when it already did); false when something else stands there or it
    // cannot be made (no permission, a missing parent without recursive).
    static bool createDirectory(const std::string& path, bool relativeToData = true,
                                bool recursive = false);

    // Whether a folder (or a symbolic link to one) stands at the path.
    static bool doesDirectoryExist(const std::string& path, bool relativeToData = true);

    // Removes the folder; a folder with anything in it only with deleteIfNotEmpty (then all of
    // it, links removed rather than followed). False when it does not exist, is not a folder (a
    // link to one included), is the empty name (the data folder itself is never removed here),
    // or cannot be removed (then whatever could not be removed stays).
    static bool removeDirectory(const std::string& path, bool deleteIfNotEmpty,
                                bool relativeToData = true);

    // The folder at path, not yet listed; the empty path is the data folder itself.
    explicit ofDirectory(const std::string& path = "", bool relativeToData = true);

    // Lists only the entries whose name ends in "." + extension (either case; given with or
    // without its dot). Called again, more endings are allowed; none allowed lists everything.
    void allowExt(const std::string& extension);

    // Lists the folder's entries (files and folders, not "." and ".."), sorted by name, byte by
    // byte; returns how many. A missing or unreadable folder lists nothing: 0.
    int listDir();

    // After listDir: the number of entries, and the i-th entry's name and full path (the
    // folder's path joined with the name); "" for an i out of range.
    int size() const { return static_cast<int>(names.size()); }
    std::string getName(int i) const;
    std::string getPath(int i) const;

    // This folder: its resolved path, whether it exists, making it (with its parents) and
    // removing it (with what is in it only when recursive), as the static calls above.
    const std::string& path() const { return folder; }
    bool exists() const;
    bool create(bool recursive = true) const;
    bool remove(bool recursive) const;

private:
    std::string folder;                   // resolved through ofToDataPath
    std::vector<std::string> extensions;  // lower case, without the dot; empty: every entry
    std::vector<std::string> names;       // the latest listing, sorted
};
