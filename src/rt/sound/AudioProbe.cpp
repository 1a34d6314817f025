/*
 * Finds a file's format, channels, rate and length from its headers alone: probeAudio picks the
 * reader by the magic bytes, probeWav walks RIFF chunks until it reaches the data chunk, and
 * probeOgg walks Ogg pages, taking the header from the first page and the length from the last
 * granule of that page's stream. Each reader returns an AudioInfo, or nullopt through fail with
 * the reason written to error when a pointer is given.
 */
#include "AudioProbe.h"

#include <cstring>

namespace rt {

namespace {

// These reads never check bounds, so callers check first that the bytes are there. The top byte is
// widened before its shift so that it is not shifted into the sign bit of an int.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t le64(const uint8_t* p) { return le32(p) | (uint64_t(le32(p + 4)) << 32); }

std::optional<AudioInfo> fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return std::nullopt;
}

std::optional<AudioInfo> probeWav(std::span<const uint8_t> b, std::string* error) {
    const size_t n = b.size();
    bool haveFmt = false;
    AudioInfo info;
    uint32_t byteRate = 0;
    // Starts past the 12-byte RIFF header (tag, size, WAVE), which probeAudio has already checked.
    size_t pos = 12;
    while (pos + 8 <= n) {
        const uint8_t* id = &b[pos];
        uint32_t size = le32(&b[pos + 4]);
        size_t body = pos + 8;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            // The fields read below lie in the first 16 bytes of the body, so both the declared
            // size and the bytes actually present must cover them.
            if (size < 16 || body + 16 > n) return fail(error, "WAV format chunk is cut short");
            uint16_t format = le16(&b[body]);
            info.channels = le16(&b[body + 2]);
            info.sampleRate = static_cast<int>(le32(&b[body + 4]));
            byteRate = le32(&b[body + 8]);
            // PCM, IEEE float and the extensible wrapper are what a mixer plays.
            if (format != 1 && format != 3 && format != 0xfffe)
                return fail(error, "WAV encoding " + std::to_string(format) + " is not PCM");
            if (info.channels == 0 || info.sampleRate == 0 || byteRate == 0)
                return fail(error, "WAV format chunk has zero channels, rate or byte rate");
            haveFmt = true;
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!haveFmt) return fail(error, "WAV data comes before its format");
            // A writer that never came back to fix the size leaves it too large:
            // count only the bytes that are there.
            size_t avail = n - body;
            size_t dataSize = size < avail ? size : avail;
            info.format = AudioInfo::Format::Wav;
            // The length follows from the byte rate: 88200 bytes at 176400 bytes per second give
            // 500 ms.
            info.lengthMs = static_cast<double>(dataSize) * 1000.0 / byteRate;
            return info;
        }
        // Chunks are padded to an even size, so a 5-byte chunk moves pos to body + 6. If the
        // addition wraps, pos falls below body and the walk stops.
        pos = body + size + (size & 1);
        if (pos < body) break;  // size overflow
    }
    return fail(error, haveFmt ? "WAV has no data chunk" : "WAV has no format chunk");
}

std::optional<AudioInfo> probeOgg(std::span<const uint8_t> b, std::string* error) {
    const size_t n = b.size();
    size_t pos = 0;
    bool first = true;
    uint32_t serial = 0;
    AudioInfo info;
    int64_t lastGranule = -1;
    uint32_t preSkip = 0;
    // 27 bytes is the fixed page header, up to and including its segment count.
    while (pos + 27 <= n) {
        if (std::memcmp(&b[pos], "OggS", 4) != 0) {
            if (first) return fail(error, "Ogg page header missing");
            break;  // trailing junk: keep what was read
        }
        uint64_t granule = le64(&b[pos + 6]);
        uint32_t pageSerial = le32(&b[pos + 14]);
        int segments = b[pos + 26];
        if (pos + 27 + segments > n) break;
        size_t bodyLen = 0;
        // The body length is the sum of the segment table: segments of 255 and 40 give 295 bytes.
        for (int i = 0; i < segments; ++i) bodyLen += b[pos + 27 + i];
        size_t body = pos + 27 + segments;
        if (body + bodyLen > n) break;  // a cut page: the length up to the last whole page
        if (first) {
            serial = pageSerial;
            if (bodyLen >= 30 && b[body] == 1 && std::memcmp(&b[body + 1], "vorbis", 6) == 0) {
                info.format = AudioInfo::Format::OggVorbis;
                info.channels = b[body + 11];
                info.sampleRate = static_cast<int>(le32(&b[body + 12]));
            } else if (bodyLen >= 19 && std::memcmp(&b[body], "OpusHead", 8) == 0) {
                info.format = AudioInfo::Format::OggOpus;
                info.channels = b[body + 9];
                preSkip = le16(&b[body + 10]);
                info.sampleRate = 48000;  // Opus granules always count 48 kHz samples
            } else {
                return fail(error, "Ogg stream is neither Vorbis nor Opus");
            }
            if (info.sampleRate <= 0 || info.channels <= 0) return fail(error, "Ogg header has zero channels or rate");
            first = false;
        } else if (pageSerial == serial && granule != ~uint64_t(0)) {
            lastGranule = static_cast<int64_t>(granule);
        }
        pos = body + bodyLen;
    }
    if (first) return fail(error, "Ogg stream is empty");
    if (lastGranule < 0) return fail(error, "Ogg stream has no audio pages");
    // Opus counts pre-skip samples that are never heard: a last granule of 48312 with a pre-skip
    // of 312 gives 48000 samples, which is 1000 ms at 48 kHz. Vorbis leaves preSkip at 0.
    double samples = static_cast<double>(lastGranule) - preSkip;
    info.lengthMs = samples > 0 ? samples * 1000.0 / info.sampleRate : 0;
    return info;
}

}  // namespace

std::optional<AudioInfo> probeAudio(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return probeWav(bytes, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return probeOgg(bytes, error);
    return fail(error, bytes.empty() ? "no bytes" : "neither a WAV nor an Ogg file");
}

}  // namespace rt
