#include "ofFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

// No state: each call asks the file system afresh.

bool ofCheckFile(const std::string& path, long long& size, std::string& error) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "is a directory";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "is not a regular file";
        return false;
    }
    if (status.st_size == 0) {
        error = "the file is empty";
        return false;
    }
    // Tried here rather than left to the reader, so that a font (which FreeType opens) is refused
    // with the same reason as an image. An open, not access(): that would ask for the real user,
    // not the one the file system checks.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    close(descriptor);
    size = static_cast<long long>(status.st_size);
    return true;
}

bool ofReadWholeFile(const std::string& path, long long maxBytes, const char* tooLarge,
                     std::unique_ptr<unsigned char[]>& bytes, size_t& size, std::string& error) {
    long long length = 0;
    if (!ofCheckFile(path, length, error)) return false;
    if (length > maxBytes) {
        error = std::string("the file is larger than ") + tooLarge;
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const size_t n = static_cast<size_t>(length);
    std::unique_ptr<unsigned char[]> read(new unsigned char[n]);
    if (std::fread(read.get(), 1, n, file.get()) != n) {
        error = "read failed";
        return false;
    }
    bytes = std::move(read);
    size = n;
    return true;
}
