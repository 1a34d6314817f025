#pragma once
// Reads a zip archive as a stream, from a URL while it downloads or from
// bytes in memory, and announces each entry ("fileLoaded") as soon as it is
// complete. The parse stops at the first record that is not a local entry
// (normally the central directory): the central directory and end record are
// never read. It also builds an archive from entries and writes it out.
//
// Events: "fileLoaded" (ZipEvent), "complete", "parseError" (ZipErrorEvent),
// and copies of the download's "open", "httpStatus", "progress", "complete",
// "ioError" and "securityError".
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rt/core/EventDispatcher.h"
#include "rt/files/ByteArray.h"
#include "rt/net/URLRequest.h"
#include "zip/ArchiveDownload.h"
#include "zip/IZipFile.h"
#include "zip/InputBuffer.h"
#include "zip/ZipFile.h"


namespace zip {

class ZipArchive : public rt::EventDispatcher {
public:
    static constexpr uint32_t SIG_LOCAL_FILE_HEADER = 0x04034b50;
    static constexpr uint32_t SIG_CENTRAL_FILE_HEADER = 0x02014b50;
    static constexpr uint32_t SIG_SPANNING_MARKER = 0x30304b50;
    static constexpr uint32_t SIG_DIGITAL_SIGNATURE = 0x05054b50;
    static constexpr uint32_t SIG_END_OF_CENTRAL_DIRECTORY = 0x06054b50;
    static constexpr uint32_t SIG_ZIP64_END_OF_CENTRAL_DIRECTORY = 0x06064b50;
    static constexpr uint32_t SIG_ZIP64_END_OF_CENTRAL_DIRECTORY_LOCATOR = 0x07064b50;
    static constexpr uint32_t SIG_DATA_DESCRIPTOR = 0x08074b50;
    static constexpr uint32_t SIG_ARCHIVE_EXTRA_DATA = 0x08064b50;
    static constexpr uint32_t SIG_SPANNING = 0x08074b50;

    explicit ZipArchive(std::string filenameEncoding = "utf-8");
    static std::shared_ptr<ZipArchive> make(std::string filenameEncoding = "utf-8") {
        return std::make_shared<ZipArchive>(std::move(filenameEncoding));
    }
    ~ZipArchive() override;

    std::string className() const override { return "ZipArchive"; }
    bool isDynamic() const override { return false; }

    // True while a parse is under way.
    bool active() const { return parseFunc != State::Idle; }

    // Streams the archive at the request's URL. Ignored unless idle with no stream open.
    void load(const std::shared_ptr<rt::URLRequest>& request);
    // Parses a whole archive held in memory, at once. Ignored unless idle with
    // no stream open. Ends with "complete", or "parseError" with text "EOF"
    // when the bytes end first; a damaged record throws to the caller.
    void loadBytes(const rt::ByteArrayPtr& bytes);
    // Stops a download: state idle, the stream closed. Nothing without a stream.
    void close();

    uint32_t getFileCount() const { return static_cast<uint32_t>(filesList.size()); }
    // The entry at the index, or null.
    ZipFilePtr getFileAt(uint32_t index) const;
    // The last entry read or added under that name, or null.
    ZipFilePtr getFileByName(const std::string& name) const;

    // Add an entry (names of added entries are UTF-8); throws rt::Error when
    // the name is present already.
    ZipFilePtr addFile(const std::string& name, const rt::ByteArrayPtr& content = nullptr, bool doCompress = true);
    ZipFilePtr addFileFromString(const std::string& name, const std::string& content,
                                 const std::string& charset = "utf-8", bool doCompress = true);
    ZipFilePtr addFileAt(uint32_t index, const std::string& name, const rt::ByteArrayPtr& content = nullptr,
                         bool doCompress = true);
    ZipFilePtr addFileFromStringAt(uint32_t index, const std::string& name, const std::string& content,
                                   const std::string& charset = "utf-8", bool doCompress = true);
    // Takes the entry at the index out (null when there is none).
    ZipFilePtr removeFileAt(uint32_t index);

    // Writes the local records, the central directory and the end record at
    // the stream's position. Nothing for a null stream or an empty archive.
    // An archive the format cannot hold (over 65535 entries, an entry's record
    // that cannot be written, offsets past 4 GiB) is a RangeError, and the
    // stream is left as it was.
    void serialize(rt::ByteArray* stream, bool includeAdler32 = false);

    // Releases everything; the reader takes no further load.
    void deleteMe();

protected:
    // The download's bytes go through these two; a subclass can feed bytes
    // from elsewhere in chunks of its choosing.
    // Starts a streamed parse: new, empty lists; the state "signature".
    void beginStreamParse();
    // Parses one more chunk as far as it goes; ends the parse with "complete"
    // at the terminating record, or with "parseError" (when listened for,
    // else the error is raised) on damaged data.
    void streamBytes(std::span<const uint8_t> chunk);

private:
    // Parses what has arrived in `input` as far as it goes (see streamBytes).
    void parseArrived(InputBuffer& input);

    enum class State { Idle, Signature, LocalFile, FindDescriptor, ValidateDescriptor };

    bool parse(InputBuffer& stream);
    bool parseSignature(InputBuffer& stream);
    bool parseLocalfile(InputBuffer& stream);
    bool findDataDescriptor(InputBuffer& stream);
    bool validateDataDescriptor(InputBuffer& stream);
    void onFileLoaded();
    bool canLoad() const;
    void resetLists();

    void progressHandler(rt::EventPtr event);
    void defaultHandler(rt::EventPtr event);
    void defaultErrorHandler(rt::EventPtr event);
    void addEventHandlers();
    void removeEventHandlers();

    std::vector<ZipFilePtr> filesList;
    std::unordered_map<std::string, ZipFilePtr> filesDict;
    ArchiveDownloadPtr download;
    std::string charEncoding;
    State parseFunc = State::Idle;
    ZipFilePtr currentFile;
    std::vector<uint8_t> ddBuffer;
    uint32_t ddSignature = 0;
    InputBuffer streamInput_;  // bytes fed by streamBytes not yet parsed
    bool deleted_ = false;
};

using ZipArchivePtr = std::shared_ptr<ZipArchive>;

}  // namespace zip
