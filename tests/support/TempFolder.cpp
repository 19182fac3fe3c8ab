/*
 * Gives a test a folder of its own under /tmp, plus helpers that read and write whole files. An
 * empty path_ means there is no folder, because creation failed or remove() succeeded; keep() and
 * remove() then do nothing.
 */
#include "TempFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

TempFolder::TempFolder(const std::string& name) {
    std::string pattern = "/tmp/" + name + ".XXXXXX";
    // mkdtemp replaces the X's in place, so it gets a writable, NUL-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
}

TempFolder::~TempFolder() {
    if (!kept_) remove();
}

bool TempFolder::remove() {
    if (path_.empty()) return true;
    std::error_code error;
    std::filesystem::remove_all(path_, error);
    // path_ is kept on failure, so a later call can try again.
    if (error) return false;
    path_.clear();
    return true;
}

void TempFolder::keep() {
    if (path_.empty() || kept_) return;
    kept_ = true;
    std::printf("left for a look: %s\n", path_.c_str());
}

std::vector<std::string> TempFolder::names() const {
    std::vector<std::string> found;
    std::error_code error;
    // A folder that cannot be opened gives an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
        found.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes results comparable.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<unsigned char> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}
