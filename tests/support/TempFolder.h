// TempFolder: a fresh folder of a test's own under /tmp, for the files a case writes and reads.
//
// The folder is made when the TempFolder is constructed (/tmp/<name>.XXXXXX, so parallel test
// processes never share one) and removed with everything in it when it is destroyed, unless
// keep() was called, as a fixture does to leave a failing case's files for a look:
//
//     TempFolder folder{"ofPngFile"};
//     ASSERT_TRUE(folder.made());
//     ofSavePng(folder.file("a.png"), ...);
//     if (HasFailure()) folder.keep();
#pragma once

#include <string>
#include <vector>

class TempFolder {
public:
    // Makes /tmp/<name>.XXXXXX; made() is false if that failed.
    explicit TempFolder(const std::string& name);
    // Removes the folder and its contents, unless it was kept or already removed.
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder exists (mkdtemp succeeded).
    bool made() const { return !path_.empty(); }
    // The folder's absolute path, without a trailing slash.
    const std::string& path() const { return path_; }
    // The path of this name inside the folder (which need not exist).
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // The names of what the folder holds, sorted: to see that nothing was left behind.
    std::vector<std::string> names() const;

    // Removes the folder and everything in it now; true if it is gone. For fixtures that
    // check the removal itself (a file left open or unremovable would show here).
    bool remove();
    // Leaves the folder in place at destruction and prints where it is.
    void keep();

private:
    std::string path_;
    bool kept_ = false;
};

// A whole file's bytes, or its text; empty when it cannot be read.
std::vector<unsigned char> readFileBytes(const std::string& path);
std::string readFileText(const std::string& path);
// Writes bytes as the whole file at path (created or truncated).
void writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
