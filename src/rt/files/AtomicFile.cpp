#include "rt/files/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "rt/core/Errors.h"

namespace rt {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int err) {
    throw IOError("Error #2038: File I/O Error: " + what + " \"" + path + "\": " + std::strerror(err), 2038);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

constexpr const char* kTemporaryMark = ".tmp-";

// "<name>.tmp-PID-N", exactly as replaceFileAtomically names its temporaries;
// an empty name stands for any target.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
    const size_t mark = name.empty() ? entry.rfind(kTemporaryMark) : name.size();
    if (mark == std::string::npos || mark == 0) return false;
    if (!name.empty() && (entry.compare(0, name.size(), name) != 0 || entry.compare(mark, 5, kTemporaryMark) != 0))
        return false;
    const std::string rest = entry.substr(mark + 5);
    const size_t dash = rest.find('-');
    return dash != std::string::npos && allDigits(rest.substr(0, dash)) && allDigits(rest.substr(dash + 1));
}

bool sameFile(int fd, const std::string& path) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A new temporary beside path, created and locked. A cleaner may remove a
// freshly created file in the instant before the lock is taken; the writer
// then finds its name no longer leads to its file and starts over.
int createLockedTemporary(const std::string& path, unsigned mode, std::string& tmp) {
    static std::atomic<unsigned> counter{0};
    for (;;) {
        tmp = path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // Made new, so that it has `mode` from its first instant; a name an
        // earlier process of the same id left behind is passed over.
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) fail("cannot create", tmp, errno);
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            fail("cannot lock", tmp, err);
        }
        if (sameFile(fd, tmp)) return fd;
        ::close(fd);
    }
}

// Set by a test's thread, called on whichever thread writes.
std::mutex gFaultHookMutex;
std::function<void(const char*)> gFaultHook;

void step(const char* name) {
    std::function<void(const char*)> hook;
    {
        std::lock_guard<std::mutex> lock(gFaultHookMutex);
        hook = gFaultHook;
    }
    if (hook) hook(name);
}

// Clears the temporaries in `folder` that belong to `name` (any target when
// empty) and that no live writer holds locked.
std::vector<std::string> removeAbandoned(const std::string& folder, const std::string& name) {
    std::vector<std::string> removed;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return removed;
    std::vector<std::string> candidates;
    while (const dirent* e = ::readdir(dir)) {
        if (isTemporaryOf(e->d_name, name)) candidates.emplace_back(e->d_name);
    }
    ::closedir(dir);
    for (const auto& entry : candidates) {
        const std::string full = folder + "/" + entry;
        int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // Held by a live writer: not ours to touch.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        // Unlinked while we held it locked, the writer sees its name gone
        // once it gets the lock and starts over with a new one.
        if (sameFile(fd, full) && ::unlink(full.c_str()) == 0) removed.push_back(entry);
        ::close(fd);
    }
    return removed;
}

}  // namespace

namespace detail {
void setAtomicReplaceFaultHook(std::function<void(const char* step)> hook) {
    std::lock_guard<std::mutex> lock(gFaultHookMutex);
    gFaultHook = std::move(hook);
}
}  // namespace detail

void replaceFileAtomically(const std::string& path, const uint8_t* data, size_t size, unsigned mode) {
    std::string tmp;
    int fd = createLockedTemporary(path, mode, tmp);
    // The lock belongs to the open file, not to this descriptor: a duplicate
    // keeps it held after fd is closed (to see close's own error) and until
    // the temporary's name is gone by the rename or the removal.
    struct HeldLock {
        int fd;
        ~HeldLock() {
            if (fd >= 0) ::close(fd);
        }
    } held{::dup(fd)};
    if (held.fd < 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        fail("cannot lock", tmp, err);
    }
    // Anything thrown before the rename leaves the target as it was.
    auto abandon = [&] {
        ::close(fd);
        ::unlink(tmp.c_str());
    };
    try {
        step("created");
    } catch (...) {
        abandon();
        throw;
    }
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            fail("cannot write", tmp, err);
        }
        done += static_cast<size_t>(n);
    }
    try {
        step("written");
    } catch (...) {
        abandon();
        throw;
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        fail("cannot sync", tmp, err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        fail("cannot close", tmp, err);
    }
    try {
        step("synced");
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        fail("cannot replace", path, err);
    }
    step("renamed");
    // Make the rename itself durable.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::vector<std::string> removeAbandonedTemporaries(const std::string& path) {
    return removeAbandoned(folderOf(path), fileNameOf(path));
}

std::vector<std::string> removeAbandonedTemporariesIn(const std::string& folder) { return removeAbandoned(folder, ""); }

ByteBuffer readWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot open", path, errno);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        fail("cannot read", path, EISDIR);
    }
    // Read straight into the result: a copy through a small buffer cost as
    // much again as the read for the start's large art files. Past the size
    // known at the start (unknown, or the file grew) a block at a time. The
    // buffer is not zeroed first: the read writes it, and what it does not
    // write is cut off at the end.
    ByteBuffer out(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0);
    size_t filled = 0;
    uint8_t more[16384];
    while (true) {
        const bool inPlace = filled < out.size();
        ssize_t n = inPlace ? ::read(fd, out.data() + filled, out.size() - filled) : ::read(fd, more, sizeof more);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            fail("cannot read", path, err);
        }
        if (n == 0) break;
        if (!inPlace) out.insert(out.end(), more, more + n);
        filled += static_cast<size_t>(n);
    }
    out.resize(filled);
    ::close(fd);
    return out;
}

}  // namespace rt
