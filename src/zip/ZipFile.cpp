/*
 * Holds one archive entry and does two jobs with it. It reads the entry from a growing InputBuffer
 * through a small state machine (head, name and extras, data). It also writes the entry back out
 * as a local or central directory record. Parsed data stay packed, deflated or stored, in a shared
 * slice of the archive's bytes until someone asks for the content. At that point they are inflated
 * or copied out, and CRC-checked for deflated data. setContent and compress replace those bytes.
 * Writing is measure() first, which builds the name, extras and comment and checks field limits,
 * then write(). The write order is the caller's: every local record before the central ones, each
 * central record given its local record's offset.
 */
#include "zip/ZipFile.h"

#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "rt/core/Errors.h"
#include "rt/files/Charset.h"
#include "rt/files/Deflate.h"
#include "rt/system/Loop.h"
#include "zip/ChecksumUtil.h"
#include "zip/EntryInflate.h"

namespace zip {

namespace {

// Only "utf-8" and "utf8" are taken as UTF-8, in any letter case; every other name goes through
// rt::charset conversion.
bool isUtf8Name(std::string_view charset) {
    const std::string c = rt::asciiLower(charset);
    return c == "utf-8" || c == "utf8";
}

// Lowercase hex with no prefix or padding, e.g. 28 gives "1c".
std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", v);
    return buf;
}

// Little-endian writing into a byte vector.
struct LeWriter {
    std::vector<uint8_t>& out;
    // Keeps only the low 16 bits of v, low byte first.
    void u16(uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
    // Low half first, so 0x04034b50 is written as the bytes 50 4b 03 04.
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void bytes(std::span<const uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); }
    void text(std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }
};

// Milliseconds since 1970 from the runtime loop's wall clock; used wherever an entry has no date
// of its own.
double nowMs() { return rt::Loop::instance().clock().wallTime(); }

}  // namespace

// Unpacks DOS time and date fields into local-time milliseconds. Seconds are stored halved, the
// month is 1-based and the year counts from 1980. For example, time 21450 gives 21450 & 0x1f = 10,
// so 20 seconds; bits 5 to 10 give 30 minutes; bits 11 and up give 10 hours, so 10:30:20. tm_isdst
// = -1 lets mktime decide daylight saving itself.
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

// Packs a millisecond time into DOS fields using the local time zone. The 2-second resolution
// drops odd seconds: 37 seconds is stored as 18 and read back as 36.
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

// A new entry starts with an empty content buffer, so content() on it returns zero bytes. It has
// no date, so write() stamps the current time.
ZipFile::ZipFile(std::string filenameEncoding)
    : _filenameEncoding(std::move(filenameEncoding)), _content(rt::ByteArray::make()) {}

// An empty optional sets the date to now, not to "none".
void ZipFile::setDate(std::optional<double> msSince1970) { _date = msSince1970 ? *msSince1970 : nowMs(); }

// A null data pointer removes the field instead of storing an empty one.
void ZipFile::setExtraField(uint16_t headerId, rt::ByteArrayPtr data) {
    if (data) _extraFields[headerId] = std::move(data);
    else _extraFields.erase(headerId);
}

bool ZipFile::nameIsUtf8() const { return isUtf8Name(_filenameEncoding); }

// Used for names and comments when writing. The stored text is UTF-8 and is converted only when
// the entry's name encoding is not UTF-8.
std::string ZipFile::encodeText(std::string_view text) const {
    return nameIsUtf8() ? std::string(text) : rt::charset::fromUtf8(text, _filenameEncoding);
}

// ---------------------------------------------------------------- content

rt::ByteArrayPtr ZipFile::content() {
    // May throw IOError from makePlain when the packed data cannot be inflated or read.
    makePlain();
    return _content;
}

// Three cases. Deflated data are inflated. Stored data still lying in the archive's bytes are
// copied into a buffer of their own. Content that already exists is left alone.
void ZipFile::makePlain() {
    if (isCompressed_) {
        uncompress();
    } else if (!_content) {
        // Stored data checked at the parse: copied out of the archive only now.
        // The archive may be a mapped file cut short since: then the copy read zeros.
        rt::ByteBuffer bytes(_packed.begin(), _packed.end());
        // Checked after the copy, because a cut-short mapped file yields zeros rather than an
        // error during the copy.
        if (!_packed.intact()) throw rt::IOError("Cannot read file " + _filename + ": " + _packed.buffer()->cutShortText() + ".");
        _content = rt::ByteArray::make(std::move(bytes));
        // Dropping the slice releases this entry's hold on the archive's bytes.
        _packed = {};
    }
}

// Hands the plain bytes to the caller and leaves the entry empty and stored. A moved-out buffer
// avoids a copy only when stored data sit in the parse's own buffer and no one else holds it
// (use_count 1).
rt::ByteBuffer ZipFile::takeContent() {
    rt::ByteBuffer out;
    if (!isCompressed_ && !_content && _packedInParseBuffer && _packed.buffer().use_count() == 1 &&
        _packed.buffer()->holdsBuffer()) {
        // The parse's buffer is this entry's alone: its data move to the
        // front of it, and the buffer is the content.
        auto buffer = std::const_pointer_cast<rt::ByteBlock>(_packed.buffer());
        const auto from = static_cast<std::ptrdiff_t>(_packed.data() - buffer->data());
        const auto size = static_cast<std::ptrdiff_t>(_packed.size());
        _packed = {};
        // The tail is erased before the head so that `from` still indexes the data. With from 30
        // and size 100 in a 200-byte buffer, bytes 130 to 200 go first, then bytes 0 to 30,
        // leaving the 100 data bytes.
        out = buffer->takeBuffer();
        out.erase(out.begin() + from + size, out.end());
        out.erase(out.begin(), out.begin() + from);
    } else {
        makePlain();
        out = std::move(_content->mutableBytes());
    }
    // Resets every representation, so a later content() returns an empty buffer and not stale
    // packed bytes.
    _packed = {};
    _packedInParseBuffer = false;
    _content = rt::ByteArray::make();
    isCompressed_ = false;
    return out;
}

// What write() puts after a local header: the packed slice while the entry is deflated or its
// stored bytes have not yet been copied out, else the plain content.
std::span<const uint8_t> ZipFile::dataAsWritten() const {
    if (isCompressed_ || !_content) return {_packed.data(), _packed.size()};
    return _content->bytes();
}

void ZipFile::setContent(const rt::ByteArrayPtr& data, bool doCompress) {
    if (data) setContent(std::span<const uint8_t>(data->bytes()), doCompress);
    else setContent(std::span<const uint8_t>(), doCompress);
}

void ZipFile::setContent(std::span<const uint8_t> data, bool doCompress) {
    // A fresh buffer: whoever holds the old content keeps it unchanged.
    _content = rt::ByteArray::make(data);
    _packed = {};
    isCompressed_ = false;
    // CRC-32 of the plain bytes, which is what the records carry even when the data are deflated.
    _crc32 = _content->length() == 0 ? 0 : ChecksumUtil::CRC32(_content->bytes());
    // The Adler-32 read with the old data no longer describes the new ones,
    // empty data included: it is taken again when an archive is written.
    _hasAdler32 = false;
    // Without compression both sizes equal the plain length, since stored data are written as they
    // are.
    if (doCompress) compress();
    else _sizeCompressed = _sizeUncompressed = _content->length();
}

void ZipFile::setContentAsString(std::string_view value, const std::string& charset, bool doCompress) {
    // The text is converted to the named charset before storing. UTF-8 names keep the bytes
    // unchanged.
    const std::string bytes = isUtf8Name(charset) ? std::string(value) : rt::charset::fromUtf8(value, charset);
    setContent(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), doCompress);
}

// Plain bytes are decoded from the charset into UTF-8. With recompress the entry is deflated again
// afterwards, so only the returned string keeps the plain form.
std::string ZipFile::getContentAsString(bool recompress, const std::string& charset) {
    makePlain();
    const auto& b = _content->bytes();
    const std::string_view raw(reinterpret_cast<const char*>(b.data()), b.size());
    std::string text = isUtf8Name(charset) ? std::string(raw) : rt::charset::toUtf8(raw, charset);
    _content->setPosition(0);
    if (recompress) compress();
    return text;
}

// Returns at once when already deflated. makePlain first turns stored data still held in the
// archive's bytes into content. Empty content stays stored with both sizes 0, because deflating
// nothing gives nothing useful.
void ZipFile::compress() {
    if (isCompressed_) return;
    makePlain();
    if (_content->length() == 0) {
        _sizeCompressed = _sizeUncompressed = 0;
        return;
    }
    const auto& raw = _content->bytes();
    _sizeUncompressed = static_cast<uint32_t>(raw.size());
    // The compressed form lives apart, so a buffer handed out by content()
    // keeps its plain bytes.
    _packed = rt::SharedBytes(rt::deflate::compress(raw.data(), raw.size(), rt::deflate::Format::Raw));
    _content = nullptr;
    _sizeCompressed = static_cast<uint32_t>(_packed.size());
    isCompressed_ = true;
}

// Inflates the packed bytes and verifies them against the archive's CRC before they replace the
// packed form. Every failure is raised as IOError naming the file.
void ZipFile::uncompress() {
    if (!isCompressed_) return;
    // A deflated entry with no packed bytes simply becomes empty content.
    if (_packed.empty()) {
        if (!_content) _content = rt::ByteArray::make();
        return;
    }
    rt::ByteBuffer plain;
    try {
        // Inflation is bounded by the recorded uncompressed size and by ByteArray's default
        // maximum inflated size.
        plain = inflateEntry({_packed.data(), _packed.size()}, _sizeUncompressed, rt::ByteArray::defaultMaxInflatedSize());
    } catch (const std::runtime_error& e) {
        throw rt::IOError("Cannot inflate file " + _filename + ": " + e.what() + ".");
    }
    // Checked after inflating, since a cut-short mapped file shows up only once its bytes have
    // been read.
    if (!_packed.intact()) throw rt::IOError("Cannot inflate file " + _filename + ": " + _packed.buffer()->cutShortText() + ".");
    // The inflated bytes must be the ones the archive recorded: damage that
    // still inflates would otherwise pass as content.
    if (ChecksumUtil::CRC32(plain) != _crc32)
        throw rt::IOError("Cannot inflate file " + _filename + ": the data are damaged (their CRC-32 does not match the archive's).");
    _content = rt::ByteArray::make(std::move(plain));
    _packed = {};  // the archive's bytes are no longer needed
    isCompressed_ = false;
}

// ---------------------------------------------------------------- reading

bool ZipFile::parse(InputBuffer& stream) {
    // Runs state steps until one returns false, which means it needs more bytes or has handed off.
    // The result is true once the entry has reached Idle, so the caller can feed more bytes and
    // call again.
    bool goOn = true;
    while (goOn) {
        switch (parseFunc) {
            case ParseState::Head: goOn = parseFileHead(stream); break;
            case ParseState::HeadExt: goOn = parseFileHeadExt(stream); break;
            case ParseState::Content: goOn = parseFileContent(stream); break;
            case ParseState::Idle: goOn = parseFileIdle(stream); break;
        }
    }
    return parseFunc == ParseState::Idle;
}

// parseHead reads 26 bytes: version, flags, method, time, date, CRC and three sizes. The signature
// before them is not read here.
bool ZipFile::parseFileHead(InputBuffer& stream) {
    if (stream.bytesAvailable() < LOCAL_HEADER_SIZE) return false;
    parseHead(stream);
    // Skips the name and extras step when both lengths are 0.
    parseFunc = _sizeFilename + _sizeExtra > 0 ? ParseState::HeadExt : ParseState::Content;
    return true;
}

bool ZipFile::parseFileHeadExt(InputBuffer& stream) {
    if (stream.bytesAvailable() < _sizeFilename + _sizeExtra) return false;
    parseHeadExt(stream);
    parseFunc = ParseState::Content;
    return true;
}

bool ZipFile::parseFileContent(InputBuffer& stream) {
    // With a data descriptor the header's sizes are not used to find the data. parse then reports
    // Idle, and the archive reader takes over.
    if (_hasDataDescriptor) {
        // The archive reader collects the data up to the descriptor.
        parseFunc = ParseState::Idle;
        return false;
    }
    // A zero compressed size means no data bytes follow, so the entry ends here with no content.
    if (_sizeCompressed == 0) {
        parseFunc = ParseState::Idle;
        return true;
    }
    if (stream.bytesAvailable() < _sizeCompressed) return false;
    // Recorded before readShared consumes the bytes, and set after parseContent, which resets the
    // flag to false.
    const bool inParseBuffer = stream.holds();
    parseContent(stream.readShared(_sizeCompressed));
    _packedInParseBuffer = inParseBuffer;
    parseFunc = ParseState::Idle;
    return true;
}

void ZipFile::parseHead(InputBuffer& stream) {
    // The low byte gives version*10 and the high byte the host. For example, 63 gives "6.3" and 20
    // gives "2.0".
    const uint16_t version = stream.readU16();
    _versionHost = version >> 8;
    const int low = version & 0xFF;
    _versionNumber = std::to_string(low / 10) + "." + std::to_string(low % 10);

    const uint16_t flags = stream.readU16();
    // Flag bit 0 marks encryption, bit 3 a trailing data descriptor, bit 5 patched data and bit 11
    // a UTF-8 name.
    _encrypted = flags & 0x0001;
    _hasDataDescriptor = flags & 0x0008;
    _hasCompressedPatchedData = flags & 0x0020;
    // Set before parseHeadExt decodes the name, so bit 11 overrides the encoding given to the
    // constructor for this entry.
    if (flags & 0x0800) _filenameEncoding = "utf-8";

    _compressionMethod = stream.readU16();
    // For deflated entries, flag bits 1 and 2 hold the speed option (0 to 3).
    if (_compressionMethod == COMPRESSION_DEFLATED) _deflateSpeedOption = (flags >> 1) & 3;
    if (_compressionMethod == COMPRESSION_IMPLODED) {
        _implodeDictSize = (flags & 0x0002) ? 8192 : 4096;
        _implodeShannonFanoTrees = (flags & 0x0004) ? 3 : 2;
    }

    const uint16_t time = stream.readU16();
    const uint16_t date = stream.readU16();
    // Converted at once into local-time milliseconds; the DOS fields themselves are not kept.
    _date = dosToMs(time, date);

    _crc32 = stream.readU32();
    // When _hasDataDescriptor is set, these may not hold the real values until setDescriptor
    // replaces them.
    _sizeCompressed = stream.readU32();
    _sizeUncompressed = stream.readU32();
    _sizeFilename = stream.readU16();
    _sizeExtra = stream.readU16();
}

void ZipFile::parseHeadExt(InputBuffer& stream) {
    const auto nameBytes = stream.readBytes(_sizeFilename);
    const std::string_view raw(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size());
    _filename = nameIsUtf8() ? std::string(raw) : rt::charset::toUtf8(raw, _filenameEncoding);

    uint32_t remaining = _sizeExtra;
    // Each field is a 2-byte id and a 2-byte size followed by its data. Once 4 bytes or fewer
    // remain, the loop stops and they are skipped unread. For example, an extra length of 12
    // holding one 4-byte field leaves 4 bytes, which are skipped.
    while (remaining > 4) {
        const uint16_t id = stream.readU16();
        const uint16_t size = stream.readU16();
        // A field claiming more bytes than remain throws rather than reading into the following
        // data.
        if (4u + size > remaining)
            throw rt::Error("Parse error in file " + _filename + ": Extra field data size too big.");
        // A 4-byte Adler-32 field is kept apart from _extraFields, so measure() writes it only
        // when asked for and never twice.
        if (id == ADLER32_EXTRA_ID && size == 4) {
            _adler32 = stream.readU32();
            _hasAdler32 = true;
        } else if (size > 0) {
            const auto data = stream.readBytes(size);
            _extraFields[id] = rt::ByteArray::make(data);
        }
        remaining -= 4u + size;
    }
    stream.skip(remaining);  // 0 to 4 bytes too short to be a field
}

// Copies exactly _sizeCompressed bytes into a buffer of its own, then parses it as shared bytes.
void ZipFile::parseContent(std::span<const uint8_t> data) {
    if (data.size() < _sizeCompressed)
        throw rt::Error("Parse error in file " + _filename + ": its data are shorter than its compressed size.");
    parseContent(rt::SharedBytes(std::vector<uint8_t>(data.begin(), data.begin() + _sizeCompressed)));
}

void ZipFile::parseContent(const rt::SharedBytes& data) {
    if (data.size() < _sizeCompressed)
        throw rt::Error("Parse error in file " + _filename + ": its data are shorter than its compressed size.");
    // Data are read without a key: encrypted deflated data count as a method
    // that cannot be read, and encrypted stored data, ciphertext that is not
    // the entry's content, are refused apart.
    if (_compressionMethod == COMPRESSION_NONE && _encrypted)
        throw rt::Error("Compression method 0 with encryption is not supported.");
    // Only unencrypted deflate and unencrypted stored data are accepted; any other method throws.
    if (_compressionMethod == COMPRESSION_DEFLATED && !_encrypted) {
        isCompressed_ = true;
    } else if (_compressionMethod == COMPRESSION_NONE) {
        isCompressed_ = false;
    } else {
        throw rt::Error("Compression method " + std::to_string(_compressionMethod) + " is not supported.");
    }
    // Kept where they lie; content() makes them a buffer of their own.
    _packed = data.size() == _sizeCompressed ? data : data.first(_sizeCompressed);
    _packedInParseBuffer = false;
    _content = nullptr;
    // Stored bytes are the content itself: they must be the ones the archive
    // recorded, as inflated bytes must (uncompress).
    if (!isCompressed_ && ChecksumUtil::CRC32({_packed.data(), _packed.size()}) != _crc32)
        throw rt::IOError("Cannot read file " + _filename + ": the data are damaged (their CRC-32 does not match the archive's).");
}

// Overwrites the CRC and both sizes as given, with no checks.
void ZipFile::setDescriptor(uint32_t crc, uint32_t sizeCompressed, uint32_t sizeUncompressed) {
    _crc32 = crc;
    _sizeCompressed = sizeCompressed;
    _sizeUncompressed = sizeUncompressed;
}

// ---------------------------------------------------------------- writing

ZipFile::Record ZipFile::measure(bool includeAdler32, bool centralDir) {
    // An Adler-32 that is missing, or cleared by setContent, is taken over the plain bytes. A
    // deflated entry is deflated again afterwards, which costs a full inflate and deflate.
    if (includeAdler32 && !_hasAdler32) {
        const bool wasCompressed = isCompressed_;
        makePlain();
        _adler32 = ChecksumUtil::Adler32(_content->bytes());
        _hasAdler32 = true;
        if (wasCompressed) compress();
    }
    Record record;
    LeWriter t{record.tail};
    // The tail holds the encoded name, then each extra field, then the optional Adler-32 field,
    // then the comment. The three sizes are measured by subtraction.
    t.text(encodeText(_filename));
    record.nameSize = record.tail.size();
    for (const auto& [id, data] : _extraFields) {
        t.u16(id);
        t.u16(data->length());
        t.bytes(data->bytes());
    }
    // Appended as an 8-byte field: id, length 4, value.
    if (includeAdler32) {
        t.u16(ADLER32_EXTRA_ID);
        t.u16(4);
        t.u32(_adler32);
    }
    record.extraSize = record.tail.size() - record.nameSize;
    // Comments belong only to the central record; local records never carry one.
    if (centralDir && !_comment.empty()) t.text(encodeText(_comment));
    record.commentSize = record.tail.size() - record.nameSize - record.extraSize;
    // Each length must fit the 16-bit fields of the records; the check runs before anything is
    // written.
    if (record.nameSize > 0xFFFF || record.extraSize > 0xFFFF || record.commentSize > 0xFFFF)
        throw rt::RangeError("The name, extra field or comment of " + _filename + " is longer than 65535 bytes.");
    record.data = dataAsWritten();
    if (record.data.size() > 0xFFFFFFFF) throw rt::RangeError("The data of " + _filename + " are longer than 4 GiB.");
    return record;
}

uint32_t ZipFile::write(rt::ByteArray& stream, const Record& record, bool centralDir, uint32_t centralDirOffset) {
    std::vector<uint8_t> head;
    LeWriter w{head};
    // Always "needed version" 2.0 in the low byte, keeping the host byte read from the archive (0
    // for an entry that was not read from one).
    const uint32_t version = (uint32_t(_versionHost) << 8) | 20;
    if (centralDir) {
        w.u32(0x02014b50);
        w.u16(version);  // made by
    } else {
        w.u32(0x04034b50);
    }
    w.u16(version);  // needed to extract
    // Bit 11 is set only when names are written as UTF-8, matching encodeText.
    w.u16(nameIsUtf8() ? 0x0800 : 0);
    w.u16(isCompressed_ ? COMPRESSION_DEFLATED : COMPRESSION_NONE);

    uint16_t dosTime, dosDate;
    // An entry without a date is stamped with the current time at each write.
    msToDos(_date ? *_date : nowMs(), dosTime, dosDate);
    w.u16(dosTime);
    w.u16(dosDate);

    const auto dataSize = static_cast<uint32_t>(record.data.size());
    w.u32(_crc32);
    // For stored data both sizes are the written data length.
    w.u32(isCompressed_ ? _sizeCompressed : dataSize);
    w.u32(isCompressed_ ? _sizeUncompressed : dataSize);

    w.u16(static_cast<uint32_t>(record.nameSize));
    w.u16(static_cast<uint32_t>(record.extraSize));
    if (centralDir) {
        w.u16(static_cast<uint32_t>(record.commentSize));
        w.u16(0);  // disk number start
        w.u16(0);  // internal attributes
        w.u32(0);  // external attributes
        // The offset of this entry's local header, which the caller must know before writing the
        // central record.
        w.u32(centralDirOffset);
    }
    stream.writeRaw(head.data(), head.size());
    // The local record's tail stops before the comment, and its data follow.
    stream.writeRaw(record.tail.data(), record.nameSize + record.extraSize + (centralDir ? record.commentSize : 0));
    if (!centralDir) stream.writeRaw(record.data.data(), record.data.size());
    return static_cast<uint32_t>(record.size(centralDir));
}

uint32_t ZipFile::serialize(rt::ByteArray* stream, bool includeAdler32, bool centralDir, uint32_t centralDirOffset) {
    // A null stream writes nothing and reports 0 bytes.
    if (!stream) return 0;
    return write(*stream, measure(includeAdler32, centralDir), centralDir, centralDirOffset);
}

// ---------------------------------------------------------------- text

std::string ZipFile::toString() const {
    // The date is shown in local time, to the second. CRC and Adler-32 are shown in hex, with
    // Adler-32 reading 0 when it was never read or computed.
    std::string dateText = "null";
    if (_date) {
        std::time_t secs = static_cast<std::time_t>(*_date / 1000.0);
        std::tm tm{};
        localtime_r(&secs, &tm);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
        dateText = buf;
    }
    auto b = [](bool v) { return v ? std::string("true") : std::string("false"); };
    return "[ZipFile]"
           "\n  name:" + _filename +
           "\n  date:" + dateText +
           "\n  sizeCompressed:" + std::to_string(_sizeCompressed) +
           "\n  sizeUncompressed:" + std::to_string(_sizeUncompressed) +
           "\n  versionHost:" + std::to_string(_versionHost) +
           "\n  versionNumber:" + _versionNumber +
           "\n  compressionMethod:" + std::to_string(_compressionMethod) +
           "\n  encrypted:" + b(_encrypted) +
           "\n  hasDataDescriptor:" + b(_hasDataDescriptor) +
           "\n  hasCompressedPatchedData:" + b(_hasCompressedPatchedData) +
           "\n  filenameEncoding:" + _filenameEncoding +
           "\n  crc32:" + hex(_crc32) +
           "\n  adler32:" + hex(_adler32);
}

}  // namespace zip
