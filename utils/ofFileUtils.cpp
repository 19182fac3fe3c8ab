/*
 * Turns names a sketch uses into paths under a data folder, and tests, makes, removes and lists
 * files and folders there. Paths given as relative to the data go through ofToDataPath, which
 * joins them to the root that was set or, failing that, to a default looked up once and kept in
 * the shared dataPath. A folder object resolves its path in its constructor and works from the
 * result; its names stay empty until listDir fills them. File system calls use the std::error_code
 * forms, so failures come back as false or a shorter list.
 */
#include "ofFileUtils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// ---- State ----------------------------------------------------------------------------------

namespace {

struct DataPath {
    std::string root;            // set by ofSetDataPathRoot; empty: the default
    bool bDefaultFound = false;  // the default has been looked for
    std::string defaultRoot;     // data/ beside the executable, or "" (the working directory)
};
// Read and written without a lock, the lazy lookup included.
DataPath dataPath;

// data/ beside the executable when it exists, else "": looked for once.
const std::string& defaultRoot() {
    // Marked as done before the search, so a failed lookup is remembered too: a data folder that
    // appears later is not noticed.
    if (!dataPath.bDefaultFound) {
        dataPath.bDefaultFound = true;
        std::error_code error;
        // On Linux this link names the running program, so the result does not depend on the
        // working directory.
        const fs::path exe = fs::read_symlink("/proc/self/exe", error);
        if (!error) {
            const fs::path data = exe.parent_path() / "data";
            if (fs::is_directory(data, error)) dataPath.defaultRoot = data.string();
        }
    }
    return dataPath.defaultRoot;
}

std::string resolve(const std::string& path, bool relativeToData) {
    return relativeToData ? ofToDataPath(path) : path;
}

std::string lower(std::string text) {
    // Works byte by byte; the unsigned char step is needed because tolower is undefined for
    // negative values other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// ---- The data folder ------------------------------------------------------------------------

std::string ofToDataPath(const std::string& name) {
    if (!name.empty() && name.front() == '/') return name;
    const std::string root = ofGetDataPathRoot();
    // With no root the name stays relative to the working directory; an empty name means the root
    // itself.
    if (root.empty() || name.empty()) return root.empty() ? name : root;
    return (fs::path(root) / name).string();
}

void ofSetDataPathRoot(const std::string& root) { dataPath.root = root; }

std::string ofGetDataPathRoot() { return dataPath.root.empty() ? defaultRoot() : dataPath.root; }

// Takes path as it stands, without the data root. For "a/b/c.png" it makes a and a/b; a bare
// "c.png" has no parent and succeeds at once.
bool ofCreateParentFolders(const std::string& path, std::string& error) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code code, ignored;
    if (parent.empty() || fs::is_directory(parent, ignored)) return true;
    fs::create_directories(parent, code);
    // Judged by what stands there now, so a folder another process made in the meantime counts as
    // success.
    if (fs::is_directory(parent, ignored)) return true;
    error = "cannot make the folder " + parent.string() + ": " +
            (code ? code.message() : std::string("something else stands there"));
    return false;
}

// ---- Files ----------------------------------------------------------------------------------

bool ofFile::doesFileExist(const std::string& path, bool relativeToData) {
    std::error_code error;
    const std::string resolved = resolve(path, relativeToData);
    return !resolved.empty() && fs::is_regular_file(resolved, error);
}

// ---- Folders --------------------------------------------------------------------------------

bool ofDirectory::createDirectory(const std::string& path, bool relativeToData, bool recursive) {
    const std::string resolved = resolve(path, relativeToData);
    if (resolved.empty()) return false;
    std::error_code error;
    if (recursive)
        fs::create_directories(resolved, error);
    else
        fs::create_directory(resolved, error);
    // True also when the folder was there before the call.
    return fs::is_directory(resolved, error);
}

bool ofDirectory::doesDirectoryExist(const std::string& path, bool relativeToData) {
    const std::string resolved = resolve(path, relativeToData);
    std::error_code error;
    return !resolved.empty() && fs::is_directory(resolved, error);
}

bool ofDirectory::removeDirectory(const std::string& path, bool deleteIfNotEmpty,
                                  bool relativeToData) {
    // The empty name is the data folder itself, which is never removed by this call.
    if (path.empty()) return false;
    const std::string resolved = resolve(path, relativeToData);
    std::error_code error;
    // A link to a folder is not the folder: removing "it" would remove the link's target's
    // contents or nothing. Only a real folder is removed.
    if (resolved.empty() || fs::is_symlink(resolved, error) || !fs::is_directory(resolved, error))
        return false;
    if (deleteIfNotEmpty) {
        fs::remove_all(resolved, error);
        return !error;
    }
    // Without deleteIfNotEmpty, a folder that still holds something makes remove fail, and nothing
    // is deleted.
    return fs::remove(resolved, error) && !error;
}

ofDirectory::ofDirectory(const std::string& path, bool relativeToData)
    : folder(resolve(path, relativeToData)) {}

// ".PNG" and "png" are both stored as "png"; "" and "." add nothing. While the list is empty,
// listDir lets every name through.
void ofDirectory::allowExt(const std::string& extension) {
    std::string ending = lower(extension);
    if (!ending.empty() && ending.front() == '.') ending.erase(0, 1);
    if (!ending.empty()) extensions.push_back(ending);
}

// Starts afresh on each call and returns the count. A folder that cannot be opened gives 0; an
// error midway keeps the names read so far. Subfolders are listed too.
int ofDirectory::listDir() {
    names.clear();
    std::error_code error;
    fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!extensions.empty()) {
            const std::string lowered = lower(name);
            const bool allowed =
                std::any_of(extensions.begin(), extensions.end(), [&](const std::string& ext) {
                    // For "png" the name needs at least five characters: "a.png" passes, ".png"
                    // does not. This test comes first because the subtractions below are unsigned
                    // and would wrap for a shorter name.
                    return lowered.size() > ext.size() + 1 &&
                           lowered.compare(lowered.size() - ext.size(), ext.size(), ext) == 0 &&
                           lowered[lowered.size() - ext.size() - 1] == '.';
                });
            if (!allowed) continue;
        }
        names.push_back(name);
    }
    // Directory order is unspecified, so sorting makes indices repeatable. It compares bytes:
    // "img10.png" comes before "img2.png".
    std::sort(names.begin(), names.end());
    return size();
}

std::string ofDirectory::getName(int i) const {
    return i >= 0 && i < size() ? names[static_cast<size_t>(i)] : std::string();
}

std::string ofDirectory::getPath(int i) const {
    if (i < 0 || i >= size()) return std::string();
    return folder.empty() ? names[static_cast<size_t>(i)]
                          : (fs::path(folder) / names[static_cast<size_t>(i)]).string();
}

// The folder is already resolved, hence false here and below: a relative root "data" would
// otherwise be prefixed twice, giving "data/data/...".
bool ofDirectory::exists() const { return doesDirectoryExist(folder, false); }

bool ofDirectory::create(bool recursive) const { return createDirectory(folder, false, recursive); }

bool ofDirectory::remove(bool recursive) const { return removeDirectory(folder, recursive, false); }
