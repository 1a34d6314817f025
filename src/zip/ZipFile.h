#pragma once
// One entry of a zip archive: parses its own local header, name and extra
// field from the archive's bytes, keeps its data (stored, or as raw deflate
// data until someone reads them), takes new content and writes its local and
// central directory records.
//
// Only "stored" (0) and "deflated" (8) data can be decoded; encrypted entries
// are refused whatever their method, since handing ciphertext out as content
// would be silently wrong data.
//
// Dates are kept as milliseconds since 1970 (UTC) and written in the MS-DOS
// format of local time that zip prescribes (2-second resolution).
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rt/files/ByteArray.h"
#include "rt/files/SharedBytes.h"
#include "zip/IZipFile.h"
#include "zip/InputBuffer.h"

namespace zip {

class ZipArchive;

class ZipFile : public rt::ScriptObject, public IZipFile {
public:
    static constexpr int COMPRESSION_NONE = 0;
    static constexpr int COMPRESSION_SHRUNK = 1;
    static constexpr int COMPRESSION_REDUCED_1 = 2;
    static constexpr int COMPRESSION_REDUCED_2 = 3;
    static constexpr int COMPRESSION_REDUCED_3 = 4;
    static constexpr int COMPRESSION_REDUCED_4 = 5;
    static constexpr int COMPRESSION_IMPLODED = 6;
    static constexpr int COMPRESSION_TOKENIZED = 7;
    static constexpr int COMPRESSION_DEFLATED = 8;
    static constexpr int COMPRESSION_DEFLATED_EXT = 9;
    static constexpr int COMPRESSION_IMPLODED_PKWARE = 10;

    // Our private extra field: the Adler-32 of the uncompressed data.
    static constexpr uint16_t ADLER32_EXTRA_ID = 0xdada;
    // The local header after its 4-byte signature, which the archive reads.
    static constexpr size_t LOCAL_HEADER_SIZE = 26;

    // What the runtime's byte buffers offer: raw-deflate inflating, and an
    // uncompress that takes an algorithm name. Both are always there, so an
    // entry keeps its compressed data as raw deflate (never as a zlib stream
    // rebuilt around the Adler-32 of our extra field).
    static constexpr bool HAS_INFLATE = true;
    static constexpr bool HAS_UNCOMPRESS = true;

    explicit ZipFile(std::string filenameEncoding = "utf-8");
    static std::shared_ptr<ZipFile> make(std::string filenameEncoding = "utf-8") {
        return std::make_shared<ZipFile>(std::move(filenameEncoding));
    }

    std::string className() const override { return "ZipFile"; }
    bool isDynamic() const override { return false; }

    // ---- properties
    // Modification time in ms since 1970; nullopt when none is known.
    std::optional<double> date() const { return _date; }
    // nullopt stores the current time.
    void setDate(std::optional<double> msSince1970);
    std::string filename() const override { return _filename; }
    void setFilename(std::string name) { _filename = std::move(name); }
    bool hasDataDescriptor() const { return _hasDataDescriptor; }
    std::string versionNumber() const { return _versionNumber; }
    uint32_t sizeCompressed() const { return _sizeCompressed; }
    uint32_t sizeUncompressed() const { return _sizeUncompressed; }
    int compressionMethod() const { return _compressionMethod; }
    bool encrypted() const { return _encrypted; }
    bool isCompressed() const { return isCompressed_; }
    uint32_t crc32() const { return _crc32; }
    uint32_t adler32() const { return _adler32; }
    bool hasAdler32() const { return _hasAdler32; }
    int versionHost() const { return _versionHost; }
    int deflateSpeedOption() const { return _deflateSpeedOption; }
    const std::string& filenameEncoding() const { return _filenameEncoding; }
    const std::map<uint16_t, rt::ByteArrayPtr>& extraFields() const { return _extraFields; }
    // Extra fields to write (the Adler-32 field is ours and not kept here).
    void setExtraField(uint16_t headerId, rt::ByteArrayPtr data);
    // Written into the central directory record only.
    const std::string& comment() const { return _comment; }
    void setComment(std::string c) { _comment = std::move(c); }

    // ---- content
    // The uncompressed data. Data read from an archive become a buffer of
    // their own on the first read: compressed data are inflated (to the
    // declared size; anything else is an rt::Error), stored ones copied out
    // of the archive's bytes. They stay so: a second read hands out the same
    // buffer.
    rt::ByteArrayPtr content() override;
    // Hands the uncompressed data over and leaves the entry empty (its sizes
    // and checksum stay). Stored data read from an archive that nothing else
    // holds any more become the result where they lie, without a fresh
    // buffer; otherwise as content() (and its errors).
    rt::ByteBuffer takeContent();
    // Stored data not yet copied out, where they lie in the archive's buffer
    // (checked against the archive's checksum at the parse); empty for
    // compressed data and once content() or takeContent() made them plain.
    rt::SharedBytes storedData() const { return isCompressed_ || _content ? rt::SharedBytes() : _packed; }
    void setContent(const rt::ByteArrayPtr& data, bool doCompress = true);
    void setContent(std::span<const uint8_t> data, bool doCompress = true);
    void setContentAsString(std::string_view value, const std::string& charset = "utf-8", bool doCompress = true);
    std::string getContentAsString(bool recompress = true, const std::string& charset = "utf-8") override;

    // ---- writing
    // Appends the local record (or, with centralDir, the central directory
    // record whose local record lies at centralDirOffset) at the stream's
    // position; returns the bytes written (0 and nothing written for a null stream).
    // A record whose fields cannot hold the entry (a name, extra field or
    // comment over 65535 bytes, data over 4 GiB) is a RangeError, and nothing
    // is written.
    uint32_t serialize(rt::ByteArray* stream, bool includeAdler32, bool centralDir = false,
                       uint32_t centralDirOffset = 0);

    // ---- reading, driven by the archive reader
    // Consumes what it can of the header, name, extra field and (unless a data
    // descriptor follows) the data; true once the entry needs nothing more.
    bool parse(InputBuffer& stream);
    // Decodes sizeCompressed() bytes from the front of data (a copy of them
    // is kept).
    void parseContent(std::span<const uint8_t> data);
    // The same for data that can be kept where they lie: the entry holds a
    // view of them until its content is first read.
    void parseContent(const rt::SharedBytes& data);

    std::string toString() const override;

private:
    friend class ZipArchive;
    enum class ParseState { Head, HeadExt, Content, Idle };

    bool parseFileIdle(InputBuffer&) { return false; }
    bool parseFileHead(InputBuffer& stream);
    bool parseFileHeadExt(InputBuffer& stream);
    bool parseFileContent(InputBuffer& stream);
    void parseHead(InputBuffer& stream);
    void parseHeadExt(InputBuffer& stream);
    void compress();
    void uncompress();
    // Makes _content hold the plain bytes (inflated, or the stored bytes copied out).
    void makePlain();
    // The entry's data as an archive holds them: deflated or stored.
    std::span<const uint8_t> dataAsWritten() const;
    bool nameIsUtf8() const;
    std::string encodeText(std::string_view text) const;
    // An entry measured before its records are written: the encoded name,
    // extra field and comment that follow the fixed fields (the local record
    // stops before the comment), and the entry's data as written, which only
    // the local record carries. `data` lies in the entry: good until the
    // entry changes.
    struct Record {
        std::vector<uint8_t> tail;
        size_t nameSize = 0;
        size_t extraSize = 0;
        size_t commentSize = 0;
        std::span<const uint8_t> data;
        // The bytes a record takes: 46 fixed and the tail for the central
        // one; 30 fixed, the name, the extra field and the data for the local.
        uint64_t size(bool central) const {
            return central ? 46 + tail.size() : 30 + nameSize + extraSize + data.size();
        }
    };
    // Settles the Adler-32 first when it is to be written; with centralDir the
    // comment is measured too. Refuses what the records' fields cannot hold
    // (see serialize).
    Record measure(bool includeAdler32, bool centralDir);
    // Appends the measured entry's local or central record; returns its size.
    uint32_t write(rt::ByteArray& stream, const Record& record, bool centralDir, uint32_t centralDirOffset);
    // Sizes and checksum from a data descriptor found after the data.
    void setDescriptor(uint32_t crc, uint32_t sizeCompressed, uint32_t sizeUncompressed);

    int _versionHost = 0;
    int _compressionMethod = COMPRESSION_DEFLATED;
    bool _encrypted = false;
    int _implodeDictSize = -1;
    int _implodeShannonFanoTrees = -1;
    int _deflateSpeedOption = -1;
    bool _hasDataDescriptor = false;
    bool _hasCompressedPatchedData = false;
    uint32_t _adler32 = 0;
    bool _hasAdler32 = false;
    uint32_t _sizeFilename = 0;
    uint32_t _sizeExtra = 0;
    uint32_t _crc32 = 0;
    uint32_t _sizeCompressed = 0;
    uint32_t _sizeUncompressed = 0;
    bool isCompressed_ = false;
    std::string _versionNumber = "2.0";
    std::optional<double> _date;
    std::string _filename;
    std::string _filenameEncoding;
    std::map<uint16_t, rt::ByteArrayPtr> _extraFields;
    std::string _comment;
    // The data as read from an archive or made by compress(): the deflate
    // data while isCompressed_, else stored bytes not yet copied into _content.
    rt::SharedBytes _packed;
    // _packed lies in a buffer the archive parse made for itself (mutable).
    bool _packedInParseBuffer = false;
    // The plain bytes; null while they are only in _packed.
    rt::ByteArrayPtr _content;
    ParseState parseFunc = ParseState::Head;
};

using ZipFilePtr = std::shared_ptr<ZipFile>;

// MS-DOS time and date fields (local time) <-> ms since 1970. Years outside
// what the format can hold (1980 to 2107) are clamped to its ends.
double dosToMs(uint16_t time, uint16_t date);
void msToDos(double msSince1970, uint16_t& time, uint16_t& date);

}  // namespace zip
