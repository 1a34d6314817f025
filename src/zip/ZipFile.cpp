#include "zip/ZipFile.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "rt/core/Errors.h"
#include "rt/io/Charset.h"
#include "rt/io/Deflate.h"
#include "rt/system/Loop.h"
#include "zip/ChecksumUtil.h"
#include "zip/EntryInflate.h"

namespace zip {

namespace {

bool isUtf8Name(std::string_view charset) {
    const std::string c = rt::asciiLower(charset);
    return c == "utf-8" || c == "utf8";
}

std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", v);
    return buf;
}

// Little-endian writing into a byte vector.
struct LeWriter {
    std::vector<uint8_t>& out;
    void u16(uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void bytes(std::span<const uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); }
    void text(std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }
};

double nowMs() { return rt::Loop::instance().clock().wallTime(); }

}  // namespace

double dosToMs(uint16_t time, uint16_t date) {
    std::tm tm{};
    tm.tm_sec = 2 * (time & 0x1f);
    tm.tm_min = (time >> 5) & 0x3f;
    tm.tm_hour = (time >> 11) & 0x1f;
    tm.tm_mday = date & 0x1f;
    tm.tm_mon = ((date >> 5) & 0x0f) - 1;
    tm.tm_year = ((date >> 9) & 0x7f) + 1980 - 1900;
    tm.tm_isdst = -1;
    return double(std::mktime(&tm)) * 1000.0;
}

void msToDos(double msSince1970, uint16_t& time, uint16_t& date) {
    std::time_t secs = static_cast<std::time_t>(msSince1970 / 1000.0);
    if (msSince1970 < 0 && double(secs) * 1000.0 != msSince1970) --secs;  // floor, not truncation
    std::tm tm{};
    localtime_r(&secs, &tm);
    int year = tm.tm_year + 1900;
    // The format holds 1980 to 2107; a date outside would wrap into nonsense.
    if (year < 1980) {
        year = 1980;
        tm.tm_mon = 0;
        tm.tm_mday = 1;
        tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    } else if (year > 2107) {
        year = 2107;
        tm.tm_mon = 11;
        tm.tm_mday = 31;
        tm.tm_hour = 23;
        tm.tm_min = 59;
        tm.tm_sec = 58;
    }
    time = static_cast<uint16_t>((tm.tm_sec / 2) | (tm.tm_min << 5) | (tm.tm_hour << 11));
    date = static_cast<uint16_t>(tm.tm_mday | ((tm.tm_mon + 1) << 5) | ((year - 1980) << 9));
}

ZipFile::ZipFile(std::string filenameEncoding)
    : filenameEncoding_(std::move(filenameEncoding)), content_(rt::ByteArray::make()) {}

void ZipFile::setDate(std::optional<double> msSince1970) { date_ = msSince1970 ? *msSince1970 : nowMs(); }

void ZipFile::setExtraField(uint16_t headerId, rt::ByteArrayPtr data) {
    if (data) extraFields_[headerId] = std::move(data);
    else extraFields_.erase(headerId);
}

bool ZipFile::nameIsUtf8() const { return isUtf8Name(filenameEncoding_); }

std::string ZipFile::encodeText(std::string_view text) const {
    return nameIsUtf8() ? std::string(text) : rt::charset::fromUtf8(text, filenameEncoding_);
}

// ---------------------------------------------------------------- content

rt::ByteArrayPtr ZipFile::content() {
    if (isCompressed_) uncompress();
    return content_;
}

void ZipFile::setContent(const rt::ByteArrayPtr& data, bool doCompress) {
    if (data) setContent(std::span<const uint8_t>(data->bytes()), doCompress);
    else setContent(std::span<const uint8_t>(), doCompress);
}

void ZipFile::setContent(std::span<const uint8_t> data, bool doCompress) {
    // A fresh buffer: whoever holds the old content keeps it unchanged.
    content_ = rt::ByteArray::make(std::vector<uint8_t>(data.begin(), data.end()));
    isCompressed_ = false;
    crc32_ = content_->length() == 0 ? 0 : ChecksumUtil::CRC32(content_->bytes());
    // The Adler-32 read with the old data no longer describes the new ones,
    // empty data included: it is taken again when an archive is written.
    hasAdler32_ = false;
    if (doCompress) compress();
    else sizeCompressed_ = sizeUncompressed_ = content_->length();
}

void ZipFile::setContentAsString(std::string_view value, const std::string& charset, bool doCompress) {
    const std::string bytes = isUtf8Name(charset) ? std::string(value) : rt::charset::fromUtf8(value, charset);
    setContent(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), doCompress);
}

std::string ZipFile::getContentAsString(bool recompress, const std::string& charset) {
    if (isCompressed_) uncompress();
    const auto& b = content_->bytes();
    const std::string_view raw(reinterpret_cast<const char*>(b.data()), b.size());
    std::string text = isUtf8Name(charset) ? std::string(raw) : rt::charset::toUtf8(raw, charset);
    content_->setPosition(0);
    if (recompress) compress();
    return text;
}

void ZipFile::compress() {
    if (isCompressed_) return;
    if (content_->length() == 0) {
        sizeCompressed_ = sizeUncompressed_ = 0;
        return;
    }
    const auto& raw = content_->bytes();
    sizeUncompressed_ = static_cast<uint32_t>(raw.size());
    // A new buffer for the compressed form, so a buffer handed out by
    // content() keeps its plain bytes.
    content_ = rt::ByteArray::make(rt::deflate::compress(raw.data(), raw.size(), rt::deflate::Format::Raw));
    sizeCompressed_ = content_->length();
    isCompressed_ = true;
}

void ZipFile::uncompress() {
    if (!isCompressed_ || content_->length() == 0) return;
    std::vector<uint8_t> plain;
    try {
        plain = inflateEntry(content_->bytes(), sizeUncompressed_, rt::ByteArray::defaultMaxInflatedSize());
    } catch (const std::runtime_error& e) {
        throw rt::IOError("Cannot inflate file " + filename_ + ": " + e.what() + ".");
    }
    // The inflated bytes must be the ones the archive recorded: damage that
    // still inflates would otherwise pass as content.
    if (ChecksumUtil::CRC32(plain) != crc32_)
        throw rt::IOError("Cannot inflate file " + filename_ + ": the data are damaged (their CRC-32 does not match the archive's).");
    // In place: the entry keeps one buffer for its data.
    content_->mutableBytes() = std::move(plain);
    content_->setPosition(0);
    isCompressed_ = false;
}

// ---------------------------------------------------------------- reading

bool ZipFile::parse(InputBuffer& stream) {
    bool goOn = true;
    while (goOn) {
        switch (parseState_) {
            case ParseState::Head: goOn = parseFileHead(stream); break;
            case ParseState::HeadExt: goOn = parseFileHeadExt(stream); break;
            case ParseState::Content: goOn = parseFileContent(stream); break;
            case ParseState::Idle: goOn = parseFileIdle(stream); break;
        }
    }
    return parseState_ == ParseState::Idle;
}

bool ZipFile::parseFileHead(InputBuffer& stream) {
    if (stream.bytesAvailable() < LOCAL_HEADER_SIZE) return false;
    parseHead(stream);
    parseState_ = sizeFilename_ + sizeExtra_ > 0 ? ParseState::HeadExt : ParseState::Content;
    return true;
}

bool ZipFile::parseFileHeadExt(InputBuffer& stream) {
    if (stream.bytesAvailable() < sizeFilename_ + sizeExtra_) return false;
    parseHeadExt(stream);
    parseState_ = ParseState::Content;
    return true;
}

bool ZipFile::parseFileContent(InputBuffer& stream) {
    if (hasDataDescriptor_) {
        // The archive reader collects the data up to the descriptor.
        parseState_ = ParseState::Idle;
        return false;
    }
    if (sizeCompressed_ == 0) {
        parseState_ = ParseState::Idle;
        return true;
    }
    if (stream.bytesAvailable() < sizeCompressed_) return false;
    parseContent(stream.readBytes(sizeCompressed_));
    parseState_ = ParseState::Idle;
    return true;
}

void ZipFile::parseHead(InputBuffer& stream) {
    const uint16_t version = stream.readU16();
    versionHost_ = version >> 8;
    const int low = version & 0xFF;
    versionNumber_ = std::to_string(low / 10) + "." + std::to_string(low % 10);

    const uint16_t flags = stream.readU16();
    encrypted_ = flags & 0x0001;
    hasDataDescriptor_ = flags & 0x0008;
    hasCompressedPatchedData_ = flags & 0x0020;
    if (flags & 0x0800) filenameEncoding_ = "utf-8";

    compressionMethod_ = stream.readU16();
    if (compressionMethod_ == COMPRESSION_DEFLATED) deflateSpeedOption_ = (flags >> 1) & 3;
    if (compressionMethod_ == COMPRESSION_IMPLODED) {
        implodeDictSize_ = (flags & 0x0002) ? 8192 : 4096;
        implodeShannonFanoTrees_ = (flags & 0x0004) ? 3 : 2;
    }

    const uint16_t time = stream.readU16();
    const uint16_t date = stream.readU16();
    date_ = dosToMs(time, date);

    crc32_ = stream.readU32();
    sizeCompressed_ = stream.readU32();
    sizeUncompressed_ = stream.readU32();
    sizeFilename_ = stream.readU16();
    sizeExtra_ = stream.readU16();
}

void ZipFile::parseHeadExt(InputBuffer& stream) {
    const auto nameBytes = stream.readBytes(sizeFilename_);
    const std::string_view raw(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
    filename_ = nameIsUtf8() ? std::string(raw) : rt::charset::toUtf8(raw, filenameEncoding_);

    uint32_t remaining = sizeExtra_;
    while (remaining > 4) {
        const uint16_t id = stream.readU16();
        const uint16_t size = stream.readU16();
        if (4u + size > remaining)
            throw rt::Error("Parse error in file " + filename_ + ": Extra field data size too big.");
        if (id == ADLER32_EXTRA_ID && size == 4) {
            adler32_ = stream.readU32();
            hasAdler32_ = true;
        } else if (size > 0) {
            const auto data = stream.readBytes(size);
            extraFields_[id] = rt::ByteArray::make(std::vector<uint8_t>(data.begin(), data.end()));
        }
        remaining -= 4u + size;
    }
    stream.skip(remaining);  // 0 to 4 bytes too short to be a field
}

void ZipFile::parseContent(std::span<const uint8_t> data) {
    if (data.size() < sizeCompressed_)
        throw rt::Error("Parse error in file " + filename_ + ": its data are shorter than its compressed size.");
    data = data.first(sizeCompressed_);
    if (encrypted_) {
        // Neither stored nor deflated data can be read without the key; the
        // ciphertext is not the entry's content.
        throw rt::Error("Compression method " + std::to_string(compressionMethod_) +
                        " with encryption is not supported.");
    }
    if (compressionMethod_ == COMPRESSION_DEFLATED) {
        isCompressed_ = true;
    } else if (compressionMethod_ == COMPRESSION_NONE) {
        isCompressed_ = false;
    } else {
        throw rt::Error("Compression method " + std::to_string(compressionMethod_) + " is not supported.");
    }
    content_ = rt::ByteArray::make(std::vector<uint8_t>(data.begin(), data.end()));
}

void ZipFile::setDescriptor(uint32_t crc, uint32_t sizeCompressed, uint32_t sizeUncompressed) {
    crc32_ = crc;
    sizeCompressed_ = sizeCompressed;
    sizeUncompressed_ = sizeUncompressed;
}

// ---------------------------------------------------------------- writing

uint32_t ZipFile::serialize(rt::ByteArray* stream, bool includeAdler32, bool centralDir, uint32_t centralDirOffset) {
    if (!stream) return 0;
    if (includeAdler32 && !hasAdler32_) {
        const bool wasCompressed = isCompressed_;
        if (wasCompressed) uncompress();
        adler32_ = ChecksumUtil::Adler32(content_->bytes());
        hasAdler32_ = true;
        if (wasCompressed) compress();
    }

    std::vector<uint8_t> out;
    LeWriter w{out};
    const uint32_t version = (uint32_t(versionHost_) << 8) | 20;
    if (centralDir) {
        w.u32(0x02014b50);
        w.u16(version);  // made by
    } else {
        w.u32(0x04034b50);
    }
    w.u16(version);  // needed to extract
    w.u16(nameIsUtf8() ? 0x0800 : 0);
    w.u16(isCompressed_ ? COMPRESSION_DEFLATED : COMPRESSION_NONE);

    uint16_t dosTime, dosDate;
    msToDos(date_ ? *date_ : nowMs(), dosTime, dosDate);
    w.u16(dosTime);
    w.u16(dosDate);

    const uint32_t dataSize = content_->length();
    w.u32(crc32_);
    w.u32(isCompressed_ ? sizeCompressed_ : dataSize);
    w.u32(isCompressed_ ? sizeUncompressed_ : dataSize);

    std::vector<uint8_t> tail;
    LeWriter t{tail};
    t.text(encodeText(filename_));
    const size_t nameSize = tail.size();
    for (const auto& [id, data] : extraFields_) {
        t.u16(id);
        t.u16(data->length());
        t.bytes(data->bytes());
    }
    if (includeAdler32) {
        t.u16(ADLER32_EXTRA_ID);
        t.u16(4);
        t.u32(adler32_);
    }
    const size_t extraSize = tail.size() - nameSize;
    if (centralDir && !comment_.empty()) t.text(encodeText(comment_));
    const size_t commentSize = tail.size() - nameSize - extraSize;
    if (nameSize > 0xFFFF || extraSize > 0xFFFF || commentSize > 0xFFFF)
        throw rt::RangeError("The name, extra field or comment of " + filename_ + " is longer than 65535 bytes.");

    w.u16(static_cast<uint32_t>(nameSize));
    w.u16(static_cast<uint32_t>(extraSize));
    if (centralDir) {
        w.u16(static_cast<uint32_t>(commentSize));
        w.u16(0);  // disk number start
        w.u16(0);  // internal attributes
        w.u32(0);  // external attributes
        w.u32(centralDirOffset);
    }
    w.bytes(tail);
    const uint32_t written = centralDir ? 0 : dataSize;
    if (!centralDir) w.bytes(content_->bytes());

    stream->writeRaw(out.data(), out.size());
    return static_cast<uint32_t>(30 + nameSize + extraSize + commentSize + written + (centralDir ? 16 : 0));
}

// ---------------------------------------------------------------- text

std::string ZipFile::toString() const {
    std::string dateText = "null";
    if (date_) {
        std::time_t secs = static_cast<std::time_t>(*date_ / 1000.0);
        std::tm tm{};
        localtime_r(&secs, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
        dateText = buf;
    }
    auto b = [](bool v) { return v ? std::string("true") : std::string("false"); };
    return "[ZipFile]"
           "\n  name:" + filename_ +
           "\n  date:" + dateText +
           "\n  sizeCompressed:" + std::to_string(sizeCompressed_) +
           "\n  sizeUncompressed:" + std::to_string(sizeUncompressed_) +
           "\n  versionHost:" + std::to_string(versionHost_) +
           "\n  versionNumber:" + versionNumber_ +
           "\n  compressionMethod:" + std::to_string(compressionMethod_) +
           "\n  encrypted:" + b(encrypted_) +
           "\n  hasDataDescriptor:" + b(hasDataDescriptor_) +
           "\n  hasCompressedPatchedData:" + b(hasCompressedPatchedData_) +
           "\n  filenameEncoding:" + filenameEncoding_ +
           "\n  crc32:" + hex(crc32_) +
           "\n  adler32:" + hex(adler32_);
}

}  // namespace zip
