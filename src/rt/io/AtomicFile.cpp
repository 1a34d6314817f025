/*
 * Replaces a file by writing a uniquely named temporary beside it, syncing and closing it,
 * renaming it over the target and syncing the folder; it also reads a whole file into memory. Each
 * failure before the rename removes the temporary and throws an IOError with code 2038 and the
 * system's reason, leaving the target as it was. A hook set through detail is called at each named
 * step and may throw to stand for a fault at that point.
 */
#include "rt/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "rt/core/Errors.h"

namespace rt {

namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int err) {
    throw IOError("Error #2038: File I/O Error: " + what + " \"" + path + "\": " + std::strerror(err), 2038);
}

// "a.lib" gives ".", "/a.lib" gives "/", "x/y/a.lib" gives "x/y".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::function<void(const char*)> gFaultHook;

void step(const char* name) {
    if (gFaultHook) gFaultHook(name);
}

}  // namespace

namespace detail {
void setAtomicReplaceFaultHook(std::function<void(const char* step)> hook) { gFaultHook = std::move(hook); }
}  // namespace detail

void replaceFileAtomically(const std::string& path, const uint8_t* data, size_t size) {
    static std::atomic<unsigned> counter{0};
    // The process id and a per-process counter keep concurrent writers' temporaries apart, e.g.
    // "save.dat.tmp-4321-0".
    const std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot create", tmp, errno);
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
    // A write may take fewer bytes than asked, so it loops until all are written; an interrupted
    // write is retried.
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
    // The data is synced before the rename, so the new name never points at bytes not yet on disk.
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
        // The descriptor is already closed here, so only the temporary is removed.
        step("synced");
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    // On one filesystem the rename swaps the target in one step: a reader sees the old file or the
    // new one whole.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        fail("cannot replace", path, err);
    }
    step("renamed");
    // Make the rename itself durable.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is passed over without error, since the file is already
    // replaced.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::vector<uint8_t> readWholeFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("cannot open", path, errno);
    struct stat st {};
    // When fstat fails, st stays zeroed: the folder check and the reserve are skipped and reading
    // goes on.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        fail("cannot read", path, EISDIR);
    }
    std::vector<uint8_t> out;
    // The size is only a hint; reading stops when read returns 0, so a file that changes meanwhile
    // is read as it stands.
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    uint8_t buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            fail("cannot read", path, err);
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

}  // namespace rt
