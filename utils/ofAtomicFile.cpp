#include "ofAtomicFile.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

ofAtomicFile::~ofAtomicFile() { abandon(); }

bool ofAtomicFile::open(const std::string& path, std::string& error) {
    abandon();
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        error = std::strerror(errno);
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    path_ = path;
    temporary_ = temporary;
    return true;
}

bool ofAtomicFile::commit(std::string& error) {
    if (!file_) {
        error = "no file open";
        return false;
    }
    // mkstemp creates the file private to its owner; a saved file is an ordinary one.
    bool ok = fchmod(fileno(file_), 0644) == 0;
    if (!ok) error = std::strerror(errno);
    const int closed = fclose(file_);
    file_ = nullptr;
    if (closed != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok && rename(temporary_.c_str(), path_.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) unlink(temporary_.c_str());
    temporary_.clear();
    return ok;
}

void ofAtomicFile::abandon() {
    if (file_) {
        fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}
