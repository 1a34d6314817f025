#pragma once
// Synchronous reading and writing of a local file.
//
//  READ    the file is read whole when opened (IOError when it is missing);
//  WRITE   starts empty; the file is replaced when the stream is closed;
//  UPDATE  the file's bytes (or nothing, when it is missing) at position 0;
//          the file is replaced when the stream is closed;
//  APPEND  writes go to the end of the file when the stream is closed.
//
// WRITE and UPDATE replace the file atomically on close (a temporary beside
// it, synced, then renamed), so a crash or a full disk can never leave a half
// written or empty file behind: the old contents stay until the new ones are
// complete. open(WRITE) still fails at once when the folder cannot be written.
// A failure on close is an IOError naming the path; nothing is silently lost.
#include <memory>
#include <string>

#include "rt/core/EventDispatcher.h"
#include "rt/files/ByteArray.h"
#include "rt/files/File.h"

namespace rt {

struct FileMode {
    static constexpr const char* READ = "read";
    static constexpr const char* WRITE = "write";
    static constexpr const char* APPEND = "append";
    static constexpr const char* UPDATE = "update";
};

class FileStream : public EventDispatcher {
public:
    FileStream() = default;
    ~FileStream() override;
    static std::shared_ptr<FileStream> make() { return std::make_shared<FileStream>(); }

    std::string className() const override { return "FileStream"; }
    bool isDynamic() const override { return false; }

    void open(const File& file, const std::string& fileMode);
    void close();
    bool isOpen() const { return mode_ != Mode::Closed; }

    uint32_t bytesAvailable() const;
    uint32_t position() const;
    void setPosition(uint32_t p);
    std::string endian() const { return buffer_.endian(); }
    void setEndian(std::string_view e) { buffer_.setEndian(e); }

    bool readBoolean();
    int32_t readByte();
    uint32_t readUnsignedByte();
    int32_t readShort();
    uint32_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    double readFloat();
    double readDouble();
    std::string readUTF();
    std::string readUTFBytes(uint32_t length);
    std::string readMultiByte(uint32_t length, std::string_view charSet);
    void readBytes(ByteArray& dest, uint32_t offset = 0, uint32_t length = 0);
    Value readObject();

    void writeBoolean(bool v);
    void writeByte(int32_t v);
    void writeShort(int32_t v);
    void writeInt(int32_t v);
    void writeUnsignedInt(uint32_t v);
    void writeFloat(double v);
    void writeDouble(double v);
    void writeUTF(std::string_view s);
    void writeUTFBytes(std::string_view s);
    void writeMultiByte(std::string_view s, std::string_view charSet);
    void writeBytes(const ByteArray& src, uint32_t offset = 0, uint32_t length = 0);
    void writeObject(const Value& v);

private:
    enum class Mode { Closed, Read, Write, Append, Update };
    void needRead() const;
    void needWrite();
    void flush();

    Mode mode_ = Mode::Closed;
    std::string path_;
    ByteArray buffer_;
    bool dirty_ = false;
};

using FileStreamPtr = std::shared_ptr<FileStream>;

}  // namespace rt
