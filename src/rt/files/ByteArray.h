#pragma once
// A growable byte buffer with a read/write position and a byte order: the
// runtime's ByteArray. Reads past the end throw EOFError and leave the position
// where it was; writes at or past the end grow the buffer (a gap is zero-filled).
//
// The bytes are a ByteBuffer: growing it leaves the new bytes unset, so what
// fills the array whole (a file read, an inflate, readBytes into it) writes
// each byte once. Every path that grows it over a gap the write does not
// cover (a longer length, a write or a read placed past the end) zeroes that
// gap itself.
//
// It also carries the runtime's object serialisation (AMF 3, see Amf3.h) and
// zlib / raw-deflate compression. Decompression is bounded: inflating to more
// than the limit (maxInflatedSize, per call or by default) is an IOError, so a
// small damaged or hostile buffer can never balloon into gigabytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rt/core/Value.h"
#include "rt/files/ByteBuffer.h"

namespace rt {

// The byte-order names (the C library already defines BIG_ENDIAN and
// LITTLE_ENDIAN as macros, hence the short names).
struct Endian {
    static constexpr const char* BIG = "bigEndian";
    static constexpr const char* LITTLE = "littleEndian";
};

struct CompressionAlgorithm {
    static constexpr const char* ZLIB = "zlib";
    static constexpr const char* DEFLATE = "deflate";
};

class ByteArray : public ScriptObject {
public:
    ByteArray() = default;
    // Takes the buffer as its storage.
    explicit ByteArray(ByteBuffer bytes) : data_(std::move(bytes)) {}
    // A copy of the bytes (a plain vector's storage cannot be taken over).
    explicit ByteArray(std::span<const uint8_t> bytes) : data_(bytes.begin(), bytes.end()) {}
    static std::shared_ptr<ByteArray> make() { return std::make_shared<ByteArray>(); }
    static std::shared_ptr<ByteArray> make(ByteBuffer bytes) { return std::make_shared<ByteArray>(std::move(bytes)); }
    static std::shared_ptr<ByteArray> make(std::span<const uint8_t> bytes) { return std::make_shared<ByteArray>(bytes); }
    static std::shared_ptr<ByteArray> fromString(std::string_view bytes);

    std::string className() const override { return "ByteArray"; }
    bool isDynamic() const override { return false; }
    std::string toString() const override;  // the bytes as UTF-8 text (BOM skipped)

    // ---- state
    std::string endian() const { return little_ ? Endian::LITTLE : Endian::BIG; }
    void setEndian(std::string_view e);  // ArgumentError for anything but the two names
    bool isLittleEndian() const { return little_; }
    uint32_t position() const { return static_cast<uint32_t>(pos_); }
    void setPosition(uint32_t p) { pos_ = p; }
    uint32_t length() const { return static_cast<uint32_t>(data_.size()); }
    void setLength(uint32_t n);  // truncates or zero-extends; position clamps to the new end
    uint32_t bytesAvailable() const { return pos_ < data_.size() ? static_cast<uint32_t>(data_.size() - pos_) : 0; }
    void clear();  // empty, position 0
    uint32_t objectEncoding() const { return 3; }

    // Raw access for the runtime's own code (no position change).
    const ByteBuffer& bytes() const { return data_; }
    // Who grows these writes every new byte (they are not zeroed).
    ByteBuffer& mutableBytes() { return data_; }
    uint8_t at(size_t i) const { return i < data_.size() ? data_[i] : 0; }
    void setAt(size_t i, uint8_t b);

    // ---- reads (advance the position; EOFError when too few bytes remain)
    bool readBoolean();
    int32_t readByte();
    uint32_t readUnsignedByte();
    int32_t readShort();
    uint32_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    double readFloat();
    double readDouble();
    std::string readUTF();                   // 16-bit length, then UTF-8
    std::string readUTFBytes(uint32_t n);    // n bytes of UTF-8 (a leading BOM skipped, cut at NUL)
    std::string readMultiByte(uint32_t n, std::string_view charSet);
    // Copies `length` bytes (0: all available) into dest at `offset`.
    void readBytes(ByteArray& dest, uint32_t offset = 0, uint32_t length = 0);
    // One AMF 3 value; on damaged data a clear error, the position unchanged.
    Value readObject();

    // ---- writes (at the position, growing the buffer)
    void writeBoolean(bool v);
    void writeByte(int32_t v);
    void writeShort(int32_t v);
    void writeInt(int32_t v);
    void writeUnsignedInt(uint32_t v);
    void writeFloat(double v);
    void writeDouble(double v);
    void writeUTF(std::string_view s);  // RangeError when longer than 65535 bytes
    void writeUTFBytes(std::string_view s);
    void writeMultiByte(std::string_view s, std::string_view charSet);
    // Writes `length` bytes (0: to the end) of src starting at `offset`.
    void writeBytes(const ByteArray& src, uint32_t offset = 0, uint32_t length = 0);
    void writeRaw(const void* p, size_t n);
    void writeObject(const Value& v);

    // ---- compression (the whole buffer; position moves to the end for
    // compress/deflate, to 0 for uncompress/inflate, like the runtime does)
    void compress(std::string_view algorithm = CompressionAlgorithm::ZLIB);
    void uncompress(std::string_view algorithm = CompressionAlgorithm::ZLIB);
    void uncompress(std::string_view algorithm, size_t maxInflatedSize);
    void deflate() { compress(CompressionAlgorithm::DEFLATE); }
    void inflate() { uncompress(CompressionAlgorithm::DEFLATE); }

    // Default bound of every inflate (64 MiB unless changed).
    static size_t defaultMaxInflatedSize();
    static void setDefaultMaxInflatedSize(size_t n);

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    void need(size_t n) const;
    uint8_t* reserveWrite(size_t n);
    // Grows `bytes` to `size` for a write that covers [from, size): the gap
    // between the old end and `from` reads as zeros.
    static void growFor(ByteBuffer& bytes, size_t from, size_t size);
    template <class T>
    T readScalar();
    template <class T>
    void writeScalar(T v);

    ByteBuffer data_;
    size_t pos_ = 0;
    bool little_ = false;
};

using ByteArrayPtr = std::shared_ptr<ByteArray>;

}  // namespace rt
