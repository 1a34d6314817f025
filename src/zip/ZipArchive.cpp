/*
 * Reads zip archives by walking their local file records in order, from bytes in memory
 * (loadBytes, all at once) or streamed through an ArchiveDownload or through chunks passed to
 * streamBytes. parseFunc drives the parse: Signature leads to LocalFile, an entry with a data
 * descriptor goes through FindDescriptor and ValidateDescriptor, and each entry returns to
 * Signature. Any record other than a local file header ends the parse in Idle. A state that lacks
 * bytes returns false and the parse resumes in the same state on the next call. Each entry is
 * stored and announced as it completes; serialize measures every record before writing the local
 * records, the central directory and the end record.
 */
#include "zip/ZipArchive.h"

#include <cstdio>

#include "rt/core/Errors.h"
#include "rt/system/HTTPStatusEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/SecurityErrorEvent.h"
#include "zip/ZipErrorEvent.h"
#include "zip/ZipEvent.h"

namespace zip {

namespace {

// Lowercase hex without leading zeros: 0xABCD gives "abcd".
std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", v);
    return buf;
}

// Signatures that may follow the last local entry; meeting any of them ends the parse as finished,
// and nothing after it is read.
bool endsTheParse(uint32_t sig) {
    switch (sig) {
        case ZipArchive::SIG_CENTRAL_FILE_HEADER:
        case ZipArchive::SIG_SPANNING_MARKER:
        case ZipArchive::SIG_DIGITAL_SIGNATURE:
        case ZipArchive::SIG_END_OF_CENTRAL_DIRECTORY:
        case ZipArchive::SIG_ZIP64_END_OF_CENTRAL_DIRECTORY:
        case ZipArchive::SIG_ZIP64_END_OF_CENTRAL_DIRECTORY_LOCATOR:
        case ZipArchive::SIG_DATA_DESCRIPTOR:  // also SIG_SPANNING
        case ZipArchive::SIG_ARCHIVE_EXTRA_DATA:
            return true;
        default:
            return false;
    }
}

// Little-endian, with only the low 16 bits written: 0x1234 gives 34 12.
void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
// 0x12345678 gives 78 56 34 12.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

}  // namespace

// The encoding applies to the names of parsed entries; entries added by the add methods use
// "utf-8".
ZipArchive::ZipArchive(std::string filenameEncoding) : charEncoding(std::move(filenameEncoding)) {}

ZipArchive::~ZipArchive() = default;

// Loading is refused after deleteMe, while a download object exists and while a parse is under
// way.
bool ZipArchive::canLoad() const { return !deleted_ && !download && parseFunc == State::Idle; }

void ZipArchive::resetLists() {
    filesList.clear();
    filesDict.clear();
}

// An index past the end gives null.
ZipFilePtr ZipArchive::getFileAt(uint32_t index) const {
    return index < filesList.size() ? filesList[index] : nullptr;
}

// A missing name gives null; entries without a name are only in the list.
ZipFilePtr ZipArchive::getFileByName(const std::string& name) const {
    auto it = filesDict.find(name);
    return it == filesDict.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- reading from memory

void ZipArchive::loadBytes(const rt::ByteArrayPtr& bytes) {
    // A null array does nothing and dispatches no event.
    if (!canLoad() || !bytes) return;
    resetLists();
    // One copy, which the entries read from: the caller may change its array.
    InputBuffer input(rt::ByteBuffer(bytes->bytes()), bytes->length());
    parseFunc = State::Signature;
    // The whole parse runs in this call; anything it throws leaves loadBytes uncaught here.
    const bool finished = parse(input);
    // The array's position ends where the parse stopped: 1000 bytes with 20 left unread give
    // position 980.
    bytes->setPosition(static_cast<uint32_t>(bytes->length() - input.bytesAvailable()));
    input = InputBuffer();  // the entries alone hold their data now
    if (finished) {
        parseFunc = State::Idle;
        dispatchEvent(rt::Event::COMPLETE);
    } else {
        // Running out of bytes before an ending record gives a parse error with the text "EOF".
        dispatchEvent(std::make_shared<ZipErrorEvent>(ZipErrorEvent::PARSE_ERROR, "EOF"));
    }
}

// ---------------------------------------------------------------- reading from a URL

void ZipArchive::load(const std::shared_ptr<rt::URLRequest>& request) {
    if (!canLoad() || !request) return;
    // canLoad has ensured that no earlier download exists.
    download = ArchiveDownload::make();
    addEventHandlers();
    // The lists and the parse state are reset before the fetch starts, so the first progress event
    // finds the parse waiting for a signature.
    beginStreamParse();
    download->load(*request);
}

void ZipArchive::beginStreamParse() {
    resetLists();
    streamInput_ = InputBuffer();
    parseFunc = State::Signature;
}

// Without a download nothing happens, so a parse fed only through streamBytes is not stopped here.
void ZipArchive::close() {
    if (!download) return;
    parseFunc = State::Idle;
    // Handlers go first, so no further event of this download reaches the archive.
    removeEventHandlers();
    if (download->connected()) download->close();
    download.reset();
    streamInput_ = InputBuffer();
}

void ZipArchive::addEventHandlers() {
    // shared_from_this needs the archive to be owned by a shared_ptr.
    const auto self = std::static_pointer_cast<ZipArchive>(shared_from_this());
    download->addEventListener(rt::Event::COMPLETE, rt::method(self, &ZipArchive::defaultHandler));
    download->addEventListener(rt::Event::OPEN, rt::method(self, &ZipArchive::defaultHandler));
    download->addEventListener(rt::HTTPStatusEvent::HTTP_RESPONSE_STATUS, rt::method(self, &ZipArchive::defaultHandler));
    download->addEventListener(rt::HTTPStatusEvent::HTTP_STATUS, rt::method(self, &ZipArchive::defaultHandler));
    download->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::method(self, &ZipArchive::defaultErrorHandler));
    download->addEventListener(rt::SecurityErrorEvent::SECURITY_ERROR,
                                 rt::method(self, &ZipArchive::defaultErrorHandler));
    download->addEventListener(rt::ProgressEvent::PROGRESS, rt::method(self, &ZipArchive::progressHandler));
}

void ZipArchive::removeEventHandlers() {
    const auto self = std::static_pointer_cast<ZipArchive>(shared_from_this());
    download->removeEventListener(rt::Event::COMPLETE, rt::method(self, &ZipArchive::defaultHandler));
    download->removeEventListener(rt::Event::OPEN, rt::method(self, &ZipArchive::defaultHandler));
    download->removeEventListener(rt::HTTPStatusEvent::HTTP_RESPONSE_STATUS,
                                    rt::method(self, &ZipArchive::defaultHandler));
    download->removeEventListener(rt::HTTPStatusEvent::HTTP_STATUS, rt::method(self, &ZipArchive::defaultHandler));
    download->removeEventListener(rt::IOErrorEvent::IO_ERROR, rt::method(self, &ZipArchive::defaultErrorHandler));
    download->removeEventListener(rt::SecurityErrorEvent::SECURITY_ERROR,
                                    rt::method(self, &ZipArchive::defaultErrorHandler));
    download->removeEventListener(rt::ProgressEvent::PROGRESS, rt::method(self, &ZipArchive::progressHandler));
}

// A clone is re-dispatched from the archive to its own listeners.
void ZipArchive::defaultHandler(rt::EventPtr event) {
    if (event) dispatchEvent(event->clone());
}

void ZipArchive::defaultErrorHandler(rt::EventPtr event) {
    // The reader closes before listeners hear of the error, so a listener can call load again:
    // canLoad needs the download gone.
    close();
    if (event) dispatchEvent(event->clone());
}

// Every progress event is passed on first and then drives the parse over whatever has arrived.
void ZipArchive::progressHandler(rt::EventPtr event) {
    if (event) dispatchEvent(event->clone());
    if (!download) return;  // a listener closed the reader
    // The download's input outlives a close() by a listener during the parse.
    const ArchiveDownloadPtr held = download;
    parseArrived(held->input());
}

// Chunks are ignored until beginStreamParse has set a state other than Idle; each chunk is copied
// into streamInput_.
void ZipArchive::streamBytes(std::span<const uint8_t> chunk) {
    if (parseFunc == State::Idle) return;
    streamInput_.append(chunk);
    parseArrived(streamInput_);
}

void ZipArchive::parseArrived(InputBuffer& input) {
    if (parseFunc == State::Idle) return;
    bool finished = false;
    try {
        finished = parse(input);
    } catch (const std::exception& e) {
        // The text is taken before close(), which may drop what the exception refers to.
        const std::string text = e.what();
        close();
        // Without a listener, the original exception goes on to whoever delivered the bytes.
        if (!hasEventListener(ZipErrorEvent::PARSE_ERROR)) throw;
        dispatchEvent(std::make_shared<ZipErrorEvent>(ZipErrorEvent::PARSE_ERROR, text));
        return;
    }
    if (finished) {
        close();
        // The entries alone hold their data now: one may take them over.
        input = InputBuffer();
        streamInput_ = InputBuffer();
        dispatchEvent(rt::Event::COMPLETE);
    }
}

// ---------------------------------------------------------------- the parse

bool ZipArchive::parse(InputBuffer& stream) {
    // Each state returns true when the loop should run again, possibly in a new state, and false
    // when it must wait for bytes or stop.
    bool goOn = true;
    while (goOn) {
        switch (parseFunc) {
            case State::Idle: goOn = false; break;
            case State::Signature: goOn = parseSignature(stream); break;
            case State::LocalFile: goOn = parseLocalfile(stream); break;
            case State::FindDescriptor: goOn = findDataDescriptor(stream); break;
            case State::ValidateDescriptor: goOn = validateDataDescriptor(stream); break;
        }
    }
    // Finished only when a state has set Idle; waiting for bytes leaves another state.
    return parseFunc == State::Idle;
}

bool ZipArchive::parseSignature(InputBuffer& stream) {
    // With fewer than four bytes nothing is consumed, and the same state tries again later.
    if (stream.bytesAvailable() < 4) return false;
    const uint32_t sig = stream.readU32();
    if (sig == SIG_LOCAL_FILE_HEADER) {
        parseFunc = State::LocalFile;
        currentFile = ZipFile::make(charEncoding);
    } else if (endsTheParse(sig)) {
        parseFunc = State::Idle;
    } else {
        // In a streamed parse this is caught by parseArrived and becomes a parse error or a
        // rethrow.
        throw rt::Error("Unknown record signature: 0x" + hex(sig));
    }
    return true;
}

bool ZipArchive::parseLocalfile(InputBuffer& stream) {
    // False means more bytes are needed; the state stays LocalFile and the same entry is asked
    // again on the next call.
    if (!currentFile->parse(stream)) return false;
    if (currentFile->hasDataDescriptor()) {
        parseFunc = State::FindDescriptor;
        // The search starts afresh for each entry.
        ddBuffer.clear();
        ddSignature = 0;
        return true;
    }
    onFileLoaded();
    if (parseFunc == State::Idle) return false;  // a listener closed the reader
    parseFunc = State::Signature;
    return true;
}

bool ZipArchive::findDataDescriptor(InputBuffer& stream) {
    // Only descriptors that begin with their signature are recognised: the
    // data run up to the first signature whose sizes then check out.
    const auto bytes = stream.peek();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t c = bytes[i];
        // ddSignature holds the last four bytes seen with the newest in the top byte, so bytes b0
        // b1 b2 b3 give b0 | b1 << 8 | b2 << 16 | b3 << 24, which matches the signature read
        // little-endian.
        ddSignature = (ddSignature >> 8) | (uint32_t(c) << 24);
        if (ddSignature == SIG_DATA_DESCRIPTOR) {
            // The signature's last byte was never added, so only three come off.
            ddBuffer.resize(ddBuffer.size() - 3);  // the signature's first three bytes
            // Consumes up to and including the signature's last byte.
            stream.skip(i + 1);
            parseFunc = State::ValidateDescriptor;
            return true;
        }
        ddBuffer.push_back(c);
    }
    // No signature in what has arrived: all of it is kept as entry data and consumed, and the
    // search goes on when more arrives.
    stream.skip(bytes.size());
    return false;
}

bool ZipArchive::validateDataDescriptor(InputBuffer& stream) {
    // The descriptor's three 32-bit fields must all be present before any is read.
    if (stream.bytesAvailable() < 12) return false;
    const uint32_t crc = stream.readU32();
    const uint32_t sizeCompressed = stream.readU32();
    const uint32_t sizeUncompressed = stream.readU32();
    // A descriptor is accepted only when the bytes gathered match its compressed size. Example:
    // 500 bytes gathered and 500 declared is accepted; 800 declared means the signature was part
    // of the data.
    if (ddBuffer.size() == sizeCompressed) {
        currentFile->setDescriptor(crc, sizeCompressed, sizeUncompressed);
        currentFile->parseContent(rt::SharedBytes(std::move(ddBuffer)));
        // The moved-from buffer is reset to a known empty state for the next entry.
        ddBuffer = {};
        onFileLoaded();
        if (parseFunc == State::Idle) return false;
        parseFunc = State::Signature;
        return true;
    }
    // The signature was part of the entry's data. Keep its four bytes and
    // search on from the byte after them: the twelve bytes just read may
    // hold the start of the real descriptor.
    for (int k = 0; k < 4; ++k) ddBuffer.push_back(uint8_t(SIG_DATA_DESCRIPTOR >> (8 * k)));
    // Legal here because the twelve bytes were read in this call, with no append in between.
    stream.unread(12);
    ddSignature = 0;  // no signature can start inside the one just kept
    parseFunc = State::FindDescriptor;
    return true;
}

void ZipArchive::onFileLoaded() {
    // currentFile is left null until the next signature makes a new entry.
    auto file = std::move(currentFile);
    filesList.push_back(file);
    // A later entry with the same name replaces the earlier one in the dictionary; both stay in
    // the list.
    if (!file->filename().empty()) filesDict[file->filename()] = file;
    // The entry is stored before the event, so listeners can already look it up.
    dispatchEvent(std::make_shared<ZipEvent>(ZipEvent::FILE_LOADED, file));
}

// ---------------------------------------------------------------- building archives

ZipFilePtr ZipArchive::addFile(const std::string& name, const rt::ByteArrayPtr& content, bool doCompress) {
    // Appends at the end.
    return addFileAt(getFileCount(), name, content, doCompress);
}

ZipFilePtr ZipArchive::addFileFromString(const std::string& name, const std::string& content,
                                         const std::string& charset, bool doCompress) {
    return addFileFromStringAt(getFileCount(), name, content, charset, doCompress);
}

ZipFilePtr ZipArchive::addFileAt(uint32_t index, const std::string& name, const rt::ByteArrayPtr& content,
                                 bool doCompress) {
    // A duplicate name throws and changes nothing. An index past the end appends.
    if (filesDict.count(name)) throw rt::Error("File already exists: " + name + ". Please remove first.");
    // Added entries use "utf-8" for their names, whatever the archive's encoding.
    auto file = ZipFile::make("utf-8");
    file->setFilename(name);
    file->setContent(content, doCompress);
    if (index < filesList.size()) filesList.insert(filesList.begin() + index, file);
    else filesList.push_back(file);
    filesDict[name] = file;
    return file;
}

ZipFilePtr ZipArchive::addFileFromStringAt(uint32_t index, const std::string& name, const std::string& content,
                                           const std::string& charset, bool doCompress) {
    if (filesDict.count(name)) throw rt::Error("File already exists: " + name + ". Please remove first.");
    auto file = ZipFile::make("utf-8");
    file->setFilename(name);
    file->setContentAsString(content, charset, doCompress);
    if (index < filesList.size()) filesList.insert(filesList.begin() + index, file);
    else filesList.push_back(file);
    filesDict[name] = file;
    return file;
}

// An index past the end gives null and removes nothing.
ZipFilePtr ZipArchive::removeFileAt(uint32_t index) {
    if (index >= filesList.size()) return nullptr;
    auto file = filesList[index];
    filesList.erase(filesList.begin() + index);
    // Two parsed entries may share a name; the dictionary then maps it to the
    // later one, which must stay reachable when the earlier one goes.
    auto it = filesDict.find(file->filename());
    if (it != filesDict.end() && it->second == file) filesDict.erase(it);
    return file;
}

void ZipArchive::serialize(rt::ByteArray* stream, bool includeAdler32) {
    // A null stream or an empty archive writes nothing at all, not even an end record.
    if (!stream || filesList.empty()) return;
    // Every record is measured before the first byte is written, and what the
    // format cannot hold is refused there: a refused archive leaves the stream
    // as it was, never a torn archive in it. Measured, the records are
    // written as they are.
    if (filesList.size() > 0xFFFF) throw rt::RangeError("A zip archive holds at most 65535 entries.");
    std::vector<ZipFile::Record> records;
    records.reserve(filesList.size());
    uint64_t localSize = 0;
    uint64_t centralSize = 0;
    for (const auto& file : filesList) {
        const auto& record = records.emplace_back(file->measure(includeAdler32, true));
        localSize += record.size(false);
        centralSize += record.size(true);
    }
    // The end record's size and offset fields are 32 bits.
    if (localSize > 0xFFFFFFFF || centralSize > 0xFFFFFFFF)
        throw rt::RangeError(
            "A zip archive holds at most 4 GiB of entries and 4 GiB of central directory; these take " +
            std::to_string(localSize) + " and " + std::to_string(centralSize) + " bytes.");

    rt::ByteArray central;
    // Offsets count from the first byte this call writes, not from the start of the stream.
    uint32_t offset = 0;
    for (size_t i = 0; i < filesList.size(); ++i) {
        // Each central record is written with the offset its local record is about to get, and the
        // local write returns that record's length.
        filesList[i]->write(central, records[i], true, offset);
        offset += filesList[i]->write(*stream, records[i], false, 0);
    }
    // The count fits in 16 bits, because the check above limits it to 65535.
    const auto count = static_cast<uint32_t>(filesList.size());
    std::vector<uint8_t> end;
    putU32(end, SIG_END_OF_CENTRAL_DIRECTORY);
    putU16(end, 0);  // this disk
    putU16(end, 0);  // disk of the central directory
    putU16(end, count);
    putU16(end, count);
    putU32(end, central.length());
    // After the loop, offset is where the central directory starts, right after the last local
    // record.
    putU32(end, offset);
    putU16(end, 0);  // no archive comment
    // The central directory goes after all local records, and the end record comes last.
    if (central.length() > 0) stream->writeRaw(central.bytes().data(), central.length());
    stream->writeRaw(end.data(), end.size());
}

// ---------------------------------------------------------------- lifecycle

void ZipArchive::deleteMe() {
    filesList.clear();
    filesDict.clear();
    if (download) {
        removeEventHandlers();
        if (download->connected()) download->close();
        download.reset();
    }
    parseFunc = State::Idle;
    currentFile.reset();
    ddBuffer.clear();
    // shrink_to_fit also lets the buffer's memory go, not just its contents.
    ddBuffer.shrink_to_fit();
    streamInput_ = InputBuffer();
    deleted_ = true;
}

}  // namespace zip
