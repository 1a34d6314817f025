/*
 * Streams a file through an in-memory buffer. Opening for READ or UPDATE loads the whole file;
 * reads and writes then work on that buffer. flush writes it back only when something changed:
 * APPEND adds the bytes to the file's end, and the other modes replace the file atomically. Every
 * read checks that the stream is open and readable, and every write checks that it is writable and
 * marks it dirty. Both close and the destructor flush.
 */
#include "rt/files/FileStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>

#include "rt/core/Trace.h"
#include "rt/files/AtomicFile.h"

namespace rt {

namespace {

[[noreturn]] void notOpen() { throw IOError("Error #2029: This FileStream object does not have a stream opened.", 2029); }

// Writes the whole span, retrying after EINTR and continuing after short writes, then fsyncs
// before closing. O_APPEND places every write at the file's current end.
void appendToFile(const std::string& path, std::span<const uint8_t> bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw IOError("Error #2038: File I/O Error: cannot open \"" + path + "\": " + std::strerror(errno), 2038);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw IOError("Error #2038: File I/O Error: cannot write \"" + path + "\": " + std::strerror(err), 2038);
        }
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileStream::~FileStream() {
    if (mode_ == Mode::Closed) return;
    // Dropped without close: keep what was written, as the runtime would.
    try {
        flush();
    } catch (const std::exception& e) {
        logError(std::string("FileStream dropped without close could not be saved: ") + e.what());
    }
}

void FileStream::open(const File& file, const std::string& fileMode) {
    // Reopening first closes, and so flushes, the file opened before.
    if (mode_ != Mode::Closed) close();
    const std::string& path = file.nativePath();
    if (path.empty()) throw ArgumentError("Error #2004: FileStream.open needs a file with a path", 2004);
    buffer_.clear();
    dirty_ = false;
    if (fileMode == FileMode::READ || fileMode == FileMode::UPDATE) {
        if (file.isDirectory()) throw IOError("Error #3003: \"" + path + "\" is a folder", 3003);
        if (file.exists()) {
            // The file's bytes, read straight into the stream's storage.
            buffer_.mutableBytes() = readWholeFile(path);
        } else if (fileMode == FileMode::READ) {
            throw IOError("Error #3003: File or directory does not exist: \"" + path + "\"", 3003);
        }
        buffer_.setPosition(0);
        mode_ = fileMode == FileMode::READ ? Mode::Read : Mode::Update;
        // UPDATE on a missing file starts empty and marked dirty, so closing creates the file even
        // if nothing was written.
        if (mode_ == Mode::Update) dirty_ = !file.exists();  // UPDATE creates a missing file
    } else if (fileMode == FileMode::WRITE || fileMode == FileMode::APPEND) {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        if (file.isDirectory()) throw IOError("Error #3003: \"" + path + "\" is a folder", 3003);
        // Writability is checked on the folder because the file may not exist yet. An empty parent
        // means the working folder.
        if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
            throw IOError("Error #3001: File or directory access denied: cannot write in \"" + folder + "\": " + std::strerror(errno), 3001);
        // WRITE starts from an empty buffer, so flush replaces the file with only what was
        // written. APPEND's buffer holds only the new bytes, which appendToFile adds at the end.
        mode_ = fileMode == FileMode::WRITE ? Mode::Write : Mode::Append;
        dirty_ = true;  // opening for writing creates or empties the file
    } else {
        throw ArgumentError("Error #2008: Parameter fileMode must be one of the accepted values.", 2008);
    }
    // Reached only when every check passed. Any throw above leaves mode_ Closed, so a failed open
    // leaves no usable stream.
    path_ = path;
}

void FileStream::flush() {
    // dirty_ is cleared only after a successful write, so a failed flush can be tried again.
    if (!dirty_) return;
    if (mode_ == Mode::Append) appendToFile(path_, buffer_.bytes());
    else replaceFileAtomically(path_, buffer_.bytes());
    dirty_ = false;
}

void FileStream::close() {
    if (mode_ == Mode::Closed) return;
    // If flushing throws, the stream is still closed and emptied before the error goes on, so the
    // destructor will not try to save it again.
    try {
        flush();
    } catch (...) {
        mode_ = Mode::Closed;
        buffer_.clear();
        throw;
    }
    mode_ = Mode::Closed;
    buffer_.clear();
}

void FileStream::needRead() const {
    if (mode_ == Mode::Closed) notOpen();
    // Write and Append streams never loaded the file's contents, so there is nothing to read.
    if (mode_ == Mode::Write || mode_ == Mode::Append)
        throw IOError("Error #2029: This FileStream object was opened for writing only.", 2029);
}

void FileStream::needWrite() {
    if (mode_ == Mode::Closed) notOpen();
    if (mode_ == Mode::Read) throw IOError("Error #2029: This FileStream object was opened for reading only.", 2029);
    // dirty_ is set before the buffer write, so the buffer is saved at the next flush.
    dirty_ = true;
}

// A closed stream reports nothing available, whatever the buffer holds.
uint32_t FileStream::bytesAvailable() const { return mode_ == Mode::Closed ? 0 : buffer_.bytesAvailable(); }
uint32_t FileStream::position() const { return buffer_.position(); }
void FileStream::setPosition(uint32_t p) {
    // Seeks are ignored in Append mode because its bytes always go to the file's end.
    if (mode_ == Mode::Append) return;  // appending always writes at the end
    buffer_.setPosition(p);
}

// Each reader uses the comma operator: needRead throws first if the mode forbids reading, and the
// buffer's own read then gives the result.
bool FileStream::readBoolean() { return needRead(), buffer_.readBoolean(); }
int32_t FileStream::readByte() { return needRead(), buffer_.readByte(); }
uint32_t FileStream::readUnsignedByte() { return needRead(), buffer_.readUnsignedByte(); }
int32_t FileStream::readShort() { return needRead(), buffer_.readShort(); }
uint32_t FileStream::readUnsignedShort() { return needRead(), buffer_.readUnsignedShort(); }
int32_t FileStream::readInt() { return needRead(), buffer_.readInt(); }
uint32_t FileStream::readUnsignedInt() { return needRead(), buffer_.readUnsignedInt(); }
double FileStream::readFloat() { return needRead(), buffer_.readFloat(); }
double FileStream::readDouble() { return needRead(), buffer_.readDouble(); }
std::string FileStream::readUTF() { return needRead(), buffer_.readUTF(); }
std::string FileStream::readUTFBytes(uint32_t n) { return needRead(), buffer_.readUTFBytes(n); }
std::string FileStream::readMultiByte(uint32_t n, std::string_view cs) { return needRead(), buffer_.readMultiByte(n, cs); }
void FileStream::readBytes(ByteArray& dest, uint32_t offset, uint32_t length) {
    needRead();
    buffer_.readBytes(dest, offset, length);
}
Value FileStream::readObject() { return needRead(), buffer_.readObject(); }

// Writers follow the same pattern: needWrite checks the mode and marks the stream dirty, then the
// buffer does the writing.
void FileStream::writeBoolean(bool v) { needWrite(), buffer_.writeBoolean(v); }
void FileStream::writeByte(int32_t v) { needWrite(), buffer_.writeByte(v); }
void FileStream::writeShort(int32_t v) { needWrite(), buffer_.writeShort(v); }
void FileStream::writeInt(int32_t v) { needWrite(), buffer_.writeInt(v); }
void FileStream::writeUnsignedInt(uint32_t v) { needWrite(), buffer_.writeUnsignedInt(v); }
void FileStream::writeFloat(double v) { needWrite(), buffer_.writeFloat(v); }
void FileStream::writeDouble(double v) { needWrite(), buffer_.writeDouble(v); }
void FileStream::writeUTF(std::string_view s) { needWrite(), buffer_.writeUTF(s); }
void FileStream::writeUTFBytes(std::string_view s) { needWrite(), buffer_.writeUTFBytes(s); }
void FileStream::writeMultiByte(std::string_view s, std::string_view cs) { needWrite(), buffer_.writeMultiByte(s, cs); }
void FileStream::writeBytes(const ByteArray& src, uint32_t offset, uint32_t length) {
    needWrite();
    buffer_.writeBytes(src, offset, length);
}
void FileStream::writeObject(const Value& v) { needWrite(), buffer_.writeObject(v); }

}  // namespace rt
