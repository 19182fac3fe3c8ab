#include "ofAtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// ---- State ----------------------------------------------------------------------------------

// Mixed into temporary names, so that threads saving beside one another rarely collide (a
// collision only costs another try: the name is taken with O_EXCL).
std::atomic<unsigned> nameCounter{0};

// ---- Helpers --------------------------------------------------------------------------------

// Follows path through symbolic links to what is finally named: an existing file of any kind, or
// a name where nothing stands yet (found false). False with errno on a failure (a loop, a folder
// that cannot be searched).
bool resolve(std::string& path, struct stat& status, bool& found) {
    // The kernel's own limit for a chain of links (ELOOP beyond it).
    for (int hops = 0; hops < 40; ++hops) {
        if (lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) return false;
            found = false;
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            found = true;
            return true;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) return false;
        target[length] = '\0';
        if (target[0] == '/') {
            path = target;
        } else {
            // A relative target is taken from the link's own folder.
            const size_t slash = path.rfind('/');
            path =
                (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
        }
    }
    errno = ELOOP;
    return false;
}

// Creates path.XXXXXX as an ordinary open would: mode 0666 less the umask (mkstemp's 0600 would
// have to be widened afterwards by a guess at the umask, which cannot be read without changing
// it for every thread).
int createTemporary(const std::string& path, std::string& temporary) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        unsigned long long seed = static_cast<unsigned long long>(now.tv_nsec) ^
                                  (static_cast<unsigned long long>(getpid()) << 32) ^
                                  (static_cast<unsigned long long>(nameCounter++) * 2654435761u);
        temporary = path + ".";
        for (int i = 0; i < 6; ++i) {
            temporary += letters[seed % 62];
            seed /= 62;
        }
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

// ---- File -----------------------------------------------------------------------------------

ofAtomicFile::~ofAtomicFile() { abandon(); }

bool ofAtomicFile::open(const std::string& path, std::string& error) {
    abandon();
    std::string destination = path;
    struct stat status {};
    bool found = false;
    if (!resolve(destination, status, found)) {
        error = std::strerror(errno);
        return false;
    }
    std::string temporary;
    int fd = -1;
    if (found && !S_ISREG(status.st_mode)) {
        fd = ::open(destination.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } else {
        fd = createTemporary(destination, temporary);
    }
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    file_ = fdopen(fd, "wb");
    if (!file_) {
        error = std::strerror(errno);
        ::close(fd);
        if (!temporary.empty()) unlink(temporary.c_str());
        return false;
    }
    path_ = destination;
    temporary_ = temporary;
    replacing_ = found && !temporary.empty();
    keptMode_ = status.st_mode & 0777;
    return true;
}

bool ofAtomicFile::commit(std::string& error) {
    if (!file_) {
        error = "no file open";
        return false;
    }
    bool ok = true;
    // A write that failed before the commit (a full device takes a buffer's worth at a time) has
    // left its buffer discarded, so the close below would not fail again: the error indicator
    // holds it. errno still says why unless the caller has made other calls since.
    const int writeErrno = errno;
    if (ferror(file_)) {
        error = writeErrno != 0 ? std::strerror(writeErrno) : "a write failed";
        ok = false;
    }
    if (ok && replacing_ && fchmod(fileno(file_), keptMode_) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    const int closed = fclose(file_);
    file_ = nullptr;
    if (closed != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (temporary_.empty()) return ok;  // written in place: nothing to rename or remove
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
