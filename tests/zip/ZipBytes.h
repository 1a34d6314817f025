#pragma once
// Hand-made zip bytes for the tests: local entries with any flags, method,
// extra field and data descriptor, written field by field so that the reader
// is tested against the format itself and not against our own writer.
#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace marbek::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline std::string textOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

inline void u16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void u32(Bytes& out, uint32_t v) {
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
}
inline void append(Bytes& out, const Bytes& b) { out.insert(out.end(), b.begin(), b.end()); }
inline uint32_t le16(std::span<const uint8_t> b, size_t at) { return b[at] | (b[at + 1] << 8); }
inline uint32_t le32(std::span<const uint8_t> b, size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

// Raw deflate (no zlib header) through zlib itself.
inline Bytes deflateRaw(const Bytes& data, int level = 6) {
    z_stream zs{};
    deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&zs, data.size()));
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Valid raw deflate data made of one stored block: the payload appears in
// the compressed bytes exactly as given (up to 65535 bytes).
inline Bytes storedDeflateBlock(const Bytes& payload) {
    Bytes out{0x01};  // final block, type "stored"
    u16(out, static_cast<uint32_t>(payload.size()));
    u16(out, static_cast<uint32_t>(~payload.size() & 0xFFFF));
    append(out, payload);
    return out;
}

inline uint32_t crcOf(const Bytes& b) { return static_cast<uint32_t>(crc32(0, b.data(), static_cast<uInt>(b.size()))); }

struct Entry {
    std::string name = {};
    Bytes data = {};        // what the entry holds, uncompressed
    int method = 8;         // 0 stored, 8 deflated, anything else as given
    uint16_t flags = 0;     // bit 3 (data descriptor) is set by `descriptor`
    bool descriptor = false;
    Bytes extra = {};
    Bytes compressed = {};  // when not empty: the stored bytes, as given
    uint16_t dosTime = (13 << 11) | (27 << 5) | 29;
    uint16_t dosDate = ((2021 - 1980) << 9) | (7 << 5) | 15;
    int declaredSize = -1;  // when >= 0: the uncompressed size written, whatever the data

    Bytes payload() const {
        if (!compressed.empty()) return compressed;
        return method == 8 ? deflateRaw(data) : data;
    }
};

// One local record: signature, header, name, extra, data and, when asked, a
// data descriptor (with its signature) after the data, the header's sizes 0.
inline Bytes localRecord(const Entry& e) {
    const Bytes body = e.payload();
    const uint32_t usize = e.declaredSize >= 0 ? uint32_t(e.declaredSize) : uint32_t(e.data.size());
    Bytes out;
    u32(out, 0x04034b50);
    u16(out, 20);
    u16(out, e.flags | (e.descriptor ? 0x0008 : 0));
    u16(out, e.method);
    u16(out, e.dosTime);
    u16(out, e.dosDate);
    u32(out, e.descriptor ? 0 : crcOf(e.data));
    u32(out, e.descriptor ? 0 : uint32_t(body.size()));
    u32(out, e.descriptor ? 0 : usize);
    u16(out, static_cast<uint32_t>(e.name.size()));
    u16(out, static_cast<uint32_t>(e.extra.size()));
    append(out, bytesOf(e.name));
    append(out, e.extra);
    append(out, body);
    if (e.descriptor) {
        u32(out, 0x08074b50);
        u32(out, crcOf(e.data));
        u32(out, static_cast<uint32_t>(body.size()));
        u32(out, usize);
    }
    return out;
}

// Local records followed by a (minimal) central directory and end record;
// the reader stops at the first central record, so its details do not matter
// beyond the signature.
inline Bytes archive(const std::vector<Entry>& entries) {
    Bytes out;
    for (const auto& e : entries) append(out, localRecord(e));
    const uint32_t cdOffset = static_cast<uint32_t>(out.size());
    Bytes cd;
    for (const auto& e : entries) {
        u32(cd, 0x02014b50);
        for (int i = 0; i < 42; ++i) cd.push_back(0);
        (void)e;
    }
    append(out, cd);
    u32(out, 0x06054b50);
    u32(out, 0);
    u16(out, static_cast<uint32_t>(entries.size()));
    u16(out, static_cast<uint32_t>(entries.size()));
    u32(out, static_cast<uint32_t>(cd.size()));
    u32(out, cdOffset);
    u16(out, 0);
    return out;
}

}  // namespace marbek::testing
