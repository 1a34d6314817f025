/*
 * Implements the runtime's ByteArray over a ByteBuffer and a position. Reads go through need(),
 * which checks the bytes left before anything moves the position, and writes go through
 * reserveWrite and growFor, which grow the buffer and zero any gap between its old end and the
 * write. Text reads and writes use plain UTF-8 or a Charset conversion, objects go through Amf3,
 * and compression goes through Deflate with an inflate bound shared by the whole process.
 * getBuiltin, setBuiltin and hasBuiltin expose indices and the named properties to scripts.
 */
#include "rt/files/ByteArray.h"

#include <atomic>
#include <bit>
#include <cstring>

#include "rt/files/Amf3.h"
#include "rt/files/Charset.h"
#include "rt/files/Deflate.h"

namespace rt {

namespace {

// The default inflate bound for every ByteArray, 64 << 20 = 67108864 bytes. It is atomic, so a
// setter on one thread and an inflate on another never race.
std::atomic<size_t> gMaxInflated{64u << 20};

[[noreturn]] void throwEof() { throw EOFError("Error #2030: End of file was encountered.", 2030); }

template <class T>
T byteSwap(T v) {
    uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
    std::memcpy(&v, b, sizeof(T));
    return v;
}

// The name is lowercased first, so "UTF-8" matches, and an empty name also counts as UTF-8.
bool isUtf8(std::string_view charSet) {
    std::string c = asciiLower(charSet);
    return c.empty() || c == "utf-8" || c == "utf8" || c == "unicode-1-1-utf-8" || c == "unicode-2-0-utf-8" ||
           c == "x-unicode20utf8";
}

// Text up to the first NUL, with a leading byte-order mark dropped: how the
// runtime reads UTF-8 out of a buffer.
std::string utf8Text(const uint8_t* p, size_t n) {
    if (n == 0) return {};  // an empty buffer may have no storage at all
    // The mark is dropped only when all three of its bytes are there; a shorter buffer is kept as
    // it is.
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) p += 3, n -= 3;
    const void* nul = std::memchr(p, 0, n);
    if (nul) n = static_cast<const uint8_t*>(nul) - p;
    return std::string(reinterpret_cast<const char*>(p), n);
}

}  // namespace

std::shared_ptr<ByteArray> ByteArray::fromString(std::string_view bytes) {
    return make(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Reads the whole buffer from index 0 and ignores the position.
std::string ByteArray::toString() const { return utf8Text(data_.data(), data_.size()); }

void ByteArray::setEndian(std::string_view e) {
    // The names are compared exactly and case-sensitively, so "BIGENDIAN" throws.
    if (e == Endian::BIG) little_ = false;
    else if (e == Endian::LITTLE) little_ = true;
    else throw ArgumentError("Error #2008: Parameter type must be one of the accepted values.", 2008);
}

void ByteArray::setLength(uint32_t n) {
    // Unlike growFor, this zero-fills: growing from 4 to 8 bytes gives four zero bytes. A position
    // of 10 on an 8-byte array clamps to 8.
    data_.resize(n, 0);  // a longer array reads as zeros past its old end
    if (pos_ > n) pos_ = n;
}

void ByteArray::clear() {
    data_.clear();
    // Releases the storage as well as the size, so a large array cleared by a script gives its
    // memory back.
    data_.shrink_to_fit();
    pos_ = 0;
}

void ByteArray::setAt(size_t i, uint8_t b) {
    if (i >= data_.size()) data_.resize(i + 1, 0);
    data_[i] = b;
}

void ByteArray::need(size_t n) const {
    // The first test keeps size - pos from wrapping: with the position set past the end, any read,
    // even of 0 bytes, throws instead of reading out of bounds.
    if (pos_ > data_.size() || data_.size() - pos_ < n) throwEof();
}

void ByteArray::growFor(ByteBuffer& bytes, size_t from, size_t size) {
    if (size <= bytes.size()) return;
    const size_t end = bytes.size();
    bytes.resize(size);
    // Only the gap [old end, from) is zeroed, because the caller writes [from, size) itself. For a
    // 4-byte array written at position 10 for 1 byte, the buffer grows to 11, bytes 4..9 become 0
    // and byte 10 is left for the writer.
    if (from > end) std::memset(bytes.data() + end, 0, from - end);
}

uint8_t* ByteArray::reserveWrite(size_t n) {
    // The growth may reallocate data_, so the pointer is taken only after it.
    growFor(data_, pos_, pos_ + n);
    uint8_t* p = data_.data() + pos_;
    pos_ += n;
    return p;
}

template <class T>
T ByteArray::readScalar() {
    need(sizeof(T));
    T v;
    // memcpy reads from any byte offset without an alignment requirement. The bytes are swapped
    // only when the array's order differs from the host's: writeInt(1) in big-endian on a
    // little-endian host stores 00 00 00 01.
    std::memcpy(&v, data_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    const bool hostLittle = std::endian::native == std::endian::little;
    return hostLittle == little_ ? v : byteSwap(v);
}

template <class T>
void ByteArray::writeScalar(T v) {
    const bool hostLittle = std::endian::native == std::endian::little;
    if (hostLittle != little_) v = byteSwap(v);
    std::memcpy(reserveWrite(sizeof(T)), &v, sizeof(T));
}

bool ByteArray::readBoolean() { return readScalar<uint8_t>() != 0; }
int32_t ByteArray::readByte() { return readScalar<int8_t>(); }
uint32_t ByteArray::readUnsignedByte() { return readScalar<uint8_t>(); }
int32_t ByteArray::readShort() { return readScalar<int16_t>(); }
uint32_t ByteArray::readUnsignedShort() { return readScalar<uint16_t>(); }
int32_t ByteArray::readInt() { return readScalar<int32_t>(); }
uint32_t ByteArray::readUnsignedInt() { return readScalar<uint32_t>(); }
double ByteArray::readFloat() { return readScalar<float>(); }
double ByteArray::readDouble() { return readScalar<double>(); }

std::string ByteArray::readUTF() {
    const size_t start = pos_;
    // The 16-bit length is read in the array's byte order and advances the position, so the
    // position is put back before the EOF when the text itself is short.
    const uint32_t n = readUnsignedShort();
    if (bytesAvailable() < n) {
        pos_ = start;
        throwEof();
    }
    return readUTFBytes(n);
}

std::string ByteArray::readUTFBytes(uint32_t n) {
    need(n);
    std::string s = utf8Text(data_.data() + pos_, n);
    pos_ += n;
    return s;
}

std::string ByteArray::readMultiByte(uint32_t n, std::string_view charSet) {
    need(n);
    // need() has already checked the bytes, so a short read throws before either branch moves the
    // position.
    if (isUtf8(charSet)) return readUTFBytes(n);
    std::string raw(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    std::string text = charset::toUtf8(raw, charSet);
    const size_t nul = text.find('\0');
    // The cut at NUL comes after the conversion, so a multi-byte charset's zero bytes inside a
    // character do not end the text early.
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

void ByteArray::readBytes(ByteArray& dest, uint32_t offset, uint32_t length) {
    // A length of 0 means everything from the position to the end; on an exhausted array that is 0
    // bytes and nothing is copied.
    if (length == 0) length = bytesAvailable();
    need(length);
    if (&dest == this) {
        // Reading into itself goes through a copy, because growFor may reallocate data_ under the
        // source pointer and the two ranges may overlap.
        const ByteBuffer copy(data_.begin() + pos_, data_.begin() + pos_ + length);
        pos_ += length;
        growFor(data_, offset, offset + copy.size());
        if (!copy.empty()) std::memcpy(data_.data() + offset, copy.data(), copy.size());
        return;
    }
    // The offset is widened before adding, so offset + length cannot wrap in 32 bits.
    growFor(dest.data_, offset, static_cast<size_t>(offset) + length);
    if (length) std::memcpy(dest.data_.data() + offset, data_.data() + pos_, length);
    pos_ += length;
}

Value ByteArray::readObject() {
    const size_t start = pos_;
    try {
        // amf3::read advances a local copy, so the position moves only once a whole value has been
        // read.
        size_t p = pos_;
        Value v = amf3::read(data_.data(), data_.size(), p);
        pos_ = p;
        return v;
    } catch (...) {
        pos_ = start;
        throw;
    }
}

void ByteArray::writeBoolean(bool v) { writeScalar<uint8_t>(v ? 1 : 0); }
// Only the low 8 or 16 bits are kept: writeByte(-1) stores 255 and writeShort(70000) stores 4464.
void ByteArray::writeByte(int32_t v) { writeScalar<uint8_t>(static_cast<uint8_t>(v)); }
void ByteArray::writeShort(int32_t v) { writeScalar<uint16_t>(static_cast<uint16_t>(v)); }
void ByteArray::writeInt(int32_t v) { writeScalar<int32_t>(v); }
void ByteArray::writeUnsignedInt(uint32_t v) { writeScalar<uint32_t>(v); }
void ByteArray::writeFloat(double v) { writeScalar<float>(static_cast<float>(v)); }
void ByteArray::writeDouble(double v) { writeScalar<double>(v); }

void ByteArray::writeUTF(std::string_view s) {
    // The length prefix is 16 bits. It is written through writeShort, so it follows the array's
    // byte order like readUTF expects.
    if (s.size() > 65535) throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    writeShort(static_cast<int32_t>(s.size()));
    writeRaw(s.data(), s.size());
}

void ByteArray::writeUTFBytes(std::string_view s) { writeRaw(s.data(), s.size()); }

void ByteArray::writeMultiByte(std::string_view s, std::string_view charSet) {
    if (isUtf8(charSet)) return writeUTFBytes(s);
    const std::string out = charset::fromUtf8(s, charSet);
    writeRaw(out.data(), out.size());
}

void ByteArray::writeBytes(const ByteArray& src, uint32_t offset, uint32_t length) {
    // The offset may equal src's length, which gives 0 bytes available; only an offset past the
    // end throws.
    if (offset > src.data_.size()) throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    const size_t avail = src.data_.size() - offset;
    if (length == 0) length = static_cast<uint32_t>(avail);
    if (length > avail) throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
    if (&src == this) {
        // Copied first for the same reason as in readBytes: reserveWrite may reallocate the buffer
        // the source points into.
        const ByteBuffer copy(data_.begin() + offset, data_.begin() + offset + length);
        writeRaw(copy.data(), copy.size());
    } else {
        writeRaw(src.data_.data() + offset, length);
    }
}

void ByteArray::writeRaw(const void* p, size_t n) {
    if (n) std::memcpy(reserveWrite(n), p, n);
}

void ByteArray::writeObject(const Value& v) {
    std::vector<uint8_t> out;
    amf3::write(v, out);
    writeRaw(out.data(), out.size());
}

namespace {
deflate::Format formatOf(std::string_view algorithm) {
    if (algorithm == CompressionAlgorithm::ZLIB) return deflate::Format::Zlib;
    if (algorithm == CompressionAlgorithm::DEFLATE) return deflate::Format::Raw;
    throw ArgumentError("Error #2008: Parameter algorithm must be one of the accepted values.", 2008);
}
}  // namespace

void ByteArray::compress(std::string_view algorithm) {
    const auto format = formatOf(algorithm);
    const std::vector<uint8_t> packed = deflate::compress(data_.data(), data_.size(), format);
    data_.assign(packed.begin(), packed.end());
    // The position is set to the end of the packed bytes, so a following write appends after them.
    pos_ = data_.size();
}

void ByteArray::uncompress(std::string_view algorithm) { uncompress(algorithm, defaultMaxInflatedSize()); }

void ByteArray::uncompress(std::string_view algorithm, size_t maxInflatedSize) {
    const auto format = formatOf(algorithm);
    // On failure the buffer keeps its bytes and position: nothing is lost.
    // The inflated stream becomes the storage as it is.
    data_ = deflate::inflate(data_.data(), data_.size(), format, maxInflatedSize);
    // Runs only once inflate has returned; if it throws, the assignment never happens.
    pos_ = 0;
}

size_t ByteArray::defaultMaxInflatedSize() { return gMaxInflated.load(); }
void ByteArray::setDefaultMaxInflatedSize(size_t n) { gMaxInflated.store(n); }

bool ByteArray::getBuiltin(std::string_view name, Value& out) const {
    uint32_t i;
    if (isIndexName(name, &i)) {
        // An index past the end reads as an empty Value and hasBuiltin answers false for it, but
        // setting it grows the array through setAt, keeping the low 8 bits (300 is stored as 44).
        out = i < data_.size() ? Value(static_cast<int>(data_[i])) : Value();
        return true;
    }
    if (name == "length") out = Value(length());
    else if (name == "position") out = Value(position());
    else if (name == "bytesAvailable") out = Value(bytesAvailable());
    else if (name == "endian") out = Value(endian());
    else if (name == "objectEncoding") out = Value(3);
    else return false;
    return true;
}

bool ByteArray::setBuiltin(std::string_view name, const Value& v) {
    uint32_t i;
    if (isIndexName(name, &i)) setAt(i, static_cast<uint8_t>(v.toInt32()));
    else if (name == "length") setLength(v.toUint32());
    else if (name == "position") setPosition(v.toUint32());
    else if (name == "endian") setEndian(v.toString());
    else if (name == "objectEncoding") {
        // The encoding is fixed at 3; setting 3 is accepted and does nothing, and any other value
        // throws.
        if (v.toUint32() != 3) throw ArgumentError("Only AMF 3 object encoding is supported.", 2008);
    } else return false;
    return true;
}

bool ByteArray::hasBuiltin(std::string_view name) const {
    uint32_t i;
    if (isIndexName(name, &i)) return i < data_.size();
    return name == "length" || name == "position" || name == "bytesAvailable" || name == "endian" ||
           name == "objectEncoding";
}

}  // namespace rt
